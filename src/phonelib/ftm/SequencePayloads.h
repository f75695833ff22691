#pragma once
// Payload records of a self-calibration segment that the RZC packer reads
// and the result walk fills: packed little-endian records of fixed size;
// their pointer slots stay zero and nested blocks are owned beside them.
#include <cstddef>
#include <cstdint>

#include "phonelib/ftm/PayloadBlockPool.h"

#pragma pack(push, 1)

// Polling of a segment (32 bytes).
struct cal_sweep_polling {
    uint8_t a;
    uint8_t b;
    uint16_t c;
    uint32_t value;
    uint64_t eventMask;
    uint32_t conditionA[2];
    uint32_t conditionB[2];

    // Taken from and returned to the pool of this block type.
    static void* operator new(std::size_t n) { return PayloadBlockPool<cal_sweep_polling>::Allocate(n); }
    static void operator delete(void* p, std::size_t n) { PayloadBlockPool<cal_sweep_polling>::Deallocate(p, n); }
};
static_assert(sizeof(cal_sweep_polling) == 32);

// Data opcode request (1305 bytes) at the positions its writers use: the
// 10-byte head (version, a byte the packer sends as 1, NV commit mode,
// technology, channel, index byte), the frequency and the request marker,
// the action-2048 group (FBRx results attached, their kind = the request
// type, the slot of the nested results block), the action-4096 group
// (flag, calibration flags, NV write mask, band, sub-band), the typed-item
// group (flag, two bytes, item count, items slot) and the request flag in
// the last byte. Pointer slots stay zero; nested blocks are owned beside
// the segment.
struct ftm_seq_cal_data_opcode_req {
    uint8_t version;
    uint8_t headByte1;
    uint16_t nvCommitMode;
    uint8_t technology;
    int32_t channel;
    uint8_t indexByte;
    uint32_t frequencyKHz;
    uint32_t requestMarker;   // 4096 on the data steps of a sweep
    uint8_t action2048;       // FBRx gain results attached
    uint32_t subType2048;     // their kind (2 to 7): the request type
    uint8_t reserved23[1272 - 23];
    uint32_t listSlot2048;    // pointer slot, zero
    uint8_t action4096;       // plain data step
    uint32_t value4096[2];    // calibration flags, NV write mask
    uint16_t word4096;        // band
    uint8_t byte4096;         // sub-band
    uint8_t reserved1288[1295 - 1288];
    uint8_t typedItems;       // flag
    uint8_t typedA;
    uint8_t typedFlag;
    uint16_t itemCount;
    uint32_t itemsSlot;       // pointer slot, zero
    uint8_t isDataRequest;    // nonzero: a data request

    // The 32-bit request type the result walk reads (FBRx NV generation when
    // 2 to 7).
    int32_t RequestType() const { return static_cast<int32_t>(subType2048); }

    // Taken from and returned to the pool of this block type.
    static void* operator new(std::size_t n) { return PayloadBlockPool<ftm_seq_cal_data_opcode_req>::Allocate(n); }
    static void operator delete(void* p, std::size_t n) { PayloadBlockPool<ftm_seq_cal_data_opcode_req>::Deallocate(p, n); }
};
static_assert(sizeof(ftm_seq_cal_data_opcode_req) == 1305);
static_assert(offsetof(ftm_seq_cal_data_opcode_req, nvCommitMode) == 2 &&
              offsetof(ftm_seq_cal_data_opcode_req, technology) == 4 &&
              offsetof(ftm_seq_cal_data_opcode_req, channel) == 5 &&
              offsetof(ftm_seq_cal_data_opcode_req, indexByte) == 9 &&
              offsetof(ftm_seq_cal_data_opcode_req, frequencyKHz) == 10 &&
              offsetof(ftm_seq_cal_data_opcode_req, requestMarker) == 14 &&
              offsetof(ftm_seq_cal_data_opcode_req, action2048) == 18 &&
              offsetof(ftm_seq_cal_data_opcode_req, subType2048) == 19 &&
              offsetof(ftm_seq_cal_data_opcode_req, listSlot2048) == 1272 &&
              offsetof(ftm_seq_cal_data_opcode_req, action4096) == 1276 &&
              offsetof(ftm_seq_cal_data_opcode_req, value4096) == 1277 &&
              offsetof(ftm_seq_cal_data_opcode_req, word4096) == 1285 &&
              offsetof(ftm_seq_cal_data_opcode_req, byte4096) == 1287 &&
              offsetof(ftm_seq_cal_data_opcode_req, typedItems) == 1295 &&
              offsetof(ftm_seq_cal_data_opcode_req, itemCount) == 1298 &&
              offsetof(ftm_seq_cal_data_opcode_req, itemsSlot) == 1300 &&
              offsetof(ftm_seq_cal_data_opcode_req, isDataRequest) == 1304);

