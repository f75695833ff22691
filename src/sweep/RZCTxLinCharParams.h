#pragma once
// The Tx linearizer characterization values of a band or of one of its
// paths (the Tx_Lin_Char or FBRx_Gain section, or a Path element).
#include <cstdint>
#include <vector>

struct RZCTxLinCharParams {
    uint8_t enabled = 1;  // no element reads it
    uint8_t Use_Tx_Char_Data = 0;  // also set by Use_FBRx_Char_Results
    uint8_t Power_Class = 0;
    uint8_t Number_Of_Captures = 1;
    std::vector<uint32_t> Channel_List;
    std::vector<uint32_t> Frequency_List;
    uint8_t spareFlag2 = 0;
    std::vector<uint16_t> Gain_State_List;
    std::vector<int16_t> Tx_Power_dBm_List;
    std::vector<uint16_t> PA_State_List;
    std::vector<uint16_t> RGI_List;
    std::vector<uint16_t> Bias_List;
    std::vector<uint16_t> Icq_List;
    std::vector<uint16_t> IQGain_List;
    std::vector<uint16_t> Offset_Pwr_Limit_List;
    int32_t Max_LSE = 1500;
    uint8_t spareFlag3 = 1;
    int32_t Therm_ADC_Limit = 1000;
    uint8_t spareFlag4 = 0;
    std::vector<std::vector<uint16_t>> RGI_List_SSS;
    std::vector<int16_t> Exp_Start_Power_List_dBm;
    uint8_t Skip_Path = 0;
    uint8_t Enable_Common_Cal = 0;
    int32_t Common_Cal_Tech = -1;
    int32_t Common_Cal_Band = 0;
    uint8_t Common_Cal_SubBand = 0;
    uint8_t Common_Cal_Interpolate_Results = 0;
    double Meas_Tx_pwr_margin = 12.0;
};
