// The audio properties reader and the tempo detector against the command-line tools people use for
// the same jobs (ffprobe, aubio), on files made at the start of the run.
//
// The comparisons need two packages the program does not: `apt-get install aubio-tools lmms-common`
// (aubio for its tempo tool, LMMS for its freely licensed drum loops). Without them those benchmarks
// are skipped; scripts/install-deps leaves them out on purpose.

#include "AudioBenchFiles.h"
#include "BenchMain.h"

#include "Media/AudioMetadataService.h"
#include "Media/BPMDetector.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

#include <cstdio>
#include <cstring>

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

// Wall-clock milliseconds per file over the benchmark's iterations (the tools run as child processes,
// so the benchmark's own CPU time says nothing about them).
double msPerFile(const QElapsedTimer& timer, qsizetype files)
{
    return double(timer.nsecsElapsed()) / 1e6 / double(files);
}

bool hasTool(const char* name)
{
    return !QStandardPaths::findExecutable(QString::fromLatin1(name)).isEmpty();
}

// Peak memory of one detection on 90 s of 384 kHz 8-channel FLAC silence (some 50 KB): the window at
// the source rate and channel count alone would be over 500 MB. Registered first: memory that later
// benchmarks free stays resident and would hide the peak.
qint64 statusKiB(const char* field)
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : f.readAll().split('\n')) {
        if (line.startsWith(field))
            return line.mid(qsizetype(strlen(field))).trimmed().split(' ').value(0).toLongLong();
    }
    return -1;
}

void BM_DetectFlacBombPeakMemory(benchmark::State& state)
{
    const QString bomb = AudioBenchFiles::folder().path() + QStringLiteral("/bomb.flac");
    TestAudio::ffmpeg({"-f", "lavfi", "-i", "anullsrc=r=384000:cl=7.1", "-t", "90", "-c:a", "flac", bomb});
    qint64 grew = 0;
    for (auto _ : state) {
        QFile reset(QStringLiteral("/proc/self/clear_refs"));
        if (!reset.open(QIODevice::WriteOnly) || reset.write("5") != 1) {
            state.SkipWithError("peak memory cannot be reset here");
            return;
        }
        reset.close();
        const qint64 before = statusKiB("VmRSS:");
        benchmark::DoNotOptimize(BPMDetector().detect(bomb));
        grew = statusKiB("VmHWM:") - before;
    }
    state.counters["file_KiB"] = double(QFileInfo(bomb).size()) / 1024;
    state.counters["peak_extra_MiB"] = double(grew) / 1024;
}
BENCHMARK(BM_DetectFlacBombPeakMemory)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_ReadMixedFiles(benchmark::State& state)
{
    const QStringList& files = AudioBenchFiles::mixedFiles();
    int read = 0;
    QElapsedTimer timer;
    timer.start();
    for (auto _ : state) {
        read = 0;
        for (const QString& f : files)
            read += AudioMetadataService().read(f).has_value();
    }
    state.counters["files"] = double(files.size());
    state.counters["read"] = read;
    state.counters["ms_per_file"] = msPerFile(timer, files.size());
}
BENCHMARK(BM_ReadMixedFiles)->Unit(benchmark::kMillisecond)->Iterations(1);

// One file's properties, read in process, by format: 30 s of a stereo tone at 44.1 kHz. Compares the
// formats with one another (a WAV once took ten times a FLAC's time).
void BM_ReadOneFile(benchmark::State& state)
{
    static const char* const kFormats[] = {"wav", "flac", "mp3", "ogg", "m4a"};
    const QString format = QString::fromLatin1(kFormats[state.range(0)]);
    const QString path = AudioBenchFiles::folder().path() + QStringLiteral("/one.") + format;
    if (!QFileInfo::exists(path))
        TestAudio::ffmpeg({"-f", "lavfi", "-i", "sine=f=440:r=44100:d=30", "-ac", "2", path});
    state.SetLabel(format.toStdString());
    const AudioMetadataService reader;
    for (auto _ : state)
        benchmark::DoNotOptimize(reader.read(path));
}
BENCHMARK(BM_ReadOneFile)->DenseRange(0, 4)->Unit(benchmark::kMicrosecond);

void BM_FfprobeMixedFiles(benchmark::State& state)
{
    if (!hasTool("ffprobe")) {
        state.SkipWithError("ffprobe is not installed");
        return;
    }
    const QStringList& files = AudioBenchFiles::mixedFiles();
    QElapsedTimer timer;
    timer.start();
    for (auto _ : state) {
        for (const QString& f : files)
            runTool(QStringLiteral("ffprobe"), {"-v", "error", "-show_streams", f});
    }
    state.counters["ms_per_file"] = msPerFile(timer, files.size());
}
BENCHMARK(BM_FfprobeMixedFiles)->Unit(benchmark::kMillisecond)->Iterations(1);

std::optional<double> aubioTempo(const QString& path);

