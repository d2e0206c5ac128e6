#include "Media/ImageMetadataService.h"

#include "Media/IccProfile.h"
#include "Media/ImageFile.h"
#include "Media/ImageFormats.h"
#include "Media/ResolutionReader.h"
#include "Media/VipsRuntime.h"

#include <QFileInfo>

#include <cstring>
#include <memory>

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

bool pngChunksFit(const ImageFile& file)
{
    static constexpr char kSignature[] = "\x89PNG\r\n\x1a\n";
    char head[8];
    if (file.read(0, head, 8) != 8 || std::memcmp(head, kSignature, 8) != 0)
        return true; // not a PNG
    qint64 offset = 8;
    // Real files have a handful of chunks before the first IDAT.
    for (int step = 0; step < 4096; ++step) {
        unsigned char header[8];
        if (file.read(offset, reinterpret_cast<char*>(header), 8) != 8)
            return true; // cut short: libpng reports it
        const qint64 length = qint64(header[0]) << 24 | header[1] << 16 | header[2] << 8 | header[3];
        const QByteArrayView type(reinterpret_cast<const char*>(header + 4), 4);
        if (type == "IDAT" || type == "IEND")
            return true; // image data is read in pieces, whatever its length
        if (length > kMaxPngChunk || length > file.size() - offset - 12)
            return false;
        offset += 12 + length; // length, type, data, CRC
    }
    return false;
}

struct Header {
    ImagePtr image;
    QString format;
};

// The first image's header through the loader libvips picks by content, if it is one we accept.
std::optional<Header> openHeader(const ImageFile& file)
{
    // No image we accept is this small, and libvips cannot map an empty file.
    if (file.size() < kSmallestImage || !pngChunksFit(file) || !VipsRuntime::ensure())
        return std::nullopt;
    const SourcePtr source(vips_source_new_from_descriptor(file.descriptor()));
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
        return std::nullopt;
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
    {
        const auto header = openHeader(file);
        if (!header)
            return {};
        const qint64 rows = vips_image_get_height(header->image.get());
        const qint64 pixels = qint64(vips_image_get_width(header->image.get())) * rows;
        if (pixels < 1 || pixels > kMaxThumbnailPixels || rows > kMaxThumbnailRows)
            return {};
    }
    const SourcePtr source(vips_source_new_from_descriptor(file.descriptor()));
    if (!source)
        return failed<QImage>();
    VipsImage* made = nullptr;
    // Shrinks while decoding where the format allows, applies the orientation, converts CMYK and
    // wide-gamut profiles to sRGB, and never enlarges.
    if (vips_thumbnail_source(source.get(), &made, maxPixel, "height", maxPixel, "size", VIPS_SIZE_DOWN,
                              "export_profile", "srgb", nullptr) != 0)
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
