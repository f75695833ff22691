#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "PoolCounts.h"
#include "base/CApplicationException.h"
#include "phonelib/ftm/CRZCSegmentDeepCopy.h"
#include "sweep/CRZCSegmentHandler.h"
#include "sweep/Sweep.h"

class CESCSweepAgentInterface {};

namespace {

long LiveWithRxFbrx() { return LiveBlocks() + PayloadBlockPool<ftm_cal_seq_bld_rx_fbrxgain_parameters>::Live(); }

template <typename T>
void Fill(std::unique_ptr<T>& block, uint8_t value)
{
    std::memset(static_cast<void*>(block.get()), value, sizeof(T));
}

// A segment with a block in every slot, each block filled with its own byte.
void FillEveryKind(CalSeqSegment& s)
{
    CalSeqSegment_Init(&s);
    CRZCSegmentHandler::AllocMemoryPollingSeq(s);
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
    CRZCSegmentHandler::AllocMemoryGSMTxBldSeq(s);
    s.rxFbrxGain.reset(new ftm_cal_seq_bld_rx_fbrxgain_parameters());
    Fill(s.polling, 1);
    Fill(s.xptBuild, 2);
    Fill(s.xptDelay, 3);
    Fill(s.charBuild, 4);
    Fill(s.charExec, 5);
    std::memset(s.radioSetup->bytes.data(), 6, s.radioSetup->bytes.size());
    Fill(s.fbrxGain, 7);
    Fill(s.rxGainBuild, 8);
    Fill(s.rxTrigger, 9);
    Fill(s.xoCal, 10);
    Fill(s.fbrxExec, 11);
    Fill(s.gsmTx, 12);
    Fill(s.rxFbrxGain, 13);
    CRZCSegmentHandler::AllocMemoryAPTBldSeq(s);
    s.apt->bytes.fill(14);
    s.apt->groups.push_back(AptV8Group{3, {AptV8Item{-1, 2, 3, -4}, AptV8Item{5, 6, 7, 8}}});
    CRZCSegmentHandler::InitIDCSeqData(s, 2);
    s.idcSeqData->bytes[363] = 1;
    Fill(s.idcEntries[0], 15);
    Fill(s.idcEntries[1], 16);
    s.bytes[14] = 0x42;
    s.segResult18[1] = 77;
}

template <typename T>
void ExpectDuplicate(const std::unique_ptr<T>& a, const std::unique_ptr<T>& b, const char* name)
{
    ASSERT_TRUE(a && b) << name;
    EXPECT_NE(static_cast<const void*>(a.get()), static_cast<const void*>(b.get())) << name;
    EXPECT_EQ(std::memcmp(static_cast<const void*>(a.get()), static_cast<const void*>(b.get()), sizeof(T)), 0)
        << name;
}

} // namespace

