#include "phonelib/caldata/CalMathHelpers.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "phonelib/caldata/TRUX_2DVECTOR.h"

void BuildAmplitudeTable(TRUX_NamedFloatVector grid, std::vector<float> a, std::vector<float> b,
                         std::vector<int32_t>& out)
{
    if (b.size() < a.size())
        throw std::length_error("BuildAmplitudeTable: second series shorter than the first");
    TRUX_NamedFloatVector x;
    TRUX_NamedFloatVector y;
    for (size_t m = 0; m < a.size(); ++m) {
        x.values.push_back(a[m] + b[m]);
        y.values.push_back(a[m]);
    }
    std::vector<float> results;
    TRUX_2DVECTOR<float, float>(&x, &y).InterpolateVector(grid, results, static_cast<int>(y.values.size() / 2));
    for (const float r : results) {
        // A curve that does not fit the grid (a misaligned capture) can give
        // levels whose code has no 32-bit value.
        const double code = std::pow(10.0, r / 20.0);
        if (!(code > -2147483649.0 && code < 2147483648.0))
            throw std::range_error("BuildAmplitudeTable: amplitude code outside the 32-bit range");
        out.push_back(static_cast<int32_t>(code));
    }
}

void BuildPhaseTable(std::vector<float> levels, float scale, std::vector<float> phases, std::vector<int32_t>& out)
{
    if (levels.empty())
        return;
    if (phases.size() < levels.size())
        throw std::length_error("BuildPhaseTable: fewer phases than levels");
    const float top = *std::max_element(levels.begin(), levels.end());
    TRUX_NamedFloatVector grid;
    bool reached = false;
    for (int k = 1; k <= 127; ++k) {
        const float g = static_cast<float>(20.0f * std::log10(128.0f * static_cast<float>(k) * scale));
        if (!reached && g >= top)
            reached = true;
        grid.values.push_back(reached ? top : g);
    }
    grid.values.push_back(reached ? top : static_cast<float>(20.0f * std::log10(16383.0f * scale)));

    TRUX_NamedFloatVector x{"", levels};
    TRUX_NamedFloatVector y;
    for (size_t i = 0; i < levels.size(); ++i)
        y.values.push_back(-phases[i]);
    std::vector<float> results;
    TRUX_2DVECTOR<float, float>(&x, &y).InterpolateVector(grid, results, static_cast<int>(x.values.size() / 8));
    const float lowest = *std::min_element(results.begin(), results.end());
    for (float& r : results)
        r -= lowest;
    for (const float p : results) {
        const auto whole = static_cast<int>(p);
        const float fraction = p - static_cast<float>(whole);
        const float wrapped = fraction >= 0.0f ? static_cast<float>((whole + 180) % 360 - 180) + fraction
                                               : static_cast<float>((whole - 180) % 360 + 180) + fraction;
        out.push_back(static_cast<int32_t>(wrapped / 180.0f * 32768.0f));
    }
}

void TrimCurveBelow(float x, std::vector<float>& abscissae, std::vector<float>& first, std::vector<float>& second)
{
    const auto above = std::find_if(abscissae.begin(), abscissae.end(), [x](float a) { return a > x; });
    if (above == abscissae.end() || above == abscissae.begin())
        return;
    const auto drop = static_cast<size_t>(above - abscissae.begin()) - 1;
    const auto erase = [drop](std::vector<float>& v) {
        v.erase(v.begin(), v.begin() + static_cast<std::ptrdiff_t>(std::min(drop, v.size())));
    };
    erase(abscissae);
    erase(first);
    erase(second);
}

void AddScaledOffsetFromMax(std::vector<float> values, std::vector<float>& out, float scale)
{
    if (values.empty())
        return;
    if (out.size() < values.size())
        throw std::length_error("AddScaledOffsetFromMax: output shorter than the values");
    const float top = *std::max_element(values.begin(), values.end());
    for (size_t i = 0; i < values.size(); ++i)
        out[i] = out[i] + scale * ((values[i] - top) / 10.0f);
}
