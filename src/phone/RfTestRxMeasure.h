#pragma once
// The FTM RF-test Rx measurement: what one receiver sees on a configured
// carrier (power, LNA state, sensitivity, C/N, peak frequency, self-test
// spurs, statistics, multi-tone results, frequency error) and its IQ
// capture written to a binary file.
#include <cstdint>
#include <string>
#include <vector>

#include "phonelib/diag/DlixTypes.h"

struct FtmPropertyList;

// In-process records (never on the wire), so naturally aligned.
struct RfTestRxMeasureSetting {
    uint32_t technology = 0;
    uint32_t commandWord = 0;
    uint32_t carrier = 0;
    uint32_t device = 0;
    uint32_t gsmValueA = 0;
    uint32_t gsmValueB = 0;
    uint32_t reserved1 = 0;
    uint32_t reserved2 = 0;
    double expectedLevel = 0;
    uint8_t rxPower = 0;
    uint8_t lnaState = 0;
    uint8_t estimatedSensitivity = 0;
    uint8_t peakFrequency = 0;
    uint8_t cToN = 0;
    uint8_t numberOfTones = 0;
    uint8_t multiToneSensitivity = 0;
    uint8_t multiTonePeakFrequency = 0;
    uint8_t multiToneCToN = 0;
    uint8_t iqCapture = 0;
    uint8_t reserved3 = 0;
    uint8_t extraQuery = 0;
    uint16_t property17 = 0xFFFF;
    uint8_t selfTestSensitivity = 0;
    uint32_t property26 = 0;
    uint8_t frequencyError = 0;
    double frequencyErrorParameter = 0;
    uint8_t statistics = 0;
    uint32_t lteOption = 0;
};

struct RfTestRxMeasureResult {
    int16_t rxPower = 0;
    uint16_t lnaState = 0;
    double peakFrequency = 0;
    double cToN = 0;
    double estimatedSensitivity = 0;
    double sampleRate = 0;
    int32_t property15 = 0;
    int32_t property14 = 0;
    double selfTestSensitivity = 0;
    uint32_t spursReported = 0;
    double spurOffsets[256] = {};
    double spurLevels[256] = {};
    uint8_t reserved[9] = {};
    uint8_t statisticsPresent = 0;
    double statistics[12] = {};  // properties 27 to 38
    double rxFrequencyError = 0;
    uint32_t numberOfTones = 0;
    double toneSensitivities[16] = {};
    double tonePeakFrequencies[16] = {};
    double toneCToN[16] = {};
};

// Blob results of an Rx measurement; the library allocates each entry's
// data as an array, the receiver releases it.
struct RfTestBlob {
    uint32_t id = 0;
    uint32_t reserved = 0;
    uint32_t size = 0;
    uint8_t* data = nullptr;
};
struct RfTestBlobList {
    static constexpr uint32_t kCapacity = 64;
    uint32_t count = 0;
    RfTestBlob entries[kCapacity];
};

struct RfTestRxMeasureRequest {
    std::vector<RfTestRxMeasureSetting> settings;
    RfTestRxMeasureResult* result = nullptr;
    std::string iqFileBaseName;
    uint8_t verbose = 0;
};

// The phone library's Rx measurement with blob results (handle, first word,
// second word, request, response, blobs, out second status, out FTM error
// code). The library installs it; until then the measurement answers that
// it is not available.
using RfTestRxMeasureBlobCommand = unsigned char (*)(DLIX_HANDLE handle, uint32_t first, uint32_t second,
                                                     const FtmPropertyList* request, FtmPropertyList* response,
                                                     RfTestBlobList* blobs, uint32_t* secondStatus,
                                                     uint32_t* ftmErrorCode);
void SetRfTestRxMeasureBlobCommand(RfTestRxMeasureBlobCommand command);

// False (nothing written) when the request would exceed the list limit.
bool BuildRxMeasureRequest(const std::vector<RfTestRxMeasureSetting>& settings, FtmPropertyList& request);
bool SendRxMeasure(DLIX_HANDLE handle, const std::vector<RfTestRxMeasureSetting>& settings, FtmPropertyList& response,
                   RfTestBlobList& blobs, uint32_t& ftmErrorCode);
// Writes exactly the bytes (no header); false, with the reason on the error
// stream, when the file cannot be written.
bool WriteIqCaptureFile(const uint8_t* data, uint32_t size, const std::string& path);
