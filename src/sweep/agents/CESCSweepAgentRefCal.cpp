#include "sweep/agents/CESCSweepAgentRefCal.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "logging/CTimeProfiler.h"
#include "phonelib/band/CBandHelper.h"
#include "sweep/ESCRecordSetters.h"
#include "sweep/EscMeasActionBuilders.h"
#include "sweep/agents/ESCFreqCompAgentOps.h"
#include "sweep/agents/ESCFreqCompParser.h"
#include "sweep/agents/ESCTestParser.h"

namespace detail_CESCSweepAgentRefCal {

constexpr uint32_t kProfile = 4;
constexpr double kNoDownlink = -115.0;
constexpr double kIdlePower = 28.0;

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

// ceil(total / length) as a 16-bit count; 0 for a length of 0.
uint16_t Pieces(uint32_t totalUs, uint32_t lengthUs)
{
    if (lengthUs == 0)
        return 0;
    return uint16_t((uint64_t(totalUs) + lengthUs - 1) / lengthUs);
}

// A list read at another list's index must be at least as long.
void NeedEntries(std::vector<std::string>& errors, const char* list, size_t have, const char* by, size_t want)
{
    if (have < want)
        errors.push_back(std::string("\"") + list + "\" has " + std::to_string(have) + " entries; \"" + by +
                         "\" needs " + std::to_string(want) + ".");
}

} // namespace detail_CESCSweepAgentRefCal

// The parsed groups of the current sweep and the scratch record and
// segment the reference-calibration records are built in.
class RefCalRecordBuilder {
public:
    using ErrorList = std::vector<std::string>;

    explicit RefCalRecordBuilder(const TE_Capabilities& caps) : m_caps(caps) {}

    // Parses, checks and builds with the tester's current capabilities;
    // false (nothing built, sweep unchanged) on parameter errors.
    bool Build(CESCParams& params, sweep& out, ESCSweepInfo& info, uint16_t i, ErrorList& errors,
               const TE_Capabilities& caps, const std::function<void(const std::string&)>& debug);
    // One band of a multi-band Tx reference calibration (sweep n of the
    // parameter set): parses it, appends its records to the sweep when the
    // error list is empty, and appends the band's record to the sweep's
    // information in any case. False when nothing was built.
    bool BuildBand(CESCParams& params, sweep& out, ESCSweepInfo& info, uint16_t n, ErrorList& errors,
                   const TE_Capabilities& caps, const std::function<void(const std::string&)>& debug);

private:
    bool ParseSweepParams(CESCParams& params, uint16_t i, ErrorList& errors);
    bool ParseRefCalGroups(CESCParams& params, uint16_t i, ErrorList& errors);
    void BuildRecords(const std::function<void(const std::string&)>& debug);
    int32_t SegmentRfMode() const { return m_band ? m_band->RfMode : m_g.Common.RfMode; }
    uint16_t RadioBand() const { return m_band ? m_band->Band : m_g.Common.Band; }
    void CheckLists(ErrorList& errors) const;
    void AppendXptSwp1Entry();
    void BuildTdsIntCalSetupRecords();
    void BuildFBRxDcCalRecord();
    void BuildIntCalClosingRecord(uint32_t lengthUs);
    void BuildFBRxGainRecords(const std::function<void(const std::string&)>& debug);
    void BuildFBStateRecords();

    // Record building blocks.
    void Begin(uint16_t kind = 0, bool withType = true);
    void Radio(uint8_t byte3, uint8_t hold, uint32_t channel, uint32_t lengthUs, int32_t waveformType = -1,
               uint32_t bandwidth = 0, bool ownBandwidth = false, uint8_t numRBs = 0, uint8_t startRB = 0);
    void Tx(uint8_t pa, uint8_t rgi, uint32_t bias, uint32_t selectorValue, uint32_t icq, uint32_t channelArg,
            uint8_t selector);
    void Segment(uint32_t channel, double ulDbm, uint32_t lengthUs, double dlDbm, uint8_t measured);
    void Append(size_t copies = 1);
    uint32_t ShiftedFirstChannel() const;
    uint8_t MasterMask() const;

    TE_Capabilities m_caps;
    ESCSweepParamGroups m_g;
    ESCPaParamsRecord m_pa;
    ESCPaParamsRecord m_paXpt;  // the XPT sweep-1 entry's PA parameters
    // Set while a band of a multi-band Tx reference calibration is built:
    // its band and RF mode replace the common ones in the records.
    const ESCMultiBandCommon* m_band = nullptr;
    int32_t m_shiftRfMode = 0;  // RF mode of the FB gain frequency offset
    sweep* m_out = nullptr;
    uint32_t m_txWord1 = 63, m_txWord2 = 1, m_txWord3 = 1;
    double m_dl = detail_CESCSweepAgentRefCal::kNoDownlink;
    ESCSweepRecord m_record;
    ESCSegmentTiming m_segment;
};

