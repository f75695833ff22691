#include "sweep/agents/CESCSweepAgentIntraFreqComp.h"

#include <cstdint>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "base/CApplicationException.h"
#include "logging/CTimeProfiler.h"
#include "phonelib/band/CBandHelper.h"
#include "sweep/ESCRecordSetters.h"
#include "sweep/EscMeasActionBuilders.h"
#include "sweep/agents/ESCFreqCompAgentOps.h"
#include "sweep/agents/ESCFreqCompParser.h"
#include "sweep/agents/ESCTestParser.h"

namespace detail_CESCSweepAgentIntraFreqComp {

constexpr uint32_t kProfile = 4;
constexpr double kNoDownlink = -115.0;
constexpr uint32_t kSCellOffset = 10;  // SCELL channel above the PCELL channel
constexpr uint16_t kIntraCARxCalType = 5011;
constexpr size_t kInstanceByte = 2;
constexpr size_t kCarrierDevices = 26;  // PCELL master, PCELL slave, SCELL master, SCELL slave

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
template <class T>
void Extend(std::vector<T>& v, size_t count, T fill)
{
    v.insert(v.end(), count, fill);
}
template <class T>
void ExtendByLast(std::vector<T>& v, size_t count)
{
    if (!v.empty())
        Extend(v, count, v.back());
}

uint8_t Bit(uint8_t device) { return device < 8 ? uint8_t(1u << device) : 0; }

// One record, reset and marked with the sweep type, filled and appended with
// its tester step.
class IntraBuilder {
public:
    IntraBuilder(sweep& out, const ESCSweepParamGroups& g) : m_out(out), m_g(g) {}

    ESCSweepRecord& Begin()
    {
        ESC_ResetSweepRecord(&m_record);
        m_record.Set<uint16_t>(EscField::kSweepType, m_out.sweepNumber);
        m_record.Set<uint16_t>(EscField::kSubMode, 0);
        return m_record;
    }
    void Radio(uint16_t band, uint8_t master, uint8_t slave, uint8_t path1, uint8_t path2, uint32_t channel,
               uint32_t lengthUs)
    {
        const ESCWaveformParams& w = m_g.Waveform;
        ESC_SetSweepRecordRadioConfig(m_record, 0, 0, uint32_t(m_g.Common.Technology), band, master, slave, path1,
                                      path2, w.WaveformType, w.TxBW, w.RxBW, w.NumRBs, w.StartRB, w.EulWaveformType, 1,
                                      channel, uint16_t(lengthUs), 0, 0);
    }
    // The Tx entry of the master device with the given PA settings (flags 1:
    // PA settings written) and Tx level key.
    void Tx(uint8_t paState, uint8_t rgi, uint32_t bias, uint32_t icq, uint8_t hdet, uint8_t lpmHdet,
            uint16_t levelKey, uint8_t selector, uint8_t a)
    {
        ESC_SetSweepRecordTxConfig(m_record, paState, rgi, bias, 0, 0, icq, 0, 0, 0.0, 0, hdet, lpmHdet,
                                   Bit(m_g.Devices.MasterDevice), levelKey, 0, 63, 1, 1, 0, 3, 0, selector, a, 0, 0);
    }
    // The master device's Tx entry without PA settings (PA state 255).
    void TxNone(uint16_t levelKey)
    {
        ESC_SetSweepRecordTxConfig(m_record, 255, 0, 0, 0, 0, 0, 1, 0, 0.0, 0, 0, 0, Bit(m_g.Devices.MasterDevice),
                                   levelKey, 0, 0, 0, 0, 0, 0, 0, 2, 2, 0, 0);
    }
    void Rx(const ESCRxFCompParams& r, size_t action)
    {
        const ESCDeviceParams& d = m_g.Devices;
        ESC_SetSweepRecordRxConfig(m_record, d.RxDeviceMask, uint16_t(At(r.RxActionsList, action)),
                                   uint8_t(At(r.RxPMList, action)), uint16_t(At(r.ExpectedAgcList, action)),
                                   kIntraCARxCalType, d.RxDeviceEntries.data(), uint32_t(d.RxDeviceEntries.size()), 0);
    }
    void Append(uint32_t channel, double ulDbm, uint32_t lengthUs, double dlDbm, int32_t rfMode)
    {
        esc_fcomp::AppendRecordAndStep(m_out, m_record, m_g, channel, ulDbm, lengthUs, dlDbm, rfMode, 1, 1);
    }
    ESCSweepRecord& Record() { return m_record; }

private:
    sweep& m_out;
    const ESCSweepParamGroups& m_g;
    ESCSweepRecord m_record;
};

// The Rx actions and the Tx PA-state lists grown to the same length by
// repeating their last entries (zeros for the purposes); the Rx segment
// lengths grow by the same count.
size_t EqualiseLists(ESCSweepParamGroups& g)
{
    ESCTxFCompParams& t = g.TxFComp;
    ESCRxFCompParams& r = g.RxFComp;
    const size_t P = t.PaStateList.size();
    const size_t A = r.RxActionsList.size();
    if (P > A) {
        const size_t n = P - A;
        ExtendByLast(r.DLLevelList, n);
        ExtendByLast(r.RxActionsList, n);
        ExtendByLast(r.ExpectedAgcList, n);
        ExtendByLast(r.RxPMList, n);
        ExtendByLast(g.Common.SegmentLength, n);
    } else if (A > P) {
        const size_t n = A - P;
        for (std::vector<uint32_t>* list : {&t.PaStateList, &t.RgiList, &t.BiasList, &t.IqGainList, &t.EnvScaleList,
                                            &t.PaQuiescentCurrentList, &t.HdetAvgsList, &t.LpmHdetAvgsList,
                                            &t.SegmentLengthList})
            ExtendByLast(*list, n);
        ExtendByLast(t.MaxFreqCompPwrList, n);
        Extend(t.PurposeList, n, 0u);
        ExtendByLast(g.Common.SegmentLength, n);
    }
    return P > A ? P : A;
}

} // namespace detail_CESCSweepAgentIntraFreqComp

