#include "phonelib/caldata/CalRecordBytes.h"
#include "phonelib/caldata/EscTxProtoCalNv.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "phonelib/caldata/EscRecordView.h"
#include "phonelib/caldata/EscTxHdetNv.h"
#include "phonelib/caldata/EscTxNvRecords.h"
#include "phonelib/caldata/EscTxVariantArea.h"
#include "phonelib/caldata/TRUX_CalDataManager.h"
#include "phonelib/ftm/TRUX_CalDataManager_Exception.h"

namespace detail_EscTxProtoCalNv {

using cal_record_bytes::Read;
using cal_record_bytes::Write;

namespace L = esc_tx_nv::lin;

[[noreturn]] void Fail(const std::string& text)
{
    throw new TRUX_CalDataManager_Exception("%s", text.c_str());
}

// An empty linearizer table with its header.
std::vector<uint8_t> EmptyTable(uint8_t pa, uint8_t waveform, int32_t channel, int32_t upper, uint8_t linFlag)
{
    std::vector<uint8_t> t(esc_tx_nv::kLinearizerSize, 0);
    Write<uint16_t>(t, 0, esc_tx_nv::kLinearizerId);
    t[L::kPaState] = pa;
    t[L::kWaveform] = waveform;
    Write<int32_t>(t, L::kChannel, channel);
    Write<int32_t>(t, L::kUpperChannel, upper);
    for (size_t row = 0; row < L::kRows; ++row) {
        Write<int16_t>(t, L::kRgi + 2 * row, -1);
        Write<int16_t>(t, L::kPower + 2 * row, 0x7FFF);
        Write<int32_t>(t, L::kBias + 4 * row, -1);
        Write<int16_t>(t, L::kFourth + 2 * row, -1);
        Write<int16_t>(t, L::kDpdIndex + 2 * row, -1);
        Write<int16_t>(t, L::kLast + 2 * row, -1);
    }
    t[L::kLinFlag] = linFlag;
    return t;
}

void Row(std::vector<uint8_t>& t, size_t row, uint8_t rgi, int16_t power, int32_t bias, int16_t fourth, int16_t dpd,
         int16_t last)
{
    Write<uint16_t>(t, L::kRgi + 2 * row, rgi);
    Write<int16_t>(t, L::kPower + 2 * row, power);
    Write<int32_t>(t, L::kBias + 4 * row, bias);
    Write<int16_t>(t, L::kFourth + 2 * row, fourth);
    Write<int16_t>(t, L::kFifth + 2 * row, 0);
    Write<int16_t>(t, L::kDpdIndex + 2 * row, dpd);
    Write<int16_t>(t, L::kLast + 2 * row, last);
}

uint8_t Int8(long long v)
{
    return static_cast<uint8_t>(static_cast<int8_t>(v));
}

} // namespace detail_EscTxProtoCalNv

