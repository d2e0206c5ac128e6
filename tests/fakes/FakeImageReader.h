#pragma once

#include "Media/ImageReader.h"

#include <QSet>
#include <QStringList>

// An image reader without files: every path reads as the same small image unless listed as missing;
// thumbnails are solid and as large as asked (twice as wide as high), and every call is counted.
// Safe on one thread at a time, as the fake background runs work.
class FakeImageReader final : public ImageReader {
public:
    bool supports(const QString& path) const override { return !unsupported.contains(path); }
    std::optional<ImageInfo> read(const QString& path) const override
    {
        reads.append(path);
        if (missing.contains(path))
            return std::nullopt;
        ImageInfo i = info;
        i.name = path.mid(path.lastIndexOf(u'/') + 1);
        return i;
    }
    QImage thumbnail(const QString& path, int maxPixel) const override
    {
        renders.append(path);
        sizes.append(maxPixel);
        if (missing.contains(path))
            return {};
        QImage image(maxPixel, maxPixel / 2, QImage::Format_RGB888);
        image.fill(Qt::red);
        return image;
    }
    bool thumbnailIsQuick(const ImageInfo&, int) const override { return quick; }

    ImageInfo info{QString(), 640, 480, QStringLiteral("JPEG"), 1000, QStringLiteral("RGB"), 8, 72, false};
    QSet<QString> missing;
    QSet<QString> unsupported;
    bool quick = true;
    mutable QStringList reads;
    mutable QStringList renders;
    mutable QList<int> sizes;
};
