// The settings file reader, the COM port section and table, the file made on
// first start, and the error sink.
#include "platform/ComPortMap.h"
#include "platform/ErrorReport.h"
#include "platform/SettingsFile.h"
#include "platform/StationSettings.h"
#include "TempRoot.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

using platform::SettingsFile;
using Problems = std::vector<std::string>;

TEST(SettingsFile, SectionsEntriesCommentsAndLineNumbers)
{
    Problems problems;
    const SettingsFile f = SettingsFile::Parse("; comment\r\n"
                                               "  # indented comment\n"
                                               "\n"
                                               "[ Key\\Path ]\r\n"
                                               "  Name  =  a value with = and  blanks \t\r\n"
                                               "empty =\n"
                                               "[Other]\n"
                                               "x=1\n"
                                               "[KEY\\path]\n"
                                               "second = /dev/tty*  \n",
                                               "s.ini", problems);
    EXPECT_TRUE(problems.empty()) << testing::PrintToString(problems);
    ASSERT_EQ(f.Sections().size(), 2u);
    const platform::SettingsSection* key = f.Find("key\\PATH");
    ASSERT_NE(key, nullptr);
    EXPECT_EQ(key->name, "Key\\Path");
    EXPECT_EQ(key->line, 4);
    ASSERT_EQ(key->entries.size(), 3u);  // a repeated section continues the first
    EXPECT_EQ(key->entries[0].name, "Name");
    EXPECT_EQ(key->entries[0].value, "a value with = and  blanks");
    EXPECT_EQ(key->entries[0].line, 5);
    EXPECT_EQ(key->entries[1].value, "");
    EXPECT_EQ(key->entries[2].value, "/dev/tty*");  // as written: no wildcard expansion
    EXPECT_EQ(key->entries[2].line, 10);
    EXPECT_EQ(f.Find("Missing"), nullptr);
}

TEST(SettingsFile, LinesThatCannotBeUnderstoodAreLeftOutWithTheirNumbers)
{
    struct Case {
        std::string text;
        std::string problem;
    };
    const Case cases[] = {
        {"a = 1\n", "s.ini line 1: the entry \"a\" is outside any section; it is ignored"},
        {"[S]\njust words\n", "s.ini line 2: neither a section nor \"name = value\"; the line is ignored"},
        {"[S]\n = 1\n", "s.ini line 2: an entry without a name; the line is ignored"},
        {"[S]\n\na = x" + std::string(1, '\0') + "y\n", "s.ini line 3: a NUL character; the line is ignored"},
        {"[S\n", "s.ini line 1: a section header must read [name]; the line is ignored"},
        {"[ ]\n", "s.ini line 1: a section header must read [name]; the line is ignored"},
    };
    for (const Case& c : cases) {
        Problems problems;
        const SettingsFile f = SettingsFile::Parse(c.text, "s.ini", problems);
        ASSERT_EQ(problems.size(), 1u) << c.text;
        EXPECT_EQ(problems[0], c.problem);
        for (const auto& s : f.Sections())
            EXPECT_TRUE(s.entries.empty()) << c.text;
    }
}

platform::ComPortTable ComSection(const std::string& body, Problems& problems)
{
    const SettingsFile f = SettingsFile::Parse("[HARDWARE\\DEVICEMAP\\SERIALCOMM]\n" + body, "s.ini", problems);
    return platform::ReadComPortSection(*f.Find(platform::kComPortSection), "s.ini", problems);
}

TEST(ComPortSection, EntriesPerPortAndAPattern)
{
    Problems problems;
    const platform::ComPortTable t = ComSection("COM7 = /dev/serial/by-id/usb-Maker_Phone_01-if00\n"
                                                "com12=/dev/ttyACM0\n"
                                                "COM65535 = /dev/ttyS9\n"
                                                "pattern = /dev/ttyS%d\n",
                                                problems);
    EXPECT_TRUE(problems.empty()) << testing::PrintToString(problems);
    EXPECT_EQ(t.devices, (std::map<uint16_t, std::string>{{7, "/dev/serial/by-id/usb-Maker_Phone_01-if00"},
                                                          {12, "/dev/ttyACM0"},
                                                          {65535, "/dev/ttyS9"}}));
    EXPECT_EQ(t.pattern, "/dev/ttyS%d");

    Problems none;
    EXPECT_EQ(ComSection("", none).pattern, platform::kDefaultComPortPattern);
}

