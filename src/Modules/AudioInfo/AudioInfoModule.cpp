#include "Modules/ModuleDescriptor.h"

// The tool's view, service and drop delivery join here; until then the panel shows its placeholder.
const ModuleDescriptor& audioInfoModule()
{
    static const ModuleDescriptor d{
        .module = VarekModule::audioInfo,
        .title = "Audio Info",
        .shortTitle = "Audio",
        .symbol = "waveform",
        .summary = "Duration, sample rate, depth and channels.",
        .dropHint = "Read its metadata",
        .highlights = {"Duration, sample rate, bit depth and channels", "Tempo read from the tag, or heard by the app",
                       "Play the file back right where it is"},
        .contentHeightCap = 490,
        .accepts = ModuleDescriptor::Accepts::audio,
        .delivery = ModuleDescriptor::Delivery::showThenFirst,
    };
    return d;
}
