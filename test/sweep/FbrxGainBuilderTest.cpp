#include <gtest/gtest.h>

#include "ImageDecoder.h"
#include "PoolCounts.h"
#include "base/CApplicationException.h"
#include "phonelib/ftm/SequenceBuildBodies.h"
#include "sweep/CAptTableInfo.h"
#include "sweep/CSequenceBuilderFBRxGain.h"
#include "sweep/CSequenceBuilderFBRxGain_v1.h"
#include "sweep/FbrxBuildBlock.h"
#include "sweep/FbrxGainResults.h"
#include "sweep/FbrxTxSettingsSources.h"

namespace {

RadioPathEntryV1 TxPath(int32_t signal, uint16_t device, uint8_t selected = 1)
{
    RadioPathEntryV1 e;
    e.selected = selected;
    e.signalPath = signal;
    e.rfmDevice = device;
    e.antennaPath = 0;
    e.pllId = 0;
    return e;
}

RZCFBRxGainParams ThreeStates()
{
    RZCFBRxGainParams p;
    p.Gain_State_List = {5, 3, 1};
    p.Tx_Power_dBm_List = {10, 0, -10};
    p.PA_State_List = {3, 2, 0x101};
    p.RGI_List = {50, 40, 30};
    p.Bias_List = {800, 700, 600};
    p.Icq_List = {11, 12, 13};
    p.IQGain_List = {2000};
    p.Number_Of_Captures = 1;
    p.Channel_List = {18300};
    return p;
}

struct FbrxFixture {
    ESCSweepParams params;
    SweepContext ctx;
    ESCSweepInfo info;
    sweep sw;
    std::vector<std::string> errors;
    FbrxFixture()
    {
        params.bands.resize(1);
        RZCSweepParamBlock& b = params.bands[0];
        b.common.Meas_Seg_Duration_us = 3000;
        b.common.bandwidthType = 3;
        b.rxOptions.Enable_FBRx_Gain = 1;
        b.fbrxGainByPath.Insert(ESCLookupKey::Wildcard(), ThreeStates());
        ctx.technology = 10;
        ctx.band = 3;
        ctx.rfMode = 33;
        ctx.channel = 18300;
        ctx.channelIndex = 0;
        ctx.channelCount = 3;
        ctx.bandIndex = 0;
        ctx.rfPathIndex = 0;
        ctx.bandwidthIndex = 0;
        ctx.builderIndex = 1;
        ctx.segmentKind = 1;
        ctx.pathMap[0] = {TxPath(20, 1)};
        sw.sweepNumber = 2;
    }
};

class RecordingRemovals : public IFbrxGainResultsSource {
public:
    std::vector<FbrxGainPathResult> GetResults(int32_t, int32_t, uint8_t) override { return {}; }
    void RemoveResults(int32_t t, int32_t b, uint8_t, int32_t s, uint16_t d, uint16_t, uint16_t) override
    {
        removed.push_back({t, b, s, d});
    }
    std::vector<std::vector<int32_t>> removed;
};

} // namespace

