#pragma once
// A lock shared by the server processes of one station: an exclusive lock on
// a file below the installation root ("locks/<name>.lock"). The operating
// system releases it when the holder dies, so a crashed process never leaves
// it held. Separate holders in one process exclude each other as well.

#include <string>

class StationLock {
public:
    // Blocks until the lock is held. When the lock file cannot be opened the
    // holder runs unlocked (and says so on the error stream); IsHeld answers
    // false then.
    explicit StationLock(const std::string& name);
    ~StationLock();
    StationLock(const StationLock&) = delete;
    StationLock& operator=(const StationLock&) = delete;

    bool IsHeld() const { return fd_ >= 0; }
    // The lock file's path for a name.
    static std::string PathOf(const std::string& name);

private:
    int fd_ = -1;
};
