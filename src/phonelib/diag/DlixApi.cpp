#include "phonelib/diag/DlixApi.h"

#include <atomic>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <string>

#include "phonelib/diag/CSerialPort.h"
#include "phonelib/diag/DataLogFileHandler.h"
#include "phonelib/diag/DiagEventNames.h"
#include "phonelib/diag/Diag_FTM.h"
#include "phonelib/diag/Dlix_ResourceManager.h"
#include "platform/Clock.h"
#include "platform/WinFormat.h"

namespace {

std::atomic<int> g_libraryMode{0};
std::atomic<uint8_t> g_targetType{0};

Diag_FTM* Client(DLIX_HANDLE handle)
{
    return Dlix_ResourceManager::GetDiagFtm(handle, true);
}

const char* ModeName(int mode)
{
    return mode == 0 ? "DROVANMS" : mode == 1 ? "ZURP" : "SIVO";
}

int NoFlush(void*, int)
{
    return 0;
}

} // namespace

int DlixGetProcessLibraryMode()
{
    return g_libraryMode;
}

uint8_t DlixGetProcessTargetType()
{
    return g_targetType;
}

const char* DLIX_GetVersionText()
{
    static thread_local char text[64];
    std::snprintf(text, sizeof text, "DLIX V%u.%u.%u,%s", DLIX_VERSION_MAJOR, DLIX_VERSION_MINOR, DLIX_VERSION_BUILD,
                  ModeName(g_libraryMode));
    return text;
}

unsigned char Dlix_LogHighLevelCall(DLIX_HANDLE handle, uint32_t category, const char* text, unsigned char echo)
{
    Diag_FTM* client = Client(handle);
    if (client == nullptr)
        return 0;
    client->Log().TextOut(category, "%s", text);
    if (echo == 1)
        std::cout << text << std::endl;
    return 1;
}

namespace {

unsigned char LogHighLevelV(DLIX_HANDLE handle, uint32_t category, const char* format, va_list args)
{
    Diag_FTM* client = Client(handle);
    if (client == nullptr)
        return 0;
    if (!client->IsTextLogActive() || !client->Log().IsCategoryEnabled(category))
        return 1;
    std::string text = platform::WinVFormat(format, args);
    if (text.size() > 3999)
        text.resize(3999);
    client->Log().TextOut(category, "%s", text.c_str());
    return 1;
}

} // namespace

unsigned char Dlix_LogHighLevelCallFormatted(DLIX_HANDLE handle, uint32_t category, const char* format, ...)
{
    va_list args;
    va_start(args, format);
    const unsigned char r = LogHighLevelV(handle, category, format, args);
    va_end(args);
    return r;
}

unsigned char Dlix_LogHighLevelResult(DLIX_HANDLE handle, const char* format, ...)
{
    va_list args;
    va_start(args, format);
    const unsigned char r = LogHighLevelV(handle, LOG_C_HIGH_LEVEL_STOP, format, args);
    va_end(args);
    return r;
}

// ---------------------------------------------------------------------------
// Connection

DLIX_HANDLE DLIX_ConnectServer(uint16_t port)
{
    DLIX_HANDLE handle = Dlix_ResourceManager::CreateContext(port);
    if (handle == nullptr)
        return nullptr;
    Diag_FTM* client = Dlix_ResourceManager::GetDiagFtm(handle, false);
    if (client != nullptr)
        client->ConnectPort(0, nullptr, nullptr, nullptr, nullptr, 0, 0);
    return handle;
}

DLIX_HANDLE DLIX_ConnectServerWithTimeout(uint16_t port, uint32_t timeoutMs)
{
    DLIX_HANDLE handle = Dlix_ResourceManager::CreateContext(port);
    if (handle == nullptr)
        return nullptr;
    const int64_t start = platform::NowMs();
    do {
        Diag_FTM* client = Dlix_ResourceManager::GetDiagFtm(handle, false);
        if (client != nullptr && client->ConnectPort(0, nullptr, nullptr, nullptr, nullptr, 0, 0) && client->IsPhoneConnected())
            return handle;
        platform::SleepMs(10);
    } while (platform::NowMs() - start < static_cast<int64_t>(timeoutMs));
    Dlix_LogHighLevelCallFormatted(handle, LOG_C_HIGH_LEVEL_START, "DLIX_DisconnectServer()");
    if (Diag_FTM* client = Dlix_ResourceManager::GetDiagFtm(handle, false))
        client->ClosePort();
    Dlix_ResourceManager::ReleaseContext(handle, false);
    return nullptr;
}

