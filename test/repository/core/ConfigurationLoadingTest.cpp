#include "repository/CGlobalRepositoryV1_0.h"

#include "base/CApplicationException.h"
#include "core/VOVIRE_CTest.h"
#include "logging/streams/MessageCallback.h"
#include "platform/Process.h"
#include "repository/config/DefaultConfigurationDocuments.h"
#include "repository/config/EquipmentConfiguration.h"
#include "repository/config/GenericConfigItem.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

const char kDoctype[] =
    "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
    "<!DOCTYPE StationConfiguration [ <!ELEMENT ItemGroup (ConfigItem*)> "
    "<!ATTLIST ItemGroup id ID #REQUIRED> ]>\n";

std::string StationDocument(const std::string& groups)
{
    return std::string(kDoctype) + "<StationConfiguration>" + groups + "</StationConfiguration>\n";
}

// A fresh installation root with the server environment variables cleared;
// the drive-C configuration folder "\Zentrova\KIVRA\Databases" is below it.
class ConfigurationLoading : public ::testing::Test {
protected:
    void SetUp() override
    {
        char pattern[] = "/tmp/rfcal_load_XXXXXX";
        root_ = ::mkdtemp(pattern);
        const char* old = std::getenv("RFCAL_ROOT");
        hadRoot_ = old != nullptr;
        if (old)
            oldRoot_ = old;
        ::setenv("RFCAL_ROOT", root_.c_str(), 1);
        ClearEnvironment();
        databases_ = root_ / "drive_c" / "Zentrova" / "KIVRA" / "Databases";
        fs::create_directories(databases_);
    }

    void TearDown() override
    {
        ClearEnvironment();
        if (hadRoot_)
            ::setenv("RFCAL_ROOT", oldRoot_.c_str(), 1);
        else
            ::unsetenv("RFCAL_ROOT");
        fs::remove_all(root_);
    }

    static void ClearEnvironment()
    {
        VOVIRE_CTest::SetSuiteEnvironmentVar("DUT_INDEX", "");
        for (int n = 1; n <= 16; ++n)
            VOVIRE_CTest::SetSuiteEnvironmentVar("ConfigDatabasePath" + std::to_string(n), "");
    }

    void Write(const fs::path& path, const std::string& text)
    {
        fs::create_directories(path.parent_path());
        std::ofstream(path) << text;
    }

    static bool Contains(const std::vector<std::string>& list, const std::string& text)
    {
        return std::find(list.begin(), list.end(), text) != list.end();
    }

    static std::size_t IndexOf(const std::vector<std::string>& list, const std::string& text)
    {
        return static_cast<std::size_t>(std::find(list.begin(), list.end(), text) - list.begin());
    }

    fs::path root_;
    fs::path databases_;
    std::string oldRoot_;
    bool hadRoot_ = false;
};

TEST_F(ConfigurationLoading, BuiltInDefaultsWithoutFilesOrEnvironment)
{
    CGlobalRepositoryV1_0 repo;
    repo.LoadDefaultConfiguration("");
    EXPECT_FALSE(repo.IsLoading());

    EXPECT_EQ(repo.GetInt("Multi_DUT_Index"), 0);
    EXPECT_EQ(repo.GetString("ConfigDatabasePath1"), "..\\Databases");
    EXPECT_EQ(repo.GetInt("Verbose"), 1);
    EXPECT_EQ(repo.GetInt("SigGen_Offset_KHz"), 200);
    EXPECT_DOUBLE_EQ(repo.GetDouble("DeltaLoss_LB"), 0.0);
    EXPECT_TRUE(repo.GetBool("suppressModalDlg"));
    EXPECT_EQ(repo.GetString("dllName"), "Ravelin_NR5GMMW_Server.exe");
    EXPECT_EQ(repo.GetInt("8960 app change timeout in seconds"), 300);
    EXPECT_TRUE(repo.HasKey("wcdma supported applications"));
    long verbose = 0;
    repo.GetItem("VERBOSE", verbose);  // LongItems are stored as long
    EXPECT_EQ(verbose, 1);
    EXPECT_EQ(repo.GroupKeys(3).size(), 36u);
    EXPECT_EQ(repo.GroupKeys(2).size(), 14u);

    const std::vector<std::string> expected = {
        "Loading default software configuration...",
        "Loading default station configuration...",
        "Loading local station configuration...",
        "   -> FAILED/WARNING: Station configuration loading from statonconfig.xml.  Please call Test Server API "
        "to set up station configuration items",
        "Loading equipment configuration...",
        "   -> -> FAILED/WARNING: Equipment configuration loading from equipconfig.xml.  Please call Test Server "
        "API to set up test equipment items.",
    };
    EXPECT_EQ(repo.PendingDebugMessages(), expected);
    EXPECT_TRUE(repo.PendingErrorMessages().empty());

    // After the load the messages are written, not queued.
    repo.FlushPendingMessages();
    EXPECT_TRUE(repo.PendingDebugMessages().empty());
    repo.ReportDebug("after");
    EXPECT_TRUE(repo.PendingDebugMessages().empty());
}

