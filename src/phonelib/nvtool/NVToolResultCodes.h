#pragma once
// The NV tool's result codes and their texts.
#include <cstdint>
#include <string>

// The text of a code from 0 to 30; an empty text for any other code.
const std::string& NVToolResultCodeText(int32_t code);
