#include "sweep/agents/CESCSweepAgentLinearizer.h"

#include "logging/CTimeProfiler.h"
#include "sweep/ESCRecordSetters.h"
#include "sweep/EscMeasActionBuilders.h"
#include "sweep/agents/ESCClassicTxSweep.h"
#include "sweep/agents/ESCTestParser.h"

namespace detail_CESCSweepAgentLinearizer {

constexpr uint32_t kProfile = 4;
constexpr uint32_t kTxMask = 63;
constexpr size_t kLeadInPosition = 10;  // bias and quiescent current of the NB-IoT lead-in record

bool HasHdet(const ESCLinSweepParams& lin, size_t q)
{
    return lin.HdetAvgsList[q] > 0 || lin.LpmHdetAvgsList[q] > 0;
}

void SetUpper(ESCSweepRecord& r, size_t count, int32_t upper, const ESCWaveformParams& w)
{
    r.Set<uint8_t>(EscField::kUpperChannelCount, uint8_t(count));
    r.Set<uint32_t>(EscField::UpperChannel(0), uint32_t(upper));
    r.Set<uint32_t>(EscField::UpperRxBandwidth(0), w.RxBW);
    r.Set<uint32_t>(EscField::UpperTxBandwidth(0), w.TxBW);
}

} // namespace detail_CESCSweepAgentLinearizer

bool CESCSweepAgentLinearizer::PaStateMemory::PaStateChanged(const ESCSweepRecord& record, unsigned d) const
{
    const uint8_t pa = record.U8(EscField::TxEntry(d & 7u) + EscField::Tx::kPaState);
    if (pa == 255)
        return false;
    return (previous != 255 && pa != previous) || (lastValid != 255 && pa != lastValid);
}

std::string CESCSweepAgentLinearizer::GetAgentName()
{
    return "CESCSweepAgentLinearizer";
}

