#include "phonelib/caldata/GsmEnhLinTxPredist.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <vector>

#include "phonelib/caldata/GsmCalEntryPoints.h"
#include "phonelib/caldata/GsmTxDaCal.h"
#include "phonelib/caldata/TRUX_CalDataManager.h"
#include "phonelib/caldata/TRUX_NamedVector.h"

namespace detail_GsmEnhLinTxPredist {

struct LineFit {
    float slope = 0, intercept = 0, r2 = 0;
    bool ok = false;
};

// Ordinary least squares over the masked points, in single precision.
LineFit FitLine(const GsmDaSweep& sweep, const void* packedMask)
{
    int16_t mask[64];
    std::memcpy(mask, packedMask, sizeof(mask));
    LineFit fit;
    const uint32_t n = CapGsmCount(sweep.count, 64);
    std::vector<float> xs, ys;
    for (uint32_t i = 0; i < n; ++i)
        if (mask[i] != 0) {
            const uint32_t code = sweep.daCode[i];
            const float power = sweep.power[i];
            xs.push_back(20.0f * std::log10(static_cast<float>(code)));
            ys.push_back(power);
        }
    if (xs.empty())
        return fit;
    const auto k = static_cast<float>(xs.size());
    float sx = 0, sy = 0;
    for (size_t i = 0; i < xs.size(); ++i) {
        sx += xs[i];
        sy += ys[i];
    }
    const float mx = sx / k;
    const float my = sy / k;
    float sxy = 0, sxx = 0, syy = 0;
    for (size_t i = 0; i < xs.size(); ++i) {
        sxy += (xs[i] - mx) * (ys[i] - my);
        sxx += (xs[i] - mx) * (xs[i] - mx);
        syy += (ys[i] - my) * (ys[i] - my);
    }
    fit.slope = sxx == 0.0f ? 0.0f : sxy / sxx;
    fit.intercept = my - fit.slope * mx;
    if (sxx == 0.0f)
        return fit;
    float residual = 0;
    for (size_t i = 0; i < xs.size(); ++i) {
        const float r = ys[i] - fit.intercept - fit.slope * xs[i];
        residual += r * r;
    }
    fit.r2 = syy == 0.0f ? 1.0f : 1.0f - residual / syy;
    fit.ok = true;
    return fit;
}

bool SweepsAgree(const GsmDaSweep& a, const GsmDaSweep& b)
{
    return a.count == b.count && a.count > 0 && a.count <= 64 && a.daCode[a.count - 1] == b.daCode[b.count - 1];
}

// Curves held in naturally aligned storage while they are worked on.
struct CurveWork {
    float amam[128];
    float power[128];
    float ampm[128];
};

} // namespace detail_GsmEnhLinTxPredist

void StoreGsmPredistChannel(TRUX_CalDataManager& manager, uint16_t nvMode, int mapping,
                            GsmEnhLinTxChannelBlock& block, bool amamUnsigned, bool log, bool cacheFlag)
{
    static constexpr int kAmAmTypes[3] = {168, 169, 170};
    static constexpr int kAmPmTypes[3] = {171, 172, 173};
    auto* bytes = reinterpret_cast<uint8_t*>(&block);
    struct Half {
        size_t values;
        int type;
        int index;
        bool unsignedValues;
        uint8_t* record;
    } const halves[4] = {
        {offsetof(GsmEnhLinTxChannelBlock, amamLow), kAmAmTypes[mapping], 1, amamUnsigned, block.amamLowNv},
        {offsetof(GsmEnhLinTxChannelBlock, amamHigh), kAmAmTypes[mapping], 2, amamUnsigned, block.amamHighNv},
        {offsetof(GsmEnhLinTxChannelBlock, ampmLow), kAmPmTypes[mapping], 1, false, block.ampmLowNv},
        {offsetof(GsmEnhLinTxChannelBlock, ampmHigh), kAmPmTypes[mapping], 2, false, block.ampmHighNv},
    };
    for (const Half& h : halves) {
        int16_t values[64];
        std::memcpy(values, bytes + h.values, sizeof values);
        TRUX_NamedIntVector v{"IntVector", {}};
        for (const int16_t value : values)
            v.values.push_back(h.unsignedValues ? static_cast<uint16_t>(value) : value);
        manager.SetElementValues(v, nvMode, h.type, h.index, log, cacheFlag, h.record);
    }
}

