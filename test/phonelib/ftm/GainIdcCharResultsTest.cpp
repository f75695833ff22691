// Data-opcode result types 1, 2, 6, 14 (gain and itemised tables), 12
// (internal device calibration) and 5 (characterization data), walked
// through the ESC result walk on hand-made streams.
#include <gtest/gtest.h>

#include <cstring>

#include "DataOpcodeStreams.h"
#include "phonelib/ftm/RfCalResults.h"
#include "phonelib/ftm/SweepStreamReader.h"

namespace gain_idc_char_results_test {

using data_opcode_streams::Bytes;
using data_opcode_streams::Entry;
using data_opcode_streams::Log;
using data_opcode_streams::Result;
using data_opcode_streams::Walk;
using diagwire::Put16;
using diagwire::Put32;

Bytes List(std::initializer_list<Bytes> results)
{
    Bytes list{static_cast<uint8_t>(results.size())};
    for (const Bytes& r : results)
        list.insert(list.end(), r.begin(), r.end());
    return list;
}

struct Fixture : ::testing::Test {
    ESCSweepRecord r;
    Log log;
    Fixture() { r.rfCalResults = std::make_shared<RfCalResults>(); }
    const RfCalResults& O() const { return *r.rfCalResults; }
    bool Run(const Bytes& list) { return Walk(r, log, 0, {0, 0}, list); }
};

using GainTableResults = Fixture;

TEST_F(GainTableResults, MaskedValuesPerFirstValueAndPerEntry)
{
    Bytes one;
    Entry(one, 2, {});  // before any item: only the entry head is read
    Entry(one, 0, Bytes(24, 0x21));
    Entry(one, 1, {2, 0, 9, 0, 0, 0});
    // A = 2 (100, 200), B = 0, M = 0x005: two values for each A value.
    Bytes t1;
    Put16(t1, 0x0102);
    t1.push_back(2);
    Put32(t1, 100);
    Put32(t1, 200);
    t1.push_back(0);
    Put16(t1, 0xF005);  // only bits 0 to 11 count
    Put16(t1, 0x77);
    for (int16_t v : {10, 20, 11, 21})
        Put16(t1, static_cast<uint16_t>(v));
    Entry(one, 2, t1);
    // Short header (size 9), then A = 0, B = 2, C = 1, M = 0x002.
    Entry(one, 0, {1, 2, 3, 4, 5, 0, 0, 0, 0});
    Bytes t2;
    Put16(t2, 3);
    t2.insert(t2.end(), {0, 2, 1});
    Put32(t2, 300);
    Put16(t2, 0x002);
    Put16(t2, 0);
    for (int16_t v : {-5, 40, -6, 41})
        Put16(t2, static_cast<uint16_t>(v));
    Entry(one, 2, t2);
    // Type 14, same region: B = 1 with C = 0 ends the table after the counts.
    Bytes fourteen;
    Entry(fourteen, 0, Bytes(24, 0x31));
    Entry(fourteen, 2, {4, 0, 0, 1, 0});
    Entry(fourteen, 7, {1, 2});
    ASSERT_TRUE(Run(List({Result(1, 6, one), Result(14, 3, fourteen)})));

    ASSERT_EQ(O().gainTables.size(), 3u);
    const GainTable& a = O().gainTables[0].table;
    EXPECT_EQ(a.first, (std::vector<uint32_t>{100, 200}));
    EXPECT_EQ(a.mask, 0x005);
    EXPECT_EQ(a.byFirst[0], (std::vector<int16_t>{10, 11}));
    EXPECT_EQ(a.byFirst[2], (std::vector<int16_t>{20, 21}));
    EXPECT_TRUE(a.byFirst[1].empty());
    EXPECT_EQ(O().gainScalar32, 9u);
    EXPECT_EQ(O().gainScalar16, 2);
    const GainTableItem& b = O().gainTables[1];
    EXPECT_EQ(b.shortHeader, 1);
    EXPECT_EQ(b.header[4], 5);
    EXPECT_EQ(b.table.second, (std::vector<uint32_t>{300}));
    EXPECT_EQ(b.table.entryValues, (std::vector<int16_t>{-5, -6}));
    EXPECT_EQ(b.table.byEntry[1][1], (std::vector<int16_t>{41}));
    EXPECT_EQ(O().gainTables[2].table.bEntries, 1);
    EXPECT_EQ(O().gainTables[2].table.mask, 0);
    EXPECT_EQ(O().gainTables[2].tablePresent, 1);
    EXPECT_TRUE(log.Has("Unknown Data Type = 7, Size = 2, Ignored"));
}

TEST_F(GainTableResults, ShortStreamInsideATableIsRefused)
{
    Bytes one;
    Entry(one, 0, Bytes(24, 0));
    Entry(one, 2, {0, 0, 200});  // 200 values announced, none there
    Bytes stream{0, 0, 2, 11, 0, 0, 12, 0, 0};
    const Bytes list = List({Result(1, 2, one)});
    stream.insert(stream.end(), list.begin(), list.end());
    r.bytes[EscRec::kExpectResults] = 1;
    uint16_t errorSegment = 0;
    EXPECT_THROW(WalkEscSweepStream(stream, &r, 1, &errorSegment, log.log), SweepStreamShortError);
}

using ItemisedResults = Fixture;

TEST_F(ItemisedResults, TypeTwoHeadersAndBothTableForms)
{
    Bytes two;
    Entry(two, 2, {9, 9});  // no item yet: skipped by its size
    Entry(two, 0, Bytes(26, 0x11));
    Bytes formB{1, 7, 1};
    Put32(formB, 5);
    formB.insert(formB.end(), {1, 0xA1, 0x02, 0x00, 0x03, 0x00, 0xEE, 0xEE, 0xEE, 0xEE});
    Entry(two, 4, formB);
    // A short header says 9 bytes and is read as 11.
    Put16(two, 0);
    Put16(two, 9);
    two.insert(two.end(), {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11});
    Bytes formA{1, 8, 1};
    Put32(formA, 6);
    formA.push_back(1);
    for (uint8_t i = 0; i < 23; ++i)
        formA.push_back(i);
    Entry(two, 2, formA);
    ASSERT_TRUE(Run(List({Result(2, 5, two)})));
    ASSERT_EQ(O().itemised2.size(), 2u);
    const Itemised2Item& first = O().itemised2[0];
    EXPECT_EQ(first.tableForm, 1);
    EXPECT_EQ(first.formAFlag, 0u);
    EXPECT_TRUE(first.groups.empty());  // a form-B table leaves the form-A one alone
    ASSERT_EQ(first.formBGroups.size(), 1u);
    EXPECT_EQ(first.formBGroups[0].value, 7);
    EXPECT_EQ(first.formBGroups[0].rows[0].value, 5u);
    EXPECT_EQ(first.formBGroups[0].rows[0].points[0][4], 0x00);
    EXPECT_EQ(first.formBGroups[0].rows[0].points[0][1], 0x02);
    EXPECT_EQ(first.formBGroups[0].rows[0].points[0][5], 0);  // the unused bytes are not kept
    const Itemised2Item& second = O().itemised2[1];
    EXPECT_EQ(second.shortHeader, 1);
    EXPECT_EQ(second.header[10], 11);
    EXPECT_EQ(second.tableForm, 0);
    EXPECT_EQ(second.formAFlag, 1u);
    EXPECT_EQ(second.groups[0].rows[0].points[0][22], 22);
}

TEST_F(ItemisedResults, TypeSixReadsShapesNotSizesAndFillsFreeSlots)
{
    Bytes six;
    Put16(six, 4);  // before the first item: read into a scratch item
    Put16(six, 0);
    Put16(six, 0x5555);
    Entry(six, 0, Bytes(25, 0x61));
    Bytes table{1};
    Put32(table, 0xABC);
    table.insert(table.end(), {1, 2});
    for (uint8_t e = 0; e < 2; ++e) {
        table.insert(table.end(), {e, static_cast<uint8_t>(e + 10)});
        Put16(table, 2);
        for (int16_t v : std::initializer_list<int16_t>{1, 2, 3, 4, 5, static_cast<int16_t>(-6 - e)})
            Put16(table, static_cast<uint16_t>(v));
    }
    Entry(six, 2, table);
    auto slotEntry = [&](uint32_t key, bool withData) {
        Put16(six, 3);
        Put16(six, 1);  // the size is not looked at
        six.insert(six.end(), {0x31, 0x32, 0x33, 2});
        if (!withData)
            return;
        Put32(six, key);
        six.push_back(0x41);
        for (uint16_t v : {1, 2, 3})
            Put16(six, v);
        six.insert(six.end(), 9692, static_cast<uint8_t>(key));
        six.insert(six.end(), 9692, static_cast<uint8_t>(key + 1));
    };
    slotEntry(5, true);
    slotEntry(6, true);
    slotEntry(7, false);  // both slots of k = 2 taken: only four bytes
    Put16(six, 99);       // unknown: only its head, whatever the size says
    Put16(six, 10);
    Put16(six, 4);
    Put16(six, 0);
    Put16(six, 0x1234);
    Entry(six, 1, {3, 0, 4, 0, 0, 0});
    ASSERT_TRUE(Run(List({Result(6, 9, six)})));
    ASSERT_EQ(O().itemised6.size(), 1u);
    const Itemised6Item& item = O().itemised6[0];
    EXPECT_EQ(item.header[24], 0x61);
    ASSERT_EQ(item.groups.size(), 1u);
    EXPECT_EQ(item.groups[0].value, 0xABCu);
    ASSERT_EQ(item.groups[0].entries.size(), 2u);
    EXPECT_EQ(item.groups[0].entries[1].b, 11);
    EXPECT_EQ(item.groups[0].entries[1].arrays[2], (std::vector<int16_t>{5, -7}));
    EXPECT_EQ(item.slots[0].key, 5u);
    EXPECT_EQ(item.slots[1].key, 6u);
    EXPECT_EQ(item.slots[1].second[9691], 7);
    EXPECT_EQ(item.slots[2].key, 0u);
    EXPECT_EQ(item.field, 0x1234);
    EXPECT_EQ(O().itemised6Scalar32, 4u);
    EXPECT_EQ(O().itemised6Scalar16, 3);
}

using IdcResults = Fixture;

TEST_F(IdcResults, EachEntryFillsTheNextRecord)
{
    Bytes idc;
    Entry(idc, 0, {5});
    // Data type 21: one group of one item with four 13-byte sub-entries (three kept).
    Bytes t21{1, 1, 0x71};
    Put32(t21, 0x72);
    t21.push_back(4);
    for (uint8_t s = 0; s < 4; ++s)
        t21.insert(t21.end(), 13, static_cast<uint8_t>(s + 1));
    Put32(t21, 0x73);
    Entry(idc, 21, t21);
    // Data type 12: an empty record, then the data as type 13. Group 1's
    // items land at 5 and 6.
    Bytes t12{2, 1, 1};
    Put32(t12, 2);
    t12.push_back(1);
    Put32(t12, static_cast<uint32_t>(-1));
    Put32(t12, 3);
    t12.push_back(2);
    for (uint8_t i = 0; i < 2; ++i) {
        t12.push_back(static_cast<uint8_t>(0x20 + i));
        Put32(t12, 4);
        t12.push_back(0);
    }
    Entry(idc, 12, t12);
    Entry(idc, 30, {1, 2, 3});
    // Data type 17: four sub-entries (three kept), the first with nine pairs (eight kept).
    Bytes t17{1, 1, 0};
    Put32(t17, 0);
    t17.push_back(4);
    for (uint8_t s = 0; s < 4; ++s) {
        t17.push_back(s);
        const uint8_t n = s == 0 ? 9 : 1;
        t17.push_back(n);
        for (uint8_t p = 0; p < n; ++p) {
            Put16(t17, static_cast<uint16_t>(-p));
            Put16(t17, p);
        }
    }
    Entry(idc, 17, t17);
    Bytes second;
    // Data type 20: v is kept as v - 400; group 1's item lands at (1 + 0).
    Entry(second, 20, {2, 1, 1, 1, 1, 10, 0xFF, 0xFF, 1, 1, 1, 1, 250, 2, 0});
    ASSERT_TRUE(Run(List({Result(12, 5, idc), Result(12, 1, second)})));

    const RfCalResults& o = O();
    ASSERT_EQ(o.idcResultCount, 6);
    std::vector<int32_t> kinds;
    for (unsigned i = 0; i < o.idcResultCount; ++i)
        kinds.push_back(o.idcResults[i].kind);
    EXPECT_EQ(kinds, (std::vector<int32_t>{0, 7, 12, 13, 17, 20}));
    EXPECT_EQ(o.idcResults[0].values, (std::vector<uint32_t>{5}));
    const IdcItem& i21 = o.idcResults[1].items[0];
    EXPECT_EQ(i21.subEntries.size(), 3u);
    EXPECT_EQ(i21.subEntries[2].fields[12], 3);
    EXPECT_EQ(i21.trailing, 0x73u);
    EXPECT_TRUE(o.idcResults[2].items.empty());
    const IdcResult& r13 = o.idcResults[3];
    EXPECT_EQ(r13.groupCount, 2);
    EXPECT_EQ(r13.itemCount, 2);
    ASSERT_EQ(r13.items.size(), 7u);
    EXPECT_EQ(r13.items[0].pairs[0][0], -1);
    EXPECT_EQ(r13.items[6].a, 0x21);
    const IdcResult& r17 = o.idcResults[4];
    ASSERT_EQ(r17.items[0].subEntries.size(), 3u);
    EXPECT_EQ(r17.items[0].subEntries[0].pairs.size(), 8u);
    EXPECT_EQ(r17.items[0].subEntries[0].pairs[7][0], -7);
    const IdcResult& r20 = o.idcResults[5];
    ASSERT_EQ(r20.points.size(), 2u);
    EXPECT_EQ(r20.points[0][0][0][0].v, -390);
    EXPECT_EQ(r20.points[0][0][0][0].value, -1);
    EXPECT_EQ(r20.points[1][0][0][0].v, -150);
    EXPECT_TRUE(log.Has("Data Opcode -- IDC Res: Unknown Data Type = 30, Size = 3, Ignored"));

    // The next list starts counting afresh.
    Bytes again;
    Entry(again, 0, {1});
    ASSERT_TRUE(Run(List({Result(12, 1, again)})));
    EXPECT_EQ(O().idcResultCount, 1);
}

using CharacterizationData = Fixture;

Bytes CharHeader(uint8_t technology, uint8_t lists)
{
    Bytes h{technology};
    Put16(h, 0x0102);
    h.push_back(3);
    for (uint16_t p : {11, 12, 13, 14, 15})
        Put16(h, p);
    h.push_back(0);
    Put32(h, 0);
    Put32(h, 0);
    Put16(h, 0x0BB8);
    h.push_back(lists);
    return h;
}

Bytes CharEntry(uint8_t type, const Bytes& body)
{
    Bytes e{type};
    Put16(e, static_cast<uint16_t>(body.size()));
    e.insert(e.end(), body.begin(), body.end());
    return e;
}

Bytes CharacterizationBody()
{
    Bytes body{5};
    body.insert(body.end(), {1, 10, 0});  // type 1: nothing after its head is consumed

    Bytes rgi;
    Put16(rgi, 3);
    Entry(rgi, 0, CharHeader(1, 2));
    Bytes lists;
    for (uint8_t g = 0; g < 2; ++g) {
        Put32(lists, 1000u + g);
        for (uint16_t v : {2, 3, 4})
            Put16(lists, v);
        for (uint32_t v : {5u, 6u, 7u})
            Put32(lists, v);
        Put16(lists, 8);
        const uint8_t n = g == 0 ? 2 : 0;
        lists.push_back(n);
        for (uint8_t m = 0; m < n; ++m) {
            Put16(lists, static_cast<uint16_t>(40 + m));
            lists.push_back(0);
            Put16(lists, static_cast<uint16_t>(-150));
            Put16(lists, static_cast<uint16_t>(230 + m));
        }
    }
    Entry(rgi, 1, lists);
    Put16(rgi, 9);  // unknown: the size counts from the entry's first byte
    Put16(rgi, 6);
    rgi.insert(rgi.end(), {0xEE, 0xEE});
    const Bytes a = CharEntry(0, rgi);
    body.insert(body.end(), a.begin(), a.end());

    Bytes pin;
    Put16(pin, 4);
    Entry(pin, 4, CharHeader(2, 1));
    Bytes list;
    for (uint16_t v : {1, 2, 3})
        Put16(list, v);
    for (uint32_t v : {4u, 5u, 6u})
        Put32(list, v);
    Put16(list, 7);
    Put32(list, 8);
    list.push_back(1);
    Put32(list, 1950);
    for (int16_t v : {-100, -200, 300})
        Put16(list, static_cast<uint16_t>(v));
    Entry(pin, 1, list);
    Bytes extra;
    Put16(extra, 0);
    for (int16_t v : {1, 2, 310, 320})
        Put16(extra, static_cast<uint16_t>(v));
    Entry(pin, 3, extra);
    Entry(pin, 2, {1});
    const Bytes b = CharEntry(2, pin);
    body.insert(body.end(), b.begin(), b.end());

    Bytes vk;
    Put16(vk, 4);
    Bytes head = CharHeader(3, 0);
    head.resize(14);
    head.insert(head.end(), 9, 0);
    head.push_back(2);  // kernel mask version
    for (uint32_t v : {0x3Fu, 7u, 9u})
        Put32(head, v);
    Put16(head, 512);
    head.push_back(1);
    Entry(vk, 3, head);
    Bytes group{4, 1};
    Put16(group, 20);
    Put16(group, 30);
    for (uint32_t v : {1u, 2u, 3u})
        Put32(group, v);
    group.push_back(1);
    Entry(vk, 1, group);
    Bytes capture;
    for (uint16_t v : {600, 40, 50})
        Put16(capture, v);
    Put32(capture, 1);
    const float iq[2] = {0.5f, -0.25f};
    const uint8_t* iqBytes = reinterpret_cast<const uint8_t*>(iq);
    capture.insert(capture.end(), iqBytes, iqBytes + 8);
    Put32(capture, 2);
    capture.insert(capture.end(), {0xA, 0xB});
    Put32(capture, 0);
    Entry(vk, 2, capture);
    Bytes kernel;
    for (uint16_t v : {1, 2, 3})
        Put16(kernel, v);
    kernel.push_back(4);
    Put16(kernel, 1);
    Put32(kernel, 0xDEAD);
    for (int k = 0; k < 3; ++k)
        Put16(kernel, 0);
    Entry(vk, 4, kernel);
    const Bytes c = CharEntry(3, vk);
    body.insert(body.end(), c.begin(), c.end());

    const Bytes unknown = CharEntry(7, {1, 2});
    body.insert(body.end(), unknown.begin(), unknown.end());
    return body;
}

TEST_F(CharacterizationData, RgiBiasPinAndVolterraRecords)
{
    r.rfCalResults->xptChar.volterra = std::make_shared<VolterraCharBlock>();
    ASSERT_TRUE(Run(List({Result(5, 0, CharacterizationBody())})));
    const XptCharResults& c = O().xptChar;

    EXPECT_EQ(c.rgiBiasPresent, 1);
    ASSERT_EQ(c.rgiBiasCount, 1);
    const XptRgiBiasRecord& rb = (*c.rgiBias)[0];
    // Data type 0: the first, third and fourth path words, then -1, -1.
    const XptCharRecordHeader h = rb.header;
    EXPECT_EQ(+h.path[0], 11);
    EXPECT_EQ(+h.path[1], 13);
    EXPECT_EQ(+h.path[2], 14);
    EXPECT_EQ(+h.path[3], -1);
    EXPECT_EQ(+h.path[4], -1);
    EXPECT_EQ(+h.listCount, 2);
    const XptRgiBiasGroup& g0 = rb.groups[0];
    EXPECT_EQ(+g0.channel, 1000u);
    EXPECT_EQ(+g0.count, 2);
    EXPECT_EQ(+g0.measurements[1].rgi, 41);
    EXPECT_EQ(+g0.measurements[1].compression, -150);
    EXPECT_EQ(+g0.measurements[1].power, 231);
    EXPECT_EQ(+rb.groups[1].channel, 1001u);
    // The packed record is what the characterization handlers read by position.
    const uint8_t* bytes = reinterpret_cast<const uint8_t*>(&rb);
    EXPECT_EQ(bytes[25], 2);
    EXPECT_EQ(bytes[26 + 865], 0xE9);  // group 1's channel, low byte of 1001

    EXPECT_EQ(c.pinPresent, 1);
    ASSERT_EQ(c.pinCount, 1);
    const XptPinRecord& pin = c.pin[0];
    EXPECT_EQ(+pin.header.path[4], 15);  // data type 4: every path word
    EXPECT_EQ(+pin.header.d, 0x0BB8);
    EXPECT_EQ(+pin.groups[0].count, 1);
    EXPECT_EQ(+pin.groups[0].measurements[0].channel, 1950u);
    EXPECT_EQ(+pin.groups[0].measurements[0].pin, 300);
    EXPECT_EQ(+pin.groups[0].measurements[0].pinRoomTemp, 310);
    EXPECT_EQ(+pin.groups[0].measurements[0].pinNoDelta, 320);
    EXPECT_EQ(+pin.flag, 1);

    EXPECT_EQ(c.volterraPresent, 1);
    ASSERT_EQ(c.volterra->records.size(), 1u);
    const VolterraRecord& v = c.volterra->records[0];
    EXPECT_EQ(v.path[4], 15);
    EXPECT_EQ(v.kernelMaskVersion, 2);
    EXPECT_EQ(v.kernelMask, 0x3Fu);
    EXPECT_EQ(v.sampleCount, 512);
    ASSERT_EQ(v.groups.size(), 1u);
    EXPECT_EQ(v.groups[0].paState, 4);
    EXPECT_EQ(v.groups[0].icq, 30);
    ASSERT_EQ(v.groups[0].captures.size(), 1u);
    EXPECT_EQ(v.groups[0].captures[0].therm, 600);
    EXPECT_EQ(v.groups[0].captures[0].samples[0][1], -0.25f);
    EXPECT_EQ(v.groups[0].captures[0].extra1, (std::vector<uint8_t>{0xA, 0xB}));
    EXPECT_EQ(v.groups[0].kernelFlag, 1);
    EXPECT_EQ(v.groups[0].kernels[0].values, (std::vector<uint32_t>{0xDEAD}));

    EXPECT_TRUE(log.Has("Unknown RGI Bias Char Data Type = 9, Size = 6, Ignored"));
    EXPECT_TRUE(log.Has("Data Opcode for Char: Unknown Char Type = 7, Size = 2, Ignored"));
}

TEST_F(CharacterizationData, VolterraWithoutABlockIsParsedAndDropped)
{
    ASSERT_TRUE(Run(List({Result(5, 0, CharacterizationBody())})));
    EXPECT_EQ(O().xptChar.volterraPresent, 1);
    EXPECT_FALSE(O().xptChar.volterra);
    EXPECT_EQ(O().xptChar.pinCount, 1);
}

} // namespace gain_idc_char_results_test
