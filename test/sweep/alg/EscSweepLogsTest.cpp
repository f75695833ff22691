// The ESC sweep-data logs on hand-built sweeps: linearizer rows with their
// power-step checks and per-PA summary, the Tx and Rx frequency-compensation
// tables, the overlap log and the primary/secondary-cell offset difference.
#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "base/CApplicationException.h"
#include "base/CDataSetCollection.h"
#include "base/IDataSet.h"
#include "repository/IGlobalRepository.h"
#include "support/StreamCapture.h"
#include "support/StreamsStationConfig.h"
#include "support/TempInstallRoot.h"
#include "sweep/Cstaticinfo.h"
#include "sweep/ESCRecordSetters.h"
#include "sweep/Sweep.h"
#include "sweep/alg/CESCAlg.h"
#include "sweep/alg/EscSweepLogs.h"

namespace detail_EscSweepLogsTest {

// One segment record as the loggers read it (Tx device 0).
struct Seg {
    uint8_t pa = 0;
    uint8_t rgi = 0;
    double power10 = 0.0;  // measured power, dBm x 10
    bool measured = true;  // the tester measured the segment
    uint8_t valid = 1;
    uint16_t step = 0;
    uint8_t kind = 0;  // 2: FB-gain segment
    bool hdetValid = false;
    uint16_t hdet = 0;
    bool lpmValid = false;
    uint16_t lpm = 0;
    uint32_t bias = 700;
    uint32_t icq = 30;
    uint32_t channel = 18300;
    int16_t ref10 = 0;
    uint16_t fbAgc = 255;
    uint16_t therm = 0;
    int16_t fbGain = 0;
    uint32_t lse = 0;
};

ESCSweepRecord Record(const Seg& s)
{
    ESCSweepRecord r;
    r.Set<uint8_t>(22, 0);
    r.Set<uint32_t>(34, s.channel);
    r.Set<uint8_t>(453, s.pa);
    r.Set<uint8_t>(454, s.rgi);
    r.Set<uint32_t>(455, s.bias);
    r.Set<uint32_t>(469, s.icq);
    r.Set<uint8_t>(794, s.hdetValid ? 1 : 0);
    r.Set<uint8_t>(795, s.lpmValid ? 1 : 0);
    ESC_SetMeasuredTxPower(r, s.power10);
    r.Set<uint16_t>(952, s.hdet);
    r.Set<uint16_t>(954, s.lpm);
    r.Set<uint16_t>(956, s.therm);
    r.Set<int16_t>(1467, s.fbGain);
    r.Set<uint32_t>(1481, s.lse);
    r.Set<uint8_t>(4276, s.kind);
    r.Set<uint16_t>(4282, s.fbAgc);
    r.Set<int16_t>(4284, s.ref10);
    r.Set<uint16_t>(58142, s.measured ? 0 : 65535);
    r.Set<uint8_t>(58144, s.valid);
    r.Set<uint16_t>(58148, s.step);
    return r;
}

sweep Sweep(uint16_t type, const std::vector<Seg>& segs)
{
    sweep s;
    s.sweepNumber = type;
    for (const Seg& g : segs)
        s.records.push_back(Record(g));
    return s;
}

struct Table {
    std::string name;
    std::vector<RefPtr<IDataSet>> rows;
};

// An installation root whose station configuration switches the debug
// stream on; made before the streams are first used.
bool InstallRootReady()
{
    static test_support::TempInstallRoot root("rfcal_esc_logs");
    static const bool written = (test_support::WriteStreamsStationConfig(root.Path()), true);
    return written;
}

class EscSweepLogsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        GetGlobalRepository()->SetString("UUTID", "UNIT1", 2);
        RefPtr<IDataSet> runInfo = RefPtr<IDataSet>::MakeNew();
        runInfo->SetParameter(ParamKey("Switchpoint Data"), staticInfo);
        RefPtr<CDataSetCollection> first = RefPtr<CDataSetCollection>::MakeNew();
        first->SetName("Run Info");
        first->Add(runInfo);
        list.Add(first);
    }

    // The tables the logger added after the run-info collection.
    std::vector<Table> Added() const
    {
        std::vector<Table> out;
        bool skipFirst = true;
        for (const RefPtr<CDataSetCollection>& c : list.Collections()) {
            if (skipFirst) {
                skipFirst = false;
                continue;
            }
            Table t{c->GetName(), {}};
            for (int32_t i = 0; i < c->Size(); ++i)
                t.rows.push_back((*c)[i]);
            out.push_back(t);
        }
        return out;
    }
    // The added table of that title (kept alive for the test), or null.
    const Table* Find(const std::string& name)
    {
        for (const Table& t : Added())
            if (t.name == name) {
                found_.push_back(std::make_unique<Table>(t));
                return found_.back().get();
            }
        return nullptr;
    }
    std::vector<std::string> Names() const
    {
        std::vector<std::string> n;
        for (const Table& t : Added())
            n.push_back(t.name);
        return n;
    }

    void Lin(sweep& s, uint8_t limitCheck = 1) { alg.Log_Lin_Sweep_Data(&runId, &segId, list, s, info, limitCheck, &failed); }

    bool rootReady = InstallRootReady();
    CESCAlg alg;
    test_support::StreamCapture streams;
    Cstaticinfo staticInfo;
    CDataSetCollectionList list;
    ESCSweepInfo info;
    int runId = 11;
    int segId = 12;
    bool failed = false;
    std::vector<std::unique_ptr<Table>> found_;
};

