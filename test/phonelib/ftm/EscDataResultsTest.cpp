// Data results (segment result type 11) of the ESC result walk on hand-made
// streams: each data result action's body, where it lands in the record,
// and that the walk stays aligned (a type-18 block follows every body).
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <sstream>

#include "SweepRecords.h"
#include "phonelib/diag/DataLogFileHandler.h"
#include "phonelib/ftm/CharacterizationResults.h"
#include "phonelib/ftm/DeviceInfoResults.h"
#include "phonelib/diag/DiagWireHelpers.h"
#include "phonelib/ftm/EscSweepStream.h"
#include "phonelib/ftm/SweepStreamReader.h"

namespace esc_data_results_test {

using Bytes = std::vector<uint8_t>;
using diagwire::Put16;
using diagwire::Put32;

struct Walk {
    std::vector<ESCSweepRecord> records = std::vector<ESCSweepRecord>(1);
    DataLogFileHandler log;
    std::string logPath;
    uint16_t errorSegment = 0;
    Walk()
    {
        records[0].bytes[EscRec::kExpectResults] = 1;
        logPath = ::testing::TempDir() + "esc_data_results_" + std::to_string(getpid()) + "_" + std::to_string(reinterpret_cast<uintptr_t>(this)) + ".txt";
        log.SetFileName(logPath);
        log.SetMask(0xFFFF);
        log.SetLoggingOn(true);
        log.Start();
    }
    ~Walk()
    {
        log.Stop();
        std::remove(logPath.c_str());
    }
    // One type-11 entry (version, action, body), then a type-18 block that
    // lands only when the body was consumed exactly.
    bool Run(uint8_t action, const Bytes& body, uint8_t version = 1)
    {
        Bytes stream{0, 0, 2, 11, version, 0, action};
        stream.insert(stream.end(), body.begin(), body.end());
        stream.push_back(18);
        for (uint32_t v : {0xA1u, 0xA2u, 0xA3u})
            Put32(stream, v);
        records[0].Set<uint32_t>(EscRec::kSegResult18, 0);
        const bool ok = WalkEscSweepStream(stream, records.data(), 1, &errorSegment, log);
        if (ok)
            EXPECT_EQ(records[0].U32(EscRec::kSegResult18), 0xA1u) << "walk out of step after action " << int(action);
        return ok;
    }
    const ESCSweepRecord& R() const { return records[0]; }
    // The log so far (every line is flushed as it is written).
    std::string Text()
    {
        std::ifstream f(logPath);
        std::stringstream s;
        s << f.rdbuf();
        return s.str();
    }
};

Bytes Fill(size_t n, uint8_t first)
{
    Bytes b(n);
    for (size_t i = 0; i < n; ++i)
        b[i] = static_cast<uint8_t>(first + i);
    return b;
}

TEST(EscDataResults, ActionsWithoutBodyDelayAndPinCompensation)
{
    Walk w;
    for (uint8_t action : {0, 1, 2, 14})
        EXPECT_TRUE(w.Run(action, {})) << int(action);
    Bytes delay;
    for (uint32_t v : {1u, 2u, 345u})
        Put32(delay, v);
    ASSERT_TRUE(w.Run(3, delay));
    EXPECT_EQ(w.R().U32(EscRec::kDelayBlock + 8), 345u);
    Bytes pin;
    Put32(pin, 7);
    Put32(pin, 0xFFFFFFF0);
    pin.insert(pin.end(), {5, 6});
    ASSERT_TRUE(w.Run(8, pin));
    EXPECT_EQ(w.R().U32(EscRec::kPinCompBlock + 4), 0xFFFFFFF0u);
    EXPECT_EQ(w.R().U8(EscRec::kPinCompBlock + 9), 6);
    const std::string text = w.Text();
    EXPECT_NE(text.find("[Segment   0], respSegDataAction = 14"), std::string::npos);
    EXPECT_NE(text.find("Data Result Action Delay Val = 345"), std::string::npos);
    EXPECT_NE(text.find("Data Result Action Pin Compensation Val = -16"), std::string::npos);
}

TEST(EscDataResults, TablesOfActionsFourAndFive)
{
    Walk w;
    // Action 4: one measured entry, eleven calculated ones (ten are kept).
    Bytes a4{1, 11};
    for (uint8_t i = 0; i < 12; ++i) {
        const Bytes e = Fill(74, static_cast<uint8_t>(10 * i));
        a4.insert(a4.end(), e.begin(), e.end());
    }
    ASSERT_TRUE(w.Run(4, a4));
    EXPECT_EQ(w.R().U8(EscRec::kDpdTables + 73), 73);
    EXPECT_EQ(w.R().U8(EscRec::kDpdTables + 74 * 10), 10);
    EXPECT_EQ(w.R().U8(EscRec::kDpdTables + 74 * 19), 100);
    // Action 5 with the skip flag set is one byte.
    EXPECT_TRUE(w.Run(5, {1}));
    // Second-table entries are 257 bytes; the record entry's byte 1 stays.
    const size_t second = EscRec::kAction5Tables + 258 * 10;
    w.records[0].bytes[second + 1] = 0xAB;
    Bytes a5{0, 1, 1};
    const Bytes first = Fill(258, 1), other = Fill(257, 50);
    a5.insert(a5.end(), first.begin(), first.end());
    a5.insert(a5.end(), other.begin(), other.end());
    ASSERT_TRUE(w.Run(5, a5));
    EXPECT_EQ(w.R().U8(EscRec::kAction5Tables + 257), static_cast<uint8_t>(1 + 257));
    EXPECT_EQ(w.R().U8(second), 50);
    EXPECT_EQ(w.R().U8(second + 1), 0xAB);
    EXPECT_EQ(w.R().U8(second + 2), 51);
    EXPECT_EQ(w.R().U8(second + 257), static_cast<uint8_t>(50 + 256));
}

TEST(EscDataResults, XptSweepTwoBlocks)
{
    namespace X = EscRec::XptSweep;
    Walk w;
    Bytes head;
    Put32(head, 11);
    Put32(head, 22);
    Bytes empty = head;
    Put16(empty, 0);
    Put16(empty, 0);
    ASSERT_TRUE(w.Run(6, empty));  // the 12-byte head alone
    EXPECT_EQ(w.R().U32(EscRec::kXptSweepEpt + X::kTrailing), 11u);
    EXPECT_EQ(w.R().U32(EscRec::kXptSweepEt + X::kTrailing), 22u);

    Bytes full = head;
    Put16(full, 0x1F);
    Put16(full, 0x02);
    full.insert(full.end(), {1, 9});  // M-line: one entry
    Put32(full, 100);
    Put32(full, 200);
    full.insert(full.end(), {1, 1});  // selection: one measured, one calculated
    const Bytes sel = Fill(16, 1);
    full.insert(full.end(), sel.begin(), sel.end());
    full.insert(full.end(), {2, 7, 8});  // compression points
    for (uint32_t v = 1; v <= 6; ++v)
        Put32(full, v);
    full.push_back(1);  // AM/AM RMS
    Put32(full, 999);
    full.insert(full.end(), {1});  // ET selection: one entry
    const Bytes et = Fill(8, 100);
    full.insert(full.end(), et.begin(), et.end());
    ASSERT_TRUE(w.Run(6, full));
    const size_t e = EscRec::kXptSweepEpt;
    EXPECT_EQ(w.R().U16(e + X::kMask), 0x1F);
    EXPECT_EQ(w.R().U8(e + X::kMlineCount), 1);
    EXPECT_EQ(w.R().U32(e + X::kMline + 5), 200u);
    EXPECT_EQ(w.R().U8(e + X::kSelectionB), 9);
    EXPECT_EQ(w.R().U8(e + X::kCompression + 1), 8);
    EXPECT_EQ(w.R().U32(e + X::kSlope + 20), 6u);
    EXPECT_EQ(w.R().U32(e + X::kRms), 999u);
    EXPECT_EQ(w.R().U8(EscRec::kXptSweepEt + X::kSelectionA + 7), 107);
}

TEST(EscDataResults, XptCaptureByFlags)
{
    Walk w;
    Bytes plain;
    Put32(plain, 0);
    Put32(plain, 2);
    const Bytes e19 = Fill(38, 1);
    plain.insert(plain.end(), e19.begin(), e19.end());
    ASSERT_TRUE(w.Run(7, plain));  // no object: read and dropped
    EXPECT_NE(w.Text().find("dataRes.xptCapRes is not allocated"), std::string::npos);

    w.records[0].xptCapRes = std::make_shared<XptCaptureResults>();
    Bytes all;
    Put32(all, 15);
    Put32(all, 1);
    const Bytes e91 = Fill(91, 1);
    all.insert(all.end(), e91.begin(), e91.end());
    ASSERT_TRUE(w.Run(7, all));
    const auto& o = w.R().xptCapRes->bytes;
    EXPECT_EQ(o[0], 15);
    EXPECT_EQ(o[4], 1);
    EXPECT_EQ(o[8], 1);
    EXPECT_EQ(o[8 + 90], 91);
    EXPECT_EQ(o[8 + 91], 0);
}

TEST(EscDataResults, PinCalibrationByProcessMask)
{
    Walk w;
    Bytes both;
    Put32(both, 1);
    both.insert(both.end(), {3, 4});
    Put32(both, 50);
    both.push_back(9);
    Put32(both, 60);
    ASSERT_TRUE(w.Run(10, both));
    EXPECT_EQ(w.R().U32(EscRec::kPinCalBlock + EscRec::PinCal::kAmpmScaling), 60u);
    Bytes none;
    Put32(none, 2);
    none.insert(none.end(), {0, 1});
    ASSERT_TRUE(w.Run(10, none));  // the block is cleared first
    EXPECT_EQ(w.R().U32(EscRec::kPinCalBlock + EscRec::PinCal::kPinComp), 0u);
    EXPECT_EQ(w.R().U32(EscRec::kPinCalBlock + EscRec::PinCal::kAmpmScaling), 0u);
    EXPECT_NE(w.Text().find("Process Mask = 3,Status Mask = 4, Pin Compensation Val = 50, AMPM Scaling Factor = 60"),
              std::string::npos);
}

TEST(EscDataResults, FbrxNvGenerationOnlyForItsRequestTypes)
{
    struct Case {
        int32_t requestType;
        Bytes body;
        uint16_t nvId;
        uint32_t time;
    };
    Bytes plain{1};
    Put16(plain, 5);
    Put32(plain, 700);
    Bytes sub1{2};
    Put16(sub1, 1);
    Put16(sub1, 1);
    Put16(sub1, 6);
    Put16(sub1, 28000);
    Put32(sub1, 900);
    Bytes other{3};
    Put16(other, 1);
    Put16(other, 2);
    Put16(other, 3);
    other.insert(other.end(), {1, 2, 3});
    const Case cases[] = {{2, plain, 5, 700}, {3, sub1, 28000, 900}, {2, other, 0, 0}, {7, {}, 0, 0}};
    for (const Case& c : cases) {
        Walk w;
        w.records[0].Set<int32_t>(EscRec::kDataOpcodeReqType, c.requestType);
        ASSERT_TRUE(w.Run(11, c.body)) << c.requestType;
        EXPECT_EQ(w.R().U16(EscRec::kFbrxNvId), c.nvId);
        EXPECT_EQ(w.R().U32(EscRec::kFbrxNvTime), c.time);
        if (!c.body.empty())
            EXPECT_EQ(w.R().U8(EscRec::kFbrxNvStatus), c.body[0]);
    }
}

TEST(EscDataResults, DeltaGainTablesAndPushRxStatus)
{
    Walk w;
    Bytes tables{2, 2, 40, 1, 2, 3, 4, 5, 6, 0, 41};
    EXPECT_FALSE(w.Run(15, tables));  // the empty table fails the fetch at its end
    EXPECT_EQ(w.R().U32(EscRec::kSegResult18), 0xA1u);  // yet the walk went on
    EXPECT_EQ(w.R().U8(EscRec::kDeltaGain), 2);
    EXPECT_EQ(w.R().U8(EscRec::kDeltaGain + 1), 2);
    EXPECT_EQ(w.R().U8(EscRec::kDeltaGain + 2), 40);
    EXPECT_EQ(w.R().U8(EscRec::kDeltaGain + 3 + 5), 6);
    EXPECT_EQ(w.R().U8(EscRec::kDeltaGain + 1 + 26 + 1), 41);
    EXPECT_NE(w.Text().find("EMPTY LUT IS returned"), std::string::npos);

    Bytes push{2, 5};
    Put16(push, 2);
    push.insert(push.end(), {9, 9, 0});
    Put16(push, 0);
    Put32(push, 1234);
    ASSERT_TRUE(w.Run(16, push));
    EXPECT_EQ(w.R().U32(EscRec::kPushRxStatus), 1234u);
}

TEST(EscDataResults, UnknownAndShortBodies)
{
    Walk w;
    for (uint8_t action : {9, 13, 19})
        EXPECT_FALSE(w.Run(action, {})) << int(action);
    const std::string text = w.Text();
    EXPECT_NE(text.find("Data Result Action 9 is an unexpected number"), std::string::npos);
    Bytes stream{0, 0, 1, 11, 1, 0, 3, 1, 0};
    EXPECT_THROW(WalkEscSweepStream(stream, w.records.data(), 1, &w.errorSegment, w.log), SweepStreamShortError);
}

TEST(EscDataResults, CharacterizationResults)
{
    Walk w;
    // Head: uint8, uint16 entry count, uint32; entries {uint16 type, uint32 size, data}.
    auto entry = [](Bytes& b, uint16_t type, const Bytes& data) {
        Put16(b, type);
        Put32(b, static_cast<uint32_t>(data.size()));
        b.insert(b.end(), data.begin(), data.end());
    };
    Bytes body{0};
    Put16(body, 0);  // patched below
    Put32(body, 0);
    unsigned entries = 0;
    Bytes pair;
    Put32(pair, 1);
    Put32(pair, 2);
    for (int i = 0; i < 11; ++i, ++entries)
        entry(body, 3, pair);  // the eleventh is ignored
    entry(body, 8, {1, 0});  // before any record: ignored
    ++entries;
    entry(body, 7, {5, 6, 0, 7, 8, 0, 9, 0});
    ++entries;
    Bytes e8;
    Put16(e8, 1);
    for (int i = 0; i < 6; ++i)
        Put16(e8, static_cast<uint16_t>(i));
    e8.push_back(2);
    Put32(e8, 100);
    Put32(e8, 200);
    Put16(e8, 0x0005);  // two lists
    for (int i = 0; i < 4; ++i)
        Put16(e8, static_cast<uint16_t>(30 + i));
    entry(body, 8, e8);
    ++entries;
    Bytes blocks{1, 2};
    Put16(blocks, 3);
    Put32(blocks, 4);
    blocks.insert(blocks.end(), {0, 2});
    Put16(blocks, 10);
    Put32(blocks, 8);
    blocks.insert(blocks.end(), {1, 2, 3, 4, 5, 6, 7, 8});
    Put16(blocks, 11);
    Put32(blocks, 9);
    blocks.insert(blocks.end(), {1, 2, 3, 4, 5, 6, 7, 8, 9});
    entry(body, 11, blocks);
    ++entries;
    entry(body, 77, Bytes(100, 0xEE));  // unknown: skipped by its size
    ++entries;
    entry(body, 9, {0x0D, 0x0C, 0x0B, 0x0A, 0xFF, 0xFF});  // a longer entry still moves by its size
    ++entries;
    body[1] = static_cast<uint8_t>(entries);
    body[2] = static_cast<uint8_t>(entries >> 8);

    ASSERT_TRUE(w.Run(17, body));  // no object: passed over
    w.records[0].charResults = std::make_shared<CharacterizationResults>();
    w.records[0].charResults->value9 = 1;
    ASSERT_TRUE(w.Run(17, body));
    const CharacterizationResults& c = *w.R().charResults;
    EXPECT_EQ(c.pairCount, 10);
    EXPECT_EQ(c.recordCount, 1);
    EXPECT_EQ(c.records[0].e, 9);
    ASSERT_EQ(c.records[0].entries8.size(), 1u);
    EXPECT_EQ(c.records[0].entries8[0].values[1], 200u);
    ASSERT_EQ(c.records[0].entries8[0].lists.size(), 2u);
    EXPECT_EQ(c.records[0].entries8[0].lists[1][1], 33);
    EXPECT_EQ(c.blocks.kind, 11);
    EXPECT_EQ(c.blocks.blocks[0].inlineData[7], 8);
    EXPECT_EQ(c.blocks.blocks[1].present, 0);
    EXPECT_EQ(c.value9, 0x0A0B0C0Du);
    EXPECT_NE(w.Text().find("Allocated data size is insufficient size: 9"), std::string::npos);
}

TEST(EscDataResults, DeviceInformationTree)
{
    Walk w;
    // Root with one device node holding two type-7 nodes.
    Bytes tree{0, 0, 1, 0, 2, 0, 2, 0, 0x11, 0, 0x22, 0, 3};
    for (int k = 0; k < 2; ++k) {
        tree.insert(tree.end(), {7, 0, 0, 0});
        for (uint32_t v : {1u, 2u, 3u})
            Put32(tree, v + 10 * k);
    }
    ASSERT_TRUE(w.Run(18, tree));
    ASSERT_TRUE(w.R().deviceInfo);
    const DeviceInfoNode& root = *w.R().deviceInfo;
    ASSERT_EQ(root.children.size(), 1u);
    const DeviceInfoNode& device = *root.children[0];
    EXPECT_EQ(device.type, 2);
    EXPECT_EQ(device.fields, (Bytes{0x11, 0, 0x22, 0, 3}));
    ASSERT_EQ(device.children.size(), 2u);
    EXPECT_EQ(device.children[1]->fields[4], 12);
    // A node of type 21 anywhere fails the whole tree.
    Bytes bad{0, 0, 1, 0, 21, 0, 0, 0};
    EXPECT_FALSE(w.Run(18, bad));
    EXPECT_FALSE(w.R().deviceInfo);
    EXPECT_NE(w.Text().find("ERROR: Cannot Parse Data Result"), std::string::npos);
    // A root without children is its head alone.
    ASSERT_TRUE(w.Run(18, {0, 0, 0, 0}));
    EXPECT_TRUE(w.R().deviceInfo->children.empty());
}

} // namespace esc_data_results_test
