#include <gtest/gtest.h>

#include "ImageDecoder.h"
#include "base/CApplicationException.h"
#include "repository/IGlobalRepository.h"
#include "sweep/CAptTableInfo.h"
#include "phonelib/band/CBandHelper.h"
#include "sweep/CSequenceBuilderAAPT.h"

namespace {

// Stands in for the characterization table, which this build does not have.
class FixedCharSource : public IAptCharV3Source {
public:
    AptCharV3QueryAnswer answer;
    std::vector<AptCharV3QueryKey> keys;
    AptCharV3QueryAnswer Query(const AptCharV3QueryKey& key, std::vector<std::string>& /*errors*/) override
    {
        keys.push_back(key);
        return answer;
    }
};

struct AaptFixture {
    RZCTxSweepParams tx;
    ESCSweepParams params;
    SweepContext ctx;
    sweep sw;
    std::vector<std::string> errors;
    FixedCharSource source;
    AaptFixture()
    {
        GetGlobalRepository()->SetBool("AptCharTblV3Present", true, 3);
        InstallAptCharV3Source(&source);
        source.answer.psatAvailable = true;
        source.answer.groups = {{0, {{230, 700, 40, 300}, {200, 900, 41, 300}}}, {1, {{150, 900, 55, 280}}}};
        CAptTableInfo& info = CAptTableInfo::GetInstance();
        info.manufactureId = 0x11;
        info.productId = 0x22;
        info.revisionId = 3;
        tx.common.Bld_Seg_Duration_us = 4000;
        tx.common.Meas_Seg_Duration_us = 2500;
        tx.common.Tx_Override_Seg_Duration_us = 600;
        tx.common.Expected_Power_Option = 1;
        tx.txOptions.Enable_TxCal_RGIMeasLen = 1;
        RZCTxLinParams& l = tx.txLin;
        l.Upper_Bound_Frequency = "1920000,1930000;3000";
        l.PA_State_List = "0,1,2";
        l.RGI_List = "20,21,22,23;SSS(10,40,10);5";
        l.Icq_List = "7";
        l.Exp_Start_Power_List = "23.0,12.37";
        l.Exp_Delta_Power_List = "1.5";
        l.PA_Gain_List = "-3.45";
        l.Min_Delta_Power_List = "0.5";
        l.Max_Lin_Power_List = "27";
        l.Min_Lin_power_List = "-10";
        RZCAaptParams& a = tx.aapt;
        a.PA_State_List = "2,3";
        a.Fixed_RGI_IQ_backoff_db = 3.0;
        a.Ptarget_margin_db = 3.0;
        a.Ptarget_adjust_db = -1.25;
        params.currentTx = &tx;
        ctx.technology = 1;
        ctx.band = 1;
        ctx.subBand = 0;
        ctx.bandwidthType = 3;
        ctx.frequencyIndex = 1;
        ctx.frequencyKHz = 1925000;
        ctx.paths[0].deviceId = 2;
    }
    ~AaptFixture()
    {
        InstallAptCharV3Source(nullptr);
        GetGlobalRepository()->RemoveValue("AptCharTblV3Present");
        CAptTableInfo::GetInstance().Clear();
    }
};

} // namespace

