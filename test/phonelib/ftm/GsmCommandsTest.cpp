// GSM and Rx gain-range calibration commands against the emulated phone.
#include <gtest/gtest.h>

#include "../diag/FamilyFixture.h"
#include "phone_emulator/FtmEngine.h"
#include "phonelib/ftm/DiagFtmCellular.h"
#include "phonelib/ftm/DlixFtmApi.h"
#include "phonelib/ftm/DlixFtmGsmApi.h"
#include "phonelib/ftm/DlixFtmModeApi.h"

namespace {

using Bytes = std::vector<uint8_t>;

class GsmCommandsTest : public family::PhoneFixture {
protected:
    DiagFtmCellular& Ftm() { return *Dlix_ResourceManager::GetDiagFtmCellular(handle); }
    emu::FtmEngine ftm{model};
};

TEST_F(GsmCommandsTest, V4PayloadGoesOutInChunks)
{
    ASSERT_EQ(DLIX_FTM_SET_MODE_ID(handle, 2), 1);
    const Bytes payload(6801, 7);
    const size_t before = CountRequests({75, 11, 2, 0, 0x60, 0x03});
    ASSERT_TRUE(Ftm().GsmV4Cal(payload.data(), 6801));
    EXPECT_EQ(CountRequests({75, 11, 2, 0, 0x60, 0x03}) - before, 3u);
    EXPECT_EQ(phone.Requests().back().size(), 10u + 1u);
    EXPECT_FALSE(Ftm().GsmV4Cal(payload.data(), 0));
    // A refused chunk stops the payload there.
    ftm.SetAnswer(2, 864, {false, 0, Bytes{}, 20});
    const size_t sent = CountRequests({75, 11, 2, 0, 0x60, 0x03});
    EXPECT_FALSE(Ftm().GsmV4Cal(payload.data(), 6801));
    EXPECT_EQ(CountRequests({75, 11, 2, 0, 0x60, 0x03}) - sent, 1u);
    ftm.SetAnswer(2, 864, {false, 0, Bytes{}});
    ASSERT_TRUE(Ftm().GsmV4CalCompressed(payload.data(), 6801));
    EXPECT_LT(phone.Requests().back().size(), 200u);
}

TEST_F(GsmCommandsTest, LinearityBandFollowsRfMode)
{
    ASSERT_EQ(DLIX_FTM_SET_MODE(handle, 18), 1);
    ASSERT_TRUE(Ftm().RxSetLinearity(1, 20));
    EXPECT_EQ(phone.Requests().back(), (Bytes{75, 11, 2, 0, 25, 0, 0, 0, 1, 0, 20, 0}));
    DLIX_FTM_SET_MODE(handle, 13);
    const size_t before = phone.RequestCount();
    EXPECT_EQ(DLIX_FTM_RX_SET_LINEARITY(handle, 1, 20), 0);
    EXPECT_EQ(phone.RequestCount(), before);
}

TEST_F(GsmCommandsTest, KvCalibrationAndChainModes)
{
    ASSERT_EQ(DLIX_FTM_SET_MODE_ID(handle, 2), 1);
    Bytes tail;
    for (uint16_t v = 1; v <= 8; ++v)
        tail.insert(tail.end(), {static_cast<uint8_t>(v * 10), 0});
    ftm.SetAnswer(2, 254, {false, 0, tail});
    const uint16_t channels[2] = {128, 251};
    uint16_t pairs[8] = {1, 2, 3, 4, 99, 99, 99, 99};
    ASSERT_EQ(DLIX_FTM_GSM_DO_TX_KV_CAL_V2(handle, 2, 3, 4, channels, pairs), 1);
    EXPECT_EQ(pairs[0], 10);
    EXPECT_EQ(pairs[3], 40);
    EXPECT_EQ(pairs[4], 99);
    const Bytes r = phone.Requests().back();
    EXPECT_EQ(Bytes(r.begin() + 14, r.begin() + 22), (Bytes{128, 0, 251, 0, 0, 0, 0, 0}));
    // The chain commands send their mode id and leave the handle's in place.
    uint8_t nv[64] = {};
    ftm.SetAnswer(49, 336, {true, 0, Bytes{5, 6}});
    ASSERT_TRUE(Ftm().GsmGetNvContainer(nv, sizeof nv, 1, 2, 2, nullptr));
    EXPECT_EQ(phone.Requests().back()[2], 49);
    EXPECT_EQ(Ftm().FtmModeId(), 2);
    EXPECT_EQ(nv[2], 5);  // response bytes from offset 10: status word, then the data
}

} // namespace
