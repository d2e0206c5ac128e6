/*
 * Describes the audio tool to the rest of the program through one shared descriptor: its texts,
 * what it accepts and two callbacks. `receive` hands files to the AudioInspector taken from the
 * context, and `makeView` builds the view on the services of the context it is given.
 */
#include "Modules/AudioInfo/AudioInfoModuleView.h"
#include "Modules/AudioInfo/AudioInspector.h"
#include "Modules/ModuleContext.h"
#include "Modules/ModuleDescriptor.h"
#include "Services/AudioPreviewService.h"

const ModuleDescriptor& audioInfoModule()
{
    // Built on the first call and kept until the program ends, so callers may hold on to the
    // reference.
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
        .readsMedia = true,
        // The tool is already on screen: it shows the file when the read ends.
        .receive = [](ModuleContext& c, const QList<QUrl>& urls) {
            // One file at a time: the others of a drop are ignored, and an empty list still
            // reaches the inspector, as no file.
            c.service<AudioInspector>().load(urls.isEmpty() ? std::nullopt : std::optional<QUrl>(urls.first()));
        },
        .makeView = [](ModuleContext& c, std::function<void()> onBack, QWidget* parent) -> QWidget* {
            return new AudioInfoModuleView(std::move(onBack), c.service<AudioInspector>(),
                                           c.service<AudioPreviewService>(), c.settings(), c.panel(), parent);
        },
        .recentFilesKey = "audioInfo.recents",
    };
    return d;
}
