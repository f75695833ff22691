#include <gtest/gtest.h>

#include <cstring>

#include "ImageDecoder.h"
#include "PoolCounts.h"
#include "phonelib/band/CBandHelper.h"
#include "repository/IGlobalRepository.h"
#include "sweep/CSequenceBuilderDataExchange.h"
#include "sweep/CalSeqDataExchangeSetup.h"
#include "sweep/DataResponseBuffers.h"
#include "sweep/FbrxGainResults.h"
#include "sweep/RxOffsetCharTable.h"

namespace {

struct RecordFixture {
    ESCSweepParams params;
    SweepContext ctx;
    ESCSweepInfo info;
    sweep sw;
    std::vector<std::string> errors;
    RecordFixture()
    {
        params.rzc = true;
        params.indexTable = {1, 1, 2, 3};
        params.bands.resize(1);
        params.bands[0].common.Data_Seg_Duration_us = 10300;
        params.bands[0].common.Meas_Seg_Duration_us = 1000;
        params.rxOptions.Enable_PRx_Gain = 1;
        params.rxOptions.Enable_NV_Write = 1;
        ctx.technology = 10;
        ctx.band = 3;
        ctx.subBand = 0;
        ctx.channel = 19575;
        ctx.bandIndex = 0;
        ctx.segmentKind = 11;
        ctx.segmentNumber = 5;
        ctx.bandwidthList = {3, 5};
        sw.sweepNumber = 6;
        TesterStepRecord measuring;
        measuring.channel = 19575;
        measuring.execute = 1;
        sw.testerSteps.push_back(measuring);
    }
};

class OneFbrxPath : public IFbrxGainResultsSource {
public:
    std::vector<FbrxGainPathResult> GetResults(int32_t, int32_t, uint8_t) override
    {
        FbrxGainMeasurement m;
        m.status = 1;
        m.gainDb = 12.345;
        FbrxGainPathResult p;
        p.signalPath = 9;
        p.groups.push_back(FbrxGainGroup{1, {FbrxGainChannelEntry{100, {m}}}});
        return {p};
    }
};

// Rx offset characterization entries for bands 3 and 1 (sub-band 0).
class TwoBandRxChar : public IRxOffsetCharV3Source {
public:
    bool Lookup(int32_t technology, int32_t band, uint8_t subBand, RxOffsetCharEntries& out) override
    {
        asked.push_back(band);
        if (technology != 10 || subBand != 0 || (band != 3 && band != 1))
            return false;
        out.technology = 10;
        out.gainStateValues = {100, 200};
        out.gainStateValues.resize(16, 7);
        RxOffsetCharPath a;
        a.rfmDevice = 2;
        a.signalPath = 0x10203;
        a.antennaPath = 1;
        a.pllId = 0;
        a.gainStateCount = 5;
        a.offsets = {{0, 0, -12}, {1, 0, 34}, {0, 2, -56}, {15, 7, 99}, {16, 0, 1111}};  // position 16 is skipped
        RxOffsetCharPath b;
        b.rfmDevice = 4;
        b.signalPath = 7;
        b.antennaPath = 0;
        b.offsets = {{0, 1, 5}};
        out.paths = {a, b};
        if (band == 1)
            out.paths.resize(1);
        return true;
    }
    std::vector<int32_t> asked;
};

RZCPathKey PathKey(int32_t signal, uint16_t device, uint16_t antenna, uint16_t pll)
{
    RZCPathKey k;
    k.signalPath = signal;
    k.rfmDevice = device;
    k.antennaPath = antenna;
    k.pllId = pll;
    return k;
}

} // namespace

