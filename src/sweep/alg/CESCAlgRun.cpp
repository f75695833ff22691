// The ESC calibration run: banners, the sweep loop, the idle sweep and the
// shared RF path switch.
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "base/CApplicationException.h"
#include "base/CDataSetCollection.h"
#include "base/IDataSet.h"
#include "cleancal/CleanCalKeys.h"
#include "logging/streams/CUIManagerV1_0.h"
#include "managers/testers/ManagerProfile.h"
#include "phonelib/band/CBandHelper.h"
#include "phonelib/ftm/DlixFtmApi.h"
#include "platform/Clock.h"
#include "sweep/CESCParams.h"
#include "sweep/ESCRecordSetters.h"
#include "sweep/alg/CESCAlg.h"
#include "sweep/alg/ESCAlgKeys.h"
#include "sweep/Cstaticinfo.h"

namespace {
namespace detail_CESCAlgRun {

constexpr uint32_t kProfileKind = 4;

std::string BannerName(RefPtr<IDataSet> input)
{
    CESCParams params;
    input->GetParameter(CleanCalKeys::kESCParams, params);
    return params.name + " " + ESCAlgKeys::kESC.label;
}

// A parameter item whose sweeps cannot be run: no sweep, or not one
// sweep information record per sweep.
void CheckSweepLists(const CESCParams& params, std::vector<std::string>& errors)
{
    if (params.sweeps.empty()) {
        errors.push_back("ESC parameters hold no sweep.");
    } else if (params.sweepInfos.size() != params.sweeps.size()) {
        std::ostringstream s;
        s << "ESC parameters hold " << params.sweeps.size() << " sweeps but " << params.sweepInfos.size()
          << " sweep information records.";
        errors.push_back(s.str());
    }
}

} // namespace detail_CESCAlgRun
} // namespace

void CESCAlg::init(RefPtr<IDataSet> input)
{
    const std::string name = detail_CESCAlgRun::BannerName(input);
    if (m_ui) m_ui->WriteStartBanner(name);
}

void CESCAlg::exit(RefPtr<IDataSet> input)
{
    const std::string name = detail_CESCAlgRun::BannerName(input) + " complete";
    if (m_ui) m_ui->WriteCompleteBanner(name);
}

void CESCAlg::run(RefPtr<IDataSet> input)
{
    CDataSetCollectionList list;
    RefPtr<CDataSetCollection> collection = RefPtr<CDataSetCollection>::MakeNew();
    collection->Add(input);
    list.Add(collection);
    run(list);
}

