// The FBRx gain results log of a band: parameter, common-cal, thermistor and
// measurement data sets with limits and verdicts, the thermistor spread check
// between bands, the debug table and the error summary of failing states.
#include <algorithm>
#include <cmath>
#include <iomanip>
#include <optional>
#include <sstream>
#include <string>

#include "base/CApplicationException.h"
#include "base/CDataSetCollection.h"
#include "base/IDataSet.h"
#include "base/ParamKey.h"
#include "base/ServiceHooks.h"
#include "logging/LogUtilities.h"
#include "platform/WinFormat.h"
#include "repository/IGlobalRepository.h"
#include "rzc/FbrxGainResultsRepository.h"
#include "rzc/QueryRfPathRecords.h"
#include "sweep/RZCTxLinCharParams.h"
#include "sweep/SweepParams.h"

namespace detail_FbrxGainResultsLog {

constexpr int32_t kLimitCode = 624;
constexpr const char* kSource = "FbrxGainResultsRepository::LogFBRxGainData";

// Kept between calls: readings of the bands of one technology on one unit.
struct ThermistorTracking {
    bool reset = true;
    int32_t previousTechnology = -1;
    double lowest = 0.0;
    double highest = 0.0;
    std::string unit;  // the unit under test of the readings
};

ThermistorTracking& Tracking()
{
    static ThermistorTracking t;
    return t;
}

[[noreturn]] void Throw(const std::string& text, int32_t line)
{
    throw CApplicationException("GENERAL_EXCEPTION", text, kSource, line);
}

const std::string& Rule()
{
    static const std::string rule(49, '-');
    return rule;
}

template <class T>
T At(const std::vector<T>& list, size_t j)
{
    return j < list.size() ? list[j] : T{};
}

std::string Col(const std::string& text, int width)
{
    std::ostringstream os;
    os << std::setw(width) << text;
    return os.str();
}

template <class T>
std::string Num(T v)
{
    std::ostringstream os;
    os << v;
    return os.str();
}

std::string Fixed2(double v)
{
    std::ostringstream os;
    os << std::fixed << std::setprecision(2) << v;
    return os.str();
}

bool SamePathButAntenna(const ESCLookupKey& a, const ESCLookupKey& b)
{
    return a.SignalPath() == b.SignalPath() && a.field[2] == b.field[2] && a.field[4] == b.field[4] &&
           a.field[3] != b.field[3];
}

// The thermistor spread check of one reading (the reading is not 0).
void CheckThermistor(int32_t technology, double t, int32_t maxSpread)
{
    ThermistorTracking& tr = Tracking();
    if (technology != tr.previousTechnology || tr.reset) {
        tr.reset = false;
        tr.lowest = tr.highest = t;
    }
    if (t < tr.lowest) {
        if (tr.highest - t > maxSpread) {
            core_services::WriteDebugLine("\t Delta Exceeds Therm Read Max :\nFIrst Band's Max Value:" + Num(tr.highest));
            Throw("Delta between max and min therm Read excceds Max Therm :", 567);
        }
        tr.lowest = t;
    } else if (t > tr.highest) {
        if (t - tr.lowest > maxSpread) {
            core_services::WriteDebugLine("\t Delta Exceeds Therm Read Max :");
            Throw("Delta between max and min therm Read excceds Max Therm :", 586);
        }
        tr.highest = t;
    }
}

} // namespace detail_FbrxGainResultsLog

void FbrxGainResultsRepository::ResetThermistorTracking()
{
    detail_FbrxGainResultsLog::Tracking() = detail_FbrxGainResultsLog::ThermistorTracking{};
}

