#include "phonelib/diag/CSerialPort.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <map>
#include <poll.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include "phonelib/diag/DataLogFileHandler.h"
#include "platform/Clock.h"
#include "platform/ComPortMap.h"
#include "platform/ErrorReport.h"

namespace {

// The last open failure reported per COM port: a port that keeps failing the
// same way (a connection retrying) is reported once, until it opens.
struct OpenFailures {
    std::mutex lock;
    std::map<uint32_t, std::string> lastReported;
};

OpenFailures& ReportedFailures()
{
    static OpenFailures* failures = new OpenFailures;  // never destroyed (used during exit)
    return *failures;
}

speed_t BaudConstant(int rate)
{
    switch (rate) {
    case 9600: return B9600;
    case 19200: return B19200;
    case 38400: return B38400;
    case 57600: return B57600;
    case 115200: return B115200;
    case 230400: return B230400;
    case 460800: return B460800;
    case 921600: return B921600;
    default: return 0;
    }
}

const uint8_t kLoopbackFrame[14] = {0x7B, 0x00, 0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08, 0x09, 0x9D, 0x5F, 0x7E};

} // namespace

bool CSerialPort::SetDevicePath(uint16_t port, const std::string& path)
{
    platform::ComPortTable table = platform::CurrentComPortTable();
    table.devices[port] = path;
    return platform::ReplaceComPortTable(std::move(table));
}

bool CSerialPort::ClearDevicePaths()
{
    platform::ComPortTable table = platform::CurrentComPortTable();
    table.devices.clear();
    return platform::ReplaceComPortTable(std::move(table));
}

bool CSerialPort::SetDevicePattern(const std::string& pattern)
{
    platform::ComPortTable table = platform::CurrentComPortTable();
    table.pattern = pattern;
    return platform::ReplaceComPortTable(std::move(table));
}

std::string CSerialPort::DevicePath(uint16_t port)
{
    return platform::ComPortDevicePath(port);
}

std::vector<uint16_t> CSerialPort::ConfiguredPorts()
{
    return platform::ConfiguredComPorts();
}

CSerialPort::CSerialPort() = default;

CSerialPort::~CSerialPort()
{
    Close();
}

int CSerialPort::MapErrno(int err) const
{
    switch (err) {
    case 0: return SERIAL_OK;
    case ENOENT:
    case ENODEV:
    case ENXIO: return SERIAL_NO_SUCH_DEVICE;
    case EACCES:
    case EPERM:
    case EBUSY: return SERIAL_ACCESS_DENIED;
    case ENOMEM: return SERIAL_OUT_OF_MEMORY;
    default: return SERIAL_SYSTEM_ERROR;
    }
}

bool CSerialPort::OpenDevice(const std::string& path, int baud)
{
    const int fd = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        m_lastError = errno;
        // A terminal in exclusive use by another holder refuses the open.
        m_resultCode = m_lastError == EBUSY ? SERIAL_ACCESS_DENIED : SERIAL_NOT_OPENED;
        return false;
    }
    // The port is not shared: an advisory lock on the descriptor (released
    // at close and when the process dies) keeps other port objects and other
    // processes out; the terminal's exclusive mode (set below) also refuses
    // later opens by programs that take no lock.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        m_lastError = errno == EWOULDBLOCK ? EBUSY : errno;
        m_resultCode = m_lastError == EBUSY ? SERIAL_ACCESS_DENIED : SERIAL_NOT_OPENED;
        ::close(fd);
        return false;
    }
    struct termios tio;
    if (tcgetattr(fd, &tio) != 0) {
        m_lastError = errno;
        m_resultCode = SERIAL_STATE_NOT_ACCEPTED;
        ::close(fd);
        return false;
    }
    cfmakeraw(&tio);
    tio.c_cflag |= CLOCAL | CREAD;
    tio.c_cflag &= ~(CSTOPB | PARENB | CRTSCTS);
    tio.c_cflag = (tio.c_cflag & ~CSIZE) | CS8;
    tio.c_iflag &= ~(IXON | IXOFF | IXANY);
    tio.c_cc[VMIN] = 0;
    tio.c_cc[VTIME] = 0;
    cfsetispeed(&tio, BaudConstant(baud));
    cfsetospeed(&tio, BaudConstant(baud));
    if (tcsetattr(fd, TCSANOW, &tio) != 0) {
        m_lastError = errno;
        m_resultCode = SERIAL_STATE_NOT_ACCEPTED;
        ::close(fd);
        return false;
    }
    ::ioctl(fd, TIOCEXCL);
    m_fd = fd;
    m_baud = baud;
    return true;
}

