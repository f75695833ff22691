#include <gtest/gtest.h>

#include <cstring>

#include "repository/IGlobalRepository.h"
#include "sweep/CSequenceBuilderDataExchange.h"
#include "sweep/FbrxGainResults.h"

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
