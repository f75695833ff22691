// Rx offsets of the ESC Rx calibration: the offsets of one path sorted out of
// the sweep results into per-path tables, the tables copied into the data
// manager's columns, and the small Rx NV operations beside them.
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "phonelib/band/CBandHelper.h"
#include "phonelib/caldata/RxOffsetRecords.h"
#include "phonelib/caldata/TRUX_CalDataManager.h"
#include "phonelib/caldata/TxLinRecords.h"
#include "phonelib/diag/DataLogFileHandler.h"
#include "phonelib/ftm/TRUX_CalDataManager_Exception.h"

namespace detail_RxOffsetCollection {

using txlin_record::Get;
using txlin_record::Put;

// Appends a value not yet listed; refuses the (limit + 1)th.
size_t AddOnce(std::vector<int>& list, int value, size_t limit, const char* text)
{
    const auto it = std::find(list.begin(), list.end(), value);
    if (it != list.end())
        return static_cast<size_t>(it - list.begin());
    if (list.size() >= limit)
        throw new TRUX_CalDataManager_Exception("%s", text);
    list.push_back(value);
    return list.size() - 1;
}

bool Paired(int mask)
{
    return mask == 5 || mask == 10 || mask == 15;
}

void PutLna(uint8_t* record, int c, int l, int m, int16_t v)
{
    if (c < 0 || c >= 16 || l < 0 || l >= 6 || m < 0 || m >= 4)
        throw new TRUX_CalDataManager_Exception(
            "TRUX_CalDataManager::CollectRxDVGALNAOffsets: LNA offset position (%d, %d, %d) is outside the table", c,
            l, m);
    Put<int16_t>(record, rx_offset_record::Lna(static_cast<size_t>(c), static_cast<size_t>(l),
                                               static_cast<size_t>(m)),
                 v);
}

// Channel list: channels, count and caller value.
void PutChannels(uint8_t* list, const std::vector<int>& channels, int16_t callerValue, int band)
{
    for (size_t i = 0; i < channels.size(); ++i)
        Put<uint16_t>(list, rx_channel_list::kChannels + 2 * i,
                      static_cast<uint16_t>(CBandHelper::CalculateDLChan(band, channels[i])));
    Put<int32_t>(list, rx_channel_list::kCount, static_cast<int32_t>(channels.size()));
    Put<int16_t>(list, rx_channel_list::kReference, callerValue);
}

} // namespace detail_RxOffsetCollection

