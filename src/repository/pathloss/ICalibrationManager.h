#pragma once
// The path-loss calibration database: losses (dB) by configuration name, path
// number and frequency (MHz), read from the station's calibration database
// file, an optional supplemental loss file (losses per antenna port, in the
// configuration "SUPPLEMENTAL") and the automation client's net losses (in
// "VIRTUAL_CONFIG"). Reach it through GetCalibrationManager().
//
// Failures are CApplicationException objects. Not thread-safe: one caller at
// a time (the thread that runs the automation calls and the tests).
#include "keys/config/StationConfigKeys.h"
#include "repository/pathloss/CalibrationRecords.h"

#include <cstdint>
#include <string>

// Configuration names with a role, besides StationConfigKeys::VIRTUAL_CONFIG
// (the client's losses and the second fall-back of GetLoss).
namespace CalibrationConfigNames {
inline constexpr char DEVUD_WCDMA[] = "DEVUD_WCDMA";    // first fall-back of GetLoss
inline constexpr char SUPPLEMENTAL[] = "SUPPLEMENTAL";  // supplemental losses by antenna port (from 1)
}

class ICalibrationManager {
public:
    virtual ~ICalibrationManager() = default;

    // Loss of a path of the selected configuration at a frequency, plus the
    // loss offset when enabled. Falls back to "DEVUD_WCDMA", then
    // "VIRTUAL_CONFIG" when the selected configuration does not exist (with a
    // warning on the error stream); the fall-back stays selected.
    virtual double GetLoss(int32_t path, double freqMhz) = 0;
    // Loss of an antenna port (counted from 1) in "SUPPLEMENTAL", without the
    // offset; 0.0 when no supplemental path is set or the port is unknown.
    virtual double GetSupplementalLoss(int32_t port, double freqMhz) = 0;
    virtual void SetLossOffset(bool enabled, double offsetDb) = 0;
    // Editing of the selected configuration (saved by Save).
    virtual void SetPoint(int32_t path, double freqMhz, double lossDb) = 0;
    virtual std::string GetPathName(int32_t path) = 0;
    virtual void AddPath(int32_t path, const std::string& name, int32_t dayLimit) = 0;
    virtual void AddPathLink(const std::string& srcConfig, int32_t srcPath, int32_t destPath) = 0;
    virtual void AddConfiguration(const std::string& name) = 0;
    virtual void SetConfiguration(const std::string& name) = 0;
    virtual bool HasConfiguration(const std::string& name) = 0;
    virtual bool IsEmpty() = 0;
    virtual std::string GetConfiguration() = 0;
    // Stores one loss in any configuration and path (created when missing);
    // makes the database usable without a file. Not saved by itself.
    virtual void SetLoss(double freqMhz, double lossDb, int32_t path, const std::string& config) = 0;
    virtual void Open(const std::string& path) = 0;
    virtual bool IsSupplementalPathSet() = 0;
    virtual void OpenSupplemental() = 0;
    virtual void Save() = 0;
    virtual void Clear(bool saveFirst) = 0;
    // The path's whole table (no offset); falls back to "VIRTUAL_CONFIG",
    // then "DEVUD_WCDMA", and there to path -1, when the selected
    // configuration does not exist.
    virtual void GetLossTable(int32_t path, LossTable& table) = 0;
    virtual void GetSupplementalLossTable(int32_t port, LossTable& result, LossTable frequencies) = 0;
    virtual void AddSupplementalLosses(LossTable& table, LossTable supplemental) = 0;
    virtual void SetSupplementalPath(const std::string& path) = 0;

    // The names under which the automation server stores and clears its
    // client's net losses: an empty configuration name is the client's own
    // configuration "VIRTUAL_CONFIG".
    void AddLoss(double freqMhz, double lossDb, int32_t path, const std::string& config)
    {
        SetLoss(freqMhz, lossDb, path, config.empty() ? std::string(StationConfigKeys::VIRTUAL_CONFIG) : config);
    }
    void ClearLosses(int flag) { Clear(flag != 0); }

    // The station cal offsets of a path: the points the selected
    // configuration holds for it, ascending by frequency; empty when that
    // configuration does not exist or has no points for the path.
    void GetCalOffsets(int32_t path, LossTable& offsets)
    {
        offsets.clear();
        if (HasConfiguration(GetConfiguration()))
            GetLossTable(path, offsets);
    }
    std::string GetCurrentConfigName() { return GetConfiguration(); }
};
