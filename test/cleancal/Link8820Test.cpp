// The MT8820 link manager against an emulated MT8820: the command log of a
// whole downlink set-up and what a repeat resends, the loss table kept in
// step row by row, frequency limits, modulation and the personality chosen
// for LTE and TD-SCDMA calibrations.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "CallBoxLinkSupport.h"
#include "cleancal/CRFLinkManagerFactory.h"
#include "cleancal/CRFLinkManager_8820.h"
#include "managers/testers/C8820CommonManager.h"
#include "managers/testers/TesterRegistry.h"
#include "phonelib/band/CBandHelper.h"
#include "platform/Clock.h"

namespace {

using callbox_test::Lines;
using cleancal_test::ThrownText;
using Row = CRFLinkManager_8820::PathLossEntry;

// The tester's external-loss table: "LOSSTBLVAL <f>MHZ,<dl>,<ul>,<aux>" adds
// or replaces the row of a frequency, "DELLOSSTBL" empties it; the queries
// answer the rows with the frequency in hertz.
class LossTable {
public:
    bool Handle(const std::string& command, std::optional<std::string>& reply) {
        std::lock_guard<std::mutex> g(lock_);
        if (command == "DELLOSSTBL") rows_.clear();
        if (command.rfind("LOSSTBLVAL ", 0) == 0) {
            const std::vector<std::string> items = SplitString(command.substr(11), ',');
            const double mhz = std::strtod(items.at(0).c_str(), nullptr);
            const std::string row = platform::WinFormat("%.6E", mhz * 1e6) + "," + items.at(1) + "," + items.at(2) +
                                    "," + items.at(3);
            auto same = std::find_if(rows_.begin(), rows_.end(), [mhz](const auto& r) { return r.first == mhz; });
            if (same == rows_.end())
                rows_.emplace_back(mhz, row);
            else
                same->second = row;
        }
        if (command == "LOSSTBLSAMPLE?") {
            reply = std::to_string(rows_.size());
            return true;
        }
        if (command.rfind("LOSSTBLVAL? ", 0) == 0) {
            const size_t n = static_cast<size_t>(std::atoi(command.c_str() + 12));
            reply = !override_.empty() || n == 0 || n > rows_.size() ? override_ : rows_[n - 1].second;
            return true;
        }
        return false;
    }
    // One row that reads as this text.
    void Garble(const std::string& row) {
        std::lock_guard<std::mutex> g(lock_);
        override_ = row;
        rows_.assign(1, {1.0, row});
    }

private:
    std::mutex lock_;
    std::vector<std::pair<double, std::string>> rows_;
    std::string override_;
};

class Link8820 : public callbox_test::CallBoxLink<CRFLinkManager_8820> {
protected:
    Link8820() : CallBoxLink("anritsu_mt8820.dialect", "Anritsu MT8820") {}
    void SetUp() override {
        CallBoxLink::SetUp();
        emulator->SetBenchHook([this](const std::string& command, std::optional<std::string>& reply) {
            return table.Handle(command, reply);
        });
    }
    void ResetCommonManagers() override { TesterRegistry<C8820CommonManager>::Get().Reset(); }
    std::vector<Row> Losses() {
        std::vector<Row> rows;
        link->TE_Get_Current_Losses(rows);
        return rows;
    }

