// Record-mode data steps of the data-exchange builder.
#include <algorithm>
#include <cstring>
#include <map>
#include <memory>

#include "phonelib/ftm/EscDataExchangeSection.h"
#include "repository/IGlobalRepository.h"
#include "sweep/BuilderMessage.h"
#include "sweep/CSequenceBuilderDataExchange.h"
#include "phonelib/band/CBandHelper.h"
#include "sweep/DataResponseBuffers.h"
#include "sweep/FbrxGainResults.h"
#include "sweep/RxOffsetCharTable.h"

namespace detail_DataExchangeRecords {

constexpr const char* kWhere = "CSequenceBuilderDataExchange::AppendSquenceActivities";
constexpr size_t kDataArea = 4293;
constexpr size_t kNvCommit = 4295;
constexpr size_t kTechnology = 4297;
constexpr size_t kChannel = 4298;
constexpr size_t kIndexByte = 4302;
constexpr size_t kMarker = 4303;
constexpr size_t kFbrxAttached = 5417;
constexpr size_t kFbrxKind = 5418;
constexpr size_t kFlagsPresent = 6953;
constexpr size_t kFlags = 6954;
constexpr size_t kMask = 6958;
constexpr size_t kBand = 6962;
constexpr size_t kSubBand = 6964;
constexpr size_t kBandwidthCount = 6965;
constexpr size_t kBandwidths = 6966;
constexpr size_t kRxCharAttached = 7687;
constexpr size_t kRxCharCount = 7688;
constexpr size_t kVolterraMark = 58088;
// The bandwidth list ends where the record's next data block starts.
constexpr size_t kMaxBandwidths = EscRec::DataEx::kBandwidthCapacity;
static_assert(kBandwidths == EscRec::DataEx::kBandwidths && kFlagsPresent == EscRec::DataEx::kCalFlags &&
              kRxCharAttached == EscRec::DataEx::kRxCharAttached);
constexpr size_t kDataPresent = 7702;
constexpr size_t kReserved = 58142;

const RZCTxSweepParams& TxParams(const ESCSweepParams& params)
{
    static const RZCTxSweepParams none;
    return params.currentTx != nullptr ? *params.currentTx : none;
}

bool Ip2Sweep(const ESCSweepParams& p)
{
    const RZCTxCommonOptions& t = TxParams(p).txOptions;
    return !p.rzc && (t.Enable_PRx_IP2Cal || t.Enable_DRx_IP2Cal);
}

bool LastGsmChannel(const SweepContext& c, const ESCSweepParams& p)
{
    const auto& list = TxParams(p).gsmChannels;
    return !list.empty() && c.channelIndex == int32_t(list.size()) - 1;
}

// The timing record of the data step: the band's with the RZC flag, else the
// sweep's Tx parameters.
const RZCCommonParams* Timing(const SweepContext& c, const ESCSweepParams& p)
{
    if (!p.rzc)
        return &TxParams(p).common;
    if (c.bandIndex < 0 || size_t(c.bandIndex) >= p.bands.size())
        return nullptr;
    return &p.bands[size_t(c.bandIndex)].common;
}

TesterStepRecord Template(const sweep& sw)
{
    if (!sw.testerSteps.empty())
        return sw.testerSteps.back();
    if (!sw.keyedTesterSteps.empty() && !sw.keyedTesterSteps.rbegin()->second.empty())
        return sw.keyedTesterSteps.rbegin()->second.back();
    TesterStepRecord t = BlankTesterStep();
    t.execute = 0;
    return t;
}

// Matrix placement: the data record gets a group of its own, under the next
// record-group key, with the durations and the tester steps of the last
// group; false (nothing added, the key still advanced) without a frame.
bool PlaceInOwnGroup(sweep& sw, SweepContext& context, ESCSweepRecord& r)
{
    const int32_t key = ++context.recordGroupKey;
    if (sw.keyedRecords.empty() || sw.keyedTesterSteps.empty()) {
        BuilderErrorStream("Sweep UE/TE Frame Empty");
        return false;
    }
    const uint32_t sum = SumRecordDurations(sw.keyedRecords.rbegin()->second);
    const std::vector<TesterStepRecord> steps = sw.keyedTesterSteps.rbegin()->second;
    if (sum <= 60000)
        r.Set<uint16_t>(SweepSlot::kRecDuration, uint16_t(sum));
    sw.keyedRecords[key] = {r};
    sw.keyedTesterSteps[key] = steps;
    ++context.recordGroupKey;
    return true;
}

} // namespace detail_DataExchangeRecords