TEST(FbrxGainSegments, OneBuildAndOneExecutePerGainState)
{
    const long live = LiveBlocks();
    {
        RecordingRemovals repo;
        IFbrxGainResultsSource* previous = SetFbrxGainResultsSource(&repo);
        FbrxFixture f;
        CSequenceBuilderFBRxGain_v1 b(0, 0);
        b.AppendSegments(f.ctx, f.params, f.sw, f.errors);
        SetFbrxGainResultsSource(previous);
        EXPECT_TRUE(f.errors.empty());
        EXPECT_EQ(repo.removed, (std::vector<std::vector<int32_t>>{{10, 3, 20, 1}}));
        ASSERT_EQ(f.sw.segments.size(), 4u);
        ASSERT_EQ(f.sw.testerSteps.size(), 4u);
        ImageDecoder dec;
        dec.Add("segment", f.sw.segments[0].bytes.data(), 171);
        dec.Add("segment", f.sw.segments[3].bytes.data(), 171);
        dec.Add("fbrxbuild", f.sw.segments[0].fbrxGain->bytes, 2705);
        for (size_t i = 1; i < 4; ++i)
            dec.Add("fbrxexec", f.sw.segments[i].fbrxExec.get(), 5);
        auto d = dec.Decode();
        ASSERT_EQ(d.size(), 6u);
        ExpectFields(d[0], {{"content", 1}, {"duration", 3000}, {"word16", 1}, {"build_header", 256}, {"build_code", 9},
                            {"build_id", 10}, {"build_parallel", 0}}, "build");
        ExpectFields(d[1], {{"content", 1}, {"word16", 256}, {"exec_header", 257}, {"exec_code", 9}, {"exec_id", 10},
                            {"exec_parallel", 0}}, "last execute");
        ExpectFields(d[2], {{"version", 1}, {"mode", 0}, {"count", 3}, {"e0_gain_state", 5}, {"e0_power", 100},
                            {"e0_reserved", 0}, {"e0_mask", 0x2F}, {"e0_pa_state", 3}, {"e0_rgi", 50}, {"e0_bias", 800},
                            {"e0_iq_kind", 1}, {"e0_iq", 2000}, {"e0_second_kind", 2}, {"e0_second", 0}, {"e0_icq", 11},
                            {"e0_third_kind", 2}, {"e0_third", 0}, {"e1_gain_state", 3}, {"e1_power", 0},
                            {"e1_mask", 0x27}, {"e1_iq_kind", 2}, {"e1_iq", 0}, {"e2_gain_state", 1}, {"e2_power", -100},
                            {"e2_pa_state", 1}, {"e3_gain_state", 0}, {"rgi_sweep", 0}}, "build block");
        for (int i = 0; i < 3; ++i)
            ExpectFields(d[3 + size_t(i)], {{"version", 1}, {"index", i}, {"reserved", 0}, {"captures", 1}}, "execute block");
        EXPECT_EQ(f.sw.testerSteps[0].execute, 0);
        EXPECT_DOUBLE_EQ(f.sw.testerSteps[0].expectedUplinkDbm, 15.0);
        EXPECT_EQ(f.sw.testerSteps[3].execute, 1);
        EXPECT_EQ(f.sw.testerSteps[3].fbrx, 1);
        EXPECT_EQ(f.sw.testerSteps[3].segmentIndex, 3);
        EXPECT_DOUBLE_EQ(f.sw.testerSteps[3].expectedUplinkDbm, -5.0);
        EXPECT_DOUBLE_EQ(f.sw.testerSteps[3].downlinkDbm, -115.0);
    }
    EXPECT_EQ(LiveBlocks(), live);
}

TEST(FbrxGainSegments, GainStatesByModeAndOptions)
{
    struct Case {
        const char* name;
        int32_t mode;
        uint8_t fbrxOn;
        size_t executes;
        int firstGainState;
        int firstPower;
    };
    const Case cases[] = {
        {"receive-only: one entry from index 1", 1, 1, 1, 3, 0},
        {"no FBRx option: first gain state only", 0, 0, 1, 5, 100},
        {"two captures", 2, 1, 3, 5, 100},
    };
    for (const Case& c : cases) {
        FbrxFixture f;
        f.params.bands[0].rxOptions.Enable_FBRx_Gain = c.fbrxOn;
        CSequenceBuilderFBRxGain_v1 b(0, c.mode);
        b.AppendSegments(f.ctx, f.params, f.sw, f.errors);
        ASSERT_EQ(f.sw.segments.size(), 1 + c.executes) << c.name;
        const uint8_t* blk = f.sw.segments[0].fbrxGain->bytes;
        EXPECT_EQ(blk[1], c.mode) << c.name;
        EXPECT_EQ(blk[2], c.executes) << c.name;
        EXPECT_EQ(blk[4], c.firstGainState) << c.name;
        int16_t power = 0;
        std::memcpy(&power, blk + 5, 2);
        EXPECT_EQ(power, c.firstPower) << c.name;
    }
}

