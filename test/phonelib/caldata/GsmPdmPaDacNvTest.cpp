// The least-squares curve fit, and the GSM SMPS PDM and PA DAC DC offset
// tables fitted per PCL through their entry points.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "../diag/FamilyFixture.h"
#include "phonelib/caldata/CalDataManagerResource.h"
#include "phonelib/caldata/DlixCalApi.h"
#include "phonelib/caldata/DlixGsmSingleApi.h"
#include "phonelib/caldata/TRUX_CalDataManager.h"
#include "phonelib/caldata/TRUX_Curve_Fit.h"
#include "phonelib/caldata/TxLinRecords.h"
#include "phonelib/ftm/TRUX_CalDataManager_Exception.h"
#include "CalExceptionCapture.h"

namespace {

using Bytes = std::vector<uint8_t>;
using txlin_record::Get;
using txlin_record::Put;

TEST(CurveFit, LinesAndParabolas)
{
    struct Case {
        std::vector<std::pair<double, double>> points;
        double a0, a1, c0, c1, c2;
    };
    for (const Case& c : {Case{{{0, 1}, {1, 3}, {2, 5}}, 1, 2, 1, 2, 0},
                          Case{{{-1, 1}, {0, 0}, {1, 1}}, 2.0 / 3.0, 0, 0, 0, 1}}) {
        TRUX_Curve_Fit fit;
        for (auto [x, y] : c.points)
            fit.AddPoint(x, y);
        fit.UpdateCoefficients();
        EXPECT_NEAR(fit.GetFirstOrderY(0), c.a0, 1e-12);
        EXPECT_NEAR(fit.GetFirstOrderY(1) - fit.GetFirstOrderY(0), c.a1, 1e-12);
        double c0, c1, c2;
        fit.GetSecondOrderCoefficients(c0, c1, c2);
        EXPECT_NEAR(c0, c.c0, 1e-12);
        EXPECT_NEAR(c1, c.c1, 1e-12);
        EXPECT_NEAR(c2, c.c2, 1e-12);
    }
    TRUX_Curve_Fit two;
    two.AddPoint(1, 3);
    two.AddPoint(2, 5);
    two.AddPoint(1, 4); // replaces (1, 3)
    two.UpdateCoefficients();
    EXPECT_DOUBLE_EQ(two.GetFirstOrderY(0), 3.0);
    try {
        two.GetSecondOrderY(1);
        FAIL();
    } catch (TRUX_CalDataManager_Exception* raised) {
        const std::unique_ptr<TRUX_CalDataManager_Exception> owned(raised);
        const TRUX_CalDataManager_Exception& e = *owned;
        EXPECT_STREQ(e.what(),
                     "TRUX_Curve_Fit: Please have >= 3 data points and update coefts before fetching second-order Y.");
    }
    EXPECT_TRUE(RaisesCalException([&] { TRUX_Curve_Fit().GetFirstOrderY(0); }));
}

class GsmPdmPaDacNvTest : public family::PhoneFixture {
protected:
    TRUX_CalDataManager& Manager() { return *Dlix_ResourceManager::GetCalDataManager(handle); }
};

TEST_F(GsmPdmPaDacNvTest, SmpsPdmTable)
{
    Manager().RegisterElement(5091, "NV_GSM_850_SMPS_PDM_TBL_I", 16, 1, 1, 166, 18, 0);
    Bytes data(1216, 0);
    // PDM = 100 + 2 x linear power at 10, 13, 16 and 20 dBm; the window
    // [13, 20] keeps the last three (both ends included).
    const double powers[4] = {10.0, 13.0, 16.0, 20.0};
    for (size_t i = 0; i < 4; ++i) {
        Put<double>(data.data(), 64 + 8 * i, powers[i]);
        Put<double>(data.data(), 192 + 8 * i, 100.0 + 2.0 * std::pow(10.0, powers[i] / 10.0) + (i == 0 ? 50.0 : 0.0));
    }
    Put<int32_t>(data.data(), 0, 3);
    Put<int32_t>(data.data(), 8, 4);
    Put<double>(data.data(), 40, 110.0);
    Put<double>(data.data(), 48, 13.0);
    Put<double>(data.data(), 56, 20.0);
    // PCLs at 0, 10 and 20 dBm (linear 1, 10, 100): fits 102, 120, 300.
    const double pcl[3] = {0.0, 10.0, 20.0};
    const double headroom[3] = {0.0, 0.5, -0.5};
    const double mask[3] = {1.0, 1.0, 0.0};
    for (size_t j = 0; j < 3; ++j) {
        Put<double>(data.data(), 960 + 8 * j, pcl[j]);
        Put<double>(data.data(), 576 + 8 * j, headroom[j]);
        Put<double>(data.data(), 704 + 8 * j, mask[j]);
    }
    Bytes result(4049, 0xCC);
    ASSERT_EQ(DLIX_DEVUD_GSM_Tx_DC_DC_PDM_Cal_Results(handle, 18, data.data(), result.data(), 1), 1);
    EXPECT_EQ(Get<int32_t>(data.data(), 12), 3);
    EXPECT_EQ(Get<double>(data.data(), 320), 13.0);
    EXPECT_NEAR(Get<double>(data.data(), 24), 2.0, 1e-9);
    EXPECT_NEAR(Get<double>(data.data(), 840), 120.0, 1e-6);
    // 102 is below the lowest acceptable 110; 120.5 rounds to 121; masked 0.
    EXPECT_EQ(Get<double>(data.data(), 1088), 110.0);
    EXPECT_EQ(Get<double>(data.data(), 1096), 121.0);
    EXPECT_EQ(Get<double>(data.data(), 1104), 0.0);
    EXPECT_EQ(result[0], 0);
    EXPECT_EQ(Get<uint16_t>(result.data(), 64), 5091);
    const std::vector<int32_t> staged = Manager().GetElementSpecByMeasurementType(18, 166, 0).Values();
    EXPECT_EQ((std::vector<int32_t>(staged.begin(), staged.begin() + 2)), (std::vector<int32_t>{110, 121}));

    // Two points in the window: no parabola, nothing staged.
    ASSERT_EQ(DLIX_DEVUD_NV_Manager_Clear_Data(handle), 1);
    Manager().RegisterElement(5091, "NV_GSM_850_SMPS_PDM_TBL_I", 16, 1, 1, 166, 18, 0);
    Put<double>(data.data(), 48, 14.0);
    EXPECT_TRUE(RaisesCalException([&] { DLIX_DEVUD_GSM_Tx_DC_DC_PDM_Cal_Results(handle, 18, data.data(), result.data(), 1); }));
    EXPECT_FALSE(Manager().GetElementSpecByMeasurementType(18, 166, 0).HoldsData());
    Put<int32_t>(data.data(), 8, 17);
    EXPECT_TRUE(RaisesCalException([&] { DLIX_DEVUD_GSM_Tx_DC_DC_PDM_Cal_Results(handle, 18, data.data(), result.data(), 1); }));
}

TEST_F(GsmPdmPaDacNvTest, PaDacTable)
{
    Manager().RegisterElement(5285, "NV_GSM_850_PADAC_DC_OFFSET_I", 16, 1, 1, 167, 18, 0);
    Client()->Log().SetComponentEnable(2, true);
    Bytes data(884, 0);
    // DC offset = 0.5 x power^2 at 10, 20, 30 dBm.
    for (size_t i = 0; i < 3; ++i) {
        const double p = 10.0 * static_cast<double>(i + 1);
        Put<double>(data.data(), 244 + 8 * i, p);
        Put<double>(data.data(), 628 + 8 * i, 0.5 * p * p);
    }
    Put<int32_t>(data.data(), 0, 3);
    Put<int32_t>(data.data(), 4, 3);
    Put<double>(data.data(), 44, 25.0);
    const double pcl[3] = {15.0, 25.0, 26.0};
    for (size_t j = 0; j < 3; ++j)
        Put<double>(data.data(), 372 + 8 * j, pcl[j]);
    Bytes result(4049, 0);
    ASSERT_EQ(DLIX_DEVUD_GSM_Tx_PA_DAC_Cal_Results(handle, 18, data.data(), result.data(), 1), 1);
    EXPECT_NEAR(Get<double>(data.data(), 8), 0.5, 1e-9);
    // 112.5 rounds away from zero to 113; 25 dBm equals the maximum and is
    // fitted; 26 dBm lies above it.
    EXPECT_EQ(Get<double>(data.data(), 756), 113.0);
    EXPECT_EQ(Get<double>(data.data(), 764), 313.0);
    EXPECT_EQ(Get<double>(data.data(), 772), 0.0);
    const std::vector<int32_t> staged = Manager().GetElementSpecByMeasurementType(18, 167, 0).Values();
    EXPECT_EQ(staged[1], 313);
    EXPECT_TRUE(Logged("SMPS PA DAC CAL Measurement and NV data"));
    EXPECT_TRUE(Logged("SMPS_Meas_Tx_Power SMPS_Set_PDM SMPS_DCOffset_CurveFit NV_PCL_Pwr NV_DC_Offset "));
}

} // namespace
