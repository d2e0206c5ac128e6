/*
 * Translates libvips' loader nicknames and enum values into the program's own terms and holds what
 * the thumbnail code must know of each decoder's cost. formatName() comes first: its result is
 * what shrinkOnLoad() and decodesWhole() compare against, so the spellings must agree. Nothing
 * here keeps state, and an unlisted value gives none, 1 or false.
 */
#include "Media/ImageFormats.h"

#include <vips/vips.h>

namespace ImageFormats {

std::optional<QString> formatName(const QString& loader, const QString& heifCompression)
{
    QString base = loader;
    // At most one suffix goes, so "jpegload_source" and "jpegload" both match the table's
    // "jpegload".
    for (const char* suffix : {"_source", "_buffer", "_file"}) {
        if (base.endsWith(QLatin1String(suffix))) {
            base.chop(static_cast<qsizetype>(qstrlen(suffix)));
            break;
        }
    }
    struct Entry {
        const char* loader;
        const char* format;
    };
    static constexpr Entry kTable[] = {
        {"jpegload", "JPEG"}, {"pngload", "PNG"},  {"tiffload", "TIFF"}, {"webpload", "WEBP"},
        {"gifload", "GIF"},   {"jxlload", "JXL"},  {"jp2kload", "JP2"},
    };
    // One loader covers both formats; anything but "av1", an absent compression included, counts
    // as HEIC.
    if (base == QLatin1String("heifload")) {
        if (heifCompression == QLatin1String("av1"))
            return QStringLiteral("AVIF");
        return QStringLiteral("HEIC");
    }
    for (const Entry& e : kTable) {
        if (base == QLatin1String(e.loader))
            return QString::fromLatin1(e.format);
    }
    return std::nullopt;
}

int shrinkOnLoad(const QString& format, int longerSide, int maxPixel)
{
    // Also keeps zero out of the division below; thumbnailIsQuick() divides by the result, so it
    // is never under 1.
    if (maxPixel <= 0 || longerSide <= maxPixel)
        return 1;
    const int ratio = longerSide / maxPixel;
    if (format == QLatin1String("JPEG")) { // the decoder scales by 1/2, 1/4 or 1/8
        int factor = 1;
        // 4000 to 600 gives ratio 6: the factor goes 1, 2, 4 and stops, since 8 would decode to
        // 500, below the target.
        while (factor < 8 && factor * 2 <= ratio)
            factor *= 2;
        return factor;
    }
    if (format == QLatin1String("WEBP")) // the decoder scales to any size
        return ratio;
    return 1;
}

bool decodesWhole(const QString& format)
{
    return format == QLatin1String("GIF") || format == QLatin1String("HEIC") || format == QLatin1String("AVIF")
        || format == QLatin1String("JXL");
}

std::optional<QString> colorModel(int interpretation)
{
    switch (static_cast<VipsInterpretation>(interpretation)) {
    case VIPS_INTERPRETATION_sRGB:
    case VIPS_INTERPRETATION_RGB:
    case VIPS_INTERPRETATION_RGB16:
    case VIPS_INTERPRETATION_scRGB:
        return QStringLiteral("RGB");
    case VIPS_INTERPRETATION_B_W:
    case VIPS_INTERPRETATION_GREY16:
        return QStringLiteral("Gray");
    case VIPS_INTERPRETATION_CMYK:
        return QStringLiteral("CMYK");
    case VIPS_INTERPRETATION_LAB:
    case VIPS_INTERPRETATION_LABQ:
    case VIPS_INTERPRETATION_LABS:
        return QStringLiteral("Lab");
    default:
        return std::nullopt;
    }
}

std::optional<int> bitsPerSample(int bandFormat)
{
    switch (static_cast<VipsBandFormat>(bandFormat)) {
    case VIPS_FORMAT_UCHAR:
    case VIPS_FORMAT_CHAR:
        return 8;
    case VIPS_FORMAT_USHORT:
    case VIPS_FORMAT_SHORT:
        return 16;
    case VIPS_FORMAT_UINT:
    case VIPS_FORMAT_INT:
    // Float samples count by their storage size, like the integers.
    case VIPS_FORMAT_FLOAT:
        return 32;
    case VIPS_FORMAT_DOUBLE:
        return 64;
    default:
        return std::nullopt;
    }
}

} // namespace ImageFormats
