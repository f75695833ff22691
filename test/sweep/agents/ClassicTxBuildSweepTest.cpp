// Build_Sweep of the classic Tx agents: phone opcodes, radio transitions at
// channel and device changes, the repeat or split at PA-state (and, for the
// XPT forms, expected-power) changes once the tester has measured, and the
// closing record.
#include <gtest/gtest.h>

#include "AgentTestSupport.h"
#include "ClassicTxSupport.h"
#include "sweep/agents/EscRecordRoles.h"
#include "sweep/agents/CESCSweepAgentLinearizer.h"
#include "sweep/agents/CESCSweepAgentXPT1.h"
#include "sweep/agents/CESCSweepAgentXPT3.h"

using namespace classic_test;
using Texts_t = std::vector<std::string>;

namespace {

// An agent whose tester takes `maxSegments` per sweep and keeps long sweeps
// or not (set after the record lists are built, which take the station
// tester's capabilities afresh).
template <class Agent>
class LimitedAgent : public Agent {
public:
    void Limit(int32_t maxSegments, bool keepsLongSweeps)
    {
        this->m_capabilities.value1 = maxSegments;
        this->m_capabilities.featureFlags1to4[2] = keepsLongSweeps ? 1 : 0;
    }
};

class ClassicBuildSweep : public ::testing::Test {
protected:
    void SetUp() override
    {
        agent_test::SetCallProcessor(nullptr, nullptr);
        scope.parser->groups = LinearizerGroups();
    }

    // Params whose sweeps are built by the agent from parameter entries
    // 0..n-1, in order.
    template <class Agent>
    CESCParams Built(Agent& agent, CESCParams params)
    {
        for (uint16_t k = 0; k < params.paramBlock.sweeps.size(); ++k) {
            sweep s;
            ESCSweepInfo info;
            std::vector<std::string> errors;
            agent.CreateSweepRecordList(params, s, info, k, errors);
            EXPECT_TRUE(errors.empty()) << (errors.empty() ? "" : errors.front());
            params.sweeps.push_back(s);
            params.sweepInfos.push_back(info);
        }
        return params;
    }

    std::vector<Texts_t> AllTexts(const CESCParams& params)
    {
        std::vector<Texts_t> out;
        for (const sweep& s : params.sweeps)
            out.push_back(Texts(s));
        return out;
    }

    test_support::StreamCapture streams;
    ParserScope scope;
};

} // namespace

