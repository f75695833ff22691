#include "sweep/handler/CESCMeasHandler.h"

void CESCMeasHandler::Init_Sweep(int32_t, int32_t) { NotAvailable("CESCMeasHandler::Init_Sweep"); }
void CESCMeasHandler::Build_Sweep(CESCParams&) { NotAvailable("CESCMeasHandler::Build_Sweep"); }
void CESCMeasHandler::Insert_Config_And_Wait_Segments(RecordList&, RecordPos&, SegmentList&, SegmentPos&, uint8_t,
                                                      uint8_t, uint8_t, uint8_t, uint16_t, uint32_t, bool)
{
    NotAvailable("CESCMeasHandler::Insert_Config_And_Wait_Segments");
}
void CESCMeasHandler::Insert_Gap_Segment(RecordList&, RecordPos&, SegmentList&, SegmentPos&, const ESCSweepInfo&)
{
    NotAvailable("CESCMeasHandler::Insert_Gap_Segment");
}
void CESCMeasHandler::AppendClosingRecord(RecordList&, RecordPos&, SegmentList&, SegmentPos&, const ESCSweepInfo&)
{
    NotAvailable("CESCMeasHandler::AppendClosingRecord");
}
void CESCMeasHandler::Arrange_Channel_Group_Sweep(int32_t, sweep&, ESCSweepInfo&, CESCParams&, uint16_t)
{
    NotAvailable("CESCMeasHandler::Arrange_Channel_Group_Sweep");
}
void CESCMeasHandler::Compact_NoOp_Runs(sweep&, uint32_t) { NotAvailable("CESCMeasHandler::Compact_NoOp_Runs"); }
void CESCMeasHandler::Trim_First_Channel_Group(sweep&, size_t&, size_t&)
{
    NotAvailable("CESCMeasHandler::Trim_First_Channel_Group");
}
void CESCMeasHandler::Remove_Repeated_TE_Segments(sweep&, size_t, size_t, const ESCSweepInfo&)
{
    NotAvailable("CESCMeasHandler::Remove_Repeated_TE_Segments");
}
void CESCMeasHandler::Take_Last_Group_From_Previous_Sweep(int32_t, sweep&, sweep&)
{
    NotAvailable("CESCMeasHandler::Take_Last_Group_From_Previous_Sweep");
}
void CESCMeasHandler::Prepend_Last_Group_Config(sweep&) { NotAvailable("CESCMeasHandler::Prepend_Last_Group_Config"); }
void CESCMeasHandler::Set_Tx_Meas_Record(ESCSweepRecord&, ESCSegmentTiming&, const ESCSweepInfo&)
{
    NotAvailable("CESCMeasHandler::Set_Tx_Meas_Record");
}
void CESCMeasHandler::TE_Configure_Sweep(CESCParams&, uint16_t) { NotAvailable("CESCMeasHandler::TE_Configure_Sweep"); }
void CESCMeasHandler::TE_Execute_Sweep(CESCParams&, uint16_t) { NotAvailable("CESCMeasHandler::TE_Execute_Sweep"); }
void CESCMeasHandler::TE_Fetch_Sweep_Results(CESCParams&, uint16_t)
{
    NotAvailable("CESCMeasHandler::TE_Fetch_Sweep_Results");
}
void CESCMeasHandler::UUT_Cfg_And_Execute_Sweep(CESCParams&, uint16_t)
{
    NotAvailable("CESCMeasHandler::UUT_Cfg_And_Execute_Sweep");
}
void CESCMeasHandler::Wait_For_Sweep_To_Complete(CESCParams&, uint16_t)
{
    NotAvailable("CESCMeasHandler::Wait_For_Sweep_To_Complete");
}
void CESCMeasHandler::Wait_For_UE_Sweep_To_Complete(CESCParams&, uint16_t)
{
    NotAvailable("CESCMeasHandler::Wait_For_UE_Sweep_To_Complete");
}
void CESCMeasHandler::UUT_Fetch_Sweep_Results(CESCParams&, uint16_t)
{
    NotAvailable("CESCMeasHandler::UUT_Fetch_Sweep_Results");
}
bool CESCMeasHandler::Cfg_And_Execute_Measurements_And_Fetch_Sweep_Result(CESCParams&, uint16_t, void*, uint16_t,
                                                                          uint16_t, uint32_t)
{
    NotAvailable("CESCMeasHandler::Cfg_And_Execute_Measurements_And_Fetch_Sweep_Result");
}
void CESCMeasHandler::Cfg_And_Execute_Measurements(CESCParams&, uint16_t)
{
    NotAvailable("CESCMeasHandler::Cfg_And_Execute_Measurements");
}
void CESCMeasHandler::Insert_NoOp_Records(RecordList&, RecordPos&, uint16_t)
{
    NotAvailable("CESCMeasHandler::Insert_NoOp_Records");
}
void CESCMeasHandler::Insert_NoOp_Records_With_TE_Segments(RecordList&, RecordPos&, SegmentList&, SegmentPos&,
                                                           uint16_t)
{
    NotAvailable("CESCMeasHandler::Insert_NoOp_Records_With_TE_Segments");
}
void CESCMeasHandler::Generate_ESC_Opcodes(CESCParams&, uint16_t, RadioState&)
{
    NotAvailable("CESCMeasHandler::Generate_ESC_Opcodes");
}
void CESCMeasHandler::Merge_Tx_And_HDET_Segments(RecordList&)
{
    NotAvailable("CESCMeasHandler::Merge_Tx_And_HDET_Segments");
}
bool RadioState::WaveformChanged(const ESCSweepRecord&) const { return false; }
bool RadioState::PAStateChanged(const ESCSweepRecord&, uint8_t) const { return false; }
void RadioState::Update(const ESCSweepRecord&, const ESCSegmentTiming&, uint8_t) {}

CESCMeasHandlerLite::CESCMeasHandlerLite() = default;
CESCMeasHandlerLite::CESCMeasHandlerLite(IRFLinkManager* link, IRFCalCleanMeasurementManager* tester)
    : CESCMeasHandler(link, tester)
{
}
CESCMeasHandlerLite::~CESCMeasHandlerLite() = default;
CESCMeasHandlerLite& CESCMeasHandlerLite::GetInstance()
{
    static CESCMeasHandlerLite instance;
    return instance;
}
void CESCMeasHandlerLite::Build_Sweep(CESCParams& p) { CESCMeasHandler::Build_Sweep(p); }
void CESCMeasHandlerLite::TE_Fetch_Sweep_Results(CESCParams& p, uint16_t i) { CESCMeasHandler::TE_Fetch_Sweep_Results(p, i); }
void CESCMeasHandlerLite::Wait_For_Sweep_To_Complete(CESCParams& p, uint16_t i) { CESCMeasHandler::Wait_For_Sweep_To_Complete(p, i); }
void CESCMeasHandlerLite::Wait_For_UE_Sweep_To_Complete(CESCParams& p, uint16_t i) { CESCMeasHandler::Wait_For_UE_Sweep_To_Complete(p, i); }
void CESCMeasHandlerLite::UUT_Fetch_Sweep_Results(CESCParams& p, uint16_t i) { CESCMeasHandler::UUT_Fetch_Sweep_Results(p, i); }
void CESCMeasHandlerLite::Cfg_And_Execute_Measurements(CESCParams& p, uint16_t i) { CESCMeasHandler::Cfg_And_Execute_Measurements(p, i); }
