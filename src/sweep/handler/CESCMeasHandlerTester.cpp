// The tester side of a sweep: the tester armed with the sweep's segments,
// started, and its measured powers written into the sweep's records.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <stdexcept>
#include <utility>
#include <vector>

#include "logging/CTimeProfiler.h"
#include "sweep/ESCHelperFunctions.h"
#include "sweep/ESCRecordSetters.h"
#include "sweep/EscResultDistribution.h"
#include "sweep/agents/EscTesterReadings.h"
#include "sweep/handler/CESCMeasHandler.h"
#include "sweep/handler/HandlerShared.h"

using esc_handler::kProfileCategory;

namespace detail_CESCMeasHandlerTester {

using Rows = std::vector<std::vector<double>>;

bool NoTesterType(uint16_t type) { return type == 6 || type == 107 || type == 9 || type == 15; }

TE_Segment ToTesterSegment(const ESCSegmentTiming& t)
{
    TE_Segment s;
    s.channel = t.channel;
    s.segmentLengthMs = t.durationMs;
    s.testerAction = t.execute;
    s.channel2 = t.value1;
    s.expectedUlPowerDbm = t.expectedUplinkDbm;
    s.dlLevelDbm = t.downlinkDbm;
    s.bandwidth = t.bandwidthTypeA;
    s.rfMode = t.rfMode;
    s.frequencyOffsetKHz = t.cwOffsetKHz;
    return s;
}

// ceil(wait / (durationMs x 1000)), 0 when the duration gives no step.
int32_t StepsPerChannel(uint32_t waitUs, double durationMs)
{
    const double stepUs = durationMs * 1000.0;
    if (!(stepUs > 0.0) || !std::isfinite(stepUs))
        return 0;
    const double steps = std::ceil(double(waitUs) / stepUs);
    return steps < 0.0 ? 0 : int32_t(std::min(steps, 2147483647.0));
}

bool SameConfiguration(const ESCSegmentTiming& a, const ESCSegmentTiming& b)
{
    return a.channel == b.channel && a.value1 == b.value1;
}

uint8_t MasterPaState(const ESCSweepRecord& r)
{
    const unsigned d = r.U8(EscRec::kMasterDevice);
    return d < 8 ? r.U8(EscRec::TxOverrideEntry(d) + EscRec::TxOv::kPaState) : uint8_t(255);
}

bool AsksForHdet(const ESCSweepRecord& r)
{
    const unsigned d = r.U8(EscRec::kMasterDevice);
    return d < 8 && (r.U16(EscRec::TxMeasEntry(d) + EscRec::TxMeas::kAction) & 0x3u) != 0;
}

bool IsMeasurementRecord(const ESCSweepRecord& r) { return r.U8(EscRec::kResultsValid) == 1; }
bool IsConfigRecord(const ESCSweepRecord& r) { return r.U8(EscRec::kConfigSegment) == 1; }
uint32_t RecordChannel(const ESCSweepRecord& r) { return r.U32(EscRec::kChannels); }
uint16_t SegmentKind(const ESCSweepRecord& r) { return r.U16(EscRec::kSegmentKind); }

} // namespace detail_CESCMeasHandlerTester

