#include "pirn/CPIRNInterface.h"

#include "base/CApplicationException.h"
#include "platform/Clock.h"
#include "platform/PathMap.h"
#include "platform/Process.h"
#include "repository/IGlobalRepository.h"
#include "repository/TextHelpers.h"

#include <arpa/inet.h>
#include <cerrno>
#include <chrono>
#include <fcntl.h>
#include <filesystem>
#include <memory>
#include <mutex>
#include <netinet/in.h>
#include <poll.h>
#include <sstream>
#include <sys/socket.h>
#include <unistd.h>

namespace detail_CPIRNInterface {

constexpr size_t kMaxReply = 1024;
constexpr int kDefaultPort = 6537;

std::unique_ptr<CPIRNInterface>& Holder()
{
    static std::unique_ptr<CPIRNInterface> holder;
    return holder;
}

std::mutex& HolderMutex()
{
    static std::mutex mutex;
    return mutex;
}

// Closes the socket when the exchange ends, in every case.
struct SocketGuard {
    int fd = -1;
    ~SocketGuard()
    {
        if (fd >= 0)
            ::close(fd);
    }
};

// Socket bounds run on the real steady clock (a test clock never moves by
// itself, so it could not end a wait for a silent peer).
int64_t SteadyMs()
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// Milliseconds left of a bound that began at `startMs`; 0 when it has passed.
int Remaining(int64_t startMs, int boundMs)
{
    const int64_t left = static_cast<int64_t>(boundMs) - (SteadyMs() - startMs);
    return left > 0 ? static_cast<int>(left) : 0;
}

bool WaitFor(int fd, short events, int timeoutMs)
{
    pollfd p{fd, events, 0};
    for (;;) {
        const int rc = ::poll(&p, 1, timeoutMs);
        if (rc < 0 && errno == EINTR)
            continue;
        return rc > 0;
    }
}

bool Connect(int fd, int port, int timeoutMs)
{
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(static_cast<uint16_t>(port));
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::connect(fd, reinterpret_cast<const sockaddr*>(&addr), sizeof addr) == 0)
        return true;
    if (errno != EINPROGRESS)
        return false;
    if (!WaitFor(fd, POLLOUT, timeoutMs))
        return false;
    int error = 0;
    socklen_t length = sizeof error;
    return ::getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &length) == 0 && error == 0;
}

std::string RemoveLineEnds(const std::string& text)
{
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
            ++i;
            continue;
        }
        out += text[i];
    }
    return out;
}


} // namespace detail_CPIRNInterface

CPIRNInterface& CPIRNInterface::Instance()
{
    std::lock_guard<std::mutex> lock(detail_CPIRNInterface::HolderMutex());
    auto& holder = detail_CPIRNInterface::Holder();
    if (!holder) {
        Options options;
        IGlobalRepository* repo = GetGlobalRepository();
        if (repo->HasKey("PIRNAppPort"))
            options.port = static_cast<int>(repo->GetInt("PIRNAppPort"));
        else
            options.port = detail_CPIRNInterface::kDefaultPort;
        holder = std::make_unique<CPIRNInterface>(options);
    }
    return *holder;
}

void CPIRNInterface::ReleaseInstance()
{
    std::lock_guard<std::mutex> lock(detail_CPIRNInterface::HolderMutex());
    detail_CPIRNInterface::Holder().reset();
}

CPIRNInterface* GetPIRNInterface() { return &CPIRNInterface::Instance(); }

CPIRNInterface::CPIRNInterface(const Options& options) : options_(options) {}

CPIRNInterface::~CPIRNInterface() = default;

bool CPIRNInterface::SendCommand(const std::string& command, std::string& reply)
{
    using namespace detail_CPIRNInterface;
    reply.clear();
    SocketGuard sock;
    sock.fd = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (sock.fd < 0)
        return false;
    if (!Connect(sock.fd, options_.port, options_.connectTimeoutMs))
        return false;

    const std::string line = command + "\r\n";
    const int64_t start = SteadyMs();
    size_t sent = 0;
    while (sent < line.size()) {
        const ssize_t n = ::send(sock.fd, line.data() + sent, line.size() - sent, MSG_NOSIGNAL);
        if (n > 0) {
            sent += static_cast<size_t>(n);
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK) &&
            WaitFor(sock.fd, POLLOUT, Remaining(start, options_.replyTimeoutMs)))
            continue;
        return false;
    }

    std::string received;
    char buffer[kMaxReply];
    while (received.size() < kMaxReply && received.find("\r\n") == std::string::npos) {
        const int left = Remaining(start, options_.replyTimeoutMs);
        if (left == 0 || !WaitFor(sock.fd, POLLIN, left))
            return false;  // no complete reply in time
        const ssize_t n = ::recv(sock.fd, buffer, kMaxReply - received.size(), 0);
        if (n < 0 && (errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK))
            continue;
        if (n < 0)
            return false;
        if (n == 0)
            break;  // the application closed the connection
        received.append(buffer, static_cast<size_t>(n));
    }
    if (received.empty())
        return false;
    // The reply is the first line; anything after its "\r\n" is not read.
    const size_t end = received.find("\r\n");
    if (end != std::string::npos)
        received.resize(end);
    reply = RemoveLineEnds(received);
    return true;
}

