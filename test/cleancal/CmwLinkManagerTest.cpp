// The CMW link manager against an emulated CMW: the command logs of a whole
// downlink set-up, what a repeat resends, external attenuation from the
// station's path losses, the generator read-back, modulation and options.
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "CleanCalTestSupport.h"
#include "cleancal/CRFLinkManagerFactory.h"
#include "cleancal/CRFLinkManager_CMW.h"
#include "cleancal/CleanCalServices.h"
#include "equipment/CIEEE488_EVFactory.h"
#include "instrument_emulator/InstrumentEmulator.h"
#include "logging/streams/MessageCallback.h"
#include "managers/testers/CCMWCommonManager.h"
#include "managers/testers/TesterRegistry.h"
#include "platform/Clock.h"
#include "repository/config/EquipmentConfiguration.h"
#include "repository/pathloss/CCalibrationManagerFactory.h"
#include "repository/pathloss/ICalibrationManager.h"

namespace {

using cleancal_test::ThrownText;
using Lines = std::vector<std::string>;

// The station's cal path numbers of the tester: input 11, output 12,
// auxiliary output 13 (or none).
class StationCalPaths : public ICalPathProvider {
public:
    int32_t GetOutputCalPath(CIEEE488_EV*) override { return 12; }
    int32_t GetInputCalPath(CIEEE488_EV*) override { return 11; }
    int32_t GetAuxOutputCalPath(CIEEE488_EV* session) override {
        return withAux ? 13 : ICalPathProvider::GetAuxOutputCalPath(session);
    }
    bool withAux = true;
};

class CmwLink : public ::testing::Test {
protected:
    void SetUp() override {
        cleancal_test::InstallRoot();
        CIEEE488_EVFactory::releaseAllEquipment();
        GetGlobalRepository()->ClearGroup(6);
        TesterRegistry<CCMWCommonManager>::Get().Reset();
        GetCalibrationManager()->Open(std::string(RFCAL_SOURCE_DIR) + "/testing/fixtures/pathloss/caldb_callbox.xml");
        GetCalibrationManager()->SetConfiguration("CALLBOX");
        cleancal_services::SetCalPathManager(&paths);
        emulator = std::make_unique<instrument_emulator::InstrumentEmulator>(instrument_emulator::Dialect::LoadFile(
            std::string(RFCAL_SOURCE_DIR) + "/testing/instrument_emulator/dialects/rs_cmw.dialect"));
        const int port = emulator->StartTcp();
        GetGlobalRepository()->AddEquipmentConfigItem(EquipmentConfigTypes::VisaConnection(
            "Call_Processor1", "CMW500", "CP", "TCPIP0::127.0.0.1::" + std::to_string(port) + "::SOCKET", {}));
        link = std::make_unique<CRFLinkManager_CMW>();
        ASSERT_NE(link->GetSession(), nullptr);
        ErrorStreamHook.Bind(&errors, [](void* context, const std::string& text) {
            static_cast<Lines*>(context)->push_back(text);
        });
        Sent();
    }
    void TearDown() override {
        ErrorStreamHook.Bind(nullptr, nullptr);
        link.reset();
        TesterRegistry<CCMWCommonManager>::Get().Reset();
        cleancal_services::SetCalPathManager(nullptr);
        CIEEE488_EVFactory::releaseAllEquipment();
        GetGlobalRepository()->ClearGroup(6);
    }
    Lines Sent() {
        const Lines all = emulator->CommandLog();
        Lines out(all.begin() + static_cast<long>(seen), all.end());
        seen = all.size();
        return out;
    }
    void Technology(int32_t technology) {
        std::string name, version;
        link->TE_Set_Technology(technology, name, version);
    }
    void Band(int32_t algorithmType) {
        int32_t band = 9;
        link->TE_Set_Band(band, algorithmType, false);
    }