CESCSweepAgentIntraFreqComp::CESCSweepAgentIntraFreqComp() = default;
CESCSweepAgentIntraFreqComp::~CESCSweepAgentIntraFreqComp() = default;

std::string CESCSweepAgentIntraFreqComp::GetAgentName()
{
    return "CESCSweepAgentIntraFreqComp";
}

void CESCSweepAgentIntraFreqComp::Build_Sweep(CESCParams& params, uint16_t& i)
{
    esc_fcomp::BuildSweep(*this, params, i, esc_fcomp::BuildRule::IntraCA);
}

void CESCSweepAgentIntraFreqComp::CreateSweepRecordList(CESCParams& params, sweep& out, ESCSweepInfo& info,
                                                        uint16_t i, ErrorList& errors)
{
    using namespace detail_CESCSweepAgentIntraFreqComp;
    out.agent = shared_from_this();
    const std::shared_ptr<IESCTestParser> test = GetESCTestParser();
    IESCFreqCompParser* parser = GetESCFreqCompParser();
    if (!test || parser == nullptr) {
        errors.push_back("No ESC parameter parser is available for the intra-band CA frequency-compensation sweep " +
                         std::to_string(i) + ".");
        return;
    }
    ESCParamBlock& block = params.paramBlock;
    ESCSweepParamGroups g;
    test->ValidateAndParseCommonParams(block, g.Common, i, errors);
    test->ValidateAndParseDeviceParams(block, g.Devices, i, errors);
    test->ValidateAndParseWfmParams(block, g.Waveform, i, errors);
    g.Execution.EnableSweepMode = 1;
    parser->ValidateAndParseExecutionFlags(block, g.Execution, i, errors);
    parser->ValidateAndParseTxFCompSweepParams(block, g.TxFComp, i, errors);
    parser->ValidateAndParseRxFCompSweepParams(block, g.RxFComp, i, errors);
    test->ValidateAndParseComputeParams(block, g.Compute, i, errors);
    ESCRadioSetupContext setup;
    setup.Mode = i < block.sweeps.size() ? block.sweeps[i].radioSetup : 0;
    setup.Devices = g.Devices;
    if (!errors.empty())
        return;

    RefreshCapabilities();
    out.sweepNumber = i < block.sweeps.size() ? block.sweeps[i].sweepType : out.sweepNumber;
    const size_t N = EqualiseLists(g);
    esc_fcomp::FillInfo(info, g, out.sweepNumber);
    out.records.clear();
    out.testerSteps.clear();

    const ESCCommonParams& c = g.Common;
    const ESCDeviceParams& d = g.Devices;
    const ESCTxFCompParams& tx = g.TxFComp;
    const ESCRxFCompParams& rx = g.RxFComp;
    const uint32_t firstLength = First(tx.SegmentLengthList);
    const int nvMode = CBandHelper::RFModeToNVMode(c.RfMode);
    IntraBuilder b(out, g);
    for (size_t ci = 0; ci < tx.TxChannelList.size(); ++ci) {
        const uint32_t C = tx.TxChannelList[ci];
        if (m_measurementManager == nullptr) {
            errors.push_back("Failed to get Measurement Manager. CESCSweepAgentIntraFreqComp::CreateSweepRecordList");
            return;
        }
        RefreshCapabilities();
        const bool txRecords = ci == 0 || m_capabilities.listModeSupport == 0;
        const double D = m_capabilities.featureFlags1to4[2] != 0 ? kNoDownlink : First(rx.DLLevelList);

        // PCELL: held on the first PA settings, then (outside list mode
        // after the first channel) Tx off.
        b.Begin();
        b.Radio(c.Band, d.MasterDevice, d.SlaveDevice, 3, 2, C, firstLength);
        ESC_SetRadioSetupActionsForPathPair(setup, d.MasterDevice, d.SlaveDevice, b.Record());
        if (txRecords)
            b.Tx(uint8_t(First(tx.PaStateList)), uint8_t(First(tx.RgiList)), First(tx.BiasList),
                 First(tx.PaQuiescentCurrentList), uint8_t(First(tx.HdetAvgsList)), uint8_t(First(tx.LpmHdetAvgsList)),
                 0, 2, 2);
        b.Record().Set<uint8_t>(EscField::kExpectsTEMeasurement, 0);
        b.Append(C, First(tx.MaxFreqCompPwrList), firstLength, D, c.RfMode);
        if (txRecords) {
            b.Begin();
            b.Radio(c.Band, d.MasterDevice, d.SlaveDevice, 3, 2, C, firstLength);
            ESC_SetRadioSetupActionsForPathPair(setup, d.MasterDevice, d.SlaveDevice, b.Record());
            b.Tx(0, 0, 0, 0, 0, 0, 0, 0, 0);
            b.Append(C, First(tx.MaxFreqCompPwrList), firstLength, D, c.RfMode);
        }

        // SCELL: one Rx measurement per action, 10 channels above.
        for (size_t k = 0; k < N; ++k) {
            const uint32_t S = C + kSCellOffset;
            const bool valid = CBandHelper::IsValidChannel(nvMode, int(S)) ||
                               (c.RfMode == 83 && CBandHelper::IsValidDLChannel(nvMode, int(S)));
            if (!valid) {
                std::ostringstream text;
                text << "\nMESSAGE:\nSCELL Cal Channel:" << S << " corresponding to PCELL channel: " << C
                     << " is out of the valid channel range of the band.\n\nEXPLANATION:\nIn Intra-CA FreqComp "
                        "Calibration, PCELL channel is picked from Tx_Channel_list in RF Cal parameter file and for "
                        "every PCELL Channel corresponding SCELL channel used is PCELL Channel+"
                     << kSCellOffset
                     << ". The SCELL channel has fallen out of the valid range of channels for this band.\n\n\nFIX:\n"
                        "Reduce PCELL channel in Tx_Channel_list param by at least "
                     << kSCellOffset << " and Retry.\n";
                throw CApplicationException("GENERAL_EXCEPTION", text.str(), "", -1, "");
            }
            ESCSweepRecord& r = b.Begin();
            b.Radio(c.Band, d.ScellMasterDevice, d.ScellSlaveDevice, 2, 2, S, firstLength);
            r.Set<uint8_t>(kCarrierDevices, d.PcellMasterDevice);
            r.Set<uint8_t>(kCarrierDevices + 1, d.PcellSlaveDevice);
            r.Set<uint8_t>(kCarrierDevices + 2, d.ScellMasterDevice);
            r.Set<uint8_t>(kCarrierDevices + 3, d.ScellSlaveDevice);
            ESC_SetRadioSetupActionsForPathPair(setup, d.ScellMasterDevice, d.ScellSlaveDevice, r);
            b.TxNone(0);
            b.Rx(rx, k);
            b.Append(C, At(tx.MaxFreqCompPwrList, k), At(tx.SegmentLengthList, k), At(rx.DLLevelList, k), c.RfMode);
        }
    }
}

