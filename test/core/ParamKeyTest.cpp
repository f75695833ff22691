#include "base/CTestID.h"
#include "base/ParamKey.h"

#include <gtest/gtest.h>

namespace {

void Fmt(const void*, std::string& out) { out = "F"; }

TEST(ParamKeyTest, FromNameDefaults) {
    ParamKey k("Iteration");
    EXPECT_EQ(k.key, "Iteration");
    EXPECT_EQ(k.label, "Iteration");
    EXPECT_EQ(k.units, "");
    EXPECT_EQ(k.lp, 0);
    EXPECT_EQ(k.resultCode, 1);
    EXPECT_EQ(k.formatter, nullptr);
    EXPECT_EQ(k.base, 10);
}

TEST(ParamKeyTest, ConstructorForms) {
    ParamKey lp("A", 1000, &Fmt);
    EXPECT_EQ(lp.lp, 1000);
    EXPECT_EQ(lp.base, 10);
    EXPECT_EQ(lp.formatter, &Fmt);
    ParamKey zero("A", 0);
    EXPECT_EQ(zero.lp, 0);
    ParamKey hex("LogID", KeyBase{16});
    EXPECT_EQ(hex.base, 16);
    EXPECT_EQ(hex.lp, 0);
    ParamKey full("K", "Label", "dBm");
    EXPECT_EQ(full.key, "K");
    EXPECT_EQ(full.label, "Label");
    EXPECT_EQ(full.units, "dBm");
    ParamKey two(std::string("K"), std::string("L"), &Fmt);
    EXPECT_EQ(two.label, "L");
    EXPECT_EQ(two.units, "");
    EXPECT_EQ(two.formatter, &Fmt);
    ParamKey def;
    EXPECT_EQ(def.key, "");
    EXPECT_EQ(def.resultCode, 1);
}

TEST(ParamKeyTest, OrderIsByKeyTextUnsigned) {
    ParamKeyLess less;
    EXPECT_TRUE(less(ParamKey("ab"), ParamKey("abc")));
    EXPECT_TRUE(less(ParamKey("z"), ParamKey("\xe9")));
    EXPECT_FALSE(less(ParamKey("a", "x"), ParamKey("a", "y")));
}

struct FormatCase {
    KeyFormatter f;
    int32_t value;
    const char* expected;
};

TEST(ParamKeyTest, Formatters) {
    const FormatCase cases[] = {
        {&FormatCommandDestination, 0, "System"}, {&FormatCommandDestination, 3, "TCPIP"},
        {&FormatCommandDestination, 5, "AT"},     {&FormatCommandDestination, 6, "keep"},
        {&FormatIoOperation, 2, "Write & Read"},  {&FormatIoOperation, -1, "keep"},
        {&FormatEventCollectionMode, 1, "Enable Events"},
        {&FormatEventCollectionMode, 9, "Unknown"},
    };
    for (const auto& c : cases) {
        std::string out = "keep";
        c.f(&c.value, out);
        EXPECT_EQ(out, c.expected) << c.value;
    }
}

TEST(CTestIDTest, Forms) {
    CTestID named("CrashDumps_Found");
    EXPECT_EQ(named.label, "CrashDumps_Found");
    EXPECT_FALSE(named.HasId());
    EXPECT_EQ(static_cast<uint32_t>(named.testId), 0xFEFEFEFEu);
    EXPECT_EQ(named.extra, 0);
    CTestID none;
    EXPECT_EQ(none.testId, -1);
    CTestID id("T", "Label", 3097);
    EXPECT_TRUE(id.HasId());
    CTestID copy = id;
    EXPECT_EQ(copy.label, "Label");
    EXPECT_EQ(copy.testId, 3097);
}

}  // namespace
