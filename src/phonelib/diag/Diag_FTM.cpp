#include "phonelib/diag/Diag_FTM.h"

#include <arpa/inet.h>
#include <cerrno>
#include <chrono>
#include <cstdarg>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <iostream>
#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

#include "phonelib/diag/CDlixEventListener.h"
#include "phonelib/diag/CDlixEvents.h"
#include "phonelib/diag/CDlixThreadInterface.h"
#include "phonelib/diag/DiagPacketQueue.h"
#include "phonelib/diag/FtmSequencer.h"
#include "platform/Clock.h"
#include "platform/Process.h"

namespace {

constexpr uint32_t kQueueCapacity = 4096;
constexpr int kTcpSendTimeoutMs = 5000;

std::atomic<uint32_t> g_timerCounter{0};

struct TcpClientRegistry {
    std::mutex lock;
    std::map<void*, Diag_FTM*> clients;
    std::string bindAddress = "127.0.0.1";
};

TcpClientRegistry& TcpClients()
{
    // Never destroyed: clients may close their sockets during process exit.
    static TcpClientRegistry* registry = new TcpClientRegistry;
    return *registry;
}

Diag_FTM* FindTcpClient(void* handle)
{
    std::lock_guard<std::mutex> lock(TcpClients().lock);
    auto it = TcpClients().clients.find(handle);
    return it == TcpClients().clients.end() ? nullptr : it->second;
}

// Splits at any of the separators, skipping empty parts.
std::vector<std::string> SplitSkipEmpty(const std::string& text, char separator)
{
    std::vector<std::string> parts;
    std::string current;
    for (char c : text) {
        if (c == separator) {
            if (!current.empty())
                parts.push_back(current);
            current.clear();
        } else {
            current += c;
        }
    }
    if (!current.empty())
        parts.push_back(current);
    return parts;
}

// Command line -> argument vector: blanks separate, double quotes group.
std::vector<std::string> SplitCommandLine(const std::string& line)
{
    std::vector<std::string> args;
    std::string current;
    bool quoted = false, any = false;
    for (char c : line) {
        if (c == '"') {
            quoted = !quoted;
            any = true;
        } else if ((c == ' ' || c == '\t') && !quoted) {
            if (any)
                args.push_back(current);
            current.clear();
            any = false;
        } else {
            current += c;
            any = true;
        }
    }
    if (any)
        args.push_back(current);
    return args;
}

bool ParsePort(const std::string& text, int32_t& port)
{
    if (text.empty() || text.size() > 6)
        return false;
    for (char c : text)
        if (c < '0' || c > '9')
            return false;
    port = std::stoi(text);
    return port >= 1 && port <= 65534;
}

void SetNonBlocking(int fd)
{
    const int flags = fcntl(fd, F_GETFL, 0);
    fcntl(fd, F_SETFL, flags | O_NONBLOCK);
}

} // namespace

// ---------------------------------------------------------------------------
// Construction

Diag_FTM::Diag_FTM(uint16_t comPort)
    : m_responseQueue(new DiagPacketQueue(kQueueCapacity)),
      m_asyncQueue(new DiagPacketQueue(kQueueCapacity)),
      m_eventQueue(new DiagEventQueue(kQueueCapacity)),
      m_listener(new CDlixEventListener(m_asyncQueue.get(), m_responseQueue.get(), m_eventQueue.get())),
      m_comPort(comPort),
      m_transport(new CDlixThreadInterface)
{
    m_libraryMode = 0;
    DefaultSetup();
    m_pEvents.reset(new CDlixEvents);
    m_pEvents->AddListener(m_listener.get(), nullptr);
    m_transport->SetEventSink(m_pEvents.get(), m_responseQueue.get());
}

Diag_FTM::~Diag_FTM()
{
    ClosePort();
    if (m_pEvents)
        m_pEvents->Stop();
}

