// ESC sweeps through the entry points against the emulated phone's sweep
// engine: request packets, immediate statuses, result fetch and walk.
#include <gtest/gtest.h>

#include "../diag/FamilyFixture.h"
#include "SweepRecords.h"
#include "phone_emulator/SweepEngine.h"
#include "phonelib/common/CTRUX_Exception.h"
#include "phonelib/ftm/DlixFtmApi.h"

namespace {

using namespace sweeptest;

class EscSweepTest : public family::PhoneFixture {
protected:
    void SetUp() override
    {
        family::PhoneFixture::SetUp();
        // Packets of several kilobytes: a loaded machine needs longer than the
        // fixture's short default to answer them (no test here waits on silence).
        ASSERT_EQ(DLIX_ConfigureTimeOut(handle, TRUX_Timeout_SendSync, 5000), 1);
    }
    // A sweep of the given length: a radio configuration every 50 segments
    // (bands 1, 3, 7, ...), then Tx and Rx measurements on rotating devices.
    std::vector<ESCSweepRecord> BuildSweep(size_t count)
    {
        const uint16_t bands[] = {1, 3, 7, 20, 41, 66, 71};
        std::vector<ESCSweepRecord> records;
        for (size_t i = 0; i < count; ++i) {
            if (i % 50 == 0)
                records.push_back(Radio(bands[(i / 50) % 7], 18000 + static_cast<uint32_t>(i)));
            else if (i % 3 == 0)
                records.push_back(TxMeas(i % 4, 0x3F & (0x07 | (i % 2 ? 0x38 : 0)), i % 5 == 0));
            else if (i % 3 == 1)
                records.push_back(RxMeas(i % 8, (i % 7 == 0) ? 4 : 3, 0, 0));
            else
                records.push_back(NoOp());
        }
        return records;
    }
    void CheckResults(const std::vector<ESCSweepRecord>& records)
    {
        uint16_t band = 0;
        for (size_t i = 0; i < records.size(); ++i) {
            const ESCSweepRecord& r = records[i];
            if (r.U8(EscRec::kConfigSegment))
                band = r.U16(EscRec::kBand);
            if (r.U8(EscRec::kTxMeasMask)) {
                const unsigned d = static_cast<unsigned>(__builtin_ctz(r.U8(EscRec::kTxMeasMask)));
                EXPECT_EQ(r.U16(EscRec::TxMeasRes(d)), engine.Hdet(band, static_cast<unsigned>(i))) << i;
                EXPECT_EQ(r.U16(EscRec::TxMeasRes(d) + 4), 2000) << i;
            }
            if (r.U8(EscRec::kRxMeasMask)) {
                const unsigned d = static_cast<unsigned>(__builtin_ctz(r.U8(EscRec::kRxMeasMask)));
                if (r.U16(EscRec::kRxAction) == 4)
                    EXPECT_EQ(r.Get<int32_t>(EscRec::RxDcOffsetI(d, 2)), engine.RxOffset(band, static_cast<unsigned>(i), d, 2)) << i;
                else
                    for (unsigned b = 0; b < 2; ++b)
                        EXPECT_EQ(r.Get<int16_t>(EscRec::RxOffset(d, b)), engine.RxOffset(band, static_cast<unsigned>(i), d, b)) << i;
            }
        }
    }
    void SetBands()
    {
        for (uint16_t band : {1, 3, 7, 20, 41, 66, 71})
            engine.SetBandResults(band, {static_cast<int16_t>(band * 10), static_cast<uint16_t>(1000 + band), 500, 2000, 300});
    }

