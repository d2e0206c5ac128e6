#include "Media/ImageMetadataService.h"
#include "support/FaultMount.h"
#include "support/ImageFixtures.h"

#include <QFileInfo>
#include <QTemporaryDir>
#include <QtEndian>

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <random>
#include <thread>
#include <sys/resource.h>
#include <sys/stat.h>

using namespace ImageFixtures;

namespace {

// A little-endian TIFF of 64-bit floating-point RGB samples in 0..1, uncompressed, in one strip per
// plane (planar) or one interleaved strip, with `pages` images one after another, as scientific tools
// write them. Sample (x, y, band) of every page is value(x, y, band).
QByteArray doubleTiff(int width, int height, bool planar, int pages, double (*value)(int, int, int))
{
    QByteArray out("II*\0\0\0\0\0", 8);
    auto u16 = [](QByteArray& b, quint16 v) { b.append(char(v & 0xFF)).append(char(v >> 8)); };
    auto u32 = [&](QByteArray& b, quint32 v) { u16(b, quint16(v & 0xFFFF)); u16(b, quint16(v >> 16)); };
    auto patch32 = [](QByteArray& b, qsizetype at, quint32 v) { qToLittleEndian(v, b.data() + at); };
    qsizetype link = 4; // where the offset of the next directory goes
    const quint32 plane = quint32(width) * quint32(height) * 8;
    for (int page = 0; page < pages; ++page) {
        // The pixels, then three shorts of 64 and three of 3, the strip offsets and byte counts.
        const quint32 pixels = quint32(out.size());
        for (int p = 0; p < (planar ? 3 : 1); ++p)
            for (int y = 0; y < height; ++y)
                for (int x = 0; x < width; ++x)
                    for (int b = planar ? p : 0; b < (planar ? p + 1 : 3); ++b) {
                        const double v = value(x, y, b);
                        char bytes[8];
                        std::memcpy(bytes, &v, 8);
                        out.append(bytes, 8);
                    }
        const quint32 bits = quint32(out.size());
        for (int i = 0; i < 3; ++i)
            u16(out, 64);
        const quint32 formats = quint32(out.size());
        for (int i = 0; i < 3; ++i)
            u16(out, 3);
        const quint32 offsets = quint32(out.size());
        for (int p = 0; p < 3; ++p)
            u32(out, pixels + quint32(p) * plane);
        const quint32 counts = quint32(out.size());
        for (int p = 0; p < 3; ++p)
            u32(out, plane);
        if (out.size() % 2)
            out.append('\0');
        patch32(out, link, quint32(out.size()));
        const int strips = planar ? 3 : 1;
        const struct {
            quint16 tag, type;
            quint32 count, value;
        } entries[] = {
            {256, 4, 1, quint32(width)}, {257, 4, 1, quint32(height)}, {258, 3, 3, bits}, {259, 3, 1, 1},
            {262, 3, 1, 2}, {273, 4, quint32(strips), strips == 1 ? pixels : offsets}, {277, 3, 1, 3},
            {278, 4, 1, quint32(height)}, {279, 4, quint32(strips), strips == 1 ? plane * 3 : counts},
            {284, 3, 1, planar ? 2u : 1u}, {339, 3, 3, formats},
        };
        u16(out, quint16(std::size(entries)));
        for (const auto& e : entries) {
            u16(out, e.tag);
            u16(out, e.type);
            u32(out, e.count);
            u32(out, e.value);
        }
        link = out.size();
        u32(out, 0);
    }
    return out;
}

// Every fixture of this file, made once for the whole suite.
class ImageMetadataServiceTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        dir_ = new QTemporaryDir;
        ASSERT_TRUE(dir_->isValid());
        struct Step {
            QString program;
            QStringList args;
        };
        const QString c = kConvert;
        const QList<Step> steps{
            {c, {"-size", "640x480", "gradient:red-blue", f("photo.jpg")}},
            {c, {"-size", "32x16", "xc:red", "png:" + f("disguised.jpg")}},
            {c, {"-size", "32x16", "gradient:red-blue", f("base.png")}},
            {kVips, {"icc_transform", f("base.png"), f("srgb.png"), "srgb"}},
            {kVips, {"icc_transform", f("base.png"), f("p3.png"), "p3"}},
            {c, {"-size", "32x16", "gradient:", "-colorspace", "Gray", f("gray.png")}},
            {c, {"-size", "32x16", "xc:red", "-colorspace", "CMYK", f("cmyk.jpg")}},
            {c, {"-size", "32x16", "gradient:red-blue", "-depth", "16", "png48:" + f("deep.png")}},
            {c, {"-size", "32x16", "xc:rgba(255,0,0,0.5)", "png32:" + f("rgba.png")}},
            {c, {"-size", "16x16", "xc:red", "-units", "PixelsPerInch", "-density", "72.4", "-depth", "8", f("low.tif")}},
            {c, {"-size", "16x16", "xc:red", "-units", "PixelsPerInch", "-density", "299.5", "-depth", "8", f("high.tif")}},
            {c, {"-size", "16x16", "xc:red", "-units", "PixelsPerCentimeter", "-density", "118.11", f("cm.png")}},
            {c, {"-size", "16x16", "xc:red", "-strip", f("nophys.png")}},
            {c, {"-size", "16x16", "xc:red", "-strip", "-units", "Undefined", "-density", "3x3", f("jfif0.jpg")}},
            {c, {"-size", "16x16", "xc:red", "-units", "PixelsPerInch", "-density", "300", f("jfif300.jpg")}},
            {c, {"-size", "4000x3000", "gradient:red-blue", "-quality", "70", f("rotated.jpg")}},
            {kExiftool, {"-q", "-n", "-Orientation=6", "-overwrite_original", f("rotated.jpg")}},
            {c, {"-size", "64x48", "gradient:red-blue", f("small.png")}},
            {kVips, {"copy", f("base.png"), f("photo.heic")}},
            {kVips, {"copy", f("base.png"), f("photo.avif")}},
            {kVips, {"copy", f("base.png"), f("photo.jxl")}},
            {kVips, {"copy", f("base.png"), f("photo.jp2")}},
            {kVips, {"copy", f("base.png"), f("photo.webp")}},
            {c, {f("base.png"), f("photo.gif")}},
            {kVips, {"colourspace", f("base.png"), f("lab.tif"), "lab"}},
            {kVips, {"colourspace", f("base.png"), f("xyz.tif"), "xyz"}},
            {c, {f("base.png"), "bmp:" + f("bitmap.png")}},
            {c, {f("base.png"), "ppm:" + f("pixmap.png")}},
            {c, {"-size", "32x16", "pattern:checkerboard", "-colorspace", "Gray", "-depth", "1", "-define",
                 "png:bit-depth=1", "-define", "png:color-type=0", f("gray1.png")}},
            {c, {"-size", "32x16", "pattern:checkerboard", "-type", "bilevel", "-depth", "1", f("bilevel.tif")}},
            {c, {"-size", "32x16", "gradient:red-blue", "-depth", "16", f("deep.tif")}},
            {c, {"-size", "64x8", "xc:red", "-colors", "4", "-define", "png:bit-depth=2", "-define",
                 "png:color-type=3", f("palette2.png")}},
            {c, {"-size", "32x16", "gradient:red-blue", "-define", "quantum:format=floating-point", "-depth", "64", "-compress", "zip",
                 f("double.tif")}},
            // JFIF says 94 dpi, EXIF 96: as some desktop themes' photos are made.
            {c, {"-size", "16x16", "xc:red", "-units", "PixelsPerInch", "-density", "94", f("jfif94.jpg")}},
            {kExiftool, {"-q", "-n", "-EXIF:XResolution=96", "-EXIF:YResolution=96", "-EXIF:ResolutionUnit=2",
                         "-overwrite_original", f("jfif94.jpg")}},
            {c, {"-size", "2000x1500", "gradient:red-blue", f("large.png")}},
            {kVips, {"copy", f("large.png"), f("large.jp2")}},
        };
        for (const Step& s : steps) {
            bool ok = false;
            run(s.program, s.args, &ok);
            ASSERT_TRUE(ok) << qPrintable(s.program) << " " << qPrintable(s.args.join(u' '));
        }
        ASSERT_TRUE(writeFile(f("planar.tif"), doubleTiff(10, 10, true, 2, [](int x, int y, int b) {
                                  return b == 0 ? x / 9.0 : b == 1 ? y / 9.0 : 0.5;
                              })));
        ASSERT_TRUE(writeFile(f("empty.jpg"), {}));
        ASSERT_TRUE(writeFile(f("cut.jpg"), readFile(f("photo.jpg")).left(100)));
        ASSERT_TRUE(writeFile(f("drawing.png"),
                              "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"40\" height=\"20\">"
                              "<rect width=\"40\" height=\"20\" fill=\"red\"/></svg>"));
        ASSERT_TRUE(writeFile(f("numbers.png"), "2 2\n1 2\n3 4\n"));
        ASSERT_EQ(::mkfifo(QFile::encodeName(f("pipe.png")).constData(), 0600), 0);
    }
    static void TearDownTestSuite()
    {
        delete dir_;
        dir_ = nullptr;
    }

    // Valid only between the suite's setup and teardown, because it dereferences dir_.
    static QString f(const QString& name) { return dir_->filePath(name); }

    ImageMetadataService service;
    // Static because the setup runs before any fixture object exists, while each test gets a
    // fixture and a service of its own.
    static inline QTemporaryDir* dir_ = nullptr;
};

