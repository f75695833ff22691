// The MT8820 measurement manager against the emulated MT8820: the
// measurement-software version and what depends on it, the measurement
// wait, and the calibration linearizer, TxRx and matrix-mode sweeps with
// the texts they send and the results they read.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "Manager8820TestSupport.h"
#include "phonelib/band/CBandHelper.h"

namespace {
namespace detail_Manager8820CalSweepTest {

using manager8820_test::Lines;
using manager8820_test::Manager8820Fixture;
constexpr const char* kManager8820 = manager8820_test::kClass;
using manager8820_test::ThrownText;

// Segments on WCDMA band I channels (RF mode 9), 20 ms each.
TE_Segment Segment(int32_t channel, double ul, double dl, uint8_t testerAction = 1) {
    TE_Segment s;
    s.channel = channel;
    s.rfMode = 9;
    s.segmentLengthMs = 20.0;
    s.testerAction = testerAction;
    s.expectedUlPowerDbm = ul;
    s.dlLevelDbm = dl;
    return s;
}

class Manager8820 : public Manager8820Fixture {
protected:
    void SetUp() override {
        const std::string failure = ThrownText([&] {
            Start(1);
            Manager().TE_Set_Band(100, 9, false);
        });
        ASSERT_EQ(failure, "");
    }
};

}  // namespace detail_Manager8820CalSweepTest
}  // namespace

using detail_Manager8820CalSweepTest::Manager8820;
using detail_Manager8820CalSweepTest::Segment;
using detail_Manager8820CalSweepTest::kManager8820;
using manager8820_test::Lines;
using manager8820_test::ThrownText;

TEST_F(Manager8820, SoftwareVersionDecidesCapabilitiesAndSegmentLengths) {
    struct Case {
        const char* idn;
        const char* mcsv;
        int32_t linSteps, txRxSteps;
        uint8_t levelList;
        int32_t matrixFrames;
        std::vector<int32_t> durations;
        int32_t maxDuration;
        bool extraTuning;
    };
    const std::vector<int32_t> shortB = {1, 2, 5, 10, 20, 30, 40, 50, 60, 70, 80};
    const Case cases[] = {
        {"ANRITSU,MT8820C,1,22.50", "S22.50#03", 1600, 1600, 1, 100, {255}, 80, false},
        {"ANRITSU,MT8820B,1,22.10", "S22.10#01", 100, 780, 0, 0, shortB, 80, false},
        {"ANRITSU,MT8820B,1,21.50", "S21.50#01", 100, 780, 0, 0, {20}, 20, true},
        // Neither model named: the oldest command set.
        {"ANRITSU,MT8815,1,22.50", "S22.50#03", 100, 780, 0, 0, {20}, 20, true},
    };
    for (const Case& c : cases) {
        Start(1);
        Set("idn", c.idn);
        Set("mcsv", c.mcsv);
        Manager().TE_Get_Capabilities();
        TE_Capabilities caps;
        Manager().Get_TE_Capabilities(caps);
        EXPECT_EQ(caps.value1, c.linSteps) << c.idn;
        EXPECT_EQ(caps.value2, c.txRxSteps) << c.idn;
        EXPECT_EQ(caps.featureFlags1to4[2], c.levelList) << c.idn;
        EXPECT_EQ(caps.listModeSupport, 0) << c.idn;
        EXPECT_EQ(Manager().GetMaxMatrixModeFrames(), c.matrixFrames) << c.idn;
        Manager().TE_Check_Short_Seg_Length_Feat_Supp();
        EXPECT_EQ(Manager().GetTxRxSegDurations(), c.durations) << c.idn;
        EXPECT_EQ(Manager().Get_Supported_Segment_Duration(1, 1) <= uint32_t(c.maxDuration), true) << c.idn;
        EXPECT_EQ(Manager().TE_RxTx_Needs_Extra_DL_Tuning_Segment(), c.extraTuning) << c.idn;
    }
    // The version query names the personality's measurement software.
    Start(1);
    Sent();
    Manager().TE_Get_Capabilities();
    const Lines sent = SentStarting({"MCSV?"});
    EXPECT_EQ(sent, (Lines{"MCSV? MX882000C"}));
    Manager().TE_Set_Personality(5);
    EXPECT_EQ(ThrownText([&] { Manager().TE_Get_Capabilities(); }), "Unexpected technology supplied");
}

