#include "Media/MonoDecoder.h"
#include "Media/PreviewDecoder.h"
#include "support/TestAudio.h"

#include <QTemporaryDir>

#include <sys/resource.h>

#include <gtest/gtest.h>

#include <cmath>
#include <random>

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

namespace {

bool appendFile(QFile& out, const QString& path)
{
    QFile in(path);
    return in.open(QIODevice::ReadOnly) && out.write(in.readAll()) > 0;
}

// Plain MPEG audio frames (no tag, no info frame), so that pieces joined byte by byte are one stream.
bool mp3Tone(const QString& path, double seconds, int rate, int channels)
{
    return TestAudio::ffmpeg({"-f", "lavfi", "-i", QStringLiteral("sine=f=440:d=%1").arg(seconds), "-ar",
                              QString::number(rate), "-ac", QString::number(channels), "-c:a", "libmp3lame",
                              "-b:a", "128k", "-write_xing", "0", "-id3v2_version", "0", path});
}

} // namespace

TEST_F(PreviewDecoderTest, AStreamWhoseFormatChangesMidwayPlaysOnThroughTheChange)
{
    struct Case {
        const char* name;
        int rate, channels;  // of the short piece in the middle of a 44.1 kHz stereo stream
    };
    for (const Case& c : {Case{"one mono frame", 44100, 1}, Case{"a frame at another rate", 48000, 2},
                          Case{"mono at another rate", 32000, 1}}) {
        SCOPED_TRACE(c.name);
        const QString a = dir.filePath("a.mp3"), b = dir.filePath("b.mp3"), mixed = dir.filePath("mixed.mp3");
        ASSERT_TRUE(mp3Tone(a, 1.0, 44100, 2));
        ASSERT_TRUE(mp3Tone(b, 0.02, c.rate, c.channels));
        QFile out(mixed);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ASSERT_TRUE(appendFile(out, a) && appendFile(out, b) && appendFile(out, a));
        out.close();

        auto decoder = PreviewDecoder::open(mixed, 48000, 2);
        ASSERT_TRUE(decoder);
        const auto samples = drain(*decoder);
        ASSERT_TRUE(samples);
        // Both stereo pieces and the short one (each a little longer for the encoder's padding).
        EXPECT_GE(samples->size() / 2, size_t(2 * 48000));
        EXPECT_LE(samples->size() / 2, size_t(2.3 * 48000));
        EXPECT_TRUE(MonoDecoder::analysisSamples(mixed)) << "and the tempo decoder reads it too";
    }
}

TEST_F(PreviewDecoderTest, AnAbsurdSampleRateIsRefusedBeforeAnythingIsDecoded)
{
    // A second of samples declared at 1 Hz would play as hours resampled, gigabytes up front.
    for (int rate : {1, 100, 2'000'000}) {
        SCOPED_TRACE(rate);
        const QString path = dir.filePath(QStringLiteral("rate%1.wav").arg(rate));
        ASSERT_TRUE(TestAudio::writeWav(path, std::vector<int16_t>(44100, 1000), rate, 1));
        EXPECT_FALSE(PreviewDecoder::open(path, 48000, 2));
        EXPECT_FALSE(MonoDecoder::analysisSamples(path));
    }
}

