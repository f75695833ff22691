// The Tx handler's linearizer tables (full bias, fixed RGI, APT) with their
// reference, RGI-delta, maximum- and minimum-power limit checks.
#include <algorithm>
#include <array>
#include <functional>
#include <map>
#include <vector>

#include "base/CApplicationException.h"
#include "base/CDataSetCollection.h"
#include "base/IDataSet.h"
#include "base/ParamKey.h"
#include "base/ServiceHooks.h"
#include "platform/WinFormat.h"
#include "rzc/RZCTxDataHandlerImpl.h"
#include "sweep/DEVudStringUtil.h"
#include "sweep/Sweep.h"

namespace detail_RZCTxAptDataLog {

struct KindKeys {
    const char* vcc;
    const char* icq;
    const char* power;
    const char* fbrxGainState;
    const char* fbrxHwGain;
    const char* rgiDelta;
    const char* maxPower;
    const char* minPower;
    const char* refPower;
    const char* deltaPower;
    const char* logLabel;
    const char* collectionLabel;
};

const KindKeys* KeysOf(int32_t kind)
{
    static const KindKeys kFullBias{"Vcc (Full Bias)", "Icq (Full Bias)", "Power (Full Bias)", "FBRx Gain State",
                                    "FBRx HW Gain", "RGI Delta Power", "Tx Lin Swp Max Power", "Tx Lin Swp Min Power",
                                    "Full Bias Ref Power", "Full Bias Delta Power", "Full Bias Linearizer",
                                    "FULL Bias"};
    static const KindKeys kFixedRgi{"Vcc (Fixed RGI)", "Icq (Fixed RGI)", "Power (Fixed RGI)", "FBRx Gain State",
                                    "FBRx HW Gain", "", "", "", "APT Fixed RGI Power", "APT Delta Power",
                                    "APT Fixed RGI", "Fixed RGI"};
    static const KindKeys kApt{"AptVcc", "AptIcq", "AptPower", "APT FBRx Gain State", "APT FBRx HW Gain",
                               "APT RGI Delta Power", "APT Tx Lin Swp Max Power", "APT Tx Lin Swp Min Power",
                               "APT Ref Power", "APT Delta Power", "APT Linearizer", "APT"};
    switch (kind) {
    case 1: return &kApt;
    case 2: return &kFixedRgi;
    case 3: return &kFullBias;
    default: return nullptr;
    }
}

std::string G(double v)
{
    return platform::WinFormat("%g", v);
}

[[noreturn]] void ThrowBandwidth(const std::string& text)
{
    throw CApplicationException("GENERAL_EXCEPTION", text, std::string(), -1, std::string());
}

bool HasPaRow(const std::vector<XptStateParams>& rows, uint8_t pa)
{
    return std::any_of(rows.begin(), rows.end(), [pa](const XptStateParams& r) { return r.PA_State == pa; });
}

bool ModeListHasByte(const std::vector<uint16_t>& modes, uint8_t value)
{
    return std::any_of(modes.begin(), modes.end(), [value](uint16_t m) { return uint8_t(m & 0xFF) == value; });
}

bool ModeListHasValue(const std::vector<uint16_t>& modes, uint16_t value)
{
    return std::find(modes.begin(), modes.end(), value) != modes.end();
}

uint16_t U16(const uint8_t* p)
{
    return RZCReadField<uint16_t>(p);
}

} // namespace detail_RZCTxAptDataLog

double ConvertBWTypeToBWSub6(int32_t code)
{
    static const std::map<int32_t, double> kMHz = {{0, 5},  {1, 10}, {2, 15}, {3, 20}, {4, 25},  {5, 30},
                                                   {6, 40}, {7, 50}, {8, 60}, {9, 80}, {10, 100}, {18, 70}};
    const auto it = kMHz.find(code);
    if (it == kMHz.end())
        detail_RZCTxAptDataLog::ThrowBandwidth(std::string(" WARNING : Invalid SUB6 BW type  ") + "  Function: " +
                                               "RZCTxDataHandler::RZCTxDataHandlerImpl::ConvertBWTypeToBWSub6" +
                                               " Line: " + "3082");
    return it->second;
}