void Diag_FTM::DefaultSetup()
{
    m_usePcSequencer = true;
    m_ftmCommandCode = 75;
    m_ftmSubsystemId = 11;
    m_portOpen = false;
    m_logFlags = 0x421F;
    m_nvBatchMode = false;
    m_userTransport = false;
    m_efsReadPacketSize = 536;
    m_efsWritePacketSize = 524;
    m_batchMode = false;
    m_phoneHandle = nullptr;
    m_textLogActive = false;
    m_hdlcPacketMode = false;
    m_targetType = 0;
    m_exactLogMaskSize = 0;
    m_noPortConnected = false;

    if (std::ifstream("TRUX_auto_start_log.txt").good()) {
        SetLogFlags(0x421F);
        StartLogging("TRUX_Log.txt");
    }

    static const int kOrder[] = {0, 1, 2, 5, 10, 16, 17, 20, 21, 11, 12, 13, 7, 8};
    static const int32_t kDefaults[TRUX_Timeout_Count] = {4000, 200, 200, 0, 0, 10000, 0, 900, 900, 0, 10000,
                                                          150,  140, 3000, 0, 0, 5000, 2000, 0, 0, 500, 10000};
    for (int id : kOrder)
        ConfigureTimeOut(id, kDefaults[id]);
    ReadConnectDelayFile();

    m_log.AddComponent("Pintrove log parsing", false);
    m_log.AddComponent("cdma2000 RDA log parsing", false);
    m_log.AddComponent("NV Manager debug", false);
    m_log.AddComponent("NV Tool debug", false);
    m_log.AddComponent("DROVANMS SW Download", false);
}

void Diag_FTM::ReadConnectDelayFile()
{
    std::ifstream in("WLANEVKConfig.txt");
    if (!in)
        return;
    std::string line;
    while (std::getline(in, line)) {
        if (line.size() > 80)
            line.resize(80);
        char word[81] = {};
        int value = 0;
        if (std::sscanf(line.c_str(), "%80s %d", word, &value) == 2 && std::strcmp(word, "ConnectDelay") == 0) {
            ConfigureTimeOut(TRUX_Timeout_Ping, value);
            ConfigureTimeOut(TRUX_Timeout_ServerConnect, value);
        }
    }
}

// ---------------------------------------------------------------------------
// Connection

bool Diag_FTM::ConnectPort(int port, void* userContext, DlixUserSendFn send, DlixUserReceiveFn receive, DlixUserFlushFn flush,
                           int txHdlc, int rxHdlc, bool option1, bool option2)
{
    m_userTransport = false;
    OpenPort(port, userContext, send, receive, flush, txHdlc, rxHdlc, option1, option2);
    if (m_portOpen)
        m_listener->SetLog(&m_log);
    m_nvBatchMode = false;
    m_asyncQueue->Clear();
    m_responseQueue->Clear();
    DIAG_NV_ClearWriteQueue();
    return m_portOpen;
}

bool Diag_FTM::OpenPort(int port, void* userContext, DlixUserSendFn send, DlixUserReceiveFn receive, DlixUserFlushFn flush,
                        int txHdlc, int rxHdlc, bool option1, bool option2)
{
    m_log.TextOut(LOG_FN, "TRUX Internal: OpenPort()");
    m_userTransport = send != nullptr;
    if (m_comPort == CDlixThreadInterface::kNoPort)
        m_noPortConnected = true;
    if (send != nullptr)
        m_hdlcPacketMode = false;
    m_transport->SetSendLoopbackAtOpen(option1);
    m_transport->SetKeepBuffersAtOpen(option2);
    m_transport->SetUserWaitDescriptor(send == &Diag_FTM::UserDefinedSend ? m_socket.load() : -1);
    m_transport->Start(m_comPort, userContext, port, send, receive, flush, txHdlc, rxHdlc);
    m_portOpen = m_transport->IsConnected();
    if (m_portOpen)
        m_transport->SetLog(&m_log);
    return true;
}

bool Diag_FTM::ClosePort()
{
    if (m_socket >= 0)
        CloseTcp();
    m_transport->PauseThread();
    m_transport->StopThread();
    if (m_portOpen)
        m_log.TextOut(LOG_FN, "TRUX Internal: ClosePort()");
    m_log.TextOut(LOG_FN, "DLIX_StopLogging()");
    m_log.SetFileName("");
    m_log.Stop();
    m_textLogActive = false;
    m_portOpen = false;
    return true;
}

bool Diag_FTM::CheckConnection()
{
    if (!m_transport->IsConnected())
        ConnectPort(0, nullptr, nullptr, nullptr, nullptr, 0, 0);
    m_portOpen = m_transport->IsConnected();
    return m_portOpen;
}

bool Diag_FTM::PauseDataReceive()
{
    const bool ok = m_transport->PauseThread();
    if (!ok)
        m_log.TextOut(LOG_RET, "DLIX_PauseDataReceive() -- request failed");
    return ok;
}

