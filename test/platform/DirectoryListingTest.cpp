#include "platform/DirectoryListing.h"
#include "TempRoot.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using platform_test::TempRoot;

std::vector<std::string> Names(const std::vector<platform::DirEntry>& entries)
{
    std::vector<std::string> names;
    for (const auto& e : entries)
        names.push_back(e.name);
    return names;
}

class DirectoryListing : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Created in an order that is neither sorted nor reverse-sorted.
        for (const char* name : {"run10.log", "Beta.txt", "a_b.txt", "run2.log", "alpha.TXT", "aab.txt",
                                 "README", "Zeta.csv", "beta.txt", "run1.log"})
            root.File(std::string("drive_c/Logs/") + name);
        root.Dir("drive_c/Logs/Sub");
    }
    TempRoot root;
};

TEST_F(DirectoryListing, SortedCaseInsensitivelyThenByteWise)
{
    auto entries = platform::ListDirectory(root.Path() / "drive_c/Logs");
    // NTFS order: letters folded to upper case, so "AAB" < "ALPHA" < "A_B"
    // ('_' sorts after the upper-case letters, before the lower-case ones).
    std::vector<std::string> expected = {"aab.txt",  "alpha.TXT", "a_b.txt", "Beta.txt", "beta.txt",  "README",
                                         "run1.log", "run10.log", "run2.log", "Sub",      "Zeta.csv"};
    EXPECT_EQ(Names(entries), expected);
    for (const auto& e : entries) {
        EXPECT_EQ(e.path, root.Path() / "drive_c/Logs" / e.name);
        EXPECT_EQ(e.isDirectory, e.name == "Sub") << e.name;
    }
}

TEST_F(DirectoryListing, WildcardFilter)
{
    auto logs = root.Path() / "drive_c/Logs";
    EXPECT_EQ(Names(platform::ListDirectory(logs, "*.txt")),
              (std::vector<std::string>{"aab.txt", "alpha.TXT", "a_b.txt", "Beta.txt", "beta.txt"}));
    EXPECT_EQ(Names(platform::ListDirectory(logs, "RUN?.LOG")), (std::vector<std::string>{"run1.log", "run2.log"}));
    EXPECT_EQ(Names(platform::ListDirectory(logs, "r*1*")), (std::vector<std::string>{"run1.log", "run10.log"}));
    EXPECT_EQ(platform::ListDirectory(logs, "*.*").size(), 11u);
    EXPECT_EQ(platform::ListDirectory(logs, "nothing*").size(), 0u);
}

TEST_F(DirectoryListing, FindFilesTakesAWindowsPattern)
{
    EXPECT_EQ(Names(platform::FindFiles("C:\\LOGS\\run*.log")),
              (std::vector<std::string>{"run1.log", "run10.log", "run2.log"}));
    auto found = platform::FindFiles("c:/logs/readme");
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].path, root.Path() / "drive_c/Logs/README");
}

TEST_F(DirectoryListing, MissingFolderIsEmpty)
{
    EXPECT_TRUE(platform::ListDirectory(root.Path() / "no/such/folder").empty());
    EXPECT_TRUE(platform::ListDirectory(root.Path() / "drive_c/Logs/README").empty());  // a file
    EXPECT_TRUE(platform::FindFiles("Q:\\nothing\\*.*").empty());
}

TEST(WildcardMatch, Table)
{
    struct {
        const char* pattern;
        const char* name;
        bool match;
    } cases[] = {
        {"*", "anything", true},      {"*.*", "noext", true},      {"", "x", true},
        {"*.txt", "a.TXT", true},     {"*.txt", "a.txt.bak", false}, {"a?c", "abc", true},
        {"a?c", "ac", false},         {"a*c", "ac", true},         {"a*c", "abbbc", true},
        {"a*c", "abbbd", false},      {"*b*", "abc", true},        {"**x", "yyx", true},
        {"run?.log", "run10.log", false}, {"ABC", "abc", true},    {"abc", "abcd", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(platform::WildcardMatch(c.pattern, c.name), c.match) << c.pattern << " vs " << c.name;
}

} // namespace
