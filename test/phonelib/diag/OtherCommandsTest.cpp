// Mode control, identification, delayed responses, remote procedure calls
// and extended debug messages against the emulated phone.
#include "FamilyFixture.h"

#include "phonelib/diag/DiagPacketQueue.h"
#include "platform/Clock.h"

using namespace family;

namespace {

class OtherCommands : public PhoneFixture {};

void Le16(Bytes& b, uint32_t v)
{
    b.push_back(static_cast<uint8_t>(v));
    b.push_back(static_cast<uint8_t>(v >> 8));
}
void Le32(Bytes& b, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        b.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

// An FTM delayed-response packet of mode 0x20.
Bytes Delayed(uint32_t status, uint16_t id, uint16_t count, const Bytes& payload)
{
    Bytes b{75, 11, 0x20, 0x00};
    Le32(b, status);
    Le16(b, id);
    Le16(b, count);
    b.insert(b.end(), payload.begin(), payload.end());
    return b;
}

emu::Reply After(Bytes b, int ms)
{
    emu::Reply r{std::move(b)};
    r.delayMs = ms;
    return r;
}

} // namespace

TEST_F(OtherCommands, ControlPollsUntilThePhoneReportsTheMode)
{
    platform::ManualClock clock(0);
    platform::ScopedClock scoped(clock);
    model.SetModeSwitch(3, 0);
    ASSERT_EQ(DLIX_ConfigureTimeOut(handle, TRUX_Timeout_FTM_Mode_Delay, 0), 1);
    ASSERT_EQ(DLIX_DIAG_CONTROL_F(handle, 3), 1);
    EXPECT_EQ(model.PhoneMode(), 1);
    EXPECT_EQ(model.ModeQueries(), 3);
    EXPECT_EQ(clock.TotalSlept(), 200);  // two 100-ms pauses between the three polls
    EXPECT_TRUE(Logged("DLIX_DIAG_CONTROL_F() -- post-FTM-mode-switch delay is zero."));
    EXPECT_TRUE(Logged("DIAG_CONTROL_F -- mode switching status polling has succeeded"));
    EXPECT_TRUE(Logged("DLIX_DIAG_CONTROL_F( eMode = 3 (MODE_FTM_F) )"));
    EXPECT_EQ(CountRequests({41, 3, 0}), 1u);
}

TEST_F(OtherCommands, SwitchTakingRealTimeIsPolledThrough)
{
    model.SetModeSwitch(0, 150);
    ASSERT_EQ(DLIX_ConfigureTimeOut(handle, TRUX_Timeout_Online_Mode_Delay, 0), 1);
    model.SetPhoneMode(1);
    ASSERT_EQ(DLIX_DIAG_CONTROL_F(handle, 4), 1);
    EXPECT_EQ(model.PhoneMode(), 5);
    EXPECT_GE(model.ModeQueries(), 2);
}

TEST_F(OtherCommands, ControlDelaysByModeAndTimesOut)
{
    struct Case {
        int mode;
        int delayId;
        uint8_t phoneMode;
        const char* line;
    };
    const Case cases[] = {
        {0, TRUX_Timeout_Offline_Mode_Delay, 2, "post-OFFLINE-mode-switch delay is 3000ms."},
        {1, TRUX_Timeout_Offline_Mode_Delay, 3, "post-OFFLINE-mode-switch delay is 3000ms."},
        {3, TRUX_Timeout_FTM_Mode_Delay, 1, "post-FTM-mode-switch delay is 150ms."},
        {4, TRUX_Timeout_Online_Mode_Delay, 5, "post-ONLINE-mode-switch delay is 140ms."},
        {5, -1, 6, "enabling phone mode read back flag for LPM"},
    };
    for (const Case& c : cases) {
        platform::ManualClock clock(0);
        platform::ScopedClock scoped(clock);
        model.SetModeSwitch(0, 0);
        ASSERT_EQ(DLIX_DIAG_CONTROL_F(handle, c.mode), 1) << c.mode;
        EXPECT_EQ(model.PhoneMode(), c.phoneMode);
        EXPECT_TRUE(Logged(c.line)) << c.line;
        EXPECT_EQ(clock.TotalSlept(), c.delayId < 0 ? 0 : Client()->GetTimeOut(c.delayId)) << c.mode;
    }
    // a phone that never switches: polling gives up after time-out id 20
    platform::ManualClock clock(0);
    platform::ScopedClock scoped(clock);
    model.SetModeSwitch(1000, 0);
    const int before = model.ModeQueries();
    EXPECT_EQ(DLIX_DIAG_CONTROL_F(handle, 3), 0);
    EXPECT_EQ(model.ModeQueries() - before, 6);  // at 0, 100, ..., 500 ms
    EXPECT_TRUE(Logged("DIAG_CONTROL_F -- mode switching status polling has timeout (time used = 500, total timeout = 500) ms."));
}

TEST_F(OtherCommands, ResetIsNotPolledAndCommand59SleepsOnce)
{
    platform::ManualClock clock(0);
    platform::ScopedClock scoped(clock);
    const int before = model.ModeQueries();
    EXPECT_EQ(DLIX_DIAG_CONTROL_F(handle, 2), 1);
    EXPECT_EQ(DLIX_DIAG_CONTROL_F(handle, 0x12), 1);  // low four bits: reset again
    EXPECT_EQ(model.ModeQueries(), before);
    EXPECT_TRUE(Logged("DIAG_CONTROL_F -- no mode read back for eMode = 2"));
    EXPECT_EQ(DLIX_DIAG_CONTROL_F(handle, 7), 0);  // the phone refuses mode 7
    EXPECT_TRUE(Logged("DLIX_DIAG_CONTROL_F( eMode = 7 )"));

    Client()->SetFtmCommandCode(59);
    ASSERT_EQ(DLIX_ConfigureTimeOut(handle, TRUX_Timeout_FTM_Mode_Delay, 0), 1);
    const int64_t slept = clock.TotalSlept();
    EXPECT_EQ(DLIX_DIAG_CONTROL_F(handle, 3), 1);
    EXPECT_EQ(clock.TotalSlept() - slept, 500);
    EXPECT_EQ(model.ModeQueries(), before);
    uint32_t mode = 0;
    EXPECT_EQ(DLIX_GetPhoneOperatingMode(handle, &mode), 0);
    EXPECT_TRUE(Logged("GetPhoneOperatingMode() - Invalid Command Mode"));
}

TEST_F(OtherCommands, OperatingModeOfModemAndApplicationTargets)
{
    model.SetPhoneMode(6);
    uint32_t mode = 0;
    ASSERT_EQ(DLIX_GetPhoneOperatingMode(handle, &mode), 1);
    EXPECT_EQ(mode, 6u);
    Client()->SetTargetType(1);
    ASSERT_EQ(DLIX_GetPhoneOperatingMode(handle, &mode), 1);
    EXPECT_EQ(mode, 12u);  // diag service alive
    Client()->SetTargetType(2);
    EXPECT_EQ(DLIX_GetPhoneOperatingMode(handle, &mode), 0);
    Client()->SetTargetType(0);
    phone.QueueReplies(75, {{Bytes{75, 15, 0, 0, 0}}});  // too short to hold the mode
    EXPECT_EQ(DLIX_GetPhoneOperatingMode(handle, &mode), 0);
}

TEST_F(OtherCommands, BootModeWritesNvAndResets)
{
    platform::ManualClock clock(0);
    platform::ScopedClock scoped(clock);
    ASSERT_EQ(DLIX_ChangeFTM_BootMode(handle, 1, 1), 1);
    Bytes item;
    ASSERT_TRUE(model.GetNvItem(453, item));
    EXPECT_EQ(item[0], 1);
    EXPECT_EQ(model.PhoneMode(), 1);  // came back from the reset in FTM mode
    model.SetNvWriteStatus(453, 6);
    EXPECT_EQ(DLIX_ChangeFTM_BootMode(handle, 0, 1), 0);
    EXPECT_TRUE(Logged("DLIX_ChangeFTM_BootMode() - Failed to write NV FTM mode"));
}

TEST_F(OtherCommands, BootModeResultIsTheControlAndTheNvWriteNotTheReset)
{
    // The phone goes offline and takes the NV write, then does not answer
    // the reset request properly: the boot mode is still written.
    ASSERT_EQ(DLIX_ConfigureTimeOut(handle, TRUX_Timeout_Offline_Mode_Delay, 0), 1);
    model.SetPhoneMode(3);
    phone.QueueReplies(41, {{Bytes{41, 1, 0}}});
    phone.QueueReplies(41, {{emu::PhoneEmulator::ErrorReply(19, Bytes{41, 2, 0})}});
    EXPECT_EQ(DLIX_ChangeFTM_BootMode(handle, 1, 1), 1);
    EXPECT_EQ(CountRequests(Bytes{41, 2, 0}), 1u);
    Bytes item;
    ASSERT_TRUE(model.GetNvItem(453, item));
    EXPECT_EQ(item[0], 1);

    // A failed offline switch stops before the NV write.
    phone.QueueReplies(41, {{emu::PhoneEmulator::ErrorReply(19, Bytes{41, 1, 0})}});
    model.SetPhoneMode(1);
    ASSERT_EQ(DLIX_ConfigureTimeOut(handle, TRUX_Timeout_Runtime_Mode_Switching, 0), 1);
    EXPECT_EQ(DLIX_ChangeFTM_BootMode(handle, 0, 1), 0);
    ASSERT_TRUE(model.GetNvItem(453, item));
    EXPECT_EQ(item[0], 1);
}

TEST_F(OtherCommands, IdentificationAndKeys)
{
    int32_t hw = 0, model_ = 0;
    char sw[256] = {}, name[256] = {};
    ASSERT_EQ(DLIX_DIAG_EXT_BUILD_ID_F(handle, &hw, &model_, sw, name), 1);
    EXPECT_EQ(hw, 0x31);
    EXPECT_EQ(model_, 4100);
    EXPECT_STREQ(sw, "EMU.SW.1.0");
    EXPECT_STREQ(name, "EMULATOR");

    // texts without their zero or longer than the buffers are refused
    Bytes bad{124, 0, 0, 0, 1, 0, 0, 0, 2, 0, 0, 0, 'a', 'b'};
    phone.QueueReplies(124, {{bad}});
    EXPECT_EQ(DLIX_DIAG_EXT_BUILD_ID_F(handle, &hw, &model_, sw, name), 0);
    Bytes longText{124, 0, 0, 0, 1, 0, 0, 0, 2, 0, 0, 0};
    longText.insert(longText.end(), 300, 'x');
    longText.push_back(0);
    longText.push_back(0);
    phone.QueueReplies(124, {{longText}});
    EXPECT_EQ(DLIX_DIAG_EXT_BUILD_ID_F(handle, &hw, &model_, sw, name), 0);
    EXPECT_STREQ(sw, "EMU.SW.1.0");

    int32_t version = 0, family = 0, info = 0;
    ASSERT_EQ(DLIX_DIAG_TOOLSDIAG_EXT_MOBILE_ID(handle, &version, &family, &info), 1);
    EXPECT_EQ(version, 2);
    EXPECT_EQ(family, 0x77);
    EXPECT_EQ(info, 0x1234);

    ASSERT_EQ(DLIX_DIAG_HS_KEY_F(handle, 17, 1), 1);
    EXPECT_EQ(phone.Requests().back(), (Bytes{32, 1, 17}));
    phone.ReplyWithError(32, 19);
    EXPECT_EQ(DLIX_DIAG_HS_KEY_F(handle, 17, 0), 1);  // reported true all the same
    EXPECT_TRUE(Logged("Disable DLIX_DIAG_HS_KEY_F function since it is not supported"));
}

TEST_F(OtherCommands, SendAndWaitCollectsDelayedResponses)
{
    Diag_FTM* client = Client();
    DiagPacketBuffer packet;
    client->BuildFtmHeader(packet, 0x20);
    packet.PushByte(0xAB);

    // no delayed response: the immediate payload
    phone.QueueReplies(75, {{Delayed(0, 0, 0, {1, 2, 3})}});
    uint8_t* payload = nullptr;
    int32_t size = 0;
    uint32_t status = 9;
    ASSERT_TRUE(client->FTM_RF_SendAndWait(packet, &payload, &size, &status, 500));
    ASSERT_EQ(size, 3);
    EXPECT_EQ(payload[2], 3);
    EXPECT_EQ(status, 0u);
    delete[] payload;

    // two delayed parts: the first says more follow
    phone.QueueReplies(75, std::vector<emu::Reply>{emu::Reply{Delayed(0, 7, 0, {1})}, After(Delayed(0, 8, 0x8001, {0xEE}), 3),
                                                   After(Delayed(0, 7, 0x8001, {2, 3}), 6), After(Delayed(4, 7, 0x0002, {4}), 12)});
    ASSERT_TRUE(client->FTM_RF_SendAndWait(packet, &payload, &size, &status, 2000));
    ASSERT_EQ(size, 4);
    EXPECT_EQ((Bytes(payload, payload + 4)), (Bytes{1, 2, 3, 4}));
    EXPECT_EQ(status, 4u);
    delete[] payload;

    // a failed immediate status ends the exchange, the last part never comes: time-out
    phone.QueueReplies(75, {{Delayed(3, 7, 0, {})}});
    EXPECT_FALSE(client->FTM_RF_SendAndWait(packet, &payload, &size, &status, 500));
    phone.QueueReplies(75, std::vector<emu::Reply>{emu::Reply{Delayed(0, 7, 0, {})}, After(Delayed(0, 7, 0x8001, {5}), 3)});
    EXPECT_FALSE(client->FTM_RF_SendAndWait(packet, &payload, &size, &status, 80));
    EXPECT_TRUE(Logged("FTM_RF_SendAndWait() -- Timeout waiting for the last delayed response message"));
    EXPECT_EQ(payload, nullptr);
}

TEST_F(OtherCommands, RemoteProcedureCallsToHandlerRecordsAndBuffer)
{
    Diag_FTM* client = Client();
    model.SetRpc(0x51, {{0, {1, 2, 3, 4}}, {0, {5, 6}}, {7, {8}}});
    static std::vector<std::tuple<uint32_t, Bytes, bool>> seen;
    seen.clear();
    auto handler = [](uint32_t status, const uint8_t* data, uint32_t length, bool last) {
        seen.emplace_back(status, Bytes(data, data + length), last);
    };
    std::string error;
    ASSERT_TRUE(client->FTM_RPC_Execute(0x51, nullptr, 0, 2000, handler, &error, nullptr, nullptr, 0));
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(std::get<1>(seen[0]), (Bytes{1, 2, 3, 4}));
    EXPECT_FALSE(std::get<2>(seen[1]));
    EXPECT_EQ(std::get<0>(seen[2]), 7u);
    EXPECT_TRUE(std::get<2>(seen[2]));

    // mode 1: records {status, last, length, data} after an 8-byte header
    uint8_t buffer[64] = {};
    uint32_t used = sizeof buffer;
    ASSERT_TRUE(client->FTM_RPC_Execute(0x51, nullptr, 0, 2000, nullptr, &error, buffer, &used, 1));
    EXPECT_EQ(used, 8u + 12u + 10u + 9u);
    EXPECT_EQ(buffer[0], 3);
    EXPECT_EQ(buffer[4], 0);
    EXPECT_EQ(buffer[8 + 12 + 10 + 2], 1);  // last flag of the third record

    // a 20-byte buffer cannot take a 12-byte response: needed size and overflow
    model.SetRpc(0x52, {{0, Bytes(12, 0xCC)}});
    uint8_t small[20] = {};
    used = sizeof small;
    ASSERT_TRUE(client->FTM_RPC_Execute(0x52, nullptr, 0, 2000, nullptr, &error, small, &used, 1));
    EXPECT_EQ(used, 28u);
    EXPECT_EQ(small[4], 1);
    EXPECT_EQ(small[0], 0);

    // plain copy into a buffer large enough
    uint8_t plain[16] = {};
    used = sizeof plain;
    ASSERT_TRUE(client->FTM_RPC_Execute(0x52, nullptr, 0, 2000, nullptr, &error, plain, &used, 0));
    EXPECT_EQ(used, 12u);
    EXPECT_EQ(plain[11], 0xCC);
}

TEST_F(OtherCommands, RemoteProcedureCallFailures)
{
    Diag_FTM* client = Client();
    std::string error;
    // unknown call: immediate response without a delayed id
    EXPECT_FALSE(client->FTM_RPC_Execute(0x99, nullptr, 0, 500, nullptr, &error, nullptr, nullptr, 0));
    EXPECT_EQ(error, "ERROR: FTM_RPC_Execute(): Expected a nonzero delayed response id, but got '0'");
    model.SetRpc(0x53, {{0, {1}}}, 1000);
    EXPECT_FALSE(client->FTM_RPC_Execute(0x53, nullptr, 0, 120, nullptr, &error, nullptr, nullptr, 0));
    EXPECT_EQ(error, "ERROR: FTM_RPC_Execute(): Timeout waiting for the last delayed response message");
    phone.SetSilent(true);
    EXPECT_FALSE(client->FTM_RPC_Execute(0x53, nullptr, 0, 120, nullptr, &error, nullptr, nullptr, 0));
    EXPECT_EQ(error, "ERROR: Send() call failed -- check phone comm");
}

TEST(RpcRecords, OverflowKeepsCountingTheNeededSize)
{
    Diag_FTM client(0xFFFE);
    uint8_t buffer[32] = {};
    uint32_t used = 8;
    const uint8_t data[12] = {};
    EXPECT_TRUE(client.AddRpcResponseRecord(buffer, sizeof buffer, &used, 1, data, 4, false));
    EXPECT_EQ(used, 20u);
    EXPECT_FALSE(client.AddRpcResponseRecord(buffer, sizeof buffer, &used, 1, data, 12, true));
    EXPECT_EQ(used, 40u);
    EXPECT_EQ(buffer[0], 1);
    EXPECT_EQ(buffer[4], 1);
}

TEST(DiagMessageText, RestrictedConversions)
{
    struct Case {
        const char* format;
        std::vector<uint32_t> args;
        const char* text;
    };
    const Case cases[] = {
        {"v=%d", {0xFFFFFFF6u}, "v=-10"},
        {"v=%u", {0xFFFFFFF6u}, "v=4294967286"},
        {"[%x]", {255}, "[ff]"},
        {"a%sb", {1}, "asb"},
        {"x=%d y=%d", {5}, "x=5 y=%d"},
        {"\\%d %d", {3}, "\\%d 3"},
        {"%c%c", {'o', 'k'}, "ok"},
        {"%lx/%ld", {0xABCu, 0xFFFFFFFFu}, "abc/-1"},
        {"100%", {}, "100%"},
        {"%n%n%n", {1, 2, 3}, "nnn"},
        {"%08x%p", {1, 2}, "08xp"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FormatDiagMessageText(c.format, c.args.data(), static_cast<unsigned>(c.args.size())), c.text) << c.format;
}

TEST(ExtendedMessages, ParsedRecordsAndRejectedPackets)
{
    ExtendedMessageRecord record;
    const Bytes ok = emu::PhoneEmulator::ExtendedMessage("tx power %d dBm, ch %u", "rf.c", 42, {0xFFFFFFFBu, 9});
    ASSERT_TRUE(Diag_FTM::ParseExtendedMessage(ok.data(), static_cast<uint32_t>(ok.size()), record, nullptr));
    EXPECT_STREQ(record.text, "tx power -5 dBm, ch 9");
    EXPECT_STREQ(record.fileName, "rf.c");
    EXPECT_EQ(record.line, 42);
    EXPECT_EQ(record.ssid, 5);
    EXPECT_EQ(record.numArgs, 2);

    const Bytes eleven = emu::PhoneEmulator::ExtendedMessage("x", "f.c", 1, std::vector<uint32_t>(11, 1));
    EXPECT_FALSE(Diag_FTM::ParseExtendedMessage(eleven.data(), static_cast<uint32_t>(eleven.size()), record, nullptr));
    for (const char* format : {"name %s", "value %f", "count %n"}) {
        const Bytes refused = emu::PhoneEmulator::ExtendedMessage(format, "f.c", 1, {1});
        EXPECT_FALSE(Diag_FTM::ParseExtendedMessage(refused.data(), static_cast<uint32_t>(refused.size()), record, nullptr)) << format;
    }
    const Bytes percentFile = emu::PhoneEmulator::ExtendedMessage("x", "f%n.c", 1, {});
    EXPECT_FALSE(Diag_FTM::ParseExtendedMessage(percentFile.data(), static_cast<uint32_t>(percentFile.size()), record, nullptr));
    const Bytes longFormat = emu::PhoneEmulator::ExtendedMessage(std::string(200, 'a'), "f.c", 1, {});
    EXPECT_FALSE(Diag_FTM::ParseExtendedMessage(longFormat.data(), static_cast<uint32_t>(longFormat.size()), record, nullptr));
    // cut short: texts must end inside the packet
    Bytes cut = ok;
    cut.resize(cut.size() - 3);
    EXPECT_FALSE(Diag_FTM::ParseExtendedMessage(cut.data(), static_cast<uint32_t>(cut.size()), record, nullptr));
    Bytes notMessage = ok;
    notMessage[0] = 0x10;
    EXPECT_FALSE(Diag_FTM::ParseExtendedMessage(notMessage.data(), static_cast<uint32_t>(notMessage.size()), record, nullptr));

    char name[256];
    Diag_FTM::GetEventName(0xFFF, name);
    EXPECT_STREQ(name, "EVENT_NOT_FOUND_IN_TRUX_LIST");
}

TEST_F(OtherCommands, ListenerLogsExpandedDebugMessages)
{
    phone.SendUnsolicited(emu::PhoneEmulator::ExtendedMessage("gain %d", "agc.c", 12, {7}));
    phone.SendUnsolicited(emu::PhoneEmulator::ExtendedMessage("name %s", "agc.c", 13, {7}));
    bool both = false;
    for (int i = 0; i < 200 && !both; ++i) {
        const std::string text = LogText();
        both = text.find("Debug Msg: 5.4 - agc.c-12\tgain 7") != std::string::npos &&
               text.find("Debug Msg (cannot display expanded text): ParseExtendedMessage returns fail.") != std::string::npos;
        if (!both)
            platform::SleepMs(5);
    }
    EXPECT_TRUE(both) << LogText();
}
