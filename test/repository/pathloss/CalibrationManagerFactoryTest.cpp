#include "repository/pathloss/CCalibrationManagerFactory.h"

#include "PathLossTestSupport.h"
#include "platform/Process.h"
#include "repository/CGlobalRepositoryV1_0.h"
#include "repository/pathloss/CalibrationManager.h"
#include "repository/pathloss/RfNetLoss.h"

#include <gtest/gtest.h>

namespace {

using namespace pathloss_test;

// A path as SetLoss makes it: only points.
CalPath Points(LossTable points)
{
    CalPath p;
    p.points = std::move(points);
    return p;
}

class CalibrationManagerFactoryTest : public ::testing::Test {
protected:
    CalibrationManager& Opened(CCalibrationManagerFactory& factory)
    {
        return dynamic_cast<CalibrationManager&>(*factory.GetManager());
    }

    TempInstall install;
    CGlobalRepositoryV1_0 repository;
};

TEST_F(CalibrationManagerFactoryTest, ConfiguredFileIsFoundAndOpenedOnce)
{
    StreamCapture capture;
    const std::string path = install.InstallFixture("caldb_station.xml", "Cal/CalDB_NET.xml");
    repository.SetString("CalibrationManagerDBPath", path, 3);
    CCalibrationManagerFactory factory(&repository);

    CalibrationManager& manager = Opened(factory);
    EXPECT_EQ(capture.debug, (std::vector<std::string>{"Found calibration database file.\nC:\\Cal\\CalDB_NET.xml\n"}));
    EXPECT_TRUE(manager.IsDatabaseOpen());
    manager.SetConfiguration("DEVUD_WCDMA");
    EXPECT_DOUBLE_EQ(manager.GetLoss(4, 850), 1.5);

    // Later calls open nothing.
    std::filesystem::remove(install.DriveC("Cal/CalDB_NET.xml"));
    EXPECT_EQ(factory.GetManager(), &manager);
    EXPECT_EQ(capture.debug.size(), 1u);
    EXPECT_FALSE(manager.IsEmpty());
}

TEST_F(CalibrationManagerFactoryTest, MissingFileIsSoughtBesideTheEquipmentConfiguration)
{
    struct Case {
        const char* subSysId;  // nullptr: no entry
        const char* message;
    };
    const Case cases[] = {
        {"StnCal", "An existing calibration database file not found, one will be created for you."},
        {"stncal", "WARNING: The calibration database file does not exist."},
        {"StnCal ", "WARNING: The calibration database file does not exist."},
        {"devud", "WARNING: The calibration database file does not exist."},
        {nullptr, "WARNING: The calibration database file does not exist."},
    };
    install.InstallFixture("caldb_station.xml", "Station/CalDB_NET.xml");
    for (const Case& c : cases) {
        StreamCapture capture;
        CGlobalRepositoryV1_0 repo;
        repo.SetString("CalibrationManagerDBPath", "C:\\Cal/CalDB_NET.xml", 3);  // missing
        repo.SetString("EquipConfigPath", "C:\\Station\\EquipConfig.xml", 3);
        if (c.subSysId)
            repo.SetString("SubSysID", c.subSysId, 3);
        CCalibrationManagerFactory factory(&repo);
        EXPECT_EQ(factory.IsStationCalibrationSubsystem(), c.subSysId && std::string(c.subSysId) == "StnCal");
        CalibrationManager& manager = Opened(factory);
        EXPECT_EQ(capture.debug, (std::vector<std::string>{std::string(c.message) + "\nC:\\Station\\CalDB_NET.xml\n"}))
            << (c.subSysId ? c.subSysId : "(none)");
        EXPECT_TRUE(manager.IsDatabaseOpen()) << "the file beside the equipment configuration is read";
        EXPECT_EQ(manager.GetDatabasePath(), "C:\\Station\\CalDB_NET.xml");
    }
}

TEST_F(CalibrationManagerFactoryTest, MissingEverywhereLeavesTheDatabaseClosedButUsable)
{
    StreamCapture capture;
    repository.SetString("CalibrationManagerDBPath", "C:\\Cal\\CalDB_NET.xml", 3);
    repository.SetString("EquipConfigPath", "C:\\Station\\EquipConfig.xml", 3);
    CCalibrationManagerFactory factory(&repository);
    CalibrationManager& manager = Opened(factory);
    EXPECT_EQ(capture.debug, (std::vector<std::string>{
                                 "WARNING: The calibration database file does not exist.\nC:\\Station\\CalDB_NET.xml\n"}));
    EXPECT_TRUE(capture.errors.empty()) << "no message tells that Open failed";
    EXPECT_FALSE(manager.IsDatabaseOpen());
    manager.SetConfiguration("VIRTUAL_CONFIG");
    EXPECT_EQ(Thrown([&] { manager.GetLoss(-1, 800); }).GetMessageText(),
              "You must open the Calibration DB prior to reading");

    RfNetLoss::LoadSingleRfNetLoss(800, 1.25, &manager);
    EXPECT_DOUBLE_EQ(manager.GetLoss(-1, 900), 1.25);

    // Edits are saved where the file was sought.
    std::filesystem::create_directories(install.DriveC("Station"));
    manager.AddPath(1, "Created", 10);
    manager.Save();
    CalConfigurations read;
    ASSERT_EQ(CalibrationDatabaseFile().Read("C:\\Station\\CalDB_NET.xml", read, false),
              CalibrationFileResult::Success);
    EXPECT_EQ(read.count("VIRTUAL_CONFIG"), 1u) << "the selected configuration holds the edit";
    EXPECT_EQ(read.at("VIRTUAL_CONFIG").count(-1), 0u) << "client losses are not saved";
    EXPECT_EQ(read.at("VIRTUAL_CONFIG").at(1).name, "Created");
}

TEST_F(CalibrationManagerFactoryTest, FallBackPathOutsideTheInstallationIsNotUsed)
{
    const char* equipmentPaths[] = {"C:\\..\\..\\EquipConfig.xml", "/tmp/EquipConfig.xml"};
    for (const char* equipment : equipmentPaths) {
        StreamCapture capture;
        CGlobalRepositoryV1_0 repo;
        repo.SetString("CalibrationManagerDBPath", "C:\\Cal\\CalDB_NET.xml", 3);
        repo.SetString("EquipConfigPath", equipment, 3);
        CCalibrationManagerFactory factory(&repo);
        CalibrationManager& manager = Opened(factory);
        EXPECT_TRUE(manager.GetDatabasePath().empty()) << equipment;
        EXPECT_TRUE(capture.debug.empty()) << equipment;
        ASSERT_EQ(capture.errors.size(), 1u) << equipment;
        EXPECT_NE(capture.errors[0].find("lies outside the installation root; it is not used."), std::string::npos)
            << capture.errors[0];

        // Nothing is ever saved there.
        manager.SetConfiguration("X");
        manager.SetPoint(1, 1, 1);
        manager.Save();
        EXPECT_TRUE(manager.IsModified());
    }
}

TEST_F(CalibrationManagerFactoryTest, FailingRepositoryLookUpReachesTheCallerAndIsRetried)
{
    // A relative path needs the server folder, which needs "dllName".
    repository.SetString("CalibrationManagerDBPath", "Cal\\CalDB_NET.xml", 3);
    CCalibrationManagerFactory factory(&repository);
    EXPECT_EQ(Thrown([&] { factory.GetManager(); }).GetName(), "GENERAL_CONFIG_NO_GET");

    StreamCapture capture;
    repository.SetString("CalibrationManagerDBPath", install.InstallFixture("caldb_station.xml", "Cal/CalDB_NET.xml"), 3);
    EXPECT_TRUE(Opened(factory).IsDatabaseOpen());
    EXPECT_EQ(capture.debug.size(), 1u);
}

TEST_F(CalibrationManagerFactoryTest, NetLossEntryPointsFeedTheManager)
{
    CalibrationManager manager;
    RfNetLoss::LoadSingleRfNetLoss(800, 1.0, &manager);
    RfNetLoss::LoadMultipleRfNetLoss(3, 900, 2.0, &manager);
    const std::string named = "Bench";
    const std::string empty;
    RfNetLoss::LoadMultipleConfigRfNetLoss(&named, 4, 1000, 3.0, &manager);
    RfNetLoss::LoadMultipleConfigRfNetLoss(&empty, 5, 1100, 4.0, &manager);
    RfNetLoss::LoadMultipleConfigRfNetLoss(nullptr, 6, 1200, 5.0, &manager);  // argument absent: nothing
    // The names of the automation server: an empty name is the client's configuration.
    manager.AddLoss(1300, 6.0, 7, "");
    manager.AddLoss(1400, 7.0, 8, "Bench");

    const CalConfigurations expected = {
        {"VIRTUAL_CONFIG", {{-1, Points({{800, 1.0}})}, {3, Points({{900, 2.0}})},
                            {7, Points({{1300, 6.0}})}}},
        {"Bench", {{4, Points({{1000, 3.0}})}, {8, Points({{1400, 7.0}})}}},
        {"", {{5, Points({{1100, 4.0}})}}},
    };
    EXPECT_EQ(manager.GetConfigurations(), expected);
    EXPECT_TRUE(manager.IsDatabaseOpen());
    EXPECT_FALSE(manager.IsModified());

    manager.ClearLosses(0);
    EXPECT_TRUE(manager.IsEmpty());
    RfNetLoss::LoadSingleRfNetLoss(800, 1.0, &manager);
    RfNetLoss::ClearRfNetLoss(&manager);
    EXPECT_TRUE(manager.IsEmpty());
}

// The process-wide manager: built and opened on first use from the station
// configuration, saved and deleted by the explicit shutdown step.
TEST(ProcessWideCalibrationManager, FirstUseOpensAndShutdownSaves)
{
    ShutdownCalibrationManager();  // start afresh whatever ran before
    TempInstall install;
    // The default station configuration looks in \Zentrova\KIVRA\Databases.
    install.InstallFixture("caldb_station.xml", "Zentrova/KIVRA/Databases/CalDB_NET.xml");

    StreamCapture capture;
    ICalibrationManager* manager = GetCalibrationManager();
    ASSERT_NE(manager, nullptr);
    EXPECT_EQ(GetCalibrationManager(), manager);
    ASSERT_EQ(capture.debug.size(), 1u);
    EXPECT_EQ(capture.debug[0].rfind("Found calibration database file.\n", 0), 0u) << capture.debug[0];

    RfNetLoss::LoadSingleRfNetLoss(800, 4.0);
    RfNetLoss::LoadMultipleRfNetLoss(2, 900, 5.0);
    manager->SetConfiguration("DEVUD_WCDMA");
    EXPECT_DOUBLE_EQ(manager->GetLoss(4, 850), 1.5);
    manager->SetPoint(4, 1000, 3.0);

    ShutdownCalibrationManager();
    CalConfigurations read;
    ASSERT_EQ(CalibrationDatabaseFile().Read("C:\\Zentrova\\KIVRA\\Databases\\CalDB_NET.xml", read, false),
              CalibrationFileResult::Success);
    EXPECT_EQ(read.at("DEVUD_WCDMA").at(4).points, (LossTable{{800, 1.0}, {900, 2.0}, {1000, 3.0}}));
    EXPECT_EQ(read.count("VIRTUAL_CONFIG"), 0u);

    // A later call starts a new manager that reads the saved file.
    ICalibrationManager* again = GetCalibrationManager();
    again->SetConfiguration("DEVUD_WCDMA");
    EXPECT_DOUBLE_EQ(again->GetLoss(4, 1000), 3.0);
    RfNetLoss::ClearRfNetLoss();
    EXPECT_TRUE(again->IsEmpty());
    ShutdownCalibrationManager();
}

// Pending edits are saved only by the shutdown step: a process that ends
// without it (static destruction) leaves the file as it was.
TEST(ProcessWideCalibrationManager, ExitWithoutShutdownSavesNothing)
{
    if (const char* childRoot = std::getenv("RFCAL_PATHLOSS_EXIT_CHILD")) {
        setenv("RFCAL_ROOT", childRoot, 1);
        ICalibrationManager* manager = GetCalibrationManager();
        manager->SetConfiguration("DEVUD_WCDMA");
        manager->SetPoint(4, 1000, 3.0);
        return;  // the process ends here, without ShutdownCalibrationManager
    }
    TempInstall install;
    install.InstallFixture("caldb_station.xml", "Zentrova/KIVRA/Databases/CalDB_NET.xml");
    const auto file = install.DriveC("Zentrova/KIVRA/Databases/CalDB_NET.xml");
    const std::string before = ReadFile(file);

    platform::ProcessOptions options;
    options.captureOutput = true;
    options.extraEnvironment = {"RFCAL_PATHLOSS_EXIT_CHILD=" + install.Root().string()};
    const auto child = platform::RunProcess(
        {std::filesystem::read_symlink("/proc/self/exe").string(),
         "--gtest_filter=ProcessWideCalibrationManager.ExitWithoutShutdownSavesNothing"},
        60000, options);
    ASSERT_TRUE(child.started) << child.error;
    ASSERT_EQ(child.exitCode, 0) << child.output;
    EXPECT_NE(child.output.find("[  PASSED  ] 1 test"), std::string::npos) << child.output;
    EXPECT_EQ(ReadFile(file), before);
}

} // namespace
