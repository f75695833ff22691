// The self-calibration result sections of an RZC sweep: the emulated phone
// answers DATA segments with Rx trigger, IP2, FD Rx RSB and XO results; the
// library's walk lays them out as the phone's result records.
#include <gtest/gtest.h>

#include <cstring>

#include "../diag/FamilyFixture.h"
#include "phone_emulator/RzcResultSections.h"
#include "phone_emulator/SweepEngine.h"
#include "phonelib/diag/DataLogFileHandler.h"
#include "phonelib/ftm/CalSeqSegment.h"
#include "phonelib/ftm/DataOpcodeResults.h"
#include "phonelib/ftm/DlixFtmApi.h"
#include "phonelib/ftm/RfCalResults.h"
#include "phonelib/ftm/RzcResultBlocks.h"
#include "phonelib/ftm/RzcSegmentPacker.h"
#include "phonelib/ftm/SweepStreamReader.h"

namespace {

using Bytes = std::vector<uint8_t>;

template <typename T>
T At(const std::vector<uint8_t>& block, size_t offset)
{
    T v{};
    EXPECT_LE(offset + sizeof(T), block.size());
    if (offset + sizeof(T) <= block.size())
        std::memcpy(&v, block.data() + offset, sizeof(T));
    return v;
}

emu::Ip2Band Ip2Fixture()
{
    emu::Ip2Band b;
    b.band = 3;
    b.subBand = 1;
    b.nvId = 28123;
    b.nvWriteTimeUs = 4567;
    emu::Ip2Path p;
    p.rfmDevice = 2;
    p.signalPath = 0x10203;
    p.antennaPath = 7;
    p.status = 1;
    p.errorMask = 0x8000000000000001ull;
    p.bandwidths = {{3, 0, 100, 200, 45}, {5, 9, 101, 201, -12}};
    b.paths = {p};
    return b;
}

std::vector<emu::FdRsbPath> FdRsbFixture()
{
    emu::FdRsbPath p;
    p.technology = 10;
    p.band = 41;
    p.subBand = 2;
    p.rfmDevice = 4;
    p.signalPath = 0xA0B0C;
    p.antennaPath = 3;
    p.value = 77;
    p.bandwidths = {{7, 0x55, {{-1500000, 11, -12, 250, 420}, {2500000, 21, 22, 260, 430}}}};
    return {p};
}

emu::XoResult XoFixture()
{
    emu::XoResult x;
    x.technology = 1;
    x.band = 8;
    x.subBand = 0;
    x.rfmDevice = 5;
    x.signalPath = 0x1234;
    x.antennaPath = 6;
    x.pllId = 9;
    x.channel = 10700;
    x.state = 0x0101;
    x.c3 = -3;
    x.c2 = 2;
    x.c1 = -1;
    x.c0 = 100000;
    x.thermistor = 3210;
    x.ftQuality = 4;
    x.postDcTrim = 30;
    x.dutyCycleAdjust = 17;
    x.tempStart = 87041;
    x.tempEnd = 40960;
    x.status = 26;
    return x;
}

class RzcResultSectionsTest : public family::PhoneFixture {
protected:
    // count DATA segments, each with its response and results object.
    static std::vector<CalSeqSegment> DataSegments(size_t count)
    {
        std::vector<CalSeqSegment> segments(count);
        for (CalSeqSegment& s : segments) {
            CalSeqSegment_Init(&s);
            s.Set<uint16_t>(CalSeq::kInterval, 5000);
            s.dataRequest = std::make_unique<ftm_seq_cal_data_opcode_req>();
            s.dataRequest->isDataRequest = 1;
            s.dataRequest->action4096 = 1;
            s.dataResponse = std::make_unique<ftm_seq_cal_data_opcode_res>();
            s.rfCalResults = std::make_shared<RfCalResults>();
            s.bytes[CalSeq::kResultsFlag] = 1;
            GenerateRzcOpcode(&s);
        }
        return segments;
    }
    static emu::SegmentFilter Only(unsigned index)
    {
        return [index](const emu::SweepEngine::Segment&, unsigned i) { return i == index; };
    }
    emu::SweepEngine engine{model};
};

TEST_F(RzcResultSectionsTest, EachSectionLandsInItsRecordLayout)
{
    const emu::RxTriggerEntry trigger{1, -120, 150, 12};
    engine.SetResultSections({
        emu::RxTriggerSection([&] { return std::vector<emu::RxTriggerEntry>{trigger, {0, 5, 6, 7}}; }, Only(0)),
        emu::Ip2Section(Ip2Fixture, Only(1)),
        emu::FdRsbSection(FdRsbFixture, Only(2)),
        emu::XoSection(XoFixture, Only(3)),
    });
    std::vector<CalSeqSegment> segments = DataSegments(5);
    ASSERT_EQ(DLIX_FTM_CFG_AND_EXEC_RZC_SWEEP_V2(handle, segments.data(), 5, 0, 1, 1), 1) << LogText();
    ASSERT_EQ(DLIX_FTM_GET_RZC_SWEEP_RESULTS_V2(handle, segments.data(), 5, nullptr, nullptr, 1, 1000, 10), 1) << LogText();

    const RfCalResults& r0 = *segments[0].rfCalResults;
    ASSERT_EQ(r0.rxTrigger.size(), 4337u);
    EXPECT_EQ(At<uint16_t>(r0.rxTrigger, 0), 2);
    EXPECT_EQ(At<uint32_t>(r0.rxTrigger, 2), 0u);  // entry type
    EXPECT_EQ(r0.rxTrigger[6], 1);
    EXPECT_EQ(At<int32_t>(r0.rxTrigger, 7), -120);
    EXPECT_EQ(At<int32_t>(r0.rxTrigger, 11), 150);
    EXPECT_EQ(At<uint32_t>(r0.rxTrigger, 15), 12u);
    EXPECT_EQ(At<int32_t>(r0.rxTrigger, 2 + 17 + 5), 5);
    EXPECT_TRUE(r0.ip2Band.empty() && r0.fdRxRsbBlock.empty() && r0.xoRecord.empty());

    const std::vector<uint8_t>& ip2 = segments[1].rfCalResults->ip2Band;
    ASSERT_EQ(ip2.size(), 19211u);
    EXPECT_EQ(At<uint16_t>(ip2, 0), 3);
    EXPECT_EQ(ip2[2], 1);
    EXPECT_EQ(ip2[3], 1);  // a failed path fails the band
    EXPECT_EQ(At<uint16_t>(ip2, 4), 28123);
    EXPECT_EQ(At<uint32_t>(ip2, 6), 4567u);
    EXPECT_EQ(ip2[10], 1);
    EXPECT_EQ(At<uint16_t>(ip2, 11), 2);
    EXPECT_EQ(At<uint32_t>(ip2, 13), 0x10203u);
    EXPECT_EQ(At<uint16_t>(ip2, 17), 7);
    EXPECT_EQ(At<uint64_t>(ip2, 21), 0x8000000000000001ull);
    EXPECT_EQ(ip2[29], 1);
    EXPECT_EQ(ip2[30], 2);
    const size_t row = 11 + 20 + 13;  // second bandwidth
    EXPECT_EQ(At<uint16_t>(ip2, row), 9);
    EXPECT_EQ(ip2[row + 2], 5);
    EXPECT_EQ(At<uint16_t>(ip2, row + 3), 101);
    EXPECT_EQ(At<uint16_t>(ip2, row + 5), 201);
    EXPECT_EQ(At<int16_t>(ip2, row + 7), -12);
    EXPECT_TRUE(segments[1].rfCalResults->rxTrigger.empty());

    const std::vector<uint8_t>& rsb = segments[2].rfCalResults->fdRxRsbBlock;
    ASSERT_EQ(rsb.size(), 20981u);
    EXPECT_EQ(rsb[0], 1);
    EXPECT_EQ(At<uint16_t>(rsb, 1), 4);
    EXPECT_EQ(At<uint32_t>(rsb, 3), 0xA0B0Cu);
    EXPECT_EQ(At<uint16_t>(rsb, 7), 3);
    EXPECT_EQ(rsb[21], 10);
    EXPECT_EQ(rsb[22], 2);
    EXPECT_EQ(At<uint16_t>(rsb, 23), 41);
    EXPECT_EQ(At<uint32_t>(rsb, 25), 77u);
    EXPECT_EQ(rsb[29], 1);
    const size_t entry = 30;
    EXPECT_EQ(rsb[entry], 7);
    EXPECT_EQ(At<uint16_t>(rsb, entry + 1), 0x55);
    EXPECT_EQ(rsb[entry + 3], 2);
    EXPECT_EQ(At<int32_t>(rsb, entry + 4), -1500000);
    EXPECT_EQ(At<int32_t>(rsb, entry + 8), 2500000);
    EXPECT_EQ(At<int32_t>(rsb, entry + 28), 11);
    EXPECT_EQ(At<int32_t>(rsb, entry + 56), 22);
    EXPECT_EQ(At<int16_t>(rsb, entry + 78), 250);
    EXPECT_EQ(At<int16_t>(rsb, entry + 80), 260);
    EXPECT_EQ(At<int16_t>(rsb, entry + 90), 420);
    EXPECT_EQ(At<int16_t>(rsb, entry + 92), 430);

    const std::vector<uint8_t>& xo = segments[3].rfCalResults->xoRecord;
    ASSERT_EQ(xo.size(), 168u);
    EXPECT_EQ(At<uint16_t>(xo, 0), 5);
    EXPECT_EQ(At<uint32_t>(xo, 2), 0x1234u);
    EXPECT_EQ(At<uint16_t>(xo, 6), 6);
    EXPECT_EQ(At<uint16_t>(xo, 8), 9);
    EXPECT_EQ(xo[18], 1);
    EXPECT_EQ(xo[19], 0);
    EXPECT_EQ(At<uint16_t>(xo, 20), 8);
    EXPECT_EQ(At<int32_t>(xo, 22), 10700);
    EXPECT_EQ(At<uint16_t>(xo, 26), 0x0101);
    EXPECT_EQ(At<int32_t>(xo, 58), -3);
    EXPECT_EQ(At<int32_t>(xo, 62), 2);
    EXPECT_EQ(At<int32_t>(xo, 66), -1);
    EXPECT_EQ(At<int32_t>(xo, 70), 100000);
    EXPECT_EQ(At<int32_t>(xo, 78), 3210);
    EXPECT_EQ(xo[86], 4);
    EXPECT_EQ(xo[89], 30);
    EXPECT_EQ(xo[90], 17);
    EXPECT_EQ(At<int32_t>(xo, 116), 87041);
    EXPECT_EQ(At<int32_t>(xo, 128), 40960);
    EXPECT_EQ(At<int32_t>(xo, 164), 26);

    const RfCalResults& r4 = *segments[4].rfCalResults;
    EXPECT_TRUE(r4.rxTrigger.empty() && r4.ip2Band.empty() && r4.fdRxRsbBlock.empty() && r4.xoRecord.empty());
}

// Walks one data-opcode result list into a fresh object.
RfCalResults WalkList(const Bytes& list)
{
    RfCalResults r;
    DataLogFileHandler log;
    SweepStreamReader rd(list.data(), list.size());
    std::vector<uint32_t> ids;
    ParseDataOpcodeResults(log, r, 0, rd, ids);
    EXPECT_EQ(rd.Remaining(), 0u);
    return r;
}

Bytes List(std::initializer_list<Bytes> results)
{
    Bytes list{static_cast<uint8_t>(results.size())};
    for (const Bytes& r : results)
        list.insert(list.end(), r.begin(), r.end());
    return list;
}

TEST(RzcResultBlocks, CountsBeyondTheRoomOfABlockAreCut)
{
    const std::vector<emu::RxTriggerEntry> many(300, emu::RxTriggerEntry{1, 1, 2, 3});
    EXPECT_EQ(At<uint16_t>(WalkList(List({emu::RxTriggerResult(many)})).rxTrigger, 0), 255);

    emu::Ip2Band band = Ip2Fixture();
    band.paths.resize(130, band.paths[0]);
    band.paths[0].bandwidths.resize(12, band.paths[0].bandwidths[0]);
    const RfCalResults ip2 = WalkList(List({emu::Ip2BandResult(band)}));
    ASSERT_EQ(ip2.ip2Band.size(), 19211u);
    EXPECT_EQ(ip2.ip2Band[10], 128);
    EXPECT_EQ(ip2.ip2Band[11 + 19], 10);

    std::vector<emu::FdRsbPath> paths(22, FdRsbFixture()[0]);
    paths[0].bandwidths.resize(11, paths[0].bandwidths[0]);
    paths[0].bandwidths[0].offsets.resize(7, paths[0].bandwidths[0].offsets[0]);
    const RfCalResults rsb = WalkList(List({emu::FdRsbResult(paths)}));
    ASSERT_EQ(rsb.fdRxRsbBlock.size(), 20981u);
    EXPECT_EQ(rsb.fdRxRsbBlock[0], 20);
    EXPECT_EQ(rsb.fdRxRsbBlock[29], 10);
    EXPECT_EQ(rsb.fdRxRsbBlock[30 + 3], 6);
}

TEST(RzcResultBlocks, EmptyAndMissingSections)
{
    // An Rx trigger result without entries still gives a block, of count 0.
    const RfCalResults none = WalkList(List({emu::RxTriggerResult({})}));
    ASSERT_EQ(none.rxTrigger.size(), 4337u);
    EXPECT_EQ(At<uint16_t>(none.rxTrigger, 0), 0);
    // XO results without their path information give no record.
    Bytes noPath = emu::XoCalResult(XoFixture());
    const size_t pathItem = 5 + 4 + 14;
    noPath.erase(noPath.begin() + 5, noPath.begin() + static_cast<long>(pathItem));
    noPath[3] = 1;  // one item left
    noPath[1] = static_cast<uint8_t>(noPath.size());
    noPath[2] = static_cast<uint8_t>(noPath.size() >> 8);
    EXPECT_TRUE(WalkList(List({noPath})).xoRecord.empty());
    // A list cut inside a section raises the short-stream error.
    Bytes cut = List({emu::Ip2BandResult(Ip2Fixture())});
    cut.resize(cut.size() - 3);
    RfCalResults r;
    DataLogFileHandler log;
    SweepStreamReader rd(cut.data(), cut.size());
    std::vector<uint32_t> ids;
    EXPECT_THROW(ParseDataOpcodeResults(log, r, 0, rd, ids), SweepStreamShortError);
}

emu::RxGainResult RxGainFixture()
{
    emu::RxGainPath p;
    p.technology = 10;
    p.band = 66;
    p.subBand = 2;
    p.nvContainer = 4;
    p.rfmDevice = 3;
    p.signalPath = 0x10005;
    p.antennaPath = 1;
    p.pllId = 6;
    p.channels = {132072, 132322, 132572};
    p.offsets = {{0, {20, 30, 40}}, {2, {-5, -6, -7}}, {11, {100, 101, 102}}};
    emu::RxGainResult r;
    r.paths = {p};
    r.nvWritten = true;
    r.nvItemId = 28800;
    r.nvWriteTimeUs = 1500;
    return r;
}

TEST(RzcResultBlocks, RxGainPathsLandInTheirEntryLayoutWithTheNvOutcome)
{
    emu::RxGainResult rx = RxGainFixture();
    rx.paths.push_back(rx.paths[0]);
    rx.paths[1].signalPath = 7;
    const RfCalResults r = WalkList(List({emu::RxGainResultBytes(rx)}));
    const RxGainResultSection& s = r.rxGain;
    ASSERT_EQ(s.entries.size(), 2u);
    EXPECT_EQ(s.resultFlags & 0x2u, 0x2u);
    EXPECT_EQ(s.nvFlags, 0x2);
    EXPECT_EQ(s.nvItemId, 28800);
    EXPECT_EQ(s.nvWriteTimeUs, 1500);
    const std::vector<uint8_t> e(s.entries[0].begin(), s.entries[0].end());
    EXPECT_EQ(e[2], 2);
    EXPECT_EQ(At<uint16_t>(e, 3), 66);
    EXPECT_EQ(e[5], 4);
    EXPECT_EQ(At<uint16_t>(e, 6), 3);
    EXPECT_EQ(At<uint32_t>(e, 8), 0x10005u);
    EXPECT_EQ(At<uint16_t>(e, 12), 1);
    EXPECT_EQ(At<uint16_t>(e, 14), 6);
    EXPECT_EQ(At<uint16_t>(e, 16), 0x805);
    EXPECT_EQ(e[30], 3);
    EXPECT_EQ(At<int32_t>(e, 35 + 4 * 2), 132572);
    const struct {
        int state;
        size_t channel;
        int16_t offset;
    } offsets[] = {{0, 0, 20}, {0, 2, 40}, {2, 1, -6}, {11, 2, 102}, {1, 0, 0}};
    for (const auto& o : offsets)
        EXPECT_EQ(At<int16_t>(e, 99 + 32 * static_cast<size_t>(o.state) + 2 * o.channel), o.offset) << o.state;
    EXPECT_EQ(At<uint32_t>(std::vector<uint8_t>(s.entries[1].begin(), s.entries[1].end()), 8), 7u);
}

TEST(RzcResultBlocks, RxGainWithoutNvWriteOrBeyondItsChannelRoom)
{
    emu::RxGainResult rx = RxGainFixture();
    rx.nvWritten = false;
    rx.paths[0].channels.resize(17, 132072);
    rx.paths[0].offsets = {{1, std::vector<int16_t>(17, 9)}};
    const RfCalResults r = WalkList(List({emu::RxGainResultBytes(rx)}));
    ASSERT_EQ(r.rxGain.entries.size(), 1u);
    EXPECT_EQ(r.rxGain.nvFlags, 0);
    EXPECT_EQ(r.rxGain.nvItemId, 0);
    const std::vector<uint8_t> e(r.rxGain.entries[0].begin(), r.rxGain.entries[0].end());
    EXPECT_EQ(e[30], 16);  // cut to the entry's room
    EXPECT_EQ(At<int16_t>(e, 99 + 32 + 2 * 15), 9);
    EXPECT_EQ(At<int16_t>(e, 99 + 64), 0);  // nothing spills into the next LNA row

    // Other results, or a gain-table result without paths, give no section.
    EXPECT_TRUE(WalkList(List({emu::XoCalResult(XoFixture())})).rxGain.entries.empty());
    const RfCalResults none = WalkList(List({emu::RxGainResultBytes({})}));
    EXPECT_TRUE(none.rxGain.entries.empty());
    EXPECT_EQ(none.rxGain.resultFlags, 0u);
}

emu::TxLinearizerResult TxFixture()
{
    emu::TxPathResult p;
    p.rfmDevice = 3;
    p.antennaPath = 2;
    p.pllId = 9;
    p.kind = 2;
    p.signalPath = 0x10007;
    p.ndrState = 5;
    p.status = 1;
    p.thermistor = 2345;
    p.tables = {{9612, 1, 3, {{80, 205, 3300, 20, 4, 7, 1}, {70, 155, 3200, 21, 5, 8, 2}}}, {9750, 0, 28, {{60, 100, 3000, 22}}}};
    p.fcomp[1] = {{6, {5, -12}}, {2, {1, 2}}};
    emu::TxLinearizerResult tx;
    tx.paths = {p, p};
    tx.paths[1].signalPath = 8;
    tx.nvRequested = true;
    tx.nvId = 24567;
    return tx;
}

TEST(RzcResultBlocks, TxLinearizerAndXptResultsLandInTheTxRecordLayout)
{
    const Bytes list = List({emu::TxLinearizerResultBytes(TxFixture()),
                             emu::XptResultBytes({{1, 2, {231, -5}, {{3, {9, 8, 7}}, {4, {6}}}, -125}})});
    auto r = std::make_unique<RfCalResults>();
    r->txItems[0].offsetCount = 2;
    r->txItems[1].offsetCount = 2;
    std::vector<uint8_t> room(16);
    r->xptDebug[1][2].buffers[0].buffer = room.data();
    r->xptDebug[1][2].buffers[0].capacity = 16;  // the second entry has no room: no data
    DataLogFileHandler log;
    SweepStreamReader rd(list.data(), list.size());
    std::vector<uint32_t> ids;
    ParseDataOpcodeResults(log, *r, 0, rd, ids);

    const std::vector<uint8_t>& t = r->txResultRecord;
    ASSERT_EQ(t.size(), 8u + 18110085u + 9u * 3170u);
    EXPECT_EQ(At<uint32_t>(t, 0), 1u);
    EXPECT_EQ(At<uint32_t>(t, 4), 1u);  // NV write requested
    const size_t body = 8;
    EXPECT_EQ(At<uint16_t>(t, body + 4), 24567);
    EXPECT_EQ(t[body + 8], 2);
    const size_t sec = body + 9;
    EXPECT_EQ(t[sec], 2);
    EXPECT_EQ(At<uint16_t>(t, sec + 2), 3);
    EXPECT_EQ(At<uint16_t>(t, sec + 4), 2);
    EXPECT_EQ(At<uint32_t>(t, sec + 6), 0x10007u);
    EXPECT_EQ(At<uint16_t>(t, sec + 10), 9);
    EXPECT_EQ(At<uint16_t>(t, sec + 12), 5);
    EXPECT_EQ(t[sec + 14], 1);
    EXPECT_EQ(At<uint32_t>(t, sec + 26), 9612u);
    EXPECT_EQ(At<uint32_t>(t, sec + 30), 9750u);
    EXPECT_EQ(t[sec + 90], 2);
    EXPECT_EQ(t[sec + 91], 0x3);
    EXPECT_EQ(At<uint16_t>(t, sec + 92), 2345);
    EXPECT_EQ(At<uint32_t>(t, sec + 9055038 + 6), 8u);  // the second section's signal path

    // PA 1, group 3, channel index 0: channel, step count, rows of 13 bytes.
    const size_t entry = sec + 94 + 1 * 1131868 + (3 * 16 + 0) * 2439;
    EXPECT_EQ(At<uint32_t>(t, entry + 11), 9612u);
    const size_t first = entry + 19;
    EXPECT_EQ(t[first], 2);
    const struct {
        size_t row;
        uint16_t rgi;
        int16_t power;
        uint16_t bias, icq, dpd;
    } rows[] = {{0, 80, 205, 3300, 20, 4}, {1, 70, 155, 3200, 21, 5}};
    for (const auto& row : rows) {
        const size_t at = first + 7 + 13 * row.row;
        EXPECT_EQ(At<uint16_t>(t, at), row.rgi);
        EXPECT_EQ(At<int16_t>(t, at + 2), row.power);
        EXPECT_EQ(At<uint16_t>(t, at + 4), row.bias);
        EXPECT_EQ(At<uint16_t>(t, at + 6), row.icq);
        EXPECT_EQ(At<uint16_t>(t, at + 8), row.dpd);
    }
    // PA 0, group 28, channel index 1.
    EXPECT_EQ(t[sec + 94 + (28 * 16 + 1) * 2439 + 19], 1);
    // PA 1's trailer: the two frequency-compensation rows in index order.
    const size_t trailer = sec + 94 + 1131868 + 29 * 16 * 2439;
    EXPECT_EQ(t[trailer + 11], 2);
    EXPECT_EQ(At<uint16_t>(t, trailer + 12 + 2), 2);
    EXPECT_EQ(At<uint16_t>(t, trailer + 32 + 2), 6);
    EXPECT_EQ(static_cast<int8_t>(t[trailer + 32 + 5]), -12);

    // DPD index 1, slot 2: the fifth XPT block.
    const size_t xpt = 8 + 18110085 + (3 * 1 + 2) * 3170;
    EXPECT_EQ(t[xpt], 1);
    EXPECT_EQ(At<uint32_t>(t, xpt + 1), (1u << 1) | (1u << 4) | (1u << 11));
    EXPECT_EQ(t[xpt + 5], 2);
    EXPECT_EQ(At<int16_t>(t, xpt + 6), 231);
    EXPECT_EQ(At<int16_t>(t, xpt + 8), -5);
    EXPECT_EQ(t[xpt + 138], 2);
    EXPECT_EQ(At<uint32_t>(t, xpt + 139), 1u);  // the first entry of txDpdData
    EXPECT_EQ(At<uint16_t>(t, xpt + 143), 3);
    EXPECT_EQ(At<uint32_t>(t, xpt + 148), 0u);  // no data
    EXPECT_EQ(At<int32_t>(t, xpt + 1691), -125);
    EXPECT_EQ(r->txDpdData, (std::vector<std::vector<uint8_t>>{{9, 8, 7}}));
    for (size_t b : {0u, 1u, 2u, 3u, 4u, 6u, 7u, 8u})
        EXPECT_EQ(t[8 + 18110085 + b * 3170], 0) << b;
}

TEST(RzcResultBlocks, NoTxRecordWithoutTxOrXptResults)
{
    const RfCalResults r = WalkList(List({emu::RxGainResultBytes(RxGainFixture())}));
    EXPECT_TRUE(r.txResultRecord.empty());
    EXPECT_TRUE(r.txDpdData.empty());
    // Without an NV write the second flag word and NV ID stay 0.
    emu::TxLinearizerResult tx = TxFixture();
    tx.nvRequested = false;
    auto noNv = std::make_unique<RfCalResults>();
    const Bytes list = List({emu::TxLinearizerResultBytes(tx)});
    DataLogFileHandler log;
    SweepStreamReader rd(list.data(), list.size());
    std::vector<uint32_t> ids;
    ParseDataOpcodeResults(log, *noNv, 0, rd, ids);
    ASSERT_FALSE(noNv->txResultRecord.empty());
    EXPECT_EQ(At<uint32_t>(noNv->txResultRecord, 4), 0u);
    EXPECT_EQ(At<uint16_t>(noNv->txResultRecord, 12), 0);
}

} // namespace

