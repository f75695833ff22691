#pragma once
// The groups every classic ESC sweep is parsed into before its agent builds
// records: common radio values, waveform, execution flags and the compute
// group. Lengths are in microseconds.
#include <cstdint>
#include <vector>

struct ESCCommonParams {
    int32_t RfMode = 0;
    int32_t NvMode = 0;
    int32_t Technology = 0;  // 10 LTE, 11 TD-SCDMA
    uint16_t Band = 0;
    uint8_t En_NBIoT_Cal = 0;
    uint8_t IsIoTFE = 0;
    uint32_t TuningSegmentLength = 0;       // "Tuning_Segment_Length"
    uint32_t FirstTuningSegmentLength = 0;  // "First_Tuning_Segment_Length"
    uint32_t ConfigSegmentLength = 0;       // "Config_Segment_Length"
    uint32_t TearDownDelay = 0;             // "Tear_Down_Delay"
    std::vector<uint32_t> SegmentLength;    // "Segment_Length"
    uint32_t WaveformChangeSegmentLength = 0;
    uint32_t EnhIntCalSegmentLength = 0;    // "Enh_Int_Cal_Segment_Length"
};

struct ESCWaveformParams {
    uint8_t WaveformType = 0;     // "Waveform Type"
    uint32_t TxBW = 0;            // "Tx BW"
    uint32_t RxBW = 0;            // "Rx BW"
    uint8_t NumRBs = 0;           // "Number_Of_RBs"
    uint8_t StartRB = 0;          // "Start_RB"
    uint16_t EulWaveformType = 0; // "EUL_Waveform_Type"
};

struct ESCExecutionFlags {
    uint8_t EnableSweepMode = 1;   // "Enable_Sweep_Mode"
    uint8_t ForceSCellTune = 0;    // "Force_SCell_Tune"
    uint8_t ForceRxTxStagger = 0;  // "Force_Rx_Tx_Stagger"
    uint8_t ForceFBRxStagger = 0;  // "Force_FBRx_Stagger"
};

struct ESCComputeParams {
    uint16_t Code = 0xFFFF;
    std::vector<uint16_t> PreSweepComputeList;
    std::vector<uint16_t> ComputeFromSweepList;
    std::vector<uint16_t> PostSweepComputeList;
    std::vector<uint16_t> ComputeForSweepList;
};
