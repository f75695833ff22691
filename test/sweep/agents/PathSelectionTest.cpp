// RF path and device selection of the self-calibration agents on the
// one-band RF configuration fixture (two Tx, three Rx paths, antennas 0/1).
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "AgentTestSupport.h"
#include "phone_emulator/FtmEngine.h"
#include "support/RfConfigFixture.h"
#include "sweep/AptCharTables.h"
#include "sweep/CAptTableInfo.h"
#include "sweep/agents/CESCSweepAgentSeqCal.h"

using namespace agent_test;

namespace {

class PathSelectionTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        SetCallProcessor(nullptr, nullptr);
        band = test_support::LoadRfConfigFixture(test_support::RfConfigFixturePath("one_band_paths.txt"));
    }
    void TearDown() override
    {
        AptCharTables_Clear();
        GetGlobalRepository()->RemoveValue("AptCharTblV3Present");
        GetGlobalRepository()->RemoveValue("AptCharTblV3_1Present");
    }
    test_support::RfConfigBand band;
    test_support::StreamCapture streams;
};

} // namespace

TEST_F(PathSelectionTest, CalibratedPathsByDirectionFilterAndStrictness)
{
    auto agent = std::make_shared<CESCSweepAgentSeqCal>();
    struct Case {
        bool tx, prx, drx;
        std::vector<uint8_t> filter;
        bool strict;
        std::vector<int32_t> rx, txPaths;
    };
    const Case cases[] = {
        // Tx only: each Tx path with its Rx path at the same position.
        {true, false, false, {}, false, {2, 3}, {0, 1}},
        {false, true, true, {}, true, {2, 3}, {}},        // DRx 4 is path 2's associated path
        {false, true, true, {}, false, {2, 3, 4}, {}},
        {true, true, false, {}, false, {2, 3}, {0, 1}},   // PRx paths are not listed twice
        {false, false, true, {}, true, {4}, {}},
        {false, true, true, {1, 2}, false, {2, 3}, {}},   // DRx has calibration action 0
        {true, false, false, {1}, false, {}, {}},
    };
    for (const Case& c : cases) {
        std::vector<int32_t> rx, tx;
        agent->QueryCalibratedRfPathFromRfc(10, 41, 0, c.tx, c.prx, c.drx, 0, rx, tx, {}, c.filter, c.strict);
        EXPECT_EQ(rx, c.rx) << c.tx << c.prx << c.drx << c.strict;
        EXPECT_EQ(tx, c.txPaths) << c.tx << c.prx << c.drx << c.strict;
    }
}

TEST_F(PathSelectionTest, ExplicitRfmPathIndices)
{
    auto agent = std::make_shared<CESCSweepAgentSeqCal>();
    struct Case {
        std::vector<int32_t> requested;
        std::vector<int32_t> rx, tx;
        std::vector<std::string> debug;
    };
    const Case cases[] = {
        // The DRx path (action 0) becomes a candidate in explicit mode; the
        // chosen PRx path brings its associated Tx path.
        {{8, 7},
         {4, 3},
         {1},
         {"The input RFM path index is Rx :  8", "The input RFM path index is Rx :  7",
          "The associated Tx path index:  1 , based on the input Rx index:  7"}},
        {{4}, {}, {0}, {"The input RFM path index is Tx :  4"}},  // the base index is path 0
        {{13}, {}, {}, {"The input RFM path index is not available. Index:  13"}},
    };
    for (const Case& c : cases) {
        std::vector<int32_t> rx, tx;
        agent->QueryCalibratedRfPathFromRfc(10, 41, 0, true, true, true, 0, rx, tx, c.requested, {1, 2}, true);
        EXPECT_EQ(rx, c.rx);
        EXPECT_EQ(tx, c.tx);
        for (const std::string& text : c.debug)
            EXPECT_NE(streams.Debug().find(text), std::string::npos) << text;
    }
    std::vector<int32_t> rx, tx;
    EXPECT_EQ(Thrown([&] { agent->QueryCalibratedRfPathFromRfc(10, 41, 0, true, true, true, 0, rx, tx, {3}, {}, true); }),
              "Band: 41 The input RFM path index is not available. Index:  3"
              "CESCSweepAgentSeqCal::QueryCalibratedRfPathFromRfc");
}

