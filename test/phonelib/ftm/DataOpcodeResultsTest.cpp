// Data-opcode results of data result action 12: the result-list walk, XPT
// debug information and XPT calibration data, through the ESC walk on
// hand-made streams and through an RZC sweep against the emulated phone.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <sstream>

#include "../diag/FamilyFixture.h"
#include "DataOpcodeStreams.h"
#include "phone_emulator/SweepEngine.h"
#include "phonelib/diag/DataLogFileHandler.h"
#include "phonelib/diag/DiagWireHelpers.h"
#include "phonelib/ftm/CalSeqSegment.h"
#include "phonelib/ftm/CharacterizationResults.h"
#include "phonelib/ftm/DataOpcodeResults.h"
#include "phonelib/ftm/DlixFtmApi.h"
#include "phonelib/ftm/ESCSweepRecord.h"
#include "phonelib/ftm/EscSegmentPacker.h"
#include "phonelib/ftm/EscSweepStream.h"
#include "phonelib/ftm/RfCalResults.h"
#include "phonelib/ftm/RzcSegmentPacker.h"
#include "phonelib/ftm/SweepStreamReader.h"

namespace data_opcode_results_test {

using data_opcode_streams::Bytes;
using data_opcode_streams::Entry;
using data_opcode_streams::Log;
using data_opcode_streams::Result;
using data_opcode_streams::Walk;
using diagwire::Put16;
using diagwire::Put32;

TEST(DataOpcodeResults, ListWalkCountersAndUnknownTypes)
{
    ESCSweepRecord r;
    r.rfCalResults = std::make_shared<RfCalResults>();
    Log log;
    Bytes list{2};
    list.insert(list.end(), {20, 10, 0, 1, 2, 3, 4, 5, 6, 7});  // unknown type of size 10
    Bytes debug;
    Entry(debug, 9, {0x44, 0x33, 0x22, 0x11});
    const Bytes d = Result(3, 1, debug);
    list.insert(list.end(), d.begin(), d.end());
    Bytes counters;
    Put32(counters, 70000);
    Put32(counters, 5);
    ASSERT_TRUE(Walk(r, log, 1, counters, list));
    EXPECT_EQ(r.rfCalResults->counters[0], 70000u);
    EXPECT_EQ(r.rfCalResults->counters[1], 5u);
    EXPECT_TRUE(log.Has("Data Opcode: Unknown Result Type = 20, Size = 10, Ignored"));
    // Any other result version: two byte counters.
    ASSERT_TRUE(Walk(r, log, 0, {7, 8}, Bytes{0}));
    EXPECT_EQ(r.rfCalResults->counters[1], 8u);
}

TEST(DataOpcodeResults, XptDebugSlotsAndLimits)
{
    ESCSweepRecord r;
    r.rfCalResults = std::make_shared<RfCalResults>();
    uint8_t buffer[4] = {};
    r.rfCalResults->xptDebug[2][1].buffers[0] = {buffer, 4, 0, 0};
    Log log;
    Bytes e;
    Entry(e, 14, {2});      // DPD index 2
    Entry(e, 0, {1});       // slot 1
    Bytes values{70};       // 70 values, 64 kept, the rest read and dropped
    for (int i = 0; i < 70; ++i)
        Put16(values, static_cast<uint16_t>(-i));
    Entry(e, 1, values);
    Entry(e, 0, {3});       // no such slot: the selection stays
    Entry(e, 4, {2, 5, 3, 0, 'a', 'b', 'c', 6, 9, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9});  // the second does not fit
    Entry(e, 99, {1, 2, 3});
    Bytes t12{2};
    for (int i = 0; i < 6; ++i)
        Put16(t12, static_cast<uint16_t>(100 + i));
    t12.push_back(2);       // mask bit 1: two more lists
    for (int i = 0; i < 4; ++i)
        Put16(t12, static_cast<uint16_t>(200 + i));
    Entry(e, 12, t12);
    ASSERT_TRUE(Walk(r, log, 0, {0, 0}, [&] {
        Bytes l{1};
        const Bytes res = Result(3, 7, e);
        l.insert(l.end(), res.begin(), res.end());
        return l;
    }()));
    const XptDebugSlot& s = r.rfCalResults->xptDebug[2][1];
    EXPECT_EQ(s.present, 1);
    EXPECT_EQ(s.valueCount, 64);
    EXPECT_EQ(s.values[63], -63);
    EXPECT_EQ(s.receivedTypes, (1u << 1) | (1u << 4) | (1u << 12));
    EXPECT_EQ(s.buffers[0].length, 3);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(buffer), 3), "abc");
    EXPECT_EQ(s.bufferCount, 2);
    EXPECT_EQ(s.tables[2][1], 105);
    EXPECT_EQ(s.maskedTables[3][1], 201);
    EXPECT_EQ(s.maskedTables[4][1], 203);
    EXPECT_EQ(r.rfCalResults->xptDebug[0][1].present, 0);
    EXPECT_TRUE(log.Has("Ignore data type"));
    EXPECT_TRUE(log.Has("Unknown Data Type = 99, Size = 3, Ignored"));
}

