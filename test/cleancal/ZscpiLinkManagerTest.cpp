// The ZSCPI link manager against an emulated ZSCPI tester: waveforms by
// dialect version, level and state read-back, the operation-complete wait,
// frequency limits and the station's path losses as corrections.
#include <gtest/gtest.h>

#include <memory>

#include "CleanCalTestSupport.h"
#include "cleancal/CRFLinkManager_ZentrovaSCPI.h"
#include "cleancal/CleanCalServices.h"
#include "equipment/CIEEE488_EVFactory.h"
#include "instrument_emulator/InstrumentEmulator.h"
#include "managers/testermanagers/CZentrovaSCPICommonManager.h"
#include "managers/testers/TesterRegistry.h"
#include "platform/Clock.h"
#include "repository/config/EquipmentConfiguration.h"
#include "repository/pathloss/CCalibrationManagerFactory.h"
#include "repository/pathloss/ICalibrationManager.h"

namespace {

using cleancal_test::ThrownText;
using Lines = std::vector<std::string>;
using Registry = TesterRegistry<CZentrovaSCPICommonManager, RegistryOrder::SessionAddress>;

class ZscpiCalPaths : public ICalPathProvider {
public:
    int32_t GetOutputCalPath(CIEEE488_EV*) override { return 12; }
    int32_t GetInputCalPath(CIEEE488_EV*) override { return 11; }
    int32_t GetAuxOutputCalPath(CIEEE488_EV*) override { return 13; }
};

class ZscpiLink : public ::testing::Test {
protected:
    void SetUp() override {
        cleancal_test::InstallRoot();
        CIEEE488_EVFactory::releaseAllEquipment();
        GetGlobalRepository()->ClearGroup(6);
        Registry::Get().Reset();
        GetCalibrationManager()->Open(std::string(RFCAL_SOURCE_DIR) + "/testing/fixtures/pathloss/caldb_callbox.xml");
        GetCalibrationManager()->SetConfiguration("CALLBOX");
        cleancal_services::SetCalPathManager(&paths);
        cleancal_test::SetCallProcessor("Zentrova SCPI", "wan_devud_zntv_scpi");
        emulator = std::make_unique<instrument_emulator::InstrumentEmulator>(instrument_emulator::Dialect::LoadFile(
            std::string(RFCAL_SOURCE_DIR) + "/testing/instrument_emulator/dialects/zntv_scpi.dialect"));
        const int port = emulator->StartTcp();
        EquipmentConfigTypes::EquipmentOptions options;
        options.language = "wan_devud_zntv_scpi";
        GetGlobalRepository()->AddEquipmentConfigItem(EquipmentConfigTypes::VisaConnection(
            "Call_Processor1", "Zentrova SCPI", "CP", "TCPIP0::127.0.0.1::" + std::to_string(port) + "::SOCKET",
            options));
        link = std::make_unique<CRFLinkManager_ZentrovaSCPI>();
        ASSERT_NE(link->GetSession(), nullptr);
        Sent();
    }
    void TearDown() override {
        link.reset();
        Registry::Get().Reset();
        cleancal_services::SetCalPathManager(nullptr);
        cleancal_test::SetCallProcessor(nullptr, nullptr);
        CIEEE488_EVFactory::releaseAllEquipment();
        GetGlobalRepository()->ClearGroup(6);
    }
    // The commands since the last call; a query first makes sure the tester
    // has taken every command written.
    Lines Sent() {
        link->GetSession()->Query("*IDN?");
        const Lines all = emulator->CommandLog();
        Lines out(all.begin() + static_cast<long>(seen), all.end());
        seen = all.size();
        out.pop_back();
        return out;
    }
    std::string Version(const std::string& version) {
        emulator->SetStateValue("version", version);
        std::string name = "unchanged", text;
        int32_t wcdma = 1;
        link->TE_Set_Technology(wcdma, name, text);
        EXPECT_EQ(name, "unchanged");
        Sent();
        return text;
    }