TEST(DataExchangeRecords, DataRecordFieldsAndSteps)
{
    RecordFixture f;
    CSequenceBuilderDataExchange b;
    b.AppendSquenceActivities(f.ctx, f.params, f.sw, f.info, f.errors);
    EXPECT_TRUE(f.errors.empty());
    ASSERT_EQ(f.sw.records.size(), 1u);
    ASSERT_EQ(f.sw.testerSteps.size(), 1u + 11u);
    EXPECT_EQ(f.sw.testerSteps.back().execute, 0);
    const ESCSweepRecord& r = f.sw.records[0];
    struct Field {
        size_t offset;
        int width;
        uint32_t value;
    } fields[] = {
        {16, 2, 11000}, {4295, 2, 0},  {4297, 1, 10},     {4298, 4, 19575}, {4302, 1, 1},     {4303, 4, 4096},
        {6953, 1, 1},   {6954, 4, 0x2}, {6958, 4, 0x2},   {6962, 2, 3},     {6964, 1, 0},     {6965, 1, 2},
        {6966, 2, 3},   {6968, 2, 5},   {7702, 1, 1},     {58142, 2, 255},  {58145, 1, 1},    {58146, 2, 6},
    };
    for (const Field& x : fields) {
        uint32_t v = x.width == 1 ? r.bytes[x.offset] : x.width == 2 ? r.Get<uint16_t>(x.offset) : r.Get<uint32_t>(x.offset);
        EXPECT_EQ(v, x.value) << "offset " << x.offset;
    }
    EXPECT_EQ(f.ctx.segmentNumber, 6);
    EXPECT_EQ(b.m_context.segmentNumber, 6);
}

TEST(DataExchangeRecords, SecondRzcRecordWithTheSameFlagsReplacesTheLastDataArea)
{
    RecordFixture f;
    for (int k = 0; k < 2; ++k)
        f.sw.AppendResetRecord();
    CSequenceBuilderDataExchange b;
    b.AppendSquenceActivities(f.ctx, f.params, f.sw, f.info, f.errors);
    ASSERT_EQ(f.sw.records.size(), 3u);
    const size_t steps = f.sw.testerSteps.size();
    f.ctx.channel = 19600;
    b.AppendSquenceActivities(f.ctx, f.params, f.sw, f.info, f.errors);
    ASSERT_EQ(f.sw.records.size(), 3u);  // not appended
    EXPECT_EQ(f.sw.testerSteps.size(), steps);
    EXPECT_EQ(f.sw.records.back().Get<int32_t>(4298), 19600);
    EXPECT_EQ(f.sw.records.back().bytes[58145], 1);
    // Different flags: appended.
    f.params.rxOptions.Enable_XO_Cal = 1;
    b.AppendSquenceActivities(f.ctx, f.params, f.sw, f.info, f.errors);
    EXPECT_EQ(f.sw.records.size(), 4u);
}

TEST(DataExchangeRecords, NvTreeCommitKeyAppliesToRecordsOnly)
{
    GetGlobalRepository()->SetBool("TestNVTreeCommit", true, 3);
    RecordFixture f;
    CSequenceBuilderDataExchange b;
    b.AppendSquenceActivities(f.ctx, f.params, f.sw, f.info, f.errors);
    ASSERT_EQ(f.sw.records.size(), 1u);
    EXPECT_EQ(f.sw.records[0].Get<uint16_t>(4295), 3);
    b.AppendSegments(f.ctx, f.params, f.sw, f.errors);
    ASSERT_EQ(f.sw.segments.size(), 1u);
    uint16_t commit = 0;
    std::memcpy(&commit, reinterpret_cast<const uint8_t*>(f.sw.segments[0].dataRequest.get()) + 2, 2);
    EXPECT_EQ(commit, 0);
    GetGlobalRepository()->RemoveValue("TestNVTreeCommit");
}

TEST(DataExchangeRecords, MatrixPlacement)
{
    {
        // No groups yet: the frame is empty, nothing added, the key moved on.
        RecordFixture f;
        f.sw.testerSteps.clear();
        f.ctx.recordGroupKey = 4;
        CSequenceBuilderDataExchange b;
        b.AppendSquenceActivities(f.ctx, f.params, f.sw, f.info, f.errors);
        EXPECT_TRUE(f.sw.keyedRecords.empty());
        EXPECT_EQ(f.ctx.recordGroupKey, 5);
        EXPECT_EQ(b.m_context.technology, -1);
    }
    {
        RecordFixture f;
        f.sw.testerSteps.clear();
        f.ctx.recordGroupKey = 2;
        ESCSweepRecord a;
        ESC_ResetSweepRecord(&a);
        a.Set<uint16_t>(16, 4000);
        f.sw.keyedRecords[2] = {a, a};
        f.sw.keyedTesterSteps[2].resize(8);
        CSequenceBuilderDataExchange b;
        b.AppendSquenceActivities(f.ctx, f.params, f.sw, f.info, f.errors);
        ASSERT_EQ(f.sw.keyedRecords[3].size(), 1u);
        EXPECT_EQ(f.sw.keyedRecords[3][0].Get<uint16_t>(16), 8000);  // the last group's duration
        EXPECT_EQ(f.sw.keyedTesterSteps[3].size(), 8u);
        EXPECT_EQ(f.ctx.recordGroupKey, 4);
    }
}

