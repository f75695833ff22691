// APT frequency-compensation sweeps over three channels and three PA states
// built by the agents and run against both emulators on one RF bench: the
// phone emulator runs the ESC records and reports its Tx states to the
// bench, the emulated ZSCPI tester measures them in its power list. Every
// tester-measured PA-state record ends up holding the bench's power for its
// channel (the 16-bit pattern of tenths of a dB, compensation added), on FDD
// and TDD bands, for the classic agent (per-channel lists) and the list-mode
// agent on a tester with a 400-step list (per-record mapping).
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "../../cleancal/ZscpiManagerTestSupport.h"
#include "AgentTestSupport.h"
#include "AptFreqCompTestSupport.h"
#include "rfbench/SweepBench.h"
#include "sweep/agents/ESCClassicTxSweep.h"

namespace {
namespace detail_AptFreqCompOnBenchTest {

class AptFreqCompOnBench : public zscpi_manager_test::ZscpiManagerFixture {
protected:
    void SetUp() override
    {
        Start("1.9");
        tester->SetRangeWindow(10.0, 30.0);
        phone = std::make_unique<agent_test::CurrentPhone>();
        phone->model.SetPhoneMode(1);
        rfbench::AttachPhone(phone->model, *bench);
        rfbench::AttachSweep(phone->engine, *bench);
        // PA states 3, 2, 1 at RGI 60, 50, 40 send 20.55, 14.65 and 10.15 dBm.
        rfbench::TxModel model;
        model.dbmAtGainZero = -10.0;
        model.dbPerGainIndex = 0.5;
        model.paStateOffsetDb = {{3, 0.55}, {2, -0.35}, {1, 0.15}};
        bench->SetTxModel(0, 0, model);
    }
    void TearDown() override
    {
        phone.reset();
        ZscpiManagerFixture::TearDown();
    }

    static double BenchDbm(uint8_t paState) { return paState == 3 ? 20.55 : paState == 2 ? 14.65 : 10.15; }

    // The LTE groups of the band with expected powers near the bench's and
    // a compensation for PA state 3 that differs per channel.
    static ESCSweepParamGroups Groups(bool tdd, bool withRx)
    {
        ESCSweepParamGroups g = aptfc_test::LteGroups(tdd);
        g.TxFComp.MaxFreqCompPwrList = {20.0, 15.0, 10.0};
        g.TxFComp.CompPwrPerState[{3, 1}] = {0.5, 0.0, -1.25};
        if (!withRx) {
            g.RxFComp.MeasRx = 0;
            g.RxFComp.RxActionsList.clear();
            g.RxFComp.RxPMList.clear();
            g.RxFComp.DLLevelList.clear();
            g.RxFComp.ExpectedAgcList.clear();
        }
        return g;
    }

    // Builds sweep 0 and runs it in the measurement handler's order.
    template <class A>
    void Run(bool tdd, uint32_t listSteps, bool withRx)
    {
        const int band = tdd ? 41 : 3;
        Manager().TE_Set_Technology(10);
        Manager().TE_Set_Band(CBandHelper::BandNumberToBandType(band, 10), 0, false);
        scope.parser->groups = Groups(tdd, withRx);
        auto agent = std::make_shared<aptfc_test::On<A>>(Manager());
        params = CESCParams();
        params.technology = 10;
        ESCSweepParams entry;
        entry.sweepType = 3;
        params.paramBlock.sweeps = {entry};
        params.sweeps.resize(1);
        params.sweepInfos.resize(1);
        ESCSweepInfo_Init(params.sweepInfos[0]);
        std::vector<std::string> errors;
        agent->CreateSweepRecordList(params, params.sweeps[0], params.sweepInfos[0], 0, errors);
        ASSERT_TRUE(errors.empty()) << errors.front();
        agent->Capabilities().value2 = int32_t(listSteps);
        uint16_t i = 0;
        agent->Build_Sweep(params, i);
        ASSERT_EQ(agent_test::Thrown([&] {
                      agent->Cfg_And_Execute_Measurements(params, 0);
                      agent->Wait_For_Sweep_To_Complete(params, 0);
                      agent->TE_Fetch_Sweep_Results(params, 0);
                      agent->Wait_For_UE_Sweep_To_Complete(params, 0);
                      agent->UUT_Fetch_Sweep_Results(params, 0);
                  }),
                  "no exception");
    }

    // Per channel, the PA states whose records hold the bench's power.
    void ExpectBenchPowersPerChannel(bool compensated)
    {
        const ESCSweepParamGroups& g = scope.parser->groups;
        const std::vector<uint32_t>& channels = g.TxFComp.TxChannelList;
        std::vector<std::vector<uint8_t>> seen(channels.size());
        const sweep& s = params.sweeps[0];
        for (size_t k = 0; k < s.records.size(); ++k) {
            const ESCSweepRecord& r = s.records[k];
            const uint8_t pa = aptfc_test::PaState(r);
            if (k >= s.testerSteps.size() || s.testerSteps[k].execute != 1 || pa == 255 || pa == 0)
                continue;
            const auto q = std::find(channels.begin(), channels.end(), aptfc_test::ChannelOf(r));
            ASSERT_NE(q, channels.end()) << k;
            const size_t c = size_t(q - channels.begin());
            double expected = esc_classic::MeasuredPowerPattern(BenchDbm(pa));
            if (compensated && pa == 3)
                expected += g.TxFComp.CompPwrPerState.at({3, 1})[c];
            EXPECT_EQ(ESC_GetMeasuredTxPowerRaw(r), expected) << "record " << k << " PA state " << int(pa);
            seen[c].push_back(pa);
        }
        for (size_t c = 0; c < channels.size(); ++c)
            EXPECT_EQ(seen[c], (std::vector<uint8_t>{3, 2, 1})) << "channel " << channels[c];
    }

    std::unique_ptr<agent_test::CurrentPhone> phone;
    aptfc_test::FreqCompParserScope scope;
    CESCParams params;
};

} // namespace detail_AptFreqCompOnBenchTest
} // namespace

using detail_AptFreqCompOnBenchTest::AptFreqCompOnBench;

TEST_F(AptFreqCompOnBench, ClassicAgentOnFddBandWithRxSteps)
{
    Run<CESCSweepAgentAPTFreqComp>(false, 2000, true);
    ExpectBenchPowersPerChannel(true);
}

TEST_F(AptFreqCompOnBench, ClassicAgentOnTddBand)
{
    Run<CESCSweepAgentAPTFreqComp>(true, 2000, false);
    ExpectBenchPowersPerChannel(true);
}

TEST_F(AptFreqCompOnBench, ListModeAgentOnFourHundredStepTesterFddAndTdd)
{
    for (bool tdd : {false, true}) {
        SCOPED_TRACE(tdd ? "TDD" : "FDD");
        Run<CESCSweepAgentAPTFreqCompListMode>(tdd, 400, false);
        ExpectBenchPowersPerChannel(false);
    }
}
