// The side logs of a run: TPL messages, time profile, phone-library text
// logs, message windows and DLF captures, copied beside the XML logs.
#include <filesystem>

#include "base/CApplicationException.h"
#include "core/nodebase/ActivePhones.h"
#include "logging/CTimeProfiler.h"
#include "logging/streams/CUIManagerV1_0.h"
#include "nodes/datalogging/CFinalizeDataLogging.h"
#include "nodes/datalogging/LogFileOps.h"
#include "repository/IGlobalRepository.h"
#include "keys/RepositoryEntryNames.h"

void MakePhoneLogFileName(std::string& out, bool withComPort, const std::string& identifier, uint16_t comPort) {
    out = GetGlobalRepository()->GetString(RepositoryEntryNames::kTRUXDebugFileFolderRoot) + "PhoneLog";
    if (withComPort) out += "-COM" + std::to_string(comPort);
    if (!identifier.empty()) out += "-" + identifier;
    out += ".txt";
}

void CFinalizeDataLogging::CopyTplLog() {
    if (!(m_repository->HasKey(RepositoryEntryNames::kEnableTPLLogging) && m_repository->GetBool(RepositoryEntryNames::kEnableTPLLogging))) return;
    const bool perKind = !globalSettings || logConfig.CreateFolderForEachLogFlag;
    const std::string local = perKind ? localFolder + "TPL\\" : localFolder;
    const std::string server = perKind ? serverFolder + "TPL\\" : serverFolder;
    std::string extension;
    m_uiManager->GetMessageFileExtension(extension);
    const std::string name = FirstBaseName() + extension;
    const std::string folder = serverDrive ? local : server;
    log_file_ops::CreateFolder(folder);
    m_uiManager->CopyLogFile(folder + name);
}

void CFinalizeDataLogging::WriteProfile() {
    if (!(m_repository->HasKey(RepositoryEntryNames::kEnableProfiling) && m_repository->GetBool(RepositoryEntryNames::kEnableProfiling))) return;
    const std::string local = localFolder + "Profiler\\";
    const std::string server = serverFolder + "Profiler\\";
    log_file_ops::CreateFolder(local);
    log_file_ops::CreateFolder(server);
    const std::string localFile = local + FirstBaseName() + ".xml";
    CTimeProfiler& profiler = GetTimeProfiler();
    profiler.SetUUTInfo(uutId, swBuildVersion, uutType, deviceSerialNumber);
    profiler.WriteProfileLog(localFile);
    if (serverFolder != localFolder && log_file_ops::CopyFile(localFile, server + FirstBaseName() + ".xml", true))
        log_file_ops::DeleteFile(localFile);
}

void CFinalizeDataLogging::CopyTruxDebugLogs() {
    if (!(pathMode == 1 || (globalSettings && LogKindOn(kLogKindTrux)))) return;
    std::string folder = serverFolder;
    if (!globalSettings || logConfig.CreateFolderForEachLogFlag) {
        folder = serverFolder + "TRUX_Debug\\";
        log_file_ops::CreateFolder(folder);
    }
    CopyLibraryLogsInto(folder);
}

void CFinalizeDataLogging::CopyLibraryLogsInto(const std::string& folder) {
    std::string mainCopy;
    try {
        CopyPhoneLibraryLogs(folder, mainCopy);
    } catch (CApplicationException&) {
    }
    AddLogFile(mainCopy);
}

void CFinalizeDataLogging::CopyPhoneLibraryLogs(const std::string& folder, std::string& mainCopy) {
    const std::string mainLog = m_repository->GetString(RepositoryEntryNames::kTRUXDebugFileName);
    mainCopy = folder + FirstBaseName() + ".txt";
    log_file_ops::CopyFile(mainLog, mainCopy, false);
    for (const auto& [index, phone] : GetActivePhoneMap()) {
        // The names the phone's log got when the phone was added.
        const std::string& identifier = phone.configuredName;
        const uint16_t port = phone.comPort;
        std::string source;
        MakePhoneLogFileName(source, true, identifier, port);
        std::string target = folder + FirstBaseName() + "-COM" + std::to_string(port);
        if (!identifier.empty()) target += "-" + identifier;
        log_file_ops::CopyFile(source, target + ".txt", false);
    }
}

void CFinalizeDataLogging::CopyMessageWindows() {
    if (!(pathMode == 1 || (globalSettings && (LogKindOn(kLogKindDebug) || LogKindOn(kLogKindError) ||
                                               LogKindOn(kLogKindLog)))))
        return;
    CopyMessageWindowFiles("log\\");
}

void CFinalizeDataLogging::CopyMessageWindowFiles(const char* logFolderName) {
    std::string folder = localFolder;
    if (!globalSettings) {
        folder = localFolder + "MORL_TextWindows\\";
        log_file_ops::CreateFolder(folder);
    }
    if (baseNames.empty()) return;
    std::string files[3];
    m_uiManager->GetLogFileName(files[0]);
    m_uiManager->GetDebugFileName(files[1]);
    m_uiManager->GetErrorFileName(files[2]);
    const int kinds[3] = {kLogKindLog, kLogKindDebug, kLogKindError};
    const char* const folders[3] = {logFolderName, "Debug\\", "Error\\"};
    const char* const suffixes[3] = {"_Log.txt", "_Debug.txt", "_Error.txt"};
    for (int i = 0; i < 3; ++i) {
        std::string target = folder;
        if (globalSettings && !LogKindOn(kinds[i])) continue;
        if (globalSettings && logConfig.CreateFolderForEachLogFlag) {
            target = localFolder + folders[i];
            log_file_ops::CreateFolder(target);
        }
        log_file_ops::CopyFile(files[i], target + FirstBaseName() + suffixes[i], false);
    }
}

void CFinalizeDataLogging::MoveDlfLogs() {
    if (!(m_repository->HasKey("DLF_Log_Available") && m_repository->GetBool("DLF_Log_Available"))) return;
    std::filesystem::path exe;
    std::error_code ec;
    exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    const std::string source = exe.parent_path().parent_path().string() + "/Temp/";
    const std::string target = serverFolder + "DLF\\";
    log_file_ops::CreateFolder(target);
    std::vector<std::string> endTimes;
    if (m_repository->HasKey("DLF_End_Times")) m_repository->GetItem("DLF_End_Times", endTimes);
    for (size_t i = 0; i < endTimes.size(); ++i) {
        const std::string from = source + "DLFLog" + std::to_string(i + 1) + ".dlf";
        const std::string to = target + FirstBaseName() + "_DLFEndTime_" + endTimes[i] + ".dlf";
        if (serverFolder != localFolder && log_file_ops::CopyFile(from, to, true)) log_file_ops::DeleteFile(from);
    }
}
