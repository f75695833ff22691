// Rx offset characterization data and the handler: the Rx offsets a sweep
// measured logged as characterization data, and a sweep measured at one
// reference channel completed over all channels from the characterized
// offsets and the phone's own deviation at the reference channel.
#include <algorithm>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "phonelib/band/CBandHelper.h"
#include "sweep/ESCRecordSetters.h"
#include "sweep/RxOffsetCharTableGenerator.h"
#include "sweep/handler/CESCMeasHandler.h"
#include "sweep/handler/HandlerShared.h"

namespace detail_CESCMeasHandlerRxChar {

constexpr size_t kInstanceByte = 2;
constexpr uint64_t kRxResultsFlag = 0x4000;

std::vector<unsigned> RxDevicesOf(uint8_t mask)
{
    std::vector<unsigned> devices;
    for (unsigned d = 0; d < 8; ++d)
        if ((mask >> d) & 1u)
            devices.push_back(d);
    return devices;
}

bool CarriesRxResults(const ESCSweepRecord& r) { return (r.Get<uint64_t>(EscRec::kOpcode) & kRxResultsFlag) != 0; }

} // namespace detail_CESCMeasHandlerRxChar

void CESCMeasHandler::Log_Rx_Offset_Char_Data(sweep& entry, ESCSweepInfo& info)
{
    using namespace detail_CESCMeasHandlerRxChar;
    RxOffsetCharData table;
    const auto tableKey = [&](unsigned d) {
        return RxOffsetCharData::key_type(info.groups.Common.RfMode, d, info.Instance);
    };
    for (const ESCSweepRecord& r : entry.records) {
        if (!CarriesRxResults(r))
            continue;
        uint16_t lna = 0;
        BitMaskToIndex(r.U16(EscRec::kRxAction), lna);
        for (unsigned d : RxDevicesOf(r.U8(EscRec::kRxFlag))) {
            const uint8_t kind = ESC_GetRxMeasKind(r, d);
            const unsigned bit = kind == 1 ? 1u : kind == 2 ? 3u : 0u;
            // The first record of a key keeps its value.
            table[tableKey(d)].emplace(RxCharOffsetKey(kind, lna, r.U32(EscRec::kChannels), r.U8(EscRec::kRxPowerMode)),
                                       r.Get<int16_t>(EscRec::RxOffset(d, bit)));
        }
    }
    RxOffsetCharTableGenerator& generator = RxOffsetCharTableGenerator::GetInstance();
    if (!generator.WriteRxOffsetCharDataXml(table, info.RxOffsetCharOutputPath))
        WriteError("Error: Rx Offset Char Data not written to specified location");
}

void CESCMeasHandler::Apply_Rx_Char_Data(sweep& entry, ESCSweepInfo& info, ESCRxParamBlock& block,
                                         int32_t refChannel, int32_t rfMode, uint16_t band, uint8_t instance)
{
    using namespace detail_CESCMeasHandlerRxChar;
    info.RxChar.RefChannel = refChannel;
    const std::vector<unsigned> devices = RxDevicesOf(info.groups.Devices.RxDeviceMask);
    std::map<unsigned, RxCharOffsetMap> characterized;
    const RxOffsetCharTableGenerator& generator = RxOffsetCharTableGenerator::GetInstance();
    for (unsigned d : devices) {
        characterized[d].clear();
        generator.GetRxOffsets(rfMode, d, instance, characterized[d]);
    }
    const uint16_t type = entry.sweepNumber;

    // No channels given: every characterized channel of the lowest device,
    // one per downlink frequency, in ascending frequency.
    if (block.Channels.empty() && !devices.empty() && !characterized[devices.front()].empty()) {
        const int nvMode = CBandHelper::RFModeToNVMode(rfMode);
        std::map<double, uint32_t> byFrequency;
        for (const auto& [key, offset] : characterized[devices.front()]) {
            if ((std::get<0>(key) == 4) != (type == 14))
                continue;
            const uint32_t channel = std::get<2>(key);
            byFrequency.emplace(CBandHelper::CalculateDLFrequency(nvMode, int(channel), true), channel);
        }
        for (const auto& [frequency, channel] : byFrequency)
            block.Channels.push_back(int32_t(channel));
    }

    const uint32_t reference = uint32_t(refChannel) + (type == 114 ? 10u : 0u);
    const auto keyOf = [&](const ESCSweepRecord& r, unsigned d, uint32_t channel) {
        uint16_t lna = 0;
        BitMaskToIndex(r.U16(EscRec::kRxAction), lna);
        return RxCharOffsetKey(ESC_GetRxMeasKind(r, d), lna, channel, r.U8(EscRec::kRxPowerMode));
    };

    // The phone's deviation from the characterized offsets at the reference
    // channel; a record is a template when its last device gave one.
    std::map<unsigned, std::map<RxCharOffsetKey, int32_t>> deltas;
    std::vector<ESCSweepRecord> templates;
    for (const ESCSweepRecord& r : entry.records) {
        if (r.U32(EscRec::kChannels) != reference || r.U16(EscRec::kBand) != band || !CarriesRxResults(r))
            continue;
        bool keep = false;
        for (unsigned d : RxDevicesOf(r.U8(EscRec::kRxFlag))) {
            const RxCharOffsetKey key = keyOf(r, d, reference);
            const uint16_t action = r.U16(EscRec::RxMeasEntry(d) + EscRec::RxMeas::kAction);
            const RxCharOffsetMap& offsets = characterized[d];
            const auto found = offsets.find(key);
            if (action == 2 || action == 8 || found == offsets.end()) {
                keep = false;
                continue;
            }
            deltas[d][key] = int32_t(r.Get<int16_t>(EscRec::RxOffset(d, 0))) - int32_t(found->second);
            keep = true;
        }
        if (keep)
            templates.push_back(r);
    }

    auto& records = entry.records;
    const auto inBlock = [&](const ESCSweepRecord& r) {
        return r.U16(EscRec::kBand) == band && r.U8(kInstanceByte) == instance;
    };
    for (size_t c = 0; c < block.Channels.size(); ++c) {
        if (type == 114 && c + 1 < block.Channels.size())
            block.Channels[c] += 10;
        const auto channel = uint32_t(block.Channels[c]);
        for (ESCSweepRecord& t : templates) {
            t.Set<uint32_t>(EscRec::kChannels, channel);
            for (unsigned d : RxDevicesOf(t.U8(EscRec::kRxFlag))) {
                const RxCharOffsetMap& offsets = characterized[d];
                const auto offset = offsets.find(keyOf(t, d, channel));
                const auto& deviceDeltas = deltas[d];
                const auto delta = deviceDeltas.find(keyOf(t, d, reference));
                const int32_t value = (delta != deviceDeltas.end() ? delta->second : 0) +
                                      (offset != offsets.end() ? int32_t(offset->second) : 0);
                t.Set<int16_t>(EscRec::RxOffset(d, 0), int16_t(value));
            }
        }
        const auto first = std::find_if(records.begin(), records.end(), inBlock);
        const auto end = first == records.end() ? records.end() : std::find_if_not(first, records.end(), inBlock);
        records.insert(end, templates.begin(), templates.end());
    }
}
