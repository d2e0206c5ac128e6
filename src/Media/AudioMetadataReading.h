#pragma once

#include "Media/AudioInfo.h"

#include <QString>

#include <optional>

// Reads the properties of audio files: what the audio inspector uses, so that it can be tested on a fake.
class AudioMetadataReading {
public:
    virtual ~AudioMetadataReading() = default;
    // By the name alone; the file is not opened. Any thread.
    virtual bool supports(const QString& path) const = 0;
    // Blocks while the file is read: call it off the main thread. None when the file is neither timed
    // nor described.
    virtual std::optional<AudioInfo> read(const QString& path) const = 0;
    // The libraries behind the reader could not be loaded: every read fails for that, not for the file.
    virtual bool unavailable() const { return false; }

    // Audio or audiovisual by the extension; false without one (the rule of supports()).
    static bool namesAudio(const QString& path);
};
