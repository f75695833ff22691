// Beta-scaling Tx linearizer NV: per gain state a list of power values
// paired with PDM values (on a PDM grid for WCDMA, LTE and TD-SCDMA, on the
// measured powers with extrapolation for CDMA), then the HDET and LPM HDET
// items of the calibration.
#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "phonelib/caldata/TRUX_2DVECTOR.h"
#include "phonelib/caldata/TRUX_CalDataManager.h"
#include "phonelib/caldata/TxLinRecords.h"
#include "phonelib/diag/DataLogFileHandler.h"
#include "phonelib/ftm/TRUX_CalDataManager_Exception.h"

namespace detail_BetaScalingNV {

template <typename T>
std::string Text(T v)
{
    std::ostringstream s;
    s << v;
    return s.str();
}

// Points kept while both power and reading fall, from the first one on.
void MonotonicPoints(const TRUX_NamedDoubleVector& powers, const TRUX_NamedIntVector& readings,
                     TRUX_NamedDoubleVector& keptPowers, TRUX_NamedIntVector& keptReadings)
{
    const size_t n = std::min(powers.values.size(), readings.values.size());
    if (n == 0)
        throw new TRUX_CalDataManager_Exception("TRUX_CalDataManager: beta-scaling calibration without HDET measurements");
    keptPowers.values = {powers.values[0]};
    keptReadings.values = {readings.values[0]};
    for (size_t j = 1; j < n; ++j)
        if (powers.values[j] < keptPowers.values.back() && readings.values[j] < keptReadings.values.back()) {
            keptPowers.values.push_back(powers.values[j]);
            keptReadings.values.push_back(readings.values[j]);
        }
}

} // namespace detail_BetaScalingNV

void TRUX_CalDataManager::GenerateTxLinBetaScalingNV(int nvModeId, const uint8_t* measurement, uint8_t* results,
                                                     bool write)
{
    namespace f = txlin_record::beta;
    namespace r = txlin_record::beta_nv;
    using txlin_record::Get;
    using txlin_record::Put;
    if (measurement == nullptr || results == nullptr)
        throw new TRUX_CalDataManager_Exception("TRUX_CalDataManager::GenerateTxLinBetaScalingNV: record is missing");
    const bool enhanced = Get<uint8_t>(measurement, f::kEnhanced) != 0;
    const bool computeOnly = Get<uint8_t>(measurement, f::kNoLinearizerNv) == 1;
    const uint32_t slots = std::min<uint32_t>(Get<uint32_t>(measurement, f::kSlotCount), txlin_record::kSlots);
    for (size_t i = 0; i < slots && i < m_txLinGainStates.values.size(); ++i) {
        const int gainState = static_cast<int>(m_txLinGainStates.values[i]);
        const bool enhancedState = enhanced && gainState == 0;
        const int n = enhancedState || IsLTEMode(nvModeId) || IsTDSCDMAMode(nvModeId) ? 64 : 32;
        uint8_t* block = results + r::kOtherBlocks + i * r::kBlock;
        TRUX_NamedIntVector powerList;
        TRUX_NamedIntVector pdmList;
        BuildPdmGridLinearizer(nvModeId, measurement, i, n, block, powerList, pdmList);
        if (computeOnly)
            continue;
        SetElementIntVector(powerList, nvModeId, enhancedState ? 48 : 1, enhancedState ? 0 : gainState, true, write,
                            block + r::kPowerRecord);
        SetElementIntVector(pdmList, nvModeId, enhancedState ? 49 : 2, enhancedState ? 0 : gainState, true, write,
                            block + r::kPdmRecord);
    }
    GenerateBetaScalingHdetNV(nvModeId, measurement, results, write, -1);
}

