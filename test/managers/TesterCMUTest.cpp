// The CMU common manager against an emulated CMU200: options sorted into
// their sets, connectors sent once until reset, output loss, correction
// tables split across commands, level checks and the firmware applications
// at secondary address 1.
#include "TesterTestSupport.h"

#include "logging/streams/MessageCallback.h"
#include "managers/testers/CCMUCommonManager.h"
#include "managers/testers/TesterRegistry.h"
#include "phonelib/band/CBandHelper.h"

namespace {

using tester_test::AddTester;
using tester_test::Failure;
using tester_test::FailureOf;
using tester_test::General;
using Log = std::vector<std::string>;
using Options = std::set<std::string>;

class TesterCMU : public ::testing::Test {
protected:
    void SetUp() override { Start("K21,K22,K65,K68"); }
    void Start(const std::string& options)
    {
        tester_test::FreshStation();
        TesterRegistry<CCMUCommonManager>::Get().Reset();
        messagesSeen_ = 0;
        box_ = tester_test::MakeEmulator("rs_cmu200.dialect");
        box_->SetStateValue("opt", options);
        AddTester("Call_Processor1", "CMU 200", box_->StartTcp(0));
        session_ = CIEEE488_EVFactory::getEquipment("Call_Processor1");
        GetGlobalRepository()->SetInt("CMUMainOutPort", 2, 2);
        GetGlobalRepository()->SetInt("CMUAuxOutPort", 3, 2);
        manager_ = CCMUCommonManager::GetInstance(nullptr);
        cursor_ = std::make_unique<tester_test::CommandCursor>(*box_);
    }
    void TearDown() override
    {
        manager_ = RefPtr<CCMUCommonManager>();
        TesterRegistry<CCMUCommonManager>::Get().Reset();
        tester_test::FreshStation();
    }
    // The commands since the last call, once the tester has read them all.
    Log Sent() { return tester_test::SentSince(session_, *cursor_); }
    // The whole program messages since the last call.
    Log Messages()
    {
        Sent();
        const Log all = box_->MessageLog();
        Log fresh(all.begin() + static_cast<long>(messagesSeen_), all.end());
        messagesSeen_ = all.size();
        fresh.pop_back();
        return fresh;
    }