template <class T>
T Result(const RefPtr<IDataSet>& row, const std::string& key)
{
    T v{};
    row->GetResult(ParamKey(key), v);
    return v;
}
template <class T>
T Param(const RefPtr<IDataSet>& row, const std::string& key)
{
    T v{};
    row->GetParameter(ParamKey(key), v);
    return v;
}
size_t Count(const std::string& text, const std::string& part)
{
    size_t n = 0;
    for (size_t p = text.find(part); p != std::string::npos; p = text.find(part, p + 1))
        ++n;
    return n;
}

// ---- linearizer ----

TEST_F(EscSweepLogsTest, AptLinearizerRowsStepsAndLinks)
{
    info.Logs.DeltaPwrLowerLimit = 0.5;
    info.Logs.DeltaPwrLimitPerRgiStep = 1.0;
    // PA 2: 40 -> 38 -> 36 (the second step drops 3 dB over two RGIs: fails);
    // PA 1 starts a new segment whose jump from PA 2 is not checked; the RGI
    // rise inside PA 1 starts another.
    sweep s = Sweep(1, {{.pa = 2, .rgi = 40, .power10 = 200.0},
                        {.pa = 2, .rgi = 38, .power10 = 185.0},
                        {.pa = 2, .rgi = 36, .power10 = 155.0},
                        {.pa = 1, .rgi = 30, .power10 = 50.0},
                        {.pa = 1, .rgi = 31, .power10 = 52.0},
                        {.pa = 1, .rgi = 30, .power10 = 51.0}});
    Lin(s);

    EXPECT_EQ(Names(), (std::vector<std::string>{"MEASUREMENTS: APT Tx Linearizer Sweep",
                                                  "MEASUREMENTS: APT Tx Linearizer Sweep Max",
                                                  "MEASUREMENTS: APT Tx Linearizer Sweep Min"}));
    const Table* rows = Find("MEASUREMENTS: APT Tx Linearizer Sweep");
    ASSERT_NE(rows, nullptr);
    ASSERT_EQ(rows->rows.size(), 6u);
    std::vector<int32_t> links;
    rows->rows[0]->GetReferencedLogIds(links);
    EXPECT_EQ(links, (std::vector<int32_t>{11, 12}));

    struct Expect {
        double step, lower, upper;
    };
    const Expect expect[] = {{0.0, 0.0, 0.0}, {1.5, 0.5, 2.0}, {3.0, 0.5, 2.0},
                             {0.0, 0.0, 0.0}, {0.0, 0.0, 0.0}, {0.1, 0.5, 1.0}};
    for (size_t i = 0; i < 6; ++i) {
        const RefPtr<IDataSet>& r = rows->rows[i];
        EXPECT_NEAR(Result<double>(r, "AptDeltaPwr"), expect[i].step, 1e-9) << i;
        double lo = 0, up = 0;
        r->GetResultLowerLimit(ParamKey("AptDeltaPwr"))->GetValueAs(lo);
        r->GetResultUpperLimit(ParamKey("AptDeltaPwr"))->GetValueAs(up);
        EXPECT_DOUBLE_EQ(lo, expect[i].lower) << i;
        EXPECT_DOUBLE_EQ(up, expect[i].upper) << i;
    }
    EXPECT_EQ(Param<int32_t>(rows->rows[1], "AptVcc"), 700);
    EXPECT_DOUBLE_EQ(Result<double>(rows->rows[1], "AptPower"), 18.5);
    EXPECT_EQ(Result<std::string>(rows->rows[1], "AptHDET"), "-");

    // Two steps fail: 3.0 above 2.0, and 0.1 below 0.5; the segment starts never.
    EXPECT_TRUE(failed);
    const std::string errors = streams.Error();
    EXPECT_EQ(Count(errors, "Failed Delta Power Limit: "), 2u);
    EXPECT_NE(errors.find("ESC: APT_LINEARIZER\nFailed Delta Power Limit: 3 | Min: 0.5 | Max: 2, Channel: 18300, "
                          "PA State: 2, TxAGC: 36, VCC: 700, Icq: 30"),
              std::string::npos)
        << errors;
    EXPECT_NE(streams.Debug().find("Sweep Type: APT_LINEARIZER\n"), std::string::npos);
}

