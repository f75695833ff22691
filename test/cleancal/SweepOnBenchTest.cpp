// Calibration sweeps of the emulated phone on the RF bench, measured by the
// emulated ZSCPI tester in list mode through its measurement manager: ESC
// record lists and RZC segment lists, plain and compressed, report every
// segment's Tx state with its duration; the tester, triggered by the phone's
// Tx, reads the power of the segment that runs in each list segment's
// measurement window; scripted error words come back with the result fetch.
#include "ZscpiManagerTestSupport.h"

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <map>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include "phone_emulator/SweepEngine.h"
#include "phonelib/ftm/CalSeqSegment.h"
#include "phonelib/ftm/DlixFtmApi.h"
#include "phonelib/ftm/ESCSweepRecord.h"
#include "phonelib/ftm/EscSegmentPacker.h"
#include "phonelib/ftm/RzcSegmentPacker.h"
#include "phonelib/ftm/SequenceBuildBodies.h"
#include "phonelib/diag/CSerialPort.h"
#include "phonelib/diag/DlixApi.h"
#include "rfbench/SweepBench.h"

namespace {

using namespace zscpi_manager_test;

// What one transmitting segment sets, and how long it runs.
struct TxStep {
    uint8_t paState;
    uint8_t rgi;
    uint16_t bias;
    uint16_t us;
};

ESCSweepRecord EscRadio(uint32_t channel, uint16_t us)
{
    ESCSweepRecord r;
    ESC_ResetSweepRecord(&r);
    r.bytes[EscRec::kConfigSegment] = 1;
    r.Set<uint16_t>(EscRec::kInterval, us);
    r.Set<uint16_t>(EscRec::kBand, 1);
    r.bytes[EscRec::kTechnology] = 1;
    r.bytes[EscRec::kChannelCount] = 1;
    r.Set<uint32_t>(EscRec::kChannels, channel);
    GenerateEscOpcode(&r);
    return r;
}

// A Tx override of device 0 (PA state, RGI, bias) with an HDET reading.
ESCSweepRecord EscTx(const TxStep& t)
{
    ESCSweepRecord r;
    ESC_ResetSweepRecord(&r);
    r.Set<uint16_t>(EscRec::kInterval, t.us);
    r.bytes[EscRec::kTxOverrideMask] = 1;
    r.bytes[EscRec::kTxMeasMask] = 1;
    const size_t e = EscRec::TxOverrideEntry(0);
    r.Set<uint32_t>(e + EscRec::TxOv::kActionMask, 1);
    r.bytes[e + EscRec::TxOv::kType] = 1;
    r.Set<uint32_t>(e + EscRec::TxOv::kFlags, 0x07);
    r.bytes[e + EscRec::TxOv::kPaState] = t.paState;
    r.bytes[e + EscRec::TxOv::kRgi] = t.rgi;
    r.Set<uint32_t>(e + EscRec::TxOv::kPaBias, t.bias);
    r.Set<uint16_t>(EscRec::TxMeasEntry(0) + EscRec::TxMeas::kAction, 1);
    r.bytes[EscRec::TxMeasEntry(0) + EscRec::TxMeas::kHdetAvg] = 4;
    r.bytes[EscRec::kExpectResults] = 1;
    GenerateEscOpcode(&r);
    return r;
}

// An Rx measurement of device 0 with results for LNA bits 0 and 1.
ESCSweepRecord EscRx()
{
    ESCSweepRecord r;
    ESC_ResetSweepRecord(&r);
    r.Set<uint16_t>(EscRec::kInterval, 1000);
    r.Set<uint16_t>(EscRec::kRxAction, 3);
    r.bytes[EscRec::kRxMeasMask] = 1;
    r.Set<uint16_t>(EscRec::RxMeasEntry(0) + EscRec::RxMeas::kAction, 3);
    r.bytes[EscRec::kExpectResults] = 1;
    GenerateEscOpcode(&r);
    return r;
}

CalSeqSegment RzcSegment(uint16_t us)
{
    CalSeqSegment s;
    CalSeqSegment_Init(&s);
    s.Set<uint16_t>(CalSeq::kInterval, us);
    s.bytes[CalSeq::kResultsFlag] = 1;
    return s;
}

// An FBRx gain build whose entries carry the steps' Tx settings.
CalSeqSegment FbrxGainBuild(const std::vector<TxStep>& steps, uint16_t us)
{
    CalSeqSegment s = RzcSegment(us);
    s.Set<uint32_t>(CalSeq::kBuild, 256);
    s.Set<uint16_t>(CalSeq::kBuildType, 9);
    ftm_seq_cal_bld_fbrxgain_parameters gain{};
    gain.bytes[FbrxGain::kVersion] = 1;
    gain.bytes[FbrxGain::kCount] = static_cast<uint8_t>(steps.size());
    for (size_t k = 0; k < steps.size(); ++k) {
        gain.bytes[FbrxGain::kEntries + FbrxGain::kEntry * k] = static_cast<uint8_t>(k);
        uint8_t* t = gain.bytes + FbrxGain::kSettings + FbrxGain::kSetting * k;
        t[1] = 0x07;
        t[2] = steps[k].paState;
        t[3] = steps[k].rgi;
        t[5] = static_cast<uint8_t>(steps[k].bias);
        t[6] = static_cast<uint8_t>(steps[k].bias >> 8);
    }
    s.fbrxGain = std::make_unique<ftm_seq_cal_bld_fbrxgain_parameters>(gain);
    GenerateRzcOpcode(&s);
    return s;
}

// An FBRx gain execute of build entry `entry` (element list, or the plain
// 16-bit form).
CalSeqSegment FbrxGainExec(uint16_t entry, uint16_t us, uint8_t variant = 1)
{
    CalSeqSegment s = RzcSegment(us);
    s.Set<uint32_t>(CalSeq::kExec, 256);
    s.Set<uint16_t>(CalSeq::kExecType, 9);
    s.fbrxExec = std::make_unique<ftm_seq_cal_exec_fbrxgain_parameters>(
        ftm_seq_cal_exec_fbrxgain_parameters{variant, entry, 0, 1});
    GenerateRzcOpcode(&s);
    return s;
}

class SweepOnBench : public ZscpiManagerFixture {
protected:
    void SetUp() override
    {
        Start("1.9");
        rfbench::TxModel model;
        model.dbmAtGainZero = -40.0;
        model.dbPerGainIndex = 0.5;
        model.paStateOffsetDb = {{0, 0.0}, {1, -12.25}};
        model.dbPerBiasUnit = 0.01;
        model.biasReference = 500;
        bench->SetTxModel(9, 0, model);
        bench->ReportRfMode(9);
        phone = std::make_unique<BenchPhone>(*bench);
        ASSERT_NE(phone->handle, nullptr);
        engine = std::make_unique<emu::SweepEngine>(phone->model);
        rfbench::AttachSweep(*engine, *bench);
        Manager().TE_Set_Technology(1);
        Manager().TE_Set_Band(100, 0, false);
        Sent();
    }
    void TearDown() override
    {
        Stop();
        engine.reset();
    }

