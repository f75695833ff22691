// Operations of the handler that need subsystems this build does not have
// yet (serial Rx, Rx
// characterization and measurement-reduction data): each answers "not
// available yet" through the handler's error path.
#include "sweep/handler/CESCMeasHandler.h"

void CESCMeasHandler::Meas_Reduction_Pre_Sweep_Compute(CESCParams&, uint16_t)
{
    NotAvailable("CESCMeasHandler::Meas_Reduction_Pre_Sweep_Compute");
}
void CESCMeasHandler::Meas_Reduction_Post_Sweep_Compute(CESCParams&, uint16_t)
{
    NotAvailable("CESCMeasHandler::Meas_Reduction_Post_Sweep_Compute");
}
void CESCMeasHandler::RGI_Reduction_Pre_Compute(CESCParams&, uint16_t, int32_t)
{
    NotAvailable("CESCMeasHandler::RGI_Reduction_Pre_Compute");
}
void CESCMeasHandler::RGI_Reduction_Full_Bias_Post_Compute(CESCParams&, uint16_t)
{
    NotAvailable("CESCMeasHandler::RGI_Reduction_Full_Bias_Post_Compute");
}
void CESCMeasHandler::RGI_Reduction_Restore_And_Predict(CESCParams&, uint16_t, int32_t, int32_t)
{
    NotAvailable("CESCMeasHandler::RGI_Reduction_Restore_And_Predict");
}
void CESCMeasHandler::Full_Bias_Predicted_Power_Compute(CESCParams&, uint16_t)
{
    NotAvailable("CESCMeasHandler::Full_Bias_Predicted_Power_Compute");
}
void CESCMeasHandler::APT_Predicted_Power_Compute(CESCParams&, uint16_t)
{
    NotAvailable("CESCMeasHandler::APT_Predicted_Power_Compute");
}
void CESCMeasHandler::Rfic_Predicted_Power_Compute(CESCParams&, uint16_t)
{
    NotAvailable("CESCMeasHandler::Rfic_Predicted_Power_Compute");
}
double CESCMeasHandler::Char_APT_Power_From_Full_Bias_Power(const std::map<double, double>&, double)
{
    NotAvailable("CESCMeasHandler::Char_APT_Power_From_Full_Bias_Power");
}
void CESCMeasHandler::RGI_Reduction_Collect_HDET_Points(CESCParams&, uint16_t)
{
    NotAvailable("CESCMeasHandler::RGI_Reduction_Collect_HDET_Points");
}
void CESCMeasHandler::RGI_Reduction_HDET_Compute(CESCParams&, uint16_t)
{
    NotAvailable("CESCMeasHandler::RGI_Reduction_HDET_Compute");
}
void CESCMeasHandler::Rerun_Sweep_With_Full_RGI_Set(CESCParams&, uint16_t, RecordList&, SegmentList&)
{
    NotAvailable("CESCMeasHandler::Rerun_Sweep_With_Full_RGI_Set");
}
void CESCMeasHandler::Rfic_Meas_Reduction_Pre_Sweep_Compute(CESCParams&, uint16_t)
{
    NotAvailable("CESCMeasHandler::Rfic_Meas_Reduction_Pre_Sweep_Compute");
}
void CESCMeasHandler::Rfic_Meas_Reduction_Post_Sweep_Compute(CESCParams&, uint16_t)
{
    NotAvailable("CESCMeasHandler::Rfic_Meas_Reduction_Post_Sweep_Compute");
}
void CESCMeasHandler::Rfic_RGI_Reduction_Pre_Compute(CESCParams&, uint16_t)
{
    NotAvailable("CESCMeasHandler::Rfic_RGI_Reduction_Pre_Compute");
}
void CESCMeasHandler::Rfic_RGI_Reduction_Full_Bias_Post_Compute(CESCParams&, uint16_t)
{
    NotAvailable("CESCMeasHandler::Rfic_RGI_Reduction_Full_Bias_Post_Compute");
}
void CESCMeasHandler::Rfic_RGI_Reduction_Restore_And_Predict(CESCParams&, uint16_t)
{
    NotAvailable("CESCMeasHandler::Rfic_RGI_Reduction_Restore_And_Predict");
}
void CESCMeasHandler::Rfic_Id_Predicted_Power_Compute(CESCParams&, uint16_t)
{
    NotAvailable("CESCMeasHandler::Rfic_Id_Predicted_Power_Compute");
}
