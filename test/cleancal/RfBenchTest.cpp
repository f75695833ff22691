// The simulated RF bench: its model, the state file that two emulator
// processes share, the phone emulator reporting its FTM radio state, and
// the instrument-emulator program measuring from a bench file.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <filesystem>
#include <arpa/inet.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include "phone_emulator/PhoneEmulator.h"
#include "phone_emulator/PhoneModel.h"
#include "phonelib/diag/CSerialPort.h"
#include "phonelib/diag/DlixApi.h"
#include "phonelib/diag/Diag_FTM.h"
#include "phonelib/ftm/DlixFtmControlApi.h"
#include "phonelib/ftm/DlixFtmModeApi.h"
#include "rfbench/PhoneBench.h"
#include "rfbench/RfBench.h"
#include "rfbench/RxGainBench.h"
#include "rfbench/ZscpiBenchTester.h"

namespace {

std::string TempFile(const char* name) {
    return (std::filesystem::temp_directory_path() / (std::string(name) + "_" + std::to_string(::getpid())))
        .string();
}

rfbench::TxModel Model() {
    rfbench::TxModel m;
    m.dbmAtGainZero = -30.0;
    m.dbPerGainIndex = 0.25;
    m.paStateOffsetDb = {{0, 0.0}, {1, -10.0}};
    m.dbPerBiasUnit = 0.01;
    m.biasReference = 700;
    m.maxDbm = 25.0;
    return m;
}

TEST(RfBench, TxRxAndLossModel) {
    rfbench::RfBench bench;
    bench.SetTxModel(9, 0, Model());
    bench.SetUplinkLoss({{1920.0, 0.5}, {1980.0, 0.9}});
    bench.SetDownlinkLoss({{2110.0, 1.0}});
    struct Case {
        int32_t gain, pa, bias;
        bool on;
        double power;
    };
    const Case cases[] = {{0, 0, 700, true, -30.0},    {100, 0, 700, true, -5.0}, {100, 1, 700, true, -15.0},
                          {100, 0, 800, true, -4.0},   {300, 0, 700, true, 25.0}, {100, 0, 700, false, -200.0},
                          {100, 7, 700, true, -5.0}};
    for (const Case& c : cases) {
        const rfbench::TxState s{9, 0, 9750, c.gain, c.pa, c.bias, c.on};
        EXPECT_DOUBLE_EQ(bench.PhoneTxDbm(s), c.power) << c.gain << " " << c.pa << " " << c.bias;
    }
    const rfbench::TxState s{9, 0, 9750, 100, 0, 700, true};
    EXPECT_DOUBLE_EQ(bench.TesterInputDbm(s, 1950.0), -5.7);
    EXPECT_DOUBLE_EQ(bench.TesterInputDbm(s, 1900.0), -5.5);  // below the table: its first point
    EXPECT_DOUBLE_EQ(bench.TesterInputDbm(s, 2000.0), -5.9);
    // An unmodelled mode uses the default model.
    EXPECT_DOUBLE_EQ(bench.PhoneTxDbm({1, 0, 0, 0, 0, 0, true}), rfbench::TxModel{}.dbmAtGainZero);

    rfbench::RxModel rx;
    rx.referenceDbm = -60.0;
    rx.agcAtReference = 100;
    rx.agcPerDb = 10.0;
    rx.agcMin = -500;
    rx.agcMax = 400;
    bench.SetRxModel(9, 0, rx);
    bench.ReportRfMode(9);
    bench.ReportDownlink(2110.0, -59.0, true);  // -60 dBm at the phone
    EXPECT_EQ(bench.RxAgc(), 100);
    bench.ReportDownlink(2110.0, -9.0, true);
    EXPECT_EQ(bench.RxAgc(), 400);
    bench.ReportDownlink(2110.0, -59.0, false);
    EXPECT_EQ(bench.RxAgc(), -500);
}

TEST(RfBench, SeededNoiseRepeats) {
    rfbench::RfBench a, b;
    const rfbench::TxState s{9, 0, 0, 100, 0, 0, true};
    a.SetNoise(0.5, 42);
    b.SetNoise(0.5, 42);
    std::vector<double> first, second;
    for (int i = 0; i < 5; ++i) {
        first.push_back(a.TesterInputDbm(s, 1950.0));
        second.push_back(b.TesterInputDbm(s, 1950.0));
    }
    EXPECT_EQ(first, second);
    EXPECT_NE(first[0], first[1]);
    a.SetNoise(0.0, 42);
    EXPECT_DOUBLE_EQ(a.TesterInputDbm(s, 1950.0), a.PhoneTxDbm(s));
}

TEST(RfBench, StateFileSharedBetweenTwoBenches) {
    const std::string file = TempFile("rfbench_state");
    std::filesystem::remove(file);
    {
        rfbench::RfBench phoneSide(file), testerSide(file);
        phoneSide.SetTxModel(9, 0, Model());
        phoneSide.SetUplinkLoss({{1950.0, 0.75}});
        phoneSide.ReportRfMode(9);
        phoneSide.ReportTx(true);
        phoneSide.ReportGainIndex(120);
        phoneSide.ReportSweep({{9, 0, 9750, 10, 0, 700, true}, {9, 0, 9750, 20, 1, 700, true}});
        EXPECT_EQ(testerSide.PhoneState(), (rfbench::TxState{9, 0, 0, 120, 0, 0, true}));
        EXPECT_DOUBLE_EQ(testerSide.TesterInputDbm(testerSide.PhoneState(), 1950.0), -30.0 + 30.0 - 7.0 - 0.75);
        ASSERT_EQ(testerSide.SweepStates().size(), 2u);
        EXPECT_DOUBLE_EQ(testerSide.PhoneTxDbm(testerSide.SweepStates()[1]), -30.0 + 5.0 - 10.0);
        phoneSide.ReportTx(false);
        EXPECT_FALSE(testerSide.PhoneState().txOn);
        EXPECT_EQ(testerSide.Serialize(), phoneSide.Serialize());
        EXPECT_FALSE(testerSide.SweepTimed());
        EXPECT_FALSE(testerSide.SweepStateAt(0.5).txOn);

        // A timed sweep: Tx off for 1.5 ms, then 1 ms and 2 ms states; times
        // count from the first state with Tx on.
        phoneSide.ReportSweep({{9, 0, 9750, 5, 0, 0, false}, {9, 0, 9750, 10, 0, 700, true}, {9, 0, 9750, 20, 1, 700, true}},
                              {1500, 1000, 2000});
        ASSERT_TRUE(testerSide.SweepTimed());
        const std::pair<double, int32_t> at[] = {{0.0, 10}, {0.99, 10}, {1.0, 20}, {2.9, 20}};
        for (const auto& [ms, gain] : at) {
            EXPECT_TRUE(testerSide.SweepStateAt(ms).txOn) << ms;
            EXPECT_EQ(testerSide.SweepStateAt(ms).gainIndex, gain) << ms;
        }
        EXPECT_FALSE(testerSide.SweepStateAt(3.0).txOn);
        EXPECT_FALSE(testerSide.SweepStateAt(-0.1).txOn);
        EXPECT_EQ(testerSide.Serialize(), phoneSide.Serialize());
        phoneSide.ReportSweep({{9, 0, 9750, 10, 0, 700, true}});
        EXPECT_FALSE(testerSide.SweepTimed());
    }
    std::filesystem::remove(file);
}

TEST(RfBench, PhoneEmulatorReportsItsRadioState) {
    static std::atomic<uint16_t> next{2680};
    emu::PhoneEmulator phone;
    emu::PhoneModel model(phone);
    model.Install();
    rfbench::RfBench bench;
    rfbench::AttachPhone(model, bench);
    const uint16_t port = next++;
    CSerialPort::SetDevicePath(port, phone.OpenPty());
    DLIX_HANDLE h = DLIX_ConnectServer(port);
    ASSERT_NE(h, nullptr);
    DLIX_ConfigureTimeOut(h, TRUX_Timeout_SendSync, 400);
    DLIX_FTM_SET_MODE(h, 9);
    DLIX_FTM_SET_CHAN(h, 9750);
    DLIX_FTM_SET_TX_ON(h);
    DLIX_FTM_SET_PA_RANGE(h, 1);
    DLIX_FTM_SET_TX_GAIN_INDEX(h, 77);
    DLIX_FTM_SET_SMPS_PA_BIAS_VAL(h, 810);
    EXPECT_EQ(bench.PhoneState(), (rfbench::TxState{9, 0, 9750, 77, 1, 810, true}));
    // Set PDM moves the gain index only for the Tx AGC type (2).
    DLIX_FTM_SET_PDM(h, 2, 91);
    EXPECT_EQ(bench.PhoneState().gainIndex, 91);
    DLIX_FTM_SET_PDM(h, 0, 40);
    EXPECT_EQ(bench.PhoneState().gainIndex, 91);
    DLIX_FTM_SET_TX_OFF(h);
    EXPECT_FALSE(bench.PhoneState().txOn);
    // The Rx AGC follows the generator level less the downlink loss.
    rfbench::RxModel rx;
    rx.referenceDbm = -60.0;
    rx.agcAtReference = -100;
    rx.agcPerDb = 10.0;
    bench.SetRxModel(9, 0, rx);
    bench.SetDownlinkLoss({{2140.0, 1.5}});
    const std::pair<double, int32_t> levels[] = {{-58.5, -100}, {-48.5, 0}, {-78.5, -300}};
    for (const auto& [dbm, agc] : levels) {
        bench.ReportDownlink(2140.0, dbm, true);
        uint16_t reading = 0;
        EXPECT_EQ(DLIX_FTM_GET_RX_AGC(h, &reading), 1);
        EXPECT_EQ(static_cast<int16_t>(reading), agc) << dbm;
        // The DVGA offset: the reading less the expected AGC.
        uint16_t offset = 0;
        EXPECT_EQ(DLIX_FTM_GET_DVGA_OFFSET(h, static_cast<uint16_t>(-50), &offset), 1);
        EXPECT_EQ(static_cast<int16_t>(offset), agc + 50) << dbm;
    }
    DLIX_DisconnectServer(h);
    phone.Stop();
}

// The instrument-emulator program with "--bench FILE": its ZSCPI tester
// measures the power that another process put into the bench file.
TEST(RfBench, InstrumentEmulatorProgramMeasuresFromTheBenchFile) {
    const std::string file = TempFile("rfbench_program");
    std::filesystem::remove(file);
    rfbench::RfBench phoneSide(file);
    phoneSide.SetTxModel(9, 0, Model());
    phoneSide.SetUplinkLoss({{1950.0, 0.75}});
    phoneSide.ReportRfMode(9);
    phoneSide.ReportTx(true);
    phoneSide.ReportGainIndex(100);
    phoneSide.ReportBias(700);  // -5 dBm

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
            std::string(RFCAL_SOURCE_DIR) + "/testing/instrument_emulator/dialects/zntv_scpi.dialect";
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

    // One program message per query, over the raw socket.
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
    ask("ZNTV:MMEM:ADD:CORRection 'UplinkLosses', 1.95e+009, 0.75;*OPC?");
    EXPECT_EQ(ask("ZNTV:SENSe:FREQ:CENTer 1.95e+009;ZNTV:SENSe:RLEVl -5;ZNTV:INIT:SENSe:POWer;ZNTV:FETCh:SENSe:POWer?"),
              "0,-5");
    EXPECT_EQ(ask("ZNTV:SENSe:RLEVl -20;ZNTV:INIT:SENSe:POWer;ZNTV:FETCh:SENSe:POWer?"), "2,-17");
    phoneSide.ReportTx(false);
    EXPECT_EQ(ask("ZNTV:SENSe:RLEVl -5;ZNTV:INIT:SENSe:POWer;ZNTV:FETCh:SENSe:POWer?"), "3,-199.25");  // nothing at the input, after the correction

    // The generator's list reaches the bench file as it starts and runs from
    // the phone's first Tx: the phone's Rx reads each step's level less the
    // downlink loss, outside the list the level the generator holds.
    rfbench::RxModel rx;
    rx.referenceDbm = -60.0;
    rx.agcAtReference = 100;
    rx.agcPerDb = 10.0;
    phoneSide.SetRxModel(9, 0, rx);
    phoneSide.SetDownlinkLoss({{1842.5, 2.0}});
    ask("ZNTV:SOURce:FREQ:CENTer 1.8425e+009;ZNTV:SOURce:POWer -80;ZNTV:SOURce:STATE ON;"
        "ZNTV:SOURce:LIST:SEGMent:COUNt 3;ZNTV:SOURce:LIST:SEGMent:FREQuency 1.8425e+009, 1.8425e+009, 1.8425e+009;"
        "ZNTV:SOURce:LIST:SEGMent:POWer -70, -60, -50;ZNTV:SOURce:LIST:SEGMent:STATe OFF, ON, ON;"
        "ZNTV:SOURce:LIST:SEGMent:DURation 1;ZNTV:SOURce:LIST:INITiate;*OPC?");
    // Tx off for 1 ms, then on for 2 + 1 + 2 ms.
    phoneSide.ReportSweep({{9, 0, 1575, 0, 0, 0, false}, {9, 0, 1575, 10, 0, 0, true}, {9, 0, 1575, 10, 0, 0, true},
                           {9, 0, 1575, 10, 0, 0, true}},
                          {1000, 2000, 1000, 2000});
    const std::pair<double, int32_t> agcAt[] = {
        {-0.5, -120}, {0.5, -512}, {1.5, 80}, {2.5, 180}, {2.99, 180}, {3.0, -120}};
    for (const auto& [ms, agc] : agcAt)
        EXPECT_EQ(phoneSide.RxAgcAt(ms), agc) << ms << " ms";
    EXPECT_EQ(phoneSide.RxAgc(), -120);
    const std::pair<size_t, double> startMs[] = {{0, -1.0}, {1, 0.0}, {2, 2.0}, {3, 3.0}};
    for (const auto& [state, ms] : startMs)
        EXPECT_EQ(phoneSide.SweepStateStartMs(state), ms) << "state " << state;
    EXPECT_FALSE(phoneSide.SweepStateStartMs(4));
    phoneSide.ReportSweep({{9, 0, 1575, 10, 0, 0, true}});  // untimed
    EXPECT_FALSE(phoneSide.SweepStateStartMs(0));

    ::close(toChild[1]);  // the program ends with its standard input
    int status = 0;
    ::waitpid(pid, &status, 0);
    std::fclose(out);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    std::filesystem::remove(file);
}

}  // namespace

