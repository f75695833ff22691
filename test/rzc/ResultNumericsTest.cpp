// Table look-ups and the Tx bandwidth table of the result handlers.
#include <gtest/gtest.h>

#include <map>

#include "rzc/ResultNumerics.h"

TEST(ResultNumerics, InterpolatedAndSteppedLookups)
{
    const std::map<double, int> table = {{10.0, 100}, {20.0, 111}, {30.0, -10}, {40.0, -37}};
    struct Case {
        double x;
        int interpolated, stepped;
    };
    const Case cases[] = {
        {5.0, 100, 100},   // below the first key
        {10.0, 100, 100},  // the first key
        {15.0, 105, 111},  // 105.5 truncated
        {20.0, 111, 111},  // an inner key
        {39.0, -34, -37},  // -34.3 truncated toward zero
        {38.0, -31, -37},  // -31.6
        {40.0, -37, -37},
        {99.0, -37, -37},
    };
    for (const Case& c : cases) {
        int out = 0;
        InterpolateTableValue(table, c.x, out);
        EXPECT_EQ(out, c.interpolated) << c.x;
        StepTableValue(table, c.x, out);
        EXPECT_EQ(out, c.stepped) << c.x;
    }
    const std::map<double, int> neg = {{0.0, 0}, {10.0, -3}};
    int out = 0;
    InterpolateTableValue(neg, 9.0, out);  // -2.7
    EXPECT_EQ(out, -2);
    const std::map<double, int> empty;
    InterpolateTableValue(empty, 1.0, out);
    EXPECT_EQ(out, 999);
    StepTableValue(empty, -1.0, out);
    EXPECT_EQ(out, 999);
}

TEST(ResultNumerics, TxBandwidthTable)
{
    const std::pair<int, double> cases[] = {{0, 1.4}, {1, 3}, {2, 5}, {3, 10}, {4, 15}, {5, 20}, {6, 10},
                                            {7, 40},  {8, 10}, {9, 60}, {10, 10}, {128, 40}, {-1, 10}};
    for (const auto& [type, mhz] : cases)
        EXPECT_DOUBLE_EQ(TxBandwidthTypeToMHz(type), mhz) << type;
}

TEST(ResultNumerics, DataSetReferencesAppendInOrder)
{
    RefPtr<IDataSet> ds = RefPtr<IDataSet>::MakeNew();
    ds->AddReferencedLogId(1);
    AppendDataSetReferences(ds, DataSetReferenceList{{7, 3, 7}});
    std::vector<int32_t> ids;
    ds->GetReferencedLogIds(ids);
    EXPECT_EQ(ids, (std::vector<int32_t>{1, 7, 3, 7}));
}
