#include <gtest/gtest.h>

#include "ImageDecoder.h"
#include "base/CApplicationException.h"
#include "PathRecordItems.h"
#include "keys/RfPathRecordKeys.h"
#include "keys/rfpath/HierarchicalRFConfigRepository.h"
#include "phonelib/band/CBandHelper.h"
#include "sweep/CSequenceBuilderRadioSetup.h"
#include "sweep/CSequenceBuilderRadioSetupV01.h"

namespace {

using namespace RfPathRecordKeys;

BandPathRecord PathRecord(uint32_t signal, uint16_t device, uint16_t antenna, uint8_t pathType, uint32_t rxSignal,
                          uint16_t rxDevice, uint16_t rxAntenna, uint8_t nv, int32_t antennaNumber)
{
    BandPathRecord r;
    PutPathItem(r, kSignalPath, signal);
    PutPathItem(r, kRFMDevice, device);
    PutPathItem(r, kAntennaPath, antenna);
    PutPathItem(r, kTxRxCalibrationAction, uint32_t(1));
    PutPathItem(r, kPathType, pathType);
    PutPathItem(r, kAssociatedRxSignalPath, rxSignal);
    PutPathItem(r, kAssociatedRxRFMDevice, rxDevice);
    PutPathItem(r, kAssociatedRxAntennaPath, rxAntenna);
    PutPathItem(r, kAntennaConfigType, uint32_t(0));
    PutPathItem(r, kNVContainer, nv);
    PutPathItem(r, kAntennaNumber, antennaNumber);
    return r;
}

// LTE band 7 with two path records in the process-wide RF configuration.
BandPathInfo* Band7Paths()
{
    BandPathInfo* band = GetHierarchicalRFConfigRepository()->GetBandPathInfo(10, 7, 0);
    if (band->GetPaths().empty()) {
        BandPathRecord a = PathRecord(40, 1, 0, 0, 41, 2, 1, 2, 6);
        BandPathRecord b = PathRecord(50, 3, 1, 1, 51, 4, 2, 5, 8);
        band->AddPath(a, 0);
        band->AddPath(b, 0);
    }
    return band;
}

struct ListFixture {
    ESCSweepParams params;
    SweepContext ctx;
    ESCSweepInfo info;
    sweep sw;
    std::vector<std::string> errors;
    ListFixture()
    {
        params.sweepType = 1000;
        params.bands.resize(1);
        RZCCommonParams& c = params.bands[0].common;
        c.Config_Seg_Duration_us = 60000;
        c.Tuning_Seg_Duration_us = 36000;
        c.Meas_Seg_Duration_us = 1000;
        c.Tx_Waveform_Type = 1;
        c.LTE_Num_RBs = 50;
        c.LTE_Start_RB = 2;
        ctx.technology = 10;
        ctx.band = 7;
        ctx.rfMode = CBandHelper::BandNumberToRFMode(7, 10);
        ctx.bandwidthList = {3};
        ctx.bandwidthType = 3;
        ctx.bandwidthIndex = 0;
        ctx.channel = 21100;
        ctx.channelIndex = 0;
        ctx.bandIndex = 0;
        ctx.rfPathIndex = 0;
        ctx.builderIndex = 0;
        ctx.segmentKind = 1;
        sw.sweepNumber = 9;
    }
};

} // namespace

