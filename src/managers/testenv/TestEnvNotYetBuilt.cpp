// Operations of the groups this build does not hold yet: each fails with
// "GENERAL_METHOD_NOT_IMPLEMENTED" naming itself.
#include "managers/testenv/CCommonTestEnvironmentManager_V_1_0.h"

#include "equipment/CModConfig.h"

void CCommonTestEnvironmentManager_V_1_0::SetupSTJammer(double, double)
{
    NotBuilt("SetupSTJammer");
}

void CCommonTestEnvironmentManager_V_1_0::SetupTTJammers(double, double, double, double)
{
    NotBuilt("SetupTTJammers");
}

void CCommonTestEnvironmentManager_V_1_0::Setup3TJammers(double, double, double, double, double, double)
{
    NotBuilt("Setup3TJammers");
}

void CCommonTestEnvironmentManager_V_1_0::EnableJammers()
{
    NotBuilt("EnableJammers");
}

void CCommonTestEnvironmentManager_V_1_0::SetSTSigGenRequirements(const CModConfig&, CIEEE488_EV*)
{
    NotBuilt("SetSTSigGenRequirements");
}

void CCommonTestEnvironmentManager_V_1_0::SetSTSigGenRequirements(const CModConfig&)
{
    NotBuilt("SetSTSigGenRequirements");
}

bool CCommonTestEnvironmentManager_V_1_0::SetTTSigGenRequirements(const CModConfig&, const CModConfig&)
{
    NotBuilt("SetTTSigGenRequirements");
}

bool CCommonTestEnvironmentManager_V_1_0::Set3TSigGenRequirements(const CModConfig&, const CModConfig&, const CModConfig&)
{
    NotBuilt("Set3TSigGenRequirements");
}

void CCommonTestEnvironmentManager_V_1_0::DisableJammers()
{
    NotBuilt("DisableJammers");
}

void CCommonTestEnvironmentManager_V_1_0::ResetJammers()
{
    NotBuilt("ResetJammers");
}

void CCommonTestEnvironmentManager_V_1_0::SGs_SetUpRefFreq(bool)
{
    NotBuilt("SGs_SetUpRefFreq");
}

void CCommonTestEnvironmentManager_V_1_0::Oscope_Reset()
{
    NotBuilt("Oscope_Reset");
}

void CCommonTestEnvironmentManager_V_1_0::Oscope_ClearStatus()
{
    NotBuilt("Oscope_ClearStatus");
}

int CCommonTestEnvironmentManager_V_1_0::Oscope_GetEventStatusReg()
{
    NotBuilt("Oscope_GetEventStatusReg");
}

int CCommonTestEnvironmentManager_V_1_0::Oscope_GetEventCode()
{
    NotBuilt("Oscope_GetEventCode");
}

int CCommonTestEnvironmentManager_V_1_0::Oscope_GetOperationComplete()
{
    NotBuilt("Oscope_GetOperationComplete");
}

int CCommonTestEnvironmentManager_V_1_0::Oscope_GetBusyStatus()
{
    NotBuilt("Oscope_GetBusyStatus");
}

void CCommonTestEnvironmentManager_V_1_0::Oscope_SetChanCouplingAC(int)
{
    NotBuilt("Oscope_SetChanCouplingAC");
}

void CCommonTestEnvironmentManager_V_1_0::Oscope_SetChanCouplingDC(int)
{
    NotBuilt("Oscope_SetChanCouplingDC");
}

void CCommonTestEnvironmentManager_V_1_0::Oscope_SetChanInvertOn(int)
{
    NotBuilt("Oscope_SetChanInvertOn");
}

void CCommonTestEnvironmentManager_V_1_0::Oscope_SetChanInvertOff(int)
{
    NotBuilt("Oscope_SetChanInvertOff");
}

void CCommonTestEnvironmentManager_V_1_0::Oscope_SetChanBandwidth(int, double)
{
    NotBuilt("Oscope_SetChanBandwidth");
}

void CCommonTestEnvironmentManager_V_1_0::Oscope_SetChanVerticleScalePerDivision(int, double)
{
    NotBuilt("Oscope_SetChanVerticleScalePerDivision");
}

double CCommonTestEnvironmentManager_V_1_0::Oscope_GetChanVerticleScalePerDivision(int)
{
    NotBuilt("Oscope_GetChanVerticleScalePerDivision");
}

