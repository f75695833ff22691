// Sequence build bodies of the XPT calibration (type 7, element list
// version 1), XPT characterization (type 8) and internal device calibration
// (type 17) payloads, byte for byte from their blocks, in both sweep forms
// where they exist, and the emulated phone walking them.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "../diag/FamilyFixture.h"
#include "phone_emulator/SweepEngine.h"
#include "phonelib/ftm/CalSeqSegment.h"
#include "phonelib/ftm/DlixFtmApi.h"
#include "phonelib/ftm/ESCSweepRecord.h"
#include "phonelib/ftm/EscSegmentPacker.h"
#include "phonelib/ftm/RzcSegmentPacker.h"
#include "phonelib/ftm/SequenceBuildBodies.h"

namespace sequence_build_payload_test {

using Bytes = std::vector<uint8_t>;

template <typename T>
void Put(uint8_t* p, size_t at, T v)
{
    std::memcpy(p + at, &v, sizeof v);
}

// Appends little-endian values.
struct B {
    Bytes b;
    B& u8(uint32_t v)
    {
        b.push_back(static_cast<uint8_t>(v));
        return *this;
    }
    B& u16(uint32_t v) { return u8(v).u8(v >> 8); }
    B& u32(uint32_t v) { return u16(v).u16(v >> 16); }
    B& zeros(size_t n)
    {
        b.insert(b.end(), n, 0);
        return *this;
    }
    B& add(const Bytes& x)
    {
        b.insert(b.end(), x.begin(), x.end());
        return *this;
    }
};

Bytes Body(void (*pack)(const uint8_t*, std::vector<uint8_t>&), const uint8_t* block)
{
    Bytes out;
    pack(block, out);
    return out;
}

TEST(XptCharBuild, EachPartWithItsElements)
{
    // RGI-bias part: two RGIs, one bias, the override values and the first option.
    {
        std::vector<uint8_t> block(1485, 0);
        block[0] = 1;
        uint8_t* p = block.data() + 1;
        p[0] = 1;
        Put<uint32_t>(p, 1, 0x01020304);
        Put<uint16_t>(p, 5, 0x0506);
        Put<uint16_t>(p, 7, 2);
        Put<uint16_t>(p, 9, 10);
        Put<uint16_t>(p, 11, 11);
        Put<uint16_t>(p, 69, 1);
        Put<uint16_t>(p, 71, 700);
        Put<uint16_t>(p, 311, 3);
        Put<uint16_t>(p, 313, 4);
        Put<int16_t>(p, 315, 50);
        p[375] = 1;
        Put<uint32_t>(p, 376, 1);
        Put<uint32_t>(p, 380, 2);
        Put<uint32_t>(p, 384, 3);
        p[388] = 1;
        p[389] = 1;
        B e;
        e.u8(0).u8(3);
        e.u8(0).u16((2 + 1 + 37) * 2).u32(0x01020304).u16(0x0506).u16(2).u16(10).u16(11).u16(1).u16(700).u16(3).u16(4).u16(50).zeros(58);
        e.u8(1).u16(12).u32(1).u32(2).u32(3);
        e.u8(2).u16(1).u8(1);
        EXPECT_EQ(Body(PackXptCharBuildBody, block.data()), e.b);
    }
    // Pin part: one frequency, one row, limits and extension.
    {
        std::vector<uint8_t> block(1485, 0);
        block[395] = 1;
        uint8_t* p = block.data() + 396;
        p[0] = 1;
        Put<uint32_t>(p, 1, 7);
        Put<uint16_t>(p, 5, 1);
        Put<uint32_t>(p, 7, 1747500);
        Put<uint16_t>(p, 71, 1);
        const size_t columns[6] = {73, 85, 97, 109, 121, 133};
        for (size_t c = 0; c < 6; ++c)
            Put<uint16_t>(p, columns[c], static_cast<uint16_t>(c + 1));
        p[145] = 9;
        p[159] = 1;
        p[160] = 1;
        Put<uint16_t>(p, 161, 1);
        Put<int16_t>(p, 163, -100);
        Put<int16_t>(p, 175, 100);
        p[187] = 1;
        Put<uint16_t>(p, 188, 2);
        Put<uint16_t>(p, 190, 5);
        Put<uint16_t>(p, 192, 6);
        Put<uint16_t>(p, 446, 77);
        B e;
        e.u8(2).u8(3);
        e.u8(0).u16((3 * 1 + 1) * 4 + 9).u32(7).u16(1).u32(1747500).u16(1).u16(1).u16(2).u16(3).u16(4).u16(5).u16(6).u8(9);
        e.u8(2).u16(7).u8(1).u16(1).u16(0xFF9C).u16(100);
        e.u8(3).u16(2 * 2 + 4).u16(2).u16(5).u16(6).u16(77);
        EXPECT_EQ(Body(PackXptCharBuildBody, block.data()), e.b);
    }
    // Volterra part: one entry of two RGIs and biases, ET list, delay.
    {
        std::vector<uint8_t> block(1485, 0);
        block[844] = 1;
        uint8_t* p = block.data() + 845;
        p[0] = 1;
        p[1] = 1;
        p[2] = 3;   // PA state
        p[10] = 2;  // ET
        p[18] = 2;
        Put<uint16_t>(p, 26, 40);
        Put<uint16_t>(p, 28, 41);
        Put<uint16_t>(p, 186, 800);
        Put<uint16_t>(p, 188, 801);
        Put<uint16_t>(p, 346, 1);
        Put<uint16_t>(p, 348, 2);
        p[350] = 3;
        p[351] = 1;
        Put<uint16_t>(p, 352, 1);
        Put<uint16_t>(p, 354, 9);
        Put<uint16_t>(p, 610, 10);
        p[637] = 1;
        Put<uint16_t>(p, 638, 66);
        B e;
        e.u8(3).u8(3);
        e.u8(0).u16(1 + 3 + 8 + 5).u8(1).u8(3).u8(2).u8(2).u16(40).u16(41).u16(800).u16(801).u16(1).u16(2).u8(3);
        e.u8(1).u16(2 * 1 + 4).u16(1).u16(9).u16(10);
        e.u8(3).u16(2).u16(66);
        EXPECT_EQ(Body(PackXptCharBuildBody, block.data()), e.b);
    }
    // No part enabled: nothing after the head.
    std::vector<uint8_t> none(1485, 0);
    EXPECT_TRUE(Body(PackXptCharBuildBody, none.data()).empty());
}

TEST(XptBuild, VersionOneElementsForEveryEnabledGroup)
{
    std::vector<uint8_t> b(4206, 0);
    b[0] = 1;
    b[1] = 1;
    b[2] = 7;  // action
    b[8] = 1;
    b[9] = 2;
    b[10] = 3;
    Put<uint16_t>(b.data(), 11, 0x1234);
    b[31] = 1;
    Put<uint16_t>(b.data(), 32, 2);
    Put<uint16_t>(b.data(), 35, 1);
    Put<uint16_t>(b.data(), 37, 30);
    Put<uint16_t>(b.data(), 237, 2);
    Put<uint16_t>(b.data(), 239, 500);
    Put<uint16_t>(b.data(), 241, 600);
    Put<int16_t>(b.data(), 439, 150);
    Put<int16_t>(b.data(), 441, 160);
    b[2047] = 1;
    Put<uint16_t>(b.data(), 2050, 250);
    b[2057] = 1;
    Put<int16_t>(b.data(), 2058, -50);
    b[2083] = 1;
    b[2084] = 1;
    b[2085] = 1;
    Put<uint16_t>(b.data(), 2086, 900);
    Put<uint16_t>(b.data(), 2102, 3000);
    Put<uint16_t>(b.data(), 2118, 1);
    Put<uint16_t>(b.data(), 2118 + 254, 128);
    b[4173] = 1;
    b[4174] = 1;
    B e;
    e.u8(6);
    e.u16(50).u16(1).u8(7);
    e.u16(52).u16(5).u8(2).u8(3).u16(0x1234).u8(0);
    e.u16(57).u16(3 + 2 + 2 + 2 + 4 + 4 + 2).u16(2).u8(0).u16(1).u16(30).u16(2).u16(500).u16(600).u16(150).u16(160).u16(0);
    e.u16(60).u16(9 + 1 + 2 + 1).u16(0).u16(250).u8(0).u16(0).u16(0).u8(1).u16(0xFFCE).u8(0);
    Bytes table(256, 0);
    table[0] = 1;
    table[254] = 128;
    e.u16(61).u16(260 + 2).u8(1).u8(1).u16(900).u16(3000).add(table);
    e.u16(64).u16(1).u8(1);
    Bytes out;
    PackXptV1Body(b.data(), out);
    EXPECT_EQ(out, e.b);

    // ESC: the record's block with version 1; a version-0 list is refused.
    ESCSweepRecord r;
    ESC_ResetSweepRecord(&r);
    std::memcpy(r.bytes.data() + EscRec::kXptV1Block, b.data(), b.size());
    r.Set<uint32_t>(EscRec::kSeqBld, 256);
    r.Set<uint16_t>(EscRec::kSeqBldType, 7);
    GenerateEscOpcode(&r);
    Bytes packed;
    uint32_t expected = 0;
    std::string error;
    ASSERT_TRUE(PackEscSegment(r, packed, expected, error)) << error;
    EXPECT_EQ(Bytes(packed.begin() + 20, packed.end()), e.b);
    r.bytes[EscRec::kXptV1Block] = 0;
    EXPECT_FALSE(PackEscSegment(r, packed, expected, error));
    EXPECT_NE(error.find("version 0"), std::string::npos);
}

// An IDC block of the short layout with JRF and Tx RSB enabled, one path
// entry with Rx RSB.
struct IdcFixture {
    std::vector<uint8_t> block = std::vector<uint8_t>(370, 0);
    std::vector<uint8_t> entry = std::vector<uint8_t>(358, 0);
    IdcFixture()
    {
        uint8_t* b = block.data();
        Put<uint16_t>(b, 0, 10);
        Put<uint16_t>(b, 2, 3);
        b[4] = 1;
        Put<uint32_t>(b, 5, 1747500);
        Put<uint32_t>(b, 9, 1842500);
        Put<uint16_t>(b, 13, 0x05);  // Tx RSB (bit 0) and JRF (bit 2)
        b[15] = 1;
        b[17] = 1;
        uint8_t* s = b + 18;
        s[0] = 1;  // JRF
        s[1] = 2;
        Put<uint16_t>(s, 2, 0x0009);
        s[4] = 3;
        s[175] = 1;  // Tx RSB
        Put<uint16_t>(s, 176, 0x0004);
        s[178] = 6;
        b[363] = 1;
        Put<uint16_t>(b, 364, 1);
        uint8_t* e = entry.data();
        for (unsigned k = 0; k < 12; ++k)
            e[k] = static_cast<uint8_t>(k + 1);
        Put<uint16_t>(e, 10, 0x02);  // Rx RSB
        e[12] = 1;
        e[13 + 5] = 1;
        e[13 + 6] = 4;
        Put<uint16_t>(e, 13 + 7, 0x0010);
        e[13 + 9] = 2;
    }
    Bytes Expected() const
    {
        B e;
        e.u8(3);
        e.u8(0).u16(16).u16(10).u16(3).u8(1).u32(1747500).u32(1842500).u16(0x05).u8(1);
        e.u8(1).u16(1 + 7 + 6).u8(2);
        e.u8(2).u16(4).u8(2).u16(0x0009).u8(3);
        e.u8(5).u16(3).u16(0x0004).u8(6);
        e.u8(6).u16(1 + 15 + 7).u8(2);
        e.u8(7).u16(12).u8(1).u8(2).u8(3).u8(4).u8(5).u8(6).u8(7).u8(8).u8(9).u8(10).u8(0x02).u8(0);
        e.u8(4).u16(4).u8(4).u16(0x0010).u8(2);
        return e.b;
    }
};

TEST(IdcBuild, HeadGroupAndPathEntries)
{
    IdcFixture f;
    Bytes out;
    PackIdcBody(f.block.data(), {f.entry.data()}, out);
    EXPECT_EQ(out, f.Expected());

    // The long layout: head element 9, the long Tx RSB element 12 with its lists.
    f.block[16] = 1;
    f.block[363] = 0;
    uint8_t* tx = f.block.data() + 18 + 175;
    tx[4] = 1;
    tx[8] = 1;
    Put<uint32_t>(tx, 9, 1950000);
    tx[6] = 1;
    tx[7] = 40;
    Put<uint32_t>(tx, 78, 0xAABBCCDD);
    B e;
    e.u8(2);
    e.u8(9).u16(9).u16(10).u16(3).u8(1).u8(1).u16(0x05).u8(1);
    e.u8(1).u16(1 + 7 + 3 + 2 + 4 + 2 + 3 + 4).u8(2);
    e.u8(2).u16(4).u8(2).u16(0x0009).u8(3);
    e.u8(12).u16(2 + 4 + 2 + 3 + 4).u8(1).u8(1).u32(1950000).u8(0).u8(0).u8(1).u8(40).u8(6).u32(0xAABBCCDD);
    out.clear();
    PackIdcBody(f.block.data(), {}, out);
    EXPECT_EQ(out, e.b);

    // No calibration type: the head alone.
    Put<uint16_t>(f.block.data(), 13, 0);
    out.clear();
    PackIdcBody(f.block.data(), {}, out);
    EXPECT_EQ(out[0], 1);
    EXPECT_EQ(out.size(), 1u + 3u + 9u);
}

class BuildBodiesOnPhone : public family::PhoneFixture {
protected:
    emu::SweepEngine engine{model};
};

TEST_F(BuildBodiesOnPhone, XptCharAndIdcSegmentsDecodeOnThePhone)
{
    std::vector<CalSeqSegment> segments(3);
    for (CalSeqSegment& s : segments) {
        CalSeqSegment_Init(&s);
        s.Set<uint16_t>(CalSeq::kInterval, 500);
        s.Set<uint32_t>(CalSeq::kBuild, 256);
    }
    IdcFixture f;
    segments[0].Set<uint16_t>(CalSeq::kBuildType, 17);
    segments[0].idcSeqData = std::make_unique<ftm_cal_seq_bld_idc_seq_data>();
    std::memcpy(segments[0].idcSeqData->bytes, f.block.data(), f.block.size());
    segments[0].idcEntries.push_back(std::make_unique<ftm_cal_seq_bld_idc_entry>());
    std::memcpy(segments[0].idcEntries[0]->bytes, f.entry.data(), f.entry.size());
    segments[1].Set<uint16_t>(CalSeq::kBuildType, 8);
    segments[1].charBuild = std::make_unique<ftm_seq_char_bld_parameters>();
    std::memset(segments[1].charBuild->bytes, 0, sizeof segments[1].charBuild->bytes);
    segments[1].charBuild->bytes[395] = 1;
    segments[2].Set<uint16_t>(CalSeq::kBuildType, 7);
    segments[2].xptBuild = std::make_unique<ftm_cal_seq_bld_v2_xpt_params>();
    std::memset(segments[2].xptBuild->bytes, 0, sizeof segments[2].xptBuild->bytes);
    segments[2].xptBuild->bytes[1] = 1;
    for (CalSeqSegment& s : segments)
        GenerateRzcOpcode(&s);
    ASSERT_EQ(DLIX_FTM_CFG_AND_EXEC_RZC_SWEEP_V2(handle, segments.data(), 3, 0, 1, 0), 1) << LogText();
    const auto decoded = engine.Segments();
    ASSERT_EQ(decoded.size(), 3u);
    for (const auto& p : engine.Packets())
        EXPECT_TRUE(p.decodeOk);
    using Elements = std::vector<std::pair<uint16_t, uint16_t>>;
    EXPECT_EQ(decoded[0].buildElements, (Elements{{0x1700, 16}, {0x1701, 14}, {0x1706, 23}}));
    EXPECT_EQ(decoded[1].buildElements, (Elements{{0x8200, (3 * 0 + 0) * 4 + 9}}));
    EXPECT_EQ(decoded[2].buildElements, (Elements{{50, 1}}));
}

TEST_F(BuildBodiesOnPhone, RadioSetUpKindsSeventeenAndEighteenDecodeOnThePhone)
{
    std::vector<CalSeqSegment> segments(3);
    const uint8_t kinds[3] = {17, 18, 17};
    const uint8_t versions[3] = {1, 1, 0};
    for (size_t k = 0; k < segments.size(); ++k) {
        CalSeqSegment& s = segments[k];
        CalSeqSegment_Init(&s);
        s.Set<uint16_t>(CalSeq::kInterval, 500);
        s.Set<uint32_t>(CalSeq::kBuild, 256);
        s.Set<uint16_t>(CalSeq::kBuildType, 1);
        s.radioSetup = std::make_unique<ftm_cal_seq_bld_radio_setup_params>();
        uint8_t* b = s.radioSetup->bytes.data();
        b[RadioSetup::kVersion] = versions[k];
        b[RadioSetup::kSetupKind] = kinds[k];
        b[RadioSetup::kPathCount] = 1;
        if (versions[k] == 1) {
            uint8_t* p = b + RadioSetup::kPaths;
            p[RadioSetup::V1::kWaveform] = 1;  // transmit path, antenna kind 1
            p[RadioSetup::V1::kKind17Flag] = 1;
            p[RadioSetup::V1::kKind17Count] = 2;
            Put<uint32_t>(p, RadioSetup::V1::kBandValue, 5);
            Put<uint16_t>(p, RadioSetup::V1::kChannelOverride, 0xFFFF);
            Put<uint32_t>(p, RadioSetup::V1::kSecondList, 19575);
            p[RadioSetup::V1::kSecondCount] = 1;
        } else {
            uint8_t* p = b + RadioSetup::kPaths;
            p[RadioSetup::V0::kRole] = 2;
            p[RadioSetup::V0::kWaveform] = 1;
            p[RadioSetup::V0::kKind17Flag] = 1;
            p[RadioSetup::V0::kKind17Count] = 1;
        }
        GenerateRzcOpcode(&s);
    }
    ASSERT_EQ(DLIX_FTM_CFG_AND_EXEC_RZC_SWEEP_V2(handle, segments.data(), 3, 0, 1, 0), 1) << LogText();
    for (const auto& p : engine.Packets())
        EXPECT_TRUE(p.decodeOk);
    const auto decoded = engine.Segments();
    ASSERT_EQ(decoded.size(), 3u);
    for (size_t k = 0; k < 3; ++k) {
        EXPECT_EQ(decoded[k].radioSetupVersion, versions[k]);
        EXPECT_EQ(decoded[k].radioSetupKind, kinds[k]);
        ASSERT_EQ(decoded[k].radioPaths.size(), 1u) << k;
    }
    EXPECT_EQ(decoded[0].radioPaths[0].values, std::vector<uint32_t>{19575});
    EXPECT_EQ(decoded[0].radioPaths[0].waveform, 1);
}

} // namespace sequence_build_payload_test