TEST(DataExchangeRecords, WhenNoDataStepIsBuilt)
{
    struct Case {
        const char* name;
        bool rzc;
        int32_t kind;
        int32_t pending;
        size_t records;
    } cases[] = {
        {"RZC kind 8 with few results", true, 8, 100, 0},
        {"RZC kind 8 beyond the response limit", true, 8, 20000, 1},
        {"RZC kind 16", true, 16, 0, 1},
        {"RZC kind 2", true, 2, 0, 0},
    };
    for (const Case& c : cases) {
        RecordFixture f;
        f.params.rzc = c.rzc;
        f.params.bands[0].common.Data_Max_Response_size = 19000;
        f.ctx.segmentKind = c.kind;
        f.ctx.pendingResultSize = c.pending;
        f.ctx.rfPathIndex = 0;
        f.ctx.pathCount = 2;
        CSequenceBuilderDataExchange b;
        b.AppendSquenceActivities(f.ctx, f.params, f.sw, f.info, f.errors);
        EXPECT_EQ(f.sw.records.size(), c.records) << c.name;
    }
}

TEST(DataExchangeRecords, PushesAtANewBand)
{
    {
        RecordFixture f;
        f.params.rzc = false;
        RZCTxSweepParams tx;
        tx.common.Data_Seg_Duration_us = 70000;
        tx.txOptions.Enable_Push_FBRxGain_Data = 1;
        f.params.currentTx = &tx;
        f.ctx.segmentKind = 0xFFFF;
        CSequenceBuilderDataExchange b;
        b.AppendSquenceActivities(f.ctx, f.params, f.sw, f.info, f.errors);
        EXPECT_EQ(f.errors, std::vector<std::string>{"No FBRx Gain Calibration data available. Please make sure FBRx Gain "
                                                     "calibration ran successfully.CSequenceBuilderDataExchange::"
                                                     "AppendPushFBRxGainResultSegment"});

        OneFbrxPath source;
        IFbrxGainResultsSource* previous = SetFbrxGainResultsSource(&source);
        f.errors.clear();
        CSequenceBuilderDataExchange b2;
        b2.AppendSquenceActivities(f.ctx, f.params, f.sw, f.info, f.errors);
        SetFbrxGainResultsSource(previous);
        EXPECT_TRUE(f.errors.empty());
        ASSERT_EQ(f.sw.records.size(), 1u);
        const ESCSweepRecord& r = f.sw.records[0];
        EXPECT_EQ(r.Get<uint16_t>(16), 60000);  // capped, not rounded
        EXPECT_EQ(r.bytes[5417], 1);
        EXPECT_EQ(r.Get<uint32_t>(5418), 2u);
        ASSERT_TRUE(r.fbrxResults);
        int16_t gain = 0;
        std::memcpy(&gain, r.fbrxResults->bytes + 62, sizeof(gain));
        EXPECT_EQ(r.fbrxResults->bytes[0], 0);  // tenths without the hundredths option
        EXPECT_EQ(gain, 123);
    }
    {
        RecordFixture f;
        f.params.rxOptions.Enable_Push_RxChar_Data = 1;
        f.ctx.segmentKind = 0xFFFF;
        CSequenceBuilderDataExchange b;
        b.AppendSquenceActivities(f.ctx, f.params, f.sw, f.info, f.errors);
        EXPECT_EQ(f.errors, std::vector<std::string>{"No Rx Char data found.CSequenceBuilderDataExchange::AppendPushRxCharDataSegment"});
    }
}