void CCommonTestEnvironmentManager_V_1_0::Oscope_SetChanOffset(int, double)
{
    NotBuilt("Oscope_SetChanOffset");
}

double CCommonTestEnvironmentManager_V_1_0::Oscope_GetChanOffset(int)
{
    NotBuilt("Oscope_GetChanOffset");
}

void CCommonTestEnvironmentManager_V_1_0::Oscope_SetChanPosition(int, double)
{
    NotBuilt("Oscope_SetChanPosition");
}

double CCommonTestEnvironmentManager_V_1_0::Oscope_GetChanPosition(int)
{
    NotBuilt("Oscope_GetChanPosition");
}

std::string CCommonTestEnvironmentManager_V_1_0::Oscope_GetChanYUnit(int)
{
    NotBuilt("Oscope_GetChanYUnit");
}

void CCommonTestEnvironmentManager_V_1_0::Oscope_TurnChanOn(int)
{
    NotBuilt("Oscope_TurnChanOn");
}

void CCommonTestEnvironmentManager_V_1_0::Oscope_TurnChanOff(int)
{
    NotBuilt("Oscope_TurnChanOff");
}

int CCommonTestEnvironmentManager_V_1_0::Oscope_IsChanOn(int)
{
    NotBuilt("Oscope_IsChanOn");
}

void CCommonTestEnvironmentManager_V_1_0::Oscope_SetSelectedChan(int)
{
    NotBuilt("Oscope_SetSelectedChan");
}

int CCommonTestEnvironmentManager_V_1_0::Oscope_GetSelectedChan()
{
    NotBuilt("Oscope_GetSelectedChan");
}

void CCommonTestEnvironmentManager_V_1_0::Oscope_SetTrigATypeToEdge()
{
    NotBuilt("Oscope_SetTrigATypeToEdge");
}

void CCommonTestEnvironmentManager_V_1_0::Oscope_SetTrigAEdgeSourceChan(int)
{
    NotBuilt("Oscope_SetTrigAEdgeSourceChan");
}

void CCommonTestEnvironmentManager_V_1_0::Oscope_SetTrigAEdgeSourceAux()
{
    NotBuilt("Oscope_SetTrigAEdgeSourceAux");
}

void CCommonTestEnvironmentManager_V_1_0::Oscope_SetTrigAEdgeCoupleDC()
{
    NotBuilt("Oscope_SetTrigAEdgeCoupleDC");
}

void CCommonTestEnvironmentManager_V_1_0::Oscope_SetTrigAEdgeCoupleHFReject()
{
    NotBuilt("Oscope_SetTrigAEdgeCoupleHFReject");
}

void CCommonTestEnvironmentManager_V_1_0::Oscope_SetTrigAEdgeCoupleLFReject()
{
    NotBuilt("Oscope_SetTrigAEdgeCoupleLFReject");
}

void CCommonTestEnvironmentManager_V_1_0::Oscope_SetTrigAEdgeCoupleNoiseReject()
{
    NotBuilt("Oscope_SetTrigAEdgeCoupleNoiseReject");
}

void CCommonTestEnvironmentManager_V_1_0::Oscope_SetTrigAEdgeSlopeRise()
{
    NotBuilt("Oscope_SetTrigAEdgeSlopeRise");
}

void CCommonTestEnvironmentManager_V_1_0::Oscope_SetTrigAEdgeSlopeFall()
{
    NotBuilt("Oscope_SetTrigAEdgeSlopeFall");
}

void CCommonTestEnvironmentManager_V_1_0::Oscope_SetTrigALevel(double)
{
    NotBuilt("Oscope_SetTrigALevel");
}

void CCommonTestEnvironmentManager_V_1_0::Oscope_SetTrigAModeAuto()
{
    NotBuilt("Oscope_SetTrigAModeAuto");
}

void CCommonTestEnvironmentManager_V_1_0::Oscope_SetTrigAModeNormal()
{
    NotBuilt("Oscope_SetTrigAModeNormal");
}

void CCommonTestEnvironmentManager_V_1_0::Oscope_SetTrigAHoldoff(double)
{
    NotBuilt("Oscope_SetTrigAHoldoff");
}

std::string CCommonTestEnvironmentManager_V_1_0::Oscope_GetTrigState()
{
    NotBuilt("Oscope_GetTrigState");
}

