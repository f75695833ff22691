// A user transport library for the tests: the connection text is
// "127.0.0.1:<port>" of a listening phone emulator; bytes go over that TCP
// connection. Every open and close is appended, with its connection text,
// to the file named by RFCAL_USER_TRANSPORT_LOG.
#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

int g_fd = -1;

void Note(const char* what, const char* connection)
{
    const char* path = std::getenv("RFCAL_USER_TRANSPORT_LOG");
    if (path == nullptr)
        return;
    if (FILE* f = std::fopen(path, "a")) {
        std::fprintf(f, "%s %s\n", what, connection != nullptr ? connection : "");
        std::fclose(f);
    }
}

} // namespace

extern "C" {

__attribute__((visibility("default"))) int32_t OpenUserDefinedTransport(const char* connection)
{
    Note("open", connection);
    const std::string text = connection != nullptr ? connection : "";
    const size_t colon = text.rfind(':');
    if (colon == std::string::npos)
        return 1;
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(std::atoi(text.c_str() + colon + 1)));
    if (inet_pton(AF_INET, text.substr(0, colon).c_str(), &address.sin_addr) != 1)
        return 2;
    g_fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (g_fd < 0 || ::connect(g_fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0)
        return 3;
    ::fcntl(g_fd, F_SETFL, ::fcntl(g_fd, F_GETFL) | O_NONBLOCK);
    return 0;
}

__attribute__((visibility("default"))) int UserDefinedSend(void*, int, uint32_t count, const uint8_t* bytes, uint32_t* written)
{
    uint32_t done = 0;
    while (g_fd >= 0 && done < count) {
        const ssize_t n = ::send(g_fd, bytes + done, count - done, MSG_NOSIGNAL);
        if (n > 0)
            done += static_cast<uint32_t>(n);
        else if (n < 0 && (errno == EAGAIN || errno == EINTR))
            continue;
        else
            break;
    }
    if (written != nullptr)
        *written = done;
    return done == count ? 0 : 1;
}

__attribute__((visibility("default"))) int UserDefinedReceive(void*, int, uint32_t* count, uint8_t* buffer)
{
    const ssize_t n = g_fd >= 0 ? ::recv(g_fd, buffer, *count, 0) : -1;
    *count = n > 0 ? static_cast<uint32_t>(n) : 0;
    return 0;
}

__attribute__((visibility("default"))) int UserDefinedFlushTxRx(void*, int)
{
    return 0;
}

__attribute__((visibility("default"))) uint8_t TRUXHandlesTxHDLC()
{
    return 1;
}

#ifndef TEST_TRANSPORT_WITHOUT_RX_HDLC
__attribute__((visibility("default"))) int32_t TRUXHandlesRxHDLC()
{
    return 1;
}
#endif

__attribute__((visibility("default"))) void CloseUserDefinedTransport(const char* connection)
{
    Note("close", connection);
    if (g_fd >= 0)
        ::close(g_fd);
    g_fd = -1;
}

__attribute__((visibility("default"))) void CloseSocketUserDefinedTransport(const char* connection)
{
    Note("close-socket", connection);
}

} // extern "C"
