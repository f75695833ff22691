#pragma once
// Record builders one level above the section setters: the radio-setup
// actions of a record's device pair and the measurement actions of the
// classic and multi-band reference-cal sweeps.
#include <array>
#include <cstdint>
#include <vector>

#include "phonelib/ftm/ESCSweepRecord.h"

// The FBRx gain-calibration group of a sweep ("Do_FBGain_Cal",
// "FBGain_Cal_XPTMode_List", "FBGain_Cal_Gain_State_List",
// "FBGain_Cal_UBias_List", "FBGain_Cal_RxScale_List",
// "FBGain_Cal_GainComp_Val", "FBGain_Cal_Do_Therm_Read", and the switch
// points with their overlap thresholds).
struct ESCFBGainCalParams {
    uint8_t Mode = 0;  // 1: FBRx gain calibration
    std::vector<uint32_t> XptModeList;
    std::vector<uint32_t> GainStateList;
    std::vector<uint32_t> UBiasList;
    std::vector<uint32_t> RxScaleList;
    uint32_t GainComp = 0;
    uint8_t DoThermRead = 0;
    std::vector<double> GainStateSwptList;             // "FBGain_Cal_Gain_State_Swpt_List"
    std::vector<double> GainStateSwptOvrlpThrshldList; // "FBGain_Cal_Gain_State_Swpt_Ovrlp_Thrshld_List"
    uint8_t DoRefCal = 0;                  // "Do_Ref_Cal"
    std::vector<uint32_t> EnableList;      // "FBGain_Cal_Enable_List"
    std::vector<uint32_t> BWList;          // "FBGain_Cal_BW_List"
    std::vector<uint32_t> StartRBList;     // "FBGain_Cal_StartRB_List"
    std::vector<uint32_t> NumRBList;       // "FBGain_Cal_NumRB_List"
    double FrequencyOffsetMHz = 0.0;       // "FBGain_Cal_Frequency_Offset"
    uint8_t DebugMode = 0;                 // "Enable_FBGain_Cal_Debug_Mode"
    uint8_t AgcEnable = 0;                 // "FBGain_Cal_Agc_Enable"
};

// The device group of a sweep ("Master_Device_ID", "Feedback_Device_ID")
// and the per-device values of the two radio-setup actions (255: none).
struct ESCDeviceParams {
    uint8_t MasterDevice = 0;
    uint8_t SlaveDevice = 0;  // "Slave Device ID"
    uint8_t FeedbackDevice = 0;
    uint8_t FeedbackDeviceMask = 0;  // 1 << FeedbackDevice
    std::array<uint16_t, 16> ActionTwoValueByDevice = Unset();
    std::array<uint16_t, 16> ActionOneValueByDevice = Unset();
    uint8_t RxDeviceMask = 0;                 // bit i: Rx device i ("Rx_Device_To_Calibrate")
    std::array<uint16_t, 8> RxDeviceEntries{};  // per-device Rx values
    uint8_t ScellMasterDevice = 0;            // "Scell_Master_Device_ID"
    uint8_t ScellSlaveDevice = 0;             // "Scell_Slave_Device_ID"

    static std::array<uint16_t, 16> Unset()
    {
        std::array<uint16_t, 16> a{};
        a.fill(255);
        return a;
    }
};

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
