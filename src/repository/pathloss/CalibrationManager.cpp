#include "repository/pathloss/CalibrationManager.h"

#include "base/CApplicationException.h"
#include "platform/WinFormat.h"
#include "platform/xml/XmlDocument.h"
#include "base/ExceptionNames.h"
#include "repository/pathloss/CalibrationMessages.h"

#include <cmath>
#include <ctime>
#include <iterator>

namespace {

const char kSourceFile[] = "calibration\\CalibrationManager";
const char kReadingNeedsConfig[] = "You must set a calibration configuration prior to reading";

[[noreturn]] void Fail(const char* name, const std::string& description)
{
    throw CApplicationException(name, description);
}

std::string Quoted(const std::string& text) { return "\"" + text + "\""; }

// Local time now as the calibration date of a new path.
std::string DateNow()
{
    const std::time_t now = std::time(nullptr);
    std::tm local {};
    localtime_r(&now, &local);
    char text[32];
    const size_t n = std::strftime(text, sizeof text, "%m/%d/%y %H:%M:%S", &local);
    return std::string(text, n);
}

std::string NumberText(double value) { return platform::WinFormat("%g", value); }

void RequireFiniteFrequency(double freqMhz)
{
    if (!std::isfinite(freqMhz))
        Fail(ExceptionNames::GENERAL_INVALID_CALIBRATION_FREQUENCY,
             "Calibration frequency must be a finite number of MHz, not " + NumberText(freqMhz));
}

void RequireFinitePoint(double freqMhz, double lossDb)
{
    RequireFiniteFrequency(freqMhz);
    if (!std::isfinite(lossDb))
        Fail(ExceptionNames::GENERAL_EXCEPTION,
             "Calibration loss must be a finite number of dB, not " + NumberText(lossDb));
}

// The editing operations, applied alike to the configurations in use and to
// those that belong in the base file.
void PutPath(CalConfigurations& configurations, const std::string& config, int32_t number, CalPath path)
{
    configurations[config][number] = std::move(path);
}

void PutPoint(CalConfigurations& configurations, const std::string& config, int32_t number, double freqMhz,
              double lossDb)
{
    CalConfig& calConfig = configurations[config];
    auto found = calConfig.find(number);
    if (found == calConfig.end()) {
        CalPath path;
        path.name = "UNKNOWN";
        path.date = DateNow();
        path.dayLimit = 999;
        found = calConfig.emplace(number, std::move(path)).first;
    }
    found->second.points[freqMhz] = lossDb;
}

// Runs a file operation; errors of the XML layer become the system's
// exception, with the database path.
template <class F>
CalibrationFileResult RunFileOperation(const std::string& path, int line, F operation)
{
    try {
        return operation();
    } catch (const platform::xml::XmlError& e) {
        throw CApplicationException(ExceptionNames::GENERAL_EXCEPTION,
                                    "Calibration database file " + path + ": " + e.what(), kSourceFile, line);
    }
}

void RequireSuccess(CalibrationFileResult result, int line)
{
    if (result != CalibrationFileResult::Success)
        throw CApplicationException(ExceptionNames::GENERAL_EXCEPTION, CalibrationDatabaseFile::ResultText(result),
                                    kSourceFile, line);
}

} // namespace

CalibrationManager::~CalibrationManager()
{
    Clear(true);
}

void CalibrationManager::RequireSelected(const char* description) const
{
    if (!configurationSelected_)
        Fail(ExceptionNames::GENERAL_EXCEPTION, description);
}

double CalibrationManager::LookUpLoss(const LossTable& table, double freqMhz)
{
    const auto exact = table.find(freqMhz);
    if (exact != table.end())
        return exact->second;
    const auto hi = table.upper_bound(freqMhz);
    if (hi == table.end())
        return std::prev(hi)->second;
    if (hi == table.begin())
        return hi->second;
    const auto lo = std::prev(hi);
    return lo->second + (hi->second - lo->second) * (freqMhz - lo->first) / (hi->first - lo->first);
}