TEST(DataExchangeRecords, RxCharPushOneRecordPerBandInBandOrder)
{
    TwoBandRxChar table;
    IRxOffsetCharV3Source* previous = SetRxOffsetCharV3Source(&table);
    RecordFixture f;
    f.sw.testerSteps.clear();
    f.params.bands.resize(3);
    f.params.bands[0].band = 3;
    f.params.bands[1].band = 1;
    f.params.bands[2].band = 20;  // no entries
    for (RZCSweepParamBlock& b : f.params.bands) {
        b.common.Data_Seg_Duration_us = 70000;
        b.common.bandwidthType = 3;
        b.rxGain.Channel_List = {18300, 18500};
        RZCRxGainParams limits;
        limits.Gain_Limit_Max = {-30, -20, -10};
        limits.Gain_Limit_Min = {-60, -50, -40};
        b.rxGainByPath[PathKey(0x10203, 2, 1, 3)] = limits;  // any PLL id answers
        b.rxGainByPath[PathKey(7, 4, 0, 0xFFFF)] = RZCRxGainParams{};
    }
    CSequenceBuilderDataExchange b;
    b.AppendPushRxCharDataSegment(f.ctx, f.params, f.sw, f.info, f.errors);
    SetRxOffsetCharV3Source(previous);
    EXPECT_TRUE(f.errors.empty()) << (f.errors.empty() ? "" : f.errors[0]);
    EXPECT_EQ(table.asked, (std::vector<int32_t>{3, 1, 20}));
    ASSERT_EQ(f.sw.records.size(), 1u);
    ASSERT_EQ(f.sw.testerSteps.size(), 1u);
    const ESCSweepRecord& r = f.sw.records[0];
    ASSERT_TRUE(r.rxCharRecords);
    ASSERT_EQ(r.rxCharRecords->size(), 2u * 7284u);
    EXPECT_EQ(f.ctx.segmentNumber, 5);  // not advanced

    const TesterStepRecord& st = f.sw.testerSteps[0];
    EXPECT_EQ(st.channel, 18300);
    EXPECT_DOUBLE_EQ(st.expectedUplinkDbm, 25.0);
    EXPECT_DOUBLE_EQ(st.downlinkDbm, -115.0);
    EXPECT_DOUBLE_EQ(st.durationMs, 60.0);
    EXPECT_EQ(st.rfMode, CBandHelper::BandNumberToRFMode(3, 10));
    EXPECT_EQ(st.execute, 0);
    EXPECT_EQ(st.stepId, -1);

    ImageDecoder dec;
    dec.Add("record", r.bytes.data(), r.bytes.size());
    dec.Add("rxcharpush", r.rxCharRecords->data(), 7284);
    dec.Add("rxcharpush", r.rxCharRecords->data() + 7284, 7284);
    auto d = dec.Decode();
    ASSERT_EQ(d.size(), 3u);
    ExpectFields(d[0],
                 {{"duration", 60000}, {"in_use", 1}, {"sweep_number", 6}, {"data_present", 1}, {"technology", 10},
                  {"index_byte", 1}, {"channel", 19575}, {"rxchar_attached", 1}, {"rxchar_count", 2}},
                 "push record");
    // Band 1 sorts first; the LNA mask gathers the indices of every path at position 0.
    ExpectFields(d[1], {{"band", 1}, {"paths", 1}, {"format", 2}, {"technology", 10}, {"p0_rfm_device", 2}}, "band 1");
    ExpectFields(d[2],
                 {{"zero0", 0}, {"technology", 10}, {"sub_band", 0}, {"zero4", 0}, {"format", 2}, {"gain_states", 5},
                  {"paths", 2}, {"band", 3}, {"lna_mask", 0x7}, {"gs0_value", 100}, {"gs1_value", 200}, {"gs15_value", 7},
                  {"p0_rfm_device", 2}, {"p0_signal_path", 0x10203}, {"p0_antenna_path", 1}, {"p0_pll_id", 0},
                  {"p0_zero10", 0}, {"p0_off_g0_l0", -12}, {"p0_off_g1_l0", 34}, {"p0_off_g0_l2", -56},
                  {"p0_off_g15_l7", 99}, {"p0_lim0_max", -30}, {"p0_lim0_min", -60}, {"p0_lim1_max", -20},
                  {"p0_lim1_min", -50}, {"p0_lim2_max", -10}, {"p1_rfm_device", 4}, {"p1_signal_path", 7},
                  {"p1_off_g0_l1", 5}},
                 "band 3");
}

