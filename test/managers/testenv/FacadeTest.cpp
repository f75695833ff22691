// Construction of the test environment manager: version rule, role rule,
// presence records and the call processors' switch-off.
#include "TestEnvTestSupport.h"

#include "platform/Clock.h"
#include "support/StreamCapture.h"

namespace {

using testenv_test::AddInstrument;
using testenv_test::CommandCursor;
using testenv_test::Failure;
using testenv_test::FailureOf;
using testenv_test::MakeEmulator;

class Facade : public ::testing::Test {
protected:
    void SetUp() override { testenv_test::FreshStation(); }
    void TearDown() override { testenv_test::FreshStation(); }
};

TEST_F(Facade, VersionIsCheckedOnlyWhileNothingIsCached)
{
    IGlobalRepository* repo = GetGlobalRepository();
    repo->SetString("CommonTestEnvironmentManagerVersion", "2.0", 3);
    Failure f = FailureOf([] { GetCommonTestEnvironmentManager(); });
    EXPECT_EQ(f.name, "GENERAL_EXCEPTION");
    EXPECT_EQ(f.message, "Unknown Common Test Environment version requested, version: 2.0");
    repo->RemoveValue("CommonTestEnvironmentManagerVersion");
    EXPECT_EQ(FailureOf([] { GetCommonTestEnvironmentManager(); }).message,
              "Unknown Common Test Environment version requested, version: ");

    repo->SetString("CommonTestEnvironmentManagerVersion", "1.0", 3);
    ICommonTestEnvironmentManager* first = GetCommonTestEnvironmentManager();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first, GetCommonTestEnvironmentManagerInstance());
    repo->SetString("CommonTestEnvironmentManagerVersion", "9.9", 3);
    EXPECT_EQ(GetCommonTestEnvironmentManager(), first);
}

// A construction that throws leaves nothing; the next request builds again.
TEST_F(Facade, FailedConstructionIsRetried)
{
    static int calls;
    static int generator;
    calls = 0;
    StationGeneratorServices services;
    services.createStationDSGs = [](std::vector<ISigGen*>& list) {
        list.push_back(reinterpret_cast<ISigGen*>(&generator));
    };
    services.supportsGenericArb = [](ISigGen*) -> bool {
        if (++calls == 1)
            throw CApplicationException("GENERAL_EXCEPTION", "generator not answering");
        return true;
    };
    InstallStationGeneratorServices(services);
    EXPECT_EQ(FailureOf([] { GetCommonTestEnvironmentManager(); }).message, "generator not answering");
    ICommonTestEnvironmentManager* manager = GetCommonTestEnvironmentManager();
    EXPECT_EQ(calls, 2);
    EXPECT_TRUE(manager->IsArbGenPresent());
    ASSERT_EQ(manager->dsgList.size(), 1u);
}