TEST(FbrxGainSegments, RefusalsAndFilters)
{
    const std::string mismatch =
        "FBRx Gain Calibration parameters are of different lengths. Please check RF Calibration parameter file.\n"
        "RFM Path: S:20 D:1 A:0 P:0\nGain_State_List: Size :3\nTx_Power_dBm_List: Size :3\nRGI_List: Size :2\n"
        "Bias_List: Size :3\nIcq_List: Size :3\n";
    struct Case {
        const char* name;
        void (*setup)(FbrxFixture&);
        std::vector<std::string> errors;
    };
    const Case cases[] = {
        {"band index outside", [](FbrxFixture& f) { f.ctx.bandIndex = 2; },
         {"Invalid Band Index: 2 passed.CSequenceBuilderFBRxGain_v1::AppendSegments62"}},
        {"no selected transmit path", [](FbrxFixture& f) { f.ctx.pathMap[0] = {TxPath(20, 1, 0)}; }, {}},
        {"length mismatch at the first channel: silent",
         [](FbrxFixture& f) { f.params.bands[0].fbrxGainByPath.GetMatchingValue(ESCLookupKey::Wildcard()).RGI_List.pop_back(); },
         {}},
        {"length mismatch at the last channel",
         [](FbrxFixture& f) {
             f.params.bands[0].fbrxGainByPath.GetMatchingValue(ESCLookupKey::Wildcard()).RGI_List.pop_back();
             f.ctx.channelIndex = 2;
         },
         {mismatch}},
        {"empty gain-state list in receive-only mode",
         [](FbrxFixture& f) { f.params.bands[0].fbrxGainByPath.GetMatchingValue(ESCLookupKey::Wildcard()) = RZCFBRxGainParams{}; },
         {"Invalid Number of Gain States: 0\nPossible Reason: FBRx Gain Calibration parameters might be missing.\n"
          "For Rx Only Cal, RF Cal Parameter file has to include FBRx_Gain parameters. These parameters are used to setup "
          "Tx On the phone and trigger call box. Configure FBRx Gain parameters for One Gain State only( the highest gain "
          "state )."}},
        {"channel outside the path's own list",
         [](FbrxFixture& f) {
             RZCFBRxGainParams own = ThreeStates();
             own.Channel_List = {18500};
             f.params.bands[0].fbrxGainByPath.Insert(FbrxPathKey(TxPath(20, 1)), own);
         },
         {}},
    };
    for (const Case& c : cases) {
        FbrxFixture f;
        c.setup(f);
        CSequenceBuilderFBRxGain_v1 b(0, std::string(c.name).find("receive-only") != std::string::npos ? 1 : 0);
        b.AppendSegments(f.ctx, f.params, f.sw, f.errors);
        EXPECT_EQ(f.errors, c.errors) << c.name;
        EXPECT_TRUE(f.sw.segments.empty()) << c.name;
    }
}

