#include "sweep/EscRecordLookups.h"

#include <algorithm>
#include <cmath>
#include <array>
#include <map>
#include <sstream>
#include <utility>

#include "base/CApplicationException.h"
#include "sweep/ESCRecordSetters.h"

namespace detail_EscRecordLookups {

unsigned MasterDevice(const ESCSweepRecord& r)
{
    return r.U8(EscRec::kMasterDevice) & 7u;
}

uint8_t PaStateOf(const ESCSweepRecord& r, unsigned d)
{
    return r.U8(EscRec::TxOverrideEntry(d) + EscRec::TxOv::kPaState);
}

// The phone's per-RGI power list of an XPT result block as the result fetch
// lays it out: content mask (bit 0: the list is present), entry count, then
// entries of an RGI byte and, at entry byte 5, the power in hundredths of dB.
bool FindInResultList(const ESCSweepRecord& r, size_t block, uint32_t rgi, double& power)
{
    namespace X = EscRec::XptSweep;
    if ((r.U16(block + X::kMask) & 1u) == 0)
        return false;
    const unsigned count = std::min<unsigned>(r.U8(block + X::kMlineCount), 64);
    for (unsigned i = 0; i < count; ++i) {
        const size_t at = block + X::kMline + X::kMlineEntry * i;
        if (r.U8(at) == uint8_t(rgi)) {
            power = r.Get<int16_t>(at + 5) / 100.0;
            return true;
        }
    }
    return false;
}

} // namespace detail_EscRecordLookups

void ESC_MergePinCapAndPinProcSegments(std::vector<ESCSweepRecord>& records)
{
    using namespace detail_EscRecordLookups;
    constexpr size_t kBlock = EscRec::kTxOverrideEntry;
    std::map<std::pair<uint8_t, int32_t>, std::array<uint8_t, kBlock>> captures;
    for (const ESCSweepRecord& r : records) {
        if (r.U16(EscRec::kSegmentKind) != 8)
            continue;
        const unsigned d = MasterDevice(r);
        std::array<uint8_t, kBlock> block{};
        std::copy_n(r.bytes.begin() + std::ptrdiff_t(EscRec::TxOverrideEntry(d)), kBlock, block.begin());
        captures[{PaStateOf(r, d), r.Get<int32_t>(EscRec::kChannels)}] = block;
    }
    for (size_t pos = 0; pos < records.size(); ++pos) {
        ESCSweepRecord& r = records[pos];
        if (r.U16(EscRec::kSegmentKind) != 9)
            continue;
        const unsigned d = MasterDevice(r);
        const uint8_t pa = PaStateOf(r, d);
        const int32_t channel = r.Get<int32_t>(EscRec::kChannels);
        const auto found = captures.find({pa, channel});
        if (found == captures.end()) {
            std::ostringstream text;
            text << "Incorrect Combination of PA State:" << unsigned(pa) << ", Channel:" << channel
                 << " in PinCal Proc segment for segment number " << pos
                 << ". Make sure this combination exists in Pin Capture Sweep.";
            throw CApplicationException("GENERAL_EXCEPTION", text.str());
        }
        std::copy(found->second.begin(), found->second.end(),
                  r.bytes.begin() + std::ptrdiff_t(EscRec::TxOverrideEntry(d)));
    }
}

void ESC_FindMeasuredTxPower(const sweep& s, uint8_t device, uint8_t paState, uint32_t rgi, uint8_t listType,
                             uint8_t fromPhone, double& power, uint8_t& found)
{
    using namespace detail_EscRecordLookups;
    const unsigned d = device & 7u;
    if (fromPhone == 0) {
        for (const ESCSweepRecord& r : s.records) {
            if (r.U8(EscField::kExpectsTEMeasurement) != 0 && PaStateOf(r, d) == paState &&
                r.U8(EscRec::TxOverrideEntry(d) + EscRec::TxOv::kRgi) == uint8_t(rgi)) {
                power = ESC_GetMeasuredTxPowerDb10(r) / 10.0;
                found = 1;
                return;
            }
        }
        return;
    }
    const size_t block = listType == 1 ? EscRec::kXptSweepEpt : EscRec::kXptSweepEt;
    if (listType != 1 && listType != 2)
        return;
    for (const ESCSweepRecord& r : s.records) {
        double value = 0.0;
        if (FindInResultList(r, block, rgi, value)) {
            power = value;
            found = 1;
        }
    }
}


