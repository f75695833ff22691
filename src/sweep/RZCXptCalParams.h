#pragma once
// The XPT calibration section of the Tx sweep parameters: frequency lists,
// XPT modes, timing, the arbitrary resource-block configuration and the
// EPT and ET operating points (XptStateParams), whose per-bandwidth values
// the sweep agent fills from the PA characterization parameters.
#include <cstdint>
#include <utility>
#include <vector>

struct XptStateParams {
    uint8_t XPT_Seq_Action = 0;
    uint8_t Get_Addn_XPT_Dbg_Info = 0;
    int32_t XPT_Dbg_Parameter = 0;
    uint8_t Enable_Memory_Kernel_Cal = 0;
    int32_t optionalValue = -1;  // no file key; -1: unset
    uint8_t PA_State = 255;
    std::vector<uint16_t> RgiList;
    std::vector<uint16_t> BiasList;
    std::vector<uint16_t> IqOffsetList;
    std::vector<double> Exp_Pwrs;         // dBm
    std::vector<uint16_t> Rgi_Delta_SSS;  // start, stop, step
    int32_t Max_Compression_Limit = -1;
    std::vector<double> Meas_Pwr_List;
    std::vector<double> Calc_Pwr_List;
    std::vector<double> Fcomp_meas_pwr_index_list;
    uint8_t PreScale = 1;
    uint8_t numDetroughTables = 0;
    double Meas_Pwr_Delta_Limit = 1.0;
    uint8_t Enable_XPT_Box_Meas = 0;
    uint8_t Disable_64QAM = 0;
    uint8_t Disable_Full_RB = 0;
    int32_t Autopin_FBRx_GS = -1;  // -1: unset
    uint8_t XPT_Pre_Sweep = 0;
    std::vector<uint16_t> RgiList_ULCA;
    std::vector<uint16_t> BiasList_ULCA;
    std::vector<double> Exp_Pwrs_ULCA;
    std::vector<uint16_t> Rgi_Delta_SSS_ULCA;

    // Per bandwidth (one row per bandwidth key), filled by the sweep agent.
    std::vector<std::pair<int32_t, uint16_t>> bandwidthKeys;  // bandwidth type, secondary key
    std::vector<uint16_t> icq;
    std::vector<uint16_t> compressionPoint;  // dB x 100
    std::vector<uint8_t> mlineFitType;
    std::vector<uint16_t> maxPaSupply;              // mV
    std::vector<uint16_t> vmin;                     // mV
    std::vector<std::vector<uint16_t>> vminList;    // ET: mV, one per measured power
    std::vector<std::vector<uint16_t>> detroughTable;                // ET: one table of 128 values
    std::vector<std::vector<std::vector<uint16_t>>> detroughTables;  // ET: a list of tables
    std::vector<std::vector<uint16_t>> etVminUnity;                  // ET: mV, one per table
    std::vector<std::vector<uint16_t>> etVmaxUnity;
};

struct RZCXptCalParams {
    // Two groups each: the second is the 40 MHz list.
    std::vector<std::vector<int32_t>> Frequency_List_XPT;
    uint8_t frequencyListXptPresent = 0;  // 1: the key was in the file
    std::vector<std::vector<int32_t>> Upper_Bound_Frequency_XPT;
    uint8_t Ept_40M_Enable = 0;
    std::vector<uint16_t> XPT_Mode_List;  // 1 EPT, other values ET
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
