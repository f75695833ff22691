#pragma once
// Process-wide registry of the phone connections that the test layer opens
// through the library: one record per COM port number, walked in ascending
// port order, plus the library-wide transport and text-log settings that
// decide how the next connection is opened and logged.
#include <cstdint>
#include <map>
#include <string>

#include "phonelib/diag/DlixTypes.h"

struct TRUX_ConnectionRecord {
    DLIX_HANDLE handle = nullptr;  // null until opened
    std::string logFileName;
    uint16_t logFlags = 0;
};

// Entries of a loaded user transport library.
struct TRUX_UserTransportEntries {
    int32_t (*open)(const char* connection) = nullptr;
    DlixUserSendFn send = nullptr;
    DlixUserReceiveFn receive = nullptr;
    DlixUserFlushFn flush = nullptr;
    uint8_t (*handlesTxHdlc)() = nullptr;
    int32_t (*handlesRxHdlc)() = nullptr;
    void (*close)(const char* connection) = nullptr;
    void (*closeSocket)(const char* connection) = nullptr;  // optional
};

class CTRUX_HandleManager {
public:
    // The manager, or null before the first OpenConnection.
    static CTRUX_HandleManager* Instance();
    // The phone handle of the port (0xFFFF: the default port, the port of
    // the last connection opened), reusing a connected one; null when no
    // connection could be made.
    static DLIX_HANDLE OpenConnection(uint16_t port, int32_t timeoutOrOption);
    // Creates the manager on first use and applies the library mode of the
    // transport type, once per process.
    static void Configure(int32_t transportType, void* transportOption);

    // The settings as the phone access layer hands them over: connection
    // mode (0 serial, 1 phone support server, 2 user transport library,
    // 3 TCP, 4 tools service; others fail every connection), the tools
    // service's debug log level, the user transport library and its resource
    // name, and the default COM port (not 0xFFFF: serial connections use it
    // instead of the requested port).
    static void SetConnectionMode(int32_t mode);
    static void SetSivoDebugLogLevel(int32_t level);
    static void SetUserDefinedTransportDLLPath(const std::string& path);
    static void SetUserDefinedResourceID(const std::string& resource);
    static void SetDefaultComPort(uint16_t port);
    // OpenConnection under the name the phone access layer uses.
    static DLIX_HANDLE GetHandle(uint16_t port, uint32_t timeoutMs);

    std::map<uint16_t, TRUX_ConnectionRecord> connections;
    uint16_t defaultPort = 0xFFFF;
    void* userTransportModule = nullptr;  // loaded user transport library
    TRUX_UserTransportEntries userTransport;
    bool libraryModeApplied = false;

    // Loads the user transport library of the settings (an absolute path
    // only) and looks up its entries; reports a failure to the operator and gives false. A library
    // that cannot be loaded also shuts the library down.
    bool LoadUserTransport();
    // Records a newly opened handle under its port: installs the
    // asynchronous dispatch callbacks and the library-wide text log.
    void RegisterConnection(DLIX_HANDLE handle);
};

// Library-wide transport settings.
struct TRUX_TransportSettings {
    int32_t transportType = 1;     // 0, 1, 4 serial; 2 user library; 3 TCP; 5+ none
    void* transportOption = nullptr;
    int16_t comPortOverride = -1;  // -1: the port the caller asks for
    std::string userTransportDllPath;
    std::string userTransportConnection;
    std::string tcpConnection = "2500";  // address text of a TCP connection
    uint32_t tcpValue = 20000;
    int32_t sivoDebugLogLevel = 0;
};
const TRUX_TransportSettings& TRUX_GetTransportSettings();

void TRUX_SetTransportType(int32_t type);
void TRUX_SetTransportOption(void* option);
void TRUX_SetComPortOverride(int16_t port);
void TRUX_SetUserTransportDllPath(const std::string& path);
void TRUX_SetUserTransportConnection(const std::string& text);
void TRUX_SetTcpConnection(const std::string& text, uint32_t value);

// Text logs.
void TRUX_SetLibraryLogging(uint16_t flags, const std::string& fileName);
void TRUX_ApplyLibraryLogging(TRUX_ConnectionRecord& record);
void TRUX_SetConnectionLogFile(DLIX_HANDLE handle, const std::string& fileName);
// Starts every connection's text log afresh (stop, delete, start, flags).
void TRUX_RestartAllLogs();

// Connections.
void TRUX_DisconnectConnection(DLIX_HANDLE handle);
// Closes every connection at the end of a run: asynchronous listeners and
// dispatchers first, then each port's callbacks and connection, the context
// slots, the user transport library, and empties the registry.
void DLIX_CloseAllConnections();
