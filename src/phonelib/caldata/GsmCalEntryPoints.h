#pragma once
// GSM calibration entry points: each logs its name, resolves the handle's
// calibration data manager and runs one GSM NV computation; false without a
// data manager.
#include <cstdint>

#include "phonelib/diag/DlixTypes.h"

struct GsmTxDaPoint;
struct GsmTxDaResults;

extern "C" {

unsigned char DLIX_DEVUD_GSM_Tx_DA_Cal_Results_v2(DLIX_HANDLE handle, uint16_t iNvMode, uint32_t iGsmCount,
                                                  const GsmTxDaPoint* pGsmPoints, uint32_t iEdgeCount,
                                                  const GsmTxDaPoint* pEdgePoints, GsmTxDaResults* pResults,
                                                  unsigned char bCacheNV);

} // extern "C"
