#include "phonelib/caldata/GsmNonIqPredist.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <memory>
#include <vector>

#include "phonelib/caldata/CalMathHelpers.h"
#include "phonelib/caldata/DlixCalFrame.h"
#include "phonelib/caldata/GsmTxDaCal.h"
#include "phonelib/caldata/GsmTxStaticNv.h"
#include "phonelib/caldata/SplineSmoothing.h"
#include "phonelib/caldata/TRUX_CalDataManager.h"
#include "phonelib/caldata/TRUX_NamedVector.h"
#include "phonelib/ftm/TRUX_CalDataManager_Exception.h"

namespace detail_GsmNonIqPredist {

float Read(const GsmNonIqPredistSweep& s, size_t array, uint32_t channel, uint32_t point)
{
    float v;
    std::memcpy(&v,
                reinterpret_cast<const uint8_t*>(&s) + array +
                    (channel * GsmNonIqPredistSweep::kPoints + point) * sizeof(float),
                sizeof v);
    return v;
}

} // namespace detail_GsmNonIqPredist

void DEVUD_GSM_Tx_Linear_Process_NonIQ_PreDist_Cal_Results(TRUX_CalDataManager& manager, uint16_t nvMode,
                                                          const GsmNonIqPredistSweep& sweep,
                                                          GsmPredistResultBlock& result, bool cacheFlag)
{
    namespace d = detail_GsmNonIqPredist;
    const float scale = sweep.explicitDacScale == 1 ? sweep.dacScale : 1.0f;
    const uint32_t n = std::min<uint32_t>(sweep.dacPointCount, GsmNonIqPredistSweep::kPoints);
    const uint32_t channels = CapGsmCount(sweep.channelCount, 3);
    const bool descending = n >= 2 && sweep.dacCodes[1] < sweep.dacCodes[0];
    std::vector<uint32_t> order;
    std::vector<float> levels;
    for (uint32_t i = 0; i < n; ++i) {
        const uint32_t j = descending ? n - 1 - i : i;
        const auto level = static_cast<float>(20.0 * std::log10(sweep.dacCodes[j] * 0.5 * scale));
        if (!std::isfinite(level))
            throw new TRUX_CalDataManager_Exception(
                "GSM non-IQ predistortion: DAC code %u with scale %g gives no level.",
                static_cast<unsigned>(sweep.dacCodes[j]), static_cast<double>(scale));
        order.push_back(j);
        levels.push_back(level);
    }
    if (channels > 0 && n < 2)
        throw new TRUX_CalDataManager_Exception("GSM non-IQ predistortion: %u DAC points are too few for a curve.", n);

    // Smoothed gain and phase lists per channel, and the common power.
    std::vector<std::vector<float>> gains(channels), phases(channels);
    float pMin = 99.0f;
    for (uint32_t c = 0; c < channels; ++c) {
        std::vector<float> gain, phase;
        float highest = -1e30f;
        for (uint32_t i = 0; i < n; ++i) {
            const float power = d::Read(sweep, offsetof(GsmNonIqPredistSweep, power), c, order[i]);
            gain.push_back(power - levels[i]);
            phase.push_back(d::Read(sweep, offsetof(GsmNonIqPredistSweep, phase), c, order[i]));
            highest = std::max(highest, power);
        }
        SmoothCurve({levels, gain, &gains[c], sweep.amamSmoothing, 1});
        SmoothCurve({levels, phase, &phases[c], sweep.ampmSmoothing, 1});
        pMin = std::min(pMin, highest);
    }

    // 128 output levels: k x 128 / 16383 of the full scale below Pmin, then Pmin.
    TRUX_NamedFloatVector grid;
    for (int k = 1; k <= 127; ++k)
        grid.values.push_back(static_cast<float>(20.0 * std::log10(k * 128.0 / 16383.0) + pMin));
    grid.values.push_back(pMin);

    bool monotonic = true;
    int mapping = -1;
    for (uint32_t c = 0; c < channels; ++c) {
        AddScaledOffsetFromMax(levels, gains[c], sweep.amamTilt);
        AddScaledOffsetFromMax(levels, phases[c], sweep.ampmTilt);
        std::vector<int32_t> amam, ampm;
        BuildAmplitudeTable(grid, levels, gains[c], amam);
        BuildPhaseTable(levels, scale, phases[c], ampm);
        if (amam.size() != 128 || ampm.size() != 128)
            throw new TRUX_CalDataManager_Exception("GSM non-IQ predistortion: channel %u did not give 128 points.", c);
        GsmEnhLinTxChannelBlock& block = result.channels[c];
        auto* bytes = reinterpret_cast<uint8_t*>(&block);
        for (size_t k = 0; k < 128; ++k) {
            const auto am = static_cast<int16_t>(amam[k]);
            const auto pm = static_cast<int16_t>(ampm[k]);
            const size_t half = k < 64 ? 0 : 1;
            std::memcpy(bytes + (half == 0 ? offsetof(GsmEnhLinTxChannelBlock, amamLow)
                                           : offsetof(GsmEnhLinTxChannelBlock, amamHigh)) + 2 * (k % 64),
                        &am, 2);
            std::memcpy(bytes + (half == 0 ? offsetof(GsmEnhLinTxChannelBlock, ampmLow)
                                           : offsetof(GsmEnhLinTxChannelBlock, ampmHigh)) + 2 * (k % 64),
                        &pm, 2);
        }
        if (!GSM_AMAM_Monotonicity_Check(bytes, nvMode, c, false))
            monotonic = false;
        const uint32_t m = sweep.nvMapping[c];
        if (m >= 1 && m <= 3)
            mapping = static_cast<int>(m) - 1;
        if (mapping < 0)
            continue; // no measurement types known yet
        StoreGsmPredistChannel(manager, nvMode, mapping, block, true, cacheFlag, cacheFlag);
    }

    result.linearTxGain = sweep.linearTxGain;
    TRUX_NamedIntVector gain{"IntVector", {sweep.linearTxGain}};
    manager.SetElementValues(gain, nvMode, 180, 0, cacheFlag, cacheFlag, result.linearTxGainNv);
    const auto reference = static_cast<int32_t>((sweep.referencePowerOffset + pMin) * 100.0f);
    result.referencePower = reference;
    TRUX_NamedIntVector power{"IntVector", {reference, 0}};
    manager.SetElementValues(power, nvMode, 131, 0, cacheFlag, cacheFlag, result.referencePowerNv);
    for (size_t i = 0; i < 3; ++i) {
        result.phaseSlope[i] = 0.0f;
        result.alignmentOffset[i] = 0;
        result.lowestLevel[i] = 0.0f;
    }
    result.amamMonotonic = monotonic ? 1 : 0;
}

