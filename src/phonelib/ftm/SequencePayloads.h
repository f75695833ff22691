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

    // Taken from and returned to the pool of this block type.
    static void* operator new(std::size_t n) { return PayloadBlockPool<ftm_seq_cal_data_opcode_req>::Allocate(n); }
    static void operator delete(void* p, std::size_t n) { PayloadBlockPool<ftm_seq_cal_data_opcode_req>::Deallocate(p, n); }
};
static_assert(sizeof(ftm_seq_cal_data_opcode_req) == 1305 + 2);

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
