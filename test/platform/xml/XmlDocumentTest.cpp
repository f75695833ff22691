#include "platform/xml/XmlDocument.h"
#include "platform/xml/XmlStylesheet.h"

#include "platform/Process.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

using namespace platform::xml;
namespace fs = std::filesystem;

namespace {

// Runs an independent reader (xmllint, xsltproc) with its output captured.
platform::ProcessResult RunChild(const std::vector<std::string>& argv)
{
    platform::ProcessOptions options;
    options.captureOutput = true;
    return platform::RunProcess(argv, 60000, options);
}

class TempDir {
public:
    TempDir()
    {
        std::string tmpl = (fs::temp_directory_path() / "xmltest-XXXXXX").string();
        m_path = mkdtemp(tmpl.data());
    }
    ~TempDir()
    {
        std::error_code ec;
        fs::remove_all(m_path, ec);
    }
    std::string File(const std::string& name) const { return (fs::path(m_path) / name).string(); }

private:
    std::string m_path;
};

std::string ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

void WriteFile(const std::string& path, const std::string& text)
{
    std::ofstream out(path, std::ios::binary);
    out << text;
}

} // namespace

TEST(XmlDocument, BuildsAndReadsATree)
{
    Document doc;
    EXPECT_FALSE(doc.Root());
    Element root = doc.CreateRoot("source");
    Element a = root.AppendChild("Item");
    a.SetAttribute("id", "1");
    a.SetAttribute("name", "x<&\"y");
    a.AppendTextChild("V", "5 < 6 & 7");
    root.AppendChild("Other").AppendChild("Item").SetAttribute("id", "2");
    root.AppendTextChild("Empty", "");

    EXPECT_EQ(doc.Root().Name(), "source");
    EXPECT_EQ(root.Children().size(), 3u);
    EXPECT_EQ(root.Children("Item").size(), 1u);
    EXPECT_EQ(root.FirstChild("Other").FirstChild().Attribute("id"), "2");
    EXPECT_EQ(a.Attribute("name"), "x<&\"y");
    EXPECT_EQ(a.Attribute("absent"), "");
    EXPECT_FALSE(a.HasAttribute("absent"));
    EXPECT_EQ(a.FirstChild("V").Text(), "5 < 6 & 7");
    EXPECT_EQ(root.FirstChild("Empty").ChildNodeCount(), 0u);
    // Descendants in document order, at any depth.
    auto items = root.Descendants("Item");
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0].Attribute("id"), "1");
    EXPECT_EQ(items[1].Attribute("id"), "2");
    EXPECT_EQ(root.FirstDescendant("Item"), a);
    EXPECT_EQ(items[1].Parent().Name(), "Other");
    EXPECT_EQ(a.NextSibling().Name(), "Other");

    // Attributes keep their order; replacing keeps the position.
    a.SetAttribute("id", "9");
    auto attrs = a.Attributes();
    ASSERT_EQ(attrs.size(), 2u);
    EXPECT_EQ(attrs[0], std::make_pair(std::string("id"), std::string("9")));
    a.RemoveAttribute("id");
    EXPECT_EQ(a.AttributeCount(), 1u);

    // The text round-trips through a parse.
    Document again = Document::Parse(doc.ToString());
    EXPECT_EQ(again.Root().FirstChild("Item").Attribute("name"), "x<&\"y");
    EXPECT_EQ(again.Root().FirstChild("Item").FirstChild("V").Text(), "5 < 6 & 7");
}

TEST(XmlDocument, NullHandlesDoNothing)
{
    Element none;
    EXPECT_FALSE(none.AppendChild("a"));
    EXPECT_EQ(none.Attribute("a"), "");
    EXPECT_EQ(none.Text(), "");
    EXPECT_TRUE(none.Children().empty());
    EXPECT_TRUE(none.Select("*").empty());
    none.SetText("x");
    none.Remove();
}

