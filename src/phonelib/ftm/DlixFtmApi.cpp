#include "phonelib/ftm/DlixFtmApi.h"

#include <cstring>
#include <vector>

#include "phonelib/diag/DataLogFileHandler.h"
#include "phonelib/diag/Diag_FTM.h"
#include "phonelib/diag/DlixApi.h"
#include "phonelib/diag/Dlix_ResourceManager.h"
#include "phonelib/ftm/DiagFtmCellular.h"
#include "phonelib/ftm/DlixFtmFrame.h"
#include "phonelib/ftm/Diag_FTM_AP.h"
#include "phonelib/ftm/EscSegmentPacker.h"
#include "phonelib/ftm/RzcSegmentPacker.h"
#include "phonelib/ftm/FtmModeIdNames.h"
#include "phonelib/ftm/LegacySweepRecord.h"
#include "phonelib/ftm/RadioSetupPayload.h"
#include "phonelib/ftm/ESCSweepRecord.h"
#include "platform/Clock.h"

namespace detail_DlixFtmApi {

DiagFtmCellular* Cellular(DLIX_HANDLE handle)
{
    return Dlix_ResourceManager::GetDiagFtmCellular(handle);
}

void LogName(DLIX_HANDLE handle, const char* name)
{
    Dlix_LogHighLevelCall(handle, LOG_C_HIGH_LEVEL_START, name, 0);
}

unsigned char Flag(bool b)
{
    return b ? 1 : 0;
}

// One radio segment: a 64-bit opcode with the generated-opcode bit, 60 ms,
// results expected.
void FillRadioSegment(ESCSweepRecord& r, uint64_t opcode)
{
    r.Set<uint16_t>(EscRec::kOpcodeSize, 10);
    r.Set<uint64_t>(EscRec::kOpcode, opcode | kEscOpcodeBit62);
    r.Set<uint16_t>(EscRec::kInterval, 60000);
    r.bytes[EscRec::kExpectResults] = 1;
}

unsigned char RadioSweep(DLIX_HANDLE handle, const ftm_cal_seq_bld_radio_setup_params* block, bool tearDown)
{
    if (block == nullptr)
        return 0;
    const uint8_t* setup = block->bytes.data();
    const bool withExecute = !tearDown && setup[RadioSetup::kVersion] == 0 && setup[RadioSetup::kSetupKind] == 3;
    std::vector<ESCSweepRecord> segments(withExecute ? 2 : 1);
    ESCSweepRecord& build = segments[0];
    FillRadioSegment(build, ESC_OP_SEQ_BLD);
    build.Set<uint32_t>(EscRec::kSeqBld, 256);
    build.Set<uint16_t>(EscRec::kSeqBldType, 1);
    std::memcpy(build.bytes.data() + EscRec::kRadioSetup, setup, RadioSetup::kSize);
    build.bytes[EscRec::kRadioSetup + RadioSetup::kTearDown] = tearDown ? 1 : 0;
    if (!tearDown)
        build.Set<uint16_t>(EscRec::kRxAction, 0xFFFF);
    if (withExecute) {
        ESCSweepRecord& exec = segments[1];
        FillRadioSegment(exec, ESC_OP_SEQ_EXEC);
        exec.Set<uint16_t>(EscRec::kRxAction, 0xFFFF);
        exec.Set<uint32_t>(EscRec::kSeqExec, 256);
        exec.Set<uint16_t>(EscRec::kSeqExecType, 1);
    }
    const uint32_t count = static_cast<uint32_t>(segments.size());
    const unsigned char sent = tearDown ? DLIX_FTM_CFG_AND_EXEC_RZC_SWEEP(handle, segments.data(), count, 1, 1, 0)
                                        : DLIX_FTM_CFG_AND_EXEC_RZC_SWEEP(handle, segments.data(), count, 0, 1, 0);
    platform::SleepMs(tearDown ? 60 : 120);
    // The results land in a scratch copy of the segments and are dropped.
    std::vector<ESCSweepRecord> scratch = segments;
    uint64_t errorCode = 0;
    uint16_t errorSegment = 0;
    const unsigned char fetched = DLIX_FTM_GET_ESC_SWEEP_RESULTS(handle, scratch.data(), count, &errorCode, &errorSegment);
    return sent != 0 && fetched != 0 ? 1 : 0;
}

} // namespace detail_DlixFtmApi

