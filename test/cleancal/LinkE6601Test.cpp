// The E6601 link manager against an emulated E6601: the command log of a
// whole downlink set-up and what a repeat resends, the correction table of
// unrounded gains, ARB waveforms with the error queue, AM limits and the
// technology checks.
#include <gtest/gtest.h>

#include "CallBoxLinkSupport.h"
#include "cleancal/CRFLinkManagerFactory.h"
#include "cleancal/CRFLinkManager_E6601.h"
#include "managers/testers/CE6601CommonManager.h"
#include "phonelib/band/CBandHelper.h"

namespace {

using callbox_test::Lines;
using cleancal_test::ThrownText;
using Table = std::vector<CRFLinkManager_E6601::CorrectionGainEntry>;

class LinkE6601 : public callbox_test::CallBoxLink<CRFLinkManager_E6601> {
protected:
    LinkE6601() : CallBoxLink("agilent_e6601.dialect", "E6601") {}
    void SetUp() override {
        CallBoxLink::SetUp();
        emulator->SetBenchHook([this](const std::string& command, std::optional<std::string>& reply) {
            return lists.Handle(command, reply);
        });
    }
    void ResetCommonManagers() override { CE6601CommonManager::ResetInstance(); }
    Table Losses() {
        Table table;
        link->TE_Get_Current_Losses(table);
        return table;
    }

