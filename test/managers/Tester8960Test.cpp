// The 8960 application loader and common manager against an emulated 8960:
// the allowed-application list, the choice of application and revision, the
// switch and its wait on the process clock, formats, correction tables and
// level checks.
#include "TesterTestSupport.h"

#include "logging/streams/MessageCallback.h"
#include "managers/testers/C8960AppLoader.h"
#include "managers/testers/C8960CommonManager.h"
#include "managers/testers/TesterRegistry.h"
#include "platform/Clock.h"

namespace {

using tester_test::AddTester;
using tester_test::Failure;
using tester_test::FailureOf;
using Log = std::vector<std::string>;

using tester_test::General;

class Tester8960 : public ::testing::Test {
protected:
    void SetUp() override
    {
        tester_test::FreshStation();
        TesterRegistry<C8960AppLoader>::Get().Reset();
        TesterRegistry<C8960CommonManager>::Get().Reset();
        box_ = tester_test::MakeEmulator("agilent_8960.dialect");
        AddTester("Call_Processor1", "HP 8960", box_->StartTcp(0));
        session_ = CIEEE488_EVFactory::getEquipment("Call_Processor1");
        loader_ = C8960AppLoader::GetInstance(nullptr);
        manager_ = C8960CommonManager::GetInstance(session_);
        cursor_ = std::make_unique<tester_test::CommandCursor>(*box_);
    }
    void TearDown() override
    {
        loader_ = RefPtr<C8960AppLoader>();
        manager_ = RefPtr<C8960CommonManager>();
        TesterRegistry<C8960AppLoader>::Get().Reset();
        TesterRegistry<C8960CommonManager>::Get().Reset();
        tester_test::FreshStation();
    }
    // The commands since the last call, once the tester has read them all.
    Log Sent() { return tester_test::SentSince(session_, *cursor_); }
    void Installed(const std::string& catalog, const std::map<std::string, std::string>& revisions)
    {
        box_->SetStateValue("catalog", catalog);
        for (const auto& [name, list] : revisions)
            box_->SetStateValue("revs_" + name, list);
    }
    void Running(const std::string& app, const std::string& rev)
    {
        box_->SetStateValue("app", app);
        box_->SetStateValue("rev", rev);
    }
    struct Outcome {
        bool switched = false;
        std::string name = "unset";
        std::string revision = "unset";
    };
    Outcome Switch(const std::string& list, unsigned timeout = 300)
    {
        Outcome o;
        loader_->SwitchTestApplication(timeout, o.switched, list, o.name, o.revision);
        return o;
    }

