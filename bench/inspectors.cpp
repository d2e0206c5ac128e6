// The audio tool on the real reader, tempo detector and preview output: from a drop of a three-minute
// MP3 to its properties on screen (goal ≤ 50 ms) and to its tempo on screen (goal ≤ 150 ms), and the
// main thread's wake-ups once a preview has stopped (goal: none). The preview needs a sound server:
// bench/inspectors.sh starts a private PulseAudio with a null sink; without one that benchmark skips.
#include "AudioBenchFiles.h"
#include "BenchMain.h"

#include "Core/EffectiveScheme.h"
#include "Core/Motion.h"
#include "FakePlatform.h"
#include "Media/AudioMetadataService.h"
#include "Media/BPMDetector.h"
#include "Media/PreviewDecoder.h"
#include "MemoryDefaults.h"
#include "Modules/AudioInfo/AudioInfoModuleView.h"
#include "Modules/AudioInfo/AudioInspector.h"
#include "Platform/Facility.h"
#include "Media/QtAudioOutput.h"
#include "Platform/Linux/QtClock.h"
#include "Platform/Linux/ThreadPoolBackground.h"
#include "Services/AudioPreviewService.h"
#include "Services/SettingsStore.h"

#include <QAbstractEventDispatcher>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

#include <algorithm>
#include <vector>

namespace {

struct Tool {
    Tool()
        : settings(defaults), output([](const QString& path, int rate, int channels) -> std::unique_ptr<PcmSource> {
              return PreviewDecoder::open(path, rate, channels);
          }),
          preview(output, beep, haptics, settings),
          inspector(audioMetadata, tempo, preview, settings, haptics, clock,
                    background, defaults),
          view([] {}, inspector, preview, settings)
    {
        EffectiveScheme::setOverride(&view, ColorScheme::dark);
        view.resize(588, 380);
        view.show();
    }

    AudioMetadataService audioMetadata;
    BPMDetector tempo;
    MemoryDefaults defaults;
    SettingsStore settings;
    QtClock clock;
    Platform::ScopedInstall<Clock> installClock{&clock};
    ThreadPoolBackground background;
    FakeBeep beep;
    FakeHaptics haptics;
    QtAudioOutput output;
    AudioPreviewService preview;
    AudioInspector inspector;
    AudioInfoModuleView view;
};

Tool& tool()
{
    static Tool* t = new Tool;
    return *t;
}

double percentile(std::vector<double> v, double q)
{
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, size_t(q * double(v.size())))];
}

// The drop hands the file over from a queued call, as the panel's delivery does; the clock stops when
// the card is built (properties) and when the tempo cell shows a result.
void BM_DropThreeMinuteMp3(benchmark::State& state)
{
    Tool& t = tool();
    const auto& songs = AudioBenchFiles::songs();
    std::vector<double> properties, tempo;
    size_t next = 0;
    for (auto _ : state) {
        t.inspector.clear();
        const QString path = songs[next++ % songs.size()].path;
        QElapsedTimer timer;
        QEventLoop loop;
        double shownAt = -1, tempoAt = -1;
        const auto a = QObject::connect(&t.inspector, &AudioInspector::infoChanged, &loop, [&] {
            if (t.inspector.info() && shownAt < 0)
                shownAt = double(timer.nsecsElapsed()) / 1e6;
        });
        const auto b = QObject::connect(&t.inspector, &AudioInspector::tempoChanged, &loop, [&] {
            if (t.inspector.info() && !t.inspector.isDetectingBPM()) {
                tempoAt = double(timer.nsecsElapsed()) / 1e6;
                loop.quit();
            }
        });
        QTimer::singleShot(10000, &loop, &QEventLoop::quit);
        timer.start();
        QMetaObject::invokeMethod(&loop, [&] { t.inspector.load(QUrl::fromLocalFile(path)); }, Qt::QueuedConnection);
        loop.exec();
        QObject::disconnect(a);
        QObject::disconnect(b);
        if (shownAt < 0 || tempoAt < 0) {
            state.SkipWithError("the file was not shown");
            return;
        }
        properties.push_back(shownAt);
        tempo.push_back(tempoAt);
        state.SetIterationTime(tempoAt / 1000);
    }
    state.counters["properties_p50_ms"] = percentile(properties, 0.5);
    state.counters["properties_max_ms"] = percentile(properties, 1);
    state.counters["tempo_p50_ms"] = percentile(tempo, 0.5);
    state.counters["tempo_max_ms"] = percentile(tempo, 1);
}

// Wake-ups of the main thread over three seconds after a preview played for one second and stopped,
// and the same without any preview as the baseline (the counting loop's own end shows up in both).
void idleAfter(benchmark::State& state, bool preview)
{
    Tool& t = tool();
    const QString path = AudioBenchFiles::songs().front().path;
    int wakeups = 0;
    QObject counter;
    QObject::connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::awake, &counter,
                     [&] { ++wakeups; });
    double seconds = 0;
    for (auto _ : state) {
        if (preview) {
            t.preview.toggle(QUrl::fromLocalFile(path));
            if (!t.preview.playingPath()) {
                state.SkipWithError("no sound output (run bench/inspectors.sh)");
                return;
            }
            QEventLoop play;
            QTimer::singleShot(1000, &play, &QEventLoop::quit);
            play.exec();
            t.preview.stop();
        }
        // Let the sink's last callbacks land before counting.
        QEventLoop settle;
        QTimer::singleShot(1000, &settle, &QEventLoop::quit);
        settle.exec();
        wakeups = 0;
        QElapsedTimer timer;
        timer.start();
        QEventLoop idle;
        QTimer::singleShot(3000, &idle, &QEventLoop::quit);
        idle.exec();
        seconds = double(timer.elapsed()) / 1000;
        state.SetIterationTime(seconds);
    }
    state.counters["wakeups_per_s"] = wakeups / seconds;
}

void BM_IdleWithoutPreview(benchmark::State& state)
{
    idleAfter(state, false);
}

void BM_IdleAfterPreview(benchmark::State& state)
{
    idleAfter(state, true);
}

} // namespace

BENCHMARK(BM_DropThreeMinuteMp3)->Iterations(20)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_IdleWithoutPreview)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_IdleAfterPreview)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    return runBenchmarks(argc, argv, "offscreen");
}