TEST_F(ImageMetadataServiceTest, ReadsWhatEachFileHolds)
{
    struct Case {
        const char* file;
        int width, height;
        const char* format;
        std::optional<QString> colorSpace;
        std::optional<int> bitDepth;
        std::optional<int> dpi;
        bool alpha;
    };
    const Case cases[] = {
        {"photo.jpg", 640, 480, "JPEG", "RGB", 8, std::nullopt, false},
        {"disguised.jpg", 32, 16, "PNG", "RGB", 8, std::nullopt, false},
        {"gray.png", 32, 16, "PNG", "Gray", 4, std::nullopt, false}, // 16 levels: ImageMagick stores 4 bits
        {"cmyk.jpg", 32, 16, "JPEG", "CMYK", 8, std::nullopt, false},
        {"deep.png", 32, 16, "PNG", "RGB", 16, std::nullopt, false},
        {"rgba.png", 32, 16, "PNG", "RGB", 8, std::nullopt, true},
        {"low.tif", 16, 16, "TIFF", "RGB", 8, 72, false},
        {"high.tif", 16, 16, "TIFF", "RGB", 8, 300, false},
        {"cm.png", 16, 16, "PNG", "RGB", 8, 300, false},
        {"nophys.png", 16, 16, "PNG", "RGB", 8, std::nullopt, false},
        {"jfif0.jpg", 16, 16, "JPEG", "RGB", 8, std::nullopt, false},
        {"jfif300.jpg", 16, 16, "JPEG", "RGB", 8, 300, false},
        {"rotated.jpg", 4000, 3000, "JPEG", "RGB", 8, std::nullopt, false},
        {"photo.heic", 32, 16, "HEIC", "RGB", 8, 72, false}, // vips writes 72 dpi into EXIF
        {"photo.avif", 32, 16, "AVIF", "RGB", 8, 72, false}, // vips writes 72 dpi into EXIF
        {"photo.jxl", 32, 16, "JXL", "RGB_D65_SRG_Rel_SRG", 8, std::nullopt, false}, // libjxl's own profile
        {"photo.jp2", 32, 16, "JP2", "RGB", 8, std::nullopt, false},
        {"photo.webp", 32, 16, "WEBP", "RGB", 8, 72, false}, // vips writes 72 dpi into EXIF
        {"photo.gif", 32, 16, "GIF", "RGB", 8, std::nullopt, false},
        {"lab.tif", 32, 16, "TIFF", "Lab", 32, 72, false}, // floats; vips records 72 dpi in centimetres
        // No profile, no model we name; libvips stores XYZ as 16-bit integers and decodes them to floats.
        {"xyz.tif", 32, 16, "TIFF", std::nullopt, 16, 72, false},
        // The file's own bits per sample, not the 8 the decoder widens them to; a palette's colours
        // have 8 bits per sample whatever the size of the index.
        {"gray1.png", 32, 16, "PNG", "Gray", 1, std::nullopt, false},
        {"palette2.png", 64, 8, "PNG", "RGB", 8, std::nullopt, false},
        {"bilevel.tif", 32, 16, "TIFF", "Gray", 1, std::nullopt, false},
        {"deep.tif", 32, 16, "TIFF", "RGB", 16, std::nullopt, false},
        // 64-bit floating point, which libvips refuses: interleaved, and planar with two pages.
        {"double.tif", 32, 16, "TIFF", "RGB", 64, std::nullopt, false},
        {"planar.tif", 10, 10, "TIFF", "RGB", 64, std::nullopt, false},
        {"jfif94.jpg", 16, 16, "JPEG", "RGB", 8, 96, false}, // EXIF first
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const auto info = service.read(f(c.file));
        ASSERT_TRUE(info.has_value());
        EXPECT_EQ(info->name, QString::fromLatin1(c.file));
        EXPECT_EQ(info->pixelWidth, c.width);
        EXPECT_EQ(info->pixelHeight, c.height);
        EXPECT_EQ(info->format, QString::fromLatin1(c.format));
        EXPECT_EQ(info->byteSize, QFileInfo(f(c.file)).size());
        EXPECT_EQ(info->colorSpace, c.colorSpace);
        EXPECT_EQ(info->bitDepth, c.bitDepth);
        EXPECT_EQ(info->dpi, c.dpi);
        EXPECT_EQ(info->hasAlpha, c.alpha);
    }
}

