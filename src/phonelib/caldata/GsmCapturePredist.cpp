#include "phonelib/caldata/GsmCapturePredist.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "phonelib/caldata/CalMathHelpers.h"
#include "phonelib/caldata/DlixCalFrame.h"
#include "phonelib/caldata/GsmPredistReference.h"
#include "phonelib/caldata/GsmTxDaCal.h"
#include "phonelib/caldata/PredistortionAnalysis.h"
#include "phonelib/caldata/SplineSmoothing.h"
#include "phonelib/caldata/TRUX_CalDataManager.h"
#include "phonelib/caldata/TRUX_NamedVector.h"
#include "phonelib/ftm/TRUX_CalDataManager_Exception.h"
#include "platform/PathMap.h"
#include "platform/WinFormat.h"

namespace detail_GsmCapturePredist {

constexpr int kSamples = static_cast<int>(GsmPredistCapture::kSamples);

// The differences between the linear predistortion and the self-cal DPD.
struct Mode {
    bool selfCal = false;
    bool swapped = false;
    const float* table = nullptr;
    size_t searchPoints = 0;  // reference points the lag is searched against
    size_t extractPoints = 0; // reference points the curves are taken over
};

struct Reference {
    std::vector<float> linear;
    std::vector<float> db;
};

// The transmitted envelope as the capture should see it, in linear units
// and in dB; values at or below 0 become 0.1.
Reference BuildReference(const GsmPredistCapture& c, const Mode& mode)
{
    double factor = 0.0, offset = 0.0, k = 0.0;
    if (mode.selfCal) {
        factor = 4.0 * 0.734375 * 1.1962890625;
        offset = 5200.0;
        k = 1.121259;
    } else {
        double g1d = 128.0, g2d = 4096.0, deadZone = 1300.0, top = 13683.0, e = 1.0;
        if (c.explicitScaling == 1) {
            g1d = c.gain1Denominator;
            g2d = c.gain2Denominator;
            deadZone = c.deadZone;
            e = c.scale;
            top = (c.gain2 / g2d) * (c.gain1 / g1d) * e * 13683.0;
        }
        if (g1d == 0.0 || g2d == 0.0 || top == deadZone)
            throw new TRUX_CalDataManager_Exception(
                "GSM Tx predistortion: the capture's gain denominators or dead zone leave no reference scale.");
        factor = e * (c.gain1 / g1d) * (c.gain2 / g2d);
        offset = deadZone;
        k = top / (top - deadZone);
    }
    Reference r;
    for (size_t i = 0; i < mode.searchPoints; ++i) {
        double t = (mode.table[i] * factor - offset) * k;
        if (t <= 0.0)
            t = 0.1;
        r.linear.push_back(static_cast<float>(t));
        r.db.push_back(static_cast<float>(20.0 * std::log10(t)));
    }
    return r;
}

std::vector<float> Samples(const GsmPredistCapture& c, size_t arrayOffset, uint32_t capture)
{
    std::vector<float> v(GsmPredistCapture::kSamples);
    std::memcpy(v.data(),
                reinterpret_cast<const uint8_t*>(&c) + arrayOffset + capture * sizeof(float) * GsmPredistCapture::kSamples,
                v.size() * sizeof(float));
    return v;
}

void CheckRange(long long first, long long end, const char* what, uint32_t capture)
{
    if (first < 0 || end > kSamples || first > end)
        throw new TRUX_CalDataManager_Exception(
            "GSM Tx predistortion: the %s of capture %u (samples %lld to %lld) lies outside its %d samples.", what,
            capture, first, end, kSamples);
}

float PhaseWindowStart(float percent)
{
    if (percent == 0.0f || percent > 60.0f)
        return 60.0f;
    return percent < 10.0f ? 10.0f : percent;
}

struct CaptureCurves {
    float slope = 0.0f;
    int32_t offset = 0;
    float lowest = 0.0f;
    float highest = 0.0f;
    std::vector<float> levels; // reference levels, dB, ascending
    std::vector<float> amam;   // gain at each level, dB
    std::vector<float> ampm;   // phase at each level, degrees
};

CaptureCurves ProcessCapture(const GsmPredistCapture& c, uint32_t i, const Mode& mode, const Reference& ref)
{
    CaptureCurves out;
    std::vector<float> phase = Samples(c, offsetof(GsmPredistCapture, phase), i);
    const std::vector<float> level = Samples(c, offsetof(GsmPredistCapture, level), i);
    const long long burstOffset = c.burstOffset;
    const long long burstLength = mode.selfCal ? 625 : c.burstLength;
    const long long correlation = c.correlationLength;
    const bool normalised = c.explicitScaling == 1;

    // Phase: unwrap, measure the mean step over the window and de-rotate.
    const long long shift = mode.swapped ? correlation : 0;
    const long long windowStart =
        burstOffset + static_cast<long long>(burstLength * PhaseWindowStart(c.phaseWindowStart) / 100.0f) + shift;
    const long long windowEnd =
        mode.selfCal ? burstOffset + 562 : burstOffset + static_cast<long long>(0.9 * burstLength) + shift;
    CheckRange(windowStart, windowEnd + 1, "phase window", i);
    CheckRange(0, static_cast<long long>(c.derotationEnd) + 1, "de-rotation", i);
    CheckRange(burstOffset, burstOffset, "burst offset", i);
    out.slope = UnwrapAndDetrendPhase(phase.data(), static_cast<int>(windowStart), static_cast<int>(windowEnd),
                                      static_cast<int>(burstOffset), c.derotationEnd);

    // Alignment with the reference: coarse lag from the cross-correlation,
    // refined where the signals were normalised.
    const long long segmentStart =
        mode.selfCal ? 0 : (mode.swapped ? burstOffset : burstOffset + burstLength) - 400;
    const long long segmentLength = mode.selfCal ? 3000 : correlation;
    const long long base = mode.selfCal ? 499 : 399;
    if (segmentLength < 2 || segmentLength > kFftPoints)
        throw new TRUX_CalDataManager_Exception(
            "GSM Tx predistortion: correlation length %lld of capture %u is outside 2 to %d.", segmentLength, i,
            kFftPoints);
    CheckRange(segmentStart, segmentStart + segmentLength, "alignment segment", i);
    const auto n = static_cast<int>(segmentLength);
    const auto refPoints = static_cast<int>(ref.linear.size());
    const float* segment = level.data() + segmentStart;
    int lag = 0;
    if (normalised) {
        std::vector<float> a(static_cast<size_t>(n)), b(ref.db.size());
        RemoveMeans(a.data(), b.data(), segment, ref.db.data(), n, refPoints);
        lag = EstimateCoarseDelay(a.data(), b.data(), n, refPoints);
    } else {
        lag = EstimateCoarseDelay(segment, ref.linear.data(), n, refPoints);
    }
    const auto count = static_cast<long long>(mode.extractPoints);
    int fine = 0;
    if (normalised || mode.selfCal) {
        CheckRange(segmentStart + lag - 3, segmentStart + lag + count + 3, "aligned capture", i);
        fine = SelectFineDelay(ref.db.data(), level.data() + segmentStart + lag, static_cast<int>(count));
    }
    const long long aligned = segmentStart + lag + fine;
    out.offset = static_cast<int32_t>(lag - base + fine);
    CheckRange(aligned, aligned + count, "aligned capture", i);

    // Point lists over the reference levels, without the edges.
    long long edge = 779;
    if (!mode.selfCal) {
        const uint16_t given = c.edgeLength;
        const uint16_t quarterSymbols = given == 0 ? 90 : std::min<uint16_t>(given, 100);
        edge = static_cast<long long>(c.sampleRate / 270833u) * (quarterSymbols / 4);
    }
    if (2 * edge + 2 > count)
        throw new TRUX_CalDataManager_Exception(
            "GSM Tx predistortion: edges of %lld samples leave nothing of the %lld reference points.", edge, count);
    std::vector<float> levels, amam, phaseLevels, ampm;
    BuildLevelCrossingGainCurve(ref.linear.data(), level.data() + aligned, static_cast<int>(count),
                                static_cast<int>(edge), levels, amam);
    BuildLevelCrossingPhaseCurve(ref.linear.data(), phase.data() + aligned, static_cast<int>(count),
                                 static_cast<int>(edge), phaseLevels, ampm);
    // Levels no crossing reached carry no point; leading low levels are
    // dropped from all lists.
    const float threshold = normalised && !levels.empty() ? levels.front() + 3.0f : 60.0f;
    for (size_t k = 0; k < levels.size() && k < ampm.size(); ++k) {
        if (std::isnan(amam[k]) || std::isnan(ampm[k]))
            continue;
        if (out.levels.empty() && levels[k] <= threshold)
            continue;
        out.levels.push_back(levels[k]);
        out.amam.push_back(amam[k]);
        out.ampm.push_back(ampm[k]);
    }
    if (out.levels.size() < 4)
        throw new TRUX_CalDataManager_Exception(
            "GSM Tx predistortion: capture %u gives %u usable AM-AM points; at least 4 are needed.", i,
            static_cast<unsigned>(out.levels.size()));

    const bool fitGiven = c.fitValuesGiven == 1;
    const float amamFit = fitGiven ? c.amamFitValue : 2.0f;
    const float ampmFit = fitGiven ? c.ampmFitValue : 2.0f;
    std::vector<float> fitted;
    if (!(fitGiven && c.fitAmam == 0)) {
        SmoothCurve({out.levels, out.amam, &fitted, amamFit, 1});
        out.amam = fitted;
    }
    SmoothCurve({out.levels, out.ampm, &fitted, ampmFit, 1});
    out.ampm = fitted;

    const auto from = level.begin() + aligned + edge;
    const auto to = level.begin() + aligned + count - edge;
    out.lowest = *std::min_element(from, to);
    out.highest = *std::max_element(from, to);
    return out;
}

void Run(TRUX_CalDataManager& manager, uint16_t nvMode, const GsmPredistCapture& c, GsmPredistResultBlock& result,
         bool cacheFlag, const Mode& mode)
{
    const Reference ref = BuildReference(c, mode);
    const uint32_t captures = CapGsmCount(c.captureCount, 3);
    std::vector<CaptureCurves> curves;
    float pMin = 99.0f;
    for (uint32_t i = 0; i < captures; ++i) {
        curves.push_back(ProcessCapture(c, i, mode, ref));
        result.phaseSlope[i] = curves.back().slope;
        result.alignmentOffset[i] = curves.back().offset;
        result.lowestLevel[i] = curves.back().lowest;
        pMin = std::min(pMin, curves.back().highest);
    }

    // 128 output levels: k/128 of the full scale below Pmin, then Pmin.
    TRUX_NamedFloatVector grid;
    for (int k = 1; k <= 127; ++k)
        grid.values.push_back(static_cast<float>(20.0 * std::log10(k * 0.007812977) + pMin));
    grid.values.push_back(pMin);
    const auto scale = static_cast<float>(std::pow(10.0, pMin / 20.0) / 16383.0);

    bool monotonic = true;
    int mapping = -1;
    for (uint32_t i = 0; i < captures; ++i) {
        // The curve is sampled over the output level: points that do not
        // rise above the one before (or are not numbers) would give it no
        // slope there and are left out.
        const CaptureCurves& cc = curves[i];
        std::vector<float> inputLevels, gains, phases, outputLevels;
        for (size_t k = 0; k < cc.levels.size(); ++k) {
            const float out = cc.levels[k] + cc.amam[k];
            if (!std::isfinite(out) || !std::isfinite(cc.ampm[k]) || (!outputLevels.empty() && out <= outputLevels.back()))
                continue;
            inputLevels.push_back(cc.levels[k]);
            gains.push_back(cc.amam[k]);
            phases.push_back(cc.ampm[k]);
            outputLevels.push_back(out);
        }
        if (outputLevels.size() < 2)
            throw new TRUX_CalDataManager_Exception("GSM Tx predistortion: capture %u gives no rising AM-AM curve.", i);
        std::vector<int32_t> amam, ampm;
        BuildAmplitudeTable(grid, inputLevels, gains, amam);
        BuildPhaseTable(outputLevels, scale, phases, ampm);
        if (amam.size() != 128 || ampm.size() != 128)
            throw new TRUX_CalDataManager_Exception("GSM Tx predistortion: capture %u did not give 128 points.", i);
        GsmEnhLinTxChannelBlock& block = result.channels[i];
        int16_t amLow[64], amHigh[64], pmLow[64], pmHigh[64];
        for (int k = 0; k < 64; ++k) {
            amLow[k] = static_cast<int16_t>(amam[static_cast<size_t>(k)]);
            amHigh[k] = static_cast<int16_t>(amam[static_cast<size_t>(64 + k)]);
            pmLow[k] = static_cast<int16_t>(ampm[static_cast<size_t>(k)]);
            pmHigh[k] = static_cast<int16_t>(ampm[static_cast<size_t>(64 + k)]);
        }
        auto* bytes = reinterpret_cast<uint8_t*>(&block);
        std::memcpy(bytes + offsetof(GsmEnhLinTxChannelBlock, amamLow), amLow, sizeof amLow);
        std::memcpy(bytes + offsetof(GsmEnhLinTxChannelBlock, amamHigh), amHigh, sizeof amHigh);
        std::memcpy(bytes + offsetof(GsmEnhLinTxChannelBlock, ampmLow), pmLow, sizeof pmLow);
        std::memcpy(bytes + offsetof(GsmEnhLinTxChannelBlock, ampmHigh), pmHigh, sizeof pmHigh);
        if (!GSM_AMAM_Monotonicity_Check(reinterpret_cast<const uint8_t*>(&block), nvMode, i, false))
            monotonic = false;
        if (mode.selfCal)
            continue;
        const uint32_t m = c.nvMapping[i];
        if (m >= 1 && m <= 3)
            mapping = static_cast<int>(m) - 1;
        if (mapping < 0)
            continue; // no measurement types known yet
        StoreGsmPredistChannel(manager, nvMode, mapping, block, false, true, cacheFlag);
    }

    result.linearTxGain = c.linearTxGain;
    result.referencePower = static_cast<int32_t>(pMin * 100.0f);
    if (mode.selfCal)
        return;
    TRUX_NamedIntVector gain{"IntVector", {c.linearTxGain}};
    manager.SetElementValues(gain, nvMode, 180, 0, true, cacheFlag, result.linearTxGainNv);
    TRUX_NamedIntVector reference{"IntVector", {result.referencePower, 0}};
    manager.SetElementValues(reference, nvMode, 131, 0, true, cacheFlag, result.referencePowerNv);
    result.amamMonotonic = monotonic ? 1 : 0;
}

// The first 625 reference points with their table values, for inspection.
void DumpReference(const Reference& ref, const float* table)
{
    const std::string path = platform::MapPath("C:\\Reference_Waveform.csv").string();
    std::FILE* file = std::fopen(path.c_str(), "w");
    if (file == nullptr)
        return;
    for (size_t i = 0; i < 625 && i < ref.linear.size(); ++i) {
        const std::string line = platform::WinFormat("%f,%f\n", static_cast<double>(ref.linear[i]),
                                                     static_cast<double>(table[i]));
        std::fputs(line.c_str(), file);
    }
    std::fclose(file);
}

} // namespace detail_GsmCapturePredist

