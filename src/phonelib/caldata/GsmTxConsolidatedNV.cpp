// The consolidated GSM Tx calibration item: blocks of typed records, one
// block per key, the block of the key being regenerated replaced.
#include <algorithm>
#include <cstring>
#include <vector>

#include "phonelib/caldata/GsmTxDaRecords.h"
#include "phonelib/caldata/TRUX_CalDataManager.h"
#include "phonelib/caldata/TxLinRecords.h"
#include "phonelib/common/CTRUX_Exception.h"
#include "phonelib/ftm/TRUX_CalDataManager_Exception.h"

namespace detail_GsmTxConsolidatedNV {

size_t RecordSize(uint16_t type)
{
    switch (type) {
    case 206: case 235: return 5;
    case 234: return 9;
    case 236: return 37;
    case 237: return 69;
    case 238: case 240: return 260;
    case 262: return 4;
    default: return 0;
    }
}

} // namespace detail_GsmTxConsolidatedNV

size_t TRUX_CalDataManager::CopyConsolidatedNVWithoutBlock(int nvModeId, const uint8_t key[3], uint8_t* buffer,
                                                           size_t capacity)
{
    using txlin_record::Get;
    using txlin_record::Put;
    std::vector<uint8_t> staged(786432);
    uint32_t length = static_cast<uint32_t>(staged.size());
    if (!GetElementPayload(staged.data(), &length, nvModeId, 248, 0) || length < 4)
        length = 0;
    if (length == 0) {
        Put<uint16_t>(buffer, 0, 0);
        Put<uint16_t>(buffer, 2, 0);
        return 4;
    }
    const uint16_t count = Get<uint16_t>(staged.data(), 2);
    size_t out = 4;
    size_t at = 4;
    uint16_t kept = 0;
    bool dropping = false;
    for (uint16_t r = 0; r < count && at + 2 <= length; ++r) {
        const uint16_t type = Get<uint16_t>(staged.data(), at);
        const size_t size = detail_GsmTxConsolidatedNV::RecordSize(type);
        if (size == 0)
            throw CTRUX_Exception("GENERAL_EXCEPTION", "Unknown Variant Type seen in NV copying", "", -1);
        if (at + size > length)
            break;
        if (type == 206)
            dropping = std::equal(key, key + 3, staged.data() + at + 2);
        if (!dropping) {
            if (out + size > capacity)
                throw new TRUX_CalDataManager_Exception("TRUX_CalDataManager: the consolidated GSM Tx item does not fit "
                                                    "the buffer");
            std::memcpy(buffer + out, staged.data() + at, size);
            out += size;
            ++kept;
        }
        at += size;
    }
    std::memcpy(buffer, staged.data(), 2);
    Put<uint16_t>(buffer, 2, kept);
    return out;
}

