#include "repository/CIPCMap.h"

#include "base/CApplicationException.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// The file behind a shared-memory name.
std::string ShmFile(const std::string& shmName)
{
    return "/dev/shm" + shmName;
}

bool FileExists(const std::string& path)
{
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0;
}

std::string ChunkFile(const std::string& key, std::size_t n)
{
    return ShmFile(CIPCMap::ShmName(CIPCMap::ObjectName(CIPCMap::ChunkName(key, n))));
}

TEST(CIPCMap, NamesCarryPrefixProcessTagAndChunkSuffix)
{
    EXPECT_EQ(CIPCMap::ChunkName("KEY", 0), "KEY");
    EXPECT_EQ(CIPCMap::ChunkName("KEY", 2), "KEY_#IPC_ARR[2]#_");
    const std::string tag = CIPCMap::ProcessTag();
    EXPECT_EQ(tag, std::to_string(::getpid()) + "_" + std::to_string(::gettid()) + "-");
    const std::string prefix = CIPCMap::NamePrefix();
    EXPECT_EQ(prefix.rfind("Local\\{", 0), 0u);
    EXPECT_EQ(prefix.size(), std::string("Local\\{12345678-1234-1234-1234-123456789012}-").size());
    EXPECT_EQ(CIPCMap::ObjectName("K"), prefix + tag + "K");
}

TEST(CIPCMap, ShmNamesEscapeSlashAndRefuseTooLongNames)
{
    EXPECT_EQ(CIPCMap::ShmName("a/b%c"), "/a%2Fb%25c");
    EXPECT_EQ(CIPCMap::ShmName(std::string("a\0b", 3)), "/a%00b");
    // "a/b" and the text "a%2Fb" stay apart.
    EXPECT_NE(CIPCMap::ShmName("a/b"), CIPCMap::ShmName("a%2Fb"));
    EXPECT_EQ(CIPCMap::ShmName(std::string(255, 'x')).size(), 256u);
    EXPECT_EQ(CIPCMap::ShmName(std::string(256, 'x')), "");
    EXPECT_EQ(CIPCMap::ShmName(std::string(100, '/')), "");  // too long once escaped
}

TEST(CIPCMap, KeysAreNormalisedOnBothSides)
{
    CIPCMap map;
    map.Write("multi dut index", "2");
    EXPECT_THROW(map.Read("Multi_DUT_Index"), CApplicationException);  // underscores count
    map.Write(" multi_dut_index\t", "2");
    EXPECT_EQ(map.Read("Multi_DUT_Index"), "2");
    EXPECT_TRUE(map.Exists("MULTI_DUT_INDEX"));
    EXPECT_TRUE(map.Exists(" multi_dut_index "));

    // Another map in the same process forms the same names.
    CIPCMap other;
    EXPECT_EQ(other.Read("MULTI_DUT_INDEX"), "2");

    // Keys with "/" are stored under escaped names.
    map.Write("a/b", "slash");
    EXPECT_EQ(other.Read("A/B"), "slash");
    EXPECT_TRUE(FileExists(ChunkFile("A/B", 0)));
}

TEST(CIPCMap, ValuesAreSplitIntoChunksOf1023Characters)
{
    CIPCMap map;
    std::string value;
    for (int i = 0; i < 2500; ++i)
        value += static_cast<char>('a' + i % 26);
    map.Write("Long Value", value);
    EXPECT_EQ(map.Read("LONGVALUE"), value);

    // Chunk contents as another reader of the named objects sees them.
    struct Expect { std::size_t n, length; };
    for (const Expect& e : {Expect{0, 1023}, Expect{1, 1023}, Expect{2, 454}}) {
        const std::string file = ChunkFile("LONGVALUE", e.n);
        ASSERT_TRUE(FileExists(file)) << e.n;
        FILE* f = std::fopen(file.c_str(), "rb");
        ASSERT_NE(f, nullptr);
        std::string content(CIPCMap::kChunkObjectSize, '\0');
        EXPECT_EQ(std::fread(content.data(), 1, content.size(), f), CIPCMap::kChunkObjectSize);
        std::fclose(f);
        EXPECT_EQ(std::strlen(content.c_str()), e.length) << e.n;
        EXPECT_EQ(content.substr(0, e.length), value.substr(e.n * 1023, e.length));
    }
    EXPECT_FALSE(FileExists(ChunkFile("LONGVALUE", 3)));

    // A shorter value later: reading stops at the first short chunk.
    map.Write("LONGVALUE", "abc");
    EXPECT_EQ(map.Read("longvalue"), "abc");
    CIPCMap fresh;
    EXPECT_EQ(fresh.Read("longvalue"), "abc");
}

