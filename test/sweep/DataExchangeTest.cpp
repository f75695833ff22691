#include <gtest/gtest.h>

#include <cstring>

#include "ImageDecoder.h"
#include "phonelib/ftm/RzcSegmentPacker.h"
#include "sweep/CSequenceBuilderDataExchange.h"
#include "sweep/FbrxGainResults.h"

namespace {

struct RzcFixture {
    ESCSweepParams params;
    SweepContext ctx;
    RzcFixture()
    {
        params.rzc = true;
        params.indexTable = {2, 1, 2, 3};
        params.bands.resize(1);
        params.bands[0].common.Data_Seg_Duration_us = 10300;
        params.bands[0].common.Meas_Seg_Duration_us = 1000;
        params.rxOptions.Enable_PRx_Gain = 1;
        params.rxOptions.Enable_FBRx_Gain = 1;
        params.rxOptions.Enable_NV_Write = 1;
        ctx.technology = 10;
        ctx.band = 3;
        ctx.subBand = 1;
        ctx.channel = 19575;
        ctx.bandIndex = 0;
        ctx.rfPathIndex = 0;
        ctx.segmentKind = 8;
        ctx.segmentNumber = 30;
        ctx.nvWriteStep = 1;
    }
};

class FixedFbrxResults : public IFbrxGainResultsSource {
public:
    std::vector<FbrxGainPathResult> results;
    std::vector<FbrxGainPathResult> GetResults(int32_t, int32_t, uint8_t) override { return results; }
};

FbrxGainPathResult OnePath(double gain0, double gain1, bool extra)
{
    FbrxGainMeasurement m0;
    m0.status = 1;
    m0.value2 = 9;
    m0.value16 = 70000;
    m0.value30 = 30;
    m0.value32 = 32;
    m0.gainDb = gain0;
    m0.value36 = 36;
    m0.value37 = 37;
    m0.value44 = 44;
    m0.value46 = 46;
    FbrxGainMeasurement m1 = m0;
    m1.gainDb = gain1;
    FbrxGainPathResult p;
    p.signalPath = 21;
    p.rfmDevice = 3;
    p.antennaPath = 1;
    p.pllId = 0;
    p.segmentDuration = 2000;
    p.nvContainer = 4;
    p.extraPair = extra;
    p.groups.push_back(FbrxGainGroup{5, {FbrxGainChannelEntry{19575, {m0, m1}}}});
    return p;
}

} // namespace

TEST(DataExchange, RzcDataSegmentDecodesAsTabled)
{
    RzcFixture f;
    CSequenceBuilderDataExchange b;
    sweep sw;
    TesterStepRecord last;
    last.channel = 19575;
    last.execute = 1;
    sw.testerSteps.push_back(last);
    std::vector<std::string> errors;
    f.ctx.pendingResultSize = 400;
    b.AppendSegments(f.ctx, f.params, sw, errors);
    EXPECT_TRUE(errors.empty());
    ASSERT_EQ(sw.segments.size(), 1u);
    // D 10300 with M 1000: T 11000 over 11 steps copied from the last one.
    ASSERT_EQ(sw.testerSteps.size(), 1u + 11u);
    EXPECT_EQ(sw.testerSteps.back().execute, 0);
    EXPECT_EQ(sw.testerSteps.back().channel, 19575);
    const CalSeqSegment& s = sw.segments[0];
    ASSERT_TRUE(s.dataRequest);
    ASSERT_TRUE(s.dataResponse);
    ASSERT_TRUE(s.dataResults);
    ImageDecoder dec;
    dec.Add("segment", s.bytes.data(), s.bytes.size());
    dec.Add("datareq", s.dataRequest.get(), DataRequest::kSize);
    auto d = dec.Decode();
    ASSERT_EQ(d.size(), 2u);
    ExpectFields(d[0], {{"content", 1}, {"duration", 11000}, {"build_id", -1}, {"exec_id", -1}}, "data segment");
    ExpectFields(d[1],
                 {{"version", 2}, {"nv_commit_mode", 0}, {"technology", 10}, {"channel", 19575}, {"index_byte", 2},
                  {"marker", 4096}, {"fbrx_attached", 0}, {"plain_data_step", 1}, {"cal_flags", 0x2 | 0x4},
                  {"nv_write_mask", 0x2 | 0x4}, {"band", 3}, {"sub_band", 1}, {"reserved1300", 0}, {"present", 1}},
                 "data request");
    EXPECT_EQ(f.ctx.segmentNumber, 31);
    EXPECT_EQ(f.ctx.pendingResultSize, 400);
    EXPECT_EQ(b.m_context.segmentNumber, 31);

    // The packer sends what the builder wrote: the head, then the 4096
    // action with the flags, the mask, the band and the sub-band.
    std::vector<uint8_t> wire;
    uint32_t expected = 0;
    std::string error;
    ASSERT_TRUE(PackRzcDataOpcode(*s.dataRequest, nullptr, {}, wire, expected, error)) << error;
    const std::vector<uint8_t> want{2,    1, 0, 0, 10, 0x77, 0x4C, 0, 0, 2,  // head: version, 1, NV commit, tech, channel, index
                                    0,    0x10, 0, 0,                            // 4096
                                    0x06, 0, 0, 0, 0x06, 0, 0, 0,                // flags, NV write mask
                                    3,    0, 1, 0};                              // band, sub-band, 0
    EXPECT_EQ(wire, want);
    EXPECT_EQ(expected, 4000u);
    CalSeqSegment& built = sw.segments[0];
    ASSERT_TRUE(GenerateRzcOpcode(&built));
    uint16_t sizeWord = 0;
    uint64_t opcode = 0;
    GetRzcOpcodeMask(built, sizeWord, opcode);
    EXPECT_EQ(opcode & 0x800u, 0x800u);  // the request flag in the last byte makes it a DATA segment
}

