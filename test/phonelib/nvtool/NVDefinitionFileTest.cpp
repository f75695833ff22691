// Loading NV definition files: items per subscription, redefinitions,
// attributes, PRL slots and includes.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "phonelib/nvtool/CNVTree.h"
#include "phonelib/nvtool/NVDefinitionRegistry.h"
#include "NvToolTempFolder.h"
#include "phonelib/nvtool/NVTool_Manager.h"

namespace {

namespace fs = std::filesystem;

class NVDefinitionFile : public NvToolTempFolder {
protected:
    std::string Write(const std::string& name, const std::string& body)
    {
        const fs::path path = folder_ / name;
        std::ofstream(path) << R"(<?xml version="1.0"?><NvDefinition xmlns:xi="http://www.w3.org/2001/XInclude">)"
                            << body << "</NvDefinition>";
        return path.string();
    }

    std::pair<int32_t, int32_t> Load(const std::string& path)
    {
        int32_t count = -1;
        int32_t result = -1;
        manager_.LoadNVDefinitionFile(path, count, result);
        return {count, result};
    }

    bool Held(uint8_t subscription, uint16_t id) { return manager_.GetCollection(subscription).HasItem(id); }

    NVTool_Manager manager_;
};

TEST_F(NVDefinitionFile, LowIdsAreCopiedToSubscriptionsOneAndTwo)
{
    const std::string path = Write("a.xml", R"(<NvItem id="550"><Member type="uint16" sizeOf="2"/></NvItem>)"
                                            R"(<NvItem id="19999"/><NvItem id="20000"/><NvTreeFile id="29620"/>)");
    EXPECT_EQ(Load(path), std::make_pair(4, 0));
    for (uint8_t s : {0, 1, 2}) {
        EXPECT_TRUE(Held(s, 550)) << int(s);
        EXPECT_TRUE(Held(s, 19999)) << int(s);
    }
    EXPECT_FALSE(Held(3, 550));
    EXPECT_EQ(manager_.GetCollection(1).GetItem(550)->GetSubscriptionID(), 1);
    EXPECT_EQ(manager_.GetCollection(2).GetItem(550)->GetSize(), 4);
    EXPECT_TRUE(Held(0, 20000));
    EXPECT_FALSE(Held(1, 20000) || Held(2, 20000) || Held(1, 29620));
    EXPECT_NE(dynamic_cast<CNVTree*>(manager_.GetCollection(0).GetItem(29620)), nullptr);
    EXPECT_GE(NVDefinitionRegistry::Instance().DefFile().GetFileCount(), 1U);

    // Loading again redefines every item: result 13, same count.
    EXPECT_EQ(Load(path), std::make_pair(4, 13));
    // Clearing keeps subscription 2, so a reload still redefines there.
    manager_.ClearNVDefinition();
    EXPECT_FALSE(Held(0, 550));
    EXPECT_EQ(Load(path), std::make_pair(4, 13));
}

TEST_F(NVDefinitionFile, LaterDefinitionsWinAndLoadingGoesOn)
{
    const std::string path =
        Write("b.xml", R"(<NvItem id="30000"><Member type="uint8" sizeOf="1"/></NvItem>)"
                       R"(<NvItem id="30000"><Member type="uint8" sizeOf="3"/></NvItem><NvItem id="30001"/>)");
    EXPECT_EQ(Load(path), std::make_pair(3, 13));
    EXPECT_EQ(manager_.GetNVItem(30000)->GetSize(), 3);
    EXPECT_TRUE(manager_.HasNVItem(30001));
}

TEST_F(NVDefinitionFile, AttributesAndNames)
{
    const std::string body =
        R"(<NvItem id="30010" name="TX_GAIN" description="gain" maxIndex="9" compressed="TRUE" variableSize="true")"
        R"( variantType="true" permission="rw"><Member type="uint8" sizeOf="1" name="g"/></NvItem>)"
        R"(<NvEfsItem fullpathname="/nv/item_files/foo_Subscription1" compressed="true"/>)"
        R"(<PRLItem maxNamIndex="2"/><NvTreeFile name="no id"/><Other id="1"/>)";
    const std::string path = Write("c.xml", body);
    EXPECT_EQ(Load(path), std::make_pair(2, 0));
    NVItem* item = manager_.GetNVItem(30010);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->GetMaxIndex(), 5);
    EXPECT_FALSE(item->IsCompressed());
    EXPECT_TRUE(item->IsVariableSize());
    EXPECT_TRUE(item->IsVariantType());
    EXPECT_EQ(item->GetNameText(), "UNKNOWN");  // names only with the switch on
    EXPECT_TRUE(item->MemberNames().empty());
    EXPECT_EQ(manager_.GetPrlRecordCount(), 3U);
    NVItem* efs = manager_.GetCollection(1).GetEfsItem("/nv/item_files/foo_Subscription1");
    ASSERT_NE(efs, nullptr);
    EXPECT_TRUE(efs->IsCompressed());
    EXPECT_EQ(manager_.GetCollection(0).GetEfsItem("/nv/item_files/foo_Subscription1"), nullptr);

