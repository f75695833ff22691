// APT build bodies: the tagged messages of versions 7 to 9 with their record
// defaults and group lists, the plain versions, and APT segments of ESC and
// RZC sweeps decoded by the emulated phone.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "../diag/FamilyFixture.h"
#include "phone_emulator/SweepEngine.h"
#include "phonelib/ftm/AptSequencePayload.h"
#include "phonelib/ftm/CalSeqSegment.h"
#include "phonelib/ftm/DlixFtmApi.h"
#include "phonelib/ftm/ESCSweepRecord.h"
#include "phonelib/ftm/EscSegmentPacker.h"
#include "phonelib/ftm/RzcSegmentPacker.h"
#include "phonelib/ftm/SequenceBuildBodies.h"
#include "phonelib/ftm/TaggedMessageWriter.h"

namespace apt_payload_test {

using Bytes = std::vector<uint8_t>;

template <typename T>
void Put(uint8_t* p, size_t at, T v)
{
    std::memcpy(p + at, &v, sizeof v);
}

template <typename T>
T Get(const uint8_t* p, size_t at)
{
    T v;
    std::memcpy(&v, p + at, sizeof v);
    return v;
}

bool Contains(const Bytes& haystack, const Bytes& needle)
{
    return std::search(haystack.begin(), haystack.end(), needle.begin(), needle.end()) != haystack.end();
}

Bytes Message(uint8_t id, const Bytes& body)
{
    Bytes m{90, 1, id, static_cast<uint8_t>(body.size())};
    m.insert(m.end(), body.begin(), body.end());
    return m;
}

Bytes Body(const ftm_cal_seq_bld_apt_seq_parameter_type& block)
{
    Bytes out;
    SweepByteWriter w{out};
    std::string error;
    EXPECT_TRUE(PackAptBody(block.bytes.data(), &block.groups, w, error)) << error;
    return out;
}

TEST(AptRecords, DefaultsOfTheThreeVersions)
{
    ftm_cal_seq_bld_apt_seq_parameter_type b;
    b.bytes.fill(0xEE);
    b.groups.push_back({1, {{1, 2, 3, 4}}});
    SetAptV7Defaults(b.bytes.data() + AptBlock::kV7);
    SetAptV8Defaults(b.bytes.data() + AptBlock::kV8, b.groups);
    SetAptV9Defaults(b.bytes.data() + AptBlock::kV9);
    const uint8_t* p = b.bytes.data();
    EXPECT_EQ(Get<uint32_t>(p, AptBlock::kV7), 0u);
    EXPECT_EQ(Get<uint16_t>(p, 10041), 4000);
    EXPECT_EQ(p[10043], 0);
    for (unsigned k : {0u, 7u}) {
        const size_t e = AptBlock::kV7Entries + AptBlock::kV7Entry * k;
        EXPECT_EQ(Get<uint16_t>(p, e + 1), 3400);
        EXPECT_EQ(Get<uint32_t>(p, e + 3), 32639u);
        EXPECT_EQ(Get<uint16_t>(p, e + 8), 1);
        EXPECT_EQ(Get<uint16_t>(p, e + 8 + 2 * 63), 64);
        EXPECT_EQ(p[e + 136], 3);
        EXPECT_EQ(Get<int16_t>(p, e + 137 + 2 * 20), 10);
        EXPECT_EQ(Get<int16_t>(p, e + 268), 200);
        EXPECT_EQ(Get<int16_t>(p, e + 270), 0);
        EXPECT_EQ(Get<int16_t>(p, e + 272), 5);
    }
    EXPECT_EQ(Get<int16_t>(p, 12245), 90);
    EXPECT_EQ(Get<int16_t>(p, 12247), 15);
    EXPECT_EQ(Get<int16_t>(p, 12249), 0);
    EXPECT_TRUE(b.groups.empty());
    EXPECT_TRUE(std::all_of(p + AptBlock::kV9, p + AptBlock::kSize, [](uint8_t v) { return v == 0; }));
    EXPECT_EQ(p[AptBlock::kV7 - 1], 0xEE);  // nothing before the records is touched
}

TEST(AptRecords, Version7EntryListModeSelectsTheValuesSent)
{
    ftm_cal_seq_bld_apt_seq_parameter_type b;
    b.bytes[0] = 7;
    uint8_t* r = b.bytes.data() + AptBlock::kV7;
    SetAptV7Defaults(r);
    r[6] = 1;
    uint8_t* e = r + 7;
    e[AptBlock::V7::kListCount] = 3;
    Put<int16_t>(e, AptBlock::V7::kValues, -1);
    Put<int16_t>(e, AptBlock::V7::kValues + 2, 2);
    Put<int16_t>(e, AptBlock::V7::kValues + 4, 3);
    e[AptBlock::V7::kListMode] = 1;
    TaggedMessageWriter one;
    ASSERT_EQ(WriteAptV7Entry(one, e), 0);
    EXPECT_TRUE(Contains(one.Bytes(), {0x1C, 0x04, 0x18, 1, 2, 3,            // field 3: list 1, 2, 3
                                       0x20, 0x01,                           // field 4: mode 1
                                       0x2C, 0x04, 0x18, 0x01, 0x04, 0x06})); // field 5: -1, 2, 3
    e[AptBlock::V7::kListMode] = 2;
    TaggedMessageWriter first;
    ASSERT_EQ(WriteAptV7Entry(first, e), 0);
    EXPECT_TRUE(Contains(first.Bytes(), {0x20, 0x02, 0x2C, 0x02, 0x08, 0x01}));
    // The record: uint32 0, uint16 4000, one entry.
    const Bytes body = Body(b);
    ASSERT_GE(body.size(), 14u);
    EXPECT_EQ(Bytes(body.begin(), body.begin() + 2), (Bytes{7, 0}));
    const Bytes head{90, 1, 65};
    EXPECT_EQ(Bytes(body.begin() + 2, body.begin() + 5), head);
    EXPECT_TRUE(Contains(body, {0x00, 0x00, 0x08, 0xA0, 0x1F, 0x14}));  // 0, 4000, record array tag
    // An entry count above eight sends eight entries.
    r[6] = 200;
    TaggedMessageWriter all;
    ASSERT_EQ(WriteAptV7Record(all, r), 0);
    EXPECT_TRUE(Contains(all.Bytes(), {0x14}));
}

TEST(AptRecords, Version8And9Messages)
{
    ftm_cal_seq_bld_apt_seq_parameter_type b;
    b.bytes[0] = 8;
    SetAptV8Defaults(b.bytes.data() + AptBlock::kV8, b.groups);
    const Bytes tail{0x20, 0x00, 0x28, 0x00};
    Bytes empty{0x04, 0x01, 0x00, 0x08, 0xB4, 0x01, 0x10, 0x1E, 0x1B, 0x03, 0x04, 0x01, 0x03};
    empty.insert(empty.end(), tail.begin(), tail.end());
    Bytes want{8, 0};
    const Bytes m = Message(66, empty);
    want.insert(want.end(), m.begin(), m.end());
    EXPECT_EQ(Body(b), want);

    // One group with one item.
    b.groups.push_back({2, {{-1, 3, 4, 1}}});
    const Bytes item{0x00, 0x01, 0x08, 0x03, 0x10, 0x04, 0x18, 0x02};
    Bytes group{0x00, 0x02, 0x0C, 0x0A, 0x0B, 0x08};
    group.insert(group.end(), item.begin(), item.end());
    Bytes list{0x04, 0x10, 0x0B, 0x0E};
    list.insert(list.end(), group.begin(), group.end());
    Bytes body{0x04, 0x01, 0x00, 0x08, 0xB4, 0x01, 0x10, 0x1E, 0x1B, static_cast<uint8_t>(list.size())};
    body.insert(body.end(), list.begin(), list.end());
    body.insert(body.end(), tail.begin(), tail.end());
    want = {8, 0};
    const Bytes m2 = Message(66, body);
    want.insert(want.end(), m2.begin(), m2.end());
    EXPECT_EQ(Body(b), want);

    ftm_cal_seq_bld_apt_seq_parameter_type v9;
    v9.bytes[0] = 9;
    v9.bytes[AptBlock::kV9] = 2;
    v9.bytes[AptBlock::kV9 + 1] = 'A';
    v9.bytes[AptBlock::kV9 + 2] = 'B';
    v9.bytes[AptBlock::kV9 + 3] = 'C';  // beyond the name length
    v9.bytes[AptBlock::kV9 + 9] = 5;
    want = {9, 0};
    const Bytes m3 = Message(67, {0x00, 0x05, 0x0C, 0x03, 0x10, 'A', 'B'});
    want.insert(want.end(), m3.begin(), m3.end());
    EXPECT_EQ(Body(v9), want);
}

TEST(AptRecords, GroupListDeepCopyAndRelease)
{
    AptV8GroupList from{{1, {{1, 2, 3, 4}, {5, 6, 7, 8}, {9, 10, 11, 12}}}, {2, {}}};
    AptV8GroupList to;
    AptV8Groups_Copy(from, to);
    ASSERT_EQ(to.size(), 2u);
    ASSERT_EQ(to[0].items.size(), 3u);
    EXPECT_NE(to[0].items.data(), from[0].items.data());
    EXPECT_TRUE(to[1].items.empty());
    to[0].items[0].i0 = 99;
    EXPECT_EQ(from[0].items[0].i0, 1);
    AptV8Groups_Release(from);
    EXPECT_TRUE(from.empty());
    EXPECT_EQ(to[0].items[2].i2, 11u);
}

TEST(AptBody, PlainVersions)
{
    {   // version 1: APT linearizer, duration sent, two PA states with 1 and 2 points
        ftm_cal_seq_bld_apt_seq_parameter_type b;
        uint8_t* p = b.bytes.data();
        p[0] = 1;
        p[1] = 1;
        Put<int16_t>(p, AptBlock::kLinDuration, 500);
        p[AptBlock::kLinStateCount] = 2;
        p[AptBlock::kLinStates + 1] = 3;
        p[AptBlock::kLinPointCounts] = 1;
        p[AptBlock::kLinPointCounts + 1] = 2;
        for (unsigned i = 0; i < 3; ++i) {
            Put<int16_t>(p, AptBlock::kLinPower + 2 * i, static_cast<int16_t>(100 - 10 * i));
            Put<uint16_t>(p, AptBlock::kLinBias + 2 * i, static_cast<uint16_t>(3000 + i));
            Put<uint16_t>(p, AptBlock::kLinIcq + 2 * i, static_cast<uint16_t>(i + 1));
        }
        p[AptBlock::kLinGainDeltaFlag] = 1;
        Put<int16_t>(p, AptBlock::kLinGainDelta, -5);
        EXPECT_EQ(Body(b), (Bytes{1, 1, 0xF4, 0x01, 2, 0, 3, 1, 2, 100, 0, 90, 0, 80, 0, 0xB8, 0x0B, 0xB9, 0x0B, 0xBA, 0x0B, 1, 0,
                                  2, 0, 3, 0, 1, 0xFB, 0xFF, 0, 0, 0, 0}));
    }
    {   // version 0: full bias by frequency, one PA state with option 3 and limits
        ftm_cal_seq_bld_apt_seq_parameter_type b;
        uint8_t* p = b.bytes.data();
        p[AptBlock::kFullSelector] = 1;
        Put<uint32_t>(p, AptBlock::kFullChannel, 0x11111111);
        Put<uint32_t>(p, AptBlock::kFullFrequency, 1950000);
        p[AptBlock::kFullStateCount] = 1;
        uint8_t* s = p + AptBlock::kFullStates;
        s[0] = 2;
        Put<uint16_t>(s, 1, 3400);
        Put<uint16_t>(s, 3, 7);
        s[5] = 2;
        Put<uint16_t>(s, 6, 40);
        Put<uint16_t>(s, 8, 41);
        s[134] = 3;
        Put<int16_t>(s, 135, 230);
        s[265] = 1;
        Put<int16_t>(s, 266, 250);
        Put<int16_t>(s, 268, -100);
        Put<int16_t>(s, 270, 3);
        EXPECT_EQ(Body(b), (Bytes{0, 0, 0x30, 0xC1, 0x1D, 0x00, 1, 2, 0x48, 0x0D, 7, 0, 2, 40, 0, 41, 0, 3, 230, 0, 1, 250, 0, 0x9C,
                                  0xFF, 3, 0}));
    }
    {   // version 4: connected linearizer items; PA gain in place of an empty power list
        ftm_cal_seq_bld_apt_seq_parameter_type b;
        uint8_t* p = b.bytes.data();
        p[0] = 4;
        Put<uint32_t>(p, AptBlock::kConChannel, 0xFFFFFFFF);
        p[AptBlock::kConStates] = 1;
        p[AptBlock::kConStates + 1] = 2;
        p[AptBlock::kConRgi] = 1;
        Put<uint16_t>(p, AptBlock::kConRgi + 1, 30);
        p[AptBlock::kConPowerOption] = 2;
        p[AptBlock::kConPaGain] = 1;
        Put<int16_t>(p, AptBlock::kConPaGain + 1, 250);
        EXPECT_EQ(Body(b), (Bytes{4, 0, 0, 7, 1, 0, 1, 2, 2, 0, 0, 3, 0, 0, 0, 0, 1, 30, 0, 10, 0, 1, 250, 0, 7, 0, 2, 9, 0, 0}));
        Put<uint32_t>(p, AptBlock::kConChannel, 20000);
        const Bytes withChannel = Body(b);
        EXPECT_EQ(withChannel[3], 8);
        EXPECT_TRUE(Contains(withChannel, {8, 0, 0x20, 0x4E, 0, 0}));
    }
}

class AptSweepTest : public family::PhoneFixture {
protected:
    emu::SweepEngine engine{model};
};

TEST_F(AptSweepTest, EscAndRzcAptSegmentsReachThePhone)
{
    // ESC: a version-7 APT build in the record's own block.
    std::vector<ESCSweepRecord> records(1);
    ESCSweepRecord& r = records[0];
    ESC_ResetSweepRecord(&r);
    r.Set<uint16_t>(EscRec::kInterval, 3000);
    r.Set<uint32_t>(EscRec::kSeqBld, 256);
    r.Set<uint16_t>(EscRec::kSeqBldType, 6);
    uint8_t* apt = r.bytes.data() + EscRec::kAptBlock;
    apt[0] = 7;
    SetAptV7Defaults(apt + AptBlock::kV7);
    apt[AptBlock::kV7 + 6] = 2;
    GenerateEscOpcode(&r);
    ASSERT_EQ(DLIX_FTM_CFG_AND_EXEC_ESC_SWEEP(handle, records.data(), 1, 0, 1), 1) << LogText();
    ASSERT_EQ(engine.Segments().size(), 1u);
    const auto esc = engine.Segments()[0];
    EXPECT_EQ(esc.aptVersion, 7);
    EXPECT_EQ(esc.aptMessageId, 65u);
    TaggedMessageWriter w;
    ASSERT_EQ(WriteAptV7Record(w, apt + AptBlock::kV7), 0);
    EXPECT_EQ(esc.aptMessage, w.Bytes());

    // RZC: a version-8 APT build with a group list, and a version-1 one.
    std::vector<CalSeqSegment> segments(2);
    for (unsigned i = 0; i < 2; ++i) {
        CalSeqSegment& s = segments[i];
        CalSeqSegment_Init(&s);
        s.Set<uint16_t>(CalSeq::kInterval, 3000);
        s.Set<uint32_t>(CalSeq::kBuild, 256);
        s.Set<uint16_t>(CalSeq::kBuildType, 6);
        s.apt = std::make_unique<ftm_cal_seq_bld_apt_seq_parameter_type>();
        GenerateRzcOpcode(&s);
    }
    segments[0].apt->bytes[0] = 8;
    SetAptV8Defaults(segments[0].apt->bytes.data() + AptBlock::kV8, segments[0].apt->groups);
    segments[0].apt->groups.push_back({4, {{-3, 1, 2, 3}, {5, 6, 7, 8}}});
    segments[1].apt->bytes[0] = 1;
    segments[1].apt->bytes[AptBlock::kLinStateCount] = 1;
    segments[1].apt->bytes[AptBlock::kLinPointCounts] = 4;
    ASSERT_EQ(DLIX_FTM_CFG_AND_EXEC_RZC_SWEEP_V2(handle, segments.data(), 2, 0, 1, 0), 1) << LogText();
    const auto decoded = engine.Segments();
    ASSERT_EQ(decoded.size(), 2u);
    EXPECT_EQ(decoded[0].aptVersion, 8);
    TaggedMessageWriter v8;
    ASSERT_EQ(WriteAptV8Record(v8, segments[0].apt->bytes.data() + AptBlock::kV8, &segments[0].apt->groups), 0);
    EXPECT_EQ(decoded[0].aptMessage, v8.Bytes());
    EXPECT_EQ(decoded[1].aptVersion, 1);
    EXPECT_EQ(decoded[1].aptCount, 1u);
}

} // namespace apt_payload_test

