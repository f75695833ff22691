#pragma once
// The IP2 section of the Tx-side RZC sweep parameters; the device list and
// the receive-chain mask are set per sweep by the IP2 sweep agent.
#include <cstdint>
#include <vector>

struct RZCIp2Params {
    std::vector<int32_t> devices;  // the low byte of each is used
    uint32_t rxChainMask = 0;      // its low byte is used
    int16_t OIP2_Delta_Min_Limit_dB10 = 0;
    uint16_t Poll_Interval = 0;
    uint32_t Poll_Timeout = 0;
    std::vector<int32_t> IP2CalBWList;  // bandwidths of the path being built
    uint32_t IP2CalMask = 0;            // bit 0 PRx, bit 1 DRx
};
