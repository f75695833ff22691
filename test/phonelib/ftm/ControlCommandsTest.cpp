// Per-mode control and query commands against the emulated phone.
#include <gtest/gtest.h>

#include "../diag/FamilyFixture.h"
#include "phone_emulator/FtmEngine.h"
#include "phonelib/ftm/DiagFtmCellular.h"
#include "phonelib/ftm/DlixFtmApi.h"
#include "phonelib/ftm/DlixFtmControlApi.h"

namespace {

using Bytes = std::vector<uint8_t>;

class ControlCommandsTest : public family::PhoneFixture {
protected:
    Bytes Last() { return phone.Requests().back(); }
    emu::FtmEngine ftm{model};
};

TEST_F(ControlCommandsTest, AdcValueOffsetFollowsModeId)
{
    for (uint16_t mode : {29, 1}) {
        ASSERT_EQ(DLIX_FTM_SET_MODE_ID(handle, mode), 1);
        // echo of the 10-byte request: bytes 6..7 type 3, 8..9 value 0x0102, then status 0
        uint16_t value = 0x0102;
        ASSERT_EQ(DLIX_FTM_GET_ADC_VAL(handle, 3, &value), 1);
        EXPECT_EQ(value, mode == 29 ? 3 : 0x0102) << mode;
    }
}

TEST_F(ControlCommandsTest, ValuesFromTheResponseEnd)
{
    ASSERT_EQ(DLIX_FTM_SET_MODE_ID(handle, 0), 1);
    ftm.SetAnswer(0, 114, {false, 0, Bytes{9, 8, 7}});
    uint8_t i = 1, q = 2, t = 3;
    ASSERT_EQ(DLIX_FTM_GET_CDMA_IM2(handle, &i, &q, &t), 1);
    EXPECT_EQ(Bytes({i, q, t}), (Bytes{9, 8, 7}));
    ftm.SetAnswer(0, 143, {false, 0, Bytes{4, 0, 0xFF, 0xFF, 2, 0}});
    uint16_t code = 9, a = 0, b = 0;
    ASSERT_EQ(DLIX_FTM_DO_IQMISMATCH_CAL(handle, &code, &a, &b), 1);
    EXPECT_EQ(code, 4);
    EXPECT_EQ(a, 0xFFFF);
    EXPECT_EQ(b, 2);
    EXPECT_TRUE(Logged("FTM_DO_IQ_MISMATCH_CAL(ftm_error_code=4, a=65535, b=2)"));
    // An HDET buffer answer not longer than the buffer plus its header fails.
    ftm.SetAnswer(0, 127, {false, 0, Bytes(31, 1)});
    uint8_t hdet[32] = {};
    EXPECT_EQ(DLIX_FTM_GET_ALL_HDET_FROM_TX_SWEEP_CAL(handle, hdet), 0);
    EXPECT_EQ(hdet[0], 0);
}

TEST_F(ControlCommandsTest, QueuedFieldsAndModeRules)
{
    ASSERT_EQ(DLIX_FTM_SET_MODE_ID(handle, 1), 1);
    ftm.SetAnswer(1, 182, {false, 0, Bytes{5, 0}});
    uint16_t code = 0;
    ASSERT_EQ(DLIX_FTM_SET_PA_STATE(handle, 2, &code), 1);
    EXPECT_EQ(code, 5);
    ASSERT_EQ(DLIX_FTM_TDSCDMA_SWITCH_TX_WAVEFORM(handle, 1), 1);
    EXPECT_EQ(Last(), (Bytes{75, 11, 42, 0, 0xCB, 0x02, 1}));
    EXPECT_EQ(Dlix_ResourceManager::GetDiagFtmCellular(handle)->FtmModeId(), 1);
    uint16_t err = 0;
    uint32_t r1 = 7, r2 = 7, r3 = 7;
    EXPECT_EQ(DLIX_FTM_IQ_CAPTURE_ANALYZE_SAMPLES(handle, 0, 2, 1, 100, 0, &err, &r1, &r2, &r3), 0);
    EXPECT_EQ(r1, 7u);
    EXPECT_TRUE(Logged("iAnalysisID in response packet is incorrect! = 00000002"));
    int32_t status = 0;
    ftm.SetAnswer(30, 502, {false, 0, Bytes{0, 0, 0, 0}});
    ASSERT_EQ(DLIX_FTM_LTE_NS_START_DP(handle, 1, 2, 3, 4, 5, &status), 1);
    EXPECT_EQ(status, 0);
    EXPECT_TRUE(Logged("FTM_LTE_NS_START_DP( piStatus = 0)"));
}

TEST_F(ControlCommandsTest, RxIciCaptureThroughFtmLog)
{
    ASSERT_EQ(DLIX_ConfigureTimeOut(handle, 16, 1500), 1);
    std::vector<uint8_t> iq(16 * 1600, 0);
    uint16_t code = 9;
    ASSERT_EQ(DLIX_FTM_GET_ICI_CAL_DATA(handle, 1, 4, &code, iq.data()), 1) << LogText();
    EXPECT_EQ(code, 0);
    EXPECT_EQ(iq[1600 * 5], static_cast<uint8_t>(5 * 7));
    EXPECT_EQ(iq[1600 * 15 + 1599], static_cast<uint8_t>(15 * 7 + 1599));
    // 15 packets, or 16 with one index repeated: not a full capture.
    ftm.SetIciCapture(15, 0);
    EXPECT_EQ(DLIX_FTM_GET_ICI_CAL_DATA(handle, 1, 4, &code, iq.data()), 0);
    EXPECT_TRUE(Logged("number of packet received=15 is less than expected=16"));
    ftm.SetIciCapture(16, 0, 9);
    EXPECT_EQ(DLIX_FTM_GET_ICI_CAL_DATA(handle, 1, 4, &code, iq.data()), 0);
    ftm.SetIciCapture(16, 5);
    EXPECT_EQ(DLIX_FTM_GET_ICI_CAL_DATA(handle, 0, 4, &code, iq.data()), 0);
    EXPECT_EQ(code, 5);
    EXPECT_TRUE(Logged("DLIX_FTM_GET_ICI_CAL_DATA(ftm_error_code = 5)"));
}

TEST_F(ControlCommandsTest, FbrxSampleCaptureStopsAtItsLimit)
{
    // Every answer carries 1000 samples (count at offset 10) and is never the last.
    ftm.SetAnswer(20, 654, {true, 1000, Bytes(1009, 0)});
    std::vector<uint8_t> capture(5000, 0);
    EXPECT_EQ(DLIX_FTM_FBRX_DEBUG_GET_SAMPLE_CAPTURES(handle, capture.data(), 5000), 0);
    EXPECT_EQ(CountRequests({75, 11, 20, 0, 0x8E, 0x02}), 5u);
    // An empty answer that does not complete the capture ends it.
    ftm.SetAnswer(20, 654, {true, 0, Bytes(9, 0)});
    EXPECT_EQ(DLIX_FTM_FBRX_DEBUG_GET_SAMPLE_CAPTURES(handle, capture.data(), 5000), 0);
    EXPECT_EQ(CountRequests({75, 11, 20, 0, 0x8E, 0x02}), 6u);
}

} // namespace
