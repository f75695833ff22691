// Whole ESC runs in process: the sweep loop's order of handler steps, the
// run-level tables, parameter errors, failing limits and a sweep that
// throws.
#include <gtest/gtest.h>

#include "AlgTestSupport.h"

namespace {

using namespace alg_test;

class EscRun : public ::testing::Test {
protected:
    bool root = (InstallRoot(), true);  // before the algorithm takes the UI manager
    RecordingHandler handler;
    RecordingStation station;
    RecordingLibrary library;
    TestAlg alg{handler, station, library};
    test_support::StreamCapture streams;
};

Calls SweepSteps(int i)
{
    Calls c;
    for (const char* step : {"PreSweepCompute", "Cfg_And_Execute_Measurements", "Wait_For_Sweep_To_Complete",
                             "TE_Fetch_Sweep_Results", "Wait_For_UE_Sweep_To_Complete", "UUT_Fetch_Sweep_Results",
                             "PostSweepCompute"})
        c.push_back(std::string(step) + " " + std::to_string(i));
    return c;
}

TEST_F(EscRun, NormalRunStepsTablesDurationsAndNV)
{
    CESCParams p = Params({1, 4});
    p.sweepInfos[1].MeasRx = 1;
    p.sweepInfos[1].groups.Devices.RxDeviceMask = 0x1;
    p.sweepInfos[1].groups.RxFComp.RxChannelList = {9612, 9637};
    p.sweepInfos[1].groups.RxFComp.RefChannel = 9612;
    p.sweepInfos[1].run.RxPathSelector = 1;
    p.sweepInfos[0].run.TxDeviceFlag = 0x02;
    p.sweepInfos[0].run.RxDeviceFlag = 0x05;
    p.paramBlock.run.Set_CalState = 1;
    p.paramBlock.run.Cal_State_Value = 3;
    handler.sweepMs = {1234, 20};
    CDataSetCollectionList list = Input(p);
    alg.run(list);

    Calls expected = {"Init_Sweep 9 19", "Build_Sweep"};
    for (int i : {0, 1})
        for (const std::string& s : SweepSteps(i)) expected.push_back(s);
    EXPECT_EQ(handler.calls, expected);
    EXPECT_EQ(station.calls,
              (Calls{"SetCalibrationState 3 1 500", "SwitchPath 1 Rx0 Rx2 Tx1 nv100", "SetPathSwitched 1",
                     "SetRxPath 0 1 0", "SwitchPath 1 nv100", "SetPathSwitched 1", "SetRxPath 0 1 0",
                     "SetRxPath 0 2 0"}));
    EXPECT_EQ(alg.logs, (Calls{"Log_Rfic_Data 1 r2", "Log_Lin_Sweep_Data 1 r2 flag7", "Log_Tx_Fcomp_Sweep_Data 4 r2",
                               "Log_Rx_Fcomp_Sweep_Data 4 r2", "Log_ESC_Tx_NV 90", "Log_ESC_Rx_NV 1"}));

    EXPECT_EQ(Titles(list), (std::vector<std::string>{"Run Info", "Segment Lengths", "Sweep Info", "Durations"}));
    RefPtr<IDataSet> runInfo = (*Table(list, "Run Info"))[0];
    EXPECT_EQ(Param<std::string>(runInfo, "Node Input"), "kept");
    EXPECT_EQ(Param<int32_t>(runInfo, "Technology"), 1);
    EXPECT_EQ(Param<int32_t>(runInfo, "Band"), 100);
    EXPECT_EQ(Param<int>(runInfo, "Device"), 1);
    EXPECT_EQ(Param<int>(runInfo, "Instance"), 2);
    EXPECT_EQ(Param<std::string>(runInfo, "Calibration Mode"), "Composite");
    RefPtr<IDataSet> lengths = (*Table(list, "Segment Lengths"))[0];
    EXPECT_EQ(Links(lengths), std::vector<int32_t>{runInfo->GetId()});
    EXPECT_EQ(Param<int>(lengths, "Tx Lin Tx Seg Len (ms)"), 1);
    EXPECT_EQ(Param<int>(lengths, "TxRx Seg Len (ms)"), 1);
    EXPECT_EQ(Param<unsigned int>(lengths, "RF Config Seg Len (ms)"), 6u);
    EXPECT_EQ(Param<unsigned int>(lengths, "Tuning Seg Len (ms)"), 20u);

    RefPtr<CDataSetCollection> info = Table(list, "Sweep Info");
    ASSERT_EQ(info->Size(), 2);
    EXPECT_EQ(Param<std::string>((*info)[0], "Sweep Type"), "APT_LINEARIZER");
    EXPECT_EQ(Param<std::string>((*info)[1], "Handler"), "Default");
    RefPtr<CDataSetCollection> durations = Table(list, "Durations");
    ASSERT_EQ(durations->Size(), 2);
    EXPECT_EQ(Param<unsigned int>((*durations)[0], "Sweep Duration (ms)"), 1234u);
    EXPECT_EQ(Param<unsigned int>((*durations)[1], "Sweep Index"), 2u);
    EXPECT_EQ(Param<unsigned int>((*durations)[1], "Segment length (us)"), 20000u);
    EXPECT_EQ(Links((*durations)[1]), std::vector<int32_t>{runInfo->GetId()});

    EXPECT_NE(streams.Log().find("Sweep_1   Duration(ms): 1234   Segment length(us): 1999   Sweep type: APT_LINEARIZER"),
              std::string::npos)
        << streams.Log();
    EXPECT_NE(streams.Log().find("Sweep_2   Duration(ms): 20     Segment length(us): 20000  Sweep type: APT_FREQCOMP"),
              std::string::npos);
    EXPECT_EQ(streams.Log().find("Not Writing NV"), std::string::npos);
    EXPECT_NE(streams.Debug().find("CESCAlg::SwitchPath:TxDeviceFlag:2 RxDeviceFlag5"), std::string::npos);
    EXPECT_EQ(library.names(), (std::vector<std::string>{"DLIX_DEVUD_Generate_ESC_Tx_NV", "DLIX_DEVUD_Generate_ESC_Rx_NV_WithChainMap"}));
}

TEST_F(EscRun, ParameterErrorsEndTheRunBeforeAnySweep)
{
    struct Case {
        const char* what;
        std::vector<std::string> errors;
        bool unsupported;
        size_t sweeps;
        size_t infos;
        std::vector<std::string> rows;
    };
    const std::string band = CBandHelper::BandNameFromNVMode(100);
    const std::string unsupportedText =
        band + " is not supported by the current test equipment. Calibration for " + band + " is aborted.";
    const Case cases[] = {
        {"three collected errors", {"a bad", "b bad", "c bad"}, false, 1, 1, {"a bad", "b bad", "c bad"}},
        {"unsupported RF mode", {}, true, 1, 1, {unsupportedText}},
        {"no sweep", {}, false, 0, 0, {"ESC parameters hold no sweep."}},
        {"an information record missing", {}, false, 2, 1, {"ESC parameters hold 2 sweeps but 1 sweep information records."}},
    };
    for (const Case& c : cases) {
        RecordingHandler h;
        RecordingStation s;
        RecordingLibrary l;
        TestAlg a{h, s, l};
        streams.Clear();
        h.unsupported = c.unsupported;
        CESCParams p = Params({});
        for (size_t k = 0; k < c.sweeps; ++k) AddSweep(p, 1);
        p.sweepInfos.resize(c.infos);
        CDataSetCollectionList list = Input(p, c.errors);
        EXPECT_EQ(Raised([&] { a.run(list); }), "ESC parameter validation failure") << c.what;
        ASSERT_EQ(Titles(list), std::vector<std::string>{"Input Parameter Exceptions"}) << c.what;
        RefPtr<CDataSetCollection> table = list.FindByName("Input Parameter Exceptions");
        std::string errorText;
        ASSERT_EQ(table->Size(), static_cast<int32_t>(c.rows.size())) << c.what;
        for (size_t k = 0; k < c.rows.size(); ++k) {
            EXPECT_EQ(Param<std::string>((*table)[static_cast<int32_t>(k)], "Exceptions"), c.rows[k]) << c.what;
            EXPECT_EQ(Param<std::string>((*table)[static_cast<int32_t>(k)], "Node Input"), "kept");
            errorText += "ERROR: " + c.rows[k] + "\n";
        }
        EXPECT_NE(streams.Error().find(errorText), std::string::npos) << c.what << streams.Error();
        EXPECT_EQ(h.calls, Calls{"Init_Sweep 9 19"}) << c.what;
        EXPECT_TRUE(l.calls.empty());
    }
}

TEST_F(EscRun, FailingLimitOrNoWriteFlagSkipsNV)
{
    struct Case {
        const char* what;
        std::string failIn;
        uint8_t writeFlag;
        Calls logs;
    };
    const Case cases[] = {
        {"limit fails in sweep 1", "Log_Lin_Sweep_Data 1", 1,
         {"Log_Rfic_Data 1 r2", "Log_Lin_Sweep_Data 1 r2 flag7", "Log_Tx_Fcomp_Sweep_Data 4 r2"}},
        {"write flag not 1", "", 2,
         {"Log_Rfic_Data 1 r2", "Log_Lin_Sweep_Data 1 r2 flag7", "Log_Tx_Fcomp_Sweep_Data 4 r2", "Log_ESC_Tx_NV 0"}},
    };
    // A first run leaves NV in the process-wide records.
    {
        CDataSetCollectionList first = Input(Params({1}));
        alg.run(first);
        ASSERT_EQ(CESCAlg::TxNVResult().bytes[0], 0x5A);
    }
    for (const Case& c : cases) {
        RecordingHandler h;
        RecordingStation s;
        RecordingLibrary l;
        TestAlg a{h, s, l};
        a.failIn = c.failIn;
        streams.Clear();
        CESCParams p = Params({1, 4});
        p.paramBlock.run.NV_Write_Action_Flag = c.writeFlag;
        CDataSetCollectionList list = Input(p);
        a.run(list);
        EXPECT_TRUE(l.calls.empty()) << c.what;
        EXPECT_EQ(a.logs, c.logs) << c.what;
        EXPECT_NE(streams.Log().find("Not Writing NV for Failing Node ESC_Node"), std::string::npos) << c.what;
        EXPECT_EQ(Titles(list).back(), "Durations");
        EXPECT_EQ(Table(list, "Durations")->Size(), 2) << c.what;
        // The earlier node's NV is not this run's.
        EXPECT_EQ(CESCAlg::TxNVResult().bytes[0], 0) << c.what;
    }
}

TEST_F(EscRun, ExceptionInSweepThreeOfFiveSendsTheIdleSweepAndStops)
{
    struct Case {
        const char* what;
        std::string step;
        std::string name;
        uint16_t thirdType;
        bool idle;
        std::string context;
    };
    const std::string tech = CBandHelper::TechnologyToString(1);
    const Case cases[] = {
        {"handler step", "UUT_Fetch_Sweep_Results", "GENERAL_EXCEPTION", 1, true,
         "Technology=" + tech + ";BAND=1;ctx"},
        {"other exception name", "PreSweepCompute", "GENERAL_TIMEOUT", 1, true, "ctx"},
        {"unknown sweep type", "", "", 5, true, "Technology=" + tech + ";BAND=1;"},
        {"not an application exception", "PostSweepCompute", "", 1, false, ""},
    };
    for (const Case& c : cases) {
        RecordingHandler h;
        RecordingStation s;
        RecordingLibrary l;
        TestAlg a{h, s, l};
        CESCParams p = Params({1, 1, c.thirdType, 1, 1});
        p.paramBlock.sweeps[2].sweepType = 77;
        p.sweepInfos[2].groups.Devices.PcellMasterDevice = 3;
        p.sweepInfos[2].groups.Devices.PcellSlaveDevice = 4;
        if (!c.step.empty()) h.raise = Throw{2, c.step, c.name};
        CDataSetCollectionList list = Input(p);
        std::string context;
        bool runtime = false;
        try {
            Raised([&] { a.run(list); }, &context);
        } catch (std::runtime_error&) {
            runtime = true;
        }
        EXPECT_EQ(runtime, !c.idle) << c.what;
        for (const std::string& call : h.calls)
            EXPECT_TRUE(call.find(" 3") == std::string::npos && call.find(" 4") == std::string::npos)
                << c.what << ": " << call;
        EXPECT_TRUE(l.calls.empty());
        if (!c.idle) {
            EXPECT_TRUE(s.sweepsSent.empty()) << c.what;
            continue;
        }
        EXPECT_EQ(context, c.context) << c.what;
        ASSERT_EQ(s.sweepsSent.size(), 1u) << c.what;
        ASSERT_EQ(s.sweepsSent[0].size(), 1u);
        const ESCSweepRecord& idle = s.sweepsSent[0][0];
        EXPECT_EQ(idle.Get<uint16_t>(EscRec::kSweepNumber), 77) << c.what;
        EXPECT_EQ(s.calls.back(), "ExecuteEscSweep 1 1 1");
        EXPECT_EQ(Titles(list), (std::vector<std::string>{"Run Info", "Segment Lengths"})) << c.what;
    }
}

TEST_F(EscRun, InternalCalWithoutBoxMeasurementsKeepsThePath)
{
    CESCParams p = Params({102, 102, 2});
    p.sweepInfos[1].run.Enable_Box_Measurements = 1;
    station.switches = false;
    CDataSetCollectionList list = Input(p);
    alg.run(list);
    EXPECT_EQ(station.calls, (Calls{"SwitchPath 1 nv100", "SwitchPath 1 nv100"}));
}

TEST_F(EscRun, FailedReferenceCalSavesTheCapturesOfEverySweep)
{
    CESCParams p = Params({100, 100});
    for (ESCSweepInfo& info : p.sweepInfos) info.run.SaveFBRxCaptures = 1;
    alg.failIn = "Log_Ref_Cal_Data 100";
    CDataSetCollectionList list = Input(p);
    alg.run(list);
    int saves = 0;
    for (const std::string& call : station.calls) saves += call == "SaveFBRxDebugCaptures ESC_Node_Captures";
    EXPECT_EQ(saves, 2);
    EXPECT_NE(streams.Log().find(" Saving FBRx samples captures in C:\\Zentrova\\KIVRA\\Temp\\Debug"), std::string::npos);
}

TEST_F(EscRun, BannersNameTheNode)
{
    CDataSetCollectionList list = Input(Params({1}));
    RefPtr<IDataSet> input = list.First()->First();
    alg.init(input);
    alg.exit(input);
    EXPECT_NE(streams.Log().find("ESC_Node ESC"), std::string::npos) << streams.Log();
    EXPECT_NE(streams.Log().find("ESC_Node ESC complete"), std::string::npos);
}

} // namespace
