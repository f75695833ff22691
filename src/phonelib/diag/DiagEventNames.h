#pragma once
// Fixed table of diag event ids and their names.
#include <cstdint>

struct DiagEventNameRow {
    uint16_t id;
    const char* name;
};

extern const DiagEventNameRow kDiagEventNames[];
extern const unsigned kDiagEventNameCount;

// Copies the event's name into destination (at least 29 bytes; callers pass
// 256), or "EVENT_NOT_FOUND_IN_TRUX_LIST" when the id (low 16 bits) is unknown.
void GetEventName(uint32_t eventId, char* destination, unsigned destinationSize = 256);
