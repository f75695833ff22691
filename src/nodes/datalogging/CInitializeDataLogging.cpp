#include "nodes/datalogging/CInitializeDataLogging.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <ctime>

#include "base/CApplicationException.h"
#include "core/CModuleVersion.h"
#include "logging/CTimeProfiler.h"
#include "logging/CXMLDataLoggerAdapter.h"
#include "logging/LogConfig.h"
#include "logging/LogUtilities.h"
#include "logging/streams/CUIManagerV1_0.h"
#include "nodes/datalogging/CFinalizeDataLogging.h"
#include "nodes/datalogging/LogFileOps.h"
#include "nodes/registry/TestClassFunctions.h"
#include "repository/IGlobalRepository.h"
#include "repository/TextHelpers.h"
#include "keys/RepositoryEntryNames.h"

namespace detail_InitializeDataLogging {
std::string Lower(std::string text) {
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

std::string UtcStartTime() {
    const auto now = std::chrono::system_clock::now();
    const std::time_t t = std::chrono::system_clock::to_time_t(now);
    const int ms =
        static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000);
    struct tm u {};
    gmtime_r(&t, &u);
    char text[64] = {};
    std::snprintf(text, sizeof text, "%d-%02d-%02d %02d:%02d:%02d.%03d", u.tm_year + 1900, u.tm_mon + 1, u.tm_mday,
                  u.tm_hour, u.tm_min, u.tm_sec, ms);
    return text;
}

// Splits a module's file version "a,b,c,d" into major, minor, build, revision.
void SplitVersion(const std::string& fileVersion, std::string (&parts)[4]) {
    const std::vector<std::string> fields = SplitString(fileVersion, ',');
    if (fields.size() >= 2) {
        parts[0] = fields[0];
        parts[1] = fields[1];
    }
    if (fields.size() == 4) {
        parts[2] = fields[2];
        parts[3] = fields[3];
    }
}
}  // namespace detail_InitializeDataLogging

std::string& CInitializeDataLogging::DllName() {
    static std::string name;
    return name;
}

std::string& CInitializeDataLogging::DllVersion() {
    static std::string version;
    return version;
}

CInitializeDataLogging::CInitializeDataLogging() : m_uiManager(GetUIManager()), m_repository(GetGlobalRepository()) {}

std::string CInitializeDataLogging::TreeFilePath() const {
    VOVIRE_TreeFacade facade;
    std::string path = facade.GetTreeName(facade.GetCurrentNode(), "Linked File Path");
    return path.empty() ? facade.GetToolFolder() : path;
}

std::string CInitializeDataLogging::FileNameOf(const std::string& path) {
    const size_t slash = path.find_last_of("\\/");
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    const size_t dot = name.rfind('.');
    return dot == std::string::npos ? std::string() : name.substr(0, dot);
}

bool CInitializeDataLogging::Run() {
    using namespace detail_InitializeDataLogging;
    IGlobalRepository& r = *m_repository;
    std::string errors;
    r.SetString(RepositoryEntryNames::kTestStarttime, RunTimestampNow(), 3);
    r.SetString(RepositoryEntryNames::kTestStarttimeUTC, UtcStartTime(), 3);
    bool blockOk = true;
    bool fileNameOk = true;
    bool versionOk = true;
    try {
        std::string unused;
        const bool internal = IsInternalNetwork();
        const bool mapped = CheckServerMapping(unused);
        serverLogging = internal && mapped;
        if (r.HasKey(RepositoryEntryNames::kFinalizeDataLoggingPATH))
            logPathMode = static_cast<uint8_t>(r.GetInt(RepositoryEntryNames::kFinalizeDataLoggingPATH) & 0xFF);
        if (logPathMode == 2 && !serverLogging)
            throw CApplicationException("GENERAL_EXCEPTION",
                                        "Do not connect to Server, please change SUITE setting in station config.",
                                        "Tests\\InitFinalizeDataLog\\initializedatalogging", __LINE__, "");
        fileNameOk = ParseTreeFileName(errors);
        versionOk = serverLogging && logPathMode != 1 ? CheckDllVersion() : true;
        StoreTreeIdentity();
        CXMLDataLoggerAdapter& adapter = GetXMLDataLoggerAdapter();
        ConnectedPhoneInfoList phones;
        phones.LoadFromRepository();
        std::string revision, path, unc;
        GetTreeRevision(revision);
        GetLinkedFilePath(path);
        GetUncPath(path, unc);
        for (size_t i = 0; i < phones.Size(); ++i) {
            adapter.SelectLogger(static_cast<int32_t>(i));
            IDataLogger* logger = adapter.CurrentLogger();
            if (logger && !logger->HasTestCollection()) {
                logger->BeginTestCollection(r.GetString("TesterType", ""));
                LogStationInfo(adapter);
            } else {
                m_uiManager->WriteDebug(
                    "Attempted to reinitialize test log, results will be written to existing TestCollection", true);
            }
            r.SetString("CfgID_ImgName", treeImageName, 1);
            r.SetString("CfgID_ImgVer", revision, 1);
            r.SetString("CfgID_ImgPath", path, 1);
            r.SetString("CfgID_ImgUNCPath", unc, 1);
        }
        ClearRunLogFiles();
        ClearFoldersToRemove();
        ClearCrashDumpLists();
        if (clearHtmlWindow) {
            try {
                m_uiManager->SendHtmlFile("");
            } catch (...) {
            }
        }
        GetTimeProfiler().BeginProfileLog();
    } catch (CApplicationException& e) {
        e.Report();
        errors += e.GetName() + " " + e.GetMessageText();
        blockOk = false;
    }
    const bool result = blockOk && versionOk && fileNameOk;
    try {
        if (r.HasKey(RepositoryEntryNames::kDisplayStatusWindow) && r.HasKey(RepositoryEntryNames::kTestInProgressFileName) &&
            r.GetBool(RepositoryEntryNames::kDisplayStatusWindow)) {
            const std::string page = r.GetString(RepositoryEntryNames::kTestInProgressFileName);
            if (log_file_ops::Exists(page)) m_uiManager->SendHtmlFile(page);
        }
        UseRepositoryDataSetCollection("InitializeDataLogging", result, errors);
    } catch (CApplicationException&) {
    }
    return result;
}

