#include "base/CDataSetCollection.h"
#include "logging/MsXmlDocument.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {
MsXmlDocument Parsed(const char* xml)
{
    MsXmlDocument doc;
    doc.Create(platform::xml::Document::Parse(xml));
    return doc;
}

NamedTextList List(const std::string& name, std::vector<std::pair<std::string, std::string>> pairs)
{
    NamedTextList list(name);
    for (const auto& [k, v] : pairs)
        list.SetValue(k, v);
    return list;
}
} // namespace

TEST(MsXmlDocument, VersionSelectorAndProbe)
{
    EXPECT_EQ(MsXmlDocument().GetVersionSelector(), 2);
    EXPECT_EQ(MsXmlDocument(0).GetVersionSelector(), 0);
    EXPECT_TRUE(MsXmlDocument(0).HasDocument());
    EXPECT_TRUE(IsMsxmlVersionInstalled(0));
    EXPECT_TRUE(IsMsxmlVersionInstalled(1));
    EXPECT_FALSE(IsMsxmlVersionInstalled(2));
    EXPECT_FALSE(IsMsxmlVersionInstalled(-1));
    // Both versions read an internal DTD.
    MsXmlDocument old(0);
    old.Create(platform::xml::Document::Parse("<!DOCTYPE r [<!ENTITY e \"v\">]><r>&e;</r>"));
    EXPECT_EQ(old.GetText(old.GetDocumentElement()), "v");
}

TEST(MsXmlDocument, ElementOperations)
{
    MsXmlDocument doc;
    MsXmlElement root = doc.CreateDocumentElement("root");
    MsXmlElement a = doc.MsXml_AppendTextElement(root, "a", "text");
    EXPECT_EQ(doc.MsXml_GetNodeName(a), "a");
    EXPECT_TRUE(doc.MsXml_SetAttribute(a, "empty", ""));
    EXPECT_EQ(doc.MsXml_GetAttribute(a, "empty"), "");
    EXPECT_EQ(doc.MsXml_GetAttribute(a, "absent"), "");
    doc.MsXml_AppendChildElement(root, "b");
    doc.MsXml_AppendTextElement(doc.MsXml_AppendChildElement(root, "deep"), "a", "second");
    EXPECT_EQ(doc.MsXml_GetChildElementText(root, "a"), "text");
    EXPECT_EQ(doc.MsXml_GetChildElementText(root, "none"), "");
    EXPECT_EQ(doc.MsXml_SelectElements(root, "a").size(), 2u);

    // Replacing removes only the first child node.
    MsXmlDocument two = Parsed("<e>one<!--c-->two</e>");
    MsXmlElement e = two.GetDocumentElement();
    two.MsXml_ReplaceElementText(e, "new");
    EXPECT_EQ(e.ToString(), "<e><!--c-->twonew</e>");

    // None in, empty out.
    MsXmlElement none;
    EXPECT_FALSE(doc.MsXml_AppendChildElement(none, "x"));
    EXPECT_FALSE(doc.MsXml_SetAttribute(none, "x", "y"));
    EXPECT_EQ(doc.MsXml_GetNodeName(none), "");
    EXPECT_TRUE(doc.MsXml_SelectElements(none, "a").empty());
    EXPECT_FALSE(doc.MsXml_FindOrAppendElement(none, List("x", {})));
}

TEST(MsXmlDocument, FindElementByAttributes)
{
    MsXmlDocument doc = Parsed(
        "<r><Item a=\"1\" b=\"2\" c=\"3\"/><Item b=\"2\" a=\"1\"/><Item a=\"X\" b=\"2\"/><Other a=\"1\" b=\"2\"/></r>");
    MsXmlElement root = doc.GetDocumentElement();
    MsXmlElement found = doc.MsXml_FindElementByAttributes(root, List("Item", {{"a", "1"}, {"b", "2"}}));
    ASSERT_TRUE(found);
    EXPECT_EQ(found, root.Children()[1]);  // one attribute more rejects the first; order does not matter
    EXPECT_FALSE(doc.MsXml_FindElementByAttributes(root, List("Item", {{"a", "x"}, {"b", "2"}})));  // case counts
    EXPECT_FALSE(doc.MsXml_FindElementByAttributes(root, List("", {{"a", "1"}})));
    EXPECT_FALSE(doc.MsXml_FindElementByAttributes(root, List("Item", {{"a", "1"}, {"d", "2"}})));

    // Find or append: twice the same list gives one element, attributes in list order.
    MsXmlElement added = doc.MsXml_FindOrAppendElement(root, List("New", {{"z", "1"}, {"a", "2"}}));
    EXPECT_EQ(doc.MsXml_FindOrAppendElement(root, List("New", {{"a", "2"}, {"z", "1"}})), added);
    EXPECT_EQ(root.Children("New").size(), 1u);
    EXPECT_EQ(added.ToString(), "<New z=\"1\" a=\"2\"/>");
}

TEST(MsXmlDocument, FreeFunctions)
{
    MsXmlDocument doc = Parsed("<r><x/><Name>a</Name><name>b</name><Name>c</Name></r>");
    MsXmlNode out = doc.GetDocumentElement();
    EXPECT_TRUE(MsXml_FindChildByName(doc.GetDocumentElement(), "Name", out));
    EXPECT_EQ(out.Text(), "a");
    EXPECT_FALSE(MsXml_FindChildByName(doc.GetDocumentElement(), "NAME", out));
    EXPECT_FALSE(out);
    EXPECT_FALSE(MsXml_FindChildByName(MsXmlNode(), "Name", out));

    MsXmlDocument attrs = Parsed("<r fifteen=\"123456789012345\" sixteen=\"1234567890123456\"/>");
    char buffer[16];
    std::memset(buffer, 'z', sizeof buffer);
    EXPECT_FALSE(MsXml_GetAttributeText(attrs.GetDocumentElement(), "sixteen", buffer, sizeof buffer));
    EXPECT_EQ(buffer[0], 'z');
    EXPECT_FALSE(MsXml_GetAttributeText(attrs.GetDocumentElement(), "absent", buffer, sizeof buffer));
    EXPECT_TRUE(MsXml_GetAttributeText(attrs.GetDocumentElement(), "fifteen", buffer, sizeof buffer));
    EXPECT_STREQ(buffer, "123456789012345");
    EXPECT_THROW(MsXml_GetAttributeText(MsXmlNode(), "a", buffer, sizeof buffer), MsXmlException);
    try {
        MsXml_GetAttributeText(MsXmlNode(), "a", buffer, sizeof buffer);
    } catch (const MsXmlException& e) {
        EXPECT_EQ(e.Code(), MsXmlException::kPointer);
    }
}

TEST(MsXmlDocument, IndentedCopy)
{
    MsXmlDocument doc = Parsed("<?xml version=\"1.0\"?><r><a x=\"1\"><b>t</b></a><!--c--></r>");
    auto indented = doc.GetIndentedXml();
    ASSERT_TRUE(indented.has_value());
    std::string text = indented->ToString({"UTF-8", false, false});
    EXPECT_EQ(text, "<r>\n  <a x=\"1\">\n    <b>t</b>\n  </a>\n  <!--c-->\n</r>\n");
    // The original is unchanged.
    EXPECT_EQ(doc.GetDocument().ToString({"UTF-8", false, false}), "<r><a x=\"1\"><b>t</b></a><!--c--></r>\n");
}
