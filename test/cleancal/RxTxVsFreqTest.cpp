// Composition of the RxTx-versus-frequency step matrix and the checks of the
// phone-side sweep request.
#include <gtest/gtest.h>

#include "CleanCalTestSupport.h"
#include "cleancal/StubMeasurementManagers.h"

namespace {
namespace detail_RxTxVsFreqTest {

using cleancal_test::ThrownText;

const StubManagerTexts kRxTxTexts = {"RxTxManager", "", "", "", "", ""};

class RxTxManager : public StubMeasurementManager {
public:
    RxTxManager() : StubMeasurementManager(((void)cleancal_test::InstallRoot(), kRxTxTexts)) {
        Set_Phone_Handle(reinterpret_cast<void*>(&m_fakePhone));
    }
    void Is_Equip_Present() override {}
    void ExtraTuning(bool on) { m_needsExtraDlTuning = on; }
    void TE_Config_RxTx_Vs_Freq(CTE_RxTx_Vs_Freq_Cfg_Params& t) override { testerGot = t; }
    void TE_Start_RxTx_Vs_Freq() override { started = true; }
    CTE_RxTx_Vs_Freq_Cfg_Params testerGot;
    bool started = false;

private:
    int m_fakePhone = 0;
};

struct Lists {
    CTE_RxTx_Vs_Freq_Cfg_Params t;
    CUUT_RxTx_Vs_Freq_Cfg_Params u;
};

// Downlink levels with Rx action 10 + i and AGC 100 + i; uplink levels with
// PDM 50 + i, PA range 1 and HDET action 1.
Lists Make(std::vector<double> dl, std::vector<double> ul, std::vector<int32_t> modes) {
    Lists l;
    l.t.DL_Level_List = dl;
    l.t.UL_Level_List = ul;
    l.u.Rx_Power_Mode_List = modes;
    for (size_t i = 0; i < dl.size(); ++i) {
        l.u.Rx_Action_List.push_back(10 + static_cast<int32_t>(i));
        l.u.Rx_AGC_List.push_back(100 + static_cast<int32_t>(i));
    }
    for (size_t i = 0; i < ul.size(); ++i) {
        l.u.Tx_PDM_List.push_back(50 + static_cast<int32_t>(i));
        l.u.PA_Range_List.push_back(1);
        l.u.HDET_Action_List.push_back(1);
    }
    return l;
}

TEST(RxTxVsFreq, PowerModesExpandTheRxSteps) {
    RxTxManager m;
    Lists l = Make({-60, -70}, {10, 11, 12, 13}, {0, 1});
    m.Compose_RxTx_Vs_Freq_Matrix(l.t, l.u, false);
    EXPECT_EQ(l.t.DL_Level_List, (std::vector<double>{-60, -60, -70, -70}));
    EXPECT_EQ(l.u.Rx_Power_Mode_List, (std::vector<int32_t>{0, 1, 0, 1}));
    EXPECT_EQ(l.u.Rx_Action_List, (std::vector<int32_t>{10, 10, 11, 11}));
    EXPECT_EQ(l.u.Rx_AGC_List, (std::vector<int32_t>{100, 100, 101, 101}));
    EXPECT_EQ(l.u.Tx_PDM_List, (std::vector<int32_t>{50, 51, 52, 53}));
}

TEST(RxTxVsFreq, StaggerLeadsRxAndTrailsTx) {
    RxTxManager m;
    Lists l = Make({-60, -61, -62}, {10, 11, 12}, {2});
    m.Compose_RxTx_Vs_Freq_Matrix(l.t, l.u, true);
    EXPECT_EQ(l.t.DL_Level_List, (std::vector<double>{-60, -60, -61, -62}));
    EXPECT_EQ(l.u.Rx_Action_List, (std::vector<int32_t>{255, 10, 11, 12}));
    EXPECT_EQ(l.u.Rx_AGC_List, (std::vector<int32_t>{100, 100, 101, 102}));
    EXPECT_EQ(l.u.Rx_Power_Mode_List, (std::vector<int32_t>{2, 2, 2, 2}));
    EXPECT_EQ(l.t.UL_Level_List, (std::vector<double>{10, 11, 12, 12}));
    EXPECT_EQ(l.u.Tx_PDM_List, (std::vector<int32_t>{50, 51, 52, 52}));
    EXPECT_EQ(l.u.PA_Range_List, (std::vector<int32_t>{1, 1, 1, 255}));
    EXPECT_EQ(l.u.HDET_Action_List, (std::vector<int32_t>{1, 1, 1, 0}));
}

TEST(RxTxVsFreq, ExtraTuningStepBeforeALevelChangeAndPadding) {
    RxTxManager m;
    m.ExtraTuning(true);
    Lists l = Make({-60, -60, -70}, {10}, {0});
    m.Compose_RxTx_Vs_Freq_Matrix(l.t, l.u, false);
    EXPECT_EQ(l.t.DL_Level_List, (std::vector<double>{-60, -60, -70, -70}));
    EXPECT_EQ(l.u.Rx_Action_List, (std::vector<int32_t>{10, 11, 255, 12}));
    EXPECT_EQ(l.u.Rx_AGC_List, (std::vector<int32_t>{100, 101, 0, 102}));
    // Three padding Tx steps follow the one given.
    EXPECT_EQ(l.u.Tx_PDM_List, (std::vector<int32_t>{50, 1, 1, 1}));
    EXPECT_EQ(l.u.PA_Range_List, (std::vector<int32_t>{1, 255, 255, 255}));
    EXPECT_EQ(l.u.HDET_Action_List, (std::vector<int32_t>{1, 0, 0, 0}));
    EXPECT_EQ(l.t.UL_Level_List, (std::vector<double>{10, 10, 10, 10}));

    // More Tx than Rx steps pads Rx with the last level and power mode.
    m.ExtraTuning(false);
    l = Make({-50}, {1, 2, 3}, {3});
    m.Compose_RxTx_Vs_Freq_Matrix(l.t, l.u, false);
    EXPECT_EQ(l.u.Rx_Action_List, (std::vector<int32_t>{10, 255, 255}));
    EXPECT_EQ(l.u.Rx_Power_Mode_List, (std::vector<int32_t>{3, 3, 3}));
    EXPECT_EQ(l.t.DL_Level_List, (std::vector<double>{-50, -50, -50}));
}

TEST(RxTxVsFreq, CompositionRefusals) {
    RxTxManager m;
    const std::string n = "IRFCalCleanMeasurementManager::Compose_RxTx_Vs_Freq_Matrix";
    Lists l = Make({-60}, {10}, {0, -1});
    EXPECT_EQ(ThrownText([&] { m.Compose_RxTx_Vs_Freq_Matrix(l.t, l.u, false); }),
              "Rx Power Mode less than 0 is not allowed. " + n);
    l = Make({-60, -61}, {10}, {0});
    l.u.Rx_AGC_List.pop_back();
    EXPECT_EQ(ThrownText([&] { m.Compose_RxTx_Vs_Freq_Matrix(l.t, l.u, false); }),
              "Downlink level and Rx AGC lists must equal in size. They are 2 and 1 respectively. " + n);
    l = Make({-60}, {10, 11}, {0});
    l.u.Tx_PDM_List.push_back(3);
    EXPECT_EQ(ThrownText([&] { m.Compose_RxTx_Vs_Freq_Matrix(l.t, l.u, false); }),
              "Uplink level and Tx AGC lists must equal in size. They are 2 and 3 respectively. " + n);
    l = Make({-60}, {}, {0});
    EXPECT_EQ(ThrownText([&] { m.Compose_RxTx_Vs_Freq_Matrix(l.t, l.u, true); }),
              "Number of Max Expected Power Levels cannot be 0. " + n);
}

TEST(RxTxVsFreq, ConfigComposesForTesterAndPhone) {
    RxTxManager m;
    Lists l = Make({-60, -70}, {10, 11}, {0});
    l.t.Aux_List = {7};
    int32_t closing = 33;
    m.Config_RxTx_Vs_Freq(closing, l.t, l.u, true);
    EXPECT_EQ(m.testerGot, m.Get_RxTx_TE_Config_Composed());
    EXPECT_EQ(m.testerGot.Aux_List, std::vector<int32_t>{7});
    EXPECT_EQ(m.Get_RxTx_UUT_Config().Tx_PDM_List, (std::vector<int32_t>{50, 51, 51}));
    EXPECT_EQ(m.Get_RxTx_UUT_Config().Rx_Action_List, (std::vector<int32_t>{255, 10, 11}));
}

TEST(RxTxVsFreq, PhoneSweepLimitsCountTheClosingStep) {
    RxTxManager m;
    const std::string n = "IRFCalCleanMeasurementManager::UUT_Do_RxTx_Vs_Freq_Sweep";
    const auto phone = [](size_t steps, size_t channels) {
        CUUT_RxTx_Vs_Freq_Cfg_Params u;
        u.Channel_List.assign(channels, 9612);
        u.Tx_PDM_List.assign(steps, 60);
        u.PA_Range_List.assign(steps, 1);
        u.HDET_Action_List.assign(steps, 0);
        u.Rx_Action_List.assign(steps, 255);
        u.Rx_AGC_List.assign(steps, 0);
        u.Rx_Power_Mode_List.assign(steps, 0);
        return u;
    };
    int32_t closing = 5;
    // 19 steps and 16 channels pass every check and reach the phone library,
    // which refuses the handle of no phone.
    const auto repeat = [](const std::string& v, size_t k) {
        std::string out;
        for (size_t i = 0; i < k; ++i) out += v + " ";
        return out;
    };
    EXPECT_EQ(ThrownText([&] { m.UUT_Do_RxTx_Vs_Freq_Sweep(closing, phone(19, 16)); }),
              "DLIX_FTM_TX_RX_FREQ_CAL_SWEEP API failed.\nParameters: \nRxChain: 0\nNumFreqs: 16\nNumSteps: 20"
              "\nStepLength: 0\nChans: " + repeat("9612", 16) + "\nTxPDMs: " + repeat("60", 19) + "5 " +
                  "\nRxAGCs: " + repeat("0", 20) + "\nPARanges: " + repeat("1", 19) + "255 " +
                  "\nHDETActions: " + repeat("0", 20) + "\nRxActions: " + repeat("255", 20) + "\nPMs: " +
                  repeat("0", 20) + ". " + n);
    EXPECT_EQ(ThrownText([&] { m.UUT_Do_RxTx_Vs_Freq_Sweep(closing, phone(20, 1)); }),
              "Tx PDM List with 21 items exceeds FTM_TX_RX_FREQ_MAX_SEGMENTS of 20 counts. " + n);
    EXPECT_EQ(ThrownText([&] { m.UUT_Do_RxTx_Vs_Freq_Sweep(closing, phone(3, 17)); }),
              "Channel List with 17 items exceeds FTM_TX_RX_FREQ_MAX_FREQUENCIES of 16 counts. " + n);
    EXPECT_EQ(ThrownText([&] { m.UUT_Do_RxTx_Vs_Freq_Sweep(closing, phone(0, 1)); }),
              "PA Range list is empty, which is not allowed. " + n);
    CUUT_RxTx_Vs_Freq_Cfg_Params u = phone(3, 1);
    u.Rx_AGC_List.pop_back();
    EXPECT_EQ(ThrownText([&] { m.UUT_Do_RxTx_Vs_Freq_Sweep(closing, u); }),
              "PA Range and Rx AGC lists must have the same number of elements. They have 3 and 2 respectively. " + n);
    u = phone(3, 1);
    u.Rx_Power_Mode_List[1] = -2;
    EXPECT_EQ(ThrownText([&] { m.UUT_Do_RxTx_Vs_Freq_Sweep(closing, u); }),
              "Given Rx PM of-2 is less than 0, which is not allowed. " + n);
}

}  // namespace detail_RxTxVsFreqTest
}  // namespace

