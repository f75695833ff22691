#include "phonelib/caldata/CurveInterpolation.h"

#include <vector>

void InterpolateCurveFloat(const float* xIn, const float* yIn, uint16_t n, const float* qIn, uint16_t m, float* out)
{
    if (n == 0)
        return;
    // Owned copies: the output may share storage with an input.
    const std::vector<float> x(xIn, xIn + n);
    const std::vector<float> y(yIn, yIn + n);
    const std::vector<float> queries(qIn, qIn + m);
    const size_t last = n - 1u;
    const bool increasing = x[0] < x[last];
    for (size_t j = 0; j < m; ++j) {
        const float q = queries[j];
        if (n == 1) {
            out[j] = y[0];
            continue;
        }
        if (increasing ? q > x[last] : q < x[last]) {
            out[j] = y[last];
            continue;
        }
        if (increasing ? q < x[0] : q > x[0]) {
            out[j] = y[0];
            continue;
        }
        float value = y[0];
        for (size_t k = 0; k < last; ++k) {
            const bool inside = increasing ? (x[k] <= q && q <= x[k + 1]) : (x[k + 1] <= q && q <= x[k]);
            if (!inside)
                continue;
            if (x[k + 1] == x[k]) {
                value = y[k];
            } else {
                const float slope = (y[k + 1] - y[k]) / (x[k + 1] - x[k]);
                value = y[k] + (q - x[k]) * slope;
            }
            break;
        }
        out[j] = value;
    }
}

void StepLookupAtOrAbove(const float* x, const float* y, const float* queries, float* out, uint16_t n, uint16_t m)
{
    if (n == 0)
        return;
    const size_t last = n - 1u;
    for (size_t j = 0; j < m; ++j) {
        const float q = queries[j];
        if (x[0] >= q) {
            out[j] = y[0];
        } else if (q >= x[last]) {
            out[j] = y[last];
        } else {
            size_t k = 0;
            while (k < last && !(q <= x[k]))
                ++k;
            out[j] = y[k];
        }
    }
}

float LinearInterpolateFloat(float x0, float x1, float y0, float y1, float x)
{
    if (x1 == x0)
        return y0;
    const float slope = (y1 - y0) / (x1 - x0);
    return y0 + slope * (x - x0);
}