TEST(DataExchange, TimingAndNvWriteRules)
{
    struct Case {
        const char* name;
        int32_t d;
        int32_t path;
        uint8_t nvWriteStep;
        uint8_t frequencyMode;
        uint16_t duration;
        size_t steps;
        uint32_t flags;
        uint32_t mask;
        int32_t pending;
    } cases[] = {
        {"long data step capped", 90000, 0, 1, 0, 60000, 60, 0x6, 0x6, 400},
        {"path above 40 gets 36000", 10300, 41, 1, 0, 36000, 36, 0x6, 0x6, 400},
        {"not the NV write step clears the mask", 10300, 0, 0, 0, 11000, 11, 0x6, 0x4, 0},
        {"frequency mode", 10300, 0, 1, 1, 11000, 11, 0x4000 | 0x4, 0x2 | 0x4, 400},
    };
    for (const Case& c : cases) {
        RzcFixture f;
        f.params.bands[0].common.Data_Seg_Duration_us = c.d;
        f.ctx.rfPathIndex = c.path;
        f.ctx.nvWriteStep = c.nvWriteStep;
        f.ctx.frequencyMode = c.frequencyMode;
        f.ctx.pendingResultSize = 400;
        CSequenceBuilderDataExchange b;
        sweep sw;
        std::vector<std::string> errors;
        b.AppendSegments(f.ctx, f.params, sw, errors);
        ASSERT_EQ(sw.segments.size(), 1u) << c.name;
        EXPECT_EQ(sw.segments[0].Get<uint16_t>(14), c.duration) << c.name;
        EXPECT_EQ(sw.testerSteps.size(), c.steps) << c.name;
        const auto* rq = reinterpret_cast<const uint8_t*>(sw.segments[0].dataRequest.get());
        uint32_t flags, mask;
        std::memcpy(&flags, rq + 1277, 4);
        std::memcpy(&mask, rq + 1281, 4);
        EXPECT_EQ(flags, c.flags) << c.name;
        EXPECT_EQ(mask, c.mask) << c.name;
        EXPECT_EQ(f.ctx.pendingResultSize, c.pending) << c.name;
    }
}

TEST(DataExchange, FbrxPushWithoutResultsIsReportedAndTheSegmentStays)
{
    RzcFixture f;
    f.ctx.fbrxPushSelector = 0;
    CSequenceBuilderDataExchange b;
    sweep sw;
    std::vector<std::string> errors;
    b.AppendSegments(f.ctx, f.params, sw, errors);
    EXPECT_EQ(errors, std::vector<std::string>{"No FBRx Gain Cal Data. Exiting Calibration: CSequenceBuilderDataExchange::AppendSegments"});
    ASSERT_EQ(sw.segments.size(), 1u);
    EXPECT_TRUE(sw.testerSteps.empty());
    EXPECT_EQ(f.ctx.segmentNumber, 30);
    EXPECT_FALSE(sw.segments[0].fbrxGainPaths);
    EXPECT_EQ(reinterpret_cast<const uint8_t*>(sw.segments[0].dataRequest.get())[1276], 0);
}

