#include <gtest/gtest.h>

#include "platform/Process.h"
#include "server/TestTreeFile.h"
#include "ServerTestSupport.h"

namespace {

platform::ProcessOptions Capture() {
    platform::ProcessOptions o;
    o.captureOutput = true;
    return o;
}

const char kTree[] = R"(<?xml version="1.0" encoding="UTF-8"?>
<TestTree version="1">
  <Test name="First" class="ClassA">
    <Parameter name="b"><Value> 1 </Value><UpperLimit>10</UpperLimit><LowerLimit></LowerLimit><Mode>m</Mode></Parameter>
    <Parameter name="a"><LowerLimit>2</LowerLimit><Value>x&amp;y</Value></Parameter>
    <Parameter name="a"><Value>second</Value></Parameter>
  </Test>
  <Test name="First" class="ClassB"/>
  <Test name="Caf&#233; &#8364;" class="ClassC">
    <Parameter name="multi"><Value>line1
line2&#13;</Value></Parameter>
    <Parameter name="unicode"><Value>&#x4E2D;</Value></Parameter>
  </Test>
</TestTree>
)";

TEST(ServerTestTree, KeepsOrderDuplicatesAbsentVersusEmptyAndExactBytes) {
    TestTreeFile tree;
    ASSERT_TRUE(tree.LoadTestTreeFromText(kTree)) << tree.LastError();
    ASSERT_EQ(tree.GetTestCount(), 3);

    std::string name, className;
    int32_t count = -1;
    ASSERT_TRUE(tree.GetTest(0, name, className, count));
    EXPECT_EQ(name, "First");
    EXPECT_EQ(className, "ClassA");
    EXPECT_EQ(count, 3);
    ASSERT_TRUE(tree.GetTest(1, name, className, count));
    EXPECT_EQ(name, "First");
    EXPECT_EQ(className, "ClassB");
    EXPECT_EQ(count, 0);

    TestTreeParameter p;
    ASSERT_TRUE(tree.GetTestParameter(0, 0, p));
    EXPECT_EQ(p.name, "b");
    EXPECT_EQ(p.value, " 1 ");
    EXPECT_EQ(p.upperLimit, std::optional<std::string>("10"));
    EXPECT_EQ(p.lowerLimit, std::optional<std::string>(""));  // present and empty
    EXPECT_EQ(p.mode, "m");
    ASSERT_TRUE(tree.GetTestParameter(0, 1, p));
    EXPECT_EQ(p.name, "a");
    EXPECT_EQ(p.value, "x&y");
    EXPECT_FALSE(p.upperLimit.has_value());  // absent
    EXPECT_EQ(p.lowerLimit, std::optional<std::string>("2"));
    EXPECT_EQ(p.mode, "");
    ASSERT_TRUE(tree.GetTestParameter(0, 2, p));
    EXPECT_EQ(p.value, "second");

    // Windows-1252 inside; a character it cannot hold becomes "?".
    ASSERT_TRUE(tree.GetTest(2, name, className, count));
    EXPECT_EQ(name, "Caf\xE9 \x80");
    ASSERT_TRUE(tree.GetTestParameter(2, 0, p));
    EXPECT_EQ(p.value, "line1\nline2\r");
    ASSERT_TRUE(tree.GetTestParameter(2, 1, p));
    EXPECT_EQ(p.value, "?");

    EXPECT_FALSE(tree.GetTest(3, name, className, count));
    EXPECT_FALSE(tree.GetTest(-1, name, className, count));
    EXPECT_FALSE(tree.GetTestParameter(1, 0, p));
}

