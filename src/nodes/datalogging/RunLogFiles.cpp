// Files that algorithms write during a run, moved into the run's folder by
// the finalize node.
#include <cctype>

#include "base/CApplicationException.h"
#include "logging/LogUtilities.h"
#include "logging/streams/CUIManagerV1_0.h"
#include "nodes/datalogging/CFinalizeDataLogging.h"
#include "nodes/datalogging/LogFileOps.h"
#include "repository/IGlobalRepository.h"
#include "repository/TextHelpers.h"
#include "keys/RepositoryEntryNames.h"

void CFinalizeDataLogging::MoveRunLogFiles() {
    DataLoggingState& state = GetDataLoggingState();
    if (state.runLogFiles.empty()) return;
    IGlobalRepository& r = *m_repository;
    std::string userDefined = r.HasKey(RepositoryEntryNames::kLogFileListUserDefined) ? r.GetString(RepositoryEntryNames::kLogFileListUserDefined) : "";
    std::string cgps = r.HasKey(RepositoryEntryNames::kLogFileListCgps) ? r.GetString(RepositoryEntryNames::kLogFileListCgps) : "";
    for (const RunLogFileRecord& record : state.runLogFiles) {
        std::string folder = serverFolder + runTimestamp + "\\";
        log_file_ops::CreateFolders(folder);
        for (const std::string& level : SplitString(record.relativeFolder, '\\')) {
            if (level.empty() || level == " ") continue;
            folder += level + "\\";
            log_file_ops::CreateFolder(folder);
        }
        const std::string target = folder + record.fileName;
        if (target == record.sourcePath) {
            state.finalLogFiles.push_back(record.sourcePath);
        } else if (!log_file_ops::MoveFile(record.sourcePath, target)) {
            state.finalLogFiles.push_back(record.sourcePath);
            m_uiManager->WriteError("   Failed to copy log file " + record.sourcePath + " => " + target, true);
            m_messageStream.str("");
            m_messageStream << "    *** Possible Reason**: ";
            if (target.size() <= 246)
                m_messageStream << "Make sure local files have been generated; and you have permission to write on "
                                   "destinaion location: "
                                << folder;
            else
                m_messageStream << target.size()
                                << " characters in the remote file's full path + name, must be less than 246 "
                                   "characters (Windows limit).";
            m_uiManager->WriteError(m_messageStream.str(), true);
            continue;
        } else {
            state.finalLogFiles.push_back(target);
            m_uiManager->WriteLog("Log file for " + record.sourcePath + "   => \"file://" + target + "\"", true);
        }
        userDefined += " \"" + target + "\"";
        std::string ending = target.size() >= 5 ? target.substr(target.size() - 4) : std::string();
        for (char& c : ending) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        if (ending == ".BMP" || ending == ".FIG" || ending == ".PNG") cgps += " \"" + target + "\"";
    }
    state.runLogFiles.clear();
    for (const std::string& folder : state.foldersToRemove) log_file_ops::RemoveFolder(folder);
    state.foldersToRemove.clear();
    r.SetSharedString(RepositoryEntryNames::kLogFileListUserDefined, userDefined);
    r.SetSharedString(RepositoryEntryNames::kLogFileListCgps, cgps);
}
