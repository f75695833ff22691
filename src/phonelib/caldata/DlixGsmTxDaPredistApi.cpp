#include "phonelib/caldata/DlixGsmTxDaPredistApi.h"

#include <cstddef>
#include <vector>

#include "phonelib/caldata/CalDataManagerResource.h"
#include "phonelib/caldata/DlixCalFrame.h"
#include "phonelib/caldata/GsmCapturePredist.h"
#include "phonelib/caldata/GsmTxDaRecords.h"
#include "phonelib/caldata/TRUX_CalDataManager.h"
#include "phonelib/caldata/TxLinRecords.h"

static_assert(sizeof(GsmPredistResultBlock) == gsm_tx_da::kPredistSize);
static_assert(offsetof(GsmPredistResultBlock, phaseSlope) == gsm_tx_da::kPredistIndexLists);
static_assert(offsetof(GsmPredistResultBlock, amamMonotonic) == gsm_tx_da::kPredistWord);

namespace detail_DlixGsmTxDaPredistApi {

// DA results and predistortion results of one generation, both in scratch
// (the predistortion results stay zero without captures).
struct Scratch {
    std::vector<uint8_t> da;
    std::vector<uint8_t> predist = std::vector<uint8_t>(sizeof(GsmPredistResultBlock), 0);
    int n = 0;
    int secondValue = 0;
};

// The DA results without staging, then the swapped capture processing
// without caching when the capture record holds captures.
Scratch Compute(TRUX_CalDataManager& m, const GsmTxDaLayout& layout, uint16_t nvModeId, const uint8_t* input,
                const GsmPredistCapture& capture, bool write)
{
    Scratch s;
    s.da.assign(layout.resultSize, 0);
    if (&layout == &gsm_tx_da::kExtended)
        m.GSM_Tx_DA_Cal_Results_ExtendedRGI(nvModeId, input, s.da.data(), write, false);
    else
        m.GSM_Tx_DA_Cal_Results(nvModeId, input, s.da.data(), write, false);
    s.n = static_cast<int>(CapGsmCount(capture.captureCount, 3));
    s.secondValue = capture.linearTxGain & 0xFF;
    if (s.n > 0)
        DEVUD_GSM_Tx_Linear_Process_PreDist_Cal_Results(
            m, nvModeId, capture, *reinterpret_cast<GsmPredistResultBlock*>(s.predist.data()), false, true);
    return s;
}

template <typename Op>
unsigned char Run(DLIX_HANDLE handle, const char* name, uint16_t nvModeId, int32_t first, int32_t second,
                  const GsmPredistCapture* capture, const uint8_t* output, Op op)
{
    Dlix_LogHighLevelCallFormatted(handle, LOG_C_HIGH_LEVEL_START, "%s( iNvModeId = %d, %d, %d )", name,
                                   static_cast<int>(nvModeId), static_cast<int>(first & 0xFF),
                                   static_cast<int>(second & 0xFF));
    TRUX_CalDataManager* m = Dlix_ResourceManager::GetCalDataManager(handle);
    if (m == nullptr || capture == nullptr || output == nullptr)
        return 0;
    op(*m, *capture);
    return 1;
}

} // namespace detail_DlixGsmTxDaPredistApi

