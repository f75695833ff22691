#pragma once
// GSM single-step and internal thermistor calibration entry points. Each
// stages its NV items into the caller's 3985-byte result slot(s). A handle
// without a data manager gets false: nothing was staged.
//
// GSM Rx calibration record: uint8 selector at 1, uint32 channel count at 2,
// uint16 channels[16] at 6, uint32 range count at 38, double expected power
// [5] at 42, uint32 RSSI [5][16] at 82. Rx gain range record: uint32 RSSI
// [5][16] at 0, double expected power [5] at 320, uint32 range count at 360,
// uint32 channel count at 364. Thermistor record: see the data manager.
#include <cstdint>

#include "phonelib/diag/DlixTypes.h"

extern "C" {

unsigned char DLIX_DEVUD_GSM_Tx_RSB_Cal_Results(DLIX_HANDLE handle, uint16_t iNvModeId, uint8_t iA, uint8_t iB,
                                                uint8_t* pRecord, unsigned char bWriteNV);
unsigned char DLIX_DEVUD_GSM_Tx_4xFMod_Cal_Results(DLIX_HANDLE handle, uint16_t iNvModeId, int32_t iValue,
                                                   uint8_t* pRecord, unsigned char bWriteNV);
unsigned char DLIX_DEVUD_GSM_Tx_Delay_Cal_Results(DLIX_HANDLE handle, uint16_t iNvModeId, int32_t iDelay,
                                                  uint8_t* pRecord, unsigned char bWriteNV);
unsigned char DLIX_DEVUD_GSM_Tx_Delay_Cal_Results_v2(DLIX_HANDLE handle, uint16_t iNvModeId, int32_t iDelay,
                                                     int32_t iSelector, uint8_t* pRecord, unsigned char bWriteNV);
unsigned char DLIX_DEVUD_GSM_Tx_Pout_Cal_Results(DLIX_HANDLE handle, uint16_t iNvModeId, uint8_t iValue,
                                                 uint8_t* pRecord, unsigned char bWriteNV);
unsigned char DLIX_DEVUD_GSM_CAL_ARFCN(DLIX_HANDLE handle, uint16_t iNvModeId, const uint16_t* pList, uint8_t iCount,
                                       uint8_t* pRecord, unsigned char bWriteNV);
unsigned char DLIX_DEVUD_GSM_CARRIER_SUPRRESSION(DLIX_HANDLE handle, uint16_t iNvModeId, int16_t iA, int16_t iB,
                                                 uint8_t* pRecord, unsigned char bWriteNV);
unsigned char DLIX_DEVUD_GSM_Rx_Gain_Range_Results(DLIX_HANDLE handle, uint16_t iNvModeId, const uint8_t* pInput,
                                                   uint8_t* pOutput, unsigned char bWriteNV);
unsigned char DLIX_GSM_RX_CALIBRATION_GENERATE_NV(DLIX_HANDLE handle, uint16_t iNvModeId, const uint8_t* pInput,
                                                  uint8_t* pOutput, unsigned char bWriteNV);
unsigned char DLIX_GSM_RX_CALIBRATION_GENERATE_NV_HI_LIN(DLIX_HANDLE handle, uint16_t iNvModeId,
                                                         const uint8_t* pInput, uint8_t* pOutput,
                                                         unsigned char bWriteNV);
unsigned char DLIX_GSM_RX_DC_CALIBRATION_GENERATE_NV(DLIX_HANDLE handle, uint16_t iNvModeId, const uint8_t* pInput,
                                                     uint8_t* pOutput, unsigned char bWriteNV);
unsigned char DLIX_DEVUD_Internal_Thermistor_Calibration_Results(DLIX_HANDLE handle, const uint8_t* pInput,
                                                                 uint8_t* pSlots, unsigned char bWriteNV);

unsigned char DLIX_DEVUD_GSM_Tx_DC_DC_PDM_Cal_Results(DLIX_HANDLE handle, uint16_t iNvModeId, uint8_t* pData,
                                                     uint8_t* pResult, unsigned char bValid);
unsigned char DLIX_DEVUD_GSM_Tx_PA_DAC_Cal_Results(DLIX_HANDLE handle, uint16_t iNvModeId, uint8_t* pData,
                                                   uint8_t* pResult, unsigned char bValid);

// GSM enhanced-linear Tx averaging (no data manager involved; always true)
// and the GSM polar Tx sweep processing.
unsigned char DLIX_DEVUD_GSM_EnhLinTx_Cal_Average_AmamAmpm(DLIX_HANDLE handle, int32_t iCount, const float* pSweeps,
                                                           float* pAveraged, float* pWork1, float* pWork2,
                                                           float* pAveragedWork);
unsigned char DLIX_DEVUD_GSM_EnhLinTx_Cal_Average_DigGain(DLIX_HANDLE handle, int32_t iCount, const uint8_t* pTables,
                                                          uint8_t* pAveraged);
unsigned char DLIX_DEVUD_GSM_Tx_Polar_Cal_ProcessTxSweep(DLIX_HANDLE handle, const uint8_t* pInput,
                                                         uint8_t* pOutput);

} // extern "C"
