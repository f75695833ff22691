#pragma once
// The XPT calibration section of a Tx sweep's RZC parameters: the XPT
// modes with their EPT and ET states, the segment and polling times, and
// per state the RGIs, biases, powers and the per-bandwidth values the
// sweep agent fills from the PA parameters.
#include <array>
#include <cstdint>
#include <vector>

// One detrough table with its unity supply limits (mV).
struct XptDetroughTable {
    std::vector<uint16_t> values;  // 128 entries
    uint16_t etVminUnity = 0;
    uint16_t etVmaxUnity = 0;
};

// The values of one XPT state for one bandwidth of the sweep.
struct XptBandwidthValues {
    int32_t bandwidthType = 0;
    uint16_t secondaryKey = 0xFFFF;
    uint16_t icq = 0;
    uint16_t compressionPoint = 0;  // dB x100
    uint8_t mLineFitType = 0;
    uint16_t maxPaSupply = 0;       // mV
    uint16_t vmin = 0;              // mV
    std::vector<uint16_t> vminList;  // ET: one per measured power, mV
    XptDetroughTable detrough;       // ET: the bandwidth's table
    std::vector<XptDetroughTable> detroughTables;  // ET: one per measured power
};

struct XptStateParams {
    uint8_t XPT_Seq_Action = 0;
    uint8_t Get_Addn_XPT_Dbg_Info = 0;
    int32_t XPT_Dbg_Parameter = 0;
    uint8_t Enable_Memory_Kernel_Cal = 0;
    int32_t optionalValue = -1;  // no key fills it
    uint8_t PA_State = 255;
    std::vector<uint16_t> RgiList;
    std::vector<uint16_t> BiasList;
    std::vector<uint16_t> IqOffsetList;
    std::vector<double> Exp_Pwrs;
    std::vector<uint16_t> Rgi_Delta_SSS;  // start, stop, step
    int32_t Max_Compression_Limit = -1;
    std::vector<double> Meas_Pwr_List;
    std::vector<double> Calc_Pwr_List;
    std::vector<double> Fcomp_meas_pwr_index_list;
    uint8_t PreScale = 1;
    uint8_t detroughTableCount = 0;
    double Meas_Pwr_Delta_Limit = 1.0;
    uint8_t Enable_XPT_Box_Meas = 0;
    uint8_t Disable_64QAM = 0;
    uint8_t Disable_Full_RB = 0;
    int32_t Autopin_FBRx_GS = -1;
    uint8_t XPT_Pre_Sweep = 0;
    std::vector<uint16_t> RgiList_ULCA;
    std::vector<uint16_t> BiasList_ULCA;
    std::vector<double> Exp_Pwrs_ULCA;
    std::vector<uint16_t> Rgi_Delta_SSS_ULCA;
    // Filled by the sweep agent, one entry per bandwidth of the sweep.
    std::vector<XptBandwidthValues> perBandwidth;
};

struct RZCXptCalParams {
    std::array<std::vector<int32_t>, 2> Frequency_List_XPT;  // the second group for 40 MHz
    uint8_t Frequency_List_XPT_Present = 0;
    std::array<std::vector<int32_t>, 2> Upper_Bound_Frequency_XPT;
    uint8_t Ept_40M_Enable = 0;
    std::vector<uint16_t> XPT_Mode_List;  // 1 EPT, other ET
    uint16_t Seq_Bld_Seg_Dur = 0;
    uint16_t Seq_Exec_Seg_Dur = 0;
    uint16_t Fcomp_Exec_Seg_Dur = 0;
    uint16_t Poll_Interval = 0;
    uint32_t Poll_Timeout = 0;
    std::vector<uint16_t> DPD_Const_Total_RB;
    std::vector<uint16_t> DPD_Const_Start_RB;
    std::vector<XptStateParams> EPT_Params;
    std::vector<XptStateParams> ET_Params;
};