    StationCalPaths paths;
    std::unique_ptr<instrument_emulator::InstrumentEmulator> emulator;
    std::unique_ptr<CRFLinkManager_CMW> link;
    Lines errors;
    size_t seen = 0;
};

TEST_F(CmwLink, FactoryGivesTheCmwLinkManager) {
    cleancal_test::SetCallProcessor("CMW500", "wan_devud_native");
    EXPECT_NE(dynamic_cast<CRFLinkManager_CMW*>(CRFLinkManagerFactory::getObject()), nullptr);
    cleancal_test::SetCallProcessor(nullptr, nullptr);
}

TEST_F(CmwLink, DownlinkSetUpSendsOnceAndAgainAfterPreset) {
    std::string name, version;
    int32_t wcdma = 1;
    link->TE_Set_Technology(wcdma, name, version);
    EXPECT_EQ(name, "BASE");
    EXPECT_EQ(version, "3.7.171");
    Band(0);
    link->TE_Preset();
    Sent();
    const auto run = [&] {
        double dl = 2140, ul = 1950, level = -60.25;
        bool on = true;
        int32_t port = 0;
        CModConfig cw(21);
        link->TE_Set_DL_Frequency(dl, true);
        link->TE_Set_UL_Frequency(ul, true);
        link->TE_Set_DL_Level(level);
        link->TE_Set_DL_Mod_Type(&cw);
        link->TE_Set_DL_State(on);
        link->TE_Set_DL_Out_Port(port);
    };
    run();
    EXPECT_EQ(Sent(), (Lines{"SOURce:GPRF:GENerator:RFSettings:FREQuency 2.14e+009", "*OPC?",
                             "SOURce:GPRF:GENerator:RFSettings:EATTenuation 1.3", "*OPC?",
                             "CONFigure:GPRF:MEASurement:RFSettings:FREQuency 1.95e+009", "*OPC?",
                             "CONFigure:GPRF:MEAS:RFSettings:EATTenuation 0.5", "*OPC?",
                             "SOURce:GPRF:GEN:RFSettings:LEVel -60.25", "*OPC?",
                             "SOURce:GPRF:GEN:BBMode CW", "*OPC?",
                             "SOURce:GPRF:GEN:STATe ON", "*OPC?", "SOURce:GPRF:GEN:STATe?"}));
    EXPECT_EQ(link->TE_Get_UL_Loss(), 0.5);
    EXPECT_EQ(emulator->StateValue("level"), "-60.25");
    run();
    EXPECT_TRUE(Sent().empty());
    // A preset sends the routing of the main output although port 0 was
    // stored, and after it every value goes again.
    link->TE_Preset();
    EXPECT_EQ(Sent(), (Lines{"SYSTem:PRESet", "*OPC?", "*CLS", "*OPC?",
                             "SOURce:GPRF:GENerator:RFSettings:EATTenuation 0.0", "*OPC?",
                             "CONFigure:GPRF:MEAS:RFSettings:EATTenuation 0.0", "*OPC?",
                             "CONFigure:BASE:FDCorrection:CTABle:CATalog?",
                             "ROUTe:GPRF:GENerator:SCENario:SALone RFAC, TX1", "*OPC?",
                             "ROUTe:GPRF:MEASurement:SCENario:SALone RFAC, RX1", "*OPC?",
                             "CONFigure:BASE:FDCorrection:CTABle:CATalog?"}));
    run();
    EXPECT_EQ(Sent().size(), 15u);
}

TEST_F(CmwLink, TechnologyApplicationForPathDelayUntilPreset) {
    emulator->SetStateValue("swopt", "0,CMW-KM200,0");
    Technology(2);
    Band(14);
    EXPECT_EQ(Sent(), (Lines{"*IDN?", "*OPT?", "SYSTem:BASE:OPTion:LIST? HWOPtion, FUNCtional",
                             "SYSTem:BASE:OPTion:LIST? SWOPtion, VALid"}));
    double level = -70;
    link->TE_Set_DL_Level(level);
    EXPECT_EQ(Sent(), (Lines{"SOURce:GSM:GEN:RFSettings:LEVel -70", "*OPC?"}));
    link->TE_Preset();
    Sent();
    link->TE_Set_DL_Level(level);
    EXPECT_EQ(Sent(), (Lines{"SOURce:GPRF:GEN:RFSettings:LEVel -70", "*OPC?"}));
}

TEST_F(CmwLink, OptionChecksOfTheTwoCalibrations) {
    struct Case {
        int32_t technology;
        int32_t algorithm;
        const char* options;
        const char* message;  // "" accepted
        bool optionQuery;
    };
    const Case cases[] = {
        {2, 14, "0", "Option type KM200 for GSM Measurement not present. Cannot do GSM Delay Cal. "
                     "CRFLinkManager_CMW::TE_Set_Band", true},
        {10, 26, "CMW-KM200", "Option type KM500 for LTE Measurement not present. Cannot do LTE APT "
                              "characterization. CRFLinkManager_CMW::TE_Set_Band", true},
        {10, 26, "0,CMW-KM500\t,0", "", true},
        {1, 26, "0", "", false},  // APT of another technology stays on the general-purpose generator
    };
    int32_t start = 3;
    link->TE_Set_Band(start, 0, false);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.options);
        emulator->SetStateValue("swopt", c.options);
        Technology(c.technology);
        Sent();
        int32_t band = 7;
        EXPECT_EQ(ThrownText([&] { link->TE_Set_Band(band, c.algorithm, false); }), c.message);
        EXPECT_EQ(Sent().size(), c.optionQuery ? 1u : 0u);
        EXPECT_EQ(link->GetBand(), *c.message ? 3 : 7);
        auto cmw = CCMWCommonManager::GetInstance(link->GetSession());
        EXPECT_EQ(cmw->IsUsingGPRF(), !c.optionQuery);
        int32_t reset = 3;
        link->TE_Set_Band(reset, 0, false);
        EXPECT_TRUE(cmw->IsUsingGPRF());
        Sent();
    }
}

