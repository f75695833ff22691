#include "managers/testenv/CCommonMeasurementManager_V_1_0.h"

#include <cmath>
#include <mutex>
#include <sstream>

#include "base/CApplicationException.h"
#include "logging/streams/CUIManagerV1_0.h"
#include "repository/IGlobalRepository.h"

namespace detail_CCommonMeasurementManager {

struct Factory {
    std::mutex mutex;
    std::function<ISpectrumAnalyzer*()> make;
};

Factory& AnalyzerFactory()
{
    static Factory factory;
    return factory;
}

std::string Number(double value)
{
    std::ostringstream text;
    text << value;
    return text.str();
}

void Debug(const std::string& text)
{
    GetUIManager()->WriteDebug(text, true);
}

[[noreturn]] void Fail(const std::string& text)
{
    throw CApplicationException("GENERAL_EXCEPTION", text, "", -1, "");
}

} // namespace detail_CCommonMeasurementManager

ISpectrumAnalyzer* GetSpectrumAnalyzer()
{
    auto& factory = detail_CCommonMeasurementManager::AnalyzerFactory();
    std::function<ISpectrumAnalyzer*()> make;
    {
        std::lock_guard<std::mutex> lock(factory.mutex);
        make = factory.make;
    }
    return make ? make() : nullptr;
}

void InstallSpectrumAnalyzerFactory(std::function<ISpectrumAnalyzer*()> factory)
{
    auto& holder = detail_CCommonMeasurementManager::AnalyzerFactory();
    std::lock_guard<std::mutex> lock(holder.mutex);
    holder.make = std::move(factory);
}

CCommonMeasurementManager_V_1_0* GetCommonMeasurementManagerInstance()
{
    static CCommonMeasurementManager_V_1_0 instance;
    return &instance;
}

ICommonMeasurementManager* GetCommonMeasurementManager()
{
    static std::mutex mutex;
    static ICommonMeasurementManager* cached = nullptr;
    std::lock_guard<std::mutex> lock(mutex);
    // Read on every call: a missing setting raises the repository's error.
    const std::string version = GetGlobalRepository()->GetString("CommonMeasurementManagerVersion");
    if (cached == nullptr) {
        if (version != "1.0")
            detail_CCommonMeasurementManager::Fail("Unknown common measurement manager version requested, version: " +
                                                   version);
        cached = GetCommonMeasurementManagerInstance();
    }
    return cached;
}

CCommonMeasurementManager_V_1_0::CCommonMeasurementManager_V_1_0() : CCommonMeasurementManager_V_1_0(GetSpectrumAnalyzer())
{
}

CCommonMeasurementManager_V_1_0::CCommonMeasurementManager_V_1_0(ISpectrumAnalyzer* analyzer) : analyzer_(analyzer)
{
}

void CCommonMeasurementManager_V_1_0::CheckAnalyzer()
{
    if (analyzer_ == nullptr)
        throw CApplicationException("GENERAL_NO_EQUIP_PRESENT",
                                    "No Spectrum Analyzer Present. Check equipment communiation and input files.", "",
                                    -1, "");
}

double CCommonMeasurementManager_V_1_0::GetSweepTimeout()
{
    CheckAnalyzer();
    return analyzer_->getSweepTime() * 1.5 + 3000.0;
}

bool CCommonMeasurementManager_V_1_0::SetReferenceLevelChecked(double levelDbm)
{
    CheckAnalyzer();
    if (!settings_.attenuationAuto && !analyzer_->isInputLevelValid(levelDbm - settings_.attenuationDb))
        return false;
    analyzer_->setRefLevel(levelDbm);
    return true;
}

