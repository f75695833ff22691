// FTM entry points of the mode, path and single-value set commands.
#include "phonelib/ftm/DlixFtmModeApi.h"

#include "phonelib/ftm/DlixFtmFrame.h"

using dlix_ftm_frame::Forward;

unsigned char DLIX_FTM_SET_PDM(DLIX_HANDLE handle, uint16_t eType, uint16_t iValue)
{
    Dlix_LogHighLevelCallFormatted(handle, LOG_C_HIGH_LEVEL_START, "DLIX_FTM_SET_PDM( eType = %d, iValue = %d )", eType, iValue);
    return Forward(handle, [&](DiagFtmCellular& ftm) { return ftm.SetPdm(eType, iValue); });
}

unsigned char DLIX_FTM_SET_BLOCK_MASK(DLIX_HANDLE handle, uint8_t iIndex, uint32_t iBlockMask)
{
    Dlix_LogHighLevelCallFormatted(handle, LOG_C_HIGH_LEVEL_START, "DLIX_FTM_SET_BLOCK_MASK( iIndex = %d, iBlockMask = 0x%X )", iIndex, iBlockMask);
    return Forward(handle, [&](DiagFtmCellular& ftm) { return ftm.SetBlockMask(iIndex, iBlockMask); });
}

unsigned char DLIX_FTM_SET_TX_ON(DLIX_HANDLE handle)
{
    Dlix_LogHighLevelCall(handle, LOG_C_HIGH_LEVEL_START, "DLIX_FTM_SET_TX_ON", 0);
    return Forward(handle, [&](DiagFtmCellular& ftm) { return ftm.SetTxOn(); });
}

unsigned char DLIX_FTM_SET_TX_OFF(DLIX_HANDLE handle)
{
    Dlix_LogHighLevelCall(handle, LOG_C_HIGH_LEVEL_START, "DLIX_FTM_SET_TX_OFF", 0);
    return Forward(handle, [&](DiagFtmCellular& ftm) { return ftm.SetTxOff(); });
}

unsigned char DLIX_FTM_SET_TX_GAIN_INDEX(DLIX_HANDLE handle, uint16_t iGainIndex)
{
    Dlix_LogHighLevelCallFormatted(handle, LOG_C_HIGH_LEVEL_START, "DLIX_FTM_SET_TX_GAIN_INDEX( iGainIndex = %d )", iGainIndex);
    return Forward(handle, [&](DiagFtmCellular& ftm) { return ftm.SetTxGainIndex(iGainIndex); });
}

unsigned char DLIX_FTM_LTE_SET_TX_BANDWIDTH(DLIX_HANDLE handle, uint8_t iBandwidth)
{
    Dlix_LogHighLevelCallFormatted(handle, LOG_C_HIGH_LEVEL_START, "DLIX_FTM_LTE_SET_TX_BANDWIDTH( iBandwidth = %d )", iBandwidth);
    return Forward(handle, [&](DiagFtmCellular& ftm) { return ftm.LteSetTxBandwidth(iBandwidth); });
}

unsigned char DLIX_FTM_LTE_SET_RX_BANDWIDTH(DLIX_HANDLE handle, uint8_t iBandwidth)
{
    Dlix_LogHighLevelCallFormatted(handle, LOG_C_HIGH_LEVEL_START, "DLIX_FTM_LTE_SET_RX_BANDWIDTH( iBandwidth = %d )", iBandwidth);
    return Forward(handle, [&](DiagFtmCellular& ftm) { return ftm.LteSetRxBandwidth(iBandwidth); });
}

unsigned char DLIX_FTM_LTE_SET_TX_WAVEFORM(DLIX_HANDLE handle, uint8_t iWaveform, uint8_t iPuschRbs, uint8_t iPucchRbs, uint8_t iPuschStartRb)
{
    Dlix_LogHighLevelCallFormatted(handle, LOG_C_HIGH_LEVEL_START, "DLIX_FTM_LTE_SET_TX_WAVEFORM( iWaveform = %d, iPuschRbs = %d, iPucchRbs = %d, iPuschStartRb = %d )", iWaveform, iPuschRbs, iPucchRbs, iPuschStartRb);
    return Forward(handle, [&](DiagFtmCellular& ftm) { return ftm.LteSetTxWaveform(iWaveform, iPuschRbs, iPucchRbs, iPuschStartRb); });
}

