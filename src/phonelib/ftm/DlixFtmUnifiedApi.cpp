// FTM entry points of the unified property-list queries.
#include "phonelib/ftm/DlixFtmUnifiedApi.h"

#include "phonelib/ftm/DlixFtmFrame.h"

using dlix_ftm_frame::Forward;

unsigned char DLIX_FTM_UNIFIED_RFFE_DEVICE_INFO(DLIX_HANDLE handle, const FtmPropertyList* pRequest, UnifiedRffeDeviceInfo* pInfo)
{
    Dlix_LogHighLevelCall(handle, LOG_C_HIGH_LEVEL_START, "DLIX_FTM_UNIFIED_RFFE_DEVICE_INFO", 0);
    return Forward(handle, [&](DiagFtmCellular& ftm) { return ftm.UnifiedRffeDeviceInfo(pRequest, pInfo); });
}

unsigned char DLIX_FTM_UNIFIED_CAL_DEVICE_ATTRIBUTES(DLIX_HANDLE handle, const FtmPropertyList* pRequest,
                                                    UnifiedCalDeviceAttributes* pAttributes)
{
    Dlix_LogHighLevelCall(handle, LOG_C_HIGH_LEVEL_START, "DLIX_FTM_UNIFIED_CAL_DEVICE_ATTRIBUTES", 0);
    return Forward(handle, [&](DiagFtmCellular& ftm) { return ftm.UnifiedCalDeviceAttributes(pRequest, pAttributes); });
}

unsigned char DLIX_FTM_TX_OVERRIDE_PARAMS_QUERY(DLIX_HANDLE handle, const FtmPropertyList* pRequest, TxOverrideParams* pParams)
{
    Dlix_LogHighLevelCall(handle, LOG_C_HIGH_LEVEL_START, "DLIX_FTM_TX_OVERRIDE_PARAMS_QUERY", 0);
    return Forward(handle, [&](DiagFtmCellular& ftm) { return ftm.TxOverrideParamsQuery(pRequest, pParams); });
}

unsigned char DLIX_FTM_UNIFIED_CAL_INPUT_PARAMS_INFORMATION(DLIX_HANDLE handle, const FtmPropertyList* pRequest,
                                                          UnifiedCalInputParams* pParams)
{
    Dlix_LogHighLevelCall(handle, LOG_C_HIGH_LEVEL_START, "DLIX_FTM_UNIFIED_CAL_INPUT_PARAMS_INFORMATION", 0);
    return Forward(handle, [&](DiagFtmCellular& ftm) { return ftm.UnifiedCalInputParams(pRequest, pParams); });
}

unsigned char DLIX_FTM_UNIFIED_SUB_ARRAY_INFO_QUERY(DLIX_HANDLE handle, uint32_t iValue, const FtmPropertyList* pRequest,
                                                   uint32_t* piErrorCode, uint32_t* piSecondCode, SubArrayInfo* pInfo)
{
    Dlix_LogHighLevelCall(handle, LOG_C_HIGH_LEVEL_START, "DLIX_FTM_UNIFIED_SUB_ARRAY_INFO_QUERY", 0);
    return Forward(handle, [&](DiagFtmCellular& ftm) {
        return ftm.UnifiedSubArrayInfoQuery(iValue, pRequest, piErrorCode, piSecondCode, pInfo);
    });
}

unsigned char DLIX_FTM_UNIFIED_HW_CONNECTION_QUERY(DLIX_HANDLE handle, uint32_t iValue, const FtmPropertyList* pRequest,
                                                   uint32_t* piErrorCode, uint32_t* piSecondCode, HwConnectionInfo* pInfo)
{
    Dlix_LogHighLevelCall(handle, LOG_C_HIGH_LEVEL_START, "DLIX_FTM_UNIFIED_HW_CONNECTION_QUERY", 0);
    return Forward(handle, [&](DiagFtmCellular& ftm) {
        return ftm.UnifiedHwConnectionQuery(iValue, pRequest, piErrorCode, piSecondCode, pInfo);
    });
}

unsigned char DLIX_FTM_GET_UNIFIED_TX_RX_CAL_PATH_INFO(DLIX_HANDLE handle, const FtmPropertyList* pRequest, UnifiedTxRxCalPathInfo* pInfo)
{
    Dlix_LogHighLevelCall(handle, LOG_C_HIGH_LEVEL_START, "DLIX_FTM_GET_UNIFIED_TX_RX_CAL_PATH_INFO", 0);
    return Forward(handle, [&](DiagFtmCellular& ftm) { return ftm.GetUnifiedTxRxCalPathInfo(pRequest, pInfo); });
}

unsigned char DLIX_FTM_GET_RF_PATH_INFORMATION(DLIX_HANDLE handle, const uint8_t* request5, RfPathInformation* pInfo)
{
    Dlix_LogHighLevelCall(handle, LOG_C_HIGH_LEVEL_START, "DLIX_FTM_GET_RF_PATH_INFORMATION", 0);
    return Forward(handle, [&](DiagFtmCellular& ftm) { return ftm.GetRfPathInformation(request5, pInfo); });
}
