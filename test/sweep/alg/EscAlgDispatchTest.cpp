// The loggers each sweep type gets, the segment lengths of the run-level
// tables and the summary line, and the fixed texts of phone-side failures.
#include <gtest/gtest.h>

#include <iomanip>

#include "AlgTestSupport.h"
#include "sweep/ESCHelperFunctions.h"

namespace {

using namespace alg_test;

struct Dispatch : ::testing::Test {
    bool root = (InstallRoot(), true);
    RecordingHandler handler;
    RecordingStation station;
    RecordingLibrary library;
    TestAlg alg{handler, station, library};
    test_support::StreamCapture streams;

    // Logs sweep `index` of the parameters; the exception text or "".
    std::string Log(CESCParams& p, uint16_t index = 0)
    {
        CDataSetCollectionList list;
        int runInfo = 11, lengths = 12;
        bool failed = false;
        return Raised([&] { alg.Log_Sweep_Data(&runInfo, &lengths, list, p, index, 3, &failed); });
    }
};

TEST_F(Dispatch, LoggersBySweepType)
{
    struct Case {
        uint16_t type;
        std::function<void(ESCSweepInfo&)> set;
        Calls logs;
        std::string raised;
    };
    const auto none = [](ESCSweepInfo&) {};
    const Case cases[] = {
        {1, none, {"Log_Rfic_Data 1 r2", "Log_Lin_Sweep_Data 1 r2 flag3"}, ""},
        {2, none, {"Log_Rfic_Data 2 r2", "Log_Lin_Sweep_Data 2 r2 flag3", "Log_Xpt_Swp1_Data 2 r2"}, ""},
        {7,
         [](ESCSweepInfo& i) { i.run.TxRsbCal = 1; },
         {"Log_Rfic_Data 7 r2", "Log_Lin_Sweep_Data 7 r2 flag3", "Log_Xpt_Swp3_Data 7 r2", "Log_Tx_Rsb_Cal_Data 7 r2"},
         ""},
        {102,
         [](ESCSweepInfo& i) {
             i.groups.RefCal.FbRxGainCalMode = 2;
             i.groups.FBGainCal.GainStateSwptOvrlpThrshldList = {0.5};
         },
         {"Log_Rfic_Data 102 r2", "Log_Lin_Sweep_Data 102 r2 flag3", "Log_Overlap_Data 102 r2"},
         ""},
        {102,
         [](ESCSweepInfo& i) {
             i.groups.RefCal.FbRxGainCalMode = 2;
             i.groups.FBGainCal.GainStateSwptOvrlpThrshldList = {0.0};
         },
         {"Log_Rfic_Data 102 r2", "Log_Lin_Sweep_Data 102 r2 flag3"},
         ""},
        {4, none, {"Log_Tx_Fcomp_Sweep_Data 4 r2"}, ""},
        {4,
         [](ESCSweepInfo& i) {
             i.MeasRx = 1;
             i.run.RxCharOutputFile = "rx.xml";
         },
         {"Log_Tx_Fcomp_Sweep_Data 4 r2", "Log_Rx_Fcomp_Sweep_Data 4 r2"},
         ""},
        {8, none, {"Log_Tx_Fcomp_Sweep_Data 8 r2", "Log_Xpt_Fcomp_Data 8 r2"}, ""},
        {109, none, {"Log_Tx_Fcomp_Sweep_Data 109 r2", "Log_Xpt_Fcomp_Data 109 r2"}, ""},
        {13, none, {"Log_Rx_Fcomp_Sweep_Data 13 r2"}, ""},
        {6, none, {"Log_Xpt_Swp2_Data 6 r2"}, ""},
        {9, none, {"Log_Xpt_Delay_Swp_Data 9 r2"}, ""},
        {15, none, {"LogXptPinCalSwpData 15 r2"}, ""},
        {16, none, {}, ""},
        {100, none, {"Log_Ref_Cal_Data 100 r2"}, ""},
        {100, [](ESCSweepInfo& i) { i.TxRefCalMode = 1; }, {"Log_FBRx_Cal_Data 100 r2"}, ""},
        {100, [](ESCSweepInfo& i) { i.TxRefCalMode = 2; }, {}, ""},
        {104, none, {"Log_Tx_Fcomp_Sweep_Data 104 r2"}, ""},
        {111, none, {"Log_FBRx_Cal_Data 111 r2", "Log_Ref_Cal_Data 111 r2"}, ""},
        {112, none, {"Log_Ref_Cal_Data 112 r2"}, ""},
        {115, none, {"Log_Tx_MB_Ref_Cal_Data 115 r2"}, ""},
        {115, [](ESCSweepInfo& i) { i.TxRefCalMode = 1; }, {}, ""},
        {5, none, {}, "Sweep Type Incorrect"},
        {18, none, {}, "Sweep Type Incorrect"},
        {116, none, {}, "Sweep Type Incorrect"},
    };
    for (const Case& c : cases) {
        alg.logs.clear();
        handler.calls.clear();
        CESCParams p = Params({c.type});
        c.set(p.sweepInfos[0]);
        EXPECT_EQ(Log(p), c.raised) << c.type;
        EXPECT_EQ(alg.logs, c.logs) << c.type;
    }
    // The Rx characterization file of a frequency-compensation sweep goes
    // through the handler without consolidated Rx NV.
    handler.calls.clear();
    CESCParams p = Params({4});
    p.sweepInfos[0].MeasRx = 1;
    p.sweepInfos[0].run.RxCharOutputFile = "rx.xml";
    Log(p);
    EXPECT_EQ(handler.calls, Calls{"Log_Rx_Offset_Char_Data 4"});
    streams.Clear();
    CESCParams quiet = Params({16});
    Log(quiet);
    EXPECT_EQ(streams.Debug(), "Sweep 0\n Nothing to log in this sweep\n");
}

TEST_F(Dispatch, MultiBandSweepsAreLoggedBandByBandOnNarrowedCopies)
{
    // Records of two bands; the entries select them by technology and band.
    CESCParams p = Params({110, 110});
    for (sweep& s : p.sweeps) {
        s.records.clear();
        for (uint16_t band : {1, 1, 8}) {
            ESCSweepRecord r = Record(100 + band);
            r.Set<uint8_t>(EscRec::kTechnology, 1);
            r.Set<uint16_t>(EscRec::kBand, band);
            s.records.push_back(r);
        }
    }
    ESCBandEntry b1;
    b1.Technology = 1;
    b1.Band = 1;
    b1.SweepType = 17;
    ESCBandEntry b8 = b1;
    b8.Band = 8;
    for (ESCSweepInfo& i : p.sweepInfos) i.run.BandEntries = {b1, b8, b1};
    p.sweeps[0].records.resize(2);  // sweep 0 holds band 1 only
    EXPECT_EQ(Log(p, 1), "");
    EXPECT_EQ(alg.logs, (Calls{"Log_Rx_Fcomp_Sweep_Data 17 r2", "Log_Rx_Fcomp_Sweep_Data 17 r1",
                               "Log_Rx_Fcomp_Sweep_Data 17 r2"}));
    // Type 105 takes records and bands from the first sweep, whichever it is.
    alg.logs.clear();
    p.sweeps[1].sweepNumber = 105;
    p.sweepInfos[0].run.BandEntries = {b1};
    EXPECT_EQ(Log(p, 1), "Log_Multiband_Ref_Cal_Data: not available in this build yet");
}

TEST_F(Dispatch, SegmentLengthsOfTheFirstSweep)
{
    struct Case {
        uint16_t type;
        bool both;
        int ms;
    };
    const Case cases[] = {{1, true, 1}, {0, true, 1}, {100, true, 3}, {114, true, 3}, {105, true, 7},
                          {4, false, 20}, {112, false, 9}, {6, true, 1}};
    for (const Case& c : cases) {
        CESCParams p = Params({c.type});
        ESCBandEntry entry;
        entry.SegmentLengths = {{7999}};
        p.sweepInfos[0].run.BandEntries = {entry};
        p.sweepInfos[0].run.RsbSegmentLengths = {{9000}};
        CDataSetCollectionList list;
        int runInfo = 41, lengths = 0;
        alg.Log_Segment_Lengths(&runInfo, &lengths, list, p);
        RefPtr<IDataSet> row = (*list.FindByName("Segment Lengths"))[0];
        EXPECT_EQ(lengths, row->GetId());
        EXPECT_EQ(Links(row), std::vector<int32_t>{41});
        EXPECT_EQ(Param<int>(row, "TxRx Seg Len (ms)"), c.ms) << c.type;
        EXPECT_EQ(row->HasParameter(ParamKey("Tx Lin Tx Seg Len (ms)")), c.both) << c.type;
        if (c.both) EXPECT_EQ(Param<int>(row, "Tx Lin Tx Seg Len (ms)"), c.ms) << c.type;
    }
}

TEST_F(Dispatch, SummaryLineAndItsSegmentLength)
{
    struct Case {
        uint16_t type;
        uint32_t length;
    };
    const Case cases[] = {{1, 1999}, {4, 20000}, {6, 640}, {9, 9}, {13, 1300}, {15, 15}, {100, 3000}, {112, 9000}};
    for (const Case& c : cases) {
        CESCParams p = Params({1, 1, c.type});
        ESCSweepInfo& i = p.sweepInfos[2];
        i.XptSwp2SegmentLength = 640;
        i.run.XptDelaySegmentLength = 9;
        i.run.SerialRxSegmentLengths = {1300};
        i.run.XptPinCalSegmentLength = 15;
        i.run.RsbSegmentLengths = {{9000}};
        std::vector<uint32_t> lengths{1, 2}, durations{5, 6, 1234};
        streams.Clear();
        alg.Log_Sweep_Summary(p, 2, lengths, durations);
        EXPECT_EQ(lengths.back(), c.length) << c.type;
        std::ostringstream expected;
        expected << std::left << "Sweep_3   Duration(ms): 1234   Segment length(us): " << std::setw(7) << c.length
                 << "Sweep type: " << ESC_SweepTypeName(c.type) << "\n";
        EXPECT_EQ(streams.Log(), expected.str()) << c.type;
    }
    CESCParams p = Params({5});
    std::vector<uint32_t> lengths, durations{1};
    EXPECT_EQ(Raised([&] { alg.Log_Sweep_Summary(p, 0, lengths, durations); }),
              "Sweep Type Incorrect.Please check Params file");
    EXPECT_TRUE(lengths.empty());
}

TEST_F(Dispatch, RunInfoTechnologyAndCalibrationMode)
{
    struct Case {
        uint8_t nbIot;
        std::vector<uint32_t> testerActions;
        int32_t technology;
        std::string mode;
    };
    const Case cases[] = {{0, {1, 1}, 1, "Composite"}, {1, {1, 0}, 20, "Serial"}};
    for (const Case& c : cases) {
        CESCParams p = Params({1, 1});
        p.paramBlock.run.En_NBIoT_Cal = c.nbIot;
        for (size_t k = 0; k < 2; ++k) p.sweepInfos[k].testerActionByAgent = c.testerActions[k];
        CDataSetCollectionList in = Input(p);
        CDataSetCollectionList list;
        int id = 0;
        alg.Log_Run_Info(list, in.First()->First(), p, &id);
        RefPtr<IDataSet> row = (*list.FindByName("Run Info"))[0];
        EXPECT_EQ(id, row->GetId());
        EXPECT_EQ(Param<int32_t>(row, "Technology"), c.technology);
        EXPECT_EQ(Param<std::string>(row, "Calibration Mode"), c.mode);
    }
}

TEST(EscTexts, InternalDeviceCalErrorsCaptureStatusAndRanges)
{
    const std::string open = "DLIX_FTM_ENH_INTERNAL_DEVICE_CAL Failed with Error ";
    const std::pair<int32_t, std::string> codes[] = {
        {-3, "FTM_ENH_INTERNAL_DEVICE_CAL_INVALID_CRC"},
        {-25, "FTM_ENH_INTERNAL_DEVICE_CAL_UNSUPPORTED_CAPTURE_NUM"},
        {-27, "FTM_ENH_INTERNAL_DEVICE_CAL_UNSUPPORTED_CAPTURE_NUM"},
        {-32, "FTM_ENH_INTERNAL_DEVICE_CAL_RXRSB_EFS_CAL_DATA_NOT_SUPPORTED "},
        {-33, "FTM_ENH_INTERNAL_DEVICE_CAL_RXRSB_DEVICE_COMPENSATION_FAIL "},
        {-1, "FTM_ENH_INTERNAL_DEVICE_CAL_RESULTS_EMPTY_BUFFER"},
        {0, "UNKNOWN ERROR"},
        {7, "UNKNOWN ERROR"},
        {-34, "UNKNOWN ERROR"},
    };
    InstallRoot();
    RecordingHandler h;
    RecordingStation s;
    RecordingLibrary l;
    TestAlg alg{h, s, l};
    for (const auto& [code, name] : codes) {
        std::vector<std::string> texts{"earlier"};
        alg.Format_Enh_Internal_Device_Cal_Error(&code, texts);
        EXPECT_EQ(texts, (std::vector<std::string>{"earlier", open + name + "\n"})) << code;
    }
    const std::pair<int32_t, std::string> statuses[] = {
        {0, "FBRx capture failed."}, {2, "The RMS signal level is greater than 178 mV."},
        {7, "RxScale result is less than 1000."}, {10, "Signal level is not stationary. Tolerance might be impared."},
        {1, "Unknown error type.."}, {-1, "Unknown error type.."}, {11, "Unknown error type.."}};
    for (const auto& [status, text] : statuses) EXPECT_EQ(FBRxCaptureErrorText(status), text) << status;
    const double inside = 5.0, above = 10.000001, edge = 10.0;
    EXPECT_TRUE(IsWithinRange(&inside, 10.0, 5.0));
    EXPECT_TRUE(IsWithinRange(&edge, 5.0, 10.0));
    EXPECT_FALSE(IsWithinRange(&above, 10.0, 5.0));
}

} // namespace
