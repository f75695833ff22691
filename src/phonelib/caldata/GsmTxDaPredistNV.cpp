// GSM Tx DA calibration joined with the IQ predistortion tables: the second
// (flat, chain-keyed) consolidated item layout and the tree-NV structure
// handed to the caller's tree writer.
#include <algorithm>
#include <cstring>
#include <vector>

#include "phonelib/caldata/GsmTxDaRecords.h"
#include "phonelib/caldata/TRUX_CalDataManager.h"
#include "phonelib/caldata/TxLinRecords.h"
#include "phonelib/ftm/TRUX_CalDataManager_Exception.h"

namespace detail_GsmTxDaPredistNV {

struct Counts {
    size_t channels, entries, points;
};

Counts Check(const char* name, const uint8_t* input, int n, const uint8_t* daResults, const uint8_t* predist)
{
    const GsmTxDaLayout& L = gsm_tx_da::kPlain;
    if (input == nullptr || daResults == nullptr || predist == nullptr)
        throw new TRUX_CalDataManager_Exception("TRUX_CalDataManager::%s: record is missing", name);
    const int32_t c = txlin_record::Get<int32_t>(input, L.channelCount);
    const int32_t e = txlin_record::Get<int32_t>(input, L.entryCount);
    const uint16_t k = txlin_record::Get<uint16_t>(input, L.pointCount);
    if (c < 0 || c > 3 || e < 0 || e > 8 || k > L.points || n < 0 || n > 3)
        throw new TRUX_CalDataManager_Exception(
            "TRUX_CalDataManager::%s: %d channels, %d gain states, %u points or %d predistortion channels are "
            "outside the record",
            name, c, e, static_cast<unsigned>(k), n);
    return {static_cast<size_t>(c), static_cast<size_t>(e), k};
}

// Entry block of gain-state entry e, channel c: GSM lists after the eight EDGE ones.
const uint8_t* EntryBlock(const uint8_t* daResults, size_t c, size_t e, int modulation)
{
    const GsmTxDaLayout& L = gsm_tx_da::kPlain;
    return daResults + c * L.channelBlock + (modulation == 0 ? L.gsmBase : L.edgeBase) + e * L.entryBlock;
}

// Table value k (0..127) of channel c: AM-AM (table 0) or AM-PM (table 1),
// segment 1 then segment 2.
uint16_t TableValue(const uint8_t* predist, size_t c, int table, size_t k)
{
    const uint8_t* segment =
        predist + c * gsm_tx_da::kPredistChannel + (2 * table + k / 64) * gsm_tx_da::kPredistBlock;
    return txlin_record::Get<uint16_t>(segment, 2 * (k % 64));
}

} // namespace detail_GsmTxDaPredistNV

void TRUX_CalDataManager::GSM_Tx_DA_Predist_Consolidated_NV_V2(int nvModeId, int keyC, const uint8_t* input, int n,
                                                               int secondValue, uint8_t* buffer, bool write,
                                                               const uint8_t* daResults, const uint8_t* predist)
{
    namespace g = gsm_tx_da;
    namespace d = detail_GsmTxDaPredistNV;
    using txlin_record::Get;
    using txlin_record::Put;
    const GsmTxDaLayout& L = g::kPlain;
    const d::Counts counts = d::Check("GSM_Tx_DA_Predist_Consolidated_NV_V2", input, n, daResults, predist);
    if (buffer == nullptr)
        throw new TRUX_CalDataManager_Exception(
            "TRUX_CalDataManager::GSM_Tx_DA_Predist_Consolidated_NV_V2: buffer is missing");
    const uint8_t chain = input[g::kChainByte];
    const auto key = static_cast<uint8_t>(keyC);
    std::vector<uint8_t> payload;
    uint16_t count = 0;
    auto u8 = [&](uint32_t v) { payload.push_back(static_cast<uint8_t>(v)); };
    auto u16 = [&](uint32_t v) {
        u8(v & 0xFF);
        u8((v >> 8) & 0xFF);
    };
    auto open = [&](uint32_t type) {
        u16(type);
        u8(chain);
        u8(key);
        ++count;
    };
    u16(0);
    u16(0);
    open(189);
    u8(static_cast<uint32_t>(counts.channels));
    for (size_t c = 0; c < 3; ++c)
        u16(Get<uint16_t>(input, g::kArfcn + 2 * c));
    if (n > 0) {
        open(190);
        u16(Get<uint16_t>(predist, g::kPredistV));
        u8(static_cast<uint32_t>(secondValue));
    }
    for (size_t e = 0; e < counts.entries; ++e)
        for (int modulation = 0; modulation < 2; ++modulation) {
            const uint8_t* block = d::EntryBlock(daResults, 0, e, modulation);
            open(191);
            u8(static_cast<uint32_t>(modulation));
            u8(Get<uint16_t>(input, L.gainStates + 2 * e));
            u8(static_cast<uint32_t>(counts.points));
            for (size_t k = 0; k < 32; ++k)
                u8(k < counts.points ? block[k] : 0);
        }
    for (size_t c = 0; c < counts.channels; ++c)
        for (size_t e = 0; e < counts.entries; ++e)
            for (int modulation = 0; modulation < 2; ++modulation) {
                const uint8_t* block = d::EntryBlock(daResults, c, e, modulation);
                open(192);
                u8(static_cast<uint32_t>(modulation));
                u8(static_cast<uint32_t>(c));
                u8(Get<uint16_t>(input, L.gainStates + 2 * e));
                for (size_t k = 0; k < 32; ++k)
                    u16(k < counts.points ? Get<uint16_t>(block, L.power + 2 * k) : 0);
            }
    if (n > 0)
        for (size_t c = 0; c < counts.channels; ++c)
            for (int table = 0; table < 2; ++table) {
                open(table == 0 ? 193 : 195);
                u8(static_cast<uint32_t>(table));
                u8(static_cast<uint32_t>(c));
                for (size_t k = 0; k < 128; ++k)
                    u16(d::TableValue(predist, c, table, k));
            }
    Put<uint16_t>(payload.data(), 2, count);
    // The caller reads the verdict and the per-capture lists from the
    // buffer as with the first layout.
    std::memcpy(buffer + g::kConsolidatedWord, predist + g::kPredistWord, 4);
    std::memcpy(buffer + g::kConsolidatedLists, predist + g::kPredistIndexLists, 36);
    std::memcpy(buffer, payload.data(), payload.size());
    SetElementPayload(buffer, payload.size(), nvModeId, 248, 0, true, write, buffer + g::kConsolidatedRecord);
}

