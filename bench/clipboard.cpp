// The clipboard history's costs: the writer's time and memory for a full history of images, the
// main-thread time of one capture and of scheduling a save, and the idle cost of polling.
#include "BenchMain.h"
#include "FakeActiveApplication.h"
#include "FakeClock.h"
#include "FakePasteboard.h"
#include "MemoryDefaults.h"
#include "Platform/Background.h"
#include "Platform/Linux/QtClock.h"
#include "Platform/Linux/QtPasteboard.h"
#include "Modules/Clipboard/ClipboardService.h"
#include "Services/SettingsStore.h"

#include <QElapsedTimer>
#include <QFile>
#include <QEventLoop>
#include <QGuiApplication>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <deque>
#include <optional>
#include <sys/resource.h>

namespace {

constexpr int kEntries = 60;
constexpr qsizetype kImageBytes = 1024 * 1024;

// Keeps the submitted writes so a benchmark can run them (or drop them) itself.
class HeldBackground final : public Background {
public:
    class Writer final : public SerialWriter {
    public:
        void submit(std::function<void()> write) override { pending = std::move(write); }
        void flush() override
        {
            if (auto job = std::exchange(pending, nullptr))
                job();
        }
        std::function<void()> pending;
    };
    void run(Priority, std::function<void()> work) override { work(); }
    void runOnUserFiles(std::function<void()> work) override { work(); }
    std::shared_ptr<SerialWriter> writer(const QString&) override { return w; }
    void flushAll() override { w->flush(); }
    std::shared_ptr<Writer> w = std::make_shared<Writer>();
};

// Distinct images that start alike, as PNG files do.
QByteArray image(quint32 seed)
{
    QByteArray bytes(kImageBytes, Qt::Uninitialized);
    QRandomGenerator rng(seed);
    rng.fillRange(reinterpret_cast<quint32*>(bytes.data()), bytes.size() / 4);
    std::memcpy(bytes.data(), "\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16);
    return bytes;
}

struct History {
    History()
    {
        for (quint32 i = 0; i <= kEntries; ++i)
            images.push_back(image(i + 1));
        service.start();
        for (int i = 0; i < kEntries; ++i)
            capture(i);
    }
    void capture(int i)
    {
        pasteboard.copy({.data = {{QString::fromLatin1(Pasteboard::png), images[i % images.size()]}}});
        clock.advance(0);
    }

    QTemporaryDir dir;
    MemoryDefaults defaults;
    SettingsStore settings{defaults};
    FakePasteboard pasteboard;
    FakeActiveApplication app;
    FakeClock clock;
    HeldBackground background;
    std::vector<QByteArray> images;
    ClipboardService service{settings, pasteboard, app, clock, background, dir.filePath("Quillbay/clipboard.json")};
};

double maxRssMiB()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

double cpuSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    auto s = [](const timeval& t) { return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6; };
    return s(usage.ru_utime) + s(usage.ru_stime);
}

// What the process holds now (VmRSS), in MiB.
double residentMiB()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').first().toDouble() / 1024.0;
    }
    return 0;
}

// Runs first, so the high-water mark it reports is the writer's own.
void BM_WriteHistoryFile(benchmark::State& state)
{
    History h;
    const double before = maxRssMiB();
    for (auto _ : state) {
        state.PauseTiming();
        h.service.togglePin(h.service.items().first());
        state.ResumeTiming();
        h.service.flushPendingWrites();
    }
    state.counters["file_MiB"] = static_cast<double>(QFileInfo(h.service.historyPath()).size()) / (1024.0 * 1024.0);
    state.counters["peak_growth_MiB"] = maxRssMiB() - before;
}
BENCHMARK(BM_WriteHistoryFile)->Unit(benchmark::kMillisecond)->Iterations(10);

