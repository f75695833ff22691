#include "sweep/agents/CESCSweepAgentMBRxFreqComp.h"

#include <algorithm>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "base/CApplicationException.h"
#include "logging/CTimeProfiler.h"
#include "phonelib/band/CBandHelper.h"
#include "sweep/ESCRecordSetters.h"
#include "sweep/RxOffsetCharTableGenerator.h"
#include "sweep/EscMeasActionBuilders.h"
#include "sweep/agents/CESCSweepAgentSCell.h"
#include "sweep/agents/ESCFreqCompAgentOps.h"
#include "sweep/agents/ESCFreqCompParser.h"
#include "sweep/agents/ESCTestParser.h"

namespace detail_CESCSweepAgentMBRxFreqComp {

constexpr uint32_t kProfile = 4;
constexpr uint64_t kRxMeasurementFlag = 0x4000;
constexpr size_t kInstanceByte = 2;

uint32_t ChannelOf(const ESCSweepRecord& r) { return r.U32(EscRec::kChannels); }
int16_t RxResult(const ESCSweepRecord& r, unsigned d) { return r.Get<int16_t>(EscRec::kRxOffset + 64 * d); }
uint16_t RxActionCode(const ESCSweepRecord& r, unsigned d)
{
    return r.U16(EscRec::RxMeasEntry(d) + EscRec::RxMeas::kAction);
}
std::vector<unsigned> DevicesOf(uint8_t mask)
{
    std::vector<unsigned> out;
    for (unsigned d = 0; d < 8; ++d)
        if ((mask >> d) & 1u)
            out.push_back(d);
    return out;
}

constexpr double kNoDownlink = -115.0;

template <class T>
T At(const std::vector<T>& v, size_t k)
{
    return k < v.size() ? v[k] : T{};
}
uint8_t Bit(uint8_t device) { return device < 8 ? uint8_t(1u << device) : 0; }

// One record and tester step, reset, filled and appended per record.
class MBRxBuilder {
public:
    MBRxBuilder(sweep& out, const ESCSweepParamGroups& g, const ESCRadioSetupContext& setup)
        : m_out(out), m_g(g), m_setup(setup)
    {
    }
    void Begin(uint8_t instance)
    {
        ESC_ResetSweepRecord(&m_record);
        m_record.Set<uint16_t>(EscField::kSweepType, m_out.sweepNumber);
        m_record.Set<uint16_t>(EscField::kSubMode, 0);
        m_record.Set<uint8_t>(kInstanceByte, instance);
    }
    void Radio(uint32_t hold, uint16_t band, uint8_t master, uint8_t slave, uint8_t path1, uint8_t path2,
               const std::vector<uint32_t>& channels, uint32_t lengthUs)
    {
        const ESCWaveformParams& w = m_g.Waveform;
        const uint32_t tech = uint32_t(m_g.Common.Technology);
        if (channels.size() == 1)
            ESC_SetSweepRecordRadioConfig(m_record, 0, hold, tech, band, master, slave, path1, path2, w.WaveformType,
                                          w.TxBW, w.RxBW, w.NumRBs, w.StartRB, w.EulWaveformType, 1, channels.front(),
                                          uint16_t(lengthUs), 0, 0);
        else
            ESC_SetSweepRecordRadioConfigMulti(m_record, 0, hold, tech, band, master, slave, path1, path2,
                                               w.WaveformType, w.TxBW, w.RxBW, w.NumRBs, w.StartRB,
                                               w.EulWaveformType, uint32_t(channels.size()), channels,
                                               uint16_t(lengthUs), 0, 0);
    }
    void PathPair(uint8_t master, uint8_t slave) { ESC_SetRadioSetupActionsForPathPair(m_setup, master, slave, m_record); }
    // The Tx entry of the first PA state (`rgi`), or its blank (Tx off) form.
    void Tx(bool on, uint8_t rgi)
    {
        const ESCMBRxCharCalParams& m = m_g.MBRxCharCal;
        const uint8_t mask = Bit(m_g.Devices.MasterDevice);
        if (on) {
            const uint32_t bias = m.BiasList.empty() ? 0 : At(m.BiasList.front(), 0);
            ESC_SetSweepRecordTxConfig(m_record, At(m.PaStateList, 0), rgi, bias, 0, 0, At(m.IcqList, 0), 0, 0, 0.0, 0,
                                       0, 0, mask, 0, 0, 63, 1, 1, 0, 3, 0, 2, 2, 0, 0);
            m_record.Set<uint16_t>(EscField::kTxPurpose, 255);
        } else {
            ESC_SetSweepRecordTxConfig(m_record, 0, 0, 0, 0, 0, 0, 0, 0, 0.0, 0, 0, 0, mask, 0, 0, 63, 1, 1, 0, 3, 0, 0,
                                       0, 0, 0);
            m_record.Set<uint16_t>(EscField::kTxPurpose, 0);
        }
    }
    void Rx(uint8_t mask, size_t action, uint16_t calType, bool pathTable)
    {
        const ESCRxFCompParams& r = m_g.MBRxCharCal.Rx;
        const auto& table = m_g.Devices.RxDeviceEntries;
        ESC_SetSweepRecordRxConfig(m_record, mask, uint16_t(At(r.RxActionsList, action)),
                                   uint8_t(At(r.RxPMList, action)), uint16_t(At(r.ExpectedAgcList, action)), calType,
                                   pathTable ? table.data() : nullptr, pathTable ? uint32_t(table.size()) : 0, 0);
    }
    void NoResult()
    {
        m_record.Set<uint8_t>(EscField::kExpectsTEMeasurement, 0);
        m_record.Set<uint8_t>(EscField::kExpectsUEResult, 0);
    }
    void Kind(uint16_t kind) { m_record.Set<uint16_t>(EscField::kSubMode, kind); }
    void Append(uint32_t channel, double ulDbm, uint32_t lengthUs, double dlDbm, int32_t rfMode, uint8_t execute,
                int32_t carriers = 1)
    {
        esc_fcomp::AppendRecordAndStep(m_out, m_record, m_g, channel, ulDbm, lengthUs, dlDbm, rfMode, execute, carriers);
    }

private:
    sweep& m_out;
    const ESCSweepParamGroups& m_g;
    const ESCRadioSetupContext& m_setup;
    ESCSweepRecord m_record;
};

[[noreturn]] void Throw(const std::string& text)
{
    throw CApplicationException("GENERAL_EXCEPTION", text, "", -1, "");
}

} // namespace detail_CESCSweepAgentMBRxFreqComp

