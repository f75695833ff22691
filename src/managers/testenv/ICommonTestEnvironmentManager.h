#pragma once
// The test environment manager: the one facade through which algorithms
// drive the bench equipment other than the radio tester (signal generators
// and jammers, ARB generator, power supply or operator prompts, temperature
// chamber, multimeter, amplifier switch, power meter, oscilloscope, spectrum
// analyzer, attenuators, antenna controller, GNSS simulators). Operations are
// declared in their fixed order, by instrument group.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

class CIEEE488_EV;
class CModConfig;
class ISigGen;
class IGnssSim;

// Spectrum-analyzer settings that callers fill for SetupSpectrumAnalyzer; the
// facade keeps the current ones.
struct SpectrumAnalyzerSettings {
    double resolutionBandwidthKHz = 0.0;
    double videoBandwidthKHz = 0.0;
    double spanMHz = 0.0;
    int32_t videoAverageCount = 0;
    double startFrequencyMHz = 0.0;
    double stopFrequencyMHz = 0.0;
    double dbPerDivision = 10.0;
    double sweepTimeMs = 0.0;
    bool videoAverageOn = false;
    bool maxHoldOn = false;
    bool sweepTimeAuto = true;
    int32_t triggerType = 0;
    double triggerLevel = 0.0;
    double attenuationDb = 0.0;
    int32_t reserved1 = 1;
    double reserved2 = 0.0;
    bool presetFirst = true;
    int32_t detectorType = 0;
    int32_t preamp = -1;
    int32_t inputCoupling = 0;
    int32_t traceLength = -1;
};

// One trace point: x (MHz for a swept trace, ms in zero span) and level (dBm).
using SpectrumTracePoint = std::pair<double, double>;

// What TC_Initialize takes from the calling algorithm.
struct TemperatureChamberSettings {
    double maxAirTemperature = 150.0;
    double minAirTemperature = -80.0;
    double airFlowRate = 8.0;
};

// One GNSS simulator of the pair and the constellations it serves.
struct GnssSimRecord {
    int id = 0;
    int constellationMask = 0;
    IGnssSim* simulator = nullptr;
};

class ICommonTestEnvironmentManager {
public:
    // Signal generators and jammers.
    virtual void SetupSTJammer(double power, double frequency) = 0;
    virtual void SetupTTJammers(double power1, double frequency1, double power2, double frequency2) = 0;
    virtual void Setup3TJammers(double power1, double frequency1, double power2, double frequency2, double power3,
                                double frequency3) = 0;
    virtual void EnableJammers() = 0;
    virtual void SetSTSigGenRequirements(const CModConfig& requirement, CIEEE488_EV* callProcessor) = 0;
    virtual void SetSTSigGenRequirements(const CModConfig& requirement) = 0;
    virtual bool SetTTSigGenRequirements(const CModConfig& requirement1, const CModConfig& requirement2) = 0;
    virtual bool Set3TSigGenRequirements(const CModConfig& requirement1, const CModConfig& requirement2,
                                         const CModConfig& requirement3) = 0;
    virtual void DisableJammers() = 0;
    virtual void ResetJammers() = 0;
    virtual void SGs_SetRFOutPort(int port) = 0;
    virtual void SGs_SetUpRefFreq(bool external) = 0;

