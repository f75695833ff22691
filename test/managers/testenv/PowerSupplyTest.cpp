// The bench power supply through the facade: an emulated instrument, the
// PIRN box application, the device-controller program, or the operator.
#include "TestEnvTestSupport.h"

#include <fstream>

#include "managers/testenv/PhonePowerSupplyBridge.h"
#include "phone/TestEnvironmentAccess.h"
#include "pirn_app/FakePirnServer.h"
#include "platform/Clock.h"
#include "support/StreamCapture.h"

namespace {

using testenv_test::AddInstrument;
using testenv_test::CommandCursor;
using testenv_test::Failure;
using testenv_test::FailureOf;
using testenv_test::MakeEmulator;
using Log = std::vector<std::string>;

class PowerSupply : public ::testing::Test {
protected:
    void SetUp() override { testenv_test::FreshStation(); }
    void TearDown() override { testenv_test::FreshStation(); }

    // The station's supply on an emulator, with the given model row.
    ICommonTestEnvironmentManager* WithSupply(const std::string& model = "SCPI Power Supply")
    {
        ps_ = MakeEmulator("bench_power_supply.dialect");
        AddInstrument("Power_Supply1", model, "PS", ps_->StartTcp(0));
        return GetCommonTestEnvironmentManager();
    }

    std::unique_ptr<instrument_emulator::InstrumentEmulator> ps_;
};

TEST_F(PowerSupply, InstrumentIsDrivenThroughItsCommands)
{
    ICommonTestEnvironmentManager* m = WithSupply();
    CommandCursor sent(*ps_);
    m->PS_SetVoltage(4.2);
    m->PS_SetCurrLim(1.5);
    m->PS_PowerOnOff(true);
    EXPECT_EQ(sent.Next(3), (Log{"VOLT 4.2", "CURR 1.5", "OUTP ON"}));
    EXPECT_DOUBLE_EQ(GetGlobalRepository()->GetDouble("CTEManagerVoltageSetting"), 4.2);
    EXPECT_DOUBLE_EQ(m->psVoltage, 4.2);
    EXPECT_DOUBLE_EQ(m->psCurrentLimit, 1.5);
    EXPECT_DOUBLE_EQ(m->PS_GetCurrent(), 0.12345);
    EXPECT_EQ(sent.Next(1), Log{"MEAS:CURR?"});
    m->PS_PowerOnOff(false);
    m->PS_Reset();
    EXPECT_EQ(sent.Next(2), (Log{"OUTP OFF", "*RST"}));
    // A command the configured model has no text for fails without a guess.
    Failure f = FailureOf([&] { m->PS_SetCurrentRangeAuto(); });
    EXPECT_EQ(f.name, "GENERAL_EXCEPTION");
    EXPECT_NE(f.message.find("SetCurrentRangeAuto"), std::string::npos) << f.message;
    EXPECT_TRUE(sent.Next().empty());
}

TEST_F(PowerSupply, PhoneLayerSwitchesTheBenchSupplyThroughTheBridge)
{
    WithSupply();
    InstallPhonePowerSupplyBridge();
    CommandCursor sent(*ps_);
    IPhonePowerSupplyControl& phoneSide = GetPhonePowerSupplyControl();
    phoneSide.SetPowerSupplyVoltage(3.8);
    phoneSide.SetPowerSupplyOutput(true);
    EXPECT_EQ(sent.Next(2), (Log{"VOLT 3.8", "OUTP ON"}));
    SetPhonePowerSupplyControl(nullptr);
}

TEST_F(PowerSupply, OffMethodSwitchesByVoltage)
{
    ICommonTestEnvironmentManager* m = WithSupply();
    IGlobalRepository* repo = GetGlobalRepository();
    repo->SetInt("PowerSupplyOffMethod", 1, 3);
    repo->SetDouble("CTEManagerVoltageSetting", 4.0, 3);
    CommandCursor sent(*ps_);
    m->PS_PowerOnOff(false);
    EXPECT_EQ(sent.Next(1), Log{"VOLT 0"});
    m->PS_PowerOnOff(true);
    EXPECT_EQ(sent.Next(2), (Log{"VOLT 4", "OUTP ON"}));

    // Without a stored voltage the output commands are used.
    repo->RemoveValue("CTEManagerVoltageSetting");
    m->PS_PowerOnOff(false);
    m->PS_PowerOnOff(true);
    EXPECT_EQ(sent.Next(2), (Log{"OUTP OFF", "OUTP ON"}));
    repo->SetInt("PowerSupplyOffMethod", 2, 3);
    repo->SetDouble("CTEManagerVoltageSetting", 4.0, 3);
    m->PS_PowerOnOff(false);
    EXPECT_EQ(sent.Next(1), Log{"OUTP OFF"});
}

TEST_F(PowerSupply, PowerDownWaitReadsTheOutputUntilItFalls)
{
    ICommonTestEnvironmentManager* m = WithSupply();
    IGlobalRepository* repo = GetGlobalRepository();
    repo->SetInt("PowerSupplyWaitForVoltagePwrDwn", 1, 3);
    // The output decays by half per reading after switch-off, or never.
    double volts = 3.7;
    bool decays = true;
    int readings = 0;
    ps_->SetBenchHook([&](const std::string& command, std::optional<std::string>& reply) {
        if (command != "MEAS:VOLT?")
            return false;
        ++readings;
        reply = std::to_string(volts);
        if (decays)
            volts /= 2;
        return true;
    });
    platform::ManualClock clock;
    platform::ScopedClock scoped(clock);
    m->PS_PowerOnOff(false);
    EXPECT_EQ(readings, 3);  // 3.7, 1.85, 0.925
    EXPECT_EQ(clock.TotalSlept(), 200);

    repo->SetDouble("PowerSupplyOffVoltageThresh", 0.5, 3);
    volts = 3.7;
    readings = 0;
    m->PS_PowerOnOff(false);
    EXPECT_EQ(readings, 4);

    decays = false;
    volts = 3.7;
    readings = 0;
    const int64_t before = clock.TotalSlept();
    m->PS_PowerOnOff(false);  // returns without error after the last reading
    EXPECT_EQ(readings, 300);
    EXPECT_EQ(clock.TotalSlept() - before, 300 * 100);

    repo->SetInt("PowerSupplyWaitForVoltagePwrDwn", 0, 3);
    readings = 0;
    m->PS_PowerOnOff(false);
    EXPECT_EQ(readings, 0);
}

TEST_F(PowerSupply, AbsentSupplyAsksTheOperator)
{
    test_support::StreamCapture streams;
    testenv_test::RecordingPrompt prompt;
    ICommonTestEnvironmentManager* m = GetCommonTestEnvironmentManager();
    m->PS_PowerOnOff(true);
    m->PS_SetVoltage(3.8);
    m->PS_SetCurrLim(4.25);
    m->PS_PowerOnOff(true);
    m->PS_SetVoltage(3.14159);
    m->PS_PowerOnOff(true);
    m->PS_PowerOnOff(false);
    m->PS_SetTrigLevelRange(2);
    m->PS_Reset();
    m->PS_SetVoltageChan2(5);
    m->PS_PowerOnOffChan2(true);
    const std::string c = "Power supply is not present in your system. Set the voltage output of your benchtop power "
                          "supply to ";
    const std::string cEnd = " A, and enable output of the benchtop power supply, then hit OK button";
    EXPECT_EQ(prompt.Texts(),
              (Log{c + "-999 V, set current limit to -999" + cEnd, c + "3.8 V, set current limit to 4.25" + cEnd,
                   c + "3.142 V, set current limit to 4.25" + cEnd,
                   "Power supply is not present in your system. Disable the output of the benchtop power supply, "
                   "then hit OK button",
                   "Power supply is not present in your system. Set trigger level range of the benchtop power "
                   "supply, then hit OK button",
                   c + "5 V, set current limit to 0" + cEnd}));
    const std::string debug = streams.Debug();
    for (const char* line :
         {"Power supply is not present in your system. Set the benchtop power supply to 3.8 Volts",
          "Power supply is not present in your system. Set the benchtop power supply's current limit to 4.25 Amps",
          "Power supply is not present in your system. Set the benchtop power supply to 3.14159 Volts",
          "Power supply is not present in your system. Please reset your benchtop power supply now",
          "Power supply is not present in your system. Set the benchtop power supply to 5 Volts"})
        EXPECT_NE(debug.find(line), std::string::npos) << line << "\n" << debug;
    EXPECT_FALSE(GetGlobalRepository()->HasKey("CTEManagerVoltageSetting"));
    // What cannot be done by hand throws the recorded error.
    Failure f = FailureOf([&] { m->PS_GetCurrentChan2(); });
    EXPECT_EQ(f.name, "GENERAL_NO_EQUIP_PRESENT");
    EXPECT_EQ(f.message, "equipment not present in equip config");
}

class PirnSupply : public PowerSupply {
protected:
    ICommonTestEnvironmentManager* WithPirn(const std::string& name = "PIRN")
    {
        GetGlobalRepository()->SetInt("PIRNAppPort", server_.Port(), 3);
        GetGlobalRepository()->AddEquipmentConfigItem(EquipmentConfigTypes::VisaConnection(
            "Power_Supply1", name, "PS", "TCPIP0::127.0.0.2::9::SOCKET", {}));
        return GetCommonTestEnvironmentManager();
    }
    pirn_app::FakePirnServer server_;
};

TEST_F(PirnSupply, BoxReplugsUsbAtStartAndPowersThePhone)
{
    platform::ManualClock clock;
    platform::ScopedClock scoped(clock);
    ICommonTestEnvironmentManager* m = WithPirn("pIrN");
    EXPECT_TRUE(m->PS_IsPresent());
    EXPECT_EQ(server_.Commands(), (Log{"GetPIRNVersion()", "SetUSBConnection(OFF)", "SetUSBConnection(ON)"}));
    EXPECT_EQ(clock.TotalSlept(), 1000);
    server_.Clear();

    m->PS_SetVoltage(4.2);
    m->PS_SetCurrLim(2);
    m->PS_PowerOnOff(true);
    m->PS_PowerOnOff(false);
    m->PS_Reset();
    m->PS_SetMeasCurrent();
    EXPECT_EQ(server_.Commands(), (Log{"SetPhoneVoltage(4.2)", "SetPhonePower(ON)", "SetPhonePower(OFF)"}));
    EXPECT_FALSE(GetGlobalRepository()->HasKey("CTEManagerVoltageSetting"));
    EXPECT_DOUBLE_EQ(m->psVoltage, 4.2);
    EXPECT_EQ(m->PS_GetOutputImpedence(), 0.0);
    EXPECT_EQ(m->PS_GetCurrentChan2(), 0.0);
    Failure f = FailureOf([&] { m->PS_GetCurrent(); });
    EXPECT_EQ(f.name, "GENERAL_EXCEPTION");
    EXPECT_EQ(f.message, "CCommonTestEnvironmentManager_V_1_0::PS_GetCurrent - Using PIRN as power supply. Action "
                         "not supported.");
    EXPECT_EQ(f.line, -1);
}

TEST_F(PirnSupply, UnconfirmedRequestIsAnError)
{
    ICommonTestEnvironmentManager* m = WithPirn();
    server_.ScriptReply("SetPhonePower", "Error: box not found\r\n");
    server_.Script("SetPhoneVoltage", {pirn_app::FakePirnServer::Behaviour::Kind::CloseWithoutReply, ""});
    Failure f = FailureOf([&] { m->PS_PowerOnOff(true); });
    EXPECT_EQ(f.name, "GENERAL_EXCEPTION");
    EXPECT_NE(f.message.find("SetPhonePower"), std::string::npos) << f.message;
    f = FailureOf([&] { m->PS_SetVoltage(3.8); });
    EXPECT_EQ(f.name, "GENERAL_EXCEPTION");
    EXPECT_NE(f.message.find("SetPhoneVoltage"), std::string::npos) << f.message;
}

TEST_F(PirnSupply, OnlyTheExactNameSelectsTheBox)
{
    auto ps = MakeEmulator("bench_power_supply.dialect");
    GetGlobalRepository()->SetInt("PIRNAppPort", server_.Port(), 3);
    AddInstrument("Power_Supply1", "pirn box", "PS", ps->StartTcp(0));
    CCommonTestEnvironmentManager_V_1_0* m = GetCommonTestEnvironmentManagerInstance();
    EXPECT_TRUE(m->PS_IsPresent());
    EXPECT_FALSE(m->UsesPIRN());
    EXPECT_TRUE(server_.Commands().empty());
}

class DeviceController : public PowerSupply {
protected:
    void SetUp() override
    {
        PowerSupply::SetUp();
        log_ = (testenv_test::InstallRoot().Path() / "device_controller.log").string();
        std::remove(log_.c_str());
        setenv("FAKE_DEVICE_CONTROLLER_LOG", log_.c_str(), 1);
        GetGlobalRepository()->SetString("DeviceControllerProgram", FAKE_DEVICE_CONTROLLER_PATH, 3);
    }
    void TearDown() override
    {
        unsetenv("FAKE_DEVICE_CONTROLLER_LOG");
        unsetenv("FAKE_DEVICE_CONTROLLER_STATUS");
        unsetenv("FAKE_DEVICE_CONTROLLER_SLEEP");
        PowerSupply::TearDown();
    }
    std::string Runs()
    {
        std::ifstream in(log_);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }
    std::string log_;
};

TEST_F(DeviceController, ProgramSwitchesTheOutputInsteadOfCommands)
{
    ICommonTestEnvironmentManager* m = WithSupply("CLI Device Controller");
    CommandCursor sent(*ps_);
    m->PS_PowerOnOff(true);
    m->PS_PowerOnOff(false);
    GetGlobalRepository()->SetInt("PowerSupplyOffMethod", 1, 3);
    GetGlobalRepository()->SetDouble("CTEManagerVoltageSetting", 3.8, 3);
    m->PS_PowerOnOff(false);
    EXPECT_EQ(Runs(), "--hwcfg=tac pwr:on\n--hwcfg=tac pwr:off\n--hwcfg=tac pwr:off\n");
    // The model's texts are empty: nothing reaches the instrument but the
    // empty voltage command of the on-path restore.
    m->PS_PowerOnOff(true);
    for (const std::string& c : sent.Next())
        EXPECT_TRUE(c.empty()) << c;
}

TEST_F(DeviceController, FailuresOfTheProgramAreErrors)
{
    ICommonTestEnvironmentManager* m = WithSupply("CLI Device Controller");
    setenv("FAKE_DEVICE_CONTROLLER_STATUS", "3", 1);
    Failure f = FailureOf([&] { m->PS_PowerOnOff(true); });
    EXPECT_EQ(f.name, "GENERAL_EXCEPTION");
    EXPECT_EQ(f.message, std::string("CCommonTestEnvironmentManager_V_1_0::PS_PowerOnOff - device controller "
                                     "program \"") +
                             FAKE_DEVICE_CONTROLLER_PATH + "\" failed with exit status 3");
    unsetenv("FAKE_DEVICE_CONTROLLER_STATUS");

    setenv("FAKE_DEVICE_CONTROLLER_SLEEP", "5", 1);
    GetGlobalRepository()->SetInt("DeviceControllerTimeoutMs", 200, 3);
    f = FailureOf([&] { m->PS_PowerOnOff(false); });
    EXPECT_NE(f.message.find("did not end within 200 ms"), std::string::npos) << f.message;
    unsetenv("FAKE_DEVICE_CONTROLLER_SLEEP");

    GetGlobalRepository()->SetString("DeviceControllerProgram", "/nonexistent/device_controller.exe", 3);
    f = FailureOf([&] { m->PS_PowerOnOff(true); });
    EXPECT_EQ(f.name, "GENERAL_EXCEPTION");
    EXPECT_NE(f.message.find("\"/nonexistent/device_controller.exe\" could not be started"), std::string::npos)
        << f.message;
}

} // namespace
