#include "phonelib/ftm/GainTableResults.h"

#include <algorithm>
#include <cstring>

#include "phonelib/diag/DataLogFileHandler.h"
#include "phonelib/ftm/RfCalResults.h"
#include "phonelib/ftm/SweepStreamReader.h"

namespace detail_GainTableResults {

constexpr const char* kPrefix = "FTM_GET_ESC_SWEEP_RESULTS()";
// The item count of each region is kept as a byte: later items are parsed
// into a scratch item and dropped.
constexpr size_t kMaxItems = 255;

void LogUnknown(DataLogFileHandler& log, int segment, uint16_t type, uint16_t size)
{
    log.TextOut(LOG_RET, "%s -- [Segment %3d] Data Opcode: Unknown Data Type = %d, Size = %d, Ignored", kPrefix, segment, type, size);
}

template <typename Item>
Item* StartItem(std::vector<Item>& items)
{
    if (items.size() >= kMaxItems)
        return nullptr;
    items.emplace_back();
    return &items.back();
}

// Shared scalar entry: uint16 V, uint32 W (W is stored first).
void ReadScalar(SweepStreamReader& rd, uint32_t& w, uint16_t& v)
{
    const uint16_t value16 = rd.U16();
    w = rd.U32();
    v = value16;
}

void ReadMasked(SweepStreamReader& rd, uint16_t mask, std::array<std::vector<int16_t>, 12>& out, size_t column)
{
    for (unsigned bit = 0; bit < 12; ++bit) {
        if ((mask & (1u << bit)) == 0)
            continue;
        out[bit][column] = rd.S16();
    }
}

void ReadGainTable(SweepStreamReader& rd, GainTable& t)
{
    t = GainTable();
    t.value = rd.U16();
    const uint8_t a = rd.U8();
    t.first.resize(a);
    for (uint32_t& v : t.first)
        v = rd.U32();
    t.bEntries = rd.U8();
    uint8_t c = 0;
    if (t.bEntries != 0) {
        c = rd.U8();
        t.second.resize(c);
        for (uint32_t& v : t.second)
            v = rd.U32();
    }
    if (a == 0 && (t.bEntries == 0 || c == 0))
        return;
    t.mask = static_cast<uint16_t>(rd.U16() & 0x0FFF);
    t.maskValue = rd.U16();
    for (unsigned bit = 0; bit < 12; ++bit)
        if (t.mask & (1u << bit))
            t.byFirst[bit].resize(a);
    for (unsigned i = 0; i < a; ++i)
        ReadMasked(rd, t.mask, t.byFirst, i);
    t.entryValues.resize(t.bEntries);
    t.byEntry.resize(t.bEntries);
    for (unsigned b = 0; b < t.bEntries; ++b) {
        t.entryValues[b] = rd.S16();
        for (unsigned bit = 0; bit < 12; ++bit)
            if (t.mask & (1u << bit))
                t.byEntry[b][bit].resize(c);
        for (unsigned i = 0; i < c; ++i)
            ReadMasked(rd, t.mask, t.byEntry[b], i);
    }
}

// Item header of types 2 and 7: 26 bytes, or the short form (size 9) read as 11.
void ReadLongOrShortHeader(SweepStreamReader& rd, uint16_t size, std::array<uint8_t, 26>& header, uint8_t& shortForm)
{
    header.fill(0);
    shortForm = size == 9 ? 1 : 0;
    rd.Copy(header.data(), shortForm ? 11 : 26);
}

void ReadItemised2Table(SweepStreamReader& rd, bool formA, Itemised2Item& item)
{
    std::vector<Itemised2Group>& table = formA ? item.groups : item.formBGroups;
    table.clear();
    const uint8_t groups = rd.U8();
    table.resize(groups);
    for (Itemised2Group& g : table) {
        g.value = rd.U8();
        const uint8_t rows = rd.U8();
        g.rows.resize(rows);
        for (Itemised2Row& row : g.rows) {
            row.value = rd.U32();
            const uint8_t points = rd.U8();
            row.points.resize(points);
            for (auto& p : row.points) {
                p.fill(0);
                if (formA) {
                    rd.Copy(p.data(), 23);
                } else {
                    rd.Copy(p.data(), 5);
                    rd.Skip(4);  // not used
                }
            }
        }
    }
    item.tableForm = formA ? 0 : 1;
    if (formA)
        item.formAFlag = 1;
}

void ReadItemised6Table(SweepStreamReader& rd, Itemised6Item& item)
{
    item.groups.clear();
    const uint8_t groups = rd.U8();
    item.groups.resize(groups);
    for (Itemised6Group& g : item.groups) {
        g.value = rd.U32();
        g.rows = rd.U8();
        g.subCount = rd.U8();
        g.entries.resize(size_t{g.rows} * g.subCount);
        for (Itemised6Entry& e : g.entries) {
            e.a = rd.U8();
            e.b = rd.U8();
            const uint16_t n = rd.U16();
            for (auto& array : e.arrays) {
                const uint8_t* data = rd.Take(size_t{n} * 2);  // checked before anything is sized
                array.resize(n);
                if (n != 0)
                    std::memcpy(array.data(), data, size_t{n} * 2);
            }
        }
    }
}

} // namespace detail_GainTableResults

