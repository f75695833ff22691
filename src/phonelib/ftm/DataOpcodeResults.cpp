#include "phonelib/ftm/DataOpcodeResults.h"

#include <algorithm>
#include <cstring>

#include "phonelib/diag/DataLogFileHandler.h"
#include "phonelib/ftm/RfCalResults.h"
#include "phonelib/ftm/RzcResultBlocks.h"
#include "phonelib/ftm/GainTableResults.h"
#include "phonelib/ftm/IdcResults.h"
#include "phonelib/ftm/XptCharResults.h"
#include "phonelib/ftm/SweepStreamReader.h"

namespace detail_DataOpcodeResults {

constexpr const char* kPrefix = "FTM_GET_ESC_SWEEP_RESULTS()";

// count values of T into the first capacity slots of out; the rest are
// read and dropped so the walk stays aligned.
template <typename T, typename Out>
void ReadList(SweepStreamReader& rd, unsigned count, Out& out, size_t capacity)
{
    for (unsigned i = 0; i < count; ++i) {
        T v;
        rd.Copy(&v, sizeof v);
        if (i < capacity)
            out[i] = v;
    }
}

template <typename T>
void ReadVector(SweepStreamReader& rd, unsigned count, std::vector<T>& out)
{
    out.resize(count);
    for (unsigned i = 0; i < count; ++i)
        rd.Copy(&out[i], sizeof(T));
}

void ReadEntries19(SweepStreamReader& rd, bool withLast, uint8_t& count, std::array<XptDebugEntry19, 64>& out)
{
    const uint8_t n = rd.U8();
    count = static_cast<uint8_t>(std::min<unsigned>(n, 64));
    for (unsigned i = 0; i < n; ++i) {
        XptDebugEntry19 e{};
        rd.Copy(&e, withLast ? 19 : 15);
        if (i < 64)
            out[i] = e;
    }
}

void ReadEntries10(SweepStreamReader& rd, uint8_t& count, std::array<XptDebugEntry10, 10>& out)
{
    const uint8_t n = rd.U8();
    count = static_cast<uint8_t>(std::min<unsigned>(n, 10));
    for (unsigned i = 0; i < n; ++i) {
        XptDebugEntry10 e{};
        rd.Copy(&e, 10);
        if (i < 10)
            out[i] = e;
    }
}

void ReadBytes10(SweepStreamReader& rd, uint8_t& count, std::array<uint8_t, 10>& out)
{
    const uint8_t n = rd.U8();
    count = static_cast<uint8_t>(std::min<unsigned>(n, 10));
    ReadList<uint8_t>(rd, n, out, 10);
}

void ParseDebugEntry(DataLogFileHandler& log, RfCalResults& o, int segment, SweepStreamReader& rd, uint16_t type, uint16_t size,
                     unsigned& dpdIndex, XptDebugSlot*& slot)
{
    if (type == 0) {
        const uint8_t number = rd.U8();
        if (number == 1 || number == 2) {
            // A DPD index beyond the object's selects nothing.
            slot = dpdIndex < RfCalResults::kDpdIndexes ? &o.xptDebug[dpdIndex][number] : nullptr;
            if (slot != nullptr) {
                slot->present = 1;
                slot->receivedTypes = 0;
            }
        }
        return;
    }
    // Every other entry read while a slot is selected is marked received.
    if (slot != nullptr && type < 32)
        slot->receivedTypes |= 1u << type;
    if (type == 14) {
        dpdIndex = rd.U8();
        return;
    }
    const bool known = (type >= 1 && type <= 15 && type != 2 && type != 3);
    if (!known) {
        log.TextOut(LOG_RET, "%s -- [Segment %3d] Data Opcode: Unknown Data Type = %d, Size = %d, Ignored", kPrefix, segment, type, size);
        rd.Skip(size);
        return;
    }
    if (slot == nullptr) {  // no slot selected: the data has no home
        rd.Skip(size);
        return;
    }
    XptDebugSlot& s = *slot;
    switch (type) {
    case 1: {
        const uint8_t n = rd.U8();
        s.valueCount = static_cast<uint8_t>(std::min<unsigned>(n, 64));
        ReadList<int16_t>(rd, n, s.values, 64);
        break;
    }
    case 4: {
        const uint8_t n = rd.U8();
        s.bufferCount = static_cast<uint8_t>(std::min<unsigned>(n, 10));
        for (unsigned i = 0; i < n; ++i) {
            const uint8_t kind = rd.U8();
            const uint16_t length = rd.U16();
            const uint8_t* data = rd.Take(length);
            if (i >= 10)
                continue;
            XptDebugBuffer& b = s.buffers[i];
            if (b.buffer != nullptr && b.capacity >= length) {
                std::memcpy(b.buffer, data, length);
                b.length = length;
                b.kind = kind;
            } else {
                log.TextOut(LOG_RET,
                            "%s -- [Segment %3d] Xpt Debug info. Allocate memory to dpd->dpd_bin_fmt_buff buffer at least Type 0 not "
                            "found yet. Ignore data type",
                            kPrefix, segment);
            }
        }
        break;
    }
    case 5:
    case 13:
        ReadEntries19(rd, type == 13, s.entryCount, s.entries);
        break;
    case 6:
        ReadEntries10(rd, s.firstTableCount, s.firstTable);
        break;
    case 7:
        ReadEntries10(rd, s.secondTableCount, s.secondTable);
        break;
    case 8:
        ReadList<uint32_t>(rd, 6, s.block, 6);
        break;
    case 9:
        s.value9 = rd.U32();
        break;
    case 10:
        ReadBytes10(rd, s.byteCount, s.bytes);
        break;
    case 11:
        s.value11 = rd.U32();
        break;
    case 12: {
        const uint8_t n = rd.U8();
        s.tableCount = static_cast<uint8_t>(std::min<unsigned>(n, 64));
        for (auto& t : s.tables)
            ReadList<int16_t>(rd, n, t, 64);
        s.tableMask = rd.U8();
        const unsigned lists[3] = {3, 2, 2};
        unsigned at = 0;
        for (unsigned bit = 0; bit < 3; ++bit) {
            for (unsigned k = 0; k < lists[bit]; ++k, ++at)
                if (s.tableMask & (1u << bit))
                    ReadList<int16_t>(rd, n, s.maskedTables[at], 64);
        }
        break;
    }
    case 15: {
        const uint8_t n = rd.U8();
        s.pairCount = static_cast<uint8_t>(std::min<unsigned>(n, 64));
        ReadList<uint8_t>(rd, n, s.pairBytes, 64);
        ReadList<uint16_t>(rd, n, s.pairValues, 64);
        break;
    }
    default:
        break;
    }
}

void OrderIncorrect(DataLogFileHandler& log, int segment, uint16_t type, uint16_t size, const char* tail)
{
    log.TextOut(LOG_ERR, "%s -- [Segment %3d] Data Opcode: Order incorrect for receiving Data Type = %d, Size = %d, %s", kPrefix, segment,
                type, size, tail);
}

void ParseCalEntry(DataLogFileHandler& log, XptCalItem& item, int segment, SweepStreamReader& rd, uint16_t type, uint16_t size)
{
    auto listObject = [&]() -> XptCalRgiBiasList& {
        if (!item.rgiBias) {
            OrderIncorrect(log, segment, type, size, "Ignored");
            item.rgiBias = std::make_unique<XptCalRgiBiasList>();
        }
        return *item.rgiBias;
    };
    auto autoPinLimit = [&](unsigned count) {
        log.TextOut(LOG_ERR,
                    "%s -- [Segment %3d] Data Opcode: Number of DPD points for Auto Pin exceeds Max. Num DPD points received = %d, Max = %d",
                    kPrefix, segment, count, 12);
        rd.Skip(size);
    };
    switch (type) {
    case 1:
        item.value1 = rd.U16();
        return;
    case 2: {
        if (item.rgiBias) {
            OrderIncorrect(log, segment, type, size, "Ignored");
            item.rgiBias.reset();
        }
        item.rgiBias = std::make_unique<XptCalRgiBiasList>();
        XptCalRgiBiasList& l = *item.rgiBias;
        l.count = rd.U8();
        l.first.resize(l.count);
        l.second.resize(l.count);
        for (unsigned i = 0; i < l.count; ++i) {
            l.first[i] = rd.U16();
            l.second[i] = rd.U16();
        }
        return;
    }
    case 3: {
        XptCalRgiBiasList& l = listObject();
        l.secondCount = rd.U8();
        l.secondBytes.resize(l.secondCount);
        l.secondValues.resize(l.secondCount);
        for (unsigned i = 0; i < l.secondCount; ++i) {
            l.secondBytes[i] = rd.U8();
            l.secondValues[i] = rd.U16();
        }
        return;
    }
    case 4: {
        XptCalRgiBiasList& l = listObject();
        l.thirdCount = rd.U8();
        l.thirdFirst.resize(l.thirdCount);
        l.thirdSecond.resize(l.thirdCount);
        for (unsigned i = 0; i < l.thirdCount; ++i) {
            l.thirdFirst[i] = rd.U16();
            l.thirdSecond[i] = rd.U16();
        }
        return;
    }
    case 5: {
        if (item.capture)
            OrderIncorrect(log, segment, type, size, "Erasing existing data");
        item.capture = std::make_unique<XptCalCaptureList>();
        XptCalCaptureList& c = *item.capture;
        c.count = rd.U16();
        c.byte = rd.U8();
        c.value = rd.U16();
        for (auto& column : c.columns)
            column.resize(c.count);
        c.flags.resize(c.count);
        for (unsigned i = 0; i < c.count; ++i) {
            for (auto& column : c.columns)
                column[i] = rd.U16();
            c.flags[i] = rd.U8();
        }
        return;
    }
    case 6:
        ReadEntries19(rd, true, item.entryCount, item.entries);
        item.flags |= 1;
        return;
    case 7:
        ReadEntries10(rd, item.firstTableCount, item.firstTable);
        item.flags |= 2;
        return;
    case 8:
        ReadEntries10(rd, item.secondTableCount, item.secondTable);
        item.flags |= 2;
        return;
    case 9:
        ReadBytes10(rd, item.byteCount, item.bytes);
        item.flags |= 4;
        return;
    case 10:
        ReadList<uint32_t>(rd, 6, item.block, 6);
        item.flags |= 8;
        return;
    case 11:
        item.value11 = rd.U32();
        return;
    case 12:
        item.value12 = rd.U32();
        return;
    case 13: {
        if (!item.pairs) {
            OrderIncorrect(log, segment, type, size, "Ignored");
            item.pairs = std::make_unique<XptCalPairList>();
        }
        XptCalPairList& p = *item.pairs;
        p.count = rd.U8();
        for (auto& column : p.columns)
            column.resize(p.count);
        p.bytes.resize(p.count);
        p.last.resize(p.count);
        for (unsigned i = 0; i < p.count; ++i) {
            for (auto& column : p.columns)
                column[i] = rd.U16();
            p.bytes[i] = rd.U8();
            p.last[i] = rd.U16();
        }
        return;
    }
    case 14: {
        if (item.dpdPointCount >= 12) {
            autoPinLimit(item.dpdPointCount);
            return;
        }
        auto point = std::make_unique<AutoPinDpdPoint>();
        point->value = rd.U16();
        item.dpdPoints[item.dpdPointCount++] = std::move(point);
        return;
    }
    case 15:
    case 16:
    case 17:
    case 18: {
        if (item.dpdPointCount == 0) {
            autoPinLimit(item.dpdPointCount);
            return;
        }
        AutoPinDpdPoint& p = *item.dpdPoints[item.dpdPointCount - 1];
        if (type == 15 || type == 16) {
            const unsigned k = type - 15;
            const uint8_t n = rd.U8();
            if (n > 12) {
                log.TextOut(LOG_ERR,
                            "%s -- [Segment %3d] Data Opcode: Number of Large Signal auto pin points for exceeds Max. Num DPD points "
                            "received = %d, Max = %d",
                            kPrefix, segment, n, 12);
                p.largeSignalCount[k] = 0;
                rd.Skip(2u * n);
                return;
            }
            p.largeSignalCount[k] = n;
            ReadList<uint16_t>(rd, n, p.largeSignal[k], 12);
            return;
        }
        const bool pin = type == 17;
        uint8_t& lists = pin ? p.pinLists : p.poutLists;
        if (lists >= 16) {
            log.TextOut(LOG_ERR, "%s -- [Segment %3d] Data Opcode: Total Number of %s results for Auto Pin exceeds Max. Num received = %d, Max = %d",
                        kPrefix, segment, pin ? "PIN" : "Pout", lists, 16);
            rd.Skip(size);
            return;
        }
        const uint8_t n = rd.U8();
        const unsigned at = lists++;
        auto& counts = pin ? p.pinCount : p.poutCount;
        auto& values = pin ? p.pin : p.pout;
        if (n > 16) {
            log.TextOut(LOG_ERR, "%s -- [Segment %3d] Data Opcode: Number of %s lut results for Auto Pin exceeds Max. Num points received = %d, Max = %d",
                        kPrefix, segment, pin ? "PIN" : "Pout", n, 16);
            counts[at] = 0;
            rd.Skip(2u * n);
            return;
        }
        counts[at] = n;
        ReadList<uint16_t>(rd, n, values[at], 16);
        return;
    }
    case 19:
        if (!item.capture) {
            OrderIncorrect(log, segment, type, size, "Ignored");
            rd.Skip(size);
            return;
        }
        item.capture->trailing[0] = rd.U16();
        item.capture->trailing[1] = rd.U16();
        return;
    case 20:
    case 21:
    case 22:
    case 23:
    case 24: {
        if (!item.triples) {
            OrderIncorrect(log, segment, type, size, "Ignored");
            item.triples = std::make_unique<XptCalTripleTables>();
        }
        XptCalTripleTables::Table& t = item.triples->tables[type - 20];
        const uint8_t n = rd.U8();
        t.count = static_cast<uint8_t>(std::min<unsigned>(n, 3));
        for (unsigned i = 0; i < n; ++i) {
            std::array<uint32_t, 3> e{};
            for (uint32_t& v : e)
                v = rd.U32();
            if (i < 3)
                t.entries[i] = e;
        }
        return;
    }
    case 25:
        item.value25 = rd.U16();
        return;
    default:
        log.TextOut(LOG_RET, "%s -- [Segment %3d] Data Opcode: Unknown XPT Calibration Data Type = %d, Size = %d, Ignored", kPrefix,
                    segment, type, size);
        rd.Skip(size);
        return;
    }
}

// Slot of a channel in the fetch's channel list (added when new); -1 when
// the list is full.
int ChannelSlot(std::vector<uint32_t>& channels, uint32_t channel)
{
    for (size_t i = 0; i < channels.size(); ++i)
        if (channels[i] == channel)
            return static_cast<int>(i);
    if (channels.size() >= TxPaStateBlock::kChannels)
        return -1;
    channels.push_back(channel);
    return static_cast<int>(channels.size() - 1);
}

// One Tx results entry whose data is rd (exactly the entry's bytes).
void TxEntry(DataLogFileHandler& log, TxCalItem& item, int segment, SweepStreamReader& rd, uint16_t type, std::vector<uint32_t>& channels)
{
    switch (type) {
    case 2:
    case 10: {
        const uint32_t channel = rd.U32();
        if (channel == 0)
            log.TextOut(LOG_ERR, "%s -- [Segment %3d] Bad Channel", kPrefix, segment);
        const uint32_t second = type == 2 ? rd.U32() : 0;
        const uint8_t pa = rd.U8();
        const uint8_t waveform = rd.U8();
        const uint32_t mask = rd.U32();
        const uint8_t rows = rd.U8();
        if (waveform >= TxPaStateBlock::kWaveforms) {
            log.TextOut(LOG_ERR, "Error. Tx WFM: %d. It must be less than %d.", waveform, TxPaStateBlock::kWaveforms);
            return;
        }
        if (rows > 64) {
            log.TextOut(LOG_ERR, "Error. The number of Valid rows: %d. It must be less than 65.", rows);
            return;
        }
        const int slot = ChannelSlot(channels, channel);
        if (pa >= item.paStates.size() || slot < 0)
            return;  // beyond the PA states or channel slots the item holds
        item.paStateMask |= 1u << pa;
        TxPaStateBlock& block = item.paStates[pa];
        block.paState = pa;
        block.waveformMask |= 1u << waveform;
        block.rowMask = mask;
        TxChannelTable& t = block.Table(waveform, static_cast<unsigned>(slot));
        t.channel = channel;
        if (type == 2)
            t.second = second;
        t.rowCount = rows;
        for (unsigned r = 0; r < rows; ++r) {
            if (type == 10) {
                TxCalShortRow& row = t.shortRows[r];
                if (mask & 1)
                    row.first = rd.U8();
                if (mask & 2)
                    row.second = rd.U16();
                continue;
            }
            TxCalRow& row = t.rows[r];
            if (mask & 1)
                row.rgi = rd.U16();
            if (mask & 2)
                row.bias = rd.U16();
            if (mask & 4)
                row.icq = rd.U16();
            if (mask & 8)
                row.power = rd.S16();
            if (mask & 16)
                row.iqOffset = rd.U8();
            if (mask & 32)
                row.fcompIndex = rd.U16();
            if (mask & 64)
                row.dpdIndex = rd.U16();
        }
        return;
    }
    case 3: {
        const uint8_t pa = rd.U8();
        const uint8_t value = rd.U8();
        const uint16_t entries = rd.U16();
        if (pa >= item.paStates.size())
            return;
        TxPaStateBlock& block = item.paStates[pa];
        block.fcompCount = static_cast<uint8_t>(std::min<unsigned>(entries, 8));
        const unsigned offsets = std::min<unsigned>(item.offsetCount, 16);
        for (unsigned e = 0; e < entries; ++e) {
            const uint16_t index = rd.U16();
            const uint8_t* data = rd.Take(offsets);
            if (index >= block.fcomp.size())
                continue;  // beyond the block's entries
            TxFcompEntry& entry = block.fcomp[index];
            entry.present = 1;
            entry.value = value;
            entry.channelIndex = index;
            std::memcpy(entry.offsets, data, offsets);
        }
        return;
    }
    case 4:
        item.status = rd.U8();
        return;
    case 20:
        item.lastStatus = rd.U8();
        return;
    case 5: {
        const uint8_t n = rd.U8();
        item.values.resize(n);
        for (uint32_t& v : item.values)
            v = rd.U32();
        return;
    }
    case 6:
    case 7:
    case 8:
    case 9: {
        const uint8_t pa = rd.U8();
        const uint8_t waveform = rd.U8();
        const uint8_t slot = rd.U8();
        const uint8_t kind = rd.U8();
        const uint8_t count = rd.U8();
        if (pa >= item.paStates.size() || waveform >= TxPaStateBlock::kWaveforms || slot >= TxPaStateBlock::kChannels)
            return;  // no table to hold it
        if (type == 6 || type == 8)
            item.eptKind = kind;
        else
            item.etKind = kind;
        item.paStateMask |= 1u << pa;
        TxPaStateBlock& block = item.paStates[pa];
        block.waveformMask |= 1u << waveform;
        TxChannelTable& t = block.Table(waveform, slot);
        t.dpdType = type == 6 ? 4 : type == 7 ? 5 : type == 8 ? 2 : 3;
        t.dpdCount = count;
        const size_t body = type == 6 ? 108 : type == 7 ? 140 : type == 8 ? 64 : 96;
        for (unsigned e = 0; e < count; ++e) {
            const uint8_t index = rd.U8();
            if ((type == 6 || type == 7) && (index == 255 || index > 9))
                continue;  // the entry is that byte alone
            const uint8_t* data = rd.Take(body);
            if (index < t.dpd.size())
                std::memcpy(t.dpd[index].data(), data, body);
        }
        return;
    }
    default:
        log.TextOut(LOG_RET, "%s -- [Segment %3d] Data Opcode: Unknown Data Type = %d, Size = %d, Ignored", kPrefix, segment, type,
                    static_cast<int>(rd.Remaining()));
        return;
    }
}

void ParseFdRsb(DataLogFileHandler& log, RfCalResults& o, int segment, SweepStreamReader& rd, uint16_t itemCount)
{
    for (unsigned i = 0; i < itemCount; ++i) {
        const uint16_t type = rd.U16();
        const uint16_t size = rd.U16();
        SweepStreamReader e(rd.Take(size), size);
        if (type == 0) {
            FdRsbItem item;
            e.Copy(item.pathInfo.data(), 24);
            o.fdRsb.push_back(item);
        } else if (type == 1) {
            // consumed only
        } else if (type == 2) {
            if (o.fdRsb.empty()) {
                log.TextOut(LOG_ERR, "%s -- [Segment %3d] Data Opcode: fd_rxrsb_path info is missing", kPrefix, segment);
                continue;
            }
            FdRsbItem& item = o.fdRsb.back();
            item.value = e.U32();
            const uint8_t n = e.U8();
            item.entryCount = static_cast<uint8_t>(std::min<unsigned>(n, 10));
            for (unsigned k = 0; k < item.entryCount; ++k) {
                FdRsbEntry& entry = item.entries[k];
                entry.a = e.U8();
                entry.b = e.U16();
                entry.flags = e.U16();
                const uint8_t points = e.U8();
                entry.pointCount = static_cast<uint8_t>(std::min<unsigned>(points, 6));
                for (unsigned p = 0; p < points; ++p) {
                    FdRsbPoint point;
                    for (uint32_t& v : point.values)
                        v = e.U32();
                    if (entry.flags & 1)
                        point.flag0Value = e.U16();
                    if (entry.flags & 2)
                        point.flag1Value = e.U16();
                    if (p < 6)
                        entry.points[p] = point;
                }
            }
        } else {
            log.TextOut(LOG_RET, "%s -- [Segment %3d] Data Opcode: Unknown Data Type = %d, Size = %d, Ignored", kPrefix, segment, type, size);
        }
    }
}

void ParseItemised9(DataLogFileHandler& log, RfCalResults& o, int segment, SweepStreamReader& rd, uint16_t itemCount)
{
    o.itemised9.clear();
    for (unsigned i = 0; i < itemCount; ++i) {
        const uint16_t type = rd.U16();
        const uint16_t size = rd.U16();
        if (type == 0) {
            SweepStreamReader e(rd.Take(13), 13);  // uint8, three uint32, whatever the size says
            ItemisedEntry9 entry;
            entry.type = type;
            entry.size = size;
            entry.a = e.U8();
            for (uint32_t& v : entry.values)
                v = e.U32();
            o.itemised9.push_back(entry);
        } else {
            log.TextOut(LOG_RET, "%s -- [Segment %3d] Data Opcode: Unknown Data Type = %d, Size = %d, Ignored", kPrefix, segment, type, size);
            rd.Skip(size);
        }
    }
}

// Shared scalar entry: uint16 V, uint32 W.
void ReadScalar(SweepStreamReader& rd, uint32_t& w, uint16_t& v)
{
    const uint16_t value16 = rd.U16();
    w = rd.U32();
    v = value16;
}

void ParseItemised7(DataLogFileHandler& log, RfCalResults& o, int segment, SweepStreamReader& rd, uint16_t itemCount)
{
    for (unsigned i = 0; i < itemCount; ++i) {
        const uint16_t type = rd.U16();
        const uint16_t size = rd.U16();
        if (type == 0) {
            // The short form (size 9) is read as 11 bytes.
            Itemised7Item item;
            item.shortHeader = size == 9 ? 1 : 0;
            rd.Copy(item.header.data(), size == 9 ? 11 : 26);
            o.itemised7.push_back(std::move(item));
        } else if (type == 1) {
            ReadScalar(rd, o.gainScalar32, o.gainScalar16);
        } else if (type == 2) {
            if (o.itemised7.empty()) {
                rd.Skip(size);  // no item to hold the table
                continue;
            }
            Itemised7Item& item = o.itemised7.back();
            const uint8_t rows = rd.U8();
            for (unsigned r = 0; r < rows; ++r) {
                Itemised7Row row;
                row.a = rd.U32();
                row.b = rd.U32();
                const uint8_t n = rd.U8();
                row.pairs.resize(n);
                for (auto& p : row.pairs) {
                    p[0] = rd.S32();
                    p[1] = rd.S32();
                }
                item.rows.push_back(std::move(row));
            }
        } else {
            log.TextOut(LOG_RET, "%s -- [Segment %3d] Data Opcode: Unknown Data Type = %d, Size = %d, Ignored", kPrefix, segment, type, size);
            rd.Skip(size);
        }
    }
}

// Into the caller's block, or into scratch when the object names none.
void ParseItemised8(DataLogFileHandler& log, RfCalResults& o, int segment, SweepStreamReader& rd, uint16_t itemCount,
                    Itemised8Block& scratch)
{
    Itemised8Block& b = o.itemised8 ? *o.itemised8 : scratch;
    for (unsigned i = 0; i < itemCount; ++i) {
        const uint16_t type = rd.U16();
        const uint16_t size = rd.U16();
        if (type == 0) {
            rd.U8();
            b.headerValue = rd.U16();
            b.headerByte = rd.U8();
            Itemised8Entry entry;
            rd.Copy(entry.fields.data(), 20);
            if (entry.fields[11] != 0)  // the byte after uint16, uint32, uint16, uint16, uint8
                b.flag = 1;
            b.entries.push_back(std::move(entry));
        } else if (type == 1) {
            uint32_t w = 0;
            uint16_t v = 0;
            ReadScalar(rd, w, v);
            b.scalar32 = w;
            b.scalar16 = v;
        } else if (type == 2) {
            if (b.entries.empty()) {
                rd.Skip(size);
                continue;
            }
            std::array<uint8_t, 13> row{};
            rd.Copy(row.data(), 13);
            b.entries.back().rows.push_back(row);
        } else {
            log.TextOut(LOG_RET, "%s -- [Segment %3d] Data Opcode: Unknown Data Type = %d, Size = %d, Ignored", kPrefix, segment, type, size);
            rd.Skip(size);
        }
    }
}

void ParseXoCal(DataLogFileHandler& log, RfCalResults& o, int segment, SweepStreamReader& rd, uint16_t itemCount)
{
    XoCalResults& x = o.xo;
    for (unsigned i = 0; i < itemCount; ++i) {
        const uint16_t type = rd.U16();
        const uint16_t size = rd.U16();
        SweepStreamReader e(rd.Take(size), size);
        if (type == 0) {
            e.Copy(x.pathInfo.data(), 14);
            x.pathPresent = 1;
            x.cleared[0] = x.cleared[1] = 0;
        } else if (type == 1) {
            if (!x.pathPresent) {
                log.TextOut(LOG_ERR, "%s -- [Segment %3d] Data Opcode: xo_cal_path info is missing", kPrefix, segment);
                continue;
            }
            e.Copy(x.results.data(), 143);
            // The twelve uint32 before the last byte: each triple reversed.
            uint8_t* twelve = x.results.data() + 143 - 1 - 48;
            for (unsigned t = 0; t < 4; ++t) {
                uint8_t* triple = twelve + 12 * t;
                uint8_t first[4];
                std::memcpy(first, triple, 4);
                std::memcpy(triple, triple + 8, 4);
                std::memcpy(triple + 8, first, 4);
            }
            x.resultsPresent = 1;
        } else {
            log.TextOut(LOG_RET, "%s -- [Segment %3d] Data Opcode: Unknown Data Type = %d, Size = %d, Ignored", kPrefix, segment, type, size);
        }
    }
}

} // namespace detail_DataOpcodeResults

