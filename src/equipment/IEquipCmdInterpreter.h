#pragma once
// Turns a command id of the built-in command table, or a literal template,
// plus parameters into the command text of the configured model. Every "%"
// of a text is a wildcard for one parameter.
#include <string>
#include <vector>

class IEquipCmdInterpreter {
public:
    virtual ~IEquipCmdInterpreter() = default;
    // Template with a list of parameters.
    virtual void GetCmdString(const std::string& templ, const std::vector<std::string>& params, std::string& out) = 0;
    // Command id with a list of parameters.
    virtual void GetCmdString(int commandId, const std::vector<std::string>& params, std::string& out) = 0;
    // Template with one parameter.
    virtual void GetCmdString(const std::string& templ, const std::string& param, std::string& out) = 0;
    // Command id with one parameter.
    virtual void GetCmdString(int commandId, const std::string& param, std::string& out) = 0;
    // Command id alone (wildcards left as they are).
    virtual void GetCmdString(int commandId, std::string& out) = 0;
};