TEST_F(Manager8820, MeasurementWaitEndsWhenTheSweepStopsOrFailsAfterItsLimit) {
    EXPECT_EQ(ThrownText([&] { EXPECT_LT(Manager().Wait_For_Meas_To_Complete(0), 1000); }), "");
    emulator->SetBenchHook(nullptr);
    Set("swp", "1");
    EXPECT_EQ(ThrownText([&] { Manager().Wait_For_Meas_To_Complete(-6000); }),
              std::string("Measurement did not complete. in the allowed timeout of 0 ms. ") + kManager8820 +
                  "Wait_For_Meas_To_Complete");
}

TEST_F(Manager8820, LinearizerSweepSendsTheLevelChangesAndReadsOnePowerPerSegment) {
    Manager().TE_Get_Capabilities();
    std::vector<TE_Segment> segments;
    for (int k = 0; k < 20; ++k) segments.push_back(Segment(9750, k < 10 ? -5.0 : -20.0, -80.0));
    int32_t start = 0;
    double offset = 0.0;
    Sent();
    Manager().TE_Config_Cal_Lin_Sweep(segments, start, offset);
    EXPECT_EQ(SentStarting({"REGTX_RX_FREQ", "REGMTXREF", "TX_RX_MW", "TX_RX_SEG_DURATION"}),
              (Lines{"REGTX_RX_FREQ 2140 ,1950", "REGMTXREF ON,-5,10,-20", "TX_RX_SEG_DURATION 20", "TX_RX_MW 10 ,75"}));
    emulator->SetBenchHook(nullptr);
    Manager().TE_Start_Cal_Lin_Sweep();
    EXPECT_EQ(emulator->StateValue("txrx_armed"), "21,1");
    std::string reply;
    for (int k = 0; k < 22; ++k) reply += (k ? "," : "") + std::to_string(k);
    Set("txrx_results", reply);
    std::vector<double> powers;
    Manager().TE_Get_Cal_Lin_Sweep_Results(powers);
    ASSERT_EQ(powers.size(), 20u);
    EXPECT_EQ(powers.back(), 19.0);
    Set("txrx_results", "1,2,3");
    EXPECT_EQ(ThrownText([&] { Manager().TE_Get_Cal_Lin_Sweep_Results(powers); }),
              std::string("The measurement does not have enough results. Measurement indicator 0 = ") +
                  C8820CommonManager::GetMeasurementStatusText(0) +
                  ". Number of measurements expected is 20. Number of measurements available is 3. " + kManager8820 +
                  "TE_Get_Cal_Lin_Sweep_Results");

    // Seventeen level changes are more than the tester takes.
    std::vector<TE_Segment> stairs;
    for (int k = 0; k < 18; ++k) stairs.push_back(Segment(9750, -1.0 * k, -80.0));
    Sent();
    EXPECT_EQ(ThrownText([&] { Manager().TE_Config_Cal_Lin_Sweep(stairs, start, offset); }),
              std::string("8820 cannot do more than 16 input level changes. Make sure there are less than 16 sweeps "
                          "being combined.") +
                  kManager8820 + "TE_Config_Cal_Lin_Sweep");
    EXPECT_TRUE(SentStarting({"REGMTXREF", "ILVL"}).empty());
}

