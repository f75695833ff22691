#pragma once
// GSM Tx DA calibration: measured (channel, PA range, RGI, power) points
// grouped into 32-point RGI/power tables per channel, for GMSK ("GSM") and
// 8PSK ("EDGE"), and the AM-AM monotonicity check of the GSM predistortion
// generators. Records are packed little-endian as the callers lay them out.
#include <cstddef>
#include <cstdint>

#include "phonelib/caldata/CalNvItemRecord.h"

class TRUX_CalDataManager;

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

private:
    TRUX_CalDataManager& m_owner;
};

// True when the 128-point AM-AM curve (points 0-63 at the block's start,
// 64-127 4,113 bytes later) never falls; with throwOnFailure a falling
// curve throws CTRUX_Exception naming both points.
bool GSM_AMAM_Monotonicity_Check(const uint8_t* channelBlock, int32_t band, uint32_t channelIndex,
                                 bool throwOnFailure);
constexpr size_t kGsmAmAmSecondHalfOffset = 128 + cal_nv_item_record::kSize;
