#pragma once
// Property lists of the RF-test, RF-debug and VORNA commands: a count and
// {uint32 type, uint64 value} entries, 12 bytes each on the wire. The list
// holds as many entries as one diag response can carry.
#include <cstdint>

#pragma pack(push, 1)
struct FtmProperty {
    uint32_t type;
    uint64_t value;
};
static_assert(sizeof(FtmProperty) == 12);

struct FtmPropertyList {
    static constexpr uint32_t kCapacity = 680;
    uint32_t count = 0;
    FtmProperty entries[kCapacity] = {};
};
#pragma pack(pop)
