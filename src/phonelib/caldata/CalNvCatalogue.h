#pragma once
// The calibrated NV catalogue rows known to this build, in registration order.
#include <cstddef>
#include <cstdint>

struct CalNvCatalogueRow {
    int32_t nvId;
    const char* name;
    int32_t valueCount;
    int32_t dataType;
    int32_t flag;
    int32_t measurementType;
    int32_t nvModeId;
    int32_t state;
};

extern const CalNvCatalogueRow kCalNvCatalogue[];
extern const size_t kCalNvCatalogueSize;
