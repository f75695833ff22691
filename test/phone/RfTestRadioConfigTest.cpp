// FTM RF-test radio configure, drop and Tx control against the emulated
// phone's RF-test family: request properties, the configure report (rates
// and frequency adjust), failures and the two-group power split.
#include <gtest/gtest.h>

#include "PhoneTestSupport.h"
#include "base/CApplicationException.h"
#include "phone/RfTestRadioConfig.h"
#include "phone_emulator/RfTestEngine.h"
#include "phonelib/ftm/FtmPropertyList.h"
#include "repository/IGlobalRepository.h"

using namespace phone_test;

namespace {

using Properties = emu::RfTestEngine::Properties;

std::vector<uint32_t> Ids(const FtmPropertyList& list)
{
    std::vector<uint32_t> ids;
    for (uint32_t i = 0; i < list.count; ++i)
        ids.push_back(list.entries[i].type);
    return ids;
}

class RfTestRadioConfigTest : public PhoneLayerTest {
protected:
    void SetUp() override
    {
        PhoneLayerTest::SetUp();
        phone.Attach(NextPort());
        repository->RemoveValue("Adc_Dac_Rate_Info");
    }
    static RfTestCarrier Carrier(uint32_t technology)
    {
        RfTestCarrier c{};
        RfTestResults_SetDefaults(c);
        c.RfTestTechnology = technology;
        c.CommandSelector = 4;
        c.Technology = 1;
        c.Band = 8;
        c.UlChannel = 2787;
        c.DlChannel = 3012;
        c.Bandwidth = 3;
        for (int chain = 0; chain < 4; ++chain) {
            c.Rx.Device[chain] = static_cast<uint16_t>(chain);
            c.Rx.SigPath[chain] = static_cast<uint16_t>(10 + chain);
            c.Rx.AntPath[chain] = static_cast<uint16_t>(20 + chain);
        }
        c.Tx.Device = 5;
        c.Tx.SigPath = 15;
        c.Tx.AntPath = 25;
        return c;
    }

