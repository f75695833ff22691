#include "sweep/SweepParams.h"

void RZCCalTypeFlags_Init(RZCCalTypeFlags& f)
{
    f = RZCCalTypeFlags{};
    f.Enable_NV_Write = 1;
    f.Enable_Sweep_Mode = 1;
    f.Enable_Timer = 1;
    f.Enable_Rx_FullPath_Cal = 1;
    f.Enable_Multiple_Rx_Path_Cal = 1;
    f.Enable_Multiple_FBRx_Path_Cal = 1;
    f.Enable_Discovery_Sweep = 1;
    f.Enable_4_Rx_Path_Cal = 1;
}

void RZCCommonParams_Init(RZCCommonParams& c)
{
    c = RZCCommonParams{};
    c.Data_Seg_Duration_us = 10000;
    c.Data_Max_Response_size = 16000;
    c.Ref_Channel = -1;
}

void RZCSweepParamBlock_Init(RZCSweepParamBlock& b)
{
    b = RZCSweepParamBlock{};
    b.band = -1;
    RZCCalTypeFlags_Init(b.rxOptions);
    RZCCommonParams_Init(b.common);
    RZCXOCalParams& xo = b.xoCal;
    xo.XO_Action = 1;
    xo.DL_Level_dBm = -50.0;  // as the other downlink levels of the node
    xo.Min_Ft_Samples = 5;
    xo.Max_Ft_Samples = 100;
    xo.Substage_Time = 10;
    xo.Timeout_Time = 30000;
    xo.Update_NV = 3;
    xo.Xtal = 4;
    xo.LNA_Gain_State = 2;
}

void ESCSweepParams_InitFresh(ESCSweepParams& p)
{
    p = ESCSweepParams{};
    RZCCalTypeFlags_Init(p.rxOptions);
}
