#include "phonelib/handles/CTRUX_HandleManager.h"

#include <dlfcn.h>

#include <cstdio>
#include <memory>

#include "phonelib/async/CTRUX_Async_Dispatcher.h"
#include "phonelib/diag/DlixApi.h"
#include "phonelib/diag/Dlix_ResourceManager.h"
#include "platform/Clock.h"
#include "platform/OperatorPrompt.h"
#include "platform/WinFormat.h"

namespace detail_CTRUX_HandleManager {

TRUX_TransportSettings g_settings;

struct LibraryLogging {
    uint16_t flags = 0;
    std::string fileName;
    bool configured = false;
};
LibraryLogging g_logging;

std::unique_ptr<CTRUX_HandleManager> g_manager;

// A connection that the phone does not answer right after it was made.
bool PhoneAnswers(DLIX_HANDLE handle)
{
    DLIX_ConfigureTimeOut(handle, 1, 4000);
    platform::SleepMs(50);
    DLIX_IsPhoneConnected(handle);
    return DLIX_IsPhoneConnected(handle) != 0;
}

template <typename F>
bool Lookup(void* module, const char* name, F& entry)
{
    entry = reinterpret_cast<F>(dlsym(module, name));
    return entry != nullptr;
}

} // namespace detail_CTRUX_HandleManager

const TRUX_TransportSettings& TRUX_GetTransportSettings()
{
    return detail_CTRUX_HandleManager::g_settings;
}

void TRUX_SetTransportType(int32_t type)
{
    detail_CTRUX_HandleManager::g_settings.transportType = type;
}

void TRUX_SetTransportOption(void* option)
{
    detail_CTRUX_HandleManager::g_settings.transportOption = option;
}

void TRUX_SetComPortOverride(int16_t port)
{
    detail_CTRUX_HandleManager::g_settings.comPortOverride = port;
}

void TRUX_SetUserTransportDllPath(const std::string& path)
{
    detail_CTRUX_HandleManager::g_settings.userTransportDllPath = path;
}

void TRUX_SetUserTransportConnection(const std::string& text)
{
    detail_CTRUX_HandleManager::g_settings.userTransportConnection = text;
}

void TRUX_SetTcpConnection(const std::string& text, uint32_t value)
{
    detail_CTRUX_HandleManager::g_settings.tcpConnection = text;
    detail_CTRUX_HandleManager::g_settings.tcpValue = value;
}

void CTRUX_HandleManager::SetConnectionMode(int32_t mode)
{
    TRUX_SetTransportType(mode);
}

void CTRUX_HandleManager::SetSivoDebugLogLevel(int32_t level)
{
    detail_CTRUX_HandleManager::g_settings.sivoDebugLogLevel = level;
}

void CTRUX_HandleManager::SetUserDefinedTransportDLLPath(const std::string& path)
{
    TRUX_SetUserTransportDllPath(path);
}

void CTRUX_HandleManager::SetUserDefinedResourceID(const std::string& resource)
{
    TRUX_SetUserTransportConnection(resource);
}

void CTRUX_HandleManager::SetDefaultComPort(uint16_t port)
{
    TRUX_SetComPortOverride(port == 0xFFFF ? int16_t(-1) : static_cast<int16_t>(port));
}

DLIX_HANDLE CTRUX_HandleManager::GetHandle(uint16_t port, uint32_t timeoutMs)
{
    return OpenConnection(port, static_cast<int32_t>(timeoutMs));
}

CTRUX_HandleManager* CTRUX_HandleManager::Instance()
{
    return detail_CTRUX_HandleManager::g_manager.get();
}

