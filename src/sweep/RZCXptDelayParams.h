#pragma once
// The XPT delay section of the Tx-side RZC sweep parameters (durations in
// microseconds). The delay table and the two extra values have no key in
// the parameter file.
#include <cstdint>
#include <vector>

struct RZCXptDelayParams {
    std::vector<int16_t> delayTable;
    uint16_t PA_State = 0;
    uint16_t Bias = 0;
    uint16_t Rgi = 0;
    uint16_t Icq = 0;
    uint16_t extraDelay = 0;
    uint16_t Min_Delay_us = 0;
    uint16_t extraDelay2 = 20;
    uint16_t Seq_Bld_Seg_Dur = 0;
    uint16_t Seq_Exec_Seg_Dur = 0;
    uint16_t Fcomp_Exec_Seg_Dur = 0;
    uint16_t Poll_Interval = 0;
    uint32_t Poll_Timeout = 0;
};
