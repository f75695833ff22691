// Computations whose bodies are still to come in this build: each answers
// "not available yet". Delete an entry here when its body lands.
#include "sweep/handler/CESCMeasHandler.h"

void CESCMeasHandler::Fcomp_RGI_Compute(CESCParams&, uint16_t, uint16_t)
{
    NotAvailable("CESCMeasHandler::Fcomp_RGI_Compute");
}
void CESCMeasHandler::Lim_Fcomp_RGI_Compute(CESCParams&, uint16_t, uint16_t)
{
    NotAvailable("CESCMeasHandler::Lim_Fcomp_RGI_Compute");
}
void CESCMeasHandler::Fcomp_PA_RGI_Compute(CESCParams&, uint16_t, uint16_t, std::vector<uint32_t>&,
                                           std::vector<uint32_t>&, std::vector<uint32_t>&,
                                           const ESCPerPaPowerTables&, const ESCPerPaPowerTables&,
                                           const ESCPerPaPowerTables&, const ESCPerPaRgiTables&)
{
    NotAvailable("CESCMeasHandler::Fcomp_PA_RGI_Compute");
}
void CESCMeasHandler::PreSweepCompute(CESCParams&, uint16_t)
{
    NotAvailable("CESCMeasHandler::PreSweepCompute");
}
void CESCMeasHandler::PostSweepCompute(CESCParams&, uint16_t)
{
    NotAvailable("CESCMeasHandler::PostSweepCompute");
}
void CESCMeasHandler::XPT_Populate_SegInfo_For_Pwr_Swp(CESCParams&, uint16_t, uint16_t)
{
    NotAvailable("CESCMeasHandler::XPT_Populate_SegInfo_For_Pwr_Swp");
}
void CESCMeasHandler::Char_Meas_Rgi_Pwr_Compute(CESCParams&, uint16_t)
{
    NotAvailable("CESCMeasHandler::Char_Meas_Rgi_Pwr_Compute");
}
void CESCMeasHandler::Merge_Delay_Cap_And_Delay_Proc_Segments(RecordList&)
{
    NotAvailable("CESCMeasHandler::Merge_Delay_Cap_And_Delay_Proc_Segments");
}
void CESCMeasHandler::XPT_Populate_MLine_RGI_For_Delay_Swp(CESCParams&, uint16_t, uint16_t)
{
    NotAvailable("CESCMeasHandler::XPT_Populate_MLine_RGI_For_Delay_Swp");
}
void CESCMeasHandler::XPT_Populate_MLine_Bias_Rgi_For_PinCal_Swp(CESCParams&, uint16_t, uint16_t)
{
    NotAvailable("CESCMeasHandler::XPT_Populate_MLine_Bias_Rgi_For_PinCal_Swp");
}
void CESCMeasHandler::Tx_Int_Cal_Lin_Offset_Absolute_Power_Compute(CESCParams&, uint16_t)
{
    NotAvailable("CESCMeasHandler::Tx_Int_Cal_Lin_Offset_Absolute_Power_Compute");
}
void CESCMeasHandler::Tx_Int_Cal_Absolute_Power_Compute(CESCParams&, uint16_t)
{
    NotAvailable("CESCMeasHandler::Tx_Int_Cal_Absolute_Power_Compute");
}
void CESCMeasHandler::FB_Gain_Param_Meas_Pwr_Compute(CESCParams&, uint16_t, uint16_t, uint8_t)
{
    NotAvailable("CESCMeasHandler::FB_Gain_Param_Meas_Pwr_Compute");
}
void CESCMeasHandler::SplitSweep(RecordPos&, SegmentPos&, SweepPos&, InfoPos&, CESCParams&)
{
    NotAvailable("CESCMeasHandler::SplitSweep");
}
void CESCMeasHandler::SplitFreqCompSwpIntoSepTxRxSwps(std::vector<sweep>&, std::vector<ESCSweepInfo>&, SweepPos&,
                                                      InfoPos&, uint8_t)
{
    NotAvailable("CESCMeasHandler::SplitFreqCompSwpIntoSepTxRxSwps");
}
void CESCMeasHandler::GenerateRecordsforCApaths(RecordList&, const ESCSweepInfo&)
{
    NotAvailable("CESCMeasHandler::GenerateRecordsforCApaths");
}
void CESCMeasHandler::ApplyFBRxGainOffsetDeltas(CESCParams&, uint16_t)
{
    NotAvailable("CESCMeasHandler::ApplyFBRxGainOffsetDeltas");
}
