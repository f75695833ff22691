// The CMW common manager against an emulated CMW: options, keywords,
// external attenuation, correction tables, level ranges and reliability
// texts, with the emulator's command log.
#include "TesterTestSupport.h"

#include "logging/streams/MessageCallback.h"
#include "managers/testers/CCMWCommonManager.h"
#include "managers/testers/TesterRegistry.h"

namespace {

using tester_test::AddTester;
using tester_test::Failure;
using tester_test::FailureOf;
using Log = std::vector<std::string>;

using tester_test::General;

class CMWManager : public ::testing::Test {
protected:
    void SetUp() override
    {
        tester_test::FreshStation();
        TesterRegistry<CCMWCommonManager>::Get().Reset();
        cmw_ = tester_test::MakeEmulator("rs_cmw.dialect");
        cmw_->SetStateValue("opt", "CMW-KB036,CMW-B570H");
        AddTester("Call_Processor1", " cmw 500 ", cmw_->StartTcp(0));
        manager_ = CCMWCommonManager::GetInstance(nullptr);
        cursor_ = std::make_unique<tester_test::CommandCursor>(*cmw_);
        ErrorStreamHook.Bind(&warnings_, [](void* context, const std::string& text) {
            static_cast<Log*>(context)->push_back(text);
        });
    }
    void TearDown() override
    {
        ErrorStreamHook.Bind(nullptr, nullptr);
        manager_ = RefPtr<CCMWCommonManager>();
        TesterRegistry<CCMWCommonManager>::Get().Reset();
        tester_test::FreshStation();
    }
    // The commands of the log since the last call.
    Log Sent() { return cursor_->Next(); }
    void Signalling(int technology)
    {
        manager_->SwitchApplication(technology);
        manager_->SetUseGPRF(false);
        Sent();
    }

