// A linearizer sweep built by its agent and run against the emulated 8960,
// a tester without list mode (its step-power sweep, 20 ms steps, at most
// 100 segments, long sweeps split), and the emulated phone on one RF bench:
// every measured record holds the bench power, and with a narrowed sweep
// limit the sweep is split at the PA-state change and both parts run.
#include "../../cleancal/Manager8960TestSupport.h"

#include <memory>
#include <string>
#include <vector>

#include "AgentTestSupport.h"
#include "ClassicTxSupport.h"
#include "cleancal/CRFLinkManagerFactory.h"
#include "cleancal/CRFLinkManager_8960.h"
#include "rfbench/SweepBench.h"
#include "sweep/agents/CESCSweepAgentLinearizer.h"
#include "sweep/agents/ESCClassicTxSweep.h"

namespace {
namespace detail_ClassicTxOn8960Test {

using namespace classic_test;

class TesterLinearizer : public CESCSweepAgentLinearizer {
public:
    explicit TesterLinearizer(IRFCalCleanMeasurementManager& tester)
    {
        m_measurementManager = &tester;
        tester.Get_TE_Capabilities(m_capabilities);
    }
    void LimitSweep(int32_t maxSegments) { m_capabilities.value1 = maxSegments; }
};

class ClassicTxOn8960 : public manager8960_test::Manager8960Fixture {
protected:
    void SetUp() override
    {
        Manager8960Fixture::SetUp();
        if (HasFatalFailure())
            return;
        Bench();
        tester->SetStepReadingOffset(0.26);  // the WCDMA application reads high; the manager takes it off
        rfbench::TxModel model;
        model.dbmAtGainZero = -50.55;
        model.dbPerGainIndex = 0.5;
        model.paStateOffsetDb = {{3, 0.0}, {2, 2.0}};
        bench->SetTxModel(9, 0, model);
        bench->ReportTx(false);
        GetGlobalRepository()->SetString("WCDMA Supported Applications", "8960:WCDMA=A.01=fs1", 2);
        CRFLinkManager_8960::ReleaseInstance();
        station = dynamic_cast<CRFLinkManager_8960*>(CRFLinkManagerFactory::getObject());
        ASSERT_NE(station, nullptr);
        int32_t wcdma = 1;
        station->TE_Set_Personality_To_Use(wcdma, true);
        std::string name, version;
        station->TE_Set_Technology(wcdma, name, version);
        int32_t band = 100;
        station->TE_Set_Band(band, 9, false);
        Configure(1, 1);
        M().SetLinkManager(nullptr);
        M().TE_Get_Capabilities();
        phone = std::make_unique<agent_test::CurrentPhone>();
        rfbench::AttachPhone(phone->model, *bench);
        rfbench::AttachSweep(phone->engine, *bench);
        scope.parser->groups = LinearizerGroups();
        ESCSweepParamGroups& g = scope.parser->groups;
        // The 8960 steps in 20 ms.
        g.Common.SegmentLength = {20000};
        g.Common.ConfigSegmentLength = 20000;
        g.Common.TuningSegmentLength = 20000;
        g.LinSweep.SegmentLengthList = {{20000, 20000, 20000}, {20000, 20000}};
        g.LinSweep.MaxExpectedPowerList = {-15.0, -25.0};
    }
    void TearDown() override
    {
        phone.reset();
        if (manager)
            M().SetLinkManager(&link);
        station = nullptr;
        CRFLinkManager_8960::ReleaseInstance();
        Manager8960Fixture::TearDown();
    }

    std::unique_ptr<agent_test::CurrentPhone> phone;
    CRFLinkManager_8960* station = nullptr;
    ParserScope scope;
};

} // namespace detail_ClassicTxOn8960Test
} // namespace

using detail_ClassicTxOn8960Test::ClassicTxOn8960;
using detail_ClassicTxOn8960Test::TesterLinearizer;

TEST_F(ClassicTxOn8960, LinearizerSweepRunsWholeOrSplit)
{
    for (int32_t limit : {100, 4}) {
        SCOPED_TRACE(limit);
        auto agent = std::make_shared<TesterLinearizer>(M());
        TE_Capabilities caps;
        M().Get_TE_Capabilities(caps);
        EXPECT_EQ(TE_MaxSweepSegments(caps), 100u);
        EXPECT_FALSE(TE_KeepsLongSweeps(caps));
        CESCParams params = ParamsFor(0);
        sweep built;
        ESCSweepInfo info;
        std::vector<std::string> errors;
        agent->CreateSweepRecordList(params, built, info, 0, errors);
        ASSERT_TRUE(errors.empty()) << errors.front();
        params.sweeps = {built};
        params.sweepInfos = {info};
        agent->LimitSweep(limit);
        for (uint16_t i = 0; i < params.sweeps.size(); ++i)
            agent->Build_Sweep(params, i);
        ASSERT_EQ(params.sweeps.size(), limit == 4 ? 2u : 1u);
        for (uint16_t i = 0; i < params.sweeps.size(); ++i) {
            EXPECT_EQ(agent_test::Thrown([&] {
                          agent->Cfg_And_Execute_Measurements(params, i);
                          agent->Wait_For_Sweep_To_Complete(params, i);
                          agent->TE_Fetch_Sweep_Results(params, i);
                          agent->Wait_For_UE_Sweep_To_Complete(params, i);
                          agent->UUT_Fetch_Sweep_Results(params, i);
                      }),
                      "no exception")
                << i;
        }
        size_t measured = 0;
        for (const sweep& s : params.sweeps)
            for (size_t k = 0; k < s.records.size(); ++k) {
                const ESCSweepRecord& r = s.records[k];
                if (!(r.U8(EscField::kExpectsTEMeasurement) == 1 && s.testerSteps[k].execute == 1))
                    continue;
                rfbench::TxState state;
                state.rfMode = 9;
                state.channel = 9750;
                state.gainIndex = r.U8(EscField::TxEntry(0) + EscField::Tx::kRgi);
                state.paState = r.U8(EscField::TxEntry(0) + EscField::Tx::kPaState);
                state.bias = int32_t(r.U32(EscField::TxEntry(0) + EscField::Tx::kBias));
                state.txOn = true;
                const double comp = state.paState == 3 ? 5.0 : -3.0;
                EXPECT_EQ(ESC_GetMeasuredTxPowerRaw(r), esc_classic::MeasuredPowerPattern(bench->PhoneTxDbm(state)) + comp)
                    << k << " " << Text(r, s.testerSteps[k]);
                ++measured;
            }
        EXPECT_EQ(measured, 5u);
    }
}
