// Entry points of the diag command families: NV items, masks and filters,
// mode control, identification, EFS2 and the FTM sequencer.
#include <cstring>

#include "phonelib/diag/DataLogFileHandler.h"
#include "phonelib/diag/Diag_FTM.h"
#include "phonelib/diag/DlixApi.h"
#include "phonelib/diag/Dlix_ResourceManager.h"

namespace {

Diag_FTM* FamilyClient(DLIX_HANDLE handle)
{
    return Dlix_ResourceManager::GetDiagFtm(handle, true);
}

void LogName(DLIX_HANDLE handle, const char* name)
{
    Dlix_LogHighLevelCall(handle, LOG_C_HIGH_LEVEL_START, name, 0);
}

unsigned char Flag(bool b)
{
    return b ? 1 : 0;
}

const char* ControlModeName(int mode)
{
    static const char* const kNames[] = {"MODE_OFFLINE_A_F", "MODE_OFFLINE_D_F", "MODE_RESET_F", "MODE_FTM_F",
                                         "MODE_ONLINE_F",    "MODE_LPM_F",       "MODE_POWER_OFF_F"};
    return mode >= 0 && mode <= 6 ? kNames[mode] : nullptr;
}

} // namespace

#define DLIX_CLIENT_OR_FAIL(handle)        \
    Diag_FTM* client = FamilyClient(handle);     \
    if (client == nullptr)                 \
        return 0

unsigned char DLIX_DIAG_SetPhoneLoggingState(DLIX_HANDLE handle, unsigned char enable)
{
    DLIX_CLIENT_OR_FAIL(handle);
    LogName(handle, "DLIX_DIAG_SetPhoneLoggingState");
    return Flag(client->SetPhoneLoggingState(enable != 0));
}

unsigned char DLIX_DIAG_AddExtendedLogCode(DLIX_HANDLE handle, int equipmentId, uint16_t logCode)
{
    DLIX_CLIENT_OR_FAIL(handle);
    Dlix_LogHighLevelCallFormatted(handle, LOG_C_HIGH_LEVEL_START, "DLIX_DIAG_AddExtendedLogCode( iEquipmentID = %d, iLogCode = 0x%X )",
                                   equipmentId & 0xFF, logCode);
    return Flag(client->DIAG_AddExtendedLogCode(static_cast<uint8_t>(equipmentId), logCode));
}

unsigned char DLIX_DIAG_AddExtendedLogCodes(DLIX_HANDLE handle, int equipmentId, const uint16_t* logCodes, uint16_t count)
{
    DLIX_CLIENT_OR_FAIL(handle);
    Dlix_LogHighLevelCallFormatted(handle, LOG_C_HIGH_LEVEL_START,
                                   "DLIX_DIAG_AddExtendedLogCodes( iEquipmentID = %d, iLogCodeListSize = %d )", equipmentId, count);
    return Flag(client->DIAG_AddExtendedLogCodes(static_cast<uint8_t>(equipmentId), logCodes, count));
}

unsigned char DLIX_DIAG_ClearAllLogCodes(DLIX_HANDLE handle, int equipmentId)
{
    DLIX_CLIENT_OR_FAIL(handle);
    Dlix_LogHighLevelCallFormatted(handle, LOG_C_HIGH_LEVEL_START, "DLIX_DIAG_ClearAllLogCodes( iEquipmentID = %d )", equipmentId);
    return Flag(client->DIAG_ClearAllLogCodes(static_cast<uint8_t>(equipmentId)));
}

unsigned char DLIX_DIAG_SetEventMaskBit(DLIX_HANDLE handle, uint16_t eventId, unsigned char state)
{
    DLIX_CLIENT_OR_FAIL(handle);
    Dlix_LogHighLevelCallFormatted(handle, LOG_C_HIGH_LEVEL_START, "DLIX_DIAG_SetEventMaskBit( iMaskID = %d, bMaskState = %d )",
                                   eventId, state);
    return Flag(client->DIAG_SetEventMask(eventId, state != 0));
}

unsigned char DLIX_DIAG_SetEntireEventMaskState(DLIX_HANDLE handle, unsigned char state)
{
    DLIX_CLIENT_OR_FAIL(handle);
    Dlix_LogHighLevelCallFormatted(handle, LOG_C_HIGH_LEVEL_START, "DLIX_DIAG_SetEntireEventMaskState( bMaskState = %d )", state);
    return Flag(client->DIAG_SetEntireEventMaskState(state != 0));
}