double CalibrationManager::GetLoss(int32_t path, double freqMhz)
{
    if (!databaseOpen_)
        Fail(ExceptionNames::GENERAL_CALIBRATION_DB_NOT_OPEN, "You must open the Calibration DB prior to reading");
    RequireSelected(kReadingNeedsConfig);
    RequireFiniteFrequency(freqMhz);

    if (configurations_.count(configuration_) == 0) {
        const std::string missing = "WARNING: Can't find " + Quoted(configuration_) + " from Cal_DB_NET file";
        if (configurations_.count(CalibrationConfigNames::DEVUD_WCDMA) != 0) {
            WriteCalibrationError(missing + " ." + "Taking \"DEVUD_WCDMA\" pathloss for calibration .");
            configuration_ = CalibrationConfigNames::DEVUD_WCDMA;
        } else if (configurations_.count(StationConfigKeys::VIRTUAL_CONFIG) != 0) {
            WriteCalibrationError(missing + "." + "Can't find \"DEVUD_WCDMA\" from Cal_DB_NET file." +
                                  "Taking \"VIRTUAL_CONFIG\" pathloss for calibration.");
            configuration_ = StationConfigKeys::VIRTUAL_CONFIG;
        } else {
            Fail(ExceptionNames::GENERAL_EXCEPTION,
                 "Invalid calibration configuration supplied " + Quoted(configuration_) +
                     ". Ensure this configuration exists in the calibration database file: " + databasePath_);
        }
    }

    const CalConfig& config = configurations_.at(configuration_);
    const auto found = config.find(path);
    if (found == config.end())
        Fail(ExceptionNames::GENERAL_UNKNOWN_CALIBRATION_PATH,
             "Bad path number " + Quoted(std::to_string(path)) + " for given calibration configuration " +
                 Quoted(configuration_));
    // A path without points (a link not yet saved and read again, a path read
    // without CalPoint elements) has no loss to give.
    if (found->second.points.empty())
        Fail(ExceptionNames::GENERAL_UNKNOWN_CALIBRATION_PATH,
             "Calibration path " + Quoted(std::to_string(path)) + " of calibration configuration " +
                 Quoted(configuration_) + " has no loss points");

    double loss = LookUpLoss(found->second.points, freqMhz);
    if (lossOffsetEnabled_)
        loss += lossOffset_;
    return loss;
}

double CalibrationManager::GetSupplementalLoss(int32_t port, double freqMhz)
{
    if (!supplementalPathSet_)
        return 0.0;
    if (!supplementalOpen_)
        Fail(ExceptionNames::GENERAL_SUPPLEMENTAL_LOSS_DB_NOT_OPEN,
             "You must open the supplemental loss DB prior to reading");
    RequireFiniteFrequency(freqMhz);

    const auto config = configurations_.find(CalibrationConfigNames::SUPPLEMENTAL);
    if (config != configurations_.end()) {
        const auto found = config->second.find(port);
        if (found != config->second.end() && !found->second.points.empty())
            return LookUpLoss(found->second.points, freqMhz);
    }
    WriteCalibrationError("Supplemental loss table for requested antenna port number " +
                          Quoted(std::to_string(port)) + " not found in SUPPLEMENTAL configuration.");
    return 0.0;
}

void CalibrationManager::SetLossOffset(bool enabled, double offsetDb)
{
    lossOffsetEnabled_ = enabled;
    lossOffset_ = offsetDb;
}

void CalibrationManager::SetPoint(int32_t path, double freqMhz, double lossDb)
{
    RequireSelected("You must set a calibration configuration prior to writing");
    RequireFinitePoint(freqMhz, lossDb);
    PutPoint(configurations_, configuration_, path, freqMhz, lossDb);
    PutPoint(baseConfigurations_, configuration_, path, freqMhz, lossDb);
    modified_ = true;
}

std::string CalibrationManager::GetPathName(int32_t path)
{
    if (!databaseOpen_)
        Fail(ExceptionNames::GENERAL_EXCEPTION, "You must open the Calibration DB prior to reading");
    RequireSelected(kReadingNeedsConfig);
    const auto config = configurations_.find(configuration_);
    if (config == configurations_.end())
        Fail(ExceptionNames::GENERAL_EXCEPTION, "");
    const auto found = config->second.find(path);
    if (found == config->second.end())
        Fail(ExceptionNames::GENERAL_EXCEPTION, "");
    return found->second.name;
}

void CalibrationManager::AddPath(int32_t path, const std::string& name, int32_t dayLimit)
{
    RequireSelected(kReadingNeedsConfig);
    CalPath calPath;
    calPath.name = name;
    calPath.date = DateNow();
    calPath.dayLimit = dayLimit;
    PutPath(configurations_, configuration_, path, calPath);
    PutPath(baseConfigurations_, configuration_, path, std::move(calPath));
    modified_ = true;
}

void CalibrationManager::AddPathLink(const std::string& srcConfig, int32_t srcPath, int32_t destPath)
{
    RequireSelected(kReadingNeedsConfig);
    CalPath link;
    link.date = DateNow();
    link.isLink = true;
    link.srcCalConfig = srcConfig;
    link.srcPathNumber = srcPath;
    link.destPathNumber = destPath;
    PutPath(configurations_, configuration_, destPath, link);
    PutPath(baseConfigurations_, configuration_, destPath, std::move(link));
    modified_ = true;
}

void CalibrationManager::AddConfiguration(const std::string& name)
{
    if (configurations_.count(name) != 0)
        return;
    configurations_.emplace(name, CalConfig());
    baseConfigurations_.emplace(name, CalConfig());
    modified_ = true;
}

void CalibrationManager::SetConfiguration(const std::string& name)
{
    configuration_ = name;
    configurationSelected_ = true;
}

bool CalibrationManager::HasConfiguration(const std::string& name)
{
    return configurationSelected_ && configurations_.count(name) != 0;
}

bool CalibrationManager::IsEmpty() { return configurations_.empty(); }

std::string CalibrationManager::GetConfiguration() { return configuration_; }

