#include "phonelib/caldata/CalRecordBytes.h"
#include "phonelib/caldata/TxLinVsFreqMtd.h"

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "phonelib/caldata/DlixCalApi.h"
#include "phonelib/caldata/TRUX_2DVECTOR.h"
#include "phonelib/caldata/TRUX_CalDataManager.h"
#include "phonelib/diag/DataLogFileHandler.h"
#include "phonelib/ftm/TRUX_CalDataManager_Exception.h"

namespace detail_TxLinVsFreqMtd {

using cal_record_bytes::Read;

namespace t = tx_lin_vs_freq;

double Table(const uint8_t* m, size_t table, size_t slot, size_t channel)
{
    return Read<double>(m, table + 8 * (t::kChannels * slot + channel));
}

uint32_t ChannelCount(const uint8_t* channels)
{
    const uint32_t n = Read<uint32_t>(channels, t::kChannelCount);
    if (n > t::kChannels)
        throw new TRUX_CalDataManager_Exception(
            "Tx versus frequency: %u channels do not fit the 16 channels of the records.", n);
    return n;
}

uint16_t SlotCount(const uint8_t* m)
{
    const uint16_t n = Read<uint16_t>(m, t::kSlotCount);
    if (n > t::kSlots)
        throw new TRUX_CalDataManager_Exception("Tx versus frequency: %d PA-state slots do not fit the 4 slots.", n);
    return n;
}

using cal_record_bytes::Interpolate;

} // namespace detail_TxLinVsFreqMtd

void TRUX_CalDataManager::FileTxLinVsFreqMeasurements(uint16_t nvModeId, const uint8_t* m, const uint8_t* channels)
{
    namespace d = detail_TxLinVsFreqMtd;
    namespace t = tx_lin_vs_freq;
    const uint32_t n = d::ChannelCount(channels);
    const uint16_t slots = d::SlotCount(m);
    TRUX_NamedDoubleVector& measured = TxLinVsFreqStore(1);
    TRUX_NamedDoubleVector& frequencies = TxLinVsFreqStore(2);
    for (uint32_t i = 0; i < n; ++i) {
        const uint16_t channel = d::Read<uint16_t>(channels, t::kChannelList + 2 * i);
        measured.values.push_back(channel);
        frequencies.values.push_back(UplinkFrequencyOf(nvModeId, channel));
    }
    const bool second = d::Read<uint16_t>(m, t::kSecondFlag) == 1;
    for (uint16_t p = 0; p < slots; ++p) {
        const bool slotSecond = second && d::Read<uint16_t>(m, t::kSlotFlags + 2 * p) == 1;
        for (uint32_t i = 0; i < n; ++i) {
            TxLinVsFreqTable(1, p).values.push_back(d::Table(m, t::kPower, p, i));
            if (slotSecond) {
                TxLinVsFreqTable(2, p).values.push_back(d::Table(m, t::kSecondTable1, p, i));
                TxLinVsFreqTable(3, p).values.push_back(d::Table(m, t::kSecondTable2, p, i));
            }
        }
    }
}

int TRUX_CalDataManager::DEVUD_CDMA_Tx_LinVsFreq_Results_MTD(uint16_t nvModeId, const uint8_t* measurement,
                                                             const uint8_t* channels, uint16_t* channelList,
                                                             int32_t scale, int32_t layout, uint8_t* output,
                                                             bool channelListItem, bool cache)
{
    namespace d = detail_TxLinVsFreqMtd;
    if (measurement == nullptr || channels == nullptr || channelList == nullptr || output == nullptr)
        throw new TRUX_CalDataManager_Exception("Tx versus frequency: a record is missing.");
    SetTableNVMode(nvModeId);
    ClearTxLinVsFreqColumns();
    for (uint32_t i = d::ChannelCount(channels); i < tx_lin_vs_freq::kChannels; ++i)
        channelList[i] = 0;
    FileTxLinVsFreqMeasurements(nvModeId, measurement, channels);
    Generate_Tx_LinVsFreq_NV_MTD(nvModeId, measurement, channels, channelList, scale, layout, output,
                                 channelListItem, cache);
    return 0;
}

