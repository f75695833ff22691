#include "phonelib/caldata/PredistortionAnalysis.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <map>
#include <numbers>

namespace detail_PredistortionAnalysis {

constexpr double kPi = 3.1415926538;
constexpr double kTwoPi = 6.2831854820251465;
constexpr size_t kAmplitudeEntries = 512;
constexpr size_t kPhaseEntries = 256;

template <bool SubtractLevel>
void LevelCrossingCurve(const float* ref, const float* meas, int n, int margin, std::vector<float>& levels,
                        std::vector<float>& values)
{
    if (ref == nullptr || meas == nullptr || n - margin - 1 < margin || margin < 0)
        return;
    const float* lo = std::min_element(ref + margin, ref + n - margin);
    const float* hi = std::max_element(ref + margin, ref + n - margin);
    const float lowLevel = 20.0f * std::log10(*lo);
    const float highLevel = 20.0f * std::log10(*hi);
    const float step = (highLevel - lowLevel) / 50.0f;
    std::map<float, std::pair<double, int>> sums;
    for (int k = 0; k < 50; ++k)
        sums.emplace(static_cast<float>(k) * step + lowLevel, std::pair<double, int>{0.0, 0});
    for (auto& [level, sum] : sums)
        for (int j = margin + 1; j <= n - margin - 1; ++j) {
            const float a = 20.0f * std::log10(ref[j - 1]);
            const float b = 20.0f * std::log10(ref[j]);
            if ((a <= level && level <= b) || (a >= level && level >= b)) {
                float g = a == b ? meas[j] : (meas[j - 1] - meas[j]) * (level - b) / (a - b) + meas[j];
                if (SubtractLevel)
                    g -= level;
                sum.first += g;
                ++sum.second;
            }
        }
    for (const auto& [level, sum] : sums) {
        levels.push_back(level);
        values.push_back(sum.second == 0 ? std::numeric_limits<float>::quiet_NaN()
                                           : static_cast<float>(sum.first / sum.second));
    }
}

} // namespace detail_PredistortionAnalysis

int Fft32768(int direction, int count, const double* inRe, const double* inIm, double* outRe, double* outIm)
{
    constexpr size_t n = kFftPoints;
    std::vector<double> re(n, 0.0), im(n, 0.0);
    const size_t used = std::min<size_t>(n, static_cast<size_t>(std::max(count, 0)));
    for (size_t j = 0; j < used; ++j) {
        re[j] = inRe != nullptr ? inRe[j] : 0.0;
        im[j] = inIm != nullptr ? inIm[j] : 0.0;
    }
    for (size_t i = 1, j = 0; i < n; ++i) {
        size_t bit = n >> 1;
        for (; (j & bit) != 0; bit >>= 1)
            j ^= bit;
        j |= bit;
        if (i < j) {
            std::swap(re[i], re[j]);
            std::swap(im[i], im[j]);
        }
    }
    const double sign = direction >= 0 ? 1.0 : -1.0;
    for (size_t len = 2; len <= n; len <<= 1) {
        const double theta = sign * 2.0 * std::numbers::pi / static_cast<double>(len);
        const double wpr = std::cos(theta);
        const double wpi = std::sin(theta);
        double wr = 1.0;
        double wi = 0.0;
        const size_t half = len / 2;
        for (size_t k = 0; k < half; ++k) {
            for (size_t s = k; s < n; s += len) {
                const size_t t = s + half;
                const double tr = wr * re[t] - wi * im[t];
                const double ti = wr * im[t] + wi * re[t];
                re[t] = re[s] - tr;
                im[t] = im[s] - ti;
                re[s] += tr;
                im[s] += ti;
            }
            const double next = wr * wpr - wi * wpi;
            wi = wr * wpi + wi * wpr;
            wr = next;
        }
    }
    const double scale = direction == 1 ? 1.0 / static_cast<double>(n) : 1.0;
    for (size_t k = 0; k < n; ++k) {
        outRe[k] = re[k] * scale;
        outIm[k] = im[k] * scale;
    }
    return 0;
}

