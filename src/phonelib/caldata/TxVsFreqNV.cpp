// Tx linearizer and Tx limit versus frequency NV: per-channel measurements
// turned into offsets of each NV channel from the reference channel,
// interpolated over the channels' uplink frequencies.
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "phonelib/band/CBandHelper.h"
#include "phonelib/caldata/TRUX_2DVECTOR.h"
#include "phonelib/caldata/TRUX_CalDataManager.h"
#include "phonelib/caldata/TxLinRecords.h"
#include "phonelib/diag/DataLogFileHandler.h"
#include "phonelib/ftm/TRUX_CalDataManager_Exception.h"

namespace detail_TxVsFreqNV {

constexpr size_t kRecord = 3985;

long long RoundToInt(double v)
{
    return static_cast<long long>(std::round(v));
}

// Measured channels and their uplink frequencies (channel numbers where the
// band has no frequency arithmetic).
struct Channels {
    std::vector<uint16_t> channels;
    TRUX_NamedDoubleVector frequencies{"Frequency", {}};
};

double Frequency(int band, uint16_t channel)
{
    return band < 0 ? static_cast<double>(channel) : CBandHelper::CalculateULFrequency(band, channel, true);
}

Channels ReadChannels(const uint8_t* record, int band, const char* operation)
{
    using txlin_record::Get;
    if (record == nullptr)
        throw new TRUX_CalDataManager_Exception("%s: channel record is missing", operation);
    const int32_t count = Get<int32_t>(record, 32);
    if (count < 1 || count > 16)
        throw new TRUX_CalDataManager_Exception("%s: %d channels are outside 1 to 16", operation, count);
    Channels c;
    for (size_t i = 0; i < static_cast<size_t>(count); ++i) {
        c.channels.push_back(Get<uint16_t>(record, 2 * i));
        c.frequencies.values.push_back(Frequency(band, c.channels.back()));
    }
    return c;
}

} // namespace detail_TxVsFreqNV

