// Painting the panel surface, one frame per iteration, across the opening (expansion 0 → 1 in 60 frames):
//   Uncached     – result cache off: every frame composited, blurred and stroked from scratch.
//   CachedMiss   – cache on while animating: every frame is new, so it is drawn and kept.
//   CachedHit    – cache on, the same frame painted again (content above it changed, the surface did not).
// Counters p50_ms / p95_ms / max_ms are per-frame wall times; work_ms is the CPU time of all threads per
// frame (the surface paints in bands on Qt's pool), which a loaded machine disturbs less than wall time.
#include "BenchMain.h"
#include "Core/NotchSurfacePainter.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPainter>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <ctime>
#include <vector>

namespace {

constexpr int kFrames = 60;

enum class Mode { uncached, cachedMiss, cachedHit };

void paintSurface(benchmark::State& state, Mode mode, ColorScheme scheme)
{
    const QSizeF size(static_cast<double>(state.range(0)), static_cast<double>(state.range(1)));
    const NotchSurface open{scheme, 1, 26, 12, NotchTheme::spectrum};
    const QMarginsF m = open.overhang(size);
    QImage target(QSize(static_cast<int>(size.width() + m.left() + m.right()),
                        static_cast<int>(size.height() + m.top() + m.bottom())),
                  QImage::Format_ARGB32_Premultiplied);
    const QRectF rect(QPointF(m.left(), m.top()), size);
    NotchSurfacePainter painter(mode != Mode::uncached);

    std::vector<double> ms;
    double work = 0;
    auto processCpu = [] {
        timespec ts;
        clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
        return ts.tv_sec * 1e3 + ts.tv_nsec / 1e6;
    };
    int frame = 0;
    for (auto _ : state) {
        const double e = static_cast<double>(frame % kFrames) / (kFrames - 1);
        const NotchSurface s{scheme, e, 26, 12, NotchTheme::spectrum};
        if (mode == Mode::cachedHit) {
            state.PauseTiming();
            QPainter warm(&target);
            painter.paint(warm, rect, s);
            warm.end();
            state.ResumeTiming();
        }
        QElapsedTimer t;
        const double cpu0 = processCpu();
        t.start();
        target.fill(Qt::transparent);
        {
            QPainter p(&target);
            painter.paint(p, rect, s);
        }
        ms.push_back(static_cast<double>(t.nsecsElapsed()) / 1e6);
        work += processCpu() - cpu0;
        benchmark::DoNotOptimize(target.constBits());
        ++frame;
    }
    std::sort(ms.begin(), ms.end());
    auto pct = [&](double q) { return ms.empty() ? 0.0 : ms[std::min(ms.size() - 1, static_cast<size_t>(q * ms.size()))]; };
    state.counters["p50_ms"] = pct(0.50);
    state.counters["p95_ms"] = pct(0.95);
    state.counters["max_ms"] = ms.empty() ? 0.0 : ms.back();
    state.counters["work_ms"] = ms.empty() ? 0.0 : work / static_cast<double>(ms.size());
}

void Uncached_Dark(benchmark::State& s) { paintSurface(s, Mode::uncached, ColorScheme::dark); }
void Uncached_Light(benchmark::State& s) { paintSurface(s, Mode::uncached, ColorScheme::light); }
void CachedMiss_Dark(benchmark::State& s) { paintSurface(s, Mode::cachedMiss, ColorScheme::dark); }
void CachedHit_Dark(benchmark::State& s) { paintSurface(s, Mode::cachedHit, ColorScheme::dark); }

} // namespace

#define SIZES ->Args({588, 400})->Args({900, 700})->Iterations(kFrames * 5)->Unit(benchmark::kMillisecond)
BENCHMARK(Uncached_Dark) SIZES;
BENCHMARK(Uncached_Light) SIZES;
BENCHMARK(CachedMiss_Dark) SIZES;
BENCHMARK(CachedHit_Dark) SIZES;

int main(int argc, char** argv)
{
    return runBenchmarks(argc, argv, "offscreen");
}
