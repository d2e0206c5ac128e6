/*
 * Estimates the tempo of mono samples in beats per minute. onsetEnvelopes() reduces the samples to
 * two series, one value per hop, of how much the spectrum rose over all bins and over the low
 * ones. tempo() finds the lag at which the full series best repeats, lets the low series choose
 * among related lags, and passes the result through fold() and roundTempo(). No state is kept
 * between calls, and input that is too short or flat gives none. analysisWindow() stands apart and
 * picks the stretch of a file to analyse.
 */
#include "Media/TempoAnalysis.h"

#include "Media/RealFFT.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace TempoAnalysis {

Window analysisWindow(double sampleRate, qint64 lengthInFrames)
{
    // Written as a negated comparison so that NaN is refused too.
    if (!(sampleRate > 0) || lengthInFrames <= 0)
        return {};
    const double length = double(lengthInFrames);
    // Skips 30 seconds but at most a quarter of the file, then takes up to 45 seconds. A file of
    // 300 seconds gives 30 to 75, one of 60 gives 15 to 60, and one of 20 gives 5 to 20.
    const double skip = std::min(sampleRate * 30, length * 0.25);
    const double count = std::min(sampleRate * 45, length - skip);
    if (!(count > 0))
        return {qint64(skip), 0};
    return {qint64(skip), qint64(std::min(count, double(std::numeric_limits<quint32>::max())))};
}

std::optional<double> tempoOfSamples(const std::vector<float>& samples)
{
    if (qint64(samples.size()) < kMinSamples)
        return std::nullopt;
    const std::optional<Envelopes> envelopes = onsetEnvelopes(samples);
    if (!envelopes || int(envelopes->full.size()) < kMinFrames)
        return std::nullopt;
    return tempo(*envelopes);
}

std::optional<Envelopes> onsetEnvelopes(const std::vector<float>& samples)
{
    RealFFT fft(kFrame);
    if (!fft.isValid())
        return std::nullopt;
    std::vector<float> window(kFrame);
    RealFFT::hann(window.data(), kFrame);

    constexpr int kBins = kFrame / 2;
    std::vector<float> frame(kFrame);
    std::vector<float> magnitudes(kBins);
    // Starting from silence makes the first frame's whole spectrum count as a rise. Its local mean
    // is that same value, so the rectified envelope still starts at 0.
    std::vector<float> previous(kBins, 0.0f);
    Envelopes raw;
    // Only whole frames count: kFrame + kHop samples give two, one sample fewer gives one. The
    // size test keeps the unsigned subtraction from wrapping.
    const size_t frames = samples.size() >= size_t(kFrame) ? (samples.size() - kFrame) / kHop + 1 : 0;
    raw.full.reserve(frames);
    raw.low.reserve(frames);
    for (size_t f = 0; f < frames; ++f) {
        const float* in = samples.data() + f * kHop;
        for (int i = 0; i < kFrame; ++i)
            frame[size_t(i)] = in[i] * window[size_t(i)];
        fft.magnitudes(frame.data(), magnitudes.data());
        // Only rises count. Adding 0 for the others gives the same sums, in the same order, without a
        // branch per bin that no predictor can guess.
        float full = 0;
        float low = 0;
        for (int k = 0; k < kLowBins; ++k) {
            const float d = magnitudes[size_t(k)] - previous[size_t(k)];
            const float rise = d > 0 ? d : 0.0f;
            full += rise;
            low += rise;
        }
        for (int k = kLowBins; k < kBins; ++k) {
            const float d = magnitudes[size_t(k)] - previous[size_t(k)];
            full += d > 0 ? d : 0.0f;
        }
        raw.full.push_back(full);
        raw.low.push_back(low);
        // Swapping keeps this spectrum for the next comparison without a copy; the older buffer is
        // overwritten next time round.
        std::swap(previous, magnitudes);
    }
    if (raw.full.size() < 33)
        return std::nullopt;
    return Envelopes{rectifyAgainstLocalMean(raw.full), rectifyAgainstLocalMean(raw.low)};
}

// Subtracts a trailing mean, which includes the value itself, and cuts negatives to 0. Early
// values use the mean of what there is so far: 2, 4, 9 with a window of at least 3 have means 2,
// 3, 5 and become 0, 1, 4.
std::vector<float> rectifyAgainstLocalMean(const std::vector<float>& values)
{
    std::vector<float> out(values.size());
    float sum = 0;
    for (size_t i = 0; i < values.size(); ++i) {
        sum += values[i];
        if (i >= size_t(kLocalMeanWindow))
            sum -= values[i - kLocalMeanWindow];
        const size_t count = std::min(i + 1, size_t(kLocalMeanWindow));
        out[i] = std::max(0.0f, values[i] - sum / float(count));
    }
    return out;
}

// Measures how well the series matches itself shifted by each lag, after removing its mean. An
// alternating 1, 0, 1, 0 gives -0.25 at lag 1 and 0.25 at lag 2. Entry 0 is not computed and stays
// 0. At least eight products are required at the longest lag.
std::optional<std::vector<double>> autocorrelation(const std::vector<float>& values, int maxLag)
{
    const qint64 n = qint64(values.size());
    if (maxLag < 0 || maxLag + 8 > n)
        return std::nullopt;
    float sum = 0;
    for (float v : values)
        sum += v;
    const double mean = double(sum) / double(n);
    std::vector<double> c(values.size());
    bool allZero = true;
    for (size_t i = 0; i < values.size(); ++i) {
        c[i] = double(values[i]) - mean;
        allZero = allZero && c[i] == 0;
    }
    if (allZero)
        return std::nullopt;
    std::vector<double> r(size_t(maxLag) + 1, 0.0);
    for (int lag = 1; lag <= maxLag; ++lag) {
        double acc = 0;
        const qint64 end = n - lag;
        for (qint64 i = 0; i < end; ++i)
            acc += c[size_t(i)] * c[size_t(i + lag)];
        // Dividing by the number of products keeps long lags, which have fewer, comparable with
        // short ones.
        r[size_t(lag)] = acc / double(end);
    }
    return r;
}