TEST_F(EscSweepLogsTest, UnmeasuredSegmentAndExpectedPowerWarningEdge)
{
    info.Logs.DeltaPwrLimitPerRgiStep = 5.0;
    info.groups.LinSweep.MaxExpectedPowerList = {20.0, 20.0, 20.0};
    // Segment 1 starts at exactly 10.0 dB under 20.0 (no warning); an
    // unmeasured segment does not use a list entry; segment 2 starts 10.05 dB
    // under (warning); segment 3 lies 1 dB under.
    sweep s = Sweep(1, {{.pa = 3, .rgi = 50, .power10 = 100.0},
                        {.pa = 2, .rgi = 50, .power10 = 90.0, .measured = false},
                        {.pa = 1, .rgi = 50, .power10 = 99.5},
                        {.pa = 0, .rgi = 50, .power10 = 190.0}});
    Lin(s);

    const Table* rows = Find("MEASUREMENTS: APT Tx Linearizer Sweep");
    ASSERT_NE(rows, nullptr);
    EXPECT_EQ(Result<std::string>(rows->rows[1], "AptDeltaPwr"), "-");
    EXPECT_EQ(rows->rows[1]->GetResultLowerLimitText(ParamKey("AptDeltaPwr")), "-");
    const Table* warnings = Find("WARNINGS: APT Tx Linearizer Sweep");
    ASSERT_NE(warnings, nullptr);
    ASSERT_EQ(warnings->rows.size(), 1u);
    EXPECT_EQ(Param<int32_t>(warnings->rows[0], "PA State"), 1);
    EXPECT_EQ(Result<std::string>(warnings->rows[0], "Warnings"),
              "Check <Max_Expected_Pwr> setting. At the segment (PA State: 1, RGI: 50), Max Expected Power: 20.0 "
              "dBm. Measured power 9.9 dBm. The difference is more than 10.0 dB.\n");
    std::vector<int32_t> links;
    warnings->rows[0]->GetReferencedLogIds(links);
    EXPECT_TRUE(links.empty());
    EXPECT_NE(streams.Error().find("Warning: In Sweep_Type 1, Check <Max_Expected_Pwr>"), std::string::npos);
    EXPECT_FALSE(failed);
}

TEST_F(EscSweepLogsTest, PerPaSummaryWindowAndHdetSpread)
{
    info.Logs.LimitsEnabled = 1;
    info.Logs.DeltaPwrLimitPerRgiStep = 10.0;
    info.groups.LinSweep.PaStateList = {3, 2};
    info.groups.LinSweep.MaxExpectedPowerList = {24.0, 20.0};
    info.Logs.MinStartPwrList = {18.0, 15.0};
    info.Logs.LowestEndPwrList = {0.0, 5.0};
    // PA 3: Pmax 24.0 equals its maximum (passes), HDET 100 -> 90 (spread 0.1 passes).
    // PA 2: Pmax 21.0 above 20.0 fails, HDET 120 -> 110 (8 %) fails.
    // PA 1: not in the list: 0.0 limits, its maximum row fails; one entry only.
    sweep s = Sweep(1, {{.pa = 3, .rgi = 60, .power10 = 240.0, .hdetValid = true, .hdet = 100},
                        {.pa = 3, .rgi = 50, .power10 = -10.0, .hdetValid = true, .hdet = 90},
                        {.pa = 2, .rgi = 60, .power10 = 210.0, .hdetValid = true, .hdet = 120},
                        {.pa = 2, .rgi = 50, .power10 = 40.0, .hdetValid = true, .hdet = 110},
                        {.pa = 1, .rgi = 20, .power10 = 3.0}});
    Lin(s);

    const Table* maxT = Find("MEASUREMENTS: APT Tx Linearizer Sweep Max");
    const Table* minT = Find("MEASUREMENTS: APT Tx Linearizer Sweep Min");
    ASSERT_TRUE(maxT && minT);
    ASSERT_EQ(maxT->rows.size(), 3u);
    // Ascending PA state: 1, 2, 3.
    EXPECT_EQ(Param<int32_t>(maxT->rows[0], "PA State"), 1);
    EXPECT_EQ(Param<int32_t>(maxT->rows[0], "TxAGC"), 20);
    EXPECT_EQ(Param<int32_t>(minT->rows[0], "TxAGC"), 20);
    EXPECT_DOUBLE_EQ(Result<double>(minT->rows[0], "APT Tx Lin Swp Min Power"), 0.3);
    EXPECT_TRUE(maxT->rows[2]->EvaluateResult(ParamKey("APT Tx Lin Swp Max Power")));
    EXPECT_FALSE(maxT->rows[1]->EvaluateResult(ParamKey("APT Tx Lin Swp Max Power")));
    EXPECT_FALSE(maxT->rows[0]->EvaluateResult(ParamKey("APT Tx Lin Swp Max Power")));
    std::vector<int32_t> links;
    minT->rows[1]->GetReferencedLogIds(links);
    EXPECT_EQ(links, (std::vector<int32_t>{11, 12}));

    const std::string errors = streams.Error();
    EXPECT_NE(errors.find("ESC: APT_LINEARIZER\nFailed MEASUREMENTS: APT Tx Linearizer Sweep Max.\n Tx Lin Swp Max "
                          "Power: 21 should be less than 20 for PA State: 2.\nPlease increase Max_Expected_Pwr or "
                          "lower upper bound of TxAGC in the RGI_List in the params for sweep 1 and PA State: 2."),
              std::string::npos)
        << errors;
    EXPECT_NE(errors.find(" Tx Lin Swp Max Power: 0.3 should be less than 0 for PA State: 1."), std::string::npos);
    EXPECT_NE(errors.find(" Tx Lin Swp Min Power: 0.3 should be less than 0 for PA State: 1 ."), std::string::npos);
    EXPECT_EQ(errors.find("for PA State: 3"), std::string::npos);

    const Table* hdet = Find("MEASUREMENTS: HDET APT Tx Linearlizer Sweep");
    ASSERT_NE(hdet, nullptr);
    ASSERT_EQ(hdet->rows.size(), 1u);
    EXPECT_EQ(Param<int32_t>(hdet->rows[0], "PA State"), 2);
    EXPECT_EQ(Result<int32_t>(hdet->rows[0], "Delta Max - Min HDET (%)"), 8);
    EXPECT_DOUBLE_EQ(Result<double>(hdet->rows[0], "HDET Max"), 120.0);
    EXPECT_EQ(Count(errors, "Delta between Max and Min HDET was small. "), 1u);
    EXPECT_TRUE(failed);
}

