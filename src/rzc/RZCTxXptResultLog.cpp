// The Tx handler's XPT linearizer results: the walk over the XPT path index
// and the STG1 power, stage-1 DPD result file, ET delay and RGI-delta logs.
#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include "base/CApplicationException.h"
#include "base/CDataSetCollection.h"
#include "base/IDataSet.h"
#include "base/ParamKey.h"
#include "base/ServiceHooks.h"
#include "platform/PathMap.h"
#include "platform/WinFormat.h"
#include "rzc/RZCTxDataHandlerImpl.h"

namespace detail_RZCTxXptResultLog {

const std::string& DashLine()
{
    static const std::string line = "\t" + std::string(49, '-') + "\n";
    return line;
}

std::string G(double v)
{
    return platform::WinFormat("%g", v);
}

std::string Left(const std::string& text, int width)
{
    return platform::WinFormat("%-*s", width, text.c_str());
}

std::string Right(const std::string& text, int width)
{
    return platform::WinFormat("%*s", width, text.c_str());
}

bool HasPaRow(const std::vector<XptStateParams>& rows, uint8_t pa)
{
    return std::any_of(rows.begin(), rows.end(), [pa](const XptStateParams& r) { return r.PA_State == pa; });
}

} // namespace detail_RZCTxXptResultLog

void XptLogDebug(std::string text)
{
    if (!text.empty() && text.back() == '\n')
        text.pop_back();
    core_services::WriteDebugLine(text);
}

void XptLogError(std::string text)
{
    if (!text.empty() && text.back() == '\n')
        text.pop_back();
    core_services::WriteErrorLine(text);
}

RefPtr<IDataSet> XptLogDataSet(const XptResultLogContext& context)
{
    RefPtr<IDataSet> ds = RefPtr<IDataSet>::MakeNew();
    for (int32_t id : context.linkedIds)
        ds->AddReferencedLogId(id);
    return ds;
}

void XptLogAddIfFilled(XptResultLogContext& context, const RefPtr<CDataSetCollection>& collection)
{
    if (!collection->IsEmpty() && context.output != nullptr)
        context.output->Add(collection);
}

