#pragma once
// GSM Tx DA calibration NV joined with the IQ predistortion of a capture
// record: the per-chain item (plain and extended RGI), the consolidated
// item (layout chosen by the buffer's selector) and the tree-NV structure.
// The capture record's capture count n selects the predistortion tables
// (0: DA data only); its linear Tx gain is the second predistortion value.
// Layouts in GsmTxDaRecords.h and GsmCapturePredist.h. A handle without a
// data manager, or a missing capture record or output, gets false.
#include <cstdint>

#include "phonelib/diag/DlixTypes.h"

struct GsmPredistCapture;

extern "C" {

unsigned char DLIX_DEVud_GSM_Tx_DA_Cal_IQ_Predist_Cal_Generate_NV(DLIX_HANDLE handle, uint16_t iNvModeId,
                                                                 int32_t iChainId, const uint8_t* pInput,
                                                                 const GsmPredistCapture* pCapture, uint8_t* pBuffer,
                                                                 unsigned char bWriteNV);
unsigned char DLIX_DEVud_GSM_Tx_DA_Cal_IQ_Predist_Cal_Extended_RGI_Generate_NV(DLIX_HANDLE handle, uint16_t iNvModeId,
                                                                              int32_t iChainId, const uint8_t* pInput,
                                                                              const GsmPredistCapture* pCapture,
                                                                              uint8_t* pBuffer,
                                                                              unsigned char bWriteNV);
unsigned char DLIX_DEVud_GSM_Tx_DA_Cal_IQ_Predist_Cal_Generate_Consolidated_NV(DLIX_HANDLE handle, uint16_t iNvModeId,
                                                                              int32_t iKeyB, int32_t iKeyC,
                                                                              const uint8_t* pInput,
                                                                              const GsmPredistCapture* pCapture,
                                                                              uint8_t* pBuffer,
                                                                              unsigned char bWriteNV);
// The two key arguments and the write flag are not used: the structure is
// filled, not staged.
unsigned char DLIX_DEVud_GSM_Tx_DA_Cal_IQ_Predist_Cal_Generate_Tree_NV(DLIX_HANDLE handle, uint16_t iNvModeId,
                                                                      int32_t iUnused1, int32_t iUnused2,
                                                                      const uint8_t* pInput,
                                                                      const GsmPredistCapture* pCapture,
                                                                      uint8_t* pTree, unsigned char bWriteNV);

} // extern "C"
