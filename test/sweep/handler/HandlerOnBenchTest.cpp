// Prepared sweeps run through the light handler against the emulated phone
// and the emulated ZSCPI tester on one RF bench, in the calibration
// algorithm's order: build once, then per sweep configure and start both
// sides, wait, fetch the tester's and the phone's results.
#include "HandlerBench.h"

using handler_test::HandlerOnBench;
using handler_test::Step;
using handler_test::TxStep;

namespace {
namespace detail_HandlerOnBenchTest {

struct PaRgi {
    uint8_t paState;
    uint8_t rgi;
};

// The expected level of each step is the bench's power (as a linearizer's
// expected powers would be).
template <class Bench>
std::vector<Step> LinearizerSteps(const std::vector<PaRgi>& points, Bench&& benchDbm)
{
    std::vector<Step> steps;
    for (const PaRgi& p : points)
        steps.push_back(TxStep(p.paState, p.rgi, true, handler_test::kChannel, handler_test::kLengthUs,
                               benchDbm(p.paState, p.rgi)));
    return steps;
}

} // namespace detail_HandlerOnBenchTest
} // namespace

using detail_HandlerOnBenchTest::PaRgi;

TEST_F(HandlerOnBench, LinearizerSweepStoresTheBenchPowersInTheRecords)
{
    // Rising powers: a gap segment keeps the last power while the tester is
    // levelled for the next one.
    const std::vector<PaRgi> points = {{2, 20}, {2, 30}, {2, 40}, {3, 40}, {3, 50}, {3, 60}};
    CESCParams params;
    handler_test::Append(params, 1, detail_HandlerOnBenchTest::LinearizerSteps(points, [&](int pa, int rgi) { return BenchDbm(pa, rgi); }), handler_test::TxInfo());
    ASSERT_EQ(agent_test::Thrown([&] { handler->Build_Sweep(params); }), "no exception");
    const sweep& s = params.sweeps[0];
    // A radio configuration record before the first record, a gap segment
    // at each level change after the first measured one, a closing record
    // after the last; none of them measured.
    ASSERT_EQ(s.records.size(), points.size() + 2 + (points.size() - 1));
    ASSERT_EQ(s.testerSteps.size(), s.records.size());
    EXPECT_EQ(s.records.front().U8(EscRec::kConfigSegment), 1);
    for (size_t k = 2; k + 1 < s.records.size(); k += 2)
        EXPECT_EQ(s.records[k].U8(EscRec::kNoOpSegment), 1) << k;
    EXPECT_EQ(s.testerSteps.front().execute, 0);
    EXPECT_EQ(s.testerSteps.back().execute, 0);

    ASSERT_EQ(agent_test::Thrown([&] { RunSweep(params, 0); }), "no exception");
    for (size_t k = 0; k < points.size(); ++k) {
        const ESCSweepRecord& r = s.records[2 * k + 1];
        const double expected = BenchDbm(points[k].paState, points[k].rgi);
        // Tenths of a dB as the 16-bit pattern of the truncated value.
        const double raw = ESC_GetMeasuredTxPowerRaw(r);
        EXPECT_EQ(raw, double(uint16_t(ESC_GetMeasuredTxPowerDb10(r)))) << k;
        EXPECT_NEAR(ESC_GetMeasuredTxPowerDb10(r) / 10.0, expected, 0.15) << k;
    }
}