unsigned char DLIX_DIAG_SetEventMaskBits(DLIX_HANDLE handle, const uint16_t* eventIds, uint8_t count, unsigned char state)
{
    DLIX_CLIENT_OR_FAIL(handle);
    Dlix_LogHighLevelCallFormatted(handle, LOG_C_HIGH_LEVEL_START,
                                   "DLIX_DIAG_SetEventMaskBits( aiMaskID_List[0] = %d, iMaskID_ListSize = %d, bMaskState = %d )",
                                   (eventIds != nullptr && count > 0) ? eventIds[0] : 0, count, state);
    return Flag(client->DIAG_SetEventMaskBits(eventIds, count, state != 0, false, false));
}

unsigned char DLIX_DIAG_EventReportControl(DLIX_HANDLE handle, unsigned char enable)
{
    DLIX_CLIENT_OR_FAIL(handle);
    LogName(handle, "DLIX_DIAG_EventReportControl");
    return Flag(client->DIAG_EventReportControl(enable != 0));
}

unsigned char DLIX_DIAG_SetMessageFilter(DLIX_HANDLE handle, uint16_t ssid, uint32_t runtimeMask)
{
    DLIX_CLIENT_OR_FAIL(handle);
    LogName(handle, "DLIX_DIAG_SetMessageFilter");
    return Flag(client->DIAG_SetMessageFilter(ssid, runtimeMask));
}

unsigned char DLIX_DIAG_SetAllMessageFilter(DLIX_HANDLE handle, uint32_t runtimeMask)
{
    DLIX_CLIENT_OR_FAIL(handle);
    LogName(handle, "DLIX_DIAG_SetAllMessageFilter");
    return Flag(client->DIAG_SetAllMessageFilter(runtimeMask));
}

unsigned char DLIX_DIAG_CONTROL_F(DLIX_HANDLE handle, int mode)
{
    DLIX_CLIENT_OR_FAIL(handle);
    const int m = mode & 15;
    if (const char* name = ControlModeName(m))
        Dlix_LogHighLevelCallFormatted(handle, LOG_C_HIGH_LEVEL_START, "DLIX_DIAG_CONTROL_F( eMode = %d (%s) )", m, name);
    else
        Dlix_LogHighLevelCallFormatted(handle, LOG_C_HIGH_LEVEL_START, "DLIX_DIAG_CONTROL_F( eMode = %d )", m);
    return Flag(client->DIAG_CONTROL_F(static_cast<uint32_t>(m)));
}

unsigned char DLIX_GetPhoneOperatingMode(DLIX_HANDLE handle, uint32_t* mode)
{
    DLIX_CLIENT_OR_FAIL(handle);
    LogName(handle, "DLIX_GetPhoneOperatingMode");
    uint32_t value = 0;
    const bool ok = client->GetPhoneOperatingMode(&value);
    if (ok) {
        if (mode != nullptr)
            *mode = value;
        Dlix_LogHighLevelCallFormatted(handle, LOG_C_HIGH_LEVEL_STOP, "DLIX_GetPhoneOperatingMode( iPhoneMode = %d)",
                                       static_cast<int>(value));
    } else {
        Dlix_LogHighLevelCallFormatted(handle, LOG_C_HIGH_LEVEL_STOP, "DLIX_GetPhoneOperatingMode() failed");
    }
    return Flag(ok);
}

unsigned char DLIX_ChangeFTM_BootMode(DLIX_HANDLE handle, unsigned char ftmMode, unsigned char reset)
{
    DLIX_CLIENT_OR_FAIL(handle);
    LogName(handle, "DLIX_ChangeFTM_BootMode");
    return Flag(client->ChangeFTM_BootMode(ftmMode != 0, reset != 0));
}

unsigned char DLIX_DIAG_HS_KEY_F(DLIX_HANDLE handle, int key, int hold)
{
    DLIX_CLIENT_OR_FAIL(handle);
    Dlix_LogHighLevelCallFormatted(handle, LOG_C_HIGH_LEVEL_START, "DLIX_DIAG_HS_KEY_F( iKey = %d, iHold = %d )", key, hold & 0xFF);
    return Flag(client->DIAG_HS_KEY_F(key, (hold & 0xFF) != 0));
}

