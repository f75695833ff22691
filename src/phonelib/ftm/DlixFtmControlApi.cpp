// FTM entry points of the per-mode control and query commands.
#include "phonelib/ftm/DlixFtmControlApi.h"

#include "phonelib/ftm/DlixFtmFrame.h"

using dlix_ftm_frame::Forward;

unsigned char DLIX_FTM_SET_SMPS_PA_BIAS_OVERRIDE(DLIX_HANDLE handle, uint8_t iOnOff)
{
    Dlix_LogHighLevelCallFormatted(handle, LOG_C_HIGH_LEVEL_START, "DLIX_FTM_SET_SMPS_PA_BIAS_OVERRIDE( iOnOff = %d )", iOnOff);
    return Forward(handle, [&](DiagFtmCellular& ftm) { return ftm.SetSmpsPaBiasOverride(iOnOff); });
}

unsigned char DLIX_FTM_SET_SMPS_PA_BIAS_VAL(DLIX_HANDLE handle, uint16_t iBiasValue)
{
    Dlix_LogHighLevelCallFormatted(handle, LOG_C_HIGH_LEVEL_START, "DLIX_FTM_SET_SMPS_PA_BIAS_VAL( iBiasValue = %d )", iBiasValue);
    return Forward(handle, [&](DiagFtmCellular& ftm) { return ftm.SetSmpsPaBiasVal(iBiasValue); });
}

unsigned char DLIX_FTM_SET_LNA_RANGE(DLIX_HANDLE handle, uint8_t iLNArange)
{
    Dlix_LogHighLevelCallFormatted(handle, LOG_C_HIGH_LEVEL_START, "DLIX_FTM_SET_LNA_RANGE( iLNArange = %d )", iLNArange);
    return Forward(handle, [&](DiagFtmCellular& ftm) { return ftm.SetLnaRange(iLNArange); });
}

unsigned char DLIX_FTM_SET_CHAN(DLIX_HANDLE handle, uint32_t iChannel)
{
    Dlix_LogHighLevelCallFormatted(handle, LOG_C_HIGH_LEVEL_START, "DLIX_FTM_SET_CHAN( iChannel = %u )", iChannel);
    return Forward(handle, [&](DiagFtmCellular& ftm) { return ftm.SetChan(iChannel); });
}

unsigned char DLIX_FTM_SET_MULTI_CHAN(DLIX_HANDLE handle, uint16_t iChannel0, uint16_t iChannel1)
{
    Dlix_LogHighLevelCallFormatted(handle, LOG_C_HIGH_LEVEL_START, "DLIX_FTM_SET_MULTI_CHAN( iChannel0 = %d, iChannel1 = %d )", iChannel0, iChannel1);
    return Forward(handle, [&](DiagFtmCellular& ftm) { return ftm.SetMultiChan(iChannel0, iChannel1); });
}

unsigned char DLIX_FTM_SET_MULTI_CHAN_ENH(DLIX_HANDLE handle, const uint32_t* piChannels, uint8_t iCount)
{
    Dlix_LogHighLevelCallFormatted(handle, LOG_C_HIGH_LEVEL_START, "DLIX_FTM_SET_MULTI_CHAN_ENH( iCount = %d )", iCount);
    return Forward(handle, [&](DiagFtmCellular& ftm) { return ftm.SetMultiChanEnh(piChannels, iCount); });
}

unsigned char DLIX_FTM_GET_ADC_VAL(DLIX_HANDLE handle, uint16_t iADCtype, uint16_t* piADCvalue)
{
    Dlix_LogHighLevelCallFormatted(handle, LOG_C_HIGH_LEVEL_START, "DLIX_FTM_GET_ADC_VAL( iADCtype = %d )", iADCtype);
    if (Forward(handle, [&](DiagFtmCellular& ftm) { return ftm.GetAdcVal(iADCtype, piADCvalue); }) == 0)
        return 0;
    Dlix_LogHighLevelResult(handle, "DLIX_FTM_GET_ADC_VAL( piADCvalue = %d )", piADCvalue != nullptr ? *piADCvalue : 0);
    return 1;
}

