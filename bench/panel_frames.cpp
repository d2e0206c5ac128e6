// Frame time of the notch while it opens and closes: each frame moves the shared ticker by 1/60 s and
// paints the whole root view (surface, content and all) into an offscreen image, as the window would.
// Reports the median, the 99th percentile and the worst frame. Goal: p99 under 8 ms.
#include "FakeAppearance.h"
#include "FakeClock.h"
#include "FakeNetwork.h"
#include "FakePlatform.h"
#include "FakeScreens.h"
#include "MemoryDefaults.h"
#include "Core/MotionTicker.h"
#include "Notch/NotchRootView.h"
#include "Notch/NotchViewModel.h"
#include "Platform/Facility.h"
#include "Services/SettingsStore.h"
#include "Services/UpdateService.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <functional>
#include <vector>

namespace {

struct Panel {
    Panel()
        : settings(defaults),
          screens({FakeScreens::plain(1, QRect(0, 0, 1920, 1080))}),
          viewModel(settings, clock, screens, haptics),
          updates(settings, clock, network, QStringLiteral("1.0"), QUrl(QStringLiteral("https://updates.invalid"))),
          frame(900, 700, QImage::Format_ARGB32_Premultiplied)
    {
        NotchRootView::Services s;
        s.settings = &settings;
        s.updates = &updates;
        s.appearance = &appearance;
        root = std::make_unique<NotchRootView>(viewModel, s);
        root->resize(900, 700);
        root->show();
    }

    // Runs frames until every animation has settled; returns each frame's milliseconds.
    void frames(std::vector<double>& out)
    {
        for (int i = 0; i < 240 && (i == 0 || MotionTicker::shared().isRunning()); ++i) {
            QElapsedTimer t;
            t.start();
            clock.advance(1.0 / 60);
            QCoreApplication::sendPostedEvents();
            frame.fill(Qt::transparent);
            QPainter p(&frame);
            root->render(&p, QPoint(), QRegion(), QWidget::DrawChildren);
            p.end();
            out.push_back(double(t.nsecsElapsed()) / 1e6);
        }
    }

    MemoryDefaults defaults;
    SettingsStore settings;
    FakeClock clock;
    Platform::ScopedInstall<Clock> installed{&clock};
    FakeScreens screens;
    FakeHaptics haptics;
    FakeAppearance appearance{ColorScheme::dark};
    NotchViewModel viewModel;
    FakeNetwork network;
    UpdateService updates;
    QImage frame;
    std::unique_ptr<NotchRootView> root;
};

void report(benchmark::State& state, std::vector<double> ms)
{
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
    report(state, std::move(ms));
}

void BM_SelectorOpenClose(benchmark::State& state)
{
    openAndClose(state, [](NotchViewModel& vm) { vm.expand(std::nullopt, false); });
}

void BM_ToolOpenClose(benchmark::State& state)
{
    openAndClose(state, [](NotchViewModel& vm) { vm.expand(VarekModule::assets, false); });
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
    report(state, std::move(ms));
}

} // namespace

BENCHMARK(BM_SelectorOpenClose)->Iterations(20)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ToolOpenClose)->Iterations(20)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ZonesOpenClose)->Iterations(20)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HoverInOut)->Iterations(20)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
