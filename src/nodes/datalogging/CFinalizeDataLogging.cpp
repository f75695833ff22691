#include "nodes/datalogging/CFinalizeDataLogging.h"

#include <chrono>
#include <ctime>

#include "base/CApplicationException.h"
#include "logging/CXMLDataLoggerAdapter.h"
#include "logging/streams/CUIManagerV1_0.h"
#include "nodes/registry/TestClassFunctions.h"
#include "repository/IGlobalRepository.h"
#include "keys/RepositoryEntryNames.h"

DataLoggingState& GetDataLoggingState() {
    static DataLoggingState state;
    return state;
}

void RegisterRunLogFile(RunLogFileRecord record) { GetDataLoggingState().runLogFiles.push_back(std::move(record)); }
void ClearRunLogFiles() { GetDataLoggingState().runLogFiles.clear(); }
void ClearFoldersToRemove() { GetDataLoggingState().foldersToRemove.clear(); }
void ClearCrashDumpLists() {
    DataLoggingState& s = GetDataLoggingState();
    s.crashDumpFolders.clear();
    s.crashDumpFiles.clear();
    s.crashDumpReports.clear();
}

CFinalizeDataLogging::CFinalizeDataLogging()
    : CCommonAlgorithmManager(),
      m_repository(GetGlobalRepository()),
      m_adapter(&GetXMLDataLoggerAdapter()),
      m_uiManager(GetUIManager()) {
    if (m_repository->HasKey(RepositoryEntryNames::kFinalizeDataLoggingPATH)) {
        pathMode = static_cast<uint8_t>(m_repository->GetInt(RepositoryEntryNames::kFinalizeDataLoggingPATH) & 0xFF);
        dutIndex = static_cast<int32_t>(m_repository->GetInt(RepositoryEntryNames::kMultiDUTIndex, 0));
    }
}

CFinalizeDataLogging::~CFinalizeDataLogging() = default;

bool CFinalizeDataLogging::Init() {
    m_uiManager->WriteStartBanner("Finalize Data Logging");
    return true;
}

bool CFinalizeDataLogging::Exit() {
    m_uiManager->WriteCompleteBanner("Finalize Data Logging");
    return true;
}

bool CFinalizeDataLogging::Run() {
    bool verdict = false;
    try {
        CheckInternalNetwork();
        CheckServerConnection();
        LoadRunInformation();
        if (globalSettings && logConfig.LogOnErrorOnly && m_adapter->IsPassed()) return true;
        BuildLogFileNames();
        BuildLogFolders();
        LogUtilityDataSets();
        LogMessageAndCrashCollectors();
        LogEquipment();
        LogSuiteConfiguration();
        LogPhoneResetStatistics();
        if (m_repository->HasKey(RepositoryEntryNames::kCrashDumpspath) && (moduleName == "Carvello_NET" || moduleName == "Dunmere_NET"))
            CollectCrashDumps();
        LogTestTime();
        LogQueuedDataSets();
        WriteXmlLogs();
        WriteParallelPhoneSummary();
        CopyLogsToServer();
        CopyToCommonLogPath();
        TransformXmlLogs();
        CopyTplLog();
        WriteProfile();
        CopyTruxDebugLogs();
        CopyMessageWindows();

        const std::string logFile = filesOnServer ? (serverPaths.empty() ? std::string() : serverPaths.front())
                                                  : (localPaths.empty() ? std::string() : localPaths.front());
        const std::string logDirectory = filesOnServer ? serverFolder : localFolder;
        m_repository->SetString(RepositoryEntryNames::kLogFileName, logFile, 3);
        const size_t dot = logFile.rfind('.');
        m_repository->SetString(RepositoryEntryNames::kLogFileNameNoExtension,
                                dot == std::string::npos ? logFile : logFile.substr(0, dot), 3);
        m_repository->SetString(RepositoryEntryNames::kLogDirectory, logDirectory, 3);

        std::string list = m_repository->HasKey(RepositoryEntryNames::kLogFileList) ? m_repository->GetString(RepositoryEntryNames::kLogFileList) : "";
        list += " \"" + logFile + "\"";
        m_repository->SetSharedString(RepositoryEntryNames::kLogFileList, list);
        m_repository->RemoveValue(RepositoryEntryNames::kGlobalDSRefs);

        ShowStatusWindow();
        RegisterZbkFile(currentBaseName);
        MoveRunLogFiles();
        WriteLogFileList();
        CleanUpLocalFiles();
        ListXmlLogs();
        ClearRunValues();
        RemoveCallBackHistory();
        if (disconnectPhone) phone_seam::GetPhoneServices().CloseAllConnections();
        verdict = true;
    } catch (CApplicationException& e) {
        if (disconnectPhone) phone_seam::GetPhoneServices().CloseAllConnections();
        e.Report();
        verdict = false;
    }
    m_uiManager->FlushMessageFiles();
    return verdict;
}