// Start-up's share: reading and decoding a full history of 60 images (84 MB); in the program this runs
// on a worker before polling starts.
void BM_LoadHistory(benchmark::State& state)
{
    History h;
    h.service.flushPendingWrites();
    const QString path = h.service.historyPath();
    std::optional<ClipboardService> loaded;
    for (auto _ : state) {
        loaded.emplace(h.settings, h.pasteboard, h.app, h.clock, h.background, path);
        loaded->flushPendingWrites(); // a large file loads on a worker (here: inline); this waits for it
        state.PauseTiming();
        if (loaded->items().size() != kEntries)
            state.SkipWithError("the history did not load");
        loaded.reset(); // freeing it is not the load's cost
        state.ResumeTiming();
    }
    state.counters["file_MiB"] = static_cast<double>(QFileInfo(path).size()) / (1024.0 * 1024.0);
}
BENCHMARK(BM_LoadHistory)->Unit(benchmark::kMillisecond)->Iterations(10);

// The save that follows copying one line of text into a full history of images: the writer's time
// once the images' text is known (made by the load or an earlier save).
void BM_SaveAfterTextCopy(benchmark::State& state)
{
    History h;
    h.service.flushPendingWrites();
    int n = 0;
    for (auto _ : state) {
        state.PauseTiming();
        h.pasteboard.copy({.string = QStringLiteral("line %1").arg(n++)});
        h.clock.advance(0);
        state.ResumeTiming();
        h.service.flushPendingWrites();
    }
}
BENCHMARK(BM_SaveAfterTextCopy)->Unit(benchmark::kMillisecond)->Iterations(10);

// What a full history of images keeps resident beyond the images themselves (60 MiB): after the 60
// captures and their saves, and after a restart that loads the file they left.
void BM_HistoryResident(benchmark::State& state)
{
    for (auto _ : state) {
        const double base = residentMiB();
        History h;
        h.service.flushPendingWrites();
        state.counters["filled_MiB"] = residentMiB() - base;
        h.images.clear();
        h.pasteboard.copy({.string = QStringLiteral("gone")});
        h.service.clear(true);
        h.background.w->pending = nullptr;
        const double empty = residentMiB();
        ClipboardService restarted(h.settings, h.pasteboard, h.app, h.clock, h.background, h.service.historyPath());
        restarted.flushPendingWrites();
        if (restarted.items().size() != kEntries)
            state.SkipWithError("the history did not load");
        state.counters["restarted_MiB"] = residentMiB() - empty;
        state.counters["images_MiB"] = static_cast<double>(kEntries) * kImageBytes / (1024.0 * 1024.0);
    }
}
BENCHMARK(BM_HistoryResident)->Unit(benchmark::kMillisecond)->Iterations(1);

// One poll that finds a new image: capture, de-duplication against 60 images, trim, save scheduled.
void BM_CaptureImage(benchmark::State& state)
{
    History h;
    int next = kEntries;
    for (auto _ : state) {
        h.capture(next++);
        h.background.w->pending = nullptr; // the pool writer would coalesce it away
    }
}
BENCHMARK(BM_CaptureImage)->Unit(benchmark::kMicrosecond);

// Scheduling a save of the full history: the snapshot shares the entries' bytes.
void BM_ScheduleSave(benchmark::State& state)
{
    History h;
    for (auto _ : state) {
        h.service.togglePin(h.service.items().first());
        h.background.w->pending = nullptr;
    }
}
BENCHMARK(BM_ScheduleSave)->Unit(benchmark::kMicrosecond);

// CPU used by the real 0.5 s polling with nothing copied, against the same idle loop without it.
void BM_IdlePolling(benchmark::State& state)
{
    const bool polling = state.range(0) != 0;
    QtClock clock;
    QtPasteboard pasteboard;
    History h;
    ClipboardService service(h.settings, pasteboard, h.app, clock, h.background, h.dir.filePath("idle.json"));
    if (polling)
        service.start();
    constexpr int kMilliseconds = 10000;
    for (auto _ : state) {
        const double cpu = cpuSeconds();
        QElapsedTimer wall;
        wall.start();
        QEventLoop loop;
        QTimer::singleShot(kMilliseconds, &loop, &QEventLoop::quit);
        loop.exec();
        state.counters["cpu_percent_of_core"] =
            (cpuSeconds() - cpu) / (static_cast<double>(wall.elapsed()) / 1000.0) * 100.0;
    }
}
BENCHMARK(BM_IdlePolling)->Arg(0)->Arg(1)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return runBenchmarks(argc, argv);
}
