// FTM entry points of the GSM and Rx gain-range calibration commands.
#include "phonelib/ftm/DlixFtmGsmApi.h"

#include "phonelib/ftm/DlixFtmFrame.h"

using dlix_ftm_frame::Forward;

unsigned char DLIX_FTM_SET_PA_PROFILE(DLIX_HANDLE handle, const uint16_t* piTable1, const uint16_t* piTable2, uint8_t iRampSize, uint8_t iPaLookupTableSize)
{
    Dlix_LogHighLevelCallFormatted(handle, LOG_C_HIGH_LEVEL_START, "DLIX_FTM_SET_PA_PROFILE( iRampSize = %d, iPaLookupTableSize = %d )", static_cast<int>(iRampSize), static_cast<int>(iPaLookupTableSize));
    return Forward(handle, [&](DiagFtmCellular& ftm) { return ftm.SetPaProfile(piTable1, piTable2, iRampSize, iPaLookupTableSize); });
}

unsigned char DLIX_FTM_SET_TRANSMIT_CONT(DLIX_HANDLE handle, uint8_t iSlotNum, uint16_t iDataSource, uint8_t iTSCindex, uint32_t iNumBursts, uint8_t bIsInfiniteDuration)
{
    Dlix_LogHighLevelCallFormatted(handle, LOG_C_HIGH_LEVEL_START, "DLIX_FTM_SET_TRANSMIT_CONT( iSlotNum = %d, iDataSource = %d, iTSCindex = %d, iNumBursts = %d, bIsInfiniteDuration = %d )", static_cast<int>(iSlotNum), static_cast<int>(iDataSource), static_cast<int>(iTSCindex), static_cast<int>(iNumBursts), static_cast<int>(bIsInfiniteDuration));
    return Forward(handle, [&](DiagFtmCellular& ftm) { return ftm.SetTransmitCont(iSlotNum, iDataSource, iTSCindex, iNumBursts, bIsInfiniteDuration); });
}

unsigned char DLIX_FTM_SET_TRANSMIT_BURST(DLIX_HANDLE handle, uint8_t iSlotNum, uint16_t iDataSource, uint8_t iTSCindex, uint32_t iNumBursts, uint8_t bIsInfiniteDuration)
{
    Dlix_LogHighLevelCallFormatted(handle, LOG_C_HIGH_LEVEL_START, "DLIX_FTM_SET_TRANSMIT_BURST( iSlotNum = %d, iDataSource = %d, iTSCindex = %d, iNumBursts = %d, bIsInfiniteDuration = %d )", static_cast<int>(iSlotNum), static_cast<int>(iDataSource), static_cast<int>(iTSCindex), static_cast<int>(iNumBursts), static_cast<int>(bIsInfiniteDuration));
    return Forward(handle, [&](DiagFtmCellular& ftm) { return ftm.SetTransmitBurst(iSlotNum, iDataSource, iTSCindex, iNumBursts, bIsInfiniteDuration); });
}

unsigned char DLIX_FTM_SET_RX_BURST(DLIX_HANDLE handle, uint8_t iSlotNum, uint16_t iRxFunction)
{
    Dlix_LogHighLevelCallFormatted(handle, LOG_C_HIGH_LEVEL_START, "DLIX_FTM_SET_RX_BURST( iSlotNum = %d, iRxFunction = %d )", static_cast<int>(iSlotNum), static_cast<int>(iRxFunction));
    return Forward(handle, [&](DiagFtmCellular& ftm) { return ftm.SetRxBurst(iSlotNum, iRxFunction); });
}

unsigned char DLIX_FTM_SET_RX_CONTINUOUS(DLIX_HANDLE handle, uint8_t iSlotNum, uint16_t iRxFunction)
{
    Dlix_LogHighLevelCallFormatted(handle, LOG_C_HIGH_LEVEL_START, "DLIX_FTM_SET_RX_CONTINUOUS( iSlotNum = %d, iRxFunction = %d )", static_cast<int>(iSlotNum), static_cast<int>(iRxFunction));
    return Forward(handle, [&](DiagFtmCellular& ftm) { return ftm.SetRxContinuous(iSlotNum, iRxFunction); });
}

unsigned char DLIX_FTM_SET_TX_POWER_LEVEL(DLIX_HANDLE handle, uint8_t iPowerLevelID)
{
    Dlix_LogHighLevelCallFormatted(handle, LOG_C_HIGH_LEVEL_START, "DLIX_FTM_SET_TX_POWER_LEVEL( iPowerLevelID = %d )", static_cast<int>(iPowerLevelID));
    return Forward(handle, [&](DiagFtmCellular& ftm) { return ftm.SetTxPowerLevel(iPowerLevelID); });
}

