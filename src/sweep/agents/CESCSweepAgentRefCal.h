#pragma once
// The agents of the reference-calibration sweeps. The single-band agent
// (type 100): per FB gain bandwidth, Tx channel, PA state and RGI one
// record that sets the Tx chain and the FB gain state, so that the tester's power and the phone's FBRx
// reading can be compared (or, in the FB-state form, three records per
// channel and FB state); optionally led by the internal FBRx DC calibration
// and the TD-SCDMA set-up. The tester reads ten times the power per
// measured record.
#include <cstdint>
#include <memory>
#include <string>

#include "sweep/agents/CESCSweepAgent.h"

class RefCalRecordBuilder;

class CESCSweepAgentRefCal : public CESCSweepAgent {
public:
    CESCSweepAgentRefCal();
    ~CESCSweepAgentRefCal() override;

    std::string GetAgentName() override;
    void Build_Sweep(CESCParams& params, uint16_t& i) override;
    void CreateSweepRecordList(CESCParams& params, sweep& entry, ESCSweepInfo& info, uint16_t i,
                               ErrorList& errors) override;
    void TE_Configure_Sweep(CESCParams& params, uint16_t i) override;
    void TE_Execute_Sweep(CESCParams& params, uint16_t i) override;
    void TE_Fetch_Sweep_Results(CESCParams& params, uint16_t i) override;

private:
    std::unique_ptr<RefCalRecordBuilder> m_builder;
};

// The agent of the multi-band Tx reference calibration (type 115): every
// sweep of the parameter set is one band; their reference-calibration
// records are concatenated into one sweep, which the agent appends to the
// parameters itself, with one band record per band in its information.
class CESCSweepAgentMBTxRefCal : public CESCSweepAgent {
public:
    CESCSweepAgentMBTxRefCal();
    ~CESCSweepAgentMBTxRefCal() override;

    std::string GetAgentName() override;
    void Build_Sweep(CESCParams& params, uint16_t& i) override;
    void CreateSweepRecordList(CESCParams& params, sweep& entry, ESCSweepInfo& info, uint16_t i,
                               ErrorList& errors) override;
    void TE_Configure_Sweep(CESCParams& params, uint16_t i) override;
    void TE_Execute_Sweep(CESCParams& params, uint16_t i) override;
    void TE_Fetch_Sweep_Results(CESCParams& params, uint16_t i) override;
};
