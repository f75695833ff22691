// The Tx and Rx frequency-compensation sweep logs: per configured Tx entry
// and channel the measured power against its window (linearizer, limiting
// and ILPC tables), and per measured Rx path the LNA or DC offset against
// the device's limits, in one table per device and carrier kind.
#include <algorithm>
#include <cstdint>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "base/CDataSetCollection.h"
#include "base/IDataSet.h"
#include "logging/streams/CUIManagerV1_0.h"
#include "phonelib/band/CBandHelper.h"
#include "sweep/ESCRecordSetters.h"
#include "sweep/Sweep.h"
#include "sweep/alg/CESCAlg.h"
#include "sweep/alg/EscSweepLogs.h"

namespace detail_CESCAlgLogFreqComp {

constexpr size_t kTxDevice = 22;
constexpr size_t kChannel = 34;
constexpr size_t PaState(unsigned r) { return 453 + 43 * r; }
constexpr size_t Rgi(unsigned r) { return 454 + 43 * r; }
constexpr size_t Bias(unsigned r) { return 455 + 43 * r; }
constexpr size_t Icq(unsigned r) { return 469 + 43 * r; }
constexpr size_t StdFbState(unsigned r) { return 799 + 19 * r; }
constexpr size_t StdUBias(unsigned r) { return 800 + 19 * r; }
constexpr size_t StdRxScale(unsigned r) { return 801 + 19 * r; }
constexpr size_t Hdet(unsigned r) { return 952 + 64 * r; }
constexpr size_t kStdFbGain = 1467;
constexpr size_t kAltFbState = 1553, kAltFbGain = 1556, kAltUBias = 1558, kAltRxScale = 1559;
constexpr size_t kFbAgc = 4282, kReference = 4284, kSegmentValid = 58144, kStepCode = 58148;

// Rx record fields.
constexpr size_t kCaDevice1 = 26, kCaDevice2 = 27, kBand = 31, kCarrierConfig = 33;
constexpr size_t kRxAction = 1680, kRxPowerMode = 1682, kRxPathMask = 1685, kDualCarrierMark = 1694;
constexpr size_t LnaOffset(unsigned d) { return 1699 + 64 * d; }
constexpr size_t DcLnaOffset(unsigned d) { return 1701 + 64 * d; }
constexpr size_t TcLnaOffset(unsigned d) { return 1705 + 64 * d; }
constexpr size_t DcOffsetI(unsigned d) { return 2219 + 128 * d; }
constexpr size_t DcOffsetQ(unsigned d) { return 3243 + 128 * d; }
constexpr size_t kDcOffsetMark = 16185;

bool IsIntCal(uint16_t t) { return t == 103 || t == 104 || t == 109; }
bool IsFbGainType(uint16_t t) { return t == 104 || t == 109; }

RefPtr<IDataSet> LinkedRow(const int* runInfoId, const int* segLenId)
{
    RefPtr<IDataSet> row = RefPtr<IDataSet>::MakeNew();
    row->AddReferencedLogId(*runInfoId);
    row->AddReferencedLogId(*segLenId);
    return row;
}

bool KeyLess(const TxFcompMeasurement& m, const TxFcompMeasurementTable::Key& k)
{
    if (m.channel != k.channel)
        return m.channel < k.channel;
    if (m.paState != k.paState)
        return m.paState < k.paState;
    if (m.rgi != k.rgi)
        return m.rgi < k.rgi;
    if (m.bias != k.bias)
        return m.bias < k.bias;
    return m.icq < k.icq;
}

TxFcompMeasurementTable::Key KeyOf(const TxFcompMeasurement& m)
{
    return {m.channel, m.paState, m.rgi, m.bias, m.icq};
}

enum class RxKind { Single, Dual, Three, DcOffset };

} // namespace detail_CESCAlgLogFreqComp

