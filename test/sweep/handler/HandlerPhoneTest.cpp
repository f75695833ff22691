// The phone side of a sweep against the emulated phone: the configure call
// (plain or compressed, the last-sweep flag), the pause before the fetch,
// the fetch without expected results, the Rx post-processing order and the
// no-operation record insertion.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "HandlerBench.h"
#include "platform/Clock.h"

namespace {
namespace detail_HandlerPhoneTest {

using handler_test::Step;
using handler_test::TxStep;

// HDET records, so that the phone returns a result for each.
std::vector<Step> HdetSteps(size_t count)
{
    std::vector<Step> steps;
    for (size_t k = 0; k < count; ++k) {
        Step s = TxStep(2, uint8_t(20 + k), false);
        ESC_SetSweepRecordTxConfig(s.record, 2, uint8_t(20 + k), 800, 0, 0, 60, 0, 0, 0.0, 0, 2, 0, 0b1, 0xFFFF, 0, 63,
                                   1, 1, 0, 0, 0, 0, 0, 0, 0);
        GenerateEscOpcode(&s.record);
        steps.push_back(s);
    }
    return steps;
}

// The handler with the Rx post-processing steps recorded.
class PostProcessingHandler : public CESCMeasHandlerLite {
public:
    PostProcessingHandler() : CESCMeasHandlerLite(nullptr, nullptr) {}
    void Apply_Rx_Char_Data(sweep&, ESCSweepInfo&, ESCRxParamBlock&, int32_t refChannel, int32_t, uint16_t band,
                            uint8_t) override
    {
        calls.push_back("RxChar " + std::to_string(refChannel) + " " + std::to_string(band));
    }
    void Apply_Enable_Delta_Loss(sweep&, ESCSweepInfo&) override { calls.push_back("DeltaLoss"); }
    void ApplyFBRxGainOffsetDeltas(CESCParams&, uint16_t) override { calls.push_back("FBRxDeltas"); }
    std::vector<std::string> calls;
};

// The handler with its debug lines kept.
class DebugKeepingHandler : public CESCMeasHandlerLite {
public:
    DebugKeepingHandler() : CESCMeasHandlerLite(nullptr, nullptr) {}
    void WriteDebug(const std::string& text) override { debug += text + "\n"; }
    std::string debug;
};

class HandlerPhone : public ::testing::Test {
protected:
    agent_test::CurrentPhone phone;
};

} // namespace detail_HandlerPhoneTest
} // namespace

using detail_HandlerPhoneTest::HandlerPhone;
using detail_HandlerPhoneTest::HdetSteps;

TEST_F(HandlerPhone, ConfigureCallIsCompressedByTheFlagAndMarksOnlyTheLastSweep)
{
    struct Case {
        size_t records;
        uint8_t compressed;
        uint16_t index;
        uint8_t keepOpen;
        uint16_t command;
        uint8_t lastFlag;
    };
    const Case cases[] = {
        {1, 1, 1, 0, 635, 1},  // compressed even for one record
        {3, 0, 1, 0, 608, 1},
        {3, 0, 0, 0, 608, 0},  // not the last sweep
        {3, 1, 1, 1, 635, 0},  // no last-sweep mark asked
    };
    for (const Case& c : cases) {
        CESCParams params;
        params.SetKeepOpen(c.keepOpen);
        ESCSweepInfo info = handler_test::TxInfo();
        info.compressedRequest = c.compressed;
        handler_test::Append(params, 1, HdetSteps(c.records), info);
        handler_test::Append(params, 1, HdetSteps(c.records), info);
        CESCMeasHandlerLite handler(nullptr, nullptr);
        const size_t before = phone.engine.Packets().size();
        ASSERT_EQ(agent_test::Thrown([&] { handler.UUT_Cfg_And_Execute_Sweep(params, c.index); }), "no exception");
        const auto packets = phone.engine.Packets();
        ASSERT_GT(packets.size(), before);
        EXPECT_EQ(packets.back().command, c.command) << c.records << " " << int(c.compressed);
        EXPECT_EQ(packets.back().sweepListFlag, c.lastFlag) << c.index << " " << int(c.keepOpen);
        EXPECT_EQ(packets.back().segmentCount, c.records);
    }
}

TEST_F(HandlerPhone, FetchPausesForTheKeyAndTheLastSweepsDelay)
{
    struct Case {
        uint16_t index;
        uint8_t keepOpen;
        int64_t sleptMs;
    };
    // 7 ms from the key; the last sweep 2999 us / 1000 more, whatever the
    // last-sweep mark; then 10 ms.
    const Case cases[] = {{0, 0, 7 + 10}, {1, 0, 7 + 2 + 10}, {1, 1, 7 + 2 + 10}};
    GetGlobalRepository()->SetInt("EscResultFetchAddtionalDelay_ms", 7, 3);
    for (const Case& c : cases) {
        CESCParams params;
        params.SetKeepOpen(c.keepOpen);
        ESCSweepInfo info = handler_test::TxInfo();
        info.finalFetchDelayUs = 2999;
        handler_test::Append(params, 1, HdetSteps(2), info);
        handler_test::Append(params, 1, HdetSteps(2), info);
        CESCMeasHandlerLite handler(nullptr, nullptr);
        ASSERT_EQ(agent_test::Thrown([&] { handler.UUT_Cfg_And_Execute_Sweep(params, c.index); }), "no exception");
        platform::ManualClock clock;
        platform::ScopedClock scoped(clock);
        EXPECT_EQ(agent_test::Thrown([&] { handler.UUT_Fetch_Sweep_Results(params, c.index); }), "no exception");
        EXPECT_EQ(clock.TotalSlept(), c.sleptMs) << c.index << " " << int(c.keepOpen);
    }
    GetGlobalRepository()->RemoveValue("EscResultFetchAddtionalDelay_ms");
}