TEST_F(Manager8820, TxRxSweepListsChannelsAndLevelsAndSkipsPaddingInTheResults) {
    Manager().TE_Get_Capabilities();
    // 18 power steps on three channels, two extra segments: one padding step.
    std::vector<TE_Segment> segments;
    for (int32_t channel : {9612, 9750, 9888})
        for (int k = 0; k < 18; ++k) segments.push_back(Segment(channel, k < 9 ? 0.0 : -10.0, -60.0 - k));
    int32_t start = 0;
    double offset = 0.0;
    Sent();
    ASSERT_EQ(ThrownText([&] { Manager().TE_Config_Cal_TxRx_Sweep(segments, start, offset, 2, 0, 0); }), "");
    EXPECT_EQ(Manager().GetCalSweepChannelCount(), 3);
    EXPECT_EQ(Manager().GetCalSweepSegmentCount(), 19);
    const Lines sent = Sent();
    auto has = [&](const std::string& c) { return std::find(sent.begin(), sent.end(), c) != sent.end(); };
    EXPECT_TRUE(has("SCRSEL FMEAS"));
    EXPECT_TRUE(has("CALLPROC OFF"));
    EXPECT_TRUE(has("REGTX_RX_FREQ 2112.4,1922.4,2140,1950,2167.6,1977.6"));
    EXPECT_TRUE(has("REGMTXREF ON,0,9,-10"));
    EXPECT_TRUE(has("TX_RX_FLT RRC"));
    EXPECT_TRUE(has("TX_RX_MW 10,75"));
    EXPECT_TRUE(has("LVLCONT OFF"));
    EXPECT_EQ(emulator->StateValue("txrx_dl_levels1"),
              "-60,-61,-62,-63,-64,-65,-66,-67,-68,-69,-70,-71,-72,-73,-74,-75,-76,-77,-77");

    emulator->SetBenchHook(nullptr);
    Manager().TE_Start_Cal_TxRx_Sweep();
    EXPECT_EQ(emulator->StateValue("txrx_armed"), "20,3");
    std::string reply;
    for (int k = 1; k <= 57; ++k) reply += (k > 1 ? "," : "") + std::to_string(k);
    Set("txrx_results", reply);
    std::vector<std::vector<double>> results;
    Manager().TE_Get_Cal_RxTx_Vs_Freq_Results(3, results, 2);
    ASSERT_EQ(results.size(), 3u);
    for (size_t c = 0; c < 3; ++c) {
        ASSERT_EQ(results[c].size(), 18u);
        EXPECT_EQ(results[c].front(), 1.0 + 19.0 * double(c)) << c;
    }
    EXPECT_EQ(emulator->StateValue("screen"), "FMEAS");
    // Level over is reported and the values used; another status fails.
    Set("mstat", "2");
    EXPECT_EQ(ThrownText([&] { Manager().TE_Get_Cal_RxTx_Vs_Freq_Results(3, results, 2); }), "");
    ASSERT_FALSE(errors.empty());
    EXPECT_EQ(errors.back().rfind("WARNING: The measurement on the box shows level over.", 0), 0u) << errors.back();
    Set("mstat", "1");
    EXPECT_NE(ThrownText([&] { Manager().TE_Get_Cal_RxTx_Vs_Freq_Results(3, results, 2); })
                  .find("The measurement on the box failed. Measurement indicator 1 = "),
              std::string::npos);
    // Too few values for the real steps and the padding between them.
    Set("mstat", "0");
    Set("txrx_results", "1,2,3");
    EXPECT_NE(ThrownText([&] { Manager().TE_Get_Cal_RxTx_Vs_Freq_Results(3, results, 2); })
                  .find("Number of measurements expected is 56. Number of measurements available is 3. "),
              std::string::npos);
}

TEST_F(Manager8820, MatrixModeTakesChannelsFromFramesAndStepsFromTheFirstTesterFrame) {
    auto frames = [](size_t count) {
        IRFCalCleanMeasurementManager::TE_Frame_Map map;
        const int32_t channels[] = {9612, 9700, 9750, 9800, 9888};
        for (size_t f = 0; f < count; ++f)
            for (int k = 0; k < 4; ++k)
                map[int32_t(f)].push_back(
                    Segment(channels[f % 5], -3.0 * k, -70.0, f >= 1 && k > 0 ? 1 : 0));
        return map;
    };
    // Before the capabilities the tester takes no frames.
    IRFCalCleanMeasurementManager::TE_Frame_Map five = frames(5);
    Sent();
    EXPECT_EQ(ThrownText([&] { Manager().TE_Config_Cal_Sweep_Matrix_Mode(five, 0, 0, 1, false, false); }),
              std::string("Max number of frames (0) for a Matrix Mode sweep is exeeded. ") + kManager8820 +
                  "TE_Config_Cal_Sweep_Matrix_Mode");
    EXPECT_TRUE(Sent().empty());

    Manager().TE_Get_Capabilities();
    // Frame 0 holds no tester action: frames 1 to 4 are the channels, frame
    // 1's segments after its first the power steps.
    Sent();
    ASSERT_EQ(ThrownText([&] { Manager().TE_Config_Cal_Sweep_Matrix_Mode(five, 0, 0, 1, false, false); }), "");
    EXPECT_EQ(Manager().GetCalSweepChannelCount(), 4);
    EXPECT_EQ(Manager().GetCalSweepSegmentCount(), 3);
    EXPECT_EQ(Manager().GetCalSweepChannelChanges(), 3);
    const Lines sent = Sent();
    auto has = [&](const std::string& c) { return std::find(sent.begin(), sent.end(), c) != sent.end(); };
    EXPECT_TRUE(has("REGTX_RX_FREQ 2130,1940,2140,1950,2150,1960,2167.6,1977.6"));
    EXPECT_TRUE(has("REGMTXREF ON,-3,1,-6,2,-9"));
    EXPECT_TRUE(has("REGMRXPWR -70,-70,-70"));
    EXPECT_TRUE(has("TX_RX_MW 10 ,75"));

    // 101 channels are more than the ten frequency lists hold; 100 fill all ten.
    Manager().TE_Set_Technology(1);
    IRFCalCleanMeasurementManager::TE_Frame_Map many;
    for (int32_t f = 0; f <= 101; ++f)
        for (int k = 0; k < 2; ++k) many[f].push_back(Segment(9612 + 2 * f, 0.0, -70.0, f >= 1 && k > 0 ? 1 : 0));
    EXPECT_NE(ThrownText([&] { Manager().TE_Config_Cal_Sweep_Matrix_Mode(many, 0, 0, 1, false, false); })
                  .find("Max number of frames (100)"),
              std::string::npos);
    many.erase(101);
    Sent();
    EXPECT_EQ(ThrownText([&] { Manager().TE_Config_Cal_Sweep_Matrix_Mode(many, 0, 0, 1, false, false); }), "");
    const Lines lists = SentStarting({"REGTX_RX_FREQ"});
    ASSERT_EQ(lists.size(), 10u);
    EXPECT_EQ(lists.back().rfind("REGTX_RX_FREQ10 ", 0), 0u) << lists.back();
    EXPECT_EQ(std::count(lists.back().begin(), lists.back().end(), ','), 19);
}

