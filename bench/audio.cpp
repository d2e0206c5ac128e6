// The audio properties reader and the tempo detector against the command-line tools people use for
// the same jobs (ffprobe, aubio), on files made at the start of the run.

#include "AudioBenchFiles.h"
#include "BenchMain.h"

#include "Media/AudioMetadataService.h"
#include "Media/BPMDetector.h"

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>

#include <cstdio>

namespace {

bool runTool(const QString& program, const QStringList& args, QByteArray* out = nullptr)
{
    QProcess p;
    p.start(program, args);
    if (!p.waitForFinished(120000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        return false;
    if (out)
        *out = p.readAllStandardOutput();
    return true;
}

bool hasTool(const char* name)
{
    return !QStandardPaths::findExecutable(QString::fromLatin1(name)).isEmpty();
}

void BM_ReadMixedFiles(benchmark::State& state)
{
    const QStringList& files = AudioBenchFiles::mixedFiles();
    int read = 0;
    for (auto _ : state) {
        read = 0;
        for (const QString& f : files)
            read += AudioMetadataService::shared().read(f).has_value();
    }
    state.counters["files"] = double(files.size());
    state.counters["read"] = read;
    state.counters["per_file"] =
        benchmark::Counter(double(files.size()), benchmark::Counter::kIsIterationInvariantRate |
                                                     benchmark::Counter::kInvert);
}
BENCHMARK(BM_ReadMixedFiles)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_FfprobeMixedFiles(benchmark::State& state)
{
    if (!hasTool("ffprobe")) {
        state.SkipWithError("ffprobe is not installed");
        return;
    }
    const QStringList& files = AudioBenchFiles::mixedFiles();
    for (auto _ : state) {
        for (const QString& f : files)
            runTool(QStringLiteral("ffprobe"), {"-v", "error", "-show_streams", f});
    }
    state.counters["per_file"] =
        benchmark::Counter(double(files.size()), benchmark::Counter::kIsIterationInvariantRate |
                                                     benchmark::Counter::kInvert);
}
BENCHMARK(BM_FfprobeMixedFiles)->Unit(benchmark::kMillisecond)->Iterations(1);

bool rightTempo(std::optional<double> found, double expected)
{
    return found && std::abs(*found - expected) <= 1;
}

void BM_DetectTempoOfSongs(benchmark::State& state)
{
    const auto& songs = AudioBenchFiles::songs();
    for (const auto& s : songs) {  // warm: the files are in the page cache
        QFile f(s.path);
        if (f.open(QIODevice::ReadOnly))
            f.readAll();
    }
    BPMDetector::shared().detect(songs.front().path);
    int right = 0;
    std::vector<std::optional<double>> found(songs.size());
    for (auto _ : state) {
        for (size_t i = 0; i < songs.size(); ++i)
            found[i] = BPMDetector::shared().detect(songs[i].path);
    }
    for (size_t i = 0; i < songs.size(); ++i) {
        right += rightTempo(found[i], songs[i].bpm);
        std::fprintf(stderr, "  ours  %6.1f -> %s\n", songs[i].bpm,
                     found[i] ? qPrintable(QString::number(*found[i])) : "none");
    }
    state.counters["right"] = right;
    state.counters["of"] = double(songs.size());
    state.counters["per_file"] =
        benchmark::Counter(double(songs.size()), benchmark::Counter::kIsIterationInvariantRate |
                                                     benchmark::Counter::kInvert);
}
BENCHMARK(BM_DetectTempoOfSongs)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_AubioTempoOfSongs(benchmark::State& state)
{
    if (!hasTool("aubio")) {
        state.SkipWithError("aubio is not installed (Debian aubio-tools)");
        return;
    }
    const auto& songs = AudioBenchFiles::songs();
    std::vector<std::optional<double>> found(songs.size());
    for (auto _ : state) {
        for (size_t i = 0; i < songs.size(); ++i) {
            QByteArray out;
            found[i].reset();
            if (runTool(QStringLiteral("aubio"), {"tempo", songs[i].path}, &out)) {
                bool ok = false;
                const double v = out.trimmed().split(' ').value(0).toDouble(&ok);
                if (ok)
                    found[i] = v;
            }
        }
    }
    int right = 0;
    for (size_t i = 0; i < songs.size(); ++i) {
        right += rightTempo(found[i], songs[i].bpm);
        std::fprintf(stderr, "  aubio %6.1f -> %s\n", songs[i].bpm,
                     found[i] ? qPrintable(QString::number(*found[i])) : "none");
    }
    state.counters["right"] = right;
    state.counters["of"] = double(songs.size());
    state.counters["per_file"] =
        benchmark::Counter(double(songs.size()), benchmark::Counter::kIsIterationInvariantRate |
                                                     benchmark::Counter::kInvert);
}
BENCHMARK(BM_AubioTempoOfSongs)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

int main(int argc, char** argv)
{
    return runBenchmarks(argc, argv, "offscreen");
}
