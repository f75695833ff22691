#include <gtest/gtest.h>

#include "ImageDecoder.h"
#include "PoolCounts.h"
#include "base/CApplicationException.h"
#include "phonelib/ftm/SequenceBuildBodies.h"
#include "repository/IGlobalRepository.h"
#include "sweep/CSequenceBuilderTxXptDelayCal.h"

namespace {

struct DelayFixture {
    RZCTxSweepParams tx;
    ESCSweepParams params;
    SweepContext ctx;
    ESCSweepInfo info;
    sweep sw;
    std::vector<std::string> errors;
    DelayFixture()
    {
        GetGlobalRepository()->RemoveValue("XPT__Delay_handles");
        tx.common.Channel_List = {18000, 18300, 18600};
        RZCXptDelayParams& d = tx.xptDelay;
        d.PA_State = 3;
        d.Rgi = 40;
        d.Bias = 900;
        d.Icq = 17;
        d.Min_Delay_us = 5;
        d.Seq_Bld_Seg_Dur = 3000;
        d.Seq_Exec_Seg_Dur = 8000;
        d.Fcomp_Exec_Seg_Dur = 4000;
        d.Poll_Interval = 600;
        d.Poll_Timeout = 90000;
        d.delayTable = {-3, 7};
        params.currentTx = &tx;
        params.bands.resize(1);
        ctx.segmentKind = 7;
        ctx.bandIndex = 0;
        ctx.rfPathIndex = 0;
        ctx.bandwidthIndex = 0;
        ctx.channelIndex = 0;
        ctx.frequencyIndex = 0;
        ctx.builderIndex = 4;
        ctx.paths[0].deviceId = 1;
        sw.sweepNumber = 8;
        info.header[6] = 0x11;
        info.header[7] = 0x22;
    }
    ~DelayFixture() { GetGlobalRepository()->RemoveValue("XPT__Delay_handles"); }
};

} // namespace

TEST(XptDelayBuilder, RecordModeHandleRoundTripsBetweenChannels)
{
    DelayFixture f;
    GetGlobalRepository()->SetInt("XPT__Delay_handles", 777, 3);  // stale from an earlier run
    CSequenceBuilderTxXptDelayCal b;
    b.AppendSquenceActivities(f.ctx, f.params, f.sw, f.info, f.errors);
    EXPECT_TRUE(f.errors.empty());
    ASSERT_EQ(f.sw.records.size(), 2u);
    ASSERT_EQ(f.sw.testerSteps.size(), 1u);
    EXPECT_EQ(f.sw.testerSteps[0].execute, 0);
    EXPECT_EQ(f.info.header[6], 0);
    EXPECT_EQ(f.info.header[7], 0);
    EXPECT_EQ(f.ctx.segmentNumber, 40);
    EXPECT_EQ(GetGlobalRepository()->GetInt("XPT__Delay_handles"), 40);  // the stale key replaced
    ImageDecoder dec;
    dec.Add("record", f.sw.records[0].bytes.data(), f.sw.records[0].bytes.size());
    dec.Add("record", f.sw.records[1].bytes.data(), f.sw.records[1].bytes.size());
    dec.Add("xptdelay", f.sw.records[0].bytes.data() + EscRec::kXptDelayBlock, 414);
    auto d = dec.Decode();
    ASSERT_EQ(d.size(), 3u);
    ExpectFields(d[0], {{"sweep_number", 8}, {"duration", 3000}, {"build_code", 11}, {"build_id", 40}, {"in_use", 1},
                        {"build_header", 256}, {"build_parallel", 0}}, "build record");
    ExpectFields(d[1], {{"duration", 8000}, {"exec_code", 11}, {"sweep_number", 8}, {"exec_header", 256}, {"exec_id", 40},
                        {"exec_parallel", 0}, {"te_measures", 1}, {"in_use", 1}}, "exec record");
    ExpectFields(d[2], {{"reserved0", 0}, {"reserved120", 0}, {"extra_delay", 0}, {"min_delay_us", 5},
                        {"extra_delay2_x10", 200}, {"table0", -3}, {"table1", 7}, {"table127", 0}, {"byte390", 0x00},
                        {"byte391", 0x27}, {"pa_state", 3}, {"rgi", 40}, {"bias", 900}, {"kind397", 2}, {"value398", 0},
                        {"kind402", 2}, {"value403", 0}, {"icq", 17}, {"kind409", 2}, {"value410", 0}}, "block");

    // The next channel runs the stored build again.
    f.ctx.channelIndex = 1;
    f.ctx.segmentNumber = 5000;
    CSequenceBuilderTxXptDelayCal next;
    next.AppendSquenceActivities(f.ctx, f.params, f.sw, f.info, f.errors);
    ASSERT_EQ(f.sw.records.size(), 3u);
    EXPECT_EQ(f.sw.records[2].Get<int32_t>(SweepSlot::kRecExecId), 40);
    EXPECT_EQ(f.sw.records[2].Get<int32_t>(SweepSlot::kRecBuildId), -1);
    EXPECT_EQ(f.ctx.segmentNumber, 40);

    // Frequency compensation runs it with its own duration.
    f.ctx.segmentKind = 1;
    CSequenceBuilderXPTDelayFcomp fcomp;
    fcomp.AppendSquenceActivities(f.ctx, f.params, f.sw, f.info, f.errors);
    ASSERT_EQ(f.sw.records.size(), 4u);
    EXPECT_EQ(f.sw.records[3].Get<int32_t>(SweepSlot::kRecExecId), 40);
    EXPECT_EQ(f.sw.records[3].U16(16), 4000);
    EXPECT_EQ(f.sw.testerSteps.size(), 3u);
}

