#pragma once
// GSM Tx static and consolidated NV items: DA tables and predistortion
// curves packed as typed records (16-bit identifier first), behind a static
// header (14 bytes) or a consolidated header (4 bytes). Packed little-endian.
#include <cstddef>
#include <cstdint>

#include "phonelib/caldata/CalNvItemRecord.h"
#include "phonelib/diag/DlixTypes.h"

struct GsmTxDaPoint;
struct GsmEnhLinTxOptions;
struct GsmEnhLinTxSweepData;

#pragma pack(push, 1)
struct GsmTxEnhNvBuffer {
    static constexpr size_t kHeaderSize = 14;
    static constexpr size_t kItemSize = kHeaderSize + 22720;
    uint8_t item[kItemSize];
    uint32_t cleared[3][3];
    uint8_t nvResult[cal_nv_item_record::kSize];
};

struct GsmTxV4NvBuffer {
    static constexpr size_t kHeaderSize = 14;
    static constexpr size_t kItemSize = kHeaderSize + 22756;
    uint8_t item[kItemSize];
    uint8_t nvResult[cal_nv_item_record::kSize];
    int32_t amamMonotonic;
};

struct GsmTxConsolidatedNvBuffer {
    static constexpr size_t kHeaderSize = 4;
    static constexpr size_t kItemSize = kHeaderSize + 22756;
    uint8_t item[kItemSize];
    uint8_t nvResult[cal_nv_item_record::kSize];
    int32_t amamMonotonic;
};

struct GsmTxV4DaData {
    uint8_t tableKind; // 0, 2 or 4
    uint32_t tableCount; // at most 3
    uint8_t unused[6];
    double firstValues[3][16];
    double secondValues[3][16];
    uint8_t unused2[192];
    uint32_t valuesPerTable; // at most 16
};
#pragma pack(pop)

class TRUX_CalDataManager;
struct GsmTxDaResults;
struct GsmEnhLinTxChannelBlock;

// The static item of Tx DA tables (106, 107 records of the first block's
// GSM tables) and the curves of channelCount channels (108, 109), staged
// under the table kind's type (193, 194, 195; another kind stores nothing).
void BuildGsmTxStaticItem(TRUX_CalDataManager& owner, uint16_t nvMode, uint8_t tableKind, const GsmTxDaResults& da,
                          uint32_t channelCount, uint16_t linearTxGain, int32_t referencePower,
                          const GsmEnhLinTxChannelBlock* curves, GsmTxEnhNvBuffer& buffer, bool cacheFlag);

extern "C" {

unsigned char DLIX_DEVud_GSM_Tx_Enh_Cal_Generate_NV(DLIX_HANDLE handle, uint16_t iNvMode, int32_t iUnused,
                                                   uint32_t iGsmCount, const GsmTxDaPoint* pGsmPoints,
                                                   uint32_t iEdgeCount, const GsmTxDaPoint* pEdgePoints,
                                                   const GsmEnhLinTxOptions* pOptions,
                                                   const GsmEnhLinTxSweepData* pSweeps, GsmTxEnhNvBuffer* pBuffer,
                                                   unsigned char bCacheNV);
unsigned char DLIX_DEVud_GSM_V4_Cal_Tx_Generate_NV(DLIX_HANDLE handle, uint16_t iNvMode, int32_t iUnused,
                                                  const GsmTxV4DaData* pDaData, const GsmEnhLinTxOptions* pOptions,
                                                  const GsmEnhLinTxSweepData* pSweeps, GsmTxV4NvBuffer* pBuffer,
                                                  uint32_t iOrgPayloadSize, unsigned char bCacheNV);
unsigned char DLIX_DEVud_GSM_V4_Cal_Tx_Generate_Consolidated_NV(
    DLIX_HANDLE handle, uint16_t iNvMode, int32_t iUnused1, int32_t iUnused2, int32_t iUnused3,
    const GsmTxV4DaData* pDaData, const GsmEnhLinTxOptions* pOptions, const GsmEnhLinTxSweepData* pSweeps,
    GsmTxConsolidatedNvBuffer* pBuffer, int32_t iUnused4, unsigned char bCacheNV);

} // extern "C"