TEST(RadioSetupRecord, ListModeRecordsAndStepsByKindOfChange)
{
    struct Case {
        const char* name;
        void (*first)(ListFixture&);  // applied before the first call
        void (*second)(ListFixture&); // applied before the second call (null: single call)
        std::vector<uint16_t> durations;  // of the records after the last call
        std::vector<uint8_t> active;
        size_t steps;
    } cases[] = {
        {"technology change: build, polling, empty", [](ListFixture&) {}, nullptr, {60000, 1000, 0}, {1, 0, 0}, 62},
        {"GSM, channel index 1: no tester steps",
         [](ListFixture& f) { f.ctx.technology = 2; f.ctx.band = 900; f.ctx.channel = 10; f.ctx.channelIndex = 1; f.ctx.bandwidthList = {}; },
         nullptr, {60000, 1000, 0}, {1, 0, 0}, 0},
        {"band change", [](ListFixture&) {}, [](ListFixture& f) { f.ctx.band = 3; f.ctx.channel = 19575; },
         {60000, 1000, 0, 60000}, {1, 0, 0, 1}, 62 + 60},
        {"channel change: build and execute", [](ListFixture&) {}, [](ListFixture& f) { f.ctx.channel = 21200; },
         {60000, 1000, 0, 36000, 1000}, {1, 0, 0, 1, 1}, 62 + 36 + 1},
        {"same context twice", [](ListFixture&) {}, [](ListFixture&) {}, {60000, 1000, 0}, {1, 0, 0}, 62},
        {"RSB sweep, path change without a path duration",
         [](ListFixture& f) { f.params.rxOptions.Enable_PRx_RSB = 1; f.params.bands[0].common.Tuning_Path_Seg_Duration_us = 0; },
         [](ListFixture& f) { f.ctx.rfPathIndex = 1; }, {60000, 1000, 0, 60000}, {1, 0, 0, 1}, 62 + 60},
    };
    for (const Case& c : cases) {
        ListFixture f;
        c.first(f);
        CSequenceBuilderRadioSetup b;
        b.AppendSquenceActivities(f.ctx, f.params, f.sw, f.info, f.errors);
        if (c.second != nullptr) {
            c.second(f);
            b.AppendSquenceActivities(f.ctx, f.params, f.sw, f.info, f.errors);
        }
        EXPECT_TRUE(f.errors.empty()) << c.name;
        ASSERT_EQ(f.sw.records.size(), c.durations.size()) << c.name;
        for (size_t k = 0; k < c.durations.size(); ++k) {
            EXPECT_EQ(f.sw.records[k].Get<uint16_t>(16), c.durations[k]) << c.name << " " << k;
            EXPECT_EQ(f.sw.records[k].bytes[58145], c.active[k]) << c.name << " " << k;
        }
        EXPECT_EQ(f.sw.testerSteps.size(), c.steps) << c.name;
        EXPECT_EQ(b.m_context.channel, f.ctx.channel) << c.name;
    }
}

TEST(RadioSetupRecord, ListModeImagesDecode)
{
    Band7Paths();
    ListFixture f;
    f.ctx.paths[0].recordIndex = 0;
    CSequenceBuilderRadioSetup b;
    b.AppendSquenceActivities(f.ctx, f.params, f.sw, f.info, f.errors);
    ASSERT_EQ(f.sw.records.size(), 3u);
    ImageDecoder dec;
    dec.Add("record", f.sw.records[0].bytes.data(), f.sw.records[0].bytes.size());
    dec.Add("radiosetup", f.sw.records[0].bytes.data() + 20445, 4854);
    dec.Add("record", f.sw.records[1].bytes.data(), f.sw.records[1].bytes.size());
    auto d = dec.Decode();
    ASSERT_EQ(d.size(), 3u);
    ExpectFields(d[0],
                 {{"duration", 60000}, {"build_header", 256}, {"build_code", 1}, {"build_id", 0}, {"build_parallel", 0},
                  {"exec_id", -1}, {"in_use", 1}, {"sweep_number", 9}},
                 "build record");
    ExpectFields(d[1], {{"format", 0}, {"type", 0}, {"technology", 10}, {"operation", 0}, {"count", 2}}, "set-up area");
    // Role 1 from the record's associated Rx path (downlink channel), role 0 the path itself.
    ExpectFields(d[1],
                 {{"e0_band", 7}, {"e0_bandwidth", 3}, {"e0_channel_present", 1}, {"e0_channel", 3100},
                  {"e0_rfm_device", 2}, {"e0_signal_path", 41}, {"e0_antenna_path", 1}, {"e0_reserved", 0},
                  {"e0_nv_container", 2}, {"e0_role", 1}, {"e0_waveform", 1}, {"e0_zero50", 0}, {"e0_rb_count", 50},
                  {"e0_rb_start", 2}},
                 "entry 0");
    ExpectFields(d[1], {{"e1_channel", 21100}, {"e1_rfm_device", 1}, {"e1_signal_path", 40}, {"e1_role", 0}}, "entry 1");
    ExpectFields(d[2],
                 {{"duration", 1000}, {"in_use", 0}, {"poll_header", 256}, {"poll_timeout_us", 40000}, {"poll_condition", 8},
                  {"poll_build_code", 1}, {"poll_build_id", 0}, {"sweep_number", 9}},
                 "polling record");
    EXPECT_EQ(f.sw.records[1].bytes[58111], 1);
    // The build steps carry the primary path's antenna number.
    EXPECT_EQ(f.sw.testerSteps[0].stepId, 6);
}

