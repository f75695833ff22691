#pragma once
// The collected data and the logs of the Tx result handler.
#include <array>
#include <cstdint>
#include <functional>
#include <list>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "base/CDataSetCollection.h"
#include "base/IDataSet.h"
#include "base/RefPtr.h"
#include "rzc/RZCTxDataHandler.h"
#include "rzc/TxResultBody.h"
#include "sweep/CAptTableInfo.h"
#include "sweep/ESCLookupKey.h"
#include "sweep/SweepParams.h"

// Accumulated calibration status of one Tx path.
struct TxPathStatus {
    uint8_t status = 0;
    int32_t dataSetSerial = 0;
    int32_t kind = 0;
};
using TxPathStatusMap = std::map<ESCLookupKey, TxPathStatus>;

// Leaves of the linearizer indexes: the first data parts of the full-bias,
// APT and fixed-RGI entries (null: none) and the entry channel.
struct TxLinLeaf {
    const uint8_t* fullBias = nullptr;
    const uint8_t* apt = nullptr;
    const uint8_t* fixedRgi = nullptr;
    uint32_t channel = 0;
};
// Leaf of the XPT path index.
struct TxXptLeaf {
    uint32_t channel = 0;
    uint8_t status = 0;
    const uint8_t* aptFirst = nullptr;
    const uint8_t* fullBiasFirst = nullptr;
    const uint8_t* aptSecond = nullptr;
    const uint8_t* xptRecord = nullptr;
};

using TxXptRecord = std::array<uint8_t, TxResultBody::kXptRecordSize>;
// XPT result block fields.
constexpr size_t kXptKindMask = 1, kXptStg1Count = 5, kXptStg1Powers = 6, kXptDpdCount = 138, kXptDpdEntriesAt = 139,
                 kXptDpdEntries = 10, kXptEtDelay = 1691, kXptStg1GainState = 2978, kXptStg1HwGain = 3042,
                 kXptStg1Rows = 64, kXptMeasPowerCount = 5, kXptMLineCount = 229, kXptMLineRows = 230,
                 kXptMLineRowSize = 19, kXptMLineRowsMax = 64, kXptSelCalc = 1446, kXptSelMeas = 1547,
                 kXptSelRowSize = 10, kXptSelRowsMax = 10, kXptCompCount = 1648, kXptCompPoints = 1649,
                 kXptCompPointsMax = 10, kXptVoutVinA = 1659, kXptVoutVinB = 1663, kXptVccVinD = 1671,
                 kXptVccVinE = 1675;

// What the XPT result loggers of one result entry share.
struct XptResultLogContext {
    CDataSetCollectionList* output = nullptr;
    const RZCXptCalParams* settings = nullptr;
    int32_t dataSetReference = 0;
    std::vector<int32_t> linkedIds;
    const uint8_t* xptResult = nullptr;
    const uint8_t* rgiDeltaResult = nullptr;
    const uint8_t* linearizer = nullptr;
    const std::vector<std::vector<uint8_t>>* dpdData = nullptr;  // stage-1 DPD data of the XPT result
    uint32_t signalPath = 0;
    uint16_t txDevice = 0;
    uint16_t antennaPath = 0;
    int8_t status = 0;
    uint8_t paState = 0;
    const uint8_t* dpdPart = nullptr;
    uint32_t channel = 0;
    int32_t resultKind = 0;
    uint32_t dpdType = 0;
    int32_t xptMode = 0;
    uint8_t chain = 0;
    std::string bandwidthText;
    uint8_t bandwidthIndex = 0;
    bool failed = false;
    double highestRgiDeltaPower = 0.0;
    double lowestRgiDeltaPower = 0.0;
    std::vector<double> boxPowers;
    std::vector<std::string> errors;
};

// Shared steps of the XPT result loggers: debug and error texts (a final
// line break dropped, the stream adds one), a data set linked to the
// context's ids, and adding a collection that holds a data set.
void XptLogDebug(std::string text);
void XptLogError(std::string text);
RefPtr<IDataSet> XptLogDataSet(const XptResultLogContext& context);
void XptLogAddIfFilled(XptResultLogContext& context, const RefPtr<CDataSetCollection>& collection);

class RZCTxDataHandler::RZCTxDataHandlerImpl {
public:
    // result key -> bandwidth -> channel index -> XPT mode -> PA state
    using PathIndex = std::map<ESCLookupKey,
                               std::map<uint32_t, std::map<int32_t, std::map<uint16_t, std::map<uint8_t, TxXptLeaf>>>>>;
    // result key -> NDR state -> bandwidth -> channel index -> 0 -> PA state
    using KeyIndex = std::map<
        ESCLookupKey,
        std::map<uint16_t, std::map<int32_t, std::map<int32_t, std::map<uint16_t, std::map<uint8_t, TxLinLeaf>>>>>>;
    // sub-band -> result key -> NDR state -> bandwidth -> channel index -> 0
    // -> PA state -> entry channel
    using PaChannelMap = std::map<uint8_t, std::map<int32_t, TxLinLeaf>>;
    using SubBandIndex = std::map<
        int32_t,
        std::map<ESCLookupKey,
                 std::map<uint16_t, std::map<int32_t, std::map<int32_t, std::map<uint16_t, PaChannelMap>>>>>>;
    using AptBiasTable = std::map<std::pair<uint32_t, uint8_t>, std::vector<std::pair<uint16_t, double>>>;

    PathIndex m_pathIndex;
    KeyIndex m_keyIndex;
    SubBandIndex m_subBandIndex;
    std::list<TxResultBody> m_resultBodies;
    std::list<TxXptRecord> m_pathBlocks;
    // Stage-1 DPD data of each stored XPT result block, by entry.
    std::map<const uint8_t*, std::vector<std::vector<uint8_t>>> m_dpdData;
    AptBiasTable m_aptBiasTable;
    RZCXptCalParams m_txConfig;
    int32_t m_technology = 0;

