// Reset counts per purpose and UUT, and the report's data sets with their
// limits and details.
#include <gtest/gtest.h>

#include "PhoneTestSupport.h"
#include "base/CDataSetCollection.h"
#include "base/IDataSet.h"
#include "phone/CPhoneResetManager.h"
#include "repository/IGlobalRepository.h"

using namespace phone_test;

namespace {

class PhoneResetCountsTest : public PhoneLayerTest {
protected:
    void SetUp() override
    {
        PhoneLayerTest::SetUp();
        uut = "COUNTS-" + std::to_string(NextPort());
        repository->SetString("UUTID", uut, 3);
    }
    PhoneResetCounts& Counts() { return manager.CountsOf(uut); }
    static std::string Text(IDataSet& set, const char* key)
    {
        return set.GetResultText(ParamKey(key));
    }

    IGlobalRepository* repository = GetGlobalRepository();
    CPhoneResetManager& manager = CPhoneResetManager::Instance();
    std::string uut;
};

TEST_F(PhoneResetCountsTest, MasksAreCountedPerPurposeAndUnknownMasksAreReported)
{
    struct Case {
        uint32_t mask;
        std::vector<uint32_t> counted;
        std::string debug;      // what the update writes to the debug stream
        std::string invalid;    // "" when no invalid-mask message
    };
    const Case cases[] = {
        {0x3, {0x1, 0x2}, "Phone Reset Count (General) = 1\nPhone Reset Count (Lost Diag) = 1\n", ""},
        {0x0, {0x40000000}, "NoMatch\n", "0x0"},
        {0x80, {0x40000000}, "NoMatch\n", "0x80"},
        {0xABC00, {0x40000000}, "NoMatch\n", "0xabc00"},
        {0x40000000, {0x40000000}, "Phone Reset Count (Unknown) = 1\n", ""},
        {0x60, {0x20, 0x40}, "Phone Reset Count (Measurement Failure) = 1\nPhone Reset Count (Registration Failure) = 1\n",
         ""},
    };
    for (const Case& c : cases) {
        SetUp();
        streams.Clear();
        manager.UpdateResetCountMap(c.mask);
        for (uint32_t bit : c.counted)
            EXPECT_EQ(Counts().totalCounts.Count(bit), 1) << std::hex << c.mask << " " << bit;
        EXPECT_NE(streams.Debug().find(c.debug), std::string::npos) << streams.Debug();
        const std::string message = "CPhoneResetManager::UpdateResetCountMap - reset_purpose_bit_mask: " + c.invalid +
                                    " is invalid. Phone has been reset with an UNKNOWN reason. Please notify your "
                                    "support team.\n";
        EXPECT_EQ(streams.Error().find(message) != std::string::npos, !c.invalid.empty()) << streams.Error();
    }
    EXPECT_EQ(CPhoneResetCountStruct::PurposeName(0x8), "Force Registration");
    EXPECT_EQ(CPhoneResetCountStruct::PurposeName(0x3), "NoMatch");
}

TEST_F(PhoneResetCountsTest, ReportsCarryNewAndTotalCountsWithLimitsAndTheDetailsOnce)
{
    repository->SetString("ActiveTestID", "DEVud_CheckPhone", 3);
    for (const char* key : CSuiteGlobalConfigurationItem::kResetCountLimitKeys)
        repository->SetInt(key, 999, 3);
    repository->SetInt("PhoneResetCountMaxLimitGeneral", 2, 3);
    for (int i = 0; i < 3; ++i)
        manager.UpdateResetCountMap(kResetPurposeGeneral);
    manager.UpdateResetCountMap(0);

    CDataSetCollectionList list;
    manager.ReportResetCountStatistics(list, "");
    RefPtr<CDataSetCollection> statistics = list.FindByName("Phone Reset Count Statistics");
    RefPtr<CDataSetCollection> details = list.FindByName("Phone Reset Count Details (TOTAL COUNT)");
    ASSERT_TRUE(statistics && details);
    ASSERT_EQ(statistics->Size(), 2);
    IDataSet& fresh = *(*statistics)[0];
    IDataSet& total = *(*statistics)[1];
    EXPECT_EQ(fresh.GetParameterText(ParamKey("Statistics Duration")), "NEW COUNT");
    EXPECT_EQ(total.GetParameterText(ParamKey("Statistics Duration")), "TOTAL COUNT");
    EXPECT_EQ(total.GetParameterText(ParamKey("UUTID")), uut);
    EXPECT_EQ(Text(fresh, "General"), "3");
    EXPECT_EQ(Text(total, "Unknown"), "1");
    EXPECT_EQ(Text(total, "Lost Diag"), "0");
    EXPECT_EQ(total.GetResultUpperLimitText(ParamKey("General")), "2");
    EXPECT_EQ(total.GetResultUpperLimitText(ParamKey("Call Failure")), "999");
    EXPECT_FALSE(total.EvaluateResult(ParamKey("General")));
    EXPECT_TRUE(total.EvaluateResult(ParamKey("Unknown")));

    // One detail per logged reset, pointing at the TOTAL COUNT set.
    ASSERT_EQ(details->Size(), 4);
    IDataSet& last = *(*details)[3];
    EXPECT_EQ(last.GetParameterText(ParamKey("Phone Reset Purpose")), "Unknown");
    EXPECT_EQ(Text(last, "DLL Node Name"), "DEVud_CheckPhone");
    EXPECT_EQ(Text(last, "Tree Node Name"), "Unknwon");
    const std::string stamp = Text(last, "Timestamp");
    ASSERT_EQ(stamp.size(), 19u) << stamp;  // e.g. 05Mar2021_14h03m22s
    EXPECT_EQ(stamp[9], '_');
    EXPECT_EQ(stamp.substr(12, 1) + stamp.substr(15, 1) + stamp.substr(18, 1), "hms");
    std::vector<int32_t> refs;
    last.GetReferencedLogIds(refs);
    EXPECT_EQ(refs, std::vector<int32_t>{total.GetId()});

    // A second report without resets: nothing new, the same totals, no details.
    CDataSetCollectionList again;
    manager.ReportResetCountStatistics(again, uut);
    RefPtr<CDataSetCollection> statistics2 = again.FindByName("Phone Reset Count Statistics");
    EXPECT_EQ(Text(*(*statistics2)[0], "General"), "0");
    EXPECT_EQ(Text(*(*statistics2)[1], "General"), "3");
    EXPECT_EQ(again.FindByName("Phone Reset Count Details (TOTAL COUNT)")->Size(), 0);

    // The end-of-run name of the same report.
    manager.UpdateResetCountMap(kResetPurposeCallFailure);
    CDataSetCollectionList third;
    manager.AppendResetStatistics(third, "");
    EXPECT_EQ(Text(*(*third.FindByName("Phone Reset Count Statistics"))[0], "Call Failure"), "1");
    EXPECT_EQ(third.FindByName("Phone Reset Count Details (TOTAL COUNT)")->Size(), 1);
}

TEST_F(PhoneResetCountsTest, ConfigurationGroupsEndAtTheirFirstMissingKey)
{
    repository->SetInt("PhoneResetMethod", 1, 3);
    repository->SetInt("COMPortWait_ms", 5000, 3);
    repository->SetInt("KeyPress ID", 48, 3);  // after the missing total-time key: not read
    repository->SetInt("PowerSupplyToggleDelay", 250, 3);
    repository->SetInt("PowerSupplyPowerUpDelay", 4000, 3);
    repository->SetInt("PowerSupplyOffMethod", 1, 3);
    repository->SetInt("MultiPhoneModeOfOtherPhones", 2, 3);  // its group starts with a missing key
    repository->SetInt("PhoneResetCountMaxLimitGeneral", 5, 3);
    repository->SetInt("PhoneResetCountMaxLimitLostDiag", 6, 3);
    CSuiteGlobalConfigurationItem config;
    config.LoadFromRepository();
    EXPECT_EQ(config.phoneResetMethod, 1);
    EXPECT_EQ(config.comPortWaitMs, 5000);
    EXPECT_EQ(config.singleNodeTestTotalTimeMs, 1800000000);
    EXPECT_EQ(config.keyPressId, 81);
    EXPECT_EQ(config.toggleDelay, 250);
    EXPECT_EQ(config.powerUpDelay, 4000);
    EXPECT_EQ(config.powerOffMethod, 1);
    EXPECT_DOUBLE_EQ(config.powerUpVoltage, 3.7);
    EXPECT_EQ(config.multiPhoneModeOfOtherPhones, 0);
    EXPECT_EQ(config.resetCountMaxLimit[0], 5);
    EXPECT_EQ(config.resetCountMaxLimit[1], 6);
    EXPECT_EQ(config.resetCountMaxLimit[2], 999);
    EXPECT_EQ(CPhoneResetCountStruct::GetMaxLimit(kResetPurposeLostDiag), 6);
    EXPECT_EQ(CPhoneResetCountStruct::GetMaxLimit(0x80), 999);
}

} // namespace
