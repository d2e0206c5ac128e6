// The reader, the safe opener and the tempo detector on real files made with our WAV writer and the
// ffmpeg command line.

#include "Media/AudioMetadataService.h"
#include "Media/BPMDetector.h"
#include "Media/MediaOpener.h"
#include "Media/MonoDecoder.h"

#include "support/TestAudio.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <taglib/id3v2tag.h>
#include <taglib/textidentificationframe.h>
#include <taglib/wavfile.h>

#include <gtest/gtest.h>

#include <future>

#include <sys/resource.h>

namespace {

// The tests share one temporary folder for the whole suite, because most of them convert the same
// source.wav. Files stay there until the last test is done, so a fixture name must not be reused
// by another test for different content.
class AudioFiles : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // Held by pointer so that the folder is made when the suite starts and removed in
        // TearDownTestSuite, not at program exit.
        dir_ = new QTemporaryDir;
        // Two seconds of 44.1 kHz stereo 16-bit PCM: the source of most fixtures.
        ASSERT_TRUE(TestAudio::writeWav(path("source.wav"),
                                        TestAudio::toPcm16(TestAudio::clickTrack(120, 2, 44100), 2), 44100, 2));
    }
    static void TearDownTestSuite()
    {
        delete dir_;
        dir_ = nullptr;
    }
    static QString path(const QString& name) { return dir_->path() + u'/' + name; }
    // The file is closed when f goes out of scope, so its content is complete on disk before a
    // reader opens it.
    static void write(const QString& name, const QByteArray& data)
    {
        QFile f(path(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(data);
    }
    static std::optional<AudioInfo> read(const QString& name)
    {
        return AudioMetadataService().read(path(name));
    }

    static inline QTemporaryDir* dir_ = nullptr;
};

TEST_F(AudioFiles, ContainersReadWithTheirFormat)
{
    const QString src = path("source.wav");
    const struct {
        const char* name;
        QStringList args;  // between the input and the output
        double rate;
        int channels;
        // None for lossy codecs, which store no fixed sample width. Lossless and PCM files must
        // report theirs, such as 24 for pcm_s24le.
        std::optional<int> depth;
    } cases[] = {
        {"pcm24.wav", {"-ac", "1", "-ar", "48000", "-c:a", "pcm_s24le"}, 48000, 1, 24},
        {"float.wav", {"-c:a", "pcm_f32le"}, 44100, 2, 32},
        {"a.aiff", {}, 44100, 2, 16},
        {"a.mp3", {"-b:a", "128k"}, 44100, 2, std::nullopt},
        {"a.m4a", {"-c:a", "aac", "-b:a", "96k"}, 44100, 2, std::nullopt},
        {"alac.m4a", {"-c:a", "alac"}, 44100, 2, 16},
        {"a.flac", {}, 44100, 2, 16},
        {"hi.flac", {"-ar", "96000", "-sample_fmt", "s32", "-c:a", "flac"}, 96000, 2, 24},
        {"a.ogg", {"-c:a", "libvorbis"}, 44100, 2, std::nullopt},
        {"a.opus", {"-c:a", "libopus", "-ac", "1"}, 48000, 1, std::nullopt},
        {"a.caf", {"-c:a", "pcm_s16be"}, 44100, 2, 16},
        {"a.mkv", {"-c:a", "flac", "-ac", "1"}, 44100, 1, 16},
        {"a.webm", {"-c:a", "libopus"}, 48000, 2, std::nullopt},
        {"a.ac3", {"-ac", "2", "-ar", "48000"}, 48000, 2, std::nullopt},
        {"a.au", {}, 44100, 2, 16},
        {"a.wv", {}, 44100, 2, 16},
        {"a.w64", {}, 44100, 2, 16},
        {"a.eac3", {"-c:a", "eac3", "-ar", "48000"}, 48000, 2, std::nullopt},
        {"a.wma", {"-c:a", "wmav2"}, 44100, 2, std::nullopt},
        {"a.avi", {"-c:a", "pcm_s16le"}, 44100, 2, 16},
        {"a.mka", {"-c:a", "pcm_s24le"}, 44100, 2, 24},
    };
    for (const auto& c : cases) {
        const QString name = QString::fromLatin1(c.name);
        SCOPED_TRACE(c.name);
        // The arguments stand after the input, so ffmpeg applies them to the output; where no
        // codec is given, it picks one from the file extension.
        ASSERT_TRUE(TestAudio::ffmpeg(QStringList{"-i", src} + c.args + QStringList{path(name)}));
        const std::optional<AudioInfo> info = read(name);
        ASSERT_TRUE(info);
        EXPECT_EQ(info->name, name);
        // The format comes from the file name: "a.flac" gives "FLAC".
        EXPECT_EQ(info->format, QFileInfo(name).suffix().toUpper());
        EXPECT_EQ(info->sampleRate, c.rate);
        EXPECT_EQ(info->channels, c.channels);
        EXPECT_EQ(info->bitDepth, c.depth);
        // Lossy encoders pad the sound to whole frames, so the length is compared with a margin
        // and not exactly.
        EXPECT_NEAR(info->duration, 2.0, 0.08);
        EXPECT_EQ(info->byteSize, QFileInfo(path(name)).size());
        // The source is a click track at 120 beats a minute, yet no tempo is expected: the reader
        // reports tags and does not analyse the sound.
        EXPECT_FALSE(info->bpm);
    }

    const std::optional<AudioInfo> wav = read("source.wav");
    ASSERT_TRUE(wav);
    EXPECT_EQ(wav->bitDepth, 16);
    // 44100 frames x 2 channels x 16 bits = 1,411,200 bits a second, which gives 1411.
    EXPECT_EQ(wav->bitrateKbps, 1411);  // the rate the file states; never estimated with a depth
    EXPECT_EQ(read("a.mp3")->bitrateKbps, 128);
}

// A 16-bit WAV holding a DTS stream in place of samples (as DTS music discs are ripped) is still
// told from PCM: the WAV reader's look through the samples is kept short, not dropped.
TEST_F(AudioFiles, AWavHoldingDtsIsNotTakenForPcm)
{
    ASSERT_TRUE(TestAudio::ffmpeg({"-i", path("source.wav"), "-c:a", "dca", "-strict", "-2", "-f", "dts", path("raw.dts")}));
    ASSERT_TRUE(TestAudio::ffmpeg({"-f", "s16le", "-ar", "44100", "-ac", "2", "-i", path("raw.dts"), "-c", "copy",
                                   path("dts.wav")}));
    const std::optional<AudioInfo> dts = read("dts.wav");
    ASSERT_TRUE(dts);
    EXPECT_EQ(dts->bitDepth, std::nullopt) << "read as PCM";
    EXPECT_EQ(read("source.wav")->bitDepth, 16);
}

TEST_F(AudioFiles, MoviesReadTheirAudioTrack)
{
    const QString src = path("source.wav");
    // A generated black picture of two seconds joined with the source's sound; the reader has to
    // pass over the video stream and describe the audio one.
    ASSERT_TRUE(TestAudio::ffmpeg({"-f", "lavfi", "-i", "color=c=black:s=64x48:r=10:d=2", "-i", src, "-shortest",
                                   "-c:v", "mpeg4", "-c:a", "aac", "-ac", "1", path("clip.mp4")}));
    ASSERT_TRUE(TestAudio::ffmpeg({"-f", "lavfi", "-i", "color=c=black:s=64x48:r=10:d=2", "-i", src, "-shortest",
                                   "-c:v", "mpeg4", "-c:a", "pcm_s24le", path("clip.mov")}));
    ASSERT_TRUE(TestAudio::ffmpeg({"-f", "lavfi", "-i", "color=c=black:s=64x48:r=10:d=2", "-c:v", "mpeg4",
                                   path("mute.mp4")}));
    const std::optional<AudioInfo> mp4 = read("clip.mp4");
    ASSERT_TRUE(mp4);
    EXPECT_EQ(mp4->channels, 1);
    EXPECT_EQ(mp4->sampleRate, 44100);
    EXPECT_FALSE(mp4->bitDepth);
    const std::optional<AudioInfo> mov = read("clip.mov");
    ASSERT_TRUE(mov);
    EXPECT_EQ(mov->bitDepth, 24);
    const std::optional<AudioInfo> mute = read("mute.mp4");
    ASSERT_TRUE(mute);  // timed, though it holds no sound
    // Without an audio stream the record still exists, and its audio fields are empty rather than
    // zero.
    EXPECT_FALSE(mute->sampleRate);
    EXPECT_NEAR(mute->duration, 2.0, 0.15);
}

TEST_F(AudioFiles, TempoTags)
{
    const QString src = path("source.wav");
    ASSERT_TRUE(TestAudio::ffmpeg({"-i", src, "-metadata", "TBPM=126", path("tagged.mp3")}));
    // The space before 98.5 is part of the tag's text, so the reader has to accept surrounding
    // blanks as well as a fraction.
    ASSERT_TRUE(TestAudio::ffmpeg({"-i", src, "-write_id3v2", "1", "-metadata", "TBPM= 98.5", path("tagged.aiff")}));
    ASSERT_TRUE(TestAudio::ffmpeg({"-i", src, "-c:a", "aac", "-metadata", "tmpo=132", path("tagged.m4a")}));
    // Number parsers commonly accept the text "nan", so the reader must refuse it as a tempo
    // explicitly; none is expected below.
    ASSERT_TRUE(TestAudio::ffmpeg({"-i", src, "-metadata", "TBPM=nan", path("nan.mp3")}));
    QFile::copy(src, path("tagged.wav"));
    {
        // The scope closes TagLib's file before the reader opens the same path further down.
        TagLib::RIFF::WAV::File wav(QFile::encodeName(path("tagged.wav")).constData());
        ASSERT_TRUE(wav.isValid());
        auto* frame = new TagLib::ID3v2::TextIdentificationFrame("TBPM", TagLib::String::Latin1);
        frame->setText("87");
        // The tag takes ownership of the frame, so it is not deleted here.
        wav.ID3v2Tag()->addFrame(frame);
        ASSERT_TRUE(wav.save());
    }
    EXPECT_EQ(read("tagged.mp3")->bpm, 126);
    EXPECT_EQ(read("tagged.aiff")->bpm, 98.5);
    EXPECT_EQ(read("tagged.m4a")->bpm, 132);
    EXPECT_EQ(read("tagged.wav")->bpm, 87);
    EXPECT_EQ(read("nan.mp3")->bpm, std::nullopt);
    // A tag is read for what the file is: an MP4 named .mp3 still gives its tmpo.
    QFile::copy(path("tagged.m4a"), path("renamed.mp3"));
    EXPECT_EQ(read("renamed.mp3")->bpm, 132);
}

TEST_F(AudioFiles, AHugeDeclaredTagCostsNoHugeRead)
{
    // An ID3 tag declaring 200 MB, its tempo frame first, then 190 MB of holes (a sparse file) and the
    // sound: the tag reader must not take the whole declared size into memory.
    ASSERT_TRUE(TestAudio::ffmpeg({"-i", path("source.wav"), path("plain.mp3")}));
    QFile plain(path("plain.mp3"));
    ASSERT_TRUE(plain.open(QIODevice::ReadOnly));
    const QByteArray sound = plain.readAll();
    // 209,715,200 bytes, which still fits the 28 bits of an ID3 size (at most 268,435,455).
    const quint32 size = 200u * 1024 * 1024;
    // ID3 sizes carry seven bits in each byte, highest first, so that no byte has its top bit set.
    // 200 becomes 0, 0, 1, 72, since 1 x 128 + 72 = 200.
    const auto synchsafe = [](quint32 n) {
        const char bytes[] = {char((n >> 21) & 0x7f), char((n >> 14) & 0x7f), char((n >> 7) & 0x7f), char(n & 0x7f)};
        return QByteArray(bytes, 4);
    };
    QFile f(path("huge-tag.mp3"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // The explicit length of 6 keeps the zero bytes of version and flags, where a plain C string
    // would end. With the four size bytes the header is 10 bytes long.
    f.write(QByteArray("ID3\x04\x00\x00", 6) + synchsafe(size));
    // A frame is its ID, its size, two flag bytes and its content: here one byte for the text
    // encoding and "120", four in all. The literal is split because a hex escape would otherwise
    // swallow the digits after it.
    f.write(QByteArray("TBPM", 4) + synchsafe(4) + QByteArray(2, '\0') + QByteArray("\x00" "120", 4));
    // The sound starts after the 10-byte header and the declared size. Seeking past the end and
    // writing there leaves a hole, so the file takes up little disk space.
    ASSERT_TRUE(f.seek(10 + qint64(size)));
    f.write(sound);
    f.close();

    const auto peakMB = [] {
        rusage use{};
        getrusage(RUSAGE_SELF, &use);
        // Linux gives ru_maxrss in KiB, so this is MiB.
        return use.ru_maxrss / 1024;
    };
    // The figure is a high-water mark for the whole process and never falls, so the difference
    // below is what the read added to it.
    const long before = peakMB();
    const std::optional<AudioInfo> info = read("huge-tag.mp3");
    ASSERT_TRUE(info);
    EXPECT_EQ(info->bpm, 120);
    // Half of what loading the declared 200 MB tag at once would need.
    EXPECT_LT(peakMB() - before, 100);
}

TEST_F(AudioFiles, DeeplyNestedAtomsDoNotOverflowTheStack)
{
    // A tagged M4A followed by containers nested 8 bytes apiece: a few levels are read past, hundreds of
    // thousands of them must not recurse through the tag reader's stack.
    ASSERT_TRUE(TestAudio::ffmpeg({"-i", path("source.wav"), "-c:a", "aac", "-metadata", "tmpo=128", path("nested.m4a")}));
    QFile source(path("nested.m4a"));
    ASSERT_TRUE(source.open(QIODevice::ReadOnly));
    const QByteArray song = source.readAll();
    const struct {
        const char* name;
        // Forty levels must leave the tag readable; at 300,000 the tag is given up, but the record
        // itself must still come back.
        int depth;
        std::optional<double> bpm;
    } cases[] = {{"shallow.m4a", 40, 128}, {"deep.m4a", 300'000, std::nullopt}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QByteArray nest;
        nest.reserve(qsizetype(c.depth) * 8);
        for (int level = 0; level < c.depth; ++level) {
            // An atom's length counts its own 8-byte header and everything inside it. At depth 40
            // the outermost says 320 and the innermost 8, so each one ends exactly where the file
            // does.
            const quint32 length = quint32(c.depth - level) * 8;
            // MP4 lengths are big-endian, hence the highest byte first.
            const char header[] = {char(length >> 24), char(length >> 16), char(length >> 8), char(length), 'm', 'o', 'o', 'v'};
            nest.append(header, 8);
        }
        write(QString::fromLatin1(c.name), song + nest);
        const std::optional<AudioInfo> info = read(QString::fromLatin1(c.name));
        ASSERT_TRUE(info);
        EXPECT_EQ(info->bpm, c.bpm);
    }
}

TEST_F(AudioFiles, DeeplyNestedChaptersDoNotOverflowTheStack)
{
    // An ID3 tag of chapters each holding the next, 300,000 deep, before an MP3's sound and in a WAV's
    // tag chunk; the record still reads, without the tag.
    const auto synchsafe = [](quint32 n) {
        const char bytes[] = {char((n >> 21) & 0x7f), char((n >> 14) & 0x7f), char((n >> 7) & 0x7f), char(n & 0x7f)};
        return QByteArray(bytes, 4);
    };
    const int depth = 300'000;
    QByteArray frames;
    frames.reserve(qsizetype(depth) * 28);
    for (int level = 0; level < depth; ++level) {
        // The fixed content is "a" with its zero byte (2) and four 4-byte fields (16), 18 in all;
        // with its 10-byte header a chapter takes 28. The innermost therefore says 18 and the
        // outermost 18 + 28 x 299,999 = 8,399,990.
        const quint32 size = 18 + 28 * quint32(depth - 1 - level); // element ID, four times, the frames inside
        frames += QByteArray("CHAP", 4) + synchsafe(size) + QByteArray(2, '\0') + QByteArray("a", 2) + QByteArray(16, '\0');
    }
    // The frames come to 300,000 x 28 = 8,400,000 bytes, well within what a synchsafe size can
    // state.
    const QByteArray tag = QByteArray("ID3\x04\x00\x00", 6) + synchsafe(quint32(frames.size())) + frames;

    ASSERT_TRUE(TestAudio::ffmpeg({"-i", path("source.wav"), path("chapters-plain.mp3")}));
    QFile plain(path("chapters-plain.mp3"));
    ASSERT_TRUE(plain.open(QIODevice::ReadOnly));
    write("chapters.mp3", tag + plain.readAll());

    QFile wav(path("source.wav"));
    ASSERT_TRUE(wav.open(QIODevice::ReadOnly));
    QByteArray riff = wav.readAll();
    // RIFF sizes are little-endian with all eight bits of each byte in use, unlike the synchsafe
    // sizes inside the tag.
    const auto le32 = [](quint32 n) {
        const char bytes[] = {char(n), char(n >> 8), char(n >> 16), char(n >> 24)};
        return QByteArray(bytes, 4);
    };
    riff += QByteArray("id3 ", 4) + le32(quint32(tag.size())) + tag;
    // RIFF chunks start at even offsets. The padding byte is not counted in the chunk's own size,
    // but it does count in the size of the whole file.
    if (tag.size() % 2)
        riff += '\0';
    // Bytes 4 to 7 hold the file's length without the first 8 bytes. The value is set last, once
    // the chunk and its padding are in place; otherwise the new chunk would lie outside the
    // declared RIFF data.
    riff.replace(4, 4, le32(quint32(riff.size() - 8)));
    write("chapters.wav", riff);

    for (const char* name : {"chapters.mp3", "chapters.wav"}) {
        SCOPED_TRACE(name);
        const std::optional<AudioInfo> info = read(QString::fromLatin1(name));
        ASSERT_TRUE(info);
        EXPECT_EQ(info->sampleRate, 44100);
        EXPECT_EQ(info->bpm, std::nullopt);
    }
}

TEST_F(AudioFiles, WhatIsNotAudioReadsAsNone)
{
    // Plain text, an empty file, a run of one repeated byte, a folder and a path that does not
    // exist: the reader and the detector must both give none, whatever the extension promises.
    write("notes.mp3", QByteArray("Shopping list: eggs, milk, flour.\n").repeated(40));
    write("empty.wav", QByteArray());
    write("noise.flac", QByteArray(4096, '\x5a'));
    ASSERT_TRUE(QDir(dir_->path()).mkdir("folder.mp3"));
    for (const char* name : {"notes.mp3", "empty.wav", "noise.flac", "folder.mp3", "missing.mp3"}) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(read(QString::fromLatin1(name)));
        EXPECT_FALSE(BPMDetector().detect(path(QString::fromLatin1(name))));
    }
}

TEST_F(AudioFiles, PlaylistsAndScriptsInDisguiseAreRefused)
{
    // Each names a real file beside it, which FFmpeg left to itself reads in its place.
    ASSERT_TRUE(TestAudio::ffmpeg({"-i", path("source.wav"), "-t", "1", path("other.wav")}));
    // The HLS list points to this transport stream, while the two concat scripts point to WAV
    // files, one of them in a subfolder.
    ASSERT_TRUE(TestAudio::ffmpeg({"-i", path("source.wav"), "-t", "1", "-c:a", "mp2", path("other.ts")}));
    write("hls.mp3", "#EXTM3U\n#EXT-X-VERSION:3\n#EXT-X-TARGETDURATION:2\n#EXTINF:1.0,\nother.ts\n#EXT-X-ENDLIST\n");
    write("concat.mp3", "ffconcat version 1.0\nfile 'other.wav'\n");
    ASSERT_TRUE(QDir(dir_->path()).mkdir("takes"));
    QFile::copy(path("other.wav"), path("takes/other.wav"));
    write("concat.m4a", "ffconcat version 1.0\nfile 'takes/other.wav'\n");
    for (const char* name : {"hls.mp3", "concat.mp3", "concat.m4a"}) {
        SCOPED_TRACE(name);
        const QString file = path(QString::fromLatin1(name));
        QProcess ffprobe;
        ffprobe.start("ffprobe", {"-v", "quiet", "-show_entries", "stream=codec_type", "-of", "csv=p=0", file});
        ASSERT_TRUE(ffprobe.waitForFinished(30000));
        // Proves first that FFmpeg on its own follows the fixture to the sound beside it. Without
        // this, a fixture that is simply broken would pass the refusals below.
        ASSERT_TRUE(ffprobe.readAllStandardOutput().startsWith("audio")) << "the fixture is no disguise";

        // The opener, the metadata reader and the detector are checked separately, so that none of
        // them can get round the refusal by a path of its own.
        EXPECT_FALSE(MediaOpener::open(file));
        EXPECT_FALSE(read(QString::fromLatin1(name)));
        EXPECT_FALSE(BPMDetector().detect(file));
    }
    // The counter-check: the file the scripts point to opens when it is named directly.
    EXPECT_TRUE(MediaOpener::open(path("other.wav")));
    // A name that looks like a protocol is still a file name.
    QFile::copy(path("other.wav"), path("concat:other.wav"));
    EXPECT_TRUE(read("concat:other.wav"));
}

TEST_F(AudioFiles, DetectorOnFiles)
{
    ASSERT_TRUE(TestAudio::writeWav(path("click120.wav"),
                                    TestAudio::toPcm16(TestAudio::clickTrack(120, 40, 44100), 2), 44100, 2));
    ASSERT_TRUE(TestAudio::ffmpeg({"-i", path("click120.wav"), "-b:a", "192k", path("click120.mp3")}));
    // Twenty seconds of stereo zeros, so the recording is long enough and the absence of beats is
    // what yields no tempo.
    ASSERT_TRUE(TestAudio::writeWav(path("silence.wav"), std::vector<int16_t>(44100 * 2 * 20, 0), 44100, 2));
    ASSERT_TRUE(TestAudio::writeWav(path("five.wav"), TestAudio::toPcm16(TestAudio::clickTrack(120, 5.0, 44100), 1),
                                    44100, 1));
    // The detector skips the first quarter and works at 11025 Hz. Five seconds leave 3.75 s, about
    // 41,344 samples, which is too short; 5.4 seconds leave 4.05 s, about 44,651, just enough.
    ASSERT_TRUE(TestAudio::writeWav(path("fivefour.wav"),
                                    TestAudio::toPcm16(TestAudio::clickTrack(120, 5.4, 44100), 1), 44100, 1));
    const BPMDetector detector;
    EXPECT_EQ(detector.detect(path("click120.wav")), 120);
    EXPECT_EQ(detector.detect(path("click120.mp3")), 120);
    EXPECT_EQ(detector.detect(path("silence.wav")), std::nullopt);
    EXPECT_EQ(detector.detect(path("five.wav")), std::nullopt);  // under 44101 samples after the skip
    EXPECT_TRUE(detector.detect(path("fivefour.wav")));

    // Detections run at once on several threads (the FFT planner is shared).
    std::vector<std::future<std::optional<double>>> runs;
    // The async policy forces a thread for each run. All of them use the same detector by
    // reference, which is fine as long as the futures are collected before it goes out of scope,
    // as they are below.
    for (int i = 0; i < 4; ++i)
        runs.push_back(std::async(std::launch::async, [&] { return detector.detect(path("click120.wav")); }));
    for (auto& r : runs)
        EXPECT_EQ(r.get(), 120);
}

TEST_F(AudioFiles, DecodedWindowStartsAtTheExactFrame)
{
    // 60 s with one marker click at 16 s: the window starts at a quarter (15 s), so the marker lands
    // one second into the decoded samples, whatever the container.
    std::vector<float> mono(44100 * 60, 0.0f);
    // A quiet 220 Hz tone keeps the encoders working on real sound; at 0.01 it stays far below the
    // marker's 0.9.
    for (size_t i = 0; i < mono.size(); ++i)
        mono[i] = float(0.01 * std::sin(2 * std::numbers::pi * 220 * double(i) / 44100));
    // The marker is loudest in its first frame and falls off within 40 frames, under a
    // millisecond, so its peak pins down the position.
    for (int i = 0; i < 40; ++i)
        mono[size_t(44100 * 16 + i)] = 0.9f * float(1 - i / 40.0);
    ASSERT_TRUE(TestAudio::writeWav(path("marker.wav"), TestAudio::toPcm16(mono, 2), 44100, 2));
    for (const char* name : {"marker.wav", "marker.flac", "marker.mp3", "marker.m4a", "marker.ogg"}) {
        SCOPED_TRACE(name);
        const QString file = path(QString::fromLatin1(name));
        if (!file.endsWith(".wav")) {
            ASSERT_TRUE(TestAudio::ffmpeg({"-i", path("marker.wav"), file}));
        }
        const std::optional<std::vector<float>> samples = MonoDecoder::analysisSamples(file);
        ASSERT_TRUE(samples);
        // 60 s less the first quarter is 45 s, or 496,125 samples at 11025 Hz, give or take 0.05
        // s.
        EXPECT_NEAR(double(samples->size()), 45 * 11025, 11025 * 0.05);
        // Magnitudes are compared because filtering can turn the strongest sample negative. The
        // marker lies at 16 - 15 = 1 s, so at index 11025. For MP3 a quarter of 1300 frames is
        // 325, about 81 samples at the lower rate, which fits the allowance of 100.
        const auto peak = std::max_element(samples->begin(), samples->end(),
                                           [](float a, float b) { return std::abs(a) < std::abs(b); });
        // The length FFmpeg reports for an MP3 includes the encoder's padding (some 1300 frames), which
        // moves the window's start by a quarter of it; the other containers know their exact length.
        EXPECT_NEAR(double(peak - samples->begin()), 11025, file.endsWith(".mp3") ? 100 : 4);
    }
}

TEST_F(AudioFiles, WindowDecodedInPiecesEqualsOnePass)
{
    // 100 s of clicks over a tone, at rates whose resampling phase repeats after 4, 640 and 147 frames
    // and through decoders with state carried from frame to frame.
    const struct {
        const char* name;
        int rate;
        QStringList args;
    } cases[] = {
        {"p44.mp3", 44100, {"-b:a", "192k"}},
        {"p48.wav", 48000, {}},
        {"p48.m4a", 48000, {"-c:a", "aac"}},
        {"p22.flac", 22050, {}},
        {"p32.ogg", 32000, {"-c:a", "libvorbis"}},
        {"p48.opus", 48000, {"-c:a", "libopus"}},
        {"p8.wav", 8000, {}},
    };
    // At 48000 Hz the ratio to 11025 reduces to 640 frames in for 147 out. A piece that began at
    // another point of that cycle would resample in a different phase and differ from the single
    // pass.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<float> mono = TestAudio::clickTrack(97, 100, c.rate);
        for (size_t i = 0; i < mono.size(); ++i)
            mono[i] += float(0.05 * std::sin(2 * std::numbers::pi * 330 * double(i) / c.rate));
        // Cases with the same rate share this name, so the WAV is written anew for each case; the
        // rename below may already have taken the earlier one away.
        const QString wav = path(QStringLiteral("pieces%1.wav").arg(c.rate));
        ASSERT_TRUE(TestAudio::writeWav(wav, TestAudio::toPcm16(mono, 2), c.rate, 2));
        const QString file = path(QString::fromLatin1(c.name));
        if (!file.endsWith(".wav")) {
            ASSERT_TRUE(TestAudio::ffmpeg(QStringList{"-i", wav} + c.args + QStringList{file}));
        } else {
            QFile::rename(wav, file);
        }
        // One piece is the reference that the cut runs have to reproduce.
        const std::optional<std::vector<float>> one = MonoDecoder::analysisSamples(file, 1);
        ASSERT_TRUE(one);
        for (int pieces : {2, 3}) {
            const std::optional<std::vector<float>> cut = MonoDecoder::analysisSamples(file, pieces);
            ASSERT_TRUE(cut);
            ASSERT_EQ(cut->size(), one->size()) << pieces << " pieces";
            // The samples are compared exactly, without a tolerance: even a rounding difference at
            // a seam counts as a failure.
            EXPECT_TRUE(*cut == *one) << pieces << " pieces";
        }
    }
}

// Peak resident memory in KiB since the last reset, and the reset (Linux's clear_refs "5").
qint64 statusKiB(const char* field)
{
    // Returns the named field of this process's status, or -1 if the file or the field is not
    // there. The field name has to include its colon.
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : f.readAll().split('\n')) {
        // A line looks like "VmRSS:    1234 kB"; without the field name and the blanks around it,
        // the first word is the number.
        if (line.startsWith(field))
            return line.mid(qsizetype(strlen(field))).trimmed().split(' ').value(0).toLongLong();
    }
    return -1;
}

TEST_F(AudioFiles, CompressedSilenceAtAHugeRateStaysSmallInMemory)
{
    // 90 s of 384 kHz, 8-channel silence packs into some 50 KB; its 45-second window at the source
    // rate and channel count would be over 500 MB of samples.
    const QString bomb = path("bomb.flac");
    // 45 s x 384,000 frames x 8 channels is 138,240,000 samples, or 552,960,000 bytes as 4-byte
    // floats. The decoder has to reduce rate and channels as it goes instead of collecting the
    // window first.
    ASSERT_TRUE(TestAudio::ffmpeg({"-f", "lavfi", "-i", "anullsrc=r=384000:cl=7.1", "-t", "90", "-c:a", "flac", bomb}));
    ASSERT_LT(QFileInfo(bomb).size(), 200'000);
    QFile reset(QStringLiteral("/proc/self/clear_refs"));
    if (!reset.open(QIODevice::WriteOnly) || reset.write("5") != 1)
        GTEST_SKIP() << "peak memory cannot be reset here";
    // QFile buffers what is written, so closing it is what makes sure the reset has reached the
    // kernel before memory is measured.
    reset.close();
    // The reset brings the peak down to the current resident size, so this is the base from which
    // the later peak has grown.
    const qint64 before = statusKiB("VmRSS:");
    // Silence has no tempo, so none is the right answer; the decoding on the way to it is what the
    // memory check measures.
    EXPECT_EQ(BPMDetector().detect(bomb), std::nullopt);
    const qint64 peak = statusKiB("VmHWM:");
    // Both figures are in KiB, so the limit is 64 MiB, roughly an eighth of the undiminished
    // window.
    EXPECT_LT(peak - before, 64 * 1024) << "peak grew by " << (peak - before) << " KiB";
}

} // namespace
