// The sequencer's finalize node: fixed local folders off the network, a
// registered RF NV backup file, and stylesheets that must exist.
#include <filesystem>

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

namespace detail_MorlFinalize {
// The folder of the running executable with its last element removed.
std::string ModuleRoot() {
    std::error_code ec;
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::string() : exe.parent_path().parent_path().string();
}
}  // namespace detail_MorlFinalize

bool CMORL_FinalizeDataLogging::OnNetwork() const {
    const DataLoggingState& s = GetDataLoggingState();
    return s.internalNetwork && s.serverMapped;
}

bool CMORL_FinalizeDataLogging::Init() {
    CFinalizeDataLogging::Init();
    return true;
}

bool CMORL_FinalizeDataLogging::Exit() { return true; }

void CMORL_FinalizeDataLogging::LoadRunInformation() {
    if (OnNetwork()) {
        tplEnabled = true;
        CFinalizeDataLogging::LoadRunInformation();
        return;
    }
    IGlobalRepository& r = *m_repository;
    parallelPhone = r.GetInt("boolParallelPhoneTest", 0) != 0;
    multiPhone = r.GetInt(RepositoryEntryNames::kBoolMultiPhoneTest, 0) != 0;
    if (multiPhone) uutIndex = static_cast<int32_t>(r.GetInt(RepositoryEntryNames::kUUTIndexToString));
    // A tree without a unit-identification node logs the unit as "None".
    uutId = r.GetString("UUTID", "None");
    phones.LoadFromRepository();
    moduleRoot = detail_MorlFinalize::ModuleRoot();
    const std::string sheet = core_services::ConfigDatabaseFilePath("DataLogStyleHTML");
    const size_t cut = sheet.find_last_of("/\\");
    stylesheetFolder = cut == std::string::npos ? std::string() : sheet.substr(0, cut) + "\\";
    runTimestamp = RunTimestampNow();
    swBuildVersion.clear();
    if (r.HasKey("UUT_SW_Build_Version")) {
        swBuildVersion = r.GetString("UUT_SW_Build_Version");
        r.RemoveValue("UUT_SW_Build_Version");
    }
    deviceSerialNumber.clear();
    if (r.HasKey("UUT_Device_serial_Number")) {
        deviceSerialNumber = r.GetString("UUT_Device_serial_Number");
        r.RemoveValue("UUT_Device_serial_Number");
    }
    testTreeId = r.GetString("TestTreeID", "");
    embeddedStylesheet.clear();
    const std::string dll = r.GetString(RepositoryEntryNames::kDllName, "");
    moduleName = dll.size() > 4 ? dll.substr(0, dll.size() - 4) : std::string();
    r.SetBool(RepositoryEntryNames::kEnableTPLLogging, true, 3);
    ApplyLogConfig(uutId);
    if (globalSettings && !LogKindOn(kLogKindTpl3)) r.SetBool(RepositoryEntryNames::kEnableTPLLogging, false, 3);
}

void CMORL_FinalizeDataLogging::BuildLogFileNames() {
    baseNames.clear();
    if (OnNetwork()) {
        useFileNamePrefix = 0;
        CFinalizeDataLogging::BuildLogFileNames();
        return;
    }
    if (globalSettings) {
        CFinalizeDataLogging::BuildLogFileNames();
        return;
    }
    if (parallelPhone) {
        for (size_t i = 0; i < phones.Size(); ++i) baseNames.push_back(PhoneUutId(i) + "__" + runTimestamp);
    } else if (multiPhone) {
        baseNames.push_back(PhoneUutId(static_cast<size_t>(uutIndex)) + "__" + runTimestamp);
    } else {
        const std::string baseband = m_repository->GetString("BasebandID", "");
        if (baseband.empty()) baseNames.push_back(PhoneUutId(0) + "__" + runTimestamp);
        else baseNames.push_back(PhoneUutId(0) + "_" + SafeNameComponent(baseband) + "__" + runTimestamp);
    }
    currentBaseName = baseNames.back();
}

void CMORL_FinalizeDataLogging::BuildLogFolders() {
    const std::string ext = compressLog ? ".cxml" : ".xml";
    if (globalSettings) {
        compressLog = LogKindOn(kLogKindCxml) ? 1 : 0;
        const std::string extension = compressLog ? ".cxml" : ".xml";
        localFolder = logConfig.LogFolder + "\\";
        serverFolder = localFolder;
        const std::string sub = logConfig.CreateFolderForEachLogFlag ? "XML\\" : "";
        if (logConfig.CreateFolderForEachLogFlag) log_file_ops::CreateFolder(localFolder + sub);
        // One path per phone from its own base name, so that a parallel run
        // does not save every phone's log to the same file.
        localPaths.clear();
        for (const std::string& base : baseNames) localPaths.push_back(localFolder + sub + base + extension);
        serverDrive = false;
        return;
    }
    if (useFixedPath) {
        serverFolder = filePathName;
        NormalizeLogPath(serverFolder);
        log_file_ops::CreateFolders(serverFolder);
        localFolder = serverFolder;
        log_file_ops::CreateFolder(localFolder + "XML\\");
        createdLocalFolders.push_back(serverFolder);
        localPaths.clear();
        if (!baseNames.empty()) localPaths.push_back(localFolder + "XML\\" + baseNames.front() + ext);
        return;
    }
    if (OnNetwork()) {
        CFinalizeDataLogging::BuildLogFolders();
        return;
    }
    localFolder = "C:\\Zentrova\\KIVRA\\Logs\\";
    log_file_ops::CreateFolders(localFolder);
    localFolder += SafeNameComponent(testTreeId) + "\\";
    log_file_ops::CreateFolder(localFolder);
    log_file_ops::CreateFolder(localFolder + "XML\\");
    serverFolder = localFolder;
    m_uiManager->WriteLog("Log files will be found in: ", false);
    m_uiManager->WriteLog(localFolder, true);
    localPaths.clear();
    if (parallelPhone) {
        for (const std::string& base : baseNames) localPaths.push_back(localFolder + "XML\\" + base + ext);
    } else if (!baseNames.empty()) {
        localPaths.push_back(localFolder + "XML\\" + baseNames.front() + ext);
    }
}

