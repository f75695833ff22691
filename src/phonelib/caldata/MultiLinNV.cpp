// The Tx multi-linearizer structure of a complete Tx/Rx calibration: the
// channel list, per-PA frequency compensation and range lists, and the
// linearizer tables sorted by key.
#include <algorithm>
#include <array>
#include <cstring>
#include <map>
#include <vector>

#include "phonelib/caldata/TRUX_CalDataManager.h"
#include "phonelib/caldata/TxLinRecords.h"
#include "phonelib/ftm/TRUX_CalDataManager_Exception.h"

namespace detail_MultiLinNV {

constexpr size_t kTxRecord = 98;
constexpr size_t kMeasurement = 422;
constexpr size_t kPaBlocks = 40;
constexpr size_t kPaBlock = 288;
constexpr size_t kTables = 1192;
constexpr size_t kTable = 514;
constexpr size_t kRecordAt = 99880;
constexpr size_t kRangeLists[3] = {144, 192, 240};

struct Point {
    uint16_t power;
    int32_t value;
};
using Points = std::vector<std::pair<uint16_t, Point>>;

// Upper channel bound of a range entry of the version-1 build.
uint16_t UpperBound(int nvModeId)
{
    return static_cast<uint16_t>(nvModeId == 100 ? 799 : nvModeId == 101 ? 1199 : 30000);
}

// A table's points in ascending key order (a repeated key keeps the later
// point), then unused entries up to 64.
void WriteSortedTable(uint8_t* table, const Points& points)
{
    using txlin_record::Put;
    std::map<uint16_t, Point> sorted;
    for (const auto& [key, point] : points)
        sorted[key] = point;
    size_t n = 0;
    for (const auto& [key, point] : sorted) {
        Put<uint16_t>(table, 2 + 2 * n, key);
        Put<uint16_t>(table, 130 + 2 * n, point.power);
        Put<int32_t>(table, 258 + 4 * n, point.value);
        ++n;
    }
    for (; n < 64; ++n) {
        Put<uint16_t>(table, 2 + 2 * n, 0xFFFF);
        Put<uint16_t>(table, 130 + 2 * n, 0x7FFF);
        Put<int32_t>(table, 258 + 4 * n, 0x0000FFFF);
    }
}

// Frequency-compensation entries (18 bytes: 16 offsets, uint16 key) cleared
// to unused, and 3-byte range entries {0xFFFF, 0xFF}.
void InitPaBlock(uint8_t* block)
{
    using txlin_record::Put;
    for (size_t m = 0; m < 8; ++m) {
        std::memset(block + 18 * m, 0, 16);
        Put<uint16_t>(block, 18 * m + 16, 0xFFFF);
    }
    for (size_t list : kRangeLists)
        for (size_t e = 0; e < 16; ++e) {
            Put<uint16_t>(block, list + 3 * e, 0xFFFF);
            block[list + 3 * e + 2] = 0xFF;
        }
}

} // namespace detail_MultiLinNV

