#include "phonelib/caldata/DlixRxCalApi.h"

#include "phonelib/caldata/DlixCalApi.h"
#include "phonelib/caldata/DlixCalFrame.h"
#include "phonelib/caldata/TRUX_CalDataManager.h"

extern "C" {

unsigned char DLIX_DEVUD_CDMA_RxCal_Results(DLIX_HANDLE handle, uint16_t iNvModeId, unsigned char bMidRange,
                                            double dDvgaScale, const uint8_t* pOffsets, uint8_t* pChannelList,
                                            uint16_t* pNvChannels, uint8_t* pResults, unsigned char bStoreChannelList,
                                            unsigned char bWriteNV)
{
    return dlix_cal_frame::Call(handle, "DLIX_DEVUD_CDMA_RxCal_Results", [&](TRUX_CalDataManager& m) {
        m.CDMA_RxCal_Results(iNvModeId, bMidRange != 0, dDvgaScale, pOffsets, pChannelList, pNvChannels, pResults,
                             bStoreChannelList != 0, bWriteNV != 0);
        return true;
    });
}

unsigned char DLIX_DEVUD_WCDMA_MultiCarrier_RxCal_Results(DLIX_HANDLE handle, uint16_t iNvModeId, int32_t iBand,
                                                          unsigned char bMidRange, double dDvgaScale,
                                                          const uint8_t* pOffsets, uint8_t* pChannelList,
                                                          uint16_t* pNvChannels, uint8_t* pResults,
                                                          unsigned char bStoreChannelList, unsigned char bWriteNV)
{
    return dlix_cal_frame::Call(handle, "DLIX_DEVUD_WCDMA_MultiCarrier_RxCal_Results", [&](TRUX_CalDataManager& m) {
        m.WCDMA_MultiCarrier_RxCal_Results(iNvModeId, iBand, bMidRange != 0, dDvgaScale, pOffsets, pChannelList,
                                           pNvChannels, pResults, bStoreChannelList != 0, bWriteNV != 0);
        return true;
    });
}

unsigned char DLIX_DEVUD_Rx_Strovek_Cal_Results(DLIX_HANDLE handle, uint16_t iNvModeId, const uint8_t* pInput,
                                                uint8_t* pRecord, unsigned char bWriteNV)
{
    return dlix_cal_frame::Call(handle, "DLIX_DEVUD_Rx_Strovek_Cal_Results", [&](TRUX_CalDataManager& m) {
        m.Rx_Strovik_Cal_Results(iNvModeId, pInput, pRecord, bWriteNV != 0, 0);
        return true;
    });
}

unsigned char DLIX_DEVUD_Rx_Strovik_Cal_Results_Extended(DLIX_HANDLE handle, uint16_t iNvModeId,
                                                         const uint8_t* pInput, uint8_t* pRecord,
                                                         unsigned char bWriteNV, int32_t iExtended)
{
    return dlix_cal_frame::Call(handle, "DLIX_DEVUD_Rx_Strovik_Cal_Results_Extended", [&](TRUX_CalDataManager& m) {
        m.Rx_Strovik_Cal_Results(iNvModeId, pInput, pRecord, bWriteNV != 0, iExtended);
        return true;
    });
}

unsigned char DLIX_DEVUD_Generate_ESC_Consolidated_Rx_NV(DLIX_HANDLE handle, uint16_t iNvModeId,
                                                         const ESCSweepRecord* pRecords, int32_t iCount,
                                                         RxNvContainer* pOutput,
                                                         const RxNVGenParameter* pContainers,
                                                         unsigned char bWriteNV)
{
    return dlix_cal_frame::Call(handle, "DLIX_DEVUD_Generate_ESC_Consolidated_Rx_NV", [&](TRUX_CalDataManager& m) {
        return m.Generate_ESC_Consolidated_Rx_NV(iNvModeId, pRecords, iCount, pOutput, pContainers, bWriteNV != 0);
    });
}

unsigned char DLIX_DEVUD_VBATT_ADC_CAL(DLIX_HANDLE handle, uint16_t iMinAdc, uint16_t iNomAdc, uint16_t iMaxAdc,
                                       uint8_t* pRecord1, uint8_t* pRecord2, uint8_t* pRecord3,
                                       unsigned char bWriteNV)
{
    return dlix_cal_frame::Call(handle, "DLIX_DEVUD_VBATT_ADC_CAL", [&](TRUX_CalDataManager& m) {
        m.VbattAdcCal(iMinAdc, iNomAdc, iMaxAdc, pRecord1, pRecord2, pRecord3, bWriteNV != 0);
        return true;
    });
}

unsigned char DLIX_DEVUD_Process_CommonCAL_ESC_Tx_NV(DLIX_HANDLE handle, uint16_t iNvModeId, int32_t iPath,
                                                     int32_t iMultiLinLength, unsigned char bWriteNV,
                                                     uint8_t* pTxResults, const uint8_t* pHdetFlags,
                                                     uint8_t* pHdetRecord, uint8_t* pTxLimitRecord)
{
    return dlix_cal_frame::Call(handle, "DLIX_DEVUD_Process_CommonCAL_ESC_Tx_NV", [&](TRUX_CalDataManager& m) {
        dlix_cal_frame::SetTenthDbScaleForNonCdma(m, iNvModeId);
        m.ProcessCommonCalEscTxNV(iNvModeId, iPath, iMultiLinLength, bWriteNV != 0, pTxResults, pHdetFlags,
                                  pHdetRecord, pTxLimitRecord);
        return true;
    });
}

unsigned char DLIX_DEVUD_Process_CommonCAL_ESC_Rx_NV(DLIX_HANDLE handle, uint16_t iNvModeId, int32_t iPath,
                                                     unsigned char bWriteNV, uint8_t* pRxResults,
                                                     const uint16_t* pChannels)
{
    return dlix_cal_frame::Call(handle, "DLIX_DEVUD_Process_CommonCAL_ESC_Rx_NV", [&](TRUX_CalDataManager& m) {
        m.ProcessCommonCalEscRxNV(iNvModeId, iPath, bWriteNV != 0, pRxResults, pChannels);
        return true;
    });
}

unsigned char DLIX_DEVUD_Generate_Unified_ESC_Rx_NV(DLIX_HANDLE handle, uint16_t iNvModeId, uint16_t iPathMask,
                                                  int32_t iGroups, const uint16_t* pRecordsPerGroup,
                                                  const uint16_t* pSingleChannel, uint16_t iReferenceChannel,
                                                  const uint8_t* pRecords, const uint16_t* pNvChannels,
                                                  unsigned char bValid)
{
    return dlix_cal_frame::Call(handle, "DLIX_DEVUD_Generate_Unified_ESC_Rx_NV", [&](TRUX_CalDataManager& m) {
        return m.GenerateUnifiedEscRxNV(iNvModeId, iPathMask, iGroups, pRecordsPerGroup, pSingleChannel,
                                        iReferenceChannel, pRecords, pNvChannels, bValid != 0);
    });
}

unsigned char DLIX_DEVUD_Generate_ESC_Rx_NV(DLIX_HANDLE handle, uint16_t iNvModeId, uint16_t iPath, int32_t iCount,
                                            int32_t, const uint8_t* pRecords, uint8_t* pResults,
                                            uint16_t* pNvChannels, unsigned char iStoreChannelList,
                                            unsigned char bWriteNV)
{
    return dlix_cal_frame::Call(handle, "DLIX_DEVUD_Generate_ESC_Rx_NV", [&](TRUX_CalDataManager& m) {
        m.Generate_ESC_Rx_NV(iNvModeId, iPath, iCount, pRecords, pResults, pNvChannels, iStoreChannelList != 0,
                             bWriteNV != 0);
        return true;
    });
}

unsigned char DLIX_DEVUD_Generate_ESC_Rx_NV_WithChainMap(DLIX_HANDLE handle, uint16_t iNvModeId, uint16_t iPath,
                                                         uint16_t iChainMap, int32_t iCount, int32_t,
                                                         const uint8_t* pRecords, uint8_t* pResults,
                                                         uint16_t* pNvChannels, unsigned char iStoreChannelList,
                                                         unsigned char bWriteNV)
{
    return dlix_cal_frame::Call(handle, "DLIX_DEVUD_Generate_ESC_Rx_NV_WithChainMap", [&](TRUX_CalDataManager& m) {
        m.Generate_ESC_Rx_NV(iNvModeId, iPath, iCount, pRecords, pResults, pNvChannels, iStoreChannelList != 0,
                             bWriteNV != 0, iChainMap);
        return true;
    });
}

unsigned char DLIX_DEVUD_Enh_Generate_ESC_Rx_NV(DLIX_HANDLE handle, uint16_t iNvModeId, uint16_t iPath,
                                                int32_t iCount, int32_t, const uint8_t* pRecords, uint8_t* pResults,
                                                uint16_t* pNvChannels, uint8_t* pData,
                                                unsigned char iStoreChannelList, unsigned char bWriteNV)
{
    return dlix_cal_frame::Call(handle, "DLIX_DEVUD_Enh_Generate_ESC_Rx_NV", [&](TRUX_CalDataManager& m) {
        m.DEVUD_Generate_ESC_Rx_NV(iNvModeId, iPath, iCount, pRecords, pResults, pNvChannels, pData,
                                   iStoreChannelList != 0, bWriteNV != 0);
        return true;
    });
}

} // extern "C"
