// The ZSCPI manager's versions, limits, operation-complete wait, preset and
// status handling against an emulated tester.
#include "ZscpiTestSupport.h"

#include "platform/WinFormat.h"

namespace zscpi_status {

using tester_test::FailureOf;
using zscpi_test::General;
using zscpi_test::Log;

const char kOpcFailed[] = "WaitForOperationComplete FAILED to recieve complete status.";

class ZscpiStatus : public zscpi_test::ZscpiFixture {};

TEST_F(ZscpiStatus, VersionsAndMaximumFrequencyAreReadOnce)
{
    tester_->SetStateValue("version", "1.9");
    tester_->SetStateValue("freq_max", "6.0e+009");
    EXPECT_EQ(manager_->Get_ZNTV_SCPI_Version(), 1.9);
    EXPECT_EQ(manager_->Get_TE_Max_Frequency(), 6e9);
    tester_->SetStateValue("version", "2.5");
    tester_->SetStateValue("freq_max", "3e9");
    EXPECT_EQ(manager_->Get_ZNTV_SCPI_Version(), 1.9);
    EXPECT_EQ(manager_->Get_TE_Max_Frequency(), 6e9);
    EXPECT_EQ(Sent(), (Log{"ZNTV:SYSTem:VERSion?", "ZNTV:SOURce:FREQuency:MAXimum?"}));

    struct Case {
        int technology;
        const char* var;
        const char* query;
    };
    const Case cases[] = {
        {0, "version_cdma", "ZNTV:SYSTem:VERSION? CDMA"},    {1, "version_wcdma", "ZNTV:SYSTem:VERSION? WCDMA"},
        {2, "version_gsm", "ZNTV:SYSTem:VERSION? GSM"},      {10, "version_lte", "ZNTV:SYSTem:VERSION? LTE"},
        {11, "version_tdscdma", "ZNTV:SYSTem:VERSION? TDSCDMA"}, {18, "version_sub6", "ZNTV:SYStem:VERSION? SUB6"},
    };
    double value = 1.25;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.query);
        value += 0.25;
        tester_->SetStateValue(c.var, platform::WinFormat("%g", value));
        EXPECT_EQ(manager_->Get_ZNTV_SCPI_Version_TechSpecific(c.technology), value);
        tester_->SetStateValue(c.var, "9");
        EXPECT_EQ(manager_->Get_ZNTV_SCPI_Version_TechSpecific(c.technology), value);
        EXPECT_EQ(Sent(), Log{c.query});
    }
    for (int invalid : {3, -1, 9, 17}) {
        EXPECT_EQ(FailureOf([&] { manager_->Get_ZNTV_SCPI_Version_TechSpecific(invalid); }),
                  General("Invalid technology code."));
    }
    EXPECT_EQ(Sent(), Log{});
}

TEST_F(ZscpiStatus, OperationCompleteQueryFollowsTheCachedVersion)
{
    // Before the version is read the common query is used, even on a 2.0 tester.
    tester_->SetStateValue("version", "2.0");
    manager_->WaitForOperationComplete(0);
    EXPECT_EQ(Sent(), Log{"*OPC?"});
    struct Case {
        const char* version;
        const char* query;
    };
    for (const Case& c : {Case{"1.0", "*OPC?"}, Case{"0.9", "*OPC?"}, Case{"1.01", "ZNTV:SYSTem:OPC?"},
                          Case{"2.0", "ZNTV:SYSTem:OPC?"}}) {
        SCOPED_TRACE(c.version);
        zscpi_test::Registry::Get().Reset();
        manager_ = CZentrovaSCPICommonManager::GetInstance(nullptr);
        Version(c.version);
        manager_->WaitForOperationComplete(100);
        EXPECT_EQ(Sent(), Log{c.query});
    }
}

