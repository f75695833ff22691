#pragma once
// Binary blobs of the RF-test and RF-debug measurement responses: a
// property whose type is a blob type is followed in the response by as many
// data bytes as its value says. The parsers split such a property area into
// the property list and copies of the blobs.
#include <cstdint>
#include <string>
#include <vector>

#include "phonelib/ftm/FtmPropertyList.h"

struct FtmBlob {
    uint32_t type = 0;
    uint64_t size = 0;          // byte count as announced
    std::vector<uint8_t> data;  // the copy (empty for a count of 0)
};

struct FtmBlobList {
    static constexpr uint32_t kCapacity = 64;
    uint32_t count = 0;
    FtmBlob entries[kCapacity];
    void Release()
    {
        for (FtmBlob& b : entries)
            b = FtmBlob();
        count = 0;
    }
};

// Codebook override: the caller's items {type, length L, 8 value bytes} and
// the 384-byte result (8 groups x 2 sub-groups x {eight uint16, eight bytes}).
#pragma pack(push, 1)
struct CodebookItem {
    uint32_t type;
    uint32_t length;
    uint8_t value[8];
};
#pragma pack(pop)
static_assert(sizeof(CodebookItem) == 16);
struct CodebookItemList {
    static constexpr uint32_t kCapacity = 256;
    uint32_t count = 0;
    CodebookItem items[kCapacity] = {};
};
constexpr unsigned kCodebookResultSize = 384;

// Splits area (size bytes, starting with the first property) into
// properties->count properties (the count is set by the caller and cut to
// what was parsed) and the blobs of the given types. Returns false, with
// every copy released, when a blob runs past the area or the blob list is
// full. debugDump: a text file the work is traced into (empty: none).
bool ParseFtmBlobs(const uint8_t* area, size_t size, const std::vector<uint32_t>& blobTypes, FtmPropertyList& properties,
                   FtmBlobList& blobs, const std::string& debugDump = {});
// The three forms the measurements use.
bool ParseRxMeasureBlobs(const uint8_t* area, size_t size, FtmPropertyList& properties, FtmBlobList& blobs);
bool ParseBlobsOfType(uint32_t blobType, const uint8_t* area, size_t size, FtmPropertyList& properties, FtmBlobList& blobs);
bool ParseBlobsWithDebugDump(const std::vector<uint32_t>& blobTypes, const uint8_t* area, size_t size, FtmPropertyList& properties,
                             FtmBlobList& blobs);

// Property bytes a radio-configure response carries for this request list
// and sub-type, and those of a Tx-control or capability response.
uint32_t RfTestRadioConfigResponseSize(const FtmPropertyList& request, uint32_t subType);
uint32_t RfTestPropertyResponseSize(const FtmPropertyList& request);
