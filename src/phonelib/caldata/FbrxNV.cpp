// FBRx calibration results packed into the data of their RFNV items, and
// the small byte helpers of the Tx NV generators.
#include <cstring>
#include <vector>

#include "phonelib/band/CBandHelper.h"
#include "phonelib/caldata/FbrxNV.h"
#include "phonelib/caldata/TRUX_CalDataManager.h"
#include "phonelib/caldata/TxLinRecords.h"
#include "phonelib/ftm/TRUX_CalDataManager_Exception.h"

namespace detail_FbrxNV {

void Refuse(const char* operation, const char* what, int value)
{
    throw new TRUX_CalDataManager_Exception("TRUX_CalDataManager::%s: %s %d is outside the item", operation, what, value);
}

} // namespace detail_FbrxNV

int LowestSetBitIndex(uint16_t mask)
{
    for (int b = 0; b < 16; ++b)
        if ((mask >> b) & 1)
            return b;
    return 16;
}

void AppendU16LE(std::vector<uint8_t>& bytes, uint16_t value)
{
    bytes.push_back(static_cast<uint8_t>(value & 0xFF));
    bytes.push_back(static_cast<uint8_t>(value >> 8));
}

int FindMatchingChannelRecord(const uint8_t* records, int n)
{
    using txlin_record::Get;
    if (records == nullptr || n <= 0)
        return -1;
    constexpr size_t kRecord = 1692;
    const uint8_t* candidate = records + static_cast<size_t>(n) * kRecord;
    const uint16_t count = Get<uint16_t>(candidate, 1103);
    const uint16_t first = Get<uint16_t>(candidate, 1105);
    for (int i = 0; i < n; ++i) {
        const uint8_t* r = records + static_cast<size_t>(i) * kRecord;
        if (Get<uint16_t>(r, 1103) != count || Get<uint16_t>(r, 1105) != first)
            continue;
        // At most the 16 entries of each list (16 x 2 bytes from 1107 and 1139).
        bool same = true;
        for (size_t k = 0; same && k < count && k < 16; ++k)
            same = Get<uint16_t>(r, 1107 + 2 * k) == Get<uint16_t>(candidate, 1107 + 2 * k);
        for (size_t k = 0; same && k < first && k < 16; ++k)
            same = Get<uint16_t>(r, 1139 + 2 * k) == Get<uint16_t>(candidate, 1139 + 2 * k);
        if (same)
            return i;
    }
    return -1;
}

void TRUX_CalDataManager::Generate_FBRX_DROOP_NV_V2(int nvModeId, const uint8_t* input, uint8_t* output, bool write)
{
    using txlin_record::Put;
    if (input == nullptr || output == nullptr)
        throw new TRUX_CalDataManager_Exception("TRUX_CalDataManager::Generate_FBRX_DROOP_NV_V2: record is missing");
    const int records = input[0];
    if (records > 8)
        detail_FbrxNV::Refuse("Generate_FBRX_DROOP_NV_V2", "droop record count", records);
    for (int k = 0; k < records; ++k) {
        const int n = input[1 + 134 * k + 5];
        if (n > 32)
            detail_FbrxNV::Refuse("Generate_FBRX_DROOP_NV_V2", "coefficient count", n);
    }
    Put<uint16_t>(output, 0, 0);
    Put<uint16_t>(output, 2, 0);
    for (int k = 0; k < records; ++k) {
        const uint8_t* in = input + 1 + 134 * static_cast<size_t>(k);
        uint8_t* out = output + 4 + 134 * static_cast<size_t>(k);
        std::memset(out, 0, 134);
        Put<uint16_t>(out, 0, 123);
        out[2] = in[0];
        out[3] = 0;
        out[4] = in[4];
        out[5] = in[5];
        std::memcpy(out + 6, in + 6, 4u * in[5]);
        Put<uint16_t>(output, 2, static_cast<uint16_t>(k + 1));
    }
    SetElementPayload(output, 4 + 134 * static_cast<size_t>(records), nvModeId, 242, 0, true, write, output + 1076);
}

void TRUX_CalDataManager::Generate_FBRX_DROOP_NV(int nvModeId, const uint8_t* input, uint8_t* output, int state)
{
    if (input == nullptr || output == nullptr)
        throw new TRUX_CalDataManager_Exception("TRUX_CalDataManager::Generate_FBRX_DROOP_NV: record is missing");
    const int n = input[5];
    if (n > 32)
        detail_FbrxNV::Refuse("Generate_FBRX_DROOP_NV", "coefficient count", n);
    std::memset(output, 0, 131);
    output[1] = input[4];
    output[2] = input[5];
    std::memcpy(output + 3, input + 6, 4u * static_cast<size_t>(n));
    SetElementPayload(output, 131, nvModeId, 240, state, false, true, output + 131);
}

void TRUX_CalDataManager::Generate_FBRX_DC_NV(int nvModeId, int state, int count, int mode, const uint8_t* input,
                                              uint8_t* output)
{
    using txlin_record::Get;
    if (input == nullptr || output == nullptr)
        throw new TRUX_CalDataManager_Exception("TRUX_CalDataManager::Generate_FBRX_DC_NV: record is missing");
    const int32_t gainState = Get<int32_t>(input, 0);
    output[0] = 0;
    for (int g = 0; g < 4; ++g) {
        if (g != gainState && !(mode == 3 && g == 1))
            continue;
        for (int i = 0; i < 4; ++i)
            for (int j = 0; j < count && j < 4; ++j)
                if (input[4 + j] == i) {
                    std::memcpy(output + 1 + 32 * g + 8 * i, input + 8 + 8 * j, 8);
                    break;
                }
    }
    SetElementPayload(output, 129, nvModeId, 239, state, false, true, output + 129);
}

