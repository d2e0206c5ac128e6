// Frame time of the notch while it opens and closes: each frame moves the shared ticker by 1/60 s and
// lets the shown root view paint itself (surface, content and all) into its window's backing store,
// exactly once, as the real window does. Reports the median, the 99th percentile and the worst frame,
// and how many frames painted. Goal: p99 under 8 ms.
#include "BenchMain.h"
#include "Core/MotionTicker.h"
#include "Platform/Facility.h"
#include "support/FakeInspectors.h"
#include "widget/NotchRootFixture.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <functional>
#include <vector>

namespace {

// Counts the paints the root view receives, so a run that painted nothing cannot pass for a fast one.
struct PaintCounter : QObject {
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == QEvent::Paint)
            ++paints;
        return false;
    }
    int paints = 0;
};

struct Panel {
    // `prepare` sets the fixture up before the root view is built.
    explicit Panel(const std::function<void(NotchRootEnv&)>& prepare = {})
    {
        if (prepare)
            prepare(env);
        env.root().installEventFilter(&counter);
    }

    // Runs frames until every animation has settled; returns each frame's milliseconds.
    void frames(std::vector<double>& out)
    {
        for (int i = 0; i < 240 && (i == 0 || MotionTicker::shared().isRunning()); ++i) {
            QElapsedTimer t;
            t.start();
            env.clock.advance(1.0 / 60);
            // Delivers the window's update request: layout and the one paint of this frame.
            QCoreApplication::sendPostedEvents();
            out.push_back(double(t.nsecsElapsed()) / 1e6);
        }
    }

    // The fixture of the widget tests, with its clock driving the animations.
    NotchRootEnv env;
    Platform::ScopedInstall<Clock> installed{&env.clock};
    NotchViewModel& viewModel = env.viewModel;
    SettingsStore& settings = env.settings;
    PaintCounter counter;
};

void report(benchmark::State& state, std::vector<double> ms, int paints)
{
    state.counters["paints"] = double(paints);
    // On a platform whose windows take their update requests elsewhere (xcb) nothing paints here.
    if (paints == 0) {
        state.SkipWithError("nothing painted: run on the offscreen platform");
        return;
    }
    std::sort(ms.begin(), ms.end());
    auto at = [&](double q) { return ms[std::min(ms.size() - 1, size_t(q * double(ms.size())))]; };
    state.counters["frames"] = double(ms.size());
    state.counters["p50_ms"] = at(0.5);
    state.counters["p99_ms"] = at(0.99);
    state.counters["max_ms"] = ms.back();
}

void openAndClose(benchmark::State& state, const std::function<void(NotchViewModel&)>& open)
{
    Panel panel;
    std::vector<double> ms;
    for (auto _ : state) {
        open(panel.viewModel);
        panel.frames(ms);
        panel.viewModel.collapse();
        panel.frames(ms);
    }
    report(state, std::move(ms), panel.counter.paints);
}

void BM_SelectorOpenClose(benchmark::State& state)
{
    openAndClose(state, [](NotchViewModel& vm) { vm.expand(std::nullopt, false); });
}

void BM_ToolOpenClose(benchmark::State& state)
{
    openAndClose(state, [](NotchViewModel& vm) { vm.expand(VarekModule::assets, false); });
}

// The audio tool opening on a shown file with a full grid, a tempo and recents (the card and the strip
// are built as the tool appears).
void BM_AudioToolOpenClose(benchmark::State& state)
{
    std::unique_ptr<FakeInspectors> inspectors;
    Panel panel([&](NotchRootEnv& env) {
        inspectors = std::make_unique<FakeInspectors>(env.settings);
        inspectors->audioReader.add("/music/take.wav", 128);
        for (int i = 0; i < 5; ++i)
            inspectors->audio.recents().record(QUrl::fromLocalFile(QStringLiteral("/music/%1.wav").arg(i)),
                                               "03:00 · WAV");
        inspectors->audio.load(QUrl::fromLocalFile("/music/take.wav"));
        inspectors->settle();
        inspectors->provideTo(env.modules);
    });
    std::vector<double> ms;
    for (auto _ : state) {
        panel.viewModel.expand(VarekModule::audioInfo, false);
        panel.frames(ms);
        panel.viewModel.collapse();
        panel.frames(ms);
    }
    report(state, std::move(ms), panel.counter.paints);
}

void BM_ZonesOpenClose(benchmark::State& state)
{
    openAndClose(state, [](NotchViewModel& vm) {
        vm.beginRouting({VarekModule::assets, VarekModule::imageInfo, VarekModule::audioInfo});
    });
}

void BM_HoverInOut(benchmark::State& state)
{
    Panel panel;
    panel.settings.setHoverOpenDelay(0);
    std::vector<double> ms;
    for (auto _ : state) {
        panel.viewModel.pointerEntered();
        panel.frames(ms);
        panel.viewModel.pointerExited();
        panel.frames(ms);
    }
    report(state, std::move(ms), panel.counter.paints);
}

} // namespace

BENCHMARK(BM_SelectorOpenClose)->Iterations(20)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ToolOpenClose)->Iterations(20)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AudioToolOpenClose)->Iterations(20)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ZonesOpenClose)->Iterations(20)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HoverInOut)->Iterations(20)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    return runBenchmarks(argc, argv, "offscreen");
}
