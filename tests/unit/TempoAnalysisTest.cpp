/*
 * Checks the stages of a tempo estimate separately and then the whole estimate on synthetic sound.
 * The stage tests use inputs small enough to work out by hand, and the FFT is compared with a
 * plain DFT in double precision. The end-to-end tests feed click tracks, silence, too few samples
 * and noise to tempoOfSamples. Random inputs come from generators with fixed seeds.
 */
#include "Media/RealFFT.h"
#include "Media/TempoAnalysis.h"

#include "support/TestAudio.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <numbers>
#include <random>

namespace {

namespace TA = TempoAnalysis;

TEST(TempoAnalysis, AnalysisWindow)
{
    // The start is 30 s or a quarter of the file, whichever is less, and the length is at most 45
    // s. For 10 frames a quarter is 2.5 and the rest 7.5, cut to 2 and 7.
    const struct {
        const char* name;
        double rate;
        qint64 length;
        TA::Window expected;
    } cases[] = {
        {"long file: 30 s in, 45 s", 44100, 44100 * 180, {44100 * 30, 44100 * 45}},
        {"a quarter skipped when that is less", 44100, 44100 * 60, {44100 * 15, 44100 * 45}},
        {"short file keeps the last three quarters", 48000, 48000 * 4, {48000, 48000 * 3}},
        {"truncated to whole frames", 11025, 10, {2, 7}},
        {"empty file", 44100, 0, {0, 0}},
        {"no rate", 0, 1000, {0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(TA::analysisWindow(c.rate, c.length), c.expected);
    }
}

TEST(TempoAnalysis, FoldAndRound)
{
    const struct {
        double raw;
        std::optional<double> folded;
    } folds[] = {
        {50, 100}, {40, 80}, {190, 95}, {78, 78}, {7, std::nullopt}, {60, 120}, {200, 100},
        {180, 180}, {450, 112.5}, {1000, 125}, {20000, std::nullopt}, {std::nan(""), std::nullopt},
    };
    // Halving is exact in binary, so plain equality works: 450 goes to 225 and then 112.5. The
    // value 7 gives nothing, although four doublings would reach 112.
    for (const auto& c : folds) {
        SCOPED_TRACE(c.raw);
        EXPECT_EQ(TA::fold(c.raw), c.folded);
    }
    const struct {
        double raw;
        double rounded;
    } rounds[] = {{120.2, 120}, {119.75, 119.8}, {120.3, 120.3}, {120.26, 120.3}, {119.76, 120}, {99.5, 99.5}};
    // A value less than 0.25 from a whole number snaps to it, as 119.76 does to 120; 119.75 is
    // just too far and keeps one decimal.
    for (const auto& c : rounds) {
        SCOPED_TRACE(c.raw);
        EXPECT_DOUBLE_EQ(TA::roundTempo(c.raw), c.rounded);
    }
}

TEST(TempoAnalysis, Refine)
{
    const std::vector<double> peak = {0, 1, 3, 2, 0};
    // The vertex of the parabola through 1, 3, 2 lies at 2 + 0.5 * (-1) / (-3), about 2.17.
    EXPECT_DOUBLE_EQ(TA::refine(peak, 2), 2 + 0.5 * (1 - 2) / (1 - 6 + 2.0));
    EXPECT_DOUBLE_EQ(TA::refine(peak, 0), 0);  // no left neighbour
    EXPECT_DOUBLE_EQ(TA::refine(peak, 4), 4);  // no right neighbour
    EXPECT_DOUBLE_EQ(TA::refine({1, 1, 1}, 1), 1);        // flat
    // Here the vertex would be 10.5 places to the left, so the index comes back unchanged.
    EXPECT_DOUBLE_EQ(TA::refine({0, 1, 2.1}, 1), 1);      // the fit's peak is too far away
}

TEST(TempoAnalysis, RectifyAgainstLocalMean)
{
    EXPECT_TRUE(TA::rectifyAgainstLocalMean({}).empty());
    // The mean includes the current value: the means are 2, 1 and 2, and the negative difference
    // in the middle becomes 0.
    EXPECT_EQ(TA::rectifyAgainstLocalMean({2, 0, 4}), (std::vector<float>{0, 0, 2}));
    // After 30 values the oldest leaves the window.
    std::vector<float> values(31, 0.0f);
    values[0] = 300;
    values[30] = 10;
    // If the 300 were still in the window, the mean would be 310 / 31 = 10 and the result 0.
    EXPECT_FLOAT_EQ(TA::rectifyAgainstLocalMean(values)[30], 10 - 10.0f / 30);
}

TEST(TempoAnalysis, AutocorrelationBounds)
{
    std::vector<float> values(100);
    for (size_t i = 0; i < values.size(); ++i)
        values[i] = float(i % 7 == 0);
    EXPECT_FALSE(TA::autocorrelation(values, 93));  // fewer than 8 overlapping frames
    // Lag 92 leaves 100 - 92 = 8 overlapping frames, just enough. The result is indexed by lag
    // from 0 to 92, with lag 0 left at zero.
    const auto r = TA::autocorrelation(values, 92);
    ASSERT_TRUE(r);
    ASSERT_EQ(r->size(), 93u);
    EXPECT_EQ((*r)[0], 0);
    // Pulses come every 7 frames, so a shift of 7 lines them up and a shift of 3 does not.
    EXPECT_GT((*r)[7], (*r)[3]);
    EXPECT_FALSE(TA::autocorrelation(std::vector<float>(100, 5.0f), 20));  // constant
    EXPECT_FALSE(TA::autocorrelation(std::vector<float>(100, 0.0f), 20));

    // The comb adds the multiples that the autocorrelation holds, and no others.
    const std::vector<double> rr = {0, 1, 2, 3, 4, 5, 6, 7, 8};
    EXPECT_DOUBLE_EQ(TA::combScore(rr, 2), 2 + 4 / 2.0 + 6 / 3.0 + 8 / 4.0);
    EXPECT_DOUBLE_EQ(TA::combScore(rr, 3), 3 + 6 / 2.0);
}

TEST(TempoAnalysis, FftMagnitudesMatchADoubleDft)
{
    constexpr int n = 512;
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> u(-1, 1);
    std::vector<float> x(n);
    for (float& v : x)
        v = u(rng);
    RealFFT fft(n);
    ASSERT_TRUE(fft.isValid());
    std::vector<float> mags(n / 2);
    fft.magnitudes(x.data(), mags.data());
    for (int k = 0; k < n / 2; ++k) {
        std::complex<double> sum = 0;
        for (int t = 0; t < n; ++t)
            sum += double(x[size_t(t)]) * std::polar(1.0, -2 * std::numbers::pi * k * t / n);
        double expected = std::abs(sum);
        // The n / 2 outputs have no slot of their own for the Nyquist term, so bin 0 combines it
        // with the DC term.
        if (k == 0) {
            double nyquist = 0;
            for (int t = 0; t < n; ++t)
                nyquist += x[size_t(t)] * (t % 2 ? -1.0 : 1.0);
            expected = std::hypot(sum.real(), nyquist);
        }
        EXPECT_NEAR(mags[size_t(k)], expected, 1e-3 * std::max(1.0, expected)) << k;
    }
    std::vector<float> w(8);
    RealFFT::hann(w.data(), 8);
    EXPECT_FLOAT_EQ(w[0], 0);  // periodic: zero at the start only
    EXPECT_FLOAT_EQ(w[4], 1);
    EXPECT_FLOAT_EQ(w[2], 0.5f);
}

std::vector<float> at11025(double bpm, double seconds)
{
    return TestAudio::clickTrack(bpm, seconds, 11025);
}

TEST(TempoAnalysis, TempoOfSamples)
{
    for (double bpm : {120.0, 90.0, 128.0, 174.0, 100.0}) {
        SCOPED_TRACE(bpm);
        const std::optional<double> found = TA::tempoOfSamples(at11025(bpm, 30));
        ASSERT_TRUE(found);
        EXPECT_NEAR(*found, bpm, 1.0);
    }
    // A slow pulse folds up into the range.
    EXPECT_NEAR(TA::tempoOfSamples(at11025(50, 30)).value_or(0), 100, 1.0);
    EXPECT_FALSE(TA::tempoOfSamples(std::vector<float>(11025 * 30, 0.0f)));
    EXPECT_FALSE(TA::tempoOfSamples(std::vector<float>(TA::kMinSamples - 1, 0.1f)));
}

TEST(TempoAnalysis, NoTempoOutsideTheRange)
{
    std::mt19937 rng(3);
    std::normal_distribution<float> noise(0, 0.3f);
    for (int trial = 0; trial < 4; ++trial) {
        std::vector<float> s(11025 * 12);
        for (float& v : s)
            v = noise(rng);
        // Noise may or may not give a tempo, so just the range of a found one is checked.
        const std::optional<double> found = TA::tempoOfSamples(s);
        if (found) {
            EXPECT_GE(*found, 60);
            EXPECT_LE(*found, 200);
        }
    }
}

} // namespace