void RZCTxDataHandler::RZCTxDataHandlerImpl::LogAptData(
    CDataSetCollectionList& list, int32_t runInfoId, const TxPathStatusMap& status,
    const std::vector<RZCReferencePower>& referencePowers, ESCLookupMap<RZCTxSweepParams>& lookupMap, int32_t kind,
    SubBandIndex& index, int32_t subBand, ESCLookupKey key, uint16_t ndrState, int32_t pathInfoSerial,
    std::vector<std::string>& errors, bool xptCalibration)
{
    (void)runInfoId;
    (void)status;
    const RZCTxSweepParams* current = lookupMap.Current();
    const bool frequencyMode = current == nullptr || current->common.Channel_List.empty();
    const RZCTxSweepParams* found = lookupMap.FindMatching(key) ? lookupMap.Current() : current;
    const RZCTxSweepParams settings = found != nullptr ? *found : RZCTxSweepParams();
    LogAptDataCore(list, referencePowers, [&](int32_t) { return settings; }, frequencyMode, false, kind, index, subBand,
                   key, ndrState, pathInfoSerial, errors, xptCalibration);
}

void RZCTxDataHandler::RZCTxDataHandlerImpl::LogAptData(
    CDataSetCollectionList& list, int32_t runInfoId, const TxPathStatusMap& status,
    const std::vector<RZCReferencePower>& referencePowers, ESCSweepParams sweepParams,
    ESCLookupMap<RZCTxSweepParams> lookupMap, int32_t kind, SubBandIndex& index, int32_t subBand, ESCLookupKey key,
    uint16_t ndrState, int32_t pathInfoSerial, std::vector<std::string>& errors, bool xptCalibration)
{
    (void)runInfoId;
    (void)status;
    const RZCTxSweepParams* current = lookupMap.Current();
    const bool frequencyMode = current == nullptr || current->common.Channel_List.empty();
    auto settingsFor = [&](int32_t bandwidth) -> RZCTxSweepParams {
        const auto table = sweepParams.subBandBandwidthMaps.find(uint32_t(subBand));
        if (table != sweepParams.subBandBandwidthMaps.end()) {
            auto byBw = table->second.find(uint32_t(bandwidth));
            if (byBw == table->second.end())
                byBw = table->second.find(0);
            if (byBw != table->second.end() && byBw->second.FindMatching(key))
                return *byBw->second.Current();
        }
        const RZCTxSweepParams* own = lookupMap.Current();
        return own != nullptr ? *own : RZCTxSweepParams();
    };
    LogAptDataCore(list, referencePowers, settingsFor, frequencyMode, true, kind, index, subBand, key, ndrState,
                   pathInfoSerial, errors, xptCalibration);
}

