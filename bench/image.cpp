// The image reader's costs: the header read on 50 mixed files against `vipsheader` and
// `exiftool -ImageWidth -XResolution` run on the same files (one process per file, as a user would, and
// exiftool once over all of them), and the 240-pixel thumbnail of a 24 MP JPEG and of a 100 MP PNG with
// the main-thread time each costs when the inspector applies thumbnailIsQuick().
#include "BenchMain.h"
#include "Media/ImageMetadataService.h"
#include "support/ImageFixtures.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>

using namespace ImageFixtures;

namespace {

QTemporaryDir& dir()
{
    static QTemporaryDir d;
    return d;
}

QString at(const QString& name)
{
    return dir().filePath(name);
}

void vips(const QStringList& args)
{
    bool ok = false;
    run(kVips, args, &ok);
    if (!ok)
        qFatal("fixture failed: vips %s", qPrintable(args.join(u' ')));
}

// A noise field, smoothed by enlarging: between a photo and pure noise for every codec.
void makeSource()
{
    static bool made = false;
    if (made)
        return;
    made = true;
    vips({"gaussnoise", at("n.v"), "2500", "2500", "--mean", "128", "--sigma", "40"});
    vips({"cast", at("n.v"), at("n8.v"), "uchar"});
    vips({"bandjoin", at("n8.v") + " " + at("n8.v") + " " + at("n8.v"), at("rgb0.v")});
    vips({"copy", at("rgb0.v"), at("rgb.v"), "--interpretation", "srgb"});
}

const QStringList& mixedFiles()
{
    static QStringList files;
    if (!files.isEmpty())
        return files;
    makeSource();
    const QStringList formats{"jpg", "png", "tif", "webp", "gif", "heic", "avif", "jxl", "jp2", "jpg[Q=95]"};
    const QStringList scales{"0.2", "0.4", "0.6", "0.8", "1.0"};
    int n = 0;
    for (const QString& format : formats) {
        for (const QString& scale : scales) {
            const QString suffix = format.section(u'[', 0, 0);
            const QString options = format.contains(u'[') ? u'[' + format.section(u'[', 1) : QString();
            const QString name = at(QStringLiteral("mixed%1.%2").arg(n++).arg(suffix));
            vips({"resize", at("rgb.v"), name + options, scale});
            files.append(name);
        }
    }
    return files;
}

// Wall-clock milliseconds per file over all iterations.
double perFileMs(const QElapsedTimer& t, const benchmark::State& state, qsizetype files)
{
    return double(t.nsecsElapsed()) / 1e6 / double(state.iterations()) / double(files);
}

void BM_ReadMixed(benchmark::State& state)
{
    const QStringList& files = mixedFiles();
    const ImageMetadataService service;
    for (const QString& f : files) // libvips starts and loads its modules once
        benchmark::DoNotOptimize(service.read(f));
    QElapsedTimer t;
    t.start();
    for (auto _ : state) {
        for (const QString& f : files) {
            auto info = service.read(f);
            if (!info)
                state.SkipWithError(qPrintable(u"unreadable: "_qs + f));
            benchmark::DoNotOptimize(info);
        }
    }
    state.counters["files"] = double(files.size());
    state.counters["per_file_ms"] = perFileMs(t, state, files.size());
}
BENCHMARK(BM_ReadMixed)->Unit(benchmark::kMillisecond);

// Each file once: our read (best of five, in process) against one `vipsheader` and one
// `exiftool -ImageWidth -XResolution` process for that file, as the same question asked from a shell.
// Prints one line per file; the counters are the means.
void BM_PerFileAgainstPeers(benchmark::State& state)
{
    const QStringList& files = mixedFiles();
    const ImageMetadataService service;
    auto elapsedMs = [](auto&& fn) {
        QElapsedTimer t;
        t.start();
        fn();
        return double(t.nsecsElapsed()) / 1e6;
    };
    double ours = 0, vipsheader = 0, exiftool = 0;
    for (auto _ : state) {
        std::fprintf(stderr, "%-14s %6s %9s %10s %9s %9s\n", "file", "format", "bytes", "read_ms", "vipsheader", "exiftool");
        for (const QString& f : files) {
            double best = 1e9;
            std::optional<ImageInfo> info;
            for (int i = 0; i < 5; ++i)
                best = std::min(best, elapsedMs([&] { info = service.read(f); }));
            bool ok1 = false, ok2 = false;
            const double v = elapsedMs([&] { run(QStringLiteral("vipsheader"), {f}, &ok1); });
            const double e = elapsedMs([&] { run(kExiftool, {"-ImageWidth", "-XResolution", f}, &ok2); });
            if (!info || !ok1 || !ok2)
                state.SkipWithError(qPrintable(u"failed on "_qs + f));
            ours += best;
            vipsheader += v;
            exiftool += e;
            std::fprintf(stderr, "%-14s %6s %9lld %10.3f %9.1f %9.1f\n", qPrintable(QFileInfo(f).fileName()),
                         info ? qPrintable(info->format) : "-", info ? info->byteSize : 0LL, best, v, e);
        }
    }
    const double n = double(files.size()) * double(state.iterations());
    state.counters["read_ms"] = ours / n;
    state.counters["vipsheader_ms"] = vipsheader / n;
    state.counters["exiftool_ms"] = exiftool / n;
}
BENCHMARK(BM_PerFileAgainstPeers)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_ExiftoolAllFilesOnce(benchmark::State& state)
{
    const QStringList& files = mixedFiles();
    QElapsedTimer t;
    t.start();
    for (auto _ : state)
        run(kExiftool, QStringList{"-ImageWidth", "-XResolution"} + files);
    state.counters["per_file_ms"] = perFileMs(t, state, files.size());
}
BENCHMARK(BM_ExiftoolAllFilesOnce)->Unit(benchmark::kMillisecond)->Iterations(1);

// The inspector's path: read, then the thumbnail on the main thread only when it is quick. The
// counter main_thread_ms is what the main thread spends; total_ms includes an off-thread render.
void thumbnail240(benchmark::State& state, const QString& file)
{
    const ImageMetadataService service;
    double mainThread = 0;
    double total = 0;
    bool quick = false;
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        const auto info = service.read(file);
        quick = info && service.thumbnailIsQuick(*info, 240);
        QImage image;
        if (quick)
            image = service.thumbnail(file, 240);
        mainThread += double(t.nsecsElapsed()) / 1e6;
        if (!quick)
            image = service.thumbnail(file, 240);
        total += double(t.nsecsElapsed()) / 1e6;
        if (image.isNull())
            state.SkipWithError("no thumbnail");
        benchmark::DoNotOptimize(image);
    }
    const double n = double(state.iterations());
    state.counters["main_thread_ms"] = mainThread / n;
    state.counters["total_ms"] = total / n;
    state.counters["on_main_thread"] = quick ? 1 : 0;
}

void BM_Thumbnail240Jpeg24MP(benchmark::State& state)
{
    static const QString file = [] {
        makeSource();
        vips({"crop", at("rgb.v"), at("c.v"), "0", "0", "2500", "1667"});
        vips({"resize", at("c.v"), at("photo24mp.jpg[Q=90]"), "2.4"});
        return at("photo24mp.jpg");
    }();
    thumbnail240(state, file);
}
BENCHMARK(BM_Thumbnail240Jpeg24MP)->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_Thumbnail240Png100MP(benchmark::State& state)
{
    static const QString file = [] {
        makeSource();
        vips({"resize", at("rgb.v"), at("big100mp.png[compression=1]"), "4"});
        return at("big100mp.png");
    }();
    thumbnail240(state, file);
}
BENCHMARK(BM_Thumbnail240Png100MP)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char** argv)
{
    return runBenchmarks(argc, argv, "offscreen");
}