unsigned char DLIX_FTM_GET_RX_AGC(DLIX_HANDLE handle, uint16_t* piRX_AGC)
{
    Dlix_LogHighLevelCall(handle, LOG_C_HIGH_LEVEL_START, "DLIX_FTM_GET_RX_AGC", 0);
    if (Forward(handle, [&](DiagFtmCellular& ftm) { return ftm.GetRxAgc(piRX_AGC); }) == 0)
        return 0;
    Dlix_LogHighLevelResult(handle, "DLIX_FTM_GET_RX_AGC( piRX_AGC = 0x%X )", piRX_AGC != nullptr ? *piRX_AGC : 0);
    return 1;
}

unsigned char DLIX_FTM_CDMA_CW_WAVEFORM(DLIX_HANDLE handle, uint8_t bSelectCW)
{
    Dlix_LogHighLevelCallFormatted(handle, LOG_C_HIGH_LEVEL_START, "DLIX_FTM_CDMA_CW_WAVEFORM( bSelectCW = %d )", bSelectCW);
    return Forward(handle, [&](DiagFtmCellular& ftm) { return ftm.CdmaCwWaveform(bSelectCW); });
}

unsigned char DLIX_FTM_SET_LNA_OFFSET(DLIX_HANDLE handle, uint16_t iLNAindex, uint16_t iLNAoffset)
{
    Dlix_LogHighLevelCallFormatted(handle, LOG_C_HIGH_LEVEL_START, "DLIX_FTM_SET_LNA_OFFSET( iLNAindex = %d, iLNAoffset = %d )", iLNAindex, iLNAoffset);
    return Forward(handle, [&](DiagFtmCellular& ftm) { return ftm.SetLnaOffset(iLNAindex, iLNAoffset); });
}

unsigned char DLIX_FTM_SET_PA_RANGE(DLIX_HANDLE handle, uint16_t iPArange)
{
    Dlix_LogHighLevelCallFormatted(handle, LOG_C_HIGH_LEVEL_START, "DLIX_FTM_SET_PA_RANGE( iPArange = %d )", iPArange);
    return Forward(handle, [&](DiagFtmCellular& ftm) { return ftm.SetPaRange(iPArange); });
}

unsigned char DLIX_FTM_GET_CDMA_IM2(DLIX_HANDLE handle, uint8_t* piI, uint8_t* piQ, uint8_t* piTransConductance)
{
    Dlix_LogHighLevelCall(handle, LOG_C_HIGH_LEVEL_START, "DLIX_FTM_GET_CDMA_IM2", 0);
    if (Forward(handle, [&](DiagFtmCellular& ftm) { return ftm.GetCdmaIm2(piI, piQ, piTransConductance); }) == 0)
        return 0;
    Dlix_LogHighLevelResult(handle, "DLIX_FTM_GET_CDMA_IM2( piI = %d, piQ = %d, piTransConductance = %d )", piI != nullptr ? *piI : 0, piQ != nullptr ? *piQ : 0, piTransConductance != nullptr ? *piTransConductance : 0);
    return 1;
}

unsigned char DLIX_FTM_SET_DVGA_OFFSET(DLIX_HANDLE handle, uint16_t iDVGAoffset)
{
    Dlix_LogHighLevelCallFormatted(handle, LOG_C_HIGH_LEVEL_START, "DLIX_FTM_SET_DVGA_OFFSET( iDVGAoffset = %d )", iDVGAoffset);
    return Forward(handle, [&](DiagFtmCellular& ftm) { return ftm.SetDvgaOffset(iDVGAoffset); });
}

unsigned char DLIX_FTM_TX_SWEEP_CAL(DLIX_HANDLE handle, uint8_t bOnOff)
{
    Dlix_LogHighLevelCallFormatted(handle, LOG_C_HIGH_LEVEL_START, "DLIX_FTM_TX_SWEEP_CAL( bOnOff = %d )", bOnOff);
    return Forward(handle, [&](DiagFtmCellular& ftm) { return ftm.TxSweepCal(bOnOff); });
}

