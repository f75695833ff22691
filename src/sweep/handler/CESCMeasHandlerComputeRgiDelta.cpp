// Phone tables of XPT sweeps filled before the sweep runs: the RGI-versus-
// power table(s) from a linearizer sweep's measured powers, and the M-line
// calculation table of an XPT sweep 2 (with its debug copy) from the XPT
// sweep 1 measurements.
#include <algorithm>
#include <array>
#include <sstream>
#include <vector>

#include "logging/CTimeProfiler.h"
#include "sweep/ESCRecordSetters.h"
#include "sweep/agents/EscRecordRoles.h"
#include "sweep/handler/CESCMeasHandler.h"
#include "sweep/handler/HandlerShared.h"

namespace detail_ComputeRgiDelta {

// RGI-versus-power tables: enable byte, count, and where RGIs (bytes) and
// powers (16-bit, dBm x 10) start; the dual tables have a header of PA
// state and XPT mode.
constexpr size_t kSingleEnable = 4307, kSingleCount = 4308, kSingleRgi = 4309, kSinglePower = 4373;
constexpr size_t kDualEnable = 4501, kDualCount = 4502, kDualPa = 4503, kDualXptMode = 4504, kDualRgi = 4505,
                 kDualPower = 4569;
constexpr size_t kTableCapacity = 64;

// M-line calculation table and its debug return block.
constexpr size_t kMLineEnable = 5214, kMLineCount = 5233, kMLinePa = 5238, kMLineRgi = 5248, kMLineBias = 5258,
                 kMLinePower = 5298;
constexpr size_t kMLineCapacity = 10;
constexpr size_t kDebugEnable = 6770;
constexpr std::array<size_t, 2> kDebugPa{6775, 6776};
constexpr std::array<size_t, 2> kDebugRgi{6824, 6894};
constexpr std::array<size_t, 2> kDebugBias{6834, 6904};
constexpr std::array<std::array<size_t, 2>, 2> kDebugCount{{{6779, 6782}, {6781, 6783}}};

constexpr size_t XptModeOf(unsigned d) { return EscRec::TxOverrideEntry(d) + EscRec::TxOv::kXptMode; }

std::vector<size_t> RecordsWith(const std::vector<ESCSweepRecord>& records, size_t enable, size_t most)
{
    std::vector<size_t> found;
    for (size_t k = 0; k < records.size() && found.size() < most; ++k)
        if (records[k].U8(enable) != 0)
            found.push_back(k);
    return found;
}

struct Table {
    size_t record = 0;  // the record that holds the table
    size_t count = 0;
    std::vector<size_t> forced;
    bool full = false;
};

} // namespace detail_ComputeRgiDelta

