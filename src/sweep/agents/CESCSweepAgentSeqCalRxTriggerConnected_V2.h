#pragma once
// The connected self-calibration agent of Rx sweeps that the phone starts on
// a trigger from the tester's downlink (sweep type 2000 with Rx trigger
// calibration): per band entry and RF path set, radio set-up, Rx trigger and
// Rx gain segments over at most 16 channels or frequencies, data exchange
// after each entry and after every 125 newly calibrated Rx devices, then the
// tear-down. The tester is configured first, the phone started, and the
// tester started once the phone has reached its trigger segment.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "sweep/agents/CESCSweepAgentSeqCalConnected_V2.h"

class CESCSweepAgentSeqCalRxTriggerConnected_V2 : public CESCSweepAgentSeqCalConnected_V2 {
public:
    CESCSweepAgentSeqCalRxTriggerConnected_V2();
    ~CESCSweepAgentSeqCalRxTriggerConnected_V2() override;

    std::string GetAgentName() override;
    // Builds the segment list; while `errors` stays empty, generates the
    // segments' opcodes and appends the sweep to the run.
    void CreateSweepSegmentList(CESCParams& params, sweep& entry, uint16_t i, ErrorList& errors) override;
    void CreateSweepSegmentList_Impl(CESCParams& params, sweep& entry, uint16_t i, ErrorList& errors) override;
    void GenerateOpcodesAndQueueSweep(CESCParams& params, sweep& entry) override;
    // Adds the Rx trigger handler and the Rx gain handler as the options ask.
    void RegisterResultHandlers(const ESCSweepParams& sweepParams) override;
    // The Rx channels (or, when any is configured, frequencies) of the path
    // set's Rx devices: frequencies ascending, channels by ascending uplink
    // frequency (one per frequency); at most 16.
    virtual void SelectChannelsOrFrequencies(const RZCCalPathGroup& pathSet, const RZCSweepParamBlock& band,
                                             int32_t rfMode, uint8_t& useFrequencies, std::vector<int32_t>& frequencies,
                                             std::vector<int32_t>& channels);

    // Tester: the list of tester-measured segments; phone: the whole
    // segment list; the tester starts 100 ms after the phone has reached its
    // Rx trigger segment.
    void Cfg_And_Execute_Measurements(CESCParams& params, uint16_t i) override;
    void TE_Configure_Sweep(CESCParams& params, uint16_t i) override;
    void TE_Execute_Sweep(CESCParams& params, uint16_t i) override;
    void TE_Fetch_Sweep_Results(CESCParams& params, uint16_t i) override;
    void UUT_Cfg_And_Execute_Sweep(CESCParams& params, uint16_t i) override;
    void Wait_For_Sweep_To_Complete(CESCParams& params, uint16_t i) override;
    void Wait_For_UE_Sweep_To_Complete(CESCParams& params, uint16_t i) override;
    void UUT_Fetch_Sweep_Results(CESCParams& params, uint16_t i) override;
    void Handle_Sweep_Results(CESCParams& params, uint16_t i) override;
    void Post_SweepExecution(CESCParams& params, uint16_t i) override;

    // Milliseconds from the phone's start to the tester's start: the
    // segments up to and including the first Rx trigger segment (activity
    // 13; all segments without one) plus 100 ms.
    static int64_t TesterStartDelayMs(const sweep& entry);

protected:
    const ESCSweepParams& EntryAt(const CESCParams& params, uint16_t i, const char* operation);

    std::unique_ptr<CSequenceBuilder> m_rxTriggerBuilder;
};
