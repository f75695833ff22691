#include <gtest/gtest.h>

#include "repository/config/EquipmentConfiguration.h"
#include "RecordingOwner.h"

using namespace EquipmentConfigTypes;

namespace {

const EquipmentConfigItem* FindItem(const RecordingOwner& o, const std::string& id) {
    for (const auto& e : o.equipment)
        if (e.identifier == id) return &e;
    return nullptr;
}

template <class T>
T Value(const RecordingOwner& o, const std::string& key) {
    const StoredItem* s = o.Find(key);
    EXPECT_NE(s, nullptr) << key;
    if (!s) return T();
    EXPECT_EQ(s->group, 6) << key;
    return std::get<T>(s->value);
}

TEST(EquipmentConfiguration, FileWithEachLinkKind) {
    RecordingOwner owner;
    EquipmentConfiguration reader(&owner);
    ASSERT_TRUE(reader.AddConfigurationFromXmlFile(FixturePath("EquipConfig.xml")));

    // Document order, the nested entry included, the entry without an
    // identifier skipped with an error report.
    std::vector<std::string> ids;
    for (const auto& e : owner.equipment) ids.push_back(e.identifier);
    EXPECT_EQ(ids, (std::vector<std::string>{"CALL_PROCESSOR1", "POWER_SUPPLY1", "SPECTRUM_ANALYZER1",
                                             "TEMPERATURE_CHAMBER1", "SIGNALGENERATOR1", "POWER_METER1",
                                             "FADER1"}));
    ASSERT_EQ(owner.errors.size(), 1u);
    EXPECT_EQ(owner.errors[0], "EquipmentConfigTypes::EquipmentConfiguration::AddEquipment - ERROR: Equipment "
                               "entry without identifier skipped (name [orphan], type [XX]).");
    EXPECT_EQ(owner.Find("NAME"), nullptr);
    EXPECT_EQ(owner.Find("PAD"), nullptr);

    struct Case {
        const char* id;
        EquipCommTL_Type link;
        int pad, sad, board, comport, inst, addr, cmdDelay, filterIndex;
        bool faded;
    };
    const Case cases[] = {
        {"CALL_PROCESSOR1", EQUIP_COMM_TL_TCPIP, -1, -1, -1, -1, 0, 0, 0, 0, false},
        {"POWER_SUPPLY1", EQUIP_COMM_TL_GPIB, 5, 0, 1, -1, 0, 0, 20, 0, true},
        {"SPECTRUM_ANALYZER1", EQUIP_COMM_TL_VISA, 18, -1, -1, -1, 0, 0, 0, 3, false},
        {"TEMPERATURE_CHAMBER1", EQUIP_COMM_TL_RS232, -1, -1, -1, 3, 0, 0, 0, 0, false},
        {"SIGNALGENERATOR1", EQUIP_COMM_TL_SIMULATOR, -1, -1, -1, -1, 0, 7, 0, 0, false},
        {"POWER_METER1", EQUIP_COMM_TL_GPIB, -1, -1, -1, -1, 0, 0, 0, 0, false},
        {"FADER1", EQUIP_COMM_TL_GPIB, 12, -1, -1, -1, 0, 0, 0, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        const EquipmentConfigItem* e = FindItem(owner, c.id);
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(e->linktype, c.link);
        EXPECT_EQ(e->pad, c.pad);
        EXPECT_EQ(e->sad, c.sad);
        EXPECT_EQ(e->board_id, c.board);
        EXPECT_EQ(e->comport, c.comport);
        EXPECT_EQ(e->inst, c.inst);
        EXPECT_EQ(e->addr, c.addr);
        EXPECT_EQ(e->cmdDelay, c.cmdDelay);
        EXPECT_EQ(e->filterIndex, c.filterIndex);
        EXPECT_EQ(e->faded, c.faded);
    }
    EXPECT_EQ(FindItem(owner, "SPECTRUM_ANALYZER1")->visa, "GPIB0::18::INSTR");
    EXPECT_EQ(FindItem(owner, "TEMPERATURE_CHAMBER1")->comsettings, "9600,n,8,1");
    EXPECT_EQ(FindItem(owner, "POWER_METER1")->usrdll, "pm.so");

    // Published entries of the call processor.
    EXPECT_EQ(Value<int32_t>(owner, "CALL_PROCESSOR1LINKTYPE"), 1);
    EXPECT_EQ(owner.Find("CALL_PROCESSOR1LINKTYPE")->kind, "linktype");
    EXPECT_EQ(Value<std::string>(owner, "CALL_PROCESSOR1NAME"), "cmw500");
    EXPECT_EQ(Value<std::string>(owner, "CALL_PROCESSOR1IP"), "10.0.0.5");
    EXPECT_EQ(Value<int32_t>(owner, "CALL_PROCESSOR1INST"), 0);
    EXPECT_EQ(Value<int32_t>(owner, "CALL_PROCESSOR1PAD"), -1);
    EXPECT_EQ(Value<int32_t>(owner, "CALL_PROCESSOR1COMPORT"), -1);
    EXPECT_EQ(Value<bool>(owner, "CALL_PROCESSOR1FADED"), false);
    EXPECT_EQ(Value<std::string>(owner, "CALL_PROCESSOR1LANGUAGE"), "wan_devud_native");
    EXPECT_EQ(owner.Find("CALL_PROCESSOR1SAD"), nullptr);
    EXPECT_EQ(owner.Find("CALL_PROCESSOR1BOARD_ID"), nullptr);
    // sad 0 is published, an empty sad is not.
    EXPECT_EQ(Value<int32_t>(owner, "POWER_SUPPLY1SAD"), 0);
    EXPECT_EQ(Value<int32_t>(owner, "POWER_SUPPLY1BOARD_ID"), 1);
    EXPECT_EQ(owner.Find("POWER_METER1SAD"), nullptr);
}

TEST(EquipmentConfiguration, PublishedKeysInTableOrderWithTheirTypes) {
    RecordingOwner owner;
    EquipmentConfiguration config(&owner);
    EquipmentConfigItem item;
    item.identifier = "GPS_EMULATOR1";
    item.sad = 2;
    item.board_id = 0;
    ASSERT_TRUE(config.AddEquipment(item));
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"LINKTYPE", "linktype"}, {"NAME", "text"},     {"TYPE", "text"},     {"PAD", "int"},
        {"SAD", "int"},           {"BOARD_ID", "int"},  {"VISA", "text"},     {"IP", "text"},
        {"INST", "int"},          {"COMPORT", "int"},   {"COMSETTINGS", "text"}, {"ADDR", "int"},
        {"CMDDELAY", "int"},      {"FADED", "bool"},    {"FILTERINDEX", "long"}, {"LANGUAGE", "text"},
        {"USRDLL", "text"}};
    ASSERT_EQ(owner.items.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(owner.items[i].key, "GPS_EMULATOR1" + expected[i].first);
        EXPECT_EQ(owner.items[i].kind, expected[i].second) << expected[i].first;
        EXPECT_EQ(owner.items[i].group, 6);
    }
    // The same identifier again: two list entries.
    ASSERT_TRUE(config.AddEquipment(item));
    EXPECT_EQ(owner.equipment.size(), 2u);
    // A blank identifier is refused.
    item.identifier = "";
    EXPECT_FALSE(config.AddEquipment(item));
    EXPECT_EQ(owner.equipment.size(), 2u);
    EXPECT_EQ(owner.errors.size(), 1u);
}

