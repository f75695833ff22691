// Computations on what the emulated tester measured from the emulated
// phone on one RF bench: the M-line table of an XPT sweep 2 and the
// RGI-versus-power table prepared from an XPT sweep 1, and the APT bias of
// a sweep interpolated from the characterization at the powers a first
// sweep measured (the PA identity read from the phone).
#include <cmath>

#include "HandlerBench.h"
#include "phone_emulator/FtmEngine.h"
#include "repository/IGlobalRepository.h"
#include "sweep/AptCharTables.h"

using handler_test::HandlerOnBench;
using handler_test::Step;
using handler_test::TxStep;

namespace {
namespace detail_XptTablesOnBenchTest {

constexpr uint8_t kXptPa = 2, kAptPa = 2;

Step WithKind(Step s, uint16_t kind, uint8_t xptMode)
{
    s.record.Set<uint16_t>(EscRec::kSegmentKind, kind);
    s.record.Set<uint8_t>(EscRec::TxOverrideEntry(0) + EscRec::TxOv::kXptMode, xptMode);
    return s;
}

Step Enabled(Step s, size_t enable)
{
    s.record.Set<uint8_t>(enable, 1);
    s.record.Set<uint8_t>(EscRec::kResultsValid, 0);
    return s;
}

} // namespace detail_XptTablesOnBenchTest
} // namespace

TEST_F(HandlerOnBench, XptSweepTwoTablesFollowTheSweepOneMeasurements)
{
    using namespace detail_XptTablesOnBenchTest;
    // XPT sweep 1: RGI-delta points (kind 2) every RGI and M-line points
    // (kind 1) every 4 RGIs of PA state 2, measured by the tester.
    std::vector<Step> s1;
    for (uint8_t rgi = 20; rgi <= 35; ++rgi)
        s1.push_back(WithKind(TxStep(kXptPa, rgi, true, handler_test::kChannel, handler_test::kLengthUs,
                                     BenchDbm(kXptPa, rgi)),
                              2, 1));
    for (uint8_t rgi = 36; rgi <= 52; rgi += 4)
        s1.push_back(WithKind(TxStep(kXptPa, rgi, true, handler_test::kChannel, handler_test::kLengthUs,
                                     BenchDbm(kXptPa, rgi)),
                              1, 1));
    CESCParams params;
    params.rfMode = uint8_t(handler_test::Band3RfMode());
    ESCSweepInfo info1 = handler_test::TxInfo();
    info1.groups.LinSweep.RgiDeltaThresholdDb = 0.9;  // every second RGI on the bench's 0.5 dB steps
    handler_test::Append(params, 2, s1, info1);
    ASSERT_EQ(agent_test::Thrown([&] { handler->Build_Sweep(params); }), "no exception");
    ASSERT_EQ(agent_test::Thrown([&] { RunSweep(params, 0); }), "no exception");

    // Sweep 2 holds the M-line record; an XPT sweep 1 of a later channel
    // holds the RGI-versus-power table (both only prepared here).
    ESCSweepInfo info2 = handler_test::TxInfo();
    info2.groups.Compute.ParamIndex = 1;
    handler_test::Append(params, 3, {Enabled(TxStep(kXptPa, 0, false), 5214), Enabled(TxStep(kXptPa, 0, false), 6770)},
                         info2);
    ASSERT_EQ(agent_test::Thrown([&] { handler->XPT_Swp2_From_Swp1_Compute(params, 1, 0); }), "no exception");
    ESCSweepInfo info3 = handler_test::TxInfo();
    info3.groups.Compute.ParamIndex = 2;
    info3.groups.XptSwp1.RgiDeltaRgiList = {25};
    handler_test::Append(params, 2, {Enabled(TxStep(kXptPa, 0, false), 4307)}, info3);
    ASSERT_EQ(agent_test::Thrown([&] { handler->RGI_Deltas_Compute(params, 2, 0); }), "no exception");

    const ESCSweepRecord& mline = params.sweeps[1].records[0];
    ASSERT_EQ(mline.U8(5233), 5);
    for (size_t i = 0; i < 5; ++i) {
        const int rgi = mline.U8(5248 + i);
        EXPECT_EQ(rgi, 36 + 4 * int(i));
        EXPECT_EQ(mline.U8(5238 + i), kXptPa);
        EXPECT_EQ(mline.U32(5258 + 4 * i), 800u);
        EXPECT_NEAR(mline.Get<int16_t>(5298 + 2 * i) / 10.0, BenchDbm(kXptPa, rgi), 0.25) << rgi;
    }
    const ESCSweepRecord& debug = params.sweeps[1].records[1];
    EXPECT_EQ(debug.U8(6779), 5);
    EXPECT_EQ(debug.U8(6824 + 4), 52);

    // The table keeps the points more than 0.9 dB apart (every second RGI)
    // and the forced RGI 25, smoothed between its neighbours.
    const ESCSweepRecord& table = params.sweeps[2].records[0];
    const size_t n = table.U8(4308);
    ASSERT_GE(n, 8u);
    int previous = -1000;
    bool forced = false;
    for (size_t i = 0; i < n; ++i) {
        const int rgi = table.U8(4309 + i);
        const int power = table.Get<int16_t>(4373 + 2 * i);
        EXPECT_GT(power, previous) << rgi;
        previous = power;
        if (rgi == 25) {
            forced = true;
            EXPECT_NEAR(power / 10.0, BenchDbm(kXptPa, 25), 0.3);
        } else {
            EXPECT_NEAR(power / 10.0, BenchDbm(kXptPa, rgi), 0.25) << rgi;
        }
    }
    EXPECT_TRUE(forced);
}