    ZscpiCalPaths paths;
    std::unique_ptr<instrument_emulator::InstrumentEmulator> emulator;
    std::unique_ptr<CRFLinkManager_ZentrovaSCPI> link;
    size_t seen = 0;
};

TEST_F(ZscpiLink, WaveformSpellingsByDialectVersion) {
    struct Case {
        const char* version;
        uint32_t type;
        const char* command;  // "" when refused
        const char* message;
    };
    const Case cases[] = {
        {"1.8", 22, "ZNTV:CDMA:GENErator:WAVEform 'CDMA2000'", ""},
        {"1.8", 21, "ZNTV:GENErator:WAVEform 'CW'", ""},
        {"1.8", 24, "ZNTV:GSM:GENErator:WAVEform 'GMSK'", ""},
        {"1.8", 43, "ZNTV:WCDMa:GENErator:WAVEform 'WCDMA_R99_CPICH'", ""},
        {"1.51", 22, "ZNTV:GENErator:WAVEform CDMA2000", ""},
        {"1.51", 23, "ZNTV:GENErator:WAVEform WCDMA_R99", ""},
        {"1.51", 43, "ZNTV:GENErator:WAVEform WCDMA_R99_CPICH", ""},
        {"1.8", 19, "", "Modulation type \"AM\" not supported. CRFLinkManager_ZentrovaSCPI::TE_Set_DL_Mod_Type"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.version) + " " + std::to_string(c.type));
        Registry::Get().Reset();  // the version is read once per shared object
        link = std::make_unique<CRFLinkManager_ZentrovaSCPI>();
        // Shown with one decimal.
        EXPECT_EQ(Version(c.version), std::string(c.version) == "1.51" ? "1.5" : c.version);
        CModConfig modulation(c.type);
        EXPECT_EQ(ThrownText([&] { link->TE_Set_DL_Mod_Type(&modulation); }), c.message);
        if (*c.command) {
            EXPECT_EQ(Sent(), (Lines{c.command, "ZNTV:SYSTem:OPC?"}));
            EXPECT_EQ(link->Get_Link_Info().modulationType, static_cast<int32_t>(c.type));
            link->TE_Set_DL_Mod_Type(&modulation);  // unchanged: nothing
        }
        EXPECT_TRUE(Sent().empty());
    }
    // Below 1.51 the pilot-only downlink has no name.
    Registry::Get().Reset();
    link = std::make_unique<CRFLinkManager_ZentrovaSCPI>();
    EXPECT_EQ(Version("1.5"), "1.5");
    CModConfig pilot(43);
    EXPECT_NE(ThrownText([&] { link->TE_Set_DL_Mod_Type(&pilot); }), "");
    EXPECT_EQ(ThrownText([&] { link->TE_Config_ICI_Cal(); }),
              "Pilot-only configuration is not yet supported on which Zentrova SCPI version lower than 1.51");
    EXPECT_TRUE(Sent().empty());
}

TEST_F(ZscpiLink, RepeatedSetUpResendsOnlyTheRouting) {
    Version("1.8");
    link->TE_Preset();
    Sent();
    const auto run = [&] {
        double dl = 2140, ul = 1950, level = -60;
        bool on = true;
        int32_t port = 0;
        CModConfig wcdma(23);
        link->TE_Set_DL_Frequency(dl, false);
        link->TE_Set_UL_Frequency(ul, false);
        link->TE_Set_DL_Level(level);
        link->TE_Set_DL_Mod_Type(&wcdma);
        link->TE_Set_DL_State(on);
        link->TE_Set_DL_Out_Port(port);
    };
    run();
    EXPECT_EQ(Sent(), (Lines{"ZNTV:SOURce:FREQuency:MAXimum?", "ZNTV:SOURce:FREQ:CENTer 2.14e+009", "ZNTV:SYSTem:OPC?",
                             "ZNTV:SENSe:FREQ:CENTer 1.95e+009", "ZNTV:SYSTem:OPC?", "ZNTV:SOURce:POWer -60",
                             "ZNTV:SYSTem:OPC?", "ZNTV:SOURce:POWer?", "ZNTV:WCDMa:GENErator:WAVEform 'WCDMA_R99'",
                             "ZNTV:SYSTem:OPC?", "ZNTV:SOURce:STATE ON", "ZNTV:SYSTem:OPC?", "ZNTV:SOURce:STATE?",
                             "ZNTV:SOURce:ROUTe:PORT:CLOSe (@1)", "ZNTV:SENSe:ROUTe:PORT:CLOSe (@1)"}));
    EXPECT_EQ(emulator->StateValue("waveform"), "'WCDMA_R99'");
    run();
    EXPECT_EQ(Sent(), (Lines{"ZNTV:SOURce:ROUTe:PORT:CLOSe (@1)", "ZNTV:SENSe:ROUTe:PORT:CLOSe (@1)"}));
}