void CSequenceBuilderDataExchange::RecordFlagsAndMask(SweepContext& c, const ESCSweepParams& p, uint32_t& flags, uint32_t& mask)
{
    using namespace detail_DataExchangeRecords;
    flags = 0;
    mask = 0;
    if (p.rzc) {
        const RZCRxCommonOptions& o = p.rxOptions;
        const bool tx = o.Enable_Full_Bias_Linearizers || o.Enable_APT_Linearizers || o.Enable_APT_FComp;
        const bool rx = o.Enable_PRx_Gain || o.Enable_DRx_Gain;
        const bool rsb = o.Enable_PRx_RSB || o.Enable_DRx_RSB;
        if (tx)
            flags |= 0x1;
        if (rx)
            flags |= 0x2;
        if (o.Enable_FBRx_Gain)
            flags |= 0x4;
        if (rsb)
            flags |= 0x10;
        if (o.XptCharEnabled)
            flags |= 0x20;
        if (o.Enable_Rx_Trigger_Cal)
            flags |= 0x200;
        if (o.Enable_XO_Cal)
            flags |= 0x400;
        if (tx && o.Enable_NV_Write)
            mask |= 0x1;
        if (rx && o.Enable_NV_Write) {
            if (c.segmentKind == 8) {
                mask = 0;
                c.pendingResultSize = 0;
            } else {
                mask |= 0x2;
            }
        }
        if (o.Enable_FBRx_Gain)
            mask |= 0x4;
        if (rsb && o.Enable_NV_Write)
            mask |= 0x10;
        return;
    }
    const RZCTxCommonOptions& t = TxParams(p).txOptions;
    if (t.Enable_Full_Bias_Linearizers || t.Enable_APT_Linearizers || t.Enable_APT_FComp || t.Enable_Tx_XPT ||
        t.Enable_AAPT_Linearizers)
        flags |= 0x1;
    if (t.Enable_XPT0 || (t.Enable_Tx_XPT && !t.Enable_Tx_XPT_Calibration))
        flags |= 0x8;
    if (t.XptCharEnabled)
        flags |= 0x20;
    if (c.segmentKind == 2 && ((t.Enable_GSM_DACal && LastGsmChannel(c, p)) || t.Enable_GSM_DPDCal))
        flags |= 0x40;
    if (t.Enable_Tx_Delay)
        flags |= 0x80;
    const bool ip2 = Ip2Sweep(p);
    if (ip2)
        flags |= 0x100;
    if (t.Enable_Tx_XPT_Calibration && !t.Enable_Tx_XPT)
        flags |= 0x800;
    if (ip2 && t.Enable_NV_Write)
        mask = 0x100;
}

