#include "Media/ImageMetadataService.h"

#include "Media/IccProfile.h"
#include "Media/ImageFile.h"
#include "Media/ImageFormats.h"
#include "Media/ResolutionReader.h"
#include "Media/VipsRuntime.h"
#include "Media/TiffFile.h"

#include <QFileInfo>

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

#include <vips/vips.h>

namespace {

struct Unref {
    void operator()(gpointer object) const
    {
        if (object)
            g_object_unref(object);
    }
};
using SourcePtr = std::unique_ptr<VipsSource, Unref>;
using ImagePtr = std::unique_ptr<VipsImage, Unref>;

// libvips keeps the last errors in a process-wide buffer; ours are answered by returning none.
template <class T>
T failed(T value = {})
{
    vips_error_clear();
    return value;
}

std::optional<QString> stringField(VipsImage* image, const char* name)
{
    const char* text = nullptr;
    if (!vips_image_get_typeof(image, name) || vips_image_get_string(image, name, &text) != 0 || !text)
        return std::nullopt;
    return QString::fromUtf8(text);
}

QByteArrayView blobField(VipsImage* image, const char* name)
{
    const void* data = nullptr;
    size_t length = 0;
    if (!vips_image_get_typeof(image, name) || vips_image_get_blob(image, name, &data, &length) != 0 || !data)
        return {};
    return QByteArrayView(static_cast<const char*>(data), static_cast<qsizetype>(length));
}

constexpr qint64 kSmallestImage = 16;

// libpng takes a metadata chunk into memory at the length it declares, before reading it: a 61-byte file
// declaring a 2 GB text chunk costs 2 GB. The chunks before the pixels must fit in the file and stay
// under the cap libvips means to set (real files carry up to ~20 MB of metadata).
constexpr qint64 kMaxPngChunk = 50 * 1024 * 1024;
// Real files have a handful of chunks before the first IDAT, and their pixels in chunks of 8 KB or more.
constexpr int kMaxPngChunksBeforePixels = 4096;
constexpr int kMaxPngChunks = 1 << 20;

// What libvips is shown of a file: pieces of it, in order.
struct Piece {
    qint64 at;      // where it starts in what libvips sees
    qint64 offset;  // and in the file
    qint64 length;
};

// A PNG's chunks without its text (tEXt, zTXt, iTXt): libpng inflates a compressed text chunk whole,
// and one megabyte of it can hold a gigabyte, all of it read before the pixels; nothing we show comes
// from text. Chunks are walked through the end when `pixels` is set (a thumbnail, whose decode reads
// the text after the image too), else up to the first IDAT. None when a chunk before the pixels is
// larger than the file or the cap; a file that is no PNG is one piece.
std::optional<std::vector<Piece>> pngWithoutText(const ImageFile& file, bool pixels)
{
    static constexpr char kSignature[] = "\x89PNG\r\n\x1a\n";
    char head[8];
    if (file.read(0, head, 8) != 8 || std::memcmp(head, kSignature, 8) != 0)
        return std::vector<Piece>{{0, 0, file.size()}};
    std::vector<Piece> pieces;
    qint64 kept = 0;  // the length shown so far
    qint64 from = 0;  // where the piece being gathered starts in the file
    const auto cut = [&](qint64 end) {
        if (end > from)
            pieces.push_back({kept, from, end - from});
        kept += std::max<qint64>(0, end - from);
    };
    qint64 offset = 8;
    bool seenPixels = false;
    for (int step = 0; step < kMaxPngChunks; ++step) {
        unsigned char header[8];
        if (file.read(offset, reinterpret_cast<char*>(header), 8) != 8)
            break; // cut short: libpng reports it
        const qint64 length = qint64(header[0]) << 24 | header[1] << 16 | header[2] << 8 | header[3];
        const QByteArrayView type(reinterpret_cast<const char*>(header + 4), 4);
        const qint64 left = file.size() - offset - 12;
        if (type == "IDAT")
            seenPixels = true;
        if (!seenPixels && (length > kMaxPngChunk || length > left || step >= kMaxPngChunksBeforePixels))
            return std::nullopt;
        if (type == "IEND" || length > left || (seenPixels && !pixels))
            break;
        if (type == "tEXt" || type == "zTXt" || type == "iTXt") {
            cut(offset);
            from = offset + 12 + length;
        }
        offset += 12 + length; // length, type, data, CRC
    }
    cut(file.size());
    return pieces;
}

// libvips reads a file through this source, never by mapping it: a mapped page the disk fails to
// deliver is a SIGBUS that ends the program, a failed pread an error the loader reports. The length
// and the position are ours, from the descriptor checked at open, so a mount that stops answering
// cannot leave libvips without a length either (which it asserts on, aborting).
struct SourceCursor {
    const ImageFile* file;
    std::vector<Piece> pieces;
    qint64 length = 0;
    qint64 position = 0;
};

gint64 readCursor(VipsSourceCustom*, void* buffer, gint64 length, gpointer data)
{
    auto* cursor = static_cast<SourceCursor*>(data);
    if (length <= 0 || cursor->position >= cursor->length)
        return 0;
    // The piece holding the position: the last that starts at or before it.
    const auto next = std::upper_bound(cursor->pieces.begin(), cursor->pieces.end(), cursor->position,
                                       [](qint64 at, const Piece& p) { return at < p.at; });
    const Piece& piece = *(next - 1);
    const qint64 into = cursor->position - piece.at;
    const qint64 n = cursor->file->read(piece.offset + into, static_cast<char*>(buffer),
                                        std::min<qint64>(length, piece.length - into));
    if (n > 0)
        cursor->position += n;
    return n;
}

gint64 seekCursor(VipsSourceCustom*, gint64 offset, int whence, gpointer data)
{
    auto* cursor = static_cast<SourceCursor*>(data);
    const qint64 base = whence == SEEK_SET ? 0 : whence == SEEK_CUR ? cursor->position : cursor->length;
    if ((whence != SEEK_SET && whence != SEEK_CUR && whence != SEEK_END) || base + offset < 0 ||
        base + offset > cursor->length)
        return -1;
    cursor->position = base + offset;
    return cursor->position;
}

// A new source showing `pieces` of `file`, which must outlive it (and every image made from it).
SourcePtr sourceOf(const ImageFile& file, std::vector<Piece> pieces)
{
    if (pieces.empty())
        return nullptr;
    VipsSourceCustom* custom = vips_source_custom_new();
    if (!custom)
        return nullptr;
    const qint64 length = pieces.back().at + pieces.back().length;
    auto* cursor = new SourceCursor{&file, std::move(pieces), length};
    g_object_set_data_full(G_OBJECT(custom), "quillbay-cursor", cursor,
                           [](gpointer c) { delete static_cast<SourceCursor*>(c); });
    g_signal_connect(custom, "read", G_CALLBACK(readCursor), cursor);
    g_signal_connect(custom, "seek", G_CALLBACK(seekCursor), cursor);
    return SourcePtr(VIPS_SOURCE(custom));
}

// A PNG's own bits per sample (1, 2, 4, 8 or 16) from its IHDR chunk: libpng hands low depths over
// widened to 8 bits. A palette's colours are 8-bit samples whatever the size of the index.
std::optional<int> pngBitDepth(const ImageFile& file)
{
    unsigned char ihdr[18];
    if (file.read(8, reinterpret_cast<char*>(ihdr), 18) != 18
        || QByteArrayView(reinterpret_cast<const char*>(ihdr + 4), 4) != QByteArrayView("IHDR"))
        return std::nullopt;
    constexpr int kPalette = 3;
    if (ihdr[17] == kPalette)
        return 8;
    const int depth = ihdr[16];
    if (depth != 1 && depth != 2 && depth != 4 && depth != 8 && depth != 16)
        return std::nullopt;
    return depth;
}

struct Header {
    ImagePtr image;
    QString format;
};

// The first image's header through the loader libvips picks by content, if it is one we accept.
std::optional<Header> openHeader(const ImageFile& file)
{
    // No image we accept is this small, and libvips cannot map an empty file.
    if (file.size() < kSmallestImage || !VipsRuntime::ensure())
        return std::nullopt;
    std::optional<std::vector<Piece>> pieces = pngWithoutText(file, false);
    if (!pieces)
        return std::nullopt;
    const SourcePtr source = sourceOf(file, std::move(*pieces));
    if (!source)
        return failed<std::optional<Header>>();
    ImagePtr image(vips_image_new_from_source(source.get(), "", nullptr));
    if (!image)
        return failed<std::optional<Header>>();
    const auto loader = stringField(image.get(), "vips-loader");
    if (!loader)
        return std::nullopt;
    const auto format = ImageFormats::formatName(*loader, stringField(image.get(), "heif-compression").value_or(QString()));
    if (!format)
        return std::nullopt;
    return Header{std::move(image), *format};
}

std::optional<int> resolution(const ImageFile& file, const Header& header)
{
    if (header.format == QLatin1String("JPEG") || header.format == QLatin1String("PNG")
        || header.format == QLatin1String("TIFF"))
        return ResolutionReader::rounded(ResolutionReader::dpi(file));
    const QByteArrayView exif = blobField(header.image.get(), VIPS_META_EXIF_NAME);
    if (exif.isEmpty())
        return std::nullopt;
    return ResolutionReader::rounded(ResolutionReader::dpiFromExif(exif));
}

// 8-bit sRGB with three bands, or four with alpha: what a QImage holds.
ImagePtr toDisplayable(ImagePtr image)
{
    if (vips_image_guess_interpretation(image.get()) != VIPS_INTERPRETATION_sRGB
        || vips_image_get_format(image.get()) != VIPS_FORMAT_UCHAR) {
        VipsImage* out = nullptr;
        if (vips_colourspace(image.get(), &out, VIPS_INTERPRETATION_sRGB, nullptr) != 0)
            return failed<ImagePtr>();
        image.reset(out);
    }
    if (vips_image_get_format(image.get()) != VIPS_FORMAT_UCHAR) {
        VipsImage* out = nullptr;
        if (vips_cast_uchar(image.get(), &out, nullptr) != 0)
            return failed<ImagePtr>();
        image.reset(out);
    }
    const int bands = vips_image_get_bands(image.get());
    if (bands != 3 && bands != 4) {
        if (bands < 3)
            return nullptr;
        VipsImage* out = nullptr;
        if (vips_extract_band(image.get(), &out, 0, "n", 4, nullptr) != 0)
            return failed<ImagePtr>();
        image.reset(out);
    }
    return image;
}

QImage toQImage(VipsImage* image)
{
    const int width = vips_image_get_width(image);
    const int height = vips_image_get_height(image);
    const int bands = vips_image_get_bands(image);
    size_t length = 0;
    const std::unique_ptr<void, decltype(&g_free)> pixels(vips_image_write_to_memory(image, &length), g_free);
    if (!pixels || length != size_t(width) * size_t(height) * size_t(bands))
        return failed<QImage>();
    QImage out(width, height, bands == 4 ? QImage::Format_RGBA8888 : QImage::Format_RGB888);
    if (out.isNull())
        return {};
    const auto* source = static_cast<const uchar*>(pixels.get());
    const size_t row = size_t(width) * size_t(bands);
    for (int y = 0; y < height; ++y)
        std::memcpy(out.scanLine(y), source + size_t(y) * row, row);
    return out;
}

} // namespace

