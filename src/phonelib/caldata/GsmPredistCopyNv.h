#pragma once
// The GSM Tx static item that joins two calibration runs: the DA records
// (106, 107, 110) of the item an earlier V4 DA node staged, followed by the
// AM-AM/AM-PM curves (108, 109) of a later IQ predistortion capture.
#include <cstdint>

#include "phonelib/caldata/CalNvItemRecord.h"
#include "phonelib/caldata/GsmEnhLinTxPredist.h"

class TRUX_CalDataManager;

#pragma pack(push, 1)
// Result block of the captured-waveform predistortion processing.
struct GsmPredistResultBlock {
    GsmEnhLinTxChannelBlock channels[3];
    int32_t referencePower; // dBm x 100
    int32_t unused;
    uint8_t referencePowerNv[cal_nv_item_record::kSize];
    uint32_t linearTxGain;
    uint8_t linearTxGainNv[cal_nv_item_record::kSize];
    float phaseSlope[3];
    int32_t alignmentOffset[3];
    float lowestLevel[3];
    int32_t amamMonotonic;
};

struct GsmPredistCopyBuffer {
    static constexpr uint32_t kHeaderSize = 14;
    static constexpr uint32_t kItemSize = 22734;
    uint8_t item[kItemSize];
    uint32_t phaseSlope[3];      // float bits
    uint32_t alignmentOffset[3];
    uint32_t lowestLevel[3];     // float bits
    uint8_t nvResult[cal_nv_item_record::kSize];
    int32_t amamMonotonic;
};
#pragma pack(pop)

// Builds and stages the joined item; the store's result, or the item size
// when the destination kind is not 0, 2 or 4 (nothing stored). No staged
// DA item throws CTRUX_Exception.
uint32_t GSM_TX_Predist_Cal_Copy_NV(TRUX_CalDataManager& manager, uint16_t nvMode, uint8_t sourceKind,
                                    uint32_t captureCount, uint16_t linearTxGain, GsmPredistCopyBuffer& output,
                                    bool cacheFlag, const GsmPredistResultBlock& block, uint8_t destinationKind);