unsigned char DLIX_FTM_LTE_STOP_TX_WAVEFORM(DLIX_HANDLE handle)
{
    Dlix_LogHighLevelCall(handle, LOG_C_HIGH_LEVEL_START, "DLIX_FTM_LTE_STOP_TX_WAVEFORM", 0);
    return Forward(handle, [&](DiagFtmCellular& ftm) { return ftm.LteStopTxWaveform(); });
}

unsigned char DLIX_FTM_LTE_SET_TX_CARRIER_INDEX(DLIX_HANDLE handle, uint8_t* piFTMErrorCode)
{
    Dlix_LogHighLevelCall(handle, LOG_C_HIGH_LEVEL_START, "DLIX_FTM_LTE_SET_TX_CARRIER_INDEX", 0);
    return Forward(handle, [&](DiagFtmCellular& ftm) { return ftm.LteSetTxCarrierIndex(piFTMErrorCode); });
}

unsigned char DLIX_FTM_GSM_SET_DEVICE_AND_SIG_PATH(DLIX_HANDLE handle, uint8_t iPrxDevice, uint8_t iDrxDevice, uint8_t iTxDevice, uint8_t iPrxSigPath, uint8_t iDrxSigPath, uint8_t iTxSigPath)
{
    Dlix_LogHighLevelCallFormatted(handle, LOG_C_HIGH_LEVEL_START, "DLIX_FTM_GSM_SET_DEVICE_AND_SIG_PATH( iPrxDevice = %d, iDrxDevice = %d, iTxDevice = %d, iPrxSigPath = %d, iDrxSigPath = %d, iTxSigPath = %d )", iPrxDevice, iDrxDevice, iTxDevice, iPrxSigPath, iDrxSigPath, iTxSigPath);
    return Forward(handle, [&](DiagFtmCellular& ftm) { return ftm.GsmSetDeviceAndSigPath(iPrxDevice, iDrxDevice, iTxDevice, iPrxSigPath, iDrxSigPath, iTxSigPath); });
}

unsigned char DLIX_FTM_GSM_SET_ASDIV_PATH(DLIX_HANDLE handle, uint8_t iPath)
{
    Dlix_LogHighLevelCallFormatted(handle, LOG_C_HIGH_LEVEL_START, "DLIX_FTM_GSM_SET_ASDIV_PATH( iPath = %d )", iPath);
    return Forward(handle, [&](DiagFtmCellular& ftm) { return ftm.GsmSetAsdivPath(iPath); });
}

unsigned char DLIX_FTM_GSM_SET_RFM_PATH(DLIX_HANDLE handle, uint8_t iCount, const uint8_t* pEntries)
{
    Dlix_LogHighLevelCallFormatted(handle, LOG_C_HIGH_LEVEL_START, "DLIX_FTM_GSM_SET_RFM_PATH( iCount = %d )", iCount);
    return Forward(handle, [&](DiagFtmCellular& ftm) { return ftm.GsmSetRfmPath(iCount, pEntries); });
}

unsigned char DLIX_FTM_GSM_SET_RFM_PATH_V2(DLIX_HANDLE handle, uint8_t iCount, const uint8_t* pEntries)
{
    Dlix_LogHighLevelCallFormatted(handle, LOG_C_HIGH_LEVEL_START, "DLIX_FTM_GSM_SET_RFM_PATH_V2( iCount = %d )", iCount);
    return Forward(handle, [&](DiagFtmCellular& ftm) { return ftm.GsmSetRfmPathV2(iCount, pEntries); });
}

unsigned char DLIX_FTM_SELECT_RX_ANTENNA(DLIX_HANDLE handle, uint8_t iAntenna)
{
    Dlix_LogHighLevelCallFormatted(handle, LOG_C_HIGH_LEVEL_START, "DLIX_FTM_SELECT_RX_ANTENNA( iAntenna = %d )", iAntenna);
    return Forward(handle, [&](DiagFtmCellular& ftm) { return ftm.SelectRxAntenna(iAntenna); });
}

unsigned char DLIX_FTM_USE_FIXED_VECTOR(DLIX_HANDLE handle, uint8_t iFlag)
{
    Dlix_LogHighLevelCallFormatted(handle, LOG_C_HIGH_LEVEL_START, "DLIX_FTM_USE_FIXED_VECTOR( iFlag = %d )", iFlag);
    return Forward(handle, [&](DiagFtmCellular& ftm) { return ftm.UseFixedVector(iFlag); });
}

