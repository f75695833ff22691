// Measurement reduction on prepared sweeps: the cut of a linearizer sweep to
// its characterized measured RGIs and its restore, the power predictors with
// their neighbour offsets and texts, the APT characterization line, the HDET
// of unmeasured RGIs from fits and neighbours, the distance check of the
// characterization store and the dispatchers' flag and family gates.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "../agents/AgentTestSupport.h"
#include "ComputeFixtures.h"
#include "repository/IGlobalRepository.h"
#include "sweep/MeasReductionData.h"
#include "sweep/agents/EscRecordRoles.h"
#include "sweep/handler/CESCMeasHandler.h"

namespace reduction_test {

using namespace compute_fixtures;
using agent_test::Thrown;
using Kind = MeasReductionKind;

constexpr uint32_t kChannel = 9612;
constexpr uint8_t kPa = 2;

// The band key of the parameter sets made here: technology 1, band 1,
// device 0, instance 0.
ReducedRgiBandKey Key()
{
    ReducedRgiBandKey key;
    key.technology = 1;
    key.band = 1;
    return key;
}

class Reduction : public ::testing::Test {
protected:
    void SetUp() override
    {
        ReducedRgiData::GetInstance().Clear();
        params.technology = 1;
        params.txDevice = 0;
    }
    void TearDown() override
    {
        ReducedRgiData::GetInstance().Clear();
        GetGlobalRepository()->RemoveValue("ReducedRgiDataPresent");
    }

    // A full-bias record list of PA state kPa: each RGI's Tx record, and
    // after it (when `hdetSegments`) an HDET-only record without Tx setting.
    static std::vector<ESCSweepRecord> Linearizer(const std::vector<uint8_t>& rgis, bool hdetSegments)
    {
        std::vector<ESCSweepRecord> records{ConfigRecord(kChannel)};
        for (uint8_t rgi : rgis) {
            records.push_back(TxRecord({kPa, rgi, -20.0 + rgi}));
            if (hdetSegments) {
                ESCSweepRecord h = TxRecord({255, 0, 0.0});
                h.Set<uint16_t>(EscRole::TxMeasFlags(0), 1);
                records.push_back(h);
            }
        }
        return records;
    }

    uint16_t AddLinearizer(uint16_t type, const std::vector<ESCSweepRecord>& records,
                           const std::vector<uint8_t>& paStates, const std::vector<std::vector<uint8_t>>& rgiLists)
    {
        const uint16_t s = AddSweep(params, type, uint16_t(params.sweeps.size()), records);
        params.sweepInfos[s].groups.Common.Band = 1;
        params.sweepInfos[s].groups.LinSweep.PaStateList = paStates;
        params.sweepInfos[s].groups.LinSweep.RgiList = rgiLists;
        return s;
    }

    static void Load(Kind kind, uint8_t pa, std::vector<uint8_t> meas, RgiPowerMap charTable = {},
                     std::map<int32_t, double> limits = {})
    {
        ReducedRgiPaRecord r;
        r.MeasRGIList = std::move(meas);
        r.CharPwrTable = std::move(charTable);
        r.ReductionLimits = std::move(limits);
        ReducedRgiData::GetInstance().LoadPaRecord(kind, Key(), kChannel, pa, r);
    }

    std::vector<int> RgisOf(uint16_t s, uint8_t pa) const
    {
        std::vector<int> out;
        for (const ESCSweepRecord& r : params.sweeps[s].records)
            if (r.U8(EscRole::PaState(0)) == pa)
                out.push_back(RgiOf(r));
        return out;
    }