uint8_t RefCalRecordBuilder::MasterMask() const
{
    const uint8_t master = m_g.Devices.MasterDevice;
    return master < 8 ? uint8_t(1u << master) : 0;
}

void RefCalRecordBuilder::Begin(uint16_t kind, bool withType)
{
    ESC_ResetSweepRecord(&m_record);
    if (withType)
        m_record.Set<uint16_t>(EscField::kSweepType, m_out->sweepNumber);
    m_record.Set<uint16_t>(EscField::kSubMode, kind);
}

void RefCalRecordBuilder::Radio(uint8_t byte3, uint8_t hold, uint32_t channel, uint32_t lengthUs,
                                int32_t waveformType, uint32_t bandwidth, bool ownBandwidth, uint8_t numRBs,
                                uint8_t startRB)
{
    const ESCWaveformParams& w = m_g.Waveform;
    ESC_SetSweepRecordRadioConfig(m_record, byte3, hold, uint32_t(m_g.Common.Technology), RadioBand(),
                                  m_g.Devices.MasterDevice, m_g.Devices.SlaveDevice, 0, 0,
                                  waveformType < 0 ? w.WaveformType : uint8_t(waveformType),
                                  ownBandwidth ? bandwidth : w.TxBW, ownBandwidth ? bandwidth : w.RxBW,
                                  ownBandwidth ? numRBs : w.NumRBs, ownBandwidth ? startRB : w.StartRB,
                                  w.EulWaveformType, 1, channel, uint16_t(lengthUs), 0, 0);
}

void RefCalRecordBuilder::Tx(uint8_t pa, uint8_t rgi, uint32_t bias, uint32_t selectorValue, uint32_t icq,
                             uint32_t channelArg, uint8_t selector)
{
    ESC_SetSweepRecordTxConfig(m_record, pa, rgi, bias, uint16_t(selectorValue), 0, icq, 0, 0, 0.0, channelArg, 0, 0,
                               MasterMask(), 255, 0, m_txWord1, m_txWord2, uint8_t(m_txWord3), 0, 3, 0, selector, 2,
                               0, 0);
}

void RefCalRecordBuilder::Segment(uint32_t channel, double ulDbm, uint32_t lengthUs, double dlDbm, uint8_t measured)
{
    ESC_InitSegmentTiming(m_segment, int32_t(channel), ulDbm, double(lengthUs), dlDbm, SegmentRfMode(),
                          int32_t(m_g.Waveform.TxBW), int32_t(m_g.Waveform.RxBW), measured, 0, -1);
}

void RefCalRecordBuilder::Append(size_t copies)
{
    m_out->records.insert(m_out->records.end(), copies, m_record);
    m_out->testerSteps.insert(m_out->testerSteps.end(), copies, m_segment);
}

uint32_t RefCalRecordBuilder::ShiftedFirstChannel() const
{
    const uint32_t channel = detail_CESCSweepAgentRefCal::First(m_g.RefCal.TxChannelList);
    if (m_g.FBGainCal.FrequencyOffsetMHz == 0.0)
        return channel;
    return uint32_t(CBandHelper::AddFrequencyToULChannel(m_shiftRfMode, int(channel), m_g.FBGainCal.FrequencyOffsetMHz));
}

bool RefCalRecordBuilder::ParseRefCalGroups(CESCParams& params, uint16_t i, ErrorList& errors)
{
    const std::shared_ptr<IESCTestParser> test = GetESCTestParser();
    IESCFreqCompParser* parser = GetESCFreqCompParser();
    if (!test || parser == nullptr) {
        errors.push_back("No ESC parameter parser is available for the reference-calibration sweep " +
                         std::to_string(i) + ".");
        return false;
    }
    ESCParamBlock& block = params.paramBlock;
    m_g = ESCSweepParamGroups{};
    test->ValidateAndParseCommonParams(block, m_g.Common, i, errors);
    m_g.Execution.EnableSweepMode = 1;
    parser->ValidateAndParseExecutionFlags(block, m_g.Execution, i, errors);
    test->ValidateAndParseDeviceParams(block, m_g.Devices, i, errors);
    test->ValidateAndParseWfmParams(block, m_g.Waveform, i, errors);
    parser->ValidateAndParseRefCalParams(block, m_g.RefCal, i, errors);
    if (m_g.RefCal.UseFBRxCharData != 0)
        parser->ApplyFBRxCharDataToRefCalParams(block, m_g.RefCal, i);
    test->ValidateAndParseComputeParams(block, m_g.Compute, i, errors);
    parser->ValidateAndParseEnhIntCalParams(block, m_g.EnhIntCal, i, errors);
    parser->ValidateAndParseFBGainCalParams(block, m_g.FBGainCal, i, errors);
    return true;
}

