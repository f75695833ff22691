#include "sweep/agents/CESCSweepAgentAPTFreqComp.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "base/CApplicationException.h"
#include "logging/CTimeProfiler.h"
#include "phonelib/band/CBandHelper.h"
#include "phonelib/ftm/DlixFtmApi.h"
#include "sweep/ESCRecordSetters.h"
#include "sweep/EscMeasActionBuilders.h"
#include "sweep/agents/ESCClassicTxSweep.h"
#include "sweep/agents/ESCFreqCompParser.h"
#include "sweep/agents/ESCTestParser.h"
#include "sweep/agents/EscWaitRecords.h"

namespace detail_CESCSweepAgentAPTFreqComp {

constexpr uint32_t kProfile = 4;
constexpr uint64_t kTxOpcode = 0x200;

template <class T>
T Last(const std::vector<T>& v)
{
    return v.empty() ? T{} : v.back();
}
template <class T>
T First(const std::vector<T>& v)
{
    return v.empty() ? T{} : v.front();
}
template <class T>
T At(const std::vector<T>& v, size_t k)
{
    return k < v.size() ? v[k] : T{};
}

using U32List = std::vector<uint32_t> ESCTxFCompParams::*;
using RealList = std::vector<double> ESCTxFCompParams::*;

// Every per-PA-state list of the Tx group, those that feed records first.
constexpr U32List kU32Lists[] = {&ESCTxFCompParams::PaStateList,       &ESCTxFCompParams::RgiList,
                                 &ESCTxFCompParams::RgiThresholdList,  &ESCTxFCompParams::BiasList,
                                 &ESCTxFCompParams::PaQuiescentCurrentList, &ESCTxFCompParams::HdetAvgsList,
                                 &ESCTxFCompParams::LpmHdetAvgsList,   &ESCTxFCompParams::SegmentLengthList,
                                 &ESCTxFCompParams::PurposeList,       &ESCTxFCompParams::UseRgiPwrList,
                                 &ESCTxFCompParams::UseBiasList,       &ESCTxFCompParams::IqGainList,
                                 &ESCTxFCompParams::EnvScaleList};
constexpr RealList kRealLists[] = {&ESCTxFCompParams::MaxFreqCompPwrList, &ESCTxFCompParams::PowerList,
                                   &ESCTxFCompParams::MinFreqCompPwrList, &ESCTxFCompParams::AptFreqcompOffsetList};

template <class F>
void ForEachEntryList(ESCTxFCompParams& a, ESCTxFCompParams& b, F f)
{
    for (U32List m : kU32Lists)
        f(a.*m, b.*m);
    for (RealList m : kRealLists)
        f(a.*m, b.*m);
}

// The FB-gain lists that staggering and lengthening extend.
std::vector<std::vector<uint32_t>*> FBGainLists(ESCFBGainCalParams& fb)
{
    return {&fb.EnableList, &fb.XptModeList, &fb.GainStateList, &fb.UBiasList, &fb.RxScaleList};
}

uint32_t FirstChannel(const ESCSweepRecord& r) { return r.U32(EscField::Channel(0)); }

bool IsTimeDivision(int32_t rfMode)
{
    return CBandHelper::IsTimeDivisionRFMode(rfMode);
}

} // namespace detail_CESCSweepAgentAPTFreqComp

CESCSweepAgentAPTFreqComp::CESCSweepAgentAPTFreqComp() = default;
CESCSweepAgentAPTFreqComp::~CESCSweepAgentAPTFreqComp() = default;

// The lists that feed the records must hold an entry per PA state (per Rx
// step for the Rx lists); shorter ones would be read past their end.
void CESCSweepAgentAPTFreqComp::CheckListLengths(const ESCSweepInfo& g, bool rxNeeded, ErrorList& errors)
{
    const ESCTxFCompParams& tx = g.groups.TxFComp;
    const size_t a = tx.PaStateList.size();
    auto need = [&errors](const char* name, size_t have, const char* by, size_t want) {
        if (have < want)
            errors.push_back(std::string("\"") + name + "\" has " + std::to_string(have) + " entries; \"" + by +
                             "\" has " + std::to_string(want) + ".");
    };
    need("RGI List", tx.RgiList.size(), "PA State List", a);
    need("Bias List", tx.BiasList.size(), "PA State List", a);
    need("PA Quiescent Current List", tx.PaQuiescentCurrentList.size(), "PA State List", a);
    need("HDET Avgs List", tx.HdetAvgsList.size(), "PA State List", a);
    need("LPM HDET Avgs List", tx.LpmHdetAvgsList.size(), "PA State List", a);
    need("Max_FreqComp_Pwr List", tx.MaxFreqCompPwrList.size(), "PA State List", a);
    need("Segment Length List", tx.SegmentLengthList.size(), "PA State List", a);
    need("Purpose List", tx.PurposeList.size(), "PA State List", a);
    if (!rxNeeded)
        return;
    const ESCRxFCompParams& rx = g.groups.RxFComp;
    const size_t b = rx.RxActionsList.size();
    need("Rx_PM_List", rx.RxPMList.size(), "Rx_Actions_List", b);
    need("DL_Level_List", rx.DLLevelList.size(), "Rx_Actions_List", b);
    need("Expected AGC List", rx.ExpectedAgcList.size(), "Rx_Actions_List", b);
}

