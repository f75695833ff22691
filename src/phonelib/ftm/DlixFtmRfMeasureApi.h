#pragma once
// FTM entry points of the RF-test and RF-debug measurements with binary
// blobs, the codebook override and the advanced Tx measurement.
#include "phonelib/diag/DlixTypes.h"
#include "phonelib/ftm/FtmBlobList.h"
#include "phonelib/ftm/FtmPropertyList.h"

unsigned char DLIX_FTM_RF_TEST_CMD_RX_MEASURE_BLOB(DLIX_HANDLE handle, uint32_t iFirst, uint32_t iSecond, const FtmPropertyList* pRequest,
                                                   uint32_t* piFTM_Error_Code, uint32_t* piSpecificErrorCode, FtmPropertyList* pResponse,
                                                   FtmBlobList* pBlobs);
unsigned char DLIX_FTM_RF_DEBUG_CMD_RX_MEASURE(DLIX_HANDLE handle, uint32_t iValue, const FtmPropertyList* pRequest,
                                               uint32_t* piFTM_Error_Code, uint32_t* piSpecificErrorCode, FtmPropertyList* pResponse,
                                               FtmBlobList* pBlobs);
// pResult: kCodebookResultSize bytes.
unsigned char DLIX_FTM_RF_DEBUG_CODEBOOK_OVERRIDE(DLIX_HANDLE handle, uint32_t iValue, const CodebookItemList* pItems, uint8_t* pResult,
                                                  uint32_t* piFTM_Error_Code, uint32_t* piSpecificErrorCode);
unsigned char DLIX_FTM_RF_DEBUG_CMD_TX_MEASURE_ADV(DLIX_HANDLE handle, uint32_t iValue, const FtmPropertyList* pRequest,
                                                   FtmPropertyList* pResponse, uint32_t* piFTM_Error_Code, uint32_t* piSpecificErrorCode);
unsigned char DLIX_FTM_RF_DEBUG_CMD_MPE_TEST(DLIX_HANDLE handle, uint32_t iValue, const FtmPropertyList* pRequest, uint32_t* piFTM_Error_Code,
                                             uint32_t* piSpecificErrorCode, FtmPropertyList* pResponse, FtmBlobList* pBlobs);
