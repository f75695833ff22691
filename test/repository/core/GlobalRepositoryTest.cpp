#include "repository/CGlobalRepositoryV1_0.h"

#include "base/CApplicationException.h"
#include "repository/TextHelpers.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <thread>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// Runs f and returns the CApplicationException it throws.
template <class F>
CApplicationException Thrown(F f)
{
    try {
        f();
    } catch (const CApplicationException& e) {
        return e;
    }
    ADD_FAILURE() << "no CApplicationException";
    return CApplicationException("", "");
}

class GlobalRepository : public ::testing::Test {
protected:
    CGlobalRepositoryV1_0 repo;
};

TEST_F(GlobalRepository, ReadOnceValueIsConsumedByTheFirstTypedRead)
{
    repo.SetInt("Verbose", 2, 0);
    EXPECT_EQ(repo.GetInt("verbose"), 2);
    const auto e = Thrown([&] { repo.GetInt("VERBOSE"); });
    EXPECT_EQ(e.GetName(), "GENERAL_CONFIG_NO_GET");
    EXPECT_EQ(e.GetMessageText(), "IPC: VERBOSE");
    EXPECT_EQ(repo.GetInt("Verbose", 7), 7);

    // A read with default consumes it as well; so does GetItem.
    repo.SetInt("Verbose", 2, 0);
    EXPECT_EQ(repo.GetInt("Verbose", 7), 2);
    EXPECT_FALSE(repo.HasKey("Verbose"));
    repo.SetContainerItem("List", std::vector<int>{1}, 0);
    std::vector<int> list;
    repo.GetItem("list", list);
    EXPECT_FALSE(repo.HasKey("LIST"));

    // Lifetimes above 0 survive reads.
    repo.SetString("Kept", "x", 3);
    EXPECT_EQ(repo.GetString("kept"), "x");
    EXPECT_EQ(repo.GetString("kept"), "x");
}

TEST_F(GlobalRepository, WriteReplacesTypeAndLifetime)
{
    repo.SetString("A", "text", 3);
    repo.SetInt("a", 4, 0);
    EXPECT_EQ(Thrown([&] { repo.GetString("A"); }).GetMessageText(), "A: stored as long, read as text");
    EXPECT_EQ(repo.GetInt("A"), 4);
    EXPECT_FALSE(repo.HasKey("A"));
}

TEST_F(GlobalRepository, SweepRemovesEveryLifetimeUpToTheLimit)
{
    struct Case { int limit; std::vector<std::string> kept; };
    const Case cases[] = {
        {2, {"D", "F"}},
        {1, {"C", "D", "F"}},
        {3, {"F"}},
        {-1, {"A", "B", "C", "D", "F"}},
    };
    for (const auto& c : cases) {
        CGlobalRepositoryV1_0 r;
        // Entries to be removed come first and follow each other in key order.
        r.SetInt("A", 1, 0);
        r.SetInt("B", 1, 1);
        r.SetInt("C", 1, 2);
        r.SetInt("D", 1, 3);
        r.SetInt("E", 1, -1);
        r.SetInt("F", 1, 7);
        long configValue = 5;
        r.SetGroupItem(7, "G", &configValue);  // no lifetime: never swept
        r.RemoveValuesUpToLifetime(c.limit);
        std::vector<std::string> kept;
        for (const char* k : {"A", "B", "C", "D", "E", "F"})
            if (r.HasKey(k))
                kept.push_back(k);
        EXPECT_EQ(kept, c.kept) << c.limit;
        EXPECT_TRUE(r.HasKey("G"));
    }
}

TEST_F(GlobalRepository, RemoveValueAndReadOnceRule)
{
    repo.SetInt("X", 1, 0);
    repo.RemoveIfReadOnce("x");
    EXPECT_FALSE(repo.HasKey("X"));
    repo.SetInt("Y", 1, 1);
    repo.RemoveIfReadOnce("y");
    EXPECT_TRUE(repo.HasKey("Y"));
    repo.RemoveValue(" y ");
    EXPECT_FALSE(repo.HasKey("Y"));
    repo.RemoveValue("never there");  // no effect, no failure
}

