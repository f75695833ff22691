#pragma once
// Per-device and per-path settings of a sweep, looked up by a seven-field
// key in which 0xFFFF stands for "any".
#include <array>
#include <cstdint>
#include <iterator>
#include <utility>
#include <vector>

struct ESCLookupKey {
    // Fields 0 and 1 hold the 32-bit signal path (low word first), then RFM
    // device, antenna path, PLL id and two further values.
    std::array<uint16_t, 7> fields{0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF};

    static ESCLookupKey Wildcard() { return ESCLookupKey{}; }
    // A key for a path: the given values, every other field 0xFFFF.
    static ESCLookupKey ForPath(int32_t signalPath, uint16_t rfmDevice, uint16_t antennaPath)
    {
        ESCLookupKey k;
        k.fields[0] = uint16_t(uint32_t(signalPath) & 0xFFFF);
        k.fields[1] = uint16_t(uint32_t(signalPath) >> 16);
        k.fields[2] = rfmDevice;
        k.fields[3] = antennaPath;
        return k;
    }
    // The full key of an RF path: signal path, RFM device, antenna path, PLL
    // id and the value after it.
    static ESCLookupKey ForPathKey(int32_t signalPath, uint16_t rfmDevice, uint16_t antennaPath, uint16_t pllId,
                                   uint16_t extra)
    {
        ESCLookupKey k = ForPath(signalPath, rfmDevice, antennaPath);
        k.fields[4] = pllId;
        k.fields[5] = extra;
        return k;
    }
    int32_t SignalPath() const { return int32_t(Pair()); }
    uint32_t Pair() const { return uint32_t(fields[0]) | (uint32_t(fields[1]) << 16); }
    // Whether this stored key answers the query: the leading pair equal (or
    // the query's pair 0xFFFF, 0) and every other field equal or 0xFFFF in
    // the query.
    bool Matches(const ESCLookupKey& query) const
    {
        if (Pair() != query.Pair() && !(query.fields[0] == 0xFFFF && query.fields[1] == 0))
            return false;
        for (size_t i = 2; i < fields.size(); ++i)
            if (query.fields[i] != 0xFFFF && query.fields[i] != fields[i])
                return false;
        return true;
    }
    bool operator==(const ESCLookupKey& o) const { return fields == o.fields; }
};

// A multimap in insertion order with a cached current entry.
template <typename Value>
class ESCLookupMap {
public:
    using Entry = std::pair<ESCLookupKey, Value>;

    void Insert(const ESCLookupKey& key, Value value)
    {
        m_entries.emplace_back(key, std::move(value));
        m_current = -1;
    }
    bool Empty() const { return m_entries.empty(); }
    size_t Size() const { return m_entries.size(); }
    const std::vector<Entry>& Entries() const { return m_entries; }

    // The value stored under exactly this key, or null.
    Value* FindExact(const ESCLookupKey& key)
    {
        for (Entry& e : m_entries)
            if (e.first == key)
                return &e.second;
        return nullptr;
    }
    // Replaces the value under exactly this key, or adds it.
    void Set(const ESCLookupKey& key, Value value)
    {
        if (Value* v = FindExact(key))
            *v = std::move(value);
        else
            Insert(key, std::move(value));
    }

    // The first entry the query matches becomes the current entry.
    bool FindMatching(const ESCLookupKey& query)
    {
        for (size_t i = 0; i < m_entries.size(); ++i) {
            if (m_entries[i].first.Matches(query)) {
                m_current = long(i);
                return true;
            }
        }
        return false;
    }
    bool HasCurrent() const { return m_current >= 0 && size_t(m_current) < m_entries.size(); }
    Value* Current() { return HasCurrent() ? &m_entries[size_t(m_current)].second : nullptr; }
    const Value* Current() const { return HasCurrent() ? &m_entries[size_t(m_current)].second : nullptr; }

    // The value under the query key itself, else of the first entry the
    // query matches, else the value under the all-wildcard key (inserted
    // default-made when absent). Never fails.
    Value& GetMatchingValue(const ESCLookupKey& query)
    {
        for (Entry& e : m_entries)
            if (e.first == query)
                return e.second;
        for (Entry& e : m_entries)
            if (e.first.Matches(query))
                return e.second;
        const ESCLookupKey wild = ESCLookupKey::Wildcard();
        for (Entry& e : m_entries)
            if (e.first == wild)
                return e.second;
        m_entries.emplace_back(wild, Value{});
        return m_entries.back().second;
    }

private:
    std::vector<Entry> m_entries;
    long m_current = -1;
};