unsigned char DLIX_FTM_GET_DVGA_OFFSET(DLIX_HANDLE handle, uint16_t iExpectedRX_AGC, uint16_t* piDVGAoffset)
{
    Dlix_LogHighLevelCallFormatted(handle, LOG_C_HIGH_LEVEL_START, "DLIX_FTM_GET_DVGA_OFFSET( iExpectedRX_AGC = %d )", iExpectedRX_AGC);
    if (Forward(handle, [&](DiagFtmCellular& ftm) { return ftm.GetDvgaOffset(iExpectedRX_AGC, piDVGAoffset); }) == 0)
        return 0;
    Dlix_LogHighLevelResult(handle, "DLIX_FTM_GET_DVGA_OFFSET( piDVGAoffset = %d )", piDVGAoffset != nullptr ? static_cast<int16_t>(*piDVGAoffset) : 0);
    return 1;
}

unsigned char DLIX_FTM_GET_LNA_OFFSET(DLIX_HANDLE handle, uint16_t iLNAindex, uint16_t iExpectedRX_AGC, uint16_t* piLNAoffset)
{
    Dlix_LogHighLevelCallFormatted(handle, LOG_C_HIGH_LEVEL_START, "DLIX_FTM_GET_LNA_OFFSET( iLNAindex = %d, iExpectedRX_AGC = %d )", iLNAindex, iExpectedRX_AGC);
    if (Forward(handle, [&](DiagFtmCellular& ftm) { return ftm.GetLnaOffset(iLNAindex, iExpectedRX_AGC, piLNAoffset); }) == 0)
        return 0;
    Dlix_LogHighLevelResult(handle, "DLIX_FTM_GET_LNA_OFFSET( piLNAoffset = %d )", piLNAoffset != nullptr ? static_cast<int16_t>(*piLNAoffset) : 0);
    return 1;
}

unsigned char DLIX_FTM_GET_HDET_FROM_TX_SWEEP_CAL(DLIX_HANDLE handle, uint16_t iIndex, uint16_t* piHDETvalue)
{
    Dlix_LogHighLevelCallFormatted(handle, LOG_C_HIGH_LEVEL_START, "DLIX_FTM_GET_HDET_FROM_TX_SWEEP_CAL( iIndex = %d )", iIndex);
    if (Forward(handle, [&](DiagFtmCellular& ftm) { return ftm.GetHdetFromTxSweepCal(iIndex, piHDETvalue); }) == 0)
        return 0;
    Dlix_LogHighLevelResult(handle, "DLIX_FTM_GET_HDET_FROM_TX_SWEEP_CAL( piHDETvalue = %d )", piHDETvalue != nullptr ? *piHDETvalue : 0);
    return 1;
}

unsigned char DLIX_FTM_GET_ALL_HDET_FROM_TX_SWEEP_CAL(DLIX_HANDLE handle, uint8_t* pHDETbuffer32)
{
    Dlix_LogHighLevelCall(handle, LOG_C_HIGH_LEVEL_START, "DLIX_FTM_GET_ALL_HDET_FROM_TX_SWEEP_CAL", 0);
    return Forward(handle, [&](DiagFtmCellular& ftm) { return ftm.GetAllHdet(127, pHDETbuffer32, 32); });
}

unsigned char DLIX_FTM_LTE_GET_ALL_HDET_FROM_TX_SWEEP_CAL(DLIX_HANDLE handle, uint8_t* pHDETbuffer64)
{
    Dlix_LogHighLevelCall(handle, LOG_C_HIGH_LEVEL_START, "DLIX_FTM_LTE_GET_ALL_HDET_FROM_TX_SWEEP_CAL", 0);
    return Forward(handle, [&](DiagFtmCellular& ftm) { return ftm.GetAllHdet(127, pHDETbuffer64, 64); });
}

unsigned char DLIX_FTM_GET_ALL_HDET_FROM_TX_SWEEP_CAL_V2(DLIX_HANDLE handle, uint8_t* pHDETbuffer64)
{
    Dlix_LogHighLevelCall(handle, LOG_C_HIGH_LEVEL_START, "DLIX_FTM_GET_ALL_HDET_FROM_TX_SWEEP_CAL_V2", 0);
    return Forward(handle, [&](DiagFtmCellular& ftm) { return ftm.GetAllHdet(144, pHDETbuffer64, 64); });
}

