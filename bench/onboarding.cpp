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

// One frame: the clock moves on, the window lays out and paints what changed.
double frame(FakeClock& clock, double seconds = 1.0 / 60)
{
    QElapsedTimer t;
    t.start();
    clock.advance(seconds);
    QCoreApplication::sendPostedEvents();
    return double(t.nsecsElapsed()) / 1e6;
}

void BM_PageTransition(benchmark::State& state)
{
    OnboardingFixture fx;
    OnboardingView view(fx.services(), [] {}, state.range(0) != 0);
    PaintCounter counter;
    qApp->installEventFilter(&counter);
    view.show();
    drainEvents();
    std::vector<double> ms;
    for (auto _ : state) {
        for (int i = 0; i < 8; ++i) {
            // Forward through all five pages, then back to the first.
            if (i < 4)
                view.goOn();
            else
                view.goBack();
            for (int f = 0; f < 90 && (f == 0 || MotionTicker::shared().isRunning()); ++f)
                ms.push_back(frame(fx.clock));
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
    std::vector<double> ms;
    for (auto _ : state) {
        for (int f = 0; f < int(3.3 * 60); ++f)
            ms.push_back(frame(fx.clock));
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
