#include "Media/MonoDecoder.h"

#include "Media/AvPointers.h"
#include "Media/MediaOpener.h"
#include "Media/TempoAnalysis.h"
#include "Platform/ForkJoin.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libswresample/swresample.h>
}

#include <algorithm>
#include <memory>
#include <numeric>
#include <string>
#include <thread>

namespace {

using Av::FreeCodec;
using Av::FreeFrame;
using Av::FreePacket;

struct FreeResampler {
    void operator()(SwrContext* s) const { swr_free(&s); }
};

constexpr int kOutRate = int(TempoAnalysis::kSampleRate);

struct Decoded {
    std::vector<float> samples;
    std::string inputKey;
};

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
        planes_.clear();
        if (f) {
            const int bytes = av_get_bytes_per_sample(AVSampleFormat(f->format));
            const bool planar = av_sample_fmt_is_planar(AVSampleFormat(f->format));
            const int channels = f->ch_layout.nb_channels;
            const size_t step = size_t(bytes) * size_t(planar ? 1 : channels);
            for (int p = 0; p < (planar ? channels : 1); ++p)
                planes_.push_back(f->extended_data[p] + size_t(offset) * step);
        }
        for (;;) {
            const int room = swr_get_out_samples(swr_.get(), f ? count : 0);
            if (room <= 0)
                return true;
            const size_t at = out.size();
            out.resize(at + size_t(room));
            uint8_t* dst = reinterpret_cast<uint8_t*>(out.data() + at);
            const int made = swr_convert(swr_.get(), &dst, room, f ? planes_.data() : nullptr, f ? count : 0);
            if (made < 0)
                return false;
            out.resize(at + size_t(made));
            if (f || made == 0)
                return true;
        }
    }

    // What the resampler was set up for, to tell whether two runs converted the same kind of input.
    std::string inputKey() const
    {
        char layout[128] = {};
        av_channel_layout_describe(&layout_, layout, sizeof layout);
        return std::to_string(rate_) + '/' + std::to_string(format_) + '/' + layout;
    }

    ~Resampler() { av_channel_layout_uninit(&layout_); }

private:
    std::unique_ptr<SwrContext, FreeResampler> swr_;
    std::vector<const uint8_t*> planes_;
    AVChannelLayout layout_ = {};
    int rate_ = 0;
    int format_ = -1;
};

// Decodes one stream and hands the frames inside the window to the resampler. Packets that end well
// before the window are not decoded at all, once the stream's timestamps have been seen to agree with
// the count of decoded frames; after such a jump each frame is placed by its timestamp, so the window
// still starts at its exact frame.
class WindowDecoder {
public:
    // Without `drain` the resampler's tail (the last few output samples, which wait for input that
    // never comes) is left out.
    WindowDecoder(AVFormatContext& format, const AVStream& stream, AVCodecContext& decoder,
                  TempoAnalysis::Window window, bool drain = true)
        : format_(format), stream_(stream), decoder_(decoder), window_(window), drain_(drain),
          rate_(stream.codecpar->sample_rate), warmUp_(rate_)
    {
        out_.reserve(size_t(double(window.count) * kOutRate / rate_) + 1024);
        decoder_.pkt_timebase = stream.time_base;
    }

    std::optional<Decoded> run()
    {
        std::unique_ptr<AVPacket, FreePacket> packet(av_packet_alloc());
        frame_.reset(av_frame_alloc());
        if (!packet || !frame_)
            return std::nullopt;
        while (!ended_ && !failed_) {
            if (av_read_frame(&format_, packet.get()) < 0) {
                avcodec_send_packet(&decoder_, nullptr);
                receiveFrames();
                break;
            }
            if (packet->stream_index == stream_.index)
                decode(*packet);
            av_packet_unref(packet.get());
        }
        if (failed_ || taken_ == 0 || (drain_ && !resampler_.convert(nullptr, 0, 0, out_)) || out_.empty())
            return std::nullopt;
        return Decoded{std::move(out_), resampler_.inputKey()};
    }

private:
    qint64 framesAt(int64_t ts) const { return av_rescale_q(ts, stream_.time_base, AVRational{1, rate_}); }

    bool isEarly(const AVPacket& p) const
    {
        return !jumped_ && trusted_ && origin_ && agreeing_ >= 8 && p.pts != AV_NOPTS_VALUE && p.duration > 0 &&
               framesAt(p.pts + p.duration) - *origin_ < window_.skip - warmUp_;
    }

    void decode(const AVPacket& packet)
    {
        if (isEarly(packet)) {
            skipping_ = true;
            return;
        }
        if (skipping_) {
            avcodec_flush_buffers(&decoder_);
            skipping_ = false;
            jumped_ = true;
        }
        // A damaged packet is passed over, as players do.
        if (avcodec_send_packet(&decoder_, &packet) >= 0)
            receiveFrames();
    }

