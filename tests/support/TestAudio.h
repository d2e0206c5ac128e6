#pragma once

// Audio fixtures made at test time: a small WAV writer, a click track, and the ffmpeg command line.

#include <QByteArray>
#include <QFile>
#include <QProcess>
#include <QString>
#include <QStringList>

#include <cmath>
#include <cstdint>
#include <numbers>
#include <vector>

namespace TestAudio {

// Interleaved 16-bit PCM in a canonical RIFF/WAVE file.
inline bool writeWav(const QString& path, const std::vector<int16_t>& interleaved, int rate, int channels)
{
    QByteArray data;
    const auto u32 = [&](uint32_t v) {
        for (int i = 0; i < 4; ++i)
            data.append(char((v >> (8 * i)) & 0xff));
    };
    const auto u16 = [&](uint16_t v) {
        data.append(char(v & 0xff));
        data.append(char(v >> 8));
    };
    const uint32_t bytes = uint32_t(interleaved.size() * 2);
    data.append("RIFF");
    u32(36 + bytes);
    data.append("WAVEfmt ");
    u32(16);
    u16(1);
    u16(uint16_t(channels));
    u32(uint32_t(rate));
    u32(uint32_t(rate * channels * 2));
    u16(uint16_t(channels * 2));
    u16(16);
    data.append("data");
    u32(bytes);
    for (int16_t s : interleaved)
        u16(uint16_t(s));
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(data) == data.size();
}

// Mono samples in [-1, 1]: a short decaying 1 kHz burst on every beat, over a quiet low hum so the
// signal is never digital silence.
inline std::vector<float> clickTrack(double bpm, double seconds, int rate)
{
    std::vector<float> out(size_t(seconds * rate));
    const double period = 60.0 / bpm;
    for (size_t i = 0; i < out.size(); ++i) {
        const double t = double(i) / rate;
        const double sinceBeat = std::fmod(t, period);
        double v = 0.02 * std::sin(2 * std::numbers::pi * 55 * t);
        if (sinceBeat < 0.03)
            v += 0.8 * std::exp(-sinceBeat * 150) * std::sin(2 * std::numbers::pi * 1000 * sinceBeat);
        out[i] = float(v);
    }
    return out;
}

inline std::vector<int16_t> toPcm16(const std::vector<float>& mono, int channels)
{
    std::vector<int16_t> out;
    out.reserve(mono.size() * size_t(channels));
    for (float v : mono)
        for (int c = 0; c < channels; ++c)
            out.push_back(int16_t(std::lround(std::clamp(v, -1.0f, 1.0f) * 32767)));
    return out;
}

// Runs ffmpeg quietly with `args` (overwriting outputs); true on success.
inline bool ffmpeg(const QStringList& args)
{
    QProcess p;
    p.start(QStringLiteral("ffmpeg"), QStringList{"-nostdin", "-v", "error", "-y"} + args);
    return p.waitForFinished(120000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

} // namespace TestAudio
