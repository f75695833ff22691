// Declarations of the phone-communication check and event-evaluator nodes,
// and the check node's input data set with and without suite-wide values.
#include <gtest/gtest.h>

#include <map>
#include <mutex>

#include "base/CApplicationException.h"
#include "core/VOVIRE_CTest.h"
#include "logging/streams/MessageCallback.h"
#include "nodes/utility/CCheckPhoneCommAndPhoneMode.h"
#include "nodes/utility/CEventEvaluator.h"
#include "nodes/utility/SuiteGlobalConfiguration.h"
#include "repository/IGlobalRepository.h"

namespace {

const ParameterDescriptor* Find(VOVIRE_CTestClassInfo& info, const std::string& name)
{
    for (const auto& entry : info.GetDescriptors())
        if (entry.second.name == name)
            return &entry.second;
    return nullptr;
}

struct Declared {
    std::string name;
    int32_t typeCode;
    std::string defaultText;
};

void ExpectDeclared(VOVIRE_CTestClassInfo& info, const std::vector<Declared>& expected)
{
    int32_t last = -1;
    for (const Declared& e : expected) {
        const ParameterDescriptor* d = Find(info, e.name);
        ASSERT_NE(d, nullptr) << e.name;
        EXPECT_EQ(d->typeCode, e.typeCode) << e.name;
        EXPECT_EQ(d->defaultText, e.defaultText) << e.name;
        EXPECT_EQ(d->size, 4) << e.name;
        EXPECT_GT(d->memberOffset, last) << e.name;  // declaration order
        last = d->memberOffset;
    }
}

} // namespace

TEST(EventEvaluatorDeclarationTest, SixEntriesAfterTheCommonOnes)
{
    VOVIRE_CTestClassInfo* info = FindTestClassInfo("DEVud_EventEvaluator");
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->GetDescription(), "");
    ExpectDeclared(*info, {{"Events Count Max", 4, "0"},
                           {"Events Count Min", 4, "0"},
                           {"Clear All Other Events?", 2, "0"},
                           {"Wait Duration", 0, "100"},
                           {"Event Collection Mode", 0, "0"},
                           {"List of Events", 4, "324"}});
    EXPECT_NE(Find(*info, "Enable DLF Logging"), nullptr);
    EXPECT_NE(Find(*info, "Wait Duration")->description.find("valid only when \"Event Collection Mode\" = Blocking."),
              std::string::npos);

    VOVIRE_CTest* node = info->CreateObject();
    ASSERT_NE(dynamic_cast<DEVud_EventEvaluator*>(node), nullptr);
    info->DestroyObject(node);
}

TEST(CheckPhoneCommDeclarationTest, RecordHoldsTheDescriptionAndEveryEntry)
{
    VOVIRE_CTestClassInfo* info = FindTestClassInfo("DEVud_CheckPhoneCommAndPhoneMode");
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->GetDescription().substr(0, 40), "Establish communication with phone, chec");
    std::vector<Declared> expected = {
        {"Max Number of Attempts", 0, "3"},
        {"Phone Reset Method", 2, "0"},
        {"Com Port Comm Wait", 0, "60"},
        {"Total Timeout Setting", 0, "1800000"},
        {"Desired Phone Mode", 0, "1"},
        {"Just wait for the desired mode?", 0, "0"},
        {"Waiting for the desired Phone Mode in ms", 0, "60000"},
        {"Force Phone Mode", 2, "0"},
        {"Change Boot Mode", 2, "0"},
        {"Keypress Required?", 2, "1"},
        {"Delay before sending the KeyPress", 0, "0"},
        {"Delay after sending the KeyPress", 0, "0"},
        {"Num of Times to Send the KeyPress", 0, "1"},
        {"KeyPress ID", 0, "81"},
        {"Need Buildloader?", 2, "0"},
        {"Delay before setting PhoneMode", 0, "0"},
        {"Use Extended Phone Mode?", 2, "0"},
        {"Extended Phone Mode", 0, "4"},
        {"Check All Expected Active Phones", 2, "1"},
        {"Phone Mode Of Other Phones", 0, "0"},
        {"Enable Multi Phone Auto Detection", 2, "1"},
        {"Override Code", 0, "0"},
        {"Require Other Phones Active", 2, "0"},
        {"Primary Phone Technology", 0, "-1"},
        {"Disallow Reset Mobile", 2, "0"},
    };
    for (const char* purpose : {"General", "Lost Diag", "Refresh NV", "Force Registration", "Call Failure",
                                "Measurement Failure", "Registration Failure", "Unknown"})
        expected.push_back({std::string("Phone Reset Count Stat Max Limit: ") + purpose, 0, "999"});
    for (const Declared& d : std::vector<Declared>{{"Dump Start Timeout", 0, "120000"},
                                                   {"Dump Collection Timeout", 0, "300000"},
                                                   {"Post Dump Collection Wait", 0, "0"},
                                                   {"Post Dump collection command", 4, ""},
                                                   {"Multi-Phone", 4, ""},
                                                   {"Key Press Settings", 4, ""},
                                                   {"Phone Reset Count Statistics", 4, ""}})
        expected.push_back(d);
    ExpectDeclared(*info, expected);
    const std::string w = "WARNING: SUITEGlobalConfiguration test node can override this param.If "
                          "SUITEGlobalConfiguration has not run, this param will be used globally";
    EXPECT_EQ(Find(*info, "Keypress Required?")->description, w);
    EXPECT_EQ(Find(*info, "Com Port Comm Wait")->description,
              "Timeout to wait for the ZURP server to find an active phone. " + w);
}