void ParseTxCalResults(DataLogFileHandler& log, RfCalResults& results, int segment, SweepStreamReader& rd, uint16_t itemCount,
                       std::vector<uint32_t>& channels)
{
    using namespace detail_DataOpcodeResults;
    TxCalItem* item = nullptr;
    bool sawHeader = false;
    for (unsigned i = 0; i < itemCount; ++i) {
        const uint16_t type = rd.U16();
        const uint16_t size = rd.U16();
        if (type == 0 || type == 13) {
            if (type == 0 && size != 11 && size != 20) {
                if (item != nullptr)
                    item->lastStatus = -1;
                continue;  // nothing of its data is consumed
            }
            SweepStreamReader h(rd.Take(size), size);
            TxCalItem header;
            if (type == 13) {
                channels.clear();
                header.version = 2;
                h.Skip(4);
                header.id = h.U16();
                header.a = h.U16();
                header.b = h.U16();
                header.c = h.U16();
            } else if (size == 11) {
                header.version = 0;
                header.id = h.U8();
                h.U8();
            } else {
                header.version = 1;
                h.Skip(4);
                header.id = h.U8();
                header.a = h.U16();
                header.b = h.U16();
                h.Skip(2);
            }
            header.d = h.U8();
            header.e = h.U32();
            header.f = h.U32();
            header.lastStatus = -1;
            sawHeader = true;
            const uint8_t index = results.txItemCount;
            results.txItemCount = static_cast<uint8_t>(index + 1);
            if (index < results.txItems.size()) {
                header.offsetCount = results.txItems[index].offsetCount;  // set by the caller
                results.txItems[index] = std::move(header);
                item = &results.txItems[index];
            } else {
                item = nullptr;  // a third item has no room: its entries are passed over
            }
            continue;
        }
        if (type == 1) {
            SweepStreamReader e(rd.Take(size), size);
            const uint16_t v16 = e.U16();
            results.txScalar32 = e.U32();
            results.txScalar16 = v16;
            continue;
        }
        if (item == nullptr) {
            if (!sawHeader)
                continue;  // before the first item header only the entry head is read
            rd.Skip(size);
            continue;
        }
        // Each entry is read within its own bytes; a rejected table resumes
        // at the next entry.
        SweepStreamReader e(rd.Take(size), size);
        TxEntry(log, *item, segment, e, type, channels);
    }
}

