#pragma once
// The self-calibration agent of the crystal-oscillator (XO) calibration
// sweep, in record form (type 1004) and segment form (type 2004): the tester
// sends a downlink on the sweep's channel, the phone calibrates its XO
// against it and reports; on multi-phone stations the shared RF path is
// switched to the sweep's antennas first. The IP2 and receive-sideband
// agents share its tester set-up and execution.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "sweep/agents/CESCSweepAgentSeqCal.h"

class CSequenceBuilder;

class CESCSweepAgentSeqCalXO : public CESCSweepAgentSeqCal {
public:
    CESCSweepAgentSeqCalXO();
    ~CESCSweepAgentSeqCalXO() override;

    std::string GetAgentName() override;
    void Build_Sweep(CESCParams& params, uint16_t& i) override;
    void CreateSweepRecordList(CESCParams& params, sweep& entry, ESCSweepInfo& info, uint16_t i,
                               ErrorList& errors) override;
    void CreateSweepSegmentList(CESCParams& params, sweep& entry, uint16_t i, ErrorList& errors) override;
    // Band, downlink modulation, the shared RF path (when due), the tester's
    // main port, then channel, level and downlink on.
    void TE_Configure_Sweep(CESCParams& params, uint16_t i) override;
    void TE_Execute_Sweep(CESCParams& params, uint16_t i) override;
    void TE_Fetch_Sweep_Results(CESCParams& params, uint16_t i) override;
    void UUT_Cfg_And_Execute_Sweep(CESCParams& params, uint16_t i) override;
    void Wait_For_Sweep_To_Complete(CESCParams& params, uint16_t i) override;
    // Sleeps the built sweep's total segment duration.
    void Wait_For_UE_Sweep_To_Complete(CESCParams& params, uint16_t i) override;
    // Fetches the phone's results, then switches the downlink off.
    void UUT_Fetch_Sweep_Results(CESCParams& params, uint16_t i) override;
    void Cfg_And_Execute_Measurements(CESCParams& params, uint16_t i) override;

    // Switches the shared RF path to the antennas of the sweep's calibrated
    // Tx and Rx paths; answers the multiplexer's success flag.
    virtual bool Switch_Multiplex_Antenna_Path(int32_t technology, const ESCSweepParams& sweepParams);
    // The Tx and Rx antenna numbers of the band entries' calibrated paths,
    // each ascending without repeats; {0} when a list has none.
    virtual void CollectAntennaNumbers(int32_t technology, const ESCSweepParams& sweepParams,
                                       std::vector<int32_t>& txAntennas, std::vector<int32_t>& rxAntennas);
    // True when the station shares RF paths (multiple ports and antennas) or
    // the multiplexer type has both of its two lowest bits set.
    virtual bool IsMultiplexPathSwitchDue();

    uint32_t TotalSegmentDurationUs() const { return m_totalSegmentDurationUs; }

protected:
    // The channel the tester is set to: the band entry's first channel, else
    // its first frequency (kHz) as an uplink channel. Throws when the entry
    // has neither.
    int32_t TesterChannel(int32_t technology, const RZCSweepParamBlock& band, int32_t bandType);
    // The first band entry of sweep-parameter entry i; throws for a bad
    // index or a sweep without band entries.
    ESCSweepParams& SweepParamsAt(CESCParams& params, uint16_t i, const char* operation);

    uint32_t m_totalSegmentDurationUs = 0;
    std::unique_ptr<CSequenceBuilder> m_xoCalBuilder;
    std::unique_ptr<CSequenceBuilder> m_radioSetupBuilder;
    std::unique_ptr<CSequenceBuilder> m_tearDownBuilder;
};
