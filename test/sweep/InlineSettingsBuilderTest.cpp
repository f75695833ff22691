#include <gtest/gtest.h>

#include "ImageDecoder.h"
#include "sweep/CSequenceBuilderIP2.h"

namespace {

struct InlineFixture {
    RZCTxSweepParams tx;
    ESCSweepParams params;
    SweepContext ctx;
    ESCSweepInfo info;
    sweep sw;
    std::vector<std::string> errors;
    InlineFixture()
    {
        tx.common.Meas_Seg_Duration_us = 2500;
        tx.ip2.rxChainMask = 0x1203;
        tx.ip2.OIP2_Delta_Min_Limit_dB10 = -45;
        tx.ip2.Poll_Interval = 400;
        tx.ip2.Poll_Timeout = 120000;
        params.currentTx = &tx;
        params.bands.resize(1);
        params.bands[0].common.Meas_Seg_Duration_us = 1800;
        RZCRxRsbParams& r = params.bands[0].rxRsb;
        r.LNA_Gain_State = 0x102;
        r.AGC_Settling_Time_us = 0x10064;
        r.Accumulation_Time_us = 300;
        r.Action_Mask = 0x0F;
        r.Pre_Cal_RSB_Max_Lim_dB = -35.25;
        r.Post_Cal_RSB_Max_Lim_dB = -40.99;
        ctx.segmentKind = 1;
        ctx.bandIndex = 0;
        ctx.rfPathIndex = 0;
        ctx.bandwidthIndex = 0;
        ctx.channelIndex = 0;
        ctx.builderIndex = 3;
        sw.sweepNumber = 12;
        sw.AppendResetRecord();  // the radio set-up's record, duration still 0
    }
};

} // namespace

TEST(InlineSettingsBuilders, Ip2BuildAndPollingRecords)
{
    for (size_t devices : {size_t(0), size_t(3)}) {
        InlineFixture f;
        for (size_t i = 0; i < devices; ++i)
            f.tx.ip2.devices.push_back(int32_t(0x100 + i));
        CSequenceBuilderIP2 b;
        b.AppendSquenceActivities(f.ctx, f.params, f.sw, f.info, f.errors);
        EXPECT_TRUE(f.errors.empty());
        ASSERT_EQ(f.sw.records.size(), 2u);  // the empty last record was taken
        EXPECT_EQ(f.ctx.segmentNumber, 31);
        ImageDecoder dec;
        dec.Add("record", f.sw.records[0].bytes.data(), f.sw.records[0].bytes.size());
        dec.Add("record", f.sw.records[1].bytes.data(), f.sw.records[1].bytes.size());
        auto d = dec.Decode();
        ASSERT_EQ(d.size(), 2u);
        ExpectFields(d[0], {{"duration", 2500}, {"build_header", 256}, {"build_code", 12}, {"build_id", 30},
                            {"build_parallel", 0}, {"ip2_chain_mask", 3}, {"ip2_devices", long(devices)},
                            {"ip2_device0", devices ? 0 : 0}, {"ip2_limit", -45}, {"ip2_zero", 0}, {"in_use", 1},
                            {"sweep_number", 12}}, "build");
        if (devices)
            ExpectFields(d[0], {{"ip2_device2", 2}}, "devices");
        ExpectFields(d[1], {{"duration", 400}, {"poll_header", 256}, {"poll_timeout_us", 120000}, {"poll_condition", 8},
                            {"poll_reserved", 0}, {"poll_build_code", 12}, {"poll_build_id", 30}, {"build_parallel", 0},
                            {"sweep_number", 12}}, "polling");
    }
    InlineFixture f;
    f.tx.ip2.devices.assign(11, 1);
    CSequenceBuilderIP2 b;
    b.AppendSquenceActivities(f.ctx, f.params, f.sw, f.info, f.errors);
    EXPECT_EQ(f.errors, std::vector<std::string>{"Too many IP2 devices: 11 (at most 10).CSequenceBuilderIP2::AppendSquenceActivities"});
    EXPECT_EQ(f.sw.records.size(), 1u);
}

TEST(InlineSettingsBuilders, FdRxRsbRecord)
{
    struct Case {
        const char* name;
        uint8_t prx;
        uint8_t drx;
        int path;
        int32_t segmentNumber;
    };
    const Case cases[] = {{"primary only", 1, 0, 1, 31}, {"diversity only", 0, 1, 2, 31}, {"both", 1, 1, 0, 31},
                          {"neither: not advanced", 0, 0, 0, 30}};
    ImageDecoder dec;
    for (const Case& c : cases) {
        InlineFixture f;
        f.params.rxOptions.Enable_PRx_RSB = c.prx;
        f.params.rxOptions.Enable_DRx_RSB = c.drx;
        f.sw.records.back().Set<uint16_t>(16, 5);  // taken: a fresh record follows
        CSequenceBuilderFDRxRSB b;
        b.AppendSquenceActivities(f.ctx, f.params, f.sw, f.info, f.errors);
        EXPECT_TRUE(f.errors.empty()) << c.name;
        ASSERT_EQ(f.sw.records.size(), 2u) << c.name;
        EXPECT_EQ(f.ctx.segmentNumber, c.segmentNumber) << c.name;
        dec.Add("record", f.sw.records[1].bytes.data(), f.sw.records[1].bytes.size());
    }
    auto d = dec.Decode();
    ASSERT_EQ(d.size(), std::size(cases));
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        ExpectFields(d[i], {{"duration", 1800}, {"build_header", 256}, {"build_code", 3}, {"build_id", 30},
                            {"rsb_head", 0}, {"rsb_action", 0x0F}, {"rsb_lna", 2}, {"rsb_settling", 0x64},
                            {"rsb_accumulation", 300}, {"rsb_path", c.path}, {"rsb_pre_limit", -352},
                            {"rsb_post_limit", -409}, {"in_use", 1}, {"sweep_number", 12}}, c.name);
    }
    InlineFixture f;
    f.ctx.bandIndex = 4;
    CSequenceBuilderFDRxRSB b;
    b.AppendSquenceActivities(f.ctx, f.params, f.sw, f.info, f.errors);
    EXPECT_EQ(f.errors, std::vector<std::string>{"Invalid Band Index: 4 passed.CSequenceBuilderFDRxRSB::AppendSquenceActivities"});
}
