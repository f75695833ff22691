#pragma once
// Names of the FTM mode ids, searched from the first row.
#include <cstdint>

struct FtmModeIdName {
    int32_t id;
    const char* name;
};

extern const FtmModeIdName FtmModeIdNames[45];

// The name of the first row whose id equals the id (compared as unsigned
// 16-bit values), or null.
const char* FindFtmModeIdName(uint16_t id);