    emu::SweepEngine engine{model};
};

TEST_F(EscSweepTest, ThreeHundredSegmentsPlainAndCompressed)
{
    SetBands();
    for (bool compressed : {false, true}) {
        std::vector<ESCSweepRecord> records = BuildSweep(300);
        const size_t before = engine.Packets().size();
        const auto send = compressed ? DLIX_FTM_CFG_AND_EXEC_ESC_SWEEP_COMPRESSED : DLIX_FTM_CFG_AND_EXEC_ESC_SWEEP;
        ASSERT_EQ(send(handle, records.data(), static_cast<uint32_t>(records.size()), 1, 1), 1) << compressed;
        const auto packets = engine.Packets();
        ASSERT_GT(packets.size(), before + (compressed ? 0u : 1u));
        unsigned segments = 0;
        for (size_t k = before; k < packets.size(); ++k) {
            const bool last = k + 1 == packets.size();
            EXPECT_TRUE(packets[k].decodeOk) << k;
            EXPECT_EQ(packets[k].last, last ? 1 : 0);
            EXPECT_EQ(packets[k].flags, last ? 3 : 1);
            EXPECT_EQ(packets[k].sweepListFlag, 1);
            EXPECT_EQ(packets[k].command, compressed ? 635 : 608);
            if (!compressed) {
                EXPECT_LT(packets[k].payloadLength, 3800);
            }
            segments += packets[k].segmentCount;
        }
        EXPECT_EQ(segments, 300u);
        engine.SetBusyAnswers(3);
        uint64_t code = 99;
        uint16_t segment = 99;
        const auto fetch = compressed ? DLIX_FTM_GET_ESC_SWEEP_RESULTS_COMPRESSED : DLIX_FTM_GET_ESC_SWEEP_RESULTS;
        ASSERT_EQ(fetch(handle, records.data(), static_cast<uint32_t>(records.size()), &code, &segment), 1) << LogText();
        EXPECT_EQ(code, 0u);
        EXPECT_EQ(segment, 0u);
        CheckResults(records);
    }
}

TEST_F(EscSweepTest, PacketCutAtThirtyEightHundredBytes)
{
    // 3 radio segments of 17 bytes and 937 no-op segments: 3799 bytes.
    std::vector<ESCSweepRecord> records{Radio(1, 10, 0), Radio(1, 10, 0), Radio(1, 10, 0)};
    records.resize(940, NoOp());
    ASSERT_EQ(DLIX_FTM_CFG_AND_EXEC_ESC_SWEEP(handle, records.data(), 940, 0, 0), 1);
    auto packets = engine.Packets();
    ASSERT_EQ(packets.size(), 1u);
    EXPECT_EQ(packets[0].payloadLength, 3799);
    EXPECT_EQ(packets[0].flags, 2);
    // 950 no-op segments: 3800 bytes, cut after 949.
    std::vector<ESCSweepRecord> more(950, NoOp());
    ASSERT_EQ(DLIX_FTM_CFG_AND_EXEC_ESC_SWEEP(handle, more.data(), 950, 0, 5), 1);
    packets = engine.Packets();
    ASSERT_EQ(packets.size(), 3u);
    EXPECT_EQ(packets[1].segmentCount, 949);
    EXPECT_EQ(packets[1].last, 0);
    EXPECT_EQ(packets[1].flags, 5);
    EXPECT_EQ(packets[2].segmentCount, 1);
    EXPECT_EQ(packets[2].last, 1);
    EXPECT_EQ(packets[2].flags, 3);
}

TEST_F(EscSweepTest, CompressedFloorAndStatusTable)
{
    std::vector<ESCSweepRecord> one{NoOp()};
    ASSERT_EQ(DLIX_FTM_CFG_AND_EXEC_ESC_SWEEP_COMPRESSED(handle, one.data(), 1, 0, 0), 1);
    EXPECT_TRUE(Logged("Debug - Raw Payload          = 400"));
    EXPECT_EQ(engine.Packets().at(0).raw.size(), 400u);

    engine.SetImmediateStatuses({2});
    EXPECT_EQ(DLIX_FTM_CFG_AND_EXEC_ESC_SWEEP(handle, one.data(), 1, 0, 0), 1);
    EXPECT_TRUE(Logged("DLIX_FTM_CFG_AND_EXEC_CAL_SWEEP() -- Packet Alloted"));
    engine.SetImmediateStatuses({1});
    EXPECT_EQ(DLIX_FTM_CFG_AND_EXEC_ESC_SWEEP(handle, one.data(), 1, 0, 0), 1);
    // A failing first packet fails the call; the rest is still sent.
    std::vector<ESCSweepRecord> many(1000, NoOp());
    engine.SetImmediateStatuses({5, -1});
    const size_t before = engine.Packets().size();
    EXPECT_EQ(DLIX_FTM_CFG_AND_EXEC_ESC_SWEEP(handle, many.data(), 1000, 0, 0), 0);
    EXPECT_EQ(engine.Packets().size(), before + 2);
    EXPECT_TRUE(Logged("DLIX_FTM_CFG_AND_EXEC_CAL_SWEEP() -- Invalid Error Code returned"));
}

TEST_F(EscSweepTest, ExpectedResultSizeNeverOverflowsItsField)
{
    // 300 segments of 233 expected bytes each compress into few packets but
    // need more than 65535 expected bytes: the packets are cut before that.
    std::vector<ESCSweepRecord> records(300, TxMeas(0, 0x3F));
    ASSERT_EQ(DLIX_FTM_CFG_AND_EXEC_ESC_SWEEP_COMPRESSED(handle, records.data(), 300, 0, 0), 1);
    unsigned segments = 0;
    for (const auto& p : engine.Packets()) {
        EXPECT_TRUE(p.decodeOk);
        EXPECT_EQ(p.decodedExpected, p.expectedResultSize);
        segments += p.segmentCount;
    }
    EXPECT_EQ(segments, 300u);
    EXPECT_GE(engine.Packets().size(), 2u);
}

TEST_F(EscSweepTest, RefusedSweepsSendNothing)
{
    EXPECT_EQ(DLIX_FTM_CFG_AND_EXEC_ESC_SWEEP(handle, nullptr, 0, 0, 0), 0);
    EXPECT_TRUE(Logged("DLIX_FTM_CFG_AND_EXEC_ESC_SWEEP() -- Invalid number of segments passed"));
    std::vector<ESCSweepRecord> records{NoOp(), NoOp()};
    records[1].Set<uint16_t>(EscRec::kOpcodeSize, 20);
    EXPECT_EQ(DLIX_FTM_CFG_AND_EXEC_ESC_SWEEP(handle, records.data(), 2, 0, 0), 0);
    EXPECT_TRUE(engine.Packets().empty());
}

class EscResultTest : public EscSweepTest {
protected:
    void SetUp() override
    {
        EscSweepTest::SetUp();
        records = {Radio(3, 1300), TxMeas(0, 0x3F, true), RxMeas(2, 3, 0, 0), TxMeas(1, 0x01)};
        ASSERT_EQ(DLIX_FTM_CFG_AND_EXEC_ESC_SWEEP(handle, records.data(), 4, 0, 0), 1);
    }
    unsigned char Fetch() { return DLIX_FTM_GET_ESC_SWEEP_RESULTS(handle, records.data(), 4, &code, &segment); }
    std::vector<ESCSweepRecord> records;
    uint64_t code = 0;
    uint16_t segment = 0;
};

TEST_F(EscResultTest, TxBlocksLandInTheirFields)
{
    ASSERT_EQ(Fetch(), 1) << LogText();
    const ESCSweepRecord& r = records[1];
    EXPECT_EQ(r.U16(EscRec::TxMeasRes(0)), engine.Hdet(3, 1));
    EXPECT_EQ(r.U16(EscRec::TxMeasRes(0) + 2), 501);
    EXPECT_EQ(r.U8(EscRec::kFbGainMeasRes), 1);
    EXPECT_EQ(r.U8(EscRec::kFbGainMeasRes + 84), 85);
    EXPECT_EQ(r.U16(EscRec::kFbPowerRead), 300);
    EXPECT_EQ(r.U8(EscRec::kFbGainAgcMeasRes + 128), 200 - 128);  // long layout
    // The FBRx gain state and error word of both results, as the agents read them.
    EXPECT_EQ(ESC_FBRxResultState(r, false), 1);
    EXPECT_EQ(ESC_FBRxResultIQWord(r, false), 0x15141312u);
    EXPECT_EQ(ESC_FBRxResultState(r, true), 198);
    EXPECT_EQ(ESC_FBRxResultIQWord(r, true), 0x8B8C8D8Eu);
    EXPECT_EQ(records[3].U16(EscRec::TxMeasRes(1)), engine.Hdet(3, 3));
    EXPECT_TRUE(Logged("[Segment   1] Therm Read Result = 2000"));
}

TEST_F(EscResultTest, BusyAnswersUpToNineteenAreRetried)
{
    engine.SetBusyAnswers(19);
    EXPECT_EQ(Fetch(), 1);
}

TEST_F(EscResultTest, TwentyBusyAnswersFail)
{
    engine.SetBusyAnswers(20);
    EXPECT_EQ(Fetch(), 0);
    EXPECT_TRUE(Logged("FAILED TO GET RESULTS FROM THE PHONE EVEN AFTER 20 TRIES"));
}

TEST_F(EscResultTest, PhoneStatusesFail)
{
    struct Case {
        int8_t status;
        const char* text;
    };
    for (const Case c : {Case{-1, "Calibration Results Buffer Alloation Failure"}, Case{-3, "Calibration Results Buffer Empty"},
                         Case{4, "Unknown Error Code returned"}}) {
        engine.SetResultStatus(c.status);
        EXPECT_EQ(Fetch(), 0) << static_cast<int>(c.status);
        EXPECT_TRUE(Logged(c.text));
    }
}

TEST_F(EscResultTest, CorruptAndShortPackets)
{
    engine.CorruptNextResultPacket();
    EXPECT_EQ(Fetch(), 0);
    EXPECT_TRUE(Logged("FTM_GET_ESC_SWEEP_RESULTS() -- Calibration Results Packet Corrupt!"));
    ASSERT_EQ(DLIX_FTM_CFG_AND_EXEC_ESC_SWEEP(handle, records.data(), 4, 0, 0), 1);
    engine.ShortNextResultPacket();
    try {
        Fetch();
        FAIL() << "no exception";
    } catch (const CTRUX_Exception& e) {
        EXPECT_EQ(e.GetMessageText(), "Insufficient response data to parse");
    }
}

TEST_F(EscResultTest, MultiPacketStreamsAndTheLimit)
{
    ASSERT_EQ(DLIX_FTM_CFG_AND_EXEC_ESC_SWEEP(handle, records.data(), 4, 0, 0), 1);
    engine.SetPacketCount(3);
    ASSERT_EQ(DLIX_FTM_CFG_AND_EXEC_ESC_SWEEP(handle, records.data(), 4, 0, 0), 1);
    const int before = engine.ResultRequests();
    EXPECT_EQ(Fetch(), 1);
    EXPECT_EQ(engine.ResultRequests() - before, 3);
    EXPECT_EQ(records[1].U16(EscRec::TxMeasRes(0)), engine.Hdet(3, 1));
    engine.SetPacketCount(37);  // more than the 140000-byte stream holds
    ASSERT_EQ(DLIX_FTM_CFG_AND_EXEC_ESC_SWEEP(handle, records.data(), 4, 0, 0), 1);
    EXPECT_EQ(Fetch(), 0);
    EXPECT_TRUE(Logged("FTM_GET_ESC_SWEEP_RESULTS() -- More packets returned than allowed."));
}

TEST_F(EscResultTest, CompressionStatus31MeansPlainAndErrorCodeZero)
{
    engine.SetCompressionStatus(31);
    engine.SetErrorReport(55, 0);
    code = 7;
    ASSERT_EQ(DLIX_FTM_GET_ESC_SWEEP_RESULTS_COMPRESSED(handle, records.data(), 4, &code, &segment), 1);
    EXPECT_EQ(code, 0u);
    EXPECT_EQ(records[3].U16(EscRec::TxMeasRes(1)), engine.Hdet(3, 3));
}

TEST_F(EscResultTest, SegmentNumberMismatchReportsRecordIndexUnlessPhoneDid)
{
    records[0].bytes[EscRec::kExpectResults] = 1;  // the phone sends nothing for it
    EXPECT_EQ(Fetch(), 0);
    EXPECT_EQ(segment, 0u);
    EXPECT_TRUE(Logged("Segment Number 1 of Results does not match request segment number 0"));
    records[0].bytes[EscRec::kExpectResults] = 0;
    records[2].bytes[EscRec::kExpectResults] = 0;  // its block now lands on record 3
    ASSERT_EQ(DLIX_FTM_CFG_AND_EXEC_ESC_SWEEP(handle, records.data(), 4, 0, 0), 1);
    EXPECT_EQ(Fetch(), 0);
    EXPECT_EQ(segment, 3u);
    ASSERT_EQ(DLIX_FTM_CFG_AND_EXEC_ESC_SWEEP(handle, records.data(), 4, 0, 0), 1);
    engine.SetErrorReport(0, 9);
    EXPECT_EQ(Fetch(), 0);
    EXPECT_EQ(segment, 9u);
}

TEST_F(EscResultTest, TxActionMismatchEndsTheFetch)
{
    records[3].Set<uint16_t>(EscRec::TxMeasEntry(1) + EscRec::TxMeas::kAction, 0x02);
    EXPECT_EQ(Fetch(), 0);
    EXPECT_TRUE(Logged("ERROR: Result Tx Meas Action 1 for does not match expected Tx Meas Action 2"));
}

} // namespace
