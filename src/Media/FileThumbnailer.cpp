#include "Media/FileThumbnailer.h"

#include "Media/ImageMetadataService.h"
#include "Media/ImageReader.h"
#include "Media/MediaOpener.h"
#include "Platform/LogCategories.h"
#include "Platform/PrivateFiles.h"
#include "Platform/TypeConformance.h"
#include "Platform/XdgPaths.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QMimeDatabase>
#include <QProcess>
#include <QUrl>

extern "C" {
#include <libavformat/avformat.h>
}

#include <algorithm>
#include <memory>
#include <optional>

namespace {

// Pictures larger than this on a side, or of more pixels, are not decoded for a thumbnail.
constexpr int kMaxSourceSide = 16384;
constexpr qint64 kMaxSourcePixels = 40'000'000;

QImage fitted(QImage image, int maxPixel)
{
    // Only shrinks: a picture already within the limit is returned as it is.
    if (image.isNull() || std::max(image.width(), image.height()) <= maxPixel)
        return image;
    return image.scaled(maxPixel, maxPixel, Qt::KeepAspectRatio, Qt::SmoothTransformation);
}

QImage imageFromBytes(const QByteArray& bytes, int maxPixel)
{
    if (bytes.isEmpty() || bytes.size() > FileThumbnailer::kMaxImageBytes)
        return {};
    // The size comes from the header; a few kilobytes may claim a canvas of gigabytes.
    QBuffer buffer;
    buffer.setData(bytes);
    QImageReader reader(&buffer);
    const QSize size = reader.size();
    if (!size.isValid() || size.width() > kMaxSourceSide || size.height() > kMaxSourceSide ||
        qint64(size.width()) * size.height() > kMaxSourcePixels)
        return {};
    QImage image = reader.read();
    if (image.isNull() || image.width() > kMaxSourceSide || image.height() > kMaxSourceSide)
        return {};
    return fitted(std::move(image), maxPixel);
}

QString cacheHome()
{
    // A relative value is ignored, as the XDG rules ask, and the directory under the home is used.
    const QString env = qEnvironmentVariable("XDG_CACHE_HOME");
    if (!env.isEmpty() && QDir::isAbsolutePath(env))
        return env;
    return XdgPaths::home() + QStringLiteral("/.cache");
}

// What the render process makes, by the file's type (its name and content): documents, and images
// whose decoder holds a whole canvas of a size the file chooses.
std::optional<FileThumbnailer::RenderKind> renderedKind(const QString& path)
{
    static const QMimeDatabase db;
    const QMimeType type = db.mimeTypeForFile(path);
    if (type.inherits(QStringLiteral("application/pdf")) || type.inherits(QStringLiteral("image/svg+xml")))
        return FileThumbnailer::RenderKind::document;
    if (type.inherits(QStringLiteral("image/gif")))
        return FileThumbnailer::RenderKind::animated;
    return std::nullopt;
}

} // namespace

// The image reader is kept by reference and must outlive this object.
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
    // Rendered kinds first: an SVG or a GIF is an image by its type, and must not be decoded here.
    if (const auto kind = renderedKind(path))
        return rendered(path, maxPixel, *kind);
    if (TypeConformance::isImage(path))
        return fitted(images_.thumbnail(path, maxPixel), maxPixel);
    // A sound has no frame to render, only a cover: asking the render process for one would start it
    // (and log its failure) for every song.
    if (TypeConformance::isAudio(path))
        return coverPicture(path, maxPixel);
    if (TypeConformance::conforms(path, TypeConformance::Kind::Audiovisual)) {
        // A video's frame in the render process; a film with no picture may still have a cover.
        QImage frame = rendered(path, maxPixel, RenderKind::video);
        return frame.isNull() ? coverPicture(path, maxPixel) : frame;
    }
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
    // The same encoded text is hashed for the cache name and compared with the entry's recorded
    // URI, so any change in its form loses every hit. Cleaning makes "/a/../b.png" and "/b.png"
    // one entry.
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

QImage FileThumbnailer::coverPicture(const QString& path, int maxPixel)
{
    MediaOpener::Format format = MediaOpener::open(path, std::chrono::seconds(3));
    if (!format)
        return {};
    for (unsigned i = 0; i < format->nb_streams; ++i) {
        const AVStream* s = format->streams[i];
        if (!(s->disposition & AV_DISPOSITION_ATTACHED_PIC) || s->attached_pic.size <= 0)
            continue;
        // The packet's data belongs to the format context, so QByteArray takes its own copy.
        const QImage image = imageFromBytes(
            QByteArray(reinterpret_cast<const char*>(s->attached_pic.data), s->attached_pic.size), maxPixel);
        // A cover that cannot be decoded does not end the search; a later one may.
        if (!image.isNull())
            return image;
    }
    return {};
}

QImage FileThumbnailer::rendered(const QString& path, int maxPixel, RenderKind kind) const
{
    if (!QFileInfo(renderer_).isExecutable())
        return {};
    // The document's path is absolute, so it can never read as an option; no shell is involved.
    const QString absolute = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    QProcess process;
    process.setProcessChannelMode(QProcess::SeparateChannels);
    process.setStandardErrorFile(QProcess::nullDevice());
    process.setStandardInputFile(QProcess::nullDevice());
    static constexpr const char* kKinds[] = {"document", "animated", "video"};
    process.start(renderer_, {QString::number(maxPixel), absolute, QString::fromLatin1(kKinds[int(kind)])});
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
        qCInfo(lcThumbnails, "The thumbnail renderer took too long and was stopped.");
        process.kill();
        process.waitForFinished(1000);
        return {};
    }
    out += process.readAllStandardOutput();
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        qCInfo(lcThumbnails, "The thumbnail renderer gave up on a file.");
        return {};
    }
    return imageFromBytes(out, maxPixel);
}
