#pragma once
// One NV item as the calibration data manager's result functions produce
// it: the item identifier and the item's data bytes.
#include <cstdint>
#include <vector>

struct CalNVItemRecord {
    int32_t nvId = 0;
    std::vector<uint8_t> data;
};
