#pragma once
// The process-wide path-loss calibration manager and the start-up opening of
// the base database that the station configuration names.
#include "repository/pathloss/ICalibrationManager.h"

class CGlobalRepositoryV1_0;
class CalibrationManager;

class CCalibrationManagerFactory {
public:
    // Takes its settings from the given repository (not owned), or from the
    // process-wide repository when none is given.
    explicit CCalibrationManagerFactory(CGlobalRepositoryV1_0* repository = nullptr);
    // Deletes the manager, which saves pending edits.
    virtual ~CCalibrationManagerFactory();
    CCalibrationManagerFactory(const CCalibrationManagerFactory&) = delete;
    CCalibrationManagerFactory& operator=(const CCalibrationManagerFactory&) = delete;

    // The first call opens the base database (a failure to open it is not an
    // error here: the manager then stays without an open database); later
    // calls return the manager at once. A failing repository look-up reaches
    // the caller, and the next call tries again.
    ICalibrationManager* GetManager();
    // True when the repository text "SubSysID" is exactly "StnCal".
    bool IsStationCalibrationSubsystem();

private:
    CGlobalRepositoryV1_0& Repository();

    CGlobalRepositoryV1_0* repository_;
    CalibrationManager* manager_;
    ICalibrationManager* opened_ = nullptr;
};

// The process-wide manager, made and opened on first use. Never null.
ICalibrationManager* GetCalibrationManager();

// Orderly end of the process-wide manager: saves pending edits and deletes
// it. The server calls it at shutdown (nothing is saved during static
// destruction). A save failure is reported on the error stream. A later
// GetCalibrationManager starts afresh.
void ShutdownCalibrationManager();