TEST(EquipmentConfiguration, OptionTextParsing) {
    EquipmentOptions o = ParseEquipmentOptions("cmdDelay,10;language,wan_devud_native,wan_verify_native; faded,1");
    EXPECT_EQ(o.cmdDelay, "10");
    EXPECT_EQ(o.language, "wan_devud_native,wan_verify_native");
    EXPECT_EQ(o.faded, "");
    o = ParseEquipmentOptions("usrdll,a.so;usrdll,b.so;filterIndex;FADED,1;faded,1");
    EXPECT_EQ(o.usrdll, "b.so");
    EXPECT_EQ(o.filterIndex, "");
    EXPECT_EQ(o.faded, "1");
    o = ParseEquipmentOptions("");
    EXPECT_EQ(o.language, "");
}

TEST(EquipmentConfiguration, ConnectionRecordsFillTheItem) {
    EquipmentOptions opts = ParseEquipmentOptions("cmdDelay,10;faded,1;filterIndex,x;language,L;usrdll,u.so");
    {
        GpibConnection g("call processor1", "hp 8960", "CP", "14", "", "", opts);
        EquipmentConfigItem item;
        g.ApplyTo(item);
        EXPECT_EQ(item.identifier, "CALLPROCESSOR1");
        EXPECT_EQ(item.linktype, EQUIP_COMM_TL_GPIB);
        EXPECT_EQ(item.pad, 14);
        EXPECT_EQ(item.sad, -1);
        EXPECT_EQ(item.board_id, -1);
        EXPECT_EQ(item.cmdDelay, 10);
        EXPECT_EQ(item.filterIndex, 0);
        EXPECT_TRUE(item.faded);
        EXPECT_EQ(item.language, "L");
        EXPECT_EQ(item.usrdll, "u.so");
    }
    {
        GpibConnection g("PS1", "n", "t", "", "3", "2", EquipmentOptions{});
        EquipmentConfigItem item;
        g.ApplyTo(item);
        EXPECT_EQ(item.pad, -1);
        EXPECT_EQ(item.sad, 3);
        EXPECT_EQ(item.board_id, 2);
        EXPECT_FALSE(item.faded);
    }
    {
        VisaConnection v("SA1", "fsq", "SA", "TCPIP0::1.2.3.4::INSTR", ParseEquipmentOptions("faded,2"));
        EquipmentConfigItem item;
        v.ApplyTo(item);
        EXPECT_EQ(item.linktype, EQUIP_COMM_TL_VISA);
        EXPECT_EQ(item.visa, "TCPIP0::1.2.3.4::INSTR");
        EXPECT_FALSE(item.faded);
    }
    {
        IpConnection ip("CP1", "cmw500", "CP", "2", "10.0.0.9", EquipmentOptions{});
        EquipmentConfigItem item;
        ip.ApplyTo(item);
        EXPECT_EQ(item.linktype, EQUIP_COMM_TL_TCPIP);
        EXPECT_EQ(item.inst, 2);
        EXPECT_EQ(item.ip, "10.0.0.9");
    }
    {
        Rs232Connection rs("TC1", "chamber", "TC", "4", EquipmentOptions{});
        EquipmentConfigItem item;
        rs.ApplyTo(item);
        EXPECT_EQ(item.linktype, EQUIP_COMM_TL_RS232);
        EXPECT_EQ(item.comport, 4);
        EXPECT_EQ(item.comsettings, "");
    }
}

