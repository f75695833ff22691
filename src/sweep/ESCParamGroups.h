#pragma once
// The typed parameter groups the ESC test parses from one sweep's raw
// parameters for the classic Tx sweep agents, and the set of them kept in
// the sweep's information record. Lists per PA state hold one entry per
// "PA State List" entry; lists per RGI one inner list per PA state.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "sweep/EscFreqCompParams.h"

// The device group of a sweep ("Master_Device_ID", "Slave_Device_ID",
// "Feedback_Device_ID") and the per-device values of the two radio-setup
// actions (255: none).
struct ESCDeviceParams {
    uint8_t MasterDevice = 0;
    uint8_t FeedbackDevice = 0;
    uint8_t FeedbackDeviceMask = 0;  // 1 << FeedbackDevice
    std::array<uint16_t, 16> ActionTwoValueByDevice = Unset();
    std::array<uint16_t, 16> ActionOneValueByDevice = Unset();
    uint8_t SlaveDevice = 0;
    uint8_t RxDeviceMask = 0;                   // bit i: Rx device i ("Rx_Device_To_Calibrate")
    std::array<uint16_t, 8> RxDeviceEntries{};  // per-device Rx values
    uint8_t ScellMasterDevice = 0;              // "Scell_Master_Device_ID"
    uint8_t ScellSlaveDevice = 0;               // "Scell_Slave_Device_ID"
    uint8_t PcellMasterDevice = 0;              // "Pcell_Master_Device_ID"
    uint8_t PcellSlaveDevice = 0;               // "Pcell_Slave_Device_ID"

    static std::array<uint16_t, 16> Unset()
    {
        std::array<uint16_t, 16> a{};
        a.fill(255);
        return a;
    }
};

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
    // "FBRxGain_CalReduction_Parameters": 0 reduced channel calibration
    // (reference channel only), 1 gain ratio (no records), 65535 none, for
    // the bandwidth "Cal_Reduction_BW".
    uint16_t ReductionMethod = 65535;      // "Reduction_Method"
    uint16_t CalReductionBW = 5;           // "Cal_Reduction_BW"
    double FBGainRatioDb = 4.85;           // "FBGain_Ratio_dB"
};

// Common values: modes, band and the segment lengths in microseconds.
struct ESCCommonParams {
    int32_t RfMode = 0;
    int32_t NvMode = 0;
    int32_t Technology = 0;
    uint16_t Band = 0;
    uint8_t En_NBIoT_Cal = 0;
    uint8_t IsIoTFE = 0;
    uint32_t TuningSegmentLength = 20000;
    uint32_t FirstTuningSegmentLength = 0;
    uint32_t ConfigSegmentLength = 6000;
    uint32_t TearDownDelay = 0;
    std::vector<uint32_t> SegmentLength;  // "Segment_Length", split at ';'
    uint32_t WaveformChangeSegmentLength = 0;
    uint32_t EnhIntCalSegmentLength = 0;  // "Enh_Int_Cal_Segment_Length"
    uint8_t Instance = 0;
    uint32_t SettlingTimeUs = 20000;  // settling before a reference calibration's FBRx gain records
    uint32_t TdsSetupTimeUs = 0;      // TD-SCDMA set-up before the internal calibrations (0: one segment)
};

// "Waveform Type", "Tx BW", "Rx BW", "Number_Of_RBs", "Start_RB",
// "EUL_Waveform_Type".
struct ESCWaveformParams {
    uint8_t WaveformType = 0;
    uint32_t TxBW = 0;
    uint32_t RxBW = 0;
    uint8_t NumRBs = 0;
    uint8_t StartRB = 0;
    uint16_t EulWaveformType = 0;
};

// "Enable_Sweep_Mode", "Force_SCell_Tune", "Force_Rx_Tx_Stagger",
// "Force_FBRx_Stagger".
struct ESCExecutionFlags {
    uint8_t EnableSweepMode = 0;
    uint8_t ForceSCellTune = 0;
    uint8_t ForceRxTxStagger = 0;
    uint8_t ForceFBRxStagger = 0;
};

