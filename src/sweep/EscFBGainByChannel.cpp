#include "sweep/EscFBGainByChannel.h"

#include <cmath>
#include <sstream>

#include "base/CApplicationException.h"

#include "phonelib/band/CBandHelper.h"
#include "sweep/EscResultDistribution.h"

namespace detail_EscFBGainByChannel {

constexpr size_t kResultState = 1464, kResultValue = 1471;     // uint8, uint16
constexpr size_t kAgcResultState = 1553, kAgcResultValue = 1556;  // uint8, uint16

double Uplink(int32_t rfMode, uint32_t channel)
{
    return CBandHelper::CalculateULFrequency(CBandHelper::RFModeToNVMode(rfMode), int32_t(channel), true);
}

} // namespace detail_EscFBGainByChannel

void ESC_ComputeFBGainByChannel(const sweep& s, uint32_t refChannel, int32_t rfMode, RefCalV2Map reference,
                                ESCFBGainByChannel& table, uint8_t agc)
{
    using namespace detail_EscFBGainByChannel;
    std::map<int32_t, std::map<double, double>> powerCurve, gainCurve;
    for (const auto& [key, record] : reference) {
        if (record.Gain <= 0)
            continue;  // no gain in dB; the state's other entries stand in
        const double f = Uplink(rfMode, uint32_t(key.first));
        powerCurve[key.second][f] = record.Power;
        gainCurve[key.second][f] = 20.0 * std::log10(double(record.Gain));
    }
    std::map<uint8_t, std::map<uint8_t, double>> referenceGain;
    for (const ESCSweepRecord& r : s.records) {
        if ((r.U64(EscRec::kOpcode) & 0xFFFFu) != 0x8200u)
            continue;
        const uint8_t set = r.U16(EscRec::kSegmentKind) == 4 ? 1 : 0;
        const uint8_t state = r.U8(agc != 0 ? kAgcResultState : kResultState);
        const uint16_t reading = r.U16(agc != 0 ? kAgcResultValue : kResultValue);
        const uint32_t channel = r.U32(EscRec::kChannels);
        double pref = 0.0, gref = 0.0;
        const auto exact = reference.find({int32_t(channel), int32_t(state)});
        if (reading == 0 || (exact != reference.end() && exact->second.Gain <= 0)) {
            std::ostringstream text;
            text << "ESC_ComputeFBGainByChannel: FBRx gain reading " << reading << " on Channel " << channel
                 << ", FBRx gain state " << unsigned(state) << " has no gain in dB"
                 << (reading == 0 ? "." : " against its reference gain.");
            throw CApplicationException("GENERAL_EXCEPTION", text.str(), "", -1, "");
        }
        if (exact != reference.end()) {
            pref = exact->second.Power;
            gref = 20.0 * std::log10(double(exact->second.Gain));
        } else {
            const double f = Uplink(rfMode, channel);
            pref = ESC_InterpolateMap(powerCurve[state], f);
            gref = ESC_InterpolateMap(gainCurve[state], f);
        }
        auto& byChannel = table[set][state];
        if (byChannel.count(channel) != 0)
            continue;
        const double gain = 20.0 * std::log10(double(reading)) + pref - gref;
        byChannel[channel] = gain;
        if (channel == refChannel)
            referenceGain[set][state] = gain;
    }
    for (auto& [set, byState] : table)
        for (auto& [state, byChannel] : byState) {
            const double base = referenceGain[set][state];
            for (auto& [channel, gain] : byChannel)
                gain -= base;
        }
}