void ParseXptDebugInfo(DataLogFileHandler& log, RfCalResults& results, int segment, SweepStreamReader& rd, uint16_t itemCount)
{
    using namespace detail_DataOpcodeResults;
    unsigned dpdIndex = 0;
    XptDebugSlot* slot = nullptr;
    for (unsigned i = 0; i < itemCount; ++i) {
        const uint16_t type = rd.U16();
        const uint16_t size = rd.U16();
        log.TextOut(LOG_RET, "%s -- [Segment %3d] XptDebug Info Data Opcode: Data Type = %d, Size = %d", kPrefix, segment, type, size);
        ParseDebugEntry(log, results, segment, rd, type, size, dpdIndex, slot);
    }
}

void ParseXptCalData(DataLogFileHandler& log, RfCalResults& results, int segment, SweepStreamReader& rd, uint16_t itemCount)
{
    using namespace detail_DataOpcodeResults;
    int current = -1;
    for (unsigned i = 0; i < itemCount; ++i) {
        const uint16_t type = rd.U16();
        const uint16_t size = rd.U16();
        if (type == 0) {
            const uint8_t* head = rd.Take(23);
            ++current;
            if (current >= static_cast<int>(RfCalResults::kXptCalItems))
                continue;  // beyond the items the object holds: read and dropped
            XptCalItem& item = results.xptCal[static_cast<size_t>(current)];
            item = XptCalItem();
            item.present = 1;
            item.marker = -1;
            std::memcpy(item.head.data(), head, 23);
            continue;
        }
        if (current < 0 || current >= static_cast<int>(RfCalResults::kXptCalItems)) {
            rd.Skip(size);  // no current item
            continue;
        }
        ParseCalEntry(log, results.xptCal[static_cast<size_t>(current)], segment, rd, type, size);
    }
}

