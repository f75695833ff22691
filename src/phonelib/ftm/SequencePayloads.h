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

// Data opcode request (1305 bytes): the 10-byte head's values, the request
// flag and the three action groups; the rest of the record is the phone's.
struct ftm_seq_cal_data_opcode_req {
    uint8_t version;
    uint16_t word;
    uint8_t byte3;
    uint32_t value;
    uint8_t byte8;
    uint8_t isDataRequest;    // nonzero: a data request
    uint8_t action2048;       // flag
    uint32_t subType2048;
    uint32_t listSlot2048;    // pointer slot, zero
    uint8_t action4096;       // flag
    uint32_t value4096[2];
    uint32_t wordSlot4096;    // pointer slot, zero (the value is word4096 below)
    uint8_t byte4096;
    uint8_t typedItems;       // flag
    uint8_t typedA;
    uint8_t typedFlag;
    uint8_t rest[1305 - 36];
    uint16_t word4096;        // the uint16 the 4096 action sends (owned here)
    int32_t requestType;      // FBRx results kind: 2 to 7 = the phone generates FBRx NV (owned here)

    // Taken from and returned to the pool of this block type.
    static void* operator new(std::size_t n) { return PayloadBlockPool<ftm_seq_cal_data_opcode_req>::Allocate(n); }
    static void operator delete(void* p, std::size_t n) { PayloadBlockPool<ftm_seq_cal_data_opcode_req>::Deallocate(p, n); }
};
static_assert(sizeof(ftm_seq_cal_data_opcode_req) == 1305 + 6);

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
