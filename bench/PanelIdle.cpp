// The panel at rest and one raw pointer event through it, on the real X11 backends. Needs an X
// display (bench/panel.sh runs it under a private Xvfb with openbox); elsewhere it skips.
#include "BenchMain.h"
#include "support/RealPanel.h"
#include "support/X11TestSupport.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <sys/resource.h>

namespace {

double cpuSeconds()
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) + double(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

bool haveDisplay(benchmark::State& state)
{
    if (X11Connection::shared())
        return true;
    state.SkipWithError("needs an X display (run bench/panel.sh)");
    return false;
}

RealPanel& panel()
{
    static RealPanel* p = [] {
        auto* made = new RealPanel;
        made->settings.setCatchDraggedFiles(false); // a press then costs only its own round
        made->started();
        return made;
    }();
    return *p;
}

// Runs the event loop for `seconds` and reports its wake-ups and CPU time per second.
void measureIdle(benchmark::State& state, double seconds)
{
    int wakeups = 0;
    QObject counter;
    QObject::connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::awake, &counter,
                     [&] { ++wakeups; });
    double cpu = 0, wall = 0;
    for (auto _ : state) {
        wakeups = 0;
        const double c0 = cpuSeconds();
        QElapsedTimer t;
        t.start();
        // One wake-up of our own ends the run.
        QEventLoop loop;
        QTimer::singleShot(int(seconds * 1000), &loop, &QEventLoop::quit);
        loop.exec();
        wall = double(t.elapsed()) / 1000;
        cpu = cpuSeconds() - c0;
        state.SetIterationTime(wall);
    }
    state.counters["wakeups_per_s"] = wakeups / wall;
    state.counters["cpu_ms_per_s"] = cpu * 1000 / wall;
}

void BM_IdleClosed(benchmark::State& state)
{
    if (!haveDisplay(state))
        return;
    RealPanel& p = panel();
    p.controller.dismiss();
    waitUntil([] { return false; }, 700); // let the window shrink
    measureIdle(state, 3);
}

void BM_IdleOpen(benchmark::State& state)
{
    if (!haveDisplay(state))
        return;
    RealPanel& p = panel();
    p.controller.present(std::nullopt, false, false);
    waitUntil([] { return false; }, 700);
    measureIdle(state, 3);
    p.controller.dismiss();
}

// A hover-opened panel with the pointer on it: its hover-dismiss watch polls every 0.12 s.
void BM_IdleHoverOpened(benchmark::State& state)
{
    if (!haveDisplay(state))
        return;
    RealPanel& p = panel();
    x11test::Display x;
    x.warp({960, 20});
    p.controller.present(std::nullopt, false, true);
    waitUntil([] { return false; }, 700);
    measureIdle(state, 3);
    p.controller.dismiss();
}

// One raw event from the server to the monitor's signal: XTest on a connection of our own, the raw
// event on the private connection, the pointer query, the signal.
template <class Signal>
void rawRound(benchmark::State& state, Signal signal, const std::function<void(x11test::Display&, int)>& send)
{
    if (!haveDisplay(state))
        return;
    RealPanel& p = panel();
    x11test::Display x;
    x.warp({400, 600});
    int seen = 0;
    QObject counter;
    QObject::connect(&p.backends.monitors(), signal, &counter, [&] { ++seen; });
    int i = 0;
    for (auto _ : state) {
        const int before = seen;
        QElapsedTimer t;
        t.start();
        send(x, i++);
        while (seen == before)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        state.SetIterationTime(double(t.nsecsElapsed()) / 1e9);
    }
}

void BM_RawMotionRound(benchmark::State& state)
{
    rawRound(state, &GlobalMonitors::mouseMoved, [](x11test::Display& x, int i) { x.moveBy(i % 2 ? -1 : 1, 0); });
}

void BM_RawPressRound(benchmark::State& state)
{
    rawRound(state, &GlobalMonitors::mouseDownElsewhere, [](x11test::Display& x, int) {
        x.press(3);
        x.release(3);
    });
}

} // namespace

BENCHMARK(BM_IdleClosed)->UseManualTime()->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK(BM_IdleOpen)->UseManualTime()->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK(BM_IdleHoverOpened)->UseManualTime()->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK(BM_RawMotionRound)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RawPressRound)->UseManualTime()->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv)
{
    return runBenchmarks(argc, argv);
}
