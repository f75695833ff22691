#include "phonelib/caldata/GsmRxConsolidatedNv.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <string>
#include <vector>

#include "phonelib/caldata/GsmCalEntryPoints.h"
#include "phonelib/caldata/TRUX_CalDataManager.h"
#include "phonelib/diag/DataLogFileHandler.h"
#include "phonelib/diag/DiagPacketBuffer.h"
#include "phonelib/ftm/TRUX_CalDataManager_Exception.h"

namespace detail_GsmRxConsolidatedNv {

constexpr int kMeasurementType = 241;
constexpr uint16_t kEntryV1 = 188;
constexpr uint16_t kContext = 206;
constexpr uint16_t kEntryV2 = 233;
constexpr size_t kDataArea = sizeof(GsmRxConsolidatedOutput::data);

uint16_t U16(const uint8_t* p)
{
    return static_cast<uint16_t>(p[0] | p[1] << 8);
}

void PutU16(std::vector<uint8_t>& out, uint16_t v)
{
    out.push_back(static_cast<uint8_t>(v & 0xFF));
    out.push_back(static_cast<uint8_t>(v >> 8));
}

int16_t GainOffset(uint32_t raw, double expected)
{
    const double value = std::round((10.0 * std::log10(static_cast<double>(raw)) - expected) * 16.0);
    // A raw reading of 0 (minus infinity) and other values outside the
    // 16-bit range are held at its ends.
    if (!(value >= -32768.0))
        return -32768;
    if (value > 32767.0)
        return 32767;
    return static_cast<int16_t>(value);
}

} // namespace detail_GsmRxConsolidatedNv

void Parse_GSM_Rx_Consolidated_NV(const uint8_t* image, uint32_t size, GsmRxConsolidatedMap& map)
{
    using namespace detail_GsmRxConsolidatedNv;
    if (image == nullptr || size < 4)
        throw new TRUX_CalDataManager_Exception("TRUX_CalDataManager: Read NV structure data size is incorrect");
    const uint16_t headers = U16(image + 2);
    uint32_t remaining = size - 4;
    const uint8_t* at = image + 4;
    uint8_t context[3] = {0, 0, 0};
    const auto need = [&](uint32_t bytes) {
        if (remaining < bytes)
            throw new TRUX_CalDataManager_Exception(
                "TRUX_CalDataManager: Not adequate raw bytes left to extract DataType body. The Old NV information "
                "is incorrect");
    };
    for (uint16_t h = 0; h < headers; ++h) {
        if (remaining < 2)
            throw new TRUX_CalDataManager_Exception(
                "TRUX_CalDataManager: Not adequate raw bytes left to extract DataType header information. The Old NV "
                "information is incorrect");
        const uint16_t id = U16(at);
        uint32_t advance = 0;
        if (id == kEntryV1) {
            advance = 2 + kGsmRxEntrySize;
            need(advance);
            GsmRxEntry entry;
            std::memcpy(entry.data(), at + 2, kGsmRxEntrySize);
            map[{0xFFFF, entry[0], entry[1], U16(entry.data() + 2)}] = entry;
        } else if (id == kContext) {
            advance = 5;
            need(advance);
            std::memcpy(context, at + 2, 3);
        } else if (id == kEntryV2) {
            advance = 2 + kGsmRxEntrySize - 2;
            need(advance);
            GsmRxEntry entry;
            entry[0] = context[0];
            entry[1] = context[1];
            std::memcpy(entry.data() + 2, at + 2, kGsmRxEntrySize - 2);
            map[{context[2], context[0], context[1], U16(entry.data() + 2)}] = entry;
        } else {
            throw new TRUX_CalDataManager_Exception("Unsupported datatype header received.");
        }
        at += advance;
        remaining -= advance;
    }
}

void TRUX_CalDataManager::Read_GSM_Rx_Consolidated_NV_From_Phone(uint16_t nvMode, GsmRxConsolidatedMap& map,
                                                                 uint16_t& status)
{
    using namespace detail_GsmRxConsolidatedNv;
    status = 7;
    const int32_t nvId = GetElementSpecByMeasurementType(nvMode, kMeasurementType, 0).NvId();
    NvItemRecord item;
    if (!ReadRfnvItemFromPhone(nvId, &item, &status) || item.data.empty())
        return;
    std::vector<uint8_t> inflated(kWorkBufferSize, 0);
    unsigned long length = inflated.size();
    if (TRUX_Uncompress(inflated.data(), &length, item.data.data(), item.data.size()) != 0) {
        status = 7;
        return;
    }
    Parse_GSM_Rx_Consolidated_NV(inflated.data(), static_cast<uint32_t>(length), map);
}

void TRUX_CalDataManager::Read_GSM_Rx_Consolidated_NV_From_Cache(uint16_t nvMode, GsmRxConsolidatedMap& map)
{
    std::vector<uint8_t> staged(kWorkBufferSize, 0);
    uint32_t length = kWorkBufferSize;
    if (GetElementBlob(staged.data(), &length, nvMode, detail_GsmRxConsolidatedNv::kMeasurementType, 0))
        Parse_GSM_Rx_Consolidated_NV(staged.data(), length, map);
}

