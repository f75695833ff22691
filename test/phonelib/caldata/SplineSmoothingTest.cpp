// Spline smoothing: knot choice rules, the polynomial and spline fits
// against scipy's least-squares spline, and the amplitude/phase tables.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "CalMathReference.h"
#include "phonelib/caldata/SplineSmoothing.h"

namespace {

// A PA-like AM-AM curve: rising, compressing, with a little ripple.
std::vector<float> PaCurve(const std::vector<float>& x)
{
    std::vector<float> y;
    for (size_t i = 0; i < x.size(); ++i)
        y.push_back(static_cast<float>(30.0 * std::tanh(x[i] / 200.0) + 0.2 * std::sin(i * 2.1)));
    return y;
}

TEST(SplineKnots, AdaptiveAndUniformRules)
{
    const std::vector<float> x{0, 1, 2, 3, 4, 5};
    const std::vector<float> rising{0, 1, 2, 3, 4, 5};
    std::vector<float> knots;
    EXPECT_EQ(SelectAdaptiveKnots(x.data(), rising.data(), knots, 6, 0.0f), 5);
    EXPECT_EQ(knots, (std::vector<float>{0, 1.5f, 2.5f, 3.5f, 4.5f, 5}));

    const std::vector<float> falling{5, 4, 3, 3, 1, 0};
    knots.clear();
    EXPECT_EQ(SelectAdaptiveKnots(x.data(), falling.data(), knots, 6, 0.0f), 1);
    EXPECT_EQ(knots, (std::vector<float>{0, 5}));

    // Integer abscissae are halved with truncation; the reference level
    // moves to the midpoint of the pair that added a knot.
    const std::vector<int32_t> ix{0, 3, 6, 9, 12};
    const std::vector<float> steps{0, 3, 5, 9, 9.5f};
    knots.clear();
    EXPECT_EQ(SelectAdaptiveKnotsIntX(ix.data(), steps.data(), knots, 5, 2.0f), 3);
    EXPECT_EQ(knots, (std::vector<float>{0, 4, 10, 12}));

    knots.clear();
    EXPECT_EQ(SelectUniformKnots({3, 0, 10}, knots, 4.0f), 2);
    EXPECT_EQ(knots, (std::vector<float>{4, 8, 10}));
    knots.clear();
    EXPECT_EQ(SelectUniformKnots({0, 2}, knots, 5.0f), 0);
    EXPECT_EQ(knots, (std::vector<float>{2}));
}

TEST(SplineFit, CubicPolynomialIsExactOnACubic)
{
    std::vector<float> x, y, expected;
    for (int i = 0; i < 12; ++i) {
        const float v = -1.0f + i * 0.2f;
        x.push_back(v);
        expected.push_back(1 - 2 * v + 0.5f * v * v + 0.25f * v * v * v);
    }
    y = expected;
    FitCubicPolynomial(x.data(), y.data(), 12);
    for (size_t i = 0; i < y.size(); ++i)
        EXPECT_NEAR(y[i], expected[i], 1e-4) << i;
}

TEST(SplineFit, AgreesWithScipyLeastSquaresSpline)
{
    std::vector<float> x;
    for (int i = 0; i < 512; ++i)
        x.push_back(static_cast<float>(i));
    const std::vector<float> y = PaCurve(x);
    std::vector<float> knots;
    const int m = SelectAdaptiveKnots(x.data(), y.data(), knots, 512, 2.5f);
    ASSERT_GT(m, 3);
    std::vector<float> fitted = y;
    FitCubicSpline(x.data(), fitted.data(), 512, knots, m);

    const auto ref = RunCalMathReference("spline", {std::vector<double>(x.begin(), x.end()),
                                                    std::vector<double>(y.begin(), y.end()),
                                                    std::vector<double>(knots.begin(), knots.end())});
    if (!ref)
        GTEST_SKIP() << "scipy is not installed";
    ASSERT_EQ(ref->size(), fitted.size());
    for (size_t i = 0; i < fitted.size(); ++i)
        EXPECT_NEAR(fitted[i], (*ref)[i], 2e-3) << i;

    // The request form gives the same values through its output vector.
    std::vector<float> out;
    SmoothCurve({x, y, &out, 2.5f, 0});
    ASSERT_EQ(out.size(), fitted.size());
    for (size_t i = 0; i < out.size(); ++i)
        EXPECT_EQ(out[i], fitted[i]) << i;
}

TEST(SplineFit, OneIntervalCases)
{
    const std::vector<float> x{0, 1, 2, 3, 4};
    std::vector<float> y{4, 3, 2, 1, 0.5f};
    // Adaptive knots on a falling curve: one interval, the cubic polynomial.
    std::vector<float> out;
    SmoothCurve({x, y, &out, 0.0f, 0});
    std::vector<float> poly = y;
    FitCubicPolynomial(x.data(), poly.data(), 5);
    EXPECT_EQ(out, poly);
    EXPECT_NE(out, y);
    // The integer form leaves one interval alone.
    const std::vector<int32_t> ix{0, 1, 2, 3, 4};
    std::vector<float> same = y;
    FitCubicSplineIntX(ix.data(), same.data(), 5, {0, 4}, 1);
    EXPECT_EQ(same, y);
    // Uniform knots with hi - lo <= step: no interval, nothing changes.
    SmoothCurve({x, y, &out, 10.0f, 1});
    EXPECT_EQ(out, y);
}

std::vector<AmPmRecord> Table(const std::vector<int32_t>& keys, const std::vector<double>& amps)
{
    std::vector<AmPmRecord> t;
    for (size_t i = 0; i < keys.size(); ++i)
        t.push_back({keys[i], amps[i], -static_cast<double>(i)});
    return t;
}

std::vector<int32_t> Keys(const std::vector<AmPmRecord>& t)
{
    std::vector<int32_t> k;
    for (const auto& r : t)
        k.push_back(r.key);
    return k;
}

TEST(AmPmRecords, TrimKeepsOnePointBelowTheThreshold)
{
    struct Case {
        std::vector<int32_t> keys;
        std::vector<double> amps;
        double threshold;
        std::vector<int32_t> kept;
    };
    const Case cases[] = {
        {{1, 2, 3, 4, 5}, {1, 2, 3, 4, 5}, 3.5, {3, 4, 5}},
        {{1, 2, 3, 4, 5}, {1, 2, 3, 4, 5}, 1.5, {1, 2, 3, 4, 5}}, // record before is the first
        {{1, 2, 3, 4, 5}, {1, 2, 3, 4, 5}, 9.0, {1, 2, 3, 4, 5}}, // all below
        {{5, 4, 3, 2, 1}, {5, 4, 3, 2, 1}, 3.5, {5, 4, 3}},
        {{5, 4, 3, 2, 1}, {5, 4, 3, 2, 1}, 1.5, {5, 4, 3, 2, 1}}, // one record follows
        {{5, 4, 3, 2, 1}, {5, 4, 3, 2, 1}, 9.0, {5, 4, 3, 2, 1}},
    };
    for (const Case& c : cases) {
        auto t = Table(c.keys, c.amps);
        TrimAmPmRecords(t, c.threshold);
        EXPECT_EQ(Keys(t), c.kept) << c.threshold;
    }
}

TEST(AmPmRecords, SmoothKeepsOrderAndFallingColumnsAlone)
{
    // Falling amplitudes: one knot interval, both columns unchanged.
    const auto falling = Table({10, 20, 30, 40}, {9, 7, 5, 1});
    std::vector<AmPmRecord> result;
    SmoothAmPmRecords(falling, result, 0.5);
    ASSERT_EQ(result.size(), 4u);
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(result[i].first, falling[i].first);
        EXPECT_EQ(result[i].second, falling[i].second);
    }

    // A rising curve stored with descending keys comes back descending and
    // equals the smoothing of its ascending copy.
    std::vector<int32_t> keys;
    std::vector<double> amps;
    for (int i = 0; i < 40; ++i) {
        keys.push_back(100 * (i + 1));
        amps.push_back(20.0 * std::log10(1.0 + i) + 0.3 * std::sin(i));
    }
    const auto ascending = Table(keys, amps);
    std::vector<AmPmRecord> descending(ascending.rbegin(), ascending.rend());
    std::vector<AmPmRecord> up, down;
    SmoothAmPmRecords(ascending, up, 3.0);
    SmoothAmPmRecords(descending, down, 3.0);
    ASSERT_EQ(down.size(), 40u);
    EXPECT_EQ(down.front().key, 4000);
    bool changed = false;
    for (size_t i = 0; i < 40; ++i) {
        EXPECT_EQ(down[39 - i].first, up[i].first);
        EXPECT_EQ(down[39 - i].second, up[i].second);
        changed = changed || up[i].first != ascending[i].first;
    }
    EXPECT_TRUE(changed);
}

} // namespace
