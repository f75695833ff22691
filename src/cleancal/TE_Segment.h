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
};
