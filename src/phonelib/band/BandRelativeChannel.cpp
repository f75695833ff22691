#include "phonelib/band/CBandHelper.h"

int CBandHelper::BandRelativeChannel(int nvModeId, int channel)
{
    if (nvModeId == 172)
        return channel - static_cast<int>(GetLTEBandParameters(20065).NOffsUL);
    if (nvModeId == 174)
        return channel - static_cast<int>(GetLTEBandParameters(20070).NOffsUL);
    return channel;
}