TEST(RadioSetupRecord, PathPairFromTheContextRecords)
{
    BandPathInfo* band = Band7Paths();
    ListFixture f;
    f.ctx.paths[0].recordIndex = 0;
    // The pair is ordered by "PathType": the record of type 1 goes second.
    f.ctx.paths[0].primaryRecord = band->GetPath(1);
    f.ctx.paths[0].associatedRecord = band->GetPath(0);
    f.ctx.bandwidthList = {3, 5};
    CSequenceBuilderRadioSetup b;
    std::vector<RadioPathEntry> paths;
    b.BuildRadioPathList(f.ctx, paths);
    struct Expected {
        int32_t signal, role;
        uint8_t bandwidth;
    } expected[] = {{40, 1, 3}, {50, 2, 3}, {40, 0, 3}, {40, 1, 5}, {50, 2, 5}, {40, 0, 5}};
    ASSERT_EQ(paths.size(), 6u);
    for (size_t k = 0; k < 6; ++k) {
        EXPECT_EQ(paths[k].signalPath, expected[k].signal) << k;
        EXPECT_EQ(paths[k].role, expected[k].role) << k;
        EXPECT_EQ(paths[k].bandwidth, expected[k].bandwidth) << k;
    }
    // A record without a key the list needs raises the error naming it.
    BandPathRecord bare;
    f.ctx.paths[0].primaryRecord = &bare;
    f.ctx.paths[0].associatedRecord = nullptr;
    f.ctx.paths[0].recordIndex = -1;
    try {
        b.BuildRadioPathList(f.ctx, paths);
        ADD_FAILURE() << "no exception";
    } catch (const CApplicationException& e) {
        EXPECT_EQ(e.GetMessageText(), "Signal Path");
        std::string file;
        int32_t line = 0;
        e.GetSourceLocation(file, line);
        EXPECT_EQ(file, "SUITE/Utilities/RFConfigQuickAccess/RFConfigQuickAccess");
        EXPECT_EQ(line, 107);
    }
}

TEST(RadioSetupRecord, MatrixModeGroups)
{
    struct Case {
        const char* name;
        int32_t kind;
        int32_t bandIndex;
        uint32_t duration;
        std::vector<std::vector<uint16_t>> groups;  // record durations per new group
        std::vector<size_t> steps;                  // tester steps per new group
        std::vector<uint8_t> filler;                // filler marker of each group's first record
        int32_t finalKey;
    } cases[] = {
        {"kind 6 on a later band, 36000 us", 6, 1, 36000,
         {{10000}, {10000}, {10000}, {10000}, {10000}}, {10, 10, 10, 6, 10}, {0, 1, 1, 1, 1}, 6},
        // 25000 with step 1000: three groups of 10, 10 and 5 steps (the third
        // record still lasts 10000, so the key moves on), a fourth group gets a
        // filler with 10 steps.
        {"kind 6, 25000 us", 6, 1, 25000, {{10000}, {10000}, {10000}, {10000}}, {10, 10, 5, 10}, {0, 1, 1, 1}, 5},
        // The first band: the set-up and its polling record in one group,
        // padded with a filler.
        {"kind 6 on the first band", 6, 0, 6000, {{6000, 1000, 3000}}, {6 + 4}, {0}, 2},
    };
    for (const Case& c : cases) {
        ESCSweepParams params;
        params.sweepType = 1000;
        params.bands.resize(2);
        for (auto& band : params.bands) {
            band.common.Config_Seg_Duration_us = int32_t(c.duration);
            band.common.Meas_Seg_Duration_us = 1000;
        }
        SweepContext ctx;
        ctx.fashion = 0;
        ctx.technology = 10;
        ctx.band = 7;
        ctx.bandIndex = c.bandIndex;
        ctx.rfPathIndex = 0;
        ctx.bandwidthIndex = 0;
        ctx.channelIndex = 0;
        ctx.builderIndex = 0;
        ctx.segmentKind = c.kind;
        ctx.stepsPerGroup = 10;
        ctx.recordGroupKey = 0;
        ctx.channel = 21100;
        ctx.rfMode = CBandHelper::BandNumberToRFMode(7, 10);
        CSequenceBuilderRadioSetup b;
        sweep sw;
        ESCSweepInfo info;
        std::vector<std::string> errors;
        b.AppendSquenceActivities(ctx, params, sw, info, errors);
        EXPECT_TRUE(errors.empty()) << c.name;
        for (size_t g = 0; g < c.groups.size(); ++g) {
            const int32_t key = int32_t(g) + 1;
            const auto& recs = sw.keyedRecords[key];
            ASSERT_EQ(recs.size(), c.groups[g].size()) << c.name << " group " << key;
            for (size_t k = 0; k < recs.size(); ++k)
                EXPECT_EQ(recs[k].Get<uint16_t>(16), c.groups[g][k]) << c.name << " group " << key << " record " << k;
            EXPECT_EQ(recs[0].bytes[4], c.filler[g]) << c.name << " group " << key;
            EXPECT_EQ(sw.keyedTesterSteps[key].size(), c.steps[g]) << c.name << " group " << key;
        }
        EXPECT_EQ(ctx.recordGroupKey, c.finalKey) << c.name;
        EXPECT_TRUE(sw.keyedRecords[c.finalKey].empty()) << c.name;
    }
}

