#include "equipment/EquipmentCommandTable.h"

#include <cstdint>
#include <unordered_map>
#include <vector>

namespace detail_EquipmentCommandTable {

using Index = std::vector<std::unordered_map<uint32_t, const char*>>;

uint32_t CellKey(int model, int command) { return (static_cast<uint32_t>(model) << 16) | static_cast<uint32_t>(command); }

const Index& Cells()
{
    static const Index index = [] {
        Index built(kEquipmentKindCount);
        for (int k = 0; k < kEquipmentKindCount; ++k) {
            const auto& kind = EquipmentCommandTableData::kKinds[k];
            for (int i = 0; i < kind.cellCount; ++i)
                built[k][CellKey(kind.cells[i].model, kind.cells[i].command)] = kind.cells[i].text;
        }
        return built;
    }();
    return index;
}

} // namespace detail_EquipmentCommandTable

int GetEquipmentKindIndex(const std::string& type)
{
    for (int k = 0; k < kEquipmentKindCount; ++k)
        if (type == EquipmentCommandTableData::kKinds[k].code)
            return k;
    return -1;
}

int GetEquipmentModelIndex(const std::string& modelName, int kindIndex)
{
    if (kindIndex < 0 || kindIndex >= kEquipmentKindCount)
        return -1;
    const auto& kind = EquipmentCommandTableData::kKinds[kindIndex];
    for (int m = 0; m < kind.models; ++m)
        if (modelName == kind.modelNames[m])
            return m + 1;
    return -1;
}

namespace EquipmentCommandTable {

const EquipmentCommandTableData::KindData& Kind(int kindIndex) { return EquipmentCommandTableData::kKinds[kindIndex]; }

const char* CellText(int kindIndex, int modelRow, int commandId)
{
    if (kindIndex < 0 || kindIndex >= kEquipmentKindCount)
        return nullptr;
    const auto& kind = Kind(kindIndex);
    if (modelRow < 1 || modelRow > kind.models || commandId < 1 || commandId > kind.commands)
        return nullptr;
    for (int i = 0; i < kind.emptyRowCount; ++i)
        if (kind.emptyRows[i] == modelRow)
            return "";
    const auto& cells = detail_EquipmentCommandTable::Cells()[kindIndex];
    auto it = cells.find(detail_EquipmentCommandTable::CellKey(modelRow, commandId));
    return it == cells.end() ? nullptr : it->second;
}

std::string CommandName(int kindIndex, int commandId)
{
    if (kindIndex >= 0 && kindIndex < kEquipmentKindCount) {
        const auto& kind = Kind(kindIndex);
        if (commandId >= 1 && commandId <= kind.commands && kind.commandNames[commandId - 1])
            return kind.commandNames[commandId - 1];
    }
    return "command id " + std::to_string(commandId);
}

int CommandId(int kindIndex, const std::string& name)
{
    if (kindIndex < 0 || kindIndex >= kEquipmentKindCount)
        return -1;
    const auto& kind = Kind(kindIndex);
    for (int c = 0; c < kind.commands; ++c)
        if (kind.commandNames[c] && name == kind.commandNames[c])
            return c + 1;
    return -1;
}

} // namespace EquipmentCommandTable
