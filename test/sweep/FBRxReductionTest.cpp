#include <gtest/gtest.h>

#include <vector>

#include "base/CApplicationException.h"
#include "phonelib/ftm/TRUX_CalDataManager_Exception.h"
#include "sweep/CFBRxadditionalGainRecordsGeneration.h"
#include "sweep/Sweep.h"

TEST(FBRxReduction, DefaultsOutputSizeAndMethodCheck)
{
    ESCFBRxReductionParams defaults;
    EXPECT_EQ(defaults.reductionMethod, 0xFFFFu);
    EXPECT_EQ(defaults.reductionBandwidth, 5);
    EXPECT_EQ(defaults.gainRatioDb, 4.85);
    EXPECT_EQ(defaults.optimalChannelThreshold, 0.2);
    EXPECT_EQ(defaults.count, 31u);
    EXPECT_EQ(defaults.limit, 0x7FFFu);
    EXPECT_EQ(defaults.optimalChannelLogging, 0);

    std::vector<ESCSweepRecord> none;
    try {
        CFBRxadditionalGainRecordsGeneration g(defaults, none);
        ADD_FAILURE() << "no exception";
    } catch (const CApplicationException& e) {
        EXPECT_EQ(e.GetMessageText(), "Input Record is empty ");
        std::string file;
        int32_t line = 0;
        e.GetSourceLocation(file, line);
        EXPECT_EQ(line, 1602);
    }

    std::vector<ESCSweepRecord> records(3);
    for (ESCSweepRecord& r : records)
        ESC_ResetSweepRecord(&r);
    CFBRxadditionalGainRecordsGeneration g(defaults, records);
    EXPECT_EQ(g.outputCount, 6);
    EXPECT_EQ(g.output.size(), 6u);
    EXPECT_EQ(g.input, records.data());
    EXPECT_FALSE(g.MethodSelected());
    try {
        g.GenerateAdditionalRecords();
        ADD_FAILURE() << "no exception";
    } catch (const CApplicationException& e) {
        EXPECT_EQ(e.GetName(), "GENERAL_EXCEPTION");
        EXPECT_EQ(e.GetMessageText(), "Invalid FB Gain Cal Reduction Method.");
    }

    // Both methods reach the generator, which finds no FBRx gain records
    // among these and says so.
    for (uint32_t method : {0u, 1u}) {
        ESCFBRxReductionParams p;
        p.reductionMethod = method;
        CFBRxadditionalGainRecordsGeneration run(p, records);
        EXPECT_TRUE(run.MethodSelected());
        try {
            run.GenerateAdditionalRecords();
            ADD_FAILURE() << "the generator accepted records without FBRx gain results";
        } catch (TRUX_CalDataManager_Exception* e) {
            EXPECT_STREQ(e->what(), "Input records are empty. Make sure we have valid records to process");
            delete e;
        }
    }
}

TEST(SweepInfoDefaults, FreshRecordHandsTheTesterSideToTheAgent)
{
    ESCSweepInfo info;
    info.header[6] = 9;
    info.testerActionByAgent = 0;
    ESCSweepInfo_Init(info);
    EXPECT_EQ(info.header[6], 0);
    EXPECT_EQ(info.testerActionByAgent & 0xFF, 1u);
    EXPECT_EQ(info.ueActionByAgent, 0);
    EXPECT_EQ(info.recordList.count, 15u);
    EXPECT_EQ(info.recordList.lists.size() + 1, 23u);
    EXPECT_EQ(info.rx.first, 255);
    EXPECT_EQ(info.rx.records.count, 15u);
    EXPECT_EQ(info.limits.limit, 999.0);
    EXPECT_EQ(info.marker, 0xFFFF);
    EXPECT_EQ(info.fbrxReduction.reductionMethod, 0xFFFFu);
    EXPECT_EQ(info.fbrxReduction.gainRatioDb, 4.85);
}
