// FTM entry points of the property-list commands: RF test and VORNA link tests.
#include "phonelib/ftm/DlixFtmPropertyApi.h"

#include "phonelib/ftm/DlixFtmFrame.h"

using dlix_ftm_frame::Forward;

unsigned char DLIX_FTM_RF_TEST_CMD_RADIO_CONFIGURE_EXT(DLIX_HANDLE handle, uint32_t iFirst, uint32_t iSecond, uint32_t iThird, const FtmPropertyList* pRequest, FtmPropertyList* pResponse, uint32_t* piFTM_Error_Code, uint32_t* piSpecificErrorCode)
{
    Dlix_LogHighLevelCall(handle, LOG_C_HIGH_LEVEL_START, "DLIX_FTM_RF_TEST_CMD_RADIO_CONFIGURE", 0);
    return Forward(handle, [&](DiagFtmCellular& ftm) { return ftm.RfTestRadioConfigureExt(iFirst, iSecond, iThird, pRequest, pResponse, piFTM_Error_Code, piSpecificErrorCode); });
}

unsigned char DLIX_FTM_RF_TEST_CMD_TX_CONTROL(DLIX_HANDLE handle, uint32_t iFirst, uint32_t iSecond, const FtmPropertyList* pRequest, FtmPropertyList* pResponse, uint32_t* piFTM_Error_Code, uint32_t* piSpecificErrorCode)
{
    Dlix_LogHighLevelCall(handle, LOG_C_HIGH_LEVEL_START, "DLIX_FTM_RF_TEST_CMD_TX_CONTROL", 0);
    return Forward(handle, [&](DiagFtmCellular& ftm) { return ftm.RfTestTxControl(3, iFirst, iSecond, pRequest, pResponse, piFTM_Error_Code, piSpecificErrorCode); });
}

unsigned char DLIX_FTM_RF_TEST_CMD_COMMAND_CAPABILITY_QUERY(DLIX_HANDLE handle, uint32_t iFirst, uint32_t iSecond, const FtmPropertyList* pRequest, FtmPropertyList* pResponse, uint32_t* piFTM_Error_Code, uint32_t* piSpecificErrorCode)
{
    Dlix_LogHighLevelCall(handle, LOG_C_HIGH_LEVEL_START, "DLIX_FTM_RF_TEST_CMD_COMMAND_CAPABILITY_QUERY", 0);
    return Forward(handle, [&](DiagFtmCellular& ftm) { return ftm.RfTestTxControl(12, iFirst, iSecond, pRequest, pResponse, piFTM_Error_Code, piSpecificErrorCode); });
}

unsigned char DLIX_FTM_RF_TEST_CMD_QUERY_RECOMMENDED_RADIO_ALLOCATION(DLIX_HANDLE handle, const FtmPropertyList* pRequest, FtmPropertyList* pResponse, uint32_t* piFTM_Error_Code, uint32_t* piSpecificErrorCode)
{
    Dlix_LogHighLevelCall(handle, LOG_C_HIGH_LEVEL_START, "DLIX_FTM_RF_TEST_CMD_QUERY_RECOMMENDED_RADIO_ALLOCATION", 0);
    return Forward(handle, [&](DiagFtmCellular& ftm) { return ftm.RfTestRecommendedRadioAllocation(pRequest, pResponse, piFTM_Error_Code, piSpecificErrorCode); });
}

unsigned char DLIX_FTM_VORNA_PING_TEST(DLIX_HANDLE handle, const FtmPropertyList* pRequest, FtmPropertyList* pResponse, uint32_t* piFTM_Error_Code, uint32_t* piSpecificErrorCode)
{
    Dlix_LogHighLevelCall(handle, LOG_C_HIGH_LEVEL_START, "DLIX_FTM_VORNA_PING_TEST", 0);
    return Forward(handle, [&](DiagFtmCellular& ftm) { return ftm.VornaTest(3, "FTM_VORNA_PING_TEST", pRequest, pResponse, piFTM_Error_Code, piSpecificErrorCode); });
}

unsigned char DLIX_FTM_VORNA_READ_SLAVE_ID(DLIX_HANDLE handle, const FtmPropertyList* pRequest, FtmPropertyList* pResponse, uint32_t* piFTM_Error_Code, uint32_t* piSpecificErrorCode)
{
    Dlix_LogHighLevelCall(handle, LOG_C_HIGH_LEVEL_START, "DLIX_FTM_VORNA_READ_SLAVE_ID", 0);
    return Forward(handle, [&](DiagFtmCellular& ftm) { return ftm.VornaTest(4, "FTM_VORNA_READ_SLAVE_ID", pRequest, pResponse, piFTM_Error_Code, piSpecificErrorCode); });
}