TEST(DataExchange, FbrxPushCarriesTheResultsInHundredths)
{
    FixedFbrxResults source;
    source.results = {OnePath(12.345, -3.215, true)};
    IFbrxGainResultsSource* previous = SetFbrxGainResultsSource(&source);
    RzcFixture f;
    f.ctx.fbrxPushSelector = 0;
    CSequenceBuilderDataExchange b;
    sweep sw;
    std::vector<std::string> errors;
    b.AppendSegments(f.ctx, f.params, sw, errors);
    EXPECT_TRUE(errors.empty());
    ASSERT_EQ(sw.segments.size(), 1u);
    const CalSeqSegment& s = sw.segments[0];
    ASSERT_TRUE(s.fbrxGainPaths);
    ImageDecoder dec;
    dec.Add("datareq", s.dataRequest.get(), DataRequest::kSize);
    dec.Add("fbrxresults", s.fbrxGainPaths->bytes, sizeof(cal_sweep_fbrx_gain_paths_results));
    auto d = dec.Decode();
    ASSERT_EQ(d.size(), 2u);
    ExpectFields(d[0], {{"fbrx_attached", 1}, {"fbrx_kind", 5}, {"plain_data_step", 0}}, "request");
    EXPECT_EQ(s.dataRequest->RequestType(), 5);  // the kind the result walk reads
    // On the wire: the 2048 action with sub-type 5 and the results' head.
    std::vector<uint8_t> wire;
    uint32_t expected = 0;
    std::string error;
    ASSERT_TRUE(PackRzcDataOpcode(*s.dataRequest, s.fbrxGainPaths.get(), {}, wire, expected, error)) << error;
    ASSERT_GE(wire.size(), 20u);
    EXPECT_EQ(std::vector<uint8_t>(wire.begin() + 10, wire.begin() + 20),
              (std::vector<uint8_t>{0, 8, 0, 0, 5, 2, 3, 0, 1, 1}));  // 2048, sub-type, format, band, sub-band, paths
    ExpectFields(d[1],
                 {{"format", 2}, {"band", 3}, {"sub_band", 1}, {"paths", 1}, {"p0_signal_path", 21}, {"p0_rfm_device", 3},
                  {"p0_antenna_path", 1}, {"p0_pll_id", 0}, {"p0_segment_duration", 2000}, {"p0_nv_container", 4},
                  {"p0_groups", 1}, {"p0_g0_key", 5}, {"p0_g0_channels", 1}, {"p0_g0_c0_channel", 19575},
                  {"p0_g0_c0_measurements", 2}, {"p0_g0_c0_m0_value", 70000}, {"p0_g0_c0_m0_v14", 30},
                  {"p0_g0_c0_m0_v16", 32}, {"p0_g0_c0_m0_gain", 1235}, {"p0_g0_c0_m0_v20", 36}, {"p0_g0_c0_m0_v21", 37},
                  {"p0_g0_c0_m0_v23", 9}, {"p0_g0_c0_m0_v24", 44}, {"p0_g0_c0_m0_v26", 46}, {"p0_g0_c0_m1_gain", -322}},
                 "results");
    SetFbrxGainResultsSource(previous);
}

TEST(DataExchange, FbrxFillFormatsAndBounds)
{
    std::unique_ptr<cal_sweep_fbrx_gain_paths_results> block(new cal_sweep_fbrx_gain_paths_results());
    bool extra = true;
    std::string what;
    // Tenths for the record-mode push without the hundredths option.
    ASSERT_EQ(FillFbrxGainPathsResults(*block, {OnePath(12.345, -3.25, false)}, false, 900, 0, extra, &what), FbrxFillResult::Ok);
    EXPECT_FALSE(extra);
    auto i16 = [&block](size_t off) {
        int16_t v = 0;
        std::memcpy(&v, block->bytes + off, sizeof(v));
        return v;
    };
    EXPECT_EQ(block->bytes[0], 0);
    EXPECT_EQ(i16(62), 123);
    EXPECT_EQ(i16(62 + 28), -33);  // half away from zero
    EXPECT_EQ(i16(68), 0);         // no extra pair written

    FbrxGainPathResult bad = OnePath(1.0, 2.0, false);
    bad.groups[0].channels[0].measurements[1].status = 0;
    EXPECT_EQ(FillFbrxGainPathsResults(*block, {bad}, true, 3, 0, extra, &what), FbrxFillResult::InvalidMeasurement);

    std::vector<FbrxGainPathResult> many(25, OnePath(1.0, 2.0, false));
    EXPECT_EQ(FillFbrxGainPathsResults(*block, many, true, 3, 0, extra, &what), FbrxFillResult::TooLarge);
    EXPECT_EQ(what, "25 paths (at most 24)");
    FbrxGainPathResult wide = OnePath(1.0, 2.0, false);
    wide.groups[0].channels[0].measurements.resize(9, wide.groups[0].channels[0].measurements[0]);
    EXPECT_EQ(FillFbrxGainPathsResults(*block, {wide}, true, 3, 0, extra, &what), FbrxFillResult::TooLarge);
    EXPECT_EQ(what, "9 measurements (at most 8)");

    EXPECT_EQ(FbrxResultsBand(2, 11, 5), 1800);
    EXPECT_EQ(FbrxResultsBand(2, 18, 5), 850);
    EXPECT_EQ(FbrxResultsBand(2, 3, 5), 5);
    EXPECT_EQ(FbrxResultsBand(10, 11, 5), 5);
}

