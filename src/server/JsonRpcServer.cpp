#include "server/JsonRpcServer.h"

#include <nlohmann/json.hpp>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <functional>
#include <iostream>
#include <limits>
#include <optional>
#include <unistd.h>
#include <vector>

#include "base/CApplicationException.h"
#include "platform/Codepage.h"
#include "repository/pathloss/CCalibrationManagerFactory.h"
#include "server/CRFCalibration.h"

using nlohmann::json;

namespace {

enum ErrorCode {
    kParseError = -32700,
    kInvalidRequest = -32600,
    kMethodNotFound = -32601,
    kInvalidParams = -32602,
    kInternalError = -32603,
};

json ErrorResponse(const json& id, int code, const std::string& message) {
    return json{{"jsonrpc", "2.0"}, {"id", id}, {"error", {{"code", code}, {"message", message}}}};
}

struct InvalidParams {
    std::string message;
};

enum class ArgType { Text, Int, Double, TextArray };

struct ParamSpec {
    const char* name;
    ArgType type;
};

// The arguments of one call, in declaration order; null is absent.
class Args {
public:
    Args(const std::vector<ParamSpec>& specs, const json& params) : specs_(specs), values_(specs.size()) {
        if (params.is_null()) return;
        if (params.is_array()) {
            if (params.size() > specs.size())
                throw InvalidParams{"too many parameters: " + std::to_string(params.size()) + " given, at most " +
                                    std::to_string(specs.size())};
            for (size_t i = 0; i < params.size(); ++i) values_[i] = params[i];
        } else if (params.is_object()) {
            for (const auto& [key, value] : params.items()) {
                size_t i = 0;
                while (i < specs.size() && key != specs[i].name) ++i;
                if (i == specs.size()) throw InvalidParams{"unknown parameter \"" + key + "\""};
                values_[i] = value;
            }
        } else {
            throw InvalidParams{"params must be an object or an array"};
        }
        for (size_t i = 0; i < specs.size(); ++i) Check(i);
    }

    OptText Text(size_t i) const {
        if (values_[i].is_null()) return std::nullopt;
        return platform::Utf8ToCp1252(values_[i].get_ref<const std::string&>());
    }
    int32_t Int(size_t i) const { return static_cast<int32_t>(values_[i].get<int64_t>()); }
    double Double(size_t i) const { return values_[i].get<double>(); }
    // nullopt unless the value is an array of texts.
    std::optional<std::vector<std::string>> TextArray(size_t i) const {
        const json& v = values_[i];
        if (!v.is_array()) return std::nullopt;
        std::vector<std::string> texts;
        for (const json& e : v) {
            if (!e.is_string()) return std::nullopt;
            texts.push_back(platform::Utf8ToCp1252(e.get_ref<const std::string&>()));
        }
        return texts;
    }

private:
    void Check(size_t i) const {
        const json& v = values_[i];
        const std::string name = specs_[i].name;
        switch (specs_[i].type) {
            case ArgType::Text:
                if (!v.is_null() && !v.is_string()) throw InvalidParams{"\"" + name + "\" must be a string or null"};
                break;
            case ArgType::Int: {
                if (v.is_null()) throw InvalidParams{"\"" + name + "\" (an integer) is missing"};
                bool ok = false;
                if (v.is_number_unsigned())
                    ok = v.get<uint64_t>() <= static_cast<uint64_t>(std::numeric_limits<int32_t>::max());
                else if (v.is_number_integer())
                    ok = v.get<int64_t>() >= std::numeric_limits<int32_t>::min() &&
                         v.get<int64_t>() <= std::numeric_limits<int32_t>::max();
                if (!ok) throw InvalidParams{"\"" + name + "\" must be a 32-bit integer"};
                break;
            }
            case ArgType::Double:
                if (v.is_null()) throw InvalidParams{"\"" + name + "\" (a number) is missing"};
                if (!v.is_number()) throw InvalidParams{"\"" + name + "\" must be a number"};
                break;
            case ArgType::TextArray:
                break;  // anything: only an array of texts runs
        }
    }

