/*
 * Answers questions about a TIFF's first image by letting libtiff read through the callbacks
 * below. Each public function builds a Handle, passes it to open() and lets the TiffPtr close the
 * TIFF on return; the Handle is declared first so that it outlives the TIFF that points to it.
 * layout() decides whether the image is one this code decodes, and both header() and thumbnail()
 * depend on it, thumbnail() adding limits of its own. thumbnail() sums samples into cells while it
 * reads, averages them to 8 bits, then scales and turns the result.
 */
#include "Media/TiffFile.h"

#include "Media/IccProfile.h"
#include "Media/ImageFile.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

#include <tiffio.h>

namespace {

// libtiff reads through our positional reads (never a mapping: a failing disk must give an error, not a
// signal), and keeps its complaints to itself: a damaged file is answered by returning none.
struct Handle {
    const ImageFile* file;
    toff_t position = 0;
};

tmsize_t readProc(thandle_t h, void* buffer, tmsize_t size)
{
    auto* handle = static_cast<Handle*>(h);
    if (size < 0 || handle->position > toff_t(handle->file->size()))
        return 0;
    const qint64 n = handle->file->read(qint64(handle->position), static_cast<char*>(buffer), size);
    handle->position += toff_t(n);
    return n;
}

tmsize_t writeProc(thandle_t, void*, tmsize_t)
{
    return 0;
}

toff_t seekProc(thandle_t h, toff_t offset, int whence)
{
    auto* handle = static_cast<Handle*>(h);
    switch (whence) {
    case SEEK_SET: handle->position = offset; break;
    case SEEK_CUR: handle->position += offset; break;
    case SEEK_END: handle->position = toff_t(handle->file->size()) + offset; break;
    default: return toff_t(-1);
    }
    return handle->position;
}

int closeProc(thandle_t)
{
    // The ImageFile belongs to the caller, so closing the TIFF leaves it alone.
    return 0;
}

toff_t sizeProc(thandle_t h)
{
    return toff_t(static_cast<Handle*>(h)->file->size());
}

int mapProc(thandle_t, void**, toff_t*)
{
    // Zero says there is no mapping, so libtiff uses readProc(); the "m" in open()'s mode string
    // asks for the same.
    return 0;
}

void unmapProc(thandle_t, void*, toff_t) {}

int quiet(TIFF*, void*, const char*, const char*, va_list)
{
    // Nonzero ends the handling here, so libtiff does not go on to its process-wide handler.
    return 1;
}

// One allocation of libtiff's (a strip, a tag) stays under this.
constexpr tmsize_t kMaxAllocation = 64 * 1024 * 1024;

struct Close {
    void operator()(TIFF* tiff) const { TIFFClose(tiff); }
};
using TiffPtr = std::unique_ptr<TIFF, Close>;

TiffPtr open(Handle& handle)
{
    unsigned char magic[4];
    // Data that does not start with II or MM, the two TIFF byte-order marks, is turned away before
    // libtiff is set up.
    if (handle.file->read(0, reinterpret_cast<char*>(magic), 4) != 4
        || !((magic[0] == 'I' && magic[1] == 'I') || (magic[0] == 'M' && magic[1] == 'M')))
        return nullptr;
    TIFFOpenOptions* options = TIFFOpenOptionsAlloc();
    if (!options)
        return nullptr;
    TIFFOpenOptionsSetMaxSingleMemAlloc(options, kMaxAllocation);
    TIFFOpenOptionsSetErrorHandlerExtR(options, quiet, nullptr);
    TIFFOpenOptionsSetWarningHandlerExtR(options, quiet, nullptr);
    TiffPtr tiff(TIFFClientOpenExt("image", "rm", &handle, readProc, writeProc, seekProc, closeProc, sizeProc,
                                   mapProc, unmapProc, options));
    // libtiff has taken what it needs from the options by now, so they are freed whether or not
    // the open succeeded.
    TIFFOpenOptionsFree(options);
    return tiff;
}

// What layout() accepted, in the form thumbnail() needs to find samples: a pixel's colours come
// first and, when header.alpha is set, the sample at index `colours` is taken as its alpha.
struct Layout {
    TiffFile::Header header;
    int samples = 0;   // per pixel, in the file
    int colours = 0;   // 1 grey or 3 RGB, the first samples
    bool planar = false;
};

// Returns none for anything but 64-bit floating-point grey or RGB. The Defaulted look-ups supply
// the standard's value for an absent tag: without a sample format tag the samples count as
// unsigned integers, and the image is refused.
std::optional<Layout> layout(TIFF* tiff)
{
    uint16_t format = 0, bits = 0, samples = 0, photometric = 0, planar = 0;
    uint32_t width = 0, height = 0;
    if (!TIFFGetFieldDefaulted(tiff, TIFFTAG_SAMPLEFORMAT, &format) || format != SAMPLEFORMAT_IEEEFP
        || !TIFFGetFieldDefaulted(tiff, TIFFTAG_BITSPERSAMPLE, &bits) || bits != 64
        || !TIFFGetField(tiff, TIFFTAG_IMAGEWIDTH, &width) || !TIFFGetField(tiff, TIFFTAG_IMAGELENGTH, &height)
        || !TIFFGetFieldDefaulted(tiff, TIFFTAG_SAMPLESPERPIXEL, &samples)
        || !TIFFGetField(tiff, TIFFTAG_PHOTOMETRIC, &photometric)
        || !TIFFGetFieldDefaulted(tiff, TIFFTAG_PLANARCONFIG, &planar))
        return std::nullopt;
    if (width < 1 || height < 1 || width > INT_MAX || height > INT_MAX)
        return std::nullopt;
    Layout out;
    out.samples = samples;
    out.planar = planar == PLANARCONFIG_SEPARATE;
    if (photometric == PHOTOMETRIC_RGB && samples >= 3)
        out.colours = 3;
    else if (photometric == PHOTOMETRIC_MINISBLACK && samples >= 1)
        out.colours = 1;
    else
        return std::nullopt;
    out.header.width = int(width);
    out.header.height = int(height);
    out.header.rgb = out.colours == 3;
    // Any sample beyond the colours counts: RGB with 4 samples has alpha, and with 5 the fourth is
    // still the one used while the fifth is ignored.
    out.header.alpha = samples > out.colours;
    uint32_t iccLength = 0;
    void* icc = nullptr;
    if (TIFFGetField(tiff, TIFFTAG_ICCPROFILE, &iccLength, &icc) && icc && iccLength <= IccProfile::kMaxBytes)
        out.header.colorSpace = IccProfile::description(
            QByteArrayView(static_cast<const char*>(icc), qsizetype(iccLength)));
    if (!out.header.colorSpace)
        out.header.colorSpace = out.header.rgb ? QStringLiteral("RGB") : QStringLiteral("Gray");
    return out;
}

uchar level(double sample)
{
    // Clamping would let NaN through, and converting it to an integer has no defined result;
    // infinities become 0 as well. A sample of 0.5 gives 127.5, which rounds to 128.
    if (!std::isfinite(sample))
        return 0;
    return static_cast<uchar>(std::lround(std::clamp(sample, 0.0, 1.0) * 255.0));
}

// The two matrices written out swap x and y (the second also negates both) for the orientations
// that mirror across a diagonal; QImage::transformed() shifts the result back into view. These two
// and the quarter turns exchange width and height.
QImage oriented(const QImage& image, uint16_t orientation)
{
    switch (orientation) {
    case ORIENTATION_TOPRIGHT: return image.mirrored(true, false);
    case ORIENTATION_BOTRIGHT: return image.mirrored(true, true);
    case ORIENTATION_BOTLEFT: return image.mirrored(false, true);
    case ORIENTATION_LEFTTOP: return image.transformed(QTransform(0, 1, 1, 0, 0, 0));
    case ORIENTATION_RIGHTTOP: return image.transformed(QTransform().rotate(90));
    case ORIENTATION_RIGHTBOT: return image.transformed(QTransform(0, -1, -1, 0, 0, 0));
    case ORIENTATION_LEFTBOT: return image.transformed(QTransform().rotate(270));
    default: return image;
    }
}

} // namespace

