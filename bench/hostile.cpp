// Hostile files through the real readers, the real thumbnailer and its render process, each printed as
// the peak memory above idle (VmHWM less VmRSS before) and the longest gap between the ticks of a 1 ms
// timer on the main thread (goals: ≤ 300 MiB and ≤ 50 ms):
// - a shelf holding six bombs: four 35-byte GIFs with a 20000² canvas and two videos (MKV, MOV) of one
//   16000² RGBA64 PNG frame;
// - a drop on the image tool of a PNG whose zTXt and iTXt chunks inflate to 1 GB each;
// - a pick with 100,000 stored favourite colours, and the colour tool opened over them;
// - the Assets tool opened over a shelf of 60,000 items;
// - opening the preview of a WAV declaring 1 Hz and of an MP3 behind a 200 MB ID3 tag.
#include "BenchMain.h"
#include "MainThreadStall.h"
#include "FakeColorSampler.h"
#include "FakePasteboard.h"
#include "FakePlatform.h"
#include "MemoryDefaults.h"
#include "Core/EffectiveScheme.h"
#include "Core/Motion.h"
#include "Media/FileThumbnailer.h"
#include "Media/ImageMetadataService.h"
#include "Media/PreviewDecoder.h"
#include "Modules/Assets/AssetShelfService.h"
#include "Modules/Assets/AssetsModuleView.h"
#include "Modules/Color/ColorModuleView.h"
#include "Modules/Color/ColorService.h"
#include "Modules/ImageInfo/ImageInspector.h"
#include "Platform/Linux/JsonFileDefaults.h"
#include "Platform/Linux/QtClock.h"
#include "Platform/Linux/ThreadPoolBackground.h"
#include "Services/SettingsStore.h"
#include "support/FakeShelf.h"
#include "support/ImageFixtures.h"
#include "support/TestAudio.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>


#include <algorithm>
#include <functional>

namespace {

// A /proc/self/status field in MiB.
double statusMiB(const char* field)
{
    // The field name is passed with its colon, and what follows it is padding, a number and "kB".
    // A line "VmRSS:  51200 kB" therefore gives 51200 / 1024 = 50. A file that can't be opened and
    // a field that isn't listed both give 0.
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.startsWith(field))
            return line.mid(qsizetype(qstrlen(field))).trimmed().split(' ').first().toDouble() / 1024;
    return 0;
}

// VmHWM is the highest resident size since the process started and doesn't fall when memory is
// freed, so the difference also holds peaks from before idle was read. Both figures come from
// /proc/self and leave out the memory of child processes.
void report(benchmark::State& state, double idle, double gap)
{
    state.counters["peak_above_idle_MiB"] = statusMiB("VmHWM:") - idle;
    state.counters["longest_main_stall_ms"] = gap;
}