    void Reset();

    // Index builders over the stored bodies for the matched path settings.
    void IndexPathBlocks(const RZCTxSweepParams& entry);
    void IndexEntryResults(const RZCTxSweepParams& entry, const TxResultBody& body);
    void IndexLinearizerResults(int32_t subBand, const RZCTxSweepParams& entry, const TxResultBody& body);

    double LookupAptBiasValue(uint32_t channel, uint8_t paState, uint16_t rgi) const;
    // False when the run has no APT characterization table
    // ("AptCharTblV3Present"); else the table the agents loaded for the
    // phone's RF front end.
    bool QueryRffeDeviceInfo(const CAptTableInfo*& table) const;

    // NV ID and path information.
    void LogTxNvId(CDataSetCollectionList& list, int32_t runInfoId, const std::list<TxResultBody>& bodies,
                   std::vector<std::string>& errors);
    TxPathStatusMap LogPathInfo(CDataSetCollectionList& list, int32_t runInfoId,
                                const std::list<TxResultBody>& bodies, std::vector<std::string>& errors);
    int32_t LogPathInfoRecord(CDataSetCollectionList& list, ESCLookupKey key, uint16_t ndrState, TxPathStatus status,
                              int32_t runInfoId);

    // Measurement logs.
    void LogThermistorAdc(CDataSetCollectionList& list, int32_t runInfoId, const std::list<TxResultBody>& bodies);
    int32_t LogAptSubBandInfo(CDataSetCollectionList& list, int32_t runInfoId, int32_t subBand);
    void LogFrequencyCompensation(CDataSetCollectionList& list, int32_t runInfoId, TxPathStatusMap& status,
                                  const std::list<TxResultBody>& bodies);

    // XPT linearizer results: per entry of the XPT path index the heading,
    // the result kinds' logs and the RGI-delta log.
    void LogXptLinearizerResults(CDataSetCollectionList& list, int32_t runInfoId, TxPathStatusMap& status,
                                 const std::vector<RZCReferencePower>& referencePowers,
                                 ESCLookupMap<RZCTxSweepParams>& lookupMap, std::vector<std::string>& errors);
    void LogXptResultKinds(XptResultLogContext& context);
    void LogStg1Power(XptResultLogContext& context);
    void LogStg1DpdResults(XptResultLogContext& context);
    void LogEtDelay(XptResultLogContext& context);
    void LogRgiDeltaLinearizer(XptResultLogContext& context);
    // M-line and XPT linearizer table logs of one XPT result entry.
    void LogXptSweepStatus(XptResultLogContext& context);
    void LogMLineResultTable(XptResultLogContext& context);
    void LogMLineSelectionSweep(XptResultLogContext& context, int32_t measured);
    void LogMLineSlope(XptResultLogContext& context);
    void LogMLineCompressionPoints(XptResultLogContext& context);
    void LogXptLinearizerTable(XptResultLogContext& context);

    // Linearizer tables and limit checks of one path and NDR state for a
    // linearizer kind (1 APT, 2 fixed RGI, 3 full bias).
    void LogAptData(CDataSetCollectionList& list, int32_t runInfoId, const TxPathStatusMap& status,
                    const std::vector<RZCReferencePower>& referencePowers, ESCLookupMap<RZCTxSweepParams>& lookupMap,
                    int32_t kind, SubBandIndex& index, int32_t subBand, ESCLookupKey key, uint16_t ndrState,
                    int32_t pathInfoSerial, std::vector<std::string>& errors, bool xptCalibration);
    // The same for a multi-bandwidth sweep: the settings of each bandwidth
    // come from the sweep's per-sub-band bandwidth tables.
    void LogAptData(CDataSetCollectionList& list, int32_t runInfoId, const TxPathStatusMap& status,
                    const std::vector<RZCReferencePower>& referencePowers, ESCSweepParams sweepParams,
                    ESCLookupMap<RZCTxSweepParams> lookupMap, int32_t kind, SubBandIndex& index, int32_t subBand,
                    ESCLookupKey key, uint16_t ndrState, int32_t pathInfoSerial, std::vector<std::string>& errors,
                    bool xptCalibration);
    void IndexLinearizerResultsForBandwidth(int32_t subBand, const RZCTxSweepParams& entry, const TxResultBody& body,
                                            int32_t bandwidth, const ESCLookupKey& key);

private:
    void IndexLinearizers(int32_t subBand, const RZCTxSweepParams& entry, const TxResultBody& body, bool perBandwidth,
                          int32_t bandwidth, const ESCLookupKey* key);
    void LogAptDataCore(CDataSetCollectionList& list, const std::vector<RZCReferencePower>& referencePowers,
                        const std::function<RZCTxSweepParams(int32_t bandwidth)>& settingsFor, bool frequencyMode,
                        bool perBandwidth, int32_t kind, SubBandIndex& index, int32_t subBand, ESCLookupKey key,
                        uint16_t ndrState, int32_t pathInfoSerial, std::vector<std::string>& errors,
                        bool xptCalibration);
};

// The 16-bit result key of a path section: signal path, device, antenna,
// the PLL ID (pllField) in field 4, wildcards in fields 5 and 6.
ESCLookupKey TxSectionKey(const TxResultBody& body, size_t section, uint16_t pllField);
// NR5G SUB6 bandwidth-type code to MHz; codes 11 to 17 and above 18 throw.
double ConvertBWTypeToBWSub6(int32_t code);
// The thermistor reading of the first body with a nonzero one (inside a
// body the last section in use that has one); 0 when none has.
uint16_t FindThermistorAdc(const std::list<TxResultBody>& bodies);
