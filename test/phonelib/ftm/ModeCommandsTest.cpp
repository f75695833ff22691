// Mode, path and set commands: request bytes and the FTM mode-id rules.
#include <gtest/gtest.h>

#include "../diag/FamilyFixture.h"
#include "phone_emulator/FtmEngine.h"
#include "phonelib/ftm/DiagFtmCellular.h"
#include "phonelib/ftm/DlixFtmApi.h"
#include "phonelib/ftm/DlixFtmModeApi.h"

namespace {

using Bytes = std::vector<uint8_t>;

class ModeCommandsTest : public family::PhoneFixture {
protected:
    Bytes Last() { return phone.Requests().back(); }
    DiagFtmCellular* Cellular() { return Dlix_ResourceManager::GetDiagFtmCellular(handle); }
    emu::FtmEngine ftm{model};
};

TEST(ModeIdRules, GroupsKeepOrReplace)
{
    struct Case {
        uint16_t rfMode;
        int32_t current;
        int32_t expected;
    };
    for (const Case c : {Case{30, 5, 19}, Case{11, 49, 49}, Case{34, 49, 29}, Case{2, 101, 101}, Case{2, 36, 1},
                         Case{91, 100, 100}, Case{91, 1, 42}, Case{165, 66, 66}, Case{9, 0, 1}}) {
        int32_t modeId = -1;
        ASSERT_TRUE(DiagFtmCellular::ModeIdForRfMode(c.rfMode, c.current, modeId)) << c.rfMode;
        EXPECT_EQ(modeId, c.expected) << c.rfMode;
    }
    int32_t modeId = 7;
    EXPECT_FALSE(DiagFtmCellular::ModeIdForRfMode(81, 1, modeId));
}

TEST_F(ModeCommandsTest, SetModeSendsTheGroupModeId)
{
    ASSERT_EQ(DLIX_FTM_SET_MODE(handle, 30), 1);
    EXPECT_EQ(Last(), (Bytes{75, 11, 19, 0, 7, 0, 30, 0}));
    EXPECT_EQ(Cellular()->FtmModeId(), 19);
    const size_t before = phone.RequestCount();
    EXPECT_EQ(DLIX_FTM_SET_MODE(handle, 81), 0);
    EXPECT_EQ(phone.RequestCount(), before);
    ASSERT_EQ(DLIX_FTM_SET_MODE(handle, 11), 1);
    EXPECT_TRUE(Logged("DLIX_FTM_SET_MODE() -- GSM RF Mode set  delay is 100ms."));
}

TEST_F(ModeCommandsTest, RequestBytes)
{
    ASSERT_EQ(DLIX_FTM_SET_MODE_ID(handle, 29), 1);
    ASSERT_EQ(DLIX_FTM_SET_PDM(handle, 2, 0x1234), 1);
    EXPECT_EQ(Last(), (Bytes{75, 11, 29, 0, 0, 0, 2, 0, 0x34, 0x12}));
    ASSERT_EQ(DLIX_FTM_LTE_SET_TX_BANDWIDTH(handle, 3), 1);
    EXPECT_EQ(Last(), (Bytes{75, 11, 29, 0, 0x90, 0x01, 3}));
    ASSERT_EQ(DLIX_FTM_SET_MODE_ID(handle, 47), 1);
    ASSERT_EQ(DLIX_FTM_LTE_SET_RX_BANDWIDTH(handle, 4), 1);
    EXPECT_EQ(Last(), (Bytes{75, 11, 47, 0, 0x91, 0x01, 4}));
    ASSERT_EQ(DLIX_FTM_SET_TRM_ANT_PORT_STATE(handle, 0x13, nullptr, nullptr), 1);
    EXPECT_EQ(Last(), (Bytes{75, 11, 20, 0, 0xFB, 0x03, 0, 0, 0, 0, 0x33}));
    const Bytes entries(32, 1);
    ASSERT_EQ(DLIX_FTM_GSM_SET_RFM_PATH(handle, 2, entries.data()), 1);
    const Bytes r = Last();
    EXPECT_EQ(r.size(), 10u + 33u);
    EXPECT_EQ(r[6], 24);
    ASSERT_EQ(DLIX_FTM_GSM_V4_DISABLE_PREDIST(handle, 2), 1);
    EXPECT_EQ(Last(), (Bytes{75, 11, 49, 0, 249, 0, 1}));
    const uint32_t channels[] = {0x10001, 300};
    ASSERT_EQ(DLIX_FTM_SET_MULTI_CHAN_MULTI_TUNE(handle, channels, 2, 1, 5), 1);
    EXPECT_EQ(Last(), (Bytes{75, 11, 39, 0, 0x04, 0x70, 0, 0, 0, 0, 1, 1, 0, 0x2C, 0x01, 5, 0, 0, 0}));
    EXPECT_TRUE(Logged(" 65537"));
}

TEST_F(ModeCommandsTest, ValuesFromResponses)
{
    ftm.SetAnswer(39, 0x7003, {true, 0, Bytes{10, 0, 20, 0, 30, 0}});
    uint16_t offset = 0;
    ASSERT_EQ(DLIX_FTM_GET_MULTI_TUNE_LNA_OFFSET(handle, 0, 1, &offset), 1);
    EXPECT_EQ(offset, 20);
    offset = 7;
    ASSERT_EQ(DLIX_FTM_GET_MULTI_TUNE_LNA_OFFSET(handle, 0, 3, &offset), 1);
    EXPECT_EQ(offset, 7);
    ASSERT_EQ(DLIX_FTM_SET_MODE_ID(handle, 29), 1);
    ftm.SetAnswer(29, 425, {true, 0, Bytes{6}});
    uint8_t code = 0;
    ASSERT_EQ(DLIX_FTM_LTE_SET_TX_CARRIER_INDEX(handle, &code), 1);
    EXPECT_EQ(code, 6);
    ftm.SetAnswer(20, 1019, {true, 0x0201, Bytes{}});
    uint8_t first = 0, second = 0;
    ASSERT_EQ(DLIX_FTM_SET_TRM_ANT_PORT_STATE(handle, 1, &second, &first), 1);
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 2);
}

} // namespace
