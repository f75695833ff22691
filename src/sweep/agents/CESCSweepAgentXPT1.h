#pragma once
// The classic agent of "XPT_SWP1" sweeps: builds the record list, runs it on
// the tester and the phone and writes the tester's measured powers into
// the records.
#include "sweep/agents/CESCSweepAgent.h"

class CESCSweepAgentXPT1 : public CESCSweepAgent {
public:
    std::string GetAgentName() override;
    void Build_Sweep(CESCParams& params, uint16_t& i) override;
    void CreateSweepRecordList(CESCParams& params, sweep& entry, ESCSweepInfo& info, uint16_t i,
                               ErrorList& errors) override;
    void TE_Configure_Sweep(CESCParams& params, uint16_t i) override;
    void TE_Execute_Sweep(CESCParams& params, uint16_t i) override;
    void TE_Fetch_Sweep_Results(CESCParams& params, uint16_t i) override;
};