// Adds weighted support from multiples of the lag, as a true beat also repeats after two, three
// and four beats. With r reaching lag 350, lag 100 scores r[100] + r[200] / 2 + r[300] / 3, and
// 400 is left out.
double combScore(const std::vector<double>& r, int lag)
{
    const qint64 m = qint64(r.size()) - 1;
    if (lag < 0 || lag > m)
        return 0;
    double score = r[size_t(lag)];
    for (int h = 2; h <= 4; ++h) {
        const qint64 k = qint64(lag) * h;
        if (k <= m)
            score += r[size_t(k)] / h;
    }
    return score;
}

// Puts a parabola through the peak and its neighbours to find a position between whole lags.
// Values 1, 3, 2 give d = -3 and an offset of about 0.17, towards the larger neighbour. Without
// two neighbours or any curvature, i is returned as it is.
double refine(const std::vector<double>& s, int i)
{
    if (i < 1 || qint64(i) + 1 >= qint64(s.size()))
        return i;
    const double a = s[size_t(i - 1)];
    const double b = s[size_t(i)];
    const double c = s[size_t(i + 1)];
    const double d = a - 2 * b + c;
    if (d == 0)
        return i;
    const double offset = 0.5 * (a - c) / d;
    return std::abs(offset) <= 1 ? i + offset : i;
}

std::optional<double> tempo(const Envelopes& envelopes)
{
    const int n = int(envelopes.full.size());
    const int maxLag = std::min(n / 2, kMaxLag);
    // Four times the longest lag covers the multiples combScore() reads, and n - 8 is the most
    // autocorrelation() accepts.
    const int m = std::min(n - 8, 4 * maxLag);
    if (n < 54 || maxLag >= m)
        return std::nullopt;
    const std::optional<std::vector<double>> rFull = autocorrelation(envelopes.full, m);
    if (!rFull)
        return std::nullopt;
    const std::optional<std::vector<double>> rLow = autocorrelation(envelopes.low, m);

    std::vector<double> comb(size_t(maxLag) + 1, 0.0);
    for (int lag = kMinLag; lag <= maxLag; ++lag)
        comb[size_t(lag)] = combScore(*rFull, lag);
    double best = comb[kMinLag];
    int bestLag = kMinLag;
    double total = 0;
    for (int lag = kMinLag; lag <= maxLag; ++lag) {
        total += comb[size_t(lag)];
        if (comb[size_t(lag)] > best) {
            best = comb[size_t(lag)];
            bestLag = lag;
        }
    }
    const double mean = total / (maxLag - kMinLag + 1);
    // The peak must be positive and exceed the average score by the factor kPeakGate, or there is
    // no clear beat. The negations make NaN fail as well.
    if (!(best > 0) || !(mean * kPeakGate < best))
        return std::nullopt;
    const double lag = refine(comb, bestLag);

    double chosen = lag;
    // The low bins decide between the lag and simple ratios of it: 60 is tried against 40, 45, 80
    // and 90, where these lie in range. If the low series is flat or no candidate qualifies, the
    // refined lag stands.
    if (rLow) {
        constexpr double kFactors[] = {2.0 / 3, 3.0 / 4, 1, 4.0 / 3, 3.0 / 2};
        double bestScore = -std::numeric_limits<double>::infinity();
        for (double f : kFactors) {
            const double candidate = lag * f;
            const double k = std::round(candidate);
            if (k < kMinLag || k > maxLag)
                continue;
            double score = combScore(*rLow, int(k));
            if (f == 1)
                score *= kUnisonBonus;
            if (bestScore < score) {
                bestScore = score;
                // The fractional candidate is kept; rounding served only to look up its score.
                chosen = candidate;
            }
        }
    }
    const std::optional<double> folded = fold(kLagToTempo / chosen);
    if (!folded)
        return std::nullopt;
    return roundTempo(*folded);
}

// Brings a tempo into the usual range by octaves: 35 becomes 140 and 190 becomes 95, while 78 to
// 180 stay as they are. Three doublings are the limit, so 7 reaches only 56 and gives none.
std::optional<double> fold(double bpm)
{
    if (!std::isfinite(bpm))
        return std::nullopt;
    int steps = 0;
    while (steps < 3 && bpm < 78 && bpm * 2 <= 200) {
        bpm *= 2;
        ++steps;
    }
    while (bpm > 180 && bpm / 2 >= 60 && steps < 6) {
        bpm /= 2;
        ++steps;
    }
    if (!(bpm >= 60 && bpm <= 200))
        return std::nullopt;
    return bpm;
}

double roundTempo(double bpm)
{
    const double r = std::round(bpm);
    // Near-whole tempos snap to the integer and others keep one decimal: 127.8 becomes 128, but
    // 127.6 stays.
    if (std::abs(bpm - r) < 0.25)
        return r;
    return std::round(bpm * 10) / 10;
}

} // namespace TempoAnalysis
