#pragma once
// The agents of the inter-band SCell frequency-compensation sweep (type
// 113): the PCELL carrier is held on its Tx settings while the SCELL
// device's Rx gain is measured per Tx channel and Rx action, optionally
// followed by a dual-carrier block on the reference channel. The list-mode
// class serves testers that step a measurement list: fewer hold records.
#include <cstdint>
#include <string>

#include "sweep/ESCParamGroups.h"
#include "sweep/agents/CESCSweepAgent.h"

// The SCELL devices' Rx mask: when the Rx device mask holds the master or
// slave device, a mask with the SCELL master bit (for the master) and the
// SCELL slave bit (for the slave) only; otherwise the mask unchanged.
// Throws std::out_of_range for a master or slave device above 7.
uint8_t ESC_GetSCellRxDeviceMask(ESCDeviceParams devices);

class CESCSweepAgentSCell : public CESCSweepAgent {
public:
    CESCSweepAgentSCell();
    ~CESCSweepAgentSCell() override;

    std::string GetAgentName() override;
    void Build_Sweep(CESCParams& params, uint16_t& i) override;
    void CreateSweepRecordList(CESCParams& params, sweep& entry, ESCSweepInfo& info, uint16_t i,
                               ErrorList& errors) override;
    void TE_Configure_Sweep(CESCParams& params, uint16_t i) override;
    void TE_Execute_Sweep(CESCParams& params, uint16_t i) override;
    void TE_Fetch_Sweep_Results(CESCParams& params, uint16_t i) override;

protected:
    void BuildRecords(CESCParams& params, sweep& entry, ESCSweepInfo& info, uint16_t i, ErrorList& errors,
                      bool listMode);
};

class CESCSweepAgentSCellListMode : public CESCSweepAgentSCell {
public:
    CESCSweepAgentSCellListMode();
    ~CESCSweepAgentSCellListMode() override;

    std::string GetAgentName() override;
    void CreateSweepRecordList(CESCParams& params, sweep& entry, ESCSweepInfo& info, uint16_t i,
                               ErrorList& errors) override;
};