void DEVud_GSM_Tx_DA_Cal_NonIQ_Predist_Cal_Generate_NV(TRUX_CalDataManager& manager, uint16_t nvMode,
                                                       int32_t tableKind, uint32_t gsmCount,
                                                       const GsmTxDaPoint* gsmPoints, uint32_t edgeCount,
                                                       const GsmTxDaPoint* edgePoints,
                                                       const GsmNonIqPredistSweep& sweep, GsmTxEnhNvBuffer& output,
                                                       bool cacheFlag)
{
    auto da = std::make_unique<GsmTxDaResults>();
    std::memset(da.get(), 0, sizeof(GsmTxDaResults));
    TRUX_GsmTxNvGenerator(manager).DEVUD_GSM_Tx_DA_Cal_Results_v2(nvMode, gsmCount, gsmPoints, edgeCount, edgePoints,
                                                                  da.get(), false, false);
    auto curves = std::make_unique<GsmPredistResultBlock>();
    std::memset(curves.get(), 0, sizeof(GsmPredistResultBlock));
    if (sweep.channelCount != 0)
        DEVUD_GSM_Tx_Linear_Process_NonIQ_PreDist_Cal_Results(manager, nvMode, sweep, *curves, false);
    // The kind is a byte like the other generators' table kinds.
    BuildGsmTxStaticItem(manager, nvMode, static_cast<uint8_t>(tableKind), *da, sweep.channelCount,
                         sweep.linearTxGain, curves->referencePower, curves->channels, output, cacheFlag);
}

extern "C" {

unsigned char DLIX_DEVUD_GSM_Tx_Linear_Process_NonIQ_PreDist_Cal_Results(DLIX_HANDLE handle, uint16_t iNvMode,
                                                                        const GsmNonIqPredistSweep* pSweep,
                                                                        GsmPredistResultBlock* pResult,
                                                                        unsigned char bCacheNV)
{
    return dlix_cal_frame::Call(handle, "DLIX_DEVUD_GSM_Tx_Linear_Process_NonIQ_PreDist_Cal_Results",
                                [&](TRUX_CalDataManager& m) {
                                    if (pSweep == nullptr || pResult == nullptr)
                                        return false;
                                    DEVUD_GSM_Tx_Linear_Process_NonIQ_PreDist_Cal_Results(m, iNvMode, *pSweep,
                                                                                         *pResult, bCacheNV != 0);
                                    return true;
                                });
}

unsigned char DLIX_DEVud_GSM_Tx_DA_Cal_NonIQ_Predist_Cal_Generate_NV(
    DLIX_HANDLE handle, uint16_t iNvMode, int32_t iTableKind, uint32_t iGsmCount, const GsmTxDaPoint* pGsmPoints,
    uint32_t iEdgeCount, const GsmTxDaPoint* pEdgePoints, const GsmNonIqPredistSweep* pSweep,
    GsmTxEnhNvBuffer* pOutput, unsigned char bCacheNV)
{
    return dlix_cal_frame::Call(handle, "DLIX_DEVud_GSM_Tx_DA_Cal_NonIQ_Predist_Cal_Generate_NV",
                                [&](TRUX_CalDataManager& m) {
                                    if (pSweep == nullptr || pOutput == nullptr)
                                        return false;
                                    DEVud_GSM_Tx_DA_Cal_NonIQ_Predist_Cal_Generate_NV(
                                        m, iNvMode, iTableKind, iGsmCount, pGsmPoints, iEdgeCount, pEdgePoints,
                                        *pSweep, *pOutput, bCacheNV != 0);
                                    return true;
                                });
}

} // extern "C"