unsigned char DLIX_FTM_SET_PA_DAC_INPUT(DLIX_HANDLE handle, uint16_t iDACinput)
{
    Dlix_LogHighLevelCallFormatted(handle, LOG_C_HIGH_LEVEL_START, "DLIX_FTM_SET_PA_DAC_INPUT( iDACinput = %d )", static_cast<int>(iDACinput));
    return Forward(handle, [&](DiagFtmCellular& ftm) { return ftm.SetPaDacInput(iDACinput); });
}

unsigned char DLIX_FTM_SET_AMAM_TABLE_DC(DLIX_HANDLE handle, uint8_t iDcOffset)
{
    Dlix_LogHighLevelCallFormatted(handle, LOG_C_HIGH_LEVEL_START, "DLIX_FTM_SET_AMAM_TABLE_DC( iDcOffset = %d )", static_cast<int>(iDcOffset));
    return Forward(handle, [&](DiagFtmCellular& ftm) { return ftm.SetAmamTableDc(iDcOffset); });
}

unsigned char DLIX_FTM_SET_TX_FRAME_MATRIX(DLIX_HANDLE handle, uint8_t iSlotNum, uint8_t iTurnSlotOn, uint16_t iPwrLevel, uint8_t iModScheme)
{
    Dlix_LogHighLevelCallFormatted(handle, LOG_C_HIGH_LEVEL_START, "DLIX_FTM_SET_TX_FRAME_MATRIX( iSlotNum = %d, iTurnSlotOn = %d, iPwrLevel = %d, iModScheme = %d )", static_cast<int>(iSlotNum), static_cast<int>(iTurnSlotOn), static_cast<int>(iPwrLevel), static_cast<int>(iModScheme));
    return Forward(handle, [&](DiagFtmCellular& ftm) { return ftm.SetTxFrameMatrix(iSlotNum, iTurnSlotOn, iPwrLevel, iModScheme); });
}

unsigned char DLIX_FTM_DO_GSM_AUTOCAL(DLIX_HANDLE handle, uint16_t iPower, uint16_t iPA_DAC_Value, uint32_t iMax_Power, uint32_t iMin_Power, uint8_t iWriteNVFlag, const uint16_t* piRSB_Cor4)
{
    Dlix_LogHighLevelCallFormatted(handle, LOG_C_HIGH_LEVEL_START, "DLIX_FTM_DO_GSM_AUTOCAL( iPower = %d, iPA_DAC_Value = %d, iMax_Power = %d, iMin_Power = %d, iWriteNVFlag = %d )", static_cast<int>(iPower), static_cast<int>(iPA_DAC_Value), static_cast<int>(iMax_Power), static_cast<int>(iMin_Power), static_cast<int>(iWriteNVFlag));
    return Forward(handle, [&](DiagFtmCellular& ftm) { return ftm.DoGsmAutocal(iPower, iPA_DAC_Value, iMax_Power, iMin_Power, iWriteNVFlag, piRSB_Cor4); });
}

unsigned char DLIX_FTM_ENABLE_POLAR_REF_CAL(DLIX_HANDLE handle, uint8_t iEnable)
{
    Dlix_LogHighLevelCallFormatted(handle, LOG_C_HIGH_LEVEL_START, "DLIX_FTM_ENABLE_POLAR_REF_CAL( iEnable = %d )", static_cast<int>(iEnable));
    return Forward(handle, [&](DiagFtmCellular& ftm) { return ftm.EnablePolarRefCal(iEnable); });
}

unsigned char DLIX_FTM_SET_TWOTONE_FREQ_OFFSET(DLIX_HANDLE handle, uint16_t iFreqOffsetSecTone)
{
    Dlix_LogHighLevelCallFormatted(handle, LOG_C_HIGH_LEVEL_START, "DLIX_FTM_SET_TWOTONE_FREQ_OFFSET( iFreqOffsetSecTone = %d )", static_cast<int>(iFreqOffsetSecTone));
    return Forward(handle, [&](DiagFtmCellular& ftm) { return ftm.SetTwoToneFreqOffset(iFreqOffsetSecTone); });
}