void CSequenceBuilderDataExchange::AppendSquenceActivities(SweepContext& context, ESCSweepParams& params, sweep& sw,
                                                           ESCSweepInfo& info, std::vector<std::string>& errors)
{
    using namespace detail_DataExchangeRecords;
    using namespace SweepSlot;
    const RZCTxSweepParams& tx = TxParams(params);

    // A new band: push the Rx characterization or FBRx gain data first.
    if (context.segmentKind == 0xFFFF && m_context.band != context.band) {
        if (params.rzc && params.rxOptions.Enable_Push_RxChar_Data)
            AppendPushRxCharDataSegment(context, params, sw, info, errors);
        else if (!params.rzc && tx.txOptions.Enable_Push_FBRxGain_Data)
            AppendPushFBRxGainResultSegment(context, params, sw, info, errors);
    }

    const bool ip2 = Ip2Sweep(params);
    const bool plainTx = !params.rzc && !ip2 && tx.enableVolterraChar == 0;
    const RZCTxCommonOptions& t = tx.txOptions;
    const bool gsmStep = context.technology == 2 && context.segmentKind == 2 &&
                         ((t.Enable_GSM_DACal && LastGsmChannel(context, params)) || (t.Enable_GSM_DPDCal && !t.Enable_GSM_DACal));
    const int64_t limit = params.rzc && !params.bands.empty() ? params.bands[0].common.Data_Max_Response_size : 19000;
    const int32_t kind = context.segmentKind;
    const bool build = (params.rzc && (kind == 11 || kind == 16)) ||
                       (params.rzc && kind == 8 && context.pendingResultSize > limit &&
                        context.rfPathIndex != context.pathCount - 1) ||
                       (plainTx && kind == 8) || (ip2 && kind == 11) || gsmStep;
    if (build) {
        const RZCCommonParams* timing = Timing(context, params);
        DataStepTiming ts;
        if (timing == nullptr) {
            errors.push_back(BuilderMessage("Invalid Band Index: ", context.bandIndex, " passed.", kWhere));
            return;
        }
        if (!ComputeDataStepTiming(timing->Data_Seg_Duration_us, timing->Meas_Seg_Duration_us, false, ts)) {
            errors.push_back(BuilderMessage("Invalid Meas_Seg_Duration_us: ", timing->Meas_Seg_Duration_us, " passed.", kWhere));
            return;
        }
        if (context.bandwidthList.size() > kMaxBandwidths) {
            errors.push_back(BuilderMessage("Too many bandwidths for the data area: ", context.bandwidthList.size(),
                                            " (at most ", kMaxBandwidths, ").", kWhere));
            return;
        }
        TesterStepRecord templ = Template(sw);
        ESCSweepRecord r;
        ESC_ResetSweepRecord(&r);
        r.Set<uint16_t>(kRecDuration, ts.durationUs);
        uint16_t commit = params.rxOptions.Enable_Rx_OffsetNV_Write ? 1 : 0;
        if (IGlobalRepository* repo = GetGlobalRepository(); repo != nullptr && repo->HasKey("TestNVTreeCommit"))
            commit = 3;
        r.Set<uint16_t>(kNvCommit, commit);
        r.bytes[kTechnology] = uint8_t(context.technology);
        r.Set<int32_t>(kChannel, context.channel);
        r.bytes[kIndexByte] = params.indexTable[0];
        r.Set<uint32_t>(kMarker, 4096);
        r.bytes[kBandwidthCount] = uint8_t(context.bandwidthList.size());
        for (size_t i = 0; i < context.bandwidthList.size(); ++i)
            r.Set<uint16_t>(kBandwidths + 2 * i, uint16_t(context.bandwidthList[i]));
        r.bytes[kDataPresent] = 1;
        r.bytes[kFlagsPresent] = 1;
        r.Set<uint16_t>(kReserved, 255);
        r.Set<uint16_t>(kRecSweepNumber, sw.sweepNumber);

        uint32_t flags = 0;
        uint32_t mask = 0;
        RecordFlagsAndMask(context, params, flags, mask);
        if (flags != 0) {
            r.Set<uint32_t>(kFlags, flags);
            r.Set<uint32_t>(kMask, mask);
            r.Set<uint16_t>(kBand, uint16_t(context.band));
            r.bytes[kSubBand] = context.subBand;
            r.bytes[kRecInUse] = 1;

            if (sw.testerSteps.empty()) {
                if (!PlaceInOwnGroup(sw, context, r))
                    return;
            } else if (params.rzc && sw.records.size() > 2 && sw.records.back().bytes[kFlagsPresent] != 0 &&
                       sw.records.back().Get<uint32_t>(kFlags) == flags) {
                ESCSweepRecord& last = sw.records.back();
                std::copy(r.bytes.begin() + kDataArea, r.bytes.begin() + kDataPresent + 1, last.bytes.begin() + kDataArea);
                last.bytes[kRecInUse] = 1;
            } else {
                TesterStepRecord step = sw.testerSteps.empty() ? templ : sw.testerSteps.back();
                step.execute = 0;
                sw.testerSteps.insert(sw.testerSteps.end(), ts.testerSteps, step);
                sw.records.push_back(r);
            }
            context.segmentNumber += 1;
        }
    }
    if (kind == 15 && tx.enableVolterraChar != 0 && !AppendVolterraDataRecord(context, params, sw, errors))
        return;
    SaveSweepContext(context);
}

