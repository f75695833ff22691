// The phone tables of XPT sweeps filled from earlier measurements: the
// RGI-versus-power table (threshold, forced points and their smoothing,
// descending sweeps, two tables split at the PA change, the capacity) and
// the M-line table of XPT sweep 2 from XPT sweep 1 with its debug copy.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/CApplicationException.h"
#include "ComputeFixtures.h"

namespace compute_xpt_tables_test {

using namespace compute_fixtures;

constexpr size_t kSingleEnable = 4307, kSingleCount = 4308, kSingleRgi = 4309, kSinglePower = 4373;
constexpr size_t kDualEnable = 4501, kDualCount = 4502, kDualPa = 4503, kDualMode = 4504, kDualRgi = 4505,
                 kDualPower = 4569;

ESCSweepRecord Point(uint8_t pa, uint8_t rgi, double dbm, uint16_t kind = 2, uint8_t xptMode = 0)
{
    ESCSweepRecord r = TxRecord({.pa = pa, .rgi = rgi, .dbm = dbm, .kind = kind});
    r.Set<uint8_t>(EscRec::TxOverrideEntry(0) + EscRec::TxOv::kXptMode, xptMode);
    return r;
}

ESCSweepRecord TableRecord(size_t enable)
{
    ESCSweepRecord r = TxRecord({.measured = 0});
    r.Set<uint8_t>(enable, 1);
    return r;
}

std::vector<int> Powers(const ESCSweepRecord& r, size_t base, size_t n)
{
    std::vector<int> v;
    for (size_t i = 0; i < n; ++i)
        v.push_back(r.Get<int16_t>(base + 2 * i));
    return v;
}

std::vector<int> Rgis(const ESCSweepRecord& r, size_t base, size_t n)
{
    std::vector<int> v;
    for (size_t i = 0; i < n; ++i)
        v.push_back(r.U8(base + i));
    return v;
}

TEST(RgiVsPowerTable, ThresholdForcedPointsSmoothingAndDescendingOrder)
{
    struct Case {
        const char* name;
        std::vector<double> dbm;  // ascending RGIs 10, 11, ...
        std::vector<uint8_t> forced;
        bool descending;
        std::vector<int> rgis, powers;
    } cases[] = {
        {"threshold", {10.0, 10.6, 10.9, 11.5}, {}, false, {10, 11, 13}, {100, 106, 115}},
        {"forced point smoothed", {10.0, 10.6, 10.9, 11.5}, {12}, false, {10, 11, 12, 13}, {100, 106, 110, 115}},
        // A forced point at position 1 keeps last + 1.
        {"forced at 1 not smoothed", {10.0, 10.02, 11.0}, {11}, false, {10, 11, 12}, {100, 101, 110}},
        // A forced last point has no right neighbour: not smoothed.
        {"forced last", {10.0, 11.0, 11.02}, {12}, false, {10, 11, 12}, {100, 110, 111}},
        // Falling powers: the first count - 1 RGIs reversed, the last RGI and
        // the powers in place.
        {"descending", {11.5, 10.9, 10.6, 10.0}, {}, true, {11, 10, 13}, {115, 109, 100}},
    };
    for (const Case& c : cases) {
        CESCParams params;
        std::vector<ESCSweepRecord> lin{ConfigRecord(9612)};
        for (size_t i = 0; i < c.dbm.size(); ++i)
            lin.push_back(Point(0, uint8_t(10 + i), c.dbm[i]));
        lin.push_back(Point(0, 40, 30.0, 1));  // not a delta point (kind 1)
        AddSweep(params, 1, 3, lin);
        params.sweepInfos[0].groups.LinSweep.RgiDeltaThresholdDb = 0.5;
        params.sweepInfos[0].groups.LinSweep.DescendingPowers = c.descending;
        const uint16_t current = AddSweep(params, 2, 4, {ConfigRecord(9612), TableRecord(kSingleEnable)});
        params.sweepInfos[current].groups.XptSwp1.RgiDeltaRgiList = c.forced;
        KeepingHandler handler;
        handler.RGI_Deltas_Compute(params, current, 3);
        const ESCSweepRecord& t = params.sweeps[current].records[1];
        const size_t n = c.rgis.size();
        EXPECT_EQ(t.U8(kSingleCount), n) << c.name;
        EXPECT_EQ(Rgis(t, kSingleRgi, n), c.rgis) << c.name;
        EXPECT_EQ(Powers(t, kSinglePower, n), c.powers) << c.name;
        EXPECT_TRUE(handler.DebugHas("RGI Vs Pwr Table Load Sweep Record Index is 1.")) << c.name;
    }
}

TEST(RgiVsPowerTable, DualTablesSplitAtThePaChange)
{
    struct Case {
        const char* name;
        std::vector<uint8_t> pas;
        uint8_t firstCount, secondCount;
        size_t firstPoints, secondPoints;
    } cases[] = {
        {"PA change", {3, 3, 2, 2, 2}, 2, 3, 2, 3},
        // One PA state: the points go into the first table, whose count is
        // written as 0; the running count goes to the second.
        {"one PA state", {3, 3, 3}, 0, 3, 3, 0},
    };
    for (const Case& c : cases) {
        CESCParams params;
        params.paramBlock.xptDualMode = 1;
        std::vector<ESCSweepRecord> lin;
        for (size_t i = 0; i < c.pas.size(); ++i)
            lin.push_back(Point(c.pas[i], uint8_t(20 + i), 5.0 + double(i), 2, c.pas[i] == 3 ? 1 : 2));
        AddSweep(params, 1, 0, lin);
        params.sweepInfos[0].groups.LinSweep.RgiDeltaThresholdDb = 0.5;
        const uint16_t current =
            AddSweep(params, 2, 1, {TableRecord(kDualEnable), TxRecord({}), TableRecord(kDualEnable)});
        KeepingHandler handler;
        handler.RGI_Deltas_Compute(params, current, 0);
        const ESCSweepRecord& a = params.sweeps[current].records[0];
        const ESCSweepRecord& b = params.sweeps[current].records[2];
        EXPECT_EQ(a.U8(kDualCount), c.firstCount) << c.name;
        EXPECT_EQ(b.U8(kDualCount), c.secondCount) << c.name;
        EXPECT_EQ(a.U8(kDualPa), 3) << c.name;
        EXPECT_EQ(a.U8(kDualMode), 1) << c.name;
        std::vector<int> expectedA, expectedB;
        for (size_t i = 0; i < c.firstPoints; ++i)
            expectedA.push_back(int(20 + i));
        for (size_t i = 0; i < c.secondPoints; ++i)
            expectedB.push_back(int(20 + c.firstPoints + i));
        EXPECT_EQ(Rgis(a, kDualRgi, c.firstPoints), expectedA) << c.name;
        EXPECT_EQ(Rgis(b, kDualRgi, c.secondPoints), expectedB) << c.name;
        if (c.secondPoints > 0) {
            EXPECT_EQ(b.U8(kDualPa), 2) << c.name;
            EXPECT_EQ(b.U8(kDualMode), 2) << c.name;
            EXPECT_EQ(Powers(b, kDualPower, 1), std::vector<int>{70}) << c.name;
        }
    }
}

TEST(RgiVsPowerTable, RejectsSweepsTheTablesDoNotFit)
{
    // Capacity: 70 rising points fill the 64 entries; the rest are left out
    // with one error-stream line.
    {
        CESCParams params;
        std::vector<ESCSweepRecord> lin;
        for (int i = 0; i < 70; ++i)
            lin.push_back(Point(0, uint8_t(i), -20.0 + i));
        AddSweep(params, 1, 0, lin);
        const uint16_t current = AddSweep(params, 2, 1, {TableRecord(kSingleEnable)});
        KeepingHandler handler;
        handler.RGI_Deltas_Compute(params, current, 0);
        const ESCSweepRecord& t = params.sweeps[current].records[0];
        EXPECT_EQ(t.U8(kSingleCount), 64);
        EXPECT_EQ(t.U8(kSingleRgi + 63), 63);
        EXPECT_EQ(t.U8(kSinglePower - 1), 63);  // the last RGI slot ends where the powers begin
        ASSERT_EQ(handler.error.size(), 1u);
        EXPECT_NE(handler.error[0].find("holds 64 points"), std::string::npos);
    }
    struct Case {
        const char* name;
        uint8_t dual;
        std::vector<ESCSweepRecord> current;
        std::vector<uint8_t> pas;
        std::string error;
    } cases[] = {
        {"no table record", 0, {TxRecord({})}, {0}, "has 0 of the 1 records the table goes into"},
        {"one dual record", 1, {TableRecord(kDualEnable)}, {0}, "has 1 of the 2 records the tables go into"},
        {"three PA states", 1, {TableRecord(kDualEnable), TableRecord(kDualEnable)}, {3, 2, 1},
         "change PA state more than once"},
    };
    for (const Case& c : cases) {
        CESCParams params;
        params.paramBlock.xptDualMode = c.dual;
        std::vector<ESCSweepRecord> lin;
        for (size_t i = 0; i < c.pas.size(); ++i)
            lin.push_back(Point(c.pas[i], uint8_t(i), double(i)));
        AddSweep(params, 1, 0, lin);
        const uint16_t current = AddSweep(params, 2, 1, c.current);
        KeepingHandler handler;
        try {
            handler.RGI_Deltas_Compute(params, current, 0);
            ADD_FAILURE() << c.name;
        } catch (const CApplicationException& e) {
            EXPECT_NE(e.GetMessageText().find(c.error), std::string::npos) << c.name << ": " << e.GetMessageText();
        }
    }
}

constexpr size_t kMLineEnable = 5214, kMLineCount = 5233, kMLinePa = 5238, kMLineRgi = 5248, kMLineBias = 5258,
                 kMLinePower = 5298, kDebugEnable = 6770;

TEST(MLineTable, SweepTwoTakesSweepOneMeasurementsIntoTablesAndDebugCopy)
{
    struct Case {
        const char* name;
        uint8_t dual;
        size_t firstCount, secondCount;
    } cases[] = {{"single", 0, 4, 4}, {"dual", 1, 2, 1}};
    for (const Case& c : cases) {
        CESCParams params;
        params.paramBlock.xptDualMode = c.dual;
        // Sweep 1: PA 3 EPT (mode 1) twice, PA 2 ET twice of which one in
        // mode 2 (left out of the dual tables), a kind-2 record (never used).
        std::vector<ESCSweepRecord> s1;
        auto add = [&](uint8_t pa, uint8_t rgi, uint32_t bias, double dbm, uint8_t mode, uint16_t kind = 1) {
            ESCSweepRecord r = Point(pa, rgi, dbm, kind, mode);
            r.Set<uint32_t>(EscRole::PaBias(0), bias);
            s1.push_back(r);
        };
        add(3, 50, 700, 20.1, 1);
        add(3, 52, 720, 21.0, 1);
        add(2, 60, 900, 25.5, 1);
        add(2, 61, 910, 26.0, 2);
        add(2, 62, 920, 26.5, 1, 2);
        AddSweep(params, 2, 0, s1);
        std::vector<ESCSweepRecord> s2{TxRecord({}), TableRecord(kMLineEnable), TableRecord(kDebugEnable)};
        if (c.dual)
            s2.push_back(TableRecord(kMLineEnable));
        const uint16_t current = AddSweep(params, 3, 1, s2);
        params.sweepInfos[current].groups.XptSwp2.EptPaState = 3;
        params.sweepInfos[current].groups.XptSwp2.EtPaState = 2;
        KeepingHandler handler;
        handler.XPT_Swp2_From_Swp1_Compute(params, current, 0);
        const auto& out = params.sweeps[current].records;
        const ESCSweepRecord& m = out[1];
        EXPECT_EQ(m.U8(kMLineCount), c.firstCount) << c.name;
        EXPECT_EQ(m.U8(kMLinePa), 3) << c.name;
        EXPECT_EQ(m.U8(kMLineRgi + 1), 52) << c.name;
        EXPECT_EQ(m.U32(kMLineBias + 4), 720u) << c.name;
        EXPECT_EQ(m.Get<int16_t>(kMLinePower + 2), 210) << c.name;
        const ESCSweepRecord& debug = out[2];
        if (c.dual) {
            const ESCSweepRecord& et = out[3];
            EXPECT_EQ(et.U8(kMLineCount), 1) << c.name;
            EXPECT_EQ(et.U8(kMLineRgi), 60) << c.name;
            EXPECT_EQ(et.Get<int16_t>(kMLinePower), 255) << c.name;
            EXPECT_EQ(debug.U8(6776), 2) << c.name;
            EXPECT_EQ(debug.U8(6894), 60) << c.name;
            EXPECT_EQ(debug.U32(6904), 900u) << c.name;
        } else {
            EXPECT_EQ(m.U8(kMLineRgi + 3), 61) << c.name;
            EXPECT_EQ(debug.U8(6894 + 3), 61) << c.name;  // both halves hold the one table
        }
        // A half's PA byte holds the PA state of its table's last point.
        EXPECT_EQ(debug.U8(6775), c.dual ? 3 : 2) << c.name;
        EXPECT_EQ(debug.U8(6824 + 1), 52) << c.name;
        EXPECT_EQ(debug.U32(6834 + 4), 720u) << c.name;
        EXPECT_EQ(debug.U8(6779), c.firstCount) << c.name;
        EXPECT_EQ(debug.U8(6782), c.firstCount) << c.name;
        EXPECT_EQ(debug.U8(6781), c.secondCount) << c.name;
        EXPECT_EQ(debug.U8(6783), c.secondCount) << c.name;
        EXPECT_TRUE(handler.DebugHas("MLine Calc Record Index is 1.")) << c.name;
        EXPECT_TRUE(handler.DebugHas("MLine debug Info return Record Index is 2.")) << c.name;
    }
}

TEST(MLineTable, StopsAtTenPointsWithAnErrorLine)
{
    CESCParams params;
    std::vector<ESCSweepRecord> s1;
    for (int i = 0; i < 12; ++i)
        s1.push_back(Point(3, uint8_t(40 + i), 10.0 + i, 1, 1));
    AddSweep(params, 2, 0, s1);
    const uint16_t current = AddSweep(params, 3, 1, {TableRecord(kMLineEnable)});
    KeepingHandler handler;
    handler.XPT_Swp2_From_Swp1_Compute(params, current, 0);
    const ESCSweepRecord& m = params.sweeps[current].records[0];
    EXPECT_EQ(m.U8(kMLineCount), 10);
    EXPECT_EQ(m.U8(kMLineRgi + 9), 49);
    EXPECT_EQ(m.U8(kMLinePa + 9), 3);
    EXPECT_EQ(m.U8(kMLineRgi), 40);  // the PA bytes end where the RGIs begin
    ASSERT_EQ(handler.error.size(), 1u);
    EXPECT_NE(handler.error[0].find("holds 10 points"), std::string::npos);
}

} // namespace compute_xpt_tables_test
