// The FBRx RGI sweep results store: overrides keyed by gain state and PA
// state, measurements in arrival order, the nearest-RGI look-up, clearing a
// path, and the FBRx gain builders' query through their source interface.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "base/CApplicationException.h"
#include "base/CDataSetCollection.h"
#include "phonelib/ftm/SequenceBuildBodies.h"
#include "rfbench/RfBench.h"
#include "rzc/FBRxRGISweepResultsRepository.h"
#include "sweep/CSequenceBuilderFBRxGain.h"
#include "sweep/ESCLookupKey.h"
#include "sweep/FbrxBuildBlock.h"
#include "sweep/SweepContext.h"
#include "sweep/FbrxTxSettingsSources.h"

namespace rgi_store_test {

constexpr int32_t kLte = 10;

struct Override {
    uint16_t gainState = 0;
    uint16_t paState = 0;
    uint16_t rgi = 0;
    uint16_t bias = 0;
    uint16_t icq = 0;
    int16_t expectedDbm = 0;
};

// The build payload the RGI sweep builder makes for one step.
ftm_seq_cal_bld_fbrxgain_parameters Build(const Override& o)
{
    RZCFBRxGainParams p;
    p.Gain_State_List = {o.gainState};
    p.PA_State_List = {o.paState};
    p.RGI_List = {o.rgi};
    p.Bias_List = {o.bias};
    p.Icq_List = {o.icq};
    p.Tx_Power_dBm_List = {o.expectedDbm};
    ftm_seq_cal_bld_fbrxgain_parameters b{};
    FillFbrxBuildBlock(b.bytes, 0, 1, p, {0}, 1);
    return b;
}

const FBRxRGISweepPathKey kPath{0, 0x12, 1, 0};
const FBRxRGISweepBandKey kBand{3, 0};

bool Find(const FBRxRGISweepResultsRepository& r, uint16_t gain, uint16_t pa, double target, FBRxRGISelection& s,
          const FBRxRGISweepPathKey& path = kPath)
{
    return r.FindRGIForTargetPower(kLte, kBand, path, gain, pa, target, s);
}

TEST(FBRxRGISweepResults, OverrideKeepsFirstFieldsAndMeasurementsInArrivalOrder)
{
    FBRxRGISweepResultsRepository r;
    // Same gain state and PA state, different bias, current, channel and
    // expected power: one override; its fields are the first result's.
    r.AddResult(kLte, 3, 0, kPath, Build({1, 2, 40, 500, 30, 10}), 19950, 9.5);
    r.AddResult(kLte, 3, 0, kPath, Build({1, 2, 41, 900, 60, 12}), 20000, 10.5);
    r.AddResult(kLte, 3, 0, kPath, Build({1, 2, 41, 900, 60, 12}), 20000, 10.5);

    FBRxRGISelection s;
    ASSERT_TRUE(Find(r, 1, 2, 10.0, s));  // equal distance: the earlier wins
    EXPECT_EQ(s.rgi, 40);
    EXPECT_EQ(s.channel, 19950u);
    EXPECT_EQ(s.paBias, 500);
    EXPECT_EQ(s.paCurrent, 30);
    EXPECT_DOUBLE_EQ(s.txPower, 9.5);
    EXPECT_DOUBLE_EQ(s.targetPower, 10.0);

    // The repeated RGI is kept twice; the first of equal ones answers.
    ASSERT_TRUE(Find(r, 1, 2, 11.0, s));
    EXPECT_EQ(s.rgi, 41);
    EXPECT_DOUBLE_EQ(s.txPower, 10.5);
}

TEST(FBRxRGISweepResults, LookUpsOfAbsentKeysAnswerFalseWithZeros)
{
    FBRxRGISweepResultsRepository r;
    r.AddResult(kLte, 3, 0, kPath, Build({1, 2, 40, 500, 30, 10}), 19950, 9.5);
    struct Case {
        const char* what;
        int32_t technology;
        FBRxRGISweepBandKey band;
        FBRxRGISweepPathKey path;
        uint16_t gain, pa;
    };
    const Case cases[] = {
        {"technology", 1, kBand, kPath, 1, 2},
        {"band", kLte, {3, 1}, kPath, 1, 2},
        {"beam id", kLte, kBand, {0, 0x12, 1, 1}, 1, 2},
        {"antenna path", kLte, kBand, {0, 0x12, 0, 0}, 1, 2},
        {"gain state", kLte, kBand, kPath, 0, 2},
        {"PA state", kLte, kBand, kPath, 1, 1},
    };
    for (const Case& c : cases) {
        FBRxRGISelection s{7, 7, 7, 7, 7.0, 7.0};
        EXPECT_FALSE(r.FindRGIForTargetPower(c.technology, c.band, c.path, c.gain, c.pa, 10.0, s)) << c.what;
        EXPECT_EQ(s.rgi, 0) << c.what;
        EXPECT_EQ(s.channel, 0u) << c.what;
        EXPECT_EQ(s.targetPower, 0.0) << c.what;
        EXPECT_FALSE(r.GetRGISelectionResult(c.technology, c.band, c.path, c.gain, c.pa, s)) << c.what;
    }
}

TEST(FBRxRGISweepResults, BuildWithoutExactlyOneOverrideRaisesAndStoresNothing)
{
    FBRxRGISweepResultsRepository r;
    for (uint16_t count : {0, 2}) {
        ftm_seq_cal_bld_fbrxgain_parameters b = Build({1, 2, 40, 500, 30, 10});
        std::memcpy(b.bytes + 2, &count, 2);
        try {
            r.AddResult(kLte, 3, 0, kPath, b, 19950, 9.5);
            ADD_FAILURE() << count << " overrides accepted";
        } catch (const CApplicationException& e) {
            EXPECT_EQ(e.GetName(), "GENERAL_EXCEPTION");
            EXPECT_EQ(e.GetMessageText(), "FBRx RGI Sweep should have only one tx override in the build segment");
            std::string file;
            int32_t line = 0;
            e.GetSourceLocation(file, line);
            EXPECT_EQ(file, "FBRxRGISweepResultsRepository::FBRxRGISweepResultsRepositoryImpl::AddResult");
        }
    }
    FBRxRGISelection s;
    EXPECT_FALSE(Find(r, 1, 2, 10.0, s));
}

TEST(FBRxRGISweepResults, UnknownFormatStoresUnderZeroOverride)
{
    FBRxRGISweepResultsRepository r;
    ftm_seq_cal_bld_fbrxgain_parameters b = Build({1, 2, 40, 500, 30, 10});
    b.bytes[0] = 2;
    r.AddResult(kLte, 3, 0, kPath, b, 19950, 7.25);
    FBRxRGISelection s;
    ASSERT_TRUE(Find(r, 0, 0, 7.0, s));
    EXPECT_EQ(s.rgi, 0);
    EXPECT_EQ(s.channel, 0u);
    EXPECT_EQ(s.paBias, 0);
    EXPECT_DOUBLE_EQ(s.txPower, 7.25);
    EXPECT_FALSE(Find(r, 1, 2, 7.0, s));
}

TEST(FBRxRGISweepResults, ClearResultsErasesOnePathOnly)
{
    FBRxRGISweepResultsRepository r;
    const FBRxRGISweepPathKey other{1, 0x12, 1, 0};
    r.AddResult(kLte, 3, 0, kPath, Build({1, 2, 40, 500, 30, 10}), 19950, 9.5);
    r.AddResult(kLte, 3, 0, other, Build({1, 2, 40, 500, 30, 10}), 19950, 9.0);
    CDataSetCollectionList log;
    r.LogResultsAndSelectRGI(log, kLte, 3, 0, kPath);
    FBRxRGISelection s;
    ASSERT_TRUE(r.GetRGISelectionResult(kLte, kBand, kPath, 1, 2, s));

    r.ClearResults(kLte, kBand, kPath);
    EXPECT_FALSE(Find(r, 1, 2, 10.0, s));
    EXPECT_FALSE(r.GetRGISelectionResult(kLte, kBand, kPath, 1, 2, s));
    ASSERT_TRUE(Find(r, 1, 2, 10.0, s, other));
    EXPECT_DOUBLE_EQ(s.txPower, 9.0);
    r.ClearResults(7, kBand, kPath);  // absent keys change nothing
    r.ClearResults(kLte, {9, 9}, other);
    EXPECT_TRUE(Find(r, 1, 2, 10.0, s, other));
}

// A sweep of RGIs 20..60 per override, the bench's Tx model giving the power
// of each step; the builders' query picks the RGI nearest their power.
TEST(FBRxRGISweepResults, BuildersFindTheRgiWhoseBenchPowerIsNearest)
{
    rfbench::RfBench bench;
    rfbench::TxModel model;
    model.dbmAtGainZero = -25.0;
    model.dbPerGainIndex = 0.8;
    model.paStateOffsetDb = {{0, 0.0}, {1, -6.0}};
    model.dbPerBiasUnit = 0.001;
    model.biasReference = 600;
    const int32_t rfMode = 30;
    bench.SetTxModel(rfMode, 0, model);

    FBRxRGISweepResultsRepository& r = FBRxRGISweepResultsRepository::GetInstance();
    ASSERT_EQ(FbrxRgiSweepResultsSource(), &r);
    const FBRxRGISweepPathKey path{2, 0x21, 0, 0};
    const FBRxRGISweepBandKey band{41, 1};
    r.ClearResults(kLte, band, path);
    const Override overrides[] = {{0, 0, 0, 700, 40, 15}, {1, 1, 0, 500, 20, 0}};
    for (const Override& o : overrides)
        for (uint16_t rgi = 20; rgi <= 60; rgi += 2) {
            Override step = o;
            step.rgi = rgi;
            const double dbm = bench.PhoneTxDbm({rfMode, 0, 40620, rgi, o.paState, o.bias, true});
            r.AddResult(kLte, 41, 1, path, Build(step), 40620, dbm);
        }

    struct Case {
        uint16_t gain, pa;
        int16_t target;
    };
    for (const Case& c : {Case{0, 0, 15}, Case{0, 0, -2}, Case{1, 1, 0}, Case{1, 1, 30}}) {
        const Override& o = overrides[c.gain];
        uint16_t best = 0;
        double bestDistance = 1e9;
        for (uint16_t rgi = 20; rgi <= 60; rgi += 2) {
            const double d = std::abs(bench.PhoneTxDbm({rfMode, 0, 40620, rgi, c.pa, o.bias, true}) - c.target);
            if (d < bestDistance) {
                bestDistance = d;
                best = rgi;
            }
        }
        FbrxRgiSweepAnswer a;
        ASSERT_TRUE(FbrxRgiSweepResultsSource()->Find(kLte, 41, 1, 2, 0x21, 0, c.gain, c.pa, c.target, a));
        EXPECT_EQ(a.rgi, best) << c.target;
        EXPECT_EQ(a.bias, o.bias);
        EXPECT_EQ(a.icq, o.icq);
    }
    FbrxRgiSweepAnswer a;
    EXPECT_FALSE(FbrxRgiSweepResultsSource()->Find(kLte, 41, 1, 3, 0x21, 0, 0, 0, 15, a));

    // The FBRx gain builder takes the first gain state with a stored answer.
    SweepContext context;
    context.technology = kLte;
    context.band = 41;
    context.subBand = 1;
    RZCFBRxGainParams p;
    p.Gain_State_List = {5, 1};
    p.PA_State_List = {5, 1};
    p.Tx_Power_dBm_List = {10, 0};
    std::vector<std::string> errors;
    CSequenceBuilderFBRxGain builder;
    builder.SelectTxParams(ESCLookupKey::ForPath(0x21, 2, 0), context, p, errors);
    ASSERT_EQ(p.RGI_List.size(), 2u);
    FBRxRGISelection s;
    ASSERT_TRUE(r.FindRGIForTargetPower(kLte, band, path, 1, 1, 0.0, s));
    EXPECT_EQ(p.RGI_List[1], s.rgi);
    EXPECT_EQ(p.Bias_List[1], 500);
    EXPECT_EQ(p.Icq_List[1], 20);
    EXPECT_TRUE(errors.empty());
    r.ClearResults(kLte, band, path);
}

} // namespace rgi_store_test
