#pragma once
// Entry points of the phone-control library core: connection, library
// settings, synchronous and raw sends, time-outs and logging. Each takes the
// phone handle first (except the connect functions and global settings),
// logs one line about itself and returns a one-byte success flag.
#include <cstdint>

#include "phonelib/diag/DlixTypes.h"

// Library version and mode.
constexpr unsigned DLIX_VERSION_MAJOR = 6;
constexpr unsigned DLIX_VERSION_MINOR = 1;
constexpr unsigned DLIX_VERSION_BUILD = 432;
// "DLIX V6.1.432,<mode name>" for the current library mode.
const char* DLIX_GetVersionText();

int DlixGetProcessLibraryMode();
uint8_t DlixGetProcessTargetType();

unsigned char Dlix_LogHighLevelCall(DLIX_HANDLE handle, uint32_t category, const char* text, unsigned char echo);
unsigned char Dlix_LogHighLevelCallFormatted(DLIX_HANDLE handle, uint32_t category, const char* format, ...)
    __attribute__((format(printf, 3, 4)));
// The values an entry point returns, under LOG_C_HIGH_LEVEL_STOP.
unsigned char Dlix_LogHighLevelResult(DLIX_HANDLE handle, const char* format, ...) __attribute__((format(printf, 2, 3)));

// Connection and library settings.
DLIX_HANDLE DLIX_ConnectServer(uint16_t port);
DLIX_HANDLE DLIX_ConnectServerWithTimeout(uint16_t port, uint32_t timeoutMs);
DLIX_HANDLE DLIX_ConnectServerUserDefinedTransport(uint16_t port, DlixUserSendFn send, DlixUserReceiveFn receive,
                                                   DlixUserFlushFn flush, unsigned char txHdlc, unsigned char rxHdlc);
DLIX_HANDLE DLIX_ConnectServerOverTcp(uint16_t port, uint8_t kind, uint32_t value, const char* connection,
                                      unsigned char check, int option, int32_t* status);
void DLIX_DisconnectServer(DLIX_HANDLE handle);
unsigned char DLIX_GetAvailablePhonesPortList(uint16_t* count, uint16_t* ports, uint16_t ignoreCount, const uint16_t* ignoreList);
unsigned char DLIX_GetComPortNumber(DLIX_HANDLE handle, uint16_t* port);
unsigned char DLIX_SetLibraryMode(int mode);
unsigned char DLIX_GetLibraryMode(DLIX_HANDLE handle, uint8_t* mode);
int DLIX_SetTargetType(int type);
unsigned char DLIX_GetTargetType(DLIX_HANDLE handle, uint8_t* type);
unsigned char DLIX_IsTextLogActive(DLIX_HANDLE handle);
unsigned char DLIX_GetEventName(uint32_t eventId, char* text);
unsigned char DLIX_PauseDataReceive(DLIX_HANDLE handle);
unsigned char DLIX_IsPhoneConnected(DLIX_HANDLE handle);
unsigned char DLIX_SendSync(DLIX_HANDLE handle, uint16_t requestSize, const uint8_t* request, uint16_t* responseSize,
                            uint8_t* response, uint32_t timeoutMs);
unsigned char DLIX_SendRAW(DLIX_HANDLE handle, uint16_t requestSize, const uint8_t* request, uint16_t* responseSize,
                           uint8_t* response, uint32_t timeoutMs);
unsigned char DLIX_SetPacketMode(DLIX_HANDLE handle, int packetMode);
unsigned char DLIX_ConfigureTimeOut(DLIX_HANDLE handle, int timeOutId, int newValueMs);
int DLIX_GetTimeOut(DLIX_HANDLE handle, int timeOutId);
void DLIX_ConfigureCallBacks(DLIX_HANDLE handle, void* efsCallback, void* downloadCallback, DlixAsyncPacketCallback diagCallback);
unsigned char DLIX_ConfigureLibraryTextLogCallBack(DLIX_HANDLE handle, DlixTextLogCallback callback);
unsigned char DLIX_StartLogging(DLIX_HANDLE handle, const char* logFile);
unsigned char DLIX_StopLogging(DLIX_HANDLE handle);
unsigned char DLIX_SetLogFlags(DLIX_HANDLE handle, uint32_t flags);
unsigned char DLIX_ExtendedTextMessage_SetCategoryEnable(DLIX_HANDLE handle, uint16_t category, unsigned char enable);
unsigned char DLIX_StartDLF_Logging(DLIX_HANDLE handle, const char* logFile, unsigned char alwaysUsePcTime);
unsigned char DLIX_StopDLF_Logging(DLIX_HANDLE handle);

