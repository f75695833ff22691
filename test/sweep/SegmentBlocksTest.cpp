#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "ImageDecoder.h"
#include "PoolCounts.h"
#include "sweep/CRZCSegmentHandler.h"
#include "sweep/Sweep.h"

namespace {

void AllocateEveryKind(CalSeqSegment& s)
{
    CRZCSegmentHandler::AllocMemoryPollingSeq(s);
    CRZCSegmentHandler::AllocMemoryDataReqSeq(s);
    CRZCSegmentHandler::AllocMemoryDataResSeq(s);
    CRZCSegmentHandler::AllocMemoryXPTBldSeq(s);
    CRZCSegmentHandler::AllocMemoryXPTDelayBldSeq(s);
    CRZCSegmentHandler::AllocMemoryXPTCharBldSeq(s);
    CRZCSegmentHandler::AllocMemoryXPTCharBldExec(s);
    CRZCSegmentHandler::AllocMemoryRadioSetupBldSeq(s);
    CRZCSegmentHandler::AllocMemoryFBRxGainCalBldSeq(s);
    CRZCSegmentHandler::AllocMemoryRxGainCalBldSeq(s);
    CRZCSegmentHandler::AllocMemoryRxTriggerBldSeq(s);
    CRZCSegmentHandler::AllocMemoryXOCalBldSeq(s);
    CRZCSegmentHandler::AllocMemoryFBRxGainCalBldExec(s);
    CRZCSegmentHandler::AllocMemoryAPTBldSeq(s);
    CRZCSegmentHandler::AllocMemoryGSMTxBldSeq(s);
    CRZCSegmentHandler::InitIDCSeqData(s, 2);
}

} // namespace

TEST(SegmentBlocks, BlockSizesFollowTheBlockTable)
{
    struct Case {
        const char* name;
        size_t size;
        size_t expected;
    } cases[] = {
        {"polling", sizeof(cal_sweep_polling), 32},
        {"data response", sizeof(ftm_seq_cal_data_opcode_res), 15},
        {"XPT v2 build", sizeof(ftm_cal_seq_bld_v2_xpt_params), 4206},
        {"XPT delay build", sizeof(ftm_seq_cal_bld_xpt_delay_parameters), 414},
        {"characterization build", sizeof(ftm_seq_char_bld_parameters), 1485},
        {"characterization execute", sizeof(ftm_seq_char_exec_parameters), 24},
        {"radio set-up", sizeof(ftm_cal_seq_bld_radio_setup_params), 4854},
        {"FBRx gain build", sizeof(ftm_seq_cal_bld_fbrxgain_parameters), 2705},
        {"Rx gain build", sizeof(ftm_seq_cal_bld_rxgain_parameters), 201},
        {"Rx trigger build", sizeof(ftm_seq_cal_bld_rxtrigger_parameters), 28},
        {"XO build", sizeof(ftm_cal_seq_bld_xo_cal_params), 21},
        {"FBRx execute", sizeof(ftm_seq_cal_exec_fbrxgain_parameters), 5},
        {"APT build", sizeof(ftm_cal_seq_bld_apt_seq_parameter_type::bytes), 12270},  // the group list is owned beside
        {"GSM Tx build", sizeof(ftm_cal_seq_bld_gsm_tx_cal_params), 1627},
        {"IDC sequence data", sizeof(ftm_cal_seq_bld_idc_seq_data), 370},
        {"IDC entry", sizeof(ftm_cal_seq_bld_idc_entry), 358},
        {"data results", sizeof(cal_sweep_data_seq_cal_res_type), 25389245},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.size, c.expected) << c.name;
}

