// FTM entry points of the calibration commands with lists and result checks.
#include "phonelib/ftm/DlixFtmCalApi.h"

#include <cstring>
#include <string>

#include "phonelib/ftm/DlixFtmFrame.h"

using dlix_ftm_frame::Forward;

namespace detail_DlixFtmCalApi {

// "prefix" then "%d, " per value and "%d}" for the last, in a 256-byte text
// that is cut, never overrun.
std::string ArrayText(const char* prefix, const int16_t* values, unsigned count)
{
    std::string text = prefix;
    for (unsigned i = 0; i < count; ++i)
        text += std::to_string(values[i]) + (i + 1 < count ? ", " : "}");
    if (text.size() > 255)
        text.resize(255);
    return text;
}

} // namespace detail_DlixFtmCalApi

unsigned char DLIX_FTM_DO_DC_CAL(DLIX_HANDLE handle)
{
    Dlix_LogHighLevelCall(handle, LOG_C_HIGH_LEVEL_START, "DLIX_FTM_DO_DC_CAL", 0);
    return Forward(handle, [&](DiagFtmCellular& ftm) { return ftm.DoDcCal(); });
}

unsigned char DLIX_FTM_DO_SELF_CAL(DLIX_HANDLE handle, uint8_t iCalType)
{
    Dlix_LogHighLevelCallFormatted(handle, LOG_C_HIGH_LEVEL_START, "DLIX_FTM_DO_SELF_CAL( iCalType = %d )", iCalType);
    return Forward(handle, [&](DiagFtmCellular& ftm) { return ftm.DoSelfCal(iCalType); });
}

unsigned char DLIX_FTM_CDMA_API2_COMMIT_RF_TO_NV(DLIX_HANDLE handle, uint8_t iBandClass)
{
    Dlix_LogHighLevelCallFormatted(handle, LOG_C_HIGH_LEVEL_START, "DLIX_FTM_CDMA_API2_COMMIT_RF_TO_NV( iBandClass = %d )", iBandClass);
    return Forward(handle, [&](DiagFtmCellular& ftm) { return ftm.CdmaApi2CommitRfToNv(iBandClass); });
}

unsigned char DLIX_FTM_CDMA_API2_CALIBRATE_DVGA(DLIX_HANDLE handle, uint8_t iPath, int16_t iInputPower, uint8_t* piCount,
                                                int16_t* piDVGAarray)
{
    Dlix_LogHighLevelCallFormatted(handle, LOG_C_HIGH_LEVEL_START, "DLIX_FTM_CDMA_API2_CALIBRATE_DVGA( iPath=%d, iInputPower=%d )", iPath,
                                   iInputPower);
    if (Forward(handle, [&](DiagFtmCellular& ftm) { return ftm.CdmaApi2CalibrateDvga(iPath, iInputPower, piCount, piDVGAarray); }) == 0)
        return 0;
    const unsigned n = piCount != nullptr ? *piCount : 0;
    Dlix_LogHighLevelResult(handle, "DLIX_FTM_CDMA_API2_CALIBRATE_DVGA( iPath=%d, iInputPower=%d, iCount=%d, %s )", iPath, iInputPower,
                            n, detail_DlixFtmCalApi::ArrayText("iDVGAarray={", piDVGAarray, n).c_str());
    return 1;
}

unsigned char DLIX_FTM_CDMA_API2_CALIBRATE_LNA(DLIX_HANDLE handle, uint8_t iPath, int16_t iInputPower, uint8_t iLNAstep,
                                               uint8_t* piCount, int16_t* piLNAarray)
{
    Dlix_LogHighLevelCallFormatted(handle, LOG_C_HIGH_LEVEL_START,
                                   "DLIX_FTM_CDMA_API2_CALIBRATE_LNA( iPath=%d, iInputPower=%d, iLNAstep=%d )", iPath, iInputPower,
                                   iLNAstep);
    if (Forward(handle,
                [&](DiagFtmCellular& ftm) { return ftm.CdmaApi2CalibrateLna(iPath, iInputPower, iLNAstep, piCount, piLNAarray); }) == 0)
        return 0;
    const unsigned n = piCount != nullptr ? *piCount : 0;
    Dlix_LogHighLevelResult(handle, "DLIX_FTM_CDMA_API2_CALIBRATE_LNA( iPath=%d, iInputPower=%d, iLNAstep=%d, iCount=%d, %s )", iPath,
                            iInputPower, iLNAstep, n, detail_DlixFtmCalApi::ArrayText("iLNAarray={", piLNAarray, n).c_str());
    return 1;
}

