#include "phonelib/caldata/CalRecordBytes.h"
#include "phonelib/caldata/EscTxXptFbrxNv.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

#include "phonelib/band/CBandHelper.h"
#include "phonelib/caldata/EscRecordView.h"
#include "phonelib/caldata/EscTxNvRecords.h"
#include "phonelib/caldata/TRUX_CalDataManager.h"
#include "phonelib/ftm/TRUX_CalDataManager_Exception.h"

namespace detail_EscTxXptFbrxNv {

using cal_record_bytes::Write;

uint16_t Converted(uint16_t nvMode, int32_t channel)
{
    return static_cast<uint16_t>(CBandHelper::LTEULChannelOffsetForNVModeId(nvMode, channel));
}

// FBRx gain payload.
constexpr size_t kGainCount = 0, kGainChannels = 1, kGainMarker = 33, kGainEntryCount = 35, kGainEntries = 37;
constexpr size_t kGainEntryRoom = 4096;
constexpr size_t kGainEntrySize = 16, kThermEntrySize = 4;
// LTE XPT delay payload.
constexpr size_t kDelayChannels = 1, kDelayFirst = 33, kDelaySecond = 97, kDelayThird = 161;
constexpr int kDelaySlots = 16;

} // namespace detail_EscTxXptFbrxNv

