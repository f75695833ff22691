#include "phonelib/caldata/DlixCalApi.h"

#include <cmath>
#include <vector>

#include "phonelib/caldata/CalDataManagerResource.h"
#include "phonelib/caldata/CurveInterpolation.h"
#include "phonelib/caldata/DlixCalFrame.h"
#include "phonelib/caldata/TRUX_CalDataManager.h"
#include "phonelib/diag/DataLogFileHandler.h"
#include "phonelib/diag/DlixApi.h"
#include "phonelib/diag/Dlix_ResourceManager.h"
#include "phonelib/nvtool/NVToolResource.h"

namespace dlix_cal_frame {

NVTool_Manager* FindNvTool(DLIX_HANDLE handle)
{
    return Dlix_ResourceManager::GetNVToolManager(handle);
}

void SetTenthDbScaleForNonCdma(TRUX_CalDataManager& manager, uint16_t rfMode)
{
    if (TRUX_CalDataManager::IsWCDMAMode(rfMode) || TRUX_CalDataManager::IsLTEMode(rfMode) ||
        TRUX_CalDataManager::IsTDSCDMAMode(rfMode))
        manager.SetTxDynamicRange(102.4, 32.4);
}

void SetScaleFromCountsPerDb(TRUX_CalDataManager& manager, int32_t countsPerDb)
{
    if (countsPerDb == 10)
        manager.SetTxDynamicRange(102.4, 32.4);
    else
        manager.SetTxDynamicRange(85.3, 28.3);
}

} // namespace dlix_cal_frame

