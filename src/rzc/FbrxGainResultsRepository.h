#pragma once
// The process-wide store of the FBRx gain calibration results that the phone
// returns from self-calibration sweeps: per technology, band and sub-band,
// then per Tx path, FBRx mode, channel (or frequency in kHz) and FBRx gain
// state. Common-cal bands take over the results of a calibrated band, copied
// or interpolated to their own frequency. Kept for the rest of the process;
// used on the thread that runs the calibration, without locks.
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "sweep/ESCLookupMap.h"

class CDataSetCollectionList;
struct RZCCommonParams;
struct RZCTxLinCharParams;

struct FbrxGainStateResult {
    uint8_t verdict = 0;  // 1 pass, 0 fail, written back by the log
    uint16_t gainState = 0;
    double measuredTxPower = -999.0;  // dBm, from the tester; -999.0 until measured
    uint32_t lse = 0;
    int32_t expectedPathGain = 0;  // tenths of a dB
    int32_t nominalTxPower = 0;    // tenths
    uint16_t ilpcgd = 0;
    uint16_t ilpcg = 0;
    uint16_t measuredFbrxGain = 0;  // full scale 32768
    int16_t referenceTxPower = 0;   // tenths
    uint8_t digitalScale = 0;
    uint8_t corrIndex = 0;
    uint8_t fbrxMode = 0;
    int16_t dcI = 0;  // only with the path's DC-present flag
    int16_t dcQ = 0;
};

struct FbrxChannelResults {
    uint32_t channel = 0;  // channel number or frequency in kHz
    std::vector<FbrxGainStateResult> gainStates;
};

struct FbrxModeResults {
    uint8_t fbrxMode = 0;
    std::vector<FbrxChannelResults> channels;
};

struct FbrxPathResults {
    ESCLookupKey key;  // signal path, RFM device, antenna path, PLL id; the rest 0xFFFF
    uint16_t thermistorAdc = 0;
    uint8_t nvContainerId = 0;
    uint8_t dcPresent = 0;
    uint8_t commonCal = 0;
    int32_t sourceTechnology = -1;
    int32_t sourceBand = 0;
    uint8_t sourceSubBand = 0;
    ESCLookupKey sourceKey;
    uint8_t interpolated = 0;
    std::vector<FbrxModeResults> modes;
};

// Layout of the phone's FBRx gain results section (packed, little-endian).
namespace FbrxGainSection {
constexpr size_t kPathCount = 6, kPaths = 7, kPathSize = 7368;
constexpr size_t kPathSignal = 0, kPathDevice = 16, kPathAntenna = 18, kPathTherm = 22, kPathNvContainer = 28,
                 kPathModeCount = 30, kPathDcPresent = 31, kPathModes = 32, kModeSize = 1834, kMaxModes = 4;
constexpr size_t kModeFbrxMode = 0, kModeChannelCount = 1, kModeChannels = 2, kChannelSize = 229, kMaxChannels = 8;
constexpr size_t kChannelValue = 0, kChannelStateCount = 4, kChannelStates = 5, kStateSize = 28, kMaxStates = 8;
static_assert(kPathModes + kMaxModes * kModeSize == kPathSize);
static_assert(kModeChannels + kMaxChannels * kChannelSize == kModeSize);
static_assert(kChannelStates + kMaxStates * kStateSize == kChannelSize);
} // namespace FbrxGainSection

// The GSM V4 calibration's own FBRx results by {band, sub-band}, which the
// repository answers for GSM. That calibration installs it; until then every
// look-up answers "no GSM entry".
class IGsmFbrxGainResultsMap {
public:
    virtual ~IGsmFbrxGainResultsMap() = default;
    // The calibration's list for the band and sub-band; null when it has none.
    virtual std::vector<FbrxPathResults>* Find(int32_t band, uint8_t subBand) = 0;
};
// Installs the map (null: none); returns the previous one.
IGsmFbrxGainResultsMap* SetGsmFbrxGainResultsMap(IGsmFbrxGainResultsMap* map);

class FbrxGainResultsRepository {
public:
    using BandKey = std::pair<int32_t, uint8_t>;
    using ResultMap = std::map<int32_t, std::map<BandKey, std::vector<FbrxPathResults>>>;

    // A private store (the process-wide one comes from GetInstance).
    FbrxGainResultsRepository() = default;
    FbrxGainResultsRepository(const FbrxGainResultsRepository&) = delete;
    FbrxGainResultsRepository& operator=(const FbrxGainResultsRepository&) = delete;

    static FbrxGainResultsRepository& GetInstance();

    // The paths of a technology/band/sub-band (created empty when absent);
    // for GSM the GSM calibration's list when it holds the band.
    std::vector<FbrxPathResults>& GetPathList(int32_t technology, int32_t band, uint8_t subBand);
    // The first record whose key matches the query (0xFFFF fields of the
    // query match anything), else a new record with the query key appended.
    static FbrxPathResults& FindOrAddPath(std::vector<FbrxPathResults>& paths, const ESCLookupKey& query);

    // Merges a results section of a sweep record (AddFBRxGainResults) or of a
    // data response (AddFBRxGainResults_2): phone values are overwritten, the
    // tester's measured power and the verdict stay. An FBRx mode outside 1..7
    // throws after the paths and modes before it were stored.
    void AddFBRxGainResults(int32_t technology, int32_t band, uint8_t subBand, const uint8_t* section, size_t size);
    void AddFBRxGainResults_2(int32_t technology, int32_t band, uint8_t subBand, const uint8_t* section, size_t size);

    // Fills a common-cal band from a calibrated one (the 36-byte common-cal
    // section of a segment); returns false, throws when there is no source.
    bool AddCommonCalFBRxGainResults(const uint8_t* commonCal);
    // The results of a frequency (kHz) from calibrated channels in ascending
    // order: copy of the first/last channel outside their range, linear
    // interpolation between the neighbours inside it; LSE 0 throughout.
    static FbrxChannelResults InterpolateFbrxChannelResults(const std::vector<FbrxChannelResults>& channels,
                                                            uint32_t frequency, uint8_t dcPresent);

    // Stores the tester's power for a gain state (FBRx mode 3 record).
    void SetMeasuredTxPower(int32_t technology, int32_t band, uint8_t subBand, const ESCLookupKey& key, uint32_t channel,
                            uint16_t gainState, double power);
    // Removes the first matching path and empties the path-key list.
    void ClearPathResults(int32_t technology, int32_t band, uint8_t subBand, const ESCLookupKey& key);

    // Logs the band's paths whose key is in the path-key list (taking each
    // out of it) with limits, verdicts, thermistor check and debug table.
    void LogFBRxGainData(CDataSetCollectionList& resultLog, int32_t technology, int32_t band, uint8_t subBand,
                         ESCLookupMap<RZCTxLinCharParams>& parameters, const RZCCommonParams& timing);

    const std::vector<ESCLookupKey>& PathKeys() const { return pathKeys; }
    const ResultMap& Results() const { return results; }
    // Empties results and keys (a new process's state; used by tests).
    void Reset();
    // Forgets the thermistor readings of earlier calls.
    static void ResetThermistorTracking();

private:
    void AddSection(int32_t technology, int32_t band, uint8_t subBand, const uint8_t* section, size_t size,
                    const char* where, int32_t line);

    ResultMap results;
    std::vector<ESCLookupKey> pathKeys;
};
