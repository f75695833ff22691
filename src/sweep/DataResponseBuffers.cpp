#include "sweep/DataResponseBuffers.h"

#include <new>

std::shared_ptr<EscDataResponseBuffers> MakeEscDataResponseBuffers()
{
    auto b = std::make_shared<EscDataResponseBuffers>();
    b->outer.reset(new cal_sweep_data_seq_cal_res_type);  // zero-filled by its allocator
    b->inner.reset(static_cast<uint8_t*>(std::calloc(EscDataResponseBuffers::kInnerSize, 1)));
    if (!b->inner)
        throw std::bad_alloc();
    return b;
}
