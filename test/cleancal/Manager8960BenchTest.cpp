// The 8960 measurement manager on the RF bench: the station's 8960 link
// manager tunes the test set (correction table, analyzer frequency), the
// emulated 8960 measures the modelled phone, and the manager's readings
// must give back the model's powers: channel power after re-levelling, the
// Tx step sweep, the fast device tune and the framework's linearizer sweep.
#include "Manager8960TestSupport.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <filesystem>

#include "cleancal/CRFLinkManagerFactory.h"
#include "cleancal/CRFLinkManager_8960.h"
#include "phone_emulator/PhoneEmulator.h"
#include "phone_emulator/PhoneModel.h"
#include "phonelib/diag/CSerialPort.h"
#include "phonelib/diag/Diag_FTM.h"
#include "phonelib/diag/DlixApi.h"
#include "platform/Clock.h"
#include "rfbench/PhoneBench.h"

namespace manager8960_test {
namespace {

class Manager8960Bench : public Manager8960Fixture {
protected:
    void SetUp() override {
        Manager8960Fixture::SetUp();
        if (HasFatalFailure()) return;
        Bench();
        tester->SetStepReadingOffset(0.26);
        GetGlobalRepository()->SetString("WCDMA Supported Applications", "8960:WCDMA=A.01=fs1", 2);
        // The station's own link manager, from the factory, on this test's
        // session.
        CRFLinkManager_8960::ReleaseInstance();
        ASSERT_EQ(ThrownText([&] { station = dynamic_cast<CRFLinkManager_8960*>(CRFLinkManagerFactory::getObject()); }),
                  "");
        ASSERT_NE(station, nullptr);
        ASSERT_EQ(station->GetSession(), M().GetSession());
        int32_t wcdma = 1;
        station->TE_Set_Personality_To_Use(wcdma, true);
        std::string name, version;
        station->TE_Set_Technology(wcdma, name, version);
        int32_t band = 100;
        station->TE_Set_Band(band, 9, false);
        Configure(1, 1);
        M().SetLinkManager(nullptr);
        Sent();
    }
    void TearDown() override {
        if (manager) M().SetLinkManager(&link);
        station = nullptr;
        CRFLinkManager_8960::ReleaseInstance();
        Manager8960Fixture::TearDown();
    }
    // The station tunes to a channel: correction points and analyzer.
    void Tune(int32_t channel) {
        double none = 0.0;
        station->TE_Set_Channel(channel, none, none);
        bench->ReportChannel(static_cast<uint32_t>(channel));
    }
    // A sweep of the bench phone stepping its gain index down.
    std::vector<rfbench::TxState> SweepStates(size_t steps, int32_t firstGain, int32_t gainStep) {
        std::vector<rfbench::TxState> states;
        for (size_t i = 0; i < steps; ++i) {
            rfbench::TxState s = bench->PhoneState();
            s.gainIndex = firstGain - static_cast<int32_t>(i) * gainStep;
            states.push_back(s);
        }
        bench->ReportSweep(states);
        return states;
    }