    // Bench power supply.
    virtual void PS_SetVoltage(double volts) = 0;
    virtual void PS_SetCurrLim(double amperes) = 0;
    virtual void PS_PowerOnOff(bool on) = 0;
    virtual double PS_GetCurrent() = 0;
    virtual void PS_Reset() = 0;
    virtual void PS_SetCurrentRangeAuto() = 0;
    virtual void PS_SetCurrentRange(double range) = 0;
    virtual void PS_SetMeasCurrent() = 0;
    virtual bool PS_IsPresent() = 0;
    virtual void PS_EnableTriggerSync() = 0;
    virtual void PS_SetAverageCount(double count) = 0;
    virtual void PS_SetTrigLevelRange(double range) = 0;
    virtual void PS_SetTriggerLevel(double level) = 0;
    virtual void PS_SetIntegrationTimeAuto() = 0;
    virtual void PS_SetTriggerDelay(double delay) = 0;
    virtual void PS_SelectPulseCurrent() = 0;
    virtual void PS_SetPeakPulse() = 0;
    virtual void PS_SetOutputImpedence(double impedance) = 0;
    virtual double PS_GetOutputImpedence() = 0;
    virtual void PS_SetVoltageChan2(double volts) = 0;
    virtual void PS_SetCurrLimChan2(double amperes) = 0;
    virtual void PS_PowerOnOffChan2(bool on) = 0;
    virtual double PS_GetCurrentChan2() = 0;
    virtual void PS_SetCurrentRangeAutoChan2() = 0;
    virtual void PS_SetCurrentRangeChan2(double range) = 0;
    virtual void PS_SetMeasCurrentChan2() = 0;
    virtual void PS_EnableTriggerSyncChan2() = 0;
    virtual void PS_SetAverageCountChan2(double count) = 0;
    virtual void PS_SetTrigLevelRangeChan2(double range) = 0;
    virtual void PS_SetTriggerLevelChan2(double level) = 0;
    virtual void PS_SetIntegrationTimeAutoChan2() = 0;
    virtual void PS_SetTriggerDelayChan2(double delay) = 0;
    virtual void PS_SelectPulseCurrentChan2() = 0;
    virtual void PS_SetPeakPulseChan2() = 0;
    virtual bool PS_IsPresentChan2() = 0;

