// RZC sweeps of versions 2 and 3: segment bytes, generated opcodes, request
// packets, the time-budgeted fetch and the delayed response with results.
#include <gtest/gtest.h>

#include "../diag/FamilyFixture.h"
#include "phone_emulator/SweepEngine.h"
#include "phonelib/common/CTRUX_Exception.h"
#include "phonelib/ftm/CalSeqSegment.h"
#include "phonelib/ftm/DlixFtmApi.h"
#include "phonelib/ftm/EscSegmentPacker.h"
#include "phonelib/ftm/RzcSegmentPacker.h"

namespace {

using Bytes = std::vector<uint8_t>;

CalSeqSegment Segment(uint16_t interval = 500)
{
    CalSeqSegment s;
    CalSeqSegment_Init(&s);
    s.Set<uint16_t>(CalSeq::kInterval, interval);
    return s;
}

CalSeqSegment Build(uint16_t type)
{
    CalSeqSegment s = Segment();
    s.Set<uint32_t>(CalSeq::kBuild, 256);
    s.Set<uint16_t>(CalSeq::kBuildType, type);
    s.bytes[CalSeq::kResultsFlag] = 1;
    GenerateRzcOpcode(&s);
    return s;
}

CalSeqSegment Exec(uint16_t type, uint8_t fbrxVariant = 1)
{
    CalSeqSegment s = Segment();
    s.Set<uint32_t>(CalSeq::kExec, 256);
    s.Set<uint16_t>(CalSeq::kExecType, type);
    s.bytes[CalSeq::kExecType1Value] = 7;
    s.bytes[CalSeq::kExecType6Value] = 8;
    if (type == 9)
        s.fbrxExec = std::make_unique<ftm_seq_cal_exec_fbrxgain_parameters>(ftm_seq_cal_exec_fbrxgain_parameters{fbrxVariant, 300, 1, 2});
    s.bytes[CalSeq::kResultsFlag] = 2;  // any nonzero value asks for results
    GenerateRzcOpcode(&s);
    return s;
}

CalSeqSegment Data4096(uint32_t a, uint32_t b)
{
    CalSeqSegment s = Segment();
    s.dataRequest = std::make_unique<ftm_seq_cal_data_opcode_req>();
    s.dataRequest->isDataRequest = 1;
    s.dataRequest->action4096 = 1;
    s.dataRequest->value4096[0] = a;
    s.dataRequest->value4096[1] = b;
    s.dataRequest->word4096 = 0x1234;
    s.bytes[CalSeq::kResultsFlag] = 1;
    GenerateRzcOpcode(&s);
    return s;
}

Bytes Pack(const CalSeqSegment& s, uint32_t& e)
{
    Bytes out;
    std::string error;
    EXPECT_TRUE(PackRzcSegment(s, out, e, error)) << error;
    return out;
}

TEST(RzcPacker, NoOpAndSequenceBuild)
{
    CalSeqSegment noop = Segment(0x0102);
    noop.bytes[CalSeq::kNoOp] = 1;
    GenerateRzcOpcode(&noop);
    uint32_t e = 1;
    EXPECT_EQ(Pack(noop, e), (Bytes{0, 0, 2, 1}));
    EXPECT_EQ(e, 0u);

    CalSeqSegment b = Build(4);
    EXPECT_EQ(b.U16(CalSeq::kOpcodeSize), 10);
    const Bytes bytes = Pack(b, e);
    const Bytes expected{0x00, 0x40, 0, 0, 0x04, 0, 0, 0, 0xF4, 0x01, 0, 1, 0, 0, 4, 0, 0xFF, 0xFF, 0xFF, 0xFF};
    EXPECT_EQ(bytes, expected);
    EXPECT_EQ(e, 13u);
}

TEST(RzcPacker, DataActionWideValuesRaiseTheVersion)
{
    uint32_t e = 0;
    const Bytes b = Pack(Data4096(10, 300), e);
    // opcode 0x0800, interval, head with version 1, action 4096, two uint32, uint16, uint8, 0
    const Bytes expected{0x00, 0x08, 0xF4, 0x01, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0x00, 0x10, 0, 0, 10, 0, 0, 0,
                         0x2C, 0x01, 0, 0, 0x34, 0x12, 0, 0};
    EXPECT_EQ(b, expected);
    EXPECT_EQ(e, 4003u);
}

TEST(RzcPacker, GroupNamesAndFbrxExecute)
{
    CalSeqSegment s = Data4096(1, 2);
    s.polling = std::make_unique<cal_sweep_polling>();
    s.polling->eventMask = 1u << 3;
    GenerateRzcOpcode(&s);
    EXPECT_EQ(GetRzcOpcodeTypeNames(s), "DATA||POLLING");
    EXPECT_EQ(s.Get<uint64_t>(CalSeq::kOpcode), 0x800u | 0x400u);
    uint32_t e = 0;
    const Bytes b = Pack(Exec(9), e);
    const Bytes tail{1, 3, 1, 0, 2, 0, 0x2C, 0x01, 2, 0, 1, 0, 1, 3, 0, 1, 0, 2};
    ASSERT_GE(b.size(), tail.size());
    EXPECT_EQ(Bytes(b.end() - static_cast<long>(tail.size()), b.end()), tail);
    CalSeqSegment absent = Exec(9);
    absent.fbrxExec.reset();
    EXPECT_EQ(Pack(absent, e).size(), 10u + 10u);
}

class RzcSweepTest : public family::PhoneFixture {
protected:
    std::vector<CalSeqSegment> BuildSweep(size_t count)
    {
        std::vector<CalSeqSegment> s;
        for (size_t i = 0; i < count; ++i) {
            switch (i % 5) {
            case 0: s.push_back(Build(i % 2 ? 4 : 5)); break;
            case 1: s.push_back(Exec(i % 3 == 0 ? 9 : 6)); break;
            case 2: s.push_back(Data4096(static_cast<uint32_t>(i), 7)); break;
            case 3: s.push_back(Exec(1)); break;
            default: {
                CalSeqSegment n = Segment();
                n.bytes[CalSeq::kNoOp] = 1;
                GenerateRzcOpcode(&n);
                s.push_back(std::move(n));
            }
            }
        }
        return s;
    }
    void CheckResults(const std::vector<CalSeqSegment>& s)
    {
        for (size_t i = 0; i < s.size(); ++i) {
            if (s[i].U16(CalSeq::kBuildType) != 0) {
                EXPECT_EQ(s[i].segResult18[0], i);
                EXPECT_EQ(s[i].segResult18[1], s[i].U16(CalSeq::kBuildType));
            }
            if (s[i].U16(CalSeq::kExecType) != 0) {
                EXPECT_EQ(s[i].segResult19[0], i);
                EXPECT_EQ(s[i].segResult19[2], 19u);
            }
        }
    }
    emu::SweepEngine engine{model};
};

TEST_F(RzcSweepTest, VersionTwoPlainAndCompressedWithBusyAnswers)
{
    for (uint8_t compressed : {0, 1}) {
        std::vector<CalSeqSegment> segments = BuildSweep(120);
        const size_t before = engine.Packets().size();
        ASSERT_EQ(DLIX_FTM_CFG_AND_EXEC_RZC_SWEEP_V2(handle, segments.data(), 120, 1, 1, compressed), 1);
        const auto packets = engine.Packets();
        unsigned count = 0;
        for (size_t k = before; k < packets.size(); ++k) {
            EXPECT_TRUE(packets[k].decodeOk) << k;
            EXPECT_EQ(packets[k].flags, k + 1 == packets.size() ? 3 : 1);
            count += packets[k].segmentCount;
        }
        EXPECT_EQ(count, 120u);
        EXPECT_GT(packets.size() - before, 1u);  // 4003 expected bytes per data segment cut the packets
        engine.SetBusyAnswers(4);
        uint64_t code = 1;
        uint16_t segment = 1;
        ASSERT_EQ(DLIX_FTM_GET_RZC_SWEEP_RESULTS_V2(handle, segments.data(), 120, &code, &segment, compressed, 1000, 10), 1)
            << LogText();
        CheckResults(segments);
        EXPECT_TRUE(Logged("respSegDataAction = 0"));
    }
}

TEST_F(RzcSweepTest, VersionThreeDelayedResponseCarriesResults)
{
    for (bool compressedData : {false, true}) {
        std::vector<CalSeqSegment> segments = BuildSweep(20);
        engine.SetDelayedResults(32, compressedData);
        ASSERT_EQ(DLIX_FTM_CFG_AND_EXEC_RZC_SWEEP_V3(handle, segments.data(), 20, 2000, 0, 1, 0, 1), 1) << LogText();
        CheckResults(segments);
    }
    std::vector<CalSeqSegment> segments = BuildSweep(5);
    engine.SetDelayedResults(0, false);
    ASSERT_EQ(DLIX_FTM_CFG_AND_EXEC_RZC_SWEEP_V3(handle, segments.data(), 5, 2000, 0, 1, 0, 1), 1);
    EXPECT_EQ(segments[0].segResult18[2], 0u);
    EXPECT_TRUE(Logged("cal status: 0"));
}

TEST_F(RzcSweepTest, FetchBudgetAndRefusedResults)
{
    std::vector<CalSeqSegment> segments = BuildSweep(10);
    engine.SetPacketCount(30);
    ASSERT_EQ(DLIX_FTM_CFG_AND_EXEC_RZC_SWEEP_V2(handle, segments.data(), 10, 0, 1, 0), 1);
    const int before = engine.ResultRequests();
    EXPECT_EQ(DLIX_FTM_GET_RZC_SWEEP_RESULTS(handle, segments.data(), 10, nullptr, nullptr), 0);
    EXPECT_EQ(engine.ResultRequests() - before, 25);
    EXPECT_TRUE(Logged("FAILED TO GET RESULTS FROM THE PHONE EVEN AFTER MAX EXPECTED TIME OF 1000 ms"));

    engine.SetPacketCount(0);
    engine.SetDataResultAction(5);
    ASSERT_EQ(DLIX_FTM_CFG_AND_EXEC_RZC_SWEEP_V2(handle, segments.data(), 10, 0, 1, 0), 1);
    EXPECT_EQ(DLIX_FTM_GET_RZC_SWEEP_RESULTS(handle, segments.data(), 10, nullptr, nullptr), 0);
    EXPECT_TRUE(Logged("[Segment   2] ERROR: Data Result Action 5 is not supported"));
}

TEST_F(RzcSweepTest, UnpackableSegmentRefusesTheWholeSweep)
{
    std::vector<CalSeqSegment> segments = BuildSweep(3);
    segments[2].Set<uint16_t>(CalSeq::kBuildType, 6);  // an APT build without its APT block
    segments[2].Set<uint16_t>(CalSeq::kOpcodeSize, 10);
    segments[2].Set<uint64_t>(CalSeq::kOpcode, ESC_OP_SEQ_BLD | kEscOpcodeBit62);
    EXPECT_EQ(DLIX_FTM_CFG_AND_EXEC_RZC_SWEEP_V2(handle, segments.data(), 3, 0, 1, 0), 0);
    EXPECT_TRUE(engine.Packets().empty());
    EXPECT_EQ(DLIX_FTM_CFG_AND_EXEC_RZC_SWEEP_V2(handle, segments.data(), 0, 0, 1, 0), 0);
    EXPECT_TRUE(Logged("FTM_CFG_AND_EXEC_RZC_V2/3_SWEEP() -- Invalid number of segments passed"));
}

} // namespace
