#pragma once
// The "Tx_Linearizer" section of the Tx sweep parameters: upper-bound
// channel and frequency texts and the per-PA-state texts (';' separates
// the groups, ',' the values).
#include <string>

struct RZCTxLinParams {
    std::string Upper_Bound_Channel;
    std::string Upper_Bound_Frequency;
    std::string PA_State_List;
    std::string RGI_List;
    std::string Bias_List;
    std::string Icq_List;
    std::string Exp_Start_Power_List;
    std::string Exp_Delta_Power_List;
    std::string PA_Gain_List;
    std::string Min_Delta_Power_List;
    std::string Max_Lin_Power_List;
    std::string Min_Lin_power_List;
};