TEST(DataOpcodeResults, XptCalibrationItemsAndAutoPinLimits)
{
    ESCSweepRecord r;
    r.rfCalResults = std::make_shared<RfCalResults>();
    Log log;
    Bytes e;
    Entry(e, 0, Bytes(23, 1));
    Entry(e, 3, {1, 9, 0x34, 0x12});  // before type 2: a new list object
    Entry(e, 19, {1, 0, 2, 0});       // no capture list yet: skipped
    for (int p = 0; p < 13; ++p)
        Entry(e, 14, {static_cast<uint8_t>(p), 0});
    Bytes pins{13};
    for (int i = 0; i < 13; ++i)
        Put16(pins, 1);
    Entry(e, 15, pins);               // more than 12 large-signal points: stored empty
    Entry(e, 17, {2, 5, 0, 6, 0});
    Bytes cap;
    Put16(cap, 1);
    cap.insert(cap.end(), {7, 8, 0});
    for (int i = 0; i < 10; ++i)
        Put16(cap, static_cast<uint16_t>(i));
    cap.push_back(9);
    Entry(e, 5, cap);
    Entry(e, 19, {1, 0, 2, 0});
    Entry(e, 0, Bytes(23, 2));        // the next item
    Entry(e, 25, {0xCD, 0xAB});
    Bytes body;
    Put16(body, 0);                   // a zero word: the item count follows
    Put16(body, 22);
    body.insert(body.end(), e.begin(), e.end());
    Bytes list{1, 11};
    Put16(list, static_cast<uint16_t>(3 + body.size()));
    list.insert(list.end(), body.begin(), body.end());
    ASSERT_TRUE(Walk(r, log, 0, {0, 0}, list));
    const XptCalItem& a = r.rfCalResults->xptCal[0];
    EXPECT_EQ(a.present, 1);
    EXPECT_EQ(a.marker, -1);
    ASSERT_TRUE(a.rgiBias);
    EXPECT_EQ(a.rgiBias->secondCount, 1);
    EXPECT_EQ(a.rgiBias->secondValues[0], 0x1234);
    EXPECT_EQ(a.dpdPointCount, 12);
    ASSERT_TRUE(a.dpdPoints[11]);
    EXPECT_EQ(a.dpdPoints[11]->value, 11);
    EXPECT_EQ(a.dpdPoints[11]->largeSignalCount[0], 0);
    EXPECT_EQ(a.dpdPoints[11]->pinLists, 1);
    EXPECT_EQ(a.dpdPoints[11]->pin[0][1], 6);
    ASSERT_TRUE(a.capture);
    EXPECT_EQ(a.capture->columns[9][0], 9);
    EXPECT_EQ(a.capture->trailing[1], 2);
    EXPECT_EQ(r.rfCalResults->xptCal[1].head[0], 2);
    EXPECT_EQ(r.rfCalResults->xptCal[1].value25, 0xABCD);
    EXPECT_TRUE(log.Has("Order incorrect for receiving Data Type = 3, Size = 4, Ignored"));
    EXPECT_TRUE(log.Has("Number of DPD points for Auto Pin exceeds Max. Num DPD points received = 12, Max = 12"));
    EXPECT_TRUE(log.Has("Number of Large Signal auto pin points for exceeds Max. Num DPD points received = 13, Max = 12"));
}