TEST(AaptBuilder, ThreeKindsWithTheirExecuteSegments)
{
    AaptFixture f;
    CSequenceBuilderAAPT b;
    b.AppendSegments(f.ctx, f.params, f.sw, f.errors);
    ASSERT_TRUE(f.errors.empty()) << f.errors[0];
    ASSERT_EQ(f.sw.segments.size(), 6u);
    EXPECT_TRUE(f.sw.testerSteps.empty());
    ImageDecoder dec;
    for (const CalSeqSegment& s : f.sw.segments)
        dec.Add("segment", s.bytes.data(), 171);
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(f.sw.segments[2 * i].apt);
        dec.Add("aptblock", f.sw.segments[2 * i].apt->bytes.data(), 12270);
    }
    auto d = dec.Decode();
    ASSERT_EQ(d.size(), 9u);
    for (int i = 0; i < 3; ++i) {
        ExpectFields(d[2 * i], {{"content", 1}, {"duration", 4000}, {"build_header", 256}, {"build_code", 6},
                                {"build_id", 65}, {"build_parallel", 0}, {"exec_id", -1}}, "build");
        ExpectFields(d[2 * i + 1], {{"content", 1}, {"duration", 2500}, {"exec_header", 256}, {"exec_code", 6},
                                    {"exec_id", 65}, {"exec_parallel", 0}, {"marker105", 7 + i}, {"build_id", -1}},
                     "execute");
    }
    ExpectFields(d[6], {{"kind", 7}, {"assist", 1}, {"aapt7_frequency", 1930000}, {"aapt7_duration", 600},
                        {"aapt7_states", 3},
                        // PA state 0: four RGIs falling by 1.5 dB from 23.0 dBm.
                        {"aapt7_0_pa", 0}, {"aapt7_0_bias", 900}, {"aapt7_0_icq", 7}, {"aapt7_0_rgis", 4},
                        {"aapt7_0_rgi3", 23}, {"aapt7_0_option", 1}, {"aapt7_0_upower0", 230},
                        {"aapt7_0_upower1", 215}, {"aapt7_0_upower2", 200}, {"aapt7_0_upower3", 185},
                        {"aapt7_0_pa_gain", -34}, {"aapt7_0_limits", 1}, {"aapt7_0_max", 270},
                        {"aapt7_0_min", -100}, {"aapt7_0_min_delta", 5},
                        // PA state 1: "SSS(10,40,10)", the ICQ list too short, default delta 1.0 dB.
                        {"aapt7_1_pa", 1}, {"aapt7_1_icq", 0}, {"aapt7_1_rgis", 4}, {"aapt7_1_rgi0", 10},
                        {"aapt7_1_rgi1", 20}, {"aapt7_1_rgi2", 30}, {"aapt7_1_rgi3", 40}, {"aapt7_1_upower0", 123},
                        {"aapt7_1_upower1", 113}, {"aapt7_1_pa_gain", 0}, {"aapt7_1_max", 0}, {"aapt7_1_min", 300},
                        // PA state 2: the third start power defaults to 10.0 dBm.
                        {"aapt7_2_rgis", 1}, {"aapt7_2_upower0", 100},
                        // Records past the PA states keep the initial state.
                        {"aapt7_3_bias", 3400}, {"aapt7_3_rgi63", 64}},
                 "kind 7");
    ExpectFields(d[7], {{"kind", 8}, {"aapt8_states", 2}, {"aapt8_pa0", 2}, {"aapt8_pa1", 3}, {"aapt8_pa2", 0},
                        {"aapt8_backoff", 30}, {"aapt8_margin", 30}, {"aapt8_adjust", -12}, {"aapt8_disable_psat", 0},
                        {"aapt8_groups", 2}, {"aapt8_group_slot", 0}, {"aapt9_nonzero", 0}},
                 "kind 8");
    ExpectFields(d[8], {{"kind", 9}, {"aapt9_states", 2}, {"aapt9_pa0", 2}, {"aapt9_pa1", 3}, {"aapt8_nonzero", 0}},
                 "kind 9");
    EXPECT_EQ(f.sw.segments[2].apt->groups.size(), 2u);
    ASSERT_EQ(f.source.keys.size(), 2u);
    const AptCharV3QueryKey& k = f.source.keys[0];
    EXPECT_EQ(k.technology, CBandHelper::TechnologyToString(1));
    EXPECT_EQ(k.unit, "frequency");
    EXPECT_EQ(k.value, 1925000);
    EXPECT_EQ(k.rfDevice, 2);
    EXPECT_EQ(k.manufactureId, 0x11);
    EXPECT_EQ(k.productId, 0x22);
    EXPECT_EQ(k.revisionId, 3);
}

TEST(AaptBuilder, DisabledStepsAndNrBandwidthKey)
{
    AaptFixture f;
    f.tx.aapt.Disable_RGI_Delta = 1;
    f.ctx.technology = 18;
    f.ctx.bandwidthType = 7;
    CSequenceBuilderAAPT b;
    b.AppendSegments(f.ctx, f.params, f.sw, f.errors);
    ASSERT_TRUE(f.errors.empty()) << f.errors[0];
    ASSERT_EQ(f.sw.segments.size(), 4u);
    EXPECT_EQ(f.sw.segments[0].apt->bytes[0], 8);
    EXPECT_EQ(f.sw.segments[1].bytes[105], 8);
    EXPECT_EQ(f.sw.segments[2].apt->bytes[0], 9);
    EXPECT_EQ(f.sw.segments[3].bytes[105], 9);
    for (const CalSeqSegment& s : f.sw.segments)
        EXPECT_EQ(s.Get<int32_t>(s.apt ? 36 : 95), 65);
    ASSERT_EQ(f.source.keys.size(), 1u);
    EXPECT_EQ(f.source.keys[0].technology, "NR5GSUB6");
    EXPECT_EQ(f.source.keys[0].bandwidth, "40");
}