unsigned char DLIX_DIAG_EXT_BUILD_ID_F(DLIX_HANDLE handle, int32_t* hwVersion, int32_t* mobModel, char* swRev, char* modelStr)
{
    DLIX_CLIENT_OR_FAIL(handle);
    LogName(handle, "DLIX_DIAG_EXT_BUILD_ID_F");
    const bool ok = client->DIAG_EXT_BUILD_ID_F(hwVersion, mobModel, swRev, modelStr);
    if (ok)
        Dlix_LogHighLevelCallFormatted(handle, LOG_C_HIGH_LEVEL_STOP, "DIAG_EXT_BUILD_ID_F( sMobSwRev = '%s', sModelStr = '%s')",
                                       swRev != nullptr ? swRev : "", modelStr != nullptr ? modelStr : "");
    return Flag(ok);
}

unsigned char DLIX_DIAG_TOOLSDIAG_EXT_MOBILE_ID(DLIX_HANDLE handle, int32_t* version, int32_t* chipFamily, int32_t* chipInfoId)
{
    DLIX_CLIENT_OR_FAIL(handle);
    LogName(handle, "DLIX_DIAG_TOOLSDIAG_EXT_MOBILE_ID");
    return Flag(client->DIAG_TOOLSDIAG_EXT_MOBILE_ID(version, chipFamily, chipInfoId));
}

unsigned char DLIX_DIAG_NV_READ_F(DLIX_HANDLE handle, uint16_t itemId, uint8_t* buffer, int length, uint16_t* status)
{
    DLIX_CLIENT_OR_FAIL(handle);
    Dlix_LogHighLevelCallFormatted(handle, LOG_C_HIGH_LEVEL_START, "DLIX_DIAG_NV_READ_F( iItemID = %d, iLength = %d )", itemId, length);
    return Flag(client->DIAG_NV_READ_F(itemId, buffer, length, status));
}

unsigned char DLIX_DIAG_NV_READ_EXT_F(DLIX_HANDLE handle, uint16_t itemId, uint8_t* buffer, uint16_t contextId, int length,
                                      uint16_t* status)
{
    DLIX_CLIENT_OR_FAIL(handle);
    Dlix_LogHighLevelCallFormatted(handle, LOG_C_HIGH_LEVEL_START,
                                   "DLIX_DIAG_NV_READ_EXT_F( iItemID = %d, iContextID = %d, iLength = %d )", itemId, contextId, length);
    return Flag(client->DIAG_NV_READ_EXT_F(itemId, buffer, contextId, length, status));
}

unsigned char DLIX_DIAG_NV_WRITE_F(DLIX_HANDLE handle, uint16_t itemId, const uint8_t* data, int length, uint16_t* status)
{
    DLIX_CLIENT_OR_FAIL(handle);
    Dlix_LogHighLevelCallFormatted(handle, LOG_C_HIGH_LEVEL_START, "DLIX_DIAG_NV_WRITE_F( iItemID = %d , pItemData[0] = %d, iLength = %d )",
                                   itemId, (data != nullptr && length > 0) ? data[0] : 0, length);
    return Flag(client->DIAG_NV_WRITE_F(itemId, data, length, status));
}

unsigned char DLIX_DIAG_NV_WRITE_EXT_F(DLIX_HANDLE handle, uint16_t itemId, const uint8_t* data, uint16_t contextId, int length,
                                       uint16_t* status)
{
    DLIX_CLIENT_OR_FAIL(handle);
    Dlix_LogHighLevelCallFormatted(handle, LOG_C_HIGH_LEVEL_START,
                                   "DLIX_DIAG_NV_WRITE_EXT_F( iItemID = %d , pItemData[0] = %d, iContextID = %d, iLength = %d )",
                                   itemId, (data != nullptr && length > 0) ? data[0] : 0, contextId, length);
    return Flag(client->DIAG_NV_WRITE_EXT_F(itemId, data, contextId, length, status));
}

unsigned char DLIX_DIAG_NV_WRITE_SetBatchMode(DLIX_HANDLE handle, unsigned char startBatchMode)
{
    DLIX_CLIENT_OR_FAIL(handle);
    Dlix_LogHighLevelCallFormatted(handle, LOG_C_HIGH_LEVEL_START, "DLIX_DIAG_NV_WRITE_SetBatchMode( bStartBatchMode = %d )",
                                   startBatchMode);
    return Flag(client->DIAG_NV_WRITE_SetBatchMode(startBatchMode != 0));
}