TEST(DataExchangeRecords, RxCharPushRefusals)
{
    struct Case {
        const char* name;
        void (*setup)(RecordFixture&);
        const char* error;
    };
    const Case cases[] = {
        {"a path without its own Rx gain section",
         [](RecordFixture& f) { f.params.bands[0].rxGainByPath[PathKey(0x10203, 2, 1, 0)] = RZCRxGainParams{}; },
         "No LNA offset limit per path info.CSequenceBuilderDataExchange::AppendPushRxCharDataSegment"},
        {"first band without channels",
         [](RecordFixture& f) { f.params.bands[0].rxGain.Channel_List.clear(); },
         "Empty Rx gain Channel_List of band 3. CSequenceBuilderDataExchange::AppendPushRxCharDataSegment"},
    };
    for (const Case& c : cases) {
        TwoBandRxChar table;
        IRxOffsetCharV3Source* previous = SetRxOffsetCharV3Source(&table);
        RecordFixture f;
        f.params.bands[0].band = 3;
        f.params.bands[0].rxGain.Channel_List = {18300};
        c.setup(f);
        const size_t steps = f.sw.testerSteps.size();
        CSequenceBuilderDataExchange b;
        b.AppendPushRxCharDataSegment(f.ctx, f.params, f.sw, f.info, f.errors);
        SetRxOffsetCharV3Source(previous);
        EXPECT_EQ(f.errors, std::vector<std::string>{c.error}) << c.name;
        EXPECT_TRUE(f.sw.records.empty()) << c.name;
        EXPECT_EQ(f.sw.testerSteps.size(), steps) << c.name;
    }
}

TEST(DataExchangeRecords, VolterraDataRecordAndItsCopiesBeforeMarkedRecords)
{
    const long live = LiveBlocks();
    {
        RecordFixture f;
        f.params.rzc = true;  // the Volterra record takes the Tx parameters' timing even so
        RZCTxSweepParams tx;
        tx.common.Data_Seg_Duration_us = 10300;
        tx.common.Meas_Seg_Duration_us = 1000;
        tx.enableVolterraChar = 1;
        f.params.currentTx = &tx;
        f.params.rxOptions = RZCRxCommonOptions{};  // no other data step
        f.ctx.segmentKind = 15;
        // Five records, three of them marked (positions 1, 2 and 4).
        for (int i = 0; i < 5; ++i) {
            ESCSweepRecord r;
            ESC_ResetSweepRecord(&r);
            r.Set<uint16_t>(16, uint16_t(100 + i));
            r.bytes[58088] = (i == 1 || i == 2 || i == 4) ? 1 : 0;
            f.sw.records.push_back(r);
        }
        CSequenceBuilderDataExchange b;
        b.AppendSquenceActivities(f.ctx, f.params, f.sw, f.info, f.errors);
        EXPECT_TRUE(f.errors.empty());
        // 11 steps of the data record; copies before the marked records but the first.
        EXPECT_EQ(f.sw.testerSteps.size(), 1u + 11u);
        ASSERT_EQ(f.sw.records.size(), 5u + 1u + 2u);
        std::vector<int> layout;
        for (const ESCSweepRecord& r : f.sw.records)
            layout.push_back(r.bytes[7702] != 0 ? -1 : r.Get<uint16_t>(16) - 100);
        EXPECT_EQ(layout, (std::vector<int>{0, 1, -1, 2, 3, -1, 4, -1}));
        std::vector<const EscDataResponseBuffers*> buffers;
        for (const ESCSweepRecord& r : f.sw.records) {
            if (r.bytes[7702] == 0)
                continue;
            ASSERT_TRUE(r.dataResponseBuffers);
            ASSERT_TRUE(r.dataResponseBuffers->outer && r.dataResponseBuffers->inner);
            EXPECT_EQ(r.dataResponseBuffers->outer->bytes[25389244], 0);
            EXPECT_EQ(r.dataResponseBuffers->inner.get()[EscDataResponseBuffers::kInnerSize - 1], 0);
            buffers.push_back(r.dataResponseBuffers.get());
        }
        ASSERT_EQ(buffers.size(), 3u);
        EXPECT_NE(buffers[0], buffers[1]);  // each copy has its own pair
        EXPECT_NE(buffers[1], buffers[2]);
        ImageDecoder dec;
        dec.Add("record", f.sw.records[7].bytes.data(), f.sw.records[7].bytes.size());
        auto d = dec.Decode();
        ASSERT_EQ(d.size(), 1u);
        ExpectFields(d[0],
                     {{"duration", 11000}, {"data_present", 1}, {"flags_present", 1}, {"marker", 4096},
                      {"tx_level_key", 255}, {"sweep_number", 6}, {"technology", 10}, {"index_byte", 1},
                      {"channel", 19575}, {"cal_flags", 0x20}, {"nv_write_mask", 0}, {"band", 3}, {"sub_band", 0},
                      {"in_use", 1}},
                     "Volterra data record");
        EXPECT_EQ(f.ctx.segmentNumber, 6);
        EXPECT_EQ(b.m_context.segmentNumber, 6);
    }
    EXPECT_EQ(LiveBlocks(), live);
}

