#pragma once
// What the handler's files share: the sweep and its information at an
// index (a bad index throws "Invalid Sweep Index"), the two action bytes,
// and the profiler category of the handler's operations.
#include <cstdint>
#include <string>

#include "base/CApplicationException.h"
#include "sweep/CESCParams.h"

namespace esc_handler {

constexpr uint32_t kProfileCategory = 4;

inline void CheckIndex(const CESCParams& params, uint16_t index)
{
    if (size_t(index) >= params.sweeps.size() || size_t(index) >= params.sweepInfos.size())
        throw CApplicationException("GENERAL_EXCEPTION", "Invalid Sweep Index " + std::to_string(index), "", -1, "");
}

inline uint8_t TesterAction(const ESCSweepInfo& info) { return uint8_t(info.testerActionByAgent & 0xFFu); }
inline uint8_t UEAction(const ESCSweepInfo& info) { return info.ueActionByAgent; }

} // namespace esc_handler
