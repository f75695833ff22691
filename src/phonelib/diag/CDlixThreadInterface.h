#pragma once
// Direct-mode connection of one diag client: opens the serial port or
// attaches a user-defined transport, runs the receive thread that deframes
// the byte stream and posts each packet to the event notifier, and offers the
// synchronous, asynchronous and raw sends.
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <thread>

#include "phonelib/diag/DataLogFileHandler.h"
#include "phonelib/diag/DlixTypes.h"

class CDlixEvents;
class CDlixEventListener;
class CProtAHDLC;
class CSerialPort;
class CDiagDeframer;
class DataLogFileHandler;
class DiagPacketQueue;

class CDlixThreadInterface {
public:
    static constexpr uint16_t kNoPort = 0xFFFE;
    static constexpr size_t kReadBufferSize = 133120;

    CDlixThreadInterface(CDlixEvents* events = nullptr, DiagPacketQueue* responseQueue = nullptr);
    ~CDlixThreadInterface();
    CDlixThreadInterface(const CDlixThreadInterface&) = delete;
    CDlixThreadInterface& operator=(const CDlixThreadInterface&) = delete;

    bool Start(uint16_t port, void* userValue, int portId, DlixUserSendFn send, DlixUserReceiveFn receive,
               DlixUserFlushFn flush, int txHdlc, int rxHdlc);
    bool PortOpen();
    bool PortClose();
    bool PauseThread();
    bool StopThread();

    bool SendSync(uint16_t requestSize, const uint8_t* request, uint16_t* responseSize, uint8_t* response,
                  uint8_t expectedCode, uint32_t timeoutMs, uint32_t delayMs);
    bool SendASync(uint16_t size, const uint8_t* bytes, uint32_t timeoutMs, bool leading);
    bool SendRAW(uint16_t size, const uint8_t* bytes, uint16_t* responseSize, uint8_t* response, uint32_t timeoutMs,
                 uint32_t delayMs);

    bool SetPacketMode(int mode);
    int GetPacketMode() const { return m_receiveMode; }
    bool SwitchToDiagMode(int baudRateMask);
    void SetLog(DataLogFileHandler* log);
    void SetEventSink(CDlixEvents* events, DiagPacketQueue* responseQueue);
    bool SetReceiveTimeout(uint32_t ms);
    bool SetWriteTimeout(uint32_t ms);
    void SetSendLoopbackAtOpen(bool on) { m_sendLoopbackAtOpen = on; }
    void SetKeepBuffersAtOpen(bool on) { m_keepBuffersAtOpen = on; }

    bool IsConnected() const { return m_connected; }
    bool IsRunning() const { return m_running; }
    bool IsPaused() const { return m_paused; }
    // Descriptor the receive thread waits on for a user-defined transport.
    void SetUserWaitDescriptor(int fd);

private:
    void ThreadMain();
    void Resume();
    void Wake();
    void AttachUserDefined(void* userValue, int portId, DlixUserSendFn send, DlixUserReceiveFn receive, DlixUserFlushFn flush);
    void SetReceiveMode(int mode);
    void Deliver(const uint8_t* data, size_t n);
    void Log(uint32_t category, const char* format, ...) __attribute__((format(printf, 3, 4)));
    void LogHex(const char* format, const uint8_t* data, size_t n, bool request);

    std::atomic<bool> m_stopRequest{false};
    std::atomic<bool> m_pauseRequest{false};
    std::atomic<bool> m_paused{false};
    std::mutex m_stateLock;
    std::condition_variable m_stateCv;   // pause acknowledgement and resume
    std::thread m_thread;
    int m_wakeFd = -1;

    std::unique_ptr<CProtAHDLC> m_framer;
    std::unique_ptr<CSerialPort> m_port;
    std::unique_ptr<CDiagDeframer> m_deframer;
    std::mutex m_deframeLock;
    std::unique_ptr<uint8_t[]> m_readBuffer;

    CDlixEvents* m_events;
    DiagPacketQueue* m_responseQueue;
    std::atomic<bool> m_connected{false};
    uint16_t m_portNumber = 0;
    bool m_noPort = false;
    std::atomic<bool> m_running{false};
    std::atomic<DataLogFileHandler*> m_log{nullptr};
    std::atomic<int> m_receiveMode{0};
    std::atomic<uint32_t> m_receiveTimeoutMs{500};
    bool m_userDefined = false;
    bool m_sendLoopbackAtOpen = false;
    bool m_keepBuffersAtOpen = false;
    SpcStreamRedactor m_streamRedactor;  // receive thread only
};
