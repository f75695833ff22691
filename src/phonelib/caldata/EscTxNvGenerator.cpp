#include "phonelib/caldata/EscTxNvGenerator.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <map>
#include <set>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "phonelib/band/CBandHelper.h"
#include "phonelib/caldata/EscRecordView.h"
#include "phonelib/caldata/EscTxHdetNv.h"
#include "phonelib/caldata/EscTxXptFbrxNv.h"
#include "phonelib/caldata/EscTxNvRecords.h"
#include "phonelib/caldata/EscTxVariantArea.h"
#include "phonelib/caldata/TRUX_CalDataManager.h"
#include "phonelib/ftm/ESCSweepRecord.h"
#include "phonelib/diag/DataLogFileHandler.h"
#include "phonelib/ftm/TRUX_CalDataManager_Exception.h"

namespace detail_EscTxNvGenerator {

using Rec = esc_tx_nv::RecordView;

bool IsSwp3(uint16_t sweep) { return sweep == 7 || sweep == 108; }
bool IsSwp1(uint16_t sweep) { return sweep == 2 || sweep == 106; }
bool IsFreqCompConfig(uint16_t config) { return config == 4 || config == 6; }

[[noreturn]] void Fail(const std::string& text)
{
    throw new TRUX_CalDataManager_Exception("%s", text.c_str());
}

using esc_tx_nv::VariantArea;

template <typename T>
void Put(std::vector<uint8_t>& b, size_t offset, T value)
{
    std::memcpy(b.data() + offset, &value, sizeof(T));
}

template <typename T>
void PushUnique(std::vector<T>& list, T value)
{
    if (std::find(list.begin(), list.end(), value) == list.end())
        list.push_back(value);
}

using XptKey = std::pair<uint8_t, uint16_t>;  // (XPT mode, row key)

struct GroupEntry {
    uint8_t paState;
    uint8_t rgi;
};

struct FreqKey {
    uint8_t paState;
    uint8_t rgi;
    int32_t bias;
    int16_t fourth;
    uint16_t rowKey;
    bool operator<(const FreqKey& o) const
    {
        return std::tie(paState, rgi, bias, fourth, rowKey) < std::tie(o.paState, o.rgi, o.bias, o.fourth, o.rowKey);
    }
};

struct FreqData {
    std::vector<double> powers;
    int mark = 1;
};

class Builder {
public:
    Builder(const esc_tx_nv::MultiLinInput& in, uint8_t* area) : m_in(in), m_area(area), m_variants(area) {}

    size_t Run()
    {
        BuildTables();
        return Finish();
    }

    void BuildTables()
    {
        std::memset(m_area, 0, 4);
        PassOne();
        if (m_uplink.size() > 16)
            Fail("Number of Uplink Channels is larger than expected.");
        if (m_paStates.size() > 4)
            Fail("Number of PA States is larger than expected.");
        WriteChannelList();
        PassTwo();
        for (const auto& v : m_eptDpds)
            m_variants.Put(v);
        for (const auto& v : m_etDpds)
            m_variants.Put(v);
        CheckReferenceChannel();
        FrequencyCompensation();
    }

    size_t Finish()
    {
        DeltaGain();
        const uint16_t count = m_variants.Count();
        std::memcpy(m_area + 2, &count, 2);
        return 4 + m_variants.Used();
    }

    const std::vector<int32_t>& Uplink() const { return m_uplink; }
    uint16_t Count() const { return m_variants.Count(); }

private:
    Rec At(uint32_t i) const { return Rec(m_in.records + static_cast<size_t>(i) * esc_tx_nv::kRecordStride); }

