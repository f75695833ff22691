#include "sweep/agents/CESCSweepAgentXPTFreqComp.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "base/CApplicationException.h"
#include "logging/CTimeProfiler.h"
#include "phonelib/band/CBandHelper.h"
#include "sweep/CalSeqDataExchangeSetup.h"
#include "sweep/ESCRecordSetters.h"
#include "sweep/EscDataExchangeCopy.h"
#include "sweep/EscMeasActionBuilders.h"
#include "sweep/agents/ESCFreqCompAgentOps.h"
#include "sweep/agents/ESCFreqCompParser.h"
#include "sweep/agents/ESCTestParser.h"

namespace detail_CESCSweepAgentXPTFreqComp {

constexpr uint32_t kProfile = 4;
constexpr size_t kRealsUsed = 28;  // values 1, 2 and 28 of the PA parameter record
constexpr double kNoDownlink = -115.0;

template <class T>
T First(const std::vector<T>& v)
{
    return v.empty() ? T{} : v.front();
}
template <class T>
T Last(const std::vector<T>& v)
{
    return v.empty() ? T{} : v.back();
}
template <class T>
T At(const std::vector<T>& v, size_t k)
{
    return k < v.size() ? v[k] : T{};
}

// The Tx part of one entry (PA state 255: no Tx) with its FB-gain values.
struct TxPart {
    uint32_t pa = 255, rgi = 0, bias = 0, icq = 0, hdet = 0, lpm = 0, length = 0, purpose = 0;
    double maxPower = 0.0;
    uint32_t fbEnable = 0, fbXpt = 0, fbGain = 0, fbUBias = 0, fbRxScale = 0;
};
// The Rx part of one entry (action 0xFFFF: no Rx).
struct RxPart {
    uint32_t action = 0xFFFF, lna = 0, expected = 0;
    double dl = kNoDownlink;
};
struct Entry {
    TxPart tx;
    RxPart rx;
};

TxPart TxAt(const ESCTxFCompParams& t, const ESCFBGainCalParams& fb, size_t j)
{
    TxPart p;
    p.pa = At(t.PaStateList, j);
    p.rgi = At(t.RgiList, j);
    p.bias = At(t.BiasList, j);
    p.icq = At(t.PaQuiescentCurrentList, j);
    p.hdet = At(t.HdetAvgsList, j);
    p.lpm = At(t.LpmHdetAvgsList, j);
    p.length = At(t.SegmentLengthList, j);
    p.purpose = At(t.PurposeList, j);
    p.maxPower = At(t.MaxFreqCompPwrList, j);
    p.fbEnable = At(fb.EnableList, j);
    p.fbXpt = At(fb.XptModeList, j);
    p.fbGain = At(fb.GainStateList, j);
    p.fbUBias = At(fb.UBiasList, j);
    p.fbRxScale = At(fb.RxScaleList, j);
    return p;
}

RxPart RxAt(const ESCRxFCompParams& r, size_t k)
{
    RxPart p;
    p.action = At(r.RxActionsList, k);
    p.lna = At(r.RxPMList, k);
    p.expected = At(r.ExpectedAgcList, k);
    p.dl = k < r.DLLevelList.size() ? r.DLLevelList[k] : kNoDownlink;
    return p;
}

// Makes the records of one sweep: one record buffer and tester step,
// reset, filled and appended per record.
class Builder {
public:
    Builder(sweep& out, const ESCSweepParamGroups& g, const ESCRadioSetupContext& setup)
        : m_out(out), m_g(g), m_setup(setup)
    {
        const uint8_t master = g.Devices.MasterDevice;
        m_mask = master < 8 ? uint8_t(1u << master) : 0;
    }