void CMORL_FinalizeDataLogging::RegisterZbkFile(std::string baseName) {
    if (!m_repository->HasKey("RFNV_ZbkFileName")) return;
    RegisterRunLogFile({baseName + ".ZBK", m_repository->GetString("RFNV_ZbkFileName"), "ZBK"});
}

void CMORL_FinalizeDataLogging::TransformXmlLogs() {
    if (globalSettings && !(LogKindOn(kLogKindXml) && LogKindOn(kLogKindHtml))) {
        m_uiManager->WriteDebug("Please enable XML if enabled HTML in Logging _configuration file", true);
        return;
    }
    for (const std::string& entry : SplitString(stylesheetList, ',')) {
        const std::string sheet = stylesheetFolder + entry;
        if (!log_file_ops::Exists(sheet) || entry.empty())
            throw CApplicationException("GENERAL_EXCEPTION", "Stylesheet not found: " + sheet);
        const std::vector<std::string> parts = SplitString(entry, '_');
        if (parts.size() < 2) throw CApplicationException("GENERAL_EXCEPTION", "Invalid stylesheet name: " + entry);
        const std::string& kind = parts.front();
        std::string outFolder = localFolder;
        if (!globalSettings || logConfig.CreateFolderForEachLogFlag) {
            outFolder = localFolder + kind + "\\";
            log_file_ops::CreateFolder(outFolder);
        }
        IDataLogger* logger = m_adapter->CurrentLogger();
        for (size_t i = 0; i < localPaths.size() && i < baseNames.size() && logger; ++i) {
            std::string output = outFolder + baseNames[i] + "." + kind;
            std::string source = localPaths[i];
            if (compressLog) {
                const size_t dot = source.rfind('.');
                source = (dot == std::string::npos ? source : source.substr(0, dot)) + ".xml";
            }
            logger->Transform(source, output, sheet, true);
            m_uiManager->WriteLog("   HTML Log file \"file://" + output + "\"", true);
        }
    }
}

void CMORL_FinalizeDataLogging::CopyTruxDebugLogs() {
    if (globalSettings && !LogKindOn(kLogKindTrux)) return;
    std::string folder;
    if (globalSettings && !logConfig.CreateFolderForEachLogFlag) {
        folder = serverFolder;
    } else {
        folder = localFolder + "TRUX_Debug\\";
        log_file_ops::CreateFolder(folder);
    }
    CopyLibraryLogsInto(folder);
}

void CMORL_FinalizeDataLogging::ShowStatusWindow() {
    if (OnNetwork()) {
        if (useFixedPath) {
            localFolder += "XML\\";
            serverFolder += "XML\\";
        }
        CFinalizeDataLogging::ShowStatusWindow();
        return;
    }
    if (parallelPhone) {
        std::string html;
        if (!globalSettings) {
            localFolder = moduleRoot + "\\Logs\\" + SafeNameComponent(testTreeId) + "\\";
            html = localFolder + "HTML\\";
        } else if (logConfig.CreateFolderForEachLogFlag) {
            html = localFolder + "HTML\\";
        } else {
            html = localFolder;
        }
        for (const std::string& base : baseNames) m_uiManager->SendHtmlFile(html + base + ".html");
        return;
    }
    if (!(m_repository->HasKey(RepositoryEntryNames::kDisplayStatusWindow) && m_repository->GetBool(RepositoryEntryNames::kDisplayStatusWindow))) return;
    std::string folder = (!globalSettings || logConfig.CreateFolderForEachLogFlag) ? localFolder + "HTML\\" : localFolder;
    if (filesOnServer && !compressLog) folder = serverFolder + "HTML\\";
    m_uiManager->SendHtmlFile(folder + FirstBaseName() + ".html");
}

void CMORL_FinalizeDataLogging::CopyMessageWindows() {
    if (!(saveDebugWindows || (globalSettings && (LogKindOn(kLogKindDebug) || LogKindOn(kLogKindError) ||
                                                  LogKindOn(kLogKindLog)))))
        return;
    CopyMessageWindowFiles("Log\\");
}