TEST(XmlDocument, SeparateTextNodesStaySeparate)
{
    Document doc;
    Element e = doc.CreateRoot("e");
    e.AppendText("one");
    e.AppendText("two");
    EXPECT_EQ(e.ChildNodeCount(), 2u);
    EXPECT_TRUE(e.RemoveFirstChildNode());
    e.AppendText("three");
    EXPECT_EQ(e.Text(), "twothree");
    e.SetText("");
    EXPECT_EQ(e.ChildNodeCount(), 0u);
    EXPECT_FALSE(e.RemoveFirstChildNode());
}

// Equal texts are stored once per document; changing, removing or copying
// one of them must leave the others alone, and the bytes written stay those
// of separate texts.
TEST(XmlDocument, RepeatedTextsStayIndependentAndSerialiseUnchanged)
{
    Document doc;
    Element root = doc.CreateRoot("r");
    std::vector<Element> items;
    for (int i = 0; i < 4; ++i)
        items.push_back(root.AppendTextChild("v", "PASS"));
    items[0].SetText("FAIL");
    items[1].AppendText("ED");
    EXPECT_TRUE(items[2].RemoveFirstChildNode());
    items[2].AppendText("x & < > \r \" ' caf\xC3\xA9");
    items[3].SetAttribute("a", "PASS & \"q\" <\t\n\r>");
    EXPECT_EQ(items[3].Text(), "PASS");

    Document copy = doc.Clone();
    copy.Root().FirstChild("v").SetText("changed");
    EXPECT_EQ(items[0].Text(), "FAIL");

    const std::string expected = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                                 "<r><v>FAIL</v><v>PASSED</v><v>x &amp; &lt; &gt; &#13; \" ' caf\xC3\xA9</v>"
                                 "<v a=\"PASS &amp; &quot;q&quot; &lt;&#9;&#10;&#13;&gt;\">PASS</v></r>\n";
    EXPECT_EQ(doc.ToString(), expected);
    EXPECT_EQ(Document::Parse(expected).ToString(), expected);

    // Texts added to a parsed document (which has a dictionary of its own).
    Document parsed = Document::Parse("<r><v>PASS</v></r>");
    parsed.Root().AppendTextChild("v", "PASS").SetText("again");
    parsed.Root().FirstChild("v").SetText("first");
    EXPECT_EQ(parsed.ToString({"UTF-8", false, false}), "<r><v>first</v><v>again</v></r>\n");
}

TEST(XmlDocument, RemovedElementsKeepTheirHandlesValid)
{
    Document doc;
    Element root = doc.CreateRoot("r");
    Element child = root.AppendChild("c");
    child.AppendTextChild("t", "x");
    child.Remove();
    EXPECT_TRUE(root.Children().empty());
    EXPECT_EQ(child.FirstChild("t").Text(), "x");
    child.Remove();  // a second removal is harmless
    root.SetText("gone");
    root = doc.CreateRoot("new");
    EXPECT_EQ(doc.Root().Name(), "new");
}

TEST(XmlDocument, RejectsTextsThatAreNotXml)
{
    Document doc;
    Element e = doc.CreateRoot("e");
    EXPECT_THROW(e.SetText(std::string("\xE9t\xE9")), XmlError);  // Windows-1252, not UTF-8
    EXPECT_THROW(e.SetText(std::string("a\x01z")), XmlError);      // control character
    EXPECT_THROW(e.SetAttribute("a", std::string("\xC0\x80")), XmlError);  // overlong form
    EXPECT_THROW(e.AppendChild("1bad"), XmlError);
    EXPECT_THROW(e.SetAttribute("", "v"), XmlError);
    EXPECT_THROW(doc.AddProcessingInstruction("pi", "a ?> b"), XmlError);
    EXPECT_NO_THROW(e.SetText("caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x93\xA1\t\r\n"));
    EXPECT_TRUE(IsValidXmlText("\xEF\xBF\xBD"));
    EXPECT_FALSE(IsValidXmlText("\xEF\xBF\xBF"));  // U+FFFF
    EXPECT_FALSE(IsValidXmlText("\xED\xA0\x80"));  // surrogate
}

