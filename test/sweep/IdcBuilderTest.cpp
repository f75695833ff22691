#include <gtest/gtest.h>

#include "ImageDecoder.h"
#include "PoolCounts.h"
#include "base/CApplicationException.h"
#include "sweep/CSequenceBuilderIDC.h"
#include "sweep/IDCCalPathSource.h"

namespace {

// IDC cal paths by (sub-band, type); sub-bands listed in "throwing" raise
// the repository's exception.
class FixturePaths : public IIDCCalPathSource {
public:
    std::map<std::pair<int, int>, int32_t> counts;
    std::vector<int> throwing;
    std::vector<int> asked;
    int32_t CountIDCCalPaths(int32_t, int32_t, uint8_t subBand, int32_t type) override
    {
        asked.push_back(subBand);
        for (int t : throwing)
            if (t == subBand)
                throw CApplicationException("", "no IDC path records");
        auto it = counts.find({subBand, type});
        return it == counts.end() ? 0 : it->second;
    }
};

IDCParamRecord DefaultRecord()
{
    IDCParamRecord r;
    r.Use_Cal_Params = 1;
    r.Poll_Interval_us = 700;
    r.Poll_Timeout_us = 250000;
    r.calType.Enable_JRF_IDC = 1;
    r.calType.Enable_IP2_IDC = 1;
    r.jrf.LNA_Gain_State = 2;
    r.jrf.BW_Type_List = {0, 3};
    r.jrf.Action_Mask = 5;
    r.ip2.Action_Mask = 1;
    r.ip2.BW_List_KHz = {1};
    r.rxRsb.LNA_Gain_State_List = {4, 5};
    return r;
}

struct IdcFixture {
    ESCSweepParams params;
    SweepContext ctx;
    sweep sw;
    std::vector<std::string> errors;
    IdcFixture()
    {
        params.idcBands.resize(1);
        params.idcBands[0].band = 1;
        params.idcBands[0].subBand = 0;
        params.idcBands[0].params.Insert(IDCDefaultKey(), DefaultRecord());
        params.idcBands[0].params.FindMatching(IDCDefaultKey());  // as the IDC sweep agent leaves it
        ctx.technology = 10;
        ctx.band = 1;
        ctx.subBand = 0;
        ctx.bandIndex = 0;
        ctx.segmentNumber = 0x12345;
    }
};

} // namespace

TEST(IdcBuilder, DefaultRecordOnlyWithPolling)
{
    const long live = LiveBlocks();
    {
        IdcFixture f;
        CSequenceBuilderIDC b;
        b.AppendIDCSegments(f.ctx, f.params, f.sw, f.errors);
        EXPECT_TRUE(f.errors.empty()) << (f.errors.empty() ? "" : f.errors[0]);
        ASSERT_EQ(f.sw.segments.size(), 2u);
        EXPECT_TRUE(f.sw.segments[0].idcEntries.empty());
        ImageDecoder dec;
        dec.Add("segment", f.sw.segments[0].bytes.data(), 171);
        dec.Add("idcblock", f.sw.segments[0].idcSeqData->bytes, 370);
        dec.Add("segment", f.sw.segments[1].bytes.data(), 171);
        dec.Add("polling", f.sw.segments[1].polling.get(), 32);
        auto d = dec.Decode();
        ASSERT_EQ(d.size(), 4u);
        ExpectFields(d[0], {{"content", 1}, {"filler", 0}, {"duration", 60000}, {"build_header", 256}, {"build_code", 17},
                            {"build_id", 0x2345}, {"build_parallel", 0}}, "build");
        ExpectFields(d[1], {{"technology", 10}, {"band", 1}, {"sub_band", 0}, {"ul_khz", 1950000}, {"dl_khz", 2140000},
                            {"type_mask", 4 | 8}, {"use_cal_params", 1}, {"version", 0}, {"any_enabled", 1},
                            {"jrf_enabled", 1}, {"jrf_lna", 2}, {"jrf_bw_mask", 0x0009}, {"jrf_action", 5},
                            {"rxrsb_enabled", 1}, {"rxrsb_lna", 4}, {"rxrsb_lna_present", 1}, {"rxrsb_lna_count", 2},
                            {"rxrsb_rgi", 255}, {"ip2_enabled", 1}, {"ip2_bw_mask", 2}, {"ip2_action", 1},
                            {"ip2_freq_present", 0}, {"ip2_rgi", 255}, {"txrsb_enabled", 0}, {"txrsb_rgi", 255},
                            {"carxrsb_enabled", 0}, {"carxrsb_rgi", 255}, {"entries_present", 0}, {"entry_count", 0}},
                     "block");
        ExpectFields(d[2], {{"content", 0}, {"duration", 700}}, "polling segment");
        ExpectFields(d[3], {{"enable", 1}, {"timeout_us", 250000}, {"condition", 8}, {"build_code", 17},
                            {"build_id", 0x2345}}, "polling block");
    }
    EXPECT_EQ(LiveBlocks(), live);
}

