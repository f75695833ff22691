#pragma once
// Characterization data (data-opcode result type 5): RGI/bias, Pin and
// Volterra kernel characterization results of the XPT characterization
// sweeps. The RGI/bias and Pin records keep the phone's packed layout (the
// characterization handlers read them by byte position); the Volterra
// kernel results are typed and go to the block the caller provides.
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

class DataLogFileHandler;
class SweepStreamReader;
struct RfCalResults;

#pragma pack(push, 1)
// Record header shared by the RGI/bias and Pin records (26 bytes).
struct XptCharRecordHeader {
    uint8_t technology;
    uint16_t band;
    uint8_t subBand;
    int16_t path[5];  // rfmDevice, sigPath, antennaPath, auxId, pllId
    uint8_t a;
    uint32_t b;
    uint32_t c;
    uint16_t d;  // the Pin records' thermistor reading
    uint8_t listCount;
};
struct XptRgiBiasMeasurement {  // 7 bytes
    uint16_t rgi;
    uint8_t skip;
    int16_t compression;  // hundredths of a dB
    int16_t power;        // tenths
};
struct XptRgiBiasGroup {  // 865 bytes
    static constexpr unsigned kMeasurements = 120;
    uint32_t channel;
    uint16_t paState;
    uint16_t paBias;
    uint16_t selectedRgi;
    uint32_t iqGain;
    uint32_t envelopeScale;
    uint32_t unused;
    uint16_t paCurrent;
    uint8_t count;
    XptRgiBiasMeasurement measurements[kMeasurements];
};
struct XptRgiBiasRecord {  // 25976 bytes
    static constexpr unsigned kGroups = 30;
    XptCharRecordHeader header;
    XptRgiBiasGroup groups[kGroups];
};
struct XptPinMeasurement {  // 14 bytes
    uint32_t channel;
    int16_t compression;
    int16_t compressTx;
    int16_t pin;
    int16_t pinRoomTemp;  // data type 3
    int16_t pinNoDelta;   // data type 3
};
struct XptPinGroup {  // 249 bytes
    static constexpr unsigned kMeasurements = 16;
    uint16_t paState;
    uint16_t paBias;
    uint16_t rgi;
    uint32_t iqGain;
    uint32_t envelopeScale;
    uint32_t unused;
    uint16_t paCurrent;
    uint32_t value;
    uint8_t count;
    XptPinMeasurement measurements[kMeasurements];
};
struct XptPinRecord {  // 1521 bytes
    static constexpr unsigned kGroups = 6;
    XptCharRecordHeader header;
    XptPinGroup groups[kGroups];
    uint8_t flag;
};
#pragma pack(pop)
static_assert(sizeof(XptCharRecordHeader) == 26 && sizeof(XptRgiBiasMeasurement) == 7 && sizeof(XptRgiBiasGroup) == 865);
static_assert(sizeof(XptRgiBiasRecord) == 25976 && sizeof(XptPinMeasurement) == 14 && sizeof(XptPinGroup) == 249);
static_assert(sizeof(XptPinRecord) == 1521);

// Volterra kernel characterization: records of state groups (sub-records)
// of captures.
struct VolterraCapture {  // data type 2
    uint16_t therm = 0, rgi = 0, bias = 0;
    std::vector<std::array<float, 2>> samples;  // complex values
    std::vector<uint8_t> extra1, extra2;
};
struct VolterraKernelBlock {  // data type 4
    uint16_t a = 0, b = 0, c = 0;
    uint8_t d = 0;
    std::vector<uint32_t> values;
    std::array<std::vector<uint32_t>, 3> blocks;
};
struct VolterraGroup {
    static constexpr unsigned kCaptures = 10;
    uint8_t paState = 0, xptMode = 0;
    uint16_t etDelay = 0;
    int16_t icq = 0;
    uint32_t iqGain = 0, envelopeScale = 0, txfeGain = 0;
    uint8_t captureCount = 0;
    std::vector<VolterraCapture> captures;
    uint8_t kernelFlag = 0;  // set by data type 4
    std::vector<VolterraKernelBlock> kernels;
};
struct VolterraRecord {
    static constexpr unsigned kGroups = 8;
    uint8_t technology = 0;
    uint16_t band = 0;
    uint8_t subBand = 0;
    int16_t path[5] = {};
    uint8_t a = 0;
    uint32_t b = 0, c = 0;
    uint8_t kernelMaskVersion = 0;
    uint32_t kernelMask = 0, tapX1Delay = 0, tapX2Delay = 0;
    int16_t sampleCount = 0;
    uint8_t groupCount = 0;
    std::vector<VolterraGroup> groups;
};
struct VolterraCharBlock {
    static constexpr unsigned kRecords = 4;
    std::vector<VolterraRecord> records;
};

struct XptCharResults {
    static constexpr unsigned kRecords = 4;
    uint8_t rgiBiasPresent = 0;
    uint8_t rgiBiasCount = 0;
    std::unique_ptr<std::array<XptRgiBiasRecord, kRecords>> rgiBias;  // made when the first record arrives
    uint8_t pinPresent = 0;
    uint8_t pinCount = 0;
    std::array<XptPinRecord, kRecords> pin{};
    uint8_t volterraPresent = 0;
    std::shared_ptr<VolterraCharBlock> volterra;  // provided by the caller; absent: parsed and dropped
};

// Characterization data (result type 5): returns the result of the last
// characterization parser it ran (false when it ran none).
bool ParseXptCharacterizationData(DataLogFileHandler& log, RfCalResults& results, int segment, SweepStreamReader& rd);
