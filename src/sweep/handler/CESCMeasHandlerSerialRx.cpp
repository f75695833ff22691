// Serial Rx measurement: the host steps the tester's downlink and has the
// phone measure one setting at a time, either through the FTM LNA and DVGA
// offset calibrations (written back into the sweep's Rx results) or by
// running the sweep's records in groups of one tester setting; plus the
// reduction of a serial sweep's Rx lists and the per-device delta losses
// applied to fetched Rx results.
#include <algorithm>
#include <cstdint>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "cleancal/IRFLinkManager.h"
#include "cleancal/RemoveDuplicateEntries.h"
#include "logging/CTimeProfiler.h"
#include "phone/SUITE_PhoneHandleManager.h"
#include "phonelib/band/CBandHelper.h"
#include "phonelib/caldata/EscRxDeltaLoss.h"
#include "phonelib/ftm/DlixFtmApi.h"
#include "phonelib/ftm/DlixFtmCommonApi.h"
#include "platform/Clock.h"
#include "repository/IGlobalRepository.h"
#include "sweep/ESCRecordSetters.h"
#include "sweep/handler/CESCMeasHandler.h"
#include "sweep/handler/HandlerShared.h"

using esc_handler::kProfileCategory;

namespace detail_CESCMeasHandlerSerialRx {

// (Rx measurement kind, LNA state, channel, power mode).
using SerialRxKey = std::tuple<int32_t, int32_t, int32_t, int32_t>;

// The Rx device mask for which the RF mode was last set, for every handler
// of the process.
uint8_t g_lastRfModeDeviceMask = 255;

bool SkipCPInit()
{
    IGlobalRepository* repo = GetGlobalRepository();
    return repo != nullptr && repo->HasKey("SkipCPInit") && repo->GetBool("SkipCPInit");
}

void SleepMs(int64_t ms)
{
    if (ms > 0)
        platform::SleepMs(ms);
}

std::vector<uint8_t> DevicesOf(uint8_t mask)
{
    std::vector<uint8_t> devices;
    for (uint8_t d = 0; d < 8; ++d)
        if ((mask >> d) & 1u)
            devices.push_back(d);
    return devices;
}

bool IsNoOp(const ESCSweepRecord& r) { return r.U8(EscRec::kNoOpSegment) != 0; }

} // namespace detail_CESCMeasHandlerSerialRx

void CESCMeasHandler::SetTesterBand(int32_t rfMode, bool skip)
{
    int32_t nvMode = CBandHelper::RFModeToNVMode(rfMode);
    RequireLinkManager("CESCMeasHandler::SetTesterBand").TE_Set_Band(nvMode, 19, skip);
    RequireMeasurementManager("CESCMeasHandler::SetTesterBand").TE_Set_Band(nvMode, 19, skip);
}

void CESCMeasHandler::TearDownPhoneRfMode()
{
    m_message.str(std::string());
    m_message.clear();
    DLIX_HANDLE handle = SUITE_PhoneHandleManager::GetPhoneHandle(0xFFFF, 30000, -1);
    uint16_t error = 0;
    if (DLIX_FTM_RF_MODE_EXIT(handle, &error) == 0) {
        m_message << "\nDLIX_FTM_RF_MODE_EXIT API failed. ";
        throw CApplicationException("GENERAL_EXCEPTION", m_message.str(), "", -1, "");
    }
    m_message << "\nCall DLIX_FTM_RF_MODE_EXIT API. Tear down the phone. ";
}

void CESCMeasHandler::RemoveDuplicateRxParams(std::vector<int>& powerModes, std::vector<int>& lnaStates,
                                              std::vector<double>& downlinkLevels, std::vector<int>& rxAgcs)
{
    CTimeProfiler::CTimestamp ts("CESCMeasHandler::RemoveDuplicateRxParams", kProfileCategory);
    std::vector<int> modes = powerModes;
    RemoveDuplicateEntries(modes);
    if (modes.size() < 2) {
        powerModes = modes;
        return;
    }
    // One entry per measurement step: the lists hold the steps once per
    // power mode, interleaved.
    std::vector<int> lna, agc;
    std::vector<double> levels;
    for (size_t k = 0; k < lnaStates.size(); k += 2) {
        lna.push_back(lnaStates[k]);
        if (k < downlinkLevels.size())
            levels.push_back(downlinkLevels[k]);
        if (k < rxAgcs.size())
            agc.push_back(rxAgcs[k]);
    }
    powerModes = modes;
    lnaStates = lna;
    downlinkLevels = levels;
    rxAgcs = agc;
}

