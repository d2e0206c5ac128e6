#include "Media/MediaComponents.h"

#include "Media/PreviewDecoder.h"
#include "Media/QtAudioOutput.h"

MediaComponents::MediaComponents() : thumbnails_(images_, FileThumbnailer::defaultRenderer()) {}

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