// FFmpeg reads an ID3v2 tag whole and slowly before the audio: a private frame of tens of megabytes
// costs seconds and several times its size. The preview and the tempo decoder step over it unread.
TEST_F(PreviewDecoderTest, AHugeTagBeforeTheAudioIsNotRead)
{
    const QString plain = dir.filePath("plain.mp3"), tagged = dir.filePath("tagged.mp3");
    ASSERT_TRUE(mp3Tone(plain, 3.0, 44100, 2));
    const quint32 body = 40u * 1024 * 1024;
    const char size[4] = {char(body >> 21 & 0x7f), char(body >> 14 & 0x7f), char(body >> 7 & 0x7f), char(body & 0x7f)};
    const quint32 frame = body - 10;
    const char frameSize[4] = {char(frame >> 24), char(frame >> 16 & 0xff), char(frame >> 8 & 0xff), char(frame & 0xff)};
    QFile out(tagged);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(QByteArray("ID3\x03\x00\x00", 6) + QByteArray(size, 4) + "PRIV" + QByteArray(frameSize, 4) +
              QByteArray(2, '\0') + "owner" + QByteArray(int(frame) - 5, '\0'));
    ASSERT_TRUE(appendFile(out, plain));
    out.close();

    rusage before{};
    getrusage(RUSAGE_SELF, &before);
    auto decoder = PreviewDecoder::open(tagged, 48000, 2);
    ASSERT_TRUE(decoder);
    const auto samples = drain(*decoder);
    ASSERT_TRUE(samples);
    EXPECT_GE(samples->size() / 2, size_t(3 * 48000));
    EXPECT_TRUE(MonoDecoder::analysisSamples(tagged));
    rusage after{};
    getrusage(RUSAGE_SELF, &after);
    EXPECT_LT((after.ru_maxrss - before.ru_maxrss) / 1024, 40) << "MiB more at the peak";
}

// A deterministic mutation loop through the preview and the tempo decoder: bytes flipped, cut short,
// stretched, and MPEG frame headers given another channel mode or rate. Nothing may crash or hang.
TEST_F(PreviewDecoderTest, DamagedFilesNeverCrashThePreview)
{
    const QString stereo = dir.filePath("s.mp3"), mono = dir.filePath("m.mp3"), flac = dir.filePath("f.flac");
    ASSERT_TRUE(mp3Tone(stereo, 0.4, 44100, 2));
    ASSERT_TRUE(mp3Tone(mono, 0.4, 22050, 1));
    ASSERT_TRUE(TestAudio::ffmpeg({"-f", "lavfi", "-i", "sine=d=0.3", "-ac", "2", flac}));
    const QString wav = dir.filePath("w.wav");
    ASSERT_TRUE(TestAudio::writeWav(wav, TestAudio::toPcm16(TestAudio::clickTrack(120, 0.3, 8000), 2), 8000, 2));
    QList<QByteArray> seeds;
    for (const QString& path : {stereo, mono, flac, wav}) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        seeds.append(f.readAll());
    }
    std::mt19937 random(20270103);
    const QString target = dir.filePath("fuzz.mp3");
    for (int i = 0; i < 1500; ++i) {
        QByteArray bytes = seeds[int(random() % seeds.size())];
        const int edits = 1 + int(random() % 6);
        for (int e = 0; e < edits && bytes.size() > 4; ++e) {
            const qsizetype at = qsizetype(random() % (bytes.size() - 4));
            switch (random() % 6) {
            case 0: bytes[at] = char(random()); break;
            case 1: bytes[at] = char(bytes[at] ^ (1 << (random() % 8))); break;
            case 2: bytes.truncate(at); break;
            case 3: bytes.insert(at, QByteArray(int(random() % 64), char(random()))); break;
            case 4: bytes.remove(at, qsizetype(random() % 256)); break;
            case 5: { // the next MPEG frame header: another channel mode, or another rate
                const qsizetype h = bytes.indexOf('\xff', at);
                if (h >= 0 && h + 3 < bytes.size() && (uchar(bytes[h + 1]) & 0xe0) == 0xe0) {
                    if (random() % 2)
                        bytes[h + 3] = char(uchar(bytes[h + 3]) ^ 0xc0);
                    else
                        bytes[h + 2] = char(uchar(bytes[h + 2]) ^ 0x0c);
                }
                break;
            }
            }
        }
        QFile f(target);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
        f.close();
        if (auto decoder = PreviewDecoder::open(target, 48000, 2))
            drain(*decoder);
        if (i % 25 == 0)
            MonoDecoder::analysisSamples(target);
    }
}