    // Oscilloscope.
    virtual void Oscope_Reset() = 0;
    virtual void Oscope_ClearStatus() = 0;
    virtual int Oscope_GetEventStatusReg() = 0;
    virtual int Oscope_GetEventCode() = 0;
    virtual int Oscope_GetOperationComplete() = 0;
    virtual int Oscope_GetBusyStatus() = 0;
    virtual void Oscope_SetChanCouplingAC(int channel) = 0;
    virtual void Oscope_SetChanCouplingDC(int channel) = 0;
    virtual void Oscope_SetChanInvertOn(int channel) = 0;
    virtual void Oscope_SetChanInvertOff(int channel) = 0;
    virtual void Oscope_SetChanBandwidth(int channel, double bandwidth) = 0;
    virtual void Oscope_SetChanVerticleScalePerDivision(int channel, double scale) = 0;
    virtual double Oscope_GetChanVerticleScalePerDivision(int channel) = 0;
    virtual void Oscope_SetChanOffset(int channel, double offset) = 0;
    virtual double Oscope_GetChanOffset(int channel) = 0;
    virtual void Oscope_SetChanPosition(int channel, double position) = 0;
    virtual double Oscope_GetChanPosition(int channel) = 0;
    virtual std::string Oscope_GetChanYUnit(int channel) = 0;
    virtual void Oscope_TurnChanOn(int channel) = 0;
    virtual void Oscope_TurnChanOff(int channel) = 0;
    virtual int Oscope_IsChanOn(int channel) = 0;
    virtual void Oscope_SetSelectedChan(int channel) = 0;
    virtual int Oscope_GetSelectedChan() = 0;
    virtual void Oscope_SetTrigATypeToEdge() = 0;
    virtual void Oscope_SetTrigAEdgeSourceChan(int channel) = 0;
    virtual void Oscope_SetTrigAEdgeSourceAux() = 0;
    virtual void Oscope_SetTrigAEdgeCoupleDC() = 0;
    virtual void Oscope_SetTrigAEdgeCoupleHFReject() = 0;
    virtual void Oscope_SetTrigAEdgeCoupleLFReject() = 0;
    virtual void Oscope_SetTrigAEdgeCoupleNoiseReject() = 0;
    virtual void Oscope_SetTrigAEdgeSlopeRise() = 0;
    virtual void Oscope_SetTrigAEdgeSlopeFall() = 0;
    virtual void Oscope_SetTrigALevel(double level) = 0;
    virtual void Oscope_SetTrigAModeAuto() = 0;
    virtual void Oscope_SetTrigAModeNormal() = 0;
    virtual void Oscope_SetTrigAHoldoff(double holdoff) = 0;
    virtual std::string Oscope_GetTrigState() = 0;
    virtual void Oscope_SetAcquireModeSample() = 0;
    virtual void Oscope_SetAcquireModePeakDetect() = 0;
    virtual void Oscope_SetAcquireModeHiRes() = 0;
    virtual void Oscope_SetAcquireModeEnvelope() = 0;
    virtual void Oscope_SetAcquireModeAverage() = 0;
    virtual void Oscope_SetAcquireModeAverageCount(int count) = 0;
    virtual void Oscope_SetAcquireContinuous() = 0;
    virtual void Oscope_SetAcquireSingle() = 0;
    virtual void Oscope_SetAcquireStateRun(bool waitForComplete) = 0;
    virtual void Oscope_SetAcquireStateStop() = 0;
    virtual int Oscope_GetAcquireState() = 0;
    virtual void Oscope_SetAcquireRecordLength(int32_t points) = 0;
    virtual int Oscope_GetAcquireRecordLength() = 0;
    virtual void Oscope_SetHorizontalScalePerDivision(double secondsPerDivision) = 0;
    virtual double Oscope_GetHorizontalScalePerDivision() = 0;
    virtual void Oscope_SetHorizontalDelayTime(double delay) = 0;
    virtual void Oscope_SetWaveformSourceChan(int channel) = 0;
    virtual void Oscope_SetWaveformDataStart(int32_t firstPoint) = 0;
    virtual void Oscope_SetWaveformDataStop(int32_t lastPoint) = 0;
    virtual void Oscope_SetWaveformEncodeSignInt() = 0;
    virtual int Oscope_GetWaveformByteWidth() = 0;
    virtual std::string Oscope_GetWaveformParameters() = 0;
    virtual void Oscope_GetWaveformPlot(std::vector<unsigned char>& data, int expectedBytes) = 0;
    virtual void Oscope_SetMeasChan(int measurement, int channel) = 0;
    virtual int Oscope_GetMeasChan(int measurement) = 0;
    virtual void Oscope_SetMeasType(int measurement, int typeCode) = 0;
    virtual int Oscope_GetMeasType(int measurement) = 0;
    virtual void Oscope_SetMeasStateOn(int measurement) = 0;
    virtual void Oscope_SetMeasStateOff(int measurement) = 0;
    virtual void Oscope_SetMeasStatModeAll() = 0;
    virtual void Oscope_SetMeasStatModeOff() = 0;
    virtual void Oscope_SetMeasStatReset() = 0;
    virtual std::string Oscope_GetAllMeas() = 0;
    virtual std::string Oscope_GetMeasUnits(int measurement) = 0;
    virtual double Oscope_GetMeasValue(int measurement) = 0;
    virtual double Oscope_GetMeasMean(int measurement) = 0;
    virtual double Oscope_GetMeasMax(int measurement) = 0;
    virtual double Oscope_GetMeasMin(int measurement) = 0;
    virtual double Oscope_GetMeasStd(int measurement) = 0;

