// The first-run tour: frame times of a page transition (every page in turn, forward and back) and of
// one loop of the notch demonstration (3.3 s), each frame moving the shared ticker by 1/60 s and letting
// the shown window paint once, as the real one does. Reports the median, the 99th percentile and the
// worst frame, and how many paints happened. Goal: no frame over 8 ms at p99. Also the first open of the
// window to its first painted frame.
#include "BenchMain.h"
#include "Core/MotionTicker.h"
#include "Onboarding/NotchDemo.h"
#include "Onboarding/OnboardingFooter.h"
#include "Onboarding/OnboardingView.h"
#include "Onboarding/OnboardingWindowController.h"
#include "support/TestSupport.h"
#include "widget/OnboardingFixture.h"

#include <QElapsedTimer>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <functional>
#include <ctime>
#include <vector>

namespace {

struct PaintCounter : QObject {
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == QEvent::Paint)
            ++paints;
        return false;
    }
    int paints = 0;
};

void report(benchmark::State& state, std::vector<double> ms, int paints)
{
    state.counters["paints"] = double(paints);
    std::sort(ms.begin(), ms.end());
    auto at = [&](double q) { return ms[std::min(ms.size() - 1, size_t(q * double(ms.size())))]; };
    state.counters["frames"] = double(ms.size());
    state.counters["p50_ms"] = at(0.5);
    state.counters["p99_ms"] = at(0.99);
    state.counters["max_ms"] = ms.back();
}

double threadCpuMs()
{
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return double(ts.tv_sec) * 1e3 + double(ts.tv_nsec) / 1e6;
}

// One frame: the clock moves on, the window lays out and paints what changed. Wall time, and the main
// thread's CPU time beside it (the machine may be busy with other work).
struct Frames {
    std::vector<double> wall;
    std::vector<double> cpu;
    // `before` runs inside the frame (the click that starts a transition).
    void run(FakeClock& clock, const std::function<void()>& before = {}, double seconds = 1.0 / 60)
    {
        QElapsedTimer t;
        t.start();
        const double c0 = threadCpuMs();
        if (before)
            before();
        clock.advance(seconds);
        QCoreApplication::sendPostedEvents();
        cpu.push_back(threadCpuMs() - c0);
        wall.push_back(double(t.nsecsElapsed()) / 1e6);
    }
};

void report(benchmark::State& state, Frames frames, int paints)
{
    std::sort(frames.cpu.begin(), frames.cpu.end());
    const auto& c = frames.cpu;
    state.counters["cpu_p99_ms"] = c[std::min(c.size() - 1, size_t(0.99 * double(c.size())))];
    state.counters["cpu_max_ms"] = c.back();
    report(state, std::move(frames.wall), paints);
}

void BM_PageTransition(benchmark::State& state)
{
    OnboardingFixture fx;
    OnboardingView view(fx.services(), [] {}, state.range(0) != 0);
    PaintCounter counter;
    qApp->installEventFilter(&counter);
    view.show();
    drainEvents();
    Frames ms;
    for (auto _ : state) {
        for (int i = 0; i < 8; ++i) {
            // Forward through all five pages, then back to the first; the click is part of the first frame.
            ms.run(fx.clock, [&] { i < 4 ? view.goOn() : view.goBack(); });
            for (int f = 1; f < 90 && MotionTicker::shared().isRunning(); ++f)
                ms.run(fx.clock);
        }
    }
    qApp->removeEventFilter(&counter);
    report(state, std::move(ms), counter.paints);
    state.SetLabel(state.range(0) ? "translucent" : "opaque");
}
BENCHMARK(BM_PageTransition)->Arg(0)->Arg(1)->Iterations(5)->Unit(benchmark::kMillisecond);

void BM_NotchDemoLoop(benchmark::State& state)
{
    OnboardingFixture fx;
    OnboardingView view(fx.services(), [] {}, false);
    view.show();
    view.setStep(1); // the reach page, without a transition
    drainEvents();
    PaintCounter counter;
    for (QWidget* w : view.findChildren<NotchDemo*>())
        w->installEventFilter(&counter);
    Frames ms;
    for (auto _ : state) {
        for (int f = 0; f < int(3.3 * 60); ++f)
            ms.run(fx.clock);
    }
    report(state, std::move(ms), counter.paints);
}
BENCHMARK(BM_NotchDemoLoop)->Iterations(5)->Unit(benchmark::kMillisecond);

void BM_FirstOpenToFirstFrame(benchmark::State& state)
{
    OnboardingFixture fx;
    OnboardingWindowController controller(fx.services());
    for (auto _ : state) {
        controller.show();
        QCoreApplication::sendPostedEvents();
        controller.window()->repaint();
    }
    controller.window()->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}
BENCHMARK(BM_FirstOpenToFirstFrame)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return runBenchmarks(argc, argv, "offscreen");
}
