// Preparation of a self-calibration sweep's parameters: its path entries
// resolved to RF paths and antennas, optionally one sweep per antenna.
#include <algorithm>
#include <map>

#include "keys/rfpath/HierarchicalRFConfigRepository.h"
#include "sweep/CESCParams.h"
#include "sweep/CRZCRFCRepository.h"
#include "sweep/RFConfigQuickAccess.h"
#include "sweep/agents/CESCSweepAgentSeqCal.h"
#include "sweep/agents/SkippedPathKeys.h"

namespace detail_CESCSweepAgentSeqCalPrepare {

void AppendUnique(std::vector<int32_t>& list, int32_t value)
{
    if (std::find(list.begin(), list.end(), value) == list.end())
        list.push_back(value);
}

std::vector<int32_t> Unique(const std::vector<int32_t>& list)
{
    std::vector<int32_t> out;
    for (int32_t v : list)
        AppendUnique(out, v);
    return out;
}

int32_t AntennaNumber(const BandPathRecord& node)
{
    int32_t antenna = 0;
    RFConfigQuickAccess_GetIndexedItem(node, "Antenna Number", &antenna);
    return antenna;
}

struct EntryPaths {
    std::map<int32_t, std::vector<int32_t>> tx, rx;
};

} // namespace detail_CESCSweepAgentSeqCalPrepare

size_t CESCSweepAgentSeqCal::CopySweepPathParams(const ESCSweepParams& source, ESCSweepParams& target)
{
    target.sweepType = source.sweepType;
    target.technology = source.technology;
    target.rxOptions = source.rxOptions;
    target.txAntennas = source.txAntennas;
    target.rxAntennas = source.rxAntennas;
    target.bands = source.bands;
    for (size_t k = 0; k < source.bands.size(); ++k)
        target.bands[k].fbrxGainByPath = source.bands[k].fbrxGainByPath;
    return target.bands.size();
}

