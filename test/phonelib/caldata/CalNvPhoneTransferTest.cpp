// Writing the calibration NV store to the emulated phone through the
// calibration entry points: the RFNV access probe, the three write methods
// under each RFNV setting of the phone, results records, early exit, the
// backup and NV tool lists, and the store's lookups as the entry points see
// them.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

#include "../diag/FamilyFixture.h"
#include "CalExceptionCapture.h"
#include "phone_emulator/FtmEngine.h"
#include "phonelib/caldata/CalDataManagerResource.h"
#include "phonelib/caldata/CalNvItemRecord.h"
#include "phonelib/caldata/DlixCalApi.h"
#include "phonelib/caldata/TRUX_CalDataManager.h"
#include "phonelib/common/CTRUX_Exception.h"
#include "phonelib/diag/DiagPacketBuffer.h"
#include "phonelib/nvtool/NVToolResource.h"
#include "phonelib/nvtool/NVTool_Manager.h"

namespace detail_CalNvPhoneTransferTest {

using Bytes = std::vector<uint8_t>;

uint16_t U16(const Bytes& b, size_t at)
{
    return static_cast<uint16_t>(b[at] | (b[at + 1] << 8));
}

uint32_t U32(const Bytes& b, size_t at)
{
    return static_cast<uint32_t>(U16(b, at)) | (static_cast<uint32_t>(U16(b, at + 2)) << 16);
}

Bytes Padded(Bytes b, size_t n)
{
    b.resize(n, 0);
    return b;
}

Bytes Pattern(size_t n, uint8_t seed)
{
    Bytes b(n);
    for (size_t i = 0; i < n; ++i)
        b[i] = static_cast<uint8_t>(seed + i * 7 + i / 200);
    return b;
}

// One entry of the 57,348-byte results record.
struct Entry {
    uint16_t nvId, status, access;
    std::string name;
};

Entry EntryAt(const Bytes& results, size_t i)
{
    const size_t at = i * TRUX_CalNVManager::kResultEntrySize;
    return {U16(results, at), U16(results, at + 2), U16(results, at + 54),
            std::string(reinterpret_cast<const char*>(&results[at + 4]))};
}

class CalNvPhoneTransferTest : public family::PhoneFixture {
protected:
    TRUX_CalDataManager* Manager() { return Dlix_ResourceManager::GetCalDataManager(handle); }

    // NV_CDMA_TX_LIM_VS_FREQ_I (138): 16 signed bytes.
    Bytes Stage138()
    {
        TRUX_NamedIntVector v{"IntVector", {}};
        for (int i = 0; i < 16; ++i)
            v.values.push_back(i * 9 - 40);
        Bytes record(cal_nv_item_record::kSize, 0);
        EXPECT_TRUE(Manager()->SetElementValues(v, 5, 18, 0, false, true, record.data()));
        return Bytes(Manager()->GetElementByEnumeration(138)->BinaryData(),
                     Manager()->GetElementByEnumeration(138)->BinaryData() + 16);
    }
    // NV_THERM_I (141) through the AddNVItem entry: two bytes.
    Bytes Stage141()
    {
        Bytes item(cal_nv_item_record::kSize, 0);
        item[0] = 141;
        item[52] = 0x21;
        item[53] = 0xC4;
        EXPECT_EQ(DLIX_DEVUD_NV_Manager_AddNVItem(handle, item.data()), 1);
        return {0x21, 0xC4};
    }
    Bytes WritePass(int method, unsigned char expected)
    {
        EXPECT_EQ(DLIX_DEVUD_NV_Manager_WriteToPhoneMethod(handle, method), 1);
        Bytes results(TRUX_CalNVManager::kResultsSize, 0xEE);
        EXPECT_EQ(DLIX_DEVUD_NV_Manager_WriteToPhone(handle, results.data()), expected) << "method " << method;
        return results;
    }
    size_t RfnvRequests() { return CountRequests({75, 11, 36, 0}); }