TEST(DataOpcodeResults, MissingObjectIsLoggedAndTheListParsedIntoScratch)
{
    ESCSweepRecord r;  // no results object: parsed and dropped
    Log log;
    Bytes list{2};
    Bytes g;
    Entry(g, 0, Bytes(24, 1));
    Entry(g, 2, {7, 0, 0, 0});  // value, no A values, no B entries: nothing after
    const Bytes gain = Result(1, 2, g);
    list.insert(list.end(), gain.begin(), gain.end());
    Bytes e;
    Entry(e, 9, {1, 0, 0, 0});
    const Bytes d = Result(3, 1, e);
    list.insert(list.end(), d.begin(), d.end());
    EXPECT_TRUE(Walk(r, log, 1, Bytes(8, 0), list));
    EXPECT_TRUE(log.Has("Memory not allocated for Data Result Action RETURN_RF_CAL_RESULTS_AND_COMMIT_NV"));
}

TEST(DataOpcodeResults, TxCalibrationTables)
{
    RfCalResults o;
    o.txItems[0].offsetCount = 2;
    std::vector<uint32_t> channels{777};  // from an earlier result of the fetch
    Bytes e;
    Entry(e, 4, {});  // before any item header: only the entry head is read
    // Version-1 header: four unused bytes, id, A, B, two unused, D, E, F.
    Entry(e, 0, {0, 0, 0, 0, 7, 1, 0, 2, 0, 0, 0, 3, 4, 0, 0, 0, 5, 0, 0, 0});
    Bytes lin;
    Put32(lin, 18300);
    Put32(lin, 5);
    lin.insert(lin.end(), {2, 3});  // PA state, waveform
    Put32(lin, 0x7F);
    lin.push_back(2);
    for (int r = 0; r < 2; ++r)
        lin.insert(lin.end(), {static_cast<uint8_t>(10 + r), 0, 1, 0, 2, 0, 0xF6, 0xFF, 4, 5, 0, 6, 0});
    Entry(e, 2, lin);
    Bytes other = lin;
    other[0] = 0x10;  // a second channel: the next slot
    other[13] = 2;
    Entry(e, 2, other);
    Bytes badWave = lin;
    badWave[9] = 29;
    Entry(e, 2, badWave);  // refused; the walk resumes at the next entry
    Entry(e, 3, {2, 9, 1, 0, 3, 0, 0xFF, 0x01});  // one entry at channel index 3, two offsets
    Bytes ept{2, 3, 1, 0x44, 2, 255, 4};  // PA state 2, waveform 3, slot 1, kind, two entries
    Put32(ept, 0x1234);
    ept.resize(ept.size() + 104, 0x22);
    Entry(e, 6, ept);
    Entry(e, 4, {0x5A});
    Entry(e, 1, {1, 0, 9, 0, 0, 0});
    Entry(e, 99, {1, 2});
    Entry(e, 13, Bytes(21, 0));  // version 2 header: the channel list starts afresh
    Bytes stream = e;
    Put16(stream, 0);  // an unused trailing word stays unread
    SweepStreamReader rd(stream.data(), stream.size());
    Log log;
    ParseTxCalResults(log.log, o, 0, rd, 11, channels);
    EXPECT_EQ(rd.Remaining(), 2u);
    EXPECT_TRUE(channels.empty());
    EXPECT_EQ(o.txItemCount, 2);
    const TxCalItem& item = o.txItems[0];
    EXPECT_EQ(item.version, 1);
    EXPECT_EQ(item.id, 7);
    EXPECT_EQ(item.b, 2);
    EXPECT_EQ(item.d, 3);
    EXPECT_EQ(item.f, 5u);
    EXPECT_EQ(item.status, 0x5A);
    EXPECT_EQ(item.eptKind, 0x44);
    EXPECT_EQ(item.paStateMask, 1u << 2);
    const TxPaStateBlock& block = item.paStates[2];
    EXPECT_EQ(block.waveformMask, 1u << 3);
    ASSERT_TRUE(block.tables[3][1]);
    const TxChannelTable& t = *block.tables[3][1];  // slot 1: 777 holds slot 0
    EXPECT_EQ(t.channel, 18300u);
    EXPECT_EQ(int{t.rows[1].rgi}, 11);  // packed rows: compared by value
    EXPECT_EQ(int{t.rows[1].power}, -10);
    EXPECT_EQ(int{t.rows[1].dpdIndex}, 6);
    EXPECT_EQ(t.dpdType, 4u);
    EXPECT_EQ(t.dpd[4][0], 0x34);
    EXPECT_EQ(t.dpd[4][107], 0x22);
    ASSERT_TRUE(block.tables[3][2]);
    EXPECT_EQ(block.tables[3][2]->rowCount, 2);
    EXPECT_EQ(int{block.fcomp[3].value}, 9);
    EXPECT_EQ(int{block.fcomp[3].offsets[0]}, -1);
    EXPECT_EQ(int{block.fcomp[3].offsets[1]}, 1);
    EXPECT_EQ(o.txScalar32, 9u);
    EXPECT_EQ(o.txScalar16, 1);
    EXPECT_EQ(o.txItems[1].version, 2);
    EXPECT_TRUE(log.Has("Error. Tx WFM: 29. It must be less than 29."));
    EXPECT_TRUE(log.Has("Unknown Data Type = 99, Size = 2, Ignored"));
}