TEST(EquipmentConfiguration, MissingAndMalformedFiles) {
    RecordingOwner owner;
    EquipmentConfiguration reader(&owner);
    const std::string missing = FixturePath("NoEquipConfig.xml");
    EXPECT_FALSE(reader.AddConfigurationFromXmlFile(missing));
    ASSERT_EQ(owner.errors.size(), 1u);
    EXPECT_EQ(owner.errors[0], "EquipmentConfigTypes::EquipmentConfiguration::AddConfigurationFromXmlFile - "
                               "WARNING: File NOT Found [" + missing + "]");
    const std::string malformed = FixturePath("Malformed.xml");
    EXPECT_FALSE(reader.AddConfigurationFromXmlFile(malformed));
    ASSERT_EQ(owner.errors.size(), 2u);
    EXPECT_EQ(owner.errors[1].rfind("EquipmentConfigTypes::EquipmentConfiguration::AddConfigurationFromXmlFile - "
                                    "ERROR: XML Parsing Error. File: " + malformed + ". ", 0),
              0u);
    EXPECT_TRUE(owner.equipment.empty());
    EXPECT_TRUE(owner.items.empty());
    // A document without Equipment elements is read and adds nothing.
    EXPECT_TRUE(reader.AddConfigurationFromXmlFile(FixturePath("StationConfig.xml")));
    EXPECT_TRUE(owner.equipment.empty());
}

TEST(EquipmentConfiguration, TesterModelList) {
    EXPECT_TRUE(IsInTesterModelList("anritsu mt8821"));
    EXPECT_TRUE(IsInTesterModelList("welzek t6290e"));
    EXPECT_FALSE(IsInTesterModelList("ANRITSU MT8821"));
    EXPECT_FALSE(IsInTesterModelList("cmw500"));
    EXPECT_FALSE(IsInTesterModelList(""));
}

}  // namespace
