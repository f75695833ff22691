// Least-squares line and parabola: the worked cases, replacement by x, the
// explicit refit and the guards, and agreement with numpy.polyfit.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "CalMathReference.h"
#include "phonelib/caldata/TRUX_Curve_Fit.h"
#include "phonelib/ftm/TRUX_CalDataManager_Exception.h"
#include "CalExceptionCapture.h"

namespace {


TEST(CurveFit, WorkedCases)
{
    struct Case {
        std::vector<std::pair<double, double>> points;
        double a0, a1, c0, c1, c2;
    };
    const Case cases[] = {
        {{{0, 1}, {1, 3}, {2, 5}}, 1, 2, 1, 2, 0},
        {{{-1, 1}, {0, 0}, {1, 1}}, 2.0 / 3.0, 0, 0, 0, 1},
    };
    for (const Case& c : cases) {
        TRUX_Curve_Fit fit;
        for (const auto& [x, y] : c.points)
            fit.AddPoint(x, y);
        fit.UpdateCoefficients();
        double c0 = -9, c1 = -9, c2 = -9;
        fit.GetSecondOrderCoefficients(c0, c1, c2);
        EXPECT_NEAR(c0, c.c0, 1e-12);
        EXPECT_NEAR(c1, c.c1, 1e-12);
        EXPECT_NEAR(c2, c.c2, 1e-12);
        EXPECT_NEAR(fit.GetFirstOrderY(0), c.a0, 1e-12);
        EXPECT_NEAR(fit.GetFirstOrderY(1) - fit.GetFirstOrderY(0), c.a1, 1e-12);
        EXPECT_NEAR(fit.GetSecondOrderY(3), c.c0 + 3 * c.c1 + 9 * c.c2, 1e-12);
    }
}

TEST(CurveFit, GuardsAndReplacement)
{
    TRUX_Curve_Fit fit;
    EXPECT_EQ(CalExceptionText([&] { fit.GetFirstOrderY(0); }),
              "TRUX_Curve_Fit: Please have >= 2 data points and update coefts before fetching first-order Y.");
    fit.AddPoint(0, 1);
    fit.AddPoint(1, 3);
    fit.UpdateCoefficients();
    EXPECT_DOUBLE_EQ(fit.GetFirstOrderY(2), 5);
    const std::string second =
        "TRUX_Curve_Fit: Please have >= 3 data points and update coefts before fetching second-order Y.";
    EXPECT_EQ(CalExceptionText([&] { fit.GetSecondOrderY(0); }), second);
    EXPECT_EQ(CalExceptionText([&] { fit.GetSecondOrderYs({1, 2}); }), second);
    double c0, c1, c2;
    EXPECT_EQ(CalExceptionText([&] { fit.GetSecondOrderCoefficients(c0, c1, c2); }),
              "TRUX_Curve_Fit: Please have >= 3 data points and update coefts before fetching second-order "
              "polynomial coefts.");

    // The same x replaces the point; the fit moves only on the refit.
    fit.AddPoint(1, 4);
    EXPECT_DOUBLE_EQ(fit.GetFirstOrderY(1), 3);
    fit.UpdateCoefficients();
    EXPECT_DOUBLE_EQ(fit.GetFirstOrderY(1), 4);

    // Fewer points later keep the earlier fit and its flag.
    fit.AddPoint(2, 9);
    fit.UpdateCoefficients();
    fit.SetPoints({{5, 5}});
    fit.UpdateCoefficients();
    EXPECT_EQ(fit.GetSecondOrderYs({0, 1, 2}), (std::vector<double>{fit.GetSecondOrderY(0), fit.GetSecondOrderY(1),
                                                                     fit.GetSecondOrderY(2)}));
}

TEST(CurveFit, AgreesWithNumpyPolyfit)
{
    // A PCL power list shaped like a compressing PA curve, with noise.
    std::vector<double> xs, ys;
    TRUX_Curve_Fit fit;
    for (int i = 0; i < 40; ++i) {
        const double x = -10.0 + i * 0.75;
        const double y = 3.1 + 1.7 * x - 0.021 * x * x + 0.3 * std::sin(i * 1.3);
        xs.push_back(x);
        ys.push_back(y);
        fit.AddPoint(x, y);
    }
    fit.UpdateCoefficients();
    const auto ref = RunCalMathReference("polyfit", {xs, ys});
    if (!ref)
        GTEST_SKIP() << "numpy is not installed";
    ASSERT_EQ(ref->size(), 5u);
    double c0, c1, c2;
    fit.GetSecondOrderCoefficients(c0, c1, c2);
    EXPECT_NEAR(c0, (*ref)[0], 1e-9);
    EXPECT_NEAR(c1, (*ref)[1], 1e-9);
    EXPECT_NEAR(c2, (*ref)[2], 1e-9);
    EXPECT_NEAR(fit.GetFirstOrderY(0), (*ref)[3], 1e-9);
    EXPECT_NEAR(fit.GetFirstOrderY(1) - fit.GetFirstOrderY(0), (*ref)[4], 1e-9);
}

} // namespace