    CRFLinkManager_8960* station = nullptr;
};

TEST_F(Manager8960Bench, TxPowerRelevelsFromTwentyDbTooLowToTheModelledPower) {
    Tune(9750);
    bench->SetNoise(0.05, 7);
    bench->ReportGainIndex(86);  // 3 dBm at the phone, 0.7 dB of loss at 1950 MHz
    EXPECT_DOUBLE_EQ(station->TE_Get_UL_Loss(), -0.7);
    M().TE_Config_Tx_Power_Meas();
    M().TE_Set_UL_Expected_Level(3.0 - 20.0);
    const double power = M().TE_Measure_Tx_Power();
    EXPECT_NEAR(power, 3.0, 0.25);
    EXPECT_EQ(tester->ExpectedHistory(), (std::vector<double>{-17.0, -8.0, 1.0}));
    EXPECT_DOUBLE_EQ(M().GetExpectedLevel(), 1.0);
    EXPECT_EQ(Sent().back(), "INITIATE:WCPOWER:OFF");
}

TEST_F(Manager8960Bench, OverRangeForeverFailsAfterFourAttempts) {
    Tune(9750);
    bench->ReportGainIndex(86);
    tester->ForceStatus(5);
    M().TE_Set_UL_Expected_Level(0.0);
    EXPECT_EQ(ThrownText([&] { M().TE_Measure_Tx_Power(); }),
              std::string("Tx Power measurement status is something other than normal termination. It is 5: Over "
                          "Range. Retried the measurement 4 times. ") +
                  kClass + "TE_Measure_Tx_Power");
    EXPECT_EQ(tester->ExpectedHistory(), (std::vector<double>{0.0, 9.0, 18.0, 27.0}));
    EXPECT_DOUBLE_EQ(M().GetExpectedLevel(), 36.0);
}

TEST_F(Manager8960Bench, TxStepSweepGivesTheModelPerStep) {
    Tune(9750);
    bench->ReportGainIndex(120);
    const std::vector<rfbench::TxState> states = SweepStates(25, 120, 4);
    M().TE_Set_UL_Expected_Level(bench->PhoneTxDbm(states[0]));
    TE_Tx_Sweep_Cfg config;
    config.stepCount = 25;
    config.levelStep = 2.0;
    config.stepDurationMs = 20;
    M().TE_Config_Tx_Sweep(config);
    platform::ManualClock clock;
    platform::ScopedClock scoped(clock);
    tester->SetDonePolls(3, "WTDP");
    M().TE_Start_Tx_Sweep();
    M().TE_Wait_For_Tx_Sweep_To_Complete(600);
    std::vector<double> results;
    M().TE_Get_Tx_Sweep_Results(results);
    ASSERT_EQ(results.size(), states.size());
    for (size_t i = 0; i < states.size(); ++i) EXPECT_NEAR(results[i], bench->PhoneTxDbm(states[i]), 1e-6) << i;
    EXPECT_EQ(clock.TotalSlept(), 100 + 3 * 10);
}

TEST_F(Manager8960Bench, FastDeviceTuneGivesTheModelPerFrequencyAndStep) {
    WcdmaApplication();
    Tune(9750);
    CTE_RxTx_Vs_Freq_Cfg_Params config;
    config.Step_Length_ms = 20;
    config.Channel_List = {9612, 9750, 9888};
    config.DL_Offset_List = {0, 0, 0};
    config.UL_Level_List = {10, 0, -10};
    config.DL_Level_List = {-60, -70, -80};
    std::vector<rfbench::TxState> states;
    for (int32_t channel : config.Channel_List)
        for (int32_t gain : {120, 100, 80}) {
            rfbench::TxState s = bench->PhoneState();
            s.channel = static_cast<uint32_t>(channel);
            s.gainIndex = gain;
            states.push_back(s);
        }
    bench->ReportSweep(states);
    M().TE_Config_RxTx_Vs_Freq(config);
    platform::ManualClock clock;
    platform::ScopedClock scoped(clock);
    M().TE_Start_RxTx_Vs_Freq();
    std::vector<std::vector<double>> results;
    M().TE_Get_Cal_RxTx_Vs_Freq_Results(3, results, 0);
    ASSERT_EQ(results.size(), 3u);
    for (size_t f = 0; f < 3; ++f) {
        ASSERT_EQ(results[f].size(), 3u);
        for (size_t s = 0; s < 3; ++s)
            EXPECT_NEAR(results[f][s], bench->PhoneTxDbm(states[f * 3 + s]), 0.002) << f << " " << s;
    }
    EXPECT_EQ(Sent().back(), "INITiate:CFDTune:OFF");
}

TEST_F(Manager8960Bench, FrameworkLinearizerSweepFollowsTheModel) {
    Tune(9750);
    const std::vector<rfbench::TxState> states = SweepStates(12, 110, 5);
    std::vector<TE_Segment> segments(12);
    for (size_t i = 0; i < segments.size(); ++i) {
        segments[i].channel = 9750;
        segments[i].rfMode = 9;
        segments[i].segmentLengthMs = 20;
        segments[i].testerAction = 1;
        segments[i].expectedUlPowerDbm = bench->PhoneTxDbm(states[0]);
        segments[i].levelStepDb = 2.5;
    }
    M().TE_Config_Cal_Sweep(segments, 0, 0, false, 0, 0, false);
    platform::ManualClock clock;
    platform::ScopedClock scoped(clock);
    M().TE_Start_Cal_Sweep(false);
    std::vector<std::vector<double>> results;
    M().TE_Get_Cal_Sweep_Results(results, 0, false);
    ASSERT_EQ(results.size(), 1u);
    ASSERT_EQ(results[0].size(), states.size());
    for (size_t i = 0; i < states.size(); ++i) EXPECT_NEAR(results[0][i], bench->PhoneTxDbm(states[i]), 1e-6) << i;
}

// The phone emulator on a pseudo-terminal, reporting its FTM radio state
// into the bench; the station's phone is that connection.
class Manager8960PhoneBench : public Manager8960Bench {
protected:
    class EmulatedPhone : public phone_seam::IPhoneServices {
    public:
        phone_seam::PhoneHandle GetPhoneHandle(uint16_t, int32_t, int32_t) override { return handle; }
        phone_seam::PhoneHandle handle = nullptr;
    };