    std::unique_ptr<instrument_emulator::InstrumentEmulator> box_;
    CIEEE488_EV* session_ = nullptr;
    RefPtr<CCMUCommonManager> manager_;
    std::unique_ptr<tester_test::CommandCursor> cursor_;
    size_t messagesSeen_ = 0;
    tester_test::StreamCapture errorStream_{ErrorStreamHook};
    Log& errors_ = errorStream_.texts;
};

TEST_F(TesterCMU, OptionPiecesAreSortedIntoTheirSets)
{
    Start("K85,K839,0,K21,K99,K65");
    EXPECT_EQ(manager_->GetCdmaOptions(), (Options{"K85"}));
    EXPECT_EQ(manager_->GetHdrOptions(), (Options{"K839"}));
    EXPECT_EQ(manager_->GetGsmOptions(), (Options{"K21"}));
    EXPECT_EQ(manager_->GetWcdmaOptions(), (Options{"K65"}));
    EXPECT_EQ(Messages(), (Log{"0;SYST:REM:RDM ON;*OPC?", "0;TRAC:REM:MODE:DISP OFF;*OPC?", "0;DISPlay OFF", "0;*OPT?"}));
}

TEST_F(TesterCMU, ConnectorsAreSentOnceUntilReset)
{
    Messages();
    manager_->SetRFOutPort(0);
    manager_->SetRFOutPort(0);
    manager_->SetRFInPort(4);
    manager_->SetRFInPort(4);
    EXPECT_EQ(Messages(), (Log{"1;OUTP RF2;*OPC?", "1;INPut RF4;*OPC?"}));
    manager_->ResetPortState();
    manager_->SetRFOutPort(1);
    manager_->SetRFOutPort(0);
    EXPECT_EQ(Messages(), (Log{"1;OUTP RF3;*OPC?", "1;OUTP RF2;*OPC?"}));
    EXPECT_EQ(FailureOf([&] { manager_->SetRFInPort(3); }),
              General("CCMUCommonManager::CheckRFInPort - Invalid CMU RF Input Port Number \"3\". Use values of 1,2,or 4."));
    EXPECT_EQ(FailureOf([&] { manager_->SetRFOutPort(5); }),
              General("CCMUCommonManager::SetRFOutPort - RF Port Type \"5\" not supported."));
    GetGlobalRepository()->SetInt("CMUAuxOutPort", 4, 2);
    EXPECT_EQ(FailureOf([&] { manager_->SetRFOutPort(1); }),
              General("CCMUCommonManager::CheckRFOutPort - Invalid CMU RF Output Port Number \"4\". Use values of 1,2,or 3."));
    EXPECT_EQ(Messages(), Log{});
}

TEST_F(TesterCMU, OutputPathLossChoosesTheMainPortFirst)
{
    Messages();
    EXPECT_EQ(FailureOf([&] { manager_->SetRFOutPortPathLoss(90.01); }),
              General("CMU OUTPUT path loss of \"90.01\" dB not allowed.  Use values between -50 and 90 dB."));
    manager_->SetRFOutPortPathLoss(1.26);
    EXPECT_EQ(Messages(), (Log{"1;OUTP RF2;*OPC?", "0;CONFigure:USER:CORRection:LOSS:TABLe:ENABle OFF",
                               "1;SOUR:CORR:LOSS:OUTPUT2 1.3;*OPC?"}));
    EXPECT_DOUBLE_EQ(manager_->GetOutputPathLoss(), 1.3);
    EXPECT_EQ(box_->StateValue("outloss2"), "1.3");

    // The table reset keeps the table's on/off state.
    box_->SetStateValue("tableenable", "ON");
    manager_->Clear_Path_Loss_Table();
    EXPECT_EQ(Messages(), (Log{"0;CONFigure:USER:CORRection:LOSS:TABLe:ENABle?", "0;DEFault:USER:CORRection:LOSS ON;*OPC?",
                               "0;CONFigure:USER:CORRection:LOSS:TABLe:ENABle ON"}));
}

TEST_F(TesterCMU, CorrectionTablesAreSplitAcrossCommandsWithRunningLineNumbers)
{
    Messages();
    std::vector<CMULossTableEntry> table{{true, 1950, 0.54, 0.5, 9, 1.26}};
    manager_->Set_Path_Loss_Table(table);
    EXPECT_EQ(Messages(), (Log{"0;CONFigure:USER:CORRection:LOSS:RXTable:LINE1 1950MHZ,0.5,0.5,1.3;*OPC?"}));

    // 45 transmit entries (one at 5 MHz dropped without a line) and two
    // receive entries: lines 1-19, 20-39 and 40-45, then the receive table.
    table.clear();
    for (int i = 1; i <= 45; ++i) {
        table.push_back({false, 1000.0 + i, 1, 2, 3, 4});
        if (i == 10)
            table.push_back({false, 5, 1, 2, 3, 4});
        if (i == 30)
            table.push_back({true, 900, -50, 90, 3, -49.96});
    }
    table.push_back({true, 2700, 0, 0, 0, 0});
    EXPECT_EQ(table.size(), 48u);
    manager_->Set_Path_Loss_Table(table);
    const Log sent = Messages();
    ASSERT_EQ(sent.size(), 4u);
    const std::string tx = "0;CONFigure:USER:CORRection:LOSS:TXTable:LINE";
    std::vector<Log> commands;
    for (const std::string& m : sent)
        commands.push_back(instrument_emulator::SplitProgramMessage(m));
    EXPECT_EQ(commands[0].size(), 19u + 2);
    EXPECT_EQ(commands[0][1], "CONFigure:USER:CORRection:LOSS:TXTable:LINE1 1001MHZ,1,2,3");
    EXPECT_EQ(commands[0][11], "LINE11 1011MHZ,1,2,3");
    EXPECT_EQ(sent[1].rfind(tx + "20 1020MHZ,1,2,3;LINE21 1021MHZ", 0), 0u);
    EXPECT_EQ(commands[1].size(), 20u + 2);
    EXPECT_EQ(sent[2].rfind(tx + "40 1040MHZ", 0), 0u);
    EXPECT_EQ(commands[2].size(), 6u + 2);
    EXPECT_EQ(sent[3], "0;CONFigure:USER:CORRection:LOSS:RXTable:LINE1 900MHZ,-50,90,-50;LINE2 2700MHZ,0,0,0;*OPC?");
    EXPECT_EQ(errors_, (Log{"Warning: Given frequency of \"5\" MHz is not allowed and will be ignored. Use values "
                            "between 10 and 2700 MHz inclusive. CCMUCommonManager::Set_Path_Loss_Table\n"}));

    const std::string op = "CCMUCommonManager::Set_Path_Loss_Table";
    EXPECT_EQ(FailureOf([&] { manager_->Set_Path_Loss_Table(std::vector<CMULossTableEntry>(51, table[0])); }),
              General("There has to be at least 1 or up to 50 path losses. Given number of path losses is 51 . " + op));
    EXPECT_EQ(FailureOf([&] { manager_->Set_Path_Loss_Table({{true, 1000, 0, 0, 0, -50.05}}); }),
              General("Given RF4 path loss of \"-50.05\" dB is not allowed. Use values between-50 and 90 dB inclusive. " + op));
    EXPECT_EQ(FailureOf([&] { manager_->Set_Path_Loss_Table({{false, 1000, 0, 91, 0, 0}}); }),
              General("Given RF2 path loss of \"91\" dB is not allowed. Use values between-50 and 90 dB inclusive. " + op));
    EXPECT_EQ(Messages(), Log{});
}

TEST_F(TesterCMU, DownlinkLevelByApplicationAndPort)
{
    std::string message = "untouched";
    EXPECT_EQ(FailureOf([&] { manager_->IsValidDLLevel(-50, message, false, 0); }),
              General("CCMUCommonManager::CheckRFOutPort - Invalid CMU RF Output Port Number \"-1\". Use values of 1,2,or 3."));
    manager_->SetRFOutPort(0);
    EXPECT_EQ(FailureOf([&] { manager_->IsValidDLLevel(-50, message, false, 0); }),
              General("CCMUCommonManager::IsValidDLLevel - Standard Type \"-1\" not yet supported."));
    std::string name;
    manager_->GenerateApplicationCommandString(2, true, -1, name);
    EXPECT_EQ(name, "GSM1800MS_NSig");
    for (double level : {-10.0, -137.0})
        EXPECT_TRUE(manager_->IsValidDLLevel(level, message, false, 0)) << level;
    EXPECT_EQ(message, "untouched");
    EXPECT_FALSE(manager_->IsValidDLLevel(-137.1, message, false, 0));
    EXPECT_FALSE(manager_->IsValidDLLevel(-9.9, message, false, 0));
    EXPECT_EQ(message, "GSM Output Power of -9.9 dBm falls outside Output Port 2 capability range of -10 to -137 dBm "
                       "while using 0 dBm path loss.");
    // The loss is rounded to a tenth; the stored output loss replaces it on request.
    EXPECT_TRUE(manager_->IsValidDLLevel(-10.3, message, false, 0.26));
    EXPECT_FALSE(manager_->IsValidDLLevel(-10.2, message, false, 0.26));
    manager_->SetRFOutPortPathLoss(5);
    EXPECT_TRUE(manager_->IsValidDLLevel(-15, message, true, 0));
    EXPECT_FALSE(manager_->IsValidDLLevel(-14.9, message, true, 0));
}

TEST_F(TesterCMU, UplinkExpectedLevelIsClampedToTheInputRange)
{
    EXPECT_EQ(FailureOf([&] { manager_->SetULExpectedLevel(0, false, false, 0); }).message,
              "CCMUCommonManager::CheckRFInPort - Invalid CMU RF Input Port Number \"-1\". Use values of 1,2,or 4.");
    manager_->SetRFInPort(4);
    std::string name;
    manager_->GenerateApplicationCommandString(100, true, -1, name);
    Messages();
    manager_->SetULExpectedLevel(5, false, false, 1);
    manager_->SetULExpectedLevel(-90, true, false, 1);
    EXPECT_EQ(Messages(), (Log{"1;LEVel:MODE MANual;:LEVel:MAXimum 1;*OPC?", "1;LEVel:MODE AUTomatic;:LEVel:MAXimum -76;*OPC?"}));
    GetGlobalRepository()->SetInt("CMUAuxOutPort", 3, 2);
    manager_->GenerateApplicationCommandString(-1, true, -1, name);
    Start("K84");
    manager_->SetRFInPort(4);
    manager_->GenerateApplicationCommandString(200, false, -1, name);
    EXPECT_EQ(manager_->GetApplicationStandard(), 0);
    Messages();
    manager_->SetULExpectedLevel(5, false, false, 1);
    EXPECT_EQ(Messages(), (Log{"1;LEVel:MODE MANual;:LEVel:MAXimum 5;*OPC?"}));
    double lower = 0, upper = 0;
    manager_->SetRFInPort(1);
    manager_->GetULLevelRange(lower, upper, true, 20);
    EXPECT_EQ(lower, -43);
    EXPECT_EQ(upper, 44);
}

TEST_F(TesterCMU, ApplicationChoiceByBandModeAndStandard)
{
    struct Case {
        const char* options;
        int band;
        bool nonSignalling;
        int hint;
        const char* application;  // nullptr: fails with `failure`
        const char* failure;
    };
    const std::string noOption = " - This CMU does not have software option ";
    const Case cases[] = {
        {"K21", -1, true, -1, "RF_NSig", nullptr},
        {"K21", 0, false, -1, "GSM900MS_Sig", nullptr},
        {"K21", 2, true, -1, nullptr, "\"K22\" installed which is necessary to set frequency band \"DCS\"."},
        {"K65", 2, true, -1, nullptr,
         " - No GSM options detected on CMU.  Ensure CMU actually has GSM options installed and key-codes are enabled!"},
        {"K21", 100, true, -1, nullptr,
         " - No WCDMA options detected on CMU.  Ensure CMU actually has WCDMA options installed and key-codes are "
         "enabled!"},
        {"K65,K68", 109, false, -1, nullptr, " - WCDMA frequency band \"109\" not yet supported."},
        {"K65", 109, true, -1, "WCDMA19UEFDD_NSig", nullptr},
        {"K65,K68", 100, false, -1, "WCDMA19UEFDD_Sig", nullptr},
        {"K80", 201, false, -1, "CDMA2KPCSMS_Sig", nullptr},
        {"K80", 201, false, 5, nullptr,
         " - No HDR options detected on CMU.  Ensure CMU actually has HDR options installed and key-codes are enabled!"},
        {"K859", 201, false, 0, nullptr,
         " - No CDMA options detected on CMU.  Ensure CMU actually has CDMA options installed and key-codes are "
         "enabled!"},
        {"K859", 201, false, 5, "EVDO1XAT_Sig", nullptr},
        {"K839", 201, true, 5, "EVDO1XAT_NSig", nullptr},
        {"K21", 300, true, -1, nullptr, " - Frequency band \"300\" not yet supported."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.options) + " " + std::to_string(c.band));
        Start(c.options);
        std::string name;
        if (c.application) {
            manager_->GenerateApplicationCommandString(c.band, c.nonSignalling, c.hint, name);
            EXPECT_EQ(name, c.application);
        } else {
            const Failure f = FailureOf([&] { manager_->GenerateApplicationCommandString(c.band, c.nonSignalling, c.hint, name); });
            EXPECT_EQ(f.name, "GENERAL_EXCEPTION");
            EXPECT_EQ(f.message.rfind("CCMUCommonManager::GenerateApplicationCommandString", 0), 0u) << f.message;
            EXPECT_NE(f.message.find(c.failure), std::string::npos) << f.message;
        }
    }
    // The option message in full.
    Start("K21");
    std::string name;
    EXPECT_EQ(FailureOf([&] { manager_->GenerateApplicationCommandString(2, true, -1, name); }).message,
              "CCMUCommonManager::GenerateApplicationCommandString" + noOption + "\"K22\" installed which is necessary "
              "to set frequency band \"" + CBandHelper::BandNameFromNVMode(2) +
              "\". Press \"SETUP\" button then choose \"Options\" on CMU's screen and ensure this option is enabled.");
    EXPECT_EQ(manager_->GetApplicationStandard(), 2);
}

