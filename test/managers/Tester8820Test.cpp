// The MT8820/MT8821 common manager against an emulated tester: standard
// slots, loading and unloading on the process clock, selection, external-loss
// tables in batches, options and level checks.
#include "TesterTestSupport.h"

#include "logging/streams/MessageCallback.h"
#include "managers/testers/C8820CommonManager.h"
#include "managers/testers/TesterRegistry.h"
#include "platform/Clock.h"

namespace {

using tester_test::AddTester;
using tester_test::Failure;
using tester_test::FailureOf;
using tester_test::General;
using Log = std::vector<std::string>;
using ExternalLosses = std::vector<C8820CommonManager::ExternalLoss>;

class Tester8820 : public ::testing::Test {
protected:
    void SetUp() override
    {
        tester_test::FreshStation();
        TesterRegistry<C8820CommonManager>::Get().Reset();
        box_ = tester_test::MakeEmulator("anritsu_mt8820.dialect");
        AddTester("Call_Processor1", "Anritsu MT8820", box_->StartTcp(0));
        session_ = CIEEE488_EVFactory::getEquipment("Call_Processor1");
        manager_ = C8820CommonManager::GetInstance(nullptr);
        cursor_ = std::make_unique<tester_test::CommandCursor>(*box_);
    }
    void TearDown() override
    {
        manager_ = RefPtr<C8820CommonManager>();
        TesterRegistry<C8820CommonManager>::Get().Reset();
        tester_test::FreshStation();
    }
    // The commands since the last call, once the tester has read them all.
    Log Sent() { return tester_test::SentSince(session_, *cursor_); }
    void Slots(const std::string& idn, const Log& slots)
    {
        box_->SetStateValue("idn", idn);
        for (size_t i = 0; i < slots.size(); ++i)
            box_->SetStateValue("slot" + std::to_string(i + 1), slots[i]);
    }
    void Technology(int technology)
    {
        std::string name, version;
        manager_->SwitchApplication(technology, name, version);
        Sent();
        errors_.clear();
    }

