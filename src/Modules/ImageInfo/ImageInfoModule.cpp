#include "Modules/ModuleDescriptor.h"

// The tool's view, service and drop delivery join here; until then the panel shows its placeholder.
const ModuleDescriptor& imageInfoModule()
{
    static const ModuleDescriptor d{
        .module = VarekModule::imageInfo,
        .title = "Image Info",
        .shortTitle = "Image",
        .symbol = "photo",
        .summary = "Dimensions, format and color space.",
        .dropHint = "Read its metadata",
        .highlights = {"Dimensions, format and color space", "Drop a file in, or drag it to the top of the screen",
                       "Everything you checked stays one click away"},
        .contentHeightCap = 462,
        .accepts = ModuleDescriptor::Accepts::images,
        .delivery = ModuleDescriptor::Delivery::firstThenShow,
    };
    return d;
}