TEST(FbrxGainSegments, CommonCalSegment)
{
    FbrxFixture f;
    RZCFBRxGainParams& p = f.params.bands[0].fbrxGainByPath.GetMatchingValue(ESCLookupKey::Wildcard());
    CSequenceBuilderFBRxGain_v1 b;
    EXPECT_FALSE(b.AppendCommonCalSegment(f.ctx, f.params, f.sw, f.errors));  // common cal not enabled
    p.Enable_Common_Cal = 1;
    p.Common_Cal_Tech = 10;
    p.Common_Cal_Band = 66;
    p.Common_Cal_SubBand = 1;
    p.Common_Cal_Interpolate_Results = 1;
    f.ctx.frequencyKHz = 1745000;
    f.ctx.pathMap[0] = {TxPath(0x10014, 6)};
    EXPECT_TRUE(b.AppendCommonCalSegment(f.ctx, f.params, f.sw, f.errors));
    ASSERT_EQ(f.sw.commonCalSegments.size(), 1u);
    EXPECT_TRUE(f.sw.segments.empty());
    const CalSeqSegment& s = f.sw.commonCalSegments[0];
    EXPECT_EQ(s.U16(0), 256);
    EXPECT_EQ(s.U8(3), 1);
    EXPECT_EQ(s.U8(136), 1);
    EXPECT_EQ(s.U16(139), 9);
    EXPECT_EQ(s.U16(146), 10);
    EXPECT_EQ(s.U16(148), 3);
    EXPECT_EQ(s.U16(151), 6);
    EXPECT_EQ(s.Get<int32_t>(153), 0x10014);
    EXPECT_EQ(s.Get<int32_t>(161), 1745000);
    EXPECT_EQ(s.U8(165), 1);
    EXPECT_EQ(s.U16(166), 10);
    EXPECT_EQ(s.U16(168), 66);
    EXPECT_EQ(s.U8(170), 1);
    ASSERT_TRUE(s.fbrxGain);
    f.ctx.bandIndex = 3;
    EXPECT_FALSE(b.AppendCommonCalSegment(f.ctx, f.params, f.sw, f.errors));
    EXPECT_EQ(f.errors.back(),
              "Invalid Band Index detected during Common Cal Append Segment: 3CSequenceBuilderFBRxGain_v1::AppendCommonCalSegment540");
}

TEST(FbrxGainRecords, ListStrategyTakesAFreeLastRecord)
{
    FbrxFixture f;
    f.ctx.paths[0].deviceId = 0;  // a path without records in the RF configuration: wildcard key
    f.sw.AppendResetRecord();  // free build slot
    f.sw.testerSteps.emplace_back();
    CSequenceBuilderFBRxGain b(1, 0);
    b.AppendSquenceActivities(f.ctx, f.params, f.sw, f.info, f.errors);
    EXPECT_TRUE(f.errors.empty());
    ASSERT_EQ(f.sw.records.size(), 1u + 3u);
    ASSERT_EQ(f.sw.testerSteps.size(), 1u + 3u);
    ImageDecoder dec;
    for (const ESCSweepRecord& r : f.sw.records)
        dec.Add("record", r.bytes.data(), r.bytes.size());
    dec.Add("fbrxbuild", f.sw.records[0].bytes.data() + EscRec::kFbrxGainBlock, 2705);
    auto d = dec.Decode();
    ASSERT_EQ(d.size(), 5u);
    ExpectFields(d[0], {{"duration", 3000}, {"in_use", 1}, {"build_header", 256}, {"build_code", 9}, {"build_id", 10},
                        {"build_parallel", 1}}, "build record");
    for (int i = 0; i < 3; ++i)
        ExpectFields(d[1 + size_t(i)], {{"exec_header", 256}, {"exec_code", 9}, {"exec_id", 10}, {"exec_parallel", 1},
                                       {"exec_gain_state", i}, {"te_measures", 1}, {"in_use", 1}}, "execute record");
    ExpectFields(d[4], {{"version", 0}, {"mode", 0}, {"count", 3}, {"e2_gain_state", 1}}, "record block");
    EXPECT_EQ(f.sw.testerSteps[3].execute, 1);
    EXPECT_DOUBLE_EQ(f.sw.testerSteps[3].expectedUplinkDbm, -5.0);
    EXPECT_EQ(f.ctx.stepsPerGroup, 0);

    // Two captures: mode 2 from now on, also in later blocks.
    f.params.bands[0].fbrxGainByPath.GetMatchingValue(ESCLookupKey::Wildcard()).Number_Of_Captures = 2;
    b.AppendSquenceActivities(f.ctx, f.params, f.sw, f.info, f.errors);
    EXPECT_EQ(b.m_mode, 2);
    f.params.bands[0].fbrxGainByPath.GetMatchingValue(ESCLookupKey::Wildcard()).Number_Of_Captures = 1;
    b.AppendSquenceActivities(f.ctx, f.params, f.sw, f.info, f.errors);
    // Each later build rides on the previous call's last execute record (it runs in parallel).
    ASSERT_EQ(f.sw.records.size(), 4u + 3u + 3u);
    EXPECT_EQ(f.sw.records[3].Get<int32_t>(SweepSlot::kRecBuildId), 20);
    EXPECT_EQ(f.sw.records[3].bytes[EscRec::kFbrxGainBlock + 1], 2);
    EXPECT_EQ(f.sw.records[6].bytes[EscRec::kFbrxGainBlock + 1], 2);
}