void TxFcompMeasurementTable::Build(const std::vector<TxFcompMeasurement>& measurements)
{
    using namespace detail_CESCAlgLogFreqComp;
    rows_ = measurements;
    std::stable_sort(rows_.begin(), rows_.end(),
                     [](const TxFcompMeasurement& a, const TxFcompMeasurement& b) { return KeyLess(a, KeyOf(b)); });
}

const TxFcompMeasurement* TxFcompMeasurementTable::Find(const Key& k) const
{
    using namespace detail_CESCAlgLogFreqComp;
    auto it = std::lower_bound(rows_.begin(), rows_.end(), k, KeyLess);
    if (it == rows_.end())
        return nullptr;
    auto differs = [](int32_t searched, int32_t found) { return searched != -1 && searched != found; };
    if (differs(k.channel, it->channel) || differs(k.paState, it->paState) || differs(k.rgi, it->rgi) ||
        differs(k.bias, it->bias) || differs(k.icq, it->icq))
        return nullptr;
    return &*it;
}

double TxFcompMeasurementTable::GetPower(const Key& k) const
{
    const TxFcompMeasurement* m = Find(k);
    return m ? m->power : -999.9;
}
double TxFcompMeasurementTable::GetReferencePower(const Key& k) const
{
    const TxFcompMeasurement* m = Find(k);
    return m ? m->referencePower : -999.9;
}
int32_t TxFcompMeasurementTable::GetHdet(const Key& k) const
{
    const TxFcompMeasurement* m = Find(k);
    return m ? m->hdet : -999;
}
int32_t TxFcompMeasurementTable::GetFbValue(const Key& k) const
{
    const TxFcompMeasurement* m = Find(k);
    return m ? m->fbValue : -999;
}
int32_t TxFcompMeasurementTable::GetUBias(const Key& k) const
{
    const TxFcompMeasurement* m = Find(k);
    return m ? m->uBias : -999;
}
int32_t TxFcompMeasurementTable::GetRxScale(const Key& k) const
{
    const TxFcompMeasurement* m = Find(k);
    return m ? m->rxScale : -999;
}
int32_t TxFcompMeasurementTable::GetFbState(const Key& k) const
{
    const TxFcompMeasurement* m = Find(k);
    return m ? m->fbState : -999;
}

