#include "phonelib/diag/DiagEventNames.h"

#include <cstring>

void GetEventName(uint32_t eventId, char* destination, unsigned destinationSize)
{
    static const char kNotFound[] = "EVENT_NOT_FOUND_IN_TRUX_LIST";
    if (destination == nullptr || destinationSize == 0)
        return;
    std::strncpy(destination, kNotFound, destinationSize - 1);
    destination[destinationSize - 1] = '\0';
    const uint16_t id = static_cast<uint16_t>(eventId);
    for (unsigned i = 0; i < kDiagEventNameCount; ++i) {
        if (kDiagEventNames[i].id == id) {
            const size_t len = std::strlen(kDiagEventNames[i].name);
            if (len + 1 < 256 && len + 1 <= destinationSize)
                std::memcpy(destination, kDiagEventNames[i].name, len + 1);
            return;
        }
    }
}
