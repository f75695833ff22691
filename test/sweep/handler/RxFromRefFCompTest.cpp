// Rx results of a device-split XPT frequency-compensation sweep that
// measured its second device pair on the reference channel only: its device
// block copied to every channel, the copies' results taken from the
// unsplit reference sweep less the differences on the reference channel.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/CApplicationException.h"
#include "phonelib/ftm/ESCSweepRecord.h"
#include "sweep/handler/CESCMeasHandler.h"

namespace {
namespace detail_RxFromRefFCompTest {

// Uplink channels above 16 bits (as LTE bands 65 and 66 have).
constexpr uint32_t kFirst = 131000, kRef = 131100, kLast = 131200;
constexpr int kSteps = 9;  // one more than the differences computed

ESCSweepRecord Rec(uint32_t channel, uint8_t master, uint8_t slave, bool result)
{
    ESCSweepRecord r;
    ESC_ResetSweepRecord(&r);
    r.Set<uint32_t>(EscRec::kChannels, channel);
    r.Set<uint8_t>(EscRec::kMasterDevice, master);
    r.Set<uint8_t>(EscRec::kSlaveDevice, slave);
    r.Set<uint8_t>(EscRec::kResultsValid, result ? 1 : 0);
    r.Set<uint8_t>(EscRec::kExpectResults, result ? 1 : 0);
    return r;
}

// The reference sweep's readings: device 0 and 1 per channel and step.
int16_t RefResult(uint32_t channel, unsigned device, int step)
{
    return int16_t(-400 + int(channel - kFirst) / 10 * 3 - 7 * step - 50 * int(device));
}
// What the split sweep's devices 2 and 3 measured on the reference channel.
int16_t Measured(unsigned device, int step) { return int16_t(-380 + 11 * step - 40 * int(device)); }

void Add(sweep& s, const ESCSweepRecord& r)
{
    s.records.push_back(r);
    ESCSegmentTiming t;
    t.channel = int32_t(r.U32(EscRec::kChannels));
    s.testerSteps.push_back(t);
}

CESCParams SplitRun()
{
    CESCParams params;
    // Sweep 0: a split one (not the reference); sweep 1: the reference, a
    // configuration record and kSteps results per channel.
    sweep other;
    other.sweepNumber = 8;
    ESCSweepInfo otherInfo;
    otherInfo.DeviceSplitFlag = 1;
    params.sweeps.push_back(other);
    params.sweepInfos.push_back(otherInfo);
    sweep ref;
    ref.sweepNumber = 11;
    for (uint32_t channel : {kFirst, kRef, kLast}) {
        Add(ref, Rec(channel, 0, 1, false));
        for (int i = 0; i < kSteps; ++i) {
            ESCSweepRecord r = Rec(channel, 0, 1, true);
            r.Set<int16_t>(EscRec::RxOffset(0, 0), RefResult(channel, 0, i));
            r.Set<int16_t>(EscRec::RxOffset(1, 0), RefResult(channel, 1, i));
            Add(ref, r);
        }
    }
    params.sweeps.push_back(ref);
    params.sweepInfos.push_back(ESCSweepInfo{});
    // Sweep 2: device 0/1 records, then the device 2/3 block measured on
    // the reference channel, then the closing record.
    sweep split;
    split.sweepNumber = 8;
    Add(split, Rec(kRef, 0, 1, false));
    Add(split, Rec(kRef, 2, 3, false));
    for (int i = 0; i < kSteps; ++i) {
        ESCSweepRecord r = Rec(kRef, 2, 3, true);
        r.Set<int16_t>(EscRec::RxOffset(2, 0), Measured(2, i));
        r.Set<int16_t>(EscRec::RxOffset(3, 0), Measured(3, i));
        Add(split, r);
    }
    Add(split, Rec(kRef, 2, 3, false));
    ESCSweepInfo info;
    info.DeviceSplitFlag = 1;
    info.SingleRefChannel = 1;
    info.groups.TxFComp.TxChannelList = {kFirst, kRef, kLast};
    info.groups.RxFComp.RefChannel = kRef;
    params.sweeps.push_back(split);
    params.sweepInfos.push_back(info);
    return params;
}

TEST(RxFromReferenceFComp, CopiesTheBlockPerChannelWithReferenceResultsLessTheDifferences)
{
    CESCParams params = SplitRun();
    CESCMeasHandlerLite handler(nullptr, nullptr);
    handler.Rx_Offsets_From_Reference_FComp_Sweep(params, 2);

    const sweep& s = params.sweeps[2];
    const size_t block = 1 + kSteps;
    ASSERT_EQ(s.records.size(), 1 + 3 * block + 1);
    ASSERT_EQ(s.testerSteps.size(), s.records.size());
    EXPECT_EQ(s.records.front().U32(EscRec::kChannels), kRef);
    EXPECT_EQ(s.records.back().U32(EscRec::kChannels), kLast);
    EXPECT_EQ(s.testerSteps.back().channel, int32_t(kLast));
    const uint32_t channels[] = {kFirst, kRef, kLast};
    for (size_t b = 0; b < 3; ++b) {
        for (size_t k = 0; k < block; ++k) {
            const size_t at = 1 + b * block + k;
            EXPECT_EQ(s.records[at].U32(EscRec::kChannels), channels[b]) << at;
            EXPECT_EQ(s.testerSteps[at].channel, int32_t(channels[b])) << at;
        }
        for (int i = 0; i < kSteps; ++i) {
            const ESCSweepRecord& r = s.records[1 + b * block + 1 + size_t(i)];
            // Differences exist for the first 8 steps; later steps take the
            // reference reading as it is.
            const int d2 = i < 8 ? RefResult(kRef, 0, i) - Measured(2, i) : 0;
            const int d3 = i < 8 ? RefResult(kRef, 1, i) - Measured(3, i) : 0;
            EXPECT_EQ(r.Get<int16_t>(EscRec::RxOffset(2, 0)), RefResult(channels[b], 0, i) - d2)
                << "channel " << channels[b] << " step " << i;
            EXPECT_EQ(r.Get<int16_t>(EscRec::RxOffset(3, 0)), RefResult(channels[b], 1, i) - d3)
                << "channel " << channels[b] << " step " << i;
        }
    }
}

// Replication alone: where the copies go for a channel list starting at
// the reference, and from which record without a device-2 block.
TEST(RxFromReferenceFComp, ReplicationFollowsTheChannelList)
{
    struct Case {
        std::vector<uint32_t> channels;
        uint8_t blockMaster;
        std::vector<uint32_t> expected;  // record channels after the copy
    };
    const Case cases[] = {
        {{kRef, kLast}, 2, {kRef, kRef, kRef, kLast, kLast, kLast}},
        {{kFirst, kRef}, 2, {kRef, kFirst, kFirst, kRef, kRef, kRef}},
        // No device-2 record: the block starts at the first record.
        {{kFirst, kRef}, 0, {kFirst, kFirst, kFirst, kRef, kRef, kRef, kRef}},
    };
    for (const Case& c : cases) {
        CESCParams params;
        sweep s;
        s.sweepNumber = 8;
        Add(s, Rec(kRef, 0, 1, false));
        Add(s, Rec(kRef, c.blockMaster, 3, false));
        Add(s, Rec(kRef, c.blockMaster, 3, true));
        Add(s, Rec(kRef, 0, 1, false));
        ESCSweepInfo info;
        info.groups.TxFComp.TxChannelList = c.channels;
        info.groups.RxFComp.RefChannel = kRef;
        params.sweeps.push_back(s);
        params.sweepInfos.push_back(info);
        uint16_t start = c.blockMaster == 2 ? 1 : 0;
        CESCMeasHandlerLite handler(nullptr, nullptr);
        handler.Replicate_Records_For_Channels(params, 0, start);
        std::vector<uint32_t> seen;
        for (const ESCSweepRecord& r : params.sweeps[0].records)
            seen.push_back(r.U32(EscRec::kChannels));
        EXPECT_EQ(seen, c.expected) << c.channels.size() << " " << int(c.blockMaster);
    }
}

TEST(RxFromReferenceFComp, NoReferenceSweepOrPairGivesNoDifferences)
{
    CESCParams params = SplitRun();
    CESCMeasHandlerLite handler(nullptr, nullptr);
    // No result on the reference channel in the reference sweep.
    for (ESCSweepRecord& r : params.sweeps[1].records)
        if (r.U32(EscRec::kChannels) == kRef)
            r.Set<uint8_t>(EscRec::kResultsValid, 0);
    std::map<int32_t, int32_t> deltas;
    handler.Rx_Offset_Deltas_Compute(params, 2, 1, deltas);
    EXPECT_TRUE(deltas.empty());
    // A run without an unsplit frequency-compensation sweep.
    params.sweepInfos[1].DeviceSplitFlag = 1;
    try {
        handler.Rx_Offsets_From_Reference_FComp_Sweep(params, 2);
        ADD_FAILURE() << "no error";
    } catch (const CApplicationException& e) {
        EXPECT_EQ(e.GetMessageText(), "No unsplit XPT frequency-compensation sweep precedes sweep 2 to take its Rx "
                                      "results from. CESCMeasHandler::Rx_Offsets_From_Reference_FComp_Sweep");
    }
}

} // namespace detail_RxFromRefFCompTest
} // namespace
