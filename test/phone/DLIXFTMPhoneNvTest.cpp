// The FTM phone object's NV methods against an emulated phone: NV
// definitions and values through the handle's NV tool, items written to and
// read from the phone, and the backup file and hex image transfers, which
// this build does not offer yet.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

#include "FtmPhoneFixture.h"
#include "phone/PhoneBackupFileTransfer.h"
#include "phonelib/diag/DlixApi.h"

using namespace phone_test;

namespace {

constexpr char kDefinitions[] = R"(<?xml version="1.0" encoding="UTF-8"?>
<NvDefinition>
  <DataType name="gain_pair" typeid="7101">
    <Member type="int8" sizeOf="2" name="gain"/>
  </DataType>
  <NvItem id="550" name="BAND_PREF">
    <Member type="uint16" sizeOf="2" name="pref"/>
  </NvItem>
  <NvItem id="551" name="GAIN">
    <Member type="gain_pair" sizeOf="1" name="pair"/>
  </NvItem>
  <NvItem id="552" name="NEVER_SET">
    <Member type="uint8" sizeOf="1" name="value"/>
  </NvItem>
</NvDefinition>
)";

// Item 550 is defined before the malformed element stops the load.
constexpr char kBrokenDefinitions[] = R"(<?xml version="1.0" encoding="UTF-8"?>
<NvDefinition>
  <NvItem id="550" name="BAND_PREF">
    <Member type="uint16" sizeOf="2" name="pref"/>
  </NvItem>
  <NvItem name="NO_ID"/>
</NvDefinition>
)";

constexpr char kSource[] = R"(<?xml version="1.0" encoding="UTF-8"?>
<NvSource>
  <NvItem id="550" subscriptionid="0" name="BAND_PREF" mapping="direct" encoding="dec" index="0">7 8</NvItem>
</NvSource>
)";

class FtmPhoneNv : public DLIXFTMPhoneTest {
protected:
    void SetUp() override
    {
        DLIXFTMPhoneTest::SetUp();
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        folder = std::filesystem::temp_directory_path() / ("ftmphone_nv_" + std::string(info->name()) + "_" +
                                                           std::to_string(::getpid()));
        std::filesystem::create_directories(folder);
        definitions = Write("definitions.xml", kDefinitions);
        broken = Write("broken.xml", kBrokenDefinitions);
        source = Write("source.xml", kSource);
        ftm.SetRfnvAccess(0);  // classic NV requests only
        ftmPhone = &CDLIXFTMPhone::Instance();
        ASSERT_NE(ftmPhone->Handle(), nullptr);
    }
    void TearDown() override
    {
        std::filesystem::remove_all(folder);
        DLIXFTMPhoneTest::TearDown();
    }
    std::string Write(const std::string& name, const char* text)
    {
        const std::filesystem::path path = folder / name;
        std::ofstream(path) << text;
        return path.string();
    }
    emu::Bytes PhoneItem(uint16_t id)
    {
        emu::Bytes data;
        EXPECT_TRUE(phone.model.GetNvItem(id, data)) << id;
        return data;
    }

    std::filesystem::path folder;
    std::string definitions, broken, source;
    CDLIXFTMPhone* ftmPhone = nullptr;
};

