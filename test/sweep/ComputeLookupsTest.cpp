// The table look-ups of the handler's computations, the reference-cal store
// and the record generators' "not available" answers.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "base/CApplicationException.h"
#include "sweep/EscComputeLookups.h"
#include "sweep/EscRecordGenerators.h"
#include "sweep/RefCalData.h"
#include "sweep/Sweep.h"

namespace compute_lookups_test {

TEST(NearestPowerEntry, TakesTheClosestPowerAndTheLowerOneOnATie)
{
    const std::map<double, uint32_t> table{{10.0, 30}, {12.0, 40}, {14.0, 50}};
    struct Case {
        double target;
        uint32_t expected;
    } cases[] = {
        {11.0, 30},   // 10 and 12 equally far: the lower power
        {13.0, 40},   // 12 and 14 equally far
        {13.1, 50},
        {-100.0, 30},
        {900.0, 50},
    };
    for (const Case& c : cases) {
        uint32_t out = 0;
        EXPECT_TRUE(ESC_FindNearestPowerEntry(table, c.target, out)) << c.target;
        EXPECT_EQ(out, c.expected) << c.target;
    }
}

TEST(NearestPowerEntry, LeavesTheOutputForAnEmptyTableOrAnEntry999dBAway)
{
    uint32_t out = 7;
    EXPECT_FALSE(ESC_FindNearestPowerEntry(std::map<double, uint32_t>{}, 10.0, out));
    EXPECT_EQ(out, 7u);
    EXPECT_FALSE(ESC_FindNearestPowerEntry(std::map<double, uint32_t>{{1000.0, 3}}, 1.0, out));
    EXPECT_EQ(out, 7u);
    EXPECT_TRUE(ESC_FindNearestPowerEntry(std::map<double, uint32_t>{{999.0, 3}}, 0.5, out));
    EXPECT_EQ(out, 3u);
}

TEST(PowerForRgi, ExactClampedAndNearestWithTheHigherKeyOnATie)
{
    const std::map<uint32_t, double> table{{10, 1.0}, {20, 2.0}, {24, 3.0}};
    struct Case {
        uint32_t rgi;
        double expected;
    } cases[] = {{20, 2.0}, {5, 1.0}, {10, 1.0}, {30, 3.0}, {14, 1.0}, {15, 2.0}, {22, 3.0}, {21, 2.0}};
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(ESC_LookupPowerForRgi(table, c.rgi), c.expected) << c.rgi;
    EXPECT_DOUBLE_EQ(ESC_LookupPowerForRgi({}, 3), 999.9);
}

TEST(OffsetAtFrequency, InterpolatesBetweenAndHoldsAtTheEnds)
{
    const std::map<double, int16_t> table{{1920.0, 100}, {1980.0, 160}};
    struct Case {
        double f;
        int16_t expected;
    } cases[] = {{1950.0, 130}, {1900.0, 100}, {2000.0, 160}, {1920.0, 100}, {1980.0, 160}, {1925.9, 105}};
    for (const Case& c : cases)
        EXPECT_EQ(InterpolateOffsetAtFrequency(table, c.f), c.expected) << c.f;
    EXPECT_EQ(InterpolateOffsetAtFrequency({}, 1950.0), 999);
    // Truncated toward zero on the negative side as well.
    EXPECT_EQ(InterpolateOffsetAtFrequency({{0.0, 0}, {10.0, -10}}, 2.5), -2);
}

TEST(FBRxGainStateChoice, LastQualifyingPositionWithTheMarginFactor)
{
    ESCFBGainStateTable table;
    table.Thresholds = {10.0, 0.0};
    table.GainStates = {1, 2};
    table.Margins = {1.0, 1.0};
    struct Case {
        double power;
        int k;
        bool found;
        uint32_t state;
    } cases[] = {
        {9.5, 0, true, 1}, {9.5, -1, false, 99}, {0.5, 1, true, 2}, {0.5, 0, true, 1},
        {-0.5, 0, true, 2}, {-0.5, -1, true, 1}, {20.0, 1, false, 99},
    };
    for (const Case& c : cases) {
        uint16_t position = 77;
        uint32_t state = 99;
        EXPECT_EQ(ESC_SelectFBRxGainState(table, c.power, position, state, c.k), c.found) << c.power << " " << c.k;
        EXPECT_EQ(state, c.state) << c.power << " " << c.k;
        if (!c.found)
            EXPECT_EQ(position, 77);
    }
}

TEST(Rounding, HalvesAwayFromZero)
{
    EXPECT_DOUBLE_EQ(RoundToNearestInt(2.5), 3.0);
    EXPECT_DOUBLE_EQ(RoundToNearestInt(-2.5), -3.0);
    EXPECT_DOUBLE_EQ(RoundToNearestInt(2.4), 2.0);
    EXPECT_DOUBLE_EQ(RoundToNearestInt(-0.4), -0.0);
}

TEST(FBRxGainDelta, ScalesTheExpectedGainAndTruncates)
{
    EXPECT_EQ(ESC_ScaleFBRxGainByDelta(1000, 3.0), 707);  // 707.9
    EXPECT_EQ(ESC_ScaleFBRxGainByDelta(1000, 0.0), 1000);
    EXPECT_EQ(ESC_ScaleFBRxGainByDelta(1000, -6.0), 1995);
    EXPECT_EQ(ESC_ScaleFBRxGainByDelta(0, 3.0), 0);
    EXPECT_EQ(ESC_ScaleFBRxGainByDelta(60000, -20.0), 65535);
}

TEST(ReferenceCalData, NotAvailableUntilStoredThenCopiesPerModeAndDevice)
{
    RefCalData& v1 = RefCalData::GetInstanceV1();
    v1.Clear();
    RefCalV1Map out{{{1, 1}, {}}};
    try {
        v1.GetV1RecordMap(1, 0, out);
        FAIL() << "no exception";
    } catch (const CApplicationException& e) {
        EXPECT_NE(e.GetMessageText().find("not available"), std::string::npos);
    }
    v1.StoreV1(1, 0, {{{9612, 2}, {{40, {20.5, 31}}}}});
    v1.GetV1RecordMap(1, 0, out);
    ASSERT_EQ(out.size(), 1u);
    EXPECT_DOUBLE_EQ(out.at({9612, 2}).at(40).Power, 20.5);
    v1.GetV1RecordMap(1, 3, out);
    EXPECT_TRUE(out.empty());
    v1.Clear();

    RefCalData& v2 = RefCalData::GetInstanceV2();
    v2.Clear();
    v2.StoreV2(1, 0, 3, {{{9612, 1}, {10.0, 500, 2, 1200}}});
    RefCalV2Map records;
    v2.GetV2RecordMap(1, 0, 3, records);
    EXPECT_EQ(records.at({9612, 1}).RxScale, 1200);
    v2.GetV2RecordMap(1, 0, 4, records);
    EXPECT_TRUE(records.empty());
    v2.Clear();
}

TEST(RecordGenerators, WithoutAnImplementationTheyAreNotAvailable)
{
    CAPathRecordGenerator::Install({});
    EXPECT_THROW(CAPathRecordGenerator::Make(), CApplicationException);
    MultiBandMultiChannelRecordsGenerator::Install({});
    try {
        std::vector<ESCSweepRecord> records;
        ESCSweepInfo info;
        MultiBandMultiChannelRecordsGenerator::Make(records, info);
        FAIL() << "no exception";
    } catch (const CApplicationException& e) {
        EXPECT_EQ(e.GetMessageText(), "MultiBandMultiChannelRecordsGenerator is not available in this build yet");
    }
}

} // namespace compute_lookups_test
