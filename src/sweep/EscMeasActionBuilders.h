#pragma once
// Record builders one level above the section setters: the radio-setup
// actions of a record's device pair and the measurement actions of the
// classic and multi-band reference-cal sweeps.
#include <array>
#include <cstdint>
#include <vector>

#include "phonelib/ftm/ESCSweepRecord.h"
#include "sweep/ESCParamGroups.h"


struct ESCRadioSetupContext {
    int32_t Mode = 0;  // the sweep's "Radio_Setup"
    ESCDeviceParams Devices;
};

// The reference-cal sweep values the measurement builders choose by.
struct ESCRefCalSweepGroup {
    uint8_t Selector = 0;  // 3: measurement pairs
    uint32_t Channel = 0;
    std::vector<uint32_t> ChannelList;
    std::vector<uint32_t> ActionList;
    std::vector<uint32_t> ValueList;
};

// Action type 1 or 2 with the pair's two values; any other type throws
// CApplicationException and leaves the record alone.
void ESC_WriteRadioSetupAction(const ESCRadioSetupContext& context, uint8_t value1, uint8_t value2, uint32_t actionType,
                               ESCSweepRecord& record);
// With the context's Mode 1: action 2 always, action 1 when one of the pair
// has a value, then the actions-set flag.
void ESC_SetRadioSetupActionsForPathPair(const ESCRadioSetupContext& context, uint16_t device1, uint16_t device2,
                                         ESCSweepRecord& record);
// The measurement of one multi-band Tx reference-cal record: a measurement
// pair (selector 3), an FBRx gain measurement (FBRx mode 1, while the counter
// is below the gain-state count) or a measurement action with its Rx
// configuration. List positions past a list's end throw CApplicationException.
void ESC_SetMultiBandTxRefCalMeasurement(ESCSweepRecord& record, const ESCFBGainCalParams& fbGain,
                                         const ESCRefCalSweepGroup& group, const ESCDeviceParams& devices,
                                         uint16_t& fbrxRecordCount, uint32_t groupIndex, uint32_t entryIndex,
                                         uint32_t channelIndex, uint8_t& toggle, uint32_t& lastValue);
// Alternates the measurement action of successive records.
void ESC_ToggleMeasAction(ESCSweepRecord& record, const ESCRefCalSweepGroup& group, const ESCDeviceParams& devices,
                          uint32_t value, uint8_t& toggle, uint32_t& lastValue);
