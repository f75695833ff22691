// The self-calibration view of a band's RF paths over fixture tables in the
// process-wide record stores: path keys, queries, tune orders, NDR states,
// IDC paths, the grouping of paths for calibration and the failures.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "support/RfPathTablesFixture.h"
#include "base/CApplicationException.h"
#include "sweep/CRZCRFCRepository.h"
#include "sweep/CSequenceBuilderIDC.h"
#include "sweep/IDCCalPathSource.h"

namespace {

std::string Thrown(const std::function<void()>& f)
{
    try {
        f();
    } catch (const CApplicationException& e) {
        EXPECT_EQ(e.GetName(), "GENERAL_EXCEPTION");
        return e.GetMessageText();
    }
    return "(nothing thrown)";
}

// "[tx entries|rx entries]" per group, each entry its path index and + when
// selected, - when only listed.
std::string Groups(const std::vector<RZCCalPathGroup>& groups)
{
    std::string s;
    for (const RZCCalPathGroup& g : groups) {
        s += "[";
        for (int32_t key : {0, 1}) {
            auto it = g.find(key);
            if (it != g.end())
                for (const RZCCalPathEntry& e : it->second) {
                    EXPECT_EQ(e.receive, key);
                    EXPECT_EQ(e.flag, 0);
                    EXPECT_EQ(e.reserved, 0xFFFF);
                    s += std::to_string(e.pathIndex) + (e.selected ? "+" : "-");
                }
            if (key == 0)
                s += "|";
        }
        s += "]";
    }
    return s;
}

class RfPathView : public ::testing::Test {
protected:
    void SetUp() override
    {
        rfpath_fixture::StoreTwoTxFourRxBand(10, 3, 0);
        // Band 7: transmit 300 tunes Path ID 400, held by two receive
        // records; transmit 301 tunes the single receive path 401. No IDC
        // paths.
        rfpath_fixture::StorePaths(10, 7, 0,
                                   {{300, 1, 1, 0, 0, 0, 0, 1, 1},
                                    {400, 2, 2, 0, 0, 0, 0, 0, 1},
                                    {400, 3, 2, 1, 0, 1, 0, 0, 1},
                                    {301, 4, 1, 1, 0, 1, 0, 1, 1},
                                    {401, 5, 3, 0, 0, 2, 0, 0, 1}});
        rfpath_fixture::StoreTuneOrder(10, 7, 0, {{300, 400, 0}, {301, 401, 0}});
    }
};

TEST_F(RfPathView, KeyNeverStoredFailsEveryQueryWithItsSite)
{
    const CRZCRFCRepository view(10, 77, 1);
    EXPECT_EQ(view.PathRecordCount(), 0u);
    const std::string none = " No RF Path Records found. Make Sure Unified Tx Rx Cal Path Info Node is run.";
    const struct {
        std::function<void()> call;
        std::string where;
    } cases[] = {
        {[&] { view.GetRFMPath(0); }, "GetRFMPath230"},
        {[&] { view.GetAntennaNumber(0); }, "GetAntennaNumber269"},
        {[&] { view.QueryTxRxCalPathsFromRFCRepository({{"Tx Rx Calibration Action", {1}}}); },
         "QueryTxRxCalPathsFromRFCRepository77"},
        {[&] { view.GetTxRxPathTuneOrder(0, 0); }, "GetTxRxPathTuneOrder155"},
        {[&] { view.GetNDRstatesForCalibration(0, {1}); }, "GetNDRstatesForCalibration302"},
        {[&] { view.GetFrequencyRangeforNDRState(0, 0); }, "GetFrequencyRangeforNDRState352"},
        {[&] { view.GetCalBWListforNDRState(0, 0); }, "GetCalBWListforNDRState403"},
        {[&] { view.QueryIDCCalPathsFromRFCRepository({}); }, "QueryIDCCalPathsFromRFCRepository449"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Thrown(c.call), none + "CRZCRFCRepository::" + c.where);
    std::vector<RZCCalPathGroup> groups;
    EXPECT_NE(Thrown([&] { view.QueryPaths(1, 1, 0, 0, {1}, groups, {}, {}, 0); }), "(nothing thrown)");
    EXPECT_TRUE(groups.empty());
}

TEST_F(RfPathView, IndexFailuresNameTheIndexAndTheHighestValidOne)
{
    const CRZCRFCRepository view(10, 3, 0);
    ASSERT_EQ(view.PathRecordCount(), 6u);
    const struct {
        std::function<void()> call;
        std::string text;
    } cases[] = {
        {[&] { view.GetRFMPath(6); }, " Invalid record index %d.6Max index is %d.5CRZCRFCRepository::GetRFMPath250"},
        {[&] { view.GetAntennaNumber(6); },
         " Invalid rfc index %d.6Max index is %d.5CRZCRFCRepository::GetAntennaNumber283"},
        {[&] { view.GetTxRxPathTuneOrder(1, 0xFFFFFFFF); },
         " Invalid record index %d.-1Max index is %d.5CRZCRFCRepository::GetTxRxPathTuneOrder206"},
        {[&] { view.GetNDRstatesForCalibration(9, {1}); },
         " Invalid rfc index %d.9Max index is %d.5CRZCRFCRepository::GetNDRstatesForCalibration338"},
        {[&] { view.GetFrequencyRangeforNDRState(6, 0); },
         " Invalid rfc index %d.6Max index is %d.5CRZCRFCRepository::GetFrequencyRangeforNDRState389"},
        {[&] { view.GetCalBWListforNDRState(6, 0); },
         " Invalid rfc index %d.6Max index is %d.5CRZCRFCRepository::GetCalBWListforNDRState435"},
        {[&] { view.GetFrequencyRangeforNDRState(2, 5); },
         " Number of results returned:%d0 is not correct. Expected size is "
         "1.CRZCRFCRepository::GetFrequencyRangeforNDRState377"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Thrown(c.call), c.text);
    EXPECT_NO_THROW(view.GetRFMPath(5));

    const CRZCRFCRepository noIdc(10, 7, 0);
    EXPECT_EQ(Thrown([&] { noIdc.QueryIDCCalPathsFromRFCRepository({{"IDC Path Type", {1}}}); }),
              " No IDC Path Records found. Make Sure Unified Tx Rx Cal Path Info Node enabled IDC "
              "path.CRZCRFCRepository::QueryIDCCalPathsFromRFCRepository456");
}

TEST_F(RfPathView, RfmPathKeyAndAntennaNumber)
{
    const CRZCRFCRepository view(10, 3, 0);
    const ESCLookupKey k = view.GetRFMPath(0);
    EXPECT_EQ(k.field[0], 0x2345);  // signal path 0x12345: low 16 bits only
    EXPECT_EQ(k.field[1], 0);
    EXPECT_EQ(k.field[2], 1);
    EXPECT_EQ(k.field[3], 0);
    EXPECT_EQ(k.field[4], 0);
    EXPECT_EQ(k.field[5], 0xFFFF);
    EXPECT_EQ(k.field[6], 0xFFFF);
    const ESCLookupKey k1 = view.GetRFMPath(1);
    EXPECT_EQ(k1.SignalPath(), 0x10u);
    EXPECT_EQ(k1.field[2], 2);
    EXPECT_EQ(k1.field[3], 1);
    EXPECT_EQ(k1.field[4], 1);
    EXPECT_EQ(view.GetAntennaNumber(3), 1);
    EXPECT_EQ(view.GetAntennaNumber(5), 3);
}

TEST_F(RfPathView, CalibrationPathQueries)
{
    const CRZCRFCRepository view(10, 3, 0);
    using V = std::vector<int32_t>;
    const struct {
        std::vector<RFCQueryCondition> conditions;
        V expected;
    } cases[] = {
        // No calibration-action condition: nothing is selected.
        {{{"Signal Path", {0x20}}}, {}},
        {{{"Tx Rx Calibration Action", {1, 2}}, {"Transceiver Type", {1}}}, {0, 1}},
        {{{"Tx Rx Calibration Action", {1}}, {"Transceiver Type", {0}}}, {2, 3, 4}},
        // Two conditions on one column intersect.
        {{{"Transceiver Type", {0}}, {"Transceiver Type", {1}}, {"Tx Rx Calibration Action", {1, 2}}}, {}},
        // A column no table has is dropped.
        {{{"Tx Rx Calibration Action", {2}}, {"No Such Column", {1}}}, {1, 5}},
        {{{"Path ID", {201, 100}}, {"Tx Rx Calibration Action", {1, 2}}}, {0, 3}},
        {{{"Tx Rx Calibration Action", {1, 2}}, {"Antenna Number", {1, 3}}}, {1, 3, 5}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(view.QueryTxRxCalPathsFromRFCRepository(c.conditions), c.expected);

    EXPECT_EQ(view.QueryIDCCalPathsFromRFCRepository({{"IDC Path Type", {3}}}), (V{4, 5}));
    EXPECT_EQ(view.QueryIDCCalPathsFromRFCRepository({{"IDC Path Type", {1, 0}}}), (V{0, 2}));
    // IDC conditions are not applied to the path records.
    EXPECT_EQ(view.QueryIDCCalPathsFromRFCRepository({{"IDC Path Type", {3}}, {"Transceiver Type", {1}}}), (V{4, 5}));
    EXPECT_EQ(view.QueryIDCCalPathsFromRFCRepository({{"IDC Path Type", {9}}}), V{});
}

TEST_F(RfPathView, TuneOrdersAndNdrStates)
{
    const CRZCRFCRepository view(10, 3, 0);
    using V = std::vector<int32_t>;
    EXPECT_EQ(view.GetTxRxPathTuneOrder(0, 0), (V{2, 3, 4, 5}));
    EXPECT_EQ(view.GetTxRxPathTuneOrder(0, 1), (V{4, 5}));
    EXPECT_EQ(view.GetTxRxPathTuneOrder(1, 2), (V{0}));
    EXPECT_EQ(view.GetTxRxPathTuneOrder(1, 0), V{});
    // A tuned Path ID held by two path records gives both.
    const CRZCRFCRepository band7(10, 7, 0);
    EXPECT_EQ(band7.GetTxRxPathTuneOrder(0, 0), (V{1, 2}));

    EXPECT_EQ(view.GetNDRstatesForCalibration(2, {1, 2}), (std::vector<uint16_t>{0, 1}));
    EXPECT_EQ(view.GetNDRstatesForCalibration(2, {2}), (std::vector<uint16_t>{1}));
    EXPECT_EQ(view.GetNDRstatesForCalibration(2, {}), std::vector<uint16_t>{});
    const NDRFrequencyRange r = view.GetFrequencyRangeforNDRState(2, 1);
    EXPECT_EQ(r.start, 1710000);
    EXPECT_EQ(r.stop, 1785000);
    EXPECT_EQ(view.GetCalBWListforNDRState(2, 0), (V{5, 10, 20}));
    EXPECT_EQ(view.GetCalBWListforNDRState(3, 0), (V{40}));
    EXPECT_EQ(view.GetCalBWListforNDRState(2, 7), V{});
}

TEST_F(RfPathView, QueryPathsFormsGroupsInTuneOrder)
{
    const CRZCRFCRepository view(10, 3, 0);
    const struct {
        uint8_t includeTx, allRx, evenRx, oddRx;
        std::vector<uint8_t> actions;
        std::vector<int32_t> txAntennas;
        uint8_t full;
        std::string expected;
    } cases[] = {
        {1, 1, 0, 0, {1, 2}, {}, 0, "[0+|2+3+][1+|4+5+]"},
        // The whole tune order; the second group lists the paths the first
        // selected.
        {1, 1, 0, 0, {1, 2}, {}, 1, "[0+|2+3+4+5+][1+|4-5-]"},
        // No receive query: nothing selected, no leftover groups.
        {1, 0, 0, 0, {1, 2}, {}, 0, "[0+|2-3-][1+|4-5-]"},
        // Leftover receive groups only.
        {0, 1, 1, 0, {1, 2}, {}, 0, "[0-|2+3+][1-|4+5+]"},
        {0, 0, 1, 0, {1, 2}, {}, 0, "[0-|2+3-][1-|4+5-]"},
        {0, 0, 0, 1, {1, 2}, {}, 0, "[0-|2-3+][1-|4-5+]"},
        // Even and odd together behave as all.
        {0, 0, 1, 1, {1, 2}, {}, 0, "[0-|2+3+][1-|4+5+]"},
        // Path 101 and 203 have action 2 only.
        {1, 1, 0, 0, {1}, {}, 0, "[0+|2+3+][1-|4+5-]"},
        {1, 1, 0, 0, {1, 2}, {1}, 0, "[1+|4+5+][0-|2+3+]"},
    };
    for (const auto& c : cases) {
        std::vector<RZCCalPathGroup> groups{RZCCalPathGroup{}};
        view.QueryPaths(c.includeTx, c.allRx, c.evenRx, c.oddRx, c.actions, groups, c.txAntennas, {}, c.full);
        EXPECT_EQ(Groups(groups), c.expected) << int(c.includeTx) << int(c.allRx) << int(c.evenRx) << int(c.oddRx)
                                              << " full " << int(c.full);
    }
    // Entries carry the path's key and antenna number.
    std::vector<RZCCalPathGroup> groups;
    view.QueryPaths(1, 1, 0, 0, {1, 2}, groups, {}, {}, 0);
    const RZCCalPathEntry& rx = groups.at(1).at(1).at(1);
    EXPECT_EQ(rx.pathIndex, 5);
    EXPECT_EQ(rx.rfmPath.SignalPath(), 0x23u);
    EXPECT_EQ(rx.antennaNumber, 3);

    // A transmit path tuning a single receive path stands alone.
    const CRZCRFCRepository band7(10, 7, 0);
    band7.QueryPaths(1, 0, 0, 0, {1}, groups, {}, {}, 0);
    EXPECT_EQ(Groups(groups), "[0+|1-2-][3+|]");
}

TEST_F(RfPathView, LeftoverReceiveGroupsSkipPathsPlacedBefore)
{
    // Band 9: transmit 50 tunes the pair 60/61; receive 62 tunes 60, 61, 62
    // and 63; receive 64 tunes 60, 64 and 61.
    rfpath_fixture::StorePaths(10, 9, 0,
                               {{50, 1, 1, 0, 0, 0, 0, 1, 1},
                                {60, 2, 2, 0, 0, 0, 0, 0, 1},
                                {61, 3, 2, 1, 0, 1, 0, 0, 1},
                                {62, 4, 3, 0, 0, 2, 0, 0, 1},
                                {63, 5, 3, 1, 0, 3, 0, 0, 1},
                                {64, 6, 4, 0, 0, 4, 0, 0, 1}});
    rfpath_fixture::StoreTuneOrder(10, 9, 0,
                                   {{50, 60, 0}, {50, 61, 0}, {62, 60, 0}, {62, 61, 0}, {62, 62, 0}, {62, 63, 0},
                                    {64, 60, 0}, {64, 64, 0}, {64, 61, 0}});
    const CRZCRFCRepository view(10, 9, 0);
    std::vector<RZCCalPathGroup> groups;
    // Even positions: 62's first two positions were placed by the transmit
    // group, so its group starts at position 2; 64's group takes 60 again
    // (listed only) and itself at an odd position.
    view.QueryPaths(1, 0, 1, 0, {1}, groups, {}, {}, 0);
    EXPECT_EQ(Groups(groups), "[0+|1+2-][|3+4-][|1-5-]");
    view.QueryPaths(1, 1, 0, 0, {1}, groups, {}, {}, 0);
    EXPECT_EQ(Groups(groups), "[0+|1+2+][|3+4+][|1-5+]");
}

TEST_F(RfPathView, TuneOrderPathsAndAntennaNumbers)
{
    const CRZCRFCRepository view(10, 3, 0);
    RZCCalPathGroup group{{5, {}}};
    view.GetTuneOrderPaths(2, group);
    EXPECT_EQ(Groups({group}), "[0+|2+3+]");

    std::vector<int32_t> tx, rx{1};
    view.GetAntennaNumbers({1, 2}, tx, rx);
    EXPECT_EQ(tx, (std::vector<int32_t>{0, 1}));
    EXPECT_EQ(rx, (std::vector<int32_t>{1, 0, 2, 3}));
    view.GetAntennaNumbers({1, 2}, tx, rx);
    EXPECT_EQ(rx.size(), 4u);
}

TEST_F(RfPathView, AddPathEntriesTakesPathsOutOfThisViewOnly)
{
    CRZCRFCRepository view(10, 3, 0);
    using V = std::vector<int32_t>;
    const std::vector<RFCQueryCondition> rx{{"Transceiver Type", {0}}, {"Tx Rx Calibration Action", {1, 2}}};
    view.AddPathEntries({ESCLookupKey::Wildcard()});
    EXPECT_EQ(view.QueryTxRxCalPathsFromRFCRepository(rx), (V{2, 3, 4, 5}));

    ESCLookupKey device3;
    device3.field[2] = 3;
    view.AddPathEntries({device3, ESCLookupKey::ForPathKey(0x12345, 1, 0, 0, 0xFFFF)});
    EXPECT_EQ(view.QueryTxRxCalPathsFromRFCRepository(rx), (V{4, 5}));
    EXPECT_EQ(view.QueryTxRxCalPathsFromRFCRepository({{"Tx Rx Calibration Action", {1, 2}}, {"Transceiver Type", {1}}}),
              (V{1}));
    // Action 0 now finds them (the path records keep their own action, so
    // the path-record condition must admit it too).
    EXPECT_EQ(view.QueryTxRxCalPathsFromRFCRepository({{"Tx Rx Calibration Action", {0, 1}}}), (V{0, 2, 3, 4}));
    std::vector<RZCCalPathGroup> groups;
    view.QueryPaths(0, 1, 0, 0, {1, 2}, groups, {}, {}, 0);
    EXPECT_EQ(Groups(groups), "[1-|4+5+]");

    // The global tables never change.
    const CRZCRFCRepository fresh(10, 3, 0);
    EXPECT_EQ(fresh.QueryTxRxCalPathsFromRFCRepository(rx), (V{2, 3, 4, 5}));
}

TEST_F(RfPathView, ViewKeepsItsCopyWhenTheStoreChanges)
{
    const CRZCRFCRepository view(10, 7, 0);
    rfpath_fixture::StorePaths(10, 7, 0, {{300, 1, 1, 0, 0, 0, 0, 1, 1}});
    EXPECT_EQ(view.PathRecordCount(), 5u);
    EXPECT_EQ(view.GetAntennaNumber(4), 2);
    EXPECT_EQ(CRZCRFCRepository(10, 7, 0).PathRecordCount(), 1u);
    SetUp();
}

TEST_F(RfPathView, IdcBuilderAsksTheViewOfTheBand)
{
    ASSERT_EQ(SetIDCCalPathSource(nullptr), nullptr);
    IDCParamRecord r;
    r.calType = IDCCalTypeEnables{1, 1, 1, 1, 1};
    r.Enable_CommonCal_Check = 1;
    // Band 3 has IDC paths of types 0 (Tx RSB), 1 (Rx RSB) and 3 (IP2); none
    // of types 2 (JRF) and 5 (CA Rx RSB).
    EXPECT_EQ(CSequenceBuilderIDC::GetIDCCalTypeMask(10, 3, 0, r), 1 | 2 | 8);
    EXPECT_EQ(r.Enable_CommonCal_Check, 1);
    EXPECT_EQ(QueryIDCCalPathsFromRFCRepository(10, 3, 0, 3), 2);
    // A band without path tables: the check is switched off.
    EXPECT_EQ(CSequenceBuilderIDC::GetIDCCalTypeMask(10, 77, 0, r), 31);
    EXPECT_EQ(r.Enable_CommonCal_Check, 0);
}

TEST(RfPathStores, RecordsAnswerTheirColumnsAndTheRegistryNamesTheStores)
{
    Rfmpathrecord p;
    EXPECT_TRUE(p.HasColumn("Antenna Config Type"));
    EXPECT_TRUE(p.HasColumn("UniqueID"));
    EXPECT_FALSE(p.HasColumn("NDR State"));
    EXPECT_EQ(p.GetColumnValue("NDR State"), -1);
    EXPECT_TRUE(p.SetColumnValue("UniqueID", 42));
    EXPECT_EQ(p.GetColumnValue("UniqueID"), 42);
    EXPECT_EQ(p.GetColumnNames().size(), 10u);
    TxRxCalibrationAction a;
    EXPECT_FALSE(a.SetValue("UniqueID", 3));
    EXPECT_TRUE(a.SetValue("Tx Rx Calibration Action", 2));
    EXPECT_EQ(a.GetColumnValue("Tx Rx Calibration Action"), 2);
    EXPECT_EQ(NDRStateInfo().GetColumnNames().size(), 6u);
    EXPECT_EQ(RfmpathIdcRecord().GetColumnNames().size(), 7u);
    EXPECT_EQ(NDRStateCalBW().GetColumnNames().size(), 4u);
    EXPECT_EQ(ConcurrentTune().GetColumnNames().size(), 4u);

    const CRZCRFCRepository view(18, 78, 0);
    std::map<std::string, IDataRepository*>& registry = GetDataRepositoryRegistry();
    for (const char* name :
         {"Rfmpathrecord", "ConcurrentTune", "TxRxCalibrationAction", "NDRStateInfo", "NDRStateCalBW", "RfmpathIdcRecord"}) {
        ASSERT_EQ(registry.count(name), 1u) << name;
        EXPECT_STREQ(registry[name]->GetName(), name);
    }
}

} // namespace