void FbrxGainResultsRepository::LogFBRxGainData(CDataSetCollectionList& resultLog, int32_t technology, int32_t band,
                                                uint8_t subBand, ESCLookupMap<RZCTxLinCharParams>& parameters,
                                                const RZCCommonParams& timing)
{
    using namespace detail_FbrxGainResultsLog;
    ThermistorTracking& tracking = Tracking();
    // A new unit under test starts the spread tracking afresh.
    const std::string unit = GetGlobalRepository()->GetString("UUTID", "");
    if (unit != tracking.unit) {
        tracking.unit = unit;
        tracking.reset = true;
    }
    const bool byFrequency = !timing.Frequency_List.empty();
    const std::string channelName = byFrequency ? "Frequency" : "Channel";
    const std::vector<RfPathRecordView> rfPaths = QueryRfPathRecords(technology, band, subBand);

    std::optional<FbrxPathResults> previous;   // the path logged last
    std::optional<FbrxPathResults> reference;  // reference of antenna variants

    std::vector<FbrxPathResults>& paths = GetPathList(technology, band, subBand);
    for (FbrxPathResults& path : paths) {
        RZCTxLinCharParams& p = parameters.GetMatchingValue(path.key);
        if (p.Skip_Path == 1)
            continue;
        const auto listed = std::find_if(pathKeys.begin(), pathKeys.end(),
                                         [&](const ESCLookupKey& k) { return path.key.Matches(k); });
        if (listed == pathKeys.end())
            continue;
        pathKeys.erase(listed);

        const ESCLookupKey& key = path.key;
        const uint16_t pll = key.field[4];
        RefPtr<CDataSetCollection> paramColl = RefPtr<CDataSetCollection>::MakeNew();
        paramColl->SetName(" PARAMETERS: FBRx Gain");
        RefPtr<CDataSetCollection> measColl = RefPtr<CDataSetCollection>::MakeNew();
        measColl->SetName(" MEASUREMENTS: FBRx Gain");
        RefPtr<CDataSetCollection> thermColl = RefPtr<CDataSetCollection>::MakeNew();
        thermColl->SetName(" Measurements: FBRx Gain Thermistor Read ");
        RefPtr<CDataSetCollection> commonColl;
        if (path.commonCal == 1) {
            commonColl = RefPtr<CDataSetCollection>::MakeNew();
            commonColl->SetName(" PARAMETERS: FBRx Gain Common Cal");
        }

        RefPtr<IDataSet> params = RefPtr<IDataSet>::MakeNew();
        params->SetParameter<int>(ParamKey("Technology"), technology);
        params->SetParameter<int>(ParamKey("Band"), band);
        params->SetParameter<int>(ParamKey("Sub Band"), subBand);
        params->SetParameter<unsigned int>(ParamKey("Signal Path"), key.SignalPath());
        params->SetParameter<int>(ParamKey("RFM Device"), key.field[2]);
        params->SetParameter<int>(ParamKey("Antenna Path"), key.field[3]);
        if (pll != 0xFFFF)
            params->SetParameter<int>(ParamKey("PLL ID"), pll);
        for (const RfPathRecordView& r : rfPaths)
            if (r.signalPath == int64_t(key.SignalPath()) && r.rfmDevice == key.field[2] &&
                r.antennaPath == key.field[3] && r.pllId == pll) {
                params->SetParameter<unsigned short>(ParamKey("Antenna Number "), static_cast<unsigned short>(r.antennaNumber));
                break;
            }
        if (pll == 0xFFFF)
            params->SetParameter<int>(ParamKey("NV Container ID"), path.nvContainerId);
        params->SetParameter<int>(ParamKey("Number of Measurements per Gain State"), p.Number_Of_Captures);
        params->SetParameter<int>(ParamKey("Segment Duration"), timing.Meas_Seg_Duration_us);
        const int32_t paramsId = params->GetId();

        std::string header = "\n\t" + Rule() + "\n\t     MEASUREMENTS: FBRx Gain\n\t" + Rule() + "\n";
        header += platform::WinFormat("\t%-12s%-12d\n", "Tech: ", technology);
        header += platform::WinFormat("\t%-12s%-12d\n", "Band: ", band);
        header += platform::WinFormat("\t%-12s%-12d\n", "SubBand: ", int(subBand));
        header += platform::WinFormat("\t%-12s%-12u\n", "SigPath: ", key.SignalPath());
        header += platform::WinFormat("\t%-12s%-12d\n", "RfmDev: ", int(key.field[2]));
        header += platform::WinFormat("\t%-12s%-12d\n", "NVContainerID: ", int(path.nvContainerId));
        header += "\n";

        // A 0 reading is refused before it can enter the spread tracking.
        if (path.thermistorAdc == 0)
            Throw("Thermistor ADC is 0", 597);
        if (p.spareFlag3 == 1)
            CheckThermistor(technology, path.thermistorAdc, p.Therm_ADC_Limit);
        paramColl->Add(params);

        if (path.commonCal == 1) {
            RefPtr<IDataSet> cc = RefPtr<IDataSet>::MakeNew();
            cc->SetParameter<int>(ParamKey("Technology"), path.sourceTechnology);
            cc->SetParameter<int>(ParamKey("Band"), path.sourceBand);
            cc->SetParameter<int>(ParamKey("Sub Band"), path.sourceSubBand);
            cc->SetParameter<unsigned int>(ParamKey("Signal Path"), path.sourceKey.SignalPath());
            cc->SetParameter<int>(ParamKey("RFM Device"), path.sourceKey.field[2]);
            cc->SetParameter<int>(ParamKey("Antenna Path"), path.sourceKey.field[3]);
            if (path.sourceKey.field[4] != 0xFFFF)
                cc->SetParameter<int>(ParamKey("PLL ID"), path.sourceKey.field[4]);
            cc->SetParameter<std::string>(ParamKey("Interpolate Results?"), path.interpolated != 0 ? "Yes" : "No");
            commonColl->Add(cc);
        }

        RefPtr<IDataSet> therm = RefPtr<IDataSet>::MakeNew();
        therm->SetResult<unsigned int>(ParamKey("Thermistor ADC"), path.thermistorAdc);
        therm->AddReferencedLogId(paramsId);
        thermColl->Add(therm);
        header += platform::WinFormat("\t%-12s%-12u\n\n", "Therm ADC:", unsigned(path.thermistorAdc));
        header += "\t" + Col(byFrequency ? "Freq" : "Chan", 7) + Col("FBMode", 8) + Col("FBGS", 6) + Col("PA", 4) +
                  Col("RGI", 5) + Col("NomDb", 7) + Col("ExpPwr", 8) + Col("RefPwr", 8) + Col("TrBit", 7) +
                  Col("ILPCGD", 8) + Col("ILPCG", 7) + Col("FBG", 9) + Col("FBGMin", 8) + Col("FBGMax", 8) +
                  Col("TxPwr", 9) + Col("TxPMin", 8) + Col("TxPMax", 8);
        core_services::WriteDebugLine(header);

        const bool variant = previous.has_value() && SamePathButAntenna(previous->key, key);
        const double T = p.Meas_Tx_pwr_margin;
        for (size_t m = 0; m < path.modes.size(); ++m) {
            FbrxModeResults& mode = path.modes[m];
            const FbrxModeResults* refMode =
                (variant && reference && m < reference->modes.size()) ? &reference->modes[m] : nullptr;
            double refPower = 0.0;
            for (size_t c = 0; c < mode.channels.size(); ++c) {
                FbrxChannelResults& channel = mode.channels[c];
                const FbrxChannelResults* refChannel =
                    (refMode != nullptr && c < refMode->channels.size()) ? &refMode->channels[c] : nullptr;
                for (size_t j = 0; j < channel.gainStates.size(); ++j) {
                    FbrxGainStateResult& s = channel.gainStates[j];
                    if (j >= p.Gain_State_List.size())
                        Throw("FBRx Logging: Gain State Size mismatch between data opcode and input parameters.", 712);
                    const int32_t E = At(p.Tx_Power_dBm_List, j);
                    const double A = p.Offset_Pwr_Limit_List.empty() ? 4.0 : double(At(p.Offset_Pwr_Limit_List, j));
                    const int32_t N = s.expectedPathGain / 10 - (p.Power_Class == 2 ? 3 : 0);
                    const double G = RoundToDecimalPlaces(
                        20.0 * std::log10(s.measuredFbrxGain / 32768.0) - (s.measuredTxPower - s.nominalTxPower / 10.0),
                        2);
                    const double P = RoundToDecimalPlaces(s.measuredTxPower, 2);

                    RefPtr<IDataSet> ds = RefPtr<IDataSet>::MakeNew();
                    ds->SetParameter<unsigned int>(ParamKey(channelName), channel.channel);
                    ds->SetParameter<int>(ParamKey("FBRx Mode"), mode.fbrxMode);
                    ds->SetParameter<unsigned short>(ParamKey("FBRx Gain State"), s.gainState);
                    ds->SetParameter<int>(ParamKey("PA State"), At(p.PA_State_List, j));
                    ds->SetParameter<int>(ParamKey("RGI"), At(p.RGI_List, j));
                    ds->SetParameter<int>(ParamKey("Bias"), At(p.Bias_List, j));
                    ds->SetParameter<int>(ParamKey("Icq"), At(p.Icq_List, j));
                    ds->SetParameter<int>(ParamKey("ExpectedFBRxPathGain", "ExpectedFBRxPathGain", "dB"), N);
                    ds->SetParameter<int>(ParamKey("ExpectedTxPwr", "ExpectedTxPwr", "dBm"), E);
                    ds->SetResult<double>(ParamKey("ReferenceTxPower", "ReferenceTxPower", "dBFS"),
                                          s.referenceTxPower / 10.0);
                    ds->SetResult<double>(ParamKey("NominalTxPower", "NominalTxPower", "dBFS"), s.nominalTxPower / 10.0);
                    ds->SetResult<int>(ParamKey("Digital Scale"), s.digitalScale);
                    ds->SetResult<int>(ParamKey("Measured FBRx Gain"), s.measuredFbrxGain);
                    ds->SetResult<int>(ParamKey("Corr Index"), s.corrIndex);
                    ds->SetResultWithUpperLimit<unsigned int>(ParamKey("LSE"), s.lse, static_cast<unsigned int>(p.Max_LSE),
                                                              kLimitCode);
                    ds->SetResultWithBothLimits<double>(ParamKey("FBRx Path Gain"), G, N - 25.0, N + 25.0, kLimitCode);
                    ds->SetResultWithBothLimits<double>(ParamKey("MeasuredTxPwr", "MeasuredTxPwr", "dBm"), P, E - T,
                                                        E + T, kLimitCode);
                    if (variant && refMode != nullptr) {
                        if (refChannel != nullptr && j < refChannel->gainStates.size())
                            refPower = refChannel->gainStates[j].measuredTxPower;
                        ds->SetResultWithBothLimits<double>(
                            ParamKey("AntOffsetPower", "AntOffsetPower", "dB"),
                            RoundToDecimalPlaces(std::fabs(s.measuredTxPower - refPower), 2), -A, A, kLimitCode);
                    }
                    if (path.dcPresent != 0) {
                        ds->SetResult<int>(ParamKey("FBRX DC I"), s.dcI);
                        ds->SetResult<int>(ParamKey("FBRX DC Q"), s.dcQ);
                    }
                    ds->AddReferencedLogId(paramsId);
                    const bool pass = ds->EvaluateAllResults();
                    s.verdict = pass ? 1 : 0;
                    measColl->Add(ds);

                    core_services::WriteDebugLine(
                        "\t" + Col(Num(channel.channel), 7) + Col(Num(int(mode.fbrxMode)), 8) + Col(Num(s.gainState), 6) +
                        Col(Num(At(p.PA_State_List, j)), 4) + Col(Num(At(p.RGI_List, j)), 5) + Col(Num(N), 7) +
                        Col(Num(E), 8) + Col(Num(s.referenceTxPower / 10.0), 8) + Col(Num(int(s.digitalScale)), 7) +
                        Col(Num(s.ilpcgd), 8) + Col(Num(s.ilpcg), 7) + Col(Fixed2(G), 9) + Col(Num(N - 25), 8) +
                        Col(Num(N + 25), 8) + Col(Fixed2(P), 9) + Col(Num(E - T), 8) + Col(Num(E + T), 8));
                    if (!pass) {
                        std::string text = "FBRx Gain measurements failed: \n" + channelName + ": " +
                                           Num(channel.channel) + " FBRx Mode: " + Num(int(mode.fbrxMode)) +
                                           " FBRx Gain State: " + Num(s.gainState) + "\nMeasured Tx Power(dBm): " +
                                           Fixed2(P) + " Min Tx Limit: " + Num(E - T) + " Max Tx Limit: " + Num(E + T) +
                                           "\nFBRx Gain (dB):" + Fixed2(G) + " Min FBRx Gain Limit: " + Num(N - 25) +
                                           " Max FBRx Gain Limit: " + Num(N + 25);
                        if (int64_t(s.lse) > int64_t(p.Max_LSE))
                            text += "\nLSE: " + Num(s.lse) + " is higher than Max LSE Limit: " + Num(p.Max_LSE);
                        core_services::WriteErrorLine(text);
                    }
                }
            }
        }

        resultLog.Add(paramColl);
        if (commonColl)
            resultLog.Add(commonColl);
        resultLog.Add(thermColl);
        resultLog.Add(measColl);

        // The reference of antenna variants: the last path before a run of
        // variants, when it carries the DC-present flag.
        if (!variant) {
            if (path.dcPresent != 0)
                reference = path;
            else
                reference.reset();
        }
        previous = path;
    }
    tracking.previousTechnology = technology;
}
