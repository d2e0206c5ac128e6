/*
 * Turns the best audio stream of a file into interleaved 16-bit PCM, pulled by the reader rather
 * than pushed. Opening prepares the demuxer and decoder, while the resampler waits for the first
 * decoded frame, whose real format decides its setup. Each read tops up one byte buffer by running
 * packets through the decoder and resampler, then copies out from a moving read position. At the
 * end of input the decoder is emptied first and the resampler after it, so the last samples come
 * out. A failure is remembered and reported once the bytes already converted have been handed
 * over.
 */
#include "Media/PreviewDecoder.h"

#include "Platform/LogCategories.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libswresample/swresample.h>
}

#include <QFileInfo>

#include <cstring>
#include <vector>

namespace {

// Each read may take this long to reach the next packet; a read stalls only on a file that stalls.
constexpr auto kReadBudget = std::chrono::seconds(5);
constexpr int kBytesPerSample = 2;

// Two frames with equal keys can share one resampler. The channel count stands beside the layout
// text, so layouts described alike but with different counts still differ.
std::string inputKey(const AVFrame& frame)
{
    char layout[128] = {};
    av_channel_layout_describe(&frame.ch_layout, layout, sizeof layout);
    return std::to_string(frame.sample_rate) + '/' + std::to_string(frame.format) + '/' +
           std::to_string(frame.ch_layout.nb_channels) + '/' + layout;
}

} // namespace

std::unique_ptr<PreviewDecoder> PreviewDecoder::open(const QString& path, int sampleRate, int channels)
{
    if (sampleRate <= 0 || channels < 1 || channels > 8)
        return nullptr;
    // From here every early return destroys `d`, and the destructor frees whatever was allocated
    // so far; the FFmpeg free functions accept pointers that are still null.
    std::unique_ptr<PreviewDecoder> d(new PreviewDecoder);
    d->format_ = MediaOpener::open(path, std::chrono::seconds(10), MediaOpener::Tags::skip);
    if (!d->format_)
        return nullptr;
    const AVCodec* codec = nullptr;
    d->stream_ = av_find_best_stream(d->format_.get(), AVMEDIA_TYPE_AUDIO, -1, -1, &codec, 0);
    if (d->stream_ < 0 || !codec) {
        qCInfo(lcPreviewDecoder) << "no audio stream to play in" << QFileInfo(path).fileName();
        return nullptr;
    }
    AVStream* stream = d->format_->streams[d->stream_];
    if (!MediaOpener::sampleRateIsPlausible(stream->codecpar->sample_rate)) {
        qCInfo(lcPreviewDecoder) << "no preview of" << QFileInfo(path).fileName() << "at"
                                 << stream->codecpar->sample_rate << "Hz";
        return nullptr;
    }
    d->codec_ = avcodec_alloc_context3(codec);
    if (!d->codec_ || avcodec_parameters_to_context(d->codec_, stream->codecpar) < 0)
        return nullptr;
    // Copying the codec parameters does not carry the time base over, so it is set by hand before
    // the decoder opens.
    d->codec_->pkt_timebase = stream->time_base;
    d->codec_->thread_count = 1;
    if (avcodec_open2(d->codec_, codec, nullptr) < 0) {
        qCInfo(lcPreviewDecoder) << "no decoder opens for" << QFileInfo(path).fileName();
        return nullptr;
    }
    // Discarded streams let the demuxer drop cover art, video or other tracks early. refill()
    // still compares the stream index, so a packet that slips through is not decoded.
    for (unsigned i = 0; i < d->format_->nb_streams; ++i)
        d->format_->streams[i]->discard = int(i) == d->stream_ ? AVDISCARD_DEFAULT : AVDISCARD_ALL;
    d->packet_ = av_packet_alloc();
    d->frame_ = av_frame_alloc();
    if (!d->packet_ || !d->frame_)
        return nullptr;
    d->rate_ = sampleRate;
    d->channels_ = channels;
    return d;
}

PreviewDecoder::~PreviewDecoder()
{
    swr_free(&resampler_);
    av_frame_free(&frame_);
    av_packet_free(&packet_);
    avcodec_free_context(&codec_);
}

// Replaces the resampler with one built for this frame's format. The key is stored first, and a
// false result ends the playback through convert(), refill() and read(), so a half-made resampler
// is not used again.
bool PreviewDecoder::startResampler(const AVFrame& frame)
{
    swr_free(&resampler_);
    input_ = inputKey(frame);
    if (!MediaOpener::sampleRateIsPlausible(frame.sample_rate) || frame.ch_layout.nb_channels < 1)
        return false;
    AVChannelLayout in = {};
    // A frame may know only how many channels it has; the default layout for that count then
    // stands in, since the mixing needs named positions.
    if (frame.ch_layout.order == AV_CHANNEL_ORDER_UNSPEC)
        av_channel_layout_default(&in, frame.ch_layout.nb_channels);
    else
        av_channel_layout_copy(&in, &frame.ch_layout);
    AVChannelLayout out = {};
    av_channel_layout_default(&out, channels_);
    const int made = swr_alloc_set_opts2(&resampler_, &out, AV_SAMPLE_FMT_S16, rate_, &in,
                                         AVSampleFormat(frame.format), frame.sample_rate, 0, nullptr);
    // A mono file plays at its own level on both sides, not 3 dB down.
    if (made >= 0 && in.nb_channels == 1) {
        // One gain per output channel, each 1.0, with a stride of one input channel. The matrix
        // must be set before swr_init(), which otherwise builds its own.
        const std::vector<double> everywhere(size_t(channels_), 1.0);
        swr_set_matrix(resampler_, everywhere.data(), 1);
    }
    av_channel_layout_uninit(&in);
    av_channel_layout_uninit(&out);
    return made >= 0 && swr_init(resampler_) >= 0;
}