void BitMaskToIndex(uint16_t& mask, uint32_t& index)
{
    index = 0;
    for (uint32_t bit = 0; bit < 16; ++bit)
        if ((mask >> bit) & 1u) {
            index = bit;
            return;
        }
}

CESCSweepAgentMBRxFreqComp::CESCSweepAgentMBRxFreqComp() = default;
CESCSweepAgentMBRxFreqComp::~CESCSweepAgentMBRxFreqComp() = default;

std::string CESCSweepAgentMBRxFreqComp::GetAgentName()
{
    return "CESCSweepAgentMultibandRxFreqComp";
}

void CESCSweepAgentMBRxFreqComp::Build_Sweep(CESCParams& params, uint16_t& i)
{
    esc_fcomp::BuildSweep(*this, params, i, esc_fcomp::BuildRule::MBRx);
}

void CESCSweepAgentMBRxFreqComp::CreateSweepRecordList(CESCParams& params, sweep& entry, ESCSweepInfo& info,
                                                       uint16_t first, ErrorList& errors)
{
    using namespace detail_CESCSweepAgentMBRxFreqComp;
    const std::shared_ptr<IESCTestParser> test = GetESCTestParser();
    IESCFreqCompParser* parser = GetESCFreqCompParser();
    ESCParamBlock& block = params.paramBlock;
    uint32_t tuning = 0, firstTuning = 0, config = 0, firstLength = 0;
    for (size_t p = first; p < std::max<size_t>(block.sweeps.size(), size_t(first) + 1); ++p) {
        const uint16_t i = uint16_t(p);
        entry.records.clear();
        entry.testerSteps.clear();
        info.BandRxChars.clear();
        entry.agent = shared_from_this();
        ESCSweepParamGroups g;
        if (!test || parser == nullptr)
            errors.push_back("No ESC parameter parser is available for the multi-band Rx sweep " +
                             std::to_string(i) + ".");
        else {
            test->ValidateAndParseCommonParams(block, g.Common, i, errors);
            test->ValidateAndParseDeviceParams(block, g.Devices, i, errors);
            test->ValidateAndParseWfmParams(block, g.Waveform, i, errors);
            parser->ValidateAndParseMultiBandRxCharCalParams(block, g.MBRxCharCal, i, errors);
        }
        ESCMBRxCharCalParams& m = g.MBRxCharCal;
        // Every later parameter set keeps the first one's segment lengths.
        if (p == first) {
            tuning = g.Common.TuningSegmentLength;
            firstTuning = g.Common.FirstTuningSegmentLength;
            config = g.Common.ConfigSegmentLength;
            firstLength = m.SegmentLengthList.empty() ? 0 : At(m.SegmentLengthList.front(), 0);
        } else {
            g.Common.TuningSegmentLength = tuning;
            g.Common.FirstTuningSegmentLength = firstTuning;
            g.Common.ConfigSegmentLength = config;
            if (!m.SegmentLengthList.empty() && !m.SegmentLengthList.front().empty())
                m.SegmentLengthList.front().front() = firstLength;
        }
        if (errors.empty())
            BuildBands(params, entry, info, g, i);
        params.sweeps.push_back(entry);
        params.sweepInfos.push_back(info);
    }
}

