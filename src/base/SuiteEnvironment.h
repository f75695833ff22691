#pragma once
// The test suite's environment variables (set by the test executive, read by
// the nodes and the repository). VOVIRE_CTest's static members forward here.

#include <string>

namespace suite_environment {

// The variable's value, "" when it is not set. The pointer stays valid until
// the variable is set again.
const char* Get(const std::string& name);
void Set(const std::string& name, const std::string& value);

}  // namespace suite_environment
