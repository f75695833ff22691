#pragma once
// FTM entry points of the mode, path and single-value set commands.
#include <cstdint>

#include "phonelib/diag/DlixTypes.h"

unsigned char DLIX_FTM_SET_MODE(DLIX_HANDLE handle, uint16_t eNewMode);
unsigned char DLIX_FTM_SET_PDM(DLIX_HANDLE handle, uint16_t eType, uint16_t iValue);
unsigned char DLIX_FTM_SET_BLOCK_MASK(DLIX_HANDLE handle, uint8_t iIndex, uint32_t iBlockMask);
unsigned char DLIX_FTM_SET_TX_ON(DLIX_HANDLE handle);
unsigned char DLIX_FTM_SET_TX_OFF(DLIX_HANDLE handle);
unsigned char DLIX_FTM_SET_TX_GAIN_INDEX(DLIX_HANDLE handle, uint16_t iGainIndex);
unsigned char DLIX_FTM_LTE_SET_TX_BANDWIDTH(DLIX_HANDLE handle, uint8_t iBandwidth);
unsigned char DLIX_FTM_LTE_SET_RX_BANDWIDTH(DLIX_HANDLE handle, uint8_t iBandwidth);
unsigned char DLIX_FTM_LTE_SET_TX_WAVEFORM(DLIX_HANDLE handle, uint8_t iWaveform, uint8_t iPuschRbs, uint8_t iPucchRbs,
                                           uint8_t iPuschStartRb);
unsigned char DLIX_FTM_LTE_STOP_TX_WAVEFORM(DLIX_HANDLE handle);
unsigned char DLIX_FTM_LTE_SET_TX_CARRIER_INDEX(DLIX_HANDLE handle, uint8_t* piFTMErrorCode);
unsigned char DLIX_FTM_GSM_SET_DEVICE_AND_SIG_PATH(DLIX_HANDLE handle, uint8_t iPrxDevice, uint8_t iDrxDevice, uint8_t iTxDevice,
                                                   uint8_t iPrxSigPath, uint8_t iDrxSigPath, uint8_t iTxSigPath);
unsigned char DLIX_FTM_GSM_SET_ASDIV_PATH(DLIX_HANDLE handle, uint8_t iPath);
unsigned char DLIX_FTM_GSM_SET_RFM_PATH(DLIX_HANDLE handle, uint8_t iCount, const uint8_t* pEntries);
unsigned char DLIX_FTM_GSM_SET_RFM_PATH_V2(DLIX_HANDLE handle, uint8_t iCount, const uint8_t* pEntries);
unsigned char DLIX_FTM_SET_MULTI_CHAN_MULTI_TUNE(DLIX_HANDLE handle, const uint32_t* pChannels, uint8_t iCount, uint8_t iDevice,
                                                 uint32_t iValue);
unsigned char DLIX_FTM_GET_MULTI_TUNE_LNA_OFFSET(DLIX_HANDLE handle, uint8_t iRfDevice, uint8_t iCarrier, uint16_t* piLnaOffset);
unsigned char DLIX_FTM_SELECT_RX_ANTENNA(DLIX_HANDLE handle, uint8_t iAntenna);
unsigned char DLIX_FTM_USE_FIXED_VECTOR(DLIX_HANDLE handle, uint8_t iFlag);
unsigned char DLIX_HDR_DIAG_DIP_SWITCH(DLIX_HANDLE handle, uint8_t iAction, uint8_t iDipSwitchBit, uint32_t* piDipSwitchMask);
unsigned char DLIX_FTM_SET_PATH_SEL_OVERRIDE_INDEX(DLIX_HANDLE handle, uint8_t a, uint8_t b, uint8_t c, uint8_t d, uint8_t e);
unsigned char DLIX_FTM_SET_MULTI_CARRIER_TX(DLIX_HANDLE handle, uint16_t a, uint32_t b);
unsigned char DLIX_FTM_SET_DCOC_VAL(DLIX_HANDLE handle, uint32_t iRegValue);
unsigned char DLIX_FTM_WRITE_DCOC_VAL(DLIX_HANDLE handle, uint32_t iRegValue);
unsigned char DLIX_FTM_SET_TUNABLE_CAP(DLIX_HANDLE handle, uint16_t iTechnology, uint8_t iOffset);
unsigned char DLIX_FTM_SET_TRM_ANT_PORT_STATE(DLIX_HANDLE handle, uint8_t iState, uint8_t* piSecond, uint8_t* piFirst);
unsigned char DLIX_FTM_GSM_SET_SMPS_PDM(DLIX_HANDLE handle, uint16_t iPdm);
unsigned char DLIX_FTM_SET_GSM_LINEAR_PA_RANGE(DLIX_HANDLE handle, uint16_t iSlot, uint16_t iPaRange);
unsigned char DLIX_FTM_GSM_SET_LINEAR_RGI(DLIX_HANDLE handle, uint16_t iSlot, uint16_t iRgiIndex, uint8_t iModType);
unsigned char DLIX_FTM_GSM_V4_DISABLE_PREDIST(DLIX_HANDLE handle, uint8_t iChain);
