#pragma once
// The per-sweep input parameters the sequence builders read: the option
// records that select and steer the builders, and the per-band RZC
// parameter blocks with their common timing and XO sections.
#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "sweep/ESCLookupMap.h"
#include "sweep/RZCAaptParams.h"
#include "sweep/RZCFBRxGainParams.h"
#include "sweep/RZCGsmTxParams.h"
#include "sweep/RZCIDCParams.h"
#include "sweep/RZCIp2Params.h"
#include "sweep/RZCMultiRxParams.h"
#include "sweep/RZCRxRsbParams.h"
#include "sweep/RZCRxTriggerParams.h"
#include "sweep/RZCSegmentDiscoveryParams.h"
#include "sweep/RZCTxLinCharParams.h"
#include "sweep/RZCTxLinParams.h"
#include "sweep/RZCAptFcompParams.h"
#include "sweep/RZCXptCalParams.h"
#include "sweep/RZCXptCharParams.h"
#include "sweep/RZCXptDelayParams.h"

// The calibration-type flags of an RZC node (CalType section). The member
// defaults are zero for the builders' own records; the parameter reader
// starts its records from RZCCalTypeFlags_Init.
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
using RZCCalTypeFlags = RZCRxCommonOptions;

// The reader's defaults: NV write, sweep mode, timer, full-path Rx, multiple
// Rx and FBRx paths, discovery sweep and four-Rx-path calibration on.
void RZCCalTypeFlags_Init(RZCCalTypeFlags& flags);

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
// in microseconds). The member defaults are the builders'; the parameter
// reader starts from RZCCommonParams_Init.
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
    // One list of bandwidth types per ";"-separated part, repeats dropped.
    std::vector<std::vector<int32_t>> Tx_Rx_BW_Type;
    uint8_t bandwidthType = 0;
    uint8_t LTE_Num_RBs = 0;
    uint8_t LTE_Start_RB = 0;
    int32_t SCS = 0;
    std::vector<int32_t> Channel_List;
    std::vector<int32_t> Frequency_List;   // the first ";" part of Frequency_List
    std::vector<int32_t> Frequency_List2;  // the last later ";" part
    int32_t Ref_Channel = 0;
    int32_t Ref_Frequency = 0;
    int32_t DL_CW_Offset_KHz = 0;
    uint8_t DL_WaveformType = 0;  // 0: CW
    double DL_Power_Offset = 0.0;
    uint8_t En_Compress_Esc_Req = 0;
    uint8_t En_Compress_Esc_Res = 0;
    double Tx_Pwr_Delta_Limit = 0.3;
    uint8_t En_Early_Rx_Build_Segments = 0;
    uint8_t Get_Rgi_List_From_DUT = 0;
    std::vector<int32_t> RFM_Path_index_Override;
    std::vector<int32_t> Antenna_Number_Inclusion_List;
    std::vector<uint16_t> NDR_States_List;
};

// The reader's initial values: data segment 10000 us, response size 16000,
// reference channel -1, the rest as the member defaults.
void RZCCommonParams_Init(RZCCommonParams& common);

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
    // Carried for the XO agents; no element reads them.
    double fixedValueA = 45.0;
    double fixedValueB = 60.0;
    int32_t fixedValueC = 1;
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
    int32_t Preferred_Device = -1;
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
    RZCRxCommonOptions rxOptions;  // the calibration-type flags of the band entry
    RZCCommonParams common;
    RZCXOCalParams xoCal;
    RZCRxGainParams rxGain;
    // The band's Rx gain values with the channel and frequency lists filled
    // from the Common section where the Rx_Gain section leaves them empty.
    RZCRxGainParams rxGainResolved;
    // Per-path overrides; looking a key up inserts a default record.
    std::map<RZCPathKey, RZCRxGainParams> rxGainByPath;
    // Tx linearizer characterization: the band's values under the wildcard
    // key, per-path values under path keys.
    ESCLookupMap<RZCTxLinCharParams> txLinChar;
    RZCRxRsbParams rxRsb;
    RZCRxTriggerParams rxTrigger;
    RZCMultiRxParams multiRx;
    RZCRxGainParams bandRxGain;  // the band section's own Rx gain record (single-path multi-Rx)
    RZCXptRgiBiasSection xptRgiBias;
    // FBRx gain parameters by path key (wildcard matching).
    ESCLookupMap<RZCFBRxGainParams> fbrxGainByPath;
    // Connected V2 sweeps: 1 keeps the FBRx paths on the path groups after
    // the first; the path-selection value handed to the path grouping
    // (1: whole tune orders).
    uint8_t keepFbrxOnLaterGroups = 0;
    uint8_t pathSelection = 0;
    // Path resolution of the self-calibration preparation: the entry's
    // compression flags, the RFM path indices asked for (empty: the RF
    // configuration decides) and the resolved paths by antenna number.
    uint8_t compressRequest = 0;
    uint8_t compressResponse = 0;
    std::vector<int32_t> rfmPathIndices;
    std::map<int32_t, std::vector<int32_t>> txPathsByAntenna;
    std::map<int32_t, std::vector<int32_t>> rxPathsByAntenna;
};

// A band entry with the reader's initial values (band -1, Rx RSB and XO
// defaults, the flags of RZCCalTypeFlags_Init).
void RZCSweepParamBlock_Init(RZCSweepParamBlock& block);

// A tester-measured reference power of the sweep: the linearizer kind it
// belongs to (1 APT, 2 fixed RGI, 3 full bias, 7 XPT box power) and dBm.
struct RZCReferencePower {
    int32_t kind = 0;
    double powerDbm = 0.0;
};

