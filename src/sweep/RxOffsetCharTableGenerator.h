#pragma once
// The process-wide Rx offset characterization table: per (RF mode, device,
// instance) the characterized Rx offsets keyed by (calibration kind, LNA
// state, channel, power mode). The table's file loaders come later; until
// then it is filled through SetRxOffsets and starts empty.
#include <cstdint>
#include <map>
#include <mutex>
#include <tuple>

// (calibration kind, LNA state, channel, power mode), compared in that order.
using RxCharOffsetKey = std::tuple<uint32_t, uint32_t, uint32_t, uint32_t>;
using RxCharOffsetMap = std::map<RxCharOffsetKey, int16_t>;

class RxOffsetCharTableGenerator {
public:
    static RxOffsetCharTableGenerator& GetInstance();

    // Replaces `out` with the offsets stored for the key; leaves it as it
    // was when the table holds nothing for the key.
    void GetRxOffsets(int32_t rfMode, uint32_t device, uint32_t instance, RxCharOffsetMap& out) const;
    // Stores the offsets of a key, replacing earlier ones.
    void SetRxOffsets(int32_t rfMode, uint32_t device, uint32_t instance, const RxCharOffsetMap& offsets);
    void Clear();

private:
    using TableKey = std::tuple<int32_t, uint32_t, uint32_t>;
    mutable std::mutex m_mutex;
    std::map<TableKey, RxCharOffsetMap> m_table;
};
