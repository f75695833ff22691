// The logs of the FBRx RGI sweep results: per path a parameters data set,
// one measurement collection per Tx override (highest gain state and PA
// state first) with a text table on the debug stream, and, when selecting,
// the RGI nearest each override's expected power.
#include <string>

#include "base/CDataSetCollection.h"
#include "base/IDataSet.h"
#include "base/ParamKey.h"
#include "base/ServiceHooks.h"
#include "keys/BandChannelKeys.h"
#include "platform/WinFormat.h"
#include "rzc/FBRxRGISweepResultsRepositoryImpl.h"

namespace detail_FBRxRGISweepResultsLog {

const char kDashes[] = "-------------------------------------------------";

std::string Banner(const char* title, const std::string& header)
{
    return std::string("\n\t") + kDashes + "\n\t" + title + "\n\t" + kDashes + "\n\n" + header;
}

std::string MeasurementHeader()
{
    return platform::WinFormat("\t%7s%10s%5s%7s%6s%6s%11s", "CHAN", "GAIN_ST", "PA", "BIAS", "ICQ", "RGI", "TX_POWER");
}

std::string SelectionHeader()
{
    return platform::WinFormat("\t%7s%10s%5s%7s%6s%17s%6s%11s", "CHAN", "GAIN_ST", "PA", "BIAS", "ICQ",
                               "EXPECTED_POWER", "RGI", "TX_POWER");
}

// The Tx override's fields as parameters, after the link to the path's
// parameters data set.
void SetOverride(IDataSet& ds, const IDataSet& parameters, const FBRxRGISweepTxKey& key)
{
    ds.AddReferencedLogId(parameters.GetId());
    ds.SetParameter<uint32_t>(BandChannelKeys::kChannel, key.channel);
    ds.SetParameter<uint16_t>(ParamKey("Gain State"), key.gainState);
    ds.SetParameter<uint16_t>(ParamKey("PA State"), key.paState);
    ds.SetParameter<uint16_t>(ParamKey("PA Bias"), key.paBias);
    ds.SetParameter<uint16_t>(ParamKey("PA Current"), key.paCurrent);
}

RefPtr<IDataSet> LogParameters(CDataSetCollectionList& list, int32_t technology, int32_t band, uint8_t subBand,
                               const FBRxRGISweepPathKey& path, bool withBeam)
{
    RefPtr<CDataSetCollection> collection = RefPtr<CDataSetCollection>::MakeNew();
    collection->SetName("PARAMETERS: FBRx RGI Sweep");
    RefPtr<IDataSet> ds = RefPtr<IDataSet>::MakeNew();
    ds->SetParameter<int32_t>(BandChannelKeys::kTechnology, technology);
    ds->SetParameter<int32_t>(ParamKey("Band"), band);
    ds->SetParameter<int32_t>(ParamKey("Sub Band"), static_cast<int32_t>(subBand));
    ds->SetParameter<uint32_t>(ParamKey("Signal Path"), path.signalPath);
    ds->SetParameter<uint16_t>(ParamKey("RFM Device"), path.rfmDevice);
    ds->SetParameter<uint16_t>(ParamKey("Antenna Path"), path.antennaPath);
    if (withBeam)
        ds->SetParameter<uint16_t>(ParamKey("BeamID"), path.beamId);
    collection->Add(ds);
    list.Add(collection);
    return ds;
}

void LogMeasurements(CDataSetCollectionList& list, const IDataSet& parameters,
                     const FBRxRGISweepResultsRepositoryImpl::TxMap& txMap)
{
    core_services::WriteDebugLine(Banner("     MEASUREMENTS: FBRx RGI Sweep", MeasurementHeader()));
    for (auto e = txMap.rbegin(); e != txMap.rend(); ++e) {
        const FBRxRGISweepTxKey& key = e->first;
        RefPtr<CDataSetCollection> collection = RefPtr<CDataSetCollection>::MakeNew();
        collection->SetName("MEASUREMENTS: FBRx RGI Sweep: Channel = " + std::to_string(key.channel) +
                            ", Gain State = " + std::to_string(key.gainState) +
                            ", PA State = " + std::to_string(key.paState));
        for (const FBRxRGIMeasurement& m : e->second) {
            RefPtr<IDataSet> ds = RefPtr<IDataSet>::MakeNew();
            SetOverride(*ds, parameters, key);
            ds->SetParameter<uint16_t>(ParamKey("RGI"), m.rgi);
            ds->SetResult<double>(ParamKey("Tx Power"), m.txPower);
            collection->Add(ds);
            core_services::WriteDebugLine(platform::WinFormat("\t%7u%10u%5u%7u%6u%6u%11g", key.channel,
                                                              key.gainState, key.paState, key.paBias, key.paCurrent,
                                                              m.rgi, m.txPower));
        }
        core_services::WriteDebugLine(std::string());
        if (!collection->IsEmpty())
            list.Add(collection);
    }
}

} // namespace detail_FBRxRGISweepResultsLog