int EstimateCoarseDelay(const float* a, const float* b, int length, int maximum)
{
    const int n = std::min({length, maximum, kFftPoints});
    if (n < 2 || a == nullptr || b == nullptr)
        return 0;
    std::vector<double> in(static_cast<size_t>(kFftPoints), 0.0), zero(static_cast<size_t>(kFftPoints), 0.0);
    std::vector<double> aRe(kFftPoints), aIm(kFftPoints), bRe(kFftPoints), bIm(kFftPoints);
    for (int i = 0; i < n; ++i)
        in[static_cast<size_t>(i)] = b[i];
    Fft32768(1, n, in.data(), zero.data(), bRe.data(), bIm.data());
    for (int i = 0; i < n; ++i)
        in[static_cast<size_t>(i)] = a[i];
    Fft32768(1, n, in.data(), zero.data(), aRe.data(), aIm.data());
    std::vector<double> gRe(kFftPoints), gIm(kFftPoints);
    for (size_t k = 0; k < static_cast<size_t>(kFftPoints); ++k) {
        gRe[k] = bRe[k] * aRe[k] + bIm[k] * aIm[k];
        gIm[k] = bIm[k] * aRe[k] - bRe[k] * aIm[k];
    }
    std::vector<double> cRe(kFftPoints), cIm(kFftPoints);
    Fft32768(1, n, gRe.data(), gIm.data(), cRe.data(), cIm.data());
    int best = 0;
    double bestMagnitude = -1.0;
    for (int m = 0; m < n / 2; ++m) {
        const double magnitude = std::hypot(cRe[static_cast<size_t>(m)], cIm[static_cast<size_t>(m)]);
        if (magnitude > bestMagnitude) {
            bestMagnitude = magnitude;
            best = m;
        }
    }
    return best;
}

int SelectFineDelay(const float* measured, const float* reference, int count)
{
    float maxima[7], minima[7], ranges[7];
    for (int s = 0; s < 7; ++s) {
        maxima[s] = -10000.0f;
        minima[s] = 10000.0f;
        ranges[s] = 0.0f;
    }
    for (int j = 302; j <= count - 301; ++j) {
        const float now = measured[j];
        const float before = measured[j - 1];
        if (!((now >= 75.0f && before <= 75.0f) || (now <= 75.0f && before >= 75.0f)))
            continue;
        for (int s = -3; s <= 3; ++s) {
            const float d = reference[j + s] - now;
            const int k = s + 3;
            maxima[k] = std::max(maxima[k], d);
            minima[k] = std::min(minima[k], d);
            ranges[k] = maxima[k] - minima[k];
        }
    }
    int best = 0;
    for (int k = 1; k < 7; ++k)
        if (ranges[k] <= ranges[best])
            best = k;
    return best - 3;
}

void RemoveMeans(float* outA, float* outB, const float* inA, const float* inB, int countA, int countB)
{
    const std::vector<float> a(inA, inA + std::max(countA, 0));
    const std::vector<float> b(inB, inB + std::max(countB, 0));
    float meanA = 0.0f;
    float meanB = 0.0f;
    for (const float v : a)
        meanA += v / static_cast<float>(countA);
    for (const float v : b)
        meanB += v / static_cast<float>(countB);
    for (size_t i = 0; i < a.size(); ++i)
        outA[i] = a[i] - meanA;
    for (size_t i = 0; i < b.size(); ++i)
        outB[i] = b[i] - meanB;
}

float UnwrapAndDetrendPhase(float* p, int start, int end, int first, int last)
{
    for (int i = 1; i <= last; ++i)
        while (std::fabs(p[i] - p[i - 1]) > 250.0f)
            p[i] += p[i] > p[i - 1] ? -360.0f : 360.0f;
    float sum = 0.0f;
    for (int j = start; j < end; ++j)
        sum += p[j + 1] - p[j];
    const float slope = end > start ? sum / static_cast<float>(end - start) : 0.0f;
    for (int j = first; j < last; ++j)
        p[j] -= slope * static_cast<float>(j - first);
    return slope;
}

void BuildLevelCrossingGainCurve(const float* reference, const float* measured, int count, int margin,
                                 std::vector<float>& levels, std::vector<float>& values)
{
    detail_PredistortionAnalysis::LevelCrossingCurve<true>(reference, measured, count, margin, levels, values);
}

