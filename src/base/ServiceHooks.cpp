#include "base/ServiceHooks.h"

#include <atomic>
#include <iostream>

namespace core_services {
namespace {

// Constant-initialised, so an installation from another file's static
// initialiser can never be overwritten by this file's.
std::atomic<LineWriter> gErrorWriter{nullptr};
std::atomic<LineWriter> gDebugWriter{nullptr};
std::atomic<FlagReader> gFlagReader{nullptr};

}  // namespace

void WriteErrorLine(const std::string& text) {
    if (LineWriter writer = gErrorWriter.load()) {
        writer(text);
    } else {
        std::cerr << text << '\n';
    }
}

void WriteDebugLine(const std::string& text) {
    if (LineWriter writer = gDebugWriter.load()) writer(text);
}

bool RepositoryFlag(const std::string& key) {
    FlagReader reader = gFlagReader.load();
    return reader != nullptr && reader(key);
}

void InstallErrorLineWriter(LineWriter writer) { gErrorWriter.store(writer); }
void InstallDebugLineWriter(LineWriter writer) { gDebugWriter.store(writer); }
void InstallRepositoryFlagReader(FlagReader reader) { gFlagReader.store(reader); }

}  // namespace core_services
