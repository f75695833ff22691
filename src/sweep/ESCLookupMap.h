#pragma once
// A band, a sub band and an ordered map from ESCLookupKey to a per-path
// record, with a cached current entry found by wildcard search and the last
// query key. Copies re-establish the cached entry on their own map.
#include <cstdint>
#include <cstddef>
#include <map>
#include <utility>

#include "sweep/ESCLookupKey.h"

template <typename T>
class ESCLookupMap {
public:
    using Map = std::map<ESCLookupKey, T>;

    int32_t band = 0;
    uint8_t subBand = 0;
    Map entries;

    ESCLookupMap() { lastQuery_.field.fill(0xFFFF); }
    ESCLookupMap(const ESCLookupMap& o) : band(o.band), subBand(o.subBand), entries(o.entries), lastQuery_(o.lastQuery_)
    {
        Recache();
    }
    ESCLookupMap& operator=(const ESCLookupMap& o)
    {
        if (this != &o) {
            band = o.band;
            subBand = o.subBand;
            entries = o.entries;
            lastQuery_ = o.lastQuery_;
            Recache();
        }
        return *this;
    }

    // Find-or-insert by exact key (a new key gets a default record).
    T& operator[](const ESCLookupKey& key) { return entries[key]; }
    bool Contains(const ESCLookupKey& key) const { return entries.find(key) != entries.end(); }
    bool Empty() const { return entries.empty(); }
    size_t Size() const { return entries.size(); }
    const Map& Entries() const { return entries; }
    Map& Entries() { return entries; }

    // Stores the value under exactly this key, replacing what was there.
    void Insert(const ESCLookupKey& key, T value) { Set(key, std::move(value)); }
    void Set(const ESCLookupKey& key, T value)
    {
        entries.insert_or_assign(key, std::move(value));
        Recache();
    }
    // The value stored under exactly this key, or null.
    T* FindExact(const ESCLookupKey& key)
    {
        const auto it = entries.find(key);
        return it == entries.end() ? nullptr : &it->second;
    }
    const T* FindExact(const ESCLookupKey& key) const
    {
        const auto it = entries.find(key);
        return it == entries.end() ? nullptr : &it->second;
    }
    // The value under the query key itself, else of the first entry (in key
    // order) whose stored key matches the query, else of the all-wildcard
    // key (added default-made when absent). Never fails; the current entry
    // is left alone.
    T& GetMatchingValue(const ESCLookupKey& query)
    {
        if (T* exact = FindExact(query))
            return *exact;
        for (auto& e : entries)
            if (query.Matches(e.first))
                return e.second;
        return entries[ESCLookupKey::Wildcard()];
    }

    // The entry of the query key itself (lower bound), else the first entry
    // in key order whose stored key matches the query (a stored 0xFFFF field
    // matching any value); it becomes the current entry and the query the
    // last query key. False when none matches (both left unchanged); an
    // empty map leaves no current entry.
    bool FindMatching(const ESCLookupKey& query)
    {
        if (entries.empty()) {
            current_ = entries.end();
            return false;
        }
        auto found = entries.lower_bound(query);
        if (found == entries.end() || query < found->first) {
            found = entries.end();
            for (auto it = entries.begin(); it != entries.end(); ++it)
                if (query.Matches(it->first)) {
                    found = it;
                    break;
                }
        }
        if (found == entries.end())
            return false;
        current_ = found;
        lastQuery_ = query;
        return true;
    }
    bool HasCurrent() const { return current_ != entries.end(); }
    // The current entry (null when none was found yet).
    T* Current() { return current_ == entries.end() || entries.empty() ? nullptr : &current_->second; }
    const ESCLookupKey& LastQuery() const { return lastQuery_; }

private:
    // The copy's current entry is looked up again in its own map.
    void Recache()
    {
        current_ = entries.end();
        FindMatching(lastQuery_);
    }

    typename Map::iterator current_ = entries.end();
    ESCLookupKey lastQuery_;
};
