// The common measurement manager: its version accessor, the set-up order it
// gives the analyzer, the reference-level check and search, and the power
// of a whole trace. No analyzer driver is part of this build, so the
// analyzer is a recording stand-in.
#include "TestEnvTestSupport.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <sstream>

#include "managers/testenv/CCommonMeasurementManager_V_1_0.h"
#include "support/StreamCapture.h"

namespace {

using testenv_test::FailureOf;

// Records every call as text and answers from its fields.
class RecordingAnalyzer : public ISpectrumAnalyzer {
public:
    void setUsePathLoss(bool on) override { Call("pathloss " + B(on)); }
    void setRefLevel(double level) override
    {
        Call("ref " + D(level));
        reference = level;
    }
    void setCenterFrequency(double f) override { Call("center " + D(f)); }
    void reset() override { Call("reset"); }
    void setTriggerLevel(double level) override { Call("trigger level " + D(level)); }
    void setSpan(double span) override { Call("span " + D(span)); }
    void setAttenuation(double db) override { Call("attenuation " + D(db)); }
    void setAttenuationAuto() override { Call("attenuation auto"); }
    void setResolutionBandwidth(double khz) override { Call("rbw " + D(khz)); }
    void setVideoBandwidth(double khz) override { Call("vbw " + D(khz)); }
    void setSweepTime(double ms) override { Call("sweep time " + D(ms)); }
    double getSweepTime() override { return sweepTimeMs; }
    void setSweepTimeAuto() override { Call("sweep time auto"); }
    void setAverages(int count) override { Call("averages " + std::to_string(count)); }
    void setTriggerType(int type) override { Call("trigger type " + std::to_string(type)); }
    void setTriggerSlope(bool rising) override { Call("trigger slope " + B(rising)); }
    void setTriggerDelay(double ms) override { Call("trigger delay " + D(ms)); }
    void setTriggerOffset(double ms) override { Call("trigger offset " + D(ms)); }
    void setContinuousSweep(bool on) override { Call("continuous " + B(on)); }
    void setMinAttenuation(double db) override { Call("min attenuation " + D(db)); }
    bool startSweep() override
    {
        Call("start");
        return sweepsStartable-- > 0;
    }
    // The analyzers of this system take at most -10 dBm at their input.
    bool isInputLevelValid(double level) override { return level <= -10.0; }
    double getLogScale_dB() override { return 10.0; }
    int getNumPixels() override { return 601; }
    double getSpan() override { return 0.0; }
    double getRefLevel() override { return reference; }
    double getMarkerLevel(double position) override { return position - 100.0; }
    void getPeak(double& level, double& frequency) override
    {
        level = peaks.empty() ? -50.0 : peaks.front();
        if (!peaks.empty())
            peaks.erase(peaks.begin());
        frequency = 1950.0;
    }
    void getTrace(std::vector<TracePoint>& out) override { out = trace; }
    void waitForSweep(double timeoutMs) override { Call("wait " + D(timeoutMs)); }

    static std::string B(bool v) { return v ? "on" : "off"; }
    static std::string D(double v)
    {
        std::ostringstream text;
        text << v;
        return text.str();
    }
    void Call(const std::string& text) { calls.push_back(text); }

