#pragma once

#include <QString>

#include <optional>

// Our names for what libvips reports: its loaders, interpretations and band formats.
namespace ImageFormats {

// A loader's nickname ("jpegload", "jpegload_source", ...) → the format's upper-case name. For HEIF
// files the compression tells HEIC ("hevc") from AVIF ("av1"). None for a loader we do not accept.
std::optional<QString> formatName(const QString& loader, const QString& heifCompression = {});

// Whether the loader can decode a smaller image directly, so that a small thumbnail of a big image
// costs a fraction of a full decode; the factor is the largest linear shrink it applies for
// `longerSide` → `maxPixel` (1 when it cannot).
int shrinkOnLoad(const QString& format, int longerSide, int maxPixel);

// Whether the loader decodes a whole picture (or a GIF's whole canvas) into memory before anything can
// be shrunk, so that what a thumbnail costs is the picture's full size whatever is asked for.
bool decodesWhole(const QString& format);

// A libvips interpretation (VipsInterpretation) → "RGB", "Gray", "CMYK", "Lab"; none for the others.
std::optional<QString> colorModel(int interpretation);

// A libvips band format (VipsBandFormat) → bits per sample; none for complex formats.
std::optional<int> bitsPerSample(int bandFormat);

} // namespace ImageFormats
