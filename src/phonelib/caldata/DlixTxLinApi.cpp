#include "phonelib/caldata/DlixTxLinApi.h"

#include "phonelib/caldata/DlixCalApi.h"
#include "phonelib/caldata/DlixCalFrame.h"
#include "phonelib/caldata/TRUX_CalDataManager.h"
#include "phonelib/caldata/TxLinRecords.h"

namespace detail_DlixTxLinApi {

int32_t CountsPerDb(const uint8_t* measurement)
{
    return txlin_record::Get<int32_t>(measurement, txlin_record::beta::kCountsPerDb);
}

} // namespace detail_DlixTxLinApi

extern "C" {

unsigned char DLIX_DEVUD_CDMA_Tx_LinCal_Results(DLIX_HANDLE handle, uint16_t iNvModeId, const uint8_t* pMeasurement,
                                                uint8_t* pResults, unsigned char bWriteNV)
{
    return dlix_cal_frame::Call(handle, "DLIX_DEVUD_CDMA_Tx_LinCal_Results", [&](TRUX_CalDataManager& m) {
        m.CDMA_Tx_LinCal_Results(iNvModeId, pMeasurement, pResults, bWriteNV != 0);
        return true;
    });
}

unsigned char DLIX_DEVUD_CDMA_TxLinCal_BetaScaling_Results(DLIX_HANDLE handle, uint16_t iRfMode,
                                                           const uint8_t* pMeasurement, uint8_t* pResults,
                                                           unsigned char bWriteNV)
{
    return dlix_cal_frame::Call(handle, "DLIX_DEVUD_CDMA_TxLinCal_BetaScaling_Results", [&](TRUX_CalDataManager& m) {
        if (pMeasurement == nullptr)
            return false;
        if (TRUX_CalDataManager::IsWCDMAMode(iRfMode) || TRUX_CalDataManager::IsLTEMode(iRfMode) ||
            TRUX_CalDataManager::IsTDSCDMAMode(iRfMode))
            dlix_cal_frame::SetScaleFromCountsPerDb(m, detail_DlixTxLinApi::CountsPerDb(pMeasurement));
        m.CDMA_TxLinCal_BetaScaling_Results(iRfMode, pMeasurement, pResults, bWriteNV != 0, 0);
        return true;
    });
}

unsigned char DLIX_DEVUD_CDMA_TxLinCal_BetaScaling_Results_V2(DLIX_HANDLE handle, uint16_t iRfMode,
                                                              const uint8_t* pMeasurement, uint8_t* pResults,
                                                              unsigned char bWriteNV, int32_t iChain)
{
    return dlix_cal_frame::Call(handle, "DLIX_DEVUD_CDMA_TxLinCal_BetaScaling_Results", [&](TRUX_CalDataManager& m) {
        if (pMeasurement == nullptr)
            return false;
        // This form leaves the scale of the TD-SCDMA modes as it is.
        if (TRUX_CalDataManager::IsWCDMAMode(iRfMode) || TRUX_CalDataManager::IsLTEMode(iRfMode))
            dlix_cal_frame::SetScaleFromCountsPerDb(m, detail_DlixTxLinApi::CountsPerDb(pMeasurement));
        m.CDMA_TxLinCal_BetaScaling_Results(iRfMode, pMeasurement, pResults, bWriteNV != 0, iChain);
        return true;
    });
}

unsigned char DLIX_DEVUD_WCDMA_TxLinCal_Other_ChanRange(DLIX_HANDLE handle, uint16_t iNvModeId, int32_t iChanRange,
                                                        const uint8_t* pMeasurement, uint8_t* pResults,
                                                        unsigned char bWriteNV)
{
    return dlix_cal_frame::Call(handle, "DLIX_DEVUD_WCDMA_TxLinCal_Other_ChanRange", [&](TRUX_CalDataManager& m) {
        if (pMeasurement == nullptr)
            return false;
        dlix_cal_frame::SetScaleFromCountsPerDb(m, detail_DlixTxLinApi::CountsPerDb(pMeasurement));
        m.WCDMA_TxLinCal_Other_ChanRange(iNvModeId, iChanRange, pMeasurement, pResults, bWriteNV != 0);
        return true;
    });
}

} // extern "C"