TEST(IdcBuilder, PathEntriesAndVersionOneLists)
{
    IdcFixture f;
    IDCParamRecord& def = *f.params.idcBands[0].params.Current();
    def.IDC_Version = 1;
    def.ip2.Freq_List_KHz = {1920000, 1980000};
    def.ip2.BW_List_KHz = {5000};
    def.ip2.RGI = 40;
    def.ip2.Reserved = 0xABCD;
    IDCParamRecord path = DefaultRecord();
    path.calType.Enable_JRF_IDC = 0;
    path.ip2.Action_Mask = 3;
    f.params.idcBands[0].params.Insert(ESCLookupKey::ForPathKey(0x20005, 3, 1, 2, 0xFFFF), path);
    CSequenceBuilderIDC b;
    b.AppendIDCSegments(f.ctx, f.params, f.sw, f.errors);
    EXPECT_TRUE(f.errors.empty()) << (f.errors.empty() ? "" : f.errors[0]);
    ASSERT_EQ(f.sw.segments.size(), 2u);
    ASSERT_EQ(f.sw.segments[0].idcEntries.size(), 1u);
    ImageDecoder dec;
    dec.Add("idcblock", f.sw.segments[0].idcSeqData->bytes, 370);
    dec.Add("idcentry", f.sw.segments[0].idcEntries[0]->bytes, 358);
    auto d = dec.Decode();
    ASSERT_EQ(d.size(), 2u);
    ExpectFields(d[0], {{"version", 1}, {"ip2_enabled", 1}, {"ip2_bw_mask", 0}, {"ip2_freq_present", 1},
                        {"ip2_bw_present", 1}, {"ip2_freq_count", 2}, {"ip2_freq0", 1920000}, {"ip2_freq1", 1980000},
                        {"ip2_bw_count", 1}, {"ip2_bw0", 5000}, {"ip2_rgi_present", 1}, {"ip2_rgi", 40},
                        {"ip2_reserved", 0xABCD}, {"entries_present", 1}, {"entry_count", 1}, {"entries_slot", 0}},
                 "block");
    ExpectFields(d[1], {{"key2", 3}, {"key0", 5}, {"key3", 1}, {"reserved6", 0xFFFF}, {"key4", 2}, {"type_mask", 8},
                        {"any_enabled", 1}, {"jrf_enabled", 0}, {"jrf_lna", 255}, {"ip2_enabled", 1}, {"ip2_action", 3},
                        {"ip2_rgi", 255}, {"txrsb_rgi", 255}, {"carxrsb_rgi", 255}},
                 "entry");
}

// Only the stored wildcard key holds the default settings: a key whose
// signal path reads 0xFFFFFFFF is a path of its own and gets an entry.
TEST(IdcBuilder, OnlyTheWildcardKeyIsTheDefault)
{
    IdcFixture f;
    ESCLookupKey allOnes = IDCDefaultKey();
    allOnes.field[1] = 0xFFFF;
    f.params.idcBands[0].params.Insert(allOnes, DefaultRecord());
    CSequenceBuilderIDC b;
    b.AppendIDCSegments(f.ctx, f.params, f.sw, f.errors);
    ASSERT_TRUE(f.errors.empty()) << f.errors.front();
    ASSERT_FALSE(f.sw.segments.empty());
    ASSERT_EQ(f.sw.segments[0].idcEntries.size(), 1u);
    const uint8_t* e = f.sw.segments[0].idcEntries[0]->bytes;
    EXPECT_EQ(e[2] | (e[3] << 8), 0xFFFF);  // its signal path's low half
}

// The band's default IDC settings are those stored under the wildcard key:
// path entries never stand in for them.
TEST(IdcBuilder, AnyKindEnabledReadsTheWildcardEntryOnly)
{
    const ESCLookupKey path = ESCLookupKey::ForPathKey(0x20005, 3, 1, 2, 0xFFFF);
    IDCParamRecord on;
    on.calType.Enable_IP2_IDC = 1;
    const IDCParamRecord off;
    struct Case {
        const char* name;
        std::vector<std::pair<ESCLookupKey, IDCParamRecord>> entries;
        bool enabled;
    };
    const Case cases[] = {
        {"empty map", {}, false},
        {"path entries only", {{path, on}}, false},
        {"wildcard entry enabled", {{IDCDefaultKey(), on}}, true},
        {"wildcard entry off, path on", {{IDCDefaultKey(), off}, {path, on}}, false},
    };
    for (const Case& c : cases) {
        IDCSweepBand band;
        for (const auto& [key, record] : c.entries)
            band.params.Insert(key, record);
        EXPECT_EQ(IDCAnyKindEnabled(band), c.enabled) << c.name;
    }
}