// NV items, log and event masks, message filters, mode control and
// identification.
unsigned char DLIX_DIAG_SetPhoneLoggingState(DLIX_HANDLE handle, unsigned char enable);
unsigned char DLIX_DIAG_AddExtendedLogCode(DLIX_HANDLE handle, int equipmentId, uint16_t logCode);
unsigned char DLIX_DIAG_AddExtendedLogCodes(DLIX_HANDLE handle, int equipmentId, const uint16_t* logCodes, uint16_t count);
unsigned char DLIX_DIAG_ClearAllLogCodes(DLIX_HANDLE handle, int equipmentId);
unsigned char DLIX_DIAG_SetEventMaskBit(DLIX_HANDLE handle, uint16_t eventId, unsigned char state);
unsigned char DLIX_DIAG_SetEntireEventMaskState(DLIX_HANDLE handle, unsigned char state);
unsigned char DLIX_DIAG_SetEventMaskBits(DLIX_HANDLE handle, const uint16_t* eventIds, uint8_t count, unsigned char state);
unsigned char DLIX_DIAG_EventReportControl(DLIX_HANDLE handle, unsigned char enable);
unsigned char DLIX_DIAG_SetMessageFilter(DLIX_HANDLE handle, uint16_t ssid, uint32_t runtimeMask);
unsigned char DLIX_DIAG_SetAllMessageFilter(DLIX_HANDLE handle, uint32_t runtimeMask);
unsigned char DLIX_DIAG_CONTROL_F(DLIX_HANDLE handle, int mode);
unsigned char DLIX_GetPhoneOperatingMode(DLIX_HANDLE handle, uint32_t* mode);
unsigned char DLIX_ChangeFTM_BootMode(DLIX_HANDLE handle, unsigned char ftmMode, unsigned char reset);
unsigned char DLIX_DIAG_HS_KEY_F(DLIX_HANDLE handle, int key, int hold);
// The two texts receive at most 255 characters and their zero (256-byte buffers).
unsigned char DLIX_DIAG_EXT_BUILD_ID_F(DLIX_HANDLE handle, int32_t* hwVersion, int32_t* mobModel, char* swRev, char* modelStr);
unsigned char DLIX_DIAG_TOOLSDIAG_EXT_MOBILE_ID(DLIX_HANDLE handle, int32_t* version, int32_t* chipFamily, int32_t* chipInfoId);
unsigned char DLIX_DIAG_NV_READ_F(DLIX_HANDLE handle, uint16_t itemId, uint8_t* buffer, int length, uint16_t* status);
unsigned char DLIX_DIAG_NV_READ_EXT_F(DLIX_HANDLE handle, uint16_t itemId, uint8_t* buffer, uint16_t contextId, int length,
                                      uint16_t* status);
unsigned char DLIX_DIAG_NV_WRITE_F(DLIX_HANDLE handle, uint16_t itemId, const uint8_t* data, int length, uint16_t* status);
unsigned char DLIX_DIAG_NV_WRITE_EXT_F(DLIX_HANDLE handle, uint16_t itemId, const uint8_t* data, uint16_t contextId, int length,
                                       uint16_t* status);
unsigned char DLIX_DIAG_NV_WRITE_SetBatchMode(DLIX_HANDLE handle, unsigned char startBatchMode);
unsigned char DLIX_DIAG_NV_WRITE_FlushBatchQueue(DLIX_HANDLE handle, uint16_t* lastErrorNvId, uint16_t* lastTotalStatus,
                                                 uint8_t* lastItemStatus);
unsigned char DLIX_SPC(DLIX_HANDLE handle, const uint8_t code[6], uint8_t* status);

// EFS2.
unsigned char DLIX_ConfigureEfs2CallBacks(DLIX_HANDLE handle, DlixEfsProgressFn progress, DlixEfsDirectoryFn directory);
unsigned char DLIX_EfsDirectory(DLIX_HANDLE handle, const char* path);
unsigned char DLIX_EfsWrite(DLIX_HANDLE handle, const char* localFile, const char* efsFile);
unsigned char DLIX_EfsPutItemFromMem(DLIX_HANDLE handle, const uint8_t* memory, const char* efsFile, int size);
unsigned char DLIX_EfsRead(DLIX_HANDLE handle, const char* efsFile, const char* localFile);
unsigned char DLIX_EfsDelete(DLIX_HANDLE handle, const char* path);
unsigned char DLIX_EfsDelTreee(DLIX_HANDLE handle, const char* path);
unsigned char DLIX_EfsMkDir(DLIX_HANDLE handle, const char* path);
unsigned char DLIX_EfsRmDir(DLIX_HANDLE handle, const char* path);
unsigned char DLIX_EFS2_SyncWithWait(DLIX_HANDLE handle, const char* path, uint32_t timeoutMs, uint8_t* status);
unsigned char DLIX_EFS2_GetGroupInfo(DLIX_HANDLE handle, const char* path, int64_t* usedBytes, int64_t* freeBytes);
unsigned char DLIX_Efs2ReadToMemoryBuffer(DLIX_HANDLE handle, uint8_t* buffer, int* bufferSize, const char* efsFile);

// FTM sequencer.
unsigned char DLIX_FTM_SEQ_ADD_WAIT(DLIX_HANDLE handle, uint32_t waitUs, uint16_t* error);
unsigned char DLIX_FTM_SEQ_ADD_TIMING_MARKER(DLIX_HANDLE handle, uint16_t* error);
unsigned char DLIX_FTM_SEQ_Resize_Command_Buffer(DLIX_HANDLE handle, uint16_t newSize);
unsigned char DLIX_FTM_SEQ_EXECUTE_QUEUE(DLIX_HANDLE handle, uint16_t* error, uint8_t* completed);
unsigned char DLIX_FTM_SEQ_CLEAR_QUEUE(DLIX_HANDLE handle, uint16_t* error);
unsigned char DLIX_FTM_SEQ_ActivateBatchMode(DLIX_HANDLE handle);
unsigned char DLIX_FTM_SEQ_DeactivateBatchMode(DLIX_HANDLE handle);
unsigned char DLIX_FTM_SEQ_SetSequencerMode(DLIX_HANDLE handle, unsigned char usePcSequencer);
