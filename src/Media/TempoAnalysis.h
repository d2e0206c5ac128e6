#pragma once

#include <QtGlobal>

#include <optional>
#include <vector>

// The tempo detector's arithmetic, apart from any file: mono samples at 11025 Hz in, a tempo in beats
// per minute out. Two onset envelopes (all bins, and the lowest nine, up to about 190 Hz) from the
// spectral flux of 512-point frames every 128 samples; a harmonic comb over the autocorrelation of the
// full envelope finds the beat period, the low band arbitrates between related periods, and the result
// is folded into 60 to 200 BPM. Pure functions; any thread.
namespace TempoAnalysis {

constexpr double kSampleRate = 11025;
constexpr int kFrame = 512;
constexpr int kHop = 128;
constexpr int kLowBins = 9;
constexpr int kLocalMeanWindow = 30;
constexpr int kMinLag = 26;
constexpr int kMaxLag = 86;
constexpr double kPeakGate = 1.35;
constexpr double kUnisonBonus = 1.12;
constexpr double kLagToTempo = 60 * kSampleRate / kHop;  // 5167.96875
constexpr qint64 kMinSamples = 44101;
constexpr int kMinFrames = 65;

// Which part of a file is analysed, in frames at its own rate: from 30 s in (or a quarter of the file
// when that is less), at most 45 s.
struct Window {
    qint64 skip = 0;
    qint64 count = 0;
    bool operator==(const Window&) const = default;
};
Window analysisWindow(double sampleRate, qint64 lengthInFrames);

struct Envelopes {
    std::vector<float> full;
    std::vector<float> low;
};

// Mono samples at 11025 Hz to a tempo: none for fewer than kMinSamples or no confident tempo.
std::optional<double> tempoOfSamples(const std::vector<float>& samples);

// None for fewer than 33 frames (or no FFT); both envelopes rectified against their local mean.
std::optional<Envelopes> onsetEnvelopes(const std::vector<float>& samples);
std::vector<float> rectifyAgainstLocalMean(const std::vector<float>& values);
// r[0] = 0 and r[lag] for lag 1...maxLag, each normalised by its overlap; none when maxLag + 8 exceeds
// the length or the values are constant.
std::optional<std::vector<double>> autocorrelation(const std::vector<float>& values, int maxLag);
// r[L] + r[2L]/2 + r[3L]/3 + r[4L]/4, each multiple only while it is within r.
double combScore(const std::vector<double>& r, int lag);
// The parabolic peak position around index i, or i itself at the ends or for a flat or wild fit.
double refine(const std::vector<double>& s, int i);
std::optional<double> tempo(const Envelopes& envelopes);
// Octave folding into 60...200: none when the folded value falls outside.
std::optional<double> fold(double bpm);
// Whole when within 0.25 of a whole number, else one decimal.
double roundTempo(double bpm);

} // namespace TempoAnalysis