TEST(SegmentBlocks, ReallocationReturnsTheOldBlockAndHandsOutZeroes)
{
    const long base = LiveBlocks();
    {
        CalSeqSegment s;
        CalSeqSegment_Init(&s);
        CRZCSegmentHandler::AllocMemoryPollingSeq(s);
        std::memset(static_cast<void*>(s.polling.get()), 0xAA, sizeof(cal_sweep_polling));
        CRZCSegmentHandler::AllocMemoryPollingSeq(s);
        EXPECT_EQ(PayloadBlockPool<cal_sweep_polling>::Live(), 1);
        // The pooled block comes back cleared, whichever was reused.
        const auto* b = reinterpret_cast<const uint8_t*>(s.polling.get());
        EXPECT_TRUE(std::all_of(b, b + 32, [](uint8_t v) { return v == 0; }));

        CRZCSegmentHandler::AllocMemoryRxGainCalBldSeq(s);
        std::memset(s.rxGainBuild->bytes, 0x55, 201);
        CRZCSegmentHandler::AllocMemoryRxGainCalBldSeq(s);
        EXPECT_TRUE(std::all_of(s.rxGainBuild->bytes, s.rxGainBuild->bytes + 201, [](uint8_t v) { return v == 0; }));
        EXPECT_EQ(PayloadBlockPool<ftm_seq_cal_bld_rxgain_parameters>::Live(), 1);
    }
    EXPECT_EQ(LiveBlocks(), base);
}

TEST(SegmentBlocks, DataResponseCarriesAZeroedResultBuffer)
{
    CalSeqSegment s;
    CalSeqSegment_Init(&s);
    CRZCSegmentHandler::AllocMemoryDataResSeq(s);
    ASSERT_TRUE(s.dataResponse);
    ASSERT_TRUE(s.dataResults);
    // The object the phone library parses the RF calibration results into.
    ASSERT_TRUE(s.rfCalResults);
    const uint8_t* b = s.dataResults->bytes;
    static const uint8_t zero[65536] = {};
    for (size_t off = 0; off < sizeof(cal_sweep_data_seq_cal_res_type); off += sizeof zero) {
        size_t n = std::min(sizeof zero, sizeof(cal_sweep_data_seq_cal_res_type) - off);
        ASSERT_EQ(std::memcmp(b + off, zero, n), 0) << off;
    }
    const uint8_t* r = reinterpret_cast<const uint8_t*>(s.dataResponse.get());
    EXPECT_TRUE(std::all_of(r, r + 15, [](uint8_t v) { return v == 0; }));
}

TEST(SegmentBlocks, IdcDefaultsDecodeAsTabled)
{
    CalSeqSegment none;
    CalSeqSegment_Init(&none);
    CRZCSegmentHandler::InitIDCSeqData(none, 0);
    EXPECT_TRUE(none.idcEntries.empty());

    CalSeqSegment three;
    CalSeqSegment_Init(&three);
    CRZCSegmentHandler::InitIDCSeqData(three, 3);
    ASSERT_EQ(three.idcEntries.size(), 3u);

    ImageDecoder dec;
    dec.Add("idc", none.idcSeqData->bytes, 370);
    dec.Add("idc", three.idcSeqData->bytes, 370);
    dec.Add("idcentry", three.idcEntries[2]->bytes, 358);
    auto f = dec.Decode();
    ASSERT_EQ(f.size(), 3u);
    ExpectFields(f[2], {{"key2", 0xFFFF}, {"key0", 0xFFFF}, {"key3", 0xFFFF}, {"reserved6", 0xFFFF}, {"key4", 0xFFFF},
                        {"type_mask", 0}, {"any_enabled", 0}, {"jrf_enabled", 0}, {"jrf_lna", 255},
                        {"rxrsb_rgi", 255}, {"ip2_rgi", 255}, {"txrsb_rgi", 255}, {"carxrsb_rgi", 255}},
                 "entry defaults");
    const std::vector<std::pair<std::string, long long>> defaults = {
        {"w0", -1},           {"b4", 255},           {"w5", -1},           {"w9", -1},
        {"h13", 0},           {"g1_marker", 0xFF00}, {"g1_marker105", 0xFF00}, {"g2_marker187", 0xFF00},
        {"g3_w197", 0xFF000000}, {"g4_marker357", 0xFF00},
    };
    ExpectFields(f[0], defaults, "idc(0)");
    ExpectFields(f[1], defaults, "idc(3)");
    EXPECT_EQ(f[0]["entry_count"], 0);
    EXPECT_EQ(f[1]["entry_count"], 3);
}