    const std::vector<ParamSpec>& specs_;
    std::vector<json> values_;
};

json Utf8(const std::string& text) { return platform::Cp1252ToUtf8(text); }

struct Method {
    const char* name;
    std::vector<ParamSpec> params;
    std::function<json(CRFCalibration&, const Args&)> call;
};

const std::vector<Method>& Methods() {
    using T = ArgType;
    static const std::vector<Method> methods = {
        {"Execute",
         {{"testName", T::Text}, {"realName", T::Text}, {"arrParamKeys", T::TextArray}, {"arrParamValues", T::TextArray}},
         [](CRFCalibration& o, const Args& a) {
             int16_t passFail = 0;
             o.Execute(a.Text(0), a.Text(1), a.TextArray(2), a.TextArray(3), passFail);
             return json{{"passFail", passFail}};
         }},
        {"SetLogFilename", {{"name", T::Text}},
         [](CRFCalibration& o, const Args& a) {
             o.SetLogFilename(a.Text(0));
             return json::object();
         }},
        {"SetEnvironmentVar", {{"key", T::Text}, {"value", T::Text}},
         [](CRFCalibration& o, const Args& a) {
             o.SetEnvironmentVar(a.Text(0), a.Text(1));
             return json::object();
         }},
        {"GetEnvironmentVar", {{"key", T::Text}},
         [](CRFCalibration& o, const Args& a) {
             std::string value;
             o.GetEnvironmentVar(a.Text(0), value);
             return json{{"value", Utf8(value)}};
         }},
        {"ClearTestDB", {},
         [](CRFCalibration& o, const Args&) {
             o.ClearTestDB();
             return json::object();
         }},
        {"AddTest", {{"testName", T::Text}, {"realName", T::Text}},
         [](CRFCalibration& o, const Args& a) {
             int32_t testId = 0;
             o.AddTest(a.Text(0), a.Text(1), testId);
             return json{{"testId", testId}};
         }},
        {"AddParameter",
         {{"testId", T::Int},
          {"parameterName", T::Text},
          {"parameterValue", T::Text},
          {"upperlimit", T::Text},
          {"lowerlimit", T::Text},
          {"paramMode", T::Text}},
         [](CRFCalibration& o, const Args& a) {
             o.AddParameter(a.Int(0), a.Text(1), a.Text(2), a.Text(3), a.Text(4), a.Text(5));
             return json::object();
         }},
        {"GetTestList", {{"verbose", T::Int}},
         [](CRFCalibration& o, const Args& a) {
             std::vector<std::string> list;
             o.GetTestList(a.Int(0), list);
             json arr = json::array();
             for (const std::string& s : list) arr.push_back(Utf8(s));
             return json{{"arrTestList", arr}};
         }},
        {"ExecuteTestId", {{"testId", T::Int}},
         [](CRFCalibration& o, const Args& a) {
             int16_t passFail = 0;
             o.ExecuteTestId(a.Int(0), passFail);
             return json{{"passFail", passFail}};
         }},
        {"ExecuteAll", {},
         [](CRFCalibration& o, const Args&) {
             int16_t passFail = 0;
             o.ExecuteAll(passFail);
             return json{{"passFail", passFail}};
         }},
        {"ExecuteTestName", {{"testName", T::Text}},
         [](CRFCalibration& o, const Args& a) {
             int16_t passFail = 0;
             o.ExecuteTestName(a.Text(0), passFail);
             return json{{"passFail", passFail}};
         }},
        {"LoadSingleRfNetLoss", {{"freqMhz", T::Double}, {"lossDb", T::Double}},
         [](CRFCalibration& o, const Args& a) {
             o.LoadSingleRfNetLoss(a.Double(0), a.Double(1));
             return json::object();
         }},
        {"RequestSingleTestLog", {{"mode", T::Int}},
         [](CRFCalibration& o, const Args& a) {
             std::string value;
             o.RequestSingleTestLog(a.Int(0), value);
             return json{{"value", Utf8(value)}};
         }},
        {"RequestTestLogId", {{"mode", T::Int}, {"testId", T::Int}},
         [](CRFCalibration& o, const Args& a) {
             std::string value;
             o.RequestTestLogId(a.Int(0), a.Int(1), value);
             return json{{"value", Utf8(value)}};
         }},
        {"RequestTestLogName", {{"mode", T::Int}, {"testName", T::Text}},
         [](CRFCalibration& o, const Args& a) {
             std::string value;
             o.RequestTestLogName(a.Int(0), a.Text(1), value);
             return json{{"value", Utf8(value)}};
         }},
        {"RequestCompleteTestLog", {{"mode", T::Int}},
         [](CRFCalibration& o, const Args& a) {
             std::string value;
             o.RequestCompleteTestLog(a.Int(0), value);
             return json{{"value", Utf8(value)}};
         }},
        {"LoadMultipleRfNetLoss", {{"path", T::Int}, {"freqMhz", T::Double}, {"lossDb", T::Double}},
         [](CRFCalibration& o, const Args& a) {
             o.LoadMultipleRfNetLoss(a.Int(0), a.Double(1), a.Double(2));
             return json::object();
         }},
        {"ClearRfNetLoss", {},
         [](CRFCalibration& o, const Args&) {
             o.ClearRfNetLoss();
             return json::object();
         }},
        {"AddStationConfigItem", {{"itemGroup", T::Int}, {"name", T::Text}, {"value", T::Text}},
         [](CRFCalibration& o, const Args& a) {
             o.AddStationConfigItem(a.Int(0), a.Text(1), a.Text(2));
             return json::object();
         }},
        {"ClearStationConfig", {},
         [](CRFCalibration& o, const Args&) {
             o.ClearStationConfig();
             return json::object();
         }},
        {"AddGpibEquipConfigItem",
         {{"identifier", T::Text},
          {"name", T::Text},
          {"type", T::Text},
          {"pad", T::Text},
          {"sad", T::Text},
          {"options", T::Text}},
         [](CRFCalibration& o, const Args& a) {
             o.AddGpibEquipConfigItem(a.Text(0), a.Text(1), a.Text(2), a.Text(3), a.Text(4), a.Text(5));
             return json::object();
         }},
        {"AddVisaEquipConfigItem",
         {{"identifier", T::Text}, {"name", T::Text}, {"type", T::Text}, {"address", T::Text}, {"options", T::Text}},
         [](CRFCalibration& o, const Args& a) {
             o.AddVisaEquipConfigItem(a.Text(0), a.Text(1), a.Text(2), a.Text(3), a.Text(4));
             return json::object();
         }},
        {"AddIpEquipConfigItem",
         {{"identifier", T::Text},
          {"name", T::Text},
          {"type", T::Text},
          {"instrument", T::Text},
          {"address", T::Text},
          {"options", T::Text}},
         [](CRFCalibration& o, const Args& a) {
             o.AddIpEquipConfigItem(a.Text(0), a.Text(1), a.Text(2), a.Text(3), a.Text(4), a.Text(5));
             return json::object();
         }},
        {"AddRs232EquipConfigItem",
         {{"identifier", T::Text}, {"name", T::Text}, {"type", T::Text}, {"comport", T::Text}, {"options", T::Text}},
         [](CRFCalibration& o, const Args& a) {
             o.AddRs232EquipConfigItem(a.Text(0), a.Text(1), a.Text(2), a.Text(3), a.Text(4));
             return json::object();
         }},
        {"ClearEquipConfig", {},
         [](CRFCalibration& o, const Args&) {
             o.ClearEquipConfig();
             return json::object();
         }},
        {"LoadDatabaseConfiguration", {},
         [](CRFCalibration& o, const Args&) {
             o.LoadDatabaseConfiguration();
             return json::object();
         }},
        {"LoadMultipleConfigRfNetLoss",
         {{"configName", T::Text}, {"path", T::Int}, {"freqMhz", T::Double}, {"lossDb", T::Double}},
         [](CRFCalibration& o, const Args& a) {
             o.LoadMultipleConfigRfNetLoss(a.Text(0), a.Int(1), a.Double(2), a.Double(3));
             return json::object();
         }},
    };
    return methods;
}

bool ValidId(const json& id) { return id.is_null() || id.is_string() || id.is_number(); }

// Deepest nesting of arrays and objects a line may have. Copying and writing
// parsed values recurse once per level, so a line of a few hundred thousand
// brackets would otherwise exhaust the stack; no request needs more than a
// handful of levels.
constexpr size_t kMaxNesting = 512;

// Whether the arrays and objects of a JSON text (strings skipped) nest deeper
// than the limit; malformed text is judged as far as it goes.
bool NestedDeeperThan(const std::string& text, size_t limit) {
    size_t depth = 0;
    bool inString = false, escaped = false;
    for (const char c : text) {
        if (inString) {
            if (escaped)
                escaped = false;
            else if (c == '\\')
                escaped = true;
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > limit) return true;
        } else if ((c == ']' || c == '}') && depth > 0) {
            --depth;
        }
    }
    return false;
}

}  // namespace

