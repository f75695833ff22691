// Measurement reduction end to end on the simulated RF bench: the emulated
// phone's PA follows the characterization fixture with a per-phone offset,
// its power detector follows the bench's HDET model, and the emulated tester
// measures only the fixture's measured RGIs of a full-bias and an APT
// linearizer sweep. After the post-sweep computation the predicted powers
// and HDET readings of the unmeasured RGIs match the bench; a PA whose
// slope departs from the characterization makes the handler run the sweep
// again with every RGI. The same full-bias sweep reduced from the RFIC
// characterization fixture of the chip and LUT the phone names.
#include <cstdint>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "HandlerBench.h"
#include "phone_emulator/FtmEngine.h"
#include "phonelib/ftm/EscSegmentPacker.h"
#include "repository/IGlobalRepository.h"
#include "sweep/MeasReductionData.h"
#include "sweep/agents/EscRecordRoles.h"

using handler_test::HandlerOnBench;
using handler_test::Step;
using handler_test::TxStep;

namespace {
namespace detail_ReductionOnBenchTest {

constexpr uint8_t kPa = 2;
constexpr uint32_t kFullBias = 800;
constexpr uint32_t kAptBias = 500;

// The characterization fixture as the characterization reader would store
// it: the full-bias and the APT-bias record of PA state 2.
struct Fixture {
    ReducedRgiPaRecord fullBias;
    ReducedRgiPaRecord aptBias;
};

Fixture ReadFixture()
{
    Fixture f;
    std::ifstream in(std::string(RFCAL_SOURCE_DIR) + "/testing/fixtures/reduction/full_bias_char.txt");
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream s(line);
        std::string key;
        s >> key;
        int a = 0;
        double v = 0.0;
        if (key == "meas" || key == "aptmeas") {
            std::vector<uint8_t>& list = key == "meas" ? f.fullBias.MeasRGIList : f.aptBias.MeasRGIList;
            while (s >> a)
                list.push_back(uint8_t(a));
        } else if (key == "limit" && (s >> a >> v)) {
            f.fullBias.ReductionLimits[a] = v;
        } else if (key == "char" && (s >> a >> v)) {
            f.fullBias.CharPwrTable[uint8_t(a)] = v;
        } else if (key == "apt") {
            double x = 0.0;
            if (s >> x >> v)
                f.aptBias.AptCharPwrTable[x] = v;
        }
    }
    return f;
}

std::vector<uint8_t> FullRgis()
{
    std::vector<uint8_t> rgis;
    for (int rgi = 20; rgi <= 64; rgi += 2)
        rgis.push_back(uint8_t(rgi));
    return rgis;
}

class ReductionOnBench : public HandlerOnBench {
protected:
    void SetUp() override
    {
        HandlerOnBench::SetUp();
        fixture = ReadFixture();
        ASSERT_EQ(fixture.fullBias.CharPwrTable.size(), FullRgis().size());
        ReducedRgiData::GetInstance().Clear();
        ReducedRgiData::GetInstance().LoadPaRecord(MeasReductionKind::FullBias, Key(), handler_test::kChannel, kPa,
                                                   fixture.fullBias);
        ReducedRgiData::GetInstance().LoadPaRecord(MeasReductionKind::AptBias, Key(), handler_test::kChannel, kPa,
                                                   fixture.aptBias);
        GetGlobalRepository()->SetBool("ReducedRgiDataPresent", true, 3);

        // This phone's PA: the characterization 1.3 dB higher, 0.002 dB per
        // bias unit below full bias (the APT characterization's 0.6 dB).
        rfbench::TxModel model;
        for (const auto& [rgi, dbm] : fixture.fullBias.CharPwrTable)
            model.characterizedDbm[kPa][rgi] = dbm;
        model.phoneOffsetDb = 1.3;
        model.slopeReferenceRgi = 20;
        model.dbPerBiasUnit = 0.002;
        model.biasReference = int32_t(kFullBias);
        bench->SetTxModel(0, 0, model);
        // Its detector: floor 60, quadratic up to amplitude 2, then linear,
        // saturated at 800.
        rfbench::HdetModel hdet;
        hdet.c1 = 100.0;
        hdet.c2 = 40.0;
        hdet.kneeAmplitude = 2.0;
        hdet.floorReading = 60.0;
        hdet.saturatedReading = 800.0;
        bench->SetHdetModel(0, 0, hdet);
        phone->engine.SetHdetSource(rfbench::HdetFromBench(*bench));
    }
    void TearDown() override
    {
        ReducedRgiData::GetInstance().Clear();
        GetGlobalRepository()->RemoveValue("ReducedRgiDataPresent");
        HandlerOnBench::TearDown();
    }

