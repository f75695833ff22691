// The run-level tables of an ESC run ("Run Info", "Segment Lengths",
// "Sweep Info", "Durations", "Input Parameter Exceptions"), the per-sweep
// summary line and the dispatch of a sweep to the loggers of its type.
#include <iomanip>
#include <sstream>
#include <string>
#include <vector>

#include "base/CApplicationException.h"
#include "base/CDataSetCollection.h"
#include "base/IDataSet.h"
#include "cleancal/CRFCalCleanCommonAlgManager.h"
#include "keys/BandChannelKeys.h"
#include "managers/testers/ManagerProfile.h"
#include "phonelib/band/CBandHelper.h"
#include "sweep/CESCParams.h"
#include "sweep/ESCHelperFunctions.h"
#include "sweep/ESCRecordSetters.h"
#include "sweep/agents/CESCSweepAgentInterface.h"
#include "sweep/alg/CESCAlg.h"
#include "sweep/alg/ESCAlgKeys.h"
#include "sweep/EscBandEntrySelect.h"

namespace {
namespace detail_CESCAlgTables {

constexpr uint32_t kProfileKind = 4;

RefPtr<CDataSetCollection> NewTable(const std::string& title)
{
    RefPtr<CDataSetCollection> table = RefPtr<CDataSetCollection>::MakeNew();
    table->SetName(title);
    return table;
}

uint32_t FirstOf(const std::vector<std::vector<uint32_t>>& lists)
{
    return lists.empty() || lists[0].empty() ? 0 : lists[0][0];
}

uint32_t FirstOf(const std::vector<std::vector<uint16_t>>& lists)
{
    return lists.empty() || lists[0].empty() ? 0 : lists[0][0];
}

uint32_t FirstOf(const std::vector<uint32_t>& list) { return list.empty() ? 0 : list[0]; }

bool In(uint16_t t, std::initializer_list<uint16_t> types)
{
    for (uint16_t x : types)
        if (x == t) return true;
    return false;
}

// The segment length (us) of a sweep of type t that the summary line shows;
// false for a type without one.
bool SummarySegmentLength(uint16_t t, const ESCSweepInfo& info, uint32_t& s)
{
    const ESCSweepParamGroups& g = info.groups;
    if (In(t, {0, 1, 2, 7, 101, 102, 106, 108}))
        s = FirstOf(g.LinSweep.SegmentLengthList);
    else if (In(t, {3, 4, 8, 10, 11, 12, 14, 16, 17, 103, 104, 109, 113}))
        s = FirstOf(g.TxFComp.SegmentLengthList);
    else if (In(t, {6, 107}))
        s = info.XptSwp2SegmentLength;
    else if (t == 9)
        s = info.run.XptDelaySegmentLength;
    else if (t == 13)
        s = FirstOf(info.run.SerialRxSegmentLengths);
    else if (t == 15)
        s = info.run.XptPinCalSegmentLength;
    else if (In(t, {100, 105, 110, 111, 114, 115}))
        s = FirstOf(g.RefCal.SegmentLengthList);
    else if (t == 112)
        s = FirstOf(info.run.RsbSegmentLengths);
    else
        return false;
    return true;
}

} // namespace detail_CESCAlgTables
} // namespace

void CESCAlg::Log_Run_Info(CDataSetCollectionList& list, RefPtr<IDataSet> input, CESCParams& params, int* runInfoId)
{
    using namespace detail_CESCAlgTables;
    ManagerProfile profile("Log_Run_Info", kProfileKind);
    RefPtr<CDataSetCollection> table = NewTable("Run Info");
    RefPtr<IDataSet> row(input->Clone());
    const ESCSweepInfo& first = params.sweepInfos.at(0);
    const int32_t technology = params.paramBlock.run.En_NBIoT_Cal != 0 ? 20 : params.technology;
    row->SetParameter(BandChannelKeys::kTechnology, technology);
    row->SetParameter(ESCAlgKeys::kRFMode, static_cast<FTM_RF_Mode_Enum>(first.groups.Common.RfMode));
    row->SetParameter(BandChannelKeys::kBand, static_cast<int32_t>(CBandHelper::RFModeToNVMode(first.groups.Common.RfMode)));
    row->SetParameter(ESCAlgKeys::kDevice, static_cast<int>(first.groups.Devices.MasterDevice));
    row->SetParameter(ESCAlgKeys::kInstance, static_cast<int>(first.groups.Common.Instance));
    bool composite = true;
    for (const ESCSweepInfo& info : params.sweepInfos)
        if ((info.testerActionByAgent & 0xFF) == 0) composite = false;
    row->SetParameter(ESCAlgKeys::kCalibrationMode, std::string(composite ? "Composite" : "Serial"));
    *runInfoId = row->GetId();
    table->Add(row);
    list.Add(table);
}

