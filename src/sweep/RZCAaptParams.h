#pragma once
// The "Tx_AAPT" section of the Tx sweep parameters with its "Debug"
// subsection.
#include <cstdint>
#include <string>

struct RZCAaptParams {
    std::string PA_State_List;
    double Fixed_RGI_IQ_backoff_db = 0.0;
    double Ptarget_margin_db = 0.0;
    uint8_t Disable_RGI_Delta = 0;
    uint8_t Disable_Fixed_RGI = 0;
    uint8_t Disable_Pout_Converge = 0;
    double Ptarget_adjust_db = 0.0;
    uint8_t Disable_Psat = 0;
};
