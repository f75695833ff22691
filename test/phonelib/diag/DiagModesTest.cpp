// Packet modes (raw AT traffic, the switch back to diag mode, the non-HDLC
// frame), bad-command answers, target detection and construction settings of
// the diag client, against the phone emulator on a pseudo-terminal.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <mutex>
#include <string>
#include <unistd.h>
#include <vector>

#include "phone_emulator/PhoneEmulator.h"
#include "phonelib/diag/CSerialPort.h"
#include "phonelib/diag/Diag_FTM.h"
#include "phonelib/diag/DlixApi.h"
#include "phonelib/diag/Dlix_ResourceManager.h"

namespace {

using Bytes = std::vector<uint8_t>;

struct PtyPhone {
    emu::PhoneEmulator phone;
    DLIX_HANDLE handle = nullptr;
    explicit PtyPhone(uint16_t port)
    {
        CSerialPort::SetDevicePath(port, phone.OpenPty());
        handle = DLIX_ConnectServer(port);
    }
    ~PtyPhone()
    {
        DLIX_DisconnectServer(handle);
        phone.Stop();
    }
    Diag_FTM* Client() { return Dlix_ResourceManager::GetDiagFtm(handle, true); }
};

const Bytes kLoopback{123, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9};

} // namespace

TEST(DiagPacketModes, RawAtTrafficAndTheSwitchBackToDiagMode)
{
    PtyPhone p(90);
    ASSERT_NE(p.handle, nullptr);
    // 0 -> 1: the single byte 68 is sent and acknowledged with byte 1 = 1
    ASSERT_EQ(DLIX_SetPacketMode(p.handle, 1), 1);
    const auto requests = p.phone.Requests();
    ASSERT_FALSE(requests.empty());
    EXPECT_EQ(requests.back(), Bytes{68});

    const std::string at = "ATI\r";
    uint8_t response[256];
    uint16_t size = sizeof response;
    ASSERT_EQ(DLIX_SendRAW(p.handle, static_cast<uint16_t>(at.size()), reinterpret_cast<const uint8_t*>(at.data()), &size,
                           response, 1000),
              1);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(response), size), "\r\nOK");
    EXPECT_EQ(p.phone.Requests().back(), Bytes(at.begin(), at.end()));  // sent unframed

    // 1 -> 0: the AT switch to diag mode, then HDLC exchanges work again
    ASSERT_EQ(DLIX_SetPacketMode(p.handle, 0), 1);
    bool switchSeen = false;
    for (const auto& r : p.phone.Requests())
        switchSeen = switchSeen || std::string(r.begin(), r.end()).find("AT$ZVDMG\r") != std::string::npos;
    EXPECT_TRUE(switchSeen);
    size = sizeof response;
    EXPECT_EQ(DLIX_SendSync(p.handle, 11, kLoopback.data(), &size, response, 1000), 1);

    // other pairs succeed without a phone exchange
    const size_t before = p.phone.RequestCount();
    EXPECT_EQ(DLIX_SetPacketMode(p.handle, 2), 1);
    EXPECT_EQ(p.phone.RequestCount(), before);
    EXPECT_EQ(DLIX_SetPacketMode(p.handle, 0), 1);
}

TEST(DiagPacketModes, RawSendDumpsAtTextAndMasksOnlyACode)
{
    // Lines arrive from the caller's and the receive thread; the collector
    // outlives the connection.
    struct Lines {
        std::mutex lock;
        std::vector<std::string> texts;
    } lines;
    PtyPhone p(97);
    ASSERT_NE(p.handle, nullptr);
    Diag_FTM* client = p.Client();
    ASSERT_NE(client, nullptr);
    client->SetLogFlags(LOG_IO);
    client->ConfigureLibraryTextLogCallBack(&lines, [](uint32_t, const uint8_t* r, void* user) {
        auto* l = static_cast<Lines*>(user);
        std::lock_guard<std::mutex> guard(l->lock);
        l->texts.emplace_back(reinterpret_cast<const char*>(r + 8));
    });
    ASSERT_EQ(DLIX_SetPacketMode(p.handle, 1), 1);
    struct Case {
        std::string bytes;
        const char* line;
    };
    const Case cases[] = {
        // AT commands begin with 0x41, the code command's byte: they stay readable
        {"ATI\r", "SEND RAW (4 bytes):41 54 49 0D "},
        {"AT+CGMR\r", "SEND RAW (8 bytes):41 54 2B 43 47 4D 52 0D "},
        // a code command sent raw still has its digits masked
        {"A123456", "SEND RAW (7 bytes):41 2A 2A 2A 2A 2A 2A "},
    };
    for (const Case& c : cases) {
        uint8_t response[256];
        uint16_t size = sizeof response;
        DLIX_SendRAW(p.handle, static_cast<uint16_t>(c.bytes.size()), reinterpret_cast<const uint8_t*>(c.bytes.data()), &size,
                     response, 200);
        std::lock_guard<std::mutex> guard(lines.lock);
        bool seen = false;
        for (const auto& l : lines.texts)
            seen = seen || l == c.line;
        EXPECT_TRUE(seen) << c.line;
    }
    client->ConfigureLibraryTextLogCallBack(nullptr, nullptr);
}