unsigned char DLIX_FTM_SET_MODE_ID(DLIX_HANDLE handle, uint16_t eModeId)
{
    using namespace detail_DlixFtmApi;
    if (const char* name = FindFtmModeIdName(eModeId))
        Dlix_LogHighLevelCallFormatted(handle, LOG_C_HIGH_LEVEL_START, "DLIX_FTM_SET_MODE_ID( eModeId = %d(%s) )", eModeId, name);
    else
        Dlix_LogHighLevelCallFormatted(handle, LOG_C_HIGH_LEVEL_START, "DLIX_FTM_SET_MODE_ID( eModeId = %d )", eModeId);
    DiagFtmCellular* cellular = Cellular(handle);
    if (cellular == nullptr)
        return 0;
    cellular->SetFtmModeId(eModeId);
    return 1;
}

unsigned char DLIX_FTM_SET_COMMAND_CODE(DLIX_HANDLE handle, uint16_t eCommandMode)
{
    Dlix_LogHighLevelCallFormatted(handle, LOG_C_HIGH_LEVEL_START, "DLIX_FTM_SET_COMMAND_CODE( eCommandMode = %d )", eCommandMode);
    Diag_FTM* diag = Dlix_ResourceManager::GetDiagFtm(handle, true);
    if (diag == nullptr)
        return 0;
    if (eCommandMode != 59 && eCommandMode != 75 && eCommandMode != 128)
        return 0;
    diag->SetFtmCommandCode(eCommandMode);
    return 1;
}

unsigned char DLIX_FTM_CFG_AND_EXEC_ESC_SWEEP(DLIX_HANDLE handle, ESCSweepRecord* records, uint32_t count, uint8_t sweepListFlag,
                                              uint8_t option)
{
    using namespace detail_DlixFtmApi;
    LogName(handle, "DLIX_FTM_CFG_AND_EXEC_ESC_SWEEP");
    return dlix_ftm_frame::Forward(handle, [&](DiagFtmCellular& ftm) { return ftm.FTM_CFG_AND_EXEC_ESC_SWEEP(records, count, sweepListFlag, option, false); });
}

unsigned char DLIX_FTM_CFG_AND_EXEC_ESC_SWEEP_COMPRESSED(DLIX_HANDLE handle, ESCSweepRecord* records, uint32_t count,
                                                         uint8_t sweepListFlag, uint8_t option)
{
    using namespace detail_DlixFtmApi;
    LogName(handle, "DLIX_FTM_CFG_AND_EXEC_ESC_SWEEP_COMPRESSED");
    return dlix_ftm_frame::Forward(handle, [&](DiagFtmCellular& ftm) { return ftm.FTM_CFG_AND_EXEC_ESC_SWEEP(records, count, sweepListFlag, option, true); });
}

unsigned char DLIX_FTM_GET_ESC_SWEEP_RESULTS(DLIX_HANDLE handle, ESCSweepRecord* records, uint32_t count, uint64_t* errorCode,
                                             uint16_t* errorSegment)
{
    using namespace detail_DlixFtmApi;
    LogName(handle, "DLIX_FTM_GET_ESC_SWEEP_RESULTS");
    return dlix_ftm_frame::Forward(handle, [&](DiagFtmCellular& ftm) { return ftm.FTM_GET_ESC_SWEEP_RESULTS(records, count, errorCode, errorSegment, false); });
}

