/*
 * Drives a preview service through toggles, stops and end notices, with fakes standing in for the
 * sound output, the beep and the haptics. Each test compares the path the service reports with
 * what the fake output is playing, so the two cannot drift apart unnoticed. At most one file plays
 * at a time, and an end notice counts only for the playback it belongs to.
 */
#include "FakeAudioOutput.h"
#include "FakePlatform.h"
#include "MemoryDefaults.h"
#include "Services/AudioPreviewService.h"
#include "Services/SettingsStore.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

namespace {

const QString kA = QStringLiteral("/music/a.wav");
const QString kB = QStringLiteral("/music/b.mp3");

// The service is built from the other members, so it has to be declared last; it is then also
// destroyed before them.
class AudioPreviewServiceTest : public ::testing::Test {
protected:
    MemoryDefaults defaults;
    SettingsStore settings{defaults};
    FakeAudioOutput output;
    FakeBeep beep;
    FakeHaptics haptics;
    AudioPreviewService preview{output, beep, haptics, settings};
};

TEST_F(AudioPreviewServiceTest, ToggleTwiceStartsThenStopsTheSameFile)
{
    QSignalSpy changes(&preview, &AudioPreviewService::playingPathChanged);
    preview.toggle(QUrl::fromLocalFile(kA));
    EXPECT_EQ(preview.playingPath(), kA);
    EXPECT_EQ(output.playing, kA);
    EXPECT_EQ(haptics.count, 1);

    preview.toggle(QUrl::fromLocalFile(kA));
    EXPECT_EQ(preview.playingPath(), std::nullopt);
    EXPECT_TRUE(output.playing.isEmpty());
    // One change for the start and one for the stop; the second toggle must not reach the output
    // as another play.
    EXPECT_EQ(changes.count(), 2);
    EXPECT_EQ(output.plays.size(), 1);
    EXPECT_EQ(beep.count, 0);
}

TEST_F(AudioPreviewServiceTest, AnotherFileReplacesThePlayingOne)
{
    preview.toggle(QUrl::fromLocalFile(kA));
    preview.toggle(QUrl::fromLocalFile(kB));
    EXPECT_EQ(preview.playingPath(), kB);
    EXPECT_EQ(output.playing, kB);
    EXPECT_EQ(output.plays, (QStringList{kA, kB}));
}

TEST_F(AudioPreviewServiceTest, AFileThatCannotPlayBeepsWithoutHapticAndLeavesItIdle)
{
    for (const bool noDevice : {false, true}) {
        SCOPED_TRACE(noDevice ? "no device" : "undecodable");
        // Each round needs A playing first, and this toggle starts it only because the previous
        // round ended idle. The counters are read afterwards, since starting A adds a haptic of
        // its own.
        preview.toggle(QUrl::fromLocalFile(kA));
        const int beeps = beep.count;
        const int haptic = haptics.count;
        output.noDevice = noDevice;
        output.undecodable = noDevice ? QSet<QString>{} : QSet<QString>{kB};
        preview.toggle(QUrl::fromLocalFile(kB));
        EXPECT_EQ(beep.count, beeps + 1);
        EXPECT_EQ(haptics.count, haptic);
        EXPECT_EQ(preview.playingPath(), std::nullopt);
        EXPECT_TRUE(output.playing.isEmpty()) << "the earlier preview has stopped";
        output.noDevice = false;
    }
}

TEST_F(AudioPreviewServiceTest, HapticsOffPerformsNone)
{
    // Changed after the service was built, so the new value has to reach an existing service.
    settings.setHapticFeedback(false);
    preview.toggle(QUrl::fromLocalFile(kA));
    EXPECT_EQ(preview.playingPath(), kA);
    EXPECT_EQ(haptics.count, 0);
}

TEST_F(AudioPreviewServiceTest, TheNaturalEndReturnsToIdle)
{
    preview.toggle(QUrl::fromLocalFile(kA));
    // Attached after the start, so the one change counted is the end.
    QSignalSpy changes(&preview, &AudioPreviewService::playingPathChanged);
    output.endLatest();
    EXPECT_EQ(preview.playingPath(), std::nullopt);
    EXPECT_EQ(changes.count(), 1);
}

TEST_F(AudioPreviewServiceTest, StopAtOnlyStopsThatPath)
{
    preview.toggle(QUrl::fromLocalFile(kA));
    preview.stop(kB);
    EXPECT_EQ(preview.playingPath(), kA);
    preview.stop(QStringLiteral("/music/a.WAV"));
    EXPECT_EQ(preview.playingPath(), kA) << "paths compare exactly";
    preview.stop(kA);
    EXPECT_EQ(preview.playingPath(), std::nullopt);
    EXPECT_TRUE(output.playing.isEmpty());
}

TEST_F(AudioPreviewServiceTest, ALateEndOfAnEarlierPreviewLeavesTheNewerPlaying)
{
    preview.toggle(QUrl::fromLocalFile(kA));
    preview.toggle(QUrl::fromLocalFile(kB));
    // The argument is the position in the order of plays: 0 is A, 1 is B, and 2 is A started again
    // below. Only the notice for play 2 may end that last preview.
    output.end(0); // A's notice, queued before B started
    EXPECT_EQ(preview.playingPath(), kB);

    preview.stop();
    output.end(1); // B's notice after an explicit stop
    preview.toggle(QUrl::fromLocalFile(kA));
    output.end(1);
    EXPECT_EQ(preview.playingPath(), kA);
    output.end(2);
    EXPECT_EQ(preview.playingPath(), std::nullopt);
}

} // namespace