    // The power the bench gives a step at channel 9750.
    double Power(const TxStep& t)
    {
        rfbench::TxState s;
        s.rfMode = 9;
        s.channel = 9750;
        s.gainIndex = t.rgi;
        s.paState = t.paState;
        s.bias = t.bias;
        s.txOn = true;
        return bench->PhoneTxDbm(s);
    }
    // Tester timings of 1 ms: `lead` unmeasured ones, then one per
    // millisecond of each step, the expected level a little above its power.
    std::vector<TE_Segment> Timings(size_t lead, const std::vector<TxStep>& steps, std::vector<double>& powers)
    {
        std::vector<TE_Segment> out = Segments(lead, 9750, 1.0);
        for (TE_Segment& t : out)
            t.testerAction = 0;
        for (const TxStep& step : steps) {
            for (unsigned ms = 0; ms < step.us / 1000u; ++ms) {
                TE_Segment t = Segments(1, 9750, 1.0).front();
                t.expectedUlPowerDbm = std::round(Power(step)) + 1.0;
                out.push_back(t);
                powers.push_back(Power(step));
            }
        }
        return out;
    }
    // The tester's list over the timings from the first measured one,
    // started before the phone runs; `runPhone` runs the phone's sweep.
    std::vector<double> MeasureWith(std::vector<TE_Segment> timings, int32_t first, const std::function<void()>& runPhone)
    {
        Manager().TE_Config_Cal_Sweep(timings, first, 0, false, 0, 0, false);
        Manager().TE_Start_Cal_Sweep(false);
        runPhone();
        Manager().Wait_For_Meas_To_Complete(2000, "POWer");
        std::vector<std::vector<double>> results;
        Manager().TE_Get_Cal_Sweep_Results(results, 0, false);
        return results.empty() ? std::vector<double>{} : results.front();
    }

