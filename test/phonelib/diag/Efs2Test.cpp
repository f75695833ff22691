// EFS2 file operations through the entry points against the emulated
// phone's in-memory file system.
#include "FamilyFixture.h"

#include <random>

#include "platform/Clock.h"

using namespace family;

namespace {

class Efs2 : public PhoneFixture {
protected:
    void TearDown() override
    {
        for (const std::string& f : files)
            std::remove(f.c_str());
        PhoneFixture::TearDown();
    }
    std::string LocalFile(const Bytes& content)
    {
        const std::string path = TempPath("efs_local");
        std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(content.data()), static_cast<long>(content.size()));
        files.push_back(path);
        return path;
    }
    std::string NewLocalPath()
    {
        files.push_back(TempPath("efs_out"));
        return files.back();
    }
    static Bytes Random(size_t n, unsigned seed)
    {
        std::mt19937 gen(seed);
        Bytes b(n);
        for (auto& x : b)
            x = static_cast<uint8_t>(gen());
        return b;
    }
    std::vector<std::string> files;
};

struct Progress {
    std::vector<std::tuple<int, int, int>> calls;  // operation, so far, total
    std::vector<std::pair<std::string, uint8_t>> entries;
    static void OnProgress(const char*, const char*, int op, int, int soFar, int total, void* user)
    {
        Instance(user).calls.emplace_back(op, soFar, total);
    }
    static void OnEntry(const char* path, uint8_t kind, int, int, int, int32_t, int32_t, void* user)
    {
        Instance(user).entries.emplace_back(path, kind);
    }
    static Progress& Instance(void*)
    {
        static Progress p;
        return p;
    }
};

} // namespace

TEST_F(Efs2, ForcedShortWritesStillReadBackByteForByte)
{
    const Bytes content = Random(5000, 1);
    model.SetShortWrites(3);
    const std::string local = LocalFile(content);
    ASSERT_EQ(DLIX_EfsWrite(handle, local.c_str(), "/cal.bin"), 1);
    Bytes stored;
    ASSERT_TRUE(model.GetFile("/cal.bin", stored));
    EXPECT_EQ(stored, content);
    // each chunk starts where the phone's confirmation ended (the first
    // three writes were confirmed for half their bytes)
    std::vector<uint32_t> offsets;
    for (const Bytes& r : phone.Requests()) {
        if (r.size() < 12 || r[0] != 75 || r[1] != 19 || r[2] != 5)
            continue;
        const uint32_t offset = r[8] | (r[9] << 8) | (r[10] << 16) | (static_cast<uint32_t>(r[11]) << 24);
        offsets.push_back(offset);
        EXPECT_TRUE(std::equal(r.begin() + 12, r.end(), content.begin() + offset));
    }
    ASSERT_GE(offsets.size(), 5u);
    EXPECT_EQ((std::vector<uint32_t>(offsets.begin(), offsets.begin() + 5)), (std::vector<uint32_t>{0, 256, 512, 768, 1280}));
    const std::string back = NewLocalPath();
    ASSERT_EQ(DLIX_EfsRead(handle, "/cal.bin", back.c_str()), 1);
    const std::string text = ReadText(back);
    EXPECT_EQ(Bytes(text.begin(), text.end()), content);
    EXPECT_EQ(model.OpenDescriptors(), 0);
}

TEST_F(Efs2, ReadsIn516ByteChunks)
{
    model.SetFile("/exact.bin", Random(1032, 2));
    const std::string out = NewLocalPath();
    ASSERT_EQ(DLIX_EfsRead(handle, "/exact.bin", out.c_str()), 1);
    EXPECT_EQ(model.EfsRequests(4), 3);  // 516, 516, 0
    EXPECT_EQ(ReadText(out).size(), 1032u);
    for (const Bytes& r : phone.Requests())
        if (r.size() == 16 && r[0] == 75 && r[1] == 19 && r[2] == 4) {
            EXPECT_EQ(r[8] | (r[9] << 8), 516);
        }
    EXPECT_TRUE(Logged("DLIX_EfsRead() - PASS"));
}