unsigned char DLIX_FTM_VORNA_SHMOO_PLOT_TEST_V2(DLIX_HANDLE handle, const FtmPropertyList* pRequest, FtmPropertyList* pResponse, uint32_t* piFTM_Error_Code, uint32_t* piSpecificErrorCode)
{
    Dlix_LogHighLevelCall(handle, LOG_C_HIGH_LEVEL_START, "DLIX_FTM_VORNA_SHMOO_PLOT_TEST_V2", 0);
    return Forward(handle, [&](DiagFtmCellular& ftm) { return ftm.VornaTest(8, "FTM_VORNA_SHMOO_PLOT_TEST_V2", pRequest, pResponse, piFTM_Error_Code, piSpecificErrorCode); });
}

unsigned char DLIX_FTM_VORNA_DORMIX_TEST(DLIX_HANDLE handle, const FtmPropertyList* pRequest, FtmPropertyList* pResponse, uint32_t* piFTM_Error_Code, uint32_t* piSpecificErrorCode)
{
    Dlix_LogHighLevelCall(handle, LOG_C_HIGH_LEVEL_START, "DLIX_FTM_VORNA_DORMIX_TEST", 0);
    return Forward(handle, [&](DiagFtmCellular& ftm) { return ftm.VornaTest(9, "FTM_VORNA_DORMIX_TEST", pRequest, pResponse, piFTM_Error_Code, piSpecificErrorCode); });
}

unsigned char DLIX_FTM_VORNA_SHMOO_PLOT_TEST_V3(DLIX_HANDLE handle, const FtmPropertyList* pRequest, FtmPropertyList* pResponse, uint32_t* piFTM_Error_Code, uint32_t* piSpecificErrorCode)
{
    Dlix_LogHighLevelCall(handle, LOG_C_HIGH_LEVEL_START, "DLIX_FTM_VORNA_SHMOO_PLOT_TEST_V3", 0);
    return Forward(handle, [&](DiagFtmCellular& ftm) { return ftm.VornaTest(10, "FTM_VORNA_SHMOO_PLOT_TEST_V3", pRequest, pResponse, piFTM_Error_Code, piSpecificErrorCode); });
}

unsigned char DLIX_FTM_VORNA_ENUM_CYCLE_TEST_SUBSYS128(DLIX_HANDLE handle, const FtmPropertyList* pRequest, FtmPropertyList* pResponse, uint32_t* piFTM_Error_Code, uint32_t* piSpecificErrorCode)
{
    Dlix_LogHighLevelCall(handle, LOG_C_HIGH_LEVEL_START, "DLIX_FTM_VORNA_ENUM_CYCLE_TEST_SUBSYS128", 0);
    return Forward(handle, [&](DiagFtmCellular& ftm) { return ftm.VornaEnumCycle(pRequest, pResponse, piFTM_Error_Code, piSpecificErrorCode); });
}

unsigned char DLIX_FTM_RF_DEBUG_CMD_RADIO_CONFIGURE(DLIX_HANDLE handle, uint32_t iValue, const FtmPropertyList* pRequest, FtmPropertyList* pResponse, uint32_t* piFTM_Error_Code, uint32_t* piSpecificErrorCode)
{
    Dlix_LogHighLevelCall(handle, LOG_C_HIGH_LEVEL_START, "DLIX_FTM_RF_DEBUG_CMD_RADIO_CONFIGURE", 0);
    return Forward(handle, [&](DiagFtmCellular& ftm) {
        return ftm.RfDebugCommand(iValue, "RADIO_CONFIG", pRequest, pResponse, piFTM_Error_Code, piSpecificErrorCode);
    });
}

unsigned char DLIX_FTM_RF_DEBUG_CMD_TX_OVERRIDE(DLIX_HANDLE handle, uint32_t iValue, const FtmPropertyList* pRequest, FtmPropertyList* pResponse, uint32_t* piFTM_Error_Code, uint32_t* piSpecificErrorCode)
{
    Dlix_LogHighLevelCall(handle, LOG_C_HIGH_LEVEL_START, "DLIX_FTM_RF_DEBUG_CMD_TX_OVERRIDE", 0);
    return Forward(handle, [&](DiagFtmCellular& ftm) {
        return ftm.RfDebugCommand(iValue, "TX_OVERRIDE", pRequest, pResponse, piFTM_Error_Code, piSpecificErrorCode);
    });
}

unsigned char DLIX_FTM_RF_DEBUG_CMD_TX_MEASURE(DLIX_HANDLE handle, uint32_t iValue, const FtmPropertyList* pRequest, FtmPropertyList* pResponse, uint32_t* piFTM_Error_Code, uint32_t* piSpecificErrorCode)
{
    Dlix_LogHighLevelCall(handle, LOG_C_HIGH_LEVEL_START, "DLIX_FTM_RF_DEBUG_CMD_TX_MEASURE", 0);
    return Forward(handle, [&](DiagFtmCellular& ftm) {
        return ftm.RfDebugCommand(iValue, "TX_MEASURE", pRequest, pResponse, piFTM_Error_Code, piSpecificErrorCode);
    });
}