unsigned char DLIX_FTM_GET_ESC_SWEEP_RESULTS_COMPRESSED(DLIX_HANDLE handle, ESCSweepRecord* records, uint32_t count,
                                                        uint64_t* errorCode, uint16_t* errorSegment)
{
    using namespace detail_DlixFtmApi;
    LogName(handle, "DLIX_FTM_GET_ESC_SWEEP_RESULTS_COMPRESSED");
    return dlix_ftm_frame::Forward(handle, [&](DiagFtmCellular& ftm) { return ftm.FTM_GET_ESC_SWEEP_RESULTS(records, count, errorCode, errorSegment, true); });
}

unsigned char DLIX_FTM_GENERATE_ESC_OPCODE(DLIX_HANDLE handle, ESCSweepRecord* record)
{
    detail_DlixFtmApi::LogName(handle, "DLIX_FTM_GENERATE_ESC_OPCODE");
    return detail_DlixFtmApi::Flag(GenerateEscOpcode(record));
}

unsigned char DLIX_FTM_CFG_AND_EXEC_RZC_SWEEP(DLIX_HANDLE handle, ESCSweepRecord* records, uint32_t count, uint8_t sweepListFlag,
                                              uint8_t option, uint8_t compressed)
{
    using namespace detail_DlixFtmApi;
    LogName(handle, "DLIX_FTM_CFG_AND_EXEC_RZC_SWEEP");
    return dlix_ftm_frame::Forward(handle, [&](DiagFtmCellular& ftm) { return ftm.FTM_CFG_AND_EXEC_RZC_SWEEP(records, count, sweepListFlag, option, compressed != 0); });
}

unsigned char DLIX_FTM_CFG_AND_EXEC_RZC_SWEEP_V2(DLIX_HANDLE handle, CalSeqSegment* segments, uint32_t count, uint8_t sweepListFlag,
                                                 uint8_t option, uint8_t compressed)
{
    using namespace detail_DlixFtmApi;
    LogName(handle, "DLIX_FTM_CFG_AND_EXEC_RZC_SWEEP_V2");
    return dlix_ftm_frame::Forward(handle, [&](DiagFtmCellular& ftm) { return ftm.FTM_CFG_AND_EXEC_RZC_V2_SWEEP(segments, 2, 0, count, sweepListFlag, option, false, compressed != 0); });
}

unsigned char DLIX_FTM_CFG_AND_EXEC_RZC_SWEEP_V3(DLIX_HANDLE handle, CalSeqSegment* segments, uint32_t count, uint32_t timeoutMs,
                                                 uint8_t sweepListFlag, uint8_t option, uint8_t compressed, uint8_t delayedResponse)
{
    using namespace detail_DlixFtmApi;
    LogName(handle, "DLIX_FTM_CFG_AND_EXEC_RZC_SWEEP_V2");
    return dlix_ftm_frame::Forward(handle, [&](DiagFtmCellular& ftm) { return ftm.FTM_CFG_AND_EXEC_RZC_V2_SWEEP(segments, 3, timeoutMs, count, sweepListFlag, option, delayedResponse != 0,
                                                            compressed != 0); });
}

unsigned char DLIX_FTM_GET_RZC_SWEEP_RESULTS(DLIX_HANDLE handle, CalSeqSegment* segments, uint32_t count, uint64_t* errorCode,
                                             uint16_t* errorSegment)
{
    using namespace detail_DlixFtmApi;
    LogName(handle, "DLIX_FTM_GET_RZC_SWEEP_RESULTS");
    return dlix_ftm_frame::Forward(handle, [&](DiagFtmCellular& ftm) { return ftm.FTM_GET_RZC_SWEEP_RESULTS(segments, count, errorCode, errorSegment, false, 1000, 50); });
}

