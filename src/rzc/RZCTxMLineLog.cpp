// The Tx handler's XPT sweep status, M-line (result table, selection sweeps,
// slope, compression points) and XPT linearizer table logs of one XPT
// result entry.
#include <algorithm>
#include <string>
#include <vector>

#include "base/CApplicationException.h"
#include "base/CDataSetCollection.h"
#include "base/IDataSet.h"
#include "base/ParamKey.h"
#include "base/ServiceHooks.h"
#include "keys/BandChannelKeys.h"
#include "platform/WinFormat.h"
#include "rzc/RZCTxDataHandlerImpl.h"
#include "rzc/TxStatusTexts.h"

namespace detail_RZCTxMLineLog {

const std::string kDash = "\t" + std::string(49, '-') + "\n";

std::string G(double v)
{
    return platform::WinFormat("%g", v);
}

template <class T>
std::string L(const T& v, int width)
{
    std::string text;
    if constexpr (std::is_same_v<T, double>)
        text = G(v);
    else if constexpr (std::is_convertible_v<T, std::string>)
        text = v;
    else
        text = std::to_string(v);
    return platform::WinFormat("%-*s", width, text.c_str());
}

// The PA state's record of a settings list: its first record with the PA
// state, else the list's first record; an empty list gives an empty record.
const XptStateParams& PaRecord(const std::vector<XptStateParams>& rows, uint8_t pa, const char* what)
{
    static const XptStateParams kEmpty;
    if (rows.empty()) {
        core_services::WriteErrorLine(std::string(what) + ": the XPT settings list is empty; its values count as 0");
        return kEmpty;
    }
    const auto it = std::find_if(rows.begin(), rows.end(), [pa](const XptStateParams& r) { return r.PA_State == pa; });
    return it != rows.end() ? *it : rows.front();
}

// A per-bandwidth value; 0 with an error line beyond the list.
uint16_t PerBandwidth(const std::vector<uint16_t>& list, uint8_t index, const char* what)
{
    if (index < list.size())
        return list[index];
    core_services::WriteErrorLine(platform::WinFormat("%s: no value for bandwidth index %u; 0 is used", what, unsigned(index)));
    return 0;
}

size_t Clamp(size_t count, size_t room, const char* what)
{
    if (count <= room)
        return count;
    core_services::WriteErrorLine(platform::WinFormat("%s: %u rows reported; %u are read", what, unsigned(count), unsigned(room)));
    return room;
}

template <class T>
T F(const uint8_t* p)
{
    return RZCReadField<T>(p);
}

bool IsEpt(uint32_t dpdType)
{
    return dpdType == 2 || dpdType == 4;
}

} // namespace detail_RZCTxMLineLog

