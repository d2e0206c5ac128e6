/*
 * Turns one file into a PNG on standard output by two routes. Documents and animated images go
 * through libvips' own thumbnailer; a video frame is decoded by FFmpeg, scaled by swscale and
 * given to libvips only for encoding. Each route first calls startVips, since the loader blocks it
 * sets hold for the whole process, and ends in writePng. The result is 0 or a failure code: 3 when
 * libvips does not start, 4 for unreadable input, 5 for encoding, 6 for output, 7 for too many
 * pixels.
 */
#include "Renderers.h"

#include "Media/AvPointers.h"
#include "Media/MediaFormats.h"

#include <vips/vips.h>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libswscale/swscale.h>
}

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace {

// An animated image's canvas is decoded whole (four bytes a pixel, twice over while it is composed):
// above this it is refused from its header.
constexpr long long kMaxCanvasPixels = 40'000'000;
// How far into a video the frame is taken (the first frame is often black), and how many packets may
// be read before giving up.
constexpr double kFrameAtSeconds = 1.0;
constexpr int kMaxPackets = 600;

struct Unref {
    void operator()(gpointer object) const
    {
        if (object)
            g_object_unref(object);
    }
};
using ImagePtr = std::unique_ptr<VipsImage, Unref>;

int writePng(VipsImage* image)
{
    void* buffer = nullptr;
    size_t length = 0;
    if (vips_image_write_to_buffer(image, ".png", &buffer, &length, nullptr) != 0)
        return 5;
    // fwrite may only fill stdio's buffer, so a closed pipe can show up first in the flush.
    const bool written = fwrite(buffer, 1, length, stdout) == length && fflush(stdout) == 0;
    g_free(buffer);
    return written ? 0 : 6;
}

// libvips with only the named loaders left open, whatever the file claims to be.
bool startVips(const char* program, std::initializer_list<const char*> loaders)
{
    if (VIPS_INIT(program) != 0)
        return false;
    vips_block_untrusted_set(TRUE);
    // Blocking a class covers its subclasses and the last setting wins, so the base class is
    // closed first. In the opposite order it would close the named loaders again.
    vips_operation_block_set("VipsForeignLoad", TRUE);
    for (const char* loader : loaders)
        vips_operation_block_set(loader, FALSE);
    return true;
}

int thumbnail(const char* path, int size)
{
    VipsImage* out = nullptr;
    // Width and height together form a box, and VIPS_SIZE_DOWN never enlarges: with size 256,
    // 1000x500 becomes 256x128 and 100x50 stays. libvips evaluates lazily, so a damaged file may
    // pass here and fail in writePng with 5.
    if (vips_thumbnail(path, &out, size, "height", size, "size", VIPS_SIZE_DOWN, nullptr) != 0)
        return 4;
    const ImagePtr image(out);
    return writePng(image.get());
}

struct FreeFormat {
    void operator()(AVFormatContext* c) const { avformat_close_input(&c); }
};

int writeFrame(const AVFrame& frame, int size)
{
    const int w = frame.width;
    const int h = frame.height;
    if (w <= 0 || h <= 0)
        return 4;
    // 1920x1080 at size 256 gives 256x144. The lower bound of 1 matters for extreme shapes: 4000x2
    // scales to a height of 0.128, which would round to 0.
    const double scale = std::min(1.0, double(size) / std::max(w, h));
    const int dw = std::max(1, int(std::lround(w * scale)));
    const int dh = std::max(1, int(std::lround(h * scale)));
    SwsContext* sws = sws_getContext(w, h, AVPixelFormat(frame.format), dw, dh, AV_PIX_FMT_RGB24, SWS_AREA,
                                     nullptr, nullptr, nullptr);
    if (!sws)
        return 4;
    std::vector<uint8_t> rgb(size_t(dw) * size_t(dh) * 3);
    uint8_t* dst[4] = {rgb.data(), nullptr, nullptr, nullptr};
    int dstStride[4] = {dw * 3, 0, 0, 0};
    sws_scale(sws, frame.data, frame.linesize, 0, h, dst, dstStride);
    sws_freeContext(sws);
    // libvips does not copy this memory, and it expects rows without padding, hence the stride of
    // dw * 3. `rgb` must outlive `image`, which its earlier declaration ensures.
    const ImagePtr image(vips_image_new_from_memory(rgb.data(), rgb.size(), dw, dh, 3, VIPS_FORMAT_UCHAR));
    return image ? writePng(image.get()) : 5;
}

} // namespace