namespace {

// The suite-wide item, kept in this process for the test.
class FakeSuiteConfiguration : public ISuiteGlobalConfiguration {
public:
    static inline std::map<std::string, long> shared;
    static inline long hasRun = 0;
    static inline int stores = 0;

    long HasRun() override { return hasRun; }
    void LoadFromRepository() override { values = shared; }
    long Get(const std::string& key) const override
    {
        auto it = values.find(key);
        return it == values.end() ? 0 : it->second;
    }
    void Set(const std::string& key, long value) override { values[key] = value; }
    void StoreToRepository() override
    {
        if (hasRun == 0) {
            shared = values;
            ++stores;
        }
    }

    std::map<std::string, long> values;
};

std::unique_ptr<ISuiteGlobalConfiguration> MakeFake()
{
    return std::make_unique<FakeSuiteConfiguration>();
}

class CheckPhoneCommBuilderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        FakeSuiteConfiguration::shared.clear();
        FakeSuiteConfiguration::hasRun = 0;
        FakeSuiteConfiguration::stores = 0;
        SetSuiteGlobalConfigurationFactory(&MakeFake);
        DebugStreamHook.Bind(this, &CheckPhoneCommBuilderTest::OnDebug);
    }
    void TearDown() override
    {
        DebugStreamHook.Bind(nullptr, nullptr);
        SetSuiteGlobalConfigurationFactory(nullptr);
    }
    static void OnDebug(void* context, const std::string& text)
    {
        auto* self = static_cast<CheckPhoneCommBuilderTest*>(context);
        std::lock_guard<std::mutex> lock(self->mutex);
        self->debug += text;
    }
    RefPtr<IDataSet> Built()
    {
        RefPtr<IDataSet> ds;
        GetGlobalRepository()->GetItem("CheckPhoneCommAndPhoneModeDataSet", ds);
        return ds;
    }
    std::string P(const RefPtr<IDataSet>& ds, const char* key) { return ds->GetParameterText(ParamKey(key)); }

    std::mutex mutex;
    std::string debug;
};

} // namespace

TEST_F(CheckPhoneCommBuilderTest, DefaultsBecomeTheSuiteWideValues)
{
    DEVud_CheckPhoneCommAndPhoneMode node;
    node.m_disallowResetMobile = 1;
    node.m_postDumpCommand = "collect.bat";
    node.BuildInputDataSet();
    EXPECT_EQ(FakeSuiteConfiguration::stores, 1);
    auto& shared = FakeSuiteConfiguration::shared;
    EXPECT_EQ(shared["COMPortWait_ms"], 60000);
    EXPECT_EQ(shared["SingleNodeTestTotalTime_ms"], 1800000L * 1000);
    EXPECT_EQ(shared["KeyPress ID"], 81);
    EXPECT_EQ(shared["PhoneResetCountMaxLimitMeasurementFailure"], 999);
    EXPECT_EQ(shared["MultiPhoneEnableAutoDetection"], 1);
    EXPECT_EQ(shared.count("MultiPhoneOverrideCode"), 0u);

    RefPtr<IDataSet> ds = Built();
    ASSERT_TRUE(ds);
    EXPECT_EQ(P(ds, "Desired Phone Mode"), "3");
    EXPECT_EQ(P(ds, "WaitedDesiredPhoneMode"), "3");
    EXPECT_EQ(P(ds, "ComPortWait"), "60");
    EXPECT_EQ(P(ds, "Num Attemtps"), "3");
    EXPECT_EQ(P(ds, "Keypress ID"), "81");
    EXPECT_EQ(P(ds, "Technology"), "UNK-1");  // as the shared key shows it
    EXPECT_EQ(ds->GetResultText(ParamKey("SUITE Global Configuration Has Run")), "No");
    EXPECT_EQ(ds->GetResultText(ParamKey("Success")), "0");
    EXPECT_EQ(ds->GetResultLowerLimitText(ParamKey("Success")), "1");

    IGlobalRepository& r = *GetGlobalRepository();
    EXPECT_EQ(r.GetInt("CrashDumpStart_Timeout"), 120000);
    EXPECT_EQ(r.GetInt("CrashDumpDone_Timeout"), 300000);
    EXPECT_EQ(r.GetInt("PostCrashDump_Wait"), 0);
    EXPECT_EQ(r.GetString("PostCrashDump_Command"), "collect.bat");
    EXPECT_TRUE(r.GetBool("Common_DisallowResetMobile"));
    EXPECT_TRUE(debug.empty());
}

