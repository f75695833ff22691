#include "phonelib/caldata/DlixFbrxApi.h"

#include "phonelib/caldata/DlixCalApi.h"
#include "phonelib/caldata/DlixCalFrame.h"
#include "phonelib/caldata/FbrxAdditionalGainJob.h"
#include "phonelib/caldata/TRUX_CalDataManager.h"

extern "C" {

unsigned char DLIX_DEVUD_Generate_FBRX_DROOP_NV_V2(DLIX_HANDLE handle, uint16_t iNvModeId, int32_t,
                                                   unsigned char bWriteNV, const uint8_t* pInput, uint8_t* pOutput)
{
    return dlix_cal_frame::Call(handle, "DLIX_DEVUD_Generate_FBRX_DROOP_NV_V2", [&](TRUX_CalDataManager& m) {
        m.Generate_FBRX_DROOP_NV_V2(iNvModeId, pInput, pOutput, bWriteNV != 0);
        return true;
    });
}

unsigned char DLIX_DEVUD_Generate_FBRX_DROOP_NV(DLIX_HANDLE handle, uint16_t iNvModeId, int32_t, unsigned char,
                                                const uint8_t* pInput, uint8_t* pOutput, int32_t iState)
{
    return dlix_cal_frame::Call(handle, "DLIX_DEVUD_Generate_FBRX_DROOP_NV", [&](TRUX_CalDataManager& m) {
        m.Generate_FBRX_DROOP_NV(iNvModeId, pInput, pOutput, iState);
        return true;
    });
}

unsigned char DLIX_DEVUD_Generate_FBRX_DC_NV(DLIX_HANDLE handle, uint16_t iNvModeId, int32_t iState, int32_t iCount,
                                             int32_t iMode, unsigned char, const uint8_t* pInput, uint8_t* pOutput)
{
    return dlix_cal_frame::Call(handle, "DLIX_DEVUD_Generate_FBRX_DC_NV", [&](TRUX_CalDataManager& m) {
        m.Generate_FBRX_DC_NV(iNvModeId, iState, iCount, iMode, pInput, pOutput);
        return true;
    });
}

unsigned char DLIX_DEVUD_Generate_FBRX_GAIN_FREQ_NV(DLIX_HANDLE handle, uint16_t iNvModeId, int32_t iState,
                                                    int32_t iCount, int32_t iChannelCount, const uint16_t* pChannels,
                                                    const uint8_t* pInput, uint8_t* pOutput, unsigned char bWriteNV)
{
    return dlix_cal_frame::Call(handle, "DLIX_DEVUD_Generate_FBRX_GAIN_FREQ_NV", [&](TRUX_CalDataManager& m) {
        dlix_cal_frame::SetTenthDbScaleForNonCdma(m, iNvModeId);
        m.Generate_FBRX_GAIN_FREQ_NV(iNvModeId, iState, iCount, iChannelCount, pChannels, pInput, pOutput,
                                     bWriteNV != 0);
        return true;
    });
}

unsigned char DLIX_DEVUD_Generate_GSM_FBRX_CAL_NV(DLIX_HANDLE handle, int32_t iMeasurementType, int32_t iBand,
                                                  int32_t iChannelCount, const int32_t* pChannels, int32_t iCount,
                                                  const uint8_t* pEntries)
{
    return dlix_cal_frame::Call(handle, "DLIX_DEVUD_Generate_GSM_FBRX_CAL_NV", [&](TRUX_CalDataManager& m) {
        m.Generate_GSM_FBRX_CAL_NV(iMeasurementType, iBand, iChannelCount, pChannels, iCount, pEntries);
        return true;
    });
}

unsigned char DLIX_DEVUD_Process_CommonCAL_ESC_Consolidated_Rx_NV(DLIX_HANDLE handle, uint16_t iNvModeId,
                                                                  int32_t iSize, unsigned char bWriteNV,
                                                                  uint8_t* pBuffer)
{
    return dlix_cal_frame::Call(handle, "DLIX_DEVUD_Process_CommonCAL_ESC_Consolidated_Rx_NV",
                                [&](TRUX_CalDataManager& m) {
                                    m.Process_CommonCAL_ESC_Consolidated_Rx_NV(iNvModeId, iSize, bWriteNV != 0,
                                                                               pBuffer);
                                    return true;
                                });
}

unsigned char DLIX_DEVUD_Generate_FBRx_Additional_Gain_Records(EscRecordArray* pDestination,
                                                              const EscRecordArray* pSource,
                                                              const FBRxGainRecordParams* pParams)
{
    if (pDestination == nullptr || pSource == nullptr || pParams == nullptr)
        return 0;
    FbrxAdditionalGainJob job(pDestination, pSource, *pParams);
    job.Run();
    return 1;
}

} // extern "C"
