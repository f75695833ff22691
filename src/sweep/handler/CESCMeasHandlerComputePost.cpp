// Post-sweep computations: the per-type fix-ups of a sweep after its results
// came back, the dispatch of its post-sweep compute list, the XPT results
// handed to later sweeps (DPD tables, M-line RGI and bias) and the completion
// of a max-bias linearizer sweep that measured only its characterized RGIs.
#include <algorithm>
#include <map>
#include <sstream>

#include "logging/CTimeProfiler.h"
#include "repository/IGlobalRepository.h"
#include "sweep/AptCharTables.h"
#include "sweep/ESCAptLookups.h"
#include "sweep/ESCRecordSetters.h"
#include "sweep/EscRecordLookups.h"
#include "sweep/EscResultDistribution.h"
#include "sweep/EscRecordGenerators.h"
#include "sweep/agents/EscRecordRoles.h"
#include "sweep/handler/CESCMeasHandler.h"
#include "sweep/handler/HandlerShared.h"

namespace detail_ComputePost {

// Fields of the XPT sweep-2 results and of the Apply-DPD records.
namespace Xpt {
constexpr size_t kDpdPresent = 6675, kDpdMode = 6676, kDpdMeasuredCount = 6677, kDpdCalculatedCount = 6678,
                 kDpdMeasuredPowers = 6679, kDpdCalculatedPowers = 6699, kDetroughPresent = 6719,
                 kDetroughMode = 6721, kDetroughCount = 6728, kDetroughPowers = 6730;
constexpr size_t kDpdMeasured = 7703, kDpdCalculated = 8443, kDpdEntry = 74;
constexpr size_t kDetrough = 9183, kDetroughEntry = 258, kSecondDetroughTable = 11765;
constexpr size_t kRefTablePaState = 4274, kFirstDpdDataType = 7710;
constexpr size_t kFirstMeasuredTables = 7713, kFirstCalculatedTables = 8453;
constexpr size_t kDelayProcChannel = 4298;
constexpr unsigned kMaxDpd = 10;
} // namespace Xpt

struct DpdEntry {
    uint8_t valid = 0;
    uint16_t rgi = 0;
    uint16_t bias = 0;
    uint8_t paState = 0;
    uint8_t dataType = 0;
    std::array<uint16_t, 32> tables{};  // the two 16-point tables
};

struct DetroughEntry {
    uint8_t valid = 0;
    uint8_t selector = 0;
    std::array<uint16_t, 128> table{};
};

DpdEntry ReadDpd(const ESCSweepRecord& r, size_t at)
{
    DpdEntry e;
    e.valid = r.U8(at);
    e.rgi = r.U16(at + 2);
    e.bias = r.U16(at + 4);
    e.paState = r.U8(at + 6);
    e.dataType = r.U8(at + 7);
    for (size_t k = 0; k < 32; ++k)
        e.tables[k] = r.U16(at + 10 + 2 * k);
    return e;
}

DetroughEntry ReadDetrough(const ESCSweepRecord& r, size_t at)
{
    DetroughEntry e;
    e.valid = r.U8(at);
    e.selector = r.U8(at + 1);
    for (size_t k = 0; k < 128; ++k)
        e.table[k] = r.U16(at + 2 + 2 * k);
    return e;
}

unsigned Count(const ESCSweepRecord& r, size_t at)
{
    return std::min<unsigned>(r.U8(at), Xpt::kMaxDpd);
}

const char* PostComputeText(uint16_t code)
{
    switch (code) {
    case 0: return "No Post Sweep Computation";
    case 1: return "Performing Post XPT SWP2 Computation";
    case 2: return "Computing Tx Internal Cal Power Offsets and Absolute Powers";
    case 3: return "Computing Tx Internal Cal Absolute powers";
    case 4: return "Performing Post XPT SWP2 Computation for saving MLine RGI for Delay Sweep";
    case 5: return "Performing Post XPT SWP2 Computation for saving MLine Bias and RGI for Pin Cal Sweep";
    case 6: return "Computing FB Path Gain for FBRx Cal";
    case 7: return "Computing power based upon gain result for Tx Internal Cal";
    case 8: return "Computing Meas Pwr on Rgi based on reference XML data";
    case 9: return "Performing measurement reduction post-sweep compute.\n";
    default: return "";
    }
}

// A record's RGI offset by the M-line RGI. A sum above 255 would wrap to a
// small RGI (a far lower power): it is held at 255 and reported.
template <typename Report>
uint8_t AddMLineRgi(uint8_t rgi, uint16_t mline, Report report)
{
    const unsigned sum = unsigned(rgi) + unsigned(uint8_t(mline));
    if (sum <= 255)
        return uint8_t(sum);
    report("M-line RGI " + std::to_string(unsigned(uint8_t(mline))) + " added to RGI " + std::to_string(rgi) +
           " exceeds 255; RGI 255 is used.");
    return 255;
}

template <typename T>
T At(const std::vector<T>& list, size_t i)
{
    return i < list.size() ? list[i] : T{};
}

} // namespace detail_ComputePost

