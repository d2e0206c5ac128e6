#pragma once

#include "Media/ImageReader.h"

// Image properties and thumbnails through libvips. Reads touch the header only; the resolution comes
// from our own reader of the file's resolution record, since libvips fills in 72 dpi when there is none.
// Only the formats in ImageFormats are accepted, whatever the file's name. Stateless and thread-safe.
class ImageMetadataService final : public ImageReader {
public:
    // Thumbnails are refused above this many pixels: the decode would take minutes and gigabytes.
    static constexpr qint64 kMaxThumbnailPixels = 400'000'000;
    // And above this many rows, each costing its own work whatever its width: a 1-pixel strip of 400
    // million rows is within the pixel cap yet would keep a worker busy for minutes.
    static constexpr qint64 kMaxThumbnailRows = 1'000'000;
    // Formats decoded whole (ImageFormats::decodesWhole) cost their full size in memory, four bytes a
    // pixel and more: a 54-byte GIF may declare a canvas of 20000 × 20000. Above this none is made.
    static constexpr qint64 kMaxWholeDecodePixels = 40'000'000;
    // A thumbnail made on the main thread must not stall it past ~100 ms: about the pixels the slowest
    // accepted decoder turns out in that time, and the compressed bytes a JPEG decoder still has to
    // unpack when it shrinks while decoding.
    static constexpr qint64 kQuickDecodePixels = 3'000'000;
    static constexpr qint64 kQuickFileBytes = 4 * 1024 * 1024;
    // The shrink also costs about 2 µs a decoded row, whatever its width: a strip of 1 × 3,000,000 pixels
    // is within the pixel budget yet takes seconds.
    static constexpr qint64 kQuickDecodeRows = 30'000;

    bool supports(const QString& path) const override;
    std::optional<ImageInfo> read(const QString& path) const override;
    QImage thumbnail(const QString& path, int maxPixel) const override;
    bool thumbnailIsQuick(const ImageInfo& info, int maxPixel) const override;

};
