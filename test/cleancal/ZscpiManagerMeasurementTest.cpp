// The ZSCPI measurement manager's Tx power measurement and its polls
// against an emulated tester with scripted replies: the re-levelling count,
// APVT mode, the port change, the dialect-version spellings and the waits,
// which run on the replaceable clock.
#include "ZscpiManagerTestSupport.h"

#include "platform/Clock.h"

namespace {

using namespace zscpi_manager_test;

class ZscpiMeasurement : public ZscpiManagerFixture {
protected:
    void SetUp() override { Start("1.9"); }
    // The reference-level commands since the last call.
    Lines Levels() { return SentStarting({"ZNTV:SENSe:POWer:REFerence", "ZNTV:SENSe:RLEVl"}); }
};

TEST_F(ZscpiMeasurement, MeasureTxPowerRelevelsWithinTheRange) {
    struct Case {
        const char* name;
        std::deque<std::string> replies;
        double range;
        double result;
        Lines levels;       // reference levels written, from 0 dBm
        const char* error;  // "" when it returns
        size_t readings;
    };
    const Lines none;
    const Case cases[] = {
        {"ok", {"0,-12.34"}, 20.0, -12.34, none, "", 1},
        {"over four times", {"2,5.1", "2,5.1", "2,5.1", "2,5.1", "0,1.0"}, 20.0, 1.0,
         {"ZNTV:SENSe:POWer:REFerence 5", "ZNTV:SENSe:POWer:REFerence 10", "ZNTV:SENSe:POWer:REFerence 15",
          "ZNTV:SENSe:POWer:REFerence 20"},
         "", 5},
        {"under to the end", {"3,-80", "3,-80", "3,-80", "3,-80", "3,-80", "0,1"}, 20.0, -80.0,
         {"ZNTV:SENSe:POWer:REFerence -5", "ZNTV:SENSe:POWer:REFerence -10", "ZNTV:SENSe:POWer:REFerence -15",
          "ZNTV:SENSe:POWer:REFerence -20", "ZNTV:SENSe:POWer:REFerence -25"},
         "", 5},
        {"no range", {"2,5.1", "0,1"}, 0.0, 5.1, {"ZNTV:SENSe:POWer:REFerence 5"}, "", 1},
        {"range 7", {"3,-50", "3,-50", "3,-50", "0,1"}, 7.0, -50.0,
         {"ZNTV:SENSe:POWer:REFerence -5", "ZNTV:SENSe:POWer:REFerence -10", "ZNTV:SENSe:POWer:REFerence -15"},
         "", 3},
        {"trigger", {"1,-10"}, 20.0, 0.0, none,
         "Trigger failureCRFCalCleanMeasurementManager_ZentrovaSCPI::TE_Measure_Tx_Power", 1},
        // An integrity error has no reading to give, even after the retries.
        {"integrity", {"-1,-10", "-1,-10", "-1,-10", "-1,-10", "-1,-10"}, 20.0, 0.0, none,
         "Intergrity Error. CRFCalCleanMeasurementManager_ZentrovaSCPI::TE_Measure_Tx_Power", 5},
        {"unknown then ok", {"7,-10", "0,-9.5"}, 20.0, -9.5, none, "", 2},
        {"short reply", {"0"}, 20.0, 0.0, none,
         "The tester's power reply \"0\" holds no status and power. "
         "CRFCalCleanMeasurementManager_ZentrovaSCPI::TE_Measure_Tx_Power",
         1},
        {"garbled", {"OK,-3"}, 20.0, 0.0, none,
         "The tester's power reply \"OK,-3\" holds no status and power. "
         "CRFCalCleanMeasurementManager_ZentrovaSCPI::TE_Measure_Tx_Power",
         1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Start("1.9");
        Manager().SetLevelCorrectionRange(c.range);
        Manager().TE_Set_UL_Expected_Level(0.0);
        Sent();
        ScriptPowerReplies(c.replies);
        double result = 0.0;
        EXPECT_EQ(ThrownText([&] { result = Manager().TE_Measure_Tx_Power(); }), c.error);
        if (!*c.error) EXPECT_DOUBLE_EQ(result, c.result);
        const Lines sent = Sent();
        EXPECT_EQ(static_cast<size_t>(std::count(sent.begin(), sent.end(), "ZNTV:FETCh:SENSe:POWer?")), c.readings);
        Lines levels;
        for (const std::string& s : sent)
            if (s.rfind("ZNTV:SENSe:POWer:REFerence", 0) == 0) levels.push_back(s);
        EXPECT_EQ(levels, c.levels);
    }
}

TEST_F(ZscpiMeasurement, AveragePowerVersusTimeAndAptKinds) {
    struct Case {
        const char* status;
        const char* amplitudes;
        double result;
        const char* error;
    };
    const std::string method = std::string(kClass) + "TE_Measure_Tx_Power";
    const Case cases[] = {
        {"0,0,0", "1.0,2.0,3.0", 2.0, ""},
        {"0,1,0", "1.0,2.0,3.0", -99.99, ""},
        {"0,0", "1.0,2.0,3.0", 0.0, "status \"0,0"},
        {"0,0,0", "", 0.0, "amplitudes \""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.status + std::string(" / ") + c.amplitudes);
        Start("1.9");
        emulator->SetBenchHook(nullptr);  // the dialect's scripted replies
        emulator->SetStateValue("apvt_status", c.status);
        emulator->SetStateValue("apvt_amp", c.amplitudes);
        Manager().TE_Set_Band(100, 30, true);
        Manager().TE_Set_Technology(1);
        Manager().TE_Config_Tx_Power_Meas();
        Sent();
        double result = 0.0;
        const std::string error = ThrownText([&] { result = Manager().TE_Measure_Tx_Power(); });
        if (*c.error) {
            EXPECT_NE(error.find(c.error), std::string::npos) << error;
            EXPECT_NE(error.find(method), std::string::npos) << error;
        } else {
            EXPECT_EQ(error, "");
            EXPECT_DOUBLE_EQ(result, c.result);
            EXPECT_EQ(Sent(), (Lines{"ZNTV:APVT:MEAS:INIT", "ZNTV:APVT:MEAS:STAT?", "ZNTV:APVT:SNGL:MEAS:AMP?"}));
        }
    }
    // The APT characterization kind is refused at configuration and at every attempt.
    Start("1.9");
    Manager().TE_Set_Technology(1);
    Manager().TE_Set_Band(100, 26, false);
    Sent();
    EXPECT_EQ(ThrownText([&] { Manager().TE_Config_Tx_Power_Meas(); }),
              std::string("APT Characterization measurements not implemented.  ") + kClass + "TE_Config_Tx_Power_Meas");
    EXPECT_EQ(ThrownText([&] { Manager().TE_Measure_Tx_Power(); }),
              "APT Characterization measurements not implemented.  " + method);
    EXPECT_TRUE(Sent().empty());
    // NR5G MMW measures in APVT mode from then on.
    Manager().TE_Set_Band(100, 0, true);
    Manager().TE_Set_Technology(17);
    Sent();
    Manager().TE_Config_Tx_Power_Meas();
    EXPECT_EQ(Sent(), (Lines{"ZNTV:APVT:CONF:MODE AVT", "ZNTV:APVT:SEGM:NUM 3", "ZNTV:APVT:SEGM:TYPE 10,10,10",
                             "ZNTV:APVT:SEGM:LEN 1000,1000,1000", "ZNTV:APVT:SEGM:MLEN 800,800,800",
                             "ZNTV:APVT:SEGM:OFFS 200,200,200", "ZNTV:APVT:MEAS:BW 0", "ZNTV:APVT:TRIG:TYPE 0"}));
    EXPECT_EQ(Manager().GetBandCalType(), 30);
    Manager().TE_Set_Technology(9);
    EXPECT_EQ(ThrownText([&] { Manager().TE_Config_Tx_Power_Meas(); }),
              std::string("Technology 1xEVDO not yet supported. ") + kClass + "TE_Config_Tx_Power_Meas");
}

TEST_F(ZscpiMeasurement, PortChangeRetunesTheAnalyzer) {
    ScriptPowerReplies({"0,-1", "0,-2", "0,-3"});
    Manager().TE_Set_Channel_Frequency(836.6);
    // Before the first version read the wait uses the common query.
    EXPECT_EQ(Sent(), (Lines{"ZNTV:SENSe:FREQ:CENTer 8.366e+008", "*OPC?"}));
    EXPECT_DOUBLE_EQ(Manager().TE_Measure_Tx_Power(1), -1.0);
    const Lines first = Sent();
    ASSERT_GE(first.size(), 3u);
    EXPECT_EQ(first[0], "ZNTV:SENSe:ROUTe:PORT:CLOSe (@1)");
    EXPECT_EQ(first[2], "ZNTV:SENSe:FREQ:CENTer 8.366e+008");
    EXPECT_DOUBLE_EQ(Manager().TE_Measure_Tx_Power(1), -2.0);
    EXPECT_EQ(SentStarting({"ZNTV:SENSe:ROUTe", "ZNTV:SENSe:FREQ"}), Lines{});
    EXPECT_DOUBLE_EQ(Manager().TE_Measure_Tx_Power(2), -3.0);
    EXPECT_EQ(SentStarting({"ZNTV:SENSe:ROUTe", "ZNTV:SENSe:FREQ"}),
              (Lines{"ZNTV:SENSe:ROUTe:PORT:CLOSe (@2)", "ZNTV:SENSe:FREQ:CENTer 8.366e+008"}));
}

TEST_F(ZscpiMeasurement, ChannelFrequencyHasEightSignificantDigits) {
    const std::pair<double, const char*> cases[] = {{1950.0, "1.95e+009"},
                                                    {1950.123456, "1.9501235e+009"},
                                                    {0.4, "400000"},
                                                    {28000.0, "2.8e+010"}};
    for (const auto& [mhz, text] : cases) {
        Manager().TE_Set_Channel_Frequency(mhz);
        EXPECT_EQ(Sent(), (Lines{std::string("ZNTV:SENSe:FREQ:CENTer ") + text, "*OPC?"}));
        EXPECT_EQ(emulator->StateValue("ul_center"), text);  // the tester reads three-digit exponents
        EXPECT_DOUBLE_EQ(Manager().GetChannelFrequencyMHz(), mhz);
    }
}

TEST_F(ZscpiMeasurement, DialectVersionSpellings) {
    struct Case {
        const char* version;
        std::function<void(CRFCalCleanMeasurementManager_ZentrovaSCPI&)> call;
        Lines sent;
        const char* error;
    };
    using M = CRFCalCleanMeasurementManager_ZentrovaSCPI;
    const auto level = [](M& m) { m.TE_Set_UL_Expected_Level(-10.5); };
    const auto trigger = [](M& m) { m.Set_Trigger_Level(-25.0); };
    const auto timing = [](M& m) { m.Set_List_Segment_Timing(2.0, 0.2, 0.05); };
    const auto filter = [](uint32_t t, uint32_t w) { return [t, w](M& m) { m.TE_Config_Filter_Type_Width(t, w); }; };
    const auto typeFor = [](int32_t tech, uint32_t code) {
        return [tech, code](M& m) {
            m.TE_Set_Technology(tech);
            m.Set_Filter_Type(tech, code);
        };
    };
    const auto bandwidth = [](uint32_t code) { return [code](M& m) { m.TE_Set_LTE_Power_Meas_Bandwidth(code); }; };
    const auto waveform = [](int32_t tech, bool alternate, bool modulated, bool cw) {
        return [=](M& m) { m.TE_Config_DL_Waveform(tech, alternate, modulated, cw); };
    };
    const auto freeRun = [](M& m) { m.Start_Power_List_Free_Run(); };
    const std::string source = "Components/Managers/DEVudCleanMeasurementManager_ZentrovaSCPI";
    const Case cases[] = {
        {"1.8", level, {"ZNTV:SENSe:POWer:REFerence -10.5", "ZNTV:SYSTem:OPC?"}, ""},
        {"1.79", level, {"ZNTV:SENSe:RLEVl -10.5", "ZNTV:SYSTem:OPC?"}, ""},
        {"1.8", trigger, {"ZNTV:SENSe:TRIGger:LEVel -25"}, ""},
        {"1.79", trigger, {"ZNTV:SENSe:TRIGger:LEVEl -25"}, ""},
        {"1.5",
         timing,
         {"ZNTV:SENSe:LIST:SEGMent:DURation 2", "ZNTV:SENSe:LIST:MOFFset 0.2", "ZNTV:SENSe:LIST:MDURation 0.1"},
         ""},
        {"1.49",
         timing,
         {"ZNTV:SENSe:LIST:SEGMent:DURation 2", "ZNTV:SENSe:LIST:MOFFSet 0.2", "ZNTV:SENSe:LIST:MDURation 0.1"},
         ""},
        {"1.8", filter(1, 11), {}, "ZVX SCPI Version 1.81 is required for BW_LTE_40MHz option"},
        {"1.81", filter(1, 11), {"ZNTV:SENSe:FILTer:TYPE 'BANDPASS_40MHz'"}, ""},
        {"1.49", filter(1, 7), {"ZNTV:SENSe:FILTer:TYPE BANDPASS_10MHz"}, ""},
        {"1.9", filter(2, 5), {"ZNTV:SENSe:FILTer:TYPE 'WCDMA '"}, ""},
        {"1.9", filter(5, 0), {"ZNTV:SENSe:FILTer:TYPE ''"}, ""},
        {"1.9", filter(3, 15), {}, ""},
        {"1.9", filter(1, 10), {}, "Unexpected filter width"},
        {"1.9", filter(4, 3), {}, "Can't support FILTER TDSCDMA, Please choose other FILTER"},
        {"1.9", filter(6, 15), {}, "Unexpected filter type"},
        {"1.79", typeFor(2, 0), {"ZNTV:SENSe:FILTer:TYPE 'BANDPASS_3MHz'"}, ""},
        {"1.8", typeFor(2, 0), {"ZNTV:SENSe:FILTer:TYPE 'Gaussian_500kHZ'"}, ""},
        {"1.6", typeFor(0, 0), {"ZNTV:CDMA:SENSe:FILTer:TYPE 'CDMA'"}, ""},
        {"1.4", typeFor(1, 0), {"ZNTV:SENSe:FILTer:TYPE WCDMA"}, ""},
        {"1.81", typeFor(10, 3), {"ZNTV:SENSe:FILTer:TYPE 'BANDPASS_10MHz'"}, ""},
        {"1.8", typeFor(10, 128), {}, " ZVX SCPI Version 1.81 is required for BW_LTE_40MHz option"
                                      "CRFCalCleanMeasurementManager_ZentrovaSCPI::Set_Filter_Type"},
        {"1.9", typeFor(18, 4), {}, " Unsupported bandwidth optionCRFCalCleanMeasurementManager_ZentrovaSCPI::Set_Filter_Type"},
        {"1.4", bandwidth(9), {"ZNTV:SENSe:BANDwidth 60000000"}, ""},
        {"1.4", bandwidth(0), {"ZNTV:SENSe:BANDwidth 1400000"}, ""},
        {"1.41", bandwidth(9), {}, ""},
        {"1.9", bandwidth(7), {}, "Unexpected bandwidth value"},
        {"1.79", waveform(1, true, true, false), {"ZNTV:SOURce:LIST:SEGMent:WAVEform WCDMA_R99_CPICH", "ZNTV:SYSTem:OPC?"}, ""},
        {"1.5", waveform(1, true, true, false), {"ZNTV:SOURce:LIST:SEGMent:WAVEform WCDMA_R99", "ZNTV:SYSTem:OPC?"}, ""},
        {"1.8", waveform(1, false, true, false), {"ZNTV:WCDMa:SOURce:LIST:SEGMent:WAVEform 'WCDMA_R99'", "ZNTV:SYSTem:OPC?"}, ""},
        {"1.8", waveform(2, false, true, false), {"ZNTV:GSM:SOURce:LIST:SEGMent:WAVEform 'GMSK'", "ZNTV:SYSTem:OPC?"}, ""},
        {"1.8", waveform(18, false, true, true), {"ZNTV:SOURce:LIST:SEGMent:WAVEform 'CW'", "ZNTV:SYSTem:OPC?"}, ""},
        {"1.8", waveform(18, false, true, false), {},
         "Technology NR5G SUB6 not yet supported. CRFCalCleanMeasurementManager_ZentrovaSCPI::TE_Config_DL_Waveform"},
        {"1.8", freeRun,
         {"ZNTV:SENSe:TRIGger:TYPE FREE", "ZNTV:SENSe:TRIGger:MODE RISING", "ZNTV:SENSe:TRIGger:LEVel -35",
          "ZNTV:SENSe:TRIGger:OFFSet 0", "ZNTV:INIT:POWer:LIST"},
         ""},
        {"1.9", freeRun,
         {"ZNTV:SENSe:TRIGger:TYPE FREE", "ZNTV:SENSe:TRIGger:MODE RISING", "ZNTV:SENSe:TRIGger:LEVel -35",
          "ZNTV:SENSe:TRIGger:OFFSet 0", "ZNTV:POWer:LIST:INITiate"},
         ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.version) + " " + (c.sent.empty() ? c.error : c.sent.front()));
        Start(c.version);
        Sent();
        const auto [error, file] = Thrown([&] { c.call(Manager()); });
        EXPECT_EQ(error, c.error);
        if (*c.error && std::string(c.error).find("::") == std::string::npos) EXPECT_EQ(file, source);
        Lines sent = Sent();
        // The version query of the first gate, where it comes.
        sent.erase(std::remove(sent.begin(), sent.end(), "ZNTV:SYSTem:VERSion?"), sent.end());
        EXPECT_EQ(sent, c.sent);
    }
    // The filter template keeps its trailing blank on the wire.
    Start("1.9");
    Manager().TE_Config_Filter_Type_Width(2, 5);
    Sent();
    const Lines messages = emulator->MessageLog();
    EXPECT_NE(std::find(messages.begin(), messages.end(), "ZNTV:SENSe:FILTer:TYPE 'WCDMA ' "), messages.end());
}

TEST_F(ZscpiMeasurement, PowerListPollRelevelsWithItsOwnTimeout) {
    platform::ManualClock clock;
    platform::ScopedClock scoped(clock);
    // Status 2 on every fetch: four re-levels, each restarting the list.
    emulator->SetBenchHook([&](const std::string& c, std::optional<std::string>& reply) {
        if (c == "ZNTV:SENSe:POWer:LIST:STATus?") reply = "1";
        else if (c == "ZNTV:FETCh:SENSe:POWer:LIST?") reply = "2,1.0,2,1.0";
        else return false;
        return true;
    });
    std::vector<std::string> results;
    EXPECT_EQ(Manager().TE_Perform_Measurements(results, -10.0, 2), 2);
    ASSERT_EQ(results.size(), 4u);
    EXPECT_EQ(results[0], "2");
    EXPECT_EQ(SentStarting({"ZNTV:SENSe:LIST:SEGMent:RLEVel", "ZNTV:POWer:LIST:INITiate"}),
              (Lines{"ZNTV:SENSe:LIST:SEGMent:RLEVel -5,-5", "ZNTV:POWer:LIST:INITiate",
                     "ZNTV:SENSe:LIST:SEGMent:RLEVel 0,0", "ZNTV:POWer:LIST:INITiate",
                     "ZNTV:SENSe:LIST:SEGMent:RLEVel 5,5", "ZNTV:POWer:LIST:INITiate",
                     "ZNTV:SENSe:LIST:SEGMent:RLEVel 10,10", "ZNTV:POWer:LIST:INITiate"}));

    // Busy for 9990 ms in every poll: each poll has its own 10000 ms.
    int busy = 0;
    std::string status = "3";
    emulator->SetBenchHook([&](const std::string& c, std::optional<std::string>& reply) {
        if (c == "ZNTV:SENSe:POWer:LIST:STATus?") {
            reply = busy++ % 1000 < 999 ? "0" : "1";
        } else if (c == "ZNTV:FETCh:SENSe:POWer:LIST?") {
            reply = status + ",-50";
        } else {
            return false;
        }
        return true;
    });
    EXPECT_EQ(Manager().TE_Perform_Measurements(results, -10.0, 1), 3);
    EXPECT_EQ(busy, 4 * 1000);
    Sent();
    // A poll that never completes fails after 10000 ms; an empty one at once.
    emulator->SetBenchHook([&](const std::string& c, std::optional<std::string>& reply) {
        if (c != "ZNTV:SENSe:POWer:LIST:STATus?") return false;
        reply = status;
        return true;
    });
    status = "0";
    const int64_t before = clock.NowMs();
    EXPECT_EQ(ThrownText([&] { Manager().TE_Perform_Measurements(results, -10.0, 1); }),
              std::string("Measurement did not complete. in the allowed timeout of 10000 ms. ") + kClass +
                  "TE_Perform_Measurements");
    EXPECT_EQ(clock.NowMs() - before, 10000);
    status = "";
    EXPECT_EQ(ThrownText([&] { Manager().TE_Perform_Measurements(results, -10.0, 1); }),
              "Received no response to query for measurement status.");
}

TEST_F(ZscpiMeasurement, WaitForListMeasurement) {
    platform::ManualClock clock;
    platform::ScopedClock scoped(clock);
    struct Case {
        std::vector<std::string> replies;  // the last one repeats
        int32_t timeout;
        size_t queries;
        int64_t waited;
        const char* error;
    };
    const std::string timedOut = std::string("Measurement did not complete. in the allowed timeout of ");
    const Case cases[] = {
        {{"1"}, 500, 1, 0, ""},
        {{"0", "1"}, 500, 2, 10, ""},
        {{"0"}, -7, 100, 1000, "1000"},
        {{"0"}, 50, 5, 50, "50"},
        {{"10"}, 500, 50, 500, "500"},  // "10" holds a "0": still running
        {{"0", ""}, 500, 2, 10, "Received no response to query for measurement status."},
    };
    for (const Case& c : cases) {
        size_t asked = 0;
        emulator->SetBenchHook([&](const std::string& cmd, std::optional<std::string>& reply) {
            if (cmd != "ZNTV:SENSe:GSM:LIST:STATus?") return false;
            reply = c.replies[std::min(asked++, c.replies.size() - 1)];
            return true;
        });
        Sent();
        const int64_t before = clock.NowMs();
        const std::string error = ThrownText([&] { Manager().Wait_For_Meas_To_Complete(c.timeout, "GSM"); });
        if (std::string(c.error).find("Received") == 0)
            EXPECT_EQ(error, c.error);
        else if (*c.error)
            EXPECT_EQ(error, timedOut + c.error + " ms. " + kClass + "Wait_For_Meas_To_Complete");
        else
            EXPECT_EQ(error, "");
        EXPECT_EQ(asked, c.queries);
        EXPECT_EQ(clock.NowMs() - before, c.waited);
        const Lines sent = Sent();
        ASSERT_FALSE(sent.empty());
        EXPECT_EQ(sent.front(), "*CLS");
    }
}

}  // namespace
