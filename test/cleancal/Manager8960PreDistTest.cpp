// The 8960 measurement manager's pre-distortion capture against the
// emulated 8960: the set-up's sample count and trigger delay, the
// integrity polls, and the amplitude and phase blocks that python3 wrote
// (testing/fixtures/pcal/make_blocks.py) read back float for float.
#include "Manager8960TestSupport.h"

#include <fstream>
#include <sstream>

#include "platform/Clock.h"

namespace manager8960_test {
namespace {

std::string FixtureBytes(const char* name) {
    std::ifstream in(std::string(RFCAL_SOURCE_DIR) + "/testing/fixtures/pcal/" + name, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

class Manager8960PreDist : public Manager8960Fixture {
protected:
    void SetUp() override {
        Manager8960Fixture::SetUp();
        if (HasFatalFailure()) return;
        amplitude = FixtureBytes("amplitude.bin");
        phase = FixtureBytes("phase.bin");
        ASSERT_FALSE(amplitude.empty());
        emulator->SetBenchHook([this](const std::string& c, std::optional<std::string>& reply) {
            if (c == "FETCh:PCALibration:SAMPle:AMPLitude:DBM:BINary?") {
                reply = amplitude;
                return true;
            }
            if (c == "FETCh:PCALibration:SAMPle:PHASe:BINary?") {
                reply = phase;
                return true;
            }
            if (c == "FETCh:PCAL:INTegrity?" && !polls.empty()) {
                reply = polls.front();
                polls.erase(polls.begin());
                return true;
            }
            return false;
        });
        Configure(2, 2);
        Sent();
    }

    std::string amplitude;
    std::string phase;
    std::vector<std::string> polls;
};

TEST_F(Manager8960PreDist, SetUpGivesSampleCountRateAndTriggerDelay) {
    uint32_t samples = 0, rate = 0;
    M().TE_Config_PreDist_Capture(4000, &samples, &rate);
    EXPECT_EQ(samples, 37923u);
    EXPECT_EQ(rate, 10000000u);
    EXPECT_EQ(Sent(), (Lines{"SETup:PCALibration:TIMeout:STIMe 10", "SETup:PCAL:TRIGger:SOURce rise",
                             "SETup:PCAL:TRIG:THReshold 25", "SETup:PCAL:WAVeform:TYPe CONT3",
                             "SETup:PCAL:MEAS:COUNt 37923", "SETup:PCAL:TRIG:DELay -50us"}));
    M().TE_Config_PreDist_Capture(0, &samples, &rate);
    EXPECT_EQ(samples, 1000u);
    M().TE_Config_PreDist_Capture(4999, &samples, &rate);
    Sent();
    EXPECT_EQ(ThrownText([&] { M().TE_Config_PreDist_Capture(5000, &samples, &rate); }),
              "NonIQ Calibration using IQ Capture not supported on this TE");
    EXPECT_TRUE(Sent().empty());
    M().TE_Start_PreDist_Capture();
    EXPECT_EQ(Sent(), (Lines{"INIT:PCALibration:ON"}));
    Configure(1, 1);
    EXPECT_EQ(ThrownText([&] { M().TE_Start_PreDist_Capture(); }),
              std::string("Technology WCDMA not yet supported. ") + kClass + "TE_Start_GSM_PAvT");
}

TEST_F(Manager8960PreDist, CaptureReturnsTheFloatsPythonWrote) {
    platform::ManualClock clock;
    platform::ScopedClock scoped(clock);
    polls = {"1", "1", "0"};
    Set("pcal_count", "5");
    uint32_t count = 0;
    std::vector<float> phases, amplitudes;
    M().TE_Get_PreDist_Capture_Data(&count, phases, amplitudes);
    EXPECT_EQ(clock.TotalSlept(), 30);
    ASSERT_EQ(count, 5u);
    std::ifstream values(std::string(RFCAL_SOURCE_DIR) + "/testing/fixtures/pcal/values.txt");
    for (size_t i = 0; i < 5; ++i) {
        double a = 0, p = 0;
        values >> a >> p;
        EXPECT_EQ(amplitudes[i], static_cast<float>(a)) << i;
        EXPECT_EQ(phases[i], static_cast<float>(p)) << i;
    }
    EXPECT_EQ(Sent().back(), "INIT:PCAL:OFF");
    // Fewer samples than the tester reports: refused, the capture stays on.
    Set("pcal_count", "6");
    EXPECT_EQ(ThrownText([&] { M().TE_Get_PreDist_Capture_Data(&count, phases, amplitudes); }),
              std::string("Error parsing the response.") + kClass + "TE_Get_PreDist_Capture_Data");
    EXPECT_NE(Sent().back(), "INIT:PCAL:OFF");
    // Eight length digits are refused even with a valid phase block.
    Set("pcal_count", "5");
    amplitude = "#800000020" + amplitude.substr(8);
    EXPECT_EQ(ThrownText([&] { M().TE_Get_PreDist_Capture_Data(&count, phases, amplitudes); }),
              std::string("Error parsing the response.") + kClass + "TE_Get_PreDist_Capture_Data");
    // The session still answers afterwards.
    EXPECT_EQ(manager->GetSession()->QueryInt("FETCh:PCAL:SAMPle:COUNt?"), 5);
}

TEST_F(Manager8960PreDist, IntegrityPollsFailOrTimeOut) {
    platform::ManualClock clock;
    platform::ScopedClock scoped(clock);
    uint32_t count = 0;
    std::vector<float> phases, amplitudes;
    polls = {"1", "2"};
    EXPECT_EQ(ThrownText([&] { M().TE_Get_PreDist_Capture_Data(&count, phases, amplitudes); }),
              "Integrity Failure. Measurement failed");
    Set("pcal_integrity", "1");
    polls.clear();
    EXPECT_EQ(ThrownText([&] { M().TE_Get_PreDist_Capture_Data(&count, phases, amplitudes); }),
              std::string("Error!!!:: Measurement Took Too Long. Still Stuck at Integrity : 1 .") + kClass +
                  "TE_Get_PreDist_Capture_Data");
    const Lines sent = Sent();
    EXPECT_EQ(std::count(sent.begin(), sent.end(), "FETCh:PCAL:INTegrity?"), 102);
    EXPECT_EQ(std::count(sent.begin(), sent.end(), "INIT:PCAL:OFF"), 0);
}

}  // namespace
}  // namespace manager8960_test