// The compute group: filled by the ESC test and copied on by the agents;
// the measurement handler runs the computations it names. Sweeps name each
// other by parameter index (the sweep's position in the parsed parameter
// list, kept by both halves of a split sweep).
struct ESCComputeParams {
    std::vector<uint16_t> PreSweepComputeList;   // "Pre_Sweep_Computation"
    std::vector<uint16_t> ComputeFromSweepList;  // "Compute_From_Sweep", one per pre-sweep entry
    std::vector<uint16_t> PostSweepComputeList;  // "Post_Sweep_Computation"
    std::vector<uint16_t> ComputeForSweepList;   // "Compute_For_Sweep", one per post-sweep entry
    uint16_t ParamIndex = 0;
};

// The "Linearizer sweep" group.
struct ESCLinSweepParams {
    uint32_t RefChannel = 0;
    uint32_t UpperBoundChannel = 0;
    std::vector<uint8_t> PaStateList;
    std::vector<uint8_t> HdetAvgsList;
    std::vector<uint8_t> LpmHdetAvgsList;
    std::vector<double> MaxExpectedPowerList;  // dBm
    std::vector<uint16_t> PurposeList;
    std::vector<double> TxLinCompPowerList;  // tenths of a dB, added to the measured value
    std::vector<std::vector<uint8_t>> RgiList;
    std::vector<std::vector<uint8_t>> CharMeasRgiList;  // "Characterized Measurement RGI List"
    std::vector<std::vector<uint32_t>> BiasList;
    std::vector<std::vector<uint32_t>> IcqList;  // "PA Quiescent Current List"
    std::vector<std::vector<uint32_t>> IqGainList;
    std::vector<std::vector<uint32_t>> EnvScaleList;
    std::vector<std::vector<uint16_t>> SegmentLengthList;  // microseconds
    // How a later sweep's RGI-versus-power table reads this sweep: its
    // powers fall with the RGI order, and the least step (dB) between two
    // table points.
    uint8_t DescendingPowers = 0;
    double RgiDeltaThresholdDb = 0.0;
};

// The "XPT sweep 1" group.
struct ESCXptSwp1Params {
    std::vector<uint32_t> RefChannelList;
    uint8_t PaState = 255;  // 255: none
    uint8_t PaStateEpt = 255;
    uint8_t PaStateEt = 255;
    std::vector<uint8_t> RgiList, RgiListEpt, RgiListEt;
    std::vector<uint32_t> BiasList, BiasListEpt, BiasListEt;
    std::vector<uint8_t> RgiDeltaRgiList, RgiDeltaRgiListEpt, RgiDeltaRgiListEt;
    uint32_t IqGain = 0;
    uint32_t EnvScale = 0;
    uint32_t IcqDefault = 0, IcqEpt = 0, IcqEt = 0;
    uint16_t NumIqSamples = 0;
    uint32_t CaptureSegmentLength = 0;  // microseconds
    uint32_t RgiDeltaBias = 0;
    uint32_t RgiDeltaIqGain = 0;
    uint32_t RgiDeltaIcq = 0;
    double ExpectedPower = 0.0;  // dBm
    std::vector<double> RgiPowerList, RgiPowerListEpt, RgiPowerListEt;  // dBm
};

// The "XPT sweep 2" group.
struct ESCXptSwp2Params {
    std::vector<uint32_t> RefChannelList;
    uint8_t EptPaState = 255;  // "XPT_Swp2_EPT_PA_State", 255: none
    uint8_t EtPaState = 255;   // "XPT_Swp2_ET_PA_State", 255: none
    std::vector<double> EptMeasPowerList, EptCalcPowerList, EtMeasPowerList, EtCalcPowerList;  // dBm
    uint16_t NumIqSamples = 0;
    uint16_t CaptureSegmentLength = 0;  // microseconds
    uint16_t LinearRegionPercent = 0;
    uint32_t EptCompressionPoint = 0;  // 0xFFFF: none
    uint32_t EtCompressionPoint = 0;   // 0xFFFF: none
    uint32_t EptVdMax = 0, EtVdMax = 0;
    uint8_t CurveFitType = 0;
    uint8_t MLineBiasOption = 0;
    uint16_t MLineCalcSegmentLength = 0;     // microseconds
    uint32_t ProcessingDelayForSwp1 = 0;     // microseconds
    uint32_t IqProcessingSegmentLength = 0;  // microseconds
    std::vector<int32_t> AlignmentSwpIndex, DpdTableIndex, LutStepSize, PinMisalignMin, PinMisalignMax;
};

