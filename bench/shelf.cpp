// The asset shelf at 1,000 items: loading (read, decode, prune), one add, and the main-thread time of
// scheduling a save (goal: 2 ms or less); thumbnails of 60 mixed files with the longest main-thread
// stall while they arrive (goal: none over 8 ms); the assets view's frames while its full grid
// scrolls (goal: p99 under 8 ms).
#include "BenchMain.h"
#include "MainThreadStall.h"
#include "Core/EffectiveScheme.h"
#include "Core/Motion.h"
#include "Media/FileThumbnailer.h"
#include "Media/ImageMetadataService.h"
#include "MemoryDefaults.h"
#include "Modules/Assets/AssetsModuleView.h"
#include "Platform/Facility.h"
#include "Platform/Linux/ThreadPoolBackground.h"
#include "Services/SettingsStore.h"
#include "support/FakeShelf.h"
#include "support/TestAudio.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QPdfWriter>
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <vector>

namespace {

struct Files {
    Files(int count)
    {
        for (int i = 0; i < count; ++i) {
            const QString path = dir.filePath(QStringLiteral("file-%1.txt").arg(i));
            QFile f(path);
            f.open(QIODevice::WriteOnly);
            urls.append(QUrl::fromLocalFile(path));
        }
    }
    QTemporaryDir dir;
    QList<QUrl> urls;
};

// Counts paints, so a run that painted nothing cannot pass for a fast one.
struct PaintCounter : QObject {
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == QEvent::Paint)
            ++paints;
        return false;
    }
    int paints = 0;
};

struct ShelfOf1000 {
    ShelfOf1000() : settings(defaults), files(1001)
    {
        env.shelf().add(files.urls.mid(0, 1000));
        env.settle();
    }
    MemoryDefaults defaults;
    SettingsStore settings;
    FakeShelf env{settings};
    Files files;
};

void report(benchmark::State& state, std::vector<double> ms)
{
    std::sort(ms.begin(), ms.end());
    auto at = [&](double q) { return ms[std::min(ms.size() - 1, size_t(q * double(ms.size())))]; };
    state.counters["p50_ms"] = at(0.5);
    state.counters["p99_ms"] = at(0.99);
    state.counters["max_ms"] = ms.back();
}

