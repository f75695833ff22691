#include "equipment/CVxi11Client.h"

#include "base/CApplicationException.h"
#include "logging/streams/CUIManagerV1_0.h"
#include "platform/Clock.h"

#include <atomic>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace detail_CVxi11Client {

std::atomic<int> g_replyMarginMs{2000};

// Waits until the socket is ready for `events` or the deadline passes.
bool WaitReady(int fd, short events, int64_t deadline)
{
    for (;;) {
        const int64_t left = deadline - platform::NowMs();
        if (left <= 0)
            return false;
        pollfd p{fd, events, 0};
        const int r = ::poll(&p, 1, static_cast<int>(left > 60000 ? 60000 : left));
        if (r > 0)
            return true;
        if (r < 0 && errno != EINTR)
            return false;
    }
}

} // namespace detail_CVxi11Client

CVxi11Client::CVxi11Client(int portmapperPort) : portmapperPort_(portmapperPort) {}

CVxi11Client::~CVxi11Client()
{
    CloseSocket(coreSocket_);
    CloseSocket(abortSocket_);
}

void CVxi11Client::SetReplyMarginMs(int ms) { detail_CVxi11Client::g_replyMarginMs = ms; }
int CVxi11Client::ReplyMarginMs() { return detail_CVxi11Client::g_replyMarginMs; }

void CVxi11Client::PutWord(std::string& out, uint32_t word)
{
    const char b[4] = {static_cast<char>(word >> 24), static_cast<char>(word >> 16), static_cast<char>(word >> 8),
                       static_cast<char>(word)};
    out.append(b, 4);
}

uint32_t CVxi11Client::GetWord(const char* p)
{
    const auto* u = reinterpret_cast<const unsigned char*>(p);
    return (uint32_t(u[0]) << 24) | (uint32_t(u[1]) << 16) | (uint32_t(u[2]) << 8) | uint32_t(u[3]);
}

void CVxi11Client::PutText(std::string& out, const char* data, size_t count)
{
    PutWord(out, static_cast<uint32_t>(count));
    out.append(data, count);
    out += '\n';
    const size_t words = count / 4 + 1;
    out.append(words * 4 - count - 1, '\0');
}

std::string CVxi11Client::BuildCall(uint32_t xid, uint32_t program, uint32_t version, uint32_t procedure,
                                    const std::string& args)
{
    std::string msg;
    msg.reserve(44 + args.size());
    PutWord(msg, 0x80000000u | static_cast<uint32_t>(40 + args.size()));
    PutWord(msg, xid);
    PutWord(msg, 0);  // call
    PutWord(msg, 2);  // RPC version
    PutWord(msg, program);
    PutWord(msg, version);
    PutWord(msg, procedure);
    for (int i = 0; i < 4; ++i)
        PutWord(msg, 0);  // credential and verifier: none
    msg += args;
    return msg;
}

CVxi11Client::ReplyReader::ReplyReader(uint32_t expectedXid, size_t resultBytes)
    : xid_(expectedXid), limit_(resultBytes)
{
}

void CVxi11Client::Error(const std::string& text) { GetUIManager()->WriteError(text, true); }

void CVxi11Client::CloseSocket(int& fd)
{
    if (fd >= 0)
        ::close(fd);
    fd = -1;
}

void CVxi11Client::DropLink()
{
    CloseSocket(coreSocket_);
    CloseSocket(abortSocket_);
    linkId_ = 0;
    maxMessage_ = kMaxMessage;
}

int CVxi11Client::Connect(const std::string& host, int port)
{
    addrinfo hints{};
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_protocol = IPPROTO_TCP;
    addrinfo* list = nullptr;
    const std::string service = std::to_string(port);
    const int rc = ::getaddrinfo(host.c_str(), service.c_str(), &hints, &list);
    if (rc != 0) {
        Error("TCP/IP Error: getaddrinfo returned " + std::to_string(rc));
        return -1;
    }
    if (!list) {
        Error("TCP/IP Error: Unable to resolve interface.");
        return -1;
    }
    if (list->ai_next) {
        ::freeaddrinfo(list);
        Error("TCP/IP Error: More than one socket found.");
        return -1;
    }
    int fd = ::socket(list->ai_family, list->ai_socktype | SOCK_CLOEXEC, list->ai_protocol);
    if (fd < 0) {
        ::freeaddrinfo(list);
        Error("TCP/IP Error: Socket Error.");
        return -1;
    }
    char numeric[NI_MAXHOST];
    if (::getnameinfo(list->ai_addr, list->ai_addrlen, numeric, sizeof numeric, nullptr, 0, NI_NUMERICHOST) != 0) {
        ::freeaddrinfo(list);
        ::close(fd);
        Error("TCP/IP Error: getnameinfo failed.");
        return -1;
    }
    // Connect without blocking longer than the reply margin.
    const int flags = ::fcntl(fd, F_GETFL);
    ::fcntl(fd, F_SETFL, flags | O_NONBLOCK);
    int r = ::connect(fd, list->ai_addr, list->ai_addrlen);
    ::freeaddrinfo(list);
    if (r != 0 && errno == EINPROGRESS) {
        r = -1;
        if (detail_CVxi11Client::WaitReady(fd, POLLOUT, platform::NowMs() + ReplyMarginMs())) {
            int err = 0;
            socklen_t len = sizeof err;
            if (::getsockopt(fd, SOL_SOCKET, SO_ERROR, &err, &len) == 0 && err == 0)
                r = 0;
        }
    }
    if (r != 0) {
        ::close(fd);
        Error("TCP/IP Error: connect failed.");
        return -1;
    }
    const int one = 1;
    ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    return fd;
}

