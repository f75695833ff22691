#pragma once
// GSM Tx DA calibration: measured (channel, PA range, RGI, power) points
// grouped into 32-point RGI/power tables per channel, for GMSK ("GSM") and
// 8PSK ("EDGE"), and the AM-AM monotonicity check of the GSM predistortion
// generators. Records are packed little-endian as the callers lay them out.
#include <cstddef>
#include <cstdint>

#include "phonelib/caldata/CalNvItemRecord.h"

class TRUX_CalDataManager;
struct GsmEnhLinTxOptions;
struct GsmEnhLinTxSweepData;
struct GsmEnhLinTxResult;
struct GsmTxEnhNvBuffer;
struct GsmTxV4NvBuffer;
struct GsmTxConsolidatedNvBuffer;
struct GsmTxV4DaData;

#pragma pack(push, 1)
struct GsmTxDaPoint {
    uint16_t channel;
    int32_t nvMapping; // 1..3 selects the measurement types (GSM points only)
    uint16_t paRange;
    uint16_t rgi;
    double power; // dBm
};

struct GsmTxDaTable {
    uint8_t rgi[32];
    uint8_t rgiNvResult[cal_nv_item_record::kSize];
    int16_t power[32]; // dBm x 100, truncated toward zero
    uint8_t powerNvResult[cal_nv_item_record::kSize];
    uint16_t paRange;
};

struct GsmTxDaChannelBlock {
    GsmTxDaTable edgeTables[8];
    uint16_t edgeTableCount;
    GsmTxDaTable gsmTables[8];
    uint16_t gsmTableCount;
    uint16_t channel;
    uint8_t channelNvResult[cal_nv_item_record::kSize];
};

struct GsmTxDaResults {
    GsmTxDaChannelBlock channels[3];
    uint16_t channelCount;
    uint32_t done; // 1 when the tables are complete
};
#pragma pack(pop)

static_assert(sizeof(GsmTxDaPoint) == 18);
static_assert(sizeof(GsmTxDaTable) == 32 + 3985 + 64 + 3985 + 2);

// The GSM Tx NV generator of a data manager: no state of its own, the owner
// logs and stores the elements.
class TRUX_GsmTxNvGenerator {
public:
    explicit TRUX_GsmTxNvGenerator(TRUX_CalDataManager& owner) : m_owner(owner) {}

    // Fills the result structure; with storeNV each table is staged as
    // integer-vector elements (RGI and power by PA range, the channel list).
    GsmTxDaResults* DEVUD_GSM_Tx_DA_Cal_Results_v2(uint16_t nvMode, uint32_t gsmCount, const GsmTxDaPoint* gsmPoints,
                                                   uint32_t edgeCount, const GsmTxDaPoint* edgePoints,
                                                   GsmTxDaResults* results, bool cacheFlag, bool storeNV);

    // Corrects, normalises and stages the AM-AM/AM-PM curves of the
    // enhanced linear Tx calibration; fills the result record.
    void DEVUD_GSM_EnhLinTx_Cal_Process_Predist_NV(uint16_t nvMode, bool cacheFlag,
                                                   const GsmEnhLinTxOptions& options,
                                                   const GsmEnhLinTxSweepData& sweeps, GsmEnhLinTxResult& result);

    // Typed-record GSM Tx items: the enhanced item from DA points and
    // curves, the V4 static item and the V4 consolidated item.
    void DEVud_GSM_Tx_Enh_Cal_Generate_NV(uint16_t nvMode, uint32_t gsmCount, const GsmTxDaPoint* gsmPoints,
                                          uint32_t edgeCount, const GsmTxDaPoint* edgePoints,
                                          const GsmEnhLinTxOptions& options, const GsmEnhLinTxSweepData& sweeps,
                                          GsmTxEnhNvBuffer& buffer, bool cacheFlag);
    void DEVud_GSM_V4_Cal_Tx_Generate_NV(uint16_t nvMode, const GsmTxV4DaData& daData,
                                         const GsmEnhLinTxOptions& options, const GsmEnhLinTxSweepData& sweeps,
                                         GsmTxV4NvBuffer& buffer, uint32_t orgPayloadSize, bool cacheFlag);
    void DEVud_GSM_V4_Cal_Tx_Generate_Consolidated_NV(uint16_t nvMode, const GsmTxV4DaData& daData,
                                                      const GsmEnhLinTxOptions& options,
                                                      const GsmEnhLinTxSweepData& sweeps,
                                                      GsmTxConsolidatedNvBuffer& buffer, bool cacheFlag);

private:
    TRUX_CalDataManager& m_owner;
};

// True when the 128-point AM-AM curve (points 0-63 at the block's start,
// 64-127 4,113 bytes later) never falls; with throwOnFailure a falling
// curve throws CTRUX_Exception naming both points.
bool GSM_AMAM_Monotonicity_Check(const uint8_t* channelBlock, int32_t band, uint32_t channelIndex,
                                 bool throwOnFailure);
constexpr size_t kGsmAmAmSecondHalfOffset = 128 + cal_nv_item_record::kSize;
