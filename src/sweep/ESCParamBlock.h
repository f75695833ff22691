#pragma once
// The parameter block of one stored parameter set: the RF mode (the
// technology code once looked up), the band, the ESC run settings and the
// list of per-sweep records (exactly one for a set read from a file).
#include <array>
#include <cstdint>
#include <vector>

#include "sweep/SweepParams.h"

// The run-level settings of an ESC calibration node that the calibration
// algorithm reads (parameter-file keys as field names). Powers in dBm.
struct ESCRunSettings {
    uint8_t Device = 0;    // Tx device of the node ("Device")
    uint8_t Instance = 0;  // "Instance"
    uint8_t NV_Mode = 0;
    uint8_t Dual_Carr_NV_Mode = 0;
    uint8_t NV_Write_Action_Flag = 0;  // NV is generated only when 1
    uint8_t NV_Logging_En_Flag = 0;    // bit 0: log the generated NV
    uint8_t NV_Unified_Rx_Flag = 0;
    uint8_t Common_Cal_Source = 0;
    uint16_t Common_CAL_Target = 0;  // non-zero: re-map a source's NV instead of sweeping
    uint8_t Use_Consolidated_Rx_NV = 0;
    uint8_t Read_Consolidated_Rx_NV_From_DUT = 0;
    uint8_t Set_CalState = 0;
    uint8_t Cal_State_Value = 0;
    uint8_t En_EPTET_Different_PAstate = 0;
    uint8_t En_NBIoT_Cal = 0;
    uint8_t IsIoTFE = 0;
    int16_t Max_HDET_Pwr = 26;
    int16_t Min_HDET_Pwr = 18;
    int16_t Max_LPM_HDET_Pwr = 18;
    int16_t Min_LPM_HDET_Pwr = 9;
    int16_t LPM_HDET_Start_Pwr = 10;
    uint8_t Use_Extended_HDET_NV = 0;
    uint16_t Max_HDET_Value = 4095;
};

struct ESCParamBlock {
    int32_t rfMode = 0;
    uint16_t band = 0;
    std::array<uint8_t, 7> settings{};
    std::array<uint8_t, 5> commonBytes{};
    std::array<uint16_t, 4> commonWords{};
    std::array<uint32_t, 2> commonLongs{};
    std::array<uint16_t, 2> commonWords2{};
    uint16_t word = 0;
    std::vector<ESCSweepParams> sweeps;
    std::array<uint8_t, 3> tailBytes{};
    uint32_t tailLong = 0;
    std::array<uint8_t, 7> lastBytes{};
    // RZC sweeps: the phone request is sent compressed / the results are
    // fetched compressed (set by the connected agents from the first band).
    uint8_t rzcCompressedRequest = 0;
    uint8_t rzcCompressedResults = 0;
    // Classic XPT sweeps: run the EPT and ET settings (1) or the single one
    // (0); the PA-state selector of the quiescent currents (0: the default
    // one for every mode); the alignment record of XPT sweep 2.
    uint8_t xptDualMode = 0;
    uint8_t xptPaStateSelector = 0;
    uint8_t xptAlignment = 0;
    // What the ESC calibration algorithm reads of the node's settings.
    ESCRunSettings run;
    // The technology code of the radio in hand (32-bit; 0 CDMA, 1 WCDMA,
    // 10 LTE, 11 TD-SCDMA ...).
    int32_t technology = 0;
};

// The values a node's block starts from before its sections are read.
void ESCParamBlock_InitFresh(ESCParamBlock& block);