TEST_F(GlobalRepository, TypedReadsFallBackToSharedVariablesLikeAtoiAndAtof)
{
    repo.SetSharedInt("Shared K", 5);
    EXPECT_TRUE(repo.HasKey("sharedk"));
    EXPECT_EQ(repo.GetInt("SHAREDK"), 5);
    EXPECT_EQ(repo.GetString("SharedK"), "5");
    repo.SetInt("SharedK", 9, 3);
    EXPECT_EQ(repo.GetInt("SharedK"), 9);  // the own value hides the shared one
    repo.RemoveValue("SharedK");
    EXPECT_EQ(repo.GetInt("SharedK"), 5);

    struct Case { std::string text; long asInt; double asDouble; bool asBool; };
    const Case cases[] = {
        {"42", 42, 42.0, true},
        {"  -7xyz", -7, -7.0, true},
        {"true", 0, 0.0, false},
        {"0", 0, 0.0, false},
        {"2.75", 2, 2.75, true},
        {"1e3", 1, 1000.0, true},
        {"", 0, 0.0, false},
        {"99999999999", 2147483647, 99999999999.0, true},
    };
    for (const auto& c : cases) {
        repo.SetSharedString("SharedText", c.text);
        EXPECT_EQ(repo.GetInt("SharedText"), c.asInt) << c.text;
        EXPECT_DOUBLE_EQ(repo.GetDouble("SharedText"), c.asDouble) << c.text;
        EXPECT_EQ(repo.GetBool("SharedText"), c.asBool) << c.text;
        EXPECT_EQ(repo.GetString("SharedText"), c.text);
    }

    struct Number { double value; const char* text; };
    for (const Number& n : {Number{0.5, "0.5"}, Number{1234.567, "1234.57"}, Number{1e-7, "1e-07"},
                            Number{-3.0, "-3"}, Number{1234567.0, "1.23457e+06"}}) {
        repo.SetSharedDouble("SharedDouble", n.value);
        EXPECT_EQ(repo.GetString("SharedDouble"), n.text);
    }
    repo.SetSharedInt("SharedInt", -12);
    EXPECT_EQ(repo.GetString("SharedInt"), "-12");

    // GetItem never looks at shared variables; its description is the
    // normalised key.
    long v = 0;
    const auto e = Thrown([&] { repo.GetItem("shared k", v); });
    EXPECT_EQ(e.GetName(), "GENERAL_CONFIG_NO_GET");
    EXPECT_EQ(e.GetMessageText(), "SHAREDK");
}

TEST_F(GlobalRepository, ReadsWithAnotherTypeAreRefusedExceptTheIntegerWidenings)
{
    const EquipCommTL_Type link = EQUIP_COMM_TL_VISA;
    const int pad = 5;
    const long filter = -2;
    repo.SetGroupItem(6, "Dev1LinkType", &link);
    repo.SetGroupItem(6, "Dev1Pad", &pad);
    repo.SetGroupItem(6, "Dev1FilterIndex", &filter);
    EXPECT_EQ(repo.GetInt("DEV1LINKTYPE"), 3);
    EXPECT_EQ(repo.GetInt("dev1pad"), 5);
    EXPECT_EQ(repo.GetInt("dev1filterindex"), -2);

    repo.SetDouble("D", 2.5, 0);
    repo.SetBool("B", true, 3);
    repo.SetInt("L", 1, 3);
    repo.SetString("S", std::string(300, 's'), 3);
    struct Case { std::function<void()> read; std::string message; };
    const Case cases[] = {
        {[&] { repo.GetInt("D"); }, "D: stored as double, read as long"},
        {[&] { repo.GetInt("B"); }, "B: stored as bool, read as long"},
        {[&] { repo.GetDouble("L"); }, "L: stored as long, read as double"},
        {[&] { repo.GetBool("L"); }, "L: stored as long, read as bool"},
        {[&] { repo.GetBool("S"); }, "S: stored as text, read as bool"},
        {[&] { repo.GetString("DEV1PAD"); }, "DEV1PAD: stored as int, read as text"},
        {[&] { repo.GetDouble("Dev1LinkType", 1.0); }, "DEV1LINKTYPE: stored as EquipCommTL_Type, read as double"},
        {[&] { int i; repo.GetItem("L", i); }, "L: stored as long, read as int"},
    };
    for (const auto& c : cases) {
        const auto e = Thrown(c.read);
        EXPECT_EQ(e.GetName(), "GENERAL_CONFIG_NO_GET");
        EXPECT_EQ(e.GetMessageText(), c.message);
    }
    // A refused read does not consume a read-once value.
    EXPECT_DOUBLE_EQ(repo.GetDouble("D"), 2.5);
}

