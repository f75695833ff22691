#include "equipment/CEquipCommTL_Serial.h"

#include "equipment/EquipCommTLSupport.h"
#include "platform/ComPortMap.h"
#include "repository/TextHelpers.h"

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <fcntl.h>
#include <mutex>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

namespace detail_CEquipCommTL_Serial {

std::mutex g_lock;
std::function<std::string(int)> g_resolver;

int64_t SteadyMs()
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

speed_t Speed(int baud)
{
    switch (baud) {
    case 1200: return B1200;
    case 2400: return B2400;
    case 4800: return B4800;
    case 9600: return B9600;
    case 19200: return B19200;
    case 38400: return B38400;
    case 57600: return B57600;
    case 115200: return B115200;
    case 230400: return B230400;
    default: return 0;
    }
}

} // namespace detail_CEquipCommTL_Serial

std::string ResolveComPortDevice(int port)
{
    {
        std::lock_guard<std::mutex> guard(detail_CEquipCommTL_Serial::g_lock);
        if (detail_CEquipCommTL_Serial::g_resolver)
            return detail_CEquipCommTL_Serial::g_resolver(port);
    }
    // The station's COM-port table (settings file), shared with the phone library.
    if (port < 1 || port > 65535) return std::string();
    return platform::ComPortDevicePath(static_cast<uint16_t>(port));
}

void SetComPortResolver(std::function<std::string(int)> resolver)
{
    std::lock_guard<std::mutex> guard(detail_CEquipCommTL_Serial::g_lock);
    detail_CEquipCommTL_Serial::g_resolver = std::move(resolver);
}

bool ParseComSettings(const std::string& text, SerialLineSettings& s)
{
    auto number = [](const std::string& v, int& out) {
        char* end = nullptr;
        const long n = std::strtol(v.c_str(), &end, 10);
        if (v.empty() || *end != '\0' || n <= 0)
            return false;
        out = static_cast<int>(n);
        return true;
    };
    if (text.find('=') == std::string::npos) {
        // "9600,n,8,1"
        const std::vector<std::string> parts = SplitString(text, ',');
        if (parts.empty() || !number(parts[0], s.baud))
            return false;
        if (parts.size() > 1)
            s.parity = static_cast<char>(std::toupper(static_cast<unsigned char>(parts[1][0])));
        if (parts.size() > 2 && !number(parts[2], s.dataBits))
            return false;
        if (parts.size() > 3 && !number(parts[3], s.stopBits))
            return false;
    } else {
        for (const std::string& token : SplitStringAtAny(text, " \t")) {
            const size_t eq = token.find('=');
            if (eq == std::string::npos)
                return false;
            std::string key = token.substr(0, eq);
            for (char& c : key)
                c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            const std::string value = token.substr(eq + 1);
            if (key == "baud") {
                if (!number(value, s.baud))
                    return false;
            } else if (key == "parity") {
                if (value.empty())
                    return false;
                s.parity = static_cast<char>(std::toupper(static_cast<unsigned char>(value[0])));
            } else if (key == "data") {
                if (!number(value, s.dataBits))
                    return false;
            } else if (key == "stop") {
                if (!number(value, s.stopBits))
                    return false;
            }
        }
    }
    return detail_CEquipCommTL_Serial::Speed(s.baud) != 0 && s.dataBits >= 5 && s.dataBits <= 8 &&
           (s.stopBits == 1 || s.stopBits == 2) &&
           std::string("NOEMS").find(s.parity) != std::string::npos;
}

CEquipCommTL_Serial::CEquipCommTL_Serial(int port, const std::string& settings)
    : port_(port), label_("COM" + std::to_string(port))
{
    const std::string device = ResolveComPortDevice(port);
    fd_ = ::open(device.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC | O_NONBLOCK);
    if (fd_ < 0) {
        lastError_ = errno;
        return;
    }
    termios tio{};
    if (::tcgetattr(fd_, &tio) == 0) {
        ::cfmakeraw(&tio);
        tio.c_cflag |= CLOCAL | CREAD;
        SerialLineSettings line;
        if (!settings.empty() && ParseComSettings(settings, line)) {
            const speed_t sp = detail_CEquipCommTL_Serial::Speed(line.baud);
            ::cfsetispeed(&tio, sp);
            ::cfsetospeed(&tio, sp);
            baud_ = line.baud;
            tio.c_cflag &= ~(CSIZE | PARENB | PARODD | CSTOPB);
            tio.c_cflag |= line.dataBits == 5 ? CS5 : line.dataBits == 6 ? CS6 : line.dataBits == 7 ? CS7 : CS8;
            if (line.parity == 'E')
                tio.c_cflag |= PARENB;
            else if (line.parity == 'O')
                tio.c_cflag |= PARENB | PARODD;
            if (line.stopBits == 2)
                tio.c_cflag |= CSTOPB;
        } else {
            const speed_t sp = ::cfgetospeed(&tio);
            baud_ = sp == B115200 ? 115200 : sp == B57600 ? 57600 : sp == B38400 ? 38400 : sp == B19200 ? 19200 : 9600;
        }
        ::tcsetattr(fd_, TCSANOW, &tio);
    }
    lastError_ = 0;
}

