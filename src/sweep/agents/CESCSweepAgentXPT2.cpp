#include "sweep/agents/CESCSweepAgentXPT2.h"

#include "logging/CTimeProfiler.h"
#include "phonelib/ftm/DlixFtmApi.h"
#include "platform/Clock.h"
#include "sweep/ESCRecordSetters.h"
#include "sweep/agents/ESCClassicTxSweep.h"
#include "sweep/agents/ESCTestParser.h"

namespace detail_CESCSweepAgentXPT2 {

constexpr uint32_t kProfile = 4;
constexpr double kPower = 28.0;  // the expected power of every segment
constexpr size_t kRealsUsed = 28;

int32_t CompressionPoint(uint32_t value, bool forMode)
{
    return (!forMode || value == 0xFFFF) ? -1 : int32_t(value);
}

void Append(std::vector<double>& to, const std::vector<double>& from)
{
    to.insert(to.end(), from.begin(), from.end());
}

} // namespace detail_CESCSweepAgentXPT2

std::string CESCSweepAgentXPT2::GetAgentName()
{
    return "CESCSweepAgentXPT2";
}

void CESCSweepAgentXPT2::CreateSweepRecordList(CESCParams& params, sweep& out, ESCSweepInfo& info, uint16_t i,
                                               ErrorList& errors)
{
    using namespace detail_CESCSweepAgentXPT2;
    out.agent = shared_from_this();
    const std::shared_ptr<IESCTestParser> parser = esc_classic::ParserFor(params, i, errors);
    if (!parser)
        return;
    ESCSweepParamGroups g;
    ESCPaParamsRecord pa;
    ESCMLineResParams mline;
    parser->ValidateAndParseCommonParams(params.paramBlock, g.Common, i, errors);
    parser->ValidateAndParseDeviceParams(params.paramBlock, g.Devices, i, errors);
    parser->GetPaParamsForRfMode(g.Common.RfMode, g.Devices.MasterDevice, pa, errors);
    parser->RefreshSweepXptSettings(params.paramBlock, i, errors);
    parser->ValidateAndParseWfmParams(params.paramBlock, g.Waveform, i, errors);
    parser->ValidateAndParseXPTSwp2Params(params.paramBlock, g.XptSwp2, i, errors);
    parser->ValidateAndParseMLineResParams(params.paramBlock, mline, i, errors);
    parser->ValidateAndParseComputeParams(params.paramBlock, g.Compute, i, errors);
    if (!errors.empty())
        return;

    const ESCXptSwp2Params& x = g.XptSwp2;
    const uint32_t cl = x.CaptureSegmentLength;
    if (x.RefChannelList.empty())
        errors.push_back("\"Ref Channel List\" for XPT sweep 2 is empty which is not allowed.");
    if (cl == 0)
        errors.push_back("\"Capture Segment Length\" for XPT sweep 2 cannot be 0. ");
    if ((!x.EptMeasPowerList.empty() || !x.EtMeasPowerList.empty()) && pa.Reals.size() < kRealsUsed)
        errors.push_back("The PA parameter record for XPT sweep 2 has " + std::to_string(pa.Reals.size()) +
                         " real values; the data exchange needs " + std::to_string(kRealsUsed) + ".");
    const bool alignment = params.paramBlock.xptAlignment != 0 && !x.EptMeasPowerList.empty();
    if (alignment) {
        const size_t n = x.AlignmentSwpIndex.size();
        if (x.DpdTableIndex.size() < n || x.LutStepSize.size() < n || x.PinMisalignMin.size() < n ||
            x.PinMisalignMax.size() < n)
            errors.push_back("The alignment lists for XPT sweep 2 need one value per \"Alignment_Swp_Index\" entry.");
    }
    if (!errors.empty())
        return;

    if (x.ProcessingDelayForSwp1 >= 1000)
        platform::SleepMs(x.ProcessingDelayForSwp1 / 1000);

    RefreshCapabilities();
    ESCSweepParamGroups kept = g;
    kept.LinSweep = ESCLinSweepParams{};
    esc_classic::FinishGathering(params, out, info, i, kept);
    const uint16_t type = params.paramBlock.sweeps[i].sweepType;
    esc_classic::RecordListBuilder b(out, info.groups, type);
    const int32_t tech = g.Common.Technology;
    const uint32_t xc = x.RefChannelList[0];
    const uint32_t ml = x.MLineCalcSegmentLength;
    const bool dual = params.paramBlock.xptDualMode != 0;
    const ESCDeviceParams& dev = g.Devices;
    const uint32_t waveformWaits = [&] {
        const uint32_t n = esc_classic::Pieces(g.Common.WaveformChangeSegmentLength == 0
                                                   ? cl
                                                   : g.Common.WaveformChangeSegmentLength,
                                               cl);
        return n > 0 ? n - 1 : 0;
    }();

    if (tech == 11)
        b.WaveformChange(xc, kPower, cl, 5, g.Common.WaveformChangeSegmentLength);
    if (tech == 10)
        b.LeadIns(xc, kPower, cl);

    // Capture set-up.
    ESCXptConfigSpec spec;
    spec.mask = 1;
    spec.values[0] = dev.MasterDevice;
    spec.values[1] = dev.FeedbackDevice;
    spec.values[2] = 1;
    spec.values[3] = 0;
    spec.values[4] = x.NumIqSamples;
    b.Begin();
    b.RadioConfig(0, 0, xc, cl);
    ESC_SetSweepRecordXptConfig(b.Record(), spec, uint16_t(cl));
    b.SetExpectsTEMeasurement(0);
    b.Append(xc, kPower, cl, 0);

    CalSeqDataExchangeSetup setup;
    CalSeqDataExchangeSetup_Init(setup);
    const auto exchange = [&](uint32_t length, auto enable, int32_t subMode = 0) {
        CalSeqDataExchangeSetup_Clear(setup);
        setup.Device = dev.MasterDevice;
        setup.Tech = tech;
        setup.Channel = xc;
        enable();
        b.DataExchange(setup, xc, kPower, length, subMode);
    };

    // Set-up exchanges.
    for (int k = 0; k < (dual ? 2 : 1); ++k) {
        exchange(cl, [&] {
            if (dual) {
                setup.SwitchBlock2.Enable = 1;
                setup.SwitchBlock2.Count = 0;
            } else {
                setup.SwitchBlock1.Enable = 1;
                setup.SwitchBlock1.Count = 0;
            }
        });
    }

    // M-line inputs: the power lists grow from record to record.
    const auto mlineInputs = [&](bool ept, bool et) {
        exchange(ml, [&] {
            auto& m = setup.MLineBlock;
            m.Enable = 1;
            m.LinearRegionPercent = x.LinearRegionPercent;
            m.EptPaState = x.EptPaState;
            m.EtPaState = x.EtPaState;
            m.EptCompressionPoint = CompressionPoint(x.EptCompressionPoint, ept);
            m.EtCompressionPoint = CompressionPoint(x.EtCompressionPoint, et);
            m.EptVdMax = x.EptVdMax;
            m.EtVdMax = x.EtVdMax;
            m.CurveFitType = x.CurveFitType;
            m.MLineBiasOption = x.MLineBiasOption;
            if (ept) {
                Append(m.EptMeasPowers, x.EptMeasPowerList);
                Append(m.EptCalcPowers, x.EptCalcPowerList);
            }
            if (et) {
                Append(m.EtMeasPowers, x.EtMeasPowerList);
                Append(m.EtCalcPowers, x.EtCalcPowerList);
            }
        });
    };
    if (dual) {
        mlineInputs(true, false);
        mlineInputs(false, true);
    } else {
        mlineInputs(true, true);
    }

    // M-line result request.
    if (mline.Enable == 1) {
        exchange(ml, [&] {
            auto& r = setup.MLineResultBlock;
            r.Enable = 1;
            r.Flags1 = mline.Flags1;
            r.Flags2 = mline.Flags2;
            if (mline.Flags1 & 2) {
                r.CountA = mline.CountA;
                r.CountB = mline.CountB;
                if (mline.ListA.size() == mline.CountA)
                    r.ListA = mline.ListA;
                if (mline.ListB.size() == mline.CountB)
                    r.ListB = mline.ListB;
            }
            if (mline.Flags2 & 2) {
                r.CountD = mline.CountD;
                if (mline.ListD.size() == mline.CountD)
                    r.ListD = mline.ListD;
            }
            if ((mline.Flags1 & 4) && !mline.ListCKeys.empty()) {
                r.ListCKeys = mline.ListCKeys;
                r.ListCValues = mline.ListCValues;
            }
            if ((mline.Flags2 & 4) && !mline.ListEKeys.empty()) {
                r.ListEKeys = mline.ListEKeys;
                r.ListEValues = mline.ListEValues;
            }
        });
    }

    // XPT data.
    const auto xptData = [&](uint8_t mode, const std::vector<double>& meas, const std::vector<double>& calc) {
        if (meas.empty())
            return;
        exchange(cl, [&] {
            auto& d = setup.XptBlock;
            d.Enable = 1;
            d.Action = 0;
            d.Mode = mode;
            d.Value1 = pa.Reals[0];
            d.Value2 = pa.Reals[1];
            d.Value3 = pa.Reals[kRealsUsed - 1];
            d.MeasPowers = meas;
            d.CalcPowers = calc;
        });
    };
    xptData(1, x.EptMeasPowerList, x.EptCalcPowerList);
    xptData(2, x.EtMeasPowerList, x.EtCalcPowerList);

    // Power and capture run.
    const bool hasEpt = !x.EptMeasPowerList.empty();
    const bool hasEt = !x.EtMeasPowerList.empty();
    const auto run = [&](bool ept) {
        const std::vector<double>& list = ept ? x.EptMeasPowerList : x.EtMeasPowerList;
        if (list.empty())
            return;
        const uint8_t paState = ept ? x.EptPaState : x.EtPaState;
        const uint8_t xptMode = ept ? 1 : 2;
        b.Begin(-1);
        b.RadioConfig(0, 0, xc, cl);
        b.TxPower(paState, 0, xptMode, list.front(), xc, 0, 0);
        b.SetExpectsTEMeasurement(0);
        b.Append(xc, kPower, cl, 0);
        for (size_t k = 0; k < list.size(); ++k) {
            b.Begin(3);
            b.RadioConfig(0, 0, xc, cl);
            b.TxPower(paState, 0, xptMode, list[k], xc, 0, 0);
            b.SetExpectsTEMeasurement(1);
            b.Append(xc, kPower, cl, 1);

            ESCXptConfigSpec capture;
            capture.mask = 2;
            capture.values[0] = dev.MasterDevice;
            capture.values[1] = dev.FeedbackDevice;
            capture.values[2] = ept ? 1 : 2;
            capture.values[3] = ept ? 0 : 1;
            capture.values[4] = x.NumIqSamples;
            capture.values[5] = k == 0 && (ept || !hasEpt) ? 1 : 0;
            capture.values[6] = k + 1 == list.size() && (!ept || !hasEt) ? 1 : 0;
            capture.values[7] = 2;
            b.Begin(-1);
            b.RadioConfig(0, 0, xc, cl);
            ESC_SetSweepRecordXptConfig(b.Record(), capture, uint16_t(cl));
            b.SetExpectsTEMeasurement(0);
            b.Append(xc, kPower, cl, 0);
        }
    };
    run(true);
    run(false);

    // Processing wait.
    const uint32_t processing = esc_classic::Pieces(x.IqProcessingSegmentLength, cl);
    b.Waits(processing > 0 ? processing - 1 : 0, xc, kPower, cl);

    // M-line calculation requests.
    const auto calc = [&](uint8_t mode, const std::vector<double>& meas, const std::vector<double>& calcPowers) {
        if (meas.empty())
            return;
        exchange(cl, [&] {
            auto& c = setup.MLineCalcBlock;
            c.Enable = 1;
            c.Mode = mode;
            c.MeasPowers = meas;
            c.CalcPowers = calcPowers;
        });
    };
    calc(1, x.EptMeasPowerList, x.EptCalcPowerList);
    calc(2, x.EtMeasPowerList, x.EtCalcPowerList);

    if (alignment) {
        exchange(
            cl,
            [&] {
                auto& a = setup.AlignmentBlock;
                a.Enable = 1;
                a.Entries.clear();
                for (size_t k = 0; k < x.AlignmentSwpIndex.size(); ++k)
                    a.Entries.push_back({uint8_t(x.AlignmentSwpIndex[k]), uint8_t(x.DpdTableIndex[k]),
                                         uint8_t(x.LutStepSize[k]), uint8_t(x.PinMisalignMin[k]),
                                         uint8_t(x.PinMisalignMax[k])});
            },
            18);
    }

    if (tech == 11) {
        b.Begin();
        b.RadioConfig(1, 0, xc, cl);
        b.Append(xc, kPower, cl, 0);
        b.Waits(waveformWaits, xc, kPower, cl);
    }
}

