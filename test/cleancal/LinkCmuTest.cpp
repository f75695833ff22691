// The CMU link manager against an emulated CMU200: the application chosen by
// the calibration kind with its preset, the command log of a downlink set-up
// and what a repeat resends, the user correction tables line by line,
// modulation and level commands by generator mode.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "CallBoxLinkSupport.h"
#include "cleancal/CRFLinkManagerFactory.h"
#include "cleancal/CRFLinkManager_CMU.h"
#include "managers/testers/CCMUCommonManager.h"
#include "managers/testers/TesterRegistry.h"
#include "phonelib/band/CBandHelper.h"

namespace {

using callbox_test::Lines;
using cleancal_test::ThrownText;
using Entry = CRFLinkManager_CMU::CMUPathLossEntry;

// The tester's TX and RX user correction tables: "...TXTable:LINE<n> <f>MHZ,
// a,b,c" (and the "LINE<n> ..." commands after it) write lines, "DEFault:
// USER:CORRection:LOSS ON" empties both; "...LINE<n>?" answers the line with
// its frequency in hertz, or "OFF".
class CorrectionTables {
public:
    bool Handle(const std::string& command, std::optional<std::string>& reply) {
        std::lock_guard<std::mutex> g(lock_);
        static const std::string tx = "CONFigure:USER:CORRection:LOSS:TXTable:", rx = "CONFigure:USER:CORRection:LOSS:RXTable:";
        std::string rest = command;
        if (command.rfind(tx, 0) == 0) {
            current_ = 0;
            rest = command.substr(tx.size());
        } else if (command.rfind(rx, 0) == 0) {
            current_ = 1;
            rest = command.substr(rx.size());
        } else if (command.rfind("DEFault:USER:CORRection:LOSS", 0) == 0) {
            lines_[0].clear();
            lines_[1].clear();
            return false;
        } else if (command.rfind("LINE", 0) != 0) {
            return false;
        }
        if (rest.rfind("LINE", 0) != 0) return false;
        const int n = std::atoi(rest.c_str() + 4);
        const size_t blank = rest.find(' ');
        if (rest.find('?') != std::string::npos) {
            const auto found = lines_[current_].find(n);
            reply = found == lines_[current_].end() ? std::string("OFF") : found->second;
            return true;
        }
        if (blank == std::string::npos) return false;
        std::vector<std::string> items = SplitString(rest.substr(blank + 1), ',');
        items[0] = platform::WinFormat("%.6E", std::strtod(items[0].c_str(), nullptr) * 1e6);
        std::string line;
        for (const std::string& item : items) line += (line.empty() ? "" : ",") + item;
        lines_[current_][n] = line;
        return false;
    }

private:
    std::mutex lock_;
    int current_ = 0;
    std::map<int, std::string> lines_[2];
};

class LinkCmu : public callbox_test::CallBoxLink<CRFLinkManager_CMU> {
protected:
    LinkCmu() : CallBoxLink("rs_cmu200.dialect", "CMU") {}
    void SetUp() override {
        CallBoxLink::SetUp();
        GetGlobalRepository()->SetInt("CMUMainOutPort", 2, 3);
        GetGlobalRepository()->SetInt("CMUAuxOutPort", 3, 3);
        emulator->SetBenchHook([this](const std::string& command, std::optional<std::string>& reply) {
            return tables.Handle(command, reply);
        });
    }
    void TearDown() override {
        GetGlobalRepository()->RemoveValue("CMUMainOutPort");
        GetGlobalRepository()->RemoveValue("CMUAuxOutPort");
        CallBoxLink::TearDown();
    }
    void ResetCommonManagers() override { TesterRegistry<CCMUCommonManager>::Get().Reset(); }
    void Band(int32_t band, int32_t algorithmType) { link->TE_Set_Band(band, algorithmType, false); }
    std::vector<Entry> Losses() {
        std::vector<Entry> table;
        link->TE_Get_Current_Losses(table);
        return table;
    }