void TRUX_CalDataManager::GSM_Tx_DA_Predist_Tree_NV(const uint8_t* input, int n, int secondValue, uint8_t* tree,
                                                    const uint8_t* daResults, const uint8_t* predist)
{
    namespace g = gsm_tx_da;
    namespace d = detail_GsmTxDaPredistNV;
    using txlin_record::Get;
    using txlin_record::Put;
    const GsmTxDaLayout& L = g::kPlain;
    const d::Counts counts = d::Check("GSM_Tx_DA_Predist_Tree_NV", input, n, daResults, predist);
    if (tree == nullptr)
        throw new TRUX_CalDataManager_Exception("TRUX_CalDataManager::GSM_Tx_DA_Predist_Tree_NV: structure is missing");
    std::memset(tree, 0, g::kTreeSize);
    // Byte 0: the structure carries DA data; byte 1: it carries predistortion
    // tables that passed the monotonicity check (W).
    tree[0] = 1;
    tree[1] = static_cast<uint8_t>((n > 0 ? 1 : 0) & Get<uint32_t>(predist, g::kPredistWord));
    tree[3] = static_cast<uint8_t>(counts.channels);
    for (size_t c = 0; c < 3; ++c)
        Put<int32_t>(tree, g::kTreeArfcn + 4 * c, Get<uint16_t>(input, g::kArfcn + 2 * c));
    tree[g::kTreeEntries] = static_cast<uint8_t>(counts.entries);
    for (size_t e = 0; e < counts.entries; ++e)
        for (int modulation = 0; modulation < 2; ++modulation) {
            const uint8_t* block = d::EntryBlock(daResults, 0, e, modulation);
            uint8_t* entry = tree + (modulation == 0 ? g::kTreeGsmRgi : g::kTreeEdgeRgi) + 35 * e;
            entry[0] = static_cast<uint8_t>(Get<uint16_t>(input, L.gainStates + 2 * e));
            bool identity = true;
            for (size_t k = 0; k < counts.points; ++k) {
                entry[3 + k] = block[k];
                identity = identity && block[k] == k;
            }
            entry[1] = identity ? 1 : 0;
            entry[2] = static_cast<uint8_t>(counts.points);
            for (size_t c = 0; c < counts.channels; ++c) {
                const uint8_t* powers = d::EntryBlock(daResults, c, e, modulation) + L.power;
                const size_t at = (modulation == 0 ? g::kTreeGsmPower : g::kTreeEdgePower) + 2 * 32 * (3 * e + c);
                std::memcpy(tree + at, powers, 2 * counts.points);
            }
        }
    if (n > 0) {
        Put<uint16_t>(tree, g::kTreeV, Get<uint16_t>(predist, g::kPredistV));
        tree[g::kTreeSecond] = static_cast<uint8_t>(secondValue);
        for (size_t c = 0; c < counts.channels; ++c)
            for (size_t k = 0; k < 128; ++k) {
                Put<uint16_t>(tree, g::kTreeAmam + 2 * (128 * c + k), d::TableValue(predist, c, 0, k));
                Put<uint16_t>(tree, g::kTreeAmpm + 2 * (128 * c + k), d::TableValue(predist, c, 1, k));
            }
        for (size_t list = 0; list < 3; ++list)
            std::memcpy(tree + g::kTreeLists + 12 * list, predist + g::kPredistIndexLists + 12 * list,
                        4 * static_cast<size_t>(n));
    }
    const uint16_t extra = Get<uint16_t>(input, L.extra);
    tree[g::kTreeExtraFlag] = extra != 0 ? 1 : 0;
    if (extra != 0)
        Put<uint16_t>(tree, g::kTreeExtra, extra);
}