TEST_F(CmwLink, FrequencyRangeWithoutTheExtendedOption) {
    Technology(1);
    Sent();
    struct Case {
        double mhz;
        bool accepted;
    };
    for (const Case& c : {Case{3300, true}, Case{3300.1, false}, Case{0.4, true}, Case{0.39, false}}) {
        double f = c.mhz;
        const std::string ul = ThrownText([&] { link->TE_Set_UL_Frequency(f, false); });
        const std::string dl = ThrownText([&] { link->TE_Set_DL_Frequency(f, false); });
        if (c.accepted) {
            EXPECT_EQ(ul, "");
            EXPECT_EQ(dl, "");
            EXPECT_EQ(link->Get_Link_Info().ulFrequency, c.mhz);
        } else {
            std::ostringstream m;
            m << c.mhz;
            EXPECT_EQ(ul, "Unsupported uplink frequency of " + m.str() +
                              " MHz. Use values of 0.4 and 3300 MHz inclusive. Check input channel list. "
                              "CRFLinkManager_CMW::TE_Set_UL_Frequency");
            EXPECT_EQ(dl, "Unsupported downlink frequency of " + m.str() +
                              " MHz. Use values of 0.4 and 3300 MHz inclusive. Check input channel list. "
                              "CRFLinkManager_CMW::TE_Set_DL_Frequency");
            EXPECT_NE(link->Get_Link_Info().ulFrequency, c.mhz);
        }
    }
    // Eight significant digits up, six down.
    Sent();
    double ul = 1922.45, dl = 2112.4567;
    link->TE_Set_UL_Frequency(ul, false);
    link->TE_Set_DL_Frequency(dl, false);
    EXPECT_EQ(Sent(), (Lines{"CONFigure:GPRF:MEASurement:RFSettings:FREQuency 1.92245e+009", "*OPC?",
                             "SOURce:GPRF:GENerator:RFSettings:FREQuency 2.11246e+009", "*OPC?"}));
}

TEST_F(CmwLink, AuxiliaryOutputLossWithMainLossFallBack) {
    Technology(1);
    int32_t aux = 1;
    link->TE_Set_DL_Out_Port(aux);
    Sent();
    double dl = 2140;
    link->TE_Set_DL_Frequency(dl, true);
    EXPECT_EQ(Sent()[2], "SOURce:GPRF:GENerator:RFSettings:EATTenuation 2");
    EXPECT_TRUE(errors.empty());

    paths.withAux = false;
    dl = 2112.4;
    link->TE_Set_DL_Frequency(dl, true);
    EXPECT_EQ(Sent()[2], "SOURce:GPRF:GENerator:RFSettings:EATTenuation 1.3");
    EXPECT_EQ(errors, (Lines{"Aux Path losses not available. \n",
                             "Main output losses will be used for both Main/Aux ports. \n",
                             "This is not a valid assumption if the Main->UUT and Aux->UUT paths don't have equal "
                             "actual losses. \n"}));
}

