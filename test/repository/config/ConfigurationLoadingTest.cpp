// First use of the process-wide repository with the station and equipment
// fixture files below a temporary installation root, and the message streams
// built from what it loaded. Each scenario runs in a child process of its
// own, since both objects are built once per process.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "base/CApplicationException.h"
#include "core/VOVIRE_CTest.h"
#include "logging/streams/CUIManagerV1_0.h"
#include "logging/streams/MessageCallback.h"
#include "platform/PathMap.h"
#include "repository/config/DefaultConfigurationDocuments.h"
#include "repository/IGlobalRepository.h"
#include "RecordingOwner.h"

namespace {

namespace fs = std::filesystem;

// Puts the fixtures where the default station configuration looks for them:
// its second configuration folder "\Zentrova\KIVRA\Databases", in the
// phone's "DUT_<n>" subfolder when a multi-DUT index is set.
void InstallFixtures(const fs::path& root, const std::string& dutFolder) {
    const fs::path db = root / "drive_c" / "Zentrova" / "KIVRA" / "Databases" / dutFolder;
    fs::create_directories(db);
    fs::copy_file(FixturePath("StationConfig.xml"), db / "StationConfig.xml");
    fs::copy_file(FixturePath("EquipConfig.xml"), db / "EquipConfig.xml");
}

// Every built-in item that the station fixture does not override reads back
// with its type and value, under its name as written.
void ExpectBuiltInItems(IGlobalRepository& repo, const DefaultConfigItem* items, size_t count) {
    for (size_t i = 0; i < count; ++i) {
        const DefaultConfigItem& it = items[i];
        const std::string name = it.name;
        if (name == "DeltaLoss_LB" || name == "Verbose" || name == "TesterName") continue;
        SCOPED_TRACE(name);
        switch (it.type) {
            case 0: EXPECT_EQ(repo.GetString(name), it.value); break;
            case 1: EXPECT_EQ(repo.GetDouble(name), std::stod(it.value)); break;
            case 2: EXPECT_EQ(repo.GetInt(name), std::stol(it.value)); break;
            case 3: EXPECT_EQ(repo.GetBool(name), std::string(it.value) == "1"); break;
        }
    }
}

void ExpectLoadedValues(IGlobalRepository& repo) {
    ExpectBuiltInItems(repo, DEFAULT_GENERAL_CONFIGURATION_ITEMS, DEFAULT_GENERAL_CONFIGURATION_ITEMS_COUNT);
    ExpectBuiltInItems(repo, DEFAULT_STATION_CONFIGURATION_ITEMS, DEFAULT_STATION_CONFIGURATION_ITEMS_COUNT);
    // Built-in software and station defaults.
    EXPECT_EQ(repo.GetInt("SigGen_Offset_KHz"), 200);
    EXPECT_EQ(repo.GetInt("8960 APP change timeout in seconds"), 300);
    EXPECT_EQ(repo.GetString("wcdmasupportedapplications"),
              "8960:Fast Switch Test App=A.10.12,A.08.14,A.06.19,A.06.13,A.05.28,A.05.20,A.04.27,A.03.31,A.03.24=FS1");
    EXPECT_EQ(repo.GetDouble("DeltaLoss_MB"), 0.0);
    EXPECT_TRUE(repo.GetBool("suppressModalDlg"));
    EXPECT_FALSE(repo.HasKey("GSM_SetMode_Delay"));
    EXPECT_EQ(repo.GetString("ConfigDatabasePath1"), "..\\Databases");
    EXPECT_EQ(repo.GetString("CalibrationManagerDBFile"), "CalDB_NET.xml");
    // The station file overrides and adds.
    EXPECT_EQ(repo.GetInt("Verbose"), 2);
    EXPECT_EQ(repo.GetDouble("DeltaLoss_LB"), 1.25);
    EXPECT_EQ(repo.GetString("TesterName"), "Line 3 Tester");
    EXPECT_EQ(repo.GetInt("AllOnesHex"), -1);
    EXPECT_EQ(repo.GetInt("HexUpper"), 31);
    EXPECT_TRUE(repo.GetBool("Spaced Flag"));
    EXPECT_FALSE(repo.HasKey("NestedItem"));
    EXPECT_FALSE(repo.HasKey("OtherGroupItem"));
    // The equipment file.
    std::vector<EquipmentConfigItem> list;
    repo.GetEquipmentList(list);
    EXPECT_EQ(list.size(), 7u);
    EXPECT_EQ(repo.GetInt("Call_Processor1LinkType"), 1);
    EXPECT_EQ(repo.GetString("call_processor1name"), "cmw500");
    EXPECT_EQ(repo.GetInt("CALL_PROCESSOR1PAD"), -1);
    EXPECT_FALSE(repo.HasKey("CALL_PROCESSOR1SAD"));
    EXPECT_EQ(repo.GetInt("Power_Supply1SAD"), 0);
    EXPECT_EQ(repo.GetString("Temperature_Chamber1ComSettings"), "9600,n,8,1");
    EXPECT_EQ(repo.GetInt("SignalGenerator1Addr"), 7);
    // The entry without an identifier published nothing.
    EXPECT_FALSE(repo.HasKey("NAME"));
    EXPECT_FALSE(repo.HasKey("PAD"));
}

// Texts received through a message hook.
void Collect(void* context, const std::string& text) { *static_cast<std::string*>(context) += text; }

// The lines appear in the text in this order.
void ExpectInOrder(const std::string& text, const std::vector<std::string>& lines) {
    size_t at = 0;
    for (const std::string& line : lines) {
        const size_t found = text.find(line + "\n", at);
        EXPECT_NE(found, std::string::npos) << "missing or out of order: " << line << "\nin:\n" << text;
        if (found != std::string::npos) at = found + line.size();
    }
}

void LoadScenario(const char* dutIndex, const char* expectedFolder, long expectedIndex, bool streamsFirst = false) {
    std::string debug, errors;
    DebugStreamHook.Bind(&debug, &Collect);
    ErrorStreamHook.Bind(&errors, &Collect);
    TempInstallRoot root;
    InstallFixtures(root.Path(), expectedIndex ? "DUT_" + std::to_string(expectedIndex) : "");
    if (dutIndex) VOVIRE_CTest::SetSuiteEnvironmentVar("DUT_INDEX", dutIndex);
    // The stream manager may be the first object asked for: it loads the
    // repository, whose queued messages must still reach the message files.
    if (streamsFirst) GetUIManager();
    IGlobalRepository* repo = GetGlobalRepository();
    ExpectLoadedValues(*repo);
    EXPECT_EQ(repo->GetInt("Multi_DUT_Index"), expectedIndex);

    // The message streams follow the loaded switches.
    CUIManagerV1_0* ui = GetUIManager();
    std::string logFile;
    ui->GetLogFileName(logFile);
    EXPECT_EQ(logFile, std::string(expectedFolder) + "Suite_Log_Window_Messages.txt");
    ui->WriteLog("after loading", true);
    ui->FlushMessageFiles();
    const std::string text = ReadFileText(platform::MapPath(logFile));
    EXPECT_EQ(text.rfind("Starting Log at :", 0), 0u) << text;
    EXPECT_NE(text.find("after loading\n"), std::string::npos) << text;
    EXPECT_EQ(repo->GetString("DatabasesPath"), "C:\\Zentrova\\KIVRA\\Databases");

    // The repository's queued messages reached the client after loading.
    const std::string dut = expectedIndex ? "DUT_" + std::to_string(expectedIndex) + "\\" : "";
    std::vector<std::string> debugLines = {"Loading default software configuration..."};
    if (expectedIndex) debugLines.push_back("Multi-DUT Index set to " + std::to_string(expectedIndex));
    for (const std::string& line :
         {std::string("Loading default station configuration..."), std::string("Loading local station configuration..."),
          "Using StationConfigPath: \\Zentrova\\KIVRA\\Databases\\" + dut + "StationConfig.xml",
          std::string("Loading equipment configuration..."),
          "Using EquipConfigPath File: \\Zentrova\\KIVRA\\Databases\\" + dut + "EquipConfig.xml"})
        debugLines.push_back(line);
    ExpectInOrder(debug, debugLines);
    std::vector<std::string> errorLines;
    if (dutIndex && std::string(dutIndex) == "-1")
        errorLines.push_back("Invalid Multi-DUT Index requested. Multi-DUT Index will be set to 0.");
    errorLines.push_back("EquipmentConfigTypes::EquipmentConfiguration::AddEquipment - ERROR: Equipment entry "
                         "without identifier skipped (name [orphan], type [XX]).");
    ExpectInOrder(errors, errorLines);
    EXPECT_EQ(errors.find("Invalid Multi-DUT"), errorLines.size() == 2 ? 0u : std::string::npos);
    // ... and the debug message file.
    std::string debugFile;
    ui->GetDebugFileName(debugFile);
    ExpectInOrder(ReadFileText(platform::MapPath(debugFile)), debugLines);
    DebugStreamHook.Bind(nullptr, nullptr);
    ErrorStreamHook.Bind(nullptr, nullptr);
}

TEST(ConfigurationLoading, StationAndEquipmentFilesOnFirstUse) {
    EXPECT_EXIT(
        {
            LoadScenario(nullptr, "C:\\Zentrova\\KIVRA\\Temp\\", 0);
            std::exit(::testing::Test::HasFailure() ? 1 : 0);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST(ConfigurationLoading, StreamsMadeFirstKeepTheLoadingMessages) {
    EXPECT_EXIT(
        {
            LoadScenario(nullptr, "C:\\Zentrova\\KIVRA\\Temp\\", 0, true);
            std::exit(::testing::Test::HasFailure() ? 1 : 0);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST(ConfigurationLoading, DutIndexSelectsTheMessageSubfolder) {
    EXPECT_EXIT(
        {
            LoadScenario("2", "C:\\Zentrova\\KIVRA\\Temp\\DUT_2\\", 2);
            std::exit(::testing::Test::HasFailure() ? 1 : 0);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST(ConfigurationLoading, NegativeDutIndexFallsBackToZero) {
    EXPECT_EXIT(
        {
            LoadScenario("-1", "C:\\Zentrova\\KIVRA\\Temp\\", 0);
            std::exit(::testing::Test::HasFailure() ? 1 : 0);
        },
        ::testing::ExitedWithCode(0), "");
}

}  // namespace
