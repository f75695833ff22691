#include <gtest/gtest.h>

#include <set>
#include <string>

#include "keys/config/EquipmentVocabulary.h"
#include "keys/config/GsmRfnvItemTables.h"
#include "keys/config/ServerSettingsNames.h"
#include "keys/config/StationConfigKeys.h"
#include "keys/config/TesterModelNames.h"

namespace {

// ---- GSM RFNV item tables -------------------------------------------------

struct BandInfo { int rfMode; const char* band; int offset; };
const BandInfo kBands[] = {{12, "GSM1900", 3}, {11, "GSM1800", 2}, {10, "GSM900", 1}, {18, "GSM850", 0}};

void CheckSingle(const GsmRfnvRecord* table, int base, const std::string& suffix) {
    for (size_t i = 0; i < GSM_RFNV_SINGLE_CHAIN_COUNT; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(table[i].rfMode, kBands[i].rfMode);
        EXPECT_EQ(table[i].nvId, base + kBands[i].offset);
        EXPECT_EQ(std::string(table[i].nvName), std::string("RFNV_GSM_") + kBands[i].band + suffix);
    }
}

void CheckChains(const GsmRfnvChainRecord* table, const int bases[3], const std::string& suffix) {
    const int chains[3] = {0, 2, 4};
    for (size_t c = 0; c < 3; ++c) {
        for (size_t b = 0; b < 4; ++b) {
            const GsmRfnvChainRecord& r = table[c * 4 + b];
            SCOPED_TRACE(r.nvName);
            EXPECT_EQ(r.chain, chains[c]);
            EXPECT_EQ(r.rfMode, kBands[b].rfMode);
            EXPECT_EQ(r.nvId, bases[c] + kBands[b].offset);
            EXPECT_EQ(std::string(r.nvName), "RFNV_GSM_C" + std::to_string(chains[c]) + "_" +
                                                 kBands[b].band + suffix);
        }
    }
}

TEST(GsmRfnvItemTables, EachTableFollowsItsRule) {
    CheckSingle(GSM_EXTENDED_PA_SWPT_TABLE, 29150, "_EXTENDED_PA_SWPT_I");
    CheckSingle(GSM_POWER_LEVELS_TABLE, 29186, "_POWER_LEVELS_I");
    CheckSingle(GSM_ENH_TEMP_COMP_TABLE, 29174, "_ENH_TEMP_COMP_I");
    const int pa[3] = {27500, 27504, 28597};
    const int pl[3] = {25076, 25080, 28641};
    const int tc[3] = {25108, 25112, 28629};
    CheckChains(GSM_EXTENDED_PA_SWPT_CHAIN_TABLE, pa, "_EXTENDED_PA_SWPT_I");
    CheckChains(GSM_POWER_LEVELS_CHAIN_TABLE, pl, "_POWER_LEVELS_I");
    CheckChains(GSM_ENH_TEMP_COMP_CHAIN_TABLE, tc, "_ENH_TEMP_COMP_I");
}

TEST(GsmRfnvItemTables, LookupByIdGivesBandAndChain) {
    // Mode 11 on chain 4 of the per-chain PA switch points.
    const GsmRfnvChainRecord* hit = nullptr;
    for (const auto& r : GSM_EXTENDED_PA_SWPT_CHAIN_TABLE)
        if (r.rfMode == 11 && r.chain == 4) hit = &r;
    ASSERT_NE(hit, nullptr);
    EXPECT_EQ(hit->nvId, 28599);
    EXPECT_STREQ(hit->nvName, "RFNV_GSM_C4_GSM1800_EXTENDED_PA_SWPT_I");
    EXPECT_EQ(GSM_POWER_LEVELS_TABLE[0].rfMode, 12);
    EXPECT_EQ(GSM_POWER_LEVELS_TABLE[0].nvId, 29189);
    EXPECT_EQ(GSM_POWER_LEVELS_CHAIN_TABLE[0].nvId, 25079);
    EXPECT_EQ(GSM_POWER_LEVELS_CHAIN_TABLE[1].nvId, 25078);
    EXPECT_EQ(GSM_POWER_LEVELS_CHAIN_TABLE[11].nvId, 28641);
    EXPECT_EQ(GSM_POWER_LEVELS_CHAIN_TABLE[11].chain, 4);
}

TEST(GsmRfnvItemTables, NoIdIsInTwoRecords) {
    std::set<int> ids;
    size_t n = 0;
    auto add = [&](int id) { ids.insert(id); ++n; };
    for (const auto& r : GSM_EXTENDED_PA_SWPT_TABLE) add(r.nvId);
    for (const auto& r : GSM_POWER_LEVELS_TABLE) add(r.nvId);
    for (const auto& r : GSM_ENH_TEMP_COMP_TABLE) add(r.nvId);
    for (const auto& r : GSM_EXTENDED_PA_SWPT_CHAIN_TABLE) add(r.nvId);
    for (const auto& r : GSM_POWER_LEVELS_CHAIN_TABLE) add(r.nvId);
    for (const auto& r : GSM_ENH_TEMP_COMP_CHAIN_TABLE) add(r.nvId);
    EXPECT_EQ(n, 48u);
    EXPECT_EQ(ids.size(), n);
}

// ---- equipment vocabulary and tester models --------------------------------

TEST(EquipmentVocabulary, RolesAndFieldNames) {
    EXPECT_EQ(EquipmentRoles::COUNT, 27u);
    EXPECT_STREQ(EquipmentRoles::Call_Processor, "Call_Processor");
    EXPECT_STREQ(EquipmentRoles::GNB_Test_Box, "GNB Test Box");
    std::set<std::string> unique(std::begin(EquipmentRoles::ALL), std::end(EquipmentRoles::ALL));
    EXPECT_EQ(unique.size(), EquipmentRoles::COUNT);
    EXPECT_EQ(EquipmentConfigNames::COUNT, 20u);
    EXPECT_STREQ(EquipmentConfigNames::com, "com");
    EXPECT_STREQ(EquipmentConfigNames::comport, "comport");
    EXPECT_STREQ(EquipmentConfigNames::board_id, "board_id");
}

TEST(TesterModels, ListAndNames) {
    EXPECT_EQ(TesterModels::COUNT, 27u);
    EXPECT_EQ(TesterModelListCount, 16u);
    EXPECT_STREQ(TesterModelList[0], "datang ctp3110");
    EXPECT_STREQ(TesterModelList[15], "welzek t6290e");
    EXPECT_STREQ(TesterModels::hp_8960, "hp 8960");
    for (const char* m : TesterModelList) EXPECT_EQ(ToModelNameForm(m), m);
    EXPECT_EQ(CommandLanguages::COUNT, 6u);
}

TEST(TesterModels, ModelNameComparisonForm) {
    EXPECT_EQ(ToModelNameForm("Anritsu MT8000"), TesterModels::anritsu_mt8000);
    EXPECT_NE(ToModelNameForm("anritsu  mt8000"), TesterModels::anritsu_mt8000);
    EXPECT_NE(ToModelNameForm("anritsumt8000"), TesterModels::anritsu_mt8000);
}

TEST(TesterModels, LanguageSplitting) {
    struct Case { const char* text; std::vector<std::string> elements; };
    const Case cases[] = {
        {"", {}},
        {"WAN_DEVUD_NATIVE", {"wan_devud_native"}},
        {"wan_devud_native,wan_verify_native", {"wan_devud_native", "wan_verify_native"}},
        {"wan_devud_native, wan_devud_zntv_scpi", {"wan_devud_native", " wan_devud_zntv_scpi"}},
        {"a,,b,", {"a", "", "b", ""}},
    };
    for (const Case& c : cases) EXPECT_EQ(SplitCommandLanguages(c.text), c.elements) << c.text;
    EXPECT_TRUE(HasCommandLanguage("X,Wan_DevUD_ZNTV_SCPI", CommandLanguages::wan_devud_zntv_scpi));
    EXPECT_FALSE(HasCommandLanguage("x, wan_devud_zntv_scpi", CommandLanguages::wan_devud_zntv_scpi));
    EXPECT_FALSE(HasCommandLanguage("", CommandLanguages::wan_devud_native));
}

TEST(StationConfigKeys, ItemGroupNames) {
    EXPECT_STREQ(ItemGroupNameForType(0), "StringItems");
    EXPECT_STREQ(ItemGroupNameForType(1), "DoubleItems");
    EXPECT_STREQ(ItemGroupNameForType(2), "LongItems");
    EXPECT_STREQ(ItemGroupNameForType(3), "BoolItems");
    EXPECT_STREQ(ItemGroupNameForType(4), "");
    EXPECT_STREQ(ItemGroupNameForType(-1), "");
    EXPECT_STREQ(StationConfigKeys::Multi_DUT_Index, ServerSettings::Multi_DUT_Index);
}

}  // namespace