void TRUX_CalDataManager::CDMA_Tx_LinVsFreq_Results(int nvModeId, uint8_t* m, const uint8_t* channelRecord,
                                                    uint16_t* nvChannels, int32_t countsPerDb, int32_t flavour,
                                                    uint8_t* results, bool storeChannelList, bool valid, int path)
{
    namespace d = detail_TxVsFreqNV;
    using txlin_record::Get;
    using txlin_record::Put;
    SetTableNVMode(nvModeId);
    if (m == nullptr || nvChannels == nullptr || results == nullptr)
        throw new TRUX_CalDataManager_Exception("TRUX_CalDataManager::CDMA_Tx_LinVsFreq_Results: record is missing");
    const int band = GetRFNVBand(nvModeId);
    const d::Channels ch = d::ReadChannels(channelRecord, band, "TRUX_CalDataManager::CDMA_Tx_LinVsFreq_Results");
    const uint16_t paCount = Get<uint16_t>(m, 520);
    if (paCount < 1 || paCount > 4)
        throw new TRUX_CalDataManager_Exception("TRUX_CalDataManager::CDMA_Tx_LinVsFreq_Results: %u PA states are "
                                            "outside 1 to 4",
                                            static_cast<unsigned>(paCount));
    m[1564] = 1;
    const size_t count = ch.channels.size();
    for (size_t c = count; c < 16; ++c)
        nvChannels[c] = 0;
    const bool cdma = IsCDMAMode(nvModeId);
    const bool combined = IsLTEMode(nvModeId) || IsTDSCDMAMode(nvModeId);
    const bool computed = cdma || IsWCDMAMode(nvModeId) || combined;
    const bool second = Get<uint16_t>(m, 522) == 1;

    // Measurement columns, logged as one table.
    TRUX_CalDataTableLog& table = GetDataTable();
    TRUX_NamedDoubleVector channelColumn{"Channel", {}};
    for (uint16_t c : ch.channels)
        channelColumn.values.push_back(c);
    std::vector<TRUX_NamedDoubleVector> tx(paCount), tx2(paCount), txNext(paCount);
    for (size_t k = 0; k < paCount; ++k) {
        const std::string id = std::to_string(Get<uint16_t>(m, 512 + 2 * k));
        tx[k].name = "Tx_" + id;
        tx2[k].name = "Tx_2nd_Meas_" + id;
        txNext[k].name = "Tx_2nd_Meas_Next_" + id;
        for (size_t i = 0; i < count; ++i) {
            tx[k].values.push_back(Get<double>(m, 128 * k + 8 * i));
            tx2[k].values.push_back(Get<double>(m, 540 + 128 * k + 8 * i));
            txNext[k].values.push_back(Get<double>(m, 1052 + 128 * k + 8 * i));
        }
    }
    table.Clear();
    table.AddColumn(&channelColumn);
    table.AddColumn(&ch.frequencies);
    for (size_t k = 0; k < paCount; ++k) {
        table.AddColumn(&tx[k]);
        if (second) {
            table.AddColumn(&tx2[k]);
            table.AddColumn(&txNext[k]);
        }
    }
    table.LogTable("Tx_Lin_vs_Freq_Measurement_Data");

    std::memset(results, 0, 40142);
    const uint16_t reference = Get<uint16_t>(channelRecord, 36);
    size_t ref = 0;
    for (size_t i = 0; i < count; ++i)
        if (ch.channels[i] == reference)
            ref = i;
    std::vector<long long> lteTable(128, 0);
    TRUX_NamedIntVector nvChannelColumn{"NV_Channel", {}};
    for (size_t c = 0; c < 16; ++c)
        nvChannelColumn.values.push_back(nvChannels[c]);
    std::vector<TRUX_NamedIntVector> logged;
    for (size_t k = 0; k < paCount; ++k) {
        const uint16_t stateId = Get<uint16_t>(m, 512 + 2 * k);
        const uint16_t mode = Get<uint16_t>(m, 524 + 2 * k);
        const TRUX_2DVECTOR<double, double> power(&ch.frequencies, &tx[k]);
        const TRUX_2DVECTOR<double, double> secondMeas(&ch.frequencies, &tx2[k]);
        const TRUX_2DVECTOR<double, double> nextMeas(&ch.frequencies, &txNext[k]);
        const double pRef = tx[k].values[ref];
        const double dRef = second && mode == 1 ? txNext[k].values[ref] - tx2[k].values[ref] : 0.0;
        TRUX_NamedIntVector values{"Tx_" + std::to_string(stateId), {}};
        TRUX_NamedIntVector secondValues{"Tx2nd_" + std::to_string(stateId), {}};
        for (size_t c = 0; c < 16; ++c) {
            long long v = 0;
            long long v2 = 0;
            if (computed && c < count) {
                const double f = d::Frequency(band, nvChannels[c]);
                const double delta = power.Interpolate(f) - pRef;
                v = d::RoundToInt(delta * countsPerDb);
                if (second && mode == 1)
                    v2 = d::RoundToInt((delta + (dRef - (nextMeas.Interpolate(f) - secondMeas.Interpolate(f)))) *
                                       countsPerDb);
            }
            values.values.push_back(v);
            if (second && (mode == 0 || mode == 1))
                secondValues.values.push_back(v2);
            if (combined && stateId < 8)
                lteTable[stateId * 16u + c] = v;
        }
        for (size_t c = 0; c < 16; ++c) {
            results[4005 * k + c] = static_cast<uint8_t>(values.values[c] & 0xFF);
            if (c < secondValues.values.size())
                results[16020 + 4005 * k + c] = static_cast<uint8_t>(secondValues.values[c] & 0xFF);
        }
        Put<int32_t>(results, 4005 * k + 16, 1);
        if (second)
            Put<int32_t>(results, 16020 + 4005 * k + 16, 1);
        logged.push_back(values);
        if (second)
            logged.push_back(secondValues);
        if (combined)
            continue;
        if (second) {
            secondValues.name = "IntVector";
            SetElementIntVector(secondValues, nvModeId, 5, stateId, true, valid, results + 16020 + 4005 * k + 20);
        }
        TRUX_NamedIntVector staged{"IntVector", {}};
        if (cdma) {
            // The phone's current compensation bytes of this PA come first.
            uint8_t current[16];
            ReadElementNVFromPhone(nvModeId, static_cast<int>(k), current);
            staged.values.assign(current, current + 16);
        }
        staged.values.insert(staged.values.end(), values.values.begin(), values.values.end());
        SetElementIntVector(staged, nvModeId, flavour == 1 ? 4 : 3, stateId, true, valid, results + 4005 * k + 20);
    }
    if (combined) {
        for (size_t i = 0; i < 128; ++i)
            results[32040 + i] = static_cast<uint8_t>(lteTable[i] & 0xFF);
        SetElementIntVector(TRUX_NamedIntVector{"LTETxVsFreq", lteTable}, nvModeId, 3, 0, true, valid,
                            results + 32172);
        Put<int32_t>(results, 32168, 1);
    }
    if (second) {
        TRUX_NamedIntVector pdms{"IntVector", {0, 0, 0, 0}};
        for (size_t k = 0; k < paCount; ++k) {
            const uint16_t stateId = Get<uint16_t>(m, 512 + 2 * k);
            if (stateId < 4 && Get<uint16_t>(m, 524 + 2 * k) == 1)
                pdms.values[stateId] = Get<uint16_t>(m, 532 + 2 * k);
        }
        SetElementIntVector(pdms, nvModeId, 6, 0, true, valid, results + 36157);
    }
    table.Clear();
    table.AddColumn(&nvChannelColumn);
    for (const auto& column : logged)
        table.AddColumn(&column);
    table.LogTable("Tx_Lin_Vs_Freq_NV_Result");
    table.Clear();
    if (storeChannelList) {
        std::vector<uint8_t> scratch(d::kRecord, 0);
        StoreCalChannelListNV(nvModeId, path == 2 ? 3 : 0, nvChannels, 16, scratch.data(), valid);
    }
}

