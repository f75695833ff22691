#include "phonelib/ftm/FtmBlobList.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "platform/PathMap.h"

namespace detail_FtmBlobList {

// The trace file of the RF-debug Rx measurement (null when none).
struct Trace {
    std::FILE* file = nullptr;
    explicit Trace(const std::string& path)
    {
        if (!path.empty())
            file = std::fopen(platform::MapPath(path).string().c_str(), "w");
    }
    ~Trace()
    {
        if (file != nullptr)
            std::fclose(file);
    }
    Trace(const Trace&) = delete;
    Trace& operator=(const Trace&) = delete;
};

} // namespace detail_FtmBlobList

bool ParseFtmBlobs(const uint8_t* area, size_t size, const std::vector<uint32_t>& blobTypes, FtmPropertyList& properties,
                   FtmBlobList& blobs, const std::string& debugDump)
{
    detail_FtmBlobList::Trace trace(debugDump);
    if (trace.file != nullptr)
        std::fputs("Processing blob data...\n", trace.file);
    blobs.Release();
    const uint32_t announced = properties.count;
    size_t at = 0;
    uint32_t parsed = 0;
    for (; parsed < announced && parsed < FtmPropertyList::kCapacity; ++parsed) {
        if (area == nullptr || at > size || size - at < 12)
            break;
        FtmProperty p;
        std::memcpy(&p.type, area + at, 4);
        std::memcpy(&p.value, area + at + 4, 8);
        at += 12;
        properties.entries[parsed] = p;
        bool isBlob = false;
        for (uint32_t t : blobTypes) {
            if (trace.file != nullptr)
                std::fprintf(trace.file, "Type = %u , Blob Prop Type = %u\n", t, p.type);
            if (t == p.type) {
                isBlob = true;
                break;
            }
        }
        if (!isBlob)
            continue;
        const int64_t bytes = static_cast<int64_t>(p.value);
        if (blobs.count >= FtmBlobList::kCapacity || (bytes > 0 && static_cast<uint64_t>(bytes) > size - at)) {
            blobs.Release();  // a blob past the answer, or no room for it
            properties.count = 0;
            return false;
        }
        FtmBlob& b = blobs.entries[blobs.count++];
        b.type = p.type;
        b.size = p.value;
        if (bytes > 0) {
            b.data.assign(area + at, area + at + bytes);
            at += static_cast<size_t>(bytes);
        }
        if (trace.file != nullptr) {
            std::fputs("Blob Type found\n", trace.file);
            std::fprintf(trace.file, "Blob Counter = %d \n", static_cast<int>(blobs.count));
            std::fprintf(trace.file, "addr num_binary_data_bytes = 0x%p \n", static_cast<const void*>(b.data.data()));
            std::fprintf(trace.file, "Number of binary data bytes = %u \n", static_cast<unsigned>(bytes > 0 ? bytes : 0));
        }
    }
    properties.count = parsed;
    return true;
}

bool ParseRxMeasureBlobs(const uint8_t* area, size_t size, FtmPropertyList& properties, FtmBlobList& blobs)
{
    return ParseFtmBlobs(area, size, {13, 54, 55, 56}, properties, blobs);
}

bool ParseBlobsOfType(uint32_t blobType, const uint8_t* area, size_t size, FtmPropertyList& properties, FtmBlobList& blobs)
{
    return ParseFtmBlobs(area, size, {blobType}, properties, blobs);
}

bool ParseBlobsWithDebugDump(const std::vector<uint32_t>& blobTypes, const uint8_t* area, size_t size, FtmPropertyList& properties,
                             FtmBlobList& blobs)
{
    return ParseFtmBlobs(area, size, blobTypes, properties, blobs, "c:\\temp\\debug.txt");
}

uint32_t RfTestRadioConfigResponseSize(const FtmPropertyList& request, uint32_t subType)
{
    const uint32_t n = std::min(request.count, FtmPropertyList::kCapacity);
    if (subType == 6 || subType == 7)
        return 12 * n + 60;
    uint32_t bytes = n == 0 ? 12 : 0;
    for (uint32_t i = 0; i < n; ++i) {
        switch (request.entries[i].type) {
        case 11: bytes += 36; break;
        case 19: bytes += 12; break;
        case 31: bytes += 96; break;
        default: break;
        }
    }
    return bytes;
}

uint32_t RfTestPropertyResponseSize(const FtmPropertyList& request)
{
    const uint32_t n = std::min(request.count, FtmPropertyList::kCapacity);
    uint32_t bytes = 0;
    for (uint32_t i = 0; i < n; ++i)
        if (request.entries[i].type == 16)
            bytes += 12;
    return bytes;
}