    // GNSS simulators.
    virtual void GPS_SS_Preset() = 0;
    virtual void GPS_SS_SetUpRefFreq(int value) = 0;
    virtual void GPS_SS_SetDoppler(double value, int mask) = 0;
    virtual void GPS_SS_SetConstellation(int mask) = 0;
    virtual void GPS_SS_SetPower(double power) = 0;
    virtual void GPS_SS_ARM_Simulation(int mask) = 0;
    virtual void GPS_SS_StartSimulation(int mask) = 0;
    virtual void GPS_SS_StopSimulation() = 0;
    virtual void GPS_SS_SetSV_ID(int id, int mask) = 0;
    virtual void GPS_SS_SetTriggerAuto() = 0;
    virtual void GPS_SS_SetNavDataMessage(int value, int mask) = 0;
    virtual void GPS_SS_SetDopplerCarrier(double value, int mask) = 0;
    virtual void GPS_SS_SetDopplerCode(double value, int mask) = 0;
    virtual void GPS_SS_SetSignalType(int value) = 0;
    virtual void GPS_SS_SetGLONASSSlotNumber(int value) = 0;
    virtual void GPS_SS_SetGLONASSTimeMark(int value) = 0;
    virtual void GPS_SS_DisableGLONASSMeanderCode() = 0;
    virtual void GPS_SS_EnableGLONASSMeanderCode() = 0;
    virtual void GPS_SS_SetGloPower(double power, int value) = 0;
    virtual void GPS_SS_SetBDSPower(double power) = 0;
    virtual void GPS_SS_SetGalPower(double power) = 0;
    virtual void GPS_SS_SetGpsL5Power(double power) = 0;
    virtual void GPS_SS_SetGalE5aPower(double power) = 0;
    virtual void GPS_SS_SetBdsB2aPower(double power) = 0;
    virtual void GPS_SS_SetNavICPower(double power) = 0;
    virtual void GPS_SS_SetBdsB1cPower(double power) = 0;
    virtual int GPS_SS_GetSupportedConstellations() = 0;
    virtual bool GPS_SS_CheckStatus() = 0;
    virtual void GPS_SS_Set_BDS_Modulation(int value) = 0;
    virtual void GPS_SS_SetReferencePower(double power) = 0;
    virtual GnssSimRecord* GPS_SS_FindSimulator(int mask) = 0;
    virtual void GPS_SS_Set_GAL_Modulation(int value) = 0;
    virtual void GPS_SS_Set_GPS_L5_Modulation(int value) = 0;
    virtual void GPS_SS_Set_GAL_E5a_Modulation(int value) = 0;
    virtual void GPS_SS_Set_BDS_B2a_Modulation(int value) = 0;
    virtual void GPS_SS_Set_NavIC_Modulation(int value) = 0;
    virtual void GPS_SS_Set_BDS_B1c_Modulation(int value) = 0;

    // Amplifier switch.
    virtual void AmpSw_TurnAmplifierOn() = 0;
    virtual void AmpSw_TurnAmplifierOff() = 0;

    // Temperature chamber.
    virtual void TC_Initialize(const TemperatureChamberSettings& settings) = 0;
    virtual void TC_SetTemperature(double celsius) = 0;
    virtual void TC_GetTemperature(double& celsius) = 0;
    virtual void TC_Shutdown() = 0;

    // Digital multimeter.
    virtual void DMM_Abort() = 0;
    virtual bool DMM_IsPresent() = 0;
    virtual void DMM_ConfigureForAverage(int type, double unused1, double unused2) = 0;
    virtual void DMM_ConfigureForPeak(int type, int unused1, double unused2) = 0;
    virtual double DMM_Fetch() = 0;
    virtual double DMM_FetchPeakMax() = 0;
    virtual void DMM_Initiate() = 0;
    virtual double DMM_Read() = 0;