void CESCSweepAgentMBRxFreqComp::BuildBands(CESCParams& params, sweep& out, ESCSweepInfo& info,
                                            ESCSweepParamGroups& g, uint16_t i)
{
    using namespace detail_CESCSweepAgentMBRxFreqComp;
    ESCParamBlock& block = params.paramBlock;
    RefreshCapabilities();
    out.sweepNumber = i < block.sweeps.size() ? block.sweeps[i].sweepType : out.sweepNumber;
    esc_fcomp::FillInfo(info, g, out.sweepNumber);
    ESCRadioSetupContext setup;
    setup.Mode = i < block.sweeps.size() ? block.sweeps[i].radioSetup : 0;
    setup.Devices = g.Devices;
    const ESCMBRxCharCalParams& m = g.MBRxCharCal;
    const ESCRxFCompParams& rx = m.Rx;
    ESCDeviceParams& d = g.Devices;
    const uint8_t rxMask = d.RxDeviceMask;
    const bool ca114 = out.sweepNumber == 114;
    const int32_t tech = g.Common.Technology;
    const uint32_t firstLength = m.SegmentLengthList.empty() ? 0 : At(m.SegmentLengthList.front(), 0);
    const uint32_t lastLength =
        m.SegmentLengthList.empty() || m.SegmentLengthList.back().empty() ? 0 : m.SegmentLengthList.back().back();
    const double ul = At(m.MaxExpectedPowerList, 0);
    const double firstDl = rx.DLLevelList.empty() ? kNoDownlink : rx.DLLevelList.front();
    auto dlOf = [&](size_t k) { return k < rx.DLLevelList.size() ? rx.DLLevelList[k] : kNoDownlink; };
    const size_t N = rx.RxActionsList.size();
    MBRxBuilder b(out, g, setup);

    for (size_t bi = 0; bi < m.BandList.size(); ++bi) {
        const uint16_t band = m.BandList[bi];
        const uint32_t ref = At(m.RefChannelList, bi);
        const int32_t rfMode = At(m.RfModeList, bi);
        const uint8_t instance = At(m.InstanceList, bi);
        d.RxDeviceMask = rxMask;
        if (m.EnableMultiChannelNoChar == 0) {
            ESCRxCharSettings perBand;
            perBand.Apply = 1;
            perBand.Block.Channels.assign(rx.RxChannelList.begin(), rx.RxChannelList.end());
            perBand.RefChannel = int32_t(ref);
            perBand.RfMode = rfMode;
            perBand.Band = band;
            perBand.Instance = instance;
            info.BandRxChars.push_back(perBand);
        }
        const std::vector<uint32_t> channels =
            m.EnableMultiChannelNoChar != 0 ? At(m.ChannelLists, bi) : std::vector<uint32_t>{ref};
        for (uint32_t ch : channels) {
            const std::vector<uint32_t> one{ch};
            if (rx.EnableSCellOnlyCal == 0) {
                b.Begin(instance);
                b.Radio(0, band, d.MasterDevice, d.SlaveDevice, 0, 0, one, firstLength);
                b.PathPair(d.MasterDevice, d.SlaveDevice);
                b.Tx(true, m.RgiList.empty() ? 0 : At(m.RgiList.front(), 0));
                b.Append(ch, ul, firstLength, firstDl, rfMode, 1);
                if (ca114) {
                    b.Begin(instance);
                    b.Radio(0, band, d.MasterDevice, d.SlaveDevice, 3, 2, one, firstLength);
                    b.PathPair(d.MasterDevice, d.SlaveDevice);
                    b.Tx(false, 0);
                    b.Append(ch, ul, firstLength, kNoDownlink, rfMode, 1);
                    for (size_t k = 0; k < N; ++k) {
                        b.Begin(instance);
                        b.Radio(1, band, d.MasterDevice, d.SlaveDevice, 3, 2, one, firstLength);
                        b.NoResult();
                        b.Append(ch, ul, firstLength, kNoDownlink, rfMode, 1);
                    }
                }
            }
            const uint8_t master = ca114 ? d.ScellMasterDevice : d.MasterDevice;
            const uint8_t slave = ca114 ? d.ScellSlaveDevice : d.SlaveDevice;
            const uint8_t mask = ca114 ? uint8_t(d.RxDeviceMask | ESC_GetSCellRxDeviceMask(d)) : d.RxDeviceMask;
            const uint32_t rxChannel = ca114 ? ch + 10 : ch;
            for (size_t k = 0; k < N; ++k) {
                b.Begin(instance);
                b.Radio(0, band, master, slave, 0, 0, std::vector<uint32_t>{rxChannel}, lastLength);
                b.PathPair(master, slave);
                if (k == 0 && !ca114)
                    b.Tx(true, 0);
                const uint32_t pm = At(rx.RxPMList, k);
                uint16_t calType = rx.RxCalType;
                if (tech == 11 && pm == 1)
                    calType = 15002;
                if (ca114)
                    calType = 5011;
                if (tech != 11 || pm == 0 || (pm == 1 && ch == ref))
                    b.Rx(mask, k, calType, true);
                else
                    b.NoResult();
                b.Append(ch, ul, lastLength, dlOf(k), rfMode, 1);
            }
            if (ch != ref)
                continue;
            if (rx.MeasureDC == 1) {
                const std::vector<uint32_t> two{ch, ch + 25};
                b.Begin(instance);
                b.Radio(1, band, d.MasterDevice, d.SlaveDevice, 0, 0, two, lastLength);
                b.PathPair(d.MasterDevice, d.SlaveDevice);
                b.Append(ch, ul, firstLength, firstDl, rfMode, 0, 2);
                for (size_t k = 0; k < N; ++k) {
                    b.Begin(instance);
                    b.Radio(0, band, d.MasterDevice, d.SlaveDevice, 0, 0, two, lastLength);
                    b.PathPair(d.MasterDevice, d.SlaveDevice);
                    b.Rx(d.RxDeviceMask, k, 2, true);
                    b.Append(ch, ul, lastLength, dlOf(k), rfMode, 1, 2);
                }
            }
            if (rx.Measure3C == 1) {
                const std::vector<uint32_t> three{ch, ch + 25, ch + 50};
                b.Begin(instance);
                b.Radio(1, band, d.MasterDevice, d.SlaveDevice, 0, 0, three, lastLength);
                b.PathPair(d.MasterDevice, d.SlaveDevice);
                b.Append(ch, ul, firstLength, firstDl, rfMode, 0, 3);
                for (size_t k = 0; k < N; ++k) {
                    b.Begin(instance);
                    b.Radio(0, band, d.MasterDevice, d.SlaveDevice, 0, 0, three, lastLength);
                    b.Rx(d.RxDeviceMask, k, 4, false);
                    b.Append(ch, ul, lastLength, dlOf(k), rfMode, 1, 3);
                }
            }
        }
        const int32_t pcellRfMode = At(m.PCellRfModeList, bi);
        if (rx.MeasureCA != 1 || pcellRfMode == -1)
            continue;
        // The carrier-aggregation block: PCELL held on its Tx settings, SCELL
        // Rx measured per channel.
        d.RxDeviceMask = uint8_t(d.RxDeviceMask | ESC_GetSCellRxDeviceMask(d));
        info.groups.Devices = d;
        const uint16_t pcellBand = At(m.PCellBandList, bi);
        const uint32_t pcellChannel = At(m.PCellChannelList, bi);
        const std::vector<uint32_t> pcell{pcellChannel};
        const bool levelChange = m_capabilities.featureFlags1to4[2] != 0;
        const double D = CBandHelper::IsTimeDivisionRFMode(rfMode) && levelChange ? kNoDownlink : firstDl;
        b.Begin(instance);
        b.Radio(0, pcellBand, d.PcellMasterDevice, d.PcellSlaveDevice, 3, 2, pcell, firstLength);
        b.PathPair(d.PcellMasterDevice, d.PcellSlaveDevice);
        b.Tx(true, m.RgiList.empty() ? 0 : At(m.RgiList.front(), 0));
        b.NoResult();
        b.Append(pcellChannel, ul, firstLength, D, pcellRfMode, 1);
        b.Begin(instance);
        b.Radio(0, pcellBand, d.MasterDevice, d.SlaveDevice, 3, 2, pcell, firstLength);
        b.Tx(false, 0);
        b.Append(pcellChannel, ul, firstLength, D, pcellRfMode, 1);
        for (size_t k = 0; k < N; ++k) {
            b.Begin(instance);
            b.Radio(1, pcellBand, d.PcellMasterDevice, d.PcellSlaveDevice, 3, 2, pcell, firstLength);
            b.NoResult();
            b.Append(pcellChannel, ul, firstLength, rx.EnableSCellOnlyCal != 0 ? dlOf(k) : D, pcellRfMode, 1);
        }
        const uint8_t scellMask = ESC_GetSCellRxDeviceMask(d);
        for (uint32_t ch : channels) {
            const std::vector<uint32_t> one{ch};
            for (int h = 0; h < (rx.EnableSCellOnlyCal != 0 ? 2 : 1); ++h) {
                b.Begin(instance);
                b.Radio(1, band, d.ScellMasterDevice, d.ScellSlaveDevice, 2, 2, one, firstLength);
                b.PathPair(d.ScellMasterDevice, d.ScellSlaveDevice);
                b.Kind(10);
                b.NoResult();
                b.Append(ch, ul, firstLength, firstDl, rfMode, 0);
            }
            for (size_t k = 0; k < N; ++k) {
                b.Begin(instance);
                b.Radio(0, band, d.ScellMasterDevice, d.ScellSlaveDevice, 0, 0, one, lastLength);
                b.Kind(10);
                b.PathPair(d.ScellMasterDevice, d.ScellSlaveDevice);
                b.Rx(scellMask, k, rx.RxCalType, true);
                b.Append(ch, ul, lastLength, dlOf(k), rfMode, 1);
            }
        }
    }
}