bool RefCalRecordBuilder::ParseSweepParams(CESCParams& params, uint16_t i, ErrorList& errors)
{
    if (!ParseRefCalGroups(params, i, errors) || !errors.empty())
        return false;
    IESCFreqCompParser* parser = GetESCFreqCompParser();
    ESCParamBlock& block = params.paramBlock;
    // The frequency-compensation groups are only carried into the sweep's
    // information; their messages do not stop the sweep.
    const size_t kept = errors.size();
    parser->ValidateAndParseTxFCompSweepParams(block, m_g.TxFComp, i, errors);
    m_g.TxFComp.RgiList.clear();
    for (const std::vector<uint32_t>& rgis : m_g.RefCal.RgiList)
        if (!rgis.empty())
            m_g.TxFComp.RgiList.push_back(rgis.front());
    const uint16_t type = i < block.sweeps.size() ? block.sweeps[i].sweepType : 0;
    if (type == 100 && m_g.Compute.PreSweepComputeList == std::vector<uint16_t>{3}) {
        parser->ValidateAndParseRxFCompSweepParams(block, m_g.RxFComp, i, errors);
        parser->ValidateAndParseAptTxFCompSweepParams(block, m_g.TxFComp, i, errors);
    }
    errors.resize(kept);
    return true;
}

void RefCalRecordBuilder::CheckLists(ErrorList& errors) const
{
    using detail_CESCSweepAgentRefCal::NeedEntries;
    const ESCRefCalParams& rc = m_g.RefCal;
    const ESCFBGainCalParams& fb = m_g.FBGainCal;
    // Lists read by the bandwidth index.
    NeedEntries(errors, "FBGain_Cal_NumRB_List", fb.NumRBList.size(), "FBGain_Cal_BW_List", fb.BWList.size());
    NeedEntries(errors, "FBGain_Cal_StartRB_List", fb.StartRBList.size(), "FBGain_Cal_BW_List", fb.BWList.size());
    // Lists read by the PA-state index (by the FB-state index in the FB
    // state form).
    const bool byFBState = rc.FBRxCalMode == 1;
    const size_t n = byFBState ? rc.FBStateList.size() : rc.PaStateList.size();
    const char* by = byFBState ? "FB State List" : "PA State List";
    if (byFBState)
        NeedEntries(errors, "PA State List", rc.PaStateList.size(), by, n);
    NeedEntries(errors, "RGI List", rc.RgiList.size(), by, n);
    NeedEntries(errors, "Bias List", rc.BiasList.size(), by, n);
    NeedEntries(errors, "Segment Length List", rc.SegmentLengthList.size(), by, n);
    NeedEntries(errors, "PA Quiescent Current List", rc.IcqList.size(), by, n);
    NeedEntries(errors, "Max Expected Power List", rc.MaxExpectedPowerList.size(), by, n);
    if (!byFBState)
        NeedEntries(errors, "FB State List", rc.FBStateList.size(), by, n);
    // With AGC the gain states are read per PA state, the XPT sweep-1 entry
    // included.
    if (fb.AgcEnable != 0 && rc.FBRxCalMode == 0 && m_band == nullptr)
        NeedEntries(errors, "FBGain_Cal_Gain_State_List", fb.GainStateList.size(), by,
                    n + (rc.XptSwp1PaState != 255 ? 1 : 0));
    // Per RGI: one bias and one segment length each.
    for (size_t q = 0; q < n && q < rc.RgiList.size(); ++q) {
        const std::string name = " (PA state entry " + std::to_string(q) + ")";
        if (q < rc.BiasList.size() && rc.BiasList[q].size() < rc.RgiList[q].size())
            errors.push_back("\"Bias List\"" + name + " has fewer entries than its \"RGI List\".");
        if (q < rc.SegmentLengthList.size() &&
            (rc.SegmentLengthList[q].size() < rc.RgiList[q].size() || rc.SegmentLengthList[q].empty()))
            errors.push_back("\"Segment Length List\"" + name + " has fewer entries than its \"RGI List\".");
    }
    if (rc.FBRxCalMode <= 1 && (rc.SegmentLengthList.empty() || rc.SegmentLengthList.front().empty()))
        errors.push_back("\"Segment Length List\" is empty.");
    if (m_g.EnhIntCal.DoEnhIntCal == 1 && m_g.EnhIntCal.DoFBRxRsbCal == 1)
        errors.push_back("\"Do_Enh_Int_FBRxRsb_Cal\": FBRx RSB calibration records are not built by the "
                         "reference-calibration agent.");
}

