#pragma once
// Builders of phone-format FBRx gain results sections and capture of the
// debug and error streams for the FBRx gain tests.
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "base/ServiceHooks.h"
#include "rzc/FbrxGainResultsRepository.h"

namespace fbrx_test {

template <class T>
void Put(uint8_t* p, T v)
{
    std::memcpy(p, &v, sizeof(T));
}

struct GainStateSpec {
    uint8_t gainState = 0;
    int32_t expectedPathGain = -125;
    int32_t nominalTxPower = 100;
    uint16_t measuredFbrxGain = 16384;
    int16_t referenceTxPower = 0;
    uint32_t lse = 10;
    uint16_t ilpcgd = 0;
    uint16_t ilpcg = 0;
    uint8_t digitalScale = 0;
    uint8_t corrIndex = 0;
    int16_t dcI = 0;
    int16_t dcQ = 0;
};

struct ChannelSpec {
    uint32_t channel = 0;
    std::vector<GainStateSpec> states;
    int stateCount = -1;  // -1: the size of states
};

struct ModeSpec {
    uint8_t mode = 3;
    std::vector<ChannelSpec> channels;
    int channelCount = -1;
};

struct PathSpec {
    uint32_t signalPath = 0;
    uint16_t device = 0;
    uint16_t antenna = 0;
    uint16_t thermistor = 1000;
    uint8_t nvContainer = 0;
    uint8_t dcPresent = 0;
    std::vector<ModeSpec> modes;
    int modeCount = -1;
};

inline std::vector<uint8_t> Section(const std::vector<PathSpec>& paths, int pathCount = -1)
{
    using namespace FbrxGainSection;
    std::vector<uint8_t> s(kPaths + kPathSize * paths.size());
    s[kPathCount] = uint8_t(pathCount < 0 ? int(paths.size()) : pathCount);
    for (size_t i = 0; i < paths.size(); ++i) {
        uint8_t* b = s.data() + kPaths + kPathSize * i;
        const PathSpec& p = paths[i];
        Put(b + kPathSignal, p.signalPath);
        Put(b + kPathDevice, p.device);
        Put(b + kPathAntenna, p.antenna);
        Put(b + kPathTherm, p.thermistor);
        b[kPathNvContainer] = p.nvContainer;
        b[kPathModeCount] = uint8_t(p.modeCount < 0 ? int(p.modes.size()) : p.modeCount);
        b[kPathDcPresent] = p.dcPresent;
        for (size_t m = 0; m < p.modes.size() && m < kMaxModes; ++m) {
            uint8_t* mb = b + kPathModes + kModeSize * m;
            const ModeSpec& ms = p.modes[m];
            mb[kModeFbrxMode] = ms.mode;
            mb[kModeChannelCount] = uint8_t(ms.channelCount < 0 ? int(ms.channels.size()) : ms.channelCount);
            for (size_t c = 0; c < ms.channels.size() && c < kMaxChannels; ++c) {
                uint8_t* cb = mb + kModeChannels + kChannelSize * c;
                const ChannelSpec& cs = ms.channels[c];
                Put(cb + kChannelValue, cs.channel);
                cb[kChannelStateCount] = uint8_t(cs.stateCount < 0 ? int(cs.states.size()) : cs.stateCount);
                for (size_t g = 0; g < cs.states.size() && g < kMaxStates; ++g) {
                    uint8_t* e = cb + kChannelStates + kStateSize * g;
                    const GainStateSpec& gs = cs.states[g];
                    Put(e + 0, gs.lse);
                    Put(e + 4, gs.expectedPathGain);
                    Put(e + 8, gs.nominalTxPower);
                    Put(e + 12, gs.ilpcgd);
                    Put(e + 14, gs.ilpcg);
                    Put(e + 16, gs.measuredFbrxGain);
                    Put(e + 18, gs.referenceTxPower);
                    e[20] = gs.digitalScale;
                    e[21] = gs.corrIndex;
                    e[23] = gs.gainState;
                    Put(e + 24, gs.dcI);
                    Put(e + 26, gs.dcQ);
                }
            }
        }
    }
    return s;
}

// The 36-byte common-cal section of a segment.
struct CommonCalSpec {
    uint16_t targetTech = 18, targetBand = 77;
    uint8_t targetSubBand = 0;
    uint16_t device = 0;
    uint32_t signalPath = 0;
    uint16_t antenna = 0;
    uint16_t pll = 0xFFFF;
    uint32_t frequency = 0;
    uint8_t interpolate = 0;
    uint16_t sourceTech = 10, sourceBand = 41;
    uint8_t sourceSubBand = 0;
};

inline std::vector<uint8_t> CommonCal(const CommonCalSpec& c)
{
    std::vector<uint8_t> s(36);
    Put(s.data() + 11, c.targetTech);
    Put(s.data() + 13, c.targetBand);
    s[15] = c.targetSubBand;
    Put(s.data() + 16, c.device);
    Put(s.data() + 18, c.signalPath);
    Put(s.data() + 22, c.antenna);
    Put(s.data() + 24, c.pll);
    Put(s.data() + 26, c.frequency);
    s[30] = c.interpolate;
    Put(s.data() + 31, c.sourceTech);
    Put(s.data() + 33, c.sourceBand);
    s[35] = c.sourceSubBand;
    return s;
}

inline ESCLookupKey Key(uint32_t signalPath, uint16_t device, uint16_t antenna, uint16_t pll = 0xFFFF)
{
    return ESCLookupKey::ForPathKey(signalPath, device, antenna, pll, 0xFFFF);
}

// Captures the two message streams for the lifetime of the object.
class StreamCapture {
public:
    StreamCapture()
    {
        Debug().clear();
        Errors().clear();
        core_services::InstallDebugLineWriter(&OnDebug);
        core_services::InstallErrorLineWriter(&OnError);
    }
    static std::vector<std::string>& Debug()
    {
        static std::vector<std::string> lines;
        return lines;
    }
    static std::vector<std::string>& Errors()
    {
        static std::vector<std::string> lines;
        return lines;
    }
    static std::string AllDebug()
    {
        std::string all;
        for (const std::string& l : Debug())
            all += l + "\n";
        return all;
    }

private:
    static void OnDebug(const std::string& text) { Debug().push_back(text); }
    static void OnError(const std::string& text) { Errors().push_back(text); }
};

} // namespace fbrx_test