void CESCMeasHandler::TE_Configure_Sweep(CESCParams& params, uint16_t index)
{
    namespace dt = detail_CESCMeasHandlerTester;
    CTimeProfiler::CTimestamp ts("CESCMeasHandler::TE_Configure_Sweep", kProfileCategory);
    esc_handler::CheckIndex(params, index);
    sweep& s = params.sweeps[index];
    const ESCSweepInfo& info = params.sweepInfos[index];
    const uint16_t type = s.sweepNumber;
    const bool isTxRx = ESC_IsFreqCompSweepType(type);
    const bool rxChar = isTxRx && info.RxCharFlag != 0;

    bool defaultTrigger = true;
    if (info.TriggerMode == 10 || info.TriggerMode == 11)
        defaultTrigger = info.TriggerFlag == 1;
    if (type == 112)
        defaultTrigger = false;
    if (!defaultTrigger && !s.testerSteps.empty() && s.testerSteps.front().triggerWait == 0)
        for (ESCSegmentTiming& seg : s.testerSteps)
            seg.triggerWait = params.shortTriggerWait != 0 ? 50u : 500u;

    int32_t startIndex = 0;
    int32_t stepsPerChannel = 0;
    std::vector<TE_Segment> copy;
    if (!dt::NoTesterType(type)) {
        size_t first = s.testerSteps.size();
        size_t last = 0;
        for (size_t k = 0; k < s.testerSteps.size(); ++k)
            if (s.testerSteps[k].execute == 1) {
                first = std::min(first, k);
                last = k;
            }
        startIndex = first == s.testerSteps.size() ? 0 : int32_t(first);
        // The copy ends at the last tester-measured segment (never before the first one).
        const size_t keep = first == s.testerSteps.size() ? std::min<size_t>(1, s.testerSteps.size()) : last + 1;
        for (size_t k = 0; k < keep; ++k)
            copy.push_back(dt::ToTesterSegment(s.testerSteps[k]));
        double duration = 0.0;
        if (type == 100 && info.RefCalFirstMeasured != 0 && first != s.testerSteps.size())
            duration = s.testerSteps[last].durationMs;
        else if (size_t(startIndex) < copy.size())
            duration = copy[size_t(startIndex)].segmentLengthMs;
        stepsPerChannel = dt::StepsPerChannel(info.RetuneWaitTime, duration);
        if (duration <= 0.0)
            WriteDebug("TE_Configure_Sweep: segment duration 0 in sweep " + std::to_string(index) +
                       ", no retune steps.");
    }

    if (type == 112 && info.SignalSourceSTG == 1) {
        m_message.str(std::string());
        m_message << "TE_Configure_Sweep:Signal Source is STG: No Box configure is  needed for Sweep Index " << index
                  << ": " << ESC_SweepTypeName(112);
        WriteDebug(m_message.str());
        return;
    }
    if ((!ESC_IsInternalCalSweepType(type) || info.InternalCalTE == 1) && !dt::NoTesterType(type))
        RequireMeasurementManager("CESCMeasHandler::TE_Configure_Sweep")
            .TE_Config_Cal_Sweep(copy, startIndex, stepsPerChannel, isTxRx, defaultTrigger ? 1 : 0, rxChar ? 1 : 0,
                                 false);
}

void CESCMeasHandler::TE_Execute_Sweep(CESCParams& params, uint16_t index)
{
    CTimeProfiler::CTimestamp ts("CESCMeasHandler::TE_Execute_Sweep", kProfileCategory);
    esc_handler::CheckIndex(params, index);
    const uint16_t type = params.sweeps[index].sweepNumber;
    const ESCSweepInfo& info = params.sweepInfos[index];
    if (detail_CESCMeasHandlerTester::NoTesterType(type) || type == 16) {
        m_message.str(std::string());
        m_message << "No Box Sweep Execute needed for Sweep Index " << index << ": " << ESC_SweepTypeName(type);
        WriteDebug(m_message.str());
        return;
    }
    if (type == 112 && info.SignalSourceSTG == 1) {
        m_message.str(std::string());
        m_message << "TE_Execute_Sweep: Signal Source is STG: No Box Sweep Execute needed for Sweep Index " << index
                  << ": " << ESC_SweepTypeName(type);
        WriteDebug(m_message.str());
        return;
    }
    const bool fc = ESC_IsFreqCompSweepType(type);
    const bool ic = ESC_IsInternalCalSweepType(type);
    IRFCalCleanMeasurementManager& tester = RequireMeasurementManager("CESCMeasHandler::TE_Execute_Sweep");
    if (!ic)
        tester.TE_Start_Cal_Sweep(fc);
    else if (info.InternalCalTE == 1)
        tester.TE_Start_Cal_Sweep(fc);
}

