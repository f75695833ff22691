// RF common-mode commands against the emulated phone.
#include <gtest/gtest.h>

#include "../diag/FamilyFixture.h"
#include "phone_emulator/FtmEngine.h"
#include "phonelib/ftm/DlixFtmCommonApi.h"

namespace {

using Bytes = std::vector<uint8_t>;

class CommonCommandsTest : public family::PhoneFixture {
protected:
    emu::FtmEngine ftm{model};
};

TEST_F(CommonCommandsTest, ThermistorReadsJudgeTheirStatus)
{
    // therm 0x0123, degrees -5, status 0: values stored, result false
    ftm.SetAnswer(20, 1002, {true, 0, Bytes{0x23, 0x01, 0xFB, 0xFF, 0}});
    uint16_t therm = 0;
    int16_t degrees = 0;
    EXPECT_EQ(DLIX_FTM_GET_UNIFIED_ENH_THERM_V2(handle, 1, 2, 3, 4, 5, &therm, &degrees), 0);
    EXPECT_EQ(therm, 0x0123);
    EXPECT_EQ(degrees, -5);
    ftm.SetAnswer(20, 1002, {true, 0, Bytes{0x23, 0x01, 0x19, 0x00, 1}});
    EXPECT_EQ(DLIX_FTM_GET_UNIFIED_ENH_THERM_V2(handle, 1, 2, 3, 4, 5, &therm, &degrees), 1);
    EXPECT_TRUE(Logged("Status = 1, iThermValue = 291, iThermValueDegC = 25"));
    ftm.SetAnswer(20, 138, {true, 0, Bytes{0x42}});
    uint8_t value = 0;
    ASSERT_EQ(DLIX_FTM_GET_THERM(handle, &value), 1);
    EXPECT_EQ(value, 0x42);
}

TEST_F(CommonCommandsTest, MmwThermReadLayout)
{
    Bytes answer{1};
    for (uint16_t v : {10, 11, 12, 13, 20, 30})
        answer.insert(answer.end(), {static_cast<uint8_t>(v), 0});
    answer.push_back(7);
    // response: version at 10, six words from 11, status at 23
    Bytes data{0, 0, 0, 0};
    data.insert(data.end(), answer.begin(), answer.end());
    ftm.SetAnswer(20, 1035, {false, 0, data});
    const uint8_t record[7] = {2, 5, 0, 6, 0, 7, 0};
    uint8_t result[14] = {};
    ASSERT_EQ(DLIX_FTM_COMMON_CMD_THERM_READ(handle, record, result), 1);
    const Bytes r = phone.Requests().back();
    EXPECT_EQ(Bytes(r.begin() + 10, r.end()), (Bytes{2, 0, 0, 0, 0, 0, 6, 0, 5, 0, 0, 0, 7, 0}));
    EXPECT_EQ(result[0], 1);
    EXPECT_EQ(result[1], 10);
    EXPECT_EQ(result[11], 30);
    EXPECT_EQ(result[13], 7);
    EXPECT_TRUE(Logged("Version (1) , RF Quads (10,11,12,13) , RF External (20) , IF External (30) , Status (7)"));
}

TEST_F(CommonCommandsTest, LoadRfNvAndXoCalibration)
{
    uint16_t code = 9;
    ftm.SetAnswer(20, 131, {true, 0x0003, Bytes{}});
    ASSERT_EQ(DLIX_FTM_LOAD_RF_NV(handle, &code), 1);
    EXPECT_EQ(code, 3);
    ftm.SetAnswer(20, 132, {false, 0, Bytes{}});
    EXPECT_EQ(DLIX_FTM_DO_INTERNAL_DEVICE_CAL(handle, &code), 0);
    EXPECT_TRUE(Logged("FTM_DO_INTERNAL_DEVICE_CAL() diag response size too small"));
    uint8_t block[27] = {};
    uint8_t result[156] = {};
    const size_t before = phone.RequestCount();
    EXPECT_EQ(DLIX_FTM_XO_CALIBRATION(handle, 1, 2, block, result), 0);
    EXPECT_EQ(phone.RequestCount(), before);
    block[19] = 100;  // 100 ms budget on top of the response time-out
    ftm.SetAnswer(20, 624, {true, 0, Bytes(160, 4)});
    ASSERT_EQ(DLIX_FTM_XO_CALIBRATION(handle, 1, 3, block, result), 1);
    EXPECT_EQ(result[155], 4);
    EXPECT_EQ(DLIX_GetTimeOut(handle, 0), 400);
    ftm.SetAnswer(20, 1072, {true, 0x0500, Bytes{0x10, 0, 0, 0}});
    uint32_t time = 0;
    ASSERT_EQ(DLIX_FTM_LOAD_RF_NV_V2(handle, 1, 0, &time, &code), 1);
    EXPECT_EQ(code, 5);
    EXPECT_EQ(time, 16u);
    EXPECT_TRUE(Logged("FTM_LOAD_RF_NV_V2() Error_Code = 5 (=FAIL), time = 16 ms"));
}

} // namespace