void ParseGainTables(DataLogFileHandler& log, RfCalResults& results, int segment, SweepStreamReader& rd, uint16_t itemCount)
{
    using namespace detail_GainTableResults;
    GainTableItem* item = nullptr;
    GainTableItem scratch;
    bool started = false;
    for (unsigned i = 0; i < itemCount; ++i) {
        const uint16_t type = rd.U16();
        const uint16_t size = rd.U16();
        if (type == 0) {
            item = StartItem(results.gainTables);
            if (item == nullptr) {
                scratch = GainTableItem();
                item = &scratch;
            }
            started = true;
            item->shortHeader = size == 9 ? 1 : 0;
            rd.Copy(item->header.data(), item->shortHeader ? 9 : 24);
        } else if (type == 1) {
            ReadScalar(rd, results.gainScalar32, results.gainScalar16);
        } else if (type == 2) {
            if (!started)
                continue;  // before the first item only the entry head is read
            item->cleared = 0;
            ReadGainTable(rd, item->table);
            item->tablePresent = 1;
        } else {
            LogUnknown(log, segment, type, size);
            rd.Skip(size);
        }
    }
}

void ParseItemised2(DataLogFileHandler& log, RfCalResults& results, int segment, SweepStreamReader& rd, uint16_t itemCount)
{
    using namespace detail_GainTableResults;
    Itemised2Item* item = nullptr;
    Itemised2Item scratch;
    for (unsigned i = 0; i < itemCount; ++i) {
        const uint16_t type = rd.U16();
        const uint16_t size = rd.U16();
        if (type == 0) {
            item = StartItem(results.itemised2);
            if (item == nullptr) {
                scratch = Itemised2Item();
                item = &scratch;
            }
            ReadLongOrShortHeader(rd, size, item->header, item->shortHeader);
            item->tableForm = 0;
        } else if (type == 1) {
            ReadScalar(rd, results.gainScalar32, results.gainScalar16);
        } else if (type == 2 || type == 4) {
            if (item == nullptr) {
                rd.Skip(size);  // no item to hold the table
                continue;
            }
            ReadItemised2Table(rd, type == 2, *item);
        } else {
            LogUnknown(log, segment, type, size);
            rd.Skip(size);
        }
    }
}

void ParseItemised6(DataLogFileHandler& log, RfCalResults& results, int segment, SweepStreamReader& rd, uint16_t itemCount)
{
    using namespace detail_GainTableResults;
    (void)log;
    (void)segment;
    // The data types carry no size check: each reads its own shape. Entries
    // before the first item are read into a scratch item and dropped.
    Itemised6Item* item = nullptr;
    Itemised6Item scratch;
    for (unsigned i = 0; i < itemCount; ++i) {
        const uint16_t type = rd.U16();
        rd.U16();  // size: not used
        Itemised6Item& current = item != nullptr ? *item : scratch;
        switch (type) {
        case 0:
            item = StartItem(results.itemised6);
            if (item == nullptr) {
                scratch = Itemised6Item();
                item = &scratch;
            }
            rd.Copy(item->header.data(), 25);
            break;
        case 1:
            ReadScalar(rd, results.itemised6Scalar32, results.itemised6Scalar16);
            break;
        case 2:
            ReadItemised6Table(rd, current);
            break;
        case 3: {
            current.slotHead = rd.U8();
            current.slotValue = rd.U16();
            const unsigned k = std::min<unsigned>(rd.U8(), Itemised6Item::kSlots);
            if (k == 0)
                break;
            Itemised6Slot* slot = nullptr;
            for (unsigned s = 0; s < k && slot == nullptr; ++s)
                if (current.slots[s].key == 0)
                    slot = &current.slots[s];
            if (slot == nullptr)
                break;  // every slot taken: only the first four bytes are consumed
            slot->key = rd.U32();
            slot->a = rd.U8();
            slot->b = rd.U16();
            slot->c = rd.U16();
            slot->d = rd.U16();
            const uint8_t* first = rd.Take(9692);
            slot->first.assign(first, first + 9692);
            const uint8_t* second = rd.Take(9692);
            slot->second.assign(second, second + 9692);
            break;
        }
        case 4:
            current.field = rd.U16();
            break;
        default:
            break;  // unknown: only the entry head is consumed
        }
    }
}
