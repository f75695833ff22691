// XPT, EPT and DPD commands: argument checks, request bytes and statuses.
#include <gtest/gtest.h>

#include "../diag/FamilyFixture.h"
#include "phone_emulator/FtmEngine.h"
#include "phonelib/ftm/DlixFtmXptApi.h"

namespace {

using Bytes = std::vector<uint8_t>;

class XptCommandsTest : public family::PhoneFixture {
protected:
    emu::FtmEngine ftm{model};
};

TEST_F(XptCommandsTest, InvalidArgumentsSendNothing)
{
    const size_t before = phone.RequestCount();
    EXPECT_EQ(DLIX_FTM_SET_XPT_CAL_CONFIG(handle, 10, 0, 3), 0);
    EXPECT_TRUE(Logged("FTM_SET_XPT_CAL_CONFIG() -- Error - invalid param: eDevice\n") ||
                Logged("FTM_SET_XPT_CAL_CONFIG() -- Error - invalid param: eDevice"));
    EXPECT_TRUE(Logged("FTM_SET_XPT_CAL_CONFIG() -- Error - invalid param: eXPT_type"));
    EXPECT_TRUE(Logged("FTM_SET_XPT_CAL_CONFIG() -- Error, invalid ID."));
    EXPECT_EQ(DLIX_FTM_LOAD_DPD_TBLS(handle, 12, 0, 5, 0, nullptr, 0, nullptr, 0, nullptr), 0);
    EXPECT_TRUE(Logged("FTM_LOAD_DPD_TBLS() -- Error - invalid param: eAction_type"));
    EXPECT_FALSE(Logged("FTM_LOAD_DPD_TBLS() -- Error, invalid ID."));
    EXPECT_EQ(DLIX_FTM_XPT_TX_AGC_OVERRIDE_V2(handle, 0, 4, Bytes(54 * 4).data()), 0);
    EXPECT_TRUE(Logged("FTM_XPT_TX_AGC_OVERRIDE_V2() -- Error - invalid Num_of_Config param: iNumOfConfig"));
    EXPECT_EQ(DLIX_FTM_XPT_MLINE_COMPUTE(handle, 1, 10001, 0, 0, 0, nullptr, 0, nullptr, 0, nullptr, nullptr, nullptr, 0), 0);
    EXPECT_EQ(phone.RequestCount(), before);
}

TEST_F(XptCommandsTest, StatusByteDecides)
{
    ftm.SetAnswer(20, 629, {false, 0, Bytes{1}});
    ASSERT_EQ(DLIX_FTM_SET_XPT_CAL_CONFIG(handle, 9, 9, 2), 1);
    EXPECT_EQ(phone.Requests().back().size(), 13u);
    ftm.SetAnswer(20, 629, {false, 0, Bytes{0}});
    EXPECT_EQ(DLIX_FTM_SET_XPT_CAL_CONFIG(handle, 9, 9, 2), 0);
    // Two configurations: 10 + 2 + 72 bytes.
    Bytes configs(108, 0);
    ftm.SetAnswer(20, 661, {false, 0, Bytes{1}});
    ASSERT_EQ(DLIX_FTM_XPT_TX_AGC_OVERRIDE_V2(handle, 0, 2, configs.data()), 1);
    EXPECT_EQ(phone.Requests().back().size(), 84u);
}

TEST_F(XptCommandsTest, TextFieldsAndMlineResult)
{
    const uint8_t bytes[5] = {1, 2, 3, 4, 5};
    ftm.SetAnswer(20, 169, {false, 0, Bytes{1}});
    ASSERT_EQ(DLIX_FTM_TRIGGER_EPT_IQ_CAP(handle, 0, 1, 2, 7, bytes, 5, 4, "", "abc"), 1);
    const Bytes r = phone.Requests().back();
    // header 10, 3 bytes, word, 5 bytes, L1 5, L2 4, "abc" and 0: no characters for the empty first text
    EXPECT_EQ(Bytes(r.begin() + 20, r.end()), (Bytes{5, 4, 'a', 'b', 'c', 0}));
    ftm.SetAnswer(20, 626, {true, 3, Bytes{9, 8, 7}});
    uint16_t length = 0;
    uint8_t result[8] = {};
    ASSERT_EQ(DLIX_FTM_XPT_MLINE_COMPUTE(handle, 2, 10000, 0, 2, 0, nullptr, 0, nullptr, 0, nullptr, &length, result, 8), 1);
    EXPECT_EQ(length, 3);
    EXPECT_EQ(result[2], 7);
    ftm.SetAnswer(20, 626, {true, 300, Bytes{9, 8, 7}});
    EXPECT_EQ(DLIX_FTM_XPT_MLINE_COMPUTE(handle, 2, 100, 0, 0, 0, nullptr, 0, nullptr, 0, nullptr, &length, result, 8), 0);
    EXPECT_EQ(length, 0);
}

} // namespace
