// Legacy calibration sweep: segment bytes, opcode generation and packets.
#include <gtest/gtest.h>

#include <memory>

#include "../diag/FamilyFixture.h"
#include "phone_emulator/FtmEngine.h"
#include "phonelib/ftm/DlixFtmApi.h"
#include "phonelib/ftm/EnhInternalDeviceCal.h"
#include "phonelib/ftm/FreqCalSweep.h"
#include "phonelib/ftm/LegacySweepRecord.h"

namespace {

using Bytes = std::vector<uint8_t>;

LegacySweepRecord Blank()
{
    LegacySweepRecord r{};
    r.paState = 255;
    r.txWaveform = 0xFF;
    return r;
}

TEST(LegacySweep, SegmentBytes)
{
    LegacySweepRecord r = Blank();
    r.opcode = 0x80;
    r.interval = 5;
    Bytes out;
    EXPECT_EQ(PackLegacySegment(r, 3, out), 0u);
    EXPECT_EQ(out, (Bytes{0, 0, 5, 0}));
    r.opcode = 0x88;
    r.subOpcode = 6;
    r.rxFlag = 0x04;
    out.clear();
    const uint32_t e = PackLegacySegment(r, 3, out);
    ASSERT_EQ(out.size(), 4u + 8u + 1u + 4u + 11u + 7u);
    EXPECT_EQ(out[12], 3);  // the option value
    EXPECT_EQ(Bytes(out.begin() + 17, out.begin() + 21), (Bytes{0, 0, 0, 2}));
    EXPECT_EQ(Bytes(out.begin() + 28, out.begin() + 32), (Bytes{0, 0, 0, 2}));
    EXPECT_EQ(e, 15u + 36u + 1u);
}

TEST(LegacySweep, OpcodeGeneration)
{
    LegacySweepRecord r = Blank();
    ASSERT_TRUE(GenerateLegacyOpcode(&r, true, false, false, false, -1));
    EXPECT_EQ(r.opcode, 1);
    r = Blank();
    r.paState = 3;
    r.hdetAverages = 2;
    ASSERT_TRUE(GenerateLegacyOpcode(&r, false, false, true, false, 17));
    EXPECT_EQ(r.opcode, 24 | 0x20 | 0x80);
    EXPECT_EQ(r.subOpcode, 24);
    r = Blank();
    ASSERT_TRUE(GenerateLegacyOpcode(&r, false, false, false, false, -1));
    EXPECT_EQ(r.opcode, 0);
}

class LegacySweepPackets : public family::PhoneFixture {};

TEST_F(LegacySweepPackets, CutAfterAFullPacketAndFlagsKept)
{
    // 1-segment records of 4 + 14 bytes: a packet closes once 3800 bytes are gathered.
    LegacySweepRecord r = Blank();
    r.opcode = 1;
    std::vector<LegacySweepRecord> records(213, r);
    ASSERT_EQ(DLIX_FTM_CFG_AND_EXEC_CAL_SWEEP(handle, records.data(), 213, 1, 1), 1);
    std::vector<Bytes> packets;
    for (const Bytes& q : phone.Requests())
        if (q.size() > 6 && q[4] == 0x60 && q[5] == 0x02)
            packets.push_back(q);
    ASSERT_EQ(packets.size(), 2u);
    // 211 x 18 = 3798 bytes is below 3800, so one more record goes in: 3816 bytes.
    EXPECT_EQ(packets[0][13] | (packets[0][14] << 8), 212);
    EXPECT_EQ(packets[0][12], 1);
    EXPECT_EQ(packets[1][10], 1);
    EXPECT_EQ(packets[1][12], 1);  // the option value, unchanged
}

class FreqCalSweepTest : public family::PhoneFixture {
protected:
    emu::FtmEngine ftm{model};
};

TEST_F(FreqCalSweepTest, ResultsArriveAsFtmLogEleven)
{
    ASSERT_EQ(DLIX_ConfigureTimeOut(handle, 6, 1000), 1);
    FtmTxRxFreqCalSweep r{};
    r.rxChain = 1;
    r.numFreqs = 2;
    r.numSteps = 3;
    r.stepLength = 100;
    r.channels[0] = 300;
    r.channels[1] = 500;
    for (unsigned k = 0; k < 3; ++k) {
        r.txAgcPdm[k] = static_cast<uint16_t>(400 + k);
        r.paRange[k] = static_cast<uint8_t>(k);
        r.rxPowerMode[k] = 7;
    }
    ASSERT_EQ(DLIX_FTM_TX_RX_FREQ_CAL_SWEEP(handle, &r), 1) << LogText();
    EXPECT_EQ(r.resultsValid, 1);
    EXPECT_EQ(r.primaryRxResults[1][2], 502);
    EXPECT_EQ(r.hdetResults[1][2], 1022);
    EXPECT_EQ(r.rxPowerMode[2], 7);
    EXPECT_TRUE(Logged("Num Steps: 3"));
    EXPECT_TRUE(Logged("HDET Results:"));
    const auto requests = phone.Requests();
    bool sent = false;
    for (const Bytes& q : requests)
        if (q.size() > 8 && q[2] == 20 && q[4] == 130)
            sent = Bytes(q.begin() + 6, q.begin() + 10) == Bytes{(2 + 2) * 2 + 33, 0, 12, 0};
    EXPECT_TRUE(sent);

    // A refused command gives no results; over-long lists send nothing.
    ftm.SetFreqSweepStatus(5);
    r.resultsValid = 0;
    EXPECT_EQ(DLIX_FTM_TX_RX_FREQ_CAL_SWEEP(handle, &r), 0);
    EXPECT_EQ(r.resultsValid, 0);
    const size_t before = phone.Requests().size();
    r.numFreqs = 17;
    EXPECT_EQ(DLIX_FTM_TX_RX_FREQ_CAL_SWEEP(handle, &r), 0);
    EXPECT_TRUE(Logged("DLIX_FTM_TX_RX_FREQ_CAL_SWEEP() -- Invalid number of frequencies"));
    r.numFreqs = 2;
    r.numSteps = 21;
    EXPECT_EQ(DLIX_FTM_TX_RX_FREQ_CAL_SWEEP(handle, &r), 0);
    EXPECT_TRUE(Logged("DLIX_FTM_TX_RX_FREQ_CAL_SWEEP() -- Invalid number of segments "));
    EXPECT_EQ(phone.Requests().size(), before);  // nothing sent
}

TEST_F(FreqCalSweepTest, EnhancedInternalDeviceCalibrationByInstruction)
{
    FtmEnhInternalDeviceCalRequest q{};
    q.requestLength = 60;
    q.responseLength = 0;
    q.action = 3;
    q.device = 2;
    q.instruction = 4;
    for (size_t i = 0; i < sizeof q.fields; ++i)
        q.fields[i] = static_cast<uint8_t>(i + 1);
    auto result = std::make_unique<FtmEnhInternalDeviceCalResult>();
    // Action 3 of instruction 4: the first 30 bytes, then the counted entries.
    Bytes data(18, 0xAB);  // after the 10-byte head and the status: bytes 12 to 29
    data.insert(data.end(), {2, 0, 1, 2, 3, 4, 5, 6});
    ftm.SetAnswer(20, 649, {true, 0, data, 0});
    ASSERT_EQ(DLIX_FTM_ENH_INTERNAL_DEVICE_CAL_MASK(handle, &q, result.get()), 1) << LogText();
    EXPECT_EQ(result->entryCount, 2);
    EXPECT_EQ(result->entries[1][2], 6);
    EXPECT_EQ(result->data[29], 0xAB);
    const auto requests = phone.Requests();
    const Bytes& sent = requests.back();
    ASSERT_EQ(sent.size(), 10u + 26u - 2u - 2u + 27u);
    EXPECT_EQ(Bytes(sent.begin() + 2, sent.begin() + 10), (Bytes{20, 0, 0x89, 0x02, 60, 0, 0, 0}));
    EXPECT_EQ(Bytes(sent.begin() + 18, sent.begin() + 22), (Bytes{16, 0, 0, 0}));  // instruction mask 1 << 4
    EXPECT_EQ(sent.back(), 27);

    // An entry count beyond the response is refused.
    data[18] = 9;
    ftm.SetAnswer(20, 649, {true, 0, data, 0});
    EXPECT_EQ(DLIX_FTM_ENH_INTERNAL_DEVICE_CAL_MASK(handle, &q, result.get()), 0);
    // Instruction 3: the last 70 bytes.
    q.instruction = 3;
    Bytes payload(70);
    for (size_t i = 0; i < payload.size(); ++i)
        payload[i] = static_cast<uint8_t>(i);
    ftm.SetAnswer(20, 649, {true, 0, payload, 0});
    ASSERT_EQ(DLIX_FTM_ENH_INTERNAL_DEVICE_CAL_MASK(handle, &q, result.get()), 1);
    EXPECT_EQ(result->data[0], 0);
    EXPECT_EQ(result->data[69], 69);
    EXPECT_EQ(result->entryCount, 0);
    // A 24-byte response is copied whole.
    ftm.SetAnswer(20, 649, {true, 7, Bytes(12, 0x11), 0});
    ASSERT_EQ(DLIX_FTM_ENH_INTERNAL_DEVICE_CAL_MASK(handle, &q, result.get()), 1);
    EXPECT_EQ(result->data[10], 7);
    EXPECT_EQ(result->data[23], 0x11);
}

} // namespace
