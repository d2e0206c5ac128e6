/*
 * Decodes real files through PreviewDecoder and checks the PCM that comes out: its length, its
 * level and how mono is spread over two channels. The tone is written to a temporary folder and
 * read back in odd-sized chunks until the source reports its end. Files that cannot be decoded
 * must already fail in open().
 */
#include "Media/PreviewDecoder.h"
#include "support/TestAudio.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Reads the whole file in the sink's usual chunks; the samples, or none on a decode error.
std::optional<std::vector<int16_t>> drain(PcmSource& source)
{
    std::vector<int16_t> out;
    std::vector<char> chunk(4096 + 2); // not a whole number of frames: the next read goes on mid-frame
    for (;;) {
        const qint64 n = source.read(chunk.data(), qint64(chunk.size()));
        if (n < 0)
            return std::nullopt;
        if (n == 0)
            return out;
        const auto* s = reinterpret_cast<const int16_t*>(chunk.data());
        // The byte count becomes a sample count: a full chunk of 4098 bytes is 2049 samples, or
        // 1024 and a half stereo frames.
        out.insert(out.end(), s, s + n / 2);
    }
}

class PreviewDecoderTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
};

TEST_F(PreviewDecoderTest, AWholeFileComesOutAtTheAskedRateAndChannels)
{
    // 3 s of a 441 Hz mono tone at 44.1 kHz, played as 48 kHz stereo.
    const QString path = dir.filePath("tone.wav");
    std::vector<float> mono(44100 * 3);
    for (size_t i = 0; i < mono.size(); ++i)
        mono[i] = float(0.5 * std::sin(2 * M_PI * 441 * double(i) / 44100));
    ASSERT_TRUE(TestAudio::writeWav(path, TestAudio::toPcm16(mono, 1), 44100, 1));

    auto decoder = PreviewDecoder::open(path, 48000, 2);
    ASSERT_TRUE(decoder);
    const auto samples = drain(*decoder);
    ASSERT_TRUE(samples);
    // Resampling may shift the length slightly: 144000 frames are expected, give or take 480.
    EXPECT_NEAR(double(samples->size()) / 2, 3 * 48000, 48000 * 0.01) << "every frame of the file";
    double sum = 0;
    for (size_t i = 0; i < samples->size(); i += 2) {
        EXPECT_EQ((*samples)[i], (*samples)[i + 1]) << "mono goes to both channels";
        sum += double((*samples)[i]) * (*samples)[i];
    }
    // Both channels are equal, so one sample per frame is enough. A sine of amplitude 0.5 has an
    // RMS of about 0.354.
    const double rms = std::sqrt(sum / double(samples->size() / 2)) / 32767;
    EXPECT_NEAR(rms, 0.5 / std::sqrt(2.0), 0.02);
    // At the end of the file, an empty read gives 0 and not an error.
    EXPECT_EQ(decoder->read(nullptr, 0), 0);
}

TEST_F(PreviewDecoderTest, WhatCannotBeDecodedIsRefusedAtOnce)
{
    // The name says mp3 but the content is text, so the extension alone must not be enough to open
    // it.
    const QString text = dir.filePath("notes.mp3");
    QFile f(text);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("not a sound at all, only words pretending to be an mp3 file\n");
    f.close();
    EXPECT_FALSE(PreviewDecoder::open(text, 48000, 2));
    EXPECT_FALSE(PreviewDecoder::open(dir.filePath("missing.wav"), 48000, 2));
    EXPECT_FALSE(PreviewDecoder::open(dir.path(), 48000, 2)) << "a folder";
}

} // namespace
