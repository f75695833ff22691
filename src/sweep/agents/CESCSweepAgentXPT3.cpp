#include "sweep/agents/CESCSweepAgentXPT3.h"

#include "logging/CTimeProfiler.h"
#include "sweep/ESCRecordSetters.h"
#include "sweep/agents/ESCClassicTxSweep.h"
#include "sweep/agents/ESCTestParser.h"

namespace detail_CESCSweepAgentXPT3 {

constexpr uint32_t kProfile = 4;
constexpr uint32_t kTxMask = 63;
constexpr uint16_t kSweepType = 7;
constexpr size_t kRealsUsed = 28;  // R1, R2 and R28 of the PA parameter record

} // namespace detail_CESCSweepAgentXPT3

std::string CESCSweepAgentXPT3::GetAgentName()
{
    return "CESCSweepAgentXPT3";
}

void CESCSweepAgentXPT3::CreateSweepRecordList(CESCParams& params, sweep& out, ESCSweepInfo& info, uint16_t i,
                                               ErrorList& errors)
{
    using namespace detail_CESCSweepAgentXPT3;
    out.agent = shared_from_this();
    const std::shared_ptr<IESCTestParser> parser = esc_classic::ParserFor(params, i, errors);
    if (!parser)
        return;
    ESCSweepParamGroups g;
    ESCPaParamsRecord pa;
    parser->ValidateAndParseCommonParams(params.paramBlock, g.Common, i, errors);
    parser->ValidateAndParseDeviceParams(params.paramBlock, g.Devices, i, errors);
    parser->GetPaParamsForRfMode(g.Common.RfMode, g.Devices.MasterDevice, pa, errors);
    parser->RefreshSweepXptSettings(params.paramBlock, i, errors);
    parser->ValidateAndParseWfmParams(params.paramBlock, g.Waveform, i, errors);
    parser->ValidateAndParseLinSweepParams(params.paramBlock, g.LinSweep, i, errors);
    parser->ValidateAndParseXPTSwp3Params(params.paramBlock, g.XptSwp3, i, errors);
    parser->ValidateAndParseComputeParams(params.paramBlock, g.Compute, i, errors);
    if (!errors.empty())
        return;

    const ESCLinSweepParams& lin = g.LinSweep;
    const ESCXptSwp3Params& x = g.XptSwp3;
    if (!esc_classic::CheckLinearizerLists(lin, lin.RgiList, errors))
        return;
    if (g.Common.SegmentLength.empty())
        errors.push_back("\"Segment_Length\" for XPT sweep 3 is empty which is not allowed.");
    if (x.RefChannelList.empty())
        errors.push_back("\"Ref Channel List\" for XPT sweep 3 is empty which is not allowed.");
    if ((!x.EptMeasPowerList.empty() || !x.EtMeasPowerList.empty()) && pa.Reals.size() < kRealsUsed)
        errors.push_back("The PA parameter record for XPT sweep 3 has " + std::to_string(pa.Reals.size()) +
                         " real values; the data exchange needs " + std::to_string(kRealsUsed) + ".");
    if (!errors.empty())
        return;

    RefreshCapabilities();
    esc_classic::FinishGathering(params, out, info, i, g);
    esc_classic::RecordListBuilder b(out, info.groups, kSweepType);
    const int32_t tech = g.Common.Technology;
    const uint32_t xc = x.RefChannelList[0];
    const uint32_t sl = g.Common.SegmentLength[0];
    const uint32_t xl = x.SegmentLength;
    const double xe = x.ExpectedPower;
    const uint16_t purpose = tech == 10 ? 1 : 0;
    const uint8_t selector = params.paramBlock.xptPaStateSelector;

    if (tech == 10)
        b.LeadIns(xc, lin.MaxExpectedPowerList[0], sl);
    b.LinearizerSteps(lin.RgiList, lin.RefChannel, kTxMask, nullptr, xc, true, sl);

    CalSeqDataExchangeSetup setup;
    CalSeqDataExchangeSetup_Init(setup);
    const auto group = [&](uint8_t mode, const std::vector<double>& meas, const std::vector<double>& calc,
                           uint32_t icq) {
        if (!meas.empty()) {
            CalSeqDataExchangeSetup_Clear(setup);
            setup.Device = g.Devices.MasterDevice;
            setup.Tech = tech;
            setup.Channel = xc;
            setup.XptBlock.Enable = 1;
            setup.XptBlock.Action = 1;
            setup.XptBlock.Mode = mode;
            setup.XptBlock.Value1 = pa.Reals[0];
            setup.XptBlock.Value2 = pa.Reals[1];
            setup.XptBlock.Value3 = pa.Reals[kRealsUsed - 1];
            setup.XptBlock.MeasPowers = meas;
            setup.XptBlock.CalcPowers = calc;
            b.DataExchange(setup, xc, xe, xl);

            b.Begin(-1);
            b.RadioConfig(0, 0, xc, xl);
            b.TxPower(255, icq, mode, meas.front(), xc, x.TxConfigOption, purpose);
            b.SetExpectsTEMeasurement(0);
            b.Append(xc, xe, xl, 1);
        }
        for (const std::vector<double>* list : {&meas, &calc}) {
            for (double p : *list) {
                b.Begin(4);
                b.RadioConfig(0, 0, xc, xl);
                b.TxPower(255, icq, mode, p, xc, x.TxConfigOption, purpose);
                b.Append(xc, xe, xl, 1);
            }
        }
    };
    group(1, x.EptMeasPowerList, x.EptCalcPowerList, selector != 0 ? pa.Icq[1] : pa.Icq[0]);
    if (!x.EtMeasPowerList.empty())
        group(2, x.EtMeasPowerList, {}, selector != 0 ? pa.Icq[2] : pa.Icq[0]);

    b.Begin(5);
    b.RadioConfig(0, 0, xc, xl);
    b.ClosingTx();
    b.Append(xc, xe, xl, 0);

    parser->AppendTxRsbCalRecords(params.paramBlock, out, info, i, errors);
}

void CESCSweepAgentXPT3::Build_Sweep(CESCParams& params, uint16_t& i)
{
    CTimeProfiler::CTimestamp ts("CESCSweepAgentXPT3::Build_Sweep", detail_CESCSweepAgentXPT3::kProfile);
    esc_classic::WalkBuildSweep(*this, params, i, esc_classic::WalkForm::Xpt3);
}

void CESCSweepAgentXPT3::TE_Configure_Sweep(CESCParams& params, uint16_t i)
{
    constexpr const char* kWhere = "CESCSweepAgentXPT3::TE_Configure_Sweep";
    CTimeProfiler::CTimestamp ts(kWhere, detail_CESCSweepAgentXPT3::kProfile);
    esc_classic::ConfigureTester(RequireMeasurementManager(kWhere), params, i);
}

void CESCSweepAgentXPT3::TE_Execute_Sweep(CESCParams&, uint16_t)
{
    constexpr const char* kWhere = "CESCSweepAgentXPT3::TE_Execute_Sweep";
    CTimeProfiler::CTimestamp ts(kWhere, detail_CESCSweepAgentXPT3::kProfile);
    esc_classic::StartTester(RequireMeasurementManager(kWhere));
}

void CESCSweepAgentXPT3::TE_Fetch_Sweep_Results(CESCParams& params, uint16_t i)
{
    constexpr const char* kWhere = "CESCSweepAgentXPT3::TE_Fetch_Sweep_Results";
    CTimeProfiler::CTimestamp ts(kWhere, detail_CESCSweepAgentXPT3::kProfile);
    esc_classic::FetchTesterResults(RequireMeasurementManager(kWhere), params, i);
}
