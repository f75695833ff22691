#pragma once
// The agent of the multi-band Rx characterized frequency-compensation sweep
// (type 110): each band is measured on its reference channel only and the
// other channels are predicted from the Rx characterization table. The
// reference records give a delta per device, LNA state and power mode
// (measured minus characterized offset); each predicted channel gets its
// characterized offset plus that delta, in copies of the reference records
// inserted after the band's own records.
#include <cstdint>
#include <string>
#include <vector>

#include "sweep/ESCParamGroups.h"
#include "sweep/agents/CESCSweepAgent.h"

// The index (0-15) of the lowest set bit of the mask; 0 for an empty mask.
void BitMaskToIndex(uint16_t& mask, uint32_t& index);

class CESCSweepAgentMBRxFreqComp : public CESCSweepAgent {
public:
    CESCSweepAgentMBRxFreqComp();
    ~CESCSweepAgentMBRxFreqComp() override;

    std::string GetAgentName() override;
    void Build_Sweep(CESCParams& params, uint16_t& i) override;
    void CreateSweepRecordList(CESCParams& params, sweep& entry, ESCSweepInfo& info, uint16_t i,
                               ErrorList& errors) override;
    void TE_Configure_Sweep(CESCParams& params, uint16_t i) override;
    void TE_Execute_Sweep(CESCParams& params, uint16_t i) override;
    void TE_Fetch_Sweep_Results(CESCParams& params, uint16_t i) override;
    void UUT_Fetch_Sweep_Results(CESCParams& params, uint16_t i) override;

    // Predicts the records of the Rx channels of `rx` from the reference
    // channel's records of band `band` and instance `instance`. An empty
    // channel list is first filled from the characterization table of the
    // first Rx device, in ascending downlink frequency. Throws
    // CApplicationException when the table lacks an offset of a predicted
    // channel or a template device has no delta.
    virtual void Apply_Rx_Char_Deltas(sweep& entry, ESCSweepInfo& info, ESCRxParamBlock& rx, uint32_t refChannel,
                                      uint32_t rfMode, uint16_t band, uint8_t instance);

private:
    void BuildBands(CESCParams& params, sweep& out, ESCSweepInfo& info, ESCSweepParamGroups& g, uint16_t i);
};