TEST(XmlDocument, ParseErrorsNameTheLine)
{
    try {
        Document::Parse("<a>\n<b>\n</a>", "station.xml");
        FAIL() << "no error";
    } catch (const XmlError& e) {
        EXPECT_EQ(e.Line(), 3);
        EXPECT_NE(std::string(e.what()).find("station.xml"), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find("line 3"), std::string::npos) << e.what();
    }
    EXPECT_THROW(Document::Parse(""), XmlError);
    EXPECT_THROW(Document::Parse("<a></b>"), XmlError);
    EXPECT_THROW(Document::Parse("text only"), XmlError);
    try {
        Document::Load("/nonexistent/folder/file.xml");
        FAIL() << "no error";
    } catch (const XmlError& e) {
        EXPECT_NE(std::string(e.what()).find("/nonexistent/folder/file.xml"), std::string::npos);
    }
}

TEST(XmlDocument, NeverLoadsExternalEntitiesOrDtds)
{
    TempDir dir;
    WriteFile(dir.File("secret.txt"), "SECRET-CONTENT");
    std::string text = "<?xml version=\"1.0\"?>\n<!DOCTYPE r [<!ENTITY ext SYSTEM \"file://" + dir.File("secret.txt") +
                       "\"><!ENTITY net SYSTEM \"http://127.0.0.1:9/x\">]>\n<r><a>&ext;</a><b>&net;</b></r>";
    Document doc = Document::Parse(text);
    EXPECT_EQ(doc.Root().Text().find("SECRET"), std::string::npos);
    EXPECT_EQ(doc.ToString().find("SECRET"), std::string::npos);

    // An external DTD is not fetched either (its default attribute is not applied).
    WriteFile(dir.File("ext.dtd"), "<!ATTLIST r injected CDATA \"yes\">");
    Document withDtd = Document::Parse("<!DOCTYPE r SYSTEM \"" + dir.File("ext.dtd") + "\"><r/>");
    EXPECT_FALSE(withDtd.Root().HasAttribute("injected"));
}

TEST(XmlDocument, InternalDtdIdsAndEntitiesWork)
{
    Document doc = Document::Parse(
        "<!DOCTYPE Config [\n"
        "  <!ATTLIST Group name ID #REQUIRED>\n"
        "  <!ENTITY station \"Station 7\">\n"
        "]>\n"
        "<Config><Group name=\"Strings\"><Item>&station;</Item></Group><Group name=\"Longs\"/></Config>");
    Element g = doc.GetElementById("Strings");
    ASSERT_TRUE(g);
    EXPECT_EQ(g.FirstChild("Item").Text(), "Station 7");
    EXPECT_EQ(doc.GetElementById("Longs").Attribute("name"), "Longs");
    EXPECT_FALSE(doc.GetElementById("Doubles"));
    EXPECT_EQ(doc.SelectFirst("id('Longs')").Attribute("name"), "Longs");
}

TEST(XmlDocument, XPathSelection)
{
    Document doc = Document::Parse("<r><g n=\"1\"><i v=\"a\"/><i v=\"b\"/></g><g n=\"2\"><i v=\"c\"/></g></r>");
    auto all = doc.Select("//i");
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(all[2].Attribute("v"), "c");
    Element g2 = doc.SelectFirst("/r/g[@n='2']");
    ASSERT_TRUE(g2);
    EXPECT_EQ(g2.Select("i").size(), 1u);  // relative to the element
    EXPECT_EQ(doc.EvaluateString("count(//i)"), "3");
    EXPECT_EQ(doc.EvaluateString("string(/r/g[1]/i[2]/@v)"), "b");
    EXPECT_TRUE(doc.Select("//missing").empty());
    EXPECT_TRUE(doc.Select("count(//i)").empty());  // not a node set
    EXPECT_THROW(doc.Select("//i[@v="), XmlError);
}

