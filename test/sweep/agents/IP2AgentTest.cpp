// The IP2 self-calibration agent over the one-band RF configuration fixture
// with IP2 groups on its receive paths: which paths get an IP2 stage with
// which bandwidths and mask, the empty-bandwidth failure, and the record
// list's bookkeeping.
#include <gtest/gtest.h>

#include <memory>
#include <tuple>

#include "AgentTestSupport.h"
#include "base/CGenericData.h"
#include "keys/rfpath/BandPathRecord.h"
#include "support/RfConfigFixture.h"
#include "sweep/CSequenceBuilderIP2.h"
#include "sweep/agents/CESCSweepAgentSeqCalIP2.h"
#include "sweep/agents/CreateESCSweepAgent.h"

using namespace agent_test;

namespace {

// The IP2 stages of a record list: mask and bandwidth codes of each.
struct Ip2Stage {
    uint8_t mask;
    std::vector<int32_t> bandwidths;
    bool operator==(const Ip2Stage& o) const { return mask == o.mask && bandwidths == o.bandwidths; }
};

std::vector<Ip2Stage> Ip2Stages(const sweep& s)
{
    namespace I = InlineSettings;
    std::vector<Ip2Stage> out;
    for (const ESCSweepRecord& r : s.records) {
        if (r.Get<uint16_t>(SweepSlot::kRecBuildCode) != I::kIp2ActivityCode)
            continue;
        Ip2Stage stage{r.bytes[I::kIp2Area], {}};
        for (uint8_t k = 0; k < r.bytes[I::kIp2Area + 1]; ++k)
            stage.bandwidths.push_back(r.bytes[I::kIp2Area + 2 + k]);
        out.push_back(stage);
    }
    return out;
}

class IP2AgentTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        SetCallProcessor(nullptr, nullptr);
        band = test_support::LoadRfConfigFixture(test_support::RfConfigFixturePath("one_band_paths.txt"));
        // IP2 group 1 on both PRx paths (bandwidth bits 0 and 2; bit 3) and
        // the DRx path (bit 1), which is PRx path 2's associated path: path
        // 2 runs in mode 3, path 3 in mode 1.
        SetIp2Masks({0, 0, (1 << 13) | 0x5, (1 << 13) | 0x8, (1 << 13) | 0x2});
    }
    void SetIp2Masks(const std::vector<uint16_t>& masks)
    {
        for (size_t k = 0; k < masks.size(); ++k) {
            BandPathRecord* r = band.table->GetPath(int32_t(k));
            r->items[RfPathRecordKeys::kRxIP2CalConfigBitMask] = CParameter(new CGenericData<uint16_t>(masks[k]));
            r->items[RfPathRecordKeys::kNVContainer] = CParameter(new CGenericData<uint32_t>(0));
        }
        band.table->BuildIndex(1);
    }
    // A type-1001 entry for LTE band 41 whose wildcard settings enable
    // PRx and/or DRx IP2 calibration.
    static CESCParams IP2Params(bool prx, bool drx)
    {
        CESCParams params;
        params.paramBlock.rfMode = 10;
        ESCSweepParams p;
        ESCSweepParams_InitFresh(p);
        p.sweepType = 1001;
        p.pathParams.band = 41;
        RZCTxSweepParams& t = p.pathParams.entries[ESCLookupKey::Wildcard()];
        t.txOptions.Enable_PRx_IP2Cal = prx ? 1 : 0;
        t.txOptions.Enable_DRx_IP2Cal = drx ? 1 : 0;
        t.common.Channel_List = {40620};
        t.common.Frequency_List = {2593000};
        t.common.Meas_Seg_Duration_us = 1000;
        t.ip2.Poll_Interval = 500;
        t.ip2.Poll_Timeout = 100000;
        p.pathParams.FindMatching(ESCLookupKey::Wildcard());
        params.paramBlock.sweeps.push_back(p);
        return params;
    }
    static sweep Build(const std::shared_ptr<CESCSweepAgentSeqCalIP2>& agent, CESCParams& params,
                       std::vector<std::string>& errors)
    {
        sweep s;
        s.sweepNumber = 1001;
        params.sweepInfos.resize(1);
        agent->CreateSweepRecordList(params, s, params.sweepInfos[0], 0, errors);
        return s;
    }
    test_support::RfConfigBand band;
    test_support::StreamCapture streams;
};

} // namespace