void CCommonTestEnvironmentManager_V_1_0::Oscope_SetAcquireModeSample()
{
    NotBuilt("Oscope_SetAcquireModeSample");
}

void CCommonTestEnvironmentManager_V_1_0::Oscope_SetAcquireModePeakDetect()
{
    NotBuilt("Oscope_SetAcquireModePeakDetect");
}

void CCommonTestEnvironmentManager_V_1_0::Oscope_SetAcquireModeHiRes()
{
    NotBuilt("Oscope_SetAcquireModeHiRes");
}

void CCommonTestEnvironmentManager_V_1_0::Oscope_SetAcquireModeEnvelope()
{
    NotBuilt("Oscope_SetAcquireModeEnvelope");
}

void CCommonTestEnvironmentManager_V_1_0::Oscope_SetAcquireModeAverage()
{
    NotBuilt("Oscope_SetAcquireModeAverage");
}

void CCommonTestEnvironmentManager_V_1_0::Oscope_SetAcquireModeAverageCount(int)
{
    NotBuilt("Oscope_SetAcquireModeAverageCount");
}

void CCommonTestEnvironmentManager_V_1_0::Oscope_SetAcquireContinuous()
{
    NotBuilt("Oscope_SetAcquireContinuous");
}

void CCommonTestEnvironmentManager_V_1_0::Oscope_SetAcquireSingle()
{
    NotBuilt("Oscope_SetAcquireSingle");
}

void CCommonTestEnvironmentManager_V_1_0::Oscope_SetAcquireStateRun(bool)
{
    NotBuilt("Oscope_SetAcquireStateRun");
}

void CCommonTestEnvironmentManager_V_1_0::Oscope_SetAcquireStateStop()
{
    NotBuilt("Oscope_SetAcquireStateStop");
}

int CCommonTestEnvironmentManager_V_1_0::Oscope_GetAcquireState()
{
    NotBuilt("Oscope_GetAcquireState");
}

void CCommonTestEnvironmentManager_V_1_0::Oscope_SetAcquireRecordLength(int32_t)
{
    NotBuilt("Oscope_SetAcquireRecordLength");
}

int CCommonTestEnvironmentManager_V_1_0::Oscope_GetAcquireRecordLength()
{
    NotBuilt("Oscope_GetAcquireRecordLength");
}

void CCommonTestEnvironmentManager_V_1_0::Oscope_SetHorizontalScalePerDivision(double)
{
    NotBuilt("Oscope_SetHorizontalScalePerDivision");
}

double CCommonTestEnvironmentManager_V_1_0::Oscope_GetHorizontalScalePerDivision()
{
    NotBuilt("Oscope_GetHorizontalScalePerDivision");
}

void CCommonTestEnvironmentManager_V_1_0::Oscope_SetHorizontalDelayTime(double)
{
    NotBuilt("Oscope_SetHorizontalDelayTime");
}

void CCommonTestEnvironmentManager_V_1_0::Oscope_SetWaveformSourceChan(int)
{
    NotBuilt("Oscope_SetWaveformSourceChan");
}

void CCommonTestEnvironmentManager_V_1_0::Oscope_SetWaveformDataStart(int32_t)
{
    NotBuilt("Oscope_SetWaveformDataStart");
}

void CCommonTestEnvironmentManager_V_1_0::Oscope_SetWaveformDataStop(int32_t)
{
    NotBuilt("Oscope_SetWaveformDataStop");
}

void CCommonTestEnvironmentManager_V_1_0::Oscope_SetWaveformEncodeSignInt()
{
    NotBuilt("Oscope_SetWaveformEncodeSignInt");
}

int CCommonTestEnvironmentManager_V_1_0::Oscope_GetWaveformByteWidth()
{
    NotBuilt("Oscope_GetWaveformByteWidth");
}

std::string CCommonTestEnvironmentManager_V_1_0::Oscope_GetWaveformParameters()
{
    NotBuilt("Oscope_GetWaveformParameters");
}

void CCommonTestEnvironmentManager_V_1_0::Oscope_GetWaveformPlot(std::vector<unsigned char>&, int)
{
    NotBuilt("Oscope_GetWaveformPlot");
}

void CCommonTestEnvironmentManager_V_1_0::Oscope_SetMeasChan(int, int)
{
    NotBuilt("Oscope_SetMeasChan");
}

