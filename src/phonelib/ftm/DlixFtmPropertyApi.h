#pragma once
// FTM entry points of the property-list commands: RF test and VORNA link tests.
#include <cstdint>

#include "phonelib/diag/DlixTypes.h"
#include "phonelib/ftm/FtmPropertyList.h"

unsigned char DLIX_FTM_RF_TEST_CMD_RADIO_CONFIGURE_EXT(DLIX_HANDLE handle, uint32_t iFirst, uint32_t iSecond, uint32_t iThird, const FtmPropertyList* pRequest, FtmPropertyList* pResponse, uint32_t* piFTM_Error_Code, uint32_t* piSpecificErrorCode);
unsigned char DLIX_FTM_RF_TEST_CMD_TX_CONTROL(DLIX_HANDLE handle, uint32_t iFirst, uint32_t iSecond, const FtmPropertyList* pRequest, FtmPropertyList* pResponse, uint32_t* piFTM_Error_Code, uint32_t* piSpecificErrorCode);
unsigned char DLIX_FTM_RF_TEST_CMD_COMMAND_CAPABILITY_QUERY(DLIX_HANDLE handle, uint32_t iFirst, uint32_t iSecond, const FtmPropertyList* pRequest, FtmPropertyList* pResponse, uint32_t* piFTM_Error_Code, uint32_t* piSpecificErrorCode);
unsigned char DLIX_FTM_RF_TEST_CMD_QUERY_RECOMMENDED_RADIO_ALLOCATION(DLIX_HANDLE handle, const FtmPropertyList* pRequest, FtmPropertyList* pResponse, uint32_t* piFTM_Error_Code, uint32_t* piSpecificErrorCode);
unsigned char DLIX_FTM_VORNA_PING_TEST(DLIX_HANDLE handle, const FtmPropertyList* pRequest, FtmPropertyList* pResponse, uint32_t* piFTM_Error_Code, uint32_t* piSpecificErrorCode);
unsigned char DLIX_FTM_VORNA_READ_SLAVE_ID(DLIX_HANDLE handle, const FtmPropertyList* pRequest, FtmPropertyList* pResponse, uint32_t* piFTM_Error_Code, uint32_t* piSpecificErrorCode);
unsigned char DLIX_FTM_VORNA_SHMOO_PLOT_TEST_V2(DLIX_HANDLE handle, const FtmPropertyList* pRequest, FtmPropertyList* pResponse, uint32_t* piFTM_Error_Code, uint32_t* piSpecificErrorCode);
unsigned char DLIX_FTM_VORNA_DORMIX_TEST(DLIX_HANDLE handle, const FtmPropertyList* pRequest, FtmPropertyList* pResponse, uint32_t* piFTM_Error_Code, uint32_t* piSpecificErrorCode);
unsigned char DLIX_FTM_VORNA_SHMOO_PLOT_TEST_V3(DLIX_HANDLE handle, const FtmPropertyList* pRequest, FtmPropertyList* pResponse, uint32_t* piFTM_Error_Code, uint32_t* piSpecificErrorCode);
unsigned char DLIX_FTM_VORNA_ENUM_CYCLE_TEST_SUBSYS128(DLIX_HANDLE handle, const FtmPropertyList* pRequest, FtmPropertyList* pResponse, uint32_t* piFTM_Error_Code, uint32_t* piSpecificErrorCode);

// RF-debug members by sub-command name.
unsigned char DLIX_FTM_RF_DEBUG_CMD_RADIO_CONFIGURE(DLIX_HANDLE handle, uint32_t iValue, const FtmPropertyList* pRequest, FtmPropertyList* pResponse, uint32_t* piFTM_Error_Code, uint32_t* piSpecificErrorCode);
unsigned char DLIX_FTM_RF_DEBUG_CMD_TX_OVERRIDE(DLIX_HANDLE handle, uint32_t iValue, const FtmPropertyList* pRequest, FtmPropertyList* pResponse, uint32_t* piFTM_Error_Code, uint32_t* piSpecificErrorCode);
unsigned char DLIX_FTM_RF_DEBUG_CMD_TX_MEASURE(DLIX_HANDLE handle, uint32_t iValue, const FtmPropertyList* pRequest, FtmPropertyList* pResponse, uint32_t* piFTM_Error_Code, uint32_t* piSpecificErrorCode);
unsigned char DLIX_FTM_RF_DEBUG_LOAD_UNITY_DPD(DLIX_HANDLE handle, uint32_t iValue, const FtmPropertyList* pRequest, FtmPropertyList* pResponse, uint32_t* piFTM_Error_Code, uint32_t* piSpecificErrorCode);
unsigned char DLIX_FTM_RF_DEBUG_VDPD_CAL(DLIX_HANDLE handle, uint32_t iValue, const FtmPropertyList* pRequest, FtmPropertyList* pResponse, uint32_t* piFTM_Error_Code, uint32_t* piSpecificErrorCode);
unsigned char DLIX_FTM_RF_DEBUG_LOAD_DPD(DLIX_HANDLE handle, uint32_t iValue, const FtmPropertyList* pRequest, FtmPropertyList* pResponse, uint32_t* piFTM_Error_Code, uint32_t* piSpecificErrorCode);
unsigned char DLIX_FTM_RF_DEBUG_CMD_TECH_ENTRY(DLIX_HANDLE handle, uint32_t iValue, const FtmPropertyList* pRequest, FtmPropertyList* pResponse, uint32_t* piFTM_Error_Code, uint32_t* piSpecificErrorCode);
unsigned char DLIX_FTM_RF_DEBUG_CMD_INTERNAL_DEVICE_CAL(DLIX_HANDLE handle, uint32_t iValue, const FtmPropertyList* pRequest, FtmPropertyList* pResponse, uint32_t* piFTM_Error_Code, uint32_t* piSpecificErrorCode);
unsigned char DLIX_FTM_RF_TEST_CMD_RADIO_CONFIGURE(DLIX_HANDLE handle, uint32_t iFirst, uint32_t iSecond, const FtmPropertyList* pRequest, FtmPropertyList* pResponse, uint32_t* piFTM_Error_Code, uint32_t* piSpecificErrorCode);
