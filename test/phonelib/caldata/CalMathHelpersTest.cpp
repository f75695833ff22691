// The sloped interpolation of TRUX_2DVECTOR (mean end slopes, exact hits,
// missing neighbours, the far sentinels, misuse messages) and the amplitude
// and phase table builders over it.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

#include "CalExceptionCapture.h"
#include "phonelib/caldata/CalMathHelpers.h"
#include "phonelib/caldata/TRUX_2DVECTOR.h"
#include "phonelib/ftm/TRUX_CalDataManager_Exception.h"

namespace {

using V = TRUX_NamedFloatVector;

float At(const V& x, const V& y, float q, int n)
{
    return TRUX_2DVECTOR<float, float>(&x, &y).Interpolate(q, n);
}

TEST(SlopedInterpolation, Cases)
{
    const V x{"X", {1, 2, 3}};
    const V y{"Y", {10, 20, 40}};
    struct Case {
        float q;
        int n;
        float expected;
    };
    const Case cases[] = {
        {2.5f, 1, 30}, {4, 1, 60}, {0, 1, 0},  // inside, above, below with one end segment
        {4, 2, 55},  {0, 2, -5},                // two segments averaged: slopes 15 and 15
        {-7, 0, 10}, {9, 0, 40},                // no segments: flat ends
        {2, 1, 20},                             // exact hit
    };
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(At(x, y, c.q, c.n), c.expected) << c.q << " n=" << c.n;

    const V one{"One", {5}};
    const V oneY{"OneY", {7}};
    EXPECT_EQ(At(one, oneY, -1e6f, 3), 7.0f);
    EXPECT_EQ(At(one, oneY, 1e6f, 0), 7.0f);

    // A neighbour beyond the far sentinel is never taken.
    const V far{"Far", {0, 20000000}};
    const V farY{"FarY", {1, 2}};
    EXPECT_EQ(At(far, farY, 5, 0), 0.0f);
    // Unsorted X: the neighbour search looks at every point.
    const V mixed{"M", {0, 10, 4, 6}};
    const V mixedY{"MY", {0, 10, 100, 60}};
    EXPECT_FLOAT_EQ(At(mixed, mixedY, 5, 0), 80.0f);
}

TEST(SlopedInterpolation, MisuseMessages)
{
    const V x{"Freq", {1, 2}};
    const V y{"Gain", {1, 2}};
    const V shortY{"Short", {1}};
    EXPECT_EQ(CalExceptionText([&] { At(x, y, std::numeric_limits<float>::quiet_NaN(), 1); }),
              "During interpolation on Freq and Gain vectors, no data has been found");
    EXPECT_EQ(CalExceptionText([&] { At(x, shortY, 1, 1); }),
              "TRUX_2DVECTOR: Vectors Freq and Short cannot be combined because they have a different number of "
              "elements (2 & 1)");
    EXPECT_EQ(CalExceptionText([&] { TRUX_2DVECTOR<float, float>(nullptr, &y).Interpolate(1.0f, 1); }),
              "TRUX_2DVECTOR: X vector is not specified");
    EXPECT_EQ(CalExceptionText([&] { TRUX_2DVECTOR<float, float>(&x, nullptr).Interpolate(1.0f, 1); }),
              "TRUX_2DVECTOR: Y vector is not specified");
    // More end segments than the curve has are limited to what exists.
    EXPECT_FLOAT_EQ(At(x, y, 3, 10), 3.0f);
}

TEST(CalTableBuilders, AmplitudeCodesTruncate)
{
    std::vector<int32_t> out{-1};
    // X = A + B, Y = A: the identity curve, so each code is 10^(g / 20).
    BuildAmplitudeTable(V{"", {0, 20, 6.0205f, 40}}, {-20, 0, 20}, {0, 0, 0}, out);
    EXPECT_EQ(out, (std::vector<int32_t>{-1, 1, 10, 1, 100}));
    // A grid level far past the curve (200 dB) has no 32-bit code.
    EXPECT_THROW(BuildAmplitudeTable(V{"", {0, 200}}, {-20, 0, 20}, {0, 0, 0}, out), std::range_error);
}

TEST(CalTableBuilders, PhaseCodesWrapAndCap)
{
    // Levels 0..70 dB with phase -5 deg per dB: the negated phase is
    // 100 log10(k) on the grid 20 log10(k) (scale 1/128).
    std::vector<float> levels, phases;
    for (int i = 0; i < 8; ++i) {
        levels.push_back(10.0f * i);
        phases.push_back(-50.0f * i);
    }
    std::vector<int32_t> out;
    BuildPhaseTable(levels, 1.0f / 128.0f, phases, out);
    ASSERT_EQ(out.size(), 128u);
    const std::pair<size_t, int32_t> expected[] = {{0, 0},       {1, 5480},    {9, 18204},  {62, 32755},
                                                   {63, -32655}, {126, -27237}, {127, -27175}};
    for (const auto& [index, code] : expected)
        EXPECT_NEAR(out[index], code, 2) << index;

    // A top level below the first grid level: every grid level is the top.
    out.clear();
    BuildPhaseTable({-3, -2, -1}, 1.0f, {10, 20, 30}, out);
    EXPECT_EQ(out, std::vector<int32_t>(128, 0));
}

TEST(CalTableBuilders, TrimAndOffset)
{
    std::vector<float> a{1, 2, 3, 4, 5}, v1{10, 20, 30, 40, 50}, v2{-1, -2, -3, -4, -5};
    TrimCurveBelow(3.5f, a, v1, v2);
    EXPECT_EQ(a, (std::vector<float>{3, 4, 5}));
    EXPECT_EQ(v1, (std::vector<float>{30, 40, 50}));
    EXPECT_EQ(v2, (std::vector<float>{-3, -4, -5}));
    TrimCurveBelow(0.5f, a, v1, v2); // first point already above
    TrimCurveBelow(9.0f, a, v1, v2); // nothing above
    EXPECT_EQ(a.size(), 3u);

    std::vector<float> out{1, 1, 1};
    AddScaledOffsetFromMax({10, 30, 20}, out, 2.0f);
    EXPECT_EQ(out, (std::vector<float>{-3, 1, -1}));
}

} // namespace
