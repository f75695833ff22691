// Sweep-data loggers of the linearizer, frequency-compensation, overlap and
// Rx offset difference tables: not in this build yet.
#include "sweep/alg/CESCAlg.h"

void CESCAlg::Log_Lin_Sweep_Data(int*, int*, CDataSetCollectionList&, sweep&, ESCSweepInfo&, uint8_t, bool*)
{
    NotAvailable("Log_Lin_Sweep_Data");
}

void CESCAlg::Log_Overlap_Data(int*, int*, CDataSetCollectionList&, sweep&, ESCSweepInfo&)
{
    NotAvailable("Log_Overlap_Data");
}

void CESCAlg::Log_Tx_Fcomp_Sweep_Data(int*, int*, CDataSetCollectionList&, sweep&, ESCSweepInfo&, bool*)
{
    NotAvailable("Log_Tx_Fcomp_Sweep_Data");
}

void CESCAlg::Log_Rx_Fcomp_Sweep_Data(int*, int*, CDataSetCollectionList&, sweep&, ESCSweepInfo&, bool*)
{
    NotAvailable("Log_Rx_Fcomp_Sweep_Data");
}

void CESCAlg::Log_Rx_Offset_Difference(int*, int*, CDataSetCollectionList&, RxOffsetTable&, ESCSweepInfo&)
{
    NotAvailable("Log_Rx_Offset_Difference");
}