int CVxi11Client::SendCall(uint32_t program, uint32_t procedure, uint32_t version, int socket, const std::string& args)
{
    if (44 + args.size() > maxMessage_) {
        Error("TCP/IP Error: RPC send packet too large");
        return kNothingSent;
    }
    const std::string msg = BuildCall(xid_, program, version, procedure, args);
    const int64_t deadline = platform::NowMs() + ReplyMarginMs();
    size_t sent = 0;
    while (sent < msg.size()) {
        const ssize_t n = ::send(socket, msg.data() + sent, msg.size() - sent, MSG_NOSIGNAL | MSG_DONTWAIT);
        if (n > 0) {
            sent += static_cast<size_t>(n);
            continue;
        }
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR) &&
            detail_CVxi11Client::WaitReady(socket, POLLOUT, deadline))
            continue;
        if (sent == 0 && n < 0)
            return -1;
        Error("TCP/IP Error: send failed - only sent " + std::to_string(sent) + " out of " +
              std::to_string(msg.size()) + "bytes");
        return -1;
    }
    return 0;
}

int CVxi11Client::ReceiveReply(int socket, size_t resultBytes, std::string& results, int timeoutMs)
{
    if (28 + resultBytes > kMaxMessage) {
        Error("TCP/IP Error: RPC reply packet too large");
        return -1;
    }
    const int64_t deadline = platform::NowMs() + timeoutMs;
    auto take = [&](char* buffer, size_t n) -> long {
        for (;;) {
            if (!detail_CVxi11Client::WaitReady(socket, POLLIN, deadline))
                return -1;
            const ssize_t r = ::recv(socket, buffer, n, MSG_DONTWAIT);
            if (r >= 0)
                return static_cast<long>(r);
            if (errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR)
                return -1;
        }
    };
    ReplyReader reader(xid_, resultBytes);
    std::string error;
    if (reader.Read(take, results, error) != 0) {
        Error(error);
        return -1;
    }
    ++xid_;
    return 0;
}

int CVxi11Client::GetPort(const std::string& host, uint32_t program, uint32_t version, uint32_t protocol)
{
    int fd = Connect(host, portmapperPort_);
    if (fd < 0)
        return 0;
    std::string args;
    PutWord(args, program);
    PutWord(args, version);
    PutWord(args, protocol);
    PutWord(args, 0);
    std::string results;
    int port = 0;
    if (SendCall(kPortmapProgram, 3, 2, fd, args) == 0 &&
        ReceiveReply(fd, 4, results, ReplyMarginMs()) == 0 && results.size() >= 4)
        port = static_cast<int>(GetWord(results.data()));
    CloseSocket(fd);
    return port;
}