std::string CESCSweepAgentAPTFreqComp::GetAgentName()
{
    return "CESCSweepAgentAPTFreqComp";
}

uint16_t CESCSweepAgentAPTFreqComp::StepsCovering(uint32_t lengthUs, double durationMs, const char* operation)
{
    const double durationUs = durationMs * 1000.0;
    if (!(durationUs > 0.0)) {
        WriteDebug(std::string("Segment duration 0: no tuning steps counted. ") + GetAgentName() + "::" + operation);
        return 0;
    }
    return uint16_t(uint64_t(std::ceil(double(lengthUs) / durationUs)));
}

TE_Segment CESCSweepAgentAPTFreqComp::ToTesterSegmentWithCarriers(const ESCSegmentTiming& step)
{
    TE_Segment s = CESCSweepAgent::ToTesterSegment(step);
    s.channel2 = CarrierCount(step);
    return s;
}

bool CESCSweepAgentAPTFreqComp::ParseGroups(CESCParams& params, uint16_t i, ESCSweepInfo& g, bool withFBGain,
                                            ErrorList& errors)
{
    const std::shared_ptr<IESCTestParser> test = GetESCTestParser();
    IESCFreqCompParser* parser = GetESCFreqCompParser();
    if (!test || parser == nullptr) {
        errors.push_back("No ESC parameter parser is available for the frequency-compensation sweep " +
                         std::to_string(i) + ". " + GetAgentName() + "::CreateSweepRecordList");
        return false;
    }
    ESCParamBlock& block = params.paramBlock;
    ESCSweepParamGroups& groups = g.groups;
    test->ValidateAndParseCommonParams(block, groups.Common, i, errors);
    test->ValidateAndParseDeviceParams(block, groups.Devices, i, errors);
    test->ValidateAndParseWfmParams(block, groups.Waveform, i, errors);
    groups.Execution = ESCExecutionFlags{};
    groups.Execution.EnableSweepMode = 1;
    parser->ValidateAndParseExecutionFlags(block, groups.Execution, i, errors);
    parser->ValidateAndParseTxFCompSweepParams(block, groups.TxFComp, i, errors);
    parser->ValidateAndParseRxFCompSweepParams(block, groups.RxFComp, i, errors);
    parser->ValidateAndParseAptTxFCompSweepParams(block, groups.TxFComp, i, errors);
    groups.Compute = ESCComputeParams{};
    test->ValidateAndParseComputeParams(block, groups.Compute, i, errors);
    if (withFBGain)
        parser->ValidateAndParseFBGainCalParams(block, groups.FBGainCal, i, errors);
    return true;
}

void CESCSweepAgentAPTFreqComp::SetRadioConfig(ESCSweepRecord& r, const ESCSweepInfo& g, uint32_t channel,
                                               uint32_t lengthUs)
{
    const ESCWaveformParams& w = g.groups.Waveform;
    ESC_SetSweepRecordRadioConfig(r, 0, 0, uint32_t(g.groups.Common.Technology), g.groups.Common.Band, g.groups.Devices.MasterDevice,
                                  g.groups.Devices.SlaveDevice, 0, 0, w.WaveformType, w.TxBW, w.RxBW, w.NumRBs, w.StartRB,
                                  w.EulWaveformType, 1, channel, uint16_t(lengthUs), 0, 0);
}

void CESCSweepAgentAPTFreqComp::SetStep(ESCSegmentTiming& s, const ESCSweepInfo& g, uint32_t channel,
                                        double expectedDbm, uint32_t lengthUs, double downlinkDbm,
                                        uint8_t testerAction)
{
    ESC_InitSegmentTiming(s, int32_t(channel), expectedDbm, double(lengthUs), downlinkDbm, g.groups.Common.RfMode,
                          int32_t(g.groups.Waveform.TxBW), int32_t(g.groups.Waveform.RxBW), testerAction, 0, -1);
}

