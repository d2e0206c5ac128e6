#include "Media/FileThumbnailer.h"

#include "Media/ImageMetadataService.h"
#include "Media/ImageReader.h"
#include "Media/MediaOpener.h"
#include "Platform/LogCategories.h"
#include "Platform/PrivateFiles.h"
#include "Platform/TypeConformance.h"
#include "Platform/XdgPaths.h"

#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QMimeDatabase>
#include <QProcess>
#include <QUrl>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/imgutils.h>
#include <libswscale/swscale.h>
}

#include <algorithm>
#include <memory>

namespace {

// Frames and pictures larger than this on a side are not decoded for a thumbnail.
constexpr int kMaxSourceSide = 16384;
// How far into a video the frame is taken (the first frame is often black), and how many packets
// may be read before giving up.
constexpr double kFrameAtSeconds = 1.0;
constexpr int kMaxPackets = 600;

QImage fitted(QImage image, int maxPixel)
{
    if (image.isNull() || std::max(image.width(), image.height()) <= maxPixel)
        return image;
    return image.scaled(maxPixel, maxPixel, Qt::KeepAspectRatio, Qt::SmoothTransformation);
}

QImage imageFromBytes(const QByteArray& bytes, int maxPixel)
{
    if (bytes.isEmpty() || bytes.size() > FileThumbnailer::kMaxImageBytes)
        return {};
    QImage image = QImage::fromData(bytes);
    if (image.isNull() || image.width() > kMaxSourceSide || image.height() > kMaxSourceSide)
        return {};
    return fitted(std::move(image), maxPixel);
}

QString cacheHome()
{
    const QString env = qEnvironmentVariable("XDG_CACHE_HOME");
    if (!env.isEmpty() && QDir::isAbsolutePath(env))
        return env;
    return XdgPaths::home() + QStringLiteral("/.cache");
}

bool isRenderedType(const QString& path)
{
    static const QMimeDatabase db;
    const QMimeType type = db.mimeTypeForFile(path);
    return type.inherits(QStringLiteral("application/pdf")) || type.inherits(QStringLiteral("image/svg+xml"));
}

struct CodecFree {
    void operator()(AVCodecContext* c) const { avcodec_free_context(&c); }
};
struct FrameFree {
    void operator()(AVFrame* f) const { av_frame_free(&f); }
};
struct PacketFree {
    void operator()(AVPacket* p) const { av_packet_free(&p); }
};

QImage toImage(const AVFrame* frame, int maxPixel)
{
    const int w = frame->width;
    const int h = frame->height;
    if (w <= 0 || h <= 0 || w > kMaxSourceSide || h > kMaxSourceSide)
        return {};
    const double scale = std::min(1.0, double(maxPixel) / std::max(w, h));
    const int dw = std::max(1, int(std::lround(w * scale)));
    const int dh = std::max(1, int(std::lround(h * scale)));
    SwsContext* sws = sws_getContext(w, h, static_cast<AVPixelFormat>(frame->format), dw, dh, AV_PIX_FMT_RGB24,
                                     SWS_AREA, nullptr, nullptr, nullptr);
    if (!sws)
        return {};
    QImage image(dw, dh, QImage::Format_RGB888);
    uint8_t* dst[4] = {image.bits(), nullptr, nullptr, nullptr};
    int dstStride[4] = {int(image.bytesPerLine()), 0, 0, 0};
    sws_scale(sws, frame->data, frame->linesize, 0, h, dst, dstStride);
    sws_freeContext(sws);
    return image;
}

} // namespace

FileThumbnailer::FileThumbnailer(const ImageReader& images, QString renderer)
    : images_(images), renderer_(std::move(renderer))
{
}

QString FileThumbnailer::defaultRenderer()
{
    return PrivateFiles::path(QStringLiteral("quillbay-thumbnail"));
}

QImage FileThumbnailer::thumbnail(const QString& path, int maxPixel) const
{
    const QFileInfo info(path);
    if (!info.exists() || info.isDir() || maxPixel <= 0)
        return {};
    QImage image = fromCache(path, cacheHome());
    if (!image.isNull())
        return fitted(std::move(image), maxPixel);
    // PDF and SVG first: an SVG is an image by its type, and must not be parsed in this process.
    if (isRenderedType(path))
        return rendered(path, maxPixel);
    if (TypeConformance::isImage(path))
        return fitted(images_.thumbnail(path, maxPixel), maxPixel);
    if (TypeConformance::conforms(path, TypeConformance::Kind::Audiovisual))
        return videoFrame(path, maxPixel);
    if (TypeConformance::isAudio(path))
        return coverPicture(path, maxPixel);
    return {};
}

