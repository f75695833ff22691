// The data manager's table log and its per-handle defaults, on a handle
// connected to the emulated phone.
#include <gtest/gtest.h>

#include "../diag/FamilyFixture.h"
#include "phonelib/caldata/CalDataManagerResource.h"
#include "phonelib/caldata/DlixCalApi.h"
#include "phonelib/caldata/TRUX_CalDataManager.h"

namespace {

class CalDataTableLogTest : public family::PhoneFixture {
protected:
    TRUX_CalDataManager* Manager() { return Dlix_ResourceManager::GetCalDataManager(handle); }
    DataLogFileHandler& Log() { return Dlix_ResourceManager::GetDiagFtm(handle, 1)->Log(); }
};

TEST_F(CalDataTableLogTest, PrintsTitleHeaderAndShortestColumnRows)
{
    TRUX_CalDataManager* m = Manager();
    ASSERT_NE(m, nullptr);
    Log().SetComponentEnable(2, true);
    TRUX_NamedIntVector counts{"Count", {7, 123456, 9}};
    TRUX_NamedDoubleVector powers{"Power", {1.5, -2.25}};
    TRUX_NamedIntVector raw{"Raw", {4294967295LL, 1, 2}};
    TRUX_CalDataTableLog& t = m->GetDataTable();
    t.AddColumn(&counts, TRUX_CalDataTableLog::kInt);
    t.AddColumn(&powers);
    t.AddColumn(static_cast<const TRUX_NamedIntVector*>(nullptr));
    t.AddColumn(&raw, TRUX_CalDataTableLog::kUnsigned);
    EXPECT_EQ(t.GetRowCount(), 2);
    t.LogTable("Table One");
    EXPECT_TRUE(Logged("Table One"));
    EXPECT_TRUE(Logged("Count Power Raw \n"));
    EXPECT_TRUE(Logged("    7 1.50 4294967295 \n"));
    EXPECT_TRUE(Logged("123456 -2.25     1 \n"));
    EXPECT_FALSE(Logged("    9 "));

    t.Clear();
    EXPECT_EQ(t.GetRowCount(), 9999999);
    t.LogTable("Table Two");
    EXPECT_TRUE(Logged("Table Two"));

    // With the component off nothing is printed.
    Log().SetComponentEnable(2, false);
    t.AddColumn(&counts);
    t.LogTable("Table Three");
    t.LogText("A text line", LOG_IO);
    EXPECT_FALSE(Logged("Table Three"));
    EXPECT_FALSE(Logged("A text line"));
    EXPECT_EQ(t.GetRowCount(), 3);
}

TEST_F(CalDataTableLogTest, FreshManagerAfterClearDataHasDefaults)
{
    TRUX_CalDataManager* m = Manager();
    ASSERT_NE(m, nullptr);
    m->SetTxDynamicRange(102.4, 32.4);
    m->TxLinStore(3).name = "changed";
    m->m_lastZbkFile = "old.zbk";
    EXPECT_EQ(DLIX_DEVUD_NV_Manager_Clear_Data(handle), 1);
    TRUX_CalDataManager* fresh = Manager();
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(fresh->CdmaMinRxPower(), -115.0);
    EXPECT_EQ(fresh->CdmaDynamicRange(), 102.4);
    EXPECT_EQ(fresh->TxDynamicRange(), 85.3);
    EXPECT_EQ(fresh->TxMaxPower(), 28.3);
    EXPECT_EQ(fresh->TxLinStore(1).name, "IntVector");
    EXPECT_EQ(fresh->TxLinStore(2).name, "IntVector");
    EXPECT_EQ(fresh->TxLinStore(3).name, "");
    EXPECT_EQ(fresh->TxLinStore(4).name, "IntVector");
    EXPECT_TRUE(fresh->m_lastZbkFile.empty());
    // The fresh manager's table log writes to the handle's log.
    Log().SetComponentEnable(2, true);
    fresh->GetDataTable().LogTable("After clear");
    EXPECT_TRUE(Logged("After clear"));
}

} // namespace
