// The Rx gain result logs: per technology, band and sub-band a parameters
// and a measurements collection with one data set per path, channel and LNA
// state whose "AGC Offset" carries the requested limits, a table on the
// debug stream and an error line per offset outside its limits.
#include <string>

#include "base/CDataSetCollection.h"
#include "base/IDataSet.h"
#include "base/ParamKey.h"
#include "base/ServiceHooks.h"
#include "logging/streams/CUIManagerV1_0.h"
#include "platform/WinFormat.h"
#include "rzc/RZCRxGainDataHandler.h"
#include "sweep/RFConfigQuickAccess.h"
#include "sweep/SweepParams.h"

namespace detail_RZCRxGainDataHandlerLog {

const std::string kRule = "\t-------------------------------------------------";

std::string BannerAndHeader()
{
    return "\n" + kRule + "\n\t        MEASUREMENTS: Multi-Rx Result\n" + kRule + "\n\n" +
           platform::WinFormat("\t%9s%7s%8s%8s%5s%7s%7s%8s%8s", "SigPath", "DevID", "NVCont", "Chan", "LNA", "DLPwr", "AGC",
                               "AGCMin", "AGCMax");
}

// One measured offset: its data set, debug row and, when it fails, the
// error line.
struct Row {
    int64_t signalPath;
    int device;
    int nvContainer;
    int channel;
    int lnaState;
    RZCRxGainDataHandler::RxGainLimits limits;
    int offset;
};

void SetOffsetAndReport(IDataSet& dataSet, const Row& r, const char* channelLabel)
{
    dataSet.SetResultWithBothLimits<int>(ParamKey("AGC Offset"), r.offset, r.limits.minAgcOffset, r.limits.maxAgcOffset,
                                         IDataSet::kKeepResultCode);
    const bool pass = dataSet.EvaluateResult(ParamKey("AGC Offset"));
    std::string row = platform::WinFormat("\t%9lld%7d%8d%8d%5d%7d%7d%8d%8d", static_cast<long long>(r.signalPath), r.device,
                                          r.nvContainer, r.channel, r.lnaState, r.limits.dlPower, r.offset,
                                          r.limits.minAgcOffset, r.limits.maxAgcOffset);
    if (!pass)
        row += " Limit failure";
    core_services::WriteDebugLine(row);
    if (!pass)
        core_services::WriteErrorLine(platform::WinFormat("Rx Cal failure (Device ID:%d): %s: %-7dLNA State: %-3dAGC Offset: "
                                                       "%-5d(Max: %d, Min: %d)",
                                                       r.device, channelLabel, r.channel, r.lnaState, r.offset,
                                                       r.limits.maxAgcOffset, r.limits.minAgcOffset));
}

// The path type of the band's RF path with the record's signal path, RFM
// device and antenna path ("PRX", "DRX", "Unknown"; empty when none has
// them). A path without one of the items read throws.
std::string PathTypeOf(const RZCRxGainDataHandler::RxGainLogKey& key, const RZCRxGainDataHandler::RxGainPathRecord& r)
{
    for (int32_t i = 0;; ++i) {
        const BandPathRecord* path = RFConfigPathRecord(key.technology, key.band, key.subBand, i);
        if (path == nullptr)
            return std::string();
        int64_t signalPath = 0, device = 0, antenna = 0, type = 0;
        RFConfigQuickAccess_GetIndexedItem(*path, "Signal Path", &signalPath);
        RFConfigQuickAccess_GetIndexedItem(*path, "RFM Device", &device);
        RFConfigQuickAccess_GetIndexedItem(*path, "Antenna Path", &antenna);
        RFConfigQuickAccess_GetIndexedItem(*path, "PathType", &type);
        if (signalPath == r.SignalPath() && device == r.RfmDevice() && antenna == r.AntennaPath())
            return type == 0 ? "PRX" : type == 1 ? "DRX" : "Unknown";
    }
}

} // namespace detail_RZCRxGainDataHandlerLog

