#include "platform/InstallRoot.h"
#include "platform/PathMap.h"
#include "TempRoot.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using platform_test::EnvGuard;
using platform_test::TempRoot;

TEST(InstallRoot, RfcalRootWins)
{
    TempRoot root;
    setenv("XDG_DATA_HOME", "/xdg/data", 1);
    EXPECT_EQ(platform::InstallRoot(), root.Path());
}

TEST(InstallRoot, FallsBackToXdgDataHomeThenHome)
{
    TempRoot root;
    unsetenv("RFCAL_ROOT");
    setenv("HOME", "/home/tester", 1);
    setenv("XDG_DATA_HOME", "/xdg/data", 1);
    EXPECT_EQ(platform::InstallRoot(), fs::path("/xdg/data/rfcal"));
    setenv("XDG_DATA_HOME", "relative/ignored", 1);
    EXPECT_EQ(platform::InstallRoot(), fs::path("/home/tester/.local/share/rfcal"));
    unsetenv("XDG_DATA_HOME");
    EXPECT_EQ(platform::InstallRoot(), fs::path("/home/tester/.local/share/rfcal"));
    setenv("RFCAL_ROOT", "", 1);  // empty counts as unset
    EXPECT_EQ(platform::InstallRoot(), fs::path("/home/tester/.local/share/rfcal"));
}

class PathMap : public ::testing::Test {
protected:
    void SetUp() override
    {
        root.Dir("drive_c/Zentrova/KIVRA/Temp");
        root.Dir("drive_c/Logs2");
        root.Dir("drive_s");
        root.File("drive_c/Data/readme.TXT");
        root.File("drive_c/Dup/abc");
        root.File("drive_c/Dup/ABC");
        root.File("drive_c/Dup/Abc");
        root.Dir("unc/Server1/Share");
    }
    fs::path R(const std::string& relative) const { return root.Path() / relative; }

    TempRoot root;
};

struct MapCase {
    const char* windows;
    const char* underRoot;  // expected, relative to the installation root
};

TEST_F(PathMap, WindowsPathsMapUnderTheRootCaseInsensitively)
{
    const MapCase cases[] = {
        {"C:\\Zentrova\\KIVRA\\Temp", "drive_c/Zentrova/KIVRA/Temp"},
        {"c:/zentrova/kivra/temp", "drive_c/Zentrova/KIVRA/Temp"},
        {"C:\\ZENTROVA\\kivra\\TEMP\\", "drive_c/Zentrova/KIVRA/Temp"},
        {"C:\\zentrova/Kivra\\temp/New\\File.txt", "drive_c/Zentrova/KIVRA/Temp/New/File.txt"},
        {"C:\\Logs2\\", "drive_c/Logs2"},
        {"C:\\LOGS2\\run.log", "drive_c/Logs2/run.log"},
        {"S:\\", "drive_s"},
        {"s:", "drive_s"},
        {"C:", "drive_c"},
        {"C:\\", "drive_c"},
        {"C:logs2", "drive_c/Logs2"},
        {"D:\\Missing\\Dir", "drive_d/Missing/Dir"},
        {"C:\\Data\\README.txt", "drive_c/Data/readme.TXT"},
        {"C:\\\\Data\\\\\\readme.txt", "drive_c/Data/readme.TXT"},
        {"C:\\.\\Data\\.\\readme.txt", "drive_c/Data/readme.TXT"},
        {"C:\\Data\\readme.TXT\\x", "drive_c/Data/readme.TXT/x"},
        {"\\Logs2\\x.txt", "drive_c/Logs2/x.txt"},
        // Several entries equal but for case: exact match, else first sorted.
        {"C:\\Dup\\aBc", "drive_c/Dup/ABC"},
        {"C:\\Dup\\Abc", "drive_c/Dup/Abc"},
        {"C:\\Dup\\abc", "drive_c/Dup/abc"},
        {"C:\\DUP\\ABC", "drive_c/Dup/ABC"},
        // UNC under <root>/unc, long-path prefix dropped.
        {"\\\\server1\\share\\f.txt", "unc/Server1/Share/f.txt"},
        {"\\\\NewServer\\s", "unc/NewServer/s"},
        {"\\\\?\\C:\\logs2", "drive_c/Logs2"},
        {"\\\\?\\UNC\\SERVER1\\Share", "unc/Server1/Share"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(platform::MapPath(c.windows), R(c.underRoot)) << c.windows;
}

TEST_F(PathMap, PosixPathsStayAbsoluteAndResolveCase)
{
    std::string r = root.Path().string();
    EXPECT_EQ(platform::MapPath(r + "/DRIVE_C/logs2/f"), R("drive_c/Logs2/f"));
    EXPECT_EQ(platform::MapPath("/definitely/Not/Here"), fs::path("/definitely/Not/Here"));
    EXPECT_EQ(platform::MapPath("//tmp"), platform::MapPath("/tmp"));
    EXPECT_EQ(platform::MapPath(""), fs::path());
}

TEST_F(PathMap, RelativePathsStayRelative)
{
    fs::path before = fs::current_path();
    fs::current_path(R("drive_c"));
    EXPECT_EQ(platform::MapPath("zentrova\\kivra"), fs::path("Zentrova/KIVRA"));
    EXPECT_EQ(platform::MapPath("Logs\\a.txt"), fs::path("Logs/a.txt"));
    EXPECT_EQ(platform::MapPath("./DATA/Readme.txt"), fs::path("Data/readme.TXT"));
    EXPECT_EQ(platform::MapPath("."), fs::path("."));
    EXPECT_EQ(platform::MapPath("Data\\..\\LOGS2"), fs::path("Data/../Logs2"));
    fs::current_path(before);
    EXPECT_TRUE(platform::MapPath("Logs\\a.txt").is_relative());
}

TEST_F(PathMap, DriveFoldersAreConfigurable)
{
    fs::path elsewhere = root.Dir("elsewhere/DataC");
    root.Dir("elsewhere/DataC/Results");
    platform::SetDriveFolder('c', elsewhere);
    EXPECT_EQ(platform::DriveFolder('C'), elsewhere);
    EXPECT_EQ(platform::MapPath("C:\\results\\x"), elsewhere / "Results" / "x");
    EXPECT_EQ(platform::MapPath("S:\\x"), R("drive_s/x"));

    setenv("RFCAL_DRIVE_C", "/env/drive/c", 1);  // the environment wins
    EXPECT_EQ(platform::MapPath("c:\\x"), fs::path("/env/drive/c/x"));
    unsetenv("RFCAL_DRIVE_C");

    platform::SetDriveFolder('C', {});
    EXPECT_EQ(platform::DriveFolder('c'), R("drive_c"));
    EXPECT_EQ(platform::DriveFolder('Z'), R("drive_z"));
}

TEST(JoinWinPath, UsesOneBackslash)
{
    struct {
        const char* folder;
        const char* name;
        const char* expected;
    } cases[] = {
        {"C:\\Logs", "a.txt", "C:\\Logs\\a.txt"},
        {"C:\\Logs\\", "a.txt", "C:\\Logs\\a.txt"},
        {"x/", "a", "x/a"},
        {"", "a", "a"},
        {"C:", "a", "C:\\a"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(platform::JoinWinPath(c.folder, c.name), c.expected) << c.folder;
}

} // namespace
