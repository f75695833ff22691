#pragma once
// Connected Tx linearizer builder: for every PA state one build activity
// whose APT block (kind 4 or 5) lists, per RGI, the PA state, bias, ICQ,
// RGI, Tx override duration and expected power or PA gain, one execute
// activity, and the FBRx gain activity of the PA state's last RGI. The
// parsed parameter lists are shared by every instance and refilled by
// each parameter load.
#include <cstdint>
#include <string>
#include <vector>

#include "sweep/CSequenceBuilder.h"

class CSequenceBuilderTxLinConnected : public CSequenceBuilder {
public:
    // The parsed Tx_Linearizer lists shared by all instances.
    struct SharedLists {
        std::vector<uint16_t> paStates;
        std::vector<std::vector<uint16_t>> rgiLists;
        std::vector<uint16_t> biases, icqs;
        std::vector<uint32_t> upperBoundChannels;
        std::vector<double> startPowers, deltaPowers, paGains, aptPaGainDeltas;
    };
    static SharedLists& Shared();

    // The marker that stands for "no expected power" after the first RGI
    // with option 3.
    static constexpr int16_t kNoExpectedPower = 4095;

    void SetSegmentKind(int32_t kind) { m_buildKind = kind; }
    void AppendSquenceActivities(SweepContext& context, ESCSweepParams& params, sweep& sw, ESCSweepInfo& info,
                                 std::vector<std::string>& errors) override;
    // Throws CApplicationException on a channel-list length mismatch or a
    // missing expected-power list.
    void ValidateAndLoadParams(const SweepContext& context, const ESCSweepParams& params,
                               std::vector<std::string>& errors);
    bool LoadBiasFromCharData(const SweepContext& context);
    void PreparePaStateLists(size_t index, std::vector<std::string>& errors);
    void InsertTxLinSegment(SweepContext& context, const ESCSweepParams& params, sweep& sw, ESCSweepInfo& info,
                            std::vector<std::string>& errors, uint8_t firstStep);
    void AppendFBRxGainActivities(SweepContext& context, const ESCSweepParams& params, sweep& sw,
                                  std::vector<std::string>& errors);

    int32_t m_buildKind = 255;
    int32_t m_upperBoundChannel = -1;
    uint16_t m_buildDuration = 0;
    uint16_t m_execDuration = 0;
    uint16_t m_overrideDuration = 0;
    uint8_t m_powerOption = 0;
    uint8_t m_aptPaGainDeltaFlag = 0;
    // Per RGI of the PA state being built.
    std::vector<uint8_t> m_rgiPaStates;
    std::vector<uint16_t> m_rgiRgis, m_rgiBiases, m_rgiIcqs, m_rgiDurations;
    std::vector<int16_t> m_rgiPowers, m_rgiPaGains;
    std::vector<int16_t> m_rgiAptPaGainDeltas;  // not cleared between PA states
};