void RZCTxDataHandler::RZCTxDataHandlerImpl::LogXptSweepStatus(XptResultLogContext& context)
{
    using namespace detail_RZCTxMLineLog;
    const std::string shortName = GetDpdTypeName(context.dpdType, 1), longName = GetDpdTypeName(context.dpdType, 0);
    const std::string pa = std::to_string(context.paState);
    RefPtr<CDataSetCollection> collection = RefPtr<CDataSetCollection>::MakeNew();
    collection->SetName("MEASUREMENTS: XPT Sweep Status for " + shortName + ", BW " + context.bandwidthText + "MHz, PA " + pa);
    std::string text = kDash + "\tMEASUREMENTS: XPT Sweep Status for " + shortName + ", BW: " + context.bandwidthText +
                       ", PA " + pa + "\n" + kDash;
    RefPtr<IDataSet> ds = XptLogDataSet(context);
    context.linkedIds.push_back(ds->GetId());
    ds->SetParameter<unsigned short>(ParamKey("Signal Path"), uint16_t(context.signalPath & 0xFFFF));
    ds->SetParameter<unsigned short>(ParamKey("Tx Device"), context.txDevice);
    ds->SetParameter<unsigned short>(ParamKey("Antenna Path"), context.antennaPath);
    ds->SetParameter<unsigned int>(BandChannelKeys::kChannel, context.channel);
    ds->SetParameter<unsigned short>(ParamKey("PA State"), context.paState);
    ds->SetParameter<unsigned short>(ParamKey("XPT Mode"), uint16_t(context.dpdType));
    ds->SetParameter<std::string>(ParamKey("Xpt Mode Type"), longName);
    const RZCXptCalParams& xpt = *context.settings;
    if (context.bandwidthIndex < xpt.DPD_Const_Total_RB.size() && xpt.DPD_Const_Total_RB[context.bandwidthIndex] != 0) {
        ds->SetParameter<unsigned short>(ParamKey("DPD_Total_RB"), xpt.DPD_Const_Total_RB[context.bandwidthIndex]);
        const uint16_t start =
            context.bandwidthIndex < xpt.DPD_Const_Start_RB.size() ? xpt.DPD_Const_Start_RB[context.bandwidthIndex] : 0;
        ds->SetParameter<unsigned short>(ParamKey("DPD_Start_RB"), start);
    }
    const uint16_t dpds = context.linearizer != nullptr ? F<uint16_t>(context.linearizer + 5) : 0;
    ds->SetResult<unsigned short>(ParamKey("Number of DPD"), dpds);
    ds->SetResultWithUpperLimit<short>(ParamKey("Status"), short(context.status), short(0), 624);
    const std::string statusText = GetXptStatusText(uint8_t(context.status));
    if (context.status != 0)
        ds->SetResult<std::string>(ParamKey("Error Code"), statusText);
    collection->Add(ds);
    const std::string block = "\tXptMode:" + std::to_string(context.dpdType) + "=" + longName + "\n\tPaState:" + pa +
                              "\n\tChain:" + std::to_string(context.chain) + "\n\tChannel:" +
                              std::to_string(context.channel) + "\n\tNum of DPDs: " + std::to_string(dpds) +
                              "\n\tStatus: " + std::to_string(context.status) + " = " + statusText + "\n";
    XptLogDebug(text + block + "\n");
    if (context.status != 0) {
        const std::string failure = "Xpt Cal Failure: XPT LIN Status is not zero." + block;
        context.failed = true;
        context.errors.push_back(failure);
        XptLogError("\t" + failure + "\n");
    }
    XptLogAddIfFilled(context, collection);
}

