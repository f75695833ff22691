#include "sweep/agents/ESCClassicTxSweep.h"

#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <sstream>

#include "base/CApplicationException.h"
#include "cleancal/IRFCalCleanMeasurementManager.h"
#include "logging/CTimeProfiler.h"
#include "logging/streams/CUIManagerV1_0.h"
#include "phonelib/ftm/DlixFtmApi.h"
#include "sweep/EscDataExchangeCopy.h"
#include "sweep/EscMeasActionBuilders.h"
#include "sweep/ESCRecordSetters.h"
#include "sweep/agents/CESCSweepAgent.h"
#include "sweep/agents/ESCTestParser.h"
#include "sweep/agents/EscTesterReadings.h"
#include "sweep/agents/EscWaitRecords.h"

namespace esc_classic {
namespace detail_ESCClassicTxSweep {

[[noreturn]] void Throw(const std::string& text)
{
    throw CApplicationException("GENERAL_EXCEPTION", text, "", -1, "");
}

void Debug(const std::string& text)
{
    if (IUIManager* ui = GetUIManager())
        ui->WriteDebug(text, true);
}

void GenerateOpcode(ESCSweepRecord& record)
{
    CTimeProfiler::CTimestamp point("DLIX_FTM_GENERATE_ESC_OPCODE", 1);
    DLIX_FTM_GENERATE_ESC_OPCODE(nullptr, &record);
}

uint8_t PaStateOf(const ESCSweepRecord& r, unsigned device)
{
    return r.U8(EscField::TxEntry(device & 7u) + EscField::Tx::kPaState);
}

// What the walk remembers from record to record, across splits.
struct WalkState {
    uint8_t device = 255;
    uint8_t pa = 255;
    uint8_t lastValidPa = 255;
    int32_t channel = 0;
    int32_t tech = -1;
    int32_t band = -1;
    double power = 40.0;
    bool testerSeen = false;
};

bool PaChanged(const WalkState& st, uint8_t pa)
{
    if (pa == 255)
        return false;
    return (st.pa != 255 && pa != st.pa) || (st.lastValidPa != 255 && pa != st.lastValidPa);
}

// Walks sweep s; true when it was split (the walk goes on in s + 1).
bool WalkOne(CESCSweepAgent& agent, CESCParams& params, uint16_t s, WalkForm form, WalkState& st)
{
    const TE_Capabilities& caps = agent.TesterCapabilities();
    const uint32_t maxSegments = TE_MaxSweepSegments(caps);
    const unsigned d = params.txDevice & 7u;
    sweep& sw = params.sweeps.at(s);
    ESCSweepInfo& info = params.sweepInfos.at(s);
    const ESCSweepParamGroups& g = info.groups;
    const bool splitArmed = sw.records.size() > maxSegments;
    std::vector<int32_t> aptChannels;
    if (form == WalkForm::Linearizer) {
        std::vector<std::string> ignored;
        ParseChannelTexts(info.groups.AptChannelList, aptChannels, ignored);
    }

    size_t firstIndex = 0;
    for (size_t k = 0; k < sw.records.size() && k < sw.testerSteps.size(); ++k) {
        ESCSweepRecord& rec = sw.records[k];
        GenerateOpcode(rec);
        const bool first = k == firstIndex;
        const uint16_t txMode = ESC_GetTxMeasMode(rec, info);
        const uint8_t device = rec.U8(EscField::RadioDevice(0));
        const uint8_t pa = PaStateOf(rec, d);
        const ESCSegmentTiming& step = sw.testerSteps[k];
        const int32_t channel = step.channel;
        const double power = step.expectedUplinkDbm;
        const int32_t tech = rec.U8(EscField::kTech);
        const int32_t band = rec.U16(EscField::kBand);
        const bool last = k + 1 == sw.records.size();

        size_t at = k;
        bool inserted = false;
        bool repeated = false;
        const uint16_t sweepType = rec.U16(EscField::kSweepType);
        // Inserting moves the record: it stands right after the last
        // inserted one (a second transition goes between the first and it).
        const auto transition = [&](uint8_t kind, uint32_t durationUs) {
            size_t rp = inserted ? at + 1 : k, sp = rp;
            Generate_ESC_Opcodes(sw.records, rp, sw.testerSteps, sp, 1, 0, kind, 0, txMode, durationUs, first);
            at = rp;
            inserted = true;
        };
        const auto repeatOrSplit = [&](bool powerRule) -> int {
            const bool fires =
                st.testerSeen && ((powerRule && power != st.power) || (splitArmed && PaChanged(st, pa)));
            if (!fires)
                return 0;
            auto rp = sw.records.begin() + std::ptrdiff_t(k);
            auto sp = sw.testerSteps.begin() + std::ptrdiff_t(k);
            if (TE_KeepsLongSweeps(caps)) {
                agent.InsertIdleRecord(sw.records, rp, sw.testerSteps, sp);
                at = size_t(rp - sw.records.begin());
                repeated = true;
                return 1;
            }
            auto sweepPos = params.sweeps.begin() + s;
            auto infoPos = params.sweepInfos.begin() + s;
            agent.SplitSweep(sw.records, rp, sw.testerSteps, sp, sweepPos, infoPos, params);
            return 2;
        };
        const auto closeAtLast = [&]() -> bool {
            if (!last)
                return false;
            auto rp = sw.records.end();
            auto sp = sw.testerSteps.end();
            agent.InsertTxSetupRecord(sw.records, rp, sw.testerSteps, sp, params.sweepInfos.begin() + s);
            return true;
        };

        bool sameDevice = true;
        if (form == WalkForm::Linearizer) {
            if (!first && channel != st.channel)
                transition(4, g.Common.TuningSegmentLength);
            sameDevice = device == st.device;
            if (!sameDevice) {
                const bool fresh = first || st.device == 255;
                if (sweepType == 1) {
                    ESCSweepRecord& cur = sw.records[inserted ? at + 1 : k];
                    for (size_t c = 0; c < aptChannels.size() && c < EscField::kMaxChannels; ++c) {
                        cur.Set<uint32_t>(EscField::Channel(unsigned(c)), uint32_t(aptChannels[c]));
                        cur.Set<uint32_t>(EscField::TxBandwidth(unsigned(c)), g.Waveform.TxBW);
                        cur.Set<uint32_t>(EscField::RxBandwidth(unsigned(c)), g.Waveform.RxBW);
                    }
                    cur.Set<uint8_t>(EscField::kChannelCount, 1);
                    transition(4, first ? g.Common.ConfigSegmentLength : g.Common.TuningSegmentLength);
                } else {
                    transition(3, fresh ? g.Common.ConfigSegmentLength : g.Common.TuningSegmentLength);
                }
            }
        } else if (form == WalkForm::Xpt1) {
            sameDevice = device == st.device && tech == st.tech && band == st.band;
            if (!sameDevice) {
                const bool retune =
                    !first && ((st.device != 255 && device != st.device) || (st.band != -1 && band != st.band));
                transition(3, retune ? g.Common.TuningSegmentLength : g.Common.ConfigSegmentLength);
            }
        }
        if (sameDevice && !inserted) {
            const int outcome = repeatOrSplit(form != WalkForm::Linearizer);
            if (outcome == 2)
                return true;
            if (outcome == 0 && closeAtLast())
                return false;
        }

        // Remember the record the position stands on (an inserted one, or
        // the record itself).
        const ESCSweepRecord& seen = sw.records[at];
        const ESCSegmentTiming& seenStep = sw.testerSteps[at];
        st.device = seen.U8(EscField::RadioDevice(0));
        st.tech = seen.U8(EscField::kTech);
        st.band = seen.U16(EscField::kBand);
        const uint8_t seenPa = PaStateOf(seen, d);
        st.pa = seenPa;
        if (seenPa != 255)
            st.lastValidPa = seenPa;
        if (repeated) {
            // The change is served by the repeat: the record's own PA state
            // counts as seen, so the record is not repeated again.
            st.pa = pa;
            st.lastValidPa = pa;
        }
        st.channel = seenStep.channel;
        st.power = seenStep.expectedUplinkDbm;
        if (seenStep.execute != 0)
            st.testerSeen = true;
        if (at != k) {
            if (first)
                firstIndex = at + 1;
            k = at;  // the loop comes back to the record itself next
        }
    }
    return false;
}

} // namespace detail_ESCClassicTxSweep

RecordListBuilder::RecordListBuilder(sweep& out, const ESCSweepParamGroups& groups, uint16_t sweepType)
    : m_out(out), m_groups(groups), m_sweepType(sweepType)
{
}

ESCSweepRecord& RecordListBuilder::Begin(int32_t subMode)
{
    ESC_ResetSweepRecord(&m_record);
    m_record.Set<uint16_t>(EscField::kSweepType, m_sweepType);
    m_record.Set<uint16_t>(EscField::kSubMode, uint16_t(subMode));
    return m_record;
}

uint8_t RecordListBuilder::MasterMask() const
{
    const unsigned device = m_groups.Devices.MasterDevice;
    return device < 8 ? uint8_t(1u << device) : 0;
}

void RecordListBuilder::RadioConfig(uint32_t configRadio, uint32_t noOp, uint32_t channel, uint32_t lengthUs,
                                    int32_t waveformType)
{
    const ESCWaveformParams& w = m_groups.Waveform;
    const ESCCommonParams& c = m_groups.Common;
    ESC_SetSweepRecordRadioConfig(m_record, configRadio, noOp, uint32_t(c.Technology), c.Band,
                                  m_groups.Devices.MasterDevice, m_groups.Devices.SlaveDevice, 0, 0,
                                  waveformType < 0 ? w.WaveformType : uint8_t(waveformType), w.TxBW, w.RxBW, w.NumRBs,
                                  w.StartRB, w.EulWaveformType, 1, channel, uint16_t(lengthUs), 0, 0);
}

void RecordListBuilder::TxOverride(uint8_t paState, uint8_t rgi, uint32_t bias, uint32_t icq, uint32_t paramMask,
                                   uint16_t purpose, uint8_t xptMode, uint32_t iqGain, uint32_t envScale,
                                   uint8_t iqGainAction, uint8_t envScaleAction)
{
    ESC_SetSweepRecordTxConfig(m_record, paState, rgi, bias, uint16_t(iqGain), uint16_t(envScale), icq, xptMode, 0, 0.0,
                               0, 0, 0, MasterMask(), purpose, 0, paramMask, 1, 1, 0, 3, 0, iqGainAction,
                               envScaleAction, 0, 0);
}

void RecordListBuilder::HdetRead(size_t q, uint32_t paramMask)
{
    const ESCLinSweepParams& lin = m_groups.LinSweep;
    ESC_SetSweepRecordTxConfig(m_record, 255, 0, 0, 0, 0, 0, 0, 0, 0.0, 0, lin.HdetAvgsList.at(q),
                               lin.LpmHdetAvgsList.at(q), MasterMask(), lin.PurposeList.at(q), 0, paramMask, 1, 1, 0,
                               3, 0, 2, 2, 0, 0);
}

void RecordListBuilder::TxPower(uint8_t paState, uint32_t icq, uint8_t xptMode, double powerDbm, uint32_t powerOption,
                                uint8_t configOption, uint16_t purpose)
{
    ESC_SetSweepRecordTxConfig(m_record, paState, 0, 0, 0, 0, icq, xptMode, 0, powerDbm, powerOption, 0, 0,
                               MasterMask(), purpose, 0, 0, 1, 2, configOption, 3, 0, 2, 2, 0, 0);
}

void RecordListBuilder::ClosingTx()
{
    ESC_SetSweepRecordTxConfig(m_record, 255, 0, 0, 0, 0, 0, 0, 0, 0.0, 0, 0, 0, MasterMask(), 0, 1, 0, 0, 0, 0, 3,
                               0, 2, 2, 0, 0);
}

void RecordListBuilder::SetExpectsTEMeasurement(uint8_t value)
{
    m_record.Set<uint8_t>(EscField::kExpectsTEMeasurement, value);
}

void RecordListBuilder::Append(uint32_t channel, double powerDbm, uint32_t lengthUs, uint8_t action)
{
    ESCSegmentTiming step;
    ESC_InitSegmentTiming(step, int32_t(channel), powerDbm, double(lengthUs), -115.0, m_groups.Common.RfMode,
                          int32_t(m_groups.Waveform.TxBW), int32_t(m_groups.Waveform.RxBW), action, 0, -1);
    m_out.records.push_back(m_record);
    m_out.testerSteps.push_back(step);
}

void RecordListBuilder::LinearizerSteps(const std::vector<std::vector<uint8_t>>& rgis, uint32_t channel,
                                        uint32_t paramMask, const ESCRadioSetupContext* setup, uint32_t waitChannel,
                                        bool waitAtFirstPower, uint32_t waitUs)
{
    const ESCLinSweepParams& lin = m_groups.LinSweep;
    for (size_t q = 0; q < lin.PaStateList.size(); ++q) {
        const bool hdet = lin.HdetAvgsList[q] > 0 || lin.LpmHdetAvgsList[q] > 0;
        const double power = lin.MaxExpectedPowerList[q];
        for (size_t s = 0; s < rgis[q].size(); ++s) {
            const uint32_t len = lin.SegmentLengthList[q][s];
            Begin();
            RadioConfig(0, 0, channel, len);
            if (setup != nullptr)
                ESC_SetRadioSetupActionsForPathPair(*setup, m_groups.Devices.MasterDevice,
                                                    m_groups.Devices.SlaveDevice, m_record);
            TxOverride(lin.PaStateList[q], rgis[q][s], lin.BiasList[q][s], lin.IcqList[q][s], paramMask,
                       lin.PurposeList[q]);
            SetExpectsTEMeasurement(hdet ? 0 : 1);
            Append(channel, power, len, 1);
            if (hdet) {
                Begin();
                RadioConfig(0, 0, channel, len);
                HdetRead(q, paramMask);
                SetExpectsTEMeasurement(1);
                Append(channel, power, len, 1);
            }
        }
        Begin();
        RadioConfig(0, 1, waitChannel, waitUs);
        Append(waitChannel, waitAtFirstPower ? lin.MaxExpectedPowerList[0] : power, waitUs, 0);
    }
}

void RecordListBuilder::LeadIns(uint32_t channel, double powerDbm, uint32_t lengthUs)
{
    Begin(-1);
    RadioConfig(0, 0, channel, lengthUs);
    m_record.Set<uint16_t>(EscField::kAuxActionType, 0);
    m_record.Set<uint8_t>(EscField::kAuxActionDevice, m_groups.Devices.MasterDevice);
    SetExpectsTEMeasurement(0);
    Append(channel, powerDbm, lengthUs, 0);
    Begin(0);
    RadioConfig(0, 1, channel, lengthUs);
    SetExpectsTEMeasurement(0);
    Append(channel, powerDbm, lengthUs, 0);
}

void RecordListBuilder::WaveformChange(uint32_t channel, double powerDbm, uint32_t lengthUs, uint8_t waveformType,
                                       uint32_t changeUs)
{
    Begin();
    RadioConfig(1, 0, channel, lengthUs, waveformType);
    Append(channel, powerDbm, lengthUs, 0);
    const uint32_t n = Pieces(changeUs == 0 ? lengthUs : changeUs, lengthUs);
    Waits(n > 0 ? n - 1 : 0, channel, powerDbm, lengthUs, waveformType);
}

void RecordListBuilder::Waits(uint32_t count, uint32_t channel, double powerDbm, uint32_t lengthUs,
                              int32_t waveformType)
{
    for (uint32_t k = 0; k < count; ++k) {
        Begin();
        RadioConfig(0, 1, channel, lengthUs, waveformType);
        Append(channel, powerDbm, lengthUs, 0);
    }
}

void RecordListBuilder::DataExchange(CalSeqDataExchangeSetup& setup, uint32_t channel, double powerDbm,
                                     uint32_t lengthUs, int32_t subMode)
{
    Begin(subMode);
    RadioConfig(0, 0, channel, lengthUs);
    ESC_CopyParamsToSweepRecord(m_record, setup);
    SetExpectsTEMeasurement(0);
    Append(channel, powerDbm, lengthUs, 0);
}

uint32_t Pieces(uint32_t totalUs, uint32_t lengthUs)
{
    return lengthUs == 0 ? 0 : uint32_t((uint64_t(totalUs) + lengthUs - 1) / lengthUs);
}

void WalkBuildSweep(CESCSweepAgent& agent, CESCParams& params, uint16_t& i, WalkForm form)
{
    using namespace detail_ESCClassicTxSweep;
    if (size_t(i) >= params.sweeps.size() || size_t(i) >= params.sweepInfos.size())
        Throw("Invalid Sweep Index " + std::to_string(i) + ". " + agent.GetAgentName() + "::Build_Sweep");
    WalkState state;
    uint16_t s = i;
    while (WalkOne(agent, params, s, form, state)) {
        ++s;
        state.testerSeen = false;
    }
    i = s;
}

uint16_t TesterStepCount(uint32_t tuningUs, double durationMs, const char* where)
{
    const double us = durationMs * 1000.0;
    if (!(us > 0.0)) {
        detail_ESCClassicTxSweep::Debug(std::string("Segment duration 0: the tester takes the sweep in one part. ") +
                                        where);
        return 0;
    }
    return uint16_t(uint64_t(std::ceil(double(tuningUs) / us)));
}

void ConfigureTester(IRFCalCleanMeasurementManager& tester, CESCParams& params, uint16_t i)
{
    using namespace detail_ESCClassicTxSweep;
    const sweep& s = params.sweeps.at(i);
    const ESCSweepInfo& info = params.sweepInfos.at(i);
    const std::vector<ESCSegmentTiming>& steps = s.testerSteps;
    size_t j = steps.size();
    size_t last = 0;
    for (size_t k = 0; k < steps.size(); ++k) {
        if (steps[k].execute == 1) {
            if (j == steps.size())
                j = k;
            last = k;
        }
    }
    if (j == steps.size()) {
        std::ostringstream text;
        text << "No \"TE Action\" specified for Sweep Index " << i << ".";
        Throw(text.str());
    }
    std::vector<TE_Segment> list;
    for (size_t k = 0; k <= last; ++k)
        list.push_back(CESCSweepAgent::ToTesterSegment(steps[k]));
    const uint16_t n = TesterStepCount(info.groups.Common.TuningSegmentLength, steps[j].durationMs, "TE_Configure_Sweep");
    tester.TE_Config_Cal_Sweep(list, int32_t(j), n, 0, 0, false, 0, 0);
}

void StartTester(IRFCalCleanMeasurementManager& tester)
{
    tester.TE_Start_Cal_Sweep(false);
}

double MeasuredPowerPattern(double dbm)
{
    const double tenths = std::trunc(dbm * 10.0);
    if (!std::isfinite(tenths))
        return 0.0;
    return double(uint16_t(uint64_t(int64_t(tenths)) & 0xFFFFu));
}

void FetchTesterResults(IRFCalCleanMeasurementManager& tester, CESCParams& params, uint16_t i)
{
    using namespace detail_ESCClassicTxSweep;
    sweep& s = params.sweeps.at(i);
    const ESCSweepInfo& info = params.sweepInfos.at(i);
    const ESCLinSweepParams& lin = info.groups.LinSweep;
    const bool parted = !s.records.empty() && s.records.front().U16(EscField::kSweepType) == 1;
    int32_t parts = 0;
    if (parted && !s.testerSteps.empty()) {
        parts = TesterStepCount(info.groups.Common.TuningSegmentLength, s.testerSteps.front().durationMs,
                                "TE_Fetch_Sweep_Results");
        if (parts == 0 && s.testerSteps.front().durationMs > 0.0)
            parts = 1;
    }
    std::vector<std::vector<double>> results;
    tester.TE_Get_Cal_Sweep_Results(results, 0, parts, 0, 0, false);

    // A list-mode tester answers the steps it measures only: then the steps
    // it does not measure take no position in the results.
    TE_Capabilities caps;
    tester.Get_TE_Capabilities(caps);
    const bool measuredOnly = esc_readings::MeasuredStepsOnly(caps);
    size_t part = 0, index = 0;
    bool started = false;
    const auto partSize = [&](size_t p) { return p < results.size() ? results[p].size() : size_t(0); };
    for (size_t k = 0; k < s.records.size() && k < s.testerSteps.size(); ++k) {
        ESCSweepRecord& rec = s.records[k];
        const ESCSegmentTiming& step = s.testerSteps[k];
        if (!started && step.execute == 1)
            started = true;
        const bool measured = rec.U8(EscField::kExpectsTEMeasurement) == 1 && step.execute == 1;
        if (measured && index >= partSize(part)) {
            std::ostringstream text;
            text << "Number of Measurements returned by box is less than number of expected measurements for Sweep "
                 << i << ". They are " << partSize(part) << " and " << index + 1 << ".";
            if (!parted || part + 1 >= results.size())
                Throw(text.str());
            Debug(text.str());
            ++part;
            index = 0;
            if (index >= partSize(part))
                Throw(text.str());
        } else if (partSize(0) == 0) {
            std::ostringstream text;
            text << "No measurements returned in sweep " << i << ". ";
            Throw(text.str());
        }
        if (measured) {
            double value = MeasuredPowerPattern(results[part][index]);
            if (!lin.TxLinCompPowerList.empty()) {
                const unsigned dev = rec.U8(EscField::RadioDevice(0)) & 7u;
                uint8_t pa = PaStateOf(rec, dev);
                const uint16_t flags = rec.U16(EscField::TxMeasEntry(dev) + EscField::TxMeas::kFlags);
                if ((flags & 0x03) != 0 && k > 0)
                    pa = PaStateOf(s.records[k - 1], dev);
                for (size_t q = 0; q < lin.PaStateList.size(); ++q) {
                    if (lin.PaStateList[q] == pa) {
                        if (q < lin.TxLinCompPowerList.size())
                            value += lin.TxLinCompPowerList[q];
                        break;
                    }
                }
            }
            ESC_SetMeasuredTxPower(rec, value);
        }
        if (started && (!measuredOnly || step.execute == 1))
            ++index;
    }
}

bool ParseChannelTexts(const std::string& text, std::vector<int32_t>& out, std::vector<std::string>& errors)
{
    out.clear();
    if (text.empty())
        return true;
    size_t from = 0;
    for (;;) {
        const size_t comma = text.find(',', from);
        const std::string token = text.substr(from, comma == std::string::npos ? std::string::npos : comma - from);
        errno = 0;
        char* end = nullptr;
        const long value = std::strtol(token.c_str(), &end, 10);
        if (end == token.c_str()) {
            errors.push_back("invalid stoi argument: \"" + token + "\"");
            return false;
        }
        if (errno == ERANGE || value < INT32_MIN || value > INT32_MAX) {
            errors.push_back("stoi argument out of range: \"" + token + "\"");
            return false;
        }
        out.push_back(int32_t(value));
        if (comma == std::string::npos)
            break;
        from = comma + 1;
    }
    return true;
}

} // namespace esc_classic

