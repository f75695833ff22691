// The 8960 link manager against an emulated 8960: the command log of a whole
// downlink set-up and what a repeat resends, the correction table that grows
// one point per tuning, presets by personality, modulation and its checks.
#include <gtest/gtest.h>

#include "CallBoxLinkSupport.h"
#include "cleancal/CRFLinkManagerFactory.h"
#include "cleancal/CRFLinkManager_8960.h"
#include "managers/testers/C8960AppLoader.h"
#include "managers/testers/C8960CommonManager.h"
#include "managers/testers/TesterRegistry.h"
#include "phonelib/band/CBandHelper.h"
#include "platform/Clock.h"

namespace {

using callbox_test::Lines;
using cleancal_test::ThrownText;
using Table = std::vector<CRFLinkManager_8960::CorrectionGainEntry>;

class Link8960 : public callbox_test::CallBoxLink<CRFLinkManager_8960> {
protected:
    Link8960() : CallBoxLink("agilent_8960.dialect", "HP 8960") {}
    void SetUp() override {
        CallBoxLink::SetUp();
        emulator->SetBenchHook([this](const std::string& command, std::optional<std::string>& reply) {
            return lists.Handle(command, reply);
        });
        GetGlobalRepository()->SetString("WCDMA Supported Applications", "8960:WCDMA=A.01=fs1", 2);
        GetGlobalRepository()->SetString("GSMSupportedAppsInfo", "8960:GSM/GPRS=A.01=fs1", 2);
    }
    void ResetCommonManagers() override {
        TesterRegistry<C8960AppLoader>::Get().Reset();
        TesterRegistry<C8960CommonManager>::Get().Reset();
    }
    Table Losses() {
        Table table;
        link->TE_Get_Current_Losses(table);
        return table;
    }

