// Tester results spread over a sweep's records, and the small look-ups that
// follow a sweep.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "base/CApplicationException.h"
#include "logging/streams/MessageCallback.h"
#include "sweep/CESCParams.h"
#include "sweep/ESCRecordSetters.h"
#include "sweep/EscResultDistribution.h"

namespace {

using namespace EscField;

struct Seg {
    int32_t channel;
    uint8_t testerMeasures;
    uint8_t expectsTE;
    uint8_t configRadio = 0;
    uint16_t measAction = 0;
    uint8_t countInFirst = 0;
};

sweep Build(const std::vector<Seg>& segs)
{
    sweep s;
    for (const Seg& g : segs) {
        ESCSweepRecord& r = s.AppendResetRecord();
        r.Set<uint8_t>(kExpectsTEMeasurement, g.expectsTE);
        r.Set<uint8_t>(kConfigRadio, g.configRadio);
        r.Set<uint16_t>(kMeasActionType, g.measAction);
        r.Set<uint8_t>(EscResultField::kCountInFirstGroup, g.countInFirst);
        TesterStepRecord t;
        t.channel = g.channel;
        t.execute = g.testerMeasures;
        s.testerSteps.push_back(t);
    }
    return s;
}

std::vector<int> InternalCal(const sweep& s)
{
    std::vector<int> out;
    for (const ESCSweepRecord& r : s.records)
        out.push_back(r.Get<int16_t>(EscResultField::kInternalCalMeasPower));
    return out;
}

std::vector<int> RefCal(const sweep& s)
{
    std::vector<int> out;
    for (const ESCSweepRecord& r : s.records)
        out.push_back(ESC_GetMeasuredTxPowerDb10(r));
    return out;
}

TEST(ResultDistribution, ReferenceCalPowersPerChannelRun)
{
    // A leading unmeasured segment, two measured on one channel, a radio
    // set-up (not counted) and one measured on the next channel.
    sweep s = Build({{900, 0, 0}, {1000, 1, 1}, {1000, 1, 1}, {2000, 0, 0, 1}, {2000, 1, 1}});
    ESC_DistributeTEResults({{10.5, 11.25, 99}, {20.0}}, s, 100);
    EXPECT_EQ(RefCal(s), (std::vector<int>{0, 105, 112, 0, 200}));
}

TEST(ResultDistribution, InternalCalPowersCountUnmeasuredSlots)
{
    // Type 101 is not a frequency-compensation type: every run reads group 0,
    // and unmeasured records after the start take a slot.
    sweep s = Build({{1, 0, 1}, {1000, 1, 1}, {1000, 0, 0}, {1000, 1, 1}, {2000, 1, 1}});
    ESC_DistributeTEResults({{1.26, 2.0, -3.99}, {50.0}}, s, 101);
    EXPECT_EQ(InternalCal(s), (std::vector<int>{0, 12, 0, -39, 12}));

    // Type 103 is both: its own group per run; a record marked for the first
    // group takes a slot there, a measurement-action-4 record does not.
    sweep t = Build({{1000, 1, 1}, {1000, 0, 0, 0, 0, 1}, {1000, 1, 1}, {1000, 0, 0, 0, 4}, {1000, 1, 1},
                     {2000, 1, 1}});
    ESC_DistributeTEResults({{1, 2, 3, 4}, {7}}, t, 103);
    EXPECT_EQ(InternalCal(t), (std::vector<int>{10, 0, 30, 0, 40, 70}));
}

TEST(ResultDistribution, MissingResultsWriteNothingAndSaySo)
{
    std::vector<std::string> errors;
    ErrorStreamHook.Bind(&errors, [](void* c, const std::string& text) {
        static_cast<std::vector<std::string>*>(c)->push_back(text);
    });
    sweep s = Build({{1000, 1, 1}, {1000, 1, 1}, {2000, 1, 1}});
    ESC_DistributeTEResults({{5.0}}, s, 100);
    ErrorStreamHook.Bind(nullptr, nullptr);
    EXPECT_EQ(RefCal(s), (std::vector<int>{50, 0, 0}));
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_NE(errors[0].find("record 1 (result group 0, position 1)"), std::string::npos) << errors[0];
}

TEST(ResultDistribution, GainStateForPower)
{
    ESCFBGainCalParams p;
    p.GainStateSwptList = {10, 0, -10};
    p.GainStateSwptOvrlpThrshldList = {1, 1, 1};
    p.GainStateList = {0, 1, 2};
    const struct {
        double power;
        int scale;
        uint16_t index;
        uint32_t state;
    } cases[] = {{-5, 0, 1, 1}, {-20, 0, 2, 2}, {5, 0, 0, 0}, {20, 0, 99, 99}, {0.5, 1, 1, 1}, {0.5, 0, 0, 0}};
    for (const auto& c : cases) {
        uint16_t index = 99;
        uint32_t state = 99;
        ESC_SelectFBRxGainStateForPower(p, c.power, index, state, c.scale);
        EXPECT_EQ(index, c.index) << c.power;
        EXPECT_EQ(state, c.state) << c.power;
    }
}

TEST(ResultDistribution, InternalCalDependency)
{
    const struct {
        uint16_t type;
        uint8_t second;
        uint16_t value;
        uint8_t isFirst;
    } cases[] = {{101, 0, 7, 1}, {106, 1, 7, 1}, {102, 0, 1, 0}, {103, 0, 1, 0}, {104, 0, 2, 0},
                 {108, 0, 6, 0}, {108, 1, 0, 0}, {109, 1, 0, 0}, {109, 0, 8, 0}, {5, 0, 7, 0}};
    for (const auto& c : cases) {
        std::map<uint16_t, uint16_t> values{{101, 1}, {102, 2}, {106, 6}, {108, 8}};
        uint16_t value = 7;
        uint8_t isFirst = 9;
        ESC_GetIntCalDependency(values, c.type, c.second, value, isFirst);
        EXPECT_EQ(value, c.value) << c.type << int(c.second);
        EXPECT_EQ(isFirst, c.isFirst) << c.type;
        if (c.type == 108 && c.second)
            EXPECT_EQ(values.count(107), 1u);  // the missing key is added with 0
    }
}

TEST(ResultDistribution, InterpolateMap)
{
    const std::map<double, double> table{{0, 1.0}, {10, 3.0}, {20, 2.0}};
    EXPECT_DOUBLE_EQ(ESC_InterpolateMap(table, 5), 2.0);
    EXPECT_DOUBLE_EQ(ESC_InterpolateMap(table, 15), 2.5);
    EXPECT_DOUBLE_EQ(ESC_InterpolateMap(table, 10), 3.0);
    EXPECT_DOUBLE_EQ(ESC_InterpolateMap(table, 25), 2.0);
    EXPECT_DOUBLE_EQ(ESC_InterpolateMap(table, -1), 1.0);
    EXPECT_DOUBLE_EQ(ESC_InterpolateMap({}, 1), 999.9);
}

} // namespace

