// The ZSCPI measurement manager's set-up, capabilities, refusals, loss
// tables and list-mode sweep lists against an emulated tester.
#include "ZscpiManagerTestSupport.h"

#include "logging/streams/MessageCallback.h"

namespace {

using namespace zscpi_manager_test;

class ZscpiSetUp : public ZscpiManagerFixture {
protected:
    void SetUp() override { Start("1.9"); }
};

TEST_F(ZscpiSetUp, LossTablesReloadOnTechnologyOrNewConfiguration) {
    const auto loads = [this] { return SentStarting({"ZNTV:MMEMory:STORe:CORRection 'UplinkLosses'"}).size(); };
    Manager().TE_Set_Band(100, 0, false);
    EXPECT_EQ(loads(), 1u);  // set at construction
    Manager().TE_Set_Band(101, 0, false);
    EXPECT_EQ(loads(), 0u);
    Manager().TE_Set_Technology(1);
    EXPECT_EQ(loads(), 0u);  // nothing sent until the band
    Manager().TE_Set_Band(101, 0, false);
    EXPECT_EQ(loads(), 1u);
    GetCalibrationManager()->SetConfiguration("BENCH_B");
    Manager().TE_Set_Band(101, 0, true);
    EXPECT_EQ(loads(), 1u);
    EXPECT_EQ(Manager().GetLoadedLossTableName(), "BENCH_B");
    EXPECT_EQ(emulator->Table("UplinkLosses")->entries, (std::map<double, double>{{1.92e9, 3.5}, {1.98e9, 3.7}}));
    EXPECT_EQ(Manager().GetBand(), 101);

    // Without a session the band is refused before anything is recorded,
    // unless the check is skipped.
    Stop();
    cleancal_services::SetCalPathManager(&paths);
    cleancal_test::SetCallProcessor("Zentrova SCPI", "wan_devud_zntv_scpi");
    EXPECT_EQ(ThrownText([] { CRFCalCleanMeasurementManager_ZentrovaSCPI m; }), " - no equip present.");
}

TEST_F(ZscpiSetUp, LoadLossTableKindsAndFailures) {
    Lines warnings;
    ErrorStreamHook.Bind(&warnings, [](void* context, const std::string& text) {
        static_cast<Lines*>(context)->push_back(text);
    });
    Manager().LoadLossTable();
    EXPECT_TRUE(emulator->Table("UplinkLosses"));
    EXPECT_TRUE(emulator->Table("DownlinkLosses"));
    EXPECT_EQ(emulator->Table("AuxDownlinkLosses")->entries, (std::map<double, double>{{2.11e9, 2.0}}));
    EXPECT_TRUE(warnings.empty());
    // The second configuration has no auxiliary path: the main output's
    // losses stand in, with the three warning lines.
    GetCalibrationManager()->SetConfiguration("BENCH_B");
    Manager().LoadLossTable();
    EXPECT_EQ(emulator->Table("AuxDownlinkLosses")->entries, (std::map<double, double>{{2.11e9, 4.25}}));
    ASSERT_EQ(warnings.size(), 3u);
    EXPECT_EQ(warnings[0], "Aux Path losses not available. \n");
    ErrorStreamHook.Bind(nullptr, nullptr);

    paths.input = 77;
    Manager().TE_Set_Technology(1);
    EXPECT_EQ(ThrownText([&] { Manager().LoadLossTable(); }),
              "Failed to obtain station cal Uplink offsets for call box path (77)  Please ensure the set cal config "
              "test node was run or check CalDB_NET.xml for missing loss table.");
    paths.input = 11;
    paths.output = 78;
    EXPECT_EQ(ThrownText([&] { Manager().LoadLossTable(); }),
              "Failed to obtain station cal Downlink offsets for call box path (78)  Please ensure the set cal "
              "config test node was run or check CalDB_NET.xml for missing loss table.");
    bool reload = false;
    Manager().TE_Get_Apply_Path_Loss(reload);
    EXPECT_TRUE(reload);  // still pending after the failure
}

TEST_F(ZscpiSetUp, SetPathLossTablesWithoutMultiplexer) {
    Manager().TE_Set_Path_Loss_Tables(3, 4);
    EXPECT_EQ(paths.inputSelectors, (std::vector<int32_t>{3}));
    EXPECT_EQ(paths.outputSelectors, (std::vector<int32_t>{4}));
    const Lines sent = SentStarting({"ZNTV:MMEMory:STORe", "ZNTV:MMEMory:ADD", "ZNTV:SENSe:CORR", "ZNTV:SOURce:CORR"});
    EXPECT_EQ(sent, (Lines{"ZNTV:MMEMory:STORe:CORRection 'UplinkLosses'", "ZNTV:SENSe:CORRection 'UplinkLosses', 1,",
                           "ZNTV:MMEMory:ADD:CORRection 'UplinkLosses', 1.92e+009, 0.5, 1.98e+009, 0.9"}));
    const Lines messages = emulator->MessageLog();
    EXPECT_NE(std::find(messages.begin(), messages.end(), "ZNTV:SENSe:CORRection 'UplinkLosses', 1, "),
              messages.end());
    Manager().TE_Set_Path_Loss_Tables(0);
    EXPECT_TRUE(paths.inputSelectors.empty());
    // Fewer cal path numbers than needed fail before anything is cleared.
    paths.inputs.clear();
    Sent();
    EXPECT_EQ(ThrownText([&] { Manager().TE_Set_Path_Loss_Tables(1, 2); }),
              std::string("The station has 0 tester input and 1 output cal path numbers for 0 downlink ports. ") +
                  kClass + "TE_Set_Path_Loss_Tables");
    EXPECT_TRUE(Sent().empty());
}

TEST_F(ZscpiSetUp, ExpectedLevelLimitFormatAndShortSegments) {
    double ul = 1950.0;
    link->TE_Set_UL_Frequency(ul, true);  // 0.7 dB of uplink loss
    EXPECT_NEAR(Manager().TE_Get_Level_Limit(), -71.3, 1e-9);
    EXPECT_NEAR(Manager().TE_Get_Expected_Level(-40.0), -10.0, 1e-9);
    EXPECT_NEAR(Manager().TE_Get_Expected_Level(-80.0), -41.3, 1e-9);

    struct Format {
        int32_t technology, format, tsc;
        const char* error;
    };
    const std::string method = std::string(kClass) + "TE_GSM_Set_Format";
    const Format formats[] = {
        {2, 3, 7, ""},
        {2, 2, 0, ""},
        {2, 2, 8, "Given TSC index of 8 not yet supported. Use values between 0 and 7 inclusive. "},
        {2, 2, -1, "Given TSC index of -1 not yet supported. Use values between 0 and 7 inclusive. "},
        {2, 4, 3, "Given GSM format of 4 not yet supported. Use 2 (GSM) or 3 (EGPRS). "},
        {1, 4, 9, "Technology WCDMA is incorrect for this method. Use technology GSM. "},
    };
    Sent();
    for (const Format& f : formats) {
        Manager().TE_Set_Technology(f.technology);
        int32_t format = f.format, tsc = f.tsc, mcs = 99;
        EXPECT_EQ(ThrownText([&] { Manager().TE_GSM_Set_Format(format, tsc, mcs); }),
                  *f.error ? f.error + method : "");
    }
    EXPECT_TRUE(Sent().empty());

    const std::pair<const char*, int32_t> maxima[] = {{"0", 80}, {"-5", 80}, {"120.9", 120}};
    for (const auto& [reply, maximum] : maxima) {
        emulator->SetStateValue("max_duration", reply);
        Manager().TE_Check_Short_Seg_Length_Feat_Supp();
        int32_t d = maximum;
        bool adjusted = true;
        EXPECT_TRUE(Manager().Round_Up_Lin_Segment_Duration(d, adjusted));
        d = maximum + 1;
        EXPECT_FALSE(Manager().Round_Up_TxRx_Segment_Duration(d, adjusted));
    }
    // 255 stands for any length up to the maximum.
    EXPECT_TRUE(Manager().Is_TxRx_Segment_Duration_Supported(7));
}

TEST_F(ZscpiSetUp, CapabilitiesKeepTheUnlistedFlags) {
    TE_Capabilities before;
    Manager().Get_TE_Capabilities(before);
    Manager().TE_Get_Capabilities();
    TE_Capabilities c;
    Manager().Get_TE_Capabilities(c);
    EXPECT_EQ(std::vector<uint8_t>(c.featureFlags1to4, c.featureFlags1to4 + 4), (std::vector<uint8_t>{1, 1, 1, 0}));
    EXPECT_EQ(c.value1, 2000);
    EXPECT_EQ(c.value2, 2000);
    EXPECT_EQ(c.level, -30.0);
    EXPECT_EQ(c.value3, 1);
    EXPECT_EQ(std::vector<uint8_t>(c.featureFlags5to10, c.featureFlags5to10 + 6),
              (std::vector<uint8_t>{1, 1, 1, 1, before.featureFlags5to10[4], 1}));
    EXPECT_EQ(c.listModeSupport, 1);
    EXPECT_EQ(c.featureFlag11, 1);
    EXPECT_EQ(c.gsmFrameSweepSupport, 1);
    EXPECT_EQ(c.gsmFrameSweepFlag, 1);
    EXPECT_EQ(std::vector<uint16_t>(c.frameValues, c.frameValues + 3), (std::vector<uint16_t>{2000, 1, 8}));
    EXPECT_EQ(c.maxCallBoxFrames, 250);
    EXPECT_EQ(c.featureFlag12, before.featureFlag12);
    EXPECT_EQ(c.rxTriggerCalSupport, 1);
    EXPECT_TRUE(c.byteTable.empty());
    EXPECT_TRUE(Sent().empty());
}

TEST_F(ZscpiSetUp, RefusedOperationsNameThemselves) {
    using M = CRFCalCleanMeasurementManager_ZentrovaSCPI;
    struct Case {
        void (M::*call)();
        const char* message;
        const char* method;  // the context; "" for none
    };
    const Case cases[] = {
        {&M::TE_Measure_ACLR, "Not yet supported!", "TE_Measure_ACLR"},
        {&M::TE_Config_GSM_Self_Cal_Sweep, "Call box not supported for GSM Self Cal", "TE_Config_GSM_Self_Cal_Sweep"},
        {&M::TE_Get_GSM_Self_Cal_Sweep_Results, "Call box not supported for GSM Self Cal",
         "TE_Get_GSM_Self_Cal_Sweep_Results"},
        {&M::TE_Config_GSM_Tx_Sweep_Polar, "Not yet supported!", "TE_Config_GSM_Tx_Sweep_Polar"},
        {&M::TE_Start_GSM_Tx_Sweep_Polar, "Not yet supported!", "TE_Start_GSM_Tx_Sweep_Polar"},
        {&M::TE_Get_GSM_Tx_Sweep_Results_Polar, "Not yet supported!", "TE_Get_GSM_Tx_Sweep_Results_Polar"},
        {&M::TE_Store_CB_State, "Call box doesn't support this feature!", "TE_Store_CB_State"},
        {&M::TE_Load_Stored_CB_State, "Call box doesn't support this feature!", "TE_Load_Stored_CB_State"},
        {&M::TE_Config_ORFS, "Not yet supported!", "TE_Config_ORFS"},
        {&M::TE_Measure_ORFS, "Not yet supported!", "TE_Measure_ORFS"},
        {&M::TE_Get_ORFS, "Not yet supported!", "TE_Get_ORFS"},
        {&M::TE_Config_GSM_RxFtmSeqCal, "Call box not supported for GSM RxFTMSeqCal", "TE_Config_GSM_RxFtmSeqCal"},
        {&M::TE_Close_GSM_RxFtmSeqCal_Measure, "Call box not supported for GSM RxFTMSeqCal",
         "TE_Close_GSM_RxFtmSeqCal_Measure"},
        {&M::TE_Start_GSM_RxFtmSeqCal, "Call box not supported for GSM RxFTMSeqCal", "TE_Start_GSM_RxFtmSeqCal"},
        {&M::TE_Get_PAvT_Results_By_Type, "This function is not used in code!\n", ""},
        {static_cast<void (M::*)()>(&M::TE_Config_Cal_TxRx_Sweep_Retrigger),
         "Retrigger not supported for Zentrova SCPI.\nCRFCalCleanMeasurementManager_ZentrovaSCPI::"
         "TE_Config_Cal_TxRx_Sweep_Retrigger",
         ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        const auto [message, file] = Thrown([&] { (Manager().*c.call)(); });
        EXPECT_EQ(message, c.message);
        EXPECT_EQ(file, *c.method ? std::string(kClass) + c.method : "");
    }
    EXPECT_TRUE(Sent().empty());
    EXPECT_EQ(Manager().TE_Get_PAvT_Freq_Error(), 0.0);
}

TEST_F(ZscpiSetUp, TxSweepResultsAreCheckedPerPair) {
    struct Case {
        const char* reply;
        std::vector<double> results;
        const char* error;
    };
    const std::string method = std::string(kClass) + "TE_Get_Tx_Sweep_Results";
    const Case cases[] = {
        {"0,-10.5,0,-11.2", {-10.5, -11.2}, ""},
        {"0,-10.5,2,-11.2", {}, "Measurement index 1reports Input power over range.. "},
        {"0,-10.5,-1,-11.2", {}, "Measurement index 1reports Intergrity Error.. "},
        {"0,-10.5,0", {-10.5}, ""},
        {"", {}, ""},
        {"0,-10.5,x,-11.2", {}, "Measurement index 1 has no status code: \"x\". "},
        {"0,abc", {}, "Measurement index 0 has no power: \"abc\". "},
    };
    Manager().TE_Set_Technology(1);
    emulator->SetBenchHook(nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reply);
        emulator->SetStateValue("list_reply", c.reply);
        std::vector<double> results{99.0};
        EXPECT_EQ(ThrownText([&] { Manager().TE_Get_Tx_Sweep_Results(results); }), *c.error ? c.error + method : "");
        if (!*c.error) EXPECT_EQ(results, c.results);
    }
    Manager().TE_Set_Technology(2);
    std::vector<double> results;
    EXPECT_EQ(ThrownText([&] { Manager().TE_Get_Tx_Sweep_Results(results); }),
              "Technology GSM not yet supported. " + method);
}

TEST_F(ZscpiSetUp, RxOnlyListLimitsAndChecks) {
    Manager().TE_Set_Technology(1);
    const auto lists = [this] {
        Lines out;
        for (const std::string& s : Sent())
            if (s.rfind("ZNTV:SOURce:LIST:SEGMent:", 0) == 0 && s.find("WAVEform 'C") == std::string::npos &&
                s.find("WAVEform WCDMA") == std::string::npos)
                out.push_back(s);
        return out;
    };
    std::vector<TE_Segment> none;
    Manager().TE_Config_Cal_Rx_Sweep(none, 0, 0, 0);
    EXPECT_EQ(lists(),
              (Lines{"ZNTV:SOURce:LIST:SEGMent:COUNt 2", "ZNTV:SOURce:LIST:SEGMent:FREQuency",
                     "ZNTV:SOURce:LIST:SEGMent:POWer", "ZNTV:SOURce:LIST:SEGMent:STATe",
                     "ZNTV:SOURce:LIST:SEGMent:WAVEform", "ZNTV:SOURce:LIST:SEGMent:DURation"}));
    std::vector<TE_Segment> low = Segments(2, 9750, 1000.0);
    low[0].dlLevelDbm = -120.0;
    Manager().TE_Config_Cal_Rx_Sweep(low, 0, 0, 0);
    const Lines sent = lists();
    ASSERT_EQ(sent.size(), 5u);
    EXPECT_EQ(sent[2], "ZNTV:SOURce:LIST:SEGMent:POWer -120,-120,-80");
    // 5000 segments: the count is limited, the lists are not.
    std::vector<TE_Segment> many = Segments(5000, 9750, 1000.0);
    Manager().TE_Config_Cal_Rx_Sweep(many, 0, 0, 0);
    const Lines big = lists();
    ASSERT_EQ(big.size(), 5u);
    EXPECT_EQ(big[0], "ZNTV:SOURce:LIST:SEGMent:COUNt 4001");
    EXPECT_EQ(std::count(big[1].begin(), big[1].end(), ','), 5000);
    // The frequency bound (the tester's 6 GHz) is checked before the level.
    std::vector<TE_Segment> high = Segments(2, 9750, 1000.0);
    high[1].frequencyOffsetKHz = 3860000;  // 6000 MHz: accepted
    high[1].dlLevelDbm = 50.0;              // refused by the level check
    EXPECT_EQ(ThrownText([&] { Manager().TE_Config_Cal_Rx_Sweep(high, 0, 0, 0); }).substr(0, 23),
              "Zentrova SCPI ERROR at ");
    high[1].frequencyOffsetKHz = 3860100;
    EXPECT_EQ(ThrownText([&] { Manager().TE_Config_Cal_Rx_Sweep(high, 0, 0, 0); }),
              std::string("Unsupported downlink frequency of 6000.1 MHz. Use values of 0.4 and 6000 MHz inclusive. "
                          "Check input channel list. ") +
                  kClass + "TE_Config_Cal_Rx_Sweep_Impl");
}

TEST_F(ZscpiSetUp, AnalyzerListCutAndChannelRuns) {
    Manager().TE_Set_Technology(1);
    Manager().TE_Set_Band(100, 0, false);
    std::vector<TE_Segment> segments = Segments(10, 9750, 2.0);
    segments[3].secondaryTesterAction = 1;
    segments[7].secondaryTesterAction = 1;
    int32_t start = 0;
    double time = 0.0;
    Manager().TE_Config_Cal_Lin_Sweep(segments, start, time);
    Sent();
    EXPECT_EQ(emulator->StateValue("ana_count"), "10");
    EXPECT_EQ(emulator->StateValue("ana_operation_list"), "1,1,1,1,1,1,1,1,1,1");

    Start("1.9", "CMW500");
    Manager().TE_Set_Technology(1);
    Manager().TE_Config_Cal_Lin_Sweep(segments, start, time);
    Sent();
    EXPECT_EQ(emulator->StateValue("ana_count"), "8");
    EXPECT_EQ(emulator->StateValue("ana_operation_list"), "0,0,0,1,0,0,0,1");

    std::vector<TE_Segment> runs = Segments(5, 9750, 2.0);
    runs[2].channel = runs[3].channel = runs[4].channel = 9800;
    Manager().TE_Config_Cal_Lin_Sweep(runs, start, time);
    EXPECT_EQ(Manager().GetChannelSegmentCounts(), (std::vector<int32_t>{2, 3}));
    runs[4].channel2 = 1;
    Manager().TE_Config_Cal_Lin_Sweep(runs, start, time);
    EXPECT_EQ(Manager().GetChannelSegmentCounts(), (std::vector<int32_t>{2, 2, 1}));
}

TEST_F(ZscpiSetUp, CombinedListLimitAndOperationList) {
    Manager().TE_Set_Technology(1);
    Manager().TE_Set_Band(100, 0, false);
    std::vector<TE_Segment> segments = Segments(2500, 9750, 2.0);
    segments[1].channel = 9800;
    segments[0].frequencyOffsetKHz = 1000;
    int32_t start = 0;
    double time = 0.0;
    Manager().TE_Config_Cal_TxRx_Sweep(segments, start, time, 0, 0, 0);
    const Lines sent = Sent();
    EXPECT_EQ(emulator->StateValue("gen_count"), "2000");
    const std::string frequencies = emulator->StateValue("gen_freq_list");
    EXPECT_EQ(frequencies.substr(0, 24), "2.141e+009, 2.151e+009, ");  // offset 1 MHz: CW
    EXPECT_EQ(std::count(frequencies.begin(), frequencies.end(), ','), 2499);
    EXPECT_EQ(emulator->StateValue("gen_state_list").substr(0, 12), "ON, ON, ON, ");
    EXPECT_NE(std::find(sent.begin(), sent.end(), "ZNTV:SOURce:LIST:SEGMent:DURation 2"), sent.end());
    EXPECT_EQ(std::count_if(sent.begin(), sent.end(),
                            [](const std::string& s) { return s.rfind("ZNTV:SENSe:LIST:SEGMent:OPERation", 0) == 0; }),
              2);  // the analyzer's and the combined one
    // A secondary action flag keeps the analyzer's operation list.
    segments.resize(4);
    segments[2].secondaryTesterAction = 1;
    Manager().TE_Config_Cal_TxRx_Sweep(segments, start, time, 0, 1, 0);
    const Lines again = Sent();
    EXPECT_EQ(std::count_if(again.begin(), again.end(),
                            [](const std::string& s) { return s.rfind("ZNTV:SENSe:LIST:SEGMent:OPERation", 0) == 0; }),
              1);
    EXPECT_EQ(emulator->StateValue("gen_freq_list"), "2.14e+009, 2.15e+009, 2.14e+009, 2.14e+009");  // modulated
}

}  // namespace
