#pragma once
// The APT frequency-compensation section ("Tx_Freq_Comp") of a Tx sweep's
// RZC parameters; the lists are kept as the file's texts.
#include <cstdint>
#include <string>

struct RZCAptFcompParams {
    uint16_t Seq_Bld_Seg_Dur = 0;
    uint16_t Seq_Exec_Seg_Dur = 0;
    std::string PA_State_List;
    std::string RGI_Threshold_List;
    std::string Power_List;
    std::string APT_FreqComp_Offset_List;
    std::string RGI_Power_Selection_List;
    std::string RGI_List;
    std::string Max_FComp_Power_dB_List;
    std::string Min_FComp_Power_dB_List;
};
