#pragma once
// Settings of the GSM receiver gain-range calibration run as one FTM
// command sequence: timing, opening burst, and per band its channels and
// groups of gain ranges.
#include <cstdint>
#include <map>
#include <vector>

struct GsmFtmSeqRxCalParams {
    int32_t Marker_Burst_Frames = 2;
    double Frame_Duration_ms = 4.615;
    double Channel_Settle_Frames = 0.0;
    double Band_Settle_Frames = 0.0;
    double Tx_Power_Level = 0.0;  // sent x 100
    uint8_t Averages = 1;
    std::map<uint16_t, std::vector<int32_t>> Channels_By_RF_Mode;
    // One entry per band, in the order of Channels_By_RF_Mode.
    std::vector<std::map<double, std::vector<int32_t>>> Gain_Ranges_By_Band;
};

// Eight readings per gain-range measurement; a band owns 64 entries.
struct GsmRxGainRangeReading {
    int32_t rssi[8] = {0, 0, 0, 0, 0, 0, 0, 0};
};
