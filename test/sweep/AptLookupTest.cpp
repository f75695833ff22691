// APT characterization look-ups by ever wider keys, and the completion of
// FBRx Tx settings (bias and ICQ) from the loaded APT data.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "base/CApplicationException.h"
#include "sweep/AptCharTables.h"
#include "sweep/CAptTableInfo.h"
#include "sweep/ESCAptLookups.h"
#include "sweep/RZCFBRxGainParams.h"

namespace {

struct AptTablesFixture : ::testing::Test {
    void SetUp() override { AptCharTables_Clear(); }
    void TearDown() override
    {
        AptCharTables_Clear();
        CAptTableInfo::GetInstance().Clear();
    }

    // One entry whose single table holds key {1, 2, 3} with one point whose
    // bias names the entry (the marker tells which entry was found).
    static void AddV3(int32_t path, int32_t device, int32_t ids, int32_t marker, int32_t rfMode = 7)
    {
        AptV3Key key;
        key.rfMode = rfMode;
        key.txPath = path;
        key.device = device;
        key.instance = 0;
        key.manufId = key.productId = key.productRev = ids;
        AptV3ResultTable table;
        table[{1, 2, 3}][20.0] = {marker, marker + 1};
        APTCharTableGeneratorV3::Table()[key] = table;
    }

    static int32_t FoundMarker(const CAptTableInfo::Map& map)
    {
        auto it = map.find(CAptTableInfo::Key{3, 1, 2});
        return it == map.end() || it->second.empty() ? -999 : int32_t(it->second.front().bias);
    }
};

struct Thrown {
    std::string text, file;
    int32_t line = -2;
};

Thrown Catch(const std::function<void()>& f)
{
    Thrown t;
    try {
        f();
    } catch (const CApplicationException& e) {
        t.text = e.GetMessageText();
        e.GetSourceLocation(t.file, t.line);
    }
    return t;
}

} // namespace

TEST_F(AptTablesFixture, LookupWidensTheKeyInItsFixedOrder)
{
    // RF mode 7, signal path 5, device 2, ids 9. Each case leaves only the
    // entries listed; the marker of the entry found is expected.
    struct Entry {
        int32_t path, device, ids, marker;
    };
    struct Case {
        std::vector<Entry> entries;
        int32_t expected;
    };
    const Case cases[] = {
        {{{5, 2, 9, 1}, {5, 3, 9, 2}}, 1},
        {{{5, 3, 9, 2}, {0xFFFF, 4, 9, 3}}, 2},
        {{{0xFFFF, 4, 9, 3}, {6, 6, 9, 4}}, 3},
        {{{6, 6, 9, 4}, {5, 2, -1, 5}}, 4},   // other path and device, same ids: attempt 4
        {{{5, 2, -1, 5}, {5, 3, -1, 6}}, 5},  // entries without ids only from attempt 5 on
        {{{5, 3, -1, 6}, {6, 2, -1, 7}}, 6},
        {{{6, 2, -1, 7}, {6, 3, -1, 8}}, 7},
        {{{6, 3, -1, 8}, {5, 2, 11, 9}}, 8},  // other ids never match
    };
    for (const Case& c : cases) {
        AptCharTables_Clear();
        for (const Entry& e : c.entries)
            AddV3(e.path, e.device, e.ids, e.marker);
        AddV3(5, 2, 9, 100, /*rfMode*/ 8);  // another RF mode is never taken
        CAptTableInfo::Map map;
        ESC_LookupAptCharData(map, 7, 5, 2, 9, 9, 9);
        EXPECT_EQ(FoundMarker(map), c.expected);
    }

    AptCharTables_Clear();
    AddV3(5, 2, 11, 9);
    CAptTableInfo::Map map;
    const Thrown t = Catch([&] { ESC_LookupAptCharData(map, 7, 5, 2, 9, 9, 9); });
    EXPECT_EQ(t.text, "No APT Char Data is available for the following configuration. RF Mode:7, Device:2");
    EXPECT_EQ(t.file, "SweepAgent/ESCHelperFunctions");
    EXPECT_EQ(t.line, 412);
    EXPECT_TRUE(map.empty());
}

