#pragma once
// Gain tables (data-opcode result types 1 and 14) and the itemised tables
// of result types 2 and 6, as the phone returns them in the data-opcode
// result list of data result action 12. Typed records; the item headers
// are kept as received (their fields are read by position).
#include <array>
#include <cstdint>
#include <vector>

class DataLogFileHandler;
class SweepStreamReader;
struct RfCalResults;

// Result types 1 and 14: one gain table per item.
struct GainTable {
    uint16_t value = 0;
    std::vector<uint32_t> first;   // the A values
    std::vector<uint32_t> second;  // the C values (only when B is nonzero)
    uint8_t bEntries = 0;          // B
    uint16_t mask = 0;             // M, bits 0 to 11
    uint16_t maskValue = 0;
    // [bit][a]: one value per set bit of M (lowest first) for each A value.
    std::array<std::vector<int16_t>, 12> byFirst;
    // Per B entry: its leading value and [bit][c] for each C value.
    std::vector<int16_t> entryValues;
    std::vector<std::array<std::vector<int16_t>, 12>> byEntry;
};
struct GainTableItem {
    std::array<uint8_t, 24> header{};  // long form 24 bytes, short form the first 9
    uint8_t shortHeader = 0;
    uint32_t cleared = 0;  // cleared when a table arrives
    uint8_t tablePresent = 0;
    GainTable table;
};

// Result type 2 (the FBRx gain results): items with a nested table of
// groups (FBRx modes), rows (channels) and points (gain states) in one of
// two point forms. Form A carries a gain state's results, form B its DC
// values; an item keeps the last table of each form, so a phone may send
// both.
struct Itemised2Row {
    uint32_t value = 0;
    std::vector<std::array<uint8_t, 23>> points;  // form A: 23 bytes, form B: the 5 used bytes
};
struct Itemised2Group {
    uint8_t value = 0;
    std::vector<Itemised2Row> rows;
};
struct Itemised2Item {
    std::array<uint8_t, 26> header{};  // long form 26 bytes, short form 11
    uint8_t shortHeader = 0;
    uint8_t tableForm = 0;   // 0: form A (data type 2), 1: form B (data type 4)
    uint32_t formAFlag = 0;  // 1 once a form-A table arrived
    std::vector<Itemised2Group> groups;       // the form-A table
    std::vector<Itemised2Group> formBGroups;  // the form-B table
};

// Result type 6: items with a table of value triples, keyed slots and a field.
struct Itemised6Entry {  // per row and sub-entry
    uint8_t a = 0, b = 0;
    std::array<std::vector<int16_t>, 3> arrays;  // three arrays of n values
};
struct Itemised6Group {
    uint32_t value = 0;
    uint8_t rows = 0, subCount = 0;
    std::vector<Itemised6Entry> entries;  // rows x subCount, row-major
};
struct Itemised6Slot {
    uint32_t key = 0;  // 0: free
    uint8_t a = 0;
    uint16_t b = 0, c = 0, d = 0;
    std::vector<uint8_t> first, second;  // 9692 bytes each
};
struct Itemised6Item {
    static constexpr unsigned kSlots = 3;
    std::array<uint8_t, 25> header{};
    std::vector<Itemised6Group> groups;
    uint8_t slotHead = 0;  // data type 3: uint8, uint16
    uint16_t slotValue = 0;
    std::array<Itemised6Slot, kSlots> slots;
    uint16_t field = 0;  // data type 4
};

// Parsers of one result body (itemCount entries of {uint16 data type,
// uint16 size, data}); they raise SweepStreamShortError on a short stream.
void ParseGainTables(DataLogFileHandler& log, RfCalResults& results, int segment, SweepStreamReader& rd, uint16_t itemCount);
void ParseItemised2(DataLogFileHandler& log, RfCalResults& results, int segment, SweepStreamReader& rd, uint16_t itemCount);
void ParseItemised6(DataLogFileHandler& log, RfCalResults& results, int segment, SweepStreamReader& rd, uint16_t itemCount);
