#pragma once
// Second storage tier of the global repository: text values kept in named
// shared memory, split into chunks of at most 1023 characters. Object names
// carry a tag of this process, so values are private to the process unless
// another one forms the same names. Writers also mark each chunk name in a
// shared chunk index of the tag (object "#chunk index") before creating the
// chunk, so that a look-up of a missing key needs no system call; a writer
// in another process must do the same for its values to be found.
#include <cstddef>
#include <memory>
#include <mutex>
#include <string>

class CIPCMap {
public:
    // Size of one chunk object and the longest text a chunk holds.
    static constexpr std::size_t kChunkObjectSize = 100000;
    static constexpr std::size_t kChunkTextLength = 1023;

    CIPCMap();
    virtual ~CIPCMap();
    CIPCMap(const CIPCMap&) = delete;
    CIPCMap& operator=(const CIPCMap&) = delete;

    // The value stored under the key; throws CApplicationException
    // "GENERAL_CONFIG_NO_GET" ("IPC: " + key) when there is none.
    virtual std::string Read(const std::string& key);
    // Stores the value under the key; throws CApplicationException
    // "GENERAL_EXCEPTION" when a chunk cannot be created or its name is too
    // long for the platform (nothing is written then).
    virtual void Write(const std::string& key, const std::string& value);
    // Whether chunk 0 of the key exists (in this object or as a named object).
    bool Exists(const std::string& key);

    // Chunk name of chunk n of a key in normal form.
    static std::string ChunkName(const std::string& normalisedKey, std::size_t n);
    // "<pid>_<tid>-", formed on the first use in the process.
    static std::string ProcessTag();
    // Fixed prefix of every object name.
    static const char* NamePrefix();
    // Object name of a chunk (prefix, process tag, chunk name).
    static std::string ObjectName(const std::string& chunkName);
    // The POSIX shared-memory name of an object name: a leading "/", with "%",
    // "/" and NUL escaped; empty when the result is too long for the platform.
    static std::string ShmName(const std::string& objectName);
    // Removes the objects of processes that no longer run; returns how many.
    // Runs once by itself on the first use in a process.
    static int RemoveStaleObjects();

private:
    struct Chunks;
    std::unique_ptr<Chunks> chunks_;
    std::mutex mutex_;
};