unsigned char DLIX_FTM_RF_DEBUG_LOAD_UNITY_DPD(DLIX_HANDLE handle, uint32_t iValue, const FtmPropertyList* pRequest, FtmPropertyList* pResponse, uint32_t* piFTM_Error_Code, uint32_t* piSpecificErrorCode)
{
    Dlix_LogHighLevelCall(handle, LOG_C_HIGH_LEVEL_START, "DLIX_FTM_RF_DEBUG_LOAD_UNITY_DPD", 0);
    return Forward(handle, [&](DiagFtmCellular& ftm) {
        return ftm.RfDebugCommand(iValue, "LOAD_UNITY_DPD", pRequest, pResponse, piFTM_Error_Code, piSpecificErrorCode);
    });
}

unsigned char DLIX_FTM_RF_DEBUG_VDPD_CAL(DLIX_HANDLE handle, uint32_t iValue, const FtmPropertyList* pRequest, FtmPropertyList* pResponse, uint32_t* piFTM_Error_Code, uint32_t* piSpecificErrorCode)
{
    Dlix_LogHighLevelCall(handle, LOG_C_HIGH_LEVEL_START, "DLIX_FTM_RF_DEBUG_VDPD_CAL", 0);
    return Forward(handle, [&](DiagFtmCellular& ftm) {
        return ftm.RfDebugCommand(iValue, "VDPD_CAL", pRequest, pResponse, piFTM_Error_Code, piSpecificErrorCode);
    });
}

unsigned char DLIX_FTM_RF_DEBUG_LOAD_DPD(DLIX_HANDLE handle, uint32_t iValue, const FtmPropertyList* pRequest, FtmPropertyList* pResponse, uint32_t* piFTM_Error_Code, uint32_t* piSpecificErrorCode)
{
    Dlix_LogHighLevelCall(handle, LOG_C_HIGH_LEVEL_START, "DLIX_FTM_RF_DEBUG_LOAD_DPD", 0);
    return Forward(handle, [&](DiagFtmCellular& ftm) {
        return ftm.RfDebugCommand(iValue, "LOAD_VDPD", pRequest, pResponse, piFTM_Error_Code, piSpecificErrorCode);
    });
}

unsigned char DLIX_FTM_RF_DEBUG_CMD_TECH_ENTRY(DLIX_HANDLE handle, uint32_t iValue, const FtmPropertyList* pRequest, FtmPropertyList* pResponse, uint32_t* piFTM_Error_Code, uint32_t* piSpecificErrorCode)
{
    Dlix_LogHighLevelCall(handle, LOG_C_HIGH_LEVEL_START, "DLIX_FTM_RF_DEBUG_CMD_TECH_ENTRY", 0);
    return Forward(handle, [&](DiagFtmCellular& ftm) {
        return ftm.RfDebugCommand(iValue, "TECH_ENTRY", pRequest, pResponse, piFTM_Error_Code, piSpecificErrorCode);
    });
}

unsigned char DLIX_FTM_RF_DEBUG_CMD_INTERNAL_DEVICE_CAL(DLIX_HANDLE handle, uint32_t iValue, const FtmPropertyList* pRequest, FtmPropertyList* pResponse, uint32_t* piFTM_Error_Code, uint32_t* piSpecificErrorCode)
{
    Dlix_LogHighLevelCall(handle, LOG_C_HIGH_LEVEL_START, "DLIX_FTM_RF_DEBUG_CMD_INTERNAL_DEVICE_CAL", 0);
    return Forward(handle, [&](DiagFtmCellular& ftm) {
        return ftm.RfDebugCommand(iValue, "INTERNAL_DEVICE_CAL", pRequest, pResponse, piFTM_Error_Code, piSpecificErrorCode);
    });
}

unsigned char DLIX_FTM_RF_TEST_CMD_RADIO_CONFIGURE(DLIX_HANDLE handle, uint32_t iFirst, uint32_t iSecond, const FtmPropertyList* pRequest, FtmPropertyList* pResponse, uint32_t* piFTM_Error_Code, uint32_t* piSpecificErrorCode)
{
    Dlix_LogHighLevelCall(handle, LOG_C_HIGH_LEVEL_START, "DLIX_FTM_RF_TEST_CMD_RADIO_CONFIGURE", 0);
    return Forward(handle, [&](DiagFtmCellular& ftm) {
        return ftm.RfTestRadioConfigureExt(iFirst, iSecond, 0, pRequest, pResponse, piFTM_Error_Code, piSpecificErrorCode);
    });
}