TEST_F(FtmPhoneNv, LoadsDefinitionsAndValuesAndWritesThemToThePhone)
{
    EXPECT_TRUE(ftmPhone->LoadAndWriteNVsToMobile(source, definitions));
    const emu::Bytes written = PhoneItem(550);
    ASSERT_GE(written.size(), 4u);
    EXPECT_EQ(emu::Bytes(written.begin(), written.begin() + 4), (emu::Bytes{7, 0, 8, 0}));

    // A definition file that fails part-way still has its items written,
    // and the call reports the failure.
    phone.model.SetNvItem(550, emu::Bytes{0, 0, 0, 0});
    EXPECT_FALSE(ftmPhone->LoadAndWriteNVsToMobile(source, broken));
    const emu::Bytes again = PhoneItem(550);
    ASSERT_GE(again.size(), 4u);
    EXPECT_EQ(emu::Bytes(again.begin(), again.begin() + 4), (emu::Bytes{7, 0, 8, 0}));

    // A source file that cannot be read.
    EXPECT_FALSE(ftmPhone->LoadAndWriteNVsToMobile((folder / "missing.xml").string(), definitions));

    // The steps one by one.
    EXPECT_TRUE(ftmPhone->ClearNVDefinition());
    EXPECT_TRUE(ftmPhone->LoadNVDefinition(definitions, true));
    EXPECT_FALSE(ftmPhone->LoadNVDefinition(broken, true));
    EXPECT_FALSE(ftmPhone->LoadNVDefinition((folder / "missing.xml").string(), false));
    EXPECT_TRUE(ftmPhone->LoadNVDefinition(definitions, false));
    EXPECT_TRUE(ftmPhone->LoadNVsFromSource(source));
    EXPECT_FALSE(ftmPhone->LoadNVsFromSource((folder / "missing.xml").string()));
    EXPECT_TRUE(ftmPhone->WriteNVsToMobile());
}

TEST_F(FtmPhoneNv, ReadsOneItemFromThePhoneByItsDefinition)
{
    phone.model.SetNvItem(551, emu::Bytes{0xFE, 0x05});
    uint8_t value[16] = {};
    uint32_t size = sizeof(value);
    ASSERT_TRUE(ftmPhone->ReadNVFromMobileByID(551, value, size, definitions));
    EXPECT_EQ(size, 2u);
    EXPECT_EQ(emu::Bytes(value, value + 2), (emu::Bytes{0xFE, 0x05}));

    // An item the phone never held, an item the file does not define, and a
    // definition file that cannot be read.
    phone.model.SetNvInactive(552);
    size = sizeof(value);
    EXPECT_FALSE(ftmPhone->ReadNVFromMobileByID(552, value, size, definitions));
    size = sizeof(value);
    EXPECT_FALSE(ftmPhone->ReadNVFromMobileByID(9999, value, size, definitions));
    size = sizeof(value);
    EXPECT_FALSE(ftmPhone->ReadNVFromMobileByID(551, value, size, (folder / "missing.xml").string()));
}

TEST_F(FtmPhoneNv, WithoutAPhoneNoNvMethodPasses)
{
    // The phone object's handle has gone: it has no NV tool any more.
    DLIX_DisconnectServer(ftmPhone->Handle());
    EXPECT_FALSE(ftmPhone->LoadAndWriteNVsToMobile(source, definitions));
    EXPECT_FALSE(ftmPhone->LoadNVDefinition(definitions, true));
    EXPECT_FALSE(ftmPhone->ClearNVDefinition());
    EXPECT_FALSE(ftmPhone->LoadNVsFromSource(source));
    EXPECT_FALSE(ftmPhone->WriteNVsToMobile());
    uint8_t value[4] = {};
    uint32_t size = sizeof(value);
    EXPECT_FALSE(ftmPhone->ReadNVFromMobileByID(550, value, size, definitions));
    int32_t loaded = 5;
    EXPECT_TRUE(ftmPhone->LoadNVsFromZBK("backup.zbk", &loaded));  // always true
    EXPECT_EQ(loaded, 5);
}

// Records the transfers the FTM phone object asks for.
class RecordingTransfer : public IPhoneBackupFileTransfer {
public:
    RecordingTransfer() { SetPhoneBackupFileTransfer(this); }
    ~RecordingTransfer() override { SetPhoneBackupFileTransfer(nullptr); }
    bool DownloadZbkFile(DLIX_HANDLE, const std::string& path, const std::string& spc) override
    {
        calls.push_back("download " + path + " " + spc);
        return true;
    }
    bool UploadZbkFile(DLIX_HANDLE, const std::string& path, const std::string& spc, bool o1, bool o2, bool o3,
                       bool o4) override
    {
        calls.push_back("upload " + path + " " + spc + " " + Flags({o1, o2, o3, o4}));
        return answer;
    }
    bool UploadZbkFile_V2(DLIX_HANDLE, const std::string& path, const std::string& spc, bool o3) override
    {
        calls.push_back("upload2 " + path + " " + spc + " " + Flags({o3}));
        return answer;
    }
    bool UploadHexFile(DLIX_HANDLE, const std::string& image, const std::string& second, bool o1, bool o2, bool o3,
                       bool o4, bool o5, bool o6, const std::string& finalText) override
    {
        calls.push_back("hex " + image + " " + second + " " + Flags({o1, o2, o3, o4, o5, o6}) + " " + finalText);
        return answer;
    }
    static std::string Flags(std::initializer_list<bool> flags)
    {
        std::string text;
        for (bool f : flags)
            text += f ? '1' : '0';
        return text;
    }
    std::vector<std::string> calls;
    bool answer = true;
};