void CESCMeasHandler::RGI_Deltas_Compute(CESCParams& params, uint16_t index, uint16_t computeFrom)
{
    using namespace detail_ComputeRgiDelta;
    using namespace EscRole;
    CTimeProfiler::CTimestamp profile("CESCMeasHandler::RGI_Deltas_Compute", esc_handler::kProfileCategory);
    esc_handler::CheckIndex(params, index);
    const ESCSweepInfo& info = params.sweepInfos[index];
    const unsigned d = info.groups.Devices.MasterDevice & 7u;
    const bool dual = params.paramBlock.xptDualMode != 0;
    auto& records = params.sweeps[index].records;
    const std::vector<size_t> targets = RecordsWith(records, dual ? kDualEnable : kSingleEnable, dual ? 2 : 1);
    for (size_t k : targets)
        WriteDebug("RGI Vs Pwr Table Load Sweep Record Index is " + std::to_string(k) + ".");
    if (targets.size() < (dual ? 2u : 1u)) {
        std::ostringstream text;
        text << "RGI Vs Pwr Table Load: sweep " << index << " has " << targets.size() << " of the "
             << (dual ? 2 : 1) << " records the table" << (dual ? "s go" : " goes") << " into.";
        Fail(text.str());
    }
    const size_t rgiBase = dual ? kDualRgi : kSingleRgi;
    const size_t powerBase = dual ? kDualPower : kSinglePower;
    std::array<Table, 2> tables;
    tables[0].record = targets[0];
    tables[1].record = dual ? targets[1] : targets[0];
    size_t t = 0;
    bool anyAccepted = false;
    uint8_t previousPa = 255;
    int32_t last = 0;
    bool descending = false;
    const auto& xpt = info.groups.XptSwp1;

    for (size_t j = 0; j < params.sweeps.size() && j < params.sweepInfos.size(); ++j) {
        const ESCSweepInfo& source = params.sweepInfos[j];
        if (source.groups.Compute.ParamIndex != computeFrom)
            continue;
        descending = source.groups.LinSweep.DescendingPowers != 0;
        const double threshold = source.groups.LinSweep.RgiDeltaThresholdDb;
        for (const ESCSweepRecord& r : params.sweeps[j].records) {
            if (r.U8(kTesterMeasured) != 1 || r.U16(EscRec::kSegmentKind) != 2)
                continue;
            const uint8_t rgi = r.U8(Rgi(d));
            const uint8_t pa = r.U8(PaState(d));
            const uint8_t mode = r.U8(XptModeOf(d));
            const int32_t p = ESC_GetMeasuredTxPowerDb10(r);
            const int32_t delta = descending ? last - p : p - last;
            if (dual && anyAccepted && pa != previousPa) {
                if (t == 1) {
                    std::ostringstream text;
                    text << "RGI Vs Pwr Table Load: the measurements of sweep " << computeFrom
                         << " change PA state more than once; the phone holds two tables.";
                    Fail(text.str());
                }
                t = 1;
            }
            Table& table = tables[t];
            ESCSweepRecord& target = records[table.record];
            if (table.count >= kTableCapacity) {
                if (!table.full)
                    WriteError("RGI Vs Pwr Table Load: the table holds " + std::to_string(kTableCapacity) +
                               " points; the further measurements of sweep " + std::to_string(computeFrom) +
                               " are left out.");
                table.full = true;
                continue;
            }
            if (table.count == 0 || double(delta) / 10.0 > threshold) {
                target.Set<uint8_t>(rgiBase + table.count, rgi);
                target.Set<int16_t>(powerBase + 2 * table.count, int16_t(p));
                if (dual && table.count == 0) {
                    target.Set<uint8_t>(kDualPa, pa);
                    target.Set<uint8_t>(kDualXptMode, mode);
                }
                ++table.count;
                last = p;
                anyAccepted = true;
                previousPa = pa;
                continue;
            }
            const std::vector<uint8_t>* forced = !dual    ? &xpt.RgiDeltaRgiList
                                                 : mode == 1 ? &xpt.RgiDeltaRgiListEpt
                                                 : mode == 2 ? &xpt.RgiDeltaRgiListEt
                                                             : nullptr;
            if (forced == nullptr || std::find(forced->begin(), forced->end(), rgi) == forced->end())
                continue;
            // A forced RGI goes in just above the last point; it is smoothed
            // between its neighbours below.
            target.Set<uint8_t>(rgiBase + table.count, rgi);
            target.Set<int16_t>(powerBase + 2 * table.count, int16_t(last + 1));
            table.forced.push_back(table.count);
            ++table.count;
            last = last + 1;
        }
    }

    for (size_t n = 0; n < (dual ? 2u : 1u); ++n) {
        Table& table = tables[n];
        ESCSweepRecord& target = records[table.record];
        for (size_t k : table.forced)
            if (k > 1 && k + 1 < table.count)
                target.Set<int16_t>(powerBase + 2 * k,
                                    int16_t((int32_t(target.Get<int16_t>(powerBase + 2 * (k - 1))) +
                                             int32_t(target.Get<int16_t>(powerBase + 2 * (k + 1)))) /
                                            2));
        if (descending && table.count > 1)
            std::reverse(target.bytes.begin() + std::ptrdiff_t(rgiBase),
                         target.bytes.begin() + std::ptrdiff_t(rgiBase + table.count - 1));
    }
    if (!dual) {
        records[tables[0].record].Set<uint8_t>(kSingleCount, uint8_t(tables[0].count));
    } else if (t == 0) {
        // Without a PA change the points stay in the first table, and the
        // running count is the second table's.
        records[tables[0].record].Set<uint8_t>(kDualCount, 0);
        records[tables[1].record].Set<uint8_t>(kDualCount, uint8_t(tables[0].count));
    } else {
        records[tables[0].record].Set<uint8_t>(kDualCount, uint8_t(tables[0].count));
        records[tables[1].record].Set<uint8_t>(kDualCount, uint8_t(tables[1].count));
    }
}

