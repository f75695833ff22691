// Operations of the handler that need subsystems this build does not have
// yet (reference-calibration data, RSB, FBRx gain, serial Rx, Rx
// characterization data): each answers "not available yet" through the
// handler's error path.
#include "sweep/handler/CESCMeasHandler.h"

void CESCMeasHandler::RGI_Deltas_Compute(CESCParams&, uint16_t, uint16_t)
{
    NotAvailable("CESCMeasHandler::RGI_Deltas_Compute");
}
void CESCMeasHandler::APT_Bias_Compute(CESCParams&, uint16_t, uint16_t)
{
    NotAvailable("CESCMeasHandler::APT_Bias_Compute");
}
void CESCMeasHandler::XPT_Swp2_From_Swp1_Compute(CESCParams&, uint16_t, uint16_t)
{
    NotAvailable("CESCMeasHandler::XPT_Swp2_From_Swp1_Compute");
}
void CESCMeasHandler::FB_Gain_Param_Compute(CESCParams&, uint16_t, uint16_t)
{
    NotAvailable("CESCMeasHandler::FB_Gain_Param_Compute");
}
void CESCMeasHandler::Tx_RSB_Pre_Sweep_Compute(CESCParams&, uint16_t)
{
    NotAvailable("CESCMeasHandler::Tx_RSB_Pre_Sweep_Compute");
}
void CESCMeasHandler::Rx_RSB_Pre_Sweep_Compute(CESCParams&, uint16_t)
{
    NotAvailable("CESCMeasHandler::Rx_RSB_Pre_Sweep_Compute");
}
void CESCMeasHandler::FBRx_Cal_Fb_Path_Gain_Compute(CESCParams&, uint16_t)
{
    NotAvailable("CESCMeasHandler::FBRx_Cal_Fb_Path_Gain_Compute");
}
void CESCMeasHandler::FB_Gain_uKernel_Power_Compute(CESCParams&, uint16_t)
{
    NotAvailable("CESCMeasHandler::FB_Gain_uKernel_Power_Compute");
}
void CESCMeasHandler::Serial_Rx_Measurements(CESCParams&, uint16_t)
{
    NotAvailable("CESCMeasHandler::Serial_Rx_Measurements");
}
void CESCMeasHandler::Serial_ESC_Rx_Measurements(CESCParams&, uint16_t)
{
    NotAvailable("CESCMeasHandler::Serial_ESC_Rx_Measurements");
}
void CESCMeasHandler::RemoveDuplicateRxParams(std::vector<int>&, std::vector<int>&, std::vector<double>&,
                                              std::vector<int>&)
{
    NotAvailable("CESCMeasHandler::RemoveDuplicateRxParams");
}
void CESCMeasHandler::Apply_Enable_Delta_Loss(sweep&, ESCSweepInfo&)
{
    NotAvailable("CESCMeasHandler::Apply_Enable_Delta_Loss");
}
void CESCMeasHandler::Log_Rx_Offset_Char_Data(sweep&, ESCSweepInfo&)
{
    NotAvailable("CESCMeasHandler::Log_Rx_Offset_Char_Data");
}
void CESCMeasHandler::Apply_Rx_Char_Data(sweep&, ESCSweepInfo&, const ESCRxParamBlock&, int32_t, int32_t, uint16_t,
                                         uint8_t)
{
    NotAvailable("CESCMeasHandler::Apply_Rx_Char_Data");
}
void CESCMeasHandler::Rx_Offsets_From_Reference_FComp_Sweep(CESCParams&, uint16_t)
{
    NotAvailable("CESCMeasHandler::Rx_Offsets_From_Reference_FComp_Sweep");
}
void CESCMeasHandler::Replicate_Records_For_Channels(CESCParams&, uint16_t, uint16_t)
{
    NotAvailable("CESCMeasHandler::Replicate_Records_For_Channels");
}
void CESCMeasHandler::Rx_Offset_Deltas_Compute(CESCParams&, uint16_t, uint16_t, std::map<int32_t, int32_t>&)
{
    NotAvailable("CESCMeasHandler::Rx_Offset_Deltas_Compute");
}
uint16_t CESCMeasHandler::Rx_Offset_Deltas_Apply(CESCParams&, uint16_t, uint16_t, uint16_t,
                                                 const std::map<int32_t, int32_t>&)
{
    NotAvailable("CESCMeasHandler::Rx_Offset_Deltas_Apply");
}