TEST_F(Manager8820, LossTableIsLoadedOncePerCalConfiguration) {
    Sent();
    Manager().UpdateULOffsets();
    const Lines first = SentStarting({"LOSSTBLVAL", "DELLOSSTBL"});
    ASSERT_FALSE(first.empty());
    EXPECT_EQ(first.front(), "DELLOSSTBL");
    EXPECT_EQ(first[1], "LOSSTBLVAL 1920MHZ,1.24,0.5,2");
    Manager().UpdateDLOffsets();
    EXPECT_TRUE(SentStarting({"LOSSTBLVAL", "DELLOSSTBL"}).empty());
    GetCalibrationManager()->SetConfiguration("BENCH_B");
    Manager().UpdateDLOffsets();
    EXPECT_FALSE(SentStarting({"LOSSTBLVAL"}).empty());
}

TEST_F(Manager8820, DownlinkModulationFollowsTheTechnology) {
    struct Case {
        int32_t technology;
        bool modulation, cpichOnly;
        Lines sent;
        std::string error;
    };
    const Lines cpich = {"MOD OFF", "*OPC?", "MOD ON", "*OPC?", "PCCPCH OFF", "*OPC?", "SCH OFF", "*OPC?",
                         "PICH OFF", "*OPC?", "DDPCH OFF", "*OPC?", "SCCPCH OFF", "*OPC?", "AICH OFF", "*OPC?",
                         "DDPDCH OFF", "*OPC?", "DDPCCH OFF", "*OPC?"};
    const Case cases[] = {
        {1, false, true, {"MOD OFF", "*OPC?"}, ""},
        {10, true, true, {"MOD OFF", "*OPC?", "MOD ON", "*OPC?"}, ""},
        {1, true, true, cpich, ""},
        {11, false, false, {"MOD OFF", "*OPC?"}, ""},
        {11, true, false, {},
         std::string("Continuous modulated down link signal in technology ") + CBandHelper::TechnologyToString(11) +
             " is not supported in 8820C. Please consider using CW tone. " + kManager8820 +
             "TE_Config_Cal_Modulation_On"},
        {2, true, false, {},
         "Technology " + CBandHelper::TechnologyToString(2) + " not yet supported. " + kManager8820 +
             "TE_Config_Cal_Modulation_On"},
    };
    for (const Case& c : cases) {
        Manager().TE_Set_Technology(c.technology);
        Sent();
        EXPECT_EQ(ThrownText([&] { Manager().TE_Config_Cal_Modulation_On(0, c.modulation, c.cpichOnly); }), c.error)
            << c.technology;
        EXPECT_EQ(Sent(), c.sent) << c.technology << " " << c.modulation;
    }
}