TEST_F(AptTablesFixture, CopyKeepsValuesAlreadyInTheMap)
{
    AddV3(5, 2, 9, 1);
    CAptTableInfo::Map map;
    ESC_InsertAptCharPoint(map, CAptTableInfo::Key{3, 1, 2}, 20.0f, 77, 78);
    ESC_LookupAptCharData(map, 7, 5, 2, 9, 9, 9);
    ASSERT_EQ(map[(CAptTableInfo::Key{3, 1, 2})].size(), 1u);
    EXPECT_EQ(map[(CAptTableInfo::Key{3, 1, 2})][0].bias, 77u);

    // A second look-up adds new powers in power order.
    AptCharTables_Clear();
    AptV3Key key;
    key.rfMode = 7;
    key.txPath = 5;
    key.device = 2;
    key.manufId = key.productId = key.productRev = 9;
    APTCharTableGeneratorV3::Table()[key][{1, 2, 3}] = {{25.0, {5, 6}}, {10.0, {1, 2}}};
    ESC_LookupAptCharData(map, 7, 5, 2, 9, 9, 9);
    const auto& points = map[(CAptTableInfo::Key{3, 1, 2})];
    ASSERT_EQ(points.size(), 3u);
    EXPECT_EQ(points[0].targetPowerDbm, 10.0f);
    EXPECT_EQ(points[1].bias, 77u);
    EXPECT_EQ(points[2].icq, 6u);
}

TEST_F(AptTablesFixture, LookupByTechnologyAndForDevice)
{
    auto addTech = [](int32_t path, int32_t ids, const std::string& bw, int32_t marker) {
        AptV31Key key;
        key.technology = "LTE";
        key.band = 3;
        key.subBand = 0;
        key.sigPath = path;
        key.manufId = key.productId = key.productRev = ids;
        APTCharTableGeneratorV3::TechTable()[key][{bw, 18300, 2}][21.5] = {marker, 0};
    };
    struct Case {
        int32_t path, ids, marker;
    };
    for (const Case& c : {Case{5, 9, 1}, Case{0xFFFF, 9, 2}, Case{5, -1, 3}, Case{0, 9, 4}, Case{0, -1, 5}}) {
        AptCharTables_Clear();
        addTech(c.path, c.ids, "10", c.marker);
        addTech(6, 9, "10", 99);
        CAptTableInfo::Map map;
        ESC_LookupAptCharDataByTech(map, 10, 3, 0, 5, 9, 9, 9);
        auto it = map.find(CAptTableInfo::Key{2, 10, 18300});
        ASSERT_NE(it, map.end()) << c.marker;
        EXPECT_EQ(it->second.front().bias, uint32_t(c.marker));
        EXPECT_EQ(it->second.front().targetPowerDbm, 21.5f);
    }
    CAptTableInfo::Map map;
    Thrown t = Catch([&] { ESC_LookupAptCharDataByTech(map, 2, 3, 0, 5, 9, 9, 9); });
    EXPECT_EQ(t.text, "Invalid tech : 2");
    EXPECT_EQ(t.line, 484);
    AptCharTables_Clear();
    t = Catch([&] { ESC_LookupAptCharDataByTech(map, 18, 3, 1, 5, 1, 2, 3); });
    EXPECT_EQ(t.text, "No APT Char Data is available for the following configuration. manufid:1, productid:2 ,revid:3, "
                      "Tech:18, Band:3, Subband:1, Sig Path:5");
    EXPECT_EQ(t.line, 559);
    addTech(5, 9, "abc", 1);
    t = Catch([&] { ESC_LookupAptCharDataByTech(map, 10, 3, 0, 5, 9, 9, 9); });
    EXPECT_EQ(t.text, "invalid stoi argument");
    AptCharTables_Clear();
    addTech(5, 9, "99999999999", 1);
    t = Catch([&] { ESC_LookupAptCharDataByTech(map, 10, 3, 0, 5, 9, 9, 9); });
    EXPECT_EQ(t.text, "stoi argument out of range");

    // For a device: exact (path = device), then a scan over devices, then exact without ids.
    AptCharTables_Clear();
    AptV3Key key;
    key.rfMode = 7;
    key.txPath = 2;
    key.device = 2;
    key.instance = -1;
    key.manufId = key.productId = key.productRev = -1;
    APTCharTableGeneratorV3::Table()[key][{1, 2, 3}][5.0] = {42, 0};
    CAptTableInfo::Map dev;
    ESC_LookupAptCharDataForDevice(dev, 7, 2, 9, 9, 9);
    EXPECT_EQ(FoundMarker(dev), 42);
    t = Catch([&] { ESC_LookupAptCharDataForDevice(dev, 7, 3, 9, 9, 9); });
    EXPECT_EQ(t.line, 266);
    EXPECT_EQ(t.text, "No APT Char Data is available for the following configuration. RF Mode:7, Device:3");
}

