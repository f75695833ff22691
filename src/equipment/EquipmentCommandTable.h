#pragma once
// The built-in equipment command table: 25 instrument kinds, each a grid of
// command texts with one row per supported model and one column per command
// id (1-based). Row 0 holds the kind's header text and the command names.
// Cells whose text is not known are "not given"; asking for one fails.
#include <string>

namespace EquipmentCommandTableData {

struct GivenCell {
    int model;
    int command;
    const char* text;
};

struct KindData {
    const char* code;
    const char* header;
    int models;
    int commands;
    const char* const* modelNames;
    const char* const* commandNames;  // nullptr where the name is not given
    const GivenCell* cells;
    int cellCount;
    const int* emptyRows;             // model rows whose every text is empty
    int emptyRowCount;
};

extern const KindData kKinds[25];

} // namespace EquipmentCommandTableData

inline constexpr int kEquipmentKindCount = 25;

// Index (0 to 24) of the kind whose code equals the text exactly; -1 when none.
int GetEquipmentKindIndex(const std::string& type);
// Model row (1 to the kind's model count) whose name equals the text exactly;
// -1 for a negative kind index or no match.
int GetEquipmentModelIndex(const std::string& modelName, int kindIndex);

namespace EquipmentCommandTable {

const EquipmentCommandTableData::KindData& Kind(int kindIndex);
// The text of a cell, or nullptr when the cell is not given (also for a
// model row or command id outside the kind's table).
const char* CellText(int kindIndex, int modelRow, int commandId);
// The header row's entry for a command id: its name, or "command id <n>" when
// the name is not given.
std::string CommandName(int kindIndex, int commandId);
// Command id of a name within a kind; -1 when unknown.
int CommandId(int kindIndex, const std::string& name);

} // namespace EquipmentCommandTable
