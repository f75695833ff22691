#pragma once
// FTM entry points of the calibration commands with lists and result checks.
#include <cstdint>

#include "phonelib/diag/DlixTypes.h"

unsigned char DLIX_FTM_DO_DC_CAL(DLIX_HANDLE handle);
unsigned char DLIX_FTM_DO_SELF_CAL(DLIX_HANDLE handle, uint8_t iCalType);
unsigned char DLIX_FTM_CDMA_API2_COMMIT_RF_TO_NV(DLIX_HANDLE handle, uint8_t iBandClass);
unsigned char DLIX_FTM_CDMA_API2_CALIBRATE_DVGA(DLIX_HANDLE handle, uint8_t iPath, int16_t iInputPower, uint8_t* piCount,
                                                int16_t* piDVGAarray);
unsigned char DLIX_FTM_CDMA_API2_CALIBRATE_LNA(DLIX_HANDLE handle, uint8_t iPath, int16_t iInputPower, uint8_t iLNAstep,
                                               uint8_t* piCount, int16_t* piLNAarray);
unsigned char DLIX_FTM_CDMA_API2_CALIBRATE_IM2(DLIX_HANDLE handle, uint8_t iPath, uint16_t* piStatus, uint8_t* piCount,
                                               uint8_t* piIM2array);
unsigned char DLIX_FTM_CDMA_API2_CALIBRATE_STROVIK(DLIX_HANDLE handle, uint8_t iPath, int16_t iInputPower, uint8_t* piSizeOfBLOB,
                                                   uint8_t* pBLOB);
unsigned char DLIX_FTM_DO_GSM_AUTOCAL_GetResults(DLIX_HANDLE handle, uint16_t* piCount, uint16_t* piDAC, float* pfAMAM, float* pfAMPM,
                                                 uint16_t iCapacity);
unsigned char DLIX_FTM_GSM_POLAR_TX_SWEEP_CAL(DLIX_HANDLE handle, uint16_t iNumSteps, const uint32_t* piDAC, const uint32_t* piDuration);
unsigned char DLIX_FTM_TX_RSB_DC_SWEEP(DLIX_HANDLE handle, uint8_t iListSize, const uint16_t* aiAlpha, const uint16_t* aiBeta,
                                       const uint8_t* aiI_DC_Correction, const uint8_t* aiQ_DC_Correction,
                                       const uint16_t* aiSegmentLength, uint16_t* piStatus);
unsigned char DLIX_FTM_TX_CS_SWEEP(DLIX_HANDLE handle, uint8_t iListSize, const uint16_t* aiI_DC_Correction,
                                   const uint16_t* aiQ_DC_Correction, const uint16_t* aiSegmentLength, uint16_t* piStatus);
unsigned char DLIX_FTM_GSM_DO_TX_DETECTOR_CAL(DLIX_HANDLE handle, uint8_t iDetValue, uint8_t iTolerance, uint8_t iStore,
                                              uint8_t* piVgaOut, uint8_t* piDetOut, uint16_t* piStatus);
unsigned char DLIX_FTM_GSM_TX_4X_FMOD_SWEEP(DLIX_HANDLE handle, uint16_t iSegmentLength, uint16_t iDacLevel);
unsigned char DLIX_FTM_GSM_TX_ENVDC_CS_SWEEP(DLIX_HANDLE handle, uint16_t iNumSteps, const uint16_t* piFirst, const uint16_t* piSecond);
unsigned char DLIX_FTM_TX_CFG2_AMAM_SWEEP(DLIX_HANDLE handle, uint16_t iPreDcDuration, uint16_t iEdgeDuration, uint16_t iCalRgi,
                                          uint16_t* piOutput);
unsigned char DLIX_FTM_TX_CFG2_AMAM_SWEEP_V2(DLIX_HANDLE handle, uint16_t iPreDcDuration, uint16_t iEdgeDuration, uint16_t iCalRgi,
                                             uint16_t iWaveformType, uint16_t* piOutput);
unsigned char DLIX_FTM_GSM_V4_CAL_GET_RESULTS(DLIX_HANDLE handle, uint8_t* pResultBuffer, uint8_t bFlag);
unsigned char DLIX_FTM_GSM_V4_CAL_CLEANUP(DLIX_HANDLE handle);
unsigned char DLIX_FTM_GSM_V4_CAL_EXECUTE_SWEEP(DLIX_HANDLE handle);
unsigned char DLIX_FTM_GSM_DO_IP2_CAL(DLIX_HANDLE handle, const uint16_t* piParams12, uint16_t* piA, uint16_t* piB, uint32_t* piC,
                                      uint8_t* piD);
unsigned char DLIX_FTM_RF_MEAS_FBRX_NOISE(DLIX_HANDLE handle, uint16_t iModeId, const uint8_t* piFirst4, const uint16_t* piMiddle4,
                                          const uint8_t* piLast4, uint16_t* piStatus, uint8_t* pResult48);
unsigned char DLIX_FTM_RF_GET_TXLUT_INFO_FOR_RED_CAL(DLIX_HANDLE handle, uint32_t a, uint8_t b, uint8_t c, uint8_t n,
                                                     const uint32_t* piInput, uint32_t* piOutput, uint16_t* piX, uint16_t* piY,
                                                     uint16_t* piZ);

// NLIC characterization.
unsigned char DLIX_FTM_NLIC_CHAR_MODE_ENTER(DLIX_HANDLE handle, uint16_t* piValue);
// pParams: the packed parameter record of the layout that iType and iCount
// select (types 0, 1, 4: count 0 the single-override layout, 1 to 3 the list
// layouts; types 2, 3, 5: the third layout of that version).
unsigned char DLIX_FTM_NLIC_CHAR_PARAMS_OVERRIDE(DLIX_HANDLE handle, const uint8_t* pParams, uint16_t iType, uint32_t iValue,
                                                 uint8_t iCount, uint16_t* piErrorCode);
unsigned char DLIX_FTM_NLIC_CHAR_GET_MEAS_RESULTS(DLIX_HANDLE handle, int32_t* pResults, uint16_t iType, uint16_t* piCount,
                                                  uint16_t* piErrorCode);
