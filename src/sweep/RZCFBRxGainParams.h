#pragma once
// The FBRx gain parameters of an RZC parameter section (per band, kept by
// path key).
#include <cstdint>
#include <vector>

struct RZCFBRxGainParams {
    uint8_t Use_Tx_Char_Data = 0;  // also set by the older key Use_FBRx_Char_Results
    uint8_t Power_Class = 0;
    uint8_t Number_Of_Captures = 0;
    std::vector<int32_t> Channel_List;
    std::vector<int32_t> Frequency_List;
    std::vector<uint16_t> Gain_State_List;
    std::vector<uint16_t> PA_State_List;
    std::vector<uint16_t> RGI_List;
    std::vector<uint16_t> Bias_List;
    std::vector<uint16_t> Icq_List;
    std::vector<uint16_t> IQGain_List;
    std::vector<uint16_t> Offset_Pwr_Limit_List;
    std::vector<int16_t> Tx_Power_dBm_List;
    int16_t Max_LSE = 0;
    int16_t Therm_ADC_Limit = 0;
    uint8_t rgiSweep = 0;                           // RGI-sweep mode
    std::vector<std::vector<uint16_t>> RGI_List_SSS;  // one RGI list per gain state
    std::vector<int16_t> Exp_Start_Power_List_dBm;
    uint8_t Skip_Path = 0;
    uint8_t Enable_Common_Cal = 0;
    int32_t Common_Cal_Tech = 0;
    int16_t Common_Cal_Band = 0;
    uint8_t Common_Cal_SubBand = 0;
    uint8_t Common_Cal_Interpolate_Results = 0;
    double Meas_Tx_pwr_margin = 0.0;
};
