#pragma once
// One Tx setting of the FTM RF-test Tx control (technology, power, resource
// allocation, the values of the numbered properties, an optional list of
// per-slot entries and the second group of a split LTE transmission).
#include <cstdint>

struct RfTestTxListEntry {
    uint32_t property10 = 0;
    uint32_t property4 = 0;
    uint32_t property3 = 0;
    uint32_t property8 = 0;  // GSM only
};

struct RfTestTxSetting {
    uint32_t technology = 0;
    uint32_t commandWord = 0;
    uint32_t property1 = 0;
    uint32_t txPower = 0;  // tenths of dB
    int32_t allocationA = 0;
    int32_t allocationB = 0;
    int32_t secondClusterA = 0;
    int32_t secondClusterB = 0;
    uint32_t property8 = 0;
    uint32_t property3 = 0;
    uint32_t property9 = 0;
    uint32_t property10 = 0;
    uint32_t property2 = 0;
    uint32_t reserved1 = 0;
    uint32_t property11 = 0;
    uint32_t property12 = 0;
    uint32_t property13 = 0;
    uint8_t listMode = 0;
    uint32_t listCount = 0;
    RfTestTxListEntry list[8];
    uint32_t property15 = 0;
    uint32_t property15Enable = 0;
    uint8_t extraQuery = 0;
    int32_t property18 = 0;
    int32_t property19 = 0;
    uint32_t secondGroup = 0;
    int32_t secondGroupA = 0;
    int32_t secondGroupB = 0;
    uint32_t reserved2 = 0;
};