void RZCTxDataHandler::RZCTxDataHandlerImpl::LogMLineResultTable(XptResultLogContext& context)
{
    using namespace detail_RZCTxMLineLog;
    const uint8_t* x = context.xptResult;
    const uint32_t mask = F<uint32_t>(x + kXptKindMask);
    if (context.resultKind == 5 && (mask & (1u << 13)) != 0)
        return;
    const bool pinPeak = context.resultKind == 13;
    const std::string shortName = GetDpdTypeName(context.dpdType, 1), longName = GetDpdTypeName(context.dpdType, 0);
    const std::string pa = std::to_string(context.paState), bw = context.bandwidthText;
    const size_t rows = Clamp(x[kXptMLineCount], kXptMLineRowsMax, "MLineResult - Result Table");
    std::string text = kDash + "\tLogging MLineResult - Result Table for " + shortName + ", BW " + bw + "MHz, PA " + pa +
                       " ( Num of Rows:" + std::to_string(x[kXptMLineCount]) + " )\n" + kDash;
    RefPtr<CDataSetCollection> collection = RefPtr<CDataSetCollection>::MakeNew();
    collection->SetName("MEASUREMENTS: MLine Result - Result Table for " + shortName + ", BW " + bw + "MHz, PA " + pa);
    const RZCXptCalParams& xpt = *context.settings;
    const XptStateParams& vdRecord =
        PaRecord(context.dpdType == 4 ? xpt.EPT_Params : xpt.ET_Params, context.paState, "MLineResult");
    const uint16_t vdMax = PerBandwidth(vdRecord.maxPaSupply, context.bandwidthIndex, "MLineResult Vd max");
    text += "\t" + L("Idx", 5) + L("RGI", 5) + L("Bias", 6) + L("IqOffset", 10) + L("Power", 7) +
            (pinPeak ? L("PinPeak", 9) : std::string()) + L("DebugMask", 11) + "\n" + kDash;
    const ParamKey powerKey("Power", shortName + " Power", "dBm"), pinKey("PinPeak", "PinPeak", "dBm");
    size_t crossing = 0;
    for (size_t r = 0; r < rows; ++r) {
        const uint8_t* row = x + kXptMLineRows + r * kXptMLineRowSize;
        const uint8_t rgi = row[0];
        const uint32_t bias = F<uint32_t>(row + 1);
        const double power = F<int32_t>(row + 5) / 100.0;
        const int16_t iq = F<int16_t>(row + 9);
        const uint32_t debugMask = F<uint32_t>(row + 11);
        const double pin = F<int32_t>(row + 15) / 10.0;
        RefPtr<IDataSet> ds = XptLogDataSet(context);
        ds->SetResult<unsigned short>(ParamKey("TxAGC"), rgi);
        ds->SetResult<unsigned short>(ParamKey("Vcc"), uint16_t(bias));
        ds->SetResult<short>(ParamKey("IQ Offset"), iq);
        ds->SetResult<double>(powerKey, power);
        if (pinPeak)
            ds->SetResult<double>(pinKey, pin);
        ds->SetResult<unsigned short>(ParamKey("Debug Mask"), uint16_t(debugMask));
        collection->Add(ds);
        if (r != 0 && crossing == 0 && bias > vdMax)
            crossing = r;
        text += "\t" + L(r, 5) + L(unsigned(rgi), 5) + L(bias, 6) + L(int(iq), 10) + L(power, 7) +
                (pinPeak ? L(pin, 9) : std::string()) + L(debugMask, 11) + " = " + GetMLineStatusText(debugMask) + "\n";
    }
    XptLogDebug(text + "\n");
    XptLogAddIfFilled(context, collection);

    if (pinPeak) {
        const std::string dash46 = "\t" + std::string(46, '-') + "\n";
        std::string table = dash46 + "\tPin Peak value for each Meas pwrs, " + shortName + ", BW: " + bw + "\n" + dash46 +
                            "\t" + L("Idx", 10) + L("MeasPwr", 10) + L("Nearest PinPeak", 18) + L("Min RgiDeltaPwr", 18) +
                            "\n" + dash46;
        const XptStateParams& targets =
            PaRecord(IsEpt(context.dpdType) ? xpt.EPT_Params : xpt.ET_Params, context.paState, "MLineResult Pin Peak");
        bool bad = false;
        const size_t measures = x[kXptMeasPowerCount];
        for (size_t i = 0; i < measures && i < targets.Meas_Pwr_List.size(); ++i) {
            const double target = targets.Meas_Pwr_List[i];
            for (size_t d = 1; d < rows; ++d) {
                const uint8_t* row = x + kXptMLineRows + d * kXptMLineRowSize;
                const double p = F<uint32_t>(row + 5) / 100.0;
                const double before = F<uint32_t>(row + 5 - kXptMLineRowSize) / 100.0;
                if (!(p >= target && before < target))
                    continue;
                const double pin = F<int32_t>(row + 15) / 10.0;
                table += "\t" + L(i, 10) + L(target, 10) + L(pin, 18) + L(context.lowestRgiDeltaPower, 18);
                if (pin < context.lowestRgiDeltaPower) {
                    table += "The PinPeak (= " + G(pin) + " dBm) was lower than the lowest RGI delta Pwr (= " +
                             G(context.lowestRgiDeltaPower) + " dBm)";
                    bad = true;
                    if (context.status != 0)
                        context.errors.push_back("MLineResult. The lowest PinPeak (= " + G(pin) +
                                                 " dBm) was lower than the lowest RGI delta Pwr (= " +
                                                 G(context.lowestRgiDeltaPower) + " dBm) for " + shortName + ", BW " +
                                                 bw + "MHz");
                }
                table += "\n";
            }
        }
        XptLogDebug(table);
        if (bad)
            XptLogError(table);
    }

    XptLogDebug("\n" + kDash + "\tMax M Line Power for " + shortName + " BW " + bw + "MHz PA " + pa + "\n\t" +
          std::string(49, '-'));
    RefPtr<CDataSetCollection> maxCollection = RefPtr<CDataSetCollection>::MakeNew();
    maxCollection->SetName("MEASUREMENTS: Tx XPT Swp2 - Max M Line Power for " + shortName + ", BW " + bw + "MHz" +
                           ", PA " + pa);
    RefPtr<IDataSet> ds = XptLogDataSet(context);
    ds->SetParameter<unsigned int>(ParamKey("Max Vcc (mV)"), vdMax);
    if (crossing != 0) {
        const uint8_t* lo = x + kXptMLineRows + (crossing - 1) * kXptMLineRowSize;
        const uint8_t* hi = lo + kXptMLineRowSize;
        const double p0 = F<int32_t>(lo + 5) / 100.0, p1 = F<int32_t>(hi + 5) / 100.0;
        const double b0 = F<uint32_t>(lo + 1), b1 = F<uint32_t>(hi + 1);
        XptLogDebug("\tCalculating the maximum target power based on the M-line table\n\tVd_max = " + std::to_string(vdMax));
        // The crossing row's bias exceeds Vd max, so the bias step is never 0.
        const double maxPower = p0 + (double(vdMax) - b0) * (p1 - p0) / (b1 - b0);
        if (context.dpdType != 4 && context.dpdType != 5)
            throw CApplicationException("GENERAL_EXCEPTION", "XPT mode incorrect for Mline result table Logging.",
                                        std::string(), -1, std::string());
        const XptStateParams& targets =
            PaRecord(context.dpdType == 4 ? xpt.EPT_Params : xpt.ET_Params, context.paState, "Max M Line Power");
        int16_t maxTarget = -999;
        for (double t : targets.Meas_Pwr_List)
            maxTarget = std::max<int16_t>(maxTarget, static_cast<int16_t>(t * 100.0));
        const double margin = maxPower - maxTarget / 100.0;
        XptLogDebug("\tMaximum possible " + shortName + " target power = " + G(maxPower) +
              "\n\tTarget Power (from Selection Swp Meas Result) = " + G(maxTarget / 100.0) +
              "\n\tXPTPowerMargin (dB) = " + G(margin));
        ds->SetResult<double>(ParamKey(shortName + " Swp2 Max MLine Power (dBm)"), maxPower);
        ds->SetParameter<double>(ParamKey("Max TargetPwr (dBm)"), maxTarget / 100.0);
        ds->SetResult<double>(ParamKey("XPTPowerMargin (dB)"), margin);
    } else {
        const std::string status = "Could not determine the maximum M-line power for vd_max = " + std::to_string(vdMax);
        XptLogDebug("\t" + status);
        ds->SetTextResult(ParamKey("Status"), status);
    }
    maxCollection->Add(ds);
    XptLogAddIfFilled(context, maxCollection);
}