    // Channel list, PA states, XPT bookkeeping and frequency-compensation
    // groups.
    void PassOne()
    {
        bool listMode = false;
        std::set<int32_t> seenInGroup;
        bool groupOpen = false;
        int32_t groupFirstChannel = 0;
        int32_t previousChannel = 0;
        for (uint32_t i = 0; i < m_in.count; ++i) {
            const Rec r = At(i);
            if (r.Swp1ListFlag() != 0)
                listMode = true;
            if (r.PaState() < 4)
                PushUnique(m_paStates, r.PaState());
            if (!r.HasResults())
                continue;
            const uint16_t sweep = r.SweepType();
            const uint16_t seg = r.SegmentKind();
            const uint16_t config = r.TxConfig();
            if (IsFreqCompConfig(config))
                for (unsigned c = 0; c < std::min<unsigned>(r.ChannelCount(), EscRec::kMaxChannels); ++c)
                    PushUnique(m_uplink, r.ChannelAt(c));
            if (IsSwp3(sweep) && seg == 4) {
                const uint8_t mode = r.XptMode();
                if (mode == 1 || mode == 2) {
                    m_xptPaState[mode] = r.PaState();
                    if (r.HasMeasuredDpd())
                        ++m_measuredDpdCount[mode];
                }
                m_xptFiled[{mode, r.RowKey()}] = {r.PaState(), r.Rgi()};
            }
            if (IsSwp3(sweep) && seg == 12)
                m_v4Values[r.PaState()][r.Rgi()] = r.V4Value();
            if (IsSwp1(sweep) && seg == 2) {
                if (listMode)
                    PushUnique(m_swp1List, r.PaState());
                else
                    m_swp1Single = r.PaState();
            }
            if (IsFreqCompConfig(config)) {
                const int32_t channel = r.Channel();
                // A group ends when the run comes back to the first channel
                // after visiting every channel.
                const bool allSeen = !m_uplink.empty() && seenInGroup.size() >= m_uplink.size();
                const bool back = groupOpen && channel == m_uplink.front() && previousChannel != channel;
                previousChannel = channel;
                if (!groupOpen || (back && allSeen)) {
                    m_groups.emplace_back();
                    seenInGroup.clear();
                    groupOpen = true;
                    groupFirstChannel = channel;
                }
                seenInGroup.insert(channel);
                if (channel == groupFirstChannel)
                    AddGroupEntry(r, config);
            }
        }
        m_swp1ListMode = listMode;
    }

    void AddGroupEntry(const Rec& r, uint16_t config)
    {
        if (r.EntryKind() == 2) {
            const XptKey key{r.XptMode(), r.RowKey()};
            auto filed = m_xptFiled.find(key);
            const GroupEntry entry = filed != m_xptFiled.end() ? GroupEntry{filed->second.paState, filed->second.rgi}
                                                               : GroupEntry{r.PaState(), r.Rgi()};
            m_groups.back().push_back(entry);
            if (m_kind2Index.find(key) == m_kind2Index.end())
                m_kind2Index[key] = m_kind2Count[entry.paState]++;
            return;
        }
        m_groups.back().push_back({r.PaState(), r.Rgi()});
        if (config == 4) {
            auto& rgis = m_rgiList[r.PaState()];
            if (std::find(rgis.begin(), rgis.end(), r.Rgi()) == rgis.end()) {
                rgis.push_back(r.Rgi());
                m_ordinaryIndex[r.PaState()][r.Rgi()] = m_ordinaryCount[r.PaState()]++;
            }
        }
    }

    void WriteChannelList()
    {
        if (m_uplink.empty())
            return;
        std::vector<uint8_t> v(esc_tx_nv::kChanListSize, 0);
        Put<uint16_t>(v, 0, esc_tx_nv::kChanListId);
        for (size_t i = 0; i < 16; ++i)
            Put<int32_t>(v, 2 + 4 * i, i < m_uplink.size() ? m_uplink[i] : -1);
        m_variants.Put(v);
    }

    static bool PassTwoTakes(const Rec& r)
    {
        if (!r.HasResults())
            return false;
        const uint16_t config = r.TxConfig();
        if (!(config <= 3 || config == 6 || config == 204 || config == 205))
            return false;
        const uint16_t sweep = r.SweepType();
        if (IsSwp1(sweep) && r.SegmentKind() == 1)
            return false;
        switch (sweep) {
        case 4: case 6: case 8: case 12: case 13: case 107: case 109:
            return false;
        default:
            return true;
        }
    }

    // A record of sweep type 1 at or after position from with this PA state
    // and channel.
    bool HasAptPartner(uint32_t from, uint8_t paState, int32_t channel) const
    {
        for (uint32_t j = from; j < m_in.count; ++j) {
            const Rec r = At(j);
            if (r.SweepType() == 1 && r.PaState() == paState && r.Channel() == channel)
                return true;
        }
        return false;
    }

    void WriteTherm(const Rec& r)
    {
        std::vector<uint8_t> v(esc_tx_nv::kThermSize, 0);
        Put<uint16_t>(v, 0, esc_tx_nv::kThermId);
        Put<int16_t>(v, 2, r.Therm());
        m_variants.Put(v);
    }