bool CInitializeDataLogging::ParseTreeFileName(std::string& errors) {
    using namespace detail_InitializeDataLogging;
    IGlobalRepository& r = *m_repository;
    errors.clear();
    m_uiManager->WriteDebug("Parsing File Name...", true);
    bool ok = true;
    VOVIRE_TreeFacade facade;
    const std::string linked = facade.GetTreeName(facade.GetCurrentNode(), "Linked File Path");
    const std::string path = TreeFilePath();
    const std::string lower = Lower(path);
    const bool onS = lower.rfind("s:", 0) == 0;
    if ((logPathMode == 1 && onS) || (logPathMode == 0 && !onS)) r.SetBool("LogLocalOverride", true, 3);
    const std::string name = FileNameOf(path);
    const int32_t count = CountOccurrences(name, "__");
    if (r.HasKey(RepositoryEntryNames::kDllName)) {
        DllName() = r.GetString(RepositoryEntryNames::kDllName);
        CModuleVersion version;
        version.ReadVersionInfo(DllName());
    } else {
        ok = false;
        errors += "CInitializeDataLogging -- Unable to obtain DLL version.";
        m_uiManager->WriteError(errors, true);
        errors += "\n";
    }
    if (count >= 4) {
        std::vector<size_t> at;
        for (size_t p = name.find("__"); p != std::string::npos; p = name.find("__", p + 1)) at.push_back(p);
        uutType = name.substr(0, at[0]);
        const std::string third = name.substr(at[1] + 2, at[2] - at[1] - 2);
        const std::string fourth = name.substr(at[2] + 2, at[3] - at[2] - 2);
        r.SetString("TestTreeVersion", fourth, 3);
        treeImageName = third + "_" + fourth;
        const std::string last = Lower(name.substr(name.rfind("__") + 2));
        std::string tag;
        if (r.HasKey(RepositoryEntryNames::kSubSysID)) {
            tag = Lower(r.GetString(RepositoryEntryNames::kSubSysID));
        } else {
            ok = false;
            errors += "CInitializeDataLogging -- No DLL tag was found in GeneralConfig. Verify that item exists";
            m_uiManager->WriteError(errors, true);
            errors += "\n";
        }
        const size_t found = last.find(tag);
        if (found == std::string::npos) {
            ok = false;
            const std::string message =
                "CInitializeDataLogging -- No DLL version (" + last + ") was prceeded with the tag: " + tag;
            m_uiManager->WriteError(message, true);
            errors += message + "\n";
        } else {
            const size_t begin = found + tag.size();
            const size_t end = last.find('_', begin);
            const std::string version = last.substr(begin, end == std::string::npos ? std::string::npos : end - begin);
            if (version.find('.') == std::string::npos) {
                ok = false;
                const std::string message = "CInitializeDataLogging -- DLL version (" + tag + version +
                                            ") does not contain a period (.)";
                m_uiManager->WriteError(message, true);
                errors += message;
            } else {
                const std::vector<std::string> parts = SplitString(version, '.');
                if (parts.size() >= 2) {
                    treeVersionMajor = parts[0];
                    treeVersionMinor = parts[1];
                }
            }
        }
    } else {
        ok = false;
    }
    const bool checked = serverLogging && logPathMode != 1;
    if (!ok) {
        treeImageName = name;
        uutType = "UNKNOWN";
        r.SetString("TestTreeVersion", "XX", 3);
        r.SetBool("LogLocalOverride", true, 3);
        if (checked) {
            const std::string message = " Unrecognized file name format: \"" + name + "\"";
            m_uiManager->WriteError(message, true);
            errors += message;
        }
    }
    if (checked) {
        if (ok) m_uiManager->WriteDebug(" File Name Parsing Succeeded", true);
        else m_uiManager->WriteError(" File Name Parsing Failed. See errors for details.", true);
        return ok;
    }
    if (uutType == "UNKNOWN") uutType = "Generic";
    if (linked.empty()) treeImageName = "TestTree";
    return true;
}

