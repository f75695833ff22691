// Classic Tx sweeps built by their agents and run in the measurement
// handler's order against both emulators on one RF bench: the emulated
// phone runs the ESC record lists and reports its Tx states into the bench,
// the emulated ZSCPI list-mode tester measures them, and the agent writes
// each measured power into its record (tenths of a dB as the 16-bit
// pattern, the linearizer compensation added).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "../../cleancal/ZscpiManagerTestSupport.h"
#include "AgentTestSupport.h"
#include "ClassicTxSupport.h"
#include "platform/Clock.h"
#include "support/StreamCapture.h"
#include "rfbench/SweepBench.h"
#include "sweep/agents/CESCSweepAgentLinearizer.h"
#include "sweep/agents/CESCSweepAgentXPT2.h"
#include "sweep/agents/CESCSweepAgentXPT3.h"
#include "sweep/agents/ESCClassicTxSweep.h"

namespace {
namespace detail_ClassicTxOnBenchTest {

using namespace classic_test;

// An agent driving the station's tester, whose capabilities it reads; the
// tests may then narrow the tester's sweep limit.
template <class Agent>
class StationAgent : public Agent {
public:
    StationAgent(IRFCalCleanMeasurementManager& tester, IRFLinkManager& link)
    {
        this->m_measurementManager = &tester;
        this->m_linkManager = &link;
        tester.TE_Get_Capabilities();
        tester.Get_TE_Capabilities(this->m_capabilities);
    }
    void Limit(int32_t maxSegments, bool keepsLongSweeps)
    {
        this->m_capabilities.value1 = maxSegments;
        this->m_capabilities.featureFlags1to4[2] = keepsLongSweeps ? 1 : 0;
    }
};

class ClassicTxOnBench : public zscpi_manager_test::ZscpiManagerFixture {
protected:
    void SetUp() override
    {
        Start("1.9");
        // WCDMA band 1 (RF mode 9): RGI 60 of PA state 3 sends -20.55 dBm,
        // 0.5 dB per RGI; PA state 2 is 2 dB higher.
        rfbench::TxModel model;
        model.dbmAtGainZero = -50.55;
        model.dbPerGainIndex = 0.5;
        model.paStateOffsetDb = {{3, 0.0}, {2, 2.0}};
        bench->SetTxModel(9, 0, model);
        bench->ReportRfMode(9);
        phone = std::make_unique<agent_test::CurrentPhone>();
        rfbench::AttachPhone(phone->model, *bench);
        rfbench::AttachSweep(phone->engine, *bench);
        Manager().TE_Set_Technology(1);
        Manager().TE_Set_Band(100, 0, false);
        ESCSweepParamGroups& g = scope.parser->groups;
        g = LinearizerGroups();
        g.LinSweep.MaxExpectedPowerList = {-15.0, -25.0};
    }
    void TearDown() override
    {
        phone.reset();
        ZscpiManagerFixture::TearDown();
    }

    // The sweeps of parameter entries 0..n-1 built by the agent, then
    // Build_Sweep over all of them as the handler walks them.
    template <class Agent>
    CESCParams BuildAll(Agent& agent, CESCParams params)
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
    template <class Agent>
    void BuildSweeps(Agent& agent, CESCParams& params)
    {
        for (uint16_t i = 0; i < params.sweeps.size(); ++i)
            agent.Build_Sweep(params, i);
    }
    // One sweep in the handler's order.
    void Run(CESCSweepAgentInterface& agent, CESCParams& params, uint16_t i)
    {
        agent.Cfg_And_Execute_Measurements(params, i);
        agent.Wait_For_Sweep_To_Complete(params, i);
        agent.TE_Fetch_Sweep_Results(params, i);
        agent.Wait_For_UE_Sweep_To_Complete(params, i);
        agent.UUT_Fetch_Sweep_Results(params, i);
    }

    // The bench's power of a record's Tx override at 9750.
    double BenchDbm(const ESCSweepRecord& r)
    {
        rfbench::TxState s;
        s.rfMode = 9;
        s.channel = 9750;
        s.gainIndex = r.U8(EscField::TxEntry(0) + EscField::Tx::kRgi);
        s.paState = r.U8(EscField::TxEntry(0) + EscField::Tx::kPaState);
        s.bias = int32_t(r.U32(EscField::TxEntry(0) + EscField::Tx::kBias));
        s.txOn = true;
        return bench->PhoneTxDbm(s);
    }

