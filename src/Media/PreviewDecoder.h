#pragma once

#include "Media/MediaOpener.h"
#include "Platform/AudioOutput.h"

#include <QByteArray>

#include <memory>
#include <string>

struct AVCodecContext;
struct AVFrame;
struct AVPacket;
struct SwrContext;

// Decodes a file's best audio stream for the preview output, on demand: each read() decodes only as
// many packets as it needs and converts them to interleaved signed 16-bit samples at the rate and
// channel count asked for. The file goes through MediaOpener, so only the named local file is read.
class PreviewDecoder final : public PcmSource {
public:
    // None when the file cannot be opened, has no audio stream or no decoder opens for it.
    static std::unique_ptr<PreviewDecoder> open(const QString& path, int sampleRate, int channels);
    ~PreviewDecoder() override;

    qint64 read(char* data, qint64 bytes) override;

private:
    PreviewDecoder() = default;
    // Decodes until `pending_` holds at least `bytes` or the stream ends; false on a decode error.
    bool refill(qint64 bytes);
    // Appends `frame` converted (null: the resampler's tail); false when it cannot be.
    bool convert(const AVFrame* frame);
    bool startResampler(const AVFrame& frame);

    MediaOpener::Format format_;
    AVCodecContext* codec_ = nullptr;
    SwrContext* resampler_ = nullptr;
    std::string input_;  // what the resampler converts from: rate, sample format, channel layout
    AVPacket* packet_ = nullptr;
    AVFrame* frame_ = nullptr;
    int stream_ = -1;
    int rate_ = 0;
    int channels_ = 0;
    QByteArray pending_;
    qsizetype consumed_ = 0;
    bool inputDone_ = false; // the demuxer has no more packets; the decoder was told
    bool drained_ = false;   // nothing more will come out
    bool failed_ = false;
};
