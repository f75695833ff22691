#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "repository/config/DefaultConfigurationDocuments.h"

namespace {

// ---- built-in configuration documents ------------------------------------

// Text of the document with its comments removed.
std::string WithoutComments(std::string text) {
    for (size_t a; (a = text.find("<!--")) != std::string::npos;) {
        size_t b = text.find("-->", a);
        text.erase(a, b + 3 - a);
    }
    return text;
}

std::string Attr(const std::string& t) {
    std::string out;
    for (char c : t) out += (c == '"') ? std::string("&quot;") : std::string(1, c);
    return out;
}

void CheckDocument(const char* doc, const DefaultConfigItem* items, size_t count, const char* root) {
    const std::string text = WithoutComments(doc);
    EXPECT_EQ(text.rfind("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>", 0), 0u);
    EXPECT_NE(text.find("<!DOCTYPE GeneralConfiguration [ <!ELEMENT ItemGroup (ConfigItem*)> "
                        "<!ATTLIST ItemGroup id ID #REQUIRED> ]>"),
              std::string::npos);
    EXPECT_NE(text.find(std::string("<") + root + ">"), std::string::npos);
    // Groups in the fixed order, each item inside its own group.
    const char* groups[] = {"StringItems", "DoubleItems", "LongItems", "BoolItems"};
    size_t groupPos[5];
    for (int g = 0; g < 4; ++g) {
        groupPos[g] = text.find(std::string("<ItemGroup id=\"") + groups[g] + "\">");
        ASSERT_NE(groupPos[g], std::string::npos) << groups[g];
        if (g) {
            EXPECT_GT(groupPos[g], groupPos[g - 1]);
        }
    }
    groupPos[4] = text.size();
    size_t last = 0;
    for (size_t i = 0; i < count; ++i) {
        const std::string elem = std::string("<ConfigItem name=\"") + Attr(items[i].name) +
                                 "\" value=\"" + Attr(items[i].value) + "\"/>";
        size_t at = text.find(elem);
        ASSERT_NE(at, std::string::npos) << elem;
        EXPECT_GT(at, groupPos[items[i].type]) << elem;
        EXPECT_LT(at, groupPos[items[i].type + 1]) << elem;
        EXPECT_GT(at, last) << "document order: " << elem;
        last = at;
    }
    // Nothing but the listed items.
    size_t n = 0;
    for (size_t p = 0; (p = text.find("<ConfigItem", p)) != std::string::npos; ++p) ++n;
    EXPECT_EQ(n, count);
}

TEST(DefaultConfigurationDocuments, GeneralDocumentHoldsExactlyItsItems) {
    ASSERT_EQ(DEFAULT_GENERAL_CONFIGURATION_ITEMS_COUNT, 36u);
    CheckDocument(DEFAULT_GENERAL_CONFIGURATION, DEFAULT_GENERAL_CONFIGURATION_ITEMS,
                  DEFAULT_GENERAL_CONFIGURATION_ITEMS_COUNT, "GeneralConfiguration");
    const std::string doc = DEFAULT_GENERAL_CONFIGURATION;
    // Disabled items exist only as comments.
    for (const char* disabled : {"GSM_SetMode_Delay", "GSM_SetLNARange_Delay",
                                 "DEVUD_GetCAGC_RX_AGC_DelayMS", "Test In Progress File Name"}) {
        EXPECT_NE(doc.find(disabled), std::string::npos) << disabled;
        EXPECT_EQ(WithoutComments(doc).find(disabled), std::string::npos) << disabled;
    }
    // The notes keep their own blanks (two after a full stop in one of them).
    for (const char* note : {"<!-- Necessary for CDMA Composite Cal -->",
                             "<!-- DEVUD_GetCAGC_RX_AGC_DelayMS item should be enabled only is the phones are too slow -->",
                             "<!-- Applies to call processors. When using two combiner boxes use 1.  When just using a "
                             "splitter use 0 -->"}) {
        EXPECT_NE(doc.find(note), std::string::npos) << note;
    }
}

TEST(DefaultConfigurationDocuments, StationDocumentHoldsExactlyItsItems) {
    ASSERT_EQ(DEFAULT_STATION_CONFIGURATION_ITEMS_COUNT, 14u);
    CheckDocument(DEFAULT_STATION_CONFIGURATION, DEFAULT_STATION_CONFIGURATION_ITEMS,
                  DEFAULT_STATION_CONFIGURATION_ITEMS_COUNT, "StationConfiguration");
    const std::string doc = DEFAULT_STATION_CONFIGURATION;
    EXPECT_EQ(doc.find('\n'), std::string::npos);
    EXPECT_NE(doc.find("<ItemGroup id=\"DoubleItems\"> </ItemGroup>"), std::string::npos);
    EXPECT_NE(doc.find("value=\"..\\Databases\""), std::string::npos);
}

TEST(DefaultConfigurationDocuments, SpotValuesAndTypes) {
    struct Case { const char* name; int type; const char* value; };
    const Case cases[] = {
        {"CMUMainOutPort", 2, "2"},
        {"8960 App Change Timeout In Seconds", 2, "300"},
        {"DeltaLoss_MB", 1, "0.0"},
        {"suppressModalDlg", 3, "1"},
        {"disableDebugOut", 3, "0"},
        {"dllName", 0, "Ravelin_NR5GMMW_Server.exe"},
    };
    for (const Case& c : cases) {
        bool found = false;
        for (size_t i = 0; i < DEFAULT_GENERAL_CONFIGURATION_ITEMS_COUNT; ++i) {
            const DefaultConfigItem& it = DEFAULT_GENERAL_CONFIGURATION_ITEMS[i];
            if (std::strcmp(it.name, c.name) == 0) {
                found = true;
                EXPECT_EQ(it.type, c.type) << c.name;
                EXPECT_STREQ(it.value, c.value);
            }
        }
        EXPECT_TRUE(found) << c.name;
    }
}

}  // namespace