    std::unique_ptr<instrument_emulator::InstrumentEmulator> cmw_;
    RefPtr<CCMWCommonManager> manager_;
    Log warnings_;
    std::unique_ptr<tester_test::CommandCursor> cursor_;
};

TEST_F(CMWManager, FirstApplicationSwitchReadsTheOptionsOnce)
{
    cmw_->SetStateValue("hwopt", "\"KB036,H570B,H570B,H570B,H500I,H500I\"");
    int wcdma = 1;
    manager_->SwitchApplication(wcdma);
    manager_->SwitchApplication(wcdma);
    EXPECT_EQ(Sent(), (Log{"*OPT?", "SYSTem:BASE:OPTion:LIST? HWOPtion, FUNCtional"}));
    EXPECT_TRUE(manager_->HasExtendedFreqRange());
    EXPECT_TRUE(manager_->HasThreeH570Options());
    EXPECT_EQ(manager_->GetH500ICount(), 2);
    manager_->ResetState();
    EXPECT_FALSE(manager_->HasThreeH570Options());
    EXPECT_TRUE(manager_->HasExtendedFreqRange());
    EXPECT_TRUE(manager_->IsUsingGPRF());
    // H80 is asked once; H1 is not asked again.
    EXPECT_FALSE(manager_->HasOptionH80());
    EXPECT_FALSE(manager_->HasOptionH80());
    EXPECT_EQ(Sent(), (Log{"*OPT?"}));
}

TEST_F(CMWManager, OptionItemsAreComparedWithoutTheirQuotes)
{
    struct Case {
        const char* list;
        bool extended;
    };
    const Case cases[] = {{"\"KB036\"", true}, {"\"B570H,KB036\"", true}, {"\"KB036X,H570H\"", false}, {"", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.list);
        CCMWCommonManager fresh(CIEEE488_EVFactory::getEquipment("Call_Processor1"));
        cmw_->SetStateValue("hwopt", c.list);
        fresh.FetchOptions();
        EXPECT_EQ(fresh.HasExtendedFreqRange(), c.extended);
    }
}

TEST_F(CMWManager, H1AnswersForEachManagerAndMasksH80)
{
    cmw_->SetStateValue("opt", "CMW-H1,CMWS-H80");
    EXPECT_TRUE(manager_->HasOptionH1());
    EXPECT_FALSE(manager_->HasOptionH80());
    EXPECT_EQ(Sent(), (Log{"*OPT?"}));
    // A second tester asks for itself.
    cmw_->SetStateValue("opt", "CMWS-H80");
    CCMWCommonManager second(CIEEE488_EVFactory::getEquipment("Call_Processor1"));
    EXPECT_FALSE(second.HasOptionH1());
    EXPECT_TRUE(second.HasOptionH80());
    // With H1 the extended range follows without KB036.
    cmw_->SetStateValue("hwopt", "\"B570H\"");
    manager_->FetchOptions();
    EXPECT_TRUE(manager_->HasExtendedFreqRange());
}

TEST_F(CMWManager, KeywordsByTechnology)
{
    EXPECT_EQ(manager_->GetTechString(), "GPRF");
    manager_->SetUseGPRF(false);
    EXPECT_EQ(FailureOf([&] { manager_->GetTechString(); }),
              General("CCMWCommonManager::GetTechString -- Technology \"-1\" not yet supported."));
    const std::pair<int, const char*> known[] = {{0, "CDMA"}, {1, "WCDMA"}, {2, "GSM"},
                                                 {9, "EVDO"}, {10, "LTE"},  {11, "TDSCDMA"}};
    for (auto [technology, keyword] : known) {
        manager_->SwitchApplication(technology);
        EXPECT_EQ(manager_->GetTechString(), keyword);
        EXPECT_EQ(manager_->GetUplinkTechString(), keyword);
    }
    int nr = 18;
    manager_->SwitchApplication(nr);
    EXPECT_EQ(manager_->GetUplinkTechString(), "NR5G_SUB6");
    EXPECT_EQ(FailureOf([&] { manager_->GetTechString(); }),
              General("CCMWCommonManager::GetTechString -- Technology \"18\" not yet supported."));
    int unknown = 3;
    manager_->SwitchApplication(unknown);
    EXPECT_EQ(FailureOf([&] { manager_->GetUplinkTechString(); }),
              General("CCMWCommonManager::GetUplinkTechString -- Technology \"3\" not yet supported."));
}

TEST_F(CMWManager, ExternalAttenuationCommands)
{
    manager_->Clear_Path_Loss();
    EXPECT_EQ(Sent(), (Log{"SOURce:GPRF:GENerator:RFSettings:EATTenuation 0.0", "*OPC?",
                           "CONFigure:GPRF:MEAS:RFSettings:EATTenuation 0.0", "*OPC?"}));
    Signalling(9);
    manager_->Clear_Path_Loss();
    EXPECT_EQ(Sent(), (Log{"SOURce:EVDO:SIGN:RFSettings:TX:EATTenuation 0.0", "*OPC?",
                           "CONFigure:EVDO:MEAS:RFSettings:EATTenuation 0.0", "*OPC?"}));

    Signalling(1);
    double loss = 12.3456;
    manager_->Set_Path_Loss(loss, 1);
    EXPECT_EQ(Sent(), (Log{"CONFigure:WCDMA:MEAS:RFSettings:EATTenuation 12.35", "*OPC?"}));
    manager_->Set_Path_Loss(loss, 2);
    EXPECT_EQ(Sent(), (Log{"SOURce:WCDMA:GENerator:RFSettings:EATTenuation 12.35", "*OPC?"}));
    loss = 0.125;  // halves go up
    manager_->Set_Path_Loss(loss, 0);
    EXPECT_EQ(Sent(), (Log{"CONFigure:WCDMA:MEAS:RFSettings:EATTenuation 0.13", "*OPC?",
                           "SOURce:WCDMA:GENerator:RFSettings:EATTenuation 0.13", "*OPC?"}));
    EXPECT_EQ(cmw_->StateValue("eatt_out"), "0.13");
    EXPECT_EQ(cmw_->StateValue("eatt_in"), "0.13");

    Signalling(11);
    loss = 3;
    manager_->Set_Path_Loss(loss, 0);
    EXPECT_EQ(Sent(), (Log{"CONFigure:TDSCdma:SIGN:RFSettings:EATTenuation:INPut 3", "*OPC?",
                           "CONFigure:TDSCdma:SIGN:RFSettings:EATTenuation:OUTPut 3", "*OPC?"}));
    Signalling(9);
    manager_->Set_Path_Loss(loss, 2);
    EXPECT_EQ(Sent(), (Log{"SOURce:EVDO:SIGN:RFSettings:TX:EATTenuation 3", "*OPC?"}));
}

TEST_F(CMWManager, CorrectionTablesKeepOnlyAllowedPoints)
{
    manager_->Create_Path_Loss_Table("CMW_DLLoss", {{0.3, 1.0}, {1000.0, 10.126}, {4000.0, 2.0}});
    EXPECT_EQ(Sent(), (Log{"CONFigure:BASE:FDCorrection:CTABle:CREate 'CMW_DLLoss', 1e+009, 10.13", "*OPC?"}));
    EXPECT_EQ(cmw_->StateValue("lastcreate"), "'CMW_DLLoss', 1e+009, 10.13");
    const std::string tail = " Use values between 0.4 and 3300  inclusive. CCMWCommonManager::Create_Path_Loss_Table\n";
    EXPECT_EQ(warnings_,
              (Log{"Warning: Given frequency of \"0.3\" MHz is not allowed and will be ignored." + tail,
                   "Warning: Given frequency of \"4000\" MHz is not allowed and will be ignored." + tail,
                   "KB036 option is needed for creating the path loss on the frequency above 3.3GHz\n"}));

    warnings_.clear();
    cmw_->SetStateValue("hwopt", "\"KB036\"");
    manager_->FetchOptions();
    Sent();
    manager_->Create_Path_Loss_Table("CMW_ULLoss", {{4000.0, -50.0}, {6000.5, 1.0}, {2000.0, 90.0}});
    EXPECT_EQ(Sent(), (Log{"CONFigure:BASE:FDCorrection:CTABle:CREate 'CMW_ULLoss', 2e+009, 90, 4e+009, -50", "*OPC?"}));
    EXPECT_EQ(warnings_, (Log{"Warning: Given frequency of \"6000.5\" MHz is not allowed and will be ignored. Use "
                              "values between 0.4 and 6000  inclusive. CCMWCommonManager::Create_Path_Loss_Table\n"}));

    EXPECT_EQ(FailureOf([&] { manager_->Create_Path_Loss_Table("T", {{1000.0, 1.0}, {1500.0, 90.01}}); }),
              General("Given ul path loss of \"90.01\" dB is not allowed. Use values between-50 and 90 dB inclusive. "
                      "CCMWCommonManager::Create_Path_Loss_Table"));
    EXPECT_EQ(Sent(), Log{});
    manager_->Create_Path_Loss_Table("Empty", {});
    EXPECT_EQ(Sent(), (Log{"CONFigure:BASE:FDCorrection:CTABle:CREate 'Empty'", "*OPC?"}));
}

TEST_F(CMWManager, ClearingTablesDeletesTheCatalogue)
{
    cmw_->SetStateValue("catalog", "'CMW_DLLoss','CMW_ULLoss'");
    manager_->Clear_Path_Loss_Table();
    EXPECT_EQ(Sent(), (Log{"CONFigure:BASE:FDCorrection:CTABle:CATalog?",
                           "CONFigure:BASE:FDCorrection:CTABle:DELete 'CMW_DLLoss'", "*OPC?",
                           "CONFigure:BASE:FDCorrection:CTABle:DELete 'CMW_ULLoss'", "*OPC?"}));
    cmw_->SetStateValue("catalog", "");
    manager_->Clear_Path_Loss_Table();
    EXPECT_EQ(Sent(), (Log{"CONFigure:BASE:FDCorrection:CTABle:CATalog?"}));
}

TEST_F(CMWManager, StatusPresetAndSignallingInstance)
{
    manager_->ClearStatus();
    manager_->PresetBox();
    manager_->QueryOnSignallingInstance(2, "CONFigure:LTE:SIGN:CELL:BAND?");
    manager_->QueryOnSignallingInstance(4, "CONFigure:LTE:SIGN:CELL:BAND?");
    EXPECT_EQ(Sent(), (Log{"*CLS", "*OPC?", "SYSTem:PRESet", "*OPC?", "CONFigure:LTE:SIGN2:CELL:BAND?",
                           "CONFigure:LTE:SIGN:CELL:BAND?"}));
}

TEST_F(CMWManager, UplinkLevelRangeByApplication)
{
    struct Case {
        int technology;  // -1: GPRF
        double power;
        bool valid;
    };
    const Case cases[] = {{-1, 50, true},  {-1, 50.01, false}, {-1, -40, true},  {-1, -40.5, false},
                          {1, -62, true},  {1, 45, true},      {1, -62.1, false}, {1, 45.1, false},
                          {2, 52, true},   {2, -40, true},     {2, 52.5, false},  {18, -62, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.technology) + " " + std::to_string(c.power));
        manager_->SetUseGPRF(c.technology < 0);
        int technology = c.technology < 0 ? 1 : c.technology;
        manager_->SwitchApplication(technology);
        std::string message = "untouched";
        EXPECT_EQ(manager_->IsValidULLevel(c.power, 10, message), c.valid);
        if (c.valid) {
            EXPECT_EQ(message, "untouched");
        }
    }
    std::string message;
    manager_->SetUseGPRF(false);
    EXPECT_FALSE(manager_->IsValidULLevel(46, 10, message));
    EXPECT_EQ(message, "Analyzer Expected Input Power of 46 dBm falls outside \"RFx COM\" port capability range of -62 "
                       "to 45 dBm while using 10 dBm path loss.");
    int evdo = 9;
    manager_->SwitchApplication(evdo);
    EXPECT_EQ(FailureOf([&] { manager_->IsValidULLevel(0, 10, message); }).message.rfind("Technology \"", 0), 0u);
}

