// Tx linearizer NV: the measured PDM-versus-power curves resampled on a
// fixed power grid (with the HDET items), and the WCDMA channel-range
// linearizer computed on a PDM grid.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <set>
#include <sstream>
#include <string>

#include "phonelib/caldata/CalNvItemRecord.h"
#include "phonelib/caldata/TRUX_2DVECTOR.h"
#include "phonelib/caldata/TRUX_CalDataManager.h"
#include "phonelib/caldata/TxLinRecords.h"
#include "phonelib/diag/DataLogFileHandler.h"
#include "phonelib/ftm/TRUX_CalDataManager_Exception.h"

namespace detail_TxLinNV {

constexpr int kGridPoints = 37;
constexpr int kHdetPoints = 16;

long long Clamp(long long v, long long lo, long long hi)
{
    return std::min(std::max(v, lo), hi);
}

template <typename T>
std::string Text(T v)
{
    std::ostringstream s;
    s << v;
    return s.str();
}

} // namespace detail_TxLinNV

bool TRUX_CalDataManager::GenerateTxLinNV(int nvModeId, const uint8_t* measurement, uint8_t* results, bool write)
{
    namespace f = txlin_record::lin;
    namespace r = txlin_record::lin_nv;
    using detail_TxLinNV::kGridPoints;
    using detail_TxLinNV::kHdetPoints;
    using txlin_record::Get;
    using txlin_record::Put;
    if (measurement == nullptr || results == nullptr)
        throw new TRUX_CalDataManager_Exception("TRUX_CalDataManager::GenerateTxLinNV: record is missing");
    const bool cdma = IsCDMAMode(nvModeId);
    const bool lte = IsLTEMode(nvModeId);
    const bool tdscdma = IsTDSCDMAMode(nvModeId);
    const bool other = IsWCDMAMode(nvModeId) || lte || tdscdma;
    // Only the CDMA and the WCDMA, LTE and TD-SCDMA modes have a power grid.
    if (!cdma && !other)
        throw new TRUX_CalDataManager_Exception("TRUX_CalDataManager::GenerateTxLinNV: NV mode id %d has no Tx power grid",
                                            nvModeId);
    std::memset(results, 0, r::kSize);

    const double range = cdma ? m_cdmaDynamicRange : m_txDynamicRange;
    const double top =
        cdma ? -m_cdmaMinRxPower - GetCDMATurnaroundConstant(nvModeId) + range * 0.0625 : m_txMaxPower;
    const double bottom = top - range;
    const double step = range / 32.0;

    TRUX_NamedDoubleVector grid;
    grid.name = "Power";
    if (cdma) {
        double g = top;
        for (int k = 0; k < kGridPoints; ++k) {
            grid.values.push_back(g);
            g -= step;
        }
    } else {
        for (int k = 0; k < kGridPoints; ++k)
            grid.values.push_back((k - 2) * step + bottom);
    }

    TRUX_CalDataTableLog& table = GetDataTable();
    const std::vector<long long>& gainStates = m_txLinGainStates.values;
    for (size_t i = 0; i < gainStates.size() && i < txlin_record::kSlots; ++i) {
        const TRUX_2DVECTOR<double, long long> curve(&m_txLinPowerColumns[i], &m_txLinPdmColumns[i]);
        TRUX_NamedIntVector pdm;
        pdm.name = "PDM";
        for (double g : grid.values)
            pdm.values.push_back(detail_TxLinNV::Clamp(curve.InterpolateInt(g), 0, 511));
        table.Clear();
        table.AddColumn(&grid);
        table.AddColumn(&pdm);
        table.LogTable("Tx_Gain_State_" + std::to_string(gainStates[i]) +
                       "_Interpolation_Result::Power(dBm)_vs_PDM");
        const int state = static_cast<int>(gainStates[i]);
        if (cdma) {
            TRUX_NamedIntVector lin;
            lin.name = "IntVector";
            lin.values.push_back(pdm.values[0]);
            for (int k = 1; k < kGridPoints; ++k)
                lin.values.push_back(pdm.values[k] - pdm.values[k - 1]);
            uint8_t* block = results + i * r::kCdmaBlock;
            SetElementIntVector(lin, nvModeId, 1, state, true, write, block + r::kCdmaRecord);
            Put<uint16_t>(block, r::kCdmaFirstPdm, static_cast<uint16_t>(lin.values[0]));
            for (int k = 1; k < kGridPoints; ++k)
                block[r::kCdmaDiffs + k - 1] = static_cast<uint8_t>(lin.values[k] & 0xFF);
            for (int k = 0; k < kGridPoints; ++k) {
                Put<double>(block, r::kCdmaPowers + 8 * k, grid.values[k]);
                Put<uint16_t>(block, r::kCdmaPdms + 2 * k, static_cast<uint16_t>(pdm.values[k]));
            }
            Put<int32_t>(block, r::kCdmaFilled, 1);
        } else {
            uint8_t* block = results + r::kOtherBlocks + i * r::kOtherBlock;
            pdm.name = "IntVector";
            SetElementIntVector(pdm, nvModeId, 1, state, true, write, block + r::kOtherRecord);
            for (int k = 0; k < kGridPoints; ++k) {
                Put<uint16_t>(block, r::kOtherPdms + 2 * k, static_cast<uint16_t>(pdm.values[k]));
                Put<double>(block, r::kOtherPowers + 8 * k, grid.values[k]);
            }
            Put<int32_t>(block, r::kOtherFilled, 1);
        }
    }

    // HDET versus AGC on 16 points below the top of the HDET grid.
    const double hdetTop = cdma ? grid.values[2] : top;
    const double hdetStep = range * 0.25 * 0.0625;
    const TRUX_2DVECTOR<double, long long> detector(&m_hdetPowerColumn, &m_hdetColumn);
    TRUX_NamedDoubleVector hdetGrid;
    hdetGrid.name = "Power";
    TRUX_NamedIntVector hdet;
    hdet.name = "HDET";
    for (int m = 0; m < kHdetPoints; ++m) {
        const double p = hdetTop - (kHdetPoints - m) * hdetStep;
        hdetGrid.values.push_back(p);
        hdet.values.push_back(detail_TxLinNV::Clamp(detector.InterpolateInt(p), 0, 255));
    }
    table.Clear();
    table.AddColumn(&hdetGrid);
    table.AddColumn(&hdet);
    table.LogTable("HDET_vs_AGC_Interpolation_Result::Power(dBm)_vs_HDET");
    table.Clear();
    hdet.name = "IntVector";
    SetElementIntVector(hdet, nvModeId, 7, 0, true, write, results + r::kHdetRecord);
    for (int m = 0; m < kHdetPoints; ++m) {
        Put<uint16_t>(results, r::kHdetValues + 2 * m, static_cast<uint16_t>(hdet.values[m]));
        Put<double>(results, r::kHdetPowers + 8 * m, hdetGrid.values[m]);
    }

    const bool stageOffsetSpan = !lte && !tdscdma;
    const double offsetPower = Get<double>(measurement, f::kHdetOffsetPower);
    const long long offset = detail_TxLinNV::Clamp(detector.InterpolateInt(offsetPower), 0, 255);
    Put<uint16_t>(results, lte ? r::kLteHdetOffset : r::kHdetOffset, static_cast<uint16_t>(offset));
    table.LogText("HDET_offset_power " + detail_TxLinNV::Text(offsetPower) +
                      " HDET_offset_value: " + detail_TxLinNV::Text(offset),
                  LOG_IO);
    TRUX_NamedIntVector single;
    single.name = "IntVector";
    if (stageOffsetSpan) {
        single.values = {offset};
        SetElementIntVector(single, nvModeId, 13, 0, true, write, results + r::kHdetOffsetRecord);
    }
    const double spanPower = Get<double>(measurement, f::kHdetSpanPower);
    const long long span = detail_TxLinNV::Clamp(detector.InterpolateInt(spanPower), 0, 255) - offset;
    Put<uint16_t>(results, lte ? r::kLteHdetSpan : r::kHdetSpan, static_cast<uint16_t>(span));
    table.LogText("HDET_span " + detail_TxLinNV::Text(span), LOG_IO);
    if (stageOffsetSpan) {
        single.values = {span};
        SetElementIntVector(single, nvModeId, 14, 0, true, write, results + r::kHdetSpanRecord);
    }
    return true;
}