void CESCMeasHandler::PostSweepCompute(CESCParams& params, uint16_t index)
{
    using namespace detail_ComputePost;
    CTimeProfiler::CTimestamp profile("CESCMeasHandler::PostSweepCompute", esc_handler::kProfileCategory);
    esc_handler::CheckIndex(params, index);
    const uint16_t type = params.sweeps[index].sweepNumber;

    if ((type == 114 || type == 110) && params.skipBandRxCharApply != 0) {
        sweep& s = params.sweeps[index];
        std::unique_ptr<MultiBandMultiChannelRecordsGenerator> generator =
            MultiBandMultiChannelRecordsGenerator::Make(s.records, params.sweepInfos[index]);
        generator->Generate();
        s.records.clear();
        s.records.insert(s.records.end(), generator->Records().begin(), generator->Records().end());
    }
    if ((type == 8 || type == 11) && params.sweepInfos[index].CAPathFlag != 0)
        GenerateRecordsforCApaths(params.sweeps[index].records, params.sweepInfos[index]);
    if (type == 0 || type == 1 || type == 2 || type == 7) {
        const ESCSweepInfo& info = params.sweepInfos[index];
        const auto& computes = info.groups.Compute.PostSweepComputeList;
        if (type == 0 && !info.groups.LinSweep.PaStateList.empty() &&
            info.groups.LinSweep.CharMeasRgiList.size() == info.groups.LinSweep.PaStateList.size() &&
            (computes.empty() || computes.front() != 8))
            Fail("Post Sweep Compute Type Incorrect! Must handle characterized measurement RGI List Sweep for Max "
                 "Bias Linearizer");
        const auto& hdet = info.groups.LinSweep.HdetAvgsList;
        if (std::any_of(hdet.begin(), hdet.end(), [](int32_t v) { return v > 0; }))
            Merge_Tx_And_HDET_Segments(params.sweeps[index].records);
    }
    if ((type == 8 || type == 11) && params.sweepInfos[index].SingleRefChannel != 0 &&
        params.sweepInfos[index].DeviceSplitFlag != 0)
        Rx_Offsets_From_Reference_FComp_Sweep(params, index);
    if (type == 9)
        Merge_Delay_Cap_And_Delay_Proc_Segments(params.sweeps[index].records);
    else if (type == 15)
        ESC_MergePinCapAndPinProcSegments(params.sweeps[index].records);

    for (size_t i = 0; i < params.sweepInfos[index].groups.Compute.PostSweepComputeList.size(); ++i) {
        const ESCSweepInfo& info = params.sweepInfos[index];
        const auto& computes = info.groups.Compute.PostSweepComputeList;
        const uint16_t code = computes[i];
        m_message.str(std::string());
        m_message.clear();
        if (code > 9)
            Fail("Post Sweep Compute Type Incorrect");
        const bool usesFor = code == 1 || code == 4 || code == 5;
        if (usesFor && i >= info.groups.Compute.ComputeForSweepList.size()) {
            std::ostringstream text;
            text << "\"Compute For Sweep\" has no entry for \"Post Sweep Compute\" position " << i << " of sweep "
                 << index << ".";
            Fail(text.str());
        }
        const uint16_t computeFor = usesFor ? info.groups.Compute.ComputeForSweepList[i] : 0;
        const bool withReduction = std::find(computes.begin(), computes.end(), uint16_t(9)) != computes.end();
        if (code == 3 && withReduction)
            WriteDebug("Computing Tx Internal Cal Power Offsets and Absolute Powers. Tx Internal Cal Absolute powers "
                       "cannot be used for this post Compute because INT APT/XPT3 Sweep and FullBias/XPT SWP1 rgi "
                       "list is different. ");
        else
            WriteDebug(PostComputeText(code));
        switch (code) {
        case 0: break;
        case 1: XPT_Populate_SegInfo_For_Pwr_Swp(params, index, computeFor); break;
        case 2: Tx_Int_Cal_Lin_Offset_Absolute_Power_Compute(params, index); break;
        case 3:
            if (withReduction)
                Tx_Int_Cal_Lin_Offset_Absolute_Power_Compute(params, index);
            else
                Tx_Int_Cal_Absolute_Power_Compute(params, index);
            break;
        case 4: XPT_Populate_MLine_RGI_For_Delay_Swp(params, index, computeFor); break;
        case 5: XPT_Populate_MLine_Bias_Rgi_For_PinCal_Swp(params, index, computeFor); break;
        case 6: FBRx_Cal_Fb_Path_Gain_Compute(params, index); break;
        case 7: FB_Gain_uKernel_Power_Compute(params, index); break;
        case 8: Char_Meas_Rgi_Pwr_Compute(params, index); break;
        case 9:
            Meas_Reduction_Post_Sweep_Compute(params, index);
            Rfic_Meas_Reduction_Post_Sweep_Compute(params, index);
            break;
        default: break;
        }
    }

    if ((type == 101 || type == 102 || type == 106 || type == 108) &&
        params.sweepInfos[index].TxIntCal.FbRxGainCalMode == 2)
        // Pairs of records with one RGI keep one tester measurement.
        ESC_ResolveOverlapRecords(params, params.sweeps[index].records, index);
}