TEST_F(ZscpiLink, LevelReadBackComparesTheValueAsWritten) {
    Version("1.8");
    platform::ManualClock clock;
    platform::ScopedClock scoped(clock);
    double level = -60.123456;
    link->TE_Set_DL_Level(level);
    EXPECT_EQ(Sent(), (Lines{"ZNTV:SOURce:POWer -60.1235", "ZNTV:SYSTem:OPC?", "ZNTV:SOURce:POWer?"}));
    EXPECT_EQ(link->Get_Link_Info().dlLevel, -60.123456);
    link->TE_Set_DL_Level(level);
    EXPECT_TRUE(Sent().empty());

    // A tester that keeps another level: four writes, three pauses, time-out.
    emulator->SetBenchHook([](const std::string& command, std::optional<std::string>& reply) {
        if (command != "ZNTV:SOURce:POWer?") return false;
        reply = "-10";
        return true;
    });
    double other = -70;
    EXPECT_EQ(ThrownText([&] { link->TE_Set_DL_Level(other); }),
              "Time out, the RF generator's DL level cannot be set within 150 ms.\n\n");
    const Lines once{"ZNTV:SOURce:POWer -70", "ZNTV:SYSTem:OPC?", "ZNTV:SOURce:POWer?"};
    Lines four;
    for (int i = 0; i < 4; ++i) four.insert(four.end(), once.begin(), once.end());
    EXPECT_EQ(Sent(), four);
    EXPECT_EQ(clock.NowMs(), 150);
    EXPECT_EQ(link->Get_Link_Info().dlLevel, -60.123456);

    // A tester named like a CMW is not read back.
    cleancal_test::SetCallProcessor("CMW500", "wan_devud_zntv_scpi");
    link->TE_Set_DL_Level(other);
    EXPECT_EQ(Sent(), (Lines{"ZNTV:SOURce:POWer -70", "ZNTV:SYSTem:OPC?"}));
    emulator->SetBenchHook(nullptr);
}

TEST_F(ZscpiLink, StateReadBackAcceptsOneAndOn) {
    Version("1.8");
    platform::ManualClock clock;
    platform::ScopedClock scoped(clock);
    for (const char* reply : {"ON", "1"}) {
        SCOPED_TRACE(reply);
        emulator->SetStateValue("state_on_reply", reply);
        bool on = true;
        link->TE_Set_DL_State(on);
        EXPECT_EQ(Sent(), (Lines{"ZNTV:SOURce:STATE ON", "ZNTV:SYSTem:OPC?", "ZNTV:SOURce:STATE?"}));
        on = false;
        link->TE_Set_DL_State(on);
        EXPECT_EQ(Sent(), (Lines{"ZNTV:SOURce:STATE OFF", "ZNTV:SYSTem:OPC?"}));
    }
    emulator->SetStateValue("state_on_reply", "OFF");
    bool on = true;
    EXPECT_EQ(ThrownText([&] { link->TE_Set_DL_State(on); }),
              "Time out, the RF generator's DL state cannot be set within 150 ms.\n\n");
    EXPECT_EQ(Sent().size(), 12u);
    EXPECT_EQ(link->Get_Link_Info().dlState, 0);
}

TEST_F(ZscpiLink, OperationCompleteThatNeverComesEndsTheSetting) {
    Version("1.8");
    platform::ManualClock clock;
    platform::ScopedClock scoped(clock);
    emulator->SetStateValue("opc_busy", "100000000");
    double level = -50;
    EXPECT_EQ(ThrownText([&] { link->TE_Set_DL_Level(level); }),
              "WaitForOperationComplete FAILED to recieve complete status.");
    EXPECT_NE(link->Get_Link_Info().dlLevel, -50);
}

