#pragma once
// The per-component-carrier form of the Common section (mmWave
// characterization and NR5G mmW calibration nodes).
#include <cstdint>
#include <vector>

struct RZCCommonCCParams {
    uint16_t Config_Seg_Duration_us = 0;
    uint16_t Tuning_Seg_Duration_us = 0;
    uint16_t Tuning_BW_Seg_Druation_us = 0;
    uint16_t Tuning_Path_Seg_Druation_us = 0;
    uint16_t Meas_Seg_Duration_us = 0;
    uint16_t Tx_Override_Seg_Duration_us = 0;
    int32_t Data_Seg_Duration_us = 0;
    int32_t Data_Max_Response_size = 0;
    std::vector<int32_t> Channel_List;
    std::vector<int32_t> Frequency_List;
    int32_t Ref_Channel = 0;
    int32_t Ref_Frequency = 0;
    std::vector<int32_t> Channel_Per_CC_List;
    std::vector<int32_t> RB_Start_Per_CC_List;
    std::vector<int32_t> RB_Count_Per_CC_List;
    std::vector<uint32_t> BW_Per_CC_kHz_List;
    std::vector<uint32_t> SCS_Per_CC_List;
    std::vector<uint32_t> Frequency_Per_CC_List;
    uint8_t En_Compress_Esc_Req = 0;
    uint8_t En_Compress_Esc_Res = 0;
    uint8_t En_Debug_Mode = 0;
    int32_t RF_TRx_Device_Override_Mask = 0;
    uint16_t Max_Num_RFTRx_Devices_Per_Segment = 0;
    std::vector<uint32_t> MIMO_Chain_Override_List;
    uint8_t Skip_Radio_TearDown = 0;
    uint8_t Skip_DeInit = 0;
    int32_t En_Log_Mask = 0;
};