int CCommonTestEnvironmentManager_V_1_0::Oscope_GetMeasChan(int)
{
    NotBuilt("Oscope_GetMeasChan");
}

void CCommonTestEnvironmentManager_V_1_0::Oscope_SetMeasType(int, int)
{
    NotBuilt("Oscope_SetMeasType");
}

int CCommonTestEnvironmentManager_V_1_0::Oscope_GetMeasType(int)
{
    NotBuilt("Oscope_GetMeasType");
}

void CCommonTestEnvironmentManager_V_1_0::Oscope_SetMeasStateOn(int)
{
    NotBuilt("Oscope_SetMeasStateOn");
}

void CCommonTestEnvironmentManager_V_1_0::Oscope_SetMeasStateOff(int)
{
    NotBuilt("Oscope_SetMeasStateOff");
}

void CCommonTestEnvironmentManager_V_1_0::Oscope_SetMeasStatModeAll()
{
    NotBuilt("Oscope_SetMeasStatModeAll");
}

void CCommonTestEnvironmentManager_V_1_0::Oscope_SetMeasStatModeOff()
{
    NotBuilt("Oscope_SetMeasStatModeOff");
}

void CCommonTestEnvironmentManager_V_1_0::Oscope_SetMeasStatReset()
{
    NotBuilt("Oscope_SetMeasStatReset");
}

std::string CCommonTestEnvironmentManager_V_1_0::Oscope_GetAllMeas()
{
    NotBuilt("Oscope_GetAllMeas");
}

std::string CCommonTestEnvironmentManager_V_1_0::Oscope_GetMeasUnits(int)
{
    NotBuilt("Oscope_GetMeasUnits");
}

double CCommonTestEnvironmentManager_V_1_0::Oscope_GetMeasValue(int)
{
    NotBuilt("Oscope_GetMeasValue");
}

double CCommonTestEnvironmentManager_V_1_0::Oscope_GetMeasMean(int)
{
    NotBuilt("Oscope_GetMeasMean");
}

double CCommonTestEnvironmentManager_V_1_0::Oscope_GetMeasMax(int)
{
    NotBuilt("Oscope_GetMeasMax");
}

double CCommonTestEnvironmentManager_V_1_0::Oscope_GetMeasMin(int)
{
    NotBuilt("Oscope_GetMeasMin");
}

double CCommonTestEnvironmentManager_V_1_0::Oscope_GetMeasStd(int)
{
    NotBuilt("Oscope_GetMeasStd");
}

void CCommonTestEnvironmentManager_V_1_0::GPS_SS_Preset()
{
    NotBuilt("GPS_SS_Preset");
}

void CCommonTestEnvironmentManager_V_1_0::GPS_SS_SetUpRefFreq(int)
{
    NotBuilt("GPS_SS_SetUpRefFreq");
}

void CCommonTestEnvironmentManager_V_1_0::GPS_SS_SetDoppler(double, int)
{
    NotBuilt("GPS_SS_SetDoppler");
}

void CCommonTestEnvironmentManager_V_1_0::GPS_SS_SetConstellation(int)
{
    NotBuilt("GPS_SS_SetConstellation");
}

void CCommonTestEnvironmentManager_V_1_0::GPS_SS_SetPower(double)
{
    NotBuilt("GPS_SS_SetPower");
}

void CCommonTestEnvironmentManager_V_1_0::GPS_SS_ARM_Simulation(int)
{
    NotBuilt("GPS_SS_ARM_Simulation");
}

void CCommonTestEnvironmentManager_V_1_0::GPS_SS_StartSimulation(int)
{
    NotBuilt("GPS_SS_StartSimulation");
}

void CCommonTestEnvironmentManager_V_1_0::GPS_SS_StopSimulation()
{
    NotBuilt("GPS_SS_StopSimulation");
}

void CCommonTestEnvironmentManager_V_1_0::GPS_SS_SetSV_ID(int, int)
{
    NotBuilt("GPS_SS_SetSV_ID");
}

void CCommonTestEnvironmentManager_V_1_0::GPS_SS_SetTriggerAuto()
{
    NotBuilt("GPS_SS_SetTriggerAuto");
}

void CCommonTestEnvironmentManager_V_1_0::GPS_SS_SetNavDataMessage(int, int)
{
    NotBuilt("GPS_SS_SetNavDataMessage");
}