void RZCTxDataHandler::RZCTxDataHandlerImpl::LogXptLinearizerResults(
    CDataSetCollectionList& list, int32_t runInfoId, TxPathStatusMap& status,
    const std::vector<RZCReferencePower>& referencePowers, ESCLookupMap<RZCTxSweepParams>& lookupMap,
    std::vector<std::string>& errors)
{
    using namespace detail_RZCTxXptResultLog;
    const std::string rule = "\t" + std::string(77, '=');
    for (auto& [key, byBandwidth] : m_pathIndex) {
        uint8_t bandwidthIndex = 0;
        for (auto& [bandwidth, byChain] : byBandwidth) {
            for (auto& [chain, byMode] : byChain)
                for (auto& [mode, byPa] : byMode)
                    for (auto& [pa, leaf] : byPa) {
                        const RZCTxSweepParams* current = lookupMap.Current();
                        if (current != nullptr && HasPaRow(current->xptCal.EPT_Params, pa) && mode == 1 &&
                            bandwidth == 40 && !current->xptCal.Ept_40M_Enable)
                            continue;
                        CDataSetCollectionList local;
                        lookupMap.FindMatching(key);
                        current = lookupMap.Current();
                        static const RZCXptCalParams kNoSettings;
                        XptResultLogContext context;
                        context.output = &local;
                        context.settings = current != nullptr ? &current->xptCal : &kNoSettings;
                        context.dataSetReference = runInfoId;
                        context.linkedIds = {runInfoId, status[key].dataSetSerial};
                        context.xptResult = leaf.xptRecord;
                        context.rgiDeltaResult = leaf.fullBiasFirst;
                        context.linearizer = leaf.aptFirst;
                        context.dpdPart = leaf.aptSecond;
                        context.channel = leaf.channel;
                        context.status = static_cast<int8_t>(leaf.status);
                        context.signalPath = key.SignalPath();
                        context.txDevice = key.field[2];
                        context.antennaPath = key.field[3];
                        context.paState = pa;
                        context.chain = static_cast<uint8_t>(chain & 0xFF);
                        context.xptMode = mode;
                        if (mode != 1 && mode != 2)
                            throw CApplicationException("GENERAL_EXCEPTION", "XPT mode is incorrect.", std::string(), -1,
                                                        std::string());
                        context.dpdType = mode == 1 ? 4 : 5;
                        context.bandwidthText = std::to_string(bandwidth);
                        context.bandwidthIndex = bandwidthIndex;
                        if (leaf.xptRecord != nullptr) {
                            const auto dpd = m_dpdData.find(leaf.xptRecord);
                            if (dpd != m_dpdData.end())
                                context.dpdData = &dpd->second;
                        }

                        if (context.dpdPart == nullptr) {
                            const std::string text = "\tXptMode:" + std::to_string(context.dpdType) + "=" +
                                                     GetDpdTypeName(context.dpdType, 0) + "\n\tPaState:" +
                                                     std::to_string(pa) + "\n\tChain:" + std::to_string(context.chain) +
                                                     "\n\tChannel:" + std::to_string(context.channel) +
                                                     "\n\tStatus: " + std::to_string(context.status) +
                                                     "No DPD data found\n";
                            XptLogError(text);
                            context.errors.push_back(text);
                        }
                        core_services::WriteDebugLine(rule + "\n\tLogging XPT Linearizer Results for Sig path:" +
                                                      std::to_string(context.signalPath) + ", Tx Device: " +
                                                      std::to_string(context.txDevice) + ", Ant path: " +
                                                      std::to_string(context.antennaPath) + ", BW: " +
                                                      context.bandwidthText + " at channel:" +
                                                      std::to_string(context.channel) + "\n" + rule);
                        LogXptSweepStatus(context);
                        if (leaf.xptRecord == nullptr)
                            continue;
                        if (context.rgiDeltaResult != nullptr)
                            LogRgiDeltaLinearizer(context);
                        LogXptResultKinds(context);
                        if (context.linearizer != nullptr) {
                            // Any entry of the map: its first one becomes current.
                            if (!lookupMap.Empty() && lookupMap.FindMatching(lookupMap.Entries().begin()->first) &&
                                lookupMap.Current()->common.En_Box_Meas)
                                for (const RZCReferencePower& r : referencePowers)
                                    if (r.kind == 7)
                                        context.boxPowers.push_back(r.powerDbm);
                            LogXptLinearizerTable(context);
                        }
                        errors.insert(errors.end(), context.errors.begin(), context.errors.end());
                        // A copy that refers to the same data sets, so their ids and links stay.
                        for (const auto& collection : local.Collections()) {
                            if (collection->IsEmpty())
                                continue;
                            RefPtr<CDataSetCollection> copy = RefPtr<CDataSetCollection>::MakeNew();
                            copy->SetName(collection->GetName());
                            for (int32_t i = 0; i < collection->Size(); ++i)
                                copy->Add((*collection)[i]);
                            list.Add(copy);
                        }
                    }
            ++bandwidthIndex;
        }
    }
}

void RZCTxDataHandler::RZCTxDataHandlerImpl::LogXptResultKinds(XptResultLogContext& context)
{
    const uint32_t mask = RZCReadField<uint32_t>(context.xptResult + kXptKindMask);
    for (int32_t n = 0; n <= 13; ++n) {
        if (((mask >> n) & 1u) == 0)
            continue;
        context.resultKind = n;
        switch (n) {
        case 1: LogStg1Power(context); break;
        case 4: LogStg1DpdResults(context); break;
        case 5:
        case 13: LogMLineResultTable(context); break;
        case 6: LogMLineSelectionSweep(context, 0); break;
        case 7: LogMLineSelectionSweep(context, 1); break;
        case 8: LogMLineSlope(context); break;
        case 10: LogMLineCompressionPoints(context); break;
        case 11: LogEtDelay(context); break;
        default: break;  // no logger
        }
    }
}