TEST_F(EscSweepLogsTest, StaticSwitchPointsReplaceTheStartAndEndBounds)
{
    info.Logs.UseStaticSwitchPoints = 1;
    info.groups.LinSweep.PaStateList = {2};
    info.groups.LinSweep.MaxExpectedPowerList = {25.0};
    staticInfo.SwitchPointsByPaState[2] = {230.0, 50.0};
    list = CDataSetCollectionList();
    SetUp();
    sweep s = Sweep(1, {{.pa = 2, .rgi = 60, .power10 = 220.0}, {.pa = 2, .rgi = 50, .power10 = 60.0}});
    Lin(s, 0);  // the static data switches the window on without the run's switch
    EXPECT_TRUE(failed);
    const std::string errors = streams.Error();
    EXPECT_NE(errors.find("Max Power: 22 should be greater than 23 for PA State: 2 ."), std::string::npos) << errors;
    EXPECT_NE(errors.find("Min Power: 6 should be less than 5 for PA State: 2 ."), std::string::npos) << errors;
}

TEST_F(EscSweepLogsTest, SweepWithoutRowsAddsNoTableAndThermistorRowsFollowTheType)
{
    // Invalid, gated and excluded-step records give no row; a thermistor
    // record gives one except for the XPT sweep-3 types.
    std::vector<Seg> segs = {{.pa = 1, .rgi = 10, .valid = 0}, {.pa = 1, .rgi = 10, .step = 4},
                             {.pa = 1, .rgi = 10, .step = 13}, {.step = 5, .channel = 18400, .therm = 1234}};
    sweep s = Sweep(7, segs);
    Lin(s);
    EXPECT_TRUE(Names().empty());
    EXPECT_NE(streams.Debug().find("Tx Linearizer Results:"), std::string::npos);

    s.sweepNumber = 1;
    Lin(s);
    ASSERT_EQ(Names(), (std::vector<std::string>{"MEASUREMENTS: Therm ADC Meas"}));
    const Table* therm = Find("MEASUREMENTS: Therm ADC Meas");
    EXPECT_EQ(Param<int32_t>(therm->rows[0], "Channel"), 18400);
    EXPECT_EQ(Result<uint16_t>(therm->rows[0], "Therm Read"), 1234);
    EXPECT_FALSE(failed);
}

