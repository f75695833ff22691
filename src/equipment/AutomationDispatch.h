#pragma once
// Dispatch calls to an outside automation tool: a method by member id with
// typed arguments, some passed by reference. The tool is a program
// registered under <installation root>/registration/<name>.json (member
// "ServerExecutable"), started on connection and spoken to with JSON-RPC 2.0,
// one message a line, over its standard input and output:
//   request  {"jsonrpc":"2.0","id":n,"method":"Invoke",
//             "params":{"member":m,"args":[{"type":"string","value":"x"},...]}}
//   response {"jsonrpc":"2.0","id":n,"result":{"value":r,"args":[...]}}
// where the response's args carry the by-reference values back. Types:
// "string", "int32", "byte", "double". An error response, a reply that does
// not come within the time bound or a program that ended fails the call.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

struct AutomationArg {
    enum class Kind { String, Int32, Byte, Double };
    Kind kind = Kind::Int32;
    bool byRef = false;
    std::string text;
    int32_t int32 = 0;
    uint8_t byte = 0;
    double real = 0.0;

    static AutomationArg Str(std::string v, bool ref = false)
    {
        AutomationArg a;
        a.kind = Kind::String;
        a.text = std::move(v);
        a.byRef = ref;
        return a;
    }
    static AutomationArg Int(int32_t v, bool ref = false)
    {
        AutomationArg a;
        a.kind = Kind::Int32;
        a.int32 = v;
        a.byRef = ref;
        return a;
    }
    static AutomationArg Byte(uint8_t v, bool ref = false)
    {
        AutomationArg a;
        a.kind = Kind::Byte;
        a.byte = v;
        a.byRef = ref;
        return a;
    }
    static AutomationArg Real(double v, bool ref = false)
    {
        AutomationArg a;
        a.kind = Kind::Double;
        a.real = v;
        a.byRef = ref;
        return a;
    }
};

class IAutomationDispatch {
public:
    virtual ~IAutomationDispatch() = default;
    // False when the call failed; by-reference arguments are updated on success.
    virtual bool Invoke(int32_t member, std::vector<AutomationArg>& args) = 0;
};

// <installation root>/registration/<name>.json
std::filesystem::path AutomationRegistrationFile(const std::string& name);

// Starts the program registered under the name. nullptr when none is
// registered or it cannot be started (the code in `hresult`: 0x80040154
// for "not registered", 0x80080005 for "could not start").
std::unique_ptr<IAutomationDispatch> CreateRegisteredDispatch(const std::string& name, uint32_t& hresult,
                                                              int replyTimeoutMs = 10000);
