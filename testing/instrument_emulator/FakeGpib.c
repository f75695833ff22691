/* A GPIB library with the NI-488.2 ib* interface for tests: every device
 * relays to the instrument emulator's raw TCP port (FAKE_GPIB_PORT on
 * loopback); the device at primary address FAKE_GPIB_ABSENT_PAD has no
 * listener. Time-out codes are kept per process. */
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <stdlib.h>
#include <string.h>
#include <sys/socket.h>
#include <unistd.h>

#define ERR 0x8000
int user_ibsta = 0;
int user_iberr = 0;
long user_ibcntl = 0;

static int g_fd = -1;
static int g_tmo = 13;
static const int kTmoMs[18] = {0, 1, 1, 1, 1, 1, 3, 10, 30, 100, 300, 1000, 3000, 10000, 30000, 100000, 300000, 1000000};

static int status(int err)
{
    user_ibsta = err ? ERR : 0;
    return user_ibsta;
}

int ibdev(int board, int pad, int sad, int tmo, int eot, int eos)
{
    (void)board; (void)sad; (void)eot; (void)eos;
    const char* port = getenv("FAKE_GPIB_PORT");
    if (!port) {
        user_iberr = 0; /* no driver */
        status(1);
        return -1;
    }
    if (g_fd < 0) {
        int fd = socket(AF_INET, SOCK_STREAM, 0);
        struct sockaddr_in a;
        memset(&a, 0, sizeof a);
        a.sin_family = AF_INET;
        a.sin_port = htons((unsigned short)atoi(port));
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        if (fd < 0 || connect(fd, (struct sockaddr*)&a, sizeof a) != 0) {
            if (fd >= 0)
                close(fd);
            user_iberr = 0;
            status(1);
            return -1;
        }
        g_fd = fd;
    }
    g_tmo = tmo;
    status(0);
    return 100 + pad;
}

int ibln(int ud, int pad, int sad, short* listen)
{
    (void)ud; (void)sad;
    const char* absent = getenv("FAKE_GPIB_ABSENT_PAD");
    *listen = (absent && atoi(absent) == pad) ? 0 : 1;
    return status(0);
}

int ibonl(int ud, int v)
{
    (void)ud;
    if (!v && g_fd >= 0) {
        close(g_fd);
        g_fd = -1;
    }
    return status(0);
}

int ibask(int ud, int option, int* value)
{
    (void)ud;
    if (option != 3)
        return status(1);
    *value = g_tmo;
    return status(0);
}

int ibtmo(int ud, int tmo)
{
    (void)ud;
    if (tmo < 0 || tmo > 17)
        return status(1);
    g_tmo = tmo;
    return status(0);
}

int ibclr(int ud)
{
    (void)ud;
    return status(0);
}

int ibrsp(int ud, char* spr)
{
    (void)ud;
    *spr = 0x40;
    return status(0) | 0x100;
}

int ibwrt(int ud, const void* data, long count)
{
    (void)ud;
    if (g_fd < 0)
        return status(1);
    char* line = malloc((size_t)count + 1);
    memcpy(line, data, (size_t)count);
    line[count] = '\n';
    const long sent = (long)send(g_fd, line, (size_t)count + 1, MSG_NOSIGNAL);
    free(line);
    user_ibcntl = sent > 0 ? sent - 1 : 0;
    return status(sent != count + 1);
}

int ibrd(int ud, void* buffer, long count)
{
    (void)ud;
    long n = 0;
    char* out = buffer;
    int err = 0;
    while (n < count) {
        struct pollfd p = {g_fd, POLLIN, 0};
        if (g_fd < 0 || poll(&p, 1, g_tmo == 0 ? -1 : kTmoMs[g_tmo]) <= 0) {
            user_iberr = 6; /* time-out */
            err = 1;
            break;
        }
        char c;
        if (recv(g_fd, &c, 1, 0) != 1) {
            err = 1;
            break;
        }
        out[n++] = c;
        if (c == '\n')
            break;
    }
    user_ibcntl = n;
    return status(err);
}

void SendList(int board, const short* addresses, const void* data, long count, int eot)
{
    (void)board; (void)eot;
    if (addresses[0] == -1)
        return;
    ibwrt(0, data, count);
}