bool CInitializeDataLogging::CheckDllVersion() {
    std::string v[4] = {"-1", "-1", "-1", "-1"};
    if (m_repository->HasKey(RepositoryEntryNames::kDllName)) {
        DllName() = m_repository->GetString(RepositoryEntryNames::kDllName);
        CModuleVersion version;
        version.ReadVersionInfo(DllName());
        detail_InitializeDataLogging::SplitVersion(version.fileVersion, v);
    } else {
        m_uiManager->WriteError("CInitializeDataLogging -- Unable to obtain DLL version.", true);
    }
    DllVersion() = v[0] + "." + v[1];
    if (v[0] == treeVersionMajor && v[1] == treeVersionMinor) {
        const std::string banner = "@@@@@@@@@@ " + m_repository->GetServerFolder() + DllName() + " v" + v[0] + "." +
                                   v[1] + "." + v[2] + "." + v[3] + " @@@@@@@@@@";
        m_uiManager->WriteLog(banner, true);
        m_uiManager->WriteDebug(banner, true);
        return true;
    }
    m_uiManager->WriteError(DllName() + " current version (" + v[0] + "." + v[1] + ")" +
                                " differs from version in test tree file name (" + treeVersionMajor + "." +
                                treeVersionMinor + ")",
                            true);
    m_uiManager->WriteError("Test tree NOT compatible with dll.", true);
    return false;
}

void CInitializeDataLogging::StoreTreeIdentity() {
    m_repository->SetString("UUTType", uutType, 3);
    m_repository->SetString("TestTreeID", treeImageName, 3);
}

void CInitializeDataLogging::LogStationInfo(CXMLDataLoggerAdapter& adapter) {
    IDataLogger* logger = adapter.CurrentLogger();
    if (!logger) return;
    IGlobalRepository& r = *m_repository;
    // A station without tester entries logs empty texts.
    logger->SetTester(r.GetString("TesterName", ""), r.GetString("TesterType", ""));
    const std::string dll = r.GetString(RepositoryEntryNames::kDllName, "");
    CModuleVersion version;
    if (!version.ReadVersionInfo(dll)) version = CModuleVersion();
    logger->AddSoftwareVersion(dll, version.fileVersion);
    const std::string host = ComputerName();
    if (!host.empty()) logger->AddPCConfig("HOSTNAME", host);
    CModuleVersion_V2 morl;
    if (morl.ReadVersionInfoExtended("MORL.exe")) logger->AddPCConfig("MORL ver", morl.productVersion);
    LogLibraryMode(adapter);
    CModuleVersion_V2 driver;
    if (driver.ReadVersionInfo("C:\\Windows\\SysNative\\drivers\\zvusbser.sys"))
        logger->AddPCConfig("ZV USB ver", driver.fileVersion);
    if (!version.fileDescription.empty()) logger->AddPCConfig("DLL Type", version.fileDescription);
    std::vector<EquipmentConfigItem> equipment;
    r.GetEquipmentList(equipment);
    for (const EquipmentConfigItem& item : equipment) logger->AddEquipmentConfig(item.name, item.type);
}

void CInitializeDataLogging::LogLibraryMode(CXMLDataLoggerAdapter& adapter) {
    IDataLogger* logger = adapter.CurrentLogger();
    if (!logger) return;
    uint8_t mode = 0;
    try {
        mode = static_cast<uint8_t>(m_repository->GetInt(RepositoryEntryNames::kTRUXLibraryMode, 0) & 0xFF);
    } catch (CApplicationException&) {
        mode = 0;
    }
    const char* text = "Unknown";
    switch (mode) {
        case 0: text = "DrovanMS"; break;
        case 1: text = "ZURP"; break;
        case 3: text = "DrovanMS TCP/IP"; break;
        case 4: text = "SIVO"; break;  // no installer registry on this platform
        default: break;
    }
    logger->AddPCConfig("DLIX Lib Mode", text);
    if (mode == 1 && m_repository->GetInt(RepositoryEntryNames::kTRUXLibraryMode, 0) == 1) {
        CModuleVersion_V2 zurp;
        if (zurp.ReadVersionInfo("..\\..\\ZURP\\bin\\ZURPConfig.exe")) logger->AddPCConfig("ZURP ver", zurp.fileVersion);
    }
}