bool Diag_FTM::IsPhoneConnected()
{
    const bool detect = m_targetType == 2;
    if (!m_portOpen)
        ConnectPort(0, nullptr, nullptr, nullptr, nullptr, 0, 0);
    if (m_noPortConnected)
        return true;
    if (!CheckConnection()) {
        platform::SleepMs(1);
        return false;
    }
    int path = 0;
    if (m_targetType == 2)
        path = IsDiagServiceAlive() ? 1 : 0;
    else if (m_targetType == 1)
        path = 1;

    bool result = false;
    if (path == 1) {
        result = IsDiagServiceAlive();
    } else {
        auto owner = std::make_unique<DiagPacketBuffer>();
        DiagPacketBuffer& packet = *owner;
        packet.PushByte(DIAG_LOOPBACK_F);
        for (int i = 0; i < 10; ++i)
            packet.PushByte(static_cast<uint32_t>(i));
        m_log.TextOut(LOG_RET, "DLIX_IsPhoneConnected() -- pinging phone with loopback command, 0x%X", DIAG_LOOPBACK_F);
        uint16_t size = DiagPacketBuffer::kSize;
        const bool sent = SendSync(packet.requestLength, packet.request, &size, packet.response, DIAG_LOOPBACK_F,
                                   static_cast<uint32_t>(m_timeouts[TRUX_Timeout_Ping]));
        if (sent) {
            bool echo = size == packet.requestLength;
            for (int i = 2; echo && i <= 10; ++i)
                echo = packet.response[i] == i - 1;
            if (echo) {
                packet.Clear();
                packet.PushByte(DIAG_VERSION_F);
                m_log.TextOut(LOG_RET, "DLIX_IsPhoneConnected() -- pinging phone with version command, 0x%X", DIAG_VERSION_F);
                size = DiagPacketBuffer::kSize;
                result = SendSync(packet.requestLength, packet.request, &size, packet.response, DIAG_VERSION_F,
                                  static_cast<uint32_t>(m_timeouts[TRUX_Timeout_Ping])) &&
                         size > 1;
            }
        } else if (m_hdlcPacketMode && m_libraryMode != 1 && CheckConnection()) {
            result = m_transport->SwitchToDiagMode(4);
        }
    }
    if (detect && result)
        m_targetType = static_cast<uint8_t>(path);
    return result;
}

bool Diag_FTM::IsDiagServiceAlive()
{
    if (m_targetType == 0)
        return IsPhoneConnected();
    if (m_targetType > 2)
        return false;
    if (!m_portOpen)
        ConnectPort(0, nullptr, nullptr, nullptr, nullptr, 0, 0);
    if (m_noPortConnected)
        return true;
    if (!CheckConnection())
        return false;
    auto packet = std::make_unique<DiagPacketBuffer>();
    packet->PushByte(DIAG_SUBSYS_CMD_F);
    packet->PushByte(50);
    packet->PushByte(3);
    packet->PushByte(0);
    packet->PushDword(0);
    packet->PushDword(0);
    m_log.TextOut(LOG_IO, "Diag_FTM::IsDiagServiceAlive() -- pinging phone with version command, 0x%X 0x%X 0x3 0x0", 75, 50);
    uint16_t size = DiagPacketBuffer::kSize;
    const bool ok = SendSync(packet->requestLength, packet->request, &size, packet->response, DIAG_SUBSYS_CMD_F,
                             static_cast<uint32_t>(m_timeouts[TRUX_Timeout_Ping]));
    return ok && size >= 5 && packet->response[0] == 75 && packet->response[1] == 50 && packet->response[2] == 3 &&
           packet->response[3] == 0;
}

// ---------------------------------------------------------------------------
// Exchanges

void Diag_FTM::LogBadResponse(const uint8_t* response)
{
    const char* text = nullptr;
    switch (response[0]) {
    case DIAG_BAD_CMD_F: text = "DIAG_BAD_CMD_F (19) received, bad command"; break;
    case DIAG_BAD_PARM_F: text = "DIAG_BAD_PARM_F (20) received, bad parameter"; break;
    case DIAG_BAD_LEN_F: text = "DIAG_BAD_LEN_F (21) received, bad request length"; break;
    case DIAG_BAD_MODE_F: text = "DIAG_BAD_MODE_F (24) received, command is invalid for the current mode"; break;
    default: return;
    }
    m_log.TextOut(LOG_ERR, "ERROR:\t%s", text);
}

