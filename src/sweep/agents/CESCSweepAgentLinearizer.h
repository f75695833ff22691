#pragma once
// The classic Tx linearizer agent: builds "MAX_BIAS_LINEARIZER" (type 0)
// and "APT_LINEARIZER" (type 1) sweeps as ESC record lists, runs them on
// the tester and the phone and writes the tester's measured powers into
// the records.
#include "sweep/agents/CESCSweepAgent.h"

class CESCSweepAgentLinearizer : public CESCSweepAgent {
public:
    std::string GetAgentName() override;
    void Build_Sweep(CESCParams& params, uint16_t& i) override;
    void CreateSweepRecordList(CESCParams& params, sweep& entry, ESCSweepInfo& info, uint16_t i,
                               ErrorList& errors) override;
    void TE_Configure_Sweep(CESCParams& params, uint16_t i) override;
    void TE_Execute_Sweep(CESCParams& params, uint16_t i) override;
    void TE_Fetch_Sweep_Results(CESCParams& params, uint16_t i) override;

    // The previous and the last valid PA state of an opcode walk (255:
    // none). PaStateChanged: the PA state of Tx entry d of the record is
    // valid and differs from a remembered one that is valid. The measurement
    // handler's own opcode generation uses this form.
    struct PaStateMemory {
        uint8_t previous = 255;
        uint8_t lastValid = 255;
        bool PaStateChanged(const ESCSweepRecord& record, unsigned d) const;
    };
};
