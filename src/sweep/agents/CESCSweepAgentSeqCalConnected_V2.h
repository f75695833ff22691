#pragma once
// The connected self-calibration agent of RZC sweep type 2000 (V2): builds a
// sweep's segment list band by band, path group by path group and channel
// by channel (radio set-up, FBRx gain or common cal, Rx gain, data
// exchange, tear-down), generates the segments' opcodes, queues the sweep,
// and turns a sweep the tester cannot run in one list-mode sweep into a
// serial calibration.
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "cleancal/TE_Segment.h"
#include "sweep/CRZCRFCRepository.h"
#include "sweep/SweepContext.h"
#include "sweep/agents/CESCSweepAgentSeqCal.h"

class CSequenceBuilder;
class CDataSetCollectionList;

class CESCSweepAgentSeqCalConnected_V2 : public CESCSweepAgentSeqCal {
public:
    using PathGroups = std::vector<RZCCalPathGroup>;

    CESCSweepAgentSeqCalConnected_V2();
    ~CESCSweepAgentSeqCalConnected_V2() override;

    std::string GetAgentName() override;
    void Build_Sweep(CESCParams& params, uint16_t& i) override;
    // Builds entry i's segment list into `entry`; then, while `errors` stays
    // empty, transforms it, generates its opcodes and queues it, and applies
    // the tester's limits.
    void CreateSweepSegmentList(CESCParams& params, sweep& entry, uint16_t i, ErrorList& errors) override;
    void Clean_Up(CESCParams& params, uint16_t i) override;
    // True when i was registered as redundant (multi-DUT); asking about the
    // largest registered index empties the registry.
    void IsSweepRegistered(uint16_t i, bool& registered) override;
    // Adds the handler kinds of the sweep's options to the chains (which are
    // not emptied first).
    void RegisterResultHandlers(const ESCSweepParams& sweepParams) override;

    // When a sweep-mode sweep exceeds the tester's limits: the sweep is
    // emptied and rebuilt serially (an FBRx sweep keeps FBRx in sweep mode
    // and gets an Rx-only serial entry appended to the parameter list).
    virtual void ApplyTesterSweepLimits(CESCParams& params, sweep& entry, uint16_t i, ErrorList& errors);
    // The limits of the station's tester ("Call_Processor1Name").
    virtual bool IsSweepWithinTesterLimits(uint32_t technology, int32_t txBandwidth, uint32_t timingCount,
                                           uint32_t segmentTimeMs, uint32_t& recordLimit);
    // LTE groups with exactly one Rx entry are not built.
    virtual bool IsPathGroupSkipped(const SweepContext& context, const RZCCalPathGroup& group);
    // Counts the context's enabled Rx entries whose keys are new to `keys`
    // and disables the others; false when nothing was new or there is no Rx
    // entry.
    virtual bool RegisterNewRxPathEntries(SweepContext& context, std::set<ESCLookupKey>& keys, int32_t& counter);
    // The FBRx-side (sorted, at most 16) or the Rx-side (one channel per
    // uplink frequency, at most 16) channel list of a group; fbrxListFlag
    // tells which one the walk uses.
    virtual void BuildPathGroupChannelLists(const RZCCalPathGroup& group, const RZCSweepParamBlock& band,
                                            int32_t rfMode, uint8_t& fbrxListFlag, std::vector<int32_t>& fbrxList,
                                            std::vector<int32_t>& rxList);
    // Completes the bias and ICQ lists of the group's first FBRx path from
    // the APT characterization data of the phone's PA.
    virtual void PopulateIcqAndBiasValues(uint8_t flag, ESCLookupMap<RZCFBRxGainParams>& fbrxPaths, int32_t rfMode,
                                          int32_t technology, int32_t band, uint8_t subBand,
                                          const RZCCalPathGroup& group, ErrorList& errors);
    virtual bool ValidateSweepParams(const ESCSweepParams& entry, ErrorList& errors);
    virtual void CreateSweepSegmentList_Impl(CESCParams& params, sweep& entry, uint16_t i, ErrorList& errors);
    // Only the data-exchange segments of each band entry of entry i.
    virtual void CreateDataExchangeSegmentList(CESCParams& params, sweep& entry, uint16_t i, ErrorList& errors);
    virtual void TransformSegmentList(sweep& entry, ErrorList& errors);
    virtual void GenerateOpcodesAndQueueSweep(CESCParams& params, sweep& entry);
    // Serial calibration of later technologies: groups lose their FBRx list
    // unless it is all they hold.
    virtual void DropFBRxEntriesForSerialCal(SweepContext& context, PathGroups& groups);
    // Multi-DUT: which of the band entry's enabled path keys earlier sweeps
    // have not calibrated yet.
    virtual void MarkPathEntriesAcrossSweeps(int32_t bandPosition, const PathGroups& groups, bool& onlyRxNew,
                                             bool& noNewFbrx, bool& noNewRx);
    // Calibration kinds: 1 full path, 2 offset, 0 characterization path.
    virtual void GetPathKindLists(const RZCRxCommonOptions& options, std::vector<uint8_t>& fbrxKinds,
                                  std::vector<uint8_t>& rxKinds);