bool TRUX_CalDataManager::GSM_Rx_Calibration_Generate_and_Store_NV_Consolidated(
    uint16_t nvMode, const GsmRxCalRecord* records, GsmRxConsolidatedOutput* output, bool cacheFlag,
    uint32_t recordCount, uint32_t version)
{
    using namespace detail_GsmRxConsolidatedNv;
    if (records == nullptr)
        recordCount = 0;
    GsmRxConsolidatedMap map;
    if (recordCount > 0 && records[0].readPhone == 1) {
        uint16_t status = 7;
        Read_GSM_Rx_Consolidated_NV_From_Phone(nvMode, map, status);
        if (status == 7) {
            LogLine(LOG_FN, "GSM_Rx_Calibration_Generate_and_Store_NV_Consolidated failed due to unknown FTM NV "
                            "reading");
            return false;
        }
    }
    Read_GSM_Rx_Consolidated_NV_From_Cache(nvMode, map);
    SetTableNVMode(nvMode);
    if (output != nullptr)
        std::memset(output, 0, offsetof(GsmRxConsolidatedOutput, nvResult));

    for (uint32_t r = 0; r < recordCount; ++r) {
        const GsmRxCalRecord& rec = records[r];
        GsmRxEntry entry{};
        entry[0] = rec.key1;
        entry[1] = static_cast<uint8_t>(rec.key2 & 0xFF);
        entry[2] = static_cast<uint8_t>(rec.key3 & 0xFF);
        entry[3] = static_cast<uint8_t>(rec.key3 >> 8);
        entry[4] = static_cast<uint8_t>(rec.channelCount & 0xFF);
        std::memcpy(entry.data() + 5, rec.channels, 32);
        // Packed fields are copied before use (no references into the record).
        const uint32_t channelCount = rec.channelCount;
        const uint32_t gainStateCount = rec.gainStateCount;
        const uint32_t channels = std::min<uint32_t>(channelCount, 16);
        const uint32_t states = std::min<uint32_t>(gainStateCount, 5);
        for (uint32_t g = 0; g < states; ++g)
            for (uint32_t c = 0; c < channels; ++c) {
                const int16_t offset = GainOffset(rec.rawPower[g][c], rec.expectedPower[g]);
                const size_t at = 37 + 2 * (16 * g + c);
                entry[at] = static_cast<uint8_t>(static_cast<uint16_t>(offset) & 0xFF);
                entry[at + 1] = static_cast<uint8_t>(static_cast<uint16_t>(offset) >> 8);
            }
        const uint16_t group = rec.groupKey == 0xFFFF ? 255 : rec.groupKey;
        map[{group, rec.key1, rec.key2, rec.key3}] = entry;
    }

    std::vector<uint8_t> image{0, 0, 0, 0};
    uint16_t headers = 0;
    for (const auto& [key, entry] : map) {
        const auto& [group, key1, key2, key3] = key;
        if (version == 2) {
            PutU16(image, kContext);
            image.push_back(key1);
            image.push_back(static_cast<uint8_t>(key2 & 0xFF));
            image.push_back(static_cast<uint8_t>(group & 0xFF));
            PutU16(image, kEntryV2);
            PutU16(image, key3);
            headers = static_cast<uint16_t>(headers + 2);
        } else {
            PutU16(image, kEntryV1);
            image.push_back(key1);
            image.push_back(static_cast<uint8_t>(key2 & 0xFF));
            PutU16(image, key3);
            ++headers;
        }
        image.insert(image.end(), entry.begin() + 4, entry.end());
    }
    if (image.size() - 4 > kDataArea)
        throw new TRUX_CalDataManager_Exception(
            "TRUX_CalDataManager: GSM Rx consolidated NV of %u bytes exceeds the %u-byte data area",
            static_cast<unsigned>(image.size() - 4), static_cast<unsigned>(kDataArea));
    image[2] = static_cast<uint8_t>(headers & 0xFF);
    image[3] = static_cast<uint8_t>(headers >> 8);
    if (output != nullptr) {
        output->headerCount = headers;
        std::memcpy(output->data, image.data() + 4, image.size() - 4);
    }
    return SetElementBlob(image.data(), static_cast<int32_t>(image.size()), nvMode, kMeasurementType, 0, true,
                          cacheFlag, output != nullptr ? output->nvResult : nullptr);
}

extern "C" {

unsigned char DLIX_GSM_RX_CALIBRATION_GENERATE_NV_CONSOLIDATED(DLIX_HANDLE handle, uint16_t iNvMode,
                                                              const GsmRxCalRecord* pRecords, uint32_t iRecordCount,
                                                              GsmRxConsolidatedOutput* pOutput,
                                                              unsigned char bCacheNV, uint32_t iVersion)
{
    return gsm_cal_frame::Run(handle, "DLIX_GSM_RX_CALIBRATION_GENERATE_NV_CONSOLIDATED", [&](TRUX_CalDataManager& m) {
        return m.GSM_Rx_Calibration_Generate_and_Store_NV_Consolidated(iNvMode, pRecords, pOutput, bCacheNV != 0,
                                                                       iRecordCount, iVersion);
    });
}

} // extern "C"