    void SetUp() override {
        Manager8960Bench::SetUp();
        if (HasFatalFailure()) return;
        model = std::make_unique<emu::PhoneModel>(phone);
        model->Install();
        rfbench::AttachPhone(*model, *bench);
        static std::atomic<uint16_t> next{2760};
        const uint16_t port = next++;
        CSerialPort::SetDevicePath(port, phone.OpenPty());
        phoneServices.handle = DLIX_ConnectServer(port);
        ASSERT_NE(phoneServices.handle, nullptr);
        DLIX_ConfigureTimeOut(phoneServices.handle, TRUX_Timeout_SendSync, 400);
        phone_seam::SetPhoneServices(&phoneServices);
        bench->ReportTx(false);
        bench->ReportGainIndex(0);
    }
    void TearDown() override {
        phone_seam::SetPhoneServices(&noPhone);
        if (phoneServices.handle) DLIX_DisconnectServer(phoneServices.handle);
        phone.Stop();
        Manager8960Bench::TearDown();
    }

    emu::PhoneEmulator phone;
    std::unique_ptr<emu::PhoneModel> model;
    EmulatedPhone phoneServices;
};

TEST_F(Manager8960PhoneBench, PhoneSetThroughTheLinkManagerIsMeasuredAtItsModelledPower) {
    station->UUT_Set_Command_Code(75);
    station->UUT_Set_RF_Mode(9, 0);
    station->UUT_Set_UL_Channel(9750);
    station->UUT_Set_Tx_State(true);
    station->UUT_Set_Gain_Tx_Index(86);
    EXPECT_EQ(bench->PhoneState(), (rfbench::TxState{9, 0, 9750, 86, 0, 0, true}));
    Tune(9750);
    M().TE_Config_Tx_Power_Meas();
    M().TE_Set_UL_Expected_Level(3.0 - 20.0);
    EXPECT_NEAR(M().TE_Measure_Tx_Power(), 3.0, 1e-6);
    // A new gain index: the next reading follows the model.
    station->UUT_Set_Gain_Tx_Index(100);
    EXPECT_NEAR(M().TE_Measure_Tx_Power(), 10.0, 1e-6);
    station->UUT_Set_Tx_State(false);
    // With the Tx off the tester sees nothing: under range at every level.
    EXPECT_NE(ThrownText([&] { M().TE_Measure_Tx_Power(); }).find("It is 6: Under Range. Retried the measurement 4"),
              std::string::npos);
}

// The framework's Tx power search on the station: each gain goes to the
// phone as its Tx AGC PDM value (WCDMA), the 8960 measures the modelled
// power, and the search stops at the gain index whose power lies in the
// window. The slope estimate is 20 % below the model's 0.5 dB per step, so
// the first step overshoots (and re-levels) and the table lookup finds it.
TEST_F(Manager8960PhoneBench, PowerSearchFindsTheGainIndexOfTheModelledWindow) {
    station->UUT_Set_Command_Code(75);
    station->UUT_Set_RF_Mode(9, 0);
    station->UUT_Set_UL_Channel(9750);
    station->UUT_Set_Tx_State(true);
    Tune(9750);
    M().TE_Config_Tx_Power_Meas();
    struct Case {
        int32_t start;
        double target;
        int32_t gain;
    };
    for (const Case& c : {Case{60, 5.0, 90}, Case{80, -12.5, 55}}) {
        int32_t pdm = -1;
        double power = 0.0;
        ASSERT_EQ(ThrownText([&] { M().Search_For_Power(c.start, c.target, 0.4, -0.3, 0.3, pdm, power, 0, 255); }),
                  "")
            << c.target;
        EXPECT_EQ(pdm, c.gain) << c.target;
        EXPECT_NEAR(power, c.target, 1e-6) << c.target;
        EXPECT_EQ(bench->PhoneState().gainIndex, c.gain) << c.target;
    }
    // A window the phone cannot reach: the search gives up with the last
    // gain it tried at the model's ceiling.
    int32_t pdm = -1;
    double power = 0.0;
    const std::string text =
        ThrownText([&] { M().Search_For_Power(200, 40.0, 0.5, -0.5, 0.5, pdm, power, 0, 255); });
    EXPECT_NE(text.find("The search did not converge."), std::string::npos) << text;
    EXPECT_NEAR(power, 28.0, 1e-6);
}

// DVGA calibration on the station: the link manager sets the cell
// generator's frequency (with its correction point), state and level, the
// bench brings that level less the downlink loss to the phone, and the
// offsets the phone reports are its modelled Rx AGC less the expected one.
TEST_F(Manager8960PhoneBench, DvgaOffsetsFollowTheModelledRxAtTheDownlinkLevelSet) {
    rfbench::RxModel rx;
    rx.referenceDbm = -60.0;
    rx.agcAtReference = -100;
    rx.agcPerDb = 10.0;
    bench->SetRxModel(9, 0, rx);
    station->UUT_Set_Command_Code(75);
    station->UUT_Set_RF_Mode(9, 0);
    M().TE_Set_Technology(1);
    platform::ManualClock clock;
    platform::ScopedClock scoped(clock);
    int32_t port = RF_PORT_MAIN;
    station->TE_Set_DL_Out_Port(port);
    double mhz = 2140.0;
    station->TE_Set_DL_Frequency(mhz, true);
    bool on = true;
    station->TE_Set_DL_State(on);
    // The test set adds the loss of its correction point to the level.
    std::vector<CRFLinkManager_8960::CorrectionGainEntry> table;
    station->TE_Get_Current_Losses(table);
    const auto point = std::find_if(table.begin(), table.end(), [](const auto& e) { return e.first == 2140.0; });
    ASSERT_NE(point, table.end());
    const double correction = -point->second;
    EXPECT_NEAR(correction, bench->DownlinkLossDb(2140.0), 0.05);
    for (double level : {-60.0, -75.0, -45.0}) {
        ASSERT_EQ(ThrownText([&] { station->TE_Set_DL_Level(level); }), "") << level;
        const double atPhone = level + correction - bench->DownlinkLossDb(2140.0);
        const auto modelled = static_cast<int32_t>(rx.agcAtReference + rx.agcPerDb * (atPhone - rx.referenceDbm));
        for (int32_t expected : {-100, 20}) {
            std::vector<int32_t> offsets;
            ASSERT_EQ(ThrownText([&] { M().UUT_Calibrate_DVGA(false, {0}, 0, expected, offsets); }), "") << level;
            EXPECT_EQ(offsets, std::vector<int32_t>{modelled - expected}) << level << " " << expected;
        }
    }
    // The generator off: the phone sees nothing, the reading sits at the
    // model's floor.
    on = false;
    station->TE_Set_DL_State(on);
    std::vector<int32_t> offsets;
    M().UUT_Calibrate_DVGA(false, {0}, 0, -100, offsets);
    EXPECT_EQ(offsets, std::vector<int32_t>{rx.agcMin + 100});
}

// The instrument-emulator program with the 8960 dialect and "--bench FILE":
// its 8960 measures the power another process put into the bench file.
TEST(Bench8960Program, MeasuresFromTheBenchFile) {
    const std::string file =
        (std::filesystem::temp_directory_path() / ("bench8960_" + std::to_string(::getpid()))).string();
    std::filesystem::remove(file);
    rfbench::RfBench phoneSide(file);
    rfbench::TxModel model;
    model.dbmAtGainZero = -40.0;
    model.dbPerGainIndex = 0.5;
    phoneSide.SetTxModel(9, 0, model);
    phoneSide.SetUplinkLoss({{1950.0, 0.75}});
    phoneSide.ReportRfMode(9);
    phoneSide.ReportTx(true);
    phoneSide.ReportGainIndex(80);  // 0 dBm

    int toChild[2], fromChild[2];
    ASSERT_EQ(::pipe(toChild), 0);
    ASSERT_EQ(::pipe(fromChild), 0);
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        ::dup2(toChild[0], 0);
        ::dup2(fromChild[1], 1);
        ::close(toChild[1]);
        ::close(fromChild[0]);
        const std::string dialect =
            std::string(RFCAL_SOURCE_DIR) + "/testing/instrument_emulator/dialects/agilent_8960.dialect";
        ::execl(INSTRUMENT_EMULATOR_PATH, "instrument-emulator", "--dialect", dialect.c_str(), "--tcp", "0",
                "--bench", file.c_str(), static_cast<char*>(nullptr));
        ::_exit(127);
    }
    ::close(toChild[0]);
    ::close(fromChild[1]);
    FILE* out = ::fdopen(fromChild[0], "r");
    char line[128] = {};
    ASSERT_NE(std::fgets(line, sizeof line, out), nullptr);
    int tcp = 0;
    ASSERT_EQ(std::sscanf(line, "tcp %d", &tcp), 1);
    const auto ask = [tcp](const std::string& message) {
        const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_port = htons(static_cast<uint16_t>(tcp));
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        std::string reply;
        if (::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0) {
            const std::string m = message + "\n";
            (void)::write(fd, m.data(), m.size());
            char c = 0;
            while (::read(fd, &c, 1) == 1 && c != '\n') reply += c;
        }
        ::close(fd);
        return reply;
    };
    ask("SYSTem:CORRection:SFREQuency 1950MHz;*OPC?");
    ask("SYSTem:CORRection:GAIN -0.75;*OPC?");
    ask("SYSTem:CORRection:STATe ON;*OPC?");
    ask("RFANalyzer:MANual:MEASurement:MFREQuency 1950MHz;*OPC?");
    EXPECT_EQ(ask("RFANALYZER:MANUAL:POWER:SELECTED 1;INITIATE:WCPOWER;INITiate:DONE?;FETCH:WCPOWER?"), "NONE;0,0");
    EXPECT_EQ(ask("RFANALYZER:MANUAL:POWER:SELECTED -20;INITIATE:WCPOWER;FETCH:WCPOWER?"), "5,9.91e+37");
    EXPECT_EQ(ask("SYSTem:CORRection:GAIN?"), "-0.75");

    ::close(toChild[1]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    std::fclose(out);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    std::filesystem::remove(file);
}

}  // namespace
}  // namespace manager8960_test