    emu::FtmEngine ftm{model};
};

TEST_F(CalNvPhoneTransferTest, AccessProbeFollowsThePhonesRfnvSetting)
{
    struct Case {
        int setting;
        int access;
        uint16_t maxTransfer;
    };
    // -1: the emulator's unscripted RFNV (item 0 absent: the version 2 read
    // fails, the size query answers).
    const Case cases[] = {{-1, 1, 4096}, {0, 0, 0}, {1, 1, 0}, {2, 2, 4096}};
    for (const Case& c : cases) {
        ftm.SetRfnvAccess(c.setting);
        ASSERT_EQ(DLIX_DEVUD_NV_Manager_Clear_Data(handle), 1);
        TRUX_CalDataManager* m = Manager();
        ASSERT_NE(m, nullptr);
        EXPECT_EQ(m->GetRfnvAccess(), 0);
        m->ProbeRfnvAccess();
        EXPECT_EQ(m->GetRfnvAccess(), c.access) << c.setting;
        EXPECT_EQ(m->GetMaxTransferSize(), c.maxTransfer) << c.setting;
        // The answer is kept: a second probe sends nothing while it is not 0.
        const size_t before = RfnvRequests();
        m->DetectRfnvAccess();
        EXPECT_EQ(RfnvRequests() - before, c.access == 0 ? 2u : 0u) << c.setting;
    }
}

TEST_F(CalNvPhoneTransferTest, StagedElementsReachThePhoneByEveryMethodAndSetting)
{
    struct Case {
        int setting, method;
        bool classic;           // the items land in the classic NV store
        uint16_t access, done;  // recorded access method and status
    };
    const Case cases[] = {
        {0, 0, true, 0, 0},  {1, 0, false, 1, 2}, {2, 0, false, 2, 2}, {2, 1, true, 0, 0},
        {1, 1, true, 0, 0},  {0, 2, true, 0, 0},  {1, 2, false, 1, 0}, {2, 2, false, 2, 0},
    };
    // Classic writes are not queued: the sequencer then runs an empty queue,
    // which reports no completion; its wait is kept short.
    ASSERT_EQ(DLIX_ConfigureTimeOut(handle, TRUX_Timeout_Embedded_Sequence, 50), 1);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "setting " << c.setting << " method " << c.method);
        ftm.SetRfnvAccess(c.setting);
        ASSERT_EQ(DLIX_DEVUD_NV_Manager_Clear_Data(handle), 1);
        const Bytes lim = Stage138();
        const Bytes therm = Stage141();
        const Bytes results = WritePass(c.method, 1);
        Bytes got;
        if (c.classic) {
            ASSERT_TRUE(model.GetNvItem(138, got));
            EXPECT_EQ(got, Padded(lim, 128));
            ASSERT_TRUE(model.GetNvItem(141, got));
            EXPECT_EQ(got, Padded(therm, 128));
        } else {
            ASSERT_TRUE(ftm.GetRfnvItem(138, got));
            EXPECT_EQ(got, lim);
            ASSERT_TRUE(ftm.GetRfnvItem(141, got));
            EXPECT_EQ(got, therm);
        }
        // Queued writes (method 2) report their status when the queue runs.
        EXPECT_EQ(U32(results, TRUX_CalNVManager::kResultCountOffset), 2u);
        const Entry first = EntryAt(results, 0);
        EXPECT_EQ(first.nvId, 138);
        EXPECT_EQ(first.name, "NV_CDMA_TX_LIM_VS_FREQ_I");
        EXPECT_EQ(first.access, c.access);
        EXPECT_EQ(first.status, c.done);
        EXPECT_EQ(EntryAt(results, 1).nvId, 141);
        EXPECT_EQ(EntryAt(results, 2).nvId, 0);
        EXPECT_EQ(results[TRUX_CalNVManager::kResultCountOffset - 1], 0);
        // Classic NV items go out as they are; the phone's stores are reset.
        model.SetNvItem(138, {});
        model.SetNvItem(141, {});
        ftm.SetRfnvItem(138, {});
        ftm.SetRfnvItem(141, {});
    }
    // The sequencer was left as it was found.
    EXPECT_FALSE(Client()->GetBatchMode());
}

