// Serial port object and the framer's AT switch on a real pseudo-terminal, and
// a caller-supplied (user-defined) transport through the entry points.
#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <string>
#include <sys/socket.h>
#include <termios.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include "phone_emulator/EmulatorHdlc.h"
#include "phone_emulator/PhoneEmulator.h"
#include "phonelib/diag/CProtAHDLC.h"
#include "phonelib/diag/CSerialPort.h"
#include "phonelib/diag/DataLogFileHandler.h"
#include "phonelib/diag/Diag_FTM.h"
#include "phonelib/diag/DlixApi.h"
#include "phonelib/diag/Dlix_ResourceManager.h"
#include "platform/Clock.h"
#include "platform/ErrorReport.h"

namespace {

using Bytes = std::vector<uint8_t>;

// A bare pseudo-terminal: the test reads and writes the master side.
struct Pty {
    int master = -1;
    std::string path;
    Pty()
    {
        master = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
        grantpt(master);
        unlockpt(master);
        char name[256];
        ptsname_r(master, name, sizeof name);
        path = name;
        fcntl(master, F_SETFL, fcntl(master, F_GETFL, 0) | O_NONBLOCK);
    }
    ~Pty() { ::close(master); }
    Bytes ReadAll(int waitMs = 50)
    {
        Bytes out;
        for (;;) {
            struct pollfd pfd{master, POLLIN, 0};
            if (::poll(&pfd, 1, waitMs) <= 0)
                break;
            uint8_t buffer[4096];
            const ssize_t n = ::read(master, buffer, sizeof buffer);
            if (n <= 0)
                break;
            out.insert(out.end(), buffer, buffer + n);
        }
        return out;
    }
};

size_t CountOf(const Bytes& haystack, const std::string& needle)
{
    const std::string text(haystack.begin(), haystack.end());
    size_t n = 0;
    for (size_t at = text.find(needle); at != std::string::npos; at = text.find(needle, at + 1))
        ++n;
    return n;
}

} // namespace

TEST(CSerialPort, OpensOnlyValidPortNumbersAndConfiguredDevices)
{
    CSerialPort port;
    EXPECT_EQ(port.Open(0), 0);
    EXPECT_EQ(port.Open(65536), 0);
    EXPECT_FALSE(port.IsOpen());
    CSerialPort::SetDevicePath(300, "/nonexistent/tty");
    EXPECT_EQ(port.Open(300), 0);
    EXPECT_EQ(port.GetResultCode(), SERIAL_NOT_OPENED);
    // default mapping: COMn -> /dev/ttyUSB(n-1)
    EXPECT_EQ(CSerialPort::DevicePath(7), "/dev/ttyUSB6");
    CSerialPort::SetDevicePattern("/dev/ttyS%d");
    EXPECT_EQ(CSerialPort::DevicePath(1), "/dev/ttyS0");
    CSerialPort::SetDevicePattern("/dev/ttyUSB%d");
}

TEST(CSerialPort, LoopbackAtOpenWritesTheLoopbackFrameTwice)
{
    Pty pty;
    CSerialPort::SetDevicePath(301, pty.path);
    CSerialPort port;
    port.SetSendLoopbackAtOpen(true);
    ASSERT_EQ(port.Open(301), 1);
    const Bytes got = pty.ReadAll();
    const Bytes frame{0x7B, 0x00, 0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08, 0x09, 0x9D, 0x5F, 0x7E};
    Bytes twice = frame;
    twice.insert(twice.end(), frame.begin(), frame.end());
    EXPECT_EQ(got, twice);
    emu::HdlcReader reader;
    for (const auto& f : reader.Feed(got.data(), got.size()))
        EXPECT_TRUE(f.fcsOk);

    // bytes the phone wrote are readable; user-defined settings are refused
    const uint8_t answer[] = {1, 2, 3};
    ASSERT_EQ(::write(pty.master, answer, 3), 3);
    uint8_t buffer[16];
    uint32_t n = 0;
    for (int i = 0; i < 100 && n == 0; ++i) {
        n = port.Receive(buffer, sizeof buffer);
        if (n == 0)
            ::usleep(1000);
    }
    EXPECT_EQ(n, 3u);
    port.Close();
    EXPECT_FALSE(port.IsOpen());
}

