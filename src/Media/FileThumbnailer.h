#pragma once

#include "Media/FileThumbnailing.h"

#include <QByteArray>

class ImageReader;

// Thumbnails of staged files, tried in this order: the desktop's thumbnail cache (read only, and only
// an entry whose recorded URI and modification time match the file); PDF, SVG, GIF and video frames in
// a separate short-lived process of our own (killed after kRenderTimeoutMs, and held by its own limits),
// so a hostile file can take down or fill nothing but that process; other images through the image
// reader; audio (and a video without a picture) through its cover picture; otherwise none.
class FileThumbnailer final : public FileThumbnailing {
public:
    static constexpr int kRenderTimeoutMs = 5000;
    // The most a cache entry, a cover picture or the render process's answer may weigh.
    static constexpr qint64 kMaxImageBytes = 16 * 1024 * 1024;

    // `renderer`: absolute path of the thumbnail program (quillbay-thumbnail); defaultRenderer() finds the
    // one installed with the program.
    FileThumbnailer(const ImageReader& images, QString renderer);

    static QString defaultRenderer();

    QImage thumbnail(const QString& path, int maxPixel) const override;

    // The pieces, for tests.
    // The cache file names of `path`'s entry (large first, then normal) under `cacheHome`.
    static QStringList cacheFiles(const QString& path, const QString& cacheHome);
    static QByteArray cacheUri(const QString& path);
    static QImage fromCache(const QString& path, const QString& cacheHome);
    static QImage coverPicture(const QString& path, int maxPixel);
    enum class RenderKind { document, animated, video };
    QImage rendered(const QString& path, int maxPixel, RenderKind kind = RenderKind::document) const;

private:
    const ImageReader& images_;
    QString renderer_;
};