TEST(CIPCMap, ExactMultiplesOf1023EndWithAnEmptyChunk)
{
    CIPCMap map;
    const std::string value(1023, 'q');
    map.Write("EXACT", value);
    EXPECT_TRUE(FileExists(ChunkFile("EXACT", 1)));
    EXPECT_EQ(map.Read("EXACT"), value);
    CIPCMap fresh;
    EXPECT_EQ(fresh.Read("EXACT"), value);

    map.Write("EMPTY", "");
    EXPECT_TRUE(map.Exists("EMPTY"));
    EXPECT_EQ(fresh.Read("EMPTY"), "");
}

TEST(CIPCMap, MissingKeysThrowAndCreateNothing)
{
    CIPCMap map;
    EXPECT_FALSE(map.Exists("never written"));
    EXPECT_FALSE(FileExists(ChunkFile("NEVERWRITTEN", 0)));
    try {
        map.Read("never written");
        FAIL() << "no exception";
    } catch (const CApplicationException& e) {
        EXPECT_EQ(e.GetName(), "GENERAL_CONFIG_NO_GET");
        EXPECT_EQ(e.GetMessageText(), "IPC: never written");  // the key as given
        std::string file;
        int32_t line = 0;
        e.GetSourceLocation(file, line);
        EXPECT_EQ(file, "globalrepository\\IPCMap");
        EXPECT_EQ(line, 120);
    }
    EXPECT_FALSE(FileExists(ChunkFile("NEVERWRITTEN", 0)));
}

TEST(CIPCMap, TooLongKeysAreRefusedBeforeAnythingIsWritten)
{
    CIPCMap map;
    // Chunk 0 would fit, chunk 1 not: nothing may be written.
    const std::size_t room = 255 - (CIPCMap::ShmName(CIPCMap::ObjectName("")).size() - 1);
    const std::string key(room - 3, 'K');
    EXPECT_FALSE(CIPCMap::ShmName(CIPCMap::ObjectName(key)).empty());
    EXPECT_THROW(map.Write(key, std::string(2000, 'v')), CApplicationException);
    EXPECT_FALSE(map.Exists(key));
    map.Write(key, "short");
    EXPECT_EQ(map.Read(key), "short");

    const std::string tooLong(room + 1, 'K');
    try {
        map.Write(tooLong, "x");
        FAIL() << "no exception";
    } catch (const CApplicationException& e) {
        EXPECT_EQ(e.GetName(), "GENERAL_EXCEPTION");
    }
    EXPECT_FALSE(map.Exists(tooLong));
    EXPECT_THROW(map.Read(tooLong), CApplicationException);
}

TEST(CIPCMap, LastHolderInTheProcessRemovesTheObjects)
{
    std::string file0, file1;
    {
        CIPCMap map;
        map.Write("GONE AT EXIT", std::string(1500, 'g'));
        file0 = ChunkFile("GONEATEXIT", 0);
        file1 = ChunkFile("GONEATEXIT", 1);
        EXPECT_TRUE(FileExists(file0));
        {
            CIPCMap reader;
            EXPECT_EQ(reader.Read("GONEATEXIT").size(), 1500u);
        }
        EXPECT_TRUE(FileExists(file0));  // still held by the writer
    }
    EXPECT_FALSE(FileExists(file0));
    EXPECT_FALSE(FileExists(file1));
}