TEST(AaptBuilder, RefusedParameters)
{
    struct Case {
        const char* name;
        void (*change)(AaptFixture&);
        const char* message;
        size_t segments;  // appended before the failure
    };
    const Case cases[] = {
        {"no path", [](AaptFixture& f) { f.ctx.paths[0].deviceId = -1; },
         "Error while validating AAPT Cal params - TX path is invalid", 0},
        {"box measurements",
         [](AaptFixture& f) {
             f.tx.common.En_Box_Meas = 1;
             f.ctx.bandwidthList = {1, 2, 3};
         },
         "[DEVud Paramter Validation Failure] Box measurements are enabled, but not supported by AAPT cal.", 0},
        {"three carriers", [](AaptFixture& f) { f.ctx.bandwidthList = {1, 2, 3}; },
         "[DEVud Paramter Validation Failure] Only up to 2 carriers supported, but 3 provided", 0},
        {"no upper bound", [](AaptFixture& f) { f.tx.txLin.Upper_Bound_Frequency.clear(); },
         "[DEVud Paramter Validation Failure] Upper bound frequency list not specified in cal parameter file.", 0},
        {"no AAPT PA states", [](AaptFixture& f) { f.tx.aapt.PA_State_List.clear(); },
         "[DEVud Paramter Validation Failure] No pa states provided in cal parameter file for AAPT cal.", 0},
        {"nine AAPT PA states", [](AaptFixture& f) { f.tx.aapt.PA_State_List = "0,1,2,3,4,5,6,7,8"; },
         "[DEVud Paramter Validation Failure] Number of PA states provided for AAPT cal (9) exceeds the maximum "
         "allowed (8).",
         0},
        {"margin above backoff", [](AaptFixture& f) { f.tx.aapt.Fixed_RGI_IQ_backoff_db = 2.5; },
         "[DEVud Paramter Validation Failure] Power target margin must be less than IQ backoff for fixed RGI sweep", 0},
        {"no table", [](AaptFixture&) { GetGlobalRepository()->SetBool("AptCharTblV3Present", false, 3); },
         "APT Char table was not loaded. Run DEVudInput node to load the char table before executing AAPT cal.", 0},
        {"short upper bound list", [](AaptFixture& f) { f.ctx.frequencyIndex = 2; },
         "[DEVud Paramter Validation Failure] Upper bound frequency list is too short. Length doesn't match the "
         "frequency list in cal parameter file.",
         0},
        {"no linearizer PA states", [](AaptFixture& f) { f.tx.txLin.PA_State_List.clear(); },
         "[DEVud Paramter Validation Failure] No pa states provided in cal parameter file.", 0},
        {"nine linearizer PA states", [](AaptFixture& f) { f.tx.txLin.PA_State_List = "0,1,2,3,4,5,6,7,8"; },
         "[DEVud Paramter Validation Failure] Number of PA states provided (9) exceeds the maximum allowed (8).", 0},
        {"no RGIs", [](AaptFixture& f) { f.tx.txLin.RGI_List = "1;2"; },
         "[DEVud Paramter Validation Failure] No RGI list specified for pa state 2 in cal parameter file.", 0},
        {"65 RGIs", [](AaptFixture& f) { f.tx.txLin.RGI_List = "1;SSS(0,64,1);3"; },
         "[DEVud Paramter Validation Failure] Number of RGIs provided (65) exceeds the maximum allowed (64) for pa "
         "state 1",
         0},
        // Without a characterization source the fixed-RGI step stops after the RGI-delta step.
        {"no source",
         [](AaptFixture& f) {
             InstallAptCharV3Source(nullptr);
             f.tx.aapt.Disable_Psat = 1;
             f.tx.aapt.Disable_RGI_Delta = 1;
         },
         "Not available in this build yet: APTCharV3Table::Query", 2},
    };
    for (const Case& c : cases) {
        AaptFixture f;
        c.change(f);
        CSequenceBuilderAAPT b;
        b.AppendSegments(f.ctx, f.params, f.sw, f.errors);
        ASSERT_EQ(f.errors.size(), 1u) << c.name;
        EXPECT_EQ(f.errors[0], c.message) << c.name;
        EXPECT_EQ(f.sw.segments.size(), c.segments) << c.name;
    }
    // Equal margin and backoff pass (the fixture's values).
    AaptFixture f;
    CSequenceBuilderAAPT b;
    b.AppendSegments(f.ctx, f.params, f.sw, f.errors);
    EXPECT_TRUE(f.errors.empty());
}

TEST(AaptBuilder, MissingSaturatedPowerThrowsUnlessDisabled)
{
    AaptFixture f;
    f.source.answer.psatAvailable = false;
    CSequenceBuilderAAPT b;
    try {
        b.AppendSegments(f.ctx, f.params, f.sw, f.errors);
        ADD_FAILURE() << "no exception";
    } catch (const CApplicationException& e) {
        EXPECT_EQ(e.GetMessageText(),
                  "PSat data was not found in APTBiasChar input file. AAPT cal requires Saturated Power data unless "
                  "explicitly disabled by debug param Disable_Psat \n");
    }
    EXPECT_TRUE(f.sw.segments.empty());
    AaptFixture g;
    g.source.answer.psatAvailable = false;
    g.tx.aapt.Disable_Psat = 1;
    CSequenceBuilderAAPT b2;
    b2.AppendSegments(g.ctx, g.params, g.sw, g.errors);
    EXPECT_TRUE(g.errors.empty());
    EXPECT_EQ(g.sw.segments.size(), 6u);
    EXPECT_EQ(g.sw.segments[2].apt->bytes[12251], 1);
}