TEST_F(ImageMetadataServiceTest, ProfileDescriptionIsTheColorSpace)
{
    for (const char* file : {"srgb.png", "p3.png"}) {
        SCOPED_TRACE(file);
        // The expected text is read from the file by a second tool, so the test does not depend on
        // how a given profile words its description.
        const QString expected = exifValue(f(file), QStringLiteral("ProfileDescription"));
        ASSERT_FALSE(expected.isEmpty());
        const auto info = service.read(f(file));
        ASSERT_TRUE(info.has_value());
        EXPECT_EQ(info->colorSpace, expected);
    }
    // Guards against one fixed answer for every file that carries a profile.
    EXPECT_NE(service.read(f("srgb.png"))->colorSpace, service.read(f("p3.png"))->colorSpace);
}

TEST_F(ImageMetadataServiceTest, RefusesWhatIsNotAnImageWeRead)
{
    // Empty, truncated, a FIFO (which must not block), and content for loaders that stay blocked:
    // SVG, ImageMagick's formats, netpbm, a text matrix — each under an image name.
    for (const char* file : {"empty.jpg", "cut.jpg", "pipe.png", "drawing.png", "bitmap.png", "pixmap.png",
                             "numbers.png", "missing.png"}) {
        SCOPED_TRACE(file);
        // Both entry points are tried, because a caller may ask for a thumbnail without having
        // read the record first.
        EXPECT_FALSE(service.read(f(file)).has_value());
        EXPECT_TRUE(service.thumbnail(f(file), 240).isNull());
    }
}