unsigned char DLIX_FTM_GET_RZC_SWEEP_RESULTS_COMPRESSED(DLIX_HANDLE handle, CalSeqSegment* segments, uint32_t count,
                                                        uint64_t* errorCode, uint16_t* errorSegment)
{
    using namespace detail_DlixFtmApi;
    LogName(handle, "DLIX_FTM_GET_RZC_SWEEP_RESULTS_COMPRESSED");
    return dlix_ftm_frame::Forward(handle, [&](DiagFtmCellular& ftm) { return ftm.FTM_GET_RZC_SWEEP_RESULTS(segments, count, errorCode, errorSegment, true, 1000, 50); });
}

unsigned char DLIX_FTM_GET_RZC_SWEEP_RESULTS_V2(DLIX_HANDLE handle, CalSeqSegment* segments, uint32_t count, uint64_t* errorCode,
                                                uint16_t* errorSegment, uint8_t compressed, uint32_t maxTimeMs, uint32_t pollMs)
{
    using namespace detail_DlixFtmApi;
    LogName(handle, "DLIX_FTM_GET_RZC_SWEEP_RESULTS_V2");
    return dlix_ftm_frame::Forward(handle, [&](DiagFtmCellular& ftm) { return ftm.FTM_GET_RZC_SWEEP_RESULTS(segments, count, errorCode, errorSegment, compressed != 0, maxTimeMs, pollMs); });
}

unsigned char DLIX_FTM_GENERATE_RZC_OPCODE(DLIX_HANDLE handle, CalSeqSegment* segment)
{
    detail_DlixFtmApi::LogName(handle, "DLIX_FTM_GENERATE_RZC_OPCODE");
    return detail_DlixFtmApi::Flag(GenerateRzcOpcode(segment));
}

unsigned char DLIX_FTM_RFNV_READ(DLIX_HANDLE handle, uint16_t rfnvId, uint8_t* data, uint16_t* size, uint16_t* status)
{
    using namespace detail_DlixFtmApi;
    Dlix_LogHighLevelCallFormatted(handle, LOG_C_HIGH_LEVEL_START, "DLIX_FTM_RFNV_READ( iRFNV_ID = %d, iDataSz = %d )", rfnvId,
                                   size != nullptr ? *size : 0);
    DiagFtmCellular* cellular = Cellular(handle);
    if (cellular == nullptr || size == nullptr)
        return 0;
    uint32_t wide = *size;
    const bool ok = cellular->RfnvRead(rfnvId, data, &wide, status);
    *size = static_cast<uint16_t>(wide);
    return Flag(ok);
}

unsigned char DLIX_FTM_RFNV_WRITE(DLIX_HANDLE handle, uint16_t rfnvId, const uint8_t* data, uint16_t size, uint16_t* status)
{
    using namespace detail_DlixFtmApi;
    Dlix_LogHighLevelCallFormatted(handle, LOG_C_HIGH_LEVEL_START, "DLIX_FTM_RFNV_WRITE( iRFNV_ID = %d, iDataSz = %d )", rfnvId, size);
    return dlix_ftm_frame::Forward(handle, [&](DiagFtmCellular& ftm) { return ftm.RfnvWrite(rfnvId, data, size, status); });
}

unsigned char DLIX_FTM_RFNV_READ_V2(DLIX_HANDLE handle, uint16_t rfnvId, uint8_t* data, uint16_t* size, uint16_t chunkBufferSize,
                                    uint16_t* errorCode)
{
    using namespace detail_DlixFtmApi;
    Dlix_LogHighLevelCallFormatted(handle, LOG_C_HIGH_LEVEL_START, "DLIX_FTM_RFNV_READ( iRFNV_ID = %d, iDataSz = %d )", rfnvId,
                                   size != nullptr ? *size : 0);
    DiagFtmCellular* cellular = Cellular(handle);
    if (cellular == nullptr || size == nullptr)
        return 0;
    uint32_t wide = *size;
    const bool ok = cellular->RfnvReadV2(rfnvId, data, &wide, chunkBufferSize, errorCode, true);
    *size = static_cast<uint16_t>(wide);
    return Flag(ok);
}

