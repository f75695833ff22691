// The table of registered test classes: names in registration order, one
// record each, the stand-in of classes that are not built yet, and the
// process-wide algorithm objects.
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <stdexcept>
#include <string>

#include "NodesTestSupport.h"
#include "core/nodebase/CCommonAlgorithmManagerProxy.h"
#include "nodes/common/CSleep.h"
#include "nodes/registry/TestClassTable.h"

using nodes_test::RunNode;
using nodes_test::StreamCapture;

TEST(TestClassTable, HoldsEveryClassOnceInRegistrationOrderWithVersionOne) {
    ASSERT_EQ(kTestClassTableSize, 165u);
    EXPECT_STREQ(kTestClassTable[0].name, "DEVud_SetConfigItem");
    EXPECT_STREQ(kTestClassTable[12].name, "DEVud_KIVRA_FinalizeDataLogging");
    EXPECT_STREQ(kTestClassTable[27].name, "DEVud_Sleep");
    EXPECT_STREQ(kTestClassTable[164].name, "DEVud_ENDCCoexCharInput");
    std::set<std::string> names;
    for (size_t i = 0; i < kTestClassTableSize; ++i) {
        names.insert(kTestClassTable[i].name);
        VOVIRE_CTestClassInfo* record = FindTestClassInfo(kTestClassTable[i].name);
        ASSERT_NE(record, nullptr) << kTestClassTable[i].name;
        EXPECT_EQ(record->GetVersion(), "1");
        EXPECT_EQ(record->GetClassName(), kTestClassTable[i].name);
    }
    EXPECT_EQ(names.size(), 165u);
    // The base record and the 165 classes, besides the test-only classes of
    // this test program.
    size_t testOnly = 0;
    for (const auto& entry : GetTestClassRegistry())
        if (entry.first.rfind("DEVud_TestOnly", 0) == 0) ++testOnly;
    EXPECT_EQ(GetTestClassRegistry().size(), 166u + testOnly);
    EXPECT_NE(FindTestClassInfo("VOVIRE_CTest"), nullptr);
    // A second registration changes nothing.
    RegisterTestClasses();
    EXPECT_EQ(GetTestClassRegistry().size(), 166u + testOnly);
}

TEST(TestClassTable, NamesAreCaseSensitive) {
    EXPECT_NE(FindTestClassInfo("DEVud_ESC"), nullptr);
    EXPECT_EQ(FindTestClassInfo("devud_esc"), nullptr);
    EXPECT_EQ(FindTestClassInfo("DEVud_Sleep "), nullptr);
}

TEST(TestClassTable, NodesAnswerWithTheirOwnRecord) {
    for (const char* name : {"DEVud_Sleep", "DEVud_SetConfigItem", "DEVud_KIVRA_InitializeDataLogging",
                             "DEVud_KIVRA_FinalizeDataLogging", "DEVud_InitializeDataLogging",
                             "DEVud_FinalizeDataLogging", "DEVud_ESC", "DEVud_GSM_V4_Cal"}) {
        VOVIRE_CTestClassInfo* record = FindTestClassInfo(name);
        ASSERT_NE(record, nullptr);
        VOVIRE_CTest* node = record->CreateObject();
        ASSERT_NE(node, nullptr);
        EXPECT_EQ(node->GetClassInfo(), record) << name;
        record->DestroyObject(node);
    }
}

TEST(TestClassTable, AClassNotBuiltYetFailsItsTestWithAClearError) {
    StreamCapture capture;
    EXPECT_FALSE(RunNode("DEVud_GSM_V4_Cal"));
    EXPECT_NE(capture.Error().find("test class DEVud_GSM_V4_Cal is not available in this build yet"),
              std::string::npos)
        << capture.Error();
    // The stand-in takes the common parameters like every node.
    EXPECT_FALSE(FindTestClassInfo("DEVud_DisconnectPhone")->GetDescriptors().empty());
}

namespace {
int g_constructions = 0;
struct FailsFirstAlgorithm {
    FailsFirstAlgorithm() {
        if (++g_constructions == 1) throw std::runtime_error("first construction fails");
    }
};
}  // namespace

TEST(SharedAlgorithms, AFailedFirstConstructionIsRetriedAndNodesShareOneObject) {
    EXPECT_THROW(GetSharedAlgorithm<FailsFirstAlgorithm>(), std::runtime_error);
    FailsFirstAlgorithm* made = GetSharedAlgorithm<FailsFirstAlgorithm>();
    EXPECT_NE(made, nullptr);
    EXPECT_EQ(GetSharedAlgorithm<FailsFirstAlgorithm>(), made);
    EXPECT_EQ(g_constructions, 2);

    auto first = std::make_unique<DEVud_Sleep>();
    auto second = std::make_unique<DEVud_Sleep>();
    first.reset();
    EXPECT_EQ(CSleepAlgorithm::GetInstance(), CSleepAlgorithm::GetInstance());
}