TEST_F(Facade, EmptyStationLeavesEveryRoleAbsentWithItsError)
{
    CCommonTestEnvironmentManager_V_1_0* m = GetCommonTestEnvironmentManagerInstance();
    const RolePresence* roles[] = {&m->PowerSupplyPresence(),   &m->CounterPresence(),
                                   &m->TempChamberPresence(),   &m->SpecAnPresence(),
                                   &m->AntennaControllerPresence(), &m->PowerMeterPresence(),
                                   &m->MultimeterPresence(),    &m->AmpSwitchPresence(),
                                   &m->OscopePresence(),        &m->AttenuatorPresence(1),
                                   &m->AttenuatorPresence(2),   &m->AttenuatorPresence(3)};
    for (const RolePresence* r : roles) {
        EXPECT_FALSE(r->present);
        EXPECT_EQ(r->name, "GENERAL_NO_EQUIP_PRESENT");
        EXPECT_EQ(r->description, "equipment not present in equip config");
    }
    EXPECT_FALSE(m->ArbGenPresence().present);
    EXPECT_EQ(m->ArbGenPresence().name, "GENERAL_NO_EQUIP_PRESENT");
    EXPECT_EQ(m->ArbGenPresence().description, "No SigGen supports generic arb waveform");
    EXPECT_FALSE(m->PS_IsPresent());
    EXPECT_FALSE(m->PS_IsPresentChan2());
    EXPECT_FALSE(m->DMM_IsPresent());
    EXPECT_FALSE(m->IsArbGenPresent());
    for (int unit : {0, 1, 2, 3, 4, -1})
        EXPECT_FALSE(m->IsAttenuatorPresent(unit)) << unit;

    Failure f = FailureOf([&] { m->AC_CheckPresent(); });
    EXPECT_EQ(f.name, "GENERAL_NO_EQUIP_PRESENT");
    EXPECT_EQ(f.message, "Antenna Controler Equipment Not Available.");
    EXPECT_EQ(f.line, -1);
    // Operations on absent roles throw the recorded error (direct form).
    for (auto call : std::vector<std::function<void()>>{[&] { m->PS_GetCurrent(); }, [&] { m->PS_SetPeakPulse(); },
                                                        [&] { m->PM_GetPower(); },
                                                        [&] { int s = 0; m->AC_ReadStatusByte(s); }}) {
        f = FailureOf(call);
        EXPECT_EQ(f.name, "GENERAL_NO_EQUIP_PRESENT");
        EXPECT_EQ(f.message, "equipment not present in equip config");
        EXPECT_EQ(f.line, -1);
    }
}

TEST_F(Facade, GroupsNotYetBuiltSaySo)
{
    ICommonTestEnvironmentManager* m = GetCommonTestEnvironmentManager();
    const std::vector<std::pair<std::string, std::function<void()>>> calls = {
        {"SetupSTJammer", [&] { m->SetupSTJammer(-50, 1950); }},
        {"Oscope_Reset", [&] { m->Oscope_Reset(); }},
        {"GPS_SS_Preset", [&] { m->GPS_SS_Preset(); }},
        {"TC_SetTemperature", [&] { m->TC_SetTemperature(25); }},
        {"DMM_Read", [&] { m->DMM_Read(); }},
        {"takeSweep", [&] { m->takeSweep(); }},
        {"SetArbPower", [&] { m->SetArbPower(-20); }},
        {"PM_Configure", [&] { m->PM_Configure(0, 1950); }},
    };
    for (const auto& [name, call] : calls) {
        Failure f = FailureOf(call);
        EXPECT_EQ(f.name, "GENERAL_METHOD_NOT_IMPLEMENTED") << name;
        EXPECT_EQ(f.message, "CCommonTestEnvironmentManager_V_1_0::" + name + " - not available in this build yet");
    }
    // An empty active set has nothing to route.
    m->SGs_SetRFOutPort(2);
}

TEST_F(Facade, BenchRolesOpenTheirSessionsOnce)
{
    auto ps = MakeEmulator("bench_power_supply.dialect");
    auto sa = MakeEmulator("signal_analyzer.dialect");
    std::unique_ptr<instrument_emulator::InstrumentEmulator> att[3];
    AddInstrument("Power_Supply1", "SCPI Power Supply", "PS", ps->StartTcp(0));
    AddInstrument("Spectrum_Analyzer1", "Anritsu SpecAn", "SA", sa->StartTcp(0));
    for (int i = 0; i < 3; ++i) {
        att[i] = MakeEmulator("programmable_attenuator.dialect");
        AddInstrument("Programmable_Attenuator" + std::to_string(i + 1), "AERO8310", "Atten", att[i]->StartTcp(0));
    }
    // The power meter role is index 2; index 1 is not used.
    auto pm = MakeEmulator("generic_scpi.dialect");
    AddInstrument("Power_Meter1", "Generic SCPI", "PM", pm->StartTcp(0));

    CCommonTestEnvironmentManager_V_1_0* m = GetCommonTestEnvironmentManagerInstance();
    EXPECT_TRUE(m->PS_IsPresent());
    EXPECT_FALSE(m->UsesPIRN());
    EXPECT_TRUE(m->SpecAnPresence().present);
    for (int unit = 1; unit <= 3; ++unit)
        EXPECT_TRUE(m->IsAttenuatorPresent(unit));
    EXPECT_FALSE(m->PowerMeterPresence().present);
    EXPECT_FALSE(m->DMM_IsPresent());
    EXPECT_EQ(testenv_test::LogOf(*sa, 1), std::vector<std::string>{"SYST:LANG SCPI"});
    EXPECT_TRUE(ps->CommandLog().empty());
    EXPECT_EQ(GetCommonTestEnvironmentManager(), m);
    EXPECT_EQ(sa->CommandLog().size(), 1u);
}

