#pragma once
// The few services of higher layers that the data sets, the key formatters
// and the repository call: the message streams' error and debug lines and
// the repository's boolean settings. The layer that owns a service installs
// it when it is linked in (the stream manager and the global repository do
// so from their own files); until then errors go to standard error, debug
// lines are dropped and every flag reads false.

#include <string>

namespace core_services {

// Writes the text with a line end to the error stream.
void WriteErrorLine(const std::string& text);
// Writes the text with a line end to the debug stream.
void WriteDebugLine(const std::string& text);
// True when the global repository holds the key and its boolean value is true.
bool RepositoryFlag(const std::string& key);

using LineWriter = void (*)(const std::string& text);
using FlagReader = bool (*)(const std::string& key);
void InstallErrorLineWriter(LineWriter writer);
void InstallDebugLineWriter(LineWriter writer);
void InstallRepositoryFlagReader(FlagReader reader);

}  // namespace core_services
