#pragma once
// The one implementation of ICalibrationManager.
//
// Besides the configurations in use (base file, supplemental file, client
// losses), the manager keeps the configurations that belong in the base file:
// what the base file held when it was opened plus the user's edits (SetPoint,
// AddPath, AddPathLink, AddConfiguration). Save writes only those, so the
// supplemental losses and the client's losses never end up in the base file,
// and it refuses to overwrite a base file that could not be read completely.
#include "repository/pathloss/CalibrationDatabaseFile.h"
#include "repository/pathloss/ICalibrationManager.h"

class CalibrationManager : public ICalibrationManager {
public:
    CalibrationManager() = default;
    // Saves pending edits (Clear(true)); a failure is reported on the error
    // stream, never thrown.
    ~CalibrationManager() override;
    CalibrationManager(const CalibrationManager&) = delete;
    CalibrationManager& operator=(const CalibrationManager&) = delete;

    double GetLoss(int32_t path, double freqMhz) override;
    double GetSupplementalLoss(int32_t port, double freqMhz) override;
    void SetLossOffset(bool enabled, double offsetDb) override;
    void SetPoint(int32_t path, double freqMhz, double lossDb) override;
    std::string GetPathName(int32_t path) override;
    void AddPath(int32_t path, const std::string& name, int32_t dayLimit) override;
    void AddPathLink(const std::string& srcConfig, int32_t srcPath, int32_t destPath) override;
    void AddConfiguration(const std::string& name) override;
    void SetConfiguration(const std::string& name) override;
    bool HasConfiguration(const std::string& name) override;
    bool IsEmpty() override;
    std::string GetConfiguration() override;
    void SetLoss(double freqMhz, double lossDb, int32_t path, const std::string& config) override;
    void Open(const std::string& path) override;
    bool IsSupplementalPathSet() override;
    void OpenSupplemental() override;
    void Save() override;
    void Clear(bool saveFirst) override;
    void GetLossTable(int32_t path, LossTable& table) override;
    void GetSupplementalLossTable(int32_t port, LossTable& result, LossTable frequencies) override;
    void AddSupplementalLosses(LossTable& table, LossTable supplemental) override;
    void SetSupplementalPath(const std::string& path) override;

    // Loss at a frequency: the exact entry, else linear in dB between the
    // neighbours, clamped to the end entries. The table must not be empty.
    static double LookUpLoss(const LossTable& table, double freqMhz);

    // State, for inspection.
    bool IsDatabaseOpen() const { return databaseOpen_; }
    bool IsSupplementalOpen() const { return supplementalOpen_; }
    bool IsModified() const { return modified_; }
    const std::string& GetDatabasePath() const { return databasePath_; }
    const CalConfigurations& GetConfigurations() const { return configurations_; }

private:
    void RequireSelected(const char* action) const;

    bool databaseOpen_ = false;
    bool supplementalOpen_ = false;
    bool modified_ = false;
    bool configurationSelected_ = false;
    bool lossOffsetEnabled_ = false;
    double lossOffset_ = 0.0;
    std::string databasePath_;
    std::string supplementalPath_;
    bool supplementalPathSet_ = false;
    std::string configuration_;
    CalConfigurations configurations_;

    // What Save writes: the base file's configurations and the user's edits.
    CalConfigurations baseConfigurations_;
    // The last Open found the base file but could not read all of it.
    bool baseIncomplete_ = false;
    CalibrationDatabaseFile file_;
};
