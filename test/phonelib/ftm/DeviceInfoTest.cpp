// Device information queries: static info, FEM directory, envelope-gain NV,
// RFFE ids and the hardware index.
#include <gtest/gtest.h>

#include "../diag/FamilyFixture.h"
#include "phone_emulator/FtmEngine.h"
#include "phonelib/ftm/DlixFtmApi.h"

namespace {

using Bytes = std::vector<uint8_t>;

class DeviceInfoTest : public family::PhoneFixture {
protected:
    emu::FtmEngine ftm{model};
};

TEST_F(DeviceInfoTest, StaticInfoAndFemDirectory)
{
    // status 5 at 10, technology 1 at 11, action 0 at 12, byte 13 = 9, band 0x0203 at 14, 34 bytes from 16
    Bytes data{0, 9, 3, 2};
    for (uint8_t i = 0; i < 34; ++i)
        data.push_back(static_cast<uint8_t>(100 + i));
    ftm.SetAnswer(20, 653, {true, 0x0105, data});
    const uint8_t request[5] = {1, 0, 3, 2, 0};
    uint8_t result[40] = {};
    ASSERT_EQ(DLIX_FTM_GET_STATIC_INFO(handle, result, request), 1);
    EXPECT_EQ(Bytes(result, result + 7), (Bytes{5, 1, 0, 3, 2, 9, 100}));
    EXPECT_EQ(result[39], 133);
    ftm.SetAnswer(39, 21, {true, 0, Bytes{1}});  // 13 bytes
    uint8_t fem[259] = {};
    EXPECT_EQ(DLIX_FTM_GET_FEM_DIRECTORY_INFO(handle, request, fem), 0);
    EXPECT_TRUE(Logged("FTM_GET_FEM_DIRECTORY_INFO(): Not enough response bytes to process"));
    ftm.SetAnswer(39, 21, {true, 0x0107, Bytes{0xA, 0xB}});  // byte 10 = 7, count 1, two bytes
    ASSERT_EQ(DLIX_FTM_GET_FEM_DIRECTORY_INFO(handle, request, fem), 1);
    EXPECT_EQ(Bytes(fem, fem + 5), (Bytes{7, 1, 0xA, 0xB, 0}));
}

TEST_F(DeviceInfoTest, EnvGainNvAndRffeIds)
{
    ASSERT_EQ(DLIX_FTM_SET_MODE_ID(handle, 2), 1);
    ftm.SetAnswer(2, 860, {true, 0, Bytes(28, 4)});  // a 40-byte response
    uint8_t buffer[64] = {};
    uint16_t size = sizeof buffer, status = 9;
    ASSERT_EQ(DLIX_FTM_GSM_API_ReadEnvGainNV(handle, buffer, &size, &status, 3), 1);
    EXPECT_EQ(size, 26);
    EXPECT_EQ(status, 0);
    // error 0 at 6, count 2 at 8, then the three lists
    Bytes ids{0, 0, 2, 0, 0x11, 0, 0x12, 0, 0x21, 0, 0x22, 0, 0x31, 0, 0x32, 0};
    ftm.SetAnswer(20, 949, {false, 0, ids});
    const uint8_t request[4] = {1, 2, 3, 4};
    uint16_t result[8] = {};
    ASSERT_EQ(DLIX_FTM_GET_RFFE_DEVICE_IDS(handle, request, result, 2), 1);
    EXPECT_EQ(result[1], 2);
    EXPECT_EQ(result[2], 0x11);
    EXPECT_EQ(result[3], 0x21);
    EXPECT_EQ(result[7], 0x32);
    uint8_t hw[3] = {};
    ftm.SetAnswer(20, 1006, {false, 0, Bytes{0, 0, 0, 0, 1, 2, 3}});  // bytes 10, 11, 12 after the 6-byte head
    ASSERT_EQ(DLIX_FTM_GET_HW_INDEX_INFO(handle, hw), 1);
    EXPECT_EQ(Bytes(hw, hw + 3), (Bytes{1, 2, 3}));
}

} // namespace
