/*
 * Synthesises drum tracks at a chosen tempo and turns them into encoded files for the benchmarks
 * to read. Samples go from interleaved floats to a 16-bit WAV, then through ffmpeg into the wanted
 * container, after which that WAV is removed. The two file sets are built on first call and kept
 * in function statics, so that call pays for all the synthesis and encoding: make it before
 * starting a timer.
 */
#pragma once

// Files the audio benchmarks measure, made once per run in a temporary folder.

#include "support/TestAudio.h"

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>

#include <cmath>
#include <numbers>
#include <random>

namespace AudioBenchFiles {

// The folder appears on first use and is deleted with its contents when the static is destroyed at
// normal exit, so paths into it are valid only while the program runs.
inline QTemporaryDir& folder()
{
    static QTemporaryDir dir;
    return dir;
}

// Stereo 44.1 kHz: kick on every beat, snare on 2 and 4, hi-hats on eighths, a bass line that moves
// each bar and a quiet noise floor; a little timing and level jitter so it is not a metronome.
inline std::vector<float> drumSong(double bpm, double seconds, unsigned seed)
{
    constexpr int rate = 44100;
    std::mt19937 rng(seed);
    std::normal_distribution<float> noise(0, 1);
    std::uniform_real_distribution<double> jitter(-0.004, 0.004);
    std::vector<float> out(size_t(seconds * rate) * 2, 0.0f);
    // Mixes by adding, with `at` counted in stereo frames; whatever rings past the end of the
    // buffer is dropped.
    const auto add = [&](size_t at, float left, float right) {
        if (2 * at + 1 < out.size()) {
            out[2 * at] += left;
            out[2 * at + 1] += right;
        }
    };
    const double beat = 60.0 / bpm;
    const double bassNotes[] = {41.2, 55.0, 49.0, 36.7};
    // Each beat is placed from its index, so jitter shifts single hits but does not add up to a
    // drift in tempo.
    for (int b = 0; b * beat < seconds; ++b) {
        const double t0 = b * beat + jitter(rng);
        // Jitter can put beat 0 before the start, and a negative time must not be cast to size_t.
        const size_t s0 = size_t(std::max(0.0, t0) * rate);
        for (int i = 0; i < rate / 5; ++i) {  // kick
            const double t = double(i) / rate;
            const double f = 50 + 90 * std::exp(-t * 30);
            const float v = float(0.7 * std::exp(-t * 12) * std::sin(2 * std::numbers::pi * f * t));
            add(s0 + size_t(i), v, v);
        }
        if (b % 2 == 1) {  // snare
            for (int i = 0; i < rate / 8; ++i) {
                const float v = 0.35f * float(std::exp(-double(i) / rate * 25)) * noise(rng);
                add(s0 + size_t(i), v, 0.8f * v);
            }
        }
        for (int h = 0; h < 2; ++h) {  // hats
            const size_t hs = s0 + size_t(h * beat / 2 * rate);
            float prev = 0;
            for (int i = 0; i < rate / 30; ++i) {
                const float n = noise(rng);
                // Subtracting the previous noise sample weakens the lows and leaves a hiss.
                const float v = 0.12f * float(std::exp(-double(i) / rate * 90)) * (n - prev);
                prev = n;
                add(hs + size_t(i), 0.7f * v, v);
            }
        }
        // Four beats a bar: beats 0 to 3 play 41.2 Hz, 4 to 7 play 55 Hz, and beat 16 starts over.
        const double f = bassNotes[(b / 4) % 4];
        for (int i = 0; i < int(beat * rate * 0.9); ++i) {  // bass
            const double t = double(i) / rate;
            const float v = float(0.18 * std::exp(-t * 3) * std::sin(2 * std::numbers::pi * f * t));
            add(s0 + size_t(i), v, v);
        }
    }
    for (float& v : out)
        v += 0.003f * noise(rng);
    return out;
}

inline bool writeStereoWav(const QString& path, const std::vector<float>& interleaved)
{
    std::vector<int16_t> pcm(interleaved.size());
    // The summed parts can exceed full scale; clamping first keeps the result within ±32767, where
    // the cast to 16 bits cannot overflow.
    for (size_t i = 0; i < pcm.size(); ++i)
        pcm[i] = int16_t(std::lround(std::clamp(interleaved[i], -1.0f, 1.0f) * 32767));
    return TestAudio::writeWav(path, pcm, 44100, 2);
}

struct Song {
    QString path;
    double bpm;
};

// Ten three-minute 44.1 kHz stereo MP3s at known tempi.
inline const std::vector<Song>& songs()
{
    static const std::vector<Song> made = [] {
        std::vector<Song> out;
        const double tempi[] = {72, 86, 95, 104, 118, 124, 128, 140, 160, 174};
        // The bound must equal the length of `tempi`; seed i + 1 gives each song its own noise and
        // jitter.
        for (unsigned i = 0; i < 10; ++i) {
            const QString wav = folder().path() + QStringLiteral("/song%1.wav").arg(i);
            const QString mp3 = folder().path() + QStringLiteral("/song%1.mp3").arg(i);
            writeStereoWav(wav, drumSong(tempi[i], 180, i + 1));
            TestAudio::ffmpeg({"-i", wav, "-b:a", "192k", mp3});
            QFile::remove(wav);
            out.push_back({mp3, tempi[i]});
        }
        return out;
    }();
    return made;
}

// Fifty files of every common container, lengths from 5 s to 4 min.
inline const QStringList& mixedFiles()
{
    static const QStringList made = [] {
        QStringList out;
        const QString dir = folder().path() + QStringLiteral("/mixed");
        QDir().mkpath(dir);
        const QString src = dir + QStringLiteral("/src.wav");
        writeStereoWav(src, drumSong(120, 240, 99));
        const struct {
            const char* ext;
            QStringList args;
        } kinds[] = {
            {"wav", {}},
            {"aiff", {}},
            {"mp3", {"-b:a", "160k"}},
            {"m4a", {"-c:a", "aac", "-b:a", "128k"}},
            {"flac", {}},
            {"ogg", {"-c:a", "libvorbis"}},
            {"opus", {"-c:a", "libopus"}},
            {"caf", {"-c:a", "pcm_s16be"}},
            {"mkv", {"-c:a", "flac"}},
            {"mp4", {"-c:a", "aac"}},
        };
        // Ten kinds times five lengths make the fifty files; 240 s is all the source holds, so a
        // larger entry would give no longer file.
        const double lengths[] = {5, 30, 60, 180, 240};
        int n = 0;
        for (const auto& k : kinds) {
            for (double len : lengths) {
                const QString file = dir + QStringLiteral("/f%1.%2").arg(n++).arg(QLatin1String(k.ext));
                TestAudio::ffmpeg(QStringList{"-t", QString::number(len), "-i", src} + k.args + QStringList{file});
                out << file;
            }
        }
        QFile::remove(src);
        return out;
    }();
    return made;
}

} // namespace AudioBenchFiles