    static ReducedRgiBandKey Key()
    {
        ReducedRgiBandKey key;
        key.technology = 10;
        key.band = 3;
        return key;
    }

    // A linearizer sweep of PA state 2 over the full RGI list, every record
    // measured by the tester and reading HDET, with the measurement
    // reduction as its pre- and post-sweep computation.
    void AddLinearizer(uint16_t type, uint32_t bias, bool hdet)
    {
        std::vector<Step> steps;
        for (uint8_t rgi : FullRgis()) {
            Step step = TxStep(kPa, rgi, true, handler_test::kChannel, handler_test::kLengthUs,
                               fixture.fullBias.CharPwrTable.at(rgi));
            step.record.Set<uint32_t>(EscRole::PaBias(0), bias);
            if (hdet) {
                step.record.Set<uint16_t>(EscRole::TxMeasFlags(0), 1);
                step.record.Set<uint8_t>(EscRole::HdetAvg(0), 1);
                step.record.Set<uint8_t>(EscRec::kExpectResults, 1);
            }
            steps.push_back(step);
        }
        ESCSweepInfo info = handler_test::TxInfo();
        info.groups.Common.Band = 3;
        info.groups.LinSweep.PaStateList = {kPa};
        info.groups.LinSweep.RgiList = {FullRgis()};
        info.groups.Compute.ParamIndex = uint16_t(params.sweeps.size());
        info.groups.Compute.PreSweepComputeList = {8};
        info.groups.Compute.ComputeFromSweepList = {0};
        info.groups.Compute.PostSweepComputeList = {9};
        info.groups.Compute.ComputeForSweepList = {0};
        handler_test::Append(params, type, steps, info);
    }

    // Pre-sweep computation, the run, post-sweep computation.
    void RunReduced(uint16_t index)
    {
        ASSERT_EQ(agent_test::Thrown([&] { handler->PreSweepCompute(params, index); }), "no exception");
        ASSERT_EQ(agent_test::Thrown([&] { RunSweep(params, index); }), "no exception");
        ASSERT_EQ(agent_test::Thrown([&] { handler->PostSweepCompute(params, index); }), "no exception");
    }

    rfbench::TxState BenchState(const ESCSweepRecord& r)
    {
        rfbench::TxState s;
        s.paState = r.U8(EscRole::PaState(0));
        s.gainIndex = r.U8(EscRole::Rgi(0));
        s.bias = int32_t(r.U32(EscRole::PaBias(0)));
        s.txOn = true;
        return s;
    }

    // Every PA-state-2 record of the sweep against the bench: power within
    // the tester's tenth-of-a-dB truncation and the rounding of a
    // prediction, HDET (when asked) within 3 % and 4 counts.
    void ExpectMatchesBench(uint16_t index, bool hdet)
    {
        size_t seen = 0;
        for (const ESCSweepRecord& r : params.sweeps[index].records) {
            if (r.U8(EscRole::PaState(0)) != kPa)
                continue;
            ++seen;
            const rfbench::TxState state = BenchState(r);
            const double bench = bench_->PhoneTxDbm(state);
            EXPECT_NEAR(ESC_GetMeasuredTxPowerDb10(r) / 10.0, bench, 0.16) << "RGI " << state.gainIndex;
            if (hdet) {
                const double expected = bench_->PhoneHdet(state);
                EXPECT_NEAR(r.U16(EscRec::TxMeasRes(0)), expected, 4.0 + 0.03 * expected)
                    << "RGI " << state.gainIndex;
            }
        }
        EXPECT_EQ(seen, FullRgis().size());
    }

    Fixture fixture;
    CESCParams params;
    rfbench::RfBench* bench_ = nullptr;
};

} // namespace detail_ReductionOnBenchTest
} // namespace