void CESCMeasHandler::XPT_Populate_SegInfo_For_Pwr_Swp(CESCParams& params, uint16_t index, uint16_t computeFor)
{
    using namespace detail_ComputePost;
    CTimeProfiler::CTimestamp profile("CESCMeasHandler::XPT_Populate_SegInfo_For_Pwr_Swp",
                                      esc_handler::kProfileCategory);
    esc_handler::CheckIndex(params, index);
    const unsigned d = params.sweepInfos[index].groups.Devices.MasterDevice & 7u;

    std::map<uint8_t, std::map<int16_t, DpdEntry>> dpds;
    std::map<int16_t, DetroughEntry> detroughs;
    const auto& source = params.sweeps[index].records;
    for (size_t pos = 0; pos < source.size(); ++pos) {
        const ESCSweepRecord& r = source[pos];
        if (r.U8(Xpt::kDpdPresent) != 0) {
            const uint8_t mode = r.U8(Xpt::kDpdMode);
            if (mode != 1 && mode != 2) {
                std::ostringstream text;
                text << "Incorrect XPT Mode " << unsigned(mode) << " in DPD Results for segment number " << pos << ".";
                Fail(text.str());
            }
            std::map<int16_t, DpdEntry> fresh;
            for (unsigned k = 0; k < Count(r, Xpt::kDpdMeasuredCount); ++k)
                fresh[r.Get<int16_t>(Xpt::kDpdMeasuredPowers + 2 * k)] = ReadDpd(r, Xpt::kDpdMeasured + Xpt::kDpdEntry * k);
            if (mode == 1)
                for (unsigned k = 0; k < Count(r, Xpt::kDpdCalculatedCount); ++k)
                    fresh[r.Get<int16_t>(Xpt::kDpdCalculatedPowers + 2 * k)] =
                        ReadDpd(r, Xpt::kDpdCalculated + Xpt::kDpdEntry * k);
            dpds[mode] = std::move(fresh);
        } else if (r.U8(Xpt::kDetroughPresent) != 0 && r.U8(Xpt::kDetroughMode) == 2) {
            for (unsigned k = 0; k < Count(r, Xpt::kDetroughCount); ++k)
                detroughs[r.Get<int16_t>(Xpt::kDetroughPowers + 2 * k)] =
                    ReadDetrough(r, Xpt::kDetrough + Xpt::kDetroughEntry * k);
        }
    }

    for (size_t j = 0; j < params.sweeps.size() && j < params.sweepInfos.size(); ++j) {
        if (params.sweepInfos[j].groups.Compute.ParamIndex != computeFor)
            continue;
        auto& records = params.sweeps[j].records;
        for (size_t pos = 0; pos < records.size(); ++pos) {
            ESCSweepRecord& r = records[pos];
            if (r.U16(EscRec::kSegmentKind) != 4)
                continue;
            const uint8_t mode = r.U8(EscRec::TxOverrideEntry(d) + EscRec::TxOv::kXptMode);
            const int16_t power = r.Get<int16_t>(EscRec::TxOverrideEntry(d) + EscRec::TxOv::kExpectedPower);
            auto incorrectPower = [&]() {
                std::ostringstream text;
                text << "Incorrect Requested Power " << uint16_t(power)
                     << " in Apply DPD segment for segment number " << pos << ".";
                Fail(text.str());
            };
            const auto byMode = dpds.find(mode);
            if (byMode == dpds.end()) {
                std::ostringstream text;
                text << "Incorrect XPT Mode " << unsigned(mode) << " in Apply DPD segment for segment number " << pos
                     << ".";
                Fail(text.str());
            }
            const auto entry = byMode->second.find(power);
            if (entry == byMode->second.end())
                incorrectPower();
            const DpdEntry& e = entry->second;
            if (e.valid != 0) {
                using namespace EscRole;
                r.Set<uint8_t>(PaState(d), e.paState);
                r.Set<uint8_t>(Rgi(d), uint8_t(e.rgi));
                r.Set<uint32_t>(PaBias(d), e.bias);
                r.Set<uint8_t>(Xpt::kRefTablePaState, e.paState);
                r.Set<uint8_t>(Xpt::kFirstDpdDataType, e.dataType);
                const size_t at = e.dataType != 0 ? Xpt::kFirstMeasuredTables : Xpt::kFirstCalculatedTables;
                for (size_t k = 0; k < 32; ++k)
                    r.Set<uint16_t>(at + 2 * k, e.tables[k]);
            }
            if (mode == 2) {
                const auto trough = detroughs.find(power);
                if (trough == detroughs.end())
                    incorrectPower();
                const DetroughEntry& t = trough->second;
                r.Set<uint8_t>(Xpt::kDetrough, t.valid);
                r.Set<uint8_t>(Xpt::kDetrough + 1, t.selector);
                if (t.valid != 0) {
                    const size_t at = t.selector != 0 ? Xpt::kDetrough + 2 : Xpt::kSecondDetroughTable;
                    for (size_t k = 0; k < 128; ++k)
                        r.Set<uint16_t>(at + 2 * k, t.table[k]);
                }
            }
        }
    }
}

