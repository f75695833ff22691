#pragma once
// Signal-processing steps behind the Tx predistortion and polar tables:
// a 32768-point FFT, coarse and fine delay estimates between a measured and
// a reference waveform, mean removal, phase unwrapping with slope removal,
// level-crossing gain and phase curves, and the polar amplitude/phase
// tables. Caller-owned buffers, no state.
#include <cstdint>
#include <vector>

#include "phonelib/caldata/SplineSmoothing.h"

constexpr int kFftPoints = 32768;

// direction +1: normalised inverse transform (divided by 32768); -1: the
// unnormalised forward transform. The first min(count, 32768) inputs are
// used, the rest taken as zero. Returns 0.
int Fft32768(int direction, int count, const double* inRe, const double* inIm, double* outRe, double* outIm);
// The lag (0 .. n/2 - 1) by which a trails b, from the largest FFT
// cross-correlation magnitude over the first n = min(length, maximum) samples.
int EstimateCoarseDelay(const float* a, const float* b, int length, int maximum);
// The shift in -3..+3 of the reference that keeps the measured-minus-
// reference difference steadiest where the measured waveform crosses 75.
int SelectFineDelay(const float* measured, const float* reference, int count);
void RemoveMeans(float* outA, float* outB, const float* inA, const float* inB, int countA, int countB);
// Unwraps jumps above 250 degrees over p[0..last], removes the mean slope of
// p[start..end] from p[first..last-1] and returns that slope.
float UnwrapAndDetrendPhase(float* phases, int start, int end, int first, int last);
void BuildLevelCrossingGainCurve(const float* reference, const float* measured, int count, int margin,
                                 std::vector<float>& levels, std::vector<float>& values);
void BuildLevelCrossingPhaseCurve(const float* reference, const float* measured, int count, int margin,
                                  std::vector<float>& levels, std::vector<float>& values);
// Tables of 512 unsigned 16-bit amplitude entries and 256 signed 32-bit
// phase entries (pi = 2^18).
void InterpolatePolarAmPmTables(const std::vector<int32_t>& keys, const std::vector<float>& amplitudes,
                                const std::vector<float>& phases, uint16_t* amplitudeTable, int32_t* phaseTable,
                                double start, double end);
void BuildPolarAmPmTables(const std::vector<AmPmRecord>& records, std::vector<int32_t>& amplitudeX,
                          std::vector<int32_t>& amplitudeY, std::vector<int32_t>& phaseX,
                          std::vector<int32_t>& phaseY, double start, double end, uint16_t* amplitudeTable,
                          int32_t* phaseTable);
