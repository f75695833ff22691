// RFNV items through the entry points against the emulated phone's RFNV
// store: single requests, chunked transfers and their failure paths.
#include <gtest/gtest.h>

#include <numeric>

#include "../diag/FamilyFixture.h"
#include "phone_emulator/FtmEngine.h"
#include "phonelib/ftm/DiagFtmCellular.h"
#include "phonelib/ftm/DlixFtmApi.h"

namespace {

using Bytes = std::vector<uint8_t>;

Bytes Pattern(size_t n)
{
    Bytes b(n);
    for (size_t i = 0; i < n; ++i)
        b[i] = static_cast<uint8_t>(i * 7 + i / 251);
    return b;
}

class RfnvTest : public family::PhoneFixture {
protected:
    emu::FtmEngine ftm{model};
};

TEST_F(RfnvTest, TenKilobyteItemRoundTrips)
{
    const Bytes item = Pattern(10000);
    uint16_t status = 0;
    ASSERT_EQ(DLIX_FTM_RFNV_WRITE_V2(handle, 20100, item.data(), 10000, 4000, &status), 1);
    EXPECT_EQ(status, 2);
    const auto chunks = ftm.RfnvWriteChunks();
    ASSERT_EQ(chunks.size(), 3u);
    using Chunk = std::pair<uint16_t, uint8_t>;
    EXPECT_EQ(chunks, (std::vector<Chunk>{{3785, 0}, {3785, 1}, {2430, 1}}));
    Bytes stored;
    ASSERT_TRUE(ftm.GetRfnvItem(20100, stored));
    EXPECT_EQ(stored, item);

    Bytes back(12000, 0);
    uint16_t size = 12000;
    uint16_t error = 9;
    ASSERT_EQ(DLIX_FTM_RFNV_READ_V2(handle, 20100, back.data(), &size, 4000, &error), 1);
    EXPECT_EQ(size, 10000);
    EXPECT_EQ(error, 0);
    back.resize(size);
    EXPECT_EQ(back, item);
}

TEST_F(RfnvTest, ChunkedWriteStopsUnlessAskedForMore)
{
    ftm.SetRfnvWriteStatus(0);
    const Bytes item = Pattern(8000);
    uint16_t status = 9;
    EXPECT_EQ(DLIX_FTM_RFNV_WRITE_V2(handle, 1, item.data(), 8000, 4000, &status), 1);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(ftm.RfnvWriteChunks().size(), 1u);
}

TEST_F(RfnvTest, ChunkedReadFailures)
{
    ftm.SetRfnvItem(5, Pattern(7000));
    Bytes back(5000, 0xEE);
    // Too small a destination: false, the full total reported, nothing past it written.
    uint16_t size = 5000;
    EXPECT_EQ(DLIX_FTM_RFNV_READ_V2(handle, 5, back.data(), &size, 4000, nullptr), 0);
    EXPECT_EQ(size, 7000);
    EXPECT_TRUE(std::equal(back.begin(), back.begin() + 3000, Pattern(3000).begin()));
    EXPECT_EQ(back[3000], 0xEE);
    // A chunk larger than the chunk buffer fails at once.
    Bytes big(8000);
    size = 8000;
    EXPECT_EQ(DLIX_FTM_RFNV_READ_V2(handle, 5, big.data(), &size, 1000, nullptr), 0);
    EXPECT_EQ(size, 0);
    EXPECT_TRUE(Logged("User provided buffer (1000 bytes)is too small for RFNV data of 3000 bytes"));
    // A chunk announcing more than it carries fails.
    ftm.SetOversizeChunkAt(3000);
    size = 8000;
    EXPECT_EQ(DLIX_FTM_RFNV_READ_V2(handle, 5, big.data(), &size, 4000, nullptr), 0);
    EXPECT_EQ(size, 3000);
    // An FTM error code ends the strict read with false.
    ftm.SetRfnvReadChunkError(7);
    uint16_t error = 0;
    size = 8000;
    EXPECT_EQ(DLIX_FTM_RFNV_READ_V2(handle, 5, big.data(), &size, 4000, &error), 0);
    EXPECT_EQ(error, 7);
}

TEST_F(RfnvTest, SingleReadAndWrite)
{
    const Bytes item = Pattern(200);
    uint16_t status = 9;
    ASSERT_EQ(DLIX_FTM_RFNV_WRITE(handle, 77, item.data(), 200, &status), 1);
    EXPECT_EQ(status, 0);
    Bytes back(100);
    uint16_t size = 100;
    EXPECT_EQ(DLIX_FTM_RFNV_READ(handle, 77, back.data(), &size, &status), 0);
    EXPECT_EQ(size, 100);
    EXPECT_TRUE(Logged("User provided buffer (100 bytes)is too small for RFNV data of 200 bytes"));
    back.resize(300);
    size = 300;
    ASSERT_EQ(DLIX_FTM_RFNV_READ(handle, 77, back.data(), &size, &status), 1);
    back.resize(size);
    EXPECT_EQ(back, item);
    size = 300;
    EXPECT_EQ(DLIX_FTM_RFNV_READ(handle, 78, back.data(), &size, &status), 1);  // missing item: status 1, no data
    EXPECT_EQ(status, 1);
    EXPECT_EQ(size, 0);
}

TEST_F(RfnvTest, MaxTransferSize)
{
    DiagFtmCellular* cellular = Dlix_ResourceManager::GetDiagFtmCellular(handle);
    uint16_t size = 0;
    uint16_t status = 9;
    ASSERT_TRUE(cellular->GetMaxTransferSize(&size, &status));
    EXPECT_EQ(size, 4096);
    EXPECT_EQ(cellular->MaxTransferSize(), 3800);
    ftm.SetAnswer(36, 633, {true, 0, Bytes{0, 16, 0, 0}});
    EXPECT_FALSE(cellular->GetMaxTransferSize(&size, &status));
    EXPECT_TRUE(Logged("FTM_GET_MAX_TRANSFER_SIZE response packet size too small, expected 14 bytes"));
}

} // namespace
