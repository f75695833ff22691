#include "sweep/SweepContext.h"

int32_t SweepContext::ComputeSegmentId()
{
    const int32_t position = frequencyMode != 0 ? frequencyIndex : channelIndex;
    int64_t add = int64_t(bandIndex) * 500000 + int64_t(rfPathIndex) * 20000 + int64_t(bandwidthIndex) * 2000 +
                  int64_t(position) * 100 + int64_t(builderIndex) * 10;
    if (segmentKind == 6)
        add += 10000;
    // The id is a 32-bit field on the phone; keep the arithmetic defined.
    segmentNumber = int32_t(uint32_t(int64_t(segmentNumber) + add));
    return segmentNumber;
}