void CESCSweepAgentXPT2::Build_Sweep(CESCParams& params, uint16_t& i)
{
    CTimeProfiler::CTimestamp ts("CESCSweepAgentXPT2::Build_Sweep", detail_CESCSweepAgentXPT2::kProfile);
    sweep& s = params.sweeps.at(i);
    for (ESCSweepRecord& r : s.records) {
        CTimeProfiler::CTimestamp point("DLIX_FTM_GENERATE_ESC_OPCODE", 1);
        DLIX_FTM_GENERATE_ESC_OPCODE(nullptr, &r);
    }
    if (s.records.empty() || s.testerSteps.empty())
        return;
    auto rp = s.records.end();
    auto sp = s.testerSteps.end();
    InsertTxSetupRecord(s.records, rp, s.testerSteps, sp, params.sweepInfos.begin() + i);
}

void CESCSweepAgentXPT2::TE_Configure_Sweep(CESCParams&, uint16_t)
{
    CTimeProfiler::CTimestamp ts("CESCSweepAgentXPT2::TE_Configure_Sweep", detail_CESCSweepAgentXPT2::kProfile);
}

void CESCSweepAgentXPT2::TE_Execute_Sweep(CESCParams&, uint16_t)
{
    CTimeProfiler::CTimestamp ts("CESCSweepAgentXPT2::TE_Execute_Sweep", detail_CESCSweepAgentXPT2::kProfile);
}

void CESCSweepAgentXPT2::TE_Fetch_Sweep_Results(CESCParams&, uint16_t)
{
    CTimeProfiler::CTimestamp ts("CESCSweepAgentXPT2::TE_Fetch_Sweep_Results", detail_CESCSweepAgentXPT2::kProfile);
}

void CESCSweepAgentXPT2::Wait_For_Sweep_To_Complete(CESCParams& params, uint16_t i)
{
    CTimeProfiler::CTimestamp ts("CESCSweepAgentXPT2::Wait_For_Sweep_To_Complete",
                                 detail_CESCSweepAgentXPT2::kProfile);
    const uint64_t records = params.sweeps.at(i).records.size();
    const uint64_t cl = params.sweepInfos.at(i).groups.XptSwp2.CaptureSegmentLength;
    platform::SleepMs(int64_t(records * cl / 1000 + 100));
}