CEquipCommTL_Serial::~CEquipCommTL_Serial()
{
    if (fd_ >= 0)
        ::close(fd_);
}

bool CEquipCommTL_Serial::SendBytes(const char* data, size_t count)
{
    if (fd_ < 0)
        return false;
    // The bytes' time at the line rate (10 bits a character) plus the write
    // constant.
    const int64_t budget = static_cast<int64_t>(count) * 10 * 1000 / (baud_ > 0 ? baud_ : 9600) + kWriteConstantMs;
    const int64_t deadline = detail_CEquipCommTL_Serial::SteadyMs() + budget;
    size_t sent = 0;
    while (sent < count) {
        const ssize_t n = ::write(fd_, data + sent, count - sent);
        if (n > 0) {
            sent += static_cast<size_t>(n);
            continue;
        }
        if (n < 0 && errno != EAGAIN && errno != EINTR) {
            lastError_ = errno;
            return false;
        }
        const int64_t left = deadline - detail_CEquipCommTL_Serial::SteadyMs();
        if (left <= 0) {
            lastError_ = ETIMEDOUT;
            return false;
        }
        pollfd p{fd_, POLLOUT, 0};
        ::poll(&p, 1, static_cast<int>(left));
    }
    lastError_ = 0;
    return true;
}

int CEquipCommTL_Serial::ReadByte(char& byte, int64_t waitMs)
{
    const int64_t deadline = detail_CEquipCommTL_Serial::SteadyMs() + waitMs;
    for (;;) {
        const ssize_t n = ::read(fd_, &byte, 1);
        if (n == 1) {
            lastError_ = 0;
            return 1;
        }
        if (n < 0 && errno != EAGAIN && errno != EINTR) {
            lastError_ = errno;
            return -1;
        }
        const int64_t left = deadline - detail_CEquipCommTL_Serial::SteadyMs();
        if (left <= 0) {
            lastError_ = ETIMEDOUT;
            return 0;
        }
        pollfd p{fd_, POLLIN, 0};
        if (::poll(&p, 1, static_cast<int>(left)) > 0 && (p.revents & (POLLHUP | POLLERR)) && !(p.revents & POLLIN)) {
            // The other end went away: nothing more will come.
            lastError_ = EIO;
            return -1;
        }
    }
}

bool CEquipCommTL_Serial::Write(const char* data, size_t count)
{
    if (count < 1)
        return true;
    const bool ok = SendBytes(data, count);
    EquipCommTLSupport::LogPoint(label_ + ";" + EquipCommTLSupport::HexPreview(data, count, count),
                                 EquipCommTLSupport::kWriteCategory);
    return ok;
}

bool CEquipCommTL_Serial::WriteString(const std::string& text)
{
    if (fd_ < 0)
        return false;
    const std::string line = text + '\r';
    const bool ok = SendBytes(line.data(), line.size());
    EquipCommTLSupport::LogPoint(label_ + ";" + text, EquipCommTLSupport::kWriteCategory);
    return ok;
}

bool CEquipCommTL_Serial::ReadString(std::string& reply)
{
    reply.clear();
    if (fd_ < 0)
        return false;
    bool ok = false;
    for (;;) {
        char c = 0;
        if (ReadByte(c, timeoutMs_) != 1) {
            ok = false;
            break;
        }
        ok = true;
        if (c == '\r')
            break;
        if (c != '\n')
            reply += c;
    }
    EquipCommTLSupport::LogPoint(label_ + ";" + reply, EquipCommTLSupport::kReadCategory);
    return ok;
}

bool CEquipCommTL_Serial::ReadBinary(char* buffer, size_t size, size_t& count)
{
    if (fd_ < 0)
        return false;
    SetTimeout(10.0);
    int64_t elapsed = 0;
    bool ok = false;
    while (count < size) {
        const int64_t start = detail_CEquipCommTL_Serial::SteadyMs();
        ok = ReadByte(buffer[count], timeoutMs_ - elapsed) == 1;
        elapsed += detail_CEquipCommTL_Serial::SteadyMs() - start;
        ++count;
        if (elapsed >= timeoutMs_)
            break;
    }
    EquipCommTLSupport::LogPoint(label_ + ";" + EquipCommTLSupport::HexPreview(buffer, count < size ? count : size, size),
                                 EquipCommTLSupport::kReadCategory);
    return ok;
}

void CEquipCommTL_Serial::Query(const std::string& command, std::string& reply)
{
    EquipCommTLSupport::CannedOrWriteRead(*this, command, reply);
}

bool CEquipCommTL_Serial::SetTimeout(double seconds)
{
    timeoutMs_ = seconds > 0 ? static_cast<int>(seconds * 1000.0) : 0;
    return true;
}
