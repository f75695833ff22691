#pragma once
// Static device information the ESC test hands to the algorithm under
// "Switchpoint Data": per PA state, the start-power and end-power bounds of
// the linearizer window (dBm x 10).
#include <cstdint>
#include <map>

class Cstaticinfo {
public:
    struct SwitchPoints {
        double StartPowerBound = 0.0;
        double EndPowerBound = 0.0;
    };

    virtual ~Cstaticinfo() = default;

    // The bounds of a PA state; (0, 0) when the PA state has none.
    SwitchPoints Get(uint8_t paState) const
    {
        auto it = SwitchPointsByPaState.find(paState);
        return it == SwitchPointsByPaState.end() ? SwitchPoints{} : it->second;
    }

    std::map<uint8_t, SwitchPoints> SwitchPointsByPaState;
};
