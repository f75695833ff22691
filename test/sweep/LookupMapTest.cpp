#include <gtest/gtest.h>

#include "PathRecordItems.h"
#include "base/CApplicationException.h"
#include "keys/RfPathRecordKeys.h"
#include "keys/rfpath/HierarchicalRFConfigRepository.h"
#include "sweep/ESCLookupMap.h"
#include "sweep/PathSettingsBlock.h"

namespace {

ESCLookupKey Key(uint32_t signalPath, uint16_t device, uint16_t antenna = 0xFFFF)
{
    ESCLookupKey k;
    k.SetSignalPath(signalPath);
    k.field[2] = device;
    k.field[3] = antenna;
    return k;
}

} // namespace

TEST(LookupMap, WildcardsMatchAndCopiesCacheTheirOwnEntry)
{
    ESCLookupMap<int> map;
    map[Key(0xFFFF, 3)] = 1;  // any signal path of device 3
    map[Key(70000, 1, 2)] = 2;
    EXPECT_TRUE(map.Contains(Key(70000, 1, 2)));
    EXPECT_FALSE(map.Contains(Key(70000, 1, 3)));
    // A stored wildcard matches any query value.
    ASSERT_TRUE(map.FindMatching(Key(70000, 1, 2)));
    EXPECT_EQ(*map.Current(), 2);
    ASSERT_TRUE(map.FindMatching(Key(12, 3, 4)));
    EXPECT_EQ(*map.Current(), 1);
    ASSERT_TRUE(map.FindMatching(Key(70000, 1, 2)));
    EXPECT_FALSE(map.FindMatching(Key(70000, 1, 3)));
    EXPECT_EQ(*map.Current(), 2);  // unchanged after a miss

    ESCLookupMap<int> copy;
    copy = map;
    ASSERT_NE(copy.Current(), nullptr);
    EXPECT_NE(copy.Current(), map.Current());
    EXPECT_EQ(*copy.Current(), 2);
    *copy.Current() = 7;
    EXPECT_EQ(*map.Current(), 2);
    ESCLookupMap<int> constructed(map);
    EXPECT_EQ(*constructed.Current(), 2);

    // The ordering: field 1 stands in for field 4 when both are wildcards.
    EXPECT_TRUE(Key(70000, 1, 2) < Key(70000 + 65536, 1, 2));
    ESCLookupKey pll = Key(70000, 1, 2);
    pll.field[4] = 0;
    EXPECT_FALSE(pll == Key(70000, 1, 2));
}

namespace {

ESCLookupKey Key7(uint16_t f1, uint16_t f2, uint16_t f3, uint16_t f4, uint16_t f5, uint16_t f6, uint16_t f7)
{
    ESCLookupKey k;
    k.field = {f1, f2, f3, f4, f5, f6, f7, 0xFFFF};
    return k;
}

constexpr uint16_t W = 0xFFFF;

} // namespace