void CESCSweepAgentAPTFreqComp::SetTxEntry(ESCSweepRecord& r, const ESCSweepInfo& g, size_t j)
{
    using detail_CESCSweepAgentAPTFreqComp::At;
    const ESCTxFCompParams& tx = g.groups.TxFComp;
    const uint8_t mask = g.groups.Devices.MasterDevice < 8 ? uint8_t(1u << g.groups.Devices.MasterDevice) : 0;
    ESC_SetSweepRecordTxConfig(r, uint8_t(At(tx.PaStateList, j)), uint8_t(At(tx.RgiList, j)), At(tx.BiasList, j), 0,
                               0, At(tx.PaQuiescentCurrentList, j), 0, 0, 0.0, 0, uint8_t(At(tx.HdetAvgsList, j)),
                               uint8_t(At(tx.LpmHdetAvgsList, j)), mask, uint16_t(At(tx.PurposeList, j)), 0, 63, 1, 1,
                               0, 3, 0, 2, 2, 0, 0);
}

void CESCSweepAgentAPTFreqComp::SetRxEntry(ESCSweepRecord& r, const ESCSweepInfo& g, uint32_t action,
                                           uint32_t powerMode, uint32_t expectedAgc, uint16_t calType,
                                           uint8_t dcOption)
{
    ESC_SetSweepRecordRxConfig(r, g.groups.Devices.RxDeviceMask, uint16_t(action), uint8_t(powerMode), uint16_t(expectedAgc),
                               calType, g.groups.Devices.RxDeviceEntries.data(), uint32_t(g.groups.Devices.RxDeviceEntries.size()),
                               dcOption);
}

void CESCSweepAgentAPTFreqComp::CheckSecondCarrier(const ESCSweepInfo& g)
{
    const uint32_t r = g.groups.RxFComp.RefChannel;
    if (!CBandHelper::IsValidChannel(CBandHelper::RFModeToNVMode(g.groups.Common.RfMode), int(r + 25))) {
        m_logStream.str(std::string());
        m_logStream.clear();
        m_logStream << "With reference Channel :" << r << ", Channel for Second carrier: " << r + 25
                    << " goes out of the valid channel range of the band. Please choose different reference channel "
                       "for DC calibration."
                    << "\n";
        throw CApplicationException("GENERAL_EXCEPTION", m_logStream.str(), "", -1, "");
    }
}

