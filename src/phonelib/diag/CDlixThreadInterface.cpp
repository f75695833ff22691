#include "phonelib/diag/CDlixThreadInterface.h"

#include <cerrno>
#include <chrono>
#include <cstdarg>
#include <cstring>
#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>
#include <vector>

#include "phonelib/diag/CDiagDeframer.h"
#include "phonelib/diag/CDlixEvents.h"
#include "phonelib/diag/CProtAHDLC.h"
#include "phonelib/diag/CSerialPort.h"
#include "phonelib/diag/DataLogFileHandler.h"
#include "phonelib/diag/DiagPacketQueue.h"
#include "platform/Clock.h"

namespace {
constexpr int kHandshakeMs = 1000;
constexpr int kPollSliceMs = 100;
} // namespace

CDlixThreadInterface::CDlixThreadInterface(CDlixEvents* events, DiagPacketQueue* responseQueue)
    : m_framer(new CProtAHDLC),
      m_port(new CSerialPort),
      m_deframer(new CDiagDeframer([this](const uint8_t* d, size_t n) { Deliver(d, n); })),
      m_readBuffer(new uint8_t[kReadBufferSize]),
      m_events(events),
      m_responseQueue(responseQueue)
{
    m_wakeFd = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
}

CDlixThreadInterface::~CDlixThreadInterface()
{
    StopThread();
    m_port->Close();
    if (m_wakeFd >= 0)
        ::close(m_wakeFd);
}

void CDlixThreadInterface::Log(uint32_t category, const char* format, ...)
{
    DataLogFileHandler* log = m_log;
    if (log == nullptr || !log->IsCategoryEnabled(category))
        return;
    va_list args;
    va_start(args, format);
    log->VTextOut(category, format, args);
    va_end(args);
}

void CDlixThreadInterface::LogHex(const char* format, const uint8_t* data, size_t n, bool request)
{
    DataLogFileHandler* log = m_log;
    if (log == nullptr || !log->IsCategoryEnabled(LOG_IO))
        return;
    std::string hex;
    if (request) {
        hex = PacketHexText(data, n);
    } else {
        const std::vector<uint8_t> safe = m_streamRedactor.Apply(data, n);
        hex = DataLogFileHandler::HexText(safe.data(), static_cast<long>(n));
    }
    log->TextOut(LOG_IO, format, static_cast<int>(n), hex.c_str());
}

void CDlixThreadInterface::SetLog(DataLogFileHandler* log)
{
    m_log = log;
    m_framer->SetLog(log);
    m_port->SetLog(log);
    std::lock_guard<std::mutex> lock(m_deframeLock);
    m_deframer->SetLog(log);
}

void CDlixThreadInterface::SetEventSink(CDlixEvents* events, DiagPacketQueue* responseQueue)
{
    m_events = events;
    m_responseQueue = responseQueue;
}

void CDlixThreadInterface::SetUserWaitDescriptor(int fd)
{
    m_port->SetUserWaitDescriptor(fd);
}

bool CDlixThreadInterface::SetReceiveTimeout(uint32_t ms)
{
    m_receiveTimeoutMs = ms;
    return true;
}

bool CDlixThreadInterface::SetWriteTimeout(uint32_t ms)
{
    return m_port->SetWriteTimeout(static_cast<int>(ms));
}

void CDlixThreadInterface::Deliver(const uint8_t* data, size_t n)
{
    if (m_events != nullptr)
        m_events->PostEvent(static_cast<uint32_t>(n), data, 0, 0, 0, 0);
}

void CDlixThreadInterface::Wake()
{
    if (m_wakeFd >= 0) {
        const uint64_t one = 1;
        [[maybe_unused]] ssize_t w = ::write(m_wakeFd, &one, sizeof one);
    }
    m_stateCv.notify_all();
}

void CDlixThreadInterface::Resume()
{
    {
        std::lock_guard<std::mutex> lock(m_stateLock);
        m_pauseRequest = false;
        m_paused = false;
    }
    Wake();
}

void CDlixThreadInterface::AttachUserDefined(void* userValue, int portId, DlixUserSendFn send, DlixUserReceiveFn receive,
                                             DlixUserFlushFn flush)
{
    m_port->OpenUserDefined(userValue, portId, send, receive, flush);
    m_framer->SetPort(m_port.get());
    m_framer->SetLog(m_log);
    m_userDefined = true;
    m_connected = true;
}

