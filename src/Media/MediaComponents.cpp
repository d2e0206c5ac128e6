#include "Media/MediaComponents.h"

#include "Media/PreviewDecoder.h"
#include "Media/QtAudioOutput.h"
#include "Media/VipsRuntime.h"

MediaComponents::MediaComponents() : thumbnails_(images_, FileThumbnailer::defaultRenderer())
{
    // libvips starts here, where the module is opened in the background, and not in the first drop's
    // read on the main thread: its start loads its own modules and takes tens of milliseconds.
    VipsRuntime::ensure();
}

MediaComponents& MediaComponents::instance()
{
    static MediaComponents components;
    return components;
}

std::unique_ptr<AudioOutput> MediaComponents::makeOutput() const
{
    return std::make_unique<QtAudioOutput>([](const QString& path, int rate, int channels) -> std::unique_ptr<PcmSource> {
        return PreviewDecoder::open(path, rate, channels);
    });
}