namespace esc_classic {

std::shared_ptr<IESCTestParser> ParserFor(const CESCParams& params, uint16_t i, std::vector<std::string>& errors)
{
    if (size_t(i) >= params.paramBlock.sweeps.size()) {
        errors.push_back("Invalid Sweep Index " + std::to_string(i) + ": the parameter block holds " +
                         std::to_string(params.paramBlock.sweeps.size()) + " sweeps. ");
        return nullptr;
    }
    std::shared_ptr<IESCTestParser> parser = GetESCTestParser();
    if (!parser)
        errors.push_back("The ESC test's parameter parsing is not available. ");
    return parser;
}

void FinishGathering(const CESCParams& params, sweep& out, ESCSweepInfo& info, uint16_t i,
                     const ESCSweepParamGroups& groups)
{
    const ESCSweepParams& own = params.paramBlock.sweeps.at(i);
    info.groups = groups;
    info.groups.AptChannelList = own.classicChecks.APT_Channel_List;
    out.sweepNumber = own.sweepType;
    out.records.clear();
    out.testerSteps.clear();
}

bool CheckLinearizerLists(const ESCLinSweepParams& lin, const std::vector<std::vector<uint8_t>>& rgis,
                          std::vector<std::string>& errors)
{
    const size_t before = errors.size();
    const size_t n = lin.PaStateList.size();
    if (n == 0)
        errors.push_back("\"PA State List\" for Linearizer sweep is empty which is not allowed.");
    const auto perState = [&](const char* name, size_t have) {
        if (have < n)
            errors.push_back(std::string("\"") + name + "\" for Linearizer sweep has " + std::to_string(have) +
                             " entries for " + std::to_string(n) + " PA states.");
    };
    perState("HDET Avgs List", lin.HdetAvgsList.size());
    perState("LPM HDET Avgs List", lin.LpmHdetAvgsList.size());
    perState("Max Expected Power List", lin.MaxExpectedPowerList.size());
    perState("Purpose List", lin.PurposeList.size());
    perState("RGI List", rgis.size());
    perState("Bias List", lin.BiasList.size());
    perState("PA Quiescent Current List", lin.IcqList.size());
    perState("Segment Length List", lin.SegmentLengthList.size());
    if (errors.size() != before)
        return false;
    for (size_t q = 0; q < n; ++q) {
        const size_t count = rgis[q].size();
        if (count == 0)
            errors.push_back("\"RGI List\" of PA state " + std::to_string(lin.PaStateList[q]) +
                             " for Linearizer sweep is empty which is not allowed.");
        const auto perRgi = [&](const char* name, size_t have) {
            if (have < count)
                errors.push_back(std::string("\"") + name + "\" of PA state " + std::to_string(lin.PaStateList[q]) +
                                 " for Linearizer sweep has " + std::to_string(have) + " entries for " +
                                 std::to_string(count) + " RGIs.");
        };
        perRgi("Bias List", lin.BiasList[q].size());
        perRgi("PA Quiescent Current List", lin.IcqList[q].size());
        perRgi("Segment Length List", lin.SegmentLengthList[q].size());
    }
    return errors.size() == before;
}

} // namespace esc_classic