TEST(DataOpcodeResults, FdRsbItemisedAndXoResults)
{
    ESCSweepRecord r;
    r.rfCalResults = std::make_shared<RfCalResults>();
    Log log;
    // FD RSB: results before any path information are skipped; then a path
    // and its results (an entry with both flag values).
    Bytes rsb;
    Entry(rsb, 2, {1, 2, 3, 4, 0});
    Entry(rsb, 0, Bytes(24, 0x31));
    Bytes results;
    Put32(results, 77);
    results.insert(results.end(), {1, 5, 6, 0, 3, 0, 1});
    for (uint32_t v : {10u, 11u, 12u})
        Put32(results, v);
    Put16(results, 0xAAAA);
    Put16(results, 0xBBBB);
    Entry(rsb, 2, results);
    // Type 9: two entries, the second of an unknown data type.
    Bytes nine;
    Put16(nine, 0);
    Put16(nine, 13);
    nine.push_back(4);
    for (uint32_t v : {1u, 2u, 3u})
        Put32(nine, v);
    Put16(nine, 5);
    Put16(nine, 2);
    nine.insert(nine.end(), {9, 9});
    // XO: results before the path are skipped; path, then results.
    Bytes xo;
    Entry(xo, 1, Bytes(143, 0));
    Entry(xo, 0, Bytes(14, 0x41));
    Bytes values(94, 0x50);
    for (uint32_t t = 0; t < 4; ++t)
        for (uint32_t v : {1u, 2u, 3u})
            Put32(values, 10 * t + v);
    values.push_back(0x60);
    Entry(xo, 1, values);
    Bytes list{3};
    const Bytes a = Result(4, 3, rsb), b = Result(9, 2, nine), c = Result(10, 3, xo);
    for (const Bytes* part : {&a, &b, &c})
        list.insert(list.end(), part->begin(), part->end());
    ASSERT_TRUE(Walk(r, log, 0, {0, 0}, list));
    const RfCalResults& o = *r.rfCalResults;
    ASSERT_EQ(o.fdRsb.size(), 1u);
    EXPECT_EQ(o.fdRsb[0].value, 77u);
    EXPECT_EQ(o.fdRsb[0].entries[0].points[0].values[2], 12u);
    EXPECT_EQ(o.fdRsb[0].entries[0].points[0].flag1Value, 0xBBBB);
    ASSERT_EQ(o.itemised9.size(), 1u);
    EXPECT_EQ(o.itemised9[0].values[2], 3u);
    EXPECT_EQ(o.xo.pathInfo[13], 0x41);
    uint32_t triple[3];
    std::memcpy(triple, o.xo.results.data() + 94, 12);
    EXPECT_EQ(triple[0], 3u);
    EXPECT_EQ(triple[2], 1u);
    EXPECT_EQ(o.xo.results[142], 0x60);
    EXPECT_TRUE(log.Has("fd_rxrsb_path info is missing"));
    EXPECT_TRUE(log.Has("xo_cal_path info is missing"));
}

