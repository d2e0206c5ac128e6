/*
 * Finds the horizontal resolution in an image's header data without decoding pixels. The first
 * bytes, not a file name, choose the PNG, JPEG or TIFF walk, and EXIF blocks go through the TIFF
 * walk because they share its structure. All reads pass through a bounded view of the source,
 * which can be narrowed so that offsets inside an embedded block count from that block's start.
 * Values are converted to dots per inch, and anything not finite and above zero counts as no
 * answer.
 */
#include "Media/ResolutionReader.h"

#include <array>
#include <cmath>
#include <climits>
#include <cstdint>

namespace {

constexpr double kCentimetresPerInch = 2.54;
constexpr double kMetresPerInch = 0.0254;
// Walks stop after this many chunks or segments: real files have a handful before the pixels.
constexpr int kMaxSteps = 4096;

// A part of a source, [base, base + length); reads outside it fail whole.
class Window {
public:
    // Keeps a reference to the source, not a copy, so the source must outlive this window and
    // those cut from it.
    Window(const ByteSource& source, qint64 base, qint64 length)
        : source_(source), base_(base), length_(length) {}
    explicit Window(const ByteSource& source) : Window(source, 0, source.size()) {}

    qint64 length() const { return length_; }

    bool get(qint64 offset, void* out, qint64 count) const
    {
        // Written as a subtraction so that a huge `count` cannot overflow: `offset` is already
        // known to lie within the length. With a length of 100 and an offset of 96, four bytes
        // pass and five fail.
        if (offset < 0 || count < 0 || offset > length_ || count > length_ - offset)
            return false;
        return source_.read(base_ + offset, static_cast<char*>(out), count) == count;
    }
    Window sub(qint64 offset, qint64 count) const
    {
        // A range that does not fit gives an empty window instead of an error; the first read of
        // even one byte from it then fails.
        if (offset < 0 || count < 0 || offset > length_ || count > length_ - offset)
            return Window(source_, base_, 0);
        return Window(source_, base_ + offset, count);
    }

private:
    const ByteSource& source_;
    qint64 base_;
    qint64 length_;
};

uint32_t be32(const unsigned char* p)
{
    return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3];
}

uint16_t be16(const unsigned char* p)
{
    return static_cast<uint16_t>(p[0] << 8 | p[1]);
}

// The common last gate for computed resolutions: zero, negative, infinite and NaN all become none.
std::optional<double> positive(double value)
{
    if (!std::isfinite(value) || value <= 0)
        return std::nullopt;
    return value;
}

// PNG: the pHYs chunk, which comes before the first IDAT.
std::optional<double> fromPng(const Window& file)
{
    // Chunks start after the eight signature bytes.
    qint64 offset = 8;
    for (int step = 0; step < kMaxSteps; ++step) {
        unsigned char header[8];
        if (!file.get(offset, header, 8))
            return std::nullopt;
        const qint64 length = be32(header);
        // PNG limits a chunk's length to 31 bits; a larger value means the data is not a chunk
        // header.
        if (length > 0x7FFFFFFF)
            return std::nullopt;
        const QByteArrayView type(reinterpret_cast<const char*>(header + 4), 4);
        if (type == "IDAT" || type == "IEND")
            return std::nullopt;
        if (type == "pHYs") {
            unsigned char data[9];
            if (length != 9 || !file.get(offset + 8, data, 9))
                return std::nullopt;
            if (data[8] != 1) // 0: aspect ratio only
                return std::nullopt;
            // The first four bytes are the horizontal pixels per metre: 2835 × 0.0254 gives about
            // 72.01 dpi.
            return positive(be32(data) * kMetresPerInch);
        }
        // An IHDR chunk at offset 8 with 13 data bytes puts the next chunk at 8 + 12 + 13 = 33.
        // The step is at least 12, so the walk always moves forward.
        offset += 12 + length; // length, type, data, CRC
    }
    return std::nullopt;
}