TEST_F(TesterCMU, SwitchAssignsTheApplicationSetsTheBandAndRefreshesTraits)
{
    CMUFirmwareTraits traits;
    manager_->GetCurrentFwrTraits(&traits, 1, true);
    EXPECT_EQ(traits.firmwareStandard, -1);
    Messages();
    manager_->SwitchApplication(2, true, -1);
    EXPECT_EQ(Messages(), (Log{"0;SYST:REM:ADDR:SEC? 1", "0;SYST:REM:ADDR:SEC 1,NONE;*OPC?",
                               "0;SYST:REM:ADDR:SEC 1,\"GSM1800MS_NSig\"", "0;SYST:REM:ADDR:SEC? 1",
                               "0;CONFigure:USER:CORRection:LOSS:TABLe:ENABle OFF", "1;RFAN:TSEQ ANY;*OPC?",
                               "1;CONF:RFAN:MCON:TSOF 0;*OPC?", "0;SYST:REM:ADDR:SEC? 1"}));
    EXPECT_EQ(manager_->GetCurrentBand(), 2);
    EXPECT_TRUE(manager_->IsNonSignallingMode());
    EXPECT_EQ(traits.firmwareStandard, 2);
    EXPECT_TRUE(traits.nonSignalling);
    EXPECT_FALSE(traits.codeDivision);
    // Already assigned: only the address query.
    manager_->SwitchApplication(2, true, -1);
    EXPECT_EQ(Messages(), (Log{"0;SYST:REM:ADDR:SEC? 1"}));

    manager_->SwitchApplication(100, false, -1);
    const Log sent = Messages();
    EXPECT_EQ(sent.at(4), "1;CONFigure:NETWork:OBANd OB1;*OPC?");
    EXPECT_EQ(std::count(sent.begin(), sent.end(), "1;RFAN:TSEQ ANY;*OPC?"), 0);
    EXPECT_EQ(traits.firmwareStandard, 1);
    EXPECT_FALSE(traits.nonSignalling);
    EXPECT_TRUE(traits.codeDivision);

    // A band without a network command fails after the switch.
    EXPECT_EQ(FailureOf([&] { manager_->SwitchApplication(109, true, -1); }),
              General("CCMUCommonManager::SetBand - frequency band \"109\" not yet supported."));
    EXPECT_EQ(manager_->GetCurrentBand(), 100);
    manager_->UnsubscribeFwrTraits(&traits);
}

