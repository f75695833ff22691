#include "equipment/VisaLibrary.h"

#include "equipment/CEquipCommTL_Serial.h"
#include "equipment/CEquipCommTL_TCP_IP.h"
#include "equipment/CVxi11Client.h"
#include "repository/IGlobalRepository.h"
#include "repository/TextHelpers.h"

#include <cerrno>
#include <chrono>
#include <cstring>
#include <dlfcn.h>
#include <fcntl.h>
#include <map>
#include <memory>
#include <mutex>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <termios.h>
#include <unistd.h>

namespace detail_VisaLibrary {

using namespace VisaLibrary;

struct Resource {
    enum Kind { RM, SOCKET, INSTR, ASRL } kind = RM;
    int fd = -1;
    std::unique_ptr<CVxi11Client> vxi;
    int32_t link = 0;
    uint32_t timeoutMs = 2000;
    unsigned char termChar = '\n';
    bool termCharEnabled = false;
    bool sendEnd = true;
    uint16_t intfType = 0;
    std::string rsrcClass;
    std::string pending;  // bytes received beyond a term character
};

std::mutex g_lock;
std::map<ViSession, std::unique_ptr<Resource>> g_resources;
ViSession g_next = 1;

int64_t Now()
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

Resource* Find(ViSession s)
{
    auto it = g_resources.find(s);
    return it == g_resources.end() ? nullptr : it->second.get();
}

int ConnectTcp(const std::string& host, const std::string& port, int timeoutMs)
{
    addrinfo hints{};
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* list = nullptr;
    if (::getaddrinfo(host.c_str(), port.c_str(), &hints, &list) != 0 || !list)
        return -1;
    int fd = ::socket(list->ai_family, list->ai_socktype | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd >= 0) {
        int r = ::connect(fd, list->ai_addr, list->ai_addrlen);
        if (r != 0 && errno == EINPROGRESS) {
            pollfd p{fd, POLLOUT, 0};
            int err = -1;
            socklen_t len = sizeof err;
            if (::poll(&p, 1, timeoutMs) == 1 && ::getsockopt(fd, SOL_SOCKET, SO_ERROR, &err, &len) == 0 && err == 0)
                r = 0;
        }
        if (r != 0) {
            ::close(fd);
            fd = -1;
        } else {
            const int one = 1;
            ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
        }
    }
    ::freeaddrinfo(list);
    return fd;
}

ViStatus OpenDefaultRM(ViSession* rm)
{
    std::lock_guard<std::mutex> guard(g_lock);
    auto r = std::make_unique<Resource>();
    *rm = g_next++;
    g_resources[*rm] = std::move(r);
    return VI_SUCCESS;
}

ViStatus Open(ViSession rm, const char* name, uint32_t, uint32_t timeout, ViSession* out)
{
    {
        std::lock_guard<std::mutex> guard(g_lock);
        Resource* owner = Find(rm);
        if (!owner || owner->kind != Resource::RM)
            return VI_ERROR_INV_OBJECT;
    }
    std::vector<std::string> parts;
    {
        const std::string text(name ? name : "");
        size_t start = 0;
        for (;;) {
            const size_t at = text.find("::", start);
            parts.push_back(text.substr(start, at == std::string::npos ? std::string::npos : at - start));
            if (at == std::string::npos)
                break;
            start = at + 2;
        }
    }
    auto upper = [](std::string s) {
        for (char& c : s)
            c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        return s;
    };
    auto r = std::make_unique<Resource>();
    const std::string head = upper(parts[0]);
    const std::string cls = upper(parts.back());
    if (head.rfind("TCPIP", 0) == 0 && cls == "SOCKET" && parts.size() == 4) {
        r->kind = Resource::SOCKET;
        r->intfType = 6;
        r->rsrcClass = "SOCKET";
        r->fd = ConnectTcp(parts[1], parts[2], static_cast<int>(timeout));
        if (r->fd < 0)
            return VI_ERROR_RSRC_NFOUND;
    } else if (head.rfind("TCPIP", 0) == 0 && cls == "INSTR" && (parts.size() == 3 || parts.size() == 4)) {
        r->kind = Resource::INSTR;
        r->intfType = 6;
        r->rsrcClass = "INSTR";
        int inst = 0;
        if (parts.size() == 4) {
            const std::string dev = upper(parts[2]);
            if (dev.rfind("INST", 0) != 0 || dev.size() == 4)
                return VI_ERROR_RSRC_NFOUND;
            inst = std::atoi(dev.c_str() + 4);
        }
        r->vxi = std::make_unique<CVxi11Client>(CEquipCommTL_TCP_IP::PortmapperPort());
        const CVxi11Client::Result res = r->vxi->CreateLink(CVxi11Client::kClientId, 0, 0, parts[1], inst);
        if (res.error != 0)
            return VI_ERROR_RSRC_NFOUND;
        r->link = res.linkId;
    } else if (head.rfind("ASRL", 0) == 0 && cls == "INSTR" && parts.size() == 2) {
        r->kind = Resource::ASRL;
        r->intfType = 4;
        r->rsrcClass = "INSTR";
        const std::string dev = ResolveComPortDevice(std::atoi(head.c_str() + 4));
        r->fd = ::open(dev.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC | O_NONBLOCK);
        if (r->fd < 0)
            return VI_ERROR_RSRC_NFOUND;
        termios tio{};
        if (::tcgetattr(r->fd, &tio) == 0) {
            ::cfmakeraw(&tio);
            tio.c_cflag |= CLOCAL | CREAD;
            ::tcsetattr(r->fd, TCSANOW, &tio);
        }
    } else {
        return VI_ERROR_RSRC_NFOUND;
    }
    std::lock_guard<std::mutex> guard(g_lock);
    *out = g_next++;
    g_resources[*out] = std::move(r);
    return VI_SUCCESS;
}

ViStatus Close(ViSession s)
{
    std::unique_ptr<Resource> r;
    {
        std::lock_guard<std::mutex> guard(g_lock);
        auto it = g_resources.find(s);
        if (it == g_resources.end())
            return VI_ERROR_INV_OBJECT;
        r = std::move(it->second);
        g_resources.erase(it);
    }
    if (r->vxi && r->link != 0)
        r->vxi->DestroyLink(r->link);
    if (r->fd >= 0)
        ::close(r->fd);
    return VI_SUCCESS;
}

Resource* Session(ViSession s)
{
    std::lock_guard<std::mutex> guard(g_lock);
    Resource* r = Find(s);
    return r && r->kind != Resource::RM ? r : nullptr;
}

ViStatus GetAttribute(ViSession s, ViAttr attr, void* value)
{
    Resource* r = Session(s);
    if (!r)
        return VI_ERROR_INV_OBJECT;
    switch (attr) {
    case VI_ATTR_INTF_TYPE: *static_cast<uint16_t*>(value) = r->intfType; return VI_SUCCESS;
    case VI_ATTR_RSRC_CLASS: std::strcpy(static_cast<char*>(value), r->rsrcClass.c_str()); return VI_SUCCESS;
    case VI_ATTR_TMO_VALUE: *static_cast<uint32_t*>(value) = r->timeoutMs; return VI_SUCCESS;
    case VI_ATTR_TERMCHAR: *static_cast<unsigned char*>(value) = r->termChar; return VI_SUCCESS;
    case VI_ATTR_TERMCHAR_EN: *static_cast<uint16_t*>(value) = r->termCharEnabled; return VI_SUCCESS;
    case VI_ATTR_SEND_END_EN: *static_cast<uint16_t*>(value) = r->sendEnd; return VI_SUCCESS;
    default: return VI_ERROR_NSUP_ATTR;
    }
}

ViStatus SetAttribute(ViSession s, ViAttr attr, uint64_t value)
{
    Resource* r = Session(s);
    if (!r)
        return VI_ERROR_INV_OBJECT;
    switch (attr) {
    case VI_ATTR_TMO_VALUE: r->timeoutMs = static_cast<uint32_t>(value); return VI_SUCCESS;
    case VI_ATTR_TERMCHAR: r->termChar = static_cast<unsigned char>(value); return VI_SUCCESS;
    case VI_ATTR_TERMCHAR_EN: r->termCharEnabled = value != 0; return VI_SUCCESS;
    case VI_ATTR_SEND_END_EN: r->sendEnd = value != 0; return VI_SUCCESS;
    default: return VI_ERROR_NSUP_ATTR;
    }
}

ViStatus StreamRead(Resource* r, unsigned char* buf, uint32_t count, uint32_t* got)
{
    const int64_t deadline = Now() + r->timeoutMs;
    uint32_t n = 0;
    while (n < count) {
        if (r->pending.empty()) {
            char chunk[4096];
            const ssize_t k = ::read(r->fd, chunk, sizeof chunk);
            if (k > 0) {
                r->pending.append(chunk, static_cast<size_t>(k));
            } else if (k == 0 || (errno != EAGAIN && errno != EINTR)) {
                *got = n;
                return VI_ERROR_IO;
            } else {
                const int64_t left = deadline - Now();
                pollfd p{r->fd, POLLIN, 0};
                if (left <= 0 || ::poll(&p, 1, static_cast<int>(left)) <= 0) {
                    *got = n;
                    return VI_ERROR_TMO;
                }
                continue;
            }
        }
        size_t used = 0;
        bool term = false;
        while (used < r->pending.size() && n < count) {
            const unsigned char c = static_cast<unsigned char>(r->pending[used++]);
            buf[n++] = c;
            if (r->termCharEnabled && c == r->termChar) {
                term = true;
                break;
            }
        }
        r->pending.erase(0, used);
        if (term) {
            *got = n;
            return VI_SUCCESS_TERM_CHAR;
        }
    }
    *got = n;
    return VI_SUCCESS_MAX_CNT;
}

ViStatus Read(ViSession s, unsigned char* buf, uint32_t count, uint32_t* got)
{
    Resource* r = Session(s);
    uint32_t dummy = 0;
    if (!got)
        got = &dummy;
    *got = 0;
    if (!r)
        return VI_ERROR_INV_OBJECT;
    if (r->kind != Resource::INSTR)
        return StreamRead(r, buf, count, got);
    const uint32_t flags = r->termCharEnabled ? 0x80 : 0;
    const CVxi11Client::Result res = r->vxi->DeviceRead(r->link, count, r->timeoutMs, 0, flags, r->termChar);
    if (res.error == 15)
        return VI_ERROR_TMO;
    if (res.error != 0)
        return VI_ERROR_IO;
    std::memcpy(buf, res.data.data(), res.data.size());
    *got = static_cast<uint32_t>(res.data.size());
    if (res.reason & 2)
        return VI_SUCCESS_TERM_CHAR;
    if (res.reason & 4)
        return VI_SUCCESS;
    return VI_SUCCESS_MAX_CNT;
}

ViStatus Write(ViSession s, const unsigned char* buf, uint32_t count, uint32_t* done)
{
    Resource* r = Session(s);
    uint32_t dummy = 0;
    if (!done)
        done = &dummy;
    *done = 0;
    if (!r)
        return VI_ERROR_INV_OBJECT;
    if (r->kind == Resource::INSTR) {
        const CVxi11Client::Result res = r->vxi->DeviceWrite(
            r->link, r->timeoutMs, 0, r->sendEnd ? 8 : 0, std::string(reinterpret_cast<const char*>(buf), count));
        if (res.error != 0)
            return res.error == 15 ? VI_ERROR_TMO : VI_ERROR_IO;
        *done = res.bytesWritten;
        return VI_SUCCESS;
    }
    const int64_t deadline = Now() + r->timeoutMs;
    while (*done < count) {
        const ssize_t k = ::send(r->fd, buf + *done, count - *done, MSG_NOSIGNAL);
        if (k > 0) {
            *done += static_cast<uint32_t>(k);
            continue;
        }
        if (k < 0 && errno == ENOTSOCK) {
            const ssize_t w = ::write(r->fd, buf + *done, count - *done);
            if (w > 0) {
                *done += static_cast<uint32_t>(w);
                continue;
            }
        }
        if (errno != EAGAIN && errno != EINTR && errno != ENOTSOCK)
            return VI_ERROR_IO;
        const int64_t left = deadline - Now();
        pollfd p{r->fd, POLLOUT, 0};
        if (left <= 0 || ::poll(&p, 1, static_cast<int>(left)) <= 0)
            return VI_ERROR_TMO;
    }
    return VI_SUCCESS;
}

ViStatus Clear(ViSession s)
{
    Resource* r = Session(s);
    if (!r)
        return VI_ERROR_INV_OBJECT;
    r->pending.clear();
    return VI_SUCCESS;
}

const Api kBuiltIn = {OpenDefaultRM, Open, Close, GetAttribute, SetAttribute, Read, Write, Clear};

} // namespace detail_VisaLibrary