unsigned char DLIX_DIAG_NV_WRITE_FlushBatchQueue(DLIX_HANDLE handle, uint16_t* lastErrorNvId, uint16_t* lastTotalStatus,
                                                 uint8_t* lastItemStatus)
{
    DLIX_CLIENT_OR_FAIL(handle);
    LogName(handle, "DLIX_DIAG_NV_WRITE_FlushBatchQueue");
    uint16_t errorId = 0, total = 0;
    uint8_t item = 0;
    const bool ok = client->DIAG_NV_WRITE_FlushBatchQueue(&errorId, &total, &item);
    if (lastErrorNvId != nullptr)
        *lastErrorNvId = errorId;
    if (lastTotalStatus != nullptr)
        *lastTotalStatus = total;
    if (lastItemStatus != nullptr)
        *lastItemStatus = item;
    if (ok)
        Dlix_LogHighLevelCallFormatted(handle, LOG_C_HIGH_LEVEL_STOP,
                                       "DIAG_NV_WRITE_FlushBatchQueue( piLastErrorNvId = %d, piLastTotalStatus = %d, piLastItemStatus = %d",
                                       errorId, total, item);
    return Flag(ok);
}

unsigned char DLIX_SPC(DLIX_HANDLE handle, const uint8_t code[6], uint8_t* status)
{
    DLIX_CLIENT_OR_FAIL(handle);
    // The code characters never reach the log.
    LogName(handle, "DLIX_SPC( ****** )");
    return Flag(client->SPC(code, status));
}

unsigned char DLIX_ConfigureEfs2CallBacks(DLIX_HANDLE handle, DlixEfsProgressFn progress, DlixEfsDirectoryFn directory)
{
    DLIX_CLIENT_OR_FAIL(handle);
    LogName(handle, "DLIX_ConfigureEfs2CallBacks");
    client->ConfigureEfs2CallBacks(handle, progress, directory);
    return 1;
}

unsigned char DLIX_EfsDirectory(DLIX_HANDLE handle, const char* path)
{
    DLIX_CLIENT_OR_FAIL(handle);
    LogName(handle, "DLIX_EfsDirectory");
    return Flag(client->EfsDirectory(path));
}

unsigned char DLIX_EfsWrite(DLIX_HANDLE handle, const char* localFile, const char* efsFile)
{
    DLIX_CLIENT_OR_FAIL(handle);
    LogName(handle, "DLIX_EfsWrite");
    return Flag(client->EfsWrite(localFile, efsFile));
}

unsigned char DLIX_EfsPutItemFromMem(DLIX_HANDLE handle, const uint8_t* memory, const char* efsFile, int size)
{
    DLIX_CLIENT_OR_FAIL(handle);
    LogName(handle, "DLIX_EfsPutItemFromMem");
    return Flag(client->EfsPutItemFromMem(efsFile, memory, size));
}

unsigned char DLIX_EfsRead(DLIX_HANDLE handle, const char* efsFile, const char* localFile)
{
    DLIX_CLIENT_OR_FAIL(handle);
    LogName(handle, "DLIX_EfsRead");
    return Flag(client->EfsRead(localFile, efsFile));
}

unsigned char DLIX_EfsDelete(DLIX_HANDLE handle, const char* path)
{
    DLIX_CLIENT_OR_FAIL(handle);
    LogName(handle, "DLIX_EfsDelete");
    return Flag(client->EFS2_DIAG_UNLINK(path));
}

unsigned char DLIX_EfsDelTreee(DLIX_HANDLE handle, const char* path)
{
    DLIX_CLIENT_OR_FAIL(handle);
    LogName(handle, "DLIX_EfsDelTreee");
    return Flag(client->EFS2_DIAG_DELTREE(path));
}

unsigned char DLIX_EfsMkDir(DLIX_HANDLE handle, const char* path)
{
    DLIX_CLIENT_OR_FAIL(handle);
    LogName(handle, "DLIX_EfsMkDir");
    return Flag(client->EFS2_DIAG_MKDIR(path));
}

unsigned char DLIX_EfsRmDir(DLIX_HANDLE handle, const char* path)
{
    DLIX_CLIENT_OR_FAIL(handle);
    LogName(handle, "DLIX_EfsRmDir");
    return Flag(client->EFS2_DIAG_RMDIR(path));
}

unsigned char DLIX_EFS2_SyncWithWait(DLIX_HANDLE handle, const char* path, uint32_t timeoutMs, uint8_t* status)
{
    DLIX_CLIENT_OR_FAIL(handle);
    LogName(handle, "DLIX_EFS2_SyncWithWait");
    return Flag(client->EFS2_SyncWithWait(path, timeoutMs, status));
}

