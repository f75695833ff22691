#include "repository/CGlobalRepositoryV1_0.h"

#include "base/CApplicationException.h"
#include "base/SuiteEnvironment.h"
#include "base/ServiceHooks.h"
#include "platform/PathMap.h"
#include "repository/config/DefaultConfigurationDocuments.h"
#include "base/ExceptionNames.h"

#include <atomic>
#include <exception>
#include <filesystem>
#include <sstream>
#include <system_error>

namespace {

bool IsIgnoredGroup(int32_t group)
{
    return group == 0 || group == 4 || group == 5 || group == 9 || group == 10;
}

bool PathExists(const std::string& path)
{
    std::error_code ec;
    return std::filesystem::exists(platform::MapPath(path), ec);
}

// The repository's own messages go to the process-wide message streams.
void WriteRepositoryDebug(const std::string& text)
{
    core_services::WriteDebugLine(text);
}

void WriteRepositoryError(const std::string& text)
{
    core_services::WriteErrorLine(text);
}

} // namespace

CGlobalRepositoryV1_0::CGlobalRepositoryV1_0() : equipmentConfiguration_(this), genericConfiguration_(this) {}
CGlobalRepositoryV1_0::~CGlobalRepositoryV1_0() = default;

// --- configuration groups --------------------------------------------------

template <class T>
void CGlobalRepositoryV1_0::StoreGroupItem(int32_t group, const std::string& key, const T* value)
{
    if (IsIgnoredGroup(group) || value == nullptr)
        return;
    const std::string k = Normalise(key);
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    values_.Set(k, *value);
    // A configuration item has no lifetime, also when the key had one.
    lifetimes_.erase(k);
    groupIndex_.emplace(group, k);
}

void CGlobalRepositoryV1_0::SetGroupItem(int32_t group, const std::string& key, const EquipCommTL_Type* value)
{
    StoreGroupItem(group, key, value);
}
void CGlobalRepositoryV1_0::SetGroupItem(int32_t group, const std::string& key, const std::string* value)
{
    StoreGroupItem(group, key, value);
}
void CGlobalRepositoryV1_0::SetGroupItem(int32_t group, const std::string& key, const int* value)
{
    StoreGroupItem(group, key, value);
}
void CGlobalRepositoryV1_0::SetGroupItem(int32_t group, const std::string& key, const bool* value)
{
    StoreGroupItem(group, key, value);
}
void CGlobalRepositoryV1_0::SetGroupItem(int32_t group, const std::string& key, const long* value)
{
    StoreGroupItem(group, key, value);
}
void CGlobalRepositoryV1_0::SetGroupItem(int32_t group, const std::string& key, const double* value)
{
    StoreGroupItem(group, key, value);
}

void CGlobalRepositoryV1_0::SetGroupString(int32_t group, const std::string& key, const std::string& value)
{
    StoreGroupItem(group, key, &value);
}
void CGlobalRepositoryV1_0::SetGroupDouble(int32_t group, const std::string& key, double value)
{
    StoreGroupItem(group, key, &value);
}
void CGlobalRepositoryV1_0::SetGroupInt(int32_t group, const std::string& key, int32_t value)
{
    const int v = value;
    StoreGroupItem(group, key, &v);
}
void CGlobalRepositoryV1_0::SetGroupLong(int32_t group, const std::string& key, int32_t value)
{
    const long v = value;
    StoreGroupItem(group, key, &v);
}
void CGlobalRepositoryV1_0::SetGroupBool(int32_t group, const std::string& key, bool value)
{
    StoreGroupItem(group, key, &value);
}
void CGlobalRepositoryV1_0::SetGroupLinkType(int32_t group, const std::string& key, EquipCommTL_Type value)
{
    StoreGroupItem(group, key, &value);
}

void CGlobalRepositoryV1_0::AppendEquipment(const EquipmentConfigItem& item)
{
    AppendToEquipmentList(item);
}

