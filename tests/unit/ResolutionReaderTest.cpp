/*
 * Builds small PNG, JPEG and TIFF files byte by byte and checks the resolution read from them. The
 * builders write well-formed records by default; their optional fields replace a stated length,
 * count or offset without moving the data, which makes the damaged cases. One table compares
 * rounded results, two short tests cover bare Exif blocks and rounding, and the last test cuts and
 * overwrites the same hand-made files.
 */
#include "Media/ResolutionReader.h"

#include <QList>
#include <QtEndian>

#include <gtest/gtest.h>

#include <random>

namespace {

QByteArray be32(quint32 v)
{
    QByteArray b(4, '\0');
    qToBigEndian(v, b.data());
    return b;
}

QByteArray be16(quint16 v)
{
    QByteArray b(2, '\0');
    qToBigEndian(v, b.data());
    return b;
}

// A PNG signature and chunks; `length` overrides the chunk's stated length (CRC left as zeros).
struct Chunk {
    QByteArray type;
    QByteArray data;
    std::optional<quint32> length = std::nullopt;
};
QByteArray png(const QList<Chunk>& chunks)
{
    QByteArray out("\x89PNG\r\n\x1a\n", 8);
    // The stated length covers the data alone, without the type or the checksum. With zeros for a
    // checksum, these files give a result only if the reader does not verify it.
    for (const Chunk& c : chunks)
        out += be32(c.length.value_or(quint32(c.data.size()))) + c.type + c.data + QByteArray(4, '\0');
    return out;
}

// Both axes get the same density. Unit 1 means metres: 11811 × 0.0254 = 299.9994, which rounds to
// 300, and 2835 gives 72.009. Unit 0 states only the shape of a pixel, so it yields no resolution.
QByteArray phys(quint32 perMetre, char unit)
{
    return be32(perMetre) + be32(perMetre) + QByteArray(1, unit);
}

// A JPEG of the given segments (marker byte, body); `length` overrides the stated length.
struct Segment {
    unsigned char marker;
    QByteArray body;
    std::optional<quint16> length = std::nullopt;
};
QByteArray jpeg(const QList<Segment>& segments)
{
    QByteArray out("\xFF\xD8", 2);
    // A segment's stated length includes its own two bytes but not the marker, hence the + 2: the
    // 14-byte JFIF body is written with length 16.
    for (const Segment& s : segments)
        out += QByteArray(1, char(0xFF)) + QByteArray(1, char(s.marker))
            + be16(s.length.value_or(quint16(s.body.size() + 2))) + s.body;
    return out + QByteArray("\xFF\xDA\x00\x02\xFF\xD9", 6);
}

// Units 1 are dots per inch, 2 dots per centimetre and 0 a bare ratio. The explicit size of 7 is
// needed because the text contains a zero byte, where a plain C string would end.
QByteArray jfif(char units, quint16 density)
{
    return QByteArray("JFIF\0\x01\x02", 7) + QByteArray(1, units) + be16(density) + be16(density) + QByteArray(2, '\0');
}

// A big-endian TIFF structure with one directory: XResolution (RATIONAL num/den) and, when given,
// ResolutionUnit. Offsets can be overridden to point anywhere.
struct Tiff {
    quint32 numerator = 300;
    quint32 denominator = 1;
    std::optional<quint16> unit = 2;
    std::optional<quint32> directoryOffset = std::nullopt;
    std::optional<quint16> entryCount = std::nullopt;
    std::optional<quint32> rationalOffset = std::nullopt;
};
// With both entries the directory at 8 takes 2 + 24 + 4 bytes, so the rational lies at 38 and the
// file is 46 bytes long. Without a unit there is one entry, and the rational moves to 26. An
// overridden offset changes only the pointer; the data stays where it was.
QByteArray tiff(const Tiff& t)
{
    const quint16 entries = t.unit ? 2 : 1;
    const quint32 directory = 8;
    const quint32 rational = directory + 2 + entries * 12 + 4;
    QByteArray out = QByteArray("MM\0\x2A", 4) + be32(t.directoryOffset.value_or(directory));
    out += be16(t.entryCount.value_or(entries));
    // Tag 282 is XResolution and type 5 a RATIONAL. Its eight bytes do not fit into the entry's
    // four-byte value field, so the field holds an offset.
    out += be16(282) + be16(5) + be32(1) + be32(t.rationalOffset.value_or(rational));
    // Tag 296 is ResolutionUnit and type 3 a SHORT. It fits into the value field itself, on the
    // left, with two bytes of padding after it.
    if (t.unit)
        out += be16(296) + be16(3) + be32(1) + be16(*t.unit) + be16(0);
    out += be32(0); // no next directory
    out += be32(t.numerator) + be32(t.denominator);
    return out;
}

QByteArray littleTiff300()
{
    // II, 42, directory at 8: XResolution 600/2, unit inch.
    QByteArray out("II\x2A\0\x08\0\0\0", 8);
    // The same layout as tiff() with the low byte first: two entries, the first being tag 0x011A
    // (282) with its offset 0x26, which is 38. The rational 0x0258 / 2 is 600 / 2 = 300.
    out += QByteArray("\x02\0", 2);
    out += QByteArray("\x1A\x01\x05\0\x01\0\0\0\x26\0\0\0", 12);
    out += QByteArray("\x28\x01\x03\0\x01\0\0\0\x02\0\0\0", 12);
    out += QByteArray(4, '\0');
    out += QByteArray("\x58\x02\0\0\x02\0\0\0", 8);
    return out;
}

std::optional<double> dpiOf(const QByteArray& bytes)
{
    return ResolutionReader::dpi(BufferSource(bytes));
}

struct Case {
    const char* name;
    QByteArray bytes;
    std::optional<int> dpi; // rounded
};

TEST(ResolutionReaderTest, ReadsTheFilesOwnRecordAndNothingPastIt)
{
    // Offsets inside the Exif data count from the TIFF header, after these six bytes. A reader
    // that counted from the prefix would look for the directory six bytes too early.
    const QByteArray exifPrefix("Exif\0\0", 6);
    // Filler of the header's proper length; the reader has only to step over it to reach the next
    // chunk.
    const QByteArray ihdr(13, '\1');
    // Centimetre values are multiplied by 2.54: 118 gives 299.72, 37 gives 93.98 and 1181/10 gives
    // 299.97. A usable Exif value beats JFIF in either order, and JFIF steps in when Exif has no
    // unit or a zero denominator. Cuts land inside a record: 8 + 8 + 5 leaves five of the nine
    // pHYs bytes. Offset 45 is the last of the TIFF's 46 bytes, so the rational starts inside the
    // file but ends outside it.
    const Case cases[] = {
        {"png pHYs in metres", png({{"IHDR", ihdr}, {"pHYs", phys(11811, 1)}, {"IDAT", "x"}}), 300},
        {"png 72 dpi", png({{"IHDR", ihdr}, {"pHYs", phys(2835, 1)}, {"IDAT", "x"}}), 72},
        {"png aspect ratio only", png({{"IHDR", ihdr}, {"pHYs", phys(11811, 0)}, {"IDAT", "x"}}), std::nullopt},
        {"png without pHYs", png({{"IHDR", ihdr}, {"IDAT", "x"}, {"IEND", ""}}), std::nullopt},
        {"png pHYs after IDAT", png({{"IHDR", ihdr}, {"IDAT", "x"}, {"pHYs", phys(11811, 1)}}), std::nullopt},
        {"png pHYs of wrong length", png({{"pHYs", phys(11811, 1) + "zz"}}), std::nullopt},
        {"png length past the end", png({{"tEXt", "abc", 0xFFFFFFF0u}, {"pHYs", phys(11811, 1)}}), std::nullopt},
        {"png pHYs cut short", png({{"pHYs", phys(11811, 1)}}).left(8 + 8 + 5), std::nullopt},
        {"png zero resolution", png({{"pHYs", phys(0, 1)}}), std::nullopt},
        {"jfif inches", jpeg({{0xE0, jfif(1, 300)}}), 300},
        {"jfif centimetres", jpeg({{0xE0, jfif(2, 118)}}), 300},
        {"jfif units 0", jpeg({{0xE0, jfif(0, 72)}}), std::nullopt},
        {"jfif units 0, exif 240", jpeg({{0xE0, jfif(0, 1)}, {0xE1, exifPrefix + tiff({240, 1})}}), 240},
        {"exif wins over a jfif unit", jpeg({{0xE0, jfif(1, 94)}, {0xE1, exifPrefix + tiff({96, 1})}}), 96},
        {"exif first in the file wins too", jpeg({{0xE1, exifPrefix + tiff({96, 1})}, {0xE0, jfif(1, 94)}}), 96},
        {"jfif when exif has no unit", jpeg({{0xE0, jfif(1, 94)}, {0xE1, exifPrefix + tiff({Tiff{300, 1, 1}})}}), 94},
        {"jfif when exif is damaged", jpeg({{0xE0, jfif(2, 37)}, {0xE1, exifPrefix + tiff({300, 0})}}), 94},
        {"exif after other segments", jpeg({{0xE2, "ICC_PROFILE"}, {0xE1, exifPrefix + tiff({150, 1})}}), 150},
        {"exif in centimetres", jpeg({{0xE1, exifPrefix + tiff({Tiff{1181, 10, 3}})}}), 300},
        {"exif without a unit is in inches", jpeg({{0xE1, exifPrefix + tiff({Tiff{72, 1, std::nullopt}})}}), 72},
        {"exif unit none", jpeg({{0xE1, exifPrefix + tiff({Tiff{300, 1, 1}})}}), std::nullopt},
        {"jpeg segment length past the end", jpeg({{0xE0, jfif(1, 300), 0xFFFF}}), std::nullopt},
        {"jpeg segment length 0", jpeg({{0xE0, jfif(1, 300), 0}}), std::nullopt},
        {"jpeg cut inside jfif", jpeg({{0xE0, jfif(1, 300)}}).left(12), std::nullopt},
        {"tiff", tiff({}), 300},
        {"tiff 72.4", tiff({724, 10}), 72},
        {"tiff 299.5", tiff({2995, 10}), 300},
        {"tiff little-endian", littleTiff300(), 300},
        {"tiff denominator 0", tiff({300, 0}), std::nullopt},
        {"tiff directory past the end", tiff({Tiff{300, 1, 2, 0xFFFFFF00u}}), std::nullopt},
        {"tiff entry count past the end", tiff({Tiff{300, 1, 2, std::nullopt, 0xFFFF}}), std::nullopt},
        {"tiff rational past the end", tiff({Tiff{300, 1, 2, std::nullopt, std::nullopt, 0xFFFFFFF8u}}),
         std::nullopt},
        {"tiff rational at the last byte", tiff({Tiff{300, 1, 2, std::nullopt, std::nullopt, 45}}), std::nullopt},
        {"tiff huge value", tiff({0xFFFFFFFFu, 1}), std::nullopt},
        {"not an image", QByteArray("GIF89a\x01\0\x01\0", 10), std::nullopt},
        {"empty", QByteArray(), std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ResolutionReader::rounded(dpiOf(c.bytes)), c.dpi);
    }
}

TEST(ResolutionReaderTest, ExifBlocksWithOrWithoutTheirPrefix)
{
    EXPECT_EQ(ResolutionReader::rounded(ResolutionReader::dpiFromExif(QByteArray("Exif\0\0", 6) + tiff({}))), 300);
    EXPECT_EQ(ResolutionReader::rounded(ResolutionReader::dpiFromExif(tiff({96, 1}))), 96);
    // The prefix with no TIFF data behind it gives no answer.
    EXPECT_EQ(ResolutionReader::dpiFromExif(QByteArray("Exif\0\0", 6)), std::nullopt);
}

TEST(ResolutionReaderTest, RoundsHalvesAwayFromZero)
{
    EXPECT_EQ(ResolutionReader::rounded(299.5), 300);
    EXPECT_EQ(ResolutionReader::rounded(72.4), 72);
    // This case settles the rounding rule: rounding halves to even would give 0 here, but 300 for
    // 299.5 either way.
    EXPECT_EQ(ResolutionReader::rounded(0.5), 1);
    EXPECT_EQ(ResolutionReader::rounded(std::nullopt), std::nullopt);
    // Too large for an int, so there is no answer instead of an overflowing conversion.
    EXPECT_EQ(ResolutionReader::rounded(1e12), std::nullopt);
}

// Every prefix and many random damages of the hand-made files: no read outside the buffer (run the
// unit suite under AddressSanitizer to see one), only plausible answers.
TEST(ResolutionReaderTest, DamagedRecordsNeverReadOutsideTheBytes)
{
    // The JPEG seed has a JFIF record with units 0, which gives no answer by itself, so the Exif
    // block behind it is needed and gets damaged too.
    const QByteArray seeds[] = {
        png({{"IHDR", QByteArray(13, '\1')}, {"pHYs", phys(11811, 1)}, {"IDAT", "x"}}),
        jpeg({{0xE0, jfif(0, 1)}, {0xE1, QByteArray("Exif\0\0", 6) + tiff({})}}),
        tiff({}),
        littleTiff300(),
    };
    // A fixed seed makes the same damaged bytes on every run, so a failure can be repeated.
    std::mt19937 random(7);
    for (const QByteArray& seed : seeds) {
        // Runs from the empty buffer to the whole file, both included.
        for (qsizetype n = 0; n <= seed.size(); ++n) {
            // A copy of exactly n bytes, so a read past them is a read past the allocation.
            const QByteArray prefix(seed.constData(), n);
            const auto dpi = dpiOf(prefix);
            EXPECT_TRUE(!dpi || *dpi > 0);
        }
        for (int i = 0; i < 5000; ++i) {
            QByteArray bytes = seed;
            for (int e = 0; e < 3; ++e)
                bytes[qsizetype(random() % bytes.size())] = char(random());
            const auto dpi = dpiOf(QByteArray(bytes.constData(), bytes.size()));
            // Infinity would pass the test for being above zero, and an overwritten byte can turn
            // a denominator of 1 into 0, so finiteness is checked separately.
            EXPECT_TRUE(!dpi || (*dpi > 0 && std::isfinite(*dpi)));
        }
    }
}

} // namespace
