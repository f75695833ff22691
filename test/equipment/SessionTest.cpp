// The instrument session: reply trimming, number parsing and formatting,
// byte swapping, the presence guard and the equipment-list lookup.
#include <gtest/gtest.h>

#include "EquipmentTestSupport.h"
#include "base/CApplicationException.h"
#include "equipment/CEquipCmdInterpreterV1_0.h"
#include "equipment/CEquipCommTL_Simulator.h"
#include "equipment/CEquipCommTL_TCP_IP.h"
#include "equipment/CIEEE488_EV.h"
#include "repository/config/EquipmentConfiguration.h"

namespace {

TEST(InstrumentSession, TrimmedReplies)
{
    const std::pair<const char*, const char*> cases[] = {
        {"ABC\n", "ABC"}, {"A\nB\n", "AB"}, {"AB\nC", "AB"}, {"ABC", ""}, {"X\r\n", "X\r"}, {"", ""}, {" 1 \n", " 1 "}};
    for (const auto& [in, out] : cases)
        EXPECT_EQ(CIEEE488_EV::TrimReply(in), out) << in;
}

TEST(InstrumentSession, NumbersAreReadAsStreamExtraction)
{
    EXPECT_EQ(CIEEE488_EV::ParseInt("+1.0E+00\n"), 1);
    EXPECT_EQ(CIEEE488_EV::ParseInt("+5"), 5);
    EXPECT_EQ(CIEEE488_EV::ParseInt("  -42,7"), -42);
    EXPECT_DOUBLE_EQ(CIEEE488_EV::ParseDouble("+1.23E+01\n"), 12.3);
    EXPECT_DOUBLE_EQ(CIEEE488_EV::ParseDouble(" -3.5 dBm"), -3.5);
    EXPECT_DOUBLE_EQ(CIEEE488_EV::ParseDouble("-1.2345E+001"), -12.345);
    EXPECT_EQ(CIEEE488_EV::ParseInt("NAN"), 0);
    EXPECT_EQ(CIEEE488_EV::ParseDouble(""), 0.0);
}

TEST(InstrumentSession, ParametersHaveTenSignificantDigits)
{
    EXPECT_EQ(CIEEE488_EV::FormatParam(1850.2), "1850.2");
    EXPECT_EQ(CIEEE488_EV::FormatParam(123456.78912), "123456.7891");
    EXPECT_EQ(CIEEE488_EV::FormatParam(1e-6), "1e-006");
    EXPECT_EQ(CIEEE488_EV::FormatParam(2.5e9), "2500000000");
    EXPECT_EQ(CIEEE488_EV::FormatParam(-7), "-7");
    EXPECT_EQ(CIEEE488_EV::FormatParam(static_cast<unsigned short>(65535)), "65535");
}

TEST(InstrumentSession, SwapsEachElementAndLeavesTheRest)
{
    char bytes[] = {1, 2, 3, 4, 5};
    CIEEE488_EV::SwapElementBytes(bytes, 5 / 2, 2);
    EXPECT_EQ(std::string(bytes, 5), std::string("\x02\x01\x04\x03\x05", 5));
    char four[] = {1, 2, 3, 4, 5, 6, 7, 8};
    CIEEE488_EV::SwapElementBytes(four, 2, 4);
    EXPECT_EQ(std::string(four, 8), std::string("\x04\x03\x02\x01\x08\x07\x06\x05", 8));
    CIEEE488_EV::SwapElementBytes(four, 8, 1);
    EXPECT_EQ(four[0], 4);
}

TEST(InstrumentSession, AbsentInstrumentRefusesTrafficButForwards)
{
    equipment_test::InstallRoot();
    // No portmapper listens on this port: the link is never made.
    GetGlobalRepository()->SetInt("VXI11PortmapperPort", 1, 3);
    RefPtr<IEquipCommTL> transport(new CEquipCommTL_TCP_IP("127.0.0.1", 0));
    GetGlobalRepository()->RemoveValue("VXI11PortmapperPort");
    RefPtr<IEquipCmdInterpreter> interp(new CEquipCmdInterpreterV1_0("Keysight N6700_3", "PS", 7, 18));
    CIEEE488_EV session(transport, interp);
    EXPECT_FALSE(session.IsPresent());
    auto expectRefused = [](auto&& call) {
        try {
            call();
            ADD_FAILURE() << "no exception";
        } catch (const CApplicationException& e) {
            EXPECT_EQ(e.GetName(), "GENERAL_GPIB_INTERFACE_ERROR");
            EXPECT_EQ(e.GetMessageText(), "could not get equipment");
        }
    };
    expectRefused([&] { session.Write("*RST"); });
    expectRefused([&] { session.Read(); });
    expectRefused([&] { session.SendCmd(2); });
    expectRefused([&] { session.SendCmdParam(3, 3.8); });
    expectRefused([&] { session.Query("*IDN?"); });
    expectRefused([&] { session.QueryCmdDouble(4); });
    EXPECT_TRUE(session.SetTimeout(2.5));
    EXPECT_DOUBLE_EQ(session.GetTimeout(), 2.5);
    EXPECT_FALSE(session.DeviceClear());
    session.Close();
}

TEST(InstrumentSession, CannedRepliesAndUnsupportedCommandsSendNothing)
{
    RefPtr<IEquipCommTL> sim(new CEquipCommTL_Simulator(7));
    RefPtr<IEquipCmdInterpreter> interp(new CEquipCmdInterpreterV1_0("HP 85XX", "SA", 8, 2));
    CIEEE488_EV session(sim, interp);
    EXPECT_EQ(session.Query("{\"1.5\"}"), "1.5");
    EXPECT_DOUBLE_EQ(session.QueryDouble("{\"-3.5\"}"), -3.5);
    EXPECT_EQ(session.Query("{\"}"), "");  // overlapping markers are no canned reply
    EXPECT_EQ(session.Query("*IDN?"), "");
    EXPECT_EQ(session.QueryTrimmed("{\"ABC\"}"), "");
    EXPECT_THROW(session.SendCmd(55), CApplicationException);
}

TEST(InstrumentSession, LookupTakesTheLastEntryOfTheType)
{
    equipment_test::InstallRoot();
    RefPtr<IEquipCommTL> sim(new CEquipCommTL_Simulator(1));
    RefPtr<IEquipCmdInterpreter> interp(new CEquipCmdInterpreterV1_0("x", "PS", -1, -1));
    CIEEE488_EV session(sim, interp);
    EXPECT_EQ(session.LookupEquipmentAttribute("PS"), "default");
    IGlobalRepository* repo = GetGlobalRepository();
    repo->AddEquipmentConfigItem(EquipmentConfigTypes::GpibConnection("Power_Supply1", "Keithley 2303", "PS", "5", "",
                                                                      "", {}));
    repo->AddEquipmentConfigItem(EquipmentConfigTypes::GpibConnection("Power_Supply2", "Agilent E3631A", "PS", "6", "",
                                                                      "", {}));
    EXPECT_EQ(session.LookupEquipmentAttribute("PS"), "Agilent E3631A");
    EXPECT_EQ(session.LookupEquipmentAttribute("ps"), "default");
}

} // namespace
