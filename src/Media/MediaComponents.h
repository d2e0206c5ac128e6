#pragma once

#include "Media/AudioMetadataService.h"
#include "Media/BPMDetector.h"
#include "Media/FileThumbnailer.h"
#include "Media/ImageMetadataService.h"
#include "Media/MediaLibrary.h"

// The media library itself: the readers over FFmpeg, libvips and TagLib, the tempo detector, the
// thumbnailer and the preview output. The module hands out its one instance; tests that read real
// files make their own.
class MediaComponents final : public MediaLibrary {
public:
    MediaComponents();

    static MediaComponents& instance();

    const ImageReader& images() const override { return images_; }
    const AudioMetadataReading& audio() const override { return audio_; }
    const TempoDetecting& tempo() const override { return tempo_; }
    const FileThumbnailing& thumbnails() const override { return thumbnails_; }
    std::unique_ptr<AudioOutput> makeOutput() const override;

private:
    ImageMetadataService images_;
    AudioMetadataService audio_;
    BPMDetector tempo_;
    FileThumbnailer thumbnails_;
};
