/*
 * Checks how audio facts become display text and how raw probe results become one AudioInfo, using
 * tables of inputs and expected outputs. The text tests set single values and compare the
 * resulting string, where missing, non-positive or non-finite input gives no text, or a dash for a
 * duration. The rules tests pass hand-built probes, tags and file names to AudioMetadataService,
 * so no media file is needed.
 */
#include "Media/AudioInfo.h"
#include "Media/AudioMetadataService.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

// Whole kilohertz drop the decimal, judged on the exact rate: 11025 is 11.025 kHz and keeps its
// zero as 11.0, while 48000 prints 48. For 22050 the nearest double to 22.05 lies just above the
// tie, hence 22.1.
TEST(AudioInfoTexts, SampleRate)
{
    const struct {
        std::optional<double> rate;
        std::optional<QString> text;
    } cases[] = {
        {48000, QStringLiteral("48 kHz")},   {44100, QStringLiteral("44.1 kHz")},
        {11025, QStringLiteral("11.0 kHz")}, {22050, QStringLiteral("22.1 kHz")},
        {8000, QStringLiteral("8 kHz")},     {384000, QStringLiteral("384 kHz")},
        {0, std::nullopt},                   {-44100, std::nullopt},
        {kNaN, std::nullopt},                {std::nullopt, std::nullopt},
    };
    for (const auto& c : cases) {
        AudioInfo info;
        info.sampleRate = c.rate;
        SCOPED_TRACE(c.rate ? *c.rate : -1);
        EXPECT_EQ(info.sampleRateString(), c.text);
    }
}

TEST(AudioInfoTexts, Duration)
{
    const struct {
        double seconds;
        const char* text;
    } cases[] = {
        {0.4, "00:00"},      {0.5, "00:01"},      {65.4, "01:05"},   {3599.4, "59:59"},
        {3599.5, "1:00:00"}, {3725, "1:02:05"},   {36000, "10:00:00"}, {0, "\u2014"},
        {-3, "\u2014"},      {kNaN, "\u2014"},    {kInf, "\u2014"},
    };
    for (const auto& c : cases) {
        AudioInfo info;
        info.duration = c.seconds;
        SCOPED_TRACE(c.seconds);
        EXPECT_EQ(info.durationString(), QString::fromUtf8(c.text));
    }
}

TEST(AudioInfoTexts, ChannelsAndTempo)
{
    const struct {
        std::optional<int> channels;
        std::optional<QString> text;
    } cases[] = {
        {1, QStringLiteral("Mono")},         {2, QStringLiteral("Stereo")}, {3, QStringLiteral("3 channels")},
        {8, QStringLiteral("8 channels")},   {0, std::nullopt},             {-2, std::nullopt},
        {std::nullopt, std::nullopt},
    };
    for (const auto& c : cases) {
        AudioInfo info;
        info.channels = c.channels;
        EXPECT_EQ(info.channelsString(), c.text);
    }
    // One decimal at most; 98.25 is exact in binary and so a true tie, which goes to the even
    // digit, 98.2.
    EXPECT_EQ(AudioInfo::bpmString(120), "120 BPM");
    EXPECT_EQ(AudioInfo::bpmString(120.5), "120.5 BPM");
    EXPECT_EQ(AudioInfo::bpmString(98.25), "98.2 BPM");
    EXPECT_EQ(AudioInfo::bpmString(240), "240 BPM");
}

// Builds one probed track; a bit depth of 0 means unknown and becomes an empty optional in the
// assembled info.
AudioProbe::Stream stream(double rate, int channels, int bits = 0)
{
    return AudioProbe::Stream{rate, channels, bits};
}