    std::unique_ptr<emu::SweepEngine> engine;
};

TEST_F(SweepOnBench, EscRecordListIsMeasuredPerTesterTiming)
{
    // A 2 ms radio configuration, then steps of 1, 2 and 1 ms: the 2 ms step
    // covers two tester timings.
    const std::vector<TxStep> steps{{0, 100, 500, 1000}, {0, 80, 600, 2000}, {1, 90, 400, 1000}};
    for (bool compressed : {false, true}) {
        SCOPED_TRACE(compressed ? "compressed" : "plain");
        std::vector<ESCSweepRecord> records{EscRadio(9750, 2000)};
        for (const TxStep& t : steps)
            records.push_back(EscTx(t));
        std::vector<double> powers;
        std::vector<TE_Segment> timings = Timings(2, steps, powers);
        const std::vector<double> measured = MeasureWith(timings, 2, [&] {
            const auto run = compressed ? DLIX_FTM_CFG_AND_EXEC_ESC_SWEEP_COMPRESSED : DLIX_FTM_CFG_AND_EXEC_ESC_SWEEP;
            ASSERT_EQ(run(phone->handle, records.data(), static_cast<uint32_t>(records.size()), 1, 0), 1);
        });
        // The bench holds one state per record: Tx off during the radio
        // configuration, then the records' settings on the configured channel.
        const std::vector<rfbench::TxState> states = bench->SweepStates();
        ASSERT_EQ(states.size(), 4u);
        EXPECT_FALSE(states[0].txOn);
        for (size_t k = 0; k < steps.size(); ++k) {
            EXPECT_EQ(states[k + 1], (rfbench::TxState{9, 0, 9750, steps[k].rgi, steps[k].paState, steps[k].bias, true})) << k;
        }
        ASSERT_EQ(measured.size(), powers.size());
        for (size_t k = 0; k < powers.size(); ++k)
            EXPECT_NEAR(measured[k], powers[k], 0.01) << k;
        EXPECT_NEAR(powers[1], powers[2], 1e-9);  // the 2 ms step, twice
        EXPECT_NE(powers[0], powers[1]);

        // The phone's results of the same sweep.
        uint64_t code = 1;
        uint16_t segment = 1;
        ASSERT_EQ(DLIX_FTM_GET_ESC_SWEEP_RESULTS(phone->handle, records.data(), static_cast<uint32_t>(records.size()), &code,
                                                 &segment),
                  1);
        EXPECT_EQ(code, 0u);
        EXPECT_EQ(records[2].U16(EscRec::TxMeasRes(0)), engine->Hdet(1, 2));
    }
}

TEST_F(SweepOnBench, RzcSegmentListRunsTheFbrxEntriesItExecutes)
{
    // Build entries 0..2; the executes run entries 2, 0 (the 16-bit form)
    // and 1, 2 ms long; a radio-less list keeps the phone's channel.
    bench->ReportChannel(9750);
    const std::vector<TxStep> entries{{0, 110, 500, 0}, {1, 120, 550, 0}, {0, 70, 450, 0}};
    const std::vector<TxStep> run{{0, 70, 450, 1000}, {0, 110, 500, 1000}, {1, 120, 550, 2000}};
    struct Case {
        uint8_t compressed;
        uint8_t delayed;
    };
    for (const Case c : {Case{0, 0}, Case{1, 0}, Case{0, 1}}) {
        SCOPED_TRACE(testing::Message() << "compressed " << int(c.compressed) << " delayed " << int(c.delayed));
        std::vector<CalSeqSegment> segments;
        segments.push_back(FbrxGainBuild(entries, 1000));
        segments.push_back(FbrxGainExec(2, 1000));
        segments.push_back(FbrxGainExec(0, 1000, 0));
        segments.push_back(FbrxGainExec(1, 2000));
        std::vector<double> powers;
        const std::vector<double> measured = MeasureWith(Timings(1, run, powers), 1, [&] {
            ASSERT_EQ(DLIX_FTM_CFG_AND_EXEC_RZC_SWEEP_V3(phone->handle, segments.data(), 4, 2000, 1, 1, c.compressed,
                                                         c.delayed),
                      1);
        });
        const std::vector<rfbench::TxState> states = bench->SweepStates();
        ASSERT_EQ(states.size(), 4u);
        EXPECT_FALSE(states[0].txOn);
        for (size_t k = 0; k < run.size(); ++k)
            EXPECT_EQ(states[k + 1], (rfbench::TxState{9, 0, 9750, run[k].rgi, run[k].paState, run[k].bias, true})) << k;
        ASSERT_EQ(measured.size(), 4u);
        for (size_t k = 0; k < powers.size(); ++k)
            EXPECT_NEAR(measured[k], powers[k], 0.01) << k;
        if (!c.delayed) {
            uint64_t code = 1;
            uint16_t segment = 1;
            ASSERT_EQ(DLIX_FTM_GET_RZC_SWEEP_RESULTS(phone->handle, segments.data(), 4, &code, &segment), 1);
            EXPECT_EQ(code, 0u);
        }
        EXPECT_EQ(segments[1].segResult19[2], 19u);  // the execute's result reached the segment
    }
}

TEST_F(SweepOnBench, RxMeasurementsReadTheGeneratorTheTesterHolds)
{
    // -60 dBm at the antenna reads AGC 0, 10 per dB; 1.5 dB downlink loss.
    bench->SetRxModel(9, 0, rfbench::RxModel{-60.0, 0, 10.0, -512, 511});
    bench->SetDownlinkLoss({{2140.0, 1.5}});
    engine->SetRxResultSource(rfbench::RxAgcFromBench(*bench));
    double mhz = 2140.0;
    link->TE_Set_DL_Frequency(mhz, false);
    bool on = true;
    link->TE_Set_DL_State(on);
    const std::pair<double, int16_t> cases[] = {{-58.5, 0}, {-70.0, -115}, {-35.0, 235}, {-5.0, 511}};
    for (auto [level, agc] : cases) {
        link->TE_Set_DL_Level(level);
        std::vector<ESCSweepRecord> records{EscRadio(9750, 2000), EscRx(), EscRx()};
        ASSERT_EQ(DLIX_FTM_CFG_AND_EXEC_ESC_SWEEP(phone->handle, records.data(), 3, 1, 0), 1);
        uint64_t code = 0;
        uint16_t segment = 0;
        ASSERT_EQ(DLIX_FTM_GET_ESC_SWEEP_RESULTS(phone->handle, records.data(), 3, &code, &segment), 1);
        for (size_t k : {1u, 2u})
            for (unsigned bit : {0u, 1u})
                EXPECT_EQ(records[k].Get<int16_t>(EscRec::RxOffset(0, bit)), agc) << level << " " << k << " " << bit;
    }
}

TEST_F(SweepOnBench, ScriptedSegmentErrorWordsComeBackWithTheFetch)
{
    std::vector<ESCSweepRecord> records{EscRadio(9750, 2000), EscTx({0, 100, 500, 1000}), EscTx({0, 90, 500, 1000}),
                                        EscTx({0, 80, 500, 1000})};
    const auto fetch = [&](uint64_t& code, uint16_t& segment) {
        code = 0;
        segment = 0;
        return DLIX_FTM_GET_ESC_SWEEP_RESULTS(phone->handle, records.data(), 4, &code, &segment);
    };
    struct Case {
        std::map<uint16_t, uint64_t> words;
        uint64_t code;
        uint16_t segment;
    };
    // The lowest scripted segment of the sweep reports; segments beyond the
    // sweep are not in it; 0x200000000 is a bit of the second 32-bit word.
    for (const Case& c : {Case{{{2, 0x10}, {3, 0x1}}, 0x10, 2}, Case{{{3, 0x200000000ull}}, 0x200000000ull, 3},
                          Case{{{9, 0x4}}, 0, 0}, Case{{}, 0, 0}}) {
        engine->SetSegmentErrors(c.words);
        ASSERT_EQ(DLIX_FTM_CFG_AND_EXEC_ESC_SWEEP(phone->handle, records.data(), 4, 1, 0), 1);
        uint64_t code = 0;
        uint16_t segment = 0;
        ASSERT_EQ(fetch(code, segment), 1);
        EXPECT_EQ(code, c.code);
        EXPECT_EQ(segment, c.segment);
    }
    // The same over an RZC segment list.
    std::vector<CalSeqSegment> segments;
    segments.push_back(FbrxGainBuild({{0, 100, 500, 0}}, 1000));
    segments.push_back(FbrxGainExec(0, 1000));
    engine->SetSegmentErrors({{1, 0x40}});
    uint64_t code = 0;
    uint16_t segment = 0;
    ASSERT_EQ(DLIX_FTM_CFG_AND_EXEC_RZC_SWEEP_V3(phone->handle, segments.data(), 2, 2000, 1, 1, 0, 0), 1);
    ASSERT_EQ(DLIX_FTM_GET_RZC_SWEEP_RESULTS(phone->handle, segments.data(), 2, &code, &segment), 1);
    EXPECT_EQ(code, 0x40u);
    EXPECT_EQ(segment, 1u);
}

// The Tx state a decoded segment list leaves per segment.
TEST(SweepTxStates, SegmentsSwitchAndCarryTheTxState)
{
    using Segment = emu::SweepEngine::Segment;
    Segment setUp;  // radio set-up of technology 1, band 1, channel 10700
    setUp.radioSetupVersion = 1;
    setUp.radioSetupTechnology = 1;
    setUp.radioPaths.push_back({1, 0, {10700}, 0xFF, 0xFFFF});
    setUp.channel = 10700;
    Segment build;  // FBRx gain build: two entries
    build.fbrxSettings = {{0, 90, 480}, {1, 110, -1}};
    Segment exec0, exec1, execMissing;
    exec0.seqExecType = exec1.seqExecType = execMissing.seqExecType = 9;
    exec0.fbrxEntry = 0;
    exec1.fbrxEntry = 1;
    execMissing.fbrxEntry = 5;  // no such entry: nothing changes
    Segment overrideRgi;         // a Tx override naming only the RGI
    overrideRgi.rgi = 60;
    Segment tearDown;
    tearDown.radioSetupVersion = 1;
    tearDown.radioSetupTearDown = 1;
    Segment idle;

    rfbench::TxState start{3, 2, 9750, 1, 0, 700, true};
    const auto rfModeOf = [](uint16_t technology, uint16_t band) { return static_cast<int32_t>(100 * technology + band); };
    const std::vector<rfbench::TxState> states = rfbench::SweepTxStates(
        {idle, setUp, build, exec0, idle, exec1, execMissing, overrideRgi, tearDown, idle}, start, rfModeOf);
    const std::vector<rfbench::TxState> want{
        {3, 2, 9750, 1, 0, 700, true},      // the state before the sweep carries on
        {101, 2, 10700, 1, 0, 700, true},   // set-up: RF mode and channel
        {101, 2, 10700, 1, 0, 700, true},   // a build transmits nothing new
        {101, 2, 10700, 90, 0, 480, true},  // entry 0
        {101, 2, 10700, 90, 0, 480, true},
        {101, 2, 10700, 110, 1, 480, true},  // entry 1 keeps the bias it does not name
        {101, 2, 10700, 110, 1, 480, true},
        {101, 2, 10700, 60, 1, 480, true},
        {101, 2, 10700, 60, 1, 480, false},  // tear-down
        {101, 2, 10700, 60, 1, 480, false},
    };
    EXPECT_EQ(states, want);
    // Without a resolver the RF mode stays the phone's.
    EXPECT_EQ(rfbench::SweepTxStates({setUp}, start).front().rfMode, 3);
}

// An emulator program with its standard input and first output line; it
// ends when its standard input closes.
struct SpawnedProgram {
    pid_t pid = -1;
    int input = -1;
    std::string firstLine;