unsigned char DLIX_FTM_SET_PATH_SEL_OVERRIDE_INDEX(DLIX_HANDLE handle, uint8_t a, uint8_t b, uint8_t c, uint8_t d, uint8_t e)
{
    Dlix_LogHighLevelCallFormatted(handle, LOG_C_HIGH_LEVEL_START, "DLIX_FTM_SET_PATH_SEL_OVERRIDE_INDEX( a = %d, b = %d, c = %d, d = %d, e = %d )", a, b, c, d, e);
    return Forward(handle, [&](DiagFtmCellular& ftm) { return ftm.SetPathSelOverrideIndex(a, b, c, d, e); });
}

unsigned char DLIX_FTM_SET_MULTI_CARRIER_TX(DLIX_HANDLE handle, uint16_t a, uint32_t b)
{
    Dlix_LogHighLevelCallFormatted(handle, LOG_C_HIGH_LEVEL_START, "DLIX_FTM_SET_MULTI_CARRIER_TX( a = %d, b = %u )", a, b);
    return Forward(handle, [&](DiagFtmCellular& ftm) { return ftm.SetMultiCarrierTx(a, b); });
}

unsigned char DLIX_FTM_SET_DCOC_VAL(DLIX_HANDLE handle, uint32_t iRegValue)
{
    Dlix_LogHighLevelCallFormatted(handle, LOG_C_HIGH_LEVEL_START, "DLIX_FTM_SET_DCOC_VAL( iRegValue = %u )", iRegValue);
    return Forward(handle, [&](DiagFtmCellular& ftm) { return ftm.SetDcocVal(iRegValue); });
}

unsigned char DLIX_FTM_WRITE_DCOC_VAL(DLIX_HANDLE handle, uint32_t iRegValue)
{
    Dlix_LogHighLevelCallFormatted(handle, LOG_C_HIGH_LEVEL_START, "DLIX_FTM_WRITE_DCOC_VAL( iRegValue = %u )", iRegValue);
    return Forward(handle, [&](DiagFtmCellular& ftm) { return ftm.WriteDcocVal(iRegValue); });
}

unsigned char DLIX_FTM_SET_TUNABLE_CAP(DLIX_HANDLE handle, uint16_t iTechnology, uint8_t iOffset)
{
    Dlix_LogHighLevelCallFormatted(handle, LOG_C_HIGH_LEVEL_START, "DLIX_FTM_SET_TUNABLE_CAP( iTechnology = %d, iOffset = %d )", iTechnology, iOffset);
    return Forward(handle, [&](DiagFtmCellular& ftm) { return ftm.SetTunableCap(iTechnology, iOffset); });
}

unsigned char DLIX_FTM_SET_TRM_ANT_PORT_STATE(DLIX_HANDLE handle, uint8_t iState, uint8_t* piSecond, uint8_t* piFirst)
{
    Dlix_LogHighLevelCallFormatted(handle, LOG_C_HIGH_LEVEL_START, "DLIX_FTM_SET_TRM_ANT_PORT_STATE( iState = %d )", iState);
    return Forward(handle, [&](DiagFtmCellular& ftm) { return ftm.SetTrmAntPortState(iState, piSecond, piFirst); });
}

unsigned char DLIX_FTM_GSM_SET_SMPS_PDM(DLIX_HANDLE handle, uint16_t iPdm)
{
    Dlix_LogHighLevelCallFormatted(handle, LOG_C_HIGH_LEVEL_START, "DLIX_FTM_GSM_SET_SMPS_PDM( iPdm = %d )", iPdm);
    return Forward(handle, [&](DiagFtmCellular& ftm) { return ftm.GsmSetSmpsPdm(iPdm); });
}

unsigned char DLIX_FTM_SET_GSM_LINEAR_PA_RANGE(DLIX_HANDLE handle, uint16_t iSlot, uint16_t iPaRange)
{
    Dlix_LogHighLevelCallFormatted(handle, LOG_C_HIGH_LEVEL_START, "DLIX_FTM_SET_GSM_LINEAR_PA_RANGE( iSlot = %d, iPaRange = %d )", iSlot, iPaRange);
    return Forward(handle, [&](DiagFtmCellular& ftm) { return ftm.SetGsmLinearPaRange(iSlot, iPaRange); });
}

