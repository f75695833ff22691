#pragma once
// Calibration entry points: each logs its name, resolves the handle's
// calibration data manager and calls one of its operations. A handle without
// a data manager gets false: nothing was computed or written.
#include <cstdint>

#include "phonelib/diag/DlixTypes.h"

extern "C" {

unsigned char DLIX_DEVUD_NV_Manager_AddNVItem(DLIX_HANDLE handle, const uint8_t* pItem);
unsigned char DLIX_DEVUD_NV_Manager_WriteToPhoneMethod(DLIX_HANDLE handle, int32_t iMethod);
unsigned char DLIX_DEVUD_NV_Manager_WriteToPhone(DLIX_HANDLE handle, void* pResults);
unsigned char DLIX_DEVUD_NV_Manager_Enable_Early_Exit_WriteToPhone(DLIX_HANDLE handle, unsigned char bEnable,
                                                                    int32_t iCount, const uint16_t* pNvIds);
unsigned char DLIX_DEVUD_NV_Manager_Create_ZBK(DLIX_HANDLE handle, const char* sFilePath);
unsigned char DLIX_DEVUD_NV_Manager_Create_ZBK_By_NV_List(DLIX_HANDLE handle, const char* sFilePath,
                                                          const void* pNvList);
unsigned char DLIX_DEVUD_NV_Manager_Clear_Data(DLIX_HANDLE handle);
unsigned char DLIX_DEVUD_NV_Manager_BackupNVItems(DLIX_HANDLE handle, const uint16_t* pNvIds, uint16_t* pStatuses,
                                                  uint16_t iCount);
unsigned char DLIX_DEVUD_NV_Manager_Copy_RFNV_Items_From_NV_Tool(DLIX_HANDLE handle, uint16_t* piCount);
unsigned char DLIX_DEVUD_NV_Manager_Remove_RFNV_Items(DLIX_HANDLE handle, uint16_t* piCount, uint16_t* pNvIds);
unsigned char DLIX_NV_ID_BY_MEASUREMENT_TYPE(DLIX_HANDLE handle, uint16_t iNvModeId, uint16_t iMeasurementType,
                                             int32_t iState, uint16_t* piNvId);
unsigned char DLIX_DEVUD_Override_DPD_NV(DLIX_HANDLE handle, uint16_t iNvModeId, uint8_t* pPayload, int32_t iState,
                                         unsigned char bWriteNV);

unsigned char DLIX_DEVud_Interpolate(DLIX_HANDLE handle, float* pX, float* pY, uint16_t iCount, float* pQueries,
                                    uint16_t iQueryCount, float* pOut);
unsigned char DLIX_DEVud_Interpolate_Bias_with_Icq(DLIX_HANDLE handle, float* pX, uint32_t* pPacked, uint16_t iCount,
                                                   float* pQueries, uint16_t iQueryCount, uint32_t* pOut);

} // extern "C"

class TRUX_CalDataManager;
class NVTool_Manager;

namespace dlix_cal_frame {

// The handle's NV tool, made on first use like the NV entry points make it.
NVTool_Manager* FindNvTool(DLIX_HANDLE handle);

// The scale of entries that always use tenth-dB steps for WCDMA, LTE and
// TD-SCDMA modes (checked in that order); other modes keep the current one.
void SetTenthDbScaleForNonCdma(TRUX_CalDataManager& manager, uint16_t rfMode);
// The scale chosen by a measurement record's Tx AGC counts per dB
// (10: 102.4 dB / 32.4 dBm, else 85.3 dB / 28.3 dBm).
void SetScaleFromCountsPerDb(TRUX_CalDataManager& manager, int32_t countsPerDb);

} // namespace dlix_cal_frame