TEST_F(PathSelectionTest, ReceiveSidebandPaths)
{
    auto agent = std::make_shared<CESCSweepAgentSeqCal>();
    struct Case {
        std::vector<int32_t> start;
        bool prx, drx, strict;
        std::vector<int32_t> rx;
    };
    const Case cases[] = {
        {{2}, false, true, false, {2}},  // DRx alone: dropped whatever the strict flag
        {{}, true, true, false, {2, 3, 4}},
        {{}, true, true, true, {2, 3}},
        {{}, false, true, false, {4}},
    };
    for (const Case& c : cases) {
        std::vector<int32_t> rx = c.start;
        agent->QueryCalibratedRsbRfPathFromRfc(10, 41, 0, c.prx, c.drx, rx, {}, c.strict);
        EXPECT_EQ(rx, c.rx);
    }
}

TEST_F(PathSelectionTest, AptCharacterizationThroughThePathsRffeIdentity)
{
    CurrentPhone phone;  // answers the RFFE identity 0x0217 / 0x00A5 / 3
    phone.model.SetPhoneMode(1);
    emu::FtmEngine ftm{phone.model};
    ftm.SetRffeDeviceIds(0x0217, 0x00A5, 3);
    auto agent = std::make_shared<CESCSweepAgentSeqCal>();
    DLIX_HANDLE handle = agent->GetFtmPhoneHandle();
    CAptTableInfo target;
    target.lookupSucceeded = 7;
    agent->Populate_APT_Char_Data_From_RFC(10, 41, 0, 30, {}, target, handle);
    EXPECT_EQ(target.lookupSucceeded, 7);  // empty path list: untouched

    AptV3Key key;
    key.rfMode = 30;
    key.txPath = 10;
    key.device = 0;
    key.instance = 0;
    key.manufId = 0x0217;
    key.productId = 0x00A5;
    key.productRev = 3;
    APTCharTableGeneratorV3::Table()[key][{1, 18300, 2}][23.0] = {600, 60};

    agent->Populate_APT_Char_Data_From_RFC(10, 41, 0, 30, {0}, target, handle);
    EXPECT_EQ(target.lookupSucceeded, 0);  // the table is not marked as loaded
    EXPECT_TRUE(target.entries.empty());

    GetGlobalRepository()->SetInt("AptCharTblV3Present", 1, 3);
    agent->Populate_APT_Char_Data_From_RFC(10, 41, 0, 30, {0}, target, handle);
    EXPECT_EQ(target.lookupSucceeded, 1);
    ASSERT_EQ(target.entries.count(CAptTableInfo::Key{2, 1, 18300}), 1u);
    EXPECT_EQ(target.entries[(CAptTableInfo::Key{2, 1, 18300})].front().bias, 600u);
    EXPECT_EQ(target.manufactureId, 0x0217);

    // Another RF mode has no data: the flag drops to 0 without an exception.
    agent->Populate_APT_Char_Data(31, 10, 41, 0, 10, 0, 20, 1, target, handle);
    EXPECT_EQ(target.lookupSucceeded, 0);
    // With the 3.1 table marked, the look-up goes by technology.
    GetGlobalRepository()->SetInt("AptCharTblV3_1Present", 1, 3);
    AptV31Key tech;
    tech.technology = "LTE";
    tech.band = 41;
    tech.sigPath = 10;
    tech.manufId = 0x0217;
    tech.productId = 0x00A5;
    tech.productRev = 3;
    APTCharTableGeneratorV3::TechTable()[tech][{"20", 40000, 1}][10.0] = {5, 6};
    agent->Populate_APT_Char_Data(31, 10, 41, 0, 10, 0, 20, 1, target, handle);
    EXPECT_EQ(target.lookupSucceeded, 1);
    EXPECT_EQ(target.entries.count(CAptTableInfo::Key{1, 20, 40000}), 1u);
}

namespace {

struct Prepared {
    std::vector<int32_t> tx, rx;
    std::map<int32_t, std::vector<int32_t>> txPaths, rxPaths;
    uint8_t prxGain, fbrxGain;
};

CESCParams PrepareParams(uint8_t split, uint8_t multipleRx, uint8_t multipleFbrx)
{
    CESCParams params;
    params.technology = 10;
    params.splitSweepPerAntenna = split;
    ESCSweepParams s;
    ESCSweepParams_InitFresh(s);
    s.sweepType = 2000;
    s.rxOptions.Enable_PRx_Gain = 1;
    s.rxOptions.Enable_DRx_Gain = 1;
    s.rxOptions.Enable_FBRx_Gain = 1;
    s.rxOptions.Enable_Multiple_Rx_Path_Cal = multipleRx;
    s.rxOptions.Enable_Multiple_FBRx_Path_Cal = multipleFbrx;
    RZCSweepParamBlock entry;
    RZCSweepParamBlock_Init(entry);
    entry.band = 41;
    entry.subBand = 0;
    entry.compressRequest = 1;
    s.bands.push_back(entry);
    params.paramBlock.sweeps.push_back(s);
    return params;
}

} // namespace

