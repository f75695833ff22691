#include "NodesTestSupport.h"

#include <stdlib.h>

#include <fstream>
#include <sstream>

#include "base/CApplicationException.h"
#include "core/VOVIRE_CTest.h"
#include "nodes/datalogging/InstallationSeed.h"
#include "nodes/registry/TestClassTable.h"
#include "platform/PathMap.h"
#include "repository/IGlobalRepository.h"

namespace nodes_test {

namespace {

std::filesystem::path g_root;

class NodesEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        char pattern[] = "/tmp/rfcal-nodes-XXXXXX";
        const char* dir = mkdtemp(pattern);
        ASSERT_NE(dir, nullptr);
        g_root = dir;
        setenv("RFCAL_ROOT", dir, 1);
        unsetenv("RFCAL_DRIVE_S");
        unsetenv("USERDNSDOMAIN");
        unsetenv("RFCAL_MAKER_DOMAIN");
        WriteFile(g_root / "drive_c" / "Zentrova" / "KIVRA" / "Databases" / "StationConfig.xml",
                  "<?xml version=\"1.0\"?>\n"
                  "<!DOCTYPE StationConfiguration [ <!ATTLIST ItemGroup id ID #REQUIRED> ]>\n"
                  "<StationConfiguration><ItemGroup id=\"BoolItems\">"
                  "<ConfigItem name=\"enableServerDebugLogsOutput\" value=\"1\"/>"
                  "<ConfigItem name=\"suppressModalDlg\" value=\"1\"/>"
                  "</ItemGroup></StationConfiguration>\n");
        SeedInstallationRoot();
        GetGlobalRepository();
        GetUIManager();
        RegisterTestClasses();
    }
    void TearDown() override {
        std::error_code ec;
        if (!g_root.empty()) std::filesystem::remove_all(g_root, ec);
    }
};

[[maybe_unused]] ::testing::Environment* const g_environment =
    ::testing::AddGlobalTestEnvironment(new NodesEnvironment());

}  // namespace

const std::filesystem::path& Root() { return g_root; }

std::filesystem::path Mapped(const std::string& windowsPath) { return platform::MapPath(windowsPath); }

std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void WriteFile(const std::filesystem::path& path, const std::string& text) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

bool RunNode(const std::string& className, const std::map<std::string, std::string>& parameters,
             const std::string& testName) {
    TestRecord record;
    record.testName = testName.empty() ? className : testName;
    record.className = className;
    for (const auto& [name, value] : parameters) record.parameters[name] = TestParameter{name, value, "", "", ""};
    VOVIRE_CTestClassInfo* info = FindTestClassInfo(className);
    if (!info) return false;
    VOVIRE_TreeFacade::SetCurrentTestName(record.testName);
    return TestDatabase::RunTest(record, *info);
}

}  // namespace nodes_test