TEST_F(CalNvPhoneTransferTest, StoredDataAndCompressedTablesGoByRfnv)
{
    for (int setting : {1, 2}) {
        SCOPED_TRACE(setting);
        ftm.SetRfnvAccess(setting);
        ASSERT_EQ(DLIX_DEVUD_NV_Manager_Clear_Data(handle), 1);
        TRUX_CalDataManager* m = Manager();
        const Bytes txCal = Pattern(3526, 3);
        Bytes info(cal_nv_item_record::kSize, 0xCC);
        ASSERT_TRUE(m->SetElementBlob(txCal.data(), 3526, 18, 193, 0, false, true, info.data()));
        EXPECT_EQ(U32(info, 3981), 3526u);
        EXPECT_EQ(Bytes(info.begin() + 181, info.begin() + 181 + 3526), txCal);
        const Bytes table = Pattern(2000, 9);
        ASSERT_TRUE(m->SetElementBlob(table.data(), 2000, 34, 230, 0, false, true, nullptr));
        WritePass(0, 1);
        Bytes got;
        ASSERT_TRUE(ftm.GetRfnvItem(24972, got));
        EXPECT_EQ(got, txCal);
        ASSERT_TRUE(ftm.GetRfnvItem(24226, got));
        EXPECT_EQ(got, m->GetElementByEnumeration(24226)->StoredData());
        // The table comes back inflated from the store.
        Bytes back(4000);
        uint32_t length = 4000;
        ASSERT_TRUE(m->GetElementBlob(back.data(), &length, 34, 230, 0));
        EXPECT_EQ(length, 2000u);
        EXPECT_EQ(Bytes(back.begin(), back.begin() + 2000), table);
    }
    // Classic access cannot carry them: both writes fail.
    ASSERT_EQ(DLIX_DEVUD_NV_Manager_Clear_Data(handle), 1);
    const Bytes table = Pattern(200, 1);
    Manager()->SetElementBlob(table.data(), 200, 34, 230, 0, false, true, nullptr);
    const Bytes results = WritePass(1, 0);
    EXPECT_EQ(EntryAt(results, 0).nvId, 24226);
    EXPECT_EQ(EntryAt(results, 0).status, 0);
}

TEST_F(CalNvPhoneTransferTest, SequencedWriteOfAnItemInSeveralPieces)
{
    ftm.SetRfnvAccess(2);
    TRUX_CalDataManager* m = Manager();
    m->RegisterElement(42000, "LARGE_ITEM", 9000, 0, 1, 97, 255, 0);
    const Bytes large = Pattern(9000, 2);
    m->SetElementBlob(large.data(), 9000, 255, 97, 0, false, true, nullptr);
    // Pieces of up to 3,785 bytes need a command buffer larger than the
    // default one.
    ASSERT_TRUE(Client()->FTM_SEQ_Resize_Command_Buffer(8192));
    const Bytes results = WritePass(2, 1);
    EXPECT_EQ(EntryAt(results, 0).nvId, 42000);
    Bytes got;
    ASSERT_TRUE(ftm.GetRfnvItem(42000, got));
    EXPECT_EQ(got, large);
    EXPECT_GT(ftm.RfnvWriteChunks().size(), 2u);
    EXPECT_FALSE(Client()->GetBatchMode());
}

TEST_F(CalNvPhoneTransferTest, FailedWriteWithEarlyExit)
{
    struct Case {
        bool earlyExit;
        std::vector<uint16_t> exceptions;
        uint32_t entries;
        bool thirdWritten;
        const char* logged;
    };
    const Case cases[] = {
        {true, {}, 2, false, "Early exit activated.  Failed NV item 139 is not on exception list !"},
        {true, {571, 139}, 3, true, "Early exit did not activate.  Failed NV item 139 is on exception list !"},
        {false, {}, 3, true, nullptr},
    };
    ftm.SetRfnvAccess(2);
    ftm.SetRfnvWriteStatusFor(139, 5);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entries);
        ASSERT_EQ(DLIX_DEVUD_NV_Manager_Clear_Data(handle), 1);
        Stage138();
        TRUX_NamedIntVector v{"IntVector", {3, 4}};
        Manager()->SetElementValues(v, 5, 7, 0, false, true, nullptr);  // 139
        Stage141();
        // An OEM element is written after the catalogue pass in every case.
        auto oem = std::make_unique<TRUX_CalSpecElement>(30001, "OEM_ITEM", 4, 0, 255, 0, 0);
        oem->SetValues({9, 8, 7, 6});
        Manager()->AddOemElement(std::move(oem));
        ASSERT_EQ(DLIX_DEVUD_NV_Manager_Enable_Early_Exit_WriteToPhone(handle, c.earlyExit ? 1 : 0,
                                                                        static_cast<int32_t>(c.exceptions.size()),
                                                                        c.exceptions.data()),
                  1);
        ftm.SetRfnvItem(141, {});
        const Bytes results = WritePass(0, 0);
        EXPECT_EQ(U32(results, TRUX_CalNVManager::kResultCountOffset), c.entries + 1);
        EXPECT_EQ(EntryAt(results, 1).nvId, 139);
        EXPECT_EQ(EntryAt(results, 1).status, 5);
        Bytes got;
        EXPECT_EQ(ftm.GetRfnvItem(141, got) && !got.empty(), c.thirdWritten);
        const Entry last = EntryAt(results, c.entries);
        EXPECT_EQ(last.nvId, 30001);
        EXPECT_EQ(last.status, 2);
        EXPECT_EQ(last.name, "");
        EXPECT_EQ(last.access, 0);
        ASSERT_TRUE(ftm.GetRfnvItem(30001, got));
        EXPECT_EQ(got, (Bytes{9, 8, 7, 6}));
        if (c.logged != nullptr) {
            EXPECT_TRUE(Logged("Failed to write NV item 139. Try to activate early exit"));
            EXPECT_TRUE(Logged(c.logged));
        }
    }
}