TEST(DataExchangeRecords, VolterraRecordInMatrixPlacementWithoutFrame)
{
    RecordFixture f;
    f.sw.testerSteps.clear();
    RZCTxSweepParams tx;
    tx.common.Data_Seg_Duration_us = 10300;
    tx.enableVolterraChar = 1;
    f.params.currentTx = &tx;
    f.params.rxOptions = RZCRxCommonOptions{};
    f.ctx.segmentKind = 15;
    f.ctx.recordGroupKey = 4;
    CSequenceBuilderDataExchange b;
    b.AppendSquenceActivities(f.ctx, f.params, f.sw, f.info, f.errors);
    EXPECT_TRUE(f.sw.records.empty());
    EXPECT_TRUE(f.sw.keyedRecords.empty());
    EXPECT_EQ(f.ctx.recordGroupKey, 5);
    EXPECT_EQ(f.ctx.segmentNumber, 5);
    EXPECT_EQ(b.m_context.technology, -1);  // not saved
}

TEST(CalSeqDataExchangeSetupRecord, InitEmptiesEveryCountAndList)
{
    CalSeqDataExchangeSetup s;
    s.TableBlock.Enable = 1;
    s.TableBlock.Count1 = 3;
    s.TableBlock.List1 = {1, 2, 3};
    s.SwitchBlock2.Count = 2;
    s.SwitchBlock2.Powers = {1.5, 2.5};
    s.MLineResultBlock.CountE = 4;
    s.MLineResultBlock.ListEValues = {1, 2, 3, 4};
    s.AlignmentBlock.Entries.resize(4);
    s.QuadListBlock.Count = 9;
    s.QuadListBlock.ListD = {9};
    CalSeqDataExchangeSetup_Init(s);
    EXPECT_EQ(s.TableBlock.Count1, 0u);
    EXPECT_TRUE(s.TableBlock.List1.empty());
    EXPECT_EQ(s.TableBlock.List1.capacity(), 0u);
    EXPECT_EQ(s.SwitchBlock2.Count, 0);
    EXPECT_TRUE(s.SwitchBlock2.Powers.empty());
    EXPECT_EQ(s.MLineResultBlock.CountE, 0);
    EXPECT_TRUE(s.MLineResultBlock.ListEValues.empty());
    EXPECT_TRUE(s.AlignmentBlock.Entries.empty());
    EXPECT_EQ(s.QuadListBlock.Count, 0);
    EXPECT_TRUE(s.QuadListBlock.ListD.empty());
}
