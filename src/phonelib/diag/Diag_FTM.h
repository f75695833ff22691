#pragma once
// Per-phone diag client: builds diag requests, exchanges them with the phone
// through the transport of its library mode, checks responses and keeps the
// phone-side state the library tracks (time-outs, packet mode, logs).
#include <atomic>
#include <cstdio>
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

// One queued NV write (NV batch mode).
struct NvWriteQueueItem {
    uint16_t itemId = 0;
    uint8_t length = 0;
    uint8_t data[129] = {};
};

// One entry of an EFS2 directory listing.
struct EfsDirectoryEntry {
    char path[132] = {};
    uint8_t kind = 0;  // 1 file, 2 directory, 15 special, 0 other
    int32_t creationTime = 0;
    int32_t size = 0;
};

// Where a sequenced command's response field is copied once it is known.
struct SequenceResponseEntry {
    int32_t sequenceId = 0;
    int32_t offset = 0;
    int32_t size = 0;
    void* destination = nullptr;
};

// Command buffer of the phone's own FTM sequencer: a queue-commands request
// with one record {length, sequence id, bytes} per command.
class FtmSequencerCommandBuffer {
public:
    static constexpr uint16_t kDefaultCapacity = 2047;
    static constexpr uint16_t kMaxCapacity = 13312;
    static constexpr uint16_t kHeaderSize = 12;
    FtmSequencerCommandBuffer();
    void Reset();
    void ResetSequenceIds() { m_nextId = 0; }
    bool Resize(uint16_t capacity);
    bool HasRoom(uint16_t n) const { return m_capacity - m_used >= n + 6; }
    bool AddCommand(const uint8_t* bytes, uint16_t n, int32_t& id);
    const uint8_t* Request() const { return m_bytes.data(); }
    uint16_t Used() const { return m_used; }
    uint16_t Count() const { return m_count; }
    uint16_t Capacity() const { return m_capacity; }
    int32_t NextId() const { return m_nextId; }

private:
    std::vector<uint8_t> m_bytes;
    uint16_t m_capacity = kDefaultCapacity;
    uint16_t m_used = 0;
    uint16_t m_count = 0;
    int32_t m_nextId = 0;
};

// Extended debug message (0x79) taken apart.
struct ExtendedMessageRecord {
    uint8_t command = 0;
    uint8_t byte1 = 0;
    uint8_t numArgs = 0;
    uint8_t byte3 = 0;
    uint8_t timeStamp[8] = {};
    uint16_t line = 0;
    uint16_t ssid = 0;
    uint32_t mask = 0;
    uint32_t firstArgs[3] = {};
    uint32_t args[10] = {};
    char format[200] = {};
    char fileName[200] = {};
    char text[200] = {};
};

// Expands a phone-supplied debug-message format with its 32-bit arguments.
// Only %x %u %d %c %lx %ld are converted; nothing else of the format is
// interpreted, so it is safe for any text the phone sends.
std::string FormatDiagMessageText(const char* format, const uint32_t* args, unsigned count);