using detail_ReductionOnBenchTest::ReductionOnBench;

TEST_F(ReductionOnBench, FullBiasAndAptSweepsMeasureTheFixtureRgisAndPredictTheRest)
{
    using namespace detail_ReductionOnBenchTest;
    bench_ = bench.get();
    params.rfMode = uint8_t(handler_test::Band3RfMode());
    params.technology = 10;
    AddLinearizer(0, kFullBias, true);
    AddLinearizer(1, kAptBias, false);
    ASSERT_EQ(agent_test::Thrown([&] { handler->Build_Sweep(params); }), "no exception");
    const size_t fullCount = params.sweeps[0].records.size();

    ASSERT_EQ(agent_test::Thrown([&] { handler->PreSweepCompute(params, 0); }), "no exception");
    // Only the fixture's RGIs reach the phone and the tester.
    EXPECT_EQ(params.sweepInfos[0].groups.LinSweep.RgiList[0], fixture.fullBias.MeasRGIList);
    ASSERT_EQ(agent_test::Thrown([&] { RunSweep(params, 0); }), "no exception");
    EXPECT_EQ(phone->engine.Segments().size(), params.sweeps[0].records.size());
    EXPECT_LT(params.sweeps[0].records.size(), fullCount);
    ASSERT_EQ(agent_test::Thrown([&] { handler->PostSweepCompute(params, 0); }), "no exception");
    ASSERT_EQ(params.sweeps[0].records.size(), fullCount);
    EXPECT_LT(phone->engine.Segments().size(), fullCount) << "this PA follows its characterization: no re-run";
    EXPECT_EQ(params.sweepInfos[0].groups.LinSweep.RgiList[0], FullRgis());
    ExpectMatchesBench(0, true);

    // The APT sweep predicts from the full-bias powers just measured.
    RunReduced(1);
    ExpectMatchesBench(1, false);
}

TEST_F(ReductionOnBench, APaWhoseSlopeDepartsIsMeasuredAgainWithEveryRgi)
{
    using namespace detail_ReductionOnBenchTest;
    bench_ = bench.get();
    // This PA bends away from the characterization: 0.01 dB x (RGI - 42)^2
    // lower, so its slope departs by up to 0.44 dB per RGI.
    rfbench::TxModel model;
    for (const auto& [rgi, dbm] : fixture.fullBias.CharPwrTable)
        model.characterizedDbm[kPa][rgi] = dbm - 0.01 * (rgi - 42) * (rgi - 42);
    model.phoneOffsetDb = 1.3;
    bench->SetTxModel(0, 0, model);

    params.rfMode = uint8_t(handler_test::Band3RfMode());
    params.technology = 10;
    AddLinearizer(0, kFullBias, true);
    ASSERT_EQ(agent_test::Thrown([&] { handler->Build_Sweep(params); }), "no exception");
    const size_t fullCount = params.sweeps[0].records.size();
    RunReduced(0);
    // The last sweep the phone ran held every record, and every power and
    // HDET reading is the bench's own.
    EXPECT_EQ(phone->engine.Segments().size(), fullCount);
    ASSERT_EQ(params.sweeps[0].records.size(), fullCount);
    ExpectMatchesBench(0, true);
    EXPECT_EQ(params.sweepInfos[0].groups.Compute.PostSweepComputeList, (std::vector<uint16_t>{9}));
    // The full-bias powers a later APT sweep predicts from are the re-run's.
    RgiPowerMap powers;
    ASSERT_TRUE(ReducedRgiData::GetInstance().GetMeasuredPowers(MeasReductionKind::FullBias, Key(),
                                                                handler_test::kChannel, kPa, powers));
    ASSERT_EQ(powers.size(), FullRgis().size());
    for (const auto& [rgi, dbm] : powers)
        EXPECT_NEAR(dbm, BenchDbm(kPa, rgi), 0.11) << "RGI " << int(rgi);
}