bool TRUX_CalDataManager::CompleteV2V3TxRxCal(int nvModeId, const uint8_t* txRecords, const uint8_t* measurements,
                                              uint8_t* buffer, int count, const int32_t* paValues,
                                              const int32_t* channels, int paCount)
{
    namespace d = detail_MultiLinNV;
    using txlin_record::Get;
    using txlin_record::Put;
    if (buffer == nullptr || channels == nullptr || count < 0 || (count > 0 && (txRecords == nullptr ||
                                                                                measurements == nullptr)) ||
        paCount < 0 || paCount > 4 || (paCount > 0 && paValues == nullptr))
        throw new TRUX_CalDataManager_Exception("TRUX_CalDataManager::CompleteV2V3TxRxCal: record is missing or %d PA "
                                            "indexes are outside 0 to 4",
                                            paCount);
    const uint16_t bound = d::UpperBound(nvModeId);
    for (size_t c = 0; c < 16; ++c)
        Put<uint16_t>(buffer, 8 + 2 * c, static_cast<uint16_t>(channels[c] & 0xFFFF));
    for (size_t p = 0; p < 4; ++p)
        d::InitPaBlock(buffer + d::kPaBlocks + d::kPaBlock * p);
    int tables = 0;
    int linearizerTable[4] = {-1, -1, -1, -1};
    int stateTable[4] = {-1, -1, -1, -1};
    std::vector<d::Points> points(8);
    for (size_t r = 0; r < static_cast<size_t>(count); ++r) {
        const uint8_t* tx = txRecords + r * d::kTxRecord;
        const uint16_t type = Get<uint16_t>(tx, 17);
        const uint8_t pa = tx[22];
        if (pa > 3 || (type != 1 && type != 2))
            continue;
        uint8_t* block = buffer + d::kPaBlocks + d::kPaBlock * pa;
        if (type == 1) {
            if (linearizerTable[pa] < 0)
                linearizerTable[pa] = tables++;
            auto& list = points[static_cast<size_t>(linearizerTable[pa])];
            if (list.size() >= 64)
                continue;
            for (size_t range : d::kRangeLists) {
                Put<uint16_t>(block, range, bound);
                block[range + 2] = static_cast<uint8_t>(linearizerTable[pa]);
                Put<uint16_t>(block, range + 3, 0xFFFF);
            }
            Put<uint16_t>(buffer, d::kTables + d::kTable * static_cast<size_t>(linearizerTable[pa]),
                          Get<uint16_t>(tx, 10));
            list.emplace_back(tx[23], d::Point{Get<uint16_t>(measurements + r * d::kMeasurement, 388),
                                               Get<int32_t>(tx, 24)});
        } else {
            if (stateTable[pa] < 0)
                stateTable[pa] = tables++;
            Put<uint16_t>(block, d::kRangeLists[0], bound);
            block[d::kRangeLists[0] + 2] =
                linearizerTable[pa] < 0 ? uint8_t{0xFF} : static_cast<uint8_t>(linearizerTable[pa]);
        }
    }
    for (size_t p = 0; p < static_cast<size_t>(paCount); ++p) {
        uint8_t* block = buffer + d::kPaBlocks + d::kPaBlock * p;
        for (size_t c = 0; c < 16; ++c)
            block[c] = static_cast<uint8_t>(paValues[16 * p + c] & 0xFF);
        Put<uint16_t>(block, 16, 0x0080);
        Put<uint16_t>(block, 18 + 16, 0xFFFF);
    }
    Put<uint16_t>(buffer, d::kTables + d::kTable * static_cast<size_t>(tables), 0xFFFF);
    // Each table in ascending key order; a repeated key keeps the later point.
    for (size_t t = 0; t < static_cast<size_t>(tables); ++t)
        d::WriteSortedTable(buffer + d::kTables + d::kTable * t, points[t]);
    const size_t size = d::kTables + d::kTable * static_cast<size_t>(tables);
    SetElementPayload(buffer, size, nvModeId, 222, 0, true, true, buffer + d::kRecordAt);
    return true;
}

