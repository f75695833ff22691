#include "phonelib/caldata/DlixGsmTxDaApi.h"

#include <vector>

#include "phonelib/caldata/CalDataManagerResource.h"
#include "phonelib/caldata/DlixCalFrame.h"
#include "phonelib/caldata/GsmTxDaRecords.h"
#include "phonelib/caldata/TRUX_CalDataManager.h"

namespace detail_DlixGsmTxDaApi {

// The generators log their arguments in one formatted line.
TRUX_CalDataManager* Resolve(DLIX_HANDLE handle, const char* name, uint16_t nvModeId, int32_t chainId)
{
    Dlix_LogHighLevelCallFormatted(handle, LOG_C_HIGH_LEVEL_START, "%s( iNvModeId = %d, iChainId = %d )", name,
                                   static_cast<int>(nvModeId), static_cast<int>(chainId & 0xFF));
    return Dlix_ResourceManager::GetCalDataManager(handle);
}

} // namespace detail_DlixGsmTxDaApi

extern "C" {

unsigned char DLIX_DEVUD_GSM_Tx_DA_Cal_Results(DLIX_HANDLE handle, uint16_t iNvModeId, const uint8_t* pInput,
                                               uint8_t* pResult, unsigned char bWriteNV)
{
    return dlix_cal_frame::Call(handle, "DLIX_DEVUD_GSM_Tx_DA_Cal_Results", [&](TRUX_CalDataManager& m) {
        m.GSM_Tx_DA_Cal_Results(iNvModeId, pInput, pResult, bWriteNV != 0, true);
        return true;
    });
}

unsigned char DLIX_DEVud_GSM_Tx_DA_Cal_Generate_NV(DLIX_HANDLE handle, uint16_t iNvModeId, int32_t iChainId,
                                                   const uint8_t* pInput, uint8_t* pBuffer, unsigned char bWriteNV)
{
    TRUX_CalDataManager* m = detail_DlixGsmTxDaApi::Resolve(handle, "DLIX_DEVud_GSM_Tx_DA_Cal_Generate_NV", iNvModeId,
                                                           iChainId);
    if (m == nullptr)
        return 0;
    std::vector<uint8_t> scratch(gsm_tx_da::kPlain.resultSize);
    m->GSM_Tx_DA_Cal_Results(iNvModeId, pInput, scratch.data(), bWriteNV != 0, false);
    m->GSM_Tx_DA_NV(iNvModeId, pInput, scratch.data(), pBuffer, bWriteNV != 0);
    return 1;
}

unsigned char DLIX_DEVud_GSM_Tx_DA_Cal_Extended_RGI_Generate_NV(DLIX_HANDLE handle, uint16_t iNvModeId,
                                                                int32_t iChainId, const uint8_t* pInput,
                                                                uint8_t* pBuffer, unsigned char bWriteNV)
{
    TRUX_CalDataManager* m = detail_DlixGsmTxDaApi::Resolve(
        handle, "DLIX_DEVud_GSM_Tx_DA_Cal_Extended_RGI_Generate_NV", iNvModeId, iChainId);
    if (m == nullptr)
        return 0;
    std::vector<uint8_t> scratch(gsm_tx_da::kExtended.resultSize);
    m->GSM_Tx_DA_Cal_Results_ExtendedRGI(iNvModeId, pInput, scratch.data(), bWriteNV != 0, false);
    m->GSM_Tx_DA_NV_ExtendedRGI(iNvModeId, pInput, scratch.data(), pBuffer, bWriteNV != 0);
    return 1;
}

unsigned char DLIX_DEVud_GSM_Tx_DA_Cal_Generate_NV_PCL(DLIX_HANDLE handle, uint16_t iNvModeId, int32_t iChainId,
                                                       const uint8_t* pPclRecord, uint8_t* pBuffer,
                                                       int32_t iStaticSize, unsigned char bWriteNV)
{
    TRUX_CalDataManager* m = detail_DlixGsmTxDaApi::Resolve(handle, "DLIX_DEVud_GSM_Tx_DA_Cal_Generate_NV_PCL",
                                                           iNvModeId, iChainId);
    if (m == nullptr)
        return 0;
    m->GSM_Tx_DA_PCL_NV(iNvModeId, pPclRecord, pBuffer, iStaticSize, bWriteNV != 0);
    return 1;
}

unsigned char DLIX_DEVUD_GSM_Tx_Linear_Env_DC_Cal_Results(DLIX_HANDLE handle, uint16_t iNvModeId, int32_t iValue,
                                                          uint8_t* pRecord, unsigned char bWriteNV)
{
    return dlix_cal_frame::Call(handle, "DLIX_DEVUD_GSM_Tx_Linear_Env_DC_Cal_Results", [&](TRUX_CalDataManager& m) {
        m.GSM_Tx_Linear_Env_DC_Cal_Results(iNvModeId, iValue, pRecord, bWriteNV != 0);
        return true;
    });
}

unsigned char DLIX_DEVud_GSM_Tx_Self_Cal_Generate_Consolidated_NV(DLIX_HANDLE handle, uint16_t iNvModeId,
                                                                 int32_t iKeyB, int32_t iKeyC, const uint8_t* pInput,
                                                                 int32_t iPredistChannels, int32_t iSecondValue,
                                                                 const uint8_t* pPredist, uint8_t* pBuffer,
                                                                 unsigned char bWriteNV)
{
    return dlix_cal_frame::Call(handle, "DLIX_DEVud_GSM_Tx_Self_Cal_Generate_Consolidated_NV",
                                [&](TRUX_CalDataManager& m) {
                                    std::vector<uint8_t> scratch(gsm_tx_da::kPlain.resultSize);
                                    m.GSM_Tx_DA_Cal_Results(iNvModeId, pInput, scratch.data(), bWriteNV != 0, false);
                                    m.GSM_Tx_Consolidated_NV(iNvModeId, iKeyB, iKeyC, pInput, iPredistChannels,
                                                             iSecondValue, pBuffer, bWriteNV != 0, scratch.data(),
                                                             pPredist);
                                    return true;
                                });
}

} // extern "C"