TEST_F(TesterCMU, ATesterWithoutTheFirmwareRefusesTheSwitch)
{
    box_->SetBenchHook([](const std::string& command, std::optional<std::string>&) {
        return command.rfind("SYST:REM:ADDR:SEC 1,\"", 0) == 0;
    });
    EXPECT_EQ(FailureOf([&] { manager_->SwitchApplication(0, true, -1); }),
              General("CCMUCommonManager::SwitchApplication - This CMU does not have the actual firmware installed to "
                      "function in: " + CBandHelper::BandNameFromNVMode(0)));
    EXPECT_EQ(manager_->GetCurrentBand(), -1);
}

TEST_F(TesterCMU, NetworkBandCommands)
{
    struct Case {
        int band;
        bool nonSignalling;
        const char* command;  // "" none
    };
    const Case cases[] = {{100, false, "1;CONFigure:NETWork:OBANd OB1;*OPC?"},
                          {20006, false, "1;CONFigure:NETWork:OBANd OB1;*OPC?"},
                          {103, false, "1;CONFigure:NETWork:OBANd OB4;*OPC?"},
                          {108, false, "1;CONFigure:NETWork:OBANd OB9;*OPC?"},
                          {110, false, "1;CONFigure:NETWork:OBANd OB11;*OPC?"},
                          {103, true, ""},
                          {200, true, "1;CONFigure:NETWork:STANdard USC;*OPC?"},
                          {215, false, "1;CONFigure:NETWork:STANdard AWS;*OPC?"},
                          {3, false, ""},
                          {-1, true, ""},
                          {20001, false, ""}};
    Messages();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.band);
        manager_->SetBand(c.band, c.nonSignalling);
        EXPECT_EQ(Messages(), *c.command ? Log{c.command} : Log{});
    }
    for (int band : {5, 111, 216})
        EXPECT_EQ(FailureOf([&] { manager_->SetBand(band, false); }).message,
                  "CCMUCommonManager::SetBand - frequency band \"" + std::to_string(band) + "\" not yet supported.");
}

TEST_F(TesterCMU, StatusSymbols)
{
    box_->SetStateValue("symbol", "RFIU");
    EXPECT_EQ(CCMUCommonManager::GetStatusSymbolMessage(manager_->QueryOperationStatusSymbol()), "RF Input Underdriven.");
    const std::pair<const char*, const char*> cases[] = {{"MINV,RFIO", "Measurement Invalid."},
                                                         {"RFIO", "RF Input Overdriven."},
                                                         {"NONE", "Add support in automated code."}};
    for (const auto& [symbol, text] : cases)
        EXPECT_EQ(CCMUCommonManager::GetStatusSymbolMessage(symbol), text);
    manager_->ClearStatus();
    EXPECT_EQ(Messages().back(), "0;*CLS");
    CCMUCommonManager lone(nullptr);
    EXPECT_EQ(FailureOf([&] { lone.ClearStatus(); }),
              General("CCMUCommonManager::IsEquipmentPresent -- No equipment present."));
}

} // namespace
