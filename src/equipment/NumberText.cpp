#include "equipment/NumberText.h"

#include "platform/WinFormat.h"

std::string ToStringDouble(double value) { return platform::WinFormat("%.10g", value); }

std::string ToStringInt(int value) { return std::to_string(value); }

std::string ToStringLong(int32_t value) { return std::to_string(value); }

std::string ToStringUInt(uint32_t value) { return std::to_string(value); }

std::string ToStringUShort(uint16_t value) { return std::to_string(value); }