namespace detail_MultiLinNV {

// Calibration configuration of the complete builds (uint16 words).
struct Config {
    const uint16_t* w;
    uint16_t ReferenceChannel(size_t p) const { return w[p]; }
    uint16_t Channel(size_t c) const { return w[4 + c]; }
    uint16_t ExpectedKey(size_t p, size_t m) const { return w[20 + 8 * p + m]; }
    uint16_t EntryKey(size_t p, size_t m) const { return w[84 + 8 * p + m]; }
    uint16_t UpperBoundChannel(size_t p, size_t list, size_t i) const { return w[116 + 64 * p + 16 * list + i]; }
    uint16_t ListChannel(size_t p, size_t list, size_t i) const { return w[372 + 64 * p + 16 * list + i]; }
    // Position of a channel in the channel list (-1: not there).
    int ChannelIndex(uint16_t channel) const
    {
        for (size_t c = 0; c < 16; ++c)
            if (Channel(c) == channel)
                return static_cast<int>(c);
        return -1;
    }
    int ListIndex(size_t p, size_t list, uint16_t channel) const
    {
        for (size_t i = 0; i < 16; ++i)
            if (ListChannel(p, list, i) == channel)
                return static_cast<int>(i);
        return -1;
    }
};

// One Tx record with its measurement.
struct TxPoint {
    uint16_t type;
    uint8_t pa;
    uint8_t key;
    uint16_t channel;
    int32_t value;
    int16_t power;
    const uint8_t* measurement;
};

TxPoint ReadPoint(const uint8_t* txRecords, const uint8_t* measurements, size_t r)
{
    using txlin_record::Get;
    const uint8_t* tx = txRecords + r * kTxRecord;
    const uint8_t* m = measurements + r * kMeasurement;
    return {Get<uint16_t>(tx, 17), tx[22], tx[23], Get<uint16_t>(tx, 10), Get<int32_t>(tx, 24), Get<int16_t>(m, 388), m};
}

void CheckInputs(const char* method, const uint8_t* txRecords, const uint8_t* measurements, const uint8_t* buffer, int count,
                 const uint16_t* config)
{
    if (buffer == nullptr || config == nullptr || count < 0 || (count > 0 && (txRecords == nullptr || measurements == nullptr)))
        throw new TRUX_CalDataManager_Exception("TRUX_CalDataManager::%s: a record is missing or the record count %d is negative", method,
                                                count);
}

// Frequency-compensation offsets from the measured powers P and the
// correction table S, PA index 3 down to 0.
void FrequencyCompensation(uint8_t* buffer, const Config& cfg, const int32_t (&power)[4][8][16], const int32_t (&correction)[4][16])
{
    int8_t offsets[4][8][16] = {};
    for (int p = 3; p >= 0; --p) {
        uint8_t* block = buffer + kPaBlocks + kPaBlock * static_cast<size_t>(p);
        for (size_t m = 0; m < 8; ++m) {
            if (txlin_record::Get<uint16_t>(block, 18 * m + 16) == 0xFFFF)
                continue;
            const int ref = cfg.ChannelIndex(cfg.ReferenceChannel(static_cast<size_t>(p)));
            if (ref < 0)
                throw new TRUX_CalDataManager_Exception(
                    "TRUX_CalDataManager::CompleteTxRxCal: reference channel %d of PA index %d is not in the channel list",
                    cfg.ReferenceChannel(static_cast<size_t>(p)), p);
            const auto& P = power[p][m];
            for (size_t c = 0; c < 16; ++c) {
                int32_t offset = (P[c] - P[ref]) / 10;
                if (p < 3 && correction[p][c] != 0)
                    offset = offsets[p + 1][m][c] + (P[c] - P[ref]) / 10 - (correction[p][c] - correction[p][ref]) / 10;
                offsets[p][m][c] = static_cast<int8_t>(offset);
                block[18 * m + c] = static_cast<uint8_t>(offsets[p][m][c]);
            }
        }
    }
}

// The used frequency-compensation entries of a PA block in ascending key
// order from the first entry on; the entries after them are cleared.
void SortCompensationEntries(uint8_t* block)
{
    std::vector<std::array<uint8_t, 18>> used;
    for (size_t m = 0; m < 8; ++m) {
        if (txlin_record::Get<uint16_t>(block, 18 * m + 16) == 0xFFFF)
            continue;
        std::array<uint8_t, 18> e;
        std::memcpy(e.data(), block + 18 * m, 18);
        used.push_back(e);
    }
    std::stable_sort(used.begin(), used.end(), [](const auto& a, const auto& b) {
        return txlin_record::Get<uint16_t>(a.data(), 16) < txlin_record::Get<uint16_t>(b.data(), 16);
    });
    for (size_t m = 0; m < 8; ++m) {
        if (m < used.size()) {
            std::memcpy(block + 18 * m, used[m].data(), 18);
        } else {
            std::memset(block + 18 * m, 0, 16);
            txlin_record::Put<uint16_t>(block, 18 * m + 16, 0xFFFF);
        }
    }
}

} // namespace detail_MultiLinNV

