#pragma once
// The frequency-compensation groups of a classic ESC sweep as the ESC test
// parses them from the sweep's parameters: the Tx group (channels and the
// per-PA-state lists) and the Rx group (carriers, Rx actions and levels).
// Both are copied into the sweep's information record.
#include <cstdint>
#include <map>
#include <utility>
#include <vector>

struct ESCTxFCompParams {
    uint8_t MeasTx = 0;                   // "Meas_Tx"
    std::vector<uint32_t> TxChannelList;  // "Tx_Channel_List"
    // One entry per PA-state step.
    std::vector<uint32_t> PaStateList;            // "PA State List"
    std::vector<uint32_t> RgiList;                // "RGI List"
    std::vector<uint32_t> RgiThresholdList;       // "RGI Threshold List"
    std::vector<uint32_t> BiasList;               // "Bias List"
    std::vector<uint32_t> PaQuiescentCurrentList; // "PA Quiescent Current List"
    std::vector<uint32_t> HdetAvgsList;           // "HDET Avgs List"
    std::vector<uint32_t> LpmHdetAvgsList;        // "LPM HDET Avgs List"
    std::vector<double> MaxFreqCompPwrList;       // "Max_FreqComp_Pwr List", dBm
    std::vector<uint32_t> SegmentLengthList;      // "Segment Length List", microseconds
    std::vector<uint32_t> PurposeList;            // "Purpose List"
    // Carried along, not read by the record builders.
    std::vector<double> PowerList;             // "Power List"
    std::vector<double> MinFreqCompPwrList;    // "Min_FreqComp_Pwr List"
    std::vector<uint32_t> UseRgiPwrList;       // "Use RGI Pwr List"
    std::vector<uint32_t> UseBiasList;         // "Use Bias List"
    std::vector<uint32_t> IqGainList;          // "IQ Gain List"
    std::vector<uint32_t> EnvScaleList;        // "Env Scale List"
    std::vector<double> AptFreqcompOffsetList; // "APT Freqcomp Offset List"
    uint32_t MaxFreqCompHdet = 0;  // "Max_FreqComp_HDET"
    uint32_t MinFreqCompHdet = 0;  // "Min_FreqComp_HDET"
    uint8_t HdetLimitsValid = 0;   // the two HDET limits were given
    // "FreqComp_Comp_Pwr_Per_State": (PA state, purpose) -> one compensation
    // in dB per channel of TxChannelList.
    std::map<std::pair<uint8_t, uint16_t>, std::vector<double>> CompPwrPerState;
};

struct ESCRxFCompParams {
    uint8_t MeasureCA = 0;          // "Measure_CA"
    uint8_t EnableSCellOnlyCal = 0; // "Enable_SCell_Only_Cal"
    uint8_t MeasureDC = 0;          // "Measure_DC"
    uint8_t Measure3C = 0;          // "Measure_3C"
    uint8_t Measure3DLCA = 0;       // "Measure_3DLCA"
    uint8_t MeasRx = 0;             // "Meas_Rx"
    uint8_t MeasRxDCmV = 0;         // "Meas_Rx_DC_mV"
    uint8_t TxMeasOption = 0;       // the tester measures Tx with its Rx-characterization option
    uint8_t StaggerOff = 0;         // 1: a staggered sweep type runs without the trigger wait
    uint8_t CAPCellPAState = 255;   // "CA_PCell_PA_State"
    uint8_t CAPCellRGI = 0;         // "CA_PCell_RGI"
    uint32_t CAPCellChannel = 0;    // "CA_PCell_Channel"
    int32_t CAPCellRFMode = 0;      // "CA_PCell_RF_Mode"
    uint16_t CAPCellBand = 0;       // "CA_PCell_Band"
    uint8_t UseCACharOffsets = 0;   // "Use_CA_Char_Offsets": SCell offsets come from characterization
    uint16_t CASCellBand = 0;       // "CA_SCell_Band"
    uint32_t CASCellChannel = 0;    // "CA_SCell_Channel"
    uint32_t RefChannel = 0;        // "Ref_Channel", else the middle Rx channel
    uint8_t DLWaveformType = 0;     // "DLWaveformType"
    uint16_t RxCalType = 0;         // set per technology by the parser
    std::vector<uint32_t> RxChannelList;
    // One entry per Rx step.
    std::vector<uint32_t> RxActionsList;  // "Rx_Actions_List"
    std::vector<uint32_t> RxPMList;       // "Rx_PM_List"
    std::vector<double> DLLevelList;      // "DL_Level_List", dBm
    std::vector<uint32_t> ExpectedAgcList;  // one value per DL level
};
