#pragma once
// Least-squares cubic B-spline smoothing with knots chosen from the data
// (where the curve has risen by more than a threshold, or evenly spaced),
// and the amplitude/phase table operations built on it. Every fit replaces
// the values by the fitted curve at the same abscissae.
#include <cstdint>
#include <vector>

// Row of the calibration data manager's amplitude/phase tables.
struct AmPmRecord {
    int32_t key;
    double first;  // amplitude
    double second; // phase
};
static_assert(sizeof(AmPmRecord) == 24);

struct SmoothingRequest {
    std::vector<float> abscissae;
    std::vector<float> values;
    std::vector<float>* output = nullptr;
    float knotParameter = 0.0f; // uniform step, or adaptive rise threshold
    uint8_t uniform = 0;        // non-zero: uniform knots
};

// In-place Householder triangularisation of a row-major rows x columns matrix.
void HouseholderTriangularize(float* matrix, int rows, int columns);
void FitCubicPolynomial(const float* x, float* y, int n);
// m knot intervals over knots[0..m]; m = 1 fits one cubic polynomial.
void FitCubicSpline(const float* x, float* y, int n, const std::vector<float>& knots, int m);
// As FitCubicSpline, but m <= 1 leaves the values unchanged.
void FitCubicSplineIntX(const int32_t* x, float* y, int n, const std::vector<float>& knots, int m);
int SelectAdaptiveKnots(const float* x, const float* y, std::vector<float>& knots, int n, float threshold);
int SelectAdaptiveKnotsIntX(const int32_t* x, const float* y, std::vector<float>& knots, int n, float threshold);
int SelectUniformKnots(const std::vector<float>& x, std::vector<float>& knots, float step);
void SmoothCurve(SmoothingRequest request);
void TrimAmPmRecords(std::vector<AmPmRecord>& records, double threshold);
void SmoothAmPmRecords(const std::vector<AmPmRecord>& working, std::vector<AmPmRecord>& result, double threshold);