void TRUX_CalDataManager::GenerateCDMATxLinBetaScalingNV(int nvModeId, const uint8_t* measurement, uint8_t* results,
                                                         bool write, int chain)
{
    namespace f = txlin_record::beta;
    namespace r = txlin_record::beta_nv;
    using detail_BetaScalingNV::Text;
    using txlin_record::Get;
    using txlin_record::Put;
    if (measurement == nullptr || results == nullptr)
        throw new TRUX_CalDataManager_Exception("TRUX_CalDataManager::GenerateCDMATxLinBetaScalingNV: record is missing");
    const int entries = Get<uint16_t>(measurement, f::kCdmaNvEntries);
    const int32_t countsPerDb = Get<int32_t>(measurement, f::kCountsPerDb);
    const int32_t orderKey = Get<int32_t>(measurement, f::kCdmaOrderKey);
    const int32_t direction = Get<int32_t>(measurement, f::kCdmaDirection);
    const bool computeOnly = Get<uint8_t>(measurement, f::kNoLinearizerNv) == 1;
    // Inputs outside the computation's domain are refused before any work.
    if (chain != 0 && chain != 2)
        throw new TRUX_CalDataManager_Exception("TRUX_CalDataManager::GenerateCDMATxLinBetaScalingNV: chain %d is not 0 "
                                            "or 2",
                                            chain);
    if (entries != 48 && entries != 64)
        throw new TRUX_CalDataManager_Exception(" - BetaScaling total NV items of %d not allowed. Valid values are: 48 or "
                                            "64.",
                                            entries);
    if ((orderKey != 0 && orderKey != 1) || (direction != 0 && direction != 1) || countsPerDb == 0)
        throw new TRUX_CalDataManager_Exception("TRUX_CalDataManager::GenerateCDMATxLinBetaScalingNV: NV order %d, "
                                            "direction %d or %d counts per dB are not supported",
                                            orderKey, direction, countsPerDb);
    const uint32_t slots = std::min<uint32_t>(Get<uint32_t>(measurement, f::kSlotCount), txlin_record::kSlots);
    TRUX_CalDataTableLog& table = GetDataTable();
    for (size_t i = 0; i < slots && i < m_txLinGainStates.values.size(); ++i) {
        const int gainState = static_cast<int>(m_txLinGainStates.values[i]);
        const std::vector<double>& P = m_txLinPowerColumns[i].values;
        const std::vector<long long>& pdmColumn = m_txLinPdmColumns[i].values;
        const size_t u = std::min(P.size(), pdmColumn.size());
        const double xMax = Get<double>(measurement, f::kMaxExtrapLevel + 8 * i);
        const double xMin = Get<double>(measurement, f::kMinExtrapLevel + 8 * i);
        const bool maxFlag = measurement[f::kMaxExtrapOn + i] != 0;
        const bool minFlag = measurement[f::kMinExtrapOn + i] != 0;
        if (maxFlag && minFlag && !(xMin < xMax))
            throw new TRUX_CalDataManager_Exception("%s",
                                                (" - Beta-Scaling max power cannot be lower than min power. They are " +
                                                 Text(xMax) + " and" + Text(xMin) + " respectively.")
                                                    .c_str());
        if (u < 2)
            throw new TRUX_CalDataManager_Exception(" - For some reason tx sweep does not have enough measurements. It has "
                                                "only %d, while at least 2 are needed.",
                                                static_cast<int>(u));
        const bool maxOn = maxFlag && !(P[0] > xMax);
        const bool minOn = minFlag && !(P[u - 1] < xMin);
        if (maxFlag && !maxOn)
            table.LogText(" - BetaScaling max power extrapolation level of " + Text(xMax) +
                              " dBm cannot be lower than tx sweep measured level of " + Text(P[0]),
                          LOG_IO);
        if (minFlag && !minOn)
            table.LogText(" - WARNING: BetaScaling min power extrapolation level of " + Text(xMin) +
                              " dBm is higher than tx sweep measured level of " + Text(P[u - 1]) +
                              ". Min power extrapolation is therefor skipped.",
                          LOG_IO);

        const long long w = static_cast<long long>(entries) - static_cast<long long>(u);
        long long above = 0;
        double stepAbove = 0.0;
        double stepBelow = 0.0;
        if (w > 0 && (maxOn || minOn)) {
            const double g = maxOn ? std::max(0.0, xMax - P[0]) : 0.0;
            const double l = minOn ? std::max(0.0, P[u - 1] - xMin) : 0.0;
            above = g > 0.0 ? static_cast<long long>(std::ceil(static_cast<double>(w) * g / (g + l))) : 0;
            stepAbove = above >= 2 ? g / static_cast<double>(above) : g;
            stepBelow = w - above >= 2 ? l / static_cast<double>(w - above) : l;
        }
        const auto N = static_cast<size_t>(entries);
        std::set<double> keys;
        long long added = 0;
        if (maxOn) {
            double x = xMax;
            for (long long k = 0; k < above && keys.size() < N; ++k) {
                if (!(x > P[0]))
                    break;
                keys.insert(x);
                ++added;
                x -= std::fabs(stepAbove);
            }
        }
        for (size_t j = 0; j < u && static_cast<long long>(j) < static_cast<long long>(N) - added; ++j)
            keys.insert(P[j]);
        if (minOn) {
            double x = xMin;
            for (long long k = 0; k < w - added && keys.size() < N; ++k) {
                if (!(x < P[u - 1]))
                    break;
                keys.insert(x);
                x += std::fabs(stepBelow);
            }
        }
        std::map<double, int32_t> measured;
        for (size_t j = 0; j < u; ++j)
            measured[P[j]] = static_cast<int32_t>(pdmColumn[j]);
        std::map<double, int32_t> line;
        for (double k : keys)
            line[k] = 0;
        buildLineDataReal(measured, line, 0, 1023);

        std::vector<std::pair<double, int32_t>> ordered; // power, PDM
        if (orderKey == 0) {
            ordered.assign(line.begin(), line.end());
        } else {
            std::map<int32_t, double> byPdm;
            for (const auto& [power, pdm] : line)
                if (byPdm.find(pdm) == byPdm.end())
                    byPdm[pdm] = power; // ascending powers: the lowest stays
            for (const auto& [pdm, power] : byPdm)
                ordered.emplace_back(power, pdm);
        }
        if (direction == 0)
            std::reverse(ordered.begin(), ordered.end());
        const std::string suffix = chain == 2 ? " Chain 2" : "";
        TRUX_NamedIntVector powerList{"NV Power" + suffix, {}};
        TRUX_NamedIntVector pdmList{"NV PDM" + suffix, {}};
        for (const auto& [power, pdm] : ordered) {
            powerList.values.push_back(static_cast<long long>(std::round(countsPerDb * power)));
            pdmList.values.push_back(pdm);
        }
        if (!maxOn && !minOn)
            while (powerList.values.size() < N) {
                powerList.values.push_back(-32768);
                pdmList.values.push_back(32767);
            }
        uint8_t* block = results + r::kCdmaBlocks + i * r::kBlock;
        for (size_t k = 0; k < pdmList.values.size() && k < 64; ++k) {
            Put<uint16_t>(block, r::kPdms + 2 * k, static_cast<uint16_t>(pdmList.values[k]));
            Put<int16_t>(block, r::kPowers + 2 * k, static_cast<int16_t>(powerList.values[k] / countsPerDb));
        }
        Put<int32_t>(block, r::kFilled, 1);
        table.Clear();
        table.AddColumn(&powerList);
        table.AddColumn(&pdmList);
        table.LogTable("Tx Gain State " + std::to_string(gainState) + " NV:Power vs PDM");
        table.Clear();
        if (computeOnly)
            continue;
        powerList.name = "IntVector";
        pdmList.name = "IntVector";
        SetElementIntVector(pdmList, nvModeId, chain == 2 ? 91 : 21, gainState, true, write, block + r::kPdmRecord);
        SetElementIntVector(powerList, nvModeId, chain == 2 ? 90 : 22, gainState, true, write,
                            block + r::kPowerRecord);
    }
    GenerateBetaScalingHdetNV(nvModeId, measurement, results, write, chain);
}