void CESCSweepAgentSeqCal::PrepareSweepParams(CESCParams& params, uint16_t i, std::vector<uint8_t> filter,
                                              std::vector<ESCSweepParams>& prepared)
{
    using namespace detail_CESCSweepAgentSeqCalPrepare;
    if (size_t(i) >= params.paramBlock.sweeps.size())
        Fail("Invalid Sweep Index: " + std::to_string(i) + "passed. Maximum allowed Index is: " +
             std::to_string(int64_t(params.paramBlock.sweeps.size()) - 1) +
             "CESCSweepAgentSeqCal::PrepareSweepParams");
    const ESCSweepParams& s = params.paramBlock.sweeps[i];
    params.compressRequest = s.bands.empty() ? 0 : s.bands.front().compressRequest;
    params.compressResponse = s.bands.empty() ? 0 : s.bands.front().compressResponse;
    IRFConfigRepository* repo = GetHierarchicalRFConfigRepository();
    if (repo == nullptr)
        Fail("RF Config repository is not available. CESCSweepAgentSeqCal::PrepareSweepParams");

    const RZCRxCommonOptions& o = s.rxOptions;
    const int32_t technology = params.technology;
    std::vector<EntryPaths> entries(s.bands.size());
    std::vector<int32_t> txAntennas, rxAntennas, associatedTxAntennas;
    for (size_t k = 0; k < s.bands.size(); ++k) {
        const RZCSweepParamBlock& e = s.bands[k];
        std::vector<int32_t> rx, tx;
        if (o.Enable_PRx_RSB != 0 || o.Enable_DRx_RSB != 0)
            QueryCalibratedRsbRfPathFromRfc(technology, e.band, e.subBand, o.Enable_PRx_RSB != 0,
                                            o.Enable_DRx_RSB != 0, rx, filter, false);
        else
            QueryCalibratedRfPathFromRfc(technology, e.band, e.subBand, true, o.Enable_PRx_Gain != 0,
                                         o.Enable_DRx_Gain != 0, 0, rx, tx, e.rfmPathIndices, filter, false);
        if (!tx.empty() && o.Enable_Multiple_FBRx_Path_Cal == 0)
            tx.resize(1);
        if (!rx.empty() && o.Enable_Multiple_Rx_Path_Cal == 0)
            rx.resize(1);
        BandPathInfo& table = *repo->GetBandPathInfo(technology, uint16_t(e.band), e.subBand);
        auto node = [&](int32_t path) -> const BandPathRecord& {
            const BandPathRecord* r = table.GetPath(path);
            if (r == nullptr)
                Fail("RF path " + std::to_string(path) + " not found. CESCSweepAgentSeqCal::PrepareSweepParams");
            return *r;
        };
        for (int32_t p : tx) {
            const int32_t antenna = AntennaNumber(node(p));
            entries[k].tx[antenna].push_back(p);
            txAntennas.push_back(antenna);
        }
        for (int32_t p : rx) {
            const BandPathRecord& r = node(p);
            const int32_t antenna = AntennaNumber(r);
            entries[k].rx[antenna].push_back(p);
            rxAntennas.push_back(antenna);
            if (r.associatedTxIndex != -1)
                associatedTxAntennas.push_back(AntennaNumber(node(r.associatedTxIndex)));
        }
    }
    if (txAntennas.empty())
        txAntennas = associatedTxAntennas;
    txAntennas = Unique(txAntennas);
    rxAntennas = Unique(rxAntennas);

    auto fresh = [&]() {
        ESCSweepParams record;
        ESCSweepParams_InitFresh(record);
        CopySweepPathParams(s, record);
        return record;
    };
    std::vector<ESCSweepParams> out;
    if (params.splitSweepPerAntenna == 0) {
        ESCSweepParams record = fresh();
        record.txAntennas = txAntennas;
        record.rxAntennas = rxAntennas;
        for (size_t k = 0; k < record.bands.size(); ++k) {
            record.bands[k].txPathsByAntenna = entries[k].tx;
            record.bands[k].rxPathsByAntenna = entries[k].rx;
        }
        out.push_back(std::move(record));
    } else {
        auto addRx = [&](ESCSweepParams& record, int32_t antenna) {
            for (size_t k = 0; k < record.bands.size(); ++k) {
                auto it = entries[k].rx.find(antenna);
                if (it == entries[k].rx.end())
                    continue;
                record.rxAntennas.push_back(antenna);
                record.bands[k].rxPathsByAntenna[antenna] = it->second;
            }
        };
        for (size_t n = 0; n < txAntennas.size(); ++n) {
            ESCSweepParams record = fresh();
            const int32_t t = txAntennas[n];
            record.txAntennas = {t};
            record.rxAntennas.clear();
            for (size_t k = 0; k < record.bands.size(); ++k) {
                record.bands[k].txPathsByAntenna.clear();
                record.bands[k].rxPathsByAntenna.clear();
                auto it = entries[k].tx.find(t);
                if (it != entries[k].tx.end())
                    record.bands[k].txPathsByAntenna[t] = it->second;
            }
            if (n < rxAntennas.size()) {
                addRx(record, rxAntennas[n]);
            } else {
                record.rxOptions.Enable_PRx_Gain = 0;
                record.rxOptions.Enable_DRx_Gain = 0;
                record.rxOptions.Enable_PRx_RSB = 0;
                record.rxOptions.Enable_DRx_RSB = 0;
            }
            out.push_back(std::move(record));
        }
        for (size_t n = txAntennas.size(); n < rxAntennas.size(); ++n) {
            ESCSweepParams record = fresh();
            record.rxOptions.Enable_FBRx_Gain = 0;
            record.rxOptions.Enable_Full_Bias_Linearizers = 0;
            record.rxOptions.Enable_APT_Linearizers = 0;
            record.rxOptions.Enable_APT_FComp = 0;
            const int32_t t = txAntennas.empty() ? 0 : txAntennas.front();
            record.txAntennas = {t};
            record.rxAntennas.clear();
            for (size_t k = 0; k < record.bands.size(); ++k) {
                record.bands[k].txPathsByAntenna.clear();
                record.bands[k].rxPathsByAntenna.clear();
                auto it = entries[k].tx.find(t);
                if (it != entries[k].tx.end() && !it->second.empty())
                    record.bands[k].txPathsByAntenna[t] = {it->second.front()};
            }
            addRx(record, rxAntennas[n]);
            out.push_back(std::move(record));
        }
    }
    prepared.insert(prepared.end(), std::make_move_iterator(out.begin()), std::make_move_iterator(out.end()));
}

