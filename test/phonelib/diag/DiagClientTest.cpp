// The diag client end to end through the entry points, against the phone
// emulator over a pseudo-terminal and over TCP.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <fstream>
#include <functional>
#include <mutex>
#include <netinet/in.h>
#include <sstream>
#include <string>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include "phone_emulator/PhoneEmulator.h"
#include "support/WaitUntil.h"
#include "phonelib/diag/CDlixEventListener.h"
#include "phonelib/diag/CSerialPort.h"
#include "phonelib/diag/DataLogFileHandler.h"
#include "phonelib/diag/DiagPacketQueue.h"
#include "phonelib/diag/Diag_FTM.h"
#include "phonelib/diag/DlixApi.h"
#include "phonelib/diag/Dlix_ResourceManager.h"

namespace {

using Bytes = std::vector<uint8_t>;
constexpr uint32_t kShortMs = 60;

std::string ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

struct AsyncSeen {
    std::mutex lock;
    std::vector<Bytes> packets;
    static void Callback(uint32_t size, const uint8_t* p, void* user)
    {
        (void)user;
        std::lock_guard<std::mutex> l(Instance().lock);
        Instance().packets.emplace_back(p, p + size);
    }
    static AsyncSeen& Instance()
    {
        static AsyncSeen seen;
        return seen;
    }
    size_t CountOf(uint8_t code)
    {
        std::lock_guard<std::mutex> l(lock);
        size_t n = 0;
        for (const auto& p : packets)
            n += (!p.empty() && p[0] == code) ? 1 : 0;
        return n;
    }
};

bool WaitUntil(const std::function<bool()>& condition, int ms = 2000)
{
    return test_support::WaitUntil(condition, ms);
}

enum class Link { Pty, Tcp };

// Connects a handle to a fresh emulator over the link under test.
struct Connected {
    emu::PhoneEmulator phone;
    DLIX_HANDLE handle = nullptr;
    uint16_t port;