    std::vector<std::string> calls;
    double reference = 0.0;
    double sweepTimeMs = 100.0;
    int sweepsStartable = 1000;
    std::vector<double> peaks;
    std::vector<TracePoint> trace;
};

class CommonMeasurement : public ::testing::Test {
protected:
    void SetUp() override { testenv_test::InstallRoot(); }  // the station's streams
    RecordingAnalyzer analyzer;
    CCommonMeasurementManager_V_1_0 manager{&analyzer};
    test_support::StreamCapture streams;
};

TEST(CommonMeasurementAccessor, VersionRuleAndAnAnalyzerFixedAtTheFirstRequest)
{
    testenv_test::InstallRoot();
    IGlobalRepository* repo = GetGlobalRepository();
    repo->SetString("CommonMeasurementManagerVersion", "2.0", 3);
    EXPECT_EQ(FailureOf([] { GetCommonMeasurementManager(); }).message,
              "Unknown common measurement manager version requested, version: 2.0");
    repo->RemoveValue("CommonMeasurementManagerVersion");
    EXPECT_EQ(FailureOf([] { GetCommonMeasurementManager(); }).name.empty(), false);

    // No analyzer driver is installed when the manager is first made.
    repo->SetString("CommonMeasurementManagerVersion", "1.0", 3);
    ICommonMeasurementManager* manager = GetCommonMeasurementManager();
    ASSERT_EQ(manager, GetCommonMeasurementManagerInstance());
    repo->SetString("CommonMeasurementManagerVersion", "9.9", 3);
    EXPECT_EQ(GetCommonMeasurementManager(), manager);
    repo->RemoveValue("CommonMeasurementManagerVersion");
    EXPECT_FALSE(FailureOf([] { GetCommonMeasurementManager(); }).name.empty());

    RecordingAnalyzer later;
    InstallSpectrumAnalyzerFactory([&later] { return &later; });
    EXPECT_EQ(GetSpectrumAnalyzer(), &later);
    EXPECT_FALSE(manager->IsAnalyzerPresent());
    manager->PresetAnalyzer();
    const std::vector<std::function<void()>> calls = {
        [&] { manager->ConfigureMeasurement(CommonMeasurementSettings{}); },
        [&] {
            SpectrumTraceResult r;
            manager->MeasureAveragePower(r);
        },
        [&] { manager->MeasurePeak(nullptr, nullptr); },
        [&] { manager->StartSweep(); },
        [&] { manager->MeasureMarkerLevel(1.0); },
        [&] { manager->FindReferenceLevel(); },
        [&] { manager->GetTracePointCount(); },
    };
    for (const auto& call : calls) {
        const auto f = FailureOf(call);
        EXPECT_EQ(f.name, "GENERAL_NO_EQUIP_PRESENT");
        EXPECT_EQ(f.message, "No Spectrum Analyzer Present. Check equipment communiation and input files.");
    }
    EXPECT_TRUE(later.calls.empty());
    InstallSpectrumAnalyzerFactory(nullptr);
    EXPECT_EQ(GetSpectrumAnalyzer(), nullptr);
}

struct TriggerCase {
    double span;
    int triggerType;
    std::vector<std::string> triggerCalls;
};

TEST_F(CommonMeasurement, ConfigurationReachesTheAnalyzerInItsOrder)
{
    const TriggerCase cases[] = {
        {0.0, 1, {"trigger slope off", "trigger delay 2", "trigger offset 3", "min attenuation 0", "trigger level -30"}},
        {5.0, 1, {"trigger slope off", "min attenuation 0", "trigger level -30"}},
        {0.0, 2, {"trigger slope off", "trigger delay 2", "trigger offset 3", "min attenuation 0"}},
        {0.0, 0, {"min attenuation 0"}},
    };
    for (const TriggerCase& c : cases) {
        analyzer.calls.clear();
        CommonMeasurementSettings s;
        s.referenceLevelDbm = 10;
        s.spanMHz = c.span;
        s.centerFrequencyMHz = 1950;
        s.triggerType = c.triggerType;
        s.triggerSlope = false;
        s.triggerDelayMs = 2;
        s.triggerOffsetMs = 3;
        s.triggerLevelDbm = -30;
        s.applyPathLoss = true;
        manager.ConfigureMeasurement(s);
        std::vector<std::string> expected = {"pathloss on",  "center 1950", "span " + RecordingAnalyzer::D(c.span),
                                             "vbw 30",       "rbw 3000",    "averages 1",
                                             "ref 10",       "sweep time 500",
                                             "trigger type " + std::to_string(c.triggerType)};
        expected.insert(expected.end(), c.triggerCalls.begin(), c.triggerCalls.end());
        expected.push_back("attenuation auto");
        EXPECT_EQ(analyzer.calls, expected) << c.span << " " << c.triggerType;
    }

    // Fixed attenuation: 5 dBm less 10 dB would be -5 dBm at the input.
    analyzer.calls.clear();
    CommonMeasurementSettings s;
    s.attenuationAuto = false;
    s.attenuationDb = 10;
    s.referenceLevelDbm = 5;
    s.sweepTimeAuto = true;
    const auto f = FailureOf([&] { manager.ConfigureMeasurement(s); });
    EXPECT_EQ(f.name, "GENERAL_EXCEPTION");
    EXPECT_EQ(f.message, "Can't set the Ref Level to the required Ref Level");
    EXPECT_EQ(analyzer.calls,
              (std::vector<std::string>{"pathloss off", "center -999", "span 0", "vbw 30", "rbw 3000", "averages 1"}));
    EXPECT_EQ(manager.CurrentSettings().referenceLevelDbm, 5);  // the record was taken all the same
    s.referenceLevelDbm = 0;
    analyzer.calls.clear();
    manager.ConfigureMeasurement(s);
    EXPECT_EQ(analyzer.calls.back(), "attenuation 10");
    EXPECT_NE(std::find(analyzer.calls.begin(), analyzer.calls.end(), "sweep time auto"), analyzer.calls.end());
}

TEST_F(CommonMeasurement, ReferenceLevelSearchRaisesTheLevelUntilThePeakFits)
{
    // Already below: one sweep, the peak + 3.
    analyzer.reference = -20;
    analyzer.peaks = {-30};
    EXPECT_DOUBLE_EQ(manager.FindReferenceLevel(), -27.0);
    EXPECT_EQ(std::count(analyzer.calls.begin(), analyzer.calls.end(), "start"), 1);
    EXPECT_EQ(analyzer.calls.front(), "averages 1");
    EXPECT_NE(streams.Debug().find("Sweep Good  refLevel  =  -20"), std::string::npos) << streams.Debug();

    // Above: the level goes to 1.5 divisions over the peak, then fits.
    analyzer.calls.clear();
    analyzer.peaks = {-10, -12};
    EXPECT_DOUBLE_EQ(manager.FindReferenceLevel(), -9.0);
    EXPECT_EQ(std::count(analyzer.calls.begin(), analyzer.calls.end(), "start"), 2);
    EXPECT_NE(std::find(analyzer.calls.begin(), analyzer.calls.end(), "ref 5"), analyzer.calls.end());
    EXPECT_NE(streams.Debug().find("Sweep Bad  "), std::string::npos);
    // Each sweep waits the sweep time x 1.5 + 3000 ms.
    EXPECT_NE(std::find(analyzer.calls.begin(), analyzer.calls.end(), "wait 3150"), analyzer.calls.end());

    // With fixed attenuation the raised level may overdrive the analyzer.
    CommonMeasurementSettings fixed;
    fixed.attenuationAuto = false;
    fixed.attenuationDb = 10;
    fixed.referenceLevelDbm = -30;
    manager.ConfigureMeasurement(fixed);
    analyzer.peaks = {0};
    EXPECT_EQ(FailureOf([&] { manager.FindReferenceLevel(); }).message,
              "Cannot find a good ref level with the curtrent specs");

    // No sweep could be started: 3 dB over the first peak value, 0.
    analyzer.sweepsStartable = 0;
    EXPECT_DOUBLE_EQ(manager.FindReferenceLevel(), 3.0);
}

TEST_F(CommonMeasurement, TracePowerPeakAndMarker)
{
    analyzer.trace = {{1, -10.0}, {2, -10.0}};
    SpectrumTraceResult result;
    manager.MeasureAveragePower(result);
    EXPECT_NEAR(result.totalPowerDbm, -6.9897, 1e-4);
    EXPECT_DOUBLE_EQ(result.averagePowerDbm, -10.0);
    EXPECT_EQ(result.trace.size(), 2u);
    EXPECT_NE(streams.Debug().find("Average Power = -10"), std::string::npos);

    analyzer.trace.clear();
    EXPECT_EQ(FailureOf([&] { manager.MeasureAveragePower(result); }).message,
              "The spectrum analyzer returned an empty trace");

    double level = 0, frequency = 0;
    analyzer.peaks = {-42.5};
    manager.MeasurePeak(&level, &frequency);
    EXPECT_EQ(level, -42.5);
    EXPECT_EQ(frequency, 1950.0);
    EXPECT_EQ(manager.MeasureMarkerLevel(60.0), -40.0);
    EXPECT_EQ(manager.GetTracePointCount(), 601);
    EXPECT_TRUE(manager.StartSweep());
    manager.PresetAnalyzer();
    EXPECT_EQ(analyzer.calls.back(), "reset");
    EXPECT_TRUE(manager.IsAnalyzerPresent());
}

} // namespace
