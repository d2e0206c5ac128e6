// Opening the clipboard tool: building the view on a loaded history, laying it out at the panel's
// size and painting its first frame, per iteration. Two histories that used to freeze it:
//   LargeText   – one 100 MB text entry (and a few ordinary ones);
//   ManyPinned  – 10,000 pinned entries.
// Goal: at most 50 ms each. Counters: max_ms of the iterations (after one warm-up opening on a small
// history, so fonts and styles are loaded already, as they are once the program has shown its panel).
#include "BenchMain.h"
#include "FakePlatform.h"
#include "MemoryDefaults.h"
#include "Core/EffectiveScheme.h"
#include "Core/Motion.h"
#include "Modules/Clipboard/ClipboardModuleView.h"
#include "Services/SettingsStore.h"
#include "support/FakeClipboardHistory.h"

#include <QElapsedTimer>
#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

#include <algorithm>

namespace {

ClipItem entry(const QString& text, double date, bool pinned)
{
    ClipItem e;
    e.id = QUuid::createUuid();
    e.kind = ClipItem::Kind::text;
    e.text = text;
    e.date = date;
    e.pinned = pinned;
    return e;
}

QList<ClipItem> largeText()
{
    const double now = ClipItem::referenceSeconds(QDateTime::currentDateTimeUtc());
    // 100 MB of UTF-8: lines of words, as a log file or a dump would be.
    const QString line = QStringLiteral("2026-12-19 07:00:00 worker-3 processed batch 1842 in 12 ms, 0 errors\n");
    QString big;
    big.reserve(100 * 1024 * 1024 + line.size());
    while (big.size() < 100 * 1024 * 1024)
        big += line;
    QList<ClipItem> items{entry(big, now - 10, false)};
    for (int i = 0; i < 5; ++i)
        items.append(entry(QStringLiteral("short entry %1").arg(i), now - 60 * (i + 1), false));
    return items;
}

QList<ClipItem> manyPinned()
{
    const double now = ClipItem::referenceSeconds(QDateTime::currentDateTimeUtc());
    QList<ClipItem> items;
    items.reserve(10000);
    for (int i = 0; i < 10000; ++i)
        items.append(entry(QStringLiteral("pinned snippet number %1").arg(i), now - i, true));
    return items;
}

void openTool(benchmark::State& state, const QList<ClipItem>& items)
{
    FakeClock clock;
    Platform::ScopedInstall<Clock> installClock{&clock};
    Motion::ScopedInstant instant;
    MemoryDefaults defaults;
    SettingsStore settings(defaults);
    FakeHaptics haptics;
    FakeClipboardHistory history(settings, items);
    history.service->flushPendingWrites(); // a large file loads on a worker: have it in first
    QImage frame(QSize(588, 402), QImage::Format_ARGB32_Premultiplied);
    {
        // Once per process, not per opening: fonts, icon theme, styles.
        FakeClipboardHistory warm(settings, {entry(QStringLiteral("warm-up"), 0, false)});
        ClipboardModuleView view([] {}, *warm.service, settings, haptics);
        EffectiveScheme::setOverride(&view, ColorScheme::dark);
        view.resize(588, 402);
        view.show();
        view.render(&frame);
    }
    double most = 0;
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        ClipboardModuleView view([] {}, *history.service, settings, haptics);
        EffectiveScheme::setOverride(&view, ColorScheme::dark);
        view.resize(588, 402);
        view.show();
        frame.fill(Qt::transparent);
        view.render(&frame);
        benchmark::DoNotOptimize(frame.bits());
        most = std::max(most, static_cast<double>(timer.nsecsElapsed()) / 1e6);
    }
    state.counters["max_ms"] = most;
    state.counters["entries"] = static_cast<double>(history.service->items().size());
}

// The part of opening that must read the whole text: its exact character count.
void BM_CharacterCount_100MB(benchmark::State& state)
{
    const ClipItem big = largeText().first();
    for (auto _ : state)
        benchmark::DoNotOptimize(big.detail());
}
BENCHMARK(BM_CharacterCount_100MB)->Unit(benchmark::kMillisecond)->Iterations(5);

// Not a row cost: the results of one keystroke, which read the 100 MB entry to its end when it does not
// hold the query (goal: at most 50 ms). Queries: found in a short entry only; not found anywhere, with
// first letters that are everywhere in the text ("er"); and, in mixed case, found near the start.
void BM_SearchKeystroke_100MB(benchmark::State& state)
{
    const QList<ClipItem> items = largeText();
    const QString queries[] = {QStringLiteral("entry 3"), QStringLiteral("errors!"), QStringLiteral("BATCH 1842")};
    const QString& query = queries[state.range(0)];
    for (auto _ : state)
        benchmark::DoNotOptimize(ClipboardListModel::results(items, query));
}
BENCHMARK(BM_SearchKeystroke_100MB)->DenseRange(0, 2)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_OpenClipboardTool_LargeText(benchmark::State& state)
{
    openTool(state, largeText());
}
BENCHMARK(BM_OpenClipboardTool_LargeText)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_OpenClipboardTool_ManyPinned(benchmark::State& state)
{
    openTool(state, manyPinned());
}
BENCHMARK(BM_OpenClipboardTool_ManyPinned)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

int main(int argc, char** argv)
{
    return runBenchmarks(argc, argv, "offscreen");
}