namespace TiffFile {

// Works for integer samples too, since it does not go through layout(); an absent tag yields the
// default of 1.
std::optional<int> bitsPerSample(const ImageFile& file)
{
    Handle handle{&file};
    const TiffPtr tiff = open(handle);
    uint16_t bits = 0;
    if (!tiff || !TIFFGetFieldDefaulted(tiff.get(), TIFFTAG_BITSPERSAMPLE, &bits) || bits < 1 || bits > 64)
        return std::nullopt;
    return int(bits);
}

std::optional<Header> header(const ImageFile& file)
{
    Handle handle{&file};
    const TiffPtr tiff = open(handle);
    if (!tiff)
        return std::nullopt;
    const auto found = layout(tiff.get());
    if (!found)
        return std::nullopt;
    return found->header;
}

QImage thumbnail(const ImageFile& file, int maxPixel, qint64 maxPixels)
{
    if (maxPixel < 1)
        return {};
    Handle handle{&file};
    const TiffPtr tiff = open(handle);
    if (!tiff)
        return {};
    const auto found = layout(tiff.get());
    // TIFFReadScanline() cannot read tiles, so tiled files are refused.
    if (!found || TIFFIsTiled(tiff.get()))
        return {};
    const int width = found->header.width;
    const int height = found->header.height;
    if (qint64(width) * height > maxPixels)
        return {};

    // Shrunk while reading: each pixel of the small picture averages a square of the file's.
    const int bands = found->colours + (found->header.alpha ? 1 : 0);
    // Rounded down, so for a larger image the small picture's longer side stays at or above
    // maxPixel and the last scaling only shrinks. 1000 x 600 with maxPixel 256 gives factor 3 and
    // a picture of 334 x 200, later scaled to 256 wide.
    const int factor = std::max(1, std::max(width, height) / maxPixel);
    const int smallWidth = (width + factor - 1) / factor;
    const int smallHeight = (height + factor - 1) / factor;
    std::vector<double> sums(size_t(smallWidth) * size_t(smallHeight) * size_t(bands), 0.0);
    const tmsize_t scanline = TIFFScanlineSize(tiff.get());
    const int perRow = found->planar ? 1 : found->samples;
    // A row is held whole: one claiming millions of columns is refused before it is allocated.
    if (scanline < tmsize_t(sizeof(double)) * width * perRow || scanline > kMaxAllocation)
        return {};
    std::vector<double> row((size_t(scanline) + sizeof(double) - 1) / sizeof(double));
    // One pass over the rows for interleaved samples; one pass for each plane read otherwise.
    const int passes = found->planar ? bands : 1;
    for (int pass = 0; pass < passes; ++pass) {
        for (int y = 0; y < height; ++y) {
            // For separate planes `pass` selects the plane, which is also the band it is added to.
            // Rows go in order because libtiff cannot jump about freely inside a compressed strip.
            if (TIFFReadScanline(tiff.get(), row.data(), uint32_t(y), uint16_t(pass)) < 0)
                return {};
            double* cells = sums.data() + size_t(y / factor) * size_t(smallWidth) * size_t(bands);
            for (int x = 0; x < width; ++x) {
                double* cell = cells + size_t(x / factor) * size_t(bands);
                if (found->planar)
                    cell[pass] += row[size_t(x)];
                else
                    for (int b = 0; b < bands; ++b)
                        cell[b] += row[size_t(x) * size_t(perRow) + size_t(b)];
            }
        }
    }

    QImage small(smallWidth, smallHeight, found->header.alpha ? QImage::Format_RGBA8888 : QImage::Format_RGB888);
    if (small.isNull())
        return {};
    for (int y = 0; y < smallHeight; ++y) {
        // Cells at the right and bottom edges may cover fewer pixels: with 1000 columns and factor
        // 3, the last of 334 covers one. Dividing by the full square would darken them.
        const int rows = std::min(factor, height - y * factor);
        uchar* out = small.scanLine(y);
        for (int x = 0; x < smallWidth; ++x) {
            const double count = double(rows) * std::min(factor, width - x * factor);
            const double* cell = sums.data() + (size_t(y) * size_t(smallWidth) + size_t(x)) * size_t(bands);
            const uchar first = level(cell[0] / count);
            const int channels = found->header.alpha ? 4 : 3;
            uchar* pixel = out + size_t(x) * size_t(channels);
            pixel[0] = first;
            pixel[1] = found->colours == 3 ? level(cell[1] / count) : first;
            pixel[2] = found->colours == 3 ? level(cell[2] / count) : first;
            if (found->header.alpha)
                pixel[3] = level(cell[found->colours] / count);
        }
    }
    uint16_t orientation = ORIENTATION_TOPLEFT;
    TIFFGetFieldDefaulted(tiff.get(), TIFFTAG_ORIENTATION, &orientation);
    const int box = std::min(maxPixel, std::max(width, height));
    QImage fitted = small;
    if (std::max(small.width(), small.height()) > box)
        fitted = small.scaled(box, box, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    // Turned last: exchanging the sides leaves the longer one as long as it was. Scaling and
    // turning may change the pixel format, hence the conversion.
    return oriented(fitted, orientation)
        .convertToFormat(found->header.alpha ? QImage::Format_RGBA8888 : QImage::Format_RGB888);
}

} // namespace TiffFile
