#pragma once
// The tester's view of one segment of a calibration or ESC sweep: what the
// measurement manager needs to decide whether the tester must follow
// frequency changes and how long the sweep runs.
#include <cstdint>

struct TE_Segment {
    int32_t channel = 0;
    double segmentLengthMs = 0.0;
    uint8_t testerAction = 0;  // 1 where the tester acts
    int32_t channel2 = 0;      // second tuning value, compared like the channel
    // What the tester needs to follow the segment in its list mode.
    int32_t antenna = -1;             // -1 keeps the current antenna
    double expectedUlPowerDbm = 0.0;  // analyzer reference level
    double dlLevelDbm = 0.0;          // generator level
    int32_t bandwidth = 0;            // measurement bandwidth code
    double levelStepDb = 0.0;
    double stopLevelDbm = 0.0;
    int32_t rfMode = 0;               // phone RF mode of the band
    uint8_t secondaryTesterAction = 0;
    int32_t frequencyOffsetKHz = 0;   // Rx sweeps: added to the downlink; 0 keeps the last
};