    struct TableKey {
        int32_t channel;
        int32_t upper;
        uint8_t waveform;
        bool operator==(const TableKey&) const = default;
    };

    TableKey KeyOf(const Rec& r) const
    {
        const uint16_t config = r.TxConfig();
        const uint8_t waveform = config == 204 ? 4 : config == 205 ? 5 : static_cast<uint8_t>(config);
        const int32_t upper = r.SweepType() == 1 && r.UpperChannel() != 0 ? r.UpperChannel() : m_in.defaultUpperChannel;
        return {r.Channel(), upper, waveform};
    }

    void PassTwo()
    {
        namespace L = esc_tx_nv::lin;
        bool haveUpper = false;
        int32_t lastUpper = 0;
        uint32_t i = 0;
        while (i < m_in.count) {
            const Rec r = At(i);
            if (!PassTwoTakes(r)) {
                ++i;
                continue;
            }
            const uint16_t sweep = r.SweepType();
            const uint16_t seg = r.SegmentKind();
            if (sweep == 0 && seg == 5 && !HasAptPartner(i, r.PaState(), r.Channel())) {
                WriteTherm(r);
                ++i;
                continue;
            }
            if ((IsSwp3(sweep) || sweep == 1 || sweep == 102) && seg == 5) {
                WriteTherm(r);
                ++i;
                continue;
            }
            if (r.PaState() == 0xFF) {
                ++i;
                continue;
            }
            const uint8_t pa = r.PaState();
            TableKey key = KeyOf(r);
            if (!haveUpper || key.upper != lastUpper) {
                ++m_upperChanges;
                haveUpper = true;
                lastUpper = key.upper;
            }
            const bool v4 = m_v4Values.count(pa) != 0 && !m_v4Values[pa].empty();
            std::vector<uint8_t> t(v4 ? esc_tx_nv::kLinearizerV4Size : esc_tx_nv::kLinearizerSize, 0);
            for (size_t row = 0; row < L::kRows; ++row) {
                Put<int16_t>(t, L::kRgi + 2 * row, -1);
                Put<int16_t>(t, L::kPower + 2 * row, 0x7FFF);
                Put<int32_t>(t, L::kBias + 4 * row, -1);
                Put<int16_t>(t, L::kFourth + 2 * row, -1);
                Put<int16_t>(t, L::kDpdIndex + 2 * row, -1);
                Put<int16_t>(t, L::kLast + 2 * row, -1);
                if (v4) {
                    Put<int32_t>(t, L::kV4First + 4 * row, -1);
                    Put<int32_t>(t, L::kV4Second + 4 * row, -1);
                }
            }
            const bool swp1Table = IsSwp1(sweep) && seg == 2;
            if (swp1Table)
                key.waveform = 3;
            uint8_t dpdType = 0;
            uint8_t xptMode = 0;
            if (IsSwp3(sweep) && seg == 4 && (r.XptMode() == 1 || r.XptMode() == 2)) {
                xptMode = r.XptMode();
                dpdType = xptMode == 1 ? 2 : 3;
            }
            int16_t countValue = static_cast<int16_t>(r.EntryKind() == 2 ? m_kind2Count[pa] : m_ordinaryCount[pa]);
            if (swp1Table || r.TxConfig() == 204 || r.TxConfig() == 205)
                countValue = 1;

            size_t rows = 0;
            uint32_t j = i;
            for (; j < m_in.count; ++j) {
                const Rec q = At(j);
                if (j != i) {
                    TableKey qk = KeyOf(q);
                    if (swp1Table)
                        qk.waveform = 3;
                    if (!(qk == key) || q.PaState() != pa)
                        break;
                }
                if (!q.HasResults() || rows >= L::kRows)
                    continue;
                FillRow(t, rows, q, pa, dpdType, xptMode, swp1Table, v4);
                ++rows;
            }
            Put<uint16_t>(t, 0, v4 ? esc_tx_nv::kLinearizerV4Id : esc_tx_nv::kLinearizerId);
            t[L::kPaState] = pa;
            t[L::kWaveform] = key.waveform;
            Put<int32_t>(t, L::kChannel, key.channel);
            Put<int32_t>(t, L::kUpperChannel, key.upper);
            t[L::kDpdType] = dpdType;
            Put<uint16_t>(t, L::kDpdCount, dpdType == 0 ? uint16_t{0} : m_measuredDpdCount[xptMode]);
            t[L::kLinFlag] = (key.waveform == 3 || key.waveform == 4 || key.waveform == 6) ? 0 : 1;
            Put<int16_t>(t, L::kCountValue, countValue);
            WriteTables(t, key.waveform, pa, sweep, i, r.Channel());
            i = j;
        }
    }

