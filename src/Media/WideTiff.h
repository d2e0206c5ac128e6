#pragma once

#include <QImage>
#include <QString>

#include <optional>

class ImageFile;

// TIFF images of 64-bit floating-point samples (as scientific tools write them), which libvips does not
// load: their header, and a thumbnail decoded a row at a time through libtiff, never the whole image at
// once. Samples run from 0 (black) to 1 (white), as the tools that write them mean them. Grey and RGB,
// with or without alpha, in strips, interleaved or one plane per sample. Thread-safe.
namespace WideTiff {

struct Header {
    int width = 0;
    int height = 0;
    bool rgb = false; // else grey
    bool alpha = false;
    std::optional<QString> colorSpace; // the ICC profile's description, else "RGB" or "Gray"
};

// None unless the file's first image is such a TIFF.
std::optional<Header> header(const ImageFile& file);

// Upright, 8-bit RGB (RGBA with alpha), its longer side at most `maxPixel` and never enlarged; null on
// failure or when the image has more than `maxPixels` pixels.
QImage thumbnail(const ImageFile& file, int maxPixel, qint64 maxPixels);

} // namespace WideTiff