    CorrectionTables tables;
};

TEST_F(LinkCmu, FactoryGivesTheCmuLinkManager) {
    cleancal_test::SetCallProcessor("CMU", "wan_devud_native");
    EXPECT_NE(dynamic_cast<CRFLinkManager_CMU*>(CRFLinkManagerFactory::getObject()), nullptr);
    cleancal_test::SetCallProcessor(nullptr, nullptr);
}

TEST_F(LinkCmu, DownlinkSetUpSendsOnceAndAgainAfterPreset) {
    std::string name, version;
    int32_t wcdma = 1;
    link->TE_Set_Technology(wcdma, name, version);
    EXPECT_EQ(name, "BASE");
    EXPECT_EQ(version, "V5.21");
    // A preset right after the technology sends nothing.
    link->TE_Preset();
    EXPECT_EQ(Sent(), (Lines{"0", "SYSTem:OPTions:INFO?"}));
    Band(100, 0);
    EXPECT_EQ(link->GetGeneratorMode(), 1);
    EXPECT_EQ(link->GetBand(), 100);
    Sent();
    const auto run = [&] {
        double level = -60.25;
        bool on = true;
        int32_t port = 0;
        CModConfig cw(21);
        link->TE_Set_DL_Mod_Type(&cw);
        Channel(9612);
        link->TE_Set_DL_Level(level);
        link->TE_Set_DL_State(on);
        link->TE_Set_DL_Out_Port(port);
    };
    run();
    const std::string tx = "0;CONFigure:USER:CORRection:LOSS:TXTable:LINE";
    const std::string rx = "0;CONFigure:USER:CORRection:LOSS:RXTable:LINE";
    // The tables are emptied (keeping their switch), then each tuning reads
    // both back and writes them with its own line added.
    const Lines expected{"1;SOUR:RFG:LSM:STAT ON;*OPC?", "1;SOUR:RFG:MOD OFF;*OPC?",
                         "0;CONFigure:USER:CORRection:LOSS:TABLe:ENABle?", "0;DEFault:USER:CORRection:LOSS ON;*OPC?",
                         "0;CONFigure:USER:CORRection:LOSS:TABLe:ENABle ON", "1;SOUR:RFG:FREQ 2112.4 MHZ;*OPC?",
                         tx + "1?", rx + "1?", tx + "1 2112.4MHZ,1.3,1.3,1.3;*OPC?", "1;RFAN:FREQ 1922.4 MHZ;*OPC?",
                         tx + "1?", tx + "2?", rx + "1?", tx + "1 2112.4MHZ,1.3,1.3,1.3;*OPC?",
                         rx + "1 1922.4MHZ,0.7,0.7,0.7;*OPC?", "1;SOUR:RFG:LEV -60.25;*OPC?", "1;INIT:RFG;*OPC?"};
    EXPECT_EQ(SentMessages(), expected);
    EXPECT_EQ(emulator->StateValue("rfglevel"), "-60.25");
    run();
    EXPECT_EQ(SentMessages(), Lines{});
    // One TX line (the downlink) and one RX line (the uplink), 0.1 dB.
    const std::vector<Entry> losses = Losses();
    ASSERT_EQ(losses.size(), 2u);
    EXPECT_FALSE(losses[0].receiveTable);
    EXPECT_EQ(losses[0].frequencyMHz, 2112.4);
    EXPECT_EQ(losses[0].rf3Loss, 1.3);
    EXPECT_TRUE(losses[1].receiveTable);
    EXPECT_EQ(losses[1].frequencyMHz, 1922.4);
    EXPECT_EQ(losses[1].rf4Loss, 0.7);
    EXPECT_EQ(link->TE_Get_UL_Loss(), 0.7);
}

// The preset's commands; the tables' switch is written back as it was read.
Lines CmuPreset(const char* tableState) {
    return {"0;*CLS",
            "0;CONFigure:USER:CORRection:LOSS:TABLe:ENABle?",
            "0;DEFault:USER:CORRection:LOSS ON;*OPC?",
            std::string("0;CONFigure:USER:CORRection:LOSS:TABLe:ENABle ") + tableState,
            "0;CONFigure:USER:CORRection:LOSS:TABLe:ENABle ON",
            "1;OUTP RF2;*OPC?",
            "1;INPut RF2;*OPC?",
            "0;*CLS"};
}

TEST_F(LinkCmu, BandChoosesTheApplicationByCalibrationKind) {
    Band(100, 0);
    Lines sent = SentMessages();
    // The band-independent RF application, its generator defaults, then the
    // preset.
    ASSERT_GE(sent.size(), 10u);
    EXPECT_EQ(emulator->StateValue("sec1"), "RF_NSig");
    const Lines tail(sent.end() - 10, sent.end());
    Lines expected{"1;DEFault:RFGenerator ON;*OPC?", "0;*OPT?"};
    const Lines preset = CmuPreset("OFF");
    expected.insert(expected.end(), preset.begin(), preset.end());
    EXPECT_EQ(tail, expected);
    // A tester with a second generator has it stopped first.
    emulator->SetStateValue("opt", "K21,B95");
    Band(100, 23);
    sent = SentMessages();
    EXPECT_NE(std::find(sent.begin(), sent.end(), "1;ABORt:RFGenerator:AUXTx"), sent.end());
    EXPECT_EQ(link->GetGeneratorMode(), 1);
    // A technology calibration takes the band's application and the
    // technology generator's defaults after the preset.
    Band(100, 19);
    sent = SentMessages();
    EXPECT_EQ(sent.back(), "1;DEFault:RFGenerator:SETTings ON");
    EXPECT_EQ(emulator->StateValue("sec1"), "WCDMA19UEFDD_NSig");
    EXPECT_EQ(link->GetGeneratorMode(), 0);
    // Unknown calibration kinds send nothing and keep the band.
    for (int32_t kind : {6, 9, 12, 20, 27, -1}) {
        SCOPED_TRACE(kind);
        EXPECT_EQ(ThrownText([&] { Band(0, kind); }),
                  "   DEVUD Algorithm Type not yet supported. CRFLinkManager_CMU::TE_Set_Band");
    }
    EXPECT_EQ(SentMessages(), Lines{});
    EXPECT_EQ(link->GetBand(), 100);
    // Presets from an algorithm act while armed, until the next technology.
    link->TE_Preset();
    EXPECT_EQ(SentMessages(), CmuPreset("ON"));
    int32_t gsm = 2;
    std::string name, version;
    link->TE_Set_Technology(gsm, name, version);
    SentMessages();
    link->TE_Preset();
    EXPECT_EQ(SentMessages(), Lines{});
}

TEST_F(LinkCmu, ModulationAndLevelCommandsByGeneratorMode) {
    const std::string op = "CRFLinkManager_CMU::TE_Set_DL_Mod_Type";
    CModConfig cw(21), is95(22), wcdma(23), gmsk(24), other(42);
    // Mode 2 (no band yet) and mode 0 take the technology generator's CW.
    link->TE_Set_DL_Mod_Type(&cw);
    EXPECT_EQ(SentMessages(), Lines{"1;SOURce:RFGenerator:OUTPut CW;*OPC?"});
    struct Case {
        CModConfig* modulation;
        Lines modulationCommands;
        std::string level;
    };
    const Case cases[] = {
        {&is95,
         {"1;SOURce:RFGenerator:MODulation:MODe AUTomatic",
          "1;SOURce:RFGenerator:LEVel:FFCH -15.6;FPCH -12.0;FSYNc -16.0;FPICh -7.0;OCNS:ENABle ON"},
         "1;SOUR:RFG:POW:CDMA -70.5"},
        {&wcdma, {"1;SOURce:RFGenerator:OUTPut WCDMa;*OPC?", "0;*OPT?"}, "1;SOUR:RFG:OPOW -70.5;*OPC?"},
        {&gmsk, {"1;CONF:RFG:MOD:BIT:SEL PRBS;*OPC?", "1;CONF:RFG:MOD:TRAN CONT;*OPC?"}, "1;SOUR:RFG:LEV:UTIM -70.5;*OPC?"},
        {&cw, {"1;SOURce:RFGenerator:OUTPut CW;*OPC?"}, "1;SOUR:RFG:OPOW -70.5;*OPC?"},
    };
    Band(100, 19);
    double mhz = 2140;
    link->TE_Set_DL_Frequency(mhz, false);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        link->Reset_Link_Info();
        SentMessages();
        link->TE_Set_DL_Mod_Type(c.modulation);
        EXPECT_EQ(SentMessages(), c.modulationCommands);
        double level = -70.5;
        link->TE_Set_DL_Level(level);
        EXPECT_EQ(SentMessages(), Lines{c.level});
    }
    // The HSDPA option has its signal switched off with the WCDMA downlink.
    emulator->SetStateValue("opt", "K21,K64");
    link->TE_Set_DL_Mod_Type(&wcdma);
    EXPECT_EQ(SentMessages().back(), "1;SOURce:HSDPa:SIGNal:ENABle OFF");
    EXPECT_EQ(ThrownText([&] { link->TE_Set_DL_Mod_Type(&other); }),
              "Modulation type \"" + ModCfgTypeToName(42) + "\" not supported. " + op);
    EXPECT_EQ(ThrownText([&] { link->TE_Set_DL_Mod_Type(nullptr); }), "Mod Cfg Parameter is NULL. " + op);
    // Without a modulation there is no level command to choose: naming the
    // "none" type fails.
    link->Reset_Link_Info();
    SentMessages();
    double level = -70.5;
    EXPECT_EQ(ThrownText([&] { link->TE_Set_DL_Level(level); }),
              "ModCfgTypeToName - Modulation type \"81\" not yet supported.");
    EXPECT_EQ(SentMessages(), Lines{});
}