unsigned char DLIX_FTM_SET_OPLL_BW(DLIX_HANDLE handle, uint8_t iBandwidth_Num)
{
    Dlix_LogHighLevelCallFormatted(handle, LOG_C_HIGH_LEVEL_START, "DLIX_FTM_SET_OPLL_BW( iBandwidth_Num = %d )", static_cast<int>(iBandwidth_Num));
    return Forward(handle, [&](DiagFtmCellular& ftm) { return ftm.SetOpllBw(iBandwidth_Num); });
}

unsigned char DLIX_FTM_BASEBAND_BW_CAL(DLIX_HANDLE handle, uint8_t iBandwidth_Num)
{
    Dlix_LogHighLevelCallFormatted(handle, LOG_C_HIGH_LEVEL_START, "DLIX_FTM_BASEBAND_BW_CAL( iBandwidth_Num = %d )", static_cast<int>(iBandwidth_Num));
    return Forward(handle, [&](DiagFtmCellular& ftm) { return ftm.BasebandBwCal(iBandwidth_Num); });
}

unsigned char DLIX_FTM_DA_CAL(DLIX_HANDLE handle, uint16_t iListSize, const uint16_t* aiSegLength, const uint8_t* aiRgi, const uint8_t* aiGsmMode, const uint8_t* aiPaRange)
{
    Dlix_LogHighLevelCallFormatted(handle, LOG_C_HIGH_LEVEL_START, "DLIX_FTM_DA_CAL( iListSize = %d )", static_cast<int>(iListSize));
    return Forward(handle, [&](DiagFtmCellular& ftm) { return ftm.DaCal(iListSize, aiSegLength, aiRgi, aiGsmMode, aiPaRange); });
}

unsigned char DLIX_FTM_GSM_V4_CAL(DLIX_HANDLE handle, const uint8_t* pPayload, uint16_t iSize)
{
    Dlix_LogHighLevelCallFormatted(handle, LOG_C_HIGH_LEVEL_START, "DLIX_FTM_GSM_V4_CAL( iSize = %d )", static_cast<int>(iSize));
    return Forward(handle, [&](DiagFtmCellular& ftm) { return ftm.GsmV4Cal(pPayload, iSize); });
}

unsigned char DLIX_FTM_GSM_V4_CAL_COMPRESSED(DLIX_HANDLE handle, const uint8_t* pPayload, uint16_t iSize)
{
    Dlix_LogHighLevelCallFormatted(handle, LOG_C_HIGH_LEVEL_START, "DLIX_FTM_GSM_V4_CAL_COMPRESSED( iSize = %d )", static_cast<int>(iSize));
    return Forward(handle, [&](DiagFtmCellular& ftm) { return ftm.GsmV4CalCompressed(pPayload, iSize); });
}

unsigned char DLIX_FTM_GSM_SET_PA_BIAS_NV(DLIX_HANDLE handle, const uint8_t* pData, uint16_t iSize, uint32_t* piStatus)
{
    Dlix_LogHighLevelCallFormatted(handle, LOG_C_HIGH_LEVEL_START, "DLIX_FTM_GSM_SET_PA_BIAS_NV( iSize = %d )", static_cast<int>(iSize));
    return Forward(handle, [&](DiagFtmCellular& ftm) { return ftm.GsmSetPaBiasNv(pData, iSize, piStatus); });
}

unsigned char DLIX_FTM_GSM_GET_NV_CONTAINER(DLIX_HANDLE handle, uint8_t* pDestination, uint16_t iCapacity, uint8_t iBand, uint8_t iValue, uint8_t iGSM_PrimPath, uint16_t* piOutput)
{
    Dlix_LogHighLevelCallFormatted(handle, LOG_C_HIGH_LEVEL_START, "DLIX_FTM_GSM_GET_NV_CONTAINER( iCapacity = %d, iBand = %d, iValue = %d, iGSM_PrimPath = %d )", static_cast<int>(iCapacity), static_cast<int>(iBand), static_cast<int>(iValue), static_cast<int>(iGSM_PrimPath));
    return Forward(handle, [&](DiagFtmCellular& ftm) { return ftm.GsmGetNvContainer(pDestination, iCapacity, iBand, iValue, iGSM_PrimPath, piOutput); });
}

unsigned char DLIX_FTM_GSM_SET_ALT_PATH(DLIX_HANDLE handle, uint8_t iChain, uint8_t iEnable, uint8_t iValue)
{
    Dlix_LogHighLevelCallFormatted(handle, LOG_C_HIGH_LEVEL_START, "DLIX_FTM_GSM_SET_ALT_PATH( iChain = %d, iEnable = %d, iValue = %d )", static_cast<int>(iChain), static_cast<int>(iEnable), static_cast<int>(iValue));
    return Forward(handle, [&](DiagFtmCellular& ftm) { return ftm.GsmSetAltPath(iChain, iEnable, iValue); });
}