TEST(SegmentCopy, EveryBlockIsDuplicatedIntoItsOwnPoolAndOutlivesTheSource)
{
    const long base = LiveWithRxFbrx();
    {
        auto source = std::make_unique<CalSeqSegment>();
        FillEveryKind(*source);
        const long held = LiveWithRxFbrx() - base;
        CalSeqSegment copy(*source);
        EXPECT_EQ(LiveWithRxFbrx() - base, 2 * held);
        EXPECT_EQ(PayloadBlockPool<ftm_seq_cal_bld_rxgain_parameters>::Live(), 2);
        EXPECT_EQ(PayloadBlockPool<ftm_seq_cal_bld_fbrxgain_parameters>::Live(), 2);
        ExpectDuplicate(source->polling, copy.polling, "polling");
        ExpectDuplicate(source->xptBuild, copy.xptBuild, "XPT");
        ExpectDuplicate(source->xptDelay, copy.xptDelay, "XPT delay");
        ExpectDuplicate(source->charBuild, copy.charBuild, "char build");
        ExpectDuplicate(source->charExec, copy.charExec, "char exec");
        ExpectDuplicate(source->radioSetup, copy.radioSetup, "radio setup");
        ExpectDuplicate(source->fbrxGain, copy.fbrxGain, "FBRx gain");
        ExpectDuplicate(source->rxGainBuild, copy.rxGainBuild, "Rx gain");
        ExpectDuplicate(source->rxTrigger, copy.rxTrigger, "Rx trigger");
        ExpectDuplicate(source->xoCal, copy.xoCal, "XO");
        ExpectDuplicate(source->fbrxExec, copy.fbrxExec, "FBRx exec");
        ExpectDuplicate(source->gsmTx, copy.gsmTx, "GSM Tx");
        ExpectDuplicate(source->rxFbrxGain, copy.rxFbrxGain, "Rx/FBRx gain");
        ExpectDuplicate(source->idcSeqData, copy.idcSeqData, "IDC");
        ASSERT_EQ(copy.idcEntries.size(), 2u);
        ExpectDuplicate(source->idcEntries[1], copy.idcEntries[1], "IDC step");
        ASSERT_TRUE(copy.apt);
        EXPECT_EQ(copy.apt->bytes, source->apt->bytes);
        ASSERT_EQ(copy.apt->groups.size(), 1u);
        EXPECT_EQ(copy.apt->groups[0].items[0].i0, -1);
        EXPECT_EQ(copy.apt->groups[0].items[1].i3, 8);
        EXPECT_EQ(copy.bytes, source->bytes);
        EXPECT_EQ(copy.segResult18[1], 77u);

        source.reset();
        EXPECT_EQ(LiveWithRxFbrx() - base, held);
        EXPECT_EQ(copy.gsmTx->bytes[1626], 12);
        EXPECT_EQ(copy.idcEntries[0]->bytes[357], 15);
    }
    EXPECT_EQ(LiveWithRxFbrx(), base);
}

TEST(SegmentCopy, FreshSegmentCopiesWithoutAllocating)
{
    const long base = LiveWithRxFbrx();
    CalSeqSegment s;
    CalSeqSegment_Init(&s);
    CalSeqSegment c(s);
    EXPECT_EQ(LiveWithRxFbrx(), base);
    EXPECT_EQ(c.bytes, s.bytes);
    EXPECT_FALSE(c.polling || c.dataRequest || c.radioSetup);
}

TEST(SegmentCopy, DataRequestCarriesOnlyItsRequestFields)
{
    CalSeqSegment s;
    CalSeqSegment_Init(&s);
    CRZCSegmentHandler::AllocMemoryDataReqSeq(s);
    std::memset(static_cast<void*>(s.dataRequest.get()), 0xAB, 1305);
    s.dataRequest->word4096 = 0x1234;
    s.dataRequest->subType2048 = 5;
    s.fbrxGainPaths.reset(new cal_sweep_fbrx_gain_paths_results());
    s.fbrxGainPaths->bytes[FbrxGainPaths::kSize - 1] = 9;
    s.dataItems.resize(2);
    s.dataItems[1].bytes[5576] = 3;

    CalSeqSegment c(s);
    const auto* b = reinterpret_cast<const uint8_t*>(c.dataRequest.get());
    auto copied = [](size_t off) {
        return off <= 36 || (off >= 1276 && off <= 1295) || off == 1297 || off == 1298 ||
               off == 1299 || off == 1304;
    };
    for (size_t off = 0; off < 1305; ++off) {
        if ((off >= 19 && off <= 22) || off == 1285 || off == 1286)
            continue;  // the request type and the band, checked below
        ASSERT_EQ(b[off], copied(off) ? 0xAB : 0) << "byte " << off;
    }
    const uint16_t word = c.dataRequest->word4096;
    const int32_t type = c.dataRequest->RequestType();
    EXPECT_EQ(word, 0x1234);
    EXPECT_EQ(type, 5);
    ASSERT_TRUE(c.fbrxGainPaths);
    EXPECT_NE(c.fbrxGainPaths.get(), s.fbrxGainPaths.get());
    EXPECT_EQ(c.fbrxGainPaths->bytes[FbrxGainPaths::kSize - 1], 9);
    ASSERT_EQ(c.dataItems.size(), 2u);
    EXPECT_EQ(c.dataItems[1].bytes[5576], 3);

    // A request without items or path results copies without them.
    CalSeqSegment bare;
    CalSeqSegment_Init(&bare);
    CRZCSegmentHandler::AllocMemoryDataReqSeq(bare);
    CalSeqSegment bareCopy(bare);
    EXPECT_TRUE(bareCopy.dataRequest);
    EXPECT_TRUE(bareCopy.dataItems.empty());
    EXPECT_FALSE(bareCopy.fbrxGainPaths);
}

