#include "sweep/CESCParams.h"

CESCParams::CESCParams()
{
    InitSweepSettings();
}

CESCParams::~CESCParams() = default;

void CESCParams::InitSweepSettings()
{
    ESCParamBlock_InitFresh(paramBlock);
    paramBlock.sweeps.clear();
}
