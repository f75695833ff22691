#include "repository/pathloss/CCalibrationManagerFactory.h"

#include "platform/InstallRoot.h"
#include "platform/PathMap.h"
#include "repository/CGlobalRepositoryV1_0.h"
#include "repository/pathloss/CalibrationManager.h"
#include "repository/pathloss/CalibrationMessages.h"

#include <filesystem>
#include <mutex>
#include <system_error>

namespace fs = std::filesystem;

namespace {

constexpr int kCalibrationDatabaseFile = 0;
constexpr int kEquipmentConfigurationFile = 1;

bool PathExists(const std::string& path)
{
    if (path.empty())
        return false;
    std::error_code ec;
    return fs::exists(platform::MapPath(path), ec);
}

fs::path Resolved(const fs::path& path)
{
    std::error_code ec;
    fs::path absolute = fs::absolute(path, ec);
    if (ec)
        absolute = path;
    fs::path canonical = fs::weakly_canonical(absolute, ec);
    return ec ? absolute.lexically_normal() : canonical;
}

bool IsBelow(const fs::path& path, const fs::path& folder)
{
    auto p = path.begin();
    for (auto f = folder.begin(); f != folder.end(); ++f, ++p) {
        if (f->empty())
            continue;  // trailing separator of the folder
        if (p == path.end() || *p != *f)
            return false;
    }
    return true;
}

// The fall-back database path is made of a configured folder and a configured
// file name; it must stay inside the installation: below the installation
// root or the folder of the drive it names.
bool IsInsideInstallation(const std::string& path)
{
    const fs::path target = Resolved(platform::MapPath(path));
    if (IsBelow(target, Resolved(platform::InstallRoot())))
        return true;
    const bool hasDrive = path.size() >= 2 && path[1] == ':' &&
                          ((path[0] >= 'A' && path[0] <= 'Z') || (path[0] >= 'a' && path[0] <= 'z'));
    return hasDrive && IsBelow(target, Resolved(platform::DriveFolder(path[0])));
}

std::string AfterLastSeparator(const std::string& path)
{
    const auto cut = path.find_last_of("/\\");
    return cut == std::string::npos ? path : path.substr(cut + 1);
}

std::string BeforeLastSeparator(const std::string& path)
{
    const auto cut = path.find_last_of("/\\");
    return cut == std::string::npos ? path : path.substr(0, cut);
}

std::mutex& FactoryMutex()
{
    static std::mutex m;
    return m;
}

// Made on first use and deleted only by ShutdownCalibrationManager: pending
// edits are never saved during static destruction.
CCalibrationManagerFactory* g_factory = nullptr;

} // namespace

CCalibrationManagerFactory::CCalibrationManagerFactory(CGlobalRepositoryV1_0* repository)
    : repository_(repository), manager_(new CalibrationManager)
{
}

CCalibrationManagerFactory::~CCalibrationManagerFactory() { delete manager_; }

CGlobalRepositoryV1_0& CCalibrationManagerFactory::Repository()
{
    if (repository_)
        return *repository_;
    return dynamic_cast<CGlobalRepositoryV1_0&>(*GetGlobalRepository());
}

bool CCalibrationManagerFactory::IsStationCalibrationSubsystem()
{
    try {
        return Repository().GetString("SubSysID") == "StnCal";
    } catch (...) {
        return false;
    }
}

ICalibrationManager* CCalibrationManagerFactory::GetManager()
{
    if (opened_)
        return opened_;

    CGlobalRepositoryV1_0& repository = Repository();
    std::string path = repository.GetConfigurationFilePath(kCalibrationDatabaseFile);
    bool usable = true;
    if (PathExists(path)) {
        WriteCalibrationDebug("Found calibration database file.\n" + path);
    } else {
        const std::string fileName = AfterLastSeparator(path);
        const std::string folder = BeforeLastSeparator(repository.GetConfigurationFilePath(kEquipmentConfigurationFile));
        path = folder + "\\" + fileName;
        if (!IsInsideInstallation(path)) {
            WriteCalibrationError("WARNING: The calibration database file " + path +
                                  " lies outside the installation root; it is not used.");
            usable = false;
        } else if (IsStationCalibrationSubsystem()) {
            WriteCalibrationDebug("An existing calibration database file not found, one will be created for you.\n" +
                                  path);
        } else {
            WriteCalibrationDebug("WARNING: The calibration database file does not exist.\n" + path);
        }
    }
    if (usable) {
        try {
            manager_->Open(path);
        } catch (...) {
            // The manager stays without an open database; GetLoss says so.
        }
    }
    opened_ = manager_;
    return opened_;
}

ICalibrationManager* GetCalibrationManager()
{
    std::lock_guard<std::mutex> lock(FactoryMutex());
    if (!g_factory)
        g_factory = new CCalibrationManagerFactory;
    return g_factory->GetManager();
}

void ShutdownCalibrationManager()
{
    std::lock_guard<std::mutex> lock(FactoryMutex());
    delete g_factory;  // the manager's destructor saves and reports a failure
    g_factory = nullptr;
}