void CCommonMeasurementManager_V_1_0::ConfigureMeasurement(const CommonMeasurementSettings& settings)
{
    settings_ = settings;
    CheckAnalyzer();
    ISpectrumAnalyzer& sa = *analyzer_;
    sa.setUsePathLoss(settings_.applyPathLoss);
    sa.setCenterFrequency(settings_.centerFrequencyMHz);
    sa.setSpan(settings_.spanMHz);
    sa.setVideoBandwidth(settings_.videoBandwidthKHz);
    sa.setResolutionBandwidth(settings_.resolutionBandwidthKHz);
    sa.setAverages(settings_.averageCount);
    if (!SetReferenceLevelChecked(settings_.referenceLevelDbm))
        detail_CCommonMeasurementManager::Fail("Can't set the Ref Level to the required Ref Level");
    if (settings_.sweepTimeAuto)
        sa.setSweepTimeAuto();
    else
        sa.setSweepTime(settings_.sweepTimeMs);
    sa.setTriggerType(settings_.triggerType);
    if (settings_.triggerType != 0) {
        sa.setTriggerSlope(settings_.triggerSlope);
        if (settings_.spanMHz == 0.0) {
            sa.setTriggerDelay(settings_.triggerDelayMs);
            sa.setTriggerOffset(settings_.triggerOffsetMs);
        }
    }
    sa.setMinAttenuation(0.0);
    if (settings_.triggerType == 1)
        sa.setTriggerLevel(settings_.triggerLevelDbm);
    if (settings_.attenuationAuto)
        sa.setAttenuationAuto();
    else
        sa.setAttenuation(settings_.attenuationDb);
}

void CCommonMeasurementManager_V_1_0::MeasurePeak(double* levelDbm, double* frequencyMHz)
{
    const double timeout = GetSweepTimeout();
    analyzer_->waitForSweep(timeout);
    double level = 0.0, frequency = 0.0;
    analyzer_->getPeak(level, frequency);
    if (levelDbm != nullptr)
        *levelDbm = level;
    if (frequencyMHz != nullptr)
        *frequencyMHz = frequency;
}

void CCommonMeasurementManager_V_1_0::MeasureAveragePower(SpectrumTraceResult& result)
{
    const double timeout = GetSweepTimeout();
    analyzer_->waitForSweep(timeout);
    analyzer_->getTrace(result.trace);
    // Without a point there is no power to integrate.
    if (result.trace.empty())
        detail_CCommonMeasurementManager::Fail("The spectrum analyzer returned an empty trace");
    double sum = 0.0;
    for (const TracePoint& point : result.trace)
        sum += std::pow(10.0, point.level / 10.0);
    result.totalPowerDbm = 10.0 * std::log10(sum);
    result.averagePowerDbm = 10.0 * std::log10(sum / static_cast<double>(result.trace.size()));
    detail_CCommonMeasurementManager::Debug("Average Power = " +
                                            detail_CCommonMeasurementManager::Number(result.averagePowerDbm));
}

bool CCommonMeasurementManager_V_1_0::StartSweep()
{
    CheckAnalyzer();
    return analyzer_->startSweep();
}

double CCommonMeasurementManager_V_1_0::MeasureMarkerLevel(double position)
{
    CheckAnalyzer();
    return analyzer_->getMarkerLevel(position);
}

void CCommonMeasurementManager_V_1_0::PresetAnalyzer()
{
    if (analyzer_ != nullptr)
        analyzer_->reset();
}

double CCommonMeasurementManager_V_1_0::FindReferenceLevel()
{
    CheckAnalyzer();
    double reference = analyzer_->getRefLevel();
    const double division = analyzer_->getLogScale_dB();
    analyzer_->setAverages(1);
    double peak = 0.0;
    for (;;) {
        detail_CCommonMeasurementManager::Debug("Taking Sweep ");
        if (!analyzer_->startSweep())
            break;
        double frequency = 0.0;
        MeasurePeak(&peak, &frequency);
        if (peak < reference) {
            GetUIManager()->WriteDebug(
                "Sweep Good  refLevel  =  " + detail_CCommonMeasurementManager::Number(reference), false);
            break;
        }
        GetUIManager()->WriteDebug("Sweep Bad  ", false);
        reference = 1.5 * division + peak;
        if (!SetReferenceLevelChecked(reference))
            detail_CCommonMeasurementManager::Fail("Cannot find a good ref level with the curtrent specs");
    }
    return peak + 3.0;
}

bool CCommonMeasurementManager_V_1_0::IsAnalyzerPresent()
{
    return analyzer_ != nullptr;
}

int CCommonMeasurementManager_V_1_0::GetTracePointCount()
{
    CheckAnalyzer();
    return analyzer_->getNumPixels();
}