void TRUX_CalDataManager::Generate_FBRX_GAIN_FREQ_NV(int nvModeId, int state, int count, int channelCount,
                                                     const uint16_t* channels, const uint8_t* input, uint8_t* output,
                                                     bool write)
{
    using txlin_record::Get;
    if (channelCount < 0 || channelCount > 16)
        detail_FbrxNV::Refuse("Generate_FBRX_GAIN_FREQ_NV", "channel count", channelCount);
    if (count < 0 || (count > 0 && input == nullptr) || output == nullptr ||
        (channelCount > 0 && channels == nullptr))
        detail_FbrxNV::Refuse("Generate_FBRX_GAIN_FREQ_NV", "entry count", count);
    std::vector<uint8_t> payload;
    payload.push_back(static_cast<uint8_t>(channelCount));
    for (int c = 0; c < 16; ++c)
        AppendU16LE(payload, c < channelCount ? static_cast<uint16_t>(CBandHelper::BandRelativeChannel(
                                                     nvModeId, channels[c]))
                                              : uint16_t{0});
    AppendU16LE(payload, 0);
    AppendU16LE(payload, static_cast<uint16_t>(count));
    for (int k = 0; k < count; ++k) {
        const uint8_t* in = input + 4 * static_cast<size_t>(k);
        AppendU16LE(payload, 112);
        payload.push_back(in[0]);
        payload.push_back(in[1]);
        AppendU16LE(payload, Get<uint16_t>(in, 2));
    }
    std::memcpy(output + 3985, payload.data(), payload.size());
    SetElementPayload(output + 3985, payload.size(), nvModeId, 236, state, true, write, output);
}

void TRUX_CalDataManager::Generate_GSM_FBRX_CAL_NV(int measurementType, int band, int channelCount,
                                                   const int32_t* channels, int count, const uint8_t* entries)
{
    if (channelCount < 0 || channelCount > 16 || (channelCount > 0 && channels == nullptr))
        detail_FbrxNV::Refuse("Generate_GSM_FBRX_CAL_NV", "channel count", channelCount);
    if (count < 0 || count > 0xFFFF || (count > 0 && entries == nullptr))
        detail_FbrxNV::Refuse("Generate_GSM_FBRX_CAL_NV", "entry count", count);
    const int nvModeId = band == 10 || band == 11 || band == 18 ? band : 12;
    std::vector<uint8_t> payload;
    payload.push_back(static_cast<uint8_t>(channelCount));
    for (int c = 0; c < 16; ++c)
        AppendU16LE(payload, c < channelCount ? static_cast<uint16_t>(channels[c] & 0xFFFF) : uint16_t{0});
    AppendU16LE(payload, 1);
    AppendU16LE(payload, static_cast<uint16_t>(count));
    payload.insert(payload.end(), entries, entries + 9 * static_cast<size_t>(count));
    std::vector<uint8_t> record(3985);
    SetElementPayload(payload.data(), payload.size(), nvModeId, measurementType, 0, false, true, record.data());
}

void TRUX_CalDataManager::Process_CommonCAL_ESC_Consolidated_Rx_NV(int nvModeId, int size, bool write,
                                                                   uint8_t* buffer)
{
    // The payload must end before its record area.
    if (buffer == nullptr || size < 0 || size > 150532)
        detail_FbrxNV::Refuse("Process_CommonCAL_ESC_Consolidated_Rx_NV", "payload size", size);
    SetElementPayload(buffer, static_cast<size_t>(size), nvModeId, 241, 0, true, write, buffer + 150532);
}

void TRUX_CalDataManager::StageFBRxChannelMapNV(int nvModeId, int state,
                                                const std::map<int, std::map<int, std::pair<int32_t, int32_t>>>& map,
                                                uint8_t* buffer)
{
    using txlin_record::Put;
    buffer[0] = 0;
    for (const auto& [g, inner] : map)
        for (const auto& [i, value] : inner) {
            if (g < 0 || g > 3 || i < 0 || i > 3)
                detail_FbrxNV::Refuse("StageFBRxChannelMapNV", "gain state and entry", g * 4 + i);
            const size_t at = 1 + 8 * static_cast<size_t>(4 * g + i);
            Put<int32_t>(buffer, at, value.first);
            Put<int32_t>(buffer, at + 4, value.second);
        }
    SetElementPayload(buffer, 129, nvModeId, 239, state, false, true, buffer + 129);
}

void TRUX_CalDataManager::BuildFBRxGainRecord(bool extended, uint8_t* output, const uint8_t* source,
                                              const uint8_t* second)
{
    using txlin_record::Put;
    const int32_t size = extended ? 1554 : 1042;
    Put<int32_t>(output, 0, size);
    Put<int32_t>(output, 4, extended ? 119 : 102);
    std::memcpy(output + 8, source, 1042);
    if (extended) {
        Put<int16_t>(output, 8, 119);
        std::memcpy(output + 8 + 1042, second + 1042, 512);
    }
}