void CCommonTestEnvironmentManager_V_1_0::GPS_SS_SetDopplerCarrier(double, int)
{
    NotBuilt("GPS_SS_SetDopplerCarrier");
}

void CCommonTestEnvironmentManager_V_1_0::GPS_SS_SetDopplerCode(double, int)
{
    NotBuilt("GPS_SS_SetDopplerCode");
}

void CCommonTestEnvironmentManager_V_1_0::GPS_SS_SetSignalType(int)
{
    NotBuilt("GPS_SS_SetSignalType");
}

void CCommonTestEnvironmentManager_V_1_0::GPS_SS_SetGLONASSSlotNumber(int)
{
    NotBuilt("GPS_SS_SetGLONASSSlotNumber");
}

void CCommonTestEnvironmentManager_V_1_0::GPS_SS_SetGLONASSTimeMark(int)
{
    NotBuilt("GPS_SS_SetGLONASSTimeMark");
}

void CCommonTestEnvironmentManager_V_1_0::GPS_SS_DisableGLONASSMeanderCode()
{
    NotBuilt("GPS_SS_DisableGLONASSMeanderCode");
}

void CCommonTestEnvironmentManager_V_1_0::GPS_SS_EnableGLONASSMeanderCode()
{
    NotBuilt("GPS_SS_EnableGLONASSMeanderCode");
}

void CCommonTestEnvironmentManager_V_1_0::GPS_SS_SetGloPower(double, int)
{
    NotBuilt("GPS_SS_SetGloPower");
}

void CCommonTestEnvironmentManager_V_1_0::GPS_SS_SetBDSPower(double)
{
    NotBuilt("GPS_SS_SetBDSPower");
}

void CCommonTestEnvironmentManager_V_1_0::GPS_SS_SetGalPower(double)
{
    NotBuilt("GPS_SS_SetGalPower");
}

void CCommonTestEnvironmentManager_V_1_0::GPS_SS_SetGpsL5Power(double)
{
    NotBuilt("GPS_SS_SetGpsL5Power");
}

void CCommonTestEnvironmentManager_V_1_0::GPS_SS_SetGalE5aPower(double)
{
    NotBuilt("GPS_SS_SetGalE5aPower");
}

void CCommonTestEnvironmentManager_V_1_0::GPS_SS_SetBdsB2aPower(double)
{
    NotBuilt("GPS_SS_SetBdsB2aPower");
}

void CCommonTestEnvironmentManager_V_1_0::GPS_SS_SetNavICPower(double)
{
    NotBuilt("GPS_SS_SetNavICPower");
}

void CCommonTestEnvironmentManager_V_1_0::GPS_SS_SetBdsB1cPower(double)
{
    NotBuilt("GPS_SS_SetBdsB1cPower");
}

int CCommonTestEnvironmentManager_V_1_0::GPS_SS_GetSupportedConstellations()
{
    NotBuilt("GPS_SS_GetSupportedConstellations");
}

bool CCommonTestEnvironmentManager_V_1_0::GPS_SS_CheckStatus()
{
    NotBuilt("GPS_SS_CheckStatus");
}

void CCommonTestEnvironmentManager_V_1_0::GPS_SS_Set_BDS_Modulation(int)
{
    NotBuilt("GPS_SS_Set_BDS_Modulation");
}

void CCommonTestEnvironmentManager_V_1_0::GPS_SS_SetReferencePower(double)
{
    NotBuilt("GPS_SS_SetReferencePower");
}

GnssSimRecord* CCommonTestEnvironmentManager_V_1_0::GPS_SS_FindSimulator(int)
{
    NotBuilt("GPS_SS_FindSimulator");
}

void CCommonTestEnvironmentManager_V_1_0::GPS_SS_Set_GAL_Modulation(int)
{
    NotBuilt("GPS_SS_Set_GAL_Modulation");
}

void CCommonTestEnvironmentManager_V_1_0::GPS_SS_Set_GPS_L5_Modulation(int)
{
    NotBuilt("GPS_SS_Set_GPS_L5_Modulation");
}

void CCommonTestEnvironmentManager_V_1_0::GPS_SS_Set_GAL_E5a_Modulation(int)
{
    NotBuilt("GPS_SS_Set_GAL_E5a_Modulation");
}

