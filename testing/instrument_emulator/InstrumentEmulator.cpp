#include "instrument_emulator/InstrumentEmulator.h"

#include "platform/Clock.h"

#include <arpa/inet.h>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <stdexcept>
#include <stdlib.h>
#include <sys/socket.h>
#include <termios.h>
#include <unistd.h>

namespace instrument_emulator {

namespace detail_InstrumentEmulator {

constexpr int kPortmap = 0;
constexpr int kCore = 1;
constexpr int kAbort = 2;

int64_t NowMs()
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

void Put(std::string& out, uint32_t w)
{
    const char b[4] = {static_cast<char>(w >> 24), static_cast<char>(w >> 16), static_cast<char>(w >> 8),
                       static_cast<char>(w)};
    out.append(b, 4);
}

uint32_t Get(const std::string& s, size_t at)
{
    if (at + 4 > s.size())
        throw std::out_of_range("short message");
    const auto* u = reinterpret_cast<const unsigned char*>(s.data() + at);
    return (uint32_t(u[0]) << 24) | (uint32_t(u[1]) << 16) | (uint32_t(u[2]) << 8) | uint32_t(u[3]);
}

// XDR opaque: length word, bytes, zero padding to four.
std::string GetOpaque(const std::string& s, size_t& at)
{
    const uint32_t n = Get(s, at);
    at += 4;
    if (at + n > s.size())
        throw std::out_of_range("short opaque");
    std::string v = s.substr(at, n);
    at += (n + 3) & ~3u;
    return v;
}

void PutOpaque(std::string& out, const std::string& v)
{
    Put(out, static_cast<uint32_t>(v.size()));
    out += v;
    out.append((4 - v.size() % 4) % 4, '\0');
}

std::string Garble(const std::string& reply)
{
    std::string g = "#?";
    for (auto it = reply.rbegin(); it != reply.rend(); ++it)
        g += static_cast<char>(*it ^ 0x20);
    return g;
}

} // namespace detail_InstrumentEmulator

InstrumentEmulator::InstrumentEmulator(Dialect dialect) : state_(std::move(dialect))
{
    if (::pipe2(stopPipe_, O_CLOEXEC) != 0)
        throw std::runtime_error("pipe failed");
}

InstrumentEmulator::~InstrumentEmulator()
{
    Stop();
    ::close(stopPipe_[0]);
    ::close(stopPipe_[1]);
}

void InstrumentEmulator::Stop()
{
    if (stopping_.exchange(true))
        return;
    const char x = 'x';
    (void)!::write(stopPipe_[1], &x, 1);
    std::vector<std::thread> threads;
    {
        std::lock_guard<std::mutex> g(threadsLock_);
        threads.swap(threads_);
    }
    for (std::thread& t : threads)
        t.join();
    // Threads spawned while joining.
    std::lock_guard<std::mutex> g(threadsLock_);
    for (std::thread& t : threads_)
        t.join();
    threads_.clear();
    for (int fd : listenFds_)
        ::close(fd);
    listenFds_.clear();
    if (ptyMaster_ >= 0)
        ::close(ptyMaster_);
    ptyMaster_ = -1;
}

void InstrumentEmulator::Spawn(std::function<void()> body)
{
    std::lock_guard<std::mutex> g(threadsLock_);
    threads_.emplace_back(std::move(body));
}

std::vector<std::string> InstrumentEmulator::CommandLog() const
{
    std::lock_guard<std::mutex> g(lock_);
    return log_;
}

std::vector<std::pair<int64_t, std::string>> InstrumentEmulator::TimedCommandLog() const
{
    std::lock_guard<std::mutex> g(lock_);
    std::vector<std::pair<int64_t, std::string>> out;
    for (size_t k = 0; k < log_.size() && k < logTimes_.size(); ++k)
        out.emplace_back(logTimes_[k], log_[k]);
    return out;
}

std::vector<std::string> InstrumentEmulator::MessageLog() const
{
    std::lock_guard<std::mutex> g(lock_);
    return messages_;
}

void InstrumentEmulator::ClearLog()
{
    std::lock_guard<std::mutex> g(lock_);
    log_.clear();
    logTimes_.clear();
    messages_.clear();
}

void InstrumentEmulator::SetLogFile(const std::string& path)
{
    std::lock_guard<std::mutex> g(lock_);
    logFile_ = path;
}

void InstrumentEmulator::Configure(const std::function<void(EmulatorScript&)>& change)
{
    std::lock_guard<std::mutex> g(lock_);
    change(script_);
}

void InstrumentEmulator::SetBenchHook(BenchHook hook)
{
    std::lock_guard<std::mutex> g(lock_);
    hook_ = std::move(hook);
}

std::string InstrumentEmulator::StateValue(const std::string& var) const
{
    std::lock_guard<std::mutex> g(lock_);
    return state_.Get(var);
}

void InstrumentEmulator::SetStateValue(const std::string& var, const std::string& value)
{
    std::lock_guard<std::mutex> g(lock_);
    state_.Set(var, value);
}

std::optional<DataTable> InstrumentEmulator::Table(const std::string& name) const
{
    std::lock_guard<std::mutex> g(lock_);
    return state_.Table(name);
}

std::optional<std::string> InstrumentEmulator::Handle(const std::string& message, int& delayMs)
{
    std::lock_guard<std::mutex> g(lock_);
    delayMs = 0;
    std::vector<std::string> replies;
    bool silent = false;
    bool garble = false;
    std::vector<std::string> caps;
    messages_.push_back(message);
    for (const std::string& cmd : SplitProgramMessage(message)) {
        log_.push_back(cmd);
        logTimes_.push_back(platform::NowMs());
        if (!logFile_.empty()) {
            std::ofstream f(logFile_, std::ios::app);
            f << cmd << '\n';
        }
        for (const auto& [pattern, ms] : script_.delays)
            if (Dialect::Match(pattern, cmd, caps))
                delayMs += ms;
        for (const std::string& p : script_.silent)
            if (Dialect::Match(p, cmd, caps))
                silent = true;
        for (const std::string& p : script_.garbled)
            if (Dialect::Match(p, cmd, caps))
                garble = true;
        std::optional<std::string> reply;
        if (!(hook_ && hook_(cmd, reply)))
            reply = state_.Process(cmd);
        if (reply)
            replies.push_back(*reply);
    }
    if (silent || replies.empty())
        return std::nullopt;
    std::string joined;
    for (size_t i = 0; i < replies.size(); ++i)
        joined += (i ? ";" : "") + replies[i];
    return garble ? detail_InstrumentEmulator::Garble(joined) : joined;
}

int InstrumentEmulator::Listen(int port)
{
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        throw std::runtime_error("socket failed");
    const int one = 1;
    ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    a.sin_port = htons(static_cast<uint16_t>(port));
    if (::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 || ::listen(fd, 8) != 0) {
        ::close(fd);
        throw std::runtime_error("cannot listen on port " + std::to_string(port));
    }
    socklen_t len = sizeof a;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len);
    listenFds_.push_back(fd);
    return ntohs(a.sin_port);
}

