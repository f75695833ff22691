#pragma once
// The GSM section of the Tx-side RZC sweep parameters (durations in
// microseconds; the list texts are parsed by the GSM Tx builder).
#include <cstdint>
#include <string>

struct RZCGsmTxParams {
    uint16_t Seq_Bld_Seg_Dur = 0;
    uint16_t Seq_Exec_Seg_Dur = 0;
    uint16_t Poll_Interval = 0;
    uint32_t Poll_Timeout = 0;
    // GSM_DA
    uint16_t RGI_Step_Dur = 0;  // GSM symbol periods
    std::string RGI_List;
    std::string PA_State_List;
    std::string Mod_Type;
    std::string Exp_Start_Power_List;
    std::string Exp_Delta_Power_List;
    std::string Min_Delta_Power_List;
    std::string Max_Lin_Power_List;
    std::string Min_Lin_power_List;
    std::string PA_Gain_List;
    // GSM_DPD
    uint16_t Dpd_PA_State = 0;
    double Exp_DpdCal_Pwr = 0.0;
    uint16_t Dpd_Cal_RGI = 255;  // 255: none
    uint32_t LSE_Max_Limit = 0;
    uint8_t Override_Tx_Path = 0;  // 1: build on the path set TxPath names
    int32_t TxPath = 0;            // path-set index
};