void TRUX_GsmTxNvGenerator::DEVUD_GSM_EnhLinTx_Cal_Process_Predist_NV(uint16_t nvMode, bool cacheFlag,
                                                                     const GsmEnhLinTxOptions& options,
                                                                     const GsmEnhLinTxSweepData& sweeps,
                                                                     GsmEnhLinTxResult& result)
{
    using namespace detail_GsmEnhLinTxPredist;
    const uint32_t channels = CapGsmCount(sweeps.channelCount, 3);
    static_assert(sizeof(CurveWork) == sizeof(GsmEnhLinTxCurves));
    CurveWork curves[3];
    std::memcpy(curves, sweeps.curves, sizeof(curves));
    for (uint32_t c = 0; c < 3; ++c) {
        result.firstSweep[c] = sweeps.firstSweep[c];
        result.secondSweep[c] = sweeps.secondSweep[c];
    }

    // DA difference correction, channel by channel while the sweeps agree.
    if (options.daDifferenceCorrection != 0)
        for (uint32_t c = 0; c < channels; ++c) {
            const GsmDaSweep& first = sweeps.firstSweep[c];
            const GsmDaSweep& second = sweeps.secondSweep[c];
            if (!SweepsAgree(first, second))
                break;
            const uint32_t n = first.count;
            const uint32_t m = n > 20 ? n - 1 : n;
            const auto delta = [&](uint32_t k) { return first.power[k] - second.power[k]; };
            for (float& amam : curves[c].amam) {
                const size_t i = static_cast<size_t>(&amam - curves[c].amam);
                const float p = curves[c].power[i];
                float d = 0.0f;
                bool have = false;
                if (p <= first.power[0]) {
                    d = delta(0);
                    have = true;
                } else {
                    for (uint32_t k = 0; k + 1 < m; ++k)
                        if (first.power[k] < p && p <= first.power[k + 1]) {
                            d = delta(k) + (delta(k + 1) - delta(k)) * (p - first.power[k]) /
                                               (first.power[k + 1] - first.power[k]);
                            have = true;
                            break;
                        }
                    if (!have && first.power[m - 1] <= p) {
                        d = delta(m - 1);
                        have = true;
                    }
                }
                if (have)
                    amam *= std::pow(10.0f, d / 20.0f);
            }
        }

    // Slope correction.
    for (uint32_t c = 0; c < 3; ++c) {
        GsmEnhLinTxLineFits& fits = result.fits[c];
        if (options.slopeCorrection == 0 || c >= channels) {
            fits.status = 0;
            continue;
        }
        std::memcpy(fits.firstMask, options.firstSweepMask, sizeof(fits.firstMask));
        std::memcpy(fits.secondMask, options.secondSweepMask, sizeof(fits.secondMask));
        const LineFit a = FitLine(sweeps.firstSweep[c], options.firstSweepMask);
        const LineFit b = FitLine(sweeps.secondSweep[c], options.secondSweepMask);
        fits.firstSlope = a.slope;
        fits.firstIntercept = a.intercept;
        fits.firstR2 = a.r2;
        fits.secondSlope = b.slope;
        fits.secondIntercept = b.intercept;
        fits.secondR2 = b.r2;
        if (!a.ok || !b.ok || b.slope == 0.0f) {
            fits.status = kGsmStepNotDone;
            continue;
        }
        const float ratio = a.slope / b.slope;
        fits.slopeRatio = ratio;
        const float pivot = curves[c].amam[options.pivotAtFirstPoint != 0 ? 0 : 127];
        const float r = 20.0f * std::log10(pivot);
        for (float& amam : curves[c].amam)
            amam = std::pow(10.0f, (ratio * 20.0f * std::log10(amam) + r - r * ratio) / 20.0f);
        fits.status = kGsmStepDone;
    }

    // Average power correction.
    result.averageStatus = 0;
    if (options.averagePowerCorrection != 0 && options.daDifferenceCorrection == 0 && channels > 0) {
        bool agree = true;
        for (uint32_t c = 0; c < channels; ++c)
            agree = agree && SweepsAgree(sweeps.firstSweep[c], sweeps.secondSweep[c]);
        if (!agree) {
            result.averageStatus = kGsmStepNotDone;
        } else {
            float sumFirst = 0, sumSecond = 0;
            for (uint32_t c = 0; c < channels; ++c) {
                const uint32_t last = sweeps.firstSweep[c].count - 1;
                sumFirst += std::pow(10.0f, sweeps.firstSweep[c].power[last] / 20.0f);
                sumSecond += std::pow(10.0f, sweeps.secondSweep[c].power[last] / 20.0f);
            }
            result.averageFirstPower = 20.0f * std::log10(sumFirst / static_cast<float>(channels));
            result.averageSecondPower = 20.0f * std::log10(sumSecond / static_cast<float>(channels));
            result.averageDifference = result.averageSecondPower - result.averageFirstPower;
            result.averageStatus = kGsmStepDone;
            for (uint32_t c = 0; c < channels; ++c) {
                const uint32_t last = sweeps.firstSweep[c].count - 1;
                const float delta = sweeps.secondSweep[c].power[last] - sweeps.firstSweep[c].power[last];
                for (float& amam : curves[c].amam)
                    amam *= std::pow(10.0f, -delta / 20.0f);
            }
        }
    }

    // Normalisation across the channels.
    float lowest = 0.0f;
    for (uint32_t c = 0; c < channels; ++c)
        lowest = c == 0 ? curves[c].power[127] : std::min(lowest, curves[c].power[127]);
    for (uint32_t c = 0; c < channels; ++c) {
        const float difference = lowest - curves[c].power[127];
        if (difference != 0.0f)
            for (float& amam : curves[c].amam)
                amam *= std::pow(10.0f, difference / 20.0f);
        const float minPhase = *std::min_element(curves[c].ampm, curves[c].ampm + 128);
        if (minPhase != 0.0f)
            for (float& ampm : curves[c].ampm)
                ampm -= minPhase;
    }
    result.referencePower = static_cast<int32_t>(lowest * 100.0f);

    // Integer curves, the monotonicity check and the NV elements.
    int mapping = -1;
    bool monotonic = true;
    for (uint32_t c = 0; c < channels; ++c) {
        GsmEnhLinTxChannelBlock& block = result.channels[c];
        for (int i = 0; i < 64; ++i) {
            block.amamLow[i] = static_cast<int16_t>(curves[c].amam[i]);
            block.amamHigh[i] = static_cast<int16_t>(curves[c].amam[64 + i]);
            block.ampmLow[i] = static_cast<int16_t>(curves[c].ampm[i]);
            block.ampmHigh[i] = static_cast<int16_t>(curves[c].ampm[64 + i]);
        }
        if (!GSM_AMAM_Monotonicity_Check(reinterpret_cast<const uint8_t*>(block.amamLow), nvMode, c, false))
            monotonic = false;
        if (sweeps.nvMapping[c] >= 1 && sweeps.nvMapping[c] <= 3)
            mapping = static_cast<int>(sweeps.nvMapping[c]) - 1;
        if (mapping < 0)
            continue; // no measurement types known yet
        StoreGsmPredistChannel(m_owner, nvMode, mapping, block, false, cacheFlag, cacheFlag);
    }
    TRUX_NamedIntVector reference{"IntVector", {result.referencePower, 0}};
    m_owner.SetElementValues(reference, nvMode, 131, 0, cacheFlag, cacheFlag, result.referencePowerNv);
    result.linearTxGain = sweeps.linearTxGain;
    TRUX_NamedIntVector gain{"IntVector", {sweeps.linearTxGain}};
    m_owner.SetElementValues(gain, nvMode, 180, 0, cacheFlag, cacheFlag, result.linearTxGainNv);
    result.amamMonotonic = monotonic ? 1 : 0;
}

extern "C" {

unsigned char DLIX_DEVUD_GSM_EnhLinTx_Cal_Process_Predist_NV(DLIX_HANDLE handle, uint16_t iNvMode,
                                                            unsigned char bCacheNV, const GsmEnhLinTxOptions* pOptions,
                                                            const GsmEnhLinTxSweepData* pSweeps,
                                                            GsmEnhLinTxResult* pResult)
{
    return gsm_cal_frame::Run(handle, "DLIX_DEVUD_GSM_EnhLinTx_Cal_Process_Predist_NV", [&](TRUX_CalDataManager& m) {
        if (pOptions == nullptr || pSweeps == nullptr || pResult == nullptr)
            return false;
        TRUX_GsmTxNvGenerator(m).DEVUD_GSM_EnhLinTx_Cal_Process_Predist_NV(iNvMode, bCacheNV != 0, *pOptions,
                                                                           *pSweeps, *pResult);
        return true;
    });
}

} // extern "C"
