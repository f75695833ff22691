#pragma once
// The per-sweep input parameters the sequence builders read: the option
// records that select and steer the builders, and the per-band RZC
// parameter blocks with their common timing and XO sections.
#include <array>
#include <cstdint>
#include <map>
#include <tuple>
#include <vector>

#include "sweep/ESCLookupMap.h"
#include "sweep/RZCFBRxGainParams.h"
#include "sweep/RZCGsmTxParams.h"
#include "sweep/RZCIDCParams.h"
#include "sweep/RZCIp2Params.h"
#include "sweep/RZCMultiRxParams.h"
#include "sweep/RZCRxRsbParams.h"
#include "sweep/RZCRxTriggerParams.h"
#include "sweep/RZCXptCharParams.h"
#include "sweep/RZCXptDelayParams.h"

struct RZCRxCommonOptions {
    uint8_t Enable_Full_Bias_Linearizers = 0;
    uint8_t Enable_APT_Linearizers = 0;
    uint8_t Enable_APT_FComp = 0;
    uint8_t Enable_Rx_Gain = 0;
    uint8_t Enable_PRx_Gain = 0;
    uint8_t Enable_DRx_Gain = 0;
    uint8_t Enable_FBRx_Gain = 0;
    uint8_t Enable_PRx_RSB = 0;
    uint8_t Enable_DRx_RSB = 0;
    uint8_t Enable_XO_Cal = 0;
    uint8_t Enable_Push_FBRxGain_Data = 0;
    uint8_t Enable_NV_Write = 0;
    uint8_t Enable_Sweep_Mode = 0;
    uint8_t Enable_Parallel_Bld_Exe = 0;
    uint8_t Enable_Downlink_Aux_Port = 0;
    uint8_t Enable_Push_RxChar_Data = 0;
    uint8_t Enable_Rx_OffsetNV_Write = 0;
    uint8_t Enable_Rx_Trigger_Cal = 0;
    uint8_t Enable_Timer = 0;
    uint8_t Enable_Delayed_Response = 0;
    uint8_t Enable_Rx_CharPath_Cal = 0;
    uint8_t Enable_FBRx_CharPath_Cal = 0;
    uint8_t Allow_Fast_Rx_Serial_Cal = 0;
    uint8_t Enable_Rx_FullPath_Cal = 0;
    uint8_t Skip_Radio_Setup = 0;
    uint8_t Skip_Radio_TearDown = 0;
    uint8_t Skip_DeInit = 0;
    uint8_t Enable_Multiple_Rx_Path_Cal = 0;
    uint8_t Enable_Multiple_FBRx_Path_Cal = 0;
    uint8_t Enable_Offset_Calibration = 0;
    uint8_t XptCharEnabled = 0;
    uint8_t Enable_Tx_Lin_Char = 0;
    uint8_t Enable_Discovery_Sweep = 0;
    uint8_t Enable_4_Rx_Path_Cal = 0;
    uint8_t Enable_Cal_Time_Logging = 0;
    uint8_t Enable_Cal_Time_Details_Logging = 0;
    int32_t Radio_Setup_Version = 0;
};

struct RZCTxCommonOptions {
    uint8_t Enable_FBRx_Droop = 0;
    uint8_t Enable_FBRx_RSB = 0;
    uint8_t Enable_Full_Bias_Linearizers = 0;
    uint8_t Enable_APT_Linearizers = 0;
    uint8_t Enable_AAPT_Linearizers = 0;
    uint8_t Enable_APT_FComp = 0;
    uint8_t Enable_XPT_FComp = 0;
    uint8_t Enable_Offset_Calibration = 0;
    uint8_t Enable_Tx_XPT = 0;
    uint8_t Enable_Tx_Delay = 0;
    uint8_t Enable_Tx_Delay_Fcomp = 0;
    uint8_t Enable_Push_FBRxGain_Data = 0;
    uint8_t Enable_NV_Write = 0;
    uint8_t Enable_GSM_DACal = 0;
    uint8_t Enable_GSM_DPDCal = 0;
    uint8_t Enable_XPT0 = 0;
    uint8_t Enable_TxCal_RGIMeasLen = 0;
    uint8_t Enable_PRx_IP2Cal = 0;
    uint8_t Enable_DRx_IP2Cal = 0;
    uint8_t Enable_Segment_Length_Discovery = 0;
    uint8_t Enable_Push_FBRxGain_Data_dBm100 = 0;
    uint8_t Enable_XPT_MultiChannel_DPD = 0;
    uint8_t Enable_Timer = 0;
    uint8_t Enable_Delayed_Response = 0;
    uint8_t Enable_NDR_Calibration = 0;
    uint8_t Enable_Tx_XPT_Calibration = 0;
    uint8_t Enable_AutoPin_Limits = 0;
    uint8_t Enable_Cal_Time_Logging = 0;
    uint8_t Enable_Cal_Time_Details_Logging = 0;
    uint8_t Skip_Radio_Setup = 0;
    uint8_t Skip_Radio_TearDown = 0;
    uint8_t Skip_DeInit = 0;
    uint8_t Enable_Multiple_Tx_Path_Cal = 0;
    uint8_t XptCharEnabled = 0;
    int32_t Radio_Setup_Version = 0;
};