TEST_F(PathSelectionTest, PreparationGroupsPathsByAntennaAndSplitsPerPairing)
{
    auto agent = std::make_shared<CESCSweepAgentSeqCal>();
    struct Case {
        uint8_t split, multipleRx, multipleFbrx;
        std::vector<uint8_t> filter;
        std::vector<Prepared> want;
    };
    const Case cases[] = {
        // One record: antennas in first-seen order without repeats.
        {0, 1, 1, {}, {{{0, 1}, {0, 1}, {{0, {0}}, {1, {1}}}, {{0, {2}}, {1, {3, 4}}}, 1, 1}}},
        // One record per antenna pairing.
        {1, 1, 1, {}, {{{0}, {0}, {{0, {0}}}, {{0, {2}}}, 1, 1}, {{1}, {1}, {{1, {1}}}, {{1, {3, 4}}}, 1, 1}}},
        // One Rx path only: the second Tx antenna's record has no Rx calibration.
        {1, 0, 1, {}, {{{0}, {0}, {{0, {0}}}, {{0, {2}}}, 1, 1}, {{1}, {}, {{1, {1}}}, {}, 0, 1}}},
        // One Tx path only: the extra Rx antenna's record keeps the first Tx path, no FBRx gain.
        {1, 1, 0, {}, {{{0}, {0}, {{0, {0}}}, {{0, {2}}}, 1, 1}, {{0}, {1}, {{0, {0}}}, {{1, {3, 4}}}, 1, 0}}},
        // No Tx path passes the filter: the Rx paths' associated Tx paths give the antennas.
        {0, 1, 1, {1}, {{{0, 1}, {0, 1}, {}, {{0, {2}}, {1, {3}}}, 1, 1}}},
    };
    for (const Case& c : cases) {
        CESCParams params = PrepareParams(c.split, c.multipleRx, c.multipleFbrx);
        std::vector<ESCSweepParams> out;
        agent->PrepareSweepParams(params, 0, c.filter, out);
        EXPECT_EQ(params.compressRequest, 1);
        ASSERT_EQ(out.size(), c.want.size()) << int(c.split) << int(c.multipleRx) << int(c.multipleFbrx);
        for (size_t n = 0; n < out.size(); ++n) {
            const Prepared& w = c.want[n];
            EXPECT_EQ(out[n].sweepType, 2000);
            EXPECT_EQ(out[n].txAntennas, w.tx) << n;
            EXPECT_EQ(out[n].rxAntennas, w.rx) << n;
            ASSERT_EQ(out[n].bands.size(), 1u);
            EXPECT_EQ(out[n].bands[0].txPathsByAntenna, w.txPaths) << n;
            EXPECT_EQ(out[n].bands[0].rxPathsByAntenna, w.rxPaths) << n;
            EXPECT_EQ(out[n].rxOptions.Enable_PRx_Gain, w.prxGain) << n;
            EXPECT_EQ(out[n].rxOptions.Enable_FBRx_Gain, w.fbrxGain) << n;
        }
    }
}

TEST_F(PathSelectionTest, PreparationFailuresAppendNothing)
{
    auto agent = std::make_shared<CESCSweepAgentSeqCal>();
    CESCParams params = PrepareParams(0, 1, 1);
    std::vector<ESCSweepParams> out;
    EXPECT_EQ(Thrown([&] { agent->PrepareSweepParams(params, 1, {}, out); }),
              "Invalid Sweep Index: 1passed. Maximum allowed Index is: 0CESCSweepAgentSeqCal::PrepareSweepParams");
    band.table->GetPath(3)->items.erase(RfPathRecordKeys::kAntennaNumber);
    EXPECT_NE(Thrown([&] { agent->PrepareSweepParams(params, 0, {}, out); }).find("Antenna Number"),
              std::string::npos);
    EXPECT_TRUE(out.empty());
}
