#pragma once
// Per-phone diag client: builds diag requests, exchanges them with the phone
// through the transport of its library mode, checks responses and keeps the
// phone-side state the library tracks (time-outs, packet mode, logs).
#include <atomic>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "phonelib/diag/DataLogFileHandler.h"
#include "phonelib/diag/DiagPacketBuffer.h"
#include "phonelib/diag/DlixTypes.h"

class CDlixEvents;
class CDlixEventListener;
class CDlixThreadInterface;
class DiagPacketQueue;
class DiagEventQueue;
class ZurpServer;
namespace platform {
class ChildProcess;
}

// Time-out ids of the diag client (0..21).
enum eTimeOutId : int {
    TRUX_Timeout_SendSync = 0,
    TRUX_Timeout_Ping = 1,
    TRUX_Timeout_ServerConnect = 2,
    TRUX_Timeout_SerialPort = 7,
    TRUX_Timeout_ReceiveThread = 8,
    TRUX_Timeout_FTM_Mode_Delay = 11,
    TRUX_Timeout_Online_Mode_Delay = 12,
    TRUX_Timeout_Offline_Mode_Delay = 13,
    TRUX_Timeout_Runtime_Mode_Switching = 20,
    TRUX_Timeout_Embedded_Sequence = 21,
    TRUX_Timeout_Count = 22,
};

// Diag command codes of the core.
enum : uint8_t {
    DIAG_VERSION_F = 0,
    DIAG_BAD_CMD_F = 19,
    DIAG_BAD_PARM_F = 20,
    DIAG_BAD_LEN_F = 21,
    DIAG_BAD_MODE_F = 24,
    DIAG_HS_KEY_F = 32,
    DIAG_NV_READ_F = 38,
    DIAG_NV_WRITE_F = 39,
    DIAG_CONTROL_F = 41,
    DIAG_SPC_F = 65,
    DIAG_PACKET_MODE_F = 68,
    DIAG_PRL_SINGLE_WRITE = 72,
    DIAG_SUBSYS_CMD_F = 75,
    DIAG_EVENT_REPORT_F = 96,
    DIAG_EXT_LOGMASK_F = 115,
    DIAG_LOOPBACK_F = 123,
    DIAG_EXT_BUILD_ID_F = 124,
    DIAG_EXT_MSG_CONFIG_F = 125,
    DIAG_SUBSYS_CMD_VER_2_F = 128,
    DIAG_EVENT_MASK_GET_F = 129,
    DIAG_EVENT_MASK_SET_F = 130,
};

class Diag_FTM {
public:
    // Direct mode on a COM port (0xFFFE: no port).
    explicit Diag_FTM(uint16_t comPort);
    virtual ~Diag_FTM();
    Diag_FTM(const Diag_FTM&) = delete;
    Diag_FTM& operator=(const Diag_FTM&) = delete;

    virtual bool OpenPort(int port, void* userContext, DlixUserSendFn send, DlixUserReceiveFn receive, DlixUserFlushFn flush,
                          int txHdlc, int rxHdlc, bool option1 = false, bool option2 = false);
    virtual bool ClosePort();
    virtual bool SendSync(uint16_t requestSize, const uint8_t* request, uint16_t* responseSize, uint8_t* response,
                          uint8_t expectedCode, uint32_t timeoutMs, uint32_t delayMs = 0);
    virtual bool SendSyncTransport(uint16_t requestSize, const uint8_t* request, uint16_t* responseSize, uint8_t* response,
                                   uint8_t expectedCode, uint32_t timeoutMs, uint32_t delayMs);
    virtual bool SendASync(uint16_t size, const uint8_t* data, uint32_t timeoutMs, int flag);
    virtual bool SetPhoneLoggingState(bool on);
    virtual bool CheckConnection();
    virtual bool SendSyncTransportDirect(uint16_t requestSize, const uint8_t* request, uint16_t* responseSize, uint8_t* response,
                                         uint8_t expectedCode, uint32_t timeoutMs, uint32_t delayMs);

    bool ConnectPort(int port, void* userContext, DlixUserSendFn send, DlixUserReceiveFn receive, DlixUserFlushFn flush,
                     int txHdlc, int rxHdlc, bool option1 = false, bool option2 = false);
    bool IsPhoneConnected();
    bool IsDiagServiceAlive();
    bool PauseDataReceive();

    bool SendSyncNoQueue(uint16_t requestSize, const uint8_t* request, uint16_t* responseSize, uint8_t* response,
                         uint8_t expectedCode, uint32_t timeoutMs, uint32_t delayMs = 0);
    bool SendPacket(DiagPacketBuffer& packet, uint32_t delayMs = 0);
    void BuildFtmHeader(DiagPacketBuffer& packet, uint16_t modeId);
    bool SendFtmPacket(DiagPacketBuffer& packet);
    bool SendRAW(uint16_t size, const uint8_t* data, uint16_t* responseSize, uint8_t* response, int ignored,
                 uint32_t timeoutMs, int flag);
    bool SetPacketMode(int mode);
    void FlushBuffer();

    bool ConfigureTimeOut(int id, int32_t valueMs);
    int32_t GetTimeOut(int id);

