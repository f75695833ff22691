#pragma once
// Segment-sweep descriptions of the GSM transmitter calibrations.
#include <cstdint>
#include <vector>

struct GSM_Tx_DA_Sweep_Params {
    std::vector<uint16_t> PA_Ranges;  // one block of segments each
    int32_t Trigger_PA = 0;
    int32_t Segment_Length = 0;
    int32_t Trigger_RGI = 0;
    int32_t Stop_RGI = 0;
    int32_t Start_RGI = 0;
    int32_t RGI_Step = 0;
    bool Closing_Segment = false;
    bool Opening_Segment = false;
    int32_t Chain = 0;
};

struct GSM_EnhLinTx_Sweep_Params {
    std::vector<uint16_t> PA_Ranges;
    std::vector<uint16_t> RGIs;
    std::vector<uint16_t> GSM_Modes;
    int32_t Segment_Length = 0;
    int32_t Chain = 0;
};
