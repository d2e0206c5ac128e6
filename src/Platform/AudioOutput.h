#pragma once

#include <QString>

#include <functional>
#include <memory>

// Decoded sound that an output pulls: interleaved signed 16-bit samples at the rate and channel count
// it was opened with. Used on the main thread only.
class PcmSource {
public:
    virtual ~PcmSource() = default;
    // Fills up to `bytes` (the stream continues mid-frame when fewer than a frame are asked for); 0 only
    // at the end of the file, -1 when decoding failed.
    virtual qint64 read(char* data, qint64 bytes) = 0;
};

// Opens a file for playback at `sampleRate` and `channels`; none when the file cannot be opened, has no
// audio stream or no decoder for it.
using PcmOpener = std::function<std::unique_ptr<PcmSource>(const QString& path, int sampleRate, int channels)>;

// The preview output: one file at a time, from its start, at the default volume. Main thread only.
class AudioOutput {
public:
    enum class Result {
        playing,
        cannotCreate, // the file cannot be opened or decoded
        cannotStart,  // the sound device refused (none there, or busy)
    };

    virtual ~AudioOutput() = default;

    // Stops what plays, then plays `path`. Fails at once, synchronously, when it cannot play. `ended`
    // runs later on the main thread, never from inside play(), when this playback ends by itself (its
    // last sample played, or a decode error); never after stop() or a later play().
    virtual Result play(const QString& path, std::function<void()> ended) = 0;
    virtual void stop() = 0;

    static AudioOutput& shared();
};
