#pragma once
// The two process-wide stores of measurement-reduction characterization
// data that the ESC measurement handler reads and writes around a reduced
// linearizer sweep: ReducedRgiData keyed by technology, band, device and
// instance, and RficMeasReductionData keyed by the transceiver chip and its
// Tx LUT index. Their file loaders come later; until then they are filled
// through the Load* and Set* members and start empty.
#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "phonelib/diag/DlixTypes.h"
#include "phonelib/ftm/ESCSweepRecord.h"
#include "sweep/Sweep.h"

// Which characterization data set an operation works on.
enum class MeasReductionKind : int32_t { FullBias = 0, AptBias = 1, RficFullBias = 2, RficAptBias = 3 };

// Keys of ReducedRgiPaRecord::ReductionLimits.
namespace ReductionLimit {
constexpr int32_t DistanceLimit = 0;
constexpr int32_t HDETSaturatedRGI = 1;
constexpr int32_t HDETSecondOrderMaxRGI = 2;
constexpr int32_t HDETFloorRGI = 3;
} // namespace ReductionLimit

struct ReducedRgiBandKey {
    int32_t technology = 0;
    uint16_t band = 0;
    uint8_t device = 0;
    uint8_t instance = 0;
    bool operator<(const ReducedRgiBandKey& o) const
    {
        return std::tie(technology, band, device, instance) < std::tie(o.technology, o.band, o.device, o.instance);
    }
};

// A measured RGI standing for the RGIs lowest..highest.
struct RgiRange {
    uint8_t measured = 0;
    uint8_t lowest = 0;
    uint8_t highest = 0;
};

using RgiPowerMap = std::map<uint8_t, double>;  // RGI -> dBm

struct ReducedRgiPaRecord {
    std::vector<uint8_t> MeasRGIList;
    std::vector<uint8_t> FullRgiList;
    RgiPowerMap CharPwrTable;
    RgiPowerMap MeasuredPowers;
    std::vector<RgiRange> RgiRanges;
    std::map<int32_t, double> ReductionLimits;
    std::map<double, double> AptCharPwrTable;  // full-bias dBm -> APT dBm
};

// A sweep's full record and tester segment lists, kept while it runs reduced.
struct StoredSweep {
    std::vector<ESCSweepRecord> records;
    std::vector<ESCSegmentTiming> segments;
};

class ReducedRgiData {
public:
    static ReducedRgiData& GetInstance();

    // What the characterization reader does per record: replaces the PA
    // state's record of the kind. A channel may not hold both kinds 0 and
    // 2, nor 1 and 3: CApplicationException naming the key.
    void LoadPaRecord(MeasReductionKind kind, const ReducedRgiBandKey& key, uint32_t channel, uint8_t paState,
                      const ReducedRgiPaRecord& record);
    void Clear();

    bool HasKindData(MeasReductionKind kind, const ReducedRgiBandKey& key, uint32_t channel) const;
    bool GetCharPwrTable(MeasReductionKind kind, const ReducedRgiBandKey& key, uint32_t channel, uint8_t paState,
                         RgiPowerMap& out) const;
    bool GetAptCharPwrTable(MeasReductionKind kind, const ReducedRgiBandKey& key, uint32_t channel,
                            uint8_t paState, std::map<double, double>& out) const;
    bool FindRgiRange(MeasReductionKind kind, const ReducedRgiBandKey& key, uint32_t channel, uint8_t paState,
                      uint8_t rgi, RgiRange& out) const;
    bool GetMeasRgiList(MeasReductionKind kind, const ReducedRgiBandKey& key, uint32_t channel, uint8_t paState,
                        std::vector<uint8_t>& out) const;
    bool GetFullRgiList(MeasReductionKind kind, const ReducedRgiBandKey& key, uint32_t channel, uint8_t paState,
                        std::vector<uint8_t>& out) const;
    bool GetMeasuredPowers(MeasReductionKind kind, const ReducedRgiBandKey& key, uint32_t channel, uint8_t paState,
                           RgiPowerMap& out) const;
    bool GetReductionLimit(MeasReductionKind kind, const ReducedRgiBandKey& key, uint32_t channel, uint8_t paState,
                           int32_t limitKey, double& out) const;
    bool GetStoredTeSegments(MeasReductionKind kind, const ReducedRgiBandKey& key, uint32_t channel,
                             std::vector<ESCSegmentTiming>& out) const;
    bool GetStoredRecords(MeasReductionKind kind, const ReducedRgiBandKey& key, uint32_t channel,
                          std::vector<ESCSweepRecord>& out) const;

    void SetFullRgiList(MeasReductionKind kind, const ReducedRgiBandKey& key, uint32_t channel, uint8_t paState,
                        const std::vector<uint8_t>& rgis);
    void SetStoredRecords(MeasReductionKind kind, const ReducedRgiBandKey& key, uint32_t channel,
                          const std::vector<ESCSweepRecord>& records);
    void SetStoredTeSegments(MeasReductionKind kind, const ReducedRgiBandKey& key, uint32_t channel,
                             const std::vector<ESCSegmentTiming>& segments);
    void SetMeasuredPower(MeasReductionKind kind, const ReducedRgiBandKey& key, uint32_t channel, uint8_t paState,
                          uint8_t rgi, double dbm);

