#include "phone_emulator/RzcResultSections.h"

#include <cstring>

namespace emu {

namespace detail_RzcResultSections {

template <typename T>
void Add(Bytes& b, T v)
{
    uint8_t raw[sizeof(T)];
    std::memcpy(raw, &v, sizeof(T));
    b.insert(b.end(), raw, raw + sizeof(T));
}

// {uint16 data type, uint16 size, data}.
void Item(Bytes& out, uint16_t type, const Bytes& data)
{
    Add<uint16_t>(out, type);
    Add<uint16_t>(out, static_cast<uint16_t>(data.size()));
    out.insert(out.end(), data.begin(), data.end());
}

// {uint8 type, uint16 size of the whole result, uint16 item count, items}.
Bytes Result(uint8_t type, uint16_t items, const Bytes& body)
{
    Bytes out;
    out.push_back(type);
    Add<uint16_t>(out, static_cast<uint16_t>(5 + body.size()));
    Add<uint16_t>(out, items);
    out.insert(out.end(), body.begin(), body.end());
    return out;
}

// Path information {technology, band, sub-band, NV container (when
// nvContainer >= 0), RFM device, signal path, antenna path, PLL id}.
void PathHead(Bytes& b, const RzcPath& p, int nvContainer, uint16_t pllId)
{
    b.push_back(p.technology);
    Add<uint16_t>(b, p.band);
    b.push_back(p.subBand);
    if (nvContainer >= 0)
        b.push_back(static_cast<uint8_t>(nvContainer));
    Add<uint16_t>(b, p.rfmDevice);
    Add<uint32_t>(b, p.signalPath);
    Add<uint16_t>(b, p.antennaPath);
    Add<uint16_t>(b, pllId);
}

template <typename Value>
ResultSectionWriter Writer(std::function<Value()> source, SegmentFilter only, Bytes (*write)(const Value&))
{
    return [source = std::move(source), only = std::move(only), write](const SweepEngine::Segment& s, unsigned index) {
        if (only && !only(s, index))
            return Bytes{};
        return write(source());
    };
}

} // namespace detail_RzcResultSections

Bytes RxTriggerResult(const std::vector<RxTriggerEntry>& entries)
{
    using namespace detail_RzcResultSections;
    Bytes body;
    for (const RxTriggerEntry& e : entries) {
        Bytes data;
        data.push_back(e.status);
        Add<int32_t>(data, e.initialAgc);
        Add<int32_t>(data, e.finalAgc);
        Add<uint32_t>(data, e.pollingSegments);
        Item(body, 0, data);
    }
    return Result(9, static_cast<uint16_t>(entries.size()), body);
}

Bytes Ip2BandResult(const Ip2Band& band)
{
    using namespace detail_RzcResultSections;
    Bytes body;
    uint16_t items = 0;
    for (const Ip2Path& p : band.paths) {
        Bytes head;
        head.push_back(0);
        Add<uint16_t>(head, band.band);
        head.push_back(band.subBand);
        Add<uint16_t>(head, p.rfmDevice);
        Add<uint32_t>(head, p.signalPath);
        Add<uint16_t>(head, p.antennaPath);
        Add<uint16_t>(head, 0);
        head.push_back(0);
        head.push_back(p.status);
        Add<uint64_t>(head, p.errorMask);
        Item(body, 0, head);
        ++items;
        for (const Ip2Bandwidth& w : p.bandwidths) {
            Bytes row;
            row.push_back(w.bandwidthType);
            Add<uint16_t>(row, w.errorCode);
            Add<uint16_t>(row, w.codeI);
            Add<uint16_t>(row, w.codeQ);
            Add<int16_t>(row, w.oip2DeltaDb10);
            Add<uint32_t>(row, 0);
            Item(body, 2, row);
            ++items;
        }
    }
    Bytes scalar;  // NV id, then the write time
    Add<uint16_t>(scalar, band.nvId);
    Add<uint32_t>(scalar, band.nvWriteTimeUs);
    Item(body, 1, scalar);
    ++items;
    return Result(8, items, body);
}

Bytes FdRsbResult(const std::vector<FdRsbPath>& paths)
{
    using namespace detail_RzcResultSections;
    Bytes body;
    uint16_t items = 0;
    for (const FdRsbPath& p : paths) {
        Bytes info;
        PathHead(info, p, 0, 0);
        info.push_back(0);
        Add<uint32_t>(info, 0);
        Add<uint32_t>(info, 0);
        Item(body, 0, info);
        Bytes results;
        Add<uint32_t>(results, p.value);
        results.push_back(static_cast<uint8_t>(p.bandwidths.size()));
        for (const FdRsbBandwidth& w : p.bandwidths) {
            results.push_back(w.bandwidthType);
            Add<uint16_t>(results, w.value);
            Add<uint16_t>(results, 3);  // flags: both RSB values follow each point
            results.push_back(static_cast<uint8_t>(w.offsets.size()));
            for (const FdRsbOffset& o : w.offsets) {
                Add<int32_t>(results, o.loOffsetHz);
                Add<int32_t>(results, o.bbr);
                Add<int32_t>(results, o.bbi);
                Add<int16_t>(results, o.rsbBeforeDb10);
                Add<int16_t>(results, o.rsbAfterDb10);
            }
        }
        Item(body, 2, results);
        items += 2;
    }
    return Result(4, items, body);
}

Bytes XoCalResult(const XoResult& x)
{
    using namespace detail_RzcResultSections;
    Bytes path;
    PathHead(path, x, -1, x.pllId);
    // uint32, int16, seven uint32, two uint8, seven uint32, six uint8, six
    // uint32, twelve uint32 (four triples, each sent last value first), uint8.
    Bytes r;
    Add<int32_t>(r, x.channel);
    Add<uint16_t>(r, x.state);
    for (int i = 0; i < 7; ++i)
        Add<uint32_t>(r, 0);
    r.push_back(0);
    r.push_back(0);
    for (int32_t v : {x.c3, x.c2, x.c1, x.c0, 0, x.thermistor, 0})
        Add<int32_t>(r, v);
    for (uint8_t v : {x.ftQuality, uint8_t{0}, uint8_t{0}, x.postDcTrim, x.dutyCycleAdjust, uint8_t{0}})
        r.push_back(v);
    for (int i = 0; i < 6; ++i)
        Add<uint32_t>(r, 0);
    const int32_t twelve[12] = {x.tempStart, 0, 0, x.tempEnd, 0, 0, 0, 0, 0, 0, 0, 0};
    for (int t = 0; t < 4; ++t)
        for (int k = 2; k >= 0; --k)
            Add<int32_t>(r, twelve[3 * t + k]);
    r.push_back(x.status);
    Bytes body;
    Item(body, 0, path);
    Item(body, 1, r);
    return Result(10, 2, body);
}

Bytes RxGainResultBytes(const RxGainResult& rx)
{
    using namespace detail_RzcResultSections;
    Bytes body;
    uint16_t items = 0;
    for (const RxGainPath& p : rx.paths) {
        Bytes head;
        PathHead(head, p, p.nvContainer, p.pllId);
        head.push_back(rx.nvWritten ? 0x2 : 0x0);
        Add<uint32_t>(head, 0);
        Add<uint32_t>(head, 0);
        Item(body, 0, head);
        uint16_t mask = 0;
        for (const auto& [state, row] : p.offsets)
            if (state >= 0 && state < 12)
                mask = static_cast<uint16_t>(mask | (1u << state));
        // {value, channel count, channels, no second list, LNA mask, value,
        // per channel one offset per set mask bit, lowest first}.
        Bytes table;
        Add<uint16_t>(table, 0);
        table.push_back(static_cast<uint8_t>(p.channels.size()));
        for (uint32_t c : p.channels)
            Add<uint32_t>(table, c);
        table.push_back(0);
        if (!p.channels.empty()) {
            Add<uint16_t>(table, mask);
            Add<uint16_t>(table, 0);
            for (size_t c = 0; c < p.channels.size(); ++c)
                for (const auto& [state, row] : p.offsets)
                    if (state >= 0 && state < 12)
                        Add<int16_t>(table, c < row.size() ? row[c] : int16_t{0});
        }
        Item(body, 2, table);
        items += 2;
    }
    if (rx.nvWritten) {
        Bytes scalar;  // NV item id, then the write time
        Add<uint16_t>(scalar, rx.nvItemId);
        Add<uint32_t>(scalar, rx.nvWriteTimeUs);
        Item(body, 1, scalar);
        ++items;
    }
    return Result(1, items, body);
}

Bytes TxLinearizerResultBytes(const TxLinearizerResult& tx)
{
    using namespace detail_RzcResultSections;
    Bytes body;
    uint16_t items = 0;
    uint16_t id = 0;
    for (const TxPathResult& p : tx.paths) {
        Bytes head;  // four unused bytes, id, A, B, C, D, E, F
        Add<uint32_t>(head, 0);
        Add<uint16_t>(head, id++);
        Add<uint16_t>(head, p.rfmDevice);
        Add<uint16_t>(head, p.antennaPath);
        Add<uint16_t>(head, p.pllId);
        head.push_back(p.kind);
        Add<uint32_t>(head, p.signalPath);
        Add<uint32_t>(head, p.ndrState);
        Item(body, 13, head);
        Item(body, 4, Bytes{p.status});
        Bytes values;
        values.push_back(1);
        Add<uint32_t>(values, p.thermistor);
        Item(body, 5, values);
        items += 3;
        for (const TxLinTable& t : p.tables) {
            Bytes table;
            Add<uint32_t>(table, t.channel);
            Add<uint32_t>(table, 0);
            table.push_back(t.paState);
            table.push_back(t.group);
            Add<uint32_t>(table, 0x7F);  // every row field
            table.push_back(static_cast<uint8_t>(t.rows.size()));
            for (const TxLinRow& r : t.rows) {
                Add<uint16_t>(table, r.rgi);
                Add<uint16_t>(table, r.bias);
                Add<uint16_t>(table, r.icq);
                Add<int16_t>(table, r.power10);
                table.push_back(r.iqOffset);
                Add<uint16_t>(table, r.fcompIndex);
                Add<uint16_t>(table, r.dpdIndex);
            }
            Item(body, 2, table);
            ++items;
        }
        for (const auto& [pa, rows] : p.fcomp) {
            // The offsets per row are as many as the caller told the
            // library (the item's offset count): the first row's count.
            Bytes f;
            f.push_back(pa);
            f.push_back(0);
            Add<uint16_t>(f, static_cast<uint16_t>(rows.size()));
            for (const TxFcompRow& r : rows) {
                Add<uint16_t>(f, r.index);
                for (int8_t o : r.offsets)
                    f.push_back(static_cast<uint8_t>(o));
            }
            Item(body, 3, f);
            ++items;
        }
    }
    if (tx.nvRequested) {
        Bytes scalar;  // NV ID, then the second flag word (bit 0: NV write requested)
        Add<uint16_t>(scalar, tx.nvId);
        Add<uint32_t>(scalar, 1);
        Item(body, 1, scalar);
        ++items;
    }
    return Result(13, items, body);
}

Bytes XptResultBytes(const std::vector<XptSlotResult>& slots)
{
    using namespace detail_RzcResultSections;
    Bytes body;
    uint16_t items = 0;
    for (const XptSlotResult& x : slots) {
        Item(body, 14, Bytes{x.dpdIndex});
        Item(body, 0, Bytes{x.slot});
        Bytes powers;
        powers.push_back(static_cast<uint8_t>(x.stg1Powers10.size()));
        for (int16_t v : x.stg1Powers10)
            Add<int16_t>(powers, v);
        Item(body, 1, powers);
        Bytes dpd;
        dpd.push_back(static_cast<uint8_t>(x.stage1Dpd.size()));
        for (const auto& [kind, data] : x.stage1Dpd) {
            dpd.push_back(kind);
            Add<uint16_t>(dpd, static_cast<uint16_t>(data.size()));
            dpd.insert(dpd.end(), data.begin(), data.end());
        }
        Item(body, 4, dpd);
        Bytes delay;
        Add<int32_t>(delay, x.etDelay);
        Item(body, 11, delay);
        items += 5;
    }
    return Result(3, items, body);
}

namespace detail_RzcResultSections {

// The nested table of an FBRx gain path: {mode count, per mode {mode,
// channel count, per channel {channel, state count, states}}}; a state is
// {gain state, digital scale, corr index, ILPCGD, ILPCG, measured gain,
// reference power, LSE, expected path gain, nominal power} (results) or
// {gain state, DC I, DC Q, four unused bytes} (DC values).
Bytes FbrxTable(const FbrxGainPath& p, bool results)
{
    Bytes t;
    t.push_back(static_cast<uint8_t>(p.modes.size()));
    for (const FbrxGainMode& m : p.modes) {
        t.push_back(m.mode);
        t.push_back(static_cast<uint8_t>(m.channels.size()));
        for (const FbrxGainChannel& c : m.channels) {
            Add<uint32_t>(t, c.channel);
            t.push_back(static_cast<uint8_t>(c.states.size()));
            for (const FbrxGainStateEntry& e : c.states) {
                t.push_back(e.gainState);
                if (!results) {
                    Add<int16_t>(t, e.dcI);
                    Add<int16_t>(t, e.dcQ);
                    Add<uint32_t>(t, 0);
                    continue;
                }
                t.push_back(e.digitalScale);
                t.push_back(e.corrIndex);
                Add<uint16_t>(t, e.ilpcgd);
                Add<uint16_t>(t, e.ilpcg);
                Add<uint16_t>(t, e.measuredGain);
                Add<int16_t>(t, e.referenceTxPower10);
                Add<uint32_t>(t, e.lse);
                Add<int32_t>(t, e.expectedPathGain10);
                Add<int32_t>(t, e.nominalTxPower10);
            }
        }
    }
    return t;
}

} // namespace detail_RzcResultSections

Bytes FbrxGainResultBytes(const std::vector<FbrxGainPath>& paths)
{
    using namespace detail_RzcResultSections;
    Bytes body;
    uint16_t items = 0;
    for (const FbrxGainPath& p : paths) {
        Bytes head;
        PathHead(head, p, p.nvContainer, p.pllId);
        Add<uint16_t>(head, p.thermistor);
        head.push_back(0);
        Add<uint32_t>(head, 0);
        Add<uint32_t>(head, 0);
        Item(body, 0, head);
        Item(body, 2, FbrxTable(p, true));
        items += 2;
        if (p.dcPresent) {
            Item(body, 4, FbrxTable(p, false));
            ++items;
        }
    }
    return Result(2, items, body);
}

ResultSectionWriter RxTriggerSection(std::function<std::vector<RxTriggerEntry>()> source, SegmentFilter only)
{
    return detail_RzcResultSections::Writer<std::vector<RxTriggerEntry>>(std::move(source), std::move(only), &RxTriggerResult);
}
ResultSectionWriter Ip2Section(std::function<Ip2Band()> source, SegmentFilter only)
{
    return detail_RzcResultSections::Writer<Ip2Band>(std::move(source), std::move(only), &Ip2BandResult);
}
ResultSectionWriter FdRsbSection(std::function<std::vector<FdRsbPath>()> source, SegmentFilter only)
{
    return detail_RzcResultSections::Writer<std::vector<FdRsbPath>>(std::move(source), std::move(only), &FdRsbResult);
}
ResultSectionWriter XoSection(std::function<XoResult()> source, SegmentFilter only)
{
    return detail_RzcResultSections::Writer<XoResult>(std::move(source), std::move(only), &XoCalResult);
}

ResultSectionWriter RxGainSection(std::function<RxGainResult()> source, SegmentFilter only)
{
    return detail_RzcResultSections::Writer<RxGainResult>(std::move(source), std::move(only), &RxGainResultBytes);
}

ResultSectionWriter TxLinearizerSection(std::function<TxLinearizerResult()> source, SegmentFilter only)
{
    return detail_RzcResultSections::Writer<TxLinearizerResult>(std::move(source), std::move(only), &TxLinearizerResultBytes);
}

ResultSectionWriter XptSection(std::function<std::vector<XptSlotResult>()> source, SegmentFilter only)
{
    return detail_RzcResultSections::Writer<std::vector<XptSlotResult>>(std::move(source), std::move(only), &XptResultBytes);
}

ResultSectionWriter FbrxGainSection(std::function<std::vector<FbrxGainPath>()> source, SegmentFilter only)
{
    return detail_RzcResultSections::Writer<std::vector<FbrxGainPath>>(std::move(source), std::move(only), &FbrxGainResultBytes);
}

} // namespace emu
