#include "keys/RfPathFormatters.h"

#include <cstdint>

#include "base/ParamKey.h"

namespace {
using key_formatter_detail::ReadInt;
}  // namespace

void FormatPathType(const void* value, std::string& out) {
    switch (ReadInt(value)) {
        case 0: out = "PRx"; break;
        case 1: out = "DRx"; break;
        case 2: out = "Tx"; break;
        default: out = "UNK"; break;
    }
}

void FormatTransceiverType(const void* value, std::string& out) {
    switch (ReadInt(value)) {
        case 0: out = "Rx"; break;
        case 1: out = "Tx"; break;
        default: out = "UNK"; break;
    }
}

void FormatCalibrationAction(const void* value, std::string& out) {
    switch (ReadInt(value)) {
        case 0: out = "NO_CAL"; break;
        case 1: out = "FULL_CAL"; break;
        case 2: out = "OFFSET_CAL"; break;
        default: break;
    }
}

void FormatSignalPathCapability(const void* value, std::string& out) {
    static const char* const kBits[] = {" Default ", " Alt Path ", " MIMO ", " LTE_D ", " Sawless/Enhanced-TDD "};
    const uint32_t bits = static_cast<uint32_t>(ReadInt(value));
    for (int bit = 0; bit < 16; ++bit) {
        if (bits & (1u << bit)) out += bit < 5 ? kBits[bit] : " UNK ";
    }
}

void AntennaTypeToName(const void* value, std::string& out) {
    switch (ReadInt(value)) {
        case 0: out = "PATCH"; break;
        case 1: out = "DIPOLE"; break;
        case 255: out = "INVALID"; break;
        default: out = "UNKNOWN"; break;
    }
}

void PolarizationToName(const void* value, std::string& out) {
    switch (ReadInt(value)) {
        case 0: out = "HORIZONTAL"; break;
        case 1: out = "VERTICAL"; break;
        case 255: out = "INVALID"; break;
        default: out = "UNKNOWN"; break;
    }
}

void PlatformTypeToName(const void* value, std::string& out) {
    switch (ReadInt(value)) {
        case 0: out = "UE"; break;
        case 1: out = "CPE"; break;
        case 255: out = "INVALID"; break;
        default: out = "UNKNOWN"; break;
    }
}

void AntennaModuleTypeToName(const void* value, std::string& out) {
    const int32_t v = ReadInt(value);
    out = (v >= 0 && v <= 38) ? std::to_string(v) : "UNKNOWN";
}