// Every built-in item is stored under its normalised name with its type;
// station defaults are loaded after the software defaults.
TEST_F(ConfigurationLoading, EveryBuiltInItemIsStoredWithItsType)
{
    CGlobalRepositoryV1_0 repo;
    repo.LoadDefaultConfiguration("");
    struct Table { const DefaultConfigItem* items; std::size_t count; };
    for (const Table& t : {Table{DEFAULT_GENERAL_CONFIGURATION_ITEMS, DEFAULT_GENERAL_CONFIGURATION_ITEMS_COUNT},
                           Table{DEFAULT_STATION_CONFIGURATION_ITEMS, DEFAULT_STATION_CONFIGURATION_ITEMS_COUNT}}) {
        for (std::size_t i = 0; i < t.count; ++i) {
            const DefaultConfigItem& item = t.items[i];
            switch (item.type) {
            case 0: {
                std::string v;
                repo.GetItem(item.name, v);
                EXPECT_EQ(v, item.value) << item.name;
                break;
            }
            case 1: {
                double v = -1;
                repo.GetItem(item.name, v);
                EXPECT_DOUBLE_EQ(v, std::strtod(item.value, nullptr)) << item.name;
                break;
            }
            case 2: {
                long v = -1;
                repo.GetItem(item.name, v);
                EXPECT_EQ(v, std::strtol(item.value, nullptr, 10)) << item.name;
                break;
            }
            case 3: {
                bool v = false;
                repo.GetItem(item.name, v);
                EXPECT_EQ(v, std::string(item.value) == "1") << item.name;
                break;
            }
            default:
                ADD_FAILURE() << item.name;
            }
        }
    }
    // Items that the software document carries only as comments.
    for (const char* commented : {"Test In Progress File Name", "DEVUD_GetCAGC_RX_AGC_DelayMS", "GSM_SetLNARange_Delay",
                                  "GSM_SetMode_Delay"})
        EXPECT_FALSE(repo.HasKey(commented)) << commented;
}

TEST_F(ConfigurationLoading, MultiDutIndexFromTheEnvironment)
{
    struct Case { std::string text; long index; bool invalid; };
    const Case cases[] = {
        {"2", 2, false},
        {"-1", 0, true},
        {"abc", 0, false},
        {"3 phones", 3, false},
    };
    for (const auto& c : cases) {
        VOVIRE_CTest::SetSuiteEnvironmentVar("DUT_INDEX", c.text);
        CGlobalRepositoryV1_0 repo;
        repo.LoadDefaultConfiguration("");
        EXPECT_EQ(repo.GetInt("Multi_DUT_Index"), c.index) << c.text;
        EXPECT_EQ(repo.GetString("multi_dut_index"), std::to_string(c.index));  // a shared variable
        EXPECT_EQ(Contains(repo.PendingDebugMessages(), "Multi-DUT Index set to " + std::to_string(c.index)),
                  c.index != 0)
            << c.text;
        EXPECT_EQ(Contains(repo.PendingErrorMessages(),
                           "Invalid Multi-DUT Index requested. Multi-DUT Index will be set to 0."),
                  c.invalid)
            << c.text;
    }
}

TEST_F(ConfigurationLoading, StationFileOverridesDefaultsAndMayNameAnotherStationFile)
{
    const fs::path second = root_ / "cfg" / "Second.xml";
    Write(databases_ / "StationConfig.xml",
          StationDocument("<ItemGroup id=\"StringItems\">"
                          "<ConfigItem name=\"TesterName\" value=\"Bench 7\"/>"
                          "<ConfigItem name=\"StationConfigPath\" value=\"" + second.string() + "\"/>"
                          "<ConfigItem name=\"StationConfigFile\" value=\"Missing.xml\"/>"
                          "</ItemGroup>"
                          "<ItemGroup id=\"LongItems\"><ConfigItem name=\"Verbose\" value=\"0x10\"/></ItemGroup>"));
    Write(second, StationDocument("<ItemGroup id=\"StringItems\">"
                                  "<ConfigItem name=\"Tester Name\" value=\"Bench 8\"/>"
                                  "</ItemGroup>"));
    CGlobalRepositoryV1_0 repo;
    repo.LoadDefaultConfiguration("");
    EXPECT_EQ(repo.GetString("TESTERNAME"), "Bench 8");
    EXPECT_EQ(repo.GetInt("verbose"), 16);

    const auto debug = repo.PendingDebugMessages();
    const std::string first = "\\Zentrova\\KIVRA\\Databases\\StationConfig.xml";
    const auto used = IndexOf(debug, "Using StationConfigPath: " + first);
    const auto usedFile = IndexOf(debug, "Using StationConfigPath File: " + second.string());
    ASSERT_LT(used, debug.size());
    ASSERT_LT(usedFile, debug.size());
    EXPECT_LT(used, usedFile);

    // Station items (file and defaults of equal name) go with their group.
    repo.ClearGroup(7);
    EXPECT_FALSE(repo.HasKey("TesterName"));
    EXPECT_FALSE(repo.HasKey("Verbose"));  // the default is not restored
    EXPECT_TRUE(repo.HasKey("DomainName"));
}

