#include "Media/MonoDecoder.h"

#include "Media/MediaOpener.h"
#include "Media/TempoAnalysis.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libswresample/swresample.h>
}

#include <algorithm>
#include <memory>

namespace {

struct FreeCodec {
    void operator()(AVCodecContext* c) const { avcodec_free_context(&c); }
};
struct FreeFrame {
    void operator()(AVFrame* f) const { av_frame_free(&f); }
};
struct FreePacket {
    void operator()(AVPacket* p) const { av_packet_free(&p); }
};
struct FreeResampler {
    void operator()(SwrContext* s) const { swr_free(&s); }
};

constexpr int kOutRate = int(TempoAnalysis::kSampleRate);

// The file's length in frames of its own rate, or -1 when unknown.
qint64 lengthInFrames(const AVFormatContext& format, const AVStream& stream, int rate)
{
    if (stream.duration != AV_NOPTS_VALUE && stream.duration > 0)
        return av_rescale_q(stream.duration, stream.time_base, AVRational{1, rate});
    if (format.duration != AV_NOPTS_VALUE && format.duration > 0)
        return av_rescale(format.duration, rate, AV_TIME_BASE);
    return -1;
}

class Resampler {
public:
    bool matches(const AVFrame& f) const
    {
        return swr_ && f.sample_rate == rate_ && f.format == format_ &&
               av_channel_layout_compare(&f.ch_layout, &layout_) == 0;
    }

    bool start(const AVFrame& f)
    {
        av_channel_layout_uninit(&layout_);
        if (av_channel_layout_copy(&layout_, &f.ch_layout) < 0)
            return false;
        rate_ = f.sample_rate;
        format_ = f.format;
        AVChannelLayout in = {};
        if (f.ch_layout.order == AV_CHANNEL_ORDER_UNSPEC)
            av_channel_layout_default(&in, f.ch_layout.nb_channels);
        else
            av_channel_layout_copy(&in, &f.ch_layout);
        AVChannelLayout mono = AV_CHANNEL_LAYOUT_MONO;
        SwrContext* s = nullptr;
        const int made = swr_alloc_set_opts2(&s, &mono, AV_SAMPLE_FMT_FLT, kOutRate, &in,
                                             AVSampleFormat(f.format), f.sample_rate, 0, nullptr);
        av_channel_layout_uninit(&in);
        swr_.reset(s);
        return made >= 0 && swr_init(s) >= 0;
    }

    // Converts `count` frames of `f` from frame `offset` on and appends them; null `f` drains.
    bool convert(const AVFrame* f, int offset, int count, std::vector<float>& out)
    {
        std::vector<const uint8_t*> planes;
        if (f) {
            const int bytes = av_get_bytes_per_sample(AVSampleFormat(f->format));
            const bool planar = av_sample_fmt_is_planar(AVSampleFormat(f->format));
            const int channels = f->ch_layout.nb_channels;
            const size_t step = size_t(bytes) * size_t(planar ? 1 : channels);
            for (int p = 0; p < (planar ? channels : 1); ++p)
                planes.push_back(f->extended_data[p] + size_t(offset) * step);
        }
        for (;;) {
            const int room = swr_get_out_samples(swr_.get(), f ? count : 0);
            if (room <= 0)
                return true;
            const size_t at = out.size();
            out.resize(at + size_t(room));
            uint8_t* dst = reinterpret_cast<uint8_t*>(out.data() + at);
            const int made = swr_convert(swr_.get(), &dst, room, f ? planes.data() : nullptr, f ? count : 0);
            if (made < 0)
                return false;
            out.resize(at + size_t(made));
            if (f || made == 0)
                return true;
        }
    }

    ~Resampler() { av_channel_layout_uninit(&layout_); }

private:
    std::unique_ptr<SwrContext, FreeResampler> swr_;
    AVChannelLayout layout_ = {};
    int rate_ = 0;
    int format_ = -1;
};

} // namespace

