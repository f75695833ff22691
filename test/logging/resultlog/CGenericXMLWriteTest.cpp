// XML file handling on the document wrapper: loading a file or starting an
// empty root, child matching by exact attributes, emptying an element, and
// saving through a temporary file into an existing folder.
#include "logging/CGenericXMLWrite.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include "base/CApplicationException.h"
#include "base/CDataSetCollection.h"
#include "platform/PathMap.h"
#include "support/TempInstallRoot.h"

namespace generic_xml_write_test {

std::string Message(const std::function<void()>& f)
{
    try {
        f();
    } catch (const CApplicationException& e) {
        EXPECT_EQ(e.GetName(), "GENERAL_EXCEPTION");
        return e.GetMessageText();
    }
    return "no exception";
}

std::string Read(const std::filesystem::path& p)
{
    std::ifstream in(p);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

class GenericXmlWrite : public ::testing::Test {
protected:
    void SetUp() override { platform::SetDriveFolder('C', root_.Path() / "c"); }
    void TearDown() override { platform::SetDriveFolder('C', {}); }
    std::filesystem::path Folder() const { return root_.Path() / "c" / "Data"; }
    test_support::TempInstallRoot root_{"rfcal_genxml"};
};

TEST_F(GenericXmlWrite, LoadsFileOrStartsTheRoot)
{
    std::filesystem::create_directories(Folder());
    struct Case {
        const char* what;
        const char* content;  // null: no file
        const char* root;
    };
    const Case cases[] = {
        {"missing file", nullptr, "TxLinearizerChar"},
        {"foreign root kept", "<DEVud_Data><x/></DEVud_Data>", "DEVud_Data"},
        {"not well-formed", "<DEVud_Data><x></DEVud_Data>", "TxLinearizerChar"},
        {"empty file", "", "TxLinearizerChar"},
    };
    for (const Case& c : cases) {
        std::filesystem::remove(Folder() / "f.xml");
        if (c.content)
            std::ofstream(Folder() / "f.xml") << c.content;
        CGenericXMLWrite w;
        MsXmlElement root = w.LoadXmlDocument("C:\\data\\F.XML", "TxLinearizerChar");  // case-resolved
        ASSERT_TRUE(root) << c.what;
        EXPECT_EQ(root.Name(), c.root) << c.what;
    }
    CGenericXMLWrite w;
    EXPECT_EQ(Message([&] { w.LoadXmlDocument("", "R"); }),
              "No File name inputted. Cannot proceed with document loading. CGenericXMLWrite::LoadXmlDocument31");
    EXPECT_EQ(Message([&] { w.LoadXmlDocument("C:\\none.xml", "bad name"); }),
              "XML File Initialization failed. CGenericXMLWrite::LoadXmlDocument42");
}

TEST_F(GenericXmlWrite, ChildrenMatchByNameAndExactAttributes)
{
    CGenericXMLWrite w;
    w.Create(platform::xml::Document::Parse(
        "<r><P a=\"1\"/><P a=\"1\" b=\"2\"/><Q><P a=\"2\"/></Q><P a=\"01\"/>text<!--c--></r>"));
    MsXmlElement r = w.GetDocumentElement();
    NamedTextList d("P");
    d.SetValue("a", "1");
    EXPECT_EQ(w.GetOrCreateChild(r, d), r.Children("P")[0]);
    d.SetValue("b", "2");
    EXPECT_EQ(w.GetOrCreateChild(r, d), r.Children("P")[1]);
    NamedTextList deeper("P");
    deeper.SetValue("a", "2");  // only a grandchild has it: a new child
    MsXmlElement added = w.GetOrCreateChild(r, deeper);
    EXPECT_EQ(added.Parent(), r);
    EXPECT_EQ(r.Children("P").size(), 4u);
    EXPECT_EQ(r.Children().back(), added);
    EXPECT_EQ(added.ToString(), "<P a=\"2\"/>");

    w.RemoveChildren(r);
    EXPECT_EQ(r.ChildNodeCount(), 0u);
    EXPECT_EQ(w.GetDocument().Root().ToString(), "<r/>");
}

TEST_F(GenericXmlWrite, SavesIntoExistingFoldersOnly)
{
    std::filesystem::create_directories(Folder());
    CGenericXMLWrite w;
    MsXmlElement root = w.LoadXmlDocument("C:\\Data\\out.xml", "Root");
    NamedTextList d("Item");
    d.SetValue("v", "1");
    w.GetOrCreateChild(root, d);
    w.SaveToXml("C:\\Data\\out.xml");
    const std::string saved = Read(Folder() / "out.xml");
    EXPECT_NE(saved.find("<Root><Item v=\"1\"/></Root>"), std::string::npos) << saved;

    EXPECT_EQ(Message([&] { w.SaveToXml(""); }),
              "No File name inputted. Cannot proceed with document loading. CGenericXMLWrite::SaveToXml60");
    EXPECT_EQ(Message([&] { w.SaveToXml("C:\\Missing\\out.xml"); }), "File location does not exist\n");
    EXPECT_FALSE(std::filesystem::exists(root_.Path() / "c" / "Missing"));

    // A save that cannot replace the target (a folder of that name) fails
    // cleanly: nothing is left beside it and the earlier file stays whole.
    std::filesystem::create_directories(Folder() / "busy.xml" / "inner");
    EXPECT_EQ(Message([&] { w.SaveToXml("C:\\Data\\busy.xml"); }), " Cannot Save xml File CGenericXMLWrite::SaveToXml90");
    size_t entries = 0;
    for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(Folder()))
        ++entries;
    EXPECT_EQ(entries, 2u);
    EXPECT_EQ(Read(Folder() / "out.xml"), saved);
}

} // namespace generic_xml_write_test
