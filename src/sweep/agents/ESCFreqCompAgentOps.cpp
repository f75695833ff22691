#include "sweep/agents/ESCFreqCompAgentOps.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "base/CApplicationException.h"
#include "cleancal/IRFCalCleanMeasurementManager.h"
#include "cleancal/IRFLinkManager.h"
#include "logging/CTimeProfiler.h"
#include "phonelib/ftm/DlixFtmApi.h"
#include "sweep/ESCRecordSetters.h"
#include "sweep/agents/CESCSweepAgent.h"
#include "sweep/agents/ESCClassicTxSweep.h"
#include "sweep/agents/EscWaitRecords.h"

namespace detail_ESCFreqCompAgentOps {

constexpr size_t kStepFlag = EscWaitField::kRadioSetupValue;  // uint8, byte 5
constexpr uint16_t kSCellRxKind = 10;

[[noreturn]] void Throw(const std::string& text)
{
    throw CApplicationException("GENERAL_EXCEPTION", text, "", -1, "");
}

// ceil(waitUs / (durationMs x 1000)); a step without duration gives 0.
int64_t StepsFor(uint32_t waitUs, double durationMs)
{
    const double stepUs = durationMs * 1000.0;
    if (!(stepUs > 0.0) || !std::isfinite(stepUs))
        return 0;
    return int64_t(std::ceil(double(waitUs) / stepUs));
}

// As a 16-bit count; negative values become 0.
uint16_t Count16(int64_t value) { return value < 0 ? 0 : uint16_t(std::min<int64_t>(value, 0xFFFF)); }

// The keys of a record that the set-up rules compare with the previous one.
struct Keys {
    uint16_t band = 255;
    uint8_t device = 255;
    uint32_t channel = 0;
    uint8_t count = 0;
    uint32_t txBandwidth = 0;

    static Keys Of(const ESCSweepRecord& r)
    {
        using namespace EscField;
        return {r.U16(kBand), r.U8(RadioDevice(0)), r.U32(Channel(0)), r.U8(kChannelCount), r.U32(TxBandwidth(0))};
    }
};

void GenerateOpcode(ESCSweepRecord& record)
{
    CTimeProfiler::CTimestamp point("DLIX_FTM_GENERATE_ESC_OPCODE", 1);
    DLIX_FTM_GENERATE_ESC_OPCODE(nullptr, &record);
}

// One pass of a set-up rule over the current record.
struct RuleContext {
    CESCSweepAgent& agent;
    CESCParams& params;
    uint16_t index;
    const ESCSweepInfo& info;
    std::vector<ESCSweepRecord>& records;
    std::vector<ESCSegmentTiming>& steps;
    size_t at = 0;  // the current record
    uint16_t txMode = 0;
    bool inserted = false;

    // Configuration and wait records in front of the current record.
    void Setup(uint8_t waitKind, uint8_t measureKind, uint32_t waitUs, bool split = false, bool second = false)
    {
        size_t r = at, g = at;
        ::Generate_ESC_Opcodes(records, r, steps, g, 1, second ? 1 : 0, waitKind, measureKind, txMode, waitUs, split);
        at = r + 1;
        inserted = true;
    }
    // The closing Tx set-up record at the end of the lists.
    void Close()
    {
        auto recordEnd = records.end();
        auto stepEnd = steps.end();
        ESC_InsertTxSetupRecord(records, recordEnd, steps, stepEnd, info.txSetupPaBias);
    }
};

} // namespace detail_ESCFreqCompAgentOps