unsigned char DLIX_FTM_CDMA_API2_CALIBRATE_IM2(DLIX_HANDLE handle, uint8_t iPath, uint16_t* piStatus, uint8_t* piCount,
                                               uint8_t* piIM2array)
{
    Dlix_LogHighLevelCallFormatted(handle, LOG_C_HIGH_LEVEL_START, "DLIX_FTM_CDMA_API2_CALIBRATE_IM2( iPath = %d )", iPath);
    return Forward(handle, [&](DiagFtmCellular& ftm) { return ftm.CdmaApi2CalibrateIm2(iPath, piStatus, piCount, piIM2array); });
}

unsigned char DLIX_FTM_CDMA_API2_CALIBRATE_STROVIK(DLIX_HANDLE handle, uint8_t iPath, int16_t iInputPower, uint8_t* piSizeOfBLOB,
                                                   uint8_t* pBLOB)
{
    Dlix_LogHighLevelCallFormatted(handle, LOG_C_HIGH_LEVEL_START, "DLIX_FTM_CDMA_API2_CALIBRATE_STROVIK( iPath = %d, iInputPower = %d )",
                                   iPath, iInputPower);
    return Forward(handle, [&](DiagFtmCellular& ftm) { return ftm.CdmaApi2CalibrateStrovik(iPath, iInputPower, piSizeOfBLOB, pBLOB); });
}

unsigned char DLIX_FTM_DO_GSM_AUTOCAL_GetResults(DLIX_HANDLE handle, uint16_t* piCount, uint16_t* piDAC, float* pfAMAM, float* pfAMPM,
                                                 uint16_t iCapacity)
{
    Dlix_LogHighLevelCall(handle, LOG_C_HIGH_LEVEL_START, "DLIX_FTM_DO_GSM_AUTOCAL_GetResults", 0);
    return Forward(handle, [&](DiagFtmCellular& ftm) { return ftm.DoGsmAutocalGetResults(piCount, piDAC, pfAMAM, pfAMPM, iCapacity); });
}

unsigned char DLIX_FTM_GSM_POLAR_TX_SWEEP_CAL(DLIX_HANDLE handle, uint16_t iNumSteps, const uint32_t* piDAC, const uint32_t* piDuration)
{
    Dlix_LogHighLevelCallFormatted(handle, LOG_C_HIGH_LEVEL_START, "DLIX_FTM_GSM_POLAR_TX_SWEEP_CAL( iNumSteps = %d )", iNumSteps);
    return Forward(handle, [&](DiagFtmCellular& ftm) { return ftm.GsmPolarTxSweepCal(iNumSteps, piDAC, piDuration); });
}

unsigned char DLIX_FTM_TX_RSB_DC_SWEEP(DLIX_HANDLE handle, uint8_t iListSize, const uint16_t* aiAlpha, const uint16_t* aiBeta,
                                       const uint8_t* aiI_DC_Correction, const uint8_t* aiQ_DC_Correction,
                                       const uint16_t* aiSegmentLength, uint16_t* piStatus)
{
    Dlix_LogHighLevelCallFormatted(handle, LOG_C_HIGH_LEVEL_START, "DLIX_FTM_TX_RSB_DC_SWEEP( iListSize = %d )", iListSize);
    return Forward(handle, [&](DiagFtmCellular& ftm) {
        return ftm.TxRsbDcSweep(iListSize, aiAlpha, aiBeta, aiI_DC_Correction, aiQ_DC_Correction, aiSegmentLength, piStatus);
    });
}

unsigned char DLIX_FTM_TX_CS_SWEEP(DLIX_HANDLE handle, uint8_t iListSize, const uint16_t* aiI_DC_Correction,
                                   const uint16_t* aiQ_DC_Correction, const uint16_t* aiSegmentLength, uint16_t* piStatus)
{
    Dlix_LogHighLevelCallFormatted(handle, LOG_C_HIGH_LEVEL_START, "DLIX_FTM_TX_CS_SWEEP( iListSize = %d )", iListSize);
    return Forward(handle, [&](DiagFtmCellular& ftm) {
        return ftm.TxCsSweep(iListSize, aiI_DC_Correction, aiQ_DC_Correction, aiSegmentLength, piStatus);
    });
}

