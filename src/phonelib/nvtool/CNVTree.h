#pragma once
// An NV tree item: a variable-size item whose value 0 is the tree's bytes.
#include <cstdint>

#include "phonelib/nvtool/NVItem.h"

// True for the ids of the unified RFNV trees (29618..29624, 30000..30013).
bool IsRfnvTreeID(uint16_t id);

class CNVTree : public NVItem {
public:
    explicit CNVTree(uint16_t id);

    // The length of value 0.
    int32_t GetSize() const override;
};
