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
#include "sweep/agents/ESCFreqCompAgentOps.h"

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

void CESCSweepAgentMBRxFreqComp::CreateSweepRecordList(CESCParams&, sweep& entry, ESCSweepInfo&, uint16_t i,
                                                       ErrorList& errors)
{
    // The multi-band parameter group comes with the ESC test's parser.
    entry.agent = shared_from_this();
    entry.records.clear();
    entry.testerSteps.clear();
    errors.push_back("No multi-band Rx characterization parameter parser is available for sweep " +
                     std::to_string(i) + ".");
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