    Connected(Link link, uint16_t comPort) : port(comPort)
    {
        if (link == Link::Pty) {
            const std::string path = phone.OpenPty();
            CSerialPort::SetDevicePath(comPort, path);
            handle = DLIX_ConnectServer(comPort);
        } else {
            const uint16_t tcpPort = phone.ListenTcp(0);
            const std::string address = "127.0.0.1:" + std::to_string(tcpPort);
            int32_t status = -1;
            handle = DLIX_ConnectServerOverTcp(comPort, 1, static_cast<uint32_t>(address.size()), address.c_str(), 0, 2000, &status);
            EXPECT_EQ(status, 0);
        }
    }
    ~Connected()
    {
        if (handle != nullptr)
            DLIX_DisconnectServer(handle);
        phone.Stop();
    }
    Diag_FTM* Client() { return Dlix_ResourceManager::GetDiagFtm(handle, true); }
};

class DiagLink : public ::testing::TestWithParam<Link> {
protected:
    uint16_t NextPort()
    {
        static std::atomic<uint16_t> next{20};
        return next++;
    }
};

// The context of the port was released: a new one starts with one reference.
void ExpectReleased(uint16_t port)
{
    DLIX_HANDLE h = Dlix_ResourceManager::CreateContext(port);
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(Dlix_ResourceManager::FindContext(h)->refCount, 1);
    Dlix_ResourceManager::ReleaseContext(h, true);
}

Bytes Loopback()
{
    return {123, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
}

} // namespace

TEST_P(DiagLink, ConnectsPingsAndExchangesSynchronously)
{
    Connected c(GetParam(), NextPort());
    ASSERT_NE(c.handle, nullptr);
    EXPECT_EQ(DLIX_IsPhoneConnected(c.handle), 1);

    const Bytes request{75, 99, 1, 0, 0xAA};
    c.phone.SetSubsystemHandler(99, [](const Bytes& req, emu::PhoneState&) {
        Bytes reply = req;
        reply.push_back(0x55);
        return std::vector<emu::Reply>{{reply}};
    });
    uint8_t response[8192];
    uint16_t size = sizeof response;
    ASSERT_EQ(DLIX_SendSync(c.handle, static_cast<uint16_t>(request.size()), request.data(), &size, response, 1000), 1);
    EXPECT_EQ(size, 6);
    EXPECT_EQ(response[4], 0xAA);
    EXPECT_EQ(response[5], 0x55);

    // every frame on the wire carries a correct FCS
    EXPECT_EQ(c.phone.BadFrames(), 0);
    const Bytes wire = c.phone.WireBytes();
    emu::HdlcReader reader;
    const auto frames = reader.Feed(wire.data(), wire.size());
    ASSERT_GE(frames.size(), 3u);  // loopback, version, request
    for (const auto& f : frames)
        EXPECT_TRUE(f.fcsOk);
    EXPECT_EQ(frames[0].payload, Loopback());
    EXPECT_EQ(frames[1].payload, Bytes{0});
}

TEST_P(DiagLink, ErrorResponsesUnrelatedPacketsAndSplitFrames)
{
    // Lines arrive from the caller's, the receive and the event thread; the
    // collector outlives the connection.
    struct Lines {
        std::mutex lock;
        std::vector<std::string> texts;
    } lines;
    Connected c(GetParam(), NextPort());
    ASSERT_NE(c.handle, nullptr);
    Diag_FTM* client = c.Client();
    ASSERT_NE(client, nullptr);
    client->SetLogFlags(0xFFFFFFFF);
    client->Log().SetLoggingOn(true);
    client->ConfigureLibraryTextLogCallBack(&lines, [](uint32_t, const uint8_t* r, void* user) {
        auto* l = static_cast<Lines*>(user);
        std::lock_guard<std::mutex> guard(l->lock);
        l->texts.emplace_back(reinterpret_cast<const char*>(r + 8));
    });
    auto hasLine = [&](const std::string& text) {
        std::lock_guard<std::mutex> guard(lines.lock);
        for (const auto& l : lines.texts)
            if (l.find(text) != std::string::npos)
                return true;
        return false;
    };

    uint8_t response[8192];
    struct Case {
        uint8_t error;
        const char* line;
    };
    const Case errors[] = {
        {20, "DIAG_BAD_PARM_F (20) received, bad parameter"},
        {21, "DIAG_BAD_LEN_F (21) received, bad request length"},
        {24, "DIAG_BAD_MODE_F (24) received, command is invalid for the current mode"},
    };
    for (const Case& e : errors) {
        const Bytes request{75, 11, 0, 0};
        c.phone.QueueReplies(75, {{emu::PhoneEmulator::ErrorReply(e.error, request)}});
        uint16_t size = sizeof response;
        // the error answer completes the exchange at once (no time-out) but fails it
        const auto start = std::chrono::steady_clock::now();
        EXPECT_FALSE(client->SendSync(4, request.data(), &size, response, 75, 2000));
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(1500));
        EXPECT_EQ(response[0], e.error);
        EXPECT_TRUE(hasLine(e.line)) << e.line;
    }
    EXPECT_TRUE(hasLine("SEND SYNC Failed: expected 75 received 24"));

    // built-in answers: a version request with extra bytes is a bad length
    uint16_t badSize = sizeof response;
    const Bytes longVersion{0, 1};
    EXPECT_FALSE(client->SendSync(2, longVersion.data(), &badSize, response, 0, 1000));
    EXPECT_EQ(response[0], 21);

    // an unrelated response ahead of the real one is skipped
    c.phone.QueueReplies(123, {{{0x4B, 0x01, 0x02}}, {Loopback()}});
    uint16_t size = sizeof response;
    EXPECT_EQ(DLIX_SendSync(c.handle, 11, Loopback().data(), &size, response, 1000), 1);
    EXPECT_EQ(size, 11);
    EXPECT_TRUE(hasLine("Received different response command byte (0x4B)than was requested (0x7B)"));