TEST(SegmentBlocks, AppendMovesBlocksAndReleaseReturnsEveryBlock)
{
    const long base = LiveBlocks();
    {
        sweep sw;
        CalSeqSegment s;
        CalSeqSegment_Init(&s);
        AllocateEveryKind(s);
        EXPECT_EQ(LiveBlocks(), base + 19);  // 16 kinds, the result buffer and two IDC entries
        const void* results = s.dataResults.get();
        const void* setup = s.radioSetup.get();
        sw.AppendSegment(s);
        EXPECT_FALSE(s.dataResults);
        EXPECT_FALSE(s.radioSetup);
        // More appends make the list grow; the blocks move, never copied.
        for (int k = 0; k < 40; ++k) {
            CalSeqSegment p;
            CalSeqSegment_Init(&p);
            CRZCSegmentHandler::AllocMemoryPollingSeq(p);
            sw.AppendSegment(p);
        }
        EXPECT_EQ(sw.segments.front().dataResults.get(), results);
        EXPECT_EQ(sw.segments.front().radioSetup.get(), setup);
        EXPECT_EQ(LiveBlocks(), base + 19 + 40);

        CalSeqSegment_Release(&sw.segments.front());
        EXPECT_EQ(LiveBlocks(), base + 40);
        // Init of a segment that holds blocks gives them back too.
        AllocateEveryKind(sw.segments[1]);
        CalSeqSegment_Init(&sw.segments[1]);
        EXPECT_EQ(LiveBlocks(), base + 39);
    }
    EXPECT_EQ(LiveBlocks(), base);
}

TEST(SegmentBlocks, SlotFreeTests)
{
    struct Case {
        int32_t buildId, execId;
        uint8_t buildParallel, execParallel;
        bool buildFree, execFree;
    } cases[] = {
        {-1, -1, 0, 0, true, true},   {5, -1, 0, 0, false, false}, {5, -1, 1, 0, false, true},
        {-1, 7, 0, 0, false, false},  {-1, 7, 0, 1, true, false},  {5, 7, 1, 1, false, false},
    };
    for (const Case& c : cases) {
        CalSeqSegment s;
        CalSeqSegment_Init(&s);
        s.Set<int32_t>(36, c.buildId);
        s.Set<int32_t>(95, c.execId);
        s.bytes[40] = c.buildParallel;
        s.bytes[99] = c.execParallel;
        EXPECT_EQ(IsBuildSlotFree(s), c.buildFree) << c.buildId << "/" << c.execId;
        EXPECT_EQ(IsExecSlotFree(s), c.execFree) << c.buildId << "/" << c.execId;

        ESCSweepRecord r;
        ESC_ResetSweepRecord(&r);
        r.Set<int32_t>(20441, c.buildId);
        r.Set<int32_t>(58060, c.execId);
        r.bytes[58023] = c.buildParallel;
        r.bytes[58066] = c.execParallel;
        EXPECT_EQ(IsRecordBuildSlotFree(r), c.buildFree) << c.buildId << "/" << c.execId;
        EXPECT_EQ(IsRecordExecSlotFree(r), c.execFree) << c.buildId << "/" << c.execId;
    }
}

TEST(SegmentBlocks, HeaderInitDecodesToItsDefaults)
{
    CalSeqSegment s;
    s.bytes.fill(0x77);
    CalSeqSegmentHeader_Init(s);
    ImageDecoder dec;
    dec.Add("segment", s.bytes.data(), s.bytes.size());
    auto f = dec.Decode();
    ASSERT_EQ(f.size(), 1u);
    ExpectFields(f[0],
                 {{"content", 0}, {"duration", 0}, {"build_header", 256}, {"build_enable", 1}, {"build_code", 0},
                  {"build_id", -1}, {"exec_header", 256}, {"exec_id", -1}, {"marker105", 255}},
                 "header");
}