bool ParseDataOpcodeResults(DataLogFileHandler& log, RfCalResults& results, int segment, SweepStreamReader& rd,
                            std::vector<uint32_t>& identifiers)
{
    using namespace detail_DataOpcodeResults;
    results.idcResultCount = 0;
    results.idcResults.clear();
    results.resultTypesSeen = 0;
    Itemised8Block scratch8;  // type 8 without the caller's block: kept for the IP2 band record only
    const uint8_t count = rd.U8();
    for (unsigned r = 0; r < count; ++r) {
        const uint8_t type = rd.U8();
        const uint16_t size = rd.U16();
        if (type > 14) {
            log.TextOut(LOG_RET, "%s -- [Segment %3d] Data Opcode: Unknown Result Type = %d, Size = %d, Ignored", kPrefix, segment, type,
                        size);
            if (size < 3)
                throw SweepStreamShortError();
            rd.Skip(size - 3);
            continue;
        }
        results.resultTypesSeen |= 1u << type;
        uint16_t items = rd.U16();
        if (type == 11 && items == 0)
            items = rd.U16();
        if (type == 3) {
            ParseXptDebugInfo(log, results, segment, rd, items);
        } else if (type == 0 || type == 13) {
            ParseTxCalResults(log, results, segment, rd, items, identifiers);
        } else if (type == 4) {
            ParseFdRsb(log, results, segment, rd, items);
        } else if (type == 9) {
            ParseItemised9(log, results, segment, rd, items);
        } else if (type == 10) {
            ParseXoCal(log, results, segment, rd, items);
        } else if (type == 7) {
            ParseItemised7(log, results, segment, rd, items);
        } else if (type == 8) {
            ParseItemised8(log, results, segment, rd, items, scratch8);
        } else if (type == 11) {
            ParseXptCalData(log, results, segment, rd, items);
        } else if (type == 1 || type == 14) {
            ParseGainTables(log, results, segment, rd, items);
        } else if (type == 2) {
            ParseItemised2(log, results, segment, rd, items);
        } else if (type == 6) {
            ParseItemised6(log, results, segment, rd, items);
        } else if (type == 5) {
            ParseXptCharacterizationData(log, results, segment, rd);
        } else {  // 12
            ParseIdcResults(log, results, segment, rd, items);
        }
    }
    BuildRzcResultBlocks(results, results.itemised8 ? results.itemised8.get() : &scratch8);
    return true;
}