TEST_F(ImageMetadataServiceTest, ThumbnailsAreUprightSrgbAndNeverEnlarged)
{
    struct Case {
        const char* file;
        int maxPixel;
        QSize size;
    };
    const Case cases[] = {
        {"rotated.jpg", 240, {180, 240}}, // stored 4000 × 3000, orientation 6
        {"rotated.jpg", 64, {48, 64}},
        {"small.png", 240, {64, 48}},
        {"photo.jpg", 64, {64, 48}},
        {"cmyk.jpg", 240, {32, 16}},
        {"deep.png", 16, {16, 8}},
        {"gray.png", 240, {32, 16}},
        {"p3.png", 240, {32, 16}},
        {"photo.heic", 240, {32, 16}},
        {"photo.jxl", 240, {32, 16}},
        {"lab.tif", 240, {32, 16}},
        // Shrunk from the full picture, not handed back at the size of a small resolution level.
        {"large.jp2", 240, {240, 180}},
        {"large.jp2", 64, {64, 48}},
        {"double.tif", 240, {32, 16}},
        {"double.tif", 8, {8, 4}},
        {"planar.tif", 240, {10, 10}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const QImage image = service.thumbnail(f(c.file), c.maxPixel);
        ASSERT_FALSE(image.isNull());
        EXPECT_EQ(image.size(), c.size);
        EXPECT_EQ(image.depth() / (image.hasAlphaChannel() ? 4 : 3), 8);
    }
    // The stored gradient runs red (top) to blue (bottom); turned a quarter clockwise, red is on the right.
    const QImage upright = service.thumbnail(f("rotated.jpg"), 240);
    EXPECT_GT(upright.pixelColor(upright.width() - 3, 120).red(), 200);
    EXPECT_GT(upright.pixelColor(2, 120).blue(), 200);
    const QImage cmyk = service.thumbnail(f("cmyk.jpg"), 240);
    const QColor red = cmyk.pixelColor(4, 4);
    EXPECT_GT(red.red(), 200);
    EXPECT_LT(red.green(), 60);
    EXPECT_TRUE(service.thumbnail(f("rgba.png"), 240).hasAlphaChannel());
    // A JPEG 2000 thumbnail is as sharp as one of the same picture from a PNG.
    const QImage fromJp2 = service.thumbnail(f("large.jp2"), 240);
    const QImage fromPng = service.thumbnail(f("large.png"), 240);
    ASSERT_EQ(fromJp2.size(), fromPng.size());
    for (int y = 0; y < fromPng.height(); y += 7) {
        SCOPED_TRACE(y);
        EXPECT_NEAR(fromJp2.pixelColor(120, y).blue(), fromPng.pixelColor(120, y).blue(), 6);
    }
    // Floating-point samples run from 0 to 1: red grows to the right, green downwards, blue is half.
    const QImage planar = service.thumbnail(f("planar.tif"), 240);
    EXPECT_EQ(planar.pixelColor(0, 0), QColor(0, 0, 128));
    EXPECT_EQ(planar.pixelColor(9, 9), QColor(255, 255, 128));
    const QImage interleaved = service.thumbnail(f("double.tif"), 240);
    EXPECT_GT(interleaved.pixelColor(16, 0).red(), 240);
    EXPECT_GT(interleaved.pixelColor(16, 15).blue(), 240);
    EXPECT_TRUE(service.thumbnail(f("photo.jpg"), 0).isNull());
}

// The recents render on workers while the main thread reads.
TEST_F(ImageMetadataServiceTest, ReadsAndThumbnailsFromManyThreadsAtOnce)
{
    // Atomic because all workers count into it; gtest checks stay on the main thread, after the
    // joins.
    std::atomic<int> good = 0;
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t) {
        // t is captured by value because the loop changes it while the workers run. Odd workers
        // take the JPEG and even ones the HEIC, so two decoders run side by side on one shared
        // service.
        threads.emplace_back([&, t] {
            const QString file = f(t % 2 ? "photo.jpg" : "photo.heic");
            for (int i = 0; i < 10; ++i) {
                if (service.read(file) && !service.thumbnail(file, 64).isNull())
                    ++good;
            }
        });
    }
    for (std::thread& t : threads)
        t.join();
    // 8 threads times 10 rounds; a single failed read or thumbnail makes the total fall short.
    EXPECT_EQ(good, 80);
}

