#pragma once
// The records through which algorithms hand tester measurements and sweeps
// to a measurement manager and get their results back: Tx step sweep,
// GSM step and frame sweeps, ORFS offsets, power with ACLR.
#include <cstdint>
#include <vector>

struct TE_Tx_Sweep_Cfg {
    int32_t channel = 0;
    double startLevel = 0.0;      // dBm
    double levelStep = 0.0;       // dB
    double stepDurationMs = 0.0;  // ms
    int32_t stepCount = 0;
    uint32_t filterBandwidth = 0;
    bool bandpassFilter = false;
    double lowestLevel = 0.0;         // dBm
    double triggerLowestLevel = 0.0;  // dBm
};

struct GSM_Tx_Sweep_Cfg {
    double expectedPower = 0.0;  // dBm
    double measLength = 0.0;     // microseconds
    double stepLength = 0.0;     // microseconds
    double triggerOffset = 0.0;  // microseconds
    int32_t numSteps = 0;
    bool useTriggerThreshold = false;
    double triggerThreshold = 0.0;  // dB
    bool listMode = false;
};

struct GSM_V4_Sweep_Cfg {
    std::vector<std::vector<int32_t>> channels;  // per band
    std::vector<int32_t> bands;
    std::vector<int32_t> rxDlLevels;  // dBm
    uint16_t numBands = 0;
    uint16_t numChannels = 0;
    uint16_t numFrames = 0;
    uint16_t txGroup1FramesPerChannel = 0;
    uint16_t txGroup2FramesPerChannel = 0;
    uint16_t framesAfterBand = 0;
    uint8_t reserved = 0;
    bool txGroup1Enabled = false;
    bool txGroup2Enabled = false;
    bool rxFramesEnabled = false;
    bool rxGroup2Enabled = false;
    bool rxOnlySweep = false;
};

struct TE_ORFS_Config {
    int32_t samples = 0;
    std::vector<double> offsetsKHz;
};

struct TE_Power_ACLR_Params {
    int32_t technology = 0;
    int32_t band = 0;
    int32_t channel = 0;
    double expectedLevel = 0.0;  // dBm
    double levelMargin = 0.0;    // dB
    int32_t aclrAverages = 0;
    int32_t bandwidthType = 0;
};

struct TE_ACLR_Results {
    double aclrMinus2 = 0.0;
    double aclrMinus1 = 0.0;
    double aclrPlus1 = 0.0;
    double aclrPlus2 = 0.0;
    double eutraMinus1 = 0.0;
    double eutraPlus1 = 0.0;
    uint8_t eutraValid = 0;
};
