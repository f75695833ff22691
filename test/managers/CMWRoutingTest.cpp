// CMW routing against an emulated CMW: connectors of the port with and
// without the H1 extension and the CMW100 switch, routing commands per
// application and instance, correction-table activation.
#include "TesterTestSupport.h"

#include "base/CApplicationException.h"
#include "managers/testers/CCMWCommonManager.h"
#include "managers/testers/TesterCalPaths.h"
#include "managers/testers/TesterRegistry.h"
#include "phonelib/band/CBandHelper.h"
#include "repository/pathloss/CCalibrationManagerFactory.h"

namespace {

using tester_test::AddTester;
using tester_test::Failure;
using tester_test::FailureOf;
using Log = std::vector<std::string>;

class CMWRouting : public ::testing::Test {
protected:
    void SetUp() override
    {
        tester_test::FreshStation();
        TesterRegistry<CCMWCommonManager>::Get().Reset();
        cmw_ = tester_test::MakeEmulator("rs_cmw.dialect");
        AddTester("Call_Processor1", "CMW100", cmw_->StartTcp(0));
        manager_ = CCMWCommonManager::GetInstance(nullptr);
        cursor_ = std::make_unique<tester_test::CommandCursor>(*cmw_);
    }
    void TearDown() override
    {
        manager_ = RefPtr<CCMWCommonManager>();
        TesterRegistry<CCMWCommonManager>::Get().Reset();
        tester_test::FreshStation();
    }
    Log Sent() { return cursor_->Next(); }
    void Route(int port, int instance)
    {
        RF_PORT_ENUM p = static_cast<RF_PORT_ENUM>(port);
        manager_->SetRFOutPort(p, instance);
    }
    void Options(const std::string& opt, const std::string& hwopt)
    {
        cmw_->SetStateValue("opt", opt);
        cmw_->SetStateValue("hwopt", hwopt);
        manager_->FetchOptions();
        Sent();
    }
    void Signalling(int technology)
    {
        manager_->SwitchApplication(technology);
        manager_->SetUseGPRF(false);
        Sent();
    }