emu::FbrxGainPath FbrxFixture()
{
    emu::FbrxGainPath p;
    p.technology = 10;
    p.band = 2;
    p.nvContainer = 4;
    p.rfmDevice = 3;
    p.signalPath = 0x10005;
    p.antennaPath = 1;
    p.thermistor = 1234;
    p.dcPresent = true;
    emu::FbrxGainStateEntry a;
    a.gainState = 2;
    a.lse = 70000;
    a.expectedPathGain10 = -125;
    a.nominalTxPower10 = 201;
    a.ilpcgd = 11;
    a.ilpcg = 12;
    a.measuredGain = 16384;
    a.referenceTxPower10 = -35;
    a.digitalScale = 5;
    a.corrIndex = 6;
    a.dcI = -300;
    a.dcQ = 400;
    emu::FbrxGainStateEntry b = a;
    b.gainState = 0;
    b.dcI = 1;
    b.dcQ = -2;
    p.modes = {{3, {{1930000, {a, b}}, {1990000, {b}}}}, {1, {{1930000, {a}}}}};
    return p;
}

// FBRx gain results: one path block per path, the modes, channels and gain
// states in their nested layout; the DC values of the second table are
// matched by mode, channel and gain state, and a path without them has its
// DC flag clear and no DC values.
TEST(RzcResultBlocks, FbrxGainPathsLandInTheirBlockLayoutWithTheirDcValues)
{
    std::vector<emu::FbrxGainPath> paths{FbrxFixture(), FbrxFixture()};
    paths[1].signalPath = 7;
    paths[1].dcPresent = false;
    const RfCalResults r = WalkList(List({emu::FbrxGainResultBytes(paths)}));
    const FbrxGainResultSection& s = r.fbrxGain;
    EXPECT_EQ(s.resultFlags, 0x4u);
    ASSERT_EQ(s.bytes.size(), 7u + 2 * 7368u);
    EXPECT_EQ(s.bytes[6], 2);
    const std::vector<uint8_t> p(s.bytes.begin() + 7, s.bytes.begin() + 7 + 7368);
    EXPECT_EQ(At<uint32_t>(p, 0), 0x10005u);
    EXPECT_EQ(At<uint16_t>(p, 16), 3);
    EXPECT_EQ(At<uint16_t>(p, 18), 1);
    EXPECT_EQ(At<uint16_t>(p, 22), 1234);
    EXPECT_EQ(p[28], 4);
    EXPECT_EQ(p[30], 2);
    EXPECT_EQ(p[31], 1);
    const size_t mode3 = 32, mode1 = 32 + 1834;
    EXPECT_EQ(p[mode3], 3);
    EXPECT_EQ(p[mode3 + 1], 2);
    EXPECT_EQ(p[mode1], 1);
    EXPECT_EQ(p[mode1 + 1], 1);
    const size_t first = mode3 + 2, second = first + 229;
    EXPECT_EQ(At<uint32_t>(p, first), 1930000u);
    EXPECT_EQ(p[first + 4], 2);
    EXPECT_EQ(At<uint32_t>(p, second), 1990000u);
    EXPECT_EQ(p[second + 4], 1);
    const size_t e = first + 5;  // gain state 2 of the first channel
    EXPECT_EQ(At<uint32_t>(p, e), 70000u);
    EXPECT_EQ(At<int32_t>(p, e + 4), -125);
    EXPECT_EQ(At<int32_t>(p, e + 8), 201);
    EXPECT_EQ(At<uint16_t>(p, e + 12), 11);
    EXPECT_EQ(At<uint16_t>(p, e + 14), 12);
    EXPECT_EQ(At<uint16_t>(p, e + 16), 16384);
    EXPECT_EQ(At<int16_t>(p, e + 18), -35);
    EXPECT_EQ(p[e + 20], 5);
    EXPECT_EQ(p[e + 21], 6);
    EXPECT_EQ(p[e + 23], 2);
    EXPECT_EQ(At<int16_t>(p, e + 24), -300);
    EXPECT_EQ(At<int16_t>(p, e + 26), 400);
    EXPECT_EQ(p[e + 28 + 23], 0);  // gain state 0 next, with its own DC values
    EXPECT_EQ(At<int16_t>(p, e + 28 + 24), 1);
    EXPECT_EQ(At<int16_t>(p, e + 28 + 26), -2);
    EXPECT_EQ(At<int16_t>(p, mode1 + 2 + 5 + 24), -300);

    const std::vector<uint8_t> q(s.bytes.begin() + 7 + 7368, s.bytes.end());
    EXPECT_EQ(At<uint32_t>(q, 0), 7u);
    EXPECT_EQ(q[31], 0);
    EXPECT_EQ(At<uint16_t>(q, 32 + 2 + 5 + 16), 16384);
    EXPECT_EQ(At<int16_t>(q, 32 + 2 + 5 + 24), 0);
}

TEST(RzcResultBlocks, FbrxGainCountsBeyondTheirRoomAreCutAndOtherResultsGiveNoSection)
{
    emu::FbrxGainPath p = FbrxFixture();
    p.modes.resize(5, p.modes[0]);
    p.modes[0].channels.resize(9, p.modes[0].channels[0]);
    p.modes[0].channels[0].states.resize(9, p.modes[0].channels[0].states[0]);
    const RfCalResults r = WalkList(List({emu::FbrxGainResultBytes({p})}));
    ASSERT_EQ(r.fbrxGain.bytes.size(), 7u + 7368u);
    EXPECT_EQ(r.fbrxGain.bytes[7 + 30], 4);
    EXPECT_EQ(r.fbrxGain.bytes[7 + 32 + 1], 8);
    EXPECT_EQ(r.fbrxGain.bytes[7 + 32 + 2 + 4], 8);

    EXPECT_TRUE(WalkList(List({emu::XoCalResult(XoFixture())})).fbrxGain.bytes.empty());
    const RfCalResults none = WalkList(List({emu::FbrxGainResultBytes({})}));
    EXPECT_TRUE(none.fbrxGain.bytes.empty());
    EXPECT_EQ(none.fbrxGain.resultFlags, 0u);
}