// A PNG whose header claims 400 million pixels: the header reads, but it is never a quick thumbnail
// and none is made, so such a file cannot hold a worker for minutes.
TEST_F(ImageMetadataServiceTest, NoThumbnailOfAnEnormousImage)
{
    const QByteArray ihdr = be32(20001) + be32(20001) + QByteArray("\x08\x00\x00\x00\x00", 5);
    const QByteArray bytes = QByteArray("\x89PNG\r\n\x1a\n", 8) + chunk("IHDR", ihdr)
        + chunk("IDAT", QByteArray("\x78\x9c\x03\x00\x00\x00\x00\x01", 8)) + chunk("IEND", {});
    ASSERT_TRUE(writeFile(f("huge.png"), bytes));
    const auto info = service.read(f("huge.png"));
    ASSERT_TRUE(info.has_value());
    EXPECT_EQ(info->pixelWidth, 20001);
    EXPECT_FALSE(service.thumbnailIsQuick(*info, 240));
    EXPECT_TRUE(service.thumbnail(f("huge.png"), 240).isNull());
}

TEST_F(ImageMetadataServiceTest, NoThumbnailOfAStripOfMillionsOfRows)
{
    // One grey pixel a row; zlib squeezes a million rows into a couple of kilobytes.
    const auto strip = [](int rows) {
        const QByteArray ihdr = be32(1) + be32(quint32(rows)) + QByteArray("\x08\x00\x00\x00\x00", 5);
        const QByteArray data = qCompress(QByteArray(qsizetype(rows) * 2, '\0'), 9).mid(4); // zlib, no size prefix
        return QByteArray("\x89PNG\r\n\x1a\n", 8) + chunk("IHDR", ihdr) + chunk("IDAT", data) + chunk("IEND", {});
    };
    ASSERT_TRUE(writeFile(f("strip.png"), strip(1000)));
    ASSERT_TRUE(writeFile(f("long-strip.png"), strip(1'000'001)));
    EXPECT_EQ(service.thumbnail(f("strip.png"), 64).height(), 64);
    const auto info = service.read(f("long-strip.png"));
    ASSERT_TRUE(info.has_value());
    EXPECT_EQ(info->pixelHeight, 1'000'001);
    EXPECT_FALSE(service.thumbnailIsQuick(*info, 64));
    EXPECT_TRUE(service.thumbnail(f("long-strip.png"), 64).isNull());
}