TEST_F(Efs2, MissingFilesAndRetriesExhausted)
{
    const std::string out = NewLocalPath();
    EXPECT_EQ(DLIX_EfsRead(handle, "/nope.bin", out.c_str()), 0);
    EXPECT_TRUE(Logged("DLIX_EfsRead() - FAIL"));
    EXPECT_EQ(DLIX_EfsWrite(handle, "/no/such/local/file", "/x.bin"), 0);

    // four lost answers are retried, the fifth attempt succeeds
    ASSERT_EQ(DLIX_ConfigureTimeOut(handle, TRUX_Timeout_SendSync, 60), 1);
    model.SetFile("/r.bin", Random(100, 3));
    model.SetFailingEfsCommand(4, 4);
    EXPECT_EQ(DLIX_EfsRead(handle, "/r.bin", out.c_str()), 1);
    EXPECT_EQ(ReadText(out).size(), 100u);
    model.SetFailingEfsCommand(4, 5);
    EXPECT_EQ(DLIX_EfsRead(handle, "/r.bin", out.c_str()), 0);
    EXPECT_TRUE(Logged("all read retries failed"));
}

TEST_F(Efs2, WriteChunksAreTriedFiveTimes)
{
    const Bytes content = Random(1500, 12);
    const std::string local = LocalFile(content);
    model.SetFailingEfsCommand(5, 4, true);
    ASSERT_EQ(DLIX_EfsWrite(handle, local.c_str(), "/w.bin"), 1);
    Bytes stored;
    ASSERT_TRUE(model.GetFile("/w.bin", stored));
    EXPECT_EQ(stored, content);
    EXPECT_EQ(model.EfsRequests(5), 4 + 3);

    model.SetFailingEfsCommand(5, 5, true);
    EXPECT_EQ(DLIX_EfsWrite(handle, local.c_str(), "/w2.bin"), 0);
    EXPECT_TRUE(Logged("EFS2WriteEntireFile() failed"));
    EXPECT_TRUE(Logged("DLIX_EfsWrite() - FAIL"));
    EXPECT_EQ(model.OpenDescriptors(), 0);  // the EFS file was closed
}

TEST_F(Efs2, WriteRefusedWithoutFreeSpaceAndZeroByteFileWritten)
{
    model.SetStatfs(512, 100, 1);
    const std::string local = LocalFile(Random(600, 4));
    const size_t before = phone.RequestCount();
    EXPECT_EQ(DLIX_EfsWrite(handle, local.c_str(), "/big.bin"), 0);
    EXPECT_TRUE(Logged("Available size on local disk is insufficient."));
    EXPECT_EQ(model.EfsRequests(2), 0);
    EXPECT_GT(phone.RequestCount(), before);  // only the statfs

    const std::string empty = LocalFile({});
    ASSERT_EQ(DLIX_EfsWrite(handle, empty.c_str(), "/empty.bin"), 1);
    Bytes stored{1};
    ASSERT_TRUE(model.GetFile("/empty.bin", stored));
    EXPECT_TRUE(stored.empty());
    EXPECT_EQ(model.EfsRequests(5), 0);
    EXPECT_EQ(model.OpenDescriptors(), 0);
}

TEST_F(Efs2, ItemFileIsUnlinkedBeforeAPlainWrite)
{
    model.SetFile("/nv/item_files/x", Random(20, 5), true);
    model.AddDirectory("/nv");
    model.AddDirectory("/nv/item_files");
    const Bytes content = Random(700, 6);
    const std::string local = LocalFile(content);
    ASSERT_EQ(DLIX_EfsWrite(handle, local.c_str(), "/nv/item_files/x"), 1);
    EXPECT_EQ(model.EfsRequests(8), 1);
    Bytes stored;
    ASSERT_TRUE(model.GetFile("/nv/item_files/x", stored));
    EXPECT_EQ(stored, content);
}

