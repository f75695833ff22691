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
    for (const char* name : {"HP 8960", "E5515"}) {
        cleancal_test::SetCallProcessor(name, "wan_devud_native");
        EXPECT_NE(dynamic_cast<CRFLinkManager_8960*>(CRFLinkManagerFactory::getObject()), nullptr) << name;
    }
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

}  // namespace