void DEVUD_GSM_Tx_Linear_Process_PreDist_Cal_Results(TRUX_CalDataManager& manager, uint16_t nvMode,
                                                    const GsmPredistCapture& capture, GsmPredistResultBlock& result,
                                                    bool cacheFlag, bool swapped)
{
    namespace d = detail_GsmCapturePredist;
    d::Mode mode;
    mode.swapped = swapped;
    mode.table = gsm_predist_reference::kTableA;
    mode.searchPoints = mode.extractPoints = swapped ? 5500 : 5000;
    d::Run(manager, nvMode, capture, result, cacheFlag, mode);
}

void DEVUD_GSM_Tx_Self_Cal_Process_DPD(TRUX_CalDataManager& manager, uint16_t nvMode, GsmPredistCapture& capture,
                                       GsmPredistResultBlock& result)
{
    namespace d = detail_GsmCapturePredist;
    capture.sampleRate = 9600000;
    capture.gain1 = 47;
    capture.gain2 = 9800;
    d::Mode mode;
    mode.selfCal = true;
    mode.table = gsm_predist_reference::kTableB;
    mode.searchPoints = gsm_predist_reference::kTableBSize;
    mode.extractPoints = 4846;
    d::DumpReference(d::BuildReference(capture, mode), mode.table);
    d::Run(manager, nvMode, capture, result, false, mode);
}