void CESCSweepAgentIntraFreqComp::TE_Configure_Sweep(CESCParams& params, uint16_t i)
{
    constexpr const char* kWhere = "CESCSweepAgentIntraFreqComp::TE_Configure_Sweep";
    CTimeProfiler::CTimestamp ts(kWhere, detail_CESCSweepAgentIntraFreqComp::kProfile);
    esc_fcomp::ConfigureSweep(RequireMeasurementManager(kWhere), params, i, esc_fcomp::ConfigureForm::Standard);
}

void CESCSweepAgentIntraFreqComp::TE_Execute_Sweep(CESCParams&, uint16_t)
{
    constexpr const char* kWhere = "CESCSweepAgentIntraFreqComp::TE_Execute_Sweep";
    CTimeProfiler::CTimestamp ts(kWhere, detail_CESCSweepAgentIntraFreqComp::kProfile);
    RequireMeasurementManager(kWhere).TE_Start_Cal_Sweep(true);
}

void CESCSweepAgentIntraFreqComp::TE_Fetch_Sweep_Results(CESCParams&, uint16_t)
{
    constexpr const char* kWhere = "CESCSweepAgentIntraFreqComp::TE_Fetch_Sweep_Results";
    CTimeProfiler::CTimestamp ts(kWhere, detail_CESCSweepAgentIntraFreqComp::kProfile);
    esc_fcomp::SwitchDownlinkOff(RequireLinkManager(kWhere));
}

