// The Tx power search over a manager whose measured power follows a table
// of gain to power, and the interpolation it relies on.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>

#include "CleanCalTestSupport.h"
#include "cleancal/PowerTableLookup.h"
#include "cleancal/StubMeasurementManagers.h"
#include "phonelib/band/CBandHelper.h"
#include "phonelib/caldata/TRUX_2DVECTOR.h"

namespace {
namespace detail_TxPowerSearchTest {

using cleancal_test::ThrownText;

const StubManagerTexts kTexts = {"RecordingManager", "", "", "", "", ""};

// Records every gain it is asked for and answers the power of its curve.
class RecordingManager : public StubMeasurementManager {
public:
    explicit RecordingManager(std::function<double(int32_t)> curve)
        : StubMeasurementManager(((void)cleancal_test::InstallRoot(), kTexts)), m_curve(std::move(curve)) {}
    void UUT_Set_Tx_Gain_And_TE_Level(int32_t gain, double expected, double& measured) override {
        gains.push_back(gain);
        expectedLevels.push_back(expected);
        measured = m_curve(gain);
    }
    std::vector<int32_t> gains;
    std::vector<double> expectedLevels;

private:
    std::function<double(int32_t)> m_curve;
};

struct Outcome {
    int32_t pdm = 0;
    double power = 0.0;
    std::string error;
};

Outcome Search(RecordingManager& m, int32_t start, double target, double slope, double minTol, double maxTol,
               int32_t limitA = 0, int32_t limitB = 1000) {
    Outcome o;
    o.error = ThrownText([&] { m.Search_For_Power(start, target, slope, minTol, maxTol, o.pdm, o.power, limitA, limitB); });
    return o;
}

TEST(TxPowerSearch, FindsTheGainWhosePowerLiesInTheWindow) {
    struct Case {
        const char* name;
        std::function<double(int32_t)> curve;
        int32_t start;
        double target, slope, minTol, maxTol;
        int32_t limitA, limitB;
        std::vector<int32_t> gains;
    };
    const std::vector<Case> cases = {
        {"first inside", [](int32_t g) { return 0.5 * (g - 100) + 10.0; }, 100, 10.0, 0.5, -0.5, 0.5, 0, 255, {100}},
        {"slope step", [](int32_t g) { return 0.5 * (g - 100) + 5.0; }, 100, 10.0, 0.5, -0.5, 0.5, 0, 255, {100, 110}},
        // (10 - 9.8) / 0.5 truncates to 0: one step in the slope's direction.
        {"minimum step", [](int32_t g) { return 9.8 + 0.2 * (g - 100); }, 100, 10.0, 0.5, -0.1, 0.1, 0, 255, {100, 101}},
        // A negative slope steps downwards.
        {"negative slope", [](int32_t g) { return -0.5 * (g - 100) + 5.0; }, 100, 10.0, -0.5, -0.5, 0.5, 0, 255,
         {100, 90}},
        // Limits in reverse order; the step beyond the upper limit tries it.
        {"clamped", [](int32_t g) { return g >= 200 ? 10.0 : 0.0; }, 100, 10.0, 0.05, -0.5, 0.5, 200, 50, {100, 200}},
        // The upper window edge counts as inside.
        {"edge", [](int32_t g) { return g == 100 ? 10.5 : 0.0; }, 100, 10.0, 0.5, -0.5, 0.5, 0, 255, {100}},
        // Interpolation after two points: 5 dBm at 100, 6 at 110 gives 150.
        {"interpolated", [](int32_t g) { return g == 100 ? 5.0 : g == 110 ? 6.0 : 0.1 * (g - 100) + 5.0; }, 100,
         10.0, 0.5, -0.5, 0.5, 0, 255, {100, 110, 150}},
    };
    for (const Case& c : cases) {
        RecordingManager m(c.curve);
        const Outcome o = Search(m, c.start, c.target, c.slope, c.minTol, c.maxTol, c.limitA, c.limitB);
        EXPECT_EQ(o.error, "") << c.name;
        EXPECT_EQ(m.gains, c.gains) << c.name;
        EXPECT_EQ(o.pdm, c.gains.back()) << c.name;
        EXPECT_EQ(o.power, c.curve(c.gains.back())) << c.name;
        EXPECT_EQ(m.expectedLevels, std::vector<double>(c.gains.size(), c.target)) << c.name;
    }
}

TEST(TxPowerSearch, InterpolatedGainEqualToTheCurrentOneStepsBack) {
    // Powers 5 at 100 and 6 at 110, then 9.95 at 150 (outside +-0.01):
    // the table then interpolates 150 again, so 149 is tried.
    std::map<int32_t, double> powers{{100, 5.0}, {110, 6.0}, {150, 9.95}, {149, 10.0}};
    RecordingManager m([&](int32_t g) { return powers.count(g) ? powers[g] : 0.0; });
    const Outcome o = Search(m, 100, 10.0, 0.5, -0.01, 0.01, 0, 255);
    EXPECT_EQ(o.error, "");
    EXPECT_EQ(m.gains, (std::vector<int32_t>{100, 110, 150, 149}));
}

TEST(TxPowerSearch, RefusalsAndTheNonConvergingSearch) {
    RecordingManager flat([](int32_t) { return 0.0; });
    EXPECT_EQ(Search(flat, 100, 10.0, 0.0, -1.0, 1.0).error,
              "Slope of zero is not allowed. IRFCalCleanMeasurementManager::Search_For_Power");
    EXPECT_EQ(Search(flat, 100, 10.0, 0.5, 1.0, 1.0).error,
              "Min tolerance must be lower than max tolerance. They are 1 and 1 respectively. "
              "IRFCalCleanMeasurementManager::Search_For_Power");
    EXPECT_TRUE(flat.gains.empty());

    RecordingManager rising([](int32_t g) { return g * 0.001; });
    const Outcome o = Search(rising, 100, 10.0, 0.5, -0.5, 0.5, 0, 255);
    EXPECT_EQ(rising.gains.size(), 10u);
    EXPECT_EQ(o.pdm, rising.gains.back());
    std::ostringstream expected;
    expected << "Tx power search loop ran 11 times searching for 10 dBm +0.5/--0.5 dB of tolerance with 100 for "
                "starting tx agc pdm. The search did not converge. The last level and pdm are "
             << o.power << " and " << o.pdm
             << ". Try relaxing the tolerance(s) or make sure the UUT can consistently reach the desired level. "
                "IRFCalCleanMeasurementManager::Search_For_Power";
    EXPECT_EQ(o.error, expected.str());
}

TEST(PowerTableLookup, InterpolatesExtrapolatesAndClamps) {
    struct Case {
        std::map<double, int32_t> table;
        double target;
        int32_t a, b, expected;
    };
    const std::vector<Case> cases = {
        {{{10.0, 100}, {12.0, 120}}, 11.0, 0, 255, 110},
        {{{10.0, 100}, {12.0, 120}}, 20.0, 0, 255, 200},
        {{{10.0, 100}, {12.0, 120}}, 20.0, 150, 50, 150},
        {{{10.0, 100}, {12.0, 120}}, 12.0, 0, 255, 120},
        {{{10.0, 100}, {12.0, 120}}, 0.0, 0, 255, 0},
        {{{7.0, 42}}, -30.0, 0, 255, 42},
        {{{7.0, 42}}, 3.0, 50, 60, 50},
    };
    for (const Case& c : cases) {
        int32_t out = -1;
        PowerTable_LookupGain(c.table, c.target, out, c.a, c.b);
        EXPECT_EQ(out, c.expected) << c.target << " " << c.a << " " << c.b;
    }
    int32_t untouched = 7;
    try {
        PowerTable_LookupGain({}, 1.0, untouched, 0, 10);
        ADD_FAILURE() << "an empty table must raise";
    } catch (TRUX_CalDataManager_Exception* raw) {
        const std::unique_ptr<TRUX_CalDataManager_Exception> e(raw);
        EXPECT_STREQ(e->what(), "During interpolation on  and  vectors, no data has been found");
    }
    EXPECT_EQ(untouched, 7);
}

TEST(PowerTableLookup, TwoPointRuleTruncatesAndRefusesMismatchedVectors) {
    TRUX_NamedVector<double> x{"X", {2.0, 3.0}};
    TRUX_NamedVector<int32_t> y{"Y", {10, 20}};
    TRUX_2DVECTOR<double, int32_t> v(&x, &y);
    for (auto [at, expected] : std::vector<std::pair<double, int32_t>>{{2.5, 15}, {2.55, 15}, {4.0, 30}, {0.0, -10},
                                                                       {3.0, 20}})
        EXPECT_EQ(v.InterpolateInt(at), expected) << at;
    EXPECT_EQ(v.InterpolateClamped(4.0, 25, 0), 25);
    x.values.push_back(4.0);
    try {
        v.InterpolateInt(2.5);
        ADD_FAILURE() << "mismatched vectors must raise";
    } catch (TRUX_CalDataManager_Exception* raw) {
        const std::unique_ptr<TRUX_CalDataManager_Exception> e(raw);
        EXPECT_STREQ(e->what(),
                     "TRUX_2DVECTOR: Vectors X and Y cannot be combined because they have a different number of "
                     "elements (3 & 2)");
    }
}

}  // namespace detail_TxPowerSearchTest
}  // namespace