TEST(SegmentCopy, DataResponseCopiesHeadAndResultBuffer)
{
    CalSeqSegment s;
    CalSeqSegment_Init(&s);
    CRZCSegmentHandler::AllocMemoryDataResSeq(s);
    std::memset(static_cast<void*>(s.dataResponse.get()), 0x5A, 15);
    s.dataResults->bytes[25389244] = 0x77;
    CalSeqSegment c(s);
    const auto* b = reinterpret_cast<const uint8_t*>(c.dataResponse.get());
    for (size_t off = 0; off < 15; ++off)
        EXPECT_EQ(b[off], off < 7 ? 0x5A : 0) << off;
    ASSERT_TRUE(c.dataResults);
    EXPECT_NE(c.dataResults.get(), s.dataResults.get());
    EXPECT_EQ(c.dataResults->bytes[25389244], 0x77);
}

TEST(SegmentCopy, IdcStepArrayFollowsTheFlagByte)
{
    CalSeqSegment s;
    CalSeqSegment_Init(&s);
    CRZCSegmentHandler::InitIDCSeqData(s, 3);
    s.idcSeqData->bytes[363] = 0;
    const long before = PayloadBlockPool<ftm_cal_seq_bld_idc_entry>::Live();
    CalSeqSegment c(s);
    EXPECT_TRUE(c.idcSeqData);
    EXPECT_TRUE(c.idcEntries.empty());
    EXPECT_EQ(PayloadBlockPool<ftm_cal_seq_bld_idc_entry>::Live(), before);
}

TEST(SegmentCopy, MovesHandBlocksOverAndAssignmentsReturnTheOldOnes)
{
    const long base = LiveWithRxFbrx();
    {
        CalSeqSegment a;
        FillEveryKind(a);
        const long held = LiveWithRxFbrx() - base;
        const void* polling = a.polling.get();
        CalSeqSegment moved(std::move(a));
        EXPECT_EQ(moved.polling.get(), polling);
        EXPECT_FALSE(a.polling || a.apt || a.idcSeqData);
        EXPECT_EQ(a.bytes[CalSeq::kMarker105], 255);  // the source is initialised again
        EXPECT_EQ(LiveWithRxFbrx() - base, held);

        CalSeqSegment target;
        FillEveryKind(target);
        target = std::move(moved);  // the target's own blocks go back
        EXPECT_EQ(LiveWithRxFbrx() - base, held);
        EXPECT_EQ(target.polling.get(), polling);

        CalSeqSegment other;
        FillEveryKind(other);
        other = target;  // copy assignment: old blocks back, fresh copies in
        EXPECT_EQ(LiveWithRxFbrx() - base, 2 * held);
        EXPECT_NE(other.polling.get(), polling);
        CalSeqSegment& self = other;
        other = self;
        EXPECT_EQ(LiveWithRxFbrx() - base, 2 * held);
    }
    EXPECT_EQ(LiveWithRxFbrx(), base);
}

namespace {
const char* g_failOn = nullptr;
bool FailingProbe(const char* member) { return std::string(member) != g_failOn; }
} // namespace