void CESCMeasHandler::Serial_Rx_Measurements(CESCParams& params, uint16_t index)
{
    using namespace detail_CESCMeasHandlerSerialRx;
    constexpr const char* kWhere = "CESCMeasHandler::Serial_Rx_Measurements";
    CTimeProfiler::CTimestamp ts(kWhere, kProfileCategory);
    esc_handler::CheckIndex(params, index);
    sweep& s = params.sweeps[index];
    const ESCSweepInfo& info = params.sweepInfos[index];

    if (s.sweepNumber == 13) {
        IRFLinkManager& link = RequireLinkManager(kWhere);
        IRFCalCleanMeasurementManager& tester = RequireMeasurementManager(kWhere);
        const ESCRxFCompParams& rx = info.groups.RxFComp;
        const int32_t technology = info.groups.Common.Technology;
        const int32_t rfMode = params.rfMode;

        SetTesterBand(rfMode, SkipCPInit());
        link.TE_Set_Digital_Mod_Type(technology, technology == 10 && rx.DLWaveformType == 1, false, false);
        if (info.UsePilotOnlyWaveform != 0) {
            link.TE_Config_ICI_Cal();
            WriteDebug("USING CPICH-ONLY WAVEFORM FOR Rx FREQ COMP!");
        }

        std::vector<int> powerModes(rx.RxPMList.begin(), rx.RxPMList.end());
        std::vector<int> lnaStates(rx.RxActionsList.begin(), rx.RxActionsList.end());
        std::vector<double> levels = rx.DLLevelList;
        std::vector<int> agcs(rx.ExpectedAgcList.begin(), rx.ExpectedAgcList.end());
        RemoveDuplicateRxParams(powerModes, lnaStates, levels, agcs);

        const uint8_t deviceMask = info.groups.Devices.RxDeviceMask;
        const std::vector<uint8_t> devices = DevicesOf(deviceMask);
        if (devices.empty()) {
            WriteDebug("No Rx Devices to Calibrate.");
        } else {
            // Every downlink step needs its LNA state and expected AGC value.
            if (lnaStates.size() < levels.size() || agcs.size() < levels.size())
                Fail("Serial Rx sweep " + std::to_string(index) + " has " + std::to_string(levels.size()) +
                     " downlink levels but " + std::to_string(lnaStates.size()) + " LNA states and " +
                     std::to_string(agcs.size()) + " expected Rx AGC values. " + kWhere);
            bool on = true;
            link.TE_Set_DL_State(on);
            const uint8_t primary = info.PrimaryRxDevice;
            std::map<uint8_t, std::vector<int32_t>> modesOf;
            for (uint8_t d : devices)
                modesOf[d] = d == primary ? std::vector<int32_t>(powerModes.begin(), powerModes.end())
                                          : std::vector<int32_t>{0};

            if (!(rfMode == 255 && deviceMask == g_lastRfModeDeviceMask)) {
                link.UUT_Set_RF_Mode(rfMode, primary);
                SleepMs(int64_t(info.RfModeSettlingTimeUs / 1000u));
                g_lastRfModeDeviceMask = deviceMask;
            }
            if (technology == 10) {
                const auto txCode = uint16_t(info.groups.Waveform.TxBW);
                const auto rxCode = uint16_t(info.groups.Waveform.RxBW);
                if (primary != 0) {
                    link.UUT_SetTxLTEBandwidth_U16(txCode, primary);
                    link.UUT_SetRxLTEBandwidth_U16(rxCode, primary);
                } else {
                    link.UUT_SetTxLTEBandwidth(txCode);
                    link.UUT_SetRxLTEBandwidth(rxCode);
                }
            }

            ESCSweepRecord local;
            if (!s.records.empty()) {
                const auto expected = std::find_if(s.records.begin(), s.records.end(), [](const ESCSweepRecord& r) {
                    return r.U8(EscRec::kExpectResults) != 0;
                });
                local = expected != s.records.end() ? *expected : s.records.front();
            } else {
                ESC_ResetSweepRecord(&local);
            }

            std::map<int32_t, std::map<SerialRxKey, int32_t>> measured;
            const uint16_t firstAction = local.U16(EscRec::RxMeasEntry(devices.front()) + EscRec::RxMeas::kAction);
            for (uint32_t channelValue : rx.RxChannelList) {
                int32_t channel = int32_t(channelValue);
                double dlOffset = 0.0;
                if (technology == 10 || technology == 11)
                    dlOffset = params.smallRxDownlinkOffset != 0 ? 0.05 : 0.5;
                double ulOffset = 0.0;
                link.TE_Set_Channel(channel, dlOffset, ulOffset);
                link.UUT_Set_Rx_Path_For_Mode(primary, 0, true);
                if (rx.MeasureDC != 0 && firstAction == 2) {
                    link.UUT_Set_Multi_Channel(uint16_t(channel), uint16_t(channel + 25), primary);
                } else if (rx.Measure3C != 0 && firstAction == 8) {
                    const int32_t channels[3] = {channel, channel + 25, channel + 50};
                    link.UUT_Set_Multi_Channel_Enh(channels, 3);
                } else {
                    link.UUT_Set_UL_Channel(channel);
                }
                SleepMs(int64_t(info.ChannelSettlingTimeUs / 1000u));

                for (size_t k = 0; k < levels.size(); ++k) {
                    double level = levels[k];
                    link.TE_Set_DL_Level(level);
                    const int32_t lna = lnaStates[k];
                    for (uint8_t d : devices) {
                        if (d == primary)
                            link.UUT_Set_Rx_Path_For_Mode(d, 0, true);
                        else
                            link.UUT_Set_Rx_Path_For_Mode(d, 1, false);
                        if (technology == 11)
                            link.UUT_Set_UL_Channel(channel);
                        std::vector<int32_t> offsets;
                        const std::vector<int32_t>& modes = modesOf[d];
                        if (lna != 0 || (technology != 0 && technology != 1)) {
                            tester.UUT_Calibrate_LNA(technology == 0, modes, d, agcs[k],
                                                     technology == 0 ? lna - 1 : lna, offsets);
                        } else {
                            WriteDebug("Rx Device: " + std::to_string(d));
                            tester.UUT_Calibrate_DVGA(technology == 0, modes, d, agcs[k], offsets);
                        }
                        if (offsets.size() != modes.size()) {
                            m_message.str(std::string());
                            m_message.clear();
                            m_message << "The number of power modes and the number of rx offset items"
                                      << " returned by the UUT must be equal. Instead, there are" << modes.size()
                                      << " and " << offsets.size() << " respectively. " << kWhere;
                            throw CApplicationException("GENERAL_EXCEPTION", m_message.str(), "", -1, "");
                        }
                        const int32_t kind = ESC_GetRxMeasKind(local, d);
                        for (size_t q = 0; q < modes.size(); ++q)
                            measured[d][SerialRxKey(kind, lna, channel, modes[q])] = offsets[q];
                    }
                }
            }

            // The measured offsets into the Rx results of the records that
            // expect them, as if the phone had measured them in a sweep.
            for (ESCSweepRecord& r : s.records) {
                if (r.U8(EscRec::kExpectResults) == 0)
                    continue;
                uint16_t lnaIndex = 0;
                BitMaskToIndex(r.U16(EscRec::kRxAction), lnaIndex);
                for (uint8_t d : DevicesOf(r.U8(EscRec::kRxMeasMask))) {
                    const uint16_t bits = r.U16(EscRec::RxMeasEntry(d) + EscRec::RxMeas::kAction) & 0xFFu;
                    const SerialRxKey key(ESC_GetRxMeasKind(r, d), lnaIndex, int32_t(r.U32(EscRec::kChannels)),
                                          r.U8(EscRec::kRxPowerMode));
                    for (unsigned b = 0; b < 8; ++b)
                        if ((bits >> b) & 1u)
                            r.Set<int16_t>(EscRec::RxOffset(d, b), int16_t(measured[d][key]));
                }
            }

            if (technology == 0 && primary == 2)
                for (uint8_t d : devices) {
                    link.UUT_Set_FTM_Mode_ID(technology, d);
                    link.UUT_Set_RF_Mode(2, d);
                }
            on = false;
            link.TE_Set_DL_State(on);
        }
    }
    TearDownPhoneRfMode();
}

