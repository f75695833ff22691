// Rx NV of one receive path from ESC sweep results, and the LTE intra-band
// carrier-aggregation delta item.
#include <string>
#include <vector>

#include "phonelib/caldata/RxOffsetRecords.h"
#include "phonelib/caldata/TRUX_CalDataManager.h"
#include "phonelib/caldata/TxLinRecords.h"
#include "phonelib/diag/DataLogFileHandler.h"
#include "phonelib/ftm/TRUX_CalDataManager_Exception.h"

namespace detail_EscRxNV {

// The per-call records of the eight receive paths, filled for one path.
struct PathRecords {
    std::vector<uint8_t> inter = std::vector<uint8_t>(8 * rx_offset_record::kSize, 0);
    std::vector<uint8_t> intra = std::vector<uint8_t>(8 * rx_offset_record::kSize, 0);
    std::vector<uint8_t> lists = std::vector<uint8_t>(8 * rx_channel_list::kSize, 0);
    bool severalModes = false;
    bool found = false;

    PathRecords(TRUX_CalDataManager& manager, int nvModeId, int count, int path, const uint8_t* results)
    {
        manager.CollectRxDVGALNAOffsets(nvModeId, count, path, 0, results, inter.data(), lists.data(), intra.data(),
                                        &severalModes, &found);
    }
};

} // namespace detail_EscRxNV

void TRUX_CalDataManager::Generate_ESC_Rx_NV(int nvModeId, int path, int count, const uint8_t* results,
                                             uint8_t* rxResults, uint16_t* nvChannels, bool storeChannelList,
                                             bool pending, int chainMap)
{
    if (path < 0 || path > 7)
        throw new TRUX_CalDataManager_Exception("TRUX_CalDataManager::Generate_ESC_Rx_NV: path %d is not 0 to 7", path);
    detail_EscRxNV::PathRecords r(*this, nvModeId, count, path, results);
    if (!r.found)
        return;
    const auto p = static_cast<size_t>(path);
    WCDMA_MultiCarrier_RxCal_Results(nvModeId, GetRFNVBand(nvModeId), r.severalModes, 1.0,
                                     r.inter.data() + p * rx_offset_record::kSize,
                                     r.lists.data() + p * rx_channel_list::kSize, nvChannels, rxResults,
                                     storeChannelList, pending, chainMap);
}

void TRUX_CalDataManager::DEVUD_Generate_ESC_Rx_NV(int nvModeId, int path, int count, const uint8_t* results,
                                                   uint8_t* rxResults, uint16_t* nvChannels, uint8_t* data,
                                                   bool storeChannelList, bool pending)
{
    namespace o = rx_offset_record;
    using txlin_record::Get;
    if (!IsLTEMode(nvModeId))
        throw new TRUX_CalDataManager_Exception(
            "TRUX_CalDataManager::DEVUD_Generate_ESC_Rx_NV: This version of the function is meant for LTE modes only.");
    // The delta item holds four paths.
    if (path < 0 || path > 3 || data == nullptr)
        throw new TRUX_CalDataManager_Exception("TRUX_CalDataManager::DEVUD_Generate_ESC_Rx_NV: path %d is not 0 to 3 or "
                                            "the data buffer is missing",
                                            path);
    detail_EscRxNV::PathRecords r(*this, nvModeId, count, path, results);
    if (!r.found)
        return;
    const auto p = static_cast<size_t>(path);
    const uint8_t* inter = r.inter.data() + p * o::kSize;
    const uint8_t* intra = r.intra.data() + p * o::kSize;
    CDMA_RxCal_Results(nvModeId, r.severalModes, 1.0, inter, r.lists.data() + p * rx_channel_list::kSize, nvChannels,
                       rxResults, storeChannelList, pending);

    const auto n = static_cast<size_t>(Get<int32_t>(intra, o::kLnaCount) & 0xFFFF);
    if (n > o::kLnaIndexes)
        throw new TRUX_CalDataManager_Exception("TRUX_CalDataManager::DEVUD_Generate_ESC_Rx_NV: %u LNA states do not fit "
                                            "the delta item",
                                            static_cast<unsigned>(n));
    size_t position = p * n * 16;
    TRUX_CalDataTableLog& table = GetDataTable();
    for (size_t k = 0; k < n; ++k)
        for (size_t i = 0; i < 16; ++i) {
            const int a = Get<int16_t>(inter, o::Lna(i, k, 0));
            const int b = Get<int16_t>(intra, o::Lna(i, k, 0));
            const auto delta = static_cast<int8_t>(static_cast<uint8_t>((b - a) & 0xFF));
            data[position++] = static_cast<uint8_t>(delta);
            table.LogText("Channel Index: " + std::to_string(i) + " LNA: " + std::to_string(k) + " IntraOffset: " +
                              std::to_string(b) + " InterOffset: " + std::to_string(a) +
                              " Delta: " + std::to_string(delta),
                          LOG_IO);
        }
    if (path == 3)
        SetElementPayload(data, position, nvModeId, 233, 0, true, pending, data + 384);
}
