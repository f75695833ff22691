#pragma once
// GSM/EDGE predistortion from DAC sweeps (the non-IQ variant): measured
// output power and phase per DAC code give the 128-point AM-AM and AM-PM
// tables of up to three channels, normalised to a common power; and the
// GSM Tx static item built from them and the DA tables. Packed
// little-endian records.
#include <cstdint>

#include "phonelib/caldata/GsmPredistCopyNv.h"
#include "phonelib/diag/DlixTypes.h"

class TRUX_CalDataManager;
struct GsmTxDaPoint;
struct GsmTxEnhNvBuffer;

#pragma pack(push, 1)
struct GsmNonIqPredistSweep {
    static constexpr uint32_t kPoints = 512;
    uint32_t nvMapping[3];        // 1, 2 or 3 per channel
    float phase[3][kPoints];      // degrees
    float power[3][kPoints];      // dBm
    uint16_t dacCodes[kPoints];   // ascending or descending
    uint32_t channelCount;        // at most 3
    uint16_t dacPointCount;       // at most 512
    uint16_t linearTxGain;
    float referencePowerOffset;   // dB
    float ampmTilt;
    float amamTilt;
    float amamSmoothing;
    float ampmSmoothing;
    uint8_t explicitDacScale;
    float dacScale;
};
#pragma pack(pop)
static_assert(sizeof(GsmNonIqPredistSweep) == 13357);

// Fills the channel blocks, reference power (offset + common power),
// linear Tx gain and monotonic flag, zeroes the per-capture arrays, and
// stages the curves (types by NV mapping), 131 and 180. DAC codes that give
// no level (0, or a scale not above 0) raise TRUX_CalDataManager_Exception*.
void DEVUD_GSM_Tx_Linear_Process_NonIQ_PreDist_Cal_Results(TRUX_CalDataManager& manager, uint16_t nvMode,
                                                          const GsmNonIqPredistSweep& sweep,
                                                          GsmPredistResultBlock& result, bool cacheFlag);

// The DA tables of the points (not staged), the sweep's curves (not
// cached, when it has channels) and the static item of both, staged under
// the table kind's type (193, 194 or 195).
void DEVud_GSM_Tx_DA_Cal_NonIQ_Predist_Cal_Generate_NV(TRUX_CalDataManager& manager, uint16_t nvMode,
                                                       int32_t tableKind, uint32_t gsmCount,
                                                       const GsmTxDaPoint* gsmPoints, uint32_t edgeCount,
                                                       const GsmTxDaPoint* edgePoints,
                                                       const GsmNonIqPredistSweep& sweep, GsmTxEnhNvBuffer& output,
                                                       bool cacheFlag);

extern "C" {

unsigned char DLIX_DEVUD_GSM_Tx_Linear_Process_NonIQ_PreDist_Cal_Results(DLIX_HANDLE handle, uint16_t iNvMode,
                                                                        const GsmNonIqPredistSweep* pSweep,
                                                                        GsmPredistResultBlock* pResult,
                                                                        unsigned char bCacheNV);
unsigned char DLIX_DEVud_GSM_Tx_DA_Cal_NonIQ_Predist_Cal_Generate_NV(
    DLIX_HANDLE handle, uint16_t iNvMode, int32_t iTableKind, uint32_t iGsmCount, const GsmTxDaPoint* pGsmPoints,
    uint32_t iEdgeCount, const GsmTxDaPoint* pEdgePoints, const GsmNonIqPredistSweep* pSweep,
    GsmTxEnhNvBuffer* pOutput, unsigned char bCacheNV);

} // extern "C"
