#pragma once
// Single-precision curve helpers of the calibration computations.
#include <cstdint>

// Piecewise-linear value of the curve (x, y) of n points at each of the m
// queries, clamped to the end values; the curve runs up when x[0] < x[n-1].
void InterpolateCurveFloat(const float* x, const float* y, uint16_t n, const float* queries, uint16_t m, float* out);
// y of the first point at or above each query, clamped to the ends.
void StepLookupAtOrAbove(const float* x, const float* y, const float* queries, float* out, uint16_t n, uint16_t m);
// The value on the line through (x0, y0) and (x1, y1); y0 when x0 == x1.
float LinearInterpolateFloat(float x0, float x1, float y0, float y1, float x);