using DlixRpcResponseHandler = void (*)(uint32_t status, const uint8_t* data, uint32_t length, bool last);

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

    // One exchange of a request built in a byte vector: expected response
    // code = request byte 0; the response is resized to what was received.
    bool Exchange(const std::vector<uint8_t>& request, std::vector<uint8_t>& response, uint32_t timeoutMs);
    bool ExchangeNoQueue(const std::vector<uint8_t>& request, std::vector<uint8_t>& response, uint32_t timeoutMs);
    uint32_t DefaultTimeout() const { return static_cast<uint32_t>(m_timeouts[TRUX_Timeout_SendSync]); }

    // NV items.
    bool DIAG_NV_READ_F(uint16_t itemId, uint8_t* buffer, int length, uint16_t* status);
    bool DIAG_NV_READ_EXT_F(uint16_t itemId, uint8_t* buffer, uint16_t contextId, int length, uint16_t* status);
    bool DIAG_NV_WRITE_F(uint16_t itemId, const uint8_t* data, int length, uint16_t* status);
    bool DIAG_NV_WRITE_EXT_F(uint16_t itemId, const uint8_t* data, uint16_t contextId, int length, uint16_t* status);
    bool DIAG_NV_WRITE_SetBatchMode(bool startBatchMode);
    bool DIAG_NV_Add_WRITE_QueueItem(uint16_t itemId, const uint8_t* data, int length);
    bool DIAG_NV_WRITE_FlushBatchQueue(uint16_t* lastErrorNvId, uint16_t* lastTotalStatus, uint8_t* lastItemStatus);
    void DIAG_NV_ClearWriteQueue();
    bool GetNvBatchMode() const { return m_nvBatchMode; }
    size_t NvWriteQueueSize() const { return m_nvWriteQueue.size(); }
    bool SPC(const uint8_t code[6], uint8_t* status);
    bool DIAG_PRL_SINGLE_WRITE(uint8_t seqNum, uint8_t more, uint8_t nam, uint16_t numBits, const uint8_t prl[120],
                               uint8_t* prlStatus, uint16_t* nvStatus);

    // EFS2.
    using EfsProgressFn = DlixEfsProgressFn;
    using EfsDirectoryFn = DlixEfsDirectoryFn;
    void ConfigureEfs2CallBacks(void* user, EfsProgressFn progress, EfsDirectoryFn directory);
    bool EfsRead(const char* localFile, const char* efsFile);
    bool EfsWrite(const char* localFile, const char* efsFile);
    bool EfsWriteFromMemory(const char* efsFile, const void* source, int sourceKind, uint32_t dataSize);
    bool Efs2ReadToMemoryBuffer(const char* efsFile, uint8_t* buffer, int* bufferSize);
    bool EfsPutItemFromMem(const char* efsFile, const uint8_t* memory, int size);
    bool EfsDirectory(const char* path);
    bool EFS2ListDirectory(const char* path, std::vector<EfsDirectoryEntry>& entries, int& count, uint8_t kindFilter);
    bool EFS2_DIAG_MKDIR(const char* path);
    bool EFS2_DIAG_RMDIR(const char* path);
    bool EFS2_DIAG_UNLINK(const char* path);
    bool EFS2_DIAG_DELTREE(const char* path);
    bool EFS2_DIAG_STAT(const char* path, int32_t* errorNo, int32_t* mode, int32_t* size, int32_t* nlink, int32_t* atime,
                        int32_t* mtime, int32_t* ctime);
    bool EFS2_GetGroupInfo(const char* path, int64_t* usedBytes, int64_t* freeBytes);
    bool EFS2_SyncWithWait(const char* path, uint32_t timeoutMs, uint8_t* status);
    int64_t StatFSAvailSpace(const char* path);

    // Log codes, event masks, message filters and FTM logs.
    bool DIAG_SetExtendedLogMask(int operation, uint8_t* data, uint16_t* dataSize);
    bool DIAG_AddExtendedLogCodes(uint8_t equipmentId, const uint16_t* codes, uint16_t count);
    bool DIAG_AddExtendedLogCode(uint8_t equipmentId, uint16_t code);
    bool DIAG_ModifyExtendedLogCodes(uint8_t equipmentId, const uint16_t* codes, uint16_t count, bool activate);
    bool DIAG_ClearAllLogCodes(uint8_t equipmentId);
    bool DIAG_EventReportControl(bool on);
    bool DIAG_EVENT_MASK_GET_F(uint8_t* mask, uint16_t* numBits);
    bool DIAG_EVENT_MASK_SET_F(const uint8_t* mask, uint16_t numBits);
    bool DIAG_SetEventMaskBits(const uint16_t* ids, uint8_t count, bool state, bool setAllOn, bool setAllOff);
    bool DIAG_SetEventMask(uint16_t id, bool state);
    bool DIAG_SetEntireEventMaskState(bool state);
    bool DIAG_SetMessageFilter(uint16_t ssid, uint32_t runtimeMask);
    bool DIAG_SetAllMessageFilter(uint32_t runtimeMask);
    bool FTM_LOG_ENABLE(uint16_t ftmLogCode, int interval, int numBuffers);
    bool FTM_LOG_DISABLE(uint16_t ftmLogCode);
    bool FTM_LOG_StartFTM_Log(uint16_t ftmLogCode, int interval);
    bool FTM_LOG_StopFTM_Log(uint16_t ftmLogCode);
    bool FTM_LOG_WaitForNextLog(uint16_t ftmLogCode, uint8_t* buffer, uint16_t* size, uint32_t timeoutMs);
    const std::map<uint16_t, bool>& EnabledLogCodes() const { return m_enabledLogCodes; }

    // Other diag commands.
    bool DIAG_EXT_BUILD_ID_F(int32_t* hwVersion, int32_t* mobModel, char* swRev, char* modelStr);
    bool DIAG_TOOLSDIAG_EXT_MOBILE_ID(int32_t* version, int32_t* chipFamily, int32_t* chipInfoId);
    bool DIAG_HS_KEY_F(int key, bool hold);
    bool GetPhoneOperatingMode(uint32_t* mode);
    bool DIAG_CONTROL_F(uint32_t mode);
    bool ChangeFTM_BootMode(bool ftmMode, bool reset);
    bool FTM_RF_SendAndWait(DiagPacketBuffer packet, uint8_t** payload, int32_t* payloadSize, uint32_t* status,
                            uint32_t timeoutMs);
    bool FTM_RPC_Execute(uint32_t callId, const uint8_t* args, uint32_t argLength, uint32_t timeoutMs,
                         DlixRpcResponseHandler handler, std::string* errorText, uint8_t* responseBuffer,
                         uint32_t* responseSize, int mode);
    virtual bool AddRpcResponseRecord(uint8_t* buffer, uint32_t capacity, uint32_t* used, uint16_t status,
                                      const uint8_t* data, uint16_t length, bool last);
    static bool ParseExtendedMessage(const uint8_t* packet, uint32_t length, ExtendedMessageRecord& record,
                                     DataLogFileHandler* log);
    static void GetEventName(uint16_t eventId, char* text);

    // FTM sequencer.
    bool FTM_SEQ_ActivateBatchMode();
    bool FTM_SEQ_DeactivateBatchMode();
    bool FTM_SEQ_SetSequencerMode(bool usePcSequencer) { return SetSequencerMode(usePcSequencer); }
    bool FTM_SEQ_Resize_Command_Buffer(uint16_t newSize);
    bool SendFtmPacketSequenced(DiagPacketBuffer& packet, int32_t* sequenceId);
    bool AddToSequencerQueue(const uint8_t* request, uint16_t length, int32_t* sequenceId);
    bool FlushSequencerQueue();
    bool FTM_SEQ_ADD_WAIT(uint32_t waitUs, uint16_t* error);
    bool FTM_SEQ_ADD_TIMING_MARKER(uint16_t* error);
    bool FTM_SEQ_STATUS(uint16_t* error, int32_t* itemCount, uint8_t* executing, int32_t* nextId, int32_t* timeRef);
    bool FTM_SEQ_EXECUTE_QUEUE(uint16_t* error, uint8_t* completed);
    bool FTM_SEQ_CLEAR_QUEUE(uint16_t* error);
    bool FTM_SEQ_Execute_Sequence();
    bool AddSequenceResponseEntry(int32_t sequenceId, uint16_t offset, void* destination, int32_t size);
    bool AddSequenceResponseEntry1(int32_t id, uint16_t offset, uint8_t* d) { return AddSequenceResponseEntry(id, offset, d, 1); }
    bool AddSequenceResponseEntry2(int32_t id, uint16_t offset, uint16_t* d) { return AddSequenceResponseEntry(id, offset, d, 2); }
    bool AddSequenceResponseEntry4(int32_t id, uint16_t offset, uint32_t* d) { return AddSequenceResponseEntry(id, offset, d, 4); }
    void ApplySequenceResponsesNow();
    void ClearSequenceResponsesNow();
    bool UpdateSequenceResponseEntries();
    bool UsesPcSequencer() const { return m_usePcSequencer; }
    const FtmSequencerCommandBuffer& SequencerQueue() const { return m_sequencerQueue; }
    DLIX_HANDLE GetPhoneHandle() const { return m_phoneHandle; }