void CESCSweepAgentAPTFreqComp::CreateSweepRecordList(CESCParams& params, sweep& out, ESCSweepInfo& info, uint16_t i,
                                                      ErrorList& errors)
{
    using namespace detail_CESCSweepAgentAPTFreqComp;
    out.agent = shared_from_this();

    ESCSweepInfo parsed = info;
    if (!ParseGroups(params, i, parsed, true, errors))
        return;
    ESCRadioSetupContext radioSetup;
    radioSetup.Mode = i < params.paramBlock.sweeps.size() ? params.paramBlock.sweeps[i].radioSetup : 0;
    radioSetup.Devices = parsed.groups.Devices;
    if (errors.empty())
        CheckListLengths(parsed, true, errors);
    if (!errors.empty())
        return;

    RefreshCapabilities();
    info.groups.Common = parsed.groups.Common;
    info.groups.Devices = parsed.groups.Devices;
    info.groups.Waveform = parsed.groups.Waveform;
    info.groups.Execution = parsed.groups.Execution;
    info.groups.TxFComp = parsed.groups.TxFComp;
    info.groups.RxFComp = parsed.groups.RxFComp;
    info.MeasRx = parsed.groups.RxFComp.MeasRx;  // the run calibrates Rx of this sweep when set
    info.groups.Compute = parsed.groups.Compute;
    info.groups.FBGainCal = parsed.groups.FBGainCal;
    info.groups.FBGainCal.DoRefCal = 0;

    // The working copies the staggering and lengthening reshape.
    ESCSweepInfo g = info;
    ESCTxFCompParams& tx = g.groups.TxFComp;
    ESCRxFCompParams& rx = g.groups.RxFComp;
    ESCFBGainCalParams& fb = g.groups.FBGainCal;
    const ESCExecutionFlags& ex = g.groups.Execution;
    size_t a = tx.PaStateList.size();
    const size_t b = rx.RxActionsList.size();
    size_t n = std::max(a, b);

    // FB-gain staggering: trailing FB-gain entries (enable 1, purpose 255)
    // move to a second group measured after each channel's records.
    const bool fbForm = ex.ForceFBRxStagger == 1 && fb.Mode == 1;
    ESCTxFCompParams second;
    if (fbForm) {
        second.MaxFreqCompHdet = tx.MaxFreqCompHdet;
        second.MinFreqCompHdet = tx.MinFreqCompHdet;
        second.HdetLimitsValid = 1;
        const std::vector<uint32_t> purposeBefore = tx.PurposeList;
        for (size_t k = a; k-- > 0;) {
            if (At(fb.EnableList, k) != 1 || At(purposeBefore, k) != 255)
                continue;
            ForEachEntryList(tx, second, [k](auto& first, auto& moved) {
                if (k < first.size())
                    moved.insert(moved.begin(), first[k]);
                if (!first.empty())
                    first.pop_back();
            });
            --a;
        }
        n = std::max(a, b);
    }

    // Lengthening: every list that feeds a record gets n entries.
    const bool staggered = IsTimeDivision(g.groups.Common.RfMode) || ex.ForceRxTxStagger == 1;
    if (staggered) {
        const uint32_t rgi = fbForm ? First(tx.RgiList) : 0;
        const uint32_t bias = Last(tx.BiasList), icq = Last(tx.PaQuiescentCurrentList), hdet = Last(tx.HdetAvgsList),
                       lpm = Last(tx.LpmHdetAvgsList), length = Last(tx.SegmentLengthList),
                       purpose = Last(tx.PurposeList);
        const double power = First(tx.MaxFreqCompPwrList);
        for (size_t k = 0; k < b; ++k) {
            tx.PaStateList.push_back(255);
            tx.RgiList.push_back(rgi);
            tx.BiasList.push_back(bias);
            tx.PaQuiescentCurrentList.push_back(icq);
            tx.HdetAvgsList.push_back(hdet);
            tx.LpmHdetAvgsList.push_back(lpm);
            tx.SegmentLengthList.push_back(length);
            tx.PurposeList.push_back(purpose);
            tx.MaxFreqCompPwrList.push_back(power);
            if (fbForm)
                for (std::vector<uint32_t>* list : FBGainLists(fb))
                    list->push_back(0);
        }
        const double dl = TE_KeepsLongSweeps(m_capabilities) ? -115.0 : First(rx.DLLevelList);
        rx.DLLevelList.insert(rx.DLLevelList.begin(), a, dl);
        rx.RxActionsList.insert(rx.RxActionsList.begin(), a, 0xFFFF);
        rx.ExpectedAgcList.insert(rx.ExpectedAgcList.begin(), a, First(rx.ExpectedAgcList));
        rx.RxPMList.insert(rx.RxPMList.begin(), a, First(rx.RxPMList));
        n = a + b;
    } else if (a > b) {
        const size_t extra = a - b;
        rx.DLLevelList.insert(rx.DLLevelList.end(), extra, Last(rx.DLLevelList));
        rx.ExpectedAgcList.insert(rx.ExpectedAgcList.end(), extra, Last(rx.ExpectedAgcList));
        rx.RxPMList.insert(rx.RxPMList.end(), extra, Last(rx.RxPMList));
        rx.RxActionsList.insert(rx.RxActionsList.end(), extra, fbForm ? 0xFFFFu : Last(rx.RxActionsList));
    } else if (a < b) {
        const size_t extra = b - a;
        for (U32List m : kU32Lists) {
            std::vector<uint32_t>& list = tx.*m;
            const uint32_t value = m == &ESCTxFCompParams::PaStateList ? 255u
                                   : m == &ESCTxFCompParams::PurposeList ? 0u
                                                                          : Last(list);
            list.insert(list.end(), extra, value);
        }
        tx.MaxFreqCompPwrList.insert(tx.MaxFreqCompPwrList.end(), extra, Last(tx.MaxFreqCompPwrList));
        if (fbForm || fb.Mode == 1)
            fb.EnableList.insert(fb.EnableList.end(), extra, 0);
    }
    if (fbForm) {
        // The moved entries follow the lengthened lists; only the FB-gain
        // records of each channel reach them.
        ForEachEntryList(tx, second, [](auto& first, auto& moved) { first.insert(first.end(), moved.begin(), moved.end()); });
        for (size_t k = 0; k < second.PaStateList.size(); ++k) {
            rx.DLLevelList.push_back(Last(rx.DLLevelList));
            rx.ExpectedAgcList.push_back(Last(rx.ExpectedAgcList));
            rx.RxPMList.push_back(Last(rx.RxPMList));
            rx.RxActionsList.push_back(0xFFFF);
        }
    }

    out.sweepNumber = params.paramBlock.sweeps.size() > i ? params.paramBlock.sweeps[i].sweepType : out.sweepNumber;
    out.records.clear();
    out.testerSteps.clear();

    // One record buffer and one tester step, reset and filled per record.
    ESCSweepRecord r;
    ESCSegmentTiming s;
    auto start = [&](uint16_t subMode) {
        ESC_ResetSweepRecord(&r);
        r.Set<uint16_t>(EscField::kSweepType, out.sweepNumber);
        r.Set<uint16_t>(EscField::kSubMode, subMode);
        s = ESCSegmentTiming{};
    };
    auto append = [&]() {
        out.records.push_back(r);
        out.testerSteps.push_back(s);
    };
    const ESCCommonParams& c = g.groups.Common;
    const uint8_t master = g.groups.Devices.MasterDevice;
    const uint8_t masterMask = master < 8 ? uint8_t(1u << master) : 0;
    const uint32_t ref = rx.RefChannel;

    if (rx.EnableSCellOnlyCal == 0) {
        if (fb.Mode == 1) {
            start(0);
            SetRadioConfig(r, g, c.Technology == 11 ? Last(tx.TxChannelList) : ref, c.EnhIntCalSegmentLength);
            ESC_SetSweepRecordMeasParams(r, 4, master, g.groups.Devices.FeedbackDevice, 0, 255, 0, 1);
            r.Set<uint8_t>(EscField::kExpectsTEMeasurement, 0);
            uint32_t channel = First(tx.TxChannelList);
            if (fb.FrequencyOffsetMHz != 0.0)
                channel = uint32_t(CBandHelper::AddFrequencyToULChannel(c.RfMode, int(channel), fb.FrequencyOffsetMHz));
            SetStep(s, g, channel, First(tx.MaxFreqCompPwrList), c.EnhIntCalSegmentLength, -115.0, 0);
            append();
        }
        for (uint32_t channel : tx.TxChannelList) {
            auto txRecord = [&](size_t j, bool withRx, bool alwaysFBGain) {
                start(0);
                SetRadioConfig(r, g, channel, At(tx.SegmentLengthList, j));
                ESC_SetRadioSetupActionsForPathPair(radioSetup, master, g.groups.Devices.SlaveDevice, r);
                SetTxEntry(r, g, j);
                const bool fbEntry = j < fb.EnableList.size() && j < tx.PaStateList.size() && fb.EnableList[j] == 1 &&
                                     tx.PaStateList[j] != 255;
                if (alwaysFBGain || (fb.Mode == 1 && ex.ForceFBRxStagger == 0 && fbEntry))
                    ESC_SetSweepRecordFBRxMeas(r, masterMask, uint8_t(At(fb.XptModeList, j)), fb.GainComp,
                                               uint8_t(At(fb.GainStateList, j)), uint8_t(At(fb.UBiasList, j)),
                                               uint16_t(At(fb.RxScaleList, j)), fb.DebugMode, 0);
                if (withRx && rx.MeasRx != 0)
                    SetRxEntry(r, g, At(rx.RxActionsList, j),
                               c.Technology == 11 ? First(rx.RxPMList) : At(rx.RxPMList, j), At(rx.ExpectedAgcList, j),
                               rx.RxCalType);
                if (alwaysFBGain)
                    r.Set<uint8_t>(EscField::kExpectsTEMeasurement, 1);
                SetStep(s, g, channel, At(tx.MaxFreqCompPwrList, j), At(tx.SegmentLengthList, j),
                        At(rx.DLLevelList, j), 1);
                append();
            };
            for (size_t j = 0; j < n; ++j)
                txRecord(j, true, false);
            if (fbForm)
                for (size_t k = 0; k < fb.EnableList.size(); ++k)
                    if (fb.EnableList[k] == 1 && At(tx.PaStateList, k) != 255)
                        txRecord(k, false, true);
        }
        if (rx.MeasureDC != 0) {
            CheckSecondCarrier(g);
            for (size_t k = 0; k < n; ++k) {
                start(0);
                const ESCWaveformParams& w = g.groups.Waveform;
                ESC_SetSweepRecordRadioConfigMulti(r, 0, 0, uint32_t(c.Technology), c.Band, master, g.groups.Devices.SlaveDevice,
                                                   2, 2, w.WaveformType, w.TxBW, w.RxBW, w.NumRBs, w.StartRB,
                                                   w.EulWaveformType, 2, {ref, ref + 25},
                                                   uint16_t(First(tx.SegmentLengthList)), 0, 0);
                SetRxEntry(r, g, At(rx.RxActionsList, k), At(rx.RxPMList, k), At(rx.ExpectedAgcList, k), 2);
                SetStep(s, g, ref, 28.0, Last(tx.SegmentLengthList), At(rx.DLLevelList, k), 1);
                SetCarrierCount(s, 2);
                append();
            }
        }
    }
    if (rx.MeasureCA != 0 || rx.Measure3DLCA != 0)
        AttachSweepAgent(113, out, info, params, i, errors);
    if (rx.Measure3C != 0) {
        for (size_t k = 0; k < n; ++k) {
            start(0);
            const ESCWaveformParams& w = g.groups.Waveform;
            ESC_SetSweepRecordRadioConfigMulti(r, 0, 0, uint32_t(c.Technology), c.Band, master, g.groups.Devices.SlaveDevice, 2,
                                               2, w.WaveformType, w.TxBW, w.RxBW, w.NumRBs, w.StartRB,
                                               w.EulWaveformType, 3, {ref, ref + 25, ref + 50},
                                               uint16_t(First(tx.SegmentLengthList)), 0, 0);
            SetRxEntry(r, g, At(rx.RxActionsList, k), At(rx.RxPMList, k), At(rx.ExpectedAgcList, k), rx.RxCalType);
            SetStep(s, g, ref, 28.0, Last(tx.SegmentLengthList), At(rx.DLLevelList, k), 1);
            SetCarrierCount(s, 3);
            append();
        }
    }
    rx.RxPMList.erase(std::unique(rx.RxPMList.begin(), rx.RxPMList.end()), rx.RxPMList.end());
    if (c.Technology == 11 && rx.MeasRx != 0 && rx.RxPMList.size() >= 2) {
        for (size_t k = 0; k < n; ++k) {
            start(0);
            SetRadioConfig(r, g, ref, At(tx.SegmentLengthList, k));
            SetRxEntry(r, g, At(rx.RxActionsList, k), rx.RxPMList[1], At(rx.ExpectedAgcList, k), 15002);
            SetStep(s, g, ref, 20.0, Last(tx.SegmentLengthList), At(rx.DLLevelList, k), 1);
            append();
        }
    }
    if (fb.Mode == 1 && fb.DoThermRead == 1) {
        start(5);
        const ESCWaveformParams& w = g.groups.Waveform;
        const uint32_t bandwidth = Last(fb.BWList);
        ESC_SetSweepRecordRadioConfig(r, 0, 0, uint32_t(c.Technology), c.Band, master, g.groups.Devices.SlaveDevice, 0, 0,
                                      w.WaveformType, bandwidth, bandwidth, uint8_t(Last(fb.NumRBList)),
                                      uint8_t(Last(fb.StartRBList)), w.EulWaveformType, 1, Last(tx.TxChannelList),
                                      uint16_t(First(tx.SegmentLengthList)), 0, 0);
        ESC_SetSweepRecordTxConfig(r, 255, 0, 0, 0, 0, 0, 0, 0, 0.0, 0, 0, 0, masterMask, 0, 1, 0, 0, 0, 0, 3, 0, 2, 2,
                                   0, 0);
        SetStep(s, g, Last(tx.TxChannelList), Last(tx.MaxFreqCompPwrList), First(tx.SegmentLengthList), -115.0, 0);
        append();
    }
}