namespace Renderers {

int document(const char* path, int size)
{
    if (!startVips(path, {"VipsForeignLoadPdf", "VipsForeignLoadSvg"}))
        return 3;
    return thumbnail(path, size);
}

int animated(const char* path, int size)
{
    if (!startVips(path, {"VipsForeignLoadNsgif"}))
        return 3;
    {
        // Opening reads the header only; pixels would be decoded on demand. The handle is released
        // at the end of this block, before thumbnail opens the file again.
        const ImagePtr header(vips_image_new_from_file(path, nullptr));
        if (!header)
            return 4;
        // The header gives the canvas, every frame of which is as large.
        const long long pixels = (long long)vips_image_get_width(header.get()) * vips_image_get_page_height(header.get());
        // 8000x5000 is exactly the bound and passes.
        if (pixels < 1 || pixels > kMaxCanvasPixels)
            return 7;
    }
    return thumbnail(path, size);
}

int video(const char* path, int size)
{
    av_log_set_level(AV_LOG_QUIET);
    // With an empty list every libvips loader stays blocked; here libvips only encodes.
    if (!startVips(path, {}))
        return 3;
    // The explicit protocol keeps a colon in the path from being read as a protocol name.
    const std::string url = std::string("file:") + path;
    AVFormatContext* opened = nullptr;
    AVDictionary* options = nullptr;
    av_dict_set(&options, "protocol_whitelist", "file", 0);
    av_dict_set(&options, "format_whitelist", kMediaFormatWhitelist, 0);
    const int status = avformat_open_input(&opened, url.c_str(), nullptr, &options);
    // Entries that were not consumed stay in the dictionary and belong to the caller. On failure
    // avformat_open_input has already freed the context.
    av_dict_free(&options);
    if (status < 0)
        return 4;
    const std::unique_ptr<AVFormatContext, FreeFormat> format(opened);
    // Probing may decode frames with decoders of its own, before `ctx` exists, so the pixel bound
    // is passed for each stream here as well.
    std::vector<AVDictionary*> streamOptions(format->nb_streams, nullptr);
    for (AVDictionary*& o : streamOptions)
        av_dict_set_int(&o, "max_pixels", kMaxDecodedPixels, 0);
    const int found = avformat_find_stream_info(format.get(), streamOptions.data());
    for (AVDictionary*& o : streamOptions)
        av_dict_free(&o);
    if (found < 0)
        return 4;
    int index = -1;
    for (unsigned i = 0; i < format->nb_streams; ++i) {
        const AVStream* s = format->streams[i];
        // Cover art is also listed as a video stream, so attached pictures are passed over.
        if (s->codecpar->codec_type == AVMEDIA_TYPE_VIDEO && !(s->disposition & AV_DISPOSITION_ATTACHED_PIC)) {
            index = int(i);
            break;
        }
    }
    if (index < 0)
        return 4;
    AVStream* stream = format->streams[index];
    if ((long long)stream->codecpar->width * stream->codecpar->height > kMaxDecodedPixels)
        return 7;
    const AVCodec* codec = avcodec_find_decoder(stream->codecpar->codec_id);
    if (!codec)
        return 4;
    const Av::Codec ctx(avcodec_alloc_context3(codec));
    if (!ctx || avcodec_parameters_to_context(ctx.get(), stream->codecpar) < 0)
        return 4;
    ctx->thread_count = 1;
    // The check above sees only the size the container declares; this one binds the sizes found in
    // the stream itself.
    ctx->max_pixels = kMaxDecodedPixels;
    if (avcodec_open2(ctx.get(), codec, nullptr) < 0)
        return 4;
    // Durations count in microseconds, so only files over two seconds seek. The seek lands on a
    // keyframe at or before the first second, and the first frame decoded from there is used. An
    // unknown duration is negative and does not seek; a failed seek is ignored and reading goes on
    // from the current position.
    if (format->duration > 2 * AV_TIME_BASE)
        av_seek_frame(format.get(), -1, int64_t(kFrameAtSeconds * AV_TIME_BASE), AVSEEK_FLAG_BACKWARD);
    const Av::Packet packet(av_packet_alloc());
    const Av::Frame frame(av_frame_alloc());
    if (!packet || !frame)
        return 4;
    // Packets of other streams count towards the limit too.
    for (int n = 0; n < kMaxPackets; ++n) {
        const int read = av_read_frame(format.get(), packet.get());
        if (read < 0) {
            avcodec_send_packet(ctx.get(), nullptr); // drain what the decoder holds
        } else if (packet->stream_index != index) {
            av_packet_unref(packet.get());
            continue;
        } else {
            const int sent = avcodec_send_packet(ctx.get(), packet.get());
            av_packet_unref(packet.get());
            if (sent < 0 && sent != AVERROR(EAGAIN))
                return 4;
        }
        const int got = avcodec_receive_frame(ctx.get(), frame.get());
        if (got == 0)
            return writeFrame(*frame, size);
        // EAGAIN means that the decoder wants another packet. After the end of the file none will
        // come, so a drain that yields no frame is final.
        if (read < 0 || got != AVERROR(EAGAIN))
            return 4;
    }
    return 4;
}

} // namespace Renderers