bool InstrumentEmulator::WaitReadable(int fd, int timeoutMs) const
{
    pollfd p[2] = {{fd, POLLIN, 0}, {stopPipe_[0], POLLIN, 0}};
    const int r = ::poll(p, 2, timeoutMs);
    return r > 0 && !(p[1].revents & POLLIN) && (p[0].revents & (POLLIN | POLLHUP | POLLERR));
}

bool InstrumentEmulator::SendAll(int fd, const std::string& data)
{
    size_t piece;
    {
        std::lock_guard<std::mutex> g(lock_);
        piece = script_.pieceSize;
    }
    size_t sent = 0;
    while (sent < data.size()) {
        size_t n = data.size() - sent;
        if (piece > 0 && n > piece)
            n = piece;
        const ssize_t k = ::send(fd, data.data() + sent, n, MSG_NOSIGNAL);
        if (k < 0 && errno == ENOTSOCK) {
            const ssize_t w = ::write(fd, data.data() + sent, n);
            if (w <= 0)
                return false;
            sent += static_cast<size_t>(w);
        } else if (k <= 0) {
            return false;
        } else {
            sent += static_cast<size_t>(k);
        }
        if (piece > 0 && sent < data.size())
            ::usleep(2000);
    }
    return true;
}

void InstrumentEmulator::AcceptLoop(int listenFd, int kind)
{
    while (!stopping_) {
        if (!WaitReadable(listenFd, -1))
            return;
        const int fd = ::accept4(listenFd, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd < 0)
            continue;
        const int one = 1;
        ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
        if (kind < 0)
            Spawn([this, fd] { ServeLines(fd, false); });
        else
            Spawn([this, fd, kind] { ServeRpc(fd, kind); });
    }
}