void RZCTxDataHandler::RZCTxDataHandlerImpl::LogAptDataCore(
    CDataSetCollectionList& list, const std::vector<RZCReferencePower>& referencePowers,
    const std::function<RZCTxSweepParams(int32_t bandwidth)>& settingsFor, bool frequencyMode, bool perBandwidth,
    int32_t kind, SubBandIndex& index, int32_t subBand, ESCLookupKey key, uint16_t ndrState, int32_t pathInfoSerial,
    std::vector<std::string>& errors, bool xptCalibration)
{
    using namespace detail_RZCTxAptDataLog;
    const KindKeys* names = KeysOf(kind);
    if (names == nullptr)
        return;
    ParamKey vccKey(names->vcc), icqKey(names->icq), powerKey(names->power), gsKey(names->fbrxGainState),
        hwKey(names->fbrxHwGain), rgiDeltaKey(names->rgiDelta), maxKey(names->maxPower), minKey(names->minPower),
        refKey(names->refPower), deltaKey(names->deltaPower);
    const ParamKey paKey("PA State"), agcKey("TxAGC"), sigKey("SigPath"), chanKey("Channel"), freqKey("Frequency"),
        bwKey("BW (MHz)");
    const int32_t tech = m_technology;
    const bool bwColumn = tech == 10 || tech == 18;

    size_t j = 0;
    for (size_t r = 0; r < referencePowers.size(); ++r)
        if (referencePowers[r].kind == kind) {
            j = r;
            break;
        }

    RZCTxSweepParams settings;
    // PA state -> {expected start, minimum delta, maximum, minimum power}:
    // rebuilt for each bandwidth's settings; entries of earlier ones stay.
    std::map<uint16_t, std::array<double, 4>> paLimits;
    auto loadSettings = [&](int32_t bandwidth) {
        settings = settingsFor(bandwidth);
        const RZCTxLinParams& lin = settings.txLin;
        std::vector<uint16_t> paList;
        ParseCommaListToUShortVector(lin.PA_State_List, paList, true);
        std::array<std::vector<double>, 4> limitLists;
        DEVudStringUtil::StringToDoubleVector(lin.Exp_Start_Power_List, limitLists[0], true);
        DEVudStringUtil::StringToDoubleVector(lin.Min_Delta_Power_List, limitLists[1], true);
        DEVudStringUtil::StringToDoubleVector(lin.Max_Lin_Power_List, limitLists[2], true);
        DEVudStringUtil::StringToDoubleVector(lin.Min_Lin_power_List, limitLists[3], true);
        // A list shorter than PA_State_List gives 0.0 for the PA states beyond it.
        for (size_t i = 0; i < paList.size(); ++i) {
            std::array<double, 4> v{};
            for (size_t l = 0; l < 4; ++l)
                v[l] = i < limitLists[l].size() ? limitLists[l][i] : 0.0;
            paLimits[paList[i]] = v;
        }
    };
    const RZCTxLinParams& lin = settings.txLin;
    const RZCXptCalParams& xpt = settings.xptCal;

    double previous = 0.0;
    auto& byBandwidth = index[subBand][key][ndrState];
    size_t bwOrdinal = 0;
    bool loaded = false;
    for (auto& [bandwidth, byChannel] : byBandwidth) {
        if (perBandwidth || !loaded)
            loadSettings(bandwidth);
        loaded = true;
        size_t chOrdinal = 0;
        for (auto& [channelIndex, byZero] : byChannel) {
            if (tech == 18) {
                const auto& lists = settings.common.Tx_Rx_BW_Type;
                const bool listed = bwOrdinal < lists.size() && chOrdinal < lists[bwOrdinal].size();
                if (!listed && !perBandwidth)
                    ThrowBandwidth(std::string(" WARNING : No. of BW returned from tech is not equal to BW provided in "
                                               "params ") +
                                   "  Function: " + "RZCTxDataHandler::RZCTxDataHandlerImpl::LogAptData" + " Line: " +
                                   "1805");
                if (listed) {
                    const double mhz = ConvertBWTypeToBWSub6(lists[bwOrdinal][chOrdinal]);
                    if (mhz != double(bandwidth))
                        ThrowBandwidth(
                            " WARNING : Bw in Cal params and Bw returned from tech does not match : params BW :  " +
                            G(mhz) + "MHz , Tech BW  : " + std::to_string(bandwidth) + "MHz  Function: " +
                            "RZCTxDataHandler::RZCTxDataHandlerImpl::LogAptData" + " Line: " +
                            (perBandwidth ? "2350" : "1798"));
                }
            }
            for (auto& zeroEntry : byZero) {
                PaChannelMap& byPa = zeroEntry.second;
                RefPtr<CDataSetCollection> steps = RefPtr<CDataSetCollection>::MakeNew();
                RefPtr<CDataSetCollection> maxima = RefPtr<CDataSetCollection>::MakeNew();
                RefPtr<CDataSetCollection> minima = RefPtr<CDataSetCollection>::MakeNew();
                int32_t value = 0;
                for (auto paIt = byPa.rbegin(); paIt != byPa.rend(); ++paIt) {
                    const uint8_t pa = paIt->first;
                    for (auto chIt = paIt->second.rbegin(); chIt != paIt->second.rend(); ++chIt) {
                        const TxLinLeaf& leaf = chIt->second;
                        value = chIt->first;
                        if (!frequencyMode && channelIndex >= 0 &&
                            size_t(channelIndex) < settings.common.Channel_List.size())
                            value = settings.common.Channel_List[size_t(channelIndex)];
                        if (settings.txOptions.Enable_XPT_MultiChannel_DPD)
                            value = settings.common.Ref_Channel;

                        if (HasPaRow(xpt.EPT_Params, pa) && settings.txOptions.Enable_Tx_XPT &&
                            ModeListHasByte(xpt.XPT_Mode_List, 1) && bandwidth == 10 && !xpt.Ept_40M_Enable)
                            continue;
                        if (xptCalibration && settings.txOptions.Enable_Tx_XPT_Calibration &&
                            ((ModeListHasValue(xpt.XPT_Mode_List, 1) && HasPaRow(xpt.EPT_Params, pa)) ||
                             (ModeListHasValue(xpt.XPT_Mode_List, 2) && HasPaRow(xpt.ET_Params, pa))))
                            continue;

                        bool refFailed = false, rgiFailed = false, maxFailed = false;
                        const std::array<double, 4>& limits = paLimits[pa];
                        const double d1 = limits[1], d2 = limits[2], d3 = limits[3];
                        const uint8_t* data = kind == 3 ? leaf.fullBias : kind == 1 ? leaf.apt : leaf.fixedRgi;
                        if (data == nullptr)
                            continue;

                        std::string head = std::string("\nLogging ") + names->logLabel + " Results for Sig Path: " +
                                           std::to_string(key.SignalPath()) + ", Tx Device: " +
                                           std::to_string(key.field[2]) + ", Ant path: " + std::to_string(key.field[3]);
                        if (bwColumn)
                            head += ", BW: " + std::to_string(bandwidth) + "MHz";
                        head += (frequencyMode ? ", at frequency: " : ", at channel: ") + std::to_string(value);
                        core_services::WriteDebugLine(head);
                        core_services::WriteDebugLine(
                            "\t" + (bwColumn ? platform::WinFormat("%4s", "BW") : std::string()) +
                            platform::WinFormat("%9s%4s%10s%5s%6s%8s%12s", "SigPath", "PA", frequencyMode ? "FREQ" : "CHAN",
                                                "RGI", "Vcc", "Icq", "Power(dBm)"));

                        size_t n = data[0];
                        if (n > TxResultBody::kStepCountMax) {
                            core_services::WriteErrorLine(platform::WinFormat(
                                "Tx Linearizer Sweep: %u RGI steps reported for PA state %u; 64 are logged",
                                unsigned(n), unsigned(pa)));
                            n = TxResultBody::kStepCountMax;
                        }
                        int32_t firstSerial = 0;
                        for (size_t s = 0; s < n; ++s) {
                            const uint8_t* step = data + 7 + 13 * s;
                            const uint16_t rgi = U16(step);
                            const double power = static_cast<int16_t>(U16(step + 2)) / 10.0;
                            const uint16_t vcc = U16(step + 4);
                            const uint16_t icq = U16(step + 6);
                            const uint16_t gainState = data[839 + 3 * s];
                            const uint16_t hwGain = U16(data + 840 + 3 * s);
                            if (s == 0)
                                previous = power;
                            RefPtr<IDataSet> ds = RefPtr<IDataSet>::MakeNew();
                            ds->AddReferencedLogId(pathInfoSerial);
                            std::string row = "\t";
                            if (bwColumn)
                                row += platform::WinFormat("%4d", bandwidth);
                            row += platform::WinFormat("%9u%4u%10d%5u", key.SignalPath(), unsigned(pa), value,
                                                       unsigned(rgi));
                            if (tech == 10)
                                ds->SetParameter<long>(bwKey, long(bandwidth));
                            ds->SetParameter<unsigned int>(sigKey, key.SignalPath());
                            ds->SetParameter<short>(paKey, short(pa));
                            ds->SetParameter<int>(frequencyMode ? freqKey : chanKey, value);
                            ds->SetParameter<unsigned short>(agcKey, rgi);
                            row += platform::WinFormat("%6u%8u%12.1f", unsigned(vcc), unsigned(icq), power);
                            ds->SetParameter<unsigned short>(vccKey, vcc);
                            ds->SetParameter<unsigned short>(icqKey, icq);
                            ds->SetResult<double>(powerKey, power);
                            ds->SetResult<unsigned short>(gsKey, gainState);
                            ds->SetResult<unsigned short>(hwKey, hwGain);
                            if (s == 0)
                                firstSerial = ds->GetId();
                            if (settings.txOptions.Enable_APT_Linearizers && kind == 3)
                                m_aptBiasTable[{leaf.channel, pa}].emplace_back(rgi, power);

                            if (j < referencePowers.size() && referencePowers[j].kind == kind &&
                                settings.common.En_Box_Meas) {
                                const double ref = referencePowers[j].powerDbm;
                                ds->SetResult<double>(refKey, ref);
                                const double delta = power - ref;
                                ds->SetResultWithBothLimits<double>(deltaKey, delta, 0.0, 0.0, 624);
                                if (!ds->EvaluateResult(deltaKey)) {
                                    core_services::WriteErrorLine("Tx Linearizer Sweep. Delta Power Limit Failure: \n"
                                                                  "Max Delta Power Limit: 0dB. Measured Delta Power: " +
                                                                  G(delta) + "dB.\n");
                                    if (!refFailed)
                                        errors.push_back("Tx Linearizer Sweep. Delta Power Limit Failure.");
                                    refFailed = true;
                                }
                                ++j;
                            }

                            if (kind == 1 || kind == 3) {
                                const double delta = power - previous;
                                const double lower = -(d1 + 10.0), upper = d1 + 10.0;
                                ds->SetResultWithBothLimits<double>(rgiDeltaKey, delta, lower, upper, 624);
                                previous = power;
                                if (!ds->EvaluateResult(rgiDeltaKey)) {
                                    core_services::WriteErrorLine(
                                        "Tx Linearizer Sweep. RGI Delta Power Limit Failure:\n" +
                                        (lower > delta ? "Min RGI Delta Power Limit: " + G(lower)
                                                       : "Max RGI Delta Power Limit: " + G(upper)) +
                                        "dB. Measured RGI Delta Power: " + G(delta) + "dB.\n");
                                    if (!rgiFailed)
                                        errors.push_back("Tx Linearizer Sweep. RGI Delta Power Limit Failure.");
                                    rgiFailed = true;
                                }
                                if (s == 0) {
                                    RefPtr<IDataSet> mx = RefPtr<IDataSet>::MakeNew();
                                    mx->AddReferencedLogId(firstSerial);
                                    mx->SetParameter<short>(paKey, short(pa));
                                    mx->SetParameter<unsigned short>(agcKey, rgi);
                                    const double lowerMax = d2 - 10.0;
                                    mx->SetResultWithLowerLimit<double>(maxKey, power, lowerMax, 624);
                                    if (lin.Enable_Max_Limit_Check)
                                        mx->SetResultWithUpperLimit<double>(maxKey, power, d2, 624);
                                    if (!mx->EvaluateResult(maxKey)) {
                                        // The text names the limit that was evaluated.
                                        core_services::WriteErrorLine(
                                            "Tx Linearizer Sweep. Max Power Limit Failure:\n" +
                                            (lowerMax > power ? "Min Limit for Max Power: " + G(lowerMax)
                                                              : "Max Limit for Max Power: " + G(d2)) +
                                            "dBm. Measured Power: " + G(power) + "dBm.\n");
                                        if (!maxFailed)
                                            errors.push_back("Tx Linearizer Sweep. Max Power Limit Failure.");
                                        maxFailed = true;
                                    }
                                    maxima->Add(mx);
                                }
                                if (s + 1 == n) {
                                    RefPtr<IDataSet> mn = RefPtr<IDataSet>::MakeNew();
                                    mn->AddReferencedLogId(firstSerial);
                                    mn->SetParameter<short>(paKey, short(pa));
                                    mn->SetParameter<unsigned short>(agcKey, rgi);
                                    mn->SetResult<double>(minKey, power);
                                    if (lin.Enable_Min_Limit_Check) {
                                        mn->SetResultWithUpperLimit<double>(minKey, power, d3, 624);
                                        if (!mn->EvaluateResult(minKey))
                                            core_services::WriteErrorLine(
                                                "Tx Linearizer Sweep. Min Power Limit Failure:\n"
                                                "Max Limit for Full Bias Min Power: " +
                                                G(d3) + "dBm. Measured Power: " + G(power) + "dBm.\n");
                                    }
                                    minima->Add(mn);
                                }
                            }
                            core_services::WriteDebugLine(row);
                            steps->Add(ds);
                        }
                    }
                }
                std::string suffix;
                if (bwColumn)
                    suffix += " BW " + std::to_string(bandwidth) + " MHz";
                suffix += (frequencyMode ? " Frequency " : " Channel ") + std::to_string(value);
                const std::string label = std::string("MEASUREMENTS: ") + names->collectionLabel;
                steps->SetName(label + " Tx Linearizer Sweep for" + suffix);
                maxima->SetName(label + " Tx Linearizer Sweep Max for" + suffix);
                minima->SetName(label + " Tx Linearizer Sweep Min for" + suffix);
                if (!steps->IsEmpty())
                    list.Add(steps);
                if (!minima->IsEmpty())
                    list.Add(minima);
                if (!maxima->IsEmpty())
                    list.Add(maxima);
            }
            ++chOrdinal;
        }
        ++bwOrdinal;
    }
}
