// FTM entry points of the RF-test and RF-debug blob measurements, the
// codebook override and the advanced Tx measurement.
#include "phonelib/ftm/DlixFtmRfMeasureApi.h"

#include "phonelib/ftm/DlixFtmFrame.h"

unsigned char DLIX_FTM_RF_TEST_CMD_RX_MEASURE_BLOB(DLIX_HANDLE handle, uint32_t iFirst, uint32_t iSecond, const FtmPropertyList* pRequest,
                                                   uint32_t* piFTM_Error_Code, uint32_t* piSpecificErrorCode, FtmPropertyList* pResponse,
                                                   FtmBlobList* pBlobs)
{
    Dlix_LogHighLevelCall(handle, LOG_C_HIGH_LEVEL_START, "DLIX_FTM_RF_TEST_CMD_RX_MEASURE_BLOB", 0);
    return dlix_ftm_frame::Forward(handle, [&](DiagFtmCellular& ftm) {
        return ftm.RfTestRxMeasureBlob(iFirst, iSecond, pRequest, piFTM_Error_Code, piSpecificErrorCode, pResponse, pBlobs);
    });
}

unsigned char DLIX_FTM_RF_DEBUG_CMD_RX_MEASURE(DLIX_HANDLE handle, uint32_t iValue, const FtmPropertyList* pRequest,
                                               uint32_t* piFTM_Error_Code, uint32_t* piSpecificErrorCode, FtmPropertyList* pResponse,
                                               FtmBlobList* pBlobs)
{
    Dlix_LogHighLevelCall(handle, LOG_C_HIGH_LEVEL_START, "DLIX_FTM_RF_DEBUG_CMD_RX_MEASURE", 0);
    return dlix_ftm_frame::Forward(handle, [&](DiagFtmCellular& ftm) {
        return ftm.RfDebugRxMeasure(iValue, pRequest, piFTM_Error_Code, piSpecificErrorCode, pResponse, pBlobs);
    });
}

unsigned char DLIX_FTM_RF_DEBUG_CODEBOOK_OVERRIDE(DLIX_HANDLE handle, uint32_t iValue, const CodebookItemList* pItems, uint8_t* pResult,
                                                  uint32_t* piFTM_Error_Code, uint32_t* piSpecificErrorCode)
{
    Dlix_LogHighLevelCall(handle, LOG_C_HIGH_LEVEL_START, "DLIX_FTM_RF_DEBUG_CODEBOOK_OVERRIDE", 0);
    return dlix_ftm_frame::Forward(handle, [&](DiagFtmCellular& ftm) {
        return ftm.RfDebugCodebookOverride(iValue, pItems, pResult, piFTM_Error_Code, piSpecificErrorCode);
    });
}

unsigned char DLIX_FTM_RF_DEBUG_CMD_TX_MEASURE_ADV(DLIX_HANDLE handle, uint32_t iValue, const FtmPropertyList* pRequest,
                                                   FtmPropertyList* pResponse, uint32_t* piFTM_Error_Code, uint32_t* piSpecificErrorCode)
{
    Dlix_LogHighLevelCall(handle, LOG_C_HIGH_LEVEL_START, "DLIX_FTM_RF_DEBUG_CMD_TX_MEASURE_ADV", 0);
    return dlix_ftm_frame::Forward(handle, [&](DiagFtmCellular& ftm) {
        return ftm.RfDebugTxMeasureAdv(iValue, pRequest, pResponse, piFTM_Error_Code, piSpecificErrorCode);
    });
}

unsigned char DLIX_FTM_RF_DEBUG_CMD_MPE_TEST(DLIX_HANDLE handle, uint32_t iValue, const FtmPropertyList* pRequest, uint32_t* piFTM_Error_Code,
                                             uint32_t* piSpecificErrorCode, FtmPropertyList* pResponse, FtmBlobList* pBlobs)
{
    Dlix_LogHighLevelCall(handle, LOG_C_HIGH_LEVEL_START, "DLIX_FTM_RF_DEBUG_CMD_MPE_TEST", 0);
    return dlix_ftm_frame::Forward(handle, [&](DiagFtmCellular& ftm) {
        return ftm.RfDebugMpeTest(iValue, pRequest, piFTM_Error_Code, piSpecificErrorCode, pResponse, pBlobs);
    });
}
