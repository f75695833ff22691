#pragma once
// The self-calibration agent of the receivers' IP2 calibration (sweep type
// 1001 with IP2 enabled): one record list per sweep with, for every Rx path
// the RF configuration marks for IP2, a radio set-up and an IP2 stage over
// that path's IP2 bandwidths, then one closing stage. The phone runs it
// alone; its results go to the IP2 result handler.
#include <cstdint>
#include <string>

#include "sweep/agents/CESCSweepAgentSeqCal.h"

class CDataSetCollectionList;

class CESCSweepAgentSeqCalIP2 : public CESCSweepAgentSeqCal {
public:
    std::string GetAgentName() override;
    void Build_Sweep(CESCParams& params, uint16_t& i) override;
    void CreateSweepRecordList(CESCParams& params, sweep& entry, ESCSweepInfo& info, uint16_t i,
                               ErrorList& errors) override;
    void TE_Configure_Sweep(CESCParams& params, uint16_t i) override;
    void TE_Execute_Sweep(CESCParams& params, uint16_t i) override;
    void TE_Fetch_Sweep_Results(CESCParams& params, uint16_t i) override;
    void UUT_Cfg_And_Execute_Sweep(CESCParams& params, uint16_t i) override;
    void Wait_For_Sweep_To_Complete(CESCParams& params, uint16_t i) override;
    void Wait_For_UE_Sweep_To_Complete(CESCParams& params, uint16_t i) override;
    void UUT_Fetch_Sweep_Results(CESCParams& params, uint16_t i) override;
    void Cfg_And_Execute_Measurements(CESCParams& params, uint16_t i) override;
    // Routes the handled sweep to the result handlers' log steps; the
    // result tables go to `resultLog`.
    using CESCSweepAgentSeqCal::Log_Sweep_Results;
    virtual void Log_Sweep_Results(CDataSetCollectionList& resultLog, CESCParams& params, uint16_t i);

    uint32_t TotalSegmentDurationUs() const { return m_totalSegmentDurationUs; }

protected:
    uint32_t m_totalSegmentDurationUs = 0;
};
