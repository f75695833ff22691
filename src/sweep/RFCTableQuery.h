#pragma once
// The queries of the RF path view over one copied table: conditions through
// the column index (union per condition, intersection across conditions)
// and the single-column lookup.
#include <algorithm>
#include <iterator>
#include <string>
#include <vector>

#include "sweep/CRZCRFCRepository.h"

// The records whose column value is one of the condition's values, for each
// condition, intersected; false (output untouched) when a condition names a
// column the record type lacks.
template <class T>
inline bool RFCTableQuery(const RFCRecordTable<T>& table, const std::vector<RFCQueryCondition>& conditions,
                std::vector<int32_t>& out)
{
    const RfPathRecordColumns& columns = T::Columns();
    for (const RFCQueryCondition& c : conditions)
        if (columns.Find(c.column) < 0)
            return false;
    out.clear();
    std::vector<int32_t> set, merged;
    bool first = true;
    for (const RFCQueryCondition& c : conditions) {
        set.clear();
        auto column = table.index.find(c.column);
        if (column != table.index.end())
            for (int32_t v : c.values) {
                auto hit = column->second.find(v);
                if (hit == column->second.end())
                    continue;
                merged.clear();
                std::set_union(set.begin(), set.end(), hit->second.begin(), hit->second.end(),
                               std::back_inserter(merged));
                set.swap(merged);
            }
        if (first) {
            out = set;
            first = false;
        } else {
            merged.clear();
            std::set_intersection(out.begin(), out.end(), set.begin(), set.end(), std::back_inserter(merged));
            out.swap(merged);
        }
    }
    return true;
}

// The records of the table whose column has the value (ascending).
template <class T>
inline std::vector<int32_t> RFCTableLookup(const RFCRecordTable<T>& table, const std::string& column, int32_t value)
{
    if (T::Columns().Find(column) < 0)
        return {};
    auto c = table.index.find(column);
    if (c == table.index.end())
        return {};
    auto v = c->second.find(value);
    return v == c->second.end() ? std::vector<int32_t>{} : v->second;
}

// The conditions on columns the record type has, in their order.
template <class T>
inline std::vector<RFCQueryCondition> RFCOwnConditions(const std::vector<RFCQueryCondition>& conditions)
{
    std::vector<RFCQueryCondition> own;
    for (const RFCQueryCondition& c : conditions)
        if (T::Columns().Find(c.column) >= 0)
            own.push_back(c);
    return own;
}