bool TRUX_CalDataManager::CompleteTxRxCal(int nvModeId, const uint8_t* txRecords, const uint8_t* measurements, uint8_t* buffer,
                                          int count, const uint16_t* config, int16_t* status, uint16_t nvState, bool write)
{
    namespace d = detail_MultiLinNV;
    using txlin_record::Put;
    d::CheckInputs("CompleteTxRxCal", txRecords, measurements, buffer, count, config);
    if (status != nullptr)
        *status = 0;
    const d::Config cfg{config};
    for (size_t c = 0; c < 16; ++c)
        Put<uint16_t>(buffer, 8 + 2 * c, cfg.Channel(c));
    // 192 blocks from offset 40, as many as there can be tables (4 PA
    // indexes x 3 record types x 16 channels); the tables are written over
    // the blocks after the fourth.
    for (size_t b = 0; b < 192; ++b)
        d::InitPaBlock(buffer + d::kPaBlocks + d::kPaBlock * b);

    std::map<std::array<size_t, 3>, size_t> tableOf;  // (PA index, record type - 1, channel position)
    std::vector<d::Points> points;
    std::vector<uint16_t> tableChannel;
    int32_t power[4][8][16] = {};
    int32_t correction[4][16] = {};
    for (size_t r = 0; r < static_cast<size_t>(count); ++r) {
        const d::TxPoint pt = d::ReadPoint(txRecords, measurements, r);
        if (pt.pa > 3)
            continue;  // 0xFF: skipped
        const size_t p = pt.pa;
        uint8_t* block = buffer + d::kPaBlocks + d::kPaBlock * p;
        if (pt.type >= 1 && pt.type <= 3) {
            const size_t list = pt.type - 1u;
            const int i = cfg.ListIndex(p, list, pt.channel);
            if (i < 0)
                continue;  // not a channel of this record type's list
            const auto [it, fresh] = tableOf.try_emplace({p, list, static_cast<size_t>(i)}, points.size());
            if (fresh) {
                points.emplace_back();
                tableChannel.push_back(pt.channel);
            }
            const size_t t = it->second;
            tableChannel[t] = pt.channel;
            if (points[t].size() < 64)
                points[t].emplace_back(pt.key, d::Point{static_cast<uint16_t>(pt.power), pt.value});
            const size_t entry = d::kRangeLists[list] + 3 * static_cast<size_t>(i);
            Put<uint16_t>(block, entry, cfg.UpperBoundChannel(p, list, static_cast<size_t>(i)));
            block[entry + 2] = static_cast<uint8_t>(t);
        } else if (pt.type == 4) {
            const int c = cfg.ChannelIndex(pt.channel);
            for (size_t m = 0; m < 8 && c >= 0; ++m) {
                if (cfg.ExpectedKey(p, m) != pt.key)
                    continue;
                power[p][m][c] = pt.power;
                Put<uint16_t>(block, 18 * m + 16, cfg.EntryKey(p, m));
                break;
            }
        } else if (pt.type == 6) {
            const int c = cfg.ChannelIndex(pt.channel);
            for (size_t k = p; k >= 1 && c >= 0; --k)
                correction[k][c] += pt.value;
        }
    }
    d::FrequencyCompensation(buffer, cfg, power, correction);
    for (size_t p = 0; p < 4; ++p)
        d::SortCompensationEntries(buffer + d::kPaBlocks + d::kPaBlock * p);

    const size_t tables = points.size();
    for (size_t t = 0; t < tables; ++t) {
        uint8_t* table = buffer + d::kTables + d::kTable * t;
        Put<uint16_t>(table, 0, tableChannel[t]);
        d::WriteSortedTable(table, points[t]);
    }
    if (tables < 192)
        Put<uint16_t>(buffer, d::kTables + d::kTable * tables, 0xFFFF);
    SetElementPayload(buffer, d::kTables + d::kTable * tables, nvModeId, 222, nvState, true, write, buffer + d::kRecordAt);
    if (status != nullptr)
        *status = static_cast<int16_t>(tables);
    return true;
}

