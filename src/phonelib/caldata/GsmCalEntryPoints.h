#pragma once
// GSM calibration entry points: each logs its name, resolves the handle's
// calibration data manager and runs one GSM NV computation; false without a
// data manager.
#include <cstdint>

#include "phonelib/caldata/CalDataManagerResource.h"
#include "phonelib/caldata/TRUX_CalDataManager.h"
#include "phonelib/diag/DataLogFileHandler.h"
#include "phonelib/diag/DlixApi.h"
#include "phonelib/diag/DlixTypes.h"

struct GsmTxDaPoint;
struct GsmTxDaResults;

extern "C" {

unsigned char DLIX_DEVUD_GSM_Tx_DA_Cal_Results_v2(DLIX_HANDLE handle, uint16_t iNvMode, uint32_t iGsmCount,
                                                  const GsmTxDaPoint* pGsmPoints, uint32_t iEdgeCount,
                                                  const GsmTxDaPoint* pEdgePoints, GsmTxDaResults* pResults,
                                                  unsigned char bCacheNV);

} // extern "C"

namespace gsm_cal_frame {

// Logs the entry's name, then runs op on the handle's data manager; false
// without one.
template <typename Op>
unsigned char Run(DLIX_HANDLE handle, const char* name, Op op)
{
    Dlix_LogHighLevelCall(handle, LOG_C_HIGH_LEVEL_START, name, 0);
    TRUX_CalDataManager* manager = Dlix_ResourceManager::GetCalDataManager(handle);
    return manager != nullptr && op(*manager) ? 1 : 0;
}

} // namespace gsm_cal_frame