void RefCalRecordBuilder::AppendXptSwp1Entry()
{
    ESCRefCalParams& rc = m_g.RefCal;
    rc.PaStateList.push_back(rc.XptSwp1PaState);
    rc.FBStateList.push_back(rc.XptPaFbState);
    rc.RgiList.push_back({rc.XptSwp1RgiDeltaRefRgi});
    rc.BiasList.push_back({rc.XptSwp1RgiDeltaBias});
    rc.IcqList.push_back(m_paXpt.XptIcq);
    const uint32_t length = rc.SegmentLengthList.empty() || rc.SegmentLengthList.back().empty()
                                ? 0
                                : rc.SegmentLengthList.back().back();
    rc.SegmentLengthList.push_back({length});
    if (!rc.MaxExpectedPowerList.empty())
        rc.MaxExpectedPowerList.push_back(
            *std::max_element(rc.MaxExpectedPowerList.begin(), rc.MaxExpectedPowerList.end()));
}

void RefCalRecordBuilder::BuildTdsIntCalSetupRecords()
{
    using namespace detail_CESCSweepAgentRefCal;
    const uint32_t L = m_g.EnhIntCal.SegmentLength;
    const uint32_t first = First(m_g.RefCal.TxChannelList);
    Begin();
    Radio(1, 0, m_g.RefCal.RefChannel, L, 5);
    m_record.Set<uint8_t>(EscField::kExpectsTEMeasurement, 0);
    Segment(first, kIdlePower, L, kNoDownlink, 0);
    Append();
    if (m_g.Common.TdsSetupTimeUs == 0)
        m_g.Common.TdsSetupTimeUs = L;
    const uint16_t n = Pieces(m_g.Common.TdsSetupTimeUs, L);
    if (n > 1) {
        Begin();
        Radio(0, 1, m_g.RefCal.RefChannel, L, 5);
        Append(n - 1);
    }
}

void RefCalRecordBuilder::BuildFBRxDcCalRecord()
{
    using namespace detail_CESCSweepAgentRefCal;
    const ESCEnhIntCalParams& e = m_g.EnhIntCal;
    const uint32_t ref = m_g.RefCal.RefChannel;
    Begin();
    Radio(0, 0, ref, e.SegmentLength);
    Tx(e.PaState, e.Rgi, e.Bias, 0, e.Icq, ref, 2);
    ESC_SetSweepRecordRefCal(m_record, e.DoEnhIntCal, 0, e.DebugModeEnable, e.Flag, uint32_t(m_g.Common.Technology),
                             RadioBand(), ref, e.TypeMask, e.TechBWList, e.DeviceMask, e.DcGainStateList,
                             uint32_t(e.DcGainStateList.size()), e.DcNumCaptureSamples);
    ESC_InitSegmentTiming(m_segment, int32_t(ShiftedFirstChannel()), First(m_g.RefCal.MaxExpectedPowerList),
                          double(e.SegmentLength), kNoDownlink, SegmentRfMode(), int32_t(m_g.Waveform.TxBW),
                          int32_t(m_g.Waveform.TxBW), 0, 0, -1);
    m_record.Set<uint8_t>(EscField::kExpectsTEMeasurement, 1);
    Append();
}

void RefCalRecordBuilder::BuildIntCalClosingRecord(uint32_t lengthUs)
{
    using namespace detail_CESCSweepAgentRefCal;
    const ESCRefCalParams& rc = m_g.RefCal;
    Begin();
    // A multi-band sweep closes on the reference channel whatever the technology.
    Radio(0, 0, m_g.Common.Technology == 11 && m_band == nullptr ? Last(rc.TxChannelList) : rc.RefChannel, lengthUs);
    ESC_SetSweepRecordMeasParams(m_record, 4, m_g.Devices.MasterDevice, m_g.Devices.FeedbackDevice, 0, 255, 0, 1);
    Segment(ShiftedFirstChannel(), First(rc.MaxExpectedPowerList), lengthUs, kNoDownlink, 0);
    m_record.Set<uint8_t>(EscField::kExpectsTEMeasurement, 0);
    Append();
}