TEST(SegmentCopy, FailedAllocationNamesTheMemberAndLeaksNothing)
{
    const long base = LiveWithRxFbrx();
    {
        CalSeqSegment s;
        FillEveryKind(s);
        const long held = LiveWithRxFbrx() - base;
        for (const char* member :
             {"CRZCSegmentDeepCopy::CopyMemoryPollingSeq", "CRZCSegmentDeepCopy::CopyMemoryIDCBldSeq"}) {
            g_failOn = member;
            CRZCSegmentDeepCopy::SetAllocationProbe(&FailingProbe);
            try {
                CalSeqSegment c(s);
                ADD_FAILURE() << "no failure for " << member;
            } catch (const CApplicationException& e) {
                EXPECT_EQ(e.GetName(), "GENERAL_EXCEPTION");
                EXPECT_EQ(e.GetMessageText().rfind(std::string(" Failed to allocate memory ") + member, 0), 0u)
                    << e.GetMessageText();
            }
            CRZCSegmentDeepCopy::SetAllocationProbe(nullptr);
            EXPECT_EQ(LiveWithRxFbrx() - base, held) << member;
        }
        EXPECT_TRUE(s.polling && s.idcSeqData);

        // A sweep whose copy fails is left as it was, and so is the target.
        sweep sw;
        sw.segments.resize(3);
        for (CalSeqSegment& seg : sw.segments)
            FillEveryKind(seg);
        sweep target;
        target.sweepNumber = 9;
        g_failOn = "CRZCSegmentDeepCopy::CopyMemoryXPTBldSeq";
        CRZCSegmentDeepCopy::SetAllocationProbe(&FailingProbe);
        EXPECT_THROW(target = sw, CApplicationException);
        CRZCSegmentDeepCopy::SetAllocationProbe(nullptr);
        EXPECT_EQ(target.sweepNumber, 9);
        EXPECT_TRUE(target.segments.empty());
        EXPECT_EQ(LiveWithRxFbrx() - base, 4 * held);
    }
    EXPECT_EQ(LiveWithRxFbrx(), base);
}

TEST(SweepValue, CopyDuplicatesSegmentsSharesTheAgentAndKeepsRecords)
{
    const long base = LiveWithRxFbrx();
    {
        sweep src;
        src.sweepNumber = 2000;
        src.agent = std::make_shared<CESCSweepAgentInterface>();
        src.segments.resize(2);
        FillEveryKind(src.segments[0]);
        CalSeqSegment_Init(&src.segments[1]);
        CRZCSegmentHandler::AllocMemoryPollingSeq(src.segments[1]);
        src.commonCalSegments.resize(1);
        FillEveryKind(src.commonCalSegments[0]);
        src.AppendResetRecord().bytes[100] = 7;
        src.testerSteps.push_back(BlankTesterStep());
        src.keyedRecords[1].resize(2);
        src.keyedTesterSteps[1].resize(3);
        const long held = LiveWithRxFbrx() - base;

        auto copy = std::make_unique<sweep>(src);
        EXPECT_EQ(src.agent.use_count(), 2);
        EXPECT_EQ(LiveWithRxFbrx() - base, 2 * held);
        EXPECT_EQ(copy->sweepNumber, 2000);
        EXPECT_NE(copy->segments[0].radioSetup.get(), src.segments[0].radioSetup.get());
        EXPECT_EQ(copy->records.at(0).bytes[100], 7);
        EXPECT_EQ(copy->keyedTesterSteps[1].size(), 3u);
        ASSERT_EQ(copy->commonCalSegments.size(), 1u);

        // Moving empties the source's lists but leaves its frame maps.
        sweep moved(std::move(*copy));
        EXPECT_TRUE(copy->segments.empty() && copy->commonCalSegments.empty() && copy->records.empty() &&
                    copy->testerSteps.empty());
        EXPECT_EQ(copy->keyedRecords[1].size(), 2u);
        EXPECT_EQ(LiveWithRxFbrx() - base, 2 * held);
        copy.reset();  // a moved-from sweep destroys cleanly
        EXPECT_EQ(src.agent.use_count(), 2);

        sweep& self = moved;
        moved = self;
        EXPECT_EQ(moved.segments.size(), 2u);
        EXPECT_EQ(LiveWithRxFbrx() - base, 2 * held);

        sweep assigned;
        assigned = src;
        EXPECT_EQ(LiveWithRxFbrx() - base, 3 * held);
        assigned = std::move(moved);
        EXPECT_EQ(LiveWithRxFbrx() - base, 2 * held);
        EXPECT_TRUE(moved.segments.empty());

        // Growing a vector of sweeps moves them; nothing is copied or lost.
        std::vector<sweep> list;
        for (int k = 0; k < 5; ++k)
            list.push_back(src);
        EXPECT_EQ(LiveWithRxFbrx() - base, 7 * held);
    }
    EXPECT_EQ(LiveWithRxFbrx(), base);
    sweep empty;  // a default sweep releases nothing
}