void CESCSweepAgentLinearizer::CreateSweepRecordList(CESCParams& params, sweep& out, ESCSweepInfo& info, uint16_t i,
                                                     ErrorList& errors)
{
    using namespace detail_CESCSweepAgentLinearizer;
    out.agent = shared_from_this();
    const std::shared_ptr<IESCTestParser> parser = esc_classic::ParserFor(params, i, errors);
    if (!parser)
        return;
    ESCSweepParamGroups g;
    parser->ValidateAndParseCommonParams(params.paramBlock, g.Common, i, errors);
    parser->ValidateAndParseDeviceParams(params.paramBlock, g.Devices, i, errors);
    parser->ValidateAndParseWfmParams(params.paramBlock, g.Waveform, i, errors);
    parser->ValidateAndParseLinSweepParams(params.paramBlock, g.LinSweep, i, errors);
    parser->ValidateAndParseComputeParams(params.paramBlock, g.Compute, i, errors);
    if (!errors.empty())
        return;

    const ESCSweepParams& own = params.paramBlock.sweeps[i];
    const uint16_t type = own.sweepType;
    const ESCLinSweepParams& lin = g.LinSweep;
    const bool characterized = type == 0 && !lin.CharMeasRgiList.empty();
    const std::vector<std::vector<uint8_t>>& rgis = characterized ? lin.CharMeasRgiList : lin.RgiList;
    if (!esc_classic::CheckLinearizerLists(lin, rgis, errors))
        return;
    if (g.Common.SegmentLength.empty()) {
        errors.push_back("\"Segment_Length\" for Linearizer sweep is empty which is not allowed.");
        return;
    }
    const bool leadIn = type == 0 && (g.Common.En_NBIoT_Cal != 0 || g.Common.IsIoTFE != 0);
    if (leadIn && (lin.BiasList[0].size() <= kLeadInPosition || lin.IcqList[0].size() <= kLeadInPosition)) {
        errors.push_back("\"Bias List\" and \"PA Quiescent Current List\" of the first PA state for Linearizer sweep "
                         "need at least " +
                         std::to_string(kLeadInPosition + 1) + " entries for the NB-IoT lead-in record; they have " +
                         std::to_string(lin.BiasList[0].size()) + " and " + std::to_string(lin.IcqList[0].size()) +
                         ".");
        return;
    }
    std::vector<int32_t> channels, uppers;
    if (type == 1) {
        if (!esc_classic::ParseChannelTexts(own.classicChecks.APT_Channel_List, channels, errors) ||
            !esc_classic::ParseChannelTexts(own.classicChecks.Upper_Bound_Channel_List, uppers, errors))
            return;
        if (!channels.empty() && uppers.size() < channels.size()) {
            errors.push_back("\"Upper_Bound_Channel_List\" for Linearizer sweep has " + std::to_string(uppers.size()) +
                             " channels for " + std::to_string(channels.size()) + " \"APT_Channel_List\" channels.");
            return;
        }
    }

    RefreshCapabilities();
    esc_classic::FinishGathering(params, out, info, i, g);
    esc_classic::RecordListBuilder b(out, info.groups, type);
    const uint32_t ref = lin.RefChannel;
    const uint32_t sl = g.Common.SegmentLength[0];
    const size_t states = lin.PaStateList.size();

    if (type == 1) {
        const bool aptEmpty = channels.empty();
        if (aptEmpty) {
            channels = {int32_t(lin.RefChannel)};
            uppers = {int32_t(lin.UpperBoundChannel)};
        }
        for (size_t c = 0; c < channels.size(); ++c) {
            const uint32_t ch = uint32_t(channels[c]);
            for (size_t q = 0; q < states; ++q) {
                const bool hdet = HasHdet(lin, q);
                for (size_t s = 0; s < rgis[q].size(); ++s) {
                    const uint32_t len = lin.SegmentLengthList[q][s];
                    b.Begin();
                    b.RadioConfig(0, 0, ch, len);
                    b.TxOverride(lin.PaStateList[q], rgis[q][s], lin.BiasList[q][s], lin.IcqList[q][s], kTxMask,
                                 lin.PurposeList[q]);
                    b.SetExpectsTEMeasurement(hdet ? 0 : 1);
                    SetUpper(b.Record(), uppers.size(), uppers[c], g.Waveform);
                    b.Append(ch, lin.MaxExpectedPowerList[q], len, 1);
                    if (hdet && aptEmpty) {
                        b.Begin();
                        b.RadioConfig(0, 0, ref, len);
                        b.HdetRead(q, kTxMask);
                        b.SetExpectsTEMeasurement(1);
                        SetUpper(b.Record(), uppers.size(), uppers[c], g.Waveform);
                        b.Append(ref, lin.MaxExpectedPowerList[q], len, 1);
                    }
                }
                b.Begin();
                b.RadioConfig(0, 1, ch, sl);
                b.Append(ch, lin.MaxExpectedPowerList[q], sl, 0);
            }
        }
        if (g.Waveform.TxBW != 7) {
            const uint32_t len = lin.SegmentLengthList[0][0];
            b.Begin(5);
            b.RadioConfig(0, 0, ref, len);
            b.ClosingTx();
            b.Append(ref, lin.MaxExpectedPowerList[states - 1], len, 0);
        }
        return;
    }

    ESCRadioSetupContext setup;
    setup.Mode = own.radioSetup;
    setup.Devices = g.Devices;
    const auto radioSetup = [&] {
        ESC_SetRadioSetupActionsForPathPair(setup, g.Devices.MasterDevice, g.Devices.SlaveDevice, b.Record());
    };
    if (leadIn) {
        b.Begin();
        b.RadioConfig(0, 0, ref, sl);
        radioSetup();
        b.TxOverride(lin.PaStateList[0], uint8_t(rgis[0][0] - 10), lin.BiasList[0][kLeadInPosition],
                     lin.IcqList[0][kLeadInPosition], kTxMask, lin.PurposeList[0]);
        b.SetExpectsTEMeasurement(0);
        b.Append(ref, lin.MaxExpectedPowerList[0], sl, 1);
    }
    b.LinearizerSteps(rgis, ref, kTxMask, &setup, ref, false, sl);
    const uint32_t len = lin.SegmentLengthList[0][0];
    b.Begin(5);
    b.RadioConfig(0, 0, ref, len);
    b.ClosingTx();
    b.Append(ref, lin.MaxExpectedPowerList[states - 1], len, 0);
}

void CESCSweepAgentLinearizer::Build_Sweep(CESCParams& params, uint16_t& i)
{
    CTimeProfiler::CTimestamp ts("CESCSweepAgentLinearizer::Build_Sweep", detail_CESCSweepAgentLinearizer::kProfile);
    esc_classic::WalkBuildSweep(*this, params, i, esc_classic::WalkForm::Linearizer);
}

void CESCSweepAgentLinearizer::TE_Configure_Sweep(CESCParams& params, uint16_t i)
{
    constexpr const char* kWhere = "CESCSweepAgentLinearizer::TE_Configure_Sweep";
    CTimeProfiler::CTimestamp ts(kWhere, detail_CESCSweepAgentLinearizer::kProfile);
    esc_classic::ConfigureTester(RequireMeasurementManager(kWhere), params, i);
}

void CESCSweepAgentLinearizer::TE_Execute_Sweep(CESCParams&, uint16_t)
{
    constexpr const char* kWhere = "CESCSweepAgentLinearizer::TE_Execute_Sweep";
    CTimeProfiler::CTimestamp ts(kWhere, detail_CESCSweepAgentLinearizer::kProfile);
    esc_classic::StartTester(RequireMeasurementManager(kWhere));
}

void CESCSweepAgentLinearizer::TE_Fetch_Sweep_Results(CESCParams& params, uint16_t i)
{
    constexpr const char* kWhere = "CESCSweepAgentLinearizer::TE_Fetch_Sweep_Results";
    CTimeProfiler::CTimestamp ts(kWhere, detail_CESCSweepAgentLinearizer::kProfile);
    esc_classic::FetchTesterResults(RequireMeasurementManager(kWhere), params, i);
}