TEST_F(ImageMetadataServiceTest, AMetadataChunkIsNeverTakenAtItsDeclaredLength)
{
    const QByteArray signature("\x89PNG\r\n\x1a\n", 8);
    const QByteArray head = signature + chunk("IHDR", be32(8) + be32(8) + QByteArray("\x08\x00\x00\x00\x00", 5));
    const QByteArray pixels = chunk("IDAT", QByteArray("\x78\xda\x63\x60\xa0\x0e\x00\x00\x00\x48\x00\x01", 12))
        + chunk("IEND", {});
    // A text chunk of 1 MB is kept; one declaring 2 GB in a file of a few bytes is refused, and so is one
    // of 60 MB that really is there (its bytes holes in a sparse file).
    ASSERT_TRUE(writeFile(f("text.png"), head + chunk("tEXt", "Comment\0" + QByteArray(1 << 20, 'a')) + pixels));
    ASSERT_TRUE(writeFile(f("claims.png"), head + be32(0x7FFFFFF0) + "tEXt" + QByteArray(20, 'x')));
    {
        QFile sparse(f("sparse.png"));
        ASSERT_TRUE(sparse.open(QIODevice::WriteOnly));
        const quint32 length = 60u * 1024 * 1024;
        sparse.write(head + be32(length) + "tEXt" + "Comment");
        ASSERT_TRUE(sparse.seek(head.size() + 8 + length + 4));
        sparse.write(pixels);
    }
    EXPECT_TRUE(service.read(f("text.png")).has_value());
    EXPECT_FALSE(service.thumbnail(f("text.png"), 64).isNull());
    const long before = peakMegabytes();
    for (const char* name : {"claims.png", "sparse.png"}) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(service.read(f(QString::fromLatin1(name))).has_value());
        EXPECT_TRUE(service.thumbnail(f(QString::fromLatin1(name)), 64).isNull());
    }
    EXPECT_LT(peakMegabytes() - before, 40);
}

// Within the pixel budget, yet decoded whole: a GIF's canvas of 20000 × 20000 from 35 bytes is 1.6 GB
// a decode. Its header reads; no thumbnail is made, and nothing of the canvas is allocated.
TEST_F(ImageMetadataServiceTest, NoWholeDecodeOfAnEnormousCanvas)
{
    ASSERT_TRUE(writeFile(f("canvas.gif"), canvasGif(20000, 20000)));
    ASSERT_TRUE(writeFile(f("small.gif"), canvasGif(64, 48)));
    const long before = peakMegabytes();
    const auto info = service.read(f("canvas.gif"));
    ASSERT_TRUE(info.has_value());
    EXPECT_EQ(info->pixelWidth, 20000);
    EXPECT_FALSE(service.thumbnailIsQuick(*info, 64));
    EXPECT_TRUE(service.thumbnail(f("canvas.gif"), 64).isNull());
    EXPECT_LT(peakMegabytes() - before, 100);
    EXPECT_EQ(service.thumbnail(f("small.gif"), 64).size(), QSize(64, 48));
}