bool CDlixThreadInterface::Start(uint16_t port, void* userValue, int portId, DlixUserSendFn send, DlixUserReceiveFn receive,
                                 DlixUserFlushFn flush, int txHdlc, int /*rxHdlc*/)
{
    // The library frames what it sends when the transport does not.
    const int userMode = txHdlc ? 0 : 2;
    if (m_running) {
        // The receive thread must not read while the port is swapped.
        PauseThread();
        m_userDefined = false;
        if (send != nullptr) {
            AttachUserDefined(userValue, portId, send, receive, flush);
            m_framer->SetPacketMode(userMode);
        } else {
            m_connected = PortOpen();
        }
        if (m_connected)
            Resume();
        else
            PauseThread();
        return true;
    }
    m_userDefined = false;
    if (!m_connected) {
        m_portNumber = port;
        m_noPort = port == kNoPort;
        if (port == 0 || send != nullptr) {
            AttachUserDefined(userValue, portId, send, receive, flush);
            m_framer->SetPacketMode(userMode);
        } else {
            m_connected = PortOpen();
        }
    }
    m_stopRequest = false;
    m_running = true;
    m_thread = std::thread(&CDlixThreadInterface::ThreadMain, this);
    if (m_connected)
        Resume();
    else
        PauseThread();
    return true;
}

bool CDlixThreadInterface::PortOpen()
{
    Log(LOG_IO, "Port open request, first close port");
    PortClose();
    Log(LOG_IO, "Port open request, proceed with open");
    if (m_noPort) {
        m_connected = true;
        return true;
    }
    m_port->SetSendLoopbackAtOpen(m_sendLoopbackAtOpen);
    m_port->SetKeepBuffersAtOpen(m_keepBuffersAtOpen);
    m_port->SetLog(m_log);
    if (m_port->Open(m_portNumber) != 0) {
        m_framer->SetPort(m_port.get());
        m_framer->SetLog(m_log);
        m_connected = true;
        {
            std::lock_guard<std::mutex> lock(m_deframeLock);
            m_deframer->Reset();
        }
        if (m_running)
            Resume();
    } else {
        Log(LOG_IO, "Port open failed");
        m_connected = false;
    }
    return m_connected;
}

bool CDlixThreadInterface::PortClose()
{
    Log(LOG_IO, "Port close request.  Connected = %d, User Defined Transport = %d", m_connected ? 1 : 0, m_userDefined ? 1 : 0);
    if (!m_connected || m_userDefined) {
        Log(LOG_IO, "Port close was not issued because connected flag not set or user defined transport is being used");
        return true;
    }
    m_connected = false;
    PauseThread();
    if (!m_noPort)
        m_port->Close();
    return true;
}

bool CDlixThreadInterface::PauseThread()
{
    std::unique_lock<std::mutex> lock(m_stateLock);
    if (m_paused) {
        lock.unlock();
        Log(LOG_IO, "CDlixThreadInterface::PauseThread - thread is already paused");
        return true;
    }
    if (!m_running) {
        // No thread to acknowledge: the connection simply counts as paused.
        m_pauseRequest = true;
        m_paused = true;
        return true;
    }
    m_pauseRequest = true;
    m_paused = false;
    lock.unlock();
    Wake();
    lock.lock();
    const bool acked = m_stateCv.wait_for(lock, std::chrono::milliseconds(kHandshakeMs), [this] { return m_paused.load(); });
    lock.unlock();
    if (acked)
        Log(LOG_IO, "CDlixThreadInterface::PauseThread - Thread Pause event ack succeeded");
    else
        Log(LOG_IO, "CDlixThreadInterface::PauseThread - Thread Pause event ack failed due to timeout=%d ms", kHandshakeMs);
    return acked;
}

bool CDlixThreadInterface::StopThread()
{
    if (!m_running)
        return true;
    m_connected = false;
    {
        std::lock_guard<std::mutex> lock(m_stateLock);
        m_stopRequest = true;
    }
    Log(LOG_IO, "CDlixThreadInterface::StopThread - waiting for thread stop event");
    Wake();
    if (m_thread.joinable())
        m_thread.join();
    m_port->Close();
    m_running = false;
    {
        std::lock_guard<std::mutex> lock(m_stateLock);
        m_pauseRequest = false;
        m_paused = false;
    }
    Log(LOG_IO, "CDlixThreadInterface::StopThread - thread stop event was received");
    return true;
}