TEST_F(ZscpiLink, FrequencyLimitIsTheTestersMaximum) {
    emulator->SetStateValue("freq_max", "7e9");
    Version("1.8");
    double top = 7000;
    link->TE_Set_UL_Frequency(top, false);
    EXPECT_EQ(Sent(), (Lines{"ZNTV:SOURce:FREQuency:MAXimum?", "ZNTV:SENSe:FREQ:CENTer 7e+009", "ZNTV:SYSTem:OPC?"}));
    double above = 7000.000001;  // one hertz more
    EXPECT_EQ(ThrownText([&] { link->TE_Set_DL_Frequency(above, false); }),
              "Unsupported downlink frequency of 7000.0 MHz. Use values of 0.4 and 7000.0MHz inclusive. Check input "
              "channel list. CRFLinkManager_ZentrovaSCPI::TE_Set_DL_Frequency");
    double low = 0.39;
    EXPECT_EQ(ThrownText([&] { link->TE_Set_UL_Frequency(low, false); }),
              "Unsupported uplink frequency of 0.4 MHz. Use values of 0.4 and 7000.0MHz inclusive. Check input "
              "channel list. CRFLinkManager_ZentrovaSCPI::TE_Set_UL_Frequency");
    EXPECT_TRUE(Sent().empty());
    EXPECT_EQ(link->Get_Link_Info().ulFrequency, 7000);
}

TEST_F(ZscpiLink, PresetAndLossesAsCorrections) {
    Version("1.8");
    link->TE_Preset();
    EXPECT_EQ(Sent(), (Lines{"ZNTV:SYSTem:PRESet", "ZNTV:SYSTem:OPC?", "*CLS", "ZNTV:SYSTem:OPC?",
                             "ZNTV:MMEM:DIR:CORRection? 'UplinkLosses'", "ZNTV:MMEM:DIR:CORRection? 'DownlinkLosses'",
                             "ZNTV:MMEM:DIR:CORRection? 'AuxDownlinkLosses'", "ZNTV:SYSTem:OPC?",
                             "ZNTV:SOURce:ROUTe:PORT:CLOSe (@1)", "ZNTV:SENSe:ROUTe:PORT:CLOSe (@1)",
                             "ZNTV:UNIT:TIME MS", "ZNTV:UNIT:FREQuency HZ"}));
    double ul = 1950, dl = 2140;
    link->TE_Set_UL_Frequency(ul, false);
    EXPECT_EQ(link->TE_Get_UL_Loss(), 0.5);  // kept without applying it
    Sent();
    link->TE_Set_DL_Frequency(dl, true);
    // The output path's loss rounded to 0.1 dB as the downlink correction.
    EXPECT_EQ(Sent(), (Lines{"ZNTV:SOURce:FREQ:CENTer 2.14e+009", "ZNTV:SYSTem:OPC?",
                             "ZNTV:MMEM:DIR:CORRection? 'DownlinkLosses'", "ZNTV:MMEM:STORe:CORRection 'DownlinkLosses'",
                             "ZNTV:SOURce:CORRection 'DownlinkLosses', 1, 1",
                             "ZNTV:MMEM:ADD:CORRection 'DownlinkLosses', 2.14e+009, 1.3", "ZNTV:SYSTem:OPC?"}));
    int32_t port = 0;
    link->TE_Set_DL_Out_Port(port);  // sent again although unchanged
    EXPECT_FALSE(Sent().empty());
    // RF port 2 goes to the common manager as port code 52.
    link->TE_Set_RF_In_Port(2);
    EXPECT_EQ(Sent(), (Lines{"ZNTV:SENSe:ROUTe:PORT:CLOSe (@2)", "*OPC?"}));
    EXPECT_EQ(CZentrovaSCPICommonManager::GetInstance(link->GetSession())->GetRFInPort(), 52);
}

}  // namespace

namespace {

// Without a tester the object is still made; operations fail their
// presence check, the forwarding ones the registry's message.
TEST(ZscpiLinkWithoutTester, OperationsFailWithoutSending) {
    cleancal_test::InstallRoot();
    CIEEE488_EVFactory::releaseAllEquipment();
    GetGlobalRepository()->ClearGroup(6);
    Registry::Get().Reset();
    CRFLinkManager_ZentrovaSCPI link;
    double level = -60;
    EXPECT_EQ(ThrownText([&] { link.TE_Set_DL_Level(level); }),
              "No Call_Processor1 equipment is present. Check equipment database input file for matching addresses "
              "or check remote communication. IRFLinkManager::Is_Equip_Present");
    const std::string text = ThrownText([&] { link.TE_Set_RF_In_Port(1); });
    EXPECT_TRUE(text.ends_with(" - no equip present.")) << text;
    int32_t band = 4;
    link.TE_Set_Band(band, 0, true);
    EXPECT_EQ(link.GetBand(), 4);
    Registry::Get().Reset();
}

}  // namespace
