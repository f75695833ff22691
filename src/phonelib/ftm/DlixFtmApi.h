#pragma once
// Entry points of the phone-control library's FTM family: each logs its
// call, resolves the handle's per-handle object and forwards to it; an
// unresolved handle returns 0 and sends nothing.
#include <cstdint>

#include "phonelib/diag/DlixTypes.h"

struct ESCSweepRecord;

unsigned char DLIX_FTM_SET_MODE_ID(DLIX_HANDLE handle, uint16_t eModeId);
unsigned char DLIX_FTM_SET_COMMAND_CODE(DLIX_HANDLE handle, uint16_t eCommandMode);

unsigned char DLIX_FTM_CFG_AND_EXEC_ESC_SWEEP(DLIX_HANDLE handle, ESCSweepRecord* records, uint32_t count, uint8_t sweepListFlag,
                                              uint8_t option);
unsigned char DLIX_FTM_CFG_AND_EXEC_ESC_SWEEP_COMPRESSED(DLIX_HANDLE handle, ESCSweepRecord* records, uint32_t count,
                                                         uint8_t sweepListFlag, uint8_t option);
unsigned char DLIX_FTM_GET_ESC_SWEEP_RESULTS(DLIX_HANDLE handle, ESCSweepRecord* records, uint32_t count, uint64_t* errorCode,
                                             uint16_t* errorSegment);
unsigned char DLIX_FTM_GET_ESC_SWEEP_RESULTS_COMPRESSED(DLIX_HANDLE handle, ESCSweepRecord* records, uint32_t count,
                                                        uint64_t* errorCode, uint16_t* errorSegment);
unsigned char DLIX_FTM_GENERATE_ESC_OPCODE(DLIX_HANDLE handle, ESCSweepRecord* record);
