// The NV tool through its entry points against the emulated phone: the
// fixture files loaded, everything written to the phone under each way the
// phone takes RF NV requests, items read back, and NV source files written
// in both styles and loaded again.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "../diag/FamilyFixture.h"
#include "phone_emulator/FtmEngine.h"
#include "phone_emulator/NvRequest.h"
#include "phonelib/nvtool/DlixNvApi.h"
#include "phonelib/nvtool/NVToolResource.h"
#include "phonelib/nvtool/NVTool_Manager.h"
#include "platform/Process.h"

namespace {

using Bytes = std::vector<uint8_t>;
// How the phone takes RF NV requests: not at all, the single reads and
// writes only, or every request.
enum class Mode { NoRfnv, Version1Only, Version1And2 };

std::string Fixture(const std::string& name)
{
    return std::string(RFCAL_SOURCE_DIR) + "/testing/fixtures/nv/" + name;
}

class NVToolPhone : public family::PhoneFixture {
protected:
    void SetUp() override
    {
        family::PhoneFixture::SetUp();
        ASSERT_NE(Client(), nullptr);
        Client()->SetCategoryEnable(3, true);  // the NV tool's text-log lines
    }

    // Dictionary, definitions (with their include) and values.
    void LoadFixtures(DLIX_HANDLE h)
    {
        DLIX_NV_SetLoadNVNames(h, 1);
        int32_t count = -1;
        int32_t result = -1;
        ASSERT_EQ(DLIX_NV_LoadNVDataTypeDictionary(h, Fixture("nv_datatypes.xml").c_str(), &count, &result), 1);
        EXPECT_EQ(count, 2);
        ASSERT_EQ(DLIX_NV_LoadNVDefinitionFile(h, Fixture("nv_definitions.xml").c_str(), &count, &result), 1) << result;
        EXPECT_EQ(count, 5);
        ASSERT_EQ(DLIX_NV_LoadNVsFromSource(h, Fixture("nv_source.xml").c_str(), &count, &result), 1) << result;
        EXPECT_EQ(count, 7);
    }

    Bytes ValueOf(int32_t id, int32_t* resultOut = nullptr)
    {
        Bytes buffer(4096, 0xEE);
        uint32_t size = static_cast<uint32_t>(buffer.size());
        int32_t result = -1;
        DLIX_NV_GetNVValueByteStreamByNVID(handle, id, buffer.data(), &size, &result);
        if (resultOut != nullptr)
            *resultOut = result;
        buffer.resize(result == 0 ? size : 0);
        return buffer;
    }

    std::vector<emu::NvRequest> Log(const std::string& family)
    {
        std::vector<emu::NvRequest> picked;
        for (const emu::NvRequest& r : emu::DecodeNvRequests(phone.Requests()))
            if (r.family == family)
                picked.push_back(r);
        return picked;
    }

    void SetMode(Mode mode)
    {
        switch (mode) {
        case Mode::NoRfnv:
            ftm.SetRfnvAccess(0);
            break;
        case Mode::Version1Only:
            ftm.SetRfnvAccess(1);
            ftm.SetRfnvSingleWriteStatus(0);
            break;
        case Mode::Version1And2:
            ftm.SetRfnvAccess(-1);
            break;
        }
    }