TEST_F(CalNvPhoneTransferTest, ClassicWriteRefusedByThePhoneIsAFailure)
{
    ftm.SetRfnvAccess(0);
    model.SetNvWriteStatus(138, emu::PhoneModel::kNvReadOnly);
    Stage138();
    const Bytes results = WritePass(0, 0);
    EXPECT_EQ(EntryAt(results, 0).status, emu::PhoneModel::kNvReadOnly);
    Bytes got;
    EXPECT_FALSE(model.GetNvItem(138, got));
}

TEST_F(CalNvPhoneTransferTest, EveryElementIsWrittenPastTheLastResultsEntry)
{
    ftm.SetRfnvAccess(2);
    TRUX_CalDataManager* m = Manager();
    for (int32_t i = 0; i < 1030; ++i) {
        m->RegisterElement(40000 + i, "EXTRA", 2, 0, 1, 99, 255, i);
        TRUX_NamedIntVector v{"IntVector", {i & 0xFF, 7}};
        m->SetElementValues(v, 255, 99, i, false, true, nullptr);
    }
    const Bytes results = WritePass(0, 1);
    EXPECT_EQ(U32(results, TRUX_CalNVManager::kResultCountOffset), 1024u);
    EXPECT_EQ(EntryAt(results, 1023).nvId, 40000 + 1023);
    Bytes got;
    ASSERT_TRUE(ftm.GetRfnvItem(40000 + 1029, got));
    EXPECT_EQ(got, (Bytes{1029 & 0xFF, 7}));
}

TEST_F(CalNvPhoneTransferTest, NullResultsRecordLeavesTheSequencerAlone)
{
    ftm.SetRfnvAccess(2);
    Stage138();
    ASSERT_EQ(DLIX_DEVUD_NV_Manager_WriteToPhoneMethod(handle, 2), 1);
    const size_t sequencerBefore = CountRequests({75, 11, 37, 0});
    EXPECT_EQ(DLIX_DEVUD_NV_Manager_WriteToPhone(handle, nullptr), 0);
    EXPECT_TRUE(Logged("Failed to write NV item 138 due to incorrect status of the phone"));
    EXPECT_FALSE(Client()->GetBatchMode());
    EXPECT_EQ(CountRequests({75, 11, 37, 0}), sequencerBefore);
    EXPECT_EQ(ftm.RfnvWrites().size(), 0u);
}

TEST_F(CalNvPhoneTransferTest, WriteMethodOneResetsADetectedAccess)
{
    ftm.SetRfnvAccess(2);
    Stage138();
    WritePass(0, 1);
    EXPECT_EQ(Manager()->GetRfnvAccess(), 2);
    WritePass(1, 1);
    EXPECT_EQ(Manager()->GetRfnvAccess(), 0);
    Bytes got;
    ASSERT_TRUE(model.GetNvItem(138, got));
    // The next detecting pass probes again.
    const size_t before = RfnvRequests();
    WritePass(0, 1);
    EXPECT_EQ(Manager()->GetRfnvAccess(), 2);
    EXPECT_GT(RfnvRequests(), before + 1);
    // Method 3 is refused; -1 is kept and writes with what was detected.
    EXPECT_EQ(DLIX_DEVUD_NV_Manager_WriteToPhoneMethod(handle, 3), 0);
    EXPECT_EQ(Manager()->GetWriteToPhoneMethod(), 0);
    EXPECT_TRUE(Manager()->SetWriteToPhoneMethod(-1));
    EXPECT_EQ(Manager()->GetWriteToPhoneMethod(), -1);
}

