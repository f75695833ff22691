// The antenna-driven sweep preparation over the RZC view of a band's paths.
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "AgentTestSupport.h"
#include "support/RfPathTablesFixture.h"
#include "sweep/agents/CESCSweepAgentSeqCal.h"

using namespace agent_test;

namespace {

CESCParams ParamsFor(uint16_t band, uint8_t split, std::vector<int32_t> inclusion)
{
    CESCParams params;
    params.technology = 10;
    params.splitSweepPerAntenna = split;
    ESCSweepParams s;
    ESCSweepParams_InitFresh(s);
    s.rxOptions.Enable_FBRx_Gain = 1;
    RZCSweepParamBlock entry;
    RZCSweepParamBlock_Init(entry);
    entry.band = band;
    entry.common.Antenna_Number_Inclusion_List = std::move(inclusion);
    s.bands.push_back(entry);
    params.paramBlock.sweeps.push_back(s);
    return params;
}

using Pairs = std::vector<std::pair<int32_t, int32_t>>;

Pairs Prepare(CESCParams& params, std::vector<ESCSweepParams>* out = nullptr)
{
    auto agent = std::make_shared<CESCSweepAgentSeqCal>();
    std::vector<ESCSweepParams> prepared;
    agent->PrepareSweepParamsV2(params, 0, {1}, prepared);
    Pairs pairs;
    for (const ESCSweepParams& p : prepared) {
        EXPECT_EQ(p.txAntennas.size(), 1u);
        EXPECT_EQ(p.rxAntennas.size(), 1u);
        pairs.push_back({p.txAntennas.at(0), p.rxAntennas.at(0)});
    }
    if (out != nullptr)
        *out = prepared;
    return pairs;
}

} // namespace

TEST(PrepareByAntenna, OneRecordPerAntennaPairing)
{
    SetCallProcessor(nullptr, nullptr);
    // Path ID, Signal Path, RFM Device, Antenna Path, PLL Id, Antenna Number,
    // Antenna Config Type, Transceiver Type (1 Tx), Calibration Action.
    rfpath_fixture::StorePaths(10, 66, 0,
                               {{1, 10, 0, 0, 0, 1, 0, 1, 1},
                                {2, 11, 0, 1, 0, 0, 0, 1, 1},
                                {3, 20, 1, 0, 0, 2, 0, 0, 1},
                                {4, 21, 1, 1, 0, 0, 0, 0, 1},
                                {5, 22, 2, 0, 0, 1, 0, 0, 1}});
    CESCParams split = ParamsFor(66, 1, {});
    // Rx-driven: the Tx antenna follows the Rx antenna when it exists.
    EXPECT_EQ(Prepare(split), (Pairs{{0, 0}, {1, 1}, {0, 2}}));

    CESCParams filtered = ParamsFor(66, 1, {0, 2});
    std::vector<ESCSweepParams> prepared;
    EXPECT_EQ(Prepare(filtered, &prepared), (Pairs{{0, 0}, {0, 2}}));

    CESCParams whole = ParamsFor(66, 0, {});
    EXPECT_TRUE(Prepare(whole).empty());  // only the split form is produced

    // Tx paths only: Tx-driven, each Tx antenna paired with itself.
    rfpath_fixture::StorePaths(10, 67, 0, {{1, 10, 0, 0, 0, 3, 0, 1, 1}, {2, 11, 0, 1, 0, 1, 0, 1, 1}});
    CESCParams txOnly = ParamsFor(67, 1, {});
    EXPECT_EQ(Prepare(txOnly), (Pairs{{1, 1}, {3, 3}}));
    // A Tx antenna outside the inclusion list keeps its record without FBRx gain.
    CESCParams txFiltered = ParamsFor(67, 1, {1});
    EXPECT_EQ(Prepare(txFiltered, &prepared), (Pairs{{1, 1}}));
    EXPECT_EQ(prepared.at(0).rxOptions.Enable_FBRx_Gain, 1);
}