TEST_F(HandlerOnBench, AptBiasFollowsTheCharacterizationAtTheMeasuredPowers)
{
    using namespace detail_XptTablesOnBenchTest;
    const int32_t rfMode = handler_test::Band3RfMode();
    CESCParams params;
    params.rfMode = uint8_t(rfMode);
    std::vector<Step> first;
    for (uint8_t rgi = 20; rgi <= 60; rgi += 10)
        first.push_back(TxStep(kAptPa, rgi, true, handler_test::kChannel, handler_test::kLengthUs,
                               BenchDbm(kAptPa, rgi)));
    handler_test::Append(params, 1, first, handler_test::TxInfo());
    ASSERT_EQ(agent_test::Thrown([&] { handler->Build_Sweep(params); }), "no exception");
    ASSERT_EQ(agent_test::Thrown([&] { RunSweep(params, 0); }), "no exception");

    // The characterization of the PA the phone reports (the emulator's
    // identity), keyed by the records' level key, channel and PA state.
    AptV3Key key;
    key.rfMode = rfMode;
    key.txPath = 0;
    key.device = 0;
    key.instance = -1;
    key.manufId = 0x0217;
    key.productId = 0x00A5;
    key.productRev = 3;
    const std::array<int32_t, 3> entry{int32_t(handler_test::kChannel), kAptPa, 0xFFFF};
    APTCharTableGeneratorV3::Table()[key][entry] = {{-10.0, {500, 20}}, {0.0, {700, 30}}, {20.0, {900, 40}}};
    GetGlobalRepository()->SetBool("AptCharTblV3Present", true, 3);
    // The tester manager asks the station's phone for the PA identity.
    emu::FtmEngine ftm{phone->model};
    phone_seam::IPhoneServices stationPhone;
    phone_seam::SetPhoneServices(&stationPhone);

    ESCSweepInfo info = handler_test::TxInfo();
    info.groups.Common.RfMode = rfMode;
    info.groups.Compute.ParamIndex = 1;
    std::vector<Step> steps;
    for (uint8_t rgi : {20, 30, 40, 60})
        steps.push_back(TxStep(kAptPa, rgi, true));
    handler_test::Append(params, 1, steps, info);
    ASSERT_EQ(agent_test::Thrown([&] { handler->APT_Bias_Compute(params, 1, 0); }), "no exception");
    for (const ESCSweepRecord& r : params.sweeps[1].records) {
        const int rgi = r.U8(EscRole::Rgi(0));
        const double dbm = BenchDbm(kAptPa, rgi);
        const double bias = dbm <= 0.0 ? 700.0 + 20.0 * dbm : 700.0 + 10.0 * std::min(dbm, 20.0);
        EXPECT_NEAR(double(r.U32(EscRole::PaBias(0))), bias, 3.0) << rgi;
        EXPECT_EQ(r.U32(EscRole::PaCurrent(0)), dbm <= 0.0 ? (dbm <= -10.0 ? 20u : 30u) : 40u) << rgi;
    }

    // A level key the characterization lacks fails with the text.
    params.sweeps[1].records[0].Set<uint16_t>(EscRec::kTxLevelKey, 3);
    EXPECT_EQ(agent_test::Thrown([&] { handler->APT_Bias_Compute(params, 1, 0); }),
              "Bias Char Table for Channel : 19575, PA: 2 and RGI: 20 not found or does not have correct format. "
              "Please check the input XML file");
    AptCharTables_Clear();
    phone_seam::SetPhoneServices(nullptr);
}
