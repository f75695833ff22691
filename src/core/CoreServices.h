#pragma once
// The services of other subsystems that the test logger and the test database
// call, gathered in one place. The error line and the repository flag are
// the lower layers' hooks (base/ServiceHooks.h).

#include <string>

#include "base/ServiceHooks.h"

namespace core_services {

// The configuration-database file path of a repository entry ("" when none).
std::string ConfigDatabaseFilePath(const std::string& entry);
// The result-log text transformed with the XSL style sheet at the path.
std::string TransformLog(const std::string& source, const std::string& styleSheetPath);

}  // namespace core_services