TEST_F(FtmPhoneNv, BackupUploadsChooseTheirWayByFileNameAndLibraryMode)
{
    repository->SetString("ServiceProgrammingCode", "135790", 3);
    RecordingTransfer transfer;
    // Five characters: always the plain upload, whatever the ending; the
    // configured code is sent, not the caller's.
    EXPECT_TRUE(ftmPhone->uploadZbkFile("xzbk1", "000000", true, false, true, false, true));
    EXPECT_TRUE(ftmPhone->uploadZbkFile("a.zbk", "000000", false, true, false, true, false));
    transfer.answer = false;
    EXPECT_FALSE(ftmPhone->uploadZbkFile("/tmp/nv.zbk", "000000", true, true, true, true, false));
    EXPECT_EQ(transfer.calls, (std::vector<std::string>{"upload xzbk1 135790 1010", "upload a.zbk 135790 0101",
                                                        "upload /tmp/nv.zbk 135790 1111"}));

    // An xZBK file over a direct port connection goes through the NV manager
    // V2, which this build does not hold: the upload fails, the manager is
    // cleared and the file system synchronised all the same.
    transfer.calls.clear();
    phone.model.SetSyncBehaviour(306, 0);
    for (const char* path : {"aXZBK", "a.XzBk", "/data/nv.xzbk"}) {
        const int syncs = phone.model.EfsRequests(48);
        const bool direct = std::string(path).size() >= 6;
        EXPECT_FALSE(ftmPhone->uploadZbkFile(path, "", false, false, true, false, false)) << path;
        EXPECT_EQ(phone.model.EfsRequests(48), syncs + (direct ? 1 : 0)) << path;
    }
    EXPECT_EQ(transfer.calls, (std::vector<std::string>{"upload aXZBK 135790 0010"}));

    // Hex images and downloads pass their values through.
    transfer.answer = true;
    transfer.calls.clear();
    EXPECT_TRUE(ftmPhone->uploadHexFile("image.hex", "boot.mbn", true, false, false, true, false, true, "done"));
    int32_t loaded = -1;
    EXPECT_TRUE(ftmPhone->downloadZbkFile("out.zbk", nullptr));
    EXPECT_TRUE(ftmPhone->downloadZbkFile("out2.zbk", &loaded));
    EXPECT_EQ(transfer.calls, (std::vector<std::string>{"hex image.hex boot.mbn 100101 done",
                                                        "download out.zbk 135790", "download out2.zbk 135790"}));
    EXPECT_TRUE(ftmPhone->LoadNVsFromZBK("out2.zbk", &loaded));
    EXPECT_EQ(streams.Debug().find("135790"), std::string::npos);
    EXPECT_EQ(streams.Log().find("135790"), std::string::npos);
}

TEST_F(FtmPhoneNv, TransfersThisBuildLacksSayWhy)
{
    EXPECT_FALSE(ftmPhone->uploadZbkFile("/tmp/nv.zbk", "", false, false, false, false, false));
    EXPECT_FALSE(ftmPhone->downloadZbkFile("/tmp/nv.zbk", nullptr));
    EXPECT_FALSE(ftmPhone->uploadHexFile("a.hex", "b", false, false, false, false, false, false, ""));
    for (const char* name : {"DLIX_UploadZbkFile", "DLIX_DownloadZbkFile", "DLIX_UploadHexFile"})
        EXPECT_NE(streams.Error().find(std::string(name) + " is not available in this build yet"), std::string::npos)
            << streams.Error();
}

} // namespace