TEST(FbrxGainRecords, MatrixStrategyAndReceiveOnlyPlaceholders)
{
    FbrxFixture f;
    f.ctx.paths[0].deviceId = 0;
    f.ctx.recordGroupKey = 7;
    CSequenceBuilderFBRxGain b(0, 0);
    b.AppendSquenceActivities(f.ctx, f.params, f.sw, f.info, f.errors);
    ASSERT_EQ(f.sw.keyedRecords[7].size(), 4u);
    ASSERT_EQ(f.sw.keyedTesterSteps[7].size(), 4u);
    EXPECT_EQ(f.ctx.stepsPerGroup, 4);
    EXPECT_EQ(f.sw.keyedRecords[7][2].Get<int32_t>(58150), 7);
    EXPECT_EQ(f.sw.keyedRecords[7][2].Get<int32_t>(58154), 2);
    EXPECT_EQ(f.sw.keyedTesterSteps[7][3].groupPosition, 3);
    EXPECT_EQ(f.sw.keyedTesterSteps[7][3].segmentIndex, 3);
    EXPECT_TRUE(f.sw.records.empty());

    FbrxFixture g;
    g.ctx.paths[0].deviceId = -1;  // receive-only
    g.ctx.recordGroupKey = 1;
    CSequenceBuilderFBRxGain m(0, 1);
    m.AppendSquenceActivities(g.ctx, g.params, g.sw, g.info, g.errors);
    ASSERT_EQ(g.sw.keyedRecords[1].size(), 1u + 3u);
    EXPECT_EQ(g.sw.keyedRecords[1][0].bytes[4], 1);
    EXPECT_EQ(g.sw.keyedRecords[1][0].U16(16), 3000);
    EXPECT_DOUBLE_EQ(g.sw.keyedTesterSteps[1][3].expectedUplinkDbm, -5.0);
    EXPECT_EQ(g.sw.keyedTesterSteps[1][3].execute, 0);
}

