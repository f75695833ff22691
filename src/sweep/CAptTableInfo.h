#pragma once
// The process-wide cache of APT characterization data that the
// self-calibration agents load and the APT, full-bias, automatic APT and FBRx
// gain builders read: the power amplifier's identifiers and the
// characterization points by (first value, channel, PA state). The first value
// is the Tx purpose (version-3 table) or the bandwidth in MHz (version 3.1).
#include <cstdint>
#include <map>
#include <string>
#include <tuple>
#include <vector>

struct RZCFBRxGainParams;

struct AptCharPoint {
    float targetPowerDbm = 0.0f;
    uint32_t bias = 0;  // low 16 bits used
    uint32_t icq = 0;   // low 16 bits used
};

class CAptTableInfo {
public:
    using Key = std::tuple<int32_t, int32_t, int32_t>;  // first value, channel, PA state
    using Map = std::map<Key, std::vector<AptCharPoint>>;

    // The single instance, made empty on first use.
    static CAptTableInfo& GetInstance();
    virtual ~CAptTableInfo() = default;

    uint8_t loaded = 0;  // 1 once an agent filled the table for the current run
    uint16_t manufactureId = 0;
    uint16_t productId = 0;
    uint16_t revisionId = 0;
    uint8_t lookupSucceeded = 0;
    Map entries;

    // Empties the table and the identifiers; `loaded` becomes 0.
    void Clear();
    void Reset() { Clear(); }
    void Add(int32_t first, int32_t channel, int32_t paState, std::vector<AptCharPoint> points)
    {
        entries[Key{first, channel, paState}] = std::move(points);
    }

    // The entry with exactly this key, or end().
    Map::const_iterator FindEntry(int32_t first, int32_t channel, int32_t paState) const;
    // The channels of all entries of this first value and PA state, ascending.
    std::vector<int32_t> ChannelsFor(int32_t first, int32_t paState) const;
    // The entry of the channel when stored, else of the nearest lower stored
    // channel; end() when every stored channel is above it.
    Map::const_iterator FindNearestLowerChannelEntry(int32_t first, int32_t channel, int32_t paState) const;
    // The entry of the channel nearest to c among the entries of this
    // bandwidth and PA state (the lower one on equal distance), or end().
    Map::const_iterator FindNearestChannelEntry(int32_t bandwidth, int32_t channel, int32_t paState) const;

    // True when the set's RGI list is not empty and its PA-state,
    // bias and ICQ lists have as many entries.
    static bool IsParamSetComplete(const RZCFBRxGainParams& set);
    // Completes an incomplete set: an empty bias or ICQ list is filled, per
    // PA state of the set that the table holds, from the first point of the
    // first stored entry of that PA state. Without valid table data the
    // text "Bias/ICQ in the cal param is empty and no APT char data was
    // found for this band in the APT Bias xml" goes to the error list.
    // Fills an empty bias or ICQ list per PA state from the highest-power
    // point of the first entry of that PA state; without loaded data, or for
    // a PA state the table lacks, an error text goes to the list instead.
    void CompleteParamSetFromAptTable(RZCFBRxGainParams& set, std::vector<std::string>& errors) const;
    // Appends the value of each PA state in order; stops at the first PA
    // state without one with "Unable to find a Bias value for PA state <p>
    // in the APT Bias xml".
    static void LookupPerPaStateValues(const std::vector<uint16_t>& paStates,
                                       const std::map<uint16_t, uint16_t>& byState, std::vector<uint16_t>& target,
                                       std::vector<std::string>& errors);
};

// The process-wide helper of the self-calibration agents: it holds the APT
// table information the agents load and completes FBRx Tx settings from it.
class CESCAgentSeqCalHelper {
public:
    static CESCAgentSeqCalHelper& GetInstance();

    CAptTableInfo* AptTable() const { return m_apt; }
    void SetAptTable(CAptTableInfo* apt) { m_apt = apt; }

    bool HasCompleteTxSettings(const RZCFBRxGainParams& settings) const
    {
        return CAptTableInfo::IsParamSetComplete(settings);
    }
    void FillIcqAndBias(RZCFBRxGainParams& settings, std::vector<std::string>& errors) const
    {
        m_apt->CompleteParamSetFromAptTable(settings, errors);
    }
    static void LookupPerPaStateValues(const std::vector<uint16_t>& paStates,
                                       const std::map<uint16_t, uint16_t>& byState, std::vector<uint16_t>& target,
                                       std::vector<std::string>& errors)
    {
        CAptTableInfo::LookupPerPaStateValues(paStates, byState, target, errors);
    }

private:
    CAptTableInfo* m_apt = &CAptTableInfo::GetInstance();
};