    std::unique_ptr<instrument_emulator::InstrumentEmulator> box_;
    CIEEE488_EV* session_ = nullptr;
    RefPtr<C8820CommonManager> manager_;
    std::unique_ptr<tester_test::CommandCursor> cursor_;
    tester_test::StreamCapture errorStream_{ErrorStreamHook};
    Log& errors_ = errorStream_.texts;
};

const Log kListing{"*IDN?", "MCMSV? 1", "MCMSV? 2", "MCMSV? 3", "MCMSV? 4", "MCSOPT?"};

TEST_F(Tester8820, LoadedStandardSendsOnlyTheListing)
{
    Slots("ANRITSU,MT8820C,1,1", {"GSM,22.50", "WCDMA,22.60", "***,***", "***,***"});
    manager_->LoadStandard(1);
    EXPECT_EQ(Sent(), kListing);
    EXPECT_EQ(FailureOf([&] { manager_->LoadStandard(5); }),
              General("C8820CommonManager::LoadStandard -- Technology \"5\" not yet supported.."));
    EXPECT_EQ(Sent(), Log{});
}

TEST_F(Tester8820, SlotChoiceUnloadAndLoadWaitOnTheClock)
{
    platform::ManualClock clock;
    platform::ScopedClock scoped(clock);
    // The tester is busy loading for the first 15 completion polls.
    int busyPolls = 0;
    box_->SetBenchHook([&busyPolls](const std::string& command, std::optional<std::string>& reply) {
        if (command.rfind("STDLOAD", 0) == 0)
            busyPolls = 15;
        if (command != "*OPC?" || busyPolls == 0)
            return false;
        --busyPolls;
        reply = "";
        return true;
    });
    box_->SetStateValue("mcsopt", "MX882000, MX882001, MX882007, MX882002, MX882012");
    struct Case {
        const char* idn;
        Log slots;
        int technology;
        Log load;
    };
    const Case cases[] = {
        // An MT8820A has three slots; TD-SCDMA replaces WCDMA.
        {"ANRITSU,MT8820A,1,1", {"WCDMA,1", "GSM,1", "***,***"}, 11, {"STDUNLOAD 1", "*OPC?", "STDLOAD 1,TDSCDMA"}},
        {"ANRITSU,MT8820A,1,1", {"WCDMA,1", "GSM,1", "***,***"}, 0, {"STDLOAD 3,CDMA2K"}},
        {"ANRITSU,MT8820C,1,1", {"TDSCDMA,1", "***,***", "***,***", "***,***"}, 1,
         {"STDUNLOAD 1", "*OPC?", "STDLOAD 1,WCDMA"}},
        // LTE goes to slot 4 even with slot 1 free.
        {"ANRITSU,MT8821C,1,1", {"***,***", "***,***", "***,***", "***,***"}, 10, {"STDLOAD 4,LTE"}},
        // No free slot among the first three: slot 1 is unloaded.
        {"ANRITSU,MT8820C,1,1", {"WCDMA,1", "GSM,1", "LTE,1", "***,***"}, 0,
         {"STDUNLOAD 1", "*OPC?", "STDLOAD 1,CDMA2K"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.idn) + " " + std::to_string(c.technology));
        Slots(c.idn, c.slots);
        box_->SetStateValue("screen", "FMEAS");
        Sent();
        errors_.clear();
        const int64_t before = clock.TotalSlept();
        manager_->LoadStandard(c.technology);
        Log expected{"*IDN?", "MCMSV? 1", "MCMSV? 2", "MCMSV? 3"};
        if (c.slots.size() == 4)
            expected.push_back("MCMSV? 4");
        expected.insert(expected.end(), {"MCSOPT?", "SCRSEL?", "SCRSEL STDLOAD", "*OPC?"});
        expected.insert(expected.end(), c.load.begin(), c.load.end());
        // 30 s, then a poll a second until the tester answers.
        for (int i = 0; i < 16; ++i)
            expected.push_back("*OPC?");
        expected.insert(expected.end(), {"SCRSEL FMEAS", "*OPC?"});
        EXPECT_EQ(Sent(), expected);
        EXPECT_EQ(clock.TotalSlept() - before, 45000);
        EXPECT_EQ(box_->StateValue("screen"), "FMEAS");
        if (c.slots[2] == "LTE,1") {
            EXPECT_EQ(errors_, (Log{"WARNING: Can't find an empty slot to load the standard CDMA2K, default to unload "
                                    "slot 1 with WCDMA for CDMA2K\n",
                                    "Please load the required standard manually to save time.\n"}));
        } else {
            EXPECT_EQ(errors_, Log{});
        }
    }
}

TEST_F(Tester8820, ALoadThatNeverEndsWarnsAfterFiveMinutes)
{
    platform::ManualClock clock;
    platform::ScopedClock scoped(clock);
    box_->SetStateValue("load_ms", "100000000");
    box_->SetStateValue("mcsopt", "MX882012");
    manager_->LoadStandard(10);
    EXPECT_EQ(errors_, (Log{"WARNING: Can't load the standard LTE, on slot 1 within 300 seconds!\n",
                            "Please load the required standard manually to save time.\n"}));
    // Polls are a second apart, not back to back.
    EXPECT_EQ(clock.TotalSlept(), 30000 + 301000);
    const Log sent = Sent();
    EXPECT_EQ(std::count(sent.begin(), sent.end(), "*OPC?"), 1 + 302 + 1);
    EXPECT_EQ(sent.back(), "*OPC?");
    EXPECT_EQ(sent[sent.size() - 2], "SCRSEL FMEAS");
}

TEST_F(Tester8820, MissingOptionIsRefusedBeforeAnythingIsLoaded)
{
    Slots("ANRITSU,MT8820C,1,1", {"WCDMA,1", "***,***", "***,***", "***,***"});
    box_->SetStateValue("mcsopt", "MX882000,MX882001");
    EXPECT_EQ(FailureOf([&] { manager_->LoadStandard(10); }),
              General("C8820CommonManager::LoadStandard -- Technology \"10\" not found, expecting option "
                      "MX882012,MX882112"));
    EXPECT_EQ(Sent(), kListing);
}

TEST_F(Tester8820, SwitchApplicationSelectsTheStandardAndSubStandard)
{
    platform::ManualClock clock;
    platform::ScopedClock scoped(clock);
    Slots("ANRITSU,MT8820C,1,1", {"WCDMA,22.50", "CDMA2K,22.70", "***,***", "***,***"});
    box_->SetStateValue("stdsel", "CDMA2K");
    box_->SetStateValue("c2kstd", "1X");
    std::string name, version;
    manager_->SwitchApplication(9, name, version);
    EXPECT_EQ(name, "CDMA2K");
    EXPECT_EQ(version, "22.70");
    EXPECT_EQ(manager_->GetTechnology(), 9);
    Log expected{"SCRSEL FMEAS", "CALLSO", "*OPC?", "CALLSO", "*OPC?"};
    expected.insert(expected.end(), kListing.begin(), kListing.end());
    expected.insert(expected.end(), {"STDSEL?", "C2KSTD?", "C2KSTD EV", "*OPC?", "BANDCAL_TEMP 2", "*OPC?"});
    EXPECT_EQ(Sent(), expected);
    manager_->SwitchApplication(1, name, version);
    EXPECT_EQ(name, "WCDMA");
    const Log sent = Sent();
    EXPECT_EQ(Log(sent.end() - 5, sent.end()), (Log{"STDSEL?", "STDSEL WCDMA", "*OPC?", "BANDCAL_TEMP 2", "*OPC?"}));

    // A silent tester fails before anything is loaded.
    box_->Configure([](instrument_emulator::EmulatorScript& script) { script.silent.push_back("CALLSO"); });
    session_->SetTimeout(0.2);
    EXPECT_EQ(FailureOf([&] { manager_->SwitchApplication(2, name, version); }),
              (Failure{"GENERAL_GPIB_ERROR", "8820 not responding on GPIB", "", -1}));
    box_->Configure([](instrument_emulator::EmulatorScript& script) { script.silent.clear(); });
    EXPECT_EQ(Sent(), (Log{"SCRSEL FMEAS", "CALLSO", "*OPC?"}));
    EXPECT_EQ(manager_->GetTechnology(), 1);
}

TEST_F(Tester8820, ExternalLossTableGoesOutInBatchesOfTwenty)
{
    Technology(1);
    manager_->Set_Path_Loss_Table(ExternalLosses{{1950, -10.123, -11.456, -12.5}, {2140, -10, -11, -12}}, 1);
    EXPECT_EQ(Sent(), (Log{"ULEXTLOSSW OFF", "DLEXTLOSSW OFF", "AUEXTLOSSW OFF", "MCSOPT?", "MCOPT? MT8820C",
                           "MCSOPT?", "LOSSTBLVAL 1950MHZ,-11.46,-10.12,-12.5",
                           "LOSSTBLVAL 2140MHZ,-11,-10,-12", "*OPC?", "ULEXTLOSSW COMMON", "DLEXTLOSSW COMMON",
                           "AUEXTLOSSW COMMON"}));
    // 46 entries, entry 20 out of range: written after positions 40 and 46,
    // the first holding 1..19 and 21..40 (positions count skipped entries).
    // 45 entries go out as 20, 20 and 5.
    auto writes = [this](const ExternalLosses& table) {
        const size_t before = box_->MessageLog().size();
        manager_->Set_Path_Loss_Table(table, 3);
        Sent();
        const Log messages = box_->MessageLog();
        std::vector<Log> tables;
        for (size_t i = before; i < messages.size(); ++i)
            if (messages[i].rfind("LOSSTBLVAL", 0) == 0)
                tables.push_back(instrument_emulator::SplitProgramMessage(messages[i]));
        return tables;
    };
    ExternalLosses table;
    for (int i = 1; i <= 46; ++i)
        table.push_back({i == 20 ? 3000.0 : 1000.0 + i, 1, 2, 3});
    std::vector<Log> sent = writes(table);
    ASSERT_EQ(sent.size(), 2u);
    ASSERT_EQ(sent[0].size(), 39u);
    EXPECT_EQ(sent[0][0], "LOSSTBLVAL_P3 1001MHZ,2,1,3");
    EXPECT_EQ(sent[0][19], "LOSSTBLVAL_P3 1021MHZ,2,1,3");
    EXPECT_EQ(sent[1].size(), 6u);
    table.erase(table.begin() + 19);
    sent = writes(table);
    ASSERT_EQ(sent.size(), 3u);
    EXPECT_EQ(sent[0].size(), 20u);
    EXPECT_EQ(sent[1].size(), 20u);
    EXPECT_EQ(sent[2].size(), 5u);
    EXPECT_EQ(errors_, (Log{"Warning: Given frequency of \"3000\" MHz is not allowed and will be ignored. Use values "
                            "between 0.4 and 2700 MHz inclusive. C8820CommonManager::Set_Path_Loss_Table\n"}));
}

TEST_F(Tester8820, ExternalLossLimits)
{
    const std::string op = "C8820CommonManager::Set_Path_Loss_Table";
    EXPECT_EQ(FailureOf([&] { manager_->Set_Path_Loss_Table(ExternalLosses{{1000, 1, 1, 1}}, 1); }).message,
              "Technology \"" + CBandHelper::TechnologyToString(-1) + "\" not yet supported. " + op);
    Technology(2);
    EXPECT_EQ(FailureOf([&] { manager_->Set_Path_Loss_Table(ExternalLosses(101, {1000, 1, 1, 1}), 1); }),
              General("There has to be at least 1 or up to 100 path losses. Given number of path losses is 101 . " + op));
    EXPECT_EQ(Sent(), Log{});
    manager_->Set_Path_Loss_Table(ExternalLosses(100, {1000, 1, 1, 1}), 1);
    EXPECT_EQ(Sent().front(), "EXTLOSSW OFF");

    // Frequencies by option: 0.4 .. 2700 without options.
    manager_->Set_Path_Loss_Table(ExternalLosses{{0.4, 55, -55, 0}, {0.39, 99, 99, 99}, {2700, 0, 0, 0}, {2700.5, 0, 0, 0}}, 1);
    EXPECT_EQ(errors_.size(), 2u);
    const Log sent = Sent();
    ASSERT_GE(sent.size(), 6u);
    EXPECT_EQ(Log(sent.begin() + 4, sent.begin() + 6),
              (Log{"LOSSTBLVAL 0.4MHZ,-55,55,0", "LOSSTBLVAL 2700MHZ,0,0,0"}));
    struct Case {
        ExternalLosses::value_type entry;
        const char* message;
    };
    const Case refused[] = {
        {{1000, 55.01, 0, 0}, "Given ul path loss of \"55.01\" dB is not allowed. Use values between-55 and 55 dB inclusive. "},
        {{1000, 0, -56, 0}, "Given dl path loss (Main) of \"-56\" dB is not allowed. Use values between-55 and 55 dB inclusive. "},
        {{1000, 0, 0, 60}, "Given dl path loss (Aux) of \"60\" dB is not allowed. Use values between-55 and 55 dB inclusive. "},
    };
    for (const Case& c : refused) {
        EXPECT_EQ(FailureOf([&] { manager_->Set_Path_Loss_Table(ExternalLosses{c.entry}, 1); }), General(c.message + op));
        // Switched off, never back to the common table.
        const Log sent = Sent();
        EXPECT_EQ(sent.front(), "EXTLOSSW OFF");
        EXPECT_EQ(std::count(sent.begin(), sent.end(), "EXTLOSSW COMMON"), 0);
    }
}

TEST_F(Tester8820, FrequencyOptions)
{
    struct Case {
        const char* mcsopt;
        const char* mcopt8820;
        const char* mcopt8821;
        bool has3800;
        bool has6g;
    };
    // MT8821 options are MX8821xx, MT8820 ones MX8820xx.
    const Case cases[] = {
        {"MX882112,MT8821", "", "19", true, true},
        {"MX882100,MX882101", "", "19", true, false},
        {"MX882100,MX882000,MT8821", "18", "19", true, false},
        {"MT8820C", "18", "19", true, false},
        {"MX882000", "", "", false, false},
        {"MX882112,MT8821", "", "", true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mcsopt);
        box_->SetStateValue("mcsopt", c.mcsopt);
        box_->SetStateValue("mcopt_MT8820C", c.mcopt8820);
        box_->SetStateValue("mcopt_MT8821C", c.mcopt8821);
        EXPECT_EQ(manager_->Has3800MHzOption(), c.has3800);
        EXPECT_EQ(manager_->Has6GHzOption(), c.has6g);
    }
    // "MX8820" alongside means no MT8821: no second query.
    box_->SetStateValue("mcsopt", "MX882100,MX882000,MT8821");
    Sent();
    EXPECT_FALSE(manager_->Has6GHzOption());
    EXPECT_EQ(Sent(), Log{"MCSOPT?"});
}

TEST_F(Tester8820, LevelChecksSubtractThePathLoss)
{
    std::string message = "untouched";
    EXPECT_EQ(FailureOf([&] { manager_->IsValidDLLevel(-50, 0, message); }),
              General("RF_PORT_ENUM enum value of \"2\" not yet supported. C8820CommonManager::IsValidDLLevel"));
    manager_->SetRFOutPort(RF_PORT_AUX);
    EXPECT_EQ(Sent(), (Log{"RFOUT AUX", "*OPC?"}));
    Technology(1);
    EXPECT_TRUE(manager_->IsValidDLLevel(-140, 10, message));
    EXPECT_TRUE(manager_->IsValidDLLevel(-10, 10, message));
    EXPECT_EQ(message, "untouched");
    EXPECT_FALSE(manager_->IsValidDLLevel(-9, 10, message));
    EXPECT_EQ(message, "WCDMA/LTE Application Output Power of -9 dBm falls outside \"RF OUT ONLY\" Port capability "
                       "range of -10 to -140 dBm while using 10 dBm path loss.");
    EXPECT_EQ(FailureOf([&] { manager_->IsValidDLLevel(-50, 60, message); }),
              General("Given path loss of \"60\" dB is not allowed. Use values between-55 and 55 dB inclusive. "
                      "C8820CommonManager::IsValidDLLevel"));
    manager_->SetRFOutPort(RF_PORT_MAIN);
    EXPECT_TRUE(manager_->IsValidDLLevel(-140, 0, message));
    EXPECT_FALSE(manager_->IsValidDLLevel(-9.5, 0, message));
    EXPECT_EQ(message, "WCDMA/LTE Application Output Power of -9.5 dBm falls outside \"RF IN/OUT\" Port capability "
                       "range of -10 to -140 dBm while using 0 dBm path loss.");
    message = "untouched";
    EXPECT_TRUE(manager_->IsValidULLevel(45, 10, message));
    EXPECT_TRUE(manager_->IsValidULLevel(-55, 10, message));
    EXPECT_EQ(message, "untouched");
    EXPECT_FALSE(manager_->IsValidULLevel(-55.5, 10, message));
    EXPECT_EQ(message, "Analyzer Expected Input Power of -55.5 dBm falls outside \"RF IN/OUT\" Port capability range "
                       "of -55 to 45 dBm while using 10 dBm path loss.");
}

TEST_F(Tester8820, StatusAndTexts)
{
    box_->SetStateValue("mstat", "12");
    const int status = manager_->QueryMeasurementStatus();
    EXPECT_EQ(C8820CommonManager::GetMeasurementStatusText(status), "Transmission measurement timeout");
    for (int code : {1, 8, 14, -1})
        EXPECT_EQ(C8820CommonManager::GetMeasurementStatusText(code), "Add support in automated code.");
    EXPECT_EQ(C8820CommonManager::GetMeasurementStatusText(0), "Normal termination");
    manager_->ClearStatus();
    manager_->Clear_Path_Loss_Table();
    manager_->SetGeneratorOutputState(false);
    EXPECT_EQ(Sent(), (Log{"MSTAT?", "*CLS", "DELLOSSTBL", "LVL OFF", "*OPC?"}));
    C8820CommonManager lone(nullptr);
    EXPECT_EQ(FailureOf([&] { lone.QueryMeasurementStatus(); }),
              General("C8820CommonManager::IsEquipmentPresent -- No equipment present."));
}

} // namespace