    emu::FtmEngine ftm{model};
};

TEST_F(NVToolPhone, EveryEntryPointRefusesAHandleWithoutContext)
{
    int dummy = 0;
    DLIX_HANDLE none = &dummy;
    int32_t count = 77;
    int32_t result = 77;
    uint8_t buffer[4] = {9, 9, 9, 9};
    uint32_t size = 4;
    const std::string path = Fixture("nv_source.xml");
    EXPECT_EQ(Dlix_ResourceManager::GetNVToolManager(none), nullptr);
    EXPECT_EQ(DLIX_NV_ClearNVDefinition(none), 0);
    EXPECT_EQ(DLIX_NV_ClearNVValues(none), 0);
    EXPECT_EQ(DLIX_NV_LoadNVDefinitionFile(none, path.c_str(), &count, &result), 0);
    EXPECT_EQ(DLIX_NV_LoadNVDataTypeDictionary(none, path.c_str(), &count, &result), 0);
    EXPECT_EQ(DLIX_NV_LoadNVsFromSource(none, path.c_str(), &count, &result), 0);
    EXPECT_EQ(DLIX_NV_LoadNVsFromZBK(none, path.c_str(), &count, &result), 0);
    EXPECT_EQ(DLIX_NV_WriteNVsToSourceSchema(none, 1), 0);
    EXPECT_EQ(DLIX_NV_WriteNVsToSource(none, path.c_str(), &result, 1), 0);
    EXPECT_EQ(DLIX_NV_WriteNVsToMobile(none, &result), 0);
    EXPECT_EQ(DLIX_NV_ReadNVItemFromMobileByNVID(none, 550, &result), 0);
    EXPECT_EQ(DLIX_NV_GetNVValueByteStreamByNVID(none, 550, buffer, &size, &result), 0);
    DLIX_NV_SetLoadNVNames(none, 1);
    EXPECT_EQ(count, 77);
    EXPECT_EQ(result, 77);
    EXPECT_EQ(size, 4u);
    EXPECT_EQ(buffer[0], 9);
}

TEST_F(NVToolPhone, OneManagerPerHandleUntilTheHandleGoes)
{
    NVTool_Manager* first = Dlix_ResourceManager::GetNVToolManager(handle);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(Dlix_ResourceManager::GetNVToolManager(handle), first);
    int32_t result = -1;
    EXPECT_EQ(DLIX_NV_GetNVValueByteStreamByNVID(handle, 550, nullptr, nullptr, &result), 0);
    EXPECT_EQ(result, 9);
    EXPECT_TRUE(Logged("DLIX_NV_GetNVValueByteStreamByNVID"));
    EXPECT_TRUE(Logged("NVTool_Manager::GetNVValueByteStreamByNVID:Enumeration:550:NV_ITEM_NOT_DEFINED"));
    DLIX_DisconnectServer(handle);
    EXPECT_EQ(Dlix_ResourceManager::GetNVToolManager(handle), nullptr);
    handle = nullptr;
}

struct AccessCase {
    Mode mode;
    const char* writeFamily;
    int32_t accessMethod;
};

class NVToolAccess : public NVToolPhone, public ::testing::WithParamInterface<AccessCase> {};

TEST_P(NVToolAccess, WritesEverythingAndReadsItemsBack)
{
    const AccessCase c = GetParam();
    SetMode(c.mode);
    LoadFixtures(handle);
    const Bytes big = ValueOf(26000);
    ASSERT_EQ(big.size(), 300u);
    const Bytes tree = ValueOf(29618);
    std::ifstream vtnv(Fixture("nv_tree.vtnv"), std::ios::binary);
    EXPECT_EQ(tree, Bytes(std::istreambuf_iterator<char>(vtnv), {}));

    int32_t result = -1;
    ASSERT_EQ(DLIX_NV_WriteNVsToMobile(handle, &result), 1) << result << LogText();
    EXPECT_EQ(result, 0);
    EXPECT_EQ(Dlix_ResourceManager::GetNVToolManager(handle)->GetAccessMethod(), c.accessMethod);

    // PRL: 250 bytes as 120 + 120 + 10, sequence numbers from 0.
    const auto prl = Log("PRL_WRITE");
    ASSERT_EQ(prl.size(), 3u);
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(prl[i].sequence, i);
        EXPECT_EQ(prl[i].more, i < 2 ? 1 : 0);
        EXPECT_EQ(prl[i].bits, i < 2 ? 960 : 80);
        EXPECT_EQ(prl[i].length, 120u);
    }
    // Every numbered value goes by the same request family; both values of
    // 550 go to id 550.
    std::vector<uint16_t> ids;
    for (const emu::NvRequest& r : Log(c.writeFamily))
        if (r.append == 0)
            ids.push_back(r.id);
    EXPECT_EQ(ids, (std::vector<uint16_t>{550, 550, 20500, 29618, 25000, 26000}));
    for (const char* other : {"NV_WRITE", "RFNV_WRITE", "RFNV_WRITE_V2"}) {
        if (std::string(other) != c.writeFamily) {
            EXPECT_TRUE(Log(other).empty()) << other;
        }
    }
    if (c.mode == Mode::NoRfnv) {
        for (const emu::NvRequest& r : Log("NV_WRITE")) {
            EXPECT_EQ(r.length, 128u);
        }
    }
    if (c.mode == Mode::Version1And2) {
        // The 300-byte item in pieces of the phone's largest transfer.
        size_t pieces = 0;
        for (const emu::NvRequest& r : Log("RFNV_WRITE_V2"))
            pieces += r.id == 26000 ? 1 : 0;
        EXPECT_GE(pieces, 1u);
    }
    Bytes efs;
    ASSERT_TRUE(model.GetFile("/nv/item_files/rfnv/cal_state", efs));
    EXPECT_EQ(efs, (Bytes{0x40, 0xE2, 0x01, 0x00}));
    EXPECT_TRUE(Logged("NVTool_Manager::WriteNVsToMobile:DIAG_NV_WRITE_F NV Id:550 Index 3 Status:"));
    EXPECT_TRUE(Logged("WriteNVsToMobile EFS filename:/nv/item_files/rfnv/cal_state Status: 2"));