    // Execution: sweep mode (tester list sweep and the whole segment list on
    // the phone) or serial mode (segments rebuilt one timing each, the
    // tester stepped through channel and level groups, the phone executing
    // one group at a time).
    void Cfg_And_Execute_Measurements(CESCParams& params, uint16_t i) override;
    void TE_Configure_Sweep(CESCParams& params, uint16_t i) override;
    void TE_Execute_Sweep(CESCParams& params, uint16_t i) override;
    void TE_Fetch_Sweep_Results(CESCParams& params, uint16_t i) override;
    void UUT_Cfg_And_Execute_Sweep(CESCParams& params, uint16_t i) override;
    void UUT_Fetch_Sweep_Results(CESCParams& params, uint16_t i) override;
    void Wait_For_Sweep_To_Complete(CESCParams& params, uint16_t i) override;
    void Wait_For_UE_Sweep_To_Complete(CESCParams& params, uint16_t i) override;
    void Post_SweepExecution(CESCParams& params, uint16_t i) override;
    // Hands the sweep's calibration times and results to the handler chains;
    // the result tables go to `resultLog`.
    using CESCSweepAgentSeqCal::Log_Sweep_Results;
    virtual void Log_Sweep_Results(CDataSetCollectionList& resultLog, CESCParams& params, uint16_t& i);
    // Serial mode: one timing per segment; every downlink offset 0 becomes
    // 500 kHz. Throws "Sweep Record is empty ..." for a first timing of
    // length 0.
    virtual void Build_Serial_Rx_RecordList(CESCParams& params, uint16_t i);
    // Gives the timings without a downlink level (-115) the level of their
    // channel's run, backwards and then forwards.
    virtual void FillUnsetDownlinkLevels(CESCParams& params, uint16_t i);
    virtual void Serial_RZC_Rx_Measurements(CESCParams& params, uint16_t i);
    // Runs segments [first, last] on the phone and fetches their results.
    virtual bool Cfg_And_Execute_Measurements_And_Fetch_Sweep_Result(CESCParams& params, uint16_t i,
                                                                     DLIX_HANDLE handle, size_t first, size_t last,
                                                                     bool lastSweep);

    // A multi-phone station sharing its RF paths: switches the shared path
    // to the antennas of the entry's enabled paths over its band entries
    // (Tx antenna `index` of the sorted list, every Rx antenna) and returns
    // the multiplexer's answer; false when there is no such Tx antenna.
    virtual bool SwitchMultiplexPathByAntennas(int32_t technology, const ESCSweepParams& entry, size_t index);
    // The station shares its RF paths between phones: the multiplexer's
    // multiple-ports-multiple-antennas setting, or both bits 0 and 1 of its
    // type.
    static bool IsSharedPathStation();

    // Process-wide state shared by every V2 agent.
    static std::set<uint16_t>& RegisteredSweepIndices();
    static std::map<int32_t, std::set<ESCLookupKey>>& CalibratedPathKeysByBand();

protected:
    std::unique_ptr<CSequenceBuilder> m_radioSetupBuilder;
    std::unique_ptr<CSequenceBuilder> m_tearDownBuilder;
};
