#pragma once
// The process-wide registry of NV definition files: one parsed copy of every
// distinct definition file loaded by any phone handle, for the NV tree
// readers and writers. Safe to use from several threads.
#include <cstddef>
#include <mutex>
#include <string>
#include <vector>

#include "platform/xml/XmlDocument.h"

class CNVDefFile {
public:
    virtual ~CNVDefFile();
    // Parses and keeps the file unless its normalised path is listed already.
    virtual void AddFile(const std::string& path);
    size_t GetFileCount() const;

private:
    mutable std::mutex mutex_;
    std::vector<std::pair<platform::xml::Document, std::string>> documents_;
};

class NVDefinitionRegistry {
public:
    static NVDefinitionRegistry& Instance();
    CNVDefFile& DefFile() { return defFile_; }

private:
    NVDefinitionRegistry() = default;
    CNVDefFile defFile_;
};