void ProtocolWriter::WriteMessage(const json& message) {
    std::string line = message.dump(-1, ' ', false, json::error_handler_t::replace);
    line += '\n';
    std::lock_guard<std::mutex> lock(mutex_);
    if (failed_) return;
    size_t done = 0;
    while (done < line.size()) {
        const ssize_t n = ::write(fd_, line.data() + done, line.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            failed_ = true;  // the client has gone; its EOF ends the server
            return;
        }
        done += static_cast<size_t>(n);
    }
}

JsonRpcServer::JsonRpcServer(ProtocolWriter& writer) : writer_(writer) {
    object_ = std::make_unique<CRFCalibration>([this](int32_t kind, const std::string& text) {
        const char* name = EventName(kind);
        if (!name) return;
        writer_.WriteMessage(
            json{{"jsonrpc", "2.0"}, {"method", name}, {"params", {{"data", platform::Cp1252ToUtf8(text)}}}});
    });
}

JsonRpcServer::~JsonRpcServer() = default;

json JsonRpcServer::HandleRequest(const json& request) {
    if (!request.is_object()) return ErrorResponse(nullptr, kInvalidRequest, "Invalid Request: not an object");
    const bool hasId = request.contains("id");
    const json id = hasId ? request["id"] : json(nullptr);
    if (hasId && !ValidId(id)) return ErrorResponse(nullptr, kInvalidRequest, "Invalid Request: bad id");
    const auto version = request.find("jsonrpc");
    if (version == request.end() || *version != "2.0")
        return ErrorResponse(id, kInvalidRequest, "Invalid Request: jsonrpc must be \"2.0\"");
    const auto method = request.find("method");
    if (method == request.end() || !method->is_string())
        return ErrorResponse(id, kInvalidRequest, "Invalid Request: method must be a string");
    const json params = request.contains("params") ? request["params"] : json(nullptr);
    if (!params.is_null() && !params.is_object() && !params.is_array())
        return ErrorResponse(id, kInvalidRequest, "Invalid Request: params must be an object or an array");

    const std::string& name = method->get_ref<const std::string&>();
    const Method* found = nullptr;
    for (const Method& m : Methods())
        if (name == m.name) found = &m;
    if (!found) return hasId ? ErrorResponse(id, kMethodNotFound, "Method not found: " + name) : json();

    json result;
    try {
        const Args args(found->params, params);
        result = found->call(*object_, args);
    } catch (const InvalidParams& e) {
        return hasId ? ErrorResponse(id, kInvalidParams, "Invalid params: " + e.message) : json();
    } catch (const CApplicationException& e) {
        // Never expected (the methods report their failures themselves);
        // answered rather than ending the server.
        return hasId ? ErrorResponse(id, kInternalError, "Internal error: " + platform::Cp1252ToUtf8(e.FormatReportText()))
                     : json();
    } catch (const std::exception& e) {
        return hasId ? ErrorResponse(id, kInternalError, std::string("Internal error: ") + e.what()) : json();
    }
    if (!hasId) return json();
    return json{{"jsonrpc", "2.0"}, {"id", id}, {"result", result}};
}