unsigned char DLIX_EFS2_GetGroupInfo(DLIX_HANDLE handle, const char* path, int64_t* usedBytes, int64_t* freeBytes)
{
    DLIX_CLIENT_OR_FAIL(handle);
    LogName(handle, "DLIX_EFS2_GetGroupInfo");
    return Flag(client->EFS2_GetGroupInfo(path, usedBytes, freeBytes));
}

unsigned char DLIX_Efs2ReadToMemoryBuffer(DLIX_HANDLE handle, uint8_t* buffer, int* bufferSize, const char* efsFile)
{
    DLIX_CLIENT_OR_FAIL(handle);
    Dlix_LogHighLevelCallFormatted(handle, LOG_C_HIGH_LEVEL_START, "DLIX_Efs2ReadToMemoryBuffer( dataBufferSize = %d, sEFS_File = %s )",
                                   bufferSize != nullptr ? *bufferSize : 0, efsFile != nullptr ? efsFile : "");
    return Flag(client->Efs2ReadToMemoryBuffer(efsFile, buffer, bufferSize));
}

unsigned char DLIX_FTM_SEQ_ADD_WAIT(DLIX_HANDLE handle, uint32_t waitUs, uint16_t* error)
{
    DLIX_CLIENT_OR_FAIL(handle);
    Dlix_LogHighLevelCallFormatted(handle, LOG_C_HIGH_LEVEL_START, "DLIX_FTM_SEQ_ADD_WAIT( iWaitTimeInus = %d )",
                                   static_cast<int>(waitUs));
    return Flag(client->FTM_SEQ_ADD_WAIT(waitUs, error));
}

unsigned char DLIX_FTM_SEQ_ADD_TIMING_MARKER(DLIX_HANDLE handle, uint16_t* error)
{
    DLIX_CLIENT_OR_FAIL(handle);
    LogName(handle, "DLIX_FTM_SEQ_ADD_TIMING_MARKER");
    return Flag(client->FTM_SEQ_ADD_TIMING_MARKER(error));
}

unsigned char DLIX_FTM_SEQ_Resize_Command_Buffer(DLIX_HANDLE handle, uint16_t newSize)
{
    DLIX_CLIENT_OR_FAIL(handle);
    LogName(handle, "DLIX_FTM_SEQ_Resize_Command_Buffer");
    return Flag(client->FTM_SEQ_Resize_Command_Buffer(newSize));
}

unsigned char DLIX_FTM_SEQ_EXECUTE_QUEUE(DLIX_HANDLE handle, uint16_t* error, uint8_t* completed)
{
    DLIX_CLIENT_OR_FAIL(handle);
    LogName(handle, "DLIX_FTM_SEQ_EXECUTE_QUEUE");
    return Flag(client->FTM_SEQ_EXECUTE_QUEUE(error, completed));
}

unsigned char DLIX_FTM_SEQ_CLEAR_QUEUE(DLIX_HANDLE handle, uint16_t* error)
{
    DLIX_CLIENT_OR_FAIL(handle);
    LogName(handle, "DLIX_FTM_SEQ_CLEAR_QUEUE");
    return Flag(client->FTM_SEQ_CLEAR_QUEUE(error));
}

unsigned char DLIX_FTM_SEQ_ActivateBatchMode(DLIX_HANDLE handle)
{
    DLIX_CLIENT_OR_FAIL(handle);
    LogName(handle, "DLIX_FTM_SEQ_ActivateBatchMode");
    return Flag(client->FTM_SEQ_ActivateBatchMode());
}

unsigned char DLIX_FTM_SEQ_DeactivateBatchMode(DLIX_HANDLE handle)
{
    DLIX_CLIENT_OR_FAIL(handle);
    LogName(handle, "DLIX_FTM_SEQ_DeactivateBatchMode");
    return Flag(client->FTM_SEQ_DeactivateBatchMode());
}

unsigned char DLIX_FTM_SEQ_SetSequencerMode(DLIX_HANDLE handle, unsigned char usePcSequencer)
{
    DLIX_CLIENT_OR_FAIL(handle);
    LogName(handle, "DLIX_FTM_SEQ_SetSequencerMode");
    return Flag(client->FTM_SEQ_SetSequencerMode(usePcSequencer != 0));
}
