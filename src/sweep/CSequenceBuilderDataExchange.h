#pragma once
// Data steps of a sweep: the phone hands its results back and learns which
// calibration kinds they belong to and which NV it writes itself. In segment
// mode one data segment with the request and response blocks, optionally
// carrying the FBRx gain results of the band.
#include <cstdint>
#include <string>
#include <vector>

#include "phonelib/ftm/SequencePayloads.h"
#include "sweep/CSequenceBuilder.h"

namespace DataRequest {
// Size of the request block's byte image and the marker of a data step.
constexpr size_t kSize = sizeof(ftm_seq_cal_data_opcode_req);
constexpr uint32_t kDataRequestMarker = 4096;
} // namespace DataRequest

// Duration of a data step: T microseconds covered by N tester steps.
struct DataStepTiming {
    uint16_t durationUs = 0;
    uint16_t testerSteps = 0;
};

// Layout of one Rx characterization record of a push (7284 bytes).
namespace RxCharPush {
constexpr size_t kSize = 7284;
constexpr size_t kTechnology = 2, kSubBand = 3, kFormat = 5, kGainStates = 6, kPathCount = 7, kBand = 8, kLnaMask = 10,
                 kGainStateValues = 12, kPaths = 108, kPath = 299, kMaxPaths = 24, kMaxGainStates = 16, kMaxLna = 8,
                 kMaxLimits = 8;
namespace Path {
constexpr size_t kRfmDevice = 0, kSignalPath = 2, kAntennaPath = 6, kPllId = 8, kOffsets = 11, kLimits = 267;
}
static_assert(kPaths + kMaxPaths * kPath == kSize && Path::kLimits + 4 * kMaxLimits == kPath &&
              Path::kOffsets + 2 * kMaxGainStates * kMaxLna == Path::kLimits);
} // namespace RxCharPush

class CSequenceBuilderDataExchange : public CSequenceBuilder {
public:
    void AppendSquenceActivities(SweepContext& context, ESCSweepParams& params, sweep& sw, ESCSweepInfo& info,
                                 std::vector<std::string>& errors) override;
    virtual void AppendPushFBRxGainResultSegment(SweepContext& context, ESCSweepParams& params, sweep& sw,
                                                 ESCSweepInfo& info, std::vector<std::string>& errors);
    virtual void AppendPushRxCharDataSegment(SweepContext& context, ESCSweepParams& params, sweep& sw,
                                             ESCSweepInfo& info, std::vector<std::string>& errors);
    // Calibration flags and NV write mask of a data record.
    static void RecordFlagsAndMask(SweepContext& context, const ESCSweepParams& params, uint32_t& flags, uint32_t& mask);

    void AppendSegments(SweepContext& context, ESCSweepParams& params, sweep& sw,
                        std::vector<std::string>& errors) override;

    // Sets the NV write mask of the sweep's last data record to its
    // calibration flags without bit 0x8 (when the flag is set).
    static void EnableNVWriteOnLastDataRecord(sweep& sw, bool enable);

private:
    // The bulk data record of the Volterra kernel characterization and its
    // copies before the marked records.
    // False when the matrix placement finds no frame (nothing added).
    bool AppendVolterraDataRecord(SweepContext& context, ESCSweepParams& params, sweep& sw, std::vector<std::string>& errors);

public:

    // T = M x ceil(D' / M), D' = D capped at 60000 (36000 when asked for and
    // D does not exceed 60000); false when M is 0.
    static bool ComputeDataStepTiming(int32_t dataSegDurationUs, uint16_t measSegDurationUs, bool shortStep,
                                      DataStepTiming& out);
    // Calibration flags and NV write mask of a data segment.
    static void SegmentFlagsAndMask(SweepContext& context, const ESCSweepParams& params, uint32_t& flags, uint32_t& mask);
};
