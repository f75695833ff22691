#include "repository/pathloss/CalibrationManager.h"

#include "PathLossTestSupport.h"
#include "platform/Process.h"
#include "repository/pathloss/RfNetLoss.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <regex>

namespace {

using namespace pathloss_test;

class CalibrationManagerTest : public ::testing::Test {
protected:
    // The station fixture as the base database at C:\Cal\CalDB_NET.xml.
    std::string OpenStation(CalibrationManager& m)
    {
        const std::string path = install.InstallFixture("caldb_station.xml", "Cal/CalDB_NET.xml");
        m.Open(path);
        return path;
    }
    CalConfigurations ReadBack(const std::string& path)
    {
        CalConfigurations read;
        EXPECT_EQ(CalibrationDatabaseFile().Read(path, read, false), CalibrationFileResult::Success);
        return read;
    }
    CalConfigurations StationValues()
    {
        const std::string path = install.InstallFixture("caldb_station.xml", "Cal/reference.xml");
        return ReadBack(path);
    }

    TempInstall install;
};

TEST_F(CalibrationManagerTest, ChecksComeFirstInTheirOrder)
{
    struct Case {
        const char* what;
        std::function<void(CalibrationManager&)> prepare;
        std::function<void(CalibrationManager&)> call;
        const char* name;
        const char* description;
    };
    const auto none = [](CalibrationManager&) {};
    const auto lossOnly = [](CalibrationManager& m) { m.SetLoss(800, 1, 1, "X"); };
    const auto supplementalSet = [](CalibrationManager& m) { m.SetSupplementalPath("C:\\supp.xml"); };
    LossTable result;
    const Case cases[] = {
        {"GetLoss, nothing open", none, [](CalibrationManager& m) { m.GetLoss(1, 800); },
         "GENERAL_CALIBRATION_DB_NOT_OPEN", "You must open the Calibration DB prior to reading"},
        {"GetLoss, nothing open nor selected",
         [](CalibrationManager& m) { m.SetConfiguration("X"); }, [](CalibrationManager& m) { m.GetLoss(1, 800); },
         "GENERAL_CALIBRATION_DB_NOT_OPEN", "You must open the Calibration DB prior to reading"},
        {"GetLoss, none selected", lossOnly, [](CalibrationManager& m) { m.GetLoss(1, 800); }, "GENERAL_EXCEPTION",
         "You must set a calibration configuration prior to reading"},
        {"GetPathName, nothing open", none, [](CalibrationManager& m) { m.GetPathName(1); }, "GENERAL_EXCEPTION",
         "You must open the Calibration DB prior to reading"},
        {"GetPathName, none selected", lossOnly, [](CalibrationManager& m) { m.GetPathName(1); },
         "GENERAL_EXCEPTION", "You must set a calibration configuration prior to reading"},
        {"AddPath", none, [](CalibrationManager& m) { m.AddPath(1, "n", 1); }, "GENERAL_EXCEPTION",
         "You must set a calibration configuration prior to reading"},
        {"AddPathLink", none, [](CalibrationManager& m) { m.AddPathLink("X", 1, 2); }, "GENERAL_EXCEPTION",
         "You must set a calibration configuration prior to reading"},
        {"SetPoint", none, [](CalibrationManager& m) { m.SetPoint(1, 800, 1); }, "GENERAL_EXCEPTION",
         "You must set a calibration configuration prior to writing"},
        {"GetSupplementalLoss", supplementalSet, [](CalibrationManager& m) { m.GetSupplementalLoss(1, 800); },
         "GENERAL_SUPPLEMENTAL_LOSS_DB_NOT_OPEN", "You must open the supplemental loss DB prior to reading"},
        {"GetSupplementalLossTable", supplementalSet,
         [&](CalibrationManager& m) { m.GetSupplementalLossTable(1, result, {{800, 0}}); },
         "GENERAL_SUPPLEMENTAL_LOSS_DB_NOT_OPEN", "You must open the supplemental loss DB prior to reading"},
        {"GetPathName, missing configuration",
         [](CalibrationManager& m) {
             m.SetLoss(800, 1, 1, "X");
             m.SetConfiguration("Y");
         },
         [](CalibrationManager& m) { m.GetPathName(1); }, "GENERAL_EXCEPTION", ""},
        {"GetPathName, missing path",
         [](CalibrationManager& m) {
             m.SetLoss(800, 1, 1, "X");
             m.SetConfiguration("X");
         },
         [](CalibrationManager& m) { m.GetPathName(2); }, "GENERAL_EXCEPTION", ""},
    };
    for (const Case& c : cases) {
        CalibrationManager m;
        c.prepare(m);
        const CApplicationException e = Thrown([&] { c.call(m); });
        EXPECT_EQ(e.GetName(), c.name) << c.what;
        EXPECT_EQ(e.GetMessageText(), c.description) << c.what;
        EXPECT_EQ(e.GetContext(), "") << c.what;
        EXPECT_EQ(m.GetConfigurations().count("Y"), 0u) << c.what << ": nothing is created";
    }

    // Without a supplemental path, supplemental reads answer nothing.
    CalibrationManager m;
    EXPECT_EQ(m.GetSupplementalLoss(1, 800), 0.0);
    LossTable untouched{{1, 1}};
    m.GetSupplementalLossTable(1, untouched, {{800, 0}});
    EXPECT_EQ(untouched, (LossTable{{1, 1}}));
}

TEST_F(CalibrationManagerTest, LossIsInterpolatedInDbOverMhzAndClampedAtTheEnds)
{
    CalibrationManager m;
    OpenStation(m);
    m.SetConfiguration("DEVUD_WCDMA");  // path 4: 800 MHz 1.0 dB, 900 MHz 2.0 dB; path 5: one point
    struct Case {
        int32_t path;
        double freq;
        bool offset;
        double loss;
    };
    const Case cases[] = {
        {4, 850, false, 1.5}, {4, 800, false, 1.0}, {4, 900, false, 2.0}, {4, 700, false, 1.0},
        {4, 1000, false, 2.0}, {4, 825, false, 1.25}, {4, 850, true, 2.0}, {4, 700, true, 1.5},
        {5, 1, false, 0.75}, {5, 1950.5, false, 0.75}, {5, 6000, false, 0.75}, {5, 6000, true, 1.25},
    };
    for (const Case& c : cases) {
        m.SetLossOffset(c.offset, 0.5);
        EXPECT_DOUBLE_EQ(m.GetLoss(c.path, c.freq), c.loss) << c.path << " @ " << c.freq << " offset " << c.offset;
    }
    // The offset stays out of the tables.
    m.SetLossOffset(true, 0.5);
    LossTable table;
    m.GetLossTable(4, table);
    EXPECT_EQ(table, (LossTable{{800, 1.0}, {900, 2.0}}));
    EXPECT_EQ(m.GetPathName(4), "Tx Main");
}

TEST_F(CalibrationManagerTest, MissingConfigurationFallsBackWithExactWarnings)
{
    StreamCapture capture;
    CalibrationManager m;
    OpenStation(m);  // holds DEVUD_WCDMA
    RfNetLoss::LoadSingleRfNetLoss(700, 7.0, &m);
    RfNetLoss::LoadSingleRfNetLoss(800, 8.0, &m);
    m.SetConfiguration("A");

    // The table falls back the other way round, without a message.
    LossTable table;
    m.GetLossTable(4, table);
    EXPECT_EQ(table, (LossTable{{700, 7.0}, {800, 8.0}}));  // VIRTUAL_CONFIG has no path 4: path -1
    EXPECT_TRUE(capture.errors.empty());

    EXPECT_DOUBLE_EQ(m.GetLoss(4, 850), 1.5);
    ASSERT_EQ(capture.errors.size(), 1u);
    EXPECT_EQ(capture.errors[0],
              "WARNING: Can't find \"A\" from Cal_DB_NET file .Taking \"DEVUD_WCDMA\" pathloss for calibration .\n");
    EXPECT_EQ(m.GetConfiguration(), "DEVUD_WCDMA");
    EXPECT_DOUBLE_EQ(m.GetLoss(4, 900), 2.0);
    EXPECT_EQ(capture.errors.size(), 1u) << "the fall-back stays without a message";
    m.GetLossTable(4, table);
    EXPECT_EQ(table, (LossTable{{800, 1.0}, {900, 2.0}}));
}

TEST_F(CalibrationManagerTest, ClientLossesAloneServeTheVirtualConfiguration)
{
    StreamCapture capture;
    CalibrationManager m;
    RfNetLoss::LoadSingleRfNetLoss(800, 1.0, &m);
    RfNetLoss::LoadSingleRfNetLoss(900, 2.0, &m);
    RfNetLoss::LoadMultipleRfNetLoss(2, 1800, 3.0, &m);
    m.SetConfiguration("NoSuchConfig");

    EXPECT_DOUBLE_EQ(m.GetLoss(-1, 850), 1.5);
    ASSERT_EQ(capture.errors.size(), 1u);
    EXPECT_EQ(capture.errors[0], "WARNING: Can't find \"NoSuchConfig\" from Cal_DB_NET file.Can't find "
                                 "\"DEVUD_WCDMA\" from Cal_DB_NET file.Taking \"VIRTUAL_CONFIG\" pathloss for "
                                 "calibration.\n");
    EXPECT_EQ(m.GetConfiguration(), "VIRTUAL_CONFIG");
    EXPECT_DOUBLE_EQ(m.GetLoss(2, 1), 3.0);

    const CApplicationException e = Thrown([&] { m.GetLoss(3, 850); });
    EXPECT_EQ(e.GetName(), "GENERAL_UNKNOWN_CALIBRATION_PATH");
    EXPECT_EQ(e.GetMessageText(), "Bad path number \"3\" for given calibration configuration \"VIRTUAL_CONFIG\"");

    // The selected configuration now exists: no path -1 substitute for tables.
    LossTable table;
    m.GetLossTable(3, table);
    EXPECT_TRUE(table.empty());

    // Back to a missing configuration: the table falls back to path -1.
    m.SetConfiguration("Other");
    m.GetLossTable(3, table);
    EXPECT_EQ(table, (LossTable{{800, 1.0}, {900, 2.0}}));
}

TEST_F(CalibrationManagerTest, PathErrorsAndTheEmptyPath)
{
    CalibrationManager m;
    OpenStation(m);
    m.SetConfiguration("Bench");  // has path -1 but no path 7; path 3 has no points

    CApplicationException e = Thrown([&] { m.GetLoss(7, 850); });
    EXPECT_EQ(e.GetName(), "GENERAL_UNKNOWN_CALIBRATION_PATH");
    EXPECT_EQ(e.GetMessageText(), "Bad path number \"7\" for given calibration configuration \"Bench\"");
    LossTable table{{1, 1}};
    m.GetLossTable(7, table);
    EXPECT_TRUE(table.empty()) << "path -1 is used only in a fall-back configuration";

    e = Thrown([&] { m.GetLoss(3, 850); });
    EXPECT_EQ(e.GetName(), "GENERAL_UNKNOWN_CALIBRATION_PATH");
    EXPECT_EQ(e.GetMessageText(), "Calibration path \"3\" of calibration configuration \"Bench\" has no loss points");

    // A link made in memory has no points until saved and read again.
    m.AddPathLink("DEVUD_WCDMA", 4, 20);
    EXPECT_EQ(Thrown([&] { m.GetLoss(20, 850); }).GetName(), "GENERAL_UNKNOWN_CALIBRATION_PATH");
}

TEST_F(CalibrationManagerTest, NoConfigurationAtAllNamesTheDatabaseFile)
{
    CalibrationManager m;
    const std::string path = OpenStation(m);
    RfNetLoss::LoadSingleRfNetLoss(800, 1.0, &m);
    RfNetLoss::ClearRfNetLoss(&m);  // removes the base configurations too
    EXPECT_TRUE(m.IsEmpty());
    EXPECT_TRUE(m.IsDatabaseOpen());
    m.SetConfiguration("DEVUD_WCDMA");
    const CApplicationException e = Thrown([&] { m.GetLoss(4, 850); });
    EXPECT_EQ(e.GetName(), "GENERAL_EXCEPTION");
    EXPECT_EQ(e.GetMessageText(), "Invalid calibration configuration supplied \"DEVUD_WCDMA\". Ensure this "
                                  "configuration exists in the calibration database file: " +
                                      path);
}

TEST_F(CalibrationManagerTest, SupplementalLossesByAntennaPort)
{
    StreamCapture capture;
    CalibrationManager m;
    OpenStation(m);
    EXPECT_FALSE(m.IsSupplementalPathSet());
    m.SetSupplementalPath(install.InstallFixture("supplemental.xml", "Cal/supp.xml"));
    EXPECT_TRUE(m.IsSupplementalPathSet());
    m.OpenSupplemental();
    m.SetLossOffset(true, 0.5);

    EXPECT_DOUBLE_EQ(m.GetSupplementalLoss(1, 850), 1.0);
    EXPECT_DOUBLE_EQ(m.GetSupplementalLoss(1, 100), 0.5);
    EXPECT_DOUBLE_EQ(m.GetSupplementalLoss(2, 100), 0.25);
    EXPECT_TRUE(capture.errors.empty());
    for (int32_t port : {0, 3, 9}) {  // ports count from 1; port 3 has no points
        EXPECT_EQ(m.GetSupplementalLoss(port, 850), 0.0) << port;
        ASSERT_FALSE(capture.errors.empty());
        EXPECT_EQ(capture.errors.back(), "Supplemental loss table for requested antenna port number \"" +
                                             std::to_string(port) + "\" not found in SUPPLEMENTAL configuration.\n");
    }
    EXPECT_EQ(capture.errors.size(), 3u);

    LossTable result{{1, 1}};
    m.GetSupplementalLossTable(1, result, {{700, 9}, {850, 9}, {1000, 9}});
    EXPECT_EQ(result, (LossTable{{700, 0.5}, {850, 1.0}, {1000, 1.5}}));
    m.GetSupplementalLossTable(9, result, {{700, 9}});
    EXPECT_TRUE(result.empty());
    EXPECT_EQ(capture.errors.back(), "Supplemental loss table for requested antenna port number \"9\" not found in "
                                     "SUPPLEMENTAL configuration. Only base cal offsets will be loaded.\n");

    LossTable table{{800, 1}, {900, 2}};
    m.AddSupplementalLosses(table, {{900, 0.5}, {950, 0.25}});
    EXPECT_EQ(table, (LossTable{{800, 1}, {900, 2.5}, {950, 0.25}}));
    m.AddSupplementalLosses(table, {});
    EXPECT_EQ(table.size(), 3u);
    LossTable empty;
    m.AddSupplementalLosses(empty, {{1, 1}});
    EXPECT_TRUE(empty.empty());

    // The supplemental file is read once, also after a new path.
    m.SetSupplementalPath(install.InstallFixture("caldb_rules.xml", "Cal/other.xml"));
    m.OpenSupplemental();
    EXPECT_EQ(m.GetConfigurations().count("Z"), 0u);
    // Its "Bench" replaced the base one in use.
    m.SetConfiguration("Bench");
    EXPECT_EQ(m.GetPathName(1), "SuppBench");
}

TEST_F(CalibrationManagerTest, SupplementalFileWithoutItsConfigurationOrPath)
{
    StreamCapture capture;
    {
        CalibrationManager m;
        m.SetSupplementalPath(install.InstallFixture("caldb_rules.xml", "Cal/rules.xml"));
        const CApplicationException e = Thrown([&] { m.OpenSupplemental(); });
        EXPECT_EQ(e.GetMessageText(), "Calibration path link destination already exists");
        EXPECT_FALSE(m.IsSupplementalOpen());
        EXPECT_EQ(m.GetConfigurations().count("B"), 1u) << "everything else was read";
    }
    {
        CalibrationManager m;
        m.SetSupplementalPath(install.InstallFixture("pathlist.xml", "Cal/list.xml"));
        m.OpenSupplemental();
        LossTable result{{1, 1}};
        m.GetSupplementalLossTable(1, result, {{700, 9}});
        EXPECT_TRUE(result.empty());
        EXPECT_TRUE(capture.errors.empty()) << "no SUPPLEMENTAL configuration: no message";
    }
    {
        CalibrationManager m;
        m.SetSupplementalPath("C:\\Cal\\missing.xml");
        const CApplicationException e = Thrown([&] { m.OpenSupplemental(); });
        EXPECT_EQ(e.GetName(), "GENERAL_EXCEPTION");
        EXPECT_EQ(e.GetMessageText(), "The XML file provided could not be found.");
        std::string file;
        int32_t line = 0;
        e.GetSourceLocation(file, line);
        EXPECT_NE(line, -1) << "failures of the files carry their source location";
    }
}

TEST_F(CalibrationManagerTest, EditingOperations)
{
    CalibrationManager m;
    OpenStation(m);
    EXPECT_FALSE(m.HasConfiguration("Bench")) << "false while none is selected";
    m.SetConfiguration("New");
    EXPECT_TRUE(m.HasConfiguration("Bench"));
    EXPECT_FALSE(m.HasConfiguration("New"));
    EXPECT_FALSE(m.IsModified());

    m.SetPoint(3, 1000, 4.5);  // creates configuration and path
    EXPECT_TRUE(m.IsModified());
    const CalPath& created = m.GetConfigurations().at("New").at(3);
    EXPECT_EQ(created.name, "UNKNOWN");
    EXPECT_EQ(created.dayLimit, 999);
    EXPECT_TRUE(std::regex_match(created.date, std::regex(R"(\d\d/\d\d/\d\d \d\d:\d\d:\d\d)"))) << created.date;
    m.SetPoint(3, 1000, 5.5);
    EXPECT_EQ(created.points, (LossTable{{1000, 5.5}}));

    m.AddPath(3, "Replaced", 12);  // drops the losses
    EXPECT_EQ(m.GetPathName(3), "Replaced");
    EXPECT_TRUE(m.GetConfigurations().at("New").at(3).points.empty());
    EXPECT_EQ(m.GetConfigurations().at("New").at(3).dayLimit, 12);

    m.AddPathLink("DEVUD_WCDMA", 4, 3);
    const CalPath& link = m.GetConfigurations().at("New").at(3);
    EXPECT_TRUE(link.isLink);
    EXPECT_EQ(link.srcCalConfig, "DEVUD_WCDMA");
    EXPECT_EQ(link.srcPathNumber, 4);
    EXPECT_EQ(link.destPathNumber, 3);
    EXPECT_EQ(link.dayLimit, 0);
    EXPECT_TRUE(link.points.empty());

    CalibrationManager fresh;
    EXPECT_TRUE(fresh.IsEmpty());
    fresh.AddConfiguration("X");
    EXPECT_TRUE(fresh.IsModified());
    EXPECT_FALSE(fresh.IsEmpty());
    CalibrationManager other;
    other.SetLoss(1, 1, 1, "X");
    other.AddConfiguration("X");
    EXPECT_FALSE(other.IsModified()) << "an existing configuration is not added";
    EXPECT_EQ(other.GetConfigurations().at("X").size(), 1u);
    fresh.Clear(false);
    other.Clear(false);
}

TEST_F(CalibrationManagerTest, NonFiniteNumbersAreRefused)
{
    CalibrationManager m;
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    EXPECT_EQ(Thrown([&] { m.SetLoss(nan, 1, -1, "VIRTUAL_CONFIG"); }).GetName(),
              "GENERAL_INVALID_CALIBRATION_FREQUENCY");
    EXPECT_EQ(Thrown([&] { m.SetLoss(800, inf, -1, "VIRTUAL_CONFIG"); }).GetName(), "GENERAL_EXCEPTION");
    EXPECT_TRUE(m.IsEmpty());
    EXPECT_FALSE(m.IsDatabaseOpen());
    m.SetLoss(800, 1, -1, "VIRTUAL_CONFIG");
    m.SetConfiguration("VIRTUAL_CONFIG");
    EXPECT_EQ(Thrown([&] { m.GetLoss(-1, nan); }).GetName(), "GENERAL_INVALID_CALIBRATION_FREQUENCY");
    EXPECT_EQ(Thrown([&] { m.SetPoint(-1, -inf, 1); }).GetName(), "GENERAL_INVALID_CALIBRATION_FREQUENCY");
    EXPECT_EQ(m.GetConfigurations().at("VIRTUAL_CONFIG").at(-1).points.size(), 1u);
}

// --- saving ------------------------------------------------------------------

TEST_F(CalibrationManagerTest, SaveWritesOnlyTheBaseFileAndTheUsersEdits)
{
    CalibrationManager m;
    const std::string path = OpenStation(m);
    m.SetSupplementalPath(install.InstallFixture("supplemental.xml", "Cal/supp.xml"));
    m.OpenSupplemental();
    RfNetLoss::LoadSingleRfNetLoss(800, 1.0, &m);
    const std::string baseConfig = "DEVUD_WCDMA";  // a client loss in a base configuration
    RfNetLoss::LoadMultipleConfigRfNetLoss(&baseConfig, 4, 850, 9.0, &m);
    const std::string before = ReadFile(install.DriveC("Cal/CalDB_NET.xml"));
    m.Save();
    EXPECT_EQ(ReadFile(install.DriveC("Cal/CalDB_NET.xml")), before) << "client losses alone are not saved";

    m.SetConfiguration("Bench");
    m.SetPoint(1, 725, 5.0);  // the Bench in use is the supplemental one; the base one gets the point too
    m.Save();
    EXPECT_FALSE(m.IsModified());

    CalConfigurations expected = StationValues();
    expected["Bench"][1].points[725] = 5.0;
    EXPECT_EQ(ReadBack(path), expected);

    platform::ProcessOptions options;
    options.captureOutput = true;
    const auto lint =
        platform::RunProcess({"xmllint", "--noout", install.DriveC("Cal/CalDB_NET.xml").string()}, 30000, options);
    EXPECT_EQ(lint.exitCode, 0) << lint.output;
}

TEST_F(CalibrationManagerTest, MissingBaseFileIsCreatedByTheFirstSave)
{
    {
        CalibrationManager m;
        const CApplicationException e = Thrown([&] { m.Open("C:\\Cal\\New\\CalDB_NET.xml"); });
        EXPECT_EQ(e.GetMessageText(), "The XML file provided could not be found.");
        EXPECT_FALSE(m.IsDatabaseOpen());
        EXPECT_EQ(m.GetDatabasePath(), "C:\\Cal\\New\\CalDB_NET.xml");
        std::filesystem::create_directories(install.DriveC("Cal/New"));
        RfNetLoss::LoadSingleRfNetLoss(800, 1.0, &m);
        m.SetConfiguration("Station");
        m.SetPoint(2, 1950.123456789, 0.987654321);
    }  // the destructor saves pending edits
    CalConfigurations read = ReadBack("C:\\Cal\\New\\CalDB_NET.xml");
    ASSERT_EQ(read.size(), 1u);
    EXPECT_EQ(read.at("Station").at(2).points, (LossTable{{1950.123456789, 0.987654321}}));
}

TEST_F(CalibrationManagerTest, BaseFileReadInPartIsNeverOverwritten)
{
    struct Case {
        const char* fixture;
        const char* openError;
    };
    const Case cases[] = {
        {"malformed.xml", "The XML file provided could not incorrectly formatted and cannot be read."},
        {"caldb_rules.xml", "Calibration path link destination already exists"},
    };
    for (const Case& c : cases) {
        StreamCapture capture;
        const std::string path = install.InstallFixture(c.fixture, "Cal/CalDB_NET.xml");
        const std::string before = ReadFile(install.DriveC("Cal/CalDB_NET.xml"));
        {
            CalibrationManager m;
            EXPECT_EQ(Thrown([&] { m.Open(path); }).GetMessageText(), c.openError) << c.fixture;
            EXPECT_FALSE(m.IsDatabaseOpen());
            m.SetConfiguration("B");
            m.SetPoint(1, 1, 1);
            const CApplicationException e = Thrown([&] { m.Save(); });
            EXPECT_EQ(e.GetName(), "GENERAL_EXCEPTION");
            EXPECT_EQ(e.GetMessageText(), "The calibration database file " + path +
                                              " could not be read completely; it is not overwritten with the edits.");
            EXPECT_TRUE(m.IsModified());
            // Clearing goes on after the refused save, which is reported:
            // the client's losses do not stay in force.
            const size_t errorsBefore = capture.errors.size();
            RfNetLoss::LoadSingleRfNetLoss(800, 1.5, &m);
            EXPECT_NO_THROW(RfNetLoss::ClearRfNetLoss(&m));
            EXPECT_TRUE(m.IsEmpty());
            EXPECT_FALSE(m.IsModified());
            ASSERT_EQ(capture.errors.size(), errorsBefore + 1);
            EXPECT_EQ(capture.errors.back(), "The calibration database could not be saved: " + e.GetMessageText() + "\n");
            RfNetLoss::LoadSingleRfNetLoss(900, 2.5, &m);
            EXPECT_NO_THROW(RfNetLoss::ClearRfNetLoss(&m));
            EXPECT_TRUE(m.IsEmpty());
            EXPECT_EQ(capture.errors.size(), errorsBefore + 1) << "nothing pending: nothing to report";
        }
        EXPECT_EQ(ReadFile(install.DriveC("Cal/CalDB_NET.xml")), before) << c.fixture;
    }

    // The destructor's save is refused as well, and reported.
    {
        StreamCapture capture;
        const std::string path = install.InstallFixture("malformed.xml", "Cal/CalDB_NET.xml");
        const std::string before = ReadFile(install.DriveC("Cal/CalDB_NET.xml"));
        {
            CalibrationManager m;
            EXPECT_THROW(m.Open(path), CApplicationException);
            m.SetConfiguration("B");
            m.SetPoint(1, 1, 1);
        }
        EXPECT_EQ(ReadFile(install.DriveC("Cal/CalDB_NET.xml")), before);
        ASSERT_EQ(capture.errors.size(), 1u);
        EXPECT_EQ(capture.errors.back().rfind("The calibration database could not be saved: ", 0), 0u);
    }

    // A later successful Open allows saving again.
    CalibrationManager m;
    EXPECT_THROW(m.Open(install.InstallFixture("malformed.xml", "Cal/bad.xml")), CApplicationException);
    const std::string good = install.InstallFixture("caldb_station.xml", "Cal/good.xml");
    m.Open(good);
    m.SetConfiguration("Bench");
    m.AddPath(8, "Eight", 1);
    m.Save();
    EXPECT_EQ(ReadBack(good).at("Bench").count(8), 1u);
}

TEST_F(CalibrationManagerTest, SaveNeedsEditsAndADatabasePath)
{
    CalibrationManager m;
    m.SetConfiguration("X");
    m.SetPoint(1, 1, 1);
    m.Save();  // no database path: nothing to write
    EXPECT_TRUE(m.IsModified());

    const std::string path = OpenStation(m);
    std::filesystem::remove(install.DriveC("Cal/CalDB_NET.xml"));
    m.Clear(false);  // no save
    EXPECT_FALSE(std::filesystem::exists(install.DriveC("Cal/CalDB_NET.xml")));
    m.SetConfiguration("X");
    m.AddConfiguration("Y");
    m.Clear(true);
    EXPECT_TRUE(m.IsEmpty());
    EXPECT_EQ(ReadBack(path), (CalConfigurations{{"Y", {}}}));
}

} // namespace