void RefCalRecordBuilder::BuildFBRxGainRecords(const std::function<void(const std::string&)>& debug)
{
    using namespace detail_CESCSweepAgentRefCal;
    ESCRefCalParams& rc = m_g.RefCal;
    ESCFBGainCalParams& fb = m_g.FBGainCal;
    const ESCWaveformParams& w = m_g.Waveform;
    const uint32_t S0 = First(rc.SegmentLengthList.front());
    const uint32_t firstChannel = First(rc.TxChannelList);

    // Low-power padding: the threshold RGI as an extra RGI of the low-power
    // PA state unless its expected power is the smallest.
    if (!rc.MaxExpectedPowerList.empty()) {
        const double pmin = *std::min_element(rc.MaxExpectedPowerList.begin(), rc.MaxExpectedPowerList.end());
        for (size_t q = 0; q < rc.PaStateList.size(); ++q)
            if (rc.PaStateList[q] == rc.LowPowerThresholdPa && rc.MaxExpectedPowerList[q] != pmin) {
                rc.RgiList[q].push_back(rc.LowPowerThresholdRgi);
                rc.SegmentLengthList[q].push_back(Last(rc.SegmentLengthList[q]));
                rc.BiasList[q].push_back(Last(rc.BiasList[q]));
            }
    }
    if (m_g.Common.Technology == 10 && (m_band == nullptr || rc.XptSwp1PaState != 255)) {
        Begin(0xFFFF);
        Radio(0, 0, firstChannel, S0);
        m_record.Set<uint16_t>(EscField::kAuxActionType, 0);
        m_record.Set<uint8_t>(EscField::kAuxActionDevice, m_g.Devices.MasterDevice);
        m_record.Set<uint8_t>(EscField::kExpectsTEMeasurement, 0);
        Segment(firstChannel, kIdlePower, S0, kNoDownlink, 0);
        Append();
        Begin();
        Radio(0, 1, firstChannel, S0);
        m_record.Set<uint8_t>(EscField::kExpectsTEMeasurement, 0);
        Append();
    }
    if (fb.Mode == 0 && rc.FBRxCalMode != 1 && !ESC_IsValueThree(rc.FbRxGainCalMode)) {
        const int16_t n = int16_t(int32_t(Pieces(m_g.Common.SettlingTimeUs, S0)) - 1);
        Begin();
        Radio(0, 0, firstChannel, S0);
        ESC_SetSweepRecordMeasParams(m_record, 4, m_g.Devices.MasterDevice, m_g.Devices.FeedbackDevice, 0, 255, 0,
                                     1);
        m_record.Set<uint8_t>(EscField::kExpectsTEMeasurement, 0);
        Segment(firstChannel, kIdlePower, S0, m_dl, 0);
        Append();
        if (n > 0) {
            m_record.Set<uint8_t>(EscField::kNoOpSegment, 1);
            Append(size_t(n));
        }
    }
    if (fb.BWList.empty()) {
        fb.BWList.push_back(w.TxBW);
        fb.StartRBList.push_back(w.StartRB);
        fb.NumRBList.push_back(w.NumRBs);
    }

    ESCRefCalSweepGroup group;
    group.Selector = rc.FbRxGainCalMode;
    group.Channel = rc.RefChannel;
    group.ChannelList = rc.TxChannelList;
    group.ActionList = rc.PaStateList;
    group.ValueList = rc.FBStateList;
    uint8_t flagByte = 0;
    uint32_t lastFBState = 0;
    for (size_t k = 0; k < fb.BWList.size(); ++k) {
        const uint32_t B = fb.BWList[k];
        std::vector<uint32_t> K = rc.TxChannelList;
        if (B == fb.CalReductionBW) {
            if (fb.ReductionMethod == 0) {
                std::ostringstream text;
                text << "Enabling Reduced Channel Calibration on FBRx Gain BW: " << B
                     << " Calibration will be only be performed on Channel: " << rc.RefChannel;
                debug(text.str());
                K = {rc.RefChannel};
            } else if (fb.ReductionMethod == 1) {
                std::ostringstream text;
                text << "Using FBRx Gain Ratio of " << fb.FBGainRatioDb << "dB"
                     << " to generate Records for BW : " << B;
                debug(text.str());
                K.clear();
            }
        }
        for (size_t j = 0; j < K.size(); ++j) {
            uint16_t counter = 0;
            for (size_t q = 0; q < rc.PaStateList.size(); ++q) {
                const uint8_t pa = uint8_t(rc.PaStateList[q]);
                const bool xpt = pa == rc.XptSwp1PaState;
                const uint8_t selector = xpt ? 1 : 2;
                const uint32_t selectorValue = xpt ? m_pa.XptSwp1TxValue : 0;
                for (size_t r = 0; r < rc.RgiList[q].size(); ++r) {
                    const uint32_t rgi = rc.RgiList[q][r];
                    const uint32_t length = rc.SegmentLengthList[q][r];
                    // A band of a multi-band sweep on a list tester measures its
                    // low-power RGIs below the threshold on the reference channel only.
                    const bool bandLowPower = m_band != nullptr && m_caps.listModeSupport != 0 &&
                                              pa == rc.LowPowerThresholdPa && rgi < rc.LowPowerThresholdRgi &&
                                              K[j] != rc.RefChannel;
                    if (bandLowPower)
                        continue;
                    Begin();
                    Radio(0, 0, K[j], length, -1, B, true, uint8_t(fb.NumRBList[k]), uint8_t(fb.StartRBList[k]));
                    Tx(pa, uint8_t(rgi), rc.BiasList[q][r], selectorValue, rc.IcqList[q], rc.RefChannel, selector);
                    uint32_t current = K[j];
                    if (fb.FrequencyOffsetMHz != 0.0)
                        current = uint32_t(
                            CBandHelper::AddFrequencyToULChannel(m_shiftRfMode, int(current), fb.FrequencyOffsetMHz));
                    Segment(current, rc.MaxExpectedPowerList[q], length, m_dl, 1);
                    const bool lowPower = m_band == nullptr && pa == rc.LowPowerThresholdPa && rgi < rc.LowPowerThresholdRgi && r != 0;
                    if (lowPower) {
                        const bool onRef = K[j] == rc.RefChannel && B == 3;
                        bool keep;
                        if (m_caps.listModeSupport == 0)
                            keep = true;
                        else if (fb.AgcEnable == 0)
                            keep = onRef;
                        else
                            keep = onRef && j != 0;
                        if (keep)
                            Append();
                        continue;
                    }
                    if (fb.AgcEnable == 0 || m_band != nullptr) {
                        ESC_SetMultiBandTxRefCalMeasurement(m_record, fb, group, m_g.Devices, counter, uint32_t(k),
                                                            uint32_t(q), uint32_t(j), flagByte, lastFBState);
                    } else {
                        ESCFBRxPowerMeasSpec spec;
                        spec.DeviceMask = MasterMask();
                        spec.GainState = uint16_t(fb.GainStateList[q]);
                        spec.Power = 20.0;
                        spec.Option1 = j != 0 ? 1 : 0;
                        spec.Option2 = 1;
                        spec.ExtraFlag = 0;
                        ESC_SetSweepRecordFBRxPowerMeas(spec, m_record);
                    }
                    if (m_band == nullptr && counter == fb.GainStateList.size() && B == 3)
                        m_record.Set<uint16_t>(EscField::kSubMode, 16);
                    Append();
                }
            }
        }
    }
    if (fb.DoThermRead != 0 && m_band == nullptr) {
        const uint32_t last = Last(rc.TxChannelList);
        Begin(5);
        Radio(0, 0, last, S0, -1, Last(fb.BWList), true, uint8_t(Last(fb.NumRBList)), uint8_t(Last(fb.StartRBList)));
        ESC_SetSweepRecordTxConfig(m_record, 255, 0, 0, 0, 0, 0, 0, 0, 0.0, 0, 0, 0, MasterMask(), 0, 1, 0, 0, 0, 0,
                                   3, 0, 2, 2, 0, 0);
        Segment(last, Last(rc.MaxExpectedPowerList), S0, kNoDownlink, 0);
        Append();
    }
}

