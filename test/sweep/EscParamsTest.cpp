// The ESC parameter item, the segment timing record and the ESC vocabulary.
#include <gtest/gtest.h>

#include "sweep/CESCParams.h"
#include "sweep/ESCHelperFunctions.h"

TEST(EscParams, FreshItemDefaultsAndIndependentCopies)
{
    CESCParams params;
    EXPECT_EQ(params.name, "");
    EXPECT_EQ(params.paramBlock.commonWords2[0], 0x0FFF);
    EXPECT_EQ(params.paramBlock.settings[2], 5);
    EXPECT_EQ(params.KeepOpen(), 0);
    EXPECT_TRUE(params.paramBlock.sweeps.empty());
    EXPECT_TRUE(params.sweeps.empty());
    EXPECT_EQ(params.multiDut, 0);

    params.paramBlock.sweeps.resize(2);
    params.SetKeepOpen(1);
    sweep s;
    s.records.resize(1);
    s.testerSteps.resize(1);
    params.sweeps.push_back(s);
    ESCSweepInfo info;
    info.rxOffsetsDb = {1.0};
    info.fbrxGainOffsetDeltas[5][2] = 0.5;
    params.sweepInfos.push_back(info);

    CESCParams copy = params;
    copy.sweeps[0].records[0].bytes[10] = 7;
    copy.sweeps[0].testerSteps[0].channel = 99;
    copy.sweepInfos[0].rxOffsetsDb[0] = 2.0;
    copy.sweepInfos[0].fbrxGainOffsetDeltas[5][2] = 1.5;
    copy.paramBlock.sweeps[1].sweepType = 2000;
    EXPECT_EQ(params.sweeps[0].records[0].bytes[10], 0);
    EXPECT_EQ(params.sweeps[0].testerSteps[0].channel, 0);
    EXPECT_EQ(params.sweepInfos[0].rxOffsetsDb[0], 1.0);
    EXPECT_EQ(params.sweepInfos[0].fbrxGainOffsetDeltas[5][2], 0.5);
    EXPECT_EQ(params.paramBlock.sweeps[1].sweepType, 0);
    EXPECT_EQ(copy.KeepOpen(), 1);

    params.InitSweepSettings();
    EXPECT_TRUE(params.paramBlock.sweeps.empty());
    EXPECT_EQ(params.KeepOpen(), 0);
    EXPECT_EQ(params.sweeps.size(), 1u);  // only the parameter block is reset
}

TEST(EscParams, KeyRecordsOrderAndCompare)
{
    EXPECT_TRUE(CProduct() == CProduct());
    EXPECT_FALSE(CProduct() < CProduct());
    EXPECT_EQ(CProduct().key1, 2147483647);
    EXPECT_TRUE(CProduct(1, 9, 9) < CProduct(2, 0, 0));
    EXPECT_TRUE(CProduct(1, 2, 3) < CProduct(1, 2, 4));
    EXPECT_TRUE(CBWInfo(1, 9) < CBWInfo(2, 0));
    EXPECT_TRUE(CBWInfo(1, 1) < CBWInfo(1, 2));
    EXPECT_EQ(CESCSweepFashion().value, 0);
}

TEST(SegmentTiming, DefaultsAndTheFillKeepEverythingElse)
{
    const ESCSegmentTiming fresh;
    EXPECT_EQ(fresh.stepId, -1);
    EXPECT_EQ(fresh.rfMode, 255);
    EXPECT_EQ(fresh.execute, 1);
    EXPECT_EQ(fresh.fbrx, 0);
    EXPECT_EQ(fresh.value1, 1);
    EXPECT_EQ(fresh.durationMs, 0.0);
    EXPECT_EQ(fresh.cwOffsetKHz, 0);
    EXPECT_EQ(fresh.insertedRecord, 0);
    EXPECT_EQ(fresh.testerResult, 0.0);

    ESCSegmentTiming t;
    t.segmentIndex = 12;
    t.fbrx = 1;
    t.firstStep = 1;
    t.insertedRecord = 1;
    t.testerResult = 21.5;
    t.stepKind = 7;
    ESCSegmentTiming& same = ESC_InitSegmentTiming(t, 300, 23.0, 1500.0, -60.0, 9, 3, 4, 0, 500, -1);
    EXPECT_EQ(&same, &t);
    EXPECT_EQ(t.channel, 300);
    EXPECT_EQ(t.expectedUplinkDbm, 23.0);
    EXPECT_EQ(t.durationMs, 1.5);
    EXPECT_EQ(t.downlinkDbm, -60.0);
    EXPECT_EQ(t.rfMode, 9);
    EXPECT_EQ(t.bandwidthTypeA, 3);
    EXPECT_EQ(t.bandwidthTypeB, 4);
    EXPECT_EQ(t.execute, 0);
    EXPECT_EQ(t.cwOffsetKHz, 500);
    EXPECT_EQ(t.stepId, -1);
    EXPECT_EQ(t.segmentIndex, 12);
    EXPECT_EQ(t.fbrx, 1);
    EXPECT_EQ(t.firstStep, 1);
    EXPECT_EQ(t.insertedRecord, 1);
    EXPECT_EQ(t.testerResult, 21.5);
    EXPECT_EQ(t.stepKind, 7);
}

TEST(EscVocabulary, SweepTypeNamesAndSegmentErrorTexts)
{
    const std::pair<int32_t, const char*> names[] = {
        {0, "MAX_BIAS_LINEARIZER"}, {114, "MULIT_BAND_RX_CHARACTERIZED_INTRA_CAL"}, {2000, "SEQ_CAL_CONNECTED_V2"},
        {2003, "SEQ_CAL_IDC"},      {111, ""}, {1002, ""}, {2002, ""}, {-1, ""}, {65536 + 2000, ""},
    };
    for (const auto& [type, name] : names)
        EXPECT_EQ(ESC_SweepTypeName(type), name) << type;

    EXPECT_EQ(ESC_SegmentErrorText(6), "FTM_CAL_SEG_ERR_INVALID_RFM_MODE - Incorrect RFM Mode");
    EXPECT_EQ(ESC_SegmentErrorText(1), "FTM_CAL_SEG_ERR_SEG_DURATION_OVERRUN - ISR Overrun/Segment duration too short");
    EXPECT_EQ(ESC_SegmentErrorText(1u << 30), "FTM_CAL_SEG_ERR_DATA_FAILURE - Data Opcode Failed");
    EXPECT_EQ(ESC_SegmentErrorText(0), "UNKNOWN ERROR CODE");
    EXPECT_EQ(ESC_SegmentErrorText(1u << 31), "UNKNOWN ERROR CODE");
    EXPECT_EQ(ESC_SegmentErrorText(uint64_t(1) << 40), "UNKNOWN ERROR CODE");
}