TEST_F(CmwLink, GeneratorThatStaysOffFailsAfterFourAttempts) {
    Technology(1);
    emulator->SetStateValue("gen_on_reply", "OFF");
    Sent();
    platform::ManualClock clock;
    platform::ScopedClock scoped(clock);
    bool on = true;
    EXPECT_EQ(ThrownText([&] { link->TE_Set_DL_State(on); }), CRFLinkManager_CMW::GeneratorMessage());
    const Lines once{"SOURce:GPRF:GEN:STATe ON", "*OPC?", "SOURce:GPRF:GEN:STATe?"};
    Lines four;
    for (int i = 0; i < 4; ++i) four.insert(four.end(), once.begin(), once.end());
    EXPECT_EQ(Sent(), four);
    EXPECT_EQ(clock.NowMs(), 150);
    EXPECT_EQ(link->Get_Link_Info().dlState, 2);
    // Not stored, so the next call tries again; off sends one command.
    EXPECT_EQ(ThrownText([&] { link->TE_Set_DL_State(on); }), CRFLinkManager_CMW::GeneratorMessage());
    EXPECT_EQ(Sent().size(), 12u);
    on = false;
    link->TE_Set_DL_State(on);
    EXPECT_EQ(Sent(), (Lines{"SOURce:GPRF:GEN:STATe OFF", "*OPC?"}));
    const std::string message = CRFLinkManager_CMW::GeneratorMessage();
    EXPECT_NE(message.find("the following options:\n\nTechnology   Waveform        Required Option \n" +
                           std::string(68, '-') + "\nGSM          gmskdigmod.wv   KV110 or KW200 \n"),
              std::string::npos);
    EXPECT_EQ(message.substr(message.size() - 45), "LTE          CW  (no ARB)    None           \n");
}

TEST_F(CmwLink, ModulationTwoToneAndWaveforms) {
    Technology(1);
    Sent();
    CModConfig tenKHz(19, 50, 10);
    EXPECT_EQ(ThrownText([&] { link->TE_Set_DL_Mod_Type(&tenKHz); }),
              "Given AM modulation frequency of 10 kHz is not supported. Use 20 kHz only. "
              "CRFLinkManager_CMW::TE_Set_DL_Mod_Type");
    EXPECT_TRUE(Sent().empty());
    CModConfig am(19, 50, 20);
    link->TE_Set_DL_Mod_Type(&am);
    EXPECT_EQ(Sent(), (Lines{"SOURce:GPRF:GEN:BBMode DTON", "*OPC?", "SOURce:GPRF:GEN:DTON:OFRequency1 -10000",
                             "*OPC?", "SOURce:GPRF:GEN:DTON:OFRequency2 10000", "*OPC?",
                             "SOURce:GPRF:GEN:DTON:RATio 0", "*OPC?"}));

    CModConfig wcdma(23);
    link->TE_Set_DL_Mod_Type(&wcdma);
    const std::string path = "D:\\Rohde-Schwarz\\CMW\\Data\\waveform\\library1\\WCDMA_DL.wv";
    EXPECT_EQ(Sent(), (Lines{"SOURce:GPRF:GENerator:BBMode ARB", "*OPC?", "SOURce:GPRF:GENerator:ARB:FILE '" + path + "'",
                             "*OPC?", "SOURce:GPRF:GEN:ARB:FILE?"}));
    EXPECT_EQ(link->Get_Link_Info().modulationType, 23);

    // The read-back is compared without regard to case; a missing file fails
    // with its source position and leaves the stored type.
    std::string answer = "'D:\\ROHDE-SCHWARZ\\CMW\\DATA\\WAVEFORM\\LIBRARY1\\GMSKDIGMOD.WV'";
    emulator->SetBenchHook([&](const std::string& command, std::optional<std::string>& reply) {
        if (command != "SOURce:GPRF:GEN:ARB:FILE?") return false;
        reply = answer;
        return true;
    });
    CModConfig gmsk(24);
    link->TE_Set_DL_Mod_Type(&gmsk);
    EXPECT_EQ(link->Get_Link_Info().modulationType, 24);
    answer = "''";
    CModConfig cdma(22);
    try {
        link->TE_Set_DL_Mod_Type(&cdma);
        ADD_FAILURE() << "no exception";
    } catch (const CApplicationException& e) {
        EXPECT_EQ(e.GetMessageText(),
                  "Failed to select ARB file: D:\\Rohde-Schwarz\\CMW\\Data\\waveform\\library1\\CDMA_DL.wv\nPlease "
                  "ensure that the waveform exists in the folder and the CMW500 has license KV110 or KW800 to play "
                  "this waveform");
        std::string file;
        int32_t line = 0;
        e.GetSourceLocation(file, line);
        EXPECT_EQ(file, "Components\\Managers\\RFLinkManager_CMW");
        EXPECT_EQ(line, 297);
    }
    EXPECT_EQ(link->Get_Link_Info().modulationType, 24);
    emulator->SetBenchHook(nullptr);

    CModConfig fm(20);
    EXPECT_EQ(ThrownText([&] { link->TE_Set_DL_Mod_Type(&fm); }),
              "Modulation type \"FM\" not supported. CRFLinkManager_CMW::TE_Set_DL_Mod_Type");
    EXPECT_EQ(ThrownText([&] { link->TE_Set_DL_Mod_Type(nullptr); }),
              "Mod Cfg Parameter is NULL. CRFLinkManager_CMW::TE_Set_DL_Mod_Type");
}

}  // namespace