bool PreviewDecoder::convert(const AVFrame* frame)
{
    // The resampler was set up for one rate, sample format and channel layout; a frame that brings
    // another (an MP3 may switch for a single frame) gets a fresh one, after the old one's tail.
    const bool changed = frame && (!resampler_ || inputKey(*frame) != input_);
    if (changed) {
        // This call recurses once at most: with a null frame `changed` is false, so it only
        // flushes. The old tail must be in the buffer before the new frame's samples, or the sound
        // would be out of order.
        if (resampler_ && !convert(nullptr))
            return false;
        if (!startResampler(*frame))
            return false;
    }
    // Reached without a resampler only when flushing a stream that gave no frame, which leaves
    // nothing to flush.
    if (!resampler_)
        return true;
    const int inCount = frame ? frame->nb_samples : 0;
    // An upper bound that counts samples the resampler still holds. The buffer grows by that much
    // and is then cut to what was made: with 1000 bytes pending, room for 1200 stereo frames makes
    // it 5800 bytes, and 1115 frames produced leave 5460.
    const int room = swr_get_out_samples(resampler_, inCount);
    if (room <= 0)
        return true;
    const qsizetype at = pending_.size();
    pending_.resize(at + qsizetype(room) * channels_ * kBytesPerSample);
    auto* dst = reinterpret_cast<uint8_t*>(pending_.data() + at);
    const int made = swr_convert(resampler_, &dst, room, frame ? const_cast<const uint8_t**>(frame->extended_data) : nullptr,
                                 inCount);
    if (made < 0) {
        pending_.resize(at);
        return false;
    }
    pending_.resize(at + qsizetype(made) * channels_ * kBytesPerSample);
    return true;
}

bool PreviewDecoder::refill(qint64 bytes)
{
    MediaOpener::renewBudget(format_.get(), kReadBudget);
    while (pending_.size() - consumed_ < bytes && !drained_) {
        // The decoder is asked for output before it is given input, since one packet may hold
        // several frames. Only EAGAIN leads on to reading another packet.
        const int got = avcodec_receive_frame(codec_, frame_);
        if (got == 0) {
            const bool ok = convert(frame_);
            av_frame_unref(frame_);
            if (!ok)
                return false;
            continue;
        }
        if (got == AVERROR_EOF) {
            // Set before the flush, so the loop cannot come back here and the resampler's tail is
            // added just once.
            drained_ = true;
            if (!convert(nullptr))
                return false;
            break;
        }
        if (got != AVERROR(EAGAIN))
            return false;
        // After the null packet a decoder should give frames or EOF; one that still wants input
        // would keep this loop going forever.
        if (inputDone_)
            return false;
        const int read = av_read_frame(format_.get(), packet_);
        if (read < 0) {
            // The end of the file (or a read that failed): let the decoder give out what it holds.
            inputDone_ = true;
            avcodec_send_packet(codec_, nullptr);
            continue;
        }
        if (packet_->stream_index == stream_) {
            const int sent = avcodec_send_packet(codec_, packet_);
            // A damaged packet is skipped, as players do; a decoder that fails outright ends it.
            if (sent < 0 && sent != AVERROR_INVALIDDATA) {
                av_packet_unref(packet_);
                return false;
            }
        }
        av_packet_unref(packet_);
    }
    return true;
}

qint64 PreviewDecoder::read(char* data, qint64 bytes)
{
    if (failed_)
        return -1;
    if (bytes <= 0)
        return 0;
    // A failure does not throw away what is already converted: this call still returns those bytes
    // if there are any, and the next one returns -1.
    if (!refill(bytes)) {
        failed_ = true;
        qCInfo(lcPreviewDecoder) << "decoding failed during a preview";
    }
    const qint64 available = pending_.size() - consumed_;
    const qint64 n = std::min(bytes, available);
    if (n > 0) {
        std::memcpy(data, pending_.constData() + consumed_, size_t(n));
        consumed_ += n;
        // Keep the buffer from growing: drop what was read once it is most of it.
        if (consumed_ > 65536 && consumed_ * 2 > pending_.size()) {
            // With 70000 bytes read of 130000 the front is removed; with 70000 of 200000 it stays,
            // so the move of the remaining bytes is not paid on each small read.
            pending_.remove(0, consumed_);
            consumed_ = 0;
        }
        return n;
    }
    return failed_ ? -1 : 0;
}
