#pragma once
// Narrow access to the process-wide Rx offset characterization table
// (version 3). The table generators come later; until a source is
// installed no band has entries, so Rx characterization pushes report that.
#include <cstdint>
#include <vector>

struct RxOffsetCharCell {
    uint16_t gainStatePosition = 0;
    uint16_t lnaIndex = 0;
    int16_t offset = 0;
};

struct RxOffsetCharPath {
    uint16_t rfmDevice = 0;
    int32_t signalPath = 0;
    uint16_t antennaPath = 0;
    uint16_t pllId = 0;
    uint8_t gainStateCount = 0;
    std::vector<RxOffsetCharCell> offsets;
};

struct RxOffsetCharEntries {
    uint8_t technology = 0;                 // the first key byte of the entry
    std::vector<int32_t> gainStateValues;   // per gain-state position, of the first path
    std::vector<RxOffsetCharPath> paths;
};

class IRxOffsetCharV3Source {
public:
    virtual ~IRxOffsetCharV3Source() = default;
    // True, with the entries, when the table holds entries for the key.
    virtual bool Lookup(int32_t technology, int32_t band, uint8_t subBand, RxOffsetCharEntries& out) = 0;
};

// Installs the source (null: none); returns the previous one.
IRxOffsetCharV3Source* SetRxOffsetCharV3Source(IRxOffsetCharV3Source* source);
// False with no source installed.
bool LookupRxOffsetCharV3(int32_t technology, int32_t band, uint8_t subBand, RxOffsetCharEntries& out);