    ESCSweepRecord& Begin(int32_t kind)
    {
        ESC_ResetSweepRecord(&m_record);
        m_record.Set<uint16_t>(EscField::kSweepType, m_out.sweepNumber);
        m_record.Set<uint16_t>(EscField::kSubMode, uint16_t(kind));
        return m_record;
    }
    void Radio(uint32_t channel, uint32_t lengthUs, uint32_t noOp = 0)
    {
        const ESCWaveformParams& w = m_g.Waveform;
        ESC_SetSweepRecordRadioConfig(m_record, 0, noOp, uint32_t(m_g.Common.Technology), m_g.Common.Band,
                                      m_g.Devices.MasterDevice, m_g.Devices.SlaveDevice, 0, 0, w.WaveformType, w.TxBW,
                                      w.RxBW, w.NumRBs, w.StartRB, w.EulWaveformType, 1, channel, uint16_t(lengthUs), 0,
                                      0);
    }
    void RadioMulti(const std::vector<uint32_t>& channels, uint32_t lengthUs)
    {
        const ESCWaveformParams& w = m_g.Waveform;
        ESC_SetSweepRecordRadioConfigMulti(m_record, 0, 0, uint32_t(m_g.Common.Technology), m_g.Common.Band,
                                           m_g.Devices.MasterDevice, m_g.Devices.SlaveDevice, 2, 2, w.WaveformType,
                                           w.TxBW, w.RxBW, w.NumRBs, w.StartRB, w.EulWaveformType,
                                           uint32_t(channels.size()), channels, uint16_t(lengthUs), 0, 0);
    }
    void PathPair()
    {
        ESC_SetRadioSetupActionsForPathPair(m_setup, m_g.Devices.MasterDevice, m_g.Devices.SlaveDevice, m_record);
    }
    void Tx(const TxPart& t)
    {
        ESC_SetSweepRecordTxConfig(m_record, uint8_t(t.pa), uint8_t(t.rgi), t.bias, 0, 0, t.icq, 0, 0, 0.0, 0,
                                   uint8_t(t.hdet), uint8_t(t.lpm), m_mask, uint16_t(t.purpose), 0, 63, 1, 1, 0, 3, 0,
                                   2, 2, 0, 0);
    }
    void Override(const TxPart& t, const ESCFBGainCalParams& fb)
    {
        ESC_SetSweepRecordFBRxMeas(m_record, m_mask, uint8_t(t.fbXpt), fb.GainComp, uint8_t(t.fbGain),
                                   uint8_t(t.fbUBias), uint16_t(t.fbRxScale), fb.DebugMode, 0);
    }
    // An XPT power step of the master device: no PA state, the power in the
    // XPT mode, the reference channel as its value, level key 4.
    void XptPower(uint8_t mode, double powerDbm, uint32_t refChannel)
    {
        ESC_SetSweepRecordTxConfig(m_record, 255, 0, 0, 0, 0, 0, mode, 0, powerDbm, refChannel, 0, 0, m_mask, 4, 0, 0,
                                   1, 2, 0, 3, 0, 2, 2, 0, 0);
    }
    void Rx(const RxPart& r, uint32_t lna, uint16_t value)
    {
        ESC_SetSweepRecordRxConfig(m_record, m_g.Devices.RxDeviceMask, uint16_t(r.action), uint8_t(lna),
                                   uint16_t(r.expected), value, m_g.Devices.RxDeviceEntries.data(),
                                   uint32_t(m_g.Devices.RxDeviceEntries.size()), 0);
    }
    void Measured(uint8_t x) { m_record.Set<uint8_t>(EscField::kExpectsTEMeasurement, x); }
    void Append(uint32_t channel, double powerDbm, uint32_t lengthUs, double dlDbm, uint8_t action,
                size_t copies = 1)
    {
        ESCSegmentTiming step;
        ESC_InitSegmentTiming(step, int32_t(channel), powerDbm, double(lengthUs), dlDbm, m_g.Common.RfMode,
                              int32_t(m_g.Waveform.TxBW), int32_t(m_g.Waveform.RxBW), action, 0, -1);
        m_out.records.insert(m_out.records.end(), copies, m_record);
        m_out.testerSteps.insert(m_out.testerSteps.end(), copies, step);
    }
    ESCSweepRecord& Record() { return m_record; }
    uint8_t Mask() const { return m_mask; }

private:
    sweep& m_out;
    const ESCSweepParamGroups& m_g;
    const ESCRadioSetupContext& m_setup;
    ESCSweepRecord m_record;
    uint8_t m_mask = 0;
};

} // namespace detail_CESCSweepAgentXPTFreqComp

