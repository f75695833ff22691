// Application-side files and the factory boot mode against the emulated phone.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "../diag/FamilyFixture.h"
#include "phone_emulator/FtmEngine.h"
#include "phonelib/ftm/DlixFtmApi.h"

namespace {

using Bytes = std::vector<uint8_t>;

class ApFfbmTest : public family::PhoneFixture {
protected:
    void TearDown() override
    {
        for (const std::string& f : files)
            std::remove(f.c_str());
        family::PhoneFixture::TearDown();
    }
    std::string LocalFile(const Bytes& content)
    {
        const std::string path = family::TempPath("ap") + ".bin";
        std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(content.data()), static_cast<long>(content.size()));
        files.push_back(path);
        return path;
    }
    std::string NewPath()
    {
        files.push_back(family::TempPath("ap_back") + ".bin");
        return files.back();
    }
    static Bytes Pattern(size_t n)
    {
        Bytes b(n);
        for (size_t i = 0; i < n; ++i)
            b[i] = static_cast<uint8_t>(i * 13 + 5);
        return b;
    }
    static Bytes Read(const std::string& path)
    {
        const std::string text = family::ReadText(path);
        return Bytes(text.begin(), text.end());
    }
    emu::FtmEngine ftm{model};
    std::vector<std::string> files;
};

TEST_F(ApFfbmTest, FileRoundTripsByteForByte)
{
    const Bytes content = Pattern(3000);
    uint16_t status = 9;
    ASSERT_EQ(DLIX_FTM_AP_WRITE_FILE(handle, &status, "/data/track.bin", LocalFile(content).c_str()), 1);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(ftm.ApWriteBlocks(), 3);
    Bytes stored;
    ASSERT_TRUE(model.GetFile("/data/track.bin", stored));
    EXPECT_EQ(stored, content);
    const std::string back = NewPath();
    ASSERT_EQ(DLIX_FTM_AP_READ_FILE(handle, &status, "/data/track.bin", back.c_str()), 1);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(Read(back), content);
    EXPECT_TRUE(Logged("DLIX_FTM_AP_READ_FILE (Remote :: /data/track.bin Local :: "));
}

TEST_F(ApFfbmTest, WholeBlocksAndEmptyFiles)
{
    uint16_t status = 9;
    ASSERT_EQ(DLIX_FTM_AP_WRITE_FILE(handle, &status, "/two", LocalFile(Pattern(2048)).c_str()), 1);
    EXPECT_EQ(ftm.ApWriteBlocks(), 2);
    EXPECT_TRUE(Logged("num of data block 3"));
    EXPECT_EQ(DLIX_FTM_AP_WRITE_FILE(handle, &status, "/empty", LocalFile({}).c_str()), 0);
    EXPECT_EQ(ftm.ApWriteBlocks(), 2);
    EXPECT_EQ(DLIX_FTM_AP_WRITE_FILE(handle, &status, "/x", "/no/such/local/file"), 0);
    EXPECT_TRUE(Logged("Failed to open /no/such/local/file"));
}

TEST_F(ApFfbmTest, FailedBlocksEndTransfers)
{
    model.SetFile("/big", Pattern(5000));
    ftm.SetApReadFailureAt(2048, 4);
    const std::string back = NewPath();
    uint16_t status = 0;
    EXPECT_EQ(DLIX_FTM_AP_READ_FILE(handle, &status, "/big", back.c_str()), 0);
    EXPECT_FALSE(std::filesystem::exists(back));
    // The phone refusing the second block stops the write there.
    ftm.SetApWriteStatusAtBlock(1, 7);
    EXPECT_EQ(DLIX_FTM_AP_WRITE_FILE(handle, &status, "/w", LocalFile(Pattern(4000)).c_str()), 1);
    EXPECT_EQ(status, 7);
    EXPECT_EQ(ftm.ApWriteBlocks(), 2);
    // A missing phone file: the first block's status, true, no local file.
    const std::string none = NewPath();
    EXPECT_EQ(DLIX_FTM_AP_READ_FILE(handle, &status, "/missing", none.c_str()), 1);
    EXPECT_EQ(status, 2);
    EXPECT_FALSE(std::filesystem::exists(none));
}

TEST_F(ApFfbmTest, BootModeAndUtility)
{
    uint16_t status = 9;
    ASSERT_EQ(DLIX_FTM_FFBM_SET_MODE(handle, 1, 2, &status), 1);
    EXPECT_EQ(status, 0);
    uint8_t boot = 0, sub = 0, third = 9, fourth = 9;
    ASSERT_EQ(DLIX_FTM_FFBM_GET_MODE(handle, &status, &boot, &sub, &third, &fourth), 1);
    EXPECT_EQ(boot, 1);
    EXPECT_EQ(sub, 2);
    EXPECT_EQ(third, 0);
    ASSERT_EQ(DLIX_FTM_AP_UTILITY(handle, &status, 3, 4), 1);
    EXPECT_EQ(status, 0);
}

} // namespace