bool TRUX_CalDataManager::CompleteTxRxCalRev2(int nvModeId, const uint8_t* txRecords, const uint8_t* measurements, uint8_t* buffer,
                                              int count, const uint16_t* config, int16_t* status, int16_t* secondStatus,
                                              uint16_t nvState, bool write)
{
    namespace d = detail_MultiLinNV;
    using txlin_record::Put;
    constexpr size_t kBlocks = 40, kBlock = 544, kFirstList = 288, kSecondList = 416, kDefault = 480;
    constexpr size_t kTables = 2216, kExtensions = 100904, kExtensionTable = 2048, kRecordAt = 166440, kDpdTables = 32;
    d::CheckInputs("CompleteTxRxCalRev2", txRecords, measurements, buffer, count, config);
    if (status != nullptr)
        *status = 0;
    if (secondStatus != nullptr)
        *secondStatus = 0;
    const d::Config cfg{config};

    // Tables by (PA index, channel position) in order of first sight; the
    // extension area holds 32 of them.
    std::map<std::pair<size_t, size_t>, size_t> tableOf;
    for (size_t r = 0; r < static_cast<size_t>(count); ++r) {
        const d::TxPoint pt = d::ReadPoint(txRecords, measurements, r);
        if (pt.type != 1 || pt.pa > 3)
            continue;
        const int i = cfg.ListIndex(pt.pa, 0, pt.channel);
        if (i >= 0)
            tableOf.try_emplace({pt.pa, static_cast<size_t>(i)}, tableOf.size());
    }
    if (tableOf.size() > kDpdTables)
        throw new TRUX_CalDataManager_Exception(
            "TRUX_CalDataManager::CompleteTxRxCalRev2: %d linearizer tables, the extension area holds %d", static_cast<int>(tableOf.size()),
            static_cast<int>(kDpdTables));

    for (size_t c = 0; c < 16; ++c)
        Put<uint16_t>(buffer, 8 + 2 * c, cfg.Channel(c));
    for (size_t p = 0; p < 4; ++p) {
        uint8_t* block = buffer + kBlocks + kBlock * p;
        for (size_t m = 0; m < 16; ++m) {  // both sweeps' compensation entries: unused
            std::memset(block + 18 * m, 0, 16);
            Put<uint16_t>(block, 18 * m + 16, 0xFFFF);
        }
        for (size_t e = kFirstList; e < kBlock; e += 4) {
            Put<uint16_t>(block, e, 0xFFFF);
            block[e + 2] = 0xFF;
            block[e + 3] = 0xFF;
        }
    }
    std::vector<size_t> used(tableOf.size(), 0);
    for (size_t t = 0; t < tableOf.size(); ++t)
        d::WriteSortedTable(buffer + kTables + d::kTable * t, {});
    for (size_t r = 0; r < static_cast<size_t>(count); ++r) {
        const d::TxPoint pt = d::ReadPoint(txRecords, measurements, r);
        if (pt.type != 1 || pt.pa > 3)
            continue;
        const size_t p = pt.pa;
        const int found = cfg.ListIndex(p, 0, pt.channel);
        if (found < 0)
            continue;
        const size_t i = static_cast<size_t>(found);
        const size_t t = tableOf.at({p, i});
        uint8_t* table = buffer + kTables + d::kTable * t;
        Put<uint16_t>(table, 0, pt.channel);
        const size_t n = used[t];
        if (n < 64) {
            Put<uint16_t>(table, 2 + 2 * n, pt.key);
            Put<uint16_t>(table, 130 + 2 * n, static_cast<uint16_t>(pt.power));
            Put<int32_t>(table, 258 + 4 * n, pt.value);
            if (n + 1 < 64)
                Put<uint16_t>(table, 2 + 2 * (n + 1), 0xFFFF);
            std::memcpy(buffer + kExtensions + kExtensionTable * t + 32 * n, pt.measurement + 390, 32);
            ++used[t];
        }
        uint8_t* block = buffer + kBlocks + kBlock * p;
        Put<uint16_t>(block, kFirstList + 4 * i, cfg.UpperBoundChannel(p, 0, i));
        block[kFirstList + 4 * i + 2] = static_cast<uint8_t>(t);
        if (block[kSecondList + 4 * i + 2] == 0xFF) {
            Put<uint16_t>(block, kSecondList + 4 * i, cfg.UpperBoundChannel(p, 2, i));
            block[kSecondList + 4 * i + 2] = static_cast<uint8_t>(t);
        }
        if (block[kDefault + 2] == 0xFF) {
            Put<uint16_t>(block, kDefault, cfg.UpperBoundChannel(p, 3, 0));
            block[kDefault + 2] = static_cast<uint8_t>(t);
        }
    }
    const size_t tables = tableOf.size();
    SetElementPayload(buffer, kExtensions + kExtensionTable * tables, nvModeId, 223, nvState, true, write, buffer + kRecordAt);
    if (status != nullptr)
        *status = static_cast<int16_t>(tables);
    return true;
}