CESCSweepAgentXPTFreqComp::CESCSweepAgentXPTFreqComp() = default;
CESCSweepAgentXPTFreqComp::~CESCSweepAgentXPTFreqComp() = default;

std::string CESCSweepAgentXPTFreqComp::GetAgentName()
{
    return "CESCSweepAgentXPTFreqComp";
}

bool CESCSweepAgentXPTFreqComp::PrepareSweep(CESCParams& params, sweep& out, ESCSweepInfo& info, uint16_t i,
                                             ErrorList& errors, bool withFBGain)
{
    out.agent = shared_from_this();
    const std::shared_ptr<IESCTestParser> test = GetESCTestParser();
    IESCFreqCompParser* parser = GetESCFreqCompParser();
    if (!test || parser == nullptr) {
        errors.push_back("No ESC parameter parser is available for the XPT frequency-compensation sweep " +
                         std::to_string(i) + ".");
        return false;
    }
    ESCParamBlock& block = params.paramBlock;
    ESCSweepParamGroups g;
    test->ValidateAndParseCommonParams(block, g.Common, i, errors);
    test->ValidateAndParseDeviceParams(block, g.Devices, i, errors);
    test->ValidateAndParseWfmParams(block, g.Waveform, i, errors);
    g.Execution.EnableSweepMode = 1;
    parser->ValidateAndParseExecutionFlags(block, g.Execution, i, errors);
    parser->ValidateAndParseTxFCompSweepParams(block, g.TxFComp, i, errors);
    parser->ValidateAndParseAptTxFCompSweepParams(block, g.TxFComp, i, errors);
    parser->ValidateAndParseRxFCompSweepParams(block, g.RxFComp, i, errors);
    parser->ValidateAndParseXPTFcompParams(block, g.XptFComp, i, errors);
    test->ValidateAndParseComputeParams(block, g.Compute, i, errors);
    if (withFBGain)
        parser->ValidateAndParseFBGainCalParams(block, g.FBGainCal, i, errors);
    if (!errors.empty())
        return false;

    RefreshCapabilities();
    out.sweepNumber = i < block.sweeps.size() ? block.sweeps[i].sweepType : out.sweepNumber;
    esc_fcomp::FillInfo(info, g, out.sweepNumber);
    info.groups.FBGainCal.DoRefCal = 0;
    return true;
}

void CESCSweepAgentXPTFreqComp::CreateSweepRecordList(CESCParams& params, sweep& out, ESCSweepInfo& info,
                                                      uint16_t i, ErrorList& errors)
{
    if (PrepareSweep(params, out, info, i, errors, true))
        BuildRecords(params, out, info, i, errors, false);
}

