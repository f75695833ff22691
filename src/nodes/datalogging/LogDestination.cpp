// Where the run's logs go: the maker's internal network, drive S: on the
// file server, and the requested log path in folder form.
#include <cstdlib>
#include <filesystem>

#include "logging/streams/CUIManagerV1_0.h"
#include "nodes/datalogging/CFinalizeDataLogging.h"
#include "platform/PathMap.h"
#include "repository/IGlobalRepository.h"

namespace detail_LogDestination {
struct NetworkChecks {
    bool internalFirst = true;
    bool internalResult = false;
    bool mappingFirst = true;
    bool mappingResult = false;
};
NetworkChecks& Checks() {
    static NetworkChecks checks;
    return checks;
}
}  // namespace detail_LogDestination

std::string MakerDomain() {
    const char* value = std::getenv("RFCAL_MAKER_DOMAIN");
    return value ? value : "";
}

void ResetNetworkChecksForTesting() { detail_LogDestination::Checks() = {}; }

bool IsInternalNetwork() {
    auto& c = detail_LogDestination::Checks();
    if (!c.internalFirst) return c.internalResult;
    bool result = false;
    const std::string maker = MakerDomain();
    // An empty maker domain would be found in every domain: it matches none.
    if (const char* domain = std::getenv("USERDNSDOMAIN"); domain && !maker.empty())
        result = std::string(domain).find(maker) != std::string::npos;
    if (GetGlobalRepository()->HasKey("ZNTV_INTERNAL_NETWORK")) result = true;
    c.internalFirst = false;
    c.internalResult = result;
    return result;
}

bool CheckServerMapping(std::string& message) {
    auto& c = detail_LogDestination::Checks();
    if (!c.mappingFirst) return c.mappingResult;
    bool result = false;
    // Drive S: is the file server only when a folder is configured for it
    // (the default drive folder below the installation root is always there).
    const std::filesystem::path folder = platform::ConfiguredDriveFolder('S');
    std::error_code ec;
    if (!folder.empty() && std::filesystem::is_directory(folder, ec)) {
        result = true;
        message = "Detected server mapping: " + folder.string();
    } else if (folder.empty()) {
        message = "Server disconnected or not mapped, will log to local drive";
    } else {
        message = "Server not available, will log data to local drive";
    }
    if (GetGlobalRepository()->HasKey("SIMULATE_INTERNAL_NETWORK")) result = true;
    c.mappingFirst = false;
    c.mappingResult = result;
    return result;
}

bool CFinalizeDataLogging::CheckInternalNetwork() {
    GetDataLoggingState().internalNetwork = IsInternalNetwork();
    return GetDataLoggingState().internalNetwork;
}

void CFinalizeDataLogging::CheckServerConnection() {
    std::string message;
    GetDataLoggingState().serverMapped = CheckServerMapping(message);
    if (!message.empty()) m_uiManager->WriteDebug(message, true);
}

void CFinalizeDataLogging::NormalizeLogPath(std::string& path) {
    const bool logLocal = m_repository->HasKey("LogLocal") && m_repository->GetBool("LogLocal");
    const bool logLocalOverride = m_repository->HasKey("LogLocalOverride") && m_repository->GetBool("LogLocalOverride");
    if (path.empty() || path == "\\") path = "C:\\LOGS2\\";
    if (path.front() == '\\') path.erase(0, 1);
    if (path.empty() || path.back() != '\\') path += '\\';
    std::string drive = "c:\\";
    const size_t colon = path.find(":\\");
    if (colon != std::string::npos) {
        const std::string requested = path.substr(0, colon + 2);
        const bool serverDriveRequested =
            requested.find("s:") != std::string::npos || requested.find("S:") != std::string::npos;
        if (!(pathMode == 1 && serverDriveRequested)) drive = requested;
    }
    if (logLocal || logLocalOverride) drive = "c:\\";
    const std::string rest = colon != std::string::npos ? path.substr(colon + 2) : path;
    path = drive + rest;
}
