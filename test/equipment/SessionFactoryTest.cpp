// The session factory opening emulated instruments on every link type from
// the station's equipment keys, and its failures.
#include <gtest/gtest.h>

#include <cstdlib>

#include "EquipmentTestSupport.h"
#include "base/CApplicationException.h"
#include "equipment/CEquipCommTL_Serial.h"
#include "equipment/CIEEE488_EVFactory.h"
#include "platform/Clock.h"

namespace {

using equipment_test::EquipmentKeys;
using equipment_test::WriteEquipmentKeys;

std::pair<std::string, std::string> FailureOf(const std::string& id)
{
    try {
        CIEEE488_EVFactory::getEquipment(id);
    } catch (const CApplicationException& e) {
        return {e.GetName(), e.GetMessageText()};
    }
    return {"", "no exception"};
}

class SessionFactory : public ::testing::Test {
protected:
    void SetUp() override
    {
        equipment_test::InstallRoot();
        CIEEE488_EVFactory::releaseAllEquipment();
        vxi_ = equipment_test::MakeEmulator("keysight_n6700.dialect");
        GetGlobalRepository()->SetInt("VXI11PortmapperPort", vxi_->StartVxi11(0), 3);
        tcp_ = equipment_test::MakeEmulator("generic_scpi.dialect");
        tcpPort_ = tcp_->StartTcp(0);
        serial_ = equipment_test::MakeEmulator("generic_scpi.dialect");
        const std::string pty = serial_->StartPty();
        SetComPortResolver([pty](int port) { return port == 7 ? pty : std::string("/nonexistent/tty") + std::to_string(port); });
    }
    void TearDown() override
    {
        CIEEE488_EVFactory::releaseAllEquipment();
        SetComPortResolver(nullptr);
        GetGlobalRepository()->RemoveValue("VXI11PortmapperPort");
        unsetenv("FAKE_USER_TRANSPORT_PORT");
    }

