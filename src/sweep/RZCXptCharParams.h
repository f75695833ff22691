#pragma once
// Parameter records of the XPT characterization steps (Pin, RGI-bias
// determination, Volterra kernel), filled by the characterization
// algorithms that prepare the sweep; the builders copy the values through.
#include <cstdint>
#include <vector>

struct XptPinCharParams {
    uint32_t P0 = 0;
    std::vector<uint32_t> P1;                  // at most 16
    std::vector<uint16_t> P2, P3, P4;          // per entry, at most 6
    std::vector<double> P5;                    // written x 10
    std::vector<uint16_t> P6;
    std::vector<double> P7;                    // written x 100
    uint8_t P8 = 0;
    uint8_t overrideFlag = 0;
    uint32_t P9a = 0, P9b = 0, P9c = 0;
    uint8_t limitFlag = 0;
    uint8_t P10 = 0;
    std::vector<double> P11a, P11b;            // written x 100
    uint16_t buildDurationUs = 0;
    uint16_t executeDurationUs = 0;
    uint16_t pollIntervalUs = 0;
    uint32_t pollTimeoutUs = 0;
    uint8_t extensionFlag = 0;
    std::vector<uint16_t> P12;                 // at most 128
    uint16_t P13 = 0;
};

struct XptRgiBiasCharParams {
    uint32_t R0 = 0;
    uint16_t R1 = 0;
    std::vector<uint16_t> rgis;                // at most 30
    std::vector<uint16_t> biases;              // at most 120
    std::vector<double> expectedPowers;        // per RGI, dBm
    uint16_t R2 = 0;
    double R3 = 0.0;                           // written x 100
    uint8_t overrideFlag = 0;
    uint32_t R4a = 0, R4b = 0, R4c = 0;
    uint8_t R5 = 0;
    uint8_t R6 = 0;
    uint16_t buildDurationUs = 0;
    uint16_t executeDurationUs = 0;
};

struct XptVolterraCharParams {
    std::vector<uint16_t> entries;             // low byte: the entry's PA state; at most 8
    std::vector<uint8_t> xptModes;             // per entry: 1 EPT, 2 ET
    std::vector<std::vector<uint16_t>> rgis;   // per entry, at most 10
    std::vector<std::vector<uint16_t>> biases; // per entry, at most 10
    uint16_t V0 = 0, V1 = 0, V2 = 0;
    uint8_t overrideFlag = 0;
    uint8_t delayFlag = 0;
    uint8_t V3 = 0;
    uint32_t V4a = 0, V4b = 0, V4c = 0;
    uint32_t V5a = 0, V5b = 0, V5c = 0;
    std::vector<uint16_t> etList;              // at most 128
    uint32_t V6 = 0;                           // written as 16 bits
    uint16_t buildDurationUs = 0;
    uint16_t executeDurationUs = 0;
    uint16_t pollIntervalUs = 0;
    uint32_t pollTimeoutUs = 0;
};

// The RGI-bias section of a band's RZC parameter block (connected mode).
struct RZCXptRgiBiasSection {
    uint8_t enabled = 0;               // RGI-bias determination, 1 = run
    uint16_t segmentDurationUs = 0;
    uint8_t testerMeasures = 0;
    XptRgiBiasCharParams params;
};