void RZCTxDataHandler::RZCTxDataHandlerImpl::LogStg1Power(XptResultLogContext& context)
{
    using namespace detail_RZCTxXptResultLog;
    const std::string shortName = GetDpdTypeName(context.dpdType, 1);
    const std::string pa = std::to_string(context.paState);
    std::string text = DashLine() + "\tLogging STG1PWR for " + shortName + ", BW " + context.bandwidthText + "MHz" +
                       ",PA " + pa + "\n" + DashLine() + "\t" + Left("Idx", 6) + Left("RGI", 6) + Left("Bias", 6) +
                       Right("ExpPwr", 8) + Right("Pwr", 8) + "\n" + DashLine();
    RefPtr<CDataSetCollection> collection = RefPtr<CDataSetCollection>::MakeNew();
    collection->SetName("MEASUREMENTS: STG1PWR for " + shortName + ", BW " + context.bandwidthText + "MHz, PA " + pa);

    const std::vector<XptStateParams>& rows =
        (context.dpdType == 2 || context.dpdType == 4) ? context.settings->EPT_Params : context.settings->ET_Params;
    if (rows.empty()) {
        core_services::WriteErrorLine("Logging STG1PWR: the " + std::string(context.dpdType == 2 || context.dpdType == 4 ? "EPT" : "ET") +
                                      " settings list is empty; no STG1 powers logged for PA " + pa);
        return;
    }
    const auto found = std::find_if(rows.begin(), rows.end(),
                                    [&](const XptStateParams& r) { return r.PA_State == context.paState; });
    const XptStateParams& record = found != rows.end() ? *found : rows.front();
    const bool ulca = context.bandwidthText == "40" && !record.RgiList_ULCA.empty() && !record.BiasList_ULCA.empty() &&
                      !record.Exp_Pwrs_ULCA.empty();
    const std::vector<uint16_t>& rgis = ulca ? record.RgiList_ULCA : record.RgiList;
    const std::vector<uint16_t>& biases = ulca ? record.BiasList_ULCA : record.BiasList;
    const std::vector<double>& expected = ulca ? record.Exp_Pwrs_ULCA : record.Exp_Pwrs;

    size_t count = context.xptResult[kXptStg1Count];
    if (count > kXptStg1Rows) {
        core_services::WriteErrorLine(platform::WinFormat("Logging STG1PWR: %u rows reported; 64 are logged", unsigned(count)));
        count = kXptStg1Rows;
    }
    const ParamKey indexKey("DPD Index"), agcKey("TxAGC"), biasKey("Bias"), expKey("Exp Power", "ExpPwr", "dBm"),
        powerKey("Power", shortName + " Power", "dBm"), gsKey("FBRx Gain State"), hwKey("FBRx HW Gain");
    for (size_t i = 0; i < count; ++i) {
        RefPtr<IDataSet> ds = XptLogDataSet(context);
        if (context.linearizer != nullptr && i < TxResultBody::kStepCountMax)
            ds->SetResult<unsigned short>(indexKey, RZCReadField<uint16_t>(context.linearizer + 7 + 13 * i + 8));
        else
            ds->SetResult<short>(indexKey, static_cast<short>(i));
        // Settings lists shorter than the rows give those rows no settings values.
        const std::string rgi = i < rgis.size() ? std::to_string(rgis[i]) : std::string();
        const std::string bias = i < biases.size() ? std::to_string(biases[i]) : std::string();
        const std::string exp = i < expected.size() ? G(expected[i]) : std::string();
        if (i < rgis.size())
            ds->SetParameter<short>(agcKey, static_cast<short>(rgis[i]));
        if (i < biases.size())
            ds->SetParameter<short>(biasKey, static_cast<short>(biases[i]));
        if (i < expected.size())
            ds->SetParameter<double>(expKey, expected[i]);
        const double power = RZCReadField<int16_t>(context.xptResult + kXptStg1Powers + 2 * i) / 10.0;
        text += "\t" + Left(std::to_string(i), 6) + Left(rgi, 6) + Left(bias, 6) + Right(exp, 8) + Right(G(power), 8) + "\n";
        ds->SetResult<double>(powerKey, power);
        ds->SetResult<unsigned short>(gsKey, context.xptResult[kXptStg1GainState + i]);
        ds->SetResult<unsigned short>(hwKey, RZCReadField<uint16_t>(context.xptResult + kXptStg1HwGain + 2 * i));
        collection->Add(ds);
    }
    XptLogDebug(text);
    XptLogAddIfFilled(context, collection);
}