unsigned char DLIX_FTM_ENABLE_LPM_HDET(DLIX_HANDLE handle, uint8_t ienableHdetLPM)
{
    Dlix_LogHighLevelCallFormatted(handle, LOG_C_HIGH_LEVEL_START, "DLIX_FTM_ENABLE_LPM_HDET( ienableHdetLPM = %d )", ienableHdetLPM);
    return Forward(handle, [&](DiagFtmCellular& ftm) { return ftm.EnableLpmHdet(ienableHdetLPM); });
}

unsigned char DLIX_FTM_GET_LPM_HDET_FROM_TX_SWEEP_CAL(DLIX_HANDLE handle, uint16_t iIndex, uint16_t* piHDETvalue)
{
    Dlix_LogHighLevelCallFormatted(handle, LOG_C_HIGH_LEVEL_START, "DLIX_FTM_GET_LPM_HDET_FROM_TX_SWEEP_CAL( iIndex = %d )", iIndex);
    if (Forward(handle, [&](DiagFtmCellular& ftm) { return ftm.GetLpmHdetFromTxSweepCal(iIndex, piHDETvalue); }) == 0)
        return 0;
    Dlix_LogHighLevelResult(handle, "DLIX_FTM_GET_LPM_HDET_FROM_TX_SWEEP_CAL( piHDETvalue = %d )", piHDETvalue != nullptr ? *piHDETvalue : 0);
    return 1;
}

unsigned char DLIX_FTM_GET_ALL_LPM_HDET_FROM_TX_SWEEP_CAL(DLIX_HANDLE handle, uint8_t* pHDETbuffer64)
{
    Dlix_LogHighLevelCall(handle, LOG_C_HIGH_LEVEL_START, "DLIX_FTM_GET_ALL_LPM_HDET_FROM_TX_SWEEP_CAL", 0);
    return Forward(handle, [&](DiagFtmCellular& ftm) { return ftm.GetAllHdet(163, pHDETbuffer64, 64); });
}

unsigned char DLIX_FTM_SWITCH_TX_ANT(DLIX_HANDLE handle, uint8_t tx_antenna)
{
    Dlix_LogHighLevelCallFormatted(handle, LOG_C_HIGH_LEVEL_START, "DLIX_FTM_SWITCH_TX_ANT( tx_antenna = %d )", tx_antenna);
    return Forward(handle, [&](DiagFtmCellular& ftm) { return ftm.SwitchTxAnt(tx_antenna); });
}

unsigned char DLIX_FTM_SET_RF_POWER_MODE(DLIX_HANDLE handle, uint8_t iMode)
{
    Dlix_LogHighLevelCallFormatted(handle, LOG_C_HIGH_LEVEL_START, "DLIX_FTM_SET_RF_POWER_MODE( iMode = %d )", iMode);
    return Forward(handle, [&](DiagFtmCellular& ftm) { return ftm.SetRfPowerMode(iMode); });
}

unsigned char DLIX_FTM_CONFIGURE_TX_SWEEP_CAL(DLIX_HANDLE handle, uint16_t iTimeInterval, uint16_t iNumofHDETReadingsPerStep)
{
    Dlix_LogHighLevelCallFormatted(handle, LOG_C_HIGH_LEVEL_START, "DLIX_FTM_CONFIGURE_TX_SWEEP_CAL( iTimeInterval = %d, iNumofHDETReadingsPerStep = %d )", iTimeInterval, iNumofHDETReadingsPerStep);
    return Forward(handle, [&](DiagFtmCellular& ftm) { return ftm.ConfigureTxSweepCal(iTimeInterval, iNumofHDETReadingsPerStep); });
}

