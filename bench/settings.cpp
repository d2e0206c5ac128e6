// The settings window: from "Settings…" to its first painted frame (goal ≤ 150 ms), switching sections
// with the new page painted (goal ≤ 16 ms), and one theme swatch's paint (goal ≤ 2 ms), uncached (a new
// size or scheme) and cached (a repaint).
#include "BenchMain.h"
#include "Core/Motion.h"
#include "Core/NotchThemeSwatch.h"
#include "Platform/ForkJoin.h"
#include "Settings/SettingsWindowController.h"
#include "widget/SettingsFixture.h"

#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

namespace {

// The first window of the process: style, fonts and symbols are loaded on the way.
void BM_FirstOpenToFirstFrame(benchmark::State& state)
{
    SettingsFixture fx;
    Motion::ScopedInstant instant;
    // The controller keeps a callable that refers to fx, so fx has to be declared before it and is
    // destroyed after it.
    SettingsWindowController controller([&fx] { return fx.services(); });
    for (auto _ : state) {
        controller.show(SettingsSection::general);
        // No event loop runs inside a benchmark, so the events posted by the show are delivered by
        // hand, and repaint() then paints before it returns.
        QCoreApplication::sendPostedEvents();
        controller.window()->repaint();
    }
    controller.window()->close();
    // Deferred deletions normally wait for an event loop, so they are asked for by type here.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}
// A process has one first open, hence the single iteration. This registration stays ahead of the
// others, which would otherwise load the style, fonts and symbols first.
BENCHMARK(BM_FirstOpenToFirstFrame)->Iterations(1)->Unit(benchmark::kMillisecond);

// Repeated opens in one process. Closing the window and running deferred deletions happen with the
// timer paused, so the figure covers show to painted frame alone.
void BM_OpenToFirstFrame(benchmark::State& state)
{
    SettingsFixture fx;
    Motion::ScopedInstant instant;
    SettingsWindowController controller([&fx] { return fx.services(); });
    for (auto _ : state) {
        controller.show(SettingsSection::general);
        QCoreApplication::sendPostedEvents();
        controller.window()->repaint();
        state.PauseTiming();
        controller.window()->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_OpenToFirstFrame)->Unit(benchmark::kMillisecond);

void BM_SwitchSection(benchmark::State& state)
{
    SettingsFixture fx;
    Motion::ScopedInstant instant;
    auto view = fx.view(SettingsSection::general);
    view->show();
    QCoreApplication::sendPostedEvents();
    size_t i = 0;
    for (auto _ : state) {
        // The index moves before it is used: with six sections the order is 1, 2, 3, 4, 5, 0, then
        // 1 again.
        i = (i + 1) % SettingsSection::allCases().size();
        view->setSection(SettingsSection::allCases()[i]);
        QCoreApplication::sendPostedEvents();
        view->repaint();
    }
    state.SetLabel("cycling through all six");
}
BENCHMARK(BM_SwitchSection)->Unit(benchmark::kMillisecond);

// The first argument picks the scheme (0 light, otherwise dark), the second the device pixel
// ratio.
void BM_SwatchPreview(benchmark::State& state)
{
    const ColorScheme scheme = state.range(0) ? ColorScheme::dark : ColorScheme::light;
    const int dpr = int(state.range(1));
    QImage image(QSize(183, 46) * dpr, QImage::Format_ARGB32_Premultiplied);
    // At ratio 2 the image has 366 × 92 pixels, yet the painter still works in 183 × 46 logical
    // units, so the job's rectangle fits both ratios.
    image.setDevicePixelRatio(dpr);
    const auto look = NotchThemeSwatch::look(scheme, NotchTheme::spectrum, 183);
    // As the swatch does it: on a worker of the paint pool.
    std::vector<std::function<void()>> job{[&] {
        image.fill(Qt::transparent);
        QPainter p(&image);
        NotchThemeSwatch::paintPreview(p, QRectF(0, 0, 183, 46), look);
    }};
    for (auto _ : state)
        forkJoin(job);
    state.SetLabel(QStringLiteral("uncached, %1, %2x").arg(scheme == ColorScheme::dark ? "dark" : "light").arg(dpr).toStdString());
}
BENCHMARK(BM_SwatchPreview)->Args({0, 1})->Args({1, 1})->Args({0, 2})->Args({1, 2})->Unit(benchmark::kMicrosecond);

void BM_SwatchRepaint(benchmark::State& state)
{
    Motion::ScopedInstant instant;
    NotchThemeSwatch swatch(NotchTheme::aurora);
    EffectiveScheme::setOverride(&swatch, ColorScheme::dark);
    // Scheme, size and selection are settled before the warming render, since a new size or scheme
    // would make the first timed pass an uncached one.
    swatch.resize(183, swatch.sizeHint().height());
    swatch.setSelected(true);
    QImage image(swatch.size(), QImage::Format_ARGB32_Premultiplied);
    swatch.render(&image); // fills the cache
    for (auto _ : state) {
        // render() draws over what the image holds, so the previous pass is cleared first; that
        // fill is part of the measured time.
        image.fill(Qt::transparent);
        swatch.render(&image);
    }
    state.SetLabel("cached preview, ring and caption, 1x");
}
BENCHMARK(BM_SwatchRepaint)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    return runBenchmarks(argc, argv, "offscreen");
}