namespace {

// One record of an overlap case: RGI of device 0, tester flag, segment kind,
// radio-config flag, and the FBRx gain state and peak magnitude of the
// gain measurement result (alternative result: state and magnitude).
struct OverlapRec {
    uint8_t rgi;
    uint8_t te;
    uint8_t state;
    int16_t magnitude;
    uint16_t kind = 0xFFFF;
    uint8_t configRadio = 0;
    uint8_t altState = 0;
    int16_t altMagnitude = 0;
};

std::vector<ESCSweepRecord> OverlapRecords(const std::vector<OverlapRec>& recs)
{
    sweep s;
    for (const OverlapRec& o : recs) {
        ESCSweepRecord& r = s.AppendResetRecord();
        r.Set<uint8_t>(RadioDevice(0), 0);
        r.Set<uint8_t>(TxEntry(0) + Tx::kRgi, o.rgi);
        r.Set<uint8_t>(kExpectsTEMeasurement, o.te);
        r.Set<uint16_t>(kSubMode, o.kind);
        r.Set<uint8_t>(kConfigRadio, o.configRadio);
        r.Set<uint8_t>(EscRec::kFbrxResultState, o.state);
        // The magnitude in the imaginary half, a smaller real part beside it.
        r.Set<uint32_t>(EscRec::kFbrxResultIqWord, (uint32_t(uint16_t(-3)) << 16) | uint16_t(o.magnitude));
        r.Set<uint8_t>(EscRec::kFbrxResultStateAlt, o.altState);
        r.Set<uint32_t>(EscRec::kFbrxResultIqWordAlt, uint32_t(uint16_t(o.altMagnitude)) << 16);
    }
    return std::move(s.records);
}

} // namespace