TEST_F(IP2AgentTest, FactoryChoosesTheIP2AgentFromTheWildcardFlags)
{
    for (const auto& [prx, drx, name] : {std::tuple{true, false, "CESCSweepAgentSeqCalIP2"},
                                         std::tuple{false, true, "CESCSweepAgentSeqCalIP2"},
                                         std::tuple{false, false, "CESCSweepAgentSeqCalUnconnected"}}) {
        CESCParams params = IP2Params(prx, drx);
        EXPECT_EQ(ESCSweepAgentClassFor(1001, &params), name) << prx << drx;
    }
    CESCParams params = IP2Params(true, false);
    std::shared_ptr<CESCSweepAgentInterface> agent;
    CreateESCSweepAgent(agent, 1001, nullptr, &params);
    ASSERT_TRUE(agent);
    EXPECT_EQ(agent->GetAgentName(), "CESCSweepAgentSeqCalIP2");
}

TEST_F(IP2AgentTest, EveryIP2PathGetsItsBandwidthsAndItsModeMaskedBySweepMask)
{
    auto agent = std::make_shared<CESCSweepAgentSeqCalIP2>();
    struct Case {
        bool prx, drx;
        std::vector<Ip2Stage> stages;
    };
    const Case cases[] = {
        // PRx only: mask 1, so both paths' modes become mode AND 1.
        {true, false, {{1, {0, 2}}, {1, {3}}}},
        // Both: path 2 keeps mode 3; the DRx path is path 2's associated
        // path and is not calibrated on its own.
        {true, true, {{3, {0, 2}}, {1, {3}}}},
        // DRx only: the DRx path (mode 1, masked by 2).
        {false, true, {{0, {1}}}},
    };
    for (const Case& c : cases) {
        CESCParams params = IP2Params(c.prx, c.drx);
        params.paramBlock.sweeps[0].pathParams.Current()->common.En_Compress_Esc_Req = 1;
        std::vector<std::string> errors;
        const sweep s = Build(agent, params, errors);
        EXPECT_TRUE(errors.empty()) << errors.front();
        EXPECT_EQ(Ip2Stages(s), c.stages) << c.prx << c.drx;
        EXPECT_EQ(s.agent.get(), agent.get());
        EXPECT_EQ(params.sweepInfos[0].requestOption, 1);
        EXPECT_EQ(params.sweepInfos[0].finalFetchDelayUs, 500u);
        EXPECT_EQ(params.sweepInfos[0].compressedRequest, 1);
        EXPECT_EQ(params.paramBlock.rzcCompressedRequest, 1);
        uint32_t total = 0;
        for (const ESCSweepRecord& r : s.records)
            total += r.Get<uint16_t>(EscRec::kInterval);
        EXPECT_EQ(agent->TotalSegmentDurationUs(), total);
        // The entry is left as set for the last path.
        const RZCIp2Params& ip2 = params.paramBlock.sweeps[0].pathParams.Current()->ip2;
        EXPECT_EQ(ip2.rxChainMask, c.stages.back().mask);
        EXPECT_EQ(ip2.devices, c.stages.back().bandwidths);
    }
}

TEST_F(IP2AgentTest, WithoutIP2PathsOnlyTheClosingStageRuns)
{
    auto agent = std::make_shared<CESCSweepAgentSeqCalIP2>();
    CESCParams withPaths = IP2Params(true, false);
    std::vector<std::string> errors;
    const size_t full = Build(agent, withPaths, errors).records.size();
    SetIp2Masks({0, 0, 0, 0, 0});
    CESCParams params = IP2Params(true, false);
    const sweep s = Build(agent, params, errors);
    EXPECT_TRUE(errors.empty());
    EXPECT_TRUE(Ip2Stages(s).empty());
    EXPECT_LT(s.records.size(), full);
}

TEST_F(IP2AgentTest, BuildFaultsAreThrownOrListed)
{
    auto agent = std::make_shared<CESCSweepAgentSeqCalIP2>();
    // A path without IP2 bandwidths.
    SetIp2Masks({0, 0, (1 << 13) | 0x5, (1 << 13), 0});
    CESCParams params = IP2Params(true, false);
    std::vector<std::string> errors;
    EXPECT_EQ(Thrown([&] { Build(agent, params, errors); }),
              "IP2 Cal BW List is Empty in MSS for Band: 41CESCSweepAgentSeqCalIP2::CreateSweepRecordList");

    // An entry without a channel is listed instead of read past its end.
    CESCParams noChannel = IP2Params(true, false);
    noChannel.paramBlock.sweeps[0].pathParams.Current()->common.Channel_List.clear();
    const sweep s = Build(agent, noChannel, errors);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0], "No channel given for band 41. CESCSweepAgentSeqCalIP2::CreateSweepRecordList");
    EXPECT_TRUE(s.records.empty());
}
