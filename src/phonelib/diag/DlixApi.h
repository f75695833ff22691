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
