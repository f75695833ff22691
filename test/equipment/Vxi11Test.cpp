// The VXI-11 client and the TCP/IP transport against the instrument
// emulator's VXI-11 listener.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "EquipmentTestSupport.h"
#include "equipment/CEquipCommTL_TCP_IP.h"
#include "equipment/CVxi11Client.h"

namespace {

TEST(Vxi11Layout, TextTakesCountOverFourPlusOneWords)
{
    std::string four;
    CVxi11Client::PutText(four, "*RST", 4);
    EXPECT_EQ(four, std::string("\0\0\0\x04*RST\n\0\0\0", 12));
    std::string five;
    CVxi11Client::PutText(five, "*IDN?", 5);
    EXPECT_EQ(five, std::string("\0\0\0\x05*IDN?\n\0\0", 12));
    const std::string call = CVxi11Client::BuildCall(7, 395183, 1, 11, four);
    ASSERT_EQ(call.size(), 44u + 12u);
    EXPECT_EQ(CVxi11Client::GetWord(call.data()), 0x80000000u | 52u);
    const uint32_t header[10] = {7, 0, 2, 395183, 1, 11, 0, 0, 0, 0};
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(CVxi11Client::GetWord(call.data() + 4 + 4 * i), header[i]) << i;
}

TEST(Vxi11Layout, ReplyReaderReassemblesAnySplit)
{
    // Reply of xid 3 with results "ABCDEFGH" in two fragments, fed one to
    // seven bytes at a time.
    std::string body;
    for (uint32_t w : {3u, 1u, 0u, 0u, 0u, 0u})
        CVxi11Client::PutWord(body, w);
    body += "ABCDEFGH";
    std::string wire;
    CVxi11Client::PutWord(wire, 16);
    wire.append(body, 0, 16);
    CVxi11Client::PutWord(wire, 0x80000000u | 16u);
    wire.append(body, 16, 16);
    for (size_t step = 1; step <= 7; ++step) {
        size_t at = 0;
        auto take = [&](char* p, size_t n) -> long {
            const size_t k = std::min({n, step, wire.size() - at});
            if (k == 0)
                return -1;
            std::memcpy(p, wire.data() + at, k);
            at += k;
            return static_cast<long>(k);
        };
        std::string results, error;
        CVxi11Client::ReplyReader reader(3, 16);
        ASSERT_EQ(reader.Read(take, results, error), 0) << error;
        EXPECT_EQ(results, "ABCDEFGH");
    }
    size_t at = 0;
    auto take = [&](char* p, size_t n) -> long {
        const size_t k = std::min(n, wire.size() - at);
        std::memcpy(p, wire.data() + at, k);
        at += k;
        return k ? static_cast<long>(k) : -1;
    };
    std::string results, error;
    CVxi11Client::ReplyReader wrong(4, 16);
    EXPECT_EQ(wrong.Read(take, results, error), -1);
    EXPECT_EQ(error, "TCP/IP Error: RPC xid recieved (3) does not match expected xid (4)");
}

class Vxi11Transport : public ::testing::Test {
protected:
    void SetUp() override
    {
        equipment_test::InstallRoot();
        emu_ = equipment_test::MakeEmulator("keysight_n6700.dialect");
        GetGlobalRepository()->SetInt("VXI11PortmapperPort", emu_->StartVxi11(0), 3);
    }
    void TearDown() override { GetGlobalRepository()->RemoveValue("VXI11PortmapperPort"); }