TEST(DataOpcodeResults, ItemisedTypesSevenAndEight)
{
    ESCSweepRecord r;
    r.rfCalResults = std::make_shared<RfCalResults>();
    r.rfCalResults->itemised8 = std::make_shared<Itemised8Block>();
    Log log;
    Bytes seven;
    Entry(seven, 0, Bytes(26, 0x11));
    Entry(seven, 1, {2, 0, 7, 0, 0, 0});
    Bytes table{1};
    Put32(table, 5);
    Put32(table, 6);
    table.push_back(1);
    Put32(table, static_cast<uint32_t>(-3));
    Put32(table, 4);
    Entry(seven, 2, table);
    // A short header says 9 bytes and is read as 11.
    Put16(seven, 0);
    Put16(seven, 9);
    seven.insert(seven.end(), {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11});
    Bytes eight;
    Bytes head{0, 0x34, 0x12, 0x56, 1, 0, 2, 0, 0, 0, 3, 0, 4, 0, 5, 1};
    head.resize(24, 0);
    Entry(eight, 0, head);
    Entry(eight, 2, Bytes(13, 0x77));
    Entry(eight, 1, {1, 0, 2, 0, 0, 0});
    Bytes list{2};
    const Bytes a = Result(7, 4, seven), b = Result(8, 3, eight);
    list.insert(list.end(), a.begin(), a.end());
    list.insert(list.end(), b.begin(), b.end());
    ASSERT_TRUE(Walk(r, log, 0, {0, 0}, list));
    const RfCalResults& o = *r.rfCalResults;
    ASSERT_EQ(o.itemised7.size(), 2u);
    ASSERT_EQ(o.itemised7[0].rows.size(), 1u);
    EXPECT_EQ(o.itemised7[0].rows[0].pairs[0][0], -3);
    EXPECT_EQ(o.itemised7[1].shortHeader, 1);
    EXPECT_EQ(o.itemised7[1].header[10], 11);
    EXPECT_EQ(o.gainScalar32, 7u);
    EXPECT_EQ(o.gainScalar16, 2);
    const Itemised8Block& b8 = *o.itemised8;
    EXPECT_EQ(b8.headerValue, 0x1234);
    EXPECT_EQ(b8.headerByte, 0x56);
    EXPECT_EQ(b8.flag, 1);
    ASSERT_EQ(b8.entries.size(), 1u);
    EXPECT_EQ(b8.entries[0].rows.size(), 1u);
    EXPECT_EQ(b8.scalar32, 2u);
}

class RzcDataResultTest : public family::PhoneFixture {
protected:
    // One data segment (action 4096) asking for results.
    static std::vector<CalSeqSegment> DataSegment()
    {
        std::vector<CalSeqSegment> segments(1);
        CalSeqSegment& s = segments[0];
        CalSeqSegment_Init(&s);
        s.Set<uint16_t>(CalSeq::kInterval, 5000);
        s.dataRequest = std::make_unique<ftm_seq_cal_data_opcode_req>();
        s.dataRequest->isDataRequest = 1;
        s.dataRequest->action4096 = 1;
        s.bytes[CalSeq::kResultsFlag] = 1;
        GenerateRzcOpcode(&s);
        return segments;
    }
    emu::SweepEngine engine{model};
};