TEST_F(EscSweepLogsTest, InternalCalReferenceColumnsAndFbGainErrorLimit)
{
    info.Logs.RefMeasPresent = 1;
    info.Logs.DeltaPwrLimitPerRgiStep = 10.0;
    sweep s = Sweep(102, {{.pa = 1, .rgi = 40, .power10 = 200.0, .ref10 = 195, .fbAgc = 300},
                          {.pa = 1, .rgi = 39, .power10 = 190.0, .measured = false}});
    Lin(s);
    const Table* rows = Find("MEASUREMENTS: APT Tx Linearizer Sweep");
    ASSERT_NE(rows, nullptr);
    EXPECT_DOUBLE_EQ(Result<double>(rows->rows[0], "Reference Power"), 19.5);
    EXPECT_DOUBLE_EQ(Result<double>(rows->rows[0], "APT Tx Lin Sweep Error"), 0.5);
    EXPECT_EQ(Result<int16_t>(rows->rows[0], "FB AGC"), 300);
    EXPECT_EQ(Result<std::string>(rows->rows[1], "Reference Power"), "-");
    EXPECT_EQ(Result<std::string>(rows->rows[1], "FB AGC"), "-");

    // FB-gain mode: thresholds 20, 10, 5 with limits 1.0, 0.5, 999 (no limit).
    struct Case {
        double power10;
        int16_t ref10;
        bool fails;
    };
    const Case cases[] = {{250.0, 235, true},  // above 20 dBm: limit 1.0, error 1.5
                          {80.0, 74, true},    // at or below 10 dBm: limit 0.5, error 0.6
                          {40.0, 0, false}};   // at or below the last threshold: 999.0, no limit
    info.Logs.FBGainMode = 2;
    info.Logs.ErrorLimitThresholds = {20.0, 10.0, 5.0};
    info.Logs.ErrorLimits = {1.0, 0.5, 999.0};
    std::vector<Seg> segs;
    for (const Case& c : cases)
        segs.push_back({.pa = 1, .rgi = 40, .power10 = c.power10, .kind = 2, .ref10 = c.ref10, .lse = 0xFED40064});
    list = CDataSetCollectionList();
    SetUp();
    streams.Clear();
    failed = false;
    s = Sweep(106, segs);
    Lin(s);
    rows = Find("MEASUREMENTS: Tx Linearizer Sweep");
    ASSERT_NE(rows, nullptr);
    ASSERT_EQ(rows->rows.size(), 3u);
    for (size_t i = 0; i < 3; ++i)
        EXPECT_EQ(rows->rows[i]->EvaluateResult(ParamKey("Max Bias Lin Swp Error")), !cases[i].fails) << i;
    EXPECT_FALSE(rows->rows[2]->HasResultLowerLimit(ParamKey("Max Bias Lin Swp Error")));
    EXPECT_EQ(Result<uint16_t>(rows->rows[0], "Max Mag LSE "), 300);
    EXPECT_EQ(Result<int32_t>(rows->rows[1], "Tx Int Cal Calculated Power Delta"), -17);
    EXPECT_EQ(Count(streams.Error(), "Failed Delta Power Limit: \n Error of: "), 2u);
    EXPECT_NE(streams.Error().find("ESC: INT_CAL_XPT_SWP1 : Tx Linearizer\n"), std::string::npos);
    EXPECT_NE(streams.Debug().find("Fb Gain Linearizer Results:"), std::string::npos);
    EXPECT_TRUE(failed);
}

TEST_F(EscSweepLogsTest, UutIdMustNotReachOutOfTheTempFolder)
{
    struct Case {
        const char* id;
        bool accepted;
    };
    const Case cases[] = {{"SN-0042_b", true}, {"", true},       {"..", false},  {"../up", false},
                          {"a/b", false},      {"a\\b", false},  {"a\x01", false}, {"a\x7f", false}};
    for (const Case& c : cases) {
        GetGlobalRepository()->SetString("UUTID", c.id, 2);
        sweep s = Sweep(1, {{.pa = 1, .rgi = 10, .power10 = 100.0}});
        if (c.accepted) {
            EXPECT_NO_THROW(Lin(s)) << c.id;
            EXPECT_EQ(ESC_XptSwp1FilePath(), std::string("C:\\Zentrova\\KIVRA\\Temp\\XPTSwp1_") + c.id + ".xml");
            EXPECT_EQ(ESC_CurrentUutId(), c.id);
        } else {
            try {
                Lin(s);
                ADD_FAILURE() << c.id;
            } catch (const CApplicationException& e) {
                EXPECT_NE(e.GetMessageText().find("cannot name the XPT sweep-1 file"), std::string::npos);
            }
        }
    }
}

// ---- Tx frequency compensation ----

