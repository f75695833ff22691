#include <gtest/gtest.h>

#include <cmath>

#include "ImageDecoder.h"
#include "PathRecordItems.h"
#include "keys/RfPathRecordKeys.h"
#include "sweep/CSequenceBuilderMultiRx.h"

namespace {

using namespace RfPathRecordKeys;

BandPathRecord RxRecord(int32_t signal, uint16_t device, uint16_t antenna, uint8_t pathType, int32_t antennaNumber)
{
    BandPathRecord r;
    PutPathItem(r, kSignalPath, uint32_t(signal));
    PutPathItem(r, kRFMDevice, device);
    PutPathItem(r, kAntennaPath, antenna);
    PutPathItem(r, kTxRxCalibrationAction, uint32_t(1));
    PutPathItem(r, kPathType, pathType);
    PutPathItem(r, kAntennaNumber, antennaNumber);
    return r;
}

RZCRxGainParams RxParams(std::vector<int32_t> dl, uint16_t perSegment)
{
    RZCRxGainParams p;
    p.Channel_List = {18300};
    p.DL_Powers = dl;
    for (size_t i = 0; i < dl.size(); ++i) {
        p.Gain_States.push_back(int32_t(i));
        p.Gain_Limit_Max.push_back(int32_t(10 + i));
        p.Gain_Limit_Min.push_back(-int32_t(10 + i));
        p.Power_Mode.push_back(int32_t(i % 2));
    }
    p.Num_Gain_States_Per_Segment = perSegment;
    p.AGC_Settling_Time = 30;
    p.Accumulation_Time = 40;
    return p;
}

RZCPathKey Key(int32_t signal, uint16_t device, uint16_t antenna)
{
    RZCPathKey k;
    k.signalPath = signal;
    k.rfmDevice = device;
    k.antennaPath = antenna;
    return k;
}

struct MultiRxFixture {
    BandPathRecord prx = RxRecord(11, 2, 0, 0, 1);
    BandPathRecord drx = RxRecord(12, 3, 1, 1, 2);
    ESCSweepParams params;
    SweepContext ctx;
    ESCSweepInfo info;
    sweep sw;
    std::vector<std::string> errors;
    MultiRxFixture()
    {
        params.rxOptions.Enable_PRx_Gain = 1;
        params.rxOptions.Enable_DRx_Gain = 1;
        params.rxOptions.Enable_Sweep_Mode = 1;
        params.bands.resize(1);
        RZCSweepParamBlock& b = params.bands[0];
        b.common.Meas_Seg_Duration_us = 1200;
        b.common.DL_CW_Offset_KHz = 100;
        b.multiRx.DL_Power_Offset = 0.5;
        b.rxGainByPath[Key(11, 2, 0)] = RxParams({-50, -50, -50, -40}, 3);
        b.rxGainByPath[Key(12, 3, 1)] = RxParams({-50, -50, -50, -40}, 3);
        ctx.segmentKind = 1;
        ctx.technology = 10;
        ctx.band = 3;
        ctx.subBand = 0;
        ctx.rfMode = 33;
        ctx.channel = 18300;
        ctx.bandIndex = 0;
        ctx.rfPathIndex = 0;
        ctx.bandwidthIndex = 0;
        ctx.channelIndex = 0;
        ctx.builderIndex = 1;
        ctx.paths[0].primaryRecord = &prx;
        ctx.paths[0].associatedRecord = &drx;
        sw.sweepNumber = 2;
        // A transmit record and its step at the end of the sweep: its build slot is taken.
        ESCSweepRecord& tx = sw.AppendResetRecord();
        tx.Set<int32_t>(SweepSlot::kRecBuildId, 5);
        TesterStepRecord t;
        t.expectedUplinkDbm = 23.0;
        sw.testerSteps.push_back(t);
    }
};

} // namespace

