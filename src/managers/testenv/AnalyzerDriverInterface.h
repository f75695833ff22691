#pragma once
// The bench spectrum analyzer as the common measurement manager drives it:
// levels at the device under test in dBm, frequencies and spans in MHz,
// bandwidths in kHz, times in ms. The analyzer drivers install a factory
// here when they are linked in; until then the station has no analyzer
// (GetSpectrumAnalyzer answers null).
#include <functional>
#include <vector>

// One trace point: MHz in a frequency sweep (ms from the sweep start in zero
// span) and the level in dBm.
struct TracePoint {
    double position = 0.0;
    double level = 0.0;
};

class ISpectrumAnalyzer {
public:
    virtual ~ISpectrumAnalyzer() = default;
    virtual void setUsePathLoss(bool on) = 0;
    virtual void setRefLevel(double levelDbm) = 0;
    virtual void setCenterFrequency(double frequencyMHz) = 0;
    virtual void reset() = 0;
    virtual void setTriggerLevel(double levelDbm) = 0;
    virtual void setSpan(double spanMHz) = 0;
    virtual void setAttenuation(double attenuationDb) = 0;
    virtual void setAttenuationAuto() = 0;
    virtual void setResolutionBandwidth(double kHz) = 0;
    virtual void setVideoBandwidth(double kHz) = 0;
    virtual void setSweepTime(double ms) = 0;
    virtual double getSweepTime() = 0;
    virtual void setSweepTimeAuto() = 0;
    // A count below 2 switches averaging off.
    virtual void setAverages(int count) = 0;
    // 0 free run, 1 video, 2 external.
    virtual void setTriggerType(int type) = 0;
    virtual void setTriggerSlope(bool rising) = 0;
    virtual void setTriggerDelay(double ms) = 0;
    virtual void setTriggerOffset(double ms) = 0;
    virtual void setContinuousSweep(bool on) = 0;
    virtual void setMinAttenuation(double attenuationDb) = 0;
    // Starts one sweep; true when started.
    virtual bool startSweep() = 0;
    // True when the expected level, less the input path loss, does not
    // exceed the analyzer's maximum input level.
    virtual bool isInputLevelValid(double expectedLevelDbm) = 0;
    virtual double getLogScale_dB() = 0;
    virtual int getNumPixels() = 0;
    virtual double getSpan() = 0;
    virtual double getRefLevel() = 0;
    virtual double getMarkerLevel(double position) = 0;
    virtual void getPeak(double& levelDbm, double& frequencyMHz) = 0;
    virtual void getTrace(std::vector<TracePoint>& trace) = 0;
    // Returns when the sweep has ended or the time-out has passed.
    virtual void waitForSweep(double timeoutMs) = 0;
};

// The station's spectrum analyzer (not owned), null when there is none.
ISpectrumAnalyzer* GetSpectrumAnalyzer();
// Installs the drivers' factory; an empty function removes it.
void InstallSpectrumAnalyzerFactory(std::function<ISpectrumAnalyzer*()> factory);