bool Diag_FTM::SendSync(uint16_t requestSize, const uint8_t* request, uint16_t* responseSize, uint8_t* response,
                        uint8_t expectedCode, uint32_t timeoutMs, uint32_t delayMs)
{
    response[0] = 0;
    if (m_batchMode) {
        // Batch mode: the PC-side sequencer takes the request.
        FtmSequencerResponse answer;
        const int status = FTM_Sequencer_ProcessClientRequestPacket(m_phoneHandle, requestSize, request, &answer);
        const int n = answer.size;
        if (n > static_cast<int>(FtmSequencerResponse::kSize) || n < 0) {
            *responseSize = 0;
        } else {
            const uint16_t copy = std::min<uint16_t>(static_cast<uint16_t>(n), *responseSize);
            if (copy > 0)
                std::memcpy(response, answer.buffer.data(), copy);
            *responseSize = copy;
        }
        // A plain request the phone did not answer is a failed exchange;
        // sequencer commands report their status inside the response.
        const bool sequencerCommand = requestSize > 4 && request[0] == 75 && request[1] == 11 && request[2] == 37;
        return sequencerCommand || status != FTM_SEQ_STATUS_SEND_FAILED;
    }
    const bool ok = SendSyncTransport(requestSize, request, responseSize, response, expectedCode, timeoutMs, delayMs);
    if (!ok)
        LogBadResponse(response);
    return ok;
}

bool Diag_FTM::SendSyncNoQueue(uint16_t requestSize, const uint8_t* request, uint16_t* responseSize, uint8_t* response,
                               uint8_t expectedCode, uint32_t timeoutMs, uint32_t delayMs)
{
    response[0] = 0;
    const bool ok = SendSyncTransportDirect(requestSize, request, responseSize, response, expectedCode, timeoutMs, delayMs);
    if (!ok)
        LogBadResponse(response);
    return ok;
}

bool Diag_FTM::SendSyncTransport(uint16_t requestSize, const uint8_t* request, uint16_t* responseSize, uint8_t* response,
                                 uint8_t expectedCode, uint32_t timeoutMs, uint32_t delayMs)
{
    return SendOverTransport(false, requestSize, request, responseSize, response, expectedCode, timeoutMs, delayMs);
}

bool Diag_FTM::SendSyncTransportDirect(uint16_t requestSize, const uint8_t* request, uint16_t* responseSize, uint8_t* response,
                                       uint8_t expectedCode, uint32_t timeoutMs, uint32_t delayMs)
{
    return SendOverTransport(true, requestSize, request, responseSize, response, expectedCode, timeoutMs, delayMs);
}

bool Diag_FTM::SendOverTransport(bool /*direct*/, uint16_t requestSize, const uint8_t* request, uint16_t* responseSize,
                                 uint8_t* response, uint8_t expectedCode, uint32_t timeoutMs, uint32_t delayMs)
{
    if (!CheckConnection())
        return false;
    m_log.Dlf().WriteRequest(request, requestSize);
    const bool sent = m_transport->SendSync(requestSize, request, responseSize, response, expectedCode, timeoutMs, delayMs);
    m_portOpen = m_transport->IsConnected();
    if (!sent)
        return false;
    m_log.Dlf().WriteResponse(response, *responseSize);
    if (response[0] != expectedCode) {
        m_log.TextOut(LOG_IO, "SEND SYNC Failed: expected %d received %d", expectedCode, response[0]);
        return false;
    }
    return true;
}

bool Diag_FTM::SendPacket(DiagPacketBuffer& packet, uint32_t delayMs)
{
    packet.responseLength = DiagPacketBuffer::kSize;
    packet.readCursor = 0;
    uint16_t size = DiagPacketBuffer::kSize;
    const bool ok = SendSync(packet.requestLength, packet.request, &size, packet.response, packet.request[0],
                             static_cast<uint32_t>(m_timeouts[TRUX_Timeout_SendSync]), delayMs);
    packet.responseLength = ok ? size : 0;
    return ok;
}

void Diag_FTM::BuildFtmHeader(DiagPacketBuffer& packet, uint16_t modeId)
{
    packet.Clear();
    packet.PushByte(static_cast<uint32_t>(m_ftmCommandCode));
    packet.PushByte(m_ftmSubsystemId);
    packet.PushWord(modeId);
}

