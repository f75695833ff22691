#include "phonelib/ftm/RzcResultBlocks.h"

#include <algorithm>
#include <cstring>

#include "phonelib/ftm/RfCalResults.h"

namespace detail_RzcResultBlocks {

template <typename T>
void Put(std::vector<uint8_t>& block, size_t offset, T value)
{
    std::memcpy(block.data() + offset, &value, sizeof(T));
}

void Put16(uint8_t* at, uint16_t value)
{
    std::memcpy(at, &value, 2);
}

// Entries of {32-bit entry type, status, initial AGC, final AGC, polling segments}.
void RxTrigger(RfCalResults& r)
{
    using namespace RzcResultLayout;
    const size_t n = std::min(r.itemised9.size(), kRxTriggerEntries);
    r.rxTrigger.assign(kRxTriggerSize, 0);
    Put<uint16_t>(r.rxTrigger, 0, static_cast<uint16_t>(n));
    for (size_t i = 0; i < n; ++i) {
        const ItemisedEntry9& e = r.itemised9[i];
        const size_t at = 2 + i * kRxTriggerEntry;
        Put<uint32_t>(r.rxTrigger, at, e.type);
        r.rxTrigger[at + 4] = e.a;
        for (size_t k = 0; k < 3; ++k)
            Put<uint32_t>(r.rxTrigger, at + 5 + 4 * k, e.values[k]);
    }
}

// Band header {band, sub-band, status, NV id, NV write time, path count},
// path records {device, signal path, antenna path, reserved, error mask,
// status, bandwidth count, bandwidth rows}, rows {error code, bandwidth
// type, code I, code Q, OIP2 delta, reserved}. The phone sends an entry as
// {device, signal path, antenna path, reserved, byte, status, error mask}
// and a row as {bandwidth type, error code, code I, code Q, OIP2 delta,
// reserved}.
void Ip2(RfCalResults& r, const Itemised8Block& b)
{
    using namespace RzcResultLayout;
    std::vector<uint8_t>& out = r.ip2Band;
    out.assign(kIp2Size, 0);
    Put<uint16_t>(out, 0, b.headerValue);
    out[2] = b.headerByte;
    out[3] = b.flag;
    Put<uint16_t>(out, 4, b.scalar16);
    Put<uint32_t>(out, 6, b.scalar32);
    const size_t paths = std::min(b.entries.size(), kIp2Paths);
    out[10] = static_cast<uint8_t>(paths);
    for (size_t p = 0; p < paths; ++p) {
        const Itemised8Entry& e = b.entries[p];
        const size_t at = 11 + p * kIp2Path;
        std::memcpy(out.data() + at, e.fields.data(), 10);      // device, signal path, antenna path, reserved
        std::memcpy(out.data() + at + 10, e.fields.data() + 12, 8);  // error mask
        out[at + 18] = e.fields[11];
        const size_t rows = std::min(e.rows.size(), kIp2Bandwidths);
        out[at + 19] = static_cast<uint8_t>(rows);
        for (size_t w = 0; w < rows; ++w) {
            const std::array<uint8_t, 13>& row = e.rows[w];
            const size_t rowAt = at + 20 + w * kIp2Bandwidth;
            std::memcpy(out.data() + rowAt, row.data() + 1, 2);       // error code
            out[rowAt + 2] = row[0];                                  // bandwidth type
            std::memcpy(out.data() + rowAt + 3, row.data() + 3, 10);  // codes, delta, reserved
        }
    }
}

// Path results {device, signal path, antenna path, the path's other 12
// bytes, technology, sub-band, band, value, bandwidth count, entries};
// entries {bandwidth type, value, offset count, LO offsets, BBR, BBI,
// flags, RSB before, RSB after}. The phone's path information reads
// {technology, band, sub-band, byte, device, signal path, antenna path,
// uint16, byte, uint32, uint32}.
void FdRsb(RfCalResults& r)
{
    using namespace RzcResultLayout;
    std::vector<uint8_t>& out = r.fdRxRsbBlock;
    out.assign(kFdRsbSize, 0);
    const size_t paths = std::min(r.fdRsb.size(), kFdRsbPaths);
    out[0] = static_cast<uint8_t>(paths);
    for (size_t p = 0; p < paths; ++p) {
        const FdRsbItem& item = r.fdRsb[p];
        const uint8_t* info = item.pathInfo.data();
        const size_t at = 1 + p * kFdRsbPath;
        std::memcpy(out.data() + at, info + 5, 8);        // device, signal path, antenna path
        out[at + 8] = info[4];
        std::memcpy(out.data() + at + 9, info + 13, 11);  // uint16, byte, two uint32
        out[at + 20] = info[0];
        out[at + 21] = info[3];
        std::memcpy(out.data() + at + 22, info + 1, 2);
        Put<uint32_t>(out, at + 24, item.value);
        const size_t entries = std::min<size_t>(item.entryCount, 10);
        out[at + 28] = static_cast<uint8_t>(entries);
        for (size_t k = 0; k < entries; ++k) {
            const FdRsbEntry& e = item.entries[k];
            const size_t entryAt = at + 29 + k * kFdRsbEntry;
            out[entryAt] = e.a;
            Put<uint16_t>(out, entryAt + 1, e.b);
            const size_t points = std::min<size_t>(e.pointCount, 6);
            out[entryAt + 3] = static_cast<uint8_t>(points);
            Put<uint16_t>(out, entryAt + 76, e.flags);
            for (size_t i = 0; i < points; ++i) {
                const FdRsbPoint& point = e.points[i];
                Put<uint32_t>(out, entryAt + 4 + 4 * i, point.values[0]);
                Put<uint32_t>(out, entryAt + 28 + 4 * i, point.values[1]);
                Put<uint32_t>(out, entryAt + 52 + 4 * i, point.values[2]);
                Put<uint16_t>(out, entryAt + 78 + 2 * i, point.flag0Value);
                Put<uint16_t>(out, entryAt + 90 + 2 * i, point.flag1Value);
            }
        }
    }
}

// {device, signal path, antenna path, PLL id, the two cleared words,
// technology, sub-band, band}, then the 143 result bytes; their last byte,
// the status, is widened to 32 bits. The phone's path information reads
// {technology, band, sub-band, device, signal path, antenna path, PLL id}.
void Xo(RfCalResults& r)
{
    using namespace RzcResultLayout;
    std::vector<uint8_t>& out = r.xoRecord;
    out.assign(kXoSize, 0);
    const uint8_t* info = r.xo.pathInfo.data();
    std::memcpy(out.data(), info + 4, 10);  // device, signal path, antenna path, PLL id
    Put<uint32_t>(out, 10, r.xo.cleared[0]);
    Put<uint32_t>(out, 14, r.xo.cleared[1]);
    out[18] = info[0];
    out[19] = info[3];
    std::memcpy(out.data() + 20, info + 1, 2);
    std::memcpy(out.data() + 22, r.xo.results.data(), r.xo.results.size());
}

// Rx gain path entries {sub-band at 2, band at 3, NV container at 5, RFM
// device at 6, signal path at 8, antenna path at 12, PLL id at 14, LNA-state
// mask at 16, channel count at 30, channels at 35, AGC offsets at 99 as
// [LNA state][channel]}, one per gain-table item with a long header and a
// table. The header reads {technology, band, sub-band, NV container, device,
// signal path, antenna path, PLL id, NV flags, two words}; the NV outcome is
// the gain-table scalar entry {write time, NV item id}.
void RxGain(RfCalResults& r)
{
    using namespace RzcResultLayout;
    RxGainResultSection& out = r.rxGain;
    for (const GainTableItem& item : r.gainTables) {
        if (item.shortHeader || !item.tablePresent)
            continue;
        const uint8_t* h = item.header.data();
        std::array<uint8_t, RxGainResultSection::kEntrySize> e{};
        e[2] = h[3];
        std::memcpy(e.data() + 3, h + 1, 2);
        e[5] = h[4];
        std::memcpy(e.data() + 6, h + 5, 10);  // device, signal path, antenna path, PLL id
        const GainTable& t = item.table;
        const uint16_t mask = t.mask;
        std::memcpy(e.data() + 16, &mask, 2);
        const size_t channels = std::min(t.first.size(), kRxGainChannels);
        e[30] = static_cast<uint8_t>(channels);
        for (size_t c = 0; c < channels; ++c) {
            const auto channel = static_cast<int32_t>(t.first[c]);
            std::memcpy(e.data() + 35 + 4 * c, &channel, 4);
        }
        for (size_t state = 0; state < kRxGainLnaStates; ++state)
            for (size_t c = 0; c < channels && c < t.byFirst[state].size(); ++c)
                std::memcpy(e.data() + 99 + 32 * state + 2 * c, &t.byFirst[state][c], 2);
        if (out.entries.empty())
            out.nvFlags = h[15];
        out.entries.push_back(e);
    }
    if (out.entries.empty())
        return;
    out.resultFlags = 0x2;
    out.nvWriteTimeUs = static_cast<int32_t>(r.gainScalar32);
    out.nvItemId = r.gainScalar16;
}

// The FBRx gain results section from the long-header items of result type
// 2, one path block per item: the header reads {technology, band, sub-band,
// NV container, device, signal path, antenna path, PLL id, thermistor ADC,
// flags, two words}; its form-A groups are the FBRx modes, their rows the
// channels and their points the gain states {gain state, digital scale,
// corr index, ILPCGD, ILPCG, measured FBRx gain, reference Tx power, LSE,
// expected path gain, nominal Tx power}. A form-B table gives the DC values
// {gain state, DC I, DC Q} of the same mode, channel and gain state and
// marks the path's DC values present.
const uint8_t* FbrxDcPoint(const Itemised2Item& item, uint8_t mode, uint32_t channel, uint8_t gainState)
{
    for (const Itemised2Group& g : item.formBGroups)
        if (g.value == mode)
            for (const Itemised2Row& row : g.rows)
                if (row.value == channel)
                    for (const auto& p : row.points)
                        if (p[0] == gainState)
                            return p.data();
    return nullptr;
}

void FbrxGainPath(uint8_t* block, const Itemised2Item& item)
{
    using namespace RzcResultLayout;
    const uint8_t* h = item.header.data();
    std::memcpy(block, h + 7, 4);        // signal path
    std::memcpy(block + 16, h + 5, 2);   // device
    std::memcpy(block + 18, h + 11, 2);  // antenna path
    std::memcpy(block + 22, h + 15, 2);  // thermistor ADC
    block[28] = h[4];
    const bool dc = !item.formBGroups.empty();
    block[31] = dc ? 1 : 0;
    const size_t modes = std::min(item.groups.size(), kFbrxModes);
    block[30] = static_cast<uint8_t>(modes);
    for (size_t m = 0; m < modes; ++m) {
        const Itemised2Group& g = item.groups[m];
        uint8_t* mode = block + 32 + m * kFbrxMode;
        mode[0] = g.value;
        const size_t channels = std::min(g.rows.size(), kFbrxChannels);
        mode[1] = static_cast<uint8_t>(channels);
        for (size_t c = 0; c < channels; ++c) {
            const Itemised2Row& row = g.rows[c];
            uint8_t* channel = mode + 2 + c * kFbrxChannel;
            std::memcpy(channel, &row.value, 4);
            const size_t states = std::min(row.points.size(), kFbrxStates);
            channel[4] = static_cast<uint8_t>(states);
            for (size_t k = 0; k < states; ++k) {
                const uint8_t* p = row.points[k].data();
                uint8_t* e = channel + 5 + k * kFbrxState;
                std::memcpy(e, p + 11, 12);      // LSE, expected path gain, nominal Tx power
                std::memcpy(e + 12, p + 3, 8);   // ILPCGD, ILPCG, measured FBRx gain, reference Tx power
                e[20] = p[1];
                e[21] = p[2];
                e[23] = p[0];
                if (const uint8_t* d = dc ? FbrxDcPoint(item, g.value, row.value, p[0]) : nullptr)
                    std::memcpy(e + 24, d + 1, 4);  // DC I, DC Q
            }
        }
    }
}

void FbrxGainBlocks(RfCalResults& r)
{
    using namespace RzcResultLayout;
    std::vector<const Itemised2Item*> items;
    for (const Itemised2Item& item : r.itemised2)
        if (!item.shortHeader && items.size() < 255)
            items.push_back(&item);
    if (items.empty())
        return;
    std::vector<uint8_t>& out = r.fbrxGain.bytes;
    out.assign(kFbrxPaths + items.size() * kFbrxPath, 0);
    out[kFbrxPathCountAt] = static_cast<uint8_t>(items.size());
    for (size_t i = 0; i < items.size(); ++i)
        FbrxGainPath(out.data() + kFbrxPaths + i * kFbrxPath, *items[i]);
    r.fbrxGain.resultFlags = 0x4;
}

// One path section of the Tx result body from a Tx calibration item. The
// version-2 item header {id, A, B, C, D, E, F} reads {device, antenna path,
// PLL id, section kind, signal path, NDR state}; the item's status byte is
// the path's calibration status and its first value the thermistor reading.
// A linearizer table of PA state p, waveform w and channel slot k is the
// result entry of group w and channel index k: the entry channel at 11, then
// {row count, DPD type, DPD count, rows, short rows} as the first data part
// and the DPD entries as far as the second part holds them. The
// frequency-compensation entries present fill the PA-state trailer's rows.
void TxSection(uint8_t* section, const TxCalItem& item)
{
    using namespace RzcResultLayout;
    section[0] = item.d;
    Put16(section + 2, item.a);
    Put16(section + 4, item.b);
    std::memcpy(section + 6, &item.e, 4);
    Put16(section + 10, item.c);
    Put16(section + 12, static_cast<uint16_t>(item.f));
    section[14] = item.status;
    section[91] = static_cast<uint8_t>(item.paStateMask & 0xFF);
    if (!item.values.empty())
        Put16(section + 92, static_cast<uint16_t>(item.values.front()));
    size_t channelCount = 0;
    for (size_t p = 0; p < item.paStates.size(); ++p) {
        const TxPaStateBlock& block = item.paStates[p];
        uint8_t* pa = section + kTxSectionHeader + p * kTxPaBlock;
        for (size_t w = 0; w < kTxGroups; ++w) {
            for (size_t k = 0; k < kTxChannels; ++k) {
                const TxChannelTable* t = block.tables[w][k].get();
                if (t == nullptr)
                    continue;
                std::memcpy(section + 26 + 4 * k, &t->channel, 4);
                channelCount = std::max(channelCount, k + 1);
                uint8_t* e = pa + (w * kTxChannels + k) * kTxEntry;
                std::memcpy(e + kTxEntryChannel, &t->channel, 4);
                std::memcpy(e + kTxEntryChannel + 4, &t->second, 4);
                uint8_t* first = e + kTxFirstPart;
                first[0] = t->rowCount;
                std::memcpy(first + 1, &t->dpdType, 4);
                std::memcpy(first + 5, &t->dpdCount, 2);
                std::memcpy(first + 7, t->rows.data(), sizeof(t->rows));
                std::memcpy(first + 7 + sizeof(t->rows), t->shortRows.data(), sizeof(t->shortRows));
                std::memcpy(e + kTxSecondPart, t->dpd.data(), std::min(sizeof(t->dpd), kTxEntry - kTxSecondPart));
            }
        }
        uint8_t* trailer = pa + kTxTrailer;
        std::memcpy(trailer, &block.rowMask, 4);
        trailer[4] = block.paState;
        std::memcpy(trailer + 5, &block.waveformMask, 4);
        uint8_t rows = 0;
        for (const TxFcompEntry& f : block.fcomp) {
            if (!f.present)
                continue;
            std::memcpy(trailer + 12 + 20 * rows, &f, sizeof(f));
            ++rows;
        }
        trailer[11] = rows;
    }
    section[90] = static_cast<uint8_t>(channelCount);
}

// An XPT debug slot as an XPT result block: present flag, received-types
// mask, stage-1 powers, stage-1 DPD entries {reference, length, capacity,
// kind}, M-line rows, the two selection tables, compression points, the
// six-value block, the values of data types 9 and 11 (the ET delay), the value
// tables and the FBRx gain pairs. A DPD entry's data goes to txDpdData; its
// reference is the 1-based position there (0: no data).
void XptBlock(uint8_t* out, const XptDebugSlot& s, std::vector<std::vector<uint8_t>>& dpdData)
{
    out[0] = s.present;
    std::memcpy(out + 1, &s.receivedTypes, 4);
    out[5] = s.valueCount;
    std::memcpy(out + 6, s.values.data(), sizeof(s.values));
    out[138] = s.bufferCount;
    for (size_t i = 0; i < s.bufferCount && i < s.buffers.size(); ++i) {
        const XptDebugBuffer& b = s.buffers[i];
        uint32_t reference = 0;
        if (b.buffer != nullptr && b.length != 0) {
            dpdData.emplace_back(b.buffer, b.buffer + b.length);
            reference = static_cast<uint32_t>(dpdData.size());
        }
        uint8_t* d = out + 139 + 9 * i;
        std::memcpy(d, &reference, 4);
        Put16(d + 4, b.length);
        Put16(d + 6, b.capacity);
        d[8] = b.kind;
    }
    out[229] = s.entryCount;
    std::memcpy(out + 230, s.entries.data(), sizeof(s.entries));
    out[1446] = s.firstTableCount;
    std::memcpy(out + 1447, s.firstTable.data(), sizeof(s.firstTable));
    out[1547] = s.secondTableCount;
    std::memcpy(out + 1548, s.secondTable.data(), sizeof(s.secondTable));
    out[1648] = s.byteCount;
    std::memcpy(out + 1649, s.bytes.data(), sizeof(s.bytes));
    std::memcpy(out + 1659, s.block.data(), sizeof(s.block));
    std::memcpy(out + 1687, &s.value9, 4);
    std::memcpy(out + 1691, &s.value11, 4);
    out[1695] = s.tableCount;
    std::memcpy(out + 1696, s.tables.data(), sizeof(s.tables));
    out[2080] = s.tableMask;
    std::memcpy(out + 2081, s.maskedTables.data(), sizeof(s.maskedTables));
    out[2977] = s.pairCount;
    std::memcpy(out + 2978, s.pairBytes.data(), sizeof(s.pairBytes));
    std::memcpy(out + 3042, s.pairValues.data(), sizeof(s.pairValues));
}

// The Tx result record: flags (bit 0: Tx results), the second flag word and
// the NV ID from the Tx scalar entry, a path section per Tx item (at most
// two), the XPT debug slots of the first three DPD indexes as the nine XPT
// result blocks.
void TxRecord(RfCalResults& r)
{
    using namespace RzcResultLayout;
    std::vector<uint8_t>& out = r.txResultRecord;
    out.assign(kTxRecordSize, 0);
    Put<uint32_t>(out, 0, 1);
    Put<uint32_t>(out, 4, r.txScalar32);
    uint8_t* body = out.data() + kTxRecordHeader;
    Put16(body + 4, r.txScalar16);
    const size_t sections = std::min<size_t>(r.txItemCount, r.txItems.size());
    body[8] = static_cast<uint8_t>(sections);
    for (size_t i = 0; i < sections; ++i)
        TxSection(body + 9 + i * kTxSection, r.txItems[i]);
    for (size_t g = 0; g < 3; ++g)
        for (size_t s = 0; s < 3; ++s)
            if (r.xptDebug[g][s].present)
                XptBlock(out.data() + kTxRecordHeader + kTxBody + (3 * g + s) * kXptBlock, r.xptDebug[g][s], r.txDpdData);
}

} // namespace detail_RzcResultBlocks

void BuildRzcResultBlocks(RfCalResults& results, const Itemised8Block* ip2)
{
    using namespace detail_RzcResultBlocks;
    results.rxTrigger.clear();
    results.ip2Band.clear();
    results.fdRxRsbBlock.clear();
    results.xoRecord.clear();
    results.rxGain = RxGainResultSection();
    results.fbrxGain = FbrxGainResultSection();
    results.txResultRecord.clear();
    results.txDpdData.clear();
    const uint32_t seen = results.resultTypesSeen;
    if (seen & (1u << 9))
        RxTrigger(results);
    if ((seen & (1u << 8)) && ip2 != nullptr)
        Ip2(results, *ip2);
    if (seen & (1u << 4))
        FdRsb(results);
    if ((seen & (1u << 10)) && results.xo.resultsPresent)
        Xo(results);
    if (seen & (1u << 1))
        RxGain(results);
    if (seen & (1u << 2))
        FbrxGainBlocks(results);
    const bool txTables = (seen & ((1u << 0) | (1u << 13))) != 0 && results.txItemCount != 0;
    if (txTables || (seen & (1u << 3)) != 0)
        TxRecord(results);
}