TEST(DiagPacketModes, NonHdlcFramesBothWays)
{
    PtyPhone p(91);
    ASSERT_NE(p.handle, nullptr);
    ASSERT_EQ(DLIX_SetPacketMode(p.handle, 3), 1);
    p.phone.SetFraming(emu::Framing::NonHdlc);
    const Bytes request{75, 11, 0x7E, 0x7D, 0};
    uint8_t response[256];
    uint16_t size = sizeof response;
    p.phone.QueueReplies(75, {{Bytes{75, 11, 0x7E, 0x7D, 1}}});
    ASSERT_EQ(DLIX_SendRAW(p.handle, static_cast<uint16_t>(request.size()), request.data(), &size, response, 1000), 1);
    EXPECT_EQ(Bytes(response, response + size), (Bytes{75, 11, 0x7E, 0x7D, 1}));
    EXPECT_EQ(p.phone.Requests().back(), request);
    // synchronous traffic is always HDLC
    p.phone.SetFraming(emu::Framing::Hdlc);
    size = sizeof response;
    EXPECT_EQ(DLIX_SendSync(p.handle, 11, kLoopback.data(), &size, response, 1000), 1);
}

TEST(DiagBadCommand, ALaterPacketIsPreferredOverABadCommandAnswer)
{
    PtyPhone p(92);
    ASSERT_NE(p.handle, nullptr);
    Diag_FTM* client = p.Client();
    const Bytes request{75, 11, 1, 0};
    uint8_t response[256];
    // a stale bad-command answer followed by the real one: the real one wins
    emu::Reply late{request};
    late.delayMs = 2;
    p.phone.QueueReplies(75, {{emu::PhoneEmulator::ErrorReply(19, {0x29})}, late});
    uint16_t size = sizeof response;
    EXPECT_TRUE(client->SendSync(4, request.data(), &size, response, 75, 1000));
    EXPECT_EQ(response[0], 75);
    // a bad-command answer alone completes (and fails) the exchange
    size = sizeof response;
    EXPECT_FALSE(client->SendSync(2, Bytes{0xEE, 1}.data(), &size, response, 0xEE, 1000));
    EXPECT_EQ(response[0], 19);
    EXPECT_EQ(size, 3);  // 19 + the 2 request bytes
}

TEST(DiagTargetType, DetectionSettlesOnTheServicePingOrTheLoopback)
{
    ASSERT_EQ(DLIX_SetTargetType(2), 2);
    {
        PtyPhone p(93);
        ASSERT_NE(p.handle, nullptr);
        // a phone that answers only the tools-service ping
        p.phone.SetHandler(123, [](const Bytes&, emu::PhoneState&) { return std::vector<emu::Reply>{}; });
        Diag_FTM* client = p.Client();
        EXPECT_EQ(client->GetTargetType(), 2);
        EXPECT_TRUE(client->IsPhoneConnected());
        uint8_t type = 9;
        EXPECT_EQ(DLIX_GetTargetType(p.handle, &type), 1);
        EXPECT_EQ(type, 1);
    }
    {
        PtyPhone p(94);
        ASSERT_NE(p.handle, nullptr);
        // a phone without the tools subsystem answers the loopback
        p.phone.SetSubsystemHandler(50, [](const Bytes& r, emu::PhoneState&) {
            return std::vector<emu::Reply>{{emu::PhoneEmulator::ErrorReply(19, r)}};
        });
        EXPECT_TRUE(p.Client()->IsPhoneConnected());
        EXPECT_EQ(p.Client()->GetTargetType(), 0);
    }
    DLIX_SetTargetType(0);
}