void CFinalizeDataLogging::AddLogFile(std::string path) {
    // An empty path (a copy that could not be made) names no file: the list
    // file gets no empty line for it.
    if (!path.empty()) GetDataLoggingState().finalLogFiles.push_back(path);
}

void CFinalizeDataLogging::RegisterZbkFile(std::string) {}

// The end-of-run data-set logs and the crash-dump collection come with the
// end-of-run reports; these steps write nothing yet.
void CFinalizeDataLogging::WriteParallelPhoneSummary() {}
void CFinalizeDataLogging::LogUtilityDataSets() {}
void CFinalizeDataLogging::LogEquipment() {}
void CFinalizeDataLogging::LogMessageAndCrashCollectors() {}
void CFinalizeDataLogging::LogSuiteConfiguration() {}
void CFinalizeDataLogging::LogPhoneResetStatistics() {}
void CFinalizeDataLogging::LogTestTime() {}
void CFinalizeDataLogging::LogQueuedDataSets() {}
void CFinalizeDataLogging::RemoveCallBackHistory() {}
void CFinalizeDataLogging::CollectCrashDumps() {}

void CFinalizeDataLogging::ClearRunValues() { m_repository->RemoveValuesUpToLifetime(1); }

std::string CFinalizeDataLogging::FirstBaseName() const {
    return baseNames.empty() ? std::string() : baseNames.front();
}

// ---- DEVud_FinalizeDataLogging ----

VOVIRE_CTestClassInfo* DEVud_FinalizeDataLogging::GetClassInfo() {
    return FindTestClassInfo("DEVud_FinalizeDataLogging");
}

bool DEVud_FinalizeDataLogging::Run() {
    bool verdict = CFinalizeDataLogging::Run();
    backupZbkFlag = m_repository->HasKey("BackupZbkFlag") && m_repository->GetBool("BackupZbkFlag");
    rfnvZbkFlag = m_repository->HasKey("WriteMeasuredRFNvToFile") && m_repository->GetBool("WriteMeasuredRFNvToFile");
    if (!backupZbkFlag && !rfnvZbkFlag) return verdict;
    try {
        // The ZBK result folders and renames come with the common test
        // managers; a run that saved ZBK files must not pass without them.
        throw CApplicationException("GENERAL_FEATURE_NOT_SUPPORTED_IN_CURRENT_RELEASE",
                                    "filing ZBK result files is not available in this build yet");
    } catch (CApplicationException& e) {
        e.Report();
        verdict = false;
    }
    return verdict;
}

VOVIRE_CTestClassInfo* DEVud_KIVRA_FinalizeDataLogging::GetClassInfo() {
    return FindTestClassInfo("DEVud_KIVRA_FinalizeDataLogging");
}

// ---- declarations ----