TEST(XptDelayBuilder, SegmentModeFirstBuildUsesThirty)
{
    const long live = LiveBlocks();
    {
        DelayFixture f;
        f.ctx.segmentNumber = 12345;
        CSequenceBuilderTxXptDelayCal b;
        b.AppendSegments(f.ctx, f.params, f.sw, f.errors);
        EXPECT_TRUE(f.errors.empty());
        ASSERT_EQ(f.sw.segments.size(), 4u);
        EXPECT_EQ(f.sw.testerSteps.size(), 3u);  // exec and the two polling steps
        EXPECT_EQ(GetGlobalRepository()->GetInt("XPT__Delay_handles"), 30);
        ImageDecoder dec;
        for (const CalSeqSegment& s : f.sw.segments)
            dec.Add("segment", s.bytes.data(), 171);
        dec.Add("xptdelay", f.sw.segments[0].xptDelay->bytes, 414);
        dec.Add("polling", f.sw.segments[1].polling.get(), 32);
        dec.Add("polling", f.sw.segments[3].polling.get(), 32);
        auto d = dec.Decode();
        ASSERT_EQ(d.size(), 7u);
        ExpectFields(d[0], {{"content", 1}, {"duration", 3000}, {"build_header", 256}, {"build_code", 11}, {"build_id", 30},
                            {"build_parallel", 0}}, "build");
        ExpectFields(d[1], {{"duration", 600}}, "build polling segment");
        ExpectFields(d[2], {{"content", 1}, {"duration", 8000}, {"exec_header", 256}, {"exec_code", 11}, {"exec_id", 30},
                            {"exec_parallel", 0}}, "exec");
        ExpectFields(d[4], {{"byte391", 0x27}, {"kind397", 2}, {"kind402", 2}, {"kind409", 2}}, "block");
        ExpectFields(d[5], {{"enable", 1}, {"timeout_us", 90000}, {"condition", 8}, {"build_code", 11}, {"build_id", 30}},
                     "after build");
        ExpectFields(d[6], {{"condition", 16}, {"exec_code", 11}, {"exec_id", 30}, {"build_code", 0}}, "after exec");

        f.ctx.frequencyIndex = 1;
        b.AppendSegments(f.ctx, f.params, f.sw, f.errors);
        ASSERT_EQ(f.sw.segments.size(), 5u);
        EXPECT_EQ(f.sw.segments[4].Get<int32_t>(SweepSlot::kSegExecId), 30);
    }
    EXPECT_EQ(LiveBlocks(), live);
}

TEST(XptDelayBuilder, RefusalsAndTheMissingHandle)
{
    DelayFixture f;
    f.ctx.channelIndex = 3;
    CSequenceBuilderTxXptDelayCal b;
    b.AppendSquenceActivities(f.ctx, f.params, f.sw, f.info, f.errors);
    CSequenceBuilderXPTDelayFcomp fcomp;
    f.ctx.segmentKind = 1;
    fcomp.AppendSquenceActivities(f.ctx, f.params, f.sw, f.info, f.errors);
    f.ctx.bandIndex = 1;
    b.AppendSegments(f.ctx, f.params, f.sw, f.errors);
    EXPECT_EQ(f.errors, (std::vector<std::string>{
                            "Invalid Channel Index: 3 passed.CSequenceBuilderTxXptDelayCal::AppendSquenceActivities532",
                            "Invalid Channel Index: 3 passed.CSequenceBuilderXPTDelayFcomp::AppendSquenceActivities40",
                            "Invalid Band Index: 1 passed.CSequenceBuilderTxXptDelayCal::AppendSegments549"}));
    EXPECT_TRUE(f.sw.records.empty());
    EXPECT_TRUE(f.sw.segments.empty());

    f.ctx.channelIndex = 0;
    try {
        fcomp.AppendSquenceActivities(f.ctx, f.params, f.sw, f.info, f.errors);
        ADD_FAILURE() << "no exception";
    } catch (const CApplicationException& e) {
        EXPECT_EQ(e.GetMessageText(), " Item not present in the GlobalRespostory. Please make sure a Common Cal source node "
                                      "has been defined and run previously.\n");
    }
    EXPECT_TRUE(f.sw.records.empty());
}