TEST_F(ConfigurationLoading, NumberedEnvironmentFoldersAreSearched)
{
    const fs::path folder = root_ / "third";
    VOVIRE_CTest::SetSuiteEnvironmentVar("ConfigDatabasePath3", folder.string());
    VOVIRE_CTest::SetSuiteEnvironmentVar("DUT_INDEX", "1");
    Write(folder / "DUT_1" / "StationConfig.xml",
          StationDocument("<ItemGroup id=\"BoolItems\"><ConfigItem name=\"forgetUutId\" value=\"1\"/></ItemGroup>"));
    CGlobalRepositoryV1_0 repo;
    repo.LoadDefaultConfiguration("");
    EXPECT_TRUE(repo.GetBool("forgetuutid"));
    EXPECT_EQ(repo.GetString("ConfigDatabasePath3"), folder.string());
    repo.ClearGroup(5);
    EXPECT_EQ(repo.GetString("ConfigDatabasePath3"), folder.string());  // belongs to no group
    EXPECT_FALSE(repo.HasKey("forgetUutId"));
}

TEST_F(ConfigurationLoading, EquipmentFileAndClientItems)
{
    Write(databases_ / "EquipConfig.xml",
          "<Station><Equipment identifier=\"Call_Processor1\" name=\"cmw500\" type=\"CP\" ip=\"10.0.0.5\" "
          "inst=\"0\" language=\"wan_devud_native\"/></Station>");
    CGlobalRepositoryV1_0 repo;
    repo.LoadDefaultConfiguration("");
    EXPECT_TRUE(Contains(repo.PendingDebugMessages(),
                         "Using EquipConfigPath File: \\Zentrova\\KIVRA\\Databases\\EquipConfig.xml"));
    EXPECT_EQ(repo.GetInt("CALL_PROCESSOR1LINKTYPE"), 1);
    EXPECT_EQ(repo.GetString("Call_Processor1Name"), "cmw500");

    const EquipmentConfigTypes::IpConnection ip("Signal_Generator1", "smw", "SG", "2", "10.0.0.9",
                                                 EquipmentConfigTypes::ParseEquipmentOptions("cmdDelay,10"));
    repo.AddEquipmentConfigItem(ip);
    std::vector<EquipmentConfigItem> list;
    repo.GetEquipmentList(list);
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[1].identifier, "SIGNAL_GENERATOR1");
    EXPECT_EQ(repo.GetInt("signal_generator1cmddelay"), 10);
    EXPECT_EQ(repo.GetInt("signal_generator1inst"), 2);

    GenericConfigItem flag{3, "Use Extra Path", "1"};
    repo.AddStationConfigItem(flag);
    GenericConfigItem number{2, "Extra Count", "0x20"};
    repo.AddStationConfigItem(number);
    EXPECT_TRUE(repo.GetBool("useextrapath"));
    EXPECT_TRUE(repo.GetBool("USE EXTRA PATH"));
    EXPECT_EQ(repo.GetInt("ExtraCount"), 32);

    repo.ClearGroup(6);
    repo.GetEquipmentList(list);
    EXPECT_TRUE(list.empty());
    EXPECT_FALSE(repo.HasKey("CALL_PROCESSOR1NAME"));
    EXPECT_FALSE(repo.HasKey("SIGNAL_GENERATOR1IP"));
    EXPECT_TRUE(repo.HasKey("UseExtraPath"));

    // Reloading reads the files again.
    repo.LoadLocalStationConfiguration();
    repo.GetEquipmentList(list);
    EXPECT_EQ(list.size(), 1u);
}