TEST_F(CalNvPhoneTransferTest, ReadBackModesCompareWithThePhone)
{
    ftm.SetRfnvAccess(0);
    Stage138();
    TRUX_CalSpecElement* e = Manager()->GetElementByEnumeration(138);
    uint16_t status = 9;
    EXPECT_TRUE(e->WriteToPhone(&status, 1, 0, 0));
    EXPECT_EQ(status, 0);
    Bytes other(128, 0);
    other[3] = 0x55;
    model.SetNvItem(138, other);
    EXPECT_FALSE(e->WriteToPhone(&status, 2, 0, 0));
    EXPECT_TRUE(Logged("Enum:138 Data mismatch beween NV read and write"));
    // Binary data set with write-through goes out at once.
    const Bytes bytes = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
    EXPECT_TRUE(Manager()->SetElementBinaryData(138, bytes.data(), true));
    Bytes got;
    ASSERT_TRUE(model.GetNvItem(138, got));
    EXPECT_EQ(got, Padded(bytes, 128));
}

TEST_F(CalNvPhoneTransferTest, StoredDataReadBackAndTemperatureCompensation)
{
    ftm.SetRfnvAccess(2);
    TRUX_CalDataManager* m = Manager();
    m->DetectRfnvAccess();
    // Temperature compensation: written by RFNV and, in mode 1, read back.
    const Bytes temp = Pattern(600, 6);
    m->SetElementBlob(temp.data(), 600, 18, 232, 0, false, true, nullptr);
    TRUX_CalSpecElement* tc = m->GetElementByEnumeration(24598);
    uint16_t status = 0;
    EXPECT_TRUE(tc->WriteToPhone(&status, 1, 2, m->GetMaxTransferSize()));
    Bytes got;
    ASSERT_TRUE(ftm.GetRfnvItem(24598, got));
    EXPECT_EQ(got, temp);
    EXPECT_FALSE(tc->WriteToPhone(&status, 2, 2, m->GetMaxTransferSize()));  // no read-only mode
    EXPECT_FALSE(tc->WriteToPhone(&status, 0, 0, 0));                        // RFNV only
    // A stored-data element compares what the phone holds with its data.
    const Bytes txCal = Pattern(3526, 1);
    m->SetElementBlob(txCal.data(), 3526, 18, 193, 0, false, true, nullptr);
    TRUX_CalSpecElement* e = m->GetElementByEnumeration(24972);
    EXPECT_TRUE(e->WriteToPhone(&status, 0, 2, m->GetMaxTransferSize()));
    EXPECT_EQ(status, 2);
    EXPECT_TRUE(e->WriteToPhone(&status, 2, 2, m->GetMaxTransferSize()));
    Bytes changed = txCal;
    changed[100] ^= 0xFF;
    changed[2000] ^= 0xFF;
    ftm.SetRfnvItem(24972, changed);
    EXPECT_FALSE(e->WriteToPhone(&status, 2, 2, m->GetMaxTransferSize()));
    EXPECT_TRUE(Logged("Enum:24972 Data mismatch beween NV read and write"));
    EXPECT_FALSE(e->WriteToPhone(&status, 3, 2, m->GetMaxTransferSize()));
    // A refused RFNV write is reported with its status.
    ftm.SetRfnvWriteStatusFor(24972, 7);
    EXPECT_FALSE(e->WriteToPhone(&status, 0, 2, m->GetMaxTransferSize()));
    EXPECT_EQ(status, 7);
}

TEST_F(CalNvPhoneTransferTest, MissingKeyIsALibraryExceptionWithCodeMinusOne)
{
    uint16_t nvId = 0;
    try {
        DLIX_NV_ID_BY_MEASUREMENT_TYPE(handle, 5, 25, 3, &nvId);
        FAIL() << "no exception";
    } catch (const CTRUX_Exception& e) {
        std::string detail;
        int32_t code = 0;
        e.GetDetail(detail, code);
        EXPECT_EQ(code, -1);
        EXPECT_EQ(e.GetMessageText(),
                  "TRUX_CalNVManager::GetElementSpecByMeasurementType::Enumeration Not Found. Searching for nv mode "
                  "id (5), measurement type (25), state (3). ");
    }
}