TEST(CProtAHDLC, Data2DMTriesBothRatesTwiceEachWithoutAnAnswer)
{
    Pty pty;
    CSerialPort::SetDevicePath(302, pty.path);
    CSerialPort port;
    ASSERT_EQ(port.Open(302), 1);
    DataLogFileHandler log;
    CProtAHDLC framer;
    framer.SetPort(&port);
    framer.SetLog(&log);
    {
        // No answer: the 200 ms waits pass on a manual clock.
        platform::ManualClock clock;
        platform::ScopedClock scoped(clock);
        EXPECT_EQ(framer.Data2DM(5), 0);
        EXPECT_EQ(CountOf(pty.ReadAll(), "AT$ZVDMG\r"), 4u);
    }
    // A phone that answers "OK" to the command: one attempt is enough.
    Bytes seen;
    std::thread phone([&] {
        for (int i = 0; i < 200 && CountOf(seen, "AT$ZVDMG\r") == 0; ++i) {
            const Bytes got = pty.ReadAll(5);
            seen.insert(seen.end(), got.begin(), got.end());
        }
        const char ok[] = "\r\nOK\r\n";
        [[maybe_unused]] ssize_t w = ::write(pty.master, ok, sizeof ok - 1);
    });
    EXPECT_EQ(framer.Data2DM(4), 1);
    phone.join();
    const Bytes rest = pty.ReadAll();
    seen.insert(seen.end(), rest.begin(), rest.end());
    EXPECT_EQ(CountOf(seen, "AT$ZVDMG\r"), 1u);
}

namespace {

// A user-defined transport over one end of a socket pair; the emulator-side
// codec answers on the other end from a helper thread.
int g_userFd = -1;

int UserSend(void*, int, uint32_t count, const uint8_t* bytes, uint32_t* written)
{
    const ssize_t n = ::send(g_userFd, bytes, count, MSG_NOSIGNAL);
    if (n < 0)
        return 1;
    *written = static_cast<uint32_t>(n);
    return 0;
}

int UserReceive(void*, int, uint32_t* count, uint8_t* buffer)
{
    const ssize_t n = ::recv(g_userFd, buffer, *count, MSG_DONTWAIT);
    *count = n > 0 ? static_cast<uint32_t>(n) : 0;
    return 0;
}

int UserFlush(void*, int)
{
    return 0;
}

} // namespace

TEST(DlixUserDefinedTransport, FramesWhatItSendsAndReadsHdlcBack)
{
    int fds[2];
    ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM, 0, fds), 0);
    g_userFd = fds[0];
    std::atomic<bool> stop{false};
    std::thread phone([&] {
        emu::HdlcReader reader;
        uint8_t buffer[4096];
        while (!stop) {
            struct pollfd pfd{fds[1], POLLIN, 0};
            if (::poll(&pfd, 1, 10) <= 0)
                continue;
            const ssize_t n = ::read(fds[1], buffer, sizeof buffer);
            if (n <= 0)
                break;
            for (const auto& f : reader.Feed(buffer, static_cast<size_t>(n))) {
                if (!f.fcsOk)
                    continue;
                const Bytes reply = emu::HdlcFrame(f.payload);  // echo
                [[maybe_unused]] ssize_t w = ::write(fds[1], reply.data(), reply.size());
            }
        }
    });
    DLIX_HANDLE h = DLIX_ConnectServerUserDefinedTransport(310, &UserSend, &UserReceive, &UserFlush, 1, 1);
    ASSERT_NE(h, nullptr);
    const Bytes request{123, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
    uint8_t response[64];
    uint16_t size = sizeof response;
    EXPECT_EQ(DLIX_SendSync(h, 11, request.data(), &size, response, 1000), 1);
    EXPECT_EQ(Bytes(response, response + size), request);
    DLIX_DisconnectServer(h);
    stop = true;
    phone.join();
    ::close(fds[0]);
    ::close(fds[1]);
}

