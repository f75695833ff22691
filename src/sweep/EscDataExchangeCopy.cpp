#include "sweep/EscDataExchangeCopy.h"

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "phonelib/ftm/EscDataExchangeSection.h"
#include "sweep/BuilderMessage.h"
#include "sweep/ESCRecordSetters.h"

namespace detail_EscDataExchangeCopy {

// A count bounded by the record's capacity; a larger (or negative) one is
// reported and replaced.
size_t Bounded(const char* field, long long count, size_t capacity)
{
    if (count >= 0 && static_cast<unsigned long long>(count) <= capacity)
        return static_cast<size_t>(count);
    BuilderErrorStream(BuilderMessage("ESC_CopyParamsToSweepRecord: ", field, " ", count,
                                      " is outside the record's capacity of ", capacity, "; ",
                                      count < 0 ? size_t{0} : capacity, " stored"));
    return count < 0 ? 0 : capacity;
}

template <typename T>
T At(const std::vector<T>& list, size_t i)
{
    return i < list.size() ? list[i] : T{};
}

// value x scale truncated toward zero, as the low 16 (or 32) bits of the
// integer (non-numbers as 0).
int32_t Scaled(double value, double scale)
{
    const double v = std::trunc(value * scale);
    if (!(v == v))
        return 0;
    if (v >= 2147483647.0)
        return std::numeric_limits<int32_t>::max();
    if (v <= -2147483648.0)
        return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(v);
}

void PowerList(ESCSweepRecord& r, size_t at, const std::vector<double>& list, size_t count)
{
    for (size_t i = 0; i < count; ++i)
        r.Set<int16_t>(at + 2 * i, static_cast<int16_t>(Scaled(At(list, i), 100.0)));
}

void Switch(ESCSweepRecord& r, size_t countAt, size_t valuesAt, size_t powersAt, const char* field, int32_t count,
            const std::vector<uint32_t>& values, const std::vector<double>& powers)
{
    using namespace EscRec::DataEx;
    const size_t n = Bounded(field, count, kSwitchCapacity);
    r.Set<uint8_t>(countAt, static_cast<uint8_t>(n));
    for (size_t i = 0; i < n; ++i) {
        r.Set<uint8_t>(valuesAt + i, static_cast<uint8_t>(At(values, i)));
        r.Set<int16_t>(powersAt + 2 * i, static_cast<int16_t>(Scaled(At(powers, i), 10.0)));
    }
}

void Table(ESCSweepRecord& r, const CalSeqDataExchangeSetup& s)
{
    using namespace EscRec::DataEx;
    const auto& t = s.TableBlock;
    r.Set<uint8_t>(kTableKind, t.Kind);
    const struct {
        const char* field;
        uint32_t count;
        const std::vector<uint16_t>& list;
        size_t countAt, listAt, capacity;
    } lists[] = {{"TableBlock.Count1", t.Count1, t.List1, kTableCount1, kTableList1, kTableCapacity1},
                 {"TableBlock.Count2", t.Count2, t.List2, kTableCount2, kTableList2, kTableCapacity2},
                 {"TableBlock.Count3", t.Count3, t.List3, kTableCount3, kTableList3, kTableCapacity3}};
    for (const auto& l : lists) {
        const size_t n = Bounded(l.field, l.count, l.capacity);
        r.Set<uint8_t>(l.countAt, static_cast<uint8_t>(n));
        for (size_t i = 0; i < n; ++i)
            r.Set<uint16_t>(l.listAt + 2 * i, At(l.list, i));
    }
}

void MLine(ESCSweepRecord& r, const CalSeqDataExchangeSetup& s)
{
    using namespace EscRec::DataEx;
    const auto& m = s.MLineBlock;
    auto compression = [](int32_t v) { return v == -1 ? uint16_t{0xFFFF} : static_cast<uint16_t>(v); };
    r.Set<uint16_t>(kMLineLinearRegion, m.LinearRegionPercent);
    r.Set<uint16_t>(kMLineEptCompression, compression(m.EptCompressionPoint));
    r.Set<uint16_t>(kMLineEtCompression, compression(m.EtCompressionPoint));
    r.Set<uint8_t>(kMLineEptPaState, m.EptPaState);
    r.Set<uint8_t>(kMLineEtPaState, m.EtPaState);
    r.Set<uint8_t>(kMLineCurveFit, m.CurveFitType);
    r.Set<uint32_t>(kMLineEptVdMax, m.EptVdMax);
    r.Set<uint32_t>(kMLineEtVdMax, m.EtVdMax);
    r.Set<uint8_t>(kMLineBiasOption, m.MLineBiasOption);
    const struct {
        const char* field;
        const std::vector<double>& list;
    } lists[] = {{"MLineBlock.EptMeasPowers", m.EptMeasPowers},
                 {"MLineBlock.EptCalcPowers", m.EptCalcPowers},
                 {"MLineBlock.EtMeasPowers", m.EtMeasPowers},
                 {"MLineBlock.EtCalcPowers", m.EtCalcPowers}};
    for (size_t k = 0; k < 4; ++k) {
        const size_t n = Bounded(lists[k].field, static_cast<long long>(lists[k].list.size()), kPowerListCapacity);
        r.Set<uint8_t>(kMLineCounts + k, static_cast<uint8_t>(n));
        PowerList(r, kMLineLists + 2 * kPowerListCapacity * k, lists[k].list, n);
    }
}

// Two power lists after their count bytes (M-line calculation and XPT blocks).
void PowerPair(ESCSweepRecord& r, const char* measField, const char* calcField, const std::vector<double>& meas,
               const std::vector<double>& calc, size_t measCountAt, size_t calcCountAt, size_t measAt, size_t calcAt)
{
    using EscRec::DataEx::kPowerListCapacity;
    const size_t nm = Bounded(measField, static_cast<long long>(meas.size()), kPowerListCapacity);
    const size_t nc = Bounded(calcField, static_cast<long long>(calc.size()), kPowerListCapacity);
    r.Set<uint8_t>(measCountAt, static_cast<uint8_t>(nm));
    r.Set<uint8_t>(calcCountAt, static_cast<uint8_t>(nc));
    PowerList(r, measAt, meas, nm);
    PowerList(r, calcAt, calc, nc);
}

void KeyedValues(ESCSweepRecord& r, const char* field, uint8_t count, const std::vector<uint32_t>& keys,
                 const std::vector<double>& values, size_t countAt, size_t keysAt, size_t valuesAt)
{
    using EscRec::DataEx::kPowerListCapacity;
    const size_t n = Bounded(field, count, kPowerListCapacity);
    r.Set<uint8_t>(countAt, static_cast<uint8_t>(n));
    for (size_t i = 0; i < n; ++i) {
        r.Set<uint8_t>(keysAt + i, static_cast<uint8_t>(At(keys, i)));
        r.Set<int32_t>(valuesAt + 4 * i, Scaled(At(values, i), 1.0));
    }
}

void MLineResult(ESCSweepRecord& r, const CalSeqDataExchangeSetup& s)
{
    using namespace EscRec::DataEx;
    const auto& m = s.MLineResultBlock;
    r.Set<uint16_t>(kMLineResultFlags1, m.Flags1);
    r.Set<uint16_t>(kMLineResultFlags2, m.Flags2);
    if (m.Flags1 & 0x2) {
        const size_t na = Bounded("MLineResultBlock.CountA", m.CountA, kPowerListCapacity);
        const size_t nb = Bounded("MLineResultBlock.CountB", m.CountB, kPowerListCapacity);
        r.Set<uint8_t>(kMLineResultCountA, static_cast<uint8_t>(na));
        r.Set<uint8_t>(kMLineResultCountB, static_cast<uint8_t>(nb));
        PowerList(r, kMLineResultListA, m.ListA, na);
        PowerList(r, kMLineResultListB, m.ListB, nb);
    }
    if (m.Flags1 & 0x4)
        KeyedValues(r, "MLineResultBlock.CountC", m.CountC, m.ListCKeys, m.ListCValues, kMLineResultCountC,
                    kMLineResultCKeys, kMLineResultCValues);
    if (m.Flags2 & 0x2) {
        const size_t nd = Bounded("MLineResultBlock.CountD", m.CountD, kPowerListCapacity);
        r.Set<uint8_t>(kMLineResultCountD, static_cast<uint8_t>(nd));
        PowerList(r, kMLineResultListD, m.ListD, nd);
    }
    if (m.Flags2 & 0x4)
        KeyedValues(r, "MLineResultBlock.CountE", m.CountE, m.ListEKeys, m.ListEValues, kMLineResultCountE,
                    kMLineResultEKeys, kMLineResultEValues);
    if (m.Flags2 & 0x10)
        r.Set<uint8_t>(kMLineResultOption, m.Option);
}

void Quad(ESCSweepRecord& r, const CalSeqDataExchangeSetup& s)
{
    using namespace EscRec::DataEx;
    const auto& q = s.QuadListBlock;
    const size_t n = Bounded("QuadListBlock.Count", q.Count, kQuadCapacity);
    r.Set<uint8_t>(kQuadCount, static_cast<uint8_t>(n));
    for (size_t i = 0; i < n; ++i) {
        r.Set<uint8_t>(kQuadA + i, static_cast<uint8_t>(At(q.ListA, i)));
        r.Set<uint8_t>(kQuadB + i, static_cast<uint8_t>(At(q.ListB, i)));
        r.Set<uint16_t>(kQuadC + 2 * i, At(q.ListC, i));
        r.Set<uint16_t>(kQuadD + 2 * i, At(q.ListD, i));
    }
}

} // namespace detail_EscDataExchangeCopy

