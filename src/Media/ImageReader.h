#pragma once

#include "Media/ImageInfo.h"

#include <QImage>
#include <QString>

#include <optional>

// What the image inspector and the recents thumbnails need of an image reader, so that they can be
// tested against a fake. Every operation is synchronous and safe on any thread.
class ImageReader {
public:
    virtual ~ImageReader() = default;

    // Whether the name says image (the extension only; the file is not opened).
    virtual bool supports(const QString& path) const = 0;
    // None when the file is not an image we read.
    virtual std::optional<ImageInfo> read(const QString& path) const = 0;
    // Upright, 8-bit sRGB, its longer side at most `maxPixel` and never enlarged; null on failure.
    virtual QImage thumbnail(const QString& path, int maxPixel) const = 0;
    // Whether thumbnail() of this image finishes within a main-thread frame budget; when it does not,
    // make it off the main thread and show it when ready.
    virtual bool thumbnailIsQuick(const ImageInfo& info, int maxPixel) const = 0;
    // The libraries behind the reader could not be loaded: every read fails for that, not for the file.
    virtual bool unavailable() const { return false; }

    // Whether the name says an image format we read (the rule of supports()).
    static bool namesImage(const QString& path);
};
