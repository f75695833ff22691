#pragma once
// The Tx linearizer section ("Tx_Linearizer") of a Tx sweep's RZC
// parameters: the channel and frequency plan of the linearizer sweep, the
// segment durations and the per-PA-state lists, kept as the file's texts
// and parsed by the builders that use them.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

struct RZCTxLinParams {
    std::string Upper_Bound_Channel;    // comma list
    std::string Upper_Bound_Frequency;  // ';'-separated groups of comma lists, kHz
    // Two groups each (the second one for 40 MHz), kHz.
    std::array<std::vector<int32_t>, 2> Frequency_List_APT;
    std::array<std::vector<int32_t>, 2> Upper_Bound_Frequency_APT;
    uint8_t Frequency_List_APT_Present = 0;  // 1 when the file has "Frequency_List_APT"
    uint16_t Seq_Bld_Seg_Dur = 0;
    uint16_t Seq_Exec_Seg_Dur = 0;
    std::string PA_State_List;
    std::string RGI_List;  // one list per PA state, separated by ';'
    std::string Bias_List;
    std::string Icq_List;
    std::string Exp_Start_Power_List;
    std::string Exp_Delta_Power_List;
    std::string PA_Gain_List;
    std::string APT_PA_Gain_Delta_List;
    std::string Min_Delta_Power_List;
    std::string Max_Lin_Power_List;
    std::string Min_Lin_power_List;
    uint8_t Enable_Min_Limit_Check = 0;
    uint8_t Enable_Max_Limit_Check = 0;
};