    CESCParams params;
    KeepingHandler handler;
};

TEST_F(Reduction, PreComputeKeepsTheMeasuredRgisWithTheirHdetSegmentsAndRestoreBringsTheSweepBack)
{
    std::vector<ESCSweepRecord> records = Linearizer({10, 12, 14, 16}, true);
    records.push_back(TxRecord({3, 12, 0.0}));                 // PA state without a measured list
    records.push_back(TxRecord({kPa, 30, 0.0, /*measured*/ 0}));  // not tester-measured
    const uint16_t s = AddLinearizer(0, records, {kPa, 3}, {{10, 12, 14, 16, 30}, {12}});
    Load(Kind::FullBias, kPa, {10, 14}, {{10, 0.0}, {12, 2.5}, {14, 4.0}, {16, 6.5}, {30, 20.0}});
    const size_t fullCount = params.sweeps[s].records.size();

    ASSERT_EQ(Thrown([&] { handler.RGI_Reduction_Pre_Compute(params, s, Kind::FullBias); }), "no exception");
    const sweep& reduced = params.sweeps[s];
    EXPECT_EQ(RgisOf(s, kPa), (std::vector<int>{10, 14, 30}));
    EXPECT_EQ(RgisOf(s, 3), (std::vector<int>{12}));
    // Config, Tx 10 + HDET, Tx 14 + HDET, PA 3, unmeasured RGI 30.
    ASSERT_EQ(reduced.records.size(), 7u);
    ASSERT_EQ(reduced.testerSteps.size(), 7u);
    EXPECT_EQ(reduced.records[2].U8(EscRole::PaState(0)), 255);
    EXPECT_EQ(reduced.records[4].U8(EscRole::PaState(0)), 255);
    EXPECT_EQ(params.sweepInfos[s].groups.LinSweep.RgiList[0], (std::vector<uint8_t>{10, 14}));
    EXPECT_EQ(params.sweepInfos[s].groups.LinSweep.RgiList[1], (std::vector<uint8_t>{12}));

    // The tester measured 10 and 14 one dB above their characterized power.
    ESC_SetMeasuredTxPower(params.sweeps[s].records[1], Pattern(1.0));
    ESC_SetMeasuredTxPower(params.sweeps[s].records[3], Pattern(5.0));
    ASSERT_EQ(Thrown([&] {
                  handler.RGI_Reduction_Restore_And_Predict(
                      params, s, &CESCMeasHandler::Full_Bias_Predicted_Power_Compute, Kind::FullBias);
              }),
              "no exception");
    const sweep& full = params.sweeps[s];
    ASSERT_EQ(full.records.size(), fullCount);
    ASSERT_EQ(full.testerSteps.size(), fullCount);
    // The HDET segments now carry their Tx record's PA state and RGI.
    EXPECT_EQ(RgisOf(s, kPa), (std::vector<int>{10, 10, 12, 12, 14, 14, 16, 16, 30}));
    EXPECT_EQ(params.sweepInfos[s].groups.LinSweep.RgiList[0], (std::vector<uint8_t>{10, 12, 14, 16, 30}));
    const std::vector<std::pair<size_t, int>> expected = {{1, 10}, {3, 35}, {5, 50}, {7, 75}};
    for (const auto& [k, db10] : expected) {
        EXPECT_EQ(ESC_GetMeasuredTxPowerDb10(full.records[k]), db10) << "record " << k;
        // Its HDET segment carries the Tx settings and the power.
        EXPECT_EQ(ESC_GetMeasuredTxPowerDb10(full.records[k + 1]), db10) << "record " << k + 1;
        EXPECT_EQ(full.records[k + 1].U8(EscRole::Rgi(0)), full.records[k].U8(EscRole::Rgi(0)));
        EXPECT_EQ(full.records[k + 1].U8(EscRole::PaState(0)), kPa);
    }
}

TEST_F(Reduction, PreComputeLeavesAChannelWithoutMeasuredListsAndRefusesXptPaStates)
{
    const std::vector<ESCSweepRecord> records = Linearizer({10, 12}, false);
    const uint16_t s = AddLinearizer(2, records, {kPa}, {{10, 12}});
    Load(Kind::FullBias, kPa, {});  // a record without a measured list
    handler.RGI_Reduction_Pre_Compute(params, s, Kind::FullBias);
    EXPECT_EQ(params.sweeps[s].records.size(), records.size());

    Load(Kind::FullBias, kPa, {10});
    const std::string head = "Full bias measurement reduction data found for PA State 2 in tech 1 band 1 channel "
                             "9612, despite the fact that it is an XPT";
    struct Case {
        uint8_t xpt, ept, et;
        std::string text;
    } cases[] = {
        {kPa, 255, 255, head + " PA State."},
        {255, kPa, 255, head + " EPT PA State."},
        {255, 255, kPa, head + " ET PA State."},
        {kPa, kPa, kPa, head + " PA State."},
    };
    for (const Case& c : cases) {
        ESCSweepInfo& info = params.sweepInfos[s];
        info.groups.XptSwp1.PaState = c.xpt;
        info.groups.XptSwp2.EptPaState = c.ept;
        info.groups.XptSwp2.EtPaState = c.et;
        EXPECT_EQ(Thrown([&] { handler.RGI_Reduction_Pre_Compute(params, s, Kind::FullBias); }), c.text);
    }
}

TEST_F(Reduction, PreComputeChecksItsListLengths)
{
    const uint16_t s = AddLinearizer(0, Linearizer({10, 12}, false), {kPa, 3}, {{10, 12}});
    Load(Kind::FullBias, kPa, {10});
    EXPECT_EQ(Thrown([&] { handler.RGI_Reduction_Pre_Compute(params, s, Kind::FullBias); }),
              "PA State list has 2 entries, but list of RGI lists has 1 entries. They should be of the same length.");

    params.sweepInfos[s].groups.LinSweep.PaStateList = {kPa};
    params.sweeps[s].records.push_back(TxRecord({kPa, 14, 0.0}));
    EXPECT_EQ(Thrown([&] { handler.RGI_Reduction_Pre_Compute(params, s, Kind::FullBias); }),
              "Sweep record vector has 4 records, but TE record vector has 3 records. The vectors should be of "
              "equal length.");
    // The lists were stored before the check.
    std::vector<ESCSweepRecord> stored;
    EXPECT_TRUE(ReducedRgiData::GetInstance().GetStoredRecords(Kind::FullBias, Key(), kChannel, stored));
    EXPECT_EQ(stored.size(), 4u);
}

TEST_F(Reduction, FullBiasPredictorUsesTheNeighbourOffsetsWithoutExtrapolating)
{
    // Measured 10 and 20 at 0 and 10 dBm; characterized 1 and 12 there.
    Load(Kind::FullBias, kPa, {10, 20}, {{5, 0.5}, {10, 1.0}, {15, 5.0}, {20, 12.0}, {25, 14.0}});
    const CESCMeasHandler::ReducedMeasPoints points = {{10, {0.0, 0, 0}}, {20, {10.0, 0, 0}}};
    struct Case {
        uint8_t rgi;
        int db10;
        std::string error;
    } cases[] = {
        {15, 35, ""},   // offsets -1 and -2: -1.5 at 15
        {25, 120, ""},  // above: the highest measured RGI's offset alone
        {5, -5, ""},    // below: the lowest one's
        {10, 0, ""},    // measured
        {17, 0, "Full Bias RGI Reduction Post-Sweep Compute Error: Needed characterized power does not exist for PA "
                "State: 2 RGI: 17"},
    };
    for (const Case& c : cases) {
        ESCSweepRecord r = TxRecord({kPa, c.rgi, 99.0});
        const std::string thrown = Thrown([&] {
            handler.Full_Bias_Predicted_Power_Compute(Kind::RficFullBias, points, c.rgi, r, Key(), kChannel, kPa);
        });
        if (c.error.empty()) {
            EXPECT_EQ(thrown, "no exception") << int(c.rgi);
            EXPECT_EQ(ESC_GetMeasuredTxPowerDb10(r), c.db10) << int(c.rgi);
        } else {
            EXPECT_EQ(thrown, c.error);
            EXPECT_EQ(ESC_GetMeasuredTxPowerDb10(r), 990) << "left as it was";
        }
    }
    ESCSweepRecord r = TxRecord({kPa, 15, 0.0});
    EXPECT_EQ(Thrown([&] { handler.Full_Bias_Predicted_Power_Compute(Kind::FullBias, {}, 15, r, Key(), kChannel, kPa); }),
              "Full Bias RGI Reduction Post-Sweep Compute Error: No RGIs with measured power data exist for PA State: 2");
    EXPECT_EQ(Thrown([&] { handler.Full_Bias_Predicted_Power_Compute(Kind::FullBias, points, 15, r, Key(), kChannel, 3); }),
              "Full Bias RGI Reduction Post-Sweep Compute Error: No characterized data exists for PA State: 3 RGI: 15");
}

TEST_F(Reduction, AptPredictorGoesThroughTheFullBiasPowersAndTheAptCharacterization)
{
    ReducedRgiPaRecord apt;
    apt.MeasRGIList = {10, 20};
    apt.AptCharPwrTable = {{0.0, -2.0}, {10.0, 6.0}};  // APT = 0.8 x full bias - 2
    ReducedRgiData::GetInstance().LoadPaRecord(Kind::AptBias, Key(), kChannel, kPa, apt);
    ReducedRgiData& store = ReducedRgiData::GetInstance();
    for (auto [rgi, dbm] : std::vector<std::pair<uint8_t, double>>{{10, 0.0}, {15, 5.0}, {20, 10.0}})
        store.SetMeasuredPower(Kind::FullBias, Key(), kChannel, kPa, rgi, dbm);
    // Offsets +0.1 at RGI 10 and +0.3 at RGI 20.
    const CESCMeasHandler::ReducedMeasPoints points = {{10, {-1.9, 0, 0}}, {20, {6.3, 0, 0}}};
    ESCSweepRecord r = TxRecord({kPa, 15, 0.0});
    ASSERT_EQ(Thrown([&] { handler.APT_Predicted_Power_Compute(Kind::AptBias, points, 15, r, Key(), kChannel, kPa); }),
              "no exception");
    EXPECT_EQ(ESC_GetMeasuredTxPowerDb10(r), 22);
    EXPECT_EQ(Thrown([&] { handler.APT_Predicted_Power_Compute(Kind::AptBias, points, 16, r, Key(), kChannel, kPa); }),
              "Cannot find needed completed full bias power for APT  measurement reduction post-sweep on PA State 2 "
              "RGI 16");
    EXPECT_EQ(Thrown([&] { handler.APT_Predicted_Power_Compute(Kind::AptBias, points, 15, r, Key(), kChannel, 3); }),
              "Cannot find needed completed full bias power data for APT  measurement reduction post-sweep on PA "
              "State 3");
}

TEST_F(Reduction, AptCharacterizationLineThroughTheNearestTwoPoints)
{
    const std::map<double, double> map = {{0.0, 2.0}, {10.0, 4.0}, {20.0, 10.0}};
    struct Case {
        double x, y;
    } cases[] = {{-5.0, 1.0}, {0.0, 2.0}, {5.0, 3.0}, {15.0, 7.0}, {25.0, 13.0}};
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(handler.Char_APT_Power_From_Full_Bias_Power(map, c.x), c.y) << c.x;
    EXPECT_DOUBLE_EQ(handler.Char_APT_Power_From_Full_Bias_Power({{0.0, 2.0}, {10.0, 4.0}}, 20.0), 6.0);
    EXPECT_EQ(Thrown([&] { handler.Char_APT_Power_From_Full_Bias_Power({}, 3.5); }),
              "Cannot compute char APT power for full bias power: 3.5. Char powers map is empty.");
    EXPECT_EQ(Thrown([&] { handler.Char_APT_Power_From_Full_Bias_Power({{1.0, 1.0}}, 2.0); }),
              "Cannot compute char APT power for full bias power: 2. Char powers map has 1 entries, but needs at "
              "least two.");
}

TEST_F(Reduction, RficPredictorStoresTheTesterPatternAndClearsHdet)
{
    ReducedRgiPaRecord r;
    r.MeasRGIList = {20};
    r.CharPwrTable = {{20, 0.0}, {24, -2.0}};
    r.RgiRanges = {{20, 18, 25}};
    ReducedRgiData::GetInstance().LoadPaRecord(Kind::RficFullBias, Key(), kChannel, kPa, r);
    const CESCMeasHandler::ReducedMeasPoints points = {{20, {-18.4, 640, 321}}};
    ESCSweepRecord rec = TxRecord({kPa, 24, 0.0});
    rec.Set<uint8_t>(EscRole::HdetAvg(0), 4);
    rec.Set<uint16_t>(EscRec::TxMeasRes(0), 77);
    ASSERT_EQ(Thrown([&] {
                  handler.Rfic_Predicted_Power_Compute(Kind::RficFullBias, points, 24, rec, Key(), kChannel, kPa);
              }),
              "no exception");
    EXPECT_EQ(ESC_GetMeasuredTxPowerRaw(rec), 65333.0);  // -20.4 dBm
    EXPECT_EQ(rec.U32(EscRole::PaBias(0)), 640u);
    EXPECT_EQ(rec.U16(EscRec::TxMeasRes(0)), 0);
    EXPECT_EQ(rec.U8(EscRole::HdetAvg(0)), 0);

    ESCSweepRecord measured = TxRecord({kPa, 20, 0.0});
    handler.Rfic_Predicted_Power_Compute(Kind::RficFullBias, points, 20, measured, Key(), kChannel, kPa);
    EXPECT_EQ(measured.U16(EscRec::TxMeasRes(0)), 321);
    EXPECT_EQ(ESC_GetMeasuredTxPowerDb10(measured), -183);  // trunc(-184 + 0.5)
    EXPECT_EQ(Thrown([&] {
                  handler.Rfic_Predicted_Power_Compute(Kind::RficFullBias, points, 30, rec, Key(), kChannel, kPa);
              }),
              "No RFIC RGI Range found for for PA State: 2 RGI: 30");
}

// HDET records of PA state kPa at the given RGIs with their powers and
// readings (0: not measured yet).
struct HdetPoint {
    uint8_t rgi;
    double dbm;
    uint16_t reading;
};

TEST_F(Reduction, HdetOfUnmeasuredRgisFromFitsAndNeighbours)
{
    // Floor 30, second-order maximum 40, saturated 50.
    const std::map<int32_t, double> limits = {{ReductionLimit::HDETFloorRGI, 30},
                                              {ReductionLimit::HDETSecondOrderMaxRGI, 40},
                                              {ReductionLimit::HDETSaturatedRGI, 50}};
    auto amplitude = [](double dbm) { return std::pow(10.0, dbm / 20.0); };
    // First-order points at 0 and 6 dBm: readings 200 and 400.
    const double slope = 200.0 / (amplitude(6.0) - amplitude(0.0));
    auto line = [&](double dbm) { return 200.0 + slope * (amplitude(dbm) - 1.0); };
    struct Case {
        std::string name;
        std::vector<HdetPoint> measured;
        std::vector<HdetPoint> computed;  // reading = the expected value
        std::string error;
    } cases[] = {
        {"below the floor and saturated from neighbours",
         {{10, -20.0, 100}, {20, -15.0, 150}, {55, 10.0, 900}},
         {{15, -17.0, 125}, {16, -16.0, 130}, {5, -25.0, 100}, {60, 12.0, 900}, {52, 9.0, 836}},
         ""},
        {"half rounds up", {{10, -20.0, 100}, {20, -15.0, 151}}, {{15, -17.0, 126}}, ""},
        {"first order from two points",
         {{42, 0.0, 200}, {46, 6.0, 400}},
         {{44, 3.0, uint16_t(std::floor(line(3.0)))}, {48, -60.0, 0}},
         ""},
        {"first order needs two points",
         {{42, 0.0, 200}},
         {{44, 3.0, 0}},
         "Lacking the needed two RGI measurement points to compute HDET in the first-order region of PA State 2"},
        {"second order needs three points",
         {{32, 0.0, 200}, {34, 1.0, 250}},
         {{36, 2.0, 0}},
         "Lacking the needed three RGI measurement points to compute HDET in the second-order region of PA State 2"},
    };
    for (const Case& c : cases) {
        ReducedRgiData::GetInstance().Clear();
        Load(Kind::FullBias, kPa, {10}, {}, limits);
        std::vector<ESCSweepRecord> records;
        for (const HdetPoint& p : c.measured) {
            records.push_back(TxRecord({kPa, p.rgi, p.dbm}));
            records.back().Set<uint8_t>(EscRole::HdetAvg(0), 2);
            records.back().Set<uint16_t>(EscRec::TxMeasRes(0), p.reading);
        }
        CESCParams& P = params;
        P.sweeps.clear();
        P.sweepInfos.clear();
        const uint16_t s = AddLinearizer(0, records, {kPa}, {{}});
        CESCMeasHandler::HdetReadings measured;
        CESCMeasHandler::HdetFits first, second;
        handler.RGI_Reduction_Collect_HDET_Points(P, s, measured, first, second);
        for (const HdetPoint& p : c.computed) {
            P.sweeps[s].records.push_back(TxRecord({kPa, p.rgi, p.dbm}));
            P.sweeps[s].records.back().Set<uint8_t>(EscRole::HdetAvg(0), 2);
            P.sweeps[s].testerSteps.push_back(P.sweeps[s].testerSteps.front());
        }
        const std::string thrown =
            Thrown([&] { handler.RGI_Reduction_HDET_Compute(P, s, measured, first, second); });
        EXPECT_EQ(thrown, c.error.empty() ? "no exception" : c.error) << c.name;
        if (!c.error.empty())
            continue;
        for (size_t k = 0; k < c.measured.size(); ++k)
            EXPECT_EQ(P.sweeps[s].records[k].U16(EscRec::TxMeasRes(0)), c.measured[k].reading) << c.name;
        for (size_t k = 0; k < c.computed.size(); ++k)
            EXPECT_EQ(P.sweeps[s].records[c.measured.size() + k].U16(EscRec::TxMeasRes(0)), c.computed[k].reading)
                << c.name << " RGI " << int(c.computed[k].rgi);
    }
}

TEST_F(Reduction, HdetLimitsMustBePresentAndOrdered)
{
    struct Case {
        std::map<int32_t, double> limits;
        std::string error;
    } cases[] = {
        {{{ReductionLimit::HDETFloorRGI, 30}, {ReductionLimit::HDETSecondOrderMaxRGI, 40}},
         "Lacking necessary floor RGI/second order max RGI/saturated RGI for computing HDET on PA State 2."},
        {{{ReductionLimit::HDETFloorRGI, 45}, {ReductionLimit::HDETSecondOrderMaxRGI, 40},
          {ReductionLimit::HDETSaturatedRGI, 50}},
         "Floor RGI, second order max RGI, and saturated RGI are ordered incorrectly in char file for computing "
         "HDET on PA State 2."},
    };
    for (const Case& c : cases) {
        ReducedRgiData::GetInstance().Clear();
        Load(Kind::FullBias, kPa, {10}, {}, c.limits);
        params.sweeps.clear();
        params.sweepInfos.clear();
        std::vector<ESCSweepRecord> records = {TxRecord({kPa, 10, -20.0}), TxRecord({kPa, 5, -25.0})};
        for (ESCSweepRecord& r : records)
            r.Set<uint8_t>(EscRole::HdetAvg(0), 1);
        records[0].Set<uint16_t>(EscRec::TxMeasRes(0), 100);
        const uint16_t s = AddLinearizer(0, records, {kPa}, {{}});
        CESCMeasHandler::HdetReadings measured = {{kPa, {{0, {{10, 100}}}}}};
        CESCMeasHandler::HdetFits first, second;
        EXPECT_EQ(Thrown([&] { handler.RGI_Reduction_HDET_Compute(params, s, measured, first, second); }), c.error);
    }
}

TEST_F(Reduction, StoreDistanceCheckAndLoaderConflict)
{
    // Characterized 1 dB per RGI step of 2; measured 1, then 1.6 dB.
    Load(Kind::FullBias, kPa, {10, 12, 14}, {{10, 0.0}, {12, 1.0}, {14, 2.0}}, {{ReductionLimit::DistanceLimit, 0.25}});
    ReducedRgiData& store = ReducedRgiData::GetInstance();
    store.SetMeasuredPower(Kind::FullBias, Key(), kChannel, kPa, 10, 5.0);
    store.SetMeasuredPower(Kind::FullBias, Key(), kChannel, kPa, 12, 6.0);
    store.SetMeasuredPower(Kind::FullBias, Key(), kChannel, kPa, 14, 7.4);
    EXPECT_FALSE(store.ExceedsDistanceLimit(Kind::FullBias, Key(), kChannel));  // sqrt(0.04) = 0.2
    store.SetMeasuredPower(Kind::FullBias, Key(), kChannel, kPa, 14, 7.6);
    EXPECT_TRUE(store.ExceedsDistanceLimit(Kind::FullBias, Key(), kChannel));   // 0.3
    store.SetMeasuredPower(Kind::FullBias, Key(), kChannel, kPa, 16, 7.6);
    EXPECT_EQ(Thrown([&] { store.ExceedsDistanceLimit(Kind::FullBias, Key(), kChannel); }),
              "Char power for PA State: 2 RGI: 16 not found.");

    EXPECT_EQ(Thrown([&] { Load(Kind::RficFullBias, 3, {10}); }),
              "Measurement reduction data exists for multiple HDET/full bias algorithms on technology 1 band 1 "
              "device 0 instance 0 channel 9612");
    Load(Kind::AptBias, 3, {10});
    EXPECT_EQ(Thrown([&] { Load(Kind::RficAptBias, 3, {10}); }),
              "Measurement reduction data exists for multiple APT bias algorithms on technology 1 band 1 device 0 "
              "instance 0 channel 9612");
}

TEST_F(Reduction, DispatchersNeedTheFlagAndALinearizerFamily)
{
    Load(Kind::FullBias, kPa, {10});
    Load(Kind::AptBias, kPa, {10});
    struct Case {
        uint16_t type;
        bool flag;
        size_t records;  // after the pre-sweep dispatch (3 without reduction)
    } cases[] = {{0, false, 3}, {0, true, 2}, {106, true, 2}, {1, true, 2}, {108, true, 2}, {4, true, 3},
                 {3, true, 3}};
    for (const Case& c : cases) {
        if (c.flag)
            GetGlobalRepository()->SetBool("ReducedRgiDataPresent", true, 3);
        else
            GetGlobalRepository()->RemoveValue("ReducedRgiDataPresent");
        params.sweeps.clear();
        params.sweepInfos.clear();
        const uint16_t s = AddLinearizer(c.type, Linearizer({10, 12}, false), {kPa}, {{10, 12}});
        ASSERT_EQ(Thrown([&] { handler.Meas_Reduction_Pre_Sweep_Compute(params, s); }), "no exception") << c.type;
        EXPECT_EQ(params.sweeps[s].records.size(), c.records) << c.type;
    }
}

} // namespace reduction_test