void RZCTxDataHandler::RZCTxDataHandlerImpl::LogMLineSelectionSweep(XptResultLogContext& context, int32_t measured)
{
    using namespace detail_RZCTxMLineLog;
    const std::string shortName = GetDpdTypeName(context.dpdType, 1), longName = GetDpdTypeName(context.dpdType, 0);
    const std::string pa = std::to_string(context.paState), bw = context.bandwidthText;
    const std::string which = measured ? "Meas" : "Calc";
    const RZCXptCalParams& xpt = *context.settings;
    const XptStateParams& record =
        PaRecord(context.dpdType == 4 ? xpt.EPT_Params : xpt.ET_Params, context.paState, "Selection Swp");
    const uint16_t vdMax = PerBandwidth(record.maxPaSupply, context.bandwidthIndex, "Selection Swp Vd max");
    std::string text = "\t" + std::string(49, '-') + "\n\tLogging MLineResult - Selection Swp " + which + " for " +
                       shortName + ", BW " + bw + "MHz, PA " + pa + "\n\t" + std::string(49, '-') + "\n";
    RefPtr<CDataSetCollection> collection = RefPtr<CDataSetCollection>::MakeNew();
    collection->SetName("MEASUREMENTS: MLine Result - Selection Swp " + which + " for " + shortName + ", BW " + bw +
                        "MHz" + ", PA " + pa);
    text += "\t" + L("Idx", 5) + L("Valid", 7) + L("RGI", 5) + L("Bias", 6) + L("IqOffset", 10) + L("Power", 7) + "\n" +
            kDash;
    const uint8_t* table = context.xptResult + (measured ? kXptSelMeas : kXptSelCalc);
    const size_t rows = Clamp(table[0], kXptSelRowsMax, "MLineResult - Selection Swp");
    const std::vector<uint16_t>* vmin =
        context.bandwidthIndex < record.vminList.size() ? &record.vminList[context.bandwidthIndex] : nullptr;
    const ParamKey powerKey("Power", shortName + " Power", "dBm");
    for (size_t p = 0; p < rows; ++p) {
        const uint8_t* row = table + 1 + p * kXptSelRowSize;
        const uint8_t valid = row[0], rgi = row[1];
        const double power = F<int16_t>(row + 2) / 100.0;
        const uint32_t bias = F<uint32_t>(row + 4);
        const uint16_t iq = F<uint16_t>(row + 8);
        const uint16_t etVmin = context.dpdType == 5 && vmin != nullptr && p < vmin->size() ? (*vmin)[p] : 0;
        RefPtr<IDataSet> ds = XptLogDataSet(context);
        ds->SetResultWithLowerLimit<short>(ParamKey("XPT Selection Swp Valid Flag"), short(valid), short(1), 624);
        ds->SetResult<unsigned short>(ParamKey("TxAGC"), rgi);
        if (context.dpdType == 5) {
            ds->SetResultWithBothLimits<unsigned long>(ParamKey("Vcc"), (unsigned long)(uint16_t(bias)),
                                                       (unsigned long)etVmin, (unsigned long)vdMax, 624);
            if (bias < etVmin) {
                const std::string failure = "Selection Swp. Bias [" + std::to_string(p) + "] (= " + std::to_string(bias) +
                                            " ) must be larger than EtVmin (= " + std::to_string(etVmin) + " )";
                context.failed = true;
                context.errors.push_back(failure);
                XptLogError(failure);
            }
        } else {
            ds->SetResultWithUpperLimit<unsigned int>(ParamKey("Vcc"), unsigned(uint16_t(bias)), unsigned(vdMax), 624);
        }
        ds->SetResult<unsigned short>(ParamKey("IQ Offset"), iq);
        ds->SetResult<double>(powerKey, power);
        if (vdMax < bias) {
            context.failed = true;
            context.errors.push_back("XPT Mode: " + longName + " For Target Power:" + G(power) +
                                     "dBm,The bias picked from MLINE table exceeds Maximum PA Bias of " +
                                     G(vdMax / 1000.0) + "V\n");
        }
        collection->Add(ds);
        text += "\t" + L(p, 5) + L(unsigned(valid), 7) + L(unsigned(rgi), 5) + L(bias, 6) + L(unsigned(iq), 10) +
                L(power, 7) + "\n";
        const std::string values = "RGI: " + std::to_string(rgi) + ", Bias: " + std::to_string(bias) +
                                   ", IQ Offset: " + std::to_string(iq) + ", Pwr: " + G(power);
        if (valid != 1)
            XptLogError("Xpt Cal Failure: Selection Swp Valid Flag is 0. Row: " + std::to_string(p) + ", " + values);
        if (vdMax < bias)
            XptLogError("Xpt Cal Failure: Selection Swp. Bias is over than VdMax. Row: " + std::to_string(p) + ", VdMax: " +
                  std::to_string(vdMax) + ", " + values);
    }
    XptLogDebug(text + "\n");
    XptLogAddIfFilled(context, collection);
}