TEST(DataExchange, NonRzcIdcAndTxSweeps)
{
    RZCTxSweepParams tx;
    tx.common.Data_Seg_Duration_us = 5000;
    tx.common.Meas_Seg_Duration_us = 2000;
    tx.txOptions.Enable_APT_Linearizers = 1;
    tx.txOptions.Enable_Tx_Delay = 1;
    tx.txOptions.Enable_GSM_DACal = 1;
    tx.gsmChannels = {1, 2, 3};
    struct Case {
        const char* name;
        bool idc;
        int32_t channelIndex;
        uint16_t duration;
        size_t steps;
        uint32_t flags, mask;
    } cases[] = {
        {"Tx sweep", false, 0, 6000, 3, 0x1 | 0x80, 0},
        {"Tx sweep at the last GSM channel", false, 2, 6000, 3, 0x1 | 0x40 | 0x80, 0},
        {"IDC band", true, 0, 60000, 1, 0x1000, 0x1000},
    };
    for (const Case& c : cases) {
        ESCSweepParams p;
        p.currentTx = &tx;
        p.idcBands.resize(1);
        IDCParamRecord idc;
        idc.calType.Enable_IP2_IDC = c.idc ? 1 : 0;
        p.idcBands[0].params.Insert(IDCDefaultKey(), idc);
        SweepContext ctx;
        ctx.bandIndex = 0;
        ctx.channelIndex = c.channelIndex;
        CSequenceBuilderDataExchange b;
        sweep sw;
        std::vector<std::string> errors;
        b.AppendSegments(ctx, p, sw, errors);
        ASSERT_EQ(sw.segments.size(), 1u) << c.name;
        EXPECT_EQ(sw.segments[0].Get<uint16_t>(14), c.duration) << c.name;
        EXPECT_EQ(sw.testerSteps.size(), c.steps) << c.name;
        const auto* rq = reinterpret_cast<const uint8_t*>(sw.segments[0].dataRequest.get());
        uint32_t flags, mask;
        std::memcpy(&flags, rq + 1277, 4);
        std::memcpy(&mask, rq + 1281, 4);
        EXPECT_EQ(flags, c.flags) << c.name;
        EXPECT_EQ(mask, c.mask) << c.name;
    }
}

TEST(DataExchange, ZeroStepDurationIsRefused)
{
    RzcFixture f;
    f.params.bands[0].common.Meas_Seg_Duration_us = 0;
    CSequenceBuilderDataExchange b;
    sweep sw;
    std::vector<std::string> errors;
    b.AppendSegments(f.ctx, f.params, sw, errors);
    EXPECT_EQ(errors, std::vector<std::string>{"Invalid Meas_Seg_Duration_us: 0 passed.CSequenceBuilderDataExchange::AppendSegments"});
    EXPECT_TRUE(sw.segments.empty());
}

TEST(DataExchange, NvWriteOnLastDataRecord)
{
    sweep sw;
    for (int k = 0; k < 3; ++k) {
        ESCSweepRecord& r = sw.AppendResetRecord();
        if (k < 2) {
            r.bytes[7702] = 1;
            r.Set<uint32_t>(4303, 4096);
            r.Set<uint32_t>(6954, 0x1F + uint32_t(k) * 0x100);
        }
    }
    CSequenceBuilderDataExchange::EnableNVWriteOnLastDataRecord(sw, false);
    EXPECT_EQ(sw.records[1].Get<uint32_t>(6958), 0u);
    CSequenceBuilderDataExchange::EnableNVWriteOnLastDataRecord(sw, true);
    EXPECT_EQ(sw.records[0].Get<uint32_t>(6958), 0u);
    EXPECT_EQ(sw.records[1].Get<uint32_t>(6958), 0x117u);
}
