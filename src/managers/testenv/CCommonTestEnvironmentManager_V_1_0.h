#pragma once
// The only implementation of the test environment manager. Built once per
// process from the station's equipment configuration: every equipment role
// gets its session (or its recorded absence) at construction, and every
// later operation of an absent role fails with the recorded error (or asks
// the operator, for the power supply).
#include "managers/testenv/ICommonTestEnvironmentManager.h"

#include <string>

class CPIRNInterface;
class ICalPathManager;
class ICalibrationManager;
class CApplicationException;

// Presence of one equipment role, fixed at construction.
struct RolePresence {
    std::string description;  // why the role is absent (empty while present)
    std::string name;         // the error name (empty while present)
    bool present = false;
};

class CCommonTestEnvironmentManager_V_1_0 : public ICommonTestEnvironmentManager {
public:
    CCommonTestEnvironmentManager_V_1_0();
    ~CCommonTestEnvironmentManager_V_1_0() override;
    CCommonTestEnvironmentManager_V_1_0(const CCommonTestEnvironmentManager_V_1_0&) = delete;
    CCommonTestEnvironmentManager_V_1_0& operator=(const CCommonTestEnvironmentManager_V_1_0&) = delete;

    void SetupSTJammer(double power, double frequency) override;
    void SetupTTJammers(double power1, double frequency1, double power2, double frequency2) override;
    void Setup3TJammers(double power1, double frequency1, double power2, double frequency2, double power3,
        double frequency3) override;
    void EnableJammers() override;
    void SetSTSigGenRequirements(const CModConfig& requirement, CIEEE488_EV* callProcessor) override;
    void SetSTSigGenRequirements(const CModConfig& requirement) override;
    bool SetTTSigGenRequirements(const CModConfig& requirement1, const CModConfig& requirement2) override;
    bool Set3TSigGenRequirements(const CModConfig& requirement1, const CModConfig& requirement2,
        const CModConfig& requirement3) override;
    void DisableJammers() override;
    void ResetJammers() override;
    void SGs_SetRFOutPort(int port) override;
    void SGs_SetUpRefFreq(bool external) override;
    void PS_SetVoltage(double volts) override;
    void PS_SetCurrLim(double amperes) override;
    void PS_PowerOnOff(bool on) override;
    double PS_GetCurrent() override;
    void PS_Reset() override;
    void PS_SetCurrentRangeAuto() override;
    void PS_SetCurrentRange(double range) override;
    void PS_SetMeasCurrent() override;
    bool PS_IsPresent() override;
    void PS_EnableTriggerSync() override;
    void PS_SetAverageCount(double count) override;
    void PS_SetTrigLevelRange(double range) override;
    void PS_SetTriggerLevel(double level) override;
    void PS_SetIntegrationTimeAuto() override;
    void PS_SetTriggerDelay(double delay) override;
    void PS_SelectPulseCurrent() override;
    void PS_SetPeakPulse() override;
    void PS_SetOutputImpedence(double impedance) override;
    double PS_GetOutputImpedence() override;
    void PS_SetVoltageChan2(double volts) override;
    void PS_SetCurrLimChan2(double amperes) override;
    void PS_PowerOnOffChan2(bool on) override;
    double PS_GetCurrentChan2() override;
    void PS_SetCurrentRangeAutoChan2() override;
    void PS_SetCurrentRangeChan2(double range) override;
    void PS_SetMeasCurrentChan2() override;
    void PS_EnableTriggerSyncChan2() override;
    void PS_SetAverageCountChan2(double count) override;
    void PS_SetTrigLevelRangeChan2(double range) override;
    void PS_SetTriggerLevelChan2(double level) override;
    void PS_SetIntegrationTimeAutoChan2() override;
    void PS_SetTriggerDelayChan2(double delay) override;
    void PS_SelectPulseCurrentChan2() override;
    void PS_SetPeakPulseChan2() override;
    bool PS_IsPresentChan2() override;
    void Oscope_Reset() override;
    void Oscope_ClearStatus() override;
    int Oscope_GetEventStatusReg() override;
    int Oscope_GetEventCode() override;
    int Oscope_GetOperationComplete() override;
    int Oscope_GetBusyStatus() override;
    void Oscope_SetChanCouplingAC(int channel) override;
    void Oscope_SetChanCouplingDC(int channel) override;
    void Oscope_SetChanInvertOn(int channel) override;
    void Oscope_SetChanInvertOff(int channel) override;
    void Oscope_SetChanBandwidth(int channel, double bandwidth) override;
    void Oscope_SetChanVerticleScalePerDivision(int channel, double scale) override;
    double Oscope_GetChanVerticleScalePerDivision(int channel) override;
    void Oscope_SetChanOffset(int channel, double offset) override;
    double Oscope_GetChanOffset(int channel) override;
    void Oscope_SetChanPosition(int channel, double position) override;
    double Oscope_GetChanPosition(int channel) override;
    std::string Oscope_GetChanYUnit(int channel) override;
    void Oscope_TurnChanOn(int channel) override;
    void Oscope_TurnChanOff(int channel) override;
    int Oscope_IsChanOn(int channel) override;
    void Oscope_SetSelectedChan(int channel) override;
    int Oscope_GetSelectedChan() override;
    void Oscope_SetTrigATypeToEdge() override;
    void Oscope_SetTrigAEdgeSourceChan(int channel) override;
    void Oscope_SetTrigAEdgeSourceAux() override;
    void Oscope_SetTrigAEdgeCoupleDC() override;
    void Oscope_SetTrigAEdgeCoupleHFReject() override;
    void Oscope_SetTrigAEdgeCoupleLFReject() override;
    void Oscope_SetTrigAEdgeCoupleNoiseReject() override;
    void Oscope_SetTrigAEdgeSlopeRise() override;
    void Oscope_SetTrigAEdgeSlopeFall() override;
    void Oscope_SetTrigALevel(double level) override;
    void Oscope_SetTrigAModeAuto() override;
    void Oscope_SetTrigAModeNormal() override;
    void Oscope_SetTrigAHoldoff(double holdoff) override;
    std::string Oscope_GetTrigState() override;
    void Oscope_SetAcquireModeSample() override;
    void Oscope_SetAcquireModePeakDetect() override;
    void Oscope_SetAcquireModeHiRes() override;
    void Oscope_SetAcquireModeEnvelope() override;
    void Oscope_SetAcquireModeAverage() override;
    void Oscope_SetAcquireModeAverageCount(int count) override;
    void Oscope_SetAcquireContinuous() override;
    void Oscope_SetAcquireSingle() override;
    void Oscope_SetAcquireStateRun(bool waitForComplete) override;
    void Oscope_SetAcquireStateStop() override;
    int Oscope_GetAcquireState() override;
    void Oscope_SetAcquireRecordLength(int32_t points) override;
    int Oscope_GetAcquireRecordLength() override;
    void Oscope_SetHorizontalScalePerDivision(double secondsPerDivision) override;
    double Oscope_GetHorizontalScalePerDivision() override;
    void Oscope_SetHorizontalDelayTime(double delay) override;
    void Oscope_SetWaveformSourceChan(int channel) override;
    void Oscope_SetWaveformDataStart(int32_t firstPoint) override;
    void Oscope_SetWaveformDataStop(int32_t lastPoint) override;
    void Oscope_SetWaveformEncodeSignInt() override;
    int Oscope_GetWaveformByteWidth() override;
    std::string Oscope_GetWaveformParameters() override;
    void Oscope_GetWaveformPlot(std::vector<unsigned char>& data, int expectedBytes) override;
    void Oscope_SetMeasChan(int measurement, int channel) override;
    int Oscope_GetMeasChan(int measurement) override;
    void Oscope_SetMeasType(int measurement, int typeCode) override;
    int Oscope_GetMeasType(int measurement) override;
    void Oscope_SetMeasStateOn(int measurement) override;
    void Oscope_SetMeasStateOff(int measurement) override;
    void Oscope_SetMeasStatModeAll() override;
    void Oscope_SetMeasStatModeOff() override;
    void Oscope_SetMeasStatReset() override;
    std::string Oscope_GetAllMeas() override;
    std::string Oscope_GetMeasUnits(int measurement) override;
    double Oscope_GetMeasValue(int measurement) override;
    double Oscope_GetMeasMean(int measurement) override;
    double Oscope_GetMeasMax(int measurement) override;
    double Oscope_GetMeasMin(int measurement) override;
    double Oscope_GetMeasStd(int measurement) override;
    void GPS_SS_Preset() override;
    void GPS_SS_SetUpRefFreq(int value) override;
    void GPS_SS_SetDoppler(double value, int mask) override;
    void GPS_SS_SetConstellation(int mask) override;
    void GPS_SS_SetPower(double power) override;
    void GPS_SS_ARM_Simulation(int mask) override;
    void GPS_SS_StartSimulation(int mask) override;
    void GPS_SS_StopSimulation() override;
    void GPS_SS_SetSV_ID(int id, int mask) override;
    void GPS_SS_SetTriggerAuto() override;
    void GPS_SS_SetNavDataMessage(int value, int mask) override;
    void GPS_SS_SetDopplerCarrier(double value, int mask) override;
    void GPS_SS_SetDopplerCode(double value, int mask) override;
    void GPS_SS_SetSignalType(int value) override;
    void GPS_SS_SetGLONASSSlotNumber(int value) override;
    void GPS_SS_SetGLONASSTimeMark(int value) override;
    void GPS_SS_DisableGLONASSMeanderCode() override;
    void GPS_SS_EnableGLONASSMeanderCode() override;
    void GPS_SS_SetGloPower(double power, int value) override;
    void GPS_SS_SetBDSPower(double power) override;
    void GPS_SS_SetGalPower(double power) override;
    void GPS_SS_SetGpsL5Power(double power) override;
    void GPS_SS_SetGalE5aPower(double power) override;
    void GPS_SS_SetBdsB2aPower(double power) override;
    void GPS_SS_SetNavICPower(double power) override;
    void GPS_SS_SetBdsB1cPower(double power) override;
    int GPS_SS_GetSupportedConstellations() override;
    bool GPS_SS_CheckStatus() override;
    void GPS_SS_Set_BDS_Modulation(int value) override;
    void GPS_SS_SetReferencePower(double power) override;
    GnssSimRecord* GPS_SS_FindSimulator(int mask) override;
    void GPS_SS_Set_GAL_Modulation(int value) override;
    void GPS_SS_Set_GPS_L5_Modulation(int value) override;
    void GPS_SS_Set_GAL_E5a_Modulation(int value) override;
    void GPS_SS_Set_BDS_B2a_Modulation(int value) override;
    void GPS_SS_Set_NavIC_Modulation(int value) override;
    void GPS_SS_Set_BDS_B1c_Modulation(int value) override;
    void AmpSw_TurnAmplifierOn() override;
    void AmpSw_TurnAmplifierOff() override;
    void TC_Initialize(const TemperatureChamberSettings& settings) override;
    void TC_SetTemperature(double celsius) override;
    void TC_GetTemperature(double& celsius) override;
    void TC_Shutdown() override;
    void DMM_Abort() override;
    bool DMM_IsPresent() override;
    void DMM_ConfigureForAverage(int type, double unused1, double unused2) override;
    void DMM_ConfigureForPeak(int type, int unused1, double unused2) override;
    double DMM_Fetch() override;
    double DMM_FetchPeakMax() override;
    void DMM_Initiate() override;
    double DMM_Read() override;
    void SpectrumAnalyzerSetAttenuationForLevel(double expectedLevel, double frequency, double margin) override;
    void SpectrumAnalyzerSetAttenuation(double attenuation, bool minimumOff) override;
    void SpectrumAnalyzerSetMinAttenuation(double attenuation) override;
    void SpectrumAnalyzerSetAttenuationAuto(int flag) override;
    void SetupSpectrumAnalyzer(const SpectrumAnalyzerSettings& settings) override;
    void SpectrumAnalyzerSetFrequency(double startMHz, double stopMHz) override;
    void SpectrumAnalyzerAdjustReferenceLevel() override;
    void SpectrumAnalyzerGetTraceData(std::vector<SpectrumTracePoint>& trace) override;
    void SA_GetTraceZeroSpanNoCal(std::vector<SpectrumTracePoint>& trace, std::vector<double>& levels,
        double* mean, double* deviation, bool applyCal) override;
    int SpectrumAnalyzerGetTraceLength() override;
    int SpectrumAnalyzerSetTraceLength1001() override;
    void SpectrumAnalyzerSetTraceLength(int points) override;
    void SpectrumAnalyzerMaxHold(int on) override;
    void setMarkerActive() override;
    double getMarkerFreqMHz() override;
    void takeSweep() override;
    double SpectrumAnalyzerGetSweepTimeMs() override;
    double getMkrLevel() override;
    double getMkrLevelWithCal() override;
    void SpectrumAnalyzerSetVideoAverage(bool on, int count) override;
    void peakSearch() override;
    void setRefLeveldBm(double level) override;
    void SpectrumAnalyzerSetTrigger(int type, double level) override;
    void SpectrumAnalyzerSetMarkerTimeMilliSec(double timeMs) override;
    bool AC_SetupAxis(int axis, double offset, double tolerance) override;
    bool AC_MoveAxis(int axis, double angle, double velocity, double& finalAngle) override;
    void SpectrumAnalyzerSetSpanMHz(double spanMHz) override;
    void SpectrumAnalyzerEnableInputGain() override;
    void SpectrumAnalyzerSetCenterFrequencyMHz(double frequencyMHz) override;
    double SpectrumAnalyzerMeasureLevelWithCal(double frequencyMHz) override;
    void ResetAttenuator(int unit) override;
    void SetAttenuator(double attenuation, int unit) override;
    bool IsAttenuatorPresent(int unit) override;
    void ResetArbGen() override;
    void SetArbGenRefFreq(bool external) override;
    void LockArbGen() override;
    void UnlockArbGen() override;
    bool IsArbGenPresent() override;
    void SetArbPower(double power) override;
    double GetArbPower() override;
    void SetArbPowerState(bool on) override;
    void SetArbFreq(double frequency) override;
    void SetArbWaveform(const std::string& waveform) override;
    bool IsArbwithAwgnJammerAllowed() override;
    void setupArbAwgnJammer(double noiseBandwidth, double systemBandwidth, double carrierToNoise) override;
    void enableArbAwgnJammer() override;
    void disableArbAwgnJammer() override;
    void PM_Configure(int mode, double frequencyMHz) override;
    double PM_GetPower() override;
    void TurnOffCallProcessors(int mask) override;