void TRUX_CalDataManager::GSM_Tx_Consolidated_NV(int nvModeId, int keyB, int keyC, const uint8_t* input, int n,
                                                 int secondValue, uint8_t* buffer, bool write,
                                                 const uint8_t* daResults, const uint8_t* predist)
{
    namespace g = gsm_tx_da;
    using txlin_record::Get;
    using txlin_record::Put;
    const GsmTxDaLayout& L = g::kPlain;
    if (input == nullptr || buffer == nullptr || daResults == nullptr || (n > 0 && predist == nullptr))
        throw new TRUX_CalDataManager_Exception("TRUX_CalDataManager::GSM_Tx_Consolidated_NV: record is missing");
    const int32_t channels = Get<int32_t>(input, L.channelCount);
    const int32_t entries = Get<int32_t>(input, L.entryCount);
    const uint16_t points = Get<uint16_t>(input, L.pointCount);
    if (channels < 0 || channels > 3 || entries < 0 || entries > 8 || points > 32)
        throw new TRUX_CalDataManager_Exception("TRUX_CalDataManager::GSM_Tx_Consolidated_NV: counts outside the record");
    if (predist != nullptr) {
        std::memcpy(buffer + g::kConsolidatedWord, predist + g::kPredistWord, 4);
        std::memcpy(buffer + g::kConsolidatedLists, predist + g::kPredistIndexLists, 36);
    }
    std::memset(buffer, 0, 4);
    const uint8_t key[3] = {input[g::kBlockKey], static_cast<uint8_t>(keyC), static_cast<uint8_t>(keyB)};
    size_t at = CopyConsolidatedNVWithoutBlock(nvModeId, key, buffer, g::kConsolidatedLists);
    uint16_t count = Get<uint16_t>(buffer, 2);
    std::vector<uint8_t> block;
    auto u8 = [&](uint32_t v) { block.push_back(static_cast<uint8_t>(v)); };
    auto u16 = [&](uint32_t v) {
        u8(v & 0xFF);
        u8((v >> 8) & 0xFF);
    };
    u16(206);
    u8(key[0]);
    u8(key[1]);
    u8(key[2]);
    ++count;
    u16(234);
    u8(static_cast<uint32_t>(channels));
    for (size_t c = 0; c < 3; ++c)
        u16(Get<uint16_t>(input, g::kArfcn + 2 * c));
    ++count;
    if (n > 0) {
        u16(235);
        u16(static_cast<uint16_t>(Get<int16_t>(predist, g::kPredistV)));
        u8(static_cast<uint32_t>(secondValue));
        ++count;
    }
    for (size_t e = 0; e < static_cast<size_t>(std::min(entries, 8)); ++e)
        for (int modulation = 0; modulation < 2; ++modulation) {
            const uint8_t* eb = daResults + (modulation == 0 ? L.gsmBase : L.edgeBase) + e * L.entryBlock;
            u16(236);
            u8(static_cast<uint32_t>(modulation));
            u8(Get<uint16_t>(input, L.gainStates + 2 * e));
            u8(points);
            for (size_t k = 0; k < 32; ++k)
                u8(k < points ? eb[k] : 0);
            ++count;
        }
    for (size_t c = 0; c < static_cast<size_t>(channels); ++c)
        for (size_t e = 0; e < static_cast<size_t>(entries); ++e)
            for (int modulation = 0; modulation < 2; ++modulation) {
                const uint8_t* eb =
                    daResults + c * L.channelBlock + (modulation == 0 ? L.gsmBase : L.edgeBase) + e * L.entryBlock;
                u16(237);
                u8(static_cast<uint32_t>(modulation));
                u8(static_cast<uint32_t>(c));
                u8(Get<uint16_t>(input, L.gainStates + 2 * e));
                for (size_t k = 0; k < 32; ++k)
                    u16(k < points ? Get<uint16_t>(eb, L.power + 2 * k) : 0);
                ++count;
            }
    if (n > 0)
        for (size_t c = 0; c < static_cast<size_t>(channels); ++c)
            for (int table = 0; table < 2; ++table) {
                // AM-AM: segments 1 and 2; AM-PM: segments 3 and 4.
                u16(table == 0 ? 238 : 240);
                u8(static_cast<uint32_t>(table));
                u8(static_cast<uint32_t>(c));
                for (size_t segment = 0; segment < 2; ++segment) {
                    const uint8_t* values =
                        predist + c * g::kPredistChannel + (2 * table + segment) * g::kPredistBlock;
                    for (size_t k = 0; k < 64; ++k)
                        u16(Get<uint16_t>(values, 2 * k));
                }
                ++count;
            }
    const uint16_t extra = Get<uint16_t>(input, L.extra);
    if (extra != 0) {
        u16(262);
        u16(extra);
        ++count;
    }
    if (at + block.size() > g::kConsolidatedLists)
        throw new TRUX_CalDataManager_Exception("TRUX_CalDataManager: the consolidated GSM Tx item does not fit the buffer");
    std::memcpy(buffer + at, block.data(), block.size());
    at += block.size();
    Put<uint16_t>(buffer, 2, count);
    SetElementPayload(buffer, at, nvModeId, 248, 0, true, write, buffer + g::kConsolidatedRecord);
}