void CESCMeasHandler::Merge_Delay_Cap_And_Delay_Proc_Segments(RecordList& records)
{
    using namespace detail_ComputePost;
    CTimeProfiler::CTimestamp profile("CESCMeasHandler::Merge_Delay_Cap_And_Delay_Proc_Segments",
                                      esc_handler::kProfileCategory);
    constexpr size_t kBlock = EscRec::kTxOverrideEntry;
    std::map<int32_t, std::array<uint8_t, kBlock>> captures;
    for (const ESCSweepRecord& r : records) {
        if (r.U16(EscRec::kSegmentKind) != 7)
            continue;
        const size_t at = EscRec::TxOverrideEntry(r.U8(EscRec::kMasterDevice) & 7u);
        std::array<uint8_t, kBlock> block{};
        std::copy_n(r.bytes.begin() + std::ptrdiff_t(at), kBlock, block.begin());
        captures[r.Get<int32_t>(EscRec::kChannels)] = block;
    }
    for (size_t pos = 0; pos < records.size(); ++pos) {
        ESCSweepRecord& r = records[pos];
        if (r.U16(EscRec::kSegmentKind) != 6)
            continue;
        const int32_t channel = r.Get<int32_t>(Xpt::kDelayProcChannel);
        const auto found = captures.find(channel);
        if (found == captures.end()) {
            std::ostringstream text;
            text << "Incorrect Channel " << channel << " in Delay Proc segment for segment number " << int32_t(pos)
                 << ".";
            Fail(text.str());
        }
        const size_t at = EscRec::TxOverrideEntry(r.U8(EscRec::kMasterDevice) & 7u);
        std::copy(found->second.begin(), found->second.end(), r.bytes.begin() + std::ptrdiff_t(at));
    }
}

