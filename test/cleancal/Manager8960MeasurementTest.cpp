// The 8960 measurement manager's measurements against the emulated 8960
// with scripted replies: Tx power with re-levelling, ACLR, ORFS, the Tx
// step sweep, the fast-device-tune RxTx sweep, the calibration sweeps and
// the GSM step sweeps, checked against the tester's command log.
#include "Manager8960TestSupport.h"

namespace manager8960_test {
namespace {

TEST_F(Manager8960Fixture, TxPowerNormalOnTheFirstFetch) {
    Configure(1, 1);
    Set("fetch_WCPOWER", "0,-12.34");
    EXPECT_DOUBLE_EQ(M().TE_Measure_Tx_Power(), -12.34);
    EXPECT_EQ(Sent(), (Lines{"*CLS", "INITIATE:WCPOWER", "*OPC?", "*CLS", "INITiate:DONE?", "FETCH:WCPOWER?",
                             "INITIATE:WCPOWER:OFF"}));
}

struct RelevelCase {
    const char* reply;
    Lines levels;  // the expected levels sent after the first
    std::string statusText;
};

TEST_F(Manager8960Fixture, TxPowerRelevelsNineDbAndGivesUpAfterFourAttempts) {
    const RelevelCase cases[] = {
        {"5,0", {"RFANALYZER:MANUAL:POWER:SELECTED -1", "RFANALYZER:MANUAL:POWER:SELECTED 8",
                 "RFANALYZER:MANUAL:POWER:SELECTED 17", "RFANALYZER:MANUAL:POWER:SELECTED 26"},
         "5: Over Range"},
        {"6,0", {"RFANALYZER:MANUAL:POWER:SELECTED -19", "RFANALYZER:MANUAL:POWER:SELECTED -28",
                 "RFANALYZER:MANUAL:POWER:SELECTED -37", "RFANALYZER:MANUAL:POWER:SELECTED -46"},
         "6: Under Range"},
        {"3,0", {}, "3: Hardware Not Installed"},
    };
    for (const RelevelCase& c : cases) {
        Configure(1, 1);
        M().TE_Set_UL_Expected_Level(-10.0);
        Set("fetch_WCPOWER", c.reply);
        Sent();
        EXPECT_EQ(ThrownText([&] { M().TE_Measure_Tx_Power(); }),
                  "Tx Power measurement status is something other than normal termination. It is " + c.statusText +
                      ". Retried the measurement 4 times. " + kClass + "TE_Measure_Tx_Power");
        const Lines sent = Sent();
        Lines levels;
        for (const std::string& s : sent)
            if (s.rfind("RFANALYZER:MANUAL:POWER:SELECTED", 0) == 0) levels.push_back(s);
        EXPECT_EQ(levels, c.levels) << c.reply;
        EXPECT_EQ(std::count(sent.begin(), sent.end(), "FETCH:WCPOWER?"), 4);
        EXPECT_EQ(sent.back(), "INITIATE:WCPOWER:OFF");
    }
}

TEST_F(Manager8960Fixture, TxPowerLoneStatusFailsWithoutSwitchingOff) {
    Configure(1, 1);
    Set("fetch_WCPOWER", "0");
    EXPECT_EQ(ThrownText([&] { M().TE_Measure_Tx_Power(); }),
              std::string("Tx Power measurement response from equipment must have 2 elements, it only has 1 "
                          "elements. ") +
                  kClass + "TE_Measure_Tx_Power");
    EXPECT_EQ(Sent().back(), "FETCH:WCPOWER?");
    // A non-number reads as 0: a normal reading of 0 dBm.
    Set("fetch_WCPOWER", "x,abc");
    EXPECT_DOUBLE_EQ(M().TE_Measure_Tx_Power(), 0.0);
}

struct MnemonicCase {
    int32_t technology, personality, rfMode, modulation;
    const char* name;
};

TEST_F(Manager8960Fixture, TxPowerMeasurementByPersonalityWithTheCwExceptions) {
    const MnemonicCase cases[] = {
        {0, 0, 9, 81, "CPOWER"},   {0, 1, 23, 81, "ATXPower"}, {1, 0, 9, 21, "ATXPower"},
        {1, 1, 9, 21, "WCPOWER"},  {10, 10, 35, 81, "WCPOWER"}, {11, 11, 90, 81, "TCPOWER"},
    };
    for (const MnemonicCase& c : cases) {
        Configure(c.technology, c.personality, 100, c.rfMode);
        link.SetModulation(c.modulation);
        Set(std::string("fetch_") + c.name, "0,1.5");
        EXPECT_DOUBLE_EQ(M().TE_Measure_Tx_Power(), 1.5) << c.name;
        EXPECT_EQ(Sent().back(), std::string("INITIATE:") + c.name + ":OFF");
    }
    Configure(1, 2);
    EXPECT_EQ(ThrownText([&] { M().TE_Config_Tx_Power_Meas(); }),
              std::string("Technology GSM not yet supported. ") + kClass + "TE_Config_Tx_Power_Meas");
    Configure(11, 11);
    M().TE_Config_Tx_Power_Meas();
    EXPECT_EQ(Sent(), (Lines{"SETUP:TCPOWER:COUNT:STATE OFF", "*OPC?", "SETUP:TCPOWER:CONTINUOUS OFF", "*OPC?",
                             "SETUP:TCPOWER:FILTER:RRC ON", "*OPC?", "SETUP:TCPOWER:TRIGGER:SOURCE IMM", "*OPC?",
                             "SETUP:TCPOWER:SPECial 8", "*OPC?"}));
}

struct AclrCase {
    int32_t technology;
    const char* var;
    const char* reply;
    Lines commands;
    TE_ACLR_Results expected;
};

TEST_F(Manager8960Fixture, AclrByTechnologyReadsItsReplyLayout) {
    TE_ACLR_Results untouched;
    untouched.aclrMinus2 = 1;
    untouched.aclrMinus1 = 2;
    untouched.aclrPlus1 = 3;
    untouched.aclrPlus2 = 4;
    auto result = [&](double m2, double m1, double p1, double p2) {
        TE_ACLR_Results r = untouched;
        r.aclrMinus2 = m2, r.aclrMinus1 = m1, r.aclrPlus1 = p1, r.aclrPlus2 = p2;
        return r;
    };
    const AclrCase cases[] = {
        {1, "aclr_wcdma", "-40.5,-41.5,-50.5,-51.5",
         {"*CLS", "SETup:WACLEAKAGE:COUNt 10", "SETUP:WACLEAKAGE:CONTINUOUS OFF", "INIT:WACL", "*CLS",
          "INITiate:DONE?", "FETCH:WACLEAKAGE:AVERAGE:ALL?", "FETCh:WACLeakage:INTegrity?", "INIT:WACL:OFF"},
         result(-50.5, -40.5, -41.5, -51.5)},
        {1, "aclr_wcdma", "-40.5,-41.5", {}, result(1, -40.5, -41.5, 4)},
        {0, "aclr_cdma", "0,9,-40,-41,-50,-51",
         {"*CLS", "SETUP:CTXSPURIOUS:COUNT:STATE ON", "SETUP:CTXSPURIOUS:COUNT 10", "SETUP:CTXSPURIOUS:CONTINUOUS OFF",
          "SETUP:CTXSPURIOUS:TIMEOUT:STIME 10", "INITIATE:CTXSPURIOUS", "*CLS", "INITiate:DONE?", "FETCH:CTXSPURIOUS?",
          "INITIATE:CTXSPURIOUS:OFF"},
         result(-50, -40, -41, -51)},
        {11, "aclr_tdscdma", "0,1,2,3,4,5,-40,-41,-50,-51", {}, result(-50, -40, -41, -51)},
    };
    for (const AclrCase& c : cases) {
        Configure(c.technology, c.technology);
        Set(c.var, c.reply);
        TE_ACLR_Results r = untouched;
        r.eutraValid = 1;
        M().TE_Measure_ACLR(10, r);
        const Lines sent = Sent();
        if (!c.commands.empty()) EXPECT_EQ(sent, c.commands) << c.reply;
        EXPECT_EQ(r.eutraValid, 0);
        EXPECT_EQ(std::vector<double>({r.aclrMinus2, r.aclrMinus1, r.aclrPlus1, r.aclrPlus2}),
                  std::vector<double>({c.expected.aclrMinus2, c.expected.aclrMinus1, c.expected.aclrPlus1,
                                       c.expected.aclrPlus2}))
            << c.reply;
    }
    Configure(10, 10);
    TE_ACLR_Results r;
    EXPECT_EQ(ThrownText([&] { M().TE_Measure_ACLR(1, r); }),
              std::string("Technology LTE not supported. ") + kClass + "TE_Measure_ACLR");
    EXPECT_EQ(Sent(), (Lines{"*CLS"}));
    Configure(1, 1);
    TE_Power_ACLR_Params params;
    params.technology = 1;
    params.bandwidthType = 3;
    EXPECT_EQ(ThrownText([&] { M().TE_Measure_Power_ACLR(params, r); }),
              std::string("Technology WCDMA DC-HSUPA not yet supported. ") + kClass + "TE_Measure_Power_ACLR");
    EXPECT_TRUE(Sent().empty());
    // WCDMA: power, then ACLR at the measured power plus the margin.
    params.bandwidthType = 0;
    params.expectedLevel = 10;
    params.levelMargin = 2.5;
    params.aclrAverages = 4;
    Set("fetch_WCPOWER", "0,7.25");
    EXPECT_DOUBLE_EQ(M().TE_Measure_Power_ACLR(params, r), 7.25);
    const Lines levels = SentStarting({"RFANALYZER:MANUAL:POWER:SELECTED", "SETup:WACLEAKAGE:COUNt"});
    EXPECT_EQ(levels, (Lines{"RFANALYZER:MANUAL:POWER:SELECTED 12.5", "RFANALYZER:MANUAL:POWER:SELECTED 9.75",
                             "SETup:WACLEAKAGE:COUNt 4"}));
    EXPECT_DOUBLE_EQ(M().GetExpectedLevel(), 9.75);
    // LTE with bandwidth type 3 passes the DC-HSUPA check and then fails in
    // ACLR, which LTE does not have on the 8960.
    Configure(10, 10);
    params.technology = 10;
    params.bandwidthType = 3;
    Set("fetch_WCPOWER", "0,1");
    EXPECT_EQ(ThrownText([&] { M().TE_Measure_Power_ACLR(params, r); }),
              std::string("Technology LTE not supported. ") + kClass + "TE_Measure_ACLR");
}

TEST_F(Manager8960Fixture, OrfsSetUpLimitsAndReadOut) {
    Configure(2, 2);
    for (const auto& [samples, offsets] : std::vector<std::pair<int32_t, size_t>>{{0, 3}, {1000, 3}, {10, 0}, {10, 23}}) {
        TE_ORFS_Config config;
        config.samples = samples;
        config.offsetsKHz.assign(offsets, 200.0);
        EXPECT_NE(ThrownText([&] { M().TE_Config_ORFS(config); }), "") << samples << " " << offsets;
    }
    EXPECT_TRUE(Sent().empty());
    TE_ORFS_Config config;
    config.samples = 999;
    config.offsetsKHz.assign(22, 200.0);
    M().TE_Config_ORFS(config);
    EXPECT_DOUBLE_EQ(M().GetMeasTimeoutMs(), 10494.5);
    config.samples = 100;
    config.offsetsKHz = {200, 250, -400};
    Sent();
    M().TE_Config_ORFS(config);
    const Lines sent = Sent();
    EXPECT_EQ(Lines(sent.end() - 5, sent.end()),
              (Lines{"SETup:ORFSpectrum:TIMeout 5550MS", "SET:ORFS:MOD:COUN:SNUM 100",
                     "SETup:ORFSpectrum:MODulation:FREQuency 200KHZ,250KHZ,-400KHZ", "SET:ORFS:SWIT:COUN:SNUM 1",
                     "SET:ORFS:SWIT:FREQ:ALL OFF"}));
    M().TE_Measure_ORFS();
    EXPECT_EQ(Sent(), (Lines{"*CLS", "INIT:ORFS", "*CLS", "INITiate:DONE?", "INIT:ORFS:OFF"}));
    Set("orfs", "0,-60.1,-65.2");
    int32_t expected = 2;
    std::vector<double> results{9.0};
    M().TE_Get_ORFS(expected, results);
    EXPECT_EQ(results, (std::vector<double>{-60.1, -65.2}));
    expected = 3;
    Set("orfs_integrity", "1");
    EXPECT_EQ(ThrownText([&] { M().TE_Get_ORFS(expected, results); }),
              std::string("The measurement does not have enough results. Measurement indicator 1 = No Result "
                          "Available. Number of measurements expected is 3. Number of measurements available is 2. ") +
                  kClass + "TE_Get_ORFS");
}

struct TxSweepCase {
    int32_t steps;
    double levelStep;
    double durationMs;
    Lines expected;
};

TEST_F(Manager8960Fixture, TxSweepSetUpClampsStepsAndLevelStep) {
    const TxSweepCase cases[] = {
        {25, 1.5, 20, {"SET:WTDP:STEP:TIME MS20", "SET:WTDP:STEP:COUN 25", "SET:WTDP:STEP -1.5",
                       "SETUP:WTDP:TIMEOUT:STIME 5500 MS"}},
        {0, 3.0, 40, {"SET:WTDP:STEP:TIME MS40", "SET:WTDP:STEP:COUN 1", "SET:WTDP:STEP -3",
                      "SETUP:WTDP:TIMEOUT:STIME 5040 MS"}},
        {150, 0.0, 80, {"SET:WTDP:STEP:TIME MS80", "SET:WTDP:STEP:COUN 99", "SET:WTDP:STEP -0.01",
                        "SETUP:WTDP:TIMEOUT:STIME 12920 MS"}},
        {2, 120.0, 30, {"SET:WTDP:STEP:TIME", "SET:WTDP:STEP:COUN 2", "SET:WTDP:STEP -90",
                        "SETUP:WTDP:TIMEOUT:STIME 5060 MS"}},
    };
    Configure(1, 1);
    for (const TxSweepCase& c : cases) {
        TE_Tx_Sweep_Cfg config;
        config.stepCount = c.steps;
        config.levelStep = c.levelStep;
        config.stepDurationMs = c.durationMs;
        M().TE_Config_Tx_Sweep(config);
        EXPECT_EQ(Sent(), c.expected) << c.steps;
    }
    // The empty step time is still sent, ending in the blank.
    TE_Tx_Sweep_Cfg config;
    config.stepDurationMs = 30;
    M().TE_Config_Tx_Sweep(config);
    EXPECT_EQ(Sent().front(), "SET:WTDP:STEP:TIME");
    const Lines messages = emulator->MessageLog();
    EXPECT_NE(std::find(messages.begin(), messages.end(), "SET:WTDP:STEP:TIME "), messages.end());
    Configure(0, 0);
    M().TE_Start_Tx_Sweep();
    EXPECT_EQ(Sent(), (Lines{"INIT:CTDP"}));
    Configure(2, 2);
    EXPECT_EQ(ThrownText([&] { M().TE_Start_Tx_Sweep(); }),
              std::string("Technology GSM not yet supported. ") + kClass + "TE_Start_Tx_Sweep");
}

TEST_F(Manager8960Fixture, TxSweepResultsEndAtTheMarkTheLimitOrSeventyDbDown) {
    Configure(1, 1);
    Set("expected", "-5");
    Set("count_WTDP", "5");
    Set("steps_WTDP", "0,-10.0,-11.0,9.91E37,-12.0");
    std::vector<double> results{1.0};
    M().TE_Get_Tx_Sweep_Results(results);
    EXPECT_EQ(results, (std::vector<double>{-10.26, -11.26}));
    EXPECT_EQ(Sent(), (Lines{"RFANALYZER:MANUAL:POWER:SELECTED?", "FETCH:WTDP:COUNT:STEP?", "FETC:WTDP?",
                             "INITIATE:WTDP:OFF"}));
    // Seventy dB below the start level, or below the level limit (0.7 - 73).
    Configure(0, 0);
    Set("count_CTDP", "9");
    Set("steps_CTDP", "0,-10,-75.5,-20");
    M().TE_Get_Tx_Sweep_Results(results);
    EXPECT_EQ(results, (std::vector<double>{-10.0}));
    Set("expected", "-20");
    Set("steps_CTDP", "0,-60,-72.5,-20");
    M().TE_Get_Tx_Sweep_Results(results);
    EXPECT_EQ(results, (std::vector<double>{-60.0}));
    // Count limits the items read.
    Set("count_CTDP", "1");
    Set("steps_CTDP", "0,-10,-11");
    M().TE_Get_Tx_Sweep_Results(results);
    EXPECT_EQ(results, (std::vector<double>{-10.0}));
}

// Ten WCDMA band I channels, 25 apart from 9612, with two level steps.
CTE_RxTx_Vs_Freq_Cfg_Params RxTxConfig(size_t channels) {
    CTE_RxTx_Vs_Freq_Cfg_Params c;
    c.Step_Length_ms = 20;
    for (size_t i = 0; i < channels; ++i) {
        c.Channel_List.push_back(9612 + static_cast<int32_t>(i) * 5);
        c.DL_Offset_List.push_back(0);
    }
    c.UL_Level_List = {0.0, -10.5};
    c.DL_Level_List = {-60.0, -70.0};
    return c;
}

std::string SentGains(const Lines& sent) {
    for (const std::string& s : sent)
        if (s.rfind("SYSTem:CORRection:GAIN ", 0) == 0) return s;
    return "";
}

TEST_F(Manager8960Fixture, RxTxSetUpRefusesBeforeSendingAndLoadsDecimatedLosses) {
    Configure(1, 1);
    WcdmaApplication();
    for (const auto& [step, channels] : std::vector<std::pair<double, size_t>>{{15, 3}, {20, 0}, {10, 21}}) {
        CTE_RxTx_Vs_Freq_Cfg_Params c = RxTxConfig(channels);
        c.Step_Length_ms = step;
        EXPECT_NE(ThrownText([&] { M().TE_Config_RxTx_Vs_Freq(c); }), "") << step << " " << channels;
    }
    EXPECT_TRUE(Sent().empty());

    CTE_RxTx_Vs_Freq_Cfg_Params c = RxTxConfig(2);
    ASSERT_EQ(ThrownText([&] { M().TE_Config_RxTx_Vs_Freq(c); }), "");
    const Lines sent = Sent();
    const Lines tail(std::find(sent.begin(), sent.end(), "INITiate:CFDTune:OFF"), sent.end());
    EXPECT_EQ(tail, (Lines{"INITiate:CFDTune:OFF", "SETup:CFDTune:POWer:STEP:LENGth MS20",
                           "SETup:CFDTune:POWer:STEP:COUNt 2", "SETup:CFDTune:FREQuency:STEP:COUNt 2",
                           "SETup:CFDTune:MS:TX:POWer:STEP 0,-10.5", "SETup:CFDTune:MS:RX:POWer:STEP -60,-70",
                           "SETup:CFDTune:MS:TX:POWer:STEP:STARt 0", "SETup:CFDTune:MS:RX:POWer:STEP:STARt 0",
                           "SETup:CFDTune:MS:TX:FREQuency:STEP 1922.4MHz,1923.4MHz",
                           "SETup:CFDTune:MS:RX:FREQuency:STEP 2112.4MHz,2113.4MHz",
                           "SETup:CFDTune:MS:TX:FREQuency:STEP:STARt 0", "SETup:CFDTune:MS:RX:FREQuency:STEP:STARt 0",
                           "SETup:CFDTune:TIMeout:STIMe 5080MS"}));
    // Uplink and downlink alternate; gains are the negated losses, 0.001 dB.
    EXPECT_EQ(SentGains(sent), "SYSTem:CORRection:GAIN -0.516,-1.251,-0.523,-1.257");
    EXPECT_DOUBLE_EQ(M().GetExpectedLevel(), 0.0);

    // Fifteen channels: every pick of a 1.5 step, ten of them.
    c = RxTxConfig(15);
    M().TE_Config_RxTx_Vs_Freq(c);
    for (const std::string& s : Sent())
        if (s.rfind("SYSTem:CORRection:SFREQuency ", 0) == 0)
            EXPECT_EQ(std::count(s.begin(), s.end(), ','), 19) << s;
    // A WCDMA set-up with a downlink offset on its first channel switches
    // the downlink modulation off; the offset replaces the frequency.
    c = RxTxConfig(1);
    c.DL_Offset_List[0] = 2500;
    M().TE_Config_RxTx_Vs_Freq(c);
    const Lines offset = Sent();
    EXPECT_NE(std::find(offset.begin(), offset.end(), "SETup:CFDTune:MS:RX:FREQuency:STEP 2114.4MHz"), offset.end());
    EXPECT_EQ(offset.back(), "*OPC?");
    EXPECT_EQ(offset[offset.size() - 2], "SETup:CFDTune:MS:RX:MODulation:STATe 0");
}

TEST_F(Manager8960Fixture, RxTxResultsPerFrequencyAndTheirRefusals) {
    Configure(1, 1);
    Set("cfdt_steps", "3");
    Set("cfdt", "0,2,3,6,-1,-2,-3,-4,-5,-6");
    int32_t expected = 2;
    std::vector<std::vector<double>> results;
    M().TE_Get_Cal_RxTx_Vs_Freq_Results(expected, results, 0);
    EXPECT_EQ(results, (std::vector<std::vector<double>>{{-1.26, -2.26, -3.26}, {-4.26, -5.26, -6.26}}));
    EXPECT_EQ(Sent(), (Lines{"FETCh:CFDTune?", "SETup:CFDTune:POWer:STEP:COUNt?", "INITiate:CFDTune:OFF"}));

    Set("cfdt", "30,2,3,6,-1,-2,-3,-4,-5,-6");
    EXPECT_EQ(ThrownText([&] { M().TE_Get_Cal_RxTx_Vs_Freq_Results(expected, results, 0); }),
              " Measurement indicator 30 = Trigger Missed. ");
    EXPECT_EQ(Sent().back(), "FETCh:CFDTune?");
    Set("cfdt", "2,2,3,5,-1,-2,-3,-4,-5");
    EXPECT_EQ(ThrownText([&] { M().TE_Get_RxTx_Vs_Freq_Results(expected, results); }),
              std::string("The measurement does not have enough results.  Measurement indicator 2 = Measurement "
                          "Timeout.  Number of measurements expected is 6. Number of measurements available is 5. ") +
                  kClass + "TE_Get_RxTx_Vs_Freq_Results");
    Set("cfdt", "0,3,2,6,-1,-2,-3,-4,-5,-6");
    EXPECT_EQ(ThrownText([&] { M().TE_Get_RxTx_Vs_Freq_Results(expected, results); }),
              std::string("Number of expected and actual measured frequencies differs. There are 2 and 3 "
                          "respectively. ") +
                  kClass + "TE_Get_RxTx_Vs_Freq_Results");
    Set("cfdt", "");
    EXPECT_EQ(ThrownText([&] { M().TE_Get_RxTx_Vs_Freq_Results(expected, results); }),
              "No results returned for FDTune Fetch");
}

std::vector<TE_Segment> LinSegments(size_t count, double durationMs, double levelStep) {
    std::vector<TE_Segment> out(count);
    for (TE_Segment& s : out) {
        s.channel = 9750;
        s.rfMode = 9;
        s.segmentLengthMs = durationMs;
        s.expectedUlPowerDbm = 10.0;
        s.levelStepDb = levelStep;
        s.dlLevelDbm = -70.0;
    }
    return out;
}

TEST_F(Manager8960Fixture, LinearizerSweepSetUpCountsTimesAndSteps) {
    Configure(1, 1);
    std::vector<TE_Segment> segments = LinSegments(1, 20, 1.0);
    int32_t start = 0;
    double offset = 0;
    M().TE_Config_Cal_Lin_Sweep(segments, start, offset);
    EXPECT_EQ(link.Take(), (Lines{"MOD 23"}));
    EXPECT_EQ(Sent(), (Lines{"*CLS", "RFANalyzer:CONTrol:MEASurement:FREQuency:AUTO OFF",
                             "CALL:CELL:RFGENERATOR:FREQUENCY 2140MHz", "*OPC?",
                             "RFANalyzer:MANual:MEASurement:MFREQuency 1950MHz", "*OPC?", "SYSTem:CORRection:GAIN",
                             "SYSTem:CORRection:SFRequency", "SYSTem:CORRection:STATe OFF",
                             "SYSTem:CORRection:SFREQuency 1950MHz", "*OPC?", "SYSTem:CORRection:GAIN -0.7", "*OPC?",
                             "SYSTem:CORRection:STATe ON", "*OPC?", "RFAN:CONT:POW:AUTO OFF",
                             "RFANALYZER:MANUAL:POWER:SELECTED 10", "*OPC?", "SETUP:WTDP:STEP:TIME MS20",
                             "SETUP:WTDP:STEP:COUN 0", "SETUP:WTDP:TIMEOUT:STIME 5020 MS", "SETUP:WTDP:STEP:LEVEL -1 DB"}));
    for (const auto& [step, sent] : std::vector<std::pair<double, std::string>>{
             {0, "-0.2"}, {0.005, "-0.2"}, {0.5, "-0.5"}, {120, "-90"}, {-3, "-3"}}) {
        segments = LinSegments(150, 20.5, step);
        M().TE_Config_Cal_Lin_Sweep(segments, start, offset);
        const Lines s = SentStarting({"SETUP:WTDP:"});
        EXPECT_EQ(s, (Lines{"SETUP:WTDP:STEP:TIME", "SETUP:WTDP:STEP:COUN 99", "SETUP:WTDP:TIMEOUT:STIME 7050 MS",
                            "SETUP:WTDP:STEP:LEVEL " + sent + " DB"}))
            << step;
    }
    segments.clear();
    EXPECT_EQ(ThrownText([&] { M().TE_Config_Cal_Lin_Sweep(segments, start, offset); }),
              std::string("Test Equipment Parameters are empty. Make sure all parameters are populated correctly.") +
                  kClass + "TE_Config_Cal_Lin_Sweep");
    segments = LinSegments(2, 20, 1);
    start = 2;
    EXPECT_EQ(ThrownText([&] { M().TE_Config_Cal_Lin_Sweep(segments, start, offset); }),
              std::string("Start segment 2 lies outside the 2 segments. ") + kClass + "TE_Config_Cal_Lin_Sweep");
    EXPECT_TRUE(Sent().empty());
}

TEST_F(Manager8960Fixture, LinearizerResultsEndAtTheMarkAndRefuseShortReplies) {
    Configure(1, 1);
    Set("count_WTDP", "3");
    Set("steps_WTDP", "+0,-10.0,9.91E37,-12.0");
    std::vector<double> results;
    M().TE_Get_Cal_Lin_Sweep_Results(results);
    EXPECT_EQ(results, (std::vector<double>{-10.26}));
    Set("steps_WTDP", "+1,-10.0,-11,-12");
    M().TE_Get_Cal_Lin_Sweep_Results(results);
    EXPECT_EQ(results, (std::vector<double>{-10.26, -11.26, -12.26}));
    EXPECT_EQ(Sent().back(), "INITIATE:WTDP:OFF");
    Set("steps_WTDP", "+0,-10.0");
    EXPECT_EQ(ThrownText([&] { M().TE_Get_Cal_Lin_Sweep_Results(results); }),
              std::string("The step measurement returned 1 results, while 3 steps were counted. ") + kClass +
                  "TE_Get_Cal_Lin_Sweep_Results");
    EXPECT_EQ(Sent().back(), "INITIATE:WTDP:OFF");
}

TEST_F(Manager8960Fixture, TxRxCalibrationSweepBecomesTheFastDeviceTune) {
    Configure(1, 1);
    WcdmaApplication();
    std::vector<TE_Segment> segments = LinSegments(6, 20, 0);
    for (size_t i = 0; i < 6; ++i) {
        // One channel in two groups (1920 MHz, 0.5 dB uplink loss).
        segments[i].channel = 9600;
        segments[i].channel2 = i < 3 ? 0 : 1;
        segments[i].expectedUlPowerDbm = 10.0 - static_cast<double>(i % 3);
        segments[i].dlLevelDbm = -60.0 - static_cast<double>(i % 3);
    }
    int32_t start = 0;
    double offset = 0;
    ASSERT_EQ(ThrownText([&] { M().TE_Config_Cal_TxRx_Sweep(segments, start, offset, 1, 0, 0); }), "");
    Lines lists = SentStarting({"SETup:CFDTune:MS:TX:POWer:STEP ", "SETup:CFDTune:MS:RX:POWer:STEP ",
                                "SETup:CFDTune:FREQuency:STEP:COUNt"});
    EXPECT_EQ(lists, (Lines{"SETup:CFDTune:FREQuency:STEP:COUNt 2", "SETup:CFDTune:MS:TX:POWer:STEP 10,9,8",
                            "SETup:CFDTune:MS:RX:POWer:STEP -60,-61,-62"}));
    ASSERT_EQ(ThrownText([&] { M().TE_Config_Cal_TxRx_Sweep(segments, start, offset, 4, 0, 0); }), "");
    lists = SentStarting({"SETup:CFDTune:MS:TX:POWer:STEP ", "SETup:CFDTune:MS:RX:POWer:STEP "});
    // Three trailing steps at |loss| - 70 of the first channel's uplink.
    EXPECT_EQ(lists, (Lines{"SETup:CFDTune:MS:TX:POWer:STEP 10,9,8,-69.5,-69.5,-69.5",
                            "SETup:CFDTune:MS:RX:POWer:STEP -60,-61,-62,-62,-62,-62"}));
    // A group change on the same channel opens a frequency step; two RF
    // modes are reported as a multi-band sweep.
    segments = LinSegments(4, 20, 0);
    segments[2].channel2 = 1;
    segments[3].rfMode = 10;
    segments[3].channel2 = 2;
    ASSERT_EQ(ThrownText([&] { M().TE_Config_Cal_TxRx_Sweep(segments, start, offset, 1, 0, 1); }), "");
    lists = SentStarting({"SETup:CFDTune:MS:TX:FREQuency:STEP ", "SETup:CFDTune:MS:TX:POWer:STEP "});
    EXPECT_EQ(lists, (Lines{"SETup:CFDTune:MS:TX:POWer:STEP 10,10",
                            "SETup:CFDTune:MS:TX:FREQuency:STEP 1950MHz,1950MHz,1950MHz"}));
    EXPECT_EQ(errors, (Lines{"Multi-band sweeps not supported on Agilent 8960\n"}));
}

TEST_F(Manager8960Fixture, GsmStepSweepListsAndPolarRead) {
    Configure(2, 2);
    GSM_Tx_Sweep_Cfg config;
    config.expectedPower = 30;
    config.measLength = 400;
    config.stepLength = 577;
    config.triggerOffset = 100;
    config.numSteps = 3;
    config.triggerThreshold = 7;
    M().TE_Config_GSM_Tx_Sweep_Polar(config);
    EXPECT_EQ(Sent(), (Lines{"CALL:CELL:OPERating:MODE CW", "*OPC?", "RFAnalyzer:CW:EXPected:POWer 30", "*OPC?",
                             "SETup:PCALibration:TIMeout:STIMe 5003.577MS", "SETup:PCAL:TRIGger:SOUR RISE",
                             "SETup:PCAL:TRIGger:THREShold 20", "SETup:PCAL:WAVeform:TYPe DISCrete",
                             "SETup:PCAL:TRIGger:DELay 0", "SETup:PCALibration:FILTer WIDE",
                             "SETup:PCAL:RESult:TYPE PCAL", "SETup:PCAL:STEP:COUNt 3",
                             "SETup:PCAL:STEP:CENTer 0.0003,0.000877,0.001454",
                             "SETup:PCAL:STEP:WIDth 0.0004,0.0004,0.0004"}));
    config.useTriggerThreshold = true;
    M().TE_Config_GSM_Tx_Sweep(config);
    const Lines nonPolar = Sent();
    EXPECT_NE(std::find(nonPolar.begin(), nonPolar.end(), "SETup:PCALibration:FILTer ENAR"), nonPolar.end());
    EXPECT_NE(std::find(nonPolar.begin(), nonPolar.end(), "SETup:PCAL:TRIGger:THREShold 7"), nonPolar.end());
    for (int32_t steps : {0, 513}) {
        config.numSteps = steps;
        EXPECT_EQ(ThrownText([&] { M().TE_Config_GSM_Tx_Sweep(config); }),
                  "The number of steps of " + std::to_string(steps) +
                      " is not supported. Use values between 0 and 512 inclusive. " + kClass + "TE_Config_GSM_PAvT");
    }
    config.listMode = true;
    EXPECT_EQ(ThrownText([&] { M().TE_Config_GSM_Tx_Sweep(config); }),
              std::string("List Mode Power measurements not yet supported on Agilent 8960") + kClass +
                  "TE_Config_GSM_Tx_Sweep");
    EXPECT_TRUE(Sent().empty());

    // Later steps are relative to the first; 9.91e37 phases below -20 dBm
    // read 0 only with integrity 13.
    Set("pcal_power", "-10.5,1.0,-12.0");
    Set("pcal_phase", "5,90,9.91E37");
    Set("pcal_integrity", "13");
    int32_t expected = 3;
    std::vector<std::pair<double, double>> polar;
    M().TE_Get_GSM_Tx_Sweep_Results_Polar(&expected, polar);
    ASSERT_EQ(polar.size(), 3u);
    EXPECT_EQ(polar[0], std::make_pair(-10.5, 0.0));
    EXPECT_DOUBLE_EQ(polar[1].first, -9.5);
    EXPECT_DOUBLE_EQ(polar[1].second, std::acos(-1.0) / 2);
    EXPECT_EQ(polar[2], std::make_pair(-22.5, 0.0));
    std::vector<double> amplitudes;
    EXPECT_EQ(ThrownName([&] { M().TE_Get_GSM_Tx_Sweep_Results(&expected, amplitudes, 0); }), "GENERAL_EXCEPTION");
    Set("pcal_integrity", "0");
    Set("pcal_phase", "5,90");
    EXPECT_EQ(ThrownName([&] { M().TE_Get_GSM_Tx_Sweep_Results_Polar(&expected, polar); }),
              "Phase/Amplitude Measurements Mismatch");
    M().TE_Get_GSM_Tx_Sweep_Results(&expected, amplitudes, 0);
    EXPECT_EQ(amplitudes, (std::vector<double>{-10.5, -9.5, -22.5}));
    EXPECT_EQ(Sent().back(), "INIT:PCALibration:OFF");
}

}  // namespace
}  // namespace manager8960_test