unsigned char DLIX_FTM_LTE_CONFIGURE_TX_SWEEP_CAL(DLIX_HANDLE handle, uint16_t iFirst, uint16_t iTimeInterval, uint8_t iGainIndexStepSize, uint8_t iNumofHDETReadingsPerStep)
{
    Dlix_LogHighLevelCallFormatted(handle, LOG_C_HIGH_LEVEL_START, "DLIX_FTM_LTE_CONFIGURE_TX_SWEEP_CAL( iTimeInterval = %d, iGainIndexStepSize = %d, iNumofHDETReadingsPerStep = %d )", iTimeInterval, iGainIndexStepSize, iNumofHDETReadingsPerStep);
    return Forward(handle, [&](DiagFtmCellular& ftm) { return ftm.LteConfigureTxSweepCal(iFirst, iTimeInterval, iGainIndexStepSize, iNumofHDETReadingsPerStep); });
}

unsigned char DLIX_FTM_SET_TX_SWEEP_STEP_SIZE(DLIX_HANDLE handle, uint8_t iStepSize)
{
    Dlix_LogHighLevelCallFormatted(handle, LOG_C_HIGH_LEVEL_START, "DLIX_FTM_SET_TX_SWEEP_STEP_SIZE( iStepSize = %d )", iStepSize);
    return Forward(handle, [&](DiagFtmCellular& ftm) { return ftm.SetTxSweepStepSize(iStepSize); });
}

unsigned char DLIX_FTM_SET_TX_POWER_DBM(DLIX_HANDLE handle, uint8_t iEnable, int16_t iPowerLevel, uint16_t* piFTM_Error_Code)
{
    Dlix_LogHighLevelCallFormatted(handle, LOG_C_HIGH_LEVEL_START, "DLIX_FTM_SET_TX_POWER_DBM( iEnable = %d, iPowerLevel = %d )", iEnable, iPowerLevel);
    if (Forward(handle, [&](DiagFtmCellular& ftm) { return ftm.SetTxPowerDbm(iEnable, iPowerLevel, piFTM_Error_Code); }) == 0)
        return 0;
    Dlix_LogHighLevelResult(handle, "DLIX_FTM_SET_TX_POWER_DBM()");
    return 1;
}

unsigned char DLIX_FTM_SET_PA_STATE(DLIX_HANDLE handle, uint8_t iPA_State, uint16_t* piFTM_Error_Code)
{
    Dlix_LogHighLevelCallFormatted(handle, LOG_C_HIGH_LEVEL_START, "DLIX_FTM_SET_PA_STATE( iPA_State = %d )", iPA_State);
    if (Forward(handle, [&](DiagFtmCellular& ftm) { return ftm.SetPaState(iPA_State, piFTM_Error_Code); }) == 0)
        return 0;
    Dlix_LogHighLevelResult(handle, "DLIX_FTM_SET_PA_STATE()");
    return 1;
}

unsigned char DLIX_FTM_GET_RX_LEVEL_DBM(DLIX_HANDLE handle, int16_t* piRX_AGC, int16_t* piRX_Power_dBm, uint16_t* piFTM_Error_Code)
{
    Dlix_LogHighLevelCall(handle, LOG_C_HIGH_LEVEL_START, "DLIX_FTM_GET_RX_LEVEL_DBM", 0);
    if (Forward(handle, [&](DiagFtmCellular& ftm) { return ftm.GetRxLevelDbm(piRX_AGC, piRX_Power_dBm, piFTM_Error_Code); }) == 0)
        return 0;
    Dlix_LogHighLevelResult(handle, "DLIX_FTM_GET_RX_LEVEL_DBM(iRX_AGC = %d : iRX_Power_dBm/10 = %d)", piRX_AGC != nullptr ? *piRX_AGC : 0, piRX_Power_dBm != nullptr ? *piRX_Power_dBm / 10 : 0);
    return 1;
}

unsigned char DLIX_FTM_LTE_SET_LNA_STATE_DBM(DLIX_HANDLE handle, int16_t iExpected_RX_Power_dBm, uint32_t* piLNAState, uint16_t* piFTM_Error_Code)
{
    Dlix_LogHighLevelCallFormatted(handle, LOG_C_HIGH_LEVEL_START, "DLIX_FTM_LTE_SET_LNA_STATE_DBM( iExpected_RX_Power_dBm = %d )", iExpected_RX_Power_dBm);
    if (Forward(handle, [&](DiagFtmCellular& ftm) { return ftm.LteSetLnaStateDbm(iExpected_RX_Power_dBm, piLNAState, piFTM_Error_Code); }) == 0)
        return 0;
    Dlix_LogHighLevelResult(handle, "DLIX_FTM_LTE_SET_LNA_STATE_DBM( piLNAState = %u )", piLNAState != nullptr ? *piLNAState : 0u);
    return 1;
}