void TRUX_CalDataManager::CollectRxDVGALNAOffsets(int nvModeId, int recordCount, int path, int16_t callerValue,
                                                  const uint8_t* results, uint8_t* offsetRecords,
                                                  uint8_t* channelLists, uint8_t* secondRecords,
                                                  bool* severalPowerModes, bool* found)
{
    namespace r = esc_rx_results;
    namespace o = rx_offset_record;
    using detail_RxOffsetCollection::AddOnce;
    using detail_RxOffsetCollection::Paired;
    using txlin_record::Get;
    using txlin_record::Put;
    if (path < 0 || path > 7)
        throw new TRUX_CalDataManager_Exception("TRUX_CalDataManager::CollectRxDVGALNAOffsets: path %d is not 0 to 7",
                                            path);
    if (severalPowerModes != nullptr)
        *severalPowerModes = false;
    if (found != nullptr)
        *found = false;
    if (results == nullptr || offsetRecords == nullptr || channelLists == nullptr || recordCount <= 0)
        return;
    const auto p = static_cast<size_t>(path);
    uint8_t* record = offsetRecords + p * o::kSize;
    uint8_t* second = secondRecords == nullptr ? nullptr : secondRecords + p * o::kSize;
    std::vector<int> channels, pairedChannels, lnaStates, powerModes;
    bool anyFound = false;
    for (int i = 0; i < recordCount; ++i) {
        const uint8_t* rec = results + r::kFirst + static_cast<size_t>(i) * r::kRecord;
        if (rec[r::kValid] != 1 || Get<int16_t>(rec, r::kNoOffsets) == -1)
            continue;
        const int mask = rec[r::kPathMask];
        if (((mask >> path) & 1) == 0)
            continue;
        if (path != rec[r::kPath1] && path != rec[r::kPath2] && !Paired(mask))
            continue;
        const int channel = Get<int32_t>(rec, r::kChannel);
        constexpr const char* kTooManyChannels = "Number of Channels is larger than expected.";
        if (Paired(mask))
            AddOnce(pairedChannels, channel, 16, kTooManyChannels);
        else
            AddOnce(channels, channel, 16, kTooManyChannels);
        const uint8_t* entry = rec + r::PathEntry(p);
        const int16_t stateMask = Get<int16_t>(entry, 0);
        if (stateMask == -1)
            continue;
        anyFound = true;
        int bit = 16;
        for (int b = 0; b < 16; ++b)
            if ((static_cast<uint16_t>(stateMask) >> b) & 1) {
                bit = b;
                break;
            }
        const int d = entry[2];
        const int m = entry[3];
        AddOnce(lnaStates, d, 6, "Number of LNA states is larger than expected.");
        AddOnce(powerModes, m, 4, "Number of Power Modes is larger than expected.");
        const int16_t v = bit < 32 ? Get<int16_t>(rec, r::Offset(p, static_cast<size_t>(bit))) : 0;
        const auto at = std::find(channels.begin(), channels.end(), channel);
        const int pos = at == channels.end() ? -1 : static_cast<int>(at - channels.begin());
        const int e = static_cast<int>(pairedChannels.size()) - 1;
        const int technology = rec[r::kTechnology];
        if (technology != 0 && technology != 1) {
            if (Paired(mask)) {
                if (second != nullptr)
                    detail_RxOffsetCollection::PutLna(second, e, d, m, v);
            } else {
                detail_RxOffsetCollection::PutLna(record, pos, d, m, v);
            }
        } else if (pos >= 0) {
            // A paired-path channel has no place in this path's table.
            if (d != 0) {
                detail_RxOffsetCollection::PutLna(record, pos, d - 1, m, v);
            } else {
                if (m < 0 || m >= 4)
                    throw new TRUX_CalDataManager_Exception(
                        "TRUX_CalDataManager::CollectRxDVGALNAOffsets: power mode %d is outside the table", m);
                Put<int16_t>(record, o::Dvga(static_cast<size_t>(pos), static_cast<size_t>(m)), v);
            }
        }
    }
    if (found != nullptr)
        *found = anyFound;
    if (!anyFound)
        return;

    int band = GetRFNVBand(nvModeId);
    const uint8_t* first = results + r::kFirst;
    if (first[r::kTechnology] == 1 && Get<uint16_t>(first, r::kBand) == 9)
        band = 108;
    Put<uint16_t>(record, o::kPath, static_cast<uint16_t>(path));
    Put<uint16_t>(record, o::kSpare, 0);
    Put<int32_t>(record, o::kPowerModeCount, static_cast<int32_t>(powerModes.size()));
    if (powerModes.size() > 1 && severalPowerModes != nullptr)
        *severalPowerModes = true;
    const bool wcdma = IsWCDMAMode(nvModeId) || IsWCDMAAltMode(nvModeId);
    int lnaCount = static_cast<int>(lnaStates.size());
    if (IsCDMAMode(nvModeId) || wcdma)
        lnaCount = std::max(0, lnaCount - 1);
    Put<int32_t>(record, o::kLnaCount, lnaCount);
    const size_t from = wcdma ? 1 : 0;
    for (size_t l = 0; l < static_cast<size_t>(lnaCount); ++l)
        Put<int16_t>(record, o::kStates + 2 * l, static_cast<int16_t>(lnaStates[from + l]));

    uint8_t* list = channelLists + p * rx_channel_list::kSize;
    const bool pairedMet = !pairedChannels.empty();
    if (pairedMet && channels.empty()) {
        detail_RxOffsetCollection::PutChannels(list, pairedChannels, callerValue, band);
        if (path > 1 && second != nullptr) {
            int largest = 0;
            for (size_t c = 0; c < pairedChannels.size(); ++c)
                for (size_t l = 0; l < o::kLnaIndexes; ++l)
                    largest = std::max<int>(largest, Get<int16_t>(second, o::Lna(c, l, 0)));
            if (largest > 127)
                for (size_t c = 0; c < pairedChannels.size(); ++c)
                    for (size_t l = 0; l < o::kLnaIndexes; ++l)
                        Put<int16_t>(record, o::Lna(c, l, 0), static_cast<int16_t>(largest - 127));
        }
    } else {
        detail_RxOffsetCollection::PutChannels(list, channels, callerValue, band);
    }
    if (pairedMet && second != nullptr) {
        Put<int32_t>(second, o::kPowerModeCount, static_cast<int32_t>(powerModes.size()));
        Put<uint16_t>(second, o::kPath, static_cast<uint16_t>(path));
        Put<int32_t>(second, o::kLnaCount, lnaCount);
        for (size_t l = 0; l < static_cast<size_t>(lnaCount); ++l)
            Put<int16_t>(second, o::kStates + 2 * l, static_cast<int16_t>(lnaStates[from + l]));
    }
}

