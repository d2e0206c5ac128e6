// The main thread's longest stall while a clipboard owner that never answers holds the clipboard, with
// the real 0.5 s polling: reads on a worker (X11Pasteboard) against Qt's own reads on the main thread
// (QtPasteboard), side by side. Needs an X display (bench/clipboard_owner.sh starts one).
#include "BenchMain.h"
#include "FakeActiveApplication.h"
#include "FakeBackground.h"
#include "MemoryDefaults.h"
#include "Platform/Linux/QtClock.h"
#include "Platform/Linux/ThreadPoolBackground.h"
#include "Platform/X11/X11Pasteboard.h"
#include "Modules/Clipboard/ClipboardService.h"
#include "Services/SettingsStore.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QGuiApplication>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>

#include <benchmark/benchmark.h>

namespace {

constexpr int kWatchMs = 6000; // longer than Qt's 5 s wait for one answer

QString helper()
{
    const QString dir = qEnvironmentVariableIsSet("QB_HELPERS") ? qEnvironmentVariable("QB_HELPERS")
                                                                : QStringLiteral(QB_BINARY_DIR "/helpers");
    return dir + QStringLiteral("/qb-badowner");
}

void BM_StallWhileAnOwnerNeverAnswers(benchmark::State& state)
{
    if (QGuiApplication::platformName() != QLatin1String("xcb")) {
        state.SkipWithError("needs an X display (run bench/clipboard_owner.sh)");
        return;
    }
    const bool worker = state.range(0) != 0;
    QTemporaryDir dir;
    MemoryDefaults defaults;
    SettingsStore settings{defaults};
    FakeActiveApplication app;
    FakeBackground writes;
    QtClock clock;
    ThreadPoolBackground readers;
    std::unique_ptr<QtPasteboard> pasteboard =
        worker ? std::make_unique<X11Pasteboard>(readers) : std::make_unique<QtPasteboard>();
    ClipboardService service(settings, *pasteboard, app, clock, writes, dir.filePath("clipboard.json"));
    service.start();

    for (auto _ : state) {
        QProcess owner;
        owner.start(helper(), {QStringLiteral("silent")});
        if (!owner.waitForReadyRead(10000)) {
            state.SkipWithError("qb-badowner did not start");
            return;
        }
        QElapsedTimer sinceTick;
        qint64 longest = 0;
        QTimer ticker;
        ticker.setTimerType(Qt::PreciseTimer);
        QObject::connect(&ticker, &QTimer::timeout, [&] { longest = std::max(longest, sinceTick.restart()); });
        QEventLoop loop;
        QTimer::singleShot(kWatchMs, &loop, &QEventLoop::quit);
        ticker.start(1);
        sinceTick.start();
        loop.exec();
        longest = std::max(longest, sinceTick.elapsed());
        state.counters["longest_stall_ms"] = static_cast<double>(longest);
        owner.kill();
        owner.waitForFinished();
    }
}
BENCHMARK(BM_StallWhileAnOwnerNeverAnswers)
    ->ArgName("worker")
    ->Arg(1)
    ->Arg(0)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return runBenchmarks(argc, argv);
}
