#pragma once

#include <QImage>
#include <QString>

#include <optional>

class ImageFile;

// A TIFF file read through libtiff, for what libvips does not tell or load: the bits per sample the file
// stores, and images of 64-bit floating-point samples (as scientific tools write them): their header, and
// a thumbnail decoded a row at a time, never the whole image at once. Those samples run from 0 (black)
// to 1 (white), as the tools that write them mean them; grey and RGB, with or without alpha, in strips,
// interleaved or one plane per sample. Thread-safe.
namespace TiffFile {

// The first image's bits per sample as stored (1 for a bilevel scan, which libvips widens to 8).
std::optional<int> bitsPerSample(const ImageFile& file);

struct Header {
    int width = 0;
    int height = 0;
    bool rgb = false; // else grey
    bool alpha = false;
    std::optional<QString> colorSpace; // the ICC profile's description, else "RGB" or "Gray"
};

// None unless the file's first image has 64-bit floating-point samples.
std::optional<Header> header(const ImageFile& file);

// Upright, 8-bit RGB (RGBA with alpha), its longer side at most `maxPixel` and never enlarged; null on
// failure or when the image has more than `maxPixels` pixels.
QImage thumbnail(const ImageFile& file, int maxPixel, qint64 maxPixels);

} // namespace TiffFile