bool Diag_FTM::SendFtmPacket(DiagPacketBuffer& packet)
{
    const uint32_t timeout = static_cast<uint32_t>(m_timeouts[TRUX_Timeout_SendSync]);
    uint16_t size = DiagPacketBuffer::kSize;
    if (m_ftmCommandCode == 59) {
        const uint16_t field = static_cast<uint16_t>(packet.requestLength - 5);
        if (packet.requestLength >= 5) {
            packet.request[3] = static_cast<uint8_t>(field);
            packet.request[4] = static_cast<uint8_t>(field >> 8);
        }
        if (!SendSync(packet.requestLength, packet.request, &size, packet.response, 59, timeout))
            return false;
        packet.responseLength = size;
        packet.readCursor = 0;
        uint8_t discard;
        for (int extra = static_cast<int>(size) - packet.requestLength; extra > 0; --extra)
            packet.PopByte(discard);
        return size >= 3 && std::memcmp(packet.response, packet.request, 3) == 0;
    }
    if (!SendSync(packet.requestLength, packet.request, &size, packet.response, static_cast<uint8_t>(m_ftmCommandCode), timeout))
        return false;
    packet.responseLength = size;
    packet.readCursor = 0;
    if (size < 4 || std::memcmp(packet.response, packet.request, 4) != 0) {
        m_log.TextOut(LOG_ERR, "FTM Command response packet header did not match");
        return false;
    }
    return true;
}

bool Diag_FTM::SendASync(uint16_t size, const uint8_t* data, uint32_t timeoutMs, int flag)
{
    if (!CheckConnection())
        return false;
    return m_transport->SendASync(size, data, timeoutMs, flag != 0);
}

bool Diag_FTM::SendRAW(uint16_t size, const uint8_t* data, uint16_t* responseSize, uint8_t* response, int, uint32_t timeoutMs,
                       int flag)
{
    m_log.TextOut(LOG_FN, "DLIX_SendRAW(iRequestSize=%d )", size);
    if (!CheckConnection())
        return false;
    return m_transport->SendRAW(size, data, responseSize, response, timeoutMs, static_cast<uint32_t>(flag));
}

bool Diag_FTM::SetPacketMode(int mode)
{
    m_log.TextOut(LOG_FN, "DLIX_SetPacketMode(iPacketMode=%d )", mode);
    if (mode < 0 || mode > 3) {
        m_log.TextOut(LOG_FN, "DLIX_SetPacketMode() -  Error, Invalid packet mode");
        return false;
    }
    const int current = m_transport->GetPacketMode();
    if (!CheckConnection())
        return false;
    bool ok = true;
    if (current == 0 && mode == 1) {
        uint8_t request = DIAG_PACKET_MODE_F;
        uint8_t response[DiagPacketBuffer::kSize];
        uint16_t size = sizeof response;
        ok = SendSync(1, &request, &size, response, DIAG_PACKET_MODE_F, 200) && response[1] == 1;
    } else if (current == 1 && mode == 0) {
        ok = m_transport->SwitchToDiagMode(4);
    }
    if (ok) {
        m_hdlcPacketMode = mode == 0;
        m_transport->SetPacketMode(mode);
    }
    return ok;
}

void Diag_FTM::FlushBuffer()
{
    m_log.TextOut(LOG_FN, "DLIX_DIAG_FLUSH_BUFFER");
    const uint8_t request[4] = {75, 18, 93, 0};
    uint8_t response[DiagPacketBuffer::kSize];
    uint16_t size = sizeof response;
    SendSync(sizeof request, request, &size, response, request[0], static_cast<uint32_t>(m_timeouts[TRUX_Timeout_SendSync]));
}

bool Diag_FTM::SetPhoneLoggingState(bool on)
{
    m_listener->SetPhoneLoggingState(on);
    return true;
}

bool Diag_FTM::SetSequencerMode(bool usePcSequencer)
{
    m_usePcSequencer = usePcSequencer;
    return true;
}

// ---------------------------------------------------------------------------
// Settings

bool Diag_FTM::ConfigureTimeOut(int id, int32_t valueMs)
{
    m_log.TextOut(LOG_FN, "DLIX_ConfigureTimeOut( eTimeOutId = %d, iNewValue_ms = %d)", id, valueMs);
    if (id < 0 || id >= TRUX_Timeout_Count) {
        m_log.TextOut(LOG_RET, "DLIX_ConfigureTimeOut() -- Error, invalid ID.");
        return false;
    }
    m_timeouts[id] = valueMs;
    if (id == TRUX_Timeout_SerialPort)
        m_transport->SetWriteTimeout(static_cast<uint32_t>(valueMs));
    else if (id == TRUX_Timeout_ReceiveThread)
        m_transport->SetReceiveTimeout(static_cast<uint32_t>(valueMs));
    return true;
}

