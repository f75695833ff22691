#include "sweep/agents/CESCSweepAgentAPTFreqCompListMode.h"

#include <algorithm>

#include "phonelib/band/CBandHelper.h"
#include "sweep/ESCRecordSetters.h"
#include "sweep/EscMeasActionBuilders.h"

namespace detail_CESCSweepAgentAPTFreqCompListMode {
template <class T>
T ValueAt(const std::vector<T>& v, size_t k)
{
    return k < v.size() ? v[k] : T{};
}
} // namespace detail_CESCSweepAgentAPTFreqCompListMode

CESCSweepAgentAPTFreqCompListMode::CESCSweepAgentAPTFreqCompListMode()
{
    m_sweepFashion.value = 1;
}

CESCSweepAgentAPTFreqCompListMode::~CESCSweepAgentAPTFreqCompListMode() = default;

std::string CESCSweepAgentAPTFreqCompListMode::GetAgentName()
{
    return "CESCSweepAgentAPTFreqCompListMode";
}

void CESCSweepAgentAPTFreqCompListMode::CreateSweepRecordList(CESCParams& params, sweep& out, ESCSweepInfo& info,
                                                              uint16_t i, ErrorList& errors)
{
    using detail_CESCSweepAgentAPTFreqCompListMode::ValueAt;
    out.agent = shared_from_this();
    ESCSweepInfo parsed = info;
    if (!ParseGroups(params, i, parsed, false, errors))
        return;
    ESCRadioSetupContext radioSetup;
    radioSetup.Mode = i < params.paramBlock.sweeps.size() ? params.paramBlock.sweeps[i].radioSetup : 0;
    radioSetup.Devices = parsed.groups.Devices;
    if (errors.empty())
        CheckListLengths(parsed, parsed.groups.RxFComp.MeasRx != 0, errors);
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

    ESCSweepInfo g = info;
    const ESCTxFCompParams& tx = g.groups.TxFComp;
    ESCRxFCompParams& rx = g.groups.RxFComp;
    const ESCCommonParams& c = g.groups.Common;
    const size_t a = tx.PaStateList.size();
    const size_t b = rx.MeasRx != 0 ? rx.RxActionsList.size() : 0;
    const bool combined = !CBandHelper::IsTimeDivisionRFMode(c.RfMode) && g.groups.Execution.ForceRxTxStagger == 0;
    const uint8_t master = g.groups.Devices.MasterDevice;
    const uint32_t ref = rx.RefChannel;

    out.sweepNumber = params.paramBlock.sweeps.size() > i ? params.paramBlock.sweeps[i].sweepType : out.sweepNumber;
    out.records.clear();
    out.testerSteps.clear();
    ESCSweepRecord r;
    ESCSegmentTiming s;
    auto start = [&]() {
        ESC_ResetSweepRecord(&r);
        r.Set<uint16_t>(EscField::kSweepType, out.sweepNumber);
        r.Set<uint16_t>(EscField::kSubMode, 0);
        s = ESCSegmentTiming{};
        s.stepId = -1;
        s.execute = 1;
        SetCarrierCount(s, 1);
    };
    auto append = [&]() {
        out.records.push_back(r);
        out.testerSteps.push_back(s);
    };
    auto rxOnly = [&](uint32_t channel, size_t k, double expectedDbm, uint32_t lengthUs, uint8_t dcOption) {
        start();
        if (master < 8) {
            const size_t e = EscField::TxEntry(master);
            r.Set<uint8_t>(e + EscField::Tx::kRgi, uint8_t(ValueAt(tx.RgiList, 0)));
            r.Set<uint32_t>(e + EscField::Tx::kBias, ValueAt(tx.BiasList, 0));
            r.Set<uint32_t>(e + EscField::Tx::kPaQuiescentCurrent, ValueAt(tx.PaQuiescentCurrentList, 0));
        }
        SetRadioConfig(r, g, channel, ValueAt(tx.SegmentLengthList, 0));
        ESC_SetRadioSetupActionsForPathPair(radioSetup, master, g.groups.Devices.SlaveDevice, r);
        SetRxEntry(r, g, ValueAt(rx.RxActionsList, k), ValueAt(rx.RxPMList, k), ValueAt(rx.ExpectedAgcList, k),
                   rx.RxCalType, dcOption);
        SetStep(s, g, channel, expectedDbm, lengthUs, ValueAt(rx.DLLevelList, k), 1);
        append();
    };

    if (rx.EnableSCellOnlyCal == 0) {
        for (uint32_t channel : tx.TxChannelList) {
            double level = -115.0;
            size_t k = 0;
            double lastPower = 0.0;
            uint32_t lastLength = 0;
            for (size_t j = 0; j < a; ++j) {
                start();
                SetRadioConfig(r, g, channel, ValueAt(tx.SegmentLengthList, j));
                ESC_SetRadioSetupActionsForPathPair(radioSetup, master, g.groups.Devices.SlaveDevice, r);
                SetTxEntry(r, g, j);
                if (rx.MeasRx != 0 && combined && k < b) {
                    SetRxEntry(r, g, ValueAt(rx.RxActionsList, k),
                               c.Technology == 11 ? ValueAt(rx.RxPMList, 0) : ValueAt(rx.RxPMList, k),
                               ValueAt(rx.ExpectedAgcList, k), rx.RxCalType);
                    level = ValueAt(rx.DLLevelList, k);
                    ++k;
                }
                lastPower = ValueAt(tx.MaxFreqCompPwrList, j);
                lastLength = ValueAt(tx.SegmentLengthList, j);
                SetStep(s, g, channel, lastPower, lastLength, level, 1);
                append();
            }
            for (; k < b; ++k)
                rxOnly(channel, k, lastPower, lastLength, 0);
        }
        if (rx.MeasRxDCmV != 0)
            for (size_t k = 0; k < b; ++k)
                rxOnly(ref, k, out.testerSteps.empty() ? 0.0 : out.testerSteps.back().expectedUplinkDbm,
                       out.testerSteps.empty() ? 0 : uint32_t(out.testerSteps.back().durationMs * 1000.0),
                       rx.MeasRxDCmV);
        if (rx.MeasureDC != 0) {
            CheckSecondCarrier(g);
            for (size_t k = 0; k < b; ++k) {
                start();
                const ESCWaveformParams& w = g.groups.Waveform;
                ESC_SetSweepRecordRadioConfigMulti(r, 0, 0, uint32_t(c.Technology), c.Band, master,
                                                   g.groups.Devices.SlaveDevice, 2, 2, w.WaveformType, w.TxBW, w.RxBW,
                                                   w.NumRBs, w.StartRB, w.EulWaveformType, 2, {ref, ref + 25},
                                                   uint16_t(ValueAt(tx.SegmentLengthList, 0)), 0, 0);
                SetRxEntry(r, g, ValueAt(rx.RxActionsList, k), ValueAt(rx.RxPMList, k),
                           ValueAt(rx.ExpectedAgcList, k), 2);
                SetStep(s, g, ref, 28.0, tx.SegmentLengthList.empty() ? 0 : tx.SegmentLengthList.back(),
                        ValueAt(rx.DLLevelList, k), 1);
                SetCarrierCount(s, 2);
                append();
            }
        }
    }
    if (rx.MeasureCA != 0 || rx.Measure3DLCA != 0)
        AttachSweepAgent(113, out, info, params, i, errors);
    if (rx.Measure3C != 0) {
        for (size_t k = 0; k < b; ++k) {
            start();
            const ESCWaveformParams& w = g.groups.Waveform;
            ESC_SetSweepRecordRadioConfigMulti(r, 0, 0, uint32_t(c.Technology), c.Band, master, g.groups.Devices.SlaveDevice,
                                               2, 2, w.WaveformType, w.TxBW, w.RxBW, w.NumRBs, w.StartRB,
                                               w.EulWaveformType, 3, {ref, ref + 25, ref + 50},
                                               uint16_t(ValueAt(tx.SegmentLengthList, 0)), 0, 0);
            SetRxEntry(r, g, ValueAt(rx.RxActionsList, k), ValueAt(rx.RxPMList, k), ValueAt(rx.ExpectedAgcList, k),
                       rx.RxCalType);
            SetStep(s, g, ref, 28.0, tx.SegmentLengthList.empty() ? 0 : tx.SegmentLengthList.back(),
                    ValueAt(rx.DLLevelList, k), 1);
            SetCarrierCount(s, 3);
            append();
        }
    }
    rx.RxPMList.erase(std::unique(rx.RxPMList.begin(), rx.RxPMList.end()), rx.RxPMList.end());
    if (params.technology == 11 && rx.MeasRx != 0 && rx.RxPMList.size() >= 2 && b > 0) {
        for (size_t k = 0; k < b; ++k) {
            start();
            SetRadioConfig(r, g, ref, ValueAt(tx.SegmentLengthList, 0));
            SetRxEntry(r, g, ValueAt(rx.RxActionsList, k), rx.RxPMList[1], ValueAt(rx.ExpectedAgcList, k), 15002);
            SetStep(s, g, ref, 20.0, tx.SegmentLengthList.empty() ? 0 : tx.SegmentLengthList.back(),
                    ValueAt(rx.DLLevelList, k), 1);
            append();
        }
    }
}
