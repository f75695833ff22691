#pragma once
// An NV tree item: a variable-size item whose value 0 is the tree's bytes.
#include <cstdint>
#include <string>

#include "phonelib/nvtool/NVItem.h"

// True for the ids of the unified RFNV trees (29618..29624, 30000..30013).
bool IsRfnvTreeID(uint16_t id);

class CNVTree : public NVItem {
public:
    explicit CNVTree(uint16_t id);

    // value[index] as upper-case hexadecimal bytes separated by blanks.
    bool GetValueText(int32_t mode, int32_t radix, std::string& text, int index, bool packed) const override;
    // The length of value 0.
    int32_t GetSize() const override;
};