void CCommonTestEnvironmentManager_V_1_0::GPS_SS_Set_BDS_B2a_Modulation(int)
{
    NotBuilt("GPS_SS_Set_BDS_B2a_Modulation");
}

void CCommonTestEnvironmentManager_V_1_0::GPS_SS_Set_NavIC_Modulation(int)
{
    NotBuilt("GPS_SS_Set_NavIC_Modulation");
}

void CCommonTestEnvironmentManager_V_1_0::GPS_SS_Set_BDS_B1c_Modulation(int)
{
    NotBuilt("GPS_SS_Set_BDS_B1c_Modulation");
}

void CCommonTestEnvironmentManager_V_1_0::AmpSw_TurnAmplifierOn()
{
    NotBuilt("AmpSw_TurnAmplifierOn");
}

void CCommonTestEnvironmentManager_V_1_0::AmpSw_TurnAmplifierOff()
{
    NotBuilt("AmpSw_TurnAmplifierOff");
}

void CCommonTestEnvironmentManager_V_1_0::TC_Initialize(const TemperatureChamberSettings&)
{
    NotBuilt("TC_Initialize");
}

void CCommonTestEnvironmentManager_V_1_0::TC_SetTemperature(double)
{
    NotBuilt("TC_SetTemperature");
}

void CCommonTestEnvironmentManager_V_1_0::TC_GetTemperature(double&)
{
    NotBuilt("TC_GetTemperature");
}

void CCommonTestEnvironmentManager_V_1_0::TC_Shutdown()
{
    NotBuilt("TC_Shutdown");
}

void CCommonTestEnvironmentManager_V_1_0::DMM_Abort()
{
    NotBuilt("DMM_Abort");
}

void CCommonTestEnvironmentManager_V_1_0::DMM_ConfigureForAverage(int, double, double)
{
    NotBuilt("DMM_ConfigureForAverage");
}

void CCommonTestEnvironmentManager_V_1_0::DMM_ConfigureForPeak(int, int, double)
{
    NotBuilt("DMM_ConfigureForPeak");
}

double CCommonTestEnvironmentManager_V_1_0::DMM_Fetch()
{
    NotBuilt("DMM_Fetch");
}

double CCommonTestEnvironmentManager_V_1_0::DMM_FetchPeakMax()
{
    NotBuilt("DMM_FetchPeakMax");
}

void CCommonTestEnvironmentManager_V_1_0::DMM_Initiate()
{
    NotBuilt("DMM_Initiate");
}

double CCommonTestEnvironmentManager_V_1_0::DMM_Read()
{
    NotBuilt("DMM_Read");
}

void CCommonTestEnvironmentManager_V_1_0::SpectrumAnalyzerSetAttenuationForLevel(double, double, double)
{
    NotBuilt("SpectrumAnalyzerSetAttenuationForLevel");
}

void CCommonTestEnvironmentManager_V_1_0::SpectrumAnalyzerSetAttenuation(double, bool)
{
    NotBuilt("SpectrumAnalyzerSetAttenuation");
}

void CCommonTestEnvironmentManager_V_1_0::SpectrumAnalyzerSetMinAttenuation(double)
{
    NotBuilt("SpectrumAnalyzerSetMinAttenuation");
}

void CCommonTestEnvironmentManager_V_1_0::SpectrumAnalyzerSetAttenuationAuto(int)
{
    NotBuilt("SpectrumAnalyzerSetAttenuationAuto");
}

void CCommonTestEnvironmentManager_V_1_0::SetupSpectrumAnalyzer(const SpectrumAnalyzerSettings&)
{
    NotBuilt("SetupSpectrumAnalyzer");
}

void CCommonTestEnvironmentManager_V_1_0::SpectrumAnalyzerSetFrequency(double, double)
{
    NotBuilt("SpectrumAnalyzerSetFrequency");
}

void CCommonTestEnvironmentManager_V_1_0::SpectrumAnalyzerAdjustReferenceLevel()
{
    NotBuilt("SpectrumAnalyzerAdjustReferenceLevel");
}

void CCommonTestEnvironmentManager_V_1_0::SpectrumAnalyzerGetTraceData(std::vector<SpectrumTracePoint>&)
{
    NotBuilt("SpectrumAnalyzerGetTraceData");
}

