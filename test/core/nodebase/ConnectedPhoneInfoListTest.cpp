// The connected phone list in the repository's shared map: defaults, loading,
// taking over the shared id lists, the active entry, and the station lock
// that a second process must wait for.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "NodeTestSupport.h"
#include "core/nodebase/ConnectedPhoneInfoList.h"
#include "core/nodebase/StationLock.h"
#include "repository/IGlobalRepository.h"

namespace {

using nodebase_test::StreamCapture;

IGlobalRepository& Repo() { return *GetGlobalRepository(); }

void StorePhones(const std::vector<ConnectedPhoneInfo>& phones) {
    Repo().SetSharedInt("cpinfo_numphones", static_cast<long>(phones.size()));
    for (size_t i = 0; i < phones.size(); ++i) {
        const std::string n = std::to_string(i);
        Repo().SetSharedString("cpinfo_comport" + n, phones[i].comPort);
        Repo().SetSharedString("cpinfo_uutid" + n, phones[i].uutId);
        Repo().SetSharedString("cpinfo_basebandID" + n, phones[i].basebandId);
        Repo().SetSharedString("cpinfo_swRev" + n, phones[i].swRev);
        Repo().SetSharedString("cpinfo_path" + n, phones[i].path);
        Repo().SetSharedString("cpinfo_serno" + n, phones[i].serialNumber);
    }
}

TEST(ConnectedPhoneInfoListTest, EmptyRepositoryGivesTheDefaultEntry) {
    if (Repo().HasKey("cpinfo_numphones"))
        GTEST_SKIP() << "another test of this process stored a phone list (ctest runs each test alone)";
    ConnectedPhoneInfoList list;
    list.LoadFromRepository();
    ASSERT_EQ(list.Size(), 1u);
    EXPECT_EQ(list[0].comPort, "AUTO");
    EXPECT_EQ(list[0].uutId, "None");
    EXPECT_EQ(list[0].path, "1");
    EXPECT_EQ(list[0].basebandId, "");
    // Nothing was written: the default stays out of the shared map.
    EXPECT_FALSE(Repo().HasKey("cpinfo_numphones"));
    // A second load appends the default again (the list had one entry).
    list.LoadFromRepository();
    EXPECT_EQ(list.Size(), 2u);
}

TEST(ConnectedPhoneInfoListTest, SaveWritesEntriesJoinedListsAndTheActiveEntry) {
    ConnectedPhoneInfoList list;
    list.AddPhone("COM7", "U1", "B1", "R1", 3, "S1");
    list.AddPhone("COM8", "U2", "B2", "R2", -3, "S2");
    list.AddPhone("COM9", "U3", "B3", "R3", 5, "S3");
    EXPECT_EQ(list[1].path, "-3");
    Repo().SetInt("boolMultiPhoneTest", 1, 3);
    Repo().SetInt("UUTIndexToString", 7, 3);  // out of range: the first entry
    list.SaveToRepository();
    EXPECT_EQ(Repo().GetInt("cpinfo_numphones"), 3);
    EXPECT_EQ(Repo().GetString("cpinfo_comport1"), "COM8");
    EXPECT_EQ(Repo().GetString("cpinfo_serno2"), "S3");
    EXPECT_EQ(Repo().GetString("UUTID"), "U1");
    EXPECT_EQ(Repo().GetString("BasebandID"), "B1");
    EXPECT_EQ(Repo().GetString("MultipleUUTIDString"), "U1,U2,U3");
    EXPECT_EQ(Repo().GetString("MultipleUUTPathString"), "3,-3,5");
    EXPECT_EQ(Repo().GetString("MultipleBasebandIDString"), "B1,B2,B3");
    EXPECT_EQ(Repo().GetString("MultipleBasebandPathString"), "3,-3,5");
    Repo().SetInt("UUTIndexToString", 2, 3);
    list.SaveToRepository();
    EXPECT_EQ(Repo().GetString("UUTID"), "U3");
    Repo().RemoveValue("boolMultiPhoneTest");
    Repo().RemoveValue("UUTIndexToString");

    ConnectedPhoneInfoList loaded;
    loaded.LoadFromRepository();
    ASSERT_EQ(loaded.Size(), 3u);
    EXPECT_EQ(loaded[2].comPort, "COM9");
    EXPECT_EQ(loaded[1].path, "-3");
    EXPECT_EQ(loaded[0].swRev, "R1");

    loaded.Clear();
    EXPECT_EQ(loaded.Size(), 0u);
    EXPECT_EQ(Repo().GetInt("cpinfo_numphones"), 0);
    ConnectedPhoneInfoList none;
    none.LoadFromRepository();
    EXPECT_TRUE(none.IsEmpty());
}

TEST(ConnectedPhoneInfoListTest, SharedIdListsAreTakenOverWhenTheyDiffer) {
    StorePhones({{"COM1", "A1", "BB1", "r", "1", "s"}, {"COM2", "B2", "BB2", "r", "2", "s"}});
    Repo().SetSharedString("MultipleUUTIDString", "C3,D4");
    Repo().SetSharedString("MultipleUUTPathString", "1,2");
    Repo().SetSharedString("MultipleBasebandIDString", "BB1,BB2");
    ConnectedPhoneInfoList list;
    list.LoadFromRepository();
    ASSERT_EQ(list.Size(), 2u);
    EXPECT_EQ(list[0].uutId, "C3");
    EXPECT_EQ(list[1].uutId, "D4");
    EXPECT_EQ(list[0].comPort, "");
    EXPECT_EQ(list[1].serialNumber, "");
    EXPECT_EQ(list[1].path, "2");
    EXPECT_EQ(Repo().GetString("cpinfo_uutid1"), "D4");
    EXPECT_EQ(Repo().GetString("cpinfo_comport0"), "");
    EXPECT_EQ(Repo().GetString("MultipleUUTIDString"), "C3,D4");

    // Equal lists: nothing changes; a short list: nothing is taken over.
    StorePhones({{"COM1", "C3", "BB1", "r", "1", "s"}, {"COM2", "D4", "BB2", "r", "2", "s"}});
    ConnectedPhoneInfoList same;
    same.LoadFromRepository();
    EXPECT_EQ(same[0].comPort, "COM1");
    Repo().SetSharedString("MultipleUUTIDString", "Z9");
    ConnectedPhoneInfoList shortList;
    shortList.LoadFromRepository();
    EXPECT_EQ(shortList[0].uutId, "C3");
    EXPECT_EQ(Repo().GetString("cpinfo_comport0"), "COM1");
}

std::string ReadFile(const std::string& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

void Append(const std::string& path, const std::string& line) { std::ofstream(path, std::ios::app) << line << "\n"; }

TEST(StationLockTest, AnotherProcessWaitsForTheListLock) {
    const std::string order = StationLock::PathOf("order-test") + ".txt";
    std::remove(order.c_str());
    ConnectedPhoneInfoList list;
    list.AddPhone("COM3", "U", "B", "R", 1, "S");
    pid_t child;
    {
        StationLock held(ConnectedPhoneInfoList::kLockName);
        ASSERT_TRUE(held.IsHeld());
        // Held here: a probe through another open file is refused.
        const int probe = ::open(StationLock::PathOf(ConnectedPhoneInfoList::kLockName).c_str(), O_RDWR);
        ASSERT_GE(probe, 0);
        EXPECT_NE(::flock(probe, LOCK_EX | LOCK_NB), 0);
        ::close(probe);

        child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            list.SaveToRepository();  // waits for the parent's lock
            Append(order, "child saved");
            _exit(0);
        }
        Append(order, "parent releasing");
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_EQ(ReadFile(order), "parent releasing\nchild saved\n");
    std::remove(order.c_str());
}

TEST(StationLockTest, UnavailableLockIsReportedAndTheListStillWorks) {
    const std::string root = getenv("RFCAL_ROOT");
    setenv("RFCAL_ROOT", "/proc/self/no-such-folder", 1);
    StreamCapture streams;
    {
        StationLock lock("anything");
        EXPECT_FALSE(lock.IsHeld());
        ConnectedPhoneInfoList list;
        list.AddPhone("COM4", "U", "B", "R", 2, "S");
        list.SaveToRepository();
    }
    setenv("RFCAL_ROOT", root.c_str(), 1);
    EXPECT_NE(streams.Error().find("Station lock unavailable, working unlocked: /proc/self/no-such-folder/locks/"),
              std::string::npos)
        << streams.Error();
    EXPECT_EQ(Repo().GetString("cpinfo_comport0"), "COM4");
}

TEST(StationLockTest, HoldersInOneProcessExcludeEachOther) {
    StationLock first("same-process");
    ASSERT_TRUE(first.IsHeld());
    const int probe = ::open(StationLock::PathOf("same-process").c_str(), O_RDWR);
    ASSERT_GE(probe, 0);
    EXPECT_NE(::flock(probe, LOCK_EX | LOCK_NB), 0);
    ::close(probe);
}

}  // namespace
