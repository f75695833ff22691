#pragma once
// The few services of other subsystems that the data sets, the test logger
// and the test database call, gathered in one place.

#include <string>

namespace core_services {

// True when the global repository holds the key and its boolean value is true.
bool RepositoryFlag(const std::string& key);
// Writes the text with a line end to the UI manager's error stream.
void WriteErrorLine(const std::string& text);
// The configuration-database file path of a repository entry ("" when none).
std::string ConfigDatabaseFilePath(const std::string& entry);
// The result-log text transformed with the XSL style sheet at the path.
std::string TransformLog(const std::string& source, const std::string& styleSheetPath);

}  // namespace core_services