void RZCTxDataHandler::RZCTxDataHandlerImpl::LogMLineSlope(XptResultLogContext& context)
{
    using namespace detail_RZCTxMLineLog;
    const std::string shortName = GetDpdTypeName(context.dpdType, 1);
    const std::string pa = std::to_string(context.paState), bw = context.bandwidthText;
    std::string text =
        kDash + "\tLogging MLineResult - Slope for " + shortName + ", BW " + bw + "MHz, PA " + pa + "\n" + kDash;
    RefPtr<CDataSetCollection> collection = RefPtr<CDataSetCollection>::MakeNew();
    collection->SetName("MEASUREMENTS: MLine Result - Slope for " + shortName + ", BW " + bw + "MHz" + ", PA " + pa);
    RefPtr<IDataSet> ds = XptLogDataSet(context);
    const struct {
        const char* name;
        size_t offset;
        bool lower;
    } fields[] = {{"Vout_Vin_a", kXptVoutVinA, true},
                  {"Vout_Vin_b", kXptVoutVinB, false},
                  {"Vcc_Vin_d", kXptVccVinD, true},
                  {"Vcc_Vin_e", kXptVccVinE, false}};
    for (const auto& f : fields) {
        const double v = F<int32_t>(context.xptResult + f.offset) / 10000.0;
        if (f.lower)
            ds->SetResultWithLowerLimit<double>(ParamKey(f.name), v, 0.0, 624);
        else
            ds->SetResult<double>(ParamKey(f.name), v);
        text += "\t" + platform::WinFormat("%15s", f.name) + ": " + G(v) + "\n";
    }
    collection->Add(ds);
    XptLogDebug(text + "\n");
    XptLogAddIfFilled(context, collection);
}