TEST_F(RzcDataResultTest, ActionTwelveNeedsItsObjectsAndFillsThem)
{
    std::vector<CalSeqSegment> segments = DataSegment();
    CalSeqSegment& s = segments[0];
    engine.SetDataResultAction(12);
    Bytes body;
    Put32(body, 3);
    Put32(body, 4);
    body.push_back(1);
    Bytes e;
    Entry(e, 0, {2});
    Entry(e, 11, {0x78, 0x56, 0x34, 0x12});
    const Bytes d = Result(3, 2, e);
    body.insert(body.end(), d.begin(), d.end());
    engine.SetDataResultBody(body);

    // Each fetch follows a sweep of its own.
    auto run = [&]() {
        EXPECT_EQ(DLIX_FTM_CFG_AND_EXEC_RZC_SWEEP_V2(handle, segments.data(), 1, 0, 1, 0), 1) << LogText();
        return DLIX_FTM_GET_RZC_SWEEP_RESULTS(handle, segments.data(), 1, nullptr, nullptr);
    };
    EXPECT_EQ(run(), 0);
    EXPECT_TRUE(Logged("ERROR: Memory not allocated for Data Opcode Result"));
    s.dataResponse = std::make_unique<ftm_seq_cal_data_opcode_res>();
    EXPECT_EQ(run(), 0);
    EXPECT_TRUE(Logged("Memory not allocated for Data Result Action RETURN_RF_CAL_RESULTS_AND_COMMIT_NV"));
    s.rfCalResults = std::make_shared<RfCalResults>();
    ASSERT_EQ(run(), 1) << LogText();
    EXPECT_EQ(s.rfCalResults->counters[1], 4u);
    EXPECT_EQ(s.rfCalResults->xptDebug[0][2].present, 1);
    EXPECT_EQ(s.rfCalResults->xptDebug[0][2].value11, 0x12345678u);
}

TEST_F(RzcDataResultTest, GainIdcAndCharacterizationResultsOverTheLink)
{
    std::vector<CalSeqSegment> segments = DataSegment();
    CalSeqSegment& s = segments[0];
    s.dataResponse = std::make_unique<ftm_seq_cal_data_opcode_res>();
    s.rfCalResults = std::make_shared<RfCalResults>();
    engine.SetDataResultAction(12);
    Bytes body;
    Put32(body, 1);
    Put32(body, 2);
    body.push_back(3);
    Bytes gain;
    Entry(gain, 0, Bytes(24, 0x44));
    Bytes table;
    Put16(table, 1);
    table.push_back(1);
    Put32(table, 2400);
    table.push_back(0);
    Put16(table, 0x001);
    Put16(table, 0);
    Put16(table, static_cast<uint16_t>(-12));
    Entry(gain, 2, table);
    Bytes idc;
    Entry(idc, 21, {1, 1, 9, 0, 0, 0, 0, 0, 0, 0, 0, 0});  // one item without sub-entries
    Bytes chars{1, 3};  // one Volterra entry with no data of its own
    Put16(chars, 2);
    Put16(chars, 0);
    for (const Bytes& r : {Result(14, 2, gain), Result(12, 1, idc), Result(5, 0, chars)})
        body.insert(body.end(), r.begin(), r.end());
    engine.SetDataResultBody(body);
    ASSERT_EQ(DLIX_FTM_CFG_AND_EXEC_RZC_SWEEP_V2(handle, segments.data(), 1, 0, 1, 0), 1) << LogText();
    ASSERT_EQ(DLIX_FTM_GET_RZC_SWEEP_RESULTS(handle, segments.data(), 1, nullptr, nullptr), 1) << LogText();
    const RfCalResults& o = *s.rfCalResults;
    ASSERT_EQ(o.gainTables.size(), 1u);
    EXPECT_EQ(o.gainTables[0].table.byFirst[0], (std::vector<int16_t>{-12}));
    ASSERT_EQ(o.idcResultCount, 1);
    EXPECT_EQ(o.idcResults[0].kind, 7);
    EXPECT_EQ(o.idcResults[0].items[0].a, 9);
    EXPECT_EQ(o.xptChar.volterraPresent, 0);  // an entry count of 0 sets nothing
}

