#pragma once
// The agents of the intra-band carrier-aggregation Rx frequency-compensation
// sweeps, whose SCELL carrier lies 10 channels above the PCELL carrier in
// the same band: the single-band agent (type 14) takes its PCELL channels
// from the Tx channel list; the multi-band agent (type 114) builds one block
// per band of the multi-band Rx characterized parameters and predicts the
// other channels as the multi-band Rx agent does.
#include <cstdint>
#include <string>

#include "sweep/agents/CESCSweepAgent.h"
#include "sweep/agents/CESCSweepAgentMBRxFreqComp.h"

class CESCSweepAgentIntraFreqComp : public CESCSweepAgent {
public:
    CESCSweepAgentIntraFreqComp();
    ~CESCSweepAgentIntraFreqComp() override;

    std::string GetAgentName() override;
    void Build_Sweep(CESCParams& params, uint16_t& i) override;
    void CreateSweepRecordList(CESCParams& params, sweep& entry, ESCSweepInfo& info, uint16_t i,
                               ErrorList& errors) override;
    void TE_Configure_Sweep(CESCParams& params, uint16_t i) override;
    void TE_Execute_Sweep(CESCParams& params, uint16_t i) override;
    void TE_Fetch_Sweep_Results(CESCParams& params, uint16_t i) override;
};

class CESCSweepAgentMBIntraFreqComp : public CESCSweepAgentMBRxFreqComp {
public:
    CESCSweepAgentMBIntraFreqComp();
    ~CESCSweepAgentMBIntraFreqComp() override;

    std::string GetAgentName() override;
    void Build_Sweep(CESCParams& params, uint16_t& i) override;
    void CreateSweepRecordList(CESCParams& params, sweep& entry, ESCSweepInfo& info, uint16_t i,
                               ErrorList& errors) override;
};
