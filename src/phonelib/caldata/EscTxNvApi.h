#pragma once
// Entry points of the ESC Tx calibration NV generation. Each logs its name,
// resolves the handle's data manager (true at once without one), switches
// WCDMA, LTE and TD-SCDMA modes to the 102.4 dB / 32.4 dBm Tx AGC scale and
// runs the generation; its TRUX_CalDataManager_Exception* reaches the caller.
#include <cstdint>

#include "phonelib/diag/DlixTypes.h"

struct ESCSweepRecord;
struct ProtoCalTables;

extern "C" {

unsigned char DLIX_DEVUD_Generate_ESC_Tx_NV(DLIX_HANDLE handle, uint16_t iNvModeId, uint16_t iChain,
                                            uint16_t iRecordCount, int32_t iRefChannel, int32_t iDefaultUpperChannel,
                                            const uint8_t* pHdetParams, uint8_t* pHdetResult,
                                            uint8_t* pLimVsFreqResult, const ESCSweepRecord* pRecords,
                                            uint8_t* pResult, unsigned char bCache);
unsigned char DLIX_DEVUD_Generate_ESC_Tx_NV_V2(DLIX_HANDLE handle, uint16_t iNvModeId, uint16_t iChain,
                                               uint16_t iRecordCount, int32_t iRefChannel,
                                               int32_t iDefaultUpperChannel, const uint8_t* pHdetParams,
                                               uint8_t* pHdetResult, uint8_t* pLimVsFreqResult,
                                               const ESCSweepRecord* pRecords, uint8_t* pResult,
                                               unsigned char bCache);
unsigned char DLIX_DEVUD_Generate_ESC_and_ProtoCal_Tx_NV(DLIX_HANDLE handle, uint16_t iNvModeId, uint16_t iChain,
                                                         uint16_t iRecordCount, int32_t iRefChannel,
                                                         int32_t iDefaultUpperChannel, const uint8_t* pHdetParams,
                                                         uint8_t* pHdetResult, uint8_t* pLimVsFreqResult,
                                                         const ESCSweepRecord* pRecords,
                                                         const ProtoCalTables* pProtoCal,
                                                         uint8_t* pResult, unsigned char bCache);

} // extern "C"