    // Read back: the phone holds 550's last value (index 3).
    ASSERT_EQ(DLIX_NV_ClearNVValues(handle), 1);
    for (int32_t id : {550, 20500, 29618, 25000, 26000}) {
        ASSERT_EQ(DLIX_NV_ReadNVItemFromMobileByNVID(handle, id, &result), 1) << id;
        EXPECT_EQ(result, 0);
    }
    EXPECT_EQ(ValueOf(550), (Bytes{7, 0, 8, 0}));
    EXPECT_EQ(ValueOf(20500), (Bytes{2, 0xE8, 0x03, 0xFF, 0x04, 0x4C, 0x04, 0x03, 0xF9}));
    EXPECT_EQ(ValueOf(25000), (Bytes{0x0A, 0x0B, 0x0C, 0x0D}));
    if (c.mode == Mode::NoRfnv) {
        // Classic reads carry 128 bytes: a short tree value comes back padded,
        // a long item cut.
        Bytes padded = tree;
        padded.resize(128, 0);
        EXPECT_EQ(ValueOf(29618), padded);
        EXPECT_EQ(ValueOf(26000), Bytes(big.begin(), big.begin() + 128));
        EXPECT_FALSE(Log("NV_READ").empty());
    } else {
        EXPECT_EQ(ValueOf(29618), tree);
        EXPECT_EQ(ValueOf(26000), big);
    }
    EXPECT_TRUE(Logged("NVTool_Manager::ReadNVItemFromMobileByNVID:NV_READ NV or FTM_RFNV_READ ID:25000 Status:0"));
}

INSTANTIATE_TEST_SUITE_P(Settings, NVToolAccess,
                         ::testing::Values(AccessCase{Mode::NoRfnv, "NV_WRITE", 0},
                                           AccessCase{Mode::Version1Only, "RFNV_WRITE", 1},
                                           AccessCase{Mode::Version1And2, "RFNV_WRITE_V2", 2}));