TEST_F(CalNvPhoneTransferTest, BackupReadsEveryListedItem)
{
    ftm.SetRfnvAccess(2);
    const Bytes rxCal = Pattern(5000, 4);
    ftm.SetRfnvItem(27779, rxCal);
    const uint16_t ids[] = {27779, 30};
    uint16_t statuses[] = {77, 77, 77};
    ASSERT_EQ(DLIX_DEVUD_NV_Manager_BackupNVItems(handle, ids, statuses, 2), 1);
    EXPECT_EQ(statuses[0], 0);
    EXPECT_EQ(statuses[1], 1);
    EXPECT_EQ(statuses[2], 77);
    const auto& backup = Manager()->BackupItems();
    ASSERT_EQ(backup.size(), 1u);
    EXPECT_EQ(backup[0].nvId, 27779);
    EXPECT_EQ(backup[0].data, rxCal);
    // A count of 0 empties the list and reports nothing.
    ASSERT_EQ(DLIX_DEVUD_NV_Manager_BackupNVItems(handle, ids, statuses, 0), 1);
    EXPECT_TRUE(Manager()->BackupItems().empty());
    EXPECT_EQ(statuses[0], 0);

    TRUX_CalNVManager::NvItemRecord one;
    uint16_t status = 0;
    ASSERT_TRUE(Manager()->ReadRfnvItemFromPhone(27779, &one, &status));
    EXPECT_EQ(one.data, rxCal);
    EXPECT_FALSE(Manager()->ReadRfnvItemFromPhone(31, &one, &status));
    EXPECT_EQ(one.nvId, 27779);
}

class CalNvToolCopyTest : public CalNvPhoneTransferTest {
protected:
    // The handle's NV tool, as the NV entry points make it.
    NVTool_Manager* Tool() { return Dlix_ResourceManager::GetNVToolManager(handle); }
    void Put(uint16_t id, const Bytes& value)
    {
        NVItemCollectionItem& c = Tool()->GetCollection(0);
        c.EnsureItem(id, static_cast<int32_t>(value.size()));
        ASSERT_TRUE(c.GetItem(id)->SetValueFromByteStream(value.data(), static_cast<uint32_t>(value.size()), 0, false));
    }
};

TEST_F(CalNvToolCopyTest, RfnvAndEfsItemsOfTheNvTool)
{
    Put(31, {3, 1});
    Put(30, {3, 0});
    Put(24598, Pattern(512, 2));
    Tool()->GetCollection(0).EnsureItem(32, 4);  // defined, no value
    Tool()->GetCollection(1).EnsureItem(33, 4);  // another subscription
    NVItemCollectionItem& c = Tool()->GetCollection(0);
    const std::string path = "/nv/item_files/rfnv/00020001";
    ASSERT_TRUE(c.EnsureEfsItem(path, 3));
    const Bytes efs = {7, 7, 7};
    ASSERT_TRUE(c.GetEfsItem(path)->SetValueFromByteStream(efs.data(), 3, 0, false));

    uint16_t count = 0;
    ASSERT_EQ(DLIX_DEVUD_NV_Manager_Copy_RFNV_Items_From_NV_Tool(handle, &count), 1);
    EXPECT_EQ(count, 3);
    const auto& rfnv = Manager()->RfnvItems();
    ASSERT_EQ(rfnv.size(), 3u);
    EXPECT_EQ(rfnv[0].nvId, 30);
    EXPECT_EQ(rfnv[1].nvId, 31);
    EXPECT_EQ(rfnv[1].data, (Bytes{3, 1}));
    EXPECT_EQ(rfnv[2].nvId, 24598);
    ASSERT_EQ(Manager()->EfsItems().size(), 1u);
    EXPECT_EQ(Manager()->EfsItems()[0].path, path);
    EXPECT_EQ(Manager()->EfsItems()[0].data, efs);
    // The RFNV list is replaced, the EFS list grows.
    ASSERT_EQ(DLIX_DEVUD_NV_Manager_Copy_RFNV_Items_From_NV_Tool(handle, &count), 1);
    EXPECT_EQ(Manager()->RfnvItems().size(), 3u);
    EXPECT_EQ(Manager()->EfsItems().size(), 2u);

    // The first entry per listed id goes; ids without entry are skipped.
    uint16_t ids[] = {30, 31, 30, 99};
    uint16_t n = 4;
    ASSERT_EQ(DLIX_DEVUD_NV_Manager_Remove_RFNV_Items(handle, &n, ids), 1);
    EXPECT_EQ(n, 2);
    EXPECT_EQ(ids[0], 30);
    EXPECT_EQ(ids[1], 31);
    ASSERT_EQ(Manager()->RfnvItems().size(), 1u);
    EXPECT_EQ(Manager()->RfnvItems()[0].nvId, 24598);
}