TEST(XmlDocument, DeclaredEncodingIsTheWrittenEncoding)
{
    Document doc;
    doc.CreateRoot("r").SetText("caf\xC3\xA9 \xE2\x82\xAC \xE4\xB8\xAD");  // e-acute, euro, a CJK character
    std::string cp1252 = doc.ToString({"windows-1252", false, true});
    EXPECT_EQ(cp1252.rfind("<?xml version=\"1.0\" encoding=\"windows-1252\"?>", 0), 0u) << cp1252;
    EXPECT_NE(cp1252.find("caf\xE9 \x80"), std::string::npos);
    EXPECT_NE(cp1252.find("&#20013;"), std::string::npos);  // not in the code page: a character reference
    // Reads back to the same text.
    EXPECT_EQ(Document::Parse(cp1252).Root().Text(), "caf\xC3\xA9 \xE2\x82\xAC \xE4\xB8\xAD");

    std::string utf8 = doc.ToString();
    EXPECT_EQ(utf8.rfind("<?xml version=\"1.0\" encoding=\"UTF-8\"?>", 0), 0u) << utf8;
    EXPECT_EQ(doc.ToString({"UTF-8", false, false}).rfind("<r>", 0), 0u);
    EXPECT_THROW(doc.ToString({"no-such-encoding", false, true}), XmlError);

    // A parsed document is written in the requested encoding, not its own.
    Document parsed = Document::Parse(cp1252);
    EXPECT_NE(parsed.ToString().find("caf\xC3\xA9"), std::string::npos);
}

TEST(XmlDocument, SavesAndLoadsFilesCheckedByXmllint)
{
    TempDir dir;
    Document doc;
    Element root = doc.CreateRoot("source");
    doc.AddProcessingInstruction("xml-stylesheet", "href=\"file:///a%20b.xsl\" type=\"text/xsl\"");
    root.AppendTextChild("Name", "x");
    std::string path = dir.File("out.xml");
    doc.Save(path, {"UTF-8", true, true});
    auto lint = RunChild({"xmllint", "--noout", path});
    EXPECT_EQ(lint.exitCode, 0) << lint.output;

    Document back = Document::Load(path);
    auto pis = back.ProcessingInstructions();
    ASSERT_EQ(pis.size(), 1u);
    EXPECT_EQ(pis[0].first, "xml-stylesheet");
    EXPECT_EQ(back.Root().FirstChild("Name").Text(), "x");
    // The instruction precedes the document element.
    EXPECT_LT(ReadFile(path).find("<?xml-stylesheet"), ReadFile(path).find("<source"));

    EXPECT_THROW(doc.Save(dir.File("missing-folder/out.xml")), XmlError);
}

TEST(XmlDocument, CopiesShareAndClonesDoNot)
{
    Document a;
    a.CreateRoot("r");
    Document shared = a;
    Document clone = a.Clone();
    shared.Root().SetAttribute("k", "v");
    EXPECT_EQ(a.Root().Attribute("k"), "v");
    EXPECT_EQ(clone.Root().Attribute("k"), "");
    EXPECT_TRUE(shared == a);
    EXPECT_FALSE(clone == a);
    EXPECT_TRUE(a.Root().OwnerDocument() == a);
}

// ----------------------------------------------------------------- XSLT

namespace {
const char* kCsvSheet = R"(<?xml version="1.0"?>
<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform">
  <xsl:output method="text" encoding="UTF-8"/>
  <xsl:param name="sep" select="','"/>
  <xsl:template match="/">
    <xsl:for-each select="//i"><xsl:value-of select="@v"/><xsl:value-of select="$sep"/><xsl:value-of select="."/><xsl:text>&#10;</xsl:text></xsl:for-each>
  </xsl:template>
</xsl:stylesheet>)";
}

