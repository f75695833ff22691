#pragma once
// The consolidated GSM Rx calibration NV item: gain-range measurements of
// one GSM band merged with the phone's copy and the staged copy into one
// typed image (a header count, then entries opened by a 16-bit data-type
// identifier: 188, or 206 context + 233 for version 2).
#include <array>
#include <cstddef>
#include <cstdint>
#include <map>
#include <tuple>

#include "phonelib/caldata/CalNvItemRecord.h"
#include "phonelib/diag/DlixTypes.h"

#pragma pack(push, 1)
struct GsmRxCalRecord {
    uint16_t groupKey; // 0xFFFF is filed as 255
    uint8_t key1;
    uint8_t readPhone; // first record only: 1 reads the phone's copy first
    uint16_t key3;
    uint16_t key2;
    uint16_t unused;
    uint32_t channelCount; // at most 16
    uint16_t channels[16];
    uint32_t gainStateCount; // at most 5
    double expectedPower[5];
    uint32_t rawPower[8][16];
};

struct GsmRxConsolidatedOutput {
    uint16_t zero;
    uint16_t headerCount;
    uint8_t data[153600];
    uint8_t nvResult[cal_nv_item_record::kSize];
};
#pragma pack(pop)

constexpr size_t kGsmRxEntrySize = 293;
using GsmRxEntry = std::array<uint8_t, kGsmRxEntrySize>;
// (group key, key 1, key 2, key 3) -> entry, every level ascending.
using GsmRxConsolidatedMap = std::map<std::tuple<uint16_t, uint8_t, uint16_t, uint16_t>, GsmRxEntry>;

// Files every entry of an image in the map; malformed images throw
// TRUX_CalDataManager_Exception by pointer.
void Parse_GSM_Rx_Consolidated_NV(const uint8_t* image, uint32_t size, GsmRxConsolidatedMap& map);

extern "C" {

unsigned char DLIX_GSM_RX_CALIBRATION_GENERATE_NV_CONSOLIDATED(DLIX_HANDLE handle, uint16_t iNvMode,
                                                              const GsmRxCalRecord* pRecords, uint32_t iRecordCount,
                                                              GsmRxConsolidatedOutput* pOutput,
                                                              unsigned char bCacheNV, uint32_t iVersion);

} // extern "C"