void TRUX_CalDataManager::GenerateTxLinChanRangeNV(int nvModeId, int channelRange, const uint8_t* measurement,
                                                   uint8_t* results, bool write)
{
    namespace f = txlin_record::beta;
    namespace r = txlin_record::beta_nv;
    using txlin_record::Get;
    using txlin_record::Put;
    if (measurement == nullptr || results == nullptr)
        throw new TRUX_CalDataManager_Exception("TRUX_CalDataManager::GenerateTxLinChanRangeNV: record is missing");
    const bool enhanced = Get<uint8_t>(measurement, f::kEnhanced) != 0;
    const uint32_t slots = std::min<uint32_t>(Get<uint32_t>(measurement, f::kSlotCount), txlin_record::kSlots);

    for (size_t i = 0; i < slots && i < m_txLinGainStates.values.size(); ++i) {
        const int gainState = static_cast<int>(m_txLinGainStates.values[i]);
        const bool enhancedState = enhanced && gainState == 0;
        const int n = enhancedState ? 64 : 32;
        uint8_t* block = results + r::kOtherBlocks + i * r::kBlock;
        TRUX_NamedIntVector powerList;
        TRUX_NamedIntVector pdmList;
        BuildPdmGridLinearizer(nvModeId, measurement, i, n, block, powerList, pdmList);

        int powerType = 0;
        if (channelRange == 1)
            powerType = enhancedState ? 216 : 214;
        else if (channelRange == 2)
            powerType = enhancedState ? 220 : 218;
        if (powerType == 0)
            continue;
        const int state = enhancedState ? 0 : gainState;
        SetElementIntVector(powerList, nvModeId, powerType, state, true, write, block + r::kPowerRecord);
        SetElementIntVector(pdmList, nvModeId, powerType + 1, state, true, write, block + r::kPdmRecord);
    }
}