void CInitializeDataLogging::GetTreeRevision(std::string& revision) {
    const std::string description = VOVIRE_TreeFacade().GetTreeRevision();
    revision.clear();
    const size_t at = description.find("$Revision: #");
    if (at == std::string::npos) return;
    revision = std::to_string(std::atoi(description.c_str() + at + 12));
}

void CInitializeDataLogging::GetLinkedFilePath(std::string& path) {
    VOVIRE_TreeFacade facade;
    path = facade.GetTreeName(facade.GetCurrentNode(), "Linked File Path");
    if (path.empty()) {
        path = VOVIRE_CTest::GetSuiteEnvironmentVar("XTT_PATH_PASSED_TO_TEST_SERVER");
        m_uiManager->WriteDebug("XTT_PATH_PASSED_TO_TEST_SERVER:" + path, true);
    }
}

// Drive letters are folders here, never network drives: the path is its own
// universal form.
void CInitializeDataLogging::GetUncPath(const std::string& path, std::string& out) { out = path; }

VOVIRE_CTestClassInfo* DEVud_InitializeDataLogging::GetClassInfo() {
    return FindTestClassInfo("DEVud_InitializeDataLogging");
}

// ---- sequencer variant ----

bool CMORLInitializeDataLogging::Init() {
    phone_seam::GetPhoneServices().RestartAllTextLogs();
    CInitializeDataLogging::Init();
    return true;
}

bool CMORLInitializeDataLogging::Exit() {
    CInitializeDataLogging::Exit();
    return true;
}

bool CMORLInitializeDataLogging::ParseTreeFileName(std::string& errors) {
    errors.clear();
    m_uiManager->WriteDebug("Parsing XTT name", true);
    std::string message;
    const bool internal = IsInternalNetwork();
    const bool server = CheckServerMapping(message) && internal;
    const std::string name = FileNameOf(TreeFilePath());
    treeImageName = name;
    const size_t sep = name.find("__");
    uutType = sep == std::string::npos ? "GENERIC" : name.substr(0, sep);
    if (server) {
        const size_t at = treeImageName.find(uutType + "__");
        if (at != std::string::npos) treeImageName.erase(at, uutType.size() + 2);
    }
    return true;
}

bool CMORLInitializeDataLogging::CheckDllVersion() {
    std::string v[4] = {"-1", "-1", "-1", "-1"};
    try {
        DllName() = m_repository->GetString(RepositoryEntryNames::kDllName);
        CModuleVersion version;
        version.ReadVersionInfo(DllName());
        detail_InitializeDataLogging::SplitVersion(version.fileVersion, v);
    } catch (...) {
        m_uiManager->WriteError("CInitializeDataLogging -- Unable to obtain DLL version.", true);
    }
    DllVersion() = v[0] + "." + v[1] + "." + v[2] + "." + v[3];
    m_uiManager->WriteLog("#########      Running DLL " + DllName() + " v" + DllVersion() + "     #########\n" +
                              "#########     DLL Location " + m_repository->GetServerFolder() + "     #########\n",
                          false);
    return true;
}

void CMORLInitializeDataLogging::StoreTreeIdentity() {
    m_repository->SetString("TestTreeID", treeImageName, 3);
    m_repository->SetString("UUTType", uutType, 3);
}

VOVIRE_CTestClassInfo* DEVud_KIVRA_InitializeDataLogging::GetClassInfo() {
    return FindTestClassInfo("DEVud_KIVRA_InitializeDataLogging");
}

// ---- registration ----

VOVIRE_CTest* CreateDEVud_InitializeDataLogging() { return new DEVud_InitializeDataLogging(); }

void DeclareDEVud_InitializeDataLogging(VOVIRE_CTestClassInfo& c) {
    DeclareCommonTestParameters(c, false);
    c.DeclareIntegerParameter("Clear HTML window?", 2, 4, &CInitializeDataLogging::clearHtmlWindow, 1, 1, "",
                              "Check HTML window to release memory", 4098, "");
}

VOVIRE_CTest* CreateDEVud_KIVRA_InitializeDataLogging() { return new DEVud_KIVRA_InitializeDataLogging(); }

void DeclareDEVud_KIVRA_InitializeDataLogging(VOVIRE_CTestClassInfo& c) {
    DeclareCommonTestParameters(c, false);
    c.DeclareIntegerParameter("Clear HTML window?", 2, 4, &CInitializeDataLogging::clearHtmlWindow, 0, 1, "",
                              "Check HTML window to release memory", 4098, "");
}
