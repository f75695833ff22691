#pragma once
// Internal device calibration results (data-opcode result type 12): one
// record per IDC entry, its kind the entry's data type (21 is recorded as
// 7). Typed: scalar fields as received, nested groups of items with their
// sub-entries, rows and value pairs.
#include <array>
#include <cstdint>
#include <vector>

class DataLogFileHandler;
class SweepStreamReader;
struct RfCalResults;

struct IdcRow {  // data types 8 and 14
    uint16_t a = 0;
    uint32_t b = 0;
    uint16_t extra = 0;  // data type 14 only
    std::vector<std::array<uint32_t, 2>> pairs;
};
struct IdcSubEntry {
    uint8_t a = 0;
    uint32_t b = 0;
    std::vector<std::array<int32_t, 2>> pairs;  // int32 pairs, or int16 pairs widened (15, 16, 17)
    uint16_t trailing = 0;                      // data types 11 and 22
    std::vector<IdcRow> rows;                   // data types 8 and 14
    std::array<uint8_t, 13> fields{};           // data types 7 and 21: the 13-byte sub-entry as received
};
struct IdcItem {
    uint8_t a = 0;
    uint32_t b = 0;
    uint8_t c = 0;   // data types 3 and 22: the byte after b
    uint16_t d = 0;  // data types 3 and 22: the uint16 before the sub-count
    std::vector<IdcSubEntry> subEntries;
    std::vector<std::array<int32_t, 2>> pairs;  // data types 13 and 19
    uint32_t trailing = 0;                      // data types 3, 5, 7, 11, 21, 22
    std::array<uint8_t, 11> fields{};           // data type 6: the 11 bytes after b
};
struct IdcPoint {  // data type 20
    int16_t v = 0;  // received byte - 400
    int16_t value = 0;
};
struct IdcResult {
    int32_t kind = 0;
    std::vector<uint32_t> values;  // data types 0, 1, 2: the fields in order
    uint8_t groupCount = 0;
    uint8_t itemCount = 0;  // the item count of the last group
    std::vector<IdcItem> items;  // at [group x 5 + item]
    // Data type 20: [item][sub-entry][row] point lists.
    std::vector<std::vector<std::vector<std::vector<IdcPoint>>>> points;
};

// itemCount IDC entries, each into the next record of the results object.
void ParseIdcResults(DataLogFileHandler& log, RfCalResults& results, int segment, SweepStreamReader& rd, uint16_t itemCount);
