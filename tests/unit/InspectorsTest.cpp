/*
 * Drives the audio and image inspectors on fakes, so a test decides when background work runs,
 * when posted results arrive and when time passes. An audio load moves in stages: a background job
 * reads the file, its result comes back through the Qt event loop, and for an untagged file that
 * delivery queues a tempo detection which takes the same route. Tests either run all stages with
 * settle() or step through them by hand to catch the state in between. An image load answers
 * directly, and only a slow preview goes through the background. The last test replaces the fake
 * readers with those of a media module whose opener yields nothing.
 */
#include "FakeAudioOutput.h"
#include "FakeAudioReaders.h"
#include "FakeBackground.h"
#include "FakeClock.h"
#include "FakeImageReader.h"
#include "FakePlatform.h"
#include "Media/MediaModule.h"
#include "MemoryDefaults.h"
#include "Modules/AudioInfo/AudioInspector.h"
#include "Modules/ImageInfo/ImageInspector.h"
#include "Services/AudioPreviewService.h"
#include "Services/SettingsStore.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

namespace {

QUrl file(const QString& path) { return QUrl::fromLocalFile(path); }

// Both inspectors on fakes, with one real folder for the files that must exist (recents reopen by path).
class InspectorFixture : public ::testing::Test {
protected:
    // Runs background work and the deliveries it posts until both are done.
    void settle()
    {
        // A delivery can queue more work, so one round is not always enough. An untagged audio
        // file takes two: the first reads and delivers, which queues the detection, and the second
        // detects and delivers. The limit of ten keeps work that queues itself again from hanging
        // the test.
        for (int i = 0; i < 10; ++i) {
            background.runPending();
            QCoreApplication::sendPostedEvents();
            // Checked after the deliveries, not before them, because a delivery may just have
            // queued the next job.
            if (background.pendingWork() == 0)
                break;
        }
    }
    // Creates an empty file, or empties the one already there, and returns its path. Being present
    // on disk is all that matters, since no test here needs real content. The QFile closes itself
    // on return.
    QString existing(const QString& name)
    {
        const QString path = dir.filePath(name);
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        return path;
    }

