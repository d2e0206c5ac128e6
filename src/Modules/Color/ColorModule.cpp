/*
 * Describes the color tool as one table of texts, limits and callbacks. The callbacks keep no
 * state: each takes what it needs from the ModuleContext it is given, and view, badge and hot key
 * all work on that context's ColorService. A hot-key pick passes no completion, so its colour
 * reaches the badge through the recents and their change signal.
 */
#include "Modules/Color/ColorModuleView.h"
#include "Modules/Color/ColorService.h"
#include "Modules/ModuleContext.h"
#include "Modules/ModuleDescriptor.h"
#include "Platform/Clock.h"
#include "Platform/HotKeys.h"
#include "Platform/Pasteboard.h"

const ModuleDescriptor& colorModule()
{
    // Built on the first call and kept until the program ends, so a caller may hold on to the
    // returned reference.
    static const ModuleDescriptor d{
        .module = VarekModule::color,
        .title = "Color",
        .shortTitle = "Color",
        .symbol = "eyedropper.halffull",
        .summary = "Sample any pixel as HEX, RGB or HSL.",
        .dropHint = "",
        .highlights = {"Sample any pixel on the screen", "Copy it as HEX, RGB or HSL",
                       "Keep favorites, and find what you sampled earlier"},
        .contentHeightCap = 426,
        .accepts = ModuleDescriptor::Accepts::nothing,
        .delivery = ModuleDescriptor::Delivery::allThenShow,
        .makeView = [](ModuleContext& c, std::function<void()> onBack, QWidget* parent) -> QWidget* {
            return new ColorModuleView(std::move(onBack), c.service<ColorService>(), c.settings(), c.haptics(),
                                       c.service<Pasteboard>(), c.service<Clock>(), parent);
        },
        // The newest sampled colour, as a dot on the tile.
        .badge = [](ModuleContext& c) -> std::optional<ModuleBadge> {
            const QList<SampledColor>& recents = c.service<ColorService>().recents();
            // first() below needs a non-empty list; without any recents the tile has no badge.
            if (recents.isEmpty())
                return std::nullopt;
            return ModuleBadge::dot(recents.first().toColor());
        },
        .watchBadge = [](ModuleContext& c, QObject* receiver, std::function<void()> changed) {
            // The receiver is the connection's context object, so the callback stops being called
            // once the receiver is destroyed.
            QObject::connect(&c.service<ColorService>(), &ColorService::recentsChanged, receiver, std::move(changed));
        },
        .hotKey = ShortcutAction::pickColor,
        .hotKeyDefault = KeyCombo{8, CarbonModifier::command | CarbonModifier::shift}, // Super+Shift+C
        // The panel shows the color tool; the picked colour lands in the recents by itself.
        .afterHotKey = [](ModuleContext& c) { c.service<ColorService>().sample(nullptr); },
    };
    return d;
}