void CESCMeasHandler::XPT_Swp2_From_Swp1_Compute(CESCParams& params, uint16_t index, uint16_t computeFrom)
{
    using namespace detail_ComputeRgiDelta;
    using namespace EscRole;
    CTimeProfiler::CTimestamp profile("CESCMeasHandler::XPT_Swp2_From_Swp1_Compute", esc_handler::kProfileCategory);
    esc_handler::CheckIndex(params, index);
    const ESCSweepInfo& info = params.sweepInfos[index];
    const unsigned d = info.groups.Devices.MasterDevice & 7u;
    const bool dual = params.paramBlock.xptDualMode != 0;
    auto& records = params.sweeps[index].records;
    const std::vector<size_t> mline = RecordsWith(records, kMLineEnable, dual ? 2 : 1);
    for (size_t k : mline)
        WriteDebug("MLine Calc Record Index is " + std::to_string(k) + ".");
    const std::vector<size_t> debugRecord = RecordsWith(records, kDebugEnable, 1);
    for (size_t k : debugRecord)
        WriteDebug("MLine debug Info return Record Index is " + std::to_string(k) + ".");
    if (mline.size() < (dual ? 2u : 1u)) {
        std::ostringstream text;
        text << "MLine Calc: sweep " << index << " has " << mline.size() << " of the " << (dual ? 2 : 1)
             << " records the M-line table" << (dual ? "s go" : " goes") << " into.";
        Fail(text.str());
    }

    struct Point {
        uint8_t pa, rgi;
        uint32_t bias;
        int16_t power;
    };
    std::array<std::vector<Point>, 2> tables;
    std::array<bool, 2> reported{};
    for (size_t j = 0; j < params.sweeps.size() && j < params.sweepInfos.size(); ++j) {
        if (params.sweepInfos[j].groups.Compute.ParamIndex != computeFrom)
            continue;
        for (const ESCSweepRecord& r : params.sweeps[j].records) {
            if (r.U8(kTesterMeasured) != 1 || r.U16(EscRec::kSegmentKind) != 1)
                continue;
            const uint8_t pa = r.U8(PaState(d));
            size_t t = 0;
            if (dual) {
                if (r.U8(XptModeOf(d)) != 1)
                    continue;
                if (pa == info.groups.XptSwp2.EptPaState)
                    t = 0;
                else if (pa == info.groups.XptSwp2.EtPaState)
                    t = 1;
                else
                    continue;
            }
            if (tables[t].size() >= kMLineCapacity) {
                if (!reported[t])
                    WriteError("MLine Calc: the table holds " + std::to_string(kMLineCapacity) +
                               " points; the further measurements of sweep " + std::to_string(computeFrom) +
                               " are left out.");
                reported[t] = true;
                continue;
            }
            tables[t].push_back({pa, r.U8(Rgi(d)), r.U32(PaBias(d)), ESC_GetMeasuredTxPowerDb10(r)});
        }
    }

    for (size_t t = 0; t < (dual ? 2u : 1u); ++t) {
        ESCSweepRecord& r = records[mline[t]];
        for (size_t i = 0; i < tables[t].size(); ++i) {
            const Point& p = tables[t][i];
            r.Set<uint8_t>(kMLinePa + i, p.pa);
            r.Set<uint8_t>(kMLineRgi + i, p.rgi);
            r.Set<uint32_t>(kMLineBias + 4 * i, p.bias);
            r.Set<int16_t>(kMLinePower + 2 * i, p.power);
        }
        r.Set<uint8_t>(kMLineCount, uint8_t(tables[t].size()));
    }
    if (debugRecord.empty())
        return;
    ESCSweepRecord& debug = records[debugRecord.front()];
    for (size_t half = 0; half < 2; ++half) {
        const std::vector<Point>& points = tables[dual ? half : 0];
        for (size_t i = 0; i < points.size(); ++i) {
            debug.Set<uint8_t>(kDebugRgi[half] + i, points[i].rgi);
            debug.Set<uint32_t>(kDebugBias[half] + 4 * i, points[i].bias);
            debug.Set<uint8_t>(kDebugPa[half], points[i].pa);
        }
        for (size_t at : kDebugCount[half])
            debug.Set<uint8_t>(at, uint8_t(points.size()));
    }
}
