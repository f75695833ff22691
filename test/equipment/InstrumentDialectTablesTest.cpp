// The emulator's counted busy replies and named tables of numbers, as the
// tester dialects use them.
#include <gtest/gtest.h>

#include "EquipmentTestSupport.h"

namespace instrument_dialect_tables {

using instrument_emulator::Dialect;
using instrument_emulator::InstrumentState;

const char kDialect[] = R"(model Tables
var busy 0
var busyReply 0
count DONE? => busy $busyReply 1
table NEW '<name>' => create $1
table DEL '<name>' => delete $1
table ADD '<name>'<text> => add $1 $2
table ASK? '<name>' => exists $1
table USE '<name>', <int>, <word> => assign $1 port $2 $3
)";

TEST(InstrumentDialectTables, CountedBusyReplies)
{
    InstrumentState state(Dialect::Parse(kDialect));
    EXPECT_EQ(state.Process("DONE?"), "1");
    state.Set("busy", "2");
    state.Set("busyReply", "BUSY");
    EXPECT_EQ(state.Process("DONE?;DONE?;DONE?;DONE?"), "BUSY;BUSY;1;1");
    EXPECT_EQ(state.Get("busy"), "0");
    EXPECT_THROW(Dialect::Parse("count X? => var only\n"), std::runtime_error);
}

TEST(InstrumentDialectTables, CreateAssignAddAskAndDelete)
{
    InstrumentState state(Dialect::Parse(kDialect));
    EXPECT_EQ(state.Process("ASK? 'Losses_1'"), "0");
    // Adding makes a missing table; both exponent widths are read.
    state.Process("ADD 'Losses_1', 1.95e+009, 0.5, 2e+09, -1.25");
    EXPECT_EQ(state.Process("ASK? 'Losses_1'"), "1");
    ASSERT_TRUE(state.Table("Losses_1"));
    EXPECT_EQ(state.Table("Losses_1")->entries, (std::map<double, double>{{1.95e9, 0.5}, {2e9, -1.25}}));
    // A frequency already there takes the new value; an empty list adds nothing.
    state.Process("ADD 'Losses_1', 1950000000, 0.75; ADD 'Losses_1'");
    EXPECT_EQ(state.Table("Losses_1")->entries, (std::map<double, double>{{1.95e9, 0.75}, {2e9, -1.25}}));
    state.Process("USE 'Losses_1', 1, 2; USE 'Losses_1', 1, 2; USE 'Losses_1', 1,3");
    EXPECT_EQ(state.Table("Losses_1")->assignments, (std::vector<std::string>{"port 1 2", "port 1 3"}));
    // Creating replaces the table.
    state.Process("NEW 'Losses_1'");
    EXPECT_TRUE(state.Table("Losses_1")->entries.empty());
    EXPECT_TRUE(state.Table("Losses_1")->assignments.empty());
    state.Process("DEL 'Losses_1'; DEL 'Other'");
    EXPECT_FALSE(state.Table("Losses_1"));
    EXPECT_EQ(state.ErrorCount(), 0u);
}

TEST(InstrumentDialectTables, MalformedEntryListsAddNothing)
{
    InstrumentState state(Dialect::Parse(kDialect));
    state.Process("NEW 'T'");
    for (const char* list : {", 1e9", ", 1e9, x", ", 1e9,, 2", ", 1e9, 2dB"}) {
        SCOPED_TRACE(list);
        state.Process(std::string("ADD 'T'") + list);
        EXPECT_EQ(state.Process("SYST:ERR?"), "-224,\"Illegal parameter value\"");
        EXPECT_TRUE(state.Table("T")->entries.empty());
    }
    // Names are letters, digits and underscores.
    state.Process("NEW 'bad name'");
    EXPECT_EQ(state.Process("SYST:ERR?"), "-113,\"Undefined header\"");
    EXPECT_THROW(Dialect::Parse("table X => frobnicate T\n"), std::runtime_error);
}

} // namespace instrument_dialect_tables
