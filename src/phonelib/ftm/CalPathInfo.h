#pragma once
// The phone's unified Tx/Rx calibration path information and its RF path
// information: large fixed records (packed, little-endian) that the two
// path queries clear and fill, kept by the caller and reused.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace CalPath {

constexpr size_t kSize = 43835622;
constexpr size_t kHeaderValue = 0;  // uint32
constexpr size_t kVersion = 4;      // uint32
constexpr size_t kBandCount = 8;    // uint16
constexpr size_t kBands = 10;
constexpr size_t kBand = 707026;
constexpr size_t kMaxBands = 62;
namespace Band {
constexpr size_t kBandId = 0, kByte = 2, kValueA = 3, kValueB = 7, kPathCount = 11, kPaths = 13, kPath = 567, kMaxPaths = 1000,
                 kIdcCount = 567013, kIdcs = 567014, kIdc = 35003, kMaxIdcs = 4;
}
namespace Path {
constexpr size_t kId = 0, kRfm = 2, kRxCount = 12, kRx = 13, kTxCount = 29, kTx = 30, kMaxAssociated = 8, kProp7Second = 46,
                 kProp7First = 47, kProp8 = 48, kProp6Byte = 49, kProp6Value = 50, kNdrLead = 54, kNdr = 55, kNdrState = 16,
                 kMaxNdr = 32;
}
namespace Idc {
constexpr size_t kType = 0, kEntryCount = 1, kEntries = 3, kEntry = 35, kMaxEntries = 1000, kValueCount = 14, kValues = 15,
                 kMaxValues = 5;
}
static_assert(kBands + kMaxBands * kBand == kSize);
static_assert(Band::kPaths + Band::kMaxPaths * Band::kPath == Band::kIdcCount);
static_assert(Band::kIdcs + Band::kMaxIdcs * Band::kIdc == kBand && Path::kNdr + Path::kMaxNdr * Path::kNdrState == Band::kPath);

} // namespace CalPath

struct UnifiedTxRxCalPathInfo {
    std::vector<uint8_t> bytes = std::vector<uint8_t>(CalPath::kSize);
};

namespace RfPath {
constexpr size_t kSize = 533207;
constexpr size_t kLastPacket = 0, kCompressed = 1, kFormat = 2, kVersion = 3, kEntryCount = 5, kEntries = 7, kEntry = 43,
                 kMaxEntries = 12400;
static_assert(kEntries + kMaxEntries * kEntry == kSize);
} // namespace RfPath

struct RfPathInformation {
    std::vector<uint8_t> bytes = std::vector<uint8_t>(RfPath::kSize);
};

// Parses a version-0 property stream into the record; true at the clean end
// of the stream, false (logged) at the first error, keeping what was stored.
class DataLogFileHandler;
bool FTM_UNIFIED_TX_RX_CAL_PATH_PROCESS_VERSION0_INFO(const uint8_t* stream, size_t length, UnifiedTxRxCalPathInfo& out,
                                                       DataLogFileHandler& log);
