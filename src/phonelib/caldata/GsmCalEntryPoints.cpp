#include "phonelib/caldata/GsmCalEntryPoints.h"

#include "phonelib/caldata/CalDataManagerResource.h"
#include "phonelib/caldata/GsmTxDaCal.h"
#include "phonelib/caldata/TRUX_CalDataManager.h"
#include "phonelib/diag/DlixApi.h"

namespace detail_GsmCalEntryPoints {

template <typename Op>
unsigned char RunGsm(DLIX_HANDLE handle, const char* name, Op op)
{
    Dlix_LogHighLevelCall(handle, LOG_C_HIGH_LEVEL_START, name, 0);
    TRUX_CalDataManager* manager = Dlix_ResourceManager::GetCalDataManager(handle);
    return manager != nullptr && op(*manager) ? 1 : 0;
}

} // namespace detail_GsmCalEntryPoints

extern "C" {

unsigned char DLIX_DEVUD_GSM_Tx_DA_Cal_Results_v2(DLIX_HANDLE handle, uint16_t iNvMode, uint32_t iGsmCount,
                                                  const GsmTxDaPoint* pGsmPoints, uint32_t iEdgeCount,
                                                  const GsmTxDaPoint* pEdgePoints, GsmTxDaResults* pResults,
                                                  unsigned char bCacheNV)
{
    return detail_GsmCalEntryPoints::RunGsm(handle, "DLIX_DEVUD_GSM_Tx_DA_Cal_Results_v2", [&](TRUX_CalDataManager& m) {
        TRUX_GsmTxNvGenerator(m).DEVUD_GSM_Tx_DA_Cal_Results_v2(iNvMode, iGsmCount, pGsmPoints, iEdgeCount,
                                                                pEdgePoints, pResults, bCacheNV != 0, true);
        return true;
    });
}

} // extern "C"