// Common timing and waveform values of an RZC parameter section (durations
// in microseconds).
struct RZCCommonParams {
    int32_t Config_Seg_Duration_us = 60000;
    int32_t Tuning_Seg_Duration_us = 36000;
    int32_t Tuning_BW_Seg_Duration_us = 0;
    int32_t Tuning_Path_Seg_Duration_us = 0;
    uint16_t Meas_Seg_Duration_us = 1000;
    int16_t Bld_Seg_Duration_us = 0;
    int16_t Tx_Override_Seg_Duration_us = 0;
    int32_t Data_Seg_Duration_us = 0;
    int32_t Data_Max_Response_size = 0;
    int32_t Radio_Setup_Polling_Timeout_us = 0;
    uint16_t Radio_Setup_Polling_Interval_us = 0;
    uint8_t radioSetupPolling = 0;
    uint8_t En_Box_Meas = 0;
    uint8_t Expected_Power_Option = 1;
    uint8_t En_Parallel_Retune_Build = 0;
    uint8_t Tx_Waveform_Type = 0;
    std::vector<int32_t> Tx_Rx_BW_Type;
    uint8_t bandwidthType = 0;
    uint8_t LTE_Num_RBs = 0;
    uint8_t LTE_Start_RB = 0;
    int32_t SCS = 0;
    std::vector<int32_t> Channel_List;
    std::vector<int32_t> Frequency_List;
    int32_t Ref_Channel = 0;
    int32_t Ref_Frequency = 0;
    int32_t DL_CW_Offset_KHz = 0;
    uint8_t DL_WaveformType = 0;  // 0: CW
};

// The XO_Cal section of a band.
struct RZCXOCalParams {
    uint8_t XO_Action = 0;
    int32_t Temperature_span = 0;
    uint16_t Min_Ft_Samples = 0;
    uint16_t Max_Ft_Samples = 0;
    uint16_t Substage_Time = 0;
    uint16_t Timeout_Time = 0;
    uint8_t Update_NV = 0;
    uint8_t Xtal = 0;
    uint8_t LNA_Gain_State = 0;
    uint8_t Enable_XO_Duty_Cycle_Cal = 0;
    uint8_t Enable_All_Tech_XOCal = 0;
    double DL_Level_dBm = 0.0;
    std::vector<int32_t> Poll_Interval_us;
};

// The Rx gain parameters of a band or of one of its paths.
struct RZCRxGainParams {
    std::vector<int32_t> Channel_List;
    std::vector<int32_t> Frequency_List;
    uint8_t flag = 0;
    std::vector<int32_t> Gain_States;
    std::vector<int32_t> Gain_Limit_Max;
    std::vector<int32_t> Gain_Limit_Min;
    std::vector<int32_t> Power_Mode;
    std::vector<int32_t> DL_Powers;
    uint16_t AGC_Settling_Time = 0;
    uint16_t Accumulation_Time = 0;
    uint16_t Num_Gain_States_Per_Segment = 3;
    uint16_t Measurement_Purpose = 0;
    int8_t Preferred_Device = -1;
    uint8_t Skip_Path = 0;
};

// Key of the per-path parameter maps: signal path, RFM device, antenna
// path, PLL id and two further values (0xFFFF / -1: unset).
struct RZCPathKey {
    int32_t signalPath = -1;
    uint16_t rfmDevice = 0xFFFF;
    uint16_t antennaPath = 0xFFFF;
    uint16_t pllId = 0xFFFF;
    uint16_t extra1 = 0xFFFF;
    uint16_t extra2 = 0xFFFF;
    bool operator<(const RZCPathKey& o) const
    {
        return std::tie(signalPath, rfmDevice, antennaPath, pllId, extra1, extra2) <
               std::tie(o.signalPath, o.rfmDevice, o.antennaPath, o.pllId, o.extra1, o.extra2);
    }
};

// The RZC sweep parameters of one band.
struct RZCSweepParamBlock {
    int32_t band = 0;
    uint8_t subBand = 0;
    RZCRxCommonOptions rxOptions;
    RZCCommonParams common;
    RZCXOCalParams xoCal;
    RZCRxGainParams rxGain;
    // Per-path overrides; looking a key up inserts a default record.
    std::map<RZCPathKey, RZCRxGainParams> rxGainByPath;
    RZCRxTriggerParams rxTrigger;
    RZCRxRsbParams rxRsb;
    RZCMultiRxParams multiRx;
    RZCRxGainParams bandRxGain;  // the band section's own Rx gain record (single-path multi-Rx)
    RZCXptRgiBiasSection xptRgiBias;
    // FBRx gain parameters by path key (wildcard matching).
    ESCLookupMap<RZCFBRxGainParams> fbrxGainByPath;
};

// The Tx-side parameters of the sweep's current lookup entry (the fields the
// builders of this folder read).
struct RZCTxSweepParams {
    RZCTxCommonOptions txOptions;
    RZCCommonParams common;
    std::vector<int32_t> bwList;
    std::vector<int32_t> gsmChannels;
    RZCGsmTxParams gsm;
    RZCXptDelayParams xptDelay;
    RZCIp2Params ip2;
    // The three XPT characterization steps (1 = run).
    uint8_t enableRgiBiasChar = 0;  // RGI-bias determination in unconnected mode
    uint8_t enablePinChar = 0;
    uint8_t enableVolterraChar = 0;  // Volterra kernel
    XptPinCharParams xptPin;
    XptRgiBiasCharParams xptRgiBias;
    XptVolterraCharParams xptVolterra;
    uint8_t limitRbFields = 0;  // 1: no resource-block fields in radio entries beyond the third
};

struct ESCSweepParams {
    uint16_t sweepType = 0;
    std::array<uint8_t, 4> indexTable{0, 1, 2, 3};  // the first byte goes into data steps
    bool rzc = false;
    RZCRxCommonOptions rxOptions;
    std::vector<RZCSweepParamBlock> bands;  // selected by the context's band index
    const RZCTxSweepParams* currentTx = nullptr;  // the current lookup entry's Tx parameters
    std::vector<IDCSweepBand> idcBands;            // by band index (IDC sweeps)
};
