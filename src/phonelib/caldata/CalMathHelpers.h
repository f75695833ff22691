#pragma once
// Table builders and small curve helpers of the predistortion NV tables:
// dB curves sampled through a TRUX_2DVECTOR and turned into amplitude or
// phase codes.
#include <cstdint>
#include <vector>

#include "phonelib/caldata/TRUX_NamedVector.h"

// One amplitude code per grid level: the curve input = A + B against A,
// sampled at the grid, each sample y giving trunc(10^(y / 20)).
void BuildAmplitudeTable(TRUX_NamedFloatVector grid, std::vector<float> a, std::vector<float> b,
                         std::vector<int32_t>& out);

// 128 phase codes (180 degrees = 32768) over the level grid
// 20 log10(128 k s), k = 1..127, then 20 log10(16383 s), capped at the
// largest level; the phases are negated, shifted to a minimum of 0 and
// wrapped into [-180, 180).
void BuildPhaseTable(std::vector<float> levels, float scale, std::vector<float> phases, std::vector<int32_t>& out);

// Keeps exactly one point with abscissa <= x in front of the points above x.
void TrimCurveBelow(float x, std::vector<float>& abscissae, std::vector<float>& first, std::vector<float>& second);

// out[i] += scale * ((values[i] - max(values)) / 10).
void AddScaledOffsetFromMax(std::vector<float> values, std::vector<float>& out, float scale);
