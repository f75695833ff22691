#include "core/VOVIRE_CTest.h"

#include <gtest/gtest.h>

namespace {

struct RecNode : VOVIRE_CTest {
    static int destroyed;
    ~RecNode() override { ++destroyed; }
};
int RecNode::destroyed = 0;

VOVIRE_CTest* MakeRecNode() { return new RecNode(); }
VOVIRE_CTest* MakeNull() { return nullptr; }
void DeclareDescription(VOVIRE_CTestClassInfo& info) { info.SetDescription("first"); }
void DeclareSecond(VOVIRE_CTestClassInfo& info) { info.SetDescription("second"); }

TEST(TestClassRecordTest, RegistryFindsExactNamesOnly) {
    VOVIRE_CTestClassInfo info(&MakeRecNode, &DeclareDescription, "Rec_Exact", "1");
    EXPECT_EQ(FindTestClassInfo("Rec_Exact"), &info);
    EXPECT_EQ(FindTestClassInfo("rec_exact"), nullptr);
    EXPECT_EQ(FindTestClassInfo("Rec_Exact "), nullptr);
    EXPECT_EQ(info.GetDescription(), "first");
}

TEST(TestClassRecordTest, LaterRecordOfSameNameReplacesEarlier) {
    VOVIRE_CTestClassInfo a(&MakeRecNode, &DeclareDescription, "Rec_Dup", "1");
    {
        VOVIRE_CTestClassInfo b(&MakeRecNode, &DeclareSecond, "Rec_Dup", "1");
        EXPECT_EQ(FindTestClassInfo("Rec_Dup"), &b);
    }
    // A record that is gone is not left in the registry.
    EXPECT_EQ(FindTestClassInfo("Rec_Dup"), nullptr);
}

struct LimitNode : VOVIRE_CTest {
    int32_t value = 0, upper = 0, lower = 0;
};

TEST(TestClassRecordTest, LimitsAreKeptOnlyForModesTwoAndThreeInTheLowByte) {
    const struct {
        int32_t mode;
        bool kept;
    } cases[] = {{1, false}, {2, true}, {3, true}, {5, false}, {0x102, true}, {0x203, true}, {0x201, false}};
    VOVIRE_CTestClassInfo info(&MakeRecNode, nullptr, "Rec_Modes", "1");
    for (const auto& c : cases) {
        const std::string name = "P" + std::to_string(c.mode);
        EXPECT_TRUE(info.DeclareIntegerParameterWithLimits(name, 0, 4, &LimitNode::value, 1, c.mode, "",
                                                           &LimitNode::upper, 9, &LimitNode::lower, -9, "", 0, ""));
        const ParameterDescriptor& d = info.GetDescriptors().at(name + "@0");
        EXPECT_EQ(!d.upperMember.IsNull(), c.kept) << c.mode;
        EXPECT_EQ(!d.lowerMember.IsNull(), c.kept) << c.mode;
        EXPECT_EQ(d.upperDefault, c.kept ? "9" : "") << c.mode;
        EXPECT_EQ(d.lowerDefault, c.kept ? "-9" : "") << c.mode;
    }
}

TEST(TestClassRecordTest, BaseRecord) {
    VOVIRE_CTestClassInfo* base = FindTestClassInfo("VOVIRE_CTest");
    ASSERT_NE(base, nullptr);
    EXPECT_EQ(base->GetVersion(), "sizeof(VOVIRE_CTEST)");
    VOVIRE_CTest* node = base->CreateObject();
    ASSERT_NE(node, nullptr);
    EXPECT_TRUE(node->Init());
    EXPECT_TRUE(node->Run());
    EXPECT_TRUE(node->Exit());
    EXPECT_EQ(node->GetClassInfo(), base);
    base->DestroyObject(node);
    EXPECT_EQ(node, nullptr);
}

TEST(TestClassRecordTest, DestroyOnlyOwnNodes) {
    VOVIRE_CTestClassInfo a(&MakeRecNode, nullptr, "Rec_A", "1");
    VOVIRE_CTestClassInfo b(&MakeRecNode, nullptr, "Rec_B", "1");
    RecNode::destroyed = 0;
    VOVIRE_CTest* node = a.CreateObject();
    VOVIRE_CTest* keep = node;
    b.DestroyObject(node);
    EXPECT_EQ(node, keep);
    EXPECT_EQ(RecNode::destroyed, 0);
    a.DestroyObject(node);
    EXPECT_EQ(node, nullptr);
    EXPECT_EQ(RecNode::destroyed, 1);
    EXPECT_EQ(a.LiveObjectCount(), 0u);

    VOVIRE_CTestClassInfo n(&MakeNull, nullptr, "Rec_Null", "1");
    VOVIRE_CTest* none = n.CreateObject();
    EXPECT_EQ(none, nullptr);
    n.DestroyObject(none);
    EXPECT_EQ(n.LiveObjectCount(), 0u);
}

TEST(SuiteEnvironmentTest, SetGetReplace) {
    EXPECT_STREQ(VOVIRE_CTest::GetSuiteEnvironmentVar("EnvNeverSet"), "");
    VOVIRE_CTest::SetSuiteEnvironmentVar("EnvEmpty", "");
    EXPECT_STREQ(VOVIRE_CTest::GetSuiteEnvironmentVar("EnvEmpty"), "");
    VOVIRE_CTest::SetSuiteEnvironmentVar("EnvX", "1");
    VOVIRE_CTest::SetSuiteEnvironmentVar("EnvX", "2");
    EXPECT_STREQ(VOVIRE_CTest::GetSuiteEnvironmentVar("EnvX"), "2");
    EXPECT_STREQ(VOVIRE_CTest::GetSuiteEnvironmentVar("envx"), "");
}

TEST(TreeFacadeTest, FixedAnswers) {
    VOVIRE_TreeFacade f;
    EXPECT_EQ(f.GetCurrentNode(), 0);
    EXPECT_EQ(f.GetRelatedNode(3, 4), 0);
    EXPECT_TRUE(f.SelectNode(9));
    EXPECT_EQ(f.GetNodeRevision(1), "");
    EXPECT_EQ(f.GetTreeRevision(), "");
    EXPECT_EQ(f.GetToolFolder(), "c:\\zkm\\bin");
}

struct ParseCase {
    const char* text;
    int32_t asInt;
    uint32_t asHex;
    double asDouble;
};

TEST(ParameterParseTest, TypeCodeConversions) {
    const ParseCase cases[] = {
        {"10", 10, 16, 10.0},
        {"0x1F", 0, 31, 0.0},
        {"1F", 1, 31, 1.0},
        {" 12abc", 12, 0x12abc, 12.0},
        {"abc", 0, 0xabc, 0.0},
        {"xyz", 0, 0, 0.0},
        {"", 0, 0, 0.0},
        {"-5", -5, 0xFFFFFFFBu, -5.0},
        {"+7", 7, 7, 7.0},
        {"2147483647", 2147483647, 0, 2147483647.0},
        {"2147483648", 0, 0, 2147483648.0},
        {"-2147483648", -2147483647 - 1, 0, -2147483648.0},
        {"99999999999999999999", 0, 0, 1e20},
        {"FFFFFFFF", 0, 0xFFFFFFFFu, 0.0},
        {"100000000", 100000000, 0, 1e8},
        {"2.5e3x", 2, 0x2, 2500.0},
        {"1e", 1, 0x1e, 1.0},
        {".5", 0, 0, 0.5},
        {"1e999", 1, 0x1e999, 0.0},
        {"0x", 0, 0, 0.0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ParseParameterInt(c.text), c.asInt) << c.text;
        EXPECT_EQ(ParseParameterHex(c.text), c.asHex) << c.text;
        EXPECT_DOUBLE_EQ(ParseParameterDouble(c.text), c.asDouble) << c.text;
    }
}

}  // namespace
