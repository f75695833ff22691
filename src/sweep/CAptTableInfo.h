#pragma once
// The process-wide APT characterization table information the sweep agent
// fills before the builders run: the PA's board identifiers and the
// characterization points by (first value, channel, PA state); the first
// value is the Tx purpose (version-3 table) or the bandwidth in MHz
// (version 3.1).
#include <cstdint>
#include <map>
#include <tuple>
#include <vector>

struct AptCharPoint {
    float targetPowerDbm = 0.0f;
    uint32_t bias = 0;  // low 16 bits used
    uint32_t icq = 0;   // low 16 bits used
};

class CAptTableInfo {
public:
    using Key = std::tuple<int32_t, int32_t, int32_t>;  // first value, channel, PA state
    using Map = std::map<Key, std::vector<AptCharPoint>>;

    static CAptTableInfo& GetInstance();

    uint8_t loaded = 0;
    uint16_t mfgId = 0;
    uint16_t productId = 0;
    uint16_t revisionId = 0;
    uint8_t lookupSucceeded = 0;
    Map entries;

    // The entry with exactly this key, or end().
    Map::const_iterator FindEntry(int32_t first, int32_t channel, int32_t paState) const;
    // The entry of the channel nearest to c among the entries of this
    // bandwidth and PA state (the lower one on equal distance), or end().
    Map::const_iterator FindNearestChannelEntry(int32_t bandwidth, int32_t channel, int32_t paState) const;
    void Clear();
};