void CESCAlg::run(CDataSetCollectionList& list)
{
    using namespace detail_CESCAlgRun;
    RefPtr<IDataSet> input;
    Get_First_DS_And_Log_IDs(list, input);
    list.Clear();

    // Run-local objects.
    CESCParams params;
    std::vector<std::string> errors;
    Cstaticinfo switchpoints;
    input->GetParameter(CleanCalKeys::kESCParams, params);
    input->GetParameter(ESCAlgKeys::kESCParamsErrors, errors);
    input->GetParameter(ESCAlgKeys::kSwitchpointData, switchpoints);
    auto hdet = std::make_unique<CHDETNvParams>();
    auto limVsFreq = std::make_unique<CLimVsFreqNv>();
    std::vector<ESCRxNVResult> rxResults;
    std::vector<uint32_t> durations;
    std::vector<uint32_t> segmentLengths;
    int runInfoId = 0;
    int segmentLengthsId = 0;
    bool failed = false;

    // The process-wide NV records start empty, so that a run which generates
    // nothing never logs or hands on another node's NV.
    ESCTxNVResult& txResult = TxNVResult();
    ESCFBRxNVResult& fbrxResult = FBRxNVResult();
    txResult.bytes.fill(0);
    fbrxResult.bytes.fill(0);

    m_handler = m_givenHandler ? m_givenHandler : &ESCDefaultSweepHandler();
    m_handler->Init_Sweep(params.rfMode, 19);
    m_nvMode = CBandHelper::RFModeToNVMode(params.rfMode);
    if (m_handler->IsRfModeUnsupported(params.rfMode)) {
        const std::string band = CBandHelper::BandNameFromNVMode(m_nvMode);
        errors.push_back(band + " is not supported by the current test equipment. Calibration for " + band +
                         " is aborted.");
    }
    CheckSweepLists(params, errors);
    if (!errors.empty()) Log_Input_Exceptions(list, input, errors);

    Log_Run_Info(list, input, params, &runInfoId);
    Log_Segment_Lengths(&runInfoId, &segmentLengthsId, list, params);
    const ESCRunSettings& settings = params.paramBlock.run;
    if (settings.Set_CalState == 1) m_station->SetCalibrationState(settings.Cal_State_Value, 1, 500);
    failed = false;

    if (settings.Common_CAL_Target != 0) {
        NotAvailable("CommonCalData::ProcessCommonCAL");
    } else {
        m_handler->Build_Sweep(params);
        for (uint16_t i = 0; i < params.sweeps.size(); ++i) {
            try {
                CTimeProfiler::CTimestamp stamp("Sweep_" + std::to_string(i + 1), kProfileKind);
                GetTimeProfiler().Start(stamp);
                const int64_t start = platform::NowMs();
                m_handler->PreSweepCompute(params, i);
                const uint16_t type = params.sweeps[i].sweepNumber;
                const ESCSweepInfo& info = params.sweepInfos[i];
                if (!(ESC_IsInternalCalSweepType(type) && info.run.Enable_Box_Measurements == 0))
                    SwitchPath(params, i);
                if (ESC_IsFreqCompSweepType(type) && info.MeasRx != 0)
                    m_station->SetRxPath(0, info.run.RxPathSelector != 0 ? 2 : 1, false);
                m_handler->Cfg_And_Execute_Measurements(params, i);
                m_handler->Wait_For_Sweep_To_Complete(params, i);
                m_handler->TE_Fetch_Sweep_Results(params, i);
                m_handler->Wait_For_UE_Sweep_To_Complete(params, i);
                m_handler->UUT_Fetch_Sweep_Results(params, i);
                m_handler->PostSweepCompute(params, i);
                Log_Sweep_Data(&runInfoId, &segmentLengthsId, list, params, i, m_handler->GetSweepFlag(), &failed);
                if (failed && type == 100 && params.sweepInfos[i].run.SaveFBRxCaptures != 0) {
                    m_station->SaveFBRxDebugCaptures(params.name + "_Captures");
                    WriteLog(" Saving FBRx samples captures in C:\\Zentrova\\KIVRA\\Temp\\Debug");
                }
                GetTimeProfiler().Stop(stamp);
                const int64_t end = platform::NowMs();
                durations.push_back(static_cast<uint32_t>(end - start));
                Log_Sweep_Summary(params, i, segmentLengths, durations);
            } catch (CApplicationException& e) {
                Send_Idle_Sweep(params, i);
                if (e.GetName() == "GENERAL_EXCEPTION") {
                    std::ostringstream context;
                    context << "Technology=" << CBandHelper::TechnologyToString(params.technology)
                            << ";BAND=" << static_cast<unsigned>(params.paramBlock.band) << ";" << e.GetContext();
                    e.SetContext(context.str());
                }
                throw;
            }
        }
        Log_Sweep_Info(list, params);
        if (!failed && settings.NV_Write_Action_Flag == 1)
            Process_ESC_NV(params, &txResult, &fbrxResult, hdet.get(), limVsFreq.get(), &rxResults);
        else
            WriteLog("Not Writing NV for Failing Node " + params.name);
    }

    if (!failed && (settings.NV_Logging_En_Flag & 1) != 0) {
        if (ESCParams_NeedsTxNV(params))
            Log_ESC_Tx_NV(params, &runInfoId, &segmentLengthsId, list, &txResult, hdet.get(), limVsFreq.get());
        if (ESCSweepInfo_FreqCompFlagSet(params) != 0) {
            if (settings.Use_Consolidated_Rx_NV != 0)
                NotAvailable("ConsolidatedRxNVMangement::LogConsolidatedRxNV");
            else
                Log_ESC_Rx_NV(params, &runInfoId, &segmentLengthsId, list, &rxResults);
        }
        if (ESCParams_HasRxRsbSweep(params) && settings.Use_Consolidated_Rx_NV != 0)
            NotAvailable("ConsolidatedRxNVMangement::LogConsolidatedRxRsbNV");
        if (ESCParams_NeedsMultiBandTxRefNV(params))
            Log_FBRx_Cal_NV(params, &runInfoId, &segmentLengthsId, list, &fbrxResult);
    }
    if (!failed && (settings.Common_Cal_Source & 1) != 0) NotAvailable("CommonCalData::SaveSourceData");
    Log_Sweep_Durations(&runInfoId, list, durations, segmentLengths);
}

void CESCAlg::Send_Idle_Sweep(CESCParams& params, uint16_t index)
{
    std::vector<ESCSweepRecord> records(1);
    ESCSweepRecord& record = records[0];
    ESC_ResetSweepRecord(&record);
    const std::vector<ESCSweepParams>& list = params.paramBlock.sweeps;
    if (!list.empty())
        record.Set<uint16_t>(EscRec::kSweepNumber, list[index < list.size() ? index : list.size() - 1].sweepType);
    const ESCSweepInfo& info = params.sweepInfos.at(index);
    const ESCWaveformParams& w = info.groups.Waveform;
    ESC_SetSweepRecordRadioConfig(record, 0, 1, static_cast<uint32_t>(info.groups.Common.Technology),
                                  static_cast<uint16_t>(CBandHelper::RFModeToBandNumber(params.rfMode)),
                                  info.groups.Devices.PcellMasterDevice, info.groups.Devices.PcellSlaveDevice, 3, 0,
                                  w.WaveformType, w.TxBW, w.RxBW, w.NumRBs, w.StartRB, w.EulWaveformType, 1, 0, 60000,
                                  0, 0);
    DLIX_FTM_GENERATE_ESC_OPCODE(nullptr, &record);
    m_station->ExecuteEscSweep(records, 1, 1);
}

void CESCAlg::SwitchPath(CESCParams& params, uint16_t index)
{
    const ESCSweepInfo& info = params.sweepInfos.at(index);
    const uint8_t tx = info.run.TxDeviceFlag;
    const uint8_t rx = info.run.RxDeviceFlag;
    m_message.str("");
    m_message << "CESCAlg::SwitchPath:" << "TxDeviceFlag:" << static_cast<unsigned>(tx) << " " << "RxDeviceFlag"
              << static_cast<unsigned>(rx);
    WriteDebug(m_message.str());
    std::vector<std::pair<bool, int>> ports;
    for (int n = 0; n < 8; ++n)
        if ((rx >> n) & 1) ports.emplace_back(true, n);
    for (int n = 0; n < 8; ++n)
        if ((tx >> n) & 1) ports.emplace_back(false, n);
    if (m_station->SwitchPath(params.technology, ports, m_nvMode)) {
        m_station->SetPathSwitched(true);
        m_station->SetRxPath(0, 1, false);
    }
}
