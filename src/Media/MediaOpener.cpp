#include "Media/MediaOpener.h"

#include "Media/MediaFormats.h"

#include "Platform/LogCategories.h"

#include <QFile>
#include <QFileInfo>

#include <chrono>
#include <vector>

extern "C" {
#include <libavformat/avformat.h>
#include <libavutil/dict.h>
}

namespace {

constexpr int64_t kPcmProbeBytes = 16 * 1024;

// Reached through the callback's raw pointer, so it must stay at one address for as long as the
// context can read.
struct Deadline {
    std::chrono::steady_clock::time_point end;
};

QString errorText(int code)
{
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(code, text, sizeof text);
    return QString::fromUtf8(text);
}

// The length of the ID3v2 tag that `path` starts with, header and footer included; 0 when none.
qint64 id3v2Length(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return 0;
    const QByteArray h = file.read(10);
    if (h.size() < 10 || !h.startsWith("ID3") || uchar(h[3]) == 0xFF || uchar(h[4]) == 0xFF)
        return 0;
    qint64 size = 0;
    for (int i = 6; i < 10; ++i) {
        if (uchar(h[i]) & 0x80)
            return 0;
        size = size << 7 | uchar(h[i]);
    }
    const bool footer = uchar(h[5]) & 0x10;
    return 10 + size + (footer ? 10 : 0);
}

// FFmpeg polls this during blocking work, and 1 makes it give up. The steady clock keeps system
// time changes from moving the limit.
int interruptWhenLate(void* opaque)
{
    const auto* deadline = static_cast<const Deadline*>(opaque);
    return std::chrono::steady_clock::now() > deadline->end ? 1 : 0;
}

} // namespace

void MediaOpener::CloseFormat::operator()(AVFormatContext* context) const
{
    if (!context)
        return;
    delete static_cast<Deadline*>(context->interrupt_callback.opaque);
    // Cleared before closing, so that FFmpeg cannot call back into the Deadline just deleted.
    context->interrupt_callback = {};
    avformat_close_input(&context);
}

void MediaOpener::renewBudget(AVFormatContext* context, std::chrono::milliseconds budget)
{
    // The callback's identity shows that opaque points to a Deadline; other contexts are left
    // alone. Time counts from now: 10 s granted 4 s after opening ends at 14 s, not 20.
    if (context && context->interrupt_callback.callback == interruptWhenLate)
        static_cast<Deadline*>(context->interrupt_callback.opaque)->end = std::chrono::steady_clock::now() + budget;
}

const char* MediaOpener::formatWhitelist()
{
    return kMediaFormatWhitelist;
}

MediaOpener::Format MediaOpener::open(const QString& path, std::chrono::milliseconds budget, Tags tags)
{
    // What outside files make FFmpeg say is not ours to print; failures are logged below.
    static const bool quiet = (av_log_set_level(AV_LOG_FATAL), true);
    Q_UNUSED(quiet);

    const QFileInfo info(path);
    if (!info.isFile())
        return nullptr;
    const QByteArray url = "file:" + QFile::encodeName(info.absoluteFilePath());

    AVFormatContext* context = avformat_alloc_context();
    if (!context)
        return nullptr;
    auto* deadline = new Deadline{std::chrono::steady_clock::now() + budget};
    context->interrupt_callback = {interruptWhenLate, deadline};

    AVDictionary* options = nullptr;
    av_dict_set(&options, "protocol_whitelist", "file", 0);
    av_dict_set(&options, "format_whitelist", kMediaFormatWhitelist, 0);
    if (const qint64 tag = id3v2Length(info.absoluteFilePath());
        tag > 0 && tag < info.size() && (tags == Tags::skip || tag > kMaxTagBytes))
        av_dict_set_int(&options, "skip_initial_bytes", tag, 0);
    const int opened = avformat_open_input(&context, url.constData(), nullptr, &options);
    av_dict_free(&options);
    if (opened < 0) {
        // avformat_open_input frees the context on failure, but not our deadline.
        delete deadline;
        qCInfo(lcMedia, "%s is not read as media: no allowed container takes it (%s).",
               qUtf8Printable(info.fileName()), qUtf8Printable(errorText(opened)));
        return nullptr;
    }
    Format format(context);
    // FFmpeg's WAV reader has the samples of 16-bit PCM looked through for a compressed stream stored
    // as PCM, by every format's probe over up to a megabyte of them: 4 to 9 ms for a file whose header
    // says everything else. Such a stream shows in its first few frames.
    const QLatin1String demuxer(context->iformat->name);
    if (demuxer == QLatin1String("wav") || demuxer == QLatin1String("w64"))
        context->probesize = kPcmProbeBytes;
    // Reading stream information may decode a frame of each stream: a picture's size is bounded first.
    std::vector<AVDictionary*> streamOptions(context->nb_streams, nullptr);
    for (AVDictionary*& o : streamOptions)
        av_dict_set_int(&o, "max_pixels", kMaxDecodedPixels, 0);
    const int found = avformat_find_stream_info(context, streamOptions.data());
    for (AVDictionary*& o : streamOptions)
        av_dict_free(&o);
    if (found < 0) {
        qCInfo(lcMedia, "%s is not read as media: its streams cannot be read.", qUtf8Printable(info.fileName()));
        return nullptr;
    }
    return format;
}