namespace {
namespace detail_ReductionOnBenchTest {

// The RFIC characterization fixture: the phone's chip and LUT, and the LUT
// record as the RFIC characterization reader would store it.
struct RficFixture {
    RficChipKey chip;
    uint8_t paState = 0;
    uint16_t lut = 0;
    RficLutRecord record;
};

RficFixture ReadRficFixture()
{
    RficFixture f;
    std::ifstream in(std::string(RFCAL_SOURCE_DIR) + "/testing/fixtures/reduction/rfic_char.txt");
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream s(line);
        std::string key;
        s >> key;
        int a = 0, b = 0, c = 0;
        double v = 0.0;
        if (key == "chip" && (s >> a >> b >> c)) {
            f.chip.mfgId = uint16_t(a);
            f.chip.productId = uint16_t(b);
            f.chip.revisionId = uint16_t(c);
        } else if (key == "lut" && (s >> a >> b)) {
            f.paState = uint8_t(a);
            f.lut = uint16_t(b);
        } else if (key == "meas") {
            while (s >> a)
                f.record.MeasRGIList.push_back(uint8_t(a));
        } else if (key == "range" && (s >> a >> b >> c)) {
            f.record.RgiRanges.push_back({uint8_t(a), uint8_t(b), uint8_t(c)});
        } else if (key == "char" && (s >> a >> v)) {
            f.record.CharPwrTable[uint8_t(a)] = v;
        }
    }
    return f;
}

class RficReductionOnBench : public HandlerOnBench {
protected:
    void SetUp() override
    {
        HandlerOnBench::SetUp();
        fixture = ReadRficFixture();
        ASSERT_EQ(fixture.paState, kPa);
        RficMeasReductionData::GetInstance().Clear();
        RficMeasReductionData::GetInstance().LoadLutRecord(MeasReductionKind::RficFullBias, fixture.chip,
                                                           fixture.lut, fixture.record);
        GetGlobalRepository()->SetBool("RficReducedRgiDataPresent", true, 3);
        // The phone names its chip and the LUT of PA state 2.
        emu::Bytes data;
        auto word = [&data](uint16_t v) {
            data.push_back(uint8_t(v & 0xFF));
            data.push_back(uint8_t(v >> 8));
        };
        word(fixture.chip.productId);
        word(fixture.chip.mfgId);
        word(fixture.chip.revisionId);
        data.push_back(0);
        word(fixture.lut);
        ftm = std::make_unique<emu::FtmEngine>(phone->model);
        ftm->SetAnswer(20, 652, {true, 0, data});

        rfbench::TxModel model;
        for (const auto& [rgi, dbm] : fixture.record.CharPwrTable)
            model.characterizedDbm[kPa][rgi] = dbm;
        model.phoneOffsetDb = -0.7;
        bench->SetTxModel(0, 0, model);
        rfbench::HdetModel hdet;
        hdet.c1 = 100.0;
        hdet.c2 = 40.0;
        hdet.kneeAmplitude = 2.0;
        hdet.floorReading = 60.0;
        hdet.saturatedReading = 800.0;
        bench->SetHdetModel(0, 0, hdet);
        phone->engine.SetHdetSource(rfbench::HdetFromBench(*bench));
    }
    void TearDown() override
    {
        RficMeasReductionData::GetInstance().Clear();
        GetGlobalRepository()->RemoveValue("RficReducedRgiDataPresent");
        ftm.reset();
        HandlerOnBench::TearDown();
    }

    RficFixture fixture;
    std::unique_ptr<emu::FtmEngine> ftm;
};

} // namespace detail_ReductionOnBenchTest
} // namespace

using detail_ReductionOnBenchTest::RficReductionOnBench;

