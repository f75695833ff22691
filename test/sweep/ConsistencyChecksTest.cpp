// ESC parameter consistency checks and the RSB calibration elements kept in
// the global repository.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "sweep/ESCParamBlock.h"
#include "sweep/EscConsistencyChecks.h"

namespace {

using Errors = std::vector<std::string>;

TEST(ConsistencyChecks, ListSizes)
{
    Errors errors;
    ESC_CheckListSizesMatch(3, 3, "PA State List", "RGI List", "Linearizer sweep", errors);
    EXPECT_TRUE(errors.empty());
    ESC_CheckListSizesMatch(2, 3, "PA State List", "RGI List", "Linearizer sweep", errors);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0], "\"PA State List\" size for Linearizer sweep is not equal to \"RGI List\" size. They are 2 "
                         "and 3 respectively");
}

TEST(ConsistencyChecks, FBGainSweptPoints)
{
    const std::string lesser = "\"FB Gain State Swpt value for FB Gain State ";
    const struct {
        std::vector<int32_t> states;
        std::vector<double> points;
        Errors expected;
    } cases[] = {
        {{3, 2, 1}, {-10, -20, -30}, {}},
        {{3, 2, 1}, {-10, -5, -30}, {lesser + "3 is lesser than FB Gain State Swpt value for FB Gain State 2"}},
        {{1, 2, 3}, {-30, -20, -10}, {}},
        {{1, 1}, {-10, -10}, {lesser + "1 is greater than FB Gain State Swpt value for FB Gain State 1"}},
        {{1, 1}, {-10, -9}, {}},
        // every pair is checked, also after a failure
        {{1, 2, 0}, {5, 4, 6},
         {lesser + "1 is greater than FB Gain State Swpt value for FB Gain State 2",
          lesser + "2 is lesser than FB Gain State Swpt value for FB Gain State 0"}},
        {{4}, {100}, {}},
        {{}, {}, {}},
        {{1, 2}, {5}, {"\"Size of FBGain_Cal_Gain_State_Swpt_List should be 2. Current value is  1"}},
    };
    for (const auto& c : cases) {
        Errors errors;
        ESC_CheckFBGainSweptPoints(c.points, c.states, errors);
        EXPECT_EQ(errors, c.expected) << c.states.size();
    }
}

ESCSweepParams Sweep(uint16_t type)
{
    ESCSweepParams p;
    p.sweepType = type;
    return p;
}

std::string Describe(const ESCCrossSweepCheck& c)
{
    return std::to_string(c.Kind) + " " + std::to_string(c.SweepTypeA) + "@" + std::to_string(c.IndexA) + "/" +
           std::to_string(c.SweepTypeB) + "@" + std::to_string(c.IndexB) + " [" + c.NameA + "|" + c.NameB + "] " +
           std::to_string(c.ValueA) + "," + std::to_string(c.ValueB) + " (" + c.ListA + ")(" + c.ListB + ")";
}

std::vector<std::string> Checks(const ESCParamBlock& block)
{
    std::vector<std::string> out;
    for (const ESCCrossSweepCheck& c : ESC_BuildCrossSweepChecks(block))
        out.push_back(Describe(c));
    return out;
}

TEST(ConsistencyChecks, OnlySweepOneGivesOneItem)
{
    ESCParamBlock block;
    block.sweeps.push_back(Sweep(1));
    block.sweeps.push_back(Sweep(2));
    block.sweeps[1].classicChecks.Ref_Channel = 18300;
    block.sweeps[1].classicChecks.ChannelList = "18000,18300,18600";
    EXPECT_EQ(Checks(block), (std::vector<std::string>{
                                 "5 2@1/2@1 [Ref_Channel| XPT_Swp1_Channel_List] 18300,0 (18000,18300,18600)()"}));
    EXPECT_TRUE(ESC_BuildCrossSweepChecks(ESCParamBlock{}).empty());
}

