#include "phonelib/caldata/GsmCalEntryPoints.h"

#include "phonelib/caldata/GsmTxDaCal.h"
#include "phonelib/caldata/TRUX_CalDataManager.h"


extern "C" {

unsigned char DLIX_DEVUD_GSM_Tx_DA_Cal_Results_v2(DLIX_HANDLE handle, uint16_t iNvMode, uint32_t iGsmCount,
                                                  const GsmTxDaPoint* pGsmPoints, uint32_t iEdgeCount,
                                                  const GsmTxDaPoint* pEdgePoints, GsmTxDaResults* pResults,
                                                  unsigned char bCacheNV)
{
    return gsm_cal_frame::Run(handle, "DLIX_DEVUD_GSM_Tx_DA_Cal_Results_v2", [&](TRUX_CalDataManager& m) {
        TRUX_GsmTxNvGenerator(m).DEVUD_GSM_Tx_DA_Cal_Results_v2(iNvMode, iGsmCount, pGsmPoints, iEdgeCount,
                                                                pEdgePoints, pResults, bCacheNV != 0, true);
        return true;
    });
}

} // extern "C"