TEST_F(GlobalRepository, GroupItemsAndClearing)
{
    const std::string text = "v";
    const bool flag = true;
    const double number = 1.5;
    for (int ignored : {0, 4, 5, 9, 10}) {
        repo.SetGroupItem(ignored, "Ignored", &text);
        EXPECT_FALSE(repo.HasKey("Ignored")) << ignored;
    }
    repo.SetGroupItem(6, "Equip Name", &text);
    repo.SetGroupItem(7, "Station Flag", &flag);
    repo.SetGroupItem(8, "Other", &number);
    repo.SetGroupItem(2, "Default", &text);
    repo.SetGroupItem(7, "Station Flag", &flag);
    EXPECT_EQ(repo.GroupKeys(7), (std::vector<std::string>{"STATIONFLAG", "STATIONFLAG"}));
    EXPECT_EQ(repo.GroupKeys(6), (std::vector<std::string>{"EQUIPNAME"}));

    EquipmentConfigItem item;
    item.identifier = "CALL_PROCESSOR1";
    repo.AppendEquipment(item);

    repo.ClearGroup(4);
    repo.ClearGroup(9);
    EXPECT_TRUE(repo.HasKey("EquipName"));

    repo.ClearGroup(5);
    EXPECT_FALSE(repo.HasKey("EquipName"));
    EXPECT_FALSE(repo.HasKey("StationFlag"));
    EXPECT_FALSE(repo.HasKey("Other"));
    EXPECT_TRUE(repo.HasKey("Default"));
    EXPECT_TRUE(repo.GroupKeys(7).empty());
    std::vector<EquipmentConfigItem> list{item, item};
    repo.GetEquipmentList(list);
    EXPECT_TRUE(list.empty());

    // Clearing 6 without entries leaves the equipment list alone.
    repo.AppendEquipment(item);
    repo.ClearGroup(6);
    repo.GetEquipmentList(list);
    EXPECT_EQ(list.size(), 1u);

    // A key stored by two groups goes with the first group cleared.
    repo.SetGroupItem(2, "Shared Name", &text);
    repo.SetGroupItem(7, "Shared Name", &text);
    repo.ClearGroup(7);
    EXPECT_FALSE(repo.HasKey("SharedName"));
    EXPECT_EQ(repo.GroupKeys(2).back(), "SHAREDNAME");

    // Removed keys are skipped when the group is cleared later.
    repo.SetGroupItem(7, "Gone", &text);
    repo.RemoveValue("Gone");
    repo.ClearGroup(7);
}

TEST_F(GlobalRepository, ConfigurationItemsHaveNoLifetime)
{
    repo.SetInt("Cfg", 1, 0);
    const long value = 8;
    repo.SetGroupItem(7, "cfg", &value);
    EXPECT_EQ(repo.GetInt("CFG"), 8);
    EXPECT_EQ(repo.GetInt("CFG"), 8);
    repo.RemoveValuesUpToLifetime(3);
    EXPECT_TRUE(repo.HasKey("CFG"));
}