// FBRx gain results of one band pushed to the phone with a data request
// (action 2048, sub-types 4 to 7): format, uint16 band, sub-band, path
// count (at most 24), then paths of 7368 bytes (signal path, RFM device,
// antenna path, PLL id, duration, NV container, up to 4 groups of 1834
// bytes: key, up to 8 channels of 229 bytes: channel, up to 8 measurements
// of 28 bytes).
namespace FbrxGainPaths {
constexpr size_t kSize = 176837;
constexpr size_t kFormat = 0, kBand = 1, kSubBand = 3, kPathCount = 4, kPaths = 5, kPath = 7368, kMaxPaths = 24;
namespace Path {
constexpr size_t kSignalPath = 0, kDevice = 16, kAntenna = 18, kPll = 20, kDuration = 22, kNvContainer = 28, kGroupCount = 30,
                 kGroups = 32, kGroup = 1834, kMaxGroups = 4;
}
namespace Group {
constexpr size_t kKey = 0, kChannelCount = 1, kChannels = 2, kChannel = 229, kMaxChannels = 8;
}
namespace Channel {
constexpr size_t kChannel = 0, kMeasCount = 4, kMeas = 5, kMeasSize = 28, kMaxMeas = 8;
}
static_assert(kPaths + kMaxPaths * kPath == kSize && Path::kGroups + Path::kMaxGroups * Path::kGroup == kPath);
static_assert(Group::kChannels + Group::kMaxChannels * Group::kChannel == Path::kGroup);
static_assert(Channel::kMeas + Channel::kMaxMeas * Channel::kMeasSize == Group::kChannel);
} // namespace FbrxGainPaths
struct cal_sweep_fbrx_gain_paths_results {
    uint8_t bytes[FbrxGainPaths::kSize];

    // Taken from and returned to the pool of this block type.
    static void* operator new(std::size_t n) { return PayloadBlockPool<cal_sweep_fbrx_gain_paths_results>::Allocate(n); }
    static void operator delete(void* p, std::size_t n) { PayloadBlockPool<cal_sweep_fbrx_gain_paths_results>::Deallocate(p, n); }
};

// One typed item of a data request (5577 bytes): uint16 item type, then the
// type's fields from byte 2 in the order the item body sends them (types
// 11 and 12 are the two halves of type 10 and keep its positions).
struct DataOpcodeItem {
    static constexpr size_t kSize = 5577;
    uint8_t bytes[kSize];
};

// Data opcode response (15 bytes).
struct ftm_seq_cal_data_opcode_res {
    uint8_t status;
    uint16_t nvId;
    uint32_t nvWriteTimeUs;
    uint32_t rfCalResultsSlot;  // pointer slot, zero
    uint32_t charResultsSlot;   // pointer slot, zero

    // Taken from and returned to the pool of this block type.
    static void* operator new(std::size_t n) { return PayloadBlockPool<ftm_seq_cal_data_opcode_res>::Allocate(n); }
    static void operator delete(void* p, std::size_t n) { PayloadBlockPool<ftm_seq_cal_data_opcode_res>::Deallocate(p, n); }
};
static_assert(sizeof(ftm_seq_cal_data_opcode_res) == 15);

// FBRx gain execute parameters (5 bytes).
struct ftm_seq_cal_exec_fbrxgain_parameters {
    uint8_t variant;
    uint16_t value16;
    uint8_t value8a;
    uint8_t value8b;

    // Taken from and returned to the pool of this block type.
    static void* operator new(std::size_t n) { return PayloadBlockPool<ftm_seq_cal_exec_fbrxgain_parameters>::Allocate(n); }
    static void operator delete(void* p, std::size_t n) { PayloadBlockPool<ftm_seq_cal_exec_fbrxgain_parameters>::Deallocate(p, n); }
};
static_assert(sizeof(ftm_seq_cal_exec_fbrxgain_parameters) == 5);

#pragma pack(pop)
