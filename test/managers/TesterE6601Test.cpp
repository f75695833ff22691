// The E6601 common manager against an emulated E6601: the one manager of the
// station, the error queue, licences, correction lists and level checks.
#include "TesterTestSupport.h"

#include "logging/streams/MessageCallback.h"
#include "managers/testers/CE6601CommonManager.h"

namespace {

using tester_test::AddTester;
using tester_test::AddUnreachableTester;
using tester_test::Failure;
using tester_test::FailureOf;
using tester_test::General;
using Log = std::vector<std::string>;
using LossPairs = std::vector<CE6601CommonManager::PathLoss>;

class TesterE6601 : public ::testing::Test {
protected:
    void SetUp() override
    {
        tester_test::FreshStation();
        CE6601CommonManager::ResetInstance();
        box_ = tester_test::MakeEmulator("agilent_e6601.dialect");
        const int port = box_->StartTcp(0);
        AddTester("Call_Processor1", "CMW500", port);
        AddTester("Call_Processor2", " e 6601\t", port);
        AddTester("Call_Processor3", "E6601", port);
        manager_ = &CE6601CommonManager::GetInstance();
        session_ = manager_->GetSession();
        cursor_ = std::make_unique<tester_test::CommandCursor>(*box_);
    }
    void TearDown() override
    {
        CE6601CommonManager::ResetInstance();
        tester_test::FreshStation();
    }
    Log Sent() { return tester_test::SentSince(session_, *cursor_); }