void CESCSweepAgentMBRxFreqComp::TE_Configure_Sweep(CESCParams& params, uint16_t i)
{
    constexpr const char* kWhere = "CESCSweepAgentMBRxFreqComp::TE_Configure_Sweep";
    CTimeProfiler::CTimestamp ts(kWhere, detail_CESCSweepAgentMBRxFreqComp::kProfile);
    esc_fcomp::ConfigureSweep(RequireMeasurementManager(kWhere), params, i,
                              esc_fcomp::ConfigureForm::FirstStepStagger);
}

void CESCSweepAgentMBRxFreqComp::TE_Execute_Sweep(CESCParams&, uint16_t)
{
    constexpr const char* kWhere = "CESCSweepAgentMBRxFreqComp::TE_Execute_Sweep";
    CTimeProfiler::CTimestamp ts(kWhere, detail_CESCSweepAgentMBRxFreqComp::kProfile);
    RequireMeasurementManager(kWhere).TE_Start_Cal_Sweep(true);
}

void CESCSweepAgentMBRxFreqComp::TE_Fetch_Sweep_Results(CESCParams&, uint16_t)
{
    constexpr const char* kWhere = "CESCSweepAgentMBRxFreqComp::TE_Fetch_Sweep_Results";
    CTimeProfiler::CTimestamp ts(kWhere, detail_CESCSweepAgentMBRxFreqComp::kProfile);
    esc_fcomp::SwitchDownlinkOff(RequireLinkManager(kWhere));
}

