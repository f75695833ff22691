// Defaults of the unconnected self-calibration record of one RF path.
#include <gtest/gtest.h>

#include "sweep/ESCLookupMap.h"
#include "sweep/SweepParams.h"

TEST(UnconnectedCalParams, DefaultRecordRunsNothingButKeepsTheServiceFlags)
{
    const UnconnectedCalParams p;
    const RZCTxCommonOptions& t = p.txOptions;
    const uint8_t calibrations[] = {
        t.Enable_FBRx_Droop, t.Enable_FBRx_RSB, t.Enable_Full_Bias_Linearizers, t.Enable_APT_Linearizers,
        t.Enable_AAPT_Linearizers, t.Enable_APT_FComp, t.Enable_XPT_FComp, t.Enable_Offset_Calibration,
        t.Enable_Tx_XPT, t.Enable_Tx_Delay, t.Enable_Tx_Delay_Fcomp, t.Enable_GSM_DACal, t.Enable_GSM_DPDCal,
        t.Enable_XPT0, t.Enable_TxCal_RGIMeasLen, t.Enable_PRx_IP2Cal, t.Enable_DRx_IP2Cal,
        t.Enable_Segment_Length_Discovery, t.Enable_NDR_Calibration, t.Enable_Tx_XPT_Calibration, t.XptCharEnabled,
        t.Skip_Radio_Setup, t.Skip_Radio_TearDown, t.Skip_DeInit, t.Enable_Delayed_Response};
    for (uint8_t flag : calibrations)
        EXPECT_EQ(flag, 0);
    EXPECT_EQ(t.Enable_Push_FBRxGain_Data, 1);
    EXPECT_EQ(t.Enable_NV_Write, 1);
    EXPECT_EQ(t.Enable_Timer, 1);
    EXPECT_EQ(t.Enable_Multiple_Tx_Path_Cal, 1);
    EXPECT_EQ(t.Radio_Setup_Version, 0);

    EXPECT_EQ(p.aapt.Fixed_RGI_IQ_backoff_db, 9.0);
    EXPECT_EQ(p.aapt.Ptarget_margin_db, 1.5);
    EXPECT_EQ(p.gsm.LSE_Max_Limit, 1000u);
    EXPECT_EQ(p.gsm.Exp_DpdCal_Pwr, -99.0);
    EXPECT_EQ(p.gsm.Dpd_Cal_RGI, 255);
    EXPECT_EQ(p.gsm.Override_Tx_Path, 0);
    EXPECT_EQ(p.xptDelay.extraDelay2, 20);
    EXPECT_EQ(p.ip2.Poll_Interval, 1000);
    EXPECT_EQ(p.ip2.Poll_Timeout, 100000u);
    EXPECT_EQ(p.ip2.IP2CalMask, 0u);
    EXPECT_EQ(p.XptCharTxDevice, -1);
    EXPECT_EQ(p.ForcedTxPathIndex, -1);
    EXPECT_EQ(p.UsePathSetIndex, 0);
    EXPECT_EQ(p.PathSetIndex, 0);
}

TEST(UnconnectedCalParams, LookupMapMakesDefaultRecordsForMissingKeys)
{
    ESCLookupMap<UnconnectedCalParams> map;
    ESCLookupKey wildcard;
    UnconnectedCalParams& made = map[wildcard];
    EXPECT_EQ(made.UsePathSetIndex, 0);
    EXPECT_EQ(made.gsm.Override_Tx_Path, 0);
    EXPECT_EQ(made.txOptions.Enable_NV_Write, 1);
    // Copies are whole values.
    made.ip2.IP2CalBWList = {10, 20};
    UnconnectedCalParams copy = made;
    copy.ip2.IP2CalBWList.push_back(40);
    EXPECT_EQ(made.ip2.IP2CalBWList.size(), 2u);
}
