#include "rzc/RZCFdRxRsbDataHandler.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "base/CApplicationException.h"
#include "base/CDataSetCollection.h"
#include "base/IDataSet.h"
#include "base/ParamKey.h"
#include "base/ServiceHooks.h"
#include "phonelib/ftm/RfCalResults.h"
#include "platform/WinFormat.h"
#include "rzc/RZCReportText.h"
#include "sweep/SweepParams.h"

namespace detail_RZCFdRxRsbDataHandler {

// A count beyond the room of its format is cut to the room, with one line on
// the error stream.
size_t Clamp(size_t count, size_t room, const char* what)
{
    if (count <= room)
        return count;
    core_services::WriteErrorLine(platform::WinFormat("FD RxRSB: %s count %u exceeds the room of %u; only %u are read",
                                                      what, static_cast<unsigned>(count), static_cast<unsigned>(room),
                                                      static_cast<unsigned>(room)));
    return room;
}

int32_t FirstChannel(const RZCSweepParamBlock& band)
{
    return band.common.Channel_List.empty() ? 0 : band.common.Channel_List.front();
}

} // namespace detail_RZCFdRxRsbDataHandler

struct RZCFdRxRsbDataHandler::LogContext {
    CDataSetCollectionList& resultLog;
    int32_t runInfoId = 0;
    int32_t lastPathId = 0;
};

bool RZCFdRxRsbDataHandler::ForwardSlot7(RfCalResults* const* result)
{
    ResultBlock block{};
    if (result != nullptr && *result != nullptr) {
        const std::vector<uint8_t>& raw = (*result)->fdRxRsbBlock;
        if (!raw.empty())
            std::memcpy(block.data(), raw.data(), std::min(raw.size(), kBlockSize));
    }
    resultBlocks.push_back(block);
    return RZCDatahandler::ForwardSlot7(result);
}

void RZCFdRxRsbDataHandler::ResetSweepResults(int32_t technology, int32_t band, uint8_t subBand)
{
    resultBlocks.clear();
    RZCDatahandler::ForwardSlot1(technology, band, subBand);
}

void RZCFdRxRsbDataHandler::LogFdRxRsbResults(CDataSetCollectionList& resultLog, int32_t technology,
                                              const std::vector<RZCSweepParamBlock>& bands)
{
    static const RZCSweepParamBlock kDefaults{};
    // A sweep without band entries logs with the default band values.
    const RZCSweepParamBlock& band = bands.empty() ? kDefaults : bands.front();
    LogContext context{resultLog};
    RefPtr<CDataSetCollection> run = RefPtr<CDataSetCollection>::MakeNew();
    run->SetName("FD RxRSB Calibration: Run Info");
    RefPtr<IDataSet> runInfo = RefPtr<IDataSet>::MakeNew();
    runInfo->SetParameter<int>(ParamKey("Technology"), technology);
    context.runInfoId = runInfo->GetId();
    run->Add(runInfo);
    resultLog.Add(run);

    for (const ResultBlock& block : resultBlocks) {
        const size_t n = block[0];
        if (n > kMaxPaths)
            throw CApplicationException(
                "GENERAL_EXCEPTION",
                platform::WinFormat("Num of paths requiring Rx-RSB cal (%u) exceeds MAX paths (20)", static_cast<unsigned>(n)),
                std::string(), -1, std::string());
        for (size_t p = 0; p < n; ++p) {
            const uint8_t* path = block.data() + 1 + p * kPathSize;
            LogFdRxRsbPathParameters(context, band, path);
            LogFdRxRsbPathMeasurements(context, band, path);
        }
    }
    resultBlocks.clear();
}

void RZCFdRxRsbDataHandler::LogFdRxRsbPathParameters(LogContext& context, const RZCSweepParamBlock& band,
                                                     const uint8_t* path)
{
    RefPtr<CDataSetCollection> collection = RefPtr<CDataSetCollection>::MakeNew();
    collection->SetName("PARAMETERS: FD RxRSB Calibration ");
    RefPtr<IDataSet> ds = RefPtr<IDataSet>::MakeNew();
    ds->AddReferencedLogId(context.lastPathId);
    context.lastPathId = ds->GetId();
    ds->AddReferencedLogId(context.runInfoId);

    const int technology = path[20];
    const uint16_t bandNumber = RZCReadField<uint16_t>(path + 22);
    const int subBand = path[21];
    const uint32_t signalPath = RZCReadField<uint32_t>(path + 2);
    const int rfm = RZCReadField<uint16_t>(path);
    const int antenna = RZCReadField<uint16_t>(path + 6);
    const RZCRxRsbParams& rsb = band.rxRsb;
    ds->SetParameter<int>(ParamKey("Technology"), technology);
    ds->SetParameter<unsigned short>(ParamKey("Band"), bandNumber);
    ds->SetParameter<int>(ParamKey("Sub Band"), subBand);
    ds->SetParameter<unsigned int>(ParamKey("Signal Path"), signalPath);
    ds->SetParameter<int>(ParamKey("RFM Device"), rfm);
    ds->SetParameter<int>(ParamKey("Antenna Switch Path"), antenna);
    ds->SetParameter<double>(ParamKey("DL Level", "DL Level", "dBm"), rsb.DL_Level_dBm);
    ds->SetParameter<int>(ParamKey("LNA Gain State"), rsb.LNA_Gain_State);
    ds->SetParameter<unsigned short>(ParamKey("Segment Duration"), band.common.Meas_Seg_Duration_us);
    ds->SetParameter<int>(ParamKey("Accumulation Time"), rsb.Accumulation_Time_us);

    RZCReportText text("PARAMETERS: FD RxRSB Calibration ");
    text.Line("Tech: ", std::to_string(technology));
    text.Line("Band: ", std::to_string(bandNumber));
    text.Line("SubBand: ", std::to_string(subBand));
    text.Line("SigPath: ", std::to_string(signalPath));
    text.Line("RfmDev: ", std::to_string(rfm));
    text.Line("Antenna Switch Path: ", std::to_string(antenna));
    text.Line("DL Level(dBm): ", platform::WinFormat("%.2f", rsb.DL_Level_dBm));
    text.Line("LNA Gain State: ", std::to_string(rsb.LNA_Gain_State));
    text.Line("Segment Duration: ", std::to_string(band.common.Meas_Seg_Duration_us));
    text.Line("Accumulation Time: ", std::to_string(rsb.Accumulation_Time_us));
    collection->Add(ds);
    text.Write();
    context.resultLog.Add(collection);
}