DLIX_HANDLE DLIX_ConnectServerUserDefinedTransport(uint16_t port, DlixUserSendFn send, DlixUserReceiveFn receive,
                                                   DlixUserFlushFn flush, unsigned char txHdlc, unsigned char rxHdlc)
{
    g_libraryMode = 0;
    DLIX_HANDLE handle = Dlix_ResourceManager::CreateContext(port);
    if (handle == nullptr)
        return nullptr;
    Diag_FTM* client = Dlix_ResourceManager::GetDiagFtm(handle, false);
    if (client == nullptr)
        return handle;
    client->ClosePort();
    client->ConnectPort(port, handle, send, receive, flush, txHdlc, rxHdlc);
    return handle;
}

DLIX_HANDLE DLIX_ConnectServerOverTcp(uint16_t port, uint8_t kind, uint32_t value, const char* connection,
                                      unsigned char check, int option, int32_t* status)
{
    int32_t localStatus = 0;
    int32_t& result = status != nullptr ? *status : localStatus;
    DLIX_HANDLE handle = Dlix_ResourceManager::CreateContext(port);
    if (handle == nullptr) {
        result = 1;
        return nullptr;
    }
    result = 0;
    Diag_FTM* client = Dlix_ResourceManager::GetDiagFtm(handle, false);
    if (client == nullptr) {
        result = 1;
    } else if (client->ConnectTcp(kind, connection, value, static_cast<uint32_t>(option), &result)) {
        g_libraryMode = 0;
        client->ConnectPort(port, handle, &Diag_FTM::UserDefinedSend, &Diag_FTM::UserDefinedReceive, &NoFlush, 1, 1);
        DLIX_ConfigureTimeOut(handle, TRUX_Timeout_Ping, 10000);
        DLIX_ConfigureTimeOut(handle, TRUX_Timeout_SendSync, 120000);
        if (check && !DLIX_IsPhoneConnected(handle))
            result = 2;
    } else if (result == 0) {
        result = 1;
    }
    if (result != 0) {
        if (client != nullptr) {
            Dlix_LogHighLevelCallFormatted(handle, LOG_C_HIGH_LEVEL_START, "DLIX_DisconnectServer()");
            client->ClosePort();
        }
        Dlix_ResourceManager::ReleaseContext(handle, false);
        return nullptr;
    }
    return handle;
}

void DLIX_DisconnectServer(DLIX_HANDLE handle)
{
    Diag_FTM* client = Client(handle);
    if (client == nullptr)
        return;
    Dlix_LogHighLevelCallFormatted(handle, LOG_C_HIGH_LEVEL_START, "DLIX_DisconnectServer()");
    client->ClosePort();
    Dlix_ResourceManager::ReleaseContext(handle, false);
}

unsigned char DLIX_GetAvailablePhonesPortList(uint16_t* count, uint16_t* ports, uint16_t ignoreCount, const uint16_t* ignoreList)
{
    if (count == nullptr)
        return 0;
    const int mode = g_libraryMode;
    if (mode != 0) {
        std::cerr << "DLIX: the port list of library mode " << mode << " is not available in this build yet" << std::endl;
        *count = 0;
        return 0;
    }
    // Only the configured serial ports are probed: probing other devices
    // would write to whatever is attached to them.
    const std::vector<uint16_t> configured = CSerialPort::ConfiguredPorts();
    const uint16_t capacity = *count;
    uint16_t found = 0;
    for (uint16_t port : configured) {
        if (found >= capacity)
            break;
        bool ignored = false;
        for (uint16_t i = 0; i < ignoreCount && ignoreList != nullptr; ++i)
            ignored = ignored || ignoreList[i] == port;
        if (ignored)
            continue;
        DLIX_HANDLE handle = Dlix_ResourceManager::CreateContext(port);
        if (handle == nullptr)
            continue;
        Diag_FTM* client = Dlix_ResourceManager::GetDiagFtm(handle, false);
        if (client != nullptr) {
            if (client->ConnectPort(0, nullptr, nullptr, nullptr, nullptr, 0, 0) && client->IsPhoneConnected() && ports != nullptr)
                ports[found++] = port;
            client->ClosePort();
        }
        Dlix_ResourceManager::ReleaseContext(handle, false);
    }
    *count = found;
    return 1;
}

unsigned char DLIX_GetComPortNumber(DLIX_HANDLE handle, uint16_t* port)
{
    uint16_t value = 0;
    if (!Dlix_ResourceManager::GetComPort(handle, value))
        return 0;
    if (port != nullptr)
        *port = value;
    return 1;
}