int CSerialPort::Open(uint32_t port)
{
    if (port < 1 || port > 65535)
        return 0;
    Close();
    m_port = port;
    m_resultCode = SERIAL_OK;
    m_userDefined = false;
    const std::string path = DevicePath(static_cast<uint16_t>(port));
    // Only a terminal is opened: nothing is written into a file that a
    // mistyped entry happens to name.
    struct stat st;
    if (::stat(path.c_str(), &st) != 0) {
        m_lastError = errno;
        m_resultCode = SERIAL_NOT_OPENED;
        ReportOpenFailure(path, m_lastError == ENOENT ? "does not exist" : std::string("cannot be used: ") + std::strerror(m_lastError));
        return 0;
    }
    if (!S_ISCHR(st.st_mode)) {
        m_lastError = ENODEV;
        m_resultCode = SERIAL_NO_SUCH_DEVICE;
        ReportOpenFailure(path, "is not a character device");
        return 0;
    }
    if (!OpenDevice(path, 115200)) {
        ReportOpenFailure(path, m_resultCode == SERIAL_ACCESS_DENIED
                                    ? std::string("is in use by another connection or program")
                                    : std::string("cannot be opened: ") + std::strerror(m_lastError));
        return 0;
    }
    {
        std::lock_guard<std::mutex> lock(ReportedFailures().lock);
        ReportedFailures().lastReported.erase(port);
    }
    // RTS raised, DTR cleared; failures (pseudo-terminals) only noted.
    SetRts(true);
    SetDtr(false);
    m_resultCode = SERIAL_OK;
    if (!m_keepBuffersAtOpen)
        tcflush(m_fd, TCIOFLUSH);
    m_open = true;
    if (m_sendLoopbackAtOpen) {
        Send(kLoopbackFrame, sizeof kLoopbackFrame);
        Send(kLoopbackFrame, sizeof kLoopbackFrame);
    }
    return m_resultCode == SERIAL_OK ? 1 : 0;
}

void CSerialPort::ReportOpenFailure(const std::string& path, const std::string& why)
{
    const std::string text = "COM" + std::to_string(m_port) + ": the serial device \"" + path + "\" " + why;
    if (DataLogFileHandler* log = m_log)
        log->TextOut(LOG_ERR, "%s", text.c_str());
    {
        std::lock_guard<std::mutex> lock(ReportedFailures().lock);
        std::string& last = ReportedFailures().lastReported[m_port];
        if (last == text)
            return;
        last = text;
    }
    platform::ReportError(text);
}

int CSerialPort::OpenUserDefined(void* userValue, int portId, DlixUserSendFn send, DlixUserReceiveFn receive, DlixUserFlushFn flush)
{
    Close();
    m_userDefined = true;
    m_userValue = userValue;
    m_portId = portId;
    m_send = send;
    m_receive = receive;
    m_flush = flush;
    m_open = send != nullptr && receive != nullptr && flush != nullptr;
    return m_open ? 1 : 0;
}

bool CSerialPort::IsOpen() const
{
    return m_open;
}

int CSerialPort::Close()
{
    if (m_open) {
        m_open = false;
        const int fd = m_fd.exchange(-1);
        if (fd >= 0) {
            // A pseudo-terminal keeps its exclusive mode past the close.
            ::ioctl(fd, TIOCNXCL);
            ::close(fd);
        }
    }
    return 1;
}

bool CSerialPort::SetBaudRate(int rate)
{
    if (m_userDefined) {
        m_resultCode = SERIAL_NOT_IN_USER_MODE;
        return false;
    }
    const int fd = m_fd;
    if (fd < 0) {
        m_resultCode = SERIAL_NOT_OPENED;
        return false;
    }
    if (rate == -1)
        rate = m_baud;
    struct termios tio;
    if (tcgetattr(fd, &tio) != 0 || BaudConstant(rate) == 0) {
        m_lastError = errno;
        m_resultCode = SERIAL_STATE_NOT_ACCEPTED;
        return false;
    }
    cfsetispeed(&tio, BaudConstant(rate));
    cfsetospeed(&tio, BaudConstant(rate));
    if (tcsetattr(fd, TCSANOW, &tio) != 0) {
        m_lastError = errno;
        m_resultCode = MapErrno(errno);
        return false;
    }
    m_baud = rate;
    m_resultCode = SERIAL_OK;
    return true;
}

int CSerialPort::GetBaudRate(int& rate)
{
    rate = m_userDefined ? 0 : m_baud;
    return 1;
}

