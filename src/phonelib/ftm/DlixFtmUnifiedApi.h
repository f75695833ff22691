#pragma once
// FTM entry points of the unified property-list queries.
#include "phonelib/diag/DlixTypes.h"
#include "phonelib/ftm/CalPathInfo.h"
#include "phonelib/ftm/FtmPropertyList.h"
#include "phonelib/ftm/UnifiedQueryRecords.h"

unsigned char DLIX_FTM_UNIFIED_RFFE_DEVICE_INFO(DLIX_HANDLE handle, const FtmPropertyList* pRequest, UnifiedRffeDeviceInfo* pInfo);
unsigned char DLIX_FTM_UNIFIED_CAL_DEVICE_ATTRIBUTES(DLIX_HANDLE handle, const FtmPropertyList* pRequest,
                                                    UnifiedCalDeviceAttributes* pAttributes);
unsigned char DLIX_FTM_TX_OVERRIDE_PARAMS_QUERY(DLIX_HANDLE handle, const FtmPropertyList* pRequest, TxOverrideParams* pParams);
unsigned char DLIX_FTM_UNIFIED_CAL_INPUT_PARAMS_INFORMATION(DLIX_HANDLE handle, const FtmPropertyList* pRequest,
                                                          UnifiedCalInputParams* pParams);
unsigned char DLIX_FTM_UNIFIED_SUB_ARRAY_INFO_QUERY(DLIX_HANDLE handle, uint32_t iValue, const FtmPropertyList* pRequest,
                                                   uint32_t* piErrorCode, uint32_t* piSecondCode, SubArrayInfo* pInfo);
unsigned char DLIX_FTM_UNIFIED_HW_CONNECTION_QUERY(DLIX_HANDLE handle, uint32_t iValue, const FtmPropertyList* pRequest,
                                                   uint32_t* piErrorCode, uint32_t* piSecondCode, HwConnectionInfo* pInfo);
unsigned char DLIX_FTM_GET_UNIFIED_TX_RX_CAL_PATH_INFO(DLIX_HANDLE handle, const FtmPropertyList* pRequest, UnifiedTxRxCalPathInfo* pInfo);
// request5: the 5-byte request record (byte, uint16, byte, byte).
unsigned char DLIX_FTM_GET_RF_PATH_INFORMATION(DLIX_HANDLE handle, const uint8_t* request5, RfPathInformation* pInfo);