TEST_F(ImageMetadataServiceTest, AFloatingPointTiffClaimingEndlessRowsIsRefusedUnread)
{
    // The planar fixture with its width claimed as 20 million: a row of one plane would be 160 MB.
    QByteArray bytes = readFile(f("planar.tif"));
    const quint32 directory = qFromLittleEndian<quint32>(bytes.constData() + 4);
    ASSERT_EQ(qFromLittleEndian<quint16>(bytes.constData() + directory + 2), 256); // ImageWidth comes first
    qToLittleEndian<quint32>(20'000'000, bytes.data() + directory + 2 + 8);
    ASSERT_TRUE(writeFile(f("endless.tif"), bytes));
    const long before = peakMegabytes();
    const auto info = service.read(f("endless.tif"));
    ASSERT_TRUE(info.has_value());
    EXPECT_EQ(info->pixelWidth, 20'000'000);
    EXPECT_TRUE(service.thumbnail(f("endless.tif"), 64).isNull());
    EXPECT_LT(peakMegabytes() - before, 100);
}

// Text chunks are never inflated: a megabyte of zTXt or iTXt can hold a gigabyte, all of it taken
// into memory (as the image's metadata) before the pixels, on the thread that asked for a read.
TEST_F(ImageMetadataServiceTest, TextChunksAreSkippedNotInflated)
{
    const QByteArray signature("\x89PNG\r\n\x1a\n", 8);
    const QByteArray ihdr = chunk("IHDR", be32(8) + be32(8) + QByteArray("\x08\x00\x00\x00\x00", 5));
    const QByteArray pixels = chunk("IDAT", QByteArray("\x78\xda\x63\x60\xa0\x0e\x00\x00\x00\x48\x00\x01", 12));
    const QByteArray inflating = zlibZeros(40 * 1024 * 1024);
    const QByteArray ztxt = chunk("zTXt", QByteArray("Comment\0\0", 9) + inflating);
    const QByteArray itxt = chunk("iTXt", QByteArray("Comment\0\1\0\0\0", 12) + inflating);
    ASSERT_LT(ztxt.size(), 1 << 20);
    ASSERT_TRUE(writeFile(f("ztxt.png"), signature + ihdr + ztxt + itxt + pixels + ztxt + chunk("IEND", {})));
    const long before = peakMegabytes();
    const auto info = service.read(f("ztxt.png"));
    ASSERT_TRUE(info.has_value());
    EXPECT_EQ(info->pixelWidth, 8);
    EXPECT_EQ(service.thumbnail(f("ztxt.png"), 64).size(), QSize(8, 8));
    EXPECT_LT(peakMegabytes() - before, 20);
}

TEST_F(ImageMetadataServiceTest, ThumbnailIsQuickWhenTheDecodeIsSmall)
{
    struct Case {
        const char* format;
        int width, height;
        qint64 megabytes;
        bool quick;
    };
    const Case cases[] = {
        {"JPEG", 6000, 4000, 3, true},    // decoded at 1/8
        {"JPEG", 6000, 4000, 10, false},  // still 10 MB to unpack
        {"WEBP", 6000, 4000, 2, true},    // decoded at the thumbnail's size
        {"PNG", 6000, 4000, 2, false},    // no shrink on load
        {"PNG", 10000, 10000, 1, false},
        {"PNG", 1920, 1080, 2, true},
        {"HEIC", 4032, 3024, 2, false},
        {"JPEG", 20000, 20000, 3, false}, // 1/8 still leaves 6 MP
        {"PNG", 1, 2999999, 1, false},     // few pixels, but millions of rows
        {"PNG", 100, 30000, 1, true},
        {"PNG", 2999999, 1, 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.format);
        ImageInfo info;
        info.format = QString::fromLatin1(c.format);
        info.pixelWidth = c.width;
        info.pixelHeight = c.height;
        info.byteSize = c.megabytes * 1024 * 1024;
        EXPECT_EQ(service.thumbnailIsQuick(info, 240), c.quick) << c.width << "x" << c.height;
    }
}