unsigned char DLIX_FTM_DO_IQMISMATCH_CAL(DLIX_HANDLE handle, uint16_t* piFTM_Error_Code, uint16_t* piA, uint16_t* piB)
{
    Dlix_LogHighLevelCall(handle, LOG_C_HIGH_LEVEL_START, "DLIX_FTM_DO_IQMISMATCH_CAL", 0);
    return Forward(handle, [&](DiagFtmCellular& ftm) { return ftm.DoIqMismatchCal(piFTM_Error_Code, piA, piB); });
}

unsigned char DLIX_FTM_SET_FREQ_SENSE_GAIN(DLIX_HANDLE handle, uint8_t iModulationIndex)
{
    Dlix_LogHighLevelCallFormatted(handle, LOG_C_HIGH_LEVEL_START, "DLIX_FTM_SET_FREQ_SENSE_GAIN( iModulationIndex = %d )", iModulationIndex);
    return Forward(handle, [&](DiagFtmCellular& ftm) { return ftm.SetFreqSenseGain(iModulationIndex); });
}

unsigned char DLIX_FTM_GET_FM_IQ(DLIX_HANDLE handle, uint32_t* piFmIQValue)
{
    Dlix_LogHighLevelCall(handle, LOG_C_HIGH_LEVEL_START, "DLIX_FTM_GET_FM_IQ", 0);
    if (Forward(handle, [&](DiagFtmCellular& ftm) { return ftm.GetFmIq(piFmIQValue); }) == 0)
        return 0;
    Dlix_LogHighLevelResult(handle, "DLIX_FTM_GET_FM_IQ( piFmIQValue = %d )", piFmIQValue != nullptr ? static_cast<int>(*piFmIQValue) : 0);
    return 1;
}

unsigned char DLIX_FTM_SET_SECONDARY_CHAIN(DLIX_HANDLE handle, uint16_t iMode)
{
    Dlix_LogHighLevelCallFormatted(handle, LOG_C_HIGH_LEVEL_START, "DLIX_FTM_SET_SECONDARY_CHAIN( iMode = %d )", iMode);
    return Forward(handle, [&](DiagFtmCellular& ftm) { return ftm.SetSecondaryChain(iMode); });
}

unsigned char DLIX_FTM_SECOND_CHAIN_TEST_CALL(DLIX_HANDLE handle, uint8_t iMode)
{
    Dlix_LogHighLevelCallFormatted(handle, LOG_C_HIGH_LEVEL_START, "DLIX_FTM_SECOND_CHAIN_TEST_CALL( iMode = %d )", iMode);
    return Forward(handle, [&](DiagFtmCellular& ftm) { return ftm.SecondChainTestCall(iMode); });
}

unsigned char DLIX_FTM_SET_TX_WAVEFORM(DLIX_HANDLE handle, uint8_t iWaveformType, uint8_t iWaveformAttrib)
{
    Dlix_LogHighLevelCallFormatted(handle, LOG_C_HIGH_LEVEL_START, "DLIX_FTM_SET_TX_WAVEFORM( iWaveformType = %d, iWaveformAttrib = %d )", iWaveformType, iWaveformAttrib);
    return Forward(handle, [&](DiagFtmCellular& ftm) { return ftm.SetTxWaveform(iWaveformType, iWaveformAttrib); });
}