unsigned char DLIX_FTM_RFNV_WRITE_V2(DLIX_HANDLE handle, uint16_t rfnvId, const uint8_t* data, uint16_t size, uint16_t chunkSize,
                                     uint16_t* status)
{
    using namespace detail_DlixFtmApi;
    Dlix_LogHighLevelCallFormatted(handle, LOG_C_HIGH_LEVEL_START,
                                   "DLIX_FTM_RFNV_WRITE_V2( iRFNV_ID = %d, iDataSz = %d, iChunkSz = %d )", rfnvId, size, chunkSize);
    return dlix_ftm_frame::Forward(handle, [&](DiagFtmCellular& ftm) { return ftm.RfnvWriteV2(rfnvId, data, size, chunkSize, status); });
}

unsigned char DLIX_FTM_FFBM_SET_MODE(DLIX_HANDLE handle, uint8_t bootMode, uint8_t subBootMode, uint16_t* status)
{
    Dlix_LogHighLevelCallFormatted(handle, LOG_C_HIGH_LEVEL_START, "DLIX_FTM_FFBM_SET_MODE( iBootMode = %d, iSubBootMode = %d )",
                                   bootMode, subBootMode);
    Diag_FTM_FFBM* ffbm = Dlix_ResourceManager::GetDiagFtmFfbm(handle);
    return ffbm != nullptr && ffbm->SetMode(bootMode, subBootMode, status) ? 1 : 0;
}

unsigned char DLIX_FTM_FFBM_GET_MODE(DLIX_HANDLE handle, uint16_t* status, uint8_t* bootMode, uint8_t* subBootMode, uint8_t* third,
                                     uint8_t* fourth)
{
    Dlix_LogHighLevelCall(handle, LOG_C_HIGH_LEVEL_START, "DLIX_FTM_FFBM_GET_MODE", 0);
    Diag_FTM_FFBM* ffbm = Dlix_ResourceManager::GetDiagFtmFfbm(handle);
    return ffbm != nullptr && ffbm->GetMode(status, bootMode, subBootMode, third, fourth) ? 1 : 0;
}

unsigned char DLIX_FTM_AP_READ_FILE(DLIX_HANDLE handle, uint16_t* status, const char* remoteFile, const char* localFile)
{
    Dlix_LogHighLevelCallFormatted(handle, LOG_C_HIGH_LEVEL_START, "DLIX_FTM_AP_READ_FILE (Remote :: %s Local :: %s)",
                                   remoteFile != nullptr ? remoteFile : "", localFile != nullptr ? localFile : "");
    Diag_FTM_AP* ap = Dlix_ResourceManager::GetDiagFtmAp(handle);
    return ap != nullptr && ap->ReadFile(status, remoteFile, localFile) ? 1 : 0;
}

unsigned char DLIX_FTM_AP_WRITE_FILE(DLIX_HANDLE handle, uint16_t* status, const char* remoteFile, const char* localFile)
{
    Dlix_LogHighLevelCallFormatted(handle, LOG_C_HIGH_LEVEL_START, "DLIX_FTM_AP_WRITE_FILE (Remote :: %s Local :: %s)",
                                   remoteFile != nullptr ? remoteFile : "", localFile != nullptr ? localFile : "");
    Diag_FTM_AP* ap = Dlix_ResourceManager::GetDiagFtmAp(handle);
    return ap != nullptr && ap->WriteFile(status, remoteFile, localFile) ? 1 : 0;
}

unsigned char DLIX_FTM_AP_UTILITY(DLIX_HANDLE handle, uint16_t* status, uint8_t first, uint8_t second)
{
    Dlix_LogHighLevelCallFormatted(handle, LOG_C_HIGH_LEVEL_START, "DLIX_FTM_AP_UTILITY( iArg1 = %d, iArg2 = %d )", first, second);
    Diag_FTM_AP* ap = Dlix_ResourceManager::GetDiagFtmAp(handle);
    return ap != nullptr && ap->Utility(status, first, second) ? 1 : 0;
}

