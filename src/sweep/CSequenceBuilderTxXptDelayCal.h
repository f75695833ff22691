#pragma once
// Tx XPT delay calibration: built once on the first channel of a band (its
// activity id kept in the global repository under "XPT__Delay_handles"),
// later channels only run the stored build again; and the
// frequency-compensation exec step of the delay calibration.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "sweep/CSequenceBuilder.h"

namespace XptDelaySlot {
constexpr uint16_t kActivityCode = 11;
constexpr int32_t kFirstSegmentNumber = 30;  // segment mode's first build
constexpr const char* kHandleKey = "XPT__Delay_handles";
} // namespace XptDelaySlot

// The stored handle; the read throws CApplicationException without it.
bool HasXptDelaySequenceHandle();
int32_t GetXptDelaySequenceHandle();

class CSequenceBuilderTxXptDelayCal : public CSequenceBuilder {
public:
    class CSeqXptDelayCalImpl {
    public:
        void AddXPTDelaySequence(SweepContext& context, ESCSweepParams& params, sweep& sw, ESCSweepInfo& info,
                                 std::vector<std::string>& errors, bool segmentMode);
        void AddBuildRecord(const RZCXptDelayParams& p, SweepContext& context, sweep& sw, bool segmentMode);
        void AddExecStep(const RZCXptDelayParams& p, SweepContext& context, sweep& sw, bool segmentMode);
        void AddPolling(const RZCXptDelayParams& p, SweepContext& context, sweep& sw, uint32_t condition);
        static void FillDelayCalParams(uint8_t* block, const RZCXptDelayParams& p);
        static void SaveSequenceHandler(const SweepContext& context);
    };

    CSequenceBuilderTxXptDelayCal() : m_impl(std::make_unique<CSeqXptDelayCalImpl>()) {}

    void AppendSquenceActivities(SweepContext& context, ESCSweepParams& params, sweep& sw, ESCSweepInfo& info,
                                 std::vector<std::string>& errors) override;
    void AppendSegments(SweepContext& context, ESCSweepParams& params, sweep& sw,
                        std::vector<std::string>& errors) override;

private:
    std::unique_ptr<CSeqXptDelayCalImpl> m_impl;
};

class CSequenceBuilderXPTDelayFcomp : public CSequenceBuilder {
public:
    void AppendSquenceActivities(SweepContext& context, ESCSweepParams& params, sweep& sw, ESCSweepInfo& info,
                                 std::vector<std::string>& errors) override;
};
