#include "sweep/CSequenceBuilderFBRxGain.h"

#include <algorithm>

#include "repository/IGlobalRepository.h"
#include "sweep/BuilderMessage.h"
#include "sweep/FbrxBuildBlock.h"
#include "sweep/FbrxGainResults.h"
#include "sweep/FbrxTxSettingsSources.h"
#include "sweep/RFConfigQuickAccess.h"
#include "sweep/RZCFBRxGainRecordBuilder.h"

bool ValidateFBRxGainParams(const RZCFBRxGainParams& p, int32_t mode, std::vector<std::string>& errors)
{
    const size_t n = p.Gain_State_List.size();
    if (n == 0) {
        errors.push_back(FbrxNoGainStatesMessage(p, mode));
        return false;
    }
    return p.Bias_List.size() <= n && p.Tx_Power_dBm_List.size() <= n && p.PA_State_List.size() <= n &&
           p.Icq_List.size() <= n && p.RGI_List.size() <= n;
}

void AddRxOnlyMatrixRecords(sweep& sw, const SweepContext& context, const RZCCommonParams& timing,
                            const RZCFBRxGainParams& params)
{
    RZCFBRxBuilderMatrixModeImpl impl(context);
    const uint16_t meas = timing.Meas_Seg_Duration_us;
    auto add = [&](double power) {
        ESCSweepRecord& r = impl.AddESCRecord(sw);
        r.bytes[4] = 1;
        r.Set<uint16_t>(SweepSlot::kRecDuration, meas);
        ESC_InitSegmentTiming(impl.AddTERecord(sw), context.channel, power + 5.0, meas, -115.0, context.rfMode,
                              timing.bandwidthType, timing.bandwidthType, 0, 0, -1);
    };
    auto power = [&](size_t i) { return i < params.Tx_Power_dBm_List.size() ? double(params.Tx_Power_dBm_List[i]) : 0.0; };
    if (!impl.IsLastESCRecordFree(sw))
        add(power(0));
    for (size_t i = 0; i < params.Gain_State_List.size(); ++i)
        add(power(i));
}

namespace {
namespace detail_CSequenceBuilderFBRxGain {
// The RF configuration record of the context's first path, or null.
const BandPathRecord* PathRecordOf(const SweepContext& context)
{
    const SweepPathEntry& slot = context.paths[0];
    if (slot.deviceId == -1)
        return nullptr;
    return slot.primaryRecord != nullptr ? slot.primaryRecord
                                         : RFConfigPathRecord(context.technology, context.band, context.subBand, slot.recordIndex);
}
}  // namespace detail_CSequenceBuilderFBRxGain
}  // namespace

void CSequenceBuilderFBRxGain::AppendSquenceActivities(SweepContext& context, ESCSweepParams& params, sweep& sw,
                                                       ESCSweepInfo& /*info*/, std::vector<std::string>& errors)
{
    if (context.bandIndex < 0 || size_t(context.bandIndex) >= params.bands.size()) {
        errors.push_back(BuilderMessage("Invalid Band Index: ", context.bandIndex, " passed.",
                                        "CSequenceBuilderFBRxGain::AppendSquenceActivities", "81"));
        return;
    }
    if (context.segmentKind != 1)
        return;
    RZCSweepParamBlock& band = params.bands[size_t(context.bandIndex)];
    ESCLookupKey key = ESCLookupKey::Wildcard();
    const SweepPathEntry& slot = context.paths[0];
    if (slot.deviceId != -1) {
        if (const BandPathRecord* node = detail_CSequenceBuilderFBRxGain::PathRecordOf(context)) {
            int32_t signalPath = -1;
            uint16_t device = 0xFFFF;
            uint16_t antenna = 0xFFFF;
            RFConfigQuickAccess_GetIndexedItem(*node, "Signal Path", &signalPath);
            RFConfigQuickAccess_GetIndexedItem(*node, "RFM Device", &device);
            RFConfigQuickAccess_GetIndexedItem(*node, "Antenna Path", &antenna);
            key = ESCLookupKey::ForPath(signalPath, device, antenna);
        }
    }
    RZCFBRxGainParams p = band.fbrxGainByPath.GetMatchingValue(key);
    if (p.Skip_Path != 0)
        return;
    if ((band.rxOptions.Enable_FBRx_Gain || band.rxOptions.Enable_Tx_Lin_Char) && p.Number_Of_Captures == 2)
        m_mode = 2;
    const int32_t id = context.AdvanceSegmentNumber();
    if (p.Use_Tx_Char_Data == 1 && p.rgiSweep == 0) {
        SelectTxParams(key, context, p, errors);
        band.fbrxGainByPath.Set(ESCLookupKey::ForPath(key.SignalPath(), key.field[2], 0xFFFF), p);
    }
    if (!ValidateFBRxGainParams(p, m_mode, errors))
        return;
    if (slot.deviceId == -1) {
        if (m_listMode == 0)
            AddRxOnlyMatrixRecords(sw, context, band.common, p);
        return;
    }
    if (p.Gain_State_List.size() > FbrxBuild::kMaxEntries) {
        errors.push_back(BuilderMessage("Too many FBRx gain states: ", p.Gain_State_List.size(), " (at most ",
                                        FbrxBuild::kMaxEntries, ").", "CSequenceBuilderFBRxGain::AppendSquenceActivities"));
        return;
    }
    if (context.channelIndex == 0 && band.rxOptions.Enable_FBRx_Gain == 1)
        RemoveFbrxGainResults(context.technology, context.band, context.subBand, key.SignalPath(), key.field[2],
                              key.field[3], key.field[4]);
    if (p.rgiSweep != 0) {
        RZCFBRxRGISweepRecordBuilder rb(context, band.common, p, id);
        rb.Build(sw);
        context.stepsPerGroup = rb.TECount();
    } else {
        RZCFBRxGainRecordBuilder rb(m_listMode, context, band.common, p, id);
        rb.SetMode(m_mode);
        rb.Build(sw);
        context.stepsPerGroup = rb.TECount();
    }
}