void CESCMeasHandler::XPT_Populate_MLine_RGI_For_Delay_Swp(CESCParams& params, uint16_t index, uint16_t computeFor)
{
    using namespace detail_ComputePost;
    CTimeProfiler::CTimestamp profile("CESCMeasHandler::XPT_Populate_MLine_RGI_For_Delay_Swp",
                                      esc_handler::kProfileCategory);
    esc_handler::CheckIndex(params, index);
    const unsigned d = params.sweepInfos[index].groups.Devices.MasterDevice & 7u;
    std::map<int16_t, uint16_t> rgiByPower;
    for (const ESCSweepRecord& r : params.sweeps[index].records) {
        if (r.U8(Xpt::kDpdPresent) == 0 || r.U8(Xpt::kDpdMode) != 2 || r.U8(Xpt::kDpdMeasuredCount) == 0)
            continue;
        for (unsigned k = 0; k < Count(r, Xpt::kDpdMeasuredCount); ++k)
            rgiByPower[r.Get<int16_t>(Xpt::kDpdMeasuredPowers + 2 * k)] =
                r.U16(Xpt::kDpdMeasured + Xpt::kDpdEntry * k + 2);
    }
    const uint16_t mline = rgiByPower.empty() ? 0 : rgiByPower.rbegin()->second;
    for (size_t j = 0; j < params.sweeps.size() && j < params.sweepInfos.size(); ++j) {
        if (params.sweepInfos[j].groups.Compute.ParamIndex != computeFor)
            continue;
        for (ESCSweepRecord& r : params.sweeps[j].records)
            if (r.U16(EscRec::kSegmentKind) == 7)
                r.Set<uint8_t>(EscRole::Rgi(d), AddMLineRgi(r.U8(EscRole::Rgi(d)), mline, [this](const std::string& t) {
                                   WriteError(t);
                               }));
        return;
    }
    Fail("Delay Cal Sweep Index not Found");
}

void CESCMeasHandler::XPT_Populate_MLine_Bias_Rgi_For_PinCal_Swp(CESCParams& params, uint16_t index,
                                                                 uint16_t computeFor)
{
    using namespace detail_ComputePost;
    CTimeProfiler::CTimestamp profile("CESCMeasHandler::XPT_Populate_MLine_Bias_Rgi_For_PinCal_Swp",
                                      esc_handler::kProfileCategory);
    esc_handler::CheckIndex(params, index);
    size_t target = params.sweeps.size();
    for (size_t j = 0; j < params.sweeps.size() && j < params.sweepInfos.size(); ++j)
        if (params.sweepInfos[j].groups.Compute.ParamIndex == computeFor) {
            target = j;
            break;
        }
    if (target == params.sweeps.size())
        Fail("Pin Cal Sweep Index not Found");

    std::map<uint8_t, std::map<int16_t, std::pair<uint16_t, uint16_t>>> byMode;
    for (const ESCSweepRecord& r : params.sweeps[index].records) {
        const uint8_t mode = r.U8(Xpt::kDpdMode);
        if (r.U8(Xpt::kDpdPresent) == 0 || (mode != 1 && mode != 2))
            continue;
        for (unsigned k = 0; k < Count(r, Xpt::kDpdMeasuredCount); ++k) {
            const size_t at = Xpt::kDpdMeasured + Xpt::kDpdEntry * k;
            byMode[mode][r.Get<int16_t>(Xpt::kDpdMeasuredPowers + 2 * k)] = {r.U16(at + 2), r.U16(at + 4)};
        }
    }
    // The M-line point of a mode: the entry at its second-highest power. A
    // mode with a single power has none (its Pin records then fail below).
    std::map<uint16_t, std::pair<uint16_t, uint16_t>> points;
    for (const auto& [mode, byPower] : byMode) {
        if (byPower.size() < 2)
            continue;
        points[mode] = std::next(byPower.rbegin())->second;
    }

    const ESCSweepInfo& pinInfo = params.sweepInfos[target];
    for (ESCSweepRecord& r : params.sweeps[target].records) {
        if (r.U16(EscRec::kSegmentKind) != 8)
            continue;
        const unsigned t = r.U8(EscRec::kMasterDevice) & 7u;
        const uint8_t pa = r.U8(EscRole::PaState(t));
        uint16_t action = 0xFFFF;
        const auto& states = pinInfo.PinCalPaStateList;
        const auto at = std::find(states.begin(), states.end(), uint32_t(pa));
        if (at != states.end())
            action = uint16_t(At(pinInfo.PinCalXptActionList, size_t(at - states.begin())));
        const auto point = points.find(action);
        if (point == points.end()) {
            std::ostringstream text;
            text << "Pin Cal is enabled but MLine data is not available for XPT Action:" << action
                 << " or PA State:" << int32_t(pa)
                 << ". Either include this PA State in MLine sweep or remove in Pin Cal sweep.";
            Fail(text.str());
        }
        r.Set<uint8_t>(EscRole::Rgi(t), AddMLineRgi(r.U8(EscRole::Rgi(t)), point->second.first,
                                                    [this](const std::string& text) { WriteError(text); }));
        r.Set<uint32_t>(EscRole::PaBias(t), point->second.second);
    }
}