    // Operations of this implementation.
    // (The second entry point of GPS_SS_FindSimulator is the same operation
    // as the interface's, declared there.)
    virtual double GPS_SS_GetPrimarySignalGain(int mask);
    virtual void AC_CheckPresent();
    virtual void SpectrumAnalyzerSetSweepTime(bool autoTime, double timeMs);
    virtual double getRefLevel();
    virtual void SpectrumAnalyzerSetDetType(int type);
    virtual int getVerticalDivisionsCount();
    virtual bool AC_AssignChannelA(int axisCode);
    virtual bool AC_AssignChannelE(int axisCode);
    virtual bool AC_SetOffset(int axisCode, double offset);
    virtual bool AC_SetVelocity(int channel, double velocity);
    virtual bool AC_GetVelocity(int channel, double& velocity);
    virtual bool AC_SetTolerance(int axisCode, double tolerance);
    virtual bool AC_MoveTo(int channel, double angle, int direction);
    virtual bool AC_GetPosition(int channel, double& angle);
    virtual bool AC_SendAxisE(int axisCode);
    virtual bool AC_GetChannelAxis(int channel, int& axisCode);
    virtual bool AC_IsReady();
    virtual bool AC_Go();
    virtual bool AC_WaitMotionEnd(int mode);
    virtual bool AC_ReadStatusByte(int& status);