    IGlobalRepository* repository = GetGlobalRepository();
    EmulatedPhone phone;
    emu::RfTestEngine rfTest{phone.model};
    CFtmRfTestContext context;
};

TEST_F(RfTestRadioConfigTest, ConfigureRequestsFollowEachCarriersPaths)
{
    RfTestCarrier wcdma = Carrier(1);
    wcdma.SingleRx = wcdma.RxOnly = true;
    wcdma.Rx.PLLID[0] = 7;
    wcdma.Rx.LaneID[0] = 2;
    ASSERT_TRUE(context.FTM_RF_TEST_RadioConfigure({wcdma}, 0));
    EXPECT_EQ(rfTest.LastConfigureRequest(),
              (Properties{{1, 0}, {3, 0}, {9, 10}, {10, 20}, {18, 7}, {36, 2}, {5, 8}, {6, 3012}}));
    EXPECT_EQ(rfTest.LastConfigureWords(), std::make_pair(4u, 1u));

    // LTE with two Tx: the Tx1 block always names its PLL; NR with four Rx
    // gets Rx0 and Rx1 only.
    RfTestCarrier lte = Carrier(3), nr = Carrier(7);
    lte.SecondTx = true;
    lte.SingleRx = true;
    nr.FourRx = true;
    nr.RxAntennaCount = 4;
    nr.RxOnly = true;
    auto list = std::make_unique<FtmPropertyList>();
    ASSERT_TRUE(BuildRadioConfigureRequest({lte, nr}, *list, 1));
    const std::vector<uint32_t> expected = {1, 3, 9, 10, 5, 6, 7,                    // LTE Rx0, band, channel, bandwidth
                                            2, 3, 9, 10, 5, 6, 7,                    // Tx
                                            2, 3, 9, 18, 10, 5, 6, 7,                // Tx1
                                            1, 3, 9, 10, 4, 9, 10, 5, 6};            // NR Rx0, Rx1
    EXPECT_EQ(Ids(*list), expected);
    // Only the first carrier with last index 0; an index beyond the list is refused.
    ASSERT_TRUE(BuildRadioConfigureRequest({lte, nr}, *list, 0));
    EXPECT_EQ(list->count, 22u);
    EXPECT_FALSE(BuildRadioConfigureRequest({lte, nr}, *list, 2));
    EXPECT_EQ(FailureOf([&] { context.FTM_RF_TEST_RadioConfigure({lte}, 1); }),
              "GENERAL_EXCEPTION:Radio Configure request cannot be built for carriers 0 to 1 of 1");
}

TEST_F(RfTestRadioConfigTest, TheConfigureReportStoresRatesAndTheFrequencyAdjust)
{
    repository->SetInt("Adc_Dac_Rate_Info", 1, 3);
    RfTestCarrier lte = Carrier(3);
    lte.FreqAdjustEnabled = true;
    lte.FreqAdjust = -120;
    rfTest.SetConfigureAnswer({{1, 0}, {31, 61440}, {2, 1}, {31, (5000ull << 32) | 10000}, {2, 9}, {31, 1}, {14, 0xFFFFFF9C}},
                              0);
    ASSERT_TRUE(context.FTM_RF_TEST_RadioConfigure({lte}, 0));
    int64_t value = 0;
    repository->GetItem("Pcc_Adc_Rate", value);
    EXPECT_EQ(value, 61440);
    repository->GetItem("Scc1_DAC_Rate", value);
    EXPECT_EQ(value, 10000);
    repository->GetItem("Scc1_ETDAC_Rate", value);
    EXPECT_EQ(value, 5000);
    EXPECT_EQ(context.lastFrequencyAdjust, -100);
    EXPECT_NE(streams.Debug().find("Carrier 0: Tx Device = 5\nTotal Frequency adjust applied(Hz) =  -100\n"),
              std::string::npos);
    const Properties request = rfTest.LastConfigureRequest();
    EXPECT_EQ(request[request.size() - 2], (std::pair<uint32_t, uint64_t>{11, static_cast<uint64_t>(-120)}));

    rfTest.SetConfigureAnswer({}, 5);
    EXPECT_EQ(FailureOf([&] { context.FTM_RF_TEST_RadioConfigure({lte}, 0); }),
              "GENERAL_EXCEPTION:Radio Configure response was received with - error code -0x0005");
    EXPECT_EQ(context.lastFrequencyAdjust, -100);
}

TEST_F(RfTestRadioConfigTest, DropRequests)
{
    ASSERT_TRUE(context.FTM_RF_TEST_RadioConfigureDrop({}));
    EXPECT_TRUE(rfTest.LastConfigureRequest().empty());
    EXPECT_EQ(rfTest.LastConfigureWords(), std::make_pair(0u, 0u));
    RfTestCarrier lte = Carrier(3);
    lte.LteOption = 1;
    ASSERT_TRUE(context.FTM_RF_TEST_RadioConfigureDrop({lte}));
    EXPECT_EQ(rfTest.LastConfigureRequest(), (Properties{{22, 1}}));
    rfTest.SetConfigureAnswer({}, 0x2A);
    EXPECT_EQ(FailureOf([&] { context.FTM_RF_TEST_RadioConfigureDrop({lte}); }),
              "GENERAL_EXCEPTION:DLIX_FTM_RF_TEST_CMD_RADIO_CONFIGURE Drop command failed.");
    EXPECT_NE(streams.Debug().find("Radio Configure response was received with error code 0x002a\n"), std::string::npos);
}

TEST_F(RfTestRadioConfigTest, TxControlSplitsThePowerAndRefusesASplitWithoutAllocation)
{
    uint32_t first = 0, second = 0;
    ASSERT_TRUE(SplitTxPower(230, 10, first, second));
    EXPECT_EQ(first, 215u);
    EXPECT_EQ(second, 176u);
    for (int32_t bad : {0, -3})
        EXPECT_FALSE(SplitTxPower(230, bad, first, second));

    RfTestTxSetting v2x;
    v2x.technology = 8;
    v2x.commandWord = 6;
    v2x.txPower = 230;
    v2x.allocationB = 10;
    v2x.property3 = 1;
    v2x.property12 = 10;
    v2x.property13 = 0x3FF;
    ASSERT_TRUE(context.FTM_RF_TEST_TxControl({v2x}));
    EXPECT_EQ(rfTest.LastTxControlWords(), std::make_pair(6u, 8u));
    const Properties expected = {{1, 0}, {2, 0}, {4, 215}, {5, 0}, {7, 10}, {9, 0}, {8, 0}, {11, 0}, {3, 1}, {1, 0},
                                 {2, 0}, {4, 176}, {5, 0}, {7, 0}, {9, 0}, {8, 2}, {11, 0}, {3, 1}};
    EXPECT_EQ(rfTest.LastTxControlRequest(), expected);

    // GSM list mode: only the list entries.
    RfTestTxSetting gsm;
    gsm.technology = 2;
    gsm.listMode = 1;
    gsm.listCount = 2;
    gsm.property11 = 3;
    gsm.list[1].property10 = 1;
    gsm.list[1].property8 = 9;
    gsm.extraQuery = 1;
    ASSERT_TRUE(context.FTM_RF_TEST_TxControl({gsm}));
    EXPECT_EQ(rfTest.LastTxControlRequest(), (Properties{{1, 0}, {2, 0}, {11, 3}, {10, 0}, {4, 0}, {3, 0}, {8, 0},
                                                          {11, 3}, {10, 1}, {4, 0}, {3, 0}, {8, 9}, {16, 0}}));

    v2x.allocationB = 0;
    const Properties before = rfTest.LastTxControlRequest();
    EXPECT_EQ(FailureOf([&] { context.FTM_RF_TEST_TxControl({v2x}); }),
              "GENERAL_EXCEPTION:The Tx power cannot be split into two groups: allocation B is 0, it must be above 0");
    EXPECT_EQ(rfTest.LastTxControlRequest(), before);  // nothing sent

    rfTest.SetTxControlError(1);
    EXPECT_EQ(FailureOf([&] { context.FTM_RF_TEST_TxControl({gsm}); }),
              "GENERAL_EXCEPTION:DLIX_FTM_RF_TEST_CMD_TX_CONTROL command failed.");
}

} // namespace