unsigned char DLIX_SetLibraryMode(int mode)
{
    g_libraryMode = mode & 0xFF;
    return 1;
}

unsigned char DLIX_GetLibraryMode(DLIX_HANDLE handle, uint8_t* mode)
{
    if (handle == nullptr) {
        if (mode != nullptr)
            *mode = static_cast<uint8_t>(g_libraryMode.load());
        return 1;
    }
    Diag_FTM* client = Client(handle);
    if (client == nullptr)
        return 0;
    if (mode != nullptr)
        *mode = static_cast<uint8_t>(client->GetLibraryMode());
    return 1;
}

int DLIX_SetTargetType(int type)
{
    if ((type & 0xFF) < 3)
        g_targetType = static_cast<uint8_t>(type & 0xFF);
    return type;
}

unsigned char DLIX_GetTargetType(DLIX_HANDLE handle, uint8_t* type)
{
    Diag_FTM* client = Client(handle);
    if (client == nullptr)
        return 0;
    if (type != nullptr)
        *type = client->GetTargetType();
    return 1;
}

unsigned char DLIX_IsTextLogActive(DLIX_HANDLE handle)
{
    if (Dlix_ResourceManager::FindContext(handle) == nullptr)
        return 0;
    Diag_FTM* client = Client(handle);
    return client != nullptr && client->IsTextLogActive() ? 1 : 0;
}

unsigned char DLIX_GetEventName(uint32_t eventId, char* text)
{
    if (text == nullptr)
        return 0;
    GetEventName(eventId, text, 256);
    return 1;
}

// ---------------------------------------------------------------------------
// Diag exchanges

unsigned char DLIX_PauseDataReceive(DLIX_HANDLE handle)
{
    if (Client(handle) == nullptr)
        return 0;
    Dlix_LogHighLevelCall(handle, LOG_C_HIGH_LEVEL_START, "DLIX_PauseDataReceive", 0);
    return Client(handle)->PauseDataReceive() ? 1 : 0;
}

unsigned char DLIX_IsPhoneConnected(DLIX_HANDLE handle)
{
    if (Client(handle) == nullptr)
        return 0;
    Dlix_LogHighLevelCall(handle, LOG_C_HIGH_LEVEL_START, "DLIX_IsPhoneConnected", 0);
    return Client(handle)->IsPhoneConnected() ? 1 : 0;
}

unsigned char DLIX_SendSync(DLIX_HANDLE handle, uint16_t requestSize, const uint8_t* request, uint16_t* responseSize,
                            uint8_t* response, uint32_t timeoutMs)
{
    if (Client(handle) == nullptr || request == nullptr || requestSize == 0 || responseSize == nullptr || response == nullptr)
        return 0;
    Dlix_LogHighLevelCall(handle, LOG_C_HIGH_LEVEL_START, "DLIX_SendSync", 0);
    return Client(handle)->SendSync(requestSize, request, responseSize, response, request[0], timeoutMs) ? 1 : 0;
}

unsigned char DLIX_SendRAW(DLIX_HANDLE handle, uint16_t requestSize, const uint8_t* request, uint16_t* responseSize,
                           uint8_t* response, uint32_t timeoutMs)
{
    if (Client(handle) == nullptr || request == nullptr || responseSize == nullptr || response == nullptr)
        return 0;
    Dlix_LogHighLevelCall(handle, LOG_C_HIGH_LEVEL_START, "DLIX_SendRAW", 0);
    return Client(handle)->SendRAW(requestSize, request, responseSize, response, requestSize > 0 ? request[0] : 0, timeoutMs, 0)
               ? 1
               : 0;
}

unsigned char DLIX_SetPacketMode(DLIX_HANDLE handle, int packetMode)
{
    if (Client(handle) == nullptr)
        return 0;
    Dlix_LogHighLevelCallFormatted(handle, LOG_C_HIGH_LEVEL_START, "DLIX_SetPacketMode( iPacketMode = %d )", packetMode & 0xFF);
    return Client(handle)->SetPacketMode(packetMode & 0xFF) ? 1 : 0;
}

unsigned char DLIX_ConfigureTimeOut(DLIX_HANDLE handle, int timeOutId, int newValueMs)
{
    if (Client(handle) == nullptr)
        return 0;
    Dlix_LogHighLevelCallFormatted(handle, LOG_C_HIGH_LEVEL_START, "DLIX_ConfigureTimeOut( eTimeOutId = %d, iNewValue_ms = %d )",
                                   timeOutId, newValueMs);
    if (timeOutId >= 0 && timeOutId < TRUX_Timeout_Count)
        return Client(handle)->ConfigureTimeOut(timeOutId, newValueMs) ? 1 : 0;
    // Id 22 belongs to the software-download object, which exists only in
    // library mode 1 (not in this build).
    return 0;
}