void CESCSweepAgentXPTFreqComp::BuildRecords(CESCParams& params, sweep& out, ESCSweepInfo& info, uint16_t i,
                                             ErrorList& errors, bool listMode)
{
    using namespace detail_CESCSweepAgentXPTFreqComp;
    const ESCSweepParamGroups& g = info.groups;
    const ESCCommonParams& c = g.Common;
    const ESCTxFCompParams& tx = g.TxFComp;
    const ESCRxFCompParams& rx = g.RxFComp;
    const ESCXptFCompParams& xpt = g.XptFComp;
    const ESCFBGainCalParams& fb = g.FBGainCal;
    const ESCExecutionFlags& ex = g.Execution;
    const bool fbOn = !listMode && fb.Mode == 1;
    const bool fbSplit = fbOn && ex.ForceFBRxStagger == 1;
    const bool rxInRecords = rx.MeasRx != 0;
    const bool staggered = CBandHelper::IsTimeDivisionBand(CBandHelper::RFModeToNVMode(c.RfMode)) ||
                           ex.ForceRxTxStagger == 1;
    const bool haveEpt = !xpt.EptMeasPowerList.empty();
    const bool haveEt = !xpt.EtMeasPowerList.empty();

    ESCPaParamsRecord pa;
    if (haveEpt || haveEt) {
        if (std::shared_ptr<IESCTestParser> test = GetESCTestParser())
            test->GetPaParamsForRfMode(c.RfMode, g.Devices.MasterDevice, pa, errors);
        if (pa.Reals.size() < kRealsUsed)
            errors.push_back("The PA parameters of RF mode " + std::to_string(c.RfMode) + " hold " +
                             std::to_string(pa.Reals.size()) + " real values; the data exchange needs " +
                             std::to_string(kRealsUsed) + ".");
        if (!errors.empty())
            return;
    }

    // The Tx and Rx entries; in the plain class aligned to one list.
    std::vector<TxPart> txs;
    for (size_t j = 0; j < tx.PaStateList.size(); ++j)
        txs.push_back(TxAt(tx, fb, j));
    std::vector<RxPart> rxs;
    for (size_t k = 0; k < rx.RxActionsList.size(); ++k)
        rxs.push_back(RxAt(rx, k));
    std::vector<TxPart> side;  // FB-gain entries measured after each channel's records
    if (fbSplit)
        for (size_t n = txs.size(); n-- > 0;)
            if (txs[n].fbEnable == 1 && txs[n].purpose == 255) {
                side.insert(side.begin(), txs[n]);
                txs.erase(txs.begin() + std::ptrdiff_t(n));
            }
    const size_t N = txs.size();
    const size_t R = rxs.size();
    std::vector<Entry> entries;
    size_t txRecords = N;
    if (!listMode) {
        auto padTx = [&](bool firstRgiAndPower) {
            TxPart t = txs.empty() ? TxPart{} : txs.back();
            t.pa = 255;
            t.fbEnable = 0;
            if (firstRgiAndPower) {
                t.rgi = txs.empty() ? 0 : txs.front().rgi;
                t.maxPower = txs.empty() ? 0.0 : txs.front().maxPower;
            } else {
                t.purpose = 0;
            }
            return t;
        };
        if (staggered) {
            RxPart lead;
            lead.lna = rxs.empty() ? 0 : rxs.front().lna;
            lead.expected = rxs.empty() ? 0 : rxs.front().expected;
            lead.dl = m_capabilities.featureFlags1to4[2] == 0 && !rxs.empty() ? rxs.front().dl : kNoDownlink;
            for (const TxPart& t : txs)
                entries.push_back({t, lead});
            const TxPart pad = padTx(true);
            for (const RxPart& r : rxs)
                entries.push_back({pad, r});
            txRecords = N;
        } else if (R < N) {
            RxPart pad = rxs.empty() ? RxPart{} : rxs.back();
            pad.action = 0xFFFF;
            for (size_t j = 0; j < N; ++j)
                entries.push_back({txs[j], j < R ? rxs[j] : pad});
            txRecords = N;
        } else {
            const TxPart pad = padTx(false);
            for (size_t k = 0; k < R; ++k)
                entries.push_back({k < N ? txs[k] : pad, rxs[k]});
            txRecords = R;
        }
    } else {
        for (const TxPart& t : txs)
            entries.push_back({t, RxPart{}});
    }
    const size_t E = entries.size();
    const size_t P = E + side.size() + (haveEpt ? 2 + xpt.EptMeasPowerList.size() : 0) +
                     (haveEt ? 2 + xpt.EtMeasPowerList.size() : 0);
    const double D0 = listMode ? kNoDownlink : (E == 0 ? kNoDownlink : entries.front().rx.dl);
    const uint32_t firstLength = First(tx.SegmentLengthList);
    const uint32_t lastLength = Last(tx.SegmentLengthList);
    const uint32_t ref = rx.RefChannel;
    const uint32_t xptRef = First(xpt.RefChannelList);
    const uint16_t rxValue = rx.RxCalType;

    ESCRadioSetupContext setup;
    setup.Mode = i < params.paramBlock.sweeps.size() ? params.paramBlock.sweeps[i].radioSetup : 0;
    setup.Devices = g.Devices;
    out.records.clear();
    out.testerSteps.clear();
    Builder b(out, g, setup);

    // FB-gain preamble.
    if (fbOn) {
        b.Begin(0);
        b.Radio(out.sweepNumber == 11 ? Last(tx.TxChannelList) : ref, c.EnhIntCalSegmentLength);
        ESC_SetSweepRecordMeasParams(b.Record(), 4, g.Devices.MasterDevice, g.Devices.FeedbackDevice, 0, 255, 0, 1);
        b.Measured(0);
        uint32_t channel = First(tx.TxChannelList);
        if (fb.FrequencyOffsetMHz != 0.0)
            channel = uint32_t(CBandHelper::AddFrequencyToULChannel(c.RfMode, int(channel), fb.FrequencyOffsetMHz));
        b.Append(channel, First(tx.MaxFreqCompPwrList), c.EnhIntCalSegmentLength, kNoDownlink, 0);
    }

    for (uint32_t channel : tx.TxChannelList) {
        size_t nextRx = 0;
        double D = listMode ? kNoDownlink : D0;
        double lastPower = 0.0;
        uint32_t lastDuration = firstLength;
        const bool ride = listMode && rxInRecords && !staggered;
        auto takeRx = [&]() {
            if (!ride || nextRx >= rxs.size())
                return;
            const RxPart& r = rxs[nextRx++];
            b.Rx(r, r.lna, rxValue);
            D = r.dl;
        };
        auto appendStep = [&](double power, uint32_t length, double dl, uint8_t action) {
            b.Append(channel, power, length, dl, action);
            lastPower = power;
            lastDuration = length;
        };
        auto txRecord = [&](const Entry& e, bool withOverride) {
            b.Begin(0);
            b.Radio(channel, e.tx.length);
            b.PathPair();
            b.Tx(e.tx);
            if (withOverride)
                b.Override(e.tx, fb);
            double dl = e.rx.dl;
            if (listMode) {
                takeRx();
                dl = D;
            } else if (rxInRecords) {
                b.Rx(e.rx, e.rx.lna, rxValue);
            }
            appendStep(e.tx.maxPower, e.tx.length, dl, 1);
        };
        for (size_t j = 0; j < txRecords && j < E; ++j) {
            const Entry& e = entries[j];
            txRecord(e, fbOn && ex.ForceFBRxStagger != 1 && e.tx.fbEnable == 1 && e.tx.pa != 255);
        }
        auto xptBlock = [&](uint8_t mode, const std::vector<double>& powers, uint8_t action) {
            CalSeqDataExchangeSetup d;
            CalSeqDataExchangeSetup_Init(d);
            d.Device = g.Devices.MasterDevice;
            d.Tech = c.Technology;
            d.Channel = xptRef;
            d.XptBlock.Enable = 1;
            d.XptBlock.Action = action;
            d.XptBlock.Mode = mode;
            d.XptBlock.Value1 = pa.Reals[0];
            d.XptBlock.Value2 = pa.Reals[1];
            d.XptBlock.Value3 = pa.Reals[kRealsUsed - 1];
            d.XptBlock.MeasPowers = powers;
            b.Begin(0);
            b.Radio(channel, firstLength);
            ESC_CopyParamsToSweepRecord(b.Record(), d);
            b.Measured(0);
            appendStep(Last(tx.MaxFreqCompPwrList), firstLength, listMode ? D : D0, 1);
            CalSeqDataExchangeSetup_Release(d);
        };
        auto powerRecords = [&](uint8_t mode, const std::vector<double>& powers) {
            b.Begin(-1);
            b.Radio(channel, firstLength);
            b.XptPower(mode, powers.front(), xptRef);
            b.Measured(0);
            appendStep(powers.front() + xpt.PowerOffset, firstLength, listMode ? D : D0, 1);
            for (double p : powers) {
                b.Begin(4);
                b.Radio(channel, firstLength);
                b.XptPower(mode, p, xptRef);
                if (listMode)
                    takeRx();
                appendStep(p + xpt.PowerOffset, firstLength, listMode ? D : D0, 1);
            }
        };
        if (haveEpt)
            xptBlock(1, xpt.EptMeasPowerList, 1);
        if (haveEt)
            xptBlock(2, xpt.EtMeasPowerList, haveEpt ? 2 : 1);
        if (haveEpt)
            powerRecords(1, xpt.EptMeasPowerList);
        if (haveEt)
            powerRecords(2, xpt.EtMeasPowerList);
        if (listMode) {
            // The Rx entries nothing carried: Rx-only records.
            for (; rxInRecords && nextRx < rxs.size(); ++nextRx) {
                const RxPart& r = rxs[nextRx];
                b.Begin(0);
                b.Radio(channel, firstLength);
                b.PathPair();
                b.Rx(r, r.lna, rxValue);
                b.Append(channel, lastPower, lastDuration, r.dl, 1);
            }
        } else if (rxInRecords && staggered) {
            for (size_t k = N; k < E; ++k) {
                const Entry& e = entries[k];
                b.Begin(0);
                b.Radio(channel, e.tx.length);
                b.PathPair();
                b.Rx(e.rx, c.Technology == 11 ? First(rx.RxPMList) : e.rx.lna, rxValue);
                b.Append(channel, e.tx.maxPower, e.tx.length, e.rx.dl, 1);
            }
        }
        for (const TxPart& t : side) {
            if (t.pa == 255)
                continue;
            b.Begin(0);
            b.Radio(channel, t.length);
            b.PathPair();
            b.Tx(t);
            b.Override(t, fb);
            appendStep(t.maxPower, t.length, D0, 1);
        }
    }

    // DC calibration and the second Rx setting: one record per entry (per
    // Rx entry in list mode), padded to a channel block in the plain class.
    std::vector<RxPart> dcEntries;
    if (listMode) {
        if (rxInRecords)
            dcEntries = rxs;
    } else {
        for (const Entry& e : entries)
            dcEntries.push_back(e.rx);
    }
    const double lastDl = dcEntries.empty() ? kNoDownlink : dcEntries.back().dl;
    auto closing = [&](uint32_t lengthUs) {
        if (listMode || P <= dcEntries.size())
            return;
        b.Begin(0);
        b.Radio(ref, lengthUs, 1);
        b.Append(ref, xpt.DCCalExpectedPower, lastLength, lastDl, 0, P - dcEntries.size());
    };
    if (rx.MeasureDC != 0) {
        if (!CBandHelper::IsValidChannel(CBandHelper::RFModeToNVMode(c.RfMode), int(ref + 25))) {
            m_logStream.str(std::string());
            m_logStream.clear();
            m_logStream << "With reference Channel :" << ref << ", Channel for Second carrier: " << ref + 25
                        << " goes out of the valid channel range of the band. Please choose different reference "
                           "channel for DC calibration."
                        << "\n";
            throw CApplicationException("GENERAL_EXCEPTION", m_logStream.str(), "", -1, "");
        }
        for (const RxPart& r : dcEntries) {
            b.Begin(0);
            b.RadioMulti({ref, ref + 25}, lastLength);
            b.Rx(r, r.lna, 2);
            b.Append(ref, xpt.DCCalExpectedPower, lastLength, r.dl, 1);
        }
        closing(lastLength);
    }
    if (rx.Measure3C != 0) {
        for (const RxPart& r : dcEntries) {
            b.Begin(0);
            b.RadioMulti({ref, ref + 25, ref + 50}, lastLength);
            b.Rx(r, r.lna, rxValue);
            b.Append(ref, xpt.DCCalExpectedPower, lastLength, r.dl, 1);
        }
        closing(lastLength);
    }
    if (c.Technology == 11 && rxInRecords) {
        std::vector<uint32_t> settings;
        for (const RxPart& r : dcEntries)
            settings.push_back(r.lna);
        std::sort(settings.begin(), settings.end());
        settings.erase(std::unique(settings.begin(), settings.end()), settings.end());
        if (settings.size() >= 2) {
            closing(firstLength);
            for (size_t k = 0; k < dcEntries.size(); ++k) {
                const uint32_t length = listMode ? firstLength : entries[k].tx.length;
                b.Begin(0);
                b.Radio(ref, length);
                b.Rx(dcEntries[k], settings[1], 15002);
                b.Append(ref, 20.0, lastLength, dcEntries[k].dl, 1);
            }
        }
    }
    if (fbOn && fb.DoThermRead == 1) {
        const uint32_t last = Last(tx.TxChannelList);
        const uint32_t bandwidth = Last(fb.BWList);
        const ESCWaveformParams& w = g.Waveform;
        b.Begin(5);
        ESC_SetSweepRecordRadioConfig(b.Record(), 0, 0, uint32_t(c.Technology), c.Band, g.Devices.MasterDevice,
                                      g.Devices.SlaveDevice, 0, 0, w.WaveformType, bandwidth, bandwidth,
                                      uint8_t(Last(fb.NumRBList)), uint8_t(Last(fb.StartRBList)), w.EulWaveformType,
                                      1, last, uint16_t(firstLength), 0, 0);
        ESC_SetSweepRecordTxConfig(b.Record(), 255, 0, 0, 0, 0, 0, 0, 0, 0.0, 0, 0, 0, b.Mask(), 0, 1, 0, 0, 0, 0, 3,
                                   0, 2, 2, 0, 0);
        b.Append(last, Last(tx.MaxFreqCompPwrList), firstLength, kNoDownlink, 0);
    }
    if (rx.MeasureCA != 0 || rx.Measure3DLCA != 0)
        AttachSweepAgent(113, out, info, params, i, errors);
}

