#pragma once
// Blocks of every payload type currently out of their pools.
#include "phonelib/ftm/CalSeqSegment.h"

inline long LiveBlocks()
{
    return PayloadBlockPool<cal_sweep_polling>::Live() + PayloadBlockPool<ftm_seq_cal_data_opcode_req>::Live() +
           PayloadBlockPool<ftm_seq_cal_data_opcode_res>::Live() +
           PayloadBlockPool<ftm_seq_cal_exec_fbrxgain_parameters>::Live() +
           PayloadBlockPool<cal_sweep_data_seq_cal_res_type>::Live() +
           PayloadBlockPool<ftm_cal_seq_bld_radio_setup_params>::Live() +
           PayloadBlockPool<ftm_seq_cal_bld_fbrxgain_parameters>::Live() +
           PayloadBlockPool<ftm_seq_cal_bld_rxgain_parameters>::Live() +
           PayloadBlockPool<ftm_cal_seq_bld_xo_cal_params>::Live() +
           PayloadBlockPool<ftm_seq_cal_bld_rxtrigger_parameters>::Live() +
           PayloadBlockPool<ftm_cal_seq_bld_apt_seq_parameter_type>::Live() +
           PayloadBlockPool<ftm_cal_seq_bld_v2_xpt_params>::Live() +
           PayloadBlockPool<ftm_seq_cal_bld_xpt_delay_parameters>::Live() +
           PayloadBlockPool<ftm_seq_char_bld_parameters>::Live() + PayloadBlockPool<ftm_seq_char_exec_parameters>::Live() +
           PayloadBlockPool<ftm_cal_seq_bld_gsm_tx_cal_params>::Live() +
           PayloadBlockPool<ftm_cal_seq_bld_idc_seq_data>::Live() + PayloadBlockPool<ftm_cal_seq_bld_idc_entry>::Live() +
           PayloadBlockPool<cal_sweep_fbrx_gain_paths_results>::Live();
}