TEST_F(AptTablesFixture, ReferenceChannelAndRgiVersusPowerTables)
{
    AptRgiPowerTable out;
    ESC_LoadAptCharTable(out, 7, 2, 0);  // no V6 data: unchanged, no error
    EXPECT_TRUE(out.empty());

    APTCharTableGeneratorV6& v6 = APTCharTableGeneratorV6::GetInstance();
    v6.fileName = "char.xml";
    auto& tables = v6.uuts["uut1"].tables[{2, 7, 0, 22.0}];
    tables[{18300, 1, 1}] = {{40, 0, 0, 10.5}, {41, 0, 0, 11.5}};
    tables[{18000, 1, 0}] = {{42, 0, 0, 99.0}};  // not the reference channel
    tables[{18300, 2, 1}] = {{40, 0, 0, 20.0}};
    out[1][40] = -1.0;  // present before: keeps its value
    ESC_LoadAptCharTable(out, 7, 2, 0);
    EXPECT_EQ(out[1][40], -1.0);
    EXPECT_EQ(out[1][41], 11.5);
    EXPECT_EQ(out[1].count(42), 0u);
    EXPECT_EQ(out[2][40], 20.0);

    const Thrown t = Catch([&] { ESC_LoadAptCharTable(out, 7, 2, 1); });
    EXPECT_EQ(t.text, "Data Error: Could not find data for Device  = 2,  RF Mode = 7,  Instance = 1,  Temp = 22 in "
                      "XML file (char.xml)");

    AptRgiPowerTable rgi;
    ESC_LoadRgiVsPwrCharTable(rgi, 7, 2);
    EXPECT_TRUE(rgi.empty());
    APTCharTableGeneratorV5_RgiVsPwr::Table()[{7, 2}][0][30] = 1.5;
    rgi[0][30] = 9.0;
    rgi[0][31] = 2.0;
    ESC_LoadRgiVsPwrCharTable(rgi, 7, 2);
    EXPECT_EQ(rgi[0][30], 9.0);
    EXPECT_EQ(rgi[0][31], 2.0);
}

TEST_F(AptTablesFixture, BiasAndIcqCompletion)
{
    CAptTableInfo apt;
    ESC_InsertAptCharPoint(apt.entries, CAptTableInfo::Key{10, 100, 0}, 10.0f, 500, 50);
    ESC_InsertAptCharPoint(apt.entries, CAptTableInfo::Key{10, 100, 0}, 20.0f, 0x10000 + 600, 60);  // highest power
    ESC_InsertAptCharPoint(apt.entries, CAptTableInfo::Key{10, 200, 0}, 30.0f, 700, 70);  // later key: ignored
    ESC_InsertAptCharPoint(apt.entries, CAptTableInfo::Key{10, 100, 3}, 5.0f, 800, 80);
    apt.loaded = 1;
    CESCAgentSeqCalHelper helper;
    helper.SetAptTable(&apt);

    struct Case {
        std::vector<uint16_t> rgis, pa, bias, icq;
        std::vector<uint16_t> wantBias, wantIcq;
        std::vector<std::string> wantErrors;
    };
    const std::string missing1 = "Unable to find a Bias value for PA state 1 in the APT Bias xml";
    const Case cases[] = {
        // Complete sets are left alone.
        {{1, 2}, {0, 9}, {1, 2}, {3, 4}, {1, 2}, {3, 4}, {}},
        // Empty first list: both lists filled.
        {{}, {0, 3}, {}, {}, {600, 800}, {60, 80}, {}},
        // Only the empty one is filled.
        {{1, 2}, {0, 3}, {7, 7}, {}, {7, 7}, {60, 80}, {}},
        // A missing PA state stops the list there, once per list.
        {{1, 2, 3}, {0, 1, 3}, {}, {}, {600}, {60}, {missing1, missing1}},
    };
    for (const Case& c : cases) {
        RZCFBRxGainParams s;
        s.RGI_List = c.rgis;
        s.PA_State_List = c.pa;
        s.Bias_List = c.bias;
        s.Icq_List = c.icq;
        std::vector<std::string> errors;
        helper.FillIcqAndBias(s, errors);
        EXPECT_EQ(s.Bias_List, c.wantBias);
        EXPECT_EQ(s.Icq_List, c.wantIcq);
        EXPECT_EQ(errors, c.wantErrors);
    }

    apt.loaded = 0;
    RZCFBRxGainParams s;
    s.PA_State_List = {0};
    std::vector<std::string> errors;
    helper.FillIcqAndBias(s, errors);
    EXPECT_EQ(errors, std::vector<std::string>{"Bias/ICQ in the cal param is empty and no APT char data was found "
                                               "for this band in the APT Bias xml"});
    EXPECT_TRUE(s.Bias_List.empty());
    s.RGI_List = {1};
    s.Bias_List = {1};
    s.Icq_List = {1};
    errors.clear();
    EXPECT_TRUE(helper.HasCompleteTxSettings(s));
    helper.FillIcqAndBias(s, errors);  // complete: no data needed
    EXPECT_TRUE(errors.empty());
}
