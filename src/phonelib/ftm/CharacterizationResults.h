#pragma once
// The characterization results object of data result action 17: tables,
// records of measurement entries, value pairs and data-block descriptions
// that the phone computed during a self-calibration sweep. Allocated by the
// segment's owner; the result walk clears and fills it.
#include <array>
#include <cstdint>
#include <vector>

class DataLogFileHandler;
class SweepStreamReader;

struct CharacterizationResults {
    struct Table {  // data type 1
        uint8_t a = 0, b = 0;
        uint16_t c = 0;
        uint8_t d = 0, e = 0;
        uint16_t f = 0;
        uint8_t g = 0;
        uint16_t rowCount = 0;
        std::vector<std::array<uint16_t, 9>> rows;
    };
    struct Entry8 {  // data type 8
        std::array<uint16_t, 6> head{};
        std::vector<uint32_t> values;
        uint16_t mask = 0;
        std::vector<std::vector<uint16_t>> lists;  // one per set bit of the mask's low 12 bits
    };
    struct Block11 {
        uint16_t a = 0;
        uint32_t b = 0;
        uint32_t c = 0;
        uint8_t d = 0;
    };
    struct Entry10 {  // data type 10
        std::array<uint16_t, 5> head{};
        uint16_t mask = 0;
        std::vector<uint32_t> values;
        uint16_t value = 0;
        std::vector<Block11> blocks;                            // per set bit
        std::vector<std::vector<std::array<uint16_t, 3>>> triples;  // [value][set bit]
        std::vector<std::array<uint32_t, 2>> pairs;             // per set bit
    };
    struct Record {  // data type 7, then 8 and 10
        uint8_t a = 0;
        uint16_t b = 0;
        uint8_t c = 0;
        uint16_t d = 0, e = 0;
        std::vector<Entry8> entries8;
        std::vector<Entry10> entries10;
    };
    struct BlockDescriptor {
        uint8_t present = 0;
        uint16_t id = 0;
        uint32_t size = 0;
        std::array<uint8_t, 8> inlineData{};
        uint16_t value = 0;
    };
    struct BlockDescription {  // data types 11 and 12
        uint8_t kind = 0;
        uint8_t a = 0, b = 0;
        uint16_t c = 0;
        uint32_t d = 0;
        uint8_t pairCount = 0, blockCount = 0;
        std::vector<std::array<uint32_t, 2>> pairs;
        std::array<BlockDescriptor, 40> blocks{};
    };
    struct Entry13 {
        uint16_t a = 0, b = 0;
        uint32_t c = 0;
    };

    uint8_t tableCount = 0;
    std::array<Table, 20> tables;
    uint8_t recordCount = 0;
    std::array<Record, 3> records;
    uint8_t pairCount = 0;
    std::array<std::array<uint32_t, 2>, 10> pairs{};
    uint32_t value9 = 0;
    BlockDescription blocks;
    uint8_t entry13Count = 0;
    std::array<Entry13, 16> entries13{};
};

// Reads the body of data result action 17. With an object, clears it and
// fills it; without one the entries are passed over. Every entry moves the
// cursor by its size. Raises SweepStreamShortError on a short stream.
void ParseCharacterizationResults(DataLogFileHandler& log, CharacterizationResults* results, int segment, SweepStreamReader& rd,
                                  const char* prefix);
