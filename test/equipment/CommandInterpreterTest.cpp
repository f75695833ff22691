// The built-in command table and the interpreter over it.
#include <gtest/gtest.h>

#include "base/CApplicationException.h"
#include "equipment/CEquipCmdInterpreterV1_0.h"
#include "equipment/EquipmentCommandTable.h"

namespace {

CEquipCmdInterpreterV1_0 Interpreter(const std::string& name, const std::string& type)
{
    const int kind = GetEquipmentKindIndex(type);
    return CEquipCmdInterpreterV1_0(name, type, kind, GetEquipmentModelIndex(name, kind));
}

template <class F>
std::pair<std::string, std::string> Failure(F&& f)
{
    try {
        f();
    } catch (const CApplicationException& e) {
        return {e.GetName(), e.GetMessageText()};
    }
    return {"", "no exception"};
}

TEST(CommandTable, KindsAndModelsFollowTheTable)
{
    struct Row {
        const char* code;
        int models;
        int commands;
    };
    const Row rows[] = {{"CP", 17, 1239}, {"ASG", 8, 25},    {"UC", 1, 16},     {"DSG", 24, 251},  {"Fader", 4, 52},
                        {"GPS", 3, 80},   {"PM", 6, 33},     {"PS", 19, 45},    {"SA", 7, 57},     {"TC", 13, 22},
                        {"DMM", 1, 4},    {"RFS", 6, 2},     {"ARPC", 1, 1},    {"NA", 5, 48},     {"MG", 1, 13},
                        {"FG", 1, 10},    {"AmpSw", 1, 2},   {"BTCP", 1, 209},  {"Oscope", 1, 76}, {"BG", 2, 65},
                        {"Atten", 1, 25}, {"Filter", 1, 1},  {"AP", 5, 1},      {"PMwS", 1, 21},   {"GNBTB", 1, 21}};
    for (int k = 0; k < 25; ++k) {
        SCOPED_TRACE(rows[k].code);
        EXPECT_EQ(GetEquipmentKindIndex(rows[k].code), k);
        EXPECT_EQ(EquipmentCommandTable::Kind(k).models, rows[k].models);
        EXPECT_EQ(EquipmentCommandTable::Kind(k).commands, rows[k].commands);
    }
    EXPECT_EQ(GetEquipmentKindIndex("ps"), -1);
    EXPECT_EQ(GetEquipmentKindIndex("PS "), -1);
    EXPECT_EQ(GetEquipmentModelIndex("Keysight N6700_3", 7), 18);
    EXPECT_EQ(GetEquipmentModelIndex("keysight N6700_3", 7), -1);
    EXPECT_EQ(GetEquipmentModelIndex("Keysight N6700_3", -1), -1);
    EXPECT_EQ(GetEquipmentModelIndex("RS NRPM3N", 23), 1);
    EXPECT_EQ(EquipmentCommandTable::Kind(0).header, std::string("All"));
    EXPECT_EQ(EquipmentCommandTable::CommandName(7, 3), "SetVoltage");
    EXPECT_EQ(EquipmentCommandTable::CommandName(17, 209), "Reset");
}

TEST(CommandInterpreter, TextsOfTheConfiguredModel)
{
    std::string out;
    Interpreter("Keysight N6700_3", "PS").GetCmdString(3, "3.8", out);
    EXPECT_EQ(out, "VOLT:LEV 3.8, (@3)");
    Interpreter("Keysight N6700_2", "PS").GetCmdString(6, out);
    EXPECT_EQ(out, "OUTP ON, (@2)");
    Interpreter("CLI Device Controller", "PS").GetCmdString(3, "1", out);
    EXPECT_EQ(out, "");  // an empty text stays an empty command
    Interpreter("CLI Device Controller", "PS").GetCmdString(6, out);
    EXPECT_EQ(out, "");
    Interpreter("MG3700A_CHANNEL_B", "DSG").GetCmdString(17, out);
    EXPECT_EQ(out, "");
    Interpreter("RS NRPM3N", "PMwS").GetCmdString(19, out);
    EXPECT_EQ(out, "SOUR:FREQ");
    Interpreter("RS NRPM3N", "PMwS").GetCmdString(19, "1e9", out);
    EXPECT_EQ(out, "SOUR:FREQ");  // no wildcard: the text as it stands
    Interpreter("AERO8310", "Atten").GetCmdString(23, out);
    EXPECT_EQ(out, "STEPSIZE?\"");
    Interpreter("S9100", "GNBTB").GetCmdString(16, "2", out);
    EXPECT_EQ(out, "FETC2:SCAL:POW:AVG?");
    Interpreter("HP 8960", "CP").GetCmdString(830, out);
    EXPECT_EQ(out, "*rst");
    Interpreter("CMW500", "CP").GetCmdString(830, out);
    EXPECT_EQ(out, "");
    Interpreter("CMW500", "CP").GetCmdString(5, out);  // a row stated wholly empty
    EXPECT_EQ(out, "");
    Interpreter("Agilent E3631A", "PS").GetCmdString(3, "X", out);
    EXPECT_EQ(out, "INST X;:VOLT %");  // one parameter fills the first wildcard only
}

TEST(CommandInterpreter, FailuresNameWhatIsWrong)
{
    std::string out;
    auto unsupported = Failure([&] { Interpreter("HP 85XX", "SA").GetCmdString(55, out); });
    EXPECT_EQ(unsupported.first, "GENERAL_GPIB_ERROR");
    EXPECT_EQ(unsupported.second, "SetDetectorRMS: command not supported");
    EXPECT_EQ(Failure([&] { Interpreter("Advantest R3267", "SA").GetCmdString(57, out); }).second,
              "SetACCouple: command not supported");

    auto invalid = Failure([&] { Interpreter("Keysight N6700_3", "ps").GetCmdString(3, out); });
    EXPECT_EQ(invalid.first, "GENERAL_EXCEPTION");
    EXPECT_EQ(invalid.second,
              "Invalid equipment definition, model=Keysight N6700_3 type=ps.  Please check equipconfig.xml.");

    // A cell whose text the table does not hold is refused, never guessed.
    auto notGiven = Failure([&] { Interpreter("Keysight N6700_3", "PS").GetCmdString(1, out); });
    EXPECT_EQ(notGiven.first, "GENERAL_EXCEPTION");
    EXPECT_EQ(notGiven.second, "Equipment command table holds no text for kind PS, model Keysight N6700_3, command GetCurrent");
    EXPECT_EQ(Failure([&] { Interpreter("HP 8960", "CP").GetCmdString(1, out); }).second,
              "Equipment command table holds no text for kind CP, model HP 8960, command command id 1");
    EXPECT_EQ(Failure([&] { Interpreter("HP 8960", "CP").GetCmdString(5000, out); }).second,
              "Equipment command table holds no text for kind CP, model HP 8960, command command id 5000");
}

TEST(CommandInterpreter, TemplatesAndParameterLists)
{
    CEquipCmdInterpreterV1_0 none("nothing", "ps", -1, -1);
    std::string out;
    none.GetCmdString(std::string("LDFILE WMA,%,%"), std::vector<std::string>{"a", "b"}, out);
    EXPECT_EQ(out, "LDFILE WMA,a,b");
    none.GetCmdString(std::string(":VOLT %"), std::string("2.5"), out);
    EXPECT_EQ(out, ":VOLT 2.5");
    none.GetCmdString(std::string("*RST"), std::vector<std::string>{}, out);
    EXPECT_EQ(out, "*RST");
    auto mismatch = Failure([&] { none.GetCmdString(std::string("LDFILE WMA,%,%"), std::vector<std::string>{"a"}, out); });
    EXPECT_EQ(mismatch.first, "GENERAL_EXCEPTION");
    EXPECT_EQ(mismatch.second, "CEquipCmdInterpreterV1_0::GetCmdString -- Parameters vector size \"1\" not equal to "
                               "wildcard count for command \"LDFILE WMA,%,%\"");
    Interpreter("Agilent E3631A", "PS").GetCmdString(3, std::vector<std::string>{"P6V", "3.3"}, out);
    EXPECT_EQ(out, "INST P6V;:VOLT 3.3");
}

} // namespace