private:
    bool EfsExchange(std::vector<uint8_t>& request, std::vector<uint8_t>& response, uint16_t& responseSize,
                     uint32_t timeoutMs);
    uint32_t EfsTimeoutId0();
    bool EFS2FileOpen(const char* path, int32_t flags, int32_t mode, int32_t& fd);
    bool EFS2FileClose(int32_t fd);
    bool EFS2ReadToFile(int32_t fd, const char* sourceName, const char* localPath, FILE* out);
    bool EFS2ReadToMemory(int32_t fd, const char* efsFile, uint8_t* buffer, int* bufferSize);
    bool EFS2WriteEntireFile(int32_t fd, const void* source, const char* efsFile, int sourceKind, uint32_t size);
    bool EFS2GetItem(const char* path, uint8_t* buffer, int* bufferSize, int32_t itemSize);
    bool EFS2PutItem(const char* path, const uint8_t* data, int size);
    bool EfsWriteCommon(const char* efsFile, const void* source, int sourceKind, uint32_t dataSize, const char* localName);
    bool LogMaskRange(uint32_t ranges[16]);
    bool SendLogMask(uint8_t equipmentId, uint32_t lastItem, const uint8_t* mask, uint32_t maskBytes);
    bool ExchangeSequencerRequest(const uint8_t* request, uint16_t length, std::vector<uint8_t>& answer, int* status);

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
    std::deque<NvWriteQueueItem> m_nvWriteQueue;
    FtmSequencerCommandBuffer m_sequencerQueue;
    std::vector<SequenceResponseEntry> m_sequenceResponseEntries;
    EfsProgressFn m_efsProgressCallback = nullptr;
    EfsDirectoryFn m_efsDirectoryCallback = nullptr;
    void* m_efsCallbackUserData = nullptr;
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
