#pragma once
// Float-array curve helpers and the GSM enhanced-linear Tx averaging.
#include <cstdint>

// Linear interpolation on the segment that holds x (the first or last
// segment outside the points), in single precision.
float InterpolateFloatCurve(const float* xs, const float* ys, int count, float x);
// The largest value; -3.4028235e38 for an empty array.
float MaxFloat(const float* values, int count);
// The value at the first largest key; 0 when no key is above -3.4028235e38.
float ValueAtMaxFloat(const float* keys, const float* values, int count);

// Averages count AM-AM/AM-PM sweeps (384 floats each: amplitude, level in
// dB, phase; 128 points each) after aligning each to the average; work
// areas of count x 768 floats; the averaged work form (768 floats) holds the
// standard deviations of the level difference and of the phase as well.
void GSM_EnhLinTx_AverageAmamAmpm(int count, const float* sweeps, float* averaged, float* work1, float* work2,
                                  float* averagedWork);
// Averages count digital-gain tables (64 int32 keys, 64 float values, int32
// count); a count or key mismatch gives the output count 0.
void GSM_EnhLinTx_AverageDigGain(int count, const uint8_t* tables, uint8_t* averaged);