    // True as soon as, for a PA state of the channel with a distance limit,
    // the root of the summed squared differences between characterized and
    // measured power slopes over consecutive measured RGIs exceeds it. A
    // characterized power missing for a measured RGI throws (the text is
    // also given to `errorText` first when that is not null).
    bool ExceedsDistanceLimit(MeasReductionKind kind, const ReducedRgiBandKey& key, uint32_t channel,
                              std::string* errorText = nullptr) const;

private:
    struct ChannelData {
        std::map<std::pair<uint8_t, int32_t>, ReducedRgiPaRecord> pa;  // (PA state, kind)
        std::map<int32_t, StoredSweep> stored;                          // kind
    };
    const ReducedRgiPaRecord* Find(MeasReductionKind kind, const ReducedRgiBandKey& key, uint32_t channel,
                                   uint8_t paState) const;
    ReducedRgiPaRecord& Make(MeasReductionKind kind, const ReducedRgiBandKey& key, uint32_t channel,
                             uint8_t paState);
    const StoredSweep* FindStored(MeasReductionKind kind, const ReducedRgiBandKey& key, uint32_t channel) const;

    mutable std::mutex m_mutex;
    std::map<ReducedRgiBandKey, std::map<uint32_t, ChannelData>> m_data;
};

struct RficChipKey {
    uint16_t mfgId = 0;
    uint16_t productId = 0;
    uint16_t revisionId = 0;
    bool operator<(const RficChipKey& o) const
    {
        return std::tie(mfgId, productId, revisionId) < std::tie(o.mfgId, o.productId, o.revisionId);
    }
};

struct RficLutRecord {
    StoredSweep Stored;
    std::vector<uint8_t> MeasRGIList;
    std::vector<uint8_t> FullRgiList;
    RgiPowerMap CharPwrTable;
    RgiPowerMap MeasuredPowers;
    std::vector<RgiRange> RgiRanges;
};

class RficMeasReductionData {
public:
    static RficMeasReductionData& GetInstance();

    // What the RFIC characterization reader does per LUT record.
    void LoadLutRecord(MeasReductionKind kind, const RficChipKey& chip, uint16_t lut, const RficLutRecord& record);
    void Clear();

    // Asks the phone (DLIX_FTM_RF_GET_TXLUT_INFO_FOR_RED_CAL) for the chip
    // ids and the LUT index of each PA state of the Tx device in the RF
    // mode; `debugText` gets the lines that report them. True when every
    // LUT index has a record of the kind with a measured-RGI list. A failed
    // phone call throws CApplicationException.
    bool Lookup(MeasReductionKind kind, DLIX_HANDLE phone, uint8_t txDevice, int32_t rfMode, uint8_t zeroFlag,
                const std::vector<uint8_t>& paStates, RficChipKey& chip, std::vector<uint16_t>& luts,
                std::string& debugText) const;

    // True when the LUT record of the kind exists with a non-empty
    // measured-RGI list.
    bool HasMeasRgiList(MeasReductionKind kind, const RficChipKey& chip, uint16_t lut) const;
    bool GetCharPwrTable(MeasReductionKind kind, const RficChipKey& chip, uint16_t lut, RgiPowerMap& out) const;
    bool GetMeasRgiList(MeasReductionKind kind, const RficChipKey& chip, uint16_t lut,
                        std::vector<uint8_t>& out) const;
    bool GetFullRgiList(MeasReductionKind kind, const RficChipKey& chip, uint16_t lut,
                        std::vector<uint8_t>& out) const;
    bool GetMeasuredPowers(MeasReductionKind kind, const RficChipKey& chip, uint16_t lut, RgiPowerMap& out) const;
    bool GetStoredRecords(MeasReductionKind kind, const RficChipKey& chip, uint16_t lut,
                          std::vector<ESCSweepRecord>& out) const;
    bool GetStoredTeSegments(MeasReductionKind kind, const RficChipKey& chip, uint16_t lut,
                             std::vector<ESCSegmentTiming>& out) const;
    bool FindRgiRange(MeasReductionKind kind, const RficChipKey& chip, uint16_t lut, uint8_t rgi,
                      RgiRange& out) const;

    void SetFullRgiList(MeasReductionKind kind, const RficChipKey& chip, uint16_t lut,
                        const std::vector<uint8_t>& rgis);
    void SetStoredRecords(MeasReductionKind kind, const RficChipKey& chip, uint16_t lut,
                          const std::vector<ESCSweepRecord>& records);
    void SetStoredTeSegments(MeasReductionKind kind, const RficChipKey& chip, uint16_t lut,
                             const std::vector<ESCSegmentTiming>& segments);
    void SetMeasuredPower(MeasReductionKind kind, const RficChipKey& chip, uint16_t lut, uint8_t rgi, double dbm);

private:
    using Key = std::tuple<RficChipKey, uint16_t, int32_t>;  // chip, LUT index, kind
    const RficLutRecord* Find(MeasReductionKind kind, const RficChipKey& chip, uint16_t lut) const;

    mutable std::mutex m_mutex;
    std::map<Key, RficLutRecord> m_data;
};