unsigned char DLIX_FTM_TX_RX_FREQ_CAL_SWEEP(DLIX_HANDLE handle, FtmTxRxFreqCalSweep* record)
{
    Dlix_LogHighLevelCall(handle, LOG_C_HIGH_LEVEL_START, "DLIX_FTM_TX_RX_FREQ_CAL_SWEEP", 0);
    return dlix_ftm_frame::Forward(handle, [&](DiagFtmCellular& ftm) { return ftm.FTM_TX_RX_FREQ_CAL_SWEEP(record); });
}

unsigned char DLIX_FTM_ENH_INTERNAL_DEVICE_CAL_MASK(DLIX_HANDLE handle, const FtmEnhInternalDeviceCalRequest* request,
                                                   FtmEnhInternalDeviceCalResult* result)
{
    Dlix_LogHighLevelCall(handle, LOG_C_HIGH_LEVEL_START, "DLIX_FTM_ENH_INTERNAL_DEVICE_CAL_MASK", 0);
    return dlix_ftm_frame::Forward(handle, [&](DiagFtmCellular& ftm) { return ftm.FTM_ENH_INTERNAL_DEVICE_CAL_MASK(request, result); });
}

unsigned char DLIX_FTM_CFG_AND_EXEC_CAL_SWEEP(DLIX_HANDLE handle, const LegacySweepRecord* records, uint32_t count, uint8_t sweepListFlag,
                                              uint8_t option)
{
    Dlix_LogHighLevelCall(handle, LOG_C_HIGH_LEVEL_START, "DLIX_FTM_CFG_AND_EXEC_CAL_SWEEP", 0);
    return dlix_ftm_frame::Forward(handle,
                                   [&](DiagFtmCellular& ftm) { return ftm.FTM_CFG_AND_EXEC_CAL_SWEEP(records, count, sweepListFlag, option); });
}

unsigned char DLIX_FTM_GENERATE_OPCODE(DLIX_HANDLE handle, LegacySweepRecord* record, uint8_t cfgRadio, uint8_t retune, uint8_t cfgRx,
                                       uint8_t measRx, int32_t rxMeasAction)
{
    // Generation needs no phone; an unresolved handle only loses the log lines.
    Diag_FTM* diag = Dlix_ResourceManager::GetDiagFtm(handle, true);
    if (diag != nullptr)
        diag->Log().TextOut(LOG_FN, "DLIX_FTM_GENERATE_OPCODE()");
    const bool ok = GenerateLegacyOpcode(record, cfgRadio != 0, retune != 0, cfgRx != 0, measRx != 0, rxMeasAction);
    if (diag != nullptr && record != nullptr)
        diag->Log().TextOut(LOG_RET, "OpCode -- %d", record->opcode & 0xFF);
    return ok ? 1 : 0;
}

namespace detail_DlixFtmApi {

std::string& LibraryErrorSlot()
{
    static thread_local std::string slot;
    return slot;
}

void NotInThisBuild(DLIX_HANDLE handle, const char* name)
{
    Dlix_LogHighLevelCall(handle, LOG_C_HIGH_LEVEL_START, name, 0);
    if (Diag_FTM* diag = Dlix_ResourceManager::GetDiagFtm(handle, true))
        diag->Log().TextOut(LOG_ERR, "%s: the NV manager V2 is not available in this build yet", name);
}

} // namespace detail_DlixFtmApi