namespace {
namespace detail_SweepDispatchTest {

using cleancal_test::ThrownText;

const StubManagerTexts kSweepTexts = {"SweepManager", "", "", "", "", ""};

// A tester whose sweep forms record their arguments and answer scripted
// readings.
class SweepManager : public StubMeasurementManager {
public:
    SweepManager() : StubMeasurementManager(((void)cleancal_test::InstallRoot(), kSweepTexts)) {}
    void Is_Equip_Present() override {}
    void Technology(int32_t t) { m_technology = t; }

    void TE_Config_Cal_Lin_Sweep(std::vector<TE_Segment>&, int32_t& count, double& total) override {
        calls.push_back("LIN " + std::to_string(count) + " " + std::to_string(static_cast<int>(total)));
    }
    void TE_Config_Cal_TxRx_Sweep(std::vector<TE_Segment>&, int32_t& count, double& total, int32_t a, int32_t b,
                                  int32_t c) override {
        calls.push_back("TXRX " + std::to_string(count) + " " + std::to_string(static_cast<int>(total)) + " " +
                        std::to_string(a) + " " + std::to_string(b) + " " + std::to_string(c));
    }
    using StubMeasurementManager::TE_Config_Cal_TxRx_Sweep_Retrigger;
    void TE_Config_Cal_TxRx_Sweep_Retrigger(std::vector<TE_Segment>&, int32_t& count, double&, int32_t, int32_t,
                                            int32_t) override {
        calls.push_back("RETRIGGER " + std::to_string(count));
    }
    void TE_Start_Cal_Lin_Sweep() override { calls.push_back("START LIN"); }
    void TE_Start_Cal_TxRx_Sweep() override { calls.push_back("START TXRX"); }
    void TE_Get_Cal_Lin_Sweep_Results(std::vector<double>& r) override { r = linReadings; }
    void TE_Get_Cal_RxTx_Vs_Freq_Results(int32_t count, std::vector<std::vector<double>>& r, int32_t) override {
        calls.push_back("RXTX RESULTS " + std::to_string(count));
        for (size_t i = 0; i < r.size(); ++i) r[i] = {static_cast<double>(i)};
    }
    std::vector<std::string> calls;
    std::vector<double> linReadings{-20.5, -10.25, 0.5};
};

std::vector<TE_Segment> Segments(std::vector<int32_t> channels, std::vector<uint8_t> actions = {}) {
    std::vector<TE_Segment> s;
    for (size_t i = 0; i < channels.size(); ++i)
        s.push_back({channels[i], 10.0, i < actions.size() ? actions[i] : uint8_t{0}, 0});
    return s;
}

TEST(CalSweepDispatch, OneChannelGoesLinearAndReadsBackItsLevels) {
    SweepManager m;
    m.Technology(1);
    auto segs = Segments({10, 10, 10, 10});
    m.TE_Config_Cal_Sweep(segs, 3, 7, false, 8, 9, false);
    EXPECT_EQ(m.Get_Tuning_Change_Count(), 0);
    m.TE_Start_Cal_Sweep(false);
    std::vector<std::vector<double>> results;
    m.TE_Get_Cal_Sweep_Results(results, 0, false);
    EXPECT_EQ(m.calls, (std::vector<std::string>{"LIN 3 30", "START LIN"}));
    EXPECT_EQ(results, (std::vector<std::vector<double>>{{-20.5, -10.25, 0.5}}));
    // The wide form puts placeholders for the unmeasured segments first.
    m.TE_Config_Cal_Sweep(segs, 1, 0, 1, 1, false, 0, 0);
    EXPECT_EQ(m.calls.back(), "LIN 3 30");
    std::vector<std::vector<double>> wide(1);
    m.Technology(2);
    m.TE_Get_Cal_Sweep_Results(wide, 1, 0, 1, 1, false);
    EXPECT_EQ(wide, (std::vector<std::vector<double>>{{-110.0, -110.0, -110.0, -20.5, -10.25, 0.5}}));
}

TEST(CalSweepDispatch, TuningChangesChooseTheTxRxSweep) {
    SweepManager m;
    m.Technology(10);
    auto segs = Segments({10, 10, 20});
    m.TE_Config_Cal_Sweep(segs, 3, 7, false, 8, 9, false);
    EXPECT_EQ(m.Get_Tuning_Change_Count(), 1);
    m.TE_Start_Cal_Sweep(false);
    std::vector<std::vector<double>> results;
    m.TE_Get_Cal_Sweep_Results(results, 0, false);
    EXPECT_EQ(m.calls, (std::vector<std::string>{"TXRX 3 30 7 8 9", "START TXRX", "RXTX RESULTS 2"}));
    EXPECT_EQ(results, (std::vector<std::vector<double>>{{0.0}, {1.0}}));

    // The second tuning value counts only in the first form.
    segs = Segments({10, 10});
    segs[1].channel2 = 5;
    m.TE_Config_Cal_Sweep(segs, 2, 0, false, 0, 0, false);
    EXPECT_EQ(m.Get_Tuning_Change_Count(), 1);
    m.TE_Config_Cal_Sweep(segs, 2, 0, 0, 0, false, 0, 0);
    EXPECT_EQ(m.Get_Tuning_Change_Count(), 0);

    // Retrigger: changes up to the first tester segment are not counted.
    segs = Segments({1, 2, 3, 3, 4}, {0, 0, 1, 0, 0});
    m.TE_Config_Cal_Sweep(segs, 5, 0, false, 0, 0, true);
    EXPECT_EQ(m.Get_Tuning_Change_Count(), 1);
    EXPECT_EQ(m.calls.back(), "RETRIGGER 5");
}

TEST(CalSweepDispatch, RefusalsOfTheBase) {
    SweepManager m;
    m.Technology(2);
    std::vector<std::vector<double>> results;
    try {
        m.TE_Get_Cal_Sweep_Results(results, 0, false);
        ADD_FAILURE() << "GSM must be refused";
    } catch (const CApplicationException& e) {
        EXPECT_EQ(e.GetMessageText(),
                  "Technology " + CBandHelper::TechnologyToString(2) +
                      " not yet supported. IRFCalCleanMeasurementManager::TE_Get_Cal_Sweep_Results");
    }
    auto segs = Segments({1});
    EXPECT_EQ(ThrownText([&] { m.TE_Config_Cal_Rx_Sweep(segs, 1, 0, 0); }),
              " Rx Only Configuration not supported on this call box. "
              "IRFCalCleanMeasurementManager::TE_Config_Cal_Rx_Sweep_Impl4589");
    EXPECT_EQ(ThrownText([&] { m.TE_Start_Cal_Rx_Sweep(); }),
              " Rx Only Configuration not supported on this call box. "
              "IRFCalCleanMeasurementManager::TE_Start_Cal_Rx_Sweep4597");
    // A tester without its own matrix-mode sweep refuses it instead of
    // forwarding to itself.
    IRFCalCleanMeasurementManager::TE_Frame_Map frames{{0, segs}};
    EXPECT_EQ(ThrownText([&] { m.TE_Config_Cal_Sweep_Matrix_Mode(frames, 1, 2, 3, true, false); }),
              " Matrix Mode Configuration not supported on this call box. "
              "IRFCalCleanMeasurementManager::TE_Config_Cal_Sweep_Matrix_Mode");
}

}  // namespace detail_SweepDispatchTest
}  // namespace
