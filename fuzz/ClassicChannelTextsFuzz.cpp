// The comma-separated channel texts of a linearizer sweep's parameters
// ("APT_Channel_List", "Upper_Bound_Channel_List") as the classic agents
// split them: every input either gives channels or one error text.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "sweep/agents/ESCClassicTxSweep.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::vector<int32_t> channels;
    std::vector<std::string> errors;
    const bool ok = esc_classic::ParseChannelTexts(text, channels, errors);
    if (ok != errors.empty() || errors.size() > 1)
        __builtin_trap();
    return 0;
}
