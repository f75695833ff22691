// The unified Rx calibration data item: a header and typed records of the
// per-path channel offsets relative to the reference channel and of the
// reference channel's own offsets.
#include <algorithm>
#include <vector>

#include "phonelib/caldata/FbrxNV.h"
#include "phonelib/caldata/RxOffsetRecords.h"
#include "phonelib/caldata/TRUX_CalDataManager.h"
#include "phonelib/caldata/TxLinRecords.h"
#include "phonelib/ftm/TRUX_CalDataManager_Exception.h"

namespace detail_UnifiedEscRxNV {

constexpr size_t kMaxBlob = 456;

} // namespace detail_UnifiedEscRxNV

bool TRUX_CalDataManager::GenerateUnifiedEscRxNV(int nvModeId, uint16_t pathMask, int groups,
                                                 const uint16_t* recordsPerGroup, const uint16_t* singleChannel,
                                                 uint16_t referenceChannel, const uint8_t* records,
                                                 const uint16_t* nvChannels, bool valid)
{
    namespace o = rx_offset_record;
    using txlin_record::Get;
    if (groups < 0 || (groups > 0 && (recordsPerGroup == nullptr || singleChannel == nullptr || records == nullptr)) ||
        nvChannels == nullptr)
        throw new TRUX_CalDataManager_Exception("TRUX_CalDataManager::GenerateUnifiedEscRxNV: record is missing");
    std::vector<uint8_t> blob;
    AppendU16LE(blob, referenceChannel);
    AppendU16LE(blob, referenceChannel);
    AppendU16LE(blob, 1);
    AppendU16LE(blob, 0);
    uint16_t count = 0;
    auto room = [&](size_t bytes) {
        if (blob.size() + bytes > detail_UnifiedEscRxNV::kMaxBlob)
            throw new TRUX_CalDataManager_Exception("TRUX_CalDataManager::GenerateUnifiedEscRxNV: the records do not fit "
                                                "the %u-byte item",
                                                static_cast<unsigned>(detail_UnifiedEscRxNV::kMaxBlob));
    };
    size_t first = 0;
    for (int n = 0; n < groups; ++n) {
        const uint8_t* group = records + first * esc_rx_results::kRecord;
        const int inGroup = recordsPerGroup[n];
        first += static_cast<size_t>(inGroup);
        // The collection reads its records after a 22-byte head.
        std::vector<uint8_t> results(esc_rx_results::kFirst + static_cast<size_t>(inGroup) * esc_rx_results::kRecord,
                                     0);
        std::copy(group, group + static_cast<size_t>(inGroup) * esc_rx_results::kRecord,
                  results.begin() + esc_rx_results::kFirst);
        const bool single = singleChannel[n] != 0;
        for (int path = 0; path < 8; ++path) {
            if (((pathMask >> path) & 1) == 0)
                continue;
            std::vector<uint8_t> offsets(8 * o::kSize, 0);
            std::vector<uint8_t> lists(8 * rx_channel_list::kSize, 0);
            std::vector<uint8_t> second(8 * o::kSize, 0);
            bool severalModes = false;
            bool found = false;
            CollectRxDVGALNAOffsets(nvModeId, inGroup, path, static_cast<int16_t>(referenceChannel), results.data(),
                                    offsets.data(), lists.data(), second.data(), &severalModes, &found);
            if (!found)
                continue;
            SetTableNVMode(nvModeId);
            ClearRxOffsetColumns(path);
            const uint8_t* rec = offsets.data() + static_cast<size_t>(path) * o::kSize;
            const uint8_t* list = lists.data() + static_cast<size_t>(path) * rx_channel_list::kSize;
            const int channels = Get<int32_t>(list, rx_channel_list::kCount);
            const int lnaCount = Get<int32_t>(rec, o::kLnaCount);
            size_t ref = 0;
            for (size_t c = 0; c < 16; ++c)
                if (nvChannels[c] == referenceChannel) {
                    ref = c;
                    break;
                }
            auto b = [&](size_t k) { return Get<int16_t>(rec, o::Dvga(k, 0)); };
            auto a = [&](size_t k, size_t g) { return Get<int16_t>(rec, o::Lna(k, g, 0)); };
            if (!(channels < 2 && single)) {
                for (size_t k = 0; k < static_cast<size_t>(channels); ++k) {
                    room(11);
                    AppendU16LE(blob, 116);
                    blob.push_back(static_cast<uint8_t>(path));
                    AppendU16LE(blob, nvChannels[k]);
                    blob.push_back(static_cast<uint8_t>(k));
                    blob.push_back(static_cast<uint8_t>((b(k) & 0xFF) - (b(ref) & 0xFF)));
                    for (size_t g = 0; g < 4; ++g)
                        blob.push_back(static_cast<int>(g) < lnaCount
                                           ? static_cast<uint8_t>((a(k, g) & 0xFF) - (a(ref, g) & 0xFF))
                                           : uint8_t{0});
                    m_rxCalChannels.push_back(Get<uint16_t>(list, rx_channel_list::kChannels + 2 * k));
                    ++count;
                }
            }
            const uint16_t candidate = single ? referenceChannel : nvChannels[ref];
            if (candidate == referenceChannel && !(single && ref != 0)) {
                room(16);
                AppendU16LE(blob, 115);
                blob.push_back(static_cast<uint8_t>(path));
                blob.push_back(static_cast<uint8_t>(singleChannel[n]));
                for (size_t g = 0; g < 5; ++g)
                    AppendU16LE(blob, static_cast<int>(g) < lnaCount ? static_cast<uint16_t>(a(ref, g)) : 382);
                AppendU16LE(blob, static_cast<uint16_t>(b(ref)));
                ++count;
            }
        }
    }
    blob[6] = static_cast<uint8_t>(count & 0xFF);
    blob[7] = static_cast<uint8_t>(count >> 8);
    std::vector<uint8_t> scratch(3985, 0);
    SetElementPayload(blob.data(), blob.size(), nvModeId, 238, 0, true, valid, scratch.data());
    return true;
}