unsigned char DLIX_FTM_RPC_ExecuteSingleResponse(DLIX_HANDLE handle, uint32_t requestId, const uint8_t* data, uint32_t length,
                                                 uint32_t timeoutMs, void* reply, uint8_t* responseBuffer, uint16_t* size,
                                                 std::string* errorText)
{
    std::string& text = errorText != nullptr ? *errorText : detail_DlixFtmApi::LibraryErrorSlot();
    Dlix_LogHighLevelCallFormatted(handle, LOG_C_HIGH_LEVEL_START, "DLIX_FTM_RPC_ExecuteSingleResponse( iRequestId = %u )", requestId);
    DiagFtmCellular* ftm = Dlix_ResourceManager::GetDiagFtmCellular(handle);
    if (ftm == nullptr) {
        text = "DiagFtmCellular object was NULL";
        return 0;
    }
    if (reply == nullptr || responseBuffer == nullptr || size == nullptr) {
        text = "Invalid NULL output param was passed";
        return 0;
    }
    uint32_t wide = *size;
    const bool ok = ftm->GetDiagFtm()->FTM_RPC_Execute(requestId, data, length, timeoutMs, nullptr, &text, responseBuffer, &wide, 0);
    *size = static_cast<uint16_t>(wide);
    return ok ? 1 : 0;
}

unsigned char DLIX_FTM_RPC_ExecuteMultiResponse(DLIX_HANDLE handle, uint32_t requestId, const uint8_t* data, uint32_t length,
                                                uint32_t timeoutMs, DlixRpcResponseHandler handler, std::string* errorText)
{
    std::string& text = errorText != nullptr ? *errorText : detail_DlixFtmApi::LibraryErrorSlot();
    Dlix_LogHighLevelCallFormatted(handle, LOG_C_HIGH_LEVEL_START, "DLIX_FTM_RPC_ExecuteMultiResponse( iRequestId = %u )", requestId);
    DiagFtmCellular* ftm = Dlix_ResourceManager::GetDiagFtmCellular(handle);
    if (ftm == nullptr)
        return 0;
    return ftm->GetDiagFtm()->FTM_RPC_Execute(requestId, data, length, timeoutMs, handler, &text, nullptr, nullptr, 0) ? 1 : 0;
}

unsigned char DLIX_DEVUD_NV_Manager_V2_Load_XZBK(DLIX_HANDLE handle, const char*)
{
    detail_DlixFtmApi::NotInThisBuild(handle, "DLIX_DEVUD_NV_Manager_V2_Load_XZBK");
    return 0;
}

unsigned char DLIX_DEVUD_NV_Manager_V2_Write_To_Phone(DLIX_HANDLE handle, int32_t)
{
    detail_DlixFtmApi::NotInThisBuild(handle, "DLIX_DEVUD_NV_Manager_V2_Write_To_Phone");
    return 0;
}

unsigned char DLIX_DEVUD_NV_Manager_V2_Clear_Data(DLIX_HANDLE handle)
{
    Dlix_LogHighLevelCall(handle, LOG_C_HIGH_LEVEL_START, "DLIX_DEVUD_NV_Manager_V2_Clear_Data", 0);
    return 1;
}

unsigned char DLIX_FTM_GSM_API_ReadEnvGainNV(DLIX_HANDLE handle, uint8_t* pBuffer, uint16_t* piSize, uint16_t* piStatus, uint8_t iType)
{
    Dlix_LogHighLevelCallFormatted(handle, LOG_C_HIGH_LEVEL_START, "DLIX_FTM_GSM_API_ReadEnvGainNV( iType = %d )", iType);
    return dlix_ftm_frame::Forward(handle, [&](DiagFtmCellular& ftm) { return ftm.GsmReadEnvGainNv(pBuffer, piSize, piStatus, iType); });
}

unsigned char DLIX_FTM_GET_STATIC_INFO(DLIX_HANDLE handle, uint8_t* pResult, const uint8_t* pRequest)
{
    Dlix_LogHighLevelCall(handle, LOG_C_HIGH_LEVEL_START, "DLIX_FTM_GET_STATIC_INFO", 0);
    return dlix_ftm_frame::Forward(handle, [&](DiagFtmCellular& ftm) { return ftm.GetStaticInfo(pResult, pRequest); });
}