// Rx gain results of a sweep from what it ran: a multi-Rx build measures
// its LNA states on the receive paths of the radio set-up in force (the
// transmit path is left out, a build naming paths keeps only those), at
// each path's first channel, from the Rx model at the generator's level
// less the downlink loss. Segments after a DATA segment belong to the next.
TEST(RfBench, RxGainResultsFromTheSweepTheyRan)
{
    using Segment = emu::SweepEngine::Segment;
    rfbench::RfBench bench;
    rfbench::RxModel rx;
    rx.referenceDbm = -60.0;
    rx.agcAtReference = 100;
    rx.agcPerDb = 10.0;
    bench.SetRxModel(4, 1, rx);
    bench.SetDownlinkLoss({{1800.0, 2.0}});
    bench.ReportDownlink(1805.0, -50.0, true);  // the tester's generator

    Segment setup;
    setup.radioSetupVersion = 1;
    setup.radioSetupTechnology = 1;
    const auto path = [](uint8_t direction, uint32_t signalPath, uint16_t device, uint32_t channel) {
        Segment::RadioPath p;
        p.band = 3;
        p.device = device;
        p.signalPath = signalPath;
        p.antennaPath = device;
        p.direction = direction;
        p.values = {channel, channel + 100};
        return p;
    };
    setup.radioPaths = {path(0, 9, 0, 19575), path(1, 21, 1, 1575), path(1, 22, 2, 1575)};
    Segment all;
    all.rxGainBand = 3;
    all.lnaStates = {0, 2};
    Segment named = all;
    named.lnaStates = {3};
    named.rxGainPaths = {{22, 2, 2}};
    Segment data;
    data.dataAction = 12;
    const std::vector<Segment> sweep = {setup, all, named, data, all, data};

    emu::RxGainPath fields;
    fields.nvContainer = 5;
    const auto writer = rfbench::RxGainFromSweep(bench, 4, 1, fields);
    // -50 dBm less 2 dB: 8 dB over the reference, 10 AGC counts a dB.
    const int16_t agc = 100 + 80;
    emu::RxGainPath a = fields;
    a.technology = 1;
    a.band = 3;
    a.rfmDevice = 1;
    a.antennaPath = 1;
    a.signalPath = 21;
    a.channels = {1575};
    a.offsets = {{0, {agc}}, {2, {agc}}};
    emu::RxGainPath b = a;
    b.rfmDevice = 2;
    b.antennaPath = 2;
    b.signalPath = 22;
    b.offsets = {{0, {agc}}, {2, {agc}}, {3, {agc}}};
    emu::RxGainResult expected;
    expected.paths = {a, b};
    EXPECT_EQ(writer(sweep, 3), emu::RxGainResultBytes(expected));
    // After the first DATA segment no radio set-up is in force: nothing.
    EXPECT_TRUE(writer(sweep, 5).empty());
    // A sweep without a multi-Rx build measured nothing.
    EXPECT_TRUE(writer({setup, data}, 1).empty());
}