TEST_F(GlobalRepository, FormatWithRepositoryValues)
{
    repo.SetInt("T", 25, 3);
    repo.SetString("UNIT", "ok", 3);
    repo.SetDouble("G", 2.5, 3);
    struct Case { std::string format; std::vector<std::string> keys; bool useValues; std::string out; };
    const Case cases[] = {
        {"Temp %d C, %s%%", {"T", "unit"}, true, "Temp 25 C, ok%"},
        {"Temp %d C, %s%%", {"T", "UNIT"}, false, "Temp T C, UNIT%"},
        {"a%db%", {}, true, "a%b"},
        {"%f|%g|%i", {"G", "G", "T"}, true, "2.500000|2.500000|25"},
        {"%x", {"T"}, false, "T"},
        {"no placeholders", {"T"}, true, "no placeholders"},
        {"%s %s", {"UNIT"}, true, "ok %"},
        {"100%", {"T"}, true, "100"},
    };
    for (const auto& c : cases) {
        std::string out = "old";
        FormatWithRepositoryValues(repo, out, c.format, c.keys, c.useValues);
        EXPECT_EQ(out, c.out) << c.format;
    }

    std::string out;
    for (const char* bad : {"x %x", "x %5d"}) {
        const auto e = Thrown([&] { FormatWithRepositoryValues(repo, out, bad, {"T"}, true); });
        EXPECT_EQ(e.GetName(), "GENERAL_EXCEPTION");
        EXPECT_EQ(e.GetMessageText(), "Invalid format specifier");
        std::string file;
        int32_t line = 0;
        e.GetSourceLocation(file, line);
        EXPECT_EQ(file, "globalrepository\\iglobalrepository");
        EXPECT_EQ(line, 445);
        EXPECT_EQ(out, "x ");
    }

    // Reads are typed reads: read-once values are consumed, missing keys throw.
    repo.SetInt("Once", 3, 0);
    FormatWithRepositoryValues(repo, out, "%d", {"Once"}, true);
    EXPECT_EQ(out, "3");
    EXPECT_THROW(FormatWithRepositoryValues(repo, out, "%d", {"Once"}, true), CApplicationException);
    repo.SetDouble("Huge", 1e300, 3);
    FormatWithRepositoryValues(repo, out, "%f", {"Huge"}, true);
    EXPECT_EQ(out.size(), 308u);
}

class TempFolder {
public:
    TempFolder()
    {
        char pattern[] = "/tmp/rfcal_repo_XXXXXX";
        path_ = ::mkdtemp(pattern);
    }
    ~TempFolder() { fs::remove_all(path_); }
    const fs::path& path() const { return path_; }
    void Touch(const fs::path& relative) const
    {
        fs::create_directories((path_ / relative).parent_path());
        std::ofstream(path_ / relative) << "x";
    }

private:
    fs::path path_;
};

TEST_F(GlobalRepository, ServerFolderAndPathResolution)
{
    EXPECT_THROW(repo.GetServerFolder(), CApplicationException);  // no "dllName"
    repo.SetString("dllName", "NoSuchModule.exe", 3);
    const std::string exeFolder = GetModuleFolder();
    EXPECT_EQ(repo.GetServerFolder(), exeFolder);

    struct Case { std::string text, resolved; };
    const Case cases[] = {
        {"..\\Databases", exeFolder + "\\..\\Databases"},
        {"", exeFolder + "\\"},
        {"\\Zentrova\\KIVRA", "\\Zentrova\\KIVRA"},
        {"C:\\Cfg", "C:\\Cfg"},
        {"/etc/rfcal", "/etc/rfcal"},
    };
    for (const auto& c : cases) {
        repo.SetString("SomePath", c.text, 3);
        EXPECT_EQ(repo.ResolvePath("somepath"), c.resolved) << c.text;
    }
}

TEST_F(GlobalRepository, ConfigurationFilesAreSearchedInTheNumberedFolders)
{
    TempFolder first, second;
    repo.SetString("dllName", "NoSuchModule.exe", 3);
    repo.SetString("ConfigDatabasePath1", first.path().string(), 3);
    repo.SetString("ConfigDatabasePath2", second.path().string(), 3);
    repo.SetString("EquipConfigFile", "EquipConfig.xml", 3);
    repo.SetInt("Multi_DUT_Index", 1, 3);

    EXPECT_EQ(repo.GetConfigDatabaseFilePath("EquipConfigFile"), "");
    second.Touch("DUT_1/EquipConfig.xml");
    EXPECT_EQ(repo.GetConfigDatabaseFilePath("EquipConfigFile"), second.path().string() + "\\DUT_1\\EquipConfig.xml");
    first.Touch("DUT_1/EquipConfig.xml");
    EXPECT_EQ(repo.GetConfigurationFilePath(1), first.path().string() + "\\DUT_1\\EquipConfig.xml");

    // Without a phone index the files sit in the folder itself.
    repo.SetInt("Multi_DUT_Index", 0, 3);
    EXPECT_EQ(repo.GetConfigDatabaseFilePath("EquipConfigFile"), "");
    second.Touch("EquipConfig.xml");
    EXPECT_EQ(repo.GetConfigDatabaseFilePath("EquipConfigFile"), second.path().string() + "\\EquipConfig.xml");

    // A relative folder is taken below the server folder.
    repo.SetString("ConfigDatabasePath1", "..\\Databases", 3);
    repo.SetString("ConfigDatabasePath2", "\\Zentrova\\KIVRA\\Databases", 3);
    EXPECT_EQ(repo.GetConfigDatabaseFilePath("EquipConfigFile"), "");

    // With the unnumbered folder key the file is not checked.
    repo.SetString("ConfigDatabasePath", "C:\\Cfg", 3);
    repo.SetInt("Multi_DUT_Index", 2, 3);
    EXPECT_EQ(repo.GetConfigDatabaseFilePath("EquipConfigFile"), "C:\\Cfg\\EquipConfig.xml");

    EXPECT_EQ(repo.GetConfigDatabaseFilePath("MissingFileKey"), "");
    EXPECT_EQ(repo.GetConfigurationFilePath(3), "");
    EXPECT_EQ(repo.GetConfigurationFilePath(-1), "");
}