unsigned char DLIX_FTM_IQ_CAPTURE_GET_CONFIG(DLIX_HANDLE handle, uint16_t iRxPath, uint16_t* piFTM_Error_Code, uint16_t* piMaxSampleSize, uint16_t* piSampleDataFormat, uint32_t* piSamplingFrequency, uint32_t* piMaxDiagSampleSize)
{
    Dlix_LogHighLevelCallFormatted(handle, LOG_C_HIGH_LEVEL_START, "DLIX_FTM_IQ_CAPTURE_GET_CONFIG( iRxPath = %d )", iRxPath);
    if (Forward(handle, [&](DiagFtmCellular& ftm) { return ftm.IqCaptureGetConfig(iRxPath, piFTM_Error_Code, piMaxSampleSize, piSampleDataFormat, piSamplingFrequency, piMaxDiagSampleSize); }) == 0)
        return 0;
    Dlix_LogHighLevelResult(handle, "DLIX_FTM_IQ_CAPTURE_GET_CONFIG( piMaxSampleSize = %d )", piMaxSampleSize != nullptr ? *piMaxSampleSize : 0);
    return 1;
}

unsigned char DLIX_FTM_IQ_CAPTURE_ANALYZE_SAMPLES(DLIX_HANDLE handle, uint16_t iRxChain, uint32_t iAnalysisID, uint8_t iAverages, uint32_t iSize, uint32_t iValue, uint16_t* piFTM_Error_Code, uint32_t* piResult1, uint32_t* piResult2, uint32_t* piResult3)
{
    Dlix_LogHighLevelCallFormatted(handle, LOG_C_HIGH_LEVEL_START, "DLIX_FTM_IQ_CAPTURE_ANALYZE_SAMPLES( iRxChain = %d, iAnalysisID = 0x%08X )", iRxChain, iAnalysisID);
    if (Forward(handle, [&](DiagFtmCellular& ftm) { return ftm.IqCaptureAnalyzeSamples(iRxChain, iAnalysisID, iAverages, iSize, iValue, piFTM_Error_Code, piResult1, piResult2, piResult3); }) == 0)
        return 0;
    Dlix_LogHighLevelResult(handle, "DLIX_FTM_IQ_CAPTURE_ANALYZE_SAMPLES( piFTM_Error_Code = %d )", piFTM_Error_Code != nullptr ? *piFTM_Error_Code : 0);
    return 1;
}

unsigned char DLIX_FTM_RF_MEAS_TX_PARAMS(DLIX_HANDLE handle, uint16_t iNumAverages, uint32_t iCaptureOffset, uint32_t iTxMeasurementConfig, uint16_t* piFTM_Error_Code, uint16_t* piPayloadSize, uint8_t* pBuffer, uint16_t iBufferSize)
{
    Dlix_LogHighLevelCallFormatted(handle, LOG_C_HIGH_LEVEL_START, "DLIX_FTM_RF_MEAS_TX_PARAMS( iNumAverages = %d, iCaptureOffset = %u, iTxMeasurementConfig = %u )", iNumAverages, iCaptureOffset, iTxMeasurementConfig);
    if (Forward(handle, [&](DiagFtmCellular& ftm) { return ftm.RfMeasTxParams(iNumAverages, iCaptureOffset, iTxMeasurementConfig, piFTM_Error_Code, piPayloadSize, pBuffer, iBufferSize); }) == 0)
        return 0;
    Dlix_LogHighLevelResult(handle, "DLIX_FTM_RF_MEAS_TX_PARAMS( piPayloadSize = %d )", piPayloadSize != nullptr ? *piPayloadSize : 0);
    return 1;
}

unsigned char DLIX_FTM_RF_SET_SELFTEST_MODE(DLIX_HANDLE handle, uint8_t iEnableFlag)
{
    Dlix_LogHighLevelCallFormatted(handle, LOG_C_HIGH_LEVEL_START, "DLIX_FTM_RF_SET_SELFTEST_MODE( iEnableFlag = %d )", iEnableFlag);
    return Forward(handle, [&](DiagFtmCellular& ftm) { return ftm.RfSetSelftestMode(iEnableFlag); });
}

unsigned char DLIX_FTM_FBRX_SINGLE_TRIGGER_V2(DLIX_HANDLE handle, const uint8_t* pParams, uint8_t* pResult)
{
    Dlix_LogHighLevelCall(handle, LOG_C_HIGH_LEVEL_START, "DLIX_FTM_FBRX_SINGLE_TRIGGER_V2", 0);
    return Forward(handle, [&](DiagFtmCellular& ftm) { return ftm.FbrxSingleTriggerV2(pParams, pResult); });
}

