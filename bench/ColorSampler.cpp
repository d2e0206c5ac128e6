// The colour sampler on X11 at 1920 × 1080: the time from the color hot key's key press to the loupe's
// overlay mapped (goal ≤ 120 ms), and one pointer move's repaint, which covers only the old and the
// new loupe (goal ≤ 4 ms at p95). Run through bench/color_sampler.sh (a private Xvfb with openbox).
#include "BenchMain.h"
#include "Platform/X11/X11ColorSampler.h"
#include "Platform/X11/X11Connection.h"
#include "Platform/X11/X11HotKeys.h"
#include "Services/KeyCombo.h"
#include "support/TestSupport.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QWindow>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace {

bool haveDisplay(benchmark::State& state)
{
    if (X11Connection::shared())
        return true;
    state.SkipWithError("needs an X display (run bench/color_sampler.sh)");
    return false;
}

// Asks the server and waits for its answer, so true means the window and its ancestors are mapped
// there, not just that Qt has asked for it. No reply counts as not viewable.
bool viewable(xcb_connection_t* c, xcb_window_t w)
{
    auto* r = xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, w), nullptr);
    const bool v = r && r->map_state == XCB_MAP_STATE_VIEWABLE;
    std::free(r);
    return v;
}

// Takes the sorted sample at index q × n, capped at the last: of 500 samples p95 is index 475, of
// 20 it is index 19, the maximum. `ms` must not be empty.
void percentiles(benchmark::State& state, std::vector<double> ms)
{
    std::sort(ms.begin(), ms.end());
    auto at = [&](double q) { return ms[std::min(ms.size() - 1, size_t(q * double(ms.size())))]; };
    state.counters["p50_ms"] = at(0.5);
    state.counters["p95_ms"] = at(0.95);
    state.counters["max_ms"] = ms.back();
}

void key(const char* combo)
{
    QProcess::execute(QStringLiteral("xdotool"), {QStringLiteral("key"), QString::fromLatin1(combo)});
}

void BM_HotKeyToOverlayMapped(benchmark::State& state)
{
    if (!haveDisplay(state))
        return;
    X11Connection* x11 = X11Connection::shared();
    xcb_connection_t* observer = xcb_connect(nullptr, nullptr);
    X11ColorSampler sampler(x11);
    X11HotKeys keys(x11);
    int answers = 0;
    keys.setHandler([&](quint32) { sampler.show([&](std::optional<ColorSampler::Color>) { ++answers; }); });
    if (!keys.registerKey(3, 8, CarbonModifier::command | CarbonModifier::shift)) {
        state.SkipWithError("super+shift+c is taken");
        return;
    }
    std::vector<double> ms;
    for (auto _ : state) {
        const int before = answers;
        // The key is sent just before xdotool exits; our loop has not run meanwhile.
        key("super+shift+c");
        QElapsedTimer t;
        t.start();
        // The order of the tests matters: first() needs a non-empty list, and winId() would itself
        // create a native window where none exists yet.
        waitUntil([&] {
            const auto o = sampler.overlays();
            return !o.isEmpty() && o.first()->windowHandle() && viewable(observer, xcb_window_t(o.first()->winId()));
        });
        const double elapsed = double(t.nsecsElapsed()) / 1e6;
        state.SetIterationTime(elapsed / 1000);
        ms.push_back(elapsed);
        // Closing is outside the measured time; waiting for the answer keeps the next key press
        // from arriving while this session is still open.
        key("Escape");
        waitUntil([&] { return answers > before; });
    }
    percentiles(state, std::move(ms));
    xcb_disconnect(observer);
}

void BM_LoupeRepaintPerMove(benchmark::State& state)
{
    if (!haveDisplay(state))
        return;
    X11ColorSampler sampler(X11Connection::shared());
    bool answered = false;
    sampler.show([&](std::optional<ColorSampler::Color>) { answered = true; });
    // The overlay is brought up fully here so that its first painting is not charged to the first
    // move.
    waitUntil([&] { return !sampler.overlays().isEmpty() && sampler.overlays().first()->isVisible(); });
    drainEvents();
    SamplerOverlay* overlay = sampler.overlays().first();
    std::vector<double> ms;
    double area = 0;
    int step = 0;
    for (auto _ : state) {
        // A sweep across the screen, a few pixels each move, as a hand moves the pointer.
        const QPoint at(200 + (step * 7) % 1500, 200 + (step * 3) % 650);
        ++step;
        // Must be built before setHotspot(), while hotspot() still gives the old place, or the old
        // loupe would not be repainted away.
        const QRegion dirty = overlay->loupeRegion(overlay->hotspot()) + overlay->loupeRegion(at);
        QElapsedTimer t;
        t.start();
        overlay->setHotspot(at);
        // repaint() paints before it returns, so the timer covers the painting; update() would
        // only queue it.
        overlay->repaint(dirty);
        const double elapsed = double(t.nsecsElapsed()) / 1e6;
        state.SetIterationTime(elapsed / 1000);
        ms.push_back(elapsed);
        // The rectangles of a QRegion do not overlap, so area shared by the old and new loupe
        // counts once.
        for (const QRect& r : dirty)
            area += double(r.width()) * r.height();
    }
    // Mean share of the screen per move; computed before `ms` is moved away.
    state.counters["repainted_share"] = area / double(ms.size()) / (1920.0 * 1080.0);
    percentiles(state, std::move(ms));
    key("Escape");
    // The callback writes to the local `answered`, so it has to run before this function returns.
    waitUntil([&] { return answered; });
}

} // namespace

BENCHMARK(BM_HotKeyToOverlayMapped)->UseManualTime()->Iterations(20)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoupeRepaintPerMove)->UseManualTime()->Iterations(500)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    return runBenchmarks(argc, argv);
}