    std::unique_ptr<instrument_emulator::InstrumentEmulator> cmw_;
    RefPtr<CCMWCommonManager> manager_;
    std::unique_ptr<tester_test::CommandCursor> cursor_;
};

TEST_F(CMWRouting, OwnConnectorsByPort)
{
    Options("0", "\"KB036\"");
    const std::tuple<int, const char*, const char*> cases[] = {{0, "RFAC", "RFAC"}, {1, "RFAO", "RFAC"}};
    for (const auto& [port, output, input] : cases) {
        if (port == 1)
            Route(1, 1);
        else
            Route(0, 1);
        std::string o, i;
        std::vector<std::string> tx{"given"};
        manager_->GetRFConnectors(o, i, tx);
        EXPECT_EQ(o, output);
        EXPECT_EQ(i, input);
        EXPECT_EQ(tx, Log{"given"});
    }
    EXPECT_EQ(FailureOf([&] { Route(2, 1); }),
              (Failure{"GENERAL_EXCEPTION", "RF_PORT_ENUM enum value of \"2\" not yet supported. CCMWCommonManager::SetRFOutPort",
                       "", -1}));
    EXPECT_EQ(manager_->GetRFOutPort(), RF_PORT_NONE);
    std::string o, i;
    manager_->GetRFConnectors(o, i);
    EXPECT_EQ(o, "RFAO");
}

class UnreadableCalPaths : public ITesterCalPaths {
public:
    int GetInputCalPathNumber(CIEEE488_EV*) override { return Fail(); }
    int GetOutputCalPathNumber(CIEEE488_EV*) override { return Fail(); }

private:
    static int Fail() { throw CApplicationException("GENERAL_EXCEPTION", "no cal path number", "", -1, ""); }
};

TEST_F(CMWRouting, H1ExtensionAndCMW100Switch)
{
    Options("CMW-H1", "\"\"");
    std::string o, i;
    std::vector<std::string> tx;
    // The RA connectors are a switch unit, whose tables come from the station's
    // cal offsets: when the cal path numbers cannot be read routing stops there.
    UnreadableCalPaths unreadable;
    SetTesterCalPaths(&unreadable);
    EXPECT_EQ(FailureOf([&] { Route(0, 1); }).message, "no cal path number");
    SetTesterCalPaths(nullptr);
    Sent();
    manager_->GetRFConnectors(o, i, tx);
    EXPECT_EQ(o, "RA18");
    EXPECT_EQ(i, "RA1");
    EXPECT_EQ(tx, Log{"RA1"});
    EXPECT_EQ(Sent(), (Log{"CONFigure:GPRF:GEN:CMWS:USAGe:TX:ALL RA18, OFF, OFF, OFF, OFF, OFF, OFF, OFF, OFF",
                           "*OPC?", "CONFigure:GPRF:GEN:CMWS:USAGe:TX RA1, ON", "*OPC?"}));
    manager_->EnableRFSwitchCapability();
    manager_->SetRFSwitchPosition(5);
    tx.clear();
    manager_->GetRFConnectors(o, i, tx);
    EXPECT_EQ(i, "RA5");
    EXPECT_EQ(tx, Log{"RA5"});
    EXPECT_EQ(Sent().at(2), "CONFigure:GPRF:GEN:CMWS:USAGe:TX RA5, ON");
    EXPECT_EQ(FailureOf([&] { Route(1, 1); }).message, "CMW100 Switch Capability cannot be used with AUX port");
    EXPECT_EQ(manager_->GetRFOutPort(), RF_PORT_AUX);
}

TEST_F(CMWRouting, GprfAuxRoutesAndActivatesTablesInTheCatalogue)
{
    Route(1, 1);
    EXPECT_EQ(Sent(), (Log{"ROUTe:GPRF:GENerator:SCENario:SALone RFAO, TX1", "*OPC?",
                           "ROUTe:GPRF:MEASurement:SCENario:SALone RFAC, RX1", "*OPC?",
                           "CONFigure:BASE:FDCorrection:CTABle:CATalog?"}));
    cmw_->SetStateValue("catalog", "'CMW_DLLoss','CMW_ULLoss','CMW_AUXLoss'");
    Route(1, 1);
    const Log sent = Sent();
    ASSERT_EQ(sent.size(), 9u);
    EXPECT_EQ(Log(sent.begin() + 5, sent.end()), (Log{"CONFigure:FDCorrection:ACTivate RFAO, 'CMW_AUXLoss', TX", "*OPC?",
                                                     "CONFigure:FDCorrection:ACTivate RFAC, 'CMW_ULLoss', RX", "*OPC?"}));
}

TEST_F(CMWRouting, SignallingRoutesByInstanceAndOptions)
{
    Signalling(1);
    Route(0, 2);
    EXPECT_EQ(Sent().at(0), "ROUTe:WCDMA:SIGN2:SCENario:SCELl RFAC,RX2,RFAC,TX2");
    Route(1, 1);
    EXPECT_EQ(Sent().at(0), "ROUTe:WCDMA:SIGN:SCENario:SCELl RFAC,RX1,RFAO,TX1");

    Options("0", "\"H570B,H570B,H570B,H500I,H500I\"");
    Signalling(2);
    Route(0, 2);
    EXPECT_EQ(Sent().at(0), "ROUTe:GSM:SIGN1:SCENario:SCELl RFAC,RX3,RFAC,TX3");
    Signalling(10);
    Route(0, 3);
    EXPECT_EQ(Sent().at(0), "ROUTe:LTE:SIGN3:SCENario:SCELl:FLEXible SUA3,RF3C,RX2,RF3C,TX2");
    Options("0", "\"H570H,H570H,H570H\"");
    Signalling(10);
    Route(0, 3);
    EXPECT_EQ(Sent().at(0), "ROUTe:LTE:SIGN3:SCENario:SCELl RF3C,RX2,RF3C,TX2");
}

TEST_F(CMWRouting, LossTableBuildsThreeTablesAndActivatesThem)
{
    Route(0, 1);
    Sent();
    manager_->Set_Path_Loss_Table({});
    EXPECT_EQ(Sent(), (Log{"CONFigure:BASE:FDCorrection:CTABle:CREate 'DownLinkLosses'", "*OPC?",
                           "CONFigure:BASE:FDCorrection:CTABle:CREate 'UplinkLinkLosses'", "*OPC?",
                           "CONFigure:BASE:FDCorrection:CTABle:CREate 'AuxLinkLosses'", "*OPC?",
                           "CONFigure:GPRF:MEAS:RFSettings:EATTenuation 0", "*OPC?",
                           "SOURce:GPRF:GENerator:RFSettings:EATTenuation 0", "*OPC?",
                           "CONFigure:BASE:FDCorrection:CTABle:CATalog?"}));

    cmw_->SetStateValue("catalog", "'DownLinkLosses','UplinkLinkLosses','AuxLinkLosses'");
    manager_->Set_Path_Loss_Table({{1000, 1, 2, 3}, {1000, 4, 5, 6}});
    const Log sent = Sent();
    ASSERT_EQ(sent.size(), 19u);
    EXPECT_EQ(sent[0], "CONFigure:BASE:FDCorrection:CTABle:CREate 'DownLinkLosses', 1e+009, 5");
    EXPECT_EQ(sent[2], "CONFigure:BASE:FDCorrection:CTABle:CREate 'UplinkLinkLosses', 1e+009, 4");
    EXPECT_EQ(sent[4], "CONFigure:BASE:FDCorrection:CTABle:CREate 'AuxLinkLosses', 1e+009, 6");
    // The tables of the first call were active: attenuation deactivates them.
    EXPECT_EQ(Log(sent.begin() + 10, sent.end()),
              (Log{"CONFigure:FDCorrection:DEACtivate RFAC", "*OPC?", "CONFigure:FDCorrection:DEACtivate RFAO", "*OPC?",
                   "CONFigure:BASE:FDCorrection:CTABle:CATalog?",
                   "CONFigure:FDCorrection:ACTivate RFAC, 'DownLinkLosses', TX", "*OPC?",
                   "CONFigure:FDCorrection:ACTivate RFAC, 'UplinkLinkLosses', RX", "*OPC?"}));

    // While the tables are active a route activates them instead of the measurement manager's.
    Route(1, 1);
    const Log routed = Sent();
    EXPECT_EQ(routed.at(5), "CONFigure:FDCorrection:ACTivate RFAO, 'AuxLinkLosses', TX");
}

TEST_F(CMWRouting, DownlinkLevelRangeByPortAndApplication)
{
    struct Case {
        int technology;  // -1: GPRF
        int port;
        double level;
        bool valid;
    };
    const Case cases[] = {
        {-1, 0, -140, true}, {-1, 0, -10, true},  {-1, 0, -9, false},  {-1, 0, -140.5, false},
        {-1, 1, 3, true},    {-1, 1, 3.1, false}, {-1, 1, -130, true}, {0, 1, -140, true},
        {1, 0, -15, true},   {1, 0, -14, false},  {10, 1, -2, true},   {2, 1, -8, true},
        {2, 1, -7, false},   {2, 1, -132, true},  {11, 0, -150, true}, {11, 0, -151, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.technology) + " " + std::to_string(c.port) + " " + std::to_string(c.level));
        manager_->SetUseGPRF(true);
        Route(c.port, 1);
        int technology = c.technology < 0 ? 1 : c.technology;
        manager_->SwitchApplication(technology);
        manager_->SetUseGPRF(c.technology < 0);
        std::string message = "untouched";
        EXPECT_EQ(manager_->IsValidDLLevel(c.level, 10, message), c.valid);
        if (c.valid) {
            EXPECT_EQ(message, "untouched");
        }
    }
    manager_->SetUseGPRF(true);
    Route(0, 1);
    std::string message;
    EXPECT_FALSE(manager_->IsValidDLLevel(-9, 10, message));
    EXPECT_EQ(message, "GPRF Application Output Power of -9 dBm falls outside \"RFx COM\" port capability range of -10 "
                       "to -140 dBm while using 10 dBm path loss.");
    EXPECT_TRUE(manager_->IsValidDLLevel(-90, 90, message));
    EXPECT_TRUE(manager_->IsValidDLLevel(-80, -50, message));
    EXPECT_EQ(FailureOf([&] { manager_->IsValidDLLevel(-90, 90.01, message); }).message,
              "Given path loss of \"90.01\" dB is not allowed. Use values between-50 and 90 dB inclusive. "
              "CCMWCommonManager::IsValidDLLevel");
    int evdo = 9;
    manager_->SwitchApplication(evdo);
    manager_->SetUseGPRF(false);
    EXPECT_EQ(FailureOf([&] { manager_->IsValidDLLevel(-90, 10, message); }).message,
              "Technology \"" + CBandHelper::TechnologyToString(9) + "\" not yet supported. CCMWCommonManager::IsValidDLLevel");
}

