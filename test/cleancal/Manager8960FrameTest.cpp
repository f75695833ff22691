// The 8960 measurement manager's frame against the emulated 8960: the
// factory row, the measurement wait on the replaceable clock, the level
// rules, the expected-level set-up by technology, capabilities, the
// integrity codes and the refused operations.
#include "Manager8960TestSupport.h"

#include "platform/Clock.h"

namespace manager8960_test {
namespace {

TEST_F(Manager8960Fixture, FactoryHandsOutTheOne8960Manager) {
    EXPECT_EQ(CRFCalCleanMeasurementManagerFactory::getObject(), manager);
    cleancal_test::SetCallProcessor("E5515", "wan_devud_native");
    EXPECT_EQ(CRFCalCleanMeasurementManagerFactory::getObject(), manager);
    EXPECT_EQ(manager->ClassName(), "CRFCalCleanMeasurementManager_8960");
}

struct WaitCase {
    int32_t timeoutMs;
    int busyPolls;  // -1: never done
    bool completes;
    size_t doneQueries;
};

TEST_F(Manager8960Fixture, WaitPollsUntilNoneOrTheDeadline) {
    const WaitCase cases[] = {
        {1000, 0, true, 1},
        {1000, 2, true, 3},
        {-6000, 0, true, 1},      // deadline 0: one poll still happens
        {-6000, -1, false, 1},    // and one 10 ms pause before giving up
        {-4980, -1, false, 2},    // deadline 20 ms
        {1000, -1, false, 600},   // 6000 ms in 10 ms pauses
    };
    for (const WaitCase& c : cases) {
        platform::ManualClock clock;
        platform::ScopedClock scoped(clock);
        Set("done_busy", std::to_string(c.busyPolls < 0 ? 1000000 : c.busyPolls));
        Set("done_wait", c.busyPolls == 2 ? "TXP" : "WAIT");
        const std::string text = ThrownText([&] { M().Wait_For_Meas_To_Complete(c.timeoutMs, "WCPOWER"); });
        const Lines sent = Sent();
        ASSERT_FALSE(sent.empty());
        EXPECT_EQ(sent.front(), "*CLS") << c.timeoutMs;
        EXPECT_EQ(static_cast<size_t>(std::count(sent.begin(), sent.end(), "INITiate:DONE?")), c.doneQueries)
            << c.timeoutMs << " " << c.busyPolls;
        if (c.completes) {
            EXPECT_EQ(text, "") << c.timeoutMs;
        } else {
            const int64_t deadline = std::max<int64_t>(0, c.timeoutMs + 5000);
            EXPECT_EQ(text, "Measurement with ID \"WCPOWER\" did not complete. in the allowed timeout of " +
                                std::to_string(deadline) + " ms. " + kClass + "Wait_For_Meas_To_Complete");
            EXPECT_EQ(clock.TotalSlept(), static_cast<int64_t>(c.doneQueries) * 10);
        }
    }
    Set("done_busy", "0");
}

TEST_F(Manager8960Fixture, LevelLimitAndExpectedLevelFollowTheUplinkLoss) {
    link.SetUlLoss(-10.0);
    EXPECT_DOUBLE_EQ(M().TE_Get_Level_Limit(), -63.0);
    EXPECT_DOUBLE_EQ(M().TE_Get_Expected_Level(-60.0), -35.0);
    link.SetUlLoss(-40.0);
    EXPECT_DOUBLE_EQ(M().TE_Get_Expected_Level(-60.0), -8.0);
    link.SetUlLoss(40.0);  // the magnitude counts
    EXPECT_DOUBLE_EQ(M().TE_Get_Level_Limit(), -33.0);
    EXPECT_TRUE(Sent().empty());
}

struct LevelCase {
    int32_t technology;
    int32_t personality;
    int32_t rfMode;
    int32_t modulation;
    Lines expected;
};

TEST_F(Manager8960Fixture, ExpectedLevelCommandsByTechnologyAndRfMode) {
    const LevelCase cases[] = {
        {1, 1, 9, 81, {"RFAN:CONT:POW:AUTO OFF", "RFANALYZER:MANUAL:POWER:SELECTED -12.5", "*OPC?"}},
        {0, 0, 9, 81, {"RFAN:CONT:POW:AUTO OFF", "RFANALYZER:MANUAL:POWER:SELECTED -12.5", "*OPC?"}},
        {2, 2, 9, 81, {"RFAN:CONT:POW:AUTO OFF", "RFANALYZER:MANUAL:POWER:SELECTED:BURST1 -12.5", "*OPC?"}},
        {2, 2, 23, 81, {"RFAN:CONT:POW:AUTO OFF", "RFANALYZER:CW:EXPECTED:POWER -12.5", "*OPC?"}},
        {10, 10, 35, 81, {"RFAN:CONT:POW:AUTO OFF", "RFANALYZER:MANUAL:POWER:SELECTED -12.5", "*OPC?"}},
        {10, 10, 35, 21, {"RFAN:CONT:POW:AUTO OFF", "RFANALYZER:CW:EXPECTED:POWER -12.5", "*OPC?"}},
        {11, 1, 90, 21,
         {"RFAN:CONT:POW:AUTO OFF", "RFANALYZER:CW:EXPECTED:POWER -12.5", "*OPC?",
          "RFANALYZER:MANUAL:POWER:SELECTED -12.5", "*OPC?"}},
    };
    for (const LevelCase& c : cases) {
        Configure(c.technology, c.personality, 100, c.rfMode);
        link.SetModulation(c.modulation);
        M().TE_Set_UL_Expected_Level(-12.5);
        EXPECT_EQ(Sent(), c.expected) << c.technology << " " << c.rfMode << " " << c.modulation;
        EXPECT_DOUBLE_EQ(M().GetExpectedLevel(), -12.5);
    }
    // A technology without an analyzer setting keeps the last level.
    Configure(9, 1);
    EXPECT_EQ(ThrownText([&] { M().TE_Set_UL_Expected_Level(3.0); }),
              std::string("Technology 1xEVDO not yet supported. ") + kClass + "TE_Set_UL_Expected_Level");
    EXPECT_DOUBLE_EQ(M().GetExpectedLevel(), -12.5);
}

TEST_F(Manager8960Fixture, GsmFormatChecksBeforeSending) {
    Configure(2, 2);
    int32_t format = 3, tsc = 8, mcs = 7;
    EXPECT_EQ(ThrownText([&] { M().TE_GSM_Set_Format(format, tsc, mcs); }),
              std::string("Given TSC index of 8 not yet supported. Use values between 0 and 7 inclusive. ") + kClass +
                  "TE_GSM_Set_Format");
    EXPECT_TRUE(Sent().empty());
    tsc = 5;
    M().TE_GSM_Set_Format(format, tsc, mcs);
    EXPECT_EQ(Sent(), (Lines{"CALL:BURSt:TYPE TSC5", "CALL:CELL:OPERATING:MODE EBPT", "*OPC?",
                             "CALL:PDTCH:MCSC:EBPT MCS7P1_1"}));
    mcs = 6;
    M().TE_GSM_Set_Format(format, tsc, mcs);
    EXPECT_EQ(Sent().back(), "CALL:PDTCH:MCSC:EBPT MCS6P1");
    format = 2;
    M().TE_GSM_Set_Format(format, tsc, mcs);
    EXPECT_EQ(Sent(), (Lines{"CALL:BURSt:TYPE TSC5", "CALL:CELL:OPERATING:MODE GBTT", "*OPC?"}));
    Configure(1, 1);
    EXPECT_EQ(ThrownText([&] { M().TE_GSM_Set_Format(format, tsc, mcs); }),
              std::string("Technology WCDMA is incorrect for this method. Use technology GSM. ") + kClass +
                  "TE_GSM_Set_Format");
}

TEST_F(Manager8960Fixture, CapabilitiesWithAndWithoutTheOption) {
    TE_Capabilities caps;
    M().TE_Get_Capabilities();
    M().Get_TE_Capabilities(caps);
    EXPECT_EQ(caps.featureFlags1to4[0], 0);
    EXPECT_EQ(caps.gsmFrameSweepSupport, 0);
    EXPECT_EQ(caps.maxCallBoxFrames, 0);
    EXPECT_EQ(caps.value1, 100);
    EXPECT_EQ(caps.value2, 400);
    EXPECT_EQ(caps.featureFlags5to10[4], 1);
    EXPECT_EQ(caps.listModeSupport, 0);
    EXPECT_EQ(caps.byteTable, (std::vector<uint8_t>{35, 54, 57, 61, 62, 64, 70, 38, 74, 78, 39, 76, 77, 88, 90, 91, 92}));
    EXPECT_EQ(Sent(), (Lines{"SYST:APPL:CAT:LIC:APPL:ALL?"}));

    Set("licenses", "\"E1960A\",\"E1999A-202\"");
    M().TE_Get_Capabilities();
    M().Get_TE_Capabilities(caps);
    EXPECT_EQ(caps.featureFlags1to4[0], 1);
    EXPECT_EQ(caps.featureFlags1to4[1], 1);
    EXPECT_EQ(caps.gsmFrameSweepSupport, 1);
    EXPECT_EQ(caps.frameValues[1], 2);
    EXPECT_EQ(caps.maxCallBoxFrames, 50);
    EXPECT_EQ(Sent(), (Lines{"SYST:APPL:CAT:LIC:APPL:ALL?", "SYSTem:APPLication:CATalog:R2Current:STATus?"}));
    Set("r2status", "NLIC");
    M().TE_Get_Capabilities();
    M().Get_TE_Capabilities(caps);
    EXPECT_EQ(caps.featureFlags1to4[1], 0);
}

TEST_F(Manager8960Fixture, ShortSegmentListsAppendWithoutClearing) {
    M().TE_Check_Short_Seg_Length_Feat_Supp();
    M().TE_Check_Short_Seg_Length_Feat_Supp();
    EXPECT_EQ(M().GetTxRxSegDurations(), (std::vector<int32_t>{20, 20}));
    EXPECT_EQ(M().GetLinSegDurations(), (std::vector<int32_t>{20, 40, 80, 20, 40, 80}));
    EXPECT_TRUE(M().Is_TxRx_Segment_Duration_Supported(20));
    EXPECT_FALSE(M().Is_TxRx_Segment_Duration_Supported(40));
}

struct IntegrityCase {
    uint32_t code;
    std::vector<int32_t> accepted;
    std::string name;  // "<none>": no failure
    std::string text;
};

TEST_F(Manager8960Fixture, IntegrityCodesBecomeNamedFailures) {
    const std::string method = std::string(kClass) + "TE_Check_Integrity";
    const IntegrityCase cases[] = {
        {0, {}, "<none>", ""},
        {5, {5}, "<none>", ""},
        {13, {13}, "<none>", ""},
        {5, {}, "Level Over", method + " - Level Over(5)"},
        {6, {13}, "Level Under", method + " - Level Under(6)"},
        {2, {}, "Trigger Time Out", method + " - Measurement Time Out(2)"},
        {18, {}, "GENERAL_INVALID_CALIBRATION_FREQUENCY", method + " - Frequency Out of Range(18)"},
        {30, {}, "Trigger Time Out", method + " - Trigger Missed(30)"},
        {29, {}, "", method},
        {40, {}, "", method},
    };
    for (IntegrityCase c : cases) {
        std::string text;
        const std::string name = ThrownName([&] {
            try {
                M().TE_Check_Integrity(c.code, c.accepted);
            } catch (const CApplicationException& e) {
                text = e.GetMessageText();
                throw;
            }
        });
        EXPECT_EQ(name, c.name) << c.code;
        EXPECT_EQ(text, c.text) << c.code;
        EXPECT_EQ(Sent(), c.name == "<none>" ? Lines{} : Lines{"INIT:PCALibration:OFF"}) << c.code;
    }
}

TEST_F(Manager8960Fixture, RefusedOperationsNameThemselvesInTheSourceField) {
    using Call = void (*)(CRFCalCleanMeasurementManager_8960&);
    const std::vector<std::tuple<Call, const char*, const char*>> cases = {
        {[](auto& m) { m.TE_Measure_InterModulation(); }, "Call box doesn't support this feature!",
         "TE_Measure_InterModulation"},
        {[](auto& m) { m.TE_Config_GSM_Self_Cal_Sweep(); }, "Call box not supported for GSM Self Cal",
         "TE_Config_GSM_Self_Cal_Sweep"},
        {[](auto& m) { m.TE_Get_GSM_V4_FBRx_Sweep_Results(); }, "Call box not supported for GSM V4!",
         "TE_Get_GSM_V4_FBRx_Sweep_Results"},
        {[](auto& m) { m.TE_Start_GSM_V4_FBRx_Sweep(); }, "Call box not supported for GSM V4 FBRx!",
         "TE_Start_GSM_V4_FBRx_Sweep"},
        {[](auto& m) { m.TE_Load_Stored_CB_State(); }, "Call box doesn't support this feature!",
         "TE_Load_Stored_CB_State"},
        {[](auto& m) { m.TE_Start_GSM_RxFtmSeqCal(); }, "Call box not supported for GSM RxFTMSeqCal",
         "TE_Start_GSM_RxFtmSeqCal"},
        {[](auto& m) { m.TE_Config_GSM_V4_Rx_Sweep(); }, "8960 doesn't support GSM Rx Frame Sweep!",
         "TE_Config_GSM_V4_Rx_Sweep"},
    };
    for (const auto& c : cases) {
        const char* text = std::get<1>(c);
        const char* method = std::get<2>(c);
        const auto [message, file] = Thrown([&] { std::get<0>(c)(M()); });
        EXPECT_EQ(message, text) << method;
        EXPECT_EQ(file, std::string(kClass) + method);
    }
    const auto [message, file] = Thrown([&] { M().TE_Config_Cal_TxRx_Sweep_Retrigger(); });
    EXPECT_EQ(message, std::string("Retrigger not supported for 8960.\n") + kClass + "TE_Config_Cal_TxRx_Sweep_Retrigger");
    EXPECT_EQ(file, "");
    EXPECT_TRUE(Sent().empty());
}

// Without a call processor every tester operation fails its presence check
// before any other check (whatever the technology), while the refusals and
// the pure computations answer as with a tester.
TEST_F(Manager8960Fixture, WithoutATesterOperationsFailThePresenceCheckFirst) {
    GetGlobalRepository()->ClearGroup(6);
    CIEEE488_EVFactory::releaseAllEquipment();
    CRFCalCleanMeasurementManager_8960 none;
    ASSERT_EQ(none.GetSession(), nullptr);
    none.SetLinkManager(&link);
    const std::string absent =
        "No Call_Processor1 equipment is present. Check equipment database input file for matching addresses or "
        "check remote communication. IRFCalCleanMeasurementManager::Is_Equip_Present";
    using Call = void (*)(CRFCalCleanMeasurementManager_8960&);
    const std::vector<std::pair<const char*, Call>> operations = {
        {"TE_Config_Tx_Power_Meas", [](auto& m) { m.TE_Config_Tx_Power_Meas(); }},
        {"TE_Measure_Tx_Power", [](auto& m) { m.TE_Measure_Tx_Power(); }},
        {"TE_Set_UL_Expected_Level", [](auto& m) { m.TE_Set_UL_Expected_Level(-10.0); }},
        {"TE_GSM_Set_Format",
         [](auto& m) {
             int32_t format = 2, tsc = 9, mcs = 0;
             m.TE_GSM_Set_Format(format, tsc, mcs);
         }},
        {"TE_Get_Capabilities", [](auto& m) { m.TE_Get_Capabilities(); }},
        {"TE_Start_Tx_Sweep", [](auto& m) { m.TE_Start_Tx_Sweep(); }},
        {"TE_Start_GSM_Tx_Sweep", [](auto& m) { m.TE_Start_GSM_Tx_Sweep(); }},
        {"TE_Start_PreDist_Capture", [](auto& m) { m.TE_Start_PreDist_Capture(); }},
        {"TE_Start_GSM_V4_Sweep", [](auto& m) { m.TE_Start_GSM_V4_Sweep(); }},
        {"TE_Check_Integrity",
         [](auto& m) {
             uint32_t code = 5;
             std::vector<int32_t> accepted;
             m.TE_Check_Integrity(code, accepted);
         }},
    };
    for (const int32_t technology : {1, 2}) {
        none.TE_Set_Technology(technology);
        none.TE_Set_Personality(technology);
        for (const auto& operation : operations)
            EXPECT_EQ(ThrownText([&] { operation.second(none); }), absent) << operation.first << " " << technology;
    }
    EXPECT_EQ(Thrown([&] { none.TE_Measure_InterModulation(); }).first, "Call box doesn't support this feature!");
    link.SetUlLoss(-10.0);
    EXPECT_DOUBLE_EQ(none.TE_Get_Level_Limit(), -63.0);
}

TEST_F(Manager8960Fixture, RxTxIsRefusedForLteAndTdscdma) {
    Configure(1, 1);
    EXPECT_TRUE(M().TE_Is_RxTx_Supported());
    Configure(10, 10);
    EXPECT_FALSE(M().TE_Is_RxTx_Supported());
    Configure(11, 11);
    EXPECT_FALSE(M().TE_Is_RxTx_Supported());
    EXPECT_TRUE(Sent().empty());
}

}  // namespace
}  // namespace manager8960_test
