#pragma once
// The zero-filled response buffers of a data record whose results the phone
// returns in bulk: the data results buffer and, named at its byte 19332911,
// a second buffer of 29645597 bytes.
#include <cstdint>
#include <cstdlib>
#include <memory>

#include "phonelib/ftm/SequenceBuildBlocks.h"

struct EscDataResponseBuffers {
    static constexpr size_t kInnerSize = 29645597;
    static constexpr size_t kInnerSlot = 19332911;  // pointer slot in the outer buffer, zero here

    struct FreeDeleter {
        void operator()(uint8_t* p) const { std::free(p); }
    };
    std::unique_ptr<cal_sweep_data_seq_cal_res_type> outer;
    std::unique_ptr<uint8_t, FreeDeleter> inner;
};

// A fresh, zero-filled pair; throws std::bad_alloc when memory runs out.
std::shared_ptr<EscDataResponseBuffers> MakeEscDataResponseBuffers();
