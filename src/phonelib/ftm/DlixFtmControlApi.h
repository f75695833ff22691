#pragma once
// FTM entry points of the per-mode control and query commands.
#include <cstdint>

#include "phonelib/diag/DlixTypes.h"

unsigned char DLIX_FTM_SET_SMPS_PA_BIAS_OVERRIDE(DLIX_HANDLE handle, uint8_t iOnOff);
unsigned char DLIX_FTM_SET_SMPS_PA_BIAS_VAL(DLIX_HANDLE handle, uint16_t iBiasValue);
unsigned char DLIX_FTM_SET_LNA_RANGE(DLIX_HANDLE handle, uint8_t iLNArange);
unsigned char DLIX_FTM_SET_CHAN(DLIX_HANDLE handle, uint32_t iChannel);
unsigned char DLIX_FTM_SET_MULTI_CHAN(DLIX_HANDLE handle, uint16_t iChannel0, uint16_t iChannel1);
unsigned char DLIX_FTM_SET_MULTI_CHAN_ENH(DLIX_HANDLE handle, const uint32_t* piChannels, uint8_t iCount);
unsigned char DLIX_FTM_GET_ADC_VAL(DLIX_HANDLE handle, uint16_t iADCtype, uint16_t* piADCvalue);
unsigned char DLIX_FTM_GET_RX_AGC(DLIX_HANDLE handle, uint16_t* piRX_AGC);
unsigned char DLIX_FTM_CDMA_CW_WAVEFORM(DLIX_HANDLE handle, uint8_t bSelectCW);
unsigned char DLIX_FTM_SET_LNA_OFFSET(DLIX_HANDLE handle, uint16_t iLNAindex, uint16_t iLNAoffset);
unsigned char DLIX_FTM_SET_PA_RANGE(DLIX_HANDLE handle, uint16_t iPArange);
unsigned char DLIX_FTM_GET_CDMA_IM2(DLIX_HANDLE handle, uint8_t* piI, uint8_t* piQ, uint8_t* piTransConductance);
unsigned char DLIX_FTM_SET_DVGA_OFFSET(DLIX_HANDLE handle, uint16_t iDVGAoffset);
unsigned char DLIX_FTM_TX_SWEEP_CAL(DLIX_HANDLE handle, uint8_t bOnOff);
unsigned char DLIX_FTM_GET_DVGA_OFFSET(DLIX_HANDLE handle, uint16_t iExpectedRX_AGC, uint16_t* piDVGAoffset);
unsigned char DLIX_FTM_GET_LNA_OFFSET(DLIX_HANDLE handle, uint16_t iLNAindex, uint16_t iExpectedRX_AGC, uint16_t* piLNAoffset);
unsigned char DLIX_FTM_GET_HDET_FROM_TX_SWEEP_CAL(DLIX_HANDLE handle, uint16_t iIndex, uint16_t* piHDETvalue);
unsigned char DLIX_FTM_GET_ALL_HDET_FROM_TX_SWEEP_CAL(DLIX_HANDLE handle, uint8_t* pHDETbuffer32);
unsigned char DLIX_FTM_LTE_GET_ALL_HDET_FROM_TX_SWEEP_CAL(DLIX_HANDLE handle, uint8_t* pHDETbuffer64);
unsigned char DLIX_FTM_GET_ALL_HDET_FROM_TX_SWEEP_CAL_V2(DLIX_HANDLE handle, uint8_t* pHDETbuffer64);
unsigned char DLIX_FTM_ENABLE_LPM_HDET(DLIX_HANDLE handle, uint8_t ienableHdetLPM);
unsigned char DLIX_FTM_GET_LPM_HDET_FROM_TX_SWEEP_CAL(DLIX_HANDLE handle, uint16_t iIndex, uint16_t* piHDETvalue);
unsigned char DLIX_FTM_GET_ALL_LPM_HDET_FROM_TX_SWEEP_CAL(DLIX_HANDLE handle, uint8_t* pHDETbuffer64);
unsigned char DLIX_FTM_SWITCH_TX_ANT(DLIX_HANDLE handle, uint8_t tx_antenna);
unsigned char DLIX_FTM_SET_RF_POWER_MODE(DLIX_HANDLE handle, uint8_t iMode);
unsigned char DLIX_FTM_CONFIGURE_TX_SWEEP_CAL(DLIX_HANDLE handle, uint16_t iTimeInterval, uint16_t iNumofHDETReadingsPerStep);
unsigned char DLIX_FTM_LTE_CONFIGURE_TX_SWEEP_CAL(DLIX_HANDLE handle, uint16_t iFirst, uint16_t iTimeInterval, uint8_t iGainIndexStepSize, uint8_t iNumofHDETReadingsPerStep);
unsigned char DLIX_FTM_SET_TX_SWEEP_STEP_SIZE(DLIX_HANDLE handle, uint8_t iStepSize);
unsigned char DLIX_FTM_SET_TX_POWER_DBM(DLIX_HANDLE handle, uint8_t iEnable, int16_t iPowerLevel, uint16_t* piFTM_Error_Code);
unsigned char DLIX_FTM_SET_PA_STATE(DLIX_HANDLE handle, uint8_t iPA_State, uint16_t* piFTM_Error_Code);
unsigned char DLIX_FTM_GET_RX_LEVEL_DBM(DLIX_HANDLE handle, int16_t* piRX_AGC, int16_t* piRX_Power_dBm, uint16_t* piFTM_Error_Code);
unsigned char DLIX_FTM_LTE_SET_LNA_STATE_DBM(DLIX_HANDLE handle, int16_t iExpected_RX_Power_dBm, uint32_t* piLNAState, uint16_t* piFTM_Error_Code);
unsigned char DLIX_FTM_DO_IQMISMATCH_CAL(DLIX_HANDLE handle, uint16_t* piFTM_Error_Code, uint16_t* piA, uint16_t* piB);
unsigned char DLIX_FTM_SET_FREQ_SENSE_GAIN(DLIX_HANDLE handle, uint8_t iModulationIndex);
unsigned char DLIX_FTM_GET_FM_IQ(DLIX_HANDLE handle, uint32_t* piFmIQValue);
unsigned char DLIX_FTM_SET_SECONDARY_CHAIN(DLIX_HANDLE handle, uint16_t iMode);
unsigned char DLIX_FTM_SECOND_CHAIN_TEST_CALL(DLIX_HANDLE handle, uint8_t iMode);
unsigned char DLIX_FTM_SET_TX_WAVEFORM(DLIX_HANDLE handle, uint8_t iWaveformType, uint8_t iWaveformAttrib);
unsigned char DLIX_FTM_IQ_CAPTURE_GET_CONFIG(DLIX_HANDLE handle, uint16_t iRxPath, uint16_t* piFTM_Error_Code, uint16_t* piMaxSampleSize, uint16_t* piSampleDataFormat, uint32_t* piSamplingFrequency, uint32_t* piMaxDiagSampleSize);
unsigned char DLIX_FTM_IQ_CAPTURE_ANALYZE_SAMPLES(DLIX_HANDLE handle, uint16_t iRxChain, uint32_t iAnalysisID, uint8_t iAverages, uint32_t iSize, uint32_t iValue, uint16_t* piFTM_Error_Code, uint32_t* piResult1, uint32_t* piResult2, uint32_t* piResult3);
unsigned char DLIX_FTM_RF_MEAS_TX_PARAMS(DLIX_HANDLE handle, uint16_t iNumAverages, uint32_t iCaptureOffset, uint32_t iTxMeasurementConfig, uint16_t* piFTM_Error_Code, uint16_t* piPayloadSize, uint8_t* pBuffer, uint16_t iBufferSize);
unsigned char DLIX_FTM_RF_SET_SELFTEST_MODE(DLIX_HANDLE handle, uint8_t iEnableFlag);
unsigned char DLIX_FTM_FBRX_SINGLE_TRIGGER_V2(DLIX_HANDLE handle, const uint8_t* pParams, uint8_t* pResult);
unsigned char DLIX_FTM_FBRX_DEBUG_GET_SAMPLE_CAPTURES(DLIX_HANDLE handle, uint8_t* pCapture, uint32_t iCapacity);
unsigned char DLIX_FTM_DO_FBRX_RSB_CAL(DLIX_HANDLE handle, const uint8_t* pParams, uint8_t* piStatus);
unsigned char DLIX_FTM_SET_DEVICE_PATH(DLIX_HANDLE handle, uint8_t a, uint8_t b, uint8_t c, uint8_t d, uint8_t* piStatus);
unsigned char DLIX_FTM_TDSCDMA_SWITCH_TX_WAVEFORM(DLIX_HANDLE handle, uint8_t iWaveform);
unsigned char DLIX_FTM_GET_ICI_CAL_DATA(DLIX_HANDLE handle, uint8_t bFlag, uint8_t iValue, uint16_t* piFTM_Error_Code, uint8_t* pIQBuffer);
unsigned char DLIX_FTM_LTE_NS_START_DP(DLIX_HANDLE handle, uint16_t iCRNTI, uint8_t iNetworkSigValue, uint8_t iBSMaxPowerLimit, uint8_t iDLLCID, uint8_t iULLCID, int32_t* piStatus);
