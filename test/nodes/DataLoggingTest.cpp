// The data-logging start and finish nodes: a logged run under a fresh
// installation root, the run order of the finish node, the log destination
// checks, the log names and folders, and the run's registered files.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <filesystem>
#include <vector>

#include "NodesTestSupport.h"
#include "core/VOVIRE_CTest.h"
#include "logging/CXMLDataLoggerAdapter.h"
#include "core/nodebase/ConnectedPhoneInfoList.h"
#include "nodes/datalogging/CFinalizeDataLogging.h"
#include "nodes/datalogging/CInitializeDataLogging.h"
#include "nodes/datalogging/LogFileOps.h"
#include "platform/Clock.h"
#include "platform/PathMap.h"
#include "repository/IGlobalRepository.h"

using nodes_test::Mapped;
using nodes_test::ReadFile;
using nodes_test::RunNode;
using nodes_test::StreamCapture;
namespace fs = std::filesystem;

namespace {

std::vector<fs::path> FilesIn(const std::string& windowsFolder) {
    std::vector<fs::path> out;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(Mapped(windowsFolder), ec))
        if (e.is_regular_file()) out.push_back(e.path());
    return out;
}

std::string LogFileListText() { return ReadFile(Mapped("C:\\Zentrova\\KIVRA\\Temp\\LogFileList.txt")); }

// Runs a logged tree: start, one sleep, finish; the finish node's verdict.
bool RunLoggedTree(const std::string& tree, const std::map<std::string, std::string>& finalize = {}) {
    VOVIRE_TreeFacade::SetTreeName(tree);
    EXPECT_TRUE(RunNode("DEVud_KIVRA_InitializeDataLogging"));
    EXPECT_TRUE(RunNode("DEVud_Sleep", {{"Sleep Duration", "0"}}, "Settle"));
    return RunNode("DEVud_KIVRA_FinalizeDataLogging", finalize);
}

class DataLogging : public ::testing::Test {
protected:
    void SetUp() override {
        fs::remove_all(Mapped("C:\\Zentrova\\KIVRA\\Logs"));
        // Each test starts a run of its own.
        CXMLDataLoggerAdapter& adapter = GetXMLDataLoggerAdapter();
        adapter.SelectLogger(0);
        if (adapter.CurrentLogger()->HasTestCollection()) adapter.CurrentLogger()->DiscardTestCollection();
    }
    void TearDown() override {
        IGlobalRepository& r = *GetGlobalRepository();
        for (const char* key : {"BasebandID", "UUTID", "BackupZbkFlag"}) r.RemoveValue(key);
        SetPhones({"None"});
    }
    // The station's phone list, as the unit-identification node leaves it.
    static void SetPhones(const std::vector<std::string>& uutIds) {
        ConnectedPhoneInfoList list;
        list.Clear();
        for (const std::string& id : uutIds) list.AddPhone("AUTO", id, "", "", 1, "");
        list.SaveToRepository();
    }
    platform::ManualClock clock_;
    platform::ScopedClock scoped_{clock_};
};

}  // namespace

TEST_F(DataLogging, AnOffNetworkRunLogsBelowTheTreeFolderAndListsTheLog) {
    IGlobalRepository& r = *GetGlobalRepository();
    const std::string listBefore = LogFileListText();
    const std::string sharedBefore = r.GetString("LogFileList", "");
    ASSERT_TRUE(RunLoggedTree("C:\\Trees\\MyTree.xtt"));
    const std::vector<fs::path> xml = FilesIn("C:\\Zentrova\\KIVRA\\Logs\\MyTree\\XML");
    ASSERT_EQ(xml.size(), 1u);
    EXPECT_EQ(xml[0].filename().string().rfind("None__", 0), 0u) << xml[0];
    const std::string saved = ReadFile(xml[0]);
    EXPECT_NE(saved.find("<NodeName>Settle</NodeName>"), std::string::npos);
    // The start node's station information.
    EXPECT_NE(saved.find("<N>DLIX Lib Mode</N><V>DrovanMS</V>"), std::string::npos) << saved;
    EXPECT_NE(saved.find("<N>HOSTNAME</N>"), std::string::npos);
    EXPECT_EQ(FilesIn("C:\\Zentrova\\KIVRA\\Logs\\MyTree\\HTML").size(), 1u);
    const std::string logFile = r.GetString("LogFileName");
    EXPECT_EQ(logFile, "C:\\Zentrova\\KIVRA\\Logs\\MyTree\\XML\\" + xml[0].filename().string());
    EXPECT_EQ(LogFileListText(), listBefore + logFile + "\n");
    // The shared list grows by one quoted path per run.
    EXPECT_EQ(r.GetString("LogFileList"), sharedBefore + " \"" + logFile + "\"");
    // The run's short-lived values are gone.
    EXPECT_FALSE(r.HasKey("CfgID_ImgName"));
}

