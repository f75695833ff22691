// Reference-cal and internal-cal sweeps run through the light handler
// against the emulated phone and the emulated ZSCPI tester on one bench:
// the tester's powers land in the records the way each sweep kind keeps
// them.
#include <cmath>
#include <vector>

#include "HandlerBench.h"
#include "sweep/ESCHelperFunctions.h"
#include "sweep/EscResultDistribution.h"

using handler_test::HandlerOnBench;
using handler_test::Step;
using handler_test::TxStep;

namespace {
namespace detail_StoredTesterResultsOnBenchTest {

struct Point {
    uint8_t paState;
    uint8_t rgi;
};

// Per channel the same PA state and RGI pairs, every record measured, the
// opcodes generated; the expected level of each step is the bench's power.
template <class Bench>
CESCParams ChannelSweep(uint16_t type, const std::vector<uint32_t>& channels, const std::vector<Point>& points,
                        Bench&& benchDbm, uint8_t internalCalTE)
{
    std::vector<Step> steps;
    for (uint32_t channel : channels)
        for (const Point& p : points)
            steps.push_back(TxStep(p.paState, p.rgi, true, channel, handler_test::kLengthUs,
                                   benchDbm(p.paState, p.rgi)));
    CESCParams params;
    ESCSweepInfo info = handler_test::TxInfo();
    info.RetuneWaitTime = 0;
    info.InternalCalTE = internalCalTE;
    info.groups.TxFComp.TxChannelList = channels;
    handler_test::Append(params, type, steps, info);
    for (ESCSweepRecord& r : params.sweeps[0].records)
        GenerateEscOpcode(&r);
    return params;
}

} // namespace detail_StoredTesterResultsOnBenchTest
} // namespace

TEST_F(HandlerOnBench, ReferenceAndInternalCalSweepsKeepTheBenchPowersTheirOwnWay)
{
    // Negative powers show whether a value went through the 16-bit pattern.
    const std::vector<uint32_t> channels = {19300, 19575, 19850};
    const std::vector<detail_StoredTesterResultsOnBenchTest::Point> points = {{0, 7}, {3, 50}};
    struct Case {
        uint16_t type;
        uint8_t internalCalTE;
        bool refCal;  // tenths of a dB as they are, in the measured power
        bool stored;  // the tester is read at all
    };
    const Case cases[] = {
        {100, 0, true, true},    // reference cal
        {115, 0, true, true},    // multi-band Tx reference cal
        {103, 1, false, true},   // internal cal with the tester
        {103, 0, false, false},  // internal cal without it: nothing read
    };
    for (const Case& c : cases) {
        CESCParams params = detail_StoredTesterResultsOnBenchTest::ChannelSweep(
            c.type, channels, points, [&](int pa, int rgi) { return BenchDbm(pa, rgi); }, c.internalCalTE);
        ASSERT_EQ(agent_test::Thrown([&] {
                      handler->Cfg_And_Execute_Measurements(params, 0);
                      handler->Wait_For_Sweep_To_Complete(params, 0);
                      handler->TE_Fetch_Sweep_Results(params, 0);
                  }),
                  "no exception")
            << c.type;
        const sweep& s = params.sweeps[0];
        ASSERT_EQ(s.records.size(), channels.size() * points.size()) << c.type;
        for (size_t k = 0; k < s.records.size(); ++k) {
            const detail_StoredTesterResultsOnBenchTest::Point p = points[k % points.size()];
            const double bench = BenchDbm(p.paState, p.rgi);
            const ESCSweepRecord& r = s.records[k];
            const int16_t internalCal = r.U16(EscResultField::kInternalCalMeasPower);
            if (!c.stored) {
                EXPECT_EQ(ESC_GetMeasuredTxPowerRaw(r), 0.0) << c.type << " " << k;
                EXPECT_EQ(internalCal, 0) << c.type << " " << k;
            } else if (c.refCal) {
                EXPECT_NEAR(ESC_GetMeasuredTxPowerRaw(r) / 10.0, bench, 0.15) << c.type << " " << k;
                EXPECT_EQ(internalCal, 0) << c.type << " " << k;
            } else {
                EXPECT_NEAR(internalCal / 10.0, bench, 0.15) << c.type << " " << k;
            }
        }
    }
}