// The Tx-side parameters of the sweep's current lookup entry (the fields the
// builders of this folder read).
// The defaults of an unconnected self-calibration record's sections where
// they are not zero (the FBRx-gain push, NV writing, the timer and multiple Tx
// paths on; AAPT back-off 9.0 and margin 1.5 dB; GSM LSE limit 1000 and DPD
// power -99.0 dBm; IP2 polling every 1000 us up to 100000 us).
RZCTxCommonOptions UnconnectedCalTypeDefaults();
RZCAaptParams UnconnectedAaptDefaults();
RZCGsmTxParams UnconnectedGsmDefaults();
RZCIp2Params UnconnectedIp2Defaults();

struct RZCTxSweepParams {
    RZCTxCommonOptions txOptions = UnconnectedCalTypeDefaults();
    RZCCommonParams common;
    std::vector<int32_t> bwList;
    std::vector<int32_t> gsmChannels;
    RZCGsmTxParams gsm = UnconnectedGsmDefaults();
    RZCXptDelayParams xptDelay;
    RZCIp2Params ip2 = UnconnectedIp2Defaults();
    // The three XPT characterization steps (1 = run).
    uint8_t enableRgiBiasChar = 0;  // RGI-bias determination in unconnected mode
    uint8_t enablePinChar = 0;
    uint8_t enableVolterraChar = 0;  // Volterra kernel
    XptPinCharParams xptPin;
    XptRgiBiasCharParams xptRgiBias;
    XptVolterraCharParams xptVolterra;
    uint8_t limitRbFields = 0;  // 1: no resource-block fields in radio entries beyond the third
    RZCSegmentDiscoveryParams segmentDiscovery;
    RZCTxLinParams txLin;        // "Tx_Linearizer"
    RZCAaptParams aapt = UnconnectedAaptDefaults();  // "Tx_AAPT"
    RZCAptFcompParams aptFcomp;  // "Tx_Freq_Comp"
    RZCXptCalParams xptCal;      // "Tx_XPT"
    // XPT characterization requests (not from the file) and the forced path.
    int32_t XptCharTxDevice = -1;  // -1: none
    uint8_t XptCharRequestC = 0;
    uint8_t xptCharSpare = 0;
    uint8_t XptCharRequestA = 0;
    uint8_t XptCharRequestB = 0;
    int32_t ForcedTxPathIndex = -1;  // RFM path index, -1: none
    uint8_t UseForcedTxPath = 0;
    uint8_t UsePathSetIndex = 0;
    int32_t PathSetIndex = 0;
};
// The per-path settings of unconnected self-calibration sweeps.
using UnconnectedCalParams = RZCTxSweepParams;

// What the cross-sweep checks of the classic XPT and frequency-compensation
// sweeps compare: values as read, lists as the parameter file writes them
// (comma-separated texts).
struct ESCClassicCheckValues {
    int32_t Ref_Channel = 0;
    std::string ChannelList;     // the XPT sweeps' channel list
    std::string RefChannelList;  // frequency-compensation sweeps
    std::string TxChannelList;
    std::string RxChannelList;
    std::string EptMeasPwrList;
    std::string EptCalcPwrList;
    std::string EtMeasPwrList;
    int32_t IqGain = 0;    // pin-cal and XPT sweep 1
    int32_t EnvScale = 0;  // pin-cal and XPT sweep 1
    std::string Tx_Int_Cal_Power_List;
    // What the linearizer agent reads of the sweep itself.
    std::string APT_Channel_List;          // comma-separated channels
    std::string Upper_Bound_Channel_List;  // comma-separated, one per channel
};

struct ESCSweepParams {
    uint16_t sweepType = 0;
    std::array<uint8_t, 4> indexTable{0, 1, 2, 3};  // the first byte goes into data steps
    bool rzc = false;  // the calibration-type flags were read (connected-mode node reader)
    RZCRxCommonOptions rxOptions;
    ESCClassicCheckValues classicChecks;
    // Connected V2 sweeps: only path groups whose first FBRx path has FBRx
    // parameters of its own are built; the path numbers of the calibration
    // and of the supplemental losses (multi-DUT stations).
    uint8_t fbrxPathRestriction = 0;
    std::vector<int32_t> calPathNumbers;
    std::vector<int32_t> supplementalLossPathNumbers;
    std::vector<RZCSweepParamBlock> bands;  // selected by the context's band index
    const RZCTxSweepParams* currentTx = nullptr;  // the current lookup entry's Tx parameters
    std::vector<IDCSweepBand> idcBands;            // by band index (IDC sweeps)
    std::vector<RZCReferencePower> referencePowers;  // tester-measured powers, in measurement order
    // Multi-bandwidth Tx sweeps (type 2001): per sub-band code and bandwidth
    // in MHz (0: every bandwidth) the path settings, and the sub-band code of
    // each channel (a missing channel counts as 0).
    std::map<uint32_t, std::map<uint32_t, ESCLookupMap<RZCTxSweepParams>>> subBandBandwidthMaps;
    std::map<uint32_t, uint32_t> channelSubBand;
    // The main path record's per-path settings (Tx options and parameter
    // sections by path key); its band and sub band are the sweep's.
    int32_t technology = 0;
    ESCLookupMap<RZCTxSweepParams> pathParams;
    // Antenna numbers the prepared sweep covers, in first-seen order.
    std::vector<int32_t> txAntennas;
    std::vector<int32_t> rxAntennas;
    int32_t radioSetup = 0;  // "Radio_Setup": the radio-setup action mode of classic sweeps
};

// A record as the parameter reader starts one: the flags of
// RZCCalTypeFlags_Init, no bands.
void ESCSweepParams_InitFresh(ESCSweepParams& params);
