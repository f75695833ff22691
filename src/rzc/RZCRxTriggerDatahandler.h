#pragma once
// Result handler of the Rx trigger calibration (handler kind 10): keeps the
// last Rx-trigger build parameters and the last trigger results and logs
// them per band with their pass limits.
#include <array>
#include <cstdint>

#include "rzc/RZCDatahandler.h"

class CDataSetCollectionList;
struct RZCRxTriggerParams;

class RZCRxTriggerDatahandler : public RZCDatahandler {
public:
    static constexpr size_t kParamsSize = 28;
    static constexpr size_t kResultsSize = 4337;
    static constexpr size_t kEntrySize = 17;
    static constexpr size_t kMaxEntries = 255;
    static constexpr uint16_t kBuildActivity = 13;

    bool ForwardSlot4(const RZCBuildView* view) override;
    bool ForwardSlot5(const RZCBuildView* view) override;
    bool ForwardSlot6(RfCalResults* const* result) override;
    bool ForwardSlot7(RfCalResults* const* result) override;

    // Appends the collection " PARAMETERS: Rx Trigger Information": the
    // kept build parameters, the band's downlink trigger level and the
    // results of the last type-0 entry with their limits.
    void LogRxTriggerInfo(CDataSetCollectionList& resultLog, int32_t technology, int32_t band, uint8_t subBand,
                          const RZCRxTriggerParams& bandBlock);

private:
    void KeepResults(const RfCalResults* result);

    std::array<uint8_t, kParamsSize> triggerParams{};
    std::array<uint8_t, kResultsSize> triggerResults{};
};
