// The run's XML result logs: saved, copied to the server and the common log
// folder, turned into stylesheet outputs, listed, cleaned up and appended to
// "LogFileList.txt".
#include <fstream>
#include <sstream>

#include "logging/CXMLDataLoggerAdapter.h"
#include "logging/streams/CUIManagerV1_0.h"
#include "nodes/datalogging/CFinalizeDataLogging.h"
#include "nodes/datalogging/LogFileOps.h"
#include "platform/PathMap.h"
#include "repository/IGlobalRepository.h"
#include "repository/TextHelpers.h"
#include "keys/RepositoryEntryNames.h"

namespace detail_ResultLogFiles {
std::string WithoutExtension(const std::string& path) {
    const size_t dot = path.rfind('.');
    const size_t slash = path.find_last_of("\\/");
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return path;
    return path.substr(0, dot);
}
}  // namespace detail_ResultLogFiles

void CFinalizeDataLogging::WriteXmlLogs() {
    IGlobalRepository& r = *m_repository;
    const DataLoggingState& state = GetDataLoggingState();
    if (globalSettings) {
        if (!LogKindOn(kLogKindXml) && !LogKindOn(kLogKindCxml)) return;
        useFixedPath = 0;
    } else if (state.internalNetwork && state.serverMapped) {
        stylesheetFolder = r.HasKey(RepositoryEntryNames::kStylesheetDir) ? r.GetString(RepositoryEntryNames::kStylesheetDir) : "s:\\Stylesheets\\";
    }
    const auto setUut = [&](IDataLogger& logger, size_t i) {
        if (i < phones.Size()) {
            const ConnectedPhoneInfo& p = phones[i];
            logger.SetUUT(p.uutId, p.swRev, uutType, p.basebandId, p.serialNumber);
        } else {
            logger.SetUUT("None", "", uutType, "", "");
        }
    };
    const auto setImage = [&](IDataLogger& logger) {
        logger.SetImage(r.GetString("CfgID_ImgName", ""), r.GetString("CfgID_ImgVer", ""),
                        r.GetString("CfgID_ImgPath", ""), r.GetString("CfgID_ImgUNCPath", ""));
    };
    if (!parallelPhone || useFixedPath) {
        if (localPaths.empty()) return;
        m_adapter->SelectLogger(static_cast<int32_t>(r.GetInt("currentDomIndexValue", 0)));
        IDataLogger* logger = m_adapter->CurrentLogger();
        if (!logger) return;
        const size_t phone = useFixedPath ? 0 : (multiPhone ? static_cast<size_t>(uutIndex) : 0);
        if (useFixedPath) setUut(*logger, phone);
        setImage(*logger);
        setUut(*logger, phone);
        if (!embeddedStylesheet.empty()) logger->SetStylesheet(stylesheetFolder + embeddedStylesheet);
        logger->Write(localPaths.front(), true, compressLog != 0);
        return;
    }
    for (size_t i = 0; i < phones.Size() && i < localPaths.size(); ++i) {
        m_adapter->SelectLogger(static_cast<int32_t>(i));
        IDataLogger* logger = m_adapter->CurrentLogger();
        if (!logger) continue;
        setUut(*logger, i);
        if (!embeddedStylesheet.empty() && state.internalNetwork && state.serverMapped)
            logger->SetStylesheet(stylesheetFolder + embeddedStylesheet);
        logger->Write(localPaths[i], true, compressLog != 0);
    }
}

void CFinalizeDataLogging::CopyLogsToServer() {
    filesOnServer = 0;
    if (serverFolder == localFolder) return;
    filesOnServer = 1;
    for (size_t i = 0; i < localPaths.size() && i < serverPaths.size(); ++i) {
        if (!log_file_ops::CopyFile(localPaths[i], serverPaths[i], true)) {
            filesOnServer = 0;
            break;
        }
    }
    if (filesOnServer) {
        m_uiManager->WriteLog("File Logging Successful", true);
        for (const std::string& path : serverPaths) {
            m_uiManager->WriteLog("   Log Directory => \"file://" + serverFolder + "\"", true);
            m_uiManager->WriteLog("   Log File => \"file://" + path + "\"", true);
        }
        m_uiManager->WriteLog("File Logging Successful", true);
    } else {
        m_uiManager->WriteDebug(
            "Coudn't log files to the requested location. Files have been logged to the hard drive.", true);
        m_uiManager->WriteLog("   Log Directory => \"file://" + localFolder + "\"", true);
        m_uiManager->WriteLog("   Log File => \"file://" + (localPaths.empty() ? "" : localPaths.front()) + "\"",
                              true);
    }
}

void CFinalizeDataLogging::CopyToCommonLogPath() {
    std::string folder = commonLogPath;
    if (folder.empty()) return;
    if (folder.back() != '\\') folder += '\\';
    for (const std::string& path : localPaths) {
        const size_t slash = path.find_last_of('\\');
        log_file_ops::CopyFile(path, folder + (slash == std::string::npos ? path : path.substr(slash + 1)), true);
    }
}

