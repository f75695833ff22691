// Calibration commands with lists: capacity checks, statuses and chunked
// V4 results.
#include <gtest/gtest.h>

#include <cstring>

#include "../diag/FamilyFixture.h"
#include "phone_emulator/FtmEngine.h"
#include "phonelib/ftm/DiagFtmCellular.h"
#include "phonelib/ftm/DlixFtmCalApi.h"
#include "phonelib/ftm/DlixFtmGsmApi.h"

namespace {

using Bytes = std::vector<uint8_t>;

class CalCommandsTest : public family::PhoneFixture {
protected:
    DiagFtmCellular& Ftm() { return *Dlix_ResourceManager::GetDiagFtmCellular(handle); }
    emu::FtmEngine ftm{model};
};

TEST_F(CalCommandsTest, CdmaListsRespectTheCallersCapacity)
{
    // count 5 at offset 10 (status word low byte), values from 11
    Bytes data{0, 1, 0, 2, 0, 3, 0, 4, 0, 5, 0};
    ftm.SetAnswer(18, 1, {true, 5, data});
    uint8_t count = 4;
    int16_t values[8] = {};
    EXPECT_FALSE(Ftm().CdmaApi2CalibrateDvga(0, -50, &count, values));
    EXPECT_EQ(count, 5);
    EXPECT_EQ(values[0], 0);
    EXPECT_TRUE(Logged("DLIX_FTM_CDMA_API2_CALIBRATE_DVGA() -- invalid Cal Count, in buffer size too small"));
    ftm.SetAnswer(18, 2, {true, 3, Bytes{0, 7, 0, 8, 0, 9, 0}});
    count = 8;
    ASSERT_TRUE(Ftm().CdmaApi2CalibrateLna(0, -50, 1, &count, values));
    EXPECT_EQ(count, 3);
    EXPECT_EQ(values[2], 8);  // values from offset 11: 0, 7, 8
    count = 8;
    ASSERT_EQ(DLIX_FTM_CDMA_API2_CALIBRATE_LNA(handle, 0, -50, 1, &count, values), 1);
    EXPECT_TRUE(Logged("DLIX_FTM_CDMA_API2_CALIBRATE_LNA( iPath=0, iInputPower=-50, iLNAstep=1, iCount=3, iLNAarray={0, 7, 8} )"));
    // A count the response does not carry is refused the same way.
    ftm.SetAnswer(18, 2, {true, 6, Bytes{0, 7}});
    count = 8;
    EXPECT_FALSE(Ftm().CdmaApi2CalibrateLna(0, -50, 1, &count, values));
}

TEST_F(CalCommandsTest, StatusesDecide)
{
    ftm.SetAnswer(17, 301, {true, 7, Bytes{}});
    uint16_t status = 0;
    const uint16_t a[1] = {1}, b[1] = {2}, s[1] = {3};
    const uint8_t i[1] = {4}, q[1] = {5};
    EXPECT_FALSE(Ftm().TxRsbDcSweep(1, a, b, i, q, s, &status));
    EXPECT_EQ(status, 7);
    EXPECT_TRUE(Logged("DLIX_FTM_TX_RSB_DC_SWEEP() -- return status (7), was not successful"));
    // The detector calibration returns 1 once resolved; its status tells the outcome.
    ftm.SetAnswer(17, 302, {true, 0, Bytes{9, 8, 3, 0}});
    uint8_t vga = 0, det = 0;
    EXPECT_EQ(DLIX_FTM_GSM_DO_TX_DETECTOR_CAL(handle, 1, 2, 0, &vga, &det, &status), 1);
    EXPECT_EQ(status, 3);
    // Self calibration: the third-to-last word is the error code.
    ftm.SetAnswer(20, 325, {true, 0, Bytes{0, 0, 0, 0}});
    EXPECT_TRUE(Ftm().DoSelfCal(1));
    ftm.SetAnswer(20, 325, {true, 0, Bytes{3, 0, 0, 0, 0, 0}});
    EXPECT_FALSE(Ftm().DoSelfCal(1));
}

TEST_F(CalCommandsTest, GsmV4ResultsInChunks)
{
    // One answer of 3413 bytes: last flag at 10, length 0x0D00 at 11, payload from 13.
    std::vector<uint8_t> buffer(40802, 0);
    Bytes data(3413 - 12, 2);
    data[0] = 0x0D;
    data[1] = 5;  // payload count 5
    data[2] = 0;
    ftm.SetAnswer(17, 866, {true, 0x0001, data});
    ASSERT_TRUE(Ftm().GsmV4CalGetResults(buffer.data(), true)) << LogText();
    EXPECT_EQ(buffer[3327], 2);
    EXPECT_EQ(buffer[3328], 0);
    ftm.SetAnswer(17, 866, {true, 0x0001, Bytes(100, 0)});  // a short answer
    EXPECT_FALSE(Ftm().GsmV4CalGetResults(buffer.data(), true));
    EXPECT_TRUE(Logged("FTM_GSM_V4_CAL_GET_RESULTS() returned 112 bytes. Expected 3413 bytes"));
    data[1] = 0x91;  // 401 payloads
    data[2] = 0x01;
    ftm.SetAnswer(17, 866, {true, 0x0001, data});
    EXPECT_FALSE(Ftm().GsmV4CalGetResults(buffer.data(), true));
    EXPECT_TRUE(Logged("More payloads were returned, 401, than were allocated, 400."));
}

TEST_F(CalCommandsTest, GsmV4ResultsEndWhenThePhoneNeverMarksTheLastChunk)
{
    std::vector<uint8_t> buffer(40802, 0);
    Bytes full(3413 - 12, 1);
    full[0] = 0x0D;  // 3328 bytes a chunk, never the last
    ftm.SetAnswer(17, 866, {true, 0x0000, full});
    EXPECT_FALSE(Ftm().GsmV4CalGetResults(buffer.data(), true));
    EXPECT_TRUE(Logged("GSM_V4_Result_Buff_Type.buffSize exceeded 40802 bytes"));
    Bytes empty(3413 - 12, 0);  // length 0, never the last
    ftm.SetAnswer(17, 866, {true, 0x0000, empty});
    EXPECT_FALSE(Ftm().GsmV4CalGetResults(buffer.data(), true));
    EXPECT_TRUE(Logged("an empty chunk that is not the last one"));
}

TEST_F(CalCommandsTest, GsmAutocalResultsTakeTheLogAlreadyQueued)
{
    const uint16_t rsb[4] = {1, 2, 3, 4};
    ASSERT_EQ(DLIX_FTM_DO_GSM_AUTOCAL(handle, 10, 20, 30, 5, 0, rsb), 1) << LogText();
    // Two entries after the log code: count, DAC words, then AM/AM and AM/PM floats.
    Bytes payload{2, 0, 100, 0, 200, 0};
    for (float f : {1.5f, 2.5f, -0.5f, 0.25f}) {
        uint8_t b[4];
        std::memcpy(b, &f, 4);
        payload.insert(payload.end(), b, b + 4);
    }
    ASSERT_TRUE(model.EmitFtmLog(10, payload));
    // A synchronous exchange after the log: the log is queued before its answer.
    ftm.SetAnswer(20, 325, {true, 0, Bytes{0, 0, 0, 0}});
    ASSERT_TRUE(Ftm().DoSelfCal(1));
    uint16_t count = 0, dac[4] = {};
    float amam[4] = {}, ampm[4] = {};
    ASSERT_EQ(DLIX_FTM_DO_GSM_AUTOCAL_GetResults(handle, &count, dac, amam, ampm, 4), 1) << LogText();
    EXPECT_EQ(count, 2);
    EXPECT_EQ(dac[1], 200);
    EXPECT_FLOAT_EQ(amam[1], 2.5f);
    EXPECT_FLOAT_EQ(ampm[1], 0.25f);
    // Nothing queued: no wait, a clear failure.
    EXPECT_EQ(DLIX_FTM_DO_GSM_AUTOCAL_GetResults(handle, &count, dac, amam, ampm, 4), 0);
    EXPECT_TRUE(Logged("DLIX_FTM_DO_GSM_AUTOCAL_GetResults-Error: FTM2 Log (LOG_FTM2_GSM_AUTOCAL) not found"));
}

} // namespace