void CESCMeasHandler::Serial_ESC_Rx_Measurements(CESCParams& params, uint16_t index)
{
    using namespace detail_CESCMeasHandlerSerialRx;
    constexpr const char* kWhere = "CESCMeasHandler::Serial_ESC_Rx_Measurements";
    CTimeProfiler::CTimestamp ts(kWhere, kProfileCategory);
    esc_handler::CheckIndex(params, index);
    sweep& s = params.sweeps[index];
    const ESCSweepInfo& info = params.sweepInfos[index];
    IRFLinkManager& link = RequireLinkManager(kWhere);
    const int32_t technology = info.groups.Common.Technology;
    const uint16_t type = s.sweepNumber;

    SetTesterBand(params.rfMode, SkipCPInit());
    const bool modulated = technology == 10 && info.groups.RxFComp.DLWaveformType == 1;
    const bool rsb = type == 112;
    link.TE_Set_Digital_Mod_Type(technology, modulated, rsb && info.UsePilotOnlyWaveform != 0, rsb);
    if (info.UsePilotOnlyWaveform != 0) {
        link.TE_Config_ICI_Cal();
        WriteDebug("USING CPICH-ONLY WAVEFORM FOR Rx FREQ COMP!");
    }
    bool on = true;
    link.TE_Set_DL_State(on);

    // Without a phone action the Tx-only records have nothing to do here:
    // dropped, and the remaining Tx measurement records stripped of their
    // Tx side.
    if (esc_handler::UEAction(info) == 0) {
        RecordList records;
        SegmentList segments;
        const size_t n = std::min(s.records.size(), s.testerSteps.size());
        for (size_t k = 0; k < n; ++k) {
            ESCSweepRecord r = s.records[k];
            const uint64_t flags = r.Get<uint64_t>(EscRec::kOpcode);
            if ((flags & 0x1000u) != 0 || (r.U16(EscRec::kOpcodeSize) == 2 && (flags & 0xFFFFu) == 0x200u))
                continue;
            if ((flags & 0x200u) != 0) {
                r.Set<uint64_t>(EscRec::kOpcode, flags & ~uint64_t(0x200u));
                r.Set<uint16_t>(EscRec::kTxLevelKey, 255);
                r.Set<uint8_t>(EscRec::kTxMeasMask, 0);
                r.Set<uint8_t>(EscRec::kTxOverrideMask, 0);
            }
            records.push_back(r);
            segments.push_back(s.testerSteps[k]);
        }
        s.records = std::move(records);
        s.testerSteps = std::move(segments);
    }

    bool runFlag = true;
    const size_t count = std::min(s.records.size(), s.testerSteps.size());
    if (s.records.size() > 0xFFFFu)
        Fail("Serial ESC Rx sweep " + std::to_string(index) + " has more than 65535 records. " + kWhere);
    if (count > 0) {
        const double base = (type != 112 && (technology == 10 || technology == 11)) ? 0.5 : 0.0;
        int32_t currentRfMode = params.rfMode;
        const ESCSegmentTiming& s0 = s.testerSteps.front();
        if (s0.rfMode != currentRfMode) {
            currentRfMode = s0.rfMode;
            SetTesterBand(currentRfMode, false);
        }
        int32_t lastChannel = s0.channel;
        double lastLevel = s0.downlinkDbm;
        {
            int32_t channel = lastChannel;
            double dl = double(s0.cwOffsetKHz) / 1000.0 + base, ul = 0.0;
            link.TE_Set_Channel(channel, dl, ul);
            double level = lastLevel;
            link.TE_Set_DL_Level(level);
            platform::SleepMs(20);
        }
        DLIX_HANDLE handle = SUITE_PhoneHandleManager::GetPhoneHandle(0xFFFF, 30000, -1);

        // Tunes the tester to the group's setting where it differs from the
        // last one and runs the group's records on the phone.
        auto runGroup = [&](size_t first, size_t last, uint32_t word) {
            const ESCSegmentTiming& g = s.testerSteps[first];
            bool tuned = false;
            if (g.channel != lastChannel) {
                int32_t channel = g.channel;
                double dl = double(g.cwOffsetKHz) / 1000.0 + base, ul = 0.0;
                link.TE_Set_Channel(channel, dl, ul);
                lastChannel = g.channel;
                tuned = true;
            }
            if (g.downlinkDbm != lastLevel) {
                double level = g.downlinkDbm;
                link.TE_Set_DL_Level(level);
                lastLevel = g.downlinkDbm;
                platform::SleepMs(20);
            } else if (tuned) {
                platform::SleepMs(20);
            }
            runFlag = Cfg_And_Execute_Measurements_And_Fetch_Sweep_Result(params, index, handle, uint16_t(first),
                                                                          uint16_t(last), word);
        };

        size_t start = 0;
        for (size_t k = 1; k < count; ++k) {
            const ESCSegmentTiming& head = s.testerSteps[start];
            const ESCSegmentTiming& seg = s.testerSteps[k];
            if (seg.channel == head.channel && seg.downlinkDbm == head.downlinkDbm)
                continue;
            const bool anyWork = std::any_of(s.records.begin() + std::ptrdiff_t(start),
                                             s.records.begin() + std::ptrdiff_t(k),
                                             [](const ESCSweepRecord& r) { return !IsNoOp(r); });
            if (anyWork) {
                if (head.rfMode != currentRfMode) {
                    currentRfMode = head.rfMode;
                    SetTesterBand(currentRfMode, false);
                }
                runGroup(start, k - 1, 0);
            }
            start = k;
        }
        // The last group runs after the walk (also when the whole sweep is
        // one group), unless the run before it failed.
        if (runFlag)
            runGroup(start, s.records.size() - 1, size_t(index) + 1 == params.sweeps.size() ? 1u : 0u);
    }
    on = false;
    link.TE_Set_DL_State(on);
    if (!runFlag)
        TearDownPhoneRfMode();
}

