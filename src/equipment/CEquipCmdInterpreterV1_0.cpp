#include "equipment/CEquipCmdInterpreterV1_0.h"

#include "base/CApplicationException.h"
#include "equipment/EquipmentCommandTable.h"

CEquipCmdInterpreterV1_0::CEquipCmdInterpreterV1_0(const std::string& modelName, const std::string& type,
                                                   int kindIndex, int modelRow)
    : modelName_(modelName), type_(type)
{
    if (kindIndex >= 0 && modelRow >= 0) {
        kindIndex_ = kindIndex;
        modelRow_ = modelRow;
    }
}

std::string CEquipCmdInterpreterV1_0::TableText(int commandId) const
{
    if (kindIndex_ < 0 || modelRow_ < 0)
        throw CApplicationException("GENERAL_EXCEPTION", "Invalid equipment definition, model=" + modelName_ +
                                                             " type=" + type_ + ".  Please check equipconfig.xml.");
    const char* text = EquipmentCommandTable::CellText(kindIndex_, modelRow_, commandId);
    if (!text) {
        // A cell whose text the table does not hold: never send a guess.
        throw CApplicationException("GENERAL_EXCEPTION",
                                    "Equipment command table holds no text for kind " + type_ + ", model " +
                                        modelName_ + ", command " +
                                        EquipmentCommandTable::CommandName(kindIndex_, commandId));
    }
    if (std::string(text) == "!exc")
        throw CApplicationException("GENERAL_GPIB_ERROR",
                                    EquipmentCommandTable::CommandName(kindIndex_, commandId) +
                                        ": command not supported");
    return text;
}

std::string CEquipCmdInterpreterV1_0::FillOne(const std::string& text, const std::string& param)
{
    const size_t at = text.find('%');
    // A text without a wildcard is sent as it stands (an empty text stays an
    // empty command) instead of being joined around the parameter.
    if (at == std::string::npos)
        return text;
    return text.substr(0, at) + param + text.substr(at + 1);
}

std::string CEquipCmdInterpreterV1_0::FillList(const std::string& text, const std::vector<std::string>& params)
{
    size_t count = 0;
    for (char c : text)
        if (c == '%')
            ++count;
    if (count != params.size())
        throw CApplicationException("GENERAL_EXCEPTION",
                                    "CEquipCmdInterpreterV1_0::GetCmdString -- Parameters vector size \"" +
                                        std::to_string(params.size()) + "\" not equal to wildcard count" +
                                        " for command \"" + text + "\"",
                                    __FILE__, __LINE__);
    std::string result = text;
    for (const std::string& p : params) {
        const size_t at = result.find('%');
        result.replace(at, 1, p);
    }
    return result;
}

void CEquipCmdInterpreterV1_0::GetCmdString(const std::string& templ, const std::vector<std::string>& params,
                                            std::string& out)
{
    out = FillList(templ, params);
}

void CEquipCmdInterpreterV1_0::GetCmdString(int commandId, const std::vector<std::string>& params, std::string& out)
{
    out = FillList(TableText(commandId), params);
}

void CEquipCmdInterpreterV1_0::GetCmdString(const std::string& templ, const std::string& param, std::string& out)
{
    out = FillOne(templ, param);
}

void CEquipCmdInterpreterV1_0::GetCmdString(int commandId, const std::string& param, std::string& out)
{
    out = FillOne(TableText(commandId), param);
}

void CEquipCmdInterpreterV1_0::GetCmdString(int commandId, std::string& out) { out = TableText(commandId); }
