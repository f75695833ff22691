// GSM enhanced-linear Tx averaging of AM-AM/AM-PM sweeps and digital-gain
// tables, and the AM-PM points of a GSM polar phase sweep.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>
#include <vector>

#include "phonelib/caldata/LineData.h"
#include "phonelib/caldata/TRUX_CalDataManager.h"
#include "phonelib/caldata/TxLinRecords.h"
#include "phonelib/ftm/TRUX_CalDataManager_Exception.h"

namespace detail_GsmEnhLinTxAveraging {

constexpr int kPoints = 128;
constexpr size_t kSweep = 384;
constexpr size_t kWork = 768;

// Offsets of the arrays of a sweep's work form.
constexpr size_t kA = 0, kX = 128, kP = 256, kD = 384, kSdD = 512, kSdP = 640;

float Level(float x, float d)
{
    return std::pow(10.0f, (x - d) / 20.0f);
}

} // namespace detail_GsmEnhLinTxAveraging

void GSM_EnhLinTx_AverageAmamAmpm(int count, const float* sweeps, float* averaged, float* work1, float* work2,
                                  float* averagedWork)
{
    namespace d = detail_GsmEnhLinTxAveraging;
    if (count < 1 || sweeps == nullptr || averaged == nullptr || work1 == nullptr || work2 == nullptr ||
        averagedWork == nullptr)
        throw new TRUX_CalDataManager_Exception("GSM_EnhLinTx_AverageAmamAmpm: no sweeps to average");
    const auto n = static_cast<size_t>(count);
    for (size_t s = 0; s < n; ++s)
        for (float* work : {work1 + s * d::kWork, work2 + s * d::kWork}) {
            std::copy(sweeps + s * d::kSweep, sweeps + (s + 1) * d::kSweep, work);
            for (int k = 0; k < d::kPoints; ++k)
                work[d::kD + k] = work[d::kX + k] - 20.0f * std::log10(work[d::kA + k]);
            std::fill(work + d::kSdD, work + d::kWork, 0.0f);
        }
    std::vector<float> avg(d::kWork, 0.0f);
    for (int k = 0; k < d::kPoints; ++k) {
        for (size_t s = 0; s < n; ++s) {
            const float* w = work1 + s * d::kWork;
            avg[d::kX + k] += w[d::kX + k];
            avg[d::kP + k] += w[d::kP + k];
            avg[d::kD + k] += w[d::kD + k];
        }
        avg[d::kX + k] /= static_cast<float>(n);
        avg[d::kP + k] /= static_cast<float>(n);
        avg[d::kD + k] /= static_cast<float>(n);
        avg[d::kA + k] = d::Level(avg[d::kX + k], avg[d::kD + k]);
    }
    // Each sweep aligned to the average: its level difference at its
    // highest level, its phase at its highest amplitude.
    for (size_t s = 0; s < n; ++s) {
        float* w = work1 + s * d::kWork;
        const float xTop = MaxFloat(w + d::kX, d::kPoints);
        const float shiftD = InterpolateFloatCurve(&avg[d::kX], &avg[d::kD], d::kPoints, xTop) -
                             ValueAtMaxFloat(w + d::kX, w + d::kD, d::kPoints);
        for (int k = 0; k < d::kPoints; ++k) {
            w[d::kD + k] += shiftD;
            w[d::kA + k] = d::Level(w[d::kX + k], w[d::kD + k]);
        }
        const float aTop = MaxFloat(w + d::kA, d::kPoints);
        const float shiftP = InterpolateFloatCurve(&avg[d::kA], &avg[d::kP], d::kPoints, aTop) -
                             ValueAtMaxFloat(w + d::kA, w + d::kP, d::kPoints);
        for (int k = 0; k < d::kPoints; ++k)
            w[d::kP + k] += shiftP;
    }
    auto spread = [](double sum, double squares, size_t n) {
        const double mean = sum / static_cast<double>(n);
        // Rounding may leave the difference a hair below zero.
        return static_cast<float>(std::sqrt(std::max(0.0, squares / static_cast<double>(n) - mean * mean)));
    };
    for (int k = 0; k < d::kPoints; ++k) {
        double sum = 0.0, squares = 0.0;
        for (size_t s = 0; s < n; ++s) {
            const float* w = work1 + s * d::kWork;
            const float v = InterpolateFloatCurve(w + d::kX, w + d::kD, d::kPoints, avg[d::kX + k]);
            sum += v;
            squares += static_cast<double>(v) * v;
        }
        avg[d::kD + k] = static_cast<float>(sum / static_cast<double>(n));
        avg[d::kSdD + k] = spread(sum, squares, n);
        avg[d::kA + k] = d::Level(avg[d::kX + k], avg[d::kD + k]);
    }
    for (int k = 0; k < d::kPoints; ++k) {
        double sum = 0.0, squares = 0.0;
        for (size_t s = 0; s < n; ++s) {
            const float* w = work1 + s * d::kWork;
            const float v = InterpolateFloatCurve(w + d::kA, w + d::kP, d::kPoints, avg[d::kA + k]);
            sum += v;
            squares += static_cast<double>(v) * v;
        }
        avg[d::kP + k] = static_cast<float>(sum / static_cast<double>(n));
        avg[d::kSdP + k] = spread(sum, squares, n);
    }
    const float lowest = *std::min_element(avg.begin() + d::kP, avg.begin() + d::kP + d::kPoints);
    if (lowest != 0.0f)
        for (int k = 0; k < d::kPoints; ++k)
            avg[d::kP + k] -= lowest;
    std::copy(avg.begin(), avg.end(), averagedWork);
    std::copy(avg.begin(), avg.begin() + d::kSweep, averaged);
}