unsigned char DLIX_FTM_GSM_FBRX_CAL(DLIX_HANDLE handle, uint8_t iChain, uint8_t b, uint8_t c, uint16_t d, uint8_t e, uint8_t f, uint8_t* po1, uint8_t* po2, uint8_t* po3, uint16_t* po4, uint8_t* po5, uint32_t* po6)
{
    Dlix_LogHighLevelCallFormatted(handle, LOG_C_HIGH_LEVEL_START, "DLIX_FTM_GSM_FBRX_CAL( iChain = %d, b = %d, c = %d, d = %d, e = %d, f = %d )", static_cast<int>(iChain), static_cast<int>(b), static_cast<int>(c), static_cast<int>(d), static_cast<int>(e), static_cast<int>(f));
    return Forward(handle, [&](DiagFtmCellular& ftm) { return ftm.GsmFbrxCal(iChain, b, c, d, e, f, po1, po2, po3, po4, po5, po6); });
}

unsigned char DLIX_FTM_GET_RSSI(DLIX_HANDLE handle, uint32_t* piRSSI)
{
    Dlix_LogHighLevelCall(handle, LOG_C_HIGH_LEVEL_START, "DLIX_FTM_GET_RSSI", 0);
    if (Forward(handle, [&](DiagFtmCellular& ftm) { return ftm.GetRssi(piRSSI); }) == 0)
        return 0;
    Dlix_LogHighLevelResult(handle, "DLIX_FTM_GET_RSSI( piRSSI = %d )", piRSSI != nullptr ? static_cast<int>(*piRSSI) : 0);
    return 1;
}

unsigned char DLIX_FTM_SET_PATH_DELAY(DLIX_HANDLE handle, int16_t* piDelay)
{
    Dlix_LogHighLevelCall(handle, LOG_C_HIGH_LEVEL_START, "DLIX_FTM_SET_PATH_DELAY", 0);
    if (Forward(handle, [&](DiagFtmCellular& ftm) { return ftm.SetPathDelay(piDelay); }) == 0)
        return 0;
    Dlix_LogHighLevelResult(handle, "DLIX_FTM_SET_PATH_DELAY( piDelay = %d )", piDelay != nullptr ? *piDelay : 0);
    return 1;
}

unsigned char DLIX_FTM_DO_CALPATH_RSB(DLIX_HANDLE handle, uint8_t iRSB_Subcmd_ID, uint8_t iDone_RSG, uint16_t* piRSB_A, uint16_t* piRSB_B)
{
    Dlix_LogHighLevelCall(handle, LOG_C_HIGH_LEVEL_START, "DLIX_FTM_DO_CALPATH_RSB", 0);
    if (Forward(handle, [&](DiagFtmCellular& ftm) { return ftm.DoCalpathRsb(iRSB_Subcmd_ID, iDone_RSG, piRSB_A, piRSB_B); }) == 0)
        return 0;
    Dlix_LogHighLevelResult(handle, "DLIX_FTM_DO_CALPATH_RSB( piRSB_A = %d, piRSB_B = %d )", piRSB_A != nullptr ? *piRSB_A : 0,
                            piRSB_B != nullptr ? *piRSB_B : 0);
    return 1;
}

// The three Rx gain-range members and the linearity member report 1 for any
// non-zero operation result.
unsigned char DLIX_FTM_RX_GAIN_RANGE_CAL(DLIX_HANDLE handle, uint8_t iRxRangeBitMask, uint8_t iNumAverages, uint8_t bToggleRx,
                                         int32_t* piRSSI8)
{
    Dlix_LogHighLevelCallFormatted(handle, LOG_C_HIGH_LEVEL_START, "DLIX_FTM_RX_GAIN_RANGE_CAL( iRxRangeBitMask = %d, iNumAverages = %d, bToggleRx = %d )",
                                   iRxRangeBitMask, iNumAverages, bToggleRx);
    return Forward(handle, [&](DiagFtmCellular& ftm) { return ftm.RxGainRangeCal(iRxRangeBitMask, iNumAverages, bToggleRx, piRSSI8); });
}