void CCommonTestEnvironmentManager_V_1_0::SA_GetTraceZeroSpanNoCal(std::vector<SpectrumTracePoint>&, std::vector<double>&, double*, double*, bool)
{
    NotBuilt("SA_GetTraceZeroSpanNoCal");
}

int CCommonTestEnvironmentManager_V_1_0::SpectrumAnalyzerGetTraceLength()
{
    NotBuilt("SpectrumAnalyzerGetTraceLength");
}

int CCommonTestEnvironmentManager_V_1_0::SpectrumAnalyzerSetTraceLength1001()
{
    NotBuilt("SpectrumAnalyzerSetTraceLength1001");
}

void CCommonTestEnvironmentManager_V_1_0::SpectrumAnalyzerSetTraceLength(int)
{
    NotBuilt("SpectrumAnalyzerSetTraceLength");
}

void CCommonTestEnvironmentManager_V_1_0::SpectrumAnalyzerMaxHold(int)
{
    NotBuilt("SpectrumAnalyzerMaxHold");
}

void CCommonTestEnvironmentManager_V_1_0::setMarkerActive()
{
    NotBuilt("setMarkerActive");
}

double CCommonTestEnvironmentManager_V_1_0::getMarkerFreqMHz()
{
    NotBuilt("getMarkerFreqMHz");
}

void CCommonTestEnvironmentManager_V_1_0::takeSweep()
{
    NotBuilt("takeSweep");
}

double CCommonTestEnvironmentManager_V_1_0::SpectrumAnalyzerGetSweepTimeMs()
{
    NotBuilt("SpectrumAnalyzerGetSweepTimeMs");
}

double CCommonTestEnvironmentManager_V_1_0::getMkrLevel()
{
    NotBuilt("getMkrLevel");
}

double CCommonTestEnvironmentManager_V_1_0::getMkrLevelWithCal()
{
    NotBuilt("getMkrLevelWithCal");
}

void CCommonTestEnvironmentManager_V_1_0::SpectrumAnalyzerSetVideoAverage(bool, int)
{
    NotBuilt("SpectrumAnalyzerSetVideoAverage");
}

void CCommonTestEnvironmentManager_V_1_0::peakSearch()
{
    NotBuilt("peakSearch");
}

void CCommonTestEnvironmentManager_V_1_0::setRefLeveldBm(double)
{
    NotBuilt("setRefLeveldBm");
}

void CCommonTestEnvironmentManager_V_1_0::SpectrumAnalyzerSetTrigger(int, double)
{
    NotBuilt("SpectrumAnalyzerSetTrigger");
}

void CCommonTestEnvironmentManager_V_1_0::SpectrumAnalyzerSetMarkerTimeMilliSec(double)
{
    NotBuilt("SpectrumAnalyzerSetMarkerTimeMilliSec");
}

bool CCommonTestEnvironmentManager_V_1_0::AC_SetupAxis(int, double, double)
{
    NotBuilt("AC_SetupAxis");
}

bool CCommonTestEnvironmentManager_V_1_0::AC_MoveAxis(int, double, double, double&)
{
    NotBuilt("AC_MoveAxis");
}

void CCommonTestEnvironmentManager_V_1_0::SpectrumAnalyzerSetSpanMHz(double)
{
    NotBuilt("SpectrumAnalyzerSetSpanMHz");
}

void CCommonTestEnvironmentManager_V_1_0::SpectrumAnalyzerEnableInputGain()
{
    NotBuilt("SpectrumAnalyzerEnableInputGain");
}

void CCommonTestEnvironmentManager_V_1_0::SpectrumAnalyzerSetCenterFrequencyMHz(double)
{
    NotBuilt("SpectrumAnalyzerSetCenterFrequencyMHz");
}

double CCommonTestEnvironmentManager_V_1_0::SpectrumAnalyzerMeasureLevelWithCal(double)
{
    NotBuilt("SpectrumAnalyzerMeasureLevelWithCal");
}

void CCommonTestEnvironmentManager_V_1_0::ResetArbGen()
{
    NotBuilt("ResetArbGen");
}

void CCommonTestEnvironmentManager_V_1_0::SetArbGenRefFreq(bool)
{
    NotBuilt("SetArbGenRefFreq");
}

void CCommonTestEnvironmentManager_V_1_0::LockArbGen()
{
    NotBuilt("LockArbGen");
}

