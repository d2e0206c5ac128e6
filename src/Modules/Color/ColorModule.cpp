#include "Modules/ModuleDescriptor.h"

// The tool's view, service and drop delivery join here; until then the panel shows its placeholder.
const ModuleDescriptor& colorModule()
{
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
        .hotKey = ShortcutAction::pickColor,
    };
    return d;
}