TEST_F(Efs2, ItemFilesPutAndGet)
{
    const Bytes item = Random(20, 7);
    ASSERT_EQ(DLIX_EfsPutItemFromMem(handle, item.data(), "/item20", 20), 1);
    uint8_t buffer[64] = {};
    int size = sizeof buffer;
    ASSERT_EQ(DLIX_Efs2ReadToMemoryBuffer(handle, buffer, &size, "/item20"), 1);
    EXPECT_EQ(size, 20);
    EXPECT_TRUE(std::equal(item.begin(), item.end(), buffer));
    EXPECT_EQ(model.EfsRequests(39), 1);

    // a 10-byte buffer fails before any get-item request
    size = 10;
    EXPECT_EQ(DLIX_Efs2ReadToMemoryBuffer(handle, buffer, &size, "/item20"), 0);
    EXPECT_EQ(model.EfsRequests(39), 1);

    const Bytes max = Random(1024, 8), over = Random(1025, 9);
    EXPECT_EQ(DLIX_EfsPutItemFromMem(handle, max.data(), "/item1024", 1024), 1);
    EXPECT_EQ(DLIX_EfsPutItemFromMem(handle, over.data(), "/item1025", 1025), 0);
    EXPECT_TRUE(Logged("DLIX_EFS2_DIAG_Put buffer size is too big. Item file max size is 1024 bytes, "));
    EXPECT_EQ(model.EfsRequests(38), 2);
}

TEST_F(Efs2, PlainFileToMemoryAndTooSmallBuffer)
{
    const Bytes content = Random(1200, 10);
    model.SetFile("/data.bin", content);
    std::vector<uint8_t> buffer(2000);
    int size = 2000;
    ASSERT_EQ(DLIX_Efs2ReadToMemoryBuffer(handle, buffer.data(), &size, "/data.bin"), 1);
    ASSERT_EQ(size, 1200);
    EXPECT_TRUE(std::equal(content.begin(), content.end(), buffer.begin()));
    size = 600;
    EXPECT_EQ(DLIX_Efs2ReadToMemoryBuffer(handle, buffer.data(), &size, "/data.bin"), 0);
    EXPECT_TRUE(Logged("buffer size (600) is too small"));
    EXPECT_EQ(model.OpenDescriptors(), 0);
}

TEST_F(Efs2, MemoryWriteWithProgress)
{
    Progress::Instance(nullptr).calls.clear();
    ASSERT_EQ(DLIX_ConfigureEfs2CallBacks(handle, &Progress::OnProgress, &Progress::OnEntry), 1);
    const Bytes content = Random(1100, 11);
    ASSERT_TRUE(Client()->EfsWriteFromMemory("/mem.bin", content.data(), 1, 1100));
    Bytes stored;
    ASSERT_TRUE(model.GetFile("/mem.bin", stored));
    EXPECT_EQ(stored, content);
    const auto& calls = Progress::Instance(nullptr).calls;
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_EQ(calls.back(), std::make_tuple(5, 1100, 1100));
}

