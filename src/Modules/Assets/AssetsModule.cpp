#include "Modules/ModuleDescriptor.h"

// The tool's view, service and drop delivery join here; until then the panel shows its placeholder.
const ModuleDescriptor& assetsModule()
{
    static const ModuleDescriptor d{
        .module = VarekModule::assets,
        .title = "Assets",
        .shortTitle = "Assets",
        .symbol = "tray.full",
        .summary = "A temporary shelf to stage files between apps.",
        .dropHint = "Stage on the shelf",
        .highlights = {"Drop files in from anywhere", "Drag them straight into Ardour, GIMP or Kdenlive",
                       "Play an audio file without opening it"},
        .contentHeightCap = 374,
        .accepts = ModuleDescriptor::Accepts::anyFile,
        .delivery = ModuleDescriptor::Delivery::allThenShow,
    };
    return d;
}
