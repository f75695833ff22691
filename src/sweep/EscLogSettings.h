#pragma once
// The settings of a sweep that only its data logs read: the linearizer's
// power window and step limits, the internal-calibration reference and
// FB-gain error limits, and the Rx offset limits per device. The ESC test
// fills them from the sweep parameters; powers in dBm, steps in dB.
#include <array>
#include <cstdint>
#include <vector>

struct ESCSweepLogSettings {
    // Linearizer: one entry per position of the linearizer group's PA state
    // list (the Max_Expected_Pwr list is LinSweep.MaxExpectedPowerList).
    std::vector<double> MinStartPwrList;   // "Min_Start_Pwr"
    std::vector<double> LowestEndPwrList;  // "Lowest_End_Pwr"
    double DeltaPwrLowerLimit = 0.0;       // lower limit of a power step
    double DeltaPwrLimitPerRgiStep = 0.0;  // upper limit of a power step per RGI step
    uint8_t LimitsEnabled = 0;             // per-PA power window checked (with the run's switch)
    uint8_t UseStaticSwitchPoints = 0;     // 1: the window's start and end bounds come from the switch points
    uint8_t SkipHdetRangeCheck = 0;
    uint8_t XptSwp1Export = 0;             // type 2 sweeps export their RGI-versus-power rows
    uint8_t RefMeasPresent = 0;            // 1: internal-cal records carry a reference (box) power
    uint8_t FBGainMode = 0;                // 2: FB-gain linearizer and frequency compensation
    // FB-gain error limit: thresholds (dBm, descending) with one limit (dB)
    // each; the default applies when the thresholds are empty. 999.0: no limit.
    double DefaultErrorLimit = 999.0;
    std::vector<double> ErrorLimitThresholds;
    std::vector<double> ErrorLimits;

    // Rx frequency compensation: offset limits per Rx device, one value per
    // limit index (power mode + 2 x LNA state with several power modes, else
    // the LNA state).
    std::array<std::vector<int32_t>, 8> RxOffsetUpperLimits;
    std::array<std::vector<int32_t>, 8> RxOffsetLowerLimits;
    // The primary/secondary-cell offset difference is logged when the first
    // flag is non-zero, the second zero and the third 1.
    std::array<uint8_t, 3> OffsetDifferenceFlags{};
};