TEST_F(EscSweepLogsTest, TxFreqCompTablesByPurpose)
{
    ESCTxFCompParams& tx = info.groups.TxFComp;
    tx.MeasTx = 1;
    tx.TxChannelList = {100, 200, 300};
    tx.PurposeList = {4, 5, 6, 7};
    tx.PaStateList = {2, 2, 1, 0};
    tx.RgiList = {50, 50, 30, 10};
    tx.BiasList = {800, 800, 600, 500};
    tx.PaQuiescentCurrentList = {40, 40, 20, 10};
    tx.MinFreqCompPwrList = {15.0, 15.0, 0.0, 0.0};
    tx.MaxFreqCompPwrList = {25.0, 25.0, 10.0, 10.0};
    tx.SegmentLengthList = {2999, 2999, 10000, 0};
    tx.MinFreqCompHdet = 100;
    tx.MaxFreqCompHdet = 200;
    info.groups.Common.Technology = 10;
    info.groups.Common.Band = 3;
    // Channel 300 of the PA 2 entry is never measured; channel 100 twice (the first wins).
    sweep s = Sweep(4, {{.pa = 2, .rgi = 50, .power10 = 201.0, .hdet = 150, .bias = 800, .icq = 40, .channel = 100},
                        {.pa = 2, .rgi = 50, .power10 = 230.0, .hdet = 160, .bias = 800, .icq = 40, .channel = 100},
                        {.pa = 2, .rgi = 50, .power10 = 210.0, .hdet = 250, .bias = 800, .icq = 40, .channel = 200},
                        {.pa = 1, .rgi = 30, .power10 = 50.0, .bias = 600, .icq = 20, .channel = 100},
                        {.pa = 1, .rgi = 30, .power10 = 51.0, .bias = 600, .icq = 20, .channel = 200},
                        {.pa = 1, .rgi = 30, .power10 = 52.0, .bias = 600, .icq = 20, .channel = 300},
                        {.pa = 1, .rgi = 30, .power10 = 99.0, .step = 4, .bias = 600, .icq = 20, .channel = 300}});
    alg.Log_Tx_Fcomp_Sweep_Data(&runId, &segId, list, s, info, &failed);

    EXPECT_EQ(Names(), (std::vector<std::string>{"MEASUREMENTS: Tx Linearizer Primary Freq Comp",
                                                  "MEASUREMENTS: Tx Linearizer ILPC Freq Comp",
                                                  "MEASUREMENTS: Tx Limiting Freq Comp"}));
    const Table* lin = Find("MEASUREMENTS: Tx Linearizer Primary Freq Comp");
    ASSERT_EQ(lin->rows.size(), 3u);
    EXPECT_DOUBLE_EQ(Result<double>(lin->rows[0], "TxLinFCompPower"), 20.1);
    EXPECT_EQ(Param<int32_t>(lin->rows[0], "Seg Len"), 2);
    EXPECT_EQ(Param<uint32_t>(lin->rows[0], "Vcc"), 800u);
    EXPECT_DOUBLE_EQ(Result<double>(lin->rows[2], "TxLinFCompPower"), -999.9);
    std::vector<int32_t> links;
    lin->rows[2]->GetReferencedLogIds(links);
    EXPECT_EQ(links, (std::vector<int32_t>{11, 12}));

    const Table* lim = Find("MEASUREMENTS: Tx Limiting Freq Comp");
    ASSERT_EQ(lim->rows.size(), 3u);
    EXPECT_EQ(Result<int32_t>(lim->rows[0], "TxLimFCompHDETNvIn"), 150);
    EXPECT_FALSE(lim->rows[1]->EvaluateResult(ParamKey("TxLimFCompHDETNvIn")));  // 250 over 200: not reported
    EXPECT_EQ(Result<int32_t>(lim->rows[2], "TxLimFCompHDETNvIn"), -999);

    const Table* ilpc = Find("MEASUREMENTS: Tx Linearizer ILPC Freq Comp");
    ASSERT_EQ(ilpc->rows.size(), 3u);
    EXPECT_DOUBLE_EQ(Result<double>(ilpc->rows[2], "TxLinILPCFCompPower"), 5.2);

    const std::string errors = streams.Error();
    EXPECT_EQ(Count(errors, " Failed: "), 2u) << errors;  // channel 300 of the linearizer and limiting rows
    EXPECT_NE(errors.find("ESC -  Failed: TxLinFCompPower -999.9, Min 15, Max 25   | Tech LTE, Band 3, Ch 300, PA 2"),
              std::string::npos)
        << errors;
    EXPECT_TRUE(failed);
}

TEST_F(EscSweepLogsTest, TxFreqCompWithoutMeasurementsOrDisabledAddsNothing)
{
    ESCTxFCompParams& tx = info.groups.TxFComp;
    tx.TxChannelList = {100};
    tx.PurposeList = {4};
    sweep s = Sweep(4, {{.pa = 2, .rgi = 50, .power10 = 201.0, .channel = 100}});
    alg.Log_Tx_Fcomp_Sweep_Data(&runId, &segId, list, s, info, &failed);
    EXPECT_NE(streams.Debug().find("Not to log Tx Freq Comp Measurements due to Tx measurement disabled"),
              std::string::npos);
    tx.MeasTx = 1;
    sweep none = Sweep(4, {{.pa = 2, .rgi = 50, .valid = 0}});
    alg.Log_Tx_Fcomp_Sweep_Data(&runId, &segId, list, none, info, &failed);
    EXPECT_NE(streams.Debug().find("No Tx Measurement"), std::string::npos);
    EXPECT_TRUE(Names().empty());
    EXPECT_FALSE(failed);
}

TEST_F(EscSweepLogsTest, TxFreqCompIlpcOfXptFreqCompCarriesNoReference)
{
    ESCTxFCompParams& tx = info.groups.TxFComp;
    tx.MeasTx = 1;
    tx.TxChannelList = {100};
    tx.PurposeList = {6, 4};
    tx.PaStateList = {1, 1};
    tx.RgiList = {30, 30};
    tx.BiasList = {600, 600};
    tx.PaQuiescentCurrentList = {20, 20};
    tx.MinFreqCompPwrList = {0.0, 0.0};
    tx.MaxFreqCompPwrList = {10.0, 10.0};
    tx.SegmentLengthList = {1000, 1000};
    info.Logs.RefMeasPresent = 1;
    for (uint16_t type : {uint16_t(109), uint16_t(103)}) {
        list = CDataSetCollectionList();
        SetUp();
        sweep s = Sweep(type, {{.pa = 1, .rgi = 30, .power10 = 52.0, .bias = 600, .icq = 20, .channel = 100,
                                .ref10 = 50, .fbAgc = 77}});
        alg.Log_Tx_Fcomp_Sweep_Data(&runId, &segId, list, s, info, &failed);
        const Table* ilpc = Find("MEASUREMENTS: Tx Linearizer ILPC Freq Comp");
        ASSERT_NE(ilpc, nullptr);
        EXPECT_EQ(ilpc->rows[0]->HasResult(ParamKey("ILPC FComp Error")), type == 103) << type;
        const Table* lin = Find("MEASUREMENTS: Tx Linearizer Primary Freq Comp");
        EXPECT_NEAR(Result<double>(lin->rows[0], "Lin FComp Error"), 0.2, 1e-9);
        EXPECT_EQ(Result<int32_t>(lin->rows[0], "FB AGC"), 77);
    }
    EXPECT_FALSE(failed);
}