void CESCAlg::Log_Segment_Lengths(int* runInfoId, int* segmentLengthsId, CDataSetCollectionList& list,
                                  CESCParams& params)
{
    using namespace detail_CESCAlgTables;
    ManagerProfile profile("Log_Segment_Lengths", kProfileKind);
    RefPtr<CDataSetCollection> table = NewTable("Segment Lengths");
    RefPtr<IDataSet> row = RefPtr<IDataSet>::MakeNew();
    row->AddReferencedLogId(*runInfoId);
    const ESCSweepInfo& info = params.sweepInfos.at(0);
    const uint16_t t = params.sweeps.at(0).sweepNumber;
    const auto ms = [](uint32_t us) { return static_cast<int>(static_cast<int32_t>(us) / 1000); };
    if (In(t, {100, 110, 111, 114, 115})) {
        const int v = ms(FirstOf(info.groups.RefCal.SegmentLengthList));
        row->SetParameter(ESCAlgKeys::kTxLinTxSegLen, v);
        row->SetParameter(ESCAlgKeys::kTxRxSegLen, v);
    } else if (t == 105) {
        const uint32_t first = info.run.BandEntries.empty() ? 0 : FirstOf(info.run.BandEntries[0].SegmentLengths);
        const int v = ms(first);
        row->SetParameter(ESCAlgKeys::kTxLinTxSegLen, v);
        row->SetParameter(ESCAlgKeys::kTxRxSegLen, v);
    } else if (ESC_IsFreqCompSweepType(t)) {
        const uint32_t first = t == 112 ? FirstOf(info.run.RsbSegmentLengths) : FirstOf(info.groups.TxFComp.SegmentLengthList);
        row->SetParameter(ESCAlgKeys::kTxRxSegLen, ms(first));
    } else {
        const int v = ms(FirstOf(info.groups.LinSweep.SegmentLengthList));
        row->SetParameter(ESCAlgKeys::kTxLinTxSegLen, v);
        row->SetParameter(ESCAlgKeys::kTxRxSegLen, v);
    }
    row->SetParameter(ESCAlgKeys::kRFConfigSegLen, static_cast<unsigned int>(info.groups.Common.ConfigSegmentLength / 1000));
    row->SetParameter(ESCAlgKeys::kTuningSegLen, static_cast<unsigned int>(info.groups.Common.TuningSegmentLength / 1000));
    *segmentLengthsId = row->GetId();
    table->Add(row);
    list.Add(table);
}

void CESCAlg::Log_Sweep_Summary(CESCParams& params, uint16_t index, std::vector<uint32_t>& segmentLengths,
                                std::vector<uint32_t>& durations)
{
    using namespace detail_CESCAlgTables;
    const uint16_t t = params.sweeps.at(index).sweepNumber;
    uint32_t s = 0;
    if (!SummarySegmentLength(t, params.sweepInfos.at(index), s)) {
        m_message.str("");
        m_message << "Sweep Type Incorrect.Please check Params file";
        Fail(m_message.str());
    }
    std::ostringstream line;
    line << std::left << "Sweep_" << std::setw(4) << index + 1 << "Duration(ms): " << std::setw(7)
         << (index < durations.size() ? durations[index] : 0u) << "Segment length(us): " << std::setw(7) << s;
    segmentLengths.push_back(s);
    line << "Sweep type: " << ESC_SweepTypeName(t);
    WriteLog(line.str());
}

