// The instrument emulator's dialect tables and scripting, as the equipment
// tests rely on them.
#include <gtest/gtest.h>

#include "EquipmentTestSupport.h"
#include "platform/Clock.h"

namespace {

using instrument_emulator::Dialect;
using instrument_emulator::InstrumentState;

TEST(InstrumentDialect, PatternsNumbersAndCommons)
{
    std::vector<std::string> caps;
    EXPECT_TRUE(Dialect::Match("FREQ <num>MHz", "freq 1.5E+003MHZ", caps));
    EXPECT_EQ(caps, std::vector<std::string>{"1.5E+003"});
    EXPECT_TRUE(Dialect::Match("POW <num>", "POW -1.25e-06", caps));
    EXPECT_EQ(caps, std::vector<std::string>{"-1.25e-06"});
    EXPECT_FALSE(Dialect::Match("POW <num>", "POW high", caps));
    EXPECT_TRUE(Dialect::Match("VOLT:LEV <num>, (@<int>)", "VOLT:LEV 3.8,(@3)", caps));
    EXPECT_EQ(caps, (std::vector<std::string>{"3.8", "3"}));

    InstrumentState state(Dialect::LoadFile(equipment_test::DialectPath("generic_scpi.dialect")));
    EXPECT_EQ(state.Process("FREQ 2.5E+009;FREQ?;*OPC?"), "2.5E+009;1");
    EXPECT_EQ(state.Process("MEAS:POW?;MEAS:POW:EXP3?"), "-1.2345E+01;-1.2345E+001");
    EXPECT_EQ(state.Process("OUTP ON"), std::nullopt);
    EXPECT_EQ(state.Process("NOPE;SYST:ERR?;SYST:ERR?"), "-113,\"Undefined header\";0,\"No error\"");
    state.Process("*RST");
    EXPECT_EQ(state.Get("outp"), "0");
    EXPECT_THROW(Dialect::Parse("reply FOO?\n"), std::runtime_error);
    EXPECT_THROW(Dialect::Parse("frobnicate X\n"), std::runtime_error);

    InstrumentState ps(Dialect::LoadFile(equipment_test::DialectPath("keysight_n6700.dialect")));
    EXPECT_EQ(ps.Process("VOLT:LEV 99x"), std::nullopt);
    EXPECT_EQ(ps.Process("SYST:ERR?"), "-222,\"Data out of range\"");
}

TEST(InstrumentDialect, QuotedTextsAndAssignmentsDelayedOnTheProcessClock)
{
    std::vector<std::string> caps;
    EXPECT_TRUE(Dialect::Match("SEL <str>,<str>", "sel 'GSM/GPRS','B 02'", caps));
    EXPECT_EQ(caps, (std::vector<std::string>{"GSM/GPRS", "B 02"}));
    EXPECT_TRUE(Dialect::Match("SEC <int>,<str>", "SEC 1,\"RF_NSig\"", caps));
    EXPECT_EQ(caps, (std::vector<std::string>{"1", "RF_NSig"}));
    EXPECT_FALSE(Dialect::Match("SEL <str>", "SEL GSM", caps));
    EXPECT_FALSE(Dialect::Match("SEL <str>", "SEL 'GSM", caps));

    // Assignments after "after=" wait that long on the process clock.
    platform::ManualClock clock(1000);
    platform::ScopedClock scoped(clock);
    InstrumentState state(Dialect::Parse("var busy 0\nvar app A\nreply APP? => $app;$busy\n"
                                         "set LOAD <str> => busy=1; after=$wait; app=$1; busy=0\n"));
    state.Set("wait", "500");
    state.Process("LOAD 'B'");
    EXPECT_EQ(state.Process("APP?"), "A;1");
    clock.Advance(499);
    EXPECT_EQ(state.Process("APP?"), "A;1");
    clock.Advance(1);
    EXPECT_EQ(state.Process("APP?"), "B;0");
    // A reset drops what is still pending.
    state.Process("LOAD 'C'");
    state.Process("*RST");
    clock.Advance(1000);
    EXPECT_EQ(state.Process("APP?"), "A;0");
}

TEST(InstrumentEmulatorScript, DelaysSilenceGarblingAndTheBenchHook)
{
    auto emu = equipment_test::MakeEmulator("generic_scpi.dialect");
    emu->Configure([](instrument_emulator::EmulatorScript& s) {
        s.delays["FREQ?"] = 25;
        s.silent = {"OUTP?"};
        s.garbled = {"POW?"};
    });
    int delay = 0;
    EXPECT_EQ(emu->Handle("FREQ?", delay), "1.000000000E+09");
    EXPECT_EQ(delay, 25);
    EXPECT_EQ(emu->Handle("OUTP?", delay), std::nullopt);
    const auto garbled = emu->Handle("POW?", delay);
    ASSERT_TRUE(garbled);
    EXPECT_NE(*garbled, "-10.00");
    emu->SetBenchHook([](const std::string& cmd, std::optional<std::string>& reply) {
        if (cmd != "MEAS:POW?")
            return false;
        reply = "-3.21";
        return true;
    });
    EXPECT_EQ(emu->Handle("MEAS:POW?;*IDN?", delay), "-3.21;Emulated,Generic SCPI,0001,1.0");
    EXPECT_EQ(emu->CommandLog(),
              (std::vector<std::string>{"FREQ?", "OUTP?", "POW?", "MEAS:POW?", "*IDN?"}));
}

} // namespace