TEST_F(Facade, OnlyTheLanguageTakingAnalyzerIsToldItsLanguage)
{
    auto sa = MakeEmulator("signal_analyzer.dialect");
    AddInstrument("Spectrum_Analyzer1", "Agilent SpecAn", "SA", sa->StartTcp(0));
    EXPECT_TRUE(GetCommonTestEnvironmentManagerInstance()->SpecAnPresence().present);
    EXPECT_TRUE(sa->CommandLog().empty());
}

// An instrument that cannot be opened is absent with the factory's error when
// that error says so; a transport that fails in its own words is reported
// and leaves the record empty.
TEST_F(Facade, UnreachableInstrumentsAreAbsent)
{
    test_support::StreamCapture streams;
    IGlobalRepository* repo = GetGlobalRepository();
    const std::string id = "Digital_Multimeter1";
    const std::vector<std::pair<std::string, std::string>> text = {
        {"Name", "Generic SCPI"}, {"Type", "DMM"}, {"IP", "127.0.0.2"}, {"VISA", ""}};
    const std::vector<std::pair<std::string, long>> numbers = {
        {"PAD", 0}, {"INST", 0}, {"COMPORT", 0}, {"ADDR", 0}, {"LINKTYPE", 1}};
    for (const auto& [key, value] : text)
        repo->SetString(id + key, value, 3);
    for (const auto& [key, value] : numbers)
        repo->SetInt(id + key, value, 3);
    GetGlobalRepository()->AddEquipmentConfigItem(EquipmentConfigTypes::VisaConnection(
        "Oscilloscope1", "Generic SCPI", "Oscope", "TCPIP0::127.0.0.2::9::SOCKET", {}));

    CCommonTestEnvironmentManager_V_1_0* m = GetCommonTestEnvironmentManagerInstance();
    EXPECT_FALSE(m->DMM_IsPresent());
    EXPECT_EQ(m->MultimeterPresence().name, "GENERAL_GPIB_INTERFACE_ERROR");
    EXPECT_EQ(m->MultimeterPresence().description,
              "CIEEE488_EVFactory::getEquipment() - could not get DIGITAL_MULTIMETER1 at address 127.0.0.2");
    EXPECT_FALSE(m->OscopePresence().present);
    EXPECT_EQ(m->OscopePresence().name, "");
    EXPECT_EQ(m->OscopePresence().description, "");
    EXPECT_NE(streams.Error().find("Cannot open VISA instrument session"), std::string::npos) << streams.Error();
    for (const auto& [key, value] : text)
        repo->RemoveValue(id + key);
    for (const auto& [key, value] : numbers)
        repo->RemoveValue(id + key);
}