TEST(ConsistencyChecks, XptSweepsItemsInOrderCarryForwardUnsetFields)
{
    ESCParamBlock block;
    block.sweeps = {Sweep(15), Sweep(2), Sweep(6), Sweep(7), Sweep(106)};
    ESCClassicCheckValues& pin = block.sweeps[0].classicChecks;
    pin.IqGain = 100;
    pin.EnvScale = 200;
    ESCClassicCheckValues& one = block.sweeps[1].classicChecks;
    one.Ref_Channel = 1;
    one.ChannelList = "1,2";
    one.IqGain = 101;
    one.EnvScale = 201;
    ESCClassicCheckValues& two = block.sweeps[2].classicChecks;
    two.ChannelList = "1";
    two.EptMeasPwrList = "20,21";
    two.EtMeasPwrList = "25";
    ESCClassicCheckValues& three = block.sweeps[3].classicChecks;
    three.Ref_Channel = 2;
    three.ChannelList = "2";
    three.EptMeasPwrList = "22";
    three.EptCalcPwrList = "23";
    block.sweeps[4].classicChecks.Tx_Int_Cal_Power_List = "10,5";
    EXPECT_EQ(Checks(block),
              (std::vector<std::string>{
                  "5 2@1/2@1 [Ref_Channel| XPT_Swp1_Channel_List] 1,0 (1,2)()",
                  "10 106@4/2@1 [Tx_Int_Cal_Power_List| XPT_Swp1_Channel_List] 1,0 (10,5)()",
                  "9 15@0/2@1 [XPT_PinCal_Swp_IQ_Gain|XPT_Swp1_IQ_Gain] 100,101 (10,5)()",
                  "9 15@0/2@1 [XPT_PinCal_Swp_Env_Scale|XPT_Swp1_Env_Scale] 200,201 (10,5)()",
                  "0 6@2/2@1 [XPT_Swp2_Channel_List|XPT_Swp1_Channel_List] 200,201 (1)(1,2)",
                  "7 6@2/6@2 [EPT_Swp2_Meas_Pwr_List|XPT_Swp1_Channel_List] 200,201 (20,21)(1,2)",
                  "7 6@2/6@2 [ET_Swp2_Meas_Pwr_List|XPT_Swp1_Channel_List] 200,201 (25)(1,2)",
                  "5 7@3/7@3 [ref channel and channel list|XPT_Swp1_Channel_List] 2,201 (2)(1,2)",
                  "7 7@3/7@3 [EPT_Swp3_Meas_Pwr_List|XPT_Swp1_Channel_List] 2,201 (22)(1,2)",
                  "7 7@3/7@3 [EPT_Swp3_Calc_Pwr_List|XPT_Swp1_Channel_List] 2,201 (23)(1,2)",
                  "1 7@3/6@2 [EPT_Swp3_Meas_Pwr_List|EPT_Swp2_Meas_Pwr_List] 2,201 (22)(20,21)",
                  "0 7@3/2@1 [XPT_Swp3_Channel_List|XPT_Swp1_Channel_List] 2,201 (2)(1,2)",
              }));
}

TEST(ConsistencyChecks, FreqCompSweepsAgainstSweepsOneAndTwo)
{
    ESCParamBlock block;
    block.sweeps = {Sweep(11), Sweep(8), Sweep(6), Sweep(2)};
    ESCClassicCheckValues& stagger = block.sweeps[0].classicChecks;
    stagger.RefChannelList = "R11";
    stagger.TxChannelList = "T11";
    stagger.RxChannelList = "X11";
    stagger.EtMeasPwrList = "E11";
    ESCClassicCheckValues& fcomp = block.sweeps[1].classicChecks;
    fcomp.RefChannelList = "R8";
    fcomp.TxChannelList = "T8";
    fcomp.RxChannelList = "X8";
    fcomp.EptCalcPwrList = "C8";
    block.sweeps[2].classicChecks.EptCalcPwrList = "C6";
    block.sweeps[3].classicChecks.ChannelList = "S1";
    const std::vector<std::string> checks = Checks(block);
    const std::vector<std::string> tail(checks.end() - 9, checks.end());
    EXPECT_EQ(tail, (std::vector<std::string>{
                        "4 8@1/8@1 [Ref_Channel and Tx_Channel_List|Tx_Channel_List] 0,0 (R8)(T8)",
                        "4 8@1/8@1 [Ref_Channel|Rx_Channel_List] 0,0 (R8)(X8)",
                        "7 8@1/8@1 [EPT_Fcomp_Calc_Pwr_List|Rx_Channel_List] 0,0 (C8)(X8)",
                        "1 8@1/6@2 [EPT_Fcomp_Calc_Pwr_List|EPT_Swp2_Calc_Pwr_List] 0,0 (C8)(C6)",
                        "0 8@1/2@3 [XPT_Fcomp_Ref_Channel_List|XPT_Swp1_Channel_List] 0,0 (R8)(S1)",
                        "4 11@0/11@0 [Ref_Channel_List|Tx_Channel_List] 0,0 (R11)(T11)",
                        "4 11@0/11@0 [Ref_Channel_List|Rx_Channel_List] 0,0 (R11)(X11)",
                        "7 11@0/11@0 [ET Meas power|Rx_Channel_List] 0,0 (E11)(X11)",
                        // the ET list of sweep 2 is empty: no pair
                        "0 11@0/2@3 [channel list|XPT_Swp1_Channel_List] 0,0 (R11)(S1)",
                    }));
}

} // namespace