// ---- Rx frequency compensation and offset difference ----

ESCSweepRecord RxRecord(uint32_t channel, uint16_t action, uint8_t pathMask, uint8_t powerMode,
                        const std::map<unsigned, int16_t>& offsets, uint8_t carriers = 1)
{
    ESCSweepRecord r;
    r.Set<uint16_t>(31, 3);
    r.Set<uint8_t>(33, carriers);
    r.Set<uint32_t>(34, channel);
    r.Set<uint16_t>(1680, action);
    r.Set<uint8_t>(1682, powerMode);
    r.Set<uint8_t>(1685, pathMask);
    r.Set<uint8_t>(26, 255);
    r.Set<uint8_t>(27, 255);
    for (const auto& [d, v] : offsets) {
        r.Set<int16_t>(1699 + 64 * d, v);
        r.Set<int16_t>(1701 + 64 * d, int16_t(v + 10));
    }
    return r;
}

TEST_F(EscSweepLogsTest, RxFreqCompRowsLimitsAndTablesPerDevice)
{
    info.groups.Devices.RxDeviceMask = 0b0101;
    info.groups.Common.RfMode = 7;
    info.groups.Common.Technology = 1;
    info.groups.RxFComp.RxPMList = {0, 1};
    info.groups.RxFComp.DLLevelList = {-50, -60, -70, -80, -90};
    for (unsigned d = 0; d < 8; ++d) {
        info.Logs.RxOffsetLowerLimits[d].assign(10, -100);
        info.Logs.RxOffsetUpperLimits[d].assign(10, 100);
    }
    info.Logs.RxOffsetUpperLimits[2][5] = 10;  // power mode 1, LNA state 2
    sweep s;
    s.sweepNumber = 17;
    s.records = {RxRecord(100, 0x0010, 0b0101, 0, {{0, 5}, {2, 6}}),   // LNA 4
                 RxRecord(100, 0x0030, 0b0101, 0, {{0, 7}, {2, 8}}),   // two bits: skipped
                 RxRecord(200, 0x0004, 0b0100, 1, {{2, 20}}),          // limit index 5: 20 > 10
                 RxRecord(200, 0x0004, 0b0010, 1, {{1, 1}}),           // device 1: not in the mask
                 RxRecord(300, 0x0001, 0b0001, 0, {{0, 3}}, 2)};       // dual carrier
    alg.Log_Rx_Fcomp_Sweep_Data(&runId, &segId, list, s, info, &failed);

    EXPECT_EQ(Names(), (std::vector<std::string>{"MEASUREMENTS: LNA Offset Freq Comp Device: 0",
                                                  "MEASUREMENTS: DC LNA Offset Freq Comp Device: 0",
                                                  "MEASUREMENTS: LNA Offset Freq Comp Device: 2"}));
    const Table* dev0 = Find("MEASUREMENTS: LNA Offset Freq Comp Device: 0");
    ASSERT_EQ(dev0->rows.size(), 1u);
    EXPECT_EQ(Param<int32_t>(dev0->rows[0], "LNARange"), 4);
    EXPECT_DOUBLE_EQ(Param<double>(dev0->rows[0], "RxLevel"), -90.0);
    EXPECT_EQ(Result<int16_t>(dev0->rows[0], "RxFCompLNAOffset"), 5);
    EXPECT_EQ(Param<int32_t>(dev0->rows[0], "RFMode"), 7);
    const Table* dc0 = Find("MEASUREMENTS: DC LNA Offset Freq Comp Device: 0");
    EXPECT_EQ(Result<int16_t>(dc0->rows[0], "DCRxFCompLNAOffset"), 13);
    const Table* dev2 = Find("MEASUREMENTS: LNA Offset Freq Comp Device: 2");
    ASSERT_EQ(dev2->rows.size(), 2u);
    EXPECT_FALSE(dev2->rows[1]->EvaluateResult(ParamKey("RxFCompLNAOffset")));

    const std::string errors = streams.Error();
    EXPECT_EQ(Count(errors, " Failed: "), 1u) << errors;
    EXPECT_NE(errors.find("ESC -  Failed: RxFCompLNAOffset 20, Min -100, Max 10   | Tech WCDMA, Band 3, Ch 200, "
                          "RxPath 2, RxLvl -70, RxPM 1"),
              std::string::npos)
        << errors;
    EXPECT_TRUE(failed);
}

