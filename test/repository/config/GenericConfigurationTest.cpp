#include <gtest/gtest.h>

#include <climits>
#include <filesystem>
#include <fstream>

#include "base/CApplicationException.h"
#include "repository/config/DefaultConfigurationDocuments.h"
#include "repository/config/GenericConfiguration.h"
#include "RecordingOwner.h"

using GenericConfigTypes::GenericConfiguration;

namespace {

std::string KindOf(int type) {
    static const char* kinds[] = {"text", "double", "long", "bool"};
    return kinds[type];
}

// Every built-in item reaches the owner with its type, in the fixed group
// order, with the value converted.
void CheckBuiltIn(const char* doc, const DefaultConfigItem* items, size_t count, int group) {
    RecordingOwner owner;
    GenericConfiguration reader(&owner);
    ASSERT_TRUE(reader.AddConfigurationFromXmlString(group, doc));
    EXPECT_TRUE(owner.errors.empty());
    ASSERT_EQ(owner.items.size(), count);
    for (size_t i = 0; i < count; ++i) {
        const StoredItem& s = owner.items[i];
        SCOPED_TRACE(items[i].name);
        EXPECT_EQ(s.group, group);
        EXPECT_EQ(s.key, items[i].name);
        EXPECT_EQ(s.kind, KindOf(items[i].type));
        switch (items[i].type) {
            case 0: EXPECT_EQ(std::get<std::string>(s.value), items[i].value); break;
            case 1: EXPECT_EQ(std::get<double>(s.value), std::stod(items[i].value)); break;
            case 2: EXPECT_EQ(std::get<int32_t>(s.value), std::stoi(items[i].value)); break;
            case 3: EXPECT_EQ(std::get<bool>(s.value), std::string(items[i].value) == "1"); break;
        }
    }
}

TEST(GenericConfiguration, BuiltInDocumentsYieldEveryItem) {
    CheckBuiltIn(DEFAULT_GENERAL_CONFIGURATION, DEFAULT_GENERAL_CONFIGURATION_ITEMS,
                 DEFAULT_GENERAL_CONFIGURATION_ITEMS_COUNT, 3);
    CheckBuiltIn(DEFAULT_STATION_CONFIGURATION, DEFAULT_STATION_CONFIGURATION_ITEMS,
                 DEFAULT_STATION_CONFIGURATION_ITEMS_COUNT, 2);
}

TEST(GenericConfiguration, StationFileWithEveryGroupAndNumberForm) {
    RecordingOwner owner;
    GenericConfiguration reader(&owner);
    ASSERT_TRUE(reader.AddConfigurationFromXmlFile(7, FixturePath("StationConfig.xml")));
    EXPECT_TRUE(owner.errors.empty()) << owner.errors.front();
    // Strings, doubles, longs, bools, whatever the document order; only
    // direct ConfigItem children of the four known groups.
    const std::vector<std::string> expectedKeys = {
        "TesterName", "ConfigDatabasePath3", "Empty Value",
        "DeltaLoss_LB", "Exponent",
        "Verbose", "HexLower", "HexUpper", "HexWithBlank", "Negative", "AllOnesHex", "AllOnesDecimal",
        "TopBit", "Trailing",
        "enableServerDebugLogsOutput", "disableTPLOut", "Spaced Flag"};
    EXPECT_EQ(owner.Keys(), expectedKeys);
    for (const auto& i : owner.items) EXPECT_EQ(i.group, 7);

    struct LongCase { const char* key; int32_t value; };
    const LongCase longs[] = {{"Verbose", 2},     {"HexLower", 16},  {"HexUpper", 31},
                              {"HexWithBlank", 0}, {"Negative", -5}, {"AllOnesHex", -1},
                              {"AllOnesDecimal", -1}, {"TopBit", INT_MIN}, {"Trailing", 12}};
    for (const auto& c : longs) {
        const StoredItem* s = owner.Find(c.key);
        ASSERT_NE(s, nullptr) << c.key;
        EXPECT_EQ(s->kind, "long") << c.key;
        EXPECT_EQ(std::get<int32_t>(s->value), c.value) << c.key;
    }
    EXPECT_EQ(std::get<double>(owner.Find("DeltaLoss_LB")->value), 1.25);
    EXPECT_EQ(std::get<double>(owner.Find("Exponent")->value), -2000.0);
    EXPECT_EQ(std::get<bool>(owner.Find("enableServerDebugLogsOutput")->value), true);
    EXPECT_EQ(std::get<bool>(owner.Find("disableTPLOut")->value), false);
    EXPECT_EQ(std::get<bool>(owner.Find("Spaced Flag")->value), true);
    EXPECT_EQ(std::get<std::string>(owner.Find("ConfigDatabasePath3")->value), "C:\\Cal\\Databases");
    EXPECT_EQ(std::get<std::string>(owner.Find("Empty Value")->value), "");
}

TEST(GenericConfiguration, NonNumericTypedItemsAreRejectedWithTheirNameAndGroup) {
    RecordingOwner owner;
    GenericConfiguration reader(&owner);
    ASSERT_TRUE(reader.AddConfigurationFromXmlFile(7, FixturePath("StationConfigBadNumbers.xml")));
    EXPECT_EQ(owner.Keys(), (std::vector<std::string>{"Kept", "GoodLong"}));
    const char* prefix = "GenericConfigTypes::GenericConfiguration::AddConfigurationItem - ERROR: Invalid value [";
    const std::vector<std::string> expected = {
        std::string(prefix) + "abc] of item [BadDouble] in group [DoubleItems]; the item is not stored.",
        std::string(prefix) + "ten] of item [BadLong] in group [LongItems]; the item is not stored.",
        std::string(prefix) + "4294967296] of item [TooBig] in group [LongItems]; the item is not stored.",
        std::string(prefix) + "true] of item [BadBool] in group [BoolItems]; the item is not stored.",
        std::string(prefix) + "2] of item [TwoBool] in group [BoolItems]; the item is not stored.",
    };
    EXPECT_EQ(owner.errors, expected);
}

TEST(GenericConfiguration, ValueConversionTable) {
    struct LongCase { const char* text; bool ok; int32_t value; };
    const LongCase longs[] = {
        {"0x10", true, 16}, {"0X10", true, 16}, {" 0x10", true, 0}, {"-5", true, -5},
        {"0xffffffff", true, -1}, {"4294967295", true, -1}, {"2147483647", true, INT_MAX},
        {"-2147483648", true, INT_MIN}, {"0x80000000", true, INT_MIN}, {"7 V", true, 7},
        {"", false, 0}, {"abc", false, 0}, {"4294967296", false, 0}, {"0x100000000", false, 0},
        {"-2147483649", false, 0}, {"99999999999999999999999", false, 0}};
    for (const auto& c : longs) {
        int32_t v = 12345;
        EXPECT_EQ(GenericConfigTypes::ReadConfigLong(c.text, v), c.ok) << c.text;
        EXPECT_EQ(v, c.ok ? c.value : 12345) << c.text;
    }
    struct BoolCase { const char* text; bool ok; bool value; };
    const BoolCase bools[] = {{"0", true, false}, {"1", true, true}, {" 1", true, true}, {"01", true, true},
                              {"2", false, false}, {"-1", false, false}, {"true", false, false},
                              {"", false, false}};
    for (const auto& c : bools) {
        bool v = false;
        EXPECT_EQ(GenericConfigTypes::ReadConfigBool(c.text, v), c.ok) << c.text;
        if (c.ok) {
            EXPECT_EQ(v, c.value) << c.text;
        }
    }
    struct DoubleCase { const char* text; bool ok; double value; };
    const DoubleCase doubles[] = {{"0.0", true, 0.0}, {"1.5", true, 1.5}, {" -2e3", true, -2000.0},
                                  {".5", true, 0.5}, {"3.25dB", true, 3.25}, {"1e", true, 1.0},
                                  {"abc", false, 0}, {"", false, 0}, {".", false, 0}};
    for (const auto& c : doubles) {
        double v = 99.0;
        EXPECT_EQ(GenericConfigTypes::ReadConfigDouble(c.text, v), c.ok) << c.text;
        EXPECT_EQ(v, c.ok ? c.value : 99.0) << c.text;
    }
}

TEST(GenericConfiguration, GroupsAreFoundOnlyThroughTheDeclaredId) {
    RecordingOwner owner;
    GenericConfiguration reader(&owner);
    EXPECT_TRUE(reader.AddConfigurationFromXmlFile(7, FixturePath("StationConfigNoDtd.xml")));
    EXPECT_TRUE(owner.items.empty());
    EXPECT_TRUE(owner.errors.empty());

    const std::string twoGroups =
        "<?xml version=\"1.0\"?><!DOCTYPE GeneralConfiguration [ <!ELEMENT ItemGroup (ConfigItem*)> "
        "<!ATTLIST ItemGroup id ID #REQUIRED> ]><X><ItemGroup id=\"BoolItems\"><ConfigItem name=\"b\" "
        "value=\"1\"/></ItemGroup><ItemGroup id=\"StringItems\"><ConfigItem name=\"s\" value=\"v\"/>"
        "</ItemGroup></X>";
    EXPECT_TRUE(reader.AddConfigurationFromXmlString(2, twoGroups));
    EXPECT_EQ(owner.Keys(), (std::vector<std::string>{"s", "b"}));
}

TEST(GenericConfiguration, TextsAreKeptInTheSystemCodePage) {
    RecordingOwner owner;
    GenericConfiguration reader(&owner);
    const std::string doc =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?><!DOCTYPE GeneralConfiguration [ <!ATTLIST ItemGroup id ID "
        "#REQUIRED> ]><X><ItemGroup id=\"StringItems\"><ConfigItem name=\"TesterName\" value=\"Pr\xC3\xBC" "fplatz "
        "\xE2\x82\xAC\"/></ItemGroup></X>";
    ASSERT_TRUE(reader.AddConfigurationFromXmlString(7, doc));
    ASSERT_EQ(owner.items.size(), 1u);
    EXPECT_EQ(std::get<std::string>(owner.items[0].value), "Pr\xFC" "fplatz \x80");
}

TEST(GenericConfiguration, MissingFileGivesOneWarningAndNoParse) {
    RecordingOwner owner;
    GenericConfiguration reader(&owner);
    const std::string path = FixturePath("DoesNotExist.xml");
    EXPECT_FALSE(reader.AddConfigurationFromXmlFile(7, path));
    ASSERT_EQ(owner.errors.size(), 1u);
    EXPECT_EQ(owner.errors[0], "GenericConfigTypes::GenericConfiguration::AddConfigurationFromXmlFile - "
                               "WARNING: File NOT Found [" + path + "]");
    EXPECT_TRUE(owner.items.empty());
}

TEST(GenericConfiguration, ParseErrorsAreReportedWithLineAndText) {
    RecordingOwner owner;
    GenericConfiguration reader(&owner);
    const std::string path = FixturePath("Malformed.xml");
    EXPECT_FALSE(reader.AddConfigurationFromXmlFile(7, path));
    ASSERT_EQ(owner.errors.size(), 1u);
    const std::string prefix = "GenericConfigTypes::GenericConfiguration::AddConfigurationFromXmlFile - "
                               "ERROR: XML Parsing Error. File: " + path + ". ";
    EXPECT_EQ(owner.errors[0].rfind(prefix, 0), 0u) << owner.errors[0];
    EXPECT_NE(owner.errors[0].find(" 4 Text:     <ConfigItem name=Unquoted value=\"x\"/>"), std::string::npos) << owner.errors[0];
    EXPECT_TRUE(owner.items.empty());

    owner.errors.clear();
    EXPECT_FALSE(reader.AddConfigurationFromXmlString(2, "<a>\n<b></a>"));
    ASSERT_EQ(owner.errors.size(), 1u);
    EXPECT_EQ(owner.errors[0].rfind("GenericConfigTypes::GenericConfiguration::AddConfigurationFromXmlString - "
                                    "ERROR: XML Parsing Error. ", 0),
              0u);
    EXPECT_NE(owner.errors[0].find(" 2 Text: <b></a>"), std::string::npos) << owner.errors[0];
}

TEST(GenericConfiguration, ItemWithoutValueAbortsTheDocument) {
    RecordingOwner owner;
    GenericConfiguration reader(&owner);
    try {
        reader.AddConfigurationFromXmlFile(7, FixturePath("StationConfigMissingValue.xml"));
        FAIL() << "no exception";
    } catch (const CApplicationException& e) {
        EXPECT_NE(e.GetMessageText().find("\"value\""), std::string::npos) << e.GetMessageText();
        EXPECT_NE(e.GetMessageText().find("NoValue"), std::string::npos) << e.GetMessageText();
    }
    EXPECT_EQ(owner.Keys(), std::vector<std::string>{"First"});
}

TEST(GenericConfiguration, WindowsStylePathIsMappedBelowTheInstallRoot) {
    TempInstallRoot root;
    const auto folder = root.Path() / "drive_c" / "Zentrova" / "Databases";
    std::filesystem::create_directories(folder);
    std::filesystem::copy_file(FixturePath("StationConfig.xml"), folder / "StationConfig.xml");
    RecordingOwner owner;
    GenericConfiguration reader(&owner);
    EXPECT_TRUE(reader.AddConfigurationFromXmlFile(7, "C:\\ZENTROVA\\databases\\StationConfig.xml"));
    EXPECT_EQ(owner.items.size(), 17u);
}

TEST(GenericConfiguration, SingleItemsAndTypeCodes) {
    RecordingOwner owner;
    GenericConfiguration reader(&owner);
    reader.AddConfigurationItem(7, GenericConfigItem{3, "Client Flag", "1"});
    reader.AddConfigurationItem(7, GenericConfigItem{2, "Client Long", "0x20"});
    reader.AddConfigurationItem(7, GenericConfigItem{4, "Unknown Type", "x"});
    reader.AddConfigurationItem(7, GenericConfigItem{-1, "Negative Type", "x"});
    ASSERT_EQ(owner.items.size(), 2u);
    EXPECT_EQ(std::get<bool>(owner.items[0].value), true);
    EXPECT_EQ(std::get<int32_t>(owner.items[1].value), 32);
    EXPECT_TRUE(owner.errors.empty());
    EXPECT_EQ(GenericConfiguration::ItemGroupIdForType(2), "LongItems");
    EXPECT_EQ(GenericConfiguration::ItemGroupIdForType(9), "");

    // Without an owner, items are dropped silently.
    GenericConfiguration orphan;
    orphan.AddConfigurationItem(7, GenericConfigItem{0, "a", "b"});
    EXPECT_FALSE(orphan.AddConfigurationFromXmlFile(7, FixturePath("DoesNotExist.xml")));
}

}  // namespace