void CESCAlg::Log_Tx_Fcomp_Sweep_Data(int* runInfoId, int* segLenId, CDataSetCollectionList& outList, sweep& swp,
                                      ESCSweepInfo& info, bool* failed)
{
    using namespace detail_CESCAlgLogFreqComp;
    esc_log::Profile profile("Log_Tx_Fcomp_Sweep_Data");
    const ESCTxFCompParams& tx = info.groups.TxFComp;
    const ESCSweepLogSettings& cfg = info.Logs;
    const uint16_t type = swp.sweepNumber;

    if (tx.MeasTx == 0) {
        WriteDebug("Not to log Tx Freq Comp Measurements due to Tx measurement disabled");
        return;
    }
    auto makeTable = [](const std::string& title) {
        RefPtr<CDataSetCollection> t = RefPtr<CDataSetCollection>::MakeNew();
        t->SetName(title);
        return t;
    };
    RefPtr<CDataSetCollection> linTable = makeTable("MEASUREMENTS: Tx Linearizer Primary Freq Comp");
    RefPtr<CDataSetCollection> limTable = makeTable("MEASUREMENTS: Tx Limiting Freq Comp");
    RefPtr<CDataSetCollection> ilpcTable = makeTable("MEASUREMENTS: Tx Linearizer ILPC Freq Comp");
    WriteDebug("Logging Tx Freq Comp Measurements");

    const bool intCal = IsIntCal(type);
    const bool refPresent = cfg.RefMeasPresent == 1;
    const bool fbGainMode = cfg.FBGainMode == 2;
    const bool alt = info.FBGainAltResults != 0;

    std::vector<TxFcompMeasurement> measured;
    for (const ESCSweepRecord& rec : swp.records) {
        if (rec.U8(kSegmentValid) != 1 || rec.U16(kStepCode) == 4)
            continue;
        const unsigned r = rec.U8(kTxDevice);
        if (r > 7)
            throw CApplicationException("GENERAL_EXCEPTION",
                                        "ESC frequency-compensation record names Tx device " + std::to_string(r) +
                                            "; devices 0 to 7 exist",
                                        "", -1, "");
        TxFcompMeasurement m;
        m.channel = static_cast<int32_t>(rec.U32(kChannel));
        m.paState = rec.U8(PaState(r));
        m.rgi = rec.U8(Rgi(r));
        m.bias = static_cast<int32_t>(rec.U32(Bias(r)));
        m.icq = rec.U16(Icq(r));
        m.power = ESC_GetMeasuredTxPowerDb10(rec) / 10.0;
        m.hdet = rec.U16(Hdet(r));
        const int16_t fbGain = rec.Get<int16_t>(alt ? kAltFbGain : kStdFbGain);
        if (intCal && refPresent) {
            m.referencePower = rec.Get<int16_t>(kReference) / 10.0;
            if (fbGainMode) {
                m.fbValue = fbGain;
                m.uBias = rec.U8(alt ? kAltUBias : StdUBias(r));
                m.rxScale = rec.U16(alt ? kAltRxScale : StdRxScale(r));
                m.fbState = rec.U8(alt ? kAltFbState : StdFbState(r));
            } else {
                m.fbValue = rec.Get<int16_t>(kFbAgc);
            }
        } else {
            m.referencePower = -999.0;
            m.fbValue = IsFbGainType(type) && fbGainMode ? fbGain : 0;
        }
        measured.push_back(m);
    }
    if (measured.empty()) {
        WriteDebug("No Tx Measurement");
        return;
    }
    TxFcompMeasurementTable table;
    table.Build(measured);

    const std::string techName = CBandHelper::TechnologyToString(info.groups.Common.Technology);
    const ParamKey kChannelKey("Channel"), kPaKey("PA State"), kTxAgcKey("TxAGC");
    const ParamKey kFbGainKey("FB Gain"), kFbAgcKey("FB AGC"), kRefKey("Reference Power");

    for (size_t i = 0; i < tx.PurposeList.size(); ++i) {
        const uint32_t purpose = tx.PurposeList[i];
        if (purpose != 4 && purpose != 5 && purpose != 6)
            continue;
        const int32_t pa = static_cast<int32_t>(esc_log::At(tx.PaStateList, i, "PA State List"));
        const int32_t rgi = static_cast<int32_t>(esc_log::At(tx.RgiList, i, "RGI List"));
        const uint32_t bias = esc_log::At(tx.BiasList, i, "Bias List");
        const int32_t icq = static_cast<int32_t>(esc_log::At(tx.PaQuiescentCurrentList, i, "PA Quiescent Current List"));
        const double minimum = esc_log::At(tx.MinFreqCompPwrList, i, "Min_FreqComp_Pwr List");
        const double maximum = esc_log::At(tx.MaxFreqCompPwrList, i, "Max_FreqComp_Pwr List");
        for (uint32_t c : tx.TxChannelList) {
            const int32_t channel = static_cast<int32_t>(c);
            const TxFcompMeasurementTable::Key k{channel, pa, rgi, static_cast<int32_t>(bias), icq};
            const double p = table.GetPower(k);
            RefPtr<IDataSet> row = LinkedRow(runInfoId, segLenId);
            row->SetParameter(kChannelKey, channel);
            row->SetParameter(kPaKey, pa);
            row->SetParameter(kTxAgcKey, rgi);
            ParamKey powerKey;
            RefPtr<CDataSetCollection> target;
            if (purpose == 4 || purpose == 6) {
                row->SetParameter(ParamKey("Vcc"), bias);
                row->SetParameter(ParamKey("Icq"), icq);
                row->SetParameter(ParamKey("Seg Len"),
                                  static_cast<int32_t>(esc_log::At(tx.SegmentLengthList, i, "Segment Length List") /
                                                       1000));
            }
            if (purpose == 4) {
                powerKey = ParamKey("TxLinFCompPower", "TxLinFCompPower", "dBm");
                if (intCal && refPresent) {
                    if (fbGainMode) {
                        row->SetResult(kFbGainKey, table.GetFbValue(k));
                        row->SetParameter(ParamKey("FB State"), table.GetFbState(k));
                        row->SetParameter(ParamKey("Rx Scale"), table.GetRxScale(k));
                        row->SetParameter(ParamKey("uBias"), table.GetUBias(k));
                    } else {
                        row->SetResult(kFbAgcKey, table.GetFbValue(k));
                    }
                    const double ref = table.GetReferencePower(k);
                    row->SetResult(kRefKey, ref);
                    row->SetResult(ParamKey("Lin FComp Error"), p - ref);
                } else if (IsFbGainType(type) && fbGainMode) {
                    row->SetResult(kFbGainKey, table.GetFbValue(k));
                }
                target = linTable;
            } else if (purpose == 5) {
                powerKey = ParamKey("TxLimFCompPowerNvIn", "TxLimFCompPowerNvIn", "dBm");
                row->SetParameter(ParamKey("Bias"), bias);
                row->SetParameter(ParamKey("Quiescent Current"), icq);
                row->SetResultWithBothLimits(ParamKey("TxLimFCompHDETNvIn"), table.GetHdet(k),
                                             static_cast<int32_t>(tx.MinFreqCompHdet),
                                             static_cast<int32_t>(tx.MaxFreqCompHdet), IDataSet::kKeepResultCode);
                row->SetResultWithBothLimits(powerKey, p, minimum, maximum, IDataSet::kKeepResultCode);
                if (intCal) {
                    row->SetResult(fbGainMode ? kFbGainKey : kFbAgcKey, table.GetFbValue(k));
                    if (refPresent) {
                        const double ref = table.GetReferencePower(k);
                        row->SetResult(kRefKey, ref);
                        row->SetResult(ParamKey("Lim FComp Error"), p - ref);
                    }
                }
                target = limTable;
            } else {
                powerKey = ParamKey("TxLinILPCFCompPower", "TxLinILPCFCompPower", "dBm");
                row->SetResultWithBothLimits(powerKey, p, minimum, maximum, IDataSet::kKeepResultCode);
                if ((type == 103 || type == 104) && refPresent) {
                    const double ref = table.GetReferencePower(k);
                    row->SetResult(kRefKey, ref);
                    row->SetResult(ParamKey("ILPC FComp Error"), p - ref);
                    row->SetResult(kFbAgcKey, table.GetFbValue(k));
                }
                target = ilpcTable;
            }
            if (purpose == 4)
                row->SetResultWithBothLimits(powerKey, p, minimum, maximum, IDataSet::kKeepResultCode);
            target->Add(row);

            if (!row->EvaluateResult(powerKey)) {
                m_message.str("");
                m_message << "ESC" << " - " << " Failed: " << powerKey.key << " " << p << ", Min " << minimum
                          << ", Max " << maximum << "   " << "| Tech " << techName << ", Band "
                          << info.groups.Common.Band << ", Ch " << channel << ", PA " << pa;
                WriteError(m_message.str());
                *failed = true;
            }
        }
    }

    for (const RefPtr<CDataSetCollection>& t : {linTable, ilpcTable, limTable})
        if (!t->IsEmpty())
            outList.Add(t);
}

