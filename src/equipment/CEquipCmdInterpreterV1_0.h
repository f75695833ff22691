#pragma once
// The command interpreter over the built-in equipment command table.
#include "equipment/IEquipCmdInterpreter.h"

class CEquipCmdInterpreterV1_0 : public IEquipCmdInterpreter {
public:
    // A negative kind index or model row leaves the interpreter without a
    // model row: every command-id request then fails, templates still work.
    CEquipCmdInterpreterV1_0(const std::string& modelName, const std::string& type, int kindIndex, int modelRow);

    void GetCmdString(const std::string& templ, const std::vector<std::string>& params, std::string& out) override;
    void GetCmdString(int commandId, const std::vector<std::string>& params, std::string& out) override;
    void GetCmdString(const std::string& templ, const std::string& param, std::string& out) override;
    void GetCmdString(int commandId, const std::string& param, std::string& out) override;
    void GetCmdString(int commandId, std::string& out) override;

private:
    std::string TableText(int commandId) const;
    static std::string FillOne(const std::string& text, const std::string& param);
    static std::string FillList(const std::string& text, const std::vector<std::string>& params);

    std::string wildcard_ = "%";
    int kindIndex_ = -1;
    int modelRow_ = -1;
    std::string modelName_;
    std::string type_;
};
