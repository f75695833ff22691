// A connected Tx linearizer sweep built by the agent over an LTE band's RF
// path tables and run against both emulators on one RF bench: the phone
// emulator's sweep engine reports each RGI step's Tx state into the bench,
// the emulated ZSCPI list-mode tester measures it, and the agent's result
// chain files every measured step in the FBRx RGI sweep results store.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "../../cleancal/ZscpiManagerTestSupport.h"
#include "AgentTestSupport.h"
#include "SeqCalOnBenchSupport.h"
#include "base/CDataSetCollection.h"
#include "phonelib/band/CBandHelper.h"
#include "platform/PathMap.h"
#include "rfbench/SweepBench.h"
#include "rzc/FBRxRGISweepResultsRepository.h"
#include "support/RfPathTablesFixture.h"
#include "sweep/agents/CESCSweepAgentSeqCalConnected_Tx_Linearizer.h"

namespace {
namespace detail_ConnectedTxLinearizerOnBenchTest {

using TxLinTesterAgent = seqcal_bench::OnTester<CESCSweepAgentSeqCalConnected_Tx_Linearizer>;

class TxLinearizerOnBench : public seqcal_bench::SeqCalOnBench {
protected:
    static constexpr const char* kTempFolder = "C:\\Zentrova\\KIVRA\\Temp";
    static constexpr const char* kCharFile = "C:\\zentrova\\kivra\\temp\\TxLinearizerChar.xml";

    void SetUp() override
    {
        SeqCalOnBench::SetUp();
        // The phone's LTE transmitter: PA state 3 at RGI 30 sends 5.5 dBm,
        // each RGI 0.5 dB more; PA state 2 is 2 dB lower.
        rfbench::TxModel model;
        model.dbmAtGainZero = -10.0;
        model.dbPerGainIndex = 0.5;
        model.paStateOffsetDb = {{2, -1.5}, {3, 0.5}};
        bench->SetTxModel(0, 0, model);
        // The installation's temporary folder, where the band's RGI sweep
        // goes into the Tx linearizer characterization file.
        madeTempFolder = std::filesystem::create_directories(platform::MapPath(kTempFolder));
        std::filesystem::remove(platform::MapPath(kCharFile));
    }
    void TearDown() override
    {
        // Later tests expect the installation as they found it.
        if (madeTempFolder)
            std::filesystem::remove_all(platform::MapPath(kTempFolder));
        else
            std::filesystem::remove(platform::MapPath(kCharFile));
        SeqCalOnBench::TearDown();
    }

    // A type-2005 entry for LTE band 3: two RGIs of PA state 2, then three of
    // PA state 3, at one channel. (The tester also reads the build segment
    // between two steps, while the phone still sends the earlier step at
    // the later step's reference level: rising powers keep it in range.)
    static ESCSweepParams Entry()
    {
        ESCSweepParams p;
        p.sweepType = 2005;
        p.rzc = true;
        RZCRxCommonOptions& o = p.rxOptions;
        o.Enable_Tx_Lin_Char = 1;
        o.Enable_Sweep_Mode = 1;
        o.Radio_Setup_Version = 1;
        p.bands.resize(1);
        RZCSweepParamBlock& b = p.bands[0];
        b.band = 3;
        b.subBand = 0;
        b.common.Meas_Seg_Duration_us = 2000;
        b.common.bandwidthType = 3;
        b.common.Channel_List = {19575};
        RZCFBRxGainParams f;
        f.PA_State_List = {2, 3};
        f.RGI_List_SSS = {{20, 30}, {30, 40, 50}};
        f.Exp_Start_Power_List_dBm = {0, 10};
        f.Gain_State_List = {2, 1};
        f.Bias_List = {700, 800};
        f.Icq_List = {12, 11};
        b.fbrxGainByPath.Insert(ESCLookupKey::Wildcard(), f);
        return p;
    }

    bool madeTempFolder = false;
};

} // namespace detail_ConnectedTxLinearizerOnBenchTest
} // namespace

using detail_ConnectedTxLinearizerOnBenchTest::TxLinearizerOnBench;
using detail_ConnectedTxLinearizerOnBenchTest::TxLinTesterAgent;

TEST_F(TxLinearizerOnBench, EveryRgiStepReachesTheResultsStoreWithTheBenchPower)
{
    auto agent = std::make_shared<TxLinTesterAgent>(Manager(), *link);
    CESCParams params;
    params.paramBlock.rfMode = 10;
    params.paramBlock.sweeps = {Entry()};
    sweep built;
    std::vector<std::string> errors;
    agent->CreateSweepSegmentList(params, built, 0, errors);
    ASSERT_TRUE(errors.empty()) << errors.front();
    ASSERT_EQ(params.sweeps.size(), 1u);
    params.sweepInfos.resize(1);

    agent->Cfg_And_Execute_Measurements(params, 0);
    agent->Wait_For_Sweep_To_Complete(params, 0);
    agent->TE_Fetch_Sweep_Results(params, 0);
    ASSERT_EQ(agent_test::Thrown([&] { agent->UUT_Fetch_Sweep_Results(params, 0); }), "no exception");
    ASSERT_EQ(agent_test::Thrown([&] { agent->Handle_Sweep_Results(params, 0); }), "no exception");
    CDataSetCollectionList log;
    uint16_t index = 0;
    agent->Log_Sweep_Results(log, params, index);
    EXPECT_FALSE(log.IsEmpty());  // the chain logged the band's RGI sweep
    EXPECT_TRUE(std::filesystem::exists(platform::MapPath(kCharFile)));

    // The bench's power of every step, found again in the store under its
    // gain state and PA state: the nearest stored RGI is the step's own.
    struct Expected {
        uint16_t gainState, paState, rgi;
        double dbm;
    };
    const Expected steps[] = {{1, 3, 30, 5.5}, {1, 3, 40, 10.5}, {1, 3, 50, 15.5}, {2, 2, 20, -1.5}, {2, 2, 30, 3.5}};
    FBRxRGISweepResultsRepository& store = FBRxRGISweepResultsRepository::GetInstance();
    const FBRxRGISweepPathKey path{1, 0x2345, 0, 0};
    for (const Expected& e : steps) {
        FBRxRGISelection found;
        ASSERT_TRUE(store.FindRGIForTargetPower(10, {3, 0}, path, e.gainState, e.paState, e.dbm, found)) << e.rgi;
        EXPECT_EQ(found.rgi, e.rgi);
        EXPECT_NEAR(found.txPower, e.dbm, 0.05) << e.rgi;
        EXPECT_EQ(found.channel, 19575u);
    }
}