    callbox_test::CorrectionLists lists{"SYSTem:CORRection:SFREQuency", "SYSTem:CORRection:GAIN"};
};

TEST_F(Link8960, FactoryGivesThe8960LinkManager) {
    CRFLinkManager_8960::ReleaseInstance();
    for (const char* name : {"HP 8960", "E5515"}) {
        cleancal_test::SetCallProcessor(name, "wan_devud_native");
        EXPECT_NE(dynamic_cast<CRFLinkManager_8960*>(CRFLinkManagerFactory::getObject()), nullptr) << name;
    }
    // One object for the process, on the station's session; released, the
    // next request makes it again on the session registered then.
    IRFLinkManager* first = CRFLinkManagerFactory::getObject();
    EXPECT_EQ(CRFLinkManagerFactory::getObject(), first);
    EXPECT_EQ(first->GetSession(), link->GetSession());
    CRFLinkManager_8960::ReleaseInstance();
    EXPECT_EQ(CRFLinkManagerFactory::getObject()->GetSession(), link->GetSession());
    CRFLinkManager_8960::ReleaseInstance();
    cleancal_test::SetCallProcessor(nullptr, nullptr);
}

TEST_F(Link8960, DownlinkSetUpSendsOnceAndAgainAfterPreset) {
    Personality(1);
    Technology(1);
    link->TE_Preset();
    Sent();
    int32_t band = 100;
    link->TE_Set_Band(band, 0, false);
    const auto run = [&] {
        double level = -60.25;
        bool on = true;
        int32_t port = 0;
        CModConfig cw(21);
        Channel(9612);
        link->TE_Set_DL_Level(level);
        link->TE_Set_DL_Mod_Type(&cw);
        link->TE_Set_DL_State(on);
        link->TE_Set_DL_Out_Port(port);
    };
    platform::ManualClock clock;
    platform::ScopedClock scoped(clock);
    run();
    // The correction table is cleared, then each tuning reads it back and
    // loads it with its own point appended (gains: negated losses, 0.1 dB).
    const Lines expected{"SYSTem:CORRection:GAIN", "SYSTem:CORRection:SFRequency", "SYSTem:CORRection:STATe OFF",
                             "CALL:CELL:RFGENERATOR:FREQUENCY 2112.4MHz", "*OPC?", "SYSTem:CORRection:STATe?",
                             "SYSTem:CORRection:SFREQuency 2112.4MHz", "*OPC?", "SYSTem:CORRection:GAIN -1.3", "*OPC?",
                             "SYSTem:CORRection:STATe ON", "*OPC?",
                             "RFANalyzer:CONTrol:MEASurement:FREQuency:AUTO OFF",
                             "RFANalyzer:MANual:MEASurement:MFREQuency 1922.4MHz", "*OPC?", "SYSTem:CORRection:STATe?",
                             "SYSTem:CORRection:SFREQuency?", "SYSTem:CORRection:GAIN?",
                             "SYSTem:CORRection:SFREQuency 2112.4MHz,1922.4MHz", "*OPC?",
                             "SYSTem:CORRection:GAIN -1.3,-0.7", "*OPC?", "SYSTem:CORRection:STATe ON", "*OPC?",
                             "CALL:CELL:POWER:AMPLITUDE -60.25DBM", "*OPC?", "CALL:OPER:MODE CW", "*OPC?",
                             "CALL:WAV:TYPE:CW CW", "*OPC?", "CALL:CONTROL:DOWNLINK:FREQUENCY:AUTO OFF",
                             "CALL:CELL:POWER:STATE ON", "*OPC?", "RFGenerator:OUTPut IO", "*OPC?"};
    EXPECT_EQ(Sent(), expected);
    // 150 ms after the level, 100 ms after switching a CW cell on.
    EXPECT_EQ(clock.TotalSlept(), 250);
    EXPECT_EQ(Losses(), (Table{{2112.4, -1.3}, {1922.4, -0.7}}));
    EXPECT_EQ(link->TE_Get_UL_Loss(), -0.7);
    EXPECT_EQ(emulator->StateValue("amplitude"), "-60.25");
    EXPECT_EQ(emulator->StateValue("cellpower"), "ON");
    Sent();
    run();
    EXPECT_EQ(Sent(), Lines{});
    // After a preset everything goes again.
    link->TE_Preset();
    EXPECT_EQ(Sent(), (Lines{"*RST", "*OPC?", "*CLS", "DISPLAY:MODE FAST", "CALL:CELL:OPERATING:MODE FDDTEST",
                             "CALL:SERVice:RBTest:RAB RMC12", "CALL:CONTROL:DOWNLINK:FREQUENCY:AUTO OFF",
                             "RFANalyzer:CONTrol:MEASurement:FREQuency:AUTO OFF", "CALL:AWGN:POW:STAT:SEL OFF",
                             "RFGenerator:OUTPut IO", "*OPC?", "*CLS"}));
    run();
    EXPECT_EQ(Sent(), expected);
}

struct PresetCase {
    int32_t personality;
    Lines middle;  // between the display mode and the routing
};

TEST_F(Link8960, PresetByPersonality) {
    const std::string common = "CALL:CONTROL:DOWNLINK:FREQUENCY:AUTO OFF";
    const std::string analyzer = "RFANalyzer:CONTrol:MEASurement:FREQuency:AUTO OFF";
    const std::string awgn = "CALL:AWGN:POW:STAT:SEL OFF";
    const PresetCase cases[] = {
        {0, {"CALL:CELL:OPERATING:MODE D2KTEST", common, analyzer, awgn}},
        {1, {"CALL:CELL:OPERATING:MODE FDDTEST", "CALL:SERVice:RBTest:RAB RMC12", common, analyzer, awgn}},
        {2, {"CALL:CELL:OPERATING:MODE GBTT", common, analyzer}},
        {10, {"CALL:CELL:OPERATING:MODE FDDTEST", common, analyzer}},
        {11, {"CALL:CELL:OPERATING:MODE TDT", common, analyzer, awgn}},
    };
    for (const PresetCase& c : cases) {
        SCOPED_TRACE(c.personality);
        Personality(c.personality);
        link->TE_Preset();
        Lines expected{"*RST", "*OPC?", "*CLS", "DISPLAY:MODE FAST"};
        expected.insert(expected.end(), c.middle.begin(), c.middle.end());
        expected.insert(expected.end(), {"RFGenerator:OUTPut IO", "*OPC?", "*CLS"});
        EXPECT_EQ(Sent(), expected);
        // The routing sent by the preset is not booked as the output port.
        EXPECT_EQ(link->Get_Link_Info().outputPort, 2);
    }
    // With the display flag the screen keeps tracking.
    GetGlobalRepository()->SetBool("DEVud_EnableCallboxDisplay", true, 3);
    cleancal_test::SetCallProcessor("HP 8960", nullptr);
    CRFLinkManager_8960 shown;
    cleancal_test::SetCallProcessor(nullptr, nullptr);
    int32_t wcdma = 1;
    shown.TE_Set_Personality_To_Use(wcdma, true);
    shown.TE_Preset();
    EXPECT_EQ(Sent().at(3), "DISPLAY:MODE TRAC");
    GetGlobalRepository()->RemoveValue("DEVud_EnableCallboxDisplay");
    // An unsupported personality fails after the display command.
    Personality(18);
    EXPECT_EQ(ThrownText([&] { link->TE_Preset(); }),
              "Technology \"" + CBandHelper::TechnologyToString(18) +
                  "\" not yet supported. CRFLinkManager_8960::TE_Preset");
    EXPECT_EQ(Sent(), (Lines{"*RST", "*OPC?", "*CLS", "DISPLAY:MODE FAST"}));
}

TEST_F(Link8960, ModulationChoosesFormatAndModeOnlyWhenNeeded) {
    CModConfig wcdma(23), cw(21), gsm(24), ici(43), cdma(22);
    // The format reply holds WCDMA and "FDDT" is part of FDDTEST: no switch.
    emulator->SetStateValue("format", "\"WCDMA\"");
    emulator->SetStateValue("opmode", "FDDT");
    link->TE_Set_DL_Mod_Type(&wcdma);
    EXPECT_EQ(Sent(), (Lines{"SYSTEM:APPLICATION:FORMAT:NAME?", "CALL:CELL:OPERATING:MODE?",
                             "CALL:CONTROL:DOWNLINK:FREQUENCY:AUTO OFF"}));
    link->TE_Set_DL_Mod_Type(&gsm);
    EXPECT_EQ(Sent(), (Lines{"SYSTEM:APPLICATION:FORMAT:NAME?", "SYSTEM:APPLICATION:FORMAT:NAME 'GSM/GPRS'", "*OPC?",
                             "CALL:CELL:OPERATING:MODE?", "CALL:CELL:OPERATING:MODE GBTT", "*OPC?",
                             "CALL:CONTROL:DOWNLINK:FREQUENCY:AUTO OFF"}));
    // A modulation change makes the generator state unknown.
    bool on = true;
    link->TE_Set_DL_State(on);
    link->TE_Set_DL_Mod_Type(&cw);
    EXPECT_EQ(link->Get_Link_Info().dlState, 2);
    Sent();
    link->TE_Set_DL_Mod_Type(&cw);
    EXPECT_EQ(Sent(), Lines{});
    link->TE_Set_DL_Mod_Type(&ici);
    EXPECT_EQ(Sent(), (Lines{"CALL:FDDTest:CCPChannel:PRIMary:STATe OFF", "CALL:FDDTest:PICHannel:STATe OFF",
                             "CALL:FDDTest:DPCHannel:STATe OFF", "CALL:FDDTest:CPIChannel -0.3", "CALL:CELL:SCODE 4",
                             "CALL:CONTROL:DOWNLINK:FREQUENCY:AUTO OFF"}));
    EXPECT_EQ(emulator->StateValue("cpich"), "-0.3");
    // AM: 20 kHz and 56 % only; on a GSM format the WCDMA format comes first.
    const std::string op = "CRFLinkManager_8960::TE_Set_DL_Mod_Type";
    CModConfig depth50(19, 50, 20), rate10(19, 56, 10), am(19, 56, 20);
    EXPECT_EQ(ThrownText([&] { link->TE_Set_DL_Mod_Type(&depth50); }),
              "Given AM modulation depth of 50 % is not supported. Use 56 % only. " + op);
    EXPECT_EQ(ThrownText([&] { link->TE_Set_DL_Mod_Type(&rate10); }),
              "Given AM modulation frequency of 10 kHz is not supported. Use 20 kHz only. " + op);
    EXPECT_EQ(Sent(), Lines{});
    emulator->SetStateValue("format", "GSM/GPRS");
    link->TE_Set_DL_Mod_Type(&am);
    EXPECT_EQ(Sent(), (Lines{"SYSTem:APPLication:FORMat?", "SYSTem:APPLication:FORMat 'WCDMA'", "CALL:OPER:MODE CW",
                             "*OPC?", "CALL:WAV:TYPE:CW AM", "*OPC?", "CALL:CONTROL:DOWNLINK:FREQUENCY:AUTO OFF"}));
    EXPECT_EQ(emulator->StateValue("cwwave"), "AM");
    CModConfig other(42);
    EXPECT_EQ(ThrownText([&] { link->TE_Set_DL_Mod_Type(&other); }),
              "Modulation type \"" + ModCfgTypeToName(42) + "\" not supported. " + op);
    EXPECT_EQ(ThrownText([&] { link->TE_Set_DL_Mod_Type(nullptr); }), "Mod Cfg Parameter is NULL. " + op);
    EXPECT_EQ(Sent(), Lines{});
    EXPECT_EQ(link->Get_Link_Info().modulationType, 19);
    (void)cdma;
}

TEST_F(Link8960, LinearizerSwapsCwForIs95OnCdmaOnly) {
    CModConfig cw(21);
    Personality(1);
    link->TE_Set_DL_Mod_Type(&cw);
    Sent();
    link->TE_Pre_Do_Linearizer();
    link->TE_Post_Do_Linearizer();
    EXPECT_EQ(Sent(), Lines{});
    Personality(0);
    emulator->SetStateValue("format", "IS-2000/IS-95/AMPS");
    emulator->SetStateValue("opmode", "D2KTEST");
    link->TE_Pre_Do_Linearizer();
    EXPECT_EQ(link->Get_Link_Info().modulationType, 22);
    EXPECT_EQ(Sent(), (Lines{"SYSTEM:APPLICATION:FORMAT:NAME?", "CALL:CELL:OPERATING:MODE?",
                             "CALL:CONTROL:DOWNLINK:FREQUENCY:AUTO OFF"}));
    link->TE_Post_Do_Linearizer();
    EXPECT_EQ(link->Get_Link_Info().modulationType, 21);
    EXPECT_EQ(Sent(), (Lines{"CALL:OPER:MODE CW", "*OPC?", "CALL:WAV:TYPE:CW CW", "*OPC?",
                             "CALL:CONTROL:DOWNLINK:FREQUENCY:AUTO OFF"}));
    link->TE_Post_Do_Linearizer();
    EXPECT_EQ(Sent(), Lines{});
}

TEST_F(Link8960, CorrectionTableGrowsUpToTheTestSetsLimit) {
    Personality(1);
    double mhz = 1000;
    // Without a loss at these frequencies the fixture's nearest point counts.
    link->TE_Set_DL_Frequency(mhz, true);
    EXPECT_EQ(Losses().size(), 1u);
    for (int i = 1; i < 20; ++i) {
        mhz = 1000 + i;
        link->TE_Set_UL_Frequency(mhz, true);
    }
    EXPECT_EQ(Losses().size(), 20u);
    Sent();
    mhz = 1100;
    const std::string text = ThrownText([&] { link->TE_Set_UL_Frequency(mhz, true); });
    EXPECT_EQ(text.rfind("There has to be at least 1 or up to 20 path losses.", 0), 0u) << text;
    // The frequency went out, but is not booked.
    EXPECT_EQ(emulator->StateValue("anafreq"), "1100");
    EXPECT_EQ(link->Get_Link_Info().ulFrequency, 1019);
}

TEST_F(Link8960, CorrectionReadBackChecksTheLists) {
    const std::string op = "CRFLinkManager_8960::TE_Get_Current_Losses";
    EXPECT_EQ(Losses(), Table{});
    EXPECT_EQ(Sent(), Lines{"SYSTem:CORRection:STATe?"});
    emulator->SetStateValue("corrstate", "1");
    lists.SetRawReply("2.14E+09,1.95E+09", "-1.3");
    EXPECT_EQ(ThrownText([&] { Losses(); }),
              "The number of frequencies and path losses are not equal. They are 2 and 1 respectively. " + op);
    // The test set's not-a-number empties the table.
    lists.SetRawReply("2.14E+09,9.91E+37", "-1.3,-0.5");
    EXPECT_EQ(Losses(), Table{});
    lists.SetRawReply("2.14E+09,1.95E+09", "-1.3,-0.5");
    EXPECT_EQ(Losses(), (Table{{2140, -1.3}, {1950, -0.5}}));
}

TEST_F(Link8960, FrequencyAndLevelChecks) {
    Personality(18);
    double mhz = 1950;
    EXPECT_EQ(ThrownText([&] { link->TE_Set_UL_Frequency(mhz, false); }),
              "TECHNOLOGY \"" + CBandHelper::TechnologyToString(18) +
                  "\" not yet supported. CRFLinkManager_8960::TE_Set_UL_Frequency");
    EXPECT_EQ(Sent(), Lines{"RFANalyzer:CONTrol:MEASurement:FREQuency:AUTO OFF"});
    EXPECT_EQ(ThrownText([&] { link->TE_Set_DL_Frequency(mhz, false); }),
              "TECHNOLOGY \"" + CBandHelper::TechnologyToString(18) +
                  "\" not yet supported. CRFLinkManager_8960::TE_Set_DL_Frequency");
    EXPECT_EQ(Sent(), Lines{});
    // A level outside the connector's range for the application is refused
    // and not booked.
    Personality(1);
    Technology(1);
    link->TE_Preset();
    mhz = 2140;
    link->TE_Set_DL_Frequency(mhz, false);
    Sent();
    double level = 0;
    const std::string text = ThrownText([&] { link->TE_Set_DL_Level(level); });
    EXPECT_EQ(text.rfind("8960 ERROR at 2140 MHz downlink frequency. WCDMA Application Output Power of 0", 0), 0u)
        << text;
    EXPECT_TRUE(text.ends_with(". CRFLinkManager_8960::TE_Set_DL_Level")) << text;
    EXPECT_EQ(Sent(), Lines{});
    EXPECT_EQ(link->Get_Link_Info().dlLevel, CRFCalLinkInfo::kUnknown);
}

TEST_F(Link8960, NoCallProcessorFailsBeforeSending) {
    GetGlobalRepository()->ClearGroup(6);
    CIEEE488_EVFactory::releaseAllEquipment();
    CRFLinkManager_8960 none;
    EXPECT_EQ(ThrownText([&] { none.TE_Preset(); }).rfind("No Call_Processor1 equipment is present.", 0), 0u);
}

}  // namespace
