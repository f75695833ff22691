#pragma once
// FTM entry points of the GSM and Rx gain-range calibration commands.
#include <cstdint>

#include "phonelib/diag/DlixTypes.h"

unsigned char DLIX_FTM_SET_PA_PROFILE(DLIX_HANDLE handle, const uint16_t* piTable1, const uint16_t* piTable2, uint8_t iRampSize, uint8_t iPaLookupTableSize);
unsigned char DLIX_FTM_SET_TRANSMIT_CONT(DLIX_HANDLE handle, uint8_t iSlotNum, uint16_t iDataSource, uint8_t iTSCindex, uint32_t iNumBursts, uint8_t bIsInfiniteDuration);
unsigned char DLIX_FTM_SET_TRANSMIT_BURST(DLIX_HANDLE handle, uint8_t iSlotNum, uint16_t iDataSource, uint8_t iTSCindex, uint32_t iNumBursts, uint8_t bIsInfiniteDuration);
unsigned char DLIX_FTM_SET_RX_BURST(DLIX_HANDLE handle, uint8_t iSlotNum, uint16_t iRxFunction);
unsigned char DLIX_FTM_SET_RX_CONTINUOUS(DLIX_HANDLE handle, uint8_t iSlotNum, uint16_t iRxFunction);
unsigned char DLIX_FTM_SET_TX_POWER_LEVEL(DLIX_HANDLE handle, uint8_t iPowerLevelID);
unsigned char DLIX_FTM_SET_PA_DAC_INPUT(DLIX_HANDLE handle, uint16_t iDACinput);
unsigned char DLIX_FTM_SET_AMAM_TABLE_DC(DLIX_HANDLE handle, uint8_t iDcOffset);
unsigned char DLIX_FTM_SET_TX_FRAME_MATRIX(DLIX_HANDLE handle, uint8_t iSlotNum, uint8_t iTurnSlotOn, uint16_t iPwrLevel, uint8_t iModScheme);
unsigned char DLIX_FTM_DO_GSM_AUTOCAL(DLIX_HANDLE handle, uint16_t iPower, uint16_t iPA_DAC_Value, uint32_t iMax_Power, uint32_t iMin_Power, uint8_t iWriteNVFlag, const uint16_t* piRSB_Cor4);
unsigned char DLIX_FTM_ENABLE_POLAR_REF_CAL(DLIX_HANDLE handle, uint8_t iEnable);
unsigned char DLIX_FTM_SET_TWOTONE_FREQ_OFFSET(DLIX_HANDLE handle, uint16_t iFreqOffsetSecTone);
unsigned char DLIX_FTM_SET_OPLL_BW(DLIX_HANDLE handle, uint8_t iBandwidth_Num);
unsigned char DLIX_FTM_BASEBAND_BW_CAL(DLIX_HANDLE handle, uint8_t iBandwidth_Num);
unsigned char DLIX_FTM_DA_CAL(DLIX_HANDLE handle, uint16_t iListSize, const uint16_t* aiSegLength, const uint8_t* aiRgi, const uint8_t* aiGsmMode, const uint8_t* aiPaRange);
unsigned char DLIX_FTM_GSM_V4_CAL(DLIX_HANDLE handle, const uint8_t* pPayload, uint16_t iSize);
unsigned char DLIX_FTM_GSM_V4_CAL_COMPRESSED(DLIX_HANDLE handle, const uint8_t* pPayload, uint16_t iSize);
unsigned char DLIX_FTM_GSM_SET_PA_BIAS_NV(DLIX_HANDLE handle, const uint8_t* pData, uint16_t iSize, uint32_t* piStatus);
unsigned char DLIX_FTM_GSM_GET_NV_CONTAINER(DLIX_HANDLE handle, uint8_t* pDestination, uint16_t iCapacity, uint8_t iBand, uint8_t iValue, uint8_t iGSM_PrimPath, uint16_t* piOutput);
unsigned char DLIX_FTM_GSM_SET_ALT_PATH(DLIX_HANDLE handle, uint8_t iChain, uint8_t iEnable, uint8_t iValue);
unsigned char DLIX_FTM_GSM_FBRX_CAL(DLIX_HANDLE handle, uint8_t iChain, uint8_t b, uint8_t c, uint16_t d, uint8_t e, uint8_t f, uint8_t* po1, uint8_t* po2, uint8_t* po3, uint16_t* po4, uint8_t* po5, uint32_t* po6);
unsigned char DLIX_FTM_GET_RSSI(DLIX_HANDLE handle, uint32_t* piRSSI);
unsigned char DLIX_FTM_SET_PATH_DELAY(DLIX_HANDLE handle, int16_t* piDelay);
unsigned char DLIX_FTM_DO_CALPATH_RSB(DLIX_HANDLE handle, uint8_t iRSB_Subcmd_ID, uint8_t iDone_RSG, uint16_t* piRSB_A, uint16_t* piRSB_B);
unsigned char DLIX_FTM_RX_GAIN_RANGE_CAL(DLIX_HANDLE handle, uint8_t iRxRangeBitMask, uint8_t iNumAverages, uint8_t bToggleRx, int32_t* piRSSI8);
unsigned char DLIX_FTM_RX_GAIN_RANGE_CAL_V2(DLIX_HANDLE handle, uint8_t iRxRangeBitMask, uint8_t iNumAverages, uint8_t bToggleRx, uint8_t benDCCal, int32_t* piRSSI8, int32_t* piDCI8, int32_t* piDCQ8);
unsigned char DLIX_FTM_RX_GAIN_RANGE_CAL_PRX_DRX(DLIX_HANDLE handle, uint8_t iRxRangeBitMask, uint8_t iNumAverages, uint8_t bToggleRx, int32_t* piPRx8, int32_t* piDRx8);
unsigned char DLIX_FTM_RX_SET_LINEARITY(DLIX_HANDLE handle, uint8_t iLinearity, uint16_t iChannel);
unsigned char DLIX_FTM_GSM_DO_TX_KV_CAL(DLIX_HANDLE handle, uint16_t loChan, uint16_t hiChan, uint16_t* piKvLo, uint16_t* piKvHi);
unsigned char DLIX_FTM_GSM_DO_TX_KV_CAL_V2(DLIX_HANDLE handle, uint16_t iNumBands, uint16_t iNumTxCycles, uint16_t iNumMeas, const uint16_t* piChannels, uint16_t* piPairs);
