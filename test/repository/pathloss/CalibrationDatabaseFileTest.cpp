#include "repository/pathloss/CalibrationDatabaseFile.h"

#include "PathLossTestSupport.h"
#include "platform/Process.h"
#include "platform/xml/XmlDocument.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

using namespace pathloss_test;
using platform::xml::XmlError;

CalPath Path(const std::string& name, const std::string& date, int32_t dayLimit, LossTable points)
{
    CalPath p;
    p.name = name;
    p.date = date;
    p.dayLimit = dayLimit;
    p.points = std::move(points);
    return p;
}

CalPath Link(CalPath source, const std::string& srcConfig, int32_t srcPath, int32_t destPath)
{
    source.isLink = true;
    source.srcCalConfig = srcConfig;
    source.srcPathNumber = srcPath;
    source.destPathNumber = destPath;
    return source;
}

// Prints a difference readably when two databases differ.
std::string Dump(const CalConfigurations& configurations)
{
    std::string out;
    for (const auto& [name, config] : configurations) {
        out += "[" + name + "]\n";
        for (const auto& [number, p] : config) {
            out += "  " + std::to_string(number) + " name=" + p.name + " date=" + p.date +
                   " dayLimit=" + std::to_string(p.dayLimit) + (p.isLink ? " link " + p.srcCalConfig + ":" +
                                                                           std::to_string(p.srcPathNumber) + "->" +
                                                                           std::to_string(p.destPathNumber)
                                                                     : std::string()) +
                   " points:";
            for (const auto& [f, l] : p.points)
                out += " " + std::to_string(f) + "=" + std::to_string(l);
            out += "\n";
        }
    }
    return out;
}

CalConfigurations StationFixtureValues()
{
    const CalPath tx = Path("Tx Main", "05/01/25 10:00:00", 30, {{800, 1.0}, {900, 2.0}});
    CalConfigurations expected;
    expected["DEVUD_WCDMA"] = {{4, tx}, {5, Path("Single", "99/99/99", 999, {{1950.5, 0.75}})}};
    expected["Bench"] = {
        {-1, Path("Negative", "99/99/99", 999, {{0.0, 0.0}, {10, 0.5}})},
        {1, Path("First", "", 999, {{700, 3.5}, {750, 9}, {800, -1.25}})},
        {2, Path("Nested", "99/99/99", -7, {{2400, 6}})},
        {3, Path("Empty", "99/99/99", 999, {})},
        {10, Link(tx, "DEVUD_WCDMA", 4, 10)},
    };
    expected["Caf\xE9"] = {{0, Path("\xDC" "ber", "99/99/99", 999, {{1, 2}})}};
    return expected;
}

class CalibrationDatabaseFileTest : public ::testing::Test {
protected:
    TempInstall install;
    CalibrationDatabaseFile file;
};

TEST_F(CalibrationDatabaseFileTest, StationFixtureReadsWithDefaultsInheritanceAndLinks)
{
    const std::string path = install.InstallFixture("caldb_station.xml", "Cal/CalDB_NET.xml");
    CalConfigurations read;
    read["Stale"] = {};  // not kept: the base read starts empty
    ASSERT_EQ(file.Read(path, read, false), CalibrationFileResult::Success);
    EXPECT_EQ(read, StationFixtureValues()) << Dump(read);
}

TEST_F(CalibrationDatabaseFileTest, NamelessConfigsAndLinkOrderFollowTheRules)
{
    const std::string path = install.InstallFixture("caldb_rules.xml", "rules.xml");
    CalConfigurations read;
    EXPECT_EQ(file.Read(path, read, false), CalibrationFileResult::LinkDestinationExists);

    const CalPath a2 = Path("a2", "01/02/24", 999, {{200, 2}});
    CalConfigurations expected;
    expected[""] = {{0, Path("", "99/99/99", 999, {{100, 1}})}};
    expected["A"] = {{2, a2}};  // a1 replaced by the nameless continuation; link to Z:5 dropped
    expected["B"] = {{1, Path("b1", "99/99/99", 999, {{300, 3}})}, {3, Link(a2, "A", 2, 3)}};
    expected["Z"] = {{5, Link(a2, "B", 3, 5)}, {9, Path("z9", "99/99/99", 999, {{900, 9}})}};
    EXPECT_EQ(read, expected) << Dump(read);
}

