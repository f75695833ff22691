// The serial, VISA, simulator, user-library and GPIB transports on their own.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include "EquipmentTestSupport.h"
#include "base/CApplicationException.h"
#include "equipment/CEquipCommTLV1_0_TOLM.h"
#include "equipment/CEquipCommTL_Serial.h"
#include "equipment/CEquipCommTL_Simulator.h"
#include "equipment/CEquipCommTL_UsrDll.h"
#include "equipment/CEquipCommTL_VISA.h"

namespace {

// A pseudo-terminal whose far end the test drives byte by byte.
class PtyPeer {
public:
    PtyPeer()
    {
        master_ = posix_openpt(O_RDWR | O_NOCTTY);
        grantpt(master_);
        unlockpt(master_);
        path_ = ptsname(master_);
        termios tio{};
        tcgetattr(master_, &tio);
        cfmakeraw(&tio);
        tcsetattr(master_, TCSANOW, &tio);
    }
    ~PtyPeer() { close(master_); }
    const std::string& Path() const { return path_; }
    void Send(const std::string& bytes) { ASSERT_EQ(write(master_, bytes.data(), bytes.size()), (ssize_t)bytes.size()); }
    std::string Receive(size_t n)
    {
        std::string out;
        while (out.size() < n) {
            pollfd p{master_, POLLIN, 0};
            if (poll(&p, 1, 2000) <= 0)
                break;
            char buf[256];
            const ssize_t k = read(master_, buf, std::min(sizeof buf, n - out.size()));
            if (k <= 0)
                break;
            out.append(buf, static_cast<size_t>(k));
        }
        return out;
    }

private:
    int master_;
    std::string path_;
};

class SerialTransport : public ::testing::Test {
protected:
    void SetUp() override
    {
        equipment_test::InstallRoot();
        const std::string path = peer_.Path();
        SetComPortResolver([path](int) { return path; });
    }
    void TearDown() override { SetComPortResolver(nullptr); }
    PtyPeer peer_;
};

TEST_F(SerialTransport, CarriageReturnsEndLinesBothWays)
{
    CEquipCommTL_Serial tl(3, "baud=9600 parity=N data=8 stop=1");
    EXPECT_TRUE(tl.LastOperationOk());
    EXPECT_TRUE(tl.WriteString("*IDN?"));
    EXPECT_EQ(peer_.Receive(6), "*IDN?\r");
    EXPECT_TRUE(tl.Write("", 0));
    peer_.Send("1.23\r\n4.5\r");
    std::string reply;
    EXPECT_TRUE(tl.ReadString(reply));
    EXPECT_EQ(reply, "1.23");
    EXPECT_TRUE(tl.ReadString(reply));  // the LF left behind is dropped
    EXPECT_EQ(reply, "4.5");
    tl.SetTimeout(0.1);
    EXPECT_FALSE(tl.ReadString(reply));  // silent instrument: a time-out, not a hang
    EXPECT_EQ(reply, "");
    EXPECT_FALSE(tl.LastOperationOk());
    peer_.Send("AB");
    char buf[2];
    size_t count = 0;
    EXPECT_TRUE(tl.ReadBinary(buf, 2, count));
    EXPECT_EQ(std::string(buf, 2), "AB");
    EXPECT_DOUBLE_EQ(tl.GetTimeout(), 10.0);  // stays at 10 s after a binary read
    tl.Query("{\"7\"}", reply);
    EXPECT_EQ(reply, "7");
}

TEST_F(SerialTransport, SettingsTextsAndMissingPorts)
{
    SerialLineSettings s;
    EXPECT_TRUE(ParseComSettings("baud=19200 parity=E data=7 stop=2", s));
    EXPECT_EQ(s.baud, 19200);
    EXPECT_EQ(s.parity, 'E');
    EXPECT_EQ(s.dataBits, 7);
    EXPECT_EQ(s.stopBits, 2);
    EXPECT_TRUE(ParseComSettings("9600,n,8,1", s));
    EXPECT_EQ(s.parity, 'N');
    EXPECT_FALSE(ParseComSettings("baud=fast", s));
    EXPECT_FALSE(ParseComSettings("baud=9600 parity=Q", s));
    SetComPortResolver([](int) { return std::string("/nonexistent/ttyS9"); });
    CEquipCommTL_Serial missing(9, "");
    EXPECT_TRUE(missing.IsConnected());
    EXPECT_FALSE(missing.LastOperationOk());
    EXPECT_FALSE(missing.WriteString("*RST"));
    std::string reply;
    EXPECT_FALSE(missing.ReadString(reply));
    EXPECT_EQ(ResolveComPortDevice(9), "/nonexistent/ttyS9");
    SetComPortResolver(nullptr);
    EXPECT_EQ(ResolveComPortDevice(3), "/dev/ttyUSB2");
}

TEST_F(SerialTransport, VisaSerialResourcesEndWritesWithLineFeed)
{
    CEquipCommTL_VISA asrl("ASRL3::INSTR");
    EXPECT_EQ(asrl.WriteTermChar(), 10);
    EXPECT_TRUE(asrl.WriteString("*IDN?"));
    EXPECT_EQ(peer_.Receive(6), "*IDN?\n");
    peer_.Send("ABC\nDEF\n");
    std::string reply;
    EXPECT_TRUE(asrl.ReadString(reply));
    EXPECT_EQ(reply, "ABC\n");
    EXPECT_TRUE(asrl.ReadString(reply));
    EXPECT_EQ(reply, "DEF\n");
}

class VisaTransport : public ::testing::Test {
protected:
    void SetUp() override
    {
        equipment_test::InstallRoot();
        emu_ = equipment_test::MakeEmulator("generic_scpi.dialect");
        tcpPort_ = emu_->StartTcp(0);
        GetGlobalRepository()->SetInt("VXI11PortmapperPort", emu_->StartVxi11(0), 3);
    }
    void TearDown() override { GetGlobalRepository()->RemoveValue("VXI11PortmapperPort"); }
    std::string Socket() const { return "TCPIP0::127.0.0.1::" + std::to_string(tcpPort_) + "::SOCKET"; }
    std::unique_ptr<instrument_emulator::InstrumentEmulator> emu_;
    int tcpPort_ = 0;
};

TEST_F(VisaTransport, TerminationByInterfaceClass)
{
    CEquipCommTL_VISA socket(Socket());
    EXPECT_EQ(socket.WriteTermChar(), 10);
    CEquipCommTL_VISA instr("TCPIP0::127.0.0.1::inst0::INSTR");
    EXPECT_EQ(instr.WriteTermChar(), 0);
    std::string reply;
    socket.Query("OUTP ON;OUTP?", reply);
    EXPECT_EQ(reply, "1\n");
    instr.Query("*IDN?", reply);
    EXPECT_EQ(reply, "Emulated,Generic SCPI,0001,1.0\n");
    // Data with a zero byte goes as given, with the character after it.
    emu_->ClearLog();
    EXPECT_TRUE(socket.Write("X\0Y", 3));
    socket.Query("*OPC?", reply);
    EXPECT_EQ(reply, "1\n");
    EXPECT_EQ(emu_->CommandLog(), (std::vector<std::string>{std::string("X\0Y", 3), "*OPC?"}));
    int chunk = 0;
    socket.GetMaxChunk(chunk);
    EXPECT_EQ(chunk, 4096);
}

TEST_F(VisaTransport, LongRepliesComeInChunksAndBinaryReadsIgnoreLineFeeds)
{
    emu_->SetStateValue("longreply", std::string(9999, 'x'));
    CEquipCommTL_VISA socket(Socket());
    std::string reply;
    socket.Query("MEAS:LONG?", reply);
    EXPECT_EQ(reply, std::string(9999, 'x') + "\n");
    CEquipCommTL_VISA instr("TCPIP::127.0.0.1::INSTR");
    instr.Query("MEAS:LONG?", reply);
    EXPECT_EQ(reply.size(), 10000u);
    emu_->SetStateValue("longreply", "AB\nCD");
    ASSERT_TRUE(socket.WriteString("MEAS:LONG?"));
    char buf[6];
    size_t count = 0;
    EXPECT_TRUE(socket.ReadBinary(buf, 6, count));
    EXPECT_EQ(count, 6u);
    EXPECT_EQ(std::string(buf, 6), "AB\nCD\n");
}

TEST_F(VisaTransport, TimeOutsKeepPartialTextAndOpenFailuresThrow)
{
    CEquipCommTL_VISA socket(Socket());
    ASSERT_TRUE(socket.SetTimeout(0.1));
    emu_->Configure([](instrument_emulator::EmulatorScript& s) { s.silent = {"*IDN?"}; });
    std::string reply = "old";
    socket.Query("*IDN?", reply);
    EXPECT_EQ(reply, "");
    EXPECT_TRUE(socket.LastOperationOk());  // the resource manager was opened
    try {
        CEquipCommTL_VISA nowhere("TCPIP0::127.0.0.2::1::SOCKET");
        ADD_FAILURE();
    } catch (const CApplicationException& e) {
        EXPECT_EQ(e.GetMessageText(), "Cannot open VISA instrument session named: TCPIP0::127.0.0.2::1::SOCKET, in "
                                      "CEquipCommTL_VISA::CheckSessionStatus");
    }
    EXPECT_THROW(CEquipCommTL_VISA("GPIB0::14::INSTR"), CApplicationException);
}

TEST(SimulatorTransport, SlotsAsTabled)
{
    CEquipCommTL_Simulator sim(7);
    EXPECT_FALSE(sim.Write("x", 1));
    EXPECT_TRUE(sim.WriteString("x"));
    char buf[4];
    size_t count = 9;
    EXPECT_FALSE(sim.ReadBinary(buf, 4, count));
    EXPECT_EQ(count, 0u);
    std::string reply = "kept";
    EXPECT_FALSE(sim.ReadString(reply));
    sim.Query("*IDN?", reply);
    EXPECT_EQ(reply, "kept");
    sim.Query("{\"0\"}", reply);
    EXPECT_EQ(reply, "0");
    sim.Query("{\"}", reply);
    EXPECT_EQ(reply, "0");
    EXPECT_TRUE(sim.SetTimeout(1.5));
    EXPECT_DOUBLE_EQ(sim.GetTimeout(), 1.5);
    EXPECT_TRUE(sim.LastOperationOk());
    unsigned char status = 0;
    EXPECT_FALSE(sim.SerialPoll(status));
}

TEST(UserLibraryTransport, ExportsAndResults)
{
    equipment_test::InstallRoot();
    auto emu = equipment_test::MakeEmulator("generic_scpi.dialect");
    setenv("FAKE_USER_TRANSPORT_PORT", std::to_string(emu->StartTcp(0)).c_str(), 1);
    EquipmentConfigItem record;
    record.identifier = "DIGITAL_MULTIMETER1";
    record.linktype = EQUIP_COMM_TL_RS232;
    record.comport = 4;
    record.usrdll = FAKE_USER_TRANSPORT_PARTIAL_PATH;
    try {
        CEquipCommTL_UsrDll partial(record);
        ADD_FAILURE();
    } catch (const CApplicationException& e) {
        EXPECT_EQ(e.GetMessageText(), "One or more required interfaces are not exported from the user DLL.");
    }
    record.usrdll = FAKE_USER_TRANSPORT_PATH;
    CEquipCommTL_UsrDll tl(record);
    EXPECT_TRUE(tl.IsConnected());
    EXPECT_TRUE(tl.LastOperationOk());
    EXPECT_TRUE(tl.SetTimeout(1.5));
    EXPECT_DOUBLE_EQ(tl.GetTimeout(), 1.5);
    std::string reply;
    tl.Query("FREQ 100MHz;FREQ?", reply);
    EXPECT_EQ(reply, "100");
    // A bare library name is never looked up in the search path.
    std::string error;
    EXPECT_EQ(CEquipCommTL_UsrDll::LoadByPath("libc.so.6", error), nullptr);
    unsetenv("FAKE_USER_TRANSPORT_PORT");
}

TEST(GpibTimeoutCodes, BothWays)
{
    const std::pair<double, int> toCode[] = {{-1, -1}, {0, 0}, {0.00001, 1}, {0.0005, 5}, {1, 11}, {2.5, 12},
                                             {30, 14}, {31, 15}, {300, 16}, {5000, 17}};
    for (const auto& [s, c] : toCode)
        EXPECT_EQ(GpibTimeoutCodes::CodeForSeconds(s), c) << s;
    EXPECT_EQ(GpibTimeoutCodes::SecondsForCode(0), 0.0);
    EXPECT_EQ(GpibTimeoutCodes::SecondsForCode(17), 1000.0);
    EXPECT_EQ(GpibTimeoutCodes::SecondsForCode(-1), -1.0);
    EXPECT_EQ(GpibTimeoutCodes::SecondsForCode(18), -999.0);
    EXPECT_EQ(GpibTimeoutCodes::CodeForConfiguredSeconds(false, 0), 14);
    EXPECT_EQ(GpibTimeoutCodes::CodeForConfiguredSeconds(true, 0), 11);
    EXPECT_EQ(GpibTimeoutCodes::CodeForConfiguredSeconds(true, -5), 11);
    EXPECT_EQ(GpibTimeoutCodes::CodeForConfiguredSeconds(true, 31), 15);
    EXPECT_EQ(GpibTimeoutCodes::CodeForConfiguredSeconds(true, 301), 17);
}

} // namespace
