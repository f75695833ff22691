#pragma once
// The agents of the XPT frequency-compensation sweeps (types 8 and 11): per
// Tx channel the Tx records (with the Rx gain measurement riding on them or
// as Rx-only records), the EPT and ET measurements, then the optional DC
// calibration, second Rx setting, FB-gain preamble and closing records. The
// list-mode class serves testers that step through a measurement list: no
// FB-gain handling, and the Rx entries ride on the Tx, EPT and ET records
// one by one.
#include <cstdint>
#include <string>

#include "sweep/agents/CESCSweepAgent.h"

class CESCSweepAgentXPTFreqComp : public CESCSweepAgent {
public:
    CESCSweepAgentXPTFreqComp();
    ~CESCSweepAgentXPTFreqComp() override;

    std::string GetAgentName() override;
    void Build_Sweep(CESCParams& params, uint16_t& i) override;
    void CreateSweepRecordList(CESCParams& params, sweep& entry, ESCSweepInfo& info, uint16_t i,
                               ErrorList& errors) override;
    void TE_Configure_Sweep(CESCParams& params, uint16_t i) override;
    void TE_Execute_Sweep(CESCParams& params, uint16_t i) override;
    void TE_Fetch_Sweep_Results(CESCParams& params, uint16_t i) override;

protected:
    // Parses the sweep's groups and fills the information record; false
    // (nothing built) when the parse reported errors.
    bool PrepareSweep(CESCParams& params, sweep& entry, ESCSweepInfo& info, uint16_t i, ErrorList& errors,
                      bool withFBGain);
    void BuildRecords(CESCParams& params, sweep& entry, ESCSweepInfo& info, uint16_t i, ErrorList& errors,
                      bool listMode);
};

class CESCSweepAgentXPTFreqCompListMode : public CESCSweepAgentXPTFreqComp {
public:
    CESCSweepAgentXPTFreqCompListMode();
    ~CESCSweepAgentXPTFreqCompListMode() override;

    std::string GetAgentName() override;
    void CreateSweepRecordList(CESCParams& params, sweep& entry, ESCSweepInfo& info, uint16_t i,
                               ErrorList& errors) override;
};
