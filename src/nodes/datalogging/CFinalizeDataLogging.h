#pragma once
// The finalize-data-logging node, which a logged test tree runs last: it
// decides where the run's logs go, names them, saves each phone's XML result
// log, makes the stylesheet outputs, copies the side logs, moves the files
// other nodes registered, publishes the log names and removes the run's
// short-lived repository values. Every step is a virtual operation, so that
// the sequencer variant (CMORL_FinalizeDataLogging) can replace some.

#include <cstdint>
#include <string>
#include <vector>

#include "core/CModuleVersion.h"
#include "core/nodebase/CCommonAlgorithmManager.h"
#include "logging/LogConfig.h"
#include "logging/LogUtilities.h"

class CXMLDataLoggerAdapter;
class IUIManager;

// A file written during a run that the finalize node moves into the run's
// log folder.
struct RunLogFileRecord {
    std::string fileName;
    std::string sourcePath;
    // Levels below the run's folder, separated by backslashes; empty levels
    // and levels of one blank are skipped.
    std::string relativeFolder;
};

// The process-wide lists and flags shared by the data-logging nodes.
struct DataLoggingState {
    bool internalNetwork = false;
    bool serverMapped = false;
    std::vector<RunLogFileRecord> runLogFiles;
    std::vector<std::string> foldersToRemove;
    std::vector<std::string> finalLogFiles;
    std::vector<std::string> crashDumpFolders;
    std::vector<std::string> crashDumpFiles;
    std::vector<std::string> crashDumpReports;
};
DataLoggingState& GetDataLoggingState();

void RegisterRunLogFile(RunLogFileRecord record);
void ClearRunLogFiles();
void ClearFoldersToRemove();
void ClearCrashDumpLists();

// Cached once per process: the station is on the maker's network (the
// user's DNS domain holds the configured maker domain, or the repository has
// "ZNTV_INTERNAL_NETWORK").
bool IsInternalNetwork();
// Cached once per process: drive S: reaches the file server (a folder is
// configured for drive S and exists, or the repository has
// "SIMULATE_INTERNAL_NETWORK"); `message` is filled on the first call only.
bool CheckServerMapping(std::string& message);
// The maker's DNS domain: the environment variable RFCAL_MAKER_DOMAIN; empty
// (the default) matches no domain.
std::string MakerDomain();
// Forgets the cached network results (tests only).
void ResetNetworkChecksForTesting();

// The path of a phone's library text log.
void MakePhoneLogFileName(std::string& out, bool withComPort, const std::string& identifier, uint16_t comPort);


class CFinalizeDataLogging : public CCommonAlgorithmManager {
public:
    CFinalizeDataLogging();
    ~CFinalizeDataLogging() override;

    bool Init() override;
    bool Run() override;
    bool Exit() override;
    void BuildDataSets() override {}

    virtual void AddLogFile(std::string path);
    virtual void LoadRunInformation();
    virtual void BuildLogFileNames();
    virtual void BuildLogFolders();
    virtual void WriteXmlLogs();
    virtual void RegisterZbkFile(std::string baseName);
    virtual void WriteParallelPhoneSummary();
    virtual void CopyLogsToServer();
    virtual void TransformXmlLogs();
    virtual void CopyTplLog();
    virtual void WriteProfile();
    virtual void CopyTruxDebugLogs();
    virtual void CopyPhoneLibraryLogs(const std::string& folder, std::string& mainCopy);
    virtual void LogUtilityDataSets();
    virtual void LogEquipment();
    virtual void LogMessageAndCrashCollectors();
    virtual void ShowStatusWindow();
    virtual void MoveDlfLogs();
    virtual void LogSuiteConfiguration();
    virtual void LogPhoneResetStatistics();
    virtual void LogTestTime();
    virtual void MoveRunLogFiles();
    virtual void CleanUpLocalFiles();
    virtual void NormalizeLogPath(std::string& path);
    virtual void ClearRunValues();
    virtual void CopyToCommonLogPath();
    virtual void WriteLogFileList();
    virtual void LogQueuedDataSets();
    virtual void RemoveCallBackHistory();
    virtual void CopyMessageWindows();
    virtual bool CheckInternalNetwork();
    virtual void CheckServerConnection();
    virtual void CollectCrashDumps();
    virtual void ListXmlLogs();

