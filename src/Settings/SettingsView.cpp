/*
 * Draws the section sidebar and swaps the page beside it. Clicks, arrow keys and setSection() all
 * go through SettingsSidebar::select(), whose signal makes showPage() build the new page and
 * retire the old one. The sidebar holds the only record of the selected section, and the view
 * reads it from there. Colours take a separate path: applyScheme() runs at construction, on a
 * scheme change and on every show, and hands the scheme and its palette to the view and its
 * window.
 */
#include "Settings/SettingsView.h"

#include "Core/EffectiveScheme.h"
#include "Core/Gradient.h"
#include "Core/Palette.h"
#include "Core/RoundedRect.h"
#include "Core/SchemeLabel.h"
#include "Core/SchemePalette.h"
#include "Core/Theme.h"
#include "Platform/Symbols.h"
#include "Settings/AboutSettings.h"
#include "Settings/AppearanceSettings.h"
#include "Settings/GeneralSettings.h"
#include "Settings/ModulesSettings.h"
#include "Settings/PrivacySettings.h"
#include "Settings/ShortcutSettings.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QStyleFactory>
#include <QVBoxLayout>

namespace {

QColor windowColor(ColorScheme scheme)
{
    return SchemePalette::windowColor(scheme);
}

QColor sidebarColor(ColorScheme scheme)
{
    return scheme == ColorScheme::dark ? QColor::fromRgbF(0.118f, 0.114f, 0.125f) : QColor::fromRgbF(0.91f, 0.906f, 0.918f);
}

} // namespace

SettingsSidebar::SettingsSidebar(SettingsSection selected, QWidget* parent) : QWidget(parent), selected_(selected)
{
    setFixedWidth(sidebarWidth);
    setFocusPolicy(Qt::StrongFocus);
    setAccessibleName(QStringLiteral("Sections"));
}

QSize SettingsSidebar::sizeHint() const
{
    // With six sections this gives 10 + 6 * 28 = 178 points of height.
    return {sidebarWidth, topInset + int(SettingsSection::allCases().size()) * rowHeight};
}

std::optional<SettingsSection> SettingsSidebar::entryAt(int y)
{
    // Division truncates toward zero, so y = 5 gives (5 - 10) / 28 = 0, the first entry; that is
    // why the space above the list needs its own test. y = 38 gives entry 1, and with six sections
    // y = 178 gives 6, which is past the end.
    const int i = (y - topInset) / rowHeight;
    if (y < topInset || i < 0 || i >= int(SettingsSection::allCases().size()))
        return std::nullopt;
    return SettingsSection::allCases()[size_t(i)];
}

void SettingsSidebar::select(SettingsSection section)
{
    // Choosing the current section again emits nothing, so its page is not rebuilt and keeps its
    // state and scroll position.
    if (section == selected_)
        return;
    // Stored before the signal goes out, because listeners may read selected() while they handle
    // it.
    selected_ = section;
    update();
    Q_EMIT selectedChanged(section);
}

void SettingsSidebar::mousePressEvent(QMouseEvent* event)
{
    // Any click on an entry selects it; nothing ever deselects (Ctrl+click included).
    if (event->button() == Qt::LeftButton) {
        if (auto s = entryAt(int(event->position().y())))
            select(*s);
    }
}

void SettingsSidebar::keyPressEvent(QKeyEvent* event)
{
    // The section's integer value is used as its index in allCases(). Moves are clamped: Up on the
    // first entry selects index 0 again, which select() ignores, so the selection does not wrap
    // round.
    const int i = int(selected_);
    const int last = int(SettingsSection::allCases().size()) - 1;
    if (event->key() == Qt::Key_Up)
        select(SettingsSection::allCases()[size_t(std::max(0, i - 1))]);
    else if (event->key() == Qt::Key_Down)
        select(SettingsSection::allCases()[size_t(std::min(last, i + 1))]);
    else
        QWidget::keyPressEvent(event);
}

void SettingsSidebar::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const ColorScheme scheme = EffectiveScheme::of(this);
    p.fillRect(rect(), sidebarColor(scheme));
    // A half-point line inside the right edge, from x = 183.5 to 184.
    p.fillRect(QRectF(sidebarWidth - 0.5, 0, 0.5, height()), Palette::semantic(Palette::Semantic::separator, scheme));
    const QColor accent = Palette::semantic(Palette::Semantic::accent, scheme);
    int y = topInset;
    for (SettingsSection s : SettingsSection::allCases()) {
        // The visible row is 164 by 26, inset by 10 on both sides and leaving a gap of 2 below.
        // Clicks in the gap or beside the row still count, since entryAt() looks only at y and the
        // full pitch.
        const QRectF row(10, y, sidebarWidth - 20, rowHeight - 2);
        const bool on = s == selected_;
        if (on)
            p.fillPath(RoundedRect::continuous(row, 6), hasFocus() ? accent : withOpacity(Palette::semantic(Palette::Semantic::primary, scheme), 0.12));
        // The selected row is filled with the accent while the sidebar has the focus, so text and
        // glyph turn white to stand out from it. Without the focus the fill is a faint grey and
        // the glyph keeps the accent. QWidget repaints by itself when the focus comes or goes.
        const QColor ink = on && hasFocus() ? QColor(Qt::white) : Palette::semantic(Palette::Semantic::primary, scheme);
        const QColor glyph = on && hasFocus() ? QColor(Qt::white) : accent;
        Symbols::draw(p, QPointF(row.left() + 16, row.center().y()), s.symbol(), 13, QFont::Normal, glyph);
        p.setPen(ink);
        p.setFont(Theme::Font::system(13, QFont::Normal));
        p.drawText(row.adjusted(34, 0, -6, 0), Qt::AlignVCenter | Qt::AlignLeft, s.title());
        y += rowHeight;
    }
}