void TRUX_CalDataManager::BuildPdmGridLinearizer(int nvModeId, const uint8_t* measurement, size_t slot, int n,
                                                 uint8_t* block, TRUX_NamedIntVector& powerList,
                                                 TRUX_NamedIntVector& pdmList)
{
    namespace f = txlin_record::beta;
    namespace r = txlin_record::beta_nv;
    using txlin_record::Get;
    using txlin_record::Put;
    const bool monotonic = Get<uint8_t>(measurement, f::kMonotonic) != 0;
    const bool lowPdmPad = Get<uint8_t>(measurement, f::kLowPdmPad) != 0;
    const int highestPdm = Get<uint16_t>(measurement, f::kHighestPdm);
    const int lowestNvPdm = Get<uint16_t>(measurement, f::kLowestNvPdm);
    const int32_t countsPerDb = Get<int32_t>(measurement, f::kCountsPerDb);
    const double rangeBottom = m_txMaxPower - m_txDynamicRange;
    const auto clampLow = static_cast<int32_t>(rangeBottom);
    const auto clampHigh = static_cast<int32_t>(IsTDSCDMAMode(nvModeId) ? 32.3 : 40.0);
    const int gainState = static_cast<int>(m_txLinGainStates.values.at(slot));
    const TRUX_NamedIntVector& pdmColumn = m_txLinPdmColumns[slot];
    const TRUX_NamedDoubleVector& powerColumn = m_txLinPowerColumns[slot];
    if (pdmColumn.values.empty())
        throw new TRUX_CalDataManager_Exception("TRUX_CalDataManager: Tx linearizer gain state %d has no measurements",
                                            gainState);

    // PDM grid: down from the top in steps while above the first measured
    // PDM, then in the small step below it.
    const int p0 = static_cast<int>(pdmColumn.values[0]);
    const int span = Get<uint16_t>(measurement, f::kPdmSpan + 2 * slot);
    const int step = Get<uint16_t>(measurement, f::kPdmStep + 2 * slot);
    const int low = Get<uint16_t>(measurement, f::kPdmLowStep + 2 * slot);
    std::set<int> keys;
    int c = std::min(p0 + span, highestPdm);
    for (int round = 0; round < n; ++round) {
        if (c - step > p0) {
            if (round > 0)
                c -= step;
            keys.insert(c);
            if (c - step <= p0)
                c = p0 + low;
        } else {
            if (round > 0)
                c -= low;
            keys.insert(c);
        }
    }

    std::map<int32_t, double> measured;
    for (size_t j = 0; j < pdmColumn.values.size() && j < powerColumn.values.size(); ++j)
        measured[static_cast<int32_t>(pdmColumn.values[j])] = powerColumn.values[j];
    const int minMeasured = measured.begin()->first;
    std::map<int32_t, double> line;
    for (int k : keys)
        line[k] = 0.0;
    buildLineDataReal(measured, line, clampLow, clampHigh);

    // Y = max(key, lowest NV PDM) with its AGC value; the last key wins.
    struct Point {
        long long agc;
        double power;
    };
    std::map<int, Point> points;
    for (const auto& [key, power] : line) {
        const int y = std::max(key, lowestNvPdm);
        points[y] = Point{static_cast<long long>(std::round((power - rangeBottom) * countsPerDb)), power};
    }
    int h = 999999;
    for (const auto& [y, p] : points)
        if (y >= minMeasured && p.power > rangeBottom) {
            h = y;
            break;
        }
    if (lowPdmPad && h == 999999)
        throw new TRUX_CalDataManager_Exception("TRUX_CalDataManager: Tx linearizer gain state %d has no PDM with a "
                                            "power above the Tx AGC range bottom",
                                            gainState);

    powerList = TRUX_NamedIntVector{"IntVector", {}};
    pdmList = TRUX_NamedIntVector{"IntVector", {}};
    size_t index = 0;
    long long previous = 0;
    for (const auto& [y, p] : points) {
        const bool rising = !monotonic || index < 1 || p.agc >= previous;
        if (rising && (!lowPdmPad || y >= h)) {
            powerList.values.push_back(p.agc);
            pdmList.values.push_back(y);
            Put<uint16_t>(block, r::kPowers + 2 * index, static_cast<uint16_t>(p.agc));
            Put<uint16_t>(block, r::kPdms + 2 * index, static_cast<uint16_t>(y));
            previous = p.agc;
            ++index;
        }
        if (index == 0)
            index = 1;
    }
    if (pdmList.values.size() < keys.size()) {
        const size_t pad = keys.size() - pdmList.values.size();
        const long long padPdm = lowPdmPad ? h : 0;
        const long long padAgc = lowPdmPad ? points.at(h).agc : 0;
        pdmList.values.insert(pdmList.values.begin(), pad, padPdm);
        powerList.values.insert(powerList.values.begin(), pad, padAgc);
    }
    TRUX_CalDataTableLog& table = GetDataTable();
    table.Clear();
    table.AddColumn(&powerList);
    table.AddColumn(&pdmList);
    table.LogTable("Tx Gain State " + std::to_string(gainState) + " NV:Power vs PDM");
    table.Clear();
    Put<int32_t>(block, r::kFilled, 1);
}