void FBRxRGISweepResultsRepositoryImpl::LogResults(CDataSetCollectionList& list, int32_t technology, int32_t band,
                                                   uint8_t subBand)
{
    namespace D = detail_FBRxRGISweepResultsLog;
    const PathMap& paths = m_results.at(technology).at(FBRxRGISweepBandKey{band, subBand});
    for (const auto& [path, txMap] : paths) {
        RefPtr<IDataSet> parameters = D::LogParameters(list, technology, band, subBand, path, false);
        D::LogMeasurements(list, *parameters, txMap);
    }
    WriteTxLinearizerChar(technology, band, subBand);
}

void FBRxRGISweepResultsRepositoryImpl::LogResultsAndSelectRGI(CDataSetCollectionList& list, int32_t technology,
                                                               int32_t band, uint8_t subBand,
                                                               const FBRxRGISweepPathKey& path)
{
    namespace D = detail_FBRxRGISweepResultsLog;
    const FBRxRGISweepBandKey bandKey{band, subBand};
    const PathMap& paths = m_results.at(technology).at(bandKey);
    auto entry = paths.find(path);
    if (entry == paths.end())
        return;
    RefPtr<IDataSet> parameters = D::LogParameters(list, technology, band, subBand, entry->first, true);
    D::LogMeasurements(list, *parameters, entry->second);

    core_services::WriteDebugLine(D::Banner("     SELECTION RESULTS: FBRx RGI Sweep", D::SelectionHeader()));
    RefPtr<CDataSetCollection> collection = RefPtr<CDataSetCollection>::MakeNew();
    collection->SetName("SELECTION RESULTS: FBRx RGI Sweep");
    for (auto e = entry->second.rbegin(); e != entry->second.rend(); ++e) {
        const FBRxRGISweepTxKey& key = e->first;
        if (e->second.empty())
            continue;
        const FBRxRGIMeasurement& picked = Nearest(e->second, key.expectedPower);
        RefPtr<IDataSet> ds = RefPtr<IDataSet>::MakeNew();
        D::SetOverride(*ds, *parameters, key);
        ds->SetParameter<double>(ParamKey("Targer Power"), key.expectedPower);
        ds->SetResult<uint16_t>(ParamKey("Selected RGI"), picked.rgi);
        ds->SetResult<double>(ParamKey("Tx Power"), picked.txPower);
        collection->Add(ds);
        core_services::WriteDebugLine(platform::WinFormat("\t%7u%10u%5u%7u%6u%17g%6u%11g", key.channel, key.gainState,
                                                          key.paState, key.paBias, key.paCurrent, key.expectedPower,
                                                          picked.rgi, picked.txPower));
        m_selections[technology][bandKey][entry->first].insert_or_assign(
            key, FBRxRGISelection{key.channel, picked.rgi, key.paBias, key.paCurrent, picked.txPower,
                                  key.expectedPower});
    }
    core_services::WriteDebugLine(std::string());
    if (!collection->IsEmpty())
        list.Add(collection);
}