unsigned char DLIX_FTM_FBRX_DEBUG_GET_SAMPLE_CAPTURES(DLIX_HANDLE handle, uint8_t* pCapture, uint32_t iCapacity)
{
    Dlix_LogHighLevelCall(handle, LOG_C_HIGH_LEVEL_START, "DLIX_FTM_FBRX_DEBUG_GET_SAMPLE_CAPTURES", 0);
    return Forward(handle, [&](DiagFtmCellular& ftm) { return ftm.FbrxDebugGetSampleCaptures(pCapture, iCapacity); });
}

unsigned char DLIX_FTM_DO_FBRX_RSB_CAL(DLIX_HANDLE handle, const uint8_t* pParams, uint8_t* piStatus)
{
    Dlix_LogHighLevelCall(handle, LOG_C_HIGH_LEVEL_START, "DLIX_FTM_DO_FBRX_RSB_CAL", 0);
    return Forward(handle, [&](DiagFtmCellular& ftm) { return ftm.DoFbrxRsbCal(pParams, piStatus); });
}

unsigned char DLIX_FTM_SET_DEVICE_PATH(DLIX_HANDLE handle, uint8_t a, uint8_t b, uint8_t c, uint8_t d, uint8_t* piStatus)
{
    Dlix_LogHighLevelCallFormatted(handle, LOG_C_HIGH_LEVEL_START, "DLIX_FTM_SET_DEVICE_PATH( a = %d, b = %d, c = %d, d = %d )", a, b, c, d);
    return Forward(handle, [&](DiagFtmCellular& ftm) { return ftm.SetDevicePath(a, b, c, d, piStatus); });
}

unsigned char DLIX_FTM_TDSCDMA_SWITCH_TX_WAVEFORM(DLIX_HANDLE handle, uint8_t iWaveform)
{
    Dlix_LogHighLevelCallFormatted(handle, LOG_C_HIGH_LEVEL_START, "DLIX_FTM_TDSCDMA_SWITCH_TX_WAVEFORM( iWaveform = %d )", iWaveform);
    return Forward(handle, [&](DiagFtmCellular& ftm) { return ftm.TdscdmaSwitchTxWaveform(iWaveform); });
}

unsigned char DLIX_FTM_GET_ICI_CAL_DATA(DLIX_HANDLE handle, uint8_t bFlag, uint8_t iValue, uint16_t* piFTM_Error_Code, uint8_t* pIQBuffer)
{
    Dlix_LogHighLevelCallFormatted(handle, LOG_C_HIGH_LEVEL_START, "DLIX_FTM_GET_ICI_CAL_DATA( bFlag = %d, iValue = %d )", bFlag, iValue);
    return Forward(handle, [&](DiagFtmCellular& ftm) { return ftm.GetIciCalData(bFlag != 0, iValue, piFTM_Error_Code, pIQBuffer); });
}

unsigned char DLIX_FTM_LTE_NS_START_DP(DLIX_HANDLE handle, uint16_t iCRNTI, uint8_t iNetworkSigValue, uint8_t iBSMaxPowerLimit,
                                       uint8_t iDLLCID, uint8_t iULLCID, int32_t* piStatus)
{
    int32_t local = 0;
    int32_t* status = piStatus != nullptr ? piStatus : &local;
    *status = -1;
    Dlix_LogHighLevelCallFormatted(handle, LOG_C_HIGH_LEVEL_START,
                                   "DLIX_FTM_LTE_NS_START_DP( iCRNTI = %d, iNetworkSigValue = %d, iBSMaxPowerLimit = %d, iDLLCID = %d, "
                                   "iULLCID = %d )",
                                   iCRNTI, iNetworkSigValue, iBSMaxPowerLimit, iDLLCID, iULLCID);
    const unsigned char r = Forward(handle, [&](DiagFtmCellular& ftm) {
        return ftm.LteNsStartDp(iCRNTI, iNetworkSigValue, iBSMaxPowerLimit, iDLLCID, iULLCID, status);
    });
    Dlix_LogHighLevelCallFormatted(handle, LOG_C_HIGH_LEVEL_START, "FTM_LTE_NS_START_DP( piStatus = %d)", *status);
    return r;
}
