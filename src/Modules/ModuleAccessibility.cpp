/*
 * Answers Qt's requests for an accessible interface by comparing a class name with the controls
 * known here. The strip gets an interface with one child per tile, while rows, tiles, entries and
 * swatches get a single one built from callbacks. Those callbacks hold a pointer to the control
 * and read it when called, so they need no update when its text or state changes. Nothing is
 * matched until install() has registered the factory with Qt.
 */
#include "Modules/ModuleAccessibility.h"

#include "Core/KitAccessibility.h"
#include "Modules/Assets/AssetsModuleView.h"
#include "Modules/Clipboard/ClipboardRow.h"
#include "Modules/Color/Swatch.h"
#include "Modules/ModuleStrip.h"
#include "Modules/ModuleTexts.h"
#include "Modules/Projects/ProjectsModuleView.h"
#include "Modules/RecentFilesStrip.h"
#include "Platform/XdgPaths.h"

#include <QFileInfo>

namespace {

// The last part of the path, used as a spoken name. "/home/a/pic.png" gives "pic.png"; "/home/a/"
// ends in a slash and has no last part, so the whole path stands in for an empty name.
QString fileName(const QString& path)
{
    const QString name = QFileInfo(path).fileName();
    return name.isEmpty() ? path : name;
}

QAccessibleInterface* stripInterface(ModuleStrip* strip)
{
    // The tiles are the tools' tabs: the one a tool frame shows is selected. The closed notch's peek
    // strip takes no clicks, so its tiles have no action there.
    KitParts parts{
        .role = QAccessible::PageTab,
        .count = [strip] { return strip->tileCount(); },
        .rect = [strip](int i) { return strip->tileRect(i).toAlignedRect(); },
        .name = [strip](int i) { return ModuleTexts::title(strip->tile(i).module()); },
        .description = [strip](int i) { return ModuleTexts::summary(strip->tile(i).module()); },
        .state = [strip](int i, QAccessible::State& s) {
            s.selected = strip->active() == strip->tile(i).module();
            if (!ModuleTile::isOpenForm(strip->openness()))
                s.disabled = true;
        },
        .press = [strip](int i) {
            // The openness is checked again here because the strip can close between the reading
            // of a tile's state and the press.
            if (ModuleTile::isOpenForm(strip->openness()))
                Q_EMIT strip->selected(strip->tile(i).module());
        },
    };
    return new KitAccessibleParts(strip, QAccessible::PageTabList, std::move(parts));
}

// Qt calls this with the object's own class name first, then with those of its base classes, so a
// subclass of a listed control still finds its match. Each static_cast below relies on the name
// compared just before it, so the string and the cast type must change together.
QAccessibleInterface* moduleFactory(const QString& className, QObject* object)
{
    auto* widget = qobject_cast<QWidget*>(object);
    if (!widget)
        return nullptr;
    if (className == QLatin1String("ModuleStrip"))
        return stripInterface(static_cast<ModuleStrip*>(widget));
    if (className == QLatin1String("ClipboardRow")) {
        auto* row = static_cast<ClipboardRow*>(widget);
        return new KitAccessibleWidget(widget, QAccessible::ListItem, {
            .name = [row] { return row->titleText(); },
            .state = [row](QAccessible::State& s) {
                s.selectable = true;
                s.selected = row->isSelected();
            },
            .description = [row] { return row->subtitleText(); },
            .press = [row] { row->use(); },
        });
    }
    if (className == QLatin1String("AssetTile")) {
        auto* tile = static_cast<AssetTile*>(widget);
        return new KitAccessibleWidget(widget, QAccessible::ListItem, {
            .name = [tile] { return fileName(tile->item().path); },
            .state = [](QAccessible::State& s) { s.selectable = true; },
            .description = [tile] { return tile->item().path; },
            .press = [tile] { tile->perform(AssetTile::MenuEntry::Action::open); },
        });
    }
    if (className == QLatin1String("ProjectRow")) {
        auto* row = static_cast<ProjectRow*>(widget);
        return new KitAccessibleWidget(widget, QAccessible::ListItem, {
            .name = [row] { return row->project().displayName; },
            .state = [](QAccessible::State& s) { s.selectable = true; },
            .description = [row] {
                return row->exists() ? ProjectRow::parentLine(row->project().path, XdgPaths::home())
                                     : QStringLiteral("Missing — folder moved or deleted");
            },
            .press = [row] { row->perform(ProjectRow::MenuEntry::Action::open); },
        });
    }
    // The meta-object system knows a nested class by its qualified name; "Entry" alone would not
    // match.
    if (className == QLatin1String("RecentFilesStrip::Entry")) {
        auto* entry = static_cast<RecentFilesStrip::Entry*>(widget);
        const auto role = entry->style() == RecentFilesStrip::Entry::Style::row ? QAccessible::ListItem : QAccessible::Button;
        return new KitAccessibleWidget(widget, role, {.name = [entry] { return fileName(entry->item().path); }, .description = [entry] { return entry->detailText(); }});
    }
    if (className == QLatin1String("Swatch")) {
        auto* swatch = static_cast<Swatch*>(widget);
        return new KitAccessibleWidget(widget, QAccessible::Button, {
            .state = [swatch](QAccessible::State& s) { s.selected = swatch->isCurrent(); },
        });
    }
    // Null lets Qt go on to other factories and then to the base class's name, so a control not
    // listed here keeps its usual interface.
    return nullptr;
}

} // namespace

namespace ModuleAccessibility {

void install()
{
    QAccessible::installFactory(moduleFactory);
}

} // namespace ModuleAccessibility