void RZCTxDataHandler::RZCTxDataHandlerImpl::LogStg1DpdResults(XptResultLogContext& context)
{
    using namespace detail_RZCTxXptResultLog;
    std::string text = DashLine() + "\tLogging Stg 1 Dpd Res for " + GetDpdTypeName(context.dpdType, 1) + ", BW " +
                       context.bandwidthText + "MHz\n" + DashLine();
    // The bandwidth text becomes part of a file name: no folder steps.
    const std::string& bw = context.bandwidthText;
    if (bw.find('/') != std::string::npos || bw.find('\\') != std::string::npos || bw.find("..") != std::string::npos) {
        core_services::WriteErrorLine("Logging Stg 1 Dpd Res: bandwidth text \"" + bw +
                                      "\" is not usable in a file name; no DPD result file written");
        return;
    }
    size_t count = context.xptResult[kXptDpdCount];
    if (count > kXptDpdEntries) {
        core_services::WriteErrorLine(
            platform::WinFormat("Logging Stg 1 Dpd Res: %u DPD entries reported; 10 are read", unsigned(count)));
        count = kXptDpdEntries;
    }
    for (size_t i = 0; i < count; ++i) {
        const uint8_t* entry = context.xptResult + kXptDpdEntriesAt + 9 * i;
        const uint32_t ref = RZCReadField<uint32_t>(entry);
        const uint16_t length = RZCReadField<uint16_t>(entry + 4);
        if (ref == 0 || length == 0)
            continue;
        const std::vector<uint8_t>* data =
            context.dpdData != nullptr && i < context.dpdData->size() && (*context.dpdData)[i].size() == length
                ? &(*context.dpdData)[i]
                : nullptr;
        if (data == nullptr) {
            core_services::WriteErrorLine(platform::WinFormat(
                "Logging Stg 1 Dpd Res: entry %u refers to no DPD data of %u bytes; no file written", unsigned(i),
                unsigned(length)));
            continue;
        }
        const std::string name = "C:\\Zentrova\\KIVRA\\Temp\\CalxptProc_" + GetDpdTypeName(context.dpdType, 0) + "_" +
                                 "BW" + bw + "_" + std::to_string(i) + ".bin";
        std::ofstream file(platform::MapPath(name), std::ios::binary | std::ios::trunc);
        if (file) {
            file.write(reinterpret_cast<const char*>(data->data()), static_cast<std::streamsize>(data->size()));
            file.close();
        }
        if (file) {
            text += "\tDpd Res is saved at " + name + "\n";
        } else {
            text += "\tFailed to write the file " + name + "\n";
            XptLogError(text);
        }
    }
    text += "\n";
    XptLogDebug(text);
}