    manager_.SetLoadNames(true);
    Load(path);
    EXPECT_EQ(manager_.GetNVItem(30010)->GetNameText(), "TX_GAIN");
    EXPECT_EQ(manager_.GetNVItem(30010)->GetDescriptionText(), "gain");
    EXPECT_EQ(manager_.GetNVItem(30010)->MemberNames().front(), "g");
}

TEST_F(NVDefinitionFile, IncludesResolveBesideTheIncludingFile)
{
    Write("sub/inner.xml", R"(<NvItem id="30002"/><NvItem id="30003"/>)");
    Write("sub/cycle.xml", R"(<xi:include href="cycle.xml#frag"/><NvItem id="30004"/>)");
    const std::string outer =
        Write("sub/outer.xml", R"x(<NvItem id="30001"/><xi:include href="inner.xml#xpointer(/NvDefinition)"/>)x"
                               R"(<xi:include href="missing.xml"/><xi:include href="cycle.xml"/>)");
    EXPECT_EQ(Load(outer), std::make_pair(4, 0));
    EXPECT_TRUE(manager_.HasNVItem(30003));
    EXPECT_TRUE(manager_.HasNVItem(30004));

    EXPECT_EQ(NVTool_Manager::ResolveIncludePath("C:\\defs\\main.xml", "part.xml"), "C:\\defs\\part.xml");
    EXPECT_EQ(NVTool_Manager::ResolveIncludePath("/defs/main.xml", "part.xml"), "/defs/part.xml");
    EXPECT_EQ(NVTool_Manager::ResolveIncludePath("main.xml", "part.xml"), "part.xml");
    EXPECT_EQ(NVTool_Manager::ResolveIncludePath("/defs/main.xml", "D:\\x.xml"), "D:\\x.xml");
    EXPECT_EQ(NVTool_Manager::ResolveIncludePath("/defs/main.xml", "\\\\srv\\x.xml"), "\\\\srv\\x.xml");
    EXPECT_EQ(NVTool_Manager::StripIncludeFragment("a.xml#b#c"), "a.xml#b");
    EXPECT_EQ(NVTool_Manager::StripIncludeFragment("a.xml"), "a.xml");
}

TEST_F(NVDefinitionFile, BadFiles)
{
    EXPECT_EQ(Load((folder_ / "none.xml").string()), std::make_pair(0, 4));
    const fs::path broken = folder_ / "broken.xml";
    std::ofstream(broken) << "<NvDefinition><NvItem";
    EXPECT_EQ(Load(broken.string()), std::make_pair(0, 4));
    const fs::path empty = folder_ / "empty.xml";
    std::ofstream(empty) << "<Other/>";
    EXPECT_EQ(Load(empty.string()), std::make_pair(0, 0));

    // A malformed element stops the load in order; earlier items stay.
    for (const std::string& bad : {std::string(R"(<NvItem/>)"), std::string(R"(<NvItem id="x"/>)"),
                                   std::string(R"(<PRLItem/>)"), std::string(R"(<NvEfsItem fullpathname="rel"/>)"),
                                   std::string(R"(<xi:include/>)")}) {
        manager_.ClearNVDefinition();
        EXPECT_EQ(Load(Write("bad.xml", R"(<NvItem id="30005"/>)" + bad + R"(<NvItem id="30006"/>)")).second, 4)
            << bad;
        EXPECT_TRUE(manager_.HasNVItem(30005));
        EXPECT_FALSE(manager_.HasNVItem(30006));
    }
}

}  // namespace
