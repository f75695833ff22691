#include "base/ParamKey.h"

namespace {
using key_formatter_detail::ReadInt;
}  // namespace

void FormatCommandDestination(const void* value, std::string& out) {
    switch (ReadInt(value)) {
        case 0: out = "System"; break;
        case 1: out = "GPIB"; break;
        case 2: out = "Serial"; break;
        case 3: out = "TCPIP"; break;
        case 4: out = "VISA"; break;
        case 5: out = "AT"; break;
        default: break;
    }
}

void FormatIoOperation(const void* value, std::string& out) {
    switch (ReadInt(value)) {
        case 0: out = "Read"; break;
        case 1: out = "Write"; break;
        case 2: out = "Write & Read"; break;
        default: break;
    }
}

void FormatEventCollectionMode(const void* value, std::string& out) {
    switch (ReadInt(value)) {
        case 0: out = "Blocking"; break;
        case 1: out = "Enable Events"; break;
        case 2: out = "Collect Events Result"; break;
        default: out = "Unknown"; break;
    }
}