TEST_F(CalibrationDatabaseFileTest, PathListFileWhenThereIsNoCalConfig)
{
    const std::string path = install.InstallFixture("pathlist.xml", "Cal/pathlist.xml");
    CalConfigurations read;
    ASSERT_EQ(file.Read(path, read, false), CalibrationFileResult::Success);

    CalConfigurations expected;
    // AdditionalLoss 1.5 counts as 1 dB; the second "Cable1" and the nameless
    // path are not read; a Data without Frequency or Value is skipped.
    expected["Cable1"] = {{0, Path("", "2025-03-01", 0, {{800, 1.5}, {900, 1.75}, {1000, 2.0}})}};
    expected["Cable2"] = {{0, Path("", "99/99/99", 0, {{1800, 2.25}})}};
    EXPECT_EQ(read, expected) << Dump(read);

    CalConfigurations direct;
    EXPECT_EQ(file.ReadPathListFile(path, direct), CalibrationFileResult::Success);
    EXPECT_EQ(direct, expected);
}

TEST_F(CalibrationDatabaseFileTest, MissingAndUnreadableFiles)
{
    install.InstallFixture("malformed.xml", "bad.xml");
    std::filesystem::create_directories(install.DriveC("folder.xml"));
    struct Case {
        std::string path;
        bool keepExisting;
        CalibrationFileResult result;
        bool keptOld;
    };
    const Case cases[] = {
        {"C:\\nothing.xml", false, CalibrationFileResult::FileNotFound, true},
        {"C:\\bad.xml", false, CalibrationFileResult::FileUnreadable, false},
        {"C:\\bad.xml", true, CalibrationFileResult::FileUnreadable, true},
        {"C:\\folder.xml", false, CalibrationFileResult::FileUnreadable, false},
        {"C:\\BAD.XML", false, CalibrationFileResult::FileUnreadable, false},  // names resolve case-insensitively
    };
    for (const Case& c : cases) {
        CalConfigurations read;
        read["Old"][1].points[1.0] = 1.0;
        EXPECT_EQ(file.Read(c.path, read, c.keepExisting), c.result) << c.path;
        EXPECT_EQ(read.count("Old") == 1, c.keptOld) << c.path;
    }
    CalConfigurations read;
    EXPECT_EQ(file.ReadPathListFile("C:\\bad.xml", read), CalibrationFileResult::FileUnreadable);
}

TEST_F(CalibrationDatabaseFileTest, SupplementalReadReplacesOrExtendsBaseConfigurations)
{
    const std::string base = install.InstallFixture("caldb_station.xml", "base.xml");
    const std::string supplemental = install.InstallFixture("supplemental.xml", "supp.xml");
    CalConfigurations read;
    ASSERT_EQ(file.Read(base, read, false), CalibrationFileResult::Success);
    ASSERT_EQ(file.Read(supplemental, read, true), CalibrationFileResult::Success);
    EXPECT_EQ(read.at("Bench"), (CalConfig{{1, Path("SuppBench", "99/99/99", 999, {{700, 10}})}}));
    EXPECT_EQ(read.at("DEVUD_WCDMA"), StationFixtureValues().at("DEVUD_WCDMA"));
    EXPECT_EQ(read.at("SUPPLEMENTAL").size(), 3u);

    // A supplemental path list adds path 0 to a base configuration that has
    // none, and keeps a path 0 that is there.
    const std::string list = install.WriteFile(
        "list.xml",
        "<L><Path><PathName>DEVUD_WCDMA</PathName><DataList><Data><Frequency>1</Frequency><Value>2</Value></Data>"
        "</DataList></Path><Path><PathName>Caf\xC3\xA9</PathName><DataList><Data><Frequency>5</Frequency>"
        "<Value>5</Value></Data></DataList></Path></L>");
    ASSERT_EQ(file.Read(list, read, true), CalibrationFileResult::Success);
    EXPECT_EQ(read.at("DEVUD_WCDMA").at(0), Path("", "99/99/99", 0, {{1, 2}}));
    EXPECT_EQ(read.at("DEVUD_WCDMA").count(4), 1u);
    EXPECT_EQ(read.at("Caf\xE9"), StationFixtureValues().at("Caf\xE9"));
}

