#pragma once
// Keys of the XPT characterization results: an RF path in the phone's record
// layout, and the key of one path and Volterra kernel configuration.
#include <cstdint>
#include <tuple>

struct RfmPathKey {
    uint16_t rfmDevice = 0;
    uint16_t signalPath = 0;
    uint16_t antennaPath = 0;
    uint16_t reserved = 0;
    uint16_t pllId = 0;

    bool operator==(const RfmPathKey& o) const
    {
        return rfmDevice == o.rfmDevice && signalPath == o.signalPath && antennaPath == o.antennaPath &&
               reserved == o.reserved && pllId == o.pllId;
    }
    // Path order: signal path, RFM device, antenna path, PLL id, reserved.
    bool PathLess(const RfmPathKey& o) const
    {
        return std::tie(signalPath, rfmDevice, antennaPath, pllId, reserved) <
               std::tie(o.signalPath, o.rfmDevice, o.antennaPath, o.pllId, o.reserved);
    }
};

struct VolterraKernelResultKey {
    RfmPathKey path;
    uint8_t kernelMaskVersion = 0;
    uint32_t fullKernelMask = 0;  // takes no part in the ordering
    uint32_t tapX1Delay = 0;
    uint32_t tapX2Delay = 0;
    uint16_t iqSamples = 0;

    bool operator<(const VolterraKernelResultKey& o) const
    {
        if (!(path == o.path))
            return path.PathLess(o.path);
        return std::tie(kernelMaskVersion, tapX1Delay, tapX2Delay, iqSamples) <
               std::tie(o.kernelMaskVersion, o.tapX1Delay, o.tapX2Delay, o.iqSamples);
    }
};