void CGlobalRepositoryV1_0::ClearGroup(int32_t group)
{
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    if (group == 5) {
        ClearGroup(6);
        ClearGroup(7);
        ClearGroup(8);
        return;
    }
    const auto range = groupIndex_.equal_range(group);
    if (range.first == range.second)
        return;
    for (auto it = range.first; it != range.second; ++it)
        values_.Erase(it->second);
    groupIndex_.erase(range.first, range.second);
    if (group == 6)
        ClearEquipmentList();
}

std::vector<std::string> CGlobalRepositoryV1_0::GroupKeys(int32_t group)
{
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    std::vector<std::string> keys;
    const auto range = groupIndex_.equal_range(group);
    for (auto it = range.first; it != range.second; ++it)
        keys.push_back(it->second);
    return keys;
}

// --- configuration files ---------------------------------------------------

int CGlobalRepositoryV1_0::MultiDutIndex()
{
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    if (!HasKey("Multi_DUT_Index"))
        return 0;
    const long index = GetInt("Multi_DUT_Index");
    return index > 0 ? static_cast<int>(index) : 0;
}

std::string CGlobalRepositoryV1_0::FindConfigFile(const std::string& folderKey, const std::string& fileKey)
{
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    const int dutIndex = MultiDutIndex();
    const std::string dutPart = dutIndex > 0 ? "\\DUT_" + std::to_string(dutIndex) + "\\" : "\\";
    const bool hasFolder = HasKey(folderKey);
    const bool hasFile = HasKey(fileKey);
    if (hasFolder && hasFile)
        return ResolvePath(folderKey) + "\\" + GetString(fileKey);
    if (!hasFile)
        return {};
    for (int i = 1; HasKey(folderKey + std::to_string(i)); ++i) {
        const std::string candidate = ResolvePath(folderKey + std::to_string(i)) + dutPart + GetString(fileKey);
        if (PathExists(candidate))
            return candidate;
    }
    return {};
}

std::string CGlobalRepositoryV1_0::GetConfigDatabaseFilePath(const std::string& fileKey)
{
    return FindConfigFile("ConfigDatabasePath", fileKey);
}

std::string CGlobalRepositoryV1_0::GetDutPath(const std::string& pathKey)
{
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    if (!HasKey(pathKey))
        return {};
    std::string path = ResolvePath(pathKey);
    const int dutIndex = MultiDutIndex();
    const auto cut = path.find_last_of("\\/");
    if (dutIndex > 0 && cut != std::string::npos)
        path.insert(cut, std::string(1, path[cut]) + "DUT_" + std::to_string(dutIndex));
    return path;
}

std::string CGlobalRepositoryV1_0::GetConfigurationFilePath(int kind)
{
    static const char* const entries[][2] = {
        {"CalibrationManagerDBFile", "CalibrationManagerDBPath"},
        {"EquipConfigFile", "EquipConfigPath"},
        {"StationConfigFile", "StationConfigPath"},
    };
    if (kind < 0 || kind > 2)
        return {};
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    std::string path = GetConfigDatabaseFilePath(entries[kind][0]);
    if (path.empty())
        path = GetDutPath(entries[kind][1]);
    return path;
}

// --- messages --------------------------------------------------------------

bool CGlobalRepositoryV1_0::IsLoading()
{
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    return loading_;
}

std::vector<std::string> CGlobalRepositoryV1_0::PendingDebugMessages()
{
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    return pendingDebug_;
}

std::vector<std::string> CGlobalRepositoryV1_0::PendingErrorMessages()
{
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    return pendingErrors_;
}

void CGlobalRepositoryV1_0::ReportDebug(const std::string& text)
{
    std::unique_lock<std::recursive_mutex> lock(mutex_);
    if (loading_) {
        pendingDebug_.push_back(text);
        return;
    }
    lock.unlock();
    WriteRepositoryDebug(text);
}

void CGlobalRepositoryV1_0::ReportError(const std::string& text)
{
    std::unique_lock<std::recursive_mutex> lock(mutex_);
    if (loading_) {
        pendingErrors_.push_back(text);
        return;
    }
    lock.unlock();
    WriteRepositoryError(text);
}