TEST_F(ZscpiStatus, CommonOperationCompleteFailsOnEmptyOrZero)
{
    const int64_t slept = clock_.TotalSlept();
    struct Case {
        const char* reply;
        bool completes;
    };
    for (const Case& c : {Case{"0", false}, Case{"", false}, Case{"+1", true}, Case{"00", true}, Case{"1", true}}) {
        SCOPED_TRACE(std::string("reply '") + c.reply + "'");
        tester_->SetStateValue("std_opc_busy", "1");
        tester_->SetStateValue("std_opc_busy_reply", c.reply);
        if (c.completes)
            EXPECT_NO_THROW(manager_->WaitForOperationComplete(5000));
        else
            EXPECT_EQ(FailureOf([&] { manager_->WaitForOperationComplete(5000); }), General(kOpcFailed));
        EXPECT_EQ(Sent(), Log{"*OPC?"});
    }
    EXPECT_EQ(clock_.TotalSlept(), slept);
}

TEST_F(ZscpiStatus, PollingWaitsTenMillisecondsBetweenQueriesUpToTheTimeout)
{
    Version("1.5");
    struct Case {
        unsigned timeoutMs;
        int busy;
        size_t queries;
        bool completes;
    };
    // The time-outs below one poll come last: their reply may arrive after
    // the session gave up, and a following case would read it first.
    const Case cases[] = {
        {5000, 0, 1, true},   {5000, 3, 4, true},   {50, 5, 6, true}, {50, 6, 6, false},
        {0, 12, 13, true},    {10, 1, 2, true},     {9, 0, 1, false}, {1, 0, 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.timeoutMs) + " ms, busy " + std::to_string(c.busy));
        tester_->SetStateValue("opc_busy", std::to_string(c.busy));
        const int64_t slept = clock_.TotalSlept();
        if (c.completes)
            EXPECT_NO_THROW(manager_->WaitForOperationComplete(c.timeoutMs));
        else
            EXPECT_EQ(FailureOf([&] { manager_->WaitForOperationComplete(c.timeoutMs); }), General(kOpcFailed));
        EXPECT_EQ(Sent(), Log(c.queries, "ZNTV:SYSTem:OPC?"));
        EXPECT_EQ(clock_.TotalSlept() - slept, 10 * static_cast<int64_t>(c.queries - 1));
    }
}

TEST_F(ZscpiStatus, RepositoryMinimumRaisesTheTimeout)
{
    GetGlobalRepository()->SetInt("ZNTV_SYSTem_OPC_PollTimeoutMs", 80, 3);
    zscpi_test::Registry::Get().Reset();
    manager_ = CZentrovaSCPICommonManager::GetInstance(nullptr);
    Version("1.5");
    // 30 ms would allow 3 polls; the minimum of 80 ms allows 8.
    tester_->SetStateValue("opc_busy", "8");
    EXPECT_NO_THROW(manager_->WaitForOperationComplete(30));
    EXPECT_EQ(Sent().size(), 9u);
    tester_->SetStateValue("opc_busy", "9");
    EXPECT_EQ(FailureOf([&] { manager_->WaitForOperationComplete(30); }), General(kOpcFailed));
    EXPECT_EQ(Sent().size(), 9u);
    // A time-out of 0 is 5000 ms, above the minimum.
    tester_->SetStateValue("opc_busy", "9");
    EXPECT_NO_THROW(manager_->WaitForOperationComplete(0));
    EXPECT_EQ(Sent().size(), 10u);
    GetGlobalRepository()->RemoveValue("ZNTV_SYSTem_OPC_PollTimeoutMs");
}

TEST_F(ZscpiStatus, PresetClearsOnlyTheLevelLimits)
{
    Version("1.6");
    std::string message;
    EXPECT_TRUE(manager_->IsValidDLLevel(-50, 10, message));
    EXPECT_EQ(Sent().size(), 2u);
    EXPECT_TRUE(manager_->IsValidDLLevel(-50, 10, message));
    EXPECT_EQ(Sent(), Log{});

    manager_->PresetBox();
    EXPECT_EQ(Sent(), (Log{"ZNTV:SYSTem:PRESet", "ZNTV:SYSTem:OPC?"}));
    EXPECT_EQ(tester_->StateValue("preset"), "done");
    EXPECT_TRUE(manager_->IsValidDLLevel(-50, 10, message));
    EXPECT_EQ(Sent(), (Log{"ZNTV:SOURce:POWer:LEVel:MAXimum? 2700,1,1", "ZNTV:SOURce:POWer:LEVel:MINimum? 2700,1,1"}));
    EXPECT_EQ(manager_->Get_ZNTV_SCPI_Version(), 1.6);
    EXPECT_EQ(Sent(), Log{});
}