CESCSweepAgentMBIntraFreqComp::CESCSweepAgentMBIntraFreqComp() = default;
CESCSweepAgentMBIntraFreqComp::~CESCSweepAgentMBIntraFreqComp() = default;

std::string CESCSweepAgentMBIntraFreqComp::GetAgentName()
{
    return "CESCSweepAgentMultibandsIntraFreqComp";
}

void CESCSweepAgentMBIntraFreqComp::Build_Sweep(CESCParams& params, uint16_t& i)
{
    esc_fcomp::BuildSweep(*this, params, i, esc_fcomp::BuildRule::MBIntraCA);
}

void CESCSweepAgentMBIntraFreqComp::CreateSweepRecordList(CESCParams& params, sweep& out, ESCSweepInfo& info,
                                                          uint16_t i, ErrorList& errors)
{
    using namespace detail_CESCSweepAgentIntraFreqComp;
    out.agent = shared_from_this();
    const std::shared_ptr<IESCTestParser> test = GetESCTestParser();
    IESCFreqCompParser* parser = GetESCFreqCompParser();
    if (!test || parser == nullptr) {
        errors.push_back("No ESC parameter parser is available for the multi-band intra-band CA sweep " +
                         std::to_string(i) + ".");
        return;
    }
    ESCParamBlock& block = params.paramBlock;
    ESCSweepParamGroups g;
    test->ValidateAndParseCommonParams(block, g.Common, i, errors);
    g.Execution.EnableSweepMode = 1;
    parser->ValidateAndParseExecutionFlags(block, g.Execution, i, errors);
    test->ValidateAndParseDeviceParams(block, g.Devices, i, errors);
    test->ValidateAndParseWfmParams(block, g.Waveform, i, errors);
    parser->ValidateAndParseMultiBandRxCharCalParams(block, g.MBRxCharCal, i, errors);
    test->ValidateAndParseComputeParams(block, g.Compute, i, errors);
    ESCMultiBandCommon bandRecord;
    test->CopyMultiBandCommonParams(block, bandRecord, i, errors);
    if (!errors.empty())
        return;

    RefreshCapabilities();
    const ESCMBRxCharCalParams& m = g.MBRxCharCal;
    g.RxFComp = m.Rx;
    out.sweepNumber = i < block.sweeps.size() ? block.sweeps[i].sweepType : out.sweepNumber;
    esc_fcomp::FillInfo(info, g, out.sweepNumber);
    info.BandRxChars.clear();
    bandRecord.Technology = g.Common.Technology;
    out.records.clear();
    out.testerSteps.clear();

    const ESCDeviceParams& d = g.Devices;
    const ESCRxFCompParams& rx = m.Rx;
    const uint32_t firstLength = m.SegmentLengthList.empty() ? 0 : First(m.SegmentLengthList.front());
    const uint32_t lastLength = m.SegmentLengthList.empty() ? 0 : Last(m.SegmentLengthList.back());
    const double ul = First(m.MaxExpectedPowerList);
    const double firstDl = rx.DLLevelList.empty() ? kNoDownlink : rx.DLLevelList.front();
    IntraBuilder b(out, g);
    for (size_t bi = 0; bi < m.BandList.size(); ++bi) {
        bandRecord.Band = m.BandList[bi];
        bandRecord.RfMode = At(m.RfModeList, bi);
        bandRecord.Instance = uint8_t(At(m.InstanceList, bi));
        // The band's prediction settings, which the phone fetch applies.
        ESCRxCharSettings perBand;
        perBand.Apply = 1;
        perBand.Block.Channels.assign(rx.RxChannelList.begin(), rx.RxChannelList.end());
        perBand.RefChannel = int32_t(At(m.RefChannelList, bi));
        perBand.RfMode = bandRecord.RfMode;
        perBand.Band = bandRecord.Band;
        perBand.Instance = bandRecord.Instance;
        info.BandRxChars.push_back(perBand);

        for (uint32_t ch : At(m.ChannelLists, bi)) {
            ESCSweepRecord& pcell = b.Begin();
            pcell.Set<uint8_t>(kInstanceByte, bandRecord.Instance);
            b.Radio(bandRecord.Band, d.MasterDevice, d.SlaveDevice, 3, 2, ch, firstLength);
            b.Tx(First(m.PaStateList), m.RgiList.empty() ? 0 : First(m.RgiList.front()),
                 m.BiasList.empty() ? 0 : First(m.BiasList.front()), First(m.IcqList), 0, 0, 255, 2, 2);
            b.Append(ch, ul, firstLength, firstDl, bandRecord.RfMode);
            for (size_t k = 0; k < rx.RxActionsList.size(); ++k) {
                ESCSweepRecord& scell = b.Begin();
                scell.Set<uint8_t>(kInstanceByte, bandRecord.Instance);
                b.Radio(bandRecord.Band, d.ScellMasterDevice, d.ScellSlaveDevice, 2, 2, ch + kSCellOffset,
                        lastLength);
                b.Rx(rx, k);
                b.Append(ch, ul, lastLength, At(rx.DLLevelList, k), bandRecord.RfMode);
            }
        }
    }
}
