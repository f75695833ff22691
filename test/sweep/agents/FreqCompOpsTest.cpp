// The build and tester operations the frequency-compensation, carrier-
// aggregation and reference-calibration agents share: which set-up, wait,
// default and closing records each class's rule inserts, the tester's
// configuration (lead step, dropped trailing steps, retune steps, trigger
// waits, option gate) and the three result fetches with their storage
// forms and shortage errors.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "AgentTestSupport.h"
#include "AptFreqCompTestSupport.h"
#include "sweep/agents/ESCFreqCompAgentOps.h"
#include "sweep/agents/EscWaitRecords.h"

using namespace aptfc_test;
using esc_fcomp::BuildRule;
using esc_fcomp::ConfigureForm;

namespace {
namespace detail_FreqCompOpsTest {

// One input record: band, master device, channel, segment kind, master
// device state and Tx bandwidth; all 1000 us long.
struct In {
    uint16_t band;
    uint8_t device;
    uint32_t channel;
    uint16_t kind = 0;
    uint8_t state = 0;
    uint32_t txBw = 3;
};

void AddRecord(sweep& s, const In& in)
{
    ESCSweepRecord r;
    ESC_ResetSweepRecord(&r);
    ESC_SetSweepRecordRadioConfig(r, 0, 0, 10, in.band, in.device, 1, in.state, 0, 0, in.txBw, in.txBw, 50, 0, 0, 1,
                                  in.channel, 1000, 0, 0);
    r.Set<uint16_t>(EscField::kSweepType, s.sweepNumber);
    r.Set<uint16_t>(EscField::kSubMode, in.kind);
    ESCSegmentTiming step;
    ESC_InitSegmentTiming(step, int32_t(in.channel), 20.0, 1000.0, -115.0, 0, 3, 3, 1, 0, -1);
    s.records.push_back(r);
    s.testerSteps.push_back(step);
}

// One word per record: "w:<length>" for a wait or default record (a
// no-operation copy), "C<wait kind><measure kind>[s]:<length>" for a
// configuration record (s: second flag), "X" for the closing record, "R<channel>" otherwise.
std::string Describe(const sweep& s)
{
    std::ostringstream o;
    for (size_t k = 0; k < s.records.size(); ++k) {
        const ESCSweepRecord& r = s.records[k];
        if (k > 0)
            o << ' ';
        if (r.U8(EscField::kNoOpSegment) == 1)
            o << "w:" << r.U16(EscField::kSegmentLength);
        else if (r.U8(EscField::kConfigRadio) == 1)
            o << 'C' << int(r.U8(EscField::RadioDevice(2))) << int(r.U8(EscField::RadioDevice(3)))
              << (r.U8(EscWaitField::kRadioSetupValue) == 1 ? "s" : "") << ':' << r.U16(EscField::kSegmentLength);
        else if (s.testerSteps[k].insertedRecord == 1)
            o << 'X';
        else
            o << 'R' << r.U32(EscField::Channel(0));
    }
    return o.str();
}

// A tester that also plays back the first form of the result read.
class Tester : public ScriptedTester {
public:
    using ScriptedTester::TE_Get_Cal_Sweep_Results;
    void TE_Get_Cal_Sweep_Results(std::vector<std::vector<double>>& out, int32_t count, bool forceTxRx) override
    {
        fetchArgs = {count, forceTxRx ? 1 : 0};
        out = results;
    }
};

} // namespace detail_FreqCompOpsTest
} // namespace

using namespace detail_FreqCompOpsTest;

namespace {

class FreqCompOps : public ::testing::Test {
protected:
    void SetUp() override { agent_test::SetCallProcessor(nullptr, nullptr); }

    // Sweep `index` of `count` sweeps of the given type with the records.
    sweep& Sweep(uint16_t type, const std::vector<In>& in, size_t index = 0, size_t count = 1)
    {
        params = CESCParams();
        params.sweeps.resize(count);
        params.sweepInfos.resize(count);
        for (ESCSweepInfo& info : params.sweepInfos) {
            ESCSweepInfo_Init(info);
            info.RetuneWaitTime = 2500;
            info.SetupWaitTime = 3000;
            info.FirstChannelWaitTime = 1000;
            info.groups.TxFComp.SegmentLengthList = {1000};
        }
        sweep& s = params.sweeps[index];
        s.sweepNumber = type;
        for (const In& r : in)
            AddRecord(s, r);
        return s;
    }
    ESCSweepInfo& Info(size_t index = 0) { return params.sweepInfos[index]; }