TEST(ComPortSection, RefusedEntriesNameTheirLines)
{
    struct Case {
        const char* entry;
        const char* problem;
    };
    const Case cases[] = {
        {"COM7 =", "s.ini line 3: COM7 has an empty value; it is ignored"},
        {"Pattern =", "s.ini line 3: Pattern has an empty value; it is ignored"},
        {"COM0 = /dev/x", "s.ini line 3: unknown entry \"COM0\" in [HARDWARE\\DEVICEMAP\\SERIALCOMM]; it is ignored"},
        {"COM65536 = /dev/x",
         "s.ini line 3: unknown entry \"COM65536\" in [HARDWARE\\DEVICEMAP\\SERIALCOMM]; it is ignored"},
        {"COMx = /dev/x", "s.ini line 3: unknown entry \"COMx\" in [HARDWARE\\DEVICEMAP\\SERIALCOMM]; it is ignored"},
        {"Baud = 9600", "s.ini line 3: unknown entry \"Baud\" in [HARDWARE\\DEVICEMAP\\SERIALCOMM]; it is ignored"},
        {"COM1 = /dev/other", "s.ini line 3: COM1 is already named on line 2; this entry is ignored"},
        {"Pattern = /dev/ttyS", "s.ini line 3: the pattern \"/dev/ttyS\" must hold \"%d\" once and no other \"%\"; it is ignored"},
        {"Pattern = /dev/%s%d", "s.ini line 3: the pattern \"/dev/%s%d\" must hold \"%d\" once and no other \"%\"; it is ignored"},
        {"Pattern = /dev/%d%d", "s.ini line 3: the pattern \"/dev/%d%d\" must hold \"%d\" once and no other \"%\"; it is ignored"},
    };
    for (const Case& c : cases) {
        Problems problems;
        const platform::ComPortTable t = ComSection(std::string("COM1 = /dev/first\n") + c.entry + "\n", problems);
        ASSERT_EQ(problems.size(), 1u) << c.entry;
        EXPECT_EQ(problems[0], c.problem);
        EXPECT_EQ(t.devices, (std::map<uint16_t, std::string>{{1, "/dev/first"}})) << c.entry;
        EXPECT_EQ(t.pattern, platform::kDefaultComPortPattern) << c.entry;
    }
}

TEST(StationSettings, FirstStartWritesTheTemplateWhichReadsAsDefaults)
{
    platform_test::TempRoot root;
    const auto file = platform::SettingsFilePath();
    EXPECT_EQ(file, root.Path() / "settings.ini");
    Problems problems;
    ASSERT_TRUE(platform::CreateSettingsFileIfMissing(file, problems));
    std::ifstream in(file, std::ios::binary);
    EXPECT_EQ(std::string((std::istreambuf_iterator<char>(in)), {}), platform::SettingsFileTemplate());
    const platform::StationSettings s = platform::ReadStationSettings(file, problems);
    EXPECT_TRUE(problems.empty()) << testing::PrintToString(problems);
    EXPECT_TRUE(s.comPorts.devices.empty());
    EXPECT_EQ(s.comPorts.pattern, platform::kDefaultComPortPattern);

    // An existing file is never replaced.
    root.File("settings.ini", "[HARDWARE\\DEVICEMAP\\SERIALCOMM]\nCOM3 = /dev/ttyACM2\n[Unknown]\n");
    ASSERT_TRUE(platform::CreateSettingsFileIfMissing(file, problems));
    const platform::StationSettings mine = platform::ReadStationSettings(file, problems);
    EXPECT_EQ(mine.comPorts.devices.at(3), "/dev/ttyACM2");
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_EQ(problems[0], file.string() + " line 3: unknown section [Unknown]; it is ignored");
}

TEST(ComPortMap, LookupsAndTheTableFixedForTheRestOfTheProcess)
{
    const platform::ComPortTable saved = platform::CurrentComPortTable();
    platform::ComPortTable t;
    t.devices = {{9, "/dev/ttyACM0"}, {2, "/dev/ttyUSB5"}};
    t.pattern = "/dev/ttyS%d";
    ASSERT_TRUE(platform::ReplaceComPortTable(t));
    EXPECT_EQ(platform::ComPortDevicePath(9), "/dev/ttyACM0");
    EXPECT_EQ(platform::ComPortDevicePath(1), "/dev/ttyS0");
    EXPECT_EQ(platform::ConfiguredComPorts(), (std::vector<uint16_t>{2, 9}));

    // In a child process (the table is process-wide): once fixed, no change.
    EXPECT_EXIT(
        {
            platform::FixComPortTable();
            const bool replaced = platform::ReplaceComPortTable(platform::ComPortTable{});
            std::_Exit(!replaced && platform::IsComPortTableFixed() && platform::ComPortDevicePath(9) == "/dev/ttyACM0"
                           ? 0
                           : 1);
        },
        testing::ExitedWithCode(0), "");
    EXPECT_FALSE(platform::IsComPortTableFixed());
    ASSERT_TRUE(platform::ReplaceComPortTable(saved));
}

TEST(ErrorReport, GoesToTheInstalledSink)
{
    std::vector<std::string> seen;
    platform::ErrorSink old = platform::SetErrorSink([&](const std::string& text) { seen.push_back(text); });
    platform::ReportError("one");
    platform::ReportError("two");
    platform::SetErrorSink(std::move(old));
    EXPECT_EQ(seen, (std::vector<std::string>{"one", "two"}));
}

} // namespace