// The M-line result request values.
struct ESCMLineResParams {
    uint8_t Enable = 0;
    uint16_t Flags1 = 0, Flags2 = 0;
    uint8_t CountA = 0, CountB = 0, CountD = 0;
    std::vector<double> ListA, ListB, ListD;
    std::vector<uint32_t> ListCKeys;
    std::vector<double> ListCValues;
    std::vector<uint32_t> ListEKeys;
    std::vector<double> ListEValues;
};

// The "XPT sweep 3" group.
struct ESCXptSwp3Params {
    std::vector<uint32_t> RefChannelList;
    std::vector<double> EptMeasPowerList, EptCalcPowerList, EtMeasPowerList;  // dBm
    uint16_t SegmentLength = 0;  // microseconds
    double ExpectedPower = 0.0;  // dBm
    uint8_t TxConfigOption = 0;
};

// The PA parameter record of an RF mode: the default, EPT and ET quiescent
// currents, the real values and a table of 128 values.
struct ESCPaParamsRecord {
    std::array<uint16_t, 3> Icq{};
    std::vector<double> Reals;
    std::array<uint16_t, 128> Table{};
    uint32_t XptIcq = 0;          // quiescent current of the XPT sweep-1 PA state
    uint32_t XptSwp1TxValue = 0;  // selector value of the XPT sweep-1 PA state's records
};

// The XPT frequency-compensation group: "Ref Channel List", "Upper Bound
// Channel List", the EPT and ET measured and calculated power lists (dBm),
// the offset added to the expected power of the EPT and ET steps, and the
// expected power of the DC-calibration steps (dBm).
struct ESCXptFCompParams {
    std::vector<uint32_t> RefChannelList;
    std::vector<uint32_t> UpperBoundChannelList;
    std::vector<double> EptMeasPowerList, EptCalcPowerList, EtMeasPowerList, EtCalcPowerList;
    double PowerOffset = 0.0;
    double DCCalExpectedPower = 0.0;
};

// The reference-calibration group ("FBRx_Cal_Mode", "Ref_Channel", the Tx
// channel list, the PA state list with one RGI, bias and segment length
// list per PA state, the FB state, quiescent current and expected power
// per PA state, the XPT sweep-1 entry and the low-power threshold).
struct ESCRefCalParams {
    uint8_t FBRxCalMode = 255;  // 0 FBRx gain records, 1 FB state records
    uint32_t RefChannel = 0;
    std::vector<uint32_t> TxChannelList;
    std::vector<uint32_t> PaStateList;
    std::vector<std::vector<uint32_t>> RgiList;            // per PA state
    std::vector<std::vector<uint32_t>> BiasList;           // per PA state, one per RGI
    std::vector<std::vector<uint32_t>> SegmentLengthList;  // per PA state, one per RGI, microseconds
    std::vector<uint32_t> FBStateList;                     // per PA state
    std::vector<uint32_t> IcqList;                         // "PA Quiescent Current List", per PA state
    std::vector<double> MaxExpectedPowerList;              // per PA state, dBm
    uint8_t XptSwp1PaState = 255;                          // "XPT_Swp1_PA_State", 255: none
    uint8_t XptPaFbState = 0;                              // "XPT_PA_FB_State"
    uint32_t XptSwp1RgiDeltaRefRgi = 0;                    // "XPT_Swp1_RGI_Delta_Ref_RGI"
    uint32_t XptSwp1RgiDeltaBias = 0;                      // "XPT_Swp1_RGI_Delta_Bias"
    uint8_t LowPowerThresholdPa = 255;                     // "Low_Power_Threshold_PA"
    uint32_t LowPowerThresholdRgi = 0;                     // "Low_Power_Threshold_RGI"
    uint8_t FbRxGainCalMode = 0;                           // "Fb_Rx_Gain_Cal_Mode"
    uint8_t UseFBRxCharData = 0;                           // "Use_FBRx_Char_Data"
};

