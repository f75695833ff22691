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

RZCTxCommonOptions UnconnectedCalTypeDefaults()
{
    RZCTxCommonOptions o;
    o.Enable_Push_FBRxGain_Data = 1;
    o.Enable_NV_Write = 1;
    o.Enable_Timer = 1;
    o.Enable_Multiple_Tx_Path_Cal = 1;
    return o;
}

RZCAaptParams UnconnectedAaptDefaults()
{
    RZCAaptParams a;
    a.Fixed_RGI_IQ_backoff_db = 9.0;
    a.Ptarget_margin_db = 1.5;
    return a;
}

RZCGsmTxParams UnconnectedGsmDefaults()
{
    RZCGsmTxParams g;
    g.LSE_Max_Limit = 1000;
    g.Dpd_PA_State = 0;
    g.Exp_DpdCal_Pwr = -99.0;
    g.Dpd_Cal_RGI = 255;
    g.Override_Tx_Path = 0;
    return g;
}

RZCIp2Params UnconnectedIp2Defaults()
{
    RZCIp2Params p;
    p.OIP2_Delta_Min_Limit_dB10 = 0;
    p.Poll_Interval = 1000;
    p.Poll_Timeout = 100000;
    return p;
}
