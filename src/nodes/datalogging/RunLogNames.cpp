// The run's identity, its log names and its local and server folder trees.
#include <cctype>
#include <cstdio>

#include "base/CApplicationException.h"
#include "core/CoreServices.h"
#include "logging/CXMLDataLoggerAdapter.h"
#include "logging/LogUtilities.h"
#include "logging/streams/CUIManagerV1_0.h"
#include "nodes/datalogging/CFinalizeDataLogging.h"
#include "nodes/datalogging/LogFileOps.h"
#include "repository/IGlobalRepository.h"
#include "repository/TextHelpers.h"
#include "keys/RepositoryEntryNames.h"

namespace detail_RunLogNames {

std::string ModuleNameOf(IGlobalRepository& r) {
    std::string dll = r.GetString(RepositoryEntryNames::kDllName, "");
    return dll.size() > 4 ? dll.substr(0, dll.size() - 4) : std::string();
}

// The folder of the station's HTML stylesheet, with a trailing backslash.
std::string StylesheetFolderOf() {
    const std::string path = core_services::ConfigDatabaseFilePath("DataLogStyleHTML");
    const size_t cut = path.find_last_of("/\\");
    return cut == std::string::npos ? std::string() : path.substr(0, cut) + "\\";
}

std::string TechnologyTag(std::string source) {
    for (char& ch : source) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    static const std::pair<const char*, const char*> kWords[] = {
        {"wcdma", "W"}, {"cdma2000", "C"}, {"tds", "T"}, {"lte", "L"}, {"gsm", "G"},
        {"edge", "G"},  {"wlan", "A"},     {"gnss", "P"}, {"nec", "N"}};
    std::string tag;
    for (const auto& [word, letter] : kWords) {
        if (source.find(word) != std::string::npos) {
            tag = letter;
            break;
        }
    }
    if (source.find("multimode") != std::string::npos) tag = "M";
    if (source.find("radiated") != std::string::npos) tag = "R";
    return tag;
}

}  // namespace detail_RunLogNames

std::string CFinalizeDataLogging::PhoneUutId(size_t index) const {
    // An empty phone list is a list of one unidentified phone.
    if (index >= phones.Size()) return "None";
    return SafeNameComponent(phones[index].uutId);
}

void CFinalizeDataLogging::LoadRunInformation() {
    IGlobalRepository& r = *m_repository;
    parallelPhone = r.GetInt("boolParallelPhoneTest", 0) != 0;
    multiPhone = r.GetInt(RepositoryEntryNames::kBoolMultiPhoneTest, 0) != 0;
    if (multiPhone) uutIndex = static_cast<int32_t>(r.GetInt(RepositoryEntryNames::kUUTIndexToString));
    phones.LoadFromRepository();
    uutId = r.GetString("UUTID", "None");
    uutType = r.GetString("UUTType");
    testerName = r.GetString("TesterName");
    testerType = r.GetString("TesterType");
    testTreeId = r.GetString("TestTreeID");
    moduleName = detail_RunLogNames::ModuleNameOf(r);
    if (r.HasKey(RepositoryEntryNames::kDomainName)) {
        domainName = r.GetString(RepositoryEntryNames::kDomainName);
    } else {
        m_uiManager->WriteError("Domain name is not present in station config. Logging under UNKNOWN domain", true);
        domainName = "Unknown";
    }
    swBuildVersion = r.GetString("UUT_SW_Build_Version", "");
    deviceSerialNumber = r.GetString("UUT_Device_serial_Number", "");
    stylesheetFolder = detail_RunLogNames::StylesheetFolderOf();
    moduleVersion.ReadVersionInfo(moduleName);
    const std::vector<std::string> fields = SplitString(moduleVersion.fileVersion, ',');
    if (fields.size() >= 2) {
        moduleVersionMajor = fields[0];
        moduleVersionMinor = fields[1];
    }
    runTimestamp = RunTimestampNow();
    if (r.HasKey(RepositoryEntryNames::kUseTestStarttime) && r.HasKey(RepositoryEntryNames::kTestStarttime)) runTimestamp = r.GetString(RepositoryEntryNames::kTestStarttime);
    r.SetString(RepositoryEntryNames::kFinalizeDataLoggingTimeStamp, runTimestamp, 3);
    ApplyLogConfig(uutId);
    if (globalSettings && !LogKindOn(kLogKindTpl3)) tplEnabled = false;
    r.SetBool(RepositoryEntryNames::kEnableTPLLogging, tplEnabled, 3);
}

