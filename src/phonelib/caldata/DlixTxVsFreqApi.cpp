#include "phonelib/caldata/DlixTxVsFreqApi.h"

#include "phonelib/caldata/DlixCalFrame.h"
#include "phonelib/caldata/TRUX_CalDataManager.h"

extern "C" {

unsigned char DLIX_DEVUD_CDMA_Tx_LinVsFreq_Results(DLIX_HANDLE handle, uint16_t iNvModeId, uint8_t* pMeasurement,
                                                   const uint8_t* pChannels, uint16_t* pNvChannels,
                                                   int32_t iCountsPerDb, int32_t iFlavour, uint8_t* pResults,
                                                   unsigned char bStoreChannelList, unsigned char bValid)
{
    return DLIX_DEVUD_CDMA_Tx_LinVsFreq_Results_Extended(handle, iNvModeId, pMeasurement, pChannels, pNvChannels,
                                                         iCountsPerDb, iFlavour, pResults, bStoreChannelList, bValid,
                                                         0);
}

unsigned char DLIX_DEVUD_CDMA_Tx_LinVsFreq_Results_Extended(DLIX_HANDLE handle, uint16_t iNvModeId,
                                                            uint8_t* pMeasurement, const uint8_t* pChannels,
                                                            uint16_t* pNvChannels, int32_t iCountsPerDb,
                                                            int32_t iFlavour, uint8_t* pResults,
                                                            unsigned char bStoreChannelList, unsigned char bValid,
                                                            int32_t iPath)
{
    return dlix_cal_frame::Call(handle, "DLIX_DEVUD_CDMA_Tx_LinVsFreq_Results", [&](TRUX_CalDataManager& m) {
        m.CDMA_Tx_LinVsFreq_Results(iNvModeId, pMeasurement, pChannels, pNvChannels, iCountsPerDb, iFlavour,
                                    pResults, bStoreChannelList != 0, bValid != 0, iPath);
        return true;
    });
}

unsigned char DLIX_DEVUD_CDMA_Tx_LimVsFreq_Results(DLIX_HANDLE handle, uint16_t iNvModeId, double dMaxPower,
                                                   const uint8_t* pMeasurement, const uint8_t* pChannels,
                                                   const uint16_t* pNvChannels, uint8_t* pResults,
                                                   unsigned char bValid)
{
    return DLIX_DEVUD_CDMA_Tx_LimVsFreq_Results_Extended(handle, iNvModeId, dMaxPower, pMeasurement, pChannels,
                                                         pNvChannels, pResults, bValid, 0);
}

unsigned char DLIX_DEVUD_CDMA_Tx_LimVsFreq_Results_Extended(DLIX_HANDLE handle, uint16_t iNvModeId, double dMaxPower,
                                                            const uint8_t* pMeasurement, const uint8_t* pChannels,
                                                            const uint16_t* pNvChannels, uint8_t* pResults,
                                                            unsigned char bValid, int32_t iPath)
{
    return dlix_cal_frame::Call(handle, "DLIX_DEVUD_CDMA_Tx_LimVsFreq_Results", [&](TRUX_CalDataManager& m) {
        m.CDMA_Tx_LimVsFreq_Results(iNvModeId, dMaxPower, pMeasurement, pChannels, pNvChannels, pResults,
                                    bValid != 0, iPath);
        return true;
    });
}

unsigned char DLIX_DEVUD_Complete_V2_V3_TxRxCal(DLIX_HANDLE handle, uint16_t iNvModeId, const uint8_t* pTxRecords,
                                                const uint8_t* pMeasurements, uint8_t* pBuffer, int32_t iCount,
                                                const int32_t* pPaValues, const int32_t* pChannels,
                                                int32_t iPaCount, unsigned char)
{
    return dlix_cal_frame::Call(handle, "DLIX_DEVUD_Complete_V2_V3_TxRxCal", [&](TRUX_CalDataManager& m) {
        return m.CompleteV2V3TxRxCal(iNvModeId, pTxRecords, pMeasurements, pBuffer, iCount, pPaValues, pChannels,
                                     iPaCount);
    });
}

unsigned char DLIX_DEVUD_Complete_TxRxCal(DLIX_HANDLE handle, uint16_t iNvModeId, const uint8_t* pTxRecords,
                                          const uint8_t* pMeasurements, uint8_t* pBuffer, int32_t iCount,
                                          const uint16_t* pConfig, int16_t* piStatus, uint16_t iNvState,
                                          unsigned char bWrite)
{
    return dlix_cal_frame::Call(handle, "DLIX_DEVUD_Complete_TxRxCal", [&](TRUX_CalDataManager& m) {
        return m.CompleteTxRxCal(iNvModeId, pTxRecords, pMeasurements, pBuffer, iCount, pConfig, piStatus, iNvState,
                                 bWrite != 0);
    });
}

unsigned char DLIX_DEVUD_Complete_TxRxCal_Rev2(DLIX_HANDLE handle, uint16_t iNvModeId, const uint8_t* pTxRecords,
                                               const uint8_t* pMeasurements, uint8_t* pBuffer, int32_t iCount,
                                               const uint16_t* pConfig, int16_t* piStatus, int16_t* piSecondStatus,
                                               uint16_t iNvState, unsigned char bWrite)
{
    return dlix_cal_frame::Call(handle, "DLIX_DEVUD_Complete_TxRxCal_Rev2", [&](TRUX_CalDataManager& m) {
        return m.CompleteTxRxCalRev2(iNvModeId, pTxRecords, pMeasurements, pBuffer, iCount, pConfig, piStatus,
                                     piSecondStatus, iNvState, bWrite != 0);
    });
}

} // extern "C"