void CSequenceBuilderFBRxGain::SelectTxParams(const ESCLookupKey& key, const SweepContext& c, RZCFBRxGainParams& p,
                                              std::vector<std::string>& /*errors*/)
{
    IFbrxRgiSweepResultsSource* repo = FbrxRgiSweepResultsSource();
    const size_t n = std::min({p.Gain_State_List.size(), p.PA_State_List.size(), p.Tx_Power_dBm_List.size()});
    for (size_t i = 0; repo != nullptr && i < n; ++i) {
        FbrxRgiSweepAnswer a;
        if (repo->Find(c.technology, c.band, c.subBand, key.field[2], key.SignalPath(), 0, p.Gain_State_List[i],
                       p.PA_State_List[i], p.Tx_Power_dBm_List[i], a)) {
            if (p.RGI_List.size() <= i)
                p.RGI_List.resize(i + 1);
            if (p.Bias_List.size() <= i)
                p.Bias_List.resize(i + 1);
            if (p.Icq_List.size() <= i)
                p.Icq_List.resize(i + 1);
            p.RGI_List[i] = a.rgi;
            p.Bias_List[i] = a.bias;
            p.Icq_List[i] = a.icq;
            return;
        }
    }
    // No RGI sweep result: the APT characterization data, when loaded.
    IGlobalRepository* global = GetGlobalRepository();
    IAptCharTxSettingsSource* apt = AptCharTxSettingsSource();
    if (key.SignalPath() == 0xFFFF || key.field[2] == 0xFFFF || global == nullptr ||
        !global->HasKey("AptCharTblV3Present") || apt == nullptr)
        return;
    const BandPathRecord* node = detail_CSequenceBuilderFBRxGain::PathRecordOf(c);
    if (node == nullptr)
        return;
    int32_t rxSignalPath = 0;
    int32_t rxDevice = 0;
    RFConfigQuickAccess_GetIndexedItem(*node, "Associated Rx Signal Path", &rxSignalPath);
    RFConfigQuickAccess_GetIndexedItem(*node, "Associated Rx RFM Device", &rxDevice);
    const uint32_t signalPath = key.SignalPath();
    const uint16_t device = key.field[2];
    AptCharTxQuery q;
    q.technology = c.technology;
    q.rfMode = c.rfMode;
    q.band = c.band;
    q.subBand = c.subBand;
    q.channel = c.channel;
    q.txSignalPath = static_cast<uint8_t>(signalPath & 0xFF);
    q.txRfmDevice = static_cast<uint8_t>(device & 0xFF);
    q.rxSignalPath = static_cast<uint8_t>(rxSignalPath & 0xFF);
    q.rxRfmDevice = static_cast<uint8_t>(rxDevice & 0xFF);
    // A combined signal path carries the associated Rx path in its second byte.
    if (signalPath > 255 || (device != 8 && device != 9))
        q.rxSignalPath = static_cast<uint8_t>((signalPath >> 8) & 0xFF);
    q.bandwidthTable = global->HasKey("AptCharTblV3_1Present");
    apt->FillTxSettings(q, p);
}
