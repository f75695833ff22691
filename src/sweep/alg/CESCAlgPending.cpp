// Operations being written; each raises naming itself until then.
#include "sweep/alg/CESCAlg.h"

void CESCAlg::init(RefPtr<IDataSet>) { NotAvailable("init"); }
void CESCAlg::run(CDataSetCollectionList&) { NotAvailable("run"); }
void CESCAlg::run(RefPtr<IDataSet>) { NotAvailable("run"); }
void CESCAlg::exit(RefPtr<IDataSet>) { NotAvailable("exit"); }
void CESCAlg::Send_Idle_Sweep(CESCParams&, uint16_t) { NotAvailable("Send_Idle_Sweep"); }
void CESCAlg::Process_ESC_NV(CESCParams&, ESCTxNVResult*, ESCFBRxNVResult*, CHDETNvParams*, CLimVsFreqNv*,
                             std::vector<ESCRxNVResult>*)
{
    NotAvailable("Process_ESC_NV");
}
void CESCAlg::Process_ESC_Tx_NV(CESCParams&, ESCTxNVResult*, CHDETNvParams*, CLimVsFreqNv*)
{
    NotAvailable("Process_ESC_Tx_NV");
}
void CESCAlg::Process_ESC_Rx_NV(CESCParams&, std::vector<ESCRxNVResult>*) { NotAvailable("Process_ESC_Rx_NV"); }
void CESCAlg::Process_ESC_FBRx_Gain_NV(CESCParams&, ESCFBRxNVResult*) { NotAvailable("Process_ESC_FBRx_Gain_NV"); }
void CESCAlg::Log_Sweep_Summary(CESCParams&, uint16_t, std::vector<uint32_t>&, std::vector<uint32_t>&)
{
    NotAvailable("Log_Sweep_Summary");
}
void CESCAlg::Log_Run_Info(CDataSetCollectionList&, RefPtr<IDataSet>, CESCParams&, int*) { NotAvailable("Log_Run_Info"); }
void CESCAlg::Log_Sweep_Info(CDataSetCollectionList&, CESCParams&) { NotAvailable("Log_Sweep_Info"); }
void CESCAlg::Log_Input_Exceptions(CDataSetCollectionList&, RefPtr<IDataSet>, std::vector<std::string>&)
{
    NotAvailable("Log_Input_Exceptions");
}
void CESCAlg::Log_Segment_Lengths(int*, int*, CDataSetCollectionList&, CESCParams&) { NotAvailable("Log_Segment_Lengths"); }
void CESCAlg::Log_Sweep_Durations(int*, CDataSetCollectionList&, std::vector<uint32_t>&, std::vector<uint32_t>&)
{
    NotAvailable("Log_Sweep_Durations");
}
void CESCAlg::Log_Sweep_Data(int*, int*, CDataSetCollectionList&, CESCParams&, uint16_t, uint8_t, bool*)
{
    NotAvailable("Log_Sweep_Data");
}
void CESCAlg::Format_Enh_Internal_Device_Cal_Error(const int32_t*, std::vector<std::string>&)
{
    NotAvailable("Format_Enh_Internal_Device_Cal_Error");
}
void CESCAlg::SwitchPath(CESCParams&, uint16_t) { NotAvailable("SwitchPath"); }