    // a response written in two pieces is assembled once
    emu::Reply split{Loopback()};
    split.splitAt = 5;
    c.phone.QueueReplies(123, {split});
    size = sizeof response;
    EXPECT_EQ(DLIX_SendSync(c.handle, 11, Loopback().data(), &size, response, 1000), 1);
    EXPECT_EQ(size, 11);
}

TEST_P(DiagLink, CorruptedFramesAreRejected)
{
    Connected c(GetParam(), NextPort());
    ASSERT_NE(c.handle, nullptr);
    Diag_FTM* client = c.Client();
    ASSERT_NE(client, nullptr);
    c.phone.CorruptNextReplies(1);
    uint8_t response[8192];
    uint16_t size = sizeof response;
    EXPECT_EQ(DLIX_SendSync(c.handle, 11, Loopback().data(), &size, response, kShortMs), 0);
    size = sizeof response;
    EXPECT_EQ(DLIX_SendSync(c.handle, 11, Loopback().data(), &size, response, 1000), 1);
}

TEST_P(DiagLink, UnsolicitedPacketsReachTheListenerAndTheCallback)
{
    Connected c(GetParam(), NextPort());
    ASSERT_NE(c.handle, nullptr);
    Diag_FTM* client = c.Client();
    DLIX_ConfigureCallBacks(c.handle, nullptr, nullptr, &AsyncSeen::Callback);
    client->SetPhoneLoggingState(true);
    const size_t logsBefore = AsyncSeen::Instance().CountOf(0x10);
    const size_t eventsBefore = AsyncSeen::Instance().CountOf(0x60);
    c.phone.SendUnsolicited(emu::PhoneEmulator::LogPacket(0x1234, {1, 2, 3}));
    c.phone.SendUnsolicited(emu::PhoneEmulator::EventReport({{256, {7}}}));
    c.phone.SendUnsolicited(emu::PhoneEmulator::ExtendedMessage("x=%d", "f.c", 10, {5}));
    // a log with a bad FCS is still delivered (logs are not checked)
    c.phone.SendUnsolicited(emu::PhoneEmulator::LogPacket(0x1235, {4}), true);
    EXPECT_TRUE(WaitUntil([&] { return client->GetEventQueue()->Count() >= 1 && client->GetAsyncQueue()->Count() >= 4; }));
    EXPECT_TRUE(WaitUntil([&] { return AsyncSeen::Instance().CountOf(0x10) >= logsBefore + 2; }));
    EXPECT_EQ(AsyncSeen::Instance().CountOf(0x60), eventsBefore + 1);
    EXPECT_TRUE(client->GetResponseQueue()->IsEmpty());
    DiagEventRecord ev;
    ASSERT_TRUE(client->GetEventQueue()->Pop(ev));
    EXPECT_EQ(ev.eventId, 256);
    // a synchronous exchange still works with the unsolicited traffic around it
    uint8_t response[8192];
    uint16_t size = sizeof response;
    EXPECT_EQ(DLIX_SendSync(c.handle, 11, Loopback().data(), &size, response, 1000), 1);
}