    int GetFtmCommandCode() const { return m_ftmCommandCode; }
    void SetFtmCommandCode(int code) { m_ftmCommandCode = code; }
    uint8_t GetFtmSubsystemId() const { return m_ftmSubsystemId; }
    bool GetBatchMode() const { return m_batchMode; }
    int GetLibraryMode() const { return m_libraryMode; }
    uint16_t GetComPort() const { return m_comPort; }
    void SetComPort(uint16_t port) { m_comPort = port; }
    void SetExactLogMaskSize(int32_t option) { m_exactLogMaskSize = option; }
    bool SetSequencerMode(bool usePcSequencer);
    ZurpServer* GetZurpServer() const { return nullptr; }
    DiagPacketQueue* GetResponseQueue() { return m_responseQueue.get(); }
    DiagPacketQueue* GetAsyncQueue() { return m_asyncQueue.get(); }
    DiagEventQueue* GetEventQueue() { return m_eventQueue.get(); }
    CDlixEventListener* GetListener() { return m_listener.get(); }
    uint8_t GetTargetType() const { return m_targetType; }
    void SetTargetType(uint8_t type) { m_targetType = type; }
    void SetPhoneHandle(DLIX_HANDLE handle) { m_phoneHandle = handle; }
    bool IsPortOpen() const { return m_portOpen; }

    void ConfigureCallBacks(void* data, DlixAsyncPacketCallback function);
    void ConfigureLibraryTextLogCallBack(void* data, DlixTextLogCallback function);

    bool StartLogging(const char* fileName);
    bool StopLogging();
    bool StartDLF_Logging(const char* fileName, bool alwaysUsePcTime);
    bool StopDLF_Logging();
    void SetLogFlags(uint32_t flags);
    bool SetCategoryEnable(uint16_t category, bool enable);
    bool IsTextLogActive() const { return m_textLogActive; }
    DataLogFileHandler& Log() { return m_log; }

    bool LogText(uint32_t category, const char* text, bool echo);
    void LogCommandResult(bool ok, const char* name, const char* format, ...) __attribute__((format(printf, 4, 5)));

    uint32_t CreateTimer();
    uint32_t GetTimerElapsed(uint32_t id);
    uint32_t LogTimerElapsed(uint32_t id, const char* prefix);
    uint32_t EndTimer(uint32_t id);

    // TCP user transport.
    bool ConnectTcp(uint8_t role, const char* address, uint32_t addressLength, uint32_t timeoutMs, int32_t* errorCode);
    bool CloseTcp();
    static int UserDefinedSend(void* handle, int ignored, uint32_t length, const uint8_t* data, uint32_t* sent);
    static int UserDefinedReceive(void* handle, int ignored, uint32_t* size, uint8_t* buffer);
    // Address the server role listens on when the address names only a port.
    static void SetTcpServerBindAddress(const std::string& address);
    int GetTcpPort() const { return m_tcpPort; }
    const std::string& GetTcpHost() const { return m_tcpHost; }
    const std::string& GetTcpLaunchCommand() const { return m_tcpLaunchCommand; }
    int GetTcpLaunchPid() const;

private:
    void DefaultSetup();
    void ReadConnectDelayFile();
    bool SendOverTransport(bool direct, uint16_t requestSize, const uint8_t* request, uint16_t* responseSize, uint8_t* response,
                           uint8_t expectedCode, uint32_t timeoutMs, uint32_t delayMs);
    void LogBadResponse(const uint8_t* response);
    bool TcpSendAll(const uint8_t* data, uint32_t length, uint32_t* sent);
    int TcpReceive(uint32_t* size, uint8_t* buffer);
    void StopLaunchProcess();

    std::mutex m_tcpSendLock;
    std::mutex m_tcpReceiveLock;
    std::unique_ptr<CDlixEvents> m_pEvents;
    std::unique_ptr<DiagPacketQueue> m_responseQueue;
    std::unique_ptr<DiagPacketQueue> m_asyncQueue;
    std::unique_ptr<DiagEventQueue> m_eventQueue;
    std::unique_ptr<CDlixEventListener> m_listener;
    std::atomic<bool> m_portOpen{false};
    DataLogFileHandler m_log;
    std::map<uint16_t, bool> m_enabledLogCodes;
    int m_libraryMode = 0;
    uint16_t m_comPort;
    bool m_batchMode = false;
    DLIX_HANDLE m_phoneHandle = nullptr;
    bool m_usePcSequencer = true;
    uint8_t m_ftmSubsystemId = 11;
    int32_t m_ftmCommandCode = 75;
    DiagPacketBuffer m_packet;
    std::unique_ptr<CDlixThreadInterface> m_transport;
    uint32_t m_logFlags = 0x421F;
    bool m_textLogActive = false;
    bool m_hdlcPacketMode = false;
    uint8_t m_targetType = 0;
    int32_t m_exactLogMaskSize = 0;
    bool m_nvBatchMode = false;
    std::vector<std::pair<uint32_t, int64_t>> m_timers;
    int32_t m_timeouts[TRUX_Timeout_Count] = {};
    bool m_userTransport = false;
    uint16_t m_efsReadPacketSize = 536;
    uint16_t m_efsWritePacketSize = 524;
    bool m_noPortConnected = false;
    int32_t m_tcpPort = 0;
    std::string m_tcpHost;
    std::string m_tcpLaunchCommand;
    std::unique_ptr<platform::ChildProcess> m_tcpLaunchProcess;
    std::atomic<int> m_socket{-1};
    std::atomic<bool> m_tcpPeerClosed{false};
};