void CESCSweepAgentAPTFreqComp::Build_Sweep(CESCParams& params, uint16_t& i)
{
    using namespace detail_CESCSweepAgentAPTFreqComp;
    using namespace EscField;
    sweep& s = params.sweeps.at(i);
    const ESCSweepInfo& info = params.sweepInfos.at(i);
    const ESCCommonParams& c = info.groups.Common;
    RecordList records;
    TimingList steps;
    records.reserve(s.records.size() + 192);
    steps.reserve(s.testerSteps.size() + 192);

    const uint8_t rxMask = info.groups.Devices.RxDeviceMask;
    const bool diversity = ((rxMask & 0x2A) != 0 && c.Technology != 10) || ((rxMask & 0x16) != 0 && c.Technology == 10);
    bool caBefore = false;
    for (size_t k = 0; k < i; ++k)
        caBefore = caBefore || params.sweepInfos.at(k).groups.RxFComp.MeasureCA != 0;

    uint8_t lastDevice = 255;
    uint16_t lastBand = 255;
    uint32_t lastChannel = 0, lastBandwidth = 0;
    uint8_t lastCount = 0;
    const size_t count = std::min(s.records.size(), s.testerSteps.size());
    for (size_t k = 0; k < count; ++k) {
        ESCSweepRecord& source = s.records[k];
        {
            CTimeProfiler::CTimestamp point("DLIX_FTM_GENERATE_ESC_OPCODE", 1);
            DLIX_FTM_GENERATE_ESC_OPCODE(nullptr, &source);
        }
        const uint16_t measMode = ESC_GetTxMeasMode(source, info);
        records.push_back(std::move(source));
        steps.push_back(s.testerSteps[k]);
        size_t at = records.size() - 1;
        size_t stepAt = steps.size() - 1;
        // One transition in front of the current record; `at` names the
        // current record again afterwards.
        auto transition = [&](uint8_t value, uint8_t k1, uint8_t k2, uint32_t durationUs) {
            ::Generate_ESC_Opcodes(records, at, steps, stepAt, 1, value, k1, k2, measMode, durationUs, false);
            ++at;
            ++stepAt;
        };
        auto scellTransition = [&]() {
            size_t last = at - 1, lastStep = stepAt - 1;
            ESCSweepRecord& t = records[last];
            t.Set<uint16_t>(kBand, info.groups.RxFComp.CASCellBand);
            t.Set<uint32_t>(Channel(0), info.groups.RxFComp.CASCellChannel);
            t.Set<uint8_t>(RadioDevice(0), info.groups.Devices.ScellMasterDevice);
            t.Set<uint8_t>(RadioDevice(1), info.groups.Devices.ScellSlaveDevice);
            const size_t before = records.size();
            ::Generate_ESC_Opcodes(records, last, steps, lastStep, 1, 0, 2, 2, measMode, c.ConfigSegmentLength, false);
            const size_t added = records.size() - before;
            at += added;
            stepAt += added;
        };
        const ESCSweepRecord& current = records[at];
        const uint8_t device = current.U8(RadioDevice(0));
        const uint16_t band = current.U16(kBand);
        const uint32_t channel = FirstChannel(current);
        const uint32_t bandwidth = current.U32(TxBandwidth(0));
        const uint8_t channels = current.U8(kChannelCount);
        const uint16_t subMode = current.U16(kSubMode);
        const uint8_t device2 = current.U8(RadioDevice(2));
        if (k == 0) {
            if (i == 0 || caBefore)
                transition(0, 3, diversity ? 2 : 0, c.ConfigSegmentLength);
            else
                transition(0, 4, diversity ? 2 : 0, c.TuningSegmentLength);
            if (info.groups.Execution.ForceSCellTune == 1)
                scellTransition();
        } else if (device == lastDevice && band == lastBand) {
            if (c.Technology == 10 && bandwidth != lastBandwidth) {
                transition(1, 3, 2, c.TuningSegmentLength);
            } else if (channel != lastChannel || channels != lastCount) {
                transition(0, 4, diversity ? 4 : 0, c.TuningSegmentLength);
                if (info.groups.Execution.ForceSCellTune == 1)
                    scellTransition();
            }
        } else {
            const bool retune = (lastDevice != 255 && lastDevice != device) || (lastBand != 255 && lastBand != band) ||
                                subMode == 10;
            const uint8_t k1 = (device2 == 2 || device2 == 4) && subMode == 10 ? 2 : 3;
            transition(0, k1, diversity ? 2 : 0, retune ? c.TuningSegmentLength : c.ConfigSegmentLength);
        }
        if (k + 1 == count && subMode != 10) {
            RecordPos endRecord = records.end();
            TimingPos endStep = steps.end();
            InsertTxSetupRecord(records, endRecord, steps, endStep, params.sweepInfos.begin() + i);
        }
        lastDevice = device;
        lastBand = band;
        lastChannel = channel;
        lastBandwidth = bandwidth;
        lastCount = channels;
    }
    s.records = std::move(records);
    s.testerSteps = std::move(steps);
    if (info.groups.Execution.EnableSweepMode != 0 && TE_MaxListSteps(m_capabilities) == 400)
        SplitFlaggedRecords(params, i);
}