void ESC_CopyParamsToSweepRecord(ESCSweepRecord& r, CalSeqDataExchangeSetup& s)
{
    using namespace EscRec::DataEx;
    using namespace detail_EscDataExchangeCopy;
    r.Set<uint8_t>(EscField::kExpectsTEMeasurement, 0);
    r.Set<uint8_t>(EscField::kExpectsUEResult, 1);
    r.Set<uint8_t>(kEnable, 1);

    const struct {
        size_t at;
        uint8_t enable;
    } enables[] = {{kSwitch1, s.SwitchBlock1.Enable},   {kSwitch2, s.SwitchBlock2.Enable},
                   {kTable, s.TableBlock.Enable},       {kMLine, s.MLineBlock.Enable},
                   {kChannelOffset, s.ChannelOffsetBlock.Enable}, {kPinCal, s.PinCalBlock.Enable},
                   {kEntryList, s.EntryListBlock.Enable}, {kMLineCalc, s.MLineCalcBlock.Enable},
                   {kXpt, s.XptBlock.Enable},           {kMLineResult, s.MLineResultBlock.Enable},
                   {kChar, s.CharBlock.Enable},         {kQuad, s.QuadListBlock.Enable},
                   {kAlignment, s.AlignmentBlock.Enable}, {kFlag, s.FlagBlock.Enable}};
    for (const auto& e : enables)
        r.Set<uint8_t>(e.at, e.enable);

    if (s.Tech == 10 || s.Tech == 11)
        s.Tech = ESC_MapRecordTech(static_cast<uint32_t>(s.Tech));
    r.Set<uint8_t>(kTech, static_cast<uint8_t>(s.Tech));
    r.Set<uint32_t>(kChannel, s.Channel);
    r.Set<uint8_t>(kDevice, s.Device);

    if (s.TableBlock.Enable)
        Table(r, s);
    if (s.SwitchBlock1.Enable)
        Switch(r, kSwitch1Count, kSwitch1Values, kSwitch1Powers, "SwitchBlock1.Count", s.SwitchBlock1.Count,
               s.SwitchBlock1.Values, s.SwitchBlock1.Powers);
    if (s.SwitchBlock2.Enable) {
        r.Set<uint8_t>(kSwitch2Extra1, s.SwitchBlock2.Extra1);
        r.Set<uint8_t>(kSwitch2Extra2, s.SwitchBlock2.Extra2);
        Switch(r, kSwitch2Count, kSwitch2Values, kSwitch2Powers, "SwitchBlock2.Count", s.SwitchBlock2.Count,
               s.SwitchBlock2.Values, s.SwitchBlock2.Powers);
    }
    if (s.MLineBlock.Enable)
        MLine(r, s);
    if (s.ChannelOffsetBlock.Enable) {
        r.Set<uint32_t>(kChannelOffsetChannel, s.ChannelOffsetBlock.Channel);
        r.Set<uint16_t>(kChannelOffsetValues, s.ChannelOffsetBlock.Offset1);
        r.Set<uint16_t>(kChannelOffsetValues + 2, s.ChannelOffsetBlock.Offset2);
        r.Set<uint16_t>(kChannelOffsetValues + 4, s.ChannelOffsetBlock.Offset3);
    }
    if (s.PinCalBlock.Enable) {
        r.Set<uint8_t>(kPinCalValue, s.PinCalBlock.Value);
        r.Set<uint32_t>(kPinCalChannel, s.PinCalBlock.Channel);
        r.Set<uint8_t>(kPinCalPaState, s.PinCalBlock.PaState);
        r.Set<uint8_t>(kPinCalOption, s.PinCalBlock.Option);
    }
    if (s.CharBlock.Enable) {
        r.Set<uint32_t>(kCharValue1, s.CharBlock.Value1);
        r.Set<uint32_t>(kCharValue2, s.CharBlock.Value2);
    }
    if (s.EntryListBlock.Enable) {
        const auto& e = s.EntryListBlock;
        r.Set<uint32_t>(kEntryListValue, e.Value);
        size_t n = Bounded("EntryListBlock.EntryCount", e.EntryCount, kEntryCapacity);
        r.Set<uint8_t>(kEntryListCount, static_cast<uint8_t>(n));
        for (size_t i = 0; i < n; ++i) {
            const std::array<uint8_t, kEntrySize> entry = At(e.Entries, i);
            std::copy(entry.begin(), entry.end(), r.bytes.begin() + static_cast<long>(kEntryListEntries + kEntrySize * i));
        }
    }
    if (s.MLineCalcBlock.Enable) {
        r.Set<uint8_t>(kMLineCalcMode, s.MLineCalcBlock.Mode);
        PowerPair(r, "MLineCalcBlock.MeasPowers", "MLineCalcBlock.CalcPowers", s.MLineCalcBlock.MeasPowers,
                  s.MLineCalcBlock.CalcPowers, kMLineCalcMeasCount, kMLineCalcCalcCount, kMLineCalcMeas, kMLineCalcCalc);
    }
    if (s.XptBlock.Enable) {
        const auto& x = s.XptBlock;
        r.Set<uint8_t>(kXptAction, x.Action);
        r.Set<uint8_t>(kXptMode, x.Mode);
        r.Set<int16_t>(kXptValues, static_cast<int16_t>(Scaled(x.Value1, 100.0)));
        r.Set<int16_t>(kXptValues + 2, static_cast<int16_t>(Scaled(x.Value2, 100.0)));
        r.Set<int16_t>(kXptValues + 4, static_cast<int16_t>(Scaled(x.Value3, 100.0)));
        PowerPair(r, "XptBlock.MeasPowers", "XptBlock.CalcPowers", x.MeasPowers, x.CalcPowers, kXptMeasCount,
                  kXptCalcCount, kXptMeas, kXptCalc);
    }
    if (s.MLineResultBlock.Enable)
        MLineResult(r, s);
    if (s.QuadListBlock.Enable)
        Quad(r, s);
    if (s.AlignmentBlock.Enable) {
        const auto& entries = s.AlignmentBlock.Entries;
        const size_t n = Bounded("AlignmentBlock.Entries", static_cast<long long>(entries.size()), kAlignmentCapacity);
        r.Set<uint8_t>(kAlignment, 1);
        r.Set<uint8_t>(kAlignmentCount, static_cast<uint8_t>(n));
        for (size_t i = 0; i < n; ++i)
            std::copy(entries[i].begin(), entries[i].end(),
                      r.bytes.begin() + static_cast<long>(kAlignmentEntries + kAlignmentEntrySize * i));
    }
    if (s.FlagBlock.Enable)
        r.Set<uint8_t>(kFlag, 1);
}
