// Prepared sweeps run through the light handler against the emulated phone
// and the emulated ZSCPI tester on one RF bench, in the calibration
// algorithm's order: build once, then per sweep configure and start both
// sides, wait, fetch the tester's and the phone's results.
#include <cmath>

#include "HandlerBench.h"
#include "sweep/ESCHelperFunctions.h"

using handler_test::HandlerOnBench;
using handler_test::Step;
using handler_test::TxStep;

namespace {
namespace detail_HandlerOnBenchTest {

struct PaRgi {
    uint8_t paState;
    uint8_t rgi;
};

// The expected level of each step is the bench's power (as a linearizer's
// expected powers would be).
template <class Bench>
std::vector<Step> LinearizerSteps(const std::vector<PaRgi>& points, Bench&& benchDbm)
{
    std::vector<Step> steps;
    for (const PaRgi& p : points)
        steps.push_back(TxStep(p.paState, p.rgi, true, handler_test::kChannel, handler_test::kLengthUs,
                               benchDbm(p.paState, p.rgi)));
    return steps;
}

} // namespace detail_HandlerOnBenchTest
} // namespace

using detail_HandlerOnBenchTest::PaRgi;

TEST_F(HandlerOnBench, LinearizerSweepStoresTheBenchPowersInTheRecords)
{
    // Rising powers: a gap segment keeps the last power while the tester is
    // levelled for the next one.
    const std::vector<PaRgi> points = {{2, 20}, {2, 30}, {2, 40}, {3, 40}, {3, 50}, {3, 60}};
    CESCParams params;
    handler_test::Append(params, 1, detail_HandlerOnBenchTest::LinearizerSteps(points, [&](int pa, int rgi) { return BenchDbm(pa, rgi); }), handler_test::TxInfo());
    ASSERT_EQ(agent_test::Thrown([&] { handler->Build_Sweep(params); }), "no exception");
    const sweep& s = params.sweeps[0];
    // A radio configuration record before the first record, a gap segment
    // at each level change after the first measured one, a closing record
    // after the last; none of them measured.
    ASSERT_EQ(s.records.size(), points.size() + 2 + (points.size() - 1));
    ASSERT_EQ(s.testerSteps.size(), s.records.size());
    EXPECT_EQ(s.records.front().U8(EscRec::kConfigSegment), 1);
    for (size_t k = 2; k + 1 < s.records.size(); k += 2)
        EXPECT_EQ(s.records[k].U8(EscRec::kNoOpSegment), 1) << k;
    EXPECT_EQ(s.testerSteps.front().execute, 0);
    EXPECT_EQ(s.testerSteps.back().execute, 0);

    ASSERT_EQ(agent_test::Thrown([&] { RunSweep(params, 0); }), "no exception");
    for (size_t k = 0; k < points.size(); ++k) {
        const ESCSweepRecord& r = s.records[2 * k + 1];
        const double expected = BenchDbm(points[k].paState, points[k].rgi);
        // Tenths of a dB as the 16-bit pattern of the truncated value.
        const double raw = ESC_GetMeasuredTxPowerRaw(r);
        EXPECT_EQ(raw, double(uint16_t(ESC_GetMeasuredTxPowerDb10(r)))) << k;
        EXPECT_NEAR(ESC_GetMeasuredTxPowerDb10(r) / 10.0, expected, 0.15) << k;
    }
}

namespace {
namespace detail_HandlerOnBenchTest {

// A frequency-compensation sweep prepared without the build: per channel
// PA state 3 at RGI 50 and PA state 2 at RGI 40, every record measured,
// the opcodes generated.
template <class Bench>
CESCParams FreqCompParams(const std::vector<uint32_t>& channels, Bench&& benchDbm)
{
    std::vector<Step> steps;
    for (uint32_t channel : channels)
        for (PaRgi p : {PaRgi{3, 50}, PaRgi{2, 40}}) {
            steps.push_back(TxStep(p.paState, p.rgi, true, channel, handler_test::kLengthUs,
                                   benchDbm(p.paState, p.rgi)));
            steps.back().record.Set<uint16_t>(EscRec::kTxLevelKey, 4);
        }
    CESCParams params;
    ESCSweepInfo info = handler_test::TxInfo();
    info.RetuneWaitTime = 0;
    info.groups.TxFComp.TxChannelList = channels;
    handler_test::Append(params, 4, steps, info);
    for (ESCSweepRecord& r : params.sweeps[0].records)
        GenerateEscOpcode(&r);
    return params;
}

} // namespace detail_HandlerOnBenchTest
} // namespace