// Another kind of error is reported and leaves the record empty; the
// supply's operations then throw with empty texts or ask the operator.
TEST_F(Facade, OtherErrorsAreReportedAndLeaveTheRecordEmpty)
{
    test_support::StreamCapture streams;
    testenv_test::RecordingPrompt prompt;
    GetGlobalRepository()->AddEquipmentConfigItem(EquipmentConfigTypes::VisaConnection(
        "Power_Supply1", "PIRN", "PS", "TCPIP0::127.0.0.2::9::SOCKET", {}));
    GetGlobalRepository()->SetInt("PIRNAppPort", 9, 3);  // nothing answers there
    CCommonTestEnvironmentManager_V_1_0* m = GetCommonTestEnvironmentManagerInstance();
    EXPECT_FALSE(m->PS_IsPresent());
    EXPECT_FALSE(m->UsesPIRN());
    EXPECT_EQ(m->PowerSupplyPresence().name, "");
    EXPECT_EQ(m->PowerSupplyPresence().description, "");
    EXPECT_NE(streams.Error().find("PIRN application needs to be started"), std::string::npos) << streams.Error();
    Failure f = FailureOf([&] { m->PS_GetCurrent(); });
    EXPECT_EQ(f.name, "");
    EXPECT_EQ(f.message, "");
}

// A link without a serial poll leaves the status unknown: the byte is kept,
// the controller is cleared, and it never counts as ready.
TEST_F(Facade, AntennaControllerStatusWithoutSerialPoll)
{
    auto ac = MakeEmulator("generic_scpi.dialect");
    AddInstrument("Antenna_Controller1", "Generic SCPI", "AC", ac->StartTcp(0));
    platform::ManualClock clock;
    platform::ScopedClock scoped(clock);
    CCommonTestEnvironmentManager_V_1_0* m = GetCommonTestEnvironmentManagerInstance();
    m->AC_CheckPresent();
    int status = -5;
    const int64_t before = clock.TotalSlept();
    EXPECT_TRUE(m->AC_ReadStatusByte(status));
    EXPECT_EQ(status, -5);
    EXPECT_EQ(clock.TotalSlept() - before, 10);
    EXPECT_FALSE(m->AC_IsReady());
}

TEST_F(Facade, CallProcessorsAreSwitchedOffByModelAndMask)
{
    auto cp1 = MakeEmulator("generic_scpi.dialect");
    auto cp2 = MakeEmulator("generic_scpi.dialect");
    AddInstrument("Call_Processor1", "HP 8960", "CP", cp1->StartTcp(0));
    AddInstrument("Call_Processor2", "Anritsu MT8820", "CP", cp2->StartTcp(0));
    IGlobalRepository* repo = GetGlobalRepository();
    test_support::StreamCapture streams;
    ICommonTestEnvironmentManager* m = GetCommonTestEnvironmentManager();

    // Processor 3 is not configured: it only ends its own turn.
    m->TurnOffCallProcessors(0x4);
    EXPECT_TRUE(cp1->CommandLog().empty());
    EXPECT_TRUE(cp2->CommandLog().empty());

    repo->SetString("Call_Processor1language", "x_WAN_DEVUD_ZNTV_SCPI_y", 3);
    m->TurnOffCallProcessors(0x7);
    EXPECT_EQ(testenv_test::LogOf(*cp1, 1), std::vector<std::string>{"CALL:CELL:POWER:STATE OFF"});
    EXPECT_EQ(testenv_test::LogOf(*cp2, 1), std::vector<std::string>{"LVL OFF"});
    EXPECT_NE(streams.Debug().find("Call Processor 1 Has Been Turned OFF.\nCall Processor 2 Has Been Turned OFF.\n"),
              std::string::npos)
        << streams.Debug();

    // The ZSCPI language only stops the MT8820.
    repo->SetString("Call_Processor2language", "wan_devud_zntv_scpi", 3);
    m->TurnOffCallProcessors(0x2);
    EXPECT_EQ(cp2->CommandLog().size(), 1u);
    repo->RemoveValue("Call_Processor2language");

    // Mask 2 with only processor 1 configured: nothing, no error.
    testenv_test::FreshStation();
    auto only = MakeEmulator("generic_scpi.dialect");
    AddInstrument("Call_Processor1", "HP8960", "CP", only->StartTcp(0));
    GetCommonTestEnvironmentManager()->TurnOffCallProcessors(0x2);
    EXPECT_TRUE(only->CommandLog().empty());
}

} // namespace