void CFinalizeDataLogging::TransformXmlLogs() {
    if (globalSettings && !(LogKindOn(kLogKindXml) && LogKindOn(kLogKindHtml))) {
        m_uiManager->WriteDebug("Please enable XML if enabled HTML in Logging _configuration file", true);
        return;
    }
    std::string list = stylesheetList;
    if (!serverDrive && list.empty()) list = "HTML_KIVRA_Combined.xsl";
    for (const std::string& entry : SplitString(list, ',')) {
        const std::vector<std::string> parts = SplitString(entry, '_');
        if (parts.empty()) {
            m_uiManager->WriteError("Version Info empty", true);
            return;
        }
        if (parts.size() < 3) {
            m_uiManager->WriteError("Version Info is NULL", true);
            return;
        }
        const std::string& kind = parts.front();
        std::string sheet = stylesheetFolder + entry;
        for (char& c : sheet)
            if (c == '#') c = '_';
        std::vector<std::string> sources;
        std::string folder;
        if (compressLog) {
            for (const std::string& p : localPaths) sources.push_back(detail_ResultLogFiles::WithoutExtension(p) + ".xml");
            folder = localFolder;
        } else if (filesOnServer) {
            sources = serverPaths;
            folder = serverFolder;
        } else {
            sources = localPaths;
            folder = localFolder;
        }
        std::string outFolder = folder;
        if (!globalSettings || logConfig.CreateFolderForEachLogFlag) {
            outFolder = folder + kind + "\\";
            log_file_ops::CreateFolder(outFolder);
        }
        IDataLogger* logger = m_adapter->CurrentLogger();
        for (size_t i = 0; i < sources.size() && i < baseNames.size() && logger; ++i) {
            std::string output = outFolder + baseNames[i] + "." + kind;
            logger->Transform(sources[i], output, sheet, true);
            m_messageStream.str("");
            m_messageStream << "\n   Log file \"file://" << (i < localPaths.size() ? localPaths[i] : "") << "\"\n"
                            << "   Log file \"file://" << output << "\"\n";
            m_uiManager->WriteLog(m_messageStream.str(), false);
        }
    }
}

void CFinalizeDataLogging::ShowStatusWindow() {
    if (parallelPhone) return;
    if (!(m_repository->HasKey(RepositoryEntryNames::kDisplayStatusWindow) && m_repository->GetBool(RepositoryEntryNames::kDisplayStatusWindow))) return;
    const std::string folder = (filesOnServer && !compressLog) ? serverFolder : localFolder;
    std::string file;
    if (globalSettings && logConfig.CreateFolderForEachLogFlag) file = folder + "XML\\" + FirstBaseName() + ".xml";
    else if (compressLog) file = localFolder + "HTML\\" + FirstBaseName() + ".html";
    else file = folder + FirstBaseName() + ".xml";
    m_uiManager->SendHtmlFile(file);
}

void CFinalizeDataLogging::ListXmlLogs() {
    if (!globalSettings) return;
    m_messageStream.str("");
    for (const std::string& path : localPaths) {
        const std::string stem = detail_ResultLogFiles::WithoutExtension(path);
        if (LogKindOn(kLogKindXml)) m_messageStream << "\n   XML Log file \"file://" << stem << ".xml\"\n";
        if (LogKindOn(kLogKindCxml)) m_messageStream << "\n   CXML Log file \"file://" << stem << ".cxml\"\n";
    }
    m_uiManager->WriteLog(m_messageStream.str(), false);
}

void CFinalizeDataLogging::CleanUpLocalFiles() {
    if (filesOnServer) {
        for (const std::string& path : localPaths) {
            log_file_ops::DeleteFile(path);
            if (compressLog) log_file_ops::DeleteFile(detail_ResultLogFiles::WithoutExtension(path) + ".xml");
        }
        for (auto it = createdLocalFolders.rbegin(); it != createdLocalFolders.rend(); ++it)
            if (!log_file_ops::RemoveFolder(*it)) break;
    }
    if (globalSettings && (!LogKindOn(kLogKindXml) || !LogKindOn(kLogKindCxml))) {
        for (const std::string& path : localPaths) {
            const std::string stem = detail_ResultLogFiles::WithoutExtension(path);
            if (!LogKindOn(kLogKindXml)) log_file_ops::DeleteFile(stem + ".xml");
            if (!LogKindOn(kLogKindCxml)) log_file_ops::DeleteFile(stem + ".cxml");
        }
    }
}

void CFinalizeDataLogging::WriteLogFileList() {
    std::string folder = "C:\\Zentrova\\KIVRA\\Temp\\";
    if (m_repository->HasKey(RepositoryEntryNames::kMultiDUTIndex)) {
        const long index = m_repository->GetInt(RepositoryEntryNames::kMultiDUTIndex);
        if (index != 0) folder += "DUT_" + std::to_string(index) + "\\";
    }
    DataLoggingState& state = GetDataLoggingState();
    if (log_file_ops::Exists(folder)) {
        std::ofstream file(platform::MapPath(folder + "LogFileList.txt"), std::ios::app);
        const std::vector<std::string>& paths = filesOnServer ? serverPaths : localPaths;
        for (size_t i = 0; i < localPaths.size() && i < paths.size(); ++i) file << paths[i] << "\n";
        for (const std::string& path : state.finalLogFiles) file << path << "\n";
    }
    state.finalLogFiles.clear();
}