TEST(FbrxGainRecords, RgiSweepLevelsAndRefusals)
{
    FbrxFixture f;
    f.ctx.paths[0].deviceId = 0;
    RZCFBRxGainParams& p = f.params.bands[0].fbrxGainByPath.GetMatchingValue(ESCLookupKey::Wildcard());
    p = ThreeStates();
    p.Gain_State_List = {4};
    p.Tx_Power_dBm_List = {0};
    p.PA_State_List = {2};
    p.RGI_List = {40};
    p.Bias_List = {700};
    p.Icq_List = {12};
    p.rgiSweep = 1;
    p.RGI_List_SSS = {{10, 11, 12, 13, 14, 15}};
    p.Exp_Start_Power_List_dBm = {0};
    CSequenceBuilderFBRxGain b(1, 0);
    b.AppendSquenceActivities(f.ctx, f.params, f.sw, f.info, f.errors);
    EXPECT_TRUE(f.errors.empty());
    ASSERT_EQ(f.sw.records.size(), 12u);
    ASSERT_EQ(f.sw.testerSteps.size(), 6u);
    std::vector<double> levels;
    for (const TesterStepRecord& t : f.sw.testerSteps)
        levels.push_back(t.expectedUplinkDbm);
    EXPECT_EQ(levels, (std::vector<double>{0, 0, 0, 0, 5, 5}));
    EXPECT_DOUBLE_EQ(f.sw.testerSteps[0].durationMs, 6.0);
    for (size_t r = 0; r < 6; ++r) {
        const ESCSweepRecord& build = f.sw.records[2 * r];
        EXPECT_EQ(build.Get<int32_t>(SweepSlot::kRecBuildId), int32_t(10 + r));
        EXPECT_EQ(f.sw.records[2 * r + 1].Get<int32_t>(SweepSlot::kRecExecId), int32_t(10 + r));
        const uint8_t* blk = build.bytes.data() + EscRec::kFbrxGainBlock;
        EXPECT_EQ(blk[1], 1);
        EXPECT_EQ(blk[2], 1);
        EXPECT_EQ(blk[2704], 1);
        uint16_t rgi = 0;
        std::memcpy(&rgi, blk + FbrxBuild::kSettings + FbrxBuild::Setting::kRgi, 2);
        EXPECT_EQ(rgi, 10 + r);
    }

    FbrxFixture skip;
    skip.ctx.paths[0].deviceId = 0;
    skip.params.bands[0].fbrxGainByPath.GetMatchingValue(ESCLookupKey::Wildcard()).Skip_Path = 1;
    CSequenceBuilderFBRxGain s(1, 0);
    s.AppendSquenceActivities(skip.ctx, skip.params, skip.sw, skip.info, skip.errors);
    EXPECT_TRUE(skip.sw.records.empty());
    EXPECT_EQ(skip.ctx.segmentNumber, 0);

    FbrxFixture icq;
    icq.ctx.paths[0].deviceId = 0;
    icq.params.bands[0].fbrxGainByPath.GetMatchingValue(ESCLookupKey::Wildcard()).Icq_List.pop_back();
    CSequenceBuilderFBRxGain t(1, 0);
    try {
        t.AppendSquenceActivities(icq.ctx, icq.params, icq.sw, icq.info, icq.errors);
        ADD_FAILURE() << "no exception";
    } catch (const CApplicationException& e) {
        EXPECT_EQ(e.GetMessageText(), "m_fbrxGainParams is not properly populated");
    }
}

TEST(AptTableInfo, NearestChannelEntry)
{
    CAptTableInfo t;
    t.entries[{20, 100, 1}] = {AptCharPoint{20.0f, 700, 30}};
    t.entries[{20, 300, 1}] = {};
    t.entries[{20, 150, 2}] = {};  // other PA state
    t.entries[{10, 200, 1}] = {};  // other bandwidth
    struct Case {
        int32_t channel;
        int32_t chosen;  // -1: none
    };
    const Case cases[] = {{100, 100}, {199, 100}, {200, 100}, {201, 300}, {50, 100}, {400, 300}};
    for (const Case& c : cases) {
        auto it = t.FindNearestChannelEntry(20, c.channel, 1);
        ASSERT_NE(it, t.entries.end()) << c.channel;
        EXPECT_EQ(std::get<1>(it->first), c.chosen) << c.channel;
    }
    EXPECT_EQ(t.FindNearestChannelEntry(20, 100, 3), t.entries.end());
    EXPECT_NE(t.FindEntry(20, 100, 1), t.entries.end());
    EXPECT_EQ(t.FindEntry(20, 101, 1), t.entries.end());
}

