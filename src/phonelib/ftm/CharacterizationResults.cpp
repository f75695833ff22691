#include "phonelib/ftm/CharacterizationResults.h"

#include <algorithm>
#include <bitset>
#include <cstring>

#include "phonelib/diag/DataLogFileHandler.h"
#include "phonelib/ftm/SweepStreamReader.h"

namespace detail_CharacterizationResults {

using R = CharacterizationResults;

void Table(SweepStreamReader& rd, R& o)
{
    if (o.tableCount >= o.tables.size())
        return;  // a 21st table has no room
    R::Table t;
    t.a = rd.U8();
    t.b = rd.U8();
    t.c = rd.U16();
    t.d = rd.U8();
    t.e = rd.U8();
    t.f = rd.U16();
    t.g = rd.U8();
    t.rowCount = rd.U16();
    if (static_cast<size_t>(t.rowCount) * 18 > rd.Remaining())
        throw SweepStreamShortError();
    t.rows.resize(t.rowCount);
    for (auto& row : t.rows)
        for (uint16_t& v : row)
            v = rd.U16();
    o.tables[o.tableCount++] = std::move(t);
}

void Entries8(SweepStreamReader& rd, R::Record& record)
{
    const uint16_t n = rd.U16();
    for (unsigned i = 0; i < n; ++i) {
        R::Entry8 e;
        for (uint16_t& v : e.head)
            v = rd.U16();
        const uint8_t count = rd.U8();
        e.values.resize(count);
        for (uint32_t& v : e.values)
            v = rd.U32();
        e.mask = rd.U16();
        for (unsigned bit = 0; bit < 12; ++bit) {
            if (!(e.mask & (1u << bit)))
                continue;
            std::vector<uint16_t> list(count);
            for (uint16_t& v : list)
                v = rd.U16();
            e.lists.push_back(std::move(list));
        }
        record.entries8.push_back(std::move(e));
    }
}

void Entries10(SweepStreamReader& rd, R::Record& record)
{
    const uint16_t n = rd.U16();
    for (unsigned i = 0; i < n; ++i) {
        R::Entry10 e;
        for (uint16_t& v : e.head)
            v = rd.U16();
        e.mask = rd.U16();
        if (e.mask != 0) {
            const uint8_t count = rd.U8();
            e.values.resize(count);
            for (uint32_t& v : e.values)
                v = rd.U32();
            e.value = rd.U16();
            const size_t bits = std::bitset<16>(e.mask).count();
            e.blocks.resize(bits);
            for (R::Block11& b : e.blocks) {
                b.a = rd.U16();
                b.b = rd.U32();
                b.c = rd.U32();
                b.d = rd.U8();
            }
            e.triples.assign(count, std::vector<std::array<uint16_t, 3>>(bits));
            for (auto& perValue : e.triples)
                for (auto& t : perValue)
                    for (uint16_t& v : t)
                        v = rd.U16();
            e.pairs.resize(bits);
            for (auto& p : e.pairs)
                for (uint32_t& v : p)
                    v = rd.U32();
        }
        record.entries10.push_back(std::move(e));
    }
}

void Blocks(SweepStreamReader& rd, R& o, uint16_t kind, DataLogFileHandler& log, int segment, const char* prefix)
{
    R::BlockDescription& d = o.blocks;
    d = R::BlockDescription();
    d.kind = static_cast<uint8_t>(kind);
    d.a = rd.U8();
    d.b = rd.U8();
    d.c = rd.U16();
    d.d = rd.U32();
    d.pairCount = rd.U8();
    d.blockCount = rd.U8();
    d.pairs.resize(d.pairCount);
    for (auto& p : d.pairs)
        for (uint32_t& v : p)
            v = rd.U32();
    for (unsigned i = 0; i < d.blockCount; ++i) {
        R::BlockDescriptor desc;
        desc.present = 1;
        desc.id = rd.U16();
        if (kind == 11) {
            desc.size = rd.U32();
            const uint8_t* data = rd.Take(desc.size);
            if (desc.size <= desc.inlineData.size()) {
                std::memcpy(desc.inlineData.data(), data, desc.size);
            } else {
                log.TextOut(LOG_RET, "%s -- [Segment %3d] Allocated data size is insufficient size: %d", prefix, segment,
                            static_cast<int>(desc.size));
                continue;
            }
        } else {
            desc.value = rd.U16();
        }
        if (i < d.blocks.size())
            d.blocks[i] = desc;
    }
}

void Entry(SweepStreamReader& rd, R& o, uint16_t type, DataLogFileHandler& log, int segment, const char* prefix)
{
    switch (type) {
    case 1:
        Table(rd, o);
        return;
    case 3:
        if (o.pairCount < o.pairs.size()) {
            o.pairs[o.pairCount][0] = rd.U32();
            o.pairs[o.pairCount][1] = rd.U32();
            ++o.pairCount;
        }
        return;
    case 7: {
        if (o.recordCount >= o.records.size())
            return;  // a fourth record has no room
        R::Record& r = o.records[o.recordCount++];
        r = R::Record();
        r.a = rd.U8();
        r.b = rd.U16();
        r.c = rd.U8();
        r.d = rd.U16();
        r.e = rd.U16();
        return;
    }
    case 8:
    case 10:
        if (o.recordCount == 0)
            return;  // needs a record
        if (type == 8)
            Entries8(rd, o.records[o.recordCount - 1]);
        else
            Entries10(rd, o.records[o.recordCount - 1]);
        return;
    case 9:
        o.value9 = rd.U32();
        return;
    case 11:
    case 12:
        Blocks(rd, o, type, log, segment, prefix);
        return;
    case 13: {
        rd.U8();
        const uint8_t n = rd.U8();
        o.entry13Count = static_cast<uint8_t>(std::min<unsigned>(n, 16));
        for (unsigned i = 0; i < o.entry13Count; ++i) {
            o.entries13[i].a = rd.U16();
            o.entries13[i].b = rd.U16();
            o.entries13[i].c = rd.U32();
        }
        return;
    }
    default:
        return;
    }
}

} // namespace detail_CharacterizationResults

void ParseCharacterizationResults(DataLogFileHandler& log, CharacterizationResults* results, int segment, SweepStreamReader& rd,
                                  const char* prefix)
{
    rd.U8();
    const uint16_t count = rd.U16();
    rd.U32();
    if (results != nullptr)
        *results = CharacterizationResults();
    for (unsigned i = 0; i < count; ++i) {
        const uint16_t type = rd.U16();
        const uint32_t size = rd.U32();
        // The entry's parser reads only within the entry; the cursor moves by its size.
        const uint8_t* data = rd.Take(size);
        if (results == nullptr)
            continue;
        SweepStreamReader entry(data, size);
        detail_CharacterizationResults::Entry(entry, *results, type, log, segment, prefix);
    }
}
