#include <gtest/gtest.h>

#include "ImageDecoder.h"
#include "PoolCounts.h"
#include "phonelib/band/CBandHelper.h"
#include "sweep/CSequenceBuilderDataExchange.h"
#include "sweep/CSequenceBuilderRadioSetupV1.h"
#include "sweep/CSequenceBuilderTearDownV1.h"

namespace {

RadioPathEntryV1 Rx(int32_t signalPath, uint16_t device)
{
    RadioPathEntryV1 p;
    p.signalPath = signalPath;
    p.rfmDevice = device;
    p.antennaPath = 0;
    p.pllId = 0;
    return p;
}

} // namespace

// An LTE segment-mode sweep opened with the radio set-up, one data step and
// closed with the tear-down: the segment and tester-step lists in order, and
// every payload block back in its pool once the sweep is gone.
TEST(SweepAssembly, LteSegmentModeSweep)
{
    const long base = LiveBlocks();
    {
        ESCSweepParams params;
        params.sweepType = 2000;
        params.rzc = true;
        params.bands.resize(1);
        RZCCommonParams& c = params.bands[0].common;
        c.Config_Seg_Duration_us = 60000;
        c.Tuning_Seg_Duration_us = 36000;
        c.Meas_Seg_Duration_us = 1000;
        c.Data_Seg_Duration_us = 10300;
        params.rxOptions.Enable_PRx_Gain = 1;
        params.rxOptions.Enable_NV_Write = 1;

        SweepContext ctx;
        ctx.technology = 10;
        ctx.band = 3;
        ctx.rfMode = CBandHelper::BandNumberToRFMode(3, 10);
        ctx.bandwidthList = {3};
        ctx.bandwidthType = 3;
        ctx.bandwidthIndex = 0;
        ctx.channel = 19575;
        ctx.channelIndex = 0;
        ctx.bandIndex = 0;
        ctx.rfPathIndex = 0;
        ctx.nvWriteStep = 1;
        ctx.pathMap[1] = {Rx(10, 1), Rx(11, 2)};

        CSequenceBuilderRadioSetupV1 setup;
        CSequenceBuilderDataExchange data;
        CSequenceBuilderTearDownV1 tearDown;
        sweep sw;
        sw.sweepNumber = 4;
        std::vector<std::string> errors;

        ctx.segmentKind = 1;
        ctx.builderIndex = 0;
        setup.AppendSegments(ctx, params, sw, errors);
        ctx.segmentKind = 8;
        ctx.builderIndex = 1;
        data.AppendSegments(ctx, params, sw, errors);
        ctx.builderIndex = 2;
        tearDown.AppendSegments(ctx, params, sw, errors);
        EXPECT_TRUE(errors.empty());

        // set-up build, set-up execute, data, tear-down (60000 fits one segment)
        ASSERT_EQ(sw.segments.size(), 4u);
        struct Expected {
            long long content, duration, buildCode, buildId, execCode, execId;
        } expected[] = {
            {1, 60000, 1, 0, 0, -1},
            {1, 60000, 0, -1, 1, 0},
            {1, 11000, 0, -1, 0, -1},
            {1, 60000, 1, 1 + 1 + 20, 0, -1},  // set-up +1, data +1, then the tear-down's own advance
        };
        ImageDecoder dec;
        for (const CalSeqSegment& s : sw.segments)
            dec.Add("segment", s.bytes.data(), s.bytes.size());
        dec.Add("datareq", sw.segments[2].dataRequest.get(), DataRequest::kSize);
        dec.Add("radiosetup", sw.segments[3].radioSetup->bytes.data(), 4854);
        auto d = dec.Decode();
        ASSERT_EQ(d.size(), 6u);
        for (size_t k = 0; k < 4; ++k)
            ExpectFields(d[k],
                         {{"content", expected[k].content}, {"duration", expected[k].duration},
                          {"build_code", expected[k].buildCode}, {"build_id", expected[k].buildId},
                          {"exec_code", expected[k].execCode}, {"exec_id", expected[k].execId}},
                         "segment " + std::to_string(k));
        ExpectFields(d[4], {{"cal_flags", 0x2}, {"nv_write_mask", 0x2}, {"band", 3}, {"marker", 4096}}, "data request");
        ExpectFields(d[5], {{"format", 1}, {"operation", 1}, {"count", 0}, {"technology", 10}}, "tear-down block");

        // 60 + 60 set-up steps, 11 data steps, 60 tear-down steps.
        ASSERT_EQ(sw.testerSteps.size(), 60u + 60u + 11u + 60u);
        for (size_t k = 0; k < sw.testerSteps.size(); ++k) {
            EXPECT_EQ(sw.testerSteps[k].execute, 0) << k;
            EXPECT_EQ(sw.testerSteps[k].channel, 19575) << k;
        }
        EXPECT_EQ(ctx.segmentNumber, 1 + 1 + 20 + 1);
        EXPECT_GT(LiveBlocks(), base);
    }
    EXPECT_EQ(LiveBlocks(), base);
}