TEST(DiagClientConstruction, ConnectDelayFileSetsThePingTimeOuts)
{
    const auto previous = std::filesystem::current_path();
    const auto dir = std::filesystem::path(RFCAL_BINARY_DIR) / ("diag_cwd_" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    {
        std::ofstream(dir / "WLANEVKConfig.txt") << "Other 5\nConnectDelay 750\n";
    }
    std::filesystem::current_path(dir);
    {
        Diag_FTM client(0xFFFE);
        EXPECT_EQ(client.GetTimeOut(TRUX_Timeout_Ping), 750);
        EXPECT_EQ(client.GetTimeOut(TRUX_Timeout_ServerConnect), 750);
        EXPECT_EQ(client.GetTimeOut(TRUX_Timeout_SendSync), 4000);
    }
    std::filesystem::current_path(previous);
    std::filesystem::remove_all(dir);
}

TEST(DiagClientTimers, ElapsedTimeAndUnknownIds)
{
    Diag_FTM client(0xFFFE);
    const uint32_t a = client.CreateTimer();
    const uint32_t b = client.CreateTimer();
    EXPECT_EQ(b, a + 1);
    EXPECT_EQ(client.GetTimerElapsed(b + 100), 0u);
    EXPECT_EQ(client.EndTimer(b + 100), 0u);
}

TEST(DiagFtmPackets, HeaderChecksOfBothFtmForms)
{
    PtyPhone p(95);
    ASSERT_NE(p.handle, nullptr);
    Diag_FTM* client = p.Client();
    // subsystem dispatch form: the first four response bytes must echo the request's
    p.phone.SetSubsystemHandler(11, [](const Bytes& request, emu::PhoneState&) {
        Bytes reply = request;
        reply.push_back(0x5A);
        if (request.size() > 4 && request[4] == 0xBD)
            reply[3] ^= 1;  // a corrupted header
        return std::vector<emu::Reply>{{reply}};
    });
    auto packet = std::make_unique<DiagPacketBuffer>();
    client->BuildFtmHeader(*packet, 0x0102);
    packet->PushByte(0x11);
    ASSERT_TRUE(client->SendFtmPacket(*packet));
    uint8_t last = 0;
    ASSERT_TRUE(packet->PopByte(last));
    EXPECT_EQ(last, 0x5A);
    client->BuildFtmHeader(*packet, 0x0102);
    packet->PushByte(0xBD);
    EXPECT_FALSE(client->SendFtmPacket(*packet));

    // the older form (command 59): length field set, extra response bytes dropped
    client->SetFtmCommandCode(59);
    p.phone.SetHandler(59, [](const Bytes& request, emu::PhoneState&) {
        Bytes reply = request;
        reply.push_back(0xEE);
        reply.push_back(0xEF);
        return std::vector<emu::Reply>{{reply}};
    });
    client->BuildFtmHeader(*packet, 0x0007);
    packet->PushWord(0);  // length field at offset 3..4 (filled in)
    packet->PushByte(0x42);
    ASSERT_TRUE(client->SendFtmPacket(*packet));
    const Bytes sent = p.phone.Requests().back();
    ASSERT_EQ(sent.size(), 7u);
    EXPECT_EQ(sent[3] | (sent[4] << 8), 2);
    ASSERT_TRUE(packet->PopByte(last));
    EXPECT_EQ(last, 0x42);  // pops start at the request layout's last field
    client->SetFtmCommandCode(75);
}

TEST(DiagConnectionCheck, LoopbackEchoMustBeExactAndAsyncSendsAreFramed)
{
    PtyPhone p(96);
    ASSERT_NE(p.handle, nullptr);
    Diag_FTM* client = p.Client();
    ASSERT_TRUE(client->IsPhoneConnected());
    p.phone.SetHandler(123, [](const Bytes& request, emu::PhoneState&) {
        Bytes reply = request;
        reply[5] ^= 0xFF;
        return std::vector<emu::Reply>{{reply}};
    });
    EXPECT_FALSE(client->IsPhoneConnected());

    const Bytes async{75, 11, 9, 0};
    const size_t before = p.phone.WireBytes().size();
    const size_t requests = p.phone.RequestCount();
    ASSERT_TRUE(client->SendASync(4, async.data(), 100, 1));
    ASSERT_TRUE(p.phone.WaitForRequests(requests + 1, 1000));
    const Bytes wire = p.phone.WireBytes();
    ASSERT_GT(wire.size(), before);
    EXPECT_EQ(wire[before], 0x7E);  // the leading flag was asked for
    EXPECT_EQ(p.phone.Requests().back(), async);
}