int32_t Diag_FTM::GetTimeOut(int id)
{
    m_log.TextOut(LOG_FN, "DLIX_GetTimeOut( eTimeOutId = %d )", id);
    if (id < 0 || id >= TRUX_Timeout_Count) {
        m_log.TextOut(LOG_RET, "DLIX_GetTimeOut() -- Error, invalid ID.");
        return 0;
    }
    m_log.TextOut(LOG_RET, "DLIX_GetTimeOut( eTimeOutId = %d, iNewValue_ms = %d)", id, m_timeouts[id]);
    return m_timeouts[id];
}

void Diag_FTM::ConfigureCallBacks(void* data, DlixAsyncPacketCallback function)
{
    m_listener->SetAsyncCallback(function, data);
}

void Diag_FTM::ConfigureLibraryTextLogCallBack(void* data, DlixTextLogCallback function)
{
    m_log.SetCallback(function, data);
}

bool Diag_FTM::StartLogging(const char* fileName)
{
    m_log.TextOut(LOG_FN, "DLIX_StartLogging( sLogFile = %s)", fileName != nullptr ? fileName : "");
    m_log.SetFileName(fileName != nullptr ? fileName : "");
    m_log.SetMask(m_logFlags);
    m_log.SetLoggingOn(true);
    m_textLogActive = m_log.Start();
    return m_textLogActive;
}

bool Diag_FTM::StopLogging()
{
    m_log.TextOut(LOG_FN, "DLIX_StopLogging()");
    m_log.SetFileName("");
    m_log.Stop();
    m_textLogActive = false;
    return true;
}

bool Diag_FTM::StartDLF_Logging(const char* fileName, bool /*alwaysUsePcTime*/)
{
    if (fileName == nullptr || !m_log.Dlf().StartDLF(fileName))
        return false;
    m_log.Dlf().WriteHeader(6, 1, "432", "TRUX", "01/01/1970");
    return true;
}

bool Diag_FTM::StopDLF_Logging()
{
    m_log.Dlf().Close();
    return true;
}

void Diag_FTM::SetLogFlags(uint32_t flags)
{
    m_log.TextOut(LOG_FN, "DLIX_SetLogFlags(uiLogFlags=0x%04X)", flags);
    m_logFlags = flags;
    m_log.SetMask(flags);
}

bool Diag_FTM::SetCategoryEnable(uint16_t category, bool enable)
{
    return m_log.SetComponentEnable(category, enable);
}

bool Diag_FTM::LogText(uint32_t category, const char* text, bool echo)
{
    if (echo)
        std::cout << text << std::endl;
    m_log.TextOut(category, "%s", text);
    return true;
}

void Diag_FTM::LogCommandResult(bool ok, const char* name, const char* format, ...)
{
    if (m_batchMode)
        return;
    char args[1024];
    va_list list;
    va_start(list, format);
    std::vsnprintf(args, sizeof args, format, list);
    va_end(list);
    if (ok)
        m_log.TextOut(LOG_RET, "%s (%s)", name, args);
    else
        m_log.TextOut(LOG_ERR, "%s(%s) failed to a get response from VREK", name, args);
}

// ---------------------------------------------------------------------------
// Timers

uint32_t Diag_FTM::CreateTimer()
{
    const uint32_t id = ++g_timerCounter;
    m_timers.emplace_back(id, platform::NowMs());
    return id;
}

uint32_t Diag_FTM::EndTimer(uint32_t id)
{
    for (const auto& t : m_timers)
        if (t.first == id)
            return static_cast<uint32_t>(platform::NowMs() - t.second);
    return 0;
}

uint32_t Diag_FTM::GetTimerElapsed(uint32_t id)
{
    for (const auto& t : m_timers)
        if (t.first == id)
            return static_cast<uint32_t>(platform::NowMs() - t.second);
    m_log.TextOut(LOG_RET, " Timer handle not found: %d", static_cast<int>(id));
    return 0;
}

uint32_t Diag_FTM::LogTimerElapsed(uint32_t id, const char* prefix)
{
    const uint32_t elapsed = GetTimerElapsed(id);
    if (elapsed != 0 && prefix != nullptr)
        m_log.TextOut(LOG_RET, "%s%d", prefix, static_cast<int>(elapsed));
    return elapsed;
}