unsigned char DLIX_FTM_GSM_DO_TX_DETECTOR_CAL(DLIX_HANDLE handle, uint8_t iDetValue, uint8_t iTolerance, uint8_t iStore,
                                              uint8_t* piVgaOut, uint8_t* piDetOut, uint16_t* piStatus)
{
    Dlix_LogHighLevelCallFormatted(handle, LOG_C_HIGH_LEVEL_START,
                                   "DLIX_FTM_GSM_DO_TX_DETECTOR_CAL( iDetValue = %d, iTolerance = %d, iStore = %d )", iDetValue,
                                   iTolerance, iStore);
    DiagFtmCellular* ftm = Dlix_ResourceManager::GetDiagFtmCellular(handle);
    if (ftm == nullptr)
        return 0;
    // True once resolved: the status out-parameter carries the outcome.
    if (ftm->GsmDoTxDetectorCal(iDetValue, iTolerance, iStore, piVgaOut, piDetOut, piStatus))
        Dlix_LogHighLevelResult(handle, "FTM_GSM_DO_TX_DETECTOR_CAL( piVgaOut = %d, piDetOut = %d, piStatus=%d )",
                                piVgaOut != nullptr ? *piVgaOut : 0, piDetOut != nullptr ? *piDetOut : 0,
                                piStatus != nullptr ? *piStatus : 0);
    return 1;
}

unsigned char DLIX_FTM_GSM_TX_4X_FMOD_SWEEP(DLIX_HANDLE handle, uint16_t iSegmentLength, uint16_t iDacLevel)
{
    Dlix_LogHighLevelCallFormatted(handle, LOG_C_HIGH_LEVEL_START, "DLIX_FTM_GSM_TX_4X_FMOD_SWEEP( iSegmentLength = %d, iDacLevel = %d )",
                                   iSegmentLength, iDacLevel);
    return Forward(handle, [&](DiagFtmCellular& ftm) { return ftm.GsmTx4xFmodSweep(iSegmentLength, iDacLevel); });
}

unsigned char DLIX_FTM_GSM_TX_ENVDC_CS_SWEEP(DLIX_HANDLE handle, uint16_t iNumSteps, const uint16_t* piFirst, const uint16_t* piSecond)
{
    Dlix_LogHighLevelCallFormatted(handle, LOG_C_HIGH_LEVEL_START, "DLIX_FTM_GSM_TX_ENVDC_CS_SWEEP( iNumSteps = %d )", iNumSteps);
    return Forward(handle, [&](DiagFtmCellular& ftm) { return ftm.GsmTxEnvdcCsSweep(iNumSteps, piFirst, piSecond); });
}

unsigned char DLIX_FTM_TX_CFG2_AMAM_SWEEP(DLIX_HANDLE handle, uint16_t iPreDcDuration, uint16_t iEdgeDuration, uint16_t iCalRgi,
                                          uint16_t* piOutput)
{
    Dlix_LogHighLevelCallFormatted(handle, LOG_C_HIGH_LEVEL_START,
                                   "DLIX_FTM_TX_CFG2_AMAM_SWEEP( iPreDcDuration = %d, iEdgeDuration = %d, iCalRgi = %d )", iPreDcDuration,
                                   iEdgeDuration, iCalRgi);
    return Forward(handle, [&](DiagFtmCellular& ftm) { return ftm.TxCfg2AmamSweep(iPreDcDuration, iEdgeDuration, iCalRgi, nullptr, piOutput); });
}

unsigned char DLIX_FTM_TX_CFG2_AMAM_SWEEP_V2(DLIX_HANDLE handle, uint16_t iPreDcDuration, uint16_t iEdgeDuration, uint16_t iCalRgi,
                                             uint16_t iWaveformType, uint16_t* piOutput)
{
    Dlix_LogHighLevelCallFormatted(handle, LOG_C_HIGH_LEVEL_START,
                                   "DLIX_FTM_TX_CFG2_AMAM_SWEEP_V2( iPreDcDuration = %d, iEdgeDuration = %d, iCalRgi = %d, iWaveformType = %d )",
                                   iPreDcDuration, iEdgeDuration, iCalRgi, iWaveformType);
    return Forward(handle,
                   [&](DiagFtmCellular& ftm) { return ftm.TxCfg2AmamSweep(iPreDcDuration, iEdgeDuration, iCalRgi, &iWaveformType, piOutput); });
}

unsigned char DLIX_FTM_GSM_V4_CAL_GET_RESULTS(DLIX_HANDLE handle, uint8_t* pResultBuffer, uint8_t bFlag)
{
    Dlix_LogHighLevelCallFormatted(handle, LOG_C_HIGH_LEVEL_START, "DLIX_FTM_GSM_V4_CAL_GET_RESULTS( bFlag = %d )", bFlag);
    return Forward(handle, [&](DiagFtmCellular& ftm) { return ftm.GsmV4CalGetResults(pResultBuffer, bFlag != 0); });
}

unsigned char DLIX_FTM_GSM_V4_CAL_CLEANUP(DLIX_HANDLE handle)
{
    Dlix_LogHighLevelCall(handle, LOG_C_HIGH_LEVEL_START, "DLIX_FTM_GSM_V4_CAL_CLEANUP", 0);
    return Forward(handle, [&](DiagFtmCellular& ftm) { return ftm.GsmV4CalCleanup(); });
}