bool CSequenceBuilderDataExchange::AppendVolterraDataRecord(SweepContext& context, ESCSweepParams& params, sweep& sw,
                                                            std::vector<std::string>& errors)
{
    using namespace detail_DataExchangeRecords;
    using namespace SweepSlot;
    const RZCCommonParams& timing = TxParams(params).common;
    DataStepTiming ts;
    if (!ComputeDataStepTiming(timing.Data_Seg_Duration_us, timing.Meas_Seg_Duration_us, false, ts)) {
        errors.push_back(BuilderMessage("Invalid Meas_Seg_Duration_us: ", timing.Meas_Seg_Duration_us, " passed.", kWhere));
        return true;
    }
    ESCSweepRecord r;
    ESC_ResetSweepRecord(&r);
    r.bytes[kDataPresent] = 1;
    r.bytes[kFlagsPresent] = 1;
    r.Set<uint32_t>(kMarker, 4096);
    r.Set<uint16_t>(kRecDuration, ts.durationUs);
    r.Set<uint16_t>(kReserved, 255);
    r.Set<uint16_t>(kRecSweepNumber, sw.sweepNumber);
    r.bytes[kTechnology] = uint8_t(context.technology);
    r.bytes[kIndexByte] = params.indexTable[0];
    r.Set<int32_t>(kChannel, context.channel);
    r.dataResponseBuffers = MakeEscDataResponseBuffers();
    r.Set<uint32_t>(kFlags, 0x20);
    r.Set<uint32_t>(kMask, 0);
    r.Set<uint16_t>(kBand, uint16_t(context.band));
    r.bytes[kSubBand] = context.subBand;
    r.bytes[kRecInUse] = 1;

    if (sw.testerSteps.empty()) {
        if (!PlaceInOwnGroup(sw, context, r))
            return false;
    } else {
        TesterStepRecord step = sw.testerSteps.back();
        step.execute = 0;
        sw.testerSteps.insert(sw.testerSteps.end(), ts.testerSteps, step);
        sw.records.push_back(r);
    }

    // A copy with buffers of its own goes before every marked record but the first.
    std::vector<size_t> marked;
    for (size_t i = 0; i < sw.records.size(); ++i)
        if (sw.records[i].bytes[kVolterraMark] != 0)
            marked.push_back(i);
    for (size_t m = marked.size(); m > 1; --m) {
        ESCSweepRecord copy = r;
        copy.dataResponseBuffers = MakeEscDataResponseBuffers();
        sw.records.insert(sw.records.begin() + std::ptrdiff_t(marked[m - 1]), std::move(copy));
    }
    context.segmentNumber += 1;
    return true;
}

