#pragma once
// The only implementation of the common measurement manager. Its analyzer is
// fixed at construction: an analyzer configured later is not picked up.
#include "managers/testenv/ICommonMeasurementManager.h"

class CCommonMeasurementManager_V_1_0 : public ICommonMeasurementManager {
public:
    // The station's analyzer (GetSpectrumAnalyzer).
    CCommonMeasurementManager_V_1_0();
    // The given analyzer (not owned; may be null).
    explicit CCommonMeasurementManager_V_1_0(ISpectrumAnalyzer* analyzer);

    void ConfigureMeasurement(const CommonMeasurementSettings& settings) override;
    void MeasureAveragePower(SpectrumTraceResult& result) override;
    void MeasurePeak(double* levelDbm, double* frequencyMHz) override;
    bool StartSweep() override;
    double MeasureMarkerLevel(double position) override;
    void PresetAnalyzer() override;
    double FindReferenceLevel() override;
    bool IsAnalyzerPresent() override;
    int GetTracePointCount() override;
    // Throws "GENERAL_NO_EQUIP_PRESENT" when there is no analyzer.
    virtual void CheckAnalyzer();

    // The analyzer's sweep time x 1.5 + 3000 ms.
    double GetSweepTimeout();
    // Sets the reference level unless, with fixed attenuation, the level
    // less the attenuation would overdrive the analyzer (then false).
    bool SetReferenceLevelChecked(double levelDbm);

    const CommonMeasurementSettings& CurrentSettings() const { return settings_; }

private:
    ISpectrumAnalyzer* analyzer_ = nullptr;
    CommonMeasurementSettings settings_;
};

// The single process-wide instance, built on first use.
CCommonMeasurementManager_V_1_0* GetCommonMeasurementManagerInstance();