TEST_F(CalibrationDatabaseFileTest, PathWithoutDataListStopsWithAnXmlErrorKeepingWhatWasRead)
{
    const std::string list = install.WriteFile(
        "list.xml", "<L><Path><PathName>One</PathName><DataList><Data><Frequency>1</Frequency><Value>2</Value>"
                    "</Data></DataList></Path><Path><PathName>Two</PathName></Path>"
                    "<Path><PathName>Three</PathName><DataList/></Path></L>");
    CalConfigurations read;
    EXPECT_THROW(file.Read(list, read, false), XmlError);
    EXPECT_EQ(read.count("One"), 1u);
    EXPECT_EQ(read.count("Three"), 0u);
}

TEST_F(CalibrationDatabaseFileTest, NonFiniteNumbersAreSkippedWithAReport)
{
    StreamCapture capture;
    const std::string path = install.InstallFixture("nonfinite.xml", "nonfinite.xml");
    CalConfigurations read;
    ASSERT_EQ(file.Read(path, read, false), CalibrationFileResult::Success);
    EXPECT_EQ(read.at("N").at(1).points, (LossTable{{100, 1}, {500, 5}, {600, 0.0}, {700, -4e-320}}));
    ASSERT_EQ(capture.errors.size(), 3u);
    EXPECT_NE(capture.errors[0].find("Calibration point skipped in C:\\nonfinite.xml"), std::string::npos)
        << capture.errors[0];
    EXPECT_NE(capture.errors[0].find("configuration \"N\", path 1"), std::string::npos) << capture.errors[0];

    const std::string list = install.WriteFile(
        "list.xml", "<L><Path><PathName>P</PathName><DataList><Data><Frequency>nan</Frequency><Value>2</Value>"
                    "</Data><Data><Frequency>7</Frequency><Value>-inf</Value></Data><Data><Frequency>8</Frequency>"
                    "<Value>1</Value></Data></DataList></Path></L>");
    ASSERT_EQ(file.Read(list, read, false), CalibrationFileResult::Success);
    EXPECT_EQ(read.at("P").at(0).points, (LossTable{{8, 1}}));
    EXPECT_EQ(capture.errors.size(), 5u);
}

TEST_F(CalibrationDatabaseFileTest, WrittenFilePassesXmllintAndReadsBackTheSameValues)
{
    CalConfigurations data = StationFixtureValues();
    // Values that six significant digits would merge or round.
    data["Precise"][7] = Path("p", "12/31/99 23:59:59", 5,
                              {{2412.341, 0.1234567}, {2412.349, 1.0 / 3.0}, {1e-7, -2.5e-12}, {6e9, 1e300}});
    const std::string path = TempInstall::WinPath("Cal/written.xml");
    std::filesystem::create_directories(install.DriveC("Cal"));
    ASSERT_EQ(file.Write(path, data), CalibrationFileResult::Success);

    const std::filesystem::path onDisk = install.DriveC("Cal/written.xml");
    platform::ProcessOptions options;
    options.captureOutput = true;
    const platform::ProcessResult lint = platform::RunProcess({"xmllint", "--noout", onDisk.string()}, 30000, options);
    ASSERT_TRUE(lint.started) << lint.error;
    EXPECT_EQ(lint.exitCode, 0) << lint.output;

    const std::string text = ReadFile(onDisk);
    EXPECT_EQ(text.rfind("<CalibrationData><CalConfig name=\"Bench\">", 0), 0u) << text.substr(0, 80);
    EXPECT_NE(text.find("<CalPath number=\"-1\" name=\"Negative\" date=\"99/99/99\" dayLimit=\"999\">"
                        "<CalPoint freq=\"0\" loss=\"0\"/>"),
              std::string::npos);
    EXPECT_NE(text.find("<CalPathLink srcCalConfig=\"DEVUD_WCDMA\" srcPathNumber=\"4\" destPathNumber=\"10\"/>"),
              std::string::npos);
    EXPECT_NE(text.find("freq=\"2412.341\""), std::string::npos);
    EXPECT_NE(text.find("freq=\"2412.349\""), std::string::npos);

    CalConfigurations back;
    ASSERT_EQ(file.Read(path, back, false), CalibrationFileResult::Success);
    EXPECT_EQ(back, data) << Dump(back);
}