int DLIX_GetTimeOut(DLIX_HANDLE handle, int timeOutId)
{
    if (Client(handle) == nullptr)
        return 0;
    Dlix_LogHighLevelCall(handle, LOG_C_HIGH_LEVEL_START, "DLIX_GetTimeOut", 0);
    if (timeOutId >= 0 && timeOutId < TRUX_Timeout_Count)
        return Client(handle)->GetTimeOut(timeOutId);
    return 0;
}

void DLIX_ConfigureCallBacks(DLIX_HANDLE handle, void* /*efsCallback*/, void* /*downloadCallback*/, DlixAsyncPacketCallback diagCallback)
{
    if (Client(handle) == nullptr)
        return;
    Dlix_LogHighLevelCall(handle, LOG_C_HIGH_LEVEL_START, "DLIX_ConfigureCallBacks", 0);
    // The phone-file-system and download objects exist only in library mode 1.
    Client(handle)->ConfigureCallBacks(handle, diagCallback);
}

unsigned char DLIX_ConfigureLibraryTextLogCallBack(DLIX_HANDLE handle, DlixTextLogCallback callback)
{
    if (Client(handle) == nullptr)
        return 0;
    Dlix_LogHighLevelCall(handle, LOG_C_HIGH_LEVEL_START, "DLIX_ConfigureLibraryTextLogCallBack", 0);
    Client(handle)->ConfigureLibraryTextLogCallBack(handle, callback);
    return 1;
}

// ---------------------------------------------------------------------------
// Logging

unsigned char DLIX_StartLogging(DLIX_HANDLE handle, const char* logFile)
{
    if (Client(handle) == nullptr || logFile == nullptr)
        return 0;
    Dlix_LogHighLevelCall(handle, LOG_C_HIGH_LEVEL_START, "DLIX_StartLogging", 0);
    Diag_FTM* client = Client(handle);
    if (!client->StartLogging(logFile))
        return 0;
    client->Log().TextOut(LOG_FN, "TRUX DLL Version: %s", DLIX_GetVersionText());
    return 1;
}

unsigned char DLIX_StopLogging(DLIX_HANDLE handle)
{
    if (Client(handle) == nullptr)
        return 0;
    Dlix_LogHighLevelCall(handle, LOG_C_HIGH_LEVEL_START, "DLIX_StopLogging", 0);
    return Client(handle)->StopLogging() ? 1 : 0;
}

unsigned char DLIX_SetLogFlags(DLIX_HANDLE handle, uint32_t flags)
{
    if (Client(handle) == nullptr)
        return 0;
    Dlix_LogHighLevelCallFormatted(handle, LOG_C_HIGH_LEVEL_START, "DLIX_SetLogFlags( uiLogFlags = 0x%X )", flags);
    Client(handle)->SetLogFlags(flags);
    return 1;
}

unsigned char DLIX_ExtendedTextMessage_SetCategoryEnable(DLIX_HANDLE handle, uint16_t category, unsigned char enable)
{
    if (Client(handle) == nullptr)
        return 0;
    Dlix_LogHighLevelCallFormatted(handle, LOG_C_HIGH_LEVEL_START,
                                   "DLIX_ExtendedTextMessage_SetCategoryEnable( eMessageCategory = %d, bEnableCategory  = %s )",
                                   category, enable ? "ENABLE" : "DISABLE");
    return Client(handle)->SetCategoryEnable(category, enable != 0) ? 1 : 0;
}

unsigned char DLIX_StartDLF_Logging(DLIX_HANDLE handle, const char* logFile, unsigned char alwaysUsePcTime)
{
    if (Client(handle) == nullptr || logFile == nullptr)
        return 0;
    Dlix_LogHighLevelCallFormatted(handle, LOG_C_HIGH_LEVEL_START, "DLIX_StartDLF_Logging( sLogFile = %s, bAlwaysUsePC_Time = %d )",
                                   logFile, alwaysUsePcTime);
    return Client(handle)->StartDLF_Logging(logFile, false) ? 1 : 0;
}

unsigned char DLIX_StopDLF_Logging(DLIX_HANDLE handle)
{
    if (Client(handle) == nullptr)
        return 0;
    Dlix_LogHighLevelCall(handle, LOG_C_HIGH_LEVEL_START, "DLIX_StopDLF_Logging", 0);
    return Client(handle)->StopDLF_Logging() ? 1 : 0;
}
