#pragma once
// Builds a dictionary key with every attribute given, for the generated
// key tables.

#include <cstdint>

#include "base/ParamKey.h"

inline ParamKey MakeKey(const char* key, const char* label, const char* units, int32_t logLevel, int32_t base,
                        KeyFormatter formatter) {
    ParamKey k(key, label, units, formatter);
    k.lp = logLevel;
    k.base = base;
    return k;
}