    std::unique_ptr<instrument_emulator::InstrumentEmulator> box_;
    CE6601CommonManager* manager_ = nullptr;
    CIEEE488_EV* session_ = nullptr;
    std::unique_ptr<tester_test::CommandCursor> cursor_;
    tester_test::StreamCapture errorStream_{ErrorStreamHook};
    Log& errors_ = errorStream_.texts;
};

TEST_F(TesterE6601, OneManagerForTheFirstE6601OfTheStation)
{
    ASSERT_NE(session_, nullptr);
    EXPECT_EQ(session_, CIEEE488_EVFactory::getEquipment("Call_Processor2"));
    EXPECT_EQ(&CE6601CommonManager::GetInstance(), manager_);

    // A first E6601 that cannot be opened leaves the manager without a session.
    CE6601CommonManager::ResetInstance();
    tester_test::FreshStation();
    AddUnreachableTester("Call_Processor1", "E6601");
    AddTester("Call_Processor2", "E6601", box_->StartTcp(0));
    CE6601CommonManager& orphan = CE6601CommonManager::GetInstance();
    EXPECT_EQ(orphan.GetSession(), nullptr);
    const Failure absent = General("CE6601CommonManager::IsEquipmentPresent -- No equipment present.");
    EXPECT_EQ(FailureOf([&] { orphan.ClearStatus(); }), absent);
    int code = 0;
    std::string text;
    EXPECT_EQ(FailureOf([&] { orphan.GetSystemError(code, text); }), absent);
    EXPECT_EQ(FailureOf([&] { orphan.SwitchApplication(0); }), absent);
    CE6601CommonManager::ResetInstance();
    tester_test::FreshStation();
    EXPECT_EQ(CE6601CommonManager::GetInstance().GetSession(), nullptr);
}

TEST_F(TesterE6601, ErrorQueueReplies)
{
    int code = 7;
    std::string text;
    box_->SetStateValue("syserr", "-113,\"Undefined header\"");
    manager_->GetSystemError(code, text);
    EXPECT_EQ(code, -113);
    EXPECT_EQ(text, "\"Undefined header\"");
    box_->SetStateValue("syserr", " +12,\"a, b\",x");
    manager_->GetSystemError(code, text);
    EXPECT_EQ(code, 12);
    EXPECT_EQ(text, "\"a");
    box_->SetStateValue("syserr", "0");
    EXPECT_EQ(FailureOf([&] { manager_->GetSystemError(code, text); }),
              General("Remote Query \"SYSTem:ERRor?\" returned insufficient items. Two needed. It returned 1. "
                      "CE6601CommonManager::GetSystemError"));
}

TEST_F(TesterE6601, ApplicationsNeedTheirLicence)
{
    manager_->SwitchApplication(0);
    EXPECT_EQ(Sent(), (Log{"*CLS", "SYSTem:APPLication TOOLs", "*OPC?"}));
    manager_->SwitchApplication(3);
    EXPECT_EQ(Sent(), (Log{"*CLS", "SERVice:LICense:VERSion? \"E6832A-1\"", "SYSTem:APPLication WCAL", "*OPC?"}));
    EXPECT_EQ(manager_->GetCurrentApplication(), 3);
    EXPECT_EQ(box_->StateValue("app"), "WCAL");
    const std::pair<int, const char*> missing[] = {
        {1, "In order to switch to General Application,the following licenses are needed: E6890A-1. "
            "CE6601CommonManager::SwitchApplication"},
        {4, "In order to switch to GSM/GPRS/EGPRS Cal Application, the following licenses are needed: E6831A-1"}};
    for (const auto& [app, message] : missing) {
        const int application = app;
        box_->SetStateValue("lic_E6890A-1", "-1");
        box_->SetStateValue("lic_E6831A-1", "-1");
        EXPECT_EQ(FailureOf([&] { manager_->SwitchApplication(application); }), General(message));
        EXPECT_EQ(Sent().size(), 2u);
    }
    EXPECT_EQ(FailureOf([&] { manager_->SwitchApplication(5); }),
              General("E6601_APP_TYPE enum value of \"5\" not yet supported. CE6601CommonManager::SwitchApplication"));
    EXPECT_EQ(Sent(), Log{"*CLS"});
    EXPECT_EQ(manager_->GetCurrentApplication(), 3);
}

TEST_F(TesterE6601, CorrectionListsGoToBothTables)
{
    const std::string op = "CE6601CommonManager::Set_Path_Loss_Table";
    manager_->Set_Path_Loss_Table(LossPairs{{0.5, 500}, {1950, 1.23456}, {2140, 100}});
    EXPECT_EQ(Sent(), (Log{"SYSTem:CORRection:FREQuency 1950MHz,2140MHz", "*OPC?", "SYSTem:CORRection:GAIN 1.235,100",
                           "*OPC?", "SYSTem:CORRection:STATe ON", "*OPC?",
                           "SYSTem:CORRection:RFOut:SFREQuency 1950MHz,2140MHz", "*OPC?",
                           "SYSTem:CORRection:RFOut:GAIN 1.235,100", "*OPC?", "SYSTem:CORRection:RFOut:STATe ON",
                           "*OPC?", "SYSTEM:CORRECTION:TABLE MULTiple", "*OPC?"}));
    EXPECT_EQ(errors_, (Log{"Warning: Given frequency of \"0.5\" MHz is not allowed and will be ignored. Use values "
                            "between 1 and 2700 MHz inclusive. " + op + "\n"}));
    manager_->Set_Path_Loss_Table(LossPairs(100, {1000, -100}));
    EXPECT_EQ(Sent().size(), 14u);
    for (size_t count : {0u, 101u})
        EXPECT_EQ(FailureOf([&] { manager_->Set_Path_Loss_Table(LossPairs(count, {1000, 1})); }),
                  General("There has to be at least 1 or up to 100 path losses. Given number of path losses is " +
                          std::to_string(count) + ". " + op));
    EXPECT_EQ(FailureOf([&] { manager_->Set_Path_Loss_Table(LossPairs{{1000, 1}, {1100, 100.0001}}); }),
              General("Given path loss of \"100\" dB is not allowed. Use values between-100 and 100 dB inclusive. " + op));
    EXPECT_EQ(Sent(), Log{});
    manager_->Clear_Path_Loss_Table();
    manager_->SetGeneratorOutputState(true);
    EXPECT_EQ(Sent(), (Log{"SYSTem:CORRection", "SYSTem:CORRection:STATe OFF", "RFGenerator:POWer:State ON", "*OPC?"}));
    EXPECT_EQ(box_->StateValue("corrgain"), "");
    EXPECT_EQ(box_->StateValue("corrstate"), "OFF");
}

TEST_F(TesterE6601, LevelChecksAddThePathLoss)
{
    std::string message = "untouched";
    EXPECT_EQ(FailureOf([&] { manager_->IsValidDLLevel(-50, 0, message); }),
              General("RF_PORT_ENUM enum value of \"2\" not yet supported. CE6601CommonManager::IsValidDLLevel"));
    manager_->SetRFOutPort(RF_PORT_MAIN);
    EXPECT_EQ(FailureOf([&] { manager_->IsValidDLLevel(-50, 0, message); }),
              General("E6601_APP_TYPE enum value of \"-1\" not yet supported. CE6601CommonManager::IsValidDLLevel"));
    EXPECT_EQ(FailureOf([&] { manager_->SetRFOutPort(RF_PORT_NONE); }),
              General("RF_PORT_ENUM enum value of \"2\" not yet supported. CE6601CommonManager::SetRFOutPort"));
    EXPECT_EQ(manager_->GetRFOutPort(), RF_PORT_MAIN);
    manager_->SwitchApplication(1);
    for (double level : {-130.0, -10.0})
        EXPECT_TRUE(manager_->IsValidDLLevel(level, 0, message)) << level;
    EXPECT_FALSE(manager_->IsValidDLLevel(-130.1, 0, message));
    EXPECT_FALSE(manager_->IsValidDLLevel(-9.9, 0, message));
    EXPECT_EQ(message, "General Application Output Power of -9.9 dBm falls outside \"RF IN/OUT\" Port capability range "
                       "of -10 to -130 dBm while using 0 dBm path loss.");
    manager_->SetRFOutPort(RF_PORT_AUX);
    manager_->SwitchApplication(2);
    EXPECT_TRUE(manager_->IsValidDLLevel(5, 10, message));
    EXPECT_FALSE(manager_->IsValidDLLevel(5.5, 10, message));
    EXPECT_EQ(message, "CDMA Application Output Power of 5.5 dBm falls outside \"RF OUT ONLY\" Port capability range "
                       "of 5 to -110 dBm while using 10 dBm path loss.");
    EXPECT_EQ(FailureOf([&] { manager_->IsValidDLLevel(0, -100.5, message); }).message,
              "Given path loss of \"-100.5\" dB is not allowed. Use values between-100 and 100 dB inclusive. "
              "CE6601CommonManager::IsValidDLLevel");
    message = "untouched";
    EXPECT_TRUE(manager_->IsValidULLevel(85, 30, message));
    EXPECT_TRUE(manager_->IsValidULLevel(-110, 30, message));
    EXPECT_EQ(message, "untouched");
    EXPECT_FALSE(manager_->IsValidULLevel(85.5, 30, message));
    EXPECT_EQ(message, "Analyzer Expected Input Power of 85.5 dBm falls outside \"RF IN/OUT\" Port capability range of "
                       "-110 to 85 dBm while using 30 dBm path loss.");
}

TEST_F(TesterE6601, MeasurementIndicatorTexts)
{
    EXPECT_EQ(manager_->GetMeasurementIndicatorSummary(42), "State Machine Overflow; Retry Measurement");
    EXPECT_EQ(manager_->GetMeasurementIndicatorSummary(13), "Unidentified Error");
    for (int code : {12, 20, 43, -1})
        EXPECT_EQ(FailureOf([&] { manager_->GetMeasurementIndicatorSummary(code); }),
                  General("Measurement Indicator value of " + std::to_string(code) +
                          " not yet supported. CE6601CommonManager::GetMeasurementIndicatorSummary"));
}

} // namespace