void RZCTxDataHandler::RZCTxDataHandlerImpl::LogEtDelay(XptResultLogContext& context)
{
    using namespace detail_RZCTxXptResultLog;
    const std::string pa = std::to_string(context.paState);
    const int32_t delay = RZCReadField<int32_t>(context.xptResult + kXptEtDelay);
    std::string text = DashLine() + "\tLogging Et delay for BW " + context.bandwidthText + "MHz" + " PA " + pa + "\n" +
                       DashLine() + "\tET Delay:" + std::to_string(delay) + "\n";
    RefPtr<CDataSetCollection> collection = RefPtr<CDataSetCollection>::MakeNew();
    collection->SetName("MEASUREMENTS: ET Delay for BW " + context.bandwidthText + "MHz" + " PA " + pa);
    RefPtr<IDataSet> ds = XptLogDataSet(context);
    ds->SetResult<int>(ParamKey("ET Delay"), delay);
    collection->Add(ds);
    text += "\n";
    XptLogDebug(text);
    XptLogAddIfFilled(context, collection);
}

void RZCTxDataHandler::RZCTxDataHandlerImpl::LogRgiDeltaLinearizer(XptResultLogContext& context)
{
    using namespace detail_RZCTxXptResultLog;
    const std::string shortName = GetDpdTypeName(context.dpdType, 1);
    const std::string pa = std::to_string(context.paState);
    std::string text = DashLine() + "\tRGI DELTA LINEARIZER for " + shortName + ", BW " + context.bandwidthText +
                       "MHz" + " : " + "PA state:" + pa + "\n" + DashLine() + "\t" + Left("RGI", 5) +
                       Left("Bias(mV)", 10) + Left("Icq", 8) + Left("Pwr(dBm)", 12) + "\n" + DashLine();
    RefPtr<CDataSetCollection> collection = RefPtr<CDataSetCollection>::MakeNew();
    collection->SetName("MEASUREMENTS: RGI DELTA Measurements for " + shortName + ", BW " + context.bandwidthText +
                        "MHz" + ", PA " + pa);
    const uint8_t* d = context.rgiDeltaResult;
    size_t n = d[0];
    if (n > TxResultBody::kStepCountMax) {
        core_services::WriteErrorLine(
            platform::WinFormat("RGI DELTA LINEARIZER: %u rows reported; 64 are logged", unsigned(n)));
        n = TxResultBody::kStepCountMax;
    }
    const ParamKey agcKey("TxAGC"), vccKey("Vcc"), icqKey("Icq"), powerKey("XPT Swp1 RGI Delta Swp Power",
                                                                            shortName + " Swp1 RGI Delta Swp Power", "dBm"),
        gsKey("FBRx Gain State"), hwKey("FBRx HW Gain");
    for (size_t i = 0; i < n; ++i) {
        const uint8_t* row = d + 7 + 13 * i;
        const uint16_t rgi = RZCReadField<uint16_t>(row), vcc = RZCReadField<uint16_t>(row + 4),
                       icq = RZCReadField<uint16_t>(row + 6);
        const double power = RZCReadField<int16_t>(row + 2) / 10.0;
        RefPtr<IDataSet> ds = XptLogDataSet(context);
        ds->SetParameter<unsigned short>(agcKey, rgi);
        ds->SetParameter<unsigned short>(vccKey, vcc);
        ds->SetParameter<unsigned short>(icqKey, icq);
        ds->SetResult<double>(powerKey, power);
        ds->SetResult<unsigned short>(gsKey, d[839 + 3 * i]);
        ds->SetResult<unsigned short>(hwKey, RZCReadField<uint16_t>(d + 840 + 3 * i));
        if (power < context.lowestRgiDeltaPower)
            context.lowestRgiDeltaPower = power;
        if (power > context.highestRgiDeltaPower)
            context.highestRgiDeltaPower = power;
        collection->Add(ds);
        text += "\t" + Left(std::to_string(rgi), 5) + Left(std::to_string(vcc), 10) + Left(std::to_string(icq), 8) +
                Left(G(power), 12) + "\n";
    }
    text += "\n";
    XptLogDebug(text);
    XptLogAddIfFilled(context, collection);
}