namespace {

class TxLinChar : public ITxLinearizerCharSource {
public:
    bool has = true;
    int failAt = -1;
    int calls = 0;
    bool HasData(int32_t, int32_t, uint8_t) override { return has; }
    TxLinCharAnswer Query(int32_t, int32_t, uint8_t, int32_t, uint16_t, uint16_t, uint16_t, double power) override
    {
        TxLinCharAnswer a;
        a.valid = calls++ != failAt;
        a.rgi = uint16_t(100 + power);
        a.bias = 5;
        a.icq = 6;
        a.paState = 7;
        return a;
    }
};

class RgiSweepResults : public IFbrxRgiSweepResultsSource {
public:
    bool Find(int32_t, int32_t, uint8_t, uint16_t, int32_t, int32_t, uint16_t gainState, uint16_t, int16_t,
              FbrxRgiSweepAnswer& out) override
    {
        if (gainState != 3)
            return false;
        out = FbrxRgiSweepAnswer{77, 88, 99};
        return true;
    }
};

} // namespace

TEST(FbrxGainSegments, TransmitSettingsFromTheTxLinearizerCharacterization)
{
    TxLinChar store;
    ITxLinearizerCharSource* previous = SetTxLinearizerCharSource(&store);
    FbrxFixture f;
    f.params.bands[0].fbrxGainByPath.GetMatchingValue(ESCLookupKey::Wildcard()).Use_Tx_Char_Data = 1;
    CSequenceBuilderFBRxGain_v1 b;
    b.AppendSegments(f.ctx, f.params, f.sw, f.errors);
    EXPECT_TRUE(f.errors.empty());
    // Stored under the path's signal path and device for later calls.
    const RZCFBRxGainParams* stored = f.params.bands[0].fbrxGainByPath.FindExact(ESCLookupKey::ForPath(20, 1, 0xFFFF));
    ASSERT_NE(stored, nullptr);
    EXPECT_EQ(stored->RGI_List, (std::vector<uint16_t>{110, 100, 90}));
    ASSERT_EQ(f.sw.segments.size(), 4u);
    uint16_t rgi = 0;
    std::memcpy(&rgi, f.sw.segments[0].fbrxGain->bytes + FbrxBuild::kSettings + FbrxBuild::Setting::kRgi, 2);
    EXPECT_EQ(rgi, 110);

    FbrxFixture g;
    g.params.bands[0].fbrxGainByPath.GetMatchingValue(ESCLookupKey::Wildcard()).Use_Tx_Char_Data = 1;
    store.failAt = store.calls + 1;
    b.AppendSegments(g.ctx, g.params, g.sw, g.errors);
    ASSERT_FALSE(g.errors.empty());
    EXPECT_EQ(g.errors[0].rfind("Tx Parameter selection could not be made for Tx Power: 0\n", 0), 0u) << g.errors[0];
    SetTxLinearizerCharSource(previous);
}

TEST(FbrxGainRecords, TransmitSettingsFromTheRgiSweepResults)
{
    RgiSweepResults results;
    IFbrxRgiSweepResultsSource* previous = SetFbrxRgiSweepResultsSource(&results);
    FbrxFixture f;
    f.ctx.paths[0].deviceId = 0;
    f.params.bands[0].fbrxGainByPath.GetMatchingValue(ESCLookupKey::Wildcard()).Use_Tx_Char_Data = 1;
    CSequenceBuilderFBRxGain b(1, 0);
    b.AppendSquenceActivities(f.ctx, f.params, f.sw, f.info, f.errors);
    SetFbrxRgiSweepResultsSource(previous);
    ASSERT_FALSE(f.sw.records.empty());
    const uint8_t* s = f.sw.records[0].bytes.data() + EscRec::kFbrxGainBlock + FbrxBuild::kSettings + FbrxBuild::kSetting;
    uint16_t rgi = 0, bias = 0, icq = 0;
    std::memcpy(&rgi, s + FbrxBuild::Setting::kRgi, 2);
    std::memcpy(&bias, s + FbrxBuild::Setting::kBias, 2);
    std::memcpy(&icq, s + FbrxBuild::Setting::kIcq, 2);
    EXPECT_EQ(rgi, 77);  // gain state 3 is the second entry
    EXPECT_EQ(bias, 88);
    EXPECT_EQ(icq, 99);
}