TEST_F(CMWManager, DownlinkCheckNeedsAChosenPort)
{
    std::string message;
    EXPECT_EQ(FailureOf([&] { manager_->IsValidDLLevel(-50, 10, message); }),
              General("RF_PORT_ENUM enum value of \"2\" not yet supported. CCMWCommonManager::IsValidDLLevel"));
}

TEST_F(CMWManager, ReliabilityTexts)
{
    const std::tuple<int, const char*, const char*> cases[] = {
        {0, "Measurement OK.", ""},
        {1, "Measurement timeout", "DEVUD_MEASUREMENT_TIME_OUT"},
        {2, "Add support in automated code.", "GENERAL_EXCEPTION"},
        {3, "RF Input Overdriven. Accuracy of results may be impaired.", "DEVUD_MEASUREMENT_OVERDRIVEN"},
        {4, "RF Input Underdriven. Accuracy of results may be impaired.", "DEVUD_MEASUREMENT_UNDERDRIVEN"},
        {6, "Trigger Timeout. No results available. No trigger event detected.", "DEVUD_MEASUREMENT_TRIGGER_TIME_OUT"},
        {7, "Acquisition Error. No results available.", "DEVUD_MEASUREMENT_ACQUISITION_ERROR"},
        {8, "Sync Error. No results available.", "DEVUD_MEASUREMENT_SYNC_ERROR"},
    };
    for (const auto& [code, text, name] : cases) {
        EXPECT_EQ(CCMWCommonManager::GetReliabilityText(code), text);
        EXPECT_EQ(CCMWCommonManager::GetReliabilityErrorName(code), name);
    }
}

TEST_F(CMWManager, RegistrationAcceptsEveryCMWNameAndKeepsTheSwitchKeys)
{
    auto second = tester_test::MakeEmulator("rs_cmw.dialect");
    EXPECT_EQ(CCMWCommonManager::GetInstance(CIEEE488_EVFactory::getEquipment("Call_Processor1")).get(),
              manager_.get());
    EXPECT_EQ(FailureOf([] { CCMWCommonManager::GetInstance(reinterpret_cast<CIEEE488_EV*>(8)); }),
              (Failure{"GENERAL_EXCEPTION", " - no equip present.", "CommonComponents\\Managers\\CMWCommonManager", 128}));
    manager_->SetRFSwitchPosition(4);
    EXPECT_EQ(GetGlobalRepository()->GetInt("CMW100_RFSWITCH_POSITION"), 0);
    manager_->EnableRFSwitchCapability();
    manager_->SetRFSwitchPosition(4);
    EXPECT_EQ(GetGlobalRepository()->GetInt("CMW100_RFSWITCH_POSITION"), 4);
    EXPECT_EQ(Sent(), Log{});
}

} // namespace
