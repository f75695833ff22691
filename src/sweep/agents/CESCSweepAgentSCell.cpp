#include "sweep/agents/CESCSweepAgentSCell.h"

#include <cstdint>
#include <stdexcept>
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

namespace detail_CESCSweepAgentSCell {

constexpr uint32_t kProfile = 4;
constexpr double kNoDownlink = -115.0;
constexpr double kHoldUplink = 28.0;
constexpr double kDualCarrierUplink = 16.0;
constexpr uint16_t kSCellKind = 10;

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

uint8_t Bit(uint8_t device) { return device < 8 ? uint8_t(1u << device) : 0; }

// One record buffer and tester step, reset, filled and appended per record.
class SCellBuilder {
public:
    SCellBuilder(sweep& out, const ESCSweepParamGroups& g, const ESCRadioSetupContext& setup)
        : m_out(out), m_g(g), m_setup(setup)
    {
    }

    ESCSweepRecord& Begin()
    {
        ESC_ResetSweepRecord(&m_record);
        m_record.Set<uint16_t>(EscField::kSweepType, m_out.sweepNumber);
        m_record.Set<uint16_t>(EscField::kSubMode, 0);
        return m_record;
    }
    void Radio(uint32_t hold, uint16_t band, uint8_t master, uint8_t slave, uint8_t path1, uint8_t path2,
               const std::vector<uint32_t>& channels)
    {
        const ESCWaveformParams& w = m_g.Waveform;
        const uint16_t length = uint16_t(First(m_g.TxFComp.SegmentLengthList));
        const uint32_t tech = uint32_t(m_g.Common.Technology);
        if (channels.size() == 1)
            ESC_SetSweepRecordRadioConfig(m_record, 0, hold, tech, band, master, slave, path1, path2,
                                          w.WaveformType, w.TxBW, w.RxBW, w.NumRBs, w.StartRB, w.EulWaveformType, 1,
                                          channels.front(), length, 0, 0);
        else
            ESC_SetSweepRecordRadioConfigMulti(m_record, 0, hold, tech, band, master, slave, path1, path2,
                                               w.WaveformType, w.TxBW, w.RxBW, w.NumRBs, w.StartRB,
                                               w.EulWaveformType, uint32_t(channels.size()), channels, length, 0, 0);
    }
    void PathPair(uint8_t master, uint8_t slave)
    {
        ESC_SetRadioSetupActionsForPathPair(m_setup, master, slave, m_record);
    }
    // The PCELL Tx entry (`held`) or its blank form.
    void PCellTx(uint8_t mask, bool held)
    {
        const ESCTxFCompParams& t = m_g.TxFComp;
        const ESCRxFCompParams& r = m_g.RxFComp;
        if (held)
            ESC_SetSweepRecordTxConfig(m_record, r.CAPCellPAState, r.CAPCellRGI, First(t.BiasList), 0, 0,
                                       First(t.PaQuiescentCurrentList), 0, 0, 0.0, 0,
                                       uint8_t(First(t.HdetAvgsList)), uint8_t(First(t.LpmHdetAvgsList)), mask, 0, 0,
                                       63, 1, 1, 0, 3, 0, 2, 2, 0, 0);
        else
            ESC_SetSweepRecordTxConfig(m_record, 0, 0, 0, 0, 0, 0, 0, 0, 0.0, 0, 0, 0, mask, 0, 0, 63, 1, 1, 0, 3, 0,
                                       0, 0, 0, 0);
    }
    void NoRx()
    {
        m_record.Set<uint16_t>(EscRec::kRxAction, 0xFFFF);
        m_record.Set<uint8_t>(EscRec::kRxPowerMode, 0);
        m_record.Set<uint16_t>(EscRec::kExpectedRxAgc, 0);
        m_record.Set<uint8_t>(EscRec::kRxFlag, 0);
    }
    void HeldRx()
    {
        m_record.Set<uint16_t>(EscRec::kExpectedRxAgc, 128);
        m_record.Set<uint8_t>(EscRec::kRxFlag, 3);
    }
    void Rx(uint8_t mask, size_t action, uint16_t calType)
    {
        const ESCRxFCompParams& r = m_g.RxFComp;
        ESC_SetSweepRecordRxConfig(m_record, mask, uint16_t(At(r.RxActionsList, action)),
                                   uint8_t(At(r.RxPMList, action)), uint16_t(At(r.ExpectedAgcList, action)), calType,
                                   m_g.Devices.RxDeviceEntries.data(), uint32_t(m_g.Devices.RxDeviceEntries.size()),
                                   0);
    }
    void Kind(uint16_t kind) { m_record.Set<uint16_t>(EscField::kSubMode, kind); }
    void Measured(uint8_t x) { m_record.Set<uint8_t>(EscField::kExpectsTEMeasurement, x); }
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

} // namespace detail_CESCSweepAgentSCell

uint8_t ESC_GetSCellRxDeviceMask(ESCDeviceParams devices)
{
    const uint8_t mask = devices.RxDeviceMask;
    const auto has = [mask](uint8_t device, const char* role) {
        if (device > 7)
            throw std::out_of_range(std::string("The ") + role + " device " + std::to_string(device) +
                                    " lies outside the 8-bit Rx device mask.");
        return (mask >> device) & 1u;
    };
    const bool master = has(devices.MasterDevice, "master");
    const bool slave = has(devices.SlaveDevice, "slave");
    if (!master && !slave)
        return mask;
    uint8_t out = 0;
    if (master)
        out |= detail_CESCSweepAgentSCell::Bit(devices.ScellMasterDevice);
    if (slave)
        out |= detail_CESCSweepAgentSCell::Bit(devices.ScellSlaveDevice);
    return out;
}

CESCSweepAgentSCell::CESCSweepAgentSCell() = default;
CESCSweepAgentSCell::~CESCSweepAgentSCell() = default;

std::string CESCSweepAgentSCell::GetAgentName()
{
    return "CESCSweepAgentSCell";
}

void CESCSweepAgentSCell::CreateSweepRecordList(CESCParams& params, sweep& out, ESCSweepInfo& info, uint16_t i,
                                                ErrorList& errors)
{
    BuildRecords(params, out, info, i, errors, false);
}

void CESCSweepAgentSCell::BuildRecords(CESCParams& params, sweep& out, ESCSweepInfo& info, uint16_t i,
                                       ErrorList& errors, bool listMode)
{
    using namespace detail_CESCSweepAgentSCell;
    out.agent = shared_from_this();
    const std::shared_ptr<IESCTestParser> test = GetESCTestParser();
    IESCFreqCompParser* parser = GetESCFreqCompParser();
    if (!test || parser == nullptr) {
        errors.push_back("No ESC parameter parser is available for the SCell frequency-compensation sweep " +
                         std::to_string(i) + ".");
        return;
    }
    ESCParamBlock& block = params.paramBlock;
    ESCSweepParamGroups g;
    test->ValidateAndParseCommonParams(block, g.Common, i, errors);
    test->ValidateAndParseDeviceParams(block, g.Devices, i, errors);
    test->ValidateAndParseWfmParams(block, g.Waveform, i, errors);
    parser->ValidateAndParseTxFCompSweepParams(block, g.TxFComp, i, errors);
    parser->ValidateAndParseRxFCompSweepParams(block, g.RxFComp, i, errors);
    test->ValidateAndParseComputeParams(block, g.Compute, i, errors);
    ESCRxFCompParams& rx = g.RxFComp;
    if (rx.CAPCellPAState == 255)
        rx.CAPCellPAState = uint8_t(First(g.TxFComp.PaStateList));
    ESCRadioSetupContext setup;
    setup.Mode = i < block.sweeps.size() ? block.sweeps[i].radioSetup : 0;
    setup.Devices = g.Devices;
    if (!errors.empty())
        return;

    RefreshCapabilities();
    // A list-mode sweep joined to another sweep's records keeps that sweep's
    // information record.
    const bool keepInfo = listMode && info.attached != 0;
    g.Execution.EnableSweepMode = 1;
    out.sweepNumber = i < block.sweeps.size() ? block.sweeps[i].sweepType : out.sweepNumber;
    if (!keepInfo)
        esc_fcomp::FillInfo(info, g, out.sweepNumber);
    out.records.clear();
    out.testerSteps.clear();
    const ESCCommonParams& c = g.Common;
    const bool tdd = !listMode && CBandHelper::IsTimeDivisionBand(CBandHelper::RFModeToNVMode(c.RfMode));
    ESCDeviceParams& d = g.Devices;
    const uint8_t scellMask = ESC_GetSCellRxDeviceMask(d);
    d.RxDeviceMask = uint8_t(d.RxDeviceMask | scellMask);
    if (!keepInfo)
        info.groups.Devices = d;
    if (rx.UseCACharOffsets != 0)
        return;

    const ESCTxFCompParams& tx = g.TxFComp;
    const uint32_t firstTxLength = First(tx.SegmentLengthList);
    const uint32_t lastTxLength = Last(tx.SegmentLengthList);
    const double firstPower = First(tx.MaxFreqCompPwrList);
    const double firstDl = rx.DLLevelList.empty() ? kNoDownlink : rx.DLLevelList.front();
    const size_t actions = rx.RxActionsList.size();
    auto dlOf = [&](size_t k) { return k < rx.DLLevelList.size() ? rx.DLLevelList[k] : kNoDownlink; };
    SCellBuilder b(out, g, setup);

    if (c.Technology == 10) {
        const bool levelChange = m_capabilities.featureFlags1to4[2] != 0;
        const double D0 = tdd && levelChange ? kNoDownlink : firstDl;
        const uint8_t pcellMask = Bit(d.PcellMasterDevice);
        int32_t rfMode = rx.CAPCellRFMode;
        if (listMode) {
            const int derived = CBandHelper::NVModeToRFMode(CBandHelper::LTEULChannelToBand(rx.CAPCellChannel));
            if (derived != rfMode)
                rfMode = derived;
        }
        const std::vector<uint32_t> pcell{rx.CAPCellChannel};
        auto pcellRadio = [&](uint32_t hold) {
            b.Begin();
            b.Radio(hold, rx.CAPCellBand, d.PcellMasterDevice, d.PcellSlaveDevice, 3, 2, pcell);
        };
        if (!listMode || info.attached == 0) {
            pcellRadio(0);
            b.PathPair(d.PcellMasterDevice, d.PcellSlaveDevice);
            b.PCellTx(pcellMask, true);
            b.NoRx();
            b.Measured(1);
            b.Kind(0);
            b.Append(rx.CAPCellChannel, firstPower, firstTxLength, D0, rfMode, 1);
        }
        if (listMode) {
            pcellRadio(1);
            b.HeldRx();
            b.Measured(0);
            b.Append(rx.CAPCellChannel, firstPower, firstTxLength, firstDl, rfMode, 1);
        } else {
            pcellRadio(0);
            b.PCellTx(pcellMask, false);
            b.Measured(0);
            b.Append(rx.CAPCellChannel, firstPower, firstTxLength, D0, rfMode, 1);
            for (size_t k = 0; k < actions; ++k) {
                pcellRadio(1);
                b.Append(rx.CAPCellChannel, firstPower, firstTxLength, dlOf(k), rfMode, 1);
            }
        }
    } else if (c.Technology == 1) {
        const size_t middle = rx.RxChannelList.size() / 2;
        uint32_t C = At(rx.RxChannelList, middle);
        if (C == rx.RefChannel && middle + 1 < rx.RxChannelList.size())
            C = rx.RxChannelList[middle + 1];
        const std::vector<uint32_t> channel{C};
        if (!listMode || info.attached == 0) {
            b.Begin();
            b.Radio(0, c.Band, d.MasterDevice, d.SlaveDevice, 4, 4, channel);
            b.PathPair(d.MasterDevice, d.SlaveDevice);
            b.PCellTx(Bit(d.MasterDevice), true);
            b.NoRx();
            b.Measured(1);
            b.Append(C, firstPower, firstTxLength, firstDl, c.RfMode, 1);
        }
        const size_t holds = listMode ? 1 : actions;
        for (size_t k = 0; k < holds; ++k) {
            b.Begin();
            b.Radio(1, c.Band, d.MasterDevice, d.SlaveDevice, 3, 2, channel);
            b.HeldRx();
            b.Measured(0);
            b.Append(C, firstPower, firstTxLength, listMode ? firstDl : dlOf(k), c.RfMode, 1);
        }
    }

    // The SCELL Rx measurements per Tx channel.
    const size_t holdRecords = listMode ? 0 : (c.Technology == 10 ? 2 : c.Technology == 1 ? 1 : 0);
    for (uint32_t ch : tx.TxChannelList) {
        const std::vector<uint32_t> channel{ch};
        for (size_t h = 0; h < holdRecords; ++h) {
            b.Begin();
            b.Radio(1, c.Band, d.ScellMasterDevice, d.ScellSlaveDevice, 2, 2, channel);
            b.PathPair(d.ScellMasterDevice, d.ScellSlaveDevice);
            b.Measured(0);
            b.Kind(kSCellKind);
            b.Append(ch, kHoldUplink, First(c.SegmentLength), kNoDownlink, c.RfMode, 0);
        }
        for (size_t k = 0; k < actions; ++k) {
            b.Begin();
            b.Radio(0, c.Band, d.ScellMasterDevice, d.ScellSlaveDevice, 2, 2, channel);
            b.PathPair(d.ScellMasterDevice, d.ScellSlaveDevice);
            b.Rx(scellMask, k, rx.RxCalType);
            b.Kind(kSCellKind);
            b.Measured(1);
            b.Append(ch, firstPower, firstTxLength, dlOf(k), c.RfMode, 1);
        }
    }

    if (rx.EnableSCellOnlyCal == 0 || rx.MeasureDC == 0)
        return;
    const uint32_t R = rx.RefChannel;
    if (!CBandHelper::IsValidChannel(CBandHelper::RFModeToNVMode(c.RfMode), int(R + 25))) {
        m_logStream.str(std::string());
        m_logStream.clear();
        m_logStream << "With reference Channel :" << R << ", Channel for Second carrier: " << R + 25
                    << " goes out of the valid channel range of the band. Please choose different reference channel "
                       "for DC calibration."
                    << "\n";
        throw CApplicationException("GENERAL_EXCEPTION", m_logStream.str(), "", -1, "");
    }
    const std::vector<uint32_t> carriers{R, R + 25};
    if (!listMode) {
        b.Begin();
        b.Radio(1, c.Band, d.ScellMasterDevice, d.ScellSlaveDevice, 2, 2, carriers);
        b.PathPair(d.ScellMasterDevice, d.ScellSlaveDevice);
        b.Kind(kSCellKind);
        b.Measured(0);
        b.Append(R, kDualCarrierUplink, lastTxLength, firstDl, c.RfMode, 0, 2);
    }
    for (size_t k = 0; k < actions; ++k) {
        b.Begin();
        b.Radio(0, c.Band, d.ScellMasterDevice, d.ScellSlaveDevice, 2, 2, carriers);
        b.Rx(d.RxDeviceMask, k, 2);
        b.Append(R, listMode ? kHoldUplink : kDualCarrierUplink, lastTxLength, dlOf(k), c.RfMode, 1, 2);
    }
}

void CESCSweepAgentSCell::Build_Sweep(CESCParams& params, uint16_t& i)
{
    esc_fcomp::BuildSweep(*this, params, i, esc_fcomp::BuildRule::SCell);
}

void CESCSweepAgentSCell::TE_Configure_Sweep(CESCParams& params, uint16_t i)
{
    constexpr const char* kWhere = "CESCSweepAgentSCell::TE_Configure_Sweep";
    CTimeProfiler::CTimestamp ts(kWhere, detail_CESCSweepAgentSCell::kProfile);
    esc_fcomp::ConfigureSweep(RequireMeasurementManager(kWhere), params, i, esc_fcomp::ConfigureForm::Standard);
}

void CESCSweepAgentSCell::TE_Execute_Sweep(CESCParams&, uint16_t)
{
    constexpr const char* kWhere = "CESCSweepAgentSCell::TE_Execute_Sweep";
    CTimeProfiler::CTimestamp ts(kWhere, detail_CESCSweepAgentSCell::kProfile);
    RequireMeasurementManager(kWhere).TE_Start_Cal_Sweep(true);
}

void CESCSweepAgentSCell::TE_Fetch_Sweep_Results(CESCParams&, uint16_t)
{
    constexpr const char* kWhere = "CESCSweepAgentSCell::TE_Fetch_Sweep_Results";
    CTimeProfiler::CTimestamp ts(kWhere, detail_CESCSweepAgentSCell::kProfile);
    esc_fcomp::SwitchDownlinkOff(RequireLinkManager(kWhere));
}

CESCSweepAgentSCellListMode::CESCSweepAgentSCellListMode()
{
    m_sweepFashion.value = 1;
}

CESCSweepAgentSCellListMode::~CESCSweepAgentSCellListMode() = default;

std::string CESCSweepAgentSCellListMode::GetAgentName()
{
    return "CESCSweepAgentSCellListMode";
}

void CESCSweepAgentSCellListMode::CreateSweepRecordList(CESCParams& params, sweep& out, ESCSweepInfo& info,
                                                        uint16_t i, ErrorList& errors)
{
    BuildRecords(params, out, info, i, errors, true);
}