void JsonRpcServer::HandleLine(const std::string& line) {
    if (NestedDeeperThan(line, kMaxNesting)) {
        writer_.WriteMessage(ErrorResponse(nullptr, kInvalidRequest,
                                           "Invalid Request: nested deeper than " + std::to_string(kMaxNesting) +
                                               " levels"));
        return;
    }
    json message;
    try {
        message = json::parse(line);
    } catch (const json::exception& e) {
        writer_.WriteMessage(ErrorResponse(nullptr, kParseError, std::string("Parse error: ") + e.what()));
        return;
    }
    if (message.is_array()) {
        if (message.empty()) {
            writer_.WriteMessage(ErrorResponse(nullptr, kInvalidRequest, "Invalid Request: empty batch"));
            return;
        }
        json responses = json::array();
        for (const json& request : message) {
            json response = HandleRequest(request);
            if (!response.is_null()) responses.push_back(std::move(response));
        }
        if (!responses.empty()) writer_.WriteMessage(responses);
        return;
    }
    json response = HandleRequest(message);
    if (!response.is_null()) writer_.WriteMessage(response);
}

int ServeJsonRpc(int inFd, int outFd) {
    ProtocolWriter writer(outFd);
    {
        JsonRpcServer server(writer);
        std::string pending;
        char buffer[65536];
        for (;;) {
            const ssize_t n = ::read(inFd, buffer, sizeof buffer);
            if (n < 0) {
                if (errno == EINTR) continue;
                break;
            }
            if (n == 0) break;
            pending.append(buffer, static_cast<size_t>(n));
            size_t start = 0;
            for (size_t nl; (nl = pending.find('\n', start)) != std::string::npos; start = nl + 1) {
                std::string line = pending.substr(start, nl - start);
                if (!line.empty() && line.back() == '\r') line.pop_back();
                if (line.find_first_not_of(" \t") == std::string::npos) continue;
                server.HandleLine(line);
            }
            pending.erase(0, start);
        }
        // A last line without its line end still counts.
        if (!pending.empty() && pending.find_first_not_of(" \t\r") != std::string::npos) server.HandleLine(pending);
    }  // the server object goes: the suite announces its shutdown
    try {
        ShutdownCalibrationManager();
    } catch (...) {
    }
    return 0;
}

int RunEmbeddingServer() {
    const int protocolFd = ::dup(STDOUT_FILENO);
    if (protocolFd < 0 || ::dup2(STDERR_FILENO, STDOUT_FILENO) < 0) {
        std::fprintf(stderr, "rfcal-server: cannot set up the protocol stream\n");
        return 2;
    }
    // Output still buffered from before (start-up) goes to standard error
    // now, never to the protocol.
    std::cout.flush();
    std::fflush(stdout);
    return ServeJsonRpc(STDIN_FILENO, protocolFd);
}