bool CTRUX_HandleManager::LoadUserTransport()
{
    using namespace detail_CTRUX_HandleManager;
    const std::string& path = g_settings.userTransportDllPath;
    if (userTransportModule == nullptr) {
        // Only the configured absolute path is loaded: a bare or relative
        // name would let the loader pick a library from its search path.
        if (!path.empty() && path.front() == '/')
            userTransportModule = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (userTransportModule == nullptr) {
            platform::NotifyOperator("TRUX", platform::WinFormat("Failed to load %s", path.c_str()));
            DLIX_CloseAllConnections();
            return false;
        }
    }
    TRUX_UserTransportEntries e;
    // Every entry is looked up (no short cut), so each missing one is known.
    bool found = Lookup(userTransportModule, "OpenUserDefinedTransport", e.open);
    found = Lookup(userTransportModule, "UserDefinedSend", e.send) && found;
    found = Lookup(userTransportModule, "UserDefinedReceive", e.receive) && found;
    found = Lookup(userTransportModule, "UserDefinedFlushTxRx", e.flush) && found;
    found = Lookup(userTransportModule, "TRUXHandlesTxHDLC", e.handlesTxHdlc) && found;
    found = Lookup(userTransportModule, "TRUXHandlesRxHDLC", e.handlesRxHdlc) && found;
    found = Lookup(userTransportModule, "CloseUserDefinedTransport", e.close) && found;
    Lookup(userTransportModule, "CloseSocketUserDefinedTransport", e.closeSocket);
    if (!found) {
        platform::NotifyOperator("TRUX", platform::WinFormat("Failed to load function from %s", path.c_str()));
        dlclose(userTransportModule);
        userTransportModule = nullptr;
        userTransport = TRUX_UserTransportEntries();
        return false;
    }
    userTransport = e;
    return true;
}

void CTRUX_HandleManager::RegisterConnection(DLIX_HANDLE handle)
{
    using namespace detail_CTRUX_HandleManager;
    uint16_t port = defaultPort;
    DLIX_GetComPortNumber(handle, &port);
    defaultPort = port;
    // A port already registered whose new handle logs already keeps its
    // record as it is.
    if (connections.count(port) != 0 && DLIX_IsTextLogActive(handle) == 1)
        return;
    DLIX_ConfigureCallBacks(handle, nullptr, nullptr, &TRUX_AsyncPacketCallback);
    DLIX_ConfigureLibraryTextLogCallBack(handle, &TRUX_AsyncTextLogCallback);
    TRUX_ConnectionRecord record;
    record.handle = handle;
    if (g_logging.configured)
        TRUX_ApplyLibraryLogging(record);
    connections[port] = record;
}

void CTRUX_HandleManager::Configure(int32_t transportType, void* /*transportOption*/)
{
    using namespace detail_CTRUX_HandleManager;
    if (!g_manager)
        g_manager = std::make_unique<CTRUX_HandleManager>();
    CTRUX_HandleManager& self = *g_manager;
    if (self.libraryModeApplied)
        return;
    switch (static_cast<uint8_t>(transportType)) {
    case 0: DLIX_SetLibraryMode(0); break;
    case 1: DLIX_SetLibraryMode(1); break;
    case 3: DLIX_SetLibraryMode(0); break;
    // The tools-service client that would take the service object is not
    // part of this build.
    case 4: DLIX_SetLibraryMode(2); break;
    default: break;  // the user transport sets its mode when it connects
    }
    self.libraryModeApplied = true;
}

DLIX_HANDLE CTRUX_HandleManager::OpenConnection(uint16_t port, int32_t timeoutOrOption)
{
    using namespace detail_CTRUX_HandleManager;
    Configure(g_settings.transportType, g_settings.transportOption);
    CTRUX_HandleManager& self = *g_manager;
    const uint8_t type = static_cast<uint8_t>(g_settings.transportType);
    if (port == 0xFFFF)
        port = self.defaultPort;
    auto it = self.connections.find(port);
    if (it != self.connections.end() && it->second.handle != nullptr && DLIX_IsPhoneConnected(it->second.handle))
        return it->second.handle;

    DLIX_HANDLE handle = nullptr;
    try {
        switch (type) {
        case 0:
        case 1:
        case 4: {
            const uint16_t target =
                g_settings.comPortOverride == -1 ? port : static_cast<uint16_t>(g_settings.comPortOverride);
            handle = DLIX_ConnectServerWithTimeout(target, static_cast<uint32_t>(timeoutOrOption));
            break;
        }
        case 2: {
            if (!self.LoadUserTransport())
                return nullptr;
            const TRUX_UserTransportEntries& e = self.userTransport;
            const char* connection = g_settings.userTransportConnection.c_str();
            if (e.open(connection) != 0)
                return nullptr;
            const uint8_t tx = e.handlesTxHdlc();
            const int32_t rx = e.handlesRxHdlc();
            handle = DLIX_ConnectServerUserDefinedTransport(1, e.send, e.receive, e.flush, tx, rx != 0 ? 1 : 0);
            if (handle != nullptr && !PhoneAnswers(handle)) {
                if (e.closeSocket != nullptr)
                    e.closeSocket(connection);
                DLIX_DisconnectServer(handle);
                return nullptr;
            }
            break;
        }
        case 3: {
            int32_t status = 0;
            const std::string& text = g_settings.tcpConnection;
            handle = DLIX_ConnectServerOverTcp(1, 0, static_cast<uint32_t>(text.size()), text.c_str(), 1,
                                               static_cast<int>(g_settings.tcpValue), &status);
            if (handle != nullptr && !PhoneAnswers(handle))
                return nullptr;
            break;
        }
        default:
            return nullptr;
        }
    } catch (...) {
        return nullptr;
    }
    if (handle == nullptr)
        return nullptr;
    self.RegisterConnection(handle);
    return handle;
}

