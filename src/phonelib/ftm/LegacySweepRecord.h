#pragma once
// Segment record of the legacy calibration sweep (98 bytes, packed) and its
// packing and opcode generation.
#include <cstdint>
#include <string>
#include <vector>

#pragma pack(push, 1)
struct LegacySweepRecord {
    uint16_t opcode;  // the low byte is the opcode
    uint16_t interval;
    uint8_t masterDevice;
    uint32_t slaveDevice;
    uint8_t rfMode;
    uint16_t channel;
    uint16_t txBandwidth;
    uint16_t rxBandwidth;
    uint8_t txWaveform;
    uint8_t reserved[2];
    uint8_t rbCount;
    uint8_t startRb;
    uint8_t txAction;
    uint8_t paState;  // 255 = none
    uint8_t rgi;
    uint32_t paBias;
    uint8_t txFlag;
    uint8_t hdetAverages;
    uint8_t lpmHdetAverages;
    uint8_t hdetOption;
    uint16_t rxCalAction;
    uint8_t rxPowerMode;
    int16_t expectedRxAgc;
    uint8_t rxFlag;
    uint16_t channelOffset;
    // Rx measurement block (56 bytes).
    uint16_t a;
    uint8_t b;
    uint8_t unused1;
    uint8_t c;
    uint8_t unused2;
    uint16_t d;
    uint8_t rxMeasAction;
    uint16_t e;
    uint8_t unused3[2];
    uint8_t f;
    uint8_t unused4[3];
    uint16_t g;
    uint8_t unused5[3];
    uint8_t h;
    uint8_t unused6;
    uint32_t i[8];
    uint16_t subOpcode;
};
static_assert(sizeof(LegacySweepRecord) == 98);
#pragma pack(pop)

// Appends the record's bytes; option is the caller's packet-flags value that
// a sub-opcode block carries. Returns the expected-result size.
uint32_t PackLegacySegment(const LegacySweepRecord& record, uint8_t option, std::vector<uint8_t>& out);
bool GenerateLegacyOpcode(LegacySweepRecord* record, bool cfgRadio, bool retune, bool cfgRx, bool measRx, int32_t rxMeasAction);
uint16_t MapRxActionToSubOpcode(int32_t rxMeasAction);
