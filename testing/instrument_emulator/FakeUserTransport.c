/* A user transport library for tests: relays every session to the
 * instrument emulator's raw TCP port (FAKE_USER_TRANSPORT_PORT on loopback)
 * and answers the fixed C exports. */
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <stdlib.h>
#include <string.h>
#include <sys/socket.h>
#include <unistd.h>

static int g_fd = -1;
static int g_timeout_ms = 2000;

static int open_session(void)
{
    const char* port = getenv("FAKE_USER_TRANSPORT_PORT");
    if (!port)
        return 0;
    int fd = socket(AF_INET, SOCK_STREAM, 0);
    struct sockaddr_in a;
    memset(&a, 0, sizeof a);
    a.sin_family = AF_INET;
    a.sin_port = htons((unsigned short)atoi(port));
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (fd < 0 || connect(fd, (struct sockaddr*)&a, sizeof a) != 0) {
        if (fd >= 0)
            close(fd);
        return 0;
    }
    g_fd = fd;
    return 42;
}

int instrument_gpib_create_session(const char* id, int pad, int sad, int board)
{
    (void)id; (void)pad; (void)sad; (void)board;
    return open_session();
}
int instrument_tcpip_create_session(const char* id, const char* ip, int inst)
{
    (void)id; (void)ip; (void)inst;
    return open_session();
}
int instrument_rs232_create_session(const char* id, int port)
{
    (void)id; (void)port;
    return open_session();
}
int instrument_visa_create_session(const char* id, const char* visa)
{
    (void)id; (void)visa;
    return open_session();
}
void instrument_release_handle(int* handle)
{
    if (g_fd >= 0)
        close(g_fd);
    g_fd = -1;
    *handle = 0;
}
int instrument_write(int handle, const char* data, int count)
{
    if (handle != 42 || g_fd < 0)
        return 0;
    /* One command line per write. */
    char* line = malloc((size_t)count + 1);
    memcpy(line, data, (size_t)count);
    line[count] = '\n';
    int sent = (int)send(g_fd, line, (size_t)count + 1, MSG_NOSIGNAL);
    free(line);
    return sent > 0 ? sent - 1 : 0;
}
int instrument_read(int handle, char* buffer, int size)
{
    if (handle != 42 || g_fd < 0 || size < 1)
        return 0;
    int n = 0;
    while (n < size - 1) {
        struct pollfd p = {g_fd, POLLIN, 0};
        if (poll(&p, 1, g_timeout_ms) <= 0)
            break;
        char c;
        if (recv(g_fd, &c, 1, 0) != 1)
            break;
        if (c == '\n')
            break;
        buffer[n++] = c;
    }
    return n;
}
int instrument_get_status(int handle) { return handle == 42 && g_fd >= 0 ? 0 : 1; }
int instrument_clear_device(int handle) { (void)handle; return 0; }
int instrument_set_iface_timeout(int handle, int ms)
{
    (void)handle;
    g_timeout_ms = ms;
    return ms;
}
#ifndef FAKE_WITHOUT_GET_TIMEOUT
int instrument_get_iface_timeout(int handle)
{
    (void)handle;
    return g_timeout_ms;
}
#endif
