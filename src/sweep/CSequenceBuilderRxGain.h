#pragma once
// Rx gain calibration of one band and channel as self-calibration segments:
// the LNA gain states are measured in groups that share one downlink level,
// each group a build activity carrying the Rx gain block, an execute
// activity and the tester steps that set the downlink level.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "sweep/CSequenceBuilder.h"

// Layout of the Rx gain build block (201 bytes).
namespace RxGainBlock {
constexpr size_t kVersion = 0, kGainStateCount = 1, kGainStates = 2, kGainStateEntry = 3, kMaxGainStates = 8;
constexpr size_t kDeviceCount = 26, kDevices = 27, kDevice = 42, kMaxDevices = 4;
namespace Device {
constexpr size_t kRfmDevice = 0, kSignalPath = 2, kAntennaPath = 4, kReserved = 6, kPllId = 8, kLimits = 10;
}
constexpr size_t kWaveform = 195, kAgcSettling = 197, kAccumulation = 199;
static_assert(kDevices + kMaxDevices * kDevice == kWaveform);
} // namespace RxGainBlock

// Rx AGC value of a downlink level (truncated toward zero, 16 bits) and back.
int16_t RxAGCFromDLPower(int32_t technology, double dlPowerDbm);
double DLPowerFromRxAGC(int32_t technology, int32_t agc);

// The Rx gain parameters of a path: its own section (matched by signal
// path, RFM device, antenna path and PLL id, 0xFFFF matching any) or null.
const RZCRxGainParams* FindRxGainOverride(const std::map<RZCPathKey, RZCRxGainParams>& overrides, int32_t signalPath,
                                          uint16_t rfmDevice, uint16_t antennaPath, uint16_t pllId);

class CSequenceBuilderRxGain : public CSequenceBuilder {
public:
    void AppendSquenceActivities(SweepContext& context, ESCSweepParams& params, sweep& sw, ESCSweepInfo& info,
                                 std::vector<std::string>& errors) override;
    void AppendSegments(SweepContext& context, ESCSweepParams& params, sweep& sw,
                        std::vector<std::string>& errors) override;

    // True when Gain_States, DL_Powers, Gain_Limit_Max and Gain_Limit_Min
    // have one length and Num_Gain_States_Per_Segment is not 0.
    static bool ValidateRxGainParams(const RZCRxGainParams& p, std::vector<std::string>& errors);
    // Gain-state indexes grouped by equal consecutive DL powers, at most
    // perGroup each.
    static std::vector<std::vector<size_t>> GroupGainStates(const std::vector<int32_t>& dlPowers, size_t perGroup);
};