TEST_F(Efs2, DirectoriesListMakeAndRemove)
{
    ASSERT_EQ(DLIX_EfsMkDir(handle, "/cal"), 1);
    EXPECT_TRUE(model.HasDirectory("/cal"));
    EXPECT_EQ(DLIX_EfsMkDir(handle, "/cal"), 1);  // errno 6: already there
    EXPECT_TRUE(Logged("Directory already exists"));
    EXPECT_EQ(DLIX_EfsMkDir(handle, "/no/parent"), 0);
    model.SetFile("/cal/a.bin", Random(10, 1));
    model.SetFile("/cal/b.bin", Random(30, 2));
    model.SetFile("/cal/item", Random(4, 3), true);
    ASSERT_EQ(DLIX_EfsMkDir(handle, "/cal/sub"), 1);

    std::vector<EfsDirectoryEntry> entries;
    int count = 0;
    ASSERT_TRUE(Client()->EFS2ListDirectory("/cal", entries, count, 255));
    ASSERT_EQ(count, 4);
    std::map<std::string, std::pair<uint8_t, int32_t>> seen;
    for (const auto& e : entries)
        seen[e.path] = {e.kind, e.size};
    EXPECT_EQ(seen["/cal/a.bin"], std::make_pair(uint8_t{1}, int32_t{10}));
    EXPECT_EQ(seen["/cal/b.bin"], std::make_pair(uint8_t{1}, int32_t{30}));
    EXPECT_EQ(seen["/cal/item"].first, 2);
    EXPECT_EQ(seen["/cal/sub"].first, 0);  // entry type 1 has no kind of its own
    entries.clear();
    ASSERT_TRUE(Client()->EFS2ListDirectory("/cal", entries, count, 1));
    ASSERT_EQ(count, 1);
    EXPECT_STREQ(entries[0].path, "/cal/sub");

    Progress::Instance(nullptr).entries.clear();
    ASSERT_EQ(DLIX_ConfigureEfs2CallBacks(handle, &Progress::OnProgress, &Progress::OnEntry), 1);
    ASSERT_EQ(DLIX_EfsDirectory(handle, "/cal"), 1);
    EXPECT_EQ(Progress::Instance(nullptr).entries.size(), 4u);
    EXPECT_TRUE(Logged(" EFS DIR - '/cal/b.bin' 30 bytes"));
    EXPECT_EQ(DLIX_EfsDirectory(handle, "/missing"), 0);
    EXPECT_TRUE(Logged("DLIX_EfsDirectory( sFolderPath = /missing ) - Failed"));

    ASSERT_EQ(DLIX_EfsDelete(handle, "/cal/a.bin"), 1);
    Bytes gone;
    EXPECT_FALSE(model.GetFile("/cal/a.bin", gone));
    ASSERT_EQ(DLIX_EfsDelTreee(handle, "/cal"), 1);
    EXPECT_FALSE(model.HasDirectory("/cal/sub"));
    EXPECT_FALSE(model.GetFile("/cal/b.bin", gone));
    ASSERT_EQ(DLIX_EfsMkDir(handle, "/tmpdir"), 1);
    ASSERT_EQ(DLIX_EfsRmDir(handle, "/tmpdir"), 1);
    EXPECT_FALSE(model.HasDirectory("/tmpdir"));

    // over-long paths are refused without traffic
    const size_t before = phone.RequestCount();
    const std::string longPath(300, 'a');
    EXPECT_EQ(DLIX_EfsMkDir(handle, longPath.c_str()), 0);
    EXPECT_EQ(DLIX_EfsDirectory(handle, longPath.c_str()), 0);
    EXPECT_EQ(phone.RequestCount(), before);
}

TEST_F(Efs2, StatAndStatfsAboveTwoGigabytes)
{
    model.SetFile("/s.bin", Random(77, 1));
    int32_t err = -1, mode = 0, size = 0, nlink = 0, at = 0, mt = 0, ct = 0;
    ASSERT_TRUE(Client()->EFS2_DIAG_STAT("/s.bin", &err, &mode, &size, &nlink, &at, &mt, &ct));
    EXPECT_EQ(err, 0);
    EXPECT_EQ(size, 77);
    EXPECT_EQ(mode & 0xF000, 0x8000);
    EXPECT_EQ(ct, 1002);

    // 4 KiB blocks, 3 GiB total, 2.5 GiB free
    model.SetStatfs(4096, 786432, 655360);
    int64_t used = 0, freeBytes = 0;
    ASSERT_EQ(DLIX_EFS2_GetGroupInfo(handle, nullptr, &used, &freeBytes), 1);
    EXPECT_EQ(freeBytes, 655360LL * 4096);
    EXPECT_EQ(used, 131072LL * 4096);
    EXPECT_TRUE(Logged("Space used is: 536870912 bytes"));
    EXPECT_EQ(Client()->StatFSAvailSpace("/"), 655360LL * 4096);
}

TEST_F(Efs2, StatfsCountsBeyondSixtyFourBitsEndAtTheLargestValue)
{
    // Counts near 2^32 whose products do not fit a signed 64-bit number.
    model.SetStatfs(0xF0000000u, 0xFFFFFFFFu, 0xE0000000u);
    int64_t used = 0, freeBytes = 0;
    ASSERT_EQ(DLIX_EFS2_GetGroupInfo(handle, nullptr, &used, &freeBytes), 1);
    EXPECT_EQ(freeBytes, INT64_MAX);
    EXPECT_EQ(used, 0x1FFFFFFFLL * 0xF0000000LL);
    EXPECT_EQ(Client()->StatFSAvailSpace("/"), INT64_MAX);
    // More free than total blocks (a confused phone): used is negative, and
    // saturates the other way.
    model.SetStatfs(0xF0000000u, 0, 0xFFFFFFFFu);
    ASSERT_EQ(DLIX_EFS2_GetGroupInfo(handle, nullptr, &used, &freeBytes), 1);
    EXPECT_EQ(used, INT64_MIN);
}