TEST_F(ClassicBuildSweep, LinearizerTransitionsAndClosingRecord)
{
    auto agent = std::make_shared<LimitedAgent<CESCSweepAgentLinearizer>>();
    struct Case {
        const char* name;
        uint16_t type;
        std::string channels, uppers;
        Texts_t expected;
    };
    const Case cases[] = {
        {"max bias: one configuration of kind 3 before the first record", 0, "", "",
         {"9750 C3", "9750 M3/60", "9750 M3/55", "9750 M3/50", "9750 W", "9750 M2/40", "9750 M2/35", "9750 W",
          "9750 F", "9750 M0/0"}},
        // Kind 4 at the start (configuration length, one record) and at each
        // channel change (tuning length 2 ms: a record and a wait).
        {"APT over two channels", 1, "9700,9800", "9710,9810",
         {"9700 C4", "9700 M3/60", "9700 M3/55", "9700 M3/50", "9700 W", "9700 M2/40", "9700 M2/35", "9700 W",
          "9800 C4", "9800 W", "9800 M3/60", "9800 M3/55", "9800 M3/50", "9800 W", "9800 M2/40", "9800 M2/35",
          "9800 W", "9750 C4", "9750 W", "9750 F", "9750 M0/0"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CESCParams params = ParamsFor(c.type);
        params.paramBlock.sweeps[0].classicChecks.APT_Channel_List = c.channels;
        params.paramBlock.sweeps[0].classicChecks.Upper_Bound_Channel_List = c.uppers;
        params = Built(*agent, params);
        agent->Limit(2000, false);
        uint16_t i = 0;
        agent->Build_Sweep(params, i);
        EXPECT_EQ(i, 0);
        ASSERT_EQ(params.sweeps.size(), 1u);
        const sweep& s = params.sweeps[0];
        EXPECT_EQ(Texts(s), c.expected);
        // Every record has its opcode; the transitions are not measured.
        for (size_t k = 0; k < s.records.size(); ++k) {
            if (s.records[k].U8(EscField::kNoOpSegment) == 0)
                EXPECT_NE(s.records[k].U64(EscRole::kOpcodeMask), 0u) << k;
            if (s.records[k].U8(EscField::kConfigRadio) == 1)
                EXPECT_EQ(s.testerSteps[k].execute, 0) << k;
        }
        EXPECT_EQ(s.records.front().U16(EscField::kSegmentLength), 1000);  // the configuration length
    }
}

TEST_F(ClassicBuildSweep, AptChannelsComeFromTheSweepsOwnParameters)
{
    // Two linearizer sweeps with different channel lists: each first record
    // carries its own sweep's channels and bandwidths.
    auto agent = std::make_shared<LimitedAgent<CESCSweepAgentLinearizer>>();
    CESCParams params = ParamsFor(1, 2);
    params.paramBlock.sweeps[0].classicChecks.APT_Channel_List = "9700,9800";
    params.paramBlock.sweeps[0].classicChecks.Upper_Bound_Channel_List = "9710,9810";
    params.paramBlock.sweeps[1].classicChecks.APT_Channel_List = "9650";
    params.paramBlock.sweeps[1].classicChecks.Upper_Bound_Channel_List = "9660";
    params = Built(*agent, params);
    agent->Limit(2000, false);
    for (uint16_t k : {0, 1}) {
        uint16_t i = k;
        agent->Build_Sweep(params, i);
        EXPECT_EQ(i, k);
    }
    using namespace EscField;
    const ESCSweepRecord& first0 = params.sweeps[0].records[1];  // after the configuration record
    EXPECT_EQ(first0.U32(Channel(0)), 9700u);
    EXPECT_EQ(first0.U32(Channel(1)), 9800u);
    EXPECT_EQ(first0.U32(TxBandwidth(1)), 3u);
    EXPECT_EQ(first0.U8(kChannelCount), 1);
    const ESCSweepRecord& first1 = params.sweeps[1].records[1];
    EXPECT_EQ(first1.U32(Channel(0)), 9650u);
    EXPECT_EQ(first1.U32(Channel(1)), 0u);
}

TEST_F(ClassicBuildSweep, LongSweepsRepeatOrSplitAtPaStateChanges)
{
    struct Case {
        const char* name;
        int32_t maxSegments;
        bool keeps;
        std::vector<Texts_t> expected;
    };
    const Case cases[] = {
        {"within the limit", 2000, false,
         {{"9750 C3", "9750 M3/60", "9750 M3/55", "9750 M3/50", "9750 W", "9750 M2/40", "9750 M2/35", "9750 W",
           "9750 F", "9750 M0/0"}}},
        // One unmeasured copy before the first record of PA state 2, once.
        {"tester keeps long sweeps", 4, true,
         {{"9750 C3", "9750 M3/60", "9750 M3/55", "9750 M3/50", "9750 W", "9750 W", "9750 M2/40", "9750 M2/35",
           "9750 W", "9750 F", "9750 M0/0"}}},
        // The sweep is cut before PA state 2; each part is closed.
        {"tester splits", 4, false,
         {{"9750 C3", "9750 M3/60", "9750 M3/55", "9750 M3/50", "9750 W", "9750 M0/0"},
          {"9750 M2/40", "9750 M2/35", "9750 W", "9750 F", "9750 M0/0"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto agent = std::make_shared<LimitedAgent<CESCSweepAgentLinearizer>>();
        CESCParams params = Built(*agent, ParamsFor(0));
        agent->Limit(c.maxSegments, c.keeps);
        uint16_t i = 0;
        agent->Build_Sweep(params, i);
        EXPECT_EQ(AllTexts(params), c.expected);
        EXPECT_EQ(i, c.expected.size() - 1);  // past the new sweep
        EXPECT_EQ(params.sweepInfos.size(), params.sweeps.size());
        if (c.keeps) {
            const ESCSweepRecord& copy = params.sweeps[0].records[5];
            EXPECT_EQ(copy.U8(EscField::kNoOpSegment), 1);
            EXPECT_EQ(copy.U8(EscField::TxEntry(0) + EscField::Tx::kPaState), 255);
            EXPECT_EQ(params.sweeps[0].testerSteps[5].execute, 0);
        }
        if (params.sweeps.size() == 2) {
            EXPECT_EQ(params.sweeps[1].agent, params.sweeps[0].agent);
            EXPECT_EQ(params.sweepInfos[1].groups.LinSweep.PaStateList, params.sweepInfos[0].groups.LinSweep.PaStateList);
        }
    }
}

TEST_F(ClassicBuildSweep, XptSweep3RepeatsOrSplitsAtPowerChanges)
{
    // Linearizer steps at 20 and 5 dBm with waits at 20 dBm, then a power
    // record and the final record at 27 dBm: once the tester has measured,
    // every change of the expected power repeats or splits, even within the
    // tester's limit.
    ESCSweepParamGroups& g = scope.parser->groups;
    g.LinSweep.RgiList = {{60}, {40}};
    g.LinSweep.BiasList = {{500}, {400}};
    g.LinSweep.IcqList = {{11}, {21}};
    g.LinSweep.SegmentLengthList = {{1000}, {1000}};
    g.XptSwp3.RefChannelList = {9760};
    g.XptSwp3.EptCalcPowerList = {17.0};
    g.XptSwp3.SegmentLength = 1000;
    g.XptSwp3.ExpectedPower = 27.0;
    struct Case {
        bool keeps;
        std::vector<Texts_t> expected;
    };
    const Case cases[] = {
        {true,
         {{"9750 M3/60", "9760 W", "9750 W", "9750 M2/40", "9760 W", "9760 W", "9760 W", "9760 P17", "9760 F",
           "9760 M0/0"}}},
        {false,
         {{"9750 M3/60", "9760 W", "9760 M0/0"},
          {"9750 M2/40", "9750 M0/0"},
          {"9760 W", "9760 P17", "9760 F", "9760 M0/0"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keeps);
        auto agent = std::make_shared<LimitedAgent<CESCSweepAgentXPT3>>();
        CESCParams params = Built(*agent, ParamsFor(7));
        agent->Limit(2000, c.keeps);
        uint16_t i = 0;
        agent->Build_Sweep(params, i);
        EXPECT_EQ(AllTexts(params), c.expected);
        EXPECT_EQ(i, c.expected.size() - 1);
    }
}

TEST_F(ClassicBuildSweep, XptSweep1ConfiguresTheFirstRecordAndClosesTheList)
{
    ESCSweepParamGroups& g = scope.parser->groups;
    g.XptSwp1.RefChannelList = {9750};
    g.XptSwp1.RgiList = {70};
    g.XptSwp1.BiasList = {600};
    g.XptSwp1.RgiDeltaRgiList = {10};
    g.XptSwp1.ExpectedPower = 20.0;
    g.XptSwp1.CaptureSegmentLength = 2000;  // one wait record at 28 dBm after the capture
    auto agent = std::make_shared<LimitedAgent<CESCSweepAgentXPT1>>();
    CESCParams params = Built(*agent, ParamsFor(2));
    agent->Limit(2000, true);
    const size_t before = params.sweeps[0].records.size();
    uint16_t i = 0;
    agent->Build_Sweep(params, i);
    const Texts_t texts = Texts(params.sweeps[0]);
    ASSERT_FALSE(texts.empty());
    EXPECT_EQ(texts.front(), "9750 C3");
    EXPECT_EQ(texts.back(), "9750 M0/0");
    // Expected powers 20 dBm (PA state 3 and the waits), 5 dBm (PA state
    // 2), 28 dBm (the capture waits): four changes after the first measured
    // segment, each repeated once by an unmeasured copy.
    EXPECT_EQ(params.sweeps[0].records.size(), before + 1 + 4 + 1) << ::testing::PrintToString(texts);
    EXPECT_EQ(texts[texts.size() - 5], "9750 W");  // the capture wait
    EXPECT_EQ(texts[texts.size() - 4], "9750 W");  // the copy of the RGI-delta start
    size_t copies = 0;
    for (const ESCSegmentTiming& t : params.sweeps[0].testerSteps)
        copies += t.insertedRecord == 1 ? 1 : 0;
    EXPECT_EQ(copies, 1u + 4u + 1u);
}

TEST(ClassicPaStateChange, ComparesWithThePreviousAndTheLastValidState)
{
    struct Case {
        uint8_t previous, lastValid, record;
        bool changed;
    };
    const Case cases[] = {
        {255, 255, 3, false}, {3, 3, 3, false}, {3, 3, 2, true},   {255, 3, 2, true},
        {2, 3, 2, true},      {3, 3, 255, false}, {255, 255, 255, false},
    };
    for (const Case& c : cases) {
        ESCSweepRecord r;
        ESC_ResetSweepRecord(&r);
        r.Set<uint8_t>(EscField::TxEntry(2) + EscField::Tx::kPaState, c.record);
        CESCSweepAgentLinearizer::PaStateMemory m{c.previous, c.lastValid};
        EXPECT_EQ(m.PaStateChanged(r, 2), c.changed) << int(c.previous) << " " << int(c.lastValid) << " " << int(c.record);
    }
}
