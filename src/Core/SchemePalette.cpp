/*
 * Builds the widget palette for a scheme and hands it to menus as they open. An event filter on
 * the application object watches for a menu's Show event, works out the scheme from the menu's
 * parent and sets the result of of(). Since the scheme is read at each showing, a change between
 * two openings is picked up without a connection to it.
 */
#include "Core/SchemePalette.h"

#include "Core/EffectiveScheme.h"
#include "Core/Palette.h"

#include <QApplication>
#include <QEvent>
#include <QMenu>

namespace SchemePalette {

QColor windowColor(ColorScheme scheme)
{
    return scheme == ColorScheme::dark ? QColor::fromRgbF(0.157f, 0.153f, 0.165f) : QColor::fromRgbF(0.965f, 0.961f, 0.969f);
}

QPalette of(ColorScheme scheme)
{
    const bool dark = scheme == ColorScheme::dark;
    const QColor accent = Palette::semantic(Palette::Semantic::accent, scheme);
    const QColor text = dark ? QColor::fromRgbF(0.92f, 0.92f, 0.93f) : QColor::fromRgbF(0.1f, 0.1f, 0.11f);
    const QColor muted = dark ? QColor::fromRgbF(0.55f, 0.55f, 0.57f) : QColor::fromRgbF(0.5f, 0.5f, 0.52f);
    // Roles not set below stay unresolved, so a widget given this palette inherits them.
    QPalette pal;
    pal.setColor(QPalette::Window, windowColor(scheme));
    pal.setColor(QPalette::WindowText, text);
    pal.setColor(QPalette::Base, dark ? QColor::fromRgbF(0.2f, 0.196f, 0.208f) : QColor(Qt::white));
    pal.setColor(QPalette::AlternateBase, dark ? QColor::fromRgbF(0.23f, 0.23f, 0.24f) : QColor::fromRgbF(0.95f, 0.95f, 0.96f));
    pal.setColor(QPalette::Text, text);
    pal.setColor(QPalette::PlaceholderText, muted);
    pal.setColor(QPalette::Button, dark ? QColor::fromRgbF(0.3f, 0.3f, 0.31f) : QColor::fromRgbF(0.99f, 0.99f, 0.99f));
    pal.setColor(QPalette::ButtonText, text);
    pal.setColor(QPalette::BrightText, Qt::white);
    pal.setColor(QPalette::Highlight, accent);
    pal.setColor(QPalette::HighlightedText, Qt::white);
    pal.setColor(QPalette::Link, accent);
    pal.setColor(QPalette::ToolTipBase, dark ? QColor::fromRgbF(0.22f, 0.22f, 0.23f) : QColor::fromRgbF(1, 1, 0.97f));
    pal.setColor(QPalette::ToolTipText, text);
    // Light to Shadow must run from bright to dark on both schemes, or shaded frames would look
    // inverted: about 0.4, 0.33, 0.25, 0.1, 0 on dark and 1, 0.9, 0.75, 0.6, 0.45 on light.
    pal.setColor(QPalette::Light, dark ? QColor::fromRgbF(0.4f, 0.4f, 0.41f) : QColor(Qt::white));
    pal.setColor(QPalette::Midlight, dark ? QColor::fromRgbF(0.33f, 0.33f, 0.34f) : QColor::fromRgbF(0.9f, 0.9f, 0.9f));
    pal.setColor(QPalette::Mid, dark ? QColor::fromRgbF(0.25f, 0.25f, 0.26f) : QColor::fromRgbF(0.75f, 0.75f, 0.76f));
    pal.setColor(QPalette::Dark, dark ? QColor::fromRgbF(0.1f, 0.1f, 0.11f) : QColor::fromRgbF(0.6f, 0.6f, 0.61f));
    pal.setColor(QPalette::Shadow, dark ? QColor(Qt::black) : QColor::fromRgbF(0.45f, 0.45f, 0.46f));
    // setColor without a group writes all groups, so the disabled colours have to come after the
    // plain ones above or they would be overwritten.
    for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        pal.setColor(QPalette::Disabled, role, muted);
    return pal;
}

namespace {

class MenuWatcher final : public QObject {
protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // Show comes before the menu is mapped and painted.
        if (event->type() == QEvent::Show) {
            if (auto* menu = qobject_cast<QMenu*>(watched)) {
                // The parent is the widget the menu was created for, such as the pop-up picker
                // that passes itself to its menu.
                const QWidget* origin = menu->parentWidget();
                const ColorScheme scheme = origin ? EffectiveScheme::of(origin) : EffectiveScheme::shared().scheme();
                menu->setPalette(of(scheme));
            }
        }
        // The event is only observed; returning true would keep the menu from handling its own
        // Show.
        return false;
    }
};

} // namespace

void installForMenus()
{
    // A second call does nothing. The application object must exist before the first, as it owns
    // the watcher and carries the filter.
    static MenuWatcher* watcher = nullptr;
    if (watcher)
        return;
    watcher = new MenuWatcher;
    watcher->setParent(qApp);
    qApp->installEventFilter(watcher);
}

} // namespace SchemePalette