TEST(LookupKey, StoredKeyCarriesTheWildcards)
{
    struct Case {
        ESCLookupKey stored, query;
        bool matches;
    };
    const Case cases[] = {
        {Key7(5, 0, W, 2, W, W, W), Key7(5, 0, 7, 2, 1, 1, 1), true},
        // Fields 1 and 2 are compared as a pair.
        {Key7(5, 1, W, 2, W, W, W), Key7(5, 0, 7, 2, 1, 1, 1), false},
        {Key7(W, 0, W, W, W, W, W), Key7(9, 3, 7, 2, 1, 1, 1), true},
        // A query wildcard matches only a stored wildcard.
        {Key7(5, 0, 7, 2, 1, 1, 1), Key7(5, 0, W, 2, 1, 1, 1), false},
        {Key7(5, 0, 7, 2, 1, 1, 1), Key7(W, 0, 7, 2, 1, 1, 1), false},
        {Key7(5, 0, W, 2, 1, 1, 1), Key7(5, 0, W, 2, 1, 1, 1), true},
        {Key7(5, 0, 7, 2, 1, 1, W), Key7(5, 0, 7, 2, 1, 1, 9), true},
        {Key7(5, 0, 7, 2, 1, 1, 8), Key7(5, 0, 7, 2, 1, 1, 9), false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.query.Matches(c.stored), c.matches) << c.stored.field[0] << "/" << c.query.field[2];
}

TEST(LookupKey, OrderingComparesTheSecondFieldOnlyWhenBothFifthFieldsAreWildcards)
{
    EXPECT_TRUE(Key7(1, 9, 2, 3, W, 0, 0) < Key7(1, 10, 2, 3, W, 0, 0));
    EXPECT_FALSE(Key7(1, 9, 2, 3, 4, 0, 0) < Key7(1, 10, 2, 3, 4, 0, 0));
    EXPECT_FALSE(Key7(1, 10, 2, 3, 4, 0, 0) < Key7(1, 9, 2, 3, 4, 0, 0));
    EXPECT_TRUE(Key7(1, 9, 2, 3, 4, 0, 0) == Key7(1, 10, 2, 3, 4, 0, 0));
    // Signal path, RFM device and antenna path come first.
    EXPECT_TRUE(Key7(1, 50, 9, 9, 9, 9, 9) < Key7(2, 0, 0, 0, 0, 0, 0));
    EXPECT_TRUE(Key7(1, 0, 1, 9, 9, 9, 9) < Key7(1, 0, 2, 0, 0, 0, 0));
    EXPECT_TRUE(Key7(1, 0, 1, 1, 9, 1, 9) < Key7(1, 0, 1, 1, 9, 2, 0));
}

TEST(LookupMap, FindMatchingScansEveryEntryAndGetMatchingValueFallsBackToTheWildcardEntry)
{
    ESCLookupMap<int> empty;
    EXPECT_FALSE(empty.FindMatching(Key7(1, 0, 1, 1, 1, 1, 1)));
    EXPECT_FALSE(empty.HasCurrent());
    EXPECT_EQ(empty.Current(), nullptr);

    // The matching entry lies before the query's lower bound: a scan from
    // the start finds it.
    ESCLookupMap<int> map;
    map[Key7(3, 0, W, W, W, W, W)] = 1;
    map[Key7(9, 0, 4, 4, 4, 4, 4)] = 2;
    ASSERT_TRUE(map.FindMatching(Key7(3, 0, 4, 4, 4, 4, 4)));
    EXPECT_EQ(*map.Current(), 1);
    EXPECT_EQ(map.LastQuery().field[0], 3);
    ASSERT_TRUE(map.FindMatching(Key7(9, 0, 4, 4, 4, 4, 4)));  // exact entry
    EXPECT_EQ(*map.Current(), 2);
    EXPECT_FALSE(map.FindMatching(Key7(W, 0, W, W, W, W, W)));  // the query's wildcards match nothing
    EXPECT_EQ(*map.Current(), 2);
    EXPECT_EQ(map.LastQuery().field[0], 9);

    // GetMatchingValue: exact, else the first stored key that accepts the
    // query, else the all-wildcard entry (created with a default value).
    EXPECT_EQ(map.GetMatchingValue(Key7(3, 0, 7, 7, 7, 7, 7)), 1);
    EXPECT_EQ(map.Size(), 2u);
    map.GetMatchingValue(Key7(8, 0, 1, 1, 1, 1, 1)) = 5;
    EXPECT_EQ(map.Size(), 3u);
    ASSERT_TRUE(map.Contains(ESCLookupKey::Wildcard()));
    EXPECT_EQ(*map.FindExact(ESCLookupKey::Wildcard()), 5);
    EXPECT_EQ(map.GetMatchingValue(Key7(8, 0, 2, 2, 2, 2, 2)), 5);
    EXPECT_EQ(*map.Current(), 2);  // GetMatchingValue leaves the current entry
}

TEST(PathSettings, EntriesComeFromTheBestMatchOrTheBandAndFromTheRFConfiguration)
{
    using namespace RfPathRecordKeys;
    BandPathInfo* info = GetHierarchicalRFConfigRepository()->GetBandPathInfo(10, 41, 0);
    if (info->GetPaths().empty()) {
        BandPathRecord a;
        PutPathItem(a, kSignalPath, uint32_t(80));
        PutPathItem(a, kRFMDevice, uint16_t(3));
        PutPathItem(a, kAntennaPath, uint16_t(1));
        PutPathItem(a, kTxRxCalibrationAction, uint32_t(1));
        PutPathItem(a, kAntennaConfigType, uint32_t(0));
        BandPathRecord b = a;
        PutPathItem(b, kSignalPath, uint32_t(81));
        info->AddPath(a, 0);
        info->AddPath(b, 0);
        info->AddPath(a, 0);
        info->GetPath(0)->associatedRxIndex = 1;
        info->GetPath(2)->items.erase(kAntennaPath);  // a record without its antenna path
    }

    RZCSweepParamBlock block;
    RZCSweepParamBlock_Init(block);
    block.common.Channel_List = {100, 200};
    block.rxGainResolved.Gain_States = {0, 1};
    RZCPathKey deviceThree;
    deviceThree.signalPath = 0xFFFF;
    deviceThree.rfmDevice = 3;
    block.rxGainByPath[deviceThree].Gain_States = {5};

    // An empty index list only fills the default list.
    RZCSweepParamBlock_AddRFConfigPaths(block, 10, 41, 0, {});
    EXPECT_EQ(block.rxGainResolved.Channel_List, (std::vector<int32_t>{100, 200}));
    EXPECT_EQ(block.rxGainByPath.size(), 1u);

    RZCSweepParamBlock_AddRFConfigPaths(block, 10, 41, 0, {0});
    RZCPathKey k80;
    k80.signalPath = 80;
    k80.rfmDevice = 3;
    k80.antennaPath = 1;
    RZCPathKey k81 = k80;
    k81.signalPath = 81;
    ASSERT_EQ(block.rxGainByPath.count(k80), 1u);
    ASSERT_EQ(block.rxGainByPath.count(k81), 1u);  // the associated path
    EXPECT_EQ(block.rxGainByPath.at(k80).Gain_States, std::vector<int32_t>{5});  // matched device 3

    RZCPathKey other;
    other.signalPath = 7;
    other.rfmDevice = 4;
    EXPECT_EQ(PathSettingsBlock_EnsureEntry(block, other).Gain_States, (std::vector<int32_t>{0, 1}));

    try {
        RZCSweepParamBlock_AddRFConfigPaths(block, 10, 41, 0, {2});
        ADD_FAILURE() << "no exception";
    } catch (const CApplicationException& e) {
        EXPECT_EQ(e.GetName(), "GENERAL_PARAMETER_NOT_FOUND");
        EXPECT_EQ(e.GetMessageText(), "Antenna Path");
    }
}
