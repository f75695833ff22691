#include "sweep/agents/EscTesterReadings.h"

namespace esc_readings {

bool MeasuredStepsOnly(const TE_Capabilities& caps) { return caps.listModeSupport != 0; }

std::vector<size_t> ReadingSteps(const std::vector<ESCSegmentTiming>& steps, size_t first, size_t readings,
                                 bool measuredOnly)
{
    std::vector<size_t> out;
    out.reserve(readings);
    for (size_t k = first; k < steps.size() && out.size() < readings; ++k)
        if (!measuredOnly || steps[k].execute != 0)
            out.push_back(k);
    return out;
}

} // namespace esc_readings