void RefCalRecordBuilder::BuildFBStateRecords()
{
    using namespace detail_CESCSweepAgentRefCal;
    const ESCRefCalParams& rc = m_g.RefCal;
    const uint32_t S0 = First(rc.SegmentLengthList.front());
    const uint8_t rxMask = m_g.Devices.RxDeviceMask;
    for (uint32_t T : rc.TxChannelList) {
        for (size_t q = 0; q < rc.FBStateList.size(); ++q) {
            const uint8_t pa = uint8_t(rc.PaStateList[q]);
            const uint32_t length = First(rc.SegmentLengthList[q]);
            Begin();
            Radio(0, 0, T, S0);
            ESC_SetSweepRecordMeasParams(m_record, 22, m_g.Devices.MasterDevice, m_g.Devices.FeedbackDevice, 0, pa,
                                         uint8_t(rc.FBStateList[q]), 1);
            Tx(pa, uint8_t(First(rc.RgiList[q])), First(rc.BiasList[q]), 0, rc.IcqList[q], T, 2);
            Segment(T, rc.MaxExpectedPowerList[q], length, m_dl, 1);
            Append();
            Begin(0, false);
            ESC_SetSweepRecordRxSetup(m_record, 0x1000, rxMask, 0);
            Segment(T, kIdlePower, length, m_dl, 1);
            Append();
            Begin(0, false);
            ESC_SetSweepRecordRxAction(m_record, 16, rxMask);
            Append();
        }
    }
}