    // Loads the LogConfig settings for a unit and expands the technology
    // placeholder of the file-name template.
    void ApplyLogConfig(const std::string& uutId);

    // ---- parameters ----
    std::string filePathName = "C:\\LOGS2\\";
    int32_t useFixedPath = 0;
    std::string stylesheetList = "HTML_KIVRA_Combined.xsl";
    std::string embeddedStylesheet = "html_Regular_3.0_.xsl";
    int32_t saveDebugWindows = 0;
    int32_t compressLog = 0;
    std::string fileNamePrefix;
    int32_t useFileNamePrefix = 0;
    int32_t disconnectPhone = 0;
    std::string commonLogPath;

    // ---- run information ----
    int32_t uutIndex = 0;
    bool multiPhone = false;
    bool parallelPhone = false;
    bool tplEnabled = true;
    std::string uutId, swBuildVersion, deviceSerialNumber, uutType, testerName, testerType, moduleName,
        domainName, moduleVersionMajor, moduleVersionMinor, testTreeId, stylesheetFolder, localFolder, serverFolder,
        currentBaseName, runTimestamp;
    int32_t filesOnServer = 0;
    CModuleVersion moduleVersion;
    std::vector<std::string> createdLocalFolders;
    ConnectedPhoneInfoList phones;
    std::vector<std::string> baseNames;
    std::vector<std::string> localPaths;
    std::vector<std::string> serverPaths;
    uint8_t pathMode = 0;
    bool serverDrive = false;
    bool globalSettings = false;
    LogConfigSettings logConfig;
    int32_t dutIndex = 0;

protected:
    // The UUT ids of the phones in a form safe as a file-name component.
    std::string PhoneUutId(size_t index) const;
    // The first base name, or empty.
    std::string FirstBaseName() const;
    // Copies the phone library's logs into the folder (failures swallowed)
    // and lists the main log's copy.
    void CopyLibraryLogsInto(const std::string& folder);
    // Copies the log, debug and error message files beside the logs; the
    // log window's own folder (per-kind folders) is logFolderName.
    void CopyMessageWindowFiles(const char* logFolderName);
    bool LogKindOn(int kind) const { return logConfig.LogFlags[static_cast<size_t>(kind)]; }

    IGlobalRepository* m_repository;
    CXMLDataLoggerAdapter* m_adapter;
    IUIManager* m_uiManager;
};

class CRFCalFinalizeDataLogging : public CFinalizeDataLogging {};

class DEVud_FinalizeDataLogging final : public CRFCalFinalizeDataLogging {
public:
    VOVIRE_CTestClassInfo* GetClassInfo() override;
    // The finalize run, then the ZBK filing when the run saved ZBK files.
    bool Run() override;

    std::string zbkFilePathName = "S:\\ZBK\\";
    int32_t renameZbkFile = 0;
    bool backupZbkFlag = false;
    bool rfnvZbkFlag = false;
};

// The sequencer's finalize node: off the network it logs below
// "C:\Zentrova\KIVRA\Logs\<tree id>\" (or a fixed path) and a missing
// stylesheet fails it.
class CMORL_FinalizeDataLogging : public CFinalizeDataLogging {
public:
    bool Init() override;
    bool Exit() override;
    void LoadRunInformation() override;
    void BuildLogFileNames() override;
    void BuildLogFolders() override;
    void RegisterZbkFile(std::string baseName) override;
    void TransformXmlLogs() override;
    void CopyTruxDebugLogs() override;
    void ShowStatusWindow() override;
    void CopyMessageWindows() override;

    std::string moduleRoot;

protected:
    bool OnNetwork() const;
};

class DEVud_KIVRA_FinalizeDataLogging final : public CMORL_FinalizeDataLogging {
public:
    VOVIRE_CTestClassInfo* GetClassInfo() override;
};

// Declares the common test parameters and the finalize node's own.
void DeclareFinalizeDataLoggingParameters(VOVIRE_CTestClassInfo& record);