void RZCTxDataHandler::RZCTxDataHandlerImpl::LogMLineCompressionPoints(XptResultLogContext& context)
{
    using namespace detail_RZCTxMLineLog;
    const std::string shortName = GetDpdTypeName(context.dpdType, 1), longName = GetDpdTypeName(context.dpdType, 0);
    const std::string pa = std::to_string(context.paState), bw = context.bandwidthText;
    const std::string heading =
        kDash + "\tLogging MLineResult - CompPts for " + shortName + ", BW " + bw + "Mhz, PA " + pa + "\n" + kDash;
    RefPtr<CDataSetCollection> collection = RefPtr<CDataSetCollection>::MakeNew();
    collection->SetName("MEASUREMENTS: MLine Result - Compression Points for " + shortName + ", BW " + bw + "MHz" +
                        ", PA " + pa);
    const uint8_t* x = context.xptResult;
    std::string text = heading + "\tNum of Measurements:" + std::to_string(x[kXptCompCount]) + "\n";
    const size_t points = Clamp(x[kXptCompCount], kXptCompPointsMax, "MLineResult - CompPts");
    const RZCXptCalParams& xpt = *context.settings;
    const XptStateParams& record =
        PaRecord(IsEpt(context.dpdType) ? xpt.EPT_Params : xpt.ET_Params, context.paState, "CompPts");
    const double minimum = PerBandwidth(record.compressionPoint, context.bandwidthIndex, "CompPts minimum") / 100.0;
    double maximum = 999.0;
    bool upper = false;
    const std::vector<XptStateParams>* windowList =
        context.xptMode == 1 ? &xpt.EPT_Params : context.xptMode == 2 ? &xpt.ET_Params : nullptr;
    if (windowList != nullptr && !windowList->empty()) {
        const XptStateParams& w = PaRecord(*windowList, context.paState, "CompPts window");
        if (w.Max_Compression_Limit != -1) {
            maximum = w.Max_Compression_Limit +
                      PerBandwidth(w.compressionPoint, context.bandwidthIndex, "CompPts window minimum") / 100.0;
            upper = true;
        }
    }
    ParamKey compKey("Compression", shortName + " Compression", "dB");
    const size_t linRows = context.linearizer != nullptr ? std::min<size_t>(context.linearizer[0], 64) : 0;
    for (size_t i = 0; i < points; ++i) {
        const double value = x[kXptCompPoints + i] / 10.0;
        RefPtr<IDataSet> ds = XptLogDataSet(context);
        if (context.linearizer != nullptr && i < linRows)
            ds->SetResult<unsigned short>(ParamKey("DPD Index"), F<uint16_t>(context.linearizer + 7 + 13 * i + 8));
        else
            ds->SetResult<short>(ParamKey("DPD Index"), short(i));
        if (upper)
            ds->SetResultWithBothLimits<double>(compKey, value, minimum, maximum, 624);
        else
            ds->SetResultWithLowerLimit<double>(compKey, value, minimum, 624);
        collection->Add(ds);
        text += "\tComp[" + std::to_string(i) + "]: " + G(value) + "\n";
        const std::string tail = ", Channel: " + std::to_string(context.channel) + ", XPT Mode: " + longName +
                                 ", Dpd Index: " + std::to_string(i);
        if (value < minimum)
            XptLogError(kDash + "\tLogging MLineResult - CompPts for " + shortName + "\n" + kDash +
                  "\tFailed Minimum Limit in MEASUREMENTS:M Line RGI Compression Point:" + G(value) + ", Min limit: " +
                  G(minimum) + tail + "\n");
        if (value > maximum) {
            const std::string what = "Failed Maximum Limit in MEASUREMENTS:M Line RGI Compression Point:" + G(value) +
                                     ", Max limit: " + G(maximum) + tail;
            XptLogError(kDash + "\tLogging MLineResult - CompPts for " + shortName + "\n" + kDash + "\t" + what + "\n");
            context.failed = true;
            context.errors.push_back("Xpt Cal Failure:" + what + "\n");
        }
    }
    XptLogDebug(text + "\n");
    XptLogAddIfFilled(context, collection);
}