void CFinalizeDataLogging::ApplyLogConfig(const std::string& unitId) {
    char dutText[16] = {};
    std::snprintf(dutText, sizeof dutText, "%02d", dutIndex);
    VOVIRE_TreeFacade facade;
    std::string treeName = facade.GetTreeName(facade.GetCurrentNode(), "Linked File Path");
    if (treeName.empty()) {
        treeName = VOVIRE_CTest::GetSuiteEnvironmentVar("XTT_PATH_PASSED_TO_TEST_SERVER");
        m_uiManager->WriteDebug("XTT_PATH_PASSED_TO_TEST_SERVER:" + treeName, true);
    }
    const size_t slash = treeName.find_last_of("\\/");
    if (slash != std::string::npos) treeName.erase(0, slash + 1);
    const size_t dot = treeName.rfind('.');
    if (dot != std::string::npos) treeName.erase(dot);
    LoadLogConfig("C:\\Zentrova\\KIVRA\\LogConfig\\KIVRA_Logging_Configuration.xml", treeName, dutText, unitId,
                  &globalSettings, &logConfig);
    if (globalSettings && logConfig.FileNameTemplate.find("%TECHNOLOGIES%") != std::string::npos) {
        std::string source = moduleName;
        if (moduleName.find("Dunmere") != std::string::npos) source = facade.GetCurrentTestName(0);
        std::string name = logConfig.FileNameTemplate;
        ReplaceFirst(name, "%TECHNOLOGIES%", detail_RunLogNames::TechnologyTag(source).c_str());
        name += m_adapter->IsPassed() ? "_P" : "_F";
        logConfig.FileNameTemplate = name;
    }
}

void CFinalizeDataLogging::BuildLogFileNames() {
    baseNames.clear();
    if (globalSettings) {
        if (parallelPhone) {
            for (size_t i = 0; i < phones.Size(); ++i) {
                ApplyLogConfig(phones[i].uutId);
                baseNames.push_back(logConfig.FileNameTemplate);
            }
        } else {
            if (multiPhone) ApplyLogConfig(PhoneUutId(static_cast<size_t>(uutIndex)));
            baseNames.push_back(logConfig.FileNameTemplate);
        }
        if (!baseNames.empty()) currentBaseName = baseNames.back();
        stylesheetFolder = logConfig.StylesheetFolder + "\\";
        return;
    }
    std::string prefix;
    if (useFileNamePrefix && !fileNamePrefix.empty()) {
        prefix = fileNamePrefix;
        if (prefix.size() > 2 && prefix.front() == '%' && prefix.back() == '%') {
            try {
                prefix = m_repository->GetString(prefix.substr(1, prefix.size() - 2));
            } catch (CApplicationException&) {
                m_uiManager->WriteError("Cfg lookup failed on prefix key", true);
            }
        }
        prefix = SafeNameComponent(prefix) + "_";
    }
    const auto nameOf = [&](size_t i) {
        return prefix + PhoneUutId(i) + "__" + SafeNameComponent(testerName) + "__" + runTimestamp;
    };
    if (parallelPhone) {
        for (size_t i = 0; i < phones.Size(); ++i) baseNames.push_back(nameOf(i));
    } else {
        baseNames.push_back(nameOf(multiPhone ? static_cast<size_t>(uutIndex) : 0));
    }
    currentBaseName = baseNames.back();
}

void CFinalizeDataLogging::BuildLogFolders() {
    std::string ext = ".xml";
    localPaths.clear();
    serverPaths.clear();
    if (globalSettings) {
        compressLog = LogKindOn(kLogKindCxml) ? 1 : 0;
        if (compressLog) ext = ".cxml";
        localFolder = logConfig.LogFolder + "\\";
        serverFolder = localFolder;
        if (logConfig.CreateFolderForEachLogFlag) log_file_ops::CreateFolder(serverFolder + "XML\\");
        const std::string sub = logConfig.CreateFolderForEachLogFlag ? "XML\\" : "";
        for (const std::string& base : baseNames) {
            localPaths.push_back(localFolder + sub + base + ext);
            serverPaths.push_back(serverFolder + sub + base + ext);
        }
        serverDrive = false;
        return;
    }
    if (compressLog) ext = ".cxml";
    serverFolder = filePathName;
    NormalizeLogPath(serverFolder);
    serverDrive = serverFolder.rfind("s:", 0) == 0 || serverFolder.rfind("S:", 0) == 0;
    localFolder = "C:\\Logs2\\";
    log_file_ops::CreateFolders(localFolder);
    log_file_ops::CreateFolders(serverFolder);
    if (pathMode != 1) {
        const std::string levels[] = {uutType,  moduleName, "Version_" + moduleVersionMajor + "." + moduleVersionMinor,
                                      testTreeId, domainName, testerName};
        for (const std::string& level : levels) {
            const std::string name = SafeNameComponent(level);
            localFolder += name + "\\";
            serverFolder += name + "\\";
            log_file_ops::CreateFolder(localFolder);
            log_file_ops::CreateFolder(serverFolder);
            createdLocalFolders.push_back(localFolder);
        }
    }
    if (parallelPhone) {
        for (const std::string& base : baseNames) {
            localPaths.push_back(localFolder + base + ext);
            serverPaths.push_back(serverFolder + base + ext);
        }
    } else if (!baseNames.empty()) {
        localPaths.push_back(localFolder + baseNames.front() + ext);
        serverPaths.push_back(serverFolder + baseNames.front() + ext);
    }
}
