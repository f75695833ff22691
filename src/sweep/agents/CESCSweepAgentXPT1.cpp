#include "sweep/agents/CESCSweepAgentXPT1.h"

#include <algorithm>

#include "logging/CTimeProfiler.h"
#include "sweep/ESCRecordSetters.h"
#include "sweep/EscMeasActionBuilders.h"
#include "sweep/agents/ESCClassicTxSweep.h"
#include "sweep/agents/ESCTestParser.h"

namespace detail_CESCSweepAgentXPT1 {

constexpr uint32_t kProfile = 4;
constexpr uint32_t kTxMask = 127;
constexpr uint16_t kSweepType = 2;

// One setting of the capture and RGI-delta runs.
struct Setting {
    uint8_t paState;
    const std::vector<uint8_t>* rgis;
    const std::vector<uint32_t>* biases;
    const std::vector<uint8_t>* deltaRgis;
};

} // namespace detail_CESCSweepAgentXPT1

std::string CESCSweepAgentXPT1::GetAgentName()
{
    return "CESCSweepAgentXPT1";
}

void CESCSweepAgentXPT1::CreateSweepRecordList(CESCParams& params, sweep& out, ESCSweepInfo& info, uint16_t i,
                                               ErrorList& errors)
{
    using namespace detail_CESCSweepAgentXPT1;
    out.agent = shared_from_this();
    const std::shared_ptr<IESCTestParser> parser = esc_classic::ParserFor(params, i, errors);
    if (!parser)
        return;
    ESCSweepParamGroups g;
    ESCPaParamsRecord pa;
    parser->ValidateAndParseCommonParams(params.paramBlock, g.Common, i, errors);
    parser->ValidateAndParseDeviceParams(params.paramBlock, g.Devices, i, errors);
    parser->OverrideXptParamsFromCharData(params.paramBlock, i);
    parser->GetPaParamsForRfMode(g.Common.RfMode, g.Devices.MasterDevice, pa, errors);
    parser->RefreshSweepXptSettings(params.paramBlock, i, errors);
    parser->ValidateAndParseWfmParams(params.paramBlock, g.Waveform, i, errors);
    parser->ValidateAndParseLinSweepParams(params.paramBlock, g.LinSweep, i, errors);
    parser->ValidateAndParseXPTSwp1Params(params.paramBlock, g.XptSwp1, i, errors);
    parser->ValidateAndParseComputeParams(params.paramBlock, g.Compute, i, errors);
    if (!errors.empty())
        return;

    const ESCLinSweepParams& lin = g.LinSweep;
    const ESCXptSwp1Params& x = g.XptSwp1;
    const bool dual = params.paramBlock.xptDualMode != 0;
    std::vector<Setting> settings;
    if (dual) {
        settings.push_back({x.PaStateEpt, &x.RgiListEpt, &x.BiasListEpt, &x.RgiDeltaRgiListEpt});
        settings.push_back({x.PaStateEt, &x.RgiListEt, &x.BiasListEt, &x.RgiDeltaRgiListEt});
    } else {
        settings.push_back({x.PaState, &x.RgiList, &x.BiasList, &x.RgiDeltaRgiList});
    }
    if (!esc_classic::CheckLinearizerLists(lin, lin.RgiList, errors))
        return;
    if (g.Common.SegmentLength.empty())
        errors.push_back("\"Segment_Length\" for XPT sweep 1 is empty which is not allowed.");
    if (x.RefChannelList.empty())
        errors.push_back("\"Ref Channel List\" for XPT sweep 1 is empty which is not allowed.");
    for (const Setting& st : settings) {
        if (st.biases->size() < st.rgis->size() || st.biases->empty())
            errors.push_back("The bias list of PA state " + std::to_string(st.paState) + " for XPT sweep 1 has " +
                             std::to_string(st.biases->size()) + " entries for " + std::to_string(st.rgis->size()) +
                             " RGIs.");
    }
    if (settings.front().deltaRgis->empty())
        errors.push_back("The RGI delta list of PA state " + std::to_string(settings.front().paState) +
                         " for XPT sweep 1 is empty which is not allowed.");
    if (!errors.empty())
        return;

    RefreshCapabilities();
    esc_classic::FinishGathering(params, out, info, i, g);
    esc_classic::RecordListBuilder b(out, info.groups, kSweepType);
    const int32_t tech = g.Common.Technology;
    const uint32_t rc = lin.RefChannel;
    const uint32_t xc = x.RefChannelList[0];
    const uint32_t sl = g.Common.SegmentLength[0];
    const uint32_t l0 = lin.SegmentLengthList[0][0];
    const double xe = x.ExpectedPower;
    const ESCDeviceParams& dev = g.Devices;

    if (tech == 10)
        b.LeadIns(rc, lin.MaxExpectedPowerList[0], sl);

    ESCRadioSetupContext setup;
    setup.Mode = params.paramBlock.sweeps[i].radioSetup;
    setup.Devices = dev;
    b.LinearizerSteps(lin.RgiList, rc, kTxMask, &setup, rc, true, sl);

    // XPT set-up.
    ESCXptConfigSpec spec;
    spec.mask = 1;
    spec.values[0] = dev.MasterDevice;
    spec.values[1] = dev.FeedbackDevice;
    spec.values[2] = 1;
    spec.values[3] = 0;
    spec.values[4] = x.NumIqSamples;
    b.Begin();
    b.RadioConfig(0, 0, xc, l0);
    ESC_SetSweepRecordXptConfig(b.Record(), spec, uint16_t(l0));
    b.SetExpectsTEMeasurement(0);
    b.Append(xc, xe, l0, 0);

    // The starting tables.
    CalSeqDataExchangeSetup table;
    CalSeqDataExchangeSetup_Init(table);
    table.Device = dev.MasterDevice;
    table.Tech = tech;
    table.Channel = xc;
    table.TableBlock.Enable = 1;
    table.TableBlock.Kind = 0;
    table.TableBlock.Count1 = 64;
    for (uint32_t k = 0; k < 64; ++k)
        table.TableBlock.List1.push_back(uint16_t(std::min<uint32_t>(1024u * (k + 1), 65535u)));
    table.TableBlock.Count2 = 64;
    table.TableBlock.List2.assign(64, 0);
    table.TableBlock.Count3 = 0;
    b.DataExchange(table, xc, xe, l0);
    table.Tech = tech;
    table.TableBlock.Kind = 1;
    table.TableBlock.Count3 = 128;
    table.TableBlock.List3.assign(pa.Table.begin(), pa.Table.end());
    b.DataExchange(table, xc, xe, l0);

    // XPT start.
    const Setting& firstSetting = settings.front();
    b.Begin(-1);
    b.RadioConfig(0, 0, xc, l0);
    b.TxOverride(firstSetting.paState, 0, firstSetting.biases->front(), x.IcqDefault, kTxMask, 0, 1, x.IqGain,
                 x.EnvScale, 1, 1);
    b.Append(xc, xe, l0, 0);
    pa.Icq = {uint16_t(x.IcqDefault), uint16_t(x.IcqEpt), uint16_t(x.IcqEt)};
    if (tech == 11)
        b.WaveformChange(xc, xe, l0, 5, g.Common.WaveformChangeSegmentLength);

    // Capture run.
    const uint8_t selector = params.paramBlock.xptPaStateSelector;
    const uint32_t waits = esc_classic::Pieces(x.CaptureSegmentLength, l0);
    for (size_t si = 0; si < settings.size(); ++si) {
        const Setting& st = settings[si];
        uint32_t icq = x.IcqEt;
        if (selector != 0)
            icq = (!dual || st.paState == x.PaStateEpt) ? x.IcqEpt : x.IcqEt;
        for (size_t r = 0; r < st.rgis->size(); ++r) {
            b.Begin(1);
            b.RadioConfig(0, 0, xc, l0);
            b.TxOverride(st.paState, (*st.rgis)[r], (*st.biases)[r], icq, kTxMask, 0, 1, x.IqGain, x.EnvScale, 1, 1);
            b.SetExpectsTEMeasurement(1);
            b.Append(xc, xe, l0, 1);

            ESCXptConfigSpec capture;
            capture.mask = 2;
            capture.values[0] = dev.MasterDevice;
            capture.values[1] = dev.FeedbackDevice;
            capture.values[2] = 1;
            capture.values[3] = 0;
            capture.values[4] = x.NumIqSamples;
            capture.values[5] = (si == 0 && r == 0) ? 1 : 0;
            capture.values[6] = (si + 1 == settings.size() && r + 1 == st.rgis->size()) ? 1 : 0;
            capture.values[7] = 1;
            b.Begin(-1);
            b.RadioConfig(0, 0, xc, l0);
            b.SetExpectsTEMeasurement(0);
            ESC_SetSweepRecordXptConfig(b.Record(), capture, uint16_t(l0));
            b.Append(xc, xe, l0, 0);
            b.Waits(waits > 0 ? waits - 1 : 0, xc, 28.0, l0);
        }
    }

    // RGI-delta run.
    b.Begin(-1);
    b.RadioConfig(0, 0, xc, l0);
    b.TxOverride(firstSetting.paState, firstSetting.deltaRgis->front(), x.RgiDeltaBias, x.RgiDeltaIcq, kTxMask, 0, 0,
                 x.RgiDeltaIqGain, x.EnvScale, 1, 2);
    b.Append(xc, xe, l0, 0);
    if (tech == 11)
        b.WaveformChange(xc, xe, l0, 5, g.Common.WaveformChangeSegmentLength);
    for (const Setting& st : settings) {
        for (uint8_t rgi : *st.deltaRgis) {
            b.Begin(2);
            b.RadioConfig(0, 0, xc, l0);
            b.TxOverride(st.paState, rgi, x.RgiDeltaBias, x.RgiDeltaIcq, kTxMask, 0, 0, x.RgiDeltaIqGain, x.EnvScale, 1,
                         2);
            b.SetExpectsTEMeasurement(1);
            b.Append(xc, xe, l0, 1);
        }
    }
}

