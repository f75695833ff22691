#pragma once
// The parsed description of a whole ESC calibration run (the "ESC_Params"
// item of a data set): a name, the parameter block with the per-sweep
// parameter records, the sweeps built from them with one sweep information
// record each, and the small key records the sweep agents use. Everything
// copies member-wise.
#include <array>
#include <cstdint>
#include <limits>
#include <string>
#include <tuple>
#include <vector>

#include "sweep/ESCParamBlock.h"
#include "sweep/Sweep.h"

class CESCParams {
public:
    // Empty name, the parameter block's defaults, no sweeps, flags 0.
    CESCParams();
    CESCParams(const CESCParams&) = default;
    CESCParams& operator=(const CESCParams&) = default;
    CESCParams(CESCParams&&) = default;
    CESCParams& operator=(CESCParams&&) = default;
    virtual ~CESCParams();

    // The parameter block's defaults (mask 0x0FFF, keep-open flag 0, ...)
    // and an empty sweep-parameter list.
    void InitSweepSettings();

    // Keep-open flag of the parameter block: 1 means no sweep is flagged to
    // the phone as the last one.
    uint8_t KeepOpen() const { return paramBlock.lastBytes[4]; }
    void SetKeepOpen(uint8_t value) { paramBlock.lastBytes[4] = value; }

    std::string name;
    ESCParamBlock paramBlock;
    std::vector<sweep> sweeps;           // entry i: the i-th sweep to execute
    std::vector<ESCSweepInfo> sweepInfos;  // entry i describes sweep i
    uint8_t multiDut = 0;                // the connected agent then builds V1 record lists
    std::array<uint8_t, 2> testFlags{};  // set by the tests, not read by the agents
    // What the self-calibration preparation reads and writes: the
    // technology, the first path entry's compression flags, and whether a
    // sweep is split into one sweep per antenna pairing.
    int32_t technology = 0;
    uint8_t compressRequest = 0;
    uint8_t compressResponse = 0;
    uint8_t splitSweepPerAntenna = 0;
    // What the ESC measurement handler reads: the run's RF mode (255 =
    // none) and Tx device (also the device of the records' per-device
    // fields), the short default trigger wait of staggered sweeps (50
    // instead of 500) and the switch that skips the multi-band sweeps'
    // characterized Rx records. The last-sweep mark is KeepOpen().
    uint8_t rfMode = 255;
    uint8_t txDevice = 0;
    uint8_t rffeSelector = 0;  // command version of the PA's RF front-end identity query
    uint8_t shortTriggerWait = 0;
    uint8_t skipBandRxCharApply = 0;
    // Downlink offset of LTE and TD-SCDMA serial Rx measurements: 50 kHz
    // when set, 500 kHz when not.
    uint8_t smallRxDownlinkOffset = 0;
};

// A bandwidth kind with a sub index, ordered by kind then sub index.
class CBWInfo {
public:
    CBWInfo() = default;
    CBWInfo(int32_t kind, uint16_t subIndex) : kind(kind), subIndex(subIndex) {}
    virtual ~CBWInfo() = default;
    CBWInfo(const CBWInfo&) = default;
    CBWInfo& operator=(const CBWInfo&) = default;
    bool operator<(const CBWInfo& o) const { return std::tie(kind, subIndex) < std::tie(o.kind, o.subIndex); }
    bool operator==(const CBWInfo& o) const { return kind == o.kind && subIndex == o.subIndex; }

    int32_t kind = 0;
    uint16_t subIndex = 0;
};

// Three signed keys (used as PA revision, PA id, manufacturer id); an unset
// key is the largest 32-bit value.
class CProduct {
public:
    static constexpr int32_t kUnset = std::numeric_limits<int32_t>::max();
    CProduct() = default;
    CProduct(int32_t first, int32_t second, int32_t third) : key1(first), key2(second), key3(third) {}
    virtual ~CProduct() = default;
    CProduct(const CProduct&) = default;
    CProduct& operator=(const CProduct&) = default;
    bool operator<(const CProduct& o) const { return std::tie(key1, key2, key3) < std::tie(o.key1, o.key2, o.key3); }
    bool operator==(const CProduct& o) const { return key1 == o.key1 && key2 == o.key2 && key3 == o.key3; }

    int32_t key1 = kUnset;
    int32_t key2 = kUnset;
    int32_t key3 = kUnset;
};

// How an agent's sweeps are measured: 0 by default, 1 when every segment of
// a sweep stays in one record list that the tester measures in list mode.
class CESCSweepFashion {
public:
    CESCSweepFashion() = default;
    explicit CESCSweepFashion(int32_t value) : value(value) {}
    virtual ~CESCSweepFashion() = default;
    CESCSweepFashion(const CESCSweepFashion&) = default;
    CESCSweepFashion& operator=(const CESCSweepFashion&) = default;

    int32_t value = 0;
};