TEST_F(GlobalRepository, DutPathInsertsThePhoneFolder)
{
    EXPECT_EQ(repo.GetDutPath("EquipConfigPath"), "");
    repo.SetString("EquipConfigPath", "C:\\Cfg\\EquipConfig.xml", 3);
    EXPECT_EQ(repo.GetDutPath("EquipConfigPath"), "C:\\Cfg\\EquipConfig.xml");
    repo.SetSharedInt("Multi_DUT_Index", 3);
    EXPECT_EQ(repo.GetDutPath("equipconfigpath"), "C:\\Cfg\\DUT_3\\EquipConfig.xml");
    EXPECT_EQ(repo.GetConfigurationFilePath(1), "C:\\Cfg\\DUT_3\\EquipConfig.xml");
    repo.SetString("EquipConfigPath", "/srv/cfg/EquipConfig.xml", 3);
    EXPECT_EQ(repo.GetDutPath("EquipConfigPath"), "/srv/cfg/DUT_3/EquipConfig.xml");
    repo.SetSharedInt("Multi_DUT_Index", -1);
    EXPECT_EQ(repo.GetDutPath("EquipConfigPath"), "/srv/cfg/EquipConfig.xml");
}

TEST(GlobalRepositoryThreads, ConcurrentUseKeepsEveryValue)
{
    CGlobalRepositoryV1_0 repo;
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&repo, t] {
            for (int i = 0; i < 500; ++i) {
                const std::string key = "T" + std::to_string(t) + "_" + std::to_string(i);
                repo.SetInt(key, i, i % 2 == 0 ? 0 : 3);
                repo.SetString("Common", key, 3);
                repo.SetInt("Scratch" + std::to_string(t), i, -1);
                if (i % 2 == 0) {
                    EXPECT_EQ(repo.GetInt(key), i);
                }
                repo.GetString("Common");
                if (i % 50 == 0)
                    repo.RemoveValuesUpToLifetime(-1);
            }
        });
    }
    for (auto& th : threads)
        th.join();
    for (int t = 0; t < 4; ++t) {
        for (int i = 0; i < 500; ++i) {
            const std::string key = "T" + std::to_string(t) + "_" + std::to_string(i);
            if (i % 2 == 1) {
                EXPECT_EQ(repo.GetInt(key), i);
            } else {
                EXPECT_FALSE(repo.HasKey(key));
            }
        }
    }
}

TEST(GlobalRepositoryThreads, FirstUseFromSeveralThreadsBuildsOneRepository)
{
    // No station files of the user's installation.
    TempFolder root;
    ::setenv("RFCAL_ROOT", root.path().c_str(), 1);
    std::vector<IGlobalRepository*> seen(8, nullptr);
    std::vector<std::thread> threads;
    for (std::size_t i = 0; i < seen.size(); ++i)
        threads.emplace_back([&seen, i] {
            try {
                seen[i] = GetGlobalRepository();
            } catch (const CApplicationException&) {
                seen[i] = GetGlobalRepository();
            }
        });
    for (auto& th : threads)
        th.join();
    ASSERT_NE(seen[0], nullptr);
    for (auto* r : seen)
        EXPECT_EQ(r, seen[0]);
    EXPECT_EQ(GetGlobalRepository(), seen[0]);
    EXPECT_NE(dynamic_cast<CGlobalRepositoryV1_0*>(seen[0]), nullptr);
}

} // namespace