// TIFF (a file, or the body of an EXIF block): XResolution and ResolutionUnit of the first directory.
std::optional<double> fromTiff(const Window& tiff)
{
    unsigned char header[8];
    if (!tiff.get(0, header, 8))
        return std::nullopt;
    bool little;
    if (header[0] == 'I' && header[1] == 'I')
        little = true;
    else if (header[0] == 'M' && header[1] == 'M')
        little = false;
    else
        return std::nullopt;
    // Every number after the two order letters follows the byte order they declare, so all reads
    // below go through these two helpers.
    auto u16 = [little](const unsigned char* p) { return little ? uint16_t(p[0] | p[1] << 8) : be16(p); };
    auto u32 = [little](const unsigned char* p) {
        return little ? uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24
                      : be32(p);
    };
    if (u16(header + 2) != 42)
        return std::nullopt;
    // Counted from the start of the window, which is why an EXIF body must be cut out before it
    // gets here.
    const qint64 directory = u32(header + 4);
    unsigned char countBytes[2];
    if (!tiff.get(directory, countBytes, 2))
        return std::nullopt;
    const qint64 count = u16(countBytes);
    // Checks the whole table before the loop: 10 entries need 120 bytes after the two-byte count.
    // The read above has shown that those two bytes exist, so the right side is not negative.
    if (count * 12 > tiff.length() - directory - 2)
        return std::nullopt;

    std::optional<double> resolution;
    std::optional<int> unit;
    for (qint64 i = 0; i < count; ++i) {
        unsigned char entry[12];
        if (!tiff.get(directory + 2 + i * 12, entry, 12))
            return std::nullopt;
        const uint16_t tag = u16(entry);
        const uint16_t type = u16(entry + 2);
        if (tag == 282 && type == 5 && u32(entry + 4) >= 1) { // XResolution, RATIONAL
            unsigned char rational[8];
            // A rational takes eight bytes, too many for the entry's four-byte value field, so
            // that field holds an offset to it.
            if (!tiff.get(u32(entry + 8), rational, 8))
                return std::nullopt;
            const uint32_t denominator = u32(rational + 4);
            if (denominator == 0)
                return std::nullopt;
            resolution = double(u32(rational)) / denominator;
        } else if (tag == 296 && u32(entry + 4) >= 1) { // ResolutionUnit, SHORT (LONG accepted)
            // A SHORT sits at the start of the value field in either byte order, so it is read as
            // two bytes from there; reading four would give a wrong number in big-endian files.
            if (type == 3)
                unit = u16(entry + 8);
            else if (type == 4)
                unit = static_cast<int>(std::min<uint32_t>(u32(entry + 8), INT_MAX));
        }
    }
    if (!resolution)
        return std::nullopt;
    switch (unit.value_or(2)) { // the format's default unit is the inch
    case 2:
        return positive(*resolution);
    case 3:
        // 100 dots per centimetre become 254 dpi.
        return positive(*resolution * kCentimetresPerInch);
    default: // 1: no absolute unit
        return std::nullopt;
    }
}

// Takes the block with or without its six-byte prefix. When present the prefix is cut off, because
// the TIFF offsets count from the byte after it.
std::optional<double> fromExif(const Window& block)
{
    unsigned char prefix[6];
    if (block.get(0, prefix, 6) && QByteArrayView(reinterpret_cast<const char*>(prefix), 6) == QByteArrayView("Exif\0\0", 6))
        return fromTiff(block.sub(6, block.length() - 6));
    return fromTiff(block);
}

