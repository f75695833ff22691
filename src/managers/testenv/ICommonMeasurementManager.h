#pragma once
// The common measurement manager: power measurements with the station's
// spectrum analyzer from one settings record (set-up, reference-level
// search, peak, marker and whole-trace power).
#include <cstdint>
#include <vector>

#include "managers/testenv/AnalyzerDriverInterface.h"

// A whole measurement set-up; the defaults are those of a fresh manager.
struct CommonMeasurementSettings {
    double referenceLevelDbm = 0.0;  // at the device side of the path
    double spanMHz = 0.0;            // 0: zero span
    double sweepTimeMs = 500.0;
    bool sweepTimeAuto = false;
    double attenuationDb = 0.0;
    bool attenuationAuto = true;
    double videoBandwidthKHz = 30.0;
    double resolutionBandwidthKHz = 3000.0;
    int32_t averageCount = 1;        // 1 or less: averaging off
    double centerFrequencyMHz = -999.0;
    int32_t triggerType = 0;         // 0 free run, 1 video, 2 external
    bool triggerSlope = true;        // true: positive
    double triggerDelayMs = 0.0;     // zero span only
    double triggerLevelDbm = 0.0;    // video trigger only
    double reserved = 5000.0;
    double triggerOffsetMs = 0.0;    // zero span only
    bool applyPathLoss = false;
};

struct SpectrumTraceResult {
    std::vector<TracePoint> trace;
    double averagePowerDbm = 0.0;
    double totalPowerDbm = 0.0;
};

class ICommonMeasurementManager {
public:
    virtual void ConfigureMeasurement(const CommonMeasurementSettings& settings) = 0;
    virtual void MeasureAveragePower(SpectrumTraceResult& result) = 0;
    virtual void MeasurePeak(double* levelDbm, double* frequencyMHz) = 0;
    virtual bool StartSweep() = 0;
    // Position in MHz, or in ms in zero span.
    virtual double MeasureMarkerLevel(double position) = 0;
    virtual void PresetAnalyzer() = 0;
    virtual double FindReferenceLevel() = 0;
    virtual bool IsAnalyzerPresent() = 0;
    virtual int GetTracePointCount() = 0;
    virtual ~ICommonMeasurementManager() = default;
};

// The process-wide manager of the version the setting
// "CommonMeasurementManagerVersion" names (read on every call; before the
// first manager is handed out it must be "1.0"). Throws CApplicationException.
ICommonMeasurementManager* GetCommonMeasurementManager();