    // The generators of the station that support the configuration and are
    // not locked for ARB use, in station order.
    void FindAvailableGenerators(const CModConfig& config, std::vector<ISigGen*>& out);

    // Presence records, for callers that report on the bench.
    const RolePresence& PowerSupplyPresence() const { return psPresence_; }
    const RolePresence& CounterPresence() const { return counterPresence_; }
    const RolePresence& TempChamberPresence() const { return tcPresence_; }
    const RolePresence& SpecAnPresence() const { return saPresence_; }
    const RolePresence& AntennaControllerPresence() const { return acPresence_; }
    const RolePresence& PowerMeterPresence() const { return pmPresence_; }
    const RolePresence& MultimeterPresence() const { return dmmPresence_; }
    const RolePresence& AmpSwitchPresence() const { return ampSwPresence_; }
    const RolePresence& OscopePresence() const { return oscopePresence_; }
    const RolePresence& AttenuatorPresence(int unit) const { return attenuatorPresence_[unit >= 1 && unit <= 3 ? unit - 1 : 0]; }
    const RolePresence& ArbGenPresence() const { return arbPresence_; }
    bool UsesPIRN() const { return pirn_ != nullptr; }

private:
    // Opens the session of a role under the role rule.
    void OpenRole(const char* role, int index, CIEEE488_EV*& session, RolePresence& presence);
    void ApplyRoleRule(const CApplicationException& e, RolePresence& presence);
    void ConstructPowerSupply();
    void ConstructGnssSimulators();
    void ConstructArbGenerator();
    // Direct form of the presence check: the recorded error.
    [[noreturn]] static void ThrowRecorded(const RolePresence& presence);
    // A group this build does not hold yet.
    [[noreturn]] static void NotBuilt(const char* operation);
    CIEEE488_EV* AttenuatorFor(const char* operation, int unit);
    void RunDeviceController(bool on);
    // Serial poll of the antenna controller; false (after a device clear)
    // when the poll did not succeed.
    bool PollStatusByte(int& status);
    void WaitForPowerDown();
    // PIRN results: a failed exchange is an error of the operation.
    void CheckPirn(bool ok, const char* operation);