struct CmuAmCase {
    double rate;
    double depth;
    std::string error;
};

TEST_F(LinkCmu, AmLimits) {
    const std::string op = "CRFLinkManager_CMU::TE_Set_DL_Mod_Type";
    const CmuAmCase cases[] = {
        {300, 0, ""},
        {0, 100, ""},
        {300.5, 50, "Given AM modulation frequency of 300.5 kHz is not supported. Use values between 0 and 300 kHz "
                    "inclusive. " + op},
        {20, 100.1, "Given AM modulation depth of 100.1 % is not supported. Use values between 0 adn 100 % "
                    "inclusive. " + op},
    };
    for (const CmuAmCase& c : cases) {
        SCOPED_TRACE(c.rate);
        CModConfig am(19, c.depth, c.rate), cw(21);
        EXPECT_EQ(ThrownText([&] { link->TE_Set_DL_Mod_Type(&am); }), c.error);
        link->TE_Set_DL_Mod_Type(&cw);
    }
    SentMessages();
    CModConfig am(19, 30, 1.5);
    link->TE_Set_DL_Mod_Type(&am);
    EXPECT_EQ(SentMessages(), (Lines{"1;SOUR:RFG:LSM:STAT ON;*OPC?", "1;SOUR:RFG:MOD:IND 30;*OPC?",
                                     "1;SOUR:RFG:MOD:FREQ 1.5 KHZ;*OPC?", "1;SOUR:RFG:MOD AM;*OPC?"}));
}

