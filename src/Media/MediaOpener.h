#pragma once

#include <QString>

#include <chrono>
#include <memory>

struct AVFormatContext;

// The one way the program opens a media file with FFmpeg (properties, tempo, preview, video frames).
// Only the named local file is read: the path goes to the `file` protocol alone, so a name that looks
// like a URL or a protocol prefix stays a file name; and only plain container demuxers may open it, so
// a playlist or concat script disguised under an audio extension is refused instead of making us read,
// show or play other files.
class MediaOpener {
public:
    struct CloseFormat {
        void operator()(AVFormatContext* context) const;
    };
    using Format = std::unique_ptr<AVFormatContext, CloseFormat>;

    // The demuxers we accept, as FFmpeg's format_whitelist.
    static const char* formatWhitelist();

    // Opens `path` (made absolute) when it is a regular file, with stream information read. Every read
    // through the result fails once `budget` has passed since the open, so a caller that reads for
    // longer (a player) passes a budget to match. None when the file is not a regular file, no allowed
    // demuxer recognises it, or it cannot be read.
    //
    // FFmpeg reads an ID3v2 tag at the start whole, before the audio, and slowly (a 15 MB private frame
    // takes 0.7 s and 75 MB): with `Tags::skip` (a caller that wants the sound alone) any such tag is
    // stepped over unread; otherwise only one larger than any real cover (kMaxTagBytes) is.
    enum class Tags { read, skip };
    static constexpr qint64 kMaxTagBytes = 16 * 1024 * 1024;
    static Format open(const QString& path, std::chrono::milliseconds budget = std::chrono::seconds(10),
                       Tags tags = Tags::read);
    // Whether a stream's declared rate is one sound is recorded at: a file declaring 1 Hz would be
    // resampled into hours of output, and one declaring millions into seconds of work per frame.
    static bool sampleRateIsPlausible(int rate) { return rate >= kMinSampleRate && rate <= kMaxSampleRate; }
    static constexpr int kMinSampleRate = 1000;
    static constexpr int kMaxSampleRate = 768000;

    // Gives a context made by open() `budget` more from now: a playback reads for as long as it plays.
    static void renewBudget(AVFormatContext* context, std::chrono::milliseconds budget);
};