void TRUX_CalDataManager::GenerateBetaScalingHdetNV(int nvModeId, const uint8_t* m, uint8_t* results, bool write,
                                                    int chain)
{
    namespace f = txlin_record::beta;
    using detail_BetaScalingNV::Text;
    using txlin_record::Get;
    using txlin_record::Put;
    const bool cdma = chain >= 0;
    const bool lte = IsLTEMode(nvModeId);
    const bool tdscdma = IsTDSCDMAMode(nvModeId);
    const bool v2 = m[f::kHdetV2] != 0;
    const bool lpm = m[f::kLpmHdetPresent] != 0;
    const bool packed = m[f::kLpmHdetPacked] != 0;
    const int32_t hMax = Get<int32_t>(m, f::kMaxValidHdet);
    const long long lo = std::min(0, hMax);
    const long long hi = std::max(0, hMax);
    auto clampH = [&](long long v) { return std::min(std::max(v, lo), hi); };
    const double range = cdma ? m_cdmaDynamicRange : m_txDynamicRange;
    const double top =
        cdma ? -m_cdmaMinRxPower - GetCDMATurnaroundConstant(nvModeId) + range * 0.0625 : m_txMaxPower;
    const double t = range * 0.25 * 0.0625;
    TRUX_CalDataTableLog& table = GetDataTable();

    TRUX_NamedDoubleVector keptPowers{"Power", {}};
    TRUX_NamedIntVector keptHdet{"HDET", {}};
    detail_BetaScalingNV::MonotonicPoints(m_hdetPowerColumn, m_hdetColumn, keptPowers, keptHdet);
    table.Clear();
    table.AddColumn(&keptPowers);
    table.AddColumn(&keptHdet);
    table.LogTable("HDET_vs_AGC_Monotonicity_Check_Result::Power(dBm)_vs_HDET");
    const TRUX_2DVECTOR<double, long long> detector(&keptPowers, &keptHdet);
    const double h0 = cdma ? top - 2.0 * range / 32.0 : top;
    TRUX_NamedDoubleVector grid{"Power", {}};
    TRUX_NamedIntVector hdet{"HDET", {}};
    for (int k = 0; k < 16; ++k) {
        grid.values.push_back(h0 - (16 - k) * t);
        hdet.values.push_back(clampH(detector.InterpolateInt(grid.values.back())));
        Put<uint16_t>(results, 98760 + 2 * static_cast<size_t>(k), static_cast<uint16_t>(hdet.values.back()));
        Put<double>(results, 98792 + 8 * static_cast<size_t>(k), grid.values.back());
    }
    table.Clear();
    table.AddColumn(&grid);
    table.AddColumn(&hdet);
    table.LogTable("HDET_vs_AGC_Interpolation_Result::Power(dBm)_vs_HDET");

    TRUX_NamedDoubleVector keptLpmPowers{"Power", {}};
    TRUX_NamedIntVector keptLpm{"LPM HDET", {}};
    TRUX_NamedIntVector lpmValues{"LPM HDET", {}};
    const double start = Get<double>(m, f::kLpmHdetStartPower);
    const double second = Get<double>(m, f::kLpmHdetSecondLevel);
    if (lpm) {
        TRUX_NamedDoubleVector lpmGrid{"Power", {}};
        if (cdma)
            table.LogText("LPM_HDET_Start_Power " + Text(start), LOG_IO);
        detail_BetaScalingNV::MonotonicPoints(m_hdetPowerColumn, m_lpmHdetColumn, keptLpmPowers, keptLpm);
        table.Clear();
        table.AddColumn(&keptLpmPowers);
        table.AddColumn(&keptLpm);
        table.LogTable("LPM HDET_vs_AGC_Monotonicity_Check_Result::Power(dBm)_vs_LPMHDET");
        const TRUX_2DVECTOR<double, long long> lpmDetector(&keptLpmPowers, &keptLpm);
        for (int k = 0; k < 16; ++k) {
            lpmGrid.values.push_back(cdma ? start + k * t : 22.5 - (16 - k) * t);
            lpmValues.values.push_back(clampH(lpmDetector.InterpolateInt(lpmGrid.values.back())));
        }
        table.Clear();
        table.AddColumn(&lpmGrid);
        table.AddColumn(&lpmValues);
        table.LogTable("LPM_HDET_vs_AGC_Interpolation_Result::Power(dBm)_vs_LPM_HDET");
        const size_t valuesAt = !cdma ? 102905 : packed ? 111204 : 107052;
        const size_t powersAt = !cdma ? 102937 : packed ? 111236 : 107084;
        for (size_t k = 0; k < 16; ++k) {
            Put<uint16_t>(results, valuesAt + 2 * k, static_cast<uint16_t>(lpmValues.values[k]));
            Put<double>(results, powersAt + 8 * k, lpmGrid.values[k]);
        }
        if (cdma && packed) {
            results[111197] = 1;
            Put<uint16_t>(results, 111202, static_cast<uint16_t>(static_cast<int>(second * 10.0)));
        } else if (cdma) {
            Put<uint16_t>(results, 107050, static_cast<uint16_t>(static_cast<int>(start * 10.0)));
        }
    }

    const double offsetPower = Get<double>(m, f::kHdetOffsetPower);
    const long long offset = clampH(detector.InterpolateInt(offsetPower));
    if (lte)
        Put<uint16_t>(results, 131297, static_cast<uint16_t>(offset));
    else if (!tdscdma)
        Put<uint16_t>(results, 115349, static_cast<uint16_t>(offset));
    table.LogText("HDET_offset_power " + Text(offsetPower) + " HDET_offset_value: " + Text(offset), LOG_IO);
    long long lpmOffset = 0;
    long long lpmSpan = 0;
    if (cdma && lpm) {
        const TRUX_2DVECTOR<double, long long> lpmDetector(&keptLpmPowers, &keptLpm);
        const double lpmOffsetPower = Get<double>(m, f::kLpmHdetOffsetPower);
        lpmOffset = clampH(lpmDetector.InterpolateInt(lpmOffsetPower));
        Put<uint16_t>(results, packed ? 111198 : 123323, static_cast<uint16_t>(lpmOffset));
        table.LogText("LPM_HDET_offset_power " + Text(lpmOffsetPower) + " LPM_HDET_offset_value: " + Text(lpmOffset),
                      LOG_IO);
    }
    const long long span = clampH(detector.InterpolateInt(Get<double>(m, f::kHdetSpanPower))) - offset;
    if (lte)
        Put<uint16_t>(results, 131299, static_cast<uint16_t>(span));
    else if (!tdscdma)
        Put<uint16_t>(results, 119336, static_cast<uint16_t>(span));
    table.LogText("HDET_span " + Text(span), LOG_IO);
    if (cdma && lpm) {
        const TRUX_2DVECTOR<double, long long> lpmDetector(&keptLpmPowers, &keptLpm);
        lpmSpan = clampH(lpmDetector.InterpolateInt(Get<double>(m, f::kLpmHdetSpanPower))) - lpmOffset;
        Put<uint16_t>(results, packed ? 111200 : 127310, static_cast<uint16_t>(lpmSpan));
        table.LogText("LPM_HDET_span " + Text(lpmSpan), LOG_IO);
    }
    table.Clear();

    const bool chain2 = chain == 2;
    hdet.name = "IntVector";
    SetElementIntVector(hdet, nvModeId, chain2 ? 93 : v2 ? 15 : 7, 0, true, write, results + 98920);
    if (!lte && !tdscdma) {
        SetElementIntVector(TRUX_NamedIntVector{"IntVector", {offset}}, nvModeId, chain2 ? 94 : v2 ? 16 : 13, 0, true,
                            write, results + 115351);
        SetElementIntVector(TRUX_NamedIntVector{"IntVector", {span}}, nvModeId, chain2 ? 95 : v2 ? 17 : 14, 0, true,
                            write, results + 119338);
    }
    if (!lpm)
        return;
    if (!cdma) {
        lpmValues.name = "IntVector";
        SetElementIntVector(lpmValues, nvModeId, 8, 0, true, write, results + 103065);
    } else if (packed) {
        TRUX_NamedIntVector bytes{"IntVector", {1}};
        auto add16 = [&](long long v) {
            bytes.values.push_back(v & 0xFF);
            bytes.values.push_back((v >> 8) & 0xFF);
        };
        add16(lpmOffset);
        add16(lpmSpan);
        add16(static_cast<int>(second * 10.0));
        add16(static_cast<int>(start * 10.0));
        for (long long v : lpmValues.values)
            add16(v);
        SetElementIntVector(bytes, nvModeId, 12, 0, true, write, results + 111364);
    } else {
        TRUX_NamedIntVector values{"IntVector", {static_cast<int>(start * 10.0)}};
        values.values.insert(values.values.end(), lpmValues.values.begin(), lpmValues.values.end());
        SetElementIntVector(values, nvModeId, 9, 0, true, write, results + 107212);
        SetElementIntVector(TRUX_NamedIntVector{"IntVector", {lpmOffset}}, nvModeId, 10, 0, true, write,
                            results + 123325);
        SetElementIntVector(TRUX_NamedIntVector{"IntVector", {lpmSpan}}, nvModeId, 11, 0, true, write,
                            results + 127312);
    }
}
