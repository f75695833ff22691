// Calibration entry points on a handle connected to the emulated phone: the
// per-handle data manager, its release by Clear_Data and the NV-manager
// entries.
#include <gtest/gtest.h>

#include <vector>

#include "../diag/FamilyFixture.h"
#include "phonelib/caldata/CalDataManagerResource.h"
#include "phonelib/caldata/CalNvItemRecord.h"
#include "phonelib/caldata/DlixCalApi.h"
#include "phonelib/caldata/DlixNotAvailableApi.h"
#include "phonelib/caldata/TRUX_CalDataManager.h"
#include "phonelib/common/CTRUX_Exception.h"

namespace {

class CalEntryPointsTest : public family::PhoneFixture {
protected:
    TRUX_CalDataManager* Manager() { return Dlix_ResourceManager::GetCalDataManager(handle); }
};

TEST_F(CalEntryPointsTest, OneManagerPerHandleUntilClearData)
{
    TRUX_CalDataManager* first = Manager();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(Manager(), first);
    dlix_cal_frame::SetScaleFromCountsPerDb(*first, 10);
    EXPECT_EQ(first->TxDynamicRange(), 102.4);
    EXPECT_EQ(first->TxMaxPower(), 32.4);

    EXPECT_EQ(DLIX_DEVUD_NV_Manager_Clear_Data(handle), 1);
    EXPECT_TRUE(Logged("DLIX_DEVUD_NV_Manager_Clear_Data"));
    TRUX_CalDataManager* fresh = Manager();
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(fresh->TxDynamicRange(), 85.3);
    EXPECT_EQ(fresh->TxMaxPower(), 28.3);
}

TEST_F(CalEntryPointsTest, TxAgcScaleRules)
{
    TRUX_CalDataManager* m = Manager();
    ASSERT_NE(m, nullptr);
    dlix_cal_frame::SetScaleFromCountsPerDb(*m, 12);
    EXPECT_EQ(m->TxDynamicRange(), 85.3);
    // CDMA and alternative WCDMA ids keep the scale; WCDMA, LTE and
    // TD-SCDMA ids switch to tenth-dB steps.
    for (uint16_t mode : {41, 5, 10, 170}) {
        dlix_cal_frame::SetTenthDbScaleForNonCdma(*m, mode);
        EXPECT_EQ(m->TxDynamicRange(), 85.3) << mode;
    }
    for (uint16_t mode : {9, 179, 93}) {
        m->SetTxDynamicRange(85.3, 28.3);
        dlix_cal_frame::SetTenthDbScaleForNonCdma(*m, mode);
        EXPECT_EQ(m->TxDynamicRange(), 102.4) << mode;
        EXPECT_EQ(m->TxMaxPower(), 32.4) << mode;
    }
}

TEST_F(CalEntryPointsTest, NvManagerEntries)
{
    uint16_t nvId = 0;
    EXPECT_EQ(DLIX_NV_ID_BY_MEASUREMENT_TYPE(handle, 5, 7, 0, &nvId), 1);
    EXPECT_EQ(nvId, 139);
    EXPECT_THROW(DLIX_NV_ID_BY_MEASUREMENT_TYPE(handle, 5, 7, 1, &nvId), CTRUX_Exception);

    EXPECT_EQ(DLIX_DEVUD_NV_Manager_WriteToPhoneMethod(handle, 1), 1);
    EXPECT_EQ(DLIX_DEVUD_NV_Manager_WriteToPhoneMethod(handle, 3), 0);
    EXPECT_EQ(Manager()->GetWriteToPhoneMethod(), 1);

    std::vector<uint8_t> item(cal_nv_item_record::kSize, 0);
    item[0] = 571 & 0xFF;
    item[1] = 571 >> 8;
    item[52] = 0x44;
    item[55] = 0x01;
    EXPECT_EQ(DLIX_DEVUD_NV_Manager_AddNVItem(handle, item.data()), 1);
    EXPECT_EQ(Manager()->GetElementSpecByMeasurementType(255, 0, 0).Values(), (std::vector<int32_t>{0x01000044}));

    // No results record: the pass is refused. Backup files come later: they
    // answer false, and say so.
    EXPECT_EQ(DLIX_DEVUD_NV_Manager_WriteToPhone(handle, nullptr), 0);
    EXPECT_TRUE(Logged("Failed to write NV item 138 due to incorrect status of the phone"));
    EXPECT_EQ(DLIX_DEVUD_NV_Manager_Create_ZBK(handle, "cal.zbk"), 0);
    EXPECT_TRUE(Logged("not available in this build yet"));
    // The handle's NV tool is made on first use; empty, it gives no items.
    uint16_t count = 9;
    EXPECT_EQ(DLIX_DEVUD_NV_Manager_Copy_RFNV_Items_From_NV_Tool(handle, &count), 1);
    EXPECT_EQ(count, 0);
}

TEST_F(CalEntryPointsTest, ManagerLogsOnTheHandlesTextLog)
{
    TRUX_CalDataManager* m = Manager();
    ASSERT_NE(m, nullptr);
    m->SetTableNVMode(100);
    m->SetTableNVMode(170);
    EXPECT_TRUE(Logged("NV Mode ID: NV_MODE_BC0"));
    EXPECT_TRUE(Logged("NV Mode ID: Unknown NV Mode ID"));
    // The phone's NV store has nothing behind a missing catalogue key: the
    // lookup throws before anything is read.
    uint8_t out[16];
    EXPECT_THROW(m->ReadElementNVFromPhone(100, 0, out), CTRUX_Exception);
}

TEST_F(CalEntryPointsTest, UnknownHandleGetsFalse)
{
    DLIX_HANDLE unknown = reinterpret_cast<DLIX_HANDLE>(static_cast<uintptr_t>(0x5A5A));
    EXPECT_EQ(Dlix_ResourceManager::GetCalDataManager(unknown), nullptr);
    uint16_t nvId = 7;
    EXPECT_EQ(DLIX_NV_ID_BY_MEASUREMENT_TYPE(unknown, 5, 7, 0, &nvId), 0);
    EXPECT_EQ(nvId, 7);
    EXPECT_EQ(DLIX_DEVUD_NV_Manager_WriteToPhoneMethod(unknown, 1), 0);
    EXPECT_EQ(DLIX_DEVUD_NV_Manager_WriteToPhone(unknown, nullptr), 0);
    EXPECT_EQ(DLIX_DEVUD_NV_Manager_Clear_Data(unknown), 0);
}

TEST_F(CalEntryPointsTest, LaterOperationsAnswerFalseAndSaySo)
{
    EXPECT_EQ(DLIX_DEVUD_GSM_Tx_Polar_Cal_Results(handle, 9, nullptr, 1), 0);
    EXPECT_TRUE(Logged("DLIX_DEVUD_GSM_Tx_Polar_Cal_Results: not available in this build yet"));
}

} // namespace
