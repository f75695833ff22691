#pragma once
// Result handler of the Rx gain calibration (handler kind 0). It collects,
// into process-wide stores shared by every instance, the AGC offset limits
// and expected downlink levels of the sweep request's Rx gain build
// parameters, the phone's measured AGC offsets per path, LNA state and
// channel, and the outcome of the phone's Rx NV write. After the sweep the
// stores are logged as data sets with limits and text tables, the written NV
// items are reported and listed, and Rx characterization measurements are
// added to the unit's measurement file.
#include <array>
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "rzc/RZCDatahandler.h"
#include "sweep/ESCLookupKey.h"

class CDataSetCollectionList;
struct RZCCommonParams;

class RZCRxGainDataHandler : public RZCDatahandler {
public:
    // Room of the phone's result entry and of the build formats.
    static constexpr size_t kEntrySize = 1707;
    static constexpr int kMaxLnaStates = 12;
    static constexpr int kMaxChannels = 16;
    static constexpr int kLegacyMaxPaths = 4;
    static constexpr int kLegacyMaxLnaEntries = 8;
    static constexpr int kV2MaxPaths = 4;
    static constexpr int kV2MaxPathLnaEntries = 8;
    static constexpr int kV2MaxSharedLnaEntries = 9;
    static constexpr uint16_t kBuildActivity = 2;

    struct RxGainLimits {
        int dlPower = 0;  // dBm
        int maxAgcOffset = 0;
        int minAgcOffset = 0;
    };

    // One path's results as the phone reported them.
    struct RxGainPathRecord {
        int technology = 0;
        int band = 0;
        std::array<uint8_t, kEntrySize> entry{};
        int lnaStateCount = 0;
        std::array<int, kMaxLnaStates> lnaStates{};  // ascending; the first lnaStateCount count

        uint8_t SubBand() const { return entry[2]; }
        uint16_t Band() const { return RZCReadField<uint16_t>(entry.data() + 3); }
        uint8_t NvContainer() const { return entry[5]; }
        uint16_t RfmDevice() const { return RZCReadField<uint16_t>(entry.data() + 6); }
        uint32_t SignalPath() const { return RZCReadField<uint32_t>(entry.data() + 8); }
        uint16_t AntennaPath() const { return RZCReadField<uint16_t>(entry.data() + 12); }
        uint16_t PllId() const { return RZCReadField<uint16_t>(entry.data() + 14); }
        uint16_t LnaStateMask() const { return RZCReadField<uint16_t>(entry.data() + 16); }
        // The channel count, at most the 16 the entry has room for.
        int ChannelCount() const;
        int32_t Channel(int index) const { return RZCReadField<int32_t>(entry.data() + 35 + 4 * index); }
        int16_t AgcOffset(int lnaState, int channelIndex) const
        {
            return RZCReadField<int16_t>(entry.data() + 99 + 32 * lnaState + 2 * channelIndex);
        }
    };

    struct RxNvWriteInfo {
        int32_t writeTimeUs = 0;
        uint16_t nvItemId = 0;
        bool status = false;
    };

    struct RxGainLogKey {
        int technology = 0;
        int band = 0;
        uint8_t subBand = 0;
    };

    using PathRecordMap = std::map<ESCLookupKey, RxGainPathRecord>;
    using LimitsByLnaState = std::map<int, RxGainLimits>;

    // The process-wide stores.
    struct Stores {
        uint16_t buildForm = 0;       // 2 legacy, 0 V2 without path list, 1 V2 with path list
        uint16_t charMeasurementMode = 0;
        std::map<int, std::map<int, std::map<ESCLookupKey, LimitsByLnaState>>> limits;
        std::map<int, std::map<int, PathRecordMap>> charResults;
        std::map<int, std::map<int, std::map<int, PathRecordMap>>> gainResults;
        std::map<int, std::map<int, std::map<int, RxNvWriteInfo>>> nvWriteResults;
    };
    static Stores& State();

    // An RF path record of a band as the legacy log matches it.
    struct RfPathRecord {
        int64_t signalPath = 0;
        int64_t rfmDevice = 0;
        int64_t pllId = 0;
        int64_t antennaPath = 0;
        int64_t antennaNumber = 0;
    };

    // Starting a band's segment list empties the sweep's results; the call
    // goes no further along the chain.
    void ForwardSlot1(int32_t technology, int32_t band, uint8_t subBand) override;
    // Legacy Rx gain build parameters of a segment.
    bool ForwardSlot4(const RZCBuildView* view) override;
    // V2 Rx gain build parameters of a sweep record.
    bool ForwardSlot5(const RZCBuildView* view) override;
    // Rx gain results of a segment's data response.
    bool ForwardSlot6(RfCalResults* const* result) override;
    // Rx gain results and the Rx NV write outcome of a sweep record.
    bool ForwardSlot7(RfCalResults* const* result) override;
    // Ends the sweep's result collection instead of releasing the chain.
    void ReleaseChain() override;

    // Empties the per-sweep results (not the limits nor the NV outcomes).
    static void EndSweep();
    // The path results of a technology, band and sub-band (made empty when
    // absent).
    static PathRecordMap& GetRxGainPathResults(const RxGainLogKey& key);
    // The RF path records of the band that carry signal path, RFM device,
    // PLL id, antenna path and antenna number, in table order.
    static std::vector<RfPathRecord> GetRfPathRecords(const RxGainLogKey& key);

    // The Rx gain log of one band: the multi-Rx form for V2 build
    // parameters, else the legacy per-path form.
    static void LogPathResults(const RxGainLogKey& key, CDataSetCollectionList& resultLog, const RZCCommonParams& common);
    // The legacy per-path form.
    static void LogRxGainCalibrationResults(const RxGainLogKey& key, CDataSetCollectionList& resultLog,
                                            const RZCCommonParams& common);

    // Reports the Rx NV write outcomes collected (debug text and the "Rx NV"
    // collection), appends the identifiers written to "rzcNvIDList" and
    // empties the outcomes.
    static void GenerateRxNV(CDataSetCollectionList& resultLog);
    // Adds the band's measured AGC offsets to the unit's Rx characterization
    // measurement file when the last build parameters asked for it.
    static void WriteRxCharMeasurementFile(const RxGainLogKey& key);
    // The folder of the measurement files (Windows form).
    static const char* const kRxCharMeasFolder;

private:
    static void CaptureResults(const RfCalResults* result, bool fromRecord);
};