void ESC_IntCalRefSweepIndex(const std::map<uint16_t, uint16_t>& lastOfType, uint16_t type, bool applyDpd,
                             uint16_t& index, bool& found)
{
    auto indexOf = [&](uint16_t t) {
        const auto it = lastOfType.find(t);
        return it == lastOfType.end() ? uint16_t(0) : it->second;
    };
    found = true;
    switch (type) {
    case 101:
    case 106: return;
    case 102:
    case 103: index = indexOf(101); return;
    case 104: index = indexOf(102); return;
    case 108: index = indexOf(applyDpd ? 107 : 106); return;
    case 109: index = indexOf(applyDpd ? 107 : 108); return;
    default: found = false; return;
    }
}

ESCFBRxReading ESC_GetFBRxReading(const ESCSweepRecord& record, unsigned device, bool powerMode)
{
    ESCFBRxReading out;
    if (powerMode) {
        out.GainState = record.U8(1553);
        out.UBias = record.U8(1558);
        out.RxScale = record.U16(1559);
        out.Reading = int16_t(record.U16(1556));
    } else {
        const size_t entry = EscRec::TxMeasEntry(device & 7u);
        out.GainState = record.U8(entry + 7);
        out.UBias = record.U8(entry + 8);
        out.RxScale = record.U16(entry + 9);
        out.Reading = int16_t(record.U16(EscRec::kFbrxMeasuredGain));
    }
    return out;
}

bool ESC_FBRxRawPower(const ESCFBRxReading& reading, const RefCalV2Record& reference, double& power)
{
    const double g = double(reference.Gain) * double(reading.RxScale);
    if (g == 0.0)
        return false;
    const double r = double(reading.Reading) * std::ldexp(1.0, int(reference.UBias) - int(reading.UBias)) *
                     double(reference.RxScale) / g;
    if (!(r > 0.0) || !std::isfinite(r))
        return false;
    power = 20.0 * std::log10(r) + reference.Power;
    return true;
}

void ESC_IntCalFrequencyDeltas(const std::vector<ESCSweepRecord>& records, int32_t channel, unsigned device,
                               const RefCalV2Map& reference, ESCIntCalFreqDeltas& out, bool powerMode)
{
    using Key = std::tuple<int32_t, int32_t, int32_t, int32_t, int32_t>;  // k, state, channel, PA, RGI
    std::map<Key, double> raw;
    const unsigned d = device & 7u;
    for (const ESCSweepRecord& r : records) {
        if (r.U8(EscRec::kResultsValid) != 1 || (r.U64(EscRec::kOpcode) & 0xFFFFu) != 0x8200u)
            continue;
        const ESCFBRxReading reading = ESC_GetFBRxReading(r, d, powerMode);
        const int32_t c = r.Get<int32_t>(EscRec::kChannels);
        const auto ref = reference.find({c, int32_t(reading.GainState)});
        double w = 0.0;
        if (ref == reference.end() || !ESC_FBRxRawPower(reading, ref->second, w))
            continue;
        const int32_t k = r.U16(EscRec::kSegmentKind) == 4 ? 1 : 0;
        raw.insert({Key{k, reading.GainState, c, r.U8(EscRec::TxOverrideEntry(d) + EscRec::TxOv::kPaState),
                        r.U8(EscRec::TxOverrideEntry(d) + EscRec::TxOv::kRgi)},
                    w});
    }
    for (const auto& [key, w] : raw) {
        const auto& [k, s, c, pa, rgi] = key;
        const auto base = raw.find(Key{k, s, channel, pa, rgi});
        if (base != raw.end())
            out.insert({{k, s, c}, w - base->second});
    }
}