int InstrumentEmulator::StartTcp(int port)
{
    const int p = Listen(port);
    const int fd = listenFds_.back();
    Spawn([this, fd] { AcceptLoop(fd, -1); });
    return p;
}

int InstrumentEmulator::StartVxi11(int portmapperPort)
{
    const int pm = Listen(portmapperPort);
    const int pmFd = listenFds_.back();
    corePort_ = Listen(0);
    const int coreFd = listenFds_.back();
    abortPort_ = Listen(0);
    const int abortFd = listenFds_.back();
    Spawn([this, pmFd] { AcceptLoop(pmFd, detail_InstrumentEmulator::kPortmap); });
    Spawn([this, coreFd] { AcceptLoop(coreFd, detail_InstrumentEmulator::kCore); });
    Spawn([this, abortFd] { AcceptLoop(abortFd, detail_InstrumentEmulator::kAbort); });
    return pm;
}

std::string InstrumentEmulator::StartPty()
{
    ptyMaster_ = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (ptyMaster_ < 0 || ::grantpt(ptyMaster_) != 0 || ::unlockpt(ptyMaster_) != 0)
        throw std::runtime_error("no pseudo-terminal");
    termios tio{};
    ::tcgetattr(ptyMaster_, &tio);
    ::cfmakeraw(&tio);
    ::tcsetattr(ptyMaster_, TCSANOW, &tio);
    const std::string path = ::ptsname(ptyMaster_);
    // Keep the slave side raw for whoever opens it.
    const int slave = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (slave >= 0) {
        ::tcgetattr(slave, &tio);
        ::cfmakeraw(&tio);
        ::tcsetattr(slave, TCSANOW, &tio);
        const int fd = ptyMaster_;
        Spawn([this, fd, slave] {
            ServeLines(fd, true);
            ::close(slave);
        });
    }
    return path;
}

void InstrumentEmulator::ServeLines(int fd, bool crLines)
{
    std::string line;
    char buf[4096];
    while (!stopping_) {
        if (!WaitReadable(fd, 200))
            continue;
        const ssize_t n = ::read(fd, buf, sizeof buf);
        if (n <= 0) {
            if (n < 0 && (errno == EAGAIN || errno == EINTR || (crLines && errno == EIO))) {
                ::usleep(20000);  // the pseudo-terminal has no reader yet
                continue;
            }
            break;
        }
        for (ssize_t i = 0; i < n; ++i) {
            const char c = buf[i];
            const bool end = crLines ? c == '\r' : c == '\n';
            if (crLines && c == '\n')
                continue;
            if (!end) {
                line += c;
                continue;
            }
            if (!crLines && !line.empty() && line.back() == '\r')
                line.pop_back();
            int delay = 0;
            const std::optional<std::string> reply = Handle(line, delay);
            line.clear();
            if (!reply)
                continue;
            if (delay > 0)
                ::usleep(static_cast<useconds_t>(delay) * 1000);
            SendAll(fd, *reply + (crLines ? "\r\n" : "\n"));
        }
    }
    if (!crLines)
        ::close(fd);
}

