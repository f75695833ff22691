#pragma once
// Radio set-up of a sweep built as segments: when the radio configuration
// of the step differs from the one set up last, a build segment with the
// radio-setup block (one entry per path and bandwidth), an execute segment,
// the tester steps covering both, and polling or filler segments.
#include <cstdint>
#include <string>
#include <vector>

#include "phonelib/ftm/RadioSetupPayload.h"
#include "sweep/CSequenceBuilder.h"

// Field positions of the radio set-up block, by the block's own layout.
namespace RadioSetupBlock {
constexpr size_t kFormat = RadioSetup::kVersion;
constexpr size_t kType = RadioSetup::kSetupKind;
constexpr size_t kTechnology = RadioSetup::kTechnology;
constexpr size_t kOperation = RadioSetup::kTearDown;
constexpr size_t kEntryCount = RadioSetup::kPathCount;
constexpr size_t kEntries = RadioSetup::kPaths;
constexpr size_t kEntrySizeV0 = RadioSetup::V0::kEntry;
constexpr size_t kEntrySizeV1 = RadioSetup::V1::kEntry;
constexpr size_t kMaxEntriesV0 = RadioSetup::V0::kMaxPaths;
constexpr size_t kMaxEntriesV1 = RadioSetup::V1::kMaxPaths;
} // namespace RadioSetupBlock

struct RadioSetupLengths {
    uint32_t buildUs = 0;
    uint32_t executeUs = 0;
    uint32_t stepUs = 0;
    uint16_t buildSteps = 0;
    uint16_t executeSteps = 0;
};

class CSequenceBuilderRadioSetupV1 : public CSequenceBuilder {
public:
    static constexpr uint16_t kActivityCode = 1;

    void AppendSquenceActivities(SweepContext& context, ESCSweepParams& params, sweep& sw, ESCSweepInfo& info,
                                 std::vector<std::string>& errors) override;
    void AppendSegments(SweepContext& context, ESCSweepParams& params, sweep& sw,
                        std::vector<std::string>& errors) override;

    static void DetermineRadioSetupType(const SweepContext& context, const SweepContext& stored, int32_t& type);
    static void ComputeRadioSetupSegmentLengths(int32_t technology, RZCCommonParams common, int32_t type,
                                                RadioSetupLengths& out, const ESCSweepParams& params,
                                                size_t bandwidthCount);
    // Splits the single value of each list into chunks of the largest
    // multiple of the step that fits 65000 us, the remainder last.
    static void SplitSegmentDurations(uint16_t measSegDurationUs, std::vector<uint32_t>& build,
                                      std::vector<uint32_t>& execute);
    static void BuildRadioPathListV1(const SweepContext& context, std::vector<RadioPathEntryV1>& out);
    static void FillRadioConfigEntryV1(uint8_t* entry, const SweepContext& context, const RadioPathEntryV1& path,
                                       const RZCCommonParams& waveform);
    static void AppendRadioSetupPollingSegment(const SweepContext& context, sweep& sw, uint32_t timeoutUs,
                                               uint16_t intervalUs, bool build);
    // The discovered length rounded to whole milliseconds, then to the next
    // multiple of q, with at least 2000 us margin over the discovered value.
    static uint32_t RoundDiscoveredLength(uint32_t discoveredUs, uint32_t roundedUs, uint32_t q);
};