// Cal path numbers as the station's cal path manager would give them.
class FixedCalPaths : public ITesterCalPaths {
public:
    FixedCalPaths(int input, int output) : input_(input), output_(output) {}
    int GetInputCalPathNumber(CIEEE488_EV*) override { return input_; }
    int GetOutputCalPathNumber(CIEEE488_EV*) override { return output_; }

private:
    int input_;
    int output_;
};

TEST_F(CMWRouting, SwitchUnitTablesComeFromTheStationCalOffsets)
{
    Options("CMW-H1", "\"\"");
    ICalibrationManager* calibration = GetCalibrationManager();
    calibration->SetLoss(1950, 1.234, 15, "VIRTUAL_CONFIG");
    calibration->SetLoss(2140, 2.5, 15, "VIRTUAL_CONFIG");
    calibration->SetLoss(900, 0.75, 14, "VIRTUAL_CONFIG");
    cmw_->SetStateValue("catalog", "'Old'");
    FixedCalPaths paths(15, 14);
    SetTesterCalPaths(&paths);
    RF_PORT_ENUM port = RF_PORT_MAIN;
    manager_->SetRFOutPort(port, 1);
    SetTesterCalPaths(nullptr);
    const Log usage{"CONFigure:GPRF:GEN:CMWS:USAGe:TX:ALL RA18, OFF, OFF, OFF, OFF, OFF, OFF, OFF, OFF", "*OPC?",
                    "CONFigure:GPRF:GEN:CMWS:USAGe:TX RA1, ON", "*OPC?"};
    Log expected = usage;
    expected.insert(expected.end(), {"ROUTe:GPRF:GENerator:SCENario:SALone RA18, TX1", "*OPC?",
                                     "ROUTe:GPRF:MEASurement:SCENario:SALone RA1, RX1", "*OPC?",
                                     "CONFigure:BASE:FDCorrection:CTABle:CATalog?"});
    expected.insert(expected.end(), usage.begin(), usage.end());
    expected.insert(expected.end(), usage.begin(), usage.end());
    expected.insert(expected.end(),
                    {"CONFigure:BASE:FDCorrection:CTABle:CATalog?", "CONFigure:BASE:FDCorrection:CTABle:DELete 'Old'",
                     "*OPC?", "SOURce:GPRF:GENerator:RFSettings:EATTenuation 0.0", "*OPC?",
                     "CONFigure:GPRF:MEAS:RFSettings:EATTenuation 0.0", "*OPC?",
                     "CONFigure:BASE:FDCorrection:CTABle:CREate 'CMW_ULLoss', 1.95e+009, 1.23, 2.14e+009, 2.5", "*OPC?",
                     "CONFigure:BASE:FDCorrection:CTABle:CREate 'CMW_DLLoss', 9e+008, 0.75", "*OPC?",
                     "CONFigure:CMWS:FDCorrection:ACTivate:TX RA1, 'CMW_DLLoss'", "*OPC?",
                     "CONFigure:CMWS:FDCorrection:ACTivate:RX RA1, 'CMW_ULLoss'", "*OPC?"});
    EXPECT_EQ(Sent(), expected);
}

} // namespace