TEST_F(HandlerPhone, NoExpectedResultsMeansNoPauseAndNoPhoneCall)
{
    CESCParams params;
    handler_test::Append(params, 1, {TxStep(2, 20, false), TxStep(2, 30, false)}, handler_test::TxInfo());
    detail_HandlerPhoneTest::DebugKeepingHandler handler;
    platform::ManualClock clock;
    platform::ScopedClock scoped(clock);
    const size_t before = phone.engine.Packets().size();
    EXPECT_EQ(agent_test::Thrown([&] { handler.UUT_Fetch_Sweep_Results(params, 0); }), "no exception");
    EXPECT_EQ(clock.TotalSlept(), 0);
    EXPECT_EQ(phone.engine.Packets().size(), before);
    EXPECT_EQ(handler.debug, "No Results from phone expected for current sweep.\n");
}

TEST_F(HandlerPhone, RxPostProcessingRunsAfterTheFetchInItsOrder)
{
    struct Case {
        uint16_t type;
        uint8_t apply;
        uint8_t skipBands;
        std::vector<std::string> calls;
    };
    const Case cases[] = {
        {1, 1, 0, {"RxChar 100 3", "DeltaLoss", "FBRxDeltas"}},
        {1, 0, 0, {"DeltaLoss", "FBRxDeltas"}},
        {110, 1, 0, {"RxChar 201 5", "RxChar 202 7", "DeltaLoss", "FBRxDeltas"}},  // per band, not the own block
        {110, 1, 1, {"DeltaLoss", "FBRxDeltas"}},
    };
    for (const Case& c : cases) {
        CESCParams params;
        params.skipBandRxCharApply = c.skipBands;
        ESCSweepInfo info = handler_test::TxInfo();
        info.RxChar.Apply = c.apply;
        info.RxChar.RefChannel = 100;
        info.RxChar.Band = 3;
        ESCRxCharSettings band5;
        band5.RefChannel = 201;
        band5.Band = 5;
        ESCRxCharSettings band7;
        band7.RefChannel = 202;
        band7.Band = 7;
        info.BandRxChars = {band5, band7};
        info.rxOffsetsDb = {0.5};
        info.fbrxGainOffsetMode = 2;
        handler_test::Append(params, c.type, HdetSteps(2), info);
        detail_HandlerPhoneTest::PostProcessingHandler handler;
        ASSERT_EQ(agent_test::Thrown([&] { handler.UUT_Cfg_And_Execute_Sweep(params, 0); }), "no exception");
        ASSERT_EQ(agent_test::Thrown([&] { handler.UUT_Fetch_Sweep_Results(params, 0); }), "no exception");
        EXPECT_EQ(handler.calls, c.calls) << c.type;
    }
}

TEST_F(HandlerPhone, NoOpRecordsFollowTheCopiedRecord)
{
    std::vector<Step> steps = HdetSteps(3);
    std::vector<ESCSweepRecord> records;
    std::vector<ESCSegmentTiming> segments;
    for (const Step& s : steps) {
        records.push_back(s.record);
        segments.push_back(s.segment);
    }
    CESCMeasHandlerLite handler(nullptr, nullptr);
    // Count 0: nothing inserted, the position stays.
    auto pos = records.begin() + 1;
    handler.Insert_NoOp_Records(records, pos, 0);
    EXPECT_EQ(records.size(), 3u);
    EXPECT_EQ(pos - records.begin(), 1);
    // Two copies with their segments after record 1; the positions end on
    // the last copy.
    auto seg = segments.begin() + 1;
    handler.Insert_NoOp_Records_With_TE_Segments(records, pos, segments, seg, 2);
    ASSERT_EQ(records.size(), 5u);
    ASSERT_EQ(segments.size(), 5u);
    EXPECT_EQ(pos - records.begin(), 3);
    EXPECT_EQ(seg - segments.begin(), 3);
    for (size_t k : {2u, 3u}) {
        EXPECT_EQ(records[k].U8(EscRec::kNoOpSegment), 1) << k;
        EXPECT_EQ(records[k].U8(EscRec::kConfigSegment), 0) << k;
        EXPECT_EQ(segments[k].expectedUplinkDbm, 28.0) << k;
        EXPECT_EQ(segments[k].downlinkDbm, -115.0) << k;
    }
    EXPECT_EQ(records[4].U8(EscRec::kNoOpSegment), 0);
    EXPECT_EQ(records[4].U8(EscRec::TxOverrideEntry(0) + EscRec::TxOv::kRgi), 22);
}