// Right but perhaps in another octave (half or double the tempo).
bool anyOctave(std::optional<double> found, double expected)
{
    return found && (std::abs(*found - expected) <= 1 || std::abs(*found * 2 - expected) <= 1 ||
                     std::abs(*found / 2 - expected) <= 1);
}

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
    BPMDetector().detect(songs.front().path);
    int right = 0;
    std::vector<std::optional<double>> found(songs.size());
    QElapsedTimer timer;
    timer.start();
    for (auto _ : state) {
        for (size_t i = 0; i < songs.size(); ++i)
            found[i] = BPMDetector().detect(songs[i].path);
    }
    for (size_t i = 0; i < songs.size(); ++i) {
        right += rightTempo(found[i], songs[i].bpm);
        std::fprintf(stderr, "  ours  %6.1f -> %s\n", songs[i].bpm,
                     found[i] ? qPrintable(QString::number(*found[i])) : "none");
    }
    state.counters["right"] = right;
    state.counters["of"] = double(songs.size());
    state.counters["ms_per_file"] = msPerFile(timer, songs.size());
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
    QElapsedTimer timer;
    timer.start();
    for (auto _ : state) {
        for (size_t i = 0; i < songs.size(); ++i)
            found[i] = aubioTempo(songs[i].path);
    }
    int right = 0;
    for (size_t i = 0; i < songs.size(); ++i) {
        right += rightTempo(found[i], songs[i].bpm);
        std::fprintf(stderr, "  aubio %6.1f -> %s\n", songs[i].bpm,
                     found[i] ? qPrintable(QString::number(*found[i])) : "none");
    }
    state.counters["right"] = right;
    state.counters["of"] = double(songs.size());
    state.counters["ms_per_file"] = msPerFile(timer, songs.size());
}
BENCHMARK(BM_AubioTempoOfSongs)->Unit(benchmark::kMillisecond)->Iterations(1);

std::optional<double> aubioTempo(const QString& path)
{
    QByteArray out;
    if (!runTool(QStringLiteral("aubio"), {"tempo", path}, &out))
        return std::nullopt;
    bool ok = false;
    const double v = out.trimmed().split(' ').value(0).toDouble(&ok);
    return ok ? std::optional<double>(v) : std::nullopt;
}


// Drum loops of LMMS (Debian lmms-common, GPL-2+), each repeated to 50 s. Their tempo is taken from
// the loop's length as whole bars of 4/4, the beat count chosen to land where the style sits.
void BM_LoopAccuracy(benchmark::State& state)
{
    const QString dir = QStringLiteral("/usr/share/lmms/samples/beats");
    if (!QFileInfo(dir).isDir()) {
        state.SkipWithError("the LMMS samples are not installed (Debian lmms-common)");
        return;
    }
    const struct {
        const char* name;
        int beats;
    } loops[] = {
        {"909beat01", 8}, {"break01", 4},       {"break02", 4},        {"break03", 4},
        {"electro_beat01", 8}, {"electro_beat02", 4}, {"house_loop01", 4}, {"jungle01", 8},
        {"rave_kick01", 8}, {"rave_snare01", 8},
    };
    int ours = 0;
    int theirs = 0;
    int oursAnyOctave = 0;
    int theirsAnyOctave = 0;
    const bool aubio = hasTool("aubio");
    for (auto _ : state) {
        for (const auto& l : loops) {
            const QString src = dir + u'/' + QLatin1String(l.name) + QStringLiteral(".ogg");
            const QString looped = AudioBenchFiles::folder().path() + u'/' + QLatin1String(l.name) + ".flac";
            TestAudio::ffmpeg({"-stream_loop", "40", "-i", src, "-t", "50", "-c:a", "flac", looped});
            QProcess probe;
            probe.start("ffprobe", {"-v", "error", "-show_entries", "format=duration", "-of", "csv=p=0", src});
            probe.waitForFinished();
            const double expected = 60.0 * l.beats / probe.readAllStandardOutput().trimmed().toDouble();
            const std::optional<double> found = BPMDetector().detect(looped);
            const std::optional<double> other = aubio ? aubioTempo(looped) : std::nullopt;
            ours += rightTempo(found, expected);
            theirs += rightTempo(other, expected);
            oursAnyOctave += anyOctave(found, expected);
            theirsAnyOctave += anyOctave(other, expected);
            std::fprintf(stderr, "  %-16s %6.1f  ours %-6s aubio %s\n", l.name, expected,
                         found ? qPrintable(QString::number(*found)) : "none",
                         other ? qPrintable(QString::number(*other, 'f', 1)) : "none");
        }
    }
    state.counters["ours_right"] = ours;
    state.counters["aubio_right"] = theirs;
    state.counters["ours_any_octave"] = oursAnyOctave;
    state.counters["aubio_any_octave"] = theirsAnyOctave;
    state.counters["of"] = double(std::size(loops));
}
BENCHMARK(BM_LoopAccuracy)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

int main(int argc, char** argv)
{
    return runBenchmarks(argc, argv, "offscreen");
}