    std::unique_ptr<instrument_emulator::InstrumentEmulator> vxi_, tcp_, serial_;
    int tcpPort_ = 0;
};

TEST_F(SessionFactory, OpensEmulatedInstrumentsOnEveryLink)
{
    EquipmentKeys ps{"POWER_SUPPLY1", "Keysight N6700_3", "PS", 1};
    ps.ip = "127.0.0.1";
    WriteEquipmentKeys(ps);
    EquipmentKeys sg{"SIGNAL_GENERATOR1", "E4438C", "DSG", 3};
    sg.visa = "TCPIP0::127.0.0.1::" + std::to_string(tcpPort_) + "::SOCKET";
    WriteEquipmentKeys(sg);
    EquipmentKeys tc{"TEMPERATURE_CHAMBER1", "ESPEC", "TC", 2};
    tc.comport = 7;
    tc.comsettings = "baud=9600 parity=N data=8 stop=1";
    WriteEquipmentKeys(tc);
    EquipmentKeys pm{"POWER_METER1", "NRP2", "PM", 5};
    pm.addr = 7;
    WriteEquipmentKeys(pm);
    EquipmentKeys dmm{"DIGITAL_MULTIMETER1", "HP 34401A", "DMM", 1};
    dmm.ip = "127.0.0.1";
    dmm.usrdll = FAKE_USER_TRANSPORT_PATH;
    WriteEquipmentKeys(dmm);
    setenv("FAKE_USER_TRANSPORT_PORT", std::to_string(tcpPort_).c_str(), 1);

    CIEEE488_EV* supply = CIEEE488_EVFactory::getEquipment("Power_Supply1");
    supply->SendCmdParam(3, "3.8");
    supply->SendCmdParam(3, 1e-6);
    EXPECT_EQ(vxi_->CommandLog(), (std::vector<std::string>{"VOLT:LEV 3.8, (@3)", "VOLT:LEV 1e-006, (@3)"}));
    EXPECT_EQ(supply->QueryTrimmed("VOLT? (@3)"), "1e-006");

    CIEEE488_EV* generator = CIEEE488_EVFactory::getEquipment("signal_generator 1");
    generator->SendCmdParam(17, 1850.2);  // SetFreq "FREQ %MHz"
    EXPECT_EQ(generator->QueryDouble("FREQ?"), 1850.2);
    EXPECT_EQ(generator->QueryTrimmed("*IDN?"), "Emulated,Generic SCPI,0001,1.0");

    CIEEE488_EV* chamber = CIEEE488_EVFactory::getEquipment("Temperature_Chamber1");
    EXPECT_EQ(chamber->Query("*IDN?"), "Emulated,Generic SCPI,0001,1.0");
    EXPECT_EQ(chamber->Query("MEAS:POW:EXP3?"), "-1.2345E+001");

    CIEEE488_EV* meter = CIEEE488_EVFactory::getEquipment("Power_Meter1");
    EXPECT_EQ(meter->Query("{\"-20.5\"}"), "-20.5");
    EXPECT_EQ(meter->Query("*IDN?"), "");

    CIEEE488_EV* dvm = CIEEE488_EVFactory::getEquipment("Digital_Multimeter1");
    EXPECT_EQ(dvm->Query("*IDN?"), "Emulated,Generic SCPI,0001,1.0");
    EXPECT_TRUE(dvm->LastOperationOk());

    EXPECT_EQ(serial_->CommandLog(), (std::vector<std::string>{"*IDN?", "MEAS:POW:EXP3?"}));
    EXPECT_EQ(CIEEE488_EVFactory::getEquipmentName(dvm), "DIGITAL_MULTIMETER1");
    EXPECT_EQ(getEquipmentDefinition(chamber).comsettings, "baud=9600 parity=N data=8 stop=1");
    EXPECT_EQ(getEquipmentDefinition(supply).name, "Keysight N6700_3");
    EXPECT_EQ(CIEEE488_EVFactory::getEquipmentByIndex("Power_Supply", 1), supply);
    EXPECT_EQ(CIEEE488_EVFactory::getEquipment("power_supply 1"), supply);

    CIEEE488_EVFactory::closeAllEquipment();
    EXPECT_EQ(CIEEE488_EVFactory::getEquipment("Power_Meter1"), meter);
    CIEEE488_EVFactory::releaseAllEquipment();
    CIEEE488_EV* fresh = CIEEE488_EVFactory::getEquipment("Power_Supply1");
    fresh->SendCmd(6);  // PowerOn "OUTP ON, (@3)"
    EXPECT_EQ(vxi_->StateValue("outp3"), "1");
    EXPECT_EQ(getEquipmentDefinition(fresh).identifier, "POWER_SUPPLY1");
}

TEST_F(SessionFactory, FailuresNameTheEquipmentAndAddress)
{
    EXPECT_EQ(FailureOf("Call_Processor9"),
              std::make_pair(std::string("GENERAL_NO_EQUIP_PRESENT"), std::string("equipment not present in equip config")));

    EquipmentKeys down{"POWER_SUPPLY2", "Keysight N6700_1", "PS", 1};
    down.ip = "127.0.0.2";  // nothing listens there
    WriteEquipmentKeys(down);
    EXPECT_EQ(FailureOf("Power_Supply2").second,
              "CIEEE488_EVFactory::getEquipment() - could not get POWER_SUPPLY2 at address 127.0.0.2");
    // Nothing was cached: once the keys name a reachable instrument it opens.
    down.ip = "127.0.0.1";
    WriteEquipmentKeys(down);
    EXPECT_NO_THROW(CIEEE488_EVFactory::getEquipment("Power_Supply2"));

    EquipmentKeys lib{"AUDIO_ANALYZER1", "x", "AA", 4};
    lib.usrdll = FAKE_USER_TRANSPORT_PATH;  // no emulator port: the library makes no session
    WriteEquipmentKeys(lib);
    EXPECT_EQ(FailureOf("Audio_Analyzer1").second, "Failed to create user transport driver session.");
    lib.usrdll = "/nonexistent/libnothing.so";
    WriteEquipmentKeys(lib);
    EXPECT_EQ(FailureOf("Audio_Analyzer1").first, "GENERAL_EXCEPTION");

    EquipmentKeys visa{"SPECTRUM_ANALYZER1", "PXA", "SA", 3};
    visa.visa = "TCPIP0::127.0.0.2::5025::SOCKET";
    WriteEquipmentKeys(visa);
    EXPECT_EQ(FailureOf("Spectrum_Analyzer1").second,
              "Cannot open VISA instrument session named: TCPIP0::127.0.0.2::5025::SOCKET, in "
              "CEquipCommTL_VISA::CheckSessionStatus");

    platform::ManualClock clock;
    platform::ScopedClock scoped(clock);
    EquipmentKeys gpib{"CALL_PROCESSOR1", "HP 8960", "CP", 0};
    gpib.pad = 14;
    WriteEquipmentKeys(gpib);
    EXPECT_EQ(FailureOf("Call_Processor1"),
              std::make_pair(std::string("GENERAL_GPIB_INTERFACE_ERROR"),
                             std::string("Interface board not installed or properly configured")));
    EXPECT_EQ(clock.TotalSlept(), 4000);  // two opens, 2000 ms apart

    EquipmentKeys fader{"FADER1", "Spirent SR5500 Chan2", "Fader", 0};
    WriteEquipmentKeys(fader);
    CIEEE488_EV* dummy = CIEEE488_EVFactory::getEquipment("Fader1");
    EXPECT_TRUE(dummy->Write("anything"));
    EXPECT_EQ(dummy->GetNativeHandle(), 0);

    CIEEE488_EV* stranger = reinterpret_cast<CIEEE488_EV*>(&clock);
    EXPECT_THROW(CIEEE488_EVFactory::getEquipmentName(stranger), CApplicationException);
    try {
        getEquipmentDefinition(stranger);
        ADD_FAILURE();
    } catch (const CApplicationException& e) {
        EXPECT_EQ(e.GetMessageText(), "Unknown equip pointer in getEquipmentDefinition()");
    }
}

} // namespace
