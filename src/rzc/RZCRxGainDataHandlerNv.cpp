// End-of-sweep outputs of the Rx gain results: the report of the Rx NV
// items the phone wrote and the unit's Rx characterization measurement file.
#include <filesystem>
#include <string>
#include <system_error>

#include "base/CDataSetCollection.h"
#include "base/IDataSet.h"
#include "base/ParamKey.h"
#include "base/ServiceHooks.h"
#include "platform/PathMap.h"
#include "platform/WinFormat.h"
#include "repository/IGlobalRepository.h"
#include "rzc/RZCRxGainDataHandler.h"
#include "rzc/RxOffsetCharV3TableGenerator.h"

namespace detail_RZCRxGainDataHandlerNv {

const char* TechnologyName(int technology)
{
    switch (technology) {
    case 0: return "CDMA";
    case 1: return "WCDMA";
    case 10: return "LTE";
    case 11: return "TDSCDMA";
    default: return "";
    }
}

// A unit id names a file in the measurement folder: no separators, no
// parent reference, no control characters.
bool IsSafeFileStem(const std::string& id)
{
    if (id.find("..") != std::string::npos)
        return false;
    for (const char c : id) {
        const auto u = static_cast<unsigned char>(c);
        if (c == '\\' || c == '/' || u < 0x20 || u == 0x7F)
            return false;
    }
    return true;
}

// Makes the folder when it does not exist; false with an error line when it
// cannot be made.
bool EnsureFolder(const std::string& folder)
{
    const std::filesystem::path mapped = platform::MapPath(folder);
    std::error_code ec;
    if (std::filesystem::is_directory(mapped, ec))
        return true;
    std::filesystem::create_directory(mapped, ec);
    if (std::filesystem::is_directory(mapped, ec))
        return true;
    core_services::WriteErrorLine("Rx characterization: the folder " + folder + " cannot be made");
    return false;
}

} // namespace detail_RZCRxGainDataHandlerNv

void RZCRxGainDataHandler::GenerateRxNV(CDataSetCollectionList& resultLog)
{
    using detail_RZCRxGainDataHandlerNv::TechnologyName;
    Stores& s = State();
    if (s.nvWriteResults.empty())
        return;

    int32_t referenceId = 0;
    const RefPtr<CDataSetCollection> last = resultLog.Last();
    if (last && !last->IsEmpty())
        referenceId = (*last)[0]->GetId();
    else
        referenceId = RefPtr<IDataSet>::MakeNew()->GetId();

    RefPtr<CDataSetCollection> collection = RefPtr<CDataSetCollection>::MakeNew();
    collection->SetName("Rx NV");
    const std::string rule = "\t-------------------------------------------------\n";
    std::string text = "\n" + rule + "\t              Rx NV Generation\n" + rule;

    for (const auto& [technology, bands] : s.nvWriteResults)
        for (const auto& [band, subBands] : bands)
            for (const auto& [subBand, info] : subBands) {
                RefPtr<IDataSet> dataSet = RefPtr<IDataSet>::MakeNew();
                dataSet->AddReferencedLogId(referenceId);
                dataSet->SetParameter<int>(ParamKey("Band"), band);
                dataSet->SetParameter<int>(ParamKey("Subband"), subBand);
                dataSet->SetResult<int>(ParamKey("NVID"), info.nvItemId);
                dataSet->SetResultWithLowerLimit<int>(ParamKey("Status"), info.status ? 1 : 0, 1, IDataSet::kKeepResultCode);
                collection->Add(dataSet);

                text += platform::WinFormat("\tTech: %d (= %s ),  Band: %d,  Subband: %d\n", technology,
                                            TechnologyName(technology), band, subBand);
                text += platform::WinFormat("\tNVID: %d,  NV writing time: %d us,  Status: %d%s\n",
                                            static_cast<int>(info.nvItemId), info.writeTimeUs, info.status ? 1 : 0,
                                            info.status ? " (= Success )" : " (= Fail )");
                if (info.status && info.nvItemId != 0)
                    AppendRzcNvId(info.nvItemId);
            }
    s.nvWriteResults.clear();
    text += "\n";
    core_services::WriteDebugLine(text);
    resultLog.Add(collection);
}

void RZCRxGainDataHandler::WriteRxCharMeasurementFile(const RxGainLogKey& key)
{
    using namespace detail_RZCRxGainDataHandlerNv;
    const Stores& s = State();
    if (s.charMeasurementMode != 1 || s.buildForm != 1)
        return;

    std::string unitId = GetGlobalRepository()->GetString("UUTID", "");
    if (!IsSafeFileStem(unitId)) {
        core_services::WriteErrorLine("Rx characterization: the unit id \"" + unitId +
                                      "\" cannot name a file; no measurement file is written");
        return;
    }
    std::string folder = "C:\\Zentrova\\KIVRA\\Temp\\OutputFiles";
    for (const char* sub : {"", "\\RxChar", "\\RxCharMeas"}) {
        folder += sub;
        if (!EnsureFolder(folder))
            return;
    }
    if (unitId.empty())
        unitId = "EmptyUutID";
    const std::string file = folder + "\\" + unitId + ".xml";

    RxOffsetCharV3TableGenerator::Measurements measurements;
    const auto tech = s.charResults.find(key.technology);
    if (tech != s.charResults.end()) {
        const auto band = tech->second.find(key.band);
        if (band != tech->second.end())
            for (const auto& [pathKey, r] : band->second) {
                RxOffsetCharV3TableGenerator::Path path;
                path.rfmDevice = r.RfmDevice();
                path.signalPath = static_cast<int>(r.SignalPath());
                path.antennaPath = r.AntennaPath();
                std::map<int, std::map<int, int>> channels;
                for (int j = 0; j < r.ChannelCount(); ++j) {
                    std::map<int, int> states;
                    for (int k = 0; k < r.lnaStateCount; ++k) {
                        const int state = r.lnaStates[static_cast<size_t>(k)];
                        states[state] = r.AgcOffset(state, j);
                    }
                    channels[r.Channel(j)] = states;
                }
                measurements[path] = channels;  // a later record of an equal path wins
            }
    }
    RxOffsetCharV3TableGenerator::Instance().WriteMeasurements(file, {key.technology, key.band, key.subBand},
                                                               measurements);
}
