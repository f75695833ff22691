#include "phonelib/caldata/DlixGsmSingleApi.h"

#include "phonelib/caldata/DlixCalFrame.h"
#include "phonelib/caldata/LineData.h"
#include "phonelib/caldata/TRUX_CalDataManager.h"

extern "C" {

unsigned char DLIX_DEVUD_GSM_Tx_RSB_Cal_Results(DLIX_HANDLE handle, uint16_t iNvModeId, uint8_t iA, uint8_t iB,
                                                uint8_t* pRecord, unsigned char bWriteNV)
{
    return dlix_cal_frame::Call(handle, "DLIX_DEVUD_GSM_Tx_RSB_Cal_Results", [&](TRUX_CalDataManager& m) {
        m.GSM_Tx_RSB_Cal_Results(iNvModeId, iA, iB, pRecord, bWriteNV != 0);
        return true;
    });
}

unsigned char DLIX_DEVUD_GSM_Tx_4xFMod_Cal_Results(DLIX_HANDLE handle, uint16_t iNvModeId, int32_t iValue,
                                                   uint8_t* pRecord, unsigned char bWriteNV)
{
    return dlix_cal_frame::Call(handle, "DLIX_DEVUD_GSM_Tx_4xFMod_Cal_Results", [&](TRUX_CalDataManager& m) {
        m.GSM_Tx_4xFMod_Cal_Results(iNvModeId, iValue, pRecord, bWriteNV != 0);
        return true;
    });
}

unsigned char DLIX_DEVUD_GSM_Tx_Delay_Cal_Results(DLIX_HANDLE handle, uint16_t iNvModeId, int32_t iDelay,
                                                  uint8_t* pRecord, unsigned char bWriteNV)
{
    return dlix_cal_frame::Call(handle, "DLIX_DEVUD_GSM_Tx_Delay_Cal_Results", [&](TRUX_CalDataManager& m) {
        m.GSM_Tx_Delay_Cal_Results(iNvModeId, iDelay, pRecord, bWriteNV != 0);
        return true;
    });
}

unsigned char DLIX_DEVUD_GSM_Tx_Delay_Cal_Results_v2(DLIX_HANDLE handle, uint16_t iNvModeId, int32_t iDelay,
                                                     int32_t iSelector, uint8_t* pRecord, unsigned char bWriteNV)
{
    return dlix_cal_frame::Call(handle, "DLIX_DEVUD_GSM_Tx_Delay_Cal_Results_v2", [&](TRUX_CalDataManager& m) {
        m.GSM_Tx_Delay_Cal_Results_v2(iNvModeId, iDelay, iSelector, pRecord, bWriteNV != 0);
        return true;
    });
}

unsigned char DLIX_DEVUD_GSM_Tx_Pout_Cal_Results(DLIX_HANDLE handle, uint16_t iNvModeId, uint8_t iValue,
                                                 uint8_t* pRecord, unsigned char bWriteNV)
{
    return dlix_cal_frame::Call(handle, "DLIX_DEVUD_GSM_Tx_Pout_Cal_Results", [&](TRUX_CalDataManager& m) {
        m.GSM_Tx_Pout_Cal_Results(iNvModeId, iValue, pRecord, bWriteNV != 0);
        return true;
    });
}

unsigned char DLIX_DEVUD_GSM_CAL_ARFCN(DLIX_HANDLE handle, uint16_t iNvModeId, const uint16_t* pList, uint8_t iCount,
                                       uint8_t* pRecord, unsigned char bWriteNV)
{
    return dlix_cal_frame::Call(handle, "DLIX_DEVUD_GSM_CAL_ARFCN", [&](TRUX_CalDataManager& m) {
        m.GSM_CAL_ARFCN(iNvModeId, pList, iCount, pRecord, bWriteNV != 0);
        return true;
    });
}

unsigned char DLIX_DEVUD_GSM_CARRIER_SUPRRESSION(DLIX_HANDLE handle, uint16_t iNvModeId, int16_t iA, int16_t iB,
                                                 uint8_t* pRecord, unsigned char bWriteNV)
{
    return dlix_cal_frame::Call(handle, "DLIX_DEVUD_GSM_CARRIER_SUPRRESSION", [&](TRUX_CalDataManager& m) {
        m.GSM_CARRIER_SUPRRESSION(iNvModeId, iA, iB, pRecord, bWriteNV != 0);
        return true;
    });
}

unsigned char DLIX_DEVUD_GSM_Rx_Gain_Range_Results(DLIX_HANDLE handle, uint16_t iNvModeId, const uint8_t* pInput,
                                                   uint8_t* pOutput, unsigned char bWriteNV)
{
    return dlix_cal_frame::Call(handle, "DLIX_DEVUD_GSM_Rx_Gain_Range_Results", [&](TRUX_CalDataManager& m) {
        m.GSM_Rx_Gain_Range_Results(iNvModeId, pInput, pOutput, bWriteNV != 0);
        return true;
    });
}

unsigned char DLIX_GSM_RX_CALIBRATION_GENERATE_NV(DLIX_HANDLE handle, uint16_t iNvModeId, const uint8_t* pInput,
                                                  uint8_t* pOutput, unsigned char bWriteNV)
{
    return dlix_cal_frame::Call(handle, "DLIX_GSM_RX_CALIBRATION_GENERATE_NV", [&](TRUX_CalDataManager& m) {
        m.GSM_RX_CALIBRATION_GENERATE_NV(iNvModeId, pInput, pOutput, bWriteNV != 0);
        return true;
    });
}

unsigned char DLIX_GSM_RX_CALIBRATION_GENERATE_NV_HI_LIN(DLIX_HANDLE handle, uint16_t iNvModeId, const uint8_t* pInput,
                                                         uint8_t* pOutput, unsigned char bWriteNV)
{
    return dlix_cal_frame::Call(handle, "DLIX_GSM_RX_CALIBRATION_GENERATE_NV_HI_LIN", [&](TRUX_CalDataManager& m) {
        m.GSM_RX_CALIBRATION_GENERATE_NV_HI_LIN(iNvModeId, pInput, pOutput, bWriteNV != 0);
        return true;
    });
}

unsigned char DLIX_GSM_RX_DC_CALIBRATION_GENERATE_NV(DLIX_HANDLE handle, uint16_t iNvModeId, const uint8_t* pInput,
                                                     uint8_t* pOutput, unsigned char bWriteNV)
{
    return dlix_cal_frame::Call(handle, "DLIX_GSM_RX_DC_CALIBRATION_GENERATE_NV", [&](TRUX_CalDataManager& m) {
        m.GSM_RX_DC_CALIBRATION_GENERATE_NV(iNvModeId, pInput, pOutput, bWriteNV != 0);
        return true;
    });
}

unsigned char DLIX_DEVUD_Internal_Thermistor_Calibration_Results(DLIX_HANDLE handle, const uint8_t* pInput,
                                                                 uint8_t* pSlots, unsigned char bWriteNV)
{
    return dlix_cal_frame::Call(handle, "DLIX_DEVUD_Internal_Thermistor_Calibration_Results",
                                [&](TRUX_CalDataManager& m) {
                                    m.Internal_Thermistor_Calibration_Results(pInput, pSlots, bWriteNV != 0);
                                    return true;
                                });
}

unsigned char DLIX_DEVUD_GSM_Tx_DC_DC_PDM_Cal_Results(DLIX_HANDLE handle, uint16_t iNvModeId, uint8_t* pData,
                                                     uint8_t* pResult, unsigned char bValid)
{
    return dlix_cal_frame::Call(handle, "DLIX_DEVUD_GSM_Tx_DC_DC_PDM_Cal_Results", [&](TRUX_CalDataManager& m) {
        return m.GSM_Tx_DC_DC_PDM_Cal_Results(iNvModeId, pData, pResult, bValid != 0);
    });
}

unsigned char DLIX_DEVUD_GSM_Tx_PA_DAC_Cal_Results(DLIX_HANDLE handle, uint16_t iNvModeId, uint8_t* pData,
                                                   uint8_t* pResult, unsigned char bValid)
{
    return dlix_cal_frame::Call(handle, "DLIX_DEVUD_GSM_Tx_PA_DAC_Cal_Results", [&](TRUX_CalDataManager& m) {
        return m.GSM_Tx_PA_DAC_Cal_Results(iNvModeId, pData, pResult, bValid != 0);
    });
}

unsigned char DLIX_DEVUD_GSM_EnhLinTx_Cal_Average_AmamAmpm(DLIX_HANDLE handle, int32_t iCount, const float* pSweeps,
                                                           float* pAveraged, float* pWork1, float* pWork2,
                                                           float* pAveragedWork)
{
    Dlix_LogHighLevelCall(handle, LOG_C_HIGH_LEVEL_START, "DLIX_DEVUD_GSM_EnhLinTx_Cal_Average_AmamAmpm", 0);
    GSM_EnhLinTx_AverageAmamAmpm(iCount, pSweeps, pAveraged, pWork1, pWork2, pAveragedWork);
    return 1;
}

unsigned char DLIX_DEVUD_GSM_EnhLinTx_Cal_Average_DigGain(DLIX_HANDLE handle, int32_t iCount, const uint8_t* pTables,
                                                          uint8_t* pAveraged)
{
    Dlix_LogHighLevelCall(handle, LOG_C_HIGH_LEVEL_START, "DLIX_DEVUD_GSM_EnhLinTx_Cal_Average_DigGain", 0);
    GSM_EnhLinTx_AverageDigGain(iCount, pTables, pAveraged);
    return 1;
}

unsigned char DLIX_DEVUD_GSM_Tx_Polar_Cal_ProcessTxSweep(DLIX_HANDLE handle, const uint8_t* pInput, uint8_t* pOutput)
{
    return dlix_cal_frame::Call(handle, "DLIX_DEVUD_GSM_Tx_Polar_Cal_ProcessTxSweep", [&](TRUX_CalDataManager& m) {
        m.GSM_Tx_Polar_Cal_ProcessTxSweep(pInput, pOutput);
        return true;
    });
}

} // extern "C"