TEST_F(RzcDataResultTest, FbrxNvGenerationAndCharacterizationIntoTheSegment)
{
    std::vector<CalSeqSegment> segments = DataSegment();
    CalSeqSegment& s = segments[0];
    s.dataRequest->subType2048 = 5;  // the request type
    s.dataResponse = std::make_unique<ftm_seq_cal_data_opcode_res>();
    auto run = [&]() {
        EXPECT_EQ(DLIX_FTM_CFG_AND_EXEC_RZC_SWEEP_V2(handle, segments.data(), 1, 0, 1, 0), 1) << LogText();
        return DLIX_FTM_GET_RZC_SWEEP_RESULTS(handle, segments.data(), 1, nullptr, nullptr);
    };
    engine.SetDataResultAction(11);
    Bytes nv{4};
    Put16(nv, 1);
    Put16(nv, 1);
    Put16(nv, 6);
    Put16(nv, 28001);
    Put32(nv, 1500);
    engine.SetDataResultBody(nv);
    ASSERT_EQ(run(), 1) << LogText();
    const ftm_seq_cal_data_opcode_res response = *s.dataResponse;  // packed fields, read by value
    EXPECT_EQ(int{response.status}, 4);
    EXPECT_EQ(int{response.nvId}, 28001);
    EXPECT_EQ(uint32_t{response.nvWriteTimeUs}, 1500u);
    EXPECT_TRUE(Logged("FBRx NV generation. Nvid: 28001, NV Writig Time: 1500 us."));

    engine.SetDataResultAction(17);
    Bytes chars{0, 1, 0, 0, 0, 0, 0};
    Put16(chars, 9);
    Put32(chars, 4);
    Put32(chars, 0xCAFE);
    engine.SetDataResultBody(chars);
    s.charResults = std::make_shared<CharacterizationResults>();
    ASSERT_EQ(run(), 1) << LogText();
    EXPECT_EQ(s.charResults->value9, 0xCAFEu);
    // The request is gone by the time the results arrive.
    ASSERT_EQ(DLIX_FTM_CFG_AND_EXEC_RZC_SWEEP_V2(handle, segments.data(), 1, 0, 1, 0), 1);
    s.dataRequest.reset();
    EXPECT_EQ(DLIX_FTM_GET_RZC_SWEEP_RESULTS(handle, segments.data(), 1, nullptr, nullptr), 0);
    EXPECT_TRUE(Logged("[Segment   0], ERROR: NULL ptr for request data"));
}

TEST_F(RzcDataResultTest, FbrxGainResultsListOfActionTwoThousandFortyEight)
{
    std::vector<CalSeqSegment> segments = DataSegment();
    CalSeqSegment& s = segments[0];
    s.dataRequest->action4096 = 0;
    s.dataRequest->action2048 = 1;
    s.dataRequest->subType2048 = 5;
    Bytes out;
    uint32_t expected = 0;
    std::string error;
    ASSERT_TRUE(PackRzcDataOpcode(*s.dataRequest, nullptr, {}, out, expected, error)) << error;
    EXPECT_EQ(Bytes(out.end() - 7, out.end()), (Bytes{0, 8, 0, 0, 5, 0, 0}));  // no list: two zero bytes

    s.fbrxGainPaths = std::make_unique<cal_sweep_fbrx_gain_paths_results>();
    uint8_t* b = s.fbrxGainPaths->bytes;
    std::memset(b, 0, FbrxGainPaths::kSize);
    b[FbrxGainPaths::kFormat] = 2;
    b[FbrxGainPaths::kBand] = 3;
    b[FbrxGainPaths::kPathCount] = 1;
    uint8_t* path = b + FbrxGainPaths::kPaths;
    path[FbrxGainPaths::Path::kNvContainer] = 9;
    path[FbrxGainPaths::Path::kDevice] = 1;
    path[FbrxGainPaths::Path::kGroupCount] = 1;
    uint8_t* group = path + FbrxGainPaths::Path::kGroups;
    group[FbrxGainPaths::Group::kKey] = 4;
    group[FbrxGainPaths::Group::kChannelCount] = 1;
    uint8_t* channel = group + FbrxGainPaths::Group::kChannels;
    channel[0] = 0x10;
    channel[FbrxGainPaths::Channel::kMeasCount] = 2;
    uint8_t* m = channel + FbrxGainPaths::Channel::kMeas;
    m[0] = 0xA0;   // uint32
    m[14] = 0xB1;  // uint16
    m[18] = 0xC2;  // gain
    m[20] = 0xD3;
    m[21] = 0xD4;
    m[23] = 0xD5;
    m[24] = 0xE6;  // extra pair
    out.clear();
    ASSERT_TRUE(PackRzcDataOpcode(*s.dataRequest, s.fbrxGainPaths.get(), {}, out, expected, error)) << error;
    Bytes list{0, 8, 0, 0, 5, 2, 3, 0, 0, 1, 9, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 1, 4, 1, 0x10, 0, 0, 0, 2,
               0xD3, 0xD4, 0xD5, 0xB1, 0, 0, 0, 0xC2, 0, 0xA0, 0, 0, 0, 0xE6, 0, 0, 0};
    list.insert(list.end(), 17, 0);  // the second measurement
    EXPECT_EQ(Bytes(out.end() - static_cast<long>(list.size()), out.end()), list);

    GenerateRzcOpcode(&s);
    ASSERT_EQ(DLIX_FTM_CFG_AND_EXEC_RZC_SWEEP_V2(handle, segments.data(), 1, 0, 1, 0), 1) << LogText();
    EXPECT_EQ(engine.Segments()[0].buildElements, (std::vector<std::pair<uint16_t, uint16_t>>{{1, 2}}));
}

