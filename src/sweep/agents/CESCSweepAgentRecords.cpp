// The record utilities of the base agent: inserted records, sweep splits
// and attaches, flagged-record splits and the fetched-result corrections.
#include "sweep/agents/CESCSweepAgent.h"

void CESCSweepAgent::InsertRepeatedRecords(RecordList&, RecordPos&, TimingList&, TimingPos&, uint16_t, uint16_t) {}
void CESCSweepAgent::InsertIdleRecord(RecordList&, RecordPos&, TimingList&, TimingPos&) {}
void CESCSweepAgent::InsertTxSetupRecord(RecordList&, RecordPos&, TimingList&, TimingPos&, InfoPos) {}
void CESCSweepAgent::SplitSweep(RecordList&, RecordPos&, TimingList&, TimingPos&, SweepPos&, InfoPos&, CESCParams&) {}
bool CESCSweepAgent::IsFashionOneForBoth(CESCSweepAgentInterface& other)
{
    return m_sweepFashion.value == 1 && other.SweepFashionValue() == 1;
}
void CESCSweepAgent::AttachSweepAgent(uint16_t, sweep&, ESCSweepInfo&, CESCParams&, uint16_t, ErrorList&) {}
void CESCSweepAgent::SplitFlaggedRecords(CESCParams&, uint16_t&) {}
void CESCSweepAgent::ApplyRxPathLossDeltas(sweep&, const ESCSweepInfo&) {}
void CESCSweepAgent::ApplyFBRxGainOffsetDeltas(CESCParams&, uint16_t) {}