    // Where the frame starts: by its timestamp after a jump, else by counting, checking the two agree.
    void place(const AVFrame& f)
    {
        const int64_t ts = f.best_effort_timestamp;
        if (jumped_) {
            if (ts != AV_NOPTS_VALUE)
                position_ = framesAt(ts) - *origin_;
        } else if (trusted_) {
            if (ts == AV_NOPTS_VALUE)
                trusted_ = false;
            else if (!origin_)
                origin_ = framesAt(ts) - position_;
            else if (framesAt(ts) - *origin_ != position_)
                trusted_ = false;
            else
                ++agreeing_;
        }
    }

    void receiveFrames()
    {
        while (!ended_ && !failed_) {
            const int got = avcodec_receive_frame(&decoder_, frame_.get());
            if (got == AVERROR(EAGAIN) || got == AVERROR_EOF)
                return;
            if (got < 0) {
                failed_ = true;
                return;
            }
            place(*frame_);
            take(*frame_);
            av_frame_unref(frame_.get());
        }
    }

    void take(const AVFrame& f)
    {
        const qint64 n = f.nb_samples;
        const qint64 offset = std::max<qint64>(0, window_.skip + taken_ - position_);
        position_ += n;
        if (offset < n) {
            if (!resampler_.matches(f)) {
                // A change of format midway ends the window here.
                if (taken_ > 0 || !resampler_.start(f)) {
                    ended_ = true;
                    return;
                }
            }
            const qint64 count = std::min(n - offset, window_.count - taken_);
            if (!resampler_.convert(&f, int(offset), int(count), out_)) {
                failed_ = true;
                return;
            }
            taken_ += count;
        }
        ended_ = taken_ >= window_.count;
    }

    AVFormatContext& format_;
    const AVStream& stream_;
    AVCodecContext& decoder_;
    const TempoAnalysis::Window window_;
    const bool drain_;
    const int rate_;
    const qint64 warmUp_;  // decoders settle (bit reservoirs, overlaps) well within a second

    std::unique_ptr<AVFrame, FreeFrame> frame_;
    Resampler resampler_;
    std::vector<float> out_;
    qint64 position_ = 0;  // where the next decoded frame starts, at the file's rate
    qint64 taken_ = 0;     // frames of the window passed to the resampler
    bool ended_ = false;
    bool failed_ = false;

    std::optional<qint64> origin_;  // the stream time of frame 0, in frames
    int agreeing_ = 0;
    bool trusted_ = true;
    bool skipping_ = false;
    bool jumped_ = false;
};

// One open file with its audio stream's decoder, ready to decode.
struct Source {
    MediaOpener::Format format;
    AVStream* stream = nullptr;
    std::unique_ptr<AVCodecContext, FreeCodec> decoder;
    TempoAnalysis::Window window;  // the analysis window, at the stream's rate
    int rate = 0;
};

std::optional<Source> openSource(const QString& path)
{
    Source s;
    s.format = MediaOpener::open(path, std::chrono::seconds(30), MediaOpener::Tags::skip);
    if (!s.format)
        return std::nullopt;
    const AVCodec* codec = nullptr;
    const int index = av_find_best_stream(s.format.get(), AVMEDIA_TYPE_AUDIO, -1, -1, &codec, 0);
    if (index < 0 || !codec)
        return std::nullopt;
    s.stream = s.format->streams[index];
    s.rate = s.stream->codecpar->sample_rate;
    if (!MediaOpener::sampleRateIsPlausible(s.rate))
        return std::nullopt;

    // An unknown length analyses from the start.
    const qint64 length = lengthInFrames(*s.format, *s.stream, s.rate);
    s.window = length > 0 ? TempoAnalysis::analysisWindow(s.rate, length)
                          : TempoAnalysis::Window{0, qint64(s.rate) * 45};
    if (s.window.count <= 0)
        return std::nullopt;

    s.decoder.reset(avcodec_alloc_context3(codec));
    if (!s.decoder || avcodec_parameters_to_context(s.decoder.get(), s.stream->codecpar) < 0)
        return std::nullopt;
    s.decoder->thread_count = 1;
    if (avcodec_open2(s.decoder.get(), codec, nullptr) < 0)
        return std::nullopt;
    for (unsigned i = 0; i < s.format->nb_streams; ++i)
        s.format->streams[i]->discard = int(i) == index ? AVDISCARD_DEFAULT : AVDISCARD_ALL;
    return s;
}

// One piece of the window decoded on its own: `count` frames from `start` frames into the window (at
// the stream's rate), and which of the output samples they give are kept.
struct Piece {
    qint64 start = 0;
    qint64 count = 0;
    qint64 drop = 0;
    qint64 keep = -1;  // -1: everything from `drop` on, the resampler drained (the last piece)
};