// JPEG: the EXIF block when it gives a resolution, else the JFIF header; both sit before the scan.
// Where the two disagree, EXIF is what cameras and editors keep current.
std::optional<double> fromJpeg(const Window& file)
{
    std::optional<double> exif;
    std::optional<double> jfifDensity;
    bool exifSeen = false;
    // Starts behind the two-byte start-of-image marker that dpi() has matched.
    qint64 offset = 2;
    for (int step = 0; step < kMaxSteps; ++step) {
        unsigned char marker[2];
        if (!file.get(offset, marker, 2) || marker[0] != 0xFF)
            break;
        if (marker[1] == 0xFF) { // fill byte
            // Moves one byte only, as the second 0xFF may itself begin the marker. Each fill byte
            // uses up a step of the walk's limit.
            ++offset;
            continue;
        }
        const unsigned char code = marker[1];
        if (code == 0xD8 || code == 0x01 || (code >= 0xD0 && code <= 0xD7)) { // no length
            offset += 2;
            continue;
        }
        if (code == 0xDA || code == 0xD9) // start of scan, end of image
            break;
        unsigned char lengthBytes[2];
        if (!file.get(offset + 2, lengthBytes, 2))
            break;
        const qint64 length = be16(lengthBytes);
        // The length counts its own two bytes but not the marker, so below 2 is impossible.
        // Leaving the loop instead of returning keeps a resolution found in an earlier segment.
        if (length < 2 || length - 2 > file.length() - offset - 4)
            break;
        const Window data = file.sub(offset + 4, length - 2);
        if (code == 0xE0) {
            unsigned char jfif[12];
            if (data.get(0, jfif, 12) && QByteArrayView(reinterpret_cast<const char*>(jfif), 5) == QByteArrayView("JFIF\0", 5)) {
                const int units = jfif[7];
                const double density = be16(jfif + 8);
                // The first usable JFIF density is kept. Units 0 gives only an aspect ratio and is
                // passed over.
                if (units == 1 && !jfifDensity)
                    jfifDensity = positive(density);
                else if (units == 2 && !jfifDensity)
                    jfifDensity = positive(density * kCentimetresPerInch);
            }
        } else if (code == 0xE1 && !exifSeen) {
            unsigned char prefix[6];
            if (data.get(0, prefix, 6) && QByteArrayView(reinterpret_cast<const char*>(prefix), 6) == QByteArrayView("Exif\0\0", 6)) {
                // Set only for a segment with the EXIF prefix, so other data under the same
                // marker, such as XMP, does not use up the one chance. The first EXIF block counts
                // even if it yields no resolution.
                exifSeen = true;
                exif = fromTiff(data.sub(6, data.length() - 6));
            }
        }
        // A segment at offset 2 with length 16 has its data at 6 to 19 and the next marker at 2 +
        // 2 + 16 = 20.
        offset += 2 + length;
    }
    return exif ? exif : jfifDensity;
}

} // namespace

namespace ResolutionReader {

std::optional<double> dpi(const ByteSource& source)
{
    const Window file(source);
    unsigned char magic[8];
    // A source shorter than eight bytes has no answer, whatever its type.
    if (!file.get(0, magic, 8))
        return std::nullopt;
    static constexpr std::array<unsigned char, 8> kPng{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (std::equal(kPng.begin(), kPng.end(), magic))
        return fromPng(file);
    if (magic[0] == 0xFF && magic[1] == 0xD8)
        return fromJpeg(file);
    // Two letters are a weak sign; fromTiff() also demands the number 42 after them.
    if ((magic[0] == 'I' && magic[1] == 'I') || (magic[0] == 'M' && magic[1] == 'M'))
        return fromTiff(file);
    return std::nullopt;
}

std::optional<double> dpiFromExif(QByteArrayView exif)
{
    const BufferSource source(exif);
    return fromExif(Window(source));
}

std::optional<int> rounded(std::optional<double> dpi)
{
    if (!dpi || !std::isfinite(*dpi))
        return std::nullopt;
    // Rounded before the range check and checked before the cast, because converting a double that
    // no int can hold is undefined. 72.01 gives 72, and 0.4 gives 0, so a zero result is possible.
    const double r = std::round(*dpi);
    if (r < 0 || r > INT_MAX)
        return std::nullopt;
    return static_cast<int>(r);
}

} // namespace ResolutionReader