TEST(XmlStylesheet, MatchesXsltproc)
{
    TempDir dir;
    Document doc = Document::Parse("<r><i v=\"a\">caf\xC3\xA9</i><i v=\"b\">2</i></r>");
    WriteFile(dir.File("in.xml"), doc.ToString());
    WriteFile(dir.File("s.xsl"), kCsvSheet);
    const char* html = R"(<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform">
  <xsl:output method="html" encoding="ISO-8859-1" indent="yes"/>
  <xsl:template match="/"><html><body><table><xsl:for-each select="//i"><tr><td><xsl:value-of select="."/></td></tr></xsl:for-each></table></body></html></xsl:template>
</xsl:stylesheet>)";
    WriteFile(dir.File("h.xsl"), html);

    for (const char* sheet : {"s.xsl", "h.xsl"}) {
        Stylesheet s = Stylesheet::Load(dir.File(sheet));
        std::string ours = s.TransformToString(Document::Load(dir.File("in.xml")));
        auto run = RunChild({"xsltproc", "-o", dir.File("out.txt"), dir.File(sheet), dir.File("in.xml")});
        ASSERT_EQ(run.exitCode, 0) << run.output;
        EXPECT_EQ(ours, ReadFile(dir.File("out.txt"))) << sheet;
    }
    Stylesheet s = Stylesheet::Parse(kCsvSheet);
    EXPECT_EQ(s.TransformToString(doc, {{"sep", "';'"}}), "a;caf\xC3\xA9\nb;2\n");
}

TEST(XmlStylesheet, ForbidsFileWritesAndNetwork)
{
    TempDir dir;
    std::string target = dir.File("written.txt");
    std::string sheet = R"(<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform"
        xmlns:exsl="http://exslt.org/common" extension-element-prefixes="exsl">
  <xsl:template match="/"><exsl:document href=")" + target + R"(" method="text">pwned</exsl:document><done/></xsl:template>
</xsl:stylesheet>)";
    Stylesheet s = Stylesheet::Parse(sheet);
    EXPECT_THROW(s.TransformToString(Document::Parse("<r/>")), XmlError);
    EXPECT_FALSE(fs::exists(target));

    std::string net = R"~(<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform">
  <xsl:template match="/"><x><xsl:copy-of select="document('http://127.0.0.1:9/evil.xml')"/></x></xsl:template>
</xsl:stylesheet>)~";
    // The network document is refused; the transformation reports it.
    EXPECT_THROW(Stylesheet::Parse(net).TransformToString(Document::Parse("<r/>")), XmlError);
}

TEST(XmlStylesheet, ReadsLocalIncludesAndReportsBadSheets)
{
    TempDir dir;
    WriteFile(dir.File("inc.xsl"), R"(<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform">
  <xsl:template name="hello">hello</xsl:template></xsl:stylesheet>)");
    WriteFile(dir.File("main.xsl"), R"(<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform">
  <xsl:include href="inc.xsl"/><xsl:output method="text"/>
  <xsl:template match="/"><xsl:call-template name="hello"/></xsl:template></xsl:stylesheet>)");
    EXPECT_EQ(Stylesheet::Load(dir.File("main.xsl")).TransformToString(Document::Parse("<r/>")), "hello");

    EXPECT_THROW(Stylesheet::Load(dir.File("absent.xsl")), XmlError);
    EXPECT_THROW(Stylesheet::Parse("<not-a-stylesheet/>"), XmlError);
    EXPECT_THROW(Stylesheet::Parse("<xsl:stylesheet"), XmlError);
    try {
        Stylesheet::Parse(R"~(<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform">
  <xsl:template match="/"><xsl:value-of select="(("/></xsl:template></xsl:stylesheet>)~",
                          "bad.xsl");
        FAIL() << "no error";
    } catch (const XmlError& e) {
        EXPECT_NE(std::string(e.what()).find("bad.xsl"), std::string::npos) << e.what();
    }
}

TEST(XmlStylesheet, TransformToDocumentAndStripSpaceLeaveTheInputAlone)
{
    Document in = Document::Parse("<r>\n  <i>1</i>\n</r>");
    Stylesheet s = Stylesheet::Parse(R"~(<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform">
  <xsl:strip-space elements="*"/>
  <xsl:template match="@*|node()"><xsl:copy><xsl:apply-templates select="@*|node()"/></xsl:copy></xsl:template>
</xsl:stylesheet>)~");
    Document out = s.TransformToDocument(in);
    EXPECT_EQ(out.Root().ChildNodeCount(), 1u);
    EXPECT_EQ(in.Root().ChildNodeCount(), 3u);
}
