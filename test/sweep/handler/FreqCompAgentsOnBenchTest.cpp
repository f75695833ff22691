// Frequency-compensation and reference-calibration sweeps built by their
// agents and run through the light handler against the emulated phone and
// the emulated ZSCPI tester on one RF bench: the records the tester
// measures hold the bench's powers (XPT: the 16-bit pattern of the tenths;
// reference calibration: ten times the power), and a tester returning
// fewer lists than channels fails with the channel text.
#include <memory>
#include <string>
#include <vector>

#include "../agents/AptFreqCompTestSupport.h"
#include "HandlerBench.h"
#include "sweep/agents/CESCSweepAgentRefCal.h"
#include "sweep/agents/CESCSweepAgentXPTFreqComp.h"

using handler_test::HandlerOnBench;

namespace {
namespace detail_FreqCompAgentsOnBenchTest {

// The prepared groups, the XPT and reference-calibration ones included.
class GroupsParser : public aptfc_test::PreparedParser {
public:
    void ValidateAndParseXPTFcompParams(ESCParamBlock&, ESCXptFCompParams& out, uint16_t, ErrorList&) override
    {
        out = groups.XptFComp;
    }
    void ValidateAndParseRefCalParams(ESCParamBlock&, ESCRefCalParams& out, uint16_t, ErrorList&) override
    {
        out = groups.RefCal;
    }
    void ValidateAndParseEnhIntCalParams(ESCParamBlock&, ESCEnhIntCalParams& out, uint16_t, ErrorList&) override
    {
        out = groups.EnhIntCal;
    }
};

// LTE band 3 on master device 0, 2 ms segments, the tester and the phone
// acting.
ESCSweepParamGroups Band3Groups()
{
    ESCSweepParamGroups g;
    g.Common.RfMode = handler_test::Band3RfMode();
    g.Common.Technology = 10;
    g.Common.Band = 3;
    g.Common.TuningSegmentLength = handler_test::kLengthUs;
    g.Common.ConfigSegmentLength = handler_test::kLengthUs;
    g.Common.FirstTuningSegmentLength = handler_test::kLengthUs;
    g.Devices.MasterDevice = 0;
    g.Devices.SlaveDevice = 1;
    g.Devices.FeedbackDevice = 2;
    g.Waveform.TxBW = 3;
    g.Waveform.RxBW = 3;
    g.Execution.EnableSweepMode = 1;
    g.TxFComp.MeasTx = 1;
    return g;
}

} // namespace detail_FreqCompAgentsOnBenchTest
} // namespace

using namespace detail_FreqCompAgentsOnBenchTest;

namespace {

class FreqCompAgentsOnBench : public HandlerOnBench {
protected:
    void SetUp() override
    {
        HandlerOnBench::SetUp();
        previous = SetESCTestParser(parser);
        SetESCFreqCompParser(parser.get());
    }
    void TearDown() override
    {
        SetESCFreqCompParser(nullptr);
        SetESCTestParser(previous);
        HandlerOnBench::TearDown();
    }

    // Sweep 0 of the type, its record list made by an agent of class A on
    // the bench's tester, then built by the handler.
    template <class A>
    void Prepare(uint16_t type)
    {
        auto agent = std::make_shared<aptfc_test::On<A>>(Manager());
        ESCSweepParams entry;
        entry.sweepType = type;
        params.paramBlock.sweeps = {entry};
        params.sweeps.resize(1);
        params.sweepInfos.resize(1);
        ESCSweepInfo_Init(params.sweepInfos[0]);
        std::vector<std::string> errors;
        agent->CreateSweepRecordList(params, params.sweeps[0], params.sweepInfos[0], 0, errors);
        ASSERT_TRUE(errors.empty()) << errors.front();
        ASSERT_FALSE(params.sweeps[0].records.empty());
        ASSERT_EQ(agent_test::Thrown([&] { handler->Build_Sweep(params); }), "no exception");
    }

    std::shared_ptr<GroupsParser> parser = std::make_shared<GroupsParser>();
    std::shared_ptr<IESCTestParser> previous;
    CESCParams params;
};

} // namespace