namespace esc_fcomp {

bool IsTxCase(const ESCSweepInfo& info)
{
    const uint8_t mask = info.groups.Devices.RxDeviceMask;
    return InfoSweepType(info) != 10 ? (mask & 0x2Au) != 0 : (mask & 0x16u) != 0;
}

bool OnListTester(const ESCSweepInfo& info, const CESCSweepAgent& agent)
{
    return TesterAction(info) != 0 && TE_MaxListSteps(agent.TesterCapabilities()) == 400;
}

void FillInfo(ESCSweepInfo& info, const ESCSweepParamGroups& groups, uint32_t sweepType)
{
    info.groups = groups;
    info.testerActionByAgent = groups.Execution.EnableSweepMode;
    info.ueActionByAgent = groups.TxFComp.MeasTx;
    info.MeasRx = groups.RxFComp.MeasRx;
    info.TriggerMode = sweepType;
    info.TriggerFlag = groups.RxFComp.StaggerOff;
    info.UsePilotOnlyWaveform = groups.RxFComp.TxMeasOption;
    info.RetuneWaitTime = groups.Common.TuningSegmentLength;
    info.SetupWaitTime = groups.Common.ConfigSegmentLength;
    info.FirstChannelWaitTime = groups.Common.FirstTuningSegmentLength;
}

namespace rules_detail {

using detail_ESCFreqCompAgentOps::Keys;
using detail_ESCFreqCompAgentOps::kSCellRxKind;
using detail_ESCFreqCompAgentOps::RuleContext;

// State that lives through one walk.
struct WalkState {
    Keys previous;
    bool txSeen = false;
    uint8_t keptMeasureKind = 0;
};

bool ChannelChanged(const Keys& k, const Keys& p) { return k.channel != p.channel || k.count != p.count; }

// The rules of the classes that rebuild the lists; `first` and `last` name
// the record's place in the sweep as it was handed in.
void ApplyRule(BuildRule rule, RuleContext& c, WalkState& w, bool first, bool last)
{
    const ESCSweepInfo& info = c.info;
    const ESCSweepRecord& record = c.records[c.at];
    const Keys k = Keys::Of(record);
    const Keys& p = w.previous;
    const uint16_t kind = record.U16(EscField::kSubMode);
    const uint8_t masterState = record.U8(EscField::RadioDevice(2));
    const uint32_t C = info.RetuneWaitTime, F = info.SetupWaitTime, A = info.FirstChannelWaitTime;
    const bool tx = IsTxCase(info);
    const bool deviceChange = k.device != p.device;
    const bool bandChange = k.band != p.band;
    switch (rule) {
    case BuildRule::Xpt: {
        if (first) {
            bool caBefore = false;
            for (size_t s = 0; s < c.index && s < c.params.sweepInfos.size(); ++s)
                caBefore = caBefore || c.params.sweepInfos[s].groups.RxFComp.MeasureCA != 0;
            if (caBefore)
                c.Setup(3, tx ? 2 : 0, F);
            else
                c.Setup(4, tx ? 2 : 0, A);
        } else if (bandChange && p.band != 255) {
            c.Setup(kind == kSCellRxKind ? 2 : 3, 2, C);
        } else if (ChannelChanged(k, p)) {
            if (kind == kSCellRxKind && p.device != 255 && deviceChange)
                c.Setup(2, 2, C);
            else
                c.Setup(4, tx ? 4 : 0, C);
        } else if (last && kind != kSCellRxKind) {
            c.Close();
        }
        return;
    }
    case BuildRule::SCell: {
        if (first) {
            c.Setup(3, 2, F, true);
            const std::vector<uint32_t>& lengths = info.groups.TxFComp.SegmentLengthList;
            const uint32_t L = lengths.empty() ? 0 : lengths.front();
            const uint16_t count = L == 0 ? 0 : detail_ESCFreqCompAgentOps::Count16(
                                                    int64_t(std::ceil(double(C) / double(L))) - 1);
            if (count > 0) {
                auto rp = c.records.begin() + std::ptrdiff_t(c.at - 1);
                auto sp = c.steps.begin() + std::ptrdiff_t(c.at - 1);
                c.agent.InsertRepeatedRecords(c.records, rp, c.steps, sp, uint16_t(L), count);
                c.at = size_t(rp - c.records.begin()) + 1;
            }
        } else if (ChannelChanged(k, p)) {
            const uint8_t wk = p.device != 255 && deviceChange ? 2 : 4;
            c.Setup(wk, wk, C);
        } else if (last && kind != kSCellRxKind) {
            c.Close();
        }
        return;
    }
    case BuildRule::IntraCA: {
        if (deviceChange)
            c.Setup(masterState, 2, first || p.device == 255 ? F : C);
        else if (ChannelChanged(k, p))
            c.Setup(4, 2, C);
        return;
    }
    case BuildRule::MBIntraCA: {
        if (deviceChange || bandChange)
            c.Setup(masterState, 2, first || (p.device == 255 && !bandChange) ? F : C);
        else if (ChannelChanged(k, p))
            c.Setup(4, 2, C);
        return;
    }
    case BuildRule::MBRx: {
        if (deviceChange || bandChange) {
            uint8_t waitKind = masterState == 2 || masterState == 4 ? 2 : 3;
            uint8_t measureKind = tx ? 2 : 0;
            if (!first && info.QuickBandSetup != 0) {
                waitKind = 4;
                measureKind = tx ? 4 : 0;
            }
            w.keptMeasureKind = measureKind;
            c.Setup(waitKind, measureKind, first || (p.device == 255 && !bandChange) ? F : C);
        } else if (ChannelChanged(k, p)) {
            c.Setup(4, w.keptMeasureKind, C);
        }
        return;
    }
    case BuildRule::RefCal:
    case BuildRule::MBTxRefCal: {
        const bool txPaths = (info.groups.Devices.RxDeviceMask & 0x2Au) != 0;
        const bool multiBand = rule == BuildRule::MBTxRefCal;
        if (first || (multiBand && bandChange)) {
            uint8_t waitKind = 3;
            uint32_t wait = F;
            if (multiBand && !first && info.MBTxReuseSetup != 0) {
                waitKind = 4;
                wait = C;
            }
            w.txSeen = w.txSeen || txPaths;
            c.Setup(waitKind, txPaths ? 2 : 0, wait, first);
        } else if (k.txBandwidth != p.txBandwidth && InfoSweepType(info) == 10) {
            c.Setup(3, 2, C, false, true);
        } else if (ChannelChanged(k, p)) {
            uint8_t measureKind = 0;
            if (txPaths) {
                measureKind = w.txSeen ? 4 : 2;
                w.txSeen = true;
            }
            c.Setup(4, measureKind, C);
        } else if (last) {
            c.Close();
        }
        return;
    }
    }
}

} // namespace rules_detail

void BuildSweep(CESCSweepAgent& agent, CESCParams& params, uint16_t i, BuildRule rule)
{
    using namespace detail_ESCFreqCompAgentOps;
    using namespace rules_detail;
    sweep& s = params.sweeps.at(i);
    const ESCSweepInfo& info = params.sweepInfos.at(i);
    WalkState state;

    if (rule == BuildRule::MBTxRefCal) {
        // In place: an insertion puts its records in front of the current
        // one, whose keys the inserted copy already carries; the walk goes
        // on with that record, which then needs no second set-up.
        size_t k = 0;
        while (k < s.records.size() && k < s.testerSteps.size()) {
            GenerateOpcode(s.records[k]);
            RuleContext c{agent, params, i, info, s.records, s.testerSteps};
            c.at = k;
            c.txMode = ESC_GetTxMeasMode(s.records[k], info);
            const bool last = k + 1 == std::min(s.records.size(), s.testerSteps.size());
            const size_t before = s.records.size();
            ApplyRule(rule, c, state, k == 0, last);
            if (c.inserted) {
                state.previous = Keys::Of(s.records[c.at - 1]);
                k = c.at;
                continue;
            }
            state.previous = Keys::Of(s.records[k]);
            if (s.records.size() != before)
                break;  // the closing record ends the walk
            ++k;
        }
        return;
    }

    std::vector<ESCSweepRecord> records;
    std::vector<ESCSegmentTiming> steps;
    records.reserve(s.records.size() + 192);
    steps.reserve(s.testerSteps.size() + 192);
    const size_t count = std::min(s.records.size(), s.testerSteps.size());
    for (size_t k = 0; k < count; ++k) {
        GenerateOpcode(s.records[k]);
        const uint16_t txMode = ESC_GetTxMeasMode(s.records[k], info);
        records.push_back(s.records[k]);
        steps.push_back(s.testerSteps[k]);
        RuleContext c{agent, params, i, info, records, steps};
        c.at = records.size() - 1;
        c.txMode = txMode;
        ApplyRule(rule, c, state, k == 0, k + 1 == count);
        state.previous = Keys::Of(records[c.at]);
    }
    s.records = std::move(records);
    s.testerSteps = std::move(steps);
    if (rule == BuildRule::Xpt && OnListTester(info, agent)) {
        uint16_t index = i;
        agent.SplitFlaggedRecords(params, index);
    }
}

void ConfigureSweep(IRFCalCleanMeasurementManager& tester, CESCParams& params, uint16_t i, ConfigureForm form)
{
    using namespace detail_ESCFreqCompAgentOps;
    sweep& s = params.sweeps.at(i);
    const ESCSweepInfo& info = params.sweepInfos.at(i);
    const bool gated = form == ConfigureForm::RefCal || form == ConfigureForm::MBTxRefCal;
    const bool option = gated ? info.TxRefCalGate == 0 && info.UsePilotOnlyWaveform != 0
                              : info.UsePilotOnlyWaveform != 0;
    const uint32_t type = InfoSweepType(info);
    bool staggerType = type == 10 || type == 11;
    bool nonStaggered = staggerType ? info.TriggerFlag == 1 : true;
    if (form == ConfigureForm::RefCal && s.sweepNumber == 112) {
        nonStaggered = false;
        staggerType = true;
    }
    std::vector<ESCSegmentTiming>& steps = s.testerSteps;
    if (staggerType && !nonStaggered && !steps.empty() && steps.front().triggerWait == 0) {
        const uint32_t wait = params.shortTriggerWait != 0 ? 50u : 500u;
        if (form == ConfigureForm::FirstStepStagger)
            steps.front().triggerWait = wait;
        else
            for (ESCSegmentTiming& step : steps)
                step.triggerWait = wait;
    }

    const size_t n = steps.size();
    size_t j = 0;
    while (j < n && steps[j].execute != 1)
        ++j;
    if (j == n)
        j = 0;  // no step the tester measures: the first one leads
    else if (j + 1 == n)
        Throw("No \"TE Action\" specified for Sweep Index " + std::to_string(i) + ".");

    // Unmeasured steps at the end are not sent; the first always is.
    size_t keep = n;
    while (keep > 1 && steps[keep - 1].execute == 0)
        --keep;
    std::vector<TE_Segment> copy;
    copy.reserve(keep);
    for (size_t k = 0; k < keep; ++k) {
        TE_Segment segment = CESCSweepAgent::ToTesterSegment(steps[k]);
        segment.channel2 = steps[k].value1;  // the step's configuration key
        copy.push_back(segment);
    }
    const int64_t q = j < copy.size() ? StepsFor(info.RetuneWaitTime, copy[j].segmentLengthMs) : 0;
    tester.TE_Config_Cal_Sweep(copy, int32_t(j), int32_t(Count16(q)), true, nonStaggered ? 1 : 0, option ? 1 : 0,
                               false);
}

namespace fetch_detail {

// result[g][s], or the shortage named with the sweep index.
double Sample(const std::vector<std::vector<double>>& results, uint16_t i, size_t g, size_t s)
{
    if (g >= results.size() || s >= results[g].size())
        detail_ESCFreqCompAgentOps::Throw("TE Results of Sweep Index " + std::to_string(i) + " hold no sample " +
                                          std::to_string(s) + " in group " + std::to_string(g) + " (" +
                                          std::to_string(results.size()) + " groups).");
    return results[g][s];
}

} // namespace fetch_detail

void FetchXptResults(IRFCalCleanMeasurementManager& tester, const CESCSweepAgent& agent, CESCParams& params,
                     uint16_t i)
{
    using namespace detail_ESCFreqCompAgentOps;
    using fetch_detail::Sample;
    sweep& s = params.sweeps.at(i);
    const ESCSweepInfo& info = params.sweepInfos.at(i);
    const double firstMs = s.testerSteps.empty() ? 0.0 : s.testerSteps.front().durationMs;
    const uint16_t q = Count16(StepsFor(info.RetuneWaitTime, firstMs) - 1);
    std::vector<std::vector<double>> results(1);
    tester.TE_Get_Cal_Sweep_Results(results, 0, int32_t(q) + 1, 0, 0, true);
    const std::vector<uint32_t>& channels = info.groups.TxFComp.TxChannelList;
    if (results.size() < channels.size())
        Throw("TE Results does not have results for all channels. It has results for only " +
              std::to_string(results.size()) + ".");

    if (OnListTester(info, agent)) {
        size_t g = 0, n = 0;
        for (size_t k = 0; k < s.records.size(); ++k) {
            ESCSweepRecord& record = s.records[k];
            if (k > 0 && record.U32(EscField::Channel(0)) != s.records[k - 1].U32(EscField::Channel(0))) {
                ++g;
                n = 0;
            }
            if ((record.U64(EscRec::kOpcode) & (0x200u | 0x800u)) != 0)
                ESC_SetMeasuredTxPower(record, esc_classic::MeasuredPowerPattern(Sample(results, i, g, n++)));
        }
        return;
    }
    const auto& offsets = info.groups.TxFComp.CompPwrPerState;
    size_t g = 0, n = 0;
    const size_t count = std::min(s.records.size(), s.testerSteps.size());
    for (size_t k = 0; k < count; ++k) {
        ESCSweepRecord& record = s.records[k];
        const ESCSegmentTiming& step = s.testerSteps[k];
        if (step.execute == 1) {
            if (record.U8(EscField::kExpectsTEMeasurement) == 1) {
                double value = esc_classic::MeasuredPowerPattern(Sample(results, i, g, n));
                if (!offsets.empty()) {
                    const uint8_t device = record.U8(EscField::RadioDevice(0));
                    const uint8_t pa = device < 8 ? record.U8(EscField::TxEntry(device) + EscField::Tx::kPaState)
                                                  : uint8_t(255);
                    const auto it = offsets.find({pa, record.U16(EscField::kTxPurpose)});
                    const auto at = std::find(channels.begin(), channels.end(), record.U32(EscField::Channel(0)));
                    if (it != offsets.end() && at != channels.end() &&
                        size_t(at - channels.begin()) < it->second.size())
                        value += it->second[size_t(at - channels.begin())];
                }
                ESC_SetMeasuredTxPower(record, value);
                ++n;
            } else if (record.U8(EscField::kConfigRadio) == 0) {
                ++n;  // a sample the record does not keep
            }
        }
        // A new channel group starts with the next step.
        if (k > 0 && (step.channel != s.testerSteps[k - 1].channel || step.value1 != s.testerSteps[k - 1].value1)) {
            ++g;
            n = 0;
        }
    }
}

std::string FetchRefCalResults(IRFCalCleanMeasurementManager& tester, CESCParams& params, uint16_t i,
                               bool multiBand)
{
    using namespace detail_ESCFreqCompAgentOps;
    using fetch_detail::Sample;
    sweep& s = params.sweeps.at(i);
    const ESCSweepInfo& info = params.sweepInfos.at(i);
    std::vector<ESCSegmentTiming>& steps = s.testerSteps;
    double stepMs = 0.0;
    if (info.RefCalFirstMeasured != 0) {
        for (const ESCSegmentTiming& step : steps)
            if (step.execute == 1) {
                stepMs = step.durationMs;
                break;
            }
    } else if (!steps.empty()) {
        stepMs = steps.front().durationMs;
    }
    std::string note;
    int64_t d = StepsFor(info.RetuneWaitTime, stepMs);
    if (!(stepMs > 0.0)) {
        // Nothing to size the retune by: one sample per channel.
        d = 1;
        note = "Sweep Index " + std::to_string(i) +
               ": no tester-measured step with a duration; one sample per channel is read.";
    }
    const uint16_t samples = std::max<uint16_t>(Count16(d), 1);
    std::vector<std::vector<double>> results(1);
    tester.TE_Get_Cal_Sweep_Results(results, int32_t(samples), true);

    int64_t skip = 0;
    if (multiBand && info.MBTxReuseSetup == 0) {
        const int64_t b = stepMs > 0.0 ? StepsFor(info.SetupWaitTime, stepMs) - 1 : 0;
        skip = std::max<int64_t>(b, 0) - std::max<int64_t>(d - 1, 0);
        skip = std::max<int64_t>(skip, 0);
    }
    const uint16_t type = s.sweepNumber;
    size_t g = 0, n = 0;
    bool started = false;
    int32_t previousChannel = steps.empty() ? 0 : steps.front().channel;
    uint16_t previousBand = s.records.empty() ? 0 : s.records.front().U16(EscField::kBand);
    const size_t count = std::min(s.records.size(), steps.size());
    for (size_t k = 0; k < count; ++k) {
        ESCSweepRecord& record = s.records[k];
        const ESCSegmentTiming& step = steps[k];
        if (step.execute == 1)
            started = true;
        if (started) {
            if (record.U8(EscField::kExpectsTEMeasurement) == 1 && step.execute == 1) {
                const uint16_t band = record.U16(EscField::kBand);
                if (multiBand && band != previousBand)
                    n += size_t(skip);
                previousBand = band;
                ESC_SetMeasuredTxPower(record, 10.0 * Sample(results, i, g, n));
                ++n;
            } else if (record.U8(kStepFlag) == 1 && g == 0) {
                ++n;
            } else if (ESC_IsFreqCompSweepType(type) && record.U8(EscField::kConfigRadio) == 0 &&
                       record.U16(EscField::kMeasActionType) != 4) {
                ++n;
            }
        }
        if (step.channel != previousChannel) {
            ++g;
            n = 0;
        }
        previousChannel = step.channel;
    }
    return note;
}

void SwitchDownlinkOff(IRFLinkManager& link)
{
    bool on = false;
    link.TE_Set_DL_State(on);
}

void AppendRecordAndStep(sweep& out, const ESCSweepRecord& record, const ESCSweepParamGroups& g, uint32_t channel,
                         double ulDbm, uint32_t lengthUs, double dlDbm, int32_t rfMode, uint8_t execute,
                         int32_t carriers)
{
    ESCSegmentTiming step;
    ESC_InitSegmentTiming(step, int32_t(channel), ulDbm, double(lengthUs), dlDbm, rfMode, int32_t(g.Waveform.TxBW),
                          int32_t(g.Waveform.RxBW), execute, 0, -1);
    step.value1 = carriers;
    out.records.push_back(record);
    out.testerSteps.push_back(step);
}

} // namespace esc_fcomp
