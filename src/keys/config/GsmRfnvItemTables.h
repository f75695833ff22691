#pragma once
// GSM RFNV items per band (and Rx/Tx chain): lets a reader tell the band and
// chain of a GSM NV item by its id. Records run by chain (0, 2, 4), then by
// band GSM_1900, GSM_1800, GSM_900, GSM_850.
#include <cstddef>
#include <cstdint>

struct GsmRfnvRecord {
    int32_t rfMode;      // 12 GSM_1900, 11 GSM_1800, 10 GSM_900, 18 GSM_850
    int32_t nvId;
    const char* nvName;
};

struct GsmRfnvChainRecord {
    int32_t rfMode;
    int32_t nvId;
    const char* nvName;
    int32_t chain;       // 0, 2 or 4
};

inline constexpr size_t GSM_RFNV_SINGLE_CHAIN_COUNT = 4;
inline constexpr size_t GSM_RFNV_CHAIN_COUNT = 12;

extern const GsmRfnvRecord GSM_EXTENDED_PA_SWPT_TABLE[GSM_RFNV_SINGLE_CHAIN_COUNT];
extern const GsmRfnvChainRecord GSM_EXTENDED_PA_SWPT_CHAIN_TABLE[GSM_RFNV_CHAIN_COUNT];
extern const GsmRfnvRecord GSM_POWER_LEVELS_TABLE[GSM_RFNV_SINGLE_CHAIN_COUNT];
extern const GsmRfnvChainRecord GSM_POWER_LEVELS_CHAIN_TABLE[GSM_RFNV_CHAIN_COUNT];
extern const GsmRfnvRecord GSM_ENH_TEMP_COMP_TABLE[GSM_RFNV_SINGLE_CHAIN_COUNT];
extern const GsmRfnvChainRecord GSM_ENH_TEMP_COMP_CHAIN_TABLE[GSM_RFNV_CHAIN_COUNT];