void CESCSweepAgentAPTFreqComp::TE_Configure_Sweep(CESCParams& params, uint16_t i)
{
    const std::string where = GetAgentName() + "::TE_Configure_Sweep";
    CTimeProfiler::CTimestamp ts("CESCSweepAgentAPTFreqComp::TE_Configure_Sweep",
                                 detail_CESCSweepAgentAPTFreqComp::kProfile);
    sweep& s = params.sweeps.at(i);
    const ESCSweepInfo& info = params.sweepInfos.at(i);
    const int32_t tech = info.groups.Common.Technology;
    const bool lteOrTds = tech == 10 || tech == 11;
    TimingList& steps = s.testerSteps;
    if (lteOrTds && info.groups.RxFComp.DLWaveformType != 1 && !steps.empty() && steps.front().cwOffsetKHz == 0)
        for (ESCSegmentTiming& step : steps)
            step.cwOffsetKHz = info.groups.Common.En_NBIoT_Cal != 0 ? 50 : 500;
    const int32_t waveform = lteOrTds ? (info.groups.RxFComp.DLWaveformType == 1 ? 1 : 0) : 1;
    size_t j = 0;
    while (j < steps.size() && steps[j].execute != 1)
        ++j;
    if (j == steps.size())
        Fail("No \"TE Action\" specified for Sweep Index " + std::to_string(i) + "." + where);
    uint32_t lengthUs = info.groups.Common.TuningSegmentLength;
    if (info.groups.Execution.ForceSCellTune == 1)
        lengthUs += info.groups.Common.ConfigSegmentLength;
    const int16_t n = int16_t(StepsCovering(lengthUs, steps[j].durationMs, "TE_Configure_Sweep"));
    std::vector<TE_Segment> list;
    list.reserve(steps.size());
    for (const ESCSegmentTiming& step : steps)
        list.push_back(ToTesterSegmentWithCarriers(step));
    RequireMeasurementManager(where.c_str())
        .TE_Config_Cal_Sweep(list, int32_t(j), std::max<int32_t>(n, 0), true, waveform, info.UsePilotOnlyWaveform,
                             false);
}

