// Curve evaluation: the single-precision entry points with their clamping,
// the packed bias/Icq curve, and TRUX_2DVECTOR's interpolation by X value
// and extrapolation from the extreme points.
#include <gtest/gtest.h>

#include <vector>

#include "phonelib/caldata/CurveInterpolation.h"
#include "phonelib/caldata/DlixCalApi.h"
#include "phonelib/caldata/TRUX_2DVECTOR.h"
#include "phonelib/ftm/TRUX_CalDataManager_Exception.h"
#include "CalExceptionCapture.h"

namespace {

std::vector<float> Evaluate(std::vector<float> x, std::vector<float> y, std::vector<float> q)
{
    std::vector<float> out(q.size(), -1.0f);
    EXPECT_EQ(DLIX_DEVud_Interpolate(nullptr, x.data(), y.data(), static_cast<uint16_t>(x.size()), q.data(),
                                     static_cast<uint16_t>(q.size()), out.data()),
              1);
    return out;
}

TEST(CurveInterpolation, ClampsAtTheEndsInBothDirections)
{
    EXPECT_EQ(Evaluate({0, 10}, {0, 100}, {15, -1, 2.5f}), (std::vector<float>{100, 0, 25}));
    EXPECT_EQ(Evaluate({10, 0}, {1, 2}, {11, -1, 5}), (std::vector<float>{1, 2, 1.5f}));
    EXPECT_EQ(Evaluate({3}, {7}, {-100, 3, 100}), (std::vector<float>{7, 7, 7}));
    // A vertical step gives the first point's value, not a division by zero.
    EXPECT_EQ(Evaluate({0, 5, 5, 10}, {0, 50, 80, 130}, {5, 7.5f}), (std::vector<float>{50, 105}));

    float x = 1, y = 1, q = 1, out = 0;
    EXPECT_EQ(DLIX_DEVud_Interpolate(nullptr, &x, &y, 0, &q, 1, &out), 0);
    EXPECT_EQ(LinearInterpolateFloat(2, 2, 9, 11, 5), 9.0f);
    EXPECT_EQ(LinearInterpolateFloat(0, 4, 0, 1, 2), 0.5f);
}

TEST(CurveInterpolation, PackedBiasAndIcq)
{
    std::vector<float> x = {0, 10, 20};
    std::vector<uint32_t> packed = {5u * 65536 + 100, 7u * 65536 + 200, 9u * 65536 + 301};
    std::vector<float> q = {-5, 5, 10, 15, 25};
    std::vector<uint32_t> out(q.size());
    ASSERT_EQ(DLIX_DEVud_Interpolate_Bias_with_Icq(nullptr, x.data(), packed.data(), 3, q.data(), 5, out.data()), 1);
    // Bias interpolated (truncated), Icq from the first point at or above.
    EXPECT_EQ(out, (std::vector<uint32_t>{0x80000000u | 5u << 16 | 100, 0x80000000u | 7u << 16 | 150,
                                          0x80000000u | 7u << 16 | 200, 0x80000000u | 9u << 16 | 250,
                                          0x80000000u | 9u << 16 | 301}));

    std::vector<float> big(513, 0.0f);
    std::vector<uint32_t> bigPacked(513, 0), bigOut(513, 0);
    EXPECT_EQ(DLIX_DEVud_Interpolate_Bias_with_Icq(nullptr, big.data(), bigPacked.data(), 513, big.data(), 1,
                                                   bigOut.data()),
              0);
}

TEST(TwoDVector, InterpolatesByXValueAndExtrapolates)
{
    TRUX_NamedVector<double> x{"X", {1, 2, 4}};
    TRUX_NamedVector<double> y{"Y", {10, 20, 40}};
    TRUX_2DVECTOR<> v(&x, &y);
    EXPECT_DOUBLE_EQ(v.Interpolate(3), 30);
    EXPECT_DOUBLE_EQ(v.Interpolate(6), 60);
    EXPECT_DOUBLE_EQ(v.Interpolate(0), 0);
    EXPECT_DOUBLE_EQ(v.Interpolate(2), 20);

    // Unordered points: neighbours by value, extremes by value.
    TRUX_NamedVector<double> ux{"X", {4, 1, 3, 2}};
    TRUX_NamedVector<double> uy{"Y", {40, 10, 33, 20}};
    TRUX_2DVECTOR<> u(&ux, &uy);
    EXPECT_DOUBLE_EQ(u.Interpolate(3.5), 36.5);
    EXPECT_DOUBLE_EQ(u.Interpolate(5), 47);
    EXPECT_DOUBLE_EQ(u.Interpolate(0), 0);
    EXPECT_EQ(u.IndexOfMaxX(), 0u);
    EXPECT_EQ(u.IndexOfSecondMaxX(), 2u);
    EXPECT_EQ(u.IndexOfSecondMinX(), 3u);

    // Two points at the extreme X: the extreme point's Y, no division by zero.
    TRUX_NamedVector<double> dx{"X", {4, 4, 1}};
    TRUX_NamedVector<double> dy{"Y", {40, 44, 10}};
    EXPECT_DOUBLE_EQ(TRUX_2DVECTOR<>(&dx, &dy).Interpolate(9), 40);
}

TEST(TwoDVector, IntegerFormTruncatesTowardZero)
{
    TRUX_NamedVector<double> x{"X", {0, 3}};
    TRUX_NamedVector<int32_t> y{"IntVector", {0, -10}};
    TRUX_2DVECTOR<double, int32_t> v(&x, &y);
    EXPECT_EQ(v.InterpolateInt(1, 0), -3);  // -3.33
    EXPECT_EQ(v.InterpolateInt(-1, 0), 3);  // 3.33
    TRUX_NamedVector<int32_t> one{"IntVector", {17}};
    TRUX_NamedVector<double> x1{"X", {5}};
    EXPECT_EQ((TRUX_2DVECTOR<double, int32_t>(&x1, &one).InterpolateInt(100)), 17);
}

TEST(TwoDVector, Errors)
{
    TRUX_NamedVector<double> x{"PDM", {1, 2}};
    TRUX_NamedVector<double> y{"Power", {5}};
    try {
        TRUX_2DVECTOR<>(&x, &y).Interpolate(1);
        FAIL();
    } catch (TRUX_CalDataManager_Exception* raised) {
        const std::unique_ptr<TRUX_CalDataManager_Exception> owned(raised);
        const TRUX_CalDataManager_Exception& e = *owned;
        EXPECT_STREQ(e.what(), "TRUX_2DVECTOR: Vectors PDM and Power cannot be combined because they have a "
                               "different number of elements (2 & 1)");
    }
    try {
        TRUX_2DVECTOR<>(nullptr, &y).Interpolate(1);
        FAIL();
    } catch (TRUX_CalDataManager_Exception* raised) {
        const std::unique_ptr<TRUX_CalDataManager_Exception> owned(raised);
        const TRUX_CalDataManager_Exception& e = *owned;
        EXPECT_STREQ(e.what(), "TRUX_2DVECTOR: X vector is not specified");
    }
    TRUX_NamedVector<double> ex{"A", {}};
    TRUX_NamedVector<double> ey{"B", {}};
    EXPECT_TRUE(RaisesCalException([&] { TRUX_2DVECTOR<>(&ex, &ey).Interpolate(1); }));
}

} // namespace
