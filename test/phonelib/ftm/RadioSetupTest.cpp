// Radio set-up bodies of sequence build segments (both block formats), their
// log names, and the radio configure and tear-down entry points against the
// emulated phone's sweep engine.
#include <gtest/gtest.h>

#include <cstring>

#include "../diag/FamilyFixture.h"
#include "phone_emulator/SweepEngine.h"
#include "phonelib/ftm/CalSeqSegment.h"
#include "phonelib/ftm/DlixFtmApi.h"
#include "phonelib/ftm/ESCSweepRecord.h"
#include "phonelib/ftm/EscSegmentPacker.h"
#include "phonelib/ftm/RadioSetupPayload.h"
#include "phonelib/ftm/RzcSegmentPacker.h"

namespace radio_setup_test {

using Bytes = std::vector<uint8_t>;

struct Block {
    ftm_cal_seq_bld_radio_setup_params p;
    Block(uint8_t version, uint8_t kind, uint16_t technology, uint8_t tearDown, uint8_t paths)
    {
        p.bytes[RadioSetup::kVersion] = version;
        p.bytes[RadioSetup::kSetupKind] = kind;
        Set<uint16_t>(RadioSetup::kTechnology, technology);
        p.bytes[RadioSetup::kTearDown] = tearDown;
        p.bytes[RadioSetup::kPathCount] = paths;
    }
    template <typename T>
    void Set(size_t at, T v)
    {
        std::memcpy(p.bytes.data() + at, &v, sizeof v);
    }
    size_t V0Path(unsigned i) const { return RadioSetup::kPaths + RadioSetup::V0::kEntry * i; }
    size_t V1Path(unsigned i) const { return RadioSetup::kPaths + RadioSetup::V1::kEntry * i; }
};

Bytes Body(const Block& b)
{
    Bytes out;
    SweepByteWriter w{out};
    std::string error;
    EXPECT_TRUE(PackRadioSetupBody(b.p.bytes.data(), w, error)) << error;
    return out;
}

TEST(RadioSetupBody, Version1TearDownIsTheHeaderElementOnly)
{
    Block b(1, 2, 0x0102, 1, 3);
    EXPECT_EQ(Body(b), (Bytes{1, 1, 0, 7, 2, 0x02, 0x01, 1, 3}));
}

TEST(RadioSetupBody, Version1PathElements)
{
    using namespace RadioSetup::V1;
    Block b(1, 3, 9, 0, 2);
    // Path 0: receive, channel list of ten values (eight are sent), no override.
    size_t p = b.V1Path(0);
    b.Set<uint16_t>(p + kBand, 66);
    b.p.bytes[p + kSubBand] = 1;
    b.Set<uint16_t>(p + kDevice, 0x0A0B);
    b.Set<uint16_t>(p + kSignalPath, 0x0C0D);
    b.Set<uint16_t>(p + kAntennaPath, 0x0E0F);
    b.Set<uint16_t>(p + kPathValue, 0x1011);
    b.p.bytes[p + kDirection] = 1;
    b.p.bytes[p + kBandwidth] = 20;
    b.p.bytes[p + kSecondCount] = 10;
    for (unsigned k = 0; k < 8; ++k)
        b.Set<uint32_t>(p + kSecondList + 4 * k, 1000 + k);
    b.Set<uint16_t>(p + kChannelOverride, 0xFFFF);
    // Path 1: transmit, frequency list of one value, waveform, channel override.
    p = b.V1Path(1);
    b.Set<uint16_t>(p + kBand, 3);
    b.p.bytes[p + kListSelector] = 1;
    b.p.bytes[p + kFirstCount] = 1;
    b.Set<uint32_t>(p + kFirstList, 0x00ABCDEF);
    b.p.bytes[p + kWaveform] = 3;
    b.Set<uint32_t>(p + kWaveformValue, 0x01020304);
    b.p.bytes[p + kRbCount] = 50;
    b.p.bytes[p + kStartRb] = 4;
    b.Set<uint16_t>(p + kChannelOverride, 0x0123);

    Bytes want{1, 5, 0, 7, 3, 9, 0, 0, 2};
    const Bytes path0{1, 50, 0, 66, 0, 1, 0x0B, 0x0A, 0x0D, 0x0C, 0x0F, 0x0E, 0x11, 0x10, 1, 20, 0, 8};
    want.insert(want.end(), path0.begin(), path0.end());
    for (unsigned k = 0; k < 8; ++k) {
        const uint32_t v = 1000 + k;
        want.insert(want.end(), {static_cast<uint8_t>(v), static_cast<uint8_t>(v >> 8), 0, 0});
    }
    const Bytes path1{1, 22, 1, 3, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 0xEF, 0xCD, 0xAB, 0,
                      2, 9, 3, 4, 3, 2, 1, 50, 4,
                      4, 4, 0x23, 0x01};
    want.insert(want.end(), path1.begin(), path1.end());
    EXPECT_EQ(Body(b), want);
}

TEST(RadioSetupBody, Version0SetUpAndTearDown)
{
    using namespace RadioSetup::V0;
    Block b(0, 0, 1, 0, 1);
    const size_t p = b.V0Path(0);
    b.Set<uint16_t>(p + kBand, 5);
    b.p.bytes[p + kSubBand] = 2;
    b.p.bytes[p + kBandwidth] = 10;
    b.p.bytes[p + kChannelCount] = 1;
    b.Set<uint32_t>(p + kChannels, 0x1234);
    b.Set<uint16_t>(p + kDevice, 1);
    b.Set<uint32_t>(p + kSignalPath, 0x55);
    b.Set<uint16_t>(p + kAntennaPath, 2);
    b.p.bytes[p + kNvContainer] = 7;
    b.p.bytes[p + kRole] = 0;
    b.p.bytes[p + kWaveform] = 1;
    b.Set<uint32_t>(p + kWaveformValue, 0x0A0B0C0D);
    EXPECT_EQ(Body(b), (Bytes{0, 0, 1, 0, 0, 1, 5, 0, 2, 1, 0, 0x55, 0, 0, 0, 2, 0, 0, 0, 7, 0, 1, 0x34, 0x12, 0, 0, 10, 1, 0x0D,
                              0x0C, 0x0B, 0x0A}));
    // A second path of the pair carries no waveform.
    b.p.bytes[p + kRole] = 2;
    EXPECT_EQ(Body(b).size(), 27u);
    Block down(0, 0, 1, 1, 1);
    EXPECT_EQ(Body(down), (Bytes{0, 0, 1, 0, 1}));
    Block other(7, 0, 1, 0, 1);
    EXPECT_EQ(Body(other), (Bytes{7}));
}

TEST(RadioSetupBody, KindsSeventeenAndEighteenCarryTheirExtraFields)
{
    // An empty path element of version 1 (index, zero fields, no values).
    auto path = [](uint8_t direction) {
        return Bytes{1, 18, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, direction, 0, 0, 0};
    };
    {
        // Kind 18: a receive path with a band value gets element 3.
        using namespace RadioSetup::V1;
        Block b(1, 18, 1, 0, 1);
        const size_t p = b.V1Path(0);
        b.p.bytes[p + kDirection] = 1;
        b.Set<uint32_t>(p + kBandValue, 0x01020304);
        b.Set<uint16_t>(p + kChannelOverride, 0xFFFF);
        Bytes want{1, 3, 0, 7, 18, 1, 0, 0, 1};
        const Bytes p0 = path(1);
        want.insert(want.end(), p0.begin(), p0.end());
        want.insert(want.end(), {3, 6, 4, 3, 2, 1});
        EXPECT_EQ(Body(b), want);
    }
    {
        // Kind 17: a transmit path's antenna kind 1 with its value, the
        // extras not framed, then element 5 for an IBW byte of 0.
        using namespace RadioSetup::V1;
        Block b(1, 17, 1, 0, 1);
        const size_t p = b.V1Path(0);
        b.p.bytes[p + kWaveform] = 1;
        b.Set<uint32_t>(p + kWaveformValue, 0x0A0B0C0D);
        b.p.bytes[p + kKind17Flag] = 1;
        b.p.bytes[p + kKind17Count] = 1;
        const Bytes item{1, 2, 0, 3, 0, 4, 0, 0, 0};
        std::copy(item.begin(), item.end(), b.p.bytes.begin() + static_cast<long>(p + kKind17Items));
        Bytes want{1, 3, 0, 7, 17, 1, 0, 0, 1};
        const Bytes p0 = path(0);
        want.insert(want.end(), p0.begin(), p0.end());
        want.insert(want.end(), {1, 0x0D, 0x0C, 0x0B, 0x0A, 1, 1});
        want.insert(want.end(), item.begin(), item.end());
        want.insert(want.end(), {5, 3, 0});
        EXPECT_EQ(Body(b), want);
    }
    {
        // Version 0, kind 17: a second path (antenna mode 1) with the flag
        // sends the antenna kind and its value after the flag.
        using namespace RadioSetup::V0;
        Block b(0, 17, 1, 0, 1);
        const size_t p = b.V0Path(0);
        b.p.bytes[p + kRole] = 1;
        b.p.bytes[p + kWaveform] = 1;
        b.Set<uint32_t>(p + kWaveformValue, 7);
        b.p.bytes[p + kKind17Flag] = 1;
        const Bytes body = Body(b);
        EXPECT_EQ(Bytes(body.end() - 7, body.end()), (Bytes{1, 1, 7, 0, 0, 0, 0}));
    }
}

TEST(RadioSetupBody, LogNames)
{
    struct Case {
        uint8_t version, kind, tearDown;
        const char* name;
    };
    const Case cases[] = {
        {0, 0, 1, "RS_TEARDOWN"}, {0, 3, 0, "RS_TUNE"},        {0, 5, 0, "RS_ANT_SWT"},        {0, 1, 0, "RS_COMPLETE"},
        {1, 2, 1, "RS_V1_TEARDOWN"}, {1, 0, 0, "RS_V1_TECH"}, {1, 4, 0, "RS_V1_BANDWITDH"}, {1, 6, 0, "RS_V1_DYNAMIC_IBW"},
        {1, 9, 0, "RS_V1_UNKNOWN"}, {1, 1, 2, "RS_V1_BAND"},  {2, 0, 0, "RS_VERSION_UNKNOWN"},
    };
    for (const Case& c : cases) {
        Block b(c.version, c.kind, 0, c.tearDown, 0);
        EXPECT_STREQ(GetRadioSetupTypeName(b.p.bytes.data()), c.name) << int(c.version) << " " << int(c.kind);
    }
}

TEST(RadioSetupBody, RzcBuildSegmentNeedsItsBlock)
{
    CalSeqSegment s;
    CalSeqSegment_Init(&s);
    s.Set<uint32_t>(CalSeq::kBuild, 256);
    s.Set<uint16_t>(CalSeq::kBuildType, 1);
    GenerateRzcOpcode(&s);
    Bytes out;
    uint32_t expected = 0;
    std::string error;
    EXPECT_FALSE(PackRzcSegment(s, out, expected, error));
    EXPECT_TRUE(out.empty());
    Block b(1, 2, 1, 1, 0);
    s.radioSetup = std::make_unique<ftm_cal_seq_bld_radio_setup_params>(b.p);
    ASSERT_TRUE(PackRzcSegment(s, out, expected, error)) << error;
    const Bytes body = Body(b);
    ASSERT_GE(out.size(), body.size());
    EXPECT_TRUE(std::equal(body.begin(), body.end(), out.end() - static_cast<long>(body.size())));
}

class RadioConfigTest : public family::PhoneFixture {
protected:
    emu::SweepEngine engine{model};
};

TEST_F(RadioConfigTest, ChannelChangeOfFormatZeroSendsBuildAndExecute)
{
    Block b(0, 3, 1, 1, 1);  // the operation byte is forced to set up
    b.Set<uint16_t>(b.V0Path(0) + RadioSetup::V0::kBand, 7);
    b.Set<uint16_t>(b.V0Path(0) + RadioSetup::V0::kDevice, 2);
    b.p.bytes[b.V0Path(0) + RadioSetup::V0::kChannelCount] = 1;
    b.Set<uint32_t>(b.V0Path(0) + RadioSetup::V0::kChannels, 3100);
    ASSERT_EQ(DLIX_FTM_RADIO_CONFIG_V1(handle, &b.p), 1) << LogText();
    const auto packets = engine.Packets();
    ASSERT_EQ(packets.size(), 1u);
    EXPECT_TRUE(packets[0].decodeOk);
    EXPECT_EQ(packets[0].sweepListFlag, 0);
    EXPECT_EQ(packets[0].segmentCount, 2);
    const auto segments = engine.Segments();
    ASSERT_EQ(segments.size(), 2u);
    EXPECT_EQ(segments[0].opcode, 0x40000u | (1ull << 62));
    EXPECT_EQ(segments[0].interval, 60000);
    EXPECT_EQ(segments[0].seqBuildType, 1);
    EXPECT_EQ(segments[0].radioSetupVersion, 0);
    EXPECT_EQ(segments[0].radioSetupKind, 3);
    EXPECT_EQ(segments[0].radioSetupTearDown, 0);
    ASSERT_EQ(segments[0].radioPaths.size(), 1u);
    EXPECT_EQ(segments[0].radioPaths[0].band, 7);
    EXPECT_EQ(segments[0].radioPaths[0].device, 2);
    EXPECT_EQ(segments[0].radioPaths[0].values, (std::vector<uint32_t>{3100}));
    EXPECT_EQ(segments[1].opcode, 0x80000u | (1ull << 62));
    EXPECT_EQ(segments[1].seqExecType, 1);
    const std::string log = LogText();
    const size_t member = log.find("DLIX_FTM_RADIO_CONFIG_V1");
    const size_t sweep = log.find("DLIX_FTM_CFG_AND_EXEC_RZC_SWEEP");
    const size_t fetch = log.find("DLIX_FTM_GET_ESC_SWEEP_RESULTS");
    ASSERT_NE(member, std::string::npos);
    EXPECT_TRUE(member < sweep && sweep < fetch && fetch != std::string::npos);
    EXPECT_NE(log.find("RS_TUNE"), std::string::npos);
}

TEST_F(RadioConfigTest, OneSegmentForOtherKindsAndForTearDown)
{
    Block b(0, 2, 1, 0, 0);
    ASSERT_EQ(DLIX_FTM_RADIO_CONFIG_V1(handle, &b.p), 1) << LogText();
    ASSERT_EQ(engine.Segments().size(), 1u);

    Block v1(1, 3, 1, 0, 0);  // format 1: no execute segment of its own
    ASSERT_EQ(DLIX_FTM_RADIO_CONFIG_V1(handle, &v1.p), 1) << LogText();
    ASSERT_EQ(engine.Segments().size(), 1u);
    EXPECT_EQ(engine.Segments()[0].radioSetupVersion, 1);

    ASSERT_EQ(DLIX_FTM_RADIO_TEAR_DOWN_V1(handle, &b.p), 1) << LogText();
    const auto segments = engine.Segments();
    ASSERT_EQ(segments.size(), 1u);
    EXPECT_EQ(segments[0].radioSetupTearDown, 1);
    EXPECT_EQ(engine.Packets().back().sweepListFlag, 1);
}

TEST_F(RadioConfigTest, FailuresGiveZero)
{
    Block b(0, 3, 1, 0, 0);
    EXPECT_EQ(DLIX_FTM_RADIO_CONFIG_V1(handle, nullptr), 0);
    engine.SetImmediateStatuses({5});
    EXPECT_EQ(DLIX_FTM_RADIO_CONFIG_V1(handle, &b.p), 0);
    engine.SetBusyAnswers(20);
    EXPECT_EQ(DLIX_FTM_RADIO_TEAR_DOWN_V1(handle, &b.p), 0);
    EXPECT_EQ(DLIX_FTM_RADIO_CONFIG_V1(nullptr, &b.p), 0);
}

} // namespace radio_setup_test
