#include "phone_emulator/PhoneEmulator.h"

#include <algorithm>
#include <arpa/inet.h>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <termios.h>
#include <unistd.h>

namespace emu {

namespace {

int64_t NowMs()
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

void SetNonBlocking(int fd)
{
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL, 0) | O_NONBLOCK);
}

void PutLe16(Bytes& out, uint32_t v)
{
    out.push_back(static_cast<uint8_t>(v));
    out.push_back(static_cast<uint8_t>(v >> 8));
}

void PutLe32(Bytes& out, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

} // namespace

PhoneEmulator::PhoneEmulator()
{
    m_wakeFd = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    InstallDefaults();
}

PhoneEmulator::~PhoneEmulator()
{
    Stop();
    if (m_wakeFd >= 0)
        ::close(m_wakeFd);
}

void PhoneEmulator::InstallDefaults()
{
    // Loopback: the request comes back unchanged.
    m_handlers[123] = [](const Bytes& request, PhoneState&) { return std::vector<Reply>{{request}}; };
    // Version: the request is the command code alone.
    m_handlers[0] = [](const Bytes& request, PhoneState&) {
        if (request.size() != 1)
            return std::vector<Reply>{{ErrorReply(21, request)}};
        return std::vector<Reply>{{VersionReply()}};
    };
    // Subsystem dispatch: by subsystem id; the tools-subsystem ping (50, 3)
    // echoes its request.
    m_subsystemHandlers[50] = [](const Bytes& request, PhoneState&) {
        if (request.size() >= 4 && request[2] == 3 && request[3] == 0)
            return std::vector<Reply>{{request}};
        return std::vector<Reply>{{ErrorReply(20, request)}};
    };
    // Packet-mode switch: acknowledged, then the line carries raw data.
    m_handlers[68] = [](const Bytes&, PhoneState& state) {
        state.framing = Framing::Raw;
        return std::vector<Reply>{{Bytes{68, 1}}};
    };
    // Raw mode: AT commands answered "OK"; the diag-mode command switches
    // back to HDLC. Lone flag bytes (buffer flushes) are ignored.
    m_rawHandler = [](const Bytes& request, PhoneState& state) {
        bool onlyFlags = true;
        for (uint8_t b : request)
            onlyFlags = onlyFlags && b == 0x7E;
        if (onlyFlags)
            return std::vector<Reply>{};
        const std::string text(request.begin(), request.end());
        if (text.find("AT$ZVDMG") != std::string::npos)
            state.framing = Framing::Hdlc;
        return std::vector<Reply>{{Bytes{'\r', '\n', 'O', 'K', '\r', '\n'}}};
    };
}

void PhoneEmulator::Wake()
{
    const uint64_t one = 1;
    [[maybe_unused]] ssize_t w = ::write(m_wakeFd, &one, sizeof one);
}