TEST_F(LinkCmu, IciDownlinkNeedsALevel) {
    // The unknown-level mark never goes out as the pilot level.
    EXPECT_EQ(ThrownText([&] { link->TE_Config_ICI_Cal(); }),
              "Cannot configure the ICI calibration downlink: downlink level not set. "
              "CRFLinkManager_CMU::TE_Config_ICI_Cal");
    EXPECT_EQ(SentMessages(), Lines{});
    Band(100, 19);
    CModConfig wcdma(23), ici(43);
    link->TE_Set_DL_Mod_Type(&wcdma);
    double mhz = 2140, level = -60.5;
    link->TE_Set_DL_Frequency(mhz, false);
    link->TE_Set_DL_Level(level);
    SentMessages();
    link->TE_Set_DL_Mod_Type(&ici);
    EXPECT_EQ(SentMessages(), (Lines{"1;SOURce:RFGenerator:SCHannel:LEVel:PCPich -60.5",
                                     "1;SOURce:RFGenerator:DBCHannel:LEVel:PCCPch OFF",
                                     "1;SOURce:RFGenerator:SCHannel:LEVel:PSCH OFF",
                                     "1;SOURce:RFGenerator:SCHannel:LEVel:SSCH OFF",
                                     "1;SOURce:RFGenerator:DBCHannel:LEVel:PICH OFF",
                                     "1;SOURce:RFGenerator:DBCHannel:LEVel:DPDCh OFF",
                                     "1;SOURce:HSDPa:SIGNal:ENABle OFF", "1;SOURce:RFGenerator:SCODe:PRIMary 4"}));
    EXPECT_EQ(emulator->StateValue("pcpich"), "-60.5");
}

TEST_F(LinkCmu, AnalyzerFrequencyByModeAndTechnology) {
    std::string name, version;
    int32_t gsm = 2;
    link->TE_Set_Technology(gsm, name, version);
    Band(2, 5);
    SentMessages();
    double mhz = 1747.6;
    link->TE_Set_UL_Frequency(mhz, false);
    EXPECT_EQ(SentMessages(), Lines{"1;RFANalyzer:CHANnel 1747.6 MHZ;*OPC?"});
    int32_t evdo = 9;
    link->TE_Set_Technology(evdo, name, version);
    mhz = 1750;
    EXPECT_EQ(ThrownText([&] { link->TE_Set_UL_Frequency(mhz, false); }),
              "Technology " + CBandHelper::TechnologyToString(9) +
                  " not yet supported. CRFLinkManager_CMU::TE_Set_UL_Frequency");
    EXPECT_EQ(link->Get_Link_Info().ulFrequency, 1747.6);
}

TEST_F(LinkCmu, CorrectionReadBackStopsAtTheFirstEmptyLine) {
    EXPECT_TRUE(Losses().empty());
    EXPECT_EQ(SentMessages(), (Lines{"0;CONFigure:USER:CORRection:LOSS:TXTable:LINE1?",
                                     "0;CONFigure:USER:CORRection:LOSS:RXTable:LINE1?"}));
    // Lines of every table are asked at most 50 times.
    emulator->SetBenchHook([](const std::string& command, std::optional<std::string>& reply) {
        if (command.find("Table:LINE") == std::string::npos || command.back() != '?') return false;
        reply = command.find("RXTable") != std::string::npos ? "1.95E+09,0.5,0.5" : "2.14E+09,1.3,1.3,1.3";
        return true;
    });
    const std::vector<Entry> table = Losses();
    EXPECT_EQ(table.size(), 50u);
    EXPECT_EQ(SentMessages().size(), 51u);
}

}  // namespace
