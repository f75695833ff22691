#pragma once
// The classic agent of the APT frequency-compensation sweeps (types 3, 4
// and 10): builds one group of records per Tx channel from the parsed Tx and
// Rx frequency-compensation groups, turns them into the phone's segment list,
// runs the tester's calibration sweep and writes each measured Tx power into
// its record. Also carries the carrier-aggregation adjustments of a built
// segment list (stretch the first group, the PCell reference segment, group
// alignment, trimming of repeated Tx measurements).
#include <cstdint>
#include <string>

#include "cleancal/TE_Segment.h"
#include "sweep/agents/CESCSweepAgent.h"

class IESCFreqCompParser;

class CESCSweepAgentAPTFreqComp : public CESCSweepAgent {
public:
    CESCSweepAgentAPTFreqComp();
    ~CESCSweepAgentAPTFreqComp() override;

    std::string GetAgentName() override;
    void Build_Sweep(CESCParams& params, uint16_t& i) override;
    void CreateSweepRecordList(CESCParams& params, sweep& entry, ESCSweepInfo& info, uint16_t i,
                               ErrorList& errors) override;
    void TE_Configure_Sweep(CESCParams& params, uint16_t i) override;
    void TE_Execute_Sweep(CESCParams& params, uint16_t i) override;
    void TE_Fetch_Sweep_Results(CESCParams& params, uint16_t i) override;

    // Carrier-aggregation adjustments of a built segment list.
    virtual void PrepareCASweep(uint32_t technology, sweep& entry, ESCSweepInfo& info);
    // From the positions to the end; leaves both positions at the ends.
    virtual void TrimRepeatedTxMeasSegments(sweep& entry, RecordPos& recordPos, TimingPos& timingPos,
                                            ESCSweepInfo& info);
    // Resets both positions to the list starts when it changed the lists.
    virtual void AlignChannelGroup(sweep& entry, RecordPos& recordPos, TimingPos& timingPos);
    virtual void SetCAPCellTxOverride(RecordPos recordPos, TimingPos timingPos, const ESCSweepInfo& info);
    virtual uint32_t CountRecordsInLastGroup(const sweep& entry);

    // The list work of the carrier-aggregation adjustments, shared with the
    // measurement handler, which adjusts the sweeps it builds itself.
    // The records at the end of the sweep on the last record's channel, one
    // less when the last record is a Tx measurement.
    static uint32_t RecordsInLastGroup(const sweep& entry);
    // The channel group that starts at `position`: whether its record is a
    // configuration record, whether a later configuration record was found
    // (with both lists walked together from the two positions) and how many
    // records the group held before trimming. A group longer than
    // `groupSize` loses the records (and steps) from position + groupSize up
    // to the next configuration record.
    struct ChannelGroupTrim {
        bool atConfig = false;
        bool nextFound = false;
        size_t length = 0;
    };
    static ChannelGroupTrim TrimChannelGroup(sweep& entry, size_t position, size_t stepPosition, uint32_t groupSize);
    // Steps start .. start + groupSize - 1 take the expected and downlink
    // levels of the step 2 x groupSize further on when the sweep has more
    // than 3 x groupSize records, groupSize further on when it has at least
    // 2 x groupSize, else their own; for LTE (technology 10) also the RF mode
    // of the band of the record at the same place.
    static void CopyGroupLevels(uint32_t technology, sweep& entry, uint32_t groupSize, size_t start);

    // ceil(lengthUs / (durationMs x 1000)) as a 16-bit number; a duration of
    // 0 gives 0 with a debug line naming the operation.
    uint16_t StepsCovering(uint32_t lengthUs, double durationMs, const char* operation);

    // The step's carrier count (2 or 3 on multi-carrier Rx steps).
    static int32_t CarrierCount(const ESCSegmentTiming& step) { return step.value1; }
    static void SetCarrierCount(ESCSegmentTiming& step, int32_t count) { step.value1 = count; }
    // The tester's view of a step; the carrier count is its second tuning key.
    static TE_Segment ToTesterSegmentWithCarriers(const ESCSegmentTiming& step);

protected:
    // Parses the groups (the FB-gain group only when asked) through the
    // process-wide parser; false with an error entry when there is none.
    bool ParseGroups(CESCParams& params, uint16_t i, ESCSweepInfo& parsed, bool withFBGain, ErrorList& errors);
    // The lists that feed the records must hold an entry per PA state (per
    // Rx step for the Rx lists, when asked); one error entry per short list.
    static void CheckListLengths(const ESCSweepInfo& g, bool rxNeeded, ErrorList& errors);

    // Radio configuration (channel, length) of a record.
    static void SetRadioConfig(ESCSweepRecord& r, const ESCSweepInfo& g, uint32_t channel, uint32_t lengthUs);
    static void SetStep(ESCSegmentTiming& s, const ESCSweepInfo& g, uint32_t channel, double expectedDbm,
                        uint32_t lengthUs, double downlinkDbm, uint8_t testerAction);
    // The Tx override of PA-state entry j for the master device.
    static void SetTxEntry(ESCSweepRecord& r, const ESCSweepInfo& g, size_t j);
    static void SetRxEntry(ESCSweepRecord& r, const ESCSweepInfo& g, uint32_t action, uint32_t powerMode,
                           uint32_t expectedAgc, uint16_t calType, uint8_t dcOption = 0);

    // Throws the reference-channel message when r + 25 is not a channel of
    // the sweep's band.
    void CheckSecondCarrier(const ESCSweepInfo& g);
};