    // Spectrum analyzer.
    virtual void SpectrumAnalyzerSetAttenuationForLevel(double expectedLevel, double frequency, double margin) = 0;
    virtual void SpectrumAnalyzerSetAttenuation(double attenuation, bool minimumOff) = 0;
    virtual void SpectrumAnalyzerSetMinAttenuation(double attenuation) = 0;
    virtual void SpectrumAnalyzerSetAttenuationAuto(int flag) = 0;
    virtual void SetupSpectrumAnalyzer(const SpectrumAnalyzerSettings& settings) = 0;
    virtual void SpectrumAnalyzerSetFrequency(double startMHz, double stopMHz) = 0;
    virtual void SpectrumAnalyzerAdjustReferenceLevel() = 0;
    virtual void SpectrumAnalyzerGetTraceData(std::vector<SpectrumTracePoint>& trace) = 0;
    virtual void SA_GetTraceZeroSpanNoCal(std::vector<SpectrumTracePoint>& trace, std::vector<double>& levels,
                                          double* mean, double* deviation, bool applyCal) = 0;
    virtual int SpectrumAnalyzerGetTraceLength() = 0;
    virtual int SpectrumAnalyzerSetTraceLength1001() = 0;
    virtual void SpectrumAnalyzerSetTraceLength(int points) = 0;
    virtual void SpectrumAnalyzerMaxHold(int on) = 0;
    virtual void setMarkerActive() = 0;
    virtual double getMarkerFreqMHz() = 0;
    virtual void takeSweep() = 0;
    virtual double SpectrumAnalyzerGetSweepTimeMs() = 0;
    virtual double getMkrLevel() = 0;
    virtual double getMkrLevelWithCal() = 0;
    virtual void SpectrumAnalyzerSetVideoAverage(bool on, int count) = 0;
    virtual void peakSearch() = 0;
    virtual void setRefLeveldBm(double level) = 0;
    virtual void SpectrumAnalyzerSetTrigger(int type, double level) = 0;
    virtual void SpectrumAnalyzerSetMarkerTimeMilliSec(double timeMs) = 0;

    // Antenna controller.
    virtual bool AC_SetupAxis(int axis, double offset, double tolerance) = 0;
    virtual bool AC_MoveAxis(int axis, double angle, double velocity, double& finalAngle) = 0;

    // Spectrum analyzer (continued).
    virtual void SpectrumAnalyzerSetSpanMHz(double spanMHz) = 0;
    virtual void SpectrumAnalyzerEnableInputGain() = 0;
    virtual void SpectrumAnalyzerSetCenterFrequencyMHz(double frequencyMHz) = 0;
    virtual double SpectrumAnalyzerMeasureLevelWithCal(double frequencyMHz) = 0;

    // Attenuators (unit 1, 2 or 3).
    virtual void ResetAttenuator(int unit) = 0;
    virtual void SetAttenuator(double attenuation, int unit) = 0;
    virtual bool IsAttenuatorPresent(int unit) = 0;

    // ARB generator and AWGN jammer.
    virtual void ResetArbGen() = 0;
    virtual void SetArbGenRefFreq(bool external) = 0;
    virtual void LockArbGen() = 0;
    virtual void UnlockArbGen() = 0;
    virtual bool IsArbGenPresent() = 0;
    virtual void SetArbPower(double power) = 0;
    virtual double GetArbPower() = 0;
    virtual void SetArbPowerState(bool on) = 0;
    virtual void SetArbFreq(double frequency) = 0;
    virtual void SetArbWaveform(const std::string& waveform) = 0;
    virtual bool IsArbwithAwgnJammerAllowed() = 0;
    virtual void setupArbAwgnJammer(double noiseBandwidth, double systemBandwidth, double carrierToNoise) = 0;
    virtual void enableArbAwgnJammer() = 0;
    virtual void disableArbAwgnJammer() = 0;

    // Power meter (index 2).
    virtual void PM_Configure(int mode, double frequencyMHz) = 0;
    virtual double PM_GetPower() = 0;

    // Call processors' downlink switch-off (bit n-1 of the mask: processor n).
    virtual void TurnOffCallProcessors(int mask) = 0;

    virtual ~ICommonTestEnvironmentManager();

    // Data every implementation shares: the power-supply set points and the
    // generator lists.
    double psVoltage = -999.0;
    double psCurrentLimit = -999.0;
    double psVoltageChan2 = 0.0;
    double psCurrentLimitChan2 = 0.0;
    std::vector<ISigGen*> dsgList;
    std::vector<ISigGen*> jammerSet;
    std::vector<IGnssSim*> gnssSimList;
};

// The process-wide manager (versions checked as the setting
// "CommonTestEnvironmentManagerVersion" asks); never null, throws
// CApplicationException when it cannot be built.
ICommonTestEnvironmentManager* GetCommonTestEnvironmentManager();