void BM_ShelfLoad1000(benchmark::State& state)
{
    ShelfOf1000 s;
    for (auto _ : state) {
        s.env.resetShelf();
        benchmark::DoNotOptimize(s.env.shelf().items().size());
        state.PauseTiming();
        s.env.background.runPending(); // the thumbnail requests it queued
        QCoreApplication::sendPostedEvents();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_ShelfLoad1000)->Unit(benchmark::kMillisecond);

void BM_ShelfAddOneTo1000(benchmark::State& state)
{
    ShelfOf1000 s;
    const QUrl extra = s.files.urls.last();
    for (auto _ : state) {
        s.env.shelf().add({extra});
        state.PauseTiming();
        s.env.shelf().remove(s.env.shelf().items().first());
        s.env.settle();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_ShelfAddOneTo1000)->Unit(benchmark::kMicrosecond);

// The real writer: what the main thread pays for a change of a 1,000-item shelf, the write itself
// running on a worker.
void BM_ShelfSaveSchedulingOnTheMainThread(benchmark::State& state)
{
    MemoryDefaults defaults;
    SettingsStore settings(defaults);
    FakeShelf env{settings};
    ThreadPoolBackground background;
    Files files(1001);
    AssetShelfService shelf(
        AssetShelfService::Environment{background, env.thumbnailer, env.workspace, env.preview, env.haptics, settings,
                                       env.clock},
        env.shelfPath());
    shelf.add(files.urls.mid(0, 1000));
    shelf.flushPendingWrites();
    std::vector<double> ms;
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        shelf.remove(shelf.items().first());
        ms.push_back(double(t.nsecsElapsed()) / 1e6);
        state.PauseTiming();
        shelf.add({files.urls.first()});
        shelf.flushPendingWrites();
        QCoreApplication::sendPostedEvents();
        state.ResumeTiming();
    }
    report(state, std::move(ms));
}
BENCHMARK(BM_ShelfSaveSchedulingOnTheMainThread)->Unit(benchmark::kMicrosecond);

// 60 files (PNG, JPEG, SVG, PDF, MP4, MP3, text) staged at once on the real thumbnailer; a 1 ms
// timer on the main thread measures the longest gap between its ticks until the last one arrives.
void BM_Thumbnails60Mixed(benchmark::State& state)
{
    QTemporaryDir dir;
    QList<QUrl> urls;
    const QString mp4 = dir.filePath("clip.mp4");
    TestAudio::ffmpeg({"-f", "lavfi", "-i", "testsrc=s=640x360:d=3", "-pix_fmt", "yuv420p", mp4});
    const QString mp3 = dir.filePath("song.mp3");
    TestAudio::ffmpeg({"-f", "lavfi", "-i", "sine=d=2", mp3});
    for (int i = 0; i < 10; ++i) {
        QImage image(2400, 1600, QImage::Format_RGB32);
        image.fill(QColor::fromHsv(i * 30, 200, 200));
        image.save(dir.filePath(QStringLiteral("p%1.png").arg(i)));
        image.save(dir.filePath(QStringLiteral("j%1.jpg").arg(i)));
        QFile svg(dir.filePath(QStringLiteral("s%1.svg").arg(i)));
        svg.open(QIODevice::WriteOnly);
        svg.write(R"(<svg xmlns="http://www.w3.org/2000/svg" width="800" height="600"><circle cx="400" cy="300" r="250" fill="teal"/></svg>)");
        svg.close();
        {
            QPdfWriter pdf(dir.filePath(QStringLiteral("d%1.pdf").arg(i)));
            QPainter p(&pdf);
            p.drawText(100, 100, QStringLiteral("page %1").arg(i));
        }
        QFile::copy(mp4, dir.filePath(QStringLiteral("v%1.mp4").arg(i)));
        QFile::copy(mp3, dir.filePath(QStringLiteral("a%1.mp3").arg(i)));
    }
    for (const QString& name : QDir(dir.path()).entryList(QDir::Files))
        if (!name.startsWith(QStringLiteral("clip")) && !name.startsWith(QStringLiteral("song")))
            urls.append(QUrl::fromLocalFile(dir.filePath(name)));

    MemoryDefaults defaults;
    SettingsStore settings(defaults);
    FakeShelf env{settings};
    ThreadPoolBackground background;
    const ImageMetadataService images;
    FileThumbnailer thumbnailer(images, QStringLiteral(QB_BINARY_DIR "/quillbay-thumbnail"));
    double worstGap = 0;
    double total = 0;
    int made = 0;
    for (auto _ : state) {
        QFile::remove(env.shelfPath());
        AssetShelfService shelf(AssetShelfService::Environment{background, thumbnailer, env.workspace, env.preview,
                                                               env.haptics, settings, env.clock},
                                env.shelfPath());
        QElapsedTimer all;
        all.start();
        shelf.add(urls);
        // Finished when no request is left in flight: every file answered, with or without an image.
        worstGap = std::max(worstGap, longestGapUntil([&] { return shelf.pendingThumbnails() == 0; }, 20000));
        total = double(all.nsecsElapsed()) / 1e6;
        made = int(shelf.thumbnails().size());
        shelf.flushPendingWrites();
    }
    state.counters["files"] = double(urls.size());
    state.counters["thumbnails"] = made;
    state.counters["all_ms"] = total;
    state.counters["worst_main_gap_ms"] = worstGap;
}
BENCHMARK(BM_Thumbnails60Mixed)->Unit(benchmark::kMillisecond)->Iterations(1);

// The assets view with 60 tiles (thumbnails on every other one) scrolled through, one repaint a frame.
void BM_AssetsGridScrollFrames(benchmark::State& state)
{
    Motion::ScopedInstant instant;
    MemoryDefaults defaults;
    SettingsStore settings(defaults);
    FakeShelf env{settings};
    Platform::ScopedInstall<Clock> clock{&env.clock};
    Files files(60);
    for (int i = 0; i < 60; i += 2)
        env.thumbnailer.images.insert(files.urls.at(i).toLocalFile(), FakeThumbnailer::solid(QColor::fromHsv(i * 6, 200, 200), {120, 80}));
    env.shelf().add(files.urls);
    env.settle();
    AssetsModuleView view([] {}, AssetsModuleView::Services{env.shelf(), env.preview, env.workspace, settings});
    EffectiveScheme::setOverride(&view, ColorScheme::dark);
    view.resize(640, 336);
    view.show();
    // The window is exposed (and paints) once the platform has answered the show.
    for (int i = 0; i < 20; ++i)
        QCoreApplication::processEvents();
    QScrollBar* bar = view.scrollArea()->verticalScrollBar();
    PaintCounter counter;
    for (AssetTile* tile : view.tiles())
        tile->installEventFilter(&counter);
    std::vector<double> ms;
    for (auto _ : state) {
        for (int v = 0; v <= bar->maximum(); v += 6) {
            QElapsedTimer t;
            t.start();
            bar->setValue(v);
            // What the window system's next frame does: the whole view painted into the backing store.
            view.repaint();
            ms.push_back(double(t.nsecsElapsed()) / 1e6);
        }
    }
    state.counters["frames"] = double(ms.size());
    state.counters["tile_paints"] = double(counter.paints);
    report(state, std::move(ms));
}
BENCHMARK(BM_AssetsGridScrollFrames)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char** argv)
{
    return runBenchmarks(argc, argv, "offscreen");
}