namespace VisaLibrary {

const Api& BuiltIn() { return detail_VisaLibrary::kBuiltIn; }

const Api& Get()
{
    static const Api api = [] {
        std::string path = "libvisa.so";
        try {
            path = GetGlobalRepository()->GetString("VISALibraryPath", path);
        } catch (...) {
        }
        void* m = path.empty() ? nullptr : ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (!m)
            return detail_VisaLibrary::kBuiltIn;
        Api a{};
        a.viOpenDefaultRM = reinterpret_cast<decltype(a.viOpenDefaultRM)>(::dlsym(m, "viOpenDefaultRM"));
        a.viOpen = reinterpret_cast<decltype(a.viOpen)>(::dlsym(m, "viOpen"));
        a.viClose = reinterpret_cast<decltype(a.viClose)>(::dlsym(m, "viClose"));
        a.viGetAttribute = reinterpret_cast<decltype(a.viGetAttribute)>(::dlsym(m, "viGetAttribute"));
        a.viSetAttribute = reinterpret_cast<decltype(a.viSetAttribute)>(::dlsym(m, "viSetAttribute"));
        a.viRead = reinterpret_cast<decltype(a.viRead)>(::dlsym(m, "viRead"));
        a.viWrite = reinterpret_cast<decltype(a.viWrite)>(::dlsym(m, "viWrite"));
        a.viClear = reinterpret_cast<decltype(a.viClear)>(::dlsym(m, "viClear"));
        if (!a.viOpenDefaultRM || !a.viOpen || !a.viClose || !a.viGetAttribute || !a.viSetAttribute || !a.viRead ||
            !a.viWrite || !a.viClear) {
            ::dlclose(m);
            return detail_VisaLibrary::kBuiltIn;
        }
        return a;
    }();
    return api;
}

} // namespace VisaLibrary