void TRUX_CalDataManager::Generate_Tx_LinVsFreq_NV_MTD(uint16_t nvModeId, const uint8_t* m, const uint8_t* channels,
                                                       const uint16_t* channelList, int32_t scale, int32_t layout,
                                                       uint8_t* out, bool channelListItem, bool cache)
{
    namespace d = detail_TxLinVsFreqMtd;
    namespace t = tx_lin_vs_freq;
    const uint32_t n = d::ChannelCount(channels);
    const uint16_t slots = d::SlotCount(m);
    const bool second = d::Read<uint16_t>(m, t::kSecondFlag) == 1;
    const bool cdma = IsCDMAMode(nvModeId), lte = IsLTEMode(nvModeId);
    const bool valued = cdma || IsWCDMAMode(nvModeId) || lte;
    auto paState = [&](uint16_t p) { return d::Read<uint16_t>(m, t::kPaStates + 2 * p); };
    auto slotFlag = [&](uint16_t p) { return d::Read<uint16_t>(m, t::kSlotFlags + 2 * p); };

    std::vector<TRUX_NamedIntVector> primary(slots), txLists(slots), secondLists(slots);
    for (uint16_t p = 0; p < slots; ++p) {
        primary[p].name = "IntVector";
        txLists[p].name = "Tx_" + std::to_string(paState(p));
        secondLists[p].name = "Tx2nd_" + std::to_string(paState(p));
    }
    TRUX_NamedIntVector channelColumn{"NV_Channel", {}};
    TRUX_NamedIntVector lteList{"LTETxVsFreq", {}};
    std::vector<double> frequencies;
    for (uint32_t i = 0; i < n; ++i) {
        channelColumn.values.push_back(channelList[i]);
        frequencies.push_back(UplinkFrequencyOf(nvModeId, channelList[i]));
    }
    size_t ref = 0;
    const uint16_t refChannel = d::Read<uint16_t>(channels, t::kReferenceChannel);
    for (uint32_t i = 0; i < n; ++i)
        if (d::Read<uint16_t>(channels, t::kChannelList + 2 * i) == refChannel)
            ref = i;

    const TRUX_NamedDoubleVector& x = TxLinVsFreqStore(2);
    for (uint16_t p = 0; p < slots; ++p) {
        const bool slotSecond = second && slotFlag(p) == 1;
        const double refPower = d::Table(m, t::kPower, p, ref);
        const double delta =
            slotSecond ? d::Table(m, t::kSecondTable2, p, ref) - d::Table(m, t::kSecondTable1, p, ref) : 0.0;
        if (cdma)
            primary[p].values.assign(16, 0);
        for (double f : frequencies) {
            const double v = d::Interpolate(x, TxLinVsFreqTable(1, p), f);
            const long long g = valued ? std::llround(v * scale) : 0;
            primary[p].values.push_back(g);
            txLists[p].values.push_back(g);
            if (lte)
                lteList.values.push_back(g);
            if (second) {
                if (slotFlag(p) == 1) {
                    const double c2 = d::Interpolate(x, TxLinVsFreqTable(2, p), f);
                    const double c3 = d::Interpolate(x, TxLinVsFreqTable(3, p), f);
                    secondLists[p].values.push_back(std::llround((delta - (c3 - c2) + (v - refPower)) * scale));
                } else if (slotFlag(p) == 0) {
                    secondLists[p].values.push_back(0);
                }
            }
        }
    }

    std::memset(out, 0, t::kOutputSize);
    const int type = layout == 0 ? 89 : layout == 1 ? 4 : -1;
    for (uint16_t p = 2; p < slots; ++p) {
        uint8_t* slot = out + t::kSlotSize * p;
        uint8_t* secondSlot = out + t::kSecondSlots + t::kSlotSize * p;
        if (second && !lte) {
            TRUX_NamedIntVector values{"IntVector", secondLists[p].values};
            SetElementValues(values, nvModeId, 5, paState(p), true, cache, secondSlot + t::kSlotBlock);
        }
        if (type >= 0 && !lte)
            SetElementValues(primary[p], nvModeId, type, paState(p), true, cache, slot + t::kSlotBlock);
        const int32_t valid = 1;
        std::memcpy(slot + t::kSlotValid, &valid, 4);
        for (uint32_t i = 0; i < n; ++i) {
            const size_t at = cdma ? 16 + i : i;
            if (valued && at < primary[p].values.size())
                slot[i] = static_cast<uint8_t>(primary[p].values[at] & 0xFF);
        }
        if (second) {
            for (uint32_t i = 0; i < n && i < secondLists[p].values.size(); ++i)
                secondSlot[i] = static_cast<uint8_t>(secondLists[p].values[i] & 0xFF);
            std::memcpy(secondSlot + t::kSlotValid, &valid, 4);
        }
    }
    if (lte) {
        const int32_t valid = 1;
        std::memcpy(out + t::kLteValid, &valid, 4);
        SetElementValues(lteList, nvModeId, 3, 0, true, cache, out + t::kLteBlock);
    }
    TRUX_CalDataTableLog& table = GetDataTable();
    table.Clear();
    table.AddColumn(&channelColumn, TRUX_CalDataTableLog::kInt);
    for (uint16_t p = 0; p < slots; ++p) {
        table.AddColumn(&txLists[p], TRUX_CalDataTableLog::kInt);
        if (second)
            table.AddColumn(&secondLists[p], TRUX_CalDataTableLog::kInt);
    }
    table.LogTable("Tx_Lin_Vs_Freq_NV_Result");
    table.Clear();
    if (channelListItem)
        StoreCalChannelListNV(nvModeId, 0, channelList, 16, out + t::kChannelListBlock, cache);
}

extern "C" unsigned char DLIX_DEVUD_CDMA_Tx_LinVsFreq_Results_MTD(DLIX_HANDLE handle, uint16_t iNvModeId,
                                                                  uint8_t* pMeasurement, const uint8_t* pChannels,
                                                                  uint16_t* pChannelList, int32_t iScale,
                                                                  int32_t iLayout, uint8_t* pOutput,
                                                                  unsigned char bChannelList, unsigned char bCache)
{
    TRUX_CalDataManager* m = dlix_cal_frame::Enter(handle, "DLIX_DEVUD_CDMA_Tx_LinVsFreq_Results_MTD");
    if (m == nullptr)
        return 0;
    m->DEVUD_CDMA_Tx_LinVsFreq_Results_MTD(iNvModeId, pMeasurement, pChannels, pChannelList, iScale, iLayout,
                                           pOutput, bChannelList != 0, bCache != 0);
    return 1;
}
