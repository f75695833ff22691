#include "base/CDataSetCollection.h"

#include <gtest/gtest.h>

namespace {

RefPtr<IDataSet> Failing() {
    RefPtr<IDataSet> ds = RefPtr<IDataSet>::MakeNew();
    ParamKey k("R");
    ds->SetResultWithLowerLimit(k, 0, 1, 624);
    return ds;
}

TEST(DataSetCollectionTest, NewCollection) {
    CDataSetCollection c;
    EXPECT_TRUE(c.IsEmpty());
    EXPECT_TRUE(c.IsAtEnd());
    EXPECT_TRUE(c.First().IsNull());
    EXPECT_EQ(c.Size(), 0);
    EXPECT_TRUE(c.EvaluateAllResults());
    EXPECT_EQ(c.GetName(), "");
}

TEST(DataSetCollectionTest, Walking) {
    CDataSetCollection c;
    RefPtr<IDataSet> a = RefPtr<IDataSet>::MakeNew(), b = RefPtr<IDataSet>::MakeNew(),
                     d = RefPtr<IDataSet>::MakeNew();
    c.Add(a);
    c.Add(b);
    c.Add(d);
    EXPECT_TRUE(c.First() == a);
    EXPECT_TRUE(c.Previous().IsNull());
    EXPECT_TRUE(c.First() == a);
    EXPECT_TRUE(c.Next() == b);
    EXPECT_TRUE(c.Next() == d);
    EXPECT_FALSE(c.IsAtEnd());
    EXPECT_TRUE(c.Next().IsNull());
    EXPECT_TRUE(c.IsAtEnd());
    EXPECT_TRUE(c.Next().IsNull());
    EXPECT_TRUE(c.IsAtEnd());
    EXPECT_TRUE(c.Last() == d);
    EXPECT_TRUE(c[1] == b);
}

TEST(DataSetCollectionTest, EvaluatesEveryDataSet) {
    CDataSetCollection c;
    RefPtr<IDataSet> first = Failing(), second = Failing();
    c.Add(first);
    c.Add(second);
    EXPECT_FALSE(c.EvaluateAllResults());
    EXPECT_EQ(second->GetResultCode(ParamKey("R")), 1);
}

TEST(DataSetCollectionTest, CopiesAreDeep) {
    CDataSetCollection c;
    c.SetName("N");
    c.AddTextPair("TEST FAILURE", "Test stopped by user");
    RefPtr<IDataSet> ds = RefPtr<IDataSet>::MakeNew();
    ds->SetResult(ParamKey("R"), 1);
    c.Add(ds);
    c.Add(RefPtr<IDataSet>::MakeNew());
    CDataSetCollection copy(c);
    EXPECT_EQ(copy.Size(), 2);
    EXPECT_EQ(copy.GetName(), "N");
    EXPECT_EQ(copy.GetTextPairs().size(), 1u);
    EXPECT_TRUE(copy[0] != ds);
    copy[0]->SetResult(ParamKey("R2"), 2);
    copy[0]->SetResult(ParamKey("R"), 5);
    EXPECT_FALSE(ds->HasResult(ParamKey("R2")));
    EXPECT_EQ(ds->GetResultText(ParamKey("R")), "1");

    CDataSetCollection assigned;
    assigned = c;
    EXPECT_EQ(assigned.Size(), 2);
    CDataSetCollection& self = assigned;
    assigned = self;
    EXPECT_EQ(assigned.Size(), 2);
    RefPtr<CDataSetCollection> clone(c.Clone());
    EXPECT_EQ(clone->Size(), 2);
}

TEST(DataSetCollectionTest, ComparesByName) {
    CDataSetCollection a, b, u1, u2;
    a.SetName("A");
    b.SetName("B");
    EXPECT_TRUE(a < b);
    EXPECT_FALSE(a == b);
    EXPECT_TRUE(b >= a);
    EXPECT_TRUE(a <= a);
    EXPECT_TRUE(u1 == u2);
}

TEST(NamedTextListTest, SetValueReplacesGetKeyPastEndIsEmpty) {
    NamedTextList l("n");
    l.SetValue("k", "1");
    l.SetValue("k", "2");
    EXPECT_EQ(l.Size(), 1u);
    EXPECT_EQ(l.GetValue("k"), "2");
    EXPECT_EQ(l.GetKey(0), "k");
    EXPECT_EQ(l.GetKey(1), "");
    EXPECT_EQ(l.GetValue("x"), "");
    l.Clear();
    EXPECT_EQ(l.GetName(), "");
    EXPECT_EQ(l.Size(), 0u);
}

RefPtr<CDataSetCollection> Named(const std::string& name) {
    RefPtr<CDataSetCollection> c = RefPtr<CDataSetCollection>::MakeNew();
    c->SetName(name);
    return c;
}

TEST(DataSetCollectionListTest, Cursor) {
    CDataSetCollectionList l;
    EXPECT_TRUE(l.First().IsNull());
    l.Add(Named("a"));
    EXPECT_TRUE(l.IsAtEnd());  // Add after First on an empty list
    RefPtr<CDataSetCollection> b = Named("b");
    l.Add(b);
    EXPECT_EQ(l.First()->GetName(), "a");
    EXPECT_TRUE(l.Next() == b);
    EXPECT_TRUE(l.Next().IsNull());
    EXPECT_TRUE(l.IsAtEnd());
    EXPECT_EQ(l.Next()->GetName(), "a");
    EXPECT_TRUE(l.Last() == b);
}

TEST(DataSetCollectionListTest, FindByNameReturnsTheLastMatch) {
    CDataSetCollectionList l;
    RefPtr<CDataSetCollection> first = Named("x"), second = Named("x");
    l.Add(first);
    l.Add(second);
    EXPECT_TRUE(l.FindByName("x") == second);
    EXPECT_TRUE(l.FindByName("X").IsNull());
}

TEST(DataSetCollectionListTest, EvaluatesEveryCollectionAndCopiesDeeply) {
    CDataSetCollectionList l;
    RefPtr<CDataSetCollection> c1 = Named("1"), c2 = Named("2");
    c1->Add(Failing());
    RefPtr<IDataSet> second = Failing();
    c2->Add(second);
    l.Add(c1);
    l.Add(c2);
    EXPECT_FALSE(l.EvaluateAllResults());
    EXPECT_EQ(second->GetResultCode(ParamKey("R")), 1);
    EXPECT_TRUE(CDataSetCollectionList().EvaluateAllResults());

    CDataSetCollectionList copy(l);
    EXPECT_TRUE(copy.IsAtEnd());
    copy.First()->Add(RefPtr<IDataSet>::MakeNew());
    EXPECT_EQ(c1->Size(), 1);
    l.Clear();
    EXPECT_TRUE(l.IsEmpty());
}

}  // namespace
