#pragma once
// The connected self-calibration agent of Tx linearizer sweeps (RZC sweep
// type 2005): for every band entry and every RF path set with a Tx path it
// appends a radio set-up at the middle channel (or frequency) of the path
// set, then one FBRx gain build and execute pair per PA state and RGI of the
// Tx path's parameters, each with its own expected power; one tear-down
// closes the sweep. The phone's FBRx measures every step; the results go to
// the FBRx RGI characterization handler and the process-wide FBRx RGI sweep
// results store. Execution, waits, fetch and logging are the connected V2
// agent's.
#include <cstdint>
#include <string>
#include <vector>

#include "sweep/agents/CESCSweepAgentSeqCalConnected_V2.h"

class CESCSweepAgentSeqCalConnected_Tx_Linearizer : public CESCSweepAgentSeqCalConnected_V2 {
public:
    CESCSweepAgentSeqCalConnected_Tx_Linearizer();
    ~CESCSweepAgentSeqCalConnected_Tx_Linearizer() override;

    std::string GetAgentName() override;
    // Builds sweep i's segment list into `entry`; when `errors` is empty at
    // the end (whoever filled it, also before the call) generates the
    // segments' opcodes and queues the sweep, otherwise neither.
    void CreateSweepSegmentList(CESCParams& params, sweep& entry, uint16_t i, ErrorList& errors) override;
    // Generates every segment's opcode, then queues the sweep when it has a
    // segment or the sweeps are split per antenna (an empty sweep then
    // keeps its place beside its parameters).
    void GenerateOpcodesAndQueueSweep(CESCParams& params, sweep& entry) override;
    // Adds the FBRx RGI characterization handler when the sweep asks for Tx
    // linearizer characterization; the chain is not emptied first.
    void RegisterResultHandlers(const ESCSweepParams& sweepParams) override;

    // One single-entry parameter map per (PA state, RGI) step of the first
    // Tx path of the context's path set (`pathSet`, as the context holds
    // it), PA-state major, each step's bias and ICQ completed from the APT
    // characterization data where the path set allows. The expected power
    // of an RGI more than 40 above its PA state's first RGI is 20 dB lower.
    // PA-state, RGI-list and expected-power lists of different lengths are
    // reported and give no step.
    virtual std::vector<ESCLookupMap<RZCFBRxGainParams>> flattenFBRxGainParamsperRGI(
        ESCLookupMap<RZCFBRxGainParams>& deviceParams, const RZCCalPathGroup& pathSet, const SweepContext& context,
        ErrorList& errors);
};