TEST_P(DiagLink, ServiceProgrammingCodeNeverReachesTheLogs)
{
    Connected c(GetParam(), NextPort());
    ASSERT_NE(c.handle, nullptr);
    const std::string stem = std::string(RFCAL_BINARY_DIR) + "/diag_client_spc_" + std::to_string(getpid()) + "_" + std::to_string(c.port);
    const std::string logPath = stem + ".txt";
    const std::string dlfPath = stem + ".dlf";
    ASSERT_EQ(DLIX_SetLogFlags(c.handle, 0xFFFF), 1);
    ASSERT_EQ(DLIX_StartLogging(c.handle, logPath.c_str()), 1);
    EXPECT_EQ(DLIX_IsTextLogActive(c.handle), 1);
    ASSERT_EQ(DLIX_StartDLF_Logging(c.handle, dlfPath.c_str(), 1), 1);
    c.phone.SetHandler(65, [](const Bytes&, emu::PhoneState&) { return std::vector<emu::Reply>{{{65, 1}}}; });
    const Bytes spc{65, '9', '8', '7', '6', '5', '4'};
    uint8_t response[8192];
    uint16_t size = sizeof response;
    ASSERT_EQ(DLIX_SendSync(c.handle, 7, spc.data(), &size, response, 1000), 1);
    // a phone that rejects the command echoes it in its error response
    c.phone.QueueReplies(65, {{emu::PhoneEmulator::ErrorReply(20, spc)}});
    size = sizeof response;
    EXPECT_EQ(DLIX_SendSync(c.handle, 7, spc.data(), &size, response, 1000), 0);
    EXPECT_EQ(DLIX_StopDLF_Logging(c.handle), 1);
    const std::string text = ReadFile(logPath);
    const std::string dlf = ReadFile(dlfPath);
    EXPECT_NE(text.find("DLIX_SendSync"), std::string::npos);
    EXPECT_NE(text.find("TRUX DLL Version: DLIX V6.1.432,DROVANMS"), std::string::npos);
    EXPECT_NE(text.find("SEND (7 bytes):41 2A 2A 2A 2A 2A 2A"), std::string::npos);
    EXPECT_EQ(text.find("39 38 37"), std::string::npos);
    EXPECT_EQ(text.find("36 35 34"), std::string::npos);
    EXPECT_NE(text.find("14 41 2A 2A 2A 2A 2A 2A"), std::string::npos);  // the error echo, redacted
    EXPECT_EQ(dlf.find("987654"), std::string::npos);
    EXPECT_NE(dlf.find("A******"), std::string::npos);
    EXPECT_EQ(DLIX_StopLogging(c.handle), 1);
    EXPECT_EQ(DLIX_IsTextLogActive(c.handle), 0);
    std::remove(logPath.c_str());
    std::remove(dlfPath.c_str());
}

INSTANTIATE_TEST_SUITE_P(Links, DiagLink, ::testing::Values(Link::Pty, Link::Tcp),
                         [](const ::testing::TestParamInfo<Link>& info) { return info.param == Link::Pty ? "Pty" : "Tcp"; });

TEST(DiagSerialLink, TimeOutClosesThePortAndTheNextCallReconnects)
{
    Connected c(Link::Pty, 60);
    ASSERT_NE(c.handle, nullptr);
    Diag_FTM* client = c.Client();
    uint8_t response[8192];
    uint16_t size = sizeof response;
    c.phone.SetSilent(true);
    EXPECT_EQ(DLIX_SendSync(c.handle, 11, Loopback().data(), &size, response, kShortMs), 0);
    EXPECT_FALSE(client->IsPortOpen());
    c.phone.SetSilent(false);
    size = sizeof response;
    EXPECT_EQ(DLIX_SendSync(c.handle, 11, Loopback().data(), &size, response, 1000), 1);
    EXPECT_TRUE(client->IsPortOpen());
    EXPECT_EQ(DLIX_IsPhoneConnected(c.handle), 1);
}

TEST(DiagSerialLink, ConnectWithTimeoutGivesUpOnASilentPhoneAndMissingDevice)
{
    emu::PhoneEmulator phone;
    CSerialPort::SetDevicePath(61, phone.OpenPty());
    phone.SetSilent(true);
    EXPECT_EQ(DLIX_ConnectServerWithTimeout(61, 0), nullptr);  // one attempt even with 0
    EXPECT_GE(phone.RequestCount(), 1u);
    ExpectReleased(61);

    CSerialPort::SetDevicePath(62, "/nonexistent/device");
    EXPECT_EQ(DLIX_ConnectServerWithTimeout(62, 0), nullptr);
    DLIX_HANDLE h = DLIX_ConnectServer(62);  // returns the handle even when the port does not open
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(DLIX_IsPhoneConnected(h), 0);
    DLIX_DisconnectServer(h);
}

