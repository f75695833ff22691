#pragma once
// The Tx internal-calibration group of a sweep: how the phone measures its
// own Tx power ("Fb_Rx_Gain_Cal_Mode"), the reference channel, PA state and
// RGI, the linearizer offset the computations derive, the Apply-DPD PA
// state and RGI, the sweep's duration and the feedback gain-state table.
#include <cstdint>

#include "sweep/EscComputeLookups.h"

struct ESCTxInternalCalParams {
    // 0 or 1: measurement action on the feedback device; 2: FBRx gain
    // reading; 3: measurement pair; others: FBRx gain measurement.
    uint8_t FbRxGainCalMode = 0;
    int32_t RefChannel = 0;  // stands in for a channel without reference-cal data
    int32_t RefRgi = 0;
    int32_t RefPaState = 0;
    int32_t LinOffset = 0;  // 0.1 dB, written by the absolute-power computation
    uint16_t ApplyDpdPaState = 0;
    int32_t ApplyDpdRgi = 0;
    int32_t InternalCalDuration = 0;  // microseconds
    uint8_t FBRxPowerFlag = 0;        // 1: the records carry the internal-cal FBRx power
    ESCFBGainStateTable FBGainStates;
    // 1: a gain-state switch measured on the same RGI corrects the powers
    // of the switched-to gain state by the step it shows.
    uint8_t GainStateSwitchComp = 0;
};
