#pragma once
// Output records of the unified property-list queries (packed, positions
// fixed for the callers).
#include <cstddef>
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

// mmW sub-array geometry (positions in bytes as the callers read them).
struct SubArrayFeedPoint {
    uint8_t pin, x, y, z;
};
struct SubArrayDevice {  // 35 bytes
    uint8_t deviceId;
    uint8_t antennaGroupId;
    SubArrayFeedPoint feeds[8];
    uint8_t feedCount;
};
struct SubArrayBand {  // 1028 bytes
    uint16_t beamCount;
    uint16_t band;
    uint16_t beamIds[256];
    uint16_t secondBeamValues[256];
};
struct SubArrayRecord {  // 4427 bytes
    uint8_t id;                  // 0
    uint8_t deviceCount;         // 1
    SubArrayDevice devices[8];   // 2
    uint32_t polarization;       // 282
    uint32_t bandMask;           // 286
    uint16_t phiStart;           // 290
    uint16_t phiStop;            // 292
    uint16_t thetaStart;         // 294
    uint16_t thetaStop;          // 296
    uint8_t bandCount;           // 298
    SubArrayBand bands[4];       // 299
    uint16_t groupValues[4][2];  // 4411: per band, by antenna group id
};
struct SubArrayInfo {
    static constexpr unsigned kSubArrays = 256;
    uint16_t count;     // 0
    uint32_t version;   // 2
    SubArrayRecord subArrays[kSubArrays];  // 6
};
static_assert(sizeof(SubArrayDevice) == 35 && sizeof(SubArrayBand) == 1028 && sizeof(SubArrayRecord) == 4427);
static_assert(offsetof(SubArrayRecord, polarization) == 282 && offsetof(SubArrayRecord, bands) == 299 &&
              offsetof(SubArrayRecord, groupValues) == 4411 && offsetof(SubArrayInfo, subArrays) == 6);

// Hardware connection table. A version-0 answer fills up to eight 82-byte
// entries; a version-1 answer up to eight 1575-byte entries (positions
// within an entry: HwConnectionEntry).
struct HwConnectionInfo {
    static constexpr unsigned kV0EntrySize = 82;
    static constexpr unsigned kV0Entries = 8;
    static constexpr unsigned kV1EntrySize = 1575;
    static constexpr unsigned kV1Entries = 8;
    uint8_t v0Count;    // 0
    uint8_t v1Count;    // 1
    uint32_t version;   // 2
    uint16_t value;     // 6
    uint8_t entries[kV1Entries * kV1EntrySize];  // 8
};
static_assert(offsetof(HwConnectionInfo, entries) == 8);
namespace HwConnectionEntry {
constexpr unsigned kLength = 0;          // uint16: the opening property's length
constexpr unsigned kSlotCount = 2;       // byte: last slot index + 1 (type 6)
constexpr unsigned kSlots4 = 3;          // 34 bytes per slot
constexpr unsigned kSlots5 = 547;        // 17 bytes per slot
constexpr unsigned kSlots6 = 819;        // 24 bytes per slot
constexpr unsigned kSubElementCount = 1203;
constexpr unsigned kSubElements = 1214;  // 10 bytes each: uint16 length, 8 bytes
constexpr unsigned kSlotValues = 1254;   // uint16 per slot
constexpr unsigned kSlots9Present = 1286;
constexpr unsigned kSlots9 = 1287;       // 18 bytes per slot
constexpr unsigned kSlotsPerEntry = 16;
constexpr unsigned kSubElementsPerEntry = 4;
} // namespace HwConnectionEntry
#pragma pack(pop)

struct UnifiedCalInputParams {
    CalInputPowerMode powerModes[24] = {};
    std::vector<CalInputTxPath> txPaths;
};

// The board id the last calibration-device query reported (-1: none yet);
// the sweep-parameter reader chooses its board file by it.
int32_t DlixGetCurrentBoardId();
void DlixSetCurrentBoardId(int32_t boardId);