void CCommonTestEnvironmentManager_V_1_0::UnlockArbGen()
{
    NotBuilt("UnlockArbGen");
}

void CCommonTestEnvironmentManager_V_1_0::SetArbPower(double)
{
    NotBuilt("SetArbPower");
}

double CCommonTestEnvironmentManager_V_1_0::GetArbPower()
{
    NotBuilt("GetArbPower");
}

void CCommonTestEnvironmentManager_V_1_0::SetArbPowerState(bool)
{
    NotBuilt("SetArbPowerState");
}

void CCommonTestEnvironmentManager_V_1_0::SetArbFreq(double)
{
    NotBuilt("SetArbFreq");
}

void CCommonTestEnvironmentManager_V_1_0::SetArbWaveform(const std::string&)
{
    NotBuilt("SetArbWaveform");
}

bool CCommonTestEnvironmentManager_V_1_0::IsArbwithAwgnJammerAllowed()
{
    NotBuilt("IsArbwithAwgnJammerAllowed");
}

void CCommonTestEnvironmentManager_V_1_0::setupArbAwgnJammer(double, double, double)
{
    NotBuilt("setupArbAwgnJammer");
}

void CCommonTestEnvironmentManager_V_1_0::enableArbAwgnJammer()
{
    NotBuilt("enableArbAwgnJammer");
}

void CCommonTestEnvironmentManager_V_1_0::disableArbAwgnJammer()
{
    NotBuilt("disableArbAwgnJammer");
}

void CCommonTestEnvironmentManager_V_1_0::PM_Configure(int, double)
{
    NotBuilt("PM_Configure");
}

double CCommonTestEnvironmentManager_V_1_0::GPS_SS_GetPrimarySignalGain(int)
{
    NotBuilt("GPS_SS_GetPrimarySignalGain");
}

void CCommonTestEnvironmentManager_V_1_0::SpectrumAnalyzerSetSweepTime(bool, double)
{
    NotBuilt("SpectrumAnalyzerSetSweepTime");
}

double CCommonTestEnvironmentManager_V_1_0::getRefLevel()
{
    NotBuilt("getRefLevel");
}

void CCommonTestEnvironmentManager_V_1_0::SpectrumAnalyzerSetDetType(int)
{
    NotBuilt("SpectrumAnalyzerSetDetType");
}

int CCommonTestEnvironmentManager_V_1_0::getVerticalDivisionsCount()
{
    NotBuilt("getVerticalDivisionsCount");
}

bool CCommonTestEnvironmentManager_V_1_0::AC_AssignChannelA(int)
{
    NotBuilt("AC_AssignChannelA");
}

bool CCommonTestEnvironmentManager_V_1_0::AC_AssignChannelE(int)
{
    NotBuilt("AC_AssignChannelE");
}

bool CCommonTestEnvironmentManager_V_1_0::AC_SetOffset(int, double)
{
    NotBuilt("AC_SetOffset");
}

bool CCommonTestEnvironmentManager_V_1_0::AC_SetVelocity(int, double)
{
    NotBuilt("AC_SetVelocity");
}

bool CCommonTestEnvironmentManager_V_1_0::AC_GetVelocity(int, double&)
{
    NotBuilt("AC_GetVelocity");
}

bool CCommonTestEnvironmentManager_V_1_0::AC_SetTolerance(int, double)
{
    NotBuilt("AC_SetTolerance");
}

bool CCommonTestEnvironmentManager_V_1_0::AC_MoveTo(int, double, int)
{
    NotBuilt("AC_MoveTo");
}

bool CCommonTestEnvironmentManager_V_1_0::AC_GetPosition(int, double&)
{
    NotBuilt("AC_GetPosition");
}

bool CCommonTestEnvironmentManager_V_1_0::AC_SendAxisE(int)
{
    NotBuilt("AC_SendAxisE");
}

bool CCommonTestEnvironmentManager_V_1_0::AC_GetChannelAxis(int, int&)
{
    NotBuilt("AC_GetChannelAxis");
}

bool CCommonTestEnvironmentManager_V_1_0::AC_Go()
{
    NotBuilt("AC_Go");
}

bool CCommonTestEnvironmentManager_V_1_0::AC_WaitMotionEnd(int)
{
    NotBuilt("AC_WaitMotionEnd");
}