TEST_F(HandlerOnBench, FrequencyCompensationRowsGoToTheirChannelsWithTheChannelOffsets)
{
    const std::vector<uint32_t> channels = {19300, 19575, 19850};
    CESCParams params = detail_HandlerOnBenchTest::FreqCompParams(
        channels, [&](int pa, int rgi) { return BenchDbm(pa, rgi); });
    ESCSweepInfo& info = params.sweepInfos[0];
    info.groups.TxFComp.CompPwrPerState[{3, 4}] = {0.5, 0.25, -0.75};  // PA state 3 only
    ASSERT_EQ(agent_test::Thrown([&] { RunSweep(params, 0); }), "no exception");
    const sweep& s = params.sweeps[0];
    ASSERT_EQ(s.records.size(), 6u);
    for (size_t c = 0; c < channels.size(); ++c) {
        const ESCSweepRecord& pa3 = s.records[2 * c];
        const ESCSweepRecord& pa2 = s.records[2 * c + 1];
        // The offset is added to the stored tenths-of-a-dB pattern as it is.
        const double offset = info.groups.TxFComp.CompPwrPerState[{3, 4}][c];
        const double pa3Raw = ESC_GetMeasuredTxPowerRaw(pa3);
        EXPECT_DOUBLE_EQ(pa3Raw - offset, std::trunc(pa3Raw - offset)) << c;
        EXPECT_NEAR(int16_t(uint16_t(pa3Raw - offset)) / 10.0, BenchDbm(3, 50), 0.15) << c;
        EXPECT_NEAR(ESC_GetMeasuredTxPowerDb10(pa2) / 10.0, BenchDbm(2, 40), 0.15) << c;
        EXPECT_DOUBLE_EQ(ESC_GetMeasuredTxPowerRaw(pa2), std::trunc(ESC_GetMeasuredTxPowerRaw(pa2))) << c;
    }
}

TEST_F(HandlerOnBench, FrequencyCompensationWithRowsMissingFailsWithTheCount)
{
    // The tester measures three channel groups; the sweep names four.
    CESCParams params = detail_HandlerOnBenchTest::FreqCompParams(
        {19300, 19575, 19850}, [&](int pa, int rgi) { return BenchDbm(pa, rgi); });
    params.sweepInfos[0].groups.TxFComp.TxChannelList.push_back(19900);
    EXPECT_EQ(agent_test::Thrown([&] { RunSweep(params, 0); }),
              "TE Results does not have results for all channels. It has results for only 3.");
    // With one reference channel the rows present are enough.
    CESCParams single = detail_HandlerOnBenchTest::FreqCompParams(
        {19300, 19575, 19850}, [&](int pa, int rgi) { return BenchDbm(pa, rgi); });
    single.sweepInfos[0].groups.TxFComp.TxChannelList.push_back(19900);
    single.sweepInfos[0].SingleRefChannel = 1;
    EXPECT_EQ(agent_test::Thrown([&] { RunSweep(single, 0); }), "no exception");
}

TEST_F(HandlerOnBench, TooLongSweepFailsTheBuildWithThePaState)
{
    TE_Capabilities caps = handler->TesterCapabilities();
    caps.value1 = 4;
    handler->SetTesterCapabilities(caps);
    CESCParams params;
    handler_test::Append(params, 1,
                         detail_HandlerOnBenchTest::LinearizerSteps({{2, 20}, {2, 30}, {2, 40}, {2, 50}, {2, 60}},
                                                                    [&](int pa, int rgi) { return BenchDbm(pa, rgi); }),
                         handler_test::TxInfo());
    const std::string text = agent_test::Thrown([&] { handler->Build_Sweep(params); });
    EXPECT_EQ(text.rfind("Sweep for PA2 contains more elements than can be supported by this box.", 0), 0u) << text;
    EXPECT_NE(text.find("but max supported: 4"), std::string::npos) << text;
}

TEST_F(HandlerOnBench, PhoneErrorWordEndsTheRunWithItsText)
{
    CESCParams params;
    std::vector<Step> steps = detail_HandlerOnBenchTest::LinearizerSteps(
        {{2, 20}, {2, 30}}, [&](int pa, int rgi) { return BenchDbm(pa, rgi); });
    // HDET readings: the phone returns a result for each record.
    for (Step& s : steps)
        ESC_SetSweepRecordTxConfig(s.record, 2, 20, 800, 0, 0, 60, 0, 0, 0.0, 0, /*hdet*/ 2, 0, 0b1, 0xFFFF, 0, 63, 1,
                                   1, 0, 0, 0, 0, 0, 0, 0);
    handler_test::Append(params, 1, steps, handler_test::TxInfo());
    handler_test::Append(params, 1, steps, handler_test::TxInfo());
    ASSERT_EQ(agent_test::Thrown([&] { handler->Build_Sweep(params); }), "no exception");
    phone->engine.SetSegmentErrors({{2, 0x8}, {1, 0x6}});
    EXPECT_EQ(agent_test::Thrown([&] {
                  handler->Cfg_And_Execute_Measurements(params, 1);
                  handler->Wait_For_Sweep_To_Complete(params, 1);
                  handler->TE_Fetch_Sweep_Results(params, 1);
                  handler->Wait_For_UE_Sweep_To_Complete(params, 1);
              }),
              "no exception");
    EXPECT_EQ(agent_test::Thrown([&] { handler->UUT_Fetch_Sweep_Results(params, 1); }),
              "Error Code from DLIX_FTM_GET_ESC_SWEEP_RESULTS API = " + ESC_SegmentErrorText(0x6) +
                  " for Segment number 1 in sweep 1.CESCMeasHandler::UUT_Fetch_Sweep_Results");
}

