// The ZSCPI measurement manager on the RF bench, through the factory, at
// dialect versions 1.5 and 1.9: set-up with the loss tables, the Tx power
// of the bench's phone, a linearizer sweep and an Rx-only sweep, checked
// against the emulated tester's command log.
#include "ZscpiManagerTestSupport.h"

#include <cmath>

#include "cleancal/CRFCalCleanMeasurementManagerFactory.h"
#include "phonelib/ftm/DlixFtmControlApi.h"
#include "phonelib/ftm/DlixFtmModeApi.h"
#include "phonelib/band/CBandHelper.h"

namespace {

using namespace zscpi_manager_test;

class ZscpiOnBench : public ZscpiManagerFixture, public ::testing::WithParamInterface<const char*> {
protected:
    void SetUp() override {
        Start(GetParam());
        owned.reset();
        IRFCalCleanMeasurementManager* object = CRFCalCleanMeasurementManagerFactory::getObject();
        manager = dynamic_cast<CRFCalCleanMeasurementManager_ZentrovaSCPI*>(object);
        ASSERT_NE(manager, nullptr) << object->ClassName();
        manager->SetLinkManager(link.get());
        EXPECT_EQ(CRFCalCleanMeasurementManagerFactory::getObject(), object);
        Sent();
    }
    bool V19() const { return std::string(GetParam()) == "1.9"; }
    std::string Level(const char* value) const {
        return std::string(V19() ? "ZNTV:SENSe:POWer:REFerence " : "ZNTV:SENSe:RLEVl ") + value;
    }
};

TEST_P(ZscpiOnBench, TxPowerOfTheBenchPhoneAfterSetUp) {
    const std::string mmem = V19() ? "ZNTV:MMEMory:" : "ZNTV:MMEM:";
    Manager().TE_Set_Technology(1);
    bool reload = false;
    Manager().TE_Get_Apply_Path_Loss(reload);
    EXPECT_TRUE(reload);
    Manager().TE_Set_Band(100, 0, false);
    // Uplink, main and auxiliary downlink tables, once.
    const Lines stores = SentStarting({mmem + "STORe:CORRection"});
    EXPECT_EQ(stores, (Lines{mmem + "STORe:CORRection 'UplinkLosses'", mmem + "STORe:CORRection 'DownlinkLosses'",
                             mmem + "STORe:CORRection 'AuxDownlinkLosses'"}));
    ASSERT_TRUE(emulator->Table("UplinkLosses"));
    EXPECT_EQ(emulator->Table("UplinkLosses")->entries, (std::map<double, double>{{1.92e9, 0.5}, {1.98e9, 0.9}}));
    EXPECT_EQ(emulator->Table("DownlinkLosses")->entries,
              (std::map<double, double>{{2.11e9, 1.24}, {2.17e9, 1.6}}));
    Manager().TE_Get_Apply_Path_Loss(reload);
    EXPECT_FALSE(reload);
    EXPECT_EQ(Manager().GetLoadedLossTableName(), "BENCH");
    Manager().TE_Set_Band(100, 0, false);
    EXPECT_TRUE(Sent().empty());

    Manager().TE_Set_Channel_Frequency(1950.0);
    EXPECT_EQ(Sent(), (Lines{"ZNTV:SENSe:FREQ:CENTer 1.95e+009", "ZNTV:SYSTem:OPC?"}));
    // The phone emulator reports what the library sets: 3 dBm at the phone,
    // 0.7 dB of uplink loss at 1950 MHz.
    PhoneModel();
    phone = std::make_unique<BenchPhone>(*bench);
    ASSERT_NE(phone->handle, nullptr);
    DLIX_FTM_SET_MODE(phone->handle, 9);
    DLIX_FTM_SET_CHAN(phone->handle, 9750);
    DLIX_FTM_SET_PA_RANGE(phone->handle, 0);
    DLIX_FTM_SET_TX_GAIN_INDEX(phone->handle, 86);
    DLIX_FTM_SET_TX_ON(phone->handle);
    Manager().TE_Set_UL_Expected_Level(3.0);
    Manager().TE_Config_Tx_Power_Meas();
    EXPECT_EQ(Sent(), (Lines{Level("3"), "ZNTV:SYSTem:OPC?", "ZNTV:SENSe:TRIGger:TYPE FREE",
                             "ZNTV:SENSe:SWEep:COUNt 1"}));
    const double expected = bench->PhoneTxDbm(bench->PhoneState());
    EXPECT_DOUBLE_EQ(expected, 3.0);
    EXPECT_NEAR(Manager().TE_Measure_Tx_Power(), expected, 0.01);
    const char* init = V19() ? "ZNTV:SENSe:POWer:INITiate" : "ZNTV:INIT:SENSe:POWer";
    EXPECT_EQ(Sent(), (Lines{"ZNTV:SENSe:DWELl 0.5", "ZNTV:SENSe:SWEep:COUNt 1", "ZNTV:SYSTem:OPC?", init,
                             "ZNTV:FETCh:SENSe:POWer?"}));

    // From an expected level far below the phone's power: the tester reports
    // over range and the manager raises the level 5 dB at a time.
    DLIX_FTM_SET_TX_GAIN_INDEX(phone->handle, 105);  // 12.5 dBm
    Manager().TE_Set_UL_Expected_Level(-5.0);
    Sent();
    EXPECT_NEAR(Manager().TE_Measure_Tx_Power(), 12.5, 0.01);
    EXPECT_EQ(SentStarting({V19() ? "ZNTV:SENSe:POWer:REFerence" : "ZNTV:SENSe:RLEVl"}),
              (Lines{Level("0"), Level("5"), Level("10")}));
    EXPECT_DOUBLE_EQ(Manager().GetExpectedLevel(), 10.0);
}

TEST_P(ZscpiOnBench, LinearizerSweepFetchesTheBenchPowersInOrder) {
    Manager().TE_Set_Technology(1);
    Manager().TE_Set_Band(100, 0, false);
    Phone(0);
    std::vector<TE_Segment> segments = Segments(20, 9750, 2.0);
    std::vector<rfbench::TxState> states;
    for (size_t i = 0; i < segments.size(); ++i) {
        rfbench::TxState s = bench->PhoneState();
        s.gainIndex = 100 - static_cast<int32_t>(i) * 3;
        s.paState = i < 12 ? 0 : 1;
        states.push_back(s);
        segments[i].expectedUlPowerDbm = std::round(bench->PhoneTxDbm(s));
    }
    bench->ReportSweep(states);
    Sent();
    Manager().TE_Config_Cal_Sweep(segments, 0, 0, false, 0, 0, false);
    const Lines sent = Sent();
    const auto has = [&sent](const std::string& c) { return std::find(sent.begin(), sent.end(), c) != sent.end(); };
    std::string frequencies = "ZNTV:SENSe:LIST:SEGMent:FREQuency:CENTer 1.95e+009";
    for (int i = 1; i < 20; ++i) frequencies += ",1.95e+009";
    EXPECT_TRUE(has(frequencies));
    const auto at = [&sent](const std::string& c) { return std::find(sent.begin(), sent.end(), c) - sent.begin(); };
    EXPECT_LT(at("*CLS"), at(frequencies));
    EXPECT_EQ(at(frequencies) + 1, at("*ESR?"));
    EXPECT_TRUE(has(std::string(V19() ? "ZNTV:SENSe:LIST:SEGMent:COUNt 20" : "ZNTV:SENSe:LIST:SEGMent:COUNT 20")));
    EXPECT_TRUE(has(V19() ? "ZNTV:SENSe:LIST:MOFFset 0.2" : "ZNTV:SENSe:LIST:MOFFset 0.2"));
    EXPECT_TRUE(has("ZNTV:SENSe:LIST:SEGMent:DURation 2"));
    EXPECT_TRUE(has("ZNTV:SENSe:LIST:MDURation 1.6"));
    EXPECT_TRUE(has(V19() ? "ZNTV:SENSe:TRIGger:LEVel -25" : "ZNTV:SENSe:TRIGger:LEVEl -25"));
    EXPECT_TRUE(has(V19() ? "ZNTV:WCDMa:SENSe:FILTer:TYPE 'WCDMA'" : "ZNTV:SENSe:FILTer:TYPE 'WCDMA'"));
    EXPECT_TRUE(has("ZNTV:SENSe:LIST:SEGMent:OPERation 1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1"));
    EXPECT_EQ(Manager().GetChannelSegmentCounts(), (std::vector<int32_t>{20}));

    Manager().TE_Start_Cal_Sweep(false);
    EXPECT_EQ(Sent(), (Lines{V19() ? "ZNTV:POWer:LIST:INITiate" : "ZNTV:INIT:POWer:LIST", "ZNTV:SYSTem:OPC?"}));
    Manager().Wait_For_Meas_To_Complete(2000, "POWer");
    std::vector<std::vector<double>> results;
    Manager().TE_Get_Cal_Sweep_Results(results, 0, false);
    ASSERT_EQ(results.size(), 1u);
    ASSERT_EQ(results[0].size(), 20u);
    for (size_t i = 0; i < 20; ++i) EXPECT_NEAR(results[0][i], bench->PhoneTxDbm(states[i]), 0.01) << i;
}

// A combined list sweep over two channels as the connected self-calibration
// runs it: configured and started in TxRx form, waited for with a time
// allowance, fetched as one power list per channel run.
TEST_P(ZscpiOnBench, TxRxListSweepIsWaitedForAndFetchedPerChannel) {
    Manager().TE_Set_Technology(1);
    Manager().TE_Set_Band(100, 0, false);
    Phone(0);
    std::vector<TE_Segment> segments = Segments(8, 9750, 2.0);
    std::vector<rfbench::TxState> states;
    for (size_t i = 0; i < segments.size(); ++i) {
        if (i >= 4) segments[i].channel = 9800;
        rfbench::TxState s = bench->PhoneState();
        s.gainIndex = 100 - static_cast<int32_t>(i) * 4;
        states.push_back(s);
        segments[i].expectedUlPowerDbm = std::round(bench->PhoneTxDbm(s));
    }
    bench->ReportSweep(states);
    Manager().TE_Config_Cal_Sweep(segments, 0, 0, true, 0, 1, false);
    EXPECT_EQ(Manager().GetChannelSegmentCounts(), (std::vector<int32_t>{4, 4}));
    tester->SetListBusyPolls(3);
    Manager().TE_Start_Cal_Sweep(true);
    Sent();
    Manager().TE_Wait_For_Tx_Sweep_To_Complete(500);
    EXPECT_EQ(SentStarting({"ZNTV:SENSe:POWer:LIST:STATus?"}), Lines(4, "ZNTV:SENSe:POWer:LIST:STATus?"));
    std::vector<std::vector<double>> results(1);
    Manager().TE_Get_Cal_Sweep_Results(results, 0, 0, 0, 0, true);
    ASSERT_EQ(results.size(), 2u);
    ASSERT_EQ(results[0].size(), 4u);
    ASSERT_EQ(results[1].size(), 4u);
    for (size_t i = 0; i < segments.size(); ++i)
        EXPECT_NEAR(results[i / 4][i % 4], bench->PhoneTxDbm(states[i]), 0.01) << i;
    // The fetch leaves the tester without its loss tables, so the next
    // measurement loads them again.
    EXPECT_FALSE(emulator->Table("UplinkLosses"));
    EXPECT_TRUE(Manager().IsLossTableReloadNeeded());
    Manager().TE_Set_UL_Expected_Level(0.0);
    Manager().TE_Config_Cal_Sweep(segments, 0, 0, true, 0, 1, false);
    EXPECT_TRUE(emulator->Table("UplinkLosses"));
}

TEST_P(ZscpiOnBench, TxRxListFailuresNameTheOperation) {
    Manager().TE_Set_Technology(1);
    Manager().TE_Set_Band(100, 0, false);
    // The allowance is doubled: 5 ms lets the list poll for 10 ms.
    tester->SetListBusyPolls(1000000);
    Manager().TE_Start_Cal_Sweep(true);
    EXPECT_EQ(Thrown([&] { Manager().TE_Wait_For_Tx_Sweep_To_Complete(5); }).first,
              std::string("Measurement did not complete. in the allowed timeout of 10 ms. ") + kClass +
                  "Wait_For_Meas_To_Complete");
    // A reading whose reliability code is not 0 stops the fetch.
    emulator->SetBenchHook([](const std::string& c, std::optional<std::string>& reply) {
        if (c.find("SENSe:POWer:LIST?") == std::string::npos) return false;
        reply = "0,-10.5,1,-11.0,0,-12.0";
        return true;
    });
    std::vector<std::vector<double>> results(1);
    EXPECT_EQ(Thrown([&] { Manager().TE_Get_Cal_Sweep_Results(results, 0, 0, 0, 0, true); }).first,
              " Measurement indicator : 1 = " + CZentrovaSCPICommonManager::GetMeasurementStatusText(1) + ". " +
                  kClass + "TE_Get_RxTx_Vs_Freq_Results");
    // A reading without a number is refused, not taken as 0 dBm.
    emulator->SetBenchHook([](const std::string& c, std::optional<std::string>& reply) {
        if (c.find("SENSe:POWer:LIST?") == std::string::npos) return false;
        reply = "0,-10.5,0,NAN?";
        return true;
    });
    EXPECT_EQ(Thrown([&] { Manager().TE_Get_Cal_Sweep_Results(results, 0, 0, 0, 0, true); }).first,
              std::string("Measurement index 1 has no power: \"NAN?\". ") + kClass + "TE_Get_RxTx_Vs_Freq_Results");
    // GSM has no analyzer power list.
    Manager().TE_Set_Technology(2);
    EXPECT_EQ(Thrown([&] { Manager().TE_Wait_For_Tx_Sweep_To_Complete(500); }).first,
              "Technology " + CBandHelper::TechnologyToString(2) + " not yet supported. " + kClass +
                  "TE_Wait_For_Tx_Sweep_To_Complete");
}

TEST_P(ZscpiOnBench, RxOnlySweepSendsTheFiveLists) {
    Manager().TE_Set_Technology(1);
    std::vector<TE_Segment> segments = Segments(3, 9750, 2000.0);
    segments[0].dlLevelDbm = -80.0;
    segments[1].dlLevelDbm = -95.5;
    segments[2].dlLevelDbm = -60.0;
    segments[2].frequencyOffsetKHz = 500;
    Manager().TE_Config_Cal_Rx_Sweep(segments, 0, 0, 1);
    Lines lists = SentStarting({"ZNTV:SOURce:LIST:SEGMent:", "ZNTV:WCDMa:SOURce:LIST:SEGMent:"});
    const std::string waveform = V19() ? "ZNTV:WCDMa:SOURce:LIST:SEGMent:WAVEform 'WCDMA_R99'"
                                       : "ZNTV:SOURce:LIST:SEGMent:WAVEform WCDMA_R99";
    EXPECT_EQ(lists, (Lines{waveform, "ZNTV:SOURce:LIST:SEGMent:COUNt 4",
                            "ZNTV:SOURce:LIST:SEGMent:FREQuency 2.14e+009,2.14e+009,2.14e+009,2.1405e+009",
                            "ZNTV:SOURce:LIST:SEGMent:POWer -110,-80,-95.5,-60",
                            "ZNTV:SOURce:LIST:SEGMent:STATe OFF,ON, ON, ON",
                            "ZNTV:SOURce:LIST:SEGMent:WAVEform 'CW','CW','CW','CW'",
                            "ZNTV:SOURce:LIST:SEGMent:DURation 2,2,2,2"}));
    EXPECT_EQ(emulator->StateValue("state"), "OFF");
}

INSTANTIATE_TEST_SUITE_P(Versions, ZscpiOnBench, ::testing::Values("1.5", "1.9"));

}  // namespace