// Expected values run name, duration, upper-case extension, sample rate, depth, channels, kbit/s,
// bytes, tempo. A declared bit rate is rounded, 127500 to 128. Without one, 1,000,000 bytes over
// 62.5 s give 8,000,000 / 62.5 = 128,000 bit/s, so 128; take.wav has the same size and length but
// expects none because its track has a depth. A zero size or duration also rules out an estimate.
TEST(AudioMetadataRules, Assembly)
{
    const struct {
        const char* name;
        const char* path;
        AudioProbe probe;
        // Empty only when the probe has neither a duration nor an audio track; either one alone
        // keeps the file.
        std::optional<AudioInfo> expected;
    } cases[] = {
        {"PCM keeps its stated rate and is never estimated",
         "/music/take.wav",
         {.byteSize = 1'000'000, .duration = 62.5, .audioStreams = {stream(44100, 2, 16)}},
         AudioInfo{"take.wav", 62.5, "WAV", 44100.0, 16, 2, std::nullopt, 1'000'000, std::nullopt}},
        {"stated rate rounds half away from zero",
         "/a/b.mp3",
         {.byteSize = 10, .duration = 1, .audioStreams = {stream(44100, 2)}, .declaredBitRate = 127500},
         AudioInfo{"b.mp3", 1, "MP3", 44100.0, std::nullopt, 2, 128, 10, std::nullopt}},
        {"estimate from size and duration without depth",
         "/a/Song.Mp3",
         {.byteSize = 1'000'000, .duration = 62.5, .audioStreams = {stream(44100, 2)}},
         AudioInfo{"Song.Mp3", 62.5, "MP3", 44100.0, std::nullopt, 2, 128, 1'000'000, std::nullopt}},
        {"no estimate without a duration",
         "/a/b.ogg",
         {.byteSize = 4000, .duration = 0, .audioStreams = {stream(48000, 1)}},
         AudioInfo{"b.ogg", 0, "OGG", 48000.0, std::nullopt, 1, std::nullopt, 4000, std::nullopt}},
        {"first track describes, a later one gives the depth",
         "/m/clip.mov",
         {.byteSize = 0, .duration = 3, .audioStreams = {stream(48000, 6), stream(44100, 2, 24)}},
         AudioInfo{"clip.mov", 3, "MOV", 48000.0, 24, 6, std::nullopt, 0, std::nullopt}},
        {"a movie without audio is kept for its duration",
         "/m/silent.mp4",
         {.byteSize = 8000, .duration = 2, .audioStreams = {}},
         AudioInfo{"silent.mp4", 2, "MP4", std::nullopt, std::nullopt, std::nullopt, 32, 8000, std::nullopt}},
        {"described but untimed is kept",
         "/a/live",
         {.byteSize = 5, .duration = 0, .audioStreams = {stream(22050, 1, 8)}},
         AudioInfo{"live", 0, "", 22050.0, 8, 1, std::nullopt, 5, std::nullopt}},
        {"neither timed nor described is none", "/a/notes.mp3", {.byteSize = 120, .duration = 0}, std::nullopt},
        {"a tagged tempo is kept",
         "/a/t.m4a",
         {.byteSize = 0, .duration = 1, .audioStreams = {stream(44100, 2)}, .tempoTags = {{128.0, {}}}},
         AudioInfo{"t.m4a", 1, "M4A", 44100.0, std::nullopt, 2, std::nullopt, 0, 128.0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(AudioMetadataService::assemble(QString::fromUtf8(c.path), c.probe), c.expected);
    }
}

// Tags are tried in order until one is finite, above 0 and at most 400, so 512 is passed over and
// the next item, 128, is taken. Text must be a plain decimal after trimming: 1.2e2 is refused
// although it equals 120.
TEST(AudioMetadataRules, TempoTags)
{
    const auto text = [](const char* t) { return TempoTag{std::nullopt, QString::fromUtf8(t)}; };
    const auto number = [](double v) { return TempoTag{v, QString()}; };
    const struct {
        const char* name;
        std::vector<TempoTag> tags;
        std::optional<double> expected;
    } cases[] = {
        {"blanks and tabs trimmed", {text(" 120\t")}, 120},
        {"a line break is not trimmed", {text("120\n")}, std::nullopt},
        {"zero skipped for a later item", {text("0"), text("98")}, 98},
        {"out of range then a number item", {text("512"), number(128)}, 128},
        {"the upper bound is kept", {text("400")}, 400},
        {"above the bound", {text("400.5")}, std::nullopt},
        {"a fraction", {text("+97.5")}, 97.5},
        {"negative", {text("-120")}, std::nullopt},
        {"nan", {text("nan")}, std::nullopt},
        {"inf", {text("inf")}, std::nullopt},
        {"not a number", {text("abc")}, std::nullopt},
        {"a unit after the number", {text("120 BPM")}, std::nullopt},
        {"an exponent", {text("1.2e2")}, std::nullopt},
        {"empty", {text("")}, std::nullopt},
        {"a non-finite number item", {number(std::numeric_limits<double>::quiet_NaN()), text("90")}, 90},
        {"a zero number item", {number(0)}, std::nullopt},
        {"none", {}, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(AudioMetadataService::tempoFromTags(c.tags), c.expected);
    }
}

// The extension decides, ignoring case: a.AIFF passes, while mp3 without a dot, or a dot with
// nothing after it, does not count as one.
TEST(AudioMetadataRules, SupportsByExtension)
{
    const AudioMetadataService service;
    for (const char* yes : {"a.wav", "a.AIFF", "a.mp3", "a.m4a", "a.flac", "a.ogg", "a.opus", "a.caf", "a.mp4",
                            "a.mov", "a.mkv", "a.webm"})
        EXPECT_TRUE(service.supports(QString::fromLatin1(yes))) << yes;
    for (const char* no : {"a.txt", "a.png", "mp3", "a.", "/music/track"})
        EXPECT_FALSE(service.supports(QString::fromLatin1(no))) << no;
}

} // namespace