    // Declaration order matters from here on: the services and inspectors are handed earlier
    // members in their initializers, and destruction in reverse order takes the inspectors down
    // before what they were given.
    QTemporaryDir dir;
    FakeClock clock;
    FakeBackground background;
    // One store behind the settings and both inspectors, so a test that checks the recorded writes
    // has to clear the earlier ones first.
    MemoryDefaults defaults;
    SettingsStore settings{defaults};
    FakeAudioOutput output;
    FakeBeep beep;
    FakeHaptics haptics;
    AudioPreviewService preview{output, beep, haptics, settings};
    FakeAudioReader reader;
    FakeTempoDetector detector;
    AudioInspector audio{reader, detector, preview, settings, haptics, clock, background, defaults};
    FakeImageReader images;
    ImageInspector image{images, settings, haptics, clock, background, defaults};
};

using AudioInspectorTest = InspectorFixture;
using ImageInspectorTest = InspectorFixture;

TEST_F(AudioInspectorTest, AFiveSecondWavIsReadOffTheMainThreadThenShownAndRecorded)
{
    // The second argument is the tempo tag. With one present, no detection follows the read.
    reader.add("/m/take.wav", 120);
    std::optional<bool> answer;
    audio.load(file("/m/take.wav"), [&](bool shown) { answer = shown; });
    EXPECT_TRUE(audio.isReading());
    EXPECT_FALSE(audio.info());
    EXPECT_EQ(background.priorities.value(0), Background::Priority::UserInitiated);

    settle();
    EXPECT_EQ(answer, true);
    EXPECT_FALSE(audio.isReading());
    ASSERT_TRUE(audio.info());
    EXPECT_EQ(audio.info()->name, "take.wav");
    EXPECT_EQ(audio.url(), file("/m/take.wav"));
    ASSERT_EQ(audio.recents().items().size(), 1);
    EXPECT_EQ(audio.recents().items()[0].summary, QString::fromUtf8("00:05 · WAV"));
    EXPECT_EQ(haptics.count, 1);
    // Turned off between two loads of the same inspector, so the setting has to be consulted at
    // each load and not just once at construction.
    settings.setHapticFeedback(false);
    audio.load(file("/m/take.wav"));
    settle();
    EXPECT_EQ(haptics.count, 1);
}

// One way for a load to be refused, used by the audio and the image test. An empty url stands for
// a load that was given no file at all.
struct Rejection {
    const char* name;
    std::optional<QUrl> url;
};

TEST_F(AudioInspectorTest, RejectionsLeaveTheShownFileAndRecentsAloneForTwoSeconds)
{
    reader.add("/m/a.wav");
    // Something must be on show and in the recents first, or the cases could not tell "left alone"
    // from "empty".
    audio.load(file("/m/a.wav"));
    settle();
    const Rejection cases[] = {
        {"no URL", std::nullopt},
        {"text file", file("/m/notes.txt")},
        {"no extension", file("/m/a")},
        {"not a local file", QUrl(QStringLiteral("https://example.invalid/a.wav"))},
    };
    for (const Rejection& c : cases) {
        SCOPED_TRACE(c.name);
        std::optional<bool> answer;
        preview.toggle(file("/shelf/loop.wav"));
        audio.load(c.url, [&](bool shown) { answer = shown; });
        // Checked without settle(): these refusals need no read, so the callback has run before
        // load() returns.
        EXPECT_EQ(answer, false) << "answered at once";
        EXPECT_TRUE(audio.rejected());
        EXPECT_FALSE(audio.isReading());
        EXPECT_EQ(audio.info()->name, "a.wav");
        EXPECT_EQ(audio.recents().items().size(), 1);
        EXPECT_EQ(preview.playingPath(), "/shelf/loop.wav") << "an unsupported file stops no preview";
        // 1.99 s and then 0.02 s more put the two checks just either side of the 2 s limit, at
        // 1.99 and 2.01. The notice is gone by the end of each case, so the next one starts its
        // own full period.
        clock.advance(1.99);
        EXPECT_TRUE(audio.rejected());
        clock.advance(0.02);
        EXPECT_FALSE(audio.rejected());
        // Leaves nothing playing, so the toggle at the top of the next case starts the loop
        // afresh.
        preview.stop();
    }
}

TEST_F(AudioInspectorTest, ASupportedButUnreadableFileRemovesTheShownOne)
{
    reader.add("/m/a.wav");
    audio.load(file("/m/a.wav"));
    settle();
    std::optional<bool> answer;
    // Never added to the fake reader, so the name is accepted and the read is what fails. The
    // refusal therefore comes only after settle(), and unlike a refusal by name it takes the shown
    // file away.
    audio.load(file("/m/corrupt.mp3"), [&](bool shown) { answer = shown; });
    EXPECT_TRUE(audio.info()) << "shown while the new file is read";
    settle();
    EXPECT_EQ(answer, false);
    EXPECT_FALSE(audio.info());
    EXPECT_FALSE(audio.url());
    EXPECT_TRUE(audio.rejected());
    EXPECT_EQ(audio.recents().items().size(), 1);
}

TEST_F(AudioInspectorTest, LoadingStopsEveryPreview)
{
    reader.add("/m/a.wav");
    preview.toggle(file("/shelf/other.wav"));
    audio.load(file("/m/a.wav"));
    // No settle() before this: the preview stops when the load starts, not when the read ends.
    EXPECT_EQ(preview.playingPath(), std::nullopt);
}

// One source of tempo. `detected` is what the detector would answer if asked, `detects` whether it
// should be asked at all, and `displayed` and `estimate` what should be seen at the end.
struct TempoCase {
    const char* name;
    std::optional<double> tag;
    std::optional<double> detected;
    bool detects;
    std::optional<double> displayed;
    bool estimate;
};

TEST_F(AudioInspectorTest, TempoComesFromTheTagOrFromDetection)
{
    const TempoCase cases[] = {
        {"tagged", 120, 99, false, 120, false},
        {"untagged, found", std::nullopt, 128.4, true, 128.4, true},
        {"untagged, nothing found", std::nullopt, std::nullopt, true, std::nullopt, false},
    };
    int n = 0;
    for (const TempoCase& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = QStringLiteral("/m/%1.mp3").arg(n++);
        reader.add(path, c.tag);
        detector.tempos.insert(path, c.detected);
        // The detector's count runs on across the cases, so each one compares against its own
        // start.
        const int runs = detector.runs;
        audio.load(file(path));
        // A single round instead of settle(), which would run the detection too and leave no
        // moment at which it is still pending.
        background.runPending(); // the read
        QCoreApplication::sendPostedEvents();
        EXPECT_EQ(audio.isDetectingBPM(), c.detects);
        if (c.detects) {
            EXPECT_EQ(audio.displayedBPM(), std::nullopt) << "nothing shown while listening";
        }
        settle();
        EXPECT_EQ(detector.runs - runs, c.detects ? 1 : 0);
        EXPECT_FALSE(audio.isDetectingBPM());
        EXPECT_EQ(audio.displayedBPM(), c.displayed);
        EXPECT_EQ(audio.bpmIsEstimate(), c.estimate);
    }
}

TEST_F(AudioInspectorTest, DoubledTempoIsTwiceAndTheNextLoadResetsIt)
{
    reader.add("/m/a.mp3", 120);
    reader.add("/m/b.mp3");
    // The answer for a path without an entry of its own, here b.mp3.
    detector.fallback = 90;
    audio.load(file("/m/a.mp3"));
    settle();
    audio.setBpmDoubled(true);
    EXPECT_EQ(audio.displayedBPM(), 240);
    audio.setBpmDoubled(false);
    EXPECT_EQ(audio.displayedBPM(), 120);
    // Left on deliberately: if doubling survived the next load, b.mp3 would show 180 instead of
    // 90.
    audio.setBpmDoubled(true);

    audio.load(file("/m/b.mp3"));
    settle();
    EXPECT_FALSE(audio.bpmDoubled());
    EXPECT_EQ(audio.displayedBPM(), 90);
    audio.setBpmDoubled(true);
    audio.clear();
    EXPECT_FALSE(audio.bpmDoubled());
    EXPECT_EQ(audio.estimatedBPM(), std::nullopt);
}

TEST_F(AudioInspectorTest, TheFirstDetectionIsNeverShownOnceAnotherFileLoads)
{
    reader.add("/m/a.mp3");
    reader.add("/m/b.mp3");
    detector.tempos.insert("/m/a.mp3", 100);
    // b finds nothing, so a late 100 from a's detection would stay visible instead of being
    // overwritten by b's own result.
    detector.tempos.insert("/m/b.mp3", std::nullopt);
    audio.load(file("/m/a.mp3"));
    background.runPending();
    QCoreApplication::sendPostedEvents(); // a shown, its detection queued
    audio.load(file("/m/b.mp3"));
    settle();
    EXPECT_EQ(audio.info()->name, "b.mp3");
    EXPECT_EQ(audio.estimatedBPM(), std::nullopt);
    EXPECT_FALSE(audio.isDetectingBPM());
    EXPECT_EQ(detector.runs, 2) << "a cancelled detection still runs to its end";
}

TEST_F(AudioInspectorTest, ADetectionOfTheSameFileOnlyAppliesWhenItIsTheNewest)
{
    reader.add("/m/a.mp3");
    detector.tempos.insert("/m/a.mp3", 100);
    audio.load(file("/m/a.mp3"));
    background.runPending();
    QCoreApplication::sendPostedEvents();
    detector.tempos.insert("/m/a.mp3", 140);
    audio.load(file("/m/a.mp3")); // the same name: only the token tells the two detections apart
    background.runPending();      // the first detection ends (100) and the second read
    QCoreApplication::sendPostedEvents();
    // The end of the first detection must neither switch this flag off nor fill in the estimate,
    // as both now belong to the second detection, which is still waiting to run.
    EXPECT_TRUE(audio.isDetectingBPM());
    EXPECT_EQ(audio.estimatedBPM(), std::nullopt);
    settle();
    EXPECT_EQ(audio.estimatedBPM(), 140);
}

TEST_F(AudioInspectorTest, OverlappingLoadsShowTheNewestAndKeepReadingUntilItEnds)
{
    reader.add("/m/a.wav");
    reader.add("/m/b.wav");
    std::optional<bool> first;
    audio.load(file("/m/a.wav"), [&](bool shown) { first = shown; });
    background.runPending(); // a's read done, its result on its way
    audio.load(file("/m/b.wav"));
    // Delivers a's finished read while b's has not run yet. The outdated result answers its own
    // callback with false, but must not show a, record it or end the reading state that b still
    // needs.
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(first, false) << "a's result arrived after b's load started";
    EXPECT_FALSE(audio.info());
    EXPECT_TRUE(audio.isReading());
    EXPECT_EQ(audio.recents().items().size(), 0);
    settle();
    EXPECT_EQ(audio.info()->name, "b.wav");
    EXPECT_FALSE(audio.isReading());
    EXPECT_EQ(audio.recents().items().size(), 1);
}

TEST_F(AudioInspectorTest, ClearDuringDetectionDropsItsResultAndStopsOnlyThatPreview)
{
    reader.add("/m/a.mp3");
    detector.fallback = 100;
    audio.load(file("/m/a.mp3"));
    background.runPending();
    QCoreApplication::sendPostedEvents();
    ASSERT_TRUE(audio.isDetectingBPM());

    // A preview of some other file than the one shown, which clear() has to leave playing. Further
    // down the shown file itself is previewed, and there clear() stops it.
    preview.toggle(file("/shelf/other.wav"));
    audio.clear();
    EXPECT_EQ(preview.playingPath(), "/shelf/other.wav");
    settle();
    EXPECT_FALSE(audio.info());
    EXPECT_FALSE(audio.isDetectingBPM());
    EXPECT_EQ(audio.estimatedBPM(), std::nullopt);

    audio.load(file("/m/a.mp3"));
    settle();
    preview.toggle(file("/m/a.mp3"));
    audio.clear();
    EXPECT_EQ(preview.playingPath(), std::nullopt);
}

TEST_F(AudioInspectorTest, OpeningAMissingRecentForgetsItAndAnExistingOneLoads)
{
    const QString kept = existing("kept.wav");
    reader.add(kept);
    // Known to the fake reader but absent from the disk, so the first load works and only
    // reopening it from the recents fails.
    reader.add("/gone/lost.wav");
    audio.load(file("/gone/lost.wav"));
    settle();
    audio.load(file(kept));
    settle();
    ASSERT_EQ(audio.recents().items().size(), 2);
    // Drops the writes made by the two loads, so that the check below sees just those caused by
    // open().
    defaults.writes.clear();

    bool done = false;
    // The newest entry comes first, so index 1 is the lost file.
    audio.open(audio.recents().items()[1], [&] { done = true; });
    // Looked at by a worker for user files, never on the main thread.
    EXPECT_FALSE(done);
    settle();
    EXPECT_TRUE(done);
    EXPECT_TRUE(audio.rejected());
    ASSERT_EQ(audio.recents().items().size(), 1);
    EXPECT_EQ(audio.recents().items()[0].path, kept);
    // Forgetting an entry saves the list exactly once and writes nothing else.
    EXPECT_EQ(defaults.writes, QStringList{"audioInfo.recents"});

    audio.clear();
    audio.open(audio.recents().items()[0]);
    settle();
    EXPECT_EQ(audio.url(), file(kept));
}

// On one time line: refused at 0 s and again at 1.5 s, still shown at 1.99 s, hidden at 2.01 s.
// Had the second refusal restarted the period, the notice would have lasted until 3.5 s.
TEST_F(AudioInspectorTest, TwoRejectionsApartHideWhenTheFirstRunsOut)
{
    audio.load(std::nullopt);
    clock.advance(1.5);
    audio.load(file("/m/notes.txt"));
    clock.advance(0.49);
    EXPECT_TRUE(audio.rejected());
    clock.advance(0.02);
    EXPECT_FALSE(audio.rejected()) << "hidden 2 s after the first";
    // Moves to 3.51 s, past the point where a timer of the second refusal would have fired, to
    // show that none is left behind.
    clock.advance(1.5);
    EXPECT_FALSE(audio.rejected());
    EXPECT_EQ(clock.pendingCount(), 0);
}

TEST_F(ImageInspectorTest, AnImageIsShownWithItsPreviewAndRecorded)
{
    audio.load(std::nullopt);
    image.load(std::nullopt);
    ASSERT_TRUE(image.rejected());
    EXPECT_TRUE(image.load(file("/p/photo.jpg")));
    EXPECT_FALSE(image.rejected()) << "a successful load hides the notice at once";
    ASSERT_TRUE(image.info());
    EXPECT_EQ(image.info()->name, "photo.jpg");
    EXPECT_EQ(image.thumbnail().width(), 240);
    EXPECT_EQ(background.pendingWork(), 0) << "a quick preview is made on the spot";
    ASSERT_EQ(image.recents().items().size(), 1);
    EXPECT_EQ(image.recents().items()[0].summary, QString::fromUtf8("640 × 480 · JPEG"));
    // Two refusals came before this load, so a count of one also shows that they gave no haptic
    // feedback.
    EXPECT_EQ(haptics.count, 1);

    images.info.pixelWidth = 1920;
    images.info.pixelHeight = 1080;
    images.info.format = "PNG";
    image.load(file("/p/screen.png"));
    EXPECT_EQ(image.recents().items()[0].summary, QString::fromUtf8("1920 × 1080 · PNG"));

    image.clear();
    EXPECT_FALSE(image.info());
    EXPECT_TRUE(image.thumbnail().isNull());
}

TEST_F(ImageInspectorTest, RejectionsKeepTheShownImage)
{
    image.load(file("/p/photo.jpg"));
    images.unsupported.insert("/p/notes.txt");
    // Passes the check of the name and fails in the read. Unlike the audio inspector, the image
    // inspector keeps the shown file in this case too.
    images.missing.insert("/p/broken.png");
    const Rejection cases[] = {
        {"no URL", std::nullopt},
        {"unsupported", file("/p/notes.txt")},
        {"unreadable", file("/p/broken.png")},
    };
    for (const Rejection& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(image.load(c.url));
        EXPECT_TRUE(image.rejected());
        EXPECT_EQ(image.info()->name, "photo.jpg");
        EXPECT_EQ(image.recents().items().size(), 1);
        clock.advance(2.01);
        EXPECT_FALSE(image.rejected());
    }
}

TEST_F(ImageInspectorTest, ASlowPreviewFollowsOffTheMainThreadUnlessAnotherImageCameFirst)
{
    images.quick = false;
    image.load(file("/p/huge.png"));
    EXPECT_TRUE(image.info());
    EXPECT_TRUE(image.thumbnail().isNull());
    settle();
    EXPECT_EQ(image.thumbnail().width(), 240);

    image.load(file("/p/huge2.png"));
    // Switched only after huge2 was loaded, so its preview is still queued when small.png gets one
    // on the spot.
    images.quick = true;
    image.load(file("/p/small.png"));
    // Both previews may well have the same size, so the cache key, which differs between
    // separately made images, is what tells them apart.
    const qint64 shown = image.thumbnail().cacheKey();
    settle();
    EXPECT_EQ(image.thumbnail().cacheKey(), shown) << "the late preview of huge2 is dropped";
}

TEST_F(ImageInspectorTest, OpeningAMissingRecentForgetsIt)
{
    const QString kept = existing("kept.png");
    // The fake reader never looks at the disk, so this loads and enters the recents although no
    // such file exists.
    image.load(file("/gone/lost.png"));
    image.load(file(kept));
    image.clear();
    image.open(image.recents().items()[1]);
    EXPECT_FALSE(image.rejected()) << "looked at by a worker for user files, never on the main thread";
    settle();
    EXPECT_TRUE(image.rejected());
    EXPECT_EQ(image.recents().items().size(), 1);
    image.open(image.recents().items()[0]);
    settle();
    EXPECT_EQ(image.url(), file(kept));
}

} // namespace