namespace esc_tx_nv {

EscTxXptFbrxNv::EscTxXptFbrxNv(TRUX_CalDataManager& manager, const XptFbrxInput& in) : m_manager(manager), m_in(in)
{
}

void EscTxXptFbrxNv::Preset()
{
    namespace d = detail_EscTxXptFbrxNv;
    uint8_t* out = m_in.result;
    out[kLteDelay] = 0;
    out[kWcdmaDelay] = 0;
    out[kTdscdmaDelay] = 0;
    d::Write<int16_t>(out, kFbrxGain + d::kGainMarker, 255);
    for (size_t k = 0; k < kPinCompSize / 2; ++k)
        d::Write<int16_t>(out, kPinComp + 2 * k, 0x7FFF);
}

const std::vector<uint16_t>& EscTxXptFbrxNv::BuildFbrxChannels()
{
    m_fbrxChannels.clear();
    for (uint32_t i = 0; i < m_in.count; ++i) {
        const RecordView r = RecordAt(m_in.records, i);
        if (!r.HasResults())
            continue;
        const uint16_t sweep = r.SweepType();
        if (!(sweep == 100 || ((sweep == 8 || sweep == 4) && (r.ActionFlags() & 0x8) != 0)))
            continue;
        const uint16_t channel = detail_EscTxXptFbrxNv::Converted(m_in.nvMode, r.Channel());
        if (std::find(m_fbrxChannels.begin(), m_fbrxChannels.end(), channel) == m_fbrxChannels.end())
            m_fbrxChannels.push_back(channel);
    }
    if (m_in.count > 0 && RecordAt(m_in.records, 0).RadioConfigType() != 0)
        std::sort(m_fbrxChannels.begin(), m_fbrxChannels.end());
    if (m_fbrxChannels.size() > 16)
        throw new TRUX_CalDataManager_Exception("The FBRx cal. channels exceeds the max allowed channel number (16) ");
    return m_fbrxChannels;
}

void EscTxXptFbrxNv::AddLteDelay(uint16_t channel, int32_t code, int32_t base, int16_t o1, int16_t o2, int16_t o3)
{
    namespace d = detail_EscTxXptFbrxNv;
    uint8_t* p = m_in.result + kLteDelay;
    int& own = code == 3 ? m_i3 : m_i5;
    const int other = code == 3 ? m_i5 : m_i3;
    if (own >= d::kDelaySlots)
        throw new TRUX_CalDataManager_Exception("XPT delay records exceed the %d channel slots of the LTE delay item.",
                                                d::kDelaySlots);
    const size_t slot = static_cast<size_t>(own);
    d::Write<uint16_t>(p, d::kDelayChannels + 2 * slot, channel);
    d::Write<int32_t>(p, d::kDelayFirst + 4 * slot, base + o1);
    if (code == 3) {
        d::Write<int32_t>(p, d::kDelaySecond + 4 * slot, base + o2);
        if (own >= other)
            d::Write<int32_t>(p, d::kDelayThird + 4 * slot, base + o3);
    } else {
        if (own >= other)
            d::Write<int32_t>(p, d::kDelaySecond + 4 * slot, base + o2);
        d::Write<int32_t>(p, d::kDelayThird + 4 * slot, base + o3);
    }
    ++own;
    if (own > other)
        ++m_lteCount;
}

void EscTxXptFbrxNv::AddDelayVsFreq(size_t payload, uint8_t& count, uint16_t channel, int32_t delay)
{
    namespace d = detail_EscTxXptFbrxNv;
    if (count >= d::kDelaySlots)
        throw new TRUX_CalDataManager_Exception("XPT delay records exceed the %d channel slots of the delay item.",
                                                d::kDelaySlots);
    uint8_t* p = m_in.result + payload;
    d::Write<uint16_t>(p, 1 + 2 * count, channel);
    d::Write<int32_t>(p, 33 + 4 * count, delay);
    ++count;
}

void EscTxXptFbrxNv::Collect()
{
    namespace d = detail_EscTxXptFbrxNv;
    for (uint32_t i = 0; i < m_in.count; ++i) {
        const RecordView r = RecordAt(m_in.records, i);
        const uint16_t sweep = r.SweepType();
        const uint16_t seg = r.SegmentKind();
        if (sweep == 9 && seg == 6) {
            const uint16_t channel = r.At<uint16_t>(5399);
            const int32_t base = r.At<int32_t>(14351);
            const int16_t o1 = r.At<int16_t>(5403), o2 = r.At<int16_t>(5405), o3 = r.At<int16_t>(5407);
            if (TRUX_CalDataManager::IsLTEMode(m_in.nvMode)) {
                const int32_t code = r.At<int32_t>(42);
                if (code == 3 || code == 5)
                    AddLteDelay(channel, code, base, o1, o2, o3);
            } else if (TRUX_CalDataManager::IsWCDMAMode(m_in.nvMode)) {
                AddDelayVsFreq(kWcdmaDelay, m_wcdmaCount, channel, base);
            } else if (TRUX_CalDataManager::IsTDSCDMAMode(m_in.nvMode)) {
                AddDelayVsFreq(kTdscdmaDelay, m_tdsCount, channel, base);
            }
        }
        if (sweep == 15 && seg == 9) {
            const uint8_t pa = r.U8(5415);
            const uint8_t mask = r.U8(5416);
            if (pa > 7)
                throw new TRUX_CalDataManager_Exception(
                    "Pin calibration PA state %d has no row in the 8-row pin compensation item.", pa);
            auto append = [&](uint16_t value) {
                auto& list = m_pinValues[pa];
                if (list.size() >= 16)
                    throw new TRUX_CalDataManager_Exception(
                        "Pin calibration values of PA state %d exceed the 16 columns of the pin compensation item.",
                        pa);
                list.push_back(value);
            };
            int32_t channel = 0;
            if (mask == 0) {
                channel = r.At<int32_t>(14355);
                append(r.At<uint16_t>(14359));
            } else {
                channel = r.At<int32_t>(14365);
                if ((mask & 1) != 0)
                    append(r.At<uint16_t>(14371));
                if ((mask & 2) != 0)
                    m_peaks[channel] = r.At<int32_t>(14376);
            }
            if (channel == r.At<int32_t>(4298) && !m_pinValues[pa].empty())
                m_pinReference = static_cast<int>(m_pinValues[pa].size()) - 1;
            m_pinChannels.push_back(channel);
        }
        if (!r.HasResults())
            continue;
        const bool fbrxSweep = sweep == 100 || sweep == 8 || sweep == 4 || sweep == 10 || sweep == 11;
        const uint16_t flags = r.ActionFlags();
        if (!fbrxSweep || (flags & 0x2C) == 0 || (seg >= 11 && seg <= 14) || r.Device() >= 8)
            continue;
        m_fbrxPresent = true;
        d::Write<int16_t>(m_in.result, kFbrxGain + d::kGainMarker, 1);
        const unsigned dev = r.Device();
        const bool bit5 = (flags & 0x20) != 0;
        uint8_t* entries = m_in.result + kFbrxGain + d::kGainEntries;
        if ((bit5 && r.U8(809 + 19 * dev) == 1) || (flags & 0x8) != 0) {
            if (m_fbrxUsed + d::kGainEntrySize > d::kGainEntryRoom)
                throw new TRUX_CalDataManager_Exception("FBRx gain entries exceed the %d-byte room of the FBRx gain item.",
                                                        static_cast<int>(d::kGainEntryRoom));
            const uint16_t converted = d::Converted(m_in.nvMode, r.Channel());
            const auto at = std::find(m_fbrxChannels.begin(), m_fbrxChannels.end(), converted);
            uint8_t* e = entries + m_fbrxUsed;
            d::Write<uint16_t>(e, 0, 117);
            e[2] = static_cast<uint8_t>(at - m_fbrxChannels.begin());
            uint8_t mode = 0;
            if (bit5) {
                mode = r.U8(1552);
                e[4] = r.U8(1553);
                d::Write<uint32_t>(e, 5, r.At<uint16_t>(1556));
                e[11] = r.U8(1558);
                d::Write<int16_t>(e, 12, r.At<int16_t>(1559));
                d::Write<int16_t>(e, 14, r.U8(1615));
            } else {
                mode = r.U8(1465);
                e[4] = r.U8(1464);
                d::Write<uint32_t>(e, 5, r.At<uint16_t>(1467));
                e[11] = r.U8(800 + 19 * dev);
                d::Write<int16_t>(e, 12, r.At<int16_t>(801 + 19 * dev));
                int16_t best = 0;
                for (int16_t k = 1; k < 32; ++k)
                    if (r.At<uint16_t>(1485 + 2 * static_cast<size_t>(k)) >
                        r.At<uint16_t>(1485 + 2 * static_cast<size_t>(best)))
                        best = k;
                d::Write<int16_t>(e, 14, best);
            }
            e[3] = mode;
            d::Write<int16_t>(e, 9, static_cast<int16_t>(std::trunc(r.Power())));
            m_fbrxModes.push_back(mode);
            m_fbrxUsed += d::kGainEntrySize;
        } else if ((flags & 0x4) != 0) {
            if (m_fbrxUsed + d::kThermEntrySize > d::kGainEntryRoom)
                throw new TRUX_CalDataManager_Exception("FBRx gain entries exceed the %d-byte room of the FBRx gain item.",
                                                        static_cast<int>(d::kGainEntryRoom));
            uint8_t* e = entries + m_fbrxUsed;
            d::Write<uint16_t>(e, 0, 127);
            d::Write<int16_t>(e, 2, r.Therm());
            m_fbrxUsed += d::kThermEntrySize;
        } else {
            continue;
        }
        ++m_fbrxEntries;
    }
}

void EscTxXptFbrxNv::StoreFbrxDc()
{
    namespace d = detail_EscTxXptFbrxNv;
    std::map<std::pair<int32_t, uint8_t>, std::pair<int32_t, int32_t>> filed;
    bool any = false;
    for (uint32_t i = 0; i < m_in.count; ++i) {
        const RecordView r = RecordAt(m_in.records, i);
        if (!r.HasResults() || r.U8(16265) == 0 || r.At<int32_t>(16278) != 8)
            continue;
        any = true;
        const int32_t mode = r.At<int32_t>(16344);
        const uint8_t count = r.U8(16384);
        if (mode < 0 || mode > 3 || count > 4)
            throw new TRUX_CalDataManager_Exception("FBRx DC results of mode %d with %d gain states do not fit the FBRx "
                                                    "DC item.",
                                                    static_cast<int>(mode), static_cast<int>(count));
        for (uint8_t k = 0; k < count; ++k) {
            const uint8_t gain = r.U8(16348 + k);
            if (gain > 3)
                throw new TRUX_CalDataManager_Exception("FBRx DC gain state %d does not fit the FBRx DC item.", gain);
            filed[{mode, gain}] = {r.At<int32_t>(16352 + 8 * k), r.At<int32_t>(16356 + 8 * k)};
        }
    }
    if (!any)
        return;
    const bool modeOneUsed = std::find(m_fbrxModes.begin(), m_fbrxModes.end(), 1) != m_fbrxModes.end();
    bool modeOneFiled = false;
    for (const auto& [key, pair] : filed)
        modeOneFiled = modeOneFiled || key.first == 1;
    if (modeOneUsed && !modeOneFiled)
        for (uint8_t g = 0; g < 4; ++g) {
            auto three = filed.find({3, g});
            if (three != filed.end())
                filed[{1, g}] = three->second;
        }
    uint8_t* p = m_in.result + kFbrxDc;
    std::memset(p, 0, kFbrxDcSize);
    for (const auto& [key, pair] : filed) {
        const size_t at = 1 + 8 * (4 * static_cast<size_t>(key.first) + key.second);
        d::Write<int32_t>(p, at, pair.first);
        d::Write<int32_t>(p, at + 4, pair.second);
    }
    m_manager.SetElementBlob(p, static_cast<int32_t>(kFbrxDcSize), m_in.nvMode, 239, m_in.chain, false, true,
                             m_in.result + kFbrxDcBlock);
}

void EscTxXptFbrxNv::StoreXptAndPinItems()
{
    namespace d = detail_EscTxXptFbrxNv;
    uint8_t* out = m_in.result;
    if (m_lteCount != 0) {
        uint8_t flags = 0;
        if (m_i3 > 0 && m_i5 == 0)
            flags = 0x80;
        else if (m_i3 > 0 && m_i5 > 0)
            flags = 0x40;
        out[kLteDelay] = static_cast<uint8_t>(m_lteCount | flags);
        m_manager.SetElementBlob(out + kLteDelay, static_cast<int32_t>(kLteDelaySize), m_in.nvMode, 234, 0, false,
                                 m_in.cache, out + kLteDelayBlock);
    }
    auto storeVsFreq = [&](size_t payload, size_t block, uint8_t count, const char* name, int type) {
        if (count == 0)
            return;
        out[payload] = static_cast<uint8_t>(count | 0x80);
        TRUX_NamedIntVector bytes{name, {}};
        for (size_t k = 0; k < kDelayVsFreqSize; ++k)
            bytes.values.push_back(out[payload + k]);
        m_manager.SetElementValues(bytes, m_in.nvMode, type, 0, false, m_in.cache, out + block);
    };
    storeVsFreq(kWcdmaDelay, kWcdmaDelayBlock, m_wcdmaCount, "NV_WCDMA_XPT_DELAY_vs_FREQ", 235);
    storeVsFreq(kTdscdmaDelay, kTdscdmaDelayBlock, m_tdsCount, "NV_TDSCDMA_XPT_DELAY_vs_FREQ", 244);

    int32_t flags = 0;
    bool anyPin = false;
    for (const auto& [pa, list] : m_pinValues)
        anyPin = anyPin || !list.empty();
    if (anyPin) {
        for (const auto& [pa, list] : m_pinValues) {
            if (list.empty())
                continue;
            if (static_cast<size_t>(m_pinReference) >= list.size())
                throw new TRUX_CalDataManager_Exception(
                    "Pin calibration reference position %d is outside the %d values of PA state %d.", m_pinReference,
                    static_cast<int>(list.size()), pa);
            for (size_t k = 0; k < list.size(); ++k)
                d::Write<int16_t>(out, kPinComp + 2 * (16 * static_cast<size_t>(pa) + k),
                                  static_cast<int16_t>(list[static_cast<size_t>(m_pinReference)] - list[k]));
        }
        m_manager.SetElementBlob(out + kPinComp, static_cast<int32_t>(kPinCompSize), m_in.nvMode, 237, 0, false,
                                 m_in.cache, out + kPinCompBlock);
        flags |= 1;
    }
    if (!m_peaks.empty()) {
        if (m_peaks.size() > 16)
            throw new TRUX_CalDataManager_Exception("Peak compression values of %d channels exceed the 16 slots.",
                                                    static_cast<int>(m_peaks.size()));
        uint8_t* p = out + kPeakComp;
        d::Write<uint16_t>(p, 0, 0);
        d::Write<int32_t>(p, 2, 7405569);
        size_t k = 0;
        for (const auto& [channel, value] : m_peaks)
            d::Write<int32_t>(p, 6 + 4 * k++, value);
        for (; k < 16; ++k)
            d::Write<int32_t>(p, 6 + 4 * k, 1000);
        m_manager.SetElementBlob(p, static_cast<int32_t>(kPeakCompSize), m_in.nvMode, 243, 0, false, m_in.cache,
                                 out + kPeakCompBlock);
        flags |= 2;
    }
    d::Write<int32_t>(out, kPinFlags, flags);
    if (flags != 0) {
        std::vector<int32_t> channels = m_pinChannels;
        std::sort(channels.begin(), channels.end());
        channels.erase(std::unique(channels.begin(), channels.end()), channels.end());
        for (size_t k = 0; k < channels.size() && k < 16; ++k)
            d::Write<uint16_t>(out, kPinChannels + 2 * k, static_cast<uint16_t>(channels[k]));
        d::Write<int32_t>(out, kPinChannelCount, static_cast<int32_t>(channels.size()));
    }
}

void EscTxXptFbrxNv::StoreFbrxGain()
{
    namespace d = detail_EscTxXptFbrxNv;
    if (!m_fbrxPresent || m_fbrxChannels.empty())
        return;
    uint8_t* p = m_in.result + kFbrxGain;
    p[d::kGainCount] = static_cast<uint8_t>(m_fbrxChannels.size());
    for (size_t k = 0; k < m_fbrxChannels.size(); ++k)
        d::Write<uint16_t>(p, d::kGainChannels + 2 * k, m_fbrxChannels[k]);
    d::Write<uint16_t>(p, d::kGainEntryCount, m_fbrxEntries);
    m_manager.SetElementBlob(p, static_cast<int32_t>(d::kGainEntries + m_fbrxUsed), m_in.nvMode, 236, m_in.chain,
                             false, m_in.cache, m_in.result + kFbrxGainBlock);
}

} // namespace esc_tx_nv