TEST(RadioSetupRecord, RefusalsAndKindsWithoutSetUp)
{
    {
        ListFixture f;
        f.ctx.fashion = 2;
        CSequenceBuilderRadioSetup b;
        try {
            b.AppendSquenceActivities(f.ctx, f.params, f.sw, f.info, f.errors);
            ADD_FAILURE() << "no exception";
        } catch (const CApplicationException& e) {
            EXPECT_EQ(e.GetMessageText(),
                      " Invalid Sweep Fashion : 2 encountered by the builder.CSequenceBuilderRadioSetup::AppendSquenceActivities45");
        }
    }
    for (int32_t kind : {2, 5, 8, 11, 14, 0xFFFF}) {
        ListFixture f;
        f.ctx.segmentKind = kind;
        CSequenceBuilderRadioSetup b;
        b.AppendSquenceActivities(f.ctx, f.params, f.sw, f.info, f.errors);
        EXPECT_TRUE(f.sw.records.empty()) << kind;
        EXPECT_EQ(b.m_context.technology, kind == 0xFFFF ? -1 : 10) << kind;
    }
    {
        ListFixture f;
        f.params.bands[0].common.Meas_Seg_Duration_us = 0;
        CSequenceBuilderRadioSetup b;
        b.AppendSquenceActivities(f.ctx, f.params, f.sw, f.info, f.errors);
        EXPECT_EQ(f.errors,
                  std::vector<std::string>{"Invalid Meas_Seg_Duration_us: 0 passed.CSequenceBuilderRadioSetup::AppendListModeRadioSetup"});
        EXPECT_TRUE(f.sw.records.empty());
    }
    {
        // A 70000 us set-up is reported and bounded to 65000, never its low 16 bits.
        ListFixture f;
        f.params.bands[0].common.Config_Seg_Duration_us = 70000;
        CSequenceBuilderRadioSetup b;
        b.AppendSquenceActivities(f.ctx, f.params, f.sw, f.info, f.errors);
        ASSERT_EQ(f.errors.size(), 1u);
        ASSERT_FALSE(f.sw.records.empty());
        EXPECT_EQ(f.sw.records[0].Get<uint16_t>(16), 65000);
        EXPECT_EQ(f.sw.testerSteps.size(), 65u + 2u);
    }
}