std::string PhoneEmulator::OpenPty()
{
    Stop();
    const int master = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (master < 0 || grantpt(master) != 0 || unlockpt(master) != 0)
        return std::string();
    char name[256];
    if (ptsname_r(master, name, sizeof name) != 0) {
        ::close(master);
        return std::string();
    }
    // Keep a slave descriptor in raw mode open, so that the line stays up
    // (and raw) while the library closes and reopens it.
    const int slave = ::open(name, O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (slave >= 0) {
        struct termios tio;
        if (tcgetattr(slave, &tio) == 0) {
            cfmakeraw(&tio);
            tcsetattr(slave, TCSANOW, &tio);
        }
    }
    SetNonBlocking(master);
    {
        std::lock_guard<std::mutex> lock(m_lock);
        m_ptyMaster = master;
        m_ptySlave = slave;
    }
    StartThread();
    return name;
}

uint16_t PhoneEmulator::ListenTcp(uint16_t port)
{
    Stop();
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    const int one = 1;
    setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(port);
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (fd < 0 || ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || ::listen(fd, 4) != 0) {
        if (fd >= 0)
            ::close(fd);
        return 0;
    }
    socklen_t len = sizeof addr;
    getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
    SetNonBlocking(fd);
    {
        std::lock_guard<std::mutex> lock(m_lock);
        m_listenFd = fd;
    }
    StartThread();
    return ntohs(addr.sin_port);
}

bool PhoneEmulator::ConnectTcp(uint16_t port, int timeoutMs)
{
    Stop();
    const int64_t deadline = NowMs() + timeoutMs;
    for (;;) {
        const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_port = htons(port);
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        if (::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0) {
            SetNonBlocking(fd);
            {
                std::lock_guard<std::mutex> lock(m_lock);
                m_clientFd = fd;
            }
            StartThread();
            return true;
        }
        ::close(fd);
        if (NowMs() >= deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

void PhoneEmulator::StartThread()
{
    m_stop = false;
    m_thread = std::thread(&PhoneEmulator::ThreadMain, this);
}

void PhoneEmulator::Stop()
{
    if (m_thread.joinable()) {
        {
            std::lock_guard<std::mutex> lock(m_lock);
            m_stop = true;
        }
        Wake();
        m_thread.join();
    }
    std::lock_guard<std::mutex> lock(m_lock);
    for (int* fd : {&m_ptyMaster, &m_ptySlave, &m_listenFd, &m_clientFd}) {
        if (*fd >= 0)
            ::close(*fd);
        *fd = -1;
    }
    m_pending.clear();
}

void PhoneEmulator::DisconnectClient()
{
    std::lock_guard<std::mutex> lock(m_lock);
    if (m_clientFd >= 0) {
        ::close(m_clientFd);
        m_clientFd = -1;
    }
}

bool PhoneEmulator::IsClientConnected()
{
    std::lock_guard<std::mutex> lock(m_lock);
    return m_clientFd >= 0;
}

void PhoneEmulator::SetHandler(uint8_t commandCode, Handler handler)
{
    std::lock_guard<std::mutex> lock(m_lock);
    m_handlers[commandCode] = std::move(handler);
}

void PhoneEmulator::SetSubsystemHandler(uint8_t subsystemId, Handler handler)
{
    std::lock_guard<std::mutex> lock(m_lock);
    m_subsystemHandlers[subsystemId] = std::move(handler);
}

void PhoneEmulator::SetRawHandler(Handler handler)
{
    std::lock_guard<std::mutex> lock(m_lock);
    m_rawHandler = std::move(handler);
}

void PhoneEmulator::QueueReplies(uint8_t commandCode, std::vector<Reply> replies)
{
    std::lock_guard<std::mutex> lock(m_lock);
    m_scripted[commandCode].push_back(std::move(replies));
}

void PhoneEmulator::ReplyWithError(uint8_t commandCode, uint8_t errorCode)
{
    SetHandler(commandCode, [errorCode](const Bytes& request, PhoneState&) {
        return std::vector<Reply>{{ErrorReply(errorCode, request)}};
    });
}

void PhoneEmulator::SetSilent(bool silent)
{
    std::lock_guard<std::mutex> lock(m_lock);
    m_silent = silent;
}

void PhoneEmulator::CorruptNextReplies(int count)
{
    std::lock_guard<std::mutex> lock(m_lock);
    m_corruptCount = count;
}

void PhoneEmulator::SetFraming(Framing framing)
{
    std::lock_guard<std::mutex> lock(m_lock);
    m_state.framing = framing;
}

void PhoneEmulator::SendUnsolicited(const Bytes& payload, bool corruptFcs)
{
    {
        std::lock_guard<std::mutex> lock(m_lock);
        Reply r;
        r.payload = payload;
        r.corruptFcs = corruptFcs;
        Schedule(r, m_state.framing);
    }
    Wake();
}

void PhoneEmulator::SendRawBytes(const Bytes& bytes)
{
    {
        std::lock_guard<std::mutex> lock(m_lock);
        m_pending.emplace(NowMs(), bytes);
    }
    Wake();
}

std::vector<Bytes> PhoneEmulator::Requests()
{
    std::lock_guard<std::mutex> lock(m_lock);
    return m_state.requests;
}

size_t PhoneEmulator::RequestCount()
{
    std::lock_guard<std::mutex> lock(m_lock);
    return m_state.requests.size();
}

bool PhoneEmulator::WaitForRequests(size_t count, int timeoutMs)
{
    std::unique_lock<std::mutex> lock(m_lock);
    return m_requestCv.wait_for(lock, std::chrono::milliseconds(timeoutMs), [&] { return m_state.requests.size() >= count; });
}

Bytes PhoneEmulator::WireBytes()
{
    std::lock_guard<std::mutex> lock(m_lock);
    return m_state.wire;
}

int PhoneEmulator::BadFrames()
{
    std::lock_guard<std::mutex> lock(m_lock);
    return m_state.badFrames;
}

// Called with m_lock held.
void PhoneEmulator::Schedule(const Reply& reply, Framing framing)
{
    Bytes frame;
    switch (framing) {
    case Framing::Hdlc: frame = HdlcFrame(reply.payload, reply.corruptFcs); break;
    case Framing::NonHdlc: frame = NonHdlcFrame(reply.payload); break;
    case Framing::Raw: frame = reply.payload; break;
    }
    const int64_t due = NowMs() + reply.delayMs;
    if (reply.splitAt > 0 && reply.splitAt < frame.size()) {
        m_pending.emplace(due, Bytes(frame.begin(), frame.begin() + static_cast<long>(reply.splitAt)));
        m_pending.emplace(due + 20, Bytes(frame.begin() + static_cast<long>(reply.splitAt), frame.end()));
    } else {
        m_pending.emplace(due, std::move(frame));
    }
}

// Called with m_lock held.
void PhoneEmulator::HandleRequest(const Bytes& request)
{
    m_state.requests.push_back(request);
    m_requestCv.notify_all();
    if (m_silent || request.empty() || NowMs() < m_state.silentUntilMs)
        return;
    // Replies go out in the framing the request came in; a handler may
    // change the framing for what follows.
    const Framing framing = m_state.framing;
    std::vector<Reply> replies;
    const uint8_t code = request[0];
    auto scripted = m_scripted.find(code);
    if (framing == Framing::Raw) {
        if (m_rawHandler)
            replies = m_rawHandler(request, m_state);
    } else if (scripted != m_scripted.end() && !scripted->second.empty()) {
        replies = std::move(scripted->second.front());
        scripted->second.pop_front();
    } else if ((code == 75 || code == 128) && request.size() >= 2 && m_subsystemHandlers.count(request[1])) {
        replies = m_subsystemHandlers[request[1]](request, m_state);
    } else if (m_handlers.count(code)) {
        replies = m_handlers[code](request, m_state);
    } else {
        replies = {{ErrorReply(19, request)}};
    }
    for (Reply& r : replies) {
        if (m_corruptCount > 0) {
            --m_corruptCount;
            r.corruptFcs = true;
        }
        Schedule(r, framing);
    }
}

// Called with m_lock held.
void PhoneEmulator::HandleBytes(const uint8_t* data, size_t n)
{
    m_state.wire.insert(m_state.wire.end(), data, data + n);
    switch (m_state.framing) {
    case Framing::Hdlc:
        for (ReceivedFrame& f : m_hdlcReader.Feed(data, n)) {
            if (f.fcsOk)
                HandleRequest(f.payload);
            else
                ++m_state.badFrames;
        }
        break;
    case Framing::NonHdlc:
        for (Bytes& p : m_nonHdlcReader.Feed(data, n))
            HandleRequest(p);
        break;
    case Framing::Raw:
        HandleRequest(Bytes(data, data + n));
        break;
    }
}

// Called with m_lock held.
void PhoneEmulator::WriteNow(const Bytes& bytes)
{
    const int fd = m_ptyMaster >= 0 ? m_ptyMaster : m_clientFd;
    if (fd < 0)
        return;
    size_t done = 0;
    int spins = 0;
    while (done < bytes.size() && spins < 1000) {
        const ssize_t w = m_ptyMaster >= 0 ? ::write(fd, bytes.data() + done, bytes.size() - done)
                                           : ::send(fd, bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL);
        if (w > 0) {
            done += static_cast<size_t>(w);
        } else if (w < 0 && (errno == EAGAIN || errno == EINTR)) {
            struct pollfd pfd{fd, POLLOUT, 0};
            ::poll(&pfd, 1, 10);
            ++spins;
        } else {
            break;
        }
    }
}

void PhoneEmulator::ThreadMain()
{
    uint8_t buffer[65536];
    for (;;) {
        struct pollfd fds[3];
        int count = 0;
        int ioFd, listenFd;
        int timeout = 100;
        {
            std::lock_guard<std::mutex> lock(m_lock);
            if (m_stop)
                return;
            const int64_t now = NowMs();
            // Without a connected client, packets wait for one.
            const bool canWrite = m_ptyMaster >= 0 || m_clientFd >= 0;
            while (canWrite && !m_pending.empty() && m_pending.begin()->first <= now) {
                WriteNow(m_pending.begin()->second);
                m_pending.erase(m_pending.begin());
            }
            if (canWrite && !m_pending.empty())
                timeout = static_cast<int>(std::min<int64_t>(timeout, m_pending.begin()->first - now));
            ioFd = m_ptyMaster >= 0 ? m_ptyMaster : m_clientFd;
            listenFd = m_listenFd;
        }
        fds[count++] = {m_wakeFd, POLLIN, 0};
        const int ioIndex = ioFd >= 0 ? count : -1;
        if (ioFd >= 0)
            fds[count++] = {ioFd, POLLIN, 0};
        const int listenIndex = listenFd >= 0 ? count : -1;
        if (listenFd >= 0)
            fds[count++] = {listenFd, POLLIN, 0};
        if (::poll(fds, static_cast<nfds_t>(count), timeout < 0 ? 0 : timeout) <= 0)
            continue;
        if (fds[0].revents & POLLIN) {
            uint64_t drained;
            [[maybe_unused]] ssize_t r = ::read(m_wakeFd, &drained, sizeof drained);
        }
        if (listenIndex >= 0 && (fds[listenIndex].revents & POLLIN)) {
            const int client = ::accept4(listenFd, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
            if (client >= 0) {
                std::lock_guard<std::mutex> lock(m_lock);
                if (m_clientFd >= 0)
                    ::close(m_clientFd);
                m_clientFd = client;
                m_hdlcReader = HdlcReader();
                m_nonHdlcReader = NonHdlcReader();
            }
        }
        if (ioIndex >= 0 && (fds[ioIndex].revents & (POLLIN | POLLHUP | POLLERR))) {
            std::lock_guard<std::mutex> lock(m_lock);
            if (ioFd != (m_ptyMaster >= 0 ? m_ptyMaster : m_clientFd))
                continue;  // replaced or closed meanwhile
            const ssize_t n = ::read(ioFd, buffer, sizeof buffer);
            if (n > 0) {
                HandleBytes(buffer, static_cast<size_t>(n));
            } else if (n == 0 && ioFd == m_clientFd) {
                ::close(m_clientFd);  // the library hung up
                m_clientFd = -1;
            } else if (n < 0 && errno != EAGAIN && errno != EINTR) {
                // pseudo-terminal without an open slave: nothing to read yet
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
            }
        }
    }
}

Bytes PhoneEmulator::ErrorReply(uint8_t errorCode, const Bytes& request)
{
    Bytes out(request.size() + 1);
    out[0] = errorCode;
    std::copy(request.begin(), request.end(), out.begin() + 1);
    return out;
}

Bytes PhoneEmulator::VersionReply()
{
    Bytes out{0};
    const char* texts[] = {"Jan 01 2026", "12:00:00", "Jan 01 2026", "12:00:00", "EMU00001"};
    for (const char* t : texts)
        out.insert(out.end(), t, t + std::strlen(t));
    // station class mark, CAI revision, model, firmware revision, slot cycle, hardware version
    const uint8_t tail[] = {0x3A, 0x06, 0x63, 0x00, 0x01, 0x02, 0x00, 0x00};
    out.insert(out.end(), tail, tail + sizeof tail);
    return out;
}

Bytes PhoneEmulator::LogPacket(uint16_t logCode, const Bytes& payload, uint64_t timeStamp)
{
    Bytes out{0x10, 0x00};
    const uint32_t itemLength = static_cast<uint32_t>(12 + payload.size());
    PutLe16(out, itemLength);
    PutLe16(out, itemLength);
    PutLe16(out, logCode);
    PutLe32(out, static_cast<uint32_t>(timeStamp));
    PutLe32(out, static_cast<uint32_t>(timeStamp >> 32));
    out.insert(out.end(), payload.begin(), payload.end());
    return out;
}

Bytes PhoneEmulator::EventReport(const std::vector<Event>& events)
{
    Bytes stream;
    for (const Event& e : events) {
        uint16_t header = e.id & 0x0FFF;
        unsigned form = e.payload.empty() ? 0 : e.payload.size() == 1 ? 1 : e.payload.size() == 2 ? 2 : 3;
        header = static_cast<uint16_t>(header | (form << 13) | (e.shortTimeStamp ? 0x8000 : 0));
        PutLe16(stream, header);
        stream.insert(stream.end(), e.shortTimeStamp ? 2 : 8, 0x11);
        if (form == 3)
            stream.push_back(static_cast<uint8_t>(e.payload.size()));
        stream.insert(stream.end(), e.payload.begin(), e.payload.end());
    }
    Bytes out{0x60};
    PutLe16(out, static_cast<uint32_t>(stream.size()));
    out.insert(out.end(), stream.begin(), stream.end());
    return out;
}

Bytes PhoneEmulator::ExtendedMessage(const std::string& format, const std::string& file, uint16_t line,
                                     const std::vector<uint32_t>& args)
{
    Bytes out;
    out.reserve(20 + 4 * args.size() + format.size() + file.size() + 2);
    out.push_back(0x79);
    out.push_back(0x00);
    out.push_back(static_cast<uint8_t>(args.size()));
    out.push_back(0x00);
    out.resize(12, 0x22);  // time stamp
    PutLe16(out, line);
    PutLe16(out, 5);         // subsystem id
    PutLe32(out, 0x00000004);  // subsystem mask
    for (uint32_t a : args)
        PutLe32(out, a);
    out.insert(out.end(), format.begin(), format.end());
    out.push_back(0);
    out.insert(out.end(), file.begin(), file.end());
    out.push_back(0);
    return out;
}

} // namespace emu