void CalibrationManager::SetLoss(double freqMhz, double lossDb, int32_t path, const std::string& config)
{
    RequireFinitePoint(freqMhz, lossDb);
    configurations_[config][path].points[freqMhz] = lossDb;
    databaseOpen_ = true;
}

void CalibrationManager::Open(const std::string& path)
{
    databasePath_ = path;
    CalibrationFileResult result;
    try {
        result = RunFileOperation(path, __LINE__, [&] { return file_.Read(path, configurations_, false); });
    } catch (...) {
        // The file exists but was read only in part: it must not be replaced
        // by what was read.
        baseConfigurations_.clear();
        baseIncomplete_ = true;
        throw;
    }
    if (result == CalibrationFileResult::Success) {
        baseConfigurations_ = configurations_;
        baseIncomplete_ = false;
        databaseOpen_ = true;
        return;
    }
    if (result == CalibrationFileResult::FileNotFound) {
        // Nothing to lose: a later Save creates the file.
        baseIncomplete_ = false;
    } else {
        baseConfigurations_.clear();
        baseIncomplete_ = true;
    }
    RequireSuccess(result, __LINE__);
}

bool CalibrationManager::IsSupplementalPathSet() { return supplementalPathSet_; }

void CalibrationManager::OpenSupplemental()
{
    if (supplementalOpen_ || !supplementalPathSet_)
        return;
    const CalibrationFileResult result = RunFileOperation(
        supplementalPath_, __LINE__, [&] { return file_.Read(supplementalPath_, configurations_, true); });
    RequireSuccess(result, __LINE__);
    supplementalOpen_ = true;
}

void CalibrationManager::Save()
{
    if (!modified_ || databasePath_.empty())
        return;
    if (baseIncomplete_)
        throw CApplicationException(ExceptionNames::GENERAL_EXCEPTION,
                                    "The calibration database file " + databasePath_ +
                                        " could not be read completely; it is not overwritten with the edits.",
                                    kSourceFile, __LINE__);
    const CalibrationFileResult result =
        RunFileOperation(databasePath_, __LINE__, [&] { return file_.Write(databasePath_, baseConfigurations_); });
    RequireSuccess(result, __LINE__);
    modified_ = false;
}

void CalibrationManager::Clear(bool saveFirst)
{
    // A save that fails must not keep the old losses in force: it is
    // reported, and the pending edits are dropped with the configurations
    // (so that no later save writes the emptied set over the file).
    if (saveFirst) {
        std::string failure;
        bool failed = true;
        try {
            Save();
            failed = false;
        } catch (const CApplicationException& e) {
            failure = e.GetMessageText();
        } catch (const std::exception& e) {
            failure = e.what();
        }
        if (failed) {
            WriteCalibrationError("The calibration database could not be saved: " + failure);
            modified_ = false;
        }
    }
    configurations_.clear();
    baseConfigurations_.clear();
}

void CalibrationManager::GetLossTable(int32_t path, LossTable& table)
{
    table.clear();
    const auto selected = configurations_.find(configuration_);
    if (selected != configurations_.end()) {
        const auto found = selected->second.find(path);
        if (found != selected->second.end())
            table = found->second.points;
        return;
    }
    auto fallback = configurations_.find(StationConfigKeys::VIRTUAL_CONFIG);
    if (fallback == configurations_.end())
        fallback = configurations_.find(CalibrationConfigNames::DEVUD_WCDMA);
    if (fallback == configurations_.end())
        return;
    auto found = fallback->second.find(path);
    if (found == fallback->second.end())
        found = fallback->second.find(-1);
    if (found != fallback->second.end())
        table = found->second.points;
}

void CalibrationManager::GetSupplementalLossTable(int32_t port, LossTable& result, LossTable frequencies)
{
    if (!supplementalPathSet_)
        return;
    if (!supplementalOpen_)
        Fail(ExceptionNames::GENERAL_SUPPLEMENTAL_LOSS_DB_NOT_OPEN,
             "You must open the supplemental loss DB prior to reading");
    result.clear();
    const auto config = configurations_.find(CalibrationConfigNames::SUPPLEMENTAL);
    if (config == configurations_.end())
        return;
    const auto found = config->second.find(port);
    if (found == config->second.end() || found->second.points.empty()) {
        WriteCalibrationError("Supplemental loss table for requested antenna port number " +
                              Quoted(std::to_string(port)) +
                              " not found in SUPPLEMENTAL configuration. Only base cal offsets will be loaded.");
        return;
    }
    for (const auto& entry : frequencies)
        result[entry.first] = LookUpLoss(found->second.points, entry.first);
}

void CalibrationManager::AddSupplementalLosses(LossTable& table, LossTable supplemental)
{
    if (!supplementalPathSet_ || table.empty() || supplemental.empty())
        return;
    for (const auto& [freq, loss] : supplemental)
        table[freq] += loss;
}

void CalibrationManager::SetSupplementalPath(const std::string& path)
{
    supplementalPath_ = path;
    supplementalPathSet_ = true;
}