CVxi11Client::Result CVxi11Client::CreateLink(uint32_t clientId, int32_t lockDevice, uint32_t lockTimeout,
                                              const std::string& host, int instrument)
{
    Result result;
    if (linkId_ != 0) {
        Error("Error attempting to create NIP link: Link already established");
        result.error = kConnectError;
        return result;
    }
    if (instrument < 0) {
        // No device name for a negative instrument number.
        result.error = kParameterError;
        return result;
    }
    corePort_ = GetPort(host, kCoreProgram, 1, 6);
    if (corePort_ == 0) {
        result.error = kConnectError;
        return result;
    }
    coreSocket_ = Connect(host, corePort_);
    if (coreSocket_ < 0) {
        result.error = kConnectError;
        return result;
    }
    const std::string device = "INST" + std::to_string(instrument);
    std::string args;
    PutWord(args, clientId);
    PutWord(args, static_cast<uint32_t>(lockDevice));
    PutWord(args, lockTimeout);
    PutText(args, device.data(), device.size());
    std::string results;
    if (SendCall(kCoreProgram, 10, 1, coreSocket_, args) != 0 ||
        ReceiveReply(coreSocket_, 16, results, ReplyMarginMs()) != 0 || results.size() < 16) {
        DropLink();
        result.error = kIoError;
        return result;
    }
    result.error = static_cast<int32_t>(GetWord(results.data()));
    result.linkId = static_cast<int32_t>(GetWord(results.data() + 4));
    result.abortPort = static_cast<int32_t>(GetWord(results.data() + 8) & 0xFFFF);
    result.maxReceiveSize = GetWord(results.data() + 12);
    if (result.error != kOk) {
        DropLink();
        return result;
    }
    linkId_ = result.linkId;
    abortPort_ = result.abortPort;
    maxMessage_ = result.maxReceiveSize < kMaxMessage ? result.maxReceiveSize : kMaxMessage;
    abortSocket_ = Connect(host, abortPort_);
    if (abortSocket_ < 0) {
        // The link stays open on the instrument; destroy it before failing.
        DestroyLink(linkId_);
        DropLink();
        result.error = kConnectError;
    }
    return result;
}

CVxi11Client::Result CVxi11Client::DeviceWrite(int32_t linkId, uint32_t ioTimeoutMs, uint32_t lockTimeout,
                                               uint32_t flags, const std::string& data)
{
    Result result;
    if (linkId == 0 || linkId != linkId_) {
        result.error = kInvalidLinkId;
        return result;
    }
    if (data.empty() || data.size() > maxMessage_ || data.size() > kMaxData) {
        result.error = kParameterError;
        return result;
    }
    std::string args;
    args.reserve(24 + data.size());
    PutWord(args, static_cast<uint32_t>(linkId));
    PutWord(args, ioTimeoutMs);
    PutWord(args, lockTimeout);
    PutWord(args, flags);
    PutText(args, data.data(), data.size());
    std::string results;
    if (!CoreExchange(11, args, 8, 8, ioTimeoutMs, results)) {
        result.error = kIoError;
        return result;
    }
    result.error = static_cast<int32_t>(GetWord(results.data()));
    result.bytesWritten = GetWord(results.data() + 4);
    return result;
}

bool CVxi11Client::CoreExchange(uint32_t procedure, const std::string& args, size_t resultBytes, size_t minBytes,
                                uint32_t ioTimeoutMs, std::string& results)
{
    const int sent = SendCall(kCoreProgram, procedure, 1, coreSocket_, args);
    if (sent == 0 &&
        ReceiveReply(coreSocket_, resultBytes, results, static_cast<int>(ioTimeoutMs) + ReplyMarginMs()) == 0 &&
        results.size() >= minBytes)
        return true;
    if (sent != kNothingSent)
        DropLink();
    return false;
}

CVxi11Client::Result CVxi11Client::DeviceRead(int32_t linkId, uint32_t requestSize, uint32_t ioTimeoutMs,
                                              uint32_t lockTimeout, uint32_t flags, uint32_t termChar)
{
    Result result;
    if (linkId == 0 || linkId != linkId_) {
        result.error = kInvalidLinkId;
        return result;
    }
    std::string args;
    PutWord(args, static_cast<uint32_t>(linkId));
    PutWord(args, requestSize);
    PutWord(args, ioTimeoutMs);
    PutWord(args, lockTimeout);
    PutWord(args, flags);
    PutWord(args, termChar);
    std::string results;
    if (!CoreExchange(12, args, kMaxReadResult, 4, ioTimeoutMs, results)) {
        result.error = kIoError;
        return result;
    }
    result.error = static_cast<int32_t>(GetWord(results.data()));
    if (result.error != kOk)
        return result;
    if (results.size() < 12) {
        result.error = kParameterError;
        return result;
    }
    result.reason = static_cast<int32_t>(GetWord(results.data() + 4));
    const uint32_t length = GetWord(results.data() + 8);
    if (length < 1 || length > requestSize || 12 + static_cast<size_t>(length) > results.size()) {
        result.error = kParameterError;
        return result;
    }
    result.data.assign(results, 12, length);
    return result;
}

CVxi11Client::Result CVxi11Client::DestroyLink(int32_t linkId)
{
    Result result;
    if (linkId == 0 || linkId != linkId_) {
        result.error = kInvalidLinkId;
        return result;
    }
    std::string args;
    PutWord(args, static_cast<uint32_t>(linkId));
    if (SendCall(kCoreProgram, 23, 1, coreSocket_, args) != 0) {
        result.error = kIoError;
        return result;
    }
    DropLink();
    return result;
}
