#pragma once
// The process-wide store of the phone's RF path records: one band-path
// collection per (key1, key2, key3), where the callers' numbers are usually
// technology, band and sub-band. Both levels are created on demand and never
// removed, so a collection's address stays valid while the store lives.

#include <cstdint>
#include <map>
#include <utility>
#include <vector>

#include "keys/rfpath/BandPathInfo.h"

class IRFConfigRepository {
public:
    // Two queries of the interface that this store does not serve; both
    // answer false.
    virtual bool Operation1(int32_t value) = 0;
    virtual bool Operation2(int32_t value) = 0;
    virtual BandPathInfo* GetBandPathInfo(int32_t key1, uint16_t key2, uint8_t key3) = 0;
    virtual std::vector<std::pair<uint16_t, uint16_t>> ListBandKeys(int32_t key1) = 0;
    virtual ~IRFConfigRepository() = default;
};

// The store over a collection type: a default-constructed Collection is an
// empty collection and Collection is copyable. The system's store is
// HierarchicalRFConfigRepository (over BandPathInfoIndexed).
template <class Collection>
class HierarchicalRFConfigRepositoryOf : public IRFConfigRepository {
public:
    bool Operation1(int32_t) override { return false; }
    bool Operation2(int32_t) override { return false; }

    BandPathInfo* GetBandPathInfo(int32_t key1, uint16_t key2, uint8_t key3) override {
        auto& bands = bands_[key1];
        const BandKey key{key2, key3};
        auto it = bands.find(key);
        if (it == bands.end()) it = bands.emplace(key, Collection(empty_)).first;
        return &it->second;
    }

    std::vector<std::pair<uint16_t, uint16_t>> ListBandKeys(int32_t key1) override {
        std::vector<std::pair<uint16_t, uint16_t>> keys;
        for (const auto& entry : bands_[key1]) keys.push_back(entry.first);
        return keys;
    }

private:
    using BandKey = std::pair<uint16_t, uint16_t>;  // ordered by key2, then key3
    const Collection empty_{};
    std::map<int32_t, std::map<BandKey, Collection>> bands_;
};

class BandPathInfoIndexed;
using HierarchicalRFConfigRepository = HierarchicalRFConfigRepositoryOf<BandPathInfoIndexed>;

// The one process-wide store, made empty on the first call. Defined with
// BandPathInfoIndexed, which it holds.
IRFConfigRepository* GetHierarchicalRFConfigRepository();