void RZCTxDataHandler::RZCTxDataHandlerImpl::LogXptLinearizerTable(XptResultLogContext& context)
{
    using namespace detail_RZCTxMLineLog;
    const std::string shortName = GetDpdTypeName(context.dpdType, 1), longName = GetDpdTypeName(context.dpdType, 0);
    const std::string pa = std::to_string(context.paState), bw = context.bandwidthText;
    RefPtr<CDataSetCollection> collection = RefPtr<CDataSetCollection>::MakeNew();
    collection->SetName("MEASUREMENTS: XPT Linearizer Table for " + shortName + ", BW " + bw + "MHz" + ", PA " + pa);
    std::string text = kDash + "\tLINEARIZER : PA state:" + pa + ", " + longName + ", BW " + bw + "MHz\n" + kDash + "\t" +
                       L("RGI", 5) + L("Bias(mV)", 10) + L("Icq", 8) + L("IQ Offset", 11) + L("DPD Idx", 9) +
                       L("Power(dBm)", 12) + "\n" + kDash;
    const uint8_t* lin = context.linearizer;
    const size_t rows = Clamp(lin[0], TxResultBody::kStepCountMax, "XPT Linearizer Table");
    const size_t dpds = Clamp(F<uint16_t>(lin + 5), TxResultBody::kStepCountMax, "XPT Linearizer Table DPDs");
    ParamKey powerKey("Power", shortName + " Power", "dBm");
    const ParamKey boxKey("BoxPower", shortName + "BoxPower", "dBm");
    const bool box = context.boxPowers.size() == rows;
    for (size_t r = 0; r < rows; ++r) {
        const uint8_t* row = lin + 7 + 13 * r;
        const double power = F<int16_t>(row + 2) / 10.0;
        RefPtr<IDataSet> ds = XptLogDataSet(context);
        ds->SetResult<unsigned short>(ParamKey("TxAGC"), F<uint16_t>(row));
        ds->SetResult<unsigned short>(ParamKey("Vcc"), F<uint16_t>(row + 4));
        ds->SetResult<unsigned short>(ParamKey("Icq"), F<uint16_t>(row + 6));
        ds->SetResult<unsigned short>(ParamKey("IQ Offset"), row[10]);
        ds->SetResult<unsigned short>(ParamKey("DPD Index"), F<uint16_t>(row + 8));
        ds->SetResult<double>(powerKey, power);
        if (box)
            ds->SetResult<double>(boxKey, context.boxPowers[r]);
        if (r + 1 < rows && (context.dpdType == 3 || context.dpdType == 5)) {
            const XptStateParams& et = PaRecord(context.settings->ET_Params, context.paState, "XPT Linearizer Table");
            if (et.Meas_Pwr_List.size() == F<uint16_t>(lin + 5)) {
                const double lower = et.Meas_Pwr_List[r] - et.Meas_Pwr_Delta_Limit;
                const double upperLimit = et.Meas_Pwr_List[r] + et.Meas_Pwr_Delta_Limit;
                ds->SetResultWithBothLimits<double>(powerKey, power, lower, upperLimit, 624);
                if (power < lower || power > upperLimit)
                    XptLogError(shortName + " Pwr " + G(power) + " must be between " + G(lower) + " and " + G(upperLimit));
            } else {
                XptLogError("Measured Pwr list size is not equal to the XPT linearizer list size.");
            }
        }
        collection->Add(ds);
    }
    for (size_t d = 0; d < dpds; ++d) {
        const uint8_t* row = lin + 7 + 13 * d;
        text += "\t" + L(F<uint16_t>(row), 5) + L(F<uint16_t>(row + 4), 10) + L(F<uint16_t>(row + 6), 8) +
                L(row[10] / 10.0, 11) + L(F<uint16_t>(row + 8), 9) + L(F<int16_t>(row + 2) / 10.0, 12) + "\n";
    }
    XptLogDebug(text + "\n");
    XptLogAddIfFilled(context, collection);
}
