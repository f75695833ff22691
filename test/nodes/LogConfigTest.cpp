// The station's LogConfig file.
#include <gtest/gtest.h>

#include <filesystem>

#include "NodesTestSupport.h"
#include "logging/LogConfig.h"

using nodes_test::StreamCapture;

namespace {

const std::string kPath = "C:\\Zentrova\\KIVRA\\LogConfig\\Test_Logging_Configuration.xml";

void WriteConfig(const std::string& logSettings) {
    nodes_test::WriteFile(nodes_test::Mapped(kPath),
                          "<?xml version=\"1.0\"?>\n<Config><LogSettings>" + logSettings + "</LogSettings></Config>\n");
}

struct Loaded {
    bool global = false;
    LogConfigSettings settings;
    std::string log;
};

Loaded Load(const std::string& tree = "Tree", const std::string& dut = "00", const std::string& sn = "SN1") {
    StreamCapture capture;
    Loaded out;
    LoadLogConfig(kPath, tree, dut, sn, &out.global, &out.settings);
    out.log = capture.Log();
    return out;
}

}  // namespace

TEST(LogConfig, WithoutAFileTheLegacyRulesStayAndNothingChanges) {
    std::filesystem::remove(nodes_test::Mapped(kPath));
    Loaded l;
    l.global = true;
    l.settings.LogFolder = "kept";
    StreamCapture capture;
    LoadLogConfig(kPath, "T", "00", "S", &l.global, &l.settings);
    EXPECT_EQ(capture.Log(), "Legacy log rules will be used.\n");
    EXPECT_TRUE(l.global);
    EXPECT_EQ(l.settings.LogFolder, "kept");
}

TEST(LogConfig, UseGlobalSettingsIsCaseInsensitiveAndAnyOtherWordStopsTheLoading) {
    WriteConfig("<UseGlobalSettings>TRUE</UseGlobalSettings><FileNameSettings><FileNameTemplate>X</FileNameTemplate>"
                "</FileNameSettings>");
    Loaded on = Load();
    EXPECT_TRUE(on.global);
    EXPECT_EQ(on.settings.FileNameTemplate, "X");
    WriteConfig("<UseGlobalSettings>1</UseGlobalSettings><FileNameSettings><FileNameTemplate>X</FileNameTemplate>"
                "</FileNameSettings>");
    Loaded off = Load();
    EXPECT_FALSE(off.global);
    EXPECT_EQ(off.settings.FileNameTemplate, "");
    EXPECT_NE(off.log.find("Global Log setting is disabled. Legacy log rules will be used."), std::string::npos);
}

TEST(LogConfig, FlagsReadSixteenCharacterAttributesAndFoldTheTextKindsIn) {
    WriteConfig("<LogFlags>"
                "<F name=\"Debug\" value=\"TRUE\"/><F name=\"debug\" value=\"true\"/>"
                "<!-- skipped --><F name=\"Debug\" value=\"no\"/>"
                "<F name=\"TXT-Log\" value=\"true\"/><F name=\"Log\" value=\"false\"/>"
                "<F name=\"XML\" value=\"true\"/><F name=\"HTML\" value=\"truetruetruetrue\"/>"
                "<F name=\"CXML\" value=\"true\"/><F name=\"CXMLCXMLCXMLCXML\" value=\"true\"/>"
                "</LogFlags>");
    Loaded l = Load();
    EXPECT_FALSE(l.settings.LogFlags[kLogKindDebug]);  // the later child wins
    EXPECT_TRUE(l.settings.LogFlags[kLogKindTxtLog]);
    EXPECT_TRUE(l.settings.LogFlags[kLogKindLog]);  // folded in from TXT-Log
    EXPECT_TRUE(l.settings.LogFlags[kLogKindXml]);
    EXPECT_FALSE(l.settings.LogFlags[kLogKindHtml]);  // a 16-character value reads as empty
    EXPECT_TRUE(l.settings.LogFlags[kLogKindCxml]);
    EXPECT_EQ(LogKindName(12), "CXML");
    EXPECT_EQ(LogKindName(13), "log");
}

TEST(LogConfig, FoldersFollowTheDriveRuleAndTemplatesExpandTheFirstPlaceholderOnly) {
    WriteConfig("<FolderSettings><BaseFolder>relative\\logs</BaseFolder>"
                "<FolderNameTemplate>%TREENAME%-%DATE%-%DATE%</FolderNameTemplate>"
                "<StylesheetFolder>D:\\Sheets\\</StylesheetFolder><LogOnErrorOnly>True</LogOnErrorOnly>"
                "<CreateFolderForEachLogFlag>true</CreateFolderForEachLogFlag></FolderSettings>");
    Loaded l = Load("..\\..\\Evil");
    EXPECT_EQ(l.settings.LogFolder.rfind("C:\\Zentrova\\Log\\______Evil-", 0), 0u) << l.settings.LogFolder;
    EXPECT_NE(l.settings.LogFolder.find("-%DATE%"), std::string::npos);
    EXPECT_TRUE(std::filesystem::is_directory(nodes_test::Mapped(l.settings.LogFolder)));
    EXPECT_EQ(l.settings.StylesheetFolder, "D:\\Sheets");
    EXPECT_TRUE(l.settings.LogOnErrorOnly);
    EXPECT_TRUE(l.settings.CreateFolderForEachLogFlag);
    EXPECT_NE(l.log.find("BaseFolder: C:\\Zentrova\\Log\n"), std::string::npos) << l.log;

    WriteConfig("<FolderSettings><BaseFolder>C:\\Base\\</BaseFolder><FolderNameTemplate/></FolderSettings>"
                "<FileNameSettings><FileNameTemplate></FileNameTemplate></FileNameSettings>");
    Loaded flat = Load("Tree", "07", "..\\SN");
    EXPECT_EQ(flat.settings.LogFolder, "C:\\Base");
    const std::string& name = flat.settings.FileNameTemplate;
    EXPECT_EQ(name.rfind("UserDefine-___SN-", 0), 0u) << name;
    EXPECT_NE(name.find("-%TECHNOLOGIES%-07"), std::string::npos) << name;
}

TEST(LogConfig, CreateFolderPathCreatesEveryLevelAndAcceptsExistingOnes) {
    CreateFolderPath("C:\\Level1\\Level2\\");
    EXPECT_TRUE(std::filesystem::is_directory(nodes_test::Mapped("C:\\Level1\\Level2")));
    EXPECT_NO_THROW(CreateFolderPath("C:\\Level1\\Level2\\"));
    nodes_test::WriteFile(nodes_test::Mapped("C:\\Level1\\File"), "x");
    EXPECT_THROW(CreateFolderPath("C:\\Level1\\File\\Sub"), std::runtime_error);
}