std::optional<Decoded> decodePiece(Source& s, const Piece& piece)
{
    const TempoAnalysis::Window range{s.window.skip + piece.start, piece.count};
    std::optional<Decoded> d = WindowDecoder(*s.format, *s.stream, *s.decoder, range, piece.keep < 0).run();
    if (!d || qint64(d->samples.size()) < piece.drop + std::max<qint64>(piece.keep, 0))
        return std::nullopt;
    auto& v = d->samples;
    v.erase(v.begin(), v.begin() + piece.drop);
    if (piece.keep >= 0)
        v.resize(size_t(piece.keep));
    return d;
}

// Decoders whose output, once they have settled, does not depend on where decoding began: no state
// beyond the previous frame or two. (AAC's noise substitution draws from a generator that runs through
// the whole stream, so its samples differ in their last bits with the starting point.)
bool settlesAfterAJump(AVCodecID id)
{
    if (id >= AV_CODEC_ID_FIRST_AUDIO && id < AV_CODEC_ID_ADPCM_IMA_QT)  // PCM of every kind
        return true;
    switch (id) {
    case AV_CODEC_ID_MP1:
    case AV_CODEC_ID_MP2:
    case AV_CODEC_ID_MP3:
    case AV_CODEC_ID_FLAC:
    case AV_CODEC_ID_VORBIS:
        return true;
    default:
        return false;
    }
}

// The resampler's output at a point depends only on the input around it (within its filter's reach),
// and its phase repeats every `period` input frames (`outPeriod` output samples). So the window can be
// cut at whole periods into pieces decoded at once, each started a little early and stopped a little
// late, giving exactly the samples of one pass. The decoders settle within their own warm-up (see
// WindowDecoder). Pieces that disagree in any way fall back to one pass.
std::vector<Piece> pieces(const Source& s, int wanted)
{
    if (!settlesAfterAJump(s.stream->codecpar->codec_id))
        return {};
    const int g = std::gcd(s.rate, kOutRate);
    const qint64 period = s.rate / g;
    const qint64 outPeriod = kOutRate / g;
    // Well past the filter's reach (a few milliseconds) on either side.
    const qint64 margin = (qint64(s.rate) / 8 + period - 1) / period * period;
    const qint64 periods = s.window.count / period;
    const qint64 minimum = qint64(s.rate) * 5 / period;  // no piece under some 5 s
    const int n = int(std::min<qint64>(wanted, periods / minimum));
    if (n < 2 || s.window.count < qint64(n) * (2 * margin + period))
        return {};
    std::vector<Piece> out;
    const qint64 step = periods / n * period;
    for (int k = 0; k < n; ++k) {
        const qint64 begin = k * step;
        const qint64 early = k == 0 ? 0 : margin;
        Piece p;
        p.start = begin - early;
        p.drop = early / period * outPeriod;
        if (k + 1 < n) {
            p.count = begin + step + margin - p.start;
            p.keep = step / period * outPeriod;
        } else {
            p.count = s.window.count - p.start;
        }
        out.push_back(p);
    }
    return out;
}

std::optional<std::vector<float>> inPieces(const QString& path, Source& first, const std::vector<Piece>& plan)
{
    std::vector<std::optional<Decoded>> parts(plan.size());
    forkJoin(static_cast<int>(plan.size()), [&](int i) {
        const auto k = static_cast<size_t>(i);
        if (k == 0) {
            parts[0] = decodePiece(first, plan[0]);
            return;
        }
        std::optional<Source> s = openSource(path);
        if (s && s->window == first.window)
            parts[k] = decodePiece(*s, plan[k]);
    });
    size_t total = 0;
    for (const std::optional<Decoded>& p : parts) {
        if (!p || p->inputKey != parts[0]->inputKey)
            return std::nullopt;
        total += p->samples.size();
    }
    std::vector<float> out;
    out.reserve(total);
    for (const std::optional<Decoded>& p : parts)
        out.insert(out.end(), p->samples.begin(), p->samples.end());
    return out;
}

} // namespace

namespace MonoDecoder {

int defaultPieces()
{
    // Leave a core for the interface and the rest of the program.
    return std::clamp(int(std::thread::hardware_concurrency()) - 1, 1, 3);
}

std::optional<std::vector<float>> analysisSamples(const QString& path, int pieceCount)
{
    std::optional<Source> s = openSource(path);
    if (!s)
        return std::nullopt;
    const std::vector<Piece> plan = pieces(*s, std::max(1, pieceCount));
    if (!plan.empty()) {
        if (std::optional<std::vector<float>> out = inPieces(path, *s, plan))
            return out;
        s = openSource(path);
        if (!s)
            return std::nullopt;
    }
    std::optional<Decoded> d = WindowDecoder(*s->format, *s->stream, *s->decoder, s->window).run();
    if (!d)
        return std::nullopt;
    return std::move(d->samples);
}

} // namespace MonoDecoder
