// Predistortion analysis: the FFT's scaling and direction, coarse delay
// against numpy's FFT cross-correlation, fine delay, phase unwrapping,
// level-crossing curves and the polar tables.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "CalMathReference.h"
#include "phonelib/caldata/PredistortionAnalysis.h"

namespace {

std::vector<float> Waveform(int n)
{
    // A GMSK-like envelope: several incommensurate tones, always positive.
    std::vector<float> w;
    for (int i = 0; i < n; ++i)
        w.push_back(static_cast<float>(100.0 + 40.0 * std::sin(i * 0.031) + 25.0 * std::sin(i * 0.173 + 1.0) +
                                       10.0 * std::sin(i * 0.71)));
    return w;
}

TEST(Fft32768, ScalingDirectionAndRoundTrip)
{
    std::vector<double> re(kFftPoints, 0.0), im(kFftPoints, 0.0), outRe(kFftPoints), outIm(kFftPoints);
    re[0] = 1.0;
    EXPECT_EQ(Fft32768(1, 1, re.data(), im.data(), outRe.data(), outIm.data()), 0);
    for (size_t k = 0; k < outRe.size(); k += 4097) {
        EXPECT_DOUBLE_EQ(outRe[k], 1.0 / 32768.0);
        EXPECT_DOUBLE_EQ(outIm[k], 0.0);
    }
    // Forward (-1) of e^{+2 pi i 5 j / N} puts N into bin 5 only when the
    // exponent sign is negative; the inverse (+1) one into bin -5.
    for (size_t j = 0; j < re.size(); ++j) {
        const double phase = 2.0 * M_PI * 5.0 * static_cast<double>(j) / kFftPoints;
        re[j] = std::cos(phase);
        im[j] = std::sin(phase);
    }
    Fft32768(-1, kFftPoints, re.data(), im.data(), outRe.data(), outIm.data());
    EXPECT_NEAR(outRe[5], kFftPoints, 1e-6);
    EXPECT_NEAR(std::hypot(outRe[kFftPoints - 5], outIm[kFftPoints - 5]), 0.0, 1e-6);
    std::vector<double> backRe(kFftPoints), backIm(kFftPoints);
    Fft32768(1, kFftPoints, outRe.data(), outIm.data(), backRe.data(), backIm.data());
    for (size_t j = 0; j < re.size(); j += 1001) {
        EXPECT_NEAR(backRe[j], re[j], 1e-9);
        EXPECT_NEAR(backIm[j], im[j], 1e-9);
    }
}

TEST(CoarseDelay, FindsTheLagOfTheLaterCopy)
{
    const auto b = Waveform(5500);
    EXPECT_EQ(EstimateCoarseDelay(b.data(), b.data(), 5500, 32768), 0);
    for (const int lag : {5, 37}) {
        std::vector<float> a(5500, 0.0f);
        for (size_t i = static_cast<size_t>(lag); i < a.size(); ++i)
            a[i] = b[i - static_cast<size_t>(lag)];
        EXPECT_EQ(EstimateCoarseDelay(a.data(), b.data(), 5500, 32768), lag);
        const auto ref = RunCalMathReference("lag", {std::vector<double>(a.begin(), a.end()),
                                                     std::vector<double>(b.begin(), b.end())});
        if (!ref)
            GTEST_SKIP() << "numpy is not installed";
        ASSERT_EQ(ref->size(), 1u);
        EXPECT_EQ(static_cast<int>((*ref)[0]), lag);
    }
    EXPECT_EQ(EstimateCoarseDelay(b.data(), b.data(), 1, 32768), 0);
}

TEST(FineDelay, PicksTheSteadiestShift)
{
    const auto w = Waveform(2000);
    std::vector<float> flat(2000, 10.0f);
    EXPECT_EQ(SelectFineDelay(flat.data(), w.data(), 2000), 3);
    for (const int shift : {-2, 0, 1}) {
        // reference(i + shift) == measured(i)
        std::vector<float> reference(2000, 0.0f);
        for (int i = 0; i < 2000; ++i)
            if (i + shift >= 0 && i + shift < 2000)
                reference[static_cast<size_t>(i + shift)] = w[static_cast<size_t>(i)];
        EXPECT_EQ(SelectFineDelay(w.data(), reference.data(), 2000), shift);
    }
}

TEST(PhaseUnwrap, UnwrapsThenRemovesTheSlope)
{
    std::vector<float> p{0, 350, 700};
    EXPECT_FLOAT_EQ(UnwrapAndDetrendPhase(p.data(), 0, 2, 0, 2), -10.0f);
    EXPECT_EQ(p, (std::vector<float>{0, 0, -20}));
    std::vector<float> q{0, 250, 260};
    EXPECT_FLOAT_EQ(UnwrapAndDetrendPhase(q.data(), 1, 2, 0, 0), 10.0f);
    EXPECT_EQ(q, (std::vector<float>{0, 250, 260}));

    std::vector<float> a{1, 2, 3}, b{10, 20};
    RemoveMeans(a.data(), b.data(), a.data(), b.data(), 3, 2);
    EXPECT_EQ(a, (std::vector<float>{-1, 0, 1}));
    EXPECT_EQ(b, (std::vector<float>{-5, 5}));
}

TEST(LevelCrossing, GainAndPhaseCurves)
{
    // Reference rising from 1 to 100 (0 .. 40 dB) linearly in dB; the
    // measured value is the level plus 3, so the gain curve is flat at 3.
    std::vector<float> ref, meas;
    for (int i = 0; i < 101; ++i) {
        const float level = 0.4f * static_cast<float>(i);
        ref.push_back(std::pow(10.0f, level / 20.0f));
        meas.push_back(level + 3.0f);
    }
    std::vector<float> levels, gains;
    BuildLevelCrossingGainCurve(ref.data(), meas.data(), 101, 0, levels, gains);
    ASSERT_EQ(levels.size(), 50u);
    EXPECT_NEAR(levels.front(), 0.0f, 1e-4);
    EXPECT_NEAR(levels[1] - levels[0], 0.8f, 1e-4);
    for (const float g : gains)
        EXPECT_NEAR(g, 3.0f, 1e-3);
    std::vector<float> phaseLevels, phases;
    BuildLevelCrossingPhaseCurve(ref.data(), meas.data(), 101, 0, phaseLevels, phases);
    ASSERT_EQ(phases.size(), 50u);
    for (size_t k = 0; k < phases.size(); ++k)
        EXPECT_NEAR(phases[k], phaseLevels[k] + 3.0f, 1e-3);

    // Equal neighbouring levels: the later sample's value is used.
    const std::vector<float> steps{1, 1, 10, 10};
    const std::vector<float> values{5, 7, 9, 11};
    levels.clear();
    phases.clear();
    BuildLevelCrossingPhaseCurve(steps.data(), values.data(), 4, 0, levels, phases);
    ASSERT_FALSE(phases.empty());
    EXPECT_FLOAT_EQ(levels.front(), 0.0f);
    EXPECT_FLOAT_EQ(phases.front(), (7.0f + 7.0f) / 2.0f); // crossings at j = 1 (a = b) and j = 2 (at its start)
}

TEST(PolarTables, AmplitudeAndPhaseEntries)
{
    std::vector<uint16_t> amplitude(513, 0xBEEF);
    std::vector<int32_t> phase(256, 0);
    InterpolatePolarAmPmTables({100, 1000, 10000}, {10, 30, 50}, {0, 0.5f, 1.0f}, amplitude.data(), phase.data(),
                               0.0, 63.875);
    EXPECT_EQ(amplitude[0], 100);      // below the first amplitude
    EXPECT_NEAR(amplitude[160], 316, 1); // 20: between 100 and 1000 on a log scale
    EXPECT_NEAR(amplitude[511], 10000, 1);
    EXPECT_EQ(amplitude[512], 0xBEEF); // exactly 512 entries
    EXPECT_EQ(phase[0], 0);
    EXPECT_NEAR(phase[15], -42151, 2); // code 1024
    EXPECT_NEAR(phase[255], -83443, 2); // beyond the last key: the last phase

    // Records stored with descending keys give the same tables and the four
    // short result lists.
    const std::vector<AmPmRecord> records{{10000, 50, 1.0}, {1000, 30, 0.5}, {100, 10, 0.0}};
    std::vector<uint16_t> amplitude2(512);
    std::vector<int32_t> phase2(256);
    std::vector<int32_t> ax{9}, ay, px, py;
    BuildPolarAmPmTables(records, ax, ay, px, py, 0.0, 63.875, amplitude2.data(), phase2.data());
    EXPECT_TRUE(std::equal(amplitude2.begin(), amplitude2.end(), amplitude.begin()));
    EXPECT_EQ(phase2, phase);
    EXPECT_EQ(ax, (std::vector<int32_t>{32, 64}));
    EXPECT_EQ(ay, (std::vector<int32_t>{amplitude[0], amplitude[1]}));
    EXPECT_EQ(px, (std::vector<int32_t>{64}));
    EXPECT_EQ(py, (std::vector<int32_t>{phase[0]}));
}

} // namespace