    bool root = (agent_test::InstallRoot(), true);
    test_support::StreamCapture streams;
    Tester tester;
    CESCParams params;
};

} // namespace

// The set-up each class's rule inserts: first record, band, device and
// channel changes, the Tx case, the closing record, split and second
// flags, the default records of the SCell rule, the quick band set-up and
// the multi-band Tx reference calibration working in place.
TEST_F(FreqCompOps, BuildSweepRulesPerClass)
{
    struct Case {
        const char* name;
        BuildRule rule;
        uint16_t type;
        std::vector<In> records;
        uint8_t rxMask;
        uint32_t infoType;
        uint8_t flag;  // QuickBandSetup or the Tx ref-cal set-up reuse
        const char* expected;
    };
    const Case cases[] = {
        {"xpt one record: first set-up, no closing", BuildRule::Xpt, 8, {{3, 0, 100}}, 0, 8, 0, "C40:1000 R100"},
        {"xpt channel change with Tx case, closing", BuildRule::Xpt, 8,
         {{3, 0, 100}, {3, 0, 100}, {3, 0, 200}, {3, 0, 200}}, 0x02, 8, 0,
         "C42:1000 R100 R100 C44:1000 w:1000 w:1000 R200 R200 X"},
        {"xpt sweep type 10 takes the 0x16 mask", BuildRule::Xpt, 8, {{3, 0, 100}, {3, 0, 100}}, 0x08, 10, 0,
         "C40:1000 R100 R100 X"},
        {"xpt band change", BuildRule::Xpt, 8, {{3, 0, 100}, {7, 0, 100}, {7, 0, 100}}, 0, 8, 0,
         "C40:1000 R100 C32:1000 w:1000 w:1000 R100 R100 X"},
        {"xpt SCell Rx kind: band, device change, no closing", BuildRule::Xpt, 8,
         {{3, 0, 100, 10}, {7, 0, 100, 10}, {7, 1, 200, 10}}, 0, 8, 0,
         "C40:1000 R100 C22:1000 w:1000 w:1000 R100 C22:1000 w:1000 w:1000 R200"},
        {"ref cal: split first set-up, Tx seen, closing", BuildRule::RefCal, 100,
         {{3, 0, 100}, {3, 0, 100}, {3, 0, 200}, {3, 0, 200}}, 0x02, 100, 0,
         "C32:3000 R100 R100 C44:1000 w:1000 w:1000 R200 R200 X"},
        {"ref cal without Tx paths: a last channel change, no closing", BuildRule::RefCal, 100,
         {{3, 0, 100}, {3, 0, 200}, {3, 0, 300}}, 0, 100, 0,
         "C30:3000 R100 C40:1000 w:1000 w:1000 R200 C40:1000 w:1000 w:1000 R300"},
        {"ref cal: bandwidth change on type 10 with second flag", BuildRule::RefCal, 100,
         {{3, 0, 100, 0, 0, 3}, {3, 0, 100, 0, 0, 5}, {3, 0, 100, 10, 0, 5}}, 0, 10, 0,
         "C30:3000 R100 C32s:1000 w:1000 w:1000 R100 R100 X"},
        {"scell: default records after the split set-up", BuildRule::SCell, 113,
         {{3, 0, 100}, {3, 0, 200}, {3, 0, 200}}, 0, 113, 0,
         "C32:3000 w:1000 w:1000 R100 C44:1000 w:1000 w:1000 R200 R200 X"},
        {"scell: device change at a channel change", BuildRule::SCell, 113, {{3, 0, 100}, {3, 1, 200, 10}}, 0, 113,
         0, "C32:3000 w:1000 w:1000 R100 C22:1000 w:1000 w:1000 R200"},
        {"intra CA: the record's own state, no closing", BuildRule::IntraCA, 14,
         {{3, 0, 100, 0, 2}, {3, 0, 200, 0, 2}, {3, 1, 200, 0, 4}}, 0, 14, 0,
         "C22:1000 w:1000 w:1000 R100 C42:1000 w:1000 w:1000 R200 C42:1000 w:1000 w:1000 R200"},
        {"multi-band intra CA: band change waits the retune", BuildRule::MBIntraCA, 114,
         {{3, 0, 100, 0, 2}, {7, 0, 300, 0, 3}}, 0, 114, 0, "C22:1000 w:1000 w:1000 R100 C32:1000 w:1000 w:1000 R300"},
        {"multi-band Rx: full band set-up", BuildRule::MBRx, 110,
         {{3, 0, 100, 0, 0}, {3, 0, 200, 0, 0}, {7, 0, 300, 0, 2}, {7, 0, 400, 0, 2}}, 0x02, 110, 0,
         "C32:1000 w:1000 w:1000 R100 C42:1000 w:1000 w:1000 R200 C22:1000 w:1000 w:1000 R300 C42:1000 w:1000 "
         "w:1000 R400"},
        {"multi-band Rx: quick band set-up keeps its measure kind", BuildRule::MBRx, 110,
         {{3, 0, 100}, {7, 0, 300}, {7, 0, 400}}, 0x02, 110, 1,
         "C32:1000 w:1000 w:1000 R100 C44:1000 w:1000 w:1000 R300 C44:1000 w:1000 w:1000 R400"},
        {"multi-band Tx ref cal in place", BuildRule::MBTxRefCal, 115, {{3, 0, 100}, {3, 0, 200}, {7, 0, 300}}, 0,
         115, 0, "C30:3000 R100 C40:1000 w:1000 w:1000 R200 C30:1000 w:1000 w:1000 R300 X"},
        {"multi-band Tx ref cal reusing the set-up", BuildRule::MBTxRefCal, 115,
         {{3, 0, 100}, {7, 0, 300}, {7, 0, 300}}, 0x02, 115, 1,
         "C32:3000 R100 C42:1000 w:1000 w:1000 R300 R300 X"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto agent = std::make_shared<On<CESCSweepAgent>>(tester);
        Sweep(c.type, c.records);
        Info().groups.Devices.RxDeviceMask = c.rxMask;
        Info().TriggerMode = c.infoType;
        Info().QuickBandSetup = c.flag;
        Info().MBTxReuseSetup = c.flag;
        esc_fcomp::BuildSweep(*agent, params, 0, c.rule);
        const sweep& s = params.sweeps[0];
        EXPECT_EQ(Describe(s), c.expected);
        ASSERT_EQ(s.records.size(), s.testerSteps.size());
    }
}

// An XPT sweep after a sweep with carrier aggregation starts with the full
// set-up and the set-up wait.
TEST_F(FreqCompOps, XptFirstSetUpAfterACarrierAggregationSweep)
{
    auto agent = std::make_shared<On<CESCSweepAgent>>(tester);
    Sweep(8, {{3, 0, 100}, {3, 0, 100}}, 1, 2);
    Info(0).groups.RxFComp.MeasureCA = 1;
    esc_fcomp::BuildSweep(*agent, params, 1, BuildRule::Xpt);
    EXPECT_EQ(Describe(params.sweeps[1]), "C30:1000 w:1000 w:1000 R100 R100 X");
}

// On a list tester (400 steps) the XPT build ends with the split of the
// records that carry the split actions; on others it does not.
TEST_F(FreqCompOps, XptBuildSplitsFlaggedRecordsOnlyOnTheListTester)
{
    for (const int32_t limit : {400, 2000}) {
        SCOPED_TRACE(limit);
        TE_Capabilities caps;
        caps.value2 = limit;
        tester.SetCapabilities(caps);
        auto agent = std::make_shared<On<CESCSweepAgent>>(tester);
        Sweep(8, {{3, 0, 100}});
        Info().testerActionByAgent = 1;
        // A record whose opcode carries split actions (an Rx measurement
        // with a Tx measurement).
        ESCSweepRecord& r = params.sweeps[0].records[0];
        ESC_SetSweepRecordTxConfig(r, 2, 40, 0, 0, 0, 0, 0, 0, 0.0, 0, 0, 0, 1, 0, 0, 63, 1, 1, 0, 3, 0, 2, 2, 0, 0);
        ESC_SetSweepRecordRxConfig(r, 1, 0, 0, 400, 7, nullptr, 0, 0);
        esc_fcomp::BuildSweep(*agent, params, 0, BuildRule::Xpt);
        const sweep& s = params.sweeps[0];
        const uint64_t split = s.records.back().U64(EscRec::kOpcode);
        if (limit == 400)
            EXPECT_EQ(s.records.size(), 3u) << Describe(s);
        else
            EXPECT_EQ(s.records.size(), 2u) << Describe(s) << " " << split;
    }
}

// The tester's configuration: the lead step, the dropped unmeasured steps
// at the end, the retune steps per channel, and the error when the first
// measured step is the last.
TEST_F(FreqCompOps, ConfigureSweepLeadStepTrailingStepsAndRetuneSteps)
{
    struct Case {
        std::vector<uint8_t> measured;
        uint32_t retuneUs;
        int32_t lead;
        size_t sent;
        int32_t steps;
        const char* error;
    };
    const Case cases[] = {
        {{0, 0, 0}, 2500, 0, 1, 3, nullptr},        // no TE step: lead 0, first step only
        {{0, 1, 0, 0}, 2500, 1, 2, 3, nullptr},     // trailing unmeasured steps dropped
        {{1, 0, 1, 0}, 2000, 0, 3, 2, nullptr},     // kept up to the last measured step
        {{0, 0, 1}, 2500, 0, 0, 0, "No \"TE Action\" specified for Sweep Index 3."},
        {{}, 2500, 0, 0, 0, nullptr},               // no step at all
    };
    for (const Case& c : cases) {
        std::vector<In> in;
        for (size_t k = 0; k < c.measured.size(); ++k)
            in.push_back({3, 0, uint32_t(100 + k)});
        Sweep(8, in, 3, 4);
        for (size_t k = 0; k < c.measured.size(); ++k)
            params.sweeps[3].testerSteps[k].execute = c.measured[k];
        Info(3).RetuneWaitTime = c.retuneUs;
        tester.configured.clear();
        tester.configFirst = -1;
        const std::string thrown =
            agent_test::Thrown([&] { esc_fcomp::ConfigureSweep(tester, params, 3, ConfigureForm::Standard); });
        if (c.error != nullptr) {
            EXPECT_EQ(thrown, c.error);
            EXPECT_EQ(tester.configFirst, -1) << "the tester was configured";
            continue;
        }
        EXPECT_EQ(thrown, "no exception");
        EXPECT_EQ(tester.configFirst, c.lead);
        EXPECT_EQ(tester.configured.size(), c.sent);
        EXPECT_EQ(tester.configSteps, c.steps);
        EXPECT_TRUE(tester.configForce);
        EXPECT_FALSE(tester.configRetrigger);
    }
}

// Trigger waits of staggered sweeps (types 10 and 11 without stagger-off),
// on every step or only the first (multi-band Rx), a type-112 entry of a
// reference calibration always; the Tx-measurement option and its gate.
TEST_F(FreqCompOps, ConfigureSweepTriggerWaitsAndOptionGate)
{
    struct Case {
        ConfigureForm form;
        uint32_t infoType;
        uint16_t entryType;
        uint8_t staggerOff, shortWait, option, gate;
        uint32_t firstWait;
        std::vector<uint32_t> waits;
        int32_t nonStaggered, passedOption;
    };
    const Case cases[] = {
        {ConfigureForm::Standard, 11, 11, 0, 0, 0, 0, 0, {500, 500, 500}, 0, 0},
        {ConfigureForm::Standard, 10, 11, 0, 1, 1, 0, 0, {50, 50, 50}, 0, 1},
        {ConfigureForm::Standard, 11, 11, 1, 0, 0, 0, 0, {0, 0, 0}, 1, 0},
        {ConfigureForm::Standard, 11, 11, 0, 0, 0, 0, 7, {7, 0, 0}, 0, 0},
        {ConfigureForm::Standard, 8, 8, 0, 0, 0, 0, 0, {0, 0, 0}, 1, 0},
        {ConfigureForm::FirstStepStagger, 11, 110, 0, 0, 0, 0, 0, {500, 0, 0}, 0, 0},
        {ConfigureForm::RefCal, 100, 112, 1, 0, 1, 1, 0, {500, 500, 500}, 0, 0},
        {ConfigureForm::RefCal, 100, 100, 0, 0, 1, 0, 0, {0, 0, 0}, 1, 1},
        {ConfigureForm::MBTxRefCal, 115, 115, 0, 0, 1, 1, 0, {0, 0, 0}, 1, 0},
    };
    for (const Case& c : cases) {
        Sweep(c.entryType, {{3, 0, 100}, {3, 0, 200}, {3, 0, 300}});
        params.shortTriggerWait = c.shortWait;
        Info().TriggerMode = c.infoType;
        Info().TriggerFlag = c.staggerOff;
        Info().UsePilotOnlyWaveform = c.option;
        Info().TxRefCalGate = c.gate;
        params.sweeps[0].testerSteps[0].triggerWait = c.firstWait;
        ASSERT_EQ(agent_test::Thrown([&] { esc_fcomp::ConfigureSweep(tester, params, 0, c.form); }), "no exception");
        std::vector<uint32_t> waits;
        for (const ESCSegmentTiming& t : params.sweeps[0].testerSteps)
            waits.push_back(t.triggerWait);
        EXPECT_EQ(waits, c.waits) << int(c.form) << " type " << c.infoType;
        EXPECT_EQ(tester.configWaveform, c.nonStaggered);
        EXPECT_EQ(tester.configPilot, c.passedOption);
    }
}

// The XPT fetch: one power list per channel group; the stored value is the
// 16-bit pattern of the truncated tenths; the first step on a new channel
// still reads the previous list; a record that is neither measured nor a
// configuration skips a sample; channel offsets by PA state and level key.
TEST_F(FreqCompOps, XptFetchStoresPatternsPerChannelGroup)
{
    auto agent = std::make_shared<On<CESCSweepAgent>>(tester);
    Sweep(8, {{3, 0, 100}, {3, 0, 100}, {3, 0, 100}, {3, 0, 200}, {3, 0, 200}});
    sweep& s = params.sweeps[0];
    Info().groups.TxFComp.TxChannelList = {100, 200};
    Info().RetuneWaitTime = 2500;  // 3 steps per channel group, 2 skipped
    // Record 1 takes no measurement and is no configuration: a skipped sample.
    s.records[1].Set<uint8_t>(EscField::kExpectsTEMeasurement, 0);
    // Record 4 carries PA state 2 and level key 5 with a channel offset.
    ESC_SetSweepRecordTxConfig(s.records[4], 2, 40, 0, 0, 0, 0, 0, 0, 0.0, 0, 0, 0, 1, 5, 0, 63, 1, 1, 0, 3, 0, 2, 2,
                               0, 0);
    Info().groups.TxFComp.CompPwrPerState[{2, 5}] = {1.0, 3.0};
    tester.results = {{-5.35, 1.0, 20.47, 7.0}, {12.0, 13.0}};
    ASSERT_EQ(agent_test::Thrown([&] { esc_fcomp::FetchXptResults(tester, *agent, params, 0); }), "no exception");
    EXPECT_EQ(tester.fetchArgs, (std::vector<int32_t>{0, 3, 0, 0, 1}));
    EXPECT_EQ(ESC_GetMeasuredTxPowerRaw(s.records[0]), 65483.0);
    EXPECT_EQ(ESC_GetMeasuredTxPowerRaw(s.records[2]), 204.0);
    EXPECT_EQ(ESC_GetMeasuredTxPowerRaw(s.records[3]), 70.0);   // still the first list
    EXPECT_EQ(ESC_GetMeasuredTxPowerRaw(s.records[4]), 123.0);  // 120 + the second channel's offset
}

// Fewer lists than channels fail with the tester's count; a list too short
// for the records fails naming the sweep, group and sample.
TEST_F(FreqCompOps, XptFetchShortResultsFail)
{
    auto agent = std::make_shared<On<CESCSweepAgent>>(tester);
    Sweep(8, {{3, 0, 100}, {3, 0, 100}, {3, 0, 200}}, 2, 3);
    Info(2).groups.TxFComp.TxChannelList = {100, 200};
    tester.results = {{1.0, 2.0, 3.0}};
    EXPECT_EQ(agent_test::Thrown([&] { esc_fcomp::FetchXptResults(tester, *agent, params, 2); }),
              "TE Results does not have results for all channels. It has results for only 1.");
    EXPECT_EQ(ESC_GetMeasuredTxPowerRaw(params.sweeps[2].records[0]), 0.0);
    tester.results = {{1.0}, {2.0}};
    EXPECT_EQ(agent_test::Thrown([&] { esc_fcomp::FetchXptResults(tester, *agent, params, 2); }),
              "TE Results of Sweep Index 2 hold no sample 1 in group 0 (2 groups).");
    EXPECT_EQ(ESC_GetMeasuredTxPowerRaw(params.sweeps[2].records[0]), 10.0);
    EXPECT_EQ(ESC_GetMeasuredTxPowerRaw(params.sweeps[2].records[1]), 0.0);
}

// On the list tester only records with a tester-measured Tx action take a
// sample, and a new first channel starts a new list.
TEST_F(FreqCompOps, XptFetchOnTheListTesterFollowsTheActionFlags)
{
    TE_Capabilities caps;
    caps.value2 = 400;
    tester.SetCapabilities(caps);
    auto agent = std::make_shared<On<CESCSweepAgent>>(tester);
    Sweep(8, {{3, 0, 100}, {3, 0, 100}, {3, 0, 100}, {3, 0, 200}});
    Info().testerActionByAgent = 1;
    Info().groups.TxFComp.TxChannelList = {100, 200};
    sweep& s = params.sweeps[0];
    const uint64_t flags[] = {0x200, 0x100, 0x800, 0x200};
    for (size_t k = 0; k < 4; ++k)
        s.records[k].Set<uint64_t>(EscRec::kOpcode, flags[k]);
    tester.results = {{1.0, 2.0}, {3.0}};
    ASSERT_EQ(agent_test::Thrown([&] { esc_fcomp::FetchXptResults(tester, *agent, params, 0); }), "no exception");
    EXPECT_EQ(ESC_GetMeasuredTxPowerRaw(s.records[0]), 10.0);
    EXPECT_EQ(ESC_GetMeasuredTxPowerRaw(s.records[1]), 0.0);
    EXPECT_EQ(ESC_GetMeasuredTxPowerRaw(s.records[2]), 20.0);
    EXPECT_EQ(ESC_GetMeasuredTxPowerRaw(s.records[3]), 30.0);
}

// The reference-calibration fetch stores ten times the power untruncated,
// starts at the first measured step, asks for ceil(retune / step) samples
// (one when no measured step sizes it), and in the multi-band form skips
// the band set-up's samples on a new band.
TEST_F(FreqCompOps, RefCalFetchStoresTenTimesThePower)
{
    Sweep(100, {{3, 0, 100}, {3, 0, 100}, {3, 0, 100}, {3, 0, 200}});
    sweep& s = params.sweeps[0];
    s.testerSteps[0].execute = 0;
    Info().RetuneWaitTime = 2500;
    tester.results = {{-5.35, 1.25, 7.5}, {9.0}};
    std::string note;
    ASSERT_EQ(agent_test::Thrown([&] { note = esc_fcomp::FetchRefCalResults(tester, params, 0, false); }),
              "no exception");
    EXPECT_EQ(note, "");
    EXPECT_EQ(tester.fetchArgs, (std::vector<int32_t>{3, 1}));
    EXPECT_EQ(ESC_GetMeasuredTxPowerRaw(s.records[0]), 0.0);
    EXPECT_DOUBLE_EQ(ESC_GetMeasuredTxPowerRaw(s.records[1]), -53.5);
    EXPECT_DOUBLE_EQ(ESC_GetMeasuredTxPowerRaw(s.records[2]), 12.5);
    EXPECT_DOUBLE_EQ(ESC_GetMeasuredTxPowerRaw(s.records[3]), 75.0);

    // First measured step asked for, but none: one sample per channel.
    for (ESCSegmentTiming& t : s.testerSteps)
        t.execute = 0;
    Info().RefCalFirstMeasured = 1;
    ASSERT_EQ(agent_test::Thrown([&] { note = esc_fcomp::FetchRefCalResults(tester, params, 0, false); }),
              "no exception");
    EXPECT_EQ(tester.fetchArgs, (std::vector<int32_t>{1, 1}));
    EXPECT_NE(note.find("one sample per channel"), std::string::npos) << note;
}

TEST_F(FreqCompOps, MultiBandRefCalFetchSkipsTheBandSetUpSamples)
{
    struct Case {
        uint8_t reuse;
        double expectedSecondBand;
    };
    // Retune 2500 us on 1000 us steps: d = 3; set-up 6000: b = 5, k = 3.
    for (const Case& c : {Case{0, 40.0}, Case{1, 10.0}}) {
        Sweep(115, {{3, 0, 100}, {7, 0, 100}});
        Info().SetupWaitTime = 6000;
        Info().MBTxReuseSetup = c.reuse;
        tester.results = {{2.0, 1.0, 9.0, 9.0, 4.0}};
        ASSERT_EQ(agent_test::Thrown([&] { esc_fcomp::FetchRefCalResults(tester, params, 0, true); }),
                  "no exception");
        EXPECT_EQ(tester.fetchArgs, (std::vector<int32_t>{3, 1}));
        EXPECT_DOUBLE_EQ(ESC_GetMeasuredTxPowerRaw(params.sweeps[0].records[0]), 20.0);
        EXPECT_DOUBLE_EQ(ESC_GetMeasuredTxPowerRaw(params.sweeps[0].records[1]), c.expectedSecondBand);
    }
}