void CGlobalRepositoryV1_0::ReportConfigError(const std::string& name, const std::string& message)
{
    {
        std::lock_guard<std::recursive_mutex> lock(mutex_);
        if (loading_) {
            deferredConfigErrors_.push_back({name, message});
            return;
        }
    }
    throw CApplicationException(name, message, "", -1, "");
}

void CGlobalRepositoryV1_0::FlushPendingMessages()
{
    std::vector<std::string> debug, errors;
    std::vector<DeferredConfigError> deferred;
    {
        std::lock_guard<std::recursive_mutex> lock(mutex_);
        if (loading_)
            return;
        debug.swap(pendingDebug_);
        errors.swap(pendingErrors_);
        deferred.swap(deferredConfigErrors_);
    }
    // Written outside the lock: the message streams read their settings from
    // this repository.
    for (const auto& text : debug)
        WriteRepositoryDebug(text);
    for (const auto& text : errors)
        WriteRepositoryError(text);
    if (deferred.empty())
        return;
    std::string description;
    for (const auto& e : deferred) {
        WriteRepositoryError(e.name + ":  " + e.message);
        description += e.message + "\n";
    }
    throw CApplicationException(ExceptionNames::GENERAL_EXCEPTION, description, "", -1, "");
}

// --- loading ---------------------------------------------------------------

void CGlobalRepositoryV1_0::LoadDefaultConfiguration(const std::string& /*unused*/)
{
    {
        std::lock_guard<std::recursive_mutex> lock(mutex_);
        loading_ = true;
    }
    try {
        // The XML document layer is part of the server, so there is no
        // parser installation to check here.
        ReportDebug("Loading default software configuration...");
        if (!LoadMultiDutIndexAndSoftwareDefaults()) {
            ReportDebug("   -> FAILED: Default software configuration loading.");
            ReportError("   -> FAILED: Default software configuration loading.");
        }
        ReportDebug("Loading default station configuration...");
        if (!genericConfiguration_.AddConfigurationFromXmlString(2, DEFAULT_STATION_CONFIGURATION)) {
            ReportDebug("   -> FAILED: Default station configuration loading.");
            ReportError("   -> FAILED: Default station configuration loading.");
        }
        for (int n = 1; n <= 16; ++n) {
            const std::string name = "ConfigDatabasePath" + std::to_string(n);
            const char* value = suite_environment::Get(name);
            if (value && *value)
                SetString(name, value, 3);
        }
        LoadLocalStationConfiguration();
    } catch (...) {
        // Never stay in loading mode with the messages queued for ever; the
        // caller flushes them and passes the failure on.
        std::lock_guard<std::recursive_mutex> lock(mutex_);
        loading_ = false;
        throw;
    }
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    loading_ = false;
}

bool CGlobalRepositoryV1_0::LoadMultiDutIndexAndSoftwareDefaults()
{
    int32_t index = 0;
    const char* text = suite_environment::Get("DUT_INDEX");
    if (text && *text) {
        std::istringstream in(text);
        in >> index;  // text that is not a number reads as 0
        if (index < 0) {
            std::lock_guard<std::recursive_mutex> lock(mutex_);
            pendingErrors_.push_back("Invalid Multi-DUT Index requested. Multi-DUT Index will be set to 0.");
            index = 0;
        }
    }
    SetSharedInt("Multi_DUT_Index", index);
    if (index != 0)
        ReportDebug("Multi-DUT Index set to " + std::to_string(index));
    return genericConfiguration_.AddConfigurationFromXmlString(3, DEFAULT_GENERAL_CONFIGURATION);
}