// ---- text logs ----

void TRUX_SetLibraryLogging(uint16_t flags, const std::string& fileName)
{
    using namespace detail_CTRUX_HandleManager;
    g_logging.flags = flags;
    g_logging.fileName = fileName;
    g_logging.configured = true;
    if (CTRUX_HandleManager* manager = CTRUX_HandleManager::Instance())
        for (auto& entry : manager->connections)
            TRUX_ApplyLibraryLogging(entry.second);
}

void TRUX_ApplyLibraryLogging(TRUX_ConnectionRecord& record)
{
    using namespace detail_CTRUX_HandleManager;
    record.logFileName = g_logging.fileName;
    record.logFlags = g_logging.flags;
    DLIX_StartLogging(record.handle, record.logFileName.c_str());
    DLIX_SetLogFlags(record.handle, record.logFlags);
}

void TRUX_SetConnectionLogFile(DLIX_HANDLE handle, const std::string& fileName)
{
    CTRUX_HandleManager* manager = CTRUX_HandleManager::Instance();
    if (manager == nullptr)
        return;
    for (auto& entry : manager->connections) {
        if (entry.second.handle == handle) {
            entry.second.logFileName = fileName;
            DLIX_StopLogging(handle);
            DLIX_StartLogging(handle, fileName.c_str());
            return;
        }
    }
}

void TRUX_RestartAllLogs()
{
    CTRUX_HandleManager* manager = CTRUX_HandleManager::Instance();
    if (manager == nullptr)
        return;
    for (auto& entry : manager->connections) {
        const TRUX_ConnectionRecord& record = entry.second;
        DLIX_StopLogging(record.handle);
        if (!record.logFileName.empty())
            std::remove(record.logFileName.c_str());
        DLIX_StartLogging(record.handle, record.logFileName.c_str());
        DLIX_SetLogFlags(record.handle, record.logFlags);
    }
}

// ---- connections ----

void TRUX_DisconnectConnection(DLIX_HANDLE handle)
{
    using namespace detail_CTRUX_HandleManager;
    CTRUX_HandleManager* manager = CTRUX_HandleManager::Instance();
    if (manager == nullptr)
        return;
    for (auto& entry : manager->connections) {
        if (entry.second.handle != handle)
            continue;
        DLIX_DisconnectServer(handle);
        if (static_cast<uint8_t>(g_settings.transportType) == 2 && manager->userTransport.close != nullptr)
            manager->userTransport.close(g_settings.userTransportConnection.c_str());
        return;
    }
}

void DLIX_CloseAllConnections()
{
    using namespace detail_CTRUX_HandleManager;
    CTRUX_HandleManager* manager = CTRUX_HandleManager::Instance();
    if (manager == nullptr)
        return;
    // No packet or text line reaches test code from here on.
    TRUX_CloseAllAsyncObjects();
    const bool userTransport = static_cast<uint8_t>(g_settings.transportType) == 2;
    for (auto& entry : manager->connections) {
        DLIX_HANDLE handle = entry.second.handle;
        if (handle == nullptr)
            continue;
        DLIX_ConfigureLibraryTextLogCallBack(handle, nullptr);
        DLIX_ConfigureCallBacks(handle, nullptr, nullptr, nullptr);
        if (userTransport) {
            DLIX_PauseDataReceive(handle);
            if (manager->userTransport.close != nullptr)
                manager->userTransport.close(g_settings.userTransportConnection.c_str());
        }
        DLIX_DisconnectServer(handle);
    }
    Dlix_ResourceManager::ReleaseAllContexts();
    if (userTransport && manager->userTransportModule != nullptr) {
        dlclose(manager->userTransportModule);
        manager->userTransportModule = nullptr;
        manager->userTransport = TRUX_UserTransportEntries();
    }
    manager->connections.clear();
}