TEST_F(EscSweepLogsTest, RxOffsetDifferenceAgainstTheReferenceChannel)
{
    ESCDeviceParams& dev = info.groups.Devices;
    dev.RxDeviceMask = 0x0F;
    dev.PcellMasterDevice = 0;
    dev.PcellSlaveDevice = 1;
    dev.ScellMasterDevice = 2;
    dev.ScellSlaveDevice = 3;
    info.Logs.OffsetDifferenceFlags = {1, 0, 1};
    info.groups.RxFComp.RxPMList = {0};
    info.groups.RxFComp.DLLevelList = {-50};
    for (unsigned d = 0; d < 8; ++d) {
        info.Logs.RxOffsetLowerLimits[d] = {-1000};
        info.Logs.RxOffsetUpperLimits[d] = {1000};
    }
    sweep s;
    s.sweepNumber = 17;
    // Channel 300 is the reference (position 4 / 2); channel 200 lacks the SCELL DRx device.
    for (uint32_t ch : {100u, 200u, 300u, 400u}) {
        const int16_t k = int16_t(ch / 100);
        std::map<unsigned, int16_t> o{{0, int16_t(10 * k)}, {1, int16_t(20 * k)}, {2, int16_t(k)}, {3, int16_t(2 * k)}};
        uint8_t mask = 0x0F;
        if (ch == 200) {
            o.erase(3);
            mask = 0x07;
        }
        s.records.push_back(RxRecord(ch, 0x0001, mask, 0, o));
    }
    alg.Log_Rx_Fcomp_Sweep_Data(&runId, &segId, list, s, info, &failed);

    const Table* diff = Find("MEASUREMENTS: Rx Offset Difference between PCELL and SCELL paths");
    ASSERT_NE(diff, nullptr);
    ASSERT_EQ(diff->rows.size(), 4u);
    // PRx: (10k - k) - (30 - 3) = 9k - 27; DRx: (20k - 2k) - (60 - 6) = 18k - 54.
    const int32_t prx[] = {-18, -9, 0, 9};
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(Param<uint32_t>(diff->rows[i], "Channel"), 100u * (i + 1));
        EXPECT_EQ(Param<int32_t>(diff->rows[i], "PRx Offset Difference"), prx[i]) << i;
    }
    EXPECT_FALSE(diff->rows[1]->HasParameter(ParamKey("DRx Offset Difference")));
    EXPECT_EQ(Param<int32_t>(diff->rows[3], "DRx Offset Difference"), 18);
    EXPECT_FALSE(failed);

    // One condition flag off: no difference table.
    list = CDataSetCollectionList();
    SetUp();
    info.Logs.OffsetDifferenceFlags = {1, 1, 1};
    alg.Log_Rx_Fcomp_Sweep_Data(&runId, &segId, list, s, info, &failed);
    EXPECT_EQ(Find("MEASUREMENTS: Rx Offset Difference between PCELL and SCELL paths"), nullptr);
}

// ---- overlap ----

TEST_F(EscSweepLogsTest, OverlapRowsTitlesAndErrorKeys)
{
    struct Case {
        uint16_t type;
        const char* title;
        const char* errorKey;
    };
    const Case cases[] = {{106, "MEASUREMENTS: Tx Linearizer Overlap Sweep", "Max Bias Lin Swp Error"},
                          {102, "MEASUREMENTS: APT Tx Linearizer Overlap Sweep", "APT Lin Swp Error"}};
    for (const Case& c : cases) {
        list = CDataSetCollectionList();
        SetUp();
        // LSE halves -300 (high) and 200 (low).
        sweep s = Sweep(c.type, {{.pa = 2, .rgi = 44, .power10 = 235.0, .step = 15, .ref10 = 230, .lse = 0xFED400C8},
                                 {.pa = 2, .rgi = 43, .power10 = 225.0}});
        alg.Log_Overlap_Data(&runId, &segId, list, s, info);
        const Table* t = Find(c.title);
        ASSERT_NE(t, nullptr) << c.type;
        ASSERT_EQ(t->rows.size(), 1u);
        EXPECT_DOUBLE_EQ(Result<double>(t->rows[0], "Power"), 23.5);
        EXPECT_DOUBLE_EQ(Result<double>(t->rows[0], "Reference Power"), 23.0);
        EXPECT_NEAR(Result<double>(t->rows[0], c.errorKey), 0.5, 1e-9);
        EXPECT_EQ(Result<uint16_t>(t->rows[0], "Max Mag LSE "), 300);
        EXPECT_EQ(Param<int32_t>(t->rows[0], "TxAGC"), 44);
    }
    list = CDataSetCollectionList();
    SetUp();
    sweep none = Sweep(102, {{.pa = 2, .rgi = 43, .power10 = 225.0}});
    alg.Log_Overlap_Data(&runId, &segId, list, none, info);
    EXPECT_TRUE(Names().empty());
}

} // namespace detail_EscSweepLogsTest
