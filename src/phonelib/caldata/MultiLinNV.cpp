// The Tx multi-linearizer structure of a complete Tx/Rx calibration: the
// channel list, per-PA frequency compensation and range lists, and the
// linearizer tables sorted by key.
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
    const uint16_t bound = static_cast<uint16_t>(nvModeId == 100 ? 799 : nvModeId == 101 ? 1199 : 30000);
    for (size_t c = 0; c < 16; ++c)
        Put<uint16_t>(buffer, 8 + 2 * c, static_cast<uint16_t>(channels[c] & 0xFFFF));
    for (size_t p = 0; p < 4; ++p) {
        uint8_t* block = buffer + d::kPaBlocks + d::kPaBlock * p;
        for (size_t m = 0; m < 8; ++m) {
            std::memset(block + 18 * m, 0, 16);
            Put<uint16_t>(block, 18 * m + 16, 0xFFFF);
        }
        for (size_t list : d::kRangeLists)
            for (size_t e = 0; e < 16; ++e) {
                Put<uint16_t>(block, list + 3 * e, 0xFFFF);
                block[list + 3 * e + 2] = 0xFF;
            }
    }
    int tables = 0;
    int linearizerTable[4] = {-1, -1, -1, -1};
    int stateTable[4] = {-1, -1, -1, -1};
    std::vector<std::vector<std::pair<uint16_t, d::Point>>> points(8);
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
    for (size_t t = 0; t < static_cast<size_t>(tables); ++t) {
        std::map<uint16_t, d::Point> sorted;
        for (const auto& [key, point] : points[t])
            sorted[key] = point;
        uint8_t* table = buffer + d::kTables + d::kTable * t;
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
    const size_t size = d::kTables + d::kTable * static_cast<size_t>(tables);
    SetElementPayload(buffer, size, nvModeId, 222, 0, true, true, buffer + d::kRecordAt);
    return true;
}