    CPIRNInterface* pirn_ = nullptr;
    CIEEE488_EV* powerSupply_ = nullptr;
    CIEEE488_EV* counter_ = nullptr;
    CIEEE488_EV* multimeter_ = nullptr;
    CIEEE488_EV* tempChamber_ = nullptr;
    CIEEE488_EV* specAn_ = nullptr;
    CIEEE488_EV* antennaController_ = nullptr;
    CIEEE488_EV* powerMeter_ = nullptr;
    CIEEE488_EV* ampSwitch_ = nullptr;
    CIEEE488_EV* oscope_ = nullptr;
    CIEEE488_EV* attenuators_[3] = {nullptr, nullptr, nullptr};
    ISigGen* arbGen_ = nullptr;
    double tcLastSetPoint_ = -999.0;
    double tcLastAnnouncedTemperature_ = 0.0;
    ICalPathManager* calPathManager_ = nullptr;
    ICalibrationManager* calibrationManager_ = nullptr;
    SpectrumAnalyzerSettings saSettings_;

    RolePresence psPresence_;
    RolePresence counterPresence_;
    RolePresence tcPresence_;
    RolePresence saPresence_;
    RolePresence acPresence_;
    RolePresence pmPresence_;
    RolePresence dmmPresence_;
    RolePresence ampSwPresence_;
    RolePresence oscopePresence_;
    RolePresence attenuatorPresence_[3];
    RolePresence arbPresence_;

    GnssSimRecord gnssRecords_[2];
    bool twoSimulators_ = false;
};

// The process-wide implementation, built on the first call; a construction
// that throws leaves nothing and the next call tries again.
CCommonTestEnvironmentManager_V_1_0* GetCommonTestEnvironmentManagerInstance();
// Forgets the process-wide manager (the next request builds a new one from
// the station as it is then): for the end of the process and for tests.
void ReleaseCommonTestEnvironmentManager();