TEST_F(ConfigurationLoading, FailureDuringLoadLeavesLoadingModeAndKeepsTheMessages)
{
    // The process-wide repository (behind the message streams) is loaded
    // before the broken file appears.
    GetGlobalRepository();
    // A ConfigItem without its value attribute makes the reader throw.
    Write(databases_ / "StationConfig.xml",
          StationDocument("<ItemGroup id=\"StringItems\"><ConfigItem name=\"Broken\"/></ItemGroup>"));
    CGlobalRepositoryV1_0 repo;
    EXPECT_THROW(repo.LoadDefaultConfiguration(""), CApplicationException);
    EXPECT_FALSE(repo.IsLoading());
    EXPECT_TRUE(Contains(repo.PendingDebugMessages(), "Loading local station configuration..."));
    repo.FlushPendingMessages();
    EXPECT_TRUE(repo.PendingDebugMessages().empty());
    // Later reports are written at once, and configuration errors throw.
    repo.ReportError("later");
    EXPECT_TRUE(repo.PendingErrorMessages().empty());
    try {
        repo.ReportConfigError("GENERAL_EXCEPTION", "bad item");
        FAIL() << "no exception";
    } catch (const CApplicationException& e) {
        EXPECT_EQ(e.GetName(), "GENERAL_EXCEPTION");
        EXPECT_EQ(e.GetMessageText(), "bad item");
    }
}

TEST_F(ConfigurationLoading, MalformedStationFileIsReportedAndLoadingGoesOn)
{
    Write(databases_ / "StationConfig.xml", "<StationConfiguration><ItemGroup");
    CGlobalRepositoryV1_0 repo;
    repo.LoadDefaultConfiguration("");
    const auto debug = repo.PendingDebugMessages();
    EXPECT_TRUE(Contains(debug, "Failed to load Station Config File: \\Zentrova\\KIVRA\\Databases\\StationConfig.xml"));
    EXPECT_FALSE(repo.PendingErrorMessages().empty());  // the reader's own report
    EXPECT_EQ(repo.GetInt("Verbose"), 1);
}

// The first use of the process-wide repository runs in a fresh process (this
// test binary, re-run for the test below), so that it really is the first.
TEST_F(ConfigurationLoading, FailedFirstUseThrowsOnceAndLeavesTheRepositoryUsable)
{
    Write(databases_ / "StationConfig.xml",
          StationDocument("<ItemGroup id=\"StringItems\"><ConfigItem name=\"Broken\"/></ItemGroup>"));
    platform::ProcessOptions options;
    options.extraEnvironment = {"RFCAL_ROOT=" + root_.string(), "RFCAL_REPOSITORY_FIRST_USE_CHILD=1"};
    options.captureOutput = true;
    const auto result = platform::RunProcess(
        {fs::read_symlink("/proc/self/exe").string(), "--gtest_filter=FirstUseChild.BrokenStationFile"}, 60000,
        options);
    ASSERT_TRUE(result.started) << result.error;
    EXPECT_EQ(result.exitCode, 0) << result.output;
    EXPECT_NE(result.output.find("[  PASSED  ] 1 test"), std::string::npos) << result.output;
}

// Runs only inside the process started by the test above.
TEST(FirstUseChild, BrokenStationFile)
{
    if (!std::getenv("RFCAL_REPOSITORY_FIRST_USE_CHILD"))
        GTEST_SKIP() << "runs as the child of ConfigurationLoading.FailedFirstUse...";
    EXPECT_THROW(GetGlobalRepository(), CApplicationException);
    IGlobalRepository* repo = GetGlobalRepository();  // loaded now, no second load
    ASSERT_NE(repo, nullptr);
    EXPECT_EQ(repo, GetGlobalRepository());
    EXPECT_EQ(repo->GetInt("Verbose"), 1);
    auto* impl = dynamic_cast<CGlobalRepositoryV1_0*>(repo);
    ASSERT_NE(impl, nullptr);
    EXPECT_FALSE(impl->IsLoading());
}

TEST_F(ConfigurationLoading, QueuedErrorsReachTheErrorStreamWhenFlushed)
{
    std::string received;
    ErrorStreamHook.Bind(&received, [](void* context, const std::string& text) {
        *static_cast<std::string*>(context) += text;
    });
    VOVIRE_CTest::SetSuiteEnvironmentVar("DUT_INDEX", "-4");
    CGlobalRepositoryV1_0 repo;
    repo.LoadDefaultConfiguration("");
    EXPECT_EQ(received.find("Invalid Multi-DUT Index"), std::string::npos);  // queued while loading
    repo.FlushPendingMessages();
    EXPECT_NE(received.find("Invalid Multi-DUT Index requested. Multi-DUT Index will be set to 0."), std::string::npos);
    repo.ReportError("written at once");
    EXPECT_NE(received.find("written at once"), std::string::npos);
    ErrorStreamHook.Bind(nullptr, nullptr);
}

} // namespace