void CESCSweepAgentAPTFreqComp::TE_Execute_Sweep(CESCParams&, uint16_t)
{
    const std::string where = GetAgentName() + "::TE_Execute_Sweep";
    CTimeProfiler::CTimestamp ts("CESCSweepAgentAPTFreqComp::TE_Execute_Sweep",
                                 detail_CESCSweepAgentAPTFreqComp::kProfile);
    RequireMeasurementManager(where.c_str()).TE_Start_Cal_Sweep(true);
}

void CESCSweepAgentAPTFreqComp::TE_Fetch_Sweep_Results(CESCParams& params, uint16_t i)
{
    using namespace detail_CESCSweepAgentAPTFreqComp;
    const std::string where = GetAgentName() + "::TE_Fetch_Sweep_Results";
    CTimeProfiler::CTimestamp ts("CESCSweepAgentAPTFreqComp::TE_Fetch_Sweep_Results", kProfile);
    sweep& s = params.sweeps.at(i);
    const ESCSweepInfo& info = params.sweepInfos.at(i);
    const double firstMs = s.testerSteps.empty() ? 0.0 : s.testerSteps.front().durationMs;
    uint16_t n = StepsCovering(info.groups.Common.TuningSegmentLength, firstMs, "TE_Fetch_Sweep_Results");
    if (firstMs > 0.0 && n < 1)
        n = 1;
    std::vector<std::vector<double>> results;
    RequireMeasurementManager(where.c_str()).TE_Get_Cal_Sweep_Results(results, 0, n, 0, 0, true);
    const std::vector<uint32_t>& channels = info.groups.TxFComp.TxChannelList;
    if (results.size() < channels.size())
        Fail("TE Results does not have results for all channels. It has results for only " +
             std::to_string(results.size()) + "." + where);

    // The reading as the record keeps it: tenths of a dB, truncated, as the
    // 16-bit pattern.
    auto reading = [&](size_t p, size_t k, size_t record) {
        if (p >= results.size() || k >= results[p].size())
            Fail("TE Results hold no value for record " + std::to_string(record) + " (list " + std::to_string(p) +
                 ", index " + std::to_string(k) + ")." + where);
        return esc_classic::MeasuredPowerPattern(results[p][k]);
    };
    if (info.groups.Execution.EnableSweepMode != 0 && TE_MaxListSteps(m_capabilities) == 400) {
        size_t p = 0, k = 0;
        for (size_t r = 0; r < s.records.size(); ++r) {
            ESCSweepRecord& record = s.records[r];
            if (r > 0 && FirstChannel(record) != FirstChannel(s.records[r - 1])) {
                ++p;
                k = 0;
            }
            if ((record.U64(EscRec::kOpcode) & kTxOpcode) == 0)
                continue;
            // A Tx record the tester does not measure (the closing record)
            // takes a reading only when its list has one.
            const bool measured = r >= s.testerSteps.size() || s.testerSteps[r].execute == 1;
            if (!measured && (p >= results.size() || k >= results[p].size()))
                continue;
            ESC_SetMeasuredTxPower(record, reading(p, k++, r));
        }
        return;
    }
    const auto& comp = info.groups.TxFComp.CompPwrPerState;
    size_t p = 0, k = 0;
    const size_t count = std::min(s.records.size(), s.testerSteps.size());
    for (size_t r = 0; r < count; ++r) {
        ESCSweepRecord& record = s.records[r];
        const ESCSegmentTiming& step = s.testerSteps[r];
        if (step.execute == 1) {
            if (record.U8(EscField::kExpectsTEMeasurement) == 1) {
                double value = reading(p, k, r);
                if (!comp.empty()) {
                    const uint8_t device = record.U8(EscField::RadioDevice(0));
                    const uint8_t pa = device < 8 ? record.U8(EscField::TxEntry(device) + EscField::Tx::kPaState) : 255;
                    const auto it = comp.find({pa, record.U16(EscField::kTxPurpose)});
                    const auto q = std::find(channels.begin(), channels.end(), FirstChannel(record));
                    if (it != comp.end() && q != channels.end() && size_t(q - channels.begin()) < it->second.size())
                        value += it->second[size_t(q - channels.begin())];
                }
                ESC_SetMeasuredTxPower(record, value);
                ++k;
            } else if (record.U8(EscField::kConfigRadio) == 0) {
                ++k;
            }
        }
        if (r > 0) {
            const ESCSegmentTiming& previous = s.testerSteps[r - 1];
            if (step.channel != previous.channel || CarrierCount(step) != CarrierCount(previous)) {
                ++p;
                k = 0;
            }
        }
    }
}