// Without the media module every tool that needs it fails with a notice that says so, the opener is
// tried once, and the rest (thumbnails, playback) fails quietly instead of crashing or blocking.
TEST_F(InspectorFixture, WithoutTheMediaModuleTheInspectorsSaySoAndNothingElseBreaks)
{
    int opens = 0;
    // An opener that returns null stands for a media library that cannot be loaded, and the
    // counter shows how often it was tried.
    MediaModule media([&opens]() -> MediaLibrary* { ++opens; return nullptr; }, background);
    // A second pair of inspectors on the fixture's own fakes. Only the readers and the tempo
    // detector differ, so any difference in behaviour comes from the module.
    AudioInspector missingAudio{media.audio(), media.tempo(), preview, settings, haptics, clock, background, defaults};
    ImageInspector missingImage{media.images(), settings, haptics, clock, background, defaults};

    EXPECT_FALSE(image.readerUnavailable());
    EXPECT_FALSE(audio.readerUnavailable());
    EXPECT_FALSE(missingImage.readerUnavailable()) << "not known before the module was tried";

    // The file really exists, so the refusal is due to the module and not to a missing path. This
    // load is also the first thing to need the library, which is why readerUnavailable() changes
    // only now.
    EXPECT_FALSE(missingImage.load(file(existing("photo.png"))));
    EXPECT_TRUE(missingImage.rejected());
    EXPECT_TRUE(missingImage.readerUnavailable());

    std::optional<bool> shown;
    missingAudio.load(file(existing("song.wav")), [&](bool ok) { shown = ok; });
    settle();
    ASSERT_TRUE(shown.has_value());
    EXPECT_FALSE(*shown);
    EXPECT_TRUE(missingAudio.rejected());
    EXPECT_TRUE(missingAudio.readerUnavailable());

    // A name that is not an image is still told apart without the module.
    EXPECT_TRUE(media.images().supports(QStringLiteral("/x/photo.heic")));
    EXPECT_FALSE(media.images().supports(QStringLiteral("/x/notes.txt")));
    EXPECT_TRUE(media.thumbnails().thumbnail(existing("photo.png"), 64).isNull());
    EXPECT_EQ(media.output().play(existing("song.wav"), [] {}), AudioOutput::Result::cannotCreate);
    // Asking again after the failure must not call the opener a second time: the count stays at 1
    // after images, audio, thumbnails, playback and this.
    media.prepare();
    settle();
    EXPECT_EQ(opens, 1);
    EXPECT_TRUE(media.failed());
}