// One channel, PA states 3, 2 and 1: each measured record holds the bench's
// power at its PA state and RGI as the 16-bit pattern. (The emulated list
// tester returns a sample for every segment of its list, the radio set-up
// segments at a new channel included, so sweeps over several channels are
// checked against scripted tester lists in the agent tests.)
TEST_F(FreqCompAgentsOnBench, XptFrequencyCompensationSweepHoldsTheBenchPowers)
{
    ESCSweepParamGroups g = Band3Groups();
    ESCTxFCompParams& tx = g.TxFComp;
    tx.TxChannelList = {19575};
    tx.PaStateList = {3, 2, 1};
    tx.RgiList = {50, 40, 30};
    tx.BiasList = {800, 700, 600};
    tx.PaQuiescentCurrentList = {60, 50, 40};
    tx.HdetAvgsList = {0, 0, 0};
    tx.LpmHdetAvgsList = {0, 0, 0};
    tx.MaxFreqCompPwrList = {BenchDbm(3, 50), BenchDbm(2, 40), BenchDbm(1, 30)};
    tx.SegmentLengthList = {handler_test::kLengthUs, handler_test::kLengthUs, handler_test::kLengthUs};
    tx.PurposeList = {1, 1, 1};
    parser->groups = g;
    Prepare<CESCSweepAgentXPTFreqComp>(8);
    ASSERT_EQ(agent_test::Thrown([&] { RunSweep(params, 0); }), "no exception");
    const sweep& s = params.sweeps[0];
    size_t measured = 0;
    for (size_t k = 0; k < s.records.size(); ++k) {
        const ESCSweepRecord& r = s.records[k];
        if (s.testerSteps[k].execute != 1 || r.U8(EscField::kExpectsTEMeasurement) != 1)
            continue;
        const uint8_t pa = aptfc_test::PaState(r);
        const double expected = BenchDbm(pa, aptfc_test::Rgi(r));
        EXPECT_EQ(ESC_GetMeasuredTxPowerRaw(r), double(uint16_t(ESC_GetMeasuredTxPowerDb10(r)))) << k;
        EXPECT_NEAR(ESC_GetMeasuredTxPowerDb10(r) / 10.0, expected, 0.15) << k;
        ++measured;
    }
    EXPECT_EQ(measured, 3u);
}

// A reference calibration on one channel: ten times the bench's power, not
// truncated.
TEST_F(FreqCompAgentsOnBench, ReferenceCalibrationHoldsTenTimesTheBenchPower)
{
    ESCSweepParamGroups g = Band3Groups();
    ESCRefCalParams& rc = g.RefCal;
    rc.FBRxCalMode = 0;
    rc.RefChannel = 19575;
    rc.TxChannelList = {19650};
    rc.PaStateList = {3, 2};
    rc.RgiList = {{50, 60, 41}, {40, 33, 27}};
    rc.BiasList = {{800, 800, 800}, {700, 700, 700}};
    rc.SegmentLengthList = {std::vector<uint32_t>(3, handler_test::kLengthUs),
                            std::vector<uint32_t>(3, handler_test::kLengthUs)};
    rc.FBStateList = {1, 2};
    rc.IcqList = {60, 50};
    rc.MaxExpectedPowerList = {BenchDbm(3, 55), BenchDbm(2, 40)};
    g.FBGainCal.Mode = 1;
    g.FBGainCal.XptModeList = {0, 0};
    g.FBGainCal.GainStateList = {1, 2};
    g.FBGainCal.UBiasList = {0, 0};
    g.FBGainCal.RxScaleList = {100, 100};
    parser->groups = g;
    Prepare<CESCSweepAgentRefCal>(100);
    ASSERT_EQ(agent_test::Thrown([&] { RunSweep(params, 0); }), "no exception");
    const sweep& s = params.sweeps[0];
    size_t measured = 0;
    for (size_t k = 0; k < s.records.size(); ++k) {
        const ESCSweepRecord& r = s.records[k];
        if (s.testerSteps[k].execute != 1 || r.U8(EscField::kExpectsTEMeasurement) != 1)
            continue;
        const double expected = BenchDbm(aptfc_test::PaState(r), aptfc_test::Rgi(r));
        EXPECT_NEAR(ESC_GetMeasuredTxPowerRaw(r) / 10.0, expected, 0.15) << k;
        ++measured;
    }
    EXPECT_EQ(measured, 6u);
}