TEST(MultiRxBuilders, DownlinkGroupsWithTheNudge)
{
    using G = std::map<double, std::vector<size_t>>;
    const RZCRxGainParams three = RxParams({-50, -50, -50, -40}, 3);
    EXPECT_EQ(CSequenceBuilderMultiRx::GroupByDLPower(three, 3), (G{{-50.0, {0, 1, 2}}, {-40.0, {3}}}));
    const G two = CSequenceBuilderMultiRx::GroupByDLPower(three, 2);
    ASSERT_EQ(two.size(), 3u);
    auto it = two.begin();
    EXPECT_DOUBLE_EQ(it->first, -50.0);
    EXPECT_EQ(it->second, (std::vector<size_t>{0, 1}));
    ++it;
    EXPECT_NEAR(it->first, -49.99, 1e-9);
    EXPECT_EQ(it->second, (std::vector<size_t>{2}));
    EXPECT_EQ(std::floor(it->first), -50.0);
    EXPECT_EQ(CSequenceBuilderMultiRx::AGCFromDLLevel(0, -60.0), 38);
    EXPECT_EQ(CSequenceBuilderMultiRx::AGCFromDLLevel(10, -50.0), -500);
    EXPECT_EQ(CSequenceBuilderMultiRx::AGCFromDLLevel(18, -60.0), -52);
    std::vector<TesterStepRecord> steps(4);
    steps[1].execute = 0;
    steps[3].execute = 0;
    steps[2].channel = 7;
    RemoveNonMeasuringTERecords(steps);
    ASSERT_EQ(steps.size(), 2u);
    EXPECT_EQ(steps[1].channel, 7);
}

TEST(MultiRxBuilders, V1RecordsForBothPathsAndNothingForARepeat)
{
    MultiRxFixture f;
    CSequenceBuilderMultiRxV1 b;
    b.AppendSquenceActivities(f.ctx, f.params, f.sw, f.info, f.errors);
    EXPECT_TRUE(f.errors.empty());
    // No free record at the end: the first group's build takes a new record,
    // its execute the next one, on which the second group's build rides.
    ASSERT_EQ(f.sw.records.size(), 1u + 3u);
    ASSERT_EQ(f.sw.testerSteps.size(), 1u + 3u);
    EXPECT_EQ(f.ctx.pendingResultSize, 4 * 2 * 2);
    EXPECT_EQ(f.ctx.segmentNumber, 10 + 2);
    ImageDecoder dec;
    for (size_t i = 1; i < 4; ++i)
        dec.Add("record", f.sw.records[i].bytes.data(), f.sw.records[i].bytes.size());
    auto d = dec.Decode();
    ASSERT_EQ(d.size(), 3u);
    ExpectFields(d[1], {{"exec_header", 256}, {"exec_code", 2}, {"exec_id", 10}, {"exec_parallel", 1}, {"te_measures", 1},
                        {"build_id", 11}}, "first group's execute, second group's build");
    ExpectFields(d[2], {{"exec_id", 11}, {"build_id", -1}}, "second group's execute");
    ExpectFields(d[0], {{"duration", 1200}, {"in_use", 1}, {"build_header", 256}, {"build_code", 2}, {"build_id", 10},
                        {"build_parallel", 0}, {"exec_id", -1}, {"mrx_layout", 1}, {"mrx_band", 3}, {"mrx_sub_band", 0},
                        {"mrx_flags", 0}, {"mrx_purpose", 0}, {"mrx_gain_mask", 7}, {"mrx_devices", 2},
                        {"mrx_d0_signal_path", 11}, {"mrx_d0_rfm_device", 2}, {"mrx_d0_antenna_path", 0},
                        {"mrx_d0_k0_max", 10}, {"mrx_d0_k0_min", -10}, {"mrx_d0_k2_max", 12}, {"mrx_d1_signal_path", 12},
                        {"mrx_d1_k0_max", 10}, {"mrx_power_mode0", 0}, {"mrx_power_mode1", 1}, {"mrx_agc0", -500},
                        {"mrx_agc2", -500}, {"mrx_fixed", 257}, {"mrx_single_k0_max", 0}, {"mrx_settling", 30},
                        {"mrx_accumulation", 40}, {"mrx_dl_level", -50}}, "group -50");
    ExpectFields(d[1], {{"mrx_gain_mask", 8}, {"mrx_agc0", -400}, {"mrx_dl_level", -40}, {"mrx_d0_k0_max", 13}},
                 "group -40");
    EXPECT_EQ(f.sw.testerSteps[1].execute, 0);  // the build step of the first group
    const TesterStepRecord& t = f.sw.testerSteps[2];
    EXPECT_EQ(t.execute, 1);
    EXPECT_DOUBLE_EQ(t.downlinkDbm, -49.5);
    EXPECT_DOUBLE_EQ(t.expectedUplinkDbm, 10.0);
    EXPECT_DOUBLE_EQ(t.durationMs, 1200.0);
    EXPECT_EQ(t.cwOffsetKHz, 100);

    b.AppendSquenceActivities(f.ctx, f.params, f.sw, f.info, f.errors);
    EXPECT_EQ(f.sw.records.size(), 4u);
    // A new sweep (segment kind 0xFFFF) forgets the handled paths.
    f.ctx.segmentKind = 0xFFFF;
    b.AppendSquenceActivities(f.ctx, f.params, f.sw, f.info, f.errors);
    f.ctx.segmentKind = 1;
    b.AppendSquenceActivities(f.ctx, f.params, f.sw, f.info, f.errors);
    EXPECT_EQ(f.sw.records.size(), 4u + 2u);  // the first build rides on the free last record
}

