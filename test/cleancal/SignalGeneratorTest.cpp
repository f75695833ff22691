// The MS2830 link manager against an emulated signal generator: waveform
// loading, the bounded operation-complete wait and the stored level.
#include <gtest/gtest.h>

#include <chrono>

#include "CleanCalTestSupport.h"
#include "cleancal/SignalGeneratorLinkManagers.h"
#include "equipment/CIEEE488_EV.h"
#include "equipment/CIEEE488_EVFactory.h"
#include "instrument_emulator/InstrumentEmulator.h"
#include "repository/config/EquipmentConfiguration.h"

namespace {

using cleancal_test::ThrownText;
using Lines = std::vector<std::string>;

const char* kDialect =
    "model ms2830\n"
    "idn Anritsu,MS2830A,0,1\n"
    "var wfcount 1\n"
    "var busy 0\n"
    "reply MEM:WAVEFORM:COUNT? => $wfcount\n"
    "reply MEMORY:WAVEFORM:NAME? <int> => $1,\"DL_RMC_12_2kbps_RX\"\n"
    "count *OPC? => busy 0 1\n"
    "set POW <num> => level=$1\n";

class Ms2830 : public ::testing::Test {
protected:
    void SetUp() override {
        cleancal_test::InstallRoot();
        CIEEE488_EVFactory::releaseAllEquipment();
        GetGlobalRepository()->ClearGroup(6);
        const int port = emulator.StartTcp();
        GetGlobalRepository()->AddEquipmentConfigItem(EquipmentConfigTypes::VisaConnection(
            "Call_Processor1", "Anritsu MS2830", "CP", "TCPIP0::127.0.0.1::" + std::to_string(port) + "::SOCKET", {}));
        link = std::make_unique<CRFLinkManager_2830>();
        ASSERT_NE(link->GetSession(), nullptr);
        seen = emulator.CommandLog().size();
    }
    void TearDown() override {
        link.reset();
        CIEEE488_EVFactory::releaseAllEquipment();
        GetGlobalRepository()->ClearGroup(6);
    }
    Lines Sent() {
        const Lines all = emulator.CommandLog();
        Lines out(all.begin() + static_cast<long>(seen), all.end());
        seen = all.size();
        return out;
    }

    instrument_emulator::InstrumentEmulator emulator{instrument_emulator::Dialect::Parse(kDialect)};
    std::unique_ptr<CRFLinkManager_2830> link;
    size_t seen = 0;
};

TEST_F(Ms2830, AWaveformInMemoryIsSelectedWithoutReloading) {
    link->LoadWaveform("W-CDMA(UE Rx Test)", "DL_RMC_12_2kbps_RX");
    EXPECT_EQ(Sent(), (Lines{"MEM:WAVEFORM:COUNT?", "MEMORY:WAVEFORM:NAME? 0",
                             "RAD:ARB:WAV \"W-CDMA(UE Rx Test)\",\"DL_RMC_12_2kbps_RX\"", "*OPC?"}));
}

TEST_F(Ms2830, AMissingWaveformClearsTheMemoryAndLoadsFirst) {
    emulator.SetStateValue("wfcount", "0");
    link->LoadWaveform("GSM", "GMSK_LB_TypeC_Burst");
    EXPECT_EQ(Sent(), (Lines{"MEM:WAVEFORM:COUNT?", "MEM:DEL:ALL", "MMEM:LOAD:WAV \"GSM\",\"GMSK_LB_TypeC_Burst\"",
                             "*OPC?", "RAD:ARB:WAV \"GSM\",\"GMSK_LB_TypeC_Burst\"", "*OPC?"}));
    emulator.SetStateValue("wfcount", "1");
    link->LoadWaveform("GSM", "GMSK_LB_TypeC_Burst");  // listed under another name
    EXPECT_EQ(Sent()[2], "MEM:DEL:ALL");
}

TEST_F(Ms2830, OperationCompleteWaitIsBoundedByTheSessionTimeOut) {
    emulator.SetStateValue("busy", "2");
    link->WaitForOperationComplete();
    EXPECT_EQ(Sent(), (Lines{"*OPC?", "*OPC?", "*OPC?"}));

    emulator.SetStateValue("busy", "100000000");  // never completes
    link->GetSession()->SetTimeout(0.3);
    const auto start = std::chrono::steady_clock::now();
    const std::string text = ThrownText([&] { link->WaitForOperationComplete(); });
    const auto elapsed = std::chrono::steady_clock::now() - start;
    EXPECT_EQ(text,
              "The tester did not report operation complete (\"*OPC?\" answering 1) within the session time-out of "
              "300 ms. CRFLinkManager_2830::WaitForOperationComplete");
    EXPECT_LT(elapsed, std::chrono::seconds(10));
}

TEST_F(Ms2830, LevelIsSentOnlyWhenChanged) {
    double level = -60.5;
    link->TE_Set_DL_Level(level);
    link->TE_Set_DL_Level(level);
    EXPECT_EQ(Sent(), (Lines{"POW -60.5", "*OPC?"}));
    EXPECT_EQ(link->Get_Link_Info().dlLevel, -60.5);
    // The generator's common manager is not part of this build yet.
    bool on = true;
    EXPECT_EQ(ThrownText([&] { link->TE_Set_DL_State(on); }),
              "C2830CommonManager::SetGeneratorOutputState is not available in this build yet.");
}

}  // namespace
