#pragma once
// GSM enhanced linear Tx predistortion: measured AM-AM/AM-PM curves of up
// to three channels corrected with two DA sweeps, normalised across the
// channels and staged as integer NV elements. Packed little-endian records.
#include <cstdint>

#include "phonelib/caldata/CalNvItemRecord.h"
#include "phonelib/diag/DlixTypes.h"

#pragma pack(push, 1)
struct GsmEnhLinTxOptions {
    uint8_t tableKind;
    uint8_t unused[2];
    uint16_t daDifferenceCorrection;
    uint16_t slopeCorrection;
    uint16_t averagePowerCorrection;
    uint16_t pivotAtFirstPoint;
    int16_t secondSweepMask[64];
    int16_t firstSweepMask[64];
};

struct GsmDaSweep {
    uint32_t daCode[64];
    float power[64]; // dBm
    uint32_t count;
};

struct GsmEnhLinTxCurves {
    float amam[128];
    float power[128]; // dBm
    float ampm[128];
};

struct GsmEnhLinTxSweepData {
    uint32_t channelCount; // at most 3
    uint32_t nvMapping[3];
    uint16_t linearTxGain;
    GsmEnhLinTxCurves curves[3];
    GsmDaSweep firstSweep[3];
    GsmDaSweep secondSweep[3];
};

struct GsmEnhLinTxChannelBlock {
    int16_t amamLow[64];
    uint8_t amamLowNv[cal_nv_item_record::kSize];
    int16_t amamHigh[64];
    uint8_t amamHighNv[cal_nv_item_record::kSize];
    int16_t ampmLow[64];
    uint8_t ampmLowNv[cal_nv_item_record::kSize];
    int16_t ampmHigh[64];
    uint8_t ampmHighNv[cal_nv_item_record::kSize];
};

struct GsmEnhLinTxLineFits {
    int16_t firstMask[64];
    int16_t secondMask[64];
    float firstSlope, firstIntercept, firstR2;
    float secondSlope, secondIntercept, secondR2;
    float slopeRatio;
    uint32_t status;
};

struct GsmEnhLinTxResult {
    GsmEnhLinTxChannelBlock channels[3];
    int32_t referencePower; // dBm x 100
    int32_t unused;
    uint8_t referencePowerNv[cal_nv_item_record::kSize];
    uint32_t linearTxGain;
    uint8_t linearTxGainNv[cal_nv_item_record::kSize];
    GsmDaSweep firstSweep[3];
    GsmDaSweep secondSweep[3];
    GsmEnhLinTxLineFits fits[3];
    float averageFirstPower;
    float averageSecondPower;
    float averageDifference;
    uint32_t averageStatus;
    int32_t amamMonotonic;
};
#pragma pack(pop)

// A count of a packed record held to its capacity (by value: packed fields
// cannot be bound to references).
inline uint32_t CapGsmCount(uint32_t value, uint32_t cap)
{
    return value < cap ? value : cap;
}

class TRUX_CalDataManager;

// Stages the four halves of a channel block under the AM-AM and AM-PM
// types of NV mapping index 0..2 (168-170 and 171-173; points 0-63 as
// index 1, 64-127 as index 2), each filling its NV result block. AM-AM
// values are staged as unsigned 16-bit numbers when amamUnsigned.
void StoreGsmPredistChannel(TRUX_CalDataManager& manager, uint16_t nvMode, int mapping,
                            GsmEnhLinTxChannelBlock& block, bool amamUnsigned, bool log, bool cacheFlag);

// Status words of the corrections.
constexpr uint32_t kGsmStepDone = 1;
constexpr uint32_t kGsmStepNotDone = 0x10001;

extern "C" {

unsigned char DLIX_DEVUD_GSM_EnhLinTx_Cal_Process_Predist_NV(DLIX_HANDLE handle, uint16_t iNvMode,
                                                            unsigned char bCacheNV, const GsmEnhLinTxOptions* pOptions,
                                                            const GsmEnhLinTxSweepData* pSweeps,
                                                            GsmEnhLinTxResult* pResult);

} // extern "C"