TEST(MultiRxBuilders, V1Refusals)
{
    struct Case {
        const char* name;
        void (*setup)(MultiRxFixture&);
        std::vector<std::string> errors;
    };
    const std::string serial =
        "Serial Calibration (Enable_Sweep_Mode = false) does not support FBRx Calibration. Please disable FBRx "
        "Calibration (i.s., set Enable_FBRx_Gain to 0 or FALSE) in the RZC param XML";
    const Case cases[] = {
        {"four gain states per segment",
         [](MultiRxFixture& f) { f.params.bands[0].rxGainByPath[Key(11, 2, 0)].Num_Gain_States_Per_Segment = 4; },
         {"Too many gain states are in a multi-Rx segments CSequenceBuilderMultiRxV1::AppendSquenceActivities"}},
        {"lengths", [](MultiRxFixture& f) { f.params.bands[0].rxGainByPath[Key(11, 2, 0)].DL_Powers.pop_back(); },
         {"The number of gain states does not match the number of DL power levels "
          "CSequenceBuilderMultiRxV1::AppendSquenceActivities"}},
        {"serial calibration, written once",
         [](MultiRxFixture& f) {
             f.params.rxOptions.Enable_Sweep_Mode = 0;
             f.params.rxOptions.Enable_FBRx_Gain = 1;
             f.errors.push_back("earlier: Serial Calibration (Enable_Sweep_Mode = false) ...");
         },
         {"earlier: Serial Calibration (Enable_Sweep_Mode = false) ..."}},
        {"serial calibration", [](MultiRxFixture& f) {
             f.params.rxOptions.Enable_Sweep_Mode = 0;
             f.params.rxOptions.Enable_FBRx_Gain = 1;
         }, {serial}},
        {"skipped paths",
         [](MultiRxFixture& f) {
             f.params.bands[0].rxGainByPath[Key(11, 2, 0)].Skip_Path = 1;
             f.params.bands[0].rxGainByPath[Key(12, 3, 1)].Channel_List = {18500};
         },
         {}},
        {"unconnected antennas", [](MultiRxFixture& f) { f.params.bands[0].multiRx.connectedAntennas[0] = {7}; }, {}},
    };
    for (const Case& c : cases) {
        MultiRxFixture f;
        c.setup(f);
        CSequenceBuilderMultiRxV1 b;
        b.AppendSquenceActivities(f.ctx, f.params, f.sw, f.info, f.errors);
        EXPECT_EQ(f.errors, c.errors) << c.name;
        EXPECT_EQ(f.sw.records.size(), 1u) << c.name;
    }
}