void TRUX_CalDataManager::CDMA_Tx_LimVsFreq_Results(int nvModeId, double maxPower, const uint8_t* m,
                                                    const uint8_t* channelRecord, const uint16_t* nvChannels,
                                                    uint8_t* results, bool valid, int path)
{
    namespace d = detail_TxVsFreqNV;
    using txlin_record::Get;
    using txlin_record::Put;
    SetTableNVMode(nvModeId);
    if (m == nullptr || nvChannels == nullptr || results == nullptr)
        throw new TRUX_CalDataManager_Exception("TRUX_CalDataManager::CDMA_Tx_LimVsFreq_Results: record is missing");
    const int band = GetRFNVBand(nvModeId);
    d::Channels ch = d::ReadChannels(channelRecord, band, "TRUX_CalDataManager::CDMA_Tx_LimVsFreq_Results");
    const size_t count = ch.channels.size();
    std::vector<int32_t> points(count);
    for (size_t j = 0; j < count; ++j) {
        points[j] = Get<int32_t>(m, 4480 + 4 * j);
        if (points[j] < 0 || points[j] > 20)
            throw new TRUX_CalDataManager_Exception("TRUX_CalDataManager::CDMA_Tx_LimVsFreq_Results: %d points of "
                                                "channel %u are outside 0 to 20",
                                                points[j], static_cast<unsigned>(j));
    }
    const int32_t refPoints = Get<int32_t>(m, 14784);
    if (refPoints < 0 || refPoints > 512)
        throw new TRUX_CalDataManager_Exception("TRUX_CalDataManager::CDMA_Tx_LimVsFreq_Results: %d reference sweep "
                                            "points are outside 0 to 512",
                                            refPoints);
    auto pdm = [&](size_t j, size_t i) { return Get<int16_t>(m, 40 * j + 2 * i); };
    auto power = [&](size_t j, size_t i) { return Get<double>(m, 640 + 160 * j + 8 * i); };
    auto hdet = [&](size_t j, size_t i) { return static_cast<double>(Get<uint32_t>(m, 3200 + 80 * j + 4 * i)); };
    auto refH = [&](size_t k) { return static_cast<double>(Get<int32_t>(m, 4544 + 4 * k)); };
    auto refP = [&](size_t k) { return Get<double>(m, 6592 + 8 * k); };

    // The measurements filed into the limit-versus-frequency stores, with
    // their log table.
    FileTxLimVsFreqMeasurements(static_cast<uint16_t>(nvModeId), m, channelRecord);
    TRUX_CalDataTableLog& table = GetDataTable();

    std::memset(results, 0, 4193);
    const double range = IsCDMAMode(nvModeId) ? m_cdmaDynamicRange
                         : (IsWCDMAMode(nvModeId) || IsLTEMode(nvModeId) || IsTDSCDMAMode(nvModeId)) ? m_txDynamicRange
                                                                                                      : 0.0;
    const double countsPerDb = range > 0.0 ? 1024.0 / range : 0.0;
    const uint16_t reference = Get<uint16_t>(channelRecord, 36);
    size_t ref = 0;
    for (size_t i = 0; i < count; ++i)
        if (ch.channels[i] == reference) {
            ref = i;
            break;
        }
    TRUX_NamedDoubleVector offsets{"Offset", std::vector<double>(count, 0.0)};
    TRUX_NamedDoubleVector keptHdet{"HDET", std::vector<double>(count, 0.0)};
    TRUX_NamedDoubleVector keptPower{"Power", std::vector<double>(count, 0.0)};
    TRUX_NamedDoubleVector keptPdm{"PDM", std::vector<double>(count, 0.0)};
    double hdetRef = 0.0;
    if (points[0] > 1) {
        long long bracket = -1;
        for (size_t k = 0; k + 1 < static_cast<size_t>(refPoints); ++k)
            if (refP(k + 1) <= maxPower && maxPower <= refP(k)) {
                bracket = static_cast<long long>(k);
                break;
            }
        if (bracket < 0) {
            table.LogText("Max power can't be found in ref ch measurement.  No NV values will be generated.", LOG_IO);
            return;
        }
        const auto k = static_cast<size_t>(bracket);
        // A flat or vertical bracket has no usable slope.
        if (refP(k) == refP(k + 1) || refH(k) == refH(k + 1))
            throw new TRUX_CalDataManager_Exception("TRUX_CalDataManager::CDMA_Tx_LimVsFreq_Results: the reference sweep "
                                                "bracket of the maximum power has no HDET slope");
        const double s = (refH(k) - refH(k + 1)) / (refP(k) - refP(k + 1));
        hdetRef = refH(k + 1) + (maxPower - refP(k + 1)) * s;
        for (size_t j = 0; j < count; ++j) {
            if (points[j] == 0)
                throw new TRUX_CalDataManager_Exception("TRUX_CalDataManager::CDMA_Tx_LimVsFreq_Results: channel %u has "
                                                    "no points",
                                                    static_cast<unsigned>(j));
            size_t best = 0;
            for (size_t i = 1; i < static_cast<size_t>(points[j]); ++i)
                if (std::fabs(power(j, i) - maxPower) < std::fabs(power(j, best) - maxPower))
                    best = i;
            const double h = hdet(j, best) + (maxPower - power(j, best)) * s;
            offsets.values[j] = (h - hdetRef) * (1.0 / s) * countsPerDb;
            keptHdet.values[j] = std::trunc(h);
            keptPower.values[j] = power(j, best);
            keptPdm.values[j] = pdm(j, best);
        }
    } else {
        TRUX_NamedDoubleVector sweepH{"Ref HDET", {}}, sweepP{"Ref Power", {}};
        for (size_t k = 0; k < static_cast<size_t>(refPoints); ++k) {
            sweepH.values.push_back(refH(k));
            sweepP.values.push_back(refP(k));
        }
        const TRUX_2DVECTOR<double, double> sweep(&sweepH, &sweepP);
        for (size_t j = 0; j < count; ++j) {
            offsets.values[j] = (sweep.Interpolate(hdet(j, 0)) - power(j, 0)) * countsPerDb;
            keptHdet.values[j] = hdet(j, 0);
            keptPower.values[j] = power(j, 0);
            keptPdm.values[j] = pdm(j, 0);
        }
        hdetRef = hdet(ref, 0);
    }
    const double refOffset = offsets.values[ref];
    for (double& v : offsets.values)
        v -= refOffset;
    char line[160];
    std::snprintf(line, sizeof line, "Desired Max Power (dBm) %.3f Ref Ch HDET at max power %.3f", maxPower, hdetRef);
    table.LogText(line, LOG_IO);

    const TRUX_2DVECTOR<double, double> offsetCurve(&ch.frequencies, &offsets);
    const TRUX_2DVECTOR<double, double> powerCurve(&ch.frequencies, &keptPower);
    const TRUX_2DVECTOR<double, double> pdmCurve(&ch.frequencies, &keptPdm);
    const TRUX_2DVECTOR<double, double> hdetCurve(&ch.frequencies, &keptHdet);
    TRUX_NamedIntVector nv{"NV_Lim_Vs_Freq", {}};
    TRUX_NamedIntVector nvChannelColumn{"NV_Channel", {}};
    TRUX_NamedDoubleVector powerColumn{"Power", {}};
    TRUX_NamedIntVector pdmColumn{"PDM", {}};
    TRUX_NamedIntVector hdetColumn{"HDET", {}};
    for (size_t c = 0; c < count; ++c) {
        const double f = d::Frequency(band, nvChannels[c]);
        nv.values.push_back(d::RoundToInt(offsetCurve.Interpolate(f)));
        const double p = powerCurve.Interpolate(f);
        const long long q = d::RoundToInt(pdmCurve.Interpolate(f));
        const long long h = d::RoundToInt(hdetCurve.Interpolate(f));
        Put<double>(results, 16 + 8 * c, p);
        Put<uint16_t>(results, 144 + 2 * c, static_cast<uint16_t>(q));
        Put<uint16_t>(results, 176 + 2 * c, static_cast<uint16_t>(h));
        nvChannelColumn.values.push_back(nvChannels[c]);
        powerColumn.values.push_back(p);
        pdmColumn.values.push_back(q);
        hdetColumn.values.push_back(h);
    }
    table.Clear();
    table.AddColumn(&nvChannelColumn);
    table.AddColumn(&powerColumn);
    table.AddColumn(&pdmColumn);
    table.AddColumn(&hdetColumn);
    table.LogTable("Tx_LIM_vs_FREQ_Interpolation_Result");
    table.Clear();
    SetElementIntVector(nv, nvModeId, path == 2 ? 96 : 18, 0, true, valid, results + 208);
    for (size_t c = 0; c < count; ++c)
        results[c] = static_cast<uint8_t>(nv.values[c] & 0xFF);
}
