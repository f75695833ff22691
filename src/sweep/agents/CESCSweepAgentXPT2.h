#pragma once
// The classic agent of "XPT_SWP2" and "INT_CAL_XPT_SWP2" sweeps, run by the
// phone alone: data-exchange, power, capture and wait records; the tester
// steps do nothing and the wait is a computed sleep.
#include "sweep/agents/CESCSweepAgent.h"

class CESCSweepAgentXPT2 : public CESCSweepAgent {
public:
    std::string GetAgentName() override;
    void Build_Sweep(CESCParams& params, uint16_t& i) override;
    void CreateSweepRecordList(CESCParams& params, sweep& entry, ESCSweepInfo& info, uint16_t i,
                               ErrorList& errors) override;
    void TE_Configure_Sweep(CESCParams& params, uint16_t i) override;
    void TE_Execute_Sweep(CESCParams& params, uint16_t i) override;
    void TE_Fetch_Sweep_Results(CESCParams& params, uint16_t i) override;
    // Sleeps (records x capture segment length / 1000 + 100) ms.
    void Wait_For_Sweep_To_Complete(CESCParams& params, uint16_t i) override;
};