    void FillRow(std::vector<uint8_t>& t, size_t row, const Rec& q, uint8_t pa, uint8_t dpdType, uint8_t xptMode,
                 bool swp1Table, bool v4)
    {
        namespace L = esc_tx_nv::lin;
        Put<uint16_t>(t, L::kRgi + 2 * row, q.Rgi());
        Put<int16_t>(t, L::kPower + 2 * row, static_cast<int16_t>(std::trunc(q.Power())));
        Put<int32_t>(t, L::kBias + 4 * row, q.Bias());
        Put<int16_t>(t, L::kFourth + 2 * row, q.Fourth());
        Put<int16_t>(t, L::kFifth + 2 * row, 0);
        if (v4) {
            Put<int32_t>(t, L::kV4First + 4 * row, m_v4Values[pa].begin()->second);
            Put<int32_t>(t, L::kV4Second + 4 * row, -1);
        }
        int16_t dpdIndex = -1;
        int16_t last = 0;
        if (dpdType == 0) {
            const auto& rgis = m_rgiList[pa];
            if (!swp1Table && m_ordinaryCount[pa] >= 2) {
                std::vector<uint8_t> sorted = rgis;
                std::sort(sorted.begin(), sorted.end());
                auto it = std::lower_bound(sorted.begin(), sorted.end(), q.Rgi());
                const uint8_t chosen = it != sorted.end() ? *it : sorted.back();
                last = static_cast<int16_t>(m_ordinaryIndex[pa][chosen]);
            }
        } else {
            uint16_t rowKey = q.RowKey();
            if (dpdType == 2) {
                if (q.HasMeasuredDpd()) {
                    dpdIndex = static_cast<int16_t>(m_eptDpds.size());
                    m_eptIndexByKey[rowKey] = dpdIndex;
                    m_eptDpds.push_back(DpdVariant(esc_tx_nv::kEptDpdId, esc_tx_nv::kEptDpdSize, dpdIndex, q, false));
                } else {
                    if (m_eptIndexByKey.empty())
                        Fail("First EPT DPD datatype showed up of type calculated. This is not supported");
                    auto it = m_eptIndexByKey.upper_bound(rowKey);
                    if (it == m_eptIndexByKey.end())
                        it = std::prev(m_eptIndexByKey.end());
                    rowKey = it->first;
                    dpdIndex = it->second;
                }
            } else {
                dpdIndex = static_cast<int16_t>(m_etDpds.size());
                m_etDpds.push_back(DpdVariant(esc_tx_nv::kEtDpdId, esc_tx_nv::kEtDpdSize, dpdIndex, q, true));
            }
            const XptKey key{xptMode, rowKey};
            const auto k2 = m_kind2Index.find(key);
            const auto filed = m_xptFiled.find(key);
            const int kind2 = k2 != m_kind2Index.end() ? k2->second : 0;
            const int ordinary = filed != m_xptFiled.end() ? m_ordinaryCount[filed->second.paState] : 0;
            last = static_cast<int16_t>(kind2 + ordinary);
        }
        Put<int16_t>(t, L::kDpdIndex + 2 * row, dpdIndex);
        Put<int16_t>(t, L::kLast + 2 * row, last);
    }

    static std::vector<uint8_t> DpdVariant(uint16_t id, size_t size, int16_t index, const Rec& q, bool withThird)
    {
        std::vector<uint8_t> v(size, 0);
        Put<uint16_t>(v, 0, id);
        Put<uint16_t>(v, 2, static_cast<uint16_t>(index));
        for (unsigned k = 0; k < 16; ++k) {
            Put<int32_t>(v, 4 + 4 * k, static_cast<int32_t>(q.AmAm(k)));
            Put<int32_t>(v, 68 + 4 * k, static_cast<int32_t>(q.AmPm(k)));
            if (withThird)
                Put<int32_t>(v, 132 + 4 * k, static_cast<int32_t>(q.EtThird(k)));
        }
        return v;
    }