namespace MonoDecoder {

std::optional<std::vector<float>> analysisSamples(const QString& path)
{
    MediaOpener::Format format = MediaOpener::open(path, std::chrono::seconds(30));
    if (!format)
        return std::nullopt;
    const AVCodec* codec = nullptr;
    const int index = av_find_best_stream(format.get(), AVMEDIA_TYPE_AUDIO, -1, -1, &codec, 0);
    if (index < 0 || !codec)
        return std::nullopt;
    AVStream* stream = format->streams[index];
    const int rate = stream->codecpar->sample_rate;
    if (rate <= 0)
        return std::nullopt;

    // An unknown length analyses from the start.
    const qint64 length = lengthInFrames(*format, *stream, rate);
    const TempoAnalysis::Window window = length > 0 ? TempoAnalysis::analysisWindow(rate, length)
                                                    : TempoAnalysis::Window{0, qint64(rate) * 45};
    if (window.count <= 0)
        return std::nullopt;

    std::unique_ptr<AVCodecContext, FreeCodec> decoder(avcodec_alloc_context3(codec));
    if (!decoder || avcodec_parameters_to_context(decoder.get(), stream->codecpar) < 0)
        return std::nullopt;
    decoder->thread_count = 1;
    if (avcodec_open2(decoder.get(), codec, nullptr) < 0)
        return std::nullopt;
    for (unsigned i = 0; i < format->nb_streams; ++i)
        format->streams[i]->discard = int(i) == index ? AVDISCARD_DEFAULT : AVDISCARD_ALL;

    std::unique_ptr<AVPacket, FreePacket> packet(av_packet_alloc());
    std::unique_ptr<AVFrame, FreeFrame> frame(av_frame_alloc());
    if (!packet || !frame)
        return std::nullopt;

    std::vector<float> out;
    out.reserve(size_t(double(window.count) * kOutRate / rate) + 1024);
    Resampler resampler;
    qint64 position = 0;  // where the next decoded frame starts, at the file's rate
    qint64 taken = 0;     // frames of the window passed to the resampler
    bool ended = false;
    bool failed = false;

    // Packets that end well before the window need not be decoded. That is only done once the
    // stream's timestamps have been seen to agree with the count of decoded frames; afterwards each
    // frame is placed by its timestamp, so the window still starts at its exact frame.
    decoder->pkt_timebase = stream->time_base;
    const AVRational perFrame{1, rate};
    std::optional<qint64> origin;  // the stream time of frame 0, in frames
    int agreeing = 0;
    bool canSkip = true;
    bool skipping = false;
    bool skipped = false;
    const qint64 warmUp = rate;  // decoders settle (bit reservoirs, overlaps) well within a second

    const auto timeOf = [&](int64_t ts) { return av_rescale_q(ts, stream->time_base, perFrame); };

    const auto takeFrames = [&]() {
        for (;;) {
            const int got = avcodec_receive_frame(decoder.get(), frame.get());
            if (got == AVERROR(EAGAIN) || got == AVERROR_EOF)
                return;
            if (got < 0) {
                failed = true;
                return;
            }
            const qint64 n = frame->nb_samples;
            const int64_t ts = frame->best_effort_timestamp;
            if (skipped && ts != AV_NOPTS_VALUE) {
                position = timeOf(ts) - *origin;
            } else if (!skipped && canSkip) {
                if (ts == AV_NOPTS_VALUE)
                    canSkip = false;
                else if (!origin)
                    origin = timeOf(ts) - position;
                else if (timeOf(ts) - *origin != position)
                    canSkip = false;
                else
                    ++agreeing;
            }
            const qint64 offset = std::max<qint64>(0, window.skip + taken - position);
            position += n;
            if (offset < n && taken < window.count) {
                if (!resampler.matches(*frame)) {
                    // A change of format midway ends the window here.
                    if (taken > 0 || !resampler.start(*frame)) {
                        ended = true;
                        av_frame_unref(frame.get());
                        return;
                    }
                }
                const qint64 count = std::min(n - offset, window.count - taken);
                if (!resampler.convert(frame.get(), int(offset), int(count), out)) {
                    failed = true;
                    av_frame_unref(frame.get());
                    return;
                }
                taken += count;
            }
            av_frame_unref(frame.get());
            if (taken >= window.count) {
                ended = true;
                return;
            }
        }
    };

    while (!ended && !failed) {
        const int read = av_read_frame(format.get(), packet.get());
        if (read < 0) {
            avcodec_send_packet(decoder.get(), nullptr);
            takeFrames();
            break;
        }
        if (packet->stream_index == index) {
            const bool early = !skipped && canSkip && origin && agreeing >= 8 && packet->pts != AV_NOPTS_VALUE &&
                               packet->duration > 0 &&
                               timeOf(packet->pts + packet->duration) - *origin < window.skip - warmUp;
            if (early) {
                skipping = true;
            } else {
                if (skipping) {
                    avcodec_flush_buffers(decoder.get());
                    skipping = false;
                    skipped = true;
                }
                // A damaged packet is skipped, as players do.
                if (avcodec_send_packet(decoder.get(), packet.get()) >= 0)
                    takeFrames();
            }
        }
        av_packet_unref(packet.get());
    }
    if (failed || taken == 0)
        return std::nullopt;
    if (!resampler.convert(nullptr, 0, 0, out) || out.empty())
        return std::nullopt;
    return out;
}

} // namespace MonoDecoder