void CDlixThreadInterface::ThreadMain()
{
    bool pauseLogged = false;
    while (!m_stopRequest) {
        if (m_pauseRequest) {
            std::unique_lock<std::mutex> lock(m_stateLock);
            if (!m_paused) {
                if (!pauseLogged) {
                    pauseLogged = true;
                    lock.unlock();
                    Log(LOG_IO, "THREAD: Pause Detected, Pause ACK event set attempt");
                    lock.lock();
                }
                m_paused = true;
                m_stateCv.notify_all();
                lock.unlock();
                Log(LOG_IO, "THREAD: Pause ACK event set complete");
                lock.lock();
            }
            m_stateCv.wait_for(lock, std::chrono::milliseconds(kPollSliceMs),
                               [this] { return !m_pauseRequest || m_stopRequest; });
            continue;
        }
        pauseLogged = false;

        const int fd = m_port->WaitDescriptor();
        bool hangup = false;
        if (fd >= 0) {
            struct pollfd fds[2] = {{fd, POLLIN, 0}, {m_wakeFd, POLLIN, 0}};
            const int r = ::poll(fds, 2, kPollSliceMs);
            if (fds[1].revents & POLLIN) {
                uint64_t drained;
                [[maybe_unused]] ssize_t n = ::read(m_wakeFd, &drained, sizeof drained);
            }
            if (r <= 0 || (fds[0].revents & (POLLIN | POLLHUP | POLLERR)) == 0)
                continue;
            hangup = (fds[0].revents & (POLLHUP | POLLERR)) != 0;
        } else {
            // A caller's transport without a descriptor can only be polled.
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        if (m_pauseRequest || m_stopRequest)
            continue;

        uint32_t size = kReadBufferSize;
        if (!m_framer->Receive(m_readBuffer.get(), size, m_receiveTimeoutMs) || size == 0) {
            if (fd >= 0 || hangup)
                std::this_thread::sleep_for(std::chrono::milliseconds(5));  // peer gone: do not spin
            continue;
        }
        LogHex("THREAD READ (%d bytes): %s ", m_readBuffer.get(), size, false);
        std::lock_guard<std::mutex> lock(m_deframeLock);
        m_deframer->Feed(m_readBuffer.get(), size);
    }
    Log(LOG_IO, "THREAD: Stop thread request detected, setting stop ACK event");
}

void CDlixThreadInterface::SetReceiveMode(int mode)
{
    m_receiveMode = mode;
    m_framer->SetPacketMode(mode);
    std::lock_guard<std::mutex> lock(m_deframeLock);
    m_deframer->SetMode(mode);
}

bool CDlixThreadInterface::SetPacketMode(int mode)
{
    Log(LOG_IO, "RAW_DATA_FLAG = %s", mode != 0 ? "ON" : "OFF");
    SetReceiveMode(mode);
    return true;
}

bool CDlixThreadInterface::SwitchToDiagMode(int baudRateMask)
{
    // The switch reads the phone's answer from the port itself: the receive
    // thread is held meanwhile so that it does not take the answer away.
    const bool hold = m_running && !m_paused;
    if (hold)
        PauseThread();
    const bool ok = m_framer->Data2DM(baudRateMask) == 1;
    {
        std::lock_guard<std::mutex> lock(m_deframeLock);
        m_deframer->Reset();
    }
    if (hold && m_connected)
        Resume();
    return ok;
}

bool CDlixThreadInterface::SendSync(uint16_t requestSize, const uint8_t* request, uint16_t* responseSize, uint8_t* response,
                                    uint8_t expectedCode, uint32_t timeoutMs, uint32_t delayMs)
{
    if (m_responseQueue == nullptr)
        return false;
    bool result = false;
    LogHex("SEND (%d bytes):%s", request, requestSize, true);
    m_responseQueue->Clear();
    m_responseQueue->ResetSignal();
    const int64_t start = platform::NowMs();
    if (m_noPort) {
        Log(LOG_IO, "Send Sync skipped for NULL port");
        Log(LOG_IO, "CDlixThreadInterface::SendSync = result = %d", 0);
        return false;
    }
    if (m_receiveMode != 0 || m_framer->GetPacketMode() != 0) {
        Log(LOG_IO, "RAW_DATA_FLAG = %s", "OFF");
        SetReceiveMode(0);
    } else {
        Log(LOG_IO, "RAW_DATA_FLAG = %s", "OFF");
    }
    if (!m_framer->Send(request, requestSize, timeoutMs, false)) {
        Log(LOG_ERR, "Error. Send data failed.");
        PortClose();
        Log(LOG_IO, "CDlixThreadInterface::SendSync = result = %d", 0);
        return false;
    }
    Log(LOG_IO, "OK\t Timeout=%d", static_cast<int>(timeoutMs));
    Log(LOG_IO, "WRITE STACK TIME (ms):\t%d", static_cast<int>(platform::NowMs() - start));
    const int64_t readStart = platform::NowMs();
    if (delayMs != 0)
        platform::SleepMs(delayMs);
    const int64_t deadline = platform::NowMs() + timeoutMs;

    auto record = std::make_unique<DiagPacketRecord>();
    int itemId = 0;
    for (;;) {
        const int64_t left = deadline - platform::NowMs();
        if (m_responseQueue->IsEmpty())
            m_responseQueue->WaitSignal(left > 0 ? std::min<int64_t>(left, kPollSliceMs) : 0);
        bool found = false;
        while (!found && m_responseQueue->Pop(*record)) {
            const uint8_t code = record->length > 0 ? record->data[0] : 0;
            if (code == expectedCode || code == 20 || code == 21 || code == 24) {
                found = true;
            } else if (code == 19) {
                // A bad-command answer may belong to an earlier request; a
                // later queued packet is preferred.
                if (requestSize > 0 && request[0] != 32) {
                    std::this_thread::sleep_for(std::chrono::milliseconds(16));
                    if (!m_responseQueue->IsEmpty())
                        continue;
                }
                found = true;
            } else {
                Log(LOG_IO, "Queue Item ID:(%d) in Sync Queue: Received different response command byte (0x%X)than was requested (0x%X)",
                    itemId, code, requestSize > 0 ? request[0] : 0);
            }
            ++itemId;
        }
        if (found) {
            const uint16_t capacity = *responseSize;
            const uint16_t copy = std::min<uint16_t>(record->length, capacity);
            std::memcpy(response, record->data, copy);
            const uint16_t size = record->length >= 2 ? static_cast<uint16_t>(record->length - 2) : 0;
            *responseSize = std::min<uint16_t>(size, capacity);
            result = true;
            break;
        }
        if (platform::NowMs() >= deadline) {
            Log(LOG_ERR, "Request timed out");
            PortClose();
            break;
        }
    }
    if (result)
        Log(LOG_IO, "READ STACK TIME (ms):\t%d", static_cast<int>(platform::NowMs() - readStart));
    else
        Log(LOG_ERR, "Error. Send Sync Read failed.");
    Log(LOG_IO, "CDlixThreadInterface::SendSync = result = %d", result ? 1 : 0);
    return result;
}

bool CDlixThreadInterface::SendASync(uint16_t size, const uint8_t* bytes, uint32_t timeoutMs, bool leading)
{
    LogHex("SEND_ASYNC (%d bytes):%s", bytes, size, true);
    const int64_t start = platform::NowMs();
    const bool ok = m_framer->Send(bytes, size, timeoutMs, leading);
    Log(LOG_IO, "OK\t Timeout=%d", static_cast<int>(timeoutMs));
    Log(LOG_IO, "WRITE STACK TIME (ms):\t%d", static_cast<int>(platform::NowMs() - start));
    return ok;
}

bool CDlixThreadInterface::SendRAW(uint16_t size, const uint8_t* bytes, uint16_t* responseSize, uint8_t* response,
                                   uint32_t timeoutMs, uint32_t delayMs)
{
    if (m_responseQueue == nullptr)
        return false;
    {
        // Raw traffic is mostly AT text, whose leading 'A' is the code
        // command's byte: only a code of digits after it is masked.
        DataLogFileHandler* log = m_log;
        if (log != nullptr && log->IsCategoryEnabled(LOG_IO)) {
            SpcStreamRedactor redactor;
            const std::vector<uint8_t> safe = redactor.Apply(bytes, size);
            log->TextOut(LOG_IO, "SEND RAW (%d bytes):%s", static_cast<int>(size),
                         DataLogFileHandler::HexText(safe.data(), static_cast<long>(size)).c_str());
        }
    }
    m_responseQueue->Clear();
    m_responseQueue->ResetSignal();
    {
        std::lock_guard<std::mutex> lock(m_deframeLock);
        m_deframer->SetRawSend(true);
    }
    const int64_t sendStart = platform::NowMs();
    if (!m_framer->Send(bytes, size, timeoutMs, false)) {
        Log(LOG_ERR, "Error. Send data failed.");
        std::lock_guard<std::mutex> lock(m_deframeLock);
        m_deframer->SetRawSend(false);
        return false;
    }
    Log(LOG_IO, "OK\t Timeout=%d", static_cast<int>(timeoutMs));
    Log(LOG_IO, "WRITE STACK TIME (ms):\t%d", static_cast<int>(platform::NowMs() - sendStart));
    if (delayMs != 0)
        platform::SleepMs(delayMs);
    const int64_t start = platform::NowMs();
    auto record = std::make_unique<DiagPacketRecord>();
    bool ok = false;
    for (;;) {
        if (m_responseQueue->Pop(*record)) {
            const uint16_t capacity = *responseSize;
            const uint16_t copy = std::min<uint16_t>(record->length, capacity);
            std::memcpy(response, record->data, copy);
            *responseSize = copy;
            Log(LOG_IO, "READ STACK TIME (ms):\t%d", static_cast<int>(platform::NowMs() - start));
            ok = true;
            break;
        }
        const int64_t left = start + timeoutMs - platform::NowMs();
        if (left <= 0) {
            Log(LOG_ERR, "Error. Read failed.");
            break;
        }
        m_responseQueue->WaitSignal(std::min<int64_t>(left, kPollSliceMs));
    }
    std::lock_guard<std::mutex> lock(m_deframeLock);
    m_deframer->SetRawSend(false);
    return ok;
}