TEST(DiagSerialLink, PortListProbesOnlyConfiguredPorts)
{
    emu::PhoneEmulator phone;
    CSerialPort::ClearDevicePaths();
    CSerialPort::SetDevicePath(70, phone.OpenPty());
    CSerialPort::SetDevicePath(71, "/nonexistent/device");
    uint16_t ports[4] = {};
    uint16_t count = 4;
    ASSERT_EQ(DLIX_GetAvailablePhonesPortList(&count, ports, 0, nullptr), 1);
    ASSERT_EQ(count, 1);
    EXPECT_EQ(ports[0], 70);

    const size_t requests = phone.RequestCount();
    const uint16_t ignore[] = {70};
    count = 4;
    ASSERT_EQ(DLIX_GetAvailablePhonesPortList(&count, ports, 1, ignore), 1);
    EXPECT_EQ(count, 0);
    EXPECT_EQ(phone.RequestCount(), requests);  // an ignored port is never opened

    count = 0;
    ASSERT_EQ(DLIX_GetAvailablePhonesPortList(&count, ports, 0, nullptr), 1);
    EXPECT_EQ(count, 0);
    EXPECT_EQ(phone.RequestCount(), requests);

    // port 0xFFFF connects to the first configured phone
    DLIX_HANDLE h = DLIX_ConnectServer(0xFFFF);
    ASSERT_NE(h, nullptr);
    uint16_t port = 0;
    EXPECT_EQ(DLIX_GetComPortNumber(h, &port), 1);
    EXPECT_EQ(port, 70);
    DLIX_DisconnectServer(h);
    CSerialPort::ClearDevicePaths();
}

TEST(DiagSerialLink, NullPortAnswersWithoutAnyDevice)
{
    DLIX_HANDLE h = DLIX_ConnectServer(0xFFFE);
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(DLIX_IsPhoneConnected(h), 1);
    uint8_t response[64];
    uint16_t size = sizeof response;
    EXPECT_EQ(DLIX_SendSync(h, 11, Loopback().data(), &size, response, 1000), 0);
    DLIX_DisconnectServer(h);
}

TEST(DiagTcpLink, AddressErrors)
{
    struct Case {
        uint8_t role;
        std::string address;
        int32_t error;
    };
    const Case cases[] = {
        {1, "5", 4},
        {1, "", 4},
        {1, "a:b:7000", 5},
        {1, "127.0.0.1:0", 5},
        {1, "127.0.0.1:65535", 5},
        {1, "127.0.0.1:70x", 5},
        {1, "127.0.0.1:7000|a|b", 5},
        {2, "127.0.0.1:7000", 3},
    };
    for (const Case& c : cases) {
        int32_t status = -1;
        EXPECT_EQ(DLIX_ConnectServerOverTcp(80, c.role, static_cast<uint32_t>(c.address.size()), c.address.c_str(), 0, 100, &status),
                  nullptr);
        EXPECT_EQ(status, c.error) << c.address;
        ExpectReleased(80);
    }
}

