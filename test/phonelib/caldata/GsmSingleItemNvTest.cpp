// GSM single-step and internal thermistor calibration results through their
// entry points on an emulator-connected handle.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "../diag/FamilyFixture.h"
#include "phonelib/caldata/CalDataManagerResource.h"
#include "phonelib/caldata/CalNvItemRecord.h"
#include "phonelib/caldata/DlixGsmSingleApi.h"
#include "phonelib/caldata/TRUX_CalDataManager.h"
#include "phonelib/caldata/TxLinRecords.h"
#include "phonelib/ftm/TRUX_CalDataManager_Exception.h"
#include "CalExceptionCapture.h"

namespace {

using Bytes = std::vector<uint8_t>;
using txlin_record::Get;
using txlin_record::Put;

class GsmSingleItemNvTest : public family::PhoneFixture {
protected:
    TRUX_CalDataManager& Manager() { return *Dlix_ResourceManager::GetCalDataManager(handle); }
    void Register(int type, int count, int nvModeId = 10, int state = 0, int dataType = 1)
    {
        Manager().RegisterElement(50000 + type * 8 + state, "TEST_GSM_ITEM", count, dataType, 1, type, nvModeId,
                                  state);
    }
    std::vector<int32_t> Staged(int type, int nvModeId = 10, int state = 0)
    {
        return Manager().GetElementSpecByMeasurementType(nvModeId, type, state).Values();
    }
};

TEST_F(GsmSingleItemNvTest, SmallItems)
{
    for (int type : {128, 147, 130, 146, 148, 196})
        Register(type, type == 146 ? 3 : type == 128 || type == 148 ? 2 : 1);
    Bytes record(cal_nv_item_record::kSize);
    struct Case {
        int pout;
        std::vector<int32_t> staged;
    };
    for (const Case& c : {Case{10, {1, 10, 70}}, Case{200, {180, 200, 255}}, Case{21, {1, 21, 81}}}) {
        ASSERT_EQ(DLIX_DEVUD_GSM_Tx_Pout_Cal_Results(handle, 10, static_cast<uint8_t>(c.pout), record.data(), 1), 1);
        EXPECT_EQ(Staged(146), c.staged) << c.pout; // 0 kept as 1 by the store
    }
    ASSERT_EQ(DLIX_DEVUD_GSM_Tx_RSB_Cal_Results(handle, 10, 3, 250, record.data(), 1), 1);
    EXPECT_EQ(Staged(128), (std::vector<int32_t>{3, 250}));
    ASSERT_EQ(DLIX_DEVUD_GSM_Tx_4xFMod_Cal_Results(handle, 10, 0x1234, record.data(), 1), 1);
    EXPECT_EQ(Staged(147), std::vector<int32_t>{0x34});
    ASSERT_EQ(DLIX_DEVUD_GSM_CARRIER_SUPRRESSION(handle, 10, -3, 7, record.data(), 1), 1);
    EXPECT_EQ(Staged(148), (std::vector<int32_t>{0xFFFD, 7}));
    // The second delay form: selector 1 stages nothing.
    ASSERT_EQ(DLIX_DEVUD_GSM_Tx_Delay_Cal_Results_v2(handle, 10, 42, 1, record.data(), 1), 1);
    EXPECT_FALSE(Manager().GetElementSpecByMeasurementType(10, 196, 0).HoldsData());
    ASSERT_EQ(DLIX_DEVUD_GSM_Tx_Delay_Cal_Results_v2(handle, 10, 42, 0, record.data(), 1), 1);
    EXPECT_EQ(Staged(196), std::vector<int32_t>{42});
    // The catalogue's calibration channel list of DCS.
    const uint16_t channels[3] = {512, 698, 885};
    ASSERT_EQ(DLIX_DEVUD_GSM_CAL_ARFCN(handle, 11, channels, 3, record.data(), 1), 1);
    EXPECT_EQ(Get<uint16_t>(record.data(), 0), 725);
    EXPECT_EQ(Staged(121, 11)[2], 885);
}

// Rx calibration record: channels 10 and 20, two ranges.
Bytes RxCalRecord(uint8_t selector)
{
    Bytes in(82 + 4 * 5 * 16, 0);
    in[1] = selector;
    Put<uint32_t>(in.data(), 2, 2);
    Put<uint16_t>(in.data(), 6, 10);
    Put<uint16_t>(in.data(), 8, 20);
    Put<uint32_t>(in.data(), 38, 2);
    Put<double>(in.data(), 42, 20.0);
    Put<double>(in.data(), 50, 25.0);
    const uint32_t rssi[2][2] = {{1000, 1000}, {100, 100}};
    for (size_t j = 0; j < 2; ++j)
        for (size_t i = 0; i < 2; ++i)
            Put<uint32_t>(in.data(), 82 + 4 * (j * 16 + i), rssi[j][i]);
    return in;
}

TEST_F(GsmSingleItemNvTest, RxCalibrationBlobAndGainRanges)
{
    Register(182, 193, 10, 0, 0);
    Bytes out(193 + cal_nv_item_record::kSize, 0xCC);
    ASSERT_EQ(DLIX_GSM_RX_CALIBRATION_GENERATE_NV(handle, 10, RxCalRecord(2).data(), out.data(), 1), 1);
    EXPECT_EQ(out[0], 2);
    EXPECT_EQ(Get<uint16_t>(out.data(), 3), 20);
    // (30 - 20) x 16 and (20 - 25) x 16.
    EXPECT_EQ(Get<int16_t>(out.data(), 33), 160);
    EXPECT_EQ(Get<int16_t>(out.data(), 33 + 32 + 2), -80);
    EXPECT_EQ(Get<uint16_t>(out.data(), 193), 50000 + 182 * 8);
    // Selectors above 5 stage nothing.
    ASSERT_EQ(DLIX_GSM_RX_CALIBRATION_GENERATE_NV_HI_LIN(handle, 10, RxCalRecord(6).data(), out.data(), 1), 1);

    for (int r = 1; r <= 2; ++r)
        Register(116, 16, 10, r);
    Bytes range(368, 0);
    for (size_t j = 0; j < 2; ++j)
        for (size_t c = 0; c < 2; ++c)
            Put<uint32_t>(range.data(), 4 * (j * 16 + c), j == 0 ? 1000 : 100);
    Put<double>(range.data(), 320, 20.0);
    Put<double>(range.data(), 328, 25.0);
    Put<uint32_t>(range.data(), 360, 2);
    Put<uint32_t>(range.data(), 364, 2);
    Bytes gains(20089, 0xCC);
    ASSERT_EQ(DLIX_DEVUD_GSM_Rx_Gain_Range_Results(handle, 10, range.data(), gains.data(), 1), 1);
    EXPECT_EQ(Get<uint32_t>(gains.data(), 0), 2u);
    EXPECT_EQ(Get<int16_t>(gains.data(), 4 + 32 + 2), -80);
    EXPECT_EQ(Staged(116, 10, 2)[0], 65456);
    EXPECT_EQ(Get<uint16_t>(gains.data(), 164 + cal_nv_item_record::kSize), 50000 + 116 * 8 + 2);

    // An RSSI of 0 has no level: refused instead of a minus-infinity value.
    Put<uint32_t>(range.data(), 4, 0);
    EXPECT_TRUE(RaisesCalException([&] { DLIX_DEVUD_GSM_Rx_Gain_Range_Results(handle, 10, range.data(), gains.data(), 1); }));
    Put<uint32_t>(range.data(), 360, 6);
    EXPECT_TRUE(RaisesCalException([&] { DLIX_DEVUD_GSM_Rx_Gain_Range_Results(handle, 10, range.data(), gains.data(), 1); }));
}

TEST_F(GsmSingleItemNvTest, RxDcWordsAndThermistor)
{
    Register(249, 42, 10, 0, 0);
    Bytes dc(90, 0);
    Put<uint16_t>(dc.data(), 2, 0x0102);
    Put<uint32_t>(dc.data(), 6, 1);
    Put<uint32_t>(dc.data(), 50, 0x0A0B0C0D);
    Put<uint32_t>(dc.data(), 70, 0x11223344);
    Bytes out(42 + cal_nv_item_record::kSize, 0);
    ASSERT_EQ(DLIX_GSM_RX_DC_CALIBRATION_GENERATE_NV(handle, 10, dc.data(), out.data(), 1), 1);
    EXPECT_EQ(Get<uint32_t>(out.data(), 2), 0x0A0B0C0Du);
    EXPECT_EQ(Get<uint32_t>(out.data(), 22), 0x11223344u);
    const std::vector<int32_t> values = Staged(249);
    EXPECT_EQ((std::vector<int32_t>(values.begin(), values.begin() + 10)),
              (std::vector<int32_t>{0x02, 0x01, 0x0D, 0x0C, 0x0B, 0x0A, 0x44, 0x33, 0x22, 0x11}));

    for (int type : {149, 151, 152, 153})
        Register(type, type == 149 ? 2 : type == 153 ? 8 : 1, 255, 0, type == 153 ? 1 : 0);
    Bytes therm(69, 0);
    therm[1] = 25;
    therm[2] = 100;
    Put<double>(therm.data(), 7, 2.0);
    therm[15] = 85;
    therm[16] = static_cast<uint8_t>(-20);
    therm[17] = 1;
    Bytes slots(4 * cal_nv_item_record::kSize, 0xCC);
    ASSERT_EQ(DLIX_DEVUD_Internal_Thermistor_Calibration_Results(handle, therm.data(), slots.data(), 1), 1);
    EXPECT_EQ(Staged(149, 255), (std::vector<int32_t>{10, 220}));
    EXPECT_EQ(Staged(152, 255), std::vector<int32_t>{85});
    EXPECT_EQ(Staged(153, 255), (std::vector<int32_t>{10, 40, 70, 100, 130, 160, 190, 220}));
    EXPECT_EQ(Get<uint16_t>(slots.data() + 3 * cal_nv_item_record::kSize, 0), 50000 + 153 * 8);
}

} // namespace