void RZCFdRxRsbDataHandler::LogFdRxRsbPathMeasurements(LogContext& context, const RZCSweepParamBlock& band,
                                                       const uint8_t* path)
{

    const RZCRxRsbParams& rsb = band.rxRsb;
    const bool pre = (rsb.Action_Mask & 1) != 0;
    const bool post = (rsb.Action_Mask & 2) != 0;
    const uint32_t channel = static_cast<uint32_t>(detail_RZCFdRxRsbDataHandler::FirstChannel(band));

    RefPtr<CDataSetCollection> collection = RefPtr<CDataSetCollection>::MakeNew();
    collection->SetName("MEASUREMENTS: FD RxRSB Calibration ");
    std::string text = RZCReportText("MEASUREMENTS: FD RxRSB Calibration ").Text() + "\n\t" +
                       platform::WinFormat("%14s%14s%14s%14s%14s", "Channel", "BW(MHz)", "loFreqOffset(MHz)", "BBR", "BBI");
    if (pre)
        text += platform::WinFormat("%14s%14s", "preCalRSB(dB)", "preCalRSBLim(dB)");
    if (post)
        text += platform::WinFormat("%14s%14s", "postCalRSB(dB)", "postCalRSBLim(dB)");
    text += "\n";

    const size_t entries = detail_RZCFdRxRsbDataHandler::Clamp(path[28], kMaxBandwidths, "bandwidth");
    for (size_t k = 0; k < entries; ++k) {
        const uint8_t* e = path + 29 + k * kEntrySize;
        const double mhz = GetLteBandwidthMHz(e[0]);
        const size_t offsets = detail_RZCFdRxRsbDataHandler::Clamp(e[3], kMaxOffsets, "LO offset");
        for (size_t i = 0; i < offsets; ++i) {
            const int32_t lo = RZCReadField<int32_t>(e + 4 + 4 * i);
            const int32_t bbr = RZCReadField<int32_t>(e + 28 + 4 * i);
            const int32_t bbi = RZCReadField<int32_t>(e + 52 + 4 * i);
            const double preDb = RZCReadField<int16_t>(e + 78 + 2 * i) / 10.0;
            const double postDb = RZCReadField<int16_t>(e + 90 + 2 * i) / 10.0;
            RefPtr<IDataSet> ds = RefPtr<IDataSet>::MakeNew();
            ds->AddReferencedLogId(context.lastPathId);
            ds->SetParameter<unsigned int>(ParamKey("Channel"), channel);
            ds->SetParameter<double>(ParamKey("Bandwidth", "Bandwidth", "MHz"), mhz);
            ds->SetResult<float>(ParamKey("loFreqOffset", "loFreqOffset", "MHz"), static_cast<float>(lo / 1000000.0));
            ds->SetResult<int>(ParamKey("BBR"), bbr);
            ds->SetResult<int>(ParamKey("BBI"), bbi);
            if (pre)
                ds->SetResultWithUpperLimit<double>(ParamKey("preCalRSB", "preCalRSB", "dB"), preDb,
                                                    rsb.Pre_Cal_RSB_Max_Lim_dB, IDataSet::kKeepResultCode);
            if (post)
                ds->SetResultWithUpperLimit<double>(ParamKey("postCalRSB", "postCalRSB", "dB"), postDb,
                                                    rsb.Post_Cal_RSB_Max_Lim_dB, IDataSet::kKeepResultCode);
            collection->Add(ds);
            // The LO offset in whole MHz, truncated toward zero.
            text += "\t" + platform::WinFormat("%14u%14.2f%14d%14d%14d", channel, mhz, lo / 1000000, bbr, bbi);
            if (pre)
                text += platform::WinFormat("%14.2f%14.2f", preDb, rsb.Pre_Cal_RSB_Max_Lim_dB);
            if (post)
                text += platform::WinFormat("%14.2f%14.2f", postDb, rsb.Post_Cal_RSB_Max_Lim_dB);
            text += "\n";
            if (pre && preDb > rsb.Pre_Cal_RSB_Max_Lim_dB)
                core_services::WriteErrorLine(platform::WinFormat("PreCalRSB: %.2fdB cannot be greater than: %.2fdB",
                                                                  preDb, rsb.Pre_Cal_RSB_Max_Lim_dB));
            if (post && postDb > rsb.Post_Cal_RSB_Max_Lim_dB)
                core_services::WriteErrorLine(platform::WinFormat("PostCalRSB: %.2fdB cannot be greater than: %.2fdB",
                                                                  postDb, rsb.Post_Cal_RSB_Max_Lim_dB));
        }
    }
    text.pop_back();
    core_services::WriteDebugLine(text);
    context.resultLog.Add(collection);
}