TEST_F(ZscpiStatus, PresetOfAFreshManagerWaitsWithTheCommonQueryThenReadsTheVersion)
{
    manager_->PresetBox();
    EXPECT_EQ(Sent(), (Log{"ZNTV:SYSTem:PRESet", "*OPC?", "ZNTV:SYSTem:VERSion?"}));
}

TEST_F(ZscpiStatus, ErrorCheckAndClearStatus)
{
    EXPECT_NO_THROW(manager_->CheckForErrors());
    EXPECT_EQ(Sent(), Log{"*ESR?"});
    // An unknown command sets the tester's event status.
    CIEEE488_EVFactory::getEquipment("Call_Processor1")->Write("ZNTV:NO:SUCH:COMMand");
    EXPECT_EQ(FailureOf([&] { manager_->CheckForErrors(); }),
              General("ZNTV SCPI reported an error: 4 . Please check the command sent to test instrument, such as "
                      "command size"));
    Sent();
    Version("1.2");
    manager_->ClearStatus();
    EXPECT_EQ(Sent(), (Log{"*CLS", "ZNTV:SYSTem:OPC?"}));
    EXPECT_NO_THROW(manager_->CheckForErrors());
}

TEST_F(ZscpiStatus, MeasurementStatusTextsAndApplication)
{
    struct Case {
        int code;
        const char* text;
        const char* name;
    };
    const Case cases[] = {
        {0, "Measurement OK.", ""},
        {1, "Trigger failure.", "DEVUD_MEASUREMENT_TIME_OUT"},
        {2, "Input power over range.", "DEVUD_MEASUREMENT_OVERDRIVEN"},
        {3, "Input power under range.", "DEVUD_MEASUREMENT_UNDERDRIVEN"},
        {-1, "Intergrity Error.", "DEVUD_GENERAL_EXCEPTION"},
        {4, "Unknown Error.", "GENERAL_EXCEPTION"},
        {-2, "Unknown Error.", "GENERAL_EXCEPTION"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CZentrovaSCPICommonManager::GetMeasurementStatusText(c.code), c.text);
        EXPECT_EQ(CZentrovaSCPICommonManager::GetMeasurementStatusErrorName(c.code), c.name);
    }
    manager_->SwitchApplication(10);
    EXPECT_EQ(manager_->GetTechnology(), 10);
    EXPECT_EQ(Sent(), Log{});
}

// Over VXI-11 the session's time-out reaches the tester as the I/O time-out
// of each read: the first poll of a wait gets the wait's time-out, also below
// one second, and the session's own time-out comes back afterwards.
TEST(ZscpiOperationCompleteTimeout, FirstPollUsesTheWaitTimeoutInFractionsOfASecond)
{
    zscpi_test::FreshRegistry();
    auto tester = zscpi_test::Tester();
    GetGlobalRepository()->SetInt("VXI11PortmapperPort", tester->StartVxi11(0), 3);
    zscpi_test::AddVxi11Item("Call_Processor1", "Zentrova SCPI");
    RefPtr<CZentrovaSCPICommonManager> manager = CZentrovaSCPICommonManager::GetInstance(nullptr);
    CIEEE488_EV* session = CIEEE488_EVFactory::getEquipment("Call_Processor1");
    session->SetTimeout(7.0);
    tester->SetStateValue("version", "1.5");
    manager->Get_ZNTV_SCPI_Version();
    for (unsigned timeoutMs : {500u, 2500u, 20u}) {
        SCOPED_TRACE(timeoutMs);
        manager->WaitForOperationComplete(timeoutMs);
        EXPECT_EQ(tester->LastReadIoTimeout(), timeoutMs);
        EXPECT_EQ(session->GetTimeout(), 7.0);
    }
    manager = RefPtr<CZentrovaSCPICommonManager>();
    zscpi_test::FreshRegistry();
    GetGlobalRepository()->RemoveValue("VXI11PortmapperPort");
}

} // namespace zscpi_status