unsigned char DLIX_FTM_GET_RFFE_DEVICE_INFO(DLIX_HANDLE handle, const uint8_t* pRequest3, uint8_t* pResult38)
{
    Dlix_LogHighLevelCall(handle, LOG_C_HIGH_LEVEL_START, "DLIX_FTM_GET_RFFE_DEVICE_INFO", 0);
    return dlix_ftm_frame::Forward(handle, [&](DiagFtmCellular& ftm) { return ftm.GetRffeDeviceInfo(pRequest3, false, pResult38); });
}

unsigned char DLIX_FTM_GET_RFFE_DEVICE_INFO_V2(DLIX_HANDLE handle, const uint8_t* pRequest6, uint8_t* pResult38)
{
    Dlix_LogHighLevelCall(handle, LOG_C_HIGH_LEVEL_START, "DLIX_FTM_GET_RFFE_DEVICE_INFO_V2", 0);
    return dlix_ftm_frame::Forward(handle, [&](DiagFtmCellular& ftm) { return ftm.GetRffeDeviceInfo(pRequest6, true, pResult38); });
}

unsigned char DLIX_FTM_GET_RFFE_DEVICE_IDS(DLIX_HANDLE handle, const uint8_t* pRequest4, uint16_t* pResult, uint16_t iCapacity)
{
    Dlix_LogHighLevelCall(handle, LOG_C_HIGH_LEVEL_START, "DLIX_FTM_GET_RFFE_DEVICE_IDS", 0);
    return dlix_ftm_frame::Forward(handle, [&](DiagFtmCellular& ftm) { return ftm.GetRffeDeviceIds(pRequest4, pResult, iCapacity); });
}

unsigned char DLIX_FTM_GET_FEM_DIRECTORY_INFO(DLIX_HANDLE handle, const uint8_t* pRequest, uint8_t* pResult259)
{
    Dlix_LogHighLevelCall(handle, LOG_C_HIGH_LEVEL_START, "DLIX_FTM_GET_FEM_DIRECTORY_INFO", 0);
    return dlix_ftm_frame::Forward(handle, [&](DiagFtmCellular& ftm) { return ftm.GetFemDirectoryInfo(pRequest, pResult259); });
}

unsigned char DLIX_FTM_FEM_COMMON_DISPATCH(DLIX_HANDLE handle, uint8_t* pResult1706)
{
    Dlix_LogHighLevelCall(handle, LOG_C_HIGH_LEVEL_START, "DLIX_FTM_FEM_COMMON_DISPATCH", 0);
    return dlix_ftm_frame::Forward(handle, [&](DiagFtmCellular& ftm) { return ftm.FemCommonDispatch(pResult1706); });
}

unsigned char DLIX_FTM_GET_HW_INDEX_INFO(DLIX_HANDLE handle, uint8_t* pResult3)
{
    Dlix_LogHighLevelCall(handle, LOG_C_HIGH_LEVEL_START, "DLIX_FTM_GET_HW_INDEX_INFO", 0);
    return dlix_ftm_frame::Forward(handle, [&](DiagFtmCellular& ftm) { return ftm.GetHwIndexInfo(pResult3); });
}

unsigned char DLIX_FTM_RADIO_CONFIG_V1(DLIX_HANDLE handle, const ftm_cal_seq_bld_radio_setup_params* radioSetup)
{
    detail_DlixFtmApi::LogName(handle, "DLIX_FTM_RADIO_CONFIG_V1");
    return detail_DlixFtmApi::RadioSweep(handle, radioSetup, false);
}

unsigned char DLIX_FTM_RADIO_TEAR_DOWN_V1(DLIX_HANDLE handle, const ftm_cal_seq_bld_radio_setup_params* radioSetup)
{
    detail_DlixFtmApi::LogName(handle, "DLIX_FTM_RADIO_TEAR_DOWN_V1");
    return detail_DlixFtmApi::RadioSweep(handle, radioSetup, true);
}