TEST_F(CalNvToolCopyTest, CompressedItemsAreCopiedCompressed)
{
    const Bytes value(3000, 0x42);
    Put(25000, value);
    Tool()->GetCollection(0).GetItem(25000)->SetCompressed(true);
    uint16_t count = 0;
    Manager()->CopyRfnvItemsFromNvTool(Tool(), &count);
    ASSERT_EQ(count, 1);
    const Bytes& copied = Manager()->RfnvItems()[0].data;
    EXPECT_LT(copied.size(), 100u);
    Bytes inflated(4000);
    unsigned long n = inflated.size();
    ASSERT_EQ(TRUX_Uncompress(inflated.data(), &n, copied.data(), copied.size()), 0);
    EXPECT_EQ(Bytes(inflated.begin(), inflated.begin() + static_cast<long>(n)), value);
}

TEST_F(CalNvToolCopyTest, ElementsUpdatedFromTheNvTool)
{
    TRUX_CalDataManager* m = Manager();
    // A value of measurement type 232 becomes the stored data of the element
    // of the given NV mode with the same state.
    const Bytes temp = Pattern(512, 5);
    Put(24598, temp);
    ASSERT_TRUE(m->UpdateElementFromNvTool(Tool(), 24598, 18));
    const TRUX_CalSpecElement* tc = m->GetElementByEnumeration(24598);
    EXPECT_TRUE(tc->HoldsData());
    EXPECT_EQ(tc->StoredData(), temp);
    // Other values become binary data, shorter ones padded with zeros.
    Put(138, {5, 6, 7});
    ASSERT_TRUE(m->UpdateElementFromNvTool(Tool(), 138, 5));
    const TRUX_CalSpecElement* lim = m->GetElementByEnumeration(138);
    EXPECT_TRUE(lim->HoldsData());
    EXPECT_EQ(lim->Values()[0], 5);
    EXPECT_EQ(lim->Values()[2], 7);
    EXPECT_EQ(lim->Values()[3], 0);
    // Too long a binary form raises after the RFNV entry was kept.
    m->RegisterElement(41000, "WIDE", 65, 1, 1, 99, 255, 0);
    Put(41000, Pattern(130, 1));
    EXPECT_EQ(CalExceptionText([&] { m->UpdateElementFromNvTool(Tool(), 41000, 255); }),
              "TRUX_CalNVManager::SetElementBinaryData, Not able to get the enough data length for the selected NV  ");
    EXPECT_EQ(m->RfnvItems().back().nvId, 41000);
    EXPECT_FALSE(m->UpdateElementFromNvTool(Tool(), 77, 5));
    EXPECT_FALSE(m->UpdateElementFromNvTool(nullptr, 138, 5));
}

TEST_F(CalNvPhoneTransferTest, LookupsTakeTheFirstRegistration)
{
    struct Case {
        uint16_t mode, type;
        int32_t state;
        uint16_t nvId;
    };
    const Case cases[] = {{11, 121, 0, 725}, {13, 121, 0, 725}, {59, 223, 0, 23907}, {49, 1, 2, 23907},
                          {34, 230, 0, 24226}, {255, 240, 6, 27159}, {18, 167, 0, 5285}};
    for (const Case& c : cases) {
        uint16_t nvId = 0;
        EXPECT_EQ(DLIX_NV_ID_BY_MEASUREMENT_TYPE(handle, c.mode, c.type, c.state, &nvId), 1);
        EXPECT_EQ(nvId, c.nvId);
    }
    TRUX_CalDataManager* m = Manager();
    EXPECT_EQ(m->GetElementByEnumeration(725)->NvModeId(), 11);
    EXPECT_EQ(m->GetElementByEnumeration(23907)->Name(), "RFNV_LTE_B20_TX_MULTI_LIN_V2_DATA_I");
    EXPECT_EQ(m->GetElementSpecByMeasurementType(49, 1, 2).Name(), "NV_LTE_B6_TX_LIN_MASTER_2_I");
    // A key registered twice finds the first; the second only by NV id.
    m->RegisterElement(376, "NV_LNA_RANGE_2_RISE_I", 1, 2, 1, 25, 5, 0);
    EXPECT_EQ(m->GetElementSpecByMeasurementType(5, 25, 0).NvId(), 159);
    EXPECT_EQ(m->GetElementByEnumeration(376)->Name(), "NV_LNA_RANGE_2_RISE_I");
    EXPECT_EQ(m->GetNvIdByMeasurementType(5, 25, 0), 159);
    EXPECT_EQ(m->GetNvIdByMeasurementType(5, 25, 1), -1);
    EXPECT_EQ(m->GetElementByEnumeration(60000), nullptr);
    EXPECT_FALSE(m->SetElementBinaryData(60000, nullptr, false));
}