TEST_F(NVToolPhone, ReadStatusesAndUndefinedItems)
{
    SetMode(Mode::Version1Only);
    LoadFixtures(handle);
    ftm.SetRfnvItem(25000, Bytes{1, 2, 3, 4});
    int32_t result = -1;
    // Not held by the current subscription: no NV request.
    EXPECT_EQ(DLIX_NV_ReadNVItemFromMobileByNVID(handle, 31000, &result), 0);
    EXPECT_EQ(result, 9);
    EXPECT_TRUE(Log("RFNV_READ").empty());
    struct Case {
        uint16_t status;
        int32_t result;
    };
    for (const Case& k : {Case{5, 10}, Case{300, 10}}) {
        ftm.SetRfnvItemStatus(25000, k.status);
        EXPECT_EQ(DLIX_NV_ReadNVItemFromMobileByNVID(handle, 25000, &result), 0);
        EXPECT_EQ(result, k.result);
        EXPECT_TRUE(Logged("ID:25000 Status:" + std::to_string(k.status)));
        EXPECT_EQ(ValueOf(25000), (Bytes{0x0A, 0x0B, 0x0C, 0x0D}));  // kept
    }
}

TEST_F(NVToolPhone, AWriteWithoutAnswerIsReportedAndTheRestGoesOn)
{
    SetMode(Mode::NoRfnv);
    LoadFixtures(handle);
    phone.ReplyWithError(39, 19);
    int32_t result = -1;
    EXPECT_EQ(DLIX_NV_WriteNVsToMobile(handle, &result), 0);
    EXPECT_EQ(result, 23);
    EXPECT_EQ(Log("NV_WRITE").size(), 6u);
    Bytes efs;
    EXPECT_TRUE(model.GetFile("/nv/item_files/rfnv/cal_state", efs));
}

TEST_F(NVToolPhone, SourceFilesInBothStylesLoadBackToTheSameValues)
{
    LoadFixtures(handle);
    NVTool_Manager* nv = Dlix_ResourceManager::GetNVToolManager(handle);
    const std::string dir = family::TempPath("nvsrc");
    std::filesystem::create_directories(dir);
    for (uint16_t schema : {0, 1}) {
        const std::string out = dir + "/written_" + std::to_string(schema) + ".xml";
        ASSERT_EQ(DLIX_NV_WriteNVsToSourceSchema(handle, schema), 1);
        int32_t result = -1;
        ASSERT_EQ(DLIX_NV_WriteNVsToSource(handle, out.c_str(), &result, 0), 1);
        EXPECT_EQ(result, 0);
        platform::ProcessOptions options;
        options.captureOutput = true;
        const auto lint = platform::RunProcess({"xmllint", "--noout", out}, 60000, options);
        EXPECT_EQ(lint.exitCode, 0) << lint.output;

        NVTool_Manager again;
        again.SetLoadNames(true);
        int32_t count = -1;
        again.LoadNVDataTypeDictionary(Fixture("nv_datatypes.xml"), count, result);
        again.LoadNVDefinitionFile(Fixture("nv_definitions.xml"), count, result);
        again.LoadNVsFromSource(out, count, result);
        EXPECT_EQ(result, 0) << schema;
        for (uint16_t id : {550, 20500, 29618, 25000, 26000})
            for (int index : {0, 3}) {
                const NVItem* original = nv->GetCollection(0).GetItem(id);
                const NVItem* loaded = again.GetCollection(0).GetItem(id);
                ASSERT_NE(loaded, nullptr) << id;
                EXPECT_EQ(loaded->Value(index), original->Value(index)) << "schema " << schema << " id " << id << " index " << index;
            }
        const NVItem* efs = again.GetCollection(0).GetEfsItem("/nv/item_files/rfnv/cal_state");
        ASSERT_NE(efs, nullptr);
        EXPECT_EQ(efs->Value(0), (Bytes{0x40, 0xE2, 0x01, 0x00}));
        ASSERT_NE(again.GetPrlRecord(0), nullptr);
        EXPECT_EQ(*again.GetPrlRecord(0), *nv->GetPrlRecord(0));
    }
    std::filesystem::remove_all(dir);
}