void CESCSweepAgentXPTFreqComp::Build_Sweep(CESCParams& params, uint16_t& i)
{
    esc_fcomp::BuildSweep(*this, params, i, esc_fcomp::BuildRule::Xpt);
}

void CESCSweepAgentXPTFreqComp::TE_Configure_Sweep(CESCParams& params, uint16_t i)
{
    constexpr const char* kWhere = "CESCSweepAgentXPTFreqComp::TE_Configure_Sweep";
    CTimeProfiler::CTimestamp ts(kWhere, detail_CESCSweepAgentXPTFreqComp::kProfile);
    esc_fcomp::ConfigureSweep(RequireMeasurementManager(kWhere), params, i, esc_fcomp::ConfigureForm::Standard);
}

void CESCSweepAgentXPTFreqComp::TE_Execute_Sweep(CESCParams&, uint16_t)
{
    constexpr const char* kWhere = "CESCSweepAgentXPTFreqComp::TE_Execute_Sweep";
    CTimeProfiler::CTimestamp ts(kWhere, detail_CESCSweepAgentXPTFreqComp::kProfile);
    RequireMeasurementManager(kWhere).TE_Start_Cal_Sweep(true);
}

void CESCSweepAgentXPTFreqComp::TE_Fetch_Sweep_Results(CESCParams& params, uint16_t i)
{
    constexpr const char* kWhere = "CESCSweepAgentXPTFreqComp::TE_Fetch_Sweep_Results";
    CTimeProfiler::CTimestamp ts(kWhere, detail_CESCSweepAgentXPTFreqComp::kProfile);
    esc_fcomp::FetchXptResults(RequireMeasurementManager(kWhere), *this, params, i);
}

CESCSweepAgentXPTFreqCompListMode::CESCSweepAgentXPTFreqCompListMode()
{
    m_sweepFashion.value = 1;
}

CESCSweepAgentXPTFreqCompListMode::~CESCSweepAgentXPTFreqCompListMode() = default;

std::string CESCSweepAgentXPTFreqCompListMode::GetAgentName()
{
    return "CESCSweepAgentXPTFreqCompListMode";
}

void CESCSweepAgentXPTFreqCompListMode::CreateSweepRecordList(CESCParams& params, sweep& out, ESCSweepInfo& info,
                                                              uint16_t i, ErrorList& errors)
{
    if (PrepareSweep(params, out, info, i, errors, false))
        BuildRecords(params, out, info, i, errors, true);
}