    callbox_test::CorrectionLists lists{"SYSTem:CORRection:FREQuency", "SYSTem:CORRection:GAIN"};
};

TEST_F(LinkE6601, FactoryGivesTheE6601LinkManager) {
    cleancal_test::SetCallProcessor("E6601", "wan_devud_native");
    EXPECT_NE(dynamic_cast<CRFLinkManager_E6601*>(CRFLinkManagerFactory::getObject()), nullptr);
    cleancal_test::SetCallProcessor(nullptr, nullptr);
}

TEST_F(LinkE6601, DownlinkSetUpSendsOnceAndAgainAfterPreset) {
    std::string name, version;
    int32_t wcdma = 1;
    link->TE_Set_Technology(wcdma, name, version);
    EXPECT_EQ(name, "WCDMA");
    EXPECT_EQ(version, "A.05.00");
    EXPECT_EQ(emulator->StateValue("app"), "WCAL");
    link->TE_Preset();
    EXPECT_EQ(Sent(), (Lines{"*CLS", "SERVice:LICense:VERSion? \"E6832A-1\"", "SYSTem:APPLication WCAL", "*OPC?",
                             "*IDN?", "*RST", "*OPC?", "*CLS", "DISPlay:MODE:TRACking OFF",
                             "RFANalyzer:CONTrol:FREQuency:AUTO OFF", "RFGenerator:OUTPut IO", "*OPC?",
                             "RFGenerator:CONTrol:FREQuency:AUTO OFF", "RFANalyzer:CONTrol:FREQuency:MANual FREQ"}));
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
    run();
    // Gains are the negated losses as the station holds them (unrounded).
    const Lines load1{"SYSTem:CORRection:FREQuency 2112.4MHz", "*OPC?", "SYSTem:CORRection:GAIN -1.34", "*OPC?",
                      "SYSTem:CORRection:STATe ON", "*OPC?", "SYSTem:CORRection:RFOut:SFREQuency 2112.4MHz", "*OPC?",
                      "SYSTem:CORRection:RFOut:GAIN -1.34", "*OPC?", "SYSTem:CORRection:RFOut:STATe ON", "*OPC?",
                      "SYSTEM:CORRECTION:TABLE MULTiple", "*OPC?"};
    const Lines load2{"SYSTem:CORRection:FREQuency 2112.4MHz,1922.4MHz", "*OPC?",
                      "SYSTem:CORRection:GAIN -1.34,-0.66", "*OPC?", "SYSTem:CORRection:STATe ON", "*OPC?",
                      "SYSTem:CORRection:RFOut:SFREQuency 2112.4MHz,1922.4MHz", "*OPC?",
                      "SYSTem:CORRection:RFOut:GAIN -1.34,-0.66", "*OPC?", "SYSTem:CORRection:RFOut:STATe ON", "*OPC?",
                      "SYSTEM:CORRECTION:TABLE MULTiple", "*OPC?"};
    Lines expected{"SYSTem:CORRection", "SYSTem:CORRection:STATe OFF", "RFGenerator:FREQuency:WCALibration 2112.4MHz",
                   "*OPC?", "SYSTem:CORRection:STATe?"};
    expected.insert(expected.end(), load1.begin(), load1.end());
    expected.insert(expected.end(), {"RFANalyzer:MANual:FREQuency:WCALibration 1922.4MHz", "*OPC?",
                                     "SYSTem:CORRection:STATe?", "SYSTem:CORRection:FREQuency?",
                                     "SYSTem:CORRection:GAIN?"});
    expected.insert(expected.end(), load2.begin(), load2.end());
    expected.insert(expected.end(), {"RFGenerator:POWer:AMPlitude -60.25DBM", "*OPC?", "RFGenerator:MODulation CW",
                                     "*OPC?", "RFGenerator:POWer:State ON", "*OPC?", "RFGenerator:OUTPut IO", "*OPC?"});
    EXPECT_EQ(Sent(), expected);
    EXPECT_EQ(Losses(), (Table{{2112.4, -1.34}, {1922.4, -0.66}}));
    // This tester books the uplink loss negated.
    EXPECT_EQ(link->TE_Get_UL_Loss(), -0.66);
    EXPECT_EQ(emulator->StateValue("amplitude"), "-60.25");
    Sent();
    run();
    EXPECT_EQ(Sent(), Lines{});
    link->TE_Preset();
    Sent();
    run();
    EXPECT_EQ(Sent(), expected);
}

TEST_F(LinkE6601, WaveformsNeedTheirTechnologyAndALoadWithoutError) {
    int32_t gsm = 2;
    Technology(gsm);
    Sent();
    const std::string op = "CRFLinkManager_E6601::TE_Set_DL_Mod_Type";
    CModConfig wcdma(23), gmsk(24);
    EXPECT_EQ(ThrownText([&] { link->TE_Set_DL_Mod_Type(&wcdma); }),
              "Modulation named WCDMA not supported in the currently active Technology named " +
                  CBandHelper::TechnologyToString(2) + ". " + op);
    EXPECT_EQ(Sent(), Lines{});
    link->TE_Set_DL_Mod_Type(&gmsk);
    EXPECT_EQ(Sent(), (Lines{"RFGenerator:MODulation ARB", "*OPC?", "*CLS",
                             "RFGenerator:AWAVeform:LOAD 'GSM_Bch7Normals'",
                             "RFGenerator:AWAVeform:SELection 'GSM_Bch7Normals'", "SYSTem:ERRor?",
                             "RFGenerator:AWAVeform:RUN START", "*OPC?"}));
    EXPECT_EQ(emulator->StateValue("waverun"), "START");
    // A load the test set refuses: its code and text, nothing started.
    int32_t wcdmaTechnology = 1;
    Technology(wcdmaTechnology);
    emulator->SetStateValue("syserr", "-256,\"File name not found\"");
    Sent();
    EXPECT_EQ(ThrownText([&] { link->TE_Set_DL_Mod_Type(&wcdma); }),
              "Error while loading ARB file 'WCDMA_RMC_12_2'. Code -256, message: \"File name not found\". " + op);
    const Lines sent = Sent();
    EXPECT_EQ(sent.back(), "SYSTem:ERRor?");
    EXPECT_EQ(link->Get_Link_Info().modulationType, 24);
}

struct E6601AmCase {
    double rate;
    double depth;
    std::string error;
};

TEST_F(LinkE6601, AmLimits) {
    const std::string op = "CRFLinkManager_E6601::TE_Set_DL_Mod_Type";
    const E6601AmCase cases[] = {
        {0.1, 99.9, ""},
        {100, 0, ""},
        {0.09, 50, "Given AM modulation frequency of 0.09 kHz is out of range. Use values between 0.1 and 100 kHz "
                   "inclusive. " + op},
        {20, 100, "Given AM modulation depth of 100 % is out of range. Use values between 0 and 99.9 % inclusive. " + op},
    };
    for (const E6601AmCase& c : cases) {
        SCOPED_TRACE(c.rate);
        CModConfig am(19, c.depth, c.rate), cw(21);
        EXPECT_EQ(ThrownText([&] { link->TE_Set_DL_Mod_Type(&am); }), c.error);
        link->TE_Set_DL_Mod_Type(&cw);
    }
    Sent();
    CModConfig am(19, 30, 1.5);
    link->TE_Set_DL_Mod_Type(&am);
    EXPECT_EQ(Sent(), (Lines{"RFGenerator:MODulation:FREQuency 1.5KHZ", "RFGenerator:MODulation:AM:DEPTh 30",
                             "RFGenerator:MODulation AM", "*OPC?"}));
}

TEST_F(LinkE6601, TechnologyChecksAndTheIciDownlink) {
    int32_t lte = 10;
    std::string name = "unset", version;
    EXPECT_EQ(ThrownText([&] { link->TE_Set_Technology(lte, name, version); }),
              "Technology named \"" + CBandHelper::TechnologyToString(10) +
                  "\" not yet supported. CRFLinkManager_E6601::TE_Set_Technology");
    EXPECT_EQ(name, "unset");
    double mhz = 1950;
    EXPECT_EQ(ThrownText([&] { link->TE_Set_UL_Frequency(mhz, false); }),
              "TECHNOLOGY \"" + CBandHelper::TechnologyToString(-1) +
                  "\" not yet supported. CRFLinkManager_E6601::TE_Set_UL_Frequency");
    EXPECT_EQ(ThrownText([&] { link->TE_Preset(); }).rfind("TECHNOLOGY \"", 0), 0u);
    EXPECT_EQ(ThrownText([&] { link->TE_Config_ICI_Cal(); }), "This algorithm is not yet supported on the E6601");
    // A missing licence comes from the common manager.
    emulator->SetStateValue("lic_E6831A-1", "-1");
    int32_t gsm = 2;
    EXPECT_EQ(ThrownText([&] { link->TE_Set_Technology(gsm, name, version); }).rfind(
                  "In order to switch to GSM/GPRS/EGPRS Cal Application", 0),
              0u);
    // The ICI message needs no tester at all.
    GetGlobalRepository()->ClearGroup(6);
    CIEEE488_EVFactory::releaseAllEquipment();
    CRFLinkManager_E6601 none;
    EXPECT_EQ(ThrownText([&] { none.TE_Config_ICI_Cal(); }), "This algorithm is not yet supported on the E6601");
}

TEST_F(LinkE6601, CorrectionReadBackChecksTheLists) {
    const std::string op = "CRFLinkManager_E6601::TE_Get_Current_Losses";
    EXPECT_EQ(Losses(), Table{});
    EXPECT_EQ(Sent(), Lines{"SYSTem:CORRection:STATe?"});
    emulator->SetStateValue("corron", "1");
    lists.SetRawReply("2.14E+09,1.95E+09", "-1.3");
    EXPECT_EQ(ThrownText([&] { Losses(); }),
              "The number of frequencies and path losses are not equal. They are 2 and 1 respectively. " + op);
    lists.SetRawReply("9.91E+37", "0");
    EXPECT_EQ(Losses(), Table{});
    lists.SetRawReply("2.14E+09,1.95E+09", "-1.26,x");
    EXPECT_EQ(Losses(), (Table{{2140, -1.26}, {1950, 0}}));
}

}  // namespace