TEST_F(Efs2, SyncPollsUntilCompleteAlreadyInSyncAndTimeOut)
{
    platform::ManualClock clock(1000);
    platform::ScopedClock scoped(clock);
    uint8_t status = 9;
    model.SetSyncBehaviour(0, 3);
    ASSERT_EQ(DLIX_EFS2_SyncWithWait(handle, "/", 2000, &status), 1);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(model.SyncPolls(), 3);

    model.SetSyncBehaviour(306, 3);
    ASSERT_EQ(DLIX_EFS2_SyncWithWait(handle, nullptr, 2000, &status), 1);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(model.SyncPolls(), 0);

    model.SetSyncBehaviour(0, -1);  // never completes
    EXPECT_EQ(DLIX_EFS2_SyncWithWait(handle, "/", 1000, &status), 0);
    EXPECT_EQ(status, 3);
    EXPECT_TRUE(Logged("DLIX_EFS2_SyncWithWait timeout waiting for sync is complete response"));

    model.SetSyncBehaviour(5, 1);
    EXPECT_EQ(DLIX_EFS2_SyncWithWait(handle, "/", 1000, &status), 0);
    EXPECT_EQ(status, 1);

    model.SetSyncBehaviour(0, 1, false);
    EXPECT_EQ(DLIX_EFS2_SyncWithWait(handle, "/", 1000, &status), 0);
    EXPECT_EQ(status, 2);
}

TEST(Efs2OverTcp, ShortWritesReadBackAndNvBatch)
{
    emu::PhoneEmulator phone;
    emu::PhoneModel model(phone);
    model.Install();
    const std::string address = "127.0.0.1:" + std::to_string(phone.ListenTcp(0));
    int32_t status = -1;
    DLIX_HANDLE handle =
        DLIX_ConnectServerOverTcp(NextPort(), 1, static_cast<uint32_t>(address.size()), address.c_str(), 1, 2000, &status);
    ASSERT_NE(handle, nullptr);
    ASSERT_EQ(status, 0);

    std::mt19937 gen(99);
    Bytes content(70000);
    for (auto& x : content)
        x = static_cast<uint8_t>(gen());
    model.SetShortWrites(10);
    ASSERT_TRUE(Dlix_ResourceManager::GetDiagFtm(handle, true)->EfsWriteFromMemory("/tcp.bin", content.data(), 1,
                                                                                   static_cast<uint32_t>(content.size())));
    std::vector<uint8_t> back(content.size() + 100);
    int size = static_cast<int>(back.size());
    ASSERT_EQ(DLIX_Efs2ReadToMemoryBuffer(handle, back.data(), &size, "/tcp.bin"), 1);
    ASSERT_EQ(size, static_cast<int>(content.size()));
    EXPECT_TRUE(std::equal(content.begin(), content.end(), back.begin()));

    ASSERT_EQ(DLIX_DIAG_NV_WRITE_SetBatchMode(handle, 1), 1);
    for (uint16_t i = 0; i < 40; ++i) {
        const uint8_t data[3] = {static_cast<uint8_t>(i), 1, 2};
        uint16_t nvStatus = 0;
        ASSERT_EQ(DLIX_DIAG_NV_WRITE_F(handle, static_cast<uint16_t>(3000 + i), data, 3, &nvStatus), 1);
    }
    uint16_t lastError = 0, total = 0;
    uint8_t item = 0;
    ASSERT_EQ(DLIX_DIAG_NV_WRITE_FlushBatchQueue(handle, &lastError, &total, &item), 1);
    EXPECT_EQ(model.NvBatchRequests(), 1);  // 40 x 7 bytes fit one request
    Bytes stored;
    ASSERT_TRUE(model.GetNvItem(3039, stored));
    EXPECT_EQ(stored[0], 39);
    DLIX_DisconnectServer(handle);
    phone.Stop();
}
