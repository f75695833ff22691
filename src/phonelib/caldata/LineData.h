#pragma once
// Float-array curve helpers of the GSM enhanced-linear Tx averaging.
#include <cstdint>

// Linear interpolation on the segment that holds x (the first or last
// segment outside the points), in single precision.
float InterpolateFloatCurve(const float* xs, const float* ys, int count, float x);
// The largest value; -3.4028235e38 for an empty array.
float MaxFloat(const float* values, int count);
// The value at the first largest key; 0 when no key is above -3.4028235e38.
float ValueAtMaxFloat(const float* keys, const float* values, int count);