void CSequenceBuilderDataExchange::AppendPushFBRxGainResultSegment(SweepContext& context, ESCSweepParams& params,
                                                                   sweep& sw, ESCSweepInfo& /*info*/,
                                                                   std::vector<std::string>& errors)
{
    using namespace detail_DataExchangeRecords;
    using namespace SweepSlot;
    static const char* const where = "CSequenceBuilderDataExchange::AppendPushFBRxGainResultSegment";
    const int32_t bandKey = context.technology == 2 ? context.rfMode : context.band;
    const std::vector<FbrxGainPathResult> results = QueryFbrxGainResults(context.technology, bandKey, context.subBand);
    if (results.empty()) {
        errors.push_back(BuilderMessage(
            "No FBRx Gain Calibration data available. Please make sure FBRx Gain calibration ran successfully.", where));
        return;
    }
    const RZCCommonParams* timing = Timing(context, params);
    if (timing == nullptr) {
        errors.push_back(BuilderMessage("Invalid Band Index: ", context.bandIndex, " passed.", where));
        return;
    }
    const bool hundredths = !params.rzc && TxParams(params).txOptions.Enable_Push_FBRxGain_Data_dBm100;
    TesterStepRecord step = BlankTesterStep();
    ESCSweepRecord r;
    ESC_ResetSweepRecord(&r);
    r.bytes[kTechnology] = uint8_t(context.technology);
    r.bytes[kIndexByte] = params.indexTable[0];
    r.Set<uint16_t>(kRecSweepNumber, sw.sweepNumber);
    r.Set<int32_t>(kChannel, context.channel);
    r.bytes[kRecInUse] = 0;
    r.Set<uint16_t>(kRecDuration, uint16_t(std::clamp<int32_t>(timing->Data_Seg_Duration_us, 0, 60000)));
    r.bytes[kDataPresent] = 1;
    r.bytes[kFbrxAttached] = 1;
    r.Set<uint32_t>(kFbrxKind, 2);
    std::shared_ptr<cal_sweep_fbrx_gain_paths_results> block(new cal_sweep_fbrx_gain_paths_results());
    r.bytes[kRecInUse] = 1;
    bool extra = false;
    std::string what;
    const FbrxFillResult fill = FillFbrxGainPathsResults(*block, results, hundredths,
                                                         FbrxResultsBand(context.technology, context.rfMode, context.band),
                                                         context.subBand, extra, &what);
    if (fill != FbrxFillResult::Ok) {
        if (fill == FbrxFillResult::TooLarge)
            errors.push_back(BuilderMessage("FBRx Gain results do not fit the data record: ", what, ". ", where));
        else
            errors.push_back(BuilderMessage("FBRx Gain Calibration has failed. Exiting Calibration: ", where));
        return;
    }
    if (extra)
        r.Set<uint32_t>(kFbrxKind, 3);
    r.fbrxResults = std::move(block);
    step.execute = 0;
    sw.records.push_back(r);
    sw.testerSteps.push_back(step);
    context.segmentNumber += 1;
}

