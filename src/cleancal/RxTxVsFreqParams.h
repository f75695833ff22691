#pragma once
// The phone-side and tester-side configuration of the RxTx-versus-frequency
// sweep: per-channel lists and per-step lists that the measurement manager
// composes into one step matrix.
#include <cstdint>
#include <vector>

struct CUUT_RxTx_Vs_Freq_Cfg_Params {
    int32_t Rx_Chain = 0;
    double Step_Length_ms = 0.0;
    std::vector<int32_t> Channel_List;
    std::vector<int32_t> Rx_Action_List;  // 255: no Rx reading in the step
    std::vector<int32_t> Rx_AGC_List;
    std::vector<int32_t> Rx_Power_Mode_List;
    std::vector<int32_t> Tx_PDM_List;
    std::vector<int32_t> PA_Range_List;
    std::vector<int32_t> HDET_Action_List;  // 0: no HDET read
    bool operator==(const CUUT_RxTx_Vs_Freq_Cfg_Params&) const = default;
};

struct CTE_RxTx_Vs_Freq_Cfg_Params {
    bool Aux_Flag = false;
    double Step_Length_ms = 0.0;
    std::vector<int32_t> Channel_List;
    std::vector<int32_t> DL_Offset_List;  // kHz; 0 = the tester's default
    std::vector<double> UL_Level_List;
    std::vector<double> DL_Level_List;
    int32_t Timeout_ms = 0;
    std::vector<int32_t> Aux_List;
    bool operator==(const CTE_RxTx_Vs_Freq_Cfg_Params&) const = default;
};

// One Rx reading of the phone sweep: the Rx AGC (sign-extended from 16
// bits), the step's Rx action and its Rx power mode (0 in LTE).
struct RxTx_Rx_Result {
    int32_t Rx_AGC = 0;
    int32_t Rx_Action = 0;
    int32_t Rx_Power_Mode = 0;
    bool operator==(const RxTx_Rx_Result&) const = default;
};
