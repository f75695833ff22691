// Tx powers from the phone's feedback receiver on the simulated RF bench:
// the emulated phone's FBRx reads what it sends through the bench's FBRx
// coupling, with the gain state, uBias index and rxScale each record asks
// for. A reference sweep measured by the emulated tester and read by the
// FBRx at the same time gives the reference-cal data of each gain state;
// the internal-calibration sweep that follows is read by the FBRx alone, and
// the powers the handler derives from its readings are the bench's.
#include <cstdint>
#include <vector>

#include "HandlerBench.h"
#include "sweep/EscFBGainByChannel.h"
#include "sweep/RefCalData.h"
#include "sweep/agents/EscRecordRoles.h"

using handler_test::HandlerOnBench;
using handler_test::Step;
using handler_test::TxStep;

namespace {
namespace detail_FbrxPowerOnBenchTest {

constexpr uint8_t kPa = 2;

// The FBRx settings of one gain state.
struct GainState {
    uint8_t state;
    uint8_t uBias;
    uint16_t rxScale;
};
constexpr GainState kLow{0, 2, 2000};   // low powers: more gain
constexpr GainState kHigh{1, 1, 3000};  // high powers

class FbrxPowerOnBench : public HandlerOnBench {
protected:
    void SetUp() override
    {
        HandlerOnBench::SetUp();
        // The transmitter of the shared fixture, its feedback receiver
        // coupled 20 dB below the output.
        rfbench::TxModel model;
        model.dbmAtGainZero = -10.0;
        model.dbPerGainIndex = 0.5;
        model.paStateOffsetDb = {{0, 0.0}, {1, 0.0}, {2, 1.5}, {3, 4.0}};
        model.fbrxCouplingDb = -20.0;
        bench->SetTxModel(0, 0, model);
        phone->engine.SetFbGainSource(rfbench::FbGainFromBench(*bench));
        params.rfMode = uint8_t(handler_test::Band3RfMode());
        params.technology = 10;
        params.txDevice = 0;
        RefCalData::GetInstanceV2().Clear();
    }
    void TearDown() override
    {
        RefCalData::GetInstanceV2().Clear();
        HandlerOnBench::TearDown();
    }

    // A PA-state-2 record whose FBRx reads in gain state g; the tester
    // measures it when asked.
    Step FbrxStep(uint8_t rgi, const GainState& g, bool testerMeasures)
    {
        Step step = TxStep(kPa, rgi, testerMeasures, handler_test::kChannel, handler_test::kLengthUs,
                           BenchDbm(kPa, rgi));
        ESC_SetSweepRecordFBRxMeas(step.record, 0b1, 0, 0, g.state, g.uBias, g.rxScale, 0, 0);
        step.record.Set<uint8_t>(4274, kPa);
        return step;
    }

    // Reference sweep (sweep 0): one record per gain state on the sweep's
    // channel, measured by the tester and the FBRx together; its results
    // become the reference-cal data of both gain states.
    void MeasureReference()
    {
        handler_test::Append(params, 0, {FbrxStep(30, kLow, true), FbrxStep(46, kHigh, true)}, handler_test::TxInfo());
        ASSERT_EQ(agent_test::Thrown([&] { handler->Build_Sweep(params); }), "no exception");
        ASSERT_EQ(agent_test::Thrown([&] { RunSweep(params, 0); }), "no exception");
        RefCalV2Map reference;
        for (const ESCSweepRecord& r : params.sweeps[0].records) {
            if ((r.U64(EscRec::kOpcode) & 0xFFFFu) != 0x8200u)
                continue;
            const uint8_t state = r.U8(EscRec::TxMeasEntry(0) + 7);
            const double tester = ESC_GetMeasuredTxPowerDb10(r) / 10.0;
            EXPECT_NEAR(tester, BenchDbm(kPa, r.U8(EscRole::Rgi(0))), 0.11) << "gain state " << int(state);
            EXPECT_EQ(r.U8(EscRec::kFbrxResultState), state);  // the phone's echo
            reference[{int32_t(handler_test::kChannel), state}] =
                RefCalV2Record{tester, int16_t(r.U16(EscRec::kFbrxMeasuredGain)), r.U8(EscRec::TxMeasEntry(0) + 8),
                               r.U16(EscRec::TxMeasEntry(0) + 9)};
        }
        ASSERT_EQ(reference.size(), 2u);
        EXPECT_GT(reference.at({int32_t(handler_test::kChannel), 0}).Gain, 500);
        RefCalData::GetInstanceV2().StoreV2(params.rfMode, 0, 3, reference);
        RefCalData::GetInstanceV2().StoreV2RgiVsPwr(params.rfMode, 0, {});
    }

    CESCParams params;
};

} // namespace detail_FbrxPowerOnBenchTest
} // namespace

using detail_FbrxPowerOnBenchTest::FbrxPowerOnBench;