namespace {

std::optional<ImageInfo> readWide(const ImageFile& file, const QString& path)
{
    const auto wide = TiffFile::header(file);
    if (!wide)
        return std::nullopt;
    ImageInfo info;
    info.name = QFileInfo(path).fileName();
    info.pixelWidth = wide->width;
    info.pixelHeight = wide->height;
    info.format = QStringLiteral("TIFF");
    info.byteSize = file.size();
    info.colorSpace = wide->colorSpace;
    info.bitDepth = 64;
    info.dpi = ResolutionReader::rounded(ResolutionReader::dpi(file));
    info.hasAlpha = wide->alpha;
    return info;
}

} // namespace

bool ImageMetadataService::supports(const QString& path) const
{
    return namesImage(path);
}

std::optional<ImageInfo> ImageMetadataService::read(const QString& path) const
{
    const ImageFile file(path);
    if (!file.isOpen())
        return std::nullopt;
    const auto header = openHeader(file);
    if (!header)
        return readWide(file, path);
    VipsImage* image = header->image.get();

    ImageInfo info;
    info.pixelWidth = vips_image_get_width(image);
    info.pixelHeight = vips_image_get_height(image);
    if (info.pixelWidth < 1 || info.pixelHeight < 1)
        return std::nullopt;
    info.name = QFileInfo(path).fileName();
    info.format = header->format;
    info.byteSize = file.size();
    info.colorSpace = IccProfile::description(blobField(image, VIPS_META_ICC_NAME));
    if (!info.colorSpace)
        info.colorSpace = ImageFormats::colorModel(vips_image_guess_interpretation(image));
    if (info.format == QLatin1String("PNG"))
        info.bitDepth = pngBitDepth(file);
    else if (info.format == QLatin1String("TIFF"))
        info.bitDepth = TiffFile::bitsPerSample(file);
    if (!info.bitDepth)
        info.bitDepth = ImageFormats::bitsPerSample(vips_image_get_format(image));
    info.dpi = resolution(file, *header);
    info.hasAlpha = vips_image_hasalpha(image);
    return info;
}