TEST_F(DataLogging, TheBaseNameIsTheUnitsIdWithItsBasebandIdAndNeverLeavesTheFolder) {
    IGlobalRepository& r = *GetGlobalRepository();
    SetPhones({"U9"});
    r.SetString("BasebandID", "B1", 3);
    StreamCapture capture;
    ASSERT_TRUE(RunLoggedTree("C:\\Trees\\Named.xtt")) << capture.Error();
    std::vector<fs::path> xml = FilesIn("C:\\Zentrova\\KIVRA\\Logs\\Named\\XML");
    ASSERT_EQ(xml.size(), 1u);
    EXPECT_EQ(xml[0].filename().string().rfind("U9_B1__", 0), 0u) << xml[0];

    SetPhones({"..\\..\\..\\Escape"});
    r.RemoveValue("BasebandID");
    ASSERT_TRUE(RunLoggedTree("C:\\Trees\\Escaping.xtt"));
    xml = FilesIn("C:\\Zentrova\\KIVRA\\Logs\\Escaping\\XML");
    ASSERT_EQ(xml.size(), 1u);
    EXPECT_EQ(xml[0].filename().string().rfind("_________Escape__", 0), 0u) << xml[0];
}

TEST_F(DataLogging, AnEmptyPhoneListNamesTheLogAfterOneUnidentifiedUnit) {
    SetPhones({});
    DEVud_KIVRA_FinalizeDataLogging node;
    node.LoadRunInformation();
    node.BuildLogFileNames();
    ASSERT_EQ(node.baseNames.size(), 1u);
    EXPECT_EQ(node.baseNames[0].rfind("None__", 0), 0u) << node.baseNames[0];
}

TEST_F(DataLogging, AMissingOrMisnamedStylesheetFailsTheFinishNode) {
    StreamCapture capture;
    EXPECT_FALSE(RunLoggedTree("C:\\Trees\\Sheets.xtt", {{"Stylesheet list", "HTML_Missing_Sheet.xsl"}}));
    EXPECT_NE(capture.Error().find("Stylesheet not found: \\Zentrova\\KIVRA\\Databases\\HTML_Missing_Sheet.xsl"),
              std::string::npos)
        << capture.Error();
    nodes_test::WriteFile(Mapped("C:\\Zentrova\\KIVRA\\Databases\\Plain.xsl"), "<x/>");
    EXPECT_FALSE(RunLoggedTree("C:\\Trees\\Sheets.xtt", {{"Stylesheet list", "Plain.xsl"}}));
    EXPECT_NE(capture.Error().find("Invalid stylesheet name: Plain.xsl"), std::string::npos) << capture.Error();
}

TEST_F(DataLogging, LogOnErrorOnlyWritesNothingWhenEveryTestPassed) {
    const std::string config = "C:\\Zentrova\\KIVRA\\LogConfig\\KIVRA_Logging_Configuration.xml";
    nodes_test::WriteFile(Mapped(config),
                          "<Config><LogSettings><UseGlobalSettings>true</UseGlobalSettings>"
                          "<FolderSettings><BaseFolder>C:\\OnError</BaseFolder><FolderNameTemplate/>"
                          "<LogOnErrorOnly>true</LogOnErrorOnly></FolderSettings></LogSettings></Config>");
    const std::string listBefore = LogFileListText();
    const bool verdict = RunLoggedTree("C:\\Trees\\Quiet.xtt");
    fs::remove(Mapped(config));
    EXPECT_TRUE(verdict);
    EXPECT_TRUE(FilesIn("C:\\OnError").empty());
    EXPECT_EQ(LogFileListText(), listBefore);
}