void DeclareFinalizeDataLoggingParameters(VOVIRE_CTestClassInfo& c) {
    using N = CFinalizeDataLogging;
    DeclareCommonTestParameters(c, false);
    c.DeclareStringParameter("Common Log Path", 4, 4, &N::commonLogPath, "", 1, "",
                             "XTT override for CommonLogPath config item.  Instructs node to copy log artifacts to "
                             "specified folder.",
                             0, "");
    c.DeclareIntegerParameter("DisconnectPhone?", 2, 4, &N::disconnectPhone, 0, 1, "",
                              "Check this box to Disconnect phone connection", 4098, "");
    c.DeclareStringParameter("Log File Name Prefix", 4, 4, &N::fileNamePrefix, "", 1, "",
                             "If you surround the value in \"%\" signs it instructs the dll to do a string lookup on "
                             "the global repository (i.e. a by-reference lookup rather than literal)",
                             0, "");
    c.DeclareIntegerParameter("Use Log File Name Prefix?", 2, 4, &N::useFileNamePrefix, 0, 1, "",
                              "Check this box to enable log file name prefix", 4098, "");
    c.DeclareStringParameter("Embedded stylesheet reference", 4, 4, &N::embeddedStylesheet, "html_Regular_3.0_.xsl",
                             1, "", "", 0, "");
    c.DeclareStringParameter("Stylesheet list", 4, 4, &N::stylesheetList, "HTML_KIVRA_Combined.xsl", 1,
                             "type__description__version.xsl", "", 0, "");
    c.DeclareStringParameter("File Path Name", 4, 4, &N::filePathName, "C:\\LOGS2\\", 1, "", "", 0, "");
    c.DeclareIntegerParameter("Compress Log File??", 2, 4, &N::compressLog, 0, 1, "",
                              "Compress Log File into .cxml file", 4098, "");
}

VOVIRE_CTest* CreateDEVud_FinalizeDataLogging() { return new DEVud_FinalizeDataLogging(); }

void DeclareDEVud_FinalizeDataLogging(VOVIRE_CTestClassInfo& c) {
    using N = DEVud_FinalizeDataLogging;
    DeclareFinalizeDataLoggingParameters(c);
    c.DeclareStringParameterWithLimits("ZBK File Path Name", 4, 4, &N::zbkFilePathName, "S:\\ZBK\\", 1, "", nullptr,
                                       "", nullptr, "", "", 0, "");
    c.DeclareIntegerParameter("Rename DEVud Zbk file", 0, 4, &N::renameZbkFile, 0, 1, "1=Yes,0=No",
                              "This parameter is currently not used.", 0, "");
}

VOVIRE_CTest* CreateDEVud_KIVRA_FinalizeDataLogging() { return new DEVud_KIVRA_FinalizeDataLogging(); }

void DeclareDEVud_KIVRA_FinalizeDataLogging(VOVIRE_CTestClassInfo& c) {
    using N = CFinalizeDataLogging;
    DeclareCommonTestParameters(c, false);
    c.DeclareIntegerParameter("DisconnectPhone?", 2, 4, &N::disconnectPhone, 0, 1, "",
                              "Check this box to Disconnect phone connection", 4098, "");
    c.DeclareStringParameter("Stylesheet list", 4, 4, &N::stylesheetList, "HTML_KIVRA_Combined.xsl", 1,
                             "type__description__version.xsl", "", 0, "");
    c.DeclareStringParameter("Embedded stylesheet reference", 4, 4, &N::embeddedStylesheet,
                             "HTML_KIVRA_Combined.xsl", 1, "", "", 0, "");
    c.DeclareStringParameter("File Path Name", 4, 4, &N::filePathName, "C:\\LOGS2\\", 1, "", "", 0, "");
    c.DeclareIntegerParameter("Use Fixed LogFile Path Name", 2, 4, &N::useFixedPath, 0, 1, "",
                              "Enable if want to use File Path Name Param to specify location to store log files",
                              4098, "");
    c.DeclareIntegerParameter("Save Debug Window Data", 2, 4, &N::saveDebugWindows, 1, 1, "",
                              "Enable if want to save the data from the debug windows", 4098, "");
    c.DeclareIntegerParameter("Compress Log File??", 2, 4, &N::compressLog, 0, 1, "",
                              "Compress Log File into .cxml file", 4098, "");
}
