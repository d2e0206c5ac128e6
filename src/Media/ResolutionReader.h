#pragma once

#include "Media/ByteSource.h"

#include <optional>

// The horizontal resolution an image file records for itself, in dots per inch: PNG pHYs, the JPEG's
// EXIF block or else its JFIF header, a TIFF's XResolution with ResolutionUnit. None when the file records
// none or only an aspect ratio. The bytes are untrusted: every length and offset is checked against the
// bytes there really are, and a claim that points outside them ends the search with no answer.
namespace ResolutionReader {

std::optional<double> dpi(const ByteSource& file);

// From an EXIF block as image libraries hand it over: a TIFF structure, optionally after "Exif\0\0".
std::optional<double> dpiFromExif(QByteArrayView exif);

// Rounded to the nearest whole number, halves away from zero; none for values no int holds.
std::optional<int> rounded(std::optional<double> dpi);

} // namespace ResolutionReader