TEST_F(DataLogging, SavedZbkFilesFailTheFinishNodeUntilTheirFilingExists) {
    GetGlobalRepository()->SetBool("BackupZbkFlag", true, 3);
    StreamCapture capture;
    VOVIRE_TreeFacade::SetTreeName("C:\\Trees\\Zbk.xtt");
    EXPECT_TRUE(RunNode("DEVud_KIVRA_InitializeDataLogging"));
    EXPECT_FALSE(RunNode("DEVud_FinalizeDataLogging", {{"File Path Name", "C:\\ZbkLogs\\"}}));
    EXPECT_NE(capture.Error().find("filing ZBK result files is not available in this build yet"), std::string::npos);
}

namespace {

// Records the finish node's operations in the order the run reaches them.
class RecordingFinalize : public CMORL_FinalizeDataLogging {
public:
    std::vector<std::string> calls;
#define RECORD(op) \
    void op() override { calls.push_back(#op); }
    RECORD(LoadRunInformation)
    RECORD(BuildLogFileNames)
    RECORD(BuildLogFolders)
    RECORD(WriteXmlLogs)
    RECORD(WriteParallelPhoneSummary)
    RECORD(CopyLogsToServer)
    RECORD(TransformXmlLogs)
    RECORD(CopyTplLog)
    RECORD(WriteProfile)
    RECORD(CopyTruxDebugLogs)
    RECORD(LogUtilityDataSets)
    RECORD(LogEquipment)
    RECORD(LogMessageAndCrashCollectors)
    RECORD(ShowStatusWindow)
    RECORD(LogSuiteConfiguration)
    RECORD(LogPhoneResetStatistics)
    RECORD(LogTestTime)
    RECORD(MoveRunLogFiles)
    RECORD(CleanUpLocalFiles)
    RECORD(ClearRunValues)
    RECORD(CopyToCommonLogPath)
    RECORD(WriteLogFileList)
    RECORD(LogQueuedDataSets)
    RECORD(RemoveCallBackHistory)
    RECORD(CopyMessageWindows)
    RECORD(CheckServerConnection)
    RECORD(CollectCrashDumps)
    RECORD(ListXmlLogs)
#undef RECORD
    bool CheckInternalNetwork() override {
        calls.push_back("CheckInternalNetwork");
        return false;
    }
    void RegisterZbkFile(std::string) override { calls.push_back("RegisterZbkFile"); }
};

}  // namespace

TEST(FinalizeRunOrder, EveryStepIsReachedThroughTheVirtualTableInOrder) {
    RecordingFinalize node;
    EXPECT_TRUE(node.Run());
    const std::vector<std::string> expected = {
        "CheckInternalNetwork", "CheckServerConnection", "LoadRunInformation", "BuildLogFileNames",
        "BuildLogFolders", "LogUtilityDataSets", "LogMessageAndCrashCollectors", "LogEquipment",
        "LogSuiteConfiguration", "LogPhoneResetStatistics", "LogTestTime", "LogQueuedDataSets", "WriteXmlLogs",
        "WriteParallelPhoneSummary", "CopyLogsToServer", "CopyToCommonLogPath", "TransformXmlLogs", "CopyTplLog",
        "WriteProfile", "CopyTruxDebugLogs", "CopyMessageWindows", "ShowStatusWindow", "RegisterZbkFile",
        "MoveRunLogFiles", "WriteLogFileList", "CleanUpLocalFiles", "ListXmlLogs", "ClearRunValues",
        "RemoveCallBackHistory"};
    EXPECT_EQ(node.calls, expected);
}

TEST(LogDestination, DriveSIsTheServerOnlyWhenAFolderIsConfiguredForIt) {
    ResetNetworkChecksForTesting();
    std::string message;
    EXPECT_FALSE(CheckServerMapping(message));
    EXPECT_EQ(message, "Server disconnected or not mapped, will log to local drive");
    message.clear();
    EXPECT_FALSE(CheckServerMapping(message));
    EXPECT_EQ(message, "");  // cached: reported once per process

    const fs::path share = nodes_test::Root() / "share";
    setenv("RFCAL_DRIVE_S", share.c_str(), 1);
    ResetNetworkChecksForTesting();
    EXPECT_FALSE(CheckServerMapping(message));
    EXPECT_EQ(message, "Server not available, will log data to local drive");
    fs::create_directories(share);
    ResetNetworkChecksForTesting();
    message.clear();
    EXPECT_TRUE(CheckServerMapping(message));
    EXPECT_EQ(message, "Detected server mapping: " + share.string());
    unsetenv("RFCAL_DRIVE_S");
    ResetNetworkChecksForTesting();
}

TEST(LogDestination, AnEmptyMakerDomainMatchesNoDomain) {
    setenv("USERDNSDOMAIN", "eu.corp.example", 1);
    ResetNetworkChecksForTesting();
    EXPECT_FALSE(IsInternalNetwork());
    setenv("RFCAL_MAKER_DOMAIN", "corp.example", 1);
    ResetNetworkChecksForTesting();
    EXPECT_TRUE(IsInternalNetwork());
    unsetenv("USERDNSDOMAIN");
    unsetenv("RFCAL_MAKER_DOMAIN");
    ResetNetworkChecksForTesting();
}

TEST(LogDestination, RequestedPathsBecomeFolders) {
    IGlobalRepository& r = *GetGlobalRepository();
    struct Case {
        std::string in;
        int pathMode;
        bool logLocal;
        std::string out;
    };
    const Case cases[] = {
        {"", 0, false, "C:\\LOGS2\\"},          {"\\", 0, false, "C:\\LOGS2\\"},
        {"D:\\Logs", 0, false, "D:\\Logs\\"},   {"S:\\Logs\\", 1, false, "c:\\Logs\\"},
        {"S:\\Logs\\", 0, true, "c:\\Logs\\"},  {"S:\\Logs\\", 0, false, "S:\\Logs\\"},
        {"Logs", 0, false, "c:\\Logs\\"},
    };
    for (const Case& c : cases) {
        if (c.logLocal) r.SetBool("LogLocal", true, 3);
        DEVud_KIVRA_FinalizeDataLogging node;
        node.pathMode = static_cast<uint8_t>(c.pathMode);
        std::string path = c.in;
        node.NormalizeLogPath(path);
        EXPECT_EQ(path, c.out) << c.in;
        r.RemoveValue("LogLocal");
        r.RemoveValue("LogLocalOverride");
    }
}

TEST(LogFolders, UnderTheGlobalSettingsEveryPhoneGetsItsOwnPath) {
    DEVud_KIVRA_FinalizeDataLogging node;
    node.globalSettings = true;
    node.logConfig.LogFolder = "C:\\Parallel";
    node.logConfig.CreateFolderForEachLogFlag = true;
    node.baseNames = {"PhoneA", "PhoneB"};
    node.BuildLogFolders();
    EXPECT_EQ(node.localPaths,
              (std::vector<std::string>{"C:\\Parallel\\XML\\PhoneA.xml", "C:\\Parallel\\XML\\PhoneB.xml"}));
}

TEST(RunLogFiles, RegisteredFilesMoveIntoTheRunFolderAndAreListed) {
    IGlobalRepository& r = *GetGlobalRepository();
    r.RemoveValue("LogFileListUserDefined");
    r.RemoveValue("LogFileListCgps");
    nodes_test::WriteFile(Mapped("C:\\Zentrova\\KIVRA\\Temp\\plot.png"), "png");
    nodes_test::WriteFile(Mapped("C:\\Zentrova\\KIVRA\\Temp\\table.csv"), "csv");
    RegisterRunLogFile({"plot.png", "C:\\Zentrova\\KIVRA\\Temp\\plot.png", "Pics\\ \\Tx"});
    RegisterRunLogFile({"table.csv", "C:\\Zentrova\\KIVRA\\Temp\\table.csv", ""});
    RegisterRunLogFile({"gone.csv", "C:\\Zentrova\\KIVRA\\Temp\\gone.csv", ""});
    DEVud_KIVRA_FinalizeDataLogging node;
    node.serverFolder = "C:\\Server\\";
    node.runTimestamp = "Run1";
    StreamCapture capture;
    GetDataLoggingState().finalLogFiles.clear();
    node.MoveRunLogFiles();
    const std::string plot = "C:\\Server\\Run1\\Pics\\Tx\\plot.png";
    const std::string table = "C:\\Server\\Run1\\table.csv";
    EXPECT_TRUE(fs::exists(Mapped(plot)));
    EXPECT_TRUE(fs::exists(Mapped(table)));
    EXPECT_FALSE(fs::exists(Mapped("C:\\Zentrova\\KIVRA\\Temp\\plot.png")));
    EXPECT_EQ(r.GetString("LogFileListUserDefined"), " \"" + plot + "\" \"" + table + "\"");
    EXPECT_EQ(r.GetString("LogFileListCgps"), " \"" + plot + "\"");
    EXPECT_EQ(GetDataLoggingState().finalLogFiles,
              (std::vector<std::string>{plot, table, "C:\\Zentrova\\KIVRA\\Temp\\gone.csv"}));
    EXPECT_NE(capture.Error().find("   Failed to copy log file C:\\Zentrova\\KIVRA\\Temp\\gone.csv => "),
              std::string::npos);
    EXPECT_NE(capture.Error().find("    *** Possible Reason**: Make sure local files have been generated"),
              std::string::npos);
    EXPECT_TRUE(GetDataLoggingState().runLogFiles.empty());
    GetDataLoggingState().finalLogFiles.clear();
}

TEST(InitializeDataLogging, TheTreeNameGivesTheUnitTypeVersionAndImageName) {
    IGlobalRepository& r = *GetGlobalRepository();
    r.SetString("SubSysID", "TAG", 3);
    r.SetString("dllName", "Server.dll", 3);
    VOVIRE_TreeFacade::SetTreeName("C:\\T\\Lte__Cal__MyTree__V7__dll_tag1.2_x.xtt");
    DEVud_InitializeDataLogging node;
    std::string errors;
    EXPECT_TRUE(node.ParseTreeFileName(errors));
    EXPECT_EQ(node.uutType, "Lte");
    EXPECT_EQ(node.treeImageName, "MyTree_V7");
    EXPECT_EQ(node.treeVersionMajor, "1");
    EXPECT_EQ(node.treeVersionMinor, "2");
    EXPECT_EQ(r.GetString("TestTreeVersion"), "V7");

    VOVIRE_TreeFacade::SetTreeName("C:\\T\\Short__Name.xtt");
    EXPECT_TRUE(node.ParseTreeFileName(errors));  // local logging never fails on the name
    EXPECT_EQ(node.uutType, "Generic");
    EXPECT_EQ(node.treeImageName, "Short__Name");
    EXPECT_EQ(r.GetString("TestTreeVersion"), "XX");

    DEVud_KIVRA_InitializeDataLogging variant;
    VOVIRE_TreeFacade::SetTreeName("/trees/Lte__Cal__MyTree__V7.xtt");
    EXPECT_TRUE(variant.ParseTreeFileName(errors));
    EXPECT_EQ(variant.uutType, "Lte");
    EXPECT_EQ(variant.treeImageName, "Lte__Cal__MyTree__V7");
    VOVIRE_TreeFacade::SetTreeName("C:\\T\\plain.xtt");
    EXPECT_TRUE(variant.ParseTreeFileName(errors));
    EXPECT_EQ(variant.uutType, "GENERIC");
    EXPECT_EQ(variant.treeImageName, "plain");
    r.RemoveValue("SubSysID");
    r.RemoveValue("dllName");
}

// A move to another file system copies the file and removes the source; a
// move never replaces an existing target.
TEST(LogFileOps, MovesAcrossFileSystemsAndNeverReplaceATarget) {
    char pattern[] = "/dev/shm/rfcal-nodes-move-XXXXXX";
    const char* other = mkdtemp(pattern);
    if (!other) GTEST_SKIP() << "no second file system at /dev/shm";
    platform::SetDriveFolder('M', other);
    nodes_test::WriteFile(Mapped("C:\\Moves\\a.txt"), "first");
    nodes_test::WriteFile(Mapped("C:\\Moves\\b.txt"), "second");
    EXPECT_TRUE(log_file_ops::MoveFile("C:\\Moves\\a.txt", "M:\\a.txt"));
    EXPECT_EQ(ReadFile(fs::path(other) / "a.txt"), "first");
    EXPECT_FALSE(fs::exists(Mapped("C:\\Moves\\a.txt")));
    EXPECT_FALSE(log_file_ops::MoveFile("C:\\Moves\\b.txt", "M:\\a.txt"));
    EXPECT_TRUE(fs::exists(Mapped("C:\\Moves\\b.txt")));
    EXPECT_EQ(ReadFile(fs::path(other) / "a.txt"), "first");
    platform::SetDriveFolder('M', {});
    fs::remove_all(other);
}

namespace {
class CountingPhoneServices : public phone_seam::IPhoneServices {
public:
    CountingPhoneServices() { phone_seam::SetPhoneServices(this); }
    ~CountingPhoneServices() override { phone_seam::SetPhoneServices(nullptr); }
    void CloseAllConnections() override { ++closed; }
    void RestartAllTextLogs() override { ++restarted; }
    int closed = 0;
    int restarted = 0;
};
}  // namespace

TEST_F(DataLogging, DisconnectPhoneClosesTheConnectionsAfterACleanAndAFailedRun) {
    CountingPhoneServices phones;
    EXPECT_TRUE(RunLoggedTree("C:\\Trees\\Disconnect.xtt", {{"DisconnectPhone?", "1"}}));
    EXPECT_EQ(phones.closed, 1);
    EXPECT_EQ(phones.restarted, 1);  // the sequencer's start node restarts the text logs
    EXPECT_FALSE(RunLoggedTree("C:\\Trees\\Disconnect.xtt",
                               {{"DisconnectPhone?", "1"}, {"Stylesheet list", "HTML_Missing_Sheet.xsl"}}));
    EXPECT_EQ(phones.closed, 2);
    EXPECT_FALSE(RunLoggedTree("C:\\Trees\\Disconnect.xtt", {{"Stylesheet list", "HTML_Missing_Sheet.xsl"}}));
    EXPECT_EQ(phones.closed, 2);
}

TEST_F(DataLogging, WithoutPhonesTheStartNodeBeginsNoCollectionAndWritesNoImageEntries) {
    SetPhones({});
    IGlobalRepository& r = *GetGlobalRepository();
    r.RemoveValue("CfgID_ImgName");
    VOVIRE_TreeFacade::SetTreeName("C:\\Trees\\Empty.xtt");
    EXPECT_TRUE(RunNode("DEVud_KIVRA_InitializeDataLogging"));
    EXPECT_FALSE(r.HasKey("CfgID_ImgName"));
    EXPECT_FALSE(GetXMLDataLoggerAdapter().CurrentLogger()->HasTestCollection());
    EXPECT_EQ(r.GetString("TestTreeID"), "Empty");
    EXPECT_EQ(r.GetString("UUTType"), "GENERIC");
}

TEST_F(DataLogging, TheTechnologyPlaceholderTakesTheModulesTagAndTheVerdict) {
    const std::string config = "C:\\Zentrova\\KIVRA\\LogConfig\\KIVRA_Logging_Configuration.xml";
    nodes_test::WriteFile(Mapped(config),
                          "<Config><LogSettings><UseGlobalSettings>true</UseGlobalSettings><FileNameSettings>"
                          "<FileNameTemplate>T-%TECHNOLOGIES%</FileNameTemplate></FileNameSettings>"
                          "</LogSettings></Config>");
    struct Case {
        std::string module;
        bool passed;
        std::string name;
    };
    const Case cases[] = {{"MyWcdmaCal", false, "T-W_F"},
                          {"MyWcdmaCal", true, "T-W_P"},
                          {"Lte_Multimode_Radiated", true, "T-R_P"},
                          {"Plain", true, "T-_P"}};
    for (const Case& c : cases) {
        CXMLDataLoggerAdapter& adapter = GetXMLDataLoggerAdapter();
        adapter.SelectLogger(0);
        if (c.passed && !adapter.CurrentLogger()->HasTestCollection()) adapter.CurrentLogger()->BeginTestCollection("T");
        DEVud_KIVRA_FinalizeDataLogging node;
        node.moduleName = c.module;
        node.ApplyLogConfig("U1");
        EXPECT_TRUE(node.globalSettings);
        EXPECT_EQ(node.logConfig.FileNameTemplate, c.name) << c.module;
    }
    fs::remove(Mapped(config));
    GetXMLDataLoggerAdapter().CurrentLogger()->DiscardTestCollection();
}

TEST(FinalizeBanners, OnlyTheBaseNodeWritesTheCompleteBanner) {
    StreamCapture capture;
    DEVud_FinalizeDataLogging base;
    EXPECT_TRUE(base.Init());
    EXPECT_TRUE(base.Exit());
    EXPECT_NE(capture.Log().find("Finalize Data Logging start\n"), std::string::npos);
    EXPECT_NE(capture.Log().find("Finalize Data Logging complete\n"), std::string::npos);
    StreamCapture variantCapture;
    DEVud_KIVRA_FinalizeDataLogging variant;
    EXPECT_TRUE(variant.Init());
    EXPECT_TRUE(variant.Exit());
    EXPECT_NE(variantCapture.Log().find("Finalize Data Logging start\n"), std::string::npos);
    EXPECT_EQ(variantCapture.Log().find("complete"), std::string::npos);
}
