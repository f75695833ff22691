#pragma once
// The FBRx gain table of an FBRx gain sweep: per channel, per FBRx gain
// state, per FBRx mode the measured gain in dB, with the logs made from it:
// gain versus frequency relative to a reference channel, the gain ratio
// between two modes, the frequency-compensation range per gain state, the
// number of channels that describe the gain over frequency within a
// threshold, and the gain of every mode relative to the 10 MHz mode.
#include <cstddef>
#include <cstdint>
#include <map>
#include <utility>
#include <vector>

class CDataSetCollectionList;

class FBRxModePowerMapper {
public:
    // The mode at that position (ascending); raises when out of range.
    uint16_t GetFBRxMode(size_t index) const;
    size_t Count() const { return m_gains.size(); }
    bool Has(uint16_t mode) const { return m_gains.count(mode) != 0; }
    // The mode's gain; 0.0 for a mode not stored.
    double Gain(uint16_t mode) const;
    void SetGain(uint16_t mode, double gain) { m_gains[mode] = gain; }
    const std::map<uint16_t, double>& Gains() const { return m_gains; }

private:
    std::map<uint16_t, double> m_gains;
};

class GainStateFBRxModeMapper {
public:
    // The gain state at that position (ascending); raises when out of range.
    uint16_t GetGainState(size_t index) const;
    size_t Count() const { return m_states.size(); }
    // The gain state's modes; raises when the gain state is not stored.
    const FBRxModePowerMapper& operator[](uint16_t gainState) const;
    FBRxModePowerMapper& GetOrAdd(uint16_t gainState) { return m_states[gainState]; }
    const std::map<uint16_t, FBRxModePowerMapper>& States() const { return m_states; }

private:
    std::map<uint16_t, FBRxModePowerMapper> m_states;
};

class CChannelGainStateMapper {
public:
    // Stores a gain, adding the channel (in ascending order) and the levels
    // it needs; replaces an earlier gain of the same key.
    void SetOffset(uint32_t channel, uint16_t gainState, uint16_t mode, double gain);
    // The band value that turns channels into uplink frequencies.
    void SetBand(int32_t band) { m_band = band; }
    void SetOptimalChannelLogging(uint8_t enabled) { m_optimalChannelLogging = enabled; }
    void SetOptimalChannelThreshold(double db) { m_optimalChannelThreshold = db; }

    uint16_t GetChannelCount() const { return static_cast<uint16_t>(m_channels.size()); }
    // Raise CApplicationException for a bad index, an empty list or a
    // channel not stored.
    uint32_t GetChannel(size_t index) const;
    uint32_t GetReferenceChannel() const;
    const GainStateFBRxModeMapper& operator[](uint32_t channel) const;

    // Each hands its named collection to the sink; every data set carries
    // the caller's identifiers (both, or only the first where noted). An
    // empty table writes nothing.
    void LogFBRxGainVsFreq(int32_t firstId, int32_t secondId, CDataSetCollectionList& sink);
    void LogFBRxPowerToGainOffsetsDelta(int32_t firstId, int32_t secondId, CDataSetCollectionList& sink) const;
    // First identifier only.
    void LogFBRxGainRatioBetweenModes(int32_t firstId, CDataSetCollectionList& sink) const;
    // Consumes the per-gain-state lists of frequency-compensation values.
    void LogFBRxFcompRange(int32_t firstId, int32_t secondId, std::map<uint16_t, std::vector<double>>& lists,
                           CDataSetCollectionList& sink) const;
    void LogFBRxOptimalChannels(int32_t firstId, int32_t secondId, CDataSetCollectionList& sink);
    // First identifier only; empties the working lists.
    void LogFBRxOptimalChannelCount(uint16_t gainState, uint16_t mode, int32_t firstId, CDataSetCollectionList& sink);

private:
    double GainAt(uint32_t channel, uint16_t gainState, uint16_t mode) const;
    // Selects the end channels of the window [s, e] and splits it while an
    // inner channel lies the threshold or more off the line between them.
    void SearchWindow(size_t s, size_t e, uint16_t gainState, uint16_t mode);
    void SelectPosition(size_t position, uint16_t gainState, uint16_t mode);

    std::vector<uint32_t> m_channels;
    std::map<uint32_t, GainStateFBRxModeMapper> m_table;
    int32_t m_band = 0;
    uint8_t m_optimalChannelLogging = 0;
    double m_optimalChannelThreshold = 0.0;
    std::vector<std::pair<uint32_t, double>> m_fitPoints;
    std::vector<uint32_t> m_selectedChannels;
};