    void WriteAs(std::vector<uint8_t> t, uint8_t pa, uint8_t waveform, uint8_t linFlag)
    {
        t[esc_tx_nv::lin::kPaState] = pa;
        t[esc_tx_nv::lin::kWaveform] = waveform;
        t[esc_tx_nv::lin::kLinFlag] = linFlag;
        m_variants.Put(t);
    }

    void WriteTables(const std::vector<uint8_t>& t, uint8_t waveform, uint8_t pa, uint16_t sweep, uint32_t position,
                     int32_t channel)
    {
        const uint8_t flag = t[esc_tx_nv::lin::kLinFlag];
        bool swp1Handled = false;
        if (waveform == 3) {
            if (m_swp1ListMode && std::find(m_swp1List.begin(), m_swp1List.end(), pa) != m_swp1List.end()) {
                m_variants.Put(t);
                swp1Handled = true;
            } else if (!m_swp1ListMode && m_swp1Single == pa) {
                if (m_xptPaState[2] < 4)
                    WriteAs(t, m_xptPaState[2], waveform, flag);
                if (m_xptPaState[1] < 4)
                    WriteAs(t, m_xptPaState[1], waveform, flag);
                swp1Handled = true;
            }
        }
        if (!swp1Handled)
            m_variants.Put(t);
        if (m_in.member == esc_tx_nv::Member::Esc && sweep == 0 && !HasAptPartner(position, pa, channel)) {
            if (!TRUX_CalDataManager::IsLTEMode(m_in.nvMode)) {
                if (waveform == 3)
                    WriteAs(t, pa, 0, 1);
            } else if (waveform == 3) {
                WriteAs(t, pa, 1, 1);
            } else if (waveform == 6) {
                WriteAs(t, pa, 6, 0);
            } else if (waveform == 4) {
                WriteAs(t, pa, 5, 1);
            }
        }
        if (TRUX_CalDataManager::IsCDMAMode(m_in.nvMode) && waveform == 3 && !swp1Handled)
            WriteAs(t, pa, 2, flag);
    }

    void CheckReferenceChannel()
    {
        if (std::find(m_uplink.begin(), m_uplink.end(), m_in.referenceChannel) != m_uplink.end())
            return;
        const uint16_t converted =
            static_cast<uint16_t>(CBandHelper::LTEULChannelOffsetForNVModeId(m_in.nvMode, m_in.referenceChannel));
        if (std::find(m_in.fbrxChannels.begin(), m_in.fbrxChannels.end(), converted) != m_in.fbrxChannels.end())
            return;
        Fail("Reference Channel not found in measured channels!");
    }