extern "C" {

unsigned char DLIX_DEVud_GSM_Tx_DA_Cal_IQ_Predist_Cal_Generate_NV(DLIX_HANDLE handle, uint16_t iNvModeId,
                                                                 int32_t iChainId, const uint8_t* pInput,
                                                                 const GsmPredistCapture* pCapture, uint8_t* pBuffer,
                                                                 unsigned char bWriteNV)
{
    namespace d = detail_DlixGsmTxDaPredistApi;
    return d::Run(handle, "DLIX_DEVud_GSM_Tx_DA_Cal_IQ_Predist_Cal_Generate_NV", iNvModeId, iChainId, 0, pCapture,
                  pBuffer, [&](TRUX_CalDataManager& m, const GsmPredistCapture& capture) {
                      const d::Scratch s = d::Compute(m, gsm_tx_da::kPlain, iNvModeId, pInput, capture, bWriteNV != 0);
                      m.GSM_Tx_DA_Predist_NV(iNvModeId, pInput, s.da.data(), s.predist.data(), s.n, s.secondValue,
                                             pBuffer, bWriteNV != 0);
                  });
}

unsigned char DLIX_DEVud_GSM_Tx_DA_Cal_IQ_Predist_Cal_Extended_RGI_Generate_NV(DLIX_HANDLE handle, uint16_t iNvModeId,
                                                                              int32_t iChainId, const uint8_t* pInput,
                                                                              const GsmPredistCapture* pCapture,
                                                                              uint8_t* pBuffer, unsigned char bWriteNV)
{
    namespace d = detail_DlixGsmTxDaPredistApi;
    return d::Run(handle, "DLIX_DEVud_GSM_Tx_DA_Cal_IQ_Predist_Cal_Extended_RGI_Generate_NV", iNvModeId, iChainId, 0,
                  pCapture, pBuffer, [&](TRUX_CalDataManager& m, const GsmPredistCapture& capture) {
                      const d::Scratch s =
                          d::Compute(m, gsm_tx_da::kExtended, iNvModeId, pInput, capture, bWriteNV != 0);
                      m.GSM_Tx_DA_Predist_NV_ExtendedRGI(iNvModeId, pInput, s.da.data(), s.predist.data(), s.n,
                                                         s.secondValue, pBuffer, bWriteNV != 0);
                  });
}

unsigned char DLIX_DEVud_GSM_Tx_DA_Cal_IQ_Predist_Cal_Generate_Consolidated_NV(DLIX_HANDLE handle, uint16_t iNvModeId,
                                                                              int32_t iKeyB, int32_t iKeyC,
                                                                              const uint8_t* pInput,
                                                                              const GsmPredistCapture* pCapture,
                                                                              uint8_t* pBuffer, unsigned char bWriteNV)
{
    namespace d = detail_DlixGsmTxDaPredistApi;
    return d::Run(handle, "DLIX_DEVud_GSM_Tx_DA_Cal_IQ_Predist_Cal_Generate_Consolidated_NV", iNvModeId, iKeyB, iKeyC,
                  pCapture, pBuffer, [&](TRUX_CalDataManager& m, const GsmPredistCapture& capture) {
                      const d::Scratch s = d::Compute(m, gsm_tx_da::kPlain, iNvModeId, pInput, capture, bWriteNV != 0);
                      if (txlin_record::Get<int32_t>(pBuffer, gsm_tx_da::kConsolidatedLayout) == 1)
                          m.GSM_Tx_DA_Predist_Consolidated_NV_V2(iNvModeId, iKeyC, pInput, s.n, s.secondValue,
                                                                  pBuffer, bWriteNV != 0, s.da.data(),
                                                                  s.predist.data());
                      else
                          m.GSM_Tx_Consolidated_NV(iNvModeId, iKeyB, iKeyC, pInput, s.n, s.secondValue, pBuffer,
                                                   bWriteNV != 0, s.da.data(), s.predist.data());
                  });
}

unsigned char DLIX_DEVud_GSM_Tx_DA_Cal_IQ_Predist_Cal_Generate_Tree_NV(DLIX_HANDLE handle, uint16_t iNvModeId,
                                                                      int32_t iUnused1, int32_t iUnused2,
                                                                      const uint8_t* pInput,
                                                                      const GsmPredistCapture* pCapture,
                                                                      uint8_t* pTree, unsigned char bWriteNV)
{
    namespace d = detail_DlixGsmTxDaPredistApi;
    static_cast<void>(bWriteNV);
    return d::Run(handle, "DLIX_DEVud_GSM_Tx_DA_Cal_IQ_Predist_Cal_Generate_Tree_NV", iNvModeId, iUnused1, iUnused2,
                  pCapture, pTree, [&](TRUX_CalDataManager& m, const GsmPredistCapture& capture) {
                      const d::Scratch s = d::Compute(m, gsm_tx_da::kPlain, iNvModeId, pInput, capture, false);
                      TRUX_CalDataManager::GSM_Tx_DA_Predist_Tree_NV(pInput, s.n, s.secondValue, pTree, s.da.data(),
                                                                     s.predist.data());
                  });
}

} // extern "C"