TEST(ServerTestTree, BadInputIsRefusedWithAReasonAndKeepsThePreviousTree) {
    const std::pair<const char*, const char*> cases[] = {
        {"", "not well-formed"},
        {"<TestTree><Test name='a' class='b'></TestTree>", "not well-formed"},
        {"<Tree/>", "document element"},
        {"<TestTree><Test class='b'/></TestTree>", "\"name\""},
        {"<TestTree><Test name='a'/></TestTree>", "\"class\""},
        {"<TestTree><Step name='a' class='b'/></TestTree>", "<Step>"},
        {"<TestTree><Test name='a' class='b'><Parameter><Value>1</Value></Parameter></Test></TestTree>", "\"name\""},
        {"<TestTree><Test name='a' class='b'><Parameter name='p'><Value>1</Value><Value>2</Value></Parameter></Test>"
         "</TestTree>",
         "more than one"},
        {"<TestTree><Test name='a' class='b'><Parameter name='p'><Value><b/></Value></Parameter></Test></TestTree>",
         "only text"},
        {"<TestTree><Test name='a' class='b'><Parameter name='p'><Limit/></Parameter></Test></TestTree>", "<Limit>"},
    };
    for (const auto& [text, reason] : cases) {
        TestTreeFile tree;
        ASSERT_TRUE(tree.LoadTestTreeFromText("<TestTree><Test name='keep' class='k'/></TestTree>"));
        EXPECT_FALSE(tree.LoadTestTreeFromText(text)) << text;
        EXPECT_NE(tree.LastError().find(reason), std::string::npos) << text << " -> " << tree.LastError();
        EXPECT_EQ(tree.GetTestCount(), 1) << text;
    }
}

TEST(ServerTestTree, ExternalEntitiesAreNotLoaded) {
    server_test::ScratchRoot root;
    const std::string secret = root.Write("secret.txt", "TOPSECRET");
    const std::string text = "<?xml version='1.0'?><!DOCTYPE TestTree [<!ENTITY x SYSTEM 'file://" + secret +
                             "'>]><TestTree><Test name='a' class='b'><Parameter name='p'><Value>&x;</Value>"
                             "</Parameter></Test></TestTree>";
    TestTreeFile tree;
    if (tree.LoadTestTreeFromText(text)) {
        TestTreeParameter p;
        ASSERT_TRUE(tree.GetTestParameter(0, 0, p));
        EXPECT_EQ(p.value.find("TOPSECRET"), std::string::npos);
    }
}

TEST(ServerTestTree, FilesByPathAndMissingFiles) {
    server_test::ScratchRoot root;
    TestTreeFile tree;
    EXPECT_FALSE(tree.LoadTestTree((root.Path() / "none.xtt").string()));
    EXPECT_NE(tree.LastError().find("no such file"), std::string::npos);
    EXPECT_FALSE(tree.LoadTestTree(""));
    EXPECT_FALSE(tree.LoadTestTree(root.Path().string()));  // a folder

    // A Windows-style path goes through the drive mapping.
    root.Write("drive_c/Trees/t.xtt", "<TestTree><Test name='a' class='b'/></TestTree>");
    ASSERT_TRUE(tree.LoadTestTree("C:\\Trees\\t.xtt")) << tree.LastError();
    EXPECT_EQ(tree.GetTestCount(), 1);
}

TEST(ServerTestTree, ExampleTreeMatchesTheSchemaAndLoads) {
    const std::string example = server_test::SourceDir() + "/examples/example.xtt";
    const std::string schema = server_test::SourceDir() + "/docs/schemas/test-tree.rng";
    TestTreeFile tree;
    ASSERT_TRUE(tree.LoadTestTree(example)) << tree.LastError();
    EXPECT_GT(tree.GetTestCount(), 0);

    const platform::ProcessResult r =
        platform::RunProcess({"xmllint", "--noout", "--relaxng", schema, example}, 30000, Capture());
    if (!r.started) GTEST_SKIP() << "xmllint is not installed";
    EXPECT_EQ(r.exitCode, 0) << r.output;

    // The schema refuses what the reader refuses.
    server_test::ScratchRoot root;
    const std::string bad = root.Write("bad.xtt", "<TestTree><Test name='a'/></TestTree>");
    const platform::ProcessResult b =
        platform::RunProcess({"xmllint", "--noout", "--relaxng", schema, bad}, 30000, Capture());
    EXPECT_NE(b.exitCode, 0) << b.output;
}

}  // namespace