    std::unique_ptr<instrument_emulator::InstrumentEmulator> box_;
    CIEEE488_EV* session_ = nullptr;
    RefPtr<C8960AppLoader> loader_;
    RefPtr<C8960CommonManager> manager_;
    std::unique_ptr<tester_test::CommandCursor> cursor_;
    tester_test::StreamCapture errorStream_{ErrorStreamHook};
    Log& streams_ = errorStream_.texts;
};

const Log kCheckOnly{"*CLS", "SYSTEM:APPLICATION:CURRENT:NAME?", "SYSTEM:APPLICATION:CURRENT:REVISION?", "*CLS"};

TEST_F(Tester8960, AllowedListGrammar)
{
    const std::string file = "CommonComponents\\Managers\\8960AppLoader";
    struct Case {
        const char* list;
        const char* message;
    };
    const Case failing[] = {
        {"", "C8960AppLoader::SwitchTestApplication - No firmware information found for 8960 in: "},
        {"GSM=A.01=fs1;8961:WCDMA=A.01=fs1",
         "C8960AppLoader::SwitchTestApplication - No firmware information found for 8960 in: "
         "GSM=A.01=fs1;8961:WCDMA=A.01=fs1"},
        {"x;box 8960:WCDMA=A.01",
         "C8960AppLoader::SwitchTestApplication - Could not find \"=\" sign separating application name, version, "
         "and fast switch state in item: WCDMA=A.01"},
    };
    for (const Case& c : failing) {
        SCOPED_TRACE(c.list);
        streams_.clear();
        const Failure f = FailureOf([&] { Switch(c.list); });
        EXPECT_EQ(f.name, "GENERAL_EXCEPTION");
        EXPECT_EQ(f.message, c.message);
        EXPECT_EQ(f.file, file);
        EXPECT_GT(f.line, 0);
        // Reported on the streams before it leaves.
        const std::string report = std::string("C8960AppLoader::SwitchApplication - Get error msg: GENERAL_EXCEPTION ") +
                                   c.message + "\n";
        EXPECT_EQ(streams_, Log{report});
    }
    EXPECT_EQ(Sent(), Log{});

    // "fs1" in any case; anything else (fs10) is no fast switch. Repeats and
    // parts after a third "=" are ignored.
    Running("\"WCDMA\"", "\"A.02\"");
    const std::pair<const char*, bool> flags[] = {{"8960:WCDMA=A.01,A.02=FS1=x;8960:WCDMA=A.01,A.02=FS1=x", false},
                                                  {"8960:WCDMA=A.02=fs10", true},
                                                  {"8960:WCDMA=A.02=fs1", false}};
    for (const auto& [list, disabled] : flags) {
        SCOPED_TRACE(list);
        const Outcome o = Switch(list);
        EXPECT_FALSE(o.switched);
        EXPECT_EQ(o.name, "WCDMA");
        EXPECT_EQ(o.revision, "A.02");
        EXPECT_EQ(loader_->IsFastSwitchDisabled(), disabled);
        EXPECT_EQ(Sent(), kCheckOnly);
    }
}

TEST_F(Tester8960, AllowedApplicationInAnUnlistedRevisionIsKeptAsItIs)
{
    Running("\"WCDMA\"", "\"A.09\"");
    const Outcome o = Switch("8960:GSM/GPRS=B.01=fs1;8960:WCDMA=A.01=fs1");
    EXPECT_FALSE(o.switched);
    EXPECT_EQ(o.name, "\"WCDMA\"");
    EXPECT_EQ(o.revision, "\"A.09\"");
    EXPECT_EQ(Sent(), kCheckOnly);
}

TEST_F(Tester8960, SwitchesToTheFirstAllowedApplicationInstalledInAListedRevision)
{
    platform::ManualClock clock;
    platform::ScopedClock scoped(clock);
    Running("\"CDMA 2000\"", "\"C.01\"");
    Installed("\"CDMA 2000\",\"WCDMA\",\"GSM/GPRS\"", {{"WCDMA", "\"A.05\",\"A.06\""}, {"GSM/GPRS", "\"B.01\",\"B.02\""}});
    box_->SetStateValue("switch_ms", "12000");
    const Outcome o = Switch("8960:WCDMA=A.01=fs1;8960:GSM/GPRS=B.03,B.02=x");
    EXPECT_TRUE(o.switched);
    EXPECT_EQ(o.name, "GSM/GPRS");
    EXPECT_EQ(o.revision, "B.02");
    EXPECT_TRUE(loader_->IsFastSwitchDisabled());
    // Polled at 0, 5, 10 and 15 s: 5 s pauses while more than 4 s remain.
    EXPECT_EQ(clock.TotalSlept(), 15000);
    const Log poll{"*CLS", "SYSTEM:APPLICATION:CURRENT:NAME?"};
    Log expected{"*CLS",
                 "SYSTEM:APPLICATION:CURRENT:NAME?",
                 "SYSTEM:APPLICATION:CURRENT:REVISION?",
                 "SYSTEM:APPLICATION:CATALOG:NAME?",
                 "SYSTEM:APPLICATION:CATALOG:REVISION? 'WCDMA'",
                 "SYSTEM:APPLICATION:CATALOG:REVISION? 'GSM/GPRS'",
                 "SYSTEM:APPLICATION:SELECT:REVISION 'GSM/GPRS','B.02'",
                 "SYSTEM:APPLICATION:SELECT:NAME 'GSM/GPRS'"};
    for (int i = 0; i < 5; ++i)
        expected.insert(expected.end(), poll.begin(), poll.end());
    expected.insert(expected.end(), {"SYSTEM:PRES2", "*OPC?", "*CLS"});
    EXPECT_EQ(Sent(), expected);
    EXPECT_EQ(box_->StateValue("rev"), "\"B.02\"");
}

TEST_F(Tester8960, OnlyUnlistedRevisionsInstalledTakesTheLastAllowedOneFound)
{
    Running("\"CDMA 2000\"", "\"C.01\"");
    Installed("\"GSM/GPRS\",\"WCDMA\"", {{"WCDMA", "\"A.05\",\"A.06\""}, {"GSM/GPRS", "\"B.07\""}});
    const Outcome o = Switch("8960:WCDMA=A.01=fs1;8960:GSM/GPRS=B.03=x;8960:LTE=L.01=fs1");
    EXPECT_TRUE(o.switched);
    EXPECT_EQ(o.name, "GSM/GPRS");
    EXPECT_EQ(o.revision, "B.07");
    EXPECT_TRUE(loader_->IsFastSwitchDisabled());

    // Nothing allowed installed: the tester keeps what it runs.
    Running("\"CDMA 2000\"", "\"C.01\"");
    Sent();
    const Outcome none = Switch("8960:LTE=L.01=fs1");
    EXPECT_FALSE(none.switched);
    EXPECT_EQ(none.name, "unset");
    EXPECT_EQ(Sent(), (Log{"*CLS", "SYSTEM:APPLICATION:CURRENT:NAME?", "SYSTEM:APPLICATION:CURRENT:REVISION?",
                           "SYSTEM:APPLICATION:CATALOG:NAME?", "*CLS"}));
}

TEST_F(Tester8960, ASwitchThatNeverCompletesFailsAfterTheTimeOut)
{
    platform::ManualClock clock;
    platform::ScopedClock scoped(clock);
    Installed("\"WCDMA\"", {{"WCDMA", "\"A.01\""}});
    box_->SetStateValue("switch_ms", "100000000");
    struct Case {
        unsigned timeout;
        int64_t slept;
        size_t polls;
    };
    // 7 s: 5 s, then 1 s pauses once 4 s or less remain; 3 s: 1 s pauses; 0: no wait.
    const Case cases[] = {{7, 7000, 3}, {3, 3000, 3}, {0, 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.timeout);
        Running("\"CDMA 2000\"", "\"C.01\"");
        Sent();
        const int64_t before = clock.TotalSlept();
        Outcome o;
        const Failure f = FailureOf([&] { loader_->SwitchTestApplication(c.timeout, o.switched, "8960:WCDMA=A.01=fs1", o.name, o.revision); });
        EXPECT_EQ(f.message, "C8960AppLoader::SwitchTestApplication - Failed to set System Application to \"WCDMA\" Try "
                             "longer delay time than " +
                                 std::to_string(c.timeout) + " or ensure test equipment has A.01 option installed");
        EXPECT_EQ(f.file, "CommonComponents\\Managers\\8960AppLoader");
        EXPECT_FALSE(o.switched);
        EXPECT_EQ(o.name, "WCDMA");
        EXPECT_EQ(o.revision, "A.01");
        EXPECT_EQ(clock.TotalSlept() - before, c.slept);
        const Log sent = Sent();
        // The polls and the final check; the selection was sent.
        EXPECT_EQ(static_cast<size_t>(std::count(sent.begin(), sent.end(), "SYSTEM:APPLICATION:CURRENT:NAME?")),
                  c.polls + 2);
        EXPECT_EQ(std::count(sent.begin(), sent.end(), "SYSTEM:APPLICATION:SELECT:NAME 'WCDMA'"), 1);
        EXPECT_EQ(std::count(sent.begin(), sent.end(), "SYSTEM:PRES2"), 0);
    }
}

TEST_F(Tester8960, LoaderWithoutSessionAndFamilyLookups)
{
    C8960AppLoader orphan(nullptr);
    bool switched = true;
    std::string name, revision;
    EXPECT_EQ(FailureOf([&] { orphan.SwitchTestApplication(1, switched, "8960:A=B=fs1", name, revision); }),
              (Failure{"GENERAL_COULD_NOT_SET_CALLPROCSYSTEM",
                       "C8960AppLoader::IsCallProcessorPresent -- No call processor present.", "", -1}));
    C8960CommonManager lone(nullptr);
    EXPECT_EQ(FailureOf([&] { lone.ClearStatus(); }),
              General("C8960CommonManager::IsEquipmentPresent -- No equipment present."));
    EXPECT_EQ(C8960CommonManager::GetInstance(nullptr).get(), manager_.get());
    TesterRegistry<C8960CommonManager>::Get().Reset();
    tester_test::FreshStation();
    EXPECT_EQ(FailureOf([] { C8960CommonManager::GetInstance(nullptr); }),
              (Failure{"GENERAL_EXCEPTION", " - no equip present.", "CommonComponents\\Managers\\8960CommonManager", 99}));
}

TEST_F(Tester8960, SwitchApplicationSelectsTheTechnologysFormat)
{
    Running("\"WCDMA\"", "\"A.01\"");
    GetGlobalRepository()->SetString("WCDMA Supported Applications", "8960:WCDMA=A.01=fs1", 2);
    std::string name, revision;
    // LTE reads the WCDMA list and wants the WCDMA format.
    manager_->SwitchApplication(10, name, revision);
    EXPECT_EQ(name, "WCDMA");
    EXPECT_EQ(manager_->GetTechnology(), 10);
    Log expected = kCheckOnly;
    expected.insert(expected.end(), {"SYSTEM:APPLICATION:FORMAT:NAME?", "SYSTEM:APPLICATION:FORMAT:NAME 'WCDMA'", "*OPC?"});
    EXPECT_EQ(Sent(), expected);
    // The reply WCDMA, with or without quotes, holds the format already.
    manager_->SwitchApplication(1, name, revision);
    expected = kCheckOnly;
    expected.push_back("SYSTEM:APPLICATION:FORMAT:NAME?");
    EXPECT_EQ(Sent(), expected);
    box_->SetStateValue("format", "WCDMA");
    manager_->SwitchApplication(1, name, revision);
    EXPECT_EQ(Sent(), expected);
    // Without fast switch no format command at all.
    GetGlobalRepository()->SetString("WCDMA Supported Applications", "8960:WCDMA=A.01=no", 2);
    box_->SetStateValue("format", "GSM");
    manager_->SwitchApplication(1, name, revision);
    EXPECT_EQ(Sent(), kCheckOnly);

    EXPECT_EQ(FailureOf([&] { manager_->SwitchApplication(9, name, revision); }),
              General("Technology \"9\" not yet supported. C8960CommonManager::SwitchApplication"));
    EXPECT_EQ(Sent(), Log{});
    EXPECT_EQ(manager_->GetTechnology(), 1);
}

TEST_F(Tester8960, CorrectionTables)
{
    using Table = std::vector<C8960CommonManager::CorrectionEntry>;
    const std::string op = "C8960CommonManager::Set_Path_Loss_Table";
    manager_->Set_Path_Loss_Table(Table{{1850, -12.3456}, {1850, -12.3456}, {1960, -11}});
    EXPECT_EQ(Sent(), (Log{"SYSTem:CORRection:SFREQuency 1850MHz,1960MHz", "*OPC?", "SYSTem:CORRection:GAIN -12.346,-11",
                           "*OPC?", "SYSTem:CORRection:STATe ON", "*OPC?"}));
    // A skipped first entry leaves no leading comma; all skipped sends empty lists.
    manager_->Set_Path_Loss_Table(Table{{0.5, -200}, {2700, 0}, {1, -100}});
    EXPECT_EQ(Sent().at(0), "SYSTem:CORRection:SFREQuency 2700MHz,1MHz");
    EXPECT_EQ(streams_, (Log{"Warning: Given frequency of \"0.5\" MHz is not allowed and will be ignored. Use values "
                             "between 1 and 2700 MHz inclusive. " + op + "\n"}));
    manager_->Set_Path_Loss_Table(Table{{2700.5, -1}});
    EXPECT_EQ(Sent(), (Log{"SYSTem:CORRection:SFREQuency", "*OPC?", "SYSTem:CORRection:GAIN", "*OPC?",
                           "SYSTem:CORRection:STATe ON", "*OPC?"}));
    EXPECT_EQ(FailureOf([&] { manager_->Set_Path_Loss_Table(Table(21, {1850, -1})); }),
              General("There has to be at least 1 or up to 20 path losses. Given number of path losses is 21 . " + op));
    EXPECT_EQ(FailureOf([&] { manager_->Set_Path_Loss_Table(Table{}); }),
              General("There has to be at least 1 or up to 20 path losses. Given number of path losses is 0 . " + op));
    EXPECT_EQ(FailureOf([&] { manager_->Set_Path_Loss_Table(Table{{1850, -1}, {1900, 0.001}}); }),
              General("Given path loss of \"0.001\" dB is not allowed. Use values between0 and -100 dB inclusive. " + op));
    EXPECT_EQ(Sent(), Log{});

    manager_->Clear_Path_Loss_Table();
    manager_->SetGeneratorOutputState(true);
    manager_->SetRFOutPort(RF_PORT_AUX);
    EXPECT_EQ(Sent(), (Log{"SYSTem:CORRection:GAIN", "SYSTem:CORRection:SFRequency", "SYSTem:CORRection:STATe OFF",
                           "CALL:CELL:POWER:STATE ON", "*OPC?", "RFGenerator:OUTPut OUT", "*OPC?"}));
    EXPECT_EQ(box_->StateValue("correction"), "OFF");
    EXPECT_EQ(box_->StateValue("cellpower"), "ON");
}

TEST_F(Tester8960, LevelChecksAddThePathLossToTheTable)
{
    std::string message = "untouched";
    EXPECT_EQ(FailureOf([&] { manager_->IsValidDLLevel(-50, 0, message); }),
              General("RF_PORT_ENUM enum value of \"2\" not yet supported. C8960CommonManager::IsValidDLLevel"));
    manager_->SetRFOutPort(RF_PORT_AUX);
    EXPECT_EQ(FailureOf([&] { manager_->IsValidDLLevel(-50, 0, message); }).message,
              "Technology \"" + CBandHelper::TechnologyToString(-1) + "\" not yet supported. C8960CommonManager::IsValidDLLevel");
    Running("\"CDMA 2000\"", "\"C.01\"");
    GetGlobalRepository()->SetString("CDMA2000SupportedAppsInfo", "8960:CDMA 2000=C.01=no", 2);
    std::string name, revision;
    manager_->SwitchApplication(0, name, revision);
    EXPECT_EQ(name, "CDMA 2000");
    EXPECT_TRUE(manager_->IsValidDLLevel(-125, -10, message));
    EXPECT_TRUE(manager_->IsValidDLLevel(-15, -10, message));
    EXPECT_EQ(message, "untouched");
    EXPECT_FALSE(manager_->IsValidDLLevel(-14.9, -10, message));
    EXPECT_EQ(message, "CDMA Application Output Power of -14.9 dBm falls outside \"RF OUT ONLY\" Port capability range "
                       "of -15 to -125 dBm while using -10 dBm path loss.");
    manager_->SetRFOutPort(RF_PORT_MAIN);
    EXPECT_FALSE(manager_->IsValidDLLevel(-12.9, 0, message));
    EXPECT_EQ(message, "CDMA Application Output Power of -12.9 dBm falls outside \"RF IN/OUT\" Port capability range "
                       "of -13 to -120 dBm while using 0 dBm path loss.");
    double maximum = 0, minimum = 0;
    manager_->GetAnalyzerInputBoundaries(maximum, minimum, 5);
    EXPECT_EQ(maximum, 25);
    EXPECT_EQ(minimum, -84);
    message = "untouched";
    EXPECT_TRUE(manager_->IsValidULLevel(25, 5, message));
    EXPECT_TRUE(manager_->IsValidULLevel(-84, 5, message));
    EXPECT_EQ(message, "untouched");
    EXPECT_FALSE(manager_->IsValidULLevel(25.5, 5, message));
    EXPECT_EQ(message, "Analyzer Expected Input Power of 25.5 dBm falls outside \"RF IN/OUT\" Port capability range of "
                       "-84 to 25 dBm while using 5 dBm path loss.");
}

TEST_F(Tester8960, MeasurementIndicatorTexts)
{
    const std::pair<int, const char*> cases[] = {{0, "Normal"},
                                                 {15, "Questionable Result for Phase 1 Mobile"},
                                                 {28, "Questionable MS-to-Cell Data"},
                                                 {29, "Add support in automated code."},
                                                 {30, "Trigger Missed"},
                                                 {32, "Measurement Not Licensed"},
                                                 {33, "Add support in automated code."},
                                                 {-1, "Add support in automated code."}};
    for (const auto& [code, text] : cases)
        EXPECT_EQ(C8960CommonManager::GetMeasurementIndicatorSummary(code), text) << code;
}

} // namespace