TEST(MultiRxBuilders, MatrixModePlaceholdersForRepeatedPaths)
{
    MultiRxFixture f;
    f.ctx.recordGroupKey = 4;
    ESCSweepRecord first;
    ESC_ResetSweepRecord(&first);  // free: the first build takes it
    f.sw.keyedRecords[4].push_back(first);
    f.sw.keyedTesterSteps[4].emplace_back();
    CSequenceBuilderMultiRxMatrixModeV1 b;
    b.AppendSquenceActivities(f.ctx, f.params, f.sw, f.info, f.errors);
    EXPECT_TRUE(f.errors.empty());
    ASSERT_EQ(f.sw.keyedRecords[4].size(), 3u);
    EXPECT_EQ(f.ctx.extra[MultiRxArea::kMatrixRecordCountIndex], 2);
    EXPECT_EQ(f.ctx.pendingResultSize, 0);
    EXPECT_EQ(f.sw.keyedRecords[4][2].Get<int32_t>(58154), 2);

    // The same paths again: one placeholder record and step per DL group.
    b.AppendSquenceActivities(f.ctx, f.params, f.sw, f.info, f.errors);
    EXPECT_TRUE(f.errors.empty());
    ASSERT_EQ(f.sw.keyedRecords[4].size(), 5u);
    ASSERT_EQ(f.sw.keyedTesterSteps[4].size(), 5u);
    EXPECT_EQ(f.sw.keyedRecords[4][3].bytes[4], 1);
    EXPECT_EQ(f.sw.keyedRecords[4][3].U16(16), 1200);
    const TesterStepRecord& t = f.sw.keyedTesterSteps[4][4];
    EXPECT_EQ(t.execute, 0);
    EXPECT_DOUBLE_EQ(t.downlinkDbm, -39.5);
    EXPECT_EQ(t.recordGroupKey, 4);
    EXPECT_EQ(t.groupPosition, 4);
    EXPECT_EQ(t.segmentIndex, 4);

    // A different number of DL groups than records of the first call.
    f.params.bands[0].rxGainByPath[Key(12, 3, 1)] = RxParams({-50, -40, -30}, 3);
    f.params.bands[0].rxGainByPath[Key(11, 2, 0)] = RxParams({-50, -40, -30}, 3);
    b.AppendSquenceActivities(f.ctx, f.params, f.sw, f.info, f.errors);
    EXPECT_EQ(f.errors, std::vector<std::string>{"List of DL levels per channel has to be same across Matrix Mode sweep. "
                                                 "CSequenceBuilderMultiRxMatrixModeV1::AppendSquenceActivities"});
    EXPECT_EQ(f.sw.keyedRecords[4].size(), 5u);
}

TEST(MultiRxBuilders, BaseBuilderOnePathWithTheSingleLimits)
{
    MultiRxFixture f;
    f.params.rxOptions.Enable_DRx_Gain = 0;
    f.params.bands[0].bandRxGain = RxParams({-60, -60}, 2);
    f.params.bands[0].common.DL_WaveformType = 1;  // the base keeps its CW offset anyway
    CSequenceBuilderMultiRx b;
    b.AppendSquenceActivities(f.ctx, f.params, f.sw, f.info, f.errors);
    EXPECT_TRUE(f.errors.empty());
    ASSERT_EQ(f.sw.records.size(), 3u);
    const ESCSweepRecord& r = f.sw.records[1];
    EXPECT_EQ(r.bytes[MultiRxArea::kLayout], 0);
    EXPECT_EQ(r.bytes[MultiRxArea::kFlags], 1);  // PRx only
    EXPECT_EQ(r.U16(MultiRxArea::kDeviceCount), 0);
    EXPECT_EQ(r.Get<int16_t>(MultiRxArea::kSingleLimits + 4), 11);
    EXPECT_EQ(r.Get<int16_t>(MultiRxArea::kSingleLimits + 6), -11);
    EXPECT_EQ(r.Get<int32_t>(MultiRxArea::kDevices), 0);
    EXPECT_EQ(f.sw.testerSteps.back().cwOffsetKHz, 100);

    MultiRxFixture g;
    g.sw.records.clear();
    CSequenceBuilderMultiRx c;
    c.AppendSquenceActivities(g.ctx, g.params, g.sw, g.info, g.errors);
    EXPECT_EQ(g.errors, std::vector<std::string>{"Multi-Rx cannot be the first segment in a sweep. "
                                                 "CSequenceBuilderMultiRx::AppendSquenceActivities"});
}