// ---------------------------------------------------------------------------
// TCP user transport

void Diag_FTM::SetTcpServerBindAddress(const std::string& address)
{
    std::lock_guard<std::mutex> lock(TcpClients().lock);
    TcpClients().bindAddress = address;
}

bool Diag_FTM::ConnectTcp(uint8_t role, const char* address, uint32_t addressLength, uint32_t timeoutMs, int32_t* errorCode)
{
    int32_t dummy = 0;
    int32_t& error = errorCode != nullptr ? *errorCode : dummy;
    CloseTcp();
    const std::string text = address != nullptr ? std::string(address, strnlen(address, addressLength)) : std::string();
    if (text.size() < 2) {
        error = 4;
        return false;
    }
    const std::vector<std::string> parts = SplitSkipEmpty(text, '|');
    if (parts.empty() || parts.size() > 2) {
        error = 5;
        return false;
    }
    const std::vector<std::string> hostPort = SplitSkipEmpty(parts[0], ':');
    int32_t port = 0;
    if (hostPort.empty() || hostPort.size() > 2 || !ParsePort(hostPort.back(), port)) {
        error = 5;
        return false;
    }
    if (role > 1) {
        error = 3;
        return false;
    }
    m_tcpPort = port;
    m_tcpHost = hostPort.size() == 2 ? hostPort[0] : std::string();
    m_tcpLaunchCommand = parts.size() == 2 ? parts[1] : std::string();

    if (!m_tcpLaunchCommand.empty()) {
        // Started with an argument vector, never through a shell.
        m_tcpLaunchProcess = std::make_unique<platform::ChildProcess>();
        if (!m_tcpLaunchProcess->Start(SplitCommandLine(m_tcpLaunchCommand))) {
            m_log.TextOut(LOG_ERR, "Launch command could not be started: %s (%s)", m_tcpLaunchCommand.c_str(),
                          m_tcpLaunchProcess->LastError().c_str());
            m_tcpLaunchProcess.reset();
        }
    }

    const int64_t timeout = timeoutMs;
    if (role == 0) {
        std::string bindHost = m_tcpHost;
        if (bindHost.empty()) {
            std::lock_guard<std::mutex> lock(TcpClients().lock);
            bindHost = TcpClients().bindAddress;
        }
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_port = htons(static_cast<uint16_t>(port));
        const int listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        const int one = 1;
        if (listener < 0 || inet_pton(AF_INET, bindHost.c_str(), &addr.sin_addr) != 1 ||
            setsockopt(listener, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one) != 0 ||
            ::bind(listener, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || ::listen(listener, SOMAXCONN) != 0) {
            if (listener >= 0)
                ::close(listener);
            error = 6;
            return false;
        }
        struct pollfd pfd{listener, POLLIN, 0};
        const int r = ::poll(&pfd, 1, static_cast<int>(timeout));
        if (r <= 0) {
            ::close(listener);
            error = r == 0 ? 7 : 6;
            return false;
        }
        const int accepted = ::accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
        ::close(listener);
        if (accepted < 0) {
            error = 6;
            return false;
        }
        SetNonBlocking(accepted);
        m_socket = accepted;
    } else {
        std::string host = m_tcpHost.empty() ? std::string("127.0.0.1") : m_tcpHost;
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_port = htons(static_cast<uint16_t>(port));
        if (inet_pton(AF_INET, host.c_str(), &addr.sin_addr) != 1) {
            addrinfo hints{};
            hints.ai_family = AF_INET;
            hints.ai_socktype = SOCK_STREAM;
            addrinfo* found = nullptr;
            if (getaddrinfo(host.c_str(), nullptr, &hints, &found) != 0 || found == nullptr) {
                m_log.TextOut(LOG_ERR, "Host could not be resolved: %s", host.c_str());
                return false;
            }
            addr.sin_addr = reinterpret_cast<sockaddr_in*>(found->ai_addr)->sin_addr;
            freeaddrinfo(found);
        }
        const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (fd < 0) {
            error = 6;
            return false;
        }
        SetNonBlocking(fd);
        if (::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
            if (errno != EINPROGRESS) {
                ::close(fd);
                return false;
            }
            struct pollfd pfd{fd, POLLOUT, 0};
            const int r = ::poll(&pfd, 1, static_cast<int>(timeout));
            if (r <= 0) {
                ::close(fd);
                error = r == 0 ? 7 : 6;
                return false;
            }
            int soError = 0;
            socklen_t len = sizeof soError;
            if (getsockopt(fd, SOL_SOCKET, SO_ERROR, &soError, &len) != 0 || soError != 0) {
                ::close(fd);
                return false;
            }
        }
        m_socket = fd;
    }
    m_tcpPeerClosed = false;
    {
        std::lock_guard<std::mutex> lock(TcpClients().lock);
        if (m_phoneHandle != nullptr)
            TcpClients().clients[m_phoneHandle] = this;
    }
    error = 0;
    return true;
}

void Diag_FTM::StopLaunchProcess()
{
    if (m_tcpLaunchProcess) {
        m_tcpLaunchProcess->Terminate(1000);  // ends and reaps the child
        m_tcpLaunchProcess.reset();
    }
}

int Diag_FTM::GetTcpLaunchPid() const
{
    return m_tcpLaunchProcess ? static_cast<int>(m_tcpLaunchProcess->Pid()) : -1;
}

bool Diag_FTM::CloseTcp()
{
    StopLaunchProcess();
    {
        std::lock_guard<std::mutex> lock(TcpClients().lock);
        for (auto it = TcpClients().clients.begin(); it != TcpClients().clients.end();) {
            if (it->second == this)
                it = TcpClients().clients.erase(it);
            else
                ++it;
        }
    }
    if (m_socket >= 0) {
        std::lock_guard<std::mutex> sendLock(m_tcpSendLock);
        std::lock_guard<std::mutex> receiveLock(m_tcpReceiveLock);
        ::close(m_socket.exchange(-1));
    }
    return true;
}

bool Diag_FTM::TcpSendAll(const uint8_t* data, uint32_t length, uint32_t* sent)
{
    uint32_t done = 0;
    const int64_t deadline = platform::NowMs() + kTcpSendTimeoutMs;
    const int fd = m_socket;
    while (done < length) {
        const ssize_t n = ::send(fd, data + done, length - done, MSG_NOSIGNAL | MSG_DONTWAIT);
        if (n > 0) {
            done += static_cast<uint32_t>(n);
            continue;
        }
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)) {
            const int64_t left = deadline - platform::NowMs();
            if (left <= 0)
                break;
            struct pollfd pfd{fd, POLLOUT, 0};
            ::poll(&pfd, 1, static_cast<int>(std::min<int64_t>(left, 100)));
            continue;
        }
        break;
    }
    if (sent != nullptr)
        *sent = done;
    return done == length;
}