TEST_F(CalNvPhoneTransferTest, BinaryDataLengthLimit)
{
    TRUX_CalDataManager* m = Manager();
    m->RegisterElement(41001, "SIXTY_FOUR", 64, 1, 1, 98, 255, 0);
    m->RegisterElement(41002, "SIXTY_FIVE", 65, 1, 1, 98, 255, 1);
    m->RegisterElement(41003, "SIXTEEN_WIDE", 16, 7, 1, 98, 255, 2);  // 8-byte type
    m->RegisterElement(41004, "SEVENTEEN_WIDE", 17, 6, 1, 98, 255, 3);
    const Bytes data = Pattern(200, 8);
    EXPECT_TRUE(m->SetElementBinaryData(41001, data.data(), false));
    EXPECT_EQ(m->GetElementByEnumeration(41001)->Values()[63], data[126] | (data[127] << 8));
    EXPECT_TRUE(m->SetElementBinaryData(41003, data.data(), false));
    for (int32_t id : {41002, 41004}) {
        EXPECT_EQ(CalExceptionText([&] { m->SetElementBinaryData(id, data.data(), false); }),
                  "TRUX_CalNVManager::SetElementBinaryData, Not able to get the enough data length for the selected NV  ")
            << id;
        EXPECT_FALSE(m->GetElementByEnumeration(id)->HoldsData());
    }
}

TEST_F(CalNvPhoneTransferTest, NamesWithBlanksKeepThem)
{
    ftm.SetRfnvAccess(1);
    TRUX_CalDataManager* m = Manager();
    TRUX_NamedIntVector v{"IntVector", {0x1234, 0, 5}};
    Bytes record(cal_nv_item_record::kSize, 0);
    ASSERT_TRUE(m->SetElementValues(v, 11, 167, 0, true, true, record.data()));
    EXPECT_STREQ(reinterpret_cast<const char*>(&record[2]), " NV_GSM_1800_PADAC_DC_OFFSET_I ");
    EXPECT_TRUE(Logged("   NV_GSM_1800_PADAC_DC_OFFSET_I (Enum:5287)34, 12,  1,  0,  5,  0,  1,  0,  1,  0,  1,  0,  1,  0,  1,  0"));
    TRUX_NamedIntVector one{"IntVector", {-7}};
    ASSERT_TRUE(m->SetElementValues(one, 160, 35, 0, true, true, nullptr));
    EXPECT_EQ(m->GetElementByEnumeration(22571)->Values()[0], 0xFFF9);  // masked 16-bit
    const Bytes results = WritePass(0, 1);
    EXPECT_EQ(EntryAt(results, 0).name, " NV_GSM_1800_PADAC_DC_OFFSET_I ");
    EXPECT_EQ(EntryAt(results, 1).name, "RFNV_WCDMA_B11_VGA_GAIN_OFFSET_CAR1_I ");
}

TEST_F(CalNvPhoneTransferTest, ClearDataGivesAFreshStore)
{
    ftm.SetRfnvAccess(2);
    Stage138();
    WritePass(0, 1);
    TRUX_CalDataManager* before = Manager();
    EXPECT_EQ(before->GetRfnvAccess(), 2);
    ASSERT_EQ(DLIX_DEVUD_NV_Manager_Clear_Data(handle), 1);
    TRUX_CalDataManager* fresh = Manager();
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(fresh->GetRfnvAccess(), 0);
    EXPECT_FALSE(fresh->GetElementByEnumeration(138)->HoldsData());
    EXPECT_FALSE(fresh->IsEarlyExitEnabled());
    EXPECT_EQ(fresh->OemElementCount(), 0u);
    // The fresh store has nothing to write.
    const Bytes results = WritePass(0, 1);
    EXPECT_EQ(U32(results, TRUX_CalNVManager::kResultCountOffset), 0u);
}

} // namespace detail_CalNvPhoneTransferTest