void CESCAlg::Log_Sweep_Durations(int* runInfoId, CDataSetCollectionList& list, std::vector<uint32_t>& durations,
                                  std::vector<uint32_t>& segmentLengths)
{
    using namespace detail_CESCAlgTables;
    ManagerProfile profile("Log_Sweep_Durations", kProfileKind);
    RefPtr<CDataSetCollection> table = NewTable("Durations");
    for (size_t k = 0; k < durations.size(); ++k) {
        RefPtr<IDataSet> row = RefPtr<IDataSet>::MakeNew();
        row->AddReferencedLogId(*runInfoId);
        row->SetParameter(ESCAlgKeys::kSweepIndex, static_cast<unsigned int>(k + 1));
        row->SetParameter(ESCAlgKeys::kSweepDuration, static_cast<unsigned int>(durations[k]));
        row->SetParameter(ESCAlgKeys::kSegmentLength,
                          static_cast<unsigned int>(k < segmentLengths.size() ? segmentLengths[k] : 0));
        table->Add(row);
    }
    list.Add(table);
}

void CESCAlg::Log_Sweep_Info(CDataSetCollectionList& list, CESCParams& params)
{
    using namespace detail_CESCAlgTables;
    RefPtr<CDataSetCollection> table = NewTable("Sweep Info");
    for (size_t k = 0; k < params.sweepInfos.size() && k < params.sweeps.size(); ++k) {
        const sweep& entry = params.sweeps[k];
        RefPtr<IDataSet> row = RefPtr<IDataSet>::MakeNew();
        row->SetParameter(ESCAlgKeys::kSweepType, ESC_SweepTypeName(entry.sweepNumber));
        row->SetParameter(ESCAlgKeys::kHandler, entry.agent ? entry.agent->GetAgentName() : std::string("Default"));
        table->Add(row);
    }
    list.Add(table);
}

void CESCAlg::Log_Input_Exceptions(CDataSetCollectionList& list, RefPtr<IDataSet> input,
                                   std::vector<std::string>& errors)
{
    using namespace detail_CESCAlgTables;
    ManagerProfile profile("Log_Input_Exceptions", kProfileKind);
    RefPtr<CDataSetCollection> table = NewTable("Input Parameter Exceptions");
    m_message.str("");
    for (const std::string& text : errors) {
        RefPtr<IDataSet> row(input->Clone());
        row->SetParameter(ESCAlgKeys::kExceptions, text);
        table->Add(row);
        m_message << "ERROR: " << text << "\n";
    }
    WriteError(m_message.str());
    list.Add(table);
    Fail("ESC parameter validation failure");
}