TEST_F(RzcDataResultTest, TypedItemBlock)
{
    auto item = [](uint16_t type, std::initializer_list<uint8_t> fields) {
        DataOpcodeItem i{};
        i.bytes[0] = static_cast<uint8_t>(type);
        i.bytes[1] = static_cast<uint8_t>(type >> 8);
        size_t at = 2;
        for (uint8_t f : fields)
            i.bytes[at++] = f;
        return i;
    };
    // An NV tree write: tree id, then an NV id list and its follower.
    std::vector<DataOpcodeItem> items{item(3, {7}), item(8, {0, 2, 0x10, 0x27, 0x11, 0x27}), item(5, {}),
                                      item(12, {9, 9, 9, 9, 2, 0x84, 0x03, 0})};
    Bytes out;
    std::string error;
    ASSERT_TRUE(PackTypedItemBlock(items, out, error)) << error;
    EXPECT_EQ(out, (Bytes{4, 0, 3, 0, 1, 0, 7, 8, 0, 6, 0, 0, 2, 0x10, 0x27, 0x11, 0x27, 5, 0, 4, 0, 0, 0, 0, 0, 12, 0, 4, 0, 2,
                          0x84, 0x03, 0}));
    // An item whose blob would run past the item's bytes is refused; an
    // item type without a body goes as its type and length 0.
    std::vector<DataOpcodeItem> unfit{item(7, {0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0xFF, 0xFF, 0, 0})};
    Bytes none;
    EXPECT_FALSE(PackTypedItemBlock(unfit, none, error));
    EXPECT_TRUE(none.empty());
    EXPECT_NE(error.find("typed data item 7"), std::string::npos);
    ASSERT_TRUE(PackTypedItemBlock({item(9999, {1, 2})}, none, error));
    EXPECT_EQ(none, (Bytes{1, 0, 0x0F, 0x27, 0, 0}));

    std::vector<CalSeqSegment> segments = DataSegment();
    CalSeqSegment& s = segments[0];
    s.dataRequest->action4096 = 0;
    s.dataRequest->typedItems = 1;
    s.dataItems = items;
    GenerateRzcOpcode(&s);
    ASSERT_EQ(DLIX_FTM_CFG_AND_EXEC_RZC_SWEEP_V2(handle, segments.data(), 1, 0, 1, 0), 1) << LogText();
    EXPECT_EQ(engine.Segments()[0].buildElements,
              (std::vector<std::pair<uint16_t, uint16_t>>{{3, 1}, {8, 6}, {5, 4}, {12, 4}}));
}

} // namespace data_opcode_results_test