SettingsView::SettingsView(SettingsServices services, SettingsSection section, QWidget* parent)
    : QWidget(parent), services_(services)
{
    setObjectName(QStringLiteral("settingsView"));
    setMinimumSize(620, 452);
    auto* split = new QHBoxLayout(this);
    split->setContentsMargins(0, 0, 0, 0);
    split->setSpacing(0);
    sidebar_ = new SettingsSidebar(section, this);
    split->addWidget(sidebar_);
    auto* detail = new QVBoxLayout;
    detail->setContentsMargins(0, 0, 0, 0);
    detail->setSpacing(0);
    title_ = new SchemeLabel(QString(), Theme::Font::system(15, QFont::DemiBold), Palette::Semantic::primary, this);
    title_->setObjectName(QStringLiteral("detailTitle"));
    title_->setContentsMargins(22, 0, 22, 0);
    title_->setFixedHeight(38);
    title_->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    detail->addWidget(title_);
    scroll_ = new QScrollArea(this);
    scroll_->setFrameShape(QFrame::NoFrame);
    // Tab goes from the sidebar straight to the section's first control.
    scroll_->setFocusPolicy(Qt::NoFocus);
    scroll_->setWidgetResizable(true);
    scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    scroll_->viewport()->setAutoFillBackground(false);
    detail->addWidget(scroll_, 1);
    split->addLayout(detail, 1);
    connect(sidebar_, &SettingsSidebar::selectedChanged, this, &SettingsView::showPage);
    // The sidebar was built with its selection already set and emitted nothing, so the first page
    // is shown by hand. The title and the scroll area must exist by now, as showPage() fills both.
    showPage(section);
    applyScheme();
    connect(&services_.scheme, &EffectiveScheme::changed, this, &SettingsView::applyScheme);
}

QString SettingsView::detailTitle() const
{
    return title_->text();
}

void SettingsView::setSection(SettingsSection section)
{
    sidebar_->select(section);
}

// The page comes back without a parent, so the caller has to place or delete it; showPage() gives
// it to the holder's layout. Passing the services by value copies only references.
QWidget* SettingsView::makePage(SettingsSection section, SettingsServices services)
{
    switch (section) {
    case SettingsSection::general: return new GeneralSettings(services);
    case SettingsSection::modules: return new ModulesSettings(services);
    case SettingsSection::shortcuts: return new ShortcutSettings(services);
    case SettingsSection::appearance: return new AppearanceSettings(services);
    case SettingsSection::privacy: return new PrivacySettings(services);
    case SettingsSection::about: return new AboutSettings(services);
    }
    // Reached for a value outside the cases above, so that callers get a widget and not null.
    return new QWidget;
}

void SettingsView::showPage(SettingsSection section)
{
    auto* holder = new QWidget;
    holder->setAutoFillBackground(false);
    auto* column = new QVBoxLayout(holder);
    column->setContentsMargins(22, 20, 22, 20);
    column->setSpacing(0);
    // Replaced before the old page goes, so page() does not point at a widget about to be deleted.
    page_ = makePage(section, services_);
    page_->setObjectName(section.rawValue());
    column->addWidget(page_);
    column->addStretch(1);
    // Taken out because setWidget() would delete the old holder on the spot. During construction
    // there is none yet and this is null.
    if (QWidget* old = scroll_->takeWidget()) {
        // Hidden first, so that a recording shortcut field lets the keyboard go at once.
        old->hide();
        // Once taken, the holder has no parent to delete it. Deferring the deletion lets any of
        // the old page's code still on the call stack finish first.
        old->deleteLater();
    }
    scroll_->setWidget(holder);
    scroll_->setAccessibleName(section.title());
    scroll_->verticalScrollBar()->setAccessibleName(section.title());
    title_->setText(section.title());
    // The scroll bar is shared by all sections, so each new page is put back to its top.
    scroll_->verticalScrollBar()->setValue(0);
}

QPalette SettingsView::schemePalette(ColorScheme scheme)
{
    return SchemePalette::of(scheme);
}

void SettingsView::applyScheme()
{
    // Everything inside draws in the window's scheme.
    const ColorScheme scheme = services_.scheme.scheme();
    // Set on every call, ahead of the early return; only the palette work below is skipped when
    // the scheme is unchanged.
    EffectiveScheme::setOverride(this, scheme);
    if (appliedScheme_ == scheme)
        return;
    appliedScheme_ = scheme;
    // Popups, menus and alerts opened from this window take its palette too.
    if (QWidget* w = window()) {
        // Lets the window's palette reach child widgets that are windows themselves, which do not
        // inherit it by default.
        w->setAttribute(Qt::WA_WindowPropagation);
        w->setPalette(schemePalette(scheme));
    }
    setPalette(schemePalette(scheme));
    update();
}

void SettingsView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Now inside its window: give the window the palette as well.
    appliedScheme_.reset();
    // Without the reset, a view built in dark and then placed in a window would stop at the early
    // return, and that window would keep its former palette.
    applyScheme();
}

void SettingsView::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), windowColor(EffectiveScheme::of(this)));
}
