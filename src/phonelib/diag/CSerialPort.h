#pragma once
// Byte-stream port of a direct phone connection: a serial device (termios on
// the device configured for the COM port number) or a caller-supplied
// transport (send/receive/flush functions).
#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

#include "phonelib/diag/DlixTypes.h"

class DataLogFileHandler;

// Result codes kept by the port (0 success).
enum : int {
    SERIAL_OK = 0,
    SERIAL_STATE_NOT_ACCEPTED = -191,
    SERIAL_BUFFER_SETUP_FAILED = -193,
    SERIAL_NOT_OPENED = -194,
    SERIAL_OUT_OF_MEMORY = -195,
    SERIAL_ACCESS_DENIED = -197,
    SERIAL_NO_SUCH_DEVICE = -198,
    SERIAL_SYSTEM_ERROR = -200,
    SERIAL_NOT_IN_USER_MODE = -99,
};

class CSerialPort {
public:
    CSerialPort();
    virtual ~CSerialPort();
    CSerialPort(const CSerialPort&) = delete;
    CSerialPort& operator=(const CSerialPort&) = delete;

    virtual int Open(uint32_t port);
    virtual int OpenUserDefined(void* userValue, int portId, DlixUserSendFn send, DlixUserReceiveFn receive, DlixUserFlushFn flush);
    virtual bool IsOpen() const;
    virtual int Close();
    virtual bool SetBaudRate(int rate);
    virtual int GetBaudRate(int& rate);
    virtual int FlushPCBuffer();
    virtual void SetLog(DataLogFileHandler* log);
    virtual uint32_t Send(const uint8_t* data, uint32_t n);
    virtual uint32_t Receive(uint8_t* buffer, uint32_t n);
    virtual int SetDtr(bool on);
    virtual int SetRts(bool on);
    virtual bool SetWriteTimeout(int ms);

    void SetSendLoopbackAtOpen(bool on) { m_sendLoopbackAtOpen = on; }
    void SetKeepBuffersAtOpen(bool on) { m_keepBuffersAtOpen = on; }
    int GetResultCode() const { return m_resultCode; }
    bool IsUserDefined() const { return m_userDefined; }

    // Descriptor that becomes readable when data arrive (-1: none known).
    // For a user-defined transport the owner may name one (a socket).
    void SetUserWaitDescriptor(int fd) { m_userWaitFd = fd; }
    int WaitDescriptor() const;

    // COM port number -> device path: the process-wide table of
    // platform/ComPortMap.h (explicit entries win; otherwise the pattern with
    // the number minus one, default "/dev/ttyUSB%d"). The setters change it
    // only until a front end has fixed it from the station's settings; they
    // return false after that.
    static bool SetDevicePath(uint16_t port, const std::string& path);
    static bool ClearDevicePaths();
    static bool SetDevicePattern(const std::string& pattern);
    static std::string DevicePath(uint16_t port);
    // The configured COM ports, ascending: the only ports ever probed.
    static std::vector<uint16_t> ConfiguredPorts();

private:
    bool OpenDevice(const std::string& path, int baud);
    void ReportOpenFailure(const std::string& path, const std::string& why);
    int MapErrno(int err) const;

    std::atomic<DataLogFileHandler*> m_log{nullptr};
    std::atomic<int> m_fd{-1};
    int m_userWaitFd = -1;
    int m_resultCode = 0;
    int m_lastError = 0;
    uint32_t m_port = 0;
    int m_baud = 115200;
    bool m_sendLoopbackAtOpen = false;
    bool m_keepBuffersAtOpen = false;
    std::atomic<bool> m_userDefined{false};
    void* m_userValue = nullptr;
    int m_portId = 0;
    DlixUserSendFn m_send = nullptr;
    DlixUserReceiveFn m_receive = nullptr;
    DlixUserFlushFn m_flush = nullptr;
    int m_writeTimeoutMs = 300;
    uint32_t m_writeChunk = 13315;
    std::atomic<bool> m_open{false};
    std::mutex m_writeLock;
};