    std::unique_ptr<instrument_emulator::InstrumentEmulator> emu_;
};

TEST_F(Vxi11Transport, CommandsAndQueriesReachTheInstrument)
{
    CEquipCommTL_TCP_IP tl("127.0.0.1", 0);
    ASSERT_TRUE(tl.IsConnected());
    EXPECT_FALSE(tl.LastOperationOk());
    EXPECT_TRUE(tl.WriteString("VOLT:LEV 3.8, (@3)"));
    EXPECT_EQ(emu_->StateValue("volt3"), "3.8");
    std::string reply;
    tl.Query("VOLT:LEV 1.5, (@1);VOLT? (@1);*IDN?", reply);
    EXPECT_EQ(reply, "1.5;Keysight Technologies,N6700C,MY00000001,D.04.07\n");
    tl.Query("{\"canned\"}", reply);
    EXPECT_EQ(reply, "canned");
    EXPECT_FALSE(tl.WriteString(""));  // nothing to send: parameter error
    char block[64] = {0};
    EXPECT_TRUE(tl.WriteString("MEAS:CURR? (@1)"));
    size_t count = 0;
    EXPECT_TRUE(tl.ReadBinary(block, sizeof block, count));
    EXPECT_EQ(count, sizeof block);
    EXPECT_STREQ(block, "+1.234500E-01\n");
    const std::vector<std::string> expected = {"VOLT:LEV 3.8, (@3)", "VOLT:LEV 1.5, (@1)", "VOLT? (@1)", "*IDN?",
                                               "MEAS:CURR? (@1)"};
    EXPECT_EQ(emu_->CommandLog(), expected);
    EXPECT_TRUE(tl.SetTimeout(2.5));
    EXPECT_DOUBLE_EQ(tl.GetTimeout(), 2.5);
    EXPECT_TRUE(tl.WriteString("MEAS:CURR? (@2)"));
    EXPECT_EQ(emu_->LastWriteIoTimeout(), 2500u);
    std::vector<char> big(20000);
    EXPECT_TRUE(tl.ReadExact(big.data(), big.size()));
    EXPECT_EQ(emu_->LastReadIoTimeout(), 2510u);  // time-out plus size / 2000 ms
}

TEST_F(Vxi11Transport, OddPiecesAndFragmentsAreReassembled)
{
    emu_->Configure([](instrument_emulator::EmulatorScript& s) {
        s.pieceSize = 3;
        s.fragmentSize = 8;
    });
    CEquipCommTL_TCP_IP tl("127.0.0.1", 12);  // INST12: no fixed-size name buffer
    ASSERT_TRUE(tl.IsConnected());
    std::string reply;
    tl.Query("*IDN?", reply);
    EXPECT_EQ(reply, "Keysight Technologies,N6700C,MY00000001,D.04.07\n");
}

TEST_F(Vxi11Transport, WrongTransactionIdFailsAndDropsTheLink)
{
    CVxi11Client client(CEquipCommTL_TCP_IP::PortmapperPort());
    const CVxi11Client::Result link = client.CreateLink(CVxi11Client::kClientId, 0, 0, "127.0.0.1", 0);
    ASSERT_EQ(link.error, 0);
    const uint32_t xid = client.TransactionId();
    emu_->Configure([](instrument_emulator::EmulatorScript& s) { s.wrongXid = true; });
    EXPECT_EQ(client.DeviceWrite(link.linkId, 1000, 0, 8, "*CLS").error, CVxi11Client::kIoError);
    EXPECT_EQ(client.TransactionId(), xid);
    // No late reply can answer a later call: the link is gone.
    EXPECT_EQ(client.DeviceWrite(link.linkId, 1000, 0, 8, "*CLS").error, CVxi11Client::kInvalidLinkId);
}

TEST_F(Vxi11Transport, InstrumentErrorCodesAndReceiveSize)
{
    emu_->Configure([](instrument_emulator::EmulatorScript& s) { s.maxReceiveSize = 100; });
    CEquipCommTL_TCP_IP tl("127.0.0.1", 0);
    ASSERT_TRUE(tl.IsConnected());
    EXPECT_FALSE(tl.WriteString(std::string(40, 'A')));  // the call exceeds 100 bytes
    EXPECT_TRUE(tl.WriteString("*CLS"));
    emu_->Configure([](instrument_emulator::EmulatorScript& s) {
        s.vxi11ErrorCode = 11;
        s.vxi11ErrorCount = 1;
    });
    EXPECT_FALSE(tl.WriteString("*CLS"));
    EXPECT_TRUE(tl.WriteString("*CLS"));
    std::string reply = "kept";
    tl.SetTimeout(0.1);
    EXPECT_FALSE(tl.ReadString(reply));  // nothing queued: the instrument's I/O time-out
    EXPECT_EQ(reply, "kept");
}

TEST_F(Vxi11Transport, SilentInstrumentGivesATimeOutNotAHang)
{
    CEquipCommTL_TCP_IP tl("127.0.0.1", 0);
    ASSERT_TRUE(tl.IsConnected());
    ASSERT_TRUE(tl.SetTimeout(0.1));
    emu_->Configure([](instrument_emulator::EmulatorScript& s) { s.rpcSilent = true; });
    EXPECT_FALSE(tl.WriteString("*RST"));
    emu_->Configure([](instrument_emulator::EmulatorScript& s) { s.rpcSilent = false; });
    EXPECT_FALSE(tl.WriteString("*RST"));  // the link was dropped
}

TEST_F(Vxi11Transport, UnreachableInstrumentsLeaveTheTransportUnconnected)
{
    EXPECT_FALSE(CEquipCommTL_TCP_IP("127.0.0.1", -1).IsConnected());
    GetGlobalRepository()->SetInt("VXI11PortmapperPort", 1, 3);
    EXPECT_FALSE(CEquipCommTL_TCP_IP("127.0.0.1", 0).IsConnected());
    EXPECT_FALSE(CEquipCommTL_TCP_IP("no-such-host.invalid", 0).IsConnected());
}

} // namespace