int Diag_FTM::UserDefinedSend(void* handle, int, uint32_t length, const uint8_t* data, uint32_t* sent)
{
    Diag_FTM* client = FindTcpClient(handle);
    if (client == nullptr)
        return 1;
    if (client->m_socket < 0 || client->m_tcpPeerClosed) {
        client->m_log.TextOut(LOG_ERR, "Invalid Socket found.");
        return 1;
    }
    std::lock_guard<std::mutex> lock(client->m_tcpSendLock);
    if (!client->TcpSendAll(data, length, sent)) {
        client->m_log.TextOut(LOG_ERR, "UserDefinedSend() ERROR: num bytes returned from send() was less than actual size");
        return 1;
    }
    return 0;
}

int Diag_FTM::TcpReceive(uint32_t* size, uint8_t* buffer)
{
    std::lock_guard<std::mutex> lock(m_tcpReceiveLock);
    const int fd = m_socket;
    if (fd < 0) {
        *size = 0;
        return 1;
    }
    const ssize_t n = ::recv(fd, buffer, *size, MSG_DONTWAIT);
    if (n > 0) {
        *size = static_cast<uint32_t>(n);
        return 0;
    }
    *size = 0;
    if (n == 0) {
        // The peer closed the connection: a disconnect, not an empty read.
        if (!m_tcpPeerClosed.exchange(true))
            m_log.TextOut(LOG_ERR, "UserDefinedReceive() ERROR: the peer closed the connection");
        return 1;
    }
    if (errno == EAGAIN || errno == EWOULDBLOCK)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    return 0;
}

int Diag_FTM::UserDefinedReceive(void* handle, int, uint32_t* size, uint8_t* buffer)
{
    Diag_FTM* client = FindTcpClient(handle);
    if (client == nullptr)
        return 1;
    if (client->m_socket < 0 || client->m_tcpPeerClosed) {
        *size = 0;
        return 1;
    }
    return client->TcpReceive(size, buffer);
}
