#include <gtest/gtest.h>

#include "base/CApplicationException.h"
#include "sweep/CSequenceBuilder.h"

TEST(BuilderBase, CompareRadioConfigReportsTheFirstDifferenceInOrder)
{
    SweepContext a;
    a.technology = 10;
    a.band = 3;
    a.subBand = 0;
    a.rfPathIndex = 1;
    a.bandwidthIndex = 0;
    a.channel = 19500;
    struct Case {
        const char* name;
        void (*change)(SweepContext&);
        int32_t expected;
    } cases[] = {
        {"same", [](SweepContext&) {}, 255},
        {"technology and all", [](SweepContext& b) { b.technology = 1; b.band = 9; b.channel = 1; }, 0},
        {"band", [](SweepContext& b) { b.band = 7; b.rfPathIndex = 3; }, 1},
        {"sub-band", [](SweepContext& b) { b.subBand = 1; b.channel = 3; }, 1},
        {"path", [](SweepContext& b) { b.rfPathIndex = 2; b.bandwidthIndex = 1; }, 2},
        {"bandwidth before channel", [](SweepContext& b) { b.bandwidthIndex = 1; b.channel = 20000; }, 4},
        {"channel", [](SweepContext& b) { b.channel = 20000; }, 3},
    };
    CSequenceBuilder builder;
    for (const Case& c : cases) {
        SweepContext b = a;
        c.change(b);
        int32_t out = -7;
        builder.CompareRadioConfig(a, b, out);
        EXPECT_EQ(out, c.expected) << c.name;
    }
    // A fresh builder's stored context differs from any step in technology.
    int32_t out = -7;
    builder.CompareRadioConfig(a, builder.m_context, out);
    EXPECT_EQ(out, 0);
}

TEST(BuilderBase, ChannelAndFrequencyByRfmPathType)
{
    EXPECT_EQ(CSequenceBuilder::getChannelBasedOnRFMPath(-1, 0, 7), -1);
    EXPECT_EQ(CSequenceBuilder::getChannelBasedOnRFMPath(18300, 0, 0), 18300);
    EXPECT_EQ(CSequenceBuilder::getFrequencyBasedOnRFMPath(1950000000ull, 0, 0), 1950000000ull);
    try {
        CSequenceBuilder::getChannelBasedOnRFMPath(100, 0, 3);
        ADD_FAILURE() << "no exception";
    } catch (const CApplicationException& e) {
        EXPECT_EQ(e.GetMessageText(),
                  "Channel conversion requested for unsupported Radio Config Type. UL Channel: 100, RFM Path Type: "
                  "3getChannelBasedOnRFMPath");
    }
    try {
        CSequenceBuilder::getFrequencyBasedOnRFMPath(1950000000ull, 0, -1);
        ADD_FAILURE() << "no exception";
    } catch (const CApplicationException& e) {
        EXPECT_EQ(e.GetMessageText(),
                  "Frequency conversion requested for unsupported Radio Config Type. UL Frequency (Hz): 1950000000, RFM "
                  "Path Type: -1\nfunction name: getFrequencyBasedOnRFMPath");
    }
}

TEST(BuilderBase, AdvanceSegmentNumber)
{
    struct Case {
        int32_t kind, band, path, bw, freqMode, channelIndex, freqIndex, builder, start, expected;
    } cases[] = {
        {2, 1, 2, 3, 0, 4, 9, 5, 7, 7 + 500000 + 40000 + 6000 + 400 + 50},
        {2, 1, 2, 3, 1, 4, 9, 5, 7, 7 + 500000 + 40000 + 6000 + 900 + 50},
        {6, 0, 0, 0, 0, 0, -1, 1, 0, 10010},
        // The unset indices of a default context count as -1.
        {0xFFFF, -1, -1, 0, 0, -1, -1, -1, 0, -500000 - 20000 - 100 - 10},
    };
    for (const Case& c : cases) {
        SweepContext x;
        x.segmentKind = c.kind;
        x.bandIndex = c.band;
        x.rfPathIndex = c.path;
        x.bandwidthIndex = c.bw;
        x.frequencyMode = uint8_t(c.freqMode);
        x.channelIndex = c.channelIndex;
        x.frequencyIndex = c.freqIndex;
        x.builderIndex = c.builder;
        x.segmentNumber = c.start;
        EXPECT_EQ(x.AdvanceSegmentNumber(), c.expected);
        EXPECT_EQ(x.segmentNumber, c.expected);
    }
}

TEST(BuilderBase, TesterStepTiming)
{
    TesterStepRecord step = BlankTesterStep();
    EXPECT_EQ(step.stepId, -1);
    EXPECT_EQ(step.rfMode, 255);
    EXPECT_EQ(step.execute, 0);
    EXPECT_EQ(step.value1, 1);
    step.segmentIndex = 12;
    ESC_InitSegmentTiming(step, 300, 23.5, 2500.0, -115.0, 9, 3, 4, 1, 15, -1);
    EXPECT_EQ(step.channel, 300);
    EXPECT_DOUBLE_EQ(step.expectedUplinkDbm, 23.5);
    EXPECT_DOUBLE_EQ(step.durationMs, 2.5);
    EXPECT_DOUBLE_EQ(step.downlinkDbm, -115.0);
    EXPECT_EQ(step.rfMode, 9);
    EXPECT_EQ(step.bandwidthTypeA, 3);
    EXPECT_EQ(step.bandwidthTypeB, 4);
    EXPECT_EQ(step.execute, 1);
    EXPECT_EQ(step.cwOffsetKHz, 15);
    EXPECT_EQ(step.segmentIndex, 12);
}