bool CPIRNInterface::SendWithVerdict(const std::string& command)
{
    std::string reply;
    if (!SendCommand(command, reply))
        return false;
    return ToLowerAscii(reply) == "no error";
}

bool CPIRNInterface::SetPhonePower(bool on) { return SendWithVerdict(on ? "SetPhonePower(ON)" : "SetPhonePower(OFF)"); }

bool CPIRNInterface::SetUSBConnection(bool on)
{
    return SendWithVerdict(on ? "SetUSBConnection(ON)" : "SetUSBConnection(OFF)");
}

bool CPIRNInterface::SetPhoneVoltage(double volts)
{
    std::ostringstream text;
    text.imbue(std::locale::classic());
    text << "SetPhoneVoltage(" << volts << ")";
    return SendWithVerdict(text.str());
}

bool CPIRNInterface::GetPIRNVersion(std::string& version)
{
    std::string reply;
    if (!SendCommand("GetPIRNVersion()", reply) || reply.empty())
        return false;
    version = reply;
    return true;
}

void CPIRNInterface::StartPIRN()
{
    std::string version;
    if (GetPIRNVersion(version))
        return;

    IGlobalRepository* repo = GetGlobalRepository();
    if (!repo->HasKey("PIRNAppPathAndName"))
        throw CApplicationException(
            "GENERAL_EXCEPTION",
            "CPIRNInterface::StartPIRN - PIRN application needs to be started. Either start the application yourself "
            "or provide information for StringItems ConfigItem name = \"PIRNAppPathAndName\" value = \"[the exact "
            "path including app name]\". Example: C:\\Program Files\\Pirn_v6_00\\harvane.exe");
    const std::string path = repo->GetString("PIRNAppPathAndName");
    const std::filesystem::path program = platform::MapPath(path);
    std::error_code ec;
    if (path.empty() || !std::filesystem::is_regular_file(program, ec))
        throw CApplicationException("GENERAL_EXCEPTION",
                                    "CPIRNInterface::StartPIRN - Could not start PIRN application. StringItems "
                                    "ConfigItem name = \"PIRNAppPathAndName\" value = \"" +
                                        path +
                                        "\". Ensure that exact path including the app name is given or check that "
                                        "the application exists.");
    try {
        // The application keeps running after this call; its start result is
        // not a verdict (the version query below is).
        (void)platform::StartDetached("\"" + program.string() + "\"", -1, -1);
    } catch (...) {
        throw CApplicationException("GENERAL_EXCEPTION",
                                    "CPIRNInterface::StartPIRN - Attempted to start PIRN application but failed for "
                                    "unknown reasons. StringItems ConfigItem name = \"PIRNAppPathAndName\" value = \"" +
                                        path + "\"");
    }
    if (!repo->HasKey("PIRNAppStartTOSec"))
        throw CApplicationException("GENERAL_EXCEPTION",
                                    "CPIRNInterface::StartPIRN - General config is missing a necessary item. LongItems "
                                    "ConfigItem name = \"PIRNAppStartTOSec\" value = \"60\"");
    const long timeoutSec = repo->GetInt("PIRNAppStartTOSec");
    if (timeoutSec < 1)
        throw CApplicationException("GENERAL_EXCEPTION",
                                    "CPIRNInterface::StartPIRN - Invalid time out value. Must be greater than 0. "
                                    "LongItems ConfigItem name = \"PIRNAppStartTOSec\" value = \"" +
                                        std::to_string(timeoutSec) + "\"");
    const int64_t start = platform::NowMs();
    for (;;) {
        platform::SleepMs(1000);
        if (GetPIRNVersion(version))
            return;
        if ((platform::NowMs() - start) / 1000 >= timeoutSec)
            throw CApplicationException("GENERAL_EXCEPTION",
                                        "CPIRNInterface::StartPIRN - Time out occurred while trying to start PIRN app "
                                        "\"" +
                                            path +
                                            "\". Try longer time out for LongItems ConfigItem name = "
                                            "\"PIRNAppStartTOSec\" value = \"" +
                                            std::to_string(timeoutSec) + "\"");
    }
}
