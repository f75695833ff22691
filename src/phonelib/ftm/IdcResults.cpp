#include "phonelib/ftm/IdcResults.h"

#include <algorithm>

#include "phonelib/diag/DataLogFileHandler.h"
#include "phonelib/ftm/RfCalResults.h"
#include "phonelib/ftm/SweepStreamReader.h"

namespace detail_IdcResults {

constexpr unsigned kItemsPerGroup = 5;
constexpr unsigned kNoLimit = 255;

// n pairs of T into out (at most keep kept; the rest read and dropped).
template <typename T>
void ReadPairs(SweepStreamReader& rd, unsigned n, unsigned keep, std::vector<std::array<int32_t, 2>>& out)
{
    out.clear();
    for (unsigned i = 0; i < n; ++i) {
        T first, second;
        rd.Copy(&first, sizeof first);
        rd.Copy(&second, sizeof second);
        if (i < keep)
            out.push_back({static_cast<int32_t>(first), static_cast<int32_t>(second)});
    }
}

// Nested groups: uint8 group count; per group uint8 item count and the
// items, stored at [group x 5 + item]. Items beyond five in a group would
// land on the next group's slots: they are read and dropped.
template <typename ReadItem>
void ReadNestedGroups(SweepStreamReader& rd, IdcResult& r, ReadItem readItem)
{
    r.groupCount = rd.U8();
    for (unsigned g = 0; g < r.groupCount; ++g) {
        r.itemCount = rd.U8();
        for (unsigned i = 0; i < r.itemCount; ++i) {
            IdcItem item;
            readItem(item);
            if (i >= kItemsPerGroup)
                continue;
            const size_t at = size_t{g} * kItemsPerGroup + i;
            if (r.items.size() <= at)
                r.items.resize(at + 1);
            r.items[at] = std::move(item);
        }
    }
}

// Sub-entries {uint8, uint32, uint8 n, n int32 pairs[, uint16]}.
void ReadPairSubEntries(SweepStreamReader& rd, IdcItem& item, unsigned maxSubs, unsigned maxPairs, bool trailing16)
{
    const uint8_t subs = rd.U8();
    for (unsigned s = 0; s < subs; ++s) {
        IdcSubEntry e;
        e.a = rd.U8();
        e.b = rd.U32();
        ReadPairs<int32_t>(rd, rd.U8(), maxPairs, e.pairs);
        if (trailing16)
            e.trailing = rd.U16();
        if (s < maxSubs)
            item.subEntries.push_back(std::move(e));
    }
}

// Sub-entries {uint8, uint8 n, n int16 pairs}.
void ReadShortPairSubEntries(SweepStreamReader& rd, IdcItem& item, unsigned maxSubs, unsigned maxPairs)
{
    const uint8_t subs = rd.U8();
    for (unsigned s = 0; s < subs; ++s) {
        IdcSubEntry e;
        e.a = rd.U8();
        ReadPairs<int16_t>(rd, rd.U8(), maxPairs, e.pairs);
        if (s < maxSubs)
            item.subEntries.push_back(std::move(e));
    }
}

void ReadHead(SweepStreamReader& rd, IdcItem& item)
{
    item.a = rd.U8();
    item.b = rd.U32();
}

void ReadThirteen(SweepStreamReader& rd, IdcItem& item, unsigned n, unsigned keep)
{
    for (unsigned s = 0; s < n; ++s) {
        IdcSubEntry e;
        rd.Copy(e.fields.data(), 13);
        if (s < keep)
            item.subEntries.push_back(e);
    }
}

void ReadPointGroups(SweepStreamReader& rd, IdcResult& r)
{
    // Items land at (group + item), as the phone's consumers index them: a
    // later group's items overwrite an earlier group's.
    const uint8_t groups = rd.U8();
    r.groupCount = groups;
    for (unsigned g = 0; g < groups; ++g) {
        const uint8_t items = rd.U8();
        r.itemCount = items;
        for (unsigned i = 0; i < items; ++i) {
            std::vector<std::vector<std::vector<IdcPoint>>> item(rd.U8());
            for (auto& sub : item) {
                sub.resize(rd.U8());
                for (auto& row : sub) {
                    const uint8_t n = rd.U8();
                    for (unsigned p = 0; p < n; ++p) {
                        IdcPoint point;
                        point.v = static_cast<int16_t>(rd.U8() - 400);
                        point.value = rd.S16();
                        if (p < 8)
                            row.push_back(point);
                    }
                }
            }
            const size_t at = size_t{g} + i;
            if (r.points.size() <= at)
                r.points.resize(at + 1);
            r.points[at] = std::move(item);
        }
    }
}

void ParseEntry(SweepStreamReader& rd, IdcResult& r, uint16_t type)
{
    switch (type) {
    case 0:
        r.values = {rd.U8()};
        break;
    case 1:
        r.values = {rd.U16(), rd.U16(), rd.U16()};
        break;
    case 2:
        r.values = {rd.U16(), rd.U16(), rd.U16(), rd.U16(), rd.U32()};
        break;
    case 3:
    case 22:
        ReadNestedGroups(rd, r, [&](IdcItem& item) {
            ReadHead(rd, item);
            item.c = rd.U8();
            item.d = rd.U16();
            ReadPairSubEntries(rd, item, kNoLimit, kNoLimit, type == 22);
            item.trailing = rd.U32();
        });
        break;
    case 4:
        ReadNestedGroups(rd, r, [&](IdcItem& item) {
            ReadHead(rd, item);
            ReadPairSubEntries(rd, item, kNoLimit, kNoLimit, false);
        });
        break;
    case 5:
    case 11:
        ReadNestedGroups(rd, r, [&](IdcItem& item) {
            ReadHead(rd, item);
            ReadPairSubEntries(rd, item, 3, 8, type == 11);
            item.trailing = rd.U32();
        });
        break;
    case 6:
        ReadNestedGroups(rd, r, [&](IdcItem& item) {
            ReadHead(rd, item);
            rd.Copy(item.fields.data(), 11);
        });
        break;
    case 7:
        ReadNestedGroups(rd, r, [&](IdcItem& item) {
            ReadHead(rd, item);
            ReadThirteen(rd, item, 1, 1);
            item.trailing = rd.U32();
        });
        break;
    case 21:
        ReadNestedGroups(rd, r, [&](IdcItem& item) {
            ReadHead(rd, item);
            ReadThirteen(rd, item, rd.U8(), 3);
            item.trailing = rd.U32();
        });
        break;
    case 8:
    case 14:
        ReadNestedGroups(rd, r, [&](IdcItem& item) {
            ReadHead(rd, item);
            const uint8_t subs = rd.U8();
            for (unsigned s = 0; s < subs; ++s) {
                IdcSubEntry e;
                e.a = rd.U8();
                e.rows.resize(rd.U8());
                for (IdcRow& row : e.rows) {
                    row.a = rd.U16();
                    row.b = rd.U32();
                    const uint8_t n = rd.U8();
                    if (type == 14)
                        row.extra = rd.U16();
                    row.pairs.resize(n);
                    for (auto& p : row.pairs) {
                        p[0] = rd.U32();
                        p[1] = rd.U32();
                    }
                }
                item.subEntries.push_back(std::move(e));
            }
        });
        break;
    case 13:
        ReadNestedGroups(rd, r, [&](IdcItem& item) {
            ReadHead(rd, item);
            ReadPairs<int32_t>(rd, rd.U8(), kNoLimit, item.pairs);
        });
        break;
    case 15:
    case 16:
        ReadNestedGroups(rd, r, [&](IdcItem& item) {
            ReadHead(rd, item);
            ReadShortPairSubEntries(rd, item, kNoLimit, 22);
        });
        break;
    case 17:
        ReadNestedGroups(rd, r, [&](IdcItem& item) {
            ReadHead(rd, item);
            ReadShortPairSubEntries(rd, item, 3, 8);
        });
        break;
    case 19:
        ReadNestedGroups(rd, r, [&](IdcItem& item) {
            ReadHead(rd, item);
            ReadPairs<int16_t>(rd, rd.U8(), 3, item.pairs);
        });
        break;
    case 20:
        ReadPointGroups(rd, r);
        break;
    default:
        break;
    }
}

bool IsKnown(uint16_t type)
{
    return type <= 8 || type == 11 || (type >= 13 && type <= 17) || (type >= 19 && type <= 22);
}

IdcResult& NextRecord(RfCalResults& o, int32_t kind)
{
    if (o.idcResults.size() <= o.idcResultCount)
        o.idcResults.resize(size_t{o.idcResultCount} + 1);
    IdcResult& r = o.idcResults[o.idcResultCount];
    r = IdcResult();
    r.kind = kind;
    ++o.idcResultCount;
    return r;
}

} // namespace detail_IdcResults

void ParseIdcResults(DataLogFileHandler& log, RfCalResults& results, int segment, SweepStreamReader& rd, uint16_t itemCount)
{
    using namespace detail_IdcResults;
    for (unsigned i = 0; i < itemCount; ++i) {
        const uint16_t type = rd.U16();
        const uint16_t size = rd.U16();
        if (type == 12) {
            NextRecord(results, 12);  // an empty result, then the data as type 13
            ParseEntry(rd, NextRecord(results, 13), 13);
            continue;
        }
        if (!IsKnown(type)) {
            log.TextOut(LOG_RET, "FTM_GET_ESC_SWEEP_RESULTS() -- [Segment %3d] Data Opcode -- IDC Res: Unknown Data Type = %d, Size = %d, Ignored",
                        segment, type, size);
            rd.Skip(size);
            continue;
        }
        ParseEntry(rd, NextRecord(results, type == 21 ? 7 : type), type);
    }
}
