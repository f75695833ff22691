// Dictionary keys used in a real data set: entries found by exact text, the
// creator's attributes kept, the writer's formatter applied.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "base/IDataSet.h"
#include "keys/CallbackKeys.h"
#include "keys/FtmCommandKeys.h"
#include "keys/RadioSetupKeys.h"
#include "keys/RfPathRecordKeys.h"
#include "keys/SuiteGlobalConfigKeys.h"
#include "keys/BenchConditionKeys.h"

namespace {

const ParameterText* FindParameter(const std::vector<ParameterText>& all, const std::string& text) {
    for (const auto& p : all)
        if (p.key.key == text) return &p;
    return nullptr;
}

TEST(KeysInDataSet, TwinConstantsShareOneEntryWithTheCreatorsAttributes) {
    CGenericDataSet ds;
    ds.SetParameter(RadioSetupKeys::kFadingScenarioSecond, int32_t{5});
    ds.SetParameter(RadioSetupKeys::kFadingScenario, int32_t{7});
    std::vector<ParameterText> all;
    ds.GetParameterTexts(all);
    ASSERT_EQ(all.size(), 1u);
    EXPECT_EQ(all[0].key.label, "Fading Scnario");
    EXPECT_EQ(all[0].key.units, " ");
    EXPECT_EQ(all[0].key.lp, 0);  // logged, though the other constant has 1000
    EXPECT_EQ(all[0].text, "7");

    CGenericDataSet other;
    other.SetParameter(BenchConditionKeys::kPowerSupplyToggleDelay, int32_t{500});
    other.SetParameter(SuiteGlobalConfigKeys::kPowerSupplyToggleDelay, int32_t{600});
    other.GetParameterTexts(all);
    ASSERT_EQ(all.size(), 1u);
    EXPECT_EQ(all[0].key.lp, 1000);
    EXPECT_EQ(all[0].key.units, "");
    EXPECT_EQ(all[0].text, "600");
}

// The twin "RXChain" constants carry different formatters: the entry keeps
// the creator's label and takes the formatter of the last writer.
TEST(KeysInDataSet, TwinConstantsShowTheLastWritersFormatter) {
    CGenericDataSet ds;
    ds.SetParameter(RadioSetupKeys::kRXChain, int32_t{2});
    EXPECT_EQ(ds.GetParameterText(RadioSetupKeys::kRXChain), "DIVERSITY");
    ds.SetParameter(RadioSetupKeys::kRXChainSecond, int32_t{2});
    EXPECT_EQ(ds.GetParameterText(RadioSetupKeys::kRXChain), "DUAL");
    ds.SetParameter(RadioSetupKeys::kRXChain, int32_t{2});
    EXPECT_EQ(ds.GetParameterText(RadioSetupKeys::kRXChainSecond), "DIVERSITY");
    std::vector<ParameterText> all;
    ds.GetParameterTexts(all);
    ASSERT_EQ(all.size(), 1u);
    EXPECT_EQ(all[0].key.label, "RX Chain");
}

TEST(KeysInDataSet, BlanksInKeyTextsCount) {
    CGenericDataSet ds;
    ds.SetParameter(FtmCommandKeys::DevicePath::kMasterDeviceID, int32_t{3});
    EXPECT_TRUE(ds.HasParameter(ParamKey(" Master Device ID ")));
    EXPECT_FALSE(ds.HasParameter(ParamKey("Master Device ID")));
    ds.SetParameter(RfPathRecordKeys::kNDRState, int32_t{1});
    EXPECT_TRUE(ds.HasParameter(RfPathRecordKeys::kNDRState2));
    std::vector<ParameterText> all;
    ds.GetParameterTexts(all);
    ASSERT_NE(FindParameter(all, "NDR State"), nullptr);
}

TEST(KeysInDataSet, StoredValuesShowThroughTheKeysFormatter) {
    CGenericDataSet ds;
    ds.SetResult(RfPathRecordKeys::kPathType, int32_t{1});
    ds.SetResult(RfPathRecordKeys::kSignalPathCapability, int32_t{3});
    ds.SetResult(RfPathRecordKeys::kSignalPath, int32_t{42});
    EXPECT_EQ(ds.GetResultText(RfPathRecordKeys::kPathType), "DRx");
    EXPECT_EQ(ds.GetResultText(RfPathRecordKeys::kSignalPathCapability), " Default  Alt Path ");
    EXPECT_EQ(ds.GetResultText(RfPathRecordKeys::kSignalPath), "42");
    ds.SetParameter(CallbackKeys::kCallbackEvent, int32_t{-1});
    EXPECT_EQ(ds.GetParameterText(CallbackKeys::kCallbackEvent), "ForgetAllCallbacks");
    ds.SetParameter(CallbackKeys::kRegisterCallback, true);
    EXPECT_EQ(ds.GetParameterText(CallbackKeys::kRegisterCallback), "Yes");
}

}  // namespace