void BuildLevelCrossingPhaseCurve(const float* reference, const float* measured, int count, int margin,
                                  std::vector<float>& levels, std::vector<float>& values)
{
    detail_PredistortionAnalysis::LevelCrossingCurve<false>(reference, measured, count, margin, levels, values);
}

void InterpolatePolarAmPmTables(const std::vector<int32_t>& keys, const std::vector<float>& amplitudes,
                                const std::vector<float>& phases, uint16_t* amplitudeTable, int32_t* phaseTable,
                                double start, double end)
{
    using namespace detail_PredistortionAnalysis;
    const auto n = static_cast<int>(static_cast<int16_t>(keys.size()));
    if (n < 1 || amplitudes.size() < static_cast<size_t>(n) || phases.size() < static_cast<size_t>(n))
        return;
    std::vector<float> lambda;
    for (int i = 0; i < n; ++i)
        lambda.push_back(std::log(static_cast<float>(keys[static_cast<size_t>(i)])));
    const auto at = [](const std::vector<float>& v, int i) { return v[static_cast<size_t>(i)]; };

    size_t entry = 0;
    for (auto v = static_cast<float>(start); v <= end && entry < kAmplitudeEntries; v += 0.125f) {
        int found = -1;
        for (int i = 0; i <= n - 2; ++i)
            if (at(amplitudes, i) < v && v <= at(amplitudes, i + 1)) {
                found = i;
                break;
            }
        float l = 0.0f;
        if (found >= 0)
            l = at(lambda, found) + (v - at(amplitudes, found)) * (at(lambda, found + 1) - at(lambda, found)) /
                                        (at(amplitudes, found + 1) - at(amplitudes, found));
        else
            l = v < at(amplitudes, 0) ? at(lambda, 0) : at(lambda, n - 1);
        amplitudeTable[entry++] = static_cast<uint16_t>(static_cast<int64_t>(std::exp(l)));
    }

    const double scale = 262144.0 / kPi;
    for (size_t q = 1; q <= kPhaseEntries; ++q) {
        const float l = std::log(static_cast<float>(64 * q));
        int found = -1;
        for (int i = 0; i <= n - 2; ++i)
            if (at(lambda, i) < l && l <= at(lambda, i + 1)) {
                found = i;
                break;
            }
        double phi = 0.0;
        if (found >= 0)
            phi = at(phases, found) + (l - at(lambda, found)) * (at(phases, found + 1) - at(phases, found)) /
                                          (at(lambda, found + 1) - at(lambda, found));
        else
            phi = l < at(lambda, 0) ? at(phases, 0) : at(phases, n - 1);
        while (phi <= -kPi)
            phi += kTwoPi;
        phaseTable[q - 1] = static_cast<int32_t>(-phi * scale);
    }
}

void BuildPolarAmPmTables(const std::vector<AmPmRecord>& records, std::vector<int32_t>& amplitudeX,
                          std::vector<int32_t>& amplitudeY, std::vector<int32_t>& phaseX,
                          std::vector<int32_t>& phaseY, double start, double end, uint16_t* amplitudeTable,
                          int32_t* phaseTable)
{
    std::memset(amplitudeTable, 0, 1024);
    std::memset(phaseTable, 0, 1024);
    std::vector<int32_t> keys;
    std::vector<float> amplitudes;
    std::vector<float> phases;
    for (const AmPmRecord& r : records) {
        keys.push_back(r.key);
        amplitudes.push_back(static_cast<float>(r.first));
        phases.push_back(static_cast<float>(r.second));
    }
    if (!keys.empty() && keys.back() < keys.front()) {
        std::reverse(keys.begin(), keys.end());
        std::reverse(amplitudes.begin(), amplitudes.end());
        std::reverse(phases.begin(), phases.end());
    }
    InterpolatePolarAmPmTables(keys, amplitudes, phases, amplitudeTable, phaseTable, start, end);
    phaseX = {64};
    phaseY = {phaseTable[0]};
    amplitudeX = {32, 64};
    amplitudeY = {amplitudeTable[0], amplitudeTable[1]};
}