    explicit SpawnedProgram(std::vector<std::string> args)
    {
        // Close-on-exec: a program started later must not hold this one's
        // input open.
        int toChild[2], fromChild[2];
        if (::pipe2(toChild, O_CLOEXEC) != 0 || ::pipe2(fromChild, O_CLOEXEC) != 0)
            return;
        pid = ::fork();
        if (pid == 0) {
            ::dup2(toChild[0], 0);
            ::dup2(fromChild[1], 1);
            ::close(toChild[1]);
            ::close(fromChild[0]);
            std::vector<char*> argv;
            for (std::string& a : args)
                argv.push_back(a.data());
            argv.push_back(nullptr);
            ::execv(argv[0], argv.data());
            ::_exit(127);
        }
        ::close(toChild[0]);
        ::close(fromChild[1]);
        input = toChild[1];
        FILE* out = ::fdopen(fromChild[0], "r");
        char line[256] = {};
        if (out && std::fgets(line, sizeof line, out))
            firstLine = line;
        if (!firstLine.empty() && firstLine.back() == '\n')
            firstLine.pop_back();
        if (out)
            std::fclose(out);
    }
    // Closes its input and returns its exit status.
    int End()
    {
        if (input >= 0)
            ::close(input);
        input = -1;
        int status = -1;
        if (pid > 0)
            ::waitpid(pid, &status, 0);
        pid = -1;
        return status;
    }
    ~SpawnedProgram() { End(); }
};

// One program message to a raw-socket instrument, the reply line back.
std::string AskTester(int port, const std::string& message)
{
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(static_cast<uint16_t>(port));
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    std::string reply;
    if (::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0) {
        const std::string m = message + "\n";
        if (::write(fd, m.data(), m.size()) == static_cast<ssize_t>(m.size())) {
            char c = 0;
            while (::read(fd, &c, 1) == 1 && c != '\n')
                reply += c;
        }
    }
    ::close(fd);
    return reply;
}

// The two emulator programs sharing one bench file: the phone program runs
// an ESC sweep over its pseudo-terminal, the tester program's power list
// reads the sweep's powers from the file.
TEST(SweepProgramsOnBench, TesterProgramMeasuresThePhoneProgramsSweep)
{
    const std::string file = (std::filesystem::temp_directory_path() /
                              ("sweep_programs_bench_" + std::to_string(::getpid()))).string();
    std::filesystem::remove(file);
    {
        rfbench::RfBench setup(file);
        rfbench::TxModel model;
        model.dbmAtGainZero = -40.0;
        model.dbPerGainIndex = 0.5;
        setup.SetTxModel(9, 0, model);
        setup.SetUplinkLoss({{1950.0, 0.75}});
        setup.ReportRfMode(9);
    }
    SpawnedProgram phoneProgram({PHONE_EMULATOR_PATH, "--pty", "--bench", file});
    SpawnedProgram testerProgram({INSTRUMENT_EMULATOR_PATH, "--dialect",
                                  std::string(RFCAL_SOURCE_DIR) + "/testing/instrument_emulator/dialects/zntv_scpi.dialect",
                                  "--tcp", "0", "--bench", file});
    ASSERT_EQ(phoneProgram.firstLine.rfind("/dev/", 0), 0u) << phoneProgram.firstLine;
    int tcp = 0;
    ASSERT_EQ(std::sscanf(testerProgram.firstLine.c_str(), "tcp %d", &tcp), 1) << testerProgram.firstLine;

    CSerialPort::SetDevicePath(2890, phoneProgram.firstLine);
    DLIX_HANDLE handle = DLIX_ConnectServer(2890);
    ASSERT_NE(handle, nullptr);
    const std::vector<TxStep> steps{{0, 100, 0, 1000}, {0, 80, 0, 2000}, {0, 90, 0, 1000}};
    std::vector<ESCSweepRecord> records{EscRadio(9750, 2000)};
    for (const TxStep& t : steps)
        records.push_back(EscTx(t));
    EXPECT_EQ(DLIX_FTM_CFG_AND_EXEC_ESC_SWEEP_COMPRESSED(handle, records.data(), 4, 1, 0), 1);
    DLIX_DisconnectServer(handle);

    // Four 1 ms list segments from the trigger: 10, -0, -0 and 5 dBm at the
    // phone, less 0.75 dB of uplink loss (no correction loaded).
    const std::string f = "1.95e+009";
    AskTester(tcp, "ZNTV:SENSe:LIST:SEGMent:FREQuency:CENTer " + f + "," + f + "," + f + "," + f +
                       ";ZNTV:SENSe:LIST:SEGMent:RLEVel 10,0,0,5;ZNTV:SENSe:LIST:SEGMent:DURation 1"
                       ";ZNTV:SENSe:LIST:MOFFset 0.1;ZNTV:SENSe:LIST:MDURation 0.8;ZNTV:SENSe:LIST:SEGMent:COUNt 4"
                       ";*OPC?");
    EXPECT_EQ(AskTester(tcp, "ZNTV:POWer:LIST:INITiate;ZNTV:FETCh:SENSe:POWer:LIST?"), "0,9.25,0,-0.75,0,-0.75,0,4.25");

    EXPECT_EQ(phoneProgram.End(), 0);
    EXPECT_EQ(testerProgram.End(), 0);
    std::filesystem::remove(file);
}

} // namespace
