// Loggers of the XPT, reference-calibration, RFIC and FBRx sweeps and the NV
// logs: not in this build yet; each raises naming itself.
#include "sweep/alg/CESCAlg.h"

void CESCAlg::Log_Xpt_Swp1_Data(int*, int*, CDataSetCollectionList&, sweep&, ESCSweepInfo&, bool*)
{
    NotAvailable("Log_Xpt_Swp1_Data");
}
void CESCAlg::Log_Xpt_Swp2_Data(int*, int*, CDataSetCollectionList&, sweep&, ESCSweepInfo&, bool*)
{
    NotAvailable("Log_Xpt_Swp2_Data");
}
void CESCAlg::Log_Xpt_Swp3_Data(int*, int*, CDataSetCollectionList&, sweep&, ESCSweepInfo&, bool*)
{
    NotAvailable("Log_Xpt_Swp3_Data");
}
void CESCAlg::Log_Xpt_Fcomp_Data(int*, int*, CDataSetCollectionList&, sweep&, ESCSweepInfo&, bool*)
{
    NotAvailable("Log_Xpt_Fcomp_Data");
}
void CESCAlg::Log_Xpt_Delay_Swp_Data(int*, int*, CDataSetCollectionList&, sweep&, ESCSweepInfo&, bool*)
{
    NotAvailable("Log_Xpt_Delay_Swp_Data");
}
void CESCAlg::LogXptPinCalSwpData(int*, int*, CDataSetCollectionList&, sweep&, ESCSweepInfo&, bool*)
{
    NotAvailable("LogXptPinCalSwpData");
}
void CESCAlg::Log_Ref_Cal_Data(int*, int*, CDataSetCollectionList&, sweep&, ESCSweepInfo&, bool*)
{
    NotAvailable("Log_Ref_Cal_Data");
}
void CESCAlg::Log_Tx_MB_Ref_Cal_Data(int*, int*, CDataSetCollectionList&, sweep&, ESCSweepInfo&, bool*)
{
    NotAvailable("Log_Tx_MB_Ref_Cal_Data");
}
void CESCAlg::Log_Tx_Rsb_Cal_Data(int*, int*, CDataSetCollectionList&, sweep&, ESCSweepInfo&, bool*)
{
    NotAvailable("Log_Tx_Rsb_Cal_Data");
}
void CESCAlg::Log_ESC_Tx_NV(CESCParams&, int*, int*, CDataSetCollectionList&, ESCTxNVResult*, CHDETNvParams*,
                            CLimVsFreqNv*)
{
    NotAvailable("Log_ESC_Tx_NV");
}
void CESCAlg::Log_Tx_Multi_Lin_NV(CESCParams&, int*, int*, CDataSetCollectionList&, ESCTxNVResult*)
{
    NotAvailable("Log_Tx_Multi_Lin_NV");
}
void CESCAlg::Log_XPT_Delay_NV(CESCParams&, int*, int*, CDataSetCollectionList&, ESCTxNVResult*)
{
    NotAvailable("Log_XPT_Delay_NV");
}
void CESCAlg::Log_XPT_PIN_CAL_NV(CESCParams&, int*, int*, CDataSetCollectionList&, ESCTxNVResult*)
{
    NotAvailable("Log_XPT_PIN_CAL_NV");
}
void CESCAlg::Log_FBRX_Gain_DC_CAL_NVs(CESCParams&, int*, int*, CDataSetCollectionList&, ESCTxNVResult*)
{
    NotAvailable("Log_FBRX_Gain_DC_CAL_NVs");
}
void CESCAlg::Log_Tx_HDET_Vs_AGC_NV(CESCParams&, int*, int*, CDataSetCollectionList&, CHDETNvParams*)
{
    NotAvailable("Log_Tx_HDET_Vs_AGC_NV");
}
void CESCAlg::Log_Tx_LimVsFreq_NV(CESCParams&, int*, int*, CDataSetCollectionList&, CLimVsFreqNv*)
{
    NotAvailable("Log_Tx_LimVsFreq_NV");
}
void CESCAlg::Log_ESC_Rx_NV(CESCParams&, int*, int*, CDataSetCollectionList&, std::vector<ESCRxNVResult>*)
{
    NotAvailable("Log_ESC_Rx_NV");
}
void CESCAlg::Log_FBRx_Cal_Data(int*, int*, CDataSetCollectionList&, sweep&, ESCSweepInfo&, bool*)
{
    NotAvailable("Log_FBRx_Cal_Data");
}
void CESCAlg::Log_FBRx_Cal_NV(CESCParams&, int*, int*, CDataSetCollectionList&, ESCFBRxNVResult*)
{
    NotAvailable("Log_FBRx_Cal_NV");
}
void CESCAlg::Log_Rfic_Data(int*, int*, CDataSetCollectionList&, sweep&, ESCSweepInfo&, bool*)
{
    NotAvailable("Log_Rfic_Data");
}
void CESCAlg::Log_FBRx_Gain_Cal_Data(int*, int*, CDataSetCollectionList&, sweep&, ESCSweepInfo&, bool*)
{
    NotAvailable("Log_FBRx_Gain_Cal_Data");
}
void CESCAlg::Log_Multiband_Ref_Cal_Data(int*, int*, CDataSetCollectionList&, sweep&, ESCSweepInfo&, uint8_t, bool*)
{
    NotAvailable("Log_Multiband_Ref_Cal_Data");
}
