#pragma once
// The few services of other subsystems that the data sets, the test logger
// and the test database call, gathered in one place.

#include <string>

namespace core_services {

// True when the global repository holds the key and its boolean value is true.
bool RepositoryFlag(const std::string& key);
// Writes the text with a line end to the UI manager's error stream.
void WriteErrorLine(const std::string& text);

}  // namespace core_services