TEST(RadioSetupV01, SegmentsFromTheStepFrequency)
{
    Band7Paths();
    ListFixture f;
    f.params.sweepType = 2000;
    f.ctx.paths[0].recordIndex = 0;
    f.ctx.frequencyMode = 1;
    f.ctx.frequencyKHz = 2535000;  // channel 21100
    f.ctx.frequencyIndex = 0;
    f.ctx.channel = -1;
    CSequenceBuilderRadioSetupV01 b;
    b.AppendSegments(f.ctx, f.params, f.sw, f.errors);
    EXPECT_TRUE(f.errors.empty());
    EXPECT_EQ(f.ctx.channel, 21100);
    ASSERT_EQ(f.sw.segments.size(), 2u);
    EXPECT_EQ(f.sw.testerSteps.size(), 60u + 1u);
    ImageDecoder dec;
    dec.Add("segment", f.sw.segments[0].bytes.data(), 171);
    dec.Add("radiosetup", f.sw.segments[0].radioSetup->bytes.data(), 4854);
    dec.Add("segment", f.sw.segments[1].bytes.data(), 171);
    dec.Add("polling", f.sw.segments[1].polling.get(), 32);
    auto d = dec.Decode();
    ASSERT_EQ(d.size(), 4u);
    ExpectFields(d[0], {{"content", 1}, {"duration", 60000}, {"build_code", 1}, {"build_id", 0}, {"exec_id", -1}}, "build");
    ExpectFields(d[1], {{"format", 0}, {"type", 0}, {"technology", 10}, {"count", 2}}, "block");
    // Byte 47 holds the low byte of the signal path in this form.
    ExpectFields(d[1], {{"e0_signal_path", 41}, {"e0_nv_container", 41}, {"e0_channel", 3100}, {"e1_nv_container", 40}},
                 "entries");
    ExpectFields(d[2], {{"content", 0}, {"duration", 1000}, {"build_id", -1}}, "polling segment");
    ExpectFields(d[3], {{"enable", 1}, {"timeout_us", 40000}, {"condition", 8}, {"build_code", 1}, {"build_id", 0}},
                 "polling block");

    // A new frequency on the same path: build and execute of the tuning time.
    f.ctx.frequencyKHz = 2536000;
    b.AppendSegments(f.ctx, f.params, f.sw, f.errors);
    ASSERT_EQ(f.sw.segments.size(), 4u);
    EXPECT_EQ(f.sw.segments[2].Get<uint16_t>(14), 36000);
    EXPECT_EQ(f.sw.segments[3].Get<uint16_t>(14), 36000);
    EXPECT_EQ(f.sw.segments[3].Get<uint16_t>(93), 1);
    EXPECT_EQ(f.sw.segments[3].Get<int32_t>(95), f.sw.segments[2].Get<int32_t>(36));
    EXPECT_EQ(f.sw.testerSteps.size(), 61u + 36u + 1u);

    // A frequency the band does not have: reported, nothing built.
    f.ctx.frequencyKHz = -1;
    b.AppendSegments(f.ctx, f.params, f.sw, f.errors);
    EXPECT_EQ(f.errors, std::vector<std::string>{"Invalid frequency -1. CSequenceBuilderRadioSetupV01::AppendSegments345"});
    EXPECT_EQ(f.sw.segments.size(), 4u);
}

TEST(RadioSetupRecord, FbrxSkipPathSuppressesTheSetUp)
{
    Band7Paths();
    struct Case {
        const char* name;
        uint8_t fbrxOn;
        ESCLookupKey key;  // the entry that carries Skip_Path
        bool skipped;
    };
    const Case cases[] = {
        {"primary path skipped", 1, ESCLookupKey::ForPath(40, 1, 0), true},
        {"wildcard entry answers every path", 1, ESCLookupKey::Wildcard(), true},
        {"only the paired Rx path skipped: not a primary path", 1, ESCLookupKey::ForPath(41, 2, 1), false},
        {"band without FBRx gain", 0, ESCLookupKey::ForPath(40, 1, 0), false},
    };
    for (const Case& c : cases) {
        for (uint16_t sweepType : {uint16_t(1000), uint16_t(2000)}) {
            ListFixture f;
            f.params.sweepType = sweepType;
            f.ctx.paths[0].recordIndex = 0;
            f.params.bands[0].rxOptions.Enable_FBRx_Gain = c.fbrxOn;
            RZCFBRxGainParams skip;
            skip.Skip_Path = 1;
            f.params.bands[0].fbrxGainByPath.Insert(c.key, skip);
            const int32_t before = f.ctx.segmentNumber;
            size_t built = 0;
            int32_t storedTechnology = 0;
            if (sweepType == 1000) {
                CSequenceBuilderRadioSetup b;
                b.AppendSquenceActivities(f.ctx, f.params, f.sw, f.info, f.errors);
                built = f.sw.records.size();
                storedTechnology = b.m_context.technology;
            } else {
                f.ctx.frequencyMode = 1;  // this form always converts the step frequency
                f.ctx.frequencyKHz = 2535000;
                f.ctx.frequencyIndex = 0;
                CSequenceBuilderRadioSetupV01 b;
                b.AppendSegments(f.ctx, f.params, f.sw, f.errors);
                built = f.sw.segments.size();
                storedTechnology = b.m_context.technology;
            }
            EXPECT_TRUE(f.errors.empty()) << c.name;
            if (c.skipped) {
                EXPECT_EQ(built, 0u) << c.name << " " << sweepType;
                EXPECT_TRUE(f.sw.testerSteps.empty()) << c.name;
                EXPECT_EQ(f.ctx.segmentNumber, before) << c.name;
                EXPECT_EQ(storedTechnology, -1) << c.name << ": the stored context is not updated";
            } else {
                EXPECT_GT(built, 0u) << c.name << " " << sweepType;
            }
        }
    }
}