unsigned char DLIX_FTM_GSM_SET_LINEAR_RGI(DLIX_HANDLE handle, uint16_t iSlot, uint16_t iRgiIndex, uint8_t iModType)
{
    Dlix_LogHighLevelCallFormatted(handle, LOG_C_HIGH_LEVEL_START, "DLIX_FTM_GSM_SET_LINEAR_RGI( iSlot = %d, iRgiIndex = %d, iModType = %d )", iSlot, iRgiIndex, iModType);
    return Forward(handle, [&](DiagFtmCellular& ftm) { return ftm.GsmSetLinearRgi(iSlot, iRgiIndex, iModType); });
}

unsigned char DLIX_FTM_GSM_V4_DISABLE_PREDIST(DLIX_HANDLE handle, uint8_t iChain)
{
    Dlix_LogHighLevelCallFormatted(handle, LOG_C_HIGH_LEVEL_START, "DLIX_FTM_GSM_V4_DISABLE_PREDIST( iChain = %d )", iChain);
    return Forward(handle, [&](DiagFtmCellular& ftm) { return ftm.GsmV4DisablePredist(iChain); });
}

unsigned char DLIX_FTM_SET_MODE(DLIX_HANDLE handle, uint16_t eNewMode)
{
    Dlix_LogHighLevelCallFormatted(handle, LOG_C_HIGH_LEVEL_START, "DLIX_FTM_SET_MODE( eNewMode = %d )", eNewMode);
    return Forward(handle, [&](DiagFtmCellular& ftm) { return ftm.SetMode(eNewMode); });
}

unsigned char DLIX_FTM_SET_MULTI_CHAN_MULTI_TUNE(DLIX_HANDLE handle, const uint32_t* pChannels, uint8_t iCount, uint8_t iDevice,
                                                 uint32_t iValue)
{
    Dlix_LogHighLevelCallFormatted(handle, LOG_C_HIGH_LEVEL_START, "DLIX_FTM_SET_MULTI_CHAN_MULTI_TUNE(");
    for (unsigned i = 0; pChannels != nullptr && i < iCount; ++i)
        Dlix_LogHighLevelCallFormatted(handle, LOG_C_HIGH_LEVEL_START, " %d", static_cast<int>(pChannels[i]));
    Dlix_LogHighLevelCallFormatted(handle, LOG_C_HIGH_LEVEL_START, " )");
    return Forward(handle, [&](DiagFtmCellular& ftm) { return ftm.SetMultiChanMultiTune(pChannels, iCount, iDevice, iValue); });
}

unsigned char DLIX_FTM_GET_MULTI_TUNE_LNA_OFFSET(DLIX_HANDLE handle, uint8_t iRfDevice, uint8_t iCarrier, uint16_t* piLnaOffset)
{
    Dlix_LogHighLevelCallFormatted(handle, LOG_C_HIGH_LEVEL_START, "DLIX_FTM_GET_MULTI_TUNE_LNA_OFFSET( iRfDevice = %d, iCarrier = %d )",
                                   iRfDevice, iCarrier);
    if (Forward(handle, [&](DiagFtmCellular& ftm) { return ftm.GetMultiTuneLnaOffset(iRfDevice, iCarrier, piLnaOffset); }) == 0)
        return 0;
    Dlix_LogHighLevelResult(handle, "DLIX_FTM_GET_MULTI_TUNE_LNA_OFFSET( piLnaOffset = %d )", piLnaOffset != nullptr ? *piLnaOffset : 0);
    return 1;
}

unsigned char DLIX_HDR_DIAG_DIP_SWITCH(DLIX_HANDLE handle, uint8_t iAction, uint8_t iDipSwitchBit, uint32_t* piDipSwitchMask)
{
    Dlix_LogHighLevelCallFormatted(handle, LOG_C_HIGH_LEVEL_START, "DLIX_HDR_DIAG_DIP_SWITCH( iAction = %d, iDipSwitchBit = %d )",
                                   iAction, iDipSwitchBit);
    uint32_t mask = 0;
    if (Forward(handle, [&](DiagFtmCellular& ftm) { return ftm.HdrDiagDipSwitch(iAction, iDipSwitchBit, &mask); }) == 0)
        return 0;
    if (piDipSwitchMask != nullptr)
        *piDipSwitchMask = mask;
    Dlix_LogHighLevelResult(handle, "DLIX_HDR_DIAG_DIP_SWITCH( piDipSwitchMask = 0x%X)", mask);
    return 1;
}