void TRUX_CalDataManager::Generate_ESC_and_ProtoCal_Tx_NV(
    uint16_t nvModeId, uint16_t chain, uint16_t count, int32_t referenceChannel, int32_t defaultUpperChannel,
    const uint8_t* hdetParams, uint8_t* hdetResult, uint8_t* limVsFreqResult, const ESCSweepRecord* records,
    uint16_t protoCount, uint16_t freqCompCount, uint16_t rgiDeltaCount, uint16_t etPaState, const uint8_t* proto,
    const uint8_t* freqComp, const uint8_t* rgiDelta, uint8_t* result, bool cache)
{
    namespace d = detail_EscTxProtoCalNv;
    namespace e = esc_tx_nv;
    namespace L = esc_tx_nv::lin;
    if (result == nullptr)
        throw new TRUX_CalDataManager_Exception("ESC Tx NV: no result record.");
    if ((count != 0 && records == nullptr) || (protoCount != 0 && proto == nullptr) ||
        (freqCompCount != 0 && freqComp == nullptr) || (rgiDeltaCount != 0 && rgiDelta == nullptr))
        throw new TRUX_CalDataManager_Exception("ESC Tx NV: a table or the sweep records are missing.");
    const uint8_t* bytes = records == nullptr ? nullptr : records->bytes.data();
    std::memset(result, 0, 4);
    ClearTxLinColumns();

    // Record pass: uplink channels and PA states of the frequency-compensation
    // records; HDET measurements.
    std::vector<int32_t> uplink;
    std::vector<uint8_t> paStates;
    uint32_t firstFreqComp = count;
    for (uint32_t i = 0; i < count; ++i) {
        const e::RecordView r = e::RecordAt(bytes, i);
        if (!r.HasResults() || r.TxConfig() != 4)
            continue;
        if (firstFreqComp == count)
            firstFreqComp = i;
        for (unsigned c = 0; c < std::min<unsigned>(r.ChannelCount(), EscRec::kMaxChannels); ++c)
            if (std::find(uplink.begin(), uplink.end(), r.ChannelAt(c)) == uplink.end())
                uplink.push_back(r.ChannelAt(c));
        if (std::find(paStates.begin(), paStates.end(), r.PaState()) == paStates.end())
            paStates.push_back(r.PaState());
    }
    e::HdetInput hin;
    hin.member = 2;
    hin.nvMode = nvModeId;
    hin.chain = chain;
    hin.records = bytes;
    hin.count = count;
    hin.params = hdetParams;
    hin.hdetResult = hdetResult;
    hin.limResult = limVsFreqResult;
    hin.referenceChannel = referenceChannel;
    hin.cache = cache;
    e::EscTxHdetNv hdet(*this, hin);
    hdet.Collect();
    if (uplink.size() > 16)
        d::Fail("Number of Uplink Channels is larger than expected.");
    if (paStates.size() > 4)
        d::Fail("Number of PA States is larger than expected.");

    // Record table: per uplink channel one record per PA state.
    std::vector<std::vector<const e::RecordView*>> table(uplink.size());
    std::vector<e::RecordView> views;
    views.reserve(count);
    for (uint32_t i = 0; i < count; ++i)
        views.push_back(e::RecordAt(bytes, i));
    uint32_t start = firstFreqComp;
    for (size_t c = 0; c < uplink.size(); ++c) {
        table[c].assign(paStates.size(), nullptr);
        for (size_t k = 0; k < paStates.size(); ++k)
            for (uint32_t j = start; j < count; ++j) {
                const e::RecordView& r = views[j];
                if (r.HasResults() && r.TxConfig() == 4 && r.Channel() == uplink[c] && r.PaState() == paStates[k]) {
                    table[c][k] = &r;
                    break;
                }
            }
        start += static_cast<uint32_t>(paStates.size());
    }

    e::VariantArea area(result);
    std::vector<uint8_t> list(e::kChanListSize, 0);
    d::Write<uint16_t>(list, 0, e::kChanListId);
    for (size_t i = 0; i < 16; ++i)
        d::Write<int32_t>(list, 2 + 4 * i, i < uplink.size() ? uplink[i] : -1);
    area.Put(list);

    // Frequency compensation from the records.
    const auto refAt = std::find(uplink.begin(), uplink.end(), referenceChannel);
    const size_t ref = refAt == uplink.end() ? 0 : static_cast<size_t>(refAt - uplink.begin());
    auto truncatedPower = [&](size_t c, size_t k) {
        const e::RecordView* r = table[c][k];
        return r == nullptr ? 0LL : static_cast<long long>(std::trunc(r->Power()));
    };
    for (size_t k = 0; k < paStates.size(); ++k) {
        std::vector<uint8_t> v(e::kFreqCompSize, 0);
        d::Write<uint16_t>(v, 0, e::kFreqCompId);
        v[2] = paStates[k];
        v[3] = 1;
        for (size_t c = 0; c < uplink.size(); ++c)
            v[6 + c] = d::Int8(truncatedPower(c, k) - truncatedPower(ref, k));
        area.Put(v);
    }

    // Linearizer tables from the records (Tx configurations 0 to 5).
    for (uint32_t i = 0; i < count;) {
        const e::RecordView& r = views[i];
        if (!r.HasResults() || r.TxConfig() > 5 || r.PaState() == 0xFF) {
            ++i;
            continue;
        }
        auto keyOf = [&](const e::RecordView& q) {
            const int32_t upper = q.SweepType() == 1 && q.UpperChannel() != 0 ? q.UpperChannel() : defaultUpperChannel;
            return std::make_tuple(q.Channel(), upper, q.TxConfig(), q.PaState());
        };
        const auto key = keyOf(r);
        const uint16_t config = r.TxConfig();
        std::vector<uint8_t> t = d::EmptyTable(r.PaState(), static_cast<uint8_t>(config), r.Channel(),
                                               std::get<1>(key), (config == 3 || config == 4) ? 0 : 1);
        d::Write<int16_t>(t, L::kCountValue, 1);
        size_t rows = 0;
        uint32_t j = i;
        for (; j < count && keyOf(views[j]) == key; ++j) {
            const e::RecordView& q = views[j];
            if (!q.HasResults() || rows >= L::kRows)
                continue;
            d::Row(t, rows++, q.Rgi(), static_cast<int16_t>(std::trunc(q.Power())), q.Bias(), q.Fourth(), -1, 0);
        }
        area.Put(t);
        i = j;
    }

    // RGI-delta tables: one per run of equal channel.
    if (rgiDeltaCount != 0) {
        uint8_t firstPa = rgiDelta[8];
        for (uint16_t i = 0; i < rgiDeltaCount;) {
            const uint8_t* first = rgiDelta + static_cast<size_t>(i) * e::kRgiDeltaEntrySize;
            const int32_t channel = d::Read<int32_t>(first, 0);
            std::vector<uint8_t> t = d::EmptyTable(first[8], 3, channel, d::Read<int32_t>(first, 4), 0);
            size_t rows = 0;
            uint16_t j = i;
            for (; j < rgiDeltaCount; ++j) {
                const uint8_t* entry = rgiDelta + static_cast<size_t>(j) * e::kRgiDeltaEntrySize;
                if (d::Read<int32_t>(entry, 0) != channel)
                    break;
                if (rows < L::kRows)
                    d::Row(t, rows++, entry[10], d::Read<int16_t>(entry, 23), d::Read<int32_t>(entry, 11),
                           d::Read<int16_t>(entry, 21), -1, -1);
            }
            area.Put(t);
            if (etPaState != 0xFFFF && etPaState != firstPa) {
                t[L::kPaState] = static_cast<uint8_t>(etPaState);
                area.Put(t);
            }
            i = j;
        }
    }

    // Prototype-calibration records: EPT and ET linearizers with their DPDs.
    std::vector<std::vector<uint8_t>> eptDpds, etDpds;
    if (protoCount != 0) {
        const uint8_t radioType = count != 0 ? e::RecordAt(bytes, 0).RadioConfigType() : 0;
        auto protoAt = [&](uint16_t i) { return proto + static_cast<size_t>(i) * e::kProtoRecordSize; };
        if (protoAt(0)[8] == 0)
            d::Fail("The first protocal record has to be a measured item.");
        auto sameDpd = [](const uint8_t* a, const uint8_t* b) {
            return std::memcmp(a + 1103, b + 1103, 4) == 0 && std::memcmp(a + 1107, b + 1107, 64) == 0;
        };
        std::vector<int16_t> dpdIndex(protoCount, -1);
        std::vector<uint8_t> t;
        bool open = false;
        size_t rows = 0;
        int measuredInTable = 0;
        uint16_t dpdCount = 0;
        int16_t tableFirstDpd = -1;
        uint8_t tablePa = 0;
        int32_t tableChannel = 0;
        auto closeTable = [&] {
            if (!open)
                return;
            d::Write<int16_t>(t, L::kCountValue, static_cast<int16_t>(measuredInTable));
            d::Write<uint16_t>(t, L::kDpdCount, dpdCount);
            area.Put(t);
        };
        int16_t nextEpt = 0, nextEt = 0;
        for (uint16_t i = 0; i < protoCount; ++i) {
            const uint8_t* p = protoAt(i);
            const bool measured = p[8] != 0;
            const int32_t kind = d::Read<int32_t>(p, 9);
            const uint8_t pa = static_cast<uint8_t>(d::Read<uint16_t>(p, 24) & 0xFF);
            const int32_t channel = d::Read<int32_t>(p, 0);
            if (measured || kind == 2) {
                if (!open || pa != tablePa || channel != tableChannel) {
                    closeTable();
                    t = d::EmptyTable(pa, radioType == 3 ? 1 : 0, channel, d::Read<int32_t>(p, 4), 1);
                    open = true;
                    rows = 0;
                    measuredInTable = 0;
                    dpdCount = 1;
                    tableFirstDpd = -1;
                    tablePa = pa;
                    tableChannel = channel;
                } else {
                    ++dpdCount;
                }
                const uint16_t amamCount = d::Read<uint16_t>(p, 1103);
                const uint16_t ampmCount = d::Read<uint16_t>(p, 1105);
                if (amamCount != ampmCount)
                    d::Fail("Number of AMAM and AMPM entries must be equal.");
                if (amamCount > 16)
                    d::Fail("Prototype record " + std::to_string(i) + " holds " + std::to_string(amamCount) +
                            " AMAM entries; a DPD table holds 16.");
                const bool et = kind == 2;
                std::vector<uint8_t> v(et ? e::kEtDpdSize : e::kEptDpdSize, 0);
                const int16_t index = et ? nextEt++ : nextEpt++;
                d::Write<uint16_t>(v, 0, et ? e::kEtDpdId : e::kEptDpdId);
                d::Write<uint16_t>(v, 2, static_cast<uint16_t>(index));
                for (size_t k = 0; k < amamCount; ++k) {
                    d::Write<int32_t>(v, 4 + 4 * k, d::Read<uint16_t>(p, 1107 + 2 * k));
                    d::Write<int32_t>(v, 68 + 4 * k, d::Read<int16_t>(p, 1139 + 2 * k));
                    if (et)
                        d::Write<int32_t>(v, 132 + 4 * k, d::Read<uint16_t>(p, 1450 + 16 * k));
                }
                (et ? etDpds : eptDpds).push_back(std::move(v));
                t[L::kDpdType] = et ? 3 : 2;
                dpdIndex[i] = index;
                if (tableFirstDpd < 0)
                    tableFirstDpd = index;
                if (measured)
                    ++measuredInTable;
            }
            if (!open)
                continue;
            int16_t m = -1;
            for (uint16_t k = 0; k < i; ++k)
                if (dpdIndex[k] >= 0 && sameDpd(protoAt(k), p)) {
                    m = dpdIndex[k];
                    break;
                }
            int16_t index = 0, last = 0;
            if (measured) {
                index = dpdIndex[i];
                last = static_cast<int16_t>(dpdIndex[i] - tableFirstDpd);
            } else {
                if (m < 0)
                    d::Fail("Prototype record " + std::to_string(i) +
                            " is calculated and no earlier record has the same DPD tables.");
                index = kind == 2 ? dpdIndex[i] : m;
                last = static_cast<int16_t>(m - tableFirstDpd);
            }
            if (rows < L::kRows)
                d::Row(t, rows++, p[13], d::Read<int16_t>(p, 28), d::Read<int32_t>(p, 14), d::Read<int16_t>(p, 26),
                       index, last);
        }
        closeTable();
    }
    for (const auto& v : eptDpds)
        area.Put(v);
    for (const auto& v : etDpds)
        area.Put(v);

    // Frequency-compensation rows from the table.
    if (freqCompCount != 0) {
        auto entryAt = [&](uint16_t i) { return freqComp + static_cast<size_t>(i) * e::kFreqCompEntrySize; };
        std::vector<int32_t> channels;
        std::map<int32_t, std::vector<const uint8_t*>> byChannel;
        for (uint16_t i = 0; i < freqCompCount; ++i) {
            const int32_t c = d::Read<int32_t>(entryAt(i), 0);
            if (byChannel.find(c) == byChannel.end())
                channels.push_back(c);
            byChannel[c].push_back(entryAt(i));
        }
        if (channels.size() > 16)
            d::Fail("Number of Uplink Channels is larger than expected.");
        const auto refChannel = std::find(channels.begin(), channels.end(), referenceChannel);
        const int32_t refKey = refChannel == channels.end() ? channels.front() : *refChannel;
        const std::vector<const uint8_t*>& rowsOf = byChannel[channels.front()];
        auto valueAt = [&](int32_t channel, size_t r) {
            const auto& list = byChannel[channel];
            return r < list.size() ? static_cast<long long>(d::Read<int32_t>(list[r], 10)) : 0LL;
        };
        uint16_t previousKey = 0;
        uint16_t ordinal = 0;
        for (size_t r = 0; r < rowsOf.size(); ++r) {
            const uint16_t key = d::Read<uint16_t>(rowsOf[r], 8);
            ordinal = r > 0 && key == previousKey ? static_cast<uint16_t>(ordinal + 1) : 0;
            previousKey = key;
            std::vector<uint8_t> v(e::kFreqCompSize, 0);
            d::Write<uint16_t>(v, 0, e::kFreqCompId);
            v[2] = static_cast<uint8_t>(key & 0xFF);
            v[3] = 1;
            d::Write<uint16_t>(v, 4, ordinal);
            for (size_t c = 0; c < channels.size(); ++c)
                v[6 + c] = d::Int8(valueAt(channels[c], r) - valueAt(refKey, r));
            area.Put(v);
        }
    }

    hdet.Generate(uplink);
    const size_t length = area.Close();
    SetElementBlob(result, static_cast<int32_t>(length), nvModeId, e::kMultiLinMeasurementType, chain, false, cache,
                   result + e::kMultiLinBlock);
}