QImage ImageMetadataService::thumbnail(const QString& path, int maxPixel) const
{
    if (maxPixel < 1)
        return {};
    const ImageFile file(path);
    if (!file.isOpen())
        return {};
    int box = maxPixel;
    {
        const auto header = openHeader(file);
        if (!header) {
            const auto wide = TiffFile::header(file);
            if (!wide || wide->height > kMaxThumbnailRows)
                return {};
            return TiffFile::thumbnail(file, maxPixel, kMaxThumbnailPixels);
        }
        const int columns = vips_image_get_width(header->image.get());
        const qint64 rows = vips_image_get_height(header->image.get());
        const qint64 pixels = qint64(columns) * rows;
        if (pixels < 1 || pixels > kMaxThumbnailPixels || rows > kMaxThumbnailRows)
            return {};
        if (ImageFormats::decodesWhole(header->format) && pixels > kMaxWholeDecodePixels)
            return {};
        // Never enlarged: the box is at most the longer side. This is not left to libvips' "down only"
        // rule, which measures a JPEG 2000 file by the small resolution level it decodes from and so
        // hands that level back unscaled, a few dozen pixels wide.
        box = static_cast<int>(std::min<qint64>(maxPixel, std::max<qint64>(columns, rows)));
    }
    std::optional<std::vector<Piece>> pieces = pngWithoutText(file, true);
    if (!pieces)
        return {};
    const SourcePtr source = sourceOf(file, std::move(*pieces));
    if (!source)
        return failed<QImage>();
    VipsImage* made = nullptr;
    // Shrinks while decoding where the format allows, applies the orientation, converts CMYK and
    // wide-gamut profiles to sRGB.
    if (vips_thumbnail_source(source.get(), &made, box, "height", box, "export_profile", "srgb", nullptr) != 0)
        return failed<QImage>();
    const ImagePtr displayable = toDisplayable(ImagePtr(made));
    if (!displayable)
        return {};
    return toQImage(displayable.get());
}

bool ImageMetadataService::thumbnailIsQuick(const ImageInfo& info, int maxPixel) const
{
    const int longer = std::max(info.pixelWidth, info.pixelHeight);
    const qint64 factor = ImageFormats::shrinkOnLoad(info.format, longer, maxPixel);
    const qint64 decoded = qint64(info.pixelWidth) * info.pixelHeight / (factor * factor);
    const qint64 rows = info.pixelHeight / factor;
    return decoded <= kQuickDecodePixels && rows <= kQuickDecodeRows && info.byteSize <= kQuickFileBytes;
}