unsigned char DLIX_FTM_GSM_V4_CAL_EXECUTE_SWEEP(DLIX_HANDLE handle)
{
    Dlix_LogHighLevelCall(handle, LOG_C_HIGH_LEVEL_START, "DLIX_FTM_GSM_V4_CAL_EXECUTE_SWEEP", 0);
    return Forward(handle, [&](DiagFtmCellular& ftm) { return ftm.GsmV4CalExecuteSweep(); });
}

unsigned char DLIX_FTM_GSM_DO_IP2_CAL(DLIX_HANDLE handle, const uint16_t* piParams12, uint16_t* piA, uint16_t* piB, uint32_t* piC,
                                      uint8_t* piD)
{
    Dlix_LogHighLevelCall(handle, LOG_C_HIGH_LEVEL_START, "DLIX_FTM_GSM_DO_IP2_CAL", 0);
    return Forward(handle, [&](DiagFtmCellular& ftm) { return ftm.GsmDoIp2Cal(piParams12, piA, piB, piC, piD); });
}

unsigned char DLIX_FTM_RF_MEAS_FBRX_NOISE(DLIX_HANDLE handle, uint16_t iModeId, const uint8_t* piFirst4, const uint16_t* piMiddle4,
                                          const uint8_t* piLast4, uint16_t* piStatus, uint8_t* pResult48)
{
    Dlix_LogHighLevelCallFormatted(handle, LOG_C_HIGH_LEVEL_START, "DLIX_FTM_RF_MEAS_FBRX_NOISE( iModeId = %d )", iModeId);
    return Forward(handle,
                   [&](DiagFtmCellular& ftm) { return ftm.RfMeasFbrxNoise(iModeId, piFirst4, piMiddle4, piLast4, piStatus, pResult48); });
}

unsigned char DLIX_FTM_RF_GET_TXLUT_INFO_FOR_RED_CAL(DLIX_HANDLE handle, uint32_t a, uint8_t b, uint8_t c, uint8_t n,
                                                     const uint32_t* piInput, uint32_t* piOutput, uint16_t* piX, uint16_t* piY,
                                                     uint16_t* piZ)
{
    Dlix_LogHighLevelCallFormatted(handle, LOG_C_HIGH_LEVEL_START, "DLIX_FTM_RF_GET_TXLUT_INFO_FOR_RED_CAL( a = %u, b = %d, c = %d, n = %d )",
                                   a, b, c, n);
    return Forward(handle, [&](DiagFtmCellular& ftm) { return ftm.RfGetTxlutInfoForRedCal(a, b, c, n, piInput, piOutput, piX, piY, piZ); });
}

unsigned char DLIX_FTM_NLIC_CHAR_MODE_ENTER(DLIX_HANDLE handle, uint16_t* piValue)
{
    Dlix_LogHighLevelCall(handle, LOG_C_HIGH_LEVEL_START, "DLIX_FTM_NLIC_CHAR_MODE_ENTER", 0);
    return Forward(handle, [&](DiagFtmCellular& ftm) { return ftm.NlicCharModeEnter(piValue); });
}

unsigned char DLIX_FTM_NLIC_CHAR_PARAMS_OVERRIDE(DLIX_HANDLE handle, const uint8_t* pParams, uint16_t iType, uint32_t iValue,
                                                 uint8_t iCount, uint16_t* piErrorCode)
{
    Dlix_LogHighLevelCallFormatted(handle, LOG_C_HIGH_LEVEL_START, "DLIX_FTM_NLIC_CHAR_PARAMS_OVERRIDE( iType = %d )", iType);
    const bool single = iType == 0 || iType == 1 || iType == 4;
    const bool third = iType == 2 || iType == 3 || iType == 5;
    if ((single && iCount > 3) || (!single && !third))
        return 0;
    return Forward(handle, [&](DiagFtmCellular& ftm) { return ftm.NlicParamsOverride(pParams, iType, iValue, iCount, piErrorCode); });
}

unsigned char DLIX_FTM_NLIC_CHAR_GET_MEAS_RESULTS(DLIX_HANDLE handle, int32_t* pResults, uint16_t iType, uint16_t* piCount,
                                                  uint16_t* piErrorCode)
{
    Dlix_LogHighLevelCallFormatted(handle, LOG_C_HIGH_LEVEL_START, "DLIX_FTM_NLIC_CHAR_GET_MEAS_RESULTS( iType = %d )", iType);
    return Forward(handle, [&](DiagFtmCellular& ftm) { return ftm.NlicGetMeasResults(pResults, iType, piCount, piErrorCode); });
}