TEST(ResultDistribution, OverlapRecordsKeepOneTesterMeasurementPerPair)
{
    struct Case {
        const char* name;
        std::vector<OverlapRec> recs;
        uint8_t alt;
        std::vector<int> te;
        std::vector<int> kinds;
    };
    const Case cases[] = {
        {"smaller magnitude keeps it", {{10, 1, 2, 100}, {10, 1, 2, 50}}, 0, {0, 1}, {15, 15}},
        {"equal magnitudes: the earlier keeps it", {{10, 1, 2, 50}, {10, 1, 2, 50}}, 0, {1, 0}, {15, 15}},
        // The first pair's gain-state step counts; in the second pair it
        // moves the measurement to the record with the lower gain state
        // against the magnitudes.
        {"an earlier gain-state step decides later pairs",
         {{10, 1, 2, 100}, {10, 1, 1, 50}, {20, 1, 1, 100}, {20, 1, 2, 50}},
         0,
         {0, 1, 1, 0},
         {15, 15, 15, 15}},
        // A single record between two other RGIs clears the count.
        {"a lone RGI clears the count",
         {{10, 1, 2, 100}, {10, 1, 1, 50}, {15, 1, 0, 0}, {20, 1, 1, 100}, {20, 1, 2, 50}},
         0,
         {0, 1, 1, 0, 1},
         {15, 15, 0xFFFF, 15, 15}},
        {"kind 4 is not an overlap", {{10, 1, 2, 100}, {10, 1, 2, 50, 4}}, 0, {1, 1}, {0xFFFF, 4}},
        {"kind 1 is not an overlap", {{10, 1, 2, 100}, {10, 1, 2, 50, 1}}, 0, {1, 1}, {0xFFFF, 1}},
        {"untested record", {{10, 1, 2, 100}, {10, 0, 2, 50}}, 0, {1, 0}, {0xFFFF, 0xFFFF}},
        {"after a radio configuration", {{10, 1, 2, 100, 0xFFFF, 1}, {10, 1, 2, 50}}, 0, {1, 1}, {0xFFFF, 0xFFFF}},
        {"different RGIs", {{10, 1, 2, 100}, {11, 1, 2, 50}}, 0, {1, 1}, {0xFFFF, 0xFFFF}},
        // The alternative results say the opposite of the first ones.
        {"alternative results", {{10, 1, 2, 100, 0xFFFF, 0, 2, 10}, {10, 1, 2, 50, 0xFFFF, 0, 2, 90}}, 1, {1, 0}, {15, 15}},
    };
    for (const Case& c : cases) {
        CESCParams params;
        params.sweepInfos.resize(2);
        params.sweepInfos[1].FBGainAltResults = c.alt;
        std::vector<ESCSweepRecord> records = OverlapRecords(c.recs);
        ESC_ResolveOverlapRecords(params, records, 1);
        std::vector<int> te, kinds;
        for (const ESCSweepRecord& r : records) {
            te.push_back(r.U8(kExpectsTEMeasurement));
            kinds.push_back(r.U16(kSubMode));
        }
        EXPECT_EQ(te, c.te) << c.name;
        EXPECT_EQ(kinds, c.kinds) << c.name;
    }
}

TEST(ResultDistribution, OverlapRecordsOfAMissingSweepThrow)
{
    CESCParams params;
    std::vector<ESCSweepRecord> records = OverlapRecords({{10, 1, 2, 100}, {10, 1, 2, 50}});
    EXPECT_THROW(ESC_ResolveOverlapRecords(params, records, 0), CApplicationException);
    EXPECT_EQ(records[1].U8(kExpectsTEMeasurement), 1);
}