TEST(DlixCallLines, FormattedEntryLinesReachTheTextLog)
{
    emu::PhoneEmulator phone;
    CSerialPort::SetDevicePath(311, phone.OpenPty());
    DLIX_HANDLE h = DLIX_ConnectServer(311);
    ASSERT_NE(h, nullptr);
    std::vector<std::string> lines;
    ASSERT_EQ(DLIX_SetLogFlags(h, LOG_C_HIGH_LEVEL_START | LOG_FN), 1);
    const std::string path = std::string(RFCAL_BINARY_DIR) + "/diag_call_lines_" + std::to_string(getpid()) + ".txt";
    ASSERT_EQ(DLIX_StartLogging(h, path.c_str()), 1);
    EXPECT_EQ(DLIX_SetPacketMode(h, 2), 1);
    EXPECT_EQ(DLIX_ConfigureTimeOut(h, 5, 1234), 1);
    EXPECT_EQ(DLIX_ExtendedTextMessage_SetCategoryEnable(h, 2, 0), 1);
    EXPECT_EQ(Dlix_LogHighLevelCall(h, LOG_C_HIGH_LEVEL_START, "DLIX_FTM_SET_MODE( eNewMode = 3 )", 0), 1);
    std::FILE* f = std::fopen(path.c_str(), "r");
    ASSERT_NE(f, nullptr);
    char line[512];
    std::string all;
    while (std::fgets(line, sizeof line, f) != nullptr)
        all += line;
    std::fclose(f);
    EXPECT_NE(all.find(",LOG_C_HIGH_LEVEL_START,DLIX_SetPacketMode( iPacketMode = 2 )\n"), std::string::npos);
    EXPECT_NE(all.find(",LOG_C_HIGH_LEVEL_START,DLIX_ConfigureTimeOut( eTimeOutId = 5, iNewValue_ms = 1234 )\n"), std::string::npos);
    EXPECT_NE(all.find("DLIX_ExtendedTextMessage_SetCategoryEnable( eMessageCategory = 2, bEnableCategory  = DISABLE )"),
              std::string::npos);
    EXPECT_NE(all.find(",LOG_C_HIGH_LEVEL_START,DLIX_FTM_SET_MODE( eNewMode = 3 )\n"), std::string::npos);
    EXPECT_NE(all.find(",LOG_FN,DLIX_ConfigureTimeOut( eTimeOutId = 5, iNewValue_ms = 1234)\n"), std::string::npos);
    DLIX_DisconnectServer(h);
    std::remove(path.c_str());
}

namespace {

std::vector<std::string> g_portLogLines;
void RecordPortLine(uint32_t, const uint8_t* record, void*)
{
    g_portLogLines.emplace_back(reinterpret_cast<const char*>(record + 8));
}

} // namespace

TEST(CSerialPort, AWriteThatMissesItsDeadlineCountsAsNothingWritten)
{
    // Nobody reads the master side: the terminal's buffer fills up and the
    // write reaches its deadline with only part of the bytes out.
    Pty pty;
    CSerialPort::SetDevicePath(303, pty.path);
    CSerialPort port;
    ASSERT_EQ(port.Open(303), 1);
    DataLogFileHandler log;
    log.SetMask(0xFFFFFFFF);
    g_portLogLines.clear();
    log.SetCallback(&RecordPortLine, nullptr);
    port.SetLog(&log);
    ASSERT_TRUE(port.SetWriteTimeout(20));
    const Bytes big(4 * 1024 * 1024, 0x55);
    EXPECT_EQ(port.Send(big.data(), static_cast<uint32_t>(big.size())), 0u);
    bool partialLogged = false;
    for (const std::string& line : g_portLogLines)
        partialLogged = partialLogged || (line.find("write time-out (20 ms) after ") != std::string::npos &&
                                          line.find(" of 4194304 bytes") != std::string::npos);
    EXPECT_TRUE(partialLogged);
    port.SetLog(nullptr);
}