// XO calibration and Rx trigger build bodies.
namespace xo_trigger_test {

using Bytes = std::vector<uint8_t>;

TEST(XoAndRxTriggerBodies, BytesOfBothBlocks)
{
    ftm_cal_seq_bld_xo_cal_params xo{2, 1000, 3, 5, 100, 10, 30000, 3, 1, 4, 0};
    Bytes out;
    SweepByteWriter w{out};
    PackXoCalBody(xo, w);
    Bytes want{1, 0, 20, 0, 2, 0xE8, 3, 0, 0, 3, 0, 0, 0, 5, 0, 100, 0, 10, 0, 0x30, 0x75, 3, 1, 4};
    EXPECT_EQ(out, want);
    xo.dutyCycleCal = 1;
    out.clear();
    PackXoCalBody(xo, w);
    want[0] = 2;
    want.insert(want.end(), {1, 1, 0, 1});
    EXPECT_EQ(out, want);

    ftm_seq_cal_bld_rxtrigger_parameters t{};
    t.version = 1;
    t.rfmDevice = 2;
    t.pollIntervalUs = 500;
    t.thresholdGiven = 1;
    t.thresholdDb10 = -30;
    out.clear();
    PackRxTriggerBody(t, w);
    Bytes trigger{2, 3, 0, 19, 0, 2, 0};
    trigger.resize(trigger.size() + 13, 0);           // the rest of the path fields, AGC, waveform
    trigger.insert(trigger.end(), {0xF4, 1, 0, 0});  // poll interval
    trigger.insert(trigger.end(), {1, 0, 2, 0, 0xE2, 0xFF});
    EXPECT_EQ(out, trigger);
}

class XoSweepTest : public family::PhoneFixture {
protected:
    emu::SweepEngine engine{model};
};

// A multi-Rx gain build in its record form reaches the phone with its
// band, receive paths, LNA states (the mask's bits) and expected AGC.
TEST_F(XoSweepTest, MultiRxBuildKeepsItsPathsAndLnaStates)
{
    namespace M = EscRec::MultiRx;
    std::vector<ESCSweepRecord> records(1);
    ESCSweepRecord& r = records[0];
    ESC_ResetSweepRecord(&r);
    r.Set<uint16_t>(EscRec::kInterval, 3000);
    r.Set<uint32_t>(EscRec::kSeqBld, 256);
    r.Set<uint16_t>(EscRec::kSeqBldType, 2);
    r.bytes[M::kBase] = 0;
    r.Set<uint16_t>(M::kBase + M::kBand, 25);
    r.bytes[M::kBase + M::kSubBand] = 1;
    r.Set<uint16_t>(M::kBase + M::kGainMask, 0x0D);  // LNA states 0, 2 and 3
    r.Set<uint16_t>(M::kBase + M::kDeviceCount, 2);
    const struct {
        uint32_t signalPath;
        uint16_t device, antenna;
    } paths[] = {{0x00010015, 1, 0}, {7, 2, 1}};
    for (size_t d = 0; d < 2; ++d) {
        const size_t at = M::kBase + M::kDevices + M::kDevice * d;
        r.Set<uint32_t>(at, paths[d].signalPath);
        r.Set<uint16_t>(at + 4, paths[d].device);
        r.Set<uint16_t>(at + 6, paths[d].antenna);
    }
    const int16_t agc[] = {-120, 35, 300};
    for (size_t k = 0; k < 3; ++k)
        r.Set<int16_t>(M::kBase + M::kAgc + 2 * k, agc[k]);
    r.bytes[M::kBase + M::kTail + 1] = 1;  // limits follow
    GenerateEscOpcode(&r);
    ASSERT_EQ(DLIX_FTM_CFG_AND_EXEC_ESC_SWEEP(handle, records.data(), 1, 0, 1), 1) << LogText();
    ASSERT_EQ(engine.Segments().size(), 1u);
    const auto decoded = engine.Segments();
    const emu::SweepEngine::Segment& s = decoded[0];
    EXPECT_EQ(s.seqBuildType, 2);
    EXPECT_EQ(s.rxGainBand, 25);
    EXPECT_EQ(s.rxGainSubBand, 1);
    ASSERT_EQ(s.rxGainPaths.size(), 2u);
    for (size_t d = 0; d < 2; ++d) {
        EXPECT_EQ(s.rxGainPaths[d].signalPath, paths[d].signalPath);
        EXPECT_EQ(s.rxGainPaths[d].device, paths[d].device);
        EXPECT_EQ(s.rxGainPaths[d].antennaPath, paths[d].antenna);
    }
    EXPECT_EQ(s.lnaStates, (std::vector<uint8_t>{0, 2, 3}));
    EXPECT_EQ(s.expectedAgc, (std::vector<uint16_t>{uint16_t(-120), 35, 300}));
    EXPECT_EQ(s.buildElements, (std::vector<std::pair<uint16_t, uint16_t>>{{0x2FF, 0x0D}}));
}

TEST_F(XoSweepTest, BothSweepFormsCarryTheBodies)
{
    std::vector<ESCSweepRecord> records(1);
    ESCSweepRecord& r = records[0];
    ESC_ResetSweepRecord(&r);
    r.Set<uint16_t>(EscRec::kInterval, 3000);
    r.Set<uint32_t>(EscRec::kSeqBld, 256);
    r.Set<uint16_t>(EscRec::kSeqBldType, 13);
    r.bytes[EscRec::kRxTriggerBlock + 20] = 1;  // sample count given
    GenerateEscOpcode(&r);
    ASSERT_EQ(DLIX_FTM_CFG_AND_EXEC_ESC_SWEEP(handle, records.data(), 1, 0, 1), 1) << LogText();
    ASSERT_EQ(engine.Segments().size(), 1u);
    EXPECT_EQ(engine.Segments()[0].buildElements, (std::vector<std::pair<uint16_t, uint16_t>>{{0, 19}, {2, 4}}));

    std::vector<CalSeqSegment> segments(2);
    for (CalSeqSegment& s : segments) {
        CalSeqSegment_Init(&s);
        s.Set<uint16_t>(CalSeq::kInterval, 3000);
        s.Set<uint32_t>(CalSeq::kBuild, 256);
    }
    segments[0].Set<uint16_t>(CalSeq::kBuildType, 14);
    segments[0].xoCal = std::make_unique<ftm_cal_seq_bld_xo_cal_params>(ftm_cal_seq_bld_xo_cal_params{1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1});
    segments[1].Set<uint16_t>(CalSeq::kBuildType, 13);
    for (CalSeqSegment& s : segments)
        GenerateRzcOpcode(&s);
    EXPECT_EQ(DLIX_FTM_CFG_AND_EXEC_RZC_SWEEP_V2(handle, segments.data(), 2, 0, 1, 0), 0);  // no Rx trigger block
    segments[1].rxTrigger = std::make_unique<ftm_seq_cal_bld_rxtrigger_parameters>();
    ASSERT_EQ(DLIX_FTM_CFG_AND_EXEC_RZC_SWEEP_V2(handle, segments.data(), 2, 0, 1, 0), 1) << LogText();
    const auto decoded = engine.Segments();
    ASSERT_EQ(decoded.size(), 2u);
    EXPECT_EQ(decoded[0].buildElements, (std::vector<std::pair<uint16_t, uint16_t>>{{0, 20}, {1, 1}}));
    EXPECT_EQ(decoded[1].buildElements, (std::vector<std::pair<uint16_t, uint16_t>>{{0, 19}}));
}

TEST_F(XoSweepTest, GsmTxCalibrationBodies)
{
    ftm_cal_seq_bld_gsm_tx_cal_params da{};
    uint8_t* b = da.bytes;
    b[GsmTx::kStateCount] = 2;
    b[GsmTx::kStepDuration] = 40;
    uint8_t* e0 = b + GsmTx::kStates;
    e0[GsmTx::State::kPaState] = 1;
    e0[GsmTx::State::kModulation] = 3;
    e0[GsmTx::State::kRgiCount] = 2;
    e0[GsmTx::State::kRgis] = 10;
    e0[GsmTx::State::kRgis + 2] = 11;
    e0[GsmTx::State::kPowerOption] = 1;
    e0[GsmTx::State::kPowers] = 200;
    e0[GsmTx::State::kPowers + 2] = 190;
    e0[GsmTx::State::kLimitsGiven] = 1;
    e0[GsmTx::State::kLimits] = 7;
    uint8_t* e1 = e0 + GsmTx::kState;
    e1[GsmTx::State::kPaState] = 2;
    e1[GsmTx::State::kPowerOption] = 3;
    e1[GsmTx::State::kPowers] = 5;
    b[GsmTx::kDpdIncluded] = 1;
    b[GsmTx::kDpdPaState] = 4;
    b[GsmTx::kDpdPower] = 33;
    Bytes out;
    SweepByteWriter w{out};
    PackGsmTxCalBody(b, w);
    EXPECT_EQ(out, (Bytes{0, 0, 40, 0, 2,
                          1, 3, 2, 10, 0, 11, 0, 1, 200, 0, 190, 0, 1, 7, 0, 0, 0, 0, 0,
                          2, 0, 0, 3, 5, 0, 0,
                          1, 4, 33, 0}));
    EXPECT_STREQ(GetGsmSeqTypeName(b), "GSM_DA");

    std::vector<CalSeqSegment> segments(1);
    CalSeqSegment& s = segments[0];
    CalSeqSegment_Init(&s);
    s.Set<uint16_t>(CalSeq::kInterval, 3000);
    s.Set<uint32_t>(CalSeq::kBuild, 256);
    s.Set<uint16_t>(CalSeq::kBuildType, 10);
    s.gsmTx = std::make_unique<ftm_cal_seq_bld_gsm_tx_cal_params>(da);
    GenerateRzcOpcode(&s);
    ASSERT_EQ(DLIX_FTM_CFG_AND_EXEC_RZC_SWEEP_V2(handle, segments.data(), 1, 0, 1, 0), 1) << LogText();
    EXPECT_EQ(engine.Segments()[0].buildElements, (std::vector<std::pair<uint16_t, uint16_t>>{{1, 2}, {2, 0}}));
    EXPECT_TRUE(Logged("GSM_DA"));

    // The DPD variant: channel count, RGI-given flag, PA state and RGI.
    ftm_cal_seq_bld_gsm_tx_cal_params dpd{};
    dpd.bytes[GsmTx::kMode] = 1;
    dpd.bytes[GsmTx::kDpdChannels] = 3;
    dpd.bytes[GsmTx::kDpdRgiGiven] = 1;
    dpd.bytes[GsmTx::kDpdPaState] = 2;
    dpd.bytes[GsmTx::kDpdRgi] = 50;
    out.clear();
    PackGsmTxCalBody(dpd.bytes, w);
    EXPECT_EQ(out, (Bytes{0, 1, 3, 1, 2, 50, 0}));
    EXPECT_STREQ(GetGsmSeqTypeName(dpd.bytes), "GSM_DPD");
}

TEST_F(XoSweepTest, FbrxGainAndXptDelayBodies)
{
    // Tx settings with mask 0x27: PA state, RGI, bias and quiescent current.
    auto settings = [](uint8_t* t) {
        t[1] = 0x27;
        t[2] = 3;
        t[3] = 40;
        t[5] = 0x10;
        t[6] = 0x27;
        t[17] = 7;
        t[7] = 9;  // IQ gain kind: not selected by the mask
    };
    const Bytes settingsBytes{0, 0x27, 3, 40, 0, 0x10, 0x27, 7, 0};

    ftm_seq_cal_bld_xpt_delay_parameters delay{};
    delay.bytes[XptDelay::kValues] = 1;
    delay.bytes[XptDelay::kTable + 2 * 127] = 0x55;
    settings(delay.bytes + XptDelay::kSettings);
    Bytes out;
    SweepByteWriter w{out};
    PackXptDelayBody(delay.bytes, w);
    ASSERT_EQ(out.size(), 6u + 256u + settingsBytes.size());
    EXPECT_EQ(out[0], 1);
    EXPECT_EQ(out[6 + 254], 0x55);
    EXPECT_EQ(Bytes(out.end() - static_cast<long>(settingsBytes.size()), out.end()), settingsBytes);

    ftm_seq_cal_bld_fbrxgain_parameters gain{};
    gain.bytes[FbrxGain::kVersion] = 1;
    gain.bytes[FbrxGain::kMode] = 1;
    gain.bytes[FbrxGain::kCount] = 2;
    for (unsigned k = 0; k < 2; ++k) {
        gain.bytes[FbrxGain::kEntries + 3 * k] = static_cast<uint8_t>(k + 1);
        settings(gain.bytes + FbrxGain::kSettings + 24 * k);
    }
    out.clear();
    PackFbrxGainBody(gain.bytes, out);
    Bytes want{1, 3, 4, 0, 0, 0};
    for (uint8_t k = 1; k <= 2; ++k) {
        want.insert(want.end(), {0, 0, 12, 0, k, 0, 0});
        want.insert(want.end(), settingsBytes.begin(), settingsBytes.end());
    }
    EXPECT_EQ(out, want);

    std::vector<CalSeqSegment> segments(2);
    for (CalSeqSegment& s : segments) {
        CalSeqSegment_Init(&s);
        s.Set<uint16_t>(CalSeq::kInterval, 3000);
        s.Set<uint32_t>(CalSeq::kBuild, 256);
    }
    segments[0].Set<uint16_t>(CalSeq::kBuildType, 9);
    segments[0].fbrxGain = std::make_unique<ftm_seq_cal_bld_fbrxgain_parameters>(gain);
    segments[1].Set<uint16_t>(CalSeq::kBuildType, 11);
    segments[1].xptDelay = std::make_unique<ftm_seq_cal_bld_xpt_delay_parameters>(delay);
    for (CalSeqSegment& s : segments)
        GenerateRzcOpcode(&s);
    ASSERT_EQ(DLIX_FTM_CFG_AND_EXEC_RZC_SWEEP_V2(handle, segments.data(), 2, 0, 1, 0), 1) << LogText();
    const auto decoded = engine.Segments();
    ASSERT_EQ(decoded.size(), 2u);
    EXPECT_EQ(decoded[0].buildElements, (std::vector<std::pair<uint16_t, uint16_t>>{{0x104, 0}, {1, 0x27}, {2, 0x27}}));
    EXPECT_EQ(decoded[1].buildElements, (std::vector<std::pair<uint16_t, uint16_t>>{{11, 0x27}}));
}

TEST_F(XoSweepTest, FdRxRsbAndIp2FromTheRecord)
{
    std::vector<ESCSweepRecord> records(2);
    for (ESCSweepRecord& r : records) {
        ESC_ResetSweepRecord(&r);
        r.Set<uint16_t>(EscRec::kInterval, 3000);
        r.Set<uint32_t>(EscRec::kSeqBld, 256);
    }
    records[0].Set<uint16_t>(EscRec::kSeqBldType, 3);
    uint8_t* rsb = records[0].bytes.data() + EscRec::kFdRxRsbBlock;
    rsb[1] = 2;  // flags: bit 1 only
    rsb[11] = 0x34;
    records[1].Set<uint16_t>(EscRec::kSeqBldType, 12);
    uint8_t* ip2 = records[1].bytes.data() + EscRec::kIp2Block;
    ip2[0] = 3;
    ip2[1] = 2;
    ip2[2] = 5;
    ip2[3] = 6;
    ip2[12] = 0xF6;
    for (ESCSweepRecord& r : records)
        GenerateEscOpcode(&r);
    Bytes out;
    SweepByteWriter w{out};
    PackFdRxRsbBody(rsb, w);
    EXPECT_EQ(out, (Bytes{0, 2, 0, 0, 0, 0, 0, 0, 0, 0x34, 0}));
    out.clear();
    PackIp2Body(ip2, w);
    EXPECT_EQ(out, (Bytes{1, 0, 10, 0, 3, 2, 5, 6, 0xF6, 0, 0, 0, 0, 0}));
    ip2[1] = 40;  // more devices than the record holds: ten are sent
    out.clear();
    PackIp2Body(ip2, w);
    EXPECT_EQ(out[2], 18);
    ip2[1] = 2;
    ASSERT_EQ(DLIX_FTM_CFG_AND_EXEC_ESC_SWEEP(handle, records.data(), 2, 0, 1), 1) << LogText();
    const auto decoded = engine.Segments();
    ASSERT_EQ(decoded.size(), 2u);
    EXPECT_EQ(decoded[0].buildElements, (std::vector<std::pair<uint16_t, uint16_t>>{{3, 2}}));
    EXPECT_EQ(decoded[1].buildElements, (std::vector<std::pair<uint16_t, uint16_t>>{{12, 2}}));
}

TEST_F(XoSweepTest, CharacterizationExecuteParts)
{
    struct Case {
        size_t enable;
        uint8_t present;
        Bytes body;
    };
    const Case cases[] = {
        {0, 1, {0, 1, 0, 6, 0, 0xE9, 3, 4, 0, 5, 0}},
        {10, 1, {2, 1, 0, 4, 0, 0x10, 0x27, 0, 0}},
        {16, 0, {3, 0}},
    };
    for (const Case& c : cases) {
        ftm_seq_char_exec_parameters x{};
        x.bytes[2] = 0xE9;
        x.bytes[3] = 3;
        x.bytes[4] = 4;
        x.bytes[6] = 5;
        x.bytes[12] = 0x10;
        x.bytes[13] = 0x27;
        x.bytes[c.enable] = 1;
        x.bytes[c.enable + 1] = c.present;
        Bytes out;
        SweepByteWriter w{out};
        PackCharExecBody(x.bytes, w);
        EXPECT_EQ(out, c.body) << c.enable;
    }
    // ESC record and RZC segment forms.
    std::vector<ESCSweepRecord> records(1);
    ESC_ResetSweepRecord(&records[0]);
    records[0].Set<uint16_t>(EscRec::kInterval, 3000);
    records[0].Set<uint32_t>(EscRec::kSeqExec, 256);
    records[0].Set<uint16_t>(EscRec::kSeqExecType, 8);
    records[0].bytes[EscRec::kCharExecBlock + 10] = 1;
    records[0].bytes[EscRec::kCharExecBlock + 11] = 1;
    GenerateEscOpcode(&records[0]);
    ASSERT_EQ(DLIX_FTM_CFG_AND_EXEC_ESC_SWEEP(handle, records.data(), 1, 0, 1), 1) << LogText();
    EXPECT_EQ(engine.Segments()[0].buildElements, (std::vector<std::pair<uint16_t, uint16_t>>{{0x802, 1}}));
    std::vector<CalSeqSegment> segments(1);
    CalSeqSegment_Init(&segments[0]);
    segments[0].Set<uint16_t>(CalSeq::kInterval, 3000);
    segments[0].Set<uint32_t>(CalSeq::kExec, 256);
    segments[0].Set<uint16_t>(CalSeq::kExecType, 8);
    GenerateRzcOpcode(&segments[0]);
    EXPECT_EQ(DLIX_FTM_CFG_AND_EXEC_RZC_SWEEP_V2(handle, segments.data(), 1, 0, 1, 0), 0);  // no parameter block
    segments[0].charExec = std::make_unique<ftm_seq_char_exec_parameters>();
    segments[0].charExec->bytes[16] = 1;
    ASSERT_EQ(DLIX_FTM_CFG_AND_EXEC_RZC_SWEEP_V2(handle, segments.data(), 1, 0, 1, 0), 1) << LogText();
    EXPECT_EQ(engine.Segments()[0].buildElements, (std::vector<std::pair<uint16_t, uint16_t>>{{0x803, 0}}));
}

} // namespace xo_trigger_test