void CESCMeasHandler::TE_Fetch_Sweep_Results(CESCParams& params, uint16_t index)
{
    namespace dt = detail_CESCMeasHandlerTester;
    CTimeProfiler::CTimestamp ts("CESCMeasHandler::TE_Fetch_Sweep_Results", kProfileCategory);
    esc_handler::CheckIndex(params, index);
    sweep& s = params.sweeps[index];
    const ESCSweepInfo& info = params.sweepInfos[index];
    const uint16_t type = s.sweepNumber;
    if (type == 112 && esc_handler::TesterAction(info) == 0)
        return;

    int32_t skipSteps = 0;
    int32_t q = 0;
    if (!dt::NoTesterType(type) && type != 16) {
        double duration = s.testerSteps.empty() ? 0.0 : s.testerSteps.front().durationMs;
        if (type == 100 && info.RefCalFirstMeasured != 0)
            for (const ESCSegmentTiming& seg : s.testerSteps)
                if (seg.execute == 1) {
                    duration = seg.durationMs;
                    break;
                }
        const int32_t stepsPerChannel = dt::StepsPerChannel(info.RetuneWaitTime, duration);
        q = std::max(stepsPerChannel - 1, 0);
        const uint32_t firstLength = info.groups.TxFComp.SegmentLengthList.empty() ? 0u : info.groups.TxFComp.SegmentLengthList.front();
        if (firstLength == 0) {
            if (!info.groups.TxFComp.SegmentLengthList.empty() || info.SetupWaitTime != 0)
                WriteDebug("TE_Fetch_Sweep_Results: segment length 0 in sweep " + std::to_string(index) +
                           ", no set-up steps skipped.");
        } else {
            const uint64_t ceilSteps = (uint64_t(info.SetupWaitTime) + firstLength - 1) / firstLength;
            skipSteps = ceilSteps == 0 ? 0 : int32_t(std::min<uint64_t>(ceilSteps - 1, 2147483647u));
        }
    }
    if (dt::NoTesterType(type) || type == 13 || type == 16) {
        m_message.str(std::string());
        m_message << "No measurements from box for Sweep Index " << index << ": " << ESC_SweepTypeName(type);
        WriteDebug(m_message.str());
        return;
    }
    if (type == 112 && info.SignalSourceSTG == 1) {
        m_message.str(std::string());
        m_message << "TE_Fetch_Sweep_Results:Signal Source is STG: No Box Results needed for Sweep Index " << index
                  << ": " << ESC_SweepTypeName(type);
        WriteDebug(m_message.str());
        return;
    }

    const bool fc = ESC_IsFreqCompSweepType(type);
    const bool ic = ESC_IsInternalCalSweepType(type);
    const bool rc = ESC_IsRefCalSweepType(type);
    IRFCalCleanMeasurementManager& tester = RequireMeasurementManager("CESCMeasHandler::TE_Fetch_Sweep_Results");
    const size_t pairs = std::min(s.records.size(), s.testerSteps.size());

    // Tenths of a dB as the 16-bit pattern of the truncated value, except
    // segment kind 17, which keeps the unrounded value.
    auto store = [&](ESCSweepRecord& r, double dbm) {
        if (!std::isfinite(dbm))
            Fail("Measurement returned by box is not a number for Sweep " + std::to_string(index) + ".");
        const double tenths = dbm * 10.0;
        if (dt::SegmentKind(r) == 17)
            ESC_SetMeasuredTxPower(r, tenths);
        else
            ESC_SetMeasuredTxPower(r, double(uint16_t(int64_t(std::trunc(tenths)))));
    };
    auto shortage = [&](size_t have, size_t wanted) {
        Fail("Number of Measurements returned by box is less than number of expected measurements for Sweep " +
             std::to_string(index) + ". They are " + std::to_string(have) + " and " + std::to_string(wanted) + ".");
    };

    if (!fc && !ic && !rc) {
        dt::Rows rows;
        tester.TE_Get_Cal_Sweep_Results(rows, 0, 0, 0, 0, false);
        const std::vector<double> row = rows.empty() ? std::vector<double>() : rows.front();
        // A list-mode tester answers the steps it measures only: then the
        // steps it does not measure take no position in the row.
        TE_Capabilities caps;
        tester.Get_TE_Capabilities(caps);
        const bool measuredOnly = esc_readings::MeasuredStepsOnly(caps);
        size_t i = 0;
        bool started = false;
        for (size_t k = 0; k < pairs; ++k) {
            ESCSweepRecord& r = s.records[k];
            const bool flagged = s.testerSteps[k].execute == 1;
            const bool meas = dt::IsMeasurementRecord(r);
            if (meas && flagged && i >= row.size())
                shortage(row.size(), i + 1);
            else if (row.empty())
                Fail("No measurements returned in sweep " + std::to_string(index) + ". ");
            if (flagged)
                started = true;
            if (!started)
                continue;
            if (meas && flagged) {
                store(r, row[i]);
                const ESCLinSweepParams& lin = info.groups.LinSweep;
                if ((type == 7 || type == 1 || type == 0) && !lin.TxLinCompPowerList.empty()) {
                    const uint8_t pa = dt::AsksForHdet(r) && k > 0 ? dt::MasterPaState(s.records[k - 1])
                                                                    : dt::MasterPaState(r);
                    for (size_t p = 0; p < lin.PaStateList.size() && p < lin.TxLinCompPowerList.size(); ++p)
                        if (lin.PaStateList[p] == pa) {
                            ESC_SetMeasuredTxPower(r, ESC_GetMeasuredTxPowerRaw(r) + lin.TxLinCompPowerList[p]);
                            break;
                        }
                }
            }
            if (flagged || !measuredOnly)
                ++i;
        }
        return;
    }

    if (fc && !ic && !rc) {
        dt::Rows rows;
        tester.TE_Get_Cal_Sweep_Results(rows, 0, q + 1, 0, 0, true);
        const size_t n = rows.size();
        if (info.SingleRefChannel == 0 && n < info.groups.TxFComp.TxChannelList.size())
            Fail("TE Results does not have results for all channels. It has results for only " + std::to_string(n) +
                 ".");
        if (info.SingleRefChannel != 0 && n == 0)
            Fail("TE Results does not have results for single ref channel. It has results for only " +
                 std::to_string(n) + ".");
        size_t row = 0;
        size_t col = 0;
        for (size_t k = 0; k < pairs; ++k) {
            ESCSweepRecord& r = s.records[k];
            const ESCSegmentTiming& seg = s.testerSteps[k];
            // A change of channel or configuration key starts the tester's
            // next row.
            if (k > 0 && !dt::SameConfiguration(seg, s.testerSteps[k - 1])) {
                ++row;
                col = 0;
            }
            if (seg.execute == 1) {
                if (dt::IsMeasurementRecord(r)) {
                    if (row >= n || col >= rows[row].size())
                        shortage(row < n ? rows[row].size() : 0, col + 1);
                    store(r, rows[row][col]);
                    const ESCTxFCompParams& tx = info.groups.TxFComp;
                    const auto offsets = tx.CompPwrPerState.find({dt::MasterPaState(r), r.U16(EscRec::kTxLevelKey)});
                    if (offsets != tx.CompPwrPerState.end()) {
                        const auto at = std::find(tx.TxChannelList.begin(), tx.TxChannelList.end(), dt::RecordChannel(r));
                        const size_t p = size_t(at - tx.TxChannelList.begin());
                        if (at != tx.TxChannelList.end() && p < offsets->second.size())
                            ESC_SetMeasuredTxPower(r, ESC_GetMeasuredTxPowerRaw(r) + offsets->second[p]);
                    }
                    ++col;
                } else if (!dt::IsConfigRecord(r)) {
                    ++col;
                }
            } else if (dt::SegmentKind(r) == 17 && col > 0 && k > 0 &&
                       dt::SameConfiguration(seg, s.testerSteps[k - 1])) {
                ++col;
            }
        }
        return;
    }

    if (type == 105 || type == 110 || type == 114) {
        try {
            dt::Rows rows;
            tester.TE_Get_Cal_Sweep_Results(rows, skipSteps + 1, q + 1, 0, 0, true);
            if (rows.empty() || params.sweeps.front().records.empty())
                throw std::runtime_error("no rows");
            uint32_t current = dt::RecordChannel(params.sweeps.front().records.front());
            size_t row = 0;
            size_t pos = 0;
            for (ESCSweepRecord& r : s.records) {
                const uint32_t channel = dt::RecordChannel(r);
                if (dt::IsMeasurementRecord(r) && channel == current && pos < rows[row].size()) {
                    store(r, rows[row][pos++]);
                    continue;
                }
                bool move = false;
                if (type == 114)
                    move = channel < uint32_t(current - 10u);
                else
                    move = channel != current;
                if (move) {
                    if (++row >= rows.size())
                        throw std::runtime_error("past the last row");
                    current = channel;
                    pos = 0;
                }
            }
        } catch (...) {
            Fail("Multi-Band Ref Cal Sweep Failed.");
        }
        return;
    }

    // Reference-cal sweeps read in one block: both halves of each channel's
    // retune wait and the three steps around them.
    if (type == 111) {
        dt::Rows rows;
        tester.TE_Get_Cal_Sweep_Results(rows, 2 * q + 3, true);
        ESC_DistributeTEResults(std::move(rows), s, type);
        return;
    }
    // Internal-cal sweeps (only when the tester takes part) and the
    // reference-cal types 100 and 115.
    if (!ic && type != 100 && type != 115)
        return;
    if (info.InternalCalTE != 1 && !rc)
        return;
    dt::Rows rows;
    tester.TE_Get_Cal_Sweep_Results(rows, ic && !fc ? 0 : q + 1, fc);
    ESC_DistributeTEResults(std::move(rows), s, type);
}
