#pragma once
// The fixed catalogue of result codes: 624 rows, then a terminator row whose
// number and severity are 0 and whose texts are empty.

#include <cstdint>

// One row of the catalogue. The texts are string literals (or the exception
// error-name constants), so the table is complete before any dynamic
// initialisation runs.
struct ErrorCodeTableRow {
    int32_t number;
    const char* name;
    uint8_t severity;
    const char* description;
    const char* code;
    const char* context;
};

inline constexpr int kErrorCodeTableRows = 624;
inline constexpr int kErrorCodeTableSize = kErrorCodeTableRows + 1;

extern const ErrorCodeTableRow ErrorCodeTable[kErrorCodeTableSize];
