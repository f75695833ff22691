#include "rzc/RZCIP2DataHandler.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "base/CDataSetCollection.h"
#include "base/IDataSet.h"
#include "base/ParamKey.h"
#include "base/ServiceHooks.h"
#include "phonelib/ftm/RfCalResults.h"
#include "platform/WinFormat.h"
#include "rzc/RZCReportText.h"
#include "sweep/SweepParams.h"

namespace detail_RZCIP2DataHandler {

std::string Num(long long v)
{
    return std::to_string(v);
}

} // namespace detail_RZCIP2DataHandler

bool RZCIP2DataHandler::ForwardSlot7(RfCalResults* const* result)
{
    if (result != nullptr && *result != nullptr && !(*result)->ip2Band.empty()) {
        const std::vector<uint8_t>& raw = (*result)->ip2Band;
        BandRecord record{};
        std::memcpy(record.data(), raw.data(), std::min(raw.size(), kBandRecordSize));
        bandResults.push_back(record);
    }
    return RZCDatahandler::ForwardSlot7(result);
}

void RZCIP2DataHandler::ResetResults(int32_t technology, int32_t band, uint8_t subBand)
{
    bandResults.clear();
    RZCDatahandler::ForwardSlot1(technology, band, subBand);
}

void RZCIP2DataHandler::LogIP2Results(CDataSetCollectionList& resultLog, ESCLookupMap<RZCTxSweepParams> lookupMap)
{
    using detail_RZCIP2DataHandler::Num;


    RefPtr<CDataSetCollection> run = RefPtr<CDataSetCollection>::MakeNew();
    run->SetName("IP2 Calibration: Run Info");
    RefPtr<IDataSet> runInfo = RefPtr<IDataSet>::MakeNew();
    const int32_t runId = runInfo->GetId();
    run->Add(runInfo);
    resultLog.Add(run);
    int32_t previousId = 0;

    // Settings: the segment duration of the entry under {0, 0, wildcards}
    // (made with defaults when missing); channel and OIP2 limit of the
    // current entry.
    ESCLookupKey settingsKey;
    settingsKey.field.fill(0xFFFF);
    settingsKey.field[0] = 0;
    settingsKey.field[1] = 0;
    const uint16_t segmentDuration = lookupMap[settingsKey].common.Meas_Seg_Duration_us;
    const RZCTxSweepParams* current = lookupMap.Current();
    // An empty channel list logs channel 0.
    const int channel = current != nullptr && !current->common.Channel_List.empty() ? current->common.Channel_List.front() : 0;
    const int16_t oip2Limit = current != nullptr ? current->ip2.OIP2_Delta_Min_Limit_dB10 : 0;

    for (const BandRecord& b : bandResults) {
        const uint8_t* B = b.data();
        RefPtr<CDataSetCollection> bandCollection = RefPtr<CDataSetCollection>::MakeNew();
        bandCollection->SetName("IP2 Calibration: Band Info");
        RZCReportText bandText("IP2 Calibration: Band Info ");
        RefPtr<IDataSet> band = RefPtr<IDataSet>::MakeNew();
        band->AddReferencedLogId(previousId);
        band->AddReferencedLogId(runId);
        previousId = band->GetId();
        // At most 128 paths fit the record.
        const size_t paths = std::min<size_t>(B[10], kMaxPaths);
        const uint8_t status = B[3];
        band->SetParameter<unsigned short>(ParamKey("Band"), RZCReadField<uint16_t>(B));
        band->SetParameter<int>(ParamKey("Sub Band"), B[2]);
        band->SetParameter<unsigned short>(ParamKey("Segment Duration"), segmentDuration);
        band->SetParameter<int>(ParamKey("Channel"), channel);
        band->SetParameter<int>(ParamKey("Num Paths"), static_cast<int>(B[10]));
        band->SetResult<int>(ParamKey("Band Cal Status"), status);
        band->SetResultWithUpperLimit<int>(ParamKey("Band Cal Status"), status, 0, IDataSet::kKeepResultCode);
        bandText.Line("Band: ", Num(RZCReadField<uint16_t>(B)));
        bandText.Line("SubBand: ", Num(B[2]));
        bandText.Line("Num Paths: ", Num(B[10]));
        bandText.Line("Band Cal Status: ", Num(status));
        if (status == 0) {
            band->SetResult<unsigned short>(ParamKey("NV ID"), RZCReadField<uint16_t>(B + 4));
            band->SetResult<unsigned int>(ParamKey("NV Write Time"), RZCReadField<uint32_t>(B + 6));
            bandText.Line("NV ID: ", Num(RZCReadField<uint16_t>(B + 4)));
            bandText.Line("NV Write Time: ", Num(RZCReadField<uint32_t>(B + 6)));
        }
        bandCollection->Add(band);
        bandText.Write();
        if (!bandCollection->IsEmpty())
            resultLog.Add(bandCollection);

        for (size_t q = 0; q < paths; ++q) {
            const uint8_t* Q = B + 11 + q * kPathRecordSize;
            RefPtr<CDataSetCollection> pathCollection = RefPtr<CDataSetCollection>::MakeNew();
            pathCollection->SetName("IP2 Calibration: Path Info ");
            RZCReportText pathText("IP2 Calibration: Path Info ");
            RefPtr<IDataSet> path = RefPtr<IDataSet>::MakeNew();
            path->AddReferencedLogId(previousId);
            path->AddReferencedLogId(runId);
            previousId = path->GetId();
            const size_t bandwidths = std::min<size_t>(Q[19], kMaxBandwidths);
            path->SetParameter<unsigned short>(ParamKey("RFMDev"), RZCReadField<uint16_t>(Q));
            path->SetParameter<unsigned int>(ParamKey("SigPath"), RZCReadField<uint32_t>(Q + 2));
            path->SetParameter<unsigned short>(ParamKey("AntSwitchPath"), RZCReadField<uint16_t>(Q + 6));
            path->SetParameter<int>(ParamKey("NumBWs"), static_cast<int>(Q[19]));
            path->SetResult<int>(ParamKey("PathCalStatus"), Q[18]);
            path->SetResult<unsigned long long>(ParamKey("ErrMask"), RZCReadField<uint64_t>(Q + 10));
            pathText.Line("RFMDev: ", Num(RZCReadField<uint16_t>(Q)));
            pathText.Line("SigPath: ", Num(RZCReadField<uint32_t>(Q + 2)));
            pathText.Line("AntSwitchPath: ", Num(RZCReadField<uint16_t>(Q + 6)));
            pathText.Line("NumBWs: ", Num(Q[19]));
            pathText.Line("PathCalStatus: ", Num(Q[18]));
            pathText.Line("ErrMask: ", std::to_string(RZCReadField<uint64_t>(Q + 10)));
            pathCollection->Add(path);
            pathText.Write();
            if (!pathCollection->IsEmpty())
                resultLog.Add(pathCollection);

            RefPtr<CDataSetCollection> summary = RefPtr<CDataSetCollection>::MakeNew();
            summary->SetName("IP2 Calibration: Path Summary");
            for (size_t w = 0; w < bandwidths; ++w) {
                const uint8_t* W = Q + 20 + w * kBandwidthRecordSize;
                RZCReportText text("IP2 Calibration: Path Summary ");
                RefPtr<IDataSet> ds = RefPtr<IDataSet>::MakeNew();
                ds->AddReferencedLogId(previousId);
                // An unknown bandwidth type ends the log with its exception;
                // the collections already added stay.
                const double mhz = GetLteBandwidthMHz(W[2]);
                ds->SetParameter<double>(ParamKey("Bandwidth", "Bandwidth", "MHz"), mhz);
                const uint16_t error = RZCReadField<uint16_t>(W);
                const int16_t delta = RZCReadField<int16_t>(W + 7);
                ds->SetResult<unsigned short>(ParamKey("CalCode_I"), RZCReadField<uint16_t>(W + 3));
                ds->SetResult<unsigned short>(ParamKey("CalCode_Q"), RZCReadField<uint16_t>(W + 5));
                ds->SetResultWithBothLimits<unsigned short>(ParamKey("ErrorCode"), error, 0, 0,
                                                            IDataSet::kKeepResultCode);
                ds->SetResultWithLowerLimit<short>(ParamKey("OIP2 Delta dB10"), delta, oip2Limit,
                                                   IDataSet::kKeepResultCode);
                text.Line("Bandwidth: ", platform::WinFormat("%f", mhz));
                text.Line("CalCode_I: ", Num(RZCReadField<uint16_t>(W + 3)));
                text.Line("CalCode_Q: ", Num(RZCReadField<uint16_t>(W + 5)));
                text.Line("ErrorCode: ", Num(error));
                text.Line("OIP2 Delta dB10: ", Num(delta));
                summary->Add(ds);
                text.Write();
            }
            if (!summary->IsEmpty())
                resultLog.Add(summary);
        }
    }
}