    // Every measured record of the sweeps holds the bench power of the Tx
    // record it measures (an HDET read the one before it), as the 16-bit
    // pattern of its tenths with the PA state's compensation added; answers
    // how many were checked.
    size_t CheckMeasured(const CESCParams& params)
    {
        size_t checked = 0;
        for (const sweep& s : params.sweeps) {
            const ESCSweepRecord* tx = nullptr;
            for (size_t k = 0; k < s.records.size(); ++k) {
                const ESCSweepRecord& r = s.records[k];
                const uint8_t pa = r.U8(EscField::TxEntry(0) + EscField::Tx::kPaState);
                if (pa != 255 && r.U8(EscField::kNoOpSegment) == 0)
                    tx = &r;
                if (!(r.U8(EscField::kExpectsTEMeasurement) == 1 && s.testerSteps[k].execute == 1))
                    continue;
                EXPECT_NE(tx, nullptr);
                if (tx == nullptr)
                    continue;
                const uint8_t txPa = tx->U8(EscField::TxEntry(0) + EscField::Tx::kPaState);
                const double comp = txPa == 3 ? 5.0 : -3.0;
                const double expected = esc_classic::MeasuredPowerPattern(BenchDbm(*tx)) + comp;
                EXPECT_EQ(ESC_GetMeasuredTxPowerRaw(r), expected) << "record " << k << " " << Text(r, s.testerSteps[k]);
                ++checked;
            }
        }
        return checked;
    }

    ParserScope scope;
    std::unique_ptr<agent_test::CurrentPhone> phone;
};

} // namespace detail_ClassicTxOnBenchTest
} // namespace

using detail_ClassicTxOnBenchTest::ClassicTxOnBench;
using detail_ClassicTxOnBenchTest::StationAgent;