void CESCAlg::Log_Sweep_Data(int* runInfoId, int* segmentLengthsId, CDataSetCollectionList& list,
                             CESCParams& params, uint16_t index, uint8_t handlerFlag, bool* failed)
{
    using namespace detail_CESCAlgTables;
    ManagerProfile profile("Log_Sweep_Data", kProfileKind);
    m_message.str("");
    m_message << "Sweep " << index;
    WriteDebug(m_message.str());
    sweep& entry = params.sweeps.at(index);
    ESCSweepInfo& info = params.sweepInfos.at(index);
    const uint16_t t = entry.sweepNumber;

    const auto rxPart = [&](sweep& s, ESCSweepInfo& i) {
        Log_Rx_Fcomp_Sweep_Data(runInfoId, segmentLengthsId, list, s, i, failed);
        if (!i.run.RxCharOutputFile.empty()) {
            if (params.paramBlock.run.Use_Consolidated_Rx_NV != 0)
                NotAvailable("RxCharOffsetsFileWriter::Write");
            else
                m_handler->Log_Rx_Offset_Char_Data(s, i);
        }
    };

    if (In(t, {0, 1, 2, 7, 101, 102, 106, 108})) {
        Log_Rfic_Data(runInfoId, segmentLengthsId, list, entry, info, failed);
        Log_Lin_Sweep_Data(runInfoId, segmentLengthsId, list, entry, info, handlerFlag, failed);
        const std::vector<double>& thresholds = info.groups.FBGainCal.GainStateSwptOvrlpThrshldList;
        if (ESC_IsInternalCalLinearizerSweepType(t) && info.groups.RefCal.FbRxGainCalMode == 2 && !thresholds.empty() &&
            thresholds[0] != 0.0)
            Log_Overlap_Data(runInfoId, segmentLengthsId, list, entry, info);
        if (t == 2 || t == 106) Log_Xpt_Swp1_Data(runInfoId, segmentLengthsId, list, entry, info, failed);
        if (t == 7 || t == 108) {
            Log_Xpt_Swp3_Data(runInfoId, segmentLengthsId, list, entry, info, failed);
            if (info.run.TxRsbCal == 1) Log_Tx_Rsb_Cal_Data(runInfoId, segmentLengthsId, list, entry, info, failed);
        }
    } else if (In(t, {3, 4, 10, 8, 11})) {
        Log_Tx_Fcomp_Sweep_Data(runInfoId, segmentLengthsId, list, entry, info, failed);
        if (info.MeasRx != 0) rxPart(entry, info);
        if (t == 8 || t == 11) Log_Xpt_Fcomp_Data(runInfoId, segmentLengthsId, list, entry, info, failed);
    } else if (t == 12 || t == 109) {
        Log_Tx_Fcomp_Sweep_Data(runInfoId, segmentLengthsId, list, entry, info, failed);
        Log_Xpt_Fcomp_Data(runInfoId, segmentLengthsId, list, entry, info, failed);
    } else if (In(t, {13, 14, 17, 113})) {
        rxPart(entry, info);
    } else if (t == 6 || t == 107) {
        Log_Xpt_Swp2_Data(runInfoId, segmentLengthsId, list, entry, info, failed);
    } else if (t == 9) {
        Log_Xpt_Delay_Swp_Data(runInfoId, segmentLengthsId, list, entry, info, failed);
    } else if (t == 15) {
        LogXptPinCalSwpData(runInfoId, segmentLengthsId, list, entry, info, failed);
    } else if (t == 16) {
        m_message.str("");
        m_message << " Nothing to log in this sweep";
        WriteDebug(m_message.str());
    } else if (t == 100) {
        if (info.TxRefCalMode == 0)
            Log_Ref_Cal_Data(runInfoId, segmentLengthsId, list, entry, info, failed);
        else if (info.TxRefCalMode == 1)
            Log_FBRx_Cal_Data(runInfoId, segmentLengthsId, list, entry, info, failed);
    } else if (t == 103 || t == 104) {
        Log_Tx_Fcomp_Sweep_Data(runInfoId, segmentLengthsId, list, entry, info, failed);
    } else if (t == 105 || t == 110 || t == 114) {
        // Each band entry on a copy narrowed to it; the multi-band reference
        // calibration takes its records and bands from the first sweep.
        CESCParams copy = params;
        const size_t source = t == 105 ? 0 : index;
        const std::vector<ESCSweepRecord> records = copy.sweeps.at(source).records;
        const std::vector<ESCBandEntry> bands = copy.sweepInfos.at(source).run.BandEntries;
        for (const ESCBandEntry& band : bands) {
            ESC_SelectBandEntry(copy, band, records, index);
            sweep& narrowed = copy.sweeps[index];
            ESCSweepInfo& narrowedInfo = copy.sweepInfos[index];
            if (t == 105)
                Log_Multiband_Ref_Cal_Data(runInfoId, segmentLengthsId, list, narrowed, narrowedInfo,
                                           static_cast<uint8_t>(band.RfMode & 0xFF), failed);
            Log_Rx_Fcomp_Sweep_Data(runInfoId, segmentLengthsId, list, narrowed, narrowedInfo, failed);
        }
    } else if (t == 111) {
        Log_FBRx_Cal_Data(runInfoId, segmentLengthsId, list, entry, info, failed);
        Log_Ref_Cal_Data(runInfoId, segmentLengthsId, list, entry, info, failed);
    } else if (t == 112) {
        Log_Ref_Cal_Data(runInfoId, segmentLengthsId, list, entry, info, failed);
    } else if (t == 115) {
        if (info.TxRefCalMode == 0) Log_Tx_MB_Ref_Cal_Data(runInfoId, segmentLengthsId, list, entry, info, failed);
    } else {
        m_message.str("");
        m_message << "Sweep Type Incorrect";
        Fail(m_message.str());
    }
}
