#pragma once
// FBRx gain results as the data-exchange builder pushes them to the phone,
// and the narrow access to the process-wide FBRx gain results repository.
// The repository comes later; until a source is installed every query is
// empty, so pushes report that no FBRx gain data exist.
#include <cstdint>
#include <string>
#include <vector>

#include "phonelib/ftm/SequencePayloads.h"

struct FbrxGainMeasurement {
    uint8_t status = 0;  // 1: valid
    uint8_t value2 = 0;  // the record's byte at 2
    uint32_t value16 = 0;
    uint16_t value30 = 0;
    uint16_t value32 = 0;
    double gainDb = 0.0;
    uint8_t value36 = 0;
    uint8_t value37 = 0;
    uint16_t value44 = 0;  // the extra pair
    uint16_t value46 = 0;
};

struct FbrxGainChannelEntry {
    int32_t channel = 0;
    std::vector<FbrxGainMeasurement> measurements;
};

struct FbrxGainGroup {
    uint8_t key = 0;
    std::vector<FbrxGainChannelEntry> channels;
};

struct FbrxGainPathResult {
    int32_t signalPath = 0;
    uint16_t rfmDevice = 0;
    uint16_t antennaPath = 0;
    uint16_t pllId = 0;
    uint16_t segmentDuration = 0;
    uint8_t nvContainer = 0;
    bool extraPair = false;
    std::vector<FbrxGainGroup> groups;
};

class IFbrxGainResultsSource {
public:
    virtual ~IFbrxGainResultsSource() = default;
    virtual std::vector<FbrxGainPathResult> GetResults(int32_t technology, int32_t band, uint8_t subBand) = 0;
    // Erases the stored result of a path (-1 / 0xFFFF fields match any).
    virtual void RemoveResults(int32_t /*technology*/, int32_t /*band*/, uint8_t /*subBand*/, int32_t /*signalPath*/,
                               uint16_t /*rfmDevice*/, uint16_t /*antennaPath*/, uint16_t /*pllId*/)
    {
    }
};

// Installs the source (null: none); returns the previous one.
IFbrxGainResultsSource* SetFbrxGainResultsSource(IFbrxGainResultsSource* source);
// The results of a band; empty with no source installed.
std::vector<FbrxGainPathResult> QueryFbrxGainResults(int32_t technology, int32_t band, uint8_t subBand);

// Erases the stored result of a path; nothing with no source installed.
void RemoveFbrxGainResults(int32_t technology, int32_t band, uint8_t subBand, int32_t signalPath, uint16_t rfmDevice,
                           uint16_t antennaPath, uint16_t pllId);

enum class FbrxFillResult { Ok, InvalidMeasurement, TooLarge };

// Fills the results block: format (2: gains x 100, 0: gains x 10), band,
// sub-band and the paths; stops at the first measurement whose status is
// not 1, and refuses results beyond 24 paths x 4 groups x 8 channels x 8
// measurements (naming the first count that does not fit in *what).
FbrxFillResult FillFbrxGainPathsResults(cal_sweep_fbrx_gain_paths_results& block, const std::vector<FbrxGainPathResult>& paths,
                                        bool hundredths, uint16_t band, uint8_t subBand, bool& extraPair, std::string* what);

// The band written for GSM results: 900 (RF mode 10), 1800 (11), 1900
// (12), 850 (18), else the context band.
uint16_t FbrxResultsBand(int32_t technology, int32_t rfMode, int32_t band);