void InstrumentEmulator::ServeRpc(int fd, int kind)
{
    using namespace detail_InstrumentEmulator;
    struct Link {
        std::string input;
        std::string output;
        int64_t readyAt = 0;
    };
    std::map<int32_t, Link> links;
    auto readExact = [&](char* p, size_t n) {
        size_t got = 0;
        while (got < n) {
            if (!WaitReadable(fd, 200)) {
                if (stopping_)
                    return false;
                continue;
            }
            const ssize_t k = ::recv(fd, p + got, n - got, 0);
            if (k <= 0)
                return false;
            got += static_cast<size_t>(k);
        }
        return true;
    };
    while (!stopping_) {
        // One call: record-marked fragments until the last.
        std::string call;
        bool last = false;
        while (!last) {
            char mark[4];
            if (!readExact(mark, 4)) {
                ::close(fd);
                return;
            }
            const uint32_t m = Get(std::string(mark, 4), 0);
            last = (m & 0x80000000u) != 0;
            const size_t len = m & 0x7FFFFFFFu;
            if (len > (4u << 20)) {
                ::close(fd);
                return;
            }
            std::string frag(len, '\0');
            if (!readExact(frag.data(), len)) {
                ::close(fd);
                return;
            }
            call += frag;
        }
        EmulatorScript script;
        {
            std::lock_guard<std::mutex> g(lock_);
            script = script_;
        }
        if (script.rpcSilent)
            continue;
        std::string results;
        uint32_t acceptStat = 0;
        uint32_t xid = 0;
        try {
            size_t at = 0;
            xid = Get(call, at);
            const uint32_t prog = Get(call, at + 12);
            const uint32_t proc = Get(call, at + 20);
            at += 28;             // header words and the credential's flavour
            GetOpaque(call, at);  // credential body
            at += 4;              // verifier flavour
            GetOpaque(call, at);  // verifier body
            const bool expected = (kind == kPortmap && prog == 100000) ||
                                  (kind == kCore && prog == 395183) || (kind == kAbort && prog == 395184);
            if (!expected) {
                acceptStat = 1;  // program unavailable
            } else if (proc == 0) {
                // null procedure
            } else if (kind == kPortmap) {
                if (proc != 3) {
                    acceptStat = 3;
                } else {
                    const uint32_t p = Get(call, at);
                    Put(results, p == 395183 && corePort_ ? static_cast<uint32_t>(corePort_) : 0);
                }
            } else if (kind == kAbort) {
                Put(results, 0);
            } else {
                int32_t forced = 0;
                {
                    std::lock_guard<std::mutex> g(lock_);
                    if (script_.vxi11ErrorCount > 0) {
                        --script_.vxi11ErrorCount;
                        forced = script_.vxi11ErrorCode;
                    }
                }
                switch (proc) {
                case 10: {  // create_link
                    at += 12;
                    GetOpaque(call, at);
                    const int32_t lid = nextLink_++;
                    links[lid];
                    Put(results, static_cast<uint32_t>(forced));
                    Put(results, forced ? 0 : static_cast<uint32_t>(lid));
                    Put(results, static_cast<uint32_t>(abortPort_));
                    Put(results, script.maxReceiveSize);
                    break;
                }
                case 11: {  // device_write
                    const int32_t lid = static_cast<int32_t>(Get(call, at));
                    lastWriteIoTimeout_ = Get(call, at + 4);
                    const uint32_t flags = Get(call, at + 12);
                    at += 16;
                    const std::string data = GetOpaque(call, at);
                    auto it = links.find(lid);
                    if (forced || it == links.end()) {
                        Put(results, forced ? static_cast<uint32_t>(forced) : 4);
                        Put(results, 0);
                        break;
                    }
                    it->second.input += data;
                    if ((flags & 8) || (!data.empty() && data.back() == '\n')) {
                        std::string msg = it->second.input;
                        it->second.input.clear();
                        while (!msg.empty() && (msg.back() == '\n' || msg.back() == '\r'))
                            msg.pop_back();
                        int delay = 0;
                        const std::optional<std::string> reply = Handle(msg, delay);
                        if (reply) {
                            it->second.output += *reply + "\n";
                            it->second.readyAt = NowMs() + delay;
                        }
                    }
                    Put(results, 0);
                    Put(results, static_cast<uint32_t>(data.size()));
                    break;
                }
                case 12: {  // device_read
                    const int32_t lid = static_cast<int32_t>(Get(call, at));
                    const uint32_t request = Get(call, at + 4);
                    const uint32_t ioTimeout = Get(call, at + 8);
                    lastReadIoTimeout_ = ioTimeout;
                    const uint32_t flags = Get(call, at + 16);
                    const char term = static_cast<char>(Get(call, at + 20));
                    auto it = links.find(lid);
                    if (forced || it == links.end()) {
                        Put(results, forced ? static_cast<uint32_t>(forced) : 4);
                        Put(results, 0);
                        PutOpaque(results, "");
                        break;
                    }
                    Link& link = it->second;
                    const int64_t deadline = NowMs() + ioTimeout;
                    while ((link.output.empty() || NowMs() < link.readyAt) && NowMs() < deadline && !stopping_)
                        ::usleep(2000);
                    if (link.output.empty() || NowMs() < link.readyAt) {
                        Put(results, 15);  // I/O time-out
                        Put(results, 0);
                        PutOpaque(results, "");
                        break;
                    }
                    size_t n = link.output.size() < request ? link.output.size() : request;
                    uint32_t reason = 0;
                    if (flags & 0x80) {
                        const size_t t = link.output.find(term);
                        if (t != std::string::npos && t < n) {
                            n = t + 1;
                            reason |= 2;
                        }
                    }
                    if (n == link.output.size())
                        reason |= 4;
                    else if (!(reason & 2))
                        reason |= 1;
                    const std::string data = link.output.substr(0, n);
                    link.output.erase(0, n);
                    Put(results, 0);
                    Put(results, reason);
                    PutOpaque(results, data);
                    break;
                }
                case 23: {  // destroy_link
                    const int32_t lid = static_cast<int32_t>(Get(call, at));
                    Put(results, links.erase(lid) ? 0 : 4);
                    break;
                }
                case 13: {  // device_readstb
                    Put(results, static_cast<uint32_t>(forced));
                    Put(results, 0);
                    break;
                }
                case 15: {  // device_clear
                    const int32_t lid = static_cast<int32_t>(Get(call, at));
                    auto it = links.find(lid);
                    if (it != links.end()) {
                        it->second.input.clear();
                        it->second.output.clear();
                    }
                    Put(results, static_cast<uint32_t>(forced));
                    break;
                }
                case 14: case 16: case 17: case 18: case 19:
                    Put(results, static_cast<uint32_t>(forced));
                    break;
                default:
                    Put(results, 8);  // operation not supported
                    break;
                }
            }
        } catch (const std::out_of_range&) {
            acceptStat = 4;  // garbage arguments
            results.clear();
        }
        std::string body;
        bool wrong = false;
        {
            std::lock_guard<std::mutex> g(lock_);
            wrong = script_.wrongXid;
            script_.wrongXid = false;
        }
        Put(body, wrong ? xid - 1 : xid);
        Put(body, 1);  // reply
        Put(body, 0);  // accepted
        Put(body, 0);  // verifier flavour
        Put(body, 0);  // verifier length
        Put(body, acceptStat);
        body += results;
        std::string wire;
        const size_t frag = script.fragmentSize > 0 ? (script.fragmentSize + 3) & ~size_t(3) : body.size();
        for (size_t off = 0; off < body.size(); off += frag) {
            const size_t n = body.size() - off < frag ? body.size() - off : frag;
            const bool isLast = off + n >= body.size();
            Put(wire, (isLast ? 0x80000000u : 0) | static_cast<uint32_t>(n));
            wire.append(body, off, n);
        }
        if (!SendAll(fd, wire))
            break;
    }
    ::close(fd);
}

} // namespace instrument_emulator