    LossTable table;
};

TEST_F(Link8820, FactoryGivesThe8820LinkManager) {
    for (const char* name : {"Anritsu MT8820", "MT8820"}) {
        cleancal_test::SetCallProcessor(name, "wan_devud_native");
        EXPECT_NE(dynamic_cast<CRFLinkManager_8820*>(CRFLinkManagerFactory::getObject()), nullptr) << name;
    }
    cleancal_test::SetCallProcessor(nullptr, nullptr);
}

TEST_F(Link8820, DownlinkSetUpSendsOnceAndAgainAfterPreset) {
    Personality(1);
    Technology(10);
    EXPECT_EQ(link->GetTechnology(), 10);
    EXPECT_EQ(emulator->StateValue("stdsel"), "WCDMA");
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
    run();
    const Lines options{"MCSOPT?", "MCSOPT?", "MCOPT? MT8820C"};
    const Lines lossOff{"ULEXTLOSSW OFF", "DLEXTLOSSW OFF", "AUEXTLOSSW OFF", "MCSOPT?", "MCOPT? MT8820C", "MCSOPT?"};
    const Lines lossOn{"*OPC?", "ULEXTLOSSW COMMON", "DLEXTLOSSW COMMON", "AUEXTLOSSW COMMON"};
    Lines expected{"DELLOSSTBL"};
    const auto add = [&expected](const Lines& more) { expected.insert(expected.end(), more.begin(), more.end()); };
    // Downlink row {f, ul 0, main 1.3, aux = main}, then the uplink row
    // {f, ul 0.7, 0, 0} appended to the table read back.
    add(options);
    add({"DLFREQ 2112.4MHZ", "*OPC?", "LOSSTBLSAMPLE?"});
    add(lossOff);
    add({"LOSSTBLVAL 2112.4MHZ,1.3,0,1.3"});
    add(lossOn);
    add(options);
    add({"ULFREQ 1922.4MHZ", "*OPC?", "LOSSTBLSAMPLE?", "LOSSTBLVAL? 1"});
    add(lossOff);
    add({"LOSSTBLVAL 2112.4MHZ,1.3,0,1.3", "LOSSTBLVAL 1922.4MHZ,0,0.7,0"});
    add(lossOn);
    add({"OLVL -60.25", "*OPC?", "MOD OFF", "*OPC?", "LVL ON", "*OPC?", "RFOUT MAIN", "*OPC?"});
    EXPECT_EQ(Sent(), expected);
    EXPECT_EQ(Losses(), (std::vector<Row>{{2112.4, 0, 1.3, 1.3}, {1922.4, 0.7, 0, 0}}));
    EXPECT_EQ(link->TE_Get_UL_Loss(), 0.7);
    EXPECT_EQ(emulator->StateValue("olvl"), "-60.25");
    Sent();
    run();
    EXPECT_EQ(Sent(), Lines{});
    // Any downlink tuning sends the same level again.
    double mhz = 2140, level = -60.25;
    link->TE_Set_DL_Frequency(mhz, false);
    link->TE_Set_DL_Level(level);
    add({});
    EXPECT_EQ(Sent(), (Lines{"MCSOPT?", "MCSOPT?", "MCOPT? MT8820C", "DLFREQ 2140MHZ", "*OPC?", "OLVL -60.25", "*OPC?"}));
    link->TE_Preset();
    Sent();
    link->TE_Set_Current_DLULFREQ(CRFCalLinkInfo::kUnknown, CRFCalLinkInfo::kUnknown);
    run();
    EXPECT_EQ(Sent(), expected);
}

TEST_F(Link8820, AuxiliaryPortTakesItsOwnDownlinkLoss) {
    Personality(1);
    Technology(1);
    int32_t aux = 1;
    link->TE_Set_DL_Out_Port(aux);
    double mhz = 2140;
    link->TE_Set_DL_Frequency(mhz, true);
    EXPECT_EQ(Losses(), (std::vector<Row>{{2140, 0, 1.3, 2.0}}));
}

TEST_F(Link8820, FrequencyLimitsFollowTheOptions) {
    Personality(2);
    Technology(2);
    const std::string tail = " MHz inclusive. Check input channel list. CRFLinkManager_8820::TE_Set_";
    struct Case {
        double mhz;
        bool uplink;
        std::string error;
    };
    const Case cases[] = {
        {0.4, true, ""},
        {2700, false, ""},
        {2700.1, false, "Unsupported downlink frequency of 2700.1 MHz. Use values of 0.4 and 2700" + tail + "DL_Frequency"},
        {0.3, true, "Unsupported uplink frequency of 0.3 MHz. Use values of 0.4 and 2700" + tail + "UL_Frequency"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mhz);
        double mhz = c.mhz;
        EXPECT_EQ(ThrownText([&] {
                      if (c.uplink)
                          link->TE_Set_UL_Frequency(mhz, false);
                      else
                          link->TE_Set_DL_Frequency(mhz, false);
                  }),
                  c.error);
    }
    Sent();
    // GSM tunes the control channel too.
    double ul = 890.2, dl = 935.2;
    link->TE_Set_UL_Frequency(ul, false);
    link->TE_Set_DL_Frequency(dl, false);
    Lines sent = Sent();
    sent.erase(std::remove_if(sent.begin(), sent.end(), [](const std::string& c) { return c.rfind("MC", 0) == 0; }),
               sent.end());
    EXPECT_EQ(sent, (Lines{"ULFREQ 890.2MHZ", "*OPC?", "CTRLULFREQ 890.2MHZ", "*OPC?", "DLFREQ 935.2MHZ", "*OPC?",
                           "CTRLDLFREQ 935.2MHz", "*OPC?"}));
    // The 3.8 GHz option of an MT8820C, the 6 GHz option of an MT8821C.
    emulator->SetStateValue("mcopt_MT8820C", "18");
    double high = 3800;
    link->TE_Set_DL_Frequency(high, false);
    emulator->SetStateValue("mcsopt", "MX882100,MT8821C");
    emulator->SetStateValue("mcopt_MT8821C", "19");
    high = 6000;
    link->TE_Set_DL_Frequency(high, false);
    high = 6000.1;
    EXPECT_EQ(ThrownText([&] { link->TE_Set_DL_Frequency(high, false); }),
              "Unsupported downlink frequency of 6000.1 MHz. Use values of 0.4 and 6000" + tail + "DL_Frequency");
    Personality(18);
    high = 1000;
    EXPECT_EQ(ThrownText([&] { link->TE_Set_DL_Frequency(high, false); }),
              "TECHNOLOGY \"" + CBandHelper::TechnologyToString(18) +
                  "\" not yet supported. CRFLinkManager_8820::TE_Set_DL_Frequency");
}

TEST_F(Link8820, LossRowsAreReadWithinTheirLength) {
    EXPECT_EQ(Losses(), std::vector<Row>{});
    EXPECT_EQ(Sent(), Lines{"LOSSTBLSAMPLE?"});
    table.Garble("2.14E+09,1.3,0.5");
    EXPECT_EQ(ThrownText([&] { Losses(); }),
              "Error while querying current path losses. Expecting 4 items while  an unexpected 3 are available. "
              "CRFLinkManager_8820::TE_Get_Current_Losses");
    table.Garble("2.14E+09,1.3,0.5,1.3,7");
    EXPECT_NE(ThrownText([&] { Losses(); }).find("while  an unexpected 5 are available. "), std::string::npos);
}

TEST_F(Link8820, PresetAndModulationByPersonality) {
    Personality(2);
    link->TE_Preset();
    EXPECT_EQ(Sent(), (Lines{"*RST", "*OPC?", "*CLS", "SCREEN OFF", "MEASMODE FAST", "CALLPROC OFF", "*OPC?",
                             "EXTLOSSW COMMON", "ILVLCTRL MANUAL", "OSIGPAT CCH", "*OPC?", "TEMP_MEAS OFF",
                             "VSTIME_MEAS OFF", "MOD_MEAS OFF", "ORFSSW_MEAS OFF", "ORFSMD_MEAS OFF", "PWR_MEAS OFF",
                             "BER_MEAS OFF", "BITOFS 0.5", "RFOUT MAIN", "*OPC?", "*CLS"}));
    const Lines messages = emulator->MessageLog();
    EXPECT_NE(std::find(messages.begin(), messages.end(), "TEMP_MEAS OFF;VSTIME_MEAS OFF"), messages.end());
    Personality(11);
    link->TE_Preset();
    EXPECT_EQ(Sent(), (Lines{"*RST", "*OPC?", "*CLS", "SCREEN OFF", "MEASMODE FAST", "CALLPROC OFF", "*OPC?",
                             "EXTLOSSW COMMON", "MEASSTOP", "ALLMEASITEMS_OFF", "RFOUT MAIN", "*OPC?", "*CLS"}));
    Personality(9);
    EXPECT_EQ(ThrownText([&] { link->TE_Preset(); }),
              "Technology \"" + CBandHelper::TechnologyToString(9) +
                  "\" not yet supported. CRFLinkManager_8820::TE_Preset");

    const std::string op = "CRFLinkManager_8820::TE_Set_DL_Mod_Type";
    CModConfig depth50(19, 50, 20), rate10(19, 50, 10), am(19, 56, 20), gsm(24), ici(43), other(42);
    Sent();
    EXPECT_EQ(ThrownText([&] { link->TE_Set_DL_Mod_Type(&depth50); }),
              "Given AM modulation depth of 50 % is not supported. Use 56 % only. " + op);
    EXPECT_EQ(ThrownText([&] { link->TE_Set_DL_Mod_Type(&rate10); }),
              "Given AM modulation frequency of 10 kHz is not supported. Use 20 kHz only. " + op);
    EXPECT_EQ(ThrownText([&] { link->TE_Set_DL_Mod_Type(&other); }),
              "Modulation type \"" + ModCfgTypeToName(42) + "\" not supported. " + op);
    EXPECT_EQ(ThrownText([&] { link->TE_Set_DL_Mod_Type(nullptr); }), "Mod Cfg Parameter is NULL. " + op);
    EXPECT_EQ(Sent(), Lines{});
    link->TE_Set_DL_Mod_Type(&am);
    link->TE_Set_DL_Mod_Type(&gsm);
    link->TE_Set_DL_Mod_Type(&ici);
    EXPECT_EQ(Sent(), (Lines{"AM ON", "*OPC?", "MOD OFF", "*OPC?", "MOD ON", "*OPC?", "OSIGPAT CCH", "*OPC?",
                             "PRISCRCODE 4", "*OPC?", "CPICH ON", "*OPC?", "PCCPCH OFF", "*OPC?", "SCH OFF", "*OPC?",
                             "PICH OFF", "*OPC?", "DDPCH OFF", "*OPC?", "SCH OFF", "*OPC?", "SCCPCH OFF", "*OPC?",
                             "AICH OFF", "*OPC?", "DDPDCH OFF", "*OPC?", "DDPCCH OFF", "*OPC?", "CPICHPWR 0", "*OPC?"}));
    EXPECT_EQ(link->Get_Link_Info().modulationType, 43);
}

struct LteCase {
    const char* options;
    int useLte;  // -1: no key
    int32_t personality;
    std::string debug;
    bool warning;
};

TEST_F(Link8820, LtePersonalityFromOptionsAndStationChoice) {
    const std::string wrong =
        "WARNING: Using LTE personality (user input is to use WCDMA but WCDMA option is not present). Please correct "
        "the config item \"useLTEPersonalityForCal\" in stationconfig.xml(remove or change the value to 1)";
    const LteCase cases[] = {
        {"MX882000,MX882001", -1, 1, "Using WCDMA personality (no user input and WCDMA option is present).", false},
        {"MX882030", -1, 1, "Using WCDMA personality (no user input and WCDMA option is present).", false},
        {"MX882012", -1, 10, "Using LTE personality (no user input and WCDMA option is not present).", false},
        {"MX882000", 1, 10, "Using LTE personality (user input is to use LTE personality).", false},
        {"MX882000", 0, 1, "Using WCDMA personality (user input is to use WCDMA and WCDMA option is present).", false},
        {"MX882012", 0, 10, wrong, true},
    };
    for (const LteCase& c : cases) {
        SCOPED_TRACE(c.options);
        emulator->SetStateValue("mcsopt", c.options);
        GetGlobalRepository()->RemoveValue("useLTEPersonalityForCal");
        if (c.useLte >= 0) GetGlobalRepository()->SetBool("useLTEPersonalityForCal", c.useLte == 1, 3);
        errors.clear();
        int32_t lte = 10;
        link->TE_Set_Personality_To_Use(lte, false);
        EXPECT_EQ(link->GetPersonality(), c.personality);
        // The choice goes to the debug stream; a wrong station choice also
        // to the error stream.
        EXPECT_EQ(errors, c.warning ? Lines{c.debug + "\n"} : Lines{});
    }
    GetGlobalRepository()->RemoveValue("useLTEPersonalityForCal");
}

struct SlotCase {
    unsigned count;
    Lines slots;
    bool decided;
    int32_t personality;
};

TEST_F(Link8820, TdscdmaPersonalityFromTheLoadedStandards) {
    const SlotCase cases[] = {
        {3, {"WCDMA,22.50", "LTE,22.50", "TDSCDMA,22.50"}, true, 11},
        {3, {"LTE,22.50", "***,***", "***,***"}, true, 10},
        {3, {"***,***", "***,***", "***,***"}, false, 77},
        {2, {"GSM,22.50", "CDMA2K,22.50"}, true, 0},
        {4, {"***,***", "***,***", "***,***", "WCDMA,22.50"}, true, 1},
        {0, {}, false, 77},
    };
    for (const SlotCase& c : cases) {
        SCOPED_TRACE(c.slots.empty() ? "none" : c.slots[0]);
        for (size_t i = 0; i < c.slots.size(); ++i) emulator->SetStateValue("slot" + std::to_string(i + 1), c.slots[i]);
        int32_t start = 77;
        link->TE_Set_Personality_To_Use(start, true);
        Sent();
        EXPECT_EQ(link->DecideTDSCDMACalPersonality(c.count), c.decided);
        EXPECT_EQ(link->GetPersonality(), c.personality);
        Lines asked;
        for (unsigned i = 1; i <= c.count; ++i) asked.push_back("MCMSV? " + std::to_string(i));
        EXPECT_EQ(Sent(), asked);
    }
    // Three slots on an MT8820A, four otherwise; the station's choice wins.
    for (const auto& [idn, slots] : {std::pair{"ANRITSU,MT8820A,1,1", 3}, std::pair{"ANRITSU,MT8820C,1,1", 4}}) {
        emulator->SetStateValue("idn", idn);
        emulator->SetStateValue("slot1", "TDSCDMA,1");
        int32_t tds = 11;
        link->TE_Set_Personality_To_Use(tds, false);
        EXPECT_EQ(link->GetPersonality(), 11);
        const Lines sent = Sent();
        EXPECT_EQ(std::count_if(sent.begin(), sent.end(), [](const std::string& s) { return s.rfind("MCMSV?", 0) == 0; }),
                  slots);
    }
    GetGlobalRepository()->SetInt("TDSCDMA_CAL_TE_PERSONALITY", 0, 3);
    int32_t tds = 11;
    link->TE_Set_Personality_To_Use(tds, false);
    EXPECT_EQ(link->GetPersonality(), 0);
    EXPECT_EQ(Sent(), Lines{});
    GetGlobalRepository()->RemoveValue("TDSCDMA_CAL_TE_PERSONALITY");
}

TEST_F(Link8820, TdscdmaPersonalityLoadsAStandardWhenNoneServes) {
    platform::ManualClock clock;
    platform::ScopedClock scoped(clock);
    for (int i = 1; i <= 4; ++i) emulator->SetStateValue("slot" + std::to_string(i), "GSM,22.50");
    // The tester takes the first standard asked for (WCDMA) in place of
    // the first slot's.
    int32_t tds = 11;
    link->TE_Set_Personality_To_Use(tds, false);
    EXPECT_EQ(link->GetPersonality(), 1);
    const Lines sent = Sent();
    EXPECT_NE(std::find(sent.begin(), sent.end(), "STDLOAD 1,WCDMA"), sent.end()) << testing::PrintToString(sent);
}

}  // namespace
