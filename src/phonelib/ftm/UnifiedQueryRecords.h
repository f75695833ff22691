#pragma once
// Output records of the unified property-list queries (packed, positions
// fixed for the callers).
#include <cstdint>
#include <vector>

#pragma pack(push, 1)
struct UnifiedRffeDeviceInfo {
    uint8_t reserved[6];
    uint16_t status;              // 6
    uint16_t manufacturerIds[5];  // 8
    uint16_t productIds[5];       // 18
    uint16_t revisionIds[5];      // 28
};
static_assert(sizeof(UnifiedRffeDeviceInfo) == 38);

struct UnifiedCalDeviceAttributes {
    uint8_t status;
    uint8_t boardId;
};

struct TxOverrideParams {
    uint32_t iqGain;           // 0
    uint32_t envelopeScale;    // 4
    uint32_t txFeGain;         // 8
    uint8_t modulation;        // 12
    uint16_t numRbs;           // 13
    uint16_t startRb;          // 15
    uint8_t sprAction;         // 17
    uint8_t scsKhz;            // 18
    uint16_t mpr0Par;          // 19
    uint16_t minDigitalBackoff;  // 21
    uint8_t status;            // 23
};
static_assert(sizeof(TxOverrideParams) == 24);

struct CalInputPowerMode {
    uint32_t powerMode;
    uint32_t rgiMin;
    uint32_t rgiMax;
};

struct CalInputTxPath {
    uint16_t txRfmDevice;
    uint32_t txSignalPath;
    uint16_t txAntennaPath;
    uint16_t txPllId;
    uint16_t discreteVccCount;
    uint16_t discreteVcc[8];
};
static_assert(sizeof(CalInputTxPath) == 28);
#pragma pack(pop)

struct UnifiedCalInputParams {
    CalInputPowerMode powerModes[24] = {};
    std::vector<CalInputTxPath> txPaths;
};

// The board id the last calibration-device query reported (-1: none yet);
// the sweep-parameter reader chooses its board file by it.
int32_t DlixGetCurrentBoardId();
void DlixSetCurrentBoardId(int32_t boardId);