TEST_F(FbrxPowerOnBench, InternalCalPowersFromFbrxReadingsMatchTheBench)
{
    using namespace detail_FbrxPowerOnBenchTest;
    MeasureReference();

    // Internal-calibration sweep: low gain state up to RGI 38, high above,
    // the tester measuring nothing.
    std::vector<Step> steps;
    for (uint8_t rgi = 20; rgi <= 52; rgi += 4)
        steps.push_back(FbrxStep(rgi, rgi <= 38 ? kLow : kHigh, false));
    for (Step& step : steps)
        step.record.Set<uint8_t>(EscRole::kTesterMeasured, 1);
    ESCSweepInfo info = handler_test::TxInfo();
    info.Channel = int32_t(handler_test::kChannel);
    info.TxIntCal.FBGainStates.GainStates = {kLow.state, kHigh.state};
    handler_test::Append(params, 106, steps, info);
    ASSERT_EQ(agent_test::Thrown([&] { handler->Build_Sweep(params); }), "no exception");
    ASSERT_EQ(agent_test::Thrown([&] { RunSweep(params, 1); }), "no exception");
    for (const ESCSweepRecord& r : params.sweeps[1].records)
        ASSERT_EQ(ESC_GetMeasuredTxPowerDb10(r), 0) << "the tester measured an internal-calibration record";
    ASSERT_EQ(agent_test::Thrown([&] { handler->FB_Gain_uKernel_Power_Compute(params, 1); }), "no exception");

    size_t seen = 0;
    for (const ESCSweepRecord& r : params.sweeps[1].records) {
        if ((r.U64(EscRec::kOpcode) & 0xFFFFu) != 0x8200u)
            continue;
        ++seen;
        const uint8_t rgi = r.U8(EscRole::Rgi(0));
        // The reference's tenth-of-a-dB truncation, the readings' rounding
        // and the computed power's truncation.
        EXPECT_NEAR(ESC_GetMeasuredTxPowerDb10(r) / 10.0, BenchDbm(kPa, rgi), 0.16) << "RGI " << int(rgi);
    }
    EXPECT_EQ(seen, steps.size());
}

TEST_F(FbrxPowerOnBench, FbrxGainsPerChannelFollowTheBenchCoupling)
{
    using namespace detail_FbrxPowerOnBenchTest;
    // The FBRx of this phone couples 0.8 dB more on channel 19300 and 1.2 dB
    // less on 19850 than on the reference channel.
    rfbench::TxModel model;
    model.dbmAtGainZero = -10.0;
    model.dbPerGainIndex = 0.5;
    model.paStateOffsetDb = {{2, 1.5}};
    model.fbrxCouplingDb = -20.0;
    model.fbrxCouplingByChannelDb = {{19300, 0.8}, {19850, -1.2}};
    bench->SetTxModel(0, 0, model);
    MeasureReference();

    // FBRx gain-calibration sweep: each gain state at one RGI on every
    // channel; the records of the reference channel are computed as Tx
    // powers too.
    const uint32_t channels[] = {handler_test::kChannel, 19300, 19850};
    std::vector<Step> steps;
    for (uint32_t channel : channels) {
        for (const auto& [rgi, g] : {std::pair{uint8_t(32), kLow}, std::pair{uint8_t(48), kHigh}}) {
            Step step = TxStep(kPa, rgi, false, channel, handler_test::kLengthUs, BenchDbm(kPa, rgi));
            ESC_SetSweepRecordFBRxMeas(step.record, 0b1, 0, 0, g.state, g.uBias, g.rxScale, 0, 0);
            step.record.Set<uint8_t>(4274, kPa);
            step.record.Set<uint8_t>(EscRole::kTesterMeasured, channel == handler_test::kChannel ? 1 : 0);
            steps.push_back(step);
        }
    }
    ESCSweepInfo info = handler_test::TxInfo();
    info.Channel = int32_t(handler_test::kChannel);
    info.groups.Common.RfMode = handler_test::Band3RfMode();
    info.groups.FBGainCal.Mode = 1;
    info.TxIntCal.FBGainStates.GainStates = {kLow.state, kHigh.state};
    handler_test::Append(params, 106, steps, info);
    ASSERT_EQ(agent_test::Thrown([&] { handler->Build_Sweep(params); }), "no exception");
    ASSERT_EQ(agent_test::Thrown([&] { RunSweep(params, 1); }), "no exception");
    ASSERT_EQ(agent_test::Thrown([&] { handler->FB_Gain_uKernel_Power_Compute(params, 1); }), "no exception");

    const ESCFBGainByChannel& gains = handler->FBGainByChannel;
    ASSERT_EQ(gains.count(0), 1u);
    for (const GainState& g : {kLow, kHigh}) {
        ASSERT_EQ(gains.at(0).count(g.state), 1u) << "gain state " << int(g.state);
        const std::map<uint32_t, double>& byChannel = gains.at(0).at(g.state);
        ASSERT_EQ(byChannel.size(), 3u) << "gain state " << int(g.state);
        for (uint32_t channel : channels) {
            const double expected = model.fbrxCouplingByChannelDb.count(channel) != 0
                                        ? model.fbrxCouplingByChannelDb.at(channel)
                                        : 0.0;
            EXPECT_NEAR(byChannel.at(channel), expected, 0.02)
                << "gain state " << int(g.state) << ", channel " << channel;
        }
    }
    for (const ESCSweepRecord& r : params.sweeps[1].records) {
        if (r.U8(EscRole::kTesterMeasured) == 1)
            EXPECT_NEAR(ESC_GetMeasuredTxPowerDb10(r) / 10.0, BenchDbm(kPa, r.U8(EscRole::Rgi(0))), 0.16);
    }
}