// A tester that measured fewer channel groups than the sweep has channels.
TEST_F(FreqCompAgentsOnBench, FewerResultListsThanChannelsFail)
{
    ESCSweepParamGroups g = Band3Groups();
    ESCTxFCompParams& tx = g.TxFComp;
    tx.TxChannelList = {19500, 19575};
    tx.PaStateList = {3};
    tx.RgiList = {50};
    tx.BiasList = {800};
    tx.PaQuiescentCurrentList = {60};
    tx.HdetAvgsList = {0};
    tx.LpmHdetAvgsList = {0};
    tx.MaxFreqCompPwrList = {BenchDbm(3, 50)};
    tx.SegmentLengthList = {handler_test::kLengthUs};
    tx.PurposeList = {1};
    parser->groups = g;
    Prepare<CESCSweepAgentXPTFreqComp>(8);
    // The information names a third channel the sweep never visits.
    params.sweepInfos[0].groups.TxFComp.TxChannelList.push_back(19650);
    ASSERT_EQ(agent_test::Thrown([&] {
                  handler->Cfg_And_Execute_Measurements(params, 0);
                  handler->Wait_For_Sweep_To_Complete(params, 0);
              }),
              "no exception");
    EXPECT_EQ(agent_test::Thrown([&] { handler->TE_Fetch_Sweep_Results(params, 0); }),
              "TE Results does not have results for all channels. It has results for only 2.");
    handler->Wait_For_UE_Sweep_To_Complete(params, 0);
}

namespace {
namespace detail_FreqCompAgentsOnBenchTest {

// Both bands' common values: band 3 and band 1 of LTE, one after the other.
class TwoBandParser : public GroupsParser {
public:
    void CopyMultiBandCommonParams(ESCParamBlock&, ESCMultiBandCommon& out, uint16_t i, ErrorList&) override
    {
        out = bands.at(i);
    }
    std::vector<ESCMultiBandCommon> bands;
};

} // namespace detail_FreqCompAgentsOnBenchTest
} // namespace

// A multi-band Tx reference calibration over two sweeps of the parameter
// set runs as one sweep; every measured record holds ten times the bench's
// power.
TEST_F(FreqCompAgentsOnBench, TwoBandTxReferenceCalibrationRunsAsOneSweep)
{
    auto twoBand = std::make_shared<TwoBandParser>();
    SetESCTestParser(twoBand);
    SetESCFreqCompParser(twoBand.get());
    ESCSweepParamGroups g = Band3Groups();
    ESCRefCalParams& rc = g.RefCal;
    rc.FBRxCalMode = 0;
    rc.RefChannel = 19575;
    rc.TxChannelList = {19575};
    rc.PaStateList = {3, 2};
    rc.RgiList = {{50, 41}, {40, 27}};
    rc.BiasList = {{800, 800}, {700, 700}};
    rc.SegmentLengthList = {std::vector<uint32_t>(2, handler_test::kLengthUs),
                            std::vector<uint32_t>(2, handler_test::kLengthUs)};
    rc.FBStateList = {1, 2};
    rc.IcqList = {60, 50};
    rc.MaxExpectedPowerList = {BenchDbm(3, 50), BenchDbm(2, 40)};
    g.FBGainCal.Mode = 1;
    g.FBGainCal.XptModeList = {0, 0};
    g.FBGainCal.GainStateList = {1, 2};
    g.FBGainCal.UBiasList = {0, 0};
    g.FBGainCal.RxScaleList = {100, 100};
    twoBand->groups = g;
    ESCMultiBandCommon band3;
    band3.Band = 3;
    band3.RfMode = handler_test::Band3RfMode();
    band3.Technology = 10;
    twoBand->bands = {band3, band3};
    twoBand->bands[1].Instance = 1;

    auto agent = std::make_shared<aptfc_test::On<CESCSweepAgentMBTxRefCal>>(Manager());
    ESCSweepParams entry;
    entry.sweepType = 115;
    params.paramBlock.rfMode = handler_test::Band3RfMode();
    params.paramBlock.sweeps = {entry, entry};
    sweep out;
    ESCSweepInfo info;
    ESCSweepInfo_Init(info);
    std::vector<std::string> errors;
    agent->CreateSweepRecordList(params, out, info, 0, errors);
    ASSERT_TRUE(errors.empty()) << errors.front();
    ASSERT_EQ(params.sweeps.size(), 1u);
    ASSERT_EQ(params.sweepInfos.back().MultiBandRefCals.size(), 2u);
    ASSERT_EQ(agent_test::Thrown([&] { handler->Build_Sweep(params); }), "no exception");
    ASSERT_EQ(agent_test::Thrown([&] { RunSweep(params, 0); }), "no exception");
    const sweep& s = params.sweeps[0];
    size_t measured = 0;
    for (size_t k = 0; k < s.records.size(); ++k) {
        const ESCSweepRecord& r = s.records[k];
        if (s.testerSteps[k].execute != 1 || r.U8(EscField::kExpectsTEMeasurement) != 1)
            continue;
        const double expected = BenchDbm(aptfc_test::PaState(r), aptfc_test::Rgi(r));
        EXPECT_NEAR(ESC_GetMeasuredTxPowerRaw(r) / 10.0, expected, 0.15) << k;
        ++measured;
    }
    EXPECT_EQ(measured, 8u);
}