TEST_F(CalibrationDatabaseFileTest, LinkIsWrittenAsALinkAndResolvedFromTheSourceWhenReadBack)
{
    CalConfigurations data;
    data["A"][1] = Path("src", "d", 1, {{100, 1}});
    CalPath link;  // as made by AddPathLink: no table yet
    link.isLink = true;
    link.srcCalConfig = "A";
    link.srcPathNumber = 1;
    link.destPathNumber = 2;
    data["B"][2] = link;
    // A link whose source is a link of a configuration with a later name is
    // dropped on reading back.
    link.srcCalConfig = "C";
    link.srcPathNumber = 4;
    link.destPathNumber = 3;
    data["B"][3] = link;
    link.srcCalConfig = "A";
    link.srcPathNumber = 1;
    link.destPathNumber = 4;
    data["C"][4] = link;

    const std::string path = TempInstall::WinPath("links.xml");
    ASSERT_EQ(file.Write(path, data), CalibrationFileResult::Success);
    CalConfigurations back;
    ASSERT_EQ(file.Read(path, back, false), CalibrationFileResult::Success);
    EXPECT_EQ(back.at("B"), (CalConfig{{2, Link(data["A"][1], "A", 1, 2)}}));
    EXPECT_EQ(back.at("C"), (CalConfig{{4, Link(data["A"][1], "A", 1, 4)}}));
}

TEST_F(CalibrationDatabaseFileTest, FailedWriteLeavesTheOldFileAndNoTemporaryFile)
{
    const std::string path = install.InstallFixture("caldb_station.xml", "Cal/CalDB_NET.xml");
    const std::string before = ReadFile(install.DriveC("Cal/CalDB_NET.xml"));

    CalConfigurations bad;
    bad["Bad\x01Name"][1].points[1.0] = 1.0;  // not allowed in XML
    EXPECT_THROW(file.Write(path, bad), XmlError);
    EXPECT_EQ(ReadFile(install.DriveC("Cal/CalDB_NET.xml")), before);

    std::filesystem::create_directories(install.DriveC("Cal/IsAFolder.xml"));
    EXPECT_THROW(file.Write(TempInstall::WinPath("Cal/IsAFolder.xml"), StationFixtureValues()), XmlError);
    EXPECT_THROW(file.Write(TempInstall::WinPath("NoSuchFolder/x.xml"), StationFixtureValues()), XmlError);

    // A successful write replaces the file.
    ASSERT_EQ(file.Write(path, CalConfigurations{{"Only", {}}}), CalibrationFileResult::Success);
    EXPECT_EQ(ReadFile(install.DriveC("Cal/CalDB_NET.xml")), "<CalibrationData><CalConfig name=\"Only\"/></CalibrationData>\n");

    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(install.DriveC("Cal")))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"CalDB_NET.xml", "IsAFolder.xml"}));
}

TEST(CalibrationDatabaseFileResultText, EveryResultHasItsText)
{
    const std::pair<int, const char*> cases[] = {
        {0, "Success"},
        {1, "The XML file provided could not be found."},
        {2, "The XML file provided could not incorrectly formatted and cannot be read."},
        {3, "Calibration path link destination already exists"},
        {4, "An unspecified error was encountered"},
        {-1, "An unspecified error was encountered"},
    };
    for (const auto& [value, text] : cases)
        EXPECT_EQ(CalibrationDatabaseFile::ResultText(static_cast<CalibrationFileResult>(value)), text) << value;
}

} // namespace