TEST_F(HandlerOnBench, NegativePowerIsStoredAsItsSixteenBitPatternExceptInKindSeventeen)
{
    // PA state 1 at RGI 0 sends -12.34 dBm: -123.4 tenths.
    rfbench::TxModel model;
    model.dbmAtGainZero = -10.0;
    model.dbPerGainIndex = 0.5;
    model.paStateOffsetDb = {{1, -2.34}};
    bench->SetTxModel(0, 0, model);
    CESCParams params;
    std::vector<Step> steps = {TxStep(1, 0, true, handler_test::kChannel, handler_test::kLengthUs, -12.0),
                               TxStep(1, 0, true, handler_test::kChannel, handler_test::kLengthUs, -12.0)};
    steps[1].record.Set<uint16_t>(EscRec::kSegmentKind, 17);
    handler_test::Append(params, 1, steps, handler_test::TxInfo());
    ASSERT_EQ(agent_test::Thrown([&] { handler->Build_Sweep(params); }), "no exception");
    ASSERT_EQ(agent_test::Thrown([&] { RunSweep(params, 0); }), "no exception");
    const sweep& s = params.sweeps[0];
    ASSERT_EQ(s.records.size(), 4u);  // configuration, two records, closing
    EXPECT_EQ(ESC_GetMeasuredTxPowerRaw(s.records[1]), 65413.0);
    EXPECT_NEAR(ESC_GetMeasuredTxPowerRaw(s.records[2]), -123.4, 0.01);
}

TEST_F(HandlerOnBench, StaggeredSweepsGetTheDefaultTriggerWait)
{
    struct Case {
        uint16_t type;
        uint32_t triggerMode;
        uint8_t triggerFlag;
        uint8_t shortWait;
        uint32_t firstWait;
        uint32_t expected;
    };
    const Case cases[] = {
        {1, 10, 0, 0, 0, 500}, {1, 11, 0, 1, 0, 50}, {1, 10, 1, 0, 0, 0},  // trigger flag set: default trigger
        {1, 0, 0, 0, 0, 0},    {1, 10, 0, 0, 7, 7},                         // already set: kept
    };
    for (const Case& c : cases) {
        CESCParams params;
        params.shortTriggerWait = c.shortWait;
        ESCSweepInfo info = handler_test::TxInfo();
        info.TriggerMode = c.triggerMode;
        info.TriggerFlag = c.triggerFlag;
        handler_test::Append(params, c.type, {TxStep(2, 20, true), TxStep(2, 20, true)}, info);
        params.sweeps[0].testerSteps[0].triggerWait = c.firstWait;
        ASSERT_EQ(agent_test::Thrown([&] { handler->TE_Configure_Sweep(params, 0); }), "no exception");
        for (const ESCSegmentTiming& t : params.sweeps[0].testerSteps)
            EXPECT_EQ(t.triggerWait, c.firstWait == 0 ? c.expected : (&t == &params.sweeps[0].testerSteps[0] ? 7u : 0u))
                << c.triggerMode << " " << int(c.triggerFlag);
    }
}

namespace {
namespace detail_HandlerOnBenchTest {

// The station's ZSCPI tester with the band set-up's arguments kept.
class BandKeepingTester : public CRFCalCleanMeasurementManager_ZentrovaSCPI {
public:
    void TE_Set_Band(int32_t band, int32_t calType, bool skip) override
    {
        seen.push_back({band, calType, skip ? 1 : 0});
        CRFCalCleanMeasurementManager_ZentrovaSCPI::TE_Set_Band(band, calType, skip);
    }
    std::vector<std::vector<int32_t>> seen;
};
} // namespace detail_HandlerOnBenchTest
} // namespace

TEST_F(HandlerOnBench, InitSweepSetsTheBandOnBothTesterInterfacesWithSkipCPInitExactlyOne)
{
    struct Case {
        int value;  // -1: no key
        int32_t skip;
    };
    const Case cases[] = {{-1, 0}, {0, 0}, {1, 1}};
    const int32_t nvMode = CBandHelper::RFModeToNVMode(handler_test::Band3RfMode());
    for (const Case& c : cases) {
        GetGlobalRepository()->RemoveValue("SkipCPInit");
        if (c.value >= 0)
            GetGlobalRepository()->SetBool("SkipCPInit", c.value == 1, 3);
        detail_HandlerOnBenchTest::BandKeepingTester keepingTester;
        keepingTester.SetLinkManager(link.get());
        int32_t noBand = -1;
        link->TE_Set_Band(noBand, 0, true);
        CESCMeasHandlerLite h(link.get(), &keepingTester);
        ASSERT_EQ(agent_test::Thrown([&] { h.Init_Sweep(handler_test::Band3RfMode(), 7); }), "no exception");
        // 19 whatever the second argument.
        const std::vector<std::vector<int32_t>> expected = {{nvMode, 19, c.skip}};
        EXPECT_EQ(link->GetBand(), nvMode);
        EXPECT_EQ(keepingTester.seen, expected) << c.value;
    }
    GetGlobalRepository()->RemoveValue("SkipCPInit");
}