void TRUX_CalDataManager::BuildRxOffsetTable(int nvModeId, const uint8_t* offsetRecord, const uint8_t* channelList)
{
    namespace o = rx_offset_record;
    using txlin_record::Get;
    if (offsetRecord == nullptr || channelList == nullptr)
        throw new TRUX_CalDataManager_Exception("TRUX_CalDataManager::BuildRxOffsetTable: record is missing");
    const int path = Get<uint16_t>(offsetRecord, o::kPath);
    const int32_t count = Get<int32_t>(channelList, rx_channel_list::kCount);
    const int32_t lnaCount = Get<int32_t>(offsetRecord, o::kLnaCount);
    const int32_t modes = Get<int32_t>(offsetRecord, o::kPowerModeCount);
    if (path > 3 || count < 0 || count > 16 || lnaCount < 0 || lnaCount > 6 || modes < 0 || modes > 4)
        throw new TRUX_CalDataManager_Exception("TRUX_CalDataManager::BuildRxOffsetTable: path %d, %d channels, %d LNA "
                                            "states or %d power modes are outside the table",
                                            path, count, lnaCount, modes);
    const auto p = static_cast<size_t>(path);
    const auto n = static_cast<size_t>(count);
    for (size_t m = 0; m < 4; ++m)
        for (size_t c = 0; c < n; ++c)
            m_dvgaColumns[4 * p + m].values.push_back(Get<int16_t>(offsetRecord, o::Dvga(c, m)));
    for (size_t l = 0; l < 6; ++l)
        for (size_t m = 0; m < 4; ++m)
            for (size_t c = 0; c < n; ++c)
                m_lnaColumns[24 * p + 4 * l + m].values.push_back(Get<int16_t>(offsetRecord, o::Lna(c, l, m)));
    for (size_t c = 0; c < n; ++c)
        m_channelColumn.values.push_back(Get<uint16_t>(channelList, rx_channel_list::kChannels + 2 * c));

    TRUX_CalDataTableLog& table = GetDataTable();
    m_channelColumn.name = "Channel";
    table.LogText("(n) where n is Power Mode", LOG_IO);
    table.Clear();
    table.AddColumn(&m_channelColumn);
    char name[32];
    for (size_t j = 0; j < static_cast<size_t>(modes); ++j) {
        std::snprintf(name, sizeof name, "DVGA(%d)", static_cast<int>(j));
        m_dvgaColumns[4 * p + j].name = name;
        table.AddColumn(&m_dvgaColumns[4 * p + j]);
    }
    for (size_t l = 0; l < static_cast<size_t>(lnaCount); ++l)
        for (size_t k = 0; k < static_cast<size_t>(modes); ++k) {
            std::snprintf(name, sizeof name, "LNA%d(%d)", Get<int16_t>(offsetRecord, o::kStates + 2 * l),
                          static_cast<int>(k));
            m_lnaColumns[24 * p + 4 * l + k].name = name;
            table.AddColumn(&m_lnaColumns[24 * p + 4 * l + k]);
        }
    table.LogTable(path == 0 ? "Primary_Rx_Measured_DVGA_LNA_offsets" : "Secodary_Rx_Measured_DVGA_LNA_offsets");
    table.Clear();
    // The frequency axis of the band's RFNV code, the axis the NV channels
    // are interpolated on as well.
    const int band = GetRFNVBand(nvModeId) >= 0 ? GetRFNVBand(nvModeId) : nvModeId;
    for (size_t c = 0; c < n; ++c)
        m_dlFrequencyColumn.values.push_back(CBandHelper::CalculateDLFrequency(
            band, Get<uint16_t>(channelList, rx_channel_list::kChannels + 2 * c), true));
}