TEST_F(ImageMetadataServiceTest, SupportsGoesByTheNameOnly)
{
    // read() refuses this very file, since it holds SVG. A true answer here only means that the
    // name is worth trying; letter case does not matter, as the next check shows.
    EXPECT_TRUE(service.supports(f("drawing.png")));
    EXPECT_TRUE(service.supports(QStringLiteral("/nowhere/photo.HEIC")));
    EXPECT_FALSE(service.supports(QStringLiteral("/nowhere/notes.txt")));
    EXPECT_FALSE(service.supports(QStringLiteral("/nowhere/noextension")));
}

// A deterministic fuzz loop: mutations of small fixtures through read() and a few through thumbnail().
// Nothing may crash or hang; whatever is read must still be a sane record.
TEST_F(ImageMetadataServiceTest, DamagedFilesNeverCrashTheReader)
{
    QList<QByteArray> seeds;
    for (const char* file : {"photo.jpg", "jfif300.jpg", "cm.png", "high.tif", "photo.webp", "photo.gif",
                             "photo.heic", "rgba.png", "cmyk.jpg", "photo.jp2", "double.tif", "planar.tif"})
        seeds.append(readFile(f(file)));
    seeds[0] = readFile(f("small.png"));
    std::mt19937 random(20261219);
    const QString target = f("fuzz.bin");
    int readable = 0;
    for (int i = 0; i < 3000; ++i) {
        QByteArray bytes = seeds[int(random() % seeds.size())];
        const int edits = 1 + int(random() % 8);
        for (int e = 0; e < edits && !bytes.isEmpty(); ++e) {
            const qsizetype at = qsizetype(random() % bytes.size());
            switch (random() % 5) {
            case 0: bytes[at] = char(random()); break;                       // one byte
            case 1: bytes[at] = char(0xFF); break;                           // a marker or a huge length
            case 2: bytes.truncate(at); break;                               // cut short
            case 3: bytes.insert(at, QByteArray(int(random() % 16), char(random()))); break;
            case 4: bytes[at] = char(bytes[at] ^ (1 << (random() % 8))); break;
            }
        }
        ASSERT_TRUE(writeFile(target, bytes));
        if (const auto info = service.read(target)) {
            ++readable;
            EXPECT_GE(info->pixelWidth, 1);
            EXPECT_GE(info->pixelHeight, 1);
        }
        if (i % 20 == 0) {
            const QImage thumb = service.thumbnail(target, 64);
            EXPECT_TRUE(thumb.isNull() || std::max(thumb.width(), thumb.height()) <= 64);
        }
    }
    EXPECT_GT(readable, 0);
}

// Files on a disk that fails: every read an error, or the share gone once the file is open. Each is
// no image and no thumbnail, never a signal (a mapped read of a failing page is a SIGBUS) nor an abort.
TEST_F(ImageMetadataServiceTest, AFailingDiskGivesNoImageAndNoThumbnail)
{
    FaultMount disk;
    QStringList names;
    for (const char* fixture : {"photo.gif", "photo.webp", "base.png", "photo.jpg", "high.tif", "photo.heic"}) {
        for (const char* fault : {"eio", "gone"}) {
            const QFileInfo info(QString::fromLatin1(fixture));
            const QString name = QStringLiteral("%1.%2.%3").arg(info.baseName(), fault, info.suffix());
            ASSERT_TRUE(QFile::copy(f(info.fileName()), disk.source() + '/' + name));
            names.append(name);
        }
    }
    if (const QString why = disk.mount(); !why.isEmpty())
        GTEST_SKIP() << qPrintable(why);
    for (const QString& name : names) {
        SCOPED_TRACE(qPrintable(name));
        EXPECT_FALSE(service.read(disk.path(name)).has_value());
        EXPECT_TRUE(service.thumbnail(disk.path(name), 64).isNull());
    }
}

} // namespace