    void FrequencyCompensation()
    {
        if (m_groups.empty())
            return;
        std::map<FreqKey, FreqData> keys;
        std::map<uint8_t, std::vector<double>> secondary;
        size_t e = 0, channelCounter = 0, g = 0;
        const size_t n = m_uplink.size();
        for (uint32_t i = 0; i < m_in.count; ++i) {
            const Rec r = At(i);
            if (!r.HasResults() || !IsFreqCompConfig(r.TxConfig()))
                continue;
            const auto& entries = m_groups[g];
            if (entries.empty())
                continue;
            const GroupEntry entry = entries[std::min(e, entries.size() - 1)];
            if (r.TxConfig() == 4) {
                FreqData& data = keys[FreqKey{entry.paState, entry.rgi, r.Bias(), r.Fourth(), r.RowKey()}];
                data.powers.push_back(r.Power());
                data.mark = r.EntryKind() == 2 ? 2 : 1;
                if (++e >= entries.size()) {
                    e = 0;
                    if (++channelCounter >= n && g + 1 < m_groups.size()) {
                        ++g;
                        channelCounter = 0;
                    }
                }
            } else {
                secondary[entry.paState].push_back(r.Power());
                if (++e >= entries.size()) {
                    e = 0;
                    ++channelCounter;
                }
            }
        }
        // A reference measured only on the FBRx path takes the first uplink
        // channel's place, as limit versus frequency does.
        const auto refAt = std::find(m_uplink.begin(), m_uplink.end(), m_in.referenceChannel);
        const size_t ref = refAt == m_uplink.end() ? 0 : static_cast<size_t>(refAt - m_uplink.begin());
        const bool piecewise = n >= 4 && m_upperChanges >= 2;
        std::vector<double> corr(n, 0.0);
        std::map<FreqKey, std::vector<double>> relative;
        const std::vector<double>* prev = nullptr;
        uint8_t prevPa = 0xFF;
        bool first = true;
        for (auto it = keys.rbegin(); it != keys.rend(); ++it) {
            const FreqKey& key = it->first;
            if (key.paState == 0xFF)
                continue;
            const std::vector<double>& powers = it->second.powers;
            if (powers.size() < ref + 1)
                Fail("Power measurement at PA State " + std::to_string(key.paState) +
                     " does not include reference channel data.");
            if (prev != nullptr && key.paState != prevPa) {
                auto sec = secondary.find(prevPa);
                if (sec != secondary.end() && sec->second.size() > ref && prev->size() > ref) {
                    const auto& s = sec->second;
                    for (size_t p = 0; p < n && p < s.size() && p < prev->size(); ++p)
                        corr[p] += ((*prev)[p] - (*prev)[ref]) - (s[p] - s[ref]);
                }
            }
            std::vector<double> rel(std::min(n, powers.size()), 0.0);
            for (size_t p = 0; p < rel.size(); ++p) {
                double reference = powers[ref];
                if (piecewise) {
                    const size_t half = ref / 2;
                    if (p < half)
                        reference = powers[0];
                    else if (p >= half + ref)
                        reference = n - 1 < powers.size() ? powers[n - 1] : powers.back();
                }
                rel[p] = powers[p] - reference;
                if (!first)
                    rel[p] += corr[p];
            }
            first = false;
            relative[key] = std::move(rel);
            prev = &relative[key];
            prevPa = key.paState;
        }
        for (const auto& [key, data] : keys) {
            if (key.paState == 0xFF)
                continue;
            const std::vector<double>& rel = relative[key];
            std::vector<uint8_t> v(esc_tx_nv::kFreqCompSize, 0);
            Put<uint16_t>(v, 0, esc_tx_nv::kFreqCompId);
            v[2] = key.paState;
            v[3] = 1;
            Put<uint16_t>(v, 4, static_cast<uint16_t>(key.rowKey & 0xFF));
            for (size_t p = 0; p < rel.size() && p < 16; ++p)
                v[6 + p] = static_cast<uint8_t>(static_cast<int8_t>(static_cast<int>(std::trunc(rel[p]))));
            m_variants.Put(v);
            if (data.mark != 2) {
                v[3] = 0;
                m_variants.Put(v);
            }
        }
    }

    void DeltaGain()
    {
        for (uint32_t i = 0; i < m_in.count; ++i) {
            const Rec r = At(i);
            if (r.SegmentKind() != 18)
                continue;
            const uint8_t groups = r.U8(16041);
            for (unsigned k = 0; k < groups; ++k) {
                const size_t base = 16042 + 26 * k;
                const uint8_t n = r.U8(base);
                if (n > 8)
                    Fail("Delta gain group holds " + std::to_string(n) + " entries; at most 8 fit.");
                std::vector<uint8_t> v(esc_tx_nv::kDeltaGainSize, 0);
                Put<uint16_t>(v, 0, esc_tx_nv::kDeltaGainId);
                v[2] = r.U8(base + 1);
                v[3] = n;
                for (unsigned e = 0; e < n; ++e) {
                    v[4 + e] = r.U8(base + 2 + 3 * e);
                    v[12 + e] = r.U8(base + 3 + 3 * e);
                    v[20 + e] = r.U8(base + 4 + 3 * e);
                }
                m_variants.Put(v);
            }
        }
    }

    const esc_tx_nv::MultiLinInput m_in;
    uint8_t* m_area;
    VariantArea m_variants;

    std::vector<int32_t> m_uplink;
    std::vector<uint8_t> m_paStates;
    uint8_t m_xptPaState[3] = {0xFF, 0xFF, 0xFF};
    uint16_t m_measuredDpdCount[3] = {0, 0, 0};
    std::map<XptKey, GroupEntry> m_xptFiled;
    std::map<uint8_t, std::map<uint8_t, int32_t>> m_v4Values;
    bool m_swp1ListMode = false;
    std::vector<uint8_t> m_swp1List;
    int m_swp1Single = -1;
    std::vector<std::vector<GroupEntry>> m_groups;
    std::map<uint8_t, std::vector<uint8_t>> m_rgiList;
    std::map<uint8_t, std::map<uint8_t, int>> m_ordinaryIndex;
    std::map<uint8_t, int> m_ordinaryCount;
    std::map<uint8_t, int> m_kind2Count;
    std::map<XptKey, int> m_kind2Index;
    std::map<uint16_t, int16_t> m_eptIndexByKey;
    std::vector<std::vector<uint8_t>> m_eptDpds;
    std::vector<std::vector<uint8_t>> m_etDpds;
    int m_upperChanges = 0;
};

} // namespace detail_EscTxNvGenerator

