/*
 * These tests check how a thumbnail is obtained for each kind of file, and what happens when that
 * fails. The fixture makes small red source files in a temporary folder, so a reddish centre pixel
 * shows that the picture came from the file itself. The thumbnailer starts a separate render
 * program given by path; tests swap in shell scripts to imitate one that crashes, hangs or answers
 * with rubbish. Others check the desktop's thumbnail cache, memory use in this process, and the
 * limits the real render program puts on itself.
 */
#include "Media/FileThumbnailer.h"
#include "Media/ImageMetadataService.h"
#include "support/ImageFixtures.h"
#include "support/TestAudio.h"

#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QPdfWriter>
#include <QProcess>
#include <QTemporaryDir>
#include <QUrl>

#include <gtest/gtest.h>


namespace {
const ImageMetadataService kImages;
}

namespace {

// Each test gets its own folder, removed afterwards. `thumbnailer` is initialised from `renderer`,
// so `renderer` has to stay declared above it.
class FileThumbnailerTest : public ::testing::Test {
protected:
    QString path(const QString& name) const { return dir.filePath(name); }
    QString write(const QString& name, const QByteArray& bytes)
    {
        QFile f(path(name));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return path(name);
    }
    // The default 400 by 200 is larger than the 120 the tests ask for, so the result has to be
    // scaled down.
    QString png(const QString& name, QColor color, QSize size = {400, 200})
    {
        QImage image(size, QImage::Format_RGB32);
        image.fill(color);
        EXPECT_TRUE(image.save(path(name), "PNG"));
        return path(name);
    }
    QString pdf(const QString& name)
    {
        QPdfWriter writer(path(name));
        writer.setPageSize(QPageSize(QPageSize::A6));
        QPainter p(&writer);
        p.fillRect(QRect(0, 0, writer.width(), writer.height()), Qt::red);
        // Ending the painter completes the document; until then the file is not a whole PDF.
        p.end();
        return path(name);
    }
    // A render program of the test's own making, for the failures a hostile document can cause.
    QString script(const QString& name, const QByteArray& body)
    {
        // The file is closed by the time write returns. Linux refuses to execute a file that is
        // still open for writing, so the order matters.
        const QString p = write(name, "#!/bin/sh\n" + body + "\n");
        QFile::setPermissions(p, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        return p;
    }
    // Looks at the centre only, away from edges blended by scaling. The limits are loose because
    // video stores colour lossily and pure red does not come back as exactly 255, 0, 0.
    static bool reddish(const QImage& image)
    {
        const QColor c = image.pixelColor(image.width() / 2, image.height() / 2);
        return c.red() > 200 && c.green() < 60 && c.blue() < 60;
    }

    QTemporaryDir dir;
    QString renderer = QStringLiteral(QB_BINARY_DIR "/quillbay-thumbnail");
    FileThumbnailer thumbnailer{kImages, renderer};
};

} // namespace

TEST_F(FileThumbnailerTest, EachKindHasItsSource)
{
    const QString svg = write("drawing.svg", R"(<svg xmlns="http://www.w3.org/2000/svg" width="300" height="150">)"
                                             R"(<rect width="300" height="150" fill="#ff0000"/></svg>)");
    const QString mp4 = path("clip.mp4");
    ASSERT_TRUE(TestAudio::ffmpeg({"-f", "lavfi", "-i", "color=c=red:s=320x180:d=3", "-pix_fmt", "yuv420p", mp4}));
    const QString cover = png("cover.png", Qt::red, {200, 200});
    const QString gif = path("red.gif");
    ASSERT_TRUE(ImageFixtures::writeFile(gif, ImageFixtures::canvasGif(1, 1)));
    const QString mp3 = path("song.mp3");
    // The cover is stored as an attached picture, the way music files carry one, not as a video
    // track to play.
    ASSERT_TRUE(TestAudio::ffmpeg({"-f", "lavfi", "-i", "sine=d=1", "-i", cover, "-map", "0", "-map", "1", "-c:v", "png",
                        "-disposition:v", "attached_pic", "-id3v2_version", "3", mp3}));
    // The last two rows are files that must give no picture: plain text, and a path where nothing
    // exists.
    const struct {
        QString path;
        bool made;
    } cases[] = {
        {png("photo.png", Qt::red), true},
        {pdf("doc.pdf"), true},
        {svg, true},
        {gif, true},
        {mp4, true},
        {mp3, true},
        {write("notes.txt", "hello"), false},
        {path("missing.png"), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(QFileInfo(c.path).fileName().toStdString());
        const QImage image = thumbnailer.thumbnail(c.path, 120);
        EXPECT_EQ(!image.isNull(), c.made);
        if (image.isNull())
            continue;
        // The size bounds the longer side, so both dimensions have to fit.
        EXPECT_LE(std::max(image.width(), image.height()), 120);
        EXPECT_TRUE(reddish(image));
    }
}

TEST_F(FileThumbnailerTest, TheDesktopCacheIsUsedOnlyWhenItMatchesTheFile)
{
    const QString photo = png("photo.png", Qt::red);
    const QString cache = path("cache");
    // The entry's name is the MD5 of the file's encoded URL, so moving or renaming the file leads
    // to another entry.
    const QString entry = FileThumbnailer::cacheFiles(photo, cache).first();
    EXPECT_TRUE(entry.endsWith(
        QString::fromLatin1(QCryptographicHash::hash(QUrl::fromLocalFile(photo).toEncoded(), QCryptographicHash::Md5).toHex()) +
        ".png"));
    EXPECT_TRUE(entry.contains("/thumbnails/large/"));
    QDir().mkpath(QFileInfo(entry).absolutePath());
    // The cached picture is green while the photo is red, so the colour tells which one was
    // returned. An ASSERT inside the lambda leaves only the lambda, not the test.
    auto storeText = [&](const QByteArray& uri, const QString& mtime) {
        QImage cached(256, 128, QImage::Format_RGB32);
        cached.fill(Qt::green);
        cached.setText("Thumb::URI", QString::fromUtf8(uri));
        cached.setText("Thumb::MTime", mtime);
        ASSERT_TRUE(cached.save(entry, "PNG"));
    };
    auto store = [&](const QByteArray& uri, qint64 mtime) { storeText(uri, QString::number(mtime)); };
    const qint64 mtime = QFileInfo(photo).lastModified().toSecsSinceEpoch();
    // A matching entry must be accepted first; otherwise the refusals below could come from an
    // entry that was never found.
    store(FileThumbnailer::cacheUri(photo), mtime);
    const QImage hit = FileThumbnailer::fromCache(photo, cache);
    ASSERT_FALSE(hit.isNull());
    EXPECT_EQ(hit.pixelColor(10, 10), QColor(Qt::green));

    store(FileThumbnailer::cacheUri(photo), mtime - 60); // the file changed since
    EXPECT_TRUE(FileThumbnailer::fromCache(photo, cache).isNull());
    // The time matches but the URI names another file, so the file name of the entry alone is not
    // enough.
    store("file:///somewhere/else.png", mtime);
    EXPECT_TRUE(FileThumbnailer::fromCache(photo, cache).isNull());

    // The time as other thumbnailers write it: with a fraction, the whole seconds decide.
    const QString s = QString::number(mtime);
    // The whole seconds must equal the file's time, with at most a dot and digits after them. For
    // a file time of 1000, "1000.891082" is used, but "999.999999" is not, as nothing is rounded
    // up. A leading space, an exponent or a stray letter makes the text no time at all, even where
    // a lenient number parser would accept it.
    const struct {
        QString text;
        bool used;
    } times[] = {
        {s + ".891082", true},  {s + ".0", true},         {s + ".", true},
        {QString::number(mtime - 1) + ".999999", false},  {s + ".5x", false},
        {" " + s, false},       {s + "e0", false},        {"." + s, false},
    };
    for (const auto& t : times) {
        SCOPED_TRACE(t.text.toStdString());
        storeText(FileThumbnailer::cacheUri(photo), t.text);
        EXPECT_EQ(!FileThumbnailer::fromCache(photo, cache).isNull(), t.used);
    }
}

TEST_F(FileThumbnailerTest, ARendererThatCrashesOrHangsGivesNone)
{
    const QString doc = pdf("doc.pdf");
    QElapsedTimer timer;

    // The shell kills itself, so the program ends by a signal and not by an exit code.
    FileThumbnailer crashing(kImages, script("crash.sh", "kill -SEGV $$"));
    timer.start();
    EXPECT_TRUE(crashing.thumbnail(doc, 120).isNull());
    // A crash has to be noticed when it happens, not by waiting out the time limit.
    EXPECT_LT(timer.elapsed(), FileThumbnailer::kRenderTimeoutMs);

    // This one exits normally, so success is not enough: the output must also decode as a picture.
    FileThumbnailer garbage(kImages, script("garbage.sh", "echo not-a-png"));
    EXPECT_TRUE(garbage.thumbnail(doc, 120).isNull());

    // exec puts sleep in the shell's place, so ending the started process ends the sleep too, and
    // no child keeps its output open.
    FileThumbnailer hanging(kImages, script("hang.sh", "exec sleep 60"));
    timer.restart();
    EXPECT_TRUE(hanging.thumbnail(doc, 120).isNull());
    // The extra two seconds leave room for stopping the process on a busy machine, while staying
    // far below the 60 the script would take.
    EXPECT_LT(timer.elapsed(), FileThumbnailer::kRenderTimeoutMs + 2000);

    // The render program takes the path as an argument only: a name that looks like an option is a file.
    const QString dashed = pdf("-o.pdf");
    EXPECT_FALSE(thumbnailer.thumbnail(dashed, 120).isNull());
}


// A sound has no frame to render: its cover comes from this process, and the render program is not
// started (nor a failure logged) for every song on the shelf.
TEST_F(FileThumbnailerTest, SoundsNeverStartTheRenderProgram)
{
    const QString ran = path("ran");
    // Each start would leave a line in the file, so its absence at the end proves that neither
    // sound started the program.
    FileThumbnailer counting(kImages, script("count.sh", "echo x >> '" + ran.toUtf8() + "'; exit 1"));
    const QString cover = png("cover.png", Qt::red, {200, 200});
    const QString mp3 = path("song.mp3");
    ASSERT_TRUE(TestAudio::ffmpeg({"-f", "lavfi", "-i", "sine=d=1", "-i", cover, "-map", "0", "-map", "1", "-c:v", "png",
                                   "-disposition:v", "attached_pic", "-id3v2_version", "3", mp3}));
    const QString wav = path("tone.wav");
    // One second of silence, with no cover to find, so the answer is no picture, and still without
    // a render.
    ASSERT_TRUE(TestAudio::writeWav(wav, std::vector<int16_t>(8000), 8000, 1));
    EXPECT_TRUE(reddish(counting.thumbnail(mp3, 120)));
    EXPECT_TRUE(counting.thumbnail(wav, 120).isNull());
    EXPECT_FALSE(QFileInfo::exists(ran));
}


// Files that pass every size check by their bytes yet decode to gigabytes: a canvas GIF of 35 bytes
// (1.6 GB) and a video of one 16000² RGBA64 PNG frame (2 GB). Their pictures are made in the render
// process under its limits, never in this one; a small GIF and a small such video still give theirs.
TEST_F(FileThumbnailerTest, BombsAreNeverDecodedInThisProcess)
{
    ASSERT_TRUE(ImageFixtures::writeFile(path("canvas.gif"), ImageFixtures::canvasGif(20000, 20000)));
    const QByteArray huge = ImageFixtures::zeroPng(16000, 16000, 16, 6);
    ASSERT_TRUE(ImageFixtures::oneFrameVideo(path("frame.mkv"), "matroska", huge, 16000, 16000));
    ASSERT_TRUE(ImageFixtures::oneFrameVideo(path("frame.mov"), "mov", huge, 16000, 16000));
    const QByteArray small = ImageFixtures::zeroPng(64, 32, 16, 6);
    ASSERT_TRUE(ImageFixtures::oneFrameVideo(path("small.mkv"), "matroska", small, 64, 32));
    // The peak never goes down, so it is read after the fixtures are built; what building them
    // cost is not counted against the thumbnails.
    const long before = ImageFixtures::peakMegabytes();
    for (const char* name : {"canvas.gif", "frame.mkv", "frame.mov"}) {
        SCOPED_TRACE(name);
        const QImage image = thumbnailer.thumbnail(path(QString::fromLatin1(name)), 120);
        // Either outcome is accepted: the render may give up, or produce a picture that fits. What
        // matters is the memory measured below.
        EXPECT_TRUE(image.isNull() || std::max(image.width(), image.height()) <= 120);
    }
    // Decoding even one of the three here would add well over a gigabyte.
    EXPECT_LT(ImageFixtures::peakMegabytes() - before, 100);
    // Smaller than the requested 120, so it keeps its own size and is not enlarged.
    EXPECT_EQ(thumbnailer.thumbnail(path("small.mkv"), 120).size(), QSize(64, 32));
}

TEST_F(FileThumbnailerTest, TheRenderProgramStartedByHandSaysWhatItIsFor)
{
    // No arguments, an option, and a relative path are all refused alike.
    for (const QStringList& args : {QStringList{}, QStringList{"--help"}, QStringList{"120", "relative.pdf"}}) {
        SCOPED_TRACE(args.join(' ').toStdString());
        QProcess p;
        p.start(renderer, args);
        ASSERT_TRUE(p.waitForFinished(5000));
        EXPECT_EQ(p.exitCode(), 2);
        EXPECT_TRUE(p.readAllStandardError().contains("thumbnails for quillbay"));
        // Standard output is where the PNG goes, so the explanation must not appear there.
        EXPECT_TRUE(p.readAllStandardOutput().isEmpty());
    }
}

// The render program reads hostile documents: while it renders, it can reach no network, write no
// file and start no program, and still makes its PNG of a PDF and of an SVG.
TEST_F(FileThumbnailerTest, TheRenderProgramIsConfinedAndStillRenders)
{
    const QString probe = QStringLiteral(QB_BINARY_DIR "/helpers/qb-confinement-probe.so");
    ASSERT_TRUE(QFileInfo::exists(probe));
    const QString existing = write("existing", "kept");
    const QString svg = write("drawing.svg", R"(<svg xmlns="http://www.w3.org/2000/svg" width="300" height="150">)"
                                             R"(<rect width="300" height="150" fill="#ff0000"/></svg>)");
    for (const QString& doc : {pdf("doc.pdf"), svg}) {
        SCOPED_TRACE(QFileInfo(doc).fileName().toStdString());
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // The dynamic linker loads the probe into the render program, so its attempts are made
        // under that process's own limits.
        env.insert("LD_PRELOAD", probe);
        env.insert("QB_PROBE_DIR", dir.path());
        p.setProcessEnvironment(env);
        p.start(renderer, {"120", doc});
        ASSERT_TRUE(p.waitForFinished(FileThumbnailer::kRenderTimeoutMs));
        const QByteArray said = p.readAllStandardError();
        EXPECT_EQ(p.exitCode(), 0) << said.toStdString();
        EXPECT_TRUE(reddish(QImage::fromData(p.readAllStandardOutput(), "PNG")));
        // Reading an existing file stays allowed, which separates a working confinement from a
        // probe whose attempts all fail.
        for (const char* line : {"inet-socket denied", "unix-socket denied", "create denied", "write-existing denied",
                                 "exec denied", "read-existing allowed"})
            EXPECT_TRUE(said.contains(line)) << line << " in:\n" << said.toStdString();
        // The folder and the kept file below are inspected from outside, so the result does not
        // rest on the probe's report alone.
        EXPECT_FALSE(QFileInfo::exists(path("created")));
    }
    QFile kept(existing);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), "kept");
}