uint32_t DEVud_GSM_Tx_IQ_Predist_Cal_Generate_NV(TRUX_CalDataManager& manager, uint16_t nvMode, int32_t sourceKind,
                                                 const GsmPredistCapture& capture, GsmPredistCopyBuffer& output,
                                                 bool cacheFlag, TRUX_CalDataManager& processing)
{
    std::vector<uint8_t> scratch(sizeof(GsmPredistResultBlock), 0);
    auto* block = reinterpret_cast<GsmPredistResultBlock*>(scratch.data());
    if (capture.captureCount != 0)
        DEVUD_GSM_Tx_Linear_Process_PreDist_Cal_Results(processing, nvMode, capture, *block, false, true);
    return GSM_TX_Predist_Cal_Copy_NV(manager, nvMode, static_cast<uint8_t>(sourceKind), capture.captureCount,
                                      capture.linearTxGain, output, cacheFlag, *block, capture.destinationKind);
}

extern "C" {

unsigned char DLIX_DEVUD_GSM_Tx_Linear_Process_PreDist_Cal_Results(DLIX_HANDLE handle, uint16_t iNvMode,
                                                                  const GsmPredistCapture* pCapture,
                                                                  GsmPredistResultBlock* pResult,
                                                                  unsigned char bCacheNV)
{
    return dlix_cal_frame::Call(handle, "DLIX_DEVUD_GSM_Tx_Linear_Process_PreDist_Cal_Results",
                                [&](TRUX_CalDataManager& m) {
                                    if (pCapture == nullptr || pResult == nullptr)
                                        return false;
                                    DEVUD_GSM_Tx_Linear_Process_PreDist_Cal_Results(m, iNvMode, *pCapture, *pResult,
                                                                                   bCacheNV != 0, false);
                                    return true;
                                });
}

unsigned char DLIX_DEVUD_GSM_Tx_Linear_Process_Swapped_PreDist_Cal_Results(DLIX_HANDLE handle, uint16_t iNvMode,
                                                                          const GsmPredistCapture* pCapture,
                                                                          GsmPredistResultBlock* pResult,
                                                                          unsigned char bCacheNV)
{
    return dlix_cal_frame::Call(handle, "DLIX_DEVUD_GSM_Tx_Linear_Process_Swapped_PreDist_Cal_Results",
                                [&](TRUX_CalDataManager& m) {
                                    if (pCapture == nullptr || pResult == nullptr)
                                        return false;
                                    DEVUD_GSM_Tx_Linear_Process_PreDist_Cal_Results(m, iNvMode, *pCapture, *pResult,
                                                                                   bCacheNV != 0, true);
                                    return true;
                                });
}

unsigned char DLIX_DEVUD_GSM_Tx_Self_Cal_Process_DPD(DLIX_HANDLE handle, uint16_t iNvMode,
                                                    GsmPredistCapture* pCapture, GsmPredistResultBlock* pResult,
                                                    unsigned char)
{
    return dlix_cal_frame::Call(handle, "DLIX_DEVUD_GSM_Tx_Self_Cal_Process_DPD", [&](TRUX_CalDataManager& m) {
        if (pCapture == nullptr || pResult == nullptr)
            return false;
        DEVUD_GSM_Tx_Self_Cal_Process_DPD(m, iNvMode, *pCapture, *pResult);
        return true;
    });
}

unsigned char DLIX_DEVud_GSM_Tx_IQ_Predist_Cal_Generate_NV(DLIX_HANDLE handle, uint16_t iNvMode, int32_t iSourceKind,
                                                          const GsmPredistCapture* pCapture,
                                                          GsmPredistCopyBuffer* pOutput, unsigned char bCacheNV)
{
    return dlix_cal_frame::Call(handle, "DLIX_DEVud_GSM_Tx_IQ_Predist_Cal_Generate_NV", [&](TRUX_CalDataManager& m) {
        if (pCapture == nullptr || pOutput == nullptr)
            return false;
        DEVud_GSM_Tx_IQ_Predist_Cal_Generate_NV(m, iNvMode, iSourceKind, *pCapture, *pOutput, bCacheNV != 0, m);
        return true;
    });
}

} // extern "C"