void CSequenceBuilderDataExchange::AppendPushRxCharDataSegment(SweepContext& context, ESCSweepParams& params,
                                                               sweep& sw, ESCSweepInfo& /*info*/,
                                                               std::vector<std::string>& errors)
{
    using namespace detail_DataExchangeRecords;
    using namespace SweepSlot;
    namespace Rc = RxCharPush;
    static const char* const where = "CSequenceBuilderDataExchange::AppendPushRxCharDataSegment";

    // The bands with table entries, by (band, sub-band); the first block of a key wins.
    struct Found {
        RxOffsetCharEntries entries;
        RZCSweepParamBlock* block = nullptr;
    };
    std::map<std::pair<int32_t, uint8_t>, Found> found;
    for (RZCSweepParamBlock& b : params.bands) {
        RxOffsetCharEntries e;
        if (found.count({b.band, b.subBand}) == 0 && LookupRxOffsetCharV3(context.technology, b.band, b.subBand, e))
            found[{b.band, b.subBand}] = Found{std::move(e), &b};
    }
    if (found.empty()) {
        errors.push_back(BuilderMessage("No Rx Char data found.", where));
        return;
    }
    if (found.size() > 255) {
        errors.push_back(BuilderMessage("Too many bands with Rx Char data: ", found.size(), " (at most 255). ", where));
        return;
    }
    const RZCSweepParamBlock& first = params.bands.front();
    if (first.rxGain.Channel_List.empty()) {
        errors.push_back(BuilderMessage("Empty Rx gain Channel_List of band ", first.band, ". ", where));
        return;
    }
    auto records = std::make_shared<std::vector<uint8_t>>(found.size() * Rc::kSize, uint8_t(0));
    size_t position = 0;
    for (auto& [key, f] : found) {
        uint8_t* rec = records->data() + position * Rc::kSize;
        ++position;
        auto put16 = [](uint8_t* p, uint16_t v) { std::memcpy(p, &v, 2); };
        auto put32 = [](uint8_t* p, uint32_t v) { std::memcpy(p, &v, 4); };
        const RxOffsetCharEntries& e = f.entries;
        if (e.paths.size() > Rc::kMaxPaths) {
            errors.push_back(BuilderMessage("Too many Rx Char paths: ", e.paths.size(), " (at most ", Rc::kMaxPaths, "). ", where));
            return;
        }
        rec[Rc::kTechnology] = e.technology;
        rec[Rc::kSubBand] = key.second;
        rec[Rc::kFormat] = 2;
        rec[Rc::kGainStates] = e.paths.empty() ? 0 : e.paths.front().gainStateCount;
        rec[Rc::kPathCount] = uint8_t(e.paths.size());
        put16(rec + Rc::kBand, uint16_t(key.first));
        for (size_t g = 0; g < e.gainStateValues.size() && g < Rc::kMaxGainStates; ++g)
            put32(rec + Rc::kGainStateValues + 4 * g, uint32_t(e.gainStateValues[g]));
        uint16_t lnaMask = 0;
        for (size_t k = 0; k < e.paths.size(); ++k) {
            const RxOffsetCharPath& p = e.paths[k];
            uint8_t* path = rec + Rc::kPaths + k * Rc::kPath;
            put16(path + Rc::Path::kRfmDevice, p.rfmDevice);
            put32(path + Rc::Path::kSignalPath, uint32_t(p.signalPath));
            put16(path + Rc::Path::kAntennaPath, p.antennaPath);
            put16(path + Rc::Path::kPllId, p.pllId);
            for (const RxOffsetCharCell& c : p.offsets) {
                if (c.gainStatePosition >= Rc::kMaxGainStates)
                    continue;
                if (c.lnaIndex >= Rc::kMaxLna) {
                    errors.push_back(BuilderMessage("Invalid Rx Char LNA index: ", c.lnaIndex, " (at most ", Rc::kMaxLna - 1, "). ", where));
                    return;
                }
                if (c.gainStatePosition == 0)
                    lnaMask = uint16_t(lnaMask | (1u << c.lnaIndex));
                put16(path + Rc::Path::kOffsets + 2 * (c.gainStatePosition + Rc::kMaxGainStates * c.lnaIndex), uint16_t(c.offset));
            }
            // The path's limits: its own Rx gain section, any PLL id.
            const RZCRxGainParams* limits = nullptr;
            for (const auto& [pk, rx] : f.block->rxGainByPath) {
                if (pk.signalPath == p.signalPath && pk.rfmDevice == p.rfmDevice && pk.antennaPath == p.antennaPath) {
                    limits = &rx;
                    break;
                }
            }
            if (limits == nullptr) {
                errors.push_back(BuilderMessage("No LNA offset limit per path info.", where));
                return;
            }
            for (size_t i = 0; i < Rc::kMaxLimits && i < limits->Gain_Limit_Max.size(); ++i) {
                put16(path + Rc::Path::kLimits + 4 * i, uint16_t(limits->Gain_Limit_Max[i]));
                if (i < limits->Gain_Limit_Min.size())
                    put16(path + Rc::Path::kLimits + 4 * i + 2, uint16_t(limits->Gain_Limit_Min[i]));
            }
        }
        put16(rec + Rc::kLnaMask, lnaMask);
    }

    const uint16_t duration = uint16_t(std::clamp<int32_t>(first.common.Data_Seg_Duration_us, 0, 60000));
    TesterStepRecord step = BlankTesterStep();
    ESC_InitSegmentTiming(step, first.rxGain.Channel_List.front(), 25.0, double(duration), -115.0,
                          CBandHelper::BandNumberToRFMode(first.band, context.technology), first.common.bandwidthType,
                          first.common.bandwidthType, 0, 0, -1);
    ESCSweepRecord r;
    ESC_ResetSweepRecord(&r);
    r.Set<uint16_t>(kRecSweepNumber, sw.sweepNumber);
    r.bytes[kDataPresent] = 1;
    r.bytes[kTechnology] = uint8_t(context.technology);
    r.bytes[kIndexByte] = params.indexTable[0];
    r.Set<int32_t>(kChannel, context.channel);
    r.bytes[kRecInUse] = 1;
    r.Set<uint16_t>(kRecDuration, duration);
    r.bytes[kRxCharAttached] = 1;
    r.bytes[kRxCharCount] = uint8_t(found.size());
    r.rxCharRecords = std::move(records);
    sw.records.push_back(r);
    sw.testerSteps.push_back(step);
}