void RZCRxGainDataHandler::LogPathResults(const RxGainLogKey& key, CDataSetCollectionList& resultLog,
                                          const RZCCommonParams& common)
{
    using namespace detail_RZCRxGainDataHandlerLog;
    const std::string title =
        platform::WinFormat("Multi-Rx Result Tech: %d, Band: %d, Sub-Band: %d", key.technology, key.band, key.subBand);
    GetUIManager()->WriteLog(title, true);
    const PathRecordMap& paths = GetRxGainPathResults(key);

    RefPtr<CDataSetCollection> parameters = RefPtr<CDataSetCollection>::MakeNew();
    parameters->SetName(" PARAMETERS: Multi-Rx Calibration ");
    RefPtr<IDataSet> input = RefPtr<IDataSet>::MakeNew();
    input->SetParameter<int>(ParamKey("Technology"), key.technology);
    input->SetParameter<int>(ParamKey("Band"), key.band);
    input->SetParameter<int>(ParamKey("Sub Band"), key.subBand);
    input->SetResult<int>(ParamKey("Number of Rx Paths"), static_cast<int>(paths.size()));
    const int32_t parametersId = input->GetId();
    parameters->Add(input);
    RefPtr<CDataSetCollection> measurements = RefPtr<CDataSetCollection>::MakeNew();
    measurements->SetName(title);

    Stores& s = State();
    if (s.buildForm == 2) {
        LogRxGainCalibrationResults(key, resultLog, common);
        return;
    }
    core_services::WriteDebugLine(BannerAndHeader());
    const bool withPaths = s.buildForm == 1;
    for (const auto& [pathKey, r] : paths) {
        const std::string pathType = withPaths ? PathTypeOf(key, r) : std::string();
        ESCLookupKey limitsKey;
        const uint32_t signalPath = r.SignalPath();
        if (withPaths)
            limitsKey.field = {static_cast<uint16_t>(signalPath & 0xFFFF), static_cast<uint16_t>(signalPath >> 16),
                               r.RfmDevice(), r.AntennaPath(), 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF};
        else
            limitsKey.field = {0, 0, 0, 0, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF};
        for (int j = 0; j < r.ChannelCount(); ++j) {
            for (int k = 0; k < r.lnaStateCount; ++k) {
                const int state = r.lnaStates[static_cast<size_t>(k)];
                const RxGainLimits limits = s.limits[key.technology][key.band][limitsKey][state];
                const Row row{signalPath, r.RfmDevice(), r.NvContainer(), r.Channel(j), state, limits, r.AgcOffset(state, j)};
                RefPtr<IDataSet> record = RefPtr<IDataSet>::MakeNew();
                record->AddReferencedLogId(parametersId);
                record->SetParameter<int>(ParamKey("Signal Path"), static_cast<int>(signalPath));
                record->SetParameter<int>(ParamKey("Device ID"), row.device);
                if (withPaths) {
                    record->SetParameter<int>(ParamKey("Antenna Port"), r.AntennaPath());
                    record->SetParameter<std::string>(ParamKey("Path Type"), pathType);
                }
                record->SetParameter<int>(ParamKey("NV Container"), row.nvContainer);
                record->SetParameter<int>(ParamKey("Channel"), row.channel);
                record->SetParameter<int>(ParamKey("LNA State"), state);
                record->SetParameter<int>(ParamKey("DL Power"), limits.dlPower);
                SetOffsetAndReport(*record, row, "Channel");
                measurements->Add(record);
            }
        }
    }
    resultLog.Add(parameters);
    resultLog.Add(measurements);
    if (s.charMeasurementMode == 1 && s.buildForm == 1)
        WriteRxCharMeasurementFile(key);
}

void RZCRxGainDataHandler::LogRxGainCalibrationResults(const RxGainLogKey& key, CDataSetCollectionList& resultLog,
                                                       const RZCCommonParams& common)
{
    using namespace detail_RZCRxGainDataHandlerLog;
    Stores& s = State();
    const char* channelLabel = common.Frequency_List.empty() ? "Channel" : "Frequency";
    const std::vector<RfPathRecord> rfPaths = GetRfPathRecords(key);
    for (const auto& [pathKey, r] : GetRxGainPathResults(key)) {
        const uint32_t signalPath = r.SignalPath();
        RefPtr<CDataSetCollection> parameters = RefPtr<CDataSetCollection>::MakeNew();
        parameters->SetName(" PARAMETERS: Rx Gain Calibration Parameters ");
        RefPtr<IDataSet> input = RefPtr<IDataSet>::MakeNew();
        input->SetParameter<int>(ParamKey("Technology"), key.technology);
        input->SetParameter<int>(ParamKey("Band"), key.band);
        input->SetParameter<int>(ParamKey("Sub Band"), key.subBand);
        input->SetParameter<uint16_t>(ParamKey("Signal Path"), static_cast<uint16_t>(signalPath & 0xFFFF));
        input->SetParameter<uint16_t>(ParamKey("RFM Device "), r.RfmDevice());
        input->SetParameter<uint16_t>(ParamKey("Antenna Path "), r.AntennaPath());
        input->SetParameter<uint16_t>(ParamKey("PLL ID "), r.PllId());
        for (const RfPathRecord& p : rfPaths)
            if (p.signalPath == signalPath && p.rfmDevice == r.RfmDevice() && p.pllId == r.PllId() &&
                p.antennaPath == r.AntennaPath()) {
                input->SetParameter<uint16_t>(ParamKey("Antenna Number "), static_cast<uint16_t>(p.antennaNumber));
                break;
            }
        const int32_t parametersId = input->GetId();
        parameters->Add(input);

        RefPtr<CDataSetCollection> measurements = RefPtr<CDataSetCollection>::MakeNew();
        measurements->SetName(" MEASUREMENTS: Rx Gain Calibration Results ");
        core_services::WriteDebugLine(BannerAndHeader());
        ESCLookupKey limitsKey;
        limitsKey.field = {static_cast<uint16_t>(signalPath & 0xFFFF), 0, r.RfmDevice(), r.AntennaPath(), r.PllId(),
                           0xFFFF, 0xFFFF, 0xFFFF};
        for (int j = 0; j < r.ChannelCount(); ++j) {
            for (int k = 0; k < r.lnaStateCount; ++k) {
                const int state = r.lnaStates[static_cast<size_t>(k)];
                const RxGainLimits limits = s.limits[key.technology][key.band][limitsKey][state];
                const Row row{signalPath, r.RfmDevice(), r.NvContainer(), r.Channel(j), state, limits, r.AgcOffset(state, j)};
                RefPtr<IDataSet> record = RefPtr<IDataSet>::MakeNew();
                record->AddReferencedLogId(parametersId);
                record->SetParameter<int>(ParamKey(channelLabel), row.channel);
                record->SetParameter<int>(ParamKey("LNA State"), state);
                record->SetParameter<int>(ParamKey("DL Power"), limits.dlPower);
                SetOffsetAndReport(*record, row, channelLabel);
                measurements->Add(record);
            }
        }
        resultLog.Add(parameters);
        resultLog.Add(measurements);
    }
}