TEST(IdcBuilder, Refusals)
{
    struct Case {
        const char* name;
        void (*setup)(IdcFixture&);
        std::string error;
    };
    const Case cases[] = {
        {"version 2", [](IdcFixture& f) { f.params.idcBands[0].params.Current()->IDC_Version = 2; },
         "IDC Vesrion don't support, please confirm paramter rightly set:: CSequenceBuilderIDC::AddIDCSegment"},
        {"no default record",
         [](IdcFixture& f) {
             f.params.idcBands[0].params = ESCLookupMap<IDCParamRecord>{};
             f.params.idcBands[0].band = 7;
         },
         "Default IDC parameters are not found for Band: 7 SubBand: 0 :: CSequenceBuilderIDC::AddIDCSegment"},
        {"empty frequency list", [](IdcFixture& f) { f.params.idcBands[0].params.Current()->Freq_MHz.clear(); },
         "Empty Freq_MHz list in the default IDC parameters. :: CSequenceBuilderIDC::AddIDCSegment"},
        {"six IP2 frequencies",
         [](IdcFixture& f) {
             f.params.idcBands[0].params.Current()->IDC_Version = 1;
             f.params.idcBands[0].params.Current()->ip2.Freq_List_KHz.assign(6, 1);
         },
         "IP2_IDC lists exceed the block: 6 frequencies (at most 5), 1 bandwidths (at most 12), 0 LNA gain states (at most "
         "3). :: CSequenceBuilderIDC::AddIDCSegment"},
    };
    for (const Case& c : cases) {
        IdcFixture f;
        c.setup(f);
        CSequenceBuilderIDC b;
        b.AppendIDCSegments(f.ctx, f.params, f.sw, f.errors);
        ASSERT_FALSE(f.errors.empty()) << c.name;
        EXPECT_EQ(f.errors[0], c.error) << c.name;
        for (const CalSeqSegment& s : f.sw.segments)
            EXPECT_FALSE(s.idcSeqData) << c.name << ": no build segment";
    }
}

TEST(IdcBuilder, DelayedResponseAndCalTypeMask)
{
    IdcFixture f;
    f.params.idcBands[0].params.Current()->Enable_Delayed_Response = 1;
    CSequenceBuilderIDC b;
    b.AppendIDCSegments(f.ctx, f.params, f.sw, f.errors);
    ASSERT_EQ(f.sw.segments.size(), 1u);
    EXPECT_EQ(f.sw.segments[0].U16(14), 0);

    // With the check on: sub-band 255 tries 0..3; a type without a path keeps its bit clear.
    FixturePaths paths;
    paths.counts[{2, 3}] = 1;  // IP2 on sub-band 2
    IIDCCalPathSource* previous = SetIDCCalPathSource(&paths);
    IDCParamRecord r = DefaultRecord();
    r.calType.Enable_JRF_IDC = 0;
    r.calType.Enable_Tx_RSB_IDC = 1;
    r.Enable_CommonCal_Check = 1;
    EXPECT_EQ(CSequenceBuilderIDC::GetIDCCalTypeMask(10, 1, 255, r), 8);
    EXPECT_EQ(paths.asked, (std::vector<int>{0, 1, 2, 0, 1, 2, 3}));
    EXPECT_EQ(r.Enable_CommonCal_Check, 1);
    // Every query throwing: the check is switched off and the types count as usable.
    paths.throwing = {0};
    paths.asked.clear();
    r.calType.Enable_IP2_IDC = 0;
    EXPECT_EQ(CSequenceBuilderIDC::GetIDCCalTypeMask(10, 1, 0, r), 1);
    EXPECT_EQ(r.Enable_CommonCal_Check, 0);
    SetIDCCalPathSource(previous);
    // Check off: every enabled type gets its bit.
    IDCParamRecord all = DefaultRecord();
    all.calType = IDCCalTypeEnables{1, 1, 1, 1, 1};
    EXPECT_EQ(CSequenceBuilderIDC::GetIDCCalTypeMask(10, 1, 0, all), 31);
}