TEST(CSerialPort, OpensItsDeviceExclusively)
{
    std::vector<std::string> errors;
    platform::ErrorSink old = platform::SetErrorSink([&](const std::string& text) { errors.push_back(text); });
    Pty pty;
    const std::string inUse = "COM305: the serial device \"" + pty.path + "\" is in use by another connection or program";
    CSerialPort::SetDevicePath(305, pty.path);
    CSerialPort first;
    CSerialPort second;
    ASSERT_EQ(first.Open(305), 1);
    EXPECT_EQ(second.Open(305), 0);
    EXPECT_EQ(second.GetResultCode(), SERIAL_ACCESS_DENIED);
    EXPECT_FALSE(second.IsOpen());
    EXPECT_EQ(errors, std::vector<std::string>{inUse});
    first.Close();
    ASSERT_EQ(second.Open(305), 1);
    second.Close();

    // Another process holding the port keeps it until it dies.
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        CSerialPort holder;
        const char state = holder.Open(305) == 1 ? 'y' : 'n';
        [[maybe_unused]] ssize_t w = ::write(ready[1], &state, 1);
        for (;;)
            ::pause();
    }
    ::close(ready[1]);
    char state = 0;
    ASSERT_EQ(::read(ready[0], &state, 1), 1);
    ::close(ready[0]);
    EXPECT_EQ(state, 'y');
    EXPECT_EQ(first.Open(305), 0);
    EXPECT_EQ(first.GetResultCode(), SERIAL_ACCESS_DENIED);
    // A phone connection on the held port does not connect; the port keeps
    // failing the same way, so nothing more is reported.
    DLIX_HANDLE h = DLIX_ConnectServer(305);
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(DLIX_IsPhoneConnected(h), 0);
    DLIX_DisconnectServer(h);
    EXPECT_EQ(errors, (std::vector<std::string>{inUse, inUse}));
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
    EXPECT_EQ(first.Open(305), 1);
    platform::SetErrorSink(std::move(old));
}

TEST(CSerialPort, ANamedDeviceThatIsMissingOrNoTerminalGivesOneClearError)
{
    std::vector<std::string> errors;
    platform::ErrorSink old = platform::SetErrorSink([&](const std::string& text) { errors.push_back(text); });
    const std::string file = std::string(RFCAL_BINARY_DIR) + "/serial_not_a_device_" + std::to_string(getpid());
    std::FILE* f = std::fopen(file.c_str(), "w");
    ASSERT_NE(f, nullptr);
    std::fclose(f);
    const std::string missing = file + ".missing";
    CSerialPort::SetDevicePath(306, file);
    CSerialPort::SetDevicePath(307, missing);
    CSerialPort port;
    port.SetSendLoopbackAtOpen(true);
    for (int attempt = 0; attempt < 3; ++attempt) {  // a connection retrying
        EXPECT_EQ(port.Open(306), 0);
        EXPECT_EQ(port.GetResultCode(), SERIAL_NO_SUCH_DEVICE);
        EXPECT_EQ(port.Open(307), 0);
        EXPECT_EQ(port.GetResultCode(), SERIAL_NOT_OPENED);
    }
    EXPECT_EQ(errors, (std::vector<std::string>{"COM306: the serial device \"" + file + "\" is not a character device",
                                                "COM307: the serial device \"" + missing + "\" does not exist"}));
    EXPECT_EQ(std::filesystem::file_size(file), 0u);  // nothing written into the file

    // Once the port opens, a later failure is reported again.
    Pty pty;
    CSerialPort::SetDevicePath(306, pty.path);
    ASSERT_EQ(port.Open(306), 1);
    port.Close();
    CSerialPort::SetDevicePath(306, file);
    EXPECT_EQ(port.Open(306), 0);
    EXPECT_EQ(errors.size(), 3u);
    platform::SetErrorSink(std::move(old));
    std::remove(file.c_str());
}
