#include "repository/HeterogenousMap.h"

#include "base/CApplicationException.h"

#include <gtest/gtest.h>

#include <map>
#include <vector>

namespace {

// Runs f and returns the CApplicationException it throws.
template <class F>
CApplicationException ThrownByMap(F f)
{
    try {
        f();
    } catch (const CApplicationException& e) {
        return e;
    }
    ADD_FAILURE() << "no CApplicationException";
    return CApplicationException("", "");
}

TEST(HeterogenousMap, ReplacingAValueMayChangeItsType)
{
    HeterogenousMap map;
    map.Set("K", 5L);
    map.Set("K", std::string("x"));
    EXPECT_EQ(map.Size(), 1u);
    std::string s;
    map.Get("K", s);
    EXPECT_EQ(s, "x");
}

TEST(HeterogenousMap, HasKeyNormalisesButGetComparesExactly)
{
    HeterogenousMap map;
    map.Set("K", 1L);
    EXPECT_TRUE(map.HasKey(" k "));
    long v = 0;
    const auto e = ThrownByMap([&] { map.Get("k", v); });
    EXPECT_EQ(e.GetName(), "GENERAL_CONFIG_NO_GET");
    EXPECT_EQ(e.GetMessageText(), "k");
    std::string file;
    int32_t line = 0;
    e.GetSourceLocation(file, line);
    EXPECT_EQ(file, "utilities\\DataSet\\HeterogenousMap");
    EXPECT_EQ(line, 55);
    EXPECT_EQ(e.GetContext(), "");
}

TEST(HeterogenousMap, ReadWithAnotherTypeIsRefusedAndLeavesTheTargetAlone)
{
    HeterogenousMap map;
    map.Set("D", 2.5);
    map.Set("S", std::string(200, 'x'));
    map.Set("I", 7);

    long l = 11;
    auto e = ThrownByMap([&] { map.Get("D", l); });
    EXPECT_EQ(e.GetName(), "GENERAL_CONFIG_NO_GET");
    EXPECT_EQ(e.GetMessageText(), "D: stored as double, read as long");
    EXPECT_EQ(l, 11);

    // A large stored object never lands in a small target.
    bool b = false;
    e = ThrownByMap([&] { map.Get("S", b); });
    EXPECT_EQ(e.GetMessageText(), "S: stored as text, read as bool");
    EXPECT_FALSE(b);

    // int and long are different stored types.
    e = ThrownByMap([&] { map.Get("I", l); });
    EXPECT_EQ(e.GetMessageText(), "I: stored as int, read as long");
}

TEST(HeterogenousMap, ContainersAndSharedValueObjects)
{
    HeterogenousMap map;
    map.Set("V", std::vector<int>{1, 2, 3});
    std::vector<int> v;
    map.Get("V", v);
    EXPECT_EQ(v, (std::vector<int>{1, 2, 3}));

    // A holder of the old value object keeps seeing the old value.
    RefPtr<IGenericType> old = map.Find("V");
    map.Set("V", std::vector<int>{9});
    std::vector<int> seen;
    ASSERT_TRUE(old->GetValue(seen));
    EXPECT_EQ(seen, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(old.UseCount(), 1);

    // Two holders of one value object see the same value.
    RefPtr<IGenericType> a = map.Find("V");
    RefPtr<IGenericType> b = a;
    ASSERT_TRUE(a->SetValue(std::vector<int>{4}));
    b->GetValue(seen);
    EXPECT_EQ(seen, (std::vector<int>{4}));
    EXPECT_FALSE(a->SetValue(std::string("no")));

    std::unique_ptr<IGenericType> copy(a->Clone());
    EXPECT_TRUE(copy->Holds<std::vector<int>>());

    EXPECT_TRUE(map.Find("missing").IsNull());
    map.Erase("V");
    EXPECT_FALSE(map.HasKey("V"));
}

} // namespace