void CGlobalRepositoryV1_0::LoadLocalStationConfiguration()
{
    ReportDebug("Loading local station configuration...");
    if (!LoadStationConfigurationFile())
        ReportDebug("   -> FAILED/WARNING: Station configuration loading from statonconfig.xml.  Please call Test "
                    "Server API to set up station configuration items");
    ReportDebug("Loading equipment configuration...");
    if (!LoadEquipmentConfigurationFile())
        ReportDebug("   -> -> FAILED/WARNING: Equipment configuration loading from equipconfig.xml.  Please call "
                    "Test Server API to set up test equipment items.");
}

bool CGlobalRepositoryV1_0::LoadStationConfigurationFile()
{
    const std::string path = GetConfigurationFilePath(2);
    if (path.empty())
        return false;
    bool ok = genericConfiguration_.AddConfigurationFromXmlFile(7, path);
    if (!ok) {
        ReportDebug("Failed to load Station Config File: " + path);
        return false;
    }
    ReportDebug("Using StationConfigPath: " + path);
    // The file may have named another station file (or other folders).
    const std::string newPath = GetConfigurationFilePath(2);
    if (!newPath.empty() && newPath != path) {
        ok = genericConfiguration_.AddConfigurationFromXmlFile(7, newPath);
        ReportDebug(ok ? "Using StationConfigPath File: " + newPath : "Failed to load Station Config File: " + newPath);
    }
    return ok;
}

bool CGlobalRepositoryV1_0::LoadEquipmentConfigurationFile()
{
    const std::string path = GetConfigurationFilePath(1);
    if (path.empty())
        return false;
    const bool ok = equipmentConfiguration_.AddConfigurationFromXmlFile(path);
    ReportDebug(ok ? "Using EquipConfigPath File: " + path : "Failed to load Equip Config File: " + path);
    return ok;
}

void CGlobalRepositoryV1_0::AddEquipmentConfigItem(const EquipmentConfigTypes::CommonEquipment& item)
{
    EquipmentConfigItem entry;
    item.ApplyTo(entry);
    equipmentConfiguration_.AddEquipment(entry);
}

void CGlobalRepositoryV1_0::AddStationConfigItem(const GenericConfigItem& item)
{
    genericConfiguration_.AddConfigurationItem(7, item);
}

// --- the process-wide repository -------------------------------------------

namespace {

std::recursive_mutex& FirstUseMutex()
{
    static std::recursive_mutex m;
    return m;
}

CGlobalRepositoryV1_0* g_repository = nullptr;          // guarded by FirstUseMutex
std::atomic<CGlobalRepositoryV1_0*> g_loadedRepository{nullptr};

// The lower layers read the repository's boolean settings through this.
bool ReadRepositoryFlag(const std::string& key)
{
    IGlobalRepository* repository = GetGlobalRepository();
    return repository->HasKey(key) && repository->GetBool(key);
}

} // namespace

bool InstallRepositoryFlagReader()
{
    core_services::InstallRepositoryFlagReader(&ReadRepositoryFlag);
    return true;
}

IGlobalRepository* GetGlobalRepository()
{
    if (auto* loaded = g_loadedRepository.load(std::memory_order_acquire))
        return loaded;
    CGlobalRepositoryV1_0* repository = nullptr;
    std::exception_ptr loadFailure;
    {
        // Other threads wait here until the first load is over; calls made
        // by the loading thread itself get the object at once.
        std::lock_guard<std::recursive_mutex> lock(FirstUseMutex());
        if (g_repository)
            return g_repository;
        // Never destroyed: components may still use the repository from
        // their own static destructors. Its shared-memory objects are
        // removed at exit by the shared-memory store.
        repository = new CGlobalRepositoryV1_0;
        g_repository = repository;
        try {
            repository->LoadDefaultConfiguration("");
        } catch (...) {
            loadFailure = std::current_exception();
        }
        g_loadedRepository.store(repository, std::memory_order_release);
    }
    // The queued messages build the message streams, which read their
    // settings from the repository: flushed outside the first-use lock.
    if (loadFailure) {
        try {
            repository->FlushPendingMessages();
        } catch (...) {
        }
        std::rethrow_exception(loadFailure);
    }
    repository->FlushPendingMessages();
    return repository;
}
