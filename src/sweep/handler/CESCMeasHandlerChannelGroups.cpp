// Channel-group steps of carrier-aggregation sweeps: they need the agents'
// last-group count, not in this build yet.
#include "sweep/handler/CESCMeasHandler.h"

void CESCMeasHandler::Arrange_Channel_Group_Sweep(int32_t, sweep&, ESCSweepInfo&, CESCParams&, uint16_t)
{
    NotAvailable("CESCMeasHandler::Arrange_Channel_Group_Sweep");
}

void CESCMeasHandler::Compact_NoOp_Runs(sweep&, uint32_t) { NotAvailable("CESCMeasHandler::Compact_NoOp_Runs"); }

void CESCMeasHandler::Trim_First_Channel_Group(sweep&, size_t&, size_t&)
{
    NotAvailable("CESCMeasHandler::Trim_First_Channel_Group");
}

void CESCMeasHandler::Take_Last_Group_From_Previous_Sweep(int32_t, sweep&, sweep&)
{
    NotAvailable("CESCMeasHandler::Take_Last_Group_From_Previous_Sweep");
}

void CESCMeasHandler::Prepend_Last_Group_Config(sweep&) { NotAvailable("CESCMeasHandler::Prepend_Last_Group_Config"); }