struct WriteReports {
    static std::vector<std::string>& Lines()
    {
        static std::vector<std::string> lines;
        return lines;
    }
    static void Record(int32_t, const int32_t*, const char* text, int32_t stage, int32_t status, int32_t progress)
    {
        Lines().push_back(std::string(text) + " " + std::to_string(stage) + " " + std::to_string(status) + " " +
                          std::to_string(progress));
    }
};

TEST_F(NVToolPhone, PrlChunksProgressAndEfsDirectories)
{
    SetMode(Mode::Version1Only);
    LoadFixtures(handle);
    NVTool_Manager* nv = Dlix_ResourceManager::GetNVToolManager(handle);
    nv->SetPrlRecord(1, Bytes(240, 0x11));
    nv->SetPrlRecord(2, Bytes{});
    nv->SetProgressCallback(&WriteReports::Record, 0);
    WriteReports::Lines().clear();
    ftm.SetRfnvItemStatus(25000, 300);
    model.AddDirectory("/nv");
    model.AddDirectory("/nv/item_files");
    model.AddDirectory("/nv/item_files/rfnv");
    int32_t result = -1;
    ASSERT_EQ(DLIX_NV_WriteNVsToMobile(handle, &result), 1);
    // Sequence numbers restart per record; an empty record sends nothing.
    std::vector<std::pair<int, int>> prl;
    for (const emu::NvRequest& r : Log("PRL_WRITE"))
        prl.emplace_back(r.nam, r.sequence);
    EXPECT_EQ(prl, (std::vector<std::pair<int, int>>{{0, 0}, {0, 1}, {0, 2}, {1, 0}, {1, 1}}));
    EXPECT_EQ(Log("PRL_WRITE")[4].more, 0);
    // Five numbered items with a value and one EFS item: progress moves on index 0
    // only; status 300 is reported as 11.
    EXPECT_EQ(WriteReports::Lines(),
              (std::vector<std::string>{"NV Id:550 5 0 16", "NV Id:550 5 0 16", "NV Id:20500 5 0 33", "NV Id:29618 5 0 50",
                                        "NV Id:25000 5 11 66", "NV Id:26000 5 0 83",
                                        "EFS File:/nv/item_files/rfnv/cal_state 5 2 83"}));
    EXPECT_TRUE(Logged("DIAG_NV_WRITE_F NV Id:25000 Index 0 Status:300"));
    EXPECT_EQ(model.EfsRequests(9), 0);  // the directory was there: nothing made

    // A directory that cannot be made: the file is reported with 3, the result stays 0.
    model.SetFailingEfsCommand(15, 100, true);
    WriteReports::Lines().clear();
    ASSERT_EQ(DLIX_NV_WriteNVsToMobile(handle, &result), 1);
    EXPECT_EQ(result, 0);
    EXPECT_EQ(WriteReports::Lines().back(), "EFS File:/nv/item_files/rfnv/cal_state 5 3 83");
    EXPECT_TRUE(Logged("WriteNVsToMobile EFS filename:/nv/item_files/rfnv/cal_state Status: 3"));
}

TEST_F(NVToolPhone, APhoneThatDoesNotAnswerGetsNoNvRequest)
{
    LoadFixtures(handle);
    ASSERT_EQ(DLIX_ConfigureTimeOut(handle, TRUX_Timeout_SendSync, 50), 1);
    phone.SetSilent(true);
    int32_t result = -1;
    EXPECT_EQ(DLIX_NV_WriteNVsToMobile(handle, &result), 0);
    EXPECT_EQ(result, 16);
    EXPECT_EQ(DLIX_NV_ReadNVItemFromMobileByNVID(handle, 550, &result), 0);
    EXPECT_EQ(result, 16);
    EXPECT_TRUE(emu::DecodeNvRequests(phone.Requests()).empty());
}

} // namespace
