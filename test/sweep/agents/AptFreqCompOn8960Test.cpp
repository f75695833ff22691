// An APT frequency-compensation sweep over three channels and three PA
// states built by the agent a tester without list mode gets and run against
// the emulated 8960 (its fast device tune: a frequency per channel, the
// power steps of each in 20 ms steps, timed from the phone's first Tx) and
// the emulated phone on one RF bench.
#include "../../cleancal/Manager8960TestSupport.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "AgentTestSupport.h"
#include "AptFreqCompTestSupport.h"
#include "cleancal/CRFLinkManagerFactory.h"
#include "cleancal/CRFLinkManager_8960.h"
#include "phonelib/band/CBandHelper.h"
#include "rfbench/SweepBench.h"
#include "sweep/agents/CESCSweepAgentAPTFreqComp.h"
#include "sweep/agents/CreateESCSweepAgent.h"
#include "sweep/agents/ESCClassicTxSweep.h"

namespace {
namespace detail_AptFreqCompOn8960Test {

class AptFreqCompOn8960 : public manager8960_test::Manager8960Fixture {
protected:
    void SetUp() override
    {
        Manager8960Fixture::SetUp();
        if (HasFatalFailure())
            return;
        Bench();
        tester->SetStepReadingOffset(0.0);
        groups = aptfc_test::LteGroups(false);
        // PA states 3, 2, 1 at RGI 60, 50, 40 send 20.55, 14.65 and 10.15 dBm.
        rfbench::TxModel model;
        model.dbmAtGainZero = -10.0;
        model.dbPerGainIndex = 0.5;
        model.paStateOffsetDb = {{3, 0.55}, {2, -0.35}, {1, 0.15}};
        bench->SetTxModel(groups.Common.RfMode, 0, model);
        bench->ReportRfMode(groups.Common.RfMode);
        bench->ReportTx(false);
        GetGlobalRepository()->SetString("WCDMA Supported Applications", "8960:WCDMA=A.01=fs1", 2);
        CRFLinkManager_8960::ReleaseInstance();
        station = dynamic_cast<CRFLinkManager_8960*>(CRFLinkManagerFactory::getObject());
        ASSERT_NE(station, nullptr);
        int32_t lte = 10;
        station->TE_Set_Personality_To_Use(lte, true);
        std::string name, version;
        station->TE_Set_Technology(lte, name, version);
        int32_t band = groups.Common.NvMode;
        station->TE_Set_Band(band, groups.Common.RfMode, false);
        Configure(10, 10, groups.Common.NvMode, groups.Common.RfMode);
        WcdmaApplication();
        M().SetLinkManager(nullptr);
        M().TE_Get_Capabilities();
        phone = std::make_unique<agent_test::CurrentPhone>();
        phone->model.SetPhoneMode(1);
        rfbench::AttachPhone(phone->model, *bench);
        rfbench::AttachSweep(phone->engine, *bench);
        // The 8960 steps in 20 ms; expected powers near the bench's and a
        // compensation for PA state 3 that differs per channel.
        groups.Common.SegmentLength = {20000};
        groups.Common.TuningSegmentLength = 20000;
        groups.Common.ConfigSegmentLength = 20000;
        groups.TxFComp.SegmentLengthList = {20000, 20000, 20000};
        groups.TxFComp.MaxFreqCompPwrList = {20.0, 15.0, 10.0};
        groups.TxFComp.CompPwrPerState[{3, 1}] = {0.5, 0.0, -1.25};
        groups.RxFComp.MeasRx = 0;
        groups.RxFComp.RxActionsList.clear();
        groups.RxFComp.RxPMList.clear();
        groups.RxFComp.DLLevelList = {-60.0, -60.0, -60.0};  // the downlink the tester holds in each step
        groups.RxFComp.ExpectedAgcList.clear();
        scope.parser->groups = groups;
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

    static double BenchDbm(uint8_t paState) { return paState == 3 ? 20.55 : paState == 2 ? 14.65 : 10.15; }

    std::unique_ptr<agent_test::CurrentPhone> phone;
    CRFLinkManager_8960* station = nullptr;
    ESCSweepParamGroups groups;
    aptfc_test::FreqCompParserScope scope;
};

} // namespace detail_AptFreqCompOn8960Test
} // namespace

using detail_AptFreqCompOn8960Test::AptFreqCompOn8960;

TEST_F(AptFreqCompOn8960, ThreeChannelSweepRunsOnTheFastDeviceTune)
{
    auto agent = std::make_shared<aptfc_test::On<CESCSweepAgentAPTFreqComp>>(M());
    CESCParams params;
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
    uint16_t i = 0;
    agent->Build_Sweep(params, i);
    ASSERT_EQ(params.sweeps.size(), 1u);
    ASSERT_EQ(agent_test::Thrown([&] {
                  agent->Cfg_And_Execute_Measurements(params, 0);
                  agent->Wait_For_Sweep_To_Complete(params, 0);
                  agent->TE_Fetch_Sweep_Results(params, 0);
                  agent->Wait_For_UE_Sweep_To_Complete(params, 0);
                  agent->UUT_Fetch_Sweep_Results(params, 0);
              }),
              "no exception");

    // The tester takes, per frequency, the first channel's run of steps from
    // its first measured one (the three PA states) plus the tuning steps
    // beyond the first; the phone spends a radio-configuration step on each
    // later channel in front of its PA states, so only the first channel's
    // readings line up with its records (the records of the later channels
    // are read one step early per channel).
    const manager8960_test::Lines sent = emulator->CommandLog();
    for (const char* command : {"SETup:CFDTune:POWer:STEP:LENGth MS20", "SETup:CFDTune:POWer:STEP:COUNt 3",
                                "SETup:CFDTune:FREQuency:STEP:COUNt 3"})
        EXPECT_NE(std::find(sent.begin(), sent.end(), command), sent.end()) << command;
    const std::vector<uint32_t>& channels = groups.TxFComp.TxChannelList;
    std::vector<uint8_t> seen;
    const sweep& s = params.sweeps[0];
    for (size_t k = 0; k < s.records.size(); ++k) {
        const ESCSweepRecord& r = s.records[k];
        const uint8_t pa = aptfc_test::PaState(r);
        if (s.testerSteps[k].execute != 1 || pa == 255 || pa == 0 || aptfc_test::ChannelOf(r) != channels[0])
            continue;
        // Mapped per record (the tester's 400-step limit in sweep mode): no
        // channel compensation.
        EXPECT_EQ(ESC_GetMeasuredTxPowerRaw(r), esc_classic::MeasuredPowerPattern(BenchDbm(pa)))
            << "record " << k << " PA state " << int(pa);
        seen.push_back(pa);
    }
    EXPECT_EQ(seen, (std::vector<uint8_t>{3, 2, 1}));
}