void TRUX_CalDataManager::Rx_Strovik_Cal_Results(int nvModeId, const uint8_t* input, uint8_t* record, bool pending,
                                                 int extended)
{
    SetTableNVMode(nvModeId);
    if (input == nullptr)
        throw new TRUX_CalDataManager_Exception("TRUX_CalDataManager::Rx_Strovik_Cal_Results: input is missing");
    const int32_t count = txlin_record::Get<int32_t>(input, 128);
    if (count < 0 || count > 128)
        throw new TRUX_CalDataManager_Exception("TRUX_CalDataManager::Rx_Strovik_Cal_Results: count %d is outside 0 to 128",
                                            count);
    TRUX_NamedIntVector values;
    values.name = "IntVector";
    values.values.assign(input, input + count);
    SetElementIntVector(values, nvModeId, extended != 0 ? 106 : 41, 0, true, pending, record);
}

void TRUX_CalDataManager::CDMA_RxCal_Results(int nvModeId, bool midRange, double dvgaScale,
                                             const uint8_t* offsetRecord, uint8_t* channelList, uint16_t* nvChannels,
                                             uint8_t* results, bool storeChannelList, bool pending)
{
    WCDMA_MultiCarrier_RxCal_Results(nvModeId, GetRFNVBand(nvModeId), midRange, dvgaScale, offsetRecord, channelList,
                                     nvChannels, results, storeChannelList, pending);
}

void TRUX_CalDataManager::WCDMA_MultiCarrier_RxCal_Results(int nvModeId, int band, bool midRange, double dvgaScale,
                                                           const uint8_t* offsetRecord, uint8_t* channelList,
                                                           uint16_t* nvChannels, uint8_t* results,
                                                           bool storeChannelList, bool pending, int nvChain)
{
    using txlin_record::Get;
    SetTableNVMode(nvModeId);
    if (offsetRecord == nullptr || channelList == nullptr || nvChannels == nullptr)
        throw new TRUX_CalDataManager_Exception("TRUX_CalDataManager::CDMA_RxCal_Results: record is missing");
    const int path = Get<uint16_t>(offsetRecord, rx_offset_record::kPath);
    ClearRxOffsetColumns(path);
    const int32_t count = Get<int32_t>(channelList, rx_channel_list::kCount);
    for (int32_t c = std::max(0, count); c < 16; ++c)
        nvChannels[c] = 0;
    BuildRxOffsetTable(nvModeId, offsetRecord, channelList);
    GenerateRxDVGALNAOffsetVsFreqNV(band, nvModeId, path, nvChain < 0 ? path : nvChain, channelList, midRange,
                                    dvgaScale, nvChannels, offsetRecord, results, storeChannelList, pending);
}