TEST_F(RficReductionOnBench, FullBiasSweepFromTheChipsCharacterization)
{
    using namespace detail_ReductionOnBenchTest;
    // Each Tx record of PA state 2 is followed by the HDET segment that
    // reads the detector at its power.
    std::vector<Step> steps;
    for (uint8_t rgi : FullRgis()) {
        const double expected = fixture.record.CharPwrTable.at(rgi);
        Step tx = TxStep(kPa, rgi, true, handler_test::kChannel, handler_test::kLengthUs, expected);
        tx.record.Set<uint16_t>(EscRec::kSegmentKind, 0);
        steps.push_back(tx);
        Step hdet = TxStep(255, 0, true, handler_test::kChannel, handler_test::kLengthUs, expected);
        hdet.record.Set<uint16_t>(EscRec::kSegmentKind, 0);
        hdet.record.Set<uint8_t>(EscRec::TxOverrideEntry(0) + EscRec::TxOv::kPaState, 255);
        hdet.record.Set<uint16_t>(EscRole::TxMeasFlags(0), 1);
        hdet.record.Set<uint8_t>(EscRole::HdetAvg(0), 1);
        hdet.record.Set<uint8_t>(EscRec::kExpectResults, 1);
        steps.push_back(hdet);
    }
    ESCSweepInfo info = handler_test::TxInfo();
    info.groups.Common.Band = 3;
    info.groups.LinSweep.PaStateList = {kPa};
    info.groups.LinSweep.RgiList = {FullRgis()};
    info.groups.LinSweep.HdetAvgsList = {1};
    info.groups.Compute.PreSweepComputeList = {8};
    info.groups.Compute.ComputeFromSweepList = {0};
    info.groups.Compute.PostSweepComputeList = {9};
    info.groups.Compute.ComputeForSweepList = {0};
    CESCParams params;
    params.rfMode = uint8_t(handler_test::Band3RfMode());
    params.technology = 10;
    handler_test::Append(params, 0, steps, info);
    ASSERT_EQ(agent_test::Thrown([&] { handler->Build_Sweep(params); }), "no exception");

    ASSERT_EQ(agent_test::Thrown([&] { handler->PreSweepCompute(params, 0); }), "no exception");
    // The measured RGIs, and 62 for the range of 65 (outside the sweep) with
    // its HDET segment (PA state 2, its own RGI 0).
    std::vector<int> ran;
    for (const ESCSweepRecord& r : params.sweeps[0].records)
        if (r.U8(EscRole::PaState(0)) == kPa)
            ran.push_back(r.U8(EscRole::Rgi(0)));
    EXPECT_EQ(ran, (std::vector<int>{20, 30, 40, 50, 60, 62, 0}));
    ASSERT_EQ(agent_test::Thrown([&] { RunSweep(params, 0); }), "no exception");
    ASSERT_EQ(agent_test::Thrown([&] { handler->PostSweepCompute(params, 0); }), "no exception");

    // The bench's (power, HDET) at the RGIs that ran.
    std::map<double, double> measuredHdet;
    for (int rgi : {20, 30, 40, 50, 60, 62}) {
        rfbench::TxState state;
        state.paState = kPa;
        state.gainIndex = rgi;
        state.txOn = true;
        measuredHdet[bench->PhoneTxDbm(state)] = bench->PhoneHdet(state);
    }
    auto HdetOnMeasuredLine = [&](double dbm) {
        auto upper = measuredHdet.upper_bound(dbm);
        if (upper == measuredHdet.begin())
            ++upper;
        else if (upper == measuredHdet.end())
            --upper;
        const auto lower = std::prev(upper);
        return lower->second + (upper->second - lower->second) * (dbm - lower->first) / (upper->first - lower->first);
    };
    // Every RGI is back, in the HDET segment that now carries its Tx record.
    size_t seen = 0;
    for (const ESCSweepRecord& r : params.sweeps[0].records) {
        if (r.U8(EscRole::PaState(0)) != kPa)
            continue;
        ++seen;
        rfbench::TxState state;
        state.paState = kPa;
        state.gainIndex = r.U8(EscRole::Rgi(0));
        state.bias = int32_t(r.U32(EscRole::PaBias(0)));
        state.txOn = true;
        EXPECT_NEAR(ESC_GetMeasuredTxPowerDb10(r) / 10.0, bench->PhoneTxDbm(state), 0.21) << "RGI " << state.gainIndex;
        // HDET on the straight line (over dBm) through the bench's readings
        // at the nearest measured powers (the two highest above them).
        EXPECT_NEAR(r.U16(EscRec::TxMeasRes(0)), HdetOnMeasuredLine(bench->PhoneTxDbm(state)),
                    5.0 + 0.02 * HdetOnMeasuredLine(bench->PhoneTxDbm(state)))
            << "RGI " << state.gainIndex;
    }
    EXPECT_EQ(seen, FullRgis().size());
    EXPECT_EQ(params.sweepInfos[0].groups.LinSweep.RgiList[0], FullRgis());
    EXPECT_EQ(handler->GetRficReductionResults().size(), 6u);
}