namespace {
namespace detail_GsmArfcnTest {

using cleancal_test::ThrownText;

const StubManagerTexts kGsmTexts = {"GsmManager", "", "", "", "", ""};

class GsmManager : public StubMeasurementManager {
public:
    GsmManager() : StubMeasurementManager(((void)cleancal_test::InstallRoot(), kGsmTexts)) {}
};

using FreqMap = std::map<int32_t, std::map<int32_t, double>>;

TEST(GsmArfcnFrequencies, OffsetAndHzFlags) {
    GsmManager m;
    struct Case {
        bool offset, hz;
        double ul0, dl0, ul10, dl10;
    };
    for (const Case& c : {Case{false, false, 890.0, 935.0, 892.0, 937.0},
                          Case{true, false, 890.0, 935.0677, 892.0, 937.0677},
                          Case{true, true, 890.0e6, (935.0 + 0.0677) * 1e6, 892.0e6, (937.0 + 0.0677) * 1e6}}) {
        FreqMap ul{{99, {{1, 1.0}}}}, dl;
        m.GSM_ComputeFreqFromARFCN(ul, dl, {{0, 10}}, {10}, c.offset, c.hz);
        EXPECT_DOUBLE_EQ(ul[10][0], c.ul0);
        EXPECT_DOUBLE_EQ(dl[10][0], c.dl0);
        EXPECT_DOUBLE_EQ(ul[10][10], c.ul10);
        EXPECT_DOUBLE_EQ(dl[10][10], c.dl10);
        EXPECT_EQ(ul.count(99), 1u);  // other entries are kept
    }
    FreqMap ul, dl;
    EXPECT_EQ(ThrownText([&] { m.GSM_ComputeFreqFromARFCN(ul, dl, {{0}, {1}}, {10, 0}, false, false); }),
              "Invalid GSM band, 0, selected. Please select a valid GSM band. "
              "IRFCalCleanMeasurementManager::GSM_ComputeFreqFromARFCN");
    EXPECT_EQ(ul.size(), 1u);  // the first RF mode was computed before the refusal
}

TEST(GsmFtmSequenceRxCal, RefusesWhatTheResultBufferCannotHold) {
    GsmManager m;
    std::vector<GsmRxGainRangeReading> results;
    uint16_t error = 0;
    GsmFtmSeqRxCalParams p;
    EXPECT_EQ(ThrownText([&] { m.UUT_GSM_FTMSeqRx_Cal(p, results, error); }),
              "No entries for RFMode and ChannelIRFCalCleanMeasurementManager::UUT_GSM_FTMSeqRx_Cal"
              "Components\\Managers\\IRFCalCleanMeasurementManager");
    p.Channels_By_RF_Mode[10] = std::vector<int32_t>(17, 62);
    p.Gain_Ranges_By_Band = {{{0.0, {0, 2}}}};
    EXPECT_EQ(ThrownText([&] { m.UUT_GSM_FTMSeqRx_Cal(p, results, error); }),
              "Band 10 has 17 channels; at most 16 are supported. IRFCalCleanMeasurementManager::UUT_GSM_FTMSeqRx_Cal");
    p.Channels_By_RF_Mode[10] = {62};
    p.Gain_Ranges_By_Band = {{{0.0, {0}}, {1.0, {1}}, {2.0, {2}}, {3.0, {3}}, {4.0, {4}}}};
    EXPECT_EQ(ThrownText([&] { m.UUT_GSM_FTMSeqRx_Cal(p, results, error); }),
              "Band 10 has 5 gain range groups; at most 4 are supported. "
              "IRFCalCleanMeasurementManager::UUT_GSM_FTMSeqRx_Cal");
    EXPECT_TRUE(results.empty());
}

}  // namespace detail_GsmArfcnTest
}  // namespace