TEST_F(ClassicTxOnBench, LinearizerSweepsHoldTheBenchPowers)
{
    struct Case {
        const char* name;
        uint16_t type;
        std::vector<uint8_t> hdet;
        size_t measured;
    };
    const Case cases[] = {
        {"MAX_BIAS_LINEARIZER", 0, {0, 0}, 5},
        {"APT_LINEARIZER with HDET reads on PA state 2", 1, {0, 8}, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        scope.parser->groups.LinSweep.HdetAvgsList = c.hdet;
        auto agent = std::make_shared<StationAgent<CESCSweepAgentLinearizer>>(Manager(), *link);
        CESCParams params = BuildAll(*agent, classic_test::ParamsFor(c.type));
        BuildSweeps(*agent, params);
        ASSERT_EQ(params.sweeps.size(), 1u);
        EXPECT_EQ(agent_test::Thrown([&] { Run(*agent, params, 0); }), "no exception");
        EXPECT_EQ(CheckMeasured(params), c.measured);
        // -20.55 dBm, compensation 5: the 16-bit pattern of -205, plus 5.
        EXPECT_EQ(ESC_GetMeasuredTxPowerRaw(params.sweeps[0].records[1]), 65331.0 + 5.0);
        EXPECT_EQ(ESC_GetMeasuredTxPowerDb10(params.sweeps[0].records[1]), -200);
    }
}

TEST_F(ClassicTxOnBench, LongLinearizerSweepIsRepeatedOrSplitAndBothPartsRun)
{
    for (bool keeps : {true, false}) {
        SCOPED_TRACE(keeps ? "repeated" : "split");
        auto agent = std::make_shared<StationAgent<CESCSweepAgentLinearizer>>(Manager(), *link);
        CESCParams params = BuildAll(*agent, classic_test::ParamsFor(0));
        agent->Limit(4, keeps);
        BuildSweeps(*agent, params);
        ASSERT_EQ(params.sweeps.size(), keeps ? 1u : 2u);
        for (uint16_t i = 0; i < params.sweeps.size(); ++i)
            EXPECT_EQ(agent_test::Thrown([&] { Run(*agent, params, i); }), "no exception") << i;
        EXPECT_EQ(CheckMeasured(params), 5u);
        if (!keeps) {
            // The second part starts with PA state 2 and was measured on its own.
            const ESCSweepRecord& first = params.sweeps[1].records[0];
            EXPECT_EQ(first.U8(EscField::TxEntry(0) + EscField::Tx::kPaState), 2);
            EXPECT_NE(ESC_GetMeasuredTxPowerRaw(first), 0.0);
        }
    }
}

TEST_F(ClassicTxOnBench, XptSweep3PowerRecordsHoldTheBenchPowers)
{
    // Without the EPT measurement list the sweep holds no data exchange: the
    // linearizer steps and one power record per calculated EPT power.
    ESCSweepParamGroups& g = scope.parser->groups;
    g.LinSweep.RgiList = {{60}, {40}};
    g.LinSweep.BiasList = {{500}, {400}};
    g.LinSweep.IcqList = {{11}, {21}};
    g.LinSweep.SegmentLengthList = {{1000}, {1000}};
    g.LinSweep.TxLinCompPowerList.clear();
    // One expected power: a change of it would repeat the record at the new
    // level before the phone's power changes.
    g.LinSweep.MaxExpectedPowerList = {-15.0, -15.0};
    g.XptSwp3.RefChannelList = {9750};
    g.XptSwp3.EptCalcPowerList = {-20.0};
    g.XptSwp3.SegmentLength = 1000;
    g.XptSwp3.ExpectedPower = -15.0;
    auto agent = std::make_shared<StationAgent<CESCSweepAgentXPT3>>(Manager(), *link);
    CESCParams params = BuildAll(*agent, classic_test::ParamsFor(7));
    BuildSweeps(*agent, params);
    for (uint16_t i = 0; i < params.sweeps.size(); ++i)
        EXPECT_EQ(agent_test::Thrown([&] { Run(*agent, params, i); }), "no exception") << i;
    size_t measured = 0;
    for (const sweep& s : params.sweeps)
        for (size_t k = 0; k < s.records.size(); ++k) {
            const ESCSweepRecord& r = s.records[k];
            if (r.U8(EscField::kExpectsTEMeasurement) == 1 && s.testerSteps[k].execute == 1 &&
                r.U8(EscField::TxEntry(0) + EscField::Tx::kPaState) != 255) {
                EXPECT_EQ(ESC_GetMeasuredTxPowerRaw(r), esc_classic::MeasuredPowerPattern(BenchDbm(r))) << k;
                ++measured;
            }
        }
    EXPECT_EQ(measured, 2u);
}

TEST_F(ClassicTxOnBench, XptSweeps1And2BuildAndRun)
{
    // A flat transmitter: the XPT start record's RGI 0 stays within the
    // tester's range at -15 dBm (-25.55 dBm, 0.1 dB per RGI).
    rfbench::TxModel flat;
    flat.dbmAtGainZero = -25.55;
    flat.dbPerGainIndex = 0.1;
    bench->SetTxModel(9, 0, flat);
    ESCSweepParamGroups& g = scope.parser->groups;
    g.LinSweep.MaxExpectedPowerList = {-15.0, -15.0};
    g.LinSweep.TxLinCompPowerList.clear();
    ESCXptSwp1Params& x1 = g.XptSwp1;
    x1.RefChannelList = {9750};
    x1.PaState = 3;
    x1.RgiList = {62, 66};
    x1.BiasList = {500, 500};
    x1.RgiDeltaRgiList = {64};
    x1.CaptureSegmentLength = 1000;  // no capture waits
    x1.ExpectedPower = -15.0;
    ESCXptSwp2Params& x2 = g.XptSwp2;
    x2.RefChannelList = {9750};
    x2.EptMeasPowerList = {-20.0, -18.0};
    x2.EtMeasPowerList = {-16.0};
    x2.CaptureSegmentLength = 2000;
    x2.MLineCalcSegmentLength = 2000;
    x2.IqProcessingSegmentLength = 6000;
    scope.parser->pa.Reals.assign(28, 1.0);

    // Sweep 1: measured by the tester like the linearizer.
    auto xpt1 = std::make_shared<StationAgent<CESCSweepAgentXPT1>>(Manager(), *link);
    CESCParams params1 = BuildAll(*xpt1, classic_test::ParamsFor(2));
    BuildSweeps(*xpt1, params1);
    ASSERT_EQ(params1.sweeps.size(), 1u);
    EXPECT_EQ(agent_test::Thrown([&] { Run(*xpt1, params1, 0); }), "no exception");
    size_t measured = 0;
    const sweep& s1 = params1.sweeps[0];
    for (size_t k = 0; k < s1.records.size(); ++k) {
        const ESCSweepRecord& r = s1.records[k];
        if (r.U8(EscField::kExpectsTEMeasurement) == 1 && s1.testerSteps[k].execute == 1) {
            EXPECT_EQ(ESC_GetMeasuredTxPowerRaw(r), esc_classic::MeasuredPowerPattern(BenchDbm(r))) << k;
            ++measured;
        }
    }
    EXPECT_EQ(measured, 5u + 2u + 1u);  // linearizer steps, capture run, RGI delta

    // Sweep 2: the phone alone; the wait is records x 2 ms + 100 ms.
    auto xpt2 = std::make_shared<StationAgent<CESCSweepAgentXPT2>>(Manager(), *link);
    CESCParams params2 = BuildAll(*xpt2, classic_test::ParamsFor(6));
    BuildSweeps(*xpt2, params2);
    platform::ManualClock clock;
    platform::ScopedClock use(clock);
    Sent();  // forget the commands so far
    xpt2->Cfg_And_Execute_Measurements(params2, 0);
    const int64_t before = clock.TotalSlept();
    xpt2->Wait_For_Sweep_To_Complete(params2, 0);
    EXPECT_EQ(clock.TotalSlept() - before, int64_t(params2.sweeps[0].records.size()) * 2 + 100);
    xpt2->TE_Fetch_Sweep_Results(params2, 0);
    EXPECT_TRUE(Sent().empty());  // the tester was not touched
    EXPECT_EQ(agent_test::Thrown([&] {
                  xpt2->Wait_For_UE_Sweep_To_Complete(params2, 0);
                  xpt2->UUT_Fetch_Sweep_Results(params2, 0);
              }),
              "no exception");
}

TEST_F(ClassicTxOnBench, TesterConfigurationAndFetchFailures)
{
    auto agent = std::make_shared<StationAgent<CESCSweepAgentLinearizer>>(Manager(), *link);
    for (uint16_t type : {0, 1}) {
        SCOPED_TRACE(type);
        CESCParams params = BuildAll(*agent, classic_test::ParamsFor(type));
        BuildSweeps(*agent, params);
        sweep& s = params.sweeps[0];

        // No tester action at all.
        CESCParams idle = params;
        for (ESCSegmentTiming& t : idle.sweeps[0].testerSteps)
            t.execute = 0;
        EXPECT_EQ(agent_test::Thrown([&] { agent->TE_Configure_Sweep(idle, 0); }),
                  "No \"TE Action\" specified for Sweep Index 0.");

        // One measured record more than the tester was configured for.
        agent->Cfg_And_Execute_Measurements(params, 0);
        agent->Wait_For_Sweep_To_Complete(params, 0);
        // The list tester answers the segments it measures (not the wait
        // between the PA states).
        const size_t measured = size_t(std::count_if(s.testerSteps.begin(), s.testerSteps.end(),
                                                     [](const ESCSegmentTiming& t) { return t.execute == 1; }));
        s.records.push_back(s.records[1]);
        s.testerSteps.push_back(s.testerSteps[1]);
        EXPECT_EQ(agent_test::Thrown([&] { agent->TE_Fetch_Sweep_Results(params, 0); }),
                  "Number of Measurements returned by box is less than number of expected measurements for Sweep 0. "
                  "They are " + std::to_string(measured) + " and " + std::to_string(measured + 1) + ".");
        agent->Wait_For_UE_Sweep_To_Complete(params, 0);
        s.records.pop_back();
        s.testerSteps.pop_back();
        agent->UUT_Fetch_Sweep_Results(params, 0);
    }
}

TEST(ClassicTesterSteps, StepCountsAndTheZeroDurationMend)
{
    agent_test::InstallRoot();  // the station's debug stream on
    test_support::StreamCapture streams;
    struct Case {
        uint32_t tuningUs;
        double durationMs;
        uint16_t steps;
    };
    const Case cases[] = {{20000, 1.0, 20}, {20000, 3.0, 7}, {2000, 2.0, 1}, {500, 1.0, 1}, {20000, 0.0, 0}};
    for (const Case& c : cases)
        EXPECT_EQ(esc_classic::TesterStepCount(c.tuningUs, c.durationMs, "here"), c.steps) << c.durationMs;
    EXPECT_NE(streams.Debug().find("Segment duration 0: the tester takes the sweep in one part. here"), std::string::npos);
}

TEST(ClassicMeasuredPower, TenthsAsThe16BitPattern)
{
    const std::pair<double, double> cases[] = {{-20.5, 65331.0}, {20.5, 205.0}, {-20.55, 65331.0}, {0.04, 0.0},
                                               {-0.09, 0.0},     {-0.1, 65535.0}, {3276.7, 32767.0}, {-3276.8, 32768.0}};
    for (auto [dbm, raw] : cases)
        EXPECT_EQ(esc_classic::MeasuredPowerPattern(dbm), raw) << dbm;
    // The reader's view: -20.5 dBm plus a compensation of 5 reads -20.0 dBm.
    ESCSweepRecord r;
    ESC_ResetSweepRecord(&r);
    ESC_SetMeasuredTxPower(r, esc_classic::MeasuredPowerPattern(-20.5) + 5.0);
    EXPECT_EQ(ESC_GetMeasuredTxPowerRaw(r), 65336.0);
    EXPECT_EQ(ESC_GetMeasuredTxPowerDb10(r), -200);
}