TEST_F(CheckPhoneCommBuilderTest, PhoneModes)
{
    struct Case {
        int32_t desired, useExtended, extended;
        const char* mode;
        const char* waited;
    };
    const std::vector<Case> cases = {
        {1, 0, 4, "3", "3"}, {0, 0, 4, "4", "4"}, {2, 0, 4, "7", "4"}, {9, 0, 6, "7", "7"},
        {1, 1, 5, "5", "5"}, {2, 1, 6, "6", "6"},
    };
    for (const Case& c : cases) {
        DEVud_CheckPhoneCommAndPhoneMode node;
        node.m_desiredPhoneMode = c.desired;
        node.m_useExtendedMode = c.useExtended;
        node.m_extendedMode = c.extended;
        node.BuildInputDataSet();
        RefPtr<IDataSet> ds = Built();
        EXPECT_EQ(P(ds, "Desired Phone Mode"), c.mode) << c.desired << " " << c.useExtended;
        EXPECT_EQ(P(ds, "WaitedDesiredPhoneMode"), c.waited) << c.desired << " " << c.useExtended;
    }
}

TEST_F(CheckPhoneCommBuilderTest, SuiteWideValuesOverrideTheNodeOnceTheGlobalNodeRan)
{
    FakeSuiteConfiguration::hasRun = 1;
    FakeSuiteConfiguration::shared = {{"COMPortWait_ms", 45500}, {"SingleNodeTestTotalTime_ms", 90000},
                                      {"KeyPress ID", 48},       {"EstablishSerialCommRetriesCount", 5},
                                      {"PhoneResetCountMaxLimitUnknown", 7}};
    DEVud_CheckPhoneCommAndPhoneMode node;
    node.m_overrideCode = 1;
    node.m_primaryTechnology = 10;
    node.m_dumpStartTimeout = 5;
    node.BuildInputDataSet();
    EXPECT_EQ(FakeSuiteConfiguration::stores, 0);
    RefPtr<IDataSet> ds = Built();
    EXPECT_EQ(P(ds, "ComPortWait"), "45");
    EXPECT_EQ(P(ds, "SingleNodeTestTotalTime"), "90");
    EXPECT_EQ(P(ds, "Keypress ID"), "48");
    EXPECT_EQ(P(ds, "Num Attemtps"), "5");
    EXPECT_EQ(P(ds, "Send Keypress?"), "0");  // the item's value, absent here
    EXPECT_EQ(P(ds, "MultiPhoneOverrideCode"), "1");
    EXPECT_EQ(P(ds, "Technology"), "LTE");
    EXPECT_EQ(node.m_resetLimitUnknown, 7);
    EXPECT_EQ(ds->GetResultText(ParamKey("SUITE Global Configuration Has Run")), "Yes");
    EXPECT_EQ(GetGlobalRepository()->GetInt("CrashDumpStart_Timeout"), 5);
    EXPECT_FALSE(GetGlobalRepository()->GetBool("Common_DisallowResetMobile"));

    EXPECT_EQ(debug.rfind("SUITE Global Configuration has run, using global parameters:\n"
                          "Param Name               Global  Local   \n"
                          "Phone Reset Method       0       0       \n"
                          "Max Attempt              5       3       \n"
                          "Comport Timeout(secs)    45      60      \n",
                          0),
              0u)
        << debug;
    EXPECT_NE(debug.find("KeyPress ID              48      81      \n"), std::string::npos);
    EXPECT_NE(debug.find("Multi Phone Require All Phones Active 0       0       \n"), std::string::npos);
    EXPECT_NE(debug.find("Phone Reset Stat Max Limit: Registration Failure 0       999     \n"), std::string::npos);
    EXPECT_NE(debug.find("Phone Reset Stat Max Limit: Unknown 7       999     \n"), std::string::npos);
}

TEST_F(CheckPhoneCommBuilderTest, WithoutTheSuiteItemTheBuilderReportsItMissing)
{
    SetSuiteGlobalConfigurationFactory(nullptr);
    DEVud_CheckPhoneCommAndPhoneMode node;
    try {
        node.BuildInputDataSet();
        ADD_FAILURE() << "built without the suite-wide item";
    } catch (const CApplicationException& e) {
        EXPECT_EQ(e.GetMessageText(), "CSuiteGlobalConfigurationItem is not available in this build yet");
    }
}