namespace {

bool sameModification(const QString& recorded, qint64 seconds)
{
    // Some thumbnailers write the time with its fraction ("1799000294.891082"); the whole seconds decide.
    const qsizetype point = recorded.indexOf(u'.');
    const QStringView whole = QStringView(recorded).left(point < 0 ? recorded.size() : point);
    const QStringView fraction = point < 0 ? QStringView() : QStringView(recorded).mid(point + 1);
    const auto digits = [](QStringView text) {
        return std::all_of(text.begin(), text.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
    };
    if (whole.isEmpty() || !digits(whole) || !digits(fraction))
        return false;
    bool ok = false;
    const qint64 value = whole.toLongLong(&ok);
    return ok && value == seconds;
}

} // namespace

QByteArray FileThumbnailer::cacheUri(const QString& path)
{
    return QUrl::fromLocalFile(QDir::cleanPath(QFileInfo(path).absoluteFilePath())).toEncoded();
}

QStringList FileThumbnailer::cacheFiles(const QString& path, const QString& cacheHome)
{
    const QString name =
        QString::fromLatin1(QCryptographicHash::hash(cacheUri(path), QCryptographicHash::Md5).toHex()) +
        QStringLiteral(".png");
    const QString root = cacheHome + QStringLiteral("/thumbnails/");
    return {root + QStringLiteral("large/") + name, root + QStringLiteral("normal/") + name};
}

QImage FileThumbnailer::fromCache(const QString& path, const QString& cacheHome)
{
    const QFileInfo source(path);
    const qint64 mtime = source.lastModified().toSecsSinceEpoch();
    const QString uri = QString::fromUtf8(cacheUri(path));
    for (const QString& file : cacheFiles(path, cacheHome)) {
        const QFileInfo entry(file);
        if (!entry.isFile() || entry.size() > kMaxImageBytes)
            continue;
        QFile f(file);
        if (!f.open(QIODevice::ReadOnly))
            continue;
        const QImage image = QImage::fromData(f.read(kMaxImageBytes), "PNG");
        // A stale entry (the file changed since) or one for another file is not ours to show.
        if (image.isNull() || image.text(QStringLiteral("Thumb::URI")) != uri ||
            !sameModification(image.text(QStringLiteral("Thumb::MTime")), mtime))
            continue;
        return image;
    }
    return {};
}

QImage FileThumbnailer::videoFrame(const QString& path, int maxPixel)
{
    MediaOpener::Format format = MediaOpener::open(path, std::chrono::seconds(3));
    if (!format)
        return {};
    int index = -1;
    for (unsigned i = 0; i < format->nb_streams; ++i) {
        const AVStream* s = format->streams[i];
        if (s->codecpar->codec_type == AVMEDIA_TYPE_VIDEO && !(s->disposition & AV_DISPOSITION_ATTACHED_PIC)) {
            index = int(i);
            break;
        }
    }
    if (index < 0)
        return coverPicture(path, maxPixel);
    AVStream* stream = format->streams[index];
    const AVCodec* codec = avcodec_find_decoder(stream->codecpar->codec_id);
    if (!codec)
        return {};
    std::unique_ptr<AVCodecContext, CodecFree> ctx(avcodec_alloc_context3(codec));
    if (!ctx || avcodec_parameters_to_context(ctx.get(), stream->codecpar) < 0)
        return {};
    ctx->thread_count = 1;
    if (avcodec_open2(ctx.get(), codec, nullptr) < 0)
        return {};
    if (format->duration > 2 * AV_TIME_BASE)
        av_seek_frame(format.get(), -1, int64_t(kFrameAtSeconds * AV_TIME_BASE), AVSEEK_FLAG_BACKWARD);
    std::unique_ptr<AVPacket, PacketFree> packet(av_packet_alloc());
    std::unique_ptr<AVFrame, FrameFree> frame(av_frame_alloc());
    if (!packet || !frame)
        return {};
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
                return {};
        }
        const int got = avcodec_receive_frame(ctx.get(), frame.get());
        if (got == 0)
            return toImage(frame.get(), maxPixel);
        if (read < 0 || (got != AVERROR(EAGAIN)))
            return {};
    }
    return {};
}

QImage FileThumbnailer::coverPicture(const QString& path, int maxPixel)
{
    MediaOpener::Format format = MediaOpener::open(path, std::chrono::seconds(3));
    if (!format)
        return {};
    for (unsigned i = 0; i < format->nb_streams; ++i) {
        const AVStream* s = format->streams[i];
        if (!(s->disposition & AV_DISPOSITION_ATTACHED_PIC) || s->attached_pic.size <= 0)
            continue;
        const QImage image = imageFromBytes(
            QByteArray(reinterpret_cast<const char*>(s->attached_pic.data), s->attached_pic.size), maxPixel);
        if (!image.isNull())
            return image;
    }
    return {};
}

QImage FileThumbnailer::rendered(const QString& path, int maxPixel) const
{
    if (!QFileInfo(renderer_).isExecutable())
        return {};
    // The document's path is absolute, so it can never read as an option; no shell is involved.
    const QString absolute = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    QProcess process;
    process.setProcessChannelMode(QProcess::SeparateChannels);
    process.setStandardErrorFile(QProcess::nullDevice());
    process.setStandardInputFile(QProcess::nullDevice());
    process.start(renderer_, {QString::number(maxPixel), absolute});
    if (!process.waitForStarted(kRenderTimeoutMs))
        return {};
    QByteArray out;
    QElapsedTimer timer;
    timer.start();
    while (process.state() != QProcess::NotRunning) {
        const qint64 left = kRenderTimeoutMs - timer.elapsed();
        if (left <= 0 || out.size() > kMaxImageBytes)
            break;
        process.waitForReadyRead(int(std::min<qint64>(left, 200)));
        out += process.readAllStandardOutput();
    }
    if (process.state() != QProcess::NotRunning) {
        qCInfo(lcThumbnails, "The document renderer took too long and was stopped.");
        process.kill();
        process.waitForFinished(1000);
        return {};
    }
    out += process.readAllStandardOutput();
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        qCInfo(lcThumbnails, "The document renderer gave up on a file.");
        return {};
    }
    return imageFromBytes(out, maxPixel);
}