extern "C" {

unsigned char DLIX_DEVUD_NV_Manager_AddNVItem(DLIX_HANDLE handle, const uint8_t* pItem)
{
    return dlix_cal_frame::Call(handle, "DLIX_DEVUD_NV_Manager_AddNVItem",
                                [&](TRUX_CalDataManager& m) { return m.NV_Manager_AddNVItem(pItem); });
}

unsigned char DLIX_DEVUD_NV_Manager_WriteToPhoneMethod(DLIX_HANDLE handle, int32_t iMethod)
{
    return dlix_cal_frame::CallWithStop(handle, "DLIX_DEVUD_NV_Manager_WriteToPhoneMethod",
                                        [&](TRUX_CalDataManager& m) { return m.NV_Manager_WriteToPhoneMethod(iMethod); });
}

unsigned char DLIX_DEVUD_NV_Manager_WriteToPhone(DLIX_HANDLE handle, void* pResults)
{
    return dlix_cal_frame::CallWithStop(handle, "DLIX_DEVUD_NV_Manager_WriteToPhone",
                                        [&](TRUX_CalDataManager& m) { return m.NV_Manager_WriteToPhone(pResults); });
}

unsigned char DLIX_DEVUD_NV_Manager_Enable_Early_Exit_WriteToPhone(DLIX_HANDLE handle, unsigned char bEnable,
                                                                    int32_t iCount, const uint16_t* pNvIds)
{
    return dlix_cal_frame::CallWithStop(handle, "DLIX_DEVUD_NV_Manager_Enable_Early_Exit_WriteToPhone",
                                        [&](TRUX_CalDataManager& m) {
                                            return m.NV_Manager_Enable_Early_Exit_WriteToPhone(bEnable != 0, iCount,
                                                                                               pNvIds);
                                        });
}

unsigned char DLIX_DEVUD_NV_Manager_Create_ZBK(DLIX_HANDLE handle, const char* sFilePath)
{
    return dlix_cal_frame::Call(handle, "DLIX_DEVUD_NV_Manager_Create_ZBK",
                                [&](TRUX_CalDataManager& m) { return m.NV_Manager_Create_ZBK(sFilePath); });
}

unsigned char DLIX_DEVUD_NV_Manager_Create_ZBK_By_NV_List(DLIX_HANDLE handle, const char* sFilePath,
                                                          const void* pNvList)
{
    return dlix_cal_frame::Call(handle, "DLIX_DEVUD_NV_Manager_Create_ZBK_By_NV_List", [&](TRUX_CalDataManager& m) {
        return m.NV_Manager_Create_ZBK_By_NV_List(sFilePath, pNvList);
    });
}

unsigned char DLIX_DEVUD_NV_Manager_Clear_Data(DLIX_HANDLE handle)
{
    const unsigned char result =
        dlix_cal_frame::Call(handle, "DLIX_DEVUD_NV_Manager_Clear_Data", [&](TRUX_CalDataManager& m) {
            m.NV_Manager_Clear_Data();
            return true;
        });
    if (result != 0)
        Dlix_ResourceManager::ReleaseCalDataManager(handle);
    return result;
}

unsigned char DLIX_DEVUD_NV_Manager_BackupNVItems(DLIX_HANDLE handle, const uint16_t* pNvIds, uint16_t* pStatuses,
                                                  uint16_t iCount)
{
    return dlix_cal_frame::Call(handle, "DLIX_DEVUD_NV_Manager_BackupNVItems", [&](TRUX_CalDataManager& m) {
        return m.NV_Manager_BackupNVItems(pNvIds, pStatuses, iCount);
    });
}

unsigned char DLIX_DEVUD_NV_Manager_Copy_RFNV_Items_From_NV_Tool(DLIX_HANDLE handle, uint16_t* piCount)
{
    return dlix_cal_frame::Call(handle, "DLIX_DEVUD_NV_Manager_Copy_RFNV_Items_From_NV_Tool", [&](TRUX_CalDataManager& m) {
        NVTool_Manager* tool = dlix_cal_frame::FindNvTool(handle);
        return tool == nullptr || m.NV_Manager_Copy_RFNV_Items_From_NV_Tool(tool, piCount);
    });
}

unsigned char DLIX_DEVUD_NV_Manager_Remove_RFNV_Items(DLIX_HANDLE handle, uint16_t* piCount, uint16_t* pNvIds)
{
    return dlix_cal_frame::Call(handle, "DLIX_DEVUD_NV_Manager_Remove_RFNV_Items", [&](TRUX_CalDataManager& m) {
        NVTool_Manager* tool = dlix_cal_frame::FindNvTool(handle);
        return tool == nullptr || m.NV_Manager_Remove_RFNV_Items(tool, piCount, pNvIds);
    });
}

unsigned char DLIX_NV_ID_BY_MEASUREMENT_TYPE(DLIX_HANDLE handle, uint16_t iNvModeId, uint16_t iMeasurementType,
                                             int32_t iState, uint16_t* piNvId)
{
    return dlix_cal_frame::Call(handle, "DLIX_NV_ID_BY_MEASUREMENT_TYPE", [&](TRUX_CalDataManager& m) {
        return m.GetNVIdByMeasurementType(iNvModeId, iMeasurementType, iState, piNvId);
    });
}

unsigned char DLIX_DEVUD_Override_DPD_NV(DLIX_HANDLE handle, uint16_t iNvModeId, uint8_t* pPayload, int32_t iState,
                                         unsigned char)
{
    return dlix_cal_frame::Call(handle, "DLIX_DEVUD_Override_DPD_NV", [&](TRUX_CalDataManager& m) {
        return pPayload != nullptr && m.Override_DPD_NV(iNvModeId, pPayload, iState);
    });
}

unsigned char DLIX_DEVud_Interpolate(DLIX_HANDLE handle, float* pX, float* pY, uint16_t iCount, float* pQueries,
                                    uint16_t iQueryCount, float* pOut)
{
    Dlix_LogHighLevelCall(handle, LOG_C_HIGH_LEVEL_START, "DLIX_DEVud_Interpolate", 0);
    if (iCount == 0 || pX == nullptr || pY == nullptr || (iQueryCount > 0 && (pQueries == nullptr || pOut == nullptr)))
        return 0;
    InterpolateCurveFloat(pX, pY, iCount, pQueries, iQueryCount, pOut);
    return 1;
}

unsigned char DLIX_DEVud_Interpolate_Bias_with_Icq(DLIX_HANDLE handle, float* pX, uint32_t* pPacked, uint16_t iCount,
                                                   float* pQueries, uint16_t iQueryCount, uint32_t* pOut)
{
    constexpr uint16_t kLimit = 512;
    if (iCount > kLimit || iQueryCount > kLimit)
        return 0;
    Dlix_LogHighLevelCall(handle, LOG_C_HIGH_LEVEL_START, "DLIX_DEVud_Interpolate_Bias_with_Icq", 0);
    if (iCount == 0 || pX == nullptr || pPacked == nullptr ||
        (iQueryCount > 0 && (pQueries == nullptr || pOut == nullptr)))
        return 0;
    float bias[kLimit];
    float icq[kLimit];
    for (size_t i = 0; i < iCount; ++i) {
        bias[i] = static_cast<float>(pPacked[i] & 0xFFFFu);
        icq[i] = static_cast<float>(pPacked[i] & 0x7FFF0000u);
    }
    float biasOut[kLimit];
    float icqOut[kLimit];
    if (DLIX_DEVud_Interpolate(handle, pX, bias, iCount, pQueries, iQueryCount, biasOut) == 0)
        return 0;
    StepLookupAtOrAbove(pX, icq, pQueries, icqOut, iCount, iQueryCount);
    for (size_t j = 0; j < iQueryCount; ++j) {
        // Truncated toward zero; values outside the words' range keep only
        // their field bits.
        const auto icqBits = static_cast<uint32_t>(static_cast<int64_t>(std::trunc(icqOut[j]))) & 0xFFFF0000u;
        const auto biasBits = static_cast<uint32_t>(static_cast<int64_t>(std::trunc(biasOut[j]))) & 0x0000FFFFu;
        pOut[j] = icqBits | biasBits | 0x80000000u;
    }
    return 1;
}

} // extern "C"