void CESCAlg::Log_Rx_Fcomp_Sweep_Data(int* runInfoId, int* segLenId, CDataSetCollectionList& outList, sweep& swp,
                                      ESCSweepInfo& info, bool* failed)
{
    using namespace detail_CESCAlgLogFreqComp;
    esc_log::Profile profile("Log_Rx_Fcomp_Sweep_Data");
    WriteDebug("Logging Rx Freq Comp Measurements");
    const uint16_t type = swp.sweepNumber;
    const ESCDeviceParams& dev = info.groups.Devices;
    const ESCRxFCompParams& rx = info.groups.RxFComp;
    const ESCSweepLogSettings& cfg = info.Logs;

    std::vector<uint8_t> devices;
    for (uint8_t d = 0; d < 8; ++d)
        if (dev.RxDeviceMask & (1u << d))
            devices.push_back(d);
    const bool multiplePowerModes = std::set<uint32_t>(rx.RxPMList.begin(), rx.RxPMList.end()).size() > 1;
    const std::string techName = CBandHelper::TechnologyToString(info.groups.Common.Technology);
    const bool intraCa = type == 14 || type == 114;

    // Tables by (device, kind), made on the first row.
    std::map<std::pair<uint8_t, RxKind>, RefPtr<CDataSetCollection>> tables;
    bool anyDual = false, anyThree = false, anyDc = false;
    RxOffsetTable offsets;

    for (const ESCSweepRecord& rec : swp.records) {
        const uint16_t action = rec.U16(kRxAction);
        if (action == 0 || (action & (action - 1)) != 0 || action > 128)
            continue;
        const bool three = rec.U8(kCarrierConfig) == 3;
        const bool dual = rec.U8(kCarrierConfig) == 2 || rec.U16(kDualCarrierMark) == 2;
        const bool dcOffset = rec.U16(kDcOffsetMark) == 4;
        const RxKind kind = three ? RxKind::Three : dual ? RxKind::Dual : dcOffset ? RxKind::DcOffset : RxKind::Single;
        anyDual = anyDual || dual;
        anyThree = anyThree || three;
        anyDc = anyDc || dcOffset;
        const uint32_t channel = rec.U32(kChannel);
        const uint16_t band = rec.U16(kBand);
        uint16_t lna = 0;
        while (!(action & (1u << lna)))
            ++lna;
        const uint8_t powerMode = rec.U8(kRxPowerMode);
        const size_t limitIndex = multiplePowerModes ? size_t(powerMode) + 2u * lna : lna;
        const uint8_t pathMask = rec.U8(kRxPathMask);

        for (uint8_t d = 0; d < 8; ++d) {
            if (!(pathMask & (1u << d)))
                continue;
            const double dlLevel = esc_log::At(rx.DLLevelList, lna, "DL_Level_List");
            RefPtr<IDataSet> row = LinkedRow(runInfoId, segLenId);
            row->SetParameter(ParamKey("RxPath"), uint32_t(d));
            row->SetParameter(ParamKey("RFMode"), info.groups.Common.RfMode);
            if (type == 110 || type == 114)
                row->SetParameter(ParamKey("Band"), int32_t(band));
            const bool secondCarrierDevice = type == 14 && d < devices.size() &&
                                             (devices[d] == rec.U8(kCaDevice1) || devices[d] == rec.U8(kCaDevice2));
            if (secondCarrierDevice)
                row->SetParameter(ParamKey("Channel"), uint32_t(channel - 10));
            else
                row->SetParameter(ParamKey("Channel"), static_cast<int32_t>(channel));
            row->SetParameter(ParamKey("RxLevel", "RxLevel", "dBm"), dlLevel);
            row->SetParameter(ParamKey("LNARange"), int32_t(lna));
            row->SetParameter(ParamKey("RxPM"), int32_t(powerMode));

            const int32_t upper = esc_log::At(cfg.RxOffsetUpperLimits[d], limitIndex, "Rx offset upper limits");
            const int32_t lower = esc_log::At(cfg.RxOffsetLowerLimits[d], limitIndex, "Rx offset lower limits");
            const int16_t lo16 = static_cast<int16_t>(lower), up16 = static_cast<int16_t>(upper);

            int16_t value = 0;
            ParamKey key;
            if (kind == RxKind::DcOffset) {
                const int16_t iValue = static_cast<int16_t>(rec.U32(DcOffsetI(d)));
                value = static_cast<int16_t>(rec.U32(DcOffsetQ(d)));
                row->SetResultWithBothLimits(ParamKey("RxDCOffset I component"), iValue, lo16, up16,
                                             IDataSet::kKeepResultCode);
                key = ParamKey("RxDCOffset Q component");
            } else {
                value = rec.Get<int16_t>(kind == RxKind::Three  ? TcLnaOffset(d)
                                         : kind == RxKind::Dual ? DcLnaOffset(d)
                                                                : LnaOffset(d));
                key = ParamKey(intraCa                  ? "IntraCA_RxFCompLNAOffset"
                               : kind == RxKind::Dual   ? "DCRxFCompLNAOffset"
                               : kind == RxKind::Three  ? "3CRxFCompLNAOffset"
                                                        : "RxFCompLNAOffset");
            }
            row->SetResultWithBothLimits(key, value, lo16, up16, IDataSet::kKeepResultCode);
            if (!row->EvaluateResult(key)) {
                m_message.str("");
                m_message << "ESC" << " - " << " Failed: " << key.key << " " << value << ", Min " << lower << ", Max "
                          << upper << "   " << "| Tech " << techName << ", Band " << band << ", Ch " << channel
                          << ", RxPath " << unsigned(d) << ", RxLvl " << dlLevel << ", RxPM " << int(powerMode);
                WriteError(m_message.str());
                *failed = true;
            }
            RefPtr<CDataSetCollection>& table = tables[{d, kind}];
            if (!table)
                table = RefPtr<CDataSetCollection>::MakeNew();
            table->Add(row);
            offsets[channel][lna][d] = kind == RxKind::DcOffset ? int16_t(0) : value;
        }
    }

    for (uint8_t d : devices) {
        const std::string device = std::to_string(d);
        auto add = [&](RxKind kind, const std::string& title) {
            auto it = tables.find({d, kind});
            if (it == tables.end())
                return;
            it->second->SetName(title + device);
            if (!it->second->IsEmpty())
                outList.Add(it->second);
        };
        add(RxKind::Single, intraCa ? "MEASUREMENTS: Intraband-CA LNA Offset Freq Comp Device: "
                                    : "MEASUREMENTS: LNA Offset Freq Comp Device: ");
        if (anyDc)
            add(RxKind::DcOffset, "MEASUREMENTS: Rx DC Offset Freq Comp Device: ");
        if (anyDual)
            add(RxKind::Dual, "MEASUREMENTS: DC LNA Offset Freq Comp Device: ");
        if (anyThree)
            add(RxKind::Three, "MEASUREMENTS: 3C LNA Offset Freq Comp Device: ");
    }

    const uint8_t cellDevices[4] = {dev.PcellMasterDevice, dev.PcellSlaveDevice, dev.ScellMasterDevice,
                                    dev.ScellSlaveDevice};
    bool allInMask = true;
    for (uint8_t d : cellDevices) {
        if (d >= 8)
            throw CApplicationException("GENERAL_EXCEPTION",
                                        "ESC Rx device " + std::to_string(d) +
                                            " of the primary/secondary cell is out of range (0 to 7)",
                                        "", -1, "");
        if (!(dev.RxDeviceMask & (1u << d))) {
            allInMask = false;
            break;
        }
    }
    const auto& f = cfg.OffsetDifferenceFlags;
    if (allInMask && f[0] != 0 && f[1] == 0 && f[2] == 1)
        Log_Rx_Offset_Difference(runInfoId, segLenId, outList, offsets, info);
}