TEST(DiagTcpLink, ServerRoleListensOnLoopbackAndTimesOut)
{
    // nobody connects: error 7 after the (short) wait
    int32_t status = -1;
    const std::string address = "47391";
    EXPECT_EQ(DLIX_ConnectServerOverTcp(81, 0, static_cast<uint32_t>(address.size()), address.c_str(), 0, 50, &status), nullptr);
    EXPECT_EQ(status, 7);

    // the emulator connects to the library's listening socket, which is bound
    // to the loopback address only
    emu::PhoneEmulator phone;
    std::string listenAddress;
    std::thread connector([&] {
        for (int i = 0; i < 400 && listenAddress.empty(); ++i) {
            std::ifstream tcp("/proc/net/tcp");
            std::string line;
            while (std::getline(tcp, line)) {
                // "sl local_address rem_address st ..."; port 47392 = 0xB920, state 0A = listening
                if (line.find(":B920 ") != std::string::npos && line.find(" 0A ") != std::string::npos) {
                    std::istringstream fields(line);
                    std::string slot;
                    fields >> slot >> listenAddress;
                }
            }
            if (listenAddress.empty())
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        phone.ConnectTcp(47392, 2000);
    });
    const std::string server = "47392";
    DLIX_HANDLE h = DLIX_ConnectServerOverTcp(82, 0, static_cast<uint32_t>(server.size()), server.c_str(), 1, 2000, &status);
    connector.join();
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(listenAddress, "0100007F:B920");
    EXPECT_EQ(DLIX_GetTimeOut(h, 0), 120000);
    EXPECT_EQ(DLIX_GetTimeOut(h, 1), 10000);
    uint8_t response[256];
    uint16_t size = sizeof response;
    EXPECT_EQ(DLIX_SendSync(h, 11, Loopback().data(), &size, response, 1000), 1);
    DLIX_DisconnectServer(h);
}

TEST(DiagTcpLink, PeerCloseIsADisconnect)
{
    Connected c(Link::Tcp, 83);
    ASSERT_NE(c.handle, nullptr);
    ASSERT_TRUE(WaitUntil([&] { return c.phone.IsClientConnected(); }));
    c.phone.DisconnectClient();
    uint8_t response[256];
    bool failed = false;
    // the first send may still be accepted by the socket; after the close is seen every send fails quickly
    for (int i = 0; i < 5 && !failed; ++i) {
        uint16_t size = sizeof response;
        const auto start = std::chrono::steady_clock::now();
        failed = DLIX_SendSync(c.handle, 11, Loopback().data(), &size, response, kShortMs) == 0;
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(1000));
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_TRUE(failed);
    EXPECT_EQ(DLIX_IsPhoneConnected(c.handle), 0);
}

TEST(DiagTcpLink, LaunchCommandRunsWithoutAShellAndIsReapedAtClose)
{
    emu::PhoneEmulator phone;
    const uint16_t port = phone.ListenTcp(0);
    const std::string marker = std::string(RFCAL_BINARY_DIR) + "/diag_launch_marker_" + std::to_string(getpid());
    std::remove(marker.c_str());
    // a shell would run the second command; with an argument vector it is only text for sleep
    const std::string address = "127.0.0.1:" + std::to_string(port) + "|sleep 30;touch " + marker;
    int32_t status = -1;
    DLIX_HANDLE h = DLIX_ConnectServerOverTcp(84, 1, static_cast<uint32_t>(address.size()), address.c_str(), 0, 2000, &status);
    ASSERT_NE(h, nullptr);
    Diag_FTM* client = Dlix_ResourceManager::GetDiagFtm(h, true);
    EXPECT_EQ(client->GetTcpLaunchCommand(), "sleep 30;touch " + marker);
    const int pid = client->GetTcpLaunchPid();
    // "sleep" refuses "30;touch" and exits at once, or runs: either way no marker
    DLIX_DisconnectServer(h);
    if (pid > 0) {
        errno = 0;
        EXPECT_EQ(kill(pid, 0), -1);  // ended and reaped
        EXPECT_EQ(errno, ESRCH);
    }
    EXPECT_FALSE(std::ifstream(marker).good());

    // a long-running command is ended at close
    const std::string address2 = "127.0.0.1:" + std::to_string(port) + "|sleep 30";
    h = DLIX_ConnectServerOverTcp(85, 1, static_cast<uint32_t>(address2.size()), address2.c_str(), 0, 2000, &status);
    ASSERT_NE(h, nullptr);
    const int pid2 = Dlix_ResourceManager::GetDiagFtm(h, true)->GetTcpLaunchPid();
    ASSERT_GT(pid2, 0);
    EXPECT_EQ(kill(pid2, 0), 0);
    DLIX_DisconnectServer(h);
    errno = 0;
    EXPECT_EQ(kill(pid2, 0), -1);
    EXPECT_EQ(errno, ESRCH);
}

TEST(DlixEntryPoints, SettingsTimeOutsAndUnknownHandles)
{
    DLIX_HANDLE h = DLIX_ConnectServer(0xFFFE);
    ASSERT_NE(h, nullptr);
    struct Default {
        int id;
        int value;
    };
    const Default defaults[] = {{0, 4000}, {1, 200}, {2, 200}, {5, 10000}, {7, 900}, {8, 900}, {10, 10000}, {11, 150},
                                {12, 140}, {13, 3000}, {16, 5000}, {17, 2000}, {20, 500}, {21, 10000}, {3, 0}};
    for (const Default& d : defaults)
        EXPECT_EQ(DLIX_GetTimeOut(h, d.id), d.value) << d.id;
    EXPECT_EQ(DLIX_GetTimeOut(h, 22), 0);
    EXPECT_EQ(DLIX_ConfigureTimeOut(h, 22, 5), 0);
    EXPECT_EQ(DLIX_ConfigureTimeOut(h, 23, 5), 0);
    EXPECT_EQ(DLIX_ConfigureTimeOut(h, 21, 0), 1);
    EXPECT_EQ(DLIX_GetTimeOut(h, 21), 0);

    uint8_t mode = 9;
    EXPECT_EQ(DLIX_SetLibraryMode(0x102), 1);
    EXPECT_EQ(DLIX_GetLibraryMode(nullptr, &mode), 1);
    EXPECT_EQ(mode, 2);
    EXPECT_STREQ(DLIX_GetVersionText(), "DLIX V6.1.432,SIVO");
    EXPECT_EQ(DLIX_GetLibraryMode(h, &mode), 1);
    EXPECT_EQ(mode, 0);  // a client keeps the mode it was made with
    // a new handle in a mode this build lacks gets no client
    DLIX_HANDLE sivo = DLIX_ConnectServer(0xFFFE - 1);
    EXPECT_EQ(DLIX_IsPhoneConnected(sivo), 0);
    Dlix_ResourceManager::ReleaseContext(sivo, true);
    DLIX_SetLibraryMode(0);
    EXPECT_STREQ(DLIX_GetVersionText(), "DLIX V6.1.432,DROVANMS");

    EXPECT_EQ(DLIX_SetTargetType(3), 3);
    uint8_t target = 9;
    EXPECT_EQ(DLIX_GetTargetType(h, &target), 1);
    EXPECT_EQ(target, 0);

    EXPECT_EQ(DLIX_SetPacketMode(h, 4), 0);
    EXPECT_EQ(DLIX_ExtendedTextMessage_SetCategoryEnable(h, 4, 1), 1);
    EXPECT_EQ(DLIX_ExtendedTextMessage_SetCategoryEnable(h, 5, 1), 0);

    char name[256];
    EXPECT_EQ(DLIX_GetEventName(9999, name), 1);
    EXPECT_STREQ(name, "EVENT_TRUX_EVENT_EXCEPTION");

    DLIX_DisconnectServer(h);
    // a handle that names no context: false, nothing done
    EXPECT_EQ(DLIX_IsPhoneConnected(h), 0);
    EXPECT_EQ(DLIX_GetLibraryMode(h, &mode), 0);
    EXPECT_EQ(DLIX_IsTextLogActive(h), 0);
    uint16_t port;
    EXPECT_EQ(DLIX_GetComPortNumber(h, &port), 0);
    uint8_t response[16];
    uint16_t size = sizeof response;
    EXPECT_EQ(DLIX_SendSync(h, 11, Loopback().data(), &size, response, 10), 0);
}