void GSM_EnhLinTx_AverageDigGain(int count, const uint8_t* tables, uint8_t* averaged)
{
    using txlin_record::Get;
    using txlin_record::Put;
    constexpr size_t kTable = 516;
    if (count < 1 || tables == nullptr || averaged == nullptr)
        throw new TRUX_CalDataManager_Exception("GSM_EnhLinTx_AverageDigGain: no tables to average");
    std::memcpy(averaged, tables, kTable);
    const int32_t n = Get<int32_t>(averaged, 512);
    if (n < 0 || n > 64)
        throw new TRUX_CalDataManager_Exception("GSM_EnhLinTx_AverageDigGain: %d entries are outside the table", n);
    std::vector<float> sums(static_cast<size_t>(n), 0.0f);
    bool mismatch = false;
    for (size_t t = 0; t < static_cast<size_t>(count); ++t) {
        const uint8_t* table = tables + t * kTable;
        if (Get<int32_t>(table, 512) != n)
            mismatch = true;
        for (size_t k = 0; k < static_cast<size_t>(n); ++k) {
            if (Get<int32_t>(table, 4 * k) != Get<int32_t>(averaged, 4 * k))
                mismatch = true;
            sums[k] += Get<float>(table, 256 + 4 * k);
        }
    }
    for (size_t k = 0; k < static_cast<size_t>(n); ++k)
        Put<float>(averaged, 256 + 4 * k, sums[k] / static_cast<float>(count));
    if (mismatch)
        Put<int32_t>(averaged, 512, 0);
}

void TRUX_CalDataManager::GSM_Tx_Polar_Cal_ProcessTxSweep(const uint8_t* input, uint8_t* output)
{
    using txlin_record::Get;
    using txlin_record::Put;
    constexpr double kPi = std::numbers::pi;
    constexpr size_t kPoint = 24;
    constexpr size_t kCount = 12288;
    if (input == nullptr || output == nullptr)
        throw new TRUX_CalDataManager_Exception("TRUX_CalDataManager::GSM_Tx_Polar_Cal_ProcessTxSweep: record is missing");
    const int32_t n = Get<int32_t>(input, kCount);
    if (n < 0 || n > 512)
        throw new TRUX_CalDataManager_Exception(
            "TRUX_CalDataManager::GSM_Tx_Polar_Cal_ProcessTxSweep: %d points are outside the record", n);
    std::vector<double> amplitude, phase;
    for (size_t i = 0; i < static_cast<size_t>(n); ++i) {
        amplitude.push_back(Get<double>(input, i * kPoint + 8));
        phase.push_back(Get<double>(input, i * kPoint + 16));
    }
    std::vector<size_t> kept;
    std::vector<double> u;
    if (n >= 4) {
        double previous = 0.0;
        for (size_t i = 2; i + 1 < static_cast<size_t>(n); i += 2) {
            double s = phase[i - 1] + phase[i + 1];
            if (std::fabs(phase[i - 1] - phase[i + 1]) > kPi)
                s += 2.0 * kPi;
            double v = phase[i] - s / 2.0;
            while (v > kPi)
                v -= 2.0 * kPi;
            while (v < -kPi)
                v += 2.0 * kPi;
            if (v - previous > kPi)
                v -= 2.0 * kPi;
            else if (previous - v > kPi)
                v += 2.0 * kPi;
            kept.push_back(i);
            u.push_back(v);
            previous = v;
        }
    }
    std::memset(output, 0, kCount + 4);
    if (!u.empty()) {
        const double shift = 3.0 - *std::max_element(u.begin(), u.end());
        for (size_t k = 0; k < kept.size(); ++k) {
            std::memcpy(output + k * kPoint, input + kept[k] * kPoint, 8);
            Put<double>(output, k * kPoint + 8, amplitude[kept[k]]);
            Put<double>(output, k * kPoint + 16, u[k] + shift);
        }
    }
    Put<int32_t>(output, kCount, static_cast<int32_t>(kept.size()));
}