void CESCMeasHandler::Apply_Enable_Delta_Loss(sweep& entry, ESCSweepInfo& info)
{
    std::vector<uint16_t> devices;
    for (const ESCSweepRecord& r : entry.records)
        for (uint16_t d = 0; d < 8; ++d)
            if (r.U16(EscRec::RxMeasEntry(d) + EscRec::RxMeas::kAction) != 0xFFFF &&
                std::find(devices.begin(), devices.end(), d) == devices.end())
                devices.push_back(d);
    if (devices.empty()) {
        WriteDebug("No Rx Devices for Cal");
        return;
    }
    std::vector<double>& losses = info.rxOffsetsDb;
    if (devices.size() != losses.size())
        Fail("Parameter \"Enable_Delta_Loss\" has been populated with the incorrect number of 0,1s." +
             std::string("Number of offsets in parameters:") + std::to_string(losses.size()) + ". Expected :" +
             std::to_string(devices.size()));
    if (entry.records.size() > 0xFFFFu)
        Fail("Apply_Enable_Delta_Loss: more than 65535 records in the sweep.");
    EscRecordArray array;
    array.count = uint16_t(entry.records.size());
    array.records = entry.records.data();
    DLIX_DEVUD_Apply_ESC_Rx_Delta_Loss(uint32_t(devices.size()), &array, devices.data(), losses.data());
}