// The enhanced internal device calibration group of a reference
// calibration (FBRx DC, Tx/FBRx RSB and the TD-SCDMA set-up).
struct ESCEnhIntCalParams {
    uint8_t DoEnhIntCal = 0;             // "Do_Enh_Int_Cal"
    uint8_t DebugModeEnable = 0;         // "Enh_Int_Cal_Debug_Mode_Enable"
    uint16_t Flag = 0;                   // "Enh_Int_Cal_Flag"
    uint32_t TypeMask = 0;               // "Enh_Int_Cal_Type_Mask", bit 3: FBRx DC
    std::vector<uint32_t> TechBWList;
    uint16_t DeviceMask = 0;             // "Device_Mask"
    std::vector<uint32_t> DcGainStateList;  // "FBRx_DC_Gain_State_List"
    uint16_t DcNumCaptureSamples = 0;    // "FBRx_DC_Num_Capture_Samples"
    uint32_t SegmentLength = 0;          // "Enh_Int_Cal_Segment_Length", microseconds
    uint8_t PaState = 0;
    uint8_t Rgi = 0;
    uint32_t Bias = 0;
    uint32_t Icq = 0;
    uint8_t DoRxRsbCal = 0;              // "Do_Enh_Int_Rx_Rsb_Cal"
    std::vector<double> RxRsbDLPowerList;  // "RxRsb_DL_Power_List", dBm
    uint8_t DoFBRxRsbCal = 0;            // "Do_Enh_Int_FBRxRsb_Cal"
    uint32_t FBRxRsbSegmentLength = 0;   // "FBRxRsb_Segment_Length", microseconds
};

// The multi-band Rx characterization group: per-band lists (one entry per
// "Band List" entry; "PCell RF Mode List" -1: no PCELL for the band), the
// channels of each band (its reference channel only unless
// "Enable_MultiBand_MultiChannel_NoChar"), the Tx lists (one sub-list per PA
// state; segment lengths in microseconds, powers in dBm) and the Rx
// frequency-compensation part.
struct ESCMBRxCharCalParams {
    std::vector<uint16_t> BandList;
    std::vector<int32_t> RfModeList;
    std::vector<int32_t> NvModeList;
    std::vector<int32_t> NvDcModeList;
    std::vector<uint8_t> InstanceList;
    std::vector<uint32_t> RefChannelList;
    std::vector<uint16_t> PCellBandList;
    std::vector<int32_t> PCellRfModeList;
    std::vector<uint32_t> PCellChannelList;
    uint8_t EnableMultiChannelNoChar = 0;  // "Enable_MultiBand_MultiChannel_NoChar"
    std::vector<std::vector<uint32_t>> ChannelLists;  // "MB Channel List" per band
    std::vector<uint8_t> PaStateList;
    std::vector<std::vector<uint8_t>> RgiList;
    std::vector<std::vector<uint32_t>> BiasList;
    std::vector<uint32_t> IcqList;
    std::vector<std::vector<uint32_t>> SegmentLengthList;
    std::vector<double> MaxExpectedPowerList;
    ESCRxFCompParams Rx;
};

// The multi-band common values of one sweep ("RF_Mode", "Band", "Device",
// "Instance", "Tech", "Perform_Retune") as the ESC test copies them into a
// band's record of a multi-band sweep.
struct ESCMultiBandCommon {
    int32_t RfMode = 0;
    uint16_t Band = 0;
    uint8_t Device = 0;
    uint8_t Instance = 0;
    int32_t Technology = 0;
    uint8_t PerformRetune = 0;
};

// One band of a multi-band Tx reference calibration as its sweep's
// information keeps it: the band's reference-calibration group after its
// build, the device group (left at its defaults) and the band's values.
struct ESCMultiBandRefCalRecord {
    ESCRefCalParams RefCal;
    ESCDeviceParams Devices;
    ESCMultiBandCommon Band;
};

// The parsed groups of one sweep as its information record keeps them.
struct ESCSweepParamGroups {
    ESCCommonParams Common;
    ESCDeviceParams Devices;
    ESCWaveformParams Waveform;
    ESCExecutionFlags Execution;
    ESCComputeParams Compute;
    ESCLinSweepParams LinSweep;
    ESCXptSwp1Params XptSwp1;
    ESCXptSwp2Params XptSwp2;
    ESCXptSwp3Params XptSwp3;
    // The sweep's own "APT_Channel_List" text (linearizer sweeps).
    std::string AptChannelList;
    // Frequency-compensation sweeps.
    ESCTxFCompParams TxFComp;
    ESCRxFCompParams RxFComp;
    ESCFBGainCalParams FBGainCal;
    ESCXptFCompParams XptFComp;
    ESCMBRxCharCalParams MBRxCharCal;
    // Reference-calibration sweeps.
    ESCRefCalParams RefCal;
    ESCEnhIntCalParams EnhIntCal;
};