void CESCSweepAgentXPT1::Build_Sweep(CESCParams& params, uint16_t& i)
{
    CTimeProfiler::CTimestamp ts("CESCSweepAgentXPT1::Build_Sweep", detail_CESCSweepAgentXPT1::kProfile);
    if (size_t(i) < params.sweeps.size()) {
        sweep& s = params.sweeps[i];
        s.records.reserve(s.records.size() + 80);
        s.testerSteps.reserve(s.testerSteps.size() + 80);
    }
    esc_classic::WalkBuildSweep(*this, params, i, esc_classic::WalkForm::Xpt1);
}

void CESCSweepAgentXPT1::TE_Configure_Sweep(CESCParams& params, uint16_t i)
{
    constexpr const char* kWhere = "CESCSweepAgentXPT1::TE_Configure_Sweep";
    CTimeProfiler::CTimestamp ts(kWhere, detail_CESCSweepAgentXPT1::kProfile);
    esc_classic::ConfigureTester(RequireMeasurementManager(kWhere), params, i);
}

void CESCSweepAgentXPT1::TE_Execute_Sweep(CESCParams&, uint16_t)
{
    constexpr const char* kWhere = "CESCSweepAgentXPT1::TE_Execute_Sweep";
    CTimeProfiler::CTimestamp ts(kWhere, detail_CESCSweepAgentXPT1::kProfile);
    esc_classic::StartTester(RequireMeasurementManager(kWhere));
}

void CESCSweepAgentXPT1::TE_Fetch_Sweep_Results(CESCParams& params, uint16_t i)
{
    constexpr const char* kWhere = "CESCSweepAgentXPT1::TE_Fetch_Sweep_Results";
    CTimeProfiler::CTimestamp ts(kWhere, detail_CESCSweepAgentXPT1::kProfile);
    esc_classic::FetchTesterResults(RequireMeasurementManager(kWhere), params, i);
}