void CESCSweepAgentSeqCal::PrepareSweepParamsV2(CESCParams& params, uint16_t i, std::vector<uint8_t> filter,
                                                std::vector<ESCSweepParams>& prepared)
{
    if (size_t(i) >= params.paramBlock.sweeps.size())
        Fail("Invalid Sweep Index: " + std::to_string(i) + "passed. Maximum allowed Index is: " +
             std::to_string(int64_t(params.paramBlock.sweeps.size()) - 1) +
             "CESCSweepAgentSeqCal::PrepareSweepParamsV2");
    const ESCSweepParams& s = params.paramBlock.sweeps[i];
    params.compressRequest = s.bands.empty() ? 0 : s.bands.front().compressRequest;
    params.compressResponse = s.bands.empty() ? 0 : s.bands.front().compressResponse;
    std::vector<int32_t> txAntennas, rxAntennas;
    for (const RZCSweepParamBlock& e : s.bands) {
        CRZCRFCRepository view(uint16_t(params.technology), uint16_t(e.band), e.subBand);
        if (s.rxOptions.Enable_FBRx_Gain == 1)
            view.AddPathEntries(SkippedFbrxPathKeys(e));
        if (s.rxOptions.Enable_Rx_Gain == 1)
            view.AddPathEntries(SkippedRxPathKeys(e));
        std::vector<int32_t> tx, rx;
        view.GetAntennaNumbers(filter, tx, rx);
        txAntennas.insert(txAntennas.end(), tx.begin(), tx.end());
        rxAntennas.insert(rxAntennas.end(), rx.begin(), rx.end());
    }
    if (txAntennas.empty())
        txAntennas = {0};
    const bool txDriven = rxAntennas.empty();
    if (txDriven)
        rxAntennas = {0};
    for (std::vector<int32_t>* list : {&txAntennas, &rxAntennas}) {
        std::sort(list->begin(), list->end());
        list->erase(std::unique(list->begin(), list->end()), list->end());
    }
    if (params.splitSweepPerAntenna == 0)
        return;  // only the split form is produced
    auto in = [](const std::vector<int32_t>& list, int32_t v) {
        return std::find(list.begin(), list.end(), v) != list.end();
    };
    std::vector<ESCSweepParams> out;
    const size_t count = txDriven ? txAntennas.size() : rxAntennas.size();
    for (size_t n = 0; n < count; ++n) {
        int32_t t = 0, r = 0;
        if (txDriven) {
            t = r = txAntennas[n];
        } else {
            r = rxAntennas[n];
            t = in(txAntennas, r) ? r : txAntennas.front();
        }
        ESCSweepParams record;
        ESCSweepParams_InitFresh(record);
        CopySweepPathParams(s, record);
        const std::vector<int32_t> inclusion =
            record.bands.empty() ? std::vector<int32_t>() : record.bands.front().common.Antenna_Number_Inclusion_List;
        record.txAntennas = {t};
        if (inclusion.empty()) {
            record.rxAntennas = {r};
            out.push_back(std::move(record));
            continue;
        }
        if (!in(inclusion, t)) {
            record.rxOptions.Enable_Sweep_Mode = 0;
            record.rxOptions.Enable_FBRx_Gain = 0;
        }
        if (in(inclusion, r)) {
            record.rxAntennas = {r};
            out.push_back(std::move(record));
        }
    }
    prepared.insert(prepared.end(), std::make_move_iterator(out.begin()), std::make_move_iterator(out.end()));
}
