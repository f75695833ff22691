#include "phonelib/caldata/EscTxNvApi.h"

#include "phonelib/caldata/DlixCalApi.h"
#include "phonelib/caldata/EscTxProtoCalNv.h"
#include "phonelib/caldata/TRUX_CalDataManager.h"
#include "phonelib/ftm/TRUX_CalDataManager_Exception.h"

extern "C" {

unsigned char DLIX_DEVUD_Generate_ESC_Tx_NV(DLIX_HANDLE handle, uint16_t iNvModeId, uint16_t iChain,
                                            uint16_t iRecordCount, int32_t iRefChannel, int32_t iDefaultUpperChannel,
                                            const uint8_t* pHdetParams, uint8_t* pHdetResult,
                                            uint8_t* pLimVsFreqResult, const ESCSweepRecord* pRecords,
                                            uint8_t* pResult, unsigned char bCache)
{
    TRUX_CalDataManager* m = dlix_cal_frame::Enter(handle, "DLIX_DEVUD_Generate_ESC_Tx_NV");
    if (m == nullptr)
        return 1;
    dlix_cal_frame::SetTenthDbScaleForNonCdma(*m, iNvModeId);
    m->Generate_ESC_Tx_NV(iNvModeId, iChain, iRecordCount, iRefChannel, iDefaultUpperChannel, pHdetParams,
                          pHdetResult, pLimVsFreqResult, pRecords, pResult, bCache != 0);
    return 1;
}

unsigned char DLIX_DEVUD_Generate_ESC_Tx_NV_V2(DLIX_HANDLE handle, uint16_t iNvModeId, uint16_t iChain,
                                               uint16_t iRecordCount, int32_t iRefChannel,
                                               int32_t iDefaultUpperChannel, const uint8_t* pHdetParams,
                                               uint8_t* pHdetResult, uint8_t* pLimVsFreqResult,
                                               const ESCSweepRecord* pRecords, uint8_t* pResult,
                                               unsigned char bCache)
{
    TRUX_CalDataManager* m = dlix_cal_frame::Enter(handle, "DLIX_DEVUD_Generate_ESC_Tx_NV_V2");
    if (m == nullptr)
        return 1;
    dlix_cal_frame::SetTenthDbScaleForNonCdma(*m, iNvModeId);
    m->Generate_ESC_Tx_NV_V2(iNvModeId, iChain, iRecordCount, iRefChannel, iDefaultUpperChannel, pHdetParams,
                             pHdetResult, pLimVsFreqResult, pRecords, pResult, bCache != 0);
    return 1;
}

unsigned char DLIX_DEVUD_Generate_ESC_and_ProtoCal_Tx_NV(DLIX_HANDLE handle, uint16_t iNvModeId, uint16_t iChain,
                                                         uint16_t iRecordCount, int32_t iRefChannel,
                                                         int32_t iDefaultUpperChannel, const uint8_t* pHdetParams,
                                                         uint8_t* pHdetResult, uint8_t* pLimVsFreqResult,
                                                         const ESCSweepRecord* pRecords,
                                                         const ProtoCalTables* pProtoCal, uint8_t* pResult,
                                                         unsigned char bCache)
{
    TRUX_CalDataManager* m = dlix_cal_frame::Enter(handle, "DLIX_DEVUD_Generate_ESC_and_ProtoCal_Tx_NV");
    if (m == nullptr)
        return 1;
    dlix_cal_frame::SetTenthDbScaleForNonCdma(*m, iNvModeId);
    const ProtoCalTables none;
    const ProtoCalTables& t = pProtoCal != nullptr ? *pProtoCal : none;
    m->Generate_ESC_and_ProtoCal_Tx_NV(iNvModeId, iChain, iRecordCount, iRefChannel, iDefaultUpperChannel,
                                       pHdetParams, pHdetResult, pLimVsFreqResult, pRecords, t.protoCount,
                                       t.freqCompCount, t.rgiDeltaCount, t.etPaState, t.proto, t.freqComp,
                                       t.rgiDelta, pResult, bCache != 0);
    return 1;
}

} // extern "C"
