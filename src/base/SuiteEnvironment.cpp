#include "base/SuiteEnvironment.h"

#include <map>

namespace suite_environment {
namespace {

std::map<std::string, std::string>& Variables() {
    static std::map<std::string, std::string> vars;
    return vars;
}

}  // namespace

const char* Get(const std::string& name) {
    auto& vars = Variables();
    auto it = vars.find(name);
    return it == vars.end() ? "" : it->second.c_str();
}

void Set(const std::string& name, const std::string& value) { Variables()[name] = value; }

}  // namespace suite_environment