void CESCSweepAgentMBRxFreqComp::UUT_Fetch_Sweep_Results(CESCParams& params, uint16_t i)
{
    CTimeProfiler::CTimestamp ts("CESCSweepAgentMBRxFreqComp::UUT_Fetch_Sweep_Results",
                                 detail_CESCSweepAgentMBRxFreqComp::kProfile);
    // The base fetch also applies the Rx path-loss deltas; the predicted
    // records are copies of measured ones and carry them already.
    CESCSweepAgent::UUT_Fetch_Sweep_Results(params, i);
    sweep& s = params.sweeps.at(i);
    ESCSweepInfo& info = params.sweepInfos.at(i);
    if (params.skipBandRxCharApply == 0)
        for (ESCRxCharSettings& band : info.BandRxChars)
            Apply_Rx_Char_Deltas(s, info, band.Block, uint32_t(band.RefChannel), uint32_t(band.RfMode), band.Band,
                                 band.Instance);
    if (info.RxChar.Apply == 1) {
        ESCRxCharSettings& rx = info.RxChar;
        Apply_Rx_Char_Deltas(s, info, rx.Block, uint32_t(rx.RefChannel), uint32_t(rx.RfMode), rx.Band, rx.Instance);
    }
}

void CESCSweepAgentMBRxFreqComp::Apply_Rx_Char_Deltas(sweep& entry, ESCSweepInfo& info, ESCRxParamBlock& rx,
                                                      uint32_t refChannel, uint32_t rfMode, uint16_t band,
                                                      uint8_t instance)
{
    using namespace detail_CESCSweepAgentMBRxFreqComp;
    info.RxChar.RefChannel = int32_t(refChannel);
    const std::vector<unsigned> devices = DevicesOf(info.groups.Devices.RxDeviceMask);
    std::map<unsigned, RxCharOffsetMap> offsets;
    const RxOffsetCharTableGenerator& table = RxOffsetCharTableGenerator::GetInstance();
    for (unsigned d : devices)
        table.GetRxOffsets(int32_t(rfMode), d, instance, offsets[d]);

    const uint16_t type = entry.sweepNumber;
    if (rx.Channels.empty() && !devices.empty()) {
        // Every characterized channel of the first device, one per downlink
        // frequency, in ascending frequency.
        const int nvMode = CBandHelper::RFModeToNVMode(int(rfMode));
        std::map<double, uint32_t> byFrequency;
        for (const auto& [key, value] : offsets[devices.front()]) {
            const bool intraKind = std::get<0>(key) == 4;
            if (intraKind != (type == 14))
                continue;
            const uint32_t channel = std::get<2>(key);
            byFrequency.emplace(CBandHelper::CalculateDLFrequency(nvMode, int(channel), true), channel);
        }
        for (const auto& [frequency, channel] : byFrequency)
            rx.Channels.push_back(int32_t(channel));
    }

    const uint32_t refRecordChannel = type == 114 ? refChannel + 10 : refChannel;
    std::map<unsigned, RxCharOffsetMap> deltas;
    std::vector<ESCSweepRecord> templates;
    entry.records.reserve(entry.records.size() + rx.Channels.size() * rx.LnaStates.size());
    for (const ESCSweepRecord& r : entry.records) {
        if (ChannelOf(r) != refRecordChannel || r.U16(EscRec::kBand) != band ||
            (r.Get<uint64_t>(EscRec::kOpcode) & kRxMeasurementFlag) == 0)
            continue;
        bool lastHasDelta = false;
        for (unsigned d : DevicesOf(r.U8(EscRec::kRxFlag))) {
            uint16_t actionMask = r.U16(EscRec::kRxAction);
            uint32_t lna = 0;
            BitMaskToIndex(actionMask, lna);
            const RxCharOffsetKey key(ESC_GetRxMeasKind(r, d), lna, refRecordChannel, r.U8(EscRec::kRxPowerMode));
            lastHasDelta = false;
            const uint16_t code = RxActionCode(r, d);
            const auto found = offsets[d].find(key);
            if (code != 2 && code != 8 && found != offsets[d].end()) {
                deltas[d][key] = int16_t(RxResult(r, d) - found->second);
                lastHasDelta = true;
            }
        }
        if (lastHasDelta)
            templates.push_back(r);
    }

    for (size_t c = 0; c < rx.Channels.size(); ++c) {
        uint32_t channel = uint32_t(rx.Channels[c]);
        if (type == 114 && c + 1 < rx.Channels.size())
            channel += 10;
        for (ESCSweepRecord& t : templates) {
            t.Set<uint32_t>(EscRec::kChannels, channel);
            for (unsigned d : DevicesOf(t.U8(EscRec::kRxFlag))) {
                uint16_t actionMask = t.U16(EscRec::kRxAction);
                uint32_t lna = 0;
                BitMaskToIndex(actionMask, lna);
                const uint32_t kind = ESC_GetRxMeasKind(t, d);
                const uint32_t pm = t.U8(EscRec::kRxPowerMode);
                const auto offset = offsets[d].find(RxCharOffsetKey(kind, lna, channel, pm));
                if (offset == offsets[d].end())
                    Throw(" Rx_Char_Data File does not contain data for channel" + std::to_string(channel));
                const auto delta = deltas[d].find(RxCharOffsetKey(kind, lna, refRecordChannel, pm));
                if (delta == deltas[d].end())
                    Throw(" Rx_Char_Deltas not found");
                t.Set<int16_t>(EscRec::kRxOffset + 64 * d, int16_t(offset->second + delta->second));
            }
        }
        // After the run of records of this band and instance; at the end
        // when there is none.
        auto& records = entry.records;
        auto inRun = [&](const ESCSweepRecord& r) {
            return r.U16(EscRec::kBand) == band && r.U8(kInstanceByte) == instance;
        };
        auto first = std::find_if(records.begin(), records.end(), inRun);
        auto end = first == records.end() ? records.end() : std::find_if_not(first, records.end(), inRun);
        records.insert(end, templates.begin(), templates.end());
    }
}