namespace {

TEST_F(CmwLink, IciDownlinkAndClearedLossesLeaveTheLinkState) {
    Technology(1);
    CModConfig cw(21);
    link->TE_Set_DL_Mod_Type(&cw);
    Sent();
    link->TE_Config_ICI_Cal();
    EXPECT_EQ(Sent(), (Lines{"SOURce:GPRF:GENerator:BBMode ARB", "*OPC?",
                             "SOURce:GPRF:GENerator:ARB:FILE "
                             "'D:\\Rohde-Schwarz\\CMW\\Data\\waveform\\library1\\WCDMA_CPICH_only_04.wv'",
                             "*OPC?"}));
    EXPECT_EQ(link->Get_Link_Info().modulationType, 21);
    double dl = 2140;
    link->TE_Set_DL_Frequency(dl, true);
    EXPECT_EQ(emulator->StateValue("eatt_out"), "1.3");
    link->TE_Clear_Path_Losses();
    EXPECT_EQ(emulator->StateValue("eatt_out"), "0.0");
    EXPECT_EQ(link->Get_Link_Info().dlFrequency, 2140);
}

// Without a call processor every operation fails its presence check before
// anything is sent.
TEST(CmwLinkWithoutTester, EveryOperationChecksPresenceFirst) {
    cleancal_test::InstallRoot();
    CIEEE488_EVFactory::releaseAllEquipment();
    GetGlobalRepository()->ClearGroup(6);
    CRFLinkManager_CMW link;
    const std::string absent = "No Call_Processor1 equipment is present. Check equipment database input file for "
                               "matching addresses or check remote communication. IRFLinkManager::Is_Equip_Present";
    double value = 1950;
    bool on = true;
    int32_t number = 1;
    std::string a, b;
    CModConfig cw(21);
    const std::vector<std::function<void()>> calls = {
        [&] { link.TE_Set_Technology(number, a, b); },
        [&] { link.TE_Set_Band(number, 14, false); },
        [&] { link.TE_Preset(); },
        [&] { link.TE_Set_DL_Mod_Type(&cw); },
        [&] { link.TE_Set_DL_Level(value); },
        [&] { link.TE_Set_DL_State(on); },
        [&] { link.TE_Set_DL_Out_Port(number); },
        [&] { link.TE_Config_ICI_Cal(); },
        [&] { link.TE_Set_UL_Frequency(value, true); },
        [&] { link.TE_Set_DL_Frequency(value, true); },
        [&] { link.TE_Clear_Path_Losses(); },
    };
    for (const auto& call : calls) EXPECT_EQ(ThrownText(call), absent);
    // Skipping the check stores the band only.
    link.TE_Set_Band(number, 14, true);
    EXPECT_EQ(link.GetBand(), 1);
}

}  // namespace