void BM_ShelfOfSixBombs(benchmark::State& state)
{
    QTemporaryDir dir;
    QList<QUrl> urls;
    for (int i = 0; i < 4; ++i) {
        const QString gif = dir.filePath(QStringLiteral("canvas%1.gif").arg(i));
        // Each canvas is 400 million pixels, about 1.6 GB if it were decoded whole at four bytes
        // per pixel.
        ImageFixtures::writeFile(gif, ImageFixtures::canvasGif(20000, 20000));
        urls.append(QUrl::fromLocalFile(gif));
    }
    {
        // Depth 16 and colour type 6 make eight bytes per pixel, so the frame decodes to 16000 ×
        // 16000 × 8 = 2.048 GB. The enclosing block releases the encoded frame before the idle
        // size is read.
        const QByteArray frame = ImageFixtures::zeroPng(16000, 16000, 16, 6);
        for (const char* container : {"matroska", "mov"}) {
            // The QByteArray makes this a comparison of text; two plain char pointers would be
            // compared by address.
            const QString video = dir.filePath(QStringLiteral("frame.%1").arg(container == QByteArray("mov") ? "mov" : "mkv"));
            if (!ImageFixtures::oneFrameVideo(video, container, frame, 16000, 16000)) {
                state.SkipWithError("the bomb videos could not be written");
                return;
            }
            urls.append(QUrl::fromLocalFile(video));
        }
    }
    MemoryDefaults defaults;
    SettingsStore settings(defaults);
    FakeShelf env{settings};
    ThreadPoolBackground background;
    const ImageMetadataService images;
    FileThumbnailer thumbnailer(images, QStringLiteral(QB_BINARY_DIR "/quillbay-thumbnail"));
    for (auto _ : state) {
        // Read before the service exists, so that its own memory counts towards the peak.
        const double idle = statusMiB("VmRSS:");
        // Removed before the service is given this path, so that a pass doesn't begin with the
        // shelf file of an earlier one.
        QFile::remove(env.shelfPath());
        AssetShelfService shelf(AssetShelfService::Environment{background, thumbnailer, env.workspace, env.preview,
                                                               env.haptics, settings, env.clock},
                                env.shelfPath());
        shelf.add(urls);
        const double gap = longestGapUntil([&] { return shelf.pendingThumbnails() == 0; }, 30000);
        report(state, idle, gap);
        // Tells how many of the six files have a thumbnail when the wait ends; a low peak means
        // little if this is short of what was expected.
        state.counters["thumbnails"] = double(shelf.thumbnails().size());
        shelf.flushPendingWrites();
    }
}
// One pass only: the high-water mark stays up, so a second pass would start under the peak of the
// first.
BENCHMARK(BM_ShelfOfSixBombs)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_DropTextChunkPng(benchmark::State& state)
{
    using namespace ImageFixtures;
    QTemporaryDir dir;
    const QString path = dir.filePath("text.png");
    {
        // Deflate shrinks a run of zeros about a thousandfold, so this gigabyte takes roughly 1 MB
        // in the file.
        const QByteArray gigabyte = zlibZeros(qint64(1) << 30);
        // After width and height come depth 8, colour type 2 (RGB), then compression, filter and
        // interlace, all 0. The explicit length 5 is needed because the literal holds NUL bytes.
        const QByteArray ihdr = chunk("IHDR", be32(640) + be32(480) + QByteArray("\x08\x02\x00\x00\x00", 5));
        // Size, depth and colour type must match the IHDR above, because this picture's compressed
        // rows are reused under that header. A chunk begins with a four-byte length ahead of its
        // type, hence the step back from "IDAT".
        const QByteArray pixels = zeroPng(640, 480, 8, 2);
        // The small picture's own IDAT and IEND after the two text chunks.
        const qsizetype idat = pixels.indexOf("IDAT") - 4;
        // zTXt takes the keyword, its NUL and compression method 0: 7 + 1 + 1 = 9 bytes. iTXt
        // takes the keyword, its NUL, compression flag 1, method 0, and an empty language and
        // translated keyword, each ended by a NUL: 12 bytes.
        writeFile(path, QByteArray("\x89PNG\r\n\x1a\n", 8) + ihdr + chunk("zTXt", QByteArray("Comment\0\0", 9) + gigabyte) +
                            chunk("iTXt", QByteArray("Comment\0\1\0\0\0", 12) + gigabyte) + pixels.mid(idat));
    }
    MemoryDefaults defaults;
    SettingsStore settings(defaults);
    FakeHaptics haptics;
    QtClock clock;
    ThreadPoolBackground background;
    const ImageMetadataService images;
    for (auto _ : state) {
        ImageInspector inspector(images, settings, haptics, clock, background, defaults);
        const double idle = statusMiB("VmRSS:");
        QElapsedTimer load;
        load.start();
        bool shown = false;
        // Started from a timer so that the load runs inside the wait below, where time it spends
        // blocking the main thread shows up as a gap between ticks.
        QTimer::singleShot(5, [&] { shown = inspector.load(QUrl::fromLocalFile(path)); });
        const double gap = longestGapUntil([&] { return !inspector.thumbnail().isNull(); }, 10000);
        report(state, idle, gap);
        state.counters["shown"] = shown;
        state.counters["thumbnail"] = !inspector.thumbnail().isNull();
    }
}
BENCHMARK(BM_DropTextChunkPng)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_PickWith100000Favourites(benchmark::State& state)
{
    QList<SampledColor> many;
    // Counts through red, then green, then blue, so all 100,000 colours differ: i = 99,999 gives
    // 159, 134 and 1, each over 255.
    for (int i = 0; i < 100'000; ++i)
        many.append(SampledColor{double(i % 256) / 255, double(i / 256 % 256) / 255, double(i / 65536) / 255});
    QTemporaryDir dir;
    JsonFileDefaults defaults(dir.filePath("defaults.json"));
    // Must be stored before the service is constructed, since load_ms times that constructor.
    defaults.setValue(ColorService::favoritesKey, *SampledColor::encodeList(many));
    MemoryDefaults settingsDefaults;
    SettingsStore settings(settingsDefaults);
    FakeHaptics haptics;
    FakePasteboard pasteboard;
    QtClock clock;
    Motion::ScopedInstant instant;
    FakeColorSampler sampler;
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        ColorService service(defaults, sampler, [] { return nullptr; });
        state.counters["load_ms"] = double(t.nsecsElapsed()) / 1e6;
        t.restart();
        ColorModuleView view([] {}, service, settings, haptics, pasteboard, clock);
        EffectiveScheme::setOverride(&view, ColorScheme::dark);
        view.resize(640, 420);
        view.show();
        // Handles the events that show() has queued, so that they fall within view_ms.
        QCoreApplication::processEvents();
        state.counters["view_ms"] = double(t.nsecsElapsed()) / 1e6;
        double pick = 0;
        for (int i = 0; i < 5; ++i) {
            // Sampling is started outside the timed part; pick_ms covers the delivery of the
            // colour and the events it causes, and keeps the slowest of five.
            service.sample({});
            t.restart();
            sampler.pick(0.1 * i, 0.2, 0.3);
            QCoreApplication::processEvents();
            pick = std::max(pick, double(t.nsecsElapsed()) / 1e6);
        }
        state.counters["pick_ms"] = pick;
        // Of which the preferences file: the whole of it encoded and written for the one changed key.
        t.restart();
        defaults.setValue(QStringLiteral("bench.probe"), 1);
        state.counters["preferences_write_ms"] = double(t.nsecsElapsed()) / 1e6;
    }
}
BENCHMARK(BM_PickWith100000Favourites)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_AssetsOpenWith60000Items(benchmark::State& state)
{
    QTemporaryDir dir;
    QList<QUrl> urls;
    for (int i = 0; i < 60'000; ++i) {
        const QString path = dir.filePath(QStringLiteral("f%1").arg(i));
        QFile f(path);
        // Opening for writing creates the empty file, and the QFile closes it at the end of each
        // turn, so 60,000 descriptors are never open together.
        f.open(QIODevice::WriteOnly);
        urls.append(QUrl::fromLocalFile(path));
    }
    Motion::ScopedInstant instant;
    MemoryDefaults defaults;
    SettingsStore settings(defaults);
    FakeShelf env{settings};
    // Filled and settled before the loop, so open_ms covers the view alone.
    env.shelf().add(urls);
    env.settle();
    for (auto _ : state) {
        const double idle = statusMiB("VmRSS:");
        QElapsedTimer t;
        t.start();
        AssetsModuleView view([] {}, AssetsModuleView::Services{env.shelf(), env.preview, env.workspace, settings});
        EffectiveScheme::setOverride(&view, ColorScheme::dark);
        view.resize(640, 336);
        view.show();
        QCoreApplication::processEvents();
        state.counters["open_ms"] = double(t.nsecsElapsed()) / 1e6;
        state.counters["tiles"] = double(view.tiles().size());
        state.counters["peak_above_idle_MiB"] = statusMiB("VmHWM:") - idle;
    }
}
BENCHMARK(BM_AssetsOpenWith60000Items)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_PreviewOpenOfHostileAudio(benchmark::State& state)
{
    QTemporaryDir dir;
    const QString slow = dir.filePath("1hz.wav");
    // 200,000 samples at 1 Hz last over 55 hours, and each one stretches to 48,000 frames at the
    // rate asked for below.
    TestAudio::writeWav(slow, std::vector<int16_t>(200'000, 1000), 1, 1);
    const QString tagged = dir.filePath("tagged.mp3");
    {
        const QString plain = dir.filePath("plain.mp3");
        // Written without an ID3v2 tag of its own, so the one built below is the only one at the
        // front.
        TestAudio::ffmpeg({"-f", "lavfi", "-i", "sine=d=3", "-id3v2_version", "0", plain});
        // An ID3v2.3 tag of 200 MB: one private frame of zeros.
        const quint32 body = 200u * 1024 * 1024;
        // Seven bits go in each byte, which holds sizes below 256 MiB. 200 MiB is 0x0C800000 and
        // becomes 64 00 00 00 in hex.
        const auto syncsafe = [](quint32 v) {
            const char bytes[4] = {char((v >> 21) & 0x7f), char((v >> 14) & 0x7f), char((v >> 7) & 0x7f), char(v & 0x7f)};
            return QByteArray(bytes, 4);
        };
        QFile out(tagged);
        out.open(QIODevice::WriteOnly);
        out.write(QByteArray("ID3\x03\x00\x00", 6) + syncsafe(body));
        // An ID3v2.3 frame size is plain big-endian, unlike the tag size. The 10 taken off is the
        // frame's own header: four bytes of name, four of size, two of flags.
        out.write(QByteArray("PRIV", 4) + ImageFixtures::be32(body - 10) + QByteArray(2, '\0'));
        const QByteArray zeros(1 << 20, '\0');
        // Written in pieces of 1 MiB, as a 200 MB buffer here would raise the high-water mark
        // before the decoder is measured. The minimum keeps the unsigned count from wrapping:
        // after 199 full pieces, 1,048,566 bytes are left.
        for (quint32 left = body - 10; left > 0;) {
            const quint32 n = std::min<quint32>(left, quint32(zeros.size()));
            out.write(zeros.constData(), n);
            left -= n;
        }
        QFile in(plain);
        in.open(QIODevice::ReadOnly);
        out.write(in.readAll());
    }
    for (auto _ : state) {
        for (const auto& [name, file] : {std::pair{"wav_1hz", slow}, std::pair{"id3_200mb", tagged}}) {
            const double idle = statusMiB("VmRSS:");
            QElapsedTimer t;
            t.start();
            // A null decoder means the file was refused: "_opens" is then 0 and the time is that
            // of the attempt alone.
            auto decoder = PreviewDecoder::open(file, 48000, 2);
            char buffer[19200];
            if (decoder)
                decoder->read(buffer, sizeof buffer);
            state.counters[std::string(name) + "_open_and_first_read_ms"] = double(t.nsecsElapsed()) / 1e6;
            state.counters[std::string(name) + "_opens"] = decoder != nullptr;
            state.counters[std::string(name) + "_peak_above_idle_MiB"] = statusMiB("VmHWM:") - idle;
        }
    }
}
BENCHMARK(BM_PreviewOpenOfHostileAudio)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

int main(int argc, char** argv)
{
    return runBenchmarks(argc, argv, "offscreen");
}