unsigned char DLIX_FTM_RX_GAIN_RANGE_CAL_V2(DLIX_HANDLE handle, uint8_t iRxRangeBitMask, uint8_t iNumAverages, uint8_t bToggleRx,
                                            uint8_t benDCCal, int32_t* piRSSI8, int32_t* piDCI8, int32_t* piDCQ8)
{
    Dlix_LogHighLevelCallFormatted(handle, LOG_C_HIGH_LEVEL_START,
                                   "DLIX_FTM_RX_GAIN_RANGE_CAL_V2( iRxRangeBitMask = %d, iNumAverages = %d, bToggleRx = %d, benDCCal = %d )",
                                   iRxRangeBitMask, iNumAverages, bToggleRx, benDCCal);
    return Forward(handle, [&](DiagFtmCellular& ftm) {
        return ftm.RxGainRangeCalV2(iRxRangeBitMask, iNumAverages, bToggleRx, benDCCal != 0, piRSSI8, piDCI8, piDCQ8);
    });
}

unsigned char DLIX_FTM_RX_GAIN_RANGE_CAL_PRX_DRX(DLIX_HANDLE handle, uint8_t iRxRangeBitMask, uint8_t iNumAverages, uint8_t bToggleRx,
                                                 int32_t* piPRx8, int32_t* piDRx8)
{
    Dlix_LogHighLevelCallFormatted(handle, LOG_C_HIGH_LEVEL_START,
                                   "DLIX_FTM_RX_GAIN_RANGE_CAL_PRX_DRX( iRxRangeBitMask = %d, iNumAverages = %d, bToggleRx = %d )",
                                   iRxRangeBitMask, iNumAverages, bToggleRx);
    return Forward(handle,
                   [&](DiagFtmCellular& ftm) { return ftm.RxGainRangeCalPrxDrx(iRxRangeBitMask, iNumAverages, bToggleRx, piPRx8, piDRx8); });
}

unsigned char DLIX_FTM_RX_SET_LINEARITY(DLIX_HANDLE handle, uint8_t iLinearity, uint16_t iChannel)
{
    Dlix_LogHighLevelCallFormatted(handle, LOG_C_HIGH_LEVEL_START, "DLIX_FTM_RX_SET_LINEARITY( iLinearity = %d, iChannel = %d )", iLinearity,
                                   iChannel);
    return Forward(handle, [&](DiagFtmCellular& ftm) { return ftm.RxSetLinearity(iLinearity, iChannel); });
}

// The Kv members return 1 once the handle resolves; their outputs carry the outcome.
unsigned char DLIX_FTM_GSM_DO_TX_KV_CAL(DLIX_HANDLE handle, uint16_t loChan, uint16_t hiChan, uint16_t* piKvLo, uint16_t* piKvHi)
{
    Dlix_LogHighLevelCallFormatted(handle, LOG_C_HIGH_LEVEL_START, "DLIX_FTM_GSM_DO_TX_KV_CAL( loChan = %d, hiChan = %d )", loChan, hiChan);
    DiagFtmCellular* ftm = Dlix_ResourceManager::GetDiagFtmCellular(handle);
    if (ftm == nullptr)
        return 0;
    if (ftm->GsmDoTxKvCal(loChan, hiChan, piKvLo, piKvHi))
        Dlix_LogHighLevelResult(handle, "FTM_GSM_DO_TX_KV_CAL( loChan = %d,hiChan = %d )", loChan, hiChan);
    return 1;
}

unsigned char DLIX_FTM_GSM_DO_TX_KV_CAL_V2(DLIX_HANDLE handle, uint16_t iNumBands, uint16_t iNumTxCycles, uint16_t iNumMeas,
                                           const uint16_t* piChannels, uint16_t* piPairs)
{
    Dlix_LogHighLevelCallFormatted(handle, LOG_C_HIGH_LEVEL_START,
                                   "DLIX_FTM_GSM_DO_TX_KV_CAL_V2( iNumBands = %d, iNumTxCycles = %d, iNumMeas = %d )", iNumBands,
                                   iNumTxCycles, iNumMeas);
    DiagFtmCellular* ftm = Dlix_ResourceManager::GetDiagFtmCellular(handle);
    if (ftm == nullptr)
        return 0;
    if (ftm->GsmDoTxKvCalV2(iNumBands, iNumTxCycles, iNumMeas, piChannels, piPairs))
        Dlix_LogHighLevelResult(handle, "FTM_GSM_DO_TX_KV_CAL_V2( iNumBands = %d, iNumTxCycles = %d,iNumMeas = %d )", iNumBands, iNumTxCycles,
                                iNumMeas);
    return 1;
}