int CSerialPort::FlushPCBuffer()
{
    if (DataLogFileHandler* log = m_log)
        log->TextOut(LOG_FN_DEV, "CSerialPort::FlushPCBuffer()");
    if (m_userDefined) {
        if (m_flush != nullptr) {
            m_flush(m_userValue, m_portId);
            return 0;
        }
        return 1;
    }
    const int fd = m_fd;
    return (fd >= 0 && tcflush(fd, TCIFLUSH) == 0) ? 1 : 0;
}

void CSerialPort::SetLog(DataLogFileHandler* log)
{
    m_log = log;
}

uint32_t CSerialPort::Send(const uint8_t* data, uint32_t n)
{
    DataLogFileHandler* log = m_log;
    if (log != nullptr)
        log->TextOut(LOG_FN_DEV, "CSerialPort::Send(nbyte=%d)", static_cast<int>(n));
    uint32_t written = 0;
    if (m_userDefined) {
        if (m_send == nullptr) {
            written = 1;
        } else {
            uint32_t count = 0;
            written = m_send(m_userValue, m_portId, n, data, &count) != 0 ? 0 : count;
        }
    } else {
        std::lock_guard<std::mutex> lock(m_writeLock);
        const int fd = m_fd;
        const int64_t deadline = platform::NowMs() + m_writeTimeoutMs;
        bool timedOut = false;
        while (fd >= 0 && written < n) {
            const uint32_t chunk = std::min(n - written, m_writeChunk);
            const ssize_t w = ::write(fd, data + written, chunk);
            if (w > 0) {
                written += static_cast<uint32_t>(w);
                continue;
            }
            if (w < 0 && errno != EAGAIN && errno != EINTR) {
                m_lastError = errno;
                break;
            }
            const int64_t left = deadline - platform::NowMs();
            if (left <= 0) {
                timedOut = true;
                break;
            }
            struct pollfd pfd{fd, POLLOUT, 0};
            ::poll(&pfd, 1, static_cast<int>(std::min<int64_t>(left, 50)));
        }
        // A write that did not finish in time counts as not written at all:
        // the caller must not take a cut frame for a sent one.
        if (timedOut) {
            if (log != nullptr)
                log->TextOut(LOG_ERR, "CSerialPort::Send() write time-out (%d ms) after %d of %d bytes", m_writeTimeoutMs,
                             static_cast<int>(written), static_cast<int>(n));
            written = 0;
        }
    }
    if (log != nullptr)
        log->TextOut(LOG_RET_DEV, "CSerialPort::Send(bytes_sent=%d) ... OK", static_cast<int>(written));
    return written;
}

uint32_t CSerialPort::Receive(uint8_t* buffer, uint32_t n)
{
    uint32_t got = 0;
    if (m_userDefined) {
        if (m_receive == nullptr) {
            got = 1;
        } else {
            uint32_t count = n;
            got = m_receive(m_userValue, m_portId, &count, buffer) != 0 ? 0 : std::min(count, n);
        }
    } else {
        const int fd = m_fd;
        while (fd >= 0 && got < n) {
            const ssize_t r = ::read(fd, buffer + got, n - got);
            if (r > 0) {
                got += static_cast<uint32_t>(r);
                continue;
            }
            if (r < 0 && errno == EINTR)
                continue;
            break;  // input queue empty, or the device is gone
        }
    }
    DataLogFileHandler* log = m_log;
    if (got != 0 && log != nullptr)
        log->TextOut(LOG_RET_DEV, "CSerialPort::Receive(wRec=%d) ... OK", static_cast<int>(got));
    return got;
}

int CSerialPort::SetDtr(bool on)
{
    if (m_userDefined) {
        m_resultCode = SERIAL_NOT_IN_USER_MODE;
        return MapErrno(m_lastError);
    }
    int bits = TIOCM_DTR;
    const int fd = m_fd;
    if (fd < 0 || ioctl(fd, on ? TIOCMBIS : TIOCMBIC, &bits) != 0) {
        m_lastError = fd < 0 ? EBADF : errno;
        return MapErrno(m_lastError);
    }
    return 0;
}

int CSerialPort::SetRts(bool on)
{
    if (m_userDefined)
        return 1;
    int bits = TIOCM_RTS;
    const int fd = m_fd;
    if (fd < 0 || ioctl(fd, on ? TIOCMBIS : TIOCMBIC, &bits) != 0) {
        m_lastError = fd < 0 ? EBADF : errno;
        return MapErrno(m_lastError);
    }
    return 0;
}

bool CSerialPort::SetWriteTimeout(int ms)
{
    if (ms < 0)
        return false;
    m_writeTimeoutMs = ms;
    return true;
}

int CSerialPort::WaitDescriptor() const
{
    return m_userDefined ? m_userWaitFd : m_fd.load();
}