// A child process writes values and is killed; its objects stay behind in
// the kernel until the next start-up sweep removes them. Objects of live
// processes (this one) are kept.
TEST(CIPCMap, ObjectsOfAKilledProcessAreRemovedAtStart)
{
    CIPCMap mine;
    mine.Write("KEPT", "mine");

    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::close(fds[0]);
        std::string names;
        try {
            auto* map = new CIPCMap;  // held until the process dies
            map->Write("LEFT BEHIND", std::string(1100, 'c'));
            names = ChunkFile("LEFTBEHIND", 0) + "\n" + ChunkFile("LEFTBEHIND", 1) + "\n";
        } catch (...) {
            names = "failed\n";
        }
        if (::write(fds[1], names.data(), names.size()) < 0)
            ::_exit(2);
        for (;;)
            ::pause();
    }
    ::close(fds[1]);
    std::string names;
    char buffer[512];
    for (ssize_t n; (n = ::read(fds[0], buffer, sizeof buffer)) > 0;) {
        names.append(buffer, static_cast<std::size_t>(n));
        if (std::count(names.begin(), names.end(), '\n') >= 2 || names == "failed\n")
            break;
    }
    ::close(fds[0]);
    ::kill(child, SIGKILL);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status));

    const auto cut = names.find('\n');
    ASSERT_NE(cut, std::string::npos) << names;
    const std::string childFile0 = names.substr(0, cut);
    const std::string childFile1 = names.substr(cut + 1, names.size() - cut - 2);
    ASSERT_NE(childFile0, "failed");
    EXPECT_NE(childFile0.find(std::to_string(child) + "_"), std::string::npos);

    // The child named the objects after creating them. Another test process
    // starting at the same time may clean them up first (every process
    // removes stale objects at start), so neither their presence now nor how
    // many this call removes is checked: only the outcome.
    CIPCMap::RemoveStaleObjects();
    EXPECT_FALSE(FileExists(childFile0));
    EXPECT_FALSE(FileExists(childFile1));
    EXPECT_TRUE(FileExists(ChunkFile("KEPT", 0)));
    EXPECT_EQ(mine.Read("KEPT"), "mine");
}

} // namespace

namespace {

// A child forked without exec inherits the table of held objects; when it
// ends normally its exit clean-up must leave the parent's objects alone.
TEST(CIPCMap, ForkedChildEndingNormallyKeepsTheParentsObjects)
{
    CIPCMap mine;
    mine.Write("PARENT OWNED", "still here");
    const std::string file = ChunkFile("PARENTOWNED", 0);
    ASSERT_TRUE(FileExists(file));

    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0)
        std::exit(0);  // runs the exit-time clean-up in the child
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_TRUE(FileExists(file));
    EXPECT_EQ(mine.Read("PARENTOWNED"), "still here");
}

} // namespace

namespace {

// A map that has already looked for a key and missed must find the value as
// soon as another writer publishes it: misses are answered from the shared
// chunk index, which every writer marks before creating a chunk.
TEST(CIPCMap, AMissedKeyIsFoundOnceAnotherWriterPublishesIt)
{
    CIPCMap reader;
    EXPECT_FALSE(reader.Exists("LATE VALUE"));
    EXPECT_THROW(reader.Read("LATE VALUE"), CApplicationException);
    {
        CIPCMap writer;
        writer.Write("late value", std::string(1500, 'l'));
        EXPECT_TRUE(reader.Exists("LATEVALUE"));
        EXPECT_EQ(reader.Read("LATEVALUE"), std::string(1500, 'l'));
    }
    // Still held by the reader after the writer is gone.
    EXPECT_EQ(reader.Read("LATEVALUE").size(), 1500u);
    // Many other names: misses stay misses.
    for (int i = 0; i < 200; ++i)
        EXPECT_FALSE(reader.Exists("NEVER WRITTEN " + std::to_string(i)));
}

// A forked child has a process tag, and so chunk names and a chunk index,
// of its own; a map it inherited must look in the child's index.
TEST(CIPCMap, AMapInheritedByAForkedChildFindsTheChildsValues)
{
    CIPCMap inherited;
    EXPECT_FALSE(inherited.Exists("CHILD VALUE"));  // index of the parent mapped
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        int code = 0;
        try {
            CIPCMap fresh;
            fresh.Write("CHILD VALUE", "from the child");
            code = inherited.Exists("CHILDVALUE") && inherited.Read("CHILDVALUE") == "from the child" ? 0 : 1;
        } catch (...) {
            code = 2;
        }
        ::_exit(code);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_FALSE(inherited.Exists("CHILDVALUE"));  // the parent's names differ
}

} // namespace
