#pragma once
// Radio set-up of a sweep built as ESC sweep records: when the radio
// configuration of the step differs from the one set up last, a record whose
// radio-setup area lists every RF path to tune (format 0), the tester steps
// covering it and an execute or polling record by the kind of change. List
// mode fills the sweep's lists; matrix mode the lists per record-group key,
// each group padded to the steps-per-group count.
#include <cstdint>
#include <string>
#include <vector>

#include "sweep/CSequenceBuilder.h"

// One path of the set-up's path list.
struct RadioPathEntry {
    uint16_t rfmDevice = 0;
    int32_t signalPath = 0;
    uint16_t antennaPath = 0;
    int16_t reserved = 0;
    int32_t role = 255;  // 0 primary path, 1 first and 2 second path of the pair
    uint8_t bandwidth = 0;
    uint8_t nvContainer = 0;
    int32_t antennaNumber = 0;
};

class CSequenceBuilderRadioSetup : public CSequenceBuilder {
public:
    static constexpr uint16_t kActivityCode = 1;
    static constexpr uint32_t kPollingTimeoutUs = 40000;

    void AppendSquenceActivities(SweepContext& context, ESCSweepParams& params, sweep& sw, ESCSweepInfo& info,
                                 std::vector<std::string>& errors) override;
    virtual void AppendListModeRadioSetup(SweepContext& context, ESCSweepParams& params, sweep& sw, ESCSweepInfo& info,
                                          std::vector<std::string>& errors);
    virtual void AppendMatrixModeRadioSetup(SweepContext& context, ESCSweepParams& params, sweep& sw,
                                            ESCSweepInfo& info, std::vector<std::string>& errors);
    virtual uint32_t SumRecordDurations(const std::vector<ESCSweepRecord>& records) const;
    virtual ESCSweepRecord& MakeFillerRecord(ESCSweepRecord& record) const;
    virtual void OrderPathRecords(const SweepContext& context, std::vector<const BandPathRecord*>& records) const;

    void BuildRadioPathList(const SweepContext& context, std::vector<RadioPathEntry>& out) const;

protected:
    // The path list of a set-up (with the notice for an empty bandwidth
    // list); false, with an error entry, when the area cannot hold it.
    // Whether a primary path of the list has its FBRx Skip_Path set (the
    // band's FBRx gain on; checked for the sweep types the caller names).
    static bool FbrxSkipsPath(ESCSweepParams& params, const SweepContext& context, const std::vector<RadioPathEntry>& paths);
    bool PrepareSetUpPaths(const SweepContext& context, const char* where, std::vector<std::string>& errors,
                           std::vector<RadioPathEntry>& paths) const;
    // Writes the format-0 set-up area (header and one entry per path, RB
    // fields zeroed from the fourth entry when asked; byte 47 the low byte of
    // the signal path instead of the NV container when asked), logs the
    // parameters and returns the antenna number of the last primary path.
    static int32_t FillSetUpArea(uint8_t* area, const SweepContext& context, const std::vector<RadioPathEntry>& paths,
                                 const RZCCommonParams& c, int32_t type, bool limitRb, bool signalPathAt47);
    // Whether the build may go into the free build slots of earlier steps.
    static bool ParallelRetuneAllowed(const sweep& sw, const SweepContext& context, const RZCCommonParams& c, int32_t type);
public:
    static void FillRadioConfigEntry(uint8_t* entries, size_t index, int32_t rfMode, int32_t band, uint8_t subBand,
                                     uint8_t bandwidth, int32_t channel, const RadioPathEntry& path,
                                     uint8_t waveformType, uint8_t rbCount, uint8_t rbStart);
};