void RefCalRecordBuilder::BuildRecords(const std::function<void(const std::string&)>& debug)
{
    m_txWord1 = 63;
    m_txWord2 = 1;
    m_txWord3 = 1;
    const ESCEnhIntCalParams& e = m_g.EnhIntCal;
    m_dl = e.DoRxRsbCal == 1 && !e.RxRsbDLPowerList.empty() ? e.RxRsbDLPowerList.front()
                                                           : detail_CESCSweepAgentRefCal::kNoDownlink;
    if (e.DoEnhIntCal == 1) {
        if (m_g.Common.Technology == 11)
            BuildTdsIntCalSetupRecords();
        if ((e.TypeMask & 0x8u) != 0)
            BuildFBRxDcCalRecord();
        BuildIntCalClosingRecord(e.SegmentLength);
    }
    if (m_g.RefCal.FBRxCalMode == 0)
        BuildFBRxGainRecords(debug);
    else if (m_g.RefCal.FBRxCalMode == 1)
        BuildFBStateRecords();
}

bool RefCalRecordBuilder::Build(CESCParams& params, sweep& out, ESCSweepInfo& info, uint16_t i, ErrorList& errors,
                                const TE_Capabilities& caps, const std::function<void(const std::string&)>& debug)
{
    m_out = &out;
    m_caps = caps;
    m_band = nullptr;
    if (!ParseSweepParams(params, i, errors))
        return false;
    m_shiftRfMode = m_g.Common.RfMode;
    CheckLists(errors);
    if (m_g.RefCal.XptSwp1PaState != 255 || m_g.RefCal.FbRxGainCalMode != 0) {
        if (std::shared_ptr<IESCTestParser> test = GetESCTestParser())
            test->GetPaParamsForRfMode(m_g.Common.RfMode, m_g.Common.Instance, m_pa, errors);
        m_paXpt = m_pa;
    }
    if (!errors.empty())
        return false;

    const uint16_t type = i < params.paramBlock.sweeps.size() ? params.paramBlock.sweeps[i].sweepType : 0;
    esc_fcomp::FillInfo(info, m_g, type);
    if (m_g.FBGainCal.AgcEnable != 0)
        m_g.RefCal.TxChannelList.insert(m_g.RefCal.TxChannelList.begin(), m_g.RefCal.RefChannel);
    if (m_g.RefCal.XptSwp1PaState != 255)
        AppendXptSwp1Entry();
    out.sweepNumber = type;
    out.records.clear();
    out.testerSteps.clear();
    BuildRecords(debug);
    return true;
}

bool RefCalRecordBuilder::BuildBand(CESCParams& params, sweep& out, ESCSweepInfo& info, uint16_t n,
                                    ErrorList& errors, const TE_Capabilities& caps,
                                    const std::function<void(const std::string&)>& debug)
{
    m_out = &out;
    m_caps = caps;
    ESCMultiBandRefCalRecord band;
    const bool parsed = ParseRefCalGroups(params, n, errors);
    if (parsed)
        if (std::shared_ptr<IESCTestParser> test = GetESCTestParser())
            test->CopyMultiBandCommonParams(params.paramBlock, band.Band, n, errors);
    bool built = false;
    if (parsed && errors.empty()) {
        m_band = &band.Band;
        m_shiftRfMode = params.paramBlock.rfMode;
        CheckLists(errors);
        const std::shared_ptr<IESCTestParser> test = GetESCTestParser();
        if (test && (m_g.RefCal.XptSwp1PaState != 255 || m_g.RefCal.FbRxGainCalMode != 0)) {
            // The band's own RF mode for the FB gain records, the common one
            // for the XPT sweep-1 entry; the band's instance for both.
            test->GetPaParamsForRfMode(band.Band.RfMode, band.Band.Instance, m_pa, errors);
            test->GetPaParamsForRfMode(m_g.Common.RfMode, band.Band.Instance, m_paXpt, errors);
        }
        if (errors.empty()) {
            const uint16_t type = n < params.paramBlock.sweeps.size() ? params.paramBlock.sweeps[n].sweepType : 0;
            esc_fcomp::FillInfo(info, m_g, type);
            if (m_g.RefCal.XptSwp1PaState != 255)
                AppendXptSwp1Entry();
            out.sweepNumber = type;
            BuildRecords(debug);
            built = true;
        }
        m_band = nullptr;
    }
    band.RefCal = m_g.RefCal;
    info.MultiBandRefCals.push_back(band);
    return built;
}

CESCSweepAgentRefCal::CESCSweepAgentRefCal() : m_builder(std::make_unique<RefCalRecordBuilder>(m_capabilities)) {}

CESCSweepAgentRefCal::~CESCSweepAgentRefCal() = default;

std::string CESCSweepAgentRefCal::GetAgentName()
{
    return "CESCSweepAgentRefCal";
}