namespace esc_tx_nv {

MultiLinearizer::MultiLinearizer(const MultiLinInput& in, uint8_t* area)
    : m_builder(std::make_unique<detail_EscTxNvGenerator::Builder>(in, area))
{
}
MultiLinearizer::~MultiLinearizer() = default;
void MultiLinearizer::BuildTables() { m_builder->BuildTables(); }
const std::vector<int32_t>& MultiLinearizer::UplinkChannels() const { return m_builder->Uplink(); }
size_t MultiLinearizer::Finish() { return m_builder->Finish(); }
uint16_t MultiLinearizer::VariantCount() const { return m_builder->Count(); }

size_t BuildMultiLinearizer(const MultiLinInput& in, uint8_t* area)
{
    detail_EscTxNvGenerator::Builder builder(in, area);
    return builder.Run();
}

} // namespace esc_tx_nv

void TRUX_CalDataManager::Generate_ESC_Tx_NV(uint16_t nvModeId, uint16_t chain, uint16_t count,
                                             int32_t referenceChannel, int32_t defaultUpperChannel,
                                             const uint8_t* hdetParams, uint8_t* hdetResult,
                                             uint8_t* limVsFreqResult, const ESCSweepRecord* records,
                                             uint8_t* result, bool cache)
{
    GenerateEscTxNv(0, nvModeId, chain, count, referenceChannel, defaultUpperChannel, hdetParams, hdetResult,
                    limVsFreqResult, records, result, cache);
}

void TRUX_CalDataManager::Generate_ESC_Tx_NV_V2(uint16_t nvModeId, uint16_t chain, uint16_t count,
                                                int32_t referenceChannel, int32_t defaultUpperChannel,
                                                const uint8_t* hdetParams, uint8_t* hdetResult,
                                                uint8_t* limVsFreqResult, const ESCSweepRecord* records,
                                                uint8_t* result, bool cache)
{
    GenerateEscTxNv(1, nvModeId, chain, count, referenceChannel, defaultUpperChannel, hdetParams, hdetResult,
                    limVsFreqResult, records, result, cache);
}

void TRUX_CalDataManager::GenerateEscTxNv(int member, uint16_t nvModeId, uint16_t chain, uint16_t count,
                                          int32_t referenceChannel, int32_t defaultUpperChannel,
                                          const uint8_t* hdetParams, uint8_t* hdetResult, uint8_t* limVsFreqResult,
                                          const ESCSweepRecord* records, uint8_t* result, bool cache)
{
    if (result == nullptr)
        throw new TRUX_CalDataManager_Exception("ESC Tx NV: no result record.");
    if (count != 0 && records == nullptr)
        throw new TRUX_CalDataManager_Exception("ESC Tx NV: no sweep records.");
    namespace e = esc_tx_nv;
    const uint8_t* bytes = records == nullptr ? nullptr : records->bytes.data();

    std::memset(result, 0, 4);
    e::EscTxXptFbrxNv xpt(*this, {nvModeId, chain, bytes, count, result, cache});
    xpt.Preset();
    ClearTxLinColumns();

    e::MultiLinInput in;
    in.member = member == 0 ? e::Member::Esc : e::Member::EscV2;
    in.nvMode = nvModeId;
    in.records = bytes;
    in.count = count;
    in.referenceChannel = referenceChannel;
    in.defaultUpperChannel = defaultUpperChannel;
    in.fbrxChannels = xpt.BuildFbrxChannels();

    e::HdetInput hin;
    hin.member = member;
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

    xpt.Collect();
    hdet.Collect();
    xpt.StoreFbrxDc();
    e::MultiLinearizer lin(in, result);
    lin.BuildTables();
    hdet.Generate(lin.UplinkChannels());
    xpt.StoreXptAndPinItems();
    const size_t length = lin.Finish();
    if (lin.VariantCount() != 0)
        SetElementBlob(result, static_cast<int32_t>(length), nvModeId, e::kMultiLinMeasurementType, chain, false,
                       cache, result + e::kMultiLinBlock);
    xpt.StoreFbrxGain();
}