void CESCSweepAgentRefCal::CreateSweepRecordList(CESCParams& params, sweep& out, ESCSweepInfo& info, uint16_t i,
                                                 ErrorList& errors)
{
    out.agent = shared_from_this();
    RefreshCapabilities();
    m_builder->Build(params, out, info, i, errors, m_capabilities,
                     [this](const std::string& text) { WriteDebug(text); });
}

void CESCSweepAgentRefCal::Build_Sweep(CESCParams& params, uint16_t& i)
{
    esc_fcomp::BuildSweep(*this, params, i, esc_fcomp::BuildRule::RefCal);
}

void CESCSweepAgentRefCal::TE_Configure_Sweep(CESCParams& params, uint16_t i)
{
    constexpr const char* kWhere = "CESCSweepAgentRefCal::TE_Configure_Sweep";
    CTimeProfiler::CTimestamp ts(kWhere, detail_CESCSweepAgentRefCal::kProfile);
    esc_fcomp::ConfigureSweep(RequireMeasurementManager(kWhere), params, i, esc_fcomp::ConfigureForm::RefCal);
}

void CESCSweepAgentRefCal::TE_Execute_Sweep(CESCParams&, uint16_t)
{
    constexpr const char* kWhere = "CESCSweepAgentRefCal::TE_Execute_Sweep";
    CTimeProfiler::CTimestamp ts(kWhere, detail_CESCSweepAgentRefCal::kProfile);
    RequireMeasurementManager(kWhere).TE_Start_Cal_Sweep(true);
}

void CESCSweepAgentRefCal::TE_Fetch_Sweep_Results(CESCParams& params, uint16_t i)
{
    constexpr const char* kWhere = "CESCSweepAgentRefCal::TE_Fetch_Sweep_Results";
    CTimeProfiler::CTimestamp ts(kWhere, detail_CESCSweepAgentRefCal::kProfile);
    const std::string note = esc_fcomp::FetchRefCalResults(RequireMeasurementManager(kWhere), params, i, false);
    if (!note.empty())
        WriteDebug(note);
}

CESCSweepAgentMBTxRefCal::CESCSweepAgentMBTxRefCal() = default;
CESCSweepAgentMBTxRefCal::~CESCSweepAgentMBTxRefCal() = default;

std::string CESCSweepAgentMBTxRefCal::GetAgentName()
{
    return "CESCSweepAgentMBTxRefCal";
}

void CESCSweepAgentMBTxRefCal::CreateSweepRecordList(CESCParams& params, sweep& out, ESCSweepInfo& info, uint16_t,
                                                     ErrorList& errors)
{
    out.agent = shared_from_this();
    out.records.clear();
    out.testerSteps.clear();
    RefCalRecordBuilder builder(m_capabilities);
    for (size_t n = 0; n < params.paramBlock.sweeps.size(); ++n) {
        RefreshCapabilities();
        builder.BuildBand(params, out, info, uint16_t(n), errors, m_capabilities,
                          [this](const std::string& text) { WriteDebug(text); });
    }
    params.sweeps.push_back(out);
    params.sweepInfos.push_back(info);
}

void CESCSweepAgentMBTxRefCal::Build_Sweep(CESCParams& params, uint16_t& i)
{
    esc_fcomp::BuildSweep(*this, params, i, esc_fcomp::BuildRule::MBTxRefCal);
}

void CESCSweepAgentMBTxRefCal::TE_Configure_Sweep(CESCParams& params, uint16_t i)
{
    constexpr const char* kWhere = "CESCSweepAgentMBTxRefCal::TE_Configure_Sweep";
    CTimeProfiler::CTimestamp ts(kWhere, detail_CESCSweepAgentRefCal::kProfile);
    esc_fcomp::ConfigureSweep(RequireMeasurementManager(kWhere), params, i, esc_fcomp::ConfigureForm::MBTxRefCal);
}

void CESCSweepAgentMBTxRefCal::TE_Execute_Sweep(CESCParams&, uint16_t)
{
    constexpr const char* kWhere = "CESCSweepAgentMBTxRefCal::TE_Execute_Sweep";
    CTimeProfiler::CTimestamp ts(kWhere, detail_CESCSweepAgentRefCal::kProfile);
    RequireMeasurementManager(kWhere).TE_Start_Cal_Sweep(true);
}

void CESCSweepAgentMBTxRefCal::TE_Fetch_Sweep_Results(CESCParams& params, uint16_t i)
{
    constexpr const char* kWhere = "CESCSweepAgentMBTxRefCal::TE_Fetch_Sweep_Results";
    CTimeProfiler::CTimestamp ts(kWhere, detail_CESCSweepAgentRefCal::kProfile);
    const std::string note = esc_fcomp::FetchRefCalResults(RequireMeasurementManager(kWhere), params, i, true);
    if (!note.empty())
        WriteDebug(note);
}
